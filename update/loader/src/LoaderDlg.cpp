/*
 * Finishes what the last update left pending, then hands over to the patcher or the terminal.
 * OnInitDialog takes the instance lock and either lets timer 1 run ApplyPendingLists or goes
 * straight to StartNext. After starting the patcher, the dialog waits for the loader message, with
 * timer 2 as the fallback; both paths can end in RunMainProgram. All list and program paths depend
 * on the current folder being the program folder, which OnInitDialog sets first.
 */
#include "LoaderDlg.h"

#include <tinyxml.h>

#include <cstdlib>

#include "AfxTime.h"
#include "FileSystem.h"
#include "MessageBox.h"
#include "UpdateCommon.h"
#include "UpdateDialogs.h"
#include "WinApp.h"

namespace {

// clang-format off
const T_UpdDlgItem kLoaderItems[] = {
  {u"Static", 1000, u"正在检查上次更新的文件..", WS_VISIBLE | SS_CENTER, 7, 30, 196, 20},
  {u"Button", 1,    u"退出(&E)",                WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 80, 62, 50, 14},
};
// clang-format on

const char16_t kLdCoverList[] = u".\\patcher.d\\LoaderCoverFileList.xml";
const char16_t kLdSyncList[] = u".\\patcher.d\\LoaderSyncDirFileList.xml";
// the patcher's list of an apply it did not finish
const char16_t kLdMainCover[] = u".\\patcher.d\\UpdateCoverFileList.xml";

// Turns a path into a key for comparison only: ./Skin/B.png and skin\b.png get the same one.
CString LdKey(const CString& path) {
  CString p = path;
  // Separators are unified first, so the loop below strips a leading "./" as well as ".\".
  ReplaceChar(p, u'/', u'\\');
  while (p.Left(2) == u".\\") p = p.Mid(2);
  return CString(qtsys::FoldNameCase(p.Str()).c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CLoaderDlg, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
END_MESSAGE_MAP()

CLoaderDlg::CLoaderDlg() : CDialog() {}
// Stop is also reached when Start never ran, as for a refused second instance.
CLoaderDlg::~CLoaderDlg() { m_listener.Stop(); }

INT_PTR CLoaderDlg::DoModal() {
  // The bytes are kept in a member because InitModalIndirect receives only a pointer to them and
  // the dialog is created later, in CDialog::DoModal.
  m_aTemplate = BuildUpdateDialogTemplate(u"更新应用",
                                          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE | DS_CENTER,
                                          210, 90, kLoaderItems, std::size(kLoaderItems));
  InitModalIndirect(reinterpret_cast<const DLGTEMPLATE*>(m_aTemplate.data()), nullptr);
  return CDialog::DoModal();
}

BOOL CLoaderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetProgramFolderCurrent();
  ReadLoaderCfg();
  // A second instance leaves here before it has a listener or a timer, so it touches no list and
  // starts no program. It leaves the run.fail.loader marker behind, which a successful start
  // clears.
  if (!LockSingleInstance(kLoaderLockFile)) {
    EndDialog(IDCANCEL);
    SetRunFailMarker(false);
    PostQuitMessage(0);
    return TRUE;
  }
  SetRunFailMarker(true);
  m_nLoaderMsg = LoaderMessageId();
  // The listener runs before anything can start the patcher, so an early message is not missed.
  m_listener.Start(LoaderMessageName(), m_hWnd, m_nLoaderMsg);
  if (FileExists(u"install.vemp")) {
    DeleteFileForced(u"install.vemp");
    if (PathExists(u"private")) {
      SYSTEMTIME t{};
      GetLocalTime(&t);
      CString first;
      first.Format(u"private_%04d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
      CString name = first;
      // Each try is built from the first name, so the suffixes do not pile up:
      // private_20261201080000, then private_20261201080000_1, then _2.
      for (unsigned long n = 1; PathExists(name) && n <= 100001; ++n) name.Format(u"%s_%lu", first.GetString(), n);
      MoveFileW(u"private", name.GetString());
    }
  }
  const CString arg = GetCommandLineToken(GetOwnCommandLine(), 1);
  m_bByPatcher = arg.CompareNoCase(u"patcher") == 0;
  // an interrupted apply is rolled forward before anything runs
  if (FileExists(kLdMainCover) || FileExists(kLdCoverList) || FileExists(kLdSyncList)) {
    // The apply is left to a timer so that OnInitDialog can return first and the status window is
    // there while files are copied.
    SetTimer(1, 1, nullptr);
  } else {
    ShowWindow(SW_HIDE);
    MoveWindow(0, 0, 0, 0);
    SetTimer(3, 1, nullptr);
    StartNext();
  }
  return TRUE;
}

// If LoaderCfg.xml cannot be loaded, the program name stays empty and RunMainProgram reports a
// failure. The default Qintor.exe applies only when the document loads but names no quoteterm.
void CLoaderDlg::ReadLoaderCfg() {
  TiXmlDocument doc;
  if (!LoadXmlFile(doc, u"LoaderCfg.xml")) return;
  TiXmlElement* root = doc.RootElement();
  const std::string main = ChildText(root, "quoteterm");
  m_StrMainProgram = main.empty() ? CString(u"Qintor.exe") : qtstr::FromUtf8(main);
  // the main program stays in the program folder
  if (!IsSafeListPath(m_StrMainProgram)) m_StrMainProgram.Empty();
  m_bLoadMainAtOnce = std::strtol(ChildText(root, "LoadMainAtOnce").c_str(), nullptr, 10) != 0;
}

void CLoaderDlg::StartNext() {
  // The argument "patcher" means the patcher has already had its turn; starting it again from here
  // would go round in a circle.
  if (m_bByPatcher)
    RunMainProgram();
  else
    StartPatcher();
}

void CLoaderDlg::StartPatcher() {
  const CString folder = GetProgramFolder();
  CString own;
  SplitPath(GetProgramPath(), nullptr, &own, nullptr);
  CString ext;
  SplitPath(GetProgramPath(), nullptr, nullptr, &ext);
  if (!ext.IsEmpty()) own += u"." + ext;
  const CString program = folder + u"patcher.exe";
  // The patcher is told the loader's own file name, for example Loader=loader where the program
  // has no extension.
  const CString arg = u"Loader=" + own;
  // this run's start is claimed anew: by the fallback below or by a forced update
  ResetTerminalStartClaim();
  // After two failed tries the terminal is started all the same, so a patcher that will not start
  // does not keep the user out.
  if (!StartProgram(program, arg) && !StartProgram(program, arg)) {
    ShowStartFailure();
    RunMainProgram();
    PostQuitMessage(0);
    return;
  }
  if (m_bLoadMainAtOnce) {
    RunMainProgram();
    return;
  }
  // Without a loader message within 20 seconds, OnTimer takes over.
  SetTimer(2, 20000, nullptr);
}

void CLoaderDlg::RunMainProgram() {
  if (m_StrMainProgram.IsEmpty() || !StartProgram(GetProgramFolder() + m_StrMainProgram, u"Loader")) {
    ShowStartFailure();
    // The window may have been hidden and shrunk to nothing by now, so it is brought back before
    // the error is shown.
    CenterWindow();
    ShowWindow(SW_SHOW);
    UpdateMessageBox(m_hWnd, u"运行主进程失败, 你可能需要重新安装本软件", u"错误", MB_ICONERROR | MB_OK);
  }
  EndDialog(IDOK);
}

LRESULT CLoaderDlg::OnLoaderMessage(WPARAM wParam, LPARAM) {
  // The fallback timer goes first, or it could fire and start the terminal a second time. A wParam
  // of 0 asks for the terminal; with any other value the loader just ends.
  KillTimer(2);
  if (wParam == 0) RunMainProgram();
  EndDialog(IDOK);
  PostQuitMessage(0);
  return 1;
}

LRESULT CLoaderDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The message id is known only at run time, so it is matched here and not in the message map.
  // The test for 0 keeps WM_NULL from matching before the id is set.
  if (m_nLoaderMsg != 0 && message == m_nLoaderMsg) return OnLoaderMessage(wParam, lParam);
  return CDialog::WindowProc(message, wParam, lParam);
}

void CLoaderDlg::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case 1:
      KillTimer(1);
      ApplyPendingLists();
      break;
    case 2:
      KillTimer(2);
      // The claim keeps this fallback and a forced update from both starting the terminal. While
      // it is refused and the patcher holds its lock, the question is put again every second.
      if (!ClaimTerminalStart("loader")) {
        // a forced update has the start: its word comes, unless the patcher has ended without one
        if (!InstanceLockFree(kPatcherLockFile)) {
          SetTimer(2, 1000, nullptr);
          break;
        }
      }
      RunMainProgram();
      PostQuitMessage(0);
      break;
    case 3: ShowWindow(SW_HIDE); break;
    default: break;
  }
  CDialog::OnTimer(nIDEvent);
}

