// The item tips of the list, tree and tab controls.
#include "ItemTips.h"

namespace qtui::ctl {

namespace {
// Keeps one tooltip with a single tool, whose rectangle moves from item to item. Track gets the
// tooltip through Window, moves the tool when the key changes and then relays the mouse message.
// Answer supplies the text on request and remembers the label's rectangle, which Place uses when
// the tip is about to show.
constexpr UINT_PTR kToolId = 1;

TOOLINFOW Tool(HWND control) {
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = control;
  ti.uId = kToolId;
  ti.lpszText = LPSTR_TEXTCALLBACKW;
  return ti;
}
}  // namespace

HWND ItemTip::Window(HWND control) {
  if (!tip_) {
    tip_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0,
                           control, nullptr, nullptr, nullptr);
    own_ = tip_ != nullptr;
    added_ = false;
  }
  if (tip_ && !added_) {
    TOOLINFOW ti = Tool(control);
    added_ = SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
    key_ = -1;
  }
  return tip_;
}

HWND ItemTip::Set(HWND control, HWND tip) {
  HWND old = tip_;
  if (old && IsWindow(old) && added_) {
    TOOLINFOW ti = Tool(control);
    SendMessageW(old, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  tip_ = IsWindow(tip) ? tip : nullptr;
  // A tooltip handed in belongs to the caller, so Destroy leaves it alone.
  own_ = false;
  added_ = false;
  key_ = -1;
  return old;
}

void ItemTip::Destroy() {
  if (own_ && tip_ && IsWindow(tip_)) DestroyWindow(tip_);
  tip_ = nullptr;
  own_ = added_ = false;
}

void ItemTip::Track(HWND control, intptr_t key, const RECT& r, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND tip = Window(control);
  if (!tip) return;
  if (key != key_) {
    key_ = key;
    // Hides the previous item's tip before the tool moves; the empty rectangle for key -1 contains
    // no point.
    SendMessageW(tip, TTM_POP, 0, 0);
    TOOLINFOW ti = Tool(control);
    ti.rect = key >= 0 ? r : RECT{0, 0, 0, 0};
    SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  Relay(control, msg, wParam, lParam);
}

void ItemTip::Relay(HWND control, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!tip_ || !IsWindow(tip_)) return;
  MSG m{control, msg, wParam, lParam, 0, {0, 0}};
  SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

void ItemTip::Answer(NMHDR* nm, const std::u16string& text, const RECT* over) {
  auto* di = reinterpret_cast<NMTTDISPINFOW*>(nm);
  // The tooltip gets a pointer, not a copy, so the text must outlive this call.
  text_ = text;
  di->lpszText = text_.data();
  di->szText[0] = 0;
  over_ = over != nullptr;
  if (over) overRect_ = *over;
}

LRESULT ItemTip::Place(HWND control) {
  if (!over_ || !tip_) return FALSE;
  // the tip's text on the label's own: its border and padding before the text
  RECT r = overRect_;
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
  RECT tr;
  GetWindowRect(tip_, &tr);
  int th = tr.bottom - tr.top;
  // Centres the tip on the label: a 24-pixel tip over a 20-pixel label starts 2 pixels higher.
  SetWindowPos(tip_, HWND_TOPMOST, r.left - 5, r.top + (r.bottom - r.top - th) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

}  // namespace qtui::ctl
