// The IM launcher: a hidden window that starts the external IM client
// ("chatdesk.exe" in "IM/ImBin/" below the program folder) for the user's
// IM account, watches the client's login log and starts it again on the
// errors that call for it, and brings the client up through its tray window.
// The IM password is kept protected in the user's settings and reaches the
// client through its standard input, never its command line; only the client
// this launcher started is ever ended. UI thread only.
#pragma once

#include <map>

#include "AfxWin.h"

class CDlgIm : public CDialog {
 public:
  enum { IDD = 579 };
  static constexpr UINT_PTR kLoginCheckTimerId = 101010, kRelaunchTimerId = 101011;
  static constexpr UINT kLoginCheckPeriod = 30000, kRelaunchDelay = 1000;
  static constexpr UINT kTrayMessage = 0x47D;

  explicit CDlgIm(CWnd* pParent = nullptr);
  ~CDlgIm() override;
  void SetVisible(bool bVisible);
  bool IsInstalled() const { return m_bInstalled; }
  void Launch(const CString& StrLoginName);
  void ActivateTray();
  // Ends the client this launcher started; false when none runs.
  bool KillClient();
  // The error code of the client's login log: 0 without a log, 0xFFFFFF without a code.
  unsigned ReadLoginErrorCode() const;

  const CString& GetImFolder() const { return m_StrImFolder; }
  const CString& GetAccount() const { return m_StrAccount; }
  int GetClientPid() const { return m_iClientPid; }
  int GetLoginChecks() const { return m_iChecks; }
  bool IsCheckRunning() const { return m_bCheckRunning; }

  // The user's IM settings: the password protected at rest, the table of
  // login names to IM accounts ("login=account;...").
  static bool SaveImPassword(const CString& StrPassword);
  static CString LoadImPassword();
  static void SaveAccountTable(const std::map<CString, CString>& mapAccounts);
  static std::map<CString, CString> LoadAccountTable();
  // The program folder the IM folder lies below (tests point it elsewhere).
  static void SetProgramFolder(const CString& StrFolder) { s_StrProgramFolder = StrFolder; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override { delete this; }
  void StartClient();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnClose();
  afx_msg LRESULT On84C(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()

  bool m_bVisible = false;
  bool m_bInstalled = false;
  CString m_StrAccount;
  CString m_StrPassword;
  CString m_StrImFolder;
  HWND m_hTray = nullptr;
  std::map<CString, CString> m_mapAccounts;
  int m_iClientPid = 0;
  int m_iChecks = 0;
  bool m_bCheckRunning = false;
  static inline CString s_StrProgramFolder;
};