void CLoaderDlg::OnPaint() { CDialog::OnPaint(); }

// The patcher's unfinished list comes first, then the folder clean-up, then the loader's own
// files. A cover list is deleted only after it was applied, so a failed or interrupted apply finds
// it again at the next start.
void CLoaderDlg::ApplyPendingLists() {
  SetStatusText(u"正在应用更新");
  if (FileExists(kLdMainCover)) {
    if (!ApplyCoverFileList(kLdMainCover, m_hWnd)) {
      ShowStartFailure();
      UpdateMessageBox(m_hWnd, u"更新应用失败, 程序无法启动!", u"提示", MB_OK);
      EndDialog(IDCANCEL);
      PostQuitMessage(0);
      return;
    }
    DeleteFileForced(kLdMainCover);
  }
  // The result can be ignored: after a failed read m_aSyncDirs is empty and CleanSyncDirs removes
  // nothing.
  ReadSyncDirList(kLdSyncList);
  CleanSyncDirs();
  DeleteFileForced(kLdSyncList);
  if (FileExists(kLdCoverList) && !ApplyCoverFileList(kLdCoverList, m_hWnd)) {
    ShowStartFailure();
    UpdateMessageBox(m_hWnd, u"更新应用失败, 程序无法启动!", u"提示", MB_OK);
    EndDialog(IDCANCEL);
    PostQuitMessage(0);
    return;
  }
  DeleteFileForced(kLdCoverList);
  if (m_bByPatcher) {
    StartNext();
  } else {
    ShowWindow(SW_HIDE);
    StartPatcher();
  }
}

