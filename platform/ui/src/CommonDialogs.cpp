// The common dialogs (files, colours, fonts) and their test hook.
#include "CommonDialogs.h"

#include "CodePage.h"
#include "DialogInternal.h"
#include "MessageMap.h"
#include "WinApp.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

// Shows the open, save, colour and font dialogs behind the Win32 common dialog calls, with thin
// MFC classes on top. Each DoModal finds an owner and calls its Win32 function, which checks the
// structure, looks for a scripted answer and otherwise builds a dialog template in memory and runs
// it modally. A per-call state struct travels to the dialog procedure as the WM_INITDIALOG
// parameter, and the result is copied back into the caller's structure on success. Past the
// structure check, a call ends by adding a record to a log. The script and log are shared by the
// whole process under one mutex, while the extended error code is kept per thread.
IMPLEMENT_DYNAMIC(CFileDialog, CDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

namespace {

// ---- the hook ----------------------------------------------------------------------------------------------
struct HookState {
  // Guards both script and log. It is held just for the queue or list operation, not while a
  // dialog is up.
  std::mutex lock;
  // Answers in the order they were queued, possibly of mixed kinds.
  std::deque<std::pair<QtCommonDialogKind, QtCommonDialogAnswer>> script;
  std::vector<QtCommonDialogRecord> log;
};
// Allocated on first use and not deleted, so the hook still works while other static objects are
// being destroyed at exit.
HookState& Hook() {
  static auto* h = new HookState;
  return *h;
}

// Takes the oldest answer of the given kind and removes it, so one scripted answer serves one
// call. Answers for other kinds keep their places: with Color, Open, Color queued, an Open call
// takes the second and leaves both Color entries. False means the real dialog has to be shown.
bool TakeScript(QtCommonDialogKind kind, QtCommonDialogAnswer* out) {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  for (auto it = h.script.begin(); it != h.script.end(); ++it) {
    if (it->first != kind) continue;
    *out = it->second;
    h.script.erase(it);
    return true;
  }
  return false;
}

void Record(const QtCommonDialogRecord& r) {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  h.log.push_back(r);
}

// Reset at the start of each Win32 entry point, so after a plain cancel it reads 0 and the caller
// can tell a cancel from a failure.
thread_local DWORD t_error = 0;

// a * b / c rounded half away from zero
int Scale(int a, int b, int c) {
  // The product is formed in 64 bits so that it cannot overflow an int. Adding half of c with the
  // sign of p does the rounding: 5/2 gives (5+1)/2 = 3 and -5/2 gives (-5-1)/2 = -3. c must be
  // positive.
  long long p = static_cast<long long>(a) * b;
  return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

// ---- names and folders -------------------------------------------------------------------------------------
std::u16string Slashes(std::u16string s) {
  std::replace(s.begin(), s.end(), u'\\', u'/');
  return s;
}

// Strings from the caller come in here as UTF-16 with either slash and become UTF-8 paths; Text is
// the way back. Names are therefore handed out with the forward slashes introduced here.
fs::path PathOf(const std::u16string& s) { return fs::path(qtsys::WideToUtf8(Slashes(s))); }
std::u16string Text(const fs::path& p) { return qtsys::Utf8ToWide(p.string()); }

// Folds A to Z only. Other letters compare by exact code unit, which affects matching, sorting and
// the extension check alike.
std::u16string Lower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return s;
}

// Windows' wildcards, case-insensitively.
bool Matches(const std::u16string& name, const std::u16string& pat) {
  std::u16string n = Lower(name), p = Lower(pat);
  // Taken before the loop because *.* has to match names without a dot too; matched literally, it
  // would reject "Makefile".
  if (p == u"*.*" || p == u"*") return true;
  // Greedy matching with one remembered star: star is its place in the pattern and mark the place
  // in the name where the text after it was last tried.
  size_t ni = 0, pi = 0, star = std::u16string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == u'?' || p[pi] == n[ni])) {
      ++ni;
      ++pi;
    } else if (pi < p.size() && p[pi] == u'*') {
      // The star first stands for nothing. Later mismatches make it longer, one character at a
      // time.
      star = pi++;
      mark = ni;
    } else if (star != std::u16string::npos) {
      // Mismatch after a star: let it swallow one more character and retry what follows it. For
      // "ab.txt" against "*.txt", 'a' and 'b' each fail against '.', mark goes to 1 and then 2,
      // and from there ".txt" matches to the end. Only the latest star needs retrying.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  // Trailing stars may match nothing, but any other pattern character left over means the name was
  // too short.
  return pi == p.size();
}

// One row of the file type box. An empty pattern list lets every file through.
struct Filter {
  std::u16string name;
  std::vector<std::u16string> patterns;
};

// Reads the Win32 filter layout: name and pattern strings in pairs, each ending in a zero, with an
// empty string closing the list. "Text\0*.txt; *.log\0\0" gives one filter named "Text" with the
// patterns "*.txt" and "*.log". A null pointer gives an empty result.
std::vector<Filter> ParseFilters(LPCWSTR f) {
  std::vector<Filter> out;
  while (f && *f) {
    Filter flt;
    flt.name = f;
    // Step over the string and its zero to reach the pattern that belongs to this name.
    f += flt.name.size() + 1;
    std::u16string pats = f;
    f += pats.size() + 1;
    size_t st = 0;
    for (;;) {
      size_t e = pats.find(u';', st);
      std::u16string one = pats.substr(st, e == std::u16string::npos ? std::u16string::npos : e - st);
      while (!one.empty() && one.front() == u' ') one.erase(0, 1);
      if (!one.empty()) flt.patterns.push_back(one);
      if (e == std::u16string::npos) break;
      st = e + 1;
    }
    out.push_back(flt);
    if (pats.empty() && !*f) break;
  }
  return out;
}

// The error_code overload turns a failed lookup, such as an unreadable parent, into false instead
// of an exception thrown through a dialog procedure.
bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// A name typed into the dialog, relative to its folder or absolute.
fs::path Resolve(const fs::path& folder, const std::u16string& typed) {
  // An absolute name ignores the folder. Normalising works on the text alone, without touching the
  // disk: folder "/d" and typed "..\x.txt" join as "/d/../x.txt" and become "/x.txt".
  fs::path p = PathOf(typed);
  if (p.is_relative()) p = folder / p;
  return p.lexically_normal();
}

bool HasWildcard(const std::u16string& s) { return s.find_first_of(u"*?") != std::u16string::npos; }

// Several names in quotes ("a.txt" "b.txt"), or one name.
std::vector<std::u16string> SplitNames(const std::u16string& s) {
  std::vector<std::u16string> out;
  // Without quotes the text is one name, and spaces inside it are kept: " my file.txt " gives "my
  // file.txt".
  if (s.find(u'"') == std::u16string::npos) {
    std::u16string t = s;
    while (!t.empty() && t.back() == u' ') t.pop_back();
    while (!t.empty() && t.front() == u' ') t.erase(0, 1);
    if (!t.empty()) out.push_back(t);
    return out;
  }
  size_t i = 0;
  while ((i = s.find(u'"', i)) != std::u16string::npos) {
    size_t e = s.find(u'"', i + 1);
    // An opening quote without a partner ends the scan, and the text after it is dropped. Empty
    // pairs are skipped below.
    if (e == std::u16string::npos) break;
    if (e > i + 1) out.push_back(s.substr(i + 1, e - i - 1));
    i = e + 1;
  }
  return out;
}

int Ask(HWND owner, const std::u16string& text, UINT type) {
  std::u16string caption = u"另存为";
  return MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}

// State of one open or save call, living on RunFileDialog's stack. The scripted and the
// interactive path both fill it, so Validate and Deliver need not know which one ran.
struct FileJob {
  bool save = false;
  // The caller's structure, not owned. Its Flags steer the checks, and Deliver writes the results
  // into it.
  OPENFILENAMEW* ofn = nullptr;
  fs::path folder;
  std::vector<Filter> filters;
  // Counts from 1 like nFilterIndex, so 1 means filters[0]. RunFileDialog sets 0 when the caller
  // gives no filters.
  DWORD filterIndex = 1;
  // Takes precedence over the selected filter until the user changes folder or picks a file type.
  std::u16string customPattern;  // a pattern the user typed
  // Full paths, set by Validate once every name has passed and read by Deliver.
  std::vector<fs::path> chosen;
  HWND dialog = nullptr;  // while shown
};

// Stay keeps the dialog open for another try; in a scripted call, which has no window to return
// to, it counts as a cancel.
enum class Check { Accepted, Stay };

// Windows' checks of a choice; messages go to the dialog (or the owner).
Check Validate(FileJob& job, const std::vector<std::u16string>& names) {
  OPENFILENAMEW& o = *job.ofn;
  // A scripted call has no dialog window, so its message boxes belong to the caller's window.
  HWND owner = job.dialog ? job.dialog : o.hwndOwner;
  std::vector<fs::path> out;
  for (const std::u16string& n : names) {
    fs::path p = Resolve(job.folder, n);
    std::u16string fname = Text(p.filename());
    // Checked even with OFN_NOVALIDATE. The name part is empty when the input ends in a slash.
    if (fname.empty() || fname.find_first_of(u"<>:\"|?*") != std::u16string::npos) {
      Ask(owner, fname + u"\n文件名无效。", MB_OK | MB_ICONEXCLAMATION);
      return Check::Stay;
    }
    // The default extension goes on before the existence checks, so they and the overwrite prompt
    // see the final name: "report" with "txt" is tested as "report.txt". When opening, a file that
    // exists without an extension keeps its bare name.
    if (o.lpstrDefExt && *o.lpstrDefExt && !p.has_extension() && !(job.save == false && Exists(p)))
      p += "." + qtsys::WideToUtf8(o.lpstrDefExt);
    if (!(o.Flags & OFN_NOVALIDATE)) {
      // Saving needs an existing folder whatever the flags say, since a file cannot be created in
      // a missing one.
      if ((o.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) || job.save) {
        if (!IsDir(p.parent_path())) {
          Ask(owner, Text(p.parent_path()) + u"\n路径不存在。\n请检查路径是否正确。", MB_OK | MB_ICONEXCLAMATION);
          return Check::Stay;
        }
      }
      // No message here: TryAccept has already opened a single name that is a folder, so this is
      // reached by one among several names or by a scripted answer.
      if (IsDir(p)) return Check::Stay;
      if (!job.save && (o.Flags & OFN_FILEMUSTEXIST) && !Exists(p)) {
        Ask(owner, Text(p.filename()) + u"\n找不到文件。\n请检查文件名是否正确，然后重试。", MB_OK | MB_ICONEXCLAMATION);
        return Check::Stay;
      }
      // When opening with OFN_FILEMUSTEXIST a missing file has been refused above, so this
      // question is left for callers that allow new files.
      if (!Exists(p) && (o.Flags & OFN_CREATEPROMPT) &&
          Ask(owner, Text(p.filename()) + u"\n该文件不存在。\n要创建该文件吗？", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return Check::Stay;
      // No is the default button, so pressing Enter at once does not agree to overwrite.
      if (job.save && (o.Flags & OFN_OVERWRITEPROMPT) && Exists(p) &&
          Ask(owner, Text(p.filename()) + u" 已存在。\n要替换它吗？", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return Check::Stay;
    }
    out.push_back(p);
  }
  if (out.empty()) return Check::Stay;
  // Assigned only after the whole list has passed, so a refused attempt leaves no partial choice
  // behind.
  job.chosen = out;
  return Check::Accepted;
}

// Writes the choice into the caller's structure; false when it does not fit.
bool Deliver(FileJob& job) {
  // Two layouts. One file is a full path and a zero: "/d/a.txt". Several are the folder, then the
  // bare names, each ended by a zero, and one more zero: "/d\0a.txt\0b.txt\0\0". CFileDialog tells
  // them apart later by the character before nFileOffset.
  OPENFILENAMEW& o = *job.ofn;
  std::u16string result;
  WORD offset = 0, ext = 0;
  if (job.chosen.size() == 1) {
    result = Text(job.chosen[0]);
    std::u16string name = Text(job.chosen[0].filename());
    // For "/d/a.txt" the name starts at 8 - 5 = 3, and the extension at 3 + 1 + 1 = 5. Without a
    // dot the extension offset points at the closing zero.
    offset = WORD(result.size() - name.size());
    size_t dot = name.rfind(u'.');
    ext = dot == std::u16string::npos ? WORD(result.size()) : WORD(offset + dot + 1);
    result.push_back(0);
  } else {
    std::u16string folder = Text(job.chosen[0].parent_path());
    result = folder;
    result.push_back(0);
    // The first name follows the folder's zero, so for "/d" the offset is 3 and the character at 2
    // is 0.
    offset = WORD(folder.size() + 1);
    for (const fs::path& p : job.chosen) {
      result += Text(p.filename());
      result.push_back(0);
    }
    result.push_back(0);
  }
  // result already includes its zeros, so its size is the exact number of characters needed. If
  // the buffer is too small, that size goes into the first element, capped at 0xFFFF, so the
  // caller can retry with a larger buffer; the other output fields stay untouched.
  if (!o.lpstrFile || o.nMaxFile < result.size()) {
    if (o.lpstrFile && o.nMaxFile >= 1) o.lpstrFile[0] = WCHAR(std::min<size_t>(result.size(), 0xFFFF));
    t_error = FNERR_BUFFERTOOSMALL;
    return false;
  }
  std::copy(result.begin(), result.end(), o.lpstrFile);
  o.nFileOffset = offset;
  o.nFileExtension = ext;
  o.nFilterIndex = job.filterIndex;
  if (o.lpstrFileTitle && o.nMaxFileTitle) {
    std::u16string title = Text(job.chosen[0].filename());
    // A title that does not fit is cut short rather than refused, with one place kept for the
    // zero.
    size_t n = std::min<size_t>(title.size(), o.nMaxFileTitle - 1);
    std::copy(title.begin(), title.begin() + static_cast<long>(n), o.lpstrFileTitle);
    o.lpstrFileTitle[n] = 0;
  }
  if (o.lpstrDefExt && *o.lpstrDefExt) {
    // extension() includes the dot, so substr(1) removes it before the comparison with
    // lpstrDefExt. Only the first chosen file decides the flag, which is also cleared when the
    // extensions agree, so no old value survives.
    std::u16string e = job.chosen[0].has_extension() ? Text(job.chosen[0].extension()).substr(1) : u"";
    if (Lower(e) != Lower(o.lpstrDefExt)) o.Flags |= OFN_EXTENSIONDIFFERENT;
    else o.Flags &= ~OFN_EXTENSIONDIFFERENT;
  }
  return true;
}

// Flattens the zero-separated filter into one loggable string: "Text\0*.txt\0\0" becomes
// "Text|*.txt|".
std::u16string FilterText(LPCWSTR f) {
  std::u16string s;
  while (f && *f) {
    std::u16string part = f;
    s += part + u"|";
    f += part.size() + 1;
  }
  return s;
}

// ---- the file dialog window ------------------------------------------------------------------------------
constexpr int IDC_FD_FOLDER = 1120;
constexpr int IDC_FD_UP = 1121;
constexpr int IDC_FD_LIST = 1122;
constexpr int IDC_FD_NAME = 1123;
constexpr int IDC_FD_TYPE = 1124;

// One list row. The name is stored without the brackets that Refill puts around folders.
struct Entry {
  std::u16string name;
  bool folder;
};

std::vector<Entry> ListFolder(const FileJob& job) {
  std::vector<Entry> out;
  // Iteration reports through ec and stops at the first error, so a folder that cannot be read
  // shows as empty.
  std::error_code ec;
  std::vector<std::u16string> pats;
  if (!job.customPattern.empty()) pats.push_back(job.customPattern);
  else if (job.filterIndex >= 1 && job.filterIndex <= job.filters.size()) pats = job.filters[job.filterIndex - 1].patterns;
  for (fs::directory_iterator it(job.folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::u16string name = Text(it->path().filename());
    // Names starting with a dot count as hidden unless the caller sets OFN_FORCESHOWHIDDEN.
    if (name.empty() || (name[0] == u'.' && !(job.ofn->Flags & OFN_FORCESHOWHIDDEN))) continue;
    bool folder = IsDir(it->path());
    // Patterns apply to files only; folders stay in the list so the user can still move about.
    if (!folder && !pats.empty() &&
        std::none_of(pats.begin(), pats.end(), [&](const std::u16string& p) { return Matches(name, p); }))
      continue;
    out.push_back(Entry{name, folder});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    return Lower(a.name) < Lower(b.name);
  });
  return out;
}

// What FileProc reaches through DWLP_USER. entries mirrors the list box row by row, so a selected
// index can be used on it directly.
struct FileUi {
  FileJob* job;
  std::vector<Entry> entries;
};

// Rebuilds the folder label and the list from the job. The list box is created without LBS_SORT,
// so rows keep the order of entries; a sorting style would break the link between row and entry.
void Refill(HWND h, FileUi* ui) {
  ui->entries = ListFolder(*ui->job);
  SetDlgItemTextW(h, IDC_FD_FOLDER, Text(ui->job->folder).c_str());
  HWND list = GetDlgItem(h, IDC_FD_LIST);
  // The template uses DS_NOFAILCREATE, so a control may be missing from an open dialog.
  if (!list) return;
  // Redrawing is off while rows are replaced, to avoid flicker and repeated painting. Nothing is
  // drawn meanwhile, hence the explicit invalidate at the end.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, 0x0184 /* LB_RESETCONTENT */, 0, 0);
  for (const Entry& e : ui->entries) {
    std::u16string shown = e.folder ? u"[" + e.name + u"]" : e.name;
    SendMessageW(list, 0x0180 /* LB_ADDSTRING */, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Drops a typed pattern, so the new folder is listed by the chosen file type again.
void Navigate(HWND h, FileUi* ui, const fs::path& to) {
  ui->job->folder = to.lexically_normal();
  ui->job->customPattern.clear();
  Refill(h, ui);
}

// What OK does depends on the text: nothing typed uses the selected row, a wildcard becomes a list
// filter, a folder is entered, and anything else is validated as a choice. Only an accepted choice
// closes the dialog.
void TryAccept(HWND h, FileUi* ui) {
  WCHAR buf[4096];
  GetDlgItemTextW(h, IDC_FD_NAME, buf, 4096);
  std::vector<std::u16string> names = SplitNames(buf);
  if (names.empty()) {
    // the selected entry of the list
    LRESULT sel = SendDlgItemMessageW(h, IDC_FD_LIST, LB_GETCURSEL, 0, 0);
    if (sel >= 0 && static_cast<size_t>(sel) < ui->entries.size()) {
      const Entry& e = ui->entries[static_cast<size_t>(sel)];
      if (e.folder) {
        // e refers into ui->entries, which Navigate replaces. The new path is built before the
        // call, and e must not be used after it.
        Navigate(h, ui, ui->job->folder / PathOf(e.name));
        return;
      }
      names.push_back(e.name);
    }
  }
  if (names.empty()) return;
  if (names.size() == 1) {
    if (HasWildcard(names[0])) {
      ui->job->customPattern = names[0];
      Refill(h, ui);
      return;
    }
    fs::path p = Resolve(ui->job->folder, names[0]);
    if (IsDir(p)) {
      // The folder name is cleared from the box, or the next OK would try to resolve it again
      // inside the folder just entered.
      SetDlgItemTextW(h, IDC_FD_NAME, u"");
      Navigate(h, ui, p);
      return;
    }
  }
  if (names.size() > 1 && !(ui->job->ofn->Flags & OFN_ALLOWMULTISELECT)) {
    Ask(h, u"文件名无效。", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (Validate(*ui->job, names) == Check::Accepted) EndDialog(h, IDOK);
}

INT_PTR CALLBACK FileProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Null until WM_INITDIALOG stores the pointer, and dialogs receive messages before that one.
  auto* ui = reinterpret_cast<FileUi*>(GetWindowLongPtrW(h, DWLP_USER));
  switch (m) {
    case WM_INITDIALOG: {
      ui = reinterpret_cast<FileUi*>(l);
      SetWindowLongPtrW(h, DWLP_USER, l);
      ui->job->dialog = h;
      HWND type = GetDlgItem(h, IDC_FD_TYPE);
      for (const Filter& f : ui->job->filters)
        SendMessageW(type, 0x0143 /* CB_ADDSTRING */, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
      if (type) SendMessageW(type, CB_SETCURSEL, ui->job->filterIndex - 1, 0);
      OPENFILENAMEW& o = *ui->job->ofn;
      if (o.lpstrFile && *o.lpstrFile) {
        // Only the name part goes into the box; the folder has already been worked out by
        // RunFileDialog.
        fs::path start = PathOf(o.lpstrFile);
        SetDlgItemTextW(h, IDC_FD_NAME, Text(start.filename()).c_str());
      }
      Refill(h, ui);
      // Focus goes to the name box here, and FALSE is returned so that the dialog manager does not
      // move it to the first tab stop.
      SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, IDC_FD_NAME)), TRUE);
      return FALSE;
    }
    case WM_COMMAND: {
      if (!ui) return FALSE;
      int id = LOWORD(w), code = HIWORD(w);
      if (id == IDOK) {
        TryAccept(h, ui);
      } else if (id == IDCANCEL) {
        EndDialog(h, IDCANCEL);
      } else if (id == IDC_FD_UP && code == BN_CLICKED) {
        // The root is its own parent, so the button does nothing there.
        if (ui->job->folder.has_parent_path() && ui->job->folder != ui->job->folder.root_path())
          Navigate(h, ui, ui->job->folder.parent_path());
      } else if (id == IDC_FD_LIST && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        LRESULT sel = SendDlgItemMessageW(h, IDC_FD_LIST, LB_GETCURSEL, 0, 0);
        if (sel < 0 || static_cast<size_t>(sel) >= ui->entries.size()) return TRUE;
        // A copy, because Navigate and TryAccept can replace ui->entries while e is in use.
        Entry e = ui->entries[static_cast<size_t>(sel)];
        // A single click puts a file name into the box and leaves folders alone. A double click
        // enters the folder or accepts the file.
        if (code == LBN_SELCHANGE) {
          if (!e.folder) SetDlgItemTextW(h, IDC_FD_NAME, e.name.c_str());
        } else if (e.folder) {
          Navigate(h, ui, ui->job->folder / PathOf(e.name));
        } else {
          SetDlgItemTextW(h, IDC_FD_NAME, e.name.c_str());
          TryAccept(h, ui);
        }
      } else if (id == IDC_FD_TYPE && code == CBN_SELCHANGE) {
        LRESULT sel = SendDlgItemMessageW(h, IDC_FD_TYPE, CB_GETCURSEL, 0, 0);
        if (sel >= 0) {
          // Combo box rows count from 0 and filterIndex from 1.
          ui->job->filterIndex = static_cast<DWORD>(sel) + 1;
          ui->job->customPattern.clear();
          Refill(h, ui);
        }
      }
      return TRUE;
    }
  }
  return FALSE;
}

// Adds WS_CHILD and WS_VISIBLE to every control, so callers pass only the styles that differ.
// Positions and sizes are dialog units, not pixels.
QtDialogItem Item(const char16_t* cls, int id, const char16_t* text, DWORD style, short x, short y, short cx,
                  short cy) {
  QtDialogItem it;
  it.className = cls;
  it.id = static_cast<DWORD>(id);
  it.text = text;
  it.style = WS_CHILD | WS_VISIBLE | style;
  it.x = x;
  it.y = y;
  it.cx = cx;
  it.cy = cy;
  return it;
}

QtDialogTemplate FileTemplate(const FileJob& job, const std::u16string& title) {
  QtDialogTemplate t;
  // DS_NOFAILCREATE: the dialog works with whatever control classes exist
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_NOFAILCREATE | DS_CENTER;
  t.cx = 280;
  t.cy = 180;
  t.caption = title;
  t.pointSize = 9;
  t.face = u"宋体";
  DWORD multi = (job.ofn->Flags & OFN_ALLOWMULTISELECT) ? 0x0800 /* LBS_EXTENDEDSEL */ : 0;
  t.items = {
      Item(u"Static", IDC_STATIC, u"查找范围:", 0, 7, 8, 42, 10),
      Item(u"Static", IDC_FD_FOLDER, u"", SS_NOPREFIX | 0xC000 /* SS_WORDELLIPSIS */, 50, 8, 172, 10),
      Item(u"Button", IDC_FD_UP, u"向上(&U)", WS_TABSTOP, 226, 5, 47, 14),
      Item(u"ListBox", IDC_FD_LIST, u"", WS_TABSTOP | WS_BORDER | WS_VSCROLL | 0x0001 | 0x0100 | multi, 7, 22, 266, 108),
      Item(u"Static", IDC_STATIC, u"文件名(&N):", 0, 7, 140, 50, 10),
      Item(u"Edit", IDC_FD_NAME, u"", WS_TABSTOP | WS_BORDER | 0x0080 /* ES_AUTOHSCROLL */, 60, 138, 154, 14),
      Item(u"Static", IDC_STATIC, u"文件类型(&T):", 0, 7, 160, 52, 10),
      Item(u"ComboBox", IDC_FD_TYPE, u"", WS_TABSTOP | WS_VSCROLL | 0x0003 /* CBS_DROPDOWNLIST */, 60, 158, 154, 80),
      Item(u"Button", IDOK, job.save ? u"保存(&S)" : u"打开(&O)", WS_TABSTOP | BS_DEFPUSHBUTTON, 220, 138, 53, 14),
      Item(u"Button", IDCANCEL, u"取消", WS_TABSTOP, 220, 158, 53, 14),
  };
  return t;
}

BOOL RunFileDialog(LPOPENFILENAMEW o, bool save) {
  t_error = 0;
  // Accepts the shorter structure that ends before pvReserved; the code here uses only fields that
  // come earlier.
  if (!o || o->lStructSize < offsetof(OPENFILENAMEW, pvReserved)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  FileJob job;
  job.save = save;
  job.ofn = o;
  job.filters = ParseFilters(o->lpstrFilter);
  job.filterIndex = o->nFilterIndex ? o->nFilterIndex : 1;
  // An index past the end falls back to the first filter.
  if (job.filterIndex > job.filters.size()) job.filterIndex = job.filters.empty() ? 0 : 1;
  std::error_code ec;
  // Starting folder, from weakest to strongest: the current directory, the folder part of
  // lpstrFile, then lpstrInitialDir. A candidate that is not an existing folder is passed over.
  fs::path start = fs::current_path(ec);
  if (o->lpstrFile && *o->lpstrFile) {
    fs::path f = PathOf(o->lpstrFile);
    if (f.has_parent_path() && IsDir(f.parent_path())) start = f.is_absolute() ? f.parent_path() : start / f.parent_path();
  }
  if (o->lpstrInitialDir && *o->lpstrInitialDir && IsDir(PathOf(o->lpstrInitialDir))) start = PathOf(o->lpstrInitialDir);
  job.folder = fs::absolute(start, ec).lexically_normal();

  // The record's inputs are copied before anything runs, because Deliver overwrites lpstrFile and
  // may change Flags.
  QtCommonDialogRecord rec;
  rec.kind = save ? QtCommonDialogKind::Save : QtCommonDialogKind::Open;
  rec.owner = o->hwndOwner;
  rec.title = o->lpstrTitle ? o->lpstrTitle : (save ? u"另存为" : u"打开");
  rec.initialFolder = Text(job.folder);
  rec.defaultExt = o->lpstrDefExt ? o->lpstrDefExt : u"";
  rec.filter = FilterText(o->lpstrFilter);
  rec.fileName = o->lpstrFile ? o->lpstrFile : u"";
  rec.flags = o->Flags;

  QtCommonDialogAnswer answer;
  BOOL ok = FALSE;
  if (TakeScript(rec.kind, &answer)) {
    rec.scripted = true;
    if (answer.filterIndex) job.filterIndex = answer.filterIndex;
    // A scripted choice passes the same checks as a typed one. A refusal or an empty name list
    // makes the call return FALSE.
    ok = answer.ok && !answer.names.empty() && Validate(job, answer.names) == Check::Accepted;
  } else {
    FileUi ui{&job, {}};
    QtDialogTemplate t = FileTemplate(job, rec.title);
    // A handle that is no longer a window is replaced by no owner, as the dialog could not be
    // created with it.
    HWND owner = o->hwndOwner && IsWindow(o->hwndOwner) ? o->hwndOwner : nullptr;
    // Must stay alive until the modal call returns, since the template is passed as a pointer into
    // it.
    std::vector<BYTE> bytes = QtBuildDialogTemplate(t);
    INT_PTR r = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner, FileProc,
                                        reinterpret_cast<LPARAM>(&ui));
    if (r < 0) t_error = CDERR_DIALOGFAILURE;
    ok = r == IDOK;
  }
  // Accepting is not enough: if the path does not fit the caller's buffer, the call still fails
  // and t_error says why.
  if (ok && !Deliver(job)) ok = FALSE;
  rec.result = ok;
  if (ok)
    for (const fs::path& p : job.chosen) rec.chosen.push_back(Text(p));
  Record(rec);
  return ok;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) { return RunFileDialog(lpofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn) { return RunFileDialog(lpofn, true); }
DWORD CommDlgExtendedError() { return t_error; }

// ---- CFileDialog ---------------------------------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog), m_file(32768, 0) {
  // The class keeps the buffers that m_ofn points to, but the pointers themselves are set in
  // DoModal.
  m_pParentWnd = pParentWnd;
  m_ofn.lStructSize = sizeof m_ofn;
  m_ofn.Flags = dwFlags | OFN_EXPLORER;
  if (lpszDefExt) m_defExt = lpszDefExt;
  if (lpszFileName) {
    std::u16string f = lpszFileName;
    // Cut to one less than the buffer, which starts zeroed, so a terminator is left at the end.
    std::copy(f.begin(), f.begin() + static_cast<long>(std::min<size_t>(f.size(), m_file.size() - 1)), m_file.begin());
  }
  if (lpszFilter) {
    // "name|pattern|...||" becomes "name\0pattern\0...\0\0"
    m_filter = lpszFilter;
    std::replace(m_filter.begin(), m_filter.end(), u'|', u'\0');
    // Together with the zero that c_str() supplies, this closes the list even if the filter lacks
    // the final bars: "Text|*.txt" still ends in two zeros.
    m_filter.push_back(0);
  }
}

INT_PTR CFileDialog::DoModal() {
  // Pointers are refreshed on each call so that they refer to the current storage of this object's
  // members.
  m_ofn.lpstrFile = m_file.data();
  m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
  m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
  m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
  // An owner already set in m_ofn wins over the parent window.
  if (!m_ofn.hwndOwner) {
    HWND top = nullptr;
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, &top);
    m_ofn.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  }
  BOOL ok = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
  return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
  // A zero just before nFileOffset marks the layout with several names, where the buffer's first
  // string is only the folder. With one file that character is a slash. In the first case the
  // result is the first selected file.
  if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && m_file[m_ofn.nFileOffset - 1] == 0) {
    POSITION pos = GetStartPosition();
    return pos ? GetNextPathName(pos) : CString();
  }
  return CString(m_file.data());
}

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  // ReverseFind gives -1 when nothing is found, so a path without slashes yields Mid(0), the whole
  // text.
  int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  return path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  // The last dot decides: "a.tar.gz" has the extension "gz" and, in GetFileTitle, the title
  // "a.tar".
  int dot = name.ReverseFind(u'.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(u'.');
  return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  CString path = GetPathName();
  int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  return slash < 0 ? CString() : path.Left(slash);
}

POSITION CFileDialog::GetStartPosition() const {
  // A POSITION here is a number in pointer form and must not be dereferenced. It starts at 1
  // because 0 would read as null, which means the end.
  return m_file[0] ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(1)) : nullptr;
}

// The position is 1 + the offset of the next name (1 + 0: the first call).
CString CFileDialog::GetNextPathName(POSITION& pos) const {
  // With "/d\0a\0b\0\0" the first call has at = 0, moved to 3, and returns "/d/a"; next is 5, so
  // pos becomes 6. The second call reads at 5, returns "/d/b", finds a zero at 7 and sets pos to
  // null.
  size_t at = reinterpret_cast<UINT_PTR>(pos) - 1;
  std::u16string first(m_file.data());
  size_t after = first.size() + 1;
  if (after >= m_file.size() || m_file[after] == 0) {
    // a single file: the whole path
    pos = nullptr;
    return CString(first.c_str());
  }
  if (at == 0) at = after;
  std::u16string name(m_file.data() + at);
  size_t next = at + name.size() + 1;
  pos = (next < m_file.size() && m_file[next]) ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(next + 1)) : nullptr;
  return CString((first + u"/" + name).c_str());
}

// ---- colours ---------------------------------------------------------------------------------------------------

namespace {

// Order matters: index i is the cell in row i / 8 and column i % 8, and ColorUi::selected uses the
// same numbers.
const COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};

constexpr int IDC_CC_GRID = 720;
constexpr int IDC_CC_RED = 726;
constexpr int IDC_CC_GREEN = 727;
constexpr int IDC_CC_BLUE = 728;
constexpr int IDC_CC_ADD = 712;
// Cell pitch in pixels, including a gap of 2 that leaves room for the selection frame.
constexpr int kCell = 18;

// State of one colour call, shared by ColorProc and GridProc through a pointer stored on each
// window.
struct ColorUi {
  COLORREF current;
  // The caller's array, not owned and possibly null. Colours added in the dialog are written
  // straight into it, so they remain even after a cancel.
  COLORREF* custom;  // 16
  int selected = -1;  // 0..47 basic, 48..63 custom
};

// Valid for 0 to 63. Without a custom array those cells show white.
COLORREF CellColor(const ColorUi* ui, int i) {
  return i < 48 ? kBasic[i] : (ui->custom ? ui->custom[i - 48] : RGB(255, 255, 255));
}

RECT CellRect(int i) {
  // Cell 50 is in row 7 + 2 / 8 = 7 and column 2, so it spans 36 to 52 across and 126 to 142 down.
  int row = i < 48 ? i / 8 : 7 + (i - 48) / 8;  // a gap row before the custom colours
  int col = i % 8;
  return RECT{col * kCell, row * kCell, col * kCell + kCell - 2, row * kCell + kCell - 2};
}

// The grid of colours: a control of the dialog's own, drawn by the dialog.
LRESULT CALLBACK GridProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Stored by ColorProc during WM_INITDIALOG and null before that, so painting and key handling
  // test it.
  auto* ui = reinterpret_cast<ColorUi*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  // The one place where a selection takes effect: it updates the shared state, then tells the
  // dialog by WM_COMMAND so that ColorProc refreshes the number fields. Indexes outside the grid
  // are ignored.
  auto choose = [&](int i) {
    if (!ui || i < 0 || i >= 64) return;
    ui->selected = i;
    ui->current = CellColor(ui, i);
    InvalidateRect(h, nullptr, FALSE);
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(IDC_CC_GRID, BN_CLICKED), reinterpret_cast<LPARAM>(h));
  };
  switch (m) {
    case WM_GETDLGCODE:
      // Without this the dialog manager would use the arrow keys to move the focus, and WM_KEYDOWN
      // would not see them.
      return DLGC_WANTARROWS;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT rc;
      GetClientRect(h, &rc);
      FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
      for (int i = 0; ui && i < 64; ++i) {
        RECT r = CellRect(i);
        HBRUSH b = CreateSolidBrush(CellColor(ui, i));
        FillRect(dc, &r, b);
        DeleteObject(b);
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        if (i == ui->selected) {
          RECT f{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
          FrameRect(dc, &f, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      // The coordinates are signed 16-bit values, so the cast keeps a negative position negative.
      POINT p{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      for (int i = 0; i < 64; ++i) {
        RECT r = CellRect(i);
        if (PtInRect(&r, p)) choose(i);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      // With nothing selected, movement starts from cell 0. Left and Right stop at the row ends.
      // Up and Down step by 8, which also crosses the gap between cells 40 to 47 and 48 to 55.
      int i = ui && ui->selected >= 0 ? ui->selected : 0;
      if (w == VK_LEFT) i = (i % 8) ? i - 1 : i;
      else if (w == VK_RIGHT) i = (i % 8 != 7) ? i + 1 : i;
      else if (w == VK_UP) i = i >= 8 ? i - 8 : i;
      else if (w == VK_DOWN) i = i + 8 < 64 ? i + 8 : i;
      else break;
      choose(i);
      return 0;
    }
  }
  return DefWindowProcW(h, m, w, l);
}

LPCWSTR GridClass() {
  // The static runs the registration once per process. ChooseColorW calls this before creating the
  // dialog, because the template names the class.
  static const bool done = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = GridProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = u"QtColorGrid";
    return RegisterClassW(&wc) != 0;
  }();
  (void)done;
  return u"QtColorGrid";
}

void ShowRgb(HWND h, COLORREF c) {
  SetDlgItemInt(h, IDC_CC_RED, GetRValue(c), FALSE);
  SetDlgItemInt(h, IDC_CC_GREEN, GetGValue(c), FALSE);
  SetDlgItemInt(h, IDC_CC_BLUE, GetBValue(c), FALSE);
}

// The colour in the R, G, B fields (when they are there and valid).
bool ReadRgb(HWND h, COLORREF* c) {
  if (!GetDlgItem(h, IDC_CC_RED)) return false;
  BOOL a = FALSE, b = FALSE, d = FALSE;
  UINT r = GetDlgItemInt(h, IDC_CC_RED, &a, FALSE), g = GetDlgItemInt(h, IDC_CC_GREEN, &b, FALSE),
       bl = GetDlgItemInt(h, IDC_CC_BLUE, &d, FALSE);
  // Each flag is FALSE when its field is empty or not a number. The range check matters because
  // RGB keeps only the low byte of each part, which would turn 256 into 0.
  if (!a || !b || !d || r > 255 || g > 255 || bl > 255) return false;
  *c = RGB(r, g, bl);
  return true;
}

INT_PTR CALLBACK ColorProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* ui = reinterpret_cast<ColorUi*>(GetWindowLongPtrW(h, DWLP_USER));
  switch (m) {
    case WM_INITDIALOG: {
      ui = reinterpret_cast<ColorUi*>(l);
      SetWindowLongPtrW(h, DWLP_USER, l);
      HWND grid = GetDlgItem(h, IDC_CC_GRID);
      // The grid gets the same state pointer as the dialog, and from here on it can paint and
      // react.
      SetWindowLongPtrW(grid, GWLP_USERDATA, l);
      // The first match wins, so a colour in both halves selects the basic cell: white is cell 47,
      // not a white custom cell. Without a match selected stays -1.
      for (int i = 0; i < 64; ++i)
        if (CellColor(ui, i) == ui->current) {
          ui->selected = i;
          break;
        }
      ShowRgb(h, ui->current);
      return TRUE;
    }
    case WM_COMMAND:
      if (!ui) return FALSE;
      switch (LOWORD(w)) {
        case IDC_CC_GRID:
          ShowRgb(h, ui->current);
          return TRUE;
        case IDC_CC_ADD: {
          // Starts from the current colour, which is used if the fields cannot be read.
          COLORREF c = ui->current;
          ReadRgb(h, &c);
          if (ui->custom) {
            // into the next custom place after the selected one
            int at = ui->selected >= 48 ? ui->selected - 48 : 0;
            ui->custom[at] = c;
            ui->selected = 48 + at;
            ui->current = c;
            InvalidateRect(GetDlgItem(h, IDC_CC_GRID), nullptr, FALSE);
          }
          return TRUE;
        }
        case IDOK: {
          COLORREF c;
          // Typed numbers win over the selected cell. If they are not valid, the current colour is
          // returned instead.
          if (ReadRgb(h, &c)) ui->current = c;
          EndDialog(h, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(h, IDCANCEL);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// Shared by every CColorDialog in the process, so custom colours last from one dialog to the next
// until exit. There is no lock on it.
COLORREF g_savedCustom[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                              RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                              RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                              RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

}  // namespace

BOOL ChooseColorW(LPCHOOSECOLORW cc) {
  t_error = 0;
  if (!cc || cc->lStructSize < sizeof(CHOOSECOLORW)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  QtCommonDialogRecord rec;
  rec.kind = QtCommonDialogKind::Color;
  rec.owner = cc->hwndOwner;
  rec.flags = cc->Flags;
  rec.color = cc->rgbResult;
  // Without CC_RGBINIT the caller's rgbResult is ignored and black is the start.
  ColorUi ui{(cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0), cc->lpCustColors};
  QtCommonDialogAnswer answer;
  BOOL ok;
  if (TakeScript(QtCommonDialogKind::Color, &answer)) {
    rec.scripted = true;
    ok = answer.ok;
    // Keeps only the three colour bytes.
    ui.current = answer.color & 0xFFFFFF;
  } else {
    GridClass();
    QtDialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_NOFAILCREATE | DS_CENTER;
    t.cx = 200;
    t.cy = 200;
    t.caption = u"颜色";
    t.pointSize = 9;
    t.face = u"宋体";
    t.items = {
        Item(u"Static", IDC_STATIC, u"基本颜色(&B):", 0, 7, 5, 90, 10),
        Item(u"QtColorGrid", IDC_CC_GRID, u"", WS_TABSTOP | WS_GROUP, 7, 16, 96, 128),
        Item(u"Static", IDC_STATIC, u"红(&R):", 0, 112, 20, 30, 10),
        Item(u"Edit", IDC_CC_RED, u"", WS_TABSTOP | WS_BORDER | WS_GROUP, 145, 18, 30, 14),
        Item(u"Static", IDC_STATIC, u"绿(&G):", 0, 112, 38, 30, 10),
        Item(u"Edit", IDC_CC_GREEN, u"", WS_TABSTOP | WS_BORDER, 145, 36, 30, 14),
        Item(u"Static", IDC_STATIC, u"蓝(&U):", 0, 112, 56, 30, 10),
        Item(u"Edit", IDC_CC_BLUE, u"", WS_TABSTOP | WS_BORDER, 145, 54, 30, 14),
        Item(u"Button", IDC_CC_ADD, u"添加到自定义颜色(&A)", WS_TABSTOP, 7, 152, 186, 14),
        Item(u"Button", IDOK, u"确定", WS_TABSTOP | BS_DEFPUSHBUTTON, 80, 178, 53, 14),
        Item(u"Button", IDCANCEL, u"取消", WS_TABSTOP, 140, 178, 53, 14),
    };
    std::vector<BYTE> bytes = QtBuildDialogTemplate(t);
    INT_PTR r = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                        cc->hwndOwner && IsWindow(cc->hwndOwner) ? cc->hwndOwner : nullptr, ColorProc,
                                        reinterpret_cast<LPARAM>(&ui));
    if (r < 0) t_error = CDERR_DIALOGFAILURE;
    ok = r == IDOK;
  }
  // On cancel the caller's colour is left as it was.
  if (ok) cc->rgbResult = ui.current;
  rec.result = ok;
  if (ok) rec.color = ui.current;
  Record(rec);
  return ok;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_cc{} {
  m_pParentWnd = pParentWnd;
  m_cc.lStructSize = sizeof m_cc;
  m_cc.rgbResult = clrInit;
  // Black leaves the flag off, which changes nothing, because ChooseColorW then starts from black
  // anyway.
  m_cc.Flags = dwFlags | (clrInit ? CC_RGBINIT : 0);
  m_cc.lpCustColors = g_savedCustom;
}

COLORREF* CColorDialog::GetSavedCustomColors() { return g_savedCustom; }

INT_PTR CColorDialog::DoModal() {
  if (!m_cc.hwndOwner) {
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, nullptr);
    m_cc.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  }
  return ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

// ---- fonts -------------------------------------------------------------------------------------------------------

namespace {

constexpr int IDC_CF_FACE = 1136;
constexpr int IDC_CF_SIZE = 1138;
constexpr int IDC_CF_BOLD = 1040;
constexpr int IDC_CF_ITALIC = 1041;

// Works on a copy of the caller's LOGFONT, so a cancelled dialog leaves the original untouched.
struct FontUi {
  LOGFONTW lf;
  // Size in tenths of a point, the unit of iPointSize: 90 is 9 points.
  int tenths;
  DWORD flags;
  int minSize, maxSize;
};

INT_PTR CALLBACK FontProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* ui = reinterpret_cast<FontUi*>(GetWindowLongPtrW(h, DWLP_USER));
  switch (m) {
    case WM_INITDIALOG:
      ui = reinterpret_cast<FontUi*>(l);
      SetWindowLongPtrW(h, DWLP_USER, l);
      SetDlgItemTextW(h, IDC_CF_FACE, ui->lf.lfFaceName);
      // The field holds whole points, rounded: 105 tenths shows as 11. OK then stores the shown
      // number, so such a size becomes 110 even if the user did not edit it.
      SetDlgItemInt(h, IDC_CF_SIZE, static_cast<UINT>((ui->tenths + 5) / 10), FALSE);
      CheckDlgButton(h, IDC_CF_BOLD, ui->lf.lfWeight >= FW_SEMIBOLD ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(h, IDC_CF_ITALIC, ui->lf.lfItalic ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_COMMAND:
      if (!ui) return FALSE;
      if (LOWORD(w) == IDOK) {
        WCHAR face[LF_FACESIZE] = {0};
        GetDlgItemTextW(h, IDC_CF_FACE, face, LF_FACESIZE);
        BOOL okSize = FALSE;
        UINT pt = GetDlgItemInt(h, IDC_CF_SIZE, &okSize, FALSE);
        // The limits count only if the flag is set and the maximum is positive.
        bool limited = (ui->flags & CF_LIMITSIZE) && ui->maxSize > 0;
        // A bad entry leaves the dialog open and ui unchanged, since the fields are copied only
        // after this test.
        if (!face[0] || !okSize || pt == 0 || pt > 1638 ||
            (limited && (static_cast<int>(pt) < ui->minSize || static_cast<int>(pt) > ui->maxSize))) {
          MessageBoxW(h, u"字号必须是数字。", u"字体", MB_OK | MB_ICONEXCLAMATION);
          return TRUE;
        }
        std::copy(face, face + LF_FACESIZE, ui->lf.lfFaceName);
        ui->tenths = static_cast<int>(pt) * 10;
        // A negative lfHeight asks for character height rather than cell height. At 96 pixels per
        // 72 points, 9 points gives -12.
        ui->lf.lfHeight = -Scale(static_cast<int>(pt), 96, 72);
        ui->lf.lfWeight = IsDlgButtonChecked(h, IDC_CF_BOLD) == BST_CHECKED ? FW_BOLD : FW_NORMAL;
        ui->lf.lfItalic = IsDlgButtonChecked(h, IDC_CF_ITALIC) == BST_CHECKED;
        EndDialog(h, IDOK);
        return TRUE;
      }
      if (LOWORD(w) == IDCANCEL) {
        EndDialog(h, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

BOOL ChooseFontW(LPCHOOSEFONTW cf) {
  t_error = 0;
  if (!cf || cf->lStructSize < sizeof(CHOOSEFONTW) || !cf->lpLogFont) {
    // Only a structure that is present but too small reports a size error; a null structure or a
    // missing LOGFONT reports an initialization error.
    t_error = cf && cf->lStructSize < sizeof(CHOOSEFONTW) ? CDERR_STRUCTSIZE : CDERR_INITIALIZATION;
    return FALSE;
  }
  FontUi ui{};
  if (cf->Flags & CF_INITTOLOGFONTSTRUCT) {
    ui.lf = *cf->lpLogFont;
  } else {
    std::u16string face = u"宋体";
    // ui was zeroed, so the copied name is already terminated.
    std::copy(face.begin(), face.end(), ui.lf.lfFaceName);
    ui.lf.lfHeight = -12;
    ui.lf.lfWeight = FW_NORMAL;
    ui.lf.lfCharSet = GB2312_CHARSET;
  }
  int h = ui.lf.lfHeight < 0 ? -ui.lf.lfHeight : ui.lf.lfHeight;
  // The reverse of the conversion in FontProc, in tenths: height 12 gives 12 * 720 / 96 = 90.
  // Height 0 has no size to convert, so 9 points is used.
  ui.tenths = h ? Scale(h, 720, 96) : 90;
  ui.flags = cf->Flags;
  ui.minSize = cf->nSizeMin;
  ui.maxSize = cf->nSizeMax;
  QtCommonDialogRecord rec;
  rec.kind = QtCommonDialogKind::Font;
  rec.owner = cf->hwndOwner;
  rec.flags = cf->Flags;
  rec.face = ui.lf.lfFaceName;
  QtCommonDialogAnswer answer;
  BOOL ok;
  if (TakeScript(QtCommonDialogKind::Font, &answer)) {
    rec.scripted = true;
    ok = answer.ok;
    if (ok) {
      ui.lf = answer.font;
      int ah = ui.lf.lfHeight < 0 ? -ui.lf.lfHeight : ui.lf.lfHeight;
      // A scripted pointSize is in tenths of a point; 0 means work it out from the font's height.
      ui.tenths = answer.pointSize ? answer.pointSize : Scale(ah, 720, 96);
    }
  } else {
    QtDialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_NOFAILCREATE | DS_CENTER;
    t.cx = 200;
    t.cy = 96;
    t.caption = u"字体";
    t.pointSize = 9;
    t.face = u"宋体";
    t.items = {
        Item(u"Static", IDC_STATIC, u"字体(&F):", 0, 7, 9, 40, 10),
        Item(u"Edit", IDC_CF_FACE, u"", WS_TABSTOP | WS_BORDER | 0x0080, 50, 7, 140, 14),
        Item(u"Static", IDC_STATIC, u"大小(&S):", 0, 7, 29, 40, 10),
        Item(u"Edit", IDC_CF_SIZE, u"", WS_TABSTOP | WS_BORDER | 0x2000 /* ES_NUMBER */, 50, 27, 40, 14),
        Item(u"Button", IDC_CF_BOLD, u"粗体(&B)", WS_TABSTOP | BS_AUTOCHECKBOX, 50, 47, 60, 12),
        Item(u"Button", IDC_CF_ITALIC, u"斜体(&I)", WS_TABSTOP | BS_AUTOCHECKBOX, 115, 47, 60, 12),
        Item(u"Button", IDOK, u"确定", WS_TABSTOP | BS_DEFPUSHBUTTON, 80, 75, 53, 14),
        Item(u"Button", IDCANCEL, u"取消", WS_TABSTOP, 140, 75, 53, 14),
    };
    std::vector<BYTE> bytes = QtBuildDialogTemplate(t);
    INT_PTR r = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                        cf->hwndOwner && IsWindow(cf->hwndOwner) ? cf->hwndOwner : nullptr, FontProc,
                                        reinterpret_cast<LPARAM>(&ui));
    if (r < 0) t_error = CDERR_DIALOGFAILURE;
    ok = r == IDOK;
  }
  if (ok) {
    *cf->lpLogFont = ui.lf;
    cf->iPointSize = ui.tenths;
    // The same threshold as the bold box, so a semibold font counts as bold in both places.
    cf->nFontType = ui.lf.lfWeight >= FW_SEMIBOLD ? 0x0100 /* BOLD_FONTTYPE */ : 0x0400 /* REGULAR_FONTTYPE */;
  }
  rec.result = ok;
  if (ok) rec.face = ui.lf.lfFaceName;
  Record(rec);
  return ok;
}

CFontDialog::CFontDialog(LPLOGFONTW lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : m_cf{}, m_lf{} {
  m_pParentWnd = pParentWnd;
  m_cf.lStructSize = sizeof m_cf;
  m_cf.Flags = dwFlags;
  // Points to the object's own copy, so the LOGFONT passed to the constructor is read once and not
  // written to.
  m_cf.lpLogFont = &m_lf;
  if (lplfInitial) {
    m_lf = *lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
}

INT_PTR CFontDialog::DoModal() {
  if (!m_cf.hwndOwner) {
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, nullptr);
    m_cf.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  }
  // Set again before each run so that it refers to this object's m_lf, even if the dialog object
  // was copied.
  m_cf.lpLogFont = &m_lf;
  return ChooseFontW(&m_cf) ? IDOK : IDCANCEL;
}

// ---- the hook ---------------------------------------------------------------------------------------------------

void QtScriptCommonDialog(QtCommonDialogKind kind, const QtCommonDialogAnswer& answer) {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  // Must be queued before the dialog call it is meant for. Several answers of one kind are used in
  // the order they were added.
  h.script.emplace_back(kind, answer);
}

// Drops answers not yet used, which would otherwise be taken by the next call of their kind. The
// log is cleared separately.
void QtClearCommonDialogScript() {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  h.script.clear();
}

std::vector<QtCommonDialogRecord> QtCommonDialogLog() {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  // Returns a copy made under the lock, so the caller can read it while other threads go on
  // recording.
  return h.log;
}

void QtClearCommonDialogLog() {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  h.log.clear();
}
