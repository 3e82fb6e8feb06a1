#include "MessageBoxFront.h"

#include "Language.h"
#include "MessageBox.h"
#include "Wnd.h"

namespace {
// owned by the active window, else the main window, as the class library's
// boxes are: it stays above the frame and the frame takes no clicks meanwhile
int LayerBox(const CString& text, const CString& caption, UINT type, int) {
  HWND owner = nullptr;
  CWnd::GetSafeOwner(nullptr, &owner);
  if (HWND active = GetActiveWindow()) owner = active;
  return MessageBoxW(owner, text.GetString(), caption.GetString(), type);
}
PFN_MessageBoxFront g_pfnShow = LayerBox;
// every question is traced, whichever front end shows it
int Show(const CString& text, const CString& caption, UINT type, int language) {
  TRACE(u"message box: %s\n", text.GetString());
  return g_pfnShow(text, caption, type, language);
}
int Language() { return CLanguage::GetInistance().IsChinese() ? 1 : 2; }
}  // namespace

void SetMessageBoxFront(PFN_MessageBoxFront pfnShow) { g_pfnShow = pfnShow ? pfnShow : LayerBox; }

int LgMessageBox(const CString& StrText, const CString& StrCaption, UINT uType) {
  return Show(LgConvertTS(StrText), LgConvertTS(StrCaption), uType, Language());
}

int LgMessageBoxOwner(HWND, const CString& StrText, const CString& StrCaption, UINT uType) {
  return LgMessageBox(StrText, StrCaption, uType);
}

int LgPromptBox(const CString& StrText, UINT uType) {
  return Show(LgConvertTS(StrText), CString(AfxGetAppName()), uType, Language());
}
