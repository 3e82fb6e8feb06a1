// The query page of the order container: the account in pages (home strip
// with the position detail, detail, summary, limit orders, closed orders,
// account and commodity information), the actions on their rows, and in
// simulated trading the local stop and limit triggers.
//
// Thread contract: everything runs on the UI thread except OnDispatchJob,
// which the export dispatcher's workers call. A job carries its own copy of
// the account and session texts and of the counterpart id (taken on the UI
// thread when it is posted), so the workers never read what the UI thread
// replaces; they read only the atomic log-in state and call iTradeBid's
// query slots. A detail query refused on a worker is posted to the UI thread.
// The destructor removes the processor from the dispatcher, which waits for
// its running jobs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "ComboBoxCheck.h"
#include "ExportDispatcher.h"
#include "GridCtrlNormal.h"
#include "ShareLock.h"
#include "SimulationHomePage.h"
#include "TradeCommodityIndex.h"
#include "TradeInterfaces.h"
#include "TradePanelDialog.h"
#include "TradeValuation.h"

enum : UINT {
  IDD_TRADE_QUERY = 575,
  IDC_QUERY_HINT = 1001,
  IDC_QUERY_SELECTOR = 1179,
  IDC_QUERY_SELECTOR_LABEL = 1180,
  IDC_GRID_LIMITS = 1360,
  IDC_GRID_CLOSED = 1361,
  IDC_GRID_DETAIL = 1362,
  IDC_GRID_ACCOUNT = 1363,
  IDC_GRID_COMMODITY = 1364,
  IDC_GRID_SUMMARY = 1365,
};

// Pages and request ids.
enum : int {
  kQueryPageDetail = 1616,
  kQueryPageSummary = 1617,
  kQueryPageLimits = 1619,
  kQueryPageClosed = 1620,
  kQueryPageAccount = 1621,
  kQueryPageCommodity = 1622,
  kQueryReqQuotes = 1623,
  kQueryPageHome = 1624,
  kQueryPageLimitsOp = 1625,
  kQueryPageNone = 1626,
};

enum : UINT {
  kTimerTradeQuotes = 4024,
  kTimerTradePolling = 4025,
  kMsgQueryFillCommodities = 4034,
  kMsgQueryLogout = 4035,
  kMsgQueryDetailRefused = 4036,  // a worker's refused detail query; lParam a CString* with the error
  kMsgQueryCancelClicked = 4037,  // a click on a limit order's "撤单"; wParam its grid row
};

class CDlgTradeQuery : public CTradePanelDialog, public iTradeBidNotify, public iExportMT2DispatchThreadProcessor {
 public:
  static constexpr double kDefaultFeeRate = 0.0005;
  static constexpr int kOperationColumnWidth = 50;

  explicit CDlgTradeQuery(CWnd* pParent = nullptr);
  ~CDlgTradeQuery() override;

  BOOL Create(CWnd* pParent);
  // Leaves the dispatcher, once no job of this page runs; before the bid goes.
  void StopJobs();
  void SetTradeBid(iTradeBid* pBid);
  void SetLoginState(int iState) { m_iLoginState = iState; }
  int GetLoginState() const { return m_iLoginState.load(); }
  void SetLoginParam(T_TradeLoginParam* pParam) { m_pLoginParam = pParam; }

  void ShowPage(int iPage);
  int GetCurrentPage() const { return m_iCurPage; }
  void RefreshCurrentPage() { RefreshPage(m_iCurPage); }
  void RefreshPage(int iPage);
  bool RequestPageAsync(int iRequest);
  void RefreshAfterOrder(bool bRefresh);
  void ToggleContainerSize();
  int SubmitOrder(T_TradeOpenOrderRequest* pReq, CString* pStrError);
  int ModifyStopLevels(T_TradeStopOrderRequest* pReq, CString* pStrError);
  void Logout(int iKind);
  void ApplyModeColours();
  void RecalcLayout(bool bRedraw);

