// Windows that take their keys themselves.
#pragma once

#include "WinDef.h"

// A window that takes its keys itself (an embedded page: on Windows its keys
// arrive on the browser's own thread, where no pre-translation of this
// program runs). Its WM_KEYDOWN, WM_KEYUP, WM_CHAR and WM_DEADCHAR skip
// AfxPreTranslateMessage (the application's and its ancestors'
// PreTranslateMessage) and go straight to it; system keys keep their way.
void QtSetOwnKeysWindow(HWND hWnd, BOOL bOwn);
BOOL QtIsOwnKeysWindow(HWND hWnd);

