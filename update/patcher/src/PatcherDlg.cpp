#include "PatcherDlg.h"

#include <ctime>

#include "Clock.h"
#include "Menu.h"
#include "MessageBox.h"
#include "UpdateCommon.h"
#include "UpdateDialogs.h"
#include "UpdateDownload.h"

UINT CpatcherDlg::s_nOfferDelayMs = 200;

namespace {
const char16_t kPtMainCover[] = u".\\patcher.d\\UpdateCoverFileList.xml";
}  // namespace

BEGIN_MESSAGE_MAP(CpatcherDlg, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_SYSCOMMAND()
ON_WM_SIZE()
END_MESSAGE_MAP()

CpatcherDlg::CpatcherDlg() : CDialog() {
  m_aTemplate = BuildUpdateDialogTemplate(u"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER, 237,
                                          126, nullptr, 0);
}

CpatcherDlg::~CpatcherDlg() {
  m_bClosing = true;
  if (m_checkThread.joinable()) m_checkThread.join();
  if (m_applyThread.joinable()) m_applyThread.join();
}

INT_PTR CpatcherDlg::DoModal() {
  m_bModal = true;
  InitModalIndirect(reinterpret_cast<const DLGTEMPLATE*>(m_aTemplate.data()), nullptr);
  return CDialog::DoModal();
}

BOOL CpatcherDlg::CreateModeless() {
  m_bModal = false;
  return CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(m_aTemplate.data()), nullptr);
}

BOOL CpatcherDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetProgramFolderCurrent();
  m_pageResult.Create(this);
  m_pageOffer.Create(this);
  m_pageStatus.Create(this);
  m_pageDownload.Create(this);
  ShowPage(&m_pageStatus);
  LoadUpdateConfig(m_config, &m_StrInstalledVersion, ServerTimeQuery());
  CString title;
  title.Format(u"%s - 自动升级", m_config.m_StrAppTitle.GetString());
  SetWindowText(title.GetString());
  AddTrayIcon();
  m_nTaskbarCreated = RegisterWindowMessageW(u"TaskbarCreated");
  m_nLoaderMsg = LoaderMessageId();
  SetProgramFolderCurrent();
  const bool locked = LockSingleInstance(kPatcherLockFile);
  const CString line = GetOwnCommandLine();
  bool found = false;
  const CString first = GetCommandLineToken(line, 1, &found);
  if (found && !first.IsEmpty()) {
    m_StrFirstArg = first;
    if (first.CompareNoCase(u"QINTOR") != 0) {
      m_bManual = false;
      if (first.Left(7).CompareNoCase(u"Loader=") == 0) m_StrLoaderName = first.Mid(7);
    }
  }
  if (!locked) {
    Quit(0);
    return TRUE;
  }
  m_bAfterSelfpatch = GetCommandLineToken(line, 2).CompareNoCase(u"selfpatch") == 0;
  GetWindowRect(&m_rcSaved);
  if (m_bManual || m_bAfterSelfpatch) {
    m_config.m_nTipTime = 0;
    SaveUpdateCfg(m_config);
    ShowWindow(SW_SHOW);
  } else {
    MoveWindow(0, 0, 0, 0);
    SetTimer(2, 1, nullptr);
  }
  SetTimer(1, 10, nullptr);
  return TRUE;
}

void CpatcherDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == 2) {
    KillTimer(2);
    ShowWindow(SW_HIDE);
    MoveWindow(0, 0, m_rcSaved.Width(), m_rcSaved.Height());
    CenterWindow();
  } else if (nIDEvent == 1) {
    KillTimer(1);
    ApplyLeftoverAndStartCheck();
  }
}

void CpatcherDlg::OnDestroy() {
  m_bClosing = true;
  SignalLoader(0);
  RemoveTrayIcon();
  CDialog::OnDestroy();
}

void CpatcherDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == SC_MINIMIZE) {
    ShowWindow(SW_HIDE);
    return;
  }
  CDialog::OnSysCommand(nID, lParam);
}

void CpatcherDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED && m_bForcedInProgress) ShowWindow(SW_HIDE);
}

