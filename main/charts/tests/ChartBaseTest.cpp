// The chart view base in a real window offscreen: the delayed repaint on the
// test clock, the regions and sub-regions, the merch change, the wheel and
// the keys, against the real data centre over the loopback quote server.
#include <algorithm>

#include "ChartCurve.h"
#include "ChartTestSupport.h"
#include "Clock.h"
#include "Language.h"
#include "Merch.h"
#include "QuoteMarket.h"

using namespace chtest;

namespace {

class ChartBase : public ChartTest {
 protected:
  // Resizes the host so that the chart's main region is exactly mainHeight high.
  void SizeMainRegionTo(CTestChart* c, int width, int mainHeight) {
    const int now = c->m_pRegionMain->GetRectRegion().Height();
    CRect rc;
    m_pHost->GetWindowRect(&rc);
    m_pHost->MoveWindow(0, 0, width, rc.Height() + mainHeight - now);
    Pump();
  }
};

TEST_F(ChartBase, TenDelayedRedrawsWithinTwoMillisecondsMakeOneLayoutThreeMillisecondsAfterTheLast) {
  qtclock::SetSpeed(0.001);
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  qtclock::Advance(300);  // the resize timer's repaint is over
  Pump();
  c->m_iLayouts = 0;
  c->m_iPaintCount = 0;
  // the 3 ms the chart asks for; the window layer, like Windows, never fires
  // a window timer sooner than USER_TIMER_MINIMUM after it was set
  const int due = std::max<int>(CIoViewChart::kTimerDelayRedrawPeriod, USER_TIMER_MINIMUM);
  for (int i = 0; i < 4; ++i) c->DelayRedraw();
  qtclock::Advance(1);
  for (int i = 0; i < 3; ++i) c->DelayRedraw();
  qtclock::Advance(1);
  for (int i = 0; i < 3; ++i) c->DelayRedraw();  // the last, at +2 ms
  Pump();
  EXPECT_EQ(c->m_iLayouts, 0);
  qtclock::Advance(due - 1);  // just before the timer of the last call is due
  Pump();
  EXPECT_EQ(c->m_iLayouts, 0);
  EXPECT_EQ(c->m_iPaintCount, 0);
  qtclock::Advance(1);  // due: 3 ms (as the layer rounds it) after the last
  Pump();
  EXPECT_EQ(c->m_iLayouts, 1);
  EXPECT_EQ(c->m_iPaintCount, 1);
  qtclock::Advance(100);
  Pump();
  EXPECT_EQ(c->m_iLayouts, 1);
  EXPECT_EQ(c->m_iPaintCount, 1);
}

TEST_F(ChartBase, AResizeRepaintsOnlyOnceTheLeftButtonIsUp) {
  qtclock::SetSpeed(0.001);
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  qtclock::Advance(300);
  Pump();
  c->m_iPaintCount = 0;
  SetKeyDown(VK_LBUTTON, true);
  m_pHost->MoveWindow(0, 0, 640, 420);
  Pump();
  const int afterSize = c->m_iPaintCount;  // the size's own paint
  for (int i = 0; i < 5; ++i) {
    qtclock::Advance(100);
    Pump();
  }
  EXPECT_EQ(c->m_iPaintCount, afterSize);  // held while the button is down
  SetKeyDown(VK_LBUTTON, false);
  qtclock::Advance(100);
  Pump();
  EXPECT_GT(c->m_iPaintCount, afterSize);
}

TEST_F(ChartBase, TheFirstSplitLaysOutTheAxesAndTheSeparator) {
  CTestChart* k = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(k->IsRegionsInited());
  EXPECT_EQ(k->m_pRegionYLeft, nullptr);  // a K-line chart lays out no left axes
  const CRect main = k->m_pRegionMain->GetRectRegion(), x = k->m_pRegionXBottom->GetRectRegion();
  EXPECT_EQ(x.bottom, 400);
  EXPECT_EQ(k->m_pRegionSeparator->GetRectRegion().Height(), 0);
  EXPECT_EQ(k->m_pRegionSeparator->GetRectRegion().top, x.top);
  EXPECT_EQ(main.bottom, x.top);
  EXPECT_EQ(x.Height(), k->GetXAxisTextHeight());
  EXPECT_EQ(k->m_pRegionMain->GetTopSkip(), 32);
  EXPECT_EQ(k->m_pRegionYRight->GetTopSkip(), x.Height() + 14);
  EXPECT_EQ(k->m_pRegionYRight->GetRectRegion().right, 600);

  // a hidden right axis is 0 wide
  k->SetEnableRightY(false);
  EXPECT_EQ(k->m_pRegionYRight->GetRectRegion().Width(), 0);
  EXPECT_EQ(k->m_pRegionMain->GetRectRegion().right, 600);
  DestroyChart();

  CTestChart* t = MakeChart(ECKTrend, 600, 400);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->m_pRegionYLeft, nullptr);
  EXPECT_EQ(t->m_pRegionYLeft->GetRectRegion().left, 0);
  EXPECT_EQ(t->m_pRegionMain->GetRectRegion().left, t->m_pRegionYLeft->GetRectRegion().right);
  EXPECT_EQ(t->m_pRegionYLeft->GetTopSkip(), t->m_pRegionXBottom->GetRectRegion().Height() + 8);
}

