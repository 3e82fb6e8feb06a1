// patcher's main window: the modes of its command line, the single-instance
// lock, the start-up timers, the check and apply threads and the pages.
//
// Thread contract: the window and its pages belong to the UI thread. The
// check thread and the apply thread hand everything to it through
// RunOnUi (a sent message) and the posted messages WM_USER+3..+6; the lists
// and flags are written by the check thread before WM_USER+3 and read by
// the apply thread after the UI thread started it. Both threads are joined
// before the window object goes.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "AfxDialog.h"
#include "PatcherPages.h"
#include "UpdateLists.h"
#include "WinApp.h"

#define WM_PATCHER_TRAY (WM_USER + 1)
#define WM_PATCHER_CHECKDONE (WM_USER + 3)
#define WM_PATCHER_SELFPATCHED (WM_USER + 4)
#define WM_PATCHER_APPLIED (WM_USER + 5)
#define WM_PATCHER_DECISION (WM_USER + 6)
#define WM_PATCHER_RUNONUI (WM_USER + 20)

class CpatcherDlg : public CDialog {
 public:
  enum { IDD = 102 };
  CpatcherDlg();
  ~CpatcherDlg() override;

  INT_PTR DoModal() override;
  // Modeless, for tests.
  BOOL CreateModeless();
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  void ShowPage(CWnd* page);
  void ShowResult(const CString& text, const CString& caption, int seconds);
  void ShowError(const CString& text, const CString& caption, int seconds);
  void ShowUpdateDone();
  void SignalLoader(WPARAM wParam);
  void SetStatusText(const CString& text);
  void ApplyLeftoverAndStartCheck();
  void OnCheckDone();
  void OfferUpdate();
  void OnUpdateDecision(bool accept);
  bool ApplyMainCoverList();
  void StartSelfpatch();
  void StartLoaderProgram();
  void AddTrayIcon();
  void RemoveTrayIcon();
  // Ends the run with the code (the program's exit code).
  void Quit(int code);
  // Runs fn on the UI thread and waits for it (from the worker threads).
  void RunOnUi(const std::function<void()>& fn);
  int Box(const CString& text, const CString& caption, UINT type);

  static int UpdateCheckThread(CpatcherDlg* dlg);
  static int UpdateApplyThread(CpatcherDlg* dlg);

  UINT m_nTaskbarCreated = 0;
  CRect m_rcSaved;
  CString m_StrListTime;
  T_UpdateConfig m_config;
  CString m_StrFirstArg = u"Qintor";
  bool m_bManual = true;
  bool m_bAfterSelfpatch = false;
  std::atomic<UINT> m_nLoaderMsg{0};
  bool m_bForcedInProgress = false;
  bool m_bForceUpdate = false;
  CString m_StrLoaderName;
  CString m_StrInstalledVersion;
  CString m_StrContent;
  std::vector<T_UpdateFile> m_aMain, m_aOwn, m_aLoader;
  std::vector<T_SyncDir> m_aSync;
  bool m_bTrayIcon = false;
  CString m_StrTrayTip;
  CDlgShowMsg m_pageResult;
  CDlgUpdateMsg m_pageOffer;
  CDlgCheckUpdate m_pageStatus;
  CDlgDownLoad m_pageDownload;
  // what the run ended with
  bool m_bQuit = false;
  int m_nExitCode = 0;
  bool m_bModal = false;
  // the offer waits this long before it shows (ms); tests set 0
  static UINT s_nOfferDelayMs;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<BYTE> m_aTemplate;
  std::thread m_checkThread, m_applyThread;
  std::atomic<bool> m_bClosing{false};
};

class CpatcherApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  int m_nExitCode = 0;
};
