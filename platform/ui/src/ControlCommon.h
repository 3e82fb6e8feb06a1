// What the edit, the rich edit, the list box, the list and tree views and the
// header answer alike: the font they were given and a repaint when enabled or
// disabled. Private to platform/ui.
#pragma once

#include "Controls.h"

namespace qtui::ctl {

// Answers WM_GETFONT with `font` and WM_ENABLE with a repaint of the client area.
LRESULT CommonControlMessage(HWND h, UINT msg, HFONT font);

}  // namespace qtui::ctl
