// What the standard controls share, and the registration of their classes
// when the library loads.
#include "ControlsInternal.h"

#include "Resources.h"

#include <vector>

namespace qtui::ctl {

namespace {
const char16_t kComboProp[] = u"QtComboOfList";
}

HWND ComboOfList(HWND list) { return static_cast<HWND>(GetPropW(list, kComboProp)); }

HWND ReportTo(HWND h) {
  if (HWND c = ComboOfList(h)) return c;
  return GetParent(h);
}

void SetComboOfList(HWND list, HWND combo) { SetPropW(list, kComboProp, combo); }

void NotifyParent(HWND h, int code) {
  HWND p = ReportTo(h);
  if (!p) return;
  SendMessageW(p, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IdOf(h)), static_cast<WORD>(code)),
               reinterpret_cast<LPARAM>(h));
}

LRESULT NotifyParent(HWND h, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = h;
  hdr->idFrom = static_cast<UINT_PTR>(IdOf(h));
  hdr->code = code;
  HWND p = ReportTo(h);
  if (!p) return 0;
  return SendMessageW(p, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

HBRUSH CtlColor(HWND h, UINT msg, HDC dc) {
  HWND p = ReportTo(h);
  HBRUSH br = reinterpret_cast<HBRUSH>(SendMessageW(p ? p : h, msg, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(h)));
  if (!br) br = reinterpret_cast<HBRUSH>(DefWindowProcW(p ? p : h, msg, reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(h)));
  return br;
}

HFONT PaintFont(HFONT set) { return set ? set : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

std::u16string WindowText(HWND h) {
  int n = GetWindowTextLengthW(h);
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  n = GetWindowTextW(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n < 0 ? 0 : n));
  return s;
}

void DrawCtlText(HDC dc, const std::u16string& text, RECT* rc, UINT dt, bool enabled) {
  if (enabled) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), rc, dt);
    return;
  }
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
  RECT r = *rc;
  OffsetRect(&r, 1, 1);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, dt);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), rc, dt);
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

HWND GroupStart(HWND h) {
  HWND p = GetParent(h);
  if (!p) return h;
  // walk back in tab order to the control that starts the group
  HWND cur = h;
  while (cur && !(StyleOf(cur) & WS_GROUP)) {
    HWND prev = GetWindow(cur, GW_HWNDPREV);
    if (!prev) break;
    cur = prev;
  }
  return cur ? cur : h;
}

std::vector<HWND> GroupOf(HWND h) {
  std::vector<HWND> out;
  HWND start = GroupStart(h);
  for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != start && (StyleOf(c) & WS_GROUP)) break;
    out.push_back(c);
  }
  return out;
}

void EnsureClassCursor(HWND h, LPCWSTR cursor) {
  if (!GetClassLongPtrW(h, GCLP_HCURSOR))
    SetClassLongPtrW(h, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, cursor)));
}

bool RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, int bk) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = sizeof(void*);
  wc.hbrBackground = bk >= 0 ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(bk + 1)) : nullptr;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

namespace {

const bool g_controlsRegistered = [] {
  RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  RegisterControlClass(WC_STATIC, StaticProc, CS_DBLCLKS);
  RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS);
  RegisterControlClass(WC_LISTBOX, ListBoxProc, CS_DBLCLKS);
  RegisterControlClass(WC_SCROLLBAR, ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  RegisterControlClass(TOOLTIPS_CLASS, ToolTipProc, CS_DBLCLKS | CS_SAVEBITS);
  RegisterControlClass(WC_COMBOBOX, ComboBoxProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  RegisterControlClass(WC_COMBOLBOX, ComboLBoxProc, CS_DBLCLKS | CS_SAVEBITS);
  RegisterControlClass(UPDOWN_CLASS, UpDownProc, CS_HREDRAW | CS_VREDRAW);
  RegisterControlClass(PROGRESS_CLASS, ProgressProc, CS_HREDRAW | CS_VREDRAW);
  RegisterControlClass(TRACKBAR_CLASS, TrackBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  return true;
}();

}  // namespace
}  // namespace qtui::ctl

using namespace qtui::ctl;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) { return picce != nullptr; }
void InitCommonControls() {}
