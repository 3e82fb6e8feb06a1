#include "MessageBoxFront.h"

#include "Language.h"
#include "MessageBox.h"

namespace {
int LayerBox(const CString& text, const CString& caption, UINT type, int) {
  TRACE(u"message box: %s\n", text.GetString());
  return MessageBoxW(nullptr, text.GetString(), caption.GetString(), type);
}
PFN_MessageBoxFront g_pfnShow = LayerBox;
int Language() { return CLanguage::GetInistance().IsChinese() ? 1 : 2; }
}  // namespace

void SetMessageBoxFront(PFN_MessageBoxFront pfnShow) { g_pfnShow = pfnShow ? pfnShow : LayerBox; }

int LgMessageBox(const CString& StrText, const CString& StrCaption, UINT uType) {
  return g_pfnShow(LgConvertTS(StrText), LgConvertTS(StrCaption), uType, Language());
}

int LgMessageBoxOwner(HWND, const CString& StrText, const CString& StrCaption, UINT uType) {
  return LgMessageBox(StrText, StrCaption, uType);
}

int LgPromptBox(const CString& StrText, UINT uType) {
  return g_pfnShow(LgConvertTS(StrText), CString(AfxGetAppName()), uType, Language());
}
