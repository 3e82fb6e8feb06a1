// The class library's window half in one include: the non-GUI surface of
// platform/base, GDI and the DCs, the window functions, and the window
// classes (CCmdTarget, CWnd, CWinThread, CWinApp, CPaintDC, CClientDC,
// CWindowDC) with their message maps, the control classes; dialogs,
// message boxes and accelerators.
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
#include "Accelerators.h"
#include "Dialog.h"
#include "MessageBox.h"
#include "AfxDialog.h"
#include "FrameWnd.h"
#include "View.h"
#include "ScrollView.h"
#include "Document.h"
#include "DocTemplate.h"
#include "MDIFrameWnd.h"
