// The index trend view: the intraday trend of the market index that belongs
// to the merch it is given (the matching index of market 1000 for a merch of
// breed 1, "000001" of market 0 otherwise), on the most recent trading day
// at the server time. The trend is rebuilt here from the index's one-minute
// K-lines of that day, one point per session minute; a minute without a
// K-line repeats the previous point with no volume.
//
// Its layout is fixed: the main region with the price curve and the average
// curve, one sub-region with "VOLFS", the time axis, a left and a right value
// axis and the chart base's data window.
//
// Threads: UI thread only, like its base.
#pragma once

#include <vector>

#include "IoViewChart.h"
#include "Region.h"
#include "RegionViewParam.h"

struct T_KeySpiritCommand;

class CIoViewExpTrend : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
  DECLARE_DYNCREATE(CIoViewExpTrend)

 public:
  static constexpr UINT_PTR kTimerMinute = 10011;

  CIoViewExpTrend();
  ~CIoViewExpTrend() override;

  // ---- view base ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override;
  void OnFormulaChanged(int iKind, const CString& StrName) override;
  bool AddCompareMerch(CMerch*) override { return true; }
  void UpdateFrameTitle() override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataForceUpdate() override;
  bool OnUiUpdateMsg() override { return false; }

  // ---- chart base ----
  void CreateRegions() override;
  void InitRegions() override;
  void RestoreRegionLayout() override;
  void UpdateSavedViewState() override;
  void UpdateMerchTitle(T_MerchNodeUserData* pNode) override;
  int GetExtraItemCount() override { return 2; }
  const T_KeySpiritCommand* GetExtraItem(int i) override;
  void OnKeyHome() override;
  void OnKeyEnd() override;
  void OnKeyLeft() override;
  void OnKeyRight() override;
  void OnKeyUp() override {}
  void OnKeyDown() override {}
  void OnKeyCtrlLeftOnce() override {}
  bool OnKeyCtrlRightOnce() override { return false; }
  void OnKeyCtrlLeft(int) override {}
  bool OnKeyCtrlRight(int) override { return false; }
  void ShowDataWindow(CGridCtrl* pGrid) override;
  void SetDataWindowValue(CGridCtrl* pGrid, float fValue, int iDecimals) override;
  void SetDataWindowClipRect(const CRect& rc) override;

  // ---- chart data ----
  bool CalcYRange(bool bSkipSub) override;

  // ---- region view parameters ----
  CRect GetViewRegionRect() override;
  void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x,
                    int y) override;
  void OnSelfDrawCurveMenu(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y) override {
    ShowSelfDrawMenu(pRegion, pCurve, x, y);
  }
  void OnIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override {
    ShowIndexCurveMenu(pRegion, pCurve, x, y);
  }
  void OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId) override {
    CIoViewChart::OnRegionIndexButton(pRegion, pCurve, iButtonId);
  }
  void OnCurveDropped(CChartCurve* pCurve, CChartRegion* pTarget) override;
  void OnCrossCursorMove(CChartRegion* pRegion, int iNodeIndex, CNodeData* pNode, float fValue, bool bShow) override;
  void OnGetNodeTips(CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, CPoint pt) override;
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
  // The left axis is at least as wide as the day's date of the corner below it.
  int GetYAxisTextWidth(CChartRegion* pAxis) override;
  // The main node's points at a later session's open that no minute of the market fills (the break
  // after a session's close): the indicators run without them.
  void GetIndexBarsLeftOut(T_MerchNodeUserData* pNode, std::vector<int>& aBars) override;

  // ---- the view's own operations ----
  // The index that goes with a merch (null without a data centre).
  CMerch* FindMarketIndexMerch(CMerch* pMerch);
  static CMerch* FindMarketIndexMerchIn(CAbsCenterManager* pCenter, CMerch* pMerch);
  enum class BuildResult { Done, Failed };
  // The trend points of the node's day from its minute K-lines (ascending),
  // up to now: one per session minute, a missing minute a copy of the point
  // before with no volume, a missing first minute the reference price. With pAfterClose, the places of
  // the points filled at a later session's open (no minute of the market ends there).
  static BuildResult BuildTrendPoints(T_MerchNodeUserData* pNode, const CGmtTime& Now, const CKLine* pKLines,
                                      int iCount, CArray<CKLine>& aPoints, std::vector<int>* pAfterClose = nullptr);
  // Rebuilds the main node from the merch's minute K-lines; true when changed.
  bool RebuildMainNode();
  int ClearAllNodeData();
  static bool IsInTradingSession(CMerch* pMerch, const CGmtTime& Now);
  // The axes: one node per point, divisions at opens, hours, half hours and
  // the last close; the value axes of the main region and of a sub-region.
  bool CalcTimeAxis(CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides);
  void CalcMainValueAxis(CDC* pDC, CArray<CAxisDivide>& aDivides);
  void CalcSubValueAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides);
  int GetLabelHeight(CDC* pDC);
  void FillDataWindow(const CKLine& Point, const CString& StrDate, const CString& StrTime);

  CMerch* m_pLastHandedMerch = nullptr;
  CArray<CAxisDivide> m_aMainDivides;
  CArray<CAxisDivide> m_aSubDivides;
  CString m_StrAmountCaption;
  // Messages 0x640 handled so far (for the tests of the indicator switch).
  int m_iTitleButtonCount = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnCommandRange(UINT nId);
  afx_msg LRESULT OnTitleButton(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CGmtTime ServerTime();
  bool FindTradingDay(CMerch* pMerch, T_MerchNodeUserData* pNode);
  void MoveCrossTo(int iPos);
  void SwitchIndex(bool bNext);
  void DrawHorizontalGrid(CDC* pDC, const CRect& rc, const CArray<CAxisDivide>& aDivides);
  void DrawVerticalGrid(CDC* pDC, const CRect& rc);
  void DrawValueLabels(CDC* pDC, CChartRegion* pAxis, const CArray<CAxisDivide>& aDivides, bool bSecond, int iFirst);
  void DrawTimeLabels(CDC* pDC, CChartRegion* pAxis);
  // The average curve's points (the points' averages as their values), named "均线" in the title.
  void SyncAverageNodes(T_MerchNodeUserData* pNode);
  bool m_bDataWindowBuilt = false;
  CNodeSequence* m_pAvgNodes = nullptr;
  std::vector<int> m_aPointsAfterClose;  // the main node's, as BuildTrendPoints gives them
};