bool CLoaderDlg::ReadSyncDirList(const CString& path) {
  // Cleared before anything can fail, so that folders from an earlier read are never cleaned by
  // mistake.
  m_aSyncDirs.clear();
  TiXmlDocument doc;
  if (!LoadXmlFile(doc, path)) return false;
  TiXmlElement* up = FindChildElement(doc.RootElement(), "UPGRADE");
  if (!up) return false;
  m_StrUpdateTime = Utf8ToCString(AttributeText(up, "UpdateTime").c_str());
  if (m_StrUpdateTime.IsEmpty()) m_StrUpdateTime = u"1970-00-00 00:00:00";
  std::vector<TiXmlElement*> dirs;
  CollectChildElements(up, dirs, "SyncDir");
  for (TiXmlElement* d : dirs) {
    T_SyncDir rec;
    rec.m_StrPath = Utf8ToCString(AttributeText(d, "Path").c_str());
    if (rec.m_StrPath.IsEmpty() || !IsSafeSyncDir(rec.m_StrPath)) continue;
    std::vector<TiXmlElement*> files;
    CollectChildElements(d, files, "File");
    for (TiXmlElement* f : files) {
      const CString p = Utf8ToCString(ChildText(f, "Path").c_str());
      if (!p.IsEmpty()) rec.m_aFiles.insert(p.Str());
    }
    // A folder without File entries is recorded too; with nothing to keep, CleanSyncDir removes
    // every file it finds there.
    m_aSyncDirs.push_back(rec);
  }
  return true;
}

void CLoaderDlg::CleanSyncDirs() {
  for (const T_SyncDir& d : m_aSyncDirs) CleanSyncDir(d, m_StrUpdateTime);
}

void CLoaderDlg::SetStatusText(const CString& text) { ::SetDlgItemTextW(m_hWnd, 1000, text.GetString()); }

void CLoaderDlg::ShowStartFailure() {
  SetStatusText(u"请检查程序是否已经在运行或重新安装本程序, 或重新启动电脑.");
  ::SetDlgItemTextW(m_hWnd, 1, u"关闭");
}

void CLoaderDlg::OnOK() {
  if (UpdateMessageBox(m_hWnd, u"确定要退出吗?", u"提示", MB_YESNOCANCEL) == IDYES) EndDialog(IDOK);
}

void CLoaderDlg::OnCancel() { OnOK(); }

bool RemoveSyncedFile(const CString& path, bool privateCopies, bool backup, const CString& timeText) {
  // Private copies are handled before the shared file goes; the result tells only whether the
  // shared file was deleted.
  if (privateCopies) BackupPrivateCopies(path, backup, timeText);
  return DeleteFileForced(path);
}

void CleanSyncDir(const T_SyncDir& record, const CString& updateTime) {
  // Checked again because this function can be called with a record that did not come from
  // ReadSyncDirList.
  if (!IsSafeSyncDir(record.m_StrPath)) return;
  std::set<std::u16string> keep;
  for (const std::u16string& f : record.m_aFiles) keep.insert(LdKey(CString(f.c_str())).Str());
  CDirEnumerator en;
  en.EnumerateTree(record.m_StrPath, true, false, true);
  for (const T_DirEntry& e : en.m_entries) {
    if (keep.count(LdKey(e.m_StrPath).Str())) continue;
    RemoveSyncedFile(e.m_StrPath, true, true, updateTime);
  }
}

BOOL CLoaderApp::InitInstance() {
  CLoaderDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // The dialog is a local object, so the pointer must not outlive it. FALSE then tells the
  // framework not to enter a message loop, as all work was done inside DoModal.
  m_pMainWnd = nullptr;
  return FALSE;
}
