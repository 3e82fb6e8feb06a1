/*
 * Edits a user's proxy and server choice, saves them on OK and can try the proxy with a test
 * connection. LoadProxyInfo must run before the dialog opens for the stored setting to appear:
 * OnInitDialog copies m_Stored to the working members, which WriteControls and ReadControls
 * exchange with the controls. The proxy kind has two numberings, m_iStoredKind with 1, 2, 3 for
 * HTTP, SOCKS4, SOCKS5, and m_iKindChoice, which is one less. The test client reports through
 * callbacks that only post a message, and OnTestResult then shows the outcome.
 */
#include "DlgConnectSet.h"

#include <cstdlib>

#include "Language.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorApp.h"

BEGIN_MESSAGE_MAP(CDlgConnectSet, CDialog)
ON_BN_CLICKED(1119, OnUseProxy)
ON_BN_CLICKED(1026, OnTestProxy)
ON_BN_CLICKED(1120, OnSock4Proxy)
ON_BN_CLICKED(1121, OnSock5Proxy)
ON_BN_CLICKED(1122, OnHttpProxy)
ON_MESSAGE(kMsgProxyTestResult, OnTestResult)
END_MESSAGE_MAP()

CDlgConnectSet::CDlgConnectSet(CWnd* pParent) : CDialog(IDD_CONNECT_SET, pParent) {
  m_pTestClient = std::make_unique<CSocketClient>(*this);
  m_pTestClient->Construct();
}

// The client was given a reference to this dialog, so it goes first, while the members its
// callbacks use still exist.
CDlgConnectSet::~CDlgConnectSet() { m_pTestClient.reset(); }

CString CDlgConnectSet::ProxyTestHost() {
  const char* env = std::getenv("QTERM_PROXY_TEST_HOST");
  // An unset or empty environment variable falls back to the built-in host.
  return env && *env ? qtstr::FromUtf8(env) : CString(u"www.example.com");
}

void CDlgConnectSet::SetInitData(const CString& StrUser, int32_t bUseProxy, int iServerIndex, int32_t bManualPreferred,
                                 int32_t bGreenChannel) {
  m_StrUser = StrUser;
  m_bUseProxy = bUseProxy;
  m_iServerIndex = iServerIndex;
  m_bManualPreferred = bManualPreferred;
  m_bGreenChannel = bGreenChannel;
}

// An empty name stands for the user of the document's data centre. On false, m_StrUser has already
// been set, but the proxy members keep their values.
bool CDlgConnectSet::LoadProxyInfo(const CString& StrUser) {
  CString user = StrUser;
  if (user.IsEmpty())
    if (CQintorDoc* doc = GetAppDocument())
      if (doc->m_pAbsCenterManager) user = doc->m_pAbsCenterManager->GetUserName();
  m_StrUser = user;
  if (user.IsEmpty()) return false;
  // Read into locals so that a failed read cannot leave a half-filled m_Stored.
  T_ProxySetting s;
  int32_t use = 0, green = 0;
  if (!ReadProxyFile(user, s, use, green)) return false;
  m_Stored = s;
  m_bUseProxy = use;
  return true;
}

