// What the edit, the rich edit, the list box, the list and tree views and the
// header answer alike: the font they were given and a repaint when enabled or
// disabled; a font's metrics and the list and combo boxes' line height; where
// a scroll bar's request moves them; the check-box images of the list and tree
// views; the background of the status bar and the rebar.
// Private to platform/ui.
#pragma once

#include "Controls.h"

#include <optional>
#include <string>

namespace qtui::ctl {

// Answers WM_GETFONT with `font` and WM_ENABLE with a repaint of the client area.
LRESULT CommonControlMessage(HWND h, UINT msg, HFONT font);

// The metrics of `f` as drawn (the default font for none), read on a memory DC.
TEXTMETRICW FontMetrics(HFONT f);
// The height of a line in `f`, 12 where the metrics tell none.
int FontHeight(HFONT f);

// Orders two texts with the ASCII letters folded to lower case: negative, 0 or positive.
int CompareNoCase(const std::u16string& a, const std::u16string& b);

// The thumb's place of a WM_VSCROLL/WM_HSCROLL request: for a thumb code the
// bar's tracked place (SIF_TRACKPOS), else and where the bar has none the high word.
int ThumbPosition(HWND h, int bar, WPARAM wParam);

// Where a scroll bar code (SB_LINEUP .. SB_BOTTOM, or their LEFT/RIGHT names)
// moves pos: by a line or a page, to 0, to end (without one SB_BOTTOM is not
// answered), to the thumb; nothing for a code that does not move.
std::optional<int> ScrollTarget(UINT code, int pos, int line, int page, std::optional<int> end, int thumb);

// The check-box state images of the list and tree views, 16x16 and masked: a cleared box, then a checked one.
// The tree view's strip starts with a blank image, as its state index 0 is "no box"; the list view's does not,
// as its state index is one above the image.
enum class CheckStrip { ClearedFirst, BlankFirst };
HIMAGELIST MakeCheckStrip(CheckStrip kind);

// Fills `r` with the bar's background colour (SB_SETBKCOLOR, RB_SETBKCOLOR), the button face where it is CLR_DEFAULT.
void FillBarBackground(HDC dc, const RECT& r, COLORREF bk);

}  // namespace qtui::ctl
