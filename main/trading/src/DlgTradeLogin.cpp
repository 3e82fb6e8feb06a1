/*
 * Runs the trade login page in two modes: in real mode the user types account and password, in
 * simulated mode the signed-in user's name and session code are used. Both ways fill m_LoginParam,
 * read the proxy and server files afresh and call Login on the object given by SetTradeLogin. The
 * outcome comes back through the OnLogin callbacks. m_iLoginState ties these together: it blocks a
 * second login while one is running and decides whether closing means CloseLogin or Logout.
 */
#include "DlgTradeLogin.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "AbsCenterManager.h"
#include "DlgNetWorkSet.h"
#include "EtcXmlConfig.h"
#include "LoginFiles.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "ServiceDispose.h"

namespace {

// Null when there is no document or the document has no center; callers test the result before
// use.
CAbsCenterManager* LoginCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

// The server attributes of a Server element; false when it names none.
bool ReadTradeServer(const TiXmlElement* e, T_TradeLoginParam& p) {
  if (!e) return false;
  const char* name = e->Attribute("Name");
  const char* ip = e->Attribute("IP");
  const char* port = e->Attribute("Port");
  // a name or address of 1024 characters or more is refused whole
  auto fits = [](const char* s) { return !s || strlen(s) < 1024; };
  if (!fits(name) || !fits(ip)) return false;
  // The parameters are written only after both length checks, so a refused element leaves the
  // former server in place. A missing attribute gives an empty text or port 0, and atoi also turns
  // a port without leading digits into 0.
  p.serverName = name ? qtstr::FromUtf8(name) : CString();
  p.serverAddress = ip ? qtstr::FromUtf8(ip) : CString();
  p.serverPort = port ? atoi(port) : 0;
  return true;
}

// FromFile can return an object even when loading failed, so the status decides. The caller owns
// the image; null means that PaintFace leaves it out.
Gdiplus::Image* LoadTradeImage(const CString& StrPath) {
  Gdiplus::Image* img = Gdiplus::Image::FromFile(StrPath.GetString());
  if (img && img->GetLastStatus() != Gdiplus::Ok) {
    delete img;
    img = nullptr;
  }
  return img;
}

constexpr COLORREF kLoginCaption = RGB(34, 124, 237);
constexpr COLORREF kLoginBody = RGB(244, 246, 250);

}  // namespace

// The mode is fixed before the window exists because OnInitDialog already chooses the server list
// and the layout by it. A mode other than kTradeModeSimulated is treated as real.
CDlgTradeLogin::CDlgTradeLogin(int iMode, CWnd* pParent) : CTradePanelDialog(IDD_TRADE_LOGIN, pParent) {
  m_LoginParam.mode = iMode;
  m_StrTitle = iMode == kTradeModeSimulated ? u"模拟交易" : u"实盘交易";
}

CDlgTradeLogin::~CDlgTradeLogin() {
  // The window goes first: its painting uses the three images deleted below.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  delete m_pImgCaption;
  delete m_pImgBody;
  delete m_pImgLogo;
}

BOOL CDlgTradeLogin::Create(CWnd* pParent) { return CTradePanelDialog::Create(IDD_TRADE_LOGIN, pParent); }