  // ---- queries (texts of the current log-in) ----
  struct T_QueryTexts {
    CString account, sessionText1, sessionText2, counterpartId;
    int mode = 0;
  };
  T_QueryTexts CurrentTexts() const;
  int QueryPositionDetail(const T_QueryTexts& t);
  int QueryPositionSummary(const T_QueryTexts& t);
  int QueryLimitOrders(const T_QueryTexts& t);
  int QueryClosedOrders(const T_QueryTexts& t);
  int QueryCounterpartTrader(const T_QueryTexts& t);
  int QueryAccountInfo(const T_QueryTexts& t);
  int LoadCommodityInfo(const T_QueryTexts& t);
  int QueryQuotes(const T_QueryTexts& t);

  // ---- valuation and local triggers ----
  void LookupPrices(const char* pszCode, double& fBuy, double& fSell, CString& StrUnit, double& fMarginRatio);
  double GetFloatingProfitTotal();
  void GetClosedTotals(double& fProfit, double& fFee);
  void CheckLocalTriggers();
  int CancelLimitOrderByNumber(const CString& StrOrderId);
  const TradeFiredMemory& GetFiredMemory() const { return m_fired; }

  // ---- actions on rows; records are looked up by id when acting ----
  int CancelSelectedLimitOrder();
  int CancelStopLevel(int iWhich);
  const T_TradePositionDetail* GetSelectedPositionDetail();
  const T_TradePositionSummary* GetSelectedPositionSummary();
  const T_TradeLimitOrder* GetSelectedLimitOrder();
  // The context menu of a grid (right click): limit orders, position detail
  // and summary; the record under the selection is looked up again by its id
  // once the menu has returned (an answer may replace the list meanwhile).
  void OnGridMenu(UINT nGrid);
  // Double click on the limit orders: the question, then the cancel.
  void OnLimitDoubleClick();
  // A click on the "撤单" of a limit order's row: the same for that row's order.
  void OnCancelCellClick(int iRow);
  // Tests answer the menus without a menu loop: the runner sees the built
  // menu and gives the chosen command (0: none). Null: the menu runs.
  using MenuRunner = std::function<UINT(CMenu&, CPoint)>;
  static void SetMenuRunner(MenuRunner f);
  // The position id that message 2024 asks to close.
  CString GetClosePositionId() const { return m_StrClosePositionId; }
  void RequestClosePosition(int iWithLimitPrice);

  // ---- counters ----
  void AddSilentOrder() { ++m_iSilentOrders; }
  bool ConsumeSilentOrder();
  int GetSilentOrders() const { return m_iSilentOrders; }
  int GetTipSuppression() const { return m_iTipSuppression; }
  void SetTipSuppression(int n) { m_iTipSuppression = n; }
  LONG GetPendingJobs() const { return m_lPendingJobs.load(); }
  bool IsTimerRunning(UINT nId) const { return nId == kTimerTradeQuotes ? m_bQuoteTimer : m_bPollTimer; }

  // ---- grids ----
  void FillPositionDetailGrid();
  void FillPositionSummaryGrid();
  void FillLimitOrderGrid();
  void FillClosedOrderGrid();
  void FillAccountGrid();
  void FillCommodityGrid();
  CString GetCommodityName(const char* pszCode);
  CGridCtrlNormal& GetGrid(UINT nId);
  CStatic& GetHintLabel() { return m_hint; }
  CSimulationHomePage& GetHomePage() { return m_homePage; }
  // The order container shows some of the account texts (and the floating profit) in its header.
  using AccountTextsSink = std::function<void(const CSimulationHomePage::AccountTexts&, double)>;
  void SetAccountTextsSink(AccountTextsSink f) { m_onAccountTexts = std::move(f); }
  CComboBoxCheck& GetSelector() { return m_selector; }
  const CTradeCommodityIndexMap& GetCommodityIndexMap() const { return m_mapCommodityIndex; }

