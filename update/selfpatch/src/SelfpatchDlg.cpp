/*
 * Waits in a modal dialog until patcher has ended, copies the files its list names and starts
 * patcher again. OnInitDialog checks that there is work to do and starts the timer; OnTimer does
 * the rest, either waiting on, giving up at the limit or applying the list. The list's path is
 * relative, so the program folder must be made current before the first tick.
 */
#include "SelfpatchDlg.h"

#include "Clock.h"
#include "MessageBox.h"
#include "UpdateCommon.h"
#include "UpdateDialogs.h"
#include "UpdateLists.h"

namespace {
// clang-format off
const T_UpdDlgItem kSelfpatchItems[] = {
  {u"Static", 1000, u"正在应用更新...", WS_VISIBLE | SS_CENTER, 7, 30, 196, 20},
  {u"Button", 1,    u"退出(&E)",        WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 80, 62, 50, 14},
};
// clang-format on
}  // namespace

BEGIN_MESSAGE_MAP(CselfpatchDlg, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

INT_PTR CselfpatchDlg::DoModal() {
  m_aTemplate = BuildUpdateDialogTemplate(u"更新更新程序",
                                          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE | DS_CENTER,
                                          210, 90, kSelfpatchItems, std::size(kSelfpatchItems));
  // The dialog is given a pointer into m_aTemplate, which is a member so that it stays valid while
  // the dialog runs.
  InitModalIndirect(reinterpret_cast<const DLGTEMPLATE*>(m_aTemplate.data()), nullptr);
  return CDialog::DoModal();
}

BOOL CselfpatchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetProgramFolderCurrent();
  // This process counts as one, so more than one means a second selfpatch is at work on the same
  // files.
  if (CountProcessesUsing(GetProgramPath()) > 1) {
    EndDialog(IDCANCEL);
    PostQuitMessage(0);
    return TRUE;
  }
  bool found = false;
  const CString arg = GetCommandLineToken(GetOwnCommandLine(), 1, &found);
  if (!found || arg.IsEmpty()) {
    EndDialog(IDCANCEL);
    PostQuitMessage(0);
    return TRUE;
  }
  m_StrRestartArg = arg + u" selfpatch";
  m_nWaitStart = qtclock::NowMs();
  // The first look comes after a second; later ones follow every kPollMs.
  SetTimer(1, 1000, nullptr);
  SetDlgItemText(1000, u"正在等待patcher.exe退出!");
  return TRUE;
}

void CselfpatchDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != 1) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  if (CountProcessesUsing(GetProgramFolder() + u"patcher.exe") > 0) {
    if (qtclock::NowMs() - m_nWaitStart < kWaitLimitMs) {
      // Setting timer 1 again replaces it, so there is still just one.
      SetTimer(1, kPollMs, nullptr);
      return;
    }
    // patcher never ended: nothing is copied over a running program
    KillTimer(1);
    UpdateMessageBox(m_hWnd, u"等待patcher.exe退出超时, 更新没有完成, 请关闭patcher后重新启动本程序.", u"提示", MB_OK);
    EndDialog(IDCANCEL);
    PostQuitMessage(0);
    return;
  }
  // Stopped before anything that may open a box, whose message loop would deliver further ticks
  // and apply the list twice.
  KillTimer(1);
  SetDlgItemText(1000, u"正在应用更新...");
  if (ApplyCoverFileList(u".\\patcher.d\\UpCoverFileList.xml", m_hWnd)) {
    // Only a fully applied list is deleted, and before the restart, so the new patcher does not
    // find it again.
    DeleteFileForced(u".\\patcher.d\\UpCoverFileList.xml");
    RestartPatcher();
  } else {
    UpdateMessageBox(m_hWnd, u"更新应用失败, 程序无法启动! 你可以需要重新安装本程序.", u"提示", MB_OK);
  }
  EndDialog(IDOK);
  PostQuitMessage(0);
}

void CselfpatchDlg::RestartPatcher() {
  if (!StartProgram(GetProgramFolder() + u"patcher.exe", m_StrRestartArg))
    UpdateMessageBox(m_hWnd, u"运行更新进程失败, 你可能需要重新安装本软件", u"错误", MB_ICONERROR | MB_OK);
}

void CselfpatchDlg::OnOK() {
  if (UpdateMessageBox(m_hWnd, u"确定要退出吗?", u"提示", MB_YESNOCANCEL) == IDYES) EndDialog(IDOK);
}
// Escape and the close box ask the same question as the button.
void CselfpatchDlg::OnCancel() { OnOK(); }

BOOL CselfpatchApp::InitInstance() {
  CselfpatchDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  // FALSE ends the program without a main message loop, as the dialog has already done the work.
  return FALSE;
}
