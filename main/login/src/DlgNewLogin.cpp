/*
 * Runs the log-in window, from reading the stored accounts to the moment the markets are ready.
 * DoLogin checks the input and RequestSignon asks one sign-on server; what follows arrives as
 * window messages, whose handlers show the status and start the next step. The data centre's
 * log-in stage decides whether the controls are enabled and whether a new attempt may start. A
 * failed attempt goes through EndAttempt, and when no server could be reached an offline log-in
 * with the last user's data is offered. While its window exists, the dialog also answers commands
 * from web pages through the native-call dispatcher.
 */
#include "DlgNewLogin.h"

#include <json/json.h>

#include <algorithm>

#include "DlgConnectSet.h"
#include "DlgManual.h"
#include "FloatFormat.h"
#include "GdiPlus.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "NativeCallDispatcher.h"
#include "OptimizeServer.h"
#include "PathFactory.h"
#include "PrivateData.h"
#include "QintorApp.h"
#include "Shell.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "SysConfig.h"
#include "TextCoding.h"
#include "VersionText.h"
#include "WebHooks.h"

namespace {
// the plain text of a sign-on no server answered
constexpr char16_t kNoServerText[] = u"无法连接服务器，请检查网络连接后重试。";
constexpr char16_t kNoQuoteServerText[] = u"无法连接行情服务器，请检查网络连接后重试。";
// rounds over the quote server list before the log-in gives up
constexpr int kQuoteConnectRounds = 3;

constexpr int kLoginWidth = 800, kLoginHeight = 424, kCaption = 34;
constexpr UINT kEdits[] = {1546, 1547};

// Sizes for buttons whose picture is missing: they keep a clickable area.
struct T_ButtonSpec {
  UINT id;
  const char* picture;
  int w, h;
};

CString Tr(const char16_t* s) { return LgConvertTS(s); }

bool IsWebAddress(const CString& s) {
  return s.Left(7).CompareNoCase(u"http://") == 0 || s.Left(8).CompareNoCase(u"https://") == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNewLogin, CDialog)
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_NCHITTEST()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSELEAVE()
ON_WM_NCLBUTTONDOWN()
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_MESSAGE(kMsgAuthenticated, OnAuthenticated)
ON_MESSAGE(kMsgAuthFailed, OnAuthFailed)
ON_MESSAGE(kMsgLoginProgress, OnProgressText)
ON_MESSAGE(kMsgMarketsReady, OnMarketsReady)
ON_MESSAGE(kMsgRequestConfig, OnRequestConfig)
ON_MESSAGE(kMsgSignonAnswersReady, OnSignonAnswersReady)
ON_MESSAGE(kMsgServerConnected, OnServerConnected)
ON_MESSAGE(kMsgService60C, OnStep60C)
ON_MESSAGE(kMsgService60D, OnStep60D)
ON_MESSAGE(kMsgService60E, OnStep60E)
ON_MESSAGE(kMsgService60F, OnStep60F)
ON_MESSAGE(kMsgService611, OnStep611)
ON_MESSAGE(kMsgService612, OnStep612)
ON_MESSAGE(kMsgService645, OnStep645)
ON_MESSAGE(kMsgChooseServer, OnChooseServer)
ON_MESSAGE(kMsgPrivateDataReady, OnPrivateDataReady)
ON_MESSAGE(kMsgTraceText, OnTraceText)
ON_MESSAGE(kMsgPageCommand, OnWebCallParam)
ON_MESSAGE(CNativeCallDispatcher::kMsgRunOnNotifyThread, OnRunBridgeJob)
END_MESSAGE_MAP()

CDlgNewLogin::CDlgNewLogin(CAbsLoginDlgObserver* pObserver, CWnd* pParent)
    : CDialog(IDD_NEW_LOGIN, pParent), m_pObserver(pObserver) {
  m_DefaultHost = DefaultHostInfo();
}

CDlgNewLogin::~CDlgNewLogin() {
  // Does nothing if OnDestroy has already left the bridge; otherwise the dispatcher would keep
  // delegates bound to a deleted dialog.
  LeaveBridge();
  ReleasePictures();
}

CAbsCenterManager* CDlgNewLogin::GetCenter() const {
  // A centre set on the dialog goes before the document's. The result can be null, for example
  // without a document, so callers test it.
  if (m_pCenter) return m_pCenter;
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

CNCButton* CDlgNewLogin::GetDrawnButton(UINT nId) {
  auto it = m_mapButtons.find(nId);
  // The pointer leads into m_mapButtons and holds as long as that entry does; an unknown id gives
  // null.
  return it == m_mapButtons.end() ? nullptr : &it->second;
}

void CDlgNewLogin::Finish(int iCode) {
  // Stops a pending automatic log-in from starting once the dialog is ending.
  KillTimer(kTimerAutoLogin);
  m_iEndCode = iCode;
  EndDialog(iCode);
}

// ---- start --------------------------------------------------------------------------------------

BOOL CDlgNewLogin::OnInitDialog() {
  CDialog::OnInitDialog();
  CAbsCenterManager* center = GetCenter();
  CSysConfig* cfg = CSysConfig::Instance();
  m_iExtraTop = cfg->m_bThirdPartyLogin ? 54 : 100;
  LoadPictures();
  LayoutFace();
  if (CQintorApp* app = GetQintorApp()) SetWindowText(app->m_pszAppName ? app->m_pszAppName : u"");
  RegisterLoginDlgNativeCalls(this);
  // Remembered apart from m_hWnd, so that LeaveBridge can tell whether the dispatcher still points
  // at this window.
  m_hBridgeWnd = m_hWnd;

  // the default account's password may live only in the user's own private file
  if (cfg->m_StrGuestPwd.IsEmpty() && !cfg->m_StrGuestUser.IsEmpty()) cfg->m_StrGuestPwd = ReadDefaultPasswordFile();
  int32_t found = 0, second = 0;
  ReadServerList(found, second);
  // Without a stored list the default host is added, so that server index 0 has an entry.
  if (!found) m_aServers.Add(m_DefaultHost);
  if (!ReadUsers()) {
    m_bSavePwd = 0;
    m_StrUserName.Empty();
    m_StrPassword.Empty();
    m_bAutoLogin = 0;
    m_bShowScToolBar = 0;
  }
  ShowTexts();
  SetStatus2(CString());
  if (center) center->SetLoginWindow(m_hWnd);
  // the optimiser's window is this one from now on
  COptimizeServer::Instance()->SetOwner(m_hWnd);
  if (m_aUsers.IsEmpty()) {
    T_UsersInfo empty;
    m_aUsers.Add(empty);
  }
  m_iServerIndex = 0;
  // The last user's entry overrides the blank values set above; without such an entry the fields
  // stay as they are and the server index is 0.
  if (const T_UsersInfo* last = FirstLastUser()) {
    m_StrUserName = last->m_StrUserName;
    m_StrPassword = last->m_StrPassword;
    m_iServerIndex = last->m_iServerIndex;
    m_bSavePwd = last->m_bSave;
    m_bAutoLogin = last->m_bAutoLogin;
    m_bShowScToolBar = last->m_bShowScToolBar;
    ShowTexts();
  }
  SayKeyNotice();
  LoadProxyInfo();
  const bool offline = center && center->IsOfflineMode();
  // The guest entry is hidden in three cases: offline, a configured guest name with an '@', or
  // m_bMember off.
  bool hideGuest = offline || cfg->m_StrGuestUser.Find(u'@') >= 0;
  if (!cfg->m_bMember) {
    // With m_bMember off the two edit fields are locked, and the configured guest account is
    // filled in when both its name and its password are known.
    hideGuest = true;
    for (UINT id : kEdits)
      if (CWnd* e = GetDlgItem(id)) e->EnableWindow(FALSE);
    if (!cfg->m_StrGuestUser.IsEmpty() && !cfg->m_StrGuestPwd.IsEmpty()) {
      m_StrUserName = cfg->m_StrGuestUser;
      m_StrPassword = cfg->m_StrGuestPwd;
      m_bSavePwd = 1;
      ShowTexts();
    }
  }
  if (CWnd* guest = GetDlgItem(1557)) guest->ShowWindow(hideGuest ? SW_HIDE : SW_SHOW);
  if (CNCButton* b = GetDrawnButton(10002)) b->SetCaption(Tr(offline ? u"脱机登录" : u"登 录"), FALSE);
  // An automatic log-in needs the stored password, so the one tick brings the other; OnCommand
  // keeps the same rule.
  if (m_bAutoLogin) m_bSavePwd = 1;
  ShowCheckPictures();
  ShowStageState();
  // Goes through a timer so that OnInitDialog can finish first; OnTimer then presses the log-in
  // button.
  if (m_bAutoLogin && m_bAutoLoginAllowed) SetTimer(kTimerAutoLogin, 100, nullptr);
  SetForegroundWindow();
  TRACE(u"log-in dialog shown\n");
  if (m_StartedHook) {
    // The copy keeps the callable alive even if the hook replaces or clears m_StartedHook while it
    // runs.
    auto hook = m_StartedHook;
    hook(*this);
  }
  return TRUE;
}

void CDlgNewLogin::ReadServerList(int32_t& bFound, int32_t& bSecond) {
  bSecond = 0;
  ReadServerListFile(m_aServers, m_aBackupPorts, GetAppDocument(), bFound);
}

int CDlgNewLogin::ReadUsers() {
  const int result = ReadUsersFile(m_aUsers);
  // the default account remembered without its password has the configured one
  const CSysConfig* cfg = CSysConfig::Instance();
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i)
    if (m_aUsers[i].m_StrPassword.IsEmpty() && !cfg->m_StrGuestUser.IsEmpty() &&
        m_aUsers[i].m_StrUserName.CompareNoCase(cfg->m_StrGuestUser) == 0)
      m_aUsers[i].m_StrPassword = cfg->m_StrGuestPwd;
  return result;
}

// The pointer leads into m_aUsers: it is good until the array changes, as in ReadUsers or Add.
// Null means that no entry is marked as the last user.
const T_UsersInfo* CDlgNewLogin::FirstLastUser() const {
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i)
    if (m_aUsers[i].m_bLastUser) return &m_aUsers[i];
  return nullptr;
}

