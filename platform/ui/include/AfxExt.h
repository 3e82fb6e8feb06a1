// The class library's extension classes in one include: control bars,
// tool bars, status bars, rebars, dialog bars, docking and floating frames,
// splitters.
#pragma once

#include "ControlBar.h"
#include "DialogBar.h"
#include "DockBar.h"
#include "DockContext.h"
#include "MiniFrameWnd.h"
#include "ReBar.h"
#include "SplitterWnd.h"
#include "StatusBar.h"
#include "ToolBar.h"