// Buttons are added and the template's edits are subclassed before any setting is loaded, since
// LoadControls writes into them. ApplyMode comes last because it moves the status line and the
// login button away from the places given here.
BOOL CDlgTradeLogin::OnInitDialog() {
  SetWindowPos(nullptr, 0, 0, kTradeLoginWidth, kTradeLoginHeight, SWP_NOMOVE | SWP_NOZORDER);
  m_pImgCaption = LoadTradeImage(CPathFactory::GetImageLoginCaptionPath());
  m_pImgBody = LoadTradeImage(CPathFactory::GetImageTradeBgImgPathSimple());
  m_pImgLogo = LoadTradeImage(CPathFactory::GetImageLoginLogoPath());

  CNCButton& close = AddButton(IDC_TRADE_BTN_CLOSE, u"×", CRect(kTradeLoginWidth - 25, 5, kTradeLoginWidth - 5, 25));
  close.SetTextColor(RGB(255, 255, 255), RGB(255, 230, 120), RGB(255, 230, 120));
  SetButtonColours(IDC_TRADE_BTN_CLOSE, kLoginCaption, kLoginCaption, kLoginCaption);
  CNCButton& set =
      AddButton(IDC_TRADE_BTN_SETTINGS, u"设置", CRect(kTradeLoginWidth - 65, 5, kTradeLoginWidth - 30, 25));
  set.SetTextColor(RGB(255, 255, 255), RGB(255, 230, 120), RGB(255, 230, 120));
  SetButtonColours(IDC_TRADE_BTN_SETTINGS, kLoginCaption, kLoginCaption, kLoginCaption);
  CNCButton& login = AddButton(IDC_TRADE_BTN_LOGIN, u"登 录", CRect(25, 190, 280, 225));
  login.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  SetButtonColours(IDC_TRADE_BTN_LOGIN, RGB(34, 124, 237), RGB(50, 124, 200), RGB(34, 124, 237));
  AddButton(IDC_TRADE_BTN_REMEMBER, u"", CRect(295, 57, 313, 75));
  AddButton(IDC_TRADE_BTN_PROTECT, u"", CRect(295, 102, 313, 120));
  // The two check boxes are ordinary drawn buttons; their tick is a caption set by
  // UpdateCheckCaptions.
  for (UINT id : {IDC_TRADE_BTN_REMEMBER, IDC_TRADE_BTN_PROTECT}) {
    CNCButton* b = GetButton(id);
    b->SetTextBkgColor(RGB(255, 255, 255), RGB(235, 242, 252), RGB(235, 242, 252));
    b->SetTextFrameColor(RGB(190, 190, 190), RGB(21, 131, 221), RGB(21, 131, 221));
    b->SetTextColor(RGB(34, 124, 237), RGB(34, 124, 237), RGB(34, 124, 237));
  }

  m_editAccount.SubclassDlgItem(IDC_TRADE_ACCOUNT, this);
  m_editPassword.SubclassDlgItem(IDC_TRADE_PASSWORD, this);
  m_editAccount.MoveWindow(25, 50, 255, 35);
  m_editPassword.MoveWindow(25, 95, 255, 35);
  for (CEditFlat* e : {&m_editAccount, &m_editPassword}) {
    e->SetTipTextColor(RGB(90, 90, 90));
    e->SetActiveFrameColor(RGB(21, 131, 221));
    e->SetNormalFrameColor(RGB(190, 190, 190));
    LOGFONTW lf{};
    lf.lfHeight = 20;
    lf.lfWeight = 100;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long
    // face name is cut but still terminated.
    _tcsncpy(lf.lfFaceName, TradeFaceName().GetString(), LF_FACESIZE - 1);
    e->SetTipFont(lf);
    lf.lfHeight = 21;
    e->SetEditFont(lf);
    e->SetEditArea(10, 5, 10, 0, 255, 30);
  }
  m_editAccount.SetTipText(u"您的帐号");
  m_editPassword.SetTipText(u"密码");
  m_editPassword.SetPasswordCharEx(0x25CF);
  m_editPassword.SetPasswordChar(0x25CF);
  if (CWnd* w = GetDlgItem(IDC_TRADE_REMEMBER_TEXT)) w->MoveWindow(318, 60, 70, 15);
  if (CWnd* w = GetDlgItem(IDC_TRADE_PROTECT_TEXT)) w->MoveWindow(318, 105, 70, 15);
  if (CWnd* w = GetDlgItem(IDC_TRADE_OPEN_ACCOUNT)) w->MoveWindow(305, 190, 60, 35);
  if (CWnd* w = GetDlgItem(IDC_TRADE_FOCUS_SINK)) w->MoveWindow(305, 190, 0, 0);
  m_staticStatus.SubclassDlgItem(IDC_TRADE_STATUS, this);
  m_staticStatus.MoveWindow(0, 235, kTradeLoginWidth, 23);
  m_staticStatus.SetWindowText(u"");

  ReadServerSettings();
  LoadSettings();
  UpdateCheckCaptions();
  LoadControls();
  ApplyMode();
  return TRUE;
}

