// What the standard controls share: their per-window state kept in the
// window's extra bytes, notifications to the parent, the colour messages,
// the font a control paints with, and the registration of the classes.
// Private to platform/ui.
#pragma once

#include "Clipboard.h"
#include "Controls.h"
#include "Gdi.h"
#include "UserDraw.h"
#include "WindowInternal.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qtui::ctl {

// The state object of a control lives in extra bytes 0..7 of its window;
// the class registers with cbWndExtra = sizeof(void*). The window's layer
// state owns it, so a window that ends with its thread, never destroyed,
// frees it too.
template <class T>
T* Data(HWND h) {
  return reinterpret_cast<T*>(GetWindowLongPtrW(h, 0));
}
template <class T>
T* Attach(HWND h) {
  T* d = new T();
  if (WinPtr st = State(h)) st->controlData = std::shared_ptr<void>(d, [](void* p) { delete static_cast<T*>(p); });
  SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(d));
  return d;
}
template <class T>
void Detach(HWND h) {
  T* d = Data<T>(h);
  SetWindowLongPtrW(h, 0, 0);
  if (WinPtr st = State(h); st && st->controlData.get() == d) st->controlData.reset();
  else delete d;
}

inline DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
inline int IdOf(HWND h) { return static_cast<int>(GetWindowLongPtrW(h, GWLP_ID)); }

// The window a control reports to: its parent, except a pop-up a control
// made (a combo box's list, a date picker's calendar), which reports to
// that control.
HWND ReportTo(HWND h);
// Makes the pop-up list report to combo; the control a pop-up reports to
// (null for other windows).
void SetComboOfList(HWND list, HWND combo);
HWND ComboOfList(HWND list);
// WM_COMMAND to the parent with the code in the high word.
void NotifyParent(HWND h, int code);
// WM_NOTIFY to the parent; fills hwndFrom, idFrom and code.
LRESULT NotifyParent(HWND h, NMHDR* hdr, UINT code);
// Asks the parent (or the window itself without one) for the colours of a
// control: the answer, or the default one when the parent gives none.
HBRUSH CtlColor(HWND h, UINT msg, HDC dc);
// The font set with WM_SETFONT, else DEFAULT_GUI_FONT.
HFONT PaintFont(HFONT set);
std::u16string WindowText(HWND h);
// Draws text in the control's way: grey and embossed when disabled.
void DrawCtlText(HDC dc, const std::u16string& text, RECT* rc, UINT dt, bool enabled);
// Paints through WM_PAINT (BeginPaint) or WM_PRINTCLIENT (wParam's DC).
template <class F>
LRESULT Paint(HWND h, UINT msg, WPARAM wParam, F&& fn) {
  if (msg == WM_PRINTCLIENT) {
    fn(reinterpret_cast<HDC>(wParam));
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(h, &ps);
  if (dc) fn(dc);
  if (!wParam) EndPaint(h, &ps);
  return 0;
}
// The siblings of a group (WS_GROUP starts one), in tab order.
HWND GroupStart(HWND h);
std::vector<HWND> GroupOf(HWND h);

// Sets the class cursor of a control's class on its first window (the
// system cursors cannot be made while the library loads).
void EnsureClassCursor(HWND h, LPCWSTR cursor);

// Registers a system control class (global, one pointer of window extra for
// the control's data); bk is the COLOR_ index of its background, or -1.
bool RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, int bk = -1);

// Text on the clipboard (open by the caller): CF_UNICODETEXT, or CF_TEXT
// in the ANSI code page when that is all there is.
void SetClipboardText(const std::u16string& text);
std::u16string GetClipboardText();

// Another window's messages seen first by a control (owner): fn returns
// true to keep a message from the window. Unwatch with w null stops every
// watch of owner.
using Watcher = bool (*)(HWND owner, HWND w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
void Watch(HWND w, HWND owner, Watcher fn);
void Unwatch(HWND w, HWND owner);

// The window procedures of the classes.
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolTipProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboLBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TrackBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace qtui::ctl
