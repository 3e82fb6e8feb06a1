// The library's own pictures (the scroll bars' bitmaps of both skins), drawn
// by the library and registered as bitmap resources once, before the first
// control that loads them.
#pragma once

#include "AfxWin.h"

#include <functional>

void RegisterWidgetryPictures();

// Registers a w x h 24-bit bitmap resource under id with what draw paints
// into it; the other picture sets of the library are made through it.
void RegisterDrawnBitmap(UINT id, int w, int h, const std::function<void(CDC&)>& draw);
