// The quote panel ("买卖盘"): the bid/ask ladder and the statistics of the one
// merch its link group follows. A title bar with the latest price, a bid/ask
// bar for the compact kinds, and a grid whose rows follow the kind of merch
// (stock, index, warrant, fixed five-level, futures, compact, compact bid/ask).
// Full refreshes rewrite every value cell, pushes only the pushed ones; a
// domestic future also shows the day's tick statistics (long and short
// opening and closing volumes, the nature of the last deal).
//
// Threads: everything runs on the UI thread (window messages, the timer and
// the data centre's listener calls); nothing is locked.
#pragma once

#include <utility>
#include <vector>

#include "GridCtrlCB.h"
#include "GridCtrlSys.h"
#include "IoViewBase.h"
#include "StaticSD.h"
#include "Tick.h"
#include "TrendTradingDayInfo.h"
#include "XTipWnd.h"

class CFinanceDataNew;
class CGridCellBase;
struct T_FigureWriter;

// The label/value pairs of the panel's grid.
enum E_PriceField {
  EPFBidAskRatio,
  EPFBidAskDiff,
  EPFAsk5,
  EPFAsk4,
  EPFAsk3,
  EPFAsk2,
  EPFAsk1,
  EPFBid1,
  EPFBid2,
  EPFBid3,
  EPFBid4,
  EPFBid5,
  EPFAsk,
  EPFBid,
  EPFLatest,
  EPFChange,
  EPFChangeRate,
  EPFTotalVolume,
  EPFLastVolume,
  EPFOuterVolume,
  EPFInnerVolume,
  EPFTurnoverRate,
  EPFNetAssetsPerShare,
  EPFEarningsPerShare,
  EPFOpen,
  EPFHigh,
  EPFLow,
  EPFVolumeRatio,
  EPFTotalShares,
  EPFFloatShares,
  EPFDynamicPE,
  EPFLimitUp,
  EPFLimitDown,
  EPFLeverage,
  EPFPremium,
  EPFExpiryDate,
  EPFExerciseRatio,
  EPFStrikePrice,
  EPFAveragePrice,
  EPFPrevSettle,
  EPFPrevClose,
  EPFOpenInterest,
  EPFInterestDiff,
  EPFInterestIncrease,
  EPFTickNature,
  EPFOpenVolume,
  EPFCloseVolume,
  EPFLongOpen,
  EPFLongClose,
  EPFShortOpen,
  EPFShortClose,
  EPFIndexLatest,
  EPFIndexOpen,
  EPFIndexPrevClose,
  EPFIndexChange,
  EPFIndexChangeRate,
  EPFIndexVolume,
  EPFIndexAmount,
  EPFIndexHigh,
  EPFIndexLow,
  EPFRiseCount,
  EPFFallCount,
};

// The panel's layouts by kind of merch.
enum class PriceLayout { None, Stock, Index, Warrant, FixedFive, Futures, Compact, CompactBidAsk };

// Whether a market's (a merch's) bid and ask are shown exchanged: etcConfig's
// "BuySellPriceExchange"/"Market".
bool IsBuySellPriceExchangeMarket(int iMarketId);
bool IsBuySellPriceExchangeMerch(CMerch* pMerch);
// The absolute value of the number a text starts with, times 10^8 for 亿/億,
// else 10^4 for 万/萬.
float ParseUnitAmount(const CString& StrText);
// The translated text of a tick nature 0..7; empty otherwise.
CString GetTickNatureText(int iCode);

class CIoViewPrice : public CIoViewBase, public CGridCtrlCB {
  DECLARE_DYNCREATE(CIoViewPrice)

 public:
  static constexpr UINT kGridId = 20205;
  static constexpr UINT kTitleId = 65535;
  static constexpr UINT_PTR kSnapshotTimerId = 8456325;
  static constexpr UINT kSnapshotTimerPeriod = 3000;
  static constexpr int kTitleHeight = 52;

  CIoViewPrice();
  ~CIoViewPrice() override;

  // ---- the view ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  int TestKeyDown(MSG*) { return 0; }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool FilterKeyMessage(MSG*) override { return false; }
  void RequestViewData() override;

