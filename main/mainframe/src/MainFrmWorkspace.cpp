// The main frame's workspace file: the default text, writing the frames that
// show no page, and applying a workspace (the placement only the first time).
// The file itself is CWorkspaceFile's.
#include "DlgTimeWait.h"
#include "FaceScheme.h"
#include "IoViewManager.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "QintorApp.h"
#include "QintorView.h"
#include "ReportScheme.h"
#include "WorkspaceFile.h"

CString CMainFrame::GetDefaultWorkspaceXml() {
  return CWorkspaceFile::GetDefaultText(CMPIChildFrame::MakeNewChildFrameXml(0, 0, 0));
}

// When FindWorkspaceFile knows the path, the name, version and read-only flag of that entry
// replace what the caller passed; the arguments count for other paths. The text is returned
// whether or not a file was written, and pbWritten tells the two apart.
CString CMainFrame::SaveWorkspace(const char* pszPathUtf8, CString StrShowName, CString StrVersion, bool* pbWritten) {
  // Held for the length of the save and reset to null before returning. With no active child frame
  // the member keeps its earlier value during the save.
  if (CMPIChildFrame* f = GetActiveChildFrame()) m_pPendingActiveView = f->GetActiveView();
  CString show = AfxGetAppName() ? CString(AfxGetAppName()) : CString();
  if (!StrShowName.IsEmpty()) show = StrShowName;
  bool readOnly = false;
  if (CQintorApp* app = GetQintorApp(); app && pszPathUtf8)
    if (T_WspFileInfo* info = app->FindWorkspaceFile(pszPathUtf8)) {
      StrVersion = info->m_StrVersion;
      show = info->m_StrShowName;
      readOnly = info->m_bReadOnly != 0;
    }
  CFaceScheme* face = CFaceScheme::Instance();
  const int range = face ? face->m_iFaceEffectRange : 0;
  CString text;
  const CWorkspaceFile::ESave saved =
      CWorkspaceFile::Save(pszPathUtf8, this, show, StrVersion, readOnly, face ? &range : nullptr, &text);
  if (pbWritten) *pbWritten = saved == CWorkspaceFile::ESave::Written;
  m_pPendingActiveView = nullptr;
  return text;
}

// Returns 1 once the workspace is applied, and 0 without an app object or when Apply reports
// nothing done.
int CMainFrame::LoadWorkspaceXml(const char* pszPathUtf8) {
  // "页面载入中..." while the pages are built
  if (!m_pWaitDlg && m_hWnd) {
    // m_pWaitDlg is set only after Create succeeds, so a dialog that failed to open is deleted
    // here and CloseWaitWindow finds null.
    auto* wait = new CDlgWait(&m_pWaitDlg);
    if (wait->Create(this)) {
      m_pWaitDlg = wait;
      wait->ShowWindow(SW_SHOW);
      wait->UpdateWindow();
    } else {
      delete wait;
    }
  }
  // -1 stands for "no range read": the face scheme keeps its value unless Apply stores zero or
  // more.
  int range = -1;
  const int done = GetQintorApp() ? CWorkspaceFile::Apply(pszPathUtf8, this, GetPageTemplate(), 128, m_bApplyPlacement,
                                                          m_bLoadingWorkspace, &range)
                                  : 0;
  // Closed before the result is looked at, so the wait window also goes away when loading fails.
  CloseWaitWindow();
  if (!done) return 0;
  if (range >= 0)
    if (CFaceScheme* face = CFaceScheme::Instance()) face->m_iFaceEffectRange = range;
  SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  if (auto* pending = DYNAMIC_DOWNCAST(CQintorView, m_pPendingActiveView)) {
    if (CFrameWnd* f = pending->GetParentFrame()) {
      // SetActiveView returns early if the view is already the active one; clearing it first makes
      // the second call activate the view for real.
      f->SetActiveView(nullptr);
      f->SetActiveView(pending);
    }
  }
  m_pPendingActiveView = nullptr;
  RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_NOERASE | RDW_INVALIDATE);
  return 1;
}

// The member is cleared first, so a later load can open a new wait window. WM_CLOSE is posted and
// handled later, so the dialog is shrunk to nothing to disappear at once.
void CMainFrame::CloseWaitWindow() {
  CDlgWait* wait = m_pWaitDlg;
  m_pWaitDlg = nullptr;
  if (!wait || !::IsWindow(wait->m_hWnd)) return;
  wait->MoveWindow(CRect(0, 0, 0, 0));
  wait->PostMessage(WM_CLOSE);
  UpdateWindow();
}

bool CMainFrame::SaveCurrentWorkspace(CString StrShowName, CString StrVersion, const char* pszPathUtf8) {
  if (CFaceScheme* face = CFaceScheme::Instance()) face->IoViewFaceObjectToXml();
  CReportScheme::Instance()->SaveDataToXml();
  // Declared outside the if because pszPathUtf8 may point into it until SaveWorkspace returns.
  std::string current;
  if (!pszPathUtf8)
    if (CQintorApp* app = GetQintorApp(); app && !app->m_StrCurWorkspacePath.IsEmpty())
      pszPathUtf8 = (current = qtstr::ToUtf8(app->m_StrCurWorkspacePath)).c_str();
  if (!pszPathUtf8 || IsWorkspaceReadOnly(pszPathUtf8)) return false;
  // the old file stays until the new one is in place
  if (StrShowName.IsEmpty())
    if (CQintorApp* app = GetQintorApp())
      if (T_WspFileInfo* info = app->FindWorkspaceFile(pszPathUtf8)) StrShowName = info->m_StrShowName;
  bool written = false;
  SaveWorkspace(pszPathUtf8, StrShowName, StrVersion, &written);
  return written;
}