BOOL CDlgConnectSet::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"163");
  // Address and port are set before ChooseKind, because it replaces a zero port and writes the
  // members to the controls. A kind other than 1 to 3 leaves no choice made.
  switch (m_Stored.m_iKind) {
    case 1:
    case 3:
      m_StrAddress = m_Stored.m_StrAddress;
      m_iPort = m_Stored.m_iPort;
      m_StrProxyUser = m_Stored.m_StrUserName;
      m_StrProxyPwd = m_Stored.m_StrPassword;
      // Stored kind 3 becomes choice 2, and ChooseKind adds the one back, so m_iStoredKind is 3
      // again.
      ChooseKind(m_Stored.m_iKind == 1 ? 0 : 2);
      break;
    case 2:
      m_StrAddress = m_Stored.m_StrAddress;
      m_iPort = m_Stored.m_iPort;
      m_StrProxyUser.Empty();
      m_StrProxyPwd.Empty();
      ChooseKind(1);
      break;
    default: break;
  }
  LoadServerList();
  // If the combo box cannot be attached, filling is skipped, and OnOK then keeps the index it was
  // given.
  CComboBox* list = m_ServerList.SubclassDlgItem(1549, this) ? &m_ServerList : nullptr;
  if (list) {
    list->ResetContent();
    for (INT_PTR i = 0; i < m_aServers.GetSize(); ++i) list->AddString(LgConvertTS(m_aServers[i].m_StrName));
    // With 3 servers, index 2 is kept, while 3 or -1 selects the first entry.
    const bool first = m_aServers.IsEmpty() || m_iServerIndex < 0 || m_iServerIndex >= m_aServers.GetSize();
    list->SetCurSel(first ? 0 : m_iServerIndex);
  }
  // This only hides the button: a stored kind 3 is still loaded, and saved again unless another
  // kind is clicked.
  if (CWnd* sock5 = GetDlgItem(1121)) sock5->ShowWindow(SW_HIDE);
  // Comes after the kind is chosen, since it reads radio 1120 to decide about the user name and
  // password fields.
  EnableProxyControls(m_bUseProxy != 0);
  WriteControls();
  return TRUE;
}

void CDlgConnectSet::LoadServerList() {
  m_aServers.RemoveAll();
  std::vector<int32_t> ports;
  int32_t found = 0;
  // The ports and the found value are not needed here and are dropped.
  ReadServerListFile(m_aServers, ports, nullptr, found);
}

void CDlgConnectSet::EnableProxyControls(bool bOn) {
  for (UINT id : {1098u, 1123u, 1124u, 1125u, 1026u, 1120u, 1121u, 1122u})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bOn);
  // The loop above has just enabled the user name and password fields; SOCKS4 uses neither here,
  // so they are switched off again.
  if (bOn && IsDlgButtonChecked(1120))
    for (UINT id : {1124u, 1125u})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
}

void CDlgConnectSet::OnUseProxy() {
  // The member holds the state, and the box is set to match it, whatever the click did to the box
  // itself.
  m_bUseProxy = !m_bUseProxy;
  CheckDlgButton(1119, m_bUseProxy ? BST_CHECKED : BST_UNCHECKED);
  EnableProxyControls(m_bUseProxy != 0);
}

// Takes 0 for HTTP, 1 for SOCKS4 and 2 for SOCKS5, the same order as ids. Without a window it
// still sets the members and skips the controls.
void CDlgConnectSet::ChooseKind(int iChoice) {
  static const UINT ids[] = {1122, 1120, 1121};
  if (m_hWnd)
    for (int i = 0; i < 3; ++i) CheckDlgButton(ids[i], i == iChoice ? BST_CHECKED : BST_UNCHECKED);
  const bool sock4 = iChoice == 1;
  if (sock4) {
    m_StrProxyUser.Empty();
    m_StrProxyPwd.Empty();
  }
  if (m_hWnd)
    for (UINT id : {1124u, 1125u})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!sock4 && m_bUseProxy);
  // Only a zero port gets a default: 0 becomes 80 for HTTP and 1080 for the others, while 8080
  // stays through a change of kind.
  if (m_iPort == 0) m_iPort = iChoice == 0 ? 80 : 1080;
  m_iKindChoice = iChoice;
  m_iStoredKind = iChoice + 1;
  if (m_hWnd) WriteControls();
}

void CDlgConnectSet::OnHttpProxy() { ChooseKind(0); }
void CDlgConnectSet::OnSock4Proxy() { ChooseKind(1); }
void CDlgConnectSet::OnSock5Proxy() { ChooseKind(2); }

