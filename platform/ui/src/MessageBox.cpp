// Message boxes as layer dialogs, and their test hook.
#include "MessageBoxHook.h"

#include "DialogInternal.h"
#include "Gdi.h"
#include "MessageMap.h"
#include "WinApp.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace {

struct Script {
  int answer;
  bool anyText;
  std::u16string part;
};

struct HookState {
  std::mutex lock;
  std::deque<Script> script;
  std::vector<QtMessageBoxRecord> log;
};
HookState& Hook() {
  static auto* h = new HookState;
  return *h;
}

bool TakeScripted(const std::u16string& text, int* answer) {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  auto it = std::find_if(h.script.begin(), h.script.end(),
                         [&](const Script& s) { return !s.anyText && text.find(s.part) != std::u16string::npos; });
  if (it == h.script.end())
    it = std::find_if(h.script.begin(), h.script.end(), [](const Script& s) { return s.anyText; });
  if (it == h.script.end()) return false;
  *answer = it->answer;
  h.script.erase(it);
  return true;
}

struct ButtonDef {
  int id;
  const char16_t* text;
};

std::vector<ButtonDef> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"确定"}, {IDCANCEL, u"取消"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"中止(&A)"}, {IDRETRY, u"重试(&R)"}, {IDIGNORE, u"忽略(&I)"}};
    case MB_YESNOCANCEL: return {{IDYES, u"是(&Y)"}, {IDNO, u"否(&N)"}, {IDCANCEL, u"取消"}};
    case MB_YESNO: return {{IDYES, u"是(&Y)"}, {IDNO, u"否(&N)"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"重试(&R)"}, {IDCANCEL, u"取消"}};
    case MB_CANCELTRYCONTINUE:
      return {{IDCANCEL, u"取消"}, {IDTRYAGAIN, u"重试(&T)"}, {IDCONTINUE, u"继续(&C)"}};
    default: return {{IDOK, u"确定"}};
  }
}

LPCWSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kButtonGap = 6;
constexpr int kTextId = 0xFFFF;

struct BoxParams {
  std::u16string text;
  UINT type;
  std::vector<ButtonDef> buttons;
  HICON icon = nullptr;
  RECT iconRect{0, 0, 0, 0};
};

// Lays the box out in pixels with its real font: icon, wrapped text, the
// row of buttons centred below.
void Layout(HWND h, BoxParams* p) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, font);
  RECT work{0, 0, 800, 600};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int maxText = std::max(200, (work.right - work.left) * 5 / 8 - 2 * kMargin - (p->icon ? kIcon + kMargin : 0));
  RECT tr{0, 0, maxText, 0};
  DrawTextW(dc, p->text.empty() ? u" " : p->text.c_str(), -1, &tr,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  int textW = tr.right - tr.left, textH = tr.bottom - tr.top;
  int textX = kMargin + (p->icon ? kIcon + kMargin : 0);
  int topH = std::max(textH, p->icon ? kIcon : 0);
  int textY = kMargin + (topH - textH) / 2;
  int rowW = int(p->buttons.size()) * kButtonW + int(p->buttons.size() - 1) * kButtonGap;
  int clientW = std::max(textX + textW + kMargin, rowW + 2 * kMargin);
  int clientH = kMargin + topH + kMargin + kButtonH + kMargin;
  p->iconRect = RECT{kMargin, kMargin + (topH - kIcon) / 2, kMargin + kIcon, kMargin + (topH - kIcon) / 2 + kIcon};
  MoveWindow(GetDlgItem(h, kTextId), textX, textY, textW, textH, FALSE);
  int x = (clientW - rowW) / 2, y = clientH - kMargin - kButtonH;
  for (const ButtonDef& b : p->buttons) {
    MoveWindow(GetDlgItem(h, b.id), x, y, kButtonW, kButtonH, FALSE);
    x += kButtonW + kButtonGap;
  }
  RECT wr{0, 0, clientW, clientH};
  AdjustWindowRectEx(&wr, static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)));
  int w = wr.right - wr.left, hh = wr.bottom - wr.top;
  // centred on the owner, else on the work area
  RECT over = work;
  if (HWND owner = GetWindow(h, GW_OWNER); owner && IsWindowVisible(owner)) GetWindowRect(owner, &over);
  int px = over.left + ((over.right - over.left) - w) / 2, py = over.top + ((over.bottom - over.top) - hh) / 2;
  px = std::clamp(px, static_cast<int>(work.left), std::max(static_cast<int>(work.left), static_cast<int>(work.right) - w));
  py = std::clamp(py, static_cast<int>(work.top), std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - hh));
  SetWindowPos(h, nullptr, px, py, w, hh, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* p = reinterpret_cast<BoxParams*>(GetWindowLongPtrW(h, DWLP_USER));
  switch (m) {
    case WM_INITDIALOG: {
      p = reinterpret_cast<BoxParams*>(l);
      SetWindowLongPtrW(h, DWLP_USER, l);
      Layout(h, p);
      int def = static_cast<int>((p->type & MB_DEFMASK) >> 8);
      if (def >= static_cast<int>(p->buttons.size())) def = 0;
      HWND focus = GetDlgItem(h, p->buttons[static_cast<size_t>(def)].id);
      SendMessageW(h, DM_SETDEFID, static_cast<WPARAM>(p->buttons[static_cast<size_t>(def)].id), 0);
      SendMessageW(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
      if (p->type & MB_ICONMASK) MessageBeep(p->type & MB_ICONMASK);
      return FALSE;
    }
    case WM_PAINT: {
      if (!p || !p->icon) return FALSE;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      DrawIconEx(dc, p->iconRect.left, p->iconRect.top, p->icon, kIcon, kIcon, 0, nullptr, DI_NORMAL);
      EndPaint(h, &ps);
      return TRUE;
    }
    case WM_COMMAND: {
      if (!p || HIWORD(w) != BN_CLICKED) return FALSE;
      int id = LOWORD(w);
      bool hasCancel = std::any_of(p->buttons.begin(), p->buttons.end(), [](const ButtonDef& b) { return b.id == IDCANCEL; });
      if (id == IDCANCEL && !hasCancel) {
        // Escape or the close box: only a lone OK button answers it
        if ((p->type & MB_TYPEMASK) == MB_OK) EndDialog(h, IDOK);
        else MessageBeep(0);
        return TRUE;
      }
      if (std::any_of(p->buttons.begin(), p->buttons.end(), [&](const ButtonDef& b) { return b.id == id; }))
        EndDialog(h, id);
      return TRUE;
    }
  }
  return FALSE;
}

struct Disabled {
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND h, LPARAM l) {
  auto* d = reinterpret_cast<Disabled*>(l);
  if (IsWindowEnabled(h) && IsWindowVisible(h)) {
    EnableWindow(h, FALSE);
    d->windows.push_back(h);
  }
  return TRUE;
}

int ShowBox(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
  BoxParams p;
  p.text = text;
  p.type = type;
  p.buttons = ButtonsOf(type);
  if (LPCWSTR icon = IconOf(type)) p.icon = LoadIconW(nullptr, icon);

  QtDialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.exStyle = WS_EX_DLGMODALFRAME;
  if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) t.exStyle |= WS_EX_TOPMOST;
  t.cx = 100;
  t.cy = 50;
  t.caption = caption;
  t.pointSize = 9;
  t.face = u"宋体";
  QtDialogItem label;
  label.className = u"Static";
  label.id = kTextId;
  label.text = text;
  label.style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
  t.items.push_back(label);
  bool first = true;
  for (const ButtonDef& b : p.buttons) {
    QtDialogItem it;
    it.className = u"Button";
    it.id = static_cast<DWORD>(b.id);
    it.text = b.text;
    it.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | (first ? WS_GROUP : 0);
    first = false;
    t.items.push_back(it);
  }
  std::vector<BYTE> bytes = QtBuildDialogTemplate(t);

  Disabled task;
  if ((type & MB_MODEMASK) == MB_TASKMODAL && !owner) EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&task));
  INT_PTR r = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner, BoxProc,
                                      reinterpret_cast<LPARAM>(&p));
  for (HWND h : task.windows)
    if (IsWindow(h)) EnableWindow(h, TRUE);
  return r < 0 ? 0 : static_cast<int>(r);
}

}  // namespace

int MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD) {
  const std::u16string text = lpText ? lpText : u"";
  const std::u16string caption = lpCaption ? lpCaption : u"错误";
  return QtHookedMessageBox(hWnd, text.c_str(), caption.c_str(), uType, [&] {
    HWND owner = hWnd && IsWindow(hWnd) ? GetAncestor(hWnd, GA_ROOT) : nullptr;
    return ShowBox(owner, text, caption, uType);
  });
}

int QtHookedMessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, const std::function<int()>& show) {
  QtMessageBoxRecord rec;
  rec.owner = hWnd;
  rec.text = lpText ? lpText : u"";
  rec.caption = lpCaption ? lpCaption : u"";
  rec.type = uType;
  int answer = 0;
  if (TakeScripted(rec.text, &answer)) {
    rec.result = answer;
    rec.scripted = true;
  } else {
    rec.result = show ? show() : 0;
  }
  {
    HookState& h = Hook();
    std::lock_guard<std::mutex> g(h.lock);
    h.log.push_back(rec);
  }
  return rec.result;
}

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return MessageBoxExW(hWnd, lpText, lpCaption, uType, 0);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
  // the active window, else the main window's last active one (a modeless window that asked)
  HWND owner = nullptr;
  if (CWnd* safe = CWnd::GetSafeOwner(nullptr, nullptr)) owner = safe->GetSafeHwnd();
  if (HWND active = GetActiveWindow()) owner = active;
  LPCTSTR caption = AfxGetAppName();
  return MessageBoxW(owner, lpszText, caption && *caption ? caption : u"错误", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  WCHAR buf[1024];
  if (LoadStringW(AfxGetResourceHandle(), nIDPrompt, buf, 1024) <= 0 &&
      LoadStringW(nullptr, nIDPrompt, buf, 1024) <= 0) {
    TRACE(u"AfxMessageBox: no string %u\n", nIDPrompt);
    buf[0] = 0;
  }
  return AfxMessageBox(buf, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

void QtScriptMessageBox(int answer, LPCWSTR textPart) {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  h.script.push_back(Script{answer, textPart == nullptr, textPart ? std::u16string(textPart) : std::u16string()});
}

void QtClearMessageBoxScript() {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  h.script.clear();
}

std::vector<QtMessageBoxRecord> QtMessageBoxLog() {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  return h.log;
}

void QtClearMessageBoxLog() {
  HookState& h = Hook();
  std::lock_guard<std::mutex> g(h.lock);
  h.log.clear();
}
