// What the chart tests share: the started terminal (the data centre logged in
// to the loopback quote server when a test asks), the shipped formulas, a
// top-level window holding one test chart, and a stand-in main frame that
// records what the chart asks of it.
//
// The test chart is the smallest derived view: kind 0 (minute trend) or 1
// (K-line) with the standard regions, a main merch node filled with the day
// bars the data centre answers, a candle or price line curve and an X axis
// of one column per shown bar.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChartRegion.h"
#include "IoViewChart.h"
#include "RegionViewParam.h"
#include "TerminalWorld.h"

namespace chtest {

using qtest::Pump;

class CTestChart;

class CTestChartParam : public CChartRegionViewParam {
 public:
  CTestChart* m_pChart = nullptr;
  _IChartBrige GetChartBrige() override;
  void OnCalcXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) override;
  void OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) override;
  void OnIndexCurveMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y) override;
  void OnRegionIndexButton(CChartRegion* pRegion, CChartCurve* pCurve, int iButtonId) override;
  bool GetRegionKey(CString& StrKey, CChartRegion* pRegion) override;
  bool OffsetNodeId(uint32_t& iTimeId, int iOffset) override;
  void OnChartDBClick(CPoint, int) override { ++m_iDblClicks; }
  int m_iDblClicks = 0;
};

// Sets a key as down or up in the thread's key state (GetKeyState).
void SetKeyDown(int vk, bool bDown);

class CTestChart : public CIoViewChart {
 public:
  explicit CTestChart(int iKind, bool bNoBars = true);
  ~CTestChart() override;

  void CreateRegions() override;
  void AdjustRegionLayout(bool bDelayRedraw) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  bool AddSubMerch(CMerch* pMerch, bool, bool) override;
  void RemoveSubMerch(CMerch* pMerch) override { RemoveCompareMerch(pMerch); }
  void RemoveAllSubMerchs() override;

  // The bars of the main node as the shown window (the last iCount).
  void ShowLast(int iCount);
  // Day bars asked of the data centre for the main merch.
  void RequestDayBars();

  CTestChartParam m_Param;
  CChartCurve* m_pPrice = nullptr;
  int m_iLayouts = 0;
  int m_iKLineUpdates = 0;
  std::vector<CMerch*> m_aKLineUpdateMerchs;
  int m_iShown = 60;
};

// A top-level window whose client area is one chart; the chart's window goes first.
class CChartHost : public qtest::CViewHost {
 public:
  CChartHost() : CViewHost(u"图表") {}
  ~CChartHost() override {
    if (m_pView && ::IsWindow(m_pView->m_hWnd)) m_pView->DestroyWindow();
  }
};

// Records what the chart asks of the main frame.
class CFrameLinkStandIn : public CChartFrameLink {
 public:
  std::vector<CMerch*> changed;
  std::vector<CMerch*> notified;
  std::vector<std::pair<int, CMerch*>> group;
  std::vector<std::pair<int, CString>> formulas;
  std::vector<CMerch*> overlaysRemoved;
  int exports = 0;
  T_MerchNodeUserData* exportNode = nullptr;
  CNodeSequence* exportSequence = nullptr;
  int exportKind = -1;
  std::vector<UINT> broadcasts;
  void OnGroupMerchChanged(int iGroupId, CMerch* pMerch, CIoViewBase*) override {
    group.emplace_back(iGroupId, pMerch);
  }
  void ChangeGroupMerch(CIoViewBase* pView, CMerch* pMerch) override {
    changed.push_back(pMerch);
    pView->OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
  }
  void NotifyViewMerchChanged(CIoViewBase*, CMerch* pMerch) override { notified.push_back(pMerch); }
  void ShowMerch(CMerch* pMerch, CIoViewBase*) override { shown.push_back(pMerch); }
  std::vector<CMerch*> shown;
  void NotifyFormulaChanged(int iKind, const CString& StrName) override { formulas.emplace_back(iKind, StrName); }
  void RemoveGroupOverlayMerch(CIoViewBase* pView, CMerch* pMerch) override {
    overlaysRemoved.push_back(pMerch);
    pView->RemoveCompareMerch(pMerch);
  }
  void BroadcastToFrame(UINT uiMsg) override { broadcasts.push_back(uiMsg); }
  bool ExportNodeData(T_MerchNodeUserData* pNode, CNodeSequence* pNodes, int iKind) override {
    ++exports;
    exportNode = pNode;
    exportSequence = pNodes;
    exportKind = iKind;
    return true;
  }
};

class ChartTest : public qtest::TerminalTest {
 protected:
  ChartTest() : TerminalTest({u"图表测试", u"chart", u"图表", false}) {}
  void SetUp() override;
  void TearDown() override;

  void LoadFormulas();
  // A chart of w x h pixels in its own window.
  CTestChart* MakeChart(int iKind, int w, int h, bool bNoBars = true);
  // The A shares of the first exchange (market 1), as the data centre holds them.
  std::vector<CMerch*> AShares(peers::QuoteServer& server);
  // Pumps until the chart's main node has bars (the data centre answered).
  bool WaitForBars(CTestChart* c, uint32_t timeoutMs = 20000);
  void DestroyChart();

  CFrameLinkStandIn m_Link;
  CChartFrameLink* m_pOldLink = nullptr;
};

// Message boxes shown while it lives are recorded, answered with `answer`.
class CMessageBoxRecorder {
 public:
  explicit CMessageBoxRecorder(int answer = IDOK);
  ~CMessageBoxRecorder();
  static std::vector<std::pair<CString, CString>>& Shown();
};

}  // namespace chtest
