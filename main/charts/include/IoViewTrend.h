// The minute-trend chart of one merch: the price and average-price curves of
// its trading day (or of one past day, or of the last 1 to 20 trading days
// side by side, or of the running session only) over a time axis with one
// point per traded minute, a price axis symmetric about the previous
// reference price, the volume sub-region and a data window under the cross.
//
// The view is its own chart-library view parameter (the callbacks the
// regions ask) and draw notifier (grid, labels, the trading date and the
// latest-price line around each region's curves).
//
// Threads: UI thread only, like its base: data-centre callbacks, timers,
// window messages and commands all arrive there; nothing is locked.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IoViewChart.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "Region.h"
#include "RegionViewParam.h"
#include "TrendBtn.h"

class CMarket;
class CNewMenu;
class CPriceToAxisYObject;
struct T_GeneralNormal;
struct T_KeySpiritCommand;

// One drawn time-axis label (client x of its centre) and one event of the
// economic calendar, a group of events close in time and its mark.
struct T_AxisTimePos {
  int x = 0;
  int top = 30;
  int hour = 0;
  int minute = 0;
};
struct T_EconomicEvent {
  BYTE m_bBoth = 0;
  int m_iId = 0;
  std::string m_StrTime, m_StrContent, m_StrLastValue, m_StrPredictValue, m_StrPublishValue;
  std::string m_StrBearish, m_StrBullish, m_StrOther, m_StrCountry, m_StrImportance;
};
struct T_EconomicGroup {
  int m_iSingleCount = 0;
  int m_iBothCount = 0;
  std::vector<T_EconomicEvent> m_aEvents;
};
struct T_EconomicMark {
  CRect m_Rect;
  std::string m_StrKey;
};

// The economic-calendar tip the trend chart shows over a mark (the web
// windows' library installs it; without it the chart shows a text tip).
class IEconomicTipPort {
 public:
  virtual ~IEconomicTipPort() = default;
  // The tip, a child of the chart; null when it cannot be made.
  virtual CWnd* MakeTip(CWnd* pChart) = 0;
  virtual void ShowEvents(CWnd* pTip, int iCount, const std::vector<T_EconomicEvent>& aEvents) = 0;
  virtual void ClearEvents(CWnd* pTip) = 0;
};
void SetEconomicTipPort(IEconomicTipPort* pPort);
IEconomicTipPort* GetEconomicTipPort();

// A text of the trend's language table.
CString TrendTextOf(const char16_t* pszKey, const char16_t* pszDefault);