int CDlgNewLogin::StoreUser() {
  // The user may have edited the fields since they were filled, so they are read again before the
  // record is built.
  TakeTexts();
  T_UsersInfo u;
  u.m_StrUserName = m_StrUserName;
  u.m_StrPassword = m_StrPassword;
  // the sign-on may name the account otherwise: its folder is under that name, offline too
  if (CAbsCenterManager* center = GetCenter()) u.m_StrSignedOnName = center->GetUserName();
  u.m_bSave = m_bSavePwd;
  u.m_iServerIndex = m_iServerIndex;
  u.m_bAutoLogin = m_bAutoLogin;
  u.m_bShowScToolBar = m_bShowScToolBar;
  return StoreUserToFile(u, static_cast<int>(m_aServers.GetSize()));
}

bool CDlgNewLogin::LoadProxyInfo() {
  // Both switches are cleared first, so they are off when the file cannot be read.
  m_bUseProxy = 0;
  m_bGreenChannel = 0;
  return ReadProxyFile(m_StrUserName, m_ProxySetting, m_bUseProxy, m_bGreenChannel);
}

// ---- texts and states -----------------------------------------------------------------------------

void CDlgNewLogin::TakeTexts() {
  if (CWnd* e = GetDlgItem(1546)) e->GetWindowText(m_StrUserName);
  if (CWnd* e = GetDlgItem(1547)) e->GetWindowText(m_StrPassword);
}

void CDlgNewLogin::ShowTexts() {
  if (CWnd* e = GetDlgItem(1546)) e->SetWindowText(m_StrUserName);
  if (CWnd* e = GetDlgItem(1547)) e->SetWindowText(m_StrPassword);
}

void CDlgNewLogin::SetStatus(const CString& StrText) {
  m_StrStatus1 = LgTranslateTextDef(StrText);
  // The step count is added to the shown text only, not to m_StrStatus1. Position 3 of 8 appends "
  // (3/8)"; position 0, or one above the upper limit, appends nothing.
  CString shown = m_StrStatus1;
  if (m_iProgressUpper > 0 && m_iProgressPos >= 1 && m_iProgressPos <= m_iProgressUpper)
    shown.AppendFormat(u" (%d/%d)", m_iProgressPos, m_iProgressUpper);
  if (CWnd* s = GetDlgItem(1164)) s->SetWindowText(shown);
}

