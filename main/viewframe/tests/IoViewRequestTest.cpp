// The request road of a view over the real data centre and the loopback
// quote server: a request of a view on a hidden tab is held and goes out
// within one timer period of the tab being shown (on the layer's clock), a
// forced request goes at once, and the data centre's notices reach a view
// bound once however often it is bound.
#include "Clock.h"
#include "QuoteServer.h"
#include "ViewFrameTestSupport.h"

using calchubtest::CCalchubHarness;
using calchubtest::CFrameStandIn;
using namespace vftest;

namespace {

constexpr uint32_t kWait = 30000;

class IoViewRequest : public ViewFrameTest {};

TEST_F(IoViewRequest, AHiddenTabsRequestWaitsAndGoesWithinOnePeriodOfShowing) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CFrameStandIn frame(m_pHarness->Center());
  LogIn(server, frame);
  const peers::SimMerch& sim = *server.Market().MerchsOf(0)[0];
  CMerch* merch = Merch(0, qtstr::FromUtf8(sim.code));
  ASSERT_NE(merch, nullptr);

  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲", u"乙"});
  ASSERT_NE(pane, nullptr);
  auto* shown = static_cast<CPlaceView*>(pane->GetManager().GetView(0));
  auto* hidden = static_cast<CPlaceView*>(pane->GetManager().GetView(1));
  ASSERT_TRUE(shown->IsWindowVisible());
  ASSERT_FALSE(hidden->IsWindowVisible());
  EXPECT_TRUE(shown->IsShowing());
  EXPECT_FALSE(hidden->IsShowing());

  // the layer's clock moves only by hand from here
  qtclock::SetSpeed(1e-6);
  const int before = server.RequestCount(152);
  hidden->OnVDataMerchChanged(0, merch->m_StrMerchCode, merch);
  EXPECT_EQ(hidden->m_iSent, 0);
  EXPECT_TRUE(hidden->IsRefreshPending());
  for (int i = 0; i < 5; ++i) {
    qtclock::Advance(100);
    Pump();
  }
  EXPECT_EQ(hidden->m_iSent, 0);  // still hidden: still held

  pane->GetManager().SetCurTab(1);
  const uint64_t shownAt = qtclock::NowMs();
  ASSERT_TRUE(hidden->IsReadyForRequest());
  qtclock::Advance(100);
  Pump();
  ASSERT_EQ(hidden->m_iSent, 1);
  EXPECT_LE(hidden->m_uiLastSentAt - shownAt, 100u);
  EXPECT_EQ(hidden->m_iForceUpdates, 1);
  EXPECT_FALSE(hidden->IsRefreshPending());
  qtclock::Reset();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) == before + 1; }, kWait));

  // the first view is hidden now: a forced request still goes at once
  EXPECT_FALSE(shown->IsReadyForRequest());
  shown->m_pMerchXml = merch;
  shown->m_bForce = true;
  shown->RequestViewData();
  EXPECT_EQ(shown->m_iSent, 1);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return server.RequestCount(152) == before + 2; }, kWait));
  // without force it is held, and marked
  shown->m_bForce = false;
  shown->SetRefreshPending(0);
  shown->RequestViewData();
  EXPECT_EQ(shown->m_iSent, 1);
  EXPECT_TRUE(shown->IsRefreshPending());
}

TEST_F(IoViewRequest, WhileThePageIsBuiltOrAnotherIsMaximisedNothingIsAsked) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  auto* v = static_cast<CPlaceView*>(pane->GetManager().GetView(0));
  ASSERT_TRUE(v->IsReadyForRequest());
  f->SetLoading(TRUE);
  EXPECT_FALSE(v->IsReadyForRequest());
  f->SetLoading(FALSE);
  f->SetReady(FALSE);
  EXPECT_FALSE(v->IsReadyForRequest());
  f->SetReady(TRUE);
  EXPECT_TRUE(v->IsReadyForRequest());
  // another page maximised over this one
  CMPIChildFrame* g = OpenPage();
  m_pDesk->MDIActivate(g);
  g->ShowWindow(SW_SHOWMAXIMIZED);
  Pump();
  EXPECT_FALSE(v->IsReadyForRequest());
  EXPECT_FALSE(v->IsShowing());
  // without a host a view answers by its own visibility
  CViewFrameHost::Set(nullptr);
  EXPECT_EQ(v->IsReadyForRequest(), v->IsWindowVisible() != FALSE);
  CViewFrameHost::Set(m_pDesk);
}

TEST_F(IoViewRequest, BindingTheSameCentreTwiceListensOnceAndUnbindingLeavesNone) {
  CAbsCenterManager& c = m_pHarness->Center();
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  auto* v = static_cast<CPlaceView*>(pane->GetManager().GetView(0));
  auto count = [&] {
    int n = 0;
    if (const auto* l = c.GetViewListeners())
      for (INT_PTR i = 0; i < l->GetSize(); ++i) n += (*l)[i] == v;
    return n;
  };
  v->SetCenterManager(&c);
  v->SetCenterManager(&c);
  EXPECT_EQ(count(), 1);
  calchubtest::T_LooseMerch loose;
  CSmartAttendMerch a;
  a.m_pMerch = &loose.merch;
  a.m_uiDataKinds = 4;
  v->AddAttendMerch(a);
  c.CommitRequests();  // the data centre reads the views' attended merchs at the commit
  EXPECT_TRUE(v->IsAttendMerchData(&loose.merch, 4 | 1));
  EXPECT_FALSE(v->IsAttendMerchData(&loose.merch, 2));
  EXPECT_TRUE(v->IsAttendMerchData(&loose.merch, 8));  // 8 asks every view
  EXPECT_FALSE(v->IsAttendMerchPush(&loose.merch));
  c.DispatchDataNotify(EDNKRealtimePrice, &loose.merch, 0);
  EXPECT_EQ(v->m_iPriceUpdates, 1);
  v->SetCenterManager(nullptr);
  EXPECT_EQ(count(), 0);
  c.DispatchDataNotify(EDNKRealtimePrice, &loose.merch, 0);
  EXPECT_EQ(v->m_iPriceUpdates, 1);
  // destroyed while bound: no listener is left behind
  v->SetCenterManager(&c);
  pane->GetManager().RemoveAllViews();
  EXPECT_EQ(c.GetViewListeners() ? c.GetViewListeners()->GetSize() : 0, 0);
}

}  // namespace