TEST_F(ChartBase, SubRegionHeightsByChartKindAndMainHeight) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  SizeMainRegionTo(c, 600, 300);
  ASSERT_EQ(c->m_pRegionMain->GetRectRegion().Height(), 300);
  ASSERT_TRUE(c->AddSubRegion(false, true));
  ASSERT_EQ(c->GetSubRegionCount(), 1);
  const T_SubRegion s = c->m_SubRegions[0];
  EXPECT_EQ(s.m_pSubRegionMain->GetRectRegion().Height(), 100);
  EXPECT_EQ(c->m_pRegionMain->GetRectRegion().Height(), 200);
  EXPECT_EQ(s.m_pSubRegionMain->GetName(), CString(u"Sub0"));
  EXPECT_EQ(s.m_pSubRegionYLeft->GetName(), CString(u"LeftYSub0"));
  EXPECT_EQ(s.m_pSubRegionYRight->GetName(), CString(u"RightYSub0"));
  EXPECT_EQ(s.m_pSubRegionYLeft->GetParent(), nullptr);  // never laid out in a K-line chart
  EXPECT_EQ(c->m_pRegionPick, s.m_pSubRegionMain);
  EXPECT_TRUE(c->m_pRegionMain->IsBottomDragable());
  EXPECT_EQ(s.m_pSubRegionMain->GetRectRegion().bottom, c->m_pRegionXBottom->GetRectRegion().top);
  EXPECT_EQ(s.m_pSubRegionMain->GetBottomSkip(), 3);

  // removing the only sub-region gives the height back and the main region
  // is no longer draggable at its bottom
  ASSERT_TRUE(c->DeleteSubRegion(s.m_pSubRegionMain, false));
  EXPECT_EQ(c->GetSubRegionCount(), 0);
  EXPECT_EQ(c->m_pRegionMain->GetRectRegion().Height(), 300);
  EXPECT_FALSE(c->m_pRegionMain->IsBottomDragable());
  EXPECT_EQ(c->m_pRegionSeparator->GetRectRegion().top, c->m_pRegionXBottom->GetRectRegion().top);

  SizeMainRegionTo(c, 600, 600);
  ASSERT_EQ(c->m_pRegionMain->GetRectRegion().Height(), 600);
  ASSERT_TRUE(c->AddSubRegion(false, true));
  EXPECT_EQ(c->m_SubRegions[0].m_pSubRegionMain->GetRectRegion().Height(), 120);
  // null regions and unknown ones
  EXPECT_FALSE(c->DeleteSubRegion(nullptr, false));
  CRegion loose(&c->m_Param, u"loose", 0);
  EXPECT_TRUE(c->DeleteSubRegion(&loose, false));
  EXPECT_EQ(c->GetSubRegionCount(), 1);
  DestroyChart();

  CTestChart* t = MakeChart(ECKTrend, 600, 540);
  ASSERT_NE(t, nullptr);
  const int before = t->m_pRegionMain->GetRectRegion().Height();
  ASSERT_TRUE(t->AddSubRegion(false, true));
  EXPECT_EQ(t->m_SubRegions[0].m_pSubRegionMain->GetRectRegion().Height(), static_cast<int>(540 / 4.5));
  EXPECT_EQ(t->m_pRegionMain->GetRectRegion().Height(), before - 120);
  // the second takes its height from the main region and the first in proportion
  const int main1 = t->m_pRegionMain->GetRectRegion().Height(), sub1 = 120;
  ASSERT_TRUE(t->AddSubRegion(false, true));
  const int share = 120 * sub1 / (main1 + sub1);
  EXPECT_EQ(t->m_SubRegions[0].m_pSubRegionMain->GetRectRegion().Height(), sub1 - share);
  EXPECT_EQ(t->m_SubRegions[1].m_pSubRegionMain->GetRectRegion().Height(), 120);
  EXPECT_EQ(t->m_pRegionMain->GetRectRegion().Height(), main1 - (120 - share));
  // its left axes are laid out
  EXPECT_NE(t->m_SubRegions[0].m_pSubRegionYLeft->GetParent(), nullptr);
}