void CDlgNewLogin::SetStatus2(const CString& StrText) {
  m_StrStatus2 = LgTranslateTextDef(StrText);
  if (CWnd* s = GetDlgItem(1169)) {
    s->SetWindowText(m_StrStatus2);
    // Paints the text at once, so it is visible even if the thread goes straight on with long
    // work.
    s->UpdateWindow();
  }
}

void CDlgNewLogin::ShowCheckPictures() {
  // the ticked or plain picture; without pictures the pressed face shows the tick
  auto show = [this](UINT id, int32_t on) {
    CNCButton* b = GetDrawnButton(id);
    if (!b) return;
    auto img = m_mapImages.find(on ? "check" : "uncheck");
    if (img != m_mapImages.end()) {
      b->SetImage(img->second, FALSE);
      b->SetCheckStatus(FALSE, FALSE);
    } else {
      b->SetCheckStatus(on, FALSE);
    }
  };
  show(10004, m_bSavePwd);
  show(10005, m_bAutoLogin);
  if (m_hWnd) Invalidate(FALSE);
}

void CDlgNewLogin::ShowStageState() {
  CAbsCenterManager* center = GetCenter();
  if (!center) return;
  const int stage = center->GetLoginStage();
  // Idle and the two failed stages enable the controls, the two sign-on stages and the offline
  // start disable them, and at other stages the method returns without a change.
  bool idle = false;
  if (stage == ELSIdle || stage == ELSFailed || stage == ELSOfflineFailed)
    idle = true;
  else if (stage != ELSSigningOn && stage != ELSSigningOn2 && stage != ELSOfflineStart)
    return;
  for (UINT id : {1546u, 1547u, 1680u, 1681u, 1557u})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(idle && (id > 1547 || CSysConfig::Instance()->m_bMember));
  for (auto& [id, button] : m_mapButtons) {
    // Button 10001 is the cancel command; leaving it out keeps it usable while an attempt runs.
    if (id == 10001) continue;
    button.SetVisiable(TRUE);
    button.EnableButton(idle, FALSE);
  }
  // Only the idle stage clears the status: after a failure the text has to stay readable.
  if (stage == ELSIdle) {
    m_iProgressUpper = 0;
    m_iProgressPos = 0;
    SetStatus(CString());
  }
  Invalidate(FALSE);
}

// ---- commands -----------------------------------------------------------------------------------

BOOL CDlgNewLogin::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // every command needs the data centre
  if (!GetCenter()) return TRUE;
  // the labels and the guest text are notifying statics: only their clicks count
  if ((id == 1557 || id == 1558 || id == 1559) && code != STN_CLICKED) return TRUE;
  switch (id) {
    case IDOK:
    case 10002: DoLogin(false); return TRUE;
    case IDCANCEL:
    case 10001: Finish(IDCANCEL); return TRUE;
    case 10000: OnSettings(); return TRUE;
    case 10004:
    case 1558:
      m_bSavePwd = !m_bSavePwd;
      // The two ticks depend on each other: dropping the saved password drops the automatic
      // log-in, and choosing the automatic log-in below turns saving on.
      if (!m_bSavePwd) m_bAutoLogin = 0;
      ShowCheckPictures();
      return TRUE;
    case 10005:
    case 1559:
      m_bAutoLogin = !m_bAutoLogin;
      if (m_bAutoLogin) m_bSavePwd = 1;
      ShowCheckPictures();
      return TRUE;
    case 1557: OnGuestLogin(); return TRUE;
    case 1680:
    case 1681: OnLanguage(id == 1680); return TRUE;
    case 1546:
      // Other notifications of the name field are taken without effect, so only a real change of
      // the text reaches OnUserNameChanged.
      if (code == EN_CHANGE) OnUserNameChanged();
      return TRUE;
    case 10006:
    case 10007:
    case 10008: return TRUE;  // the service pages come with the embedded browser
    default: break;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgNewLogin::OnGuestLogin() {
  CSysConfig* cfg = CSysConfig::Instance();
  const CString title = GetQintorApp() && GetQintorApp()->m_pszAppName ? GetQintorApp()->m_pszAppName : u"";
  if (cfg->m_StrGuestUser.IsEmpty() || cfg->m_StrGuestPwd.IsEmpty()) {
    LgMessageBox(u"游客账户非法!", title, MB_ICONINFORMATION);
    return;
  }
  // A '#' in the configured guest name turns guest log-in off; the user is told to register
  // instead.
  if (cfg->m_StrGuestUser.Find(u'#') >= 0) {
    LgMessageBox(u"现不支持游客登录，请点击注册，使用注册帐号登录!", title, MB_ICONINFORMATION);
    return;
  }
  m_StrUserName = cfg->m_StrGuestUser;
  m_StrPassword = cfg->m_StrGuestPwd;
  ShowTexts();
  DoLogin(true);
}

void CDlgNewLogin::DoLogin(bool bGuest) {
  TakeTexts();
  CAbsCenterManager* center = GetCenter();
  if (!center) return;
  // a log-in asked for by hand stands for the automatic one
  KillTimer(kTimerAutoLogin);
  // an attempt under way keeps going: a second Enter or click must not reset it
  const int stage = center->GetLoginStage();
  // Returns without a message. It stands before SetGuestLogin, so that a second click cannot
  // change the kind of the attempt already running.
  if (stage != ELSIdle && stage != ELSFailed && stage != ELSOfflineFailed) return;
  center->SetGuestLogin(bGuest);
  // In offline mode no server is asked: the stored data of the last user is opened instead.
  if (center->IsOfflineMode()) {
    OfflineLogin();
    return;
  }
  m_bGuest = bGuest ? 1 : 0;
  if (CQintorApp* app = GetQintorApp()) app->m_bLoginKind = m_bGuest;
  // the frame's switches start as this account left them
  if (CQintorDoc* doc = GetAppDocument())
    for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i)
      if (m_aUsers[i].m_StrUserName == m_StrUserName) {
        // The first entry with exactly this name counts; for a name not in the list the document
        // keeps its present switch.
        doc->m_bShowScToolBar = m_aUsers[i].m_bShowScToolBar;
        break;
      }
  g_nLoginCmd1129Flag = 0;
  // Retries walk the list from its start, while the first request goes to the chosen server. With
  // three servers and index 2, repeated failures ask 2, 0, 1, 2, and then RequestSignon returns 0.
  m_iRetryIndex = 0;
  m_iProgressPos = 0;
  SetStatus(u"未登录");
  center->EndLoginAttempt();
  // For a guest this test is skipped; OnGuestLogin has already refused an incomplete guest
  // account.
  if (!bGuest && (m_StrUserName.IsEmpty() || m_StrPassword.IsEmpty())) {
    SetStatus(u"请输入账号/密码");
    return;
  }
  if (m_iServerIndex < 0) {
    LgMessageBox(u"请选择服务器", u"提示", MB_ICONINFORMATION);
    return;
  }
  // A remembered index can lie beyond a list that has become shorter; the first server is taken
  // then.
  if (m_iServerIndex >= m_aServers.GetSize()) m_iServerIndex = 0;
  COptimizeServer::Instance()->SetSortMode(m_bSortByHand ? 0 : 1);
  SetStatus(u"提示：认证中...");
  RequestSignon(m_iServerIndex);
}

