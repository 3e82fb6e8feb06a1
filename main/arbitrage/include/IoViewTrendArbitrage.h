// The arbitrage trend: the intraday spread of an arbitrage model, computed
// minute by minute from its legs' one-minute bars over the minutes where all
// legs' markets are open. Node 0 is the spread node (its trading day is the
// intersection of the legs' days), nodes 1.. the legs with their own days.
//
// Road of the data: RequestViewData asks for each leg's minute bars of its
// day and its quote; each K-line callback copies the leg's bars of the day
// and restarts the 10 ms timer, whose tick lets the formula library combine
// the legs' per-minute series into the spread (RebuildSpreadSeries).
//
// Threads: UI thread only, like its base. The view's own merch (link group,
// keyboard spirit) is kept apart and never chooses what is drawn.
#pragma once

#include <vector>

#include "ArbitrageView.h"
#include "IoViewTrend.h"

class CIoViewTrendArbitrage : public CArbitrageView<CIoViewTrendArbitrage, CIoViewTrend> {
  DECLARE_DYNCREATE(CIoViewTrendArbitrage)

 public:
  CIoViewTrendArbitrage();

  // ---- the model ----
  bool SetArbitrage(const CArbitrage& Arbitrage);
  CMerch* GetLinkMerch() const { return m_pLinkMerch; }

  // ---- view base and chart base ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override;
  void OnVDataForceUpdate() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  bool FromXmlExtra(TiXmlElement* pElement) override;
  bool HandlesNavigationKeys() override { return true; }
  bool AddCompareMerch(CMerch*) override { return true; }
  bool AddSubMerch(CMerch*, bool, bool) override { return false; }
  void RemoveSubMerch(CMerch*) override {}
  void RemoveAllSubMerchs() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void RestoreRegionLayout() override;
  void UpdateMerchTitle(T_MerchNodeUserData* pNode) override;
  void ClearMerchNodeData(bool bAll) override;
  void OnKeyUp() override {}
  void OnKeyDown() override {}
  void OnKeyHome() override;
  void OnKeyEnd() override;
  int GetExtraItemCount() override { return 0; }
  CMerch* GetIoViewMerch() override;
  float GetReferPrice() override { return GetSpreadReferPrice(); }
  CString OnGetValueText(float fValue, int iDecimals, int iWidth) override;
  void OnRectZoomOut(int, int) override {}
  void OnRectIntervalStatistics(int, int) override {}
  void OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) override;
  // The spread's range on a price axis about its reference: a spread may be
  // negative, which a percentage axis cannot show.
  bool CalcYRange(bool bMainOnly) override;
  void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) override;
  void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x,
                    int y) override;
  // Menu 151 as OnRegionMenu shows it.
  bool BuildArbitrageMenu(CNewMenu& Menu);
  // The first sub-region's short menu of indicators (its indicator curve right-clicked).
  bool BuildIndexShortMenu(CNewMenu& Menu);
  // "所有分时指标" of the picked region into a menu (commands 34020 + n, at most 200).
  bool AppendAllTrendIndexMenu(CMenu& Menu);
  // "常用指标" of the picked region (commands 34221 + n, at most 200): the names looked at, -1 without spread.
  int AppendCommonIndexMenu(CMenu& Menu);
  CChartCurve* FirstSubRegionIndexCurve();
  void GetAllowIndexNames(CRegion* pRegion, CStringArray& aNames, bool bExclude);
  const CStringArray& GetAllIndexNames() const { return m_aAllIndexNames; }
  const CStringArray& GetCommonIndexNames() const { return m_aCommonIndexNames; }

  // ---- the data ----
  T_MerchNodeUserData* GetSpreadNode(bool bCreate);
  bool CreateSpreadNode();
  T_MerchNodeUserData* GetLegNode(CMerch* pMerch, bool bCreate);
  bool ResetLegNode(T_MerchNodeUserData* pNode);
  void SetLegTradingDay(T_MerchNodeUserData* pNode);
  void SetLegsTradingDays();
  void BuildSpreadTradingDay();
  // The common sessions of two days (open and close times in pairs).
  static void IntersectDays(CMarketIOCTimeInfo& Spread, const CMarketIOCTimeInfo& Other);
  bool UpdateSubMerchKLine(T_MerchNodeUserData* pNode, bool bForce);
  bool RebuildSpreadSeries();
  bool FillLegMinuteSeries(T_MerchNodeUserData* pNode, const CGmtTime& ServerTime, const CKLine* pBars, int iCount);
  bool FillSpreadMinuteSeries(T_MerchNodeUserData* pNode, const CGmtTime& ServerTime, const CKLine* pBars,
                              int iCount);
  float GetSpreadReferPrice();
  float GetLegReferPrice(T_MerchNodeUserData* pNode);
  static int CompareBars(const CKLine* pHeld, int iHeld, const CKLine* pNew, int iNew);
  const std::vector<uint32_t>& GetSpreadMinuteFlags() const { return m_aSpreadFlags; }
  // Spread rebuilds that ran (the tests count them).
  int m_iSpreadRebuilds = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnChartCommand(UINT nId);
  afx_msg void OnAllIndexCommand(UINT nId);
  afx_msg void OnCommonIndexCommand(UINT nId);
  afx_msg void OnClearIndexCommand(UINT nId);
  afx_msg LRESULT OnIndexMenuMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The sub-regions' heights read from the page (the trend's TrendRegions)
  // put into the chart base's stored layout before it is restored.
  void ApplySavedRegionHeights();
  void ClearRegionIndexes(CRegion* pRegion);
  void PutIndexInRegion(const CString& StrName, CRegion* pRegion);
  void AddSubRegionWithIndex();
  void CycleSubRegionIndex(bool bBackward);

  CMerch* m_pLinkMerch = nullptr;
  std::vector<uint32_t> m_aSpreadFlags;
  CStringArray m_aAllIndexNames, m_aCommonIndexNames;
};
