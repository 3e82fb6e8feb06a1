// A window procedure that turns typed characters of an edit box into
// capitals: installed with SetWindowLongW(GWL_WNDPROC), the previous
// procedure kept in the one process-wide slot.
#pragma once

#include "AfxWin.h"

extern WNDPROC g_pfnOldUpperCaseEditProc;
LRESULT CALLBACK UpperCaseEditProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Installs the procedure on the edit box and keeps its old procedure.
void InstallUpperCaseEditProc(HWND hEdit);