  // ---- the data centre ----
  void OnVDataMarketSnapshotUpdate(int iMarketId) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) override;
  void OnVDataMerchUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePricePush(CMerch* pMerch, const T_QuotePushFlag* pFlags) override;
  bool IsQuoteView() override { return true; }
  void OnVDataForceUpdate() override;
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the grid's callbacks (none is used) ----
  void OnFixedRowClick(CCellID*) override {}
  void OnFixedColumnClick(CCellID*) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMoved(int32_t, int32_t) override {}
  BOOL OnEndEditValidate(int, int, const CString*, CString*) override { return 0; }

  // ---- structure ----
  BOOL RebuildTable();
  // Builds the rows and the label cells of the current merch's layout.
  bool CreateTable(int* withIndexBar);
  void RecalcLayout();
  void AdjustRowHeights();
  CSize GetPreferredSize(float* pCharWidth = nullptr);
  void GetTitleTexts(CString& StrName, CString& StrPrice);
  void SetRiseFallCounts(int iRise, int iFall);
  // The layout of a report type and code (the fixed five codes go first).
  static PriceLayout LayoutOf(int iReportType, const CString& StrCode);
  PriceLayout GetLayout();

  // ---- settings and helpers ----
  bool IsBidAskBarMerch();
  static bool IsShowBuySellMarket(int iMarketId);
  static int GetShowBuySellLevels(int iMarketId);
  bool IsFixedFiveLevelMerch();
  static bool IsFixedFiveLevelCode(const CString& StrCode);
  bool IsShowFutureCnTick();
  bool IsInOpenAuction(const CGmtTime& Time);
  float GetLastAuctionPrice();
  CString FormatAmountDiff(float a, float b, float c);

  // ---- futures tick statistics ----
  static bool IsFutureCnMerch(CMerch* pMerch);
  void InitTradingDayInfo();
  bool GetTradingDayBounds(CMerch* pMerch, CGmtTime& Start, CGmtTime& End);
  bool GetTradingDayBounds(CMerch* pMerch, CMsTime& Start, CMsTime& End);
  static int GetTickNature(const CTick& Tick, float fPrevHold);
  bool AddFutureTick(const CTick& Tick, float fPrevHold);
  void ResetFutureTickStats();
  bool CalcFutureTickStats();
  void UpdateFutureTickStatRows(bool bRedraw);
  void RequestFutureTickData();

  // ---- what tests and callers read ----
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CStaticSD& GetTitle() { return m_CtrlTitle; }
  // The cell of a field's value (or its label) in the current layout; null
  // when the layout has no such field.
  CGridCellBase* GetFieldCell(E_PriceField eField, bool bLabel = false, bool bVolume = false);
  bool GetFieldPos(E_PriceField eField, int& iRow, int& iCol);

  int m_bShowBuySellMarket = 0;
  int m_iShowBuySellLevels = 1;
  int m_iRowHeight = -1;
  // The table was built for a pane narrower than the panel's own width (the
  // cells then take the small font).
  bool m_bNarrowTable = false;
  bool IsNarrowPane();
  // The room the widest text of a column needs: its padding and (bMargins) its cells' margins.
  int LabelWidth(int iCol, bool bMargins = true);
  // Gives a figure that does not fit its column the room of its row's padding.
  void FitFigures();
  // The order book's sizes, each in its cell: written whole, or (bShorten) in 万 with
  // fewer decimals where the whole figure is wider than its cell (only those of pOnly when given).
  void FitSizes(bool bShorten, const std::vector<std::pair<int, int>>* pOnly = nullptr);
  // The size's text that fits `iRoom` pixels in the DC's font (the shortest when none does).
  static CString FitSizeText(float fVolume, int iRoom, CDC* pDC);
  // The cells (row, column) of the order book's sizes in the current layout.
  std::vector<std::pair<int, int>> m_aSizeCells;
  int m_iBidAskBarRowHeight = -1;
  CRect m_RectGridArea{0, 0, 0, 0};
  int m_iTableReportType = 1;
  CArray<int32_t> m_aSnapshotMarketIds;
  CTrendTradingDayInfo m_TrendTradingDayInfo;
  CArray<CTick> m_aFutureTicks;
  // The day's long and short opening and closing volumes: doubles, so a day
  // of many lots adds up exactly.
  double m_fLongOpen = 0, m_fLongClose = 0, m_fShortOpen = 0, m_fShortClose = 0;
  CString m_StrTickNature;
  int m_iTickNatureColor = 7;
  CRect m_RectSellBar{0, 0, 0, 0};
  CRect m_RectBuyBar{0, 0, 0, 0};
  int m_iScreenHeight = 0;

  // The grid's context menu: the view commands, the mark pop-up, the
  // "插入内容" list of view types and the layout commands (those left out
  // while the child frame's split is locked).
  void BuildContextMenu(CMenu& Menu);
  // The tip's title and body for the merch's text mark; false without one.
  bool GetMarkTipTexts(CMerch* pMerch, CString& StrTitle, CString& StrBody);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnDestroy();
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
  afx_msg void OnGridRClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnGridNothing(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnGridBeginEdit(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  // One update of the value cells: the full refresh (bFull) or a push.
  void UpdateFigures(CMerch* pMerch, const T_QuotePushFlag* pFlags, bool bFull);
  // Its steps: the labels' paddings and the values' font of a full refresh, then a layout's values.
  void WriteEarningsLabel(const CRealtimePrice& q);
  void SetFigurePaddings();
  void FigureFont(LOGFONTW& lf);
  void WriteStockFigures(T_FigureWriter& W);
  void WriteIndexFigures(T_FigureWriter& W);
  void WriteFuturesFigures(T_FigureWriter& W);
  void WriteTickNatureRows(T_FigureWriter& W, int iFirstRow);
  void WriteCompactFigures(T_FigureWriter& W);
  void WriteLabel(int iRow, int iCol, const char16_t* pszText, const char16_t* pszKey);
  void MakeTitleTexts(CMerch* pMerch, bool bKeepSigns, CString& StrName, CString& StrPrice);
  bool FillLayoutRows();

  CGridCtrlSys m_GridCtrl;
  CStaticSD m_CtrlTitle;
  CXTipWnd m_TipWnd;
  CFont m_FontBidAskBar;
  // The label style of one build.
  LOGFONTW m_lfLabel{};
  COLORREF m_clrLabel = 0;
  // Where each field sits in the current layout: value row and column.
  struct T_FieldPos {
    int row = -1, col = -1;
  };
  T_FieldPos m_aFieldPos[EPFFallCount + 1];
  PriceLayout m_eLayout = PriceLayout::None;
  // the warrant layout shown for a Hong Kong share: without the rows only a warrant has
  bool m_bHongKongShare = false;
};
