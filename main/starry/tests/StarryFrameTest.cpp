// The views of this folder in the running frame: the view command 33368 opens
// the starry view in the page and the frame relays its menu commands to it;
// the view command 33402 opens the multi-period view, whose double click on a
// sub-chart opens the K-line page with that period; the related-merch view,
// made by its run-time class in a page, ticks the link group's compare merchs
// and keeps the user's ticks as compare merchs.
#include <fstream>

#include "BlockConfig.h"
#include "FormulaLib.h"
#include "IoViewKLine.h"
#include "IoViewMultiCycleKline.h"
#include "IoViewRelative.h"
#include "IoViewStarry.h"
#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "UiPump.h"
#include "WindowPicture.h"

namespace {

class StarryFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CPgfManager::DestroyInstance();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    m_Quotes.Market().RunTo(peers::QuoteMarket::kToday + 34200 + 3600);
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
  }
  void TearDown() override {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CPgfManager::DestroyInstance();
    MainFrameTest::TearDown();
  }
  template <class T>
  T* Find(CQintorView* pane) {
    CIoViewManager& m = pane->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<T*>(m.GetView(i))) return v;
    return nullptr;
  }
  bool WaitFor(const std::function<bool()>& f, int ms = 30000) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        static_cast<uint32_t>(ms));
  }
  void Picture(const char* name) { ASSERT_TRUE(qtest::SaveWindowPicture(m_pFrame->m_hWnd, m_pFrame->m_hWnd, name)); }
  CMerch* Merch(int market, const std::string& code) {
    CMerch* m = nullptr;
    return m_pHarness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(code), market, m) ? m : nullptr;
  }

  peers::QuoteServer m_Quotes;
};

TEST_F(StarryFrame, TheViewCommandOpensTheStarryViewAndTheFrameRelaysItsCommands) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CQintorView* pane = PaneOf(page);
  m_pFrame->SendMessage(WM_COMMAND, 33368, 0);
  mftest::Pump();
  CIoViewStarry* v = Find<CIoViewStarry>(pane);
  ASSERT_NE(v, nullptr) << "command 33368 made no starry view";
  ASSERT_TRUE(WaitFor([&] { return v->IsReady() && CBlockConfig::Instance()->FindBlock(8101) != nullptr; }));
  ASSERT_TRUE(v->SelectBlock(8101));
  const size_t n = static_cast<size_t>(v->GetBlock().m_aMerchs.GetSize());
  ASSERT_TRUE(WaitFor([&] {
    qtclock::Advance(300);  // the one-second placing tick
    return v->GetStarRects().size() >= n;
  }));
  // the view's menu belongs to the frame: its commands come back to the active view
  v->OnIoViewActive();
  ASSERT_EQ(m_pFrame->GetActiveIoView(), v);
  ASSERT_EQ(v->GetRadius(), 5);
  m_pFrame->SendMessage(WM_COMMAND, 33607, 0);
  ASSERT_TRUE(WaitFor([&] { return v->GetRadius() == 4; }));
  m_pFrame->SendMessage(WM_COMMAND, 33605, 0);
  ASSERT_TRUE(WaitFor([&] { return v->GetCoordinate() == 1; }));
  Picture("starry_frame.png");
}

TEST_F(StarryFrame, TheStarryCommandOpensTheShippedHotSpotPageWithItsBlock) {
  ASSERT_TRUE(WaitFor([&] { return CBlockConfig::Instance()->FindBlock(2000) != nullptr; }));
  CPgfManager::Instance()->ReloadPgfs();  // the page was copied after the manager first read the folder
  ASSERT_TRUE(CPgfManager::Instance()->QueryPgf(u"热点挖掘", nullptr));
  ASSERT_TRUE(m_pFrame->OpenIoViewByCmd(33368));
  mftest::Pump();
  CIoViewStarry* v = nullptr;
  for (CIoViewBase* view : m_pFrame->GetIoViews())
    if (auto* s = dynamic_cast<CIoViewStarry*>(view)) v = s;
  ASSERT_NE(v, nullptr) << "the page holds no starry view";
  EXPECT_EQ(v->GetBlockId(), 2000);
  EXPECT_GT(v->GetBlock().m_aMerchs.GetSize(), 0);
  ASSERT_TRUE(WaitFor([&] {
    qtclock::Advance(300);
    return v->GetStarRects().size() > 20;
  }));
  Picture("starry_page.png");
}

TEST_F(StarryFrame, ADoubleClickOnTheThirtyMinuteSubChartOpensTheKLinePageAtThirtyMinutes) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CQintorView* pane = PaneOf(page);
  m_pFrame->SendMessage(WM_COMMAND, 33402, 0);
  mftest::Pump();
  CIoViewMultiCycleKline* v = Find<CIoViewMultiCycleKline>(pane);
  ASSERT_NE(v, nullptr) << "command 33402 made no multi-period view";
  const std::string code = m_Quotes.Market().MerchsOf(1)[2]->code;
  TiXmlDocument doc;
  doc.Parse(("<IoView IoViewType=\"IoViewMultiCycleKline\" RowCount=\"2\" ColumnCount=\"2\" MerchCode=\"" + code +
             "\" MakretId=\"1\" />").c_str());
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  ASSERT_EQ(v->GetSubCharts().size(), 4u);
  CIoViewKLine* thirty = v->GetSubCharts()[1];
  ASSERT_TRUE(WaitFor([&] { return CIoViewMultiCycleKline::PeriodOf(thirty) == 4; }));
  // the bars of every period arrive
  WaitFor([&] {
    for (CIoViewKLine* k : v->GetSubCharts())
      if (k->m_MerchParamArray.GetSize() == 0 || k->m_MerchParamArray[0]->m_aKLinesShow.GetSize() == 0) return false;
    return true;
  });
  Picture("multicycle_frame.png");
  // the double click lands on the sub-chart's window, as a user's does
  CRect rc;
  thirty->GetClientRect(&rc);
  thirty->PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rc.Width() / 2, rc.Height() / 2));
  qtest::PumpMessages(30, qtest::PreTranslate::Yes);  // the program's loop: windows filter first
  CIoViewKLine* opened = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    opened = dynamic_cast<CIoViewKLine*>(m_pFrame->GetActiveIoView());
    return opened && opened->GetParent() != v;
  })) << "no K-line page opened";
  EXPECT_EQ(CIoViewMultiCycleKline::PeriodOf(opened), 4);
  ASSERT_NE(opened->m_pMerchXml, nullptr);
  EXPECT_EQ(opened->m_pMerchXml->m_StrMerchCode, qtstr::FromUtf8(code));
}