void CDlgConnectSet::WriteControls() {
  CheckDlgButton(1657, m_bGreenChannel ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1119, m_bUseProxy ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1545, m_bManualPreferred ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(1098, m_StrAddress);
  SetDlgItemInt(1123, static_cast<UINT>(m_iPort), FALSE);
  SetDlgItemText(1124, m_StrProxyUser);
  SetDlgItemText(1125, m_StrProxyPwd);
}

// The port is read first, so one that is not a number leaves the members unchanged and makes OnOK
// and OnTestProxy stop.
bool CDlgConnectSet::ReadControls() {
  BOOL ok = TRUE;
  const UINT port = GetDlgItemInt(1123, &ok, FALSE);
  if (!ok) {
    LgMessageBoxOwner(m_hWnd, u"请输入一个整数。", u"", MB_ICONEXCLAMATION);
    return false;
  }
  m_iPort = static_cast<int>(port);
  GetDlgItemText(1098, m_StrAddress);
  GetDlgItemText(1124, m_StrProxyUser);
  GetDlgItemText(1125, m_StrProxyPwd);
  m_bGreenChannel = IsDlgButtonChecked(1657) ? 1 : 0;
  m_bManualPreferred = IsDlgButtonChecked(1545) ? 1 : 0;
  return true;
}

void CDlgConnectSet::OnTestProxy() {
  // Each test gets a new client, and the assignment destroys the previous one.
  m_pTestClient = std::make_unique<CSocketClient>(*this);
  m_pTestClient->Construct();
  if (!m_bUseProxy || m_iKindChoice < 0 || !ReadControls()) return;
  CProxyInfo proxy;
  proxy.m_iProxyType = m_iKindChoice + 1;
  proxy.m_StrProxyHost = m_StrAddress;
  proxy.m_iProxyPort = m_iPort;
  proxy.m_StrUserName = m_StrProxyUser;
  proxy.m_StrUserPwd = m_StrProxyPwd;
  m_pTestClient->SetProxy(proxy);
  m_pTestClient->ConnectServer(ProxyTestHost(), 80);
}

void CDlgConnectSet::OnSocketConnected() {
  // Posted, so that the message box opens from the window's queue and not inside the client's
  // callback.
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgProxyTestResult, 1, 0);
}

void CDlgConnectSet::OnSocketError() {
  if (m_hWnd) ::PostMessageW(m_hWnd, kMsgProxyTestResult, 0, 0);
}

LRESULT CDlgConnectSet::OnTestResult(WPARAM wParam, LPARAM) {
  m_StrLastTestResult = wParam ? u"Connected!" : u"SocketError!";
  const CString caption = GetQintorApp() && GetQintorApp()->m_pszAppName ? GetQintorApp()->m_pszAppName : u"";
  LgMessageBoxOwner(m_hWnd, m_StrLastTestResult, caption, MB_ICONEXCLAMATION | MB_OK);
  return 0;
}

// Saves the members, not the controls, so ReadControls must have run before, as in OnOK.
bool CDlgConnectSet::SaveProxyInfo() {
  T_ProxySetting s;
  s.m_iKind = m_iStoredKind;
  s.m_StrAddress = m_StrAddress;
  s.m_iPort = m_iPort;
  s.m_StrUserName = m_StrProxyUser;
  s.m_StrPassword = m_StrProxyPwd;
  return SaveProxyFile(m_StrUser, m_bUseProxy, s, m_bGreenChannel);
}

bool CDlgConnectSet::SaveUserServerIndex() {
  // The leading :: is needed: without it the name would find this member, which takes no
  // arguments.
  return ::SaveUserServerIndex(m_StrUser, m_iServerIndex, static_cast<int>(m_aServers.GetSize()));
}

void CDlgConnectSet::OnOK() {
  // An unreadable port keeps the dialog open with nothing saved.
  if (!ReadControls()) return;
  if (m_ServerList.m_hWnd) m_iServerIndex = m_ServerList.GetCurSel();
  // The dialog closes with IDOK even when saving fails; the caller learns of it from
  // m_bSaveFailed.
  m_bSaveFailed = !SaveProxyInfo();
  SaveUserServerIndex();
  EndDialog(IDOK);
}
