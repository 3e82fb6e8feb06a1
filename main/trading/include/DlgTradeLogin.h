// The log-in page of the trading container. Real mode: a trade account and
// password typed by the user, the account remembered and masked on request.
// Simulated mode: only the caption, a status line and the log-in button; it
// logs in as the terminal's signed-in user as soon as the container binds it,
// with the sign-on service's session code as its credential (the terminal's
// password never goes to the trade server). The proxy comes from the signed-in
// user's proxy settings, the file the network settings edit.
//
// UI thread only; the container calls the iTradeLoginNotify side from its
// handling of the trade client's events.
#pragma once

#include "EditFlat.h"
#include "TradeInterfaces.h"
#include "TradePanelDialog.h"

enum : UINT {
  IDD_TRADE_LOGIN = 555,
  IDC_TRADE_ACCOUNT = 1482,
  IDC_TRADE_PASSWORD = 1484,
  IDC_TRADE_REMEMBER_TEXT = 1610,
  IDC_TRADE_PROTECT_TEXT = 1611,
  IDC_TRADE_OPEN_ACCOUNT = 1556,
  IDC_TRADE_FOCUS_SINK = 1554,
  IDC_TRADE_STATUS = 1164,
  IDC_TRADE_BTN_SETTINGS = 10000,
  IDC_TRADE_BTN_CLOSE = 10001,
  IDC_TRADE_BTN_LOGIN = 10002,
  IDC_TRADE_BTN_REMEMBER = 10003,
  IDC_TRADE_BTN_PROTECT = 10004,
};
constexpr int kTradeLoginWidth = 396;
constexpr int kTradeLoginHeight = 258;

class CDlgTradeLogin : public CTradePanelDialog, public iTradeLoginNotify {
 public:
  CDlgTradeLogin(int iMode, CWnd* pParent);
  ~CDlgTradeLogin() override;

  BOOL Create(CWnd* pParent);
  void SetTradeLogin(iTradeLogin* pLogin);
  // Centres the page in the container's client rectangle.
  void CenterIn(const CRect& rcContainer);

  // ---- iTradeLoginNotify ----
  void OnLoginSucceed() override;
  void OnLoginReset() override;
  void OnLoginFailed(const CString& StrText) override;
  void OnLoginStatus(const CString& StrText) override;
  void OnRefreshVerifyCode() override {}  // no code is made in the client

  // Log in (the log-in button, Enter).
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  int GetLoginState() const { return m_iLoginState; }
  int GetMode() const { return m_LoginParam.mode; }
  const T_TradeLoginParam& GetLoginParam() const { return m_LoginParam; }
  const CString& GetStatusText() const { return m_StrStatus; }
  const CString& GetTitle() const { return m_StrTitle; }
  bool IsRemember() const { return m_bRemember != 0; }
  bool IsProtect() const { return m_bProtect != 0; }
  void SetAccountText(const CString& StrAccount);
  void SetPasswordText(const CString& StrPassword);
  CString GetAccountText();
  CString GetPasswordText();
  void ToggleRemember();
  void ToggleProtect();

  // The server (TradeInfo's selected entry, or STradeInfo's first in
  // simulated mode) and the proxy of the signed-in user.
  void ReadServerSettings();
  void ReadProxySettings();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintFace(CDC& dc, const CRect& rc) override;

 private:
  void ApplyMode();
  void LoadSettings();
  void LoadControls();
  void SaveSettings();
  void SetState(int iState);
  void AutoLogin();
  void OpenNetworkSettings();
  void UpdateCheckCaptions();

  T_TradeLoginParam m_LoginParam;
  int m_iLoginState = kTradeIdle;
  iTradeLogin* m_pTradeLogin = nullptr;
  int32_t m_bRemember = 0;
  int32_t m_bProtect = 0;
  int32_t m_bUseProxy = 0;
  CString m_StrTitle;
  CString m_StrStatus;
  CEditFlat m_editAccount, m_editPassword;
  CStatic m_staticStatus;
  Gdiplus::Image* m_pImgCaption = nullptr;
  Gdiplus::Image* m_pImgBody = nullptr;
  Gdiplus::Image* m_pImgLogo = nullptr;
};