TEST_F(ChartBase, AStoredRatioGivesAQuarterOfTheClientHeight) {
  m_pHost = std::make_unique<CChartHost>();
  ASSERT_TRUE(m_pHost->Make(600, 600));
  auto* c = new CTestChart(ECKKLine);
  m_pHost->m_pView = c;
  c->SetCenterManager(&m_pHarness->Center());
  c->m_iStoredSubRegionCount = 2;
  for (auto [region, height, ratio] : {std::tuple{1L, 0L, 0.25}, std::tuple{2L, 900L, 0.0}}) {
    c->m_aStoredIndexNames.Add(u"KDJ");
    c->m_aStoredIndexRegions.Add(region);
    c->m_aStoredRegionHeights.Add(height);
    c->m_aStoredRegionRatios.Add(ratio);
    c->m_aStoredMainIndexFlags.Add(1);
  }
  const CRect rc(0, 0, 600, 600);
  ASSERT_TRUE(c->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001));
  Pump();
  ASSERT_EQ(c->GetSubRegionCount(), 2);
  EXPECT_EQ(c->m_SubRegions[0].m_pSubRegionMain->GetRectRegion().Height(), 150);
  // a stored height above twice the default is ignored for the default
  const int d = std::min(120, (600 - c->GetXAxisTextHeight() - 150) / 3);
  EXPECT_EQ(c->m_SubRegions[1].m_pSubRegionMain->GetRectRegion().Height(), d);
  EXPECT_EQ(c->m_aStoredIndexNames.GetSize(), 0);
  EXPECT_EQ(c->m_aStoredMainIndexFlags.GetSize(), 2);  // the flags stay
  EXPECT_EQ(c->m_bFirstLayoutPending, 0);
}