  // ---- iTradeBidNotify ----
  void OnLoginStateChanged(int iState) override;
  BOOL LoadTradeData(CString& StrError) override;
  BOOL LoadAccountInfo(CString& StrError) override;
  void OnCommoditiesReady() override {}
  void OnPositionDetailChanged() override;
  void OnPositionSummaryChanged() override { FillPositionSummaryGrid(); }
  void OnLimitOrdersChanged() override;
  void OnClosedOrdersChanged() override { FillClosedOrderGrid(); }
  void OnCommodityInfoChanged() override { FillCommodityGrid(); }
  void OnCounterpartTraderChanged() override {}
  void OnAccountInfoChanged() override {
    m_bAccountHeard = true;
    FillAccountGrid();
  }
  void OnQuotesChanged() override;
  void OnDisconnected() override;
  void OnOrderResult(BOOL) override {}
  void OnCancelLimitResult() override;
  void OnModifyStopResult() override {}
  void OnCancelStopResult() override;
  void OnChangePwdResult() override {}

  // ---- iExportMT2DispatchThreadProcessor ----
  void OnDispatchJob(bool bRun, T_DispatchJob* pJob) override;

  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintFace(CDC& dc, const CRect& rc) override;

 private:
  struct GridSpec;
  void CreateGrid(CGridCtrlNormal& grid, UINT nId, const GridSpec& spec);
  void OnTimerTick(UINT nId);
  void StopTimers();
  void OnDetailRefused(const CString& StrError);
  void ShowTip(int iKind, const CString& StrText);
  bool IsSimulated() const { return m_pLoginParam && m_pLoginParam->mode == kTradeModeSimulated; }
  TradePrices PricesOf(const CString& StrCode);
  void FillDisplayGrid(CGridCtrlNormal& grid, const std::vector<T_TradeDisplayRow>& rows);
  // Ends a list grid's refill of n records: the selection kept where it still
  // fits (with pRowsShown, a longer list selects its first row instead), the
  // grid redrawn and its content height noted. True when a longer list
  // selected its first row.
  bool FinishListGrid(CGridCtrlNormal& grid, const CCellRange& keep, int n, int* pRowsShown = nullptr);
  int SelectedRow(CGridCtrlNormal& grid) const;
  void SelectionChanged(UINT nGrid);
  bool Ask(const CString& StrQuestion);
  // Selects the row of the record with the id again; false when it is gone.
  bool ReselectPosition(const CString& StrId);
  bool ReselectLimitOrder(const CString& StrId);

  iTradeBid* m_pTradeBid = nullptr;
  std::atomic<int> m_iLoginState{kTradeIdle};
  int m_iCurPage = kQueryPageNone;
  T_TradeLoginParam* m_pLoginParam = nullptr;
  CString m_StrCounterpartId;
  std::atomic<LONG> m_lPendingJobs{0};
  int m_iSilentOrders = 0;
  int m_iTipSuppression = 0;
  bool m_bSelectorFilled = false;
  // this session's account and position lists answered (the account figures are shown from them only)
  bool m_bAccountHeard = false, m_bPositionsHeard = false;
  bool m_bQuoteTimer = false, m_bPollTimer = false;
  bool m_bProcessorAdded = false;
  int m_iDetailRows = 0, m_iSummaryRows = 0;
  std::map<UINT, int> m_mapContentHeight;
  // selections by id: a record is looked up in the live list when acting
  CString m_StrSelectedPositionId, m_StrClosePositionId;
  LockSingle m_lockPosition, m_lockLimits, m_lockClosed, m_lockCounterpart, m_lockAccount, m_lockCommodity,
      m_lockQuotes;
  CTradeCommodityIndexMap m_mapCommodityIndex;
  std::vector<T_TradeCommodity> m_aCommodities;
  std::vector<T_TradeQuote> m_aQuotes;
  TradeFiredMemory m_fired;
  CFont m_gridFont, m_labelFont;
  CSimulationHomePage m_homePage;
  CGridCtrlNormal m_gridLimits, m_gridClosed, m_gridDetail, m_gridSummary, m_gridCommodity, m_gridAccount;
  CStatic m_hint;
  CComboBoxCheck m_selector;
  CStatic m_selectorLabel;
  AccountTextsSink m_onAccountTexts;
};