// Centres the page in the container without ever starting left of or above it. A container 100
// pixels wider than the page gives an offset of 50; a narrower one gives 0, and the page then runs
// over the right edge.
void CDlgTradeLogin::CenterIn(const CRect& rcContainer) {
  const int x = rcContainer.left + std::max(0, (rcContainer.Width() - kTradeLoginWidth) / 2);
  const int y = rcContainer.top + std::max(0, (rcContainer.Height() - kTradeLoginHeight) / 2);
  SetWindowPos(nullptr, x, y, kTradeLoginWidth, kTradeLoginHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Real mode only shows the controls. Simulated mode hides the input controls and also moves the
// status line and the login button, and nothing here moves them back, so the mode is expected to
// stay the same for the life of the window.
void CDlgTradeLogin::ApplyMode() {
  const bool real = m_LoginParam.mode != kTradeModeSimulated;
  for (UINT id :
       {IDC_TRADE_REMEMBER_TEXT, IDC_TRADE_PROTECT_TEXT, IDC_TRADE_ACCOUNT, IDC_TRADE_PASSWORD, IDC_TRADE_OPEN_ACCOUNT})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(real ? SW_SHOW : SW_HIDE);
  for (UINT id : {IDC_TRADE_BTN_REMEMBER, IDC_TRADE_BTN_PROTECT, IDC_TRADE_BTN_SETTINGS})
    if (CNCButton* b = GetButton(id)) b->SetVisiable(real);
  if (real) return;
  CRect client;
  GetClientRect(&client);
  m_staticStatus.MoveWindow(3, (client.Height() - 20) / 2, client.right - 3, 20);
  if (CNCButton* b = GetButton(IDC_TRADE_BTN_LOGIN)) {
    CRect r = b->GetRect();
    const int w = r.Width();
    // The button keeps its width and is centred: 255 pixels in a client area of 400 start at 72
    // and end at 327.
    r.left = (client.Width() - w) / 2;
    r.right = r.left + w;
    b->SetRect(&r);
  }
}

void CDlgTradeLogin::UpdateCheckCaptions() {
  if (CNCButton* b = GetButton(IDC_TRADE_BTN_REMEMBER)) b->SetCaption(m_bRemember ? u"√" : u"");
  if (CNCButton* b = GetButton(IDC_TRADE_BTN_PROTECT)) b->SetCaption(m_bProtect ? u"√" : u"");
}

// Fills the account and the two options but never a password: it is emptied in both modes. In real
// mode the saved account is taken only if the remember option is on, so a leftover name in the
// configuration does not appear otherwise.
void CDlgTradeLogin::LoadSettings() {
  if (m_LoginParam.mode == kTradeModeSimulated) {
    m_bRemember = m_bProtect = 1;
    CAbsCenterManager* center = LoginCenter();
    m_LoginParam.account = center ? center->GetUserName() : CString();
    m_LoginParam.password.Empty();
    return;
  }
  CString value;
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  m_bRemember = cfg.ReadEtcConfig(u"TradeLogin", u"SaveUser", u"0", value) && _ttoi(value) != 0;
  // The buffer is reused, so it is emptied to keep the previous key's text out of the next read.
  value.Empty();
  m_bProtect = cfg.ReadEtcConfig(u"TradeLogin", u"SaverProtect", u"0", value) && _ttoi(value) != 0;
  m_LoginParam.account.Empty();
  if (m_bRemember) {
    value.Empty();
    if (cfg.ReadEtcConfig(u"TradeLogin", u"User", u"", value)) m_LoginParam.account = value;
  }
  m_LoginParam.password.Empty();
}

// Brings the page back to the saved settings; ticks changed since the last save are lost. Before
// the window exists only the members are filled, which is why OnInitDialog calls this again.
void CDlgTradeLogin::LoadControls() {
  LoadSettings();
  OnLoginStatus(CString());
  if (!::IsWindow(m_editAccount.m_hWnd)) return;
  SetAccountText(m_LoginParam.mode == kTradeModeSimulated ? CString() : m_LoginParam.account);
  SetPasswordText(CString());
  // With protection on, the account is shown as # characters; 0 turns the masking off.
  m_editAccount.SetPasswordChar(m_bProtect && m_LoginParam.mode != kTradeModeSimulated ? u'#' : 0);
  UpdateCheckCaptions();
}

// Stores the two options and, if remembered, the account; the password is not written. With the
// option off a null value is passed in place of the account. Simulated mode writes nothing, so it
// cannot overwrite the settings of the real login.
void CDlgTradeLogin::SaveSettings() {
  if (m_LoginParam.mode == kTradeModeSimulated) return;
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  cfg.WriteEtcConfig(u"TradeLogin", u"SaveUser", m_bRemember ? u"1" : u"0");
  cfg.WriteEtcConfig(u"TradeLogin", u"User", m_bRemember ? m_LoginParam.account.GetString() : nullptr);
  cfg.WriteEtcConfig(u"TradeLogin", u"SaverProtect", m_bProtect ? u"1" : u"0");
}

// The login object must be stored before AutoLogin, which returns at once without one. In
// simulated mode this call therefore starts the login by itself, while in real mode the page waits
// for the user.
void CDlgTradeLogin::SetTradeLogin(iTradeLogin* pLogin) {
  m_pTradeLogin = pLogin;
  LoadControls();
  if (::IsWindow(m_hWnd)) PostMessage(WM_USER + 100, 0, 0);
  if (m_LoginParam.mode == kTradeModeSimulated) AutoLogin();
}

void CDlgTradeLogin::SetAccountText(const CString& StrAccount) {
  if (::IsWindow(m_editAccount.m_hWnd)) m_editAccount.SetWindowText(StrAccount);
}
void CDlgTradeLogin::SetPasswordText(const CString& StrPassword) {
  if (::IsWindow(m_editPassword.m_hWnd)) m_editPassword.SetWindowText(StrPassword);
}
CString CDlgTradeLogin::GetAccountText() {
  CString s;
  if (::IsWindow(m_editAccount.m_hWnd)) m_editAccount.GetWindowText(s);
  return s;
}
CString CDlgTradeLogin::GetPasswordText() {
  CString s;
  if (::IsWindow(m_editPassword.m_hWnd)) m_editPassword.GetWindowText(s);
  return s;
}

// Takes the first Server element of the simulated list, or in the real list the first one whose
// selected attribute is a nonzero number. A missing file, list or selected entry leaves the server
// fields as they were.
void CDlgTradeLogin::ReadServerSettings() {
  const CString path = CPathFactory::GetServerInfoPath();
  if (path.IsEmpty()) return;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, path.GetString()) || !doc.RootElement()) return;
  const bool simulated = m_LoginParam.mode == kTradeModeSimulated;
  const TiXmlElement* list = doc.RootElement()->FirstChildElement(simulated ? "STradeInfo" : "TradeInfo");
  if (!list) return;
  for (const TiXmlElement* s = list->FirstChildElement("Server"); s; s = s->NextSiblingElement("Server")) {
    const char* sel = s->Attribute("selected");
    if (simulated || (sel && atoi(sel) != 0)) {
      ReadTradeServer(s, m_LoginParam);
      return;
    }
  }
}

