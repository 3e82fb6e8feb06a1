// A control's look-through background: the parent paints its background
// (WM_ERASEBKGND) into a memory bitmap clipped to the control's place, and
// that part is copied to the control's DC at (0, 0).
#pragma once

#include "AfxWin.h"

void DrawParentBackground(CWnd* pWnd, CDC* pDC);
