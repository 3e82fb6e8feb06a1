// The clipboard over QClipboard, and the memory blocks clipboard data
// travels in. Text goes to the system as text/plain; registered formats as
// bytes under "application/x-qterm-clip;name=<name>". Qt's clipboard is
// used on the Qt thread only; other threads wait for it there.
#include "Clipboard.h"

#include "CodePage.h"
#include "ControlsInternal.h"
#include "LastError.h"
#include "WindowInternal.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

// ---- memory blocks ------------------------------------------------------------------------------------

namespace {

// GlobalAlloc stamps this on a block and GlobalFree zeroes it. Whether a handle is good is decided
// by membership in Blocks(), not by this word.
constexpr uint32_t kBlockMagic = 0x474C4F42;  // "GLOB"

// The header in front of the caller's bytes. An HGLOBAL is the address of this header, while
// GlobalLock hands out the address of data, so the two are not interchangeable.
struct Block {
  uint32_t magic;
  uint32_t locks;
  size_t size;
  // Declared with one element but allocated to the requested length. With an 8-byte size_t it
  // starts at offset 16, so a 10-byte request takes 26 bytes.
  alignas(16) unsigned char data[1];
};

// Guards the set of blocks only. The bytes and the lock count of a block are not covered by it.
std::mutex& BlocksLock() {
  static std::mutex m;
  return m;
}
// The live blocks. A handle is looked up here before its header is read, so a freed or foreign
// pointer gives an error instead of a read through it.
std::set<Block*>& Blocks() {
  static std::set<Block*> s;
  return s;
}

// Gives null for a handle that is null, freed or not from GlobalAlloc. The lock is released on
// return, so the caller must see to it that nobody frees the block while it is in use.
Block* BlockOf(HGLOBAL h) {
  auto* b = static_cast<Block*>(h);
  std::lock_guard<std::mutex> g(BlocksLock());
  return Blocks().count(b) ? b : nullptr;
}

}  // namespace

// Of the flags only GMEM_ZEROINIT has an effect. A moveable block and a fixed one get the same
// layout, so both need GlobalLock to reach the data. A request for 0 bytes still gets one byte of
// room, but GlobalSize reports 0 for it.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  size_t total = offsetof(Block, data) + (dwBytes ? dwBytes : 1);
  auto* b = static_cast<Block*>(std::malloc(total));
  if (!b) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  b->magic = kBlockMagic;
  b->locks = 0;
  b->size = dwBytes;
  if (uFlags & GMEM_ZEROINIT) std::memset(b->data, 0, dwBytes ? dwBytes : 1);
  std::lock_guard<std::mutex> g(BlocksLock());
  Blocks().insert(b);
  return b;
}

// The data moves to a fresh block, so on success the old handle is dead and the new one starts
// unlocked. If the allocation fails the old block stays as it was. Growing from 10 to 100 bytes
// copies 10, and so does shrinking from 100 to 10.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  Block* b = BlockOf(hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGLOBAL n = GlobalAlloc(uFlags, dwBytes);
  if (!n) return nullptr;
  std::memcpy(static_cast<Block*>(n)->data, b->data, std::min(b->size, dwBytes));
  GlobalFree(hMem);
  return n;
}

// Locking does not pin anything, since a block stays at its address for its whole life. The count
// only feeds the result of GlobalUnlock.
LPVOID GlobalLock(HGLOBAL hMem) {
  Block* b = BlockOf(hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++b->locks;
  return b->data;
}

// TRUE means still locked, not success: with two locks held the first call returns TRUE and the
// second FALSE.
BOOL GlobalUnlock(HGLOBAL hMem) {
  Block* b = BlockOf(hMem);
  if (!b || b->locks == 0) return FALSE;
  return --b->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  Block* b = BlockOf(hMem);
  return b ? b->size : 0;
}

// Follows the Windows convention: null for success, the handle itself for failure. The lock count
// is not consulted, so a locked block is freed too.
HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  auto* b = static_cast<Block*>(hMem);
  {
    std::lock_guard<std::mutex> g(BlocksLock());
    // The erase is the validity check and the removal in one step under the lock, so of two
    // threads freeing the same block only one goes on to std::free.
    if (!Blocks().erase(b)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return hMem;
    }
  }
  b->magic = 0;
  std::free(b);
  return nullptr;
}