void CDlgTradeLogin::ReadProxySettings() {
  // the network settings edit the signed-in user's file: the same one is read
  // here (the user's private folder, whatever the typed account holds)
  m_bUseProxy = 0;
  CAbsCenterManager* center = LoginCenter();
  const CString user = center ? center->GetUserName() : CString();
  T_ProxySetting setting;
  int32_t useProxy = 0, green = 0;
  const bool valid = !user.IsEmpty() && ReadProxyFile(user, setting, useProxy, green);
  CProxyInfo& p = m_LoginParam.proxy;
  // A proxy needs a readable file, a kind from 1 to 3 and a nonzero use flag. If one of them
  // fails, for example with kind 4, the proxy is reset to a default CProxyInfo so that the values
  // of an earlier login do not live on.
  if (valid && setting.m_iKind >= 1 && setting.m_iKind <= 3 && useProxy) {
    m_bUseProxy = useProxy;
    p.m_iProxyType = setting.m_iKind;
    p.m_StrProxyHost = setting.m_StrAddress;
    p.m_iProxyPort = setting.m_iPort;
    p.m_StrUserName = setting.m_StrUserName;
    p.m_StrUserPwd = setting.m_StrPassword;
  } else {
    p = CProxyInfo();
  }
}

// Locks the inputs while a login runs and unlocks them in other states. Leaving the running state
// also clears the password and the status text, so a caller that wants to show a status has to set
// it after this call.
void CDlgTradeLogin::SetState(int iState) {
  m_iLoginState = iState;
  const BOOL enable = iState != kTradeLoggingIn;
  m_editAccount.EnableWindow(enable);
  m_editPassword.EnableWindow(enable);
  if (CWnd* w = GetDlgItem(IDC_TRADE_OPEN_ACCOUNT)) w->EnableWindow(enable);
  for (UINT id : {IDC_TRADE_BTN_REMEMBER, IDC_TRADE_BTN_PROTECT, IDC_TRADE_BTN_LOGIN})
    if (CNCButton* b = GetButton(id)) b->EnableButton(enable, id == IDC_TRADE_BTN_LOGIN);
  if (iState != kTradeLoggingIn) {
    SetPasswordText(CString());
    OnLoginStatus(CString());
  }
  // Focus goes to a control of zero size, so neither edit keeps the caret.
  if (CWnd* sink = GetDlgItem(IDC_TRADE_FOCUS_SINK)) sink->SetFocus();
}