// 特色功能 > 多周期同列 as a new user takes it: the shipped page's view shows its
// four periods of the merch the link group holds, each with its bars.
TEST_F(StarryFrame, TheShippedMultiPeriodPageShowsFourPeriodsOfTheGroupsMerch) {
  CPgfManager::Instance()->ReloadPgfs();
  ASSERT_TRUE(CPgfManager::Instance()->QueryPgf(u"多周期同列", nullptr));
  m_pFrame->SendMessage(WM_COMMAND, 2309, 0);
  mftest::Pump();
  CIoViewMultiCycleKline* v = nullptr;
  for (CIoViewBase* view : m_pFrame->GetIoViews())
    if (auto* m = dynamic_cast<CIoViewMultiCycleKline*>(view)) v = m;
  ASSERT_NE(v, nullptr) << "the page holds no multi-period view";
  ASSERT_EQ(v->GetSubCharts().size(), 4u);
  ASSERT_TRUE(WaitFor([&] {
    for (CIoViewKLine* k : v->GetSubCharts())
      if (!k->IsWindowVisible() || k->m_MerchParamArray.GetSize() == 0 ||
          k->m_MerchParamArray[0]->m_aKLinesShow.GetSize() == 0)
        return false;
    return true;
  })) << "the periods have no bars";
  const int periods[] = {2, 4, 1, 8};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(CIoViewMultiCycleKline::PeriodOf(v->GetSubCharts()[i]), periods[i]) << i;
  Picture("multicycle_page.png");
}

TEST_F(StarryFrame, TheRelatedViewTicksTheGroupsCompareMerchsAndKeepsTheUsersTicks) {
  // the installation's related merchs: the A share the market pairs with two H shares
  const peers::QuoteMarket& market = m_Quotes.Market();
  const auto pairs = market.AHPairs();
  ASSERT_FALSE(pairs.empty());
  const peers::SimMerch& a = market.Merchs()[pairs[0].a];
  std::vector<const peers::SimMerch*> hs;
  for (const auto& p : pairs)
    if (p.a == pairs[0].a) hs.push_back(&market.Merchs()[p.h]);
  ASSERT_EQ(hs.size(), 2u);
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CQintorView* pane = PaneOf(page);
  CIoViewManager& m = pane->GetManager();
  auto* v = static_cast<CIoViewRelative*>(RUNTIME_CLASS(CIoViewRelative)->CreateObject());
  v->SetCenterManager(&m_pHarness->Center());
  v->SetOwnerManager(&m);
  const CRect rc(0, 0, 0, 0);
  ASSERT_TRUE(v->Create(0x40000100, &m, &rc, CIoViewManager::kViewId));
  v->m_StrTabShowName = u"相关";
  m.AddView(v);
  m.SetCurTab(m.GetViewCount() - 1);
  m.ShowCurrentTabView();
  mftest::Pump();
  CMerch* first = Merch(a.market, a.code);
  CMerch* second = Merch(hs[0]->market, hs[0]->code);
  ASSERT_TRUE(first && second);
  m_pFrame->AddGroupCompareMerch(v, second);
  v->OnVDataMerchChanged(first->m_iMarketId, first->m_StrMerchCode, first);
  v->OnVDataForceUpdate();
  ASSERT_EQ(v->GetTabs().GetCount(), 1);
  EXPECT_EQ(v->GetTabs().GetTabsTitle(0), CString(u"AH"));
  ASSERT_EQ(v->GetGrid().GetRowCount(), 4) << "the A share and its two H shares";
  auto rowOf = [&](CMerch* merch) {
    for (int r = 1; r < v->GetGrid().GetRowCount(); ++r)
      if (reinterpret_cast<CMerch*>(v->GetGrid().GetItemData(r, 0)) == merch) return r;
    return -1;
  };
  auto ticked = [&](CMerch* merch) {
    auto* c = dynamic_cast<CGridCellCheck*>(v->GetGrid().GetCell(rowOf(merch), 0));
    return c && c->GetCheck();
  };
  EXPECT_TRUE(ticked(second)) << "the link group's compare merch is ticked";
  EXPECT_FALSE(ticked(first));
  // a user's tick makes the merch a compare merch of the group and survives the next fill
  v->OnRowCheckChanged(true, rowOf(first), 0);
  bool inFrame = false;
  for (const T_CompareMerchInfo& c : m_pFrame->GetCompareMerchs()) inFrame = inFrame || c.m_pMerch == first;
  EXPECT_TRUE(inFrame);
  v->FillGroupTable();
  EXPECT_TRUE(ticked(first));
  EXPECT_TRUE(ticked(second));
  ASSERT_TRUE(WaitFor([&] { return second->m_pRealtimePrice != nullptr; }));
  v->RefreshRows();
  Picture("relative_frame.png");
}

}  // namespace
