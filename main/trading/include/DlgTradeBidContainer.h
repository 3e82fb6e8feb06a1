// The order container: the body of the trading panel after a log-in. Its
// header shows the trade kind, three account figures and the refresh,
// collapse, exit and (simulated trading) home-page buttons; below it the
// current page.
//
// The query, open, close and quick-order pages are not built yet: until they
// are, the container itself plays the query page's part of the log-in (it
// sends the first account query and the bulk load's queries, and keeps the
// silent-order counter) and shows the password page. UI thread only.
#pragma once

#include <memory>

#include "BeautifulStatic.h"
#include "DlgChangePwd.h"
#include "SimulationHomePage.h"
#include "TradeInterfaces.h"
#include "TradePanelDialog.h"

class CTradeContainerWnd;

enum : UINT {
  IDD_TRADE_BID_CONTAINER = 557,
  IDC_BID_TITLE = 1583,
  IDC_BID_REFRESH = 1132,
  IDC_BID_COLLAPSE = 1133,
  IDC_BID_EXIT = 1136,
  IDC_BID_HOME = 1137,
};
constexpr int kBidHeaderHeight = 35;
constexpr int kBidLeftBand = 180;

class CDlgTradeBidContainer : public CTradePanelDialog, public CTradeBidNotifyBase {
 public:
  CDlgTradeBidContainer(CTradeContainerWnd* pOwner, int iMode);
  ~CDlgTradeBidContainer() override;

  BOOL Create(CWnd* pParent);
  void SetLoginParam(T_TradeLoginParam* pParam);
  // Registers the pages (and the container's own query side) with the bid.
  void AttachTradeBid(iTradeBid* pBid);
  void SetTreeStyle(int iMode) { m_iTreeStyle = iMode; }
  void ApplyModeColours();
  // The query page's leave-trading step on the container's destruction.
  void Logout(int iKind);

  // Orders the system submits on its own (a local trigger, a reverse opening)
  // are counted here; their results are announced without a prompt.
  void AddSilentOrder() { ++m_iSilentOrders; }
  bool ConsumeSilentOrder();
  int GetSilentOrders() const { return m_iSilentOrders; }

  // The three header figures.
  void UpdateAccountHeader(const CString& StrAvailable, const CString& StrEquity, const CString& StrFloating);
  void LayoutPages();
  void OnExitTrading();
  void OnCollapse();
  bool IsPanelShown() const { return m_bPanelShown != 0; }
  CDlgChangePwd& GetPasswordPage() { return m_dlgChangePwd; }
  CSimulationHomePage& GetHomePage() { return m_homePage; }
  int GetMode() const { return m_iMode; }

  // ---- the query page's part ----
  BOOL LoadAccountInfo(CString& StrError) override;
  BOOL LoadTradeData(CString& StrError) override;
  void OnAccountInfoChanged() override;

  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintFace(CDC& dc, const CRect& rc) override;

 private:
  CTradeContainerWnd* m_pOwner;
  const int m_iMode;
  iTradeBid* m_pTradeBid = nullptr;
  T_TradeLoginParam* m_pLoginParam = nullptr;
  CDlgChangePwd m_dlgChangePwd;
  CSimulationHomePage m_homePage;     // simulated trading: the home page's account strip
  CBeautifulStatic m_staticTexts[7];  // title, three labels, three values
  int m_bPanelShown = 1;
  int m_iTreeStyle = 0;
  int m_iSilentOrders = 0;
};
