// The main frame's workspace and page commands: the workspace list of the
// user, new and saved workspaces, the workspace chooser, opening a page. The
// dialogs are term_login's; the files are CWorkspaceFile's and the page
// manager's.
#include <filesystem>

#include "AbsCenterManager.h"
#include "DlgOpenWorksheet.h"
#include "DlgWorkSpaceSet.h"
#include "IoViewContainer.h"
#include "IoViewTypes.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QintorApp.h"

namespace fs = std::filesystem;

namespace {

// the view container's registry row holds the container itself
[[maybe_unused]] const bool g_bContainerRow =
    SetIoViewTypeClass(33417, const_cast<CRuntimeClass*>(&vframe::CIoViewContainer::classCIoViewContainer));

CString DisplayVersionOf(CQintorApp* app, const CString& StrPath) {
  T_WspFileInfo* info = app ? app->FindWorkspaceFile(StrPath) : nullptr;
  return info ? info->GetDisplayName() : CString();
}

// The folder of a workspace file is made before the file is written.
void MakeFolderOf(const CString& StrPath) {
  std::error_code ec;
  const fs::path parent = fs::path(qtstr::ToUtf8(StrPath)).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
}

CString Absolute(const CString& StrPath) {
  const CString abs = CPathFactory::ComPathToAbsPath(StrPath);
  return abs.IsEmpty() ? StrPath : abs;
}

}  // namespace

INT_PTR CMainFrame::RunPageDialog(CDialog& Dialog) {
  return s_fnDialogRunner ? s_fnDialogRunner(Dialog) : Dialog.DoModal();
}

bool CMainFrame::OnWorkspacePageCommand(UINT nId) {
  switch (nId) {
    case 32902: OnWorkspaceSettings(); return true;
    case 32903: OnNewWorkspace(); return true;
    case 32904: OnSaveWorkspaceAs(); return true;
    case 32905: OnNewPage(); return true;
    case 32906: OnOpenPage(); return true;
    case 32907: OnSavePageAs(); return true;
    case 33477: OnSaveWorkspace(); return true;
    case 35165: OnSavePage(); return true;
    case 35166: OnToggleLockPage(); return true;
    case 35167: CloseOtherPages(); return true;
    default: return false;
  }
}

CString CMainFrame::GetPrivateWorkspaceFolder() {
  CAbsCenterManager* c = GetCenterManager();
  if (!c) return CString();
  CString folder = CPathFactory::GetPrivateWorkspacePath(c->GetUserName());
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/' && folder[folder.GetLength() - 1] != u'\\')
    folder += u"/";
  return folder;
}

CString CMainFrame::RenameToKindExtension(const CString& StrPath, int iKind) {
  static const char16_t* const kExtensions[] = {u".xml", u".wsp", u".pgf", u".vmg"};
  if (iKind < 1 || iKind > 4 || StrPath.GetLength() < 4) return CString();
  const CString target = StrPath.Left(StrPath.GetLength() - 4) + kExtensions[iKind - 1];
  if (target != StrPath) {
    std::error_code ec;
    const fs::path to(qtstr::ToUtf8(target));
    if (!fs::exists(to, ec)) fs::rename(qtstr::ToUtf8(StrPath), to, ec);  // a failure leaves the file as it is
  }
  return target;
}

void CMainFrame::RefreshWorkspaceList() {
  CQintorApp* app = GetQintorApp();
  CAbsCenterManager* c = GetCenterManager();
  if (!app || !c) return;
  const CString user = c->GetUserName();
  int32_t fromPublic = 0;
  app->LoadWorkspaceFiles(user, fromPublic);
  if (fromPublic) {
    CQintorApp::CopyPublicWorkspaceFiles(user);
    app->LoadWorkspaceFiles(user, fromPublic);
  }
}