void CpatcherDlg::OnCancel() { Quit(0); }

void CpatcherDlg::Quit(int code) {
  if (m_bQuit) return;
  m_bQuit = true;
  m_nExitCode = code;
  if (CpatcherApp* app = dynamic_cast<CpatcherApp*>(AfxGetApp())) app->m_nExitCode = code;
  if (m_bModal) EndDialog(code);
}

LRESULT CpatcherDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_nTaskbarCreated && message == m_nTaskbarCreated) {
    AddTrayIcon();
    return 0;
  }
  switch (message) {
    case WM_PATCHER_TRAY:
      if (lParam == WM_LBUTTONUP || lParam == WM_LBUTTONDBLCLK || lParam == WM_RBUTTONUP) {
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
      }
      return 0;
    case WM_PATCHER_CHECKDONE: OnCheckDone(); return 0;
    case WM_PATCHER_SELFPATCHED: Quit(0); return 0;
    case WM_PATCHER_APPLIED: ShowUpdateDone(); return 0;
    case WM_PATCHER_DECISION: OnUpdateDecision(wParam == 1); return 0;
    case WM_PATCHER_RUNONUI: (*reinterpret_cast<const std::function<void()>*>(lParam))(); return 0;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CpatcherDlg::RunOnUi(const std::function<void()>& fn) {
  if (m_bClosing || !::IsWindow(m_hWnd)) return;
  ::SendMessageW(m_hWnd, WM_PATCHER_RUNONUI, 0, reinterpret_cast<LPARAM>(&fn));
}

int CpatcherDlg::Box(const CString& text, const CString& caption, UINT type) {
  return UpdateMessageBox(m_hWnd, text, caption, type);
}

void CpatcherDlg::ShowPage(CWnd* page) {
  for (CWnd* p : {static_cast<CWnd*>(&m_pageResult), static_cast<CWnd*>(&m_pageOffer),
                  static_cast<CWnd*>(&m_pageStatus), static_cast<CWnd*>(&m_pageDownload)})
    if (p->GetSafeHwnd()) p->ShowWindow(p == page ? SW_SHOW : SW_HIDE);
}

void CpatcherDlg::ShowResult(const CString& text, const CString& caption, int seconds) {
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  ShowPage(&m_pageResult);
  m_pageResult.SetUp(text, caption, seconds);
  // a forced update hid the minimised window: bring it back, not just mapped minimised
  ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow();
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CpatcherDlg::ShowError(const CString& text, const CString& caption, int seconds) {
  SignalLoader(0);
  ShowResult(text, caption, seconds);
}

void CpatcherDlg::ShowUpdateDone() { ShowResult(u"更新已经完成, 下次启动客户端将会生效.", u"更新完成", 10); }

void CpatcherDlg::SignalLoader(WPARAM wParam) {
  const UINT id = m_nLoaderMsg.exchange(0);
  if (id != 0) BroadcastLoaderMessage(id, wParam);
}

void CpatcherDlg::SetStatusText(const CString& text) {
  if (m_pageStatus.GetSafeHwnd()) m_pageStatus.SetDlgItemText(1000, text.GetString());
}

void CpatcherDlg::AddTrayIcon() {
  // no notification area here: the icon's state and tip stand in for it
  m_bTrayIcon = true;
  m_StrTrayTip.Format(u"%s - 自动升级", m_config.m_StrAppTitle.GetString());
  if (m_StrTrayTip.GetLength() > 127) m_StrTrayTip = m_StrTrayTip.Left(127);
}

void CpatcherDlg::RemoveTrayIcon() { m_bTrayIcon = false; }

void CpatcherDlg::ApplyLeftoverAndStartCheck() {
  if (FileExists(kPtMainCover)) {
    SetStatusText(u"正在应用上次的更新...");
    if (ApplyCoverFileList(kPtMainCover, m_hWnd))
      DeleteFileForced(kPtMainCover);
    else
      ShowError(u"更新应用失败, 程序无法启动! 你可以需要重新安装本程序.", u"错误", 10);
  }
  try {
    m_checkThread = std::thread([this] { UpdateCheckThread(this); });
  } catch (...) {
    ShowError(u"启动下载文件失败!", u"错误", 10);
  }
}

int CpatcherDlg::UpdateCheckThread(CpatcherDlg* dlg) {
  std::vector<CString> servers = dlg->m_config.m_aServers;
  if (servers.size() >= 2) {
    dlg->RunOnUi([dlg] { dlg->SetStatusText(u"选择最快的服务器..."); });
    SortServersBySpeed(servers);
  }
  dlg->RunOnUi([dlg] { dlg->SetStatusText(u"正在下载更新列表.."); });
  const ListFetch fetched = FetchUpdateList(servers);
  if (fetched != ListFetch::Ok) {
    dlg->RunOnUi([dlg, fetched] {
      dlg->ShowWindow(SW_SHOWNORMAL);
      dlg->ShowError(fetched == ListFetch::BadSignature ? u"更新列表签名错误, 请检查网络或重新安装本程序."
                                                        : u"下载更新列表失败, 请检查网络或重新安装本程序.",
                     u"错误", 10);
    });
    return -1;
  }
  dlg->RunOnUi([dlg] { dlg->SetStatusText(u"正在解析更新列表.."); });
  T_UpdateEvaluation ev;
  // a loader whose fallback has started the terminal (or is about to: the
  // start is claimed once) is no forced restart
  const bool canForce = dlg->m_nLoaderMsg != 0 && !dlg->m_StrLoaderName.IsEmpty() &&
                        !InstanceLockFree(kLoaderLockFile) && ClaimTerminalStart("patcher");
  const bool ok = ParseUpdateFileList(
      u".\\patcher.d\\UpdateFileList.xml", GetProgramFolder(), dlg->m_config.m_StrUpdateTime, canForce,
      [dlg](WPARAM w) { dlg->SignalLoader(w); }, &ev);
  if (!ok) {
    dlg->RunOnUi([dlg] { dlg->ShowError(u"解析更新列表失败.", u"错误", 10); });
    return -1;
  }
  dlg->m_StrListTime = ev.m_StrListTime;
  dlg->m_bForceUpdate = ev.m_bForceUpdate;
  dlg->m_bForcedInProgress = ev.m_bChanges && ev.m_bForceUpdate && canForce;
  dlg->m_StrContent = ev.m_StrContent;
  if (ev.m_bChanges) {
    dlg->m_aMain = ev.m_aMain;
    dlg->m_aOwn = ev.m_aOwn;
    dlg->m_aLoader = ev.m_aLoader;
    dlg->m_aSync = ev.m_aSync;
  }
  if (!dlg->m_bClosing) dlg->PostMessage(WM_PATCHER_CHECKDONE, 0, 0);
  return 0;
}

void CpatcherDlg::OnCheckDone() {
  if (!m_aMain.empty() || !m_aOwn.empty() || !m_aLoader.empty() || !m_aSync.empty()) {
    if (!(m_bAfterSelfpatch || m_bManual || m_bForcedInProgress ||
          static_cast<int64_t>(std::time(nullptr)) >= m_config.m_nTipTime)) {
      Quit(0);
      return;
    }
    if (!IsWindowVisible()) {
      ShowWindow(SW_SHOW);
      SetForegroundWindow();
      ::FlashWindow(m_hWnd, TRUE);
    }
    if (m_bAfterSelfpatch)
      PostMessage(WM_PATCHER_DECISION, 1, 0);
    else
      OfferUpdate();
    return;
  }
  if (m_bForcedInProgress) {
    // the loader was told to wait and the installation already matches the list (an earlier apply was
    // rolled forward, or a list republished with a new time): record the time, then start the terminal
    OnUpdateDecision(true);
  } else if (m_bForceUpdate && m_bAfterSelfpatch)
    StartLoaderProgram();
  else if (m_bAfterSelfpatch)
    ShowUpdateDone();
  else if (m_bManual)
    ShowResult(u"你所用的程序已是最新版本.", u"没有更新", 10);
  else
    Quit(0);
}

void CpatcherDlg::OfferUpdate() {
  if (m_bForcedInProgress) {
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    PostMessage(WM_PATCHER_DECISION, 1, 0);
    return;
  }
  if (s_nOfferDelayMs) qtclock::SleepMs(s_nOfferDelayMs);
  ShowPage(&m_pageOffer);
  m_pageOffer.SetDlgItemText(1000, u"系统已有新版本, 是否完成升级?");
  CString v;
  v.Format(u"当前版本: %s", m_StrInstalledVersion.GetString());
  m_pageOffer.SetDlgItemText(1006, v.GetString());
  CString content;
  content.Format(u"升级内容:\r\n%s", m_StrContent.GetString());
  if (content.GetLength() > 1023) content = content.Left(1023);
  m_pageOffer.SetDlgItemText(1008, content.GetString());
  m_pageOffer.ShowWindow(SW_SHOW);
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CpatcherDlg::OnUpdateDecision(bool accept) {
  if (accept) {
    if (m_applyThread.joinable()) return;  // one apply per run
    try {
      m_applyThread = std::thread([this] { UpdateApplyThread(this); });
    } catch (...) {
      Box(u"创建下载线程失败!", u"错误", MB_OK);
    }
    return;
  }
  CDlgTipTime tip;
  tip.m_pParentWnd = this;
  if (tip.DoModal() == IDOK)
    m_config.m_nTipTime = static_cast<int64_t>(std::time(nullptr)) + static_cast<int64_t>(tip.m_nDays) * 86400;
  else
    m_config.m_nTipTime = 0;
  SaveUpdateCfg(m_config);
  Quit(0);
}

bool CpatcherDlg::ApplyMainCoverList() {
  SetStatusText(u"正在应用更新...");
  const UpdateBoxFn box = [this](HWND owner, const CString& t, const CString& c, UINT type) {
    int answer = IDCANCEL;
    RunOnUi([&] { answer = Box(t, c, type); });
    return answer;
  };
  if (ApplyCoverFileList(kPtMainCover, m_hWnd, box)) {
    DeleteFileForced(kPtMainCover);
    return true;
  }
  RunOnUi([this] { ShowError(u"更新应用失败, 程序无法启动! 你可能需要重新安装本程序.", u"错误", 10); });
  return false;
}

void CpatcherDlg::StartSelfpatch() {
  if (!StartProgram(GetProgramFolder() + u"selfpatch.exe", m_StrFirstArg))
    ShowError(u"运行更新进程失败, 你可能需要重新安装本软件", u"错误", 10);
}

void CpatcherDlg::StartLoaderProgram() {
  if (m_StrLoaderName.IsEmpty()) return;
  // the name comes from the command line: a program of this folder only
  if (!IsSafeListPath(m_StrLoaderName) || m_StrLoaderName.FindOneOf(u"\\/") >= 0 ||
      !StartProgram(GetProgramFolder() + m_StrLoaderName, u"patcher")) {
    ShowError(u"运行加载进程失败, 你可能需要重新安装本软件", u"错误", 10);
    return;
  }
  SetRunFailMarker(true);
}

int CpatcherDlg::UpdateApplyThread(CpatcherDlg* dlg) {
  auto ui = [dlg](const std::function<void()>& fn) { dlg->RunOnUi(fn); };
  // a forced update that fails leaves the installed terminal to start: the loader told to wait has gone
  auto startInstalled = [&] {
    for (int i = 0; i < 200 && !dlg->m_bClosing && !InstanceLockFree(kLoaderLockFile); ++i) qtclock::SleepMs(50);
    ui([dlg] { dlg->StartLoaderProgram(); });
  };
  auto result = [&](const char16_t* text, int seconds) {
    if (dlg->m_bForcedInProgress) {
      const CString shown = CString(text) + u", 已启动当前安装的版本.";
      startInstalled();
      ui([dlg, shown, seconds] { dlg->ShowResult(shown, u"错误", seconds); });
      return;
    }
    ui([dlg, text, seconds] { dlg->ShowResult(text, u"错误", seconds); });
  };
  auto status = [&](const CString& text) { ui([dlg, text] { dlg->SetStatusText(text); }); };
  const UpdateBoxFn box = [dlg](HWND, const CString& t, const CString& c, UINT type) {
    int answer = IDOK;
    dlg->RunOnUi([&] { answer = dlg->Box(t, c, type); });
    return answer;
  };
  if (dlg->m_bForcedInProgress) ui([dlg] { dlg->ShowWindow(SW_MINIMIZE); });
  ui([dlg] { dlg->ShowPage(&dlg->m_pageDownload); });
  const CString folder = GetProgramFolder();
  if (!dlg->m_aMain.empty()) {
    if (!DownloadUpdateFiles(dlg->m_hWnd, dlg->m_aMain, &dlg->m_pageDownload, &dlg->m_pageDownload, box)) {
      result(u"下载更新失败", 0);
      return 0;
    }
    if (!WriteCoverFileList(dlg->m_aMain, dlg->m_StrListTime, kPtMainCover)) {
      result(u"创建更新文件列表失败", 0);
      return 0;
    }
    for (const CString& wait : dlg->m_config.m_aWaitApps) {
      bool listed = false;
      for (const T_UpdateFile& e : dlg->m_aMain) listed = listed || e.m_StrPath.CompareNoCase(wait) == 0;
      if (!listed || !IsSafeListPath(wait)) continue;
      CString text;
      text.Format(u"正在等待%s退出", wait.GetString());
      status(text);
      for (int i = 0; i < 10 && !dlg->m_bClosing; ++i) {
        if (CountProcessesUsing(folder + wait) < 1) break;
        qtclock::SleepMs(1000);
      }
    }
    status(u"应用更新文件");
    if (!dlg->ApplyMainCoverList()) {
      result(u"应用更新失败", 0);
      return 0;
    }
  }
  WriteSyncDirFileList(dlg->m_aSync, dlg->m_StrListTime, u".\\patcher.d\\LoaderSyncDirFileList.xml");
  if (!dlg->m_aOwn.empty()) {
    if (!DownloadUpdateFiles(dlg->m_hWnd, dlg->m_aOwn, &dlg->m_pageDownload, &dlg->m_pageDownload, box)) {
      result(u"下载更新失败", 0);
      return 0;
    }
    if (!WriteCoverFileList(dlg->m_aOwn, dlg->m_StrListTime, u".\\patcher.d\\UpCoverFileList.xml")) {
      result(u"创建更新文件列表失败", 0);
      return 0;
    }
    ui([dlg] { dlg->StartSelfpatch(); });
    dlg->m_config.m_StrUpdateTime = dlg->m_StrListTime;
    SaveUpdateCfg(dlg->m_config);
    if (!dlg->m_bClosing) dlg->PostMessage(WM_PATCHER_SELFPATCHED, 0, 0);
    return 0;
  }
  if (!dlg->m_aLoader.empty()) {
    if (!DownloadUpdateFiles(dlg->m_hWnd, dlg->m_aLoader, &dlg->m_pageDownload, &dlg->m_pageDownload, box)) {
      result(u"下载更新失败 ", 0);
      return 0;
    }
    if (!WriteCoverFileList(dlg->m_aLoader, dlg->m_StrListTime, u".\\patcher.d\\LoaderCoverFileList.xml")) {
      result(u"创建更新文件列表失败", 0);
      return 0;
    }
  }
  dlg->m_config.m_StrUpdateTime = dlg->m_StrListTime;
  SaveUpdateCfg(dlg->m_config);
  const bool nothingChanged = dlg->m_aMain.empty() && dlg->m_aLoader.empty() && dlg->m_aSync.empty();
  if (dlg->m_bForcedInProgress) {
    // the loader told to wait keeps its lock until it has ended, and the one
    // started again before then would be refused: wait for it, less than its
    // own 20 s fallback
    startInstalled();
    if (nothingChanged) {
      ui([dlg] { dlg->Quit(0); });
      return 0;
    }
  }
  if (!dlg->m_bClosing) dlg->PostMessage(WM_PATCHER_APPLIED, 0, 0);
  return 0;
}

BOOL CpatcherApp::InitInstance() {
  CpatcherDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_nExitCode = dlg.m_nExitCode;
  m_pMainWnd = nullptr;
  return FALSE;
}
