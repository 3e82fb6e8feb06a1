// What the edit, the rich edit, the list box, the list and tree views and the
// header answer alike: the font they were given and a repaint when enabled or
// disabled; the check-box images of the list and tree views. Private to
// platform/ui.
#pragma once

#include "Controls.h"

namespace qtui::ctl {

// Answers WM_GETFONT with `font` and WM_ENABLE with a repaint of the client area.
LRESULT CommonControlMessage(HWND h, UINT msg, HFONT font);

// The check-box state images of the list and tree views, 16x16 and masked: a cleared box, then a checked one.
// The tree view's strip starts with a blank image, as its state index 0 is "no box"; the list view's does not,
// as its state index is one above the image.
enum class CheckStrip { ClearedFirst, BlankFirst };
HIMAGELIST MakeCheckStrip(CheckStrip kind);

}  // namespace qtui::ctl