// ---- the clipboard -----------------------------------------------------------------------------------------

namespace {

const char* const kTextMime = "text/plain";
// Publish stores and the readers look up a registered format under this prefix and its name. Only
// the name travels; the format number is local to the process.
const char* const kFormatMime = "application/x-qterm-clip;name=";

// One state for the whole process, guarded by mu. It records which thread and window have the
// clipboard open and collects what they set, so the system clipboard changes once, on close.
struct ClipState {
  std::recursive_mutex mu;
  bool open = false;
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  // Set by EmptyClipboard and kept after the clipboard is closed.
  HWND owner = nullptr;
  bool emptied = false;           // EmptyClipboard since OpenClipboard: what is set replaces the system's
  std::map<UINT, HGLOBAL> staged;  // set since EmptyClipboard, published on close
  std::vector<HGLOBAL> answers;    // what GetClipboardData gave out, freed on close
  std::map<std::u16string, UINT> names;  // folded name -> format
  std::map<UINT, std::u16string> formatNames;
  // Registered formats are numbered from 0xC000 to 0xFFFF, which leaves room for 16384 names.
  UINT nextFormat = 0xC000;
};

ClipState& Clip() {
  static ClipState s;
  return s;
}

// Folds the ASCII letters only, so "HTML Format" and "html format" share a key while other letters
// must match exactly.
std::u16string Fold(const std::u16string& s) {
  std::u16string f = s;
  for (auto& c : f)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return f;
}

// Runs fn on the Qt thread and waits for it.
void OnQtThread(const std::function<void()>& fn) {
  // Waiting here on the Qt thread would block the very thread that has to run fn, so it is called
  // directly.
  if (qtui::IsQtThread()) {
    fn();
    return;
  }
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  // Capturing locals by reference works because this function does not return before done is set.
  qtui::RunOnQtThread([&] {
    fn();
    std::lock_guard<std::mutex> g(m);
    done = true;
    // Notified with m still held, so the waiter cannot return and destroy cv while notify_all is
    // using it.
    cv.notify_all();
  });
  std::unique_lock<std::mutex> g(m);
  // The predicate covers both a spurious wake-up and an fn that finished before the wait began.
  cv.wait(g, [&] { return done; });
}

// The clipboard object belongs to the application object, which therefore has to exist first. Call
// it on the Qt thread.
QClipboard* System() {
  qtui::EnsureGuiApp();
  return QGuiApplication::clipboard();
}

// Copies the whole block, with any NULs in it, as registered formats may hold binary data.
QByteArray BlockBytes(HGLOBAL h) {
  Block* b = BlockOf(h);
  if (!b) return QByteArray();
  return QByteArray(reinterpret_cast<const char*>(b->data), static_cast<qsizetype>(b->size));
}

// Text of a CF_UNICODETEXT block up to its NUL.
QString UnicodeOf(HGLOBAL h) {
  Block* b = BlockOf(h);
  if (!b) return QString();
  const auto* p = reinterpret_cast<const char16_t*>(b->data);
  // The size bounds the scan, so a block without a NUL is read to its end and no further. An odd
  // last byte is ignored: 7 bytes give at most 3 units.
  size_t n = 0, max = b->size / 2;
  while (n < max && p[n]) ++n;
  return QString::fromUtf16(p, static_cast<qsizetype>(n));
}

// Text of a CF_TEXT block (code page 936) up to its NUL.
QString AnsiOf(HGLOBAL h) {
  Block* b = BlockOf(h);
  if (!b) return QString();
  const char* p = reinterpret_cast<const char*>(b->data);
  size_t n = 0;
  while (n < b->size && p[n]) ++n;
  // MultiByteToWideChar treats a length of 0 as an error, so empty text returns early. The first
  // call below measures, the second converts.
  if (n == 0) return QString();
  int w = MultiByteToWideChar(936, 0, p, static_cast<int>(n), nullptr, 0);
  std::u16string out(static_cast<size_t>(w), u'\0');
  MultiByteToWideChar(936, 0, p, static_cast<int>(n), reinterpret_cast<LPWSTR>(out.data()), w);
  return QString::fromStdU16String(out);
}

HGLOBAL UnicodeBlock(const QString& s) {
  std::u16string u = s.toStdU16String();
  // One more unit for the NUL: "ab" takes 6 bytes. The caller owns the block.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (u.size() + 1) * 2);
  if (!h) return nullptr;
  auto* p = static_cast<char16_t*>(GlobalLock(h));
  std::memcpy(p, u.c_str(), (u.size() + 1) * 2);
  GlobalUnlock(h);
  return h;
}

HGLOBAL AnsiBlock(const QString& s) {
  std::u16string u = s.toStdU16String();
  // The size in bytes differs from the character count, as a Chinese character takes two bytes in
  // code page 936: "A中" needs 3, plus the NUL. Characters the code page lacks are lost here.
  int n = u.empty() ? 0
                    : WideCharToMultiByte(936, 0, reinterpret_cast<LPCWSTR>(u.c_str()), static_cast<int>(u.size()),
                                          nullptr, 0, nullptr, nullptr);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(n) + 1);
  if (!h) return nullptr;
  auto* p = static_cast<char*>(GlobalLock(h));
  if (n) WideCharToMultiByte(936, 0, reinterpret_cast<LPCWSTR>(u.c_str()), static_cast<int>(u.size()), p, n, nullptr, nullptr);
  p[n] = 0;
  GlobalUnlock(h);
  return h;
}

