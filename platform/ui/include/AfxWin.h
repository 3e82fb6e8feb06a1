// The class library's window half in one include: the non-GUI surface of
// platform/base, GDI and the DCs, the window functions, and the window
// classes (CCmdTarget, CWnd, CWinThread, CWinApp, CPaintDC, CClientDC,
// CWindowDC) with their message maps, and the control classes.
#pragma once

#include "afxbase.h"
#include "DC.h"
#include "GdiObject.h"
#include "Resources.h"
#include "UserDraw.h"
#include "WindowInput.h"
#include "WindowManager.h"
#include "Menu.h"
#include "WindowPaint.h"
#include "CmdTarget.h"
#include "MessageMap.h"
#include "Wnd.h"
#include "WinApp.h"
#include "WindowDC.h"
#include "AfxCtrl.h"