TEST_F(ChartBase, TheSeventhSubRegionIsRefusedAndALowWindowWarnsOnlyWhenAsked) {
  CMessageBoxRecorder boxes;
  CTestChart* c = MakeChart(ECKKLine, 600, 1200);
  ASSERT_NE(c, nullptr);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(c->AddSubRegion(false, true)) << i;
  EXPECT_FALSE(c->AddSubRegion(false, true));
  EXPECT_EQ(c->GetSubRegionCount(), 6);
  EXPECT_TRUE(CMessageBoxRecorder::Shown().empty());  // refused silently
  DestroyChart();

  c = MakeChart(ECKKLine, 600, 70);
  ASSERT_NE(c, nullptr);
  ASSERT_LT(c->m_pRegionMain->GetRectRegion().Height() / 3, 20);
  EXPECT_FALSE(c->AddSubRegion(false, false));
  EXPECT_TRUE(CMessageBoxRecorder::Shown().empty());
  EXPECT_FALSE(c->AddSubRegion(false, true));
  ASSERT_EQ(CMessageBoxRecorder::Shown().size(), 1u);
  EXPECT_EQ(CMessageBoxRecorder::Shown()[0].first, LgConvertTS(u"窗口高度不够."));
  EXPECT_EQ(c->GetSubRegionCount(), 0);
  // restoring has no such floor
  EXPECT_TRUE(c->AddSubRegion(true, true));
}

TEST_F(ChartBase, AViewWithoutBarsHasRegionsButNoPullDownAndFiltersKeysUntilItHasANode) {
  CTestChart* c = MakeChart(ECKKLine, 400, 300, true);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->m_pRegionMain, nullptr);
  EXPECT_EQ(c->m_pDlgPullDown, nullptr);
  EXPECT_TRUE(c->FilterKeyMessage(nullptr));
  DestroyChart();
  c = MakeChart(ECKKLine, 400, 300, false);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->m_pDlgPullDown, nullptr);
  EXPECT_EQ(c->GetIoViewKind(), ECKKLine);
  EXPECT_TRUE(c->IsKindOfIoViewChart());
}

TEST_F(ChartBase, PaintingBeforeTheFirstSplitFillsTheBackground) {
  m_pHost = std::make_unique<CChartHost>();
  ASSERT_TRUE(m_pHost->Make(200, 100));
  auto* c = new CTestChart(ECKKLine);
  m_pHost->m_pView = c;
  const CRect rc(0, 0, 0, 0);
  ASSERT_TRUE(c->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001));
  ASSERT_FALSE(c->IsRegionsInited());
  c->PaintChart();
  EXPECT_EQ(c->m_iPaintCount, 1);
}

class ChartLive : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_TRUE(server.Start());
    LogIn(server);
    stocks = AShares(server);
    ASSERT_GE(stocks.size(), 5u);
  }
  peers::QuoteServer server;
  std::vector<CMerch*> stocks;
};

TEST_F(ChartLive, AMerchChangeAttendsTheNewMerchAndASecondOneChangesNothing) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  CMerch* a = stocks[0];
  CMerch* b = stocks[1];
  c->OnVDataMerchChanged(a->m_iMarketId, a->m_StrMerchCode, a);
  ASSERT_EQ(c->GetAttendMerchs().GetSize(), 1);
  EXPECT_EQ(c->GetAttendMerchs()[0].m_pMerch, a);
  EXPECT_EQ(c->GetAttendMerchs()[0].m_uiDataKinds, 11u);
  c->OnVDataMerchChanged(a->m_iMarketId, a->m_StrMerchCode, a);
  EXPECT_EQ(c->GetAttendMerchs().GetSize(), 1);
  EXPECT_FALSE(c->AddCompareMerch(a));
  EXPECT_FALSE(c->AddCompareMerch(nullptr));
  c->OnVDataMerchChanged(b->m_iMarketId, b->m_StrMerchCode, b);
  ASSERT_EQ(c->GetAttendMerchs().GetSize(), 1);
  EXPECT_EQ(c->GetAttendMerchs()[0].m_pMerch, b);
  EXPECT_EQ(c->GetIoViewMerch(), b);
  EXPECT_FALSE(c->FilterKeyMessage(nullptr));  // regions and a node: the chart takes its keys

  // the data centre answers the day bars of the merch
  ASSERT_TRUE(WaitForBars(c));
  EXPECT_GT(c->GetMainNode()->m_aKLinesFull.GetSize(), 0);
}

