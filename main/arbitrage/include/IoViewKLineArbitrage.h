// The arbitrage K-line chart: one arbitrage model drawn as the K-lines of its
// spread. Node 0 of the chart base holds the spread's bars (the arbitrage
// node, carrying the main curve and the indicators); nodes 1.. hold the legs
// and the formula merchs, whose bars at the view's period the formula
// library combines into the spread (CArbitrageManage::CombineArbitrageKLine).
//
// Road of the data: RequestLegData asks the data centre for each leg's base
// bars and quote; the K-line callbacks rebuild the leg nodes
// (UpdateSubMerchKLine) and start the 10 ms update timer, whose tick rebuilds
// the spread once for all legs (UpdateArbitrageKLine).
//
// Threads: UI thread only, like its base.
#pragma once

#include <vector>

#include "ArbitrageView.h"
#include "IoViewKLine.h"

CString GetArbitrageModelName(int iModel);
CString GetArbitrageShowTypeName(int iShowType);

class CIoViewKLineArbitrage : public CArbitrageView<CIoViewKLineArbitrage, CIoViewKLine> {
  DECLARE_DYNCREATE(CIoViewKLineArbitrage)

 public:
  static constexpr int kMaxVisibleBars = 5000;
  static constexpr int kShownBarsOnModel = 450;
  enum E_ShowType { ESTClose = 0, ESTAverage = 1, ESTKLine = 2, ESTTwoLegs = 3 };

  CIoViewKLineArbitrage();

  // ---- the model ----
  bool SetArbitrage(const CArbitrage& Arbitrage);
  int GetShowType() const { return m_iShowType; }
  bool SetShowType(int iShowType);
  void ChangePeriod(int iPeriod);
  void SetUserCycle(int iType, int iValue) override;

  // ---- view base and chart base ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void RequestViewData() override { RequestLegData(true); }
  bool FromXml(TiXmlElement* pElement) override;
  bool FromXmlExtra(TiXmlElement* pElement) override;
  CString GetXmlExtraAttributes() override;
  bool HandlesNavigationKeys() override { return true; }
  void UpdateFrameTitle() override;
  bool OnUiUpdateMsg() override;
  void OnPeriodCommand(UINT nCommand) override;
  void StepPeriod() override;
  void RestoreRegionLayout() override;
  void UpdateMerchTitle(T_MerchNodeUserData* pNode) override;
  bool AddSubMerch(CMerch*, bool, bool) override { return false; }
  bool AddOverlayMerch(CMerch*, bool, bool, int) override { return false; }
  int GetExtraItemCount() override { return 0; }
  void OnKeyDown() override;
  // Leg A when the model has one (what the chart library follows).
  CMerch* GetIoViewMerch() override;

  // ---- listener ----
  void OnVDataForceUpdate() override;
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}

  // ---- chart callbacks ----
  // The shown range of the spread's bars (node 0 holds no base bars).
  bool GetMainNodeRange(int& iBegin, int& iEnd) override;
  void OnRectZoomOut(int iNodeBegin, int iNodeEnd) override;
  bool OnCanPanLeft(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int iCount) override;
  bool OnCanPanRight(CChartRegion* pRegion, CNodeSequence* pNodes, uint32_t iTimeId, int iCount) override;
  void OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, float fValue, CNodeData* pNode, int x,
                    int y) override;
  void OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) override;
  // In the two-leg overlay each leg's line is a percentage of its own first open.
  void ApplyAxisYType(int iValue) override;
  // The menu of a region as OnRegionMenu shows it (menu 150).
  bool BuildArbitrageMenu(CNewMenu& Menu);

  // ---- the bars ----
  bool UpdateMainMerchKLine(T_MerchNodeUserData* pNode, bool bForce) override;
  bool UpdateSubMerchKLine(T_MerchNodeUserData* pNode, bool bForce) override;
  bool UpdateArbitrageKLine();
  void RequestLegData(bool bForce);
  T_MerchNodeUserData* GetArbitrageNode(bool bCreate);
  bool CreateArbitrageNode();
  // The leg node of a merch (from index 1); with a model, made when missing.
  T_MerchNodeUserData* GetLegNode(CMerch* pMerch, const CArbitrage* pModel);
  void ResetLegNode(T_MerchNodeUserData* pNode);
  void SetNodePeriod(T_MerchNodeUserData* pNode, int iPeriod);
  int GetRightMargin();
  void UpdateVisibleBarCount();
  // 0 equal, 1 only the last bar differs, 2 one bar appended, 3 otherwise.
  static int CompareKLines(const CArray<CKLine>& aOld, const CArray<CKLine>& aNew) {
    return CompareKLineSeries(aOld, aNew);
  }
  // The corner's trading-day text ("yy/mm/dd", the year's last two digits).
  static CString FormatTradingDayText(const CGmtTime& Day);
  CChartCurve* GetLegBCurve() const { return m_pCurveLegB; }
  CNodeSequence* GetLegBNodes() const { return m_pLegBNodes; }
  // The requests RequestLegData sent: merch and bar count, newest last.
  std::vector<std::pair<CMerch*, int>> m_aLegRequests;
  // Bar rebuilds of the spread that ran (the tests count them).
  int m_iArbitrageRebuilds = 0;
  // The view type's menu text and the current merch's name.
  CString m_StrFrameTitle;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnArbitrageMenuCommand(UINT nId);
  afx_msg LRESULT OnChartBarMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyShowType();
  void ClearArbitrageNode();

  int m_iShowType = ESTClose;
  CChartCurve* m_pCurveLegB = nullptr;
  CNodeSequence* m_pLegBNodes = nullptr;
  bool m_bNotifyAdded = false;
};
