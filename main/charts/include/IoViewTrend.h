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
#include <vector>

#include "IoViewChart.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "Region.h"
#include "RegionViewParam.h"

class CMarket;
struct T_KeySpiritCommand;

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
  float GetReferPrice();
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
  void RequestMultiDayHistory();
  bool NeedFlatMinutes();
  void AppendFlatMinuteBars();
  void FillFlatMinutes();
  void HideFlatIndexValues();
  bool IsShowOpenLink() { return false; }
  // The minute flags of a node's shown bars (parallel to them).
  const std::vector<uint32_t>& GetMinuteFlags(const T_MerchNodeUserData* pNode);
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

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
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
