// What makes the program's main window. The main-frame library installs its
// maker when it is loaded; without one the application makes its minimal
// frame.
#pragma once

#include "FrameWnd.h"

using PFN_MainFrameFactory = CFrameWnd* (*)();
void SetMainFrameFactory(PFN_MainFrameFactory pfnMake);
PFN_MainFrameFactory GetMainFrameFactory();
