// Small helpers the formula dialogs share.
#pragma once

#include "AfxWin.h"

namespace formuladlg {

// The application's name, the caption of every question.
CString AppName();
// The program's small icon 128 on a window.
void SetSmallIcon(CWnd* pWnd);
// The language table's text of a key.
CString Tr(const char16_t* pszKey, const char16_t* pszDefault);

}  // namespace formuladlg
