// The log-in dialog: server list, remembered users, registered, guest and
// offline log-in, the data centre's progress messages, the drawn face.
//
// Unattended log-in (what a start script writes before it starts quoteterm):
//   config/server_info.xml  <XMLDATA><QuoteInfo><Server ServerName="..."
//        ServerIp="http://127.0.0.1:<sign-on port>" ServerPort="<quote port>"/>
//        </QuoteInfo></XMLDATA>
//     ServerIp is the sign-on service's base address; the quote connection
//     goes to the host of ServerIp at ServerPort (the chosen server first,
//     the others of the list as its fail-over).
//   config/sys_config.xml   <CustomCfg defuser="<guest>"/>
//     the guest account; its password (made by the script, none is shipped)
//     is the first line of the file QTERM_DEFAULT_PASSWORD_FILE names, a
//     file of the user's own that nobody else may read (a defpwd attribute
//     is still taken, but keeps the password in clear).
//   config/user_info.xml    <XMLDATA><UserInfo><User UserName="<guest>"
//        bSave="1" bLastUser="1" ServerIndex="0" bAutoLogin="1"/>
//        </UserInfo></XMLDATA>
//     the guest remembered without a password takes the configured one; a
//     plain UserPwd is still read. The first save keeps the password
//     protected. With the last user's automatic log-in set (and allowed: the
//     start-up's first start), the dialog logs in 100 ms after it opens; a
//     user equal to the guest account counts as the guest.
//   The dialog ends with IDOK once the data centre has synchronised the
//   markets (message 0x62B).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AbsCenterManager.h"
#include "AfxDialog.h"
#include "LoginDialog.h"
#include "LoginFiles.h"
#include "NCButton.h"

namespace Gdiplus {
class Image;
}

enum : UINT {
  IDD_NEW_LOGIN = 592,
  kTimerAutoLogin = 111,
  kTimerOptimizer = 61215891,
  kMsgTraceText = 0x999,
  kMsgPageCommand = 0xBCD,
  // what the user name and password edits take from the keyboard
  kUserNameLimit = 50,
  kPasswordLimit = 20,
};

