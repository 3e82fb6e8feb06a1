// The order container: the body of the trading panel after a log-in. Its
// header shows the trade kind, three account figures and the refresh,
// collapse, exit and (simulated trading) home-page buttons; below it the
// current page: the query page, or the password page.
//
// The open or the close page and the query page share the page column; the
// query page's close request (2024) and selection (2025) carry no record: the
// position is looked up by id when they are handled. UI thread only.
#pragma once

#include <memory>

#include "BeautifulStatic.h"
#include "BeautifulTree.h"
#include "GuiTabWnd.h"
#include "DlgChangePwd.h"
#include "DlgQuickOrder.h"
#include "DlgTradeClose.h"
#include "DlgTradeOpen.h"
#include "DlgTradeQuery.h"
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
  IDC_BID_TREE = 1135,
  IDC_BID_TABS = 39321,
};
// Page modes: the tabs above the page area.
enum : int { kBidModeOpen = 0, kBidModeClose = 1, kBidModeQuery = 2, kBidModeNone = 3 };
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
  // are counted by the query page; their results are announced without a prompt.
  void AddSilentOrder() { m_dlgTradeQuery.AddSilentOrder(); }
  bool ConsumeSilentOrder() { return m_dlgTradeQuery.ConsumeSilentOrder(); }
  int GetSilentOrders() const { return m_dlgTradeQuery.GetSilentOrders(); }

  // The three header figures.
  void UpdateAccountHeader(const CString& StrAvailable, const CString& StrEquity, const CString& StrFloating);
  // A session ended: the header's figures are not known until the next one's answers.
  void OnLoginStateChanged(int iState) override;
  void LayoutPages();
  void OnExitTrading();
  void OnCollapse();
  // The panel shown again: the refresh button and (unless no tabs) the tab strip.
  void ShowPanel();
  // Commands 2024-2124: the trade server at the index becomes the selected one
  // of server_info.xml's "TradeInfo"; false when the file is left as it was.
  bool SelectTradeServer(int iIndex);
  int GetSelectedServer() const { return m_iServerIndex; }
  bool IsPanelShown() const { return m_bPanelShown != 0; }
  CDlgChangePwd& GetPasswordPage() { return m_dlgChangePwd; }
  CDlgTradeQuery& GetQueryPage() { return m_dlgTradeQuery; }
  CDlgTradeOpen& GetOpenPage() { return m_dlgTradeOpen; }
  CDlgTradeClose& GetClosePage() { return m_dlgTradeClose; }
  // The quick-order window; the main frame fills it before showing it.
  CDlgQuickOrder& GetQuickOrder() { return m_dlgQuickOrder; }
  void ToggleQuickOrder();
  void HideQuickOrder();
  bool IsQuickOrderVisible();
  // The open page for a commodity (the main frame's order command).
  void ShowOpenPageFor(const CString& StrCode, bool bFlag);
  CSimulationHomePage& GetHomePage() { return m_dlgTradeQuery.GetHomePage(); }
  // ---- navigation: the tree on the left, the tabs above the page ----
  void ShowQueryView(int iView);
  void ShowOpenPage();
  void ShowClosePage(int iCloseMode);
  // A click on the tree item whose data is n, as the mouse does it.
  void OnTreeItem(int iData);
  void OnTabChange();
  int GetPageMode() const { return m_iPageMode; }
  CBeautifulTree* GetTree() { return m_pTree.get(); }
  CGuiTabWnd& GetTabs() { return m_tabs; }
  // The close page's request (message 2024): the position id and the close mode.
  CString GetCloseRequestId() const { return m_StrCloseId; }
  int GetCloseRequestMode() const { return m_iCloseMode; }

  // The page below the header: the query page (0) or the password page (1).
  void ShowOrderPage(int iPage);
  int GetOrderPage() const { return m_iOrderPage; }
  int GetMode() const { return m_iMode; }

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
  CDlgTradeQuery m_dlgTradeQuery;
  CDlgTradeOpen m_dlgTradeOpen;
  CDlgTradeClose m_dlgTradeClose;
  CDlgQuickOrder m_dlgQuickOrder;
  CDlgChangePwd m_dlgChangePwd;
  CBeautifulStatic m_staticTexts[7];  // title, three labels, three values
  int m_bPanelShown = 1;
  int m_iTreeStyle = 0;
  int m_iOrderPage = 0;
  void BuildTree();
  void BuildTabs(int iMode);
  void OnTreeClick();
  void OnQuerySelectionChanged(bool bByList);
  bool IsOpenPageShown();
  bool IsClosePageShown();
  std::unique_ptr<CBeautifulTree> m_pTree;
  CGuiTabWnd m_tabs;
  int m_iPageMode = kBidModeNone;
  CString m_StrCloseId, m_StrRequestedCloseId;
  int m_iCloseMode = 0;
  int m_iServerIndex = 0;
};