TEST_F(ChartLive, TheWheelBrowsWholeNotchesOneStepPer200Milliseconds) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400, false);  // with its bars: the key limiter watches the wheel
  ASSERT_NE(c, nullptr);
  CMerch* a = stocks[0];
  c->OnVDataMerchChanged(a->m_iMarketId, a->m_StrMerchCode, a);
  qtclock::SetSpeed(0.001);
  c->BrowseMerchByWheel(-60);  // less than one notch
  EXPECT_TRUE(m_Link.changed.empty());
  EXPECT_TRUE(m_Link.notified.empty());
  qtclock::Advance(250);
  c->BrowseMerchByWheel(-360);  // three notches towards the user: three merchs on
  ASSERT_EQ(m_Link.changed.size(), 3u);
  CMerch* p = a;
  for (size_t i = 0; i < 3; ++i) {
    CMerch* next = nullptr;
    ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindNextMerch(p, next));
    EXPECT_EQ(m_Link.changed[i], next);
    p = next;
  }
  ASSERT_EQ(m_Link.notified.size(), 1u);
  EXPECT_EQ(m_Link.notified[0], p);
  EXPECT_EQ(c->GetIoViewMerch(), p);

  c->BrowseMerchByWheel(-120);  // too soon
  qtclock::Advance(150);
  c->BrowseMerchByWheel(-120);  // still within 200 ms of the accepted step
  EXPECT_EQ(m_Link.changed.size(), 3u);
  qtclock::Advance(60);
  c->BrowseMerchByWheel(120);  // away from the user: back one
  ASSERT_EQ(m_Link.changed.size(), 4u);
  EXPECT_EQ(m_Link.changed[3], m_Link.changed[1]);

  // a browse list: every accepted movement, however small, moves one on
  std::vector<T_LimitMerch> list;
  for (int i = 0; i < 3; ++i) {
    T_LimitMerch m;
    m.m_iMarketId = stocks[size_t(i)]->m_iMarketId;
    m.m_StrMerchCode = stocks[size_t(i)]->m_StrMerchCode;
    list.push_back(m);
  }
  c->SetBrowseList(list);
  c->OnVDataMerchChanged(stocks[2]->m_iMarketId, stocks[2]->m_StrMerchCode, stocks[2]);
  qtclock::Advance(300);
  c->BrowseMerchByWheel(-10);
  ASSERT_EQ(m_Link.group.size(), 1u);
  EXPECT_EQ(m_Link.group[0].second, stocks[0]);  // wraps from the last to the first
}

TEST_F(ChartLive, MerchListModeWrapsAround) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  for (int i = 0; i < 3; ++i) {
    T_SpecialMerchBtn b;
    b.m_iMarketId = stocks[size_t(i)]->m_iMarketId;
    b.m_StrMerchCode = stocks[size_t(i)]->m_StrMerchCode;
    c->m_aSpecialMerchs.push_back(b);
  }
  c->m_bShowExpBtn = 1;
  c->OnVDataMerchChanged(stocks[2]->m_iMarketId, stocks[2]->m_StrMerchCode, stocks[2]);
  qtclock::SetSpeed(0.001);
  c->BrowseMerchByWheel(-120);
  ASSERT_EQ(m_Link.changed.size(), 1u);
  EXPECT_EQ(m_Link.changed[0], stocks[0]);
  qtclock::Advance(250);
  c->BrowseMerchByWheel(120);
  ASSERT_EQ(m_Link.changed.size(), 2u);
  EXPECT_EQ(m_Link.changed[1], stocks[2]);
}