class CDlgNewLogin : public CDialog, public CAbsLoginDialog {
 public:
  // The data centre comes from the observer's document (the application's
  // document) or, where there is none, from SetCenterManager.
  CDlgNewLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent);
  ~CDlgNewLogin() override;

  // CAbsLoginDialog: the first start allows the automatic log-in.
  void SetFirstStart(int32_t bFirstStart) override { m_bAutoLoginAllowed = bFirstStart; }
  INT_PTR DoModal() override { return CDialog::DoModal(); }
  void SetAutoLoginAllowed(int32_t bAllowed) { m_bAutoLoginAllowed = bAllowed; }
  void SetCenterManager(CAbsCenterManager* pCenter) { m_pCenter = pCenter; }
  CAbsCenterManager* GetCenter() const;

  // How the dialog ended (-1 while open): IDOK or IDCANCEL.
  int GetEndCode() const { return m_iEndCode; }

  // Files and steps, public for the connection dialogs and the tests.
  void ReadServerList(int32_t& bFound, int32_t& bSecond);
  int ReadUsers();
  int StoreUser();
  bool LoadProxyInfo();
  int RequestSignon(int iServerIndex);  // -1: the retry index
  void DoLogin(bool bGuest);
  void OnGuestLogin();

  // Page commands (RegisterLoginDlgNativeCalls puts them into the page
  // bridge's table). Refused (false) without the data centre or once the
  // user is logged in; SkinFaceConfig always answers.
  bool OnOtherPageMsg();
  bool OnCloseCefCell(int iBrowserId, const std::string& StrParams);
  bool OnGetUser(std::string& StrReply);
  bool OnSkinFaceConfig(std::string& StrReply);
  // The same in the bridge's delegate form (browser id, command, content,
  // parameters, answer out).
  bool OnJsMsg(int iId, const std::string& StrCmd, const std::string& StrName, const std::string& StrParams,
               std::string& StrOut);
  bool OnJsCloseCefCell(int iId, const std::string& StrCmd, const std::string& StrName, const std::string& StrParams,
                        std::string& StrOut);
  bool OnJsGetUser(int iId, const std::string& StrCmd, const std::string& StrName, const std::string& StrParams,
                   std::string& StrOut);
  bool OnJsSkinFaceConfig(int iId, const std::string& StrCmd, const std::string& StrName,
                          const std::string& StrParams, std::string& StrOut);

  // What the status lines and the progress show.
  CString GetStatusText() const { return m_StrStatus1; }
  CString GetStatusText2() const { return m_StrStatus2; }
  int GetProgressPos() const { return m_iProgressPos; }
  int GetProgressUpper() const { return m_iProgressUpper; }
  int GetRetryIndex() const { return m_iRetryIndex; }
  const CString& GetSignonAddress() const { return m_StrSignonAddress; }
  const CString& GetLastPasswordValue() const { return m_StrLastPasswordValue; }
  const CArray<T_HostInfo, T_HostInfo&>& GetServers() const { return m_aServers; }
  const CArray<T_UsersInfo, T_UsersInfo&>& GetUsers() const { return m_aUsers; }
  CNCButton* GetDrawnButton(UINT nId);
  // Runs inside the modal loop once the window is up (tests drive it here).
  void SetStartedHook(std::function<void(CDlgNewLogin&)> f) { m_StartedHook = std::move(f); }

  // Advert links open only when they are http or https addresses.
  static bool IsOpenableLink(const CString& StrLink);
  // A press on the banner opens the log-in advert's link; true when opened.
  bool OpenBannerAdvert();
  // The server list handed to the data centre: the chosen server first.
  static void BuildQuoteServers(const CArray<T_HostInfo, T_HostInfo&>& aHosts, int iFirst,
                                CArray<_ServerInfo, _ServerInfo&>& aOut);

  CString m_StrUserName, m_StrPassword;
  int32_t m_bSavePwd = 1;
  int32_t m_bAutoLogin = 0;
  int32_t m_bAutoLoginAllowed = 1;
  int32_t m_bShowScToolBar = 0;
  int32_t m_iServerIndex = 0;
  int32_t m_iRetryIndex = 0;
  int32_t m_bGuest = 0;
  int32_t m_bUseProxy = 0;
  int32_t m_bGreenChannel = 0;
  int32_t m_bSortByHand = 0;
  T_ProxySetting m_ProxySetting;
  CProxyInfo m_ProxyForCenter;  // the document's record where there is a document

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnAuthenticated(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAuthFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnProgressText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMarketsReady(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRequestConfig(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSignonAnswersReady(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnServerConnected(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStep60C(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStep60D(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStep60E(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStep60F(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStep611(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStep612(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStep645(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChooseServer(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrivateDataReady(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTraceText(WPARAM wParam, LPARAM lParam);
  // 0xBCD: a posted page command (a T_WebCallParam the handler deletes);
  // 0xBCE: a bridge function run on this thread.
  afx_msg LRESULT OnWebCallParam(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRunBridgeJob(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Clears the page bridge while its registrations are still this dialog's.
  void LeaveBridge();
  HWND m_hBridgeWnd = nullptr;
  void Finish(int iCode);
  void LayoutFace();
  void LoadPictures();
  void ReleasePictures();
  void DrawFace(CDC* pDC, bool bCaptionOnly);
  void ShowStageState();
  void SetStatus(const CString& StrText);
  void SetStatus2(const CString& StrText);
  void StepProgress() { ++m_iProgressPos; }
  void TakeTexts();
  void ShowTexts();
  void ShowCheckPictures();
  void OnSettings();
  void OnLanguage(bool bSimplified);
  void OnUserNameChanged();
  void OfflineLogin();
  void EndAttempt();
  // After an attempt no server answered: the offline log-in of the remembered
  // user is offered (when there is one).
  // The offline log-in of the last user offered, after the reason no server answered.
  void OfferOfflineLogin(const CString& StrReason);
  // No quote server took the connection in the rounds given: the attempt ends.
  void GiveUpQuoteConnect();
  void SayKeyNotice();
  const T_UsersInfo* FirstLastUser() const;
  int HitButton(CPoint pt) const;

  CAbsLoginDlgObserver* m_pObserver = nullptr;
  CAbsCenterManager* m_pCenter = nullptr;
  CArray<T_HostInfo, T_HostInfo&> m_aServers;
  std::vector<int32_t> m_aBackupPorts;
  CArray<T_UsersInfo, T_UsersInfo&> m_aUsers;
  T_HostInfo m_DefaultHost;
  CString m_StrSignonAddress;
  CString m_StrLastPasswordValue;
  CString m_StrStatus1, m_StrStatus2;
  int m_iProgressUpper = 0, m_iProgressPos = 0;
  // connections lost before any quote server took one (-1: not connecting)
  int m_iQuoteLost = -1;
  int m_iEndCode = -1;
  int m_iExtraTop = 100;
  std::map<UINT, CNCButton> m_mapButtons;
  int m_iHoverButton = -1, m_iPressedButton = -1;
  bool m_bTracking = false;
  std::map<std::string, Gdiplus::Image*> m_mapImages;
  CFont m_fontLabels;
  std::function<void(CDlgNewLogin&)> m_StartedHook;
};

// The log-in dialog's table of page commands (command "msg": the command
// alone, then "CloseCefCell", "GetUser", "SkinFaceConfig"), with the dialog
// as the bridge's notify window (0xBCD) and the same trusted origins as the
// main frame's table. Called when the dialog initialises.
void RegisterLoginDlgNativeCalls(CDlgNewLogin* pDlg);

// The factory the start-up uses (registered when this library loads).
CAbsLoginDialog* CreateNewLoginDialog(CAbsLoginDlgObserver* pObserver, CWnd* pParent);