class CIoViewTrend : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
  DECLARE_DYNCREATE(CIoViewTrend)

 public:
  // ---- timers ----
  static constexpr UINT_PTR kTimerMinuteUpdate = 10007;
  static constexpr UINT_PTR kTimerApplyMode = 10023;
  static constexpr UINT_PTR kTimerSpecialData = 10024;
  static constexpr UINT_PTR kTimerLandMine = 10025;
  static constexpr UINT_PTR kTimerMinuteBS = 10026;
  static constexpr UINT_PTR kTimerCalendar = 10027;
  // ---- minute flags of the shown bars ----
  static constexpr uint32_t kMinuteBeforeFirstTrade = 0x1;
  static constexpr uint32_t kMinuteDayEnd = 0x10;
  // a filled minute after its session's close (no trade of its own)
  static constexpr uint32_t kMinuteAfterClose = 0x20;
  static constexpr int kMaxTrendDays = 20;
  static constexpr int kMaxKeyTrendDays = 10;

  CIoViewTrend();
  ~CIoViewTrend() override;

  // ---- view base ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override;
  void OnVDataForceUpdate() override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnFormulaChanged(int iKind, const CString& StrName) override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool AddCompareMerch(CMerch* pMerch) override { return true; }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void AppendXmlExtraElements(TiXmlElement& e) override;
  CString GetDefaultXml() override { return CIoViewChart::GetDefaultXml(); }
  void UpdateFrameTitle() override {}
  bool IsKindOfIoViewTrend() override { return true; }

  // ---- chart base ----
  void CreateRegions() override;
  void InitRegions() override;
  void PaintChart() override;
  void AdjustRegionLayout(bool bDelayRedraw) override;
  void RestoreRegionLayout() override;
  void UpdateSavedViewState() override { ResetKLineSettings(); }
  void ResetKLineSettings();
  // The axis labels stand 10 pixels in from the chart side.
  int GetYAxisTextWidth(CChartRegion* pAxis) override { return CIoViewChart::GetYAxisTextWidth(pAxis) + 10; }
  void UpdateMerchTitle(T_MerchNodeUserData* pNode) override;
  void OnKeyHome() override;
  void OnKeyEnd() override;
  void OnKeyUp() override;
  void OnKeyDown() override;
  void OnKeyLeft() override;
  void OnKeyRight() override;
  int GetExtraItemCount() override { return GetKeySpiritCommandCount(); }
  const T_KeySpiritCommand* GetExtraItem(int i) override { return GetKeySpiritCommand(i); }
  int GetKeySpiritCommandCount() { return 2; }
  const T_KeySpiritCommand* GetKeySpiritCommand(int i);
  void SetTrendDays(int iDays, bool bResetList, bool bRequest) override;
  int GetTrendDays() override { return m_iTrendDays; }
  void ClearMerchNodeData(bool bAll) override;
  bool FromXmlExtra(TiXmlElement* pElement) override { return FromXmlChildren(pElement); }
  bool FromXmlChildren(TiXmlElement* pElement);
  CString GetXmlAttributes() { return CString(); }
  // The child elements as text (the element's own writer, ToXml, builds them
  // through TinyXML, so names cannot break the file).
  CString GetXmlChildren();

  // ---- chart data ----
  bool CalcYRange(bool bMainOnly) override;
  bool CalcRiseFallMaxPrice(float& fRiseMax, float& fFallMax) override;
  bool IsShowRiseFallMax() override { return m_bShowRiseFallMax != 0; }
  void OnShowDataChanged(T_MerchNodeUserData* pNode) override { OnUpdateShowDataChange(pNode); }
  void OnUpdateShowDataChange(T_MerchNodeUserData* pNode);

  // ---- view parameter callbacks ----
  CRect GetViewRegionRect() override;
  void OnGetNodeTips(CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, CPoint pt) override;
  void OnSelfDrawCurveMenu(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) override {
    ShowSelfDrawMenu(pRegion, pCurve, x, y);
  }
  void OnIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override {
    ShowIndexCurveMenu(pRegion, pCurve, x, y);
  }
  void OnCurveDropped(CChartCurve* pCurve, CChartRegion* pTarget) override;
  void OnCrossCursorMove(CChartRegion* pRegion, int iNodeIndex, CNodeData* pNode, float fValue, bool bShow) override;
  void OnCrossCursorText(const CString& StrText, bool bShow) override;
  void OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId) override {
    CIoViewChart::OnRegionIndexButton(pRegion, pCurve, iButtonId);
  }
  _IChartBrige GetChartBrige() override { return _IChartBrige{this, this, this}; }
  CString OnGetTimeText(uint32_t iTimeId) override;
  CString OnGetValueText(float fValue, int iDecimals, int iWidth) override;
  void OnCalcXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) override;
  void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) override;
  bool GetRegionKey(CString& StrKey, CChartRegion* pRegion) override {
    return CIoViewChart::GetRegionKey(StrKey, pRegion);
  }
  bool OffsetNodeId(uint32_t& iTimeId, int iOffset) override { return CIoViewChart::OffsetNodeId(iTimeId, iOffset); }

  // ---- drawing ----
  void OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) override;
  void DrawLatestPriceLine(CDC* pDC, CChartRegion* pRegion);
  void DrawLatestPriceAxisBoxes(CDC* pDC, CChartRegion* pRegion);
  // The latest price's point and its two boxes (price, percentage) in client coordinates: at the
  // main region's right edge, or on the right axis when the point comes near them.
  struct T_PriceBoxes {
    CPoint point;
    COLORREF color = 0;
    CString StrPrice, StrRate;
    bool bOnAxis = false;
    bool bBoxes = false;  // boxes placed (not when the region is too low for them)
    CRect price, rate;
  };
  bool LatestPriceBoxes(CDC* pDC, T_PriceBoxes& out);
  void DrawPriceBoxes(CDC* pDC, const T_PriceBoxes& boxes);

  // ---- the trend's own operations ----
  static bool IsInTradingSession(CMerch* pMerch, const CGmtTime& Now);
  bool IsInTradingSession(CMerch* pMerch);
  bool CalcTimeAxis(CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides);
  // The rectangle the axis points span (client pixels).
  CRect GetTimeAxisRect() const;
  bool GetCurvePriceBase(CChartCurve* pCurve, float& fPrice);
  void CalcMainYAxis(CDC* pDC, CArray<CAxisDivide>& aDivides);
  void CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides);
  // Text height of "测试值" in the normal font plus 12.
  int GetRowSpacing();
  // Virtual: the arbitrage trend answers its spread's reference.
  virtual float GetReferPrice();
  bool UpdateMainMerchTrend(T_MerchNodeUserData* pNode);
  bool UpdateSubMerchTrend(T_MerchNodeUserData* pNode);
  bool FillMinuteSeries(T_MerchNodeUserData* pNode, const CGmtTime& ServerTime, const CKLine* pKLines, int iCount);
  bool GetTrendTimeRange(CGmtTime& Begin, CGmtTime& End);
  bool GetSessionTrimRange(CGmtTime& Begin, CGmtTime& End);
  bool GetCurrentSessionRange(CGmtTime& Open, CGmtTime& Close);
  void SetHistoryDay(const CGmtTime& Day);
  CString GetHistoryTitle(const CGmtTime& Day);
  void SetSessionMode(bool bOn);
  bool HasMainMerch();
  void UpdateTrendTitle();
  void RequestNodeMinuteKLines(T_MerchNodeUserData* pNode);
  // A merch's realtime price, its day bars up to the day (as many as the
  // trend shows, and the one before) and the node's minute bars.
  void RequestQuoteAndBars(CMerch* pMerch, T_MerchNodeUserData* pNode, const CTrendTradingDayInfo& Day);
  void RequestMultiDayHistory();
  bool NeedFlatMinutes();
  void AppendFlatMinuteBars();
  void FillFlatMinutes();
  void HideFlatIndexValues();
  bool IsShowOpenLink() { return false; }
  // The minute flags of a node's shown bars (parallel to them).
  const std::vector<uint32_t>& GetMinuteFlags(const T_MerchNodeUserData* pNode);
  // The minutes filled after a session's close (none of the market's): left out of the indicators,
  // so the first minutes after a break average the minutes traded before it.
  void GetIndexBarsLeftOut(T_MerchNodeUserData* pNode, std::vector<int>& aBars) override;
  const CArray<CMarketIOCTimeInfo>& GetTrendDayList() const { return m_aTrendDays; }
  int IsHistoryTrend() const { return m_bHistoryTrend; }
  int GetSessionMode() const { return m_iSessionMode; }
  CGmtTime GetServerTimeNow();

  // ---- own fields ----
  std::vector<int> m_aXGridPos;
  int m_bHistoryTrend = 0;
  CGmtTime m_TimeHistory{1971, 1, 1, 1, 1, 1};
  BYTE m_bCalendarRelayout = 0;
  CArray<CMarketIOCTimeInfo> m_aTrendDays;  // newest first
  int m_iSessionMode = 0;
  float m_fHoldMin = 0.f, m_fHoldMax = 0.f;
  int m_bShowRiseFallMax = 0;
  int m_bRiseFallAxis = 0;
  CArray<CAxisDivide> m_aMainYDivides;
  CArray<CAxisDivide> m_aSubYDivides;
  CArray<CKLine> m_aIntervalKLines;
  float m_fIntervalPrevClose = 0.f;
  CString m_StrTrendIndexName;
  CStringArray m_aAllowTrendIndexs;
  std::map<int, int> m_mapMerchTypeBtn;
  std::map<int, CString> m_mapMerchTypeIndex;
  decltype(CMerch::m_mapLandMine) m_mapLandMineCopy;
  CArray<double> m_aRegionHeightRatios;
  int m_bPriceBoxesOnAxis = 0;
  bool m_bRestoreLayout = true;

  // Choice of the trend indicator among the formula library's allowed names.
  void ChooseTrendIndex();

  // ---- the button row (IoViewTrendButtons.cpp) ----
  static constexpr int kTrendBarHeight = 23;
  static constexpr int kAuctionAreaWidth = 100;
  static constexpr UINT kVolIndexMenuFirst = 49900;
  static constexpr UINT kVolIndexMenuLast = 50900;
  static constexpr UINT kAllowedIndexMenuFirst = 34221;
  void BuildTrendButtons();
  int GetTrendMode() const;
  void ApplyTrendMode(bool bRequest);
  bool PickModeIndicator();
  bool ShowModeIndicator(const CString& StrName, bool bCheckRight);
  void RemoveModeIndicator();
  bool AddIndex(const CString& StrName, bool, bool, int iCheckRight) override {
    return ShowModeIndicator(StrName, iCheckRight != 0);
  }
  void ToggleCallAuction();
  void UpdateAuctionToolButton();
  bool IsTrendButtonRowShown();
  void LayoutTrendButtons(bool bResize);
  void PaintTrendButtons();
  void DrawTrendButtons(CDC* pDC, const CRect& rcClient);
  int HitTestTrendBtn(CPoint pt);
  int GetTrendBtnIndexById(int iId);
  void ApplyTrendBtnColors();
  void UpdateTrendBtnCaptions();
  // The 指标 pop-up: its items (command 49900 + position, "VOL" left out).
  void BuildVolIndexMenu(CNewMenu& Menu);
  void ShowVolIndexMenu();
  void OnVolIndexMenuCommand(UINT nId);
  // The indicator menus of the context menu: groups (34020 + counter, at most
  // 200, so they never reach 34221) and the allowed names (34221 + position).
  bool AppendIndexGroupMenus(CNewMenu* pMenu);
  int AppendAllowedIndexMenu(CNewMenu* pMenu);
  void UpdateCurveTitles();
  void UpdateDataWindowTitles();
  bool IsAuctionShown() override { return IsAuctionBtnSelected(); }
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;
  bool GetAdvertisePopupRect(int w, int h, CRect& rc);
  bool GetAdvertiseRect(int iWidth, int iHeight, CRect& rc) override { return GetAdvertisePopupRect(iWidth, iHeight, rc); }
  bool IsAdvertiseReady() override;
  bool IsShowAvgPrice() override { return m_iShowAvgNewPrice != 0; }
  std::vector<T_TrendBtn> m_aTrendBtns;
  int m_iTrendBtnCur = -1;
  int m_iTrendBtnHover = -1;
  CString m_StrVolIndexName;
  std::map<int, CString> m_mapVolIndexMenu;
  CStringArray m_aIndexMenuNames;
  // The context menu's sub-menus: their owner-drawn items' data live with these objects, so they are
  // kept (with their handles) until the next menu is built.
  std::vector<std::unique_ptr<CNewMenu>> m_aMenuParts;

  // ---- special data and curves (IoViewTrendExtraData.cpp) ----
  static bool IsGeneralIndexMerch(CMerch* pMerch);
  bool RequestSpecialData();
  bool RegisterSpecialPush();
  void UpdateSpecialCurves();
  void RequestMinuteBS();
  // Every region drawn again at the next delayed paint.
  void MarkForRedraw();
  void OnVDataGeneralNormalUpdate(CMerch* pMerch) override;
  void OnVDataGeneralFinanceUpdate(CMerch*) override {}
  void OnVDataMerchTrendIndexUpdate(CMerch* pMerch) override;
  void OnVDataMerchAuctionUpdate(CMerch* pMerch) override;
  void OnVDataMinuteBSUpdate(CMerch* pMerch) override;
  void OnVDataTradingDayUpdate(CMerch* pMerch) override;
  int GetTradingTimeInfo(CMarketIOCTimeInfo& Info);
  void OnMerchReportTypeChanged(int, int) {}
  static CString GetSpecialCurveName(int iNumber);
  static int GetSpecialCurveStyle(int iNumber);
  static std::vector<int> SpecialCurvesOfType(int iType);
  // (long − short) / (long + short), 0 when both are 0.
  static float LongShortValue(float fLong, float fShort);
  // The general data's figures: the lead value, the long and short figures
  // and the rising and falling counts of a record.
  static float LeadOf(const T_GeneralNormal& g);
  static float LongOf(const T_GeneralNormal& g);
  static float ShortOf(const T_GeneralNormal& g);
  static float RiseCountOf(const T_GeneralNormal& g);
  static float FallCountOf(const T_GeneralNormal& g);
  void CreateSpecialCurves();
  CChartCurve* FindSpecialCurve(int iNumber);
  void UpdateLongShortCurve();
  void UpdateRiseFallCurves();
  void UpdateVolumeRatioCurve();
  void UpdateBuySellCurves();
  int TrimToSession(CNodeSequence* pNodes);
  void UpdateLeadLine();
  void ShowLeadLine();
  void UpdateLeadLineVisibility();
  bool CreateBalanceCurve();
  void UpdateBalanceCurve();
  bool OnGetCurveTitlePostfixString(CChartCurve* pCurve, CPoint pt, bool bLastNode, CString& StrText) override;
  CString GetSubRegionTitle() override;
  void OnRectIntervalStatistics(int iNodeBegin, int iNodeEnd) override;
  void OnIntervalStatisticsCommand();
  std::map<int, CChartCurve*> m_mapSpecialCurves;
  CChartCurve* m_pLeadCurve = nullptr;
  CNodeSequence* m_pLeadNodes = nullptr;
  CChartCurve* m_pBalanceCurve = nullptr;
  CNodeSequence* m_pBalanceNodes = nullptr;
  // What the data centre was asked for (the tests read it).
  std::vector<int> m_aSpecialRequests;
  CArray<CKLine> m_aRangeKLines;
  float m_fRangePrevClose = 0.f;
  int m_iRangePurpose = 1;

  // ---- call auction (IoViewTrendAuction.cpp) ----
  bool EnsureAuctionNodes();
  void UpdateAuctionNodes();
  bool GetAuctionTimeRange(CGmtTime& Begin, CGmtTime& End);
  bool IsInAuctionTime(const CGmtTime& Time);
  bool CalcAuctionRange(CChartCurve* pCurve, float& fMin, float& fMax);
  bool CalcAuctionVolumeRange(int iFlag, float& fMin, float& fMax);
  bool GetAuctionAxisY(int iFlag, CPriceToAxisYObject& Obj);
  void DrawAuctionArea(CDC* pDC, CChartRegion* pRegion);
  bool IsAuctionBtnSelected();
  CNodeSequence* m_pAuctionNodes = nullptr;

  // ---- news landmines (IoViewTrendLandMine.cpp) ----
  void OnVDataLandMineUpdate(CMerch* pMerch) override;
  static bool SameLandMines(const decltype(CMerch::m_mapLandMine)& a, const decltype(CMerch::m_mapLandMine)& b);
  void DrawLandMineMarks(CDC* pDC);
  bool GetTips(CPoint pt, CString& StrBody, CString& StrTitle) override;
  void OnChartDBClick(CPoint pt, int iBarIndex) override;
  std::multimap<CString, CRect> m_mapLandMineRects;
  // The rectangles of the drawn marks (one per mark; the tests read them).
  std::vector<CRect> m_aLandMineMarks;

  // ---- economic calendar (IoViewTrendCalendar.cpp) ----
  void OnVDataEconomicCalendarUpdate(const CString& StrText) override;
  void ParseEconomicCalendar(const std::string& StrText);
  static void SplitInfluence(const std::string& StrText, std::string& StrBearish, std::string& StrBullish,
                             std::string& StrOther, BYTE& bBoth);
  void PlaceEconomicMarks();
  void AddAxisTimePos(int x, const CString& StrLabel);
  void DrawEconomicMarks(CDC* pDC);
  // The events shown in the tip at a point (empty when no mark holds it)
  // and the tip's height for them in a view of iViewHeight pixels.
  int TipEventsAt(CPoint pt, std::vector<T_EconomicEvent>& aEvents, int& iHeight);
  std::string m_StrCalendarText;
  std::vector<T_AxisTimePos> m_aAxisTimePos;
  int m_iEconomicMarkSize = 9;
  std::vector<T_EconomicMark> m_aEconomicMarks;
  std::map<std::string, T_EconomicGroup> m_mapEconomicGroups;
  BYTE m_bCalendarReparse = 0;
  bool m_bTrackingMouse = false, m_bMouseHover = false;
  CWnd* m_pEconomicTip = nullptr;
  // The first calendar text any view received (the main frame's copy).
  static std::string& FrameCalendarText();

  // ---- overlays (IoViewTrendOverlay.cpp) ----
  bool AddSubMerch(CMerch* pMerch, bool bPrompt, bool bRequest) override;
  void RemoveSubMerch(CMerch* pMerch) override;
  void RemoveAllSubMerchs() override;
  bool RequestSubMerchData(CMerch* pMerch);
  static COLORREF OverlayColor(int iNodesBefore);
  template <class F>
  void KeepAttended(F keep);

  // ---- context menu and commands (IoViewTrendMenu.cpp) ----
  void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x, int y) override;
  // Menu 416 as the view would show it (false when no menu is shown).
  bool BuildContextMenu(CNewMenu& Menu);
  bool HandleTrendCommand(UINT nId);
  void OnKeySpace() override;
  void OpenIntervalDialog();
  void WholeDayIntervalStatistics();
  // the reference price of an interval that begins at the first point of the trend
  float FirstPointReference(float fFirstClose);
  // The interval dialog's runs (the dialog of other pieces is a stand-in).
  int m_iIntervalDialogs = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
  afx_msg void OnMouseLeave();
  afx_msg LRESULT OnVolBuySellColorChanged(WPARAM, LPARAM);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void MoveCrossTo(int iTarget);
  void DrawMainGrid(CDC* pDC, CChartRegion* pRegion);
  void DrawSubGrid(CDC* pDC, CChartRegion* pRegion, int iSub);
  void DrawYAxisLabels(CDC* pDC, CChartRegion* pAxis, const CArray<CAxisDivide>& aDivides, bool bLeft, bool bSkipFirst,
                       bool bSub);
  void DrawXAxisLabels(CDC* pDC, CChartRegion* pAxis);
  void DrawVerticalGrid(CDC* pDC, const CRect& R, int iTop);
  void ColourVolumes(T_MerchNodeUserData* pNode);
  void InitDataWindow();
  void UpdateDataWindow(const CKLine& Bar, float fRefer, const CString& StrDate, const CString& StrTime, int iDec);
  void SendLandMineRequest();
  void ApplyMinuteFlags(T_MerchNodeUserData* pNode);
  void MarkAllRegions();
  bool FindTradingDay(CMerch* pMerch, const CGmtTime& Time, CMarketIOCTimeInfo& Info);
  void ExtendDayList(CMerch* pMerch, int k, int lower, CGmtTime* pBegin);

  // The average-price curve's nodes: the main nodes with the average as
  // their value, so its title shows the average under its own name.
  void SyncAverageNodes(T_MerchNodeUserData* pNode);
  CNodeSequence* m_pAvgNodes = nullptr;
  std::map<const T_MerchNodeUserData*, std::vector<uint32_t>> m_mapMinuteFlags;
  bool m_bDataWindowInited = false;
  CGridCellBase* m_pLastLabelCell = nullptr;
};