// Asks the given server, or with -1 the next one of the retry walk. Returns 0 when the index is
// out of range or there is no data centre; OnAuthFailed takes that as the end of the attempt.
int CDlgNewLogin::RequestSignon(int iServerIndex) {
  const bool retry = iServerIndex == -1;
  const int i = retry ? m_iRetryIndex : iServerIndex;
  CAbsCenterManager* center = GetCenter();
  if (i < 0 || i >= m_aServers.GetSize() || !center) return 0;
  if (CQintorDoc* doc = GetAppDocument()) doc->m_bAutoLogin = m_bAutoLogin;
  const T_HostInfo host = m_aServers[i];
  T_ProxySetting proxy;
  int32_t useProxy = 0, green = 0;
  // A stored proxy counts only if its file can be read and its kind is 1, 2 or 3; otherwise the
  // members keep their values and the record below stays as constructed.
  const bool proxyCounts =
      ReadProxyFile(m_StrUserName, proxy, useProxy, green) && proxy.m_iKind >= 1 && proxy.m_iKind <= 3;
  if (proxyCounts) {
    m_ProxySetting = proxy;
    m_bUseProxy = useProxy;
    m_bGreenChannel = green;
  }
  SetStatus(u"提示：认证中...");
  SetStatus2(CString());
  COptimizeServer::Instance()->SetNetType(host.m_iNetType);
  m_StrSignonAddress = host.m_StrAddress;
  // Filled only when the proxy counts and is switched on. Copies go to the dialog and the
  // document, and OnSignonAnswersReady later uses them for the quote servers.
  CProxyInfo record;
  if (proxyCounts && m_bUseProxy) {
    record.m_iProxyType = proxy.m_iKind;
    record.m_StrProxyHost = proxy.m_StrAddress;
    record.m_iProxyPort = proxy.m_iPort;
    record.m_StrUserName = proxy.m_StrUserName;
    record.m_StrUserPwd = proxy.m_StrPassword;
  }
  m_ProxyForCenter = record;
  if (CQintorDoc* doc = GetAppDocument()) doc->m_ProxyInfo = record;
  auth::iSignonGate* gate = center->GetSignonHelper() ? center->GetSignonHelper()->GetInterface() : nullptr;
  // the program's other askers of the sign-on service (new shares, news, rights) reach it through the document
  if (CQintorDoc* doc = GetAppDocument()) doc->m_pSignonHelper = center->GetSignonHelper();
  // The gate gets the server's address before Login is called on it.
  if (gate) gate->Init(host.m_StrAddress.GetString(), {});
  // The gate receives this value, not the text typed in the field.
  m_StrLastPasswordValue = MakeLoginPasswordValue(m_StrPassword);
  CSysConfig* cfg = CSysConfig::Instance();
  const CString mac = CQintorDoc::GetMacAddress();
  const CString version = GetFileVersionText(CString());
  if (gate)
    gate->Login(m_StrUserName.GetString(), m_StrLastPasswordValue.GetString(), cfg->GetOrgKey().GetString(),
                mac.GetString(), cfg->GetKey().GetString(), version.GetString());
  // From here on DoLogin ignores further clicks, and ShowStageState greys the controls to match.
  center->SetLoginStage(ELSSigningOn);
  ShowStageState();
  // Moved on only for a retry and after the index was used, so that the next failure takes the
  // following server.
  if (retry) ++m_iRetryIndex;
  return 1;
}

void CDlgNewLogin::SayKeyNotice() {
  CString text;
  // Without a waiting notice nothing is shown, so callers may call this at any time.
  if (!TakeProtectKeyNotice(text)) return;
  TRACE(u"log-in: the key of the stored passwords is not usable\n");
  const CString title = GetQintorApp() && GetQintorApp()->m_pszAppName ? GetQintorApp()->m_pszAppName : u"";
  LgMessageBox(text, title, MB_ICONWARNING);
}

void CDlgNewLogin::EndAttempt() {
  // A value of -1 turns off the counting of lost quote connections in OnStep611. The failed stage
  // then unlocks the controls and lets DoLogin start again.
  m_iQuoteLost = -1;
  if (CAbsCenterManager* center = GetCenter()) center->SetLoginStage(ELSFailed);
  ShowStageState();
}

void CDlgNewLogin::OfflineLogin() {
  // Used without a null test: DoLogin and OfferOfflineLogin check the centre before they call.
  CAbsCenterManager* center = GetCenter();
  g_nLoginCmd1129Flag = 1;
  center->SetOfflineMode(1);
  // Name and password come from the stored entry of the last user, not from the fields on the
  // screen.
  const T_UsersInfo* last = FirstLastUser();
  if (!last || last->m_StrUserName.IsEmpty()) {
    SetStatus(u"未登录用户，禁止进行脱机登录！");
    return;
  }
  SetStatus(u"脱机数据初始化...");
  center->SetLoginStage(ELSOfflineStart);
  ShowStageState();
  CString error;
  // the user of the last online session, whose folder holds the pages and the frame's placement
  const CString user = last->m_StrSignedOnName.IsEmpty() ? last->m_StrUserName : last->m_StrSignedOnName;
  if (center->OfflineLogin(user, last->m_StrPassword, error)) {
    Finish(IDOK);
    return;
  }
  center->SetLoginStage(ELSOfflineFailed);
  ShowStageState();
  // The centre's own reason goes first; the general text stands in when it gave none.
  SetStatus(error.IsEmpty() ? CString(u"脱机登录失败！") : error);
}

