// The connection settings: the preferred quote server and the per-user proxy,
// with a test connection through the proxy. Runs modally on the UI thread;
// the test client reports on its own thread, and its reports reach the user
// as message boxes shown on the UI thread.
#pragma once

#include <memory>

#include "AfxDialog.h"
#include "LoginFiles.h"
#include "SocketClient.h"

enum : UINT { IDD_CONNECT_SET = 163, kMsgProxyTestResult = WM_USER + 0x163 };

class CDlgConnectSet : public CDialog, public CSocketNotify {
 public:
  explicit CDlgConnectSet(CWnd* pParent = nullptr);
  ~CDlgConnectSet() override;

  void SetProxySetting(const T_ProxySetting& Setting) { m_Stored = Setting; }
  void SetInitData(const CString& StrUser, int32_t bUseProxy, int iServerIndex, int32_t bManualPreferred,
                   int32_t bGreenChannel);
  // The dialog's own reader: the given user, else the data centre's user.
  bool LoadProxyInfo(const CString& StrUser);
  bool SaveProxyInfo();
  // Whether OK could not write the proxy file (no user, or the write failed).
  bool SaveFailed() const { return m_bSaveFailed; }
  bool SaveUserServerIndex();
  void LoadServerList();
  void EnableProxyControls(bool bOn);
  // The host the proxy test connects to (port 80): QTERM_PROXY_TEST_HOST,
  // else a well-known public web host.
  static CString ProxyTestHost();

  // CSocketNotify (socket thread): the result goes to the UI thread.
  void OnSocketConnected() override;
  void OnSocketRecvOneOrMore() override {}
  void OnSocketError() override;

  int32_t m_bGreenChannel = 0;
  int32_t m_bUseProxy = 0;
  int32_t m_bManualPreferred = 0;
  int m_iKindChoice = -1;
  int m_iPort = 0;
  CString m_StrAddress, m_StrProxyUser, m_StrProxyPwd;
  T_ProxySetting m_Stored;
  int m_iStoredKind = 0;
  CString m_StrUser;
  int m_iServerIndex = 0;
  CArray<T_HostInfo, T_HostInfo&> m_aServers;
  CComboBox m_ServerList;  // 1549
  // Whether the last test's box was shown (tests read it; the box texts
  // are "Connected!" and "SocketError!").
  CString m_StrLastTestResult;

  afx_msg void OnUseProxy();
  afx_msg void OnTestProxy();
  afx_msg void OnSock4Proxy();
  afx_msg void OnSock5Proxy();
  afx_msg void OnHttpProxy();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnTestResult(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ChooseKind(int iChoice);
  void WriteControls();
  bool ReadControls();
  std::unique_ptr<CSocketClient> m_pTestClient;
  bool m_bSaveFailed = false;
};