// Login without typed input. It does nothing without a login object or while a login is running,
// so repeated calls do not start a second one.
void CDlgTradeLogin::AutoLogin() {
  if (!m_pTradeLogin || m_iLoginState == kTradeLoggingIn) return;
  CAbsCenterManager* center = LoginCenter();
  m_LoginParam.account = center ? center->GetUserName() : CString();
  // the sign-on service's session code stands for the user, never the password
  m_LoginParam.password.Empty();
  if (auth::iServiceDispose* service = center ? center->GetServiceDispose() : nullptr)
    m_LoginParam.password = qtstr::FromUtf8(service->GetSessionCodeUtf8().c_str());
  ReadProxySettings();
  ReadServerSettings();
  // The state is set before Login, which receives this page as its callback: a callback made
  // inside the call would already find the login running.
  SetState(kTradeLoggingIn);
  OnLoginStatus(u"建立连接...");
  const bool started = m_pTradeLogin->Login(m_LoginParam, this);
  // The session code stays in m_LoginParam only for the length of the call; a reference kept
  // beyond it reads an empty password.
  m_LoginParam.password.Empty();
  if (!started) SetState(kTradeIdle);
}

// The login button, IDOK and the Enter key all end here. Empty fields are refused before the state
// changes, so the controls stay usable and the focus goes to the field to be filled.
void CDlgTradeLogin::OnOK() {
  if (!m_pTradeLogin || m_iLoginState == kTradeLoggingIn) return;
  if (m_LoginParam.mode == kTradeModeSimulated) {
    AutoLogin();
    return;
  }
  m_LoginParam.account = GetAccountText();
  m_LoginParam.password = GetPasswordText();
  if (m_LoginParam.account.IsEmpty()) {
    LgMessageBox(u"用户名不能为空！", u"提示", MB_ICONEXCLAMATION);
    m_editAccount.SetFocus();
    return;
  }
  if (m_LoginParam.password.IsEmpty()) {
    LgMessageBox(u"密码不能为空！", u"提示", MB_ICONEXCLAMATION);
    m_editPassword.SetFocus();
    return;
  }
  ReadProxySettings();
  ReadServerSettings();
  SetState(kTradeLoggingIn);
  OnLoginStatus(u"建立连接...");
  const bool started = m_pTradeLogin->Login(m_LoginParam, this);
  m_LoginParam.password.Empty();
  if (!started) {
    SetState(kTradeIdle);
    return;
  }
  // Saved as soon as the login has started, so a remembered account is kept even if the login
  // fails later.
  SaveSettings();
}

// An idle page is simply closed; during a login or after it, Logout ends the session instead.
void CDlgTradeLogin::OnCancel() {
  if (!m_pTradeLogin) return;
  if (m_iLoginState == kTradeIdle)
    m_pTradeLogin->CloseLogin();
  else
    m_pTradeLogin->Logout(0);
}

void CDlgTradeLogin::OnLoginSucceed() {
  // The state is set directly, not through SetState, so the inputs locked for the login stay
  // locked until a later change to kTradeIdle.
  m_iLoginState = kTradeLoggedIn;
  // the typed password is not kept in the hidden page
  SetPasswordText(CString());
  OnLoginStatus(u"交易登录完成。");
  SaveSettings();
}

void CDlgTradeLogin::OnLoginReset() { SetState(kTradeIdle); }

