// The market-trend graph in the running terminal over the loopback quote
// server's exchange layout: its bands, the bars each analysis reads, the
// money answers of its own merch only, and its polling while shown only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "CalchubHarness.h"
#include "FaceScheme.h"
#include "FormulaLib.h"
#include "IoViewGraph.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "LoggedInFrameTestSupport.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "PathFactory.h"
#include "QintorView.h"
#include "QuoteServer.h"
#include "StringHelper.h"
#include "WindowPaint.h"

namespace trendgraph {

// The four expected heights add up to the whole extent: 42 + 19 + 19 = 80, and the last band takes
// the remaining 20, so its bottom lands exactly on 100. The position cases pin the edges: 30 still
// counts as 1 while 30.5 is already 2, and 0.05 gives 3, so the position does not simply rise with
// the value. Without a valid value it is 0.
TEST(TrendGraphRules, BandsAndPositions) {
  const auto bands = CIoViewGraph::LayoutBands({1, 2, 3, 4}, 200, 100);
  ASSERT_EQ(bands.size(), 4u);
  const int heights[] = {42, 19, 19, 20};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bands[size_t(i)].Height(), heights[i]) << i;
  EXPECT_EQ(bands[3].bottom, 100);
  const struct {
    float v;
    bool valid;
    int position;
  } cases[] = {{30.f, true, 1}, {30.5f, true, 2}, {50.f, true, 2}, {75.f, true, 3}, {0.05f, true, 3}, {0.f, false, 0}};
  for (const auto& c : cases) EXPECT_EQ(CIoViewGraph::PositionFor(c.v, c.valid), c.position) << c.v;
}

class TrendGraph : public mftest::LoggedInFrameTest {
 protected:
  void SetUp() override {
    LoggedInFrameTest::SetUp();
    // The formula library is a process-wide singleton, so it is dropped and rebuilt here to keep
    // one test's state out of the next.
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    m_pQuotes = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed,
                                                     peers::QuoteMarket::Layout::Exchange);
    // A fatal assertion inside the helper returns only from the helper; this wrapper makes SetUp
    // stop as well.
    ASSERT_NO_FATAL_FAILURE(StartLoggedInFrame());
    m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + 36000);  // the morning traded: its money
  }
  void TearDown() override {
    // The base teardown runs while the formula library still exists; the singleton goes last.
    LoggedInFrameTest::TearDown();
    CFormulaLib::DelInstance();
  }
  // Messages are pumped before each check of the condition, so replies and timers can reach the
  // view while the test waits.
  static bool PumpUntil(const std::function<bool()>& f, int ms = 60000) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          mftest::Pump(5);
          return f();
        },
        ms);
  }
  std::filesystem::path Shot(const std::string& name) {
    const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
    std::filesystem::create_directories(dir);
    // The process id keeps test processes running side by side from overwriting each other's
    // pictures.
    return dir / (name + "_" + std::to_string(::getpid()) + ".png");
  }
};

TEST_F(TrendGraph, AStockIsJudgedOnTheCompositeAndGetsItsOwnMoney) {
  ASSERT_EQ(FindIoViewTypeInfoById(33406)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewGraph));
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CIoViewManager& m = PaneOf(page)->GetManager();
  m_pFrame->SendMessage(WM_COMMAND, 33406, 0);
  mftest::Pump();
  CIoViewGraph* v = nullptr;
  // There is no break: each graph found has its tab selected, and the last one is kept in v.
  for (int i = 0; i < m.GetViewCount(); ++i)
    if (auto* g = dynamic_cast<CIoViewGraph*>(m.GetView(i))) v = g, m.SetCurTab(i);
  ASSERT_NE(v, nullptr) << "command 33406 made no graph";
  v->MoveWindow(0, 0, 360, 480);
  mftest::Pump();
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("trend_graph_empty").u16string().c_str()));

  CMerch* stock = v->FindMerchByKey(1, u"600000");
  CMerch* composite = v->FindMerchByKey(0, u"000001");
  ASSERT_TRUE(stock && composite);
  v->OnVDataMerchChanged(1, u"600000", stock);
  EXPECT_EQ(v->GetTrendMerch(), composite);
  // The three answers may arrive at different times, so the wait needs them all; position 0 is
  // what PositionFor gives for an invalid value.
  ASSERT_TRUE(PumpUntil([&] { return v->GetTrendState() >= 0 && v->GetPosition() != 0 && v->GetMoney()[0] + v->GetMoney()[1] > 0.f; }))
      << "trend " << v->GetTrendState() << " position " << v->GetPosition() << " money " << v->GetMoneyAnswers();
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  mftest::Pump();
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, Shot("trend_graph").u16string().c_str()));

  // another merch's money answer is not shown
  const float before = v->GetMoney()[0];
  CMmiRespDKMoney other;
  // Same market as the shown stock, so only the code tells the two answers apart.
  other.m_iMarketId = 1;
  other.m_StrMerchCode = u"600001";
  for (float& f : other.m_afDKMoney) f = 777.f;
  v->OnVDataPlugInResp(&other);
  EXPECT_FLOAT_EQ(v->GetMoney()[0], before);

  // hidden, it asks nothing on its ticks; shown again, it does
  v->ShowWindow(SW_HIDE);
  mftest::Pump();
  const int answers = v->GetMoneyAnswers();
  for (int i = 0; i < 5; ++i) {
    // The tick is sent directly, so the test does not depend on the timer's real period.
    v->SendMessage(WM_TIMER, CIoViewGraph::kRequestTimer, 0);
    mftest::Pump(20);
  }
  // The condition is never true, which makes this a plain 500 ms wait: an answer to a wrongly sent
  // request would have time to arrive and be counted.
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(v->GetMoneyAnswers(), answers) << "polled while hidden";
  v->ShowWindow(SW_SHOW);
  v->SendMessage(WM_TIMER, CIoViewGraph::kRequestTimer, 0);
  EXPECT_TRUE(PumpUntil([&] { return v->GetMoneyAnswers() > answers; }));

  // an index of the list is judged on its own bars
  CMerch* south = v->FindMerchByKey(1000, u"399001");
  ASSERT_NE(south, nullptr);
  v->OnVDataMerchChanged(1000, u"399001", south);
  EXPECT_EQ(v->GetTrendMerch(), south);
}

}  // namespace trendgraph