void CDlgNewLogin::OnSettings() {
  TakeTexts();
  CDlgConnectSet dlg(this);
  T_ProxySetting setting;
  int32_t useProxy = 0, green = 0;
  if (ReadProxyFile(m_StrUserName, setting, useProxy, green)) dlg.SetProxySetting(setting);
  // An account that is not in the list starts with server 0 in the settings.
  int index = 0;
  for (INT_PTR i = 0; i < m_aUsers.GetSize(); ++i)
    if (m_aUsers[i].m_StrUserName == m_StrUserName) {
      index = m_aUsers[i].m_iServerIndex;
      break;
    }
  dlg.SetInitData(m_StrUserName, m_bUseProxy, index, m_bSortByHand, m_bGreenChannel);
  dlg.DoModal();
  // Read again, so that m_aUsers matches the file after the settings dialog. Pointers taken from
  // FirstLastUser before this are no longer good.
  ReadUsers();
  m_bSortByHand = dlg.m_bManualPreferred;
  m_iServerIndex = dlg.m_iServerIndex;
}

void CDlgNewLogin::OnLanguage(bool bSimplified) {
  CLanguage& lang = CLanguage::GetInistance();
  const CString id = lang.GetLangeIdFromList(bSimplified ? 1 : 0);
  // An empty id leaves the language as it is; the pictures and the layout are rebuilt either way.
  if (!id.IsEmpty()) {
    lang.Set(static_cast<UINT>(_wtoi(id.GetString())));
    lang.TranslateDialog(m_hWnd, u"592");
  }
  const bool chinese = lang.IsChinese() != 0;
  CNCButton::SetLanguageStatus(chinese);
  SetLanguageType(chinese);
  ReleasePictures();
  LoadPictures();
  LayoutFace();
  Invalidate(FALSE);
}

void CDlgNewLogin::OnUserNameChanged() {
  TakeTexts();
  const T_UsersInfo* last = FirstLastUser();
  if (!last) return;
  // Typing the last user's name, in any case, brings back that entry's password and switches.
  // Another name empties the password, so that one account's password does not stay beside
  // another's name. Other stored accounts are not looked up here.
  if (last->m_StrUserName.CompareNoCase(m_StrUserName) == 0) {
    m_StrPassword = last->m_StrPassword;
    m_iServerIndex = last->m_iServerIndex;
    m_bSavePwd = last->m_bSave;
    m_bAutoLogin = last->m_bAutoLogin;
    m_bShowScToolBar = last->m_bShowScToolBar;
  } else {
    m_StrPassword.Empty();
  }
  if (CWnd* e = GetDlgItem(1547)) e->SetWindowText(m_StrPassword);
  ShowCheckPictures();
}

// ---- the data centre's messages -----------------------------------------------------------------

LRESULT CDlgNewLogin::OnAuthenticated(WPARAM wParam, LPARAM lParam) {
  ShowStageState();
  CAbsCenterManager* center = GetCenter();
  if (!center) return 0;
  center->NotifyAuthenticated(0);
  // lParam carries the number of steps and wParam the present one; an lParam of 0 leaves the count
  // alone. Set before SetStatus, which appends it.
  if (lParam > 0) {
    m_iProgressUpper = static_cast<int>(lParam);
    m_iProgressPos = static_cast<int>(wParam);
  }
  SetStatus(u"提示：认证成功！");
  // An attempt started as guest is not stored among the users.
  if (!m_bGuest) {
    StoreUser();
    // the proxy settings saved before the sign-on belong in the signed-on user's folder
    MoveProxyFileToSignedOnUser(m_StrUserName, center->GetUserName());
    SayKeyNotice();
  }
  CQintorApp* app = GetQintorApp();
  if (app && GetAppDocument()) {
    // the workspaces live in the folder of the user the sign-on named, as the session's
    // pages and settings do (the typed name may differ)
    const CString user = center->GetUserName().IsEmpty() ? m_StrUserName : center->GetUserName();
    CQintorApp::CopyPublicWorkspaceFiles(user);
    int32_t fromPublic = 0;
    app->LoadWorkspaceFiles(user, fromPublic);
  }
  CSysConfig* cfg = CSysConfig::Instance();
  // Recognises a guest account that was typed by hand. It comes after the storing above, so such
  // an account is still remembered and only then counts as guest.
  if (!cfg->m_StrGuestUser.IsEmpty() && m_StrUserName.CompareNoCase(cfg->m_StrGuestUser) == 0 &&
      m_StrPassword.CompareNoCase(cfg->m_StrGuestPwd) == 0) {
    m_bGuest = 1;
    if (app) app->m_bLoginKind = 1;
  }
  return 0;
}

LRESULT CDlgNewLogin::OnRequestConfig(WPARAM, LPARAM) {
  CAbsCenterManager* center = GetCenter();
  auth::iSignonGate* gate = center && center->GetSignonHelper() ? center->GetSignonHelper()->GetInterface() : nullptr;
  if (!center || !gate) return 0;
  SetStatus(u"请求配置信息...");
  CSysConfig* cfg = CSysConfig::Instance();
  const bool toolbar = cfg->m_bServerToolBar != 0;
  // Must equal the number of requests sent below: seven, plus one with the server toolbar. Whoever
  // adds or removes a request has to change both.
  center->SetConfigRequestCount(toolbar ? 8 : 7);
  gate->UploadFile();
  gate->QueryServerInfoById(48, true, 1, true, true);
  gate->QuerySubscribe();
  gate->QueryTip(cfg->GetModule().GetString());
  gate->QueryAdvert(cfg->GetModule().GetString());
  gate->QueryBanner();
  gate->QueryBottom();
  if (toolbar) gate->QueryToolbar(cfg->m_iToolBarVersion);
  return 0;
}

