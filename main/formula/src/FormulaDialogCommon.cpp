/*
 * Serves the formula dialogs with a caption and an icon taken from the application object and with
 * translated texts; without that object the caption is empty and the window keeps its icon.
 */
#include "FormulaDialogCommon.h"

#include "Language.h"

namespace formuladlg {

CString AppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? CString(app->m_pszAppName) : CString();
}

void SetSmallIcon(CWnd* pWnd) {
  CWinApp* app = AfxGetApp();
  if (!app || !pWnd || !pWnd->m_hWnd) return;
  if (HICON icon = app->LoadIcon(128)) pWnd->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

CString Tr(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

}  // namespace formuladlg
