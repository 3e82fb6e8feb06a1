// Dialog templates, the dialog window class and DefDlgProc, modeless and
// modal creation, EndDialog.
#include "Dialog.h"

#include "DialogInternal.h"
#include "WindowInternal.h"
#include "Menu.h"
#include "MessageMap.h"

#include <cstring>

namespace qtui {

namespace {

// Turns dialog templates into windows and runs them. Packed bytes from a resource or from memory
// are parsed into a QtDialogTemplate, which CreateFromTemplate uses to build the frame, then the
// controls, then to send WM_INITDIALOG. The modal entry points pass the finished window to
// RunDialogModal, which loops until EndDialog marks the dialog as ended. Creation, the loop,
// EndDialog and DefDlgProcW share one DialogInfo per window, found by handle in a map that this
// mutex guards. The mutex is not recursive, so it must be released before calling anything that
// may look a dialog up.
std::mutex g_dlgLock;
// The map is allocated once and never freed, so a window destroyed during static destruction can
// still look itself up.
std::map<HWND, std::shared_ptr<DialogInfo>>& Dialogs() {
  static auto* m = new std::map<HWND, std::shared_ptr<DialogInfo>>;
  return *m;
}

// CreateFromTemplate leaves the procedure and the info here just before CreateWindowExW, and
// DefDlgProcW picks them up in WM_NCCREATE on the same thread. Being thread local, two threads
// creating dialogs at once cannot take each other's values.
thread_local DLGPROC t_pendingProc = nullptr;
thread_local std::shared_ptr<DialogInfo> t_pendingInfo;
// Holds the text of the last failure on this thread. A later success does not clear it, so it only
// means something right after a failed call, read on the thread that made it.
thread_local std::u16string t_lastError;

// Multiplies in 64 bits, then rounds to nearest with halves going away from zero, for a positive
// c. 7*6/4 gives (42+2)/4 = 11, and -7*6/4 gives (-42-2)/4 = -11, so negative coordinates mirror
// positive ones.
int MulDivRound(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
  return static_cast<int>(q);
}

// ---- template reading --------------------------------------------------------------------------------
class Reader {
 public:
  Reader(const BYTE* p, size_t n) : p_(p), n_(n) {}
  bool ok() const { return ok_; }
  size_t pos() const { return at_; }
  // Words are assembled low byte first, one byte at a time, so neither the alignment of the data
  // nor the byte order of the host matters.
  WORD U16() {
    if (at_ + 2 > n_) return Bad();
    WORD v = WORD(p_[at_] | (p_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  DWORD U32() {
    WORD lo = U16();
    WORD hi = U16();
    return DWORD(lo) | (DWORD(hi) << 16);
  }
  BYTE U8() {
    if (at_ + 1 > n_) return BYTE(Bad());
    return p_[at_++];
  }
  // Reads up to a zero word, which is consumed but not returned. A string that passes 0x10000
  // characters without one counts as a broken template.
  std::u16string Str() {
    std::u16string s;
    for (;;) {
      WORD c = U16();
      if (!ok_ || c == 0) return s;
      s.push_back(char16_t(c));
      if (s.size() > 0x10000) {
        Bad();
        return s;
      }
    }
  }
  // sz_Or_Ord: 0 none, 0xFFFF ordinal, else a string
  std::u16string NameOrOrd(WORD* ord) {
    *ord = 0;
    if (at_ + 2 > n_) {
      Bad();
      return {};
    }
    // Only peeks at the word, because a string needs it as its first character. A leading zero
    // also goes through Str, which consumes it and returns an empty name.
    WORD first = WORD(p_[at_] | (p_[at_ + 1] << 8));
    if (first == 0xFFFF) {
      U16();
      *ord = U16();
      return {};
    }
    return Str();
  }
  // Moves to the next multiple of four counted from base: with base 0, offset 50 becomes 52. The
  // padding may step past the end, and Bad then pulls the position back.
  void Align4(size_t base) {
    while ((at_ - base) % 4) ++at_;
    if (at_ > n_) Bad();
  }
  void Skip(size_t k) {
    if (at_ + k > n_) Bad();
    else at_ += k;
  }
  const BYTE* Here() const { return p_ + at_; }

 private:
  // The failure sticks: the position jumps to the end, so later reads of a word or byte fail too
  // and yield 0. Callers can therefore read a whole group of fields and test ok() once afterwards.
  WORD Bad() {
    ok_ = false;
    at_ = n_;
    return 0;
  }
  const BYTE* p_;
  size_t n_;
  size_t at_ = 0;
  bool ok_ = true;
};

// An empty result means the ordinal is unknown, and the parser rejects the template on it.
std::u16string OrdinalClass(WORD ord) {
  switch (ord) {
    case 0x80: return u"Button";
    case 0x81: return u"Edit";
    case 0x82: return u"Static";
    case 0x83: return u"ListBox";
    case 0x84: return u"ScrollBar";
    case 0x85: return u"ComboBox";
    default: return {};
  }
}

// The reverse of OrdinalClass, ignoring case for ASCII letters only. Zero means the class has no
// ordinal and must be written by name.
WORD ClassOrdinal(const std::u16string& cls) {
  std::u16string u;
  for (char16_t c : cls) u.push_back(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
  if (u == u"BUTTON") return 0x80;
  if (u == u"EDIT") return 0x81;
  if (u == u"STATIC") return 0x82;
  if (u == u"LISTBOX") return 0x83;
  if (u == u"SCROLLBAR") return 0x84;
  if (u == u"COMBOBOX") return 0x85;
  return 0;
}

void SetError(const std::u16string& e) {
  t_lastError = e;
  std::u16string line = u"dialog: " + e + u"\n";
  OutputDebugStringW(line.c_str());
}

std::u16string Num(long long v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

// Hands out a shared reference, so the info stays valid for the caller even if the window is
// destroyed and its entry dropped meanwhile.
std::shared_ptr<DialogInfo> DialogOf(HWND h) {
  std::lock_guard<std::mutex> g(g_dlgLock);
  auto it = Dialogs().find(h);
  return it == Dialogs().end() ? nullptr : it->second;
}

void DropDialog(HWND h) {
  // The entry is moved out of the map under the lock and the GDI call is made after releasing it.
  // A second call for the same window finds nothing and returns.
  std::shared_ptr<DialogInfo> info;
  {
    std::lock_guard<std::mutex> g(g_dlgLock);
    auto it = Dialogs().find(h);
    if (it == Dialogs().end()) return;
    info = it->second;
    Dialogs().erase(it);
  }
  if (info->ownFont && info->font) DeleteObject(info->font);
}

LPCWSTR DialogClassName() {
  // The static initialiser makes registration run once, however many dialogs are created and from
  // whichever thread.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcW;
    // Reserves the per-window slots behind DWLP_DLGPROC and DWLP_MSGRESULT, which DefDlgProcW
    // reads and writes.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.lpszClassName = u"#32770";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return u"#32770";
}

std::u16string DialogLastError() { return t_lastError; }

}  // namespace qtui

using namespace qtui;

// ---- templates ---------------------------------------------------------------------------------------------

bool QtParseDialogTemplate(const void* data, size_t size, QtDialogTemplate* out, std::u16string* error) {
  // Every failure leaves *out untouched, since the result is built in a local and moved out only
  // at the end.
  auto fail = [&](const char16_t* why) {
    if (error) *error = why;
    return false;
  };
  if (!data || !out) return fail(u"no template");
  Reader r(static_cast<const BYTE*>(data), size);
  QtDialogTemplate t;
  WORD ver = r.U16(), sig = r.U16();
  // The extended layout starts with the words 1 and 0xFFFF. In the old layout these same four
  // bytes are the style, which is why the other branch starts again with a fresh reader.
  t.extended = ver == 1 && sig == 0xFFFF;
  if (t.extended) {
    r.U32();  // help id
    t.exStyle = r.U32();
    t.style = r.U32();
  } else {
    Reader r0(static_cast<const BYTE*>(data), size);
    r = r0;
    t.style = r.U32();
    t.exStyle = r.U32();
  }
  WORD count = r.U16();
  // Positions and sizes are signed 16-bit values, so the cast through short turns 0xFFFF into -1.
  t.x = short(r.U16());
  t.y = short(r.U16());
  t.cx = short(r.U16());
  t.cy = short(r.U16());
  WORD ord = 0;
  t.menu = r.NameOrOrd(&ord);
  // A menu given by ordinal is kept as text: ordinal 12 becomes "#12", a form LoadMenuW accepts
  // and QtBuildDialogTemplate turns back into an ordinal.
  if (ord) t.menu = u"#" + Num(ord);
  t.className = r.NameOrOrd(&ord);
  t.caption = r.Str();
  // The font fields exist in the data only when DS_SETFONT is set. Reading them without it would
  // consume the start of the first control.
  if (t.style & DS_SETFONT) {
    t.pointSize = r.U16();
    if (t.extended) {
      t.weight = r.U16();
      t.italic = r.U8();
      t.charset = r.U8();
    }
    t.face = r.Str();
  }
  if (!r.ok()) return fail(u"the template header is cut short");
  // A count larger than the data holds cannot run on, because each pass checks ok() before it
  // stores an item.
  for (WORD i = 0; i < count; ++i) {
    // Each control starts on a four-byte boundary measured from the start of the template, hence
    // base 0.
    r.Align4(0);
    QtDialogItem it;
    if (t.extended) {
      r.U32();  // help id
      it.exStyle = r.U32();
      it.style = r.U32();
    } else {
      it.style = r.U32();
      it.exStyle = r.U32();
    }
    it.x = short(r.U16());
    it.y = short(r.U16());
    it.cx = short(r.U16());
    it.cy = short(r.U16());
    // The id is 32 bits wide in the extended layout and 16 bits in the old one, so the wrong width
    // would shift every field after it.
    it.id = t.extended ? r.U32() : r.U16();
    WORD cls = 0;
    it.className = r.NameOrOrd(&cls);
    if (cls) {
      it.className = OrdinalClass(cls);
      if (it.className.empty()) return fail(u"a control names an unknown class ordinal");
    }
    it.text = r.NameOrOrd(&it.textOrdinal);
    WORD extra = r.U16();
    // A stored size of 6 therefore means 4 bytes of data in the old layout and 6 in the extended
    // one.
    if (extra) {
      // the old layout counts the size word itself
      size_t n = t.extended ? extra : (extra >= 2 ? extra - 2u : 0u);
      if (r.ok() && n) {
        // The pointer is taken before Skip moves on, and the bytes are copied only once Skip has
        // shown that all of them lie inside the template.
        const BYTE* p = r.Here();
        r.Skip(n);
        if (r.ok()) it.creationData.assign(p, p + n);
      }
    }
    if (!r.ok()) return fail(u"a control of the template is cut short");
    if (it.className.empty()) return fail(u"a control has no class");
    t.items.push_back(std::move(it));
  }
  *out = std::move(t);
  return true;
}

// Writes the extended layout whatever layout the template was read from. Field order, widths and
// padding must stay in step with QtParseDialogTemplate.
std::vector<BYTE> QtBuildDialogTemplate(const QtDialogTemplate& t) {
  std::vector<BYTE> b;
  auto u16 = [&](unsigned v) {
    b.push_back(BYTE(v & 0xFF));
    b.push_back(BYTE((v >> 8) & 0xFF));
  };
  auto u32 = [&](DWORD v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  auto str = [&](const std::u16string& s) {
    for (char16_t c : s) u16(c);
    u16(0);
  };
  auto nameOrOrd = [&](const std::u16string& s) {
    // "#12" is written as 0xFFFF followed by 12. A lone "#" has no digits and is written as plain
    // text.
    if (s.size() > 1 && s[0] == u'#') {
      unsigned v = 0;
      for (size_t i = 1; i < s.size(); ++i) v = v * 10 + unsigned(s[i] - u'0');
      u16(0xFFFF);
      u16(v);
    } else {
      str(s);
    }
  };
  DWORD style = t.style;
  // A face name forces the flag, because the parser looks for the font block only when the flag is
  // set.
  if (!t.face.empty()) style |= DS_SETFONT;
  u16(1);
  u16(0xFFFF);
  u32(0);
  u32(t.exStyle);
  u32(style);
  u16(unsigned(t.items.size()));
  u16(WORD(t.x));
  u16(WORD(t.y));
  u16(WORD(t.cx));
  u16(WORD(t.cy));
  nameOrOrd(t.menu);
  str(t.className);
  str(t.caption);
  if (style & DS_SETFONT) {
    // A point size of zero is written as 9, the size QtDialogBaseUnits also falls back to.
    u16(t.pointSize ? t.pointSize : 9);
    u16(t.weight);
    b.push_back(t.italic);
    b.push_back(t.charset);
    str(t.face);
  }
  // The padding goes before each control rather than after it, matching the Align4 call at the top
  // of the parser's loop.
  for (const auto& it : t.items) {
    while (b.size() % 4) b.push_back(0);
    u32(0);
    u32(it.exStyle);
    u32(it.style);
    u16(WORD(it.x));
    u16(WORD(it.y));
    u16(WORD(it.cx));
    u16(WORD(it.cy));
    u32(it.id);
    if (WORD o = ClassOrdinal(it.className)) {
      u16(0xFFFF);
      u16(o);
    } else {
      str(it.className);
    }
    if (it.textOrdinal) {
      u16(0xFFFF);
      u16(it.textOrdinal);
    } else {
      str(it.text);
    }
    // The extended layout does not count the size word itself, so this is the plain number of data
    // bytes.
    u16(WORD(it.creationData.size()));
    b.insert(b.end(), it.creationData.begin(), it.creationData.end());
  }
  return b;
}

// ---- dialog units -------------------------------------------------------------------------------------------

SIZE QtDialogBaseUnits(int pointSize) {
  if (pointSize <= 0 || pointSize == 0x7FFF) pointSize = 9;
  return SIZE{MulDivRound(6, pointSize, 9), MulDivRound(12, pointSize, 9)};
}

// Reports the 9 point cell whatever font a dialog uses. MapDialogRect works from the dialog's own
// base instead.
LONG GetDialogBaseUnits() { return MAKELONG(6, 12); }

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  auto info = DialogOf(hDlg);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SIZE b = info->base;
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height. With a 6 by 12 base, 40 by 40 units become 60 by 60 pixels.
  lpRect->left = MulDivRound(lpRect->left, b.cx, 4);
  lpRect->right = MulDivRound(lpRect->right, b.cx, 4);
  lpRect->top = MulDivRound(lpRect->top, b.cy, 8);
  lpRect->bottom = MulDivRound(lpRect->bottom, b.cy, 8);
  return TRUE;
}

// ---- creation -----------------------------------------------------------------------------------------------

namespace {

// The size is mapped on its own and then added, so equal widths in units give equal widths in
// pixels at any position. With base width 6, x=1 and cx=1 give left 2 and right 4, while mapping
// the edge at 2 units directly would give 3.
RECT MapUnits(SIZE b, int x, int y, int cx, int cy) {
  RECT r{MulDivRound(x, b.cx, 4), MulDivRound(y, b.cy, 8), 0, 0};
  r.right = r.left + MulDivRound(cx, b.cx, 4);
  r.bottom = r.top + MulDivRound(cy, b.cy, 8);
  return r;
}

// The order matters: the info must be registered before the font is sent, all controls must exist
// before WM_INITDIALOG, and the window is shown after that. Returns null if creation fails or the
// dialog is destroyed while it is being initialised.
HWND CreateFromTemplate(HINSTANCE hInst, const QtDialogTemplate& t, HWND hWndParent, DLGPROC proc, LPARAM param,
                        bool modal) {
  EnsureWindowLayer();
  auto info = std::make_shared<DialogInfo>();
  info->modal = modal;
  // the font and its base units
  if (t.style & DS_SETFONT) {
    int pt = t.pointSize == 0x7FFF ? 9 : t.pointSize;
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi <= 0) dpi = 96;
    std::u16string face = t.face.empty() ? std::u16string(u"宋体") : t.face;
    if (face == u"MS Shell Dlg" || face == u"MS Shell Dlg 2") face = u"宋体";
    // A negative height asks for the character height without internal leading. 9 points at 96 dpi
    // gives -12.
    info->font = CreateFontW(-MulDivRound(pt, dpi, 72), 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic, FALSE,
                             FALSE, t.charset ? t.charset : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    info->ownFont = info->font != nullptr;
    info->base = QtDialogBaseUnits(pt);
  } else {
    info->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    info->base = QtDialogBaseUnits(9);
  }

  const bool child = (t.style & WS_CHILD) != 0;
  HWND owner = hWndParent;
  // A popup is owned by a top-level window, so a control passed as parent is replaced by its root.
  // A child dialog keeps the parent it was given.
  if (!child && owner) owner = GetAncestor(owner, GA_ROOT);

  RECT rc = MapUnits(info->base, t.x, t.y, t.cx, t.cy);
  int clientW = rc.right - rc.left, clientH = rc.bottom - rc.top;
  RECT frame{0, 0, clientW, clientH};
  AdjustWindowRectEx(&frame, t.style, FALSE, t.exStyle);
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  POINT pos{rc.left, rc.top};
  if (!child) {
    RECT work{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if (t.style & DS_CENTER) {
      pos.x = work.left + ((work.right - work.left) - w) / 2;
      pos.y = work.top + ((work.bottom - work.top) - h) / 2;
    } else if (!(t.style & DS_ABSALIGN) && owner) {
      ClientToScreen(owner, &pos);
    }
    // keep it on the work area
    if (work.right > work.left) {
      // Right and bottom are corrected first, left and top last, so a dialog too big for the work
      // area keeps its top left corner in view. With a work area of 0 to 800 and a width of 1000,
      // x becomes -200 and then 0.
      if (pos.x + w > work.right) pos.x = work.right - w;
      if (pos.y + h > work.bottom) pos.y = work.bottom - h;
      if (pos.x < work.left) pos.x = work.left;
      if (pos.y < work.top) pos.y = work.top;
    }
  }

  std::u16string cls = t.className.empty() ? std::u16string(DialogClassName()) : t.className;
  if (t.className.empty()) DialogClassName();
  // The window starts hidden, so the user does not see it while controls are added and
  // WM_INITDIALOG runs. The template's own WS_VISIBLE is honoured at the end.
  DWORD style = t.style & ~WS_VISIBLE;
  DWORD exStyle = t.exStyle;
  if (t.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (t.style & DS_CONTROL) {
    style &= ~(WS_CAPTION | WS_SYSMENU);
    exStyle |= WS_EX_CONTROLPARENT;
  }
  HMENU menu = nullptr;
  if (!t.menu.empty() && !child) {
    menu = LoadMenuW(hInst, t.menu.c_str());
    if (!menu) {
      if (info->ownFont) DeleteObject(info->font);
      SetError(u"no menu " + t.menu + u" for the dialog");
      return nullptr;
    }
    // the menu bar takes its height from the client area the template asked for
    RECT withMenu{0, 0, clientW, clientH};
    AdjustWindowRectEx(&withMenu, t.style, TRUE, t.exStyle);
    h = withMenu.bottom - withMenu.top;
  }
  t_pendingProc = proc;
  t_pendingInfo = info;
  HWND hDlg = CreateWindowExW(exStyle, cls.c_str(), t.caption.c_str(), style, pos.x, pos.y, w, h,
                              child ? hWndParent : owner, menu, hInst, reinterpret_cast<LPVOID>(param));
  t_pendingProc = nullptr;
  t_pendingInfo.reset();
  if (!hDlg) {
    if (menu) DestroyMenu(menu);
    if (info->ownFont) DeleteObject(info->font);
    SetError(u"cannot create the dialog window of class \"" + cls + u"\"");
    return nullptr;
  }
  {
    // Needed for windows that did not register themselves in WM_NCCREATE: those without a dialog
    // procedure, or of a class that does not pass that message to DefDlgProcW. For the others it
    // stores the same info again.
    std::lock_guard<std::mutex> g(g_dlgLock);
    Dialogs()[hDlg] = info;
  }
  if (!GetWindowLongPtrW(hDlg, DWLP_DLGPROC) && proc) SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SendMessageW(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);
  if (menu) {
    // the menu bar must not take from the client area the template asked for
    RECT now;
    // The computed height is only an estimate of what the menu bar takes, so the real client area
    // is measured. If 200 pixels were asked for and 181 are left, the window grows by 19.
    GetClientRect(hDlg, &now);
    if (now.bottom != clientH) {
      RECT wr;
      GetWindowRect(hDlg, &wr);
      SetWindowPos(hDlg, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top + (clientH - now.bottom),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  for (const QtDialogItem& it : t.items) {
    RECT r = MapUnits(info->base, it.x, it.y, it.cx, it.cy);
    std::u16string text = it.text;
    // A text given by ordinal is passed in the Windows form for it, 0xFFFF followed by the number,
    // so that the control can load the resource itself.
    if (it.textOrdinal) text = std::u16string{char16_t(0xFFFF), char16_t(it.textOrdinal)};
    DWORD cs = it.style | WS_CHILD;
    HWND c = CreateWindowExW(it.exStyle | WS_EX_NOPARENTNOTIFY, it.className.c_str(), text.c_str(), cs, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, hDlg,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(it.id & 0xFFFF)), hInst,
                             it.creationData.empty() ? nullptr : const_cast<BYTE*>(it.creationData.data()));
    if (!c) {
      std::u16string why = u"cannot create control " + Num(static_cast<short>(it.id & 0xFFFF)) + u" of class \"" +
                           it.className + u"\"";
      if (!(t.style & DS_NOFAILCREATE)) {
        // The error code is read before SetError and DestroyWindow, which may overwrite it, and is
        // put back for the caller afterwards.
        DWORD err = GetLastError();
        SetError(why);
        DestroyWindow(hDlg);
        SetLastError(err ? err : ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
      }
      // With DS_NOFAILCREATE the dialog goes on without this control, so the error text can be set
      // although creation succeeds.
      SetError(why);
      continue;
    }
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), FALSE);
    // The first control that reports itself as a default push button supplies the default id.
    // Later ones do not replace it.
    if (!info->defId && (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      info->defId = static_cast<int>(it.id & 0xFFFF);
  }
  // keyboard cues stay hidden until the keyboard is used
  BOOL cues = FALSE;
  SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
  if (!cues) SendMessageW(hDlg, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);

  HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
  // A nonzero answer asks for the focus to go to the first tab stop, while zero means the
  // procedure has placed it itself. A dialog that is still hidden only remembers the control, and
  // RestoreFocus uses it on activation.
  if (SendMessageW(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param)) {
    if (IsWindow(hDlg) && first) {
      if (IsWindowVisible(hDlg)) DlgSetFocus(hDlg, first);
      else if (auto i = DialogOf(hDlg)) i->focus = first;
    }
  }
  // The procedure may have destroyed the dialog during WM_INITDIALOG, and the handle must then not
  // be returned.
  if (!IsWindow(hDlg)) return nullptr;
  if ((t.style & WS_VISIBLE) && !(GetWindowLongW(hDlg, GWL_STYLE) & WS_VISIBLE)) ShowWindow(hDlg, SW_SHOWNORMAL);
  return hDlg;
}

bool LoadTemplate(HINSTANCE hInst, LPCWSTR name, QtDialogTemplate* t) {
  HINSTANCE mod = hInst ? hInst : AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC rs = FindResourceW(mod, name, RT_DIALOG);
  if (!rs && !hInst) rs = FindResourceW(nullptr, name, RT_DIALOG);
  if (!rs) {
    std::u16string n = IS_INTRESOURCE(name) ? Num(reinterpret_cast<ULONG_PTR>(name)) : std::u16string(name);
    SetError(u"no dialog template " + n);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
  }
  const void* p = LockResource(LoadResource(mod, rs));
  std::u16string why;
  if (!QtParseDialogTemplate(p, SizeofResource(mod, rs), t, &why)) {
    SetError(why);
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  return true;
}

bool ParseIndirect(LPCDLGTEMPLATEW tmpl, QtDialogTemplate* t) {
  std::u16string why;
  // an in-memory template carries no size: read at most 256 KiB
  if (!tmpl || !QtParseDialogTemplate(tmpl, 256 * 1024, t, &why)) {
    SetError(tmpl ? why : u"no template");
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

HWND QtCreateDialogFromTemplate(HINSTANCE hInst, const QtDialogTemplate& t, HWND parent, DLGPROC proc, LPARAM param) {
  return CreateFromTemplate(hInst, t, parent, proc, param, false);
}

HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  QtDialogTemplate t;
  if (!LoadTemplate(hInstance, lpTemplateName, &t)) return nullptr;
  return CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  QtDialogTemplate t;
  if (!ParseIndirect(lpTemplate, &t)) return nullptr;
  return CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, false);
}

namespace qtui {

// Returns the value given to EndDialog, or -1 if the loop stopped without it. The local reference
// to the info keeps ended and result readable after WM_NCDESTROY has dropped the map entry.
INT_PTR RunDialogModal(HWND hDlg, HWND owner) {
  auto info = DialogOf(hDlg);
  if (!info) return -1;
  info->modal = true;
  info->owner = owner;
  // The owner is disabled only if it was enabled, and ownerDisabled records that. With nested
  // dialogs, an owner disabled by someone else therefore stays disabled. If EndDialog already ran
  // during WM_INITDIALOG, the owner is left alone.
  if (owner && IsWindowEnabled(owner) && !info->ended) {
    EnableWindow(owner, FALSE);
    info->ownerDisabled = true;
  }
  if (!info->ended && !(GetWindowLongW(hDlg, GWL_STYLE) & WS_VISIBLE)) ShowWindow(hDlg, SW_SHOWNORMAL);
  const bool idleMsg = !(GetWindowLongW(hDlg, GWL_STYLE) & DS_NOIDLEMSG);
  bool idleSent = false;
  MSG m;
  while (!info->ended && IsWindow(hDlg)) {
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      // The owner hears of idleness once per quiet spell, and fetching a message arms it again.
      // The queue is checked anew afterwards, because the owner's handler may have posted
      // something or ended the dialog.
      if (!idleSent && idleMsg && owner) {
        idleSent = true;
        SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hDlg));
        continue;
      }
    }
    BOOL r = GetMessageW(&m, nullptr, 0, 0);
    if (r == 0) {
      // The quit message has been taken from the queue here, so it is posted again for the outer
      // message loop to see.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (r < 0) break;
    idleSent = false;
    if (CallMsgFilterW(&m, MSGF_DIALOGBOX)) continue;
    if (!IsWindow(hDlg) || !IsDialogMessageW(hDlg, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  // Covers the ways out that bypass EndDialog, such as a quit message or a destroyed window. It
  // comes before DestroyWindow so that activation can return to the owner.
  if (info->ownerDisabled && owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  info->ownerDisabled = false;
  INT_PTR result = info->ended ? info->result : -1;
  if (IsWindow(hDlg)) DestroyWindow(hDlg);
  return result;
}

}  // namespace qtui

INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam) {
  QtDialogTemplate t;
  if (!LoadTemplate(hInstance, lpTemplateName, &t)) return -1;
  HWND owner = hWndParent ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
  // A modal dialog has to be a top-level window, so WS_CHILD is removed before creation decides
  // between parent and owner.
  t.style &= ~WS_CHILD;
  HWND h = CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, true);
  return h ? RunDialogModal(h, owner) : -1;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  QtDialogTemplate t;
  if (!ParseIndirect(hDialogTemplate, &t)) return -1;
  HWND owner = hWndParent ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
  t.style &= ~WS_CHILD;
  HWND h = CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, true);
  return h ? RunDialogModal(h, owner) : -1;
}

// Only records the result and hides a modal dialog; RunDialogModal destroys the window once its
// loop sees ended. For a modeless dialog the window stays as it is, and the caller has to destroy
// it.
BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  auto info = DialogOf(hDlg);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->ended = true;
  info->result = nResult;
  if (info->modal) {
    // the owner comes back before the dialog hides, so it is activated again
    if (info->ownerDisabled && info->owner && IsWindow(info->owner)) {
      EnableWindow(info->owner, TRUE);
      info->ownerDisabled = false;
    }
    ShowWindow(hDlg, SW_HIDE);
  }
  // Wakes a loop that is waiting in GetMessageW, so it tests ended again without needing further
  // input.
  PostMessageW(hDlg, WM_NULL, 0, 0);
  return TRUE;
}

// ---- DefDlgProc ---------------------------------------------------------------------------------------------

namespace {

// For these messages the procedure's return value is itself the answer, such as a brush or a
// comparison result. For all others a nonzero return only means handled, and the answer is in
// DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM ||
         msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

void SaveFocus(HWND hDlg) {
  HWND f = GetFocus();
  if (f && IsChild(hDlg, f))
    if (auto info = DialogOf(hDlg)) info->focus = f;
}

// Falls back to the first tab stop when the remembered control is gone, disabled, hidden or no
// longer inside this dialog.
void RestoreFocus(HWND hDlg) {
  auto info = DialogOf(hDlg);
  HWND f = info ? info->focus : nullptr;
  if (!f || !IsWindow(f) || !IsChild(hDlg, f) || !IsWindowEnabled(f) || !IsWindowVisible(f))
    f = GetNextDlgTabItem(hDlg, nullptr, FALSE);
  if (f) DlgSetFocus(hDlg, f);
}

}  // namespace

LRESULT DefDlgProcW(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Connects the window to its procedure and info at the start of creation, so messages sent
  // before CreateWindowExW returns already reach both. The lock ends with this block, before the
  // procedure is called.
  if (msg == WM_NCCREATE && t_pendingProc && !GetWindowLongPtrW(hDlg, DWLP_DLGPROC)) {
    SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(t_pendingProc));
    std::lock_guard<std::mutex> g(g_dlgLock);
    if (t_pendingInfo) Dialogs()[hDlg] = t_pendingInfo;
  }
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
  if (proc) {
    // Cleared before each call, so a procedure that returns nonzero without setting a result
    // yields 0 and not the answer to an earlier message.
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(hDlg, msg, wParam, lParam);
    if (r) {
      if (ReturnsDirectly(msg)) return r;
      return IsWindow(hDlg) ? GetWindowLongPtrW(hDlg, DWLP_MSGRESULT) : 0;
    }
    // The procedure may have destroyed the window, and the default handling below must not work on
    // a dead handle.
    if (!IsWindow(hDlg)) return 0;
  }
  auto info = DialogOf(hDlg);
  switch (msg) {
    case WM_INITDIALOG:
      return FALSE;
    case DM_GETDEFID:
      // The high word tells the caller that there is a default id, and 0 as a whole means there is
      // none.
      return info && info->defId ? MAKELONG(info->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (info) {
        info->defId = static_cast<int>(wParam);
        UpdateDefaultLook(hDlg, GetFocus());
      }
      return TRUE;
    case DM_REPOSITION:
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word of lParam means wParam is the control's handle. Otherwise wParam is a
      // direction: zero moves to the next tab stop, nonzero to the previous one.
      if (LOWORD(lParam)) target = reinterpret_cast<HWND>(wParam);
      else target = GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0);
      if (target && IsChild(hDlg, target)) {
        if (IsWindowVisible(hDlg)) {
          DlgSetFocus(hDlg, target);
        } else if (info) {
          // a hidden dialog takes the focus when it is shown
          info->focus = target;
          UpdateDefaultLook(hDlg, target);
        }
      }
      return 0;
    }
    case WM_SETFOCUS:
      RestoreFocus(hDlg);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus(hDlg);
      } else {
        RestoreFocus(hDlg);
        // no control to take it: the dialog keeps the keys itself, unless minimised or activated
        // by a SetFocus to one of its windows
        const HWND f = GetFocus(), asked = qtui::FocusBeingSet();
        if (!HIWORD(wParam) && IsWindow(hDlg) && f != hDlg && !IsChild(hDlg, f) && asked != hDlg &&
            !IsChild(hDlg, asked))
          SetFocus(hDlg);
      }
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(hDlg);
      return DefWindowProcW(hDlg, msg, wParam, lParam);
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hDlg, IDCANCEL);
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      // Closing is turned into a Cancel command, so the dialog procedure decides what happens. It
      // is posted even when there is no Cancel button, with a null control handle.
      PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_SETFONT:
      if (info) info->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The dialog sends the colour message to itself, so its own procedure can supply the
      // background brush. WM_CTLCOLORDLG is in the range ReturnsDirectly accepts, so that brush
      // comes back unchanged.
      auto br = reinterpret_cast<HBRUSH>(SendMessageW(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
      if (!br) return DefWindowProcW(hDlg, msg, wParam, lParam);
      RECT rc;
      GetClientRect(hDlg, &rc);
      FillRect(dc, &rc, br);
      return TRUE;
    }
    case WM_NCDESTROY: {
      // The info is dropped last, since this is the final message a window receives and earlier
      // ones still need it.
      LRESULT r = DefWindowProcW(hDlg, msg, wParam, lParam);
      DropDialog(hDlg);
      return r;
    }
    default:
      return DefWindowProcW(hDlg, msg, wParam, lParam);
  }
}
std::u16string QtLastDialogError() { return qtui::DialogLastError(); }