// Puts the chosen server first and keeps the others in order: A, B, C with iFirst 2 gives C, A, B.
// An iFirst outside the list leaves the order unchanged and drops nothing.
void CDlgNewLogin::BuildQuoteServers(const CArray<T_HostInfo, T_HostInfo&>& aHosts, int iFirst,
                                     CArray<_ServerInfo, _ServerInfo&>& aOut) {
  aOut.RemoveAll();
  auto add = [&aOut](const T_HostInfo& h) {
    _ServerInfo e;
    const CString host = HostOfAddress(h.m_StrAddress);
    // At most 63 characters of the name and of the host are copied; the rest is cut off.
    for (int k = 0; k < 63 && k < h.m_StrName.GetLength(); ++k) e.wszName[k] = h.m_StrName[k];
    for (int k = 0; k < 63 && k < host.GetLength(); ++k) e.wszAddr[k] = host[k];
    e.iPort = h.m_iPort;
    e.iNetType = h.m_iNetType;
    aOut.Add(e);
  };
  if (iFirst >= 0 && iFirst < aHosts.GetSize()) add(aHosts[iFirst]);
  for (INT_PTR i = 0; i < aHosts.GetSize(); ++i)
    if (i != iFirst) add(aHosts[i]);
}

LRESULT CDlgNewLogin::OnSignonAnswersReady(WPARAM, LPARAM) {
  CAbsCenterManager* center = GetCenter();
  auth::iSignonGate* gate = center && center->GetSignonHelper() ? center->GetSignonHelper()->GetInterface() : nullptr;
  if (!center || !gate) return 0;
  // The stored toolbar version changes only when the answers brought a newer toolbar state;
  // OnRequestConfig sends it with the next query.
  if (auth::iServiceDispose* answers = gate->GetServiceDispose())
    if (answers->IsToolbarUpdated()) CSysConfig::Instance()->m_iToolBarVersion = answers->GetToolbarVersion();
  CArray<_ServerInfo, _ServerInfo&> servers;
  BuildQuoteServers(m_aServers, m_iServerIndex, servers);
  // Servers and credentials are handed over before the connection is started.
  center->SetQuoteServers(servers);
  center->SetQuoteLogin(m_StrUserName, m_StrPassword, CSysConfig::Instance()->GetKey());
  center->BeginQuoteConnect();
  SetStatus(u"连接行情服务器...");
  // Starts the count of lost connections before the first connect, so that an early refusal is
  // counted too.
  m_iQuoteLost = 0;
  CQintorDoc* doc = GetAppDocument();
  center->ConnectQuoteServers(doc ? doc->m_ProxyInfo : m_ProxyForCenter);
  return 0;
}

LRESULT CDlgNewLogin::OnAuthFailed(WPARAM wParam, LPARAM lParam) {
  // The sender allocated the text; taking it here frees it on every path, also when the centre is
  // missing.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  CAbsCenterManager* center = GetCenter();
  if (!center || !text) return 0;
  const CString& hint = CSysConfig::Instance()->m_StrLoginError;
  if (!hint.IsEmpty()) SetStatus2(hint);
  // no service answered: said plainly, not as the transfer's failure
  const bool unreachable = IsSignonExchangeFailure(text->GetString());
  SetStatus(unreachable ? CString(kNoServerText) : *text);
  bool ended = true;
  // An lParam of 1 asks for the next server. The attempt goes on if RequestSignon returns 1, and
  // ends when the list is used up or lParam has another value.
  if (lParam == 1) ended = RequestSignon(-1) == 0;
  if (ended) EndAttempt();
  center->EndLoginAttempt();
  // Comes last because it opens a message box and may start the offline log-in, which sets its own
  // stage and status.
  if (ended && unreachable) OfferOfflineLogin(kNoServerText);
  return 0;
}

void CDlgNewLogin::GiveUpQuoteConnect() {
  // Counting stops before Disconnect, so a loss reported by that very call cannot bring the code
  // here again.
  m_iQuoteLost = -1;
  CAbsCenterManager* center = GetCenter();
  if (!center) return;
  TRACE(u"log-in: no quote server took the connection\n");
  center->Disconnect();
  // the attempt is over: its step count goes with it
  m_iProgressPos = 0;
  SetStatus(kNoQuoteServerText);
  SetStatus2(CString());  // no "connected" left standing beside it
  EndAttempt();
  center->EndLoginAttempt();
  OfferOfflineLogin(kNoQuoteServerText);
}

void CDlgNewLogin::OfferOfflineLogin(const CString& StrReason) {
  CAbsCenterManager* center = GetCenter();
  const T_UsersInfo* last = FirstLastUser();
  // Nothing is offered when the program is offline already or when no last user with a name is
  // stored, since OfflineLogin could not open anything then.
  if (!center || center->IsOfflineMode() || !last || last->m_StrUserName.IsEmpty()) return;
  CString question;
  question.Format(u"%s\n是否脱机登录，查看本机保存的数据（用户 %s）？", StrReason.GetString(),
                  last->m_StrUserName.GetString());
  const CString title = GetQintorApp() && GetQintorApp()->m_pszAppName ? GetQintorApp()->m_pszAppName : u"";
  if (LgMessageBox(question, title, MB_YESNO | MB_ICONQUESTION) == IDYES) OfflineLogin();
}

LRESULT CDlgNewLogin::OnProgressText(WPARAM wParam, LPARAM) {
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  // Comes before SetStatus, which appends the step count to the text.
  StepProgress();
  SetStatus(text ? *text : CString());
  return 0;
}

LRESULT CDlgNewLogin::OnMarketsReady(WPARAM, LPARAM) {
  StepProgress();
  SetStatus(u"提示：同步所有市场完成！");
  // The centre lets go of the window before the dialog ends, so that it sends no more messages to
  // a closing dialog.
  if (CAbsCenterManager* center = GetCenter()) center->SetLoginWindow(nullptr);
  Finish(IDOK);
  return 0;
}

LRESULT CDlgNewLogin::OnServerConnected(WPARAM wParam, LPARAM) {
  // losses still count until a server authenticates: one whose answers never decode ends the attempt too
  SetStatus(u"连接服务器成功, 开始请求市场信息...");
  SetStatus2(u"直连行情服务器成功!");
  if (CAbsCenterManager* center = GetCenter()) center->OnLoginMsg610(wParam);
  return 0;
}