void CDlgTradeLogin::OnLoginFailed(const CString& StrText) {
  // The state is still kTradeLoggingIn while the message box is open, so no new login can start
  // behind it. The status text follows SetState because that call would clear it.
  LgMessageBox(StrText, u"错误提示", MB_ICONERROR);
  SetState(kTradeIdle);
  OnLoginStatus(u"登录失败");
}

void CDlgTradeLogin::OnLoginStatus(const CString& StrText) {
  m_StrStatus = StrText;
  if (::IsWindow(m_staticStatus.m_hWnd)) m_staticStatus.SetWindowText(StrText);
}

// Changes only the member and the tick; the option reaches the configuration with the next
// SaveSettings.
void CDlgTradeLogin::ToggleRemember() {
  m_bRemember = !m_bRemember;
  UpdateCheckCaptions();
}

void CDlgTradeLogin::ToggleProtect() {
  m_bProtect = !m_bProtect;
  m_editAccount.SetPasswordChar(m_bProtect ? u'#' : 0);
  // An edit control does not redraw its text by itself when the password character changes.
  m_editAccount.Invalidate();
  UpdateCheckCaptions();
}

void CDlgTradeLogin::OpenNetworkSettings() {
  CAbsCenterManager* center = LoginCenter();
  CDlgNetWorkSet dlg(this);
  // The dialog gets the same user name that ReadProxySettings uses, so changes made here apply to
  // the next login.
  dlg.SetUserName(center ? center->GetUserName() : CString());
  dlg.DoModal();
}

BOOL CDlgTradeLogin::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_TRADE_BTN_SETTINGS: OpenNetworkSettings(); return TRUE;
    case IDC_TRADE_BTN_CLOSE: OnCancel(); return TRUE;
    case IDC_TRADE_BTN_LOGIN: OnOK(); return TRUE;
    case IDC_TRADE_BTN_REMEMBER: ToggleRemember(); return TRUE;
    case IDC_TRADE_BTN_PROTECT: ToggleProtect(); return TRUE;
    case IDC_TRADE_ACCOUNT:
      // A password belongs to the account it was typed for, so any change of the account text
      // clears it.
      if (HIWORD(wParam) == EN_CHANGE) SetPasswordText(CString());
      return TRUE;
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return CTradePanelDialog::OnCommand(wParam, lParam);
  }
}

// Enter and Escape are taken before the dialog handles them, whichever control has the focus.
BOOL CDlgTradeLogin::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    OnOK();
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    OnCancel();
    return TRUE;
  }
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgTradeLogin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORSTATIC) {
    auto* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(120, 120, 120));
    // The returned brush is used after this function has ended, so it must outlive the call and is
    // static.
    static CBrush s_body(kLoginBody);
    return reinterpret_cast<LRESULT>(s_body.GetSafeHandle());
  }
  if (message == WM_USER + 100) return 0;  // a fresh code once shown: none is made
  return CTradePanelDialog::WindowProc(message, wParam, lParam);
}

// The plain colours are drawn first, so a missing picture leaves a filled area instead of a gap.
// The Graphics object ends before the text is drawn, since GDI and GDI+ calls should not be mixed
// on one device context while it is active.
void CDlgTradeLogin::PaintFace(CDC& dc, const CRect& rc) {
  const CRect caption(0, 0, kTradeLoginWidth, 30);
  const CRect body(0, 30, rc.right, rc.bottom);
  dc.FillSolidRect(&body, kLoginBody);
  dc.FillSolidRect(&caption, kLoginCaption);
  {
    Gdiplus::Graphics g(dc.GetSafeHdc());
    if (m_pImgCaption) g.DrawImage(m_pImgCaption, 0, 0);
    if (m_pImgBody) g.DrawImage(m_pImgBody, Gdiplus::Rect(body.left, body.top, body.Width(), body.Height()));
    if (m_pImgLogo) g.DrawImage(m_pImgLogo, Gdiplus::Rect(caption.left + 4, caption.top + 6, 18, 18));
  }
  CFont font;
  font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, TradeFaceName());
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  CRect title(25, 1, 25 + dc.GetTextExtent(m_StrTitle).cx, 30);
  dc.DrawText(m_StrTitle, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The former font is selected again before the local one is destroyed.
  dc.SelectObject(old);
}