TEST_F(ChartLive, KeysGoToTheKeyOperationsAndCtrlLeftWithTheCrossActsAsLeft) {
  struct CKeyChart : CTestChart {
    CKeyChart() : CTestChart(ECKKLine) {}
    std::vector<std::string> keys;
    void OnKeyLeft() override { keys.push_back("left"); }
    void OnKeyCtrlLeftOnce() override { keys.push_back("ctrl-left"); }
    void OnKeyHome() override { keys.push_back("home"); }
    bool OnKeyCtrlRightOnce() override {
      keys.push_back("ctrl-right");
      return true;
    }
  };
  m_pHost = std::make_unique<CChartHost>();
  ASSERT_TRUE(m_pHost->Make(600, 400));
  auto* c = new CKeyChart;
  m_pHost->m_pView = c;
  c->SetCenterManager(&m_pHarness->Center());
  const CRect rc(0, 0, 600, 400);
  ASSERT_TRUE(c->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1001));
  Pump();
  c->OnVDataMerchChanged(stocks[0]->m_iMarketId, stocks[0]->m_StrMerchCode, stocks[0]);
  ASSERT_TRUE(WaitForBars(c));
  c->RedrawAll();
  c->UpdateWindow();
  Pump();
  EXPECT_TRUE(c->TestKeyDown(VK_LEFT, 1, 0));
  SetKeyDown(VK_CONTROL, true);
  EXPECT_TRUE(c->TestKeyDown(VK_LEFT, 3, 0));
  EXPECT_TRUE(c->TestKeyDown(VK_RIGHT, 2, 0));
  ASSERT_TRUE(c->m_pRegionMain->FlyCrossToNode(3));
  EXPECT_TRUE(c->TestKeyDown(VK_LEFT, 1, 0));  // the cross is shown: plain Left
  SetKeyDown(VK_CONTROL, false);
  EXPECT_TRUE(c->TestKeyDown(VK_HOME, 1, 0));
  EXPECT_EQ(c->keys, (std::vector<std::string>{"left", "ctrl-left", "ctrl-right", "left", "home"}));
}

TEST_F(ChartLive, ADoubleClickOnTheTopBarDoesNotReachTheChart) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  c->OnVDataMerchChanged(stocks[0]->m_iMarketId, stocks[0]->m_StrMerchCode, stocks[0]);
  ASSERT_TRUE(WaitForBars(c));
  c->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  c->m_bShowTopToolBar = 1;
  const CRect curves = c->m_pRegionMain->GetRectCurves();
  // the main region's top rows lie within the top 25 pixels (its top skip is 32)
  c->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(curves.CenterPoint().x, 20));
  c->m_pRegionMain->SetTopSkip(0);
  c->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(curves.CenterPoint().x, 20));
  EXPECT_EQ(c->m_Param.m_iDblClicks, 0);
  c->m_bShowTopToolBar = 0;
  c->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(curves.CenterPoint().x, 20));
  EXPECT_EQ(c->m_Param.m_iDblClicks, 1);
}

}  // namespace

namespace {

TEST_F(ChartBase, TheDataWindowsDefaultPlaceIsBelowTheTopBar) {
  CTestChart* c = MakeChart(ECKKLine, 600, 400);
  ASSERT_NE(c, nullptr);
  CGridCtrlSys& g = c->GetDataWindow();
  ASSERT_TRUE(::IsWindow(g.m_hWnd));
  EXPECT_FALSE(g.IsWindowVisible());  // hidden at creation
  EXPECT_EQ(g.GetDlgCtrlID(), 20219);
  EXPECT_EQ(g.GetColumnCount(), 2);
  g.SetRowCount(4);
  c->m_bShowTopToolBar = 1;
  c->PlaceDataWindow();
  CRect rc;
  g.GetWindowRect(&rc);
  c->ScreenToClient(&rc);
  EXPECT_EQ(rc.top, 44);
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.Height(), 4 * g.GetRowHeight(0));
  c->m_bShowTopToolBar = 0;
  c->PlaceDataWindow();
  g.GetWindowRect(&rc);
  c->ScreenToClient(&rc);
  EXPECT_EQ(rc.top, 36);
  // the user moves it: the place is kept
  c->OnDataWindowMoved(70, 80);
  EXPECT_EQ(c->m_PtDataWindow, CPoint(70, 80));
}

}  // namespace