LRESULT CDlgNewLogin::OnStep60C(WPARAM w, LPARAM) {
  m_iQuoteLost = -1;  // a server authenticated
  if (CAbsCenterManager* c = GetCenter()) c->OnLoginMsg60C(w);
  return 0;
}
LRESULT CDlgNewLogin::OnStep60D(WPARAM w, LPARAM) {
  if (CAbsCenterManager* c = GetCenter()) c->OnLoginMsg60D(w);
  return 0;
}
LRESULT CDlgNewLogin::OnStep60E(WPARAM w, LPARAM) {
  if (CAbsCenterManager* c = GetCenter()) c->OnLoginMsg60E(w);
  return 0;
}
LRESULT CDlgNewLogin::OnStep60F(WPARAM, LPARAM) {
  if (CAbsCenterManager* c = GetCenter()) c->OnLoginMsg60F();
  return 0;
}
// The centre handles the loss first, then it is counted. With 4 servers and 3 rounds the 12th loss
// ends the attempt; an empty list counts as one server, so the third does. A count of -1 means
// that nothing is being counted, for instance after a server authenticated.
LRESULT CDlgNewLogin::OnStep611(WPARAM w, LPARAM) {
  if (CAbsCenterManager* c = GetCenter()) c->OnLoginMsg611(w);
  // each server of the list refused the connection in every round: said plainly
  if (m_iQuoteLost >= 0 &&
      ++m_iQuoteLost >= kQuoteConnectRounds * std::max<int>(1, static_cast<int>(m_aServers.GetSize())))
    GiveUpQuoteConnect();
  return 0;
}
LRESULT CDlgNewLogin::OnStep612(WPARAM w, LPARAM l) {
  if (CAbsCenterManager* c = GetCenter()) c->OnLoginMsg612(w, l);
  return 0;
}
LRESULT CDlgNewLogin::OnStep645(WPARAM, LPARAM) {
  if (CAbsCenterManager* c = GetCenter()) c->OnLoginMsg645();
  return 0;
}

LRESULT CDlgNewLogin::OnChooseServer(WPARAM, LPARAM lParam) {
  // The list stays the sender's: it is not freed here and must live until the handler returns.
  auto* list = reinterpret_cast<CArray<CServerState, CServerState&>*>(lParam);
  if (!list) return 0;
  CDlgManual dlg(this);
  dlg.SetServers(*list);
  // The result of DoModal is not needed, because CDlgManual gives the chosen order to the
  // optimiser itself.
  dlg.DoModal();
  return 0;
}

LRESULT CDlgNewLogin::OnPrivateDataReady(WPARAM, LPARAM) {
  CAbsCenterManager* center = GetCenter();
  auth::iSignonGate* gate = center && center->GetSignonHelper() ? center->GetSignonHelper()->GetInterface() : nullptr;
  auth::iServiceDispose* answers = gate ? gate->GetServiceDispose() : nullptr;
  // Centre, helper, gate and answers may each be missing; this one test covers the whole chain. An
  // empty file address below ends the step in the same quiet way.
  if (!answers) return 0;
  const CString address = qtstr::FromUtf8(answers->GetFileAnswer());
  if (address.IsEmpty()) return 0;
  T_LoginUserInfo user;
  answers->CopyUserInfo(user);
  char16_t folder[MAX_PATH] = {0};
  GetCurrentDirectoryW(MAX_PATH, folder);
  FetchPrivateData(address, HostOfAddress(m_StrSignonAddress), CString(user.loginName.c_str()), folder);
  return 0;
}

LRESULT CDlgNewLogin::OnTraceText(WPARAM, LPARAM) {
  // traces go to the process's own sink; nothing travels in this message
  return 0;
}

LRESULT CDlgNewLogin::OnWebCallParam(WPARAM, LPARAM lParam) {
  // Owns the posted record and frees it on every path, also for functions that are not handled
  // here.
  std::unique_ptr<T_WebCallParam> record(reinterpret_cast<T_WebCallParam*>(lParam));
  if (!record) return 0;
  // the windows that hold the calling browser close (the embedded-browser
  // dialogs; the browser library finds them by the browser id)
  if (record->m_strFunction == "CloseCefCell") {
    // The hook is optional. The hosting windows close first, then the dispatcher forgets the pages
    // of that browser.
    if (auto close = GetWebHooks().pfnCloseBrowserHosts) close(record->m_iBrowserId);
    CNativeCallDispatcher::Instance().RemovePages(record->m_iBrowserId);
  }
  return 1;
}

LRESULT CDlgNewLogin::OnRunBridgeJob(WPARAM, LPARAM lParam) {
  // The job is run but not deleted: it belongs to the sender, who must keep it alive until this
  // handler returns.
  if (auto* job = reinterpret_cast<std::function<void()>*>(lParam)) (*job)();
  return 0;
}

// ---- adverts ----

bool CDlgNewLogin::IsOpenableLink(const CString& StrLink) { return IsWebAddress(StrLink) && StrLink.GetLength() > 8; }

bool CDlgNewLogin::OpenBannerAdvert() {
  CSysConfig* cfg = CSysConfig::Instance();
  // Entry 0 of the left adverts is the one behind the banner; a link that is not openable leaves
  // the press without effect here.
  const CString link = cfg->GetAdvertText(cfg->GetLoginLeftAdvs(), 0);
  if (!IsOpenableLink(link)) return false;
  ShellExecuteW(m_hWnd, u"open", link.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}

void CDlgNewLogin::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  CPoint pt = point;
  // The point comes in screen coordinates and is converted for the comparison with the caption
  // height of 34: a press at y 33 only drags the window, one at y 34 opens the banner's link as
  // well.
  ScreenToClient(&pt);
  if (pt.y >= kCaption) OpenBannerAdvert();
  CDialog::OnNcLButtonDown(nHitTest, point);  // the press drags the window as usual
}

// ---- page commands --------------------------------------------------------------------------------

