// The tip a list, tree or tab control shows for the item under the pointer:
// a tooltip of the control's own with one tool that follows the item, its
// text given by the control when the tooltip asks (TTN_GETDISPINFO comes
// back to the control). A label cut short by its column shows in full over
// itself. Private to platform/ui.
#pragma once

#include "ControlsInternal.h"

#include <cstdint>
#include <string>

namespace qtui::ctl {

class ItemTip {
 public:
  // The tooltip: one set by the control's *_SETTOOLTIPS, else one made now.
  HWND Window(HWND control);
  HWND Get() const { return tip_; }
  // Replaces the tooltip (null: none); returns the one before.
  HWND Set(HWND control, HWND tip);
  // The control goes: a tooltip it made goes with it.
  void Destroy();
  // A mouse message of the control over item `key` (-1: none) in `r`.
  void Track(HWND control, intptr_t key, const RECT& r, UINT msg, WPARAM wParam, LPARAM lParam);
  // Other mouse messages (clicks, the wheel, leaving) end the tip.
  void Relay(HWND control, UINT msg, WPARAM wParam, LPARAM lParam);
  intptr_t Key() const { return key_; }
  bool IsFrom(const NMHDR* nm) const { return tip_ && nm && nm->hwndFrom == tip_; }
  // Answers TTN_GETDISPINFO with text; `over` (where the control draws the
  // text, in its client coordinates) puts the tip's text there.
  void Answer(NMHDR* nm, const std::u16string& text, const RECT* over);
  // TTN_SHOW: TRUE when the tip was placed over its label.
  LRESULT Place(HWND control);

 private:
  HWND tip_ = nullptr;
  bool own_ = false;
  bool added_ = false;
  intptr_t key_ = -1;
  std::u16string text_;
  bool over_ = false;
  RECT overRect_{};
};

}  // namespace qtui::ctl
