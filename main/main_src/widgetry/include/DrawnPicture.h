// A PNG picture drawn by the program and registered as a resource of type
// "PNG" under its id, for the libraries above widgetry that draw their own.
#pragma once

#include <functional>

#include "AfxWin.h"
#include "GdiPlus.h"

// Draws a w x h picture on a transparent canvas (GDI+ antialiased) and
// registers it, unless a PNG of that id exists already. Starts GDI+ once.
void RegisterDrawnPicture(UINT id, int w, int h, const std::function<void(Gdiplus::Graphics&)>& draw);
