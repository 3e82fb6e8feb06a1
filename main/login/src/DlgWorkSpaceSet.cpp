/*
 * Lets the user open a workspace file, restore it from the public folder, or choose a name under
 * which to save one. Both dialogs use the list row as an index into m_aPaths, so rows and paths
 * must stay in the same order. The first dialog closes the open pages, checks the file and passes
 * its path to the m_fnLoadWorkspace callback. The second one leaves its outcome in m_StrName,
 * m_StrResultPath and m_iFlags for the caller to read.
 */
#include "DlgWorkSpaceSet.h"

#include <tinyxml.h>

#include <filesystem>

#include "EtcXmlConfig.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"

namespace fs = std::filesystem;

BEGIN_MESSAGE_MAP(CDlgWorkSpaceSet, CDialog)
ON_LBN_SELCHANGE(CDlgWorkSpaceSet::IDC_LIST, OnSelChange)
ON_LBN_DBLCLK(CDlgWorkSpaceSet::IDC_LIST, OnDblClk)
ON_BN_CLICKED(CDlgWorkSpaceSet::IDC_RESTORE, RestoreDefault)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgWspName, CDialog)
ON_LBN_DBLCLK(CDlgWspName::IDC_LIST, OnDblClk)
ON_BN_CLICKED(CDlgWspName::IDC_DELETE, DeleteSelected)
END_MESSAGE_MAP()

namespace {

// A COLORREF holds blue in its high byte, so this is blue text on light grey.
constexpr COLORREF kItemText = 0xFF0000, kItemBack = 0xC8C8C8;

fs::path Native(const CString& s) { return fs::path(qtstr::ToUtf8(s)); }

CString FileNameOf(const CString& StrPath) {
  // ReverseFind gives -1 when there is no separator, so a bare name comes back whole. For
  // a\b/c.wsp the later separator wins and the result is c.wsp.
  const int cut = std::max(StrPath.ReverseFind(u'\\'), StrPath.ReverseFind(u'/'));
  return StrPath.Mid(cut + 1);
}

CString AppTitle() { return AfxGetAppName() ? CString(AfxGetAppName()) : CString(); }

CString CurrentWorkspace() {
  CQintorApp* app = GetQintorApp();
  return app ? app->m_StrCurWorkspacePath : CString();
}

}  // namespace

// ---- choosing a workspace ----

CDlgWorkSpaceSet::CDlgWorkSpaceSet(CWnd* pParent) : CDialog(IDD, pParent) {}

// The two arrays run in parallel: name i is shown in the list and path i is the file behind it.
void CDlgWorkSpaceSet::SetFiles(const CStringArray& aPaths, const CStringArray& aNames) {
  m_aPaths.Copy(aPaths);
  m_aNames.Copy(aNames);
}

BOOL CDlgWorkSpaceSet::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(u"所有工作区文件");
  m_List.SubclassDlgItem(IDC_LIST, this);
  const CString current = CurrentWorkspace();
  for (int i = 0; i < m_aNames.GetSize(); ++i) {
    const int at = m_List.AddString(m_aNames[i]);
    m_List.SetItemColor(at, kItemText, kItemBack, m_iKind);
    // Preselects the workspace in use. The bound check covers a path array shorter than the names.
    if (i < m_aPaths.GetSize() && m_aPaths[i] == current) m_List.SetCurSel(at);
  }
  UpdateRestoreButton();
  return TRUE;
}

CString CDlgWorkSpaceSet::PublicCopyOf(const CString& StrPath) const {
  CString folder = CPathFactory::GetPublicWorkspacePath();
  // A separator is added only if the folder lacks one: /pub and D:/ws/a.wsp give /pub/a.wsp. An
  // empty folder yields the bare file name.
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/' && folder[folder.GetLength() - 1] != u'\\')
    folder += u"/";
  return folder + FileNameOf(StrPath);
}

void CDlgWorkSpaceSet::UpdateRestoreButton() {
  const int sel = m_List.m_hWnd ? m_List.GetCurSel() : -1;
  std::error_code ec;
  // Restoring is offered only if the public folder holds a regular file of the same name. The
  // error_code form reports a failed lookup as false instead of throwing.
  const bool has = sel >= 0 && sel < m_aPaths.GetSize() && fs::is_regular_file(Native(PublicCopyOf(m_aPaths[sel])), ec);
  if (CWnd* b = GetDlgItem(IDC_RESTORE)) b->EnableWindow(has);
}