void CMainFrame::OnNewWorkspace() {
  CQintorApp* app = GetQintorApp();
  if (!app || !GetCenterManager()) return;
  RefreshWorkspaceList();
  CDlgWspName dlg(this);
  dlg.SetItemKind(10);
  if (RunPageDialog(dlg) != IDOK) {
    if (dlg.m_iFlags & CDlgWspName::KFlagDeleted) RefreshWorkspaceList();
    return;
  }
  CloseAllPages();
  const CString version = DisplayVersionOf(app, app->m_StrCurWorkspacePath);
  const CString path =
      dlg.m_StrResultPath.IsEmpty() ? GetPrivateWorkspaceFolder() + dlg.m_StrName + u".wsp" : dlg.m_StrResultPath;
  app->m_StrCurWorkspacePath = Absolute(path);
  MakeFolderOf(app->m_StrCurWorkspacePath);
  if (!SaveCurrentWorkspace(dlg.m_StrName, version))
    LgMessageBox(u"工作区文件保存失败!", AfxGetAppName(), MB_ICONEXCLAMATION);
  RefreshWorkspaceList();
  PostMessage(WM_COMMAND, 57648, 0);
}

void CMainFrame::OnSaveWorkspace() {
  CQintorApp* app = GetQintorApp();
  if (SaveCurrentWorkspace(CString(), CString()) || !app || app->m_StrCurWorkspacePath.IsEmpty()) return;
  if (!IsWorkspaceReadOnly(qtstr::ToUtf8(app->m_StrCurWorkspacePath).c_str()))
    LgMessageBox(u"工作区文件保存失败!", AfxGetAppName(), MB_ICONEXCLAMATION);
}

void CMainFrame::OnSaveWorkspaceAs() {
  CQintorApp* app = GetQintorApp();
  if (!app || !GetCenterManager()) return;
  RefreshWorkspaceList();
  CDlgWspName dlg(this);
  dlg.SetItemKind(10);
  if (RunPageDialog(dlg) != IDOK) {
    if (dlg.m_iFlags & CDlgWspName::KFlagDeleted) RefreshWorkspaceList();
    return;
  }
  const CString version = DisplayVersionOf(app, app->m_StrCurWorkspacePath);
  const CString target =
      dlg.m_StrResultPath.IsEmpty() ? GetPrivateWorkspaceFolder() + dlg.m_StrName + u".wsp" : dlg.m_StrResultPath;
  MakeFolderOf(target);
  // written beside the old file and renamed over it: nothing is deleted first
  bool written = false;
  SaveWorkspace(qtstr::ToUtf8(target).c_str(), dlg.m_StrName, version, &written);
  std::error_code ec;
  if (!written) {
    LgMessageBox(u"工作区文件保存失败!", AfxGetAppName(), MB_ICONEXCLAMATION);
  } else {
    const CString path = RenameToKindExtension(target, 2);
    const fs::path real = fs::absolute(qtstr::ToUtf8(path), ec);
    app->m_StrCurWorkspacePath = ec ? path : qtstr::FromUtf8(real.lexically_normal().string());
  }
  RefreshWorkspaceList();
}

void CMainFrame::OnWorkspaceSettings() {
  CQintorApp* app = GetQintorApp();
  if (!app || !GetCenterManager()) return;
  RefreshWorkspaceList();
  CStringArray paths, names;
  for (INT_PTR i = 0; i < app->m_aWspFileInfo.GetSize(); ++i) {
    const T_WspFileInfo& info = app->m_aWspFileInfo[i];
    if (info.m_StrVersion.Left(4) == u"100.") continue;
    paths.Add(info.m_StrFilePath);
    names.Add(info.m_StrShowName);
  }
  CDlgWorkSpaceSet dlg(this);
  dlg.SetFiles(paths, names);
  dlg.SetMode(10);
  dlg.m_fnCloseAllPages = [this] { CloseAllPages(); };
  dlg.m_fnLoadWorkspace = [this](const char* path) { return LoadWorkspaceXml(path); };
  RunPageDialog(dlg);
}

void CMainFrame::OnOpenPage() {
  InstallPageManager();
  CDlgOpenWorksheet dlg(this);
  if (RunPageDialog(dlg) != IDOK || dlg.m_StrResult.IsEmpty()) return;
  CPgfManager* m = CPgfManager::Instance();
  if (CMPIChildFrame* open = m->FindChildFrameByPgfName(dlg.m_StrResult)) {
    CString question;
    question.Format(u"您已经打开了页面: %s\r\n是否重新加载？", dlg.m_StrResult.GetString());
    if (LgPromptBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO) {
      MDIActivate(open);
      return;
    }
  }
  m->OpenPgf(dlg.m_StrResult, 1, 0, CString(), 0);
}
