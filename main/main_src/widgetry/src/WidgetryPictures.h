// The library's own pictures (the scroll bars' bitmaps of both skins), drawn
// by the library and registered as bitmap resources once, before the first
// control that loads them.
#pragma once

#include "AfxWin.h"

#include <functional>

void RegisterWidgetryPictures();

// A w x h bottom-up 24-bit DIB section for hdc (null: the screen); bits gets its pixels.
HBITMAP Create24BitDib(HDC hdc, int w, int h, void** bits);

// Registers a w x h 24-bit bitmap resource under id with what draw paints
// into it; the other picture sets of the library are made through it.
void RegisterDrawnBitmap(UINT id, int w, int h, const std::function<void(CDC&)>& draw);
