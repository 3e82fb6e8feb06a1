// The tick chart ("闪电图") of one merch: one node per trade of the shown
// trading days (1 to 10), a running average line, the trades' volumes in a
// "VOLFS" sub-region, an axis of one slot per trade and per trading minute
// without a trade, a zoom window inside the days and a percentage price axis
// about the day's reference price. The trades arrive page by page, one
// session back per time-and-sales answer.
//
// Threads: UI thread only, like its base.
#pragma once

#include <vector>

#include "IoViewChart.h"
#include "MarketIOCTimeInfo.h"
#include "MmiReqQuote.h"
#include "Region.h"
#include "RegionViewParam.h"
#include "Tick.h"

class CIoViewTick : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
  DECLARE_DYNCREATE(CIoViewTick)

 public:
  // ---- element flags of the display series ----
  static constexpr uint32_t kElementTrade = 0;
  static constexpr uint32_t kElementEmptyMinute = 1;
  static constexpr uint32_t kElementMark = 3;
  static constexpr uint32_t kElementDayEnd = 0x10;
  static constexpr int kMaxDays = 10;
  static constexpr int kMinZoomNodes = 20;

  CIoViewTick();
  ~CIoViewTick() override;

  // ---- view base ----
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnFormulaChanged(int iKind, const CString& StrName) override;
  bool AddCompareMerch(CMerch*) override { return true; }
  void UpdateFrameTitle() override;
  void RequestViewData() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) override;
  void OnVDataForceUpdate() override;
  bool OnUiUpdateMsg() override;

  // ---- chart base ----
  void CreateRegions() override;
  void InitRegions() override;
  void RestoreRegionLayout() override;
  void PaintChart() override {
    CalcYRange(false);
    CIoViewChart::PaintChart();
  }
  void UpdateSavedViewState() override;
  void UpdateMerchTitle(T_MerchNodeUserData* pNode) override;
  void ClearMerchNodeData(bool bAll) override;
  void OnKeyHome() override { ZoomKey(true); }
  void OnKeyUp() override { ZoomKey(true); }
  void OnKeyEnd() override { ZoomKey(false); }
  void OnKeyDown() override { ZoomKey(false); }
  void OnKeyLeft() override;
  void OnKeyRight() override;
  void OnKeyCtrlLeft(int iRepeat) override { PanLeft(iRepeat); }
  bool OnKeyCtrlRight(int iRepeat) override { return PanRight(iRepeat); }
  bool CalcYRange(bool bMainOnly) override;
  void OnRectZoomOut(int iNodeBegin, int iNodeEnd) override;
  bool GetXAxisCursorText(CString& StrText, const CString& StrCursor) override;

  // ---- view parameter callbacks ----
  void OnGetNodeTips(CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, CPoint pt) override;
  void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x, int y) override;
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
  bool OnCanPanLeft(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int iCount) override;
  bool OnCanPanRight(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int iCount) override;
  CString OnGetTimeText(uint32_t iTimeId) override;
  CString OnGetValueText(float fValue, int iDecimals, int iWidth) override {
    return FormatValueText(fValue, false, true);
  }
  void OnCalcXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) override;
  void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) override;
  bool GetRegionKey(CString& StrKey, CChartRegion* pRegion) override {
    return CIoViewChart::GetRegionKey(StrKey, pRegion);
  }
  bool OffsetNodeId(uint32_t& iTimeId, int iOffset) override { return CIoViewChart::OffsetNodeId(iTimeId, iOffset); }
  void OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) override;

  // ---- days, requests and paging ----
  void SetTickDays(int iDays, bool bRedraw);
  int GetTickDays() const { return m_iTickDays; }
  void RequestTimeSales();
  bool RequestEarlierTimeSales();
  void UpdateMainTitle();
  float GetReferPrice();
  bool GetCurvePriceBase(CChartCurve* pCurve, float& fBase);

  // ---- the series (IoViewTickChart.cpp) ----
  bool UpdateMainMerchTick(T_MerchNodeUserData* pNode);
  bool RebuildMainTicks(T_MerchNodeUserData* pNode);
  static void CalcAveragePrice(CArray<CKLine>& aBars);
  void BuildDisplaySeries(const CArray<CKLine>& aSource, CArray<CKLine>& aOut, std::vector<uint32_t>& aFlags);
  void UpdateShownData();
  bool GetDaysRange(CGmtTime& Begin, CGmtTime& End);
  bool GetZoomInterval(CGmtTime& Begin, CGmtTime& End);
  bool GetShownInterval(CGmtTime& Begin, CGmtTime& End);
  bool FindElementByTime(uint32_t iTime, int& iIndex) const;
  bool IsZoomed() const { return m_TimeZoomEnd.GetTime() >= m_TimeZoomBegin.GetTime() && m_TimeZoomEnd.GetTime() > 0; }
  void ClearZoom() { m_TimeZoomBegin = m_TimeZoomEnd = CGmtTime(int64_t(0)); }
  bool ZoomIn();
  bool ZoomOut();
  bool PanLeft(int iSteps);
  bool PanRight(int iSteps);
  void BuildAxisNodes(std::vector<CNodeData>& aNodes);
  bool CalcXAxis(CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides);
  void CalcMainYAxis(CArray<CAxisDivide>& aDivides);
  void CalcSubYAxis(CChartRegion* pRegion, CArray<CAxisDivide>& aDivides);
  int GetRowSpacing();

  // ---- commands (the context menu, keys, the tab bar) ----
  // Menu 540 as the view shows it (false when none is shown).
  bool BuildContextMenu(CNewMenu& Menu, CChartRegion* pRegion);
  bool OnTickCommand(UINT nId);
  LRESULT OnTabBarMessage(WPARAM wParam, LPARAM lParam);
  bool AddDefaultSubRegion();
  void SwitchSubRegionIndex(int iIndex);
  void DeleteSelectedSubRegion();
  void FillDataWindowLabels();
  void UpdateTickDataWindow(const CKLine& Bar, float fRefer, int iDec);

  // ---- own fields ----
  CArray<CMarketIOCTimeInfo> m_aTradingDays;  // newest first
  CGmtTime m_TimeZoomBegin{int64_t(0)};
  CGmtTime m_TimeZoomEnd{int64_t(0)};
  std::vector<uint32_t> m_aElementTimes;
  CMmiReqMerchTimeSales m_ReqPaging;
  int m_iTickDays = 1;
  CArray<CTick> m_aTicks;                 // the main merch's ticks, kind 2 left out
  CArray<CKLine> m_aTradeBars;            // one bar per tick, with the day's running average
  std::vector<uint32_t> m_aElementFlags;  // of the shown elements
  // The time-and-sales pages asked for (the tests read them).
  std::vector<CMmiReqMerchTimeSales> m_aSentPages;
  bool m_bDataWindowFilled = false;
  // The average line's nodes: the shown nodes with the average as their value.
  CNodeSequence* m_pAvgNodes = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnVolColorChanged(WPARAM, LPARAM);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ZoomKey(bool bIn);
  void SendPage(E_ReqTimeType eType, const CGmtTime& Begin, const CGmtTime& End, int iCount);
  void RebuildAndRedraw();
  bool SetZoom(int64_t iBegin, int64_t iEnd);
};
