#include "MessageBoxFront.h"

#include "Language.h"
#include "MessageBox.h"
#include "Wnd.h"

namespace {
// the window that asked a box naming its owner
thread_local HWND t_hAskedOwner = nullptr;
// owned by the window that asked, else the active window, else the main
// window's last active one, as the class library's boxes are: it stays above
// them and they take no clicks meanwhile
int LayerBox(const CString& text, const CString& caption, UINT type, int) {
  HWND owner = nullptr;
  if (CWnd* safe = CWnd::GetSafeOwner(nullptr, nullptr)) owner = safe->GetSafeHwnd();
  if (HWND active = GetActiveWindow()) owner = active;
  if (t_hAskedOwner && ::IsWindow(t_hAskedOwner)) owner = ::GetAncestor(t_hAskedOwner, GA_ROOT);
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

int LgMessageBoxOwner(HWND hOwner, const CString& StrText, const CString& StrCaption, UINT uType) {
  const HWND before = t_hAskedOwner;
  t_hAskedOwner = hOwner;
  const int r = LgMessageBox(StrText, StrCaption, uType);
  t_hAskedOwner = before;
  return r;
}

int LgPromptBox(const CString& StrText, UINT uType) {
  return Show(LgConvertTS(StrText), CString(AfxGetAppName()), uType, Language());
}