// Empty for a format that was not registered, CF_TEXT for instance, which callers take as having
// no MIME type of its own. Reads the name table, so mu must be held.
QString FormatMime(UINT format) {
  ClipState& c = Clip();
  auto it = c.formatNames.find(format);
  if (it == c.formatNames.end()) return QString();
  return QString::fromLatin1(kFormatMime) + QString::fromStdU16String(it->second);
}

// Turns the staged blocks into one QMimeData and hands it over. Unicode text wins over code page
// text because it loses nothing. A staged format that is neither text nor registered is not sent.
// With nothing staged the empty data still replaces what the system held.
void Publish(ClipState& c) {
  auto* mime = new QMimeData();
  auto uni = c.staged.find(CF_UNICODETEXT);
  auto ansi = c.staged.find(CF_TEXT);
  if (ansi == c.staged.end()) ansi = c.staged.find(CF_OEMTEXT);
  if (uni != c.staged.end()) mime->setText(UnicodeOf(uni->second));
  else if (ansi != c.staged.end()) mime->setText(AnsiOf(ansi->second));
  for (auto& [format, block] : c.staged) {
    QString m = FormatMime(format);
    if (!m.isEmpty()) mime->setData(m, BlockBytes(block));
  }
  // QClipboard takes ownership of mime, so it is not deleted here. It holds copies of the text and
  // bytes, which is why the blocks can be freed right after.
  OnQtThread([&] { System()->setMimeData(mime); });
  for (auto& [format, block] : c.staged) GlobalFree(block);
  c.staged.clear();
}