void CDlgWorkSpaceSet::OpenSelected() {
  const int sel = m_List.GetCurSel();
  if (sel < 0 || sel >= m_aPaths.GetSize()) return;
  if (m_fnCloseAllPages) m_fnCloseAllPages();
  // Shrinks the dialog to nothing so that it does not cover the screen during the load; it has to
  // live on until EndDialog.
  MoveWindow(0, 0, 0, 0);
  LoadWorkspaceFile(m_aPaths[sel]);
  // IDOK says that a listed row was chosen. The result of the load is not part of it.
  EndDialog(IDOK);
}

void CDlgWorkSpaceSet::RestoreDefault() {
  const int sel = m_List.GetCurSel();
  if (sel < 0 || sel >= m_aPaths.GetSize()) return;
  const fs::path target = Native(m_aPaths[sel]), source = Native(PublicCopyOf(m_aPaths[sel]));
  // the public copy goes beside the file first, so a failed copy leaves the file as it was
  fs::path temp = target;
  // The temporary file is in the target's own folder, so the rename stays on one file system and
  // can replace the old file in one step.
  temp += ".restore";
  std::error_code ec;
  if (!fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(temp, ec);
    LgMessageBox(u"恢复默认工作区文件失败!", AppTitle(), MB_ICONEXCLAMATION);
    return;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    LgMessageBox(u"恢复默认工作区文件失败!", AppTitle(), MB_ICONEXCLAMATION);
    return;
  }
  if (m_fnCloseAllPages) m_fnCloseAllPages();
  ShowWindow(SW_HIDE);
  LoadWorkspaceFile(m_aPaths[sel]);
  // Ends with IDCANCEL although the file was restored and a load attempted here, so a caller can
  // tell this from OpenSelected, which ends with IDOK.
  EndDialog(IDCANCEL);
}

bool CDlgWorkSpaceSet::LoadWorkspaceFile(const CString& StrPath) {
  std::error_code ec;
  if (!fs::is_regular_file(Native(StrPath), ec)) {
    LgMessageBox(u"您所查看的页面文件不存在!", AppTitle(), MB_ICONEXCLAMATION);
    return false;
  }
  // read where it lies: the file keeps its name throughout
  TiXmlDocument doc;
  // The file must parse, have a root element and carry a data attribute equal to WorkSpace in any
  // letter case. Other XML files are refused before the current path changes.
  const bool read = LoadTiXmlDoc(doc, StrPath.GetString(), TIXML_ENCODING_UTF8) && doc.RootElement();
  const char* kind = read ? doc.RootElement()->Attribute("data") : nullptr;
  if (!kind || CString(qtstr::FromUtf8(kind)).CompareNoCase(u"WorkSpace") != 0) {
    LgMessageBox(u"文件解析出错,请选择其他工作区文件!", AppTitle(), MB_ICONEXCLAMATION);
    return false;
  }
  // Recorded before the callback runs, so code called from there already sees the new path.
  if (CQintorApp* app = GetQintorApp()) app->m_StrCurWorkspacePath = StrPath;
  // False if no callback is set or if it returns 0.
  return m_fnLoadWorkspace && m_fnLoadWorkspace(qtstr::ToUtf8(StrPath).c_str()) != 0;
}

// ---- naming a workspace ----