void RegisterLoginDlgNativeCalls(CDlgNewLogin* pDlg) {
  // The dispatcher needs a window to post to, so the dialog registers from OnInitDialog, when its
  // handle exists.
  if (!pDlg || !pDlg->m_hWnd) return;
  CNativeCallDispatcher& bridge = CNativeCallDispatcher::Instance();
  // Calls that the dispatcher posts arrive at this window as kMsgPageCommand, which OnWebCallParam
  // handles.
  bridge.SetNotifyWnd(pDlg->m_hWnd, kMsgPageCommand);
  bridge.SetTrustedOrigins(CSysConfig::Instance()->m_aTrustedWebOrigins);
  // no feedbacks, as with the frame's table: the bridge runs replies in its
  // pages itself, and a feedback bound to the dialog would outlive it
  bridge.AddCommandDelegate("msg", pDlg, &CDlgNewLogin::OnJsMsg);
  // the handlers read the data centre: they run on the dialog's thread
  bridge.AddContentDelegate("msg", "CloseCefCell", pDlg, &CDlgNewLogin::OnJsCloseCefCell, true);
  bridge.AddContentDelegate("msg", "GetUser", pDlg, &CDlgNewLogin::OnJsGetUser, true);
  bridge.AddContentDelegate("msg", "SkinFaceConfig", pDlg, &CDlgNewLogin::OnJsSkinFaceConfig, true);
}

void CDlgNewLogin::LeaveBridge() {
  if (!m_hBridgeWnd) return;
  // The shared dispatcher is cleared only while it still points at this window. If another window
  // has registered since, its table stays and only this dialog's own delegates are removed.
  if (CNativeCallDispatcher::Instance().GetNotifyWnd() == m_hBridgeWnd) CNativeCallDispatcher::ClearInstance();
  CNativeCallDispatcher::Instance().RemoveOwner(this);
  m_hBridgeWnd = nullptr;
}

bool CDlgNewLogin::OnOtherPageMsg() { return false; }

bool CDlgNewLogin::OnCloseCefCell(int iBrowserId, const std::string& StrParams) {
  CAbsCenterManager* center = GetCenter();
  // Refused once the stage is logged in, or when there is no window left.
  if (!center || center->GetLoginStage() == ELSLoggedIn || !m_hWnd) return false;
  T_WebCallParam record;
  record.m_iBrowserId = iBrowserId;
  record.m_strCommand = "msg";
  record.m_strFunction = "CloseCefCell";
  record.m_strParams = StrParams;
  // Bad JSON in the page's parameters throws; it is caught here, so that it costs only the closing
  // function's name and not the whole command.
  try {
    const Json::Value params = JsonParseOrThrow(StrParams);
    if (params.isObject() && params["cefFunction"].isString())
      record.m_StrClosingFunction = qtstr::FromUtf8(params["cefFunction"].asString());
  } catch (const std::exception&) {
    // the closing function is optional: the window still closes
  }
  // The page's call returns first; the windows close later, when OnWebCallParam takes this
  // message.
  return CNativeCallDispatcher::Instance().PostToNotifyWnd(record);
}

bool CDlgNewLogin::OnJsMsg(int, const std::string&, const std::string&, const std::string&, std::string& StrOut) {
  // The four page handlers empty the reply before anything else, so a false result carries no old
  // text.
  StrOut.clear();
  return OnOtherPageMsg();
}

bool CDlgNewLogin::OnJsCloseCefCell(int iId, const std::string&, const std::string&, const std::string& StrParams,
                                    std::string& StrOut) {
  StrOut.clear();
  return OnCloseCefCell(iId, StrParams);
}

bool CDlgNewLogin::OnJsGetUser(int, const std::string&, const std::string&, const std::string&, std::string& StrOut) {
  StrOut.clear();
  return OnGetUser(StrOut);
}

bool CDlgNewLogin::OnJsSkinFaceConfig(int, const std::string&, const std::string&, const std::string&,
                                      std::string& StrOut) {
  StrOut.clear();
  return OnSkinFaceConfig(StrOut);
}

bool CDlgNewLogin::OnGetUser(std::string& StrReply) {
  CAbsCenterManager* center = GetCenter();
  // Answers only until the log-in is complete; after that, or without a centre, the call is
  // refused.
  if (!center || center->GetLoginStage() == ELSLoggedIn) return false;
  Json::Value v(Json::objectValue);
  std::string org;
  UnicodeToGbk32(CSysConfig::Instance()->GetOrgKey(), org);
  // No account is signed on yet, so the id is -1 and the personal fields are empty, but the reply
  // has all its keys.
  v["userId"] = -1;
  v["orgCode"] = org;
  for (const char* k : {"mobile", "sessionCode", "loginName", "nickName", "faceImg", "qq", "weChat", "hotline"})
    v[k] = "";
  v["isLogin"] = true;
  Json::StreamWriterBuilder w;
  // An empty indentation makes jsoncpp write the reply without line breaks.
  w["indentation"] = "";
  StrReply = Json::writeString(w, v);
  return true;
}

bool CDlgNewLogin::OnSkinFaceConfig(std::string& StrReply) {
  StrReply = GetWebThemeJson();
  return true;
}

// ---- timers, destruction --------------------------------------------------------------------------

void CDlgNewLogin::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerAutoLogin) {
    // Windows timers repeat, so this one is stopped at its first tick.
    KillTimer(kTimerAutoLogin);
    // Posts the same command as the log-in button, so the automatic log-in passes the same checks
    // in OnCommand and DoLogin.
    PostMessage(WM_COMMAND, MAKEWPARAM(10002, BN_CLICKED), 0);
    return;
  }
  if (nIDEvent == kTimerOptimizer) {
    COptimizeServer::Instance()->OnMyTimer(nIDEvent);
    return;
  }
  CDialog::OnTimer(nIDEvent);
}

void CDlgNewLogin::OnDestroy() {
  KillTimer(kTimerAutoLogin);
  // a closed dialog hears the data centre no more
  if (CAbsCenterManager* center = GetCenter()) center->SetLoginWindow(nullptr);
  // Undoes the SetOwner of OnInitDialog, so that the optimiser keeps no handle of a destroyed
  // window.
  if (COptimizeServer::Instance()) COptimizeServer::Instance()->SetOwner(nullptr);
  LeaveBridge();  // pages get the unregistered-command answer until the frame registers
  CDialog::OnDestroy();
}

CAbsLoginDialog* CreateNewLoginDialog(CAbsLoginDlgObserver* pObserver, CWnd* pParent) {
  // The caller gets the dialog and has to delete it. The initialiser below registers this function
  // as the factory when the library is loaded; its comma expression only supplies the value true.
  return new CDlgNewLogin(pObserver, pParent);
}

namespace {
// the start-up takes this dialog once the library is loaded
const bool kFactoryRegistered = (SetLoginDialogFactory(&CreateNewLoginDialog), true);
}  // namespace