bool OpenedByMe(ClipState& c) { return c.open && c.openThread == GetCurrentThreadId(); }

}  // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  // Being open is a matter between the threads of this process; nothing is locked in the system.
  // The same thread may open again, but only with the same window.
  if (c.open && c.openThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (c.open && c.openWindow != hWndNewOwner) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.open = true;
  c.openThread = GetCurrentThreadId();
  c.openWindow = hWndNewOwner;
  c.emptied = false;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  if (!OpenedByMe(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  // Only a session that called EmptyClipboard publishes, so opening just to read leaves the
  // system's contents alone.
  if (c.emptied) Publish(c);
  // Handles from GetClipboardData die here, so callers must copy the data before closing.
  for (HGLOBAL h : c.answers) GlobalFree(h);
  c.answers.clear();
  c.open = false;
  c.openThread = 0;
  c.openWindow = nullptr;
  c.emptied = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  if (!OpenedByMe(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  // Drops what was staged earlier. The system clipboard itself keeps its contents until
  // CloseClipboard publishes.
  for (auto& [format, block] : c.staged) GlobalFree(block);
  c.staged.clear();
  c.emptied = true;
  c.owner = c.openWindow;
  return TRUE;
}

// On success the clipboard owns the block and the caller must not free it. On failure it stays the
// caller's, as SetClipboardText shows.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  if (!OpenedByMe(c) || !c.emptied) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!hMem || !BlockOf(hMem)) {  // no delayed rendering; only memory blocks travel
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto it = c.staged.find(uFormat);
  // Setting a format twice frees the earlier block, unless it is the same handle, which would
  // otherwise be freed while still staged.
  if (it != c.staged.end() && it->second != hMem) GlobalFree(it->second);
  c.staged[uFormat] = hMem;
  return hMem;
}

// The returned handle belongs to the clipboard and lasts no longer than the session. Before
// EmptyClipboard the data comes from the system, afterwards from the staged blocks, with text
// converted between the formats as needed.
HANDLE GetClipboardData(UINT uFormat) {
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  if (!OpenedByMe(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  HGLOBAL out = nullptr;
  if (c.emptied) {
    // what this opener set and has not published yet
    auto it = c.staged.find(uFormat);
    // Not added to answers: a staged block is already freed by Publish or EmptyClipboard.
    if (it != c.staged.end()) return it->second;
    auto uni = c.staged.find(CF_UNICODETEXT), ansi = c.staged.find(CF_TEXT);
    if ((uFormat == CF_TEXT || uFormat == CF_OEMTEXT) && uni != c.staged.end()) out = AnsiBlock(UnicodeOf(uni->second));
    else if (uFormat == CF_UNICODETEXT && ansi != c.staged.end()) out = UnicodeBlock(AnsiOf(ansi->second));
  } else {
    // Worked out before the switch of threads, so the lambda needs nothing from ClipState while
    // this thread holds its lock.
    QString mimeName = FormatMime(uFormat);
    OnQtThread([&] {
      const QMimeData* m = System()->mimeData();
      if (!m) return;
      if (uFormat == CF_UNICODETEXT || uFormat == CF_TEXT || uFormat == CF_OEMTEXT) {
        if (!m->hasText()) return;
        out = uFormat == CF_UNICODETEXT ? UnicodeBlock(m->text()) : AnsiBlock(m->text());
      } else if (!mimeName.isEmpty() && m->hasFormat(mimeName)) {
        QByteArray bytes = m->data(mimeName);
        out = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes.size()));
        if (out && bytes.size()) std::memcpy(GlobalLock(out), bytes.constData(), static_cast<size_t>(bytes.size()));
        if (out) GlobalUnlock(out);
      }
    });
  }
  if (out) c.answers.push_back(out);
  else SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return out;
}

namespace {

std::vector<UINT> AvailableFormats() {
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  std::vector<UINT> out;
  // The thread that emptied the clipboard sees its own staged formats; any other caller sees the
  // system's.
  if (OpenedByMe(c) && c.emptied) {
    bool text = false;
    for (auto& [format, block] : c.staged) {
      out.push_back(format);
      if (format == CF_UNICODETEXT || format == CF_TEXT || format == CF_OEMTEXT) text = true;
    }
    // One text format is enough to offer the other two as well: staging CF_UNICODETEXT alone lists
    // three formats.
    if (text)
      for (UINT f : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT})
        if (!c.staged.count(f)) out.push_back(f);
    return out;
  }
  std::map<UINT, QString> registered;
  // A copy of the names, so the lambda does not read ClipState from the Qt thread.
  for (auto& [format, name] : c.formatNames) registered[format] = FormatMime(format);
  OnQtThread([&] {
    const QMimeData* m = System()->mimeData();
    if (!m) return;
    if (m->hasText()) out.insert(out.end(), {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT});
    for (auto& [format, mime] : registered)
      if (m->hasFormat(mime)) out.push_back(format);
  });
  return out;
}

}  // namespace

BOOL IsClipboardFormatAvailable(UINT format) {
  auto f = AvailableFormats();
  return std::find(f.begin(), f.end(), format) != f.end();
}

int CountClipboardFormats() { return static_cast<int>(AvailableFormats().size()); }

// Start with 0 and pass back each result to get the next. The list is built anew on each call. The
// end is 0 with ERROR_SUCCESS, which tells it from the 0 for a clipboard that is not open.
UINT EnumClipboardFormats(UINT format) {
  ClipState& c = Clip();
  {
    std::lock_guard<std::recursive_mutex> g(c.mu);
    if (!OpenedByMe(c)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return 0;
    }
  }
  auto f = AvailableFormats();
  if (format == 0) return f.empty() ? 0 : f.front();
  auto it = std::find(f.begin(), f.end(), format);
  if (it == f.end() || ++it == f.end()) {
    SetLastError(ERROR_SUCCESS);
    return 0;
  }
  return *it;
}

// An owner window that has since been destroyed is reported as no owner.
HWND GetClipboardOwner() {
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  return c.owner && IsWindow(c.owner) ? c.owner : nullptr;
}

// Null can also mean that the clipboard was opened without a window.
HWND GetOpenClipboardWindow() {
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  return c.open ? c.openWindow : nullptr;
}

// Names that differ only in ASCII case get the same number. The spelling registered first is kept
// and is the one used in the MIME type.
UINT RegisterClipboardFormatW(LPCWSTR lpszFormat) {
  if (!lpszFormat || !*lpszFormat) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  std::u16string name(lpszFormat);
  auto key = Fold(name);
  auto it = c.names.find(key);
  if (it != c.names.end()) return it->second;
  if (c.nextFormat > 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  UINT f = c.nextFormat++;
  c.names[key] = f;
  c.formatNames[f] = name;
  return f;
}

// cchMaxCount includes the NUL, so a buffer of 10 gets at most 9 characters and a longer name is
// cut.
int GetClipboardFormatNameW(UINT format, LPWSTR lpszFormatName, int cchMaxCount) {
  if (!lpszFormatName || cchMaxCount <= 0) return 0;
  ClipState& c = Clip();
  std::lock_guard<std::recursive_mutex> g(c.mu);
  auto it = c.formatNames.find(format);
  if (it == c.formatNames.end()) {
    lpszFormatName[0] = 0;
    return 0;
  }
  size_t n = std::min(it->second.size(), static_cast<size_t>(cchMaxCount - 1));
  std::copy_n(it->second.data(), n, lpszFormatName);
  lpszFormatName[n] = 0;
  return static_cast<int>(n);
}

namespace qtui::ctl {

// The caller must have opened and emptied the clipboard, else SetClipboardData refuses and the
// block is freed here.
void SetClipboardText(const std::u16string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  if (!h) return;
  auto* p = static_cast<char16_t*>(GlobalLock(h));
  std::memcpy(p, text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(h);
  if (!SetClipboardData(CF_UNICODETEXT, h)) GlobalFree(h);
}

// Needs the clipboard open. The text is copied out, so it outlives the session; no text gives an
// empty string.
std::u16string GetClipboardText() {
  HGLOBAL h = GetClipboardData(CF_UNICODETEXT);
  if (!h) return std::u16string();
  const auto* p = static_cast<const char16_t*>(GlobalLock(h));
  size_t max = GlobalSize(h) / 2, n = 0;
  while (n < max && p[n]) ++n;
  std::u16string s(p, n);
  GlobalUnlock(h);
  return s;
}

}  // namespace qtui::ctl