CDlgWspName::CDlgWspName(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDlgWspName::OnInitDialog() {
  CDialog::OnInitDialog();
  m_List.SubclassDlgItem(IDC_LIST, this);
  m_aPaths.RemoveAll();
  m_aSystem.RemoveAll();
  if (CQintorApp* app = GetQintorApp()) {
    CStringArray names, paths;
    app->GetWorkspaceShowNames(names);
    app->GetWorkspacePaths(paths);
    // The three arrays are read by one index, so the shortest sets the limit.
    const INT_PTR n = std::min({names.GetSize(), paths.GetSize(), app->m_aWspFileInfo.GetSize()});
    // Walks backwards and inserts at row 0, which keeps the original order: for A, B, C it inserts
    // C, then B, then A.
    for (INT_PTR i = n - 1; i >= 0; --i) {
      T_WspFileInfo& info = app->m_aWspFileInfo[i];
      // Entries whose version starts with 100. are not listed. They go to m_aSystem, where
      // IsReservedName finds them and keeps their names from being taken.
      if (info.m_StrVersion.Left(4) == u"100.") {
        m_aSystem.Add(info);
        continue;
      }
      const int at = m_List.InsertString(0, names[i]);
      m_List.SetItemColor(at, kItemText, kItemBack, m_iKind);
      // Inserted at the same place as the list row; skipped entries enter neither, so row and path
      // stay in step.
      m_aPaths.InsertAt(0, paths[i]);
    }
  }
  if (CWnd* e = GetDlgItem(IDC_NAME)) e->SetFocus();
  // FALSE tells the dialog manager to leave the focus on the name field set above.
  return FALSE;
}

CString CDlgWspName::EntryText(int i) const {
  CString s;
  if (i >= 0 && i < m_List.GetCount()) m_List.GetText(i, s);
  return s;
}

bool CDlgWspName::IsReservedName(const CString& StrName) const {
  for (INT_PTR i = 0; i < m_aSystem.GetSize(); ++i) {
    const T_WspFileInfo& s = m_aSystem[i];
    // The added dot makes the match end at the name: alpha hits alpha.wsp but not alpha2.wsp. The
    // shown name has to be equal in full.
    if (FileNameOf(s.m_StrFilePath).Find(StrName + u".") == 0 || s.m_StrShowName == StrName) return true;
  }
  return false;
}

// Returns the message to show, or an empty string for an accepted name. Names of 1 to 20 UTF-16
// units pass the length test.
CString CDlgWspName::CheckName(const CString& StrName) const {
  if (StrName.IsEmpty()) return u"名称不能为空!";
  if (StrName.GetLength() >= 21) return u"名称过长!";
  for (const char16_t* word : {u".wsp", u".pgf", u".vmg", u"默认", u"system"})
    if (StrName.Find(word) >= 0) return u"名称中包含系统关键字,请重新命名!";
  if (IsReservedName(StrName)) return u"名称中包含系统关键字,请重新命名!";
  return CString();
}

void CDlgWspName::RemoveFile(const CString& StrPath) {
  std::error_code ec;
  if (fs::exists(Native(StrPath), ec)) fs::remove(Native(StrPath), ec);
  // Set even if there was no file to remove: it tells the caller which listed path is being
  // replaced.
  m_StrResultPath = StrPath;
}

void CDlgWspName::OnOK() {
  CString name;
  GetDlgItemText(IDC_NAME, name);
  name.Trim();
  const CString refusal = CheckName(name);
  if (!refusal.IsEmpty()) {
    LgMessageBox(refusal, AppTitle(), MB_ICONEXCLAMATION);
    return;
  }
  m_StrName = name;
  m_iFlags |= KFlagName;
  for (int i = 0; i < m_List.GetCount(); ++i)
    if (EntryText(i).CompareNoCase(name) == 0) {
      if (LgMessageBox(u"此文件已存在,是否覆盖?", AppTitle(), MB_YESNO) != IDYES) return;
      if (i < m_aPaths.GetSize()) RemoveFile(m_aPaths[i]);
      break;
    }
  EndDialog(IDOK);
}

void CDlgWspName::OnDblClk() {
  const int sel = m_List.GetCurSel();
  if (sel < 0 || sel >= m_aPaths.GetSize()) return;
  if (LgMessageBox(u"是否覆盖本文件?", AppTitle(), MB_YESNO) != IDYES) return;
  m_StrName = EntryText(sel);
  SetDlgItemText(IDC_NAME, m_StrName);
  m_iFlags |= KFlagName;
  // The name comes from the list, so CheckName is not run; otherwise the outcome matches
  // confirming an overwrite in OnOK.
  RemoveFile(m_aPaths[sel]);
  EndDialog(IDOK);
}

void CDlgWspName::DeleteSelected() {
  const int sel = m_List.GetCurSel();
  if (sel < 0 || sel >= m_aPaths.GetSize()) {
    LgMessageBox(u"请选中需要删除的工作区文件", AppTitle(), MB_ICONEXCLAMATION);
    return;
  }
  // The workspace in use is refused before anything is asked or changed.
  if (m_aPaths[sel].CompareNoCase(CurrentWorkspace()) == 0) {
    LgMessageBox(u"不能删除当前正在使用的工作区文件", AppTitle(), MB_ICONEXCLAMATION);
    return;
  }
  CString question;
  question.Format(u"确认删除文件: %s ?", EntryText(sel).GetString());
  if (LgMessageBox(question, AppTitle(), MB_YESNO) != IDYES) return;
  m_iFlags |= KFlagDeleted;
  // Copied first, because RemoveAt takes the entry out and moves the later ones down. Row and path
  // go together to keep the indexes equal.
  const CString path = m_aPaths[sel];
  m_List.DeleteString(sel);
  m_aPaths.RemoveAt(sel);
  std::error_code ec;
  fs::remove(Native(path), ec);
}
