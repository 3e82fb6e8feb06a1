// The capital-flow view: the extended tick's mapping into its record, and in
// the running frame the one-day and five-day figures from the loopback quote
// server drawn as pie and bars (checked against a reference picture).
#include <filesystem>

#include "CalchubHarness.h"
#include "GoldenImage.h"
#include "IoViewCapitalFlow.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MonitorFrameTest.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;
using monitortest::MonitorFrameTest;

TEST(CapitalFlowRecord, TheExtendedTickMapsByItsFixedTable) {
  T_TickEx t;
  for (int i = 0; i < 26; ++i) t.m_afValues[i] = 100.f + static_cast<float>(i);
  const T_CapitalFlowDataPseudo r = CIoViewCapitalFlow::TickExToCapitalFlow(t);
  const int from[20] = {0, 2, 4, 6, 1, 3, 5, 7, 10, 12, 14, 16, 11, 13, 15, 17, 18, 19, 20, 21};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r.m_afValues[i], 100.f + static_cast<float>(from[i])) << i;
  // 16-19 take no part in equality or sums
  T_CapitalFlowDataPseudo other = r;
  other.m_afValues[17] = -1.f;
  EXPECT_TRUE(other == r);
  other.Add(r);
  EXPECT_EQ(other.m_afValues[0], 200.f);
  EXPECT_EQ(other.m_afValues[17], -1.f);
  EXPECT_EQ(CIoViewCapitalFlow::Divisor(9999.f), 1.f);
  EXPECT_EQ(CIoViewCapitalFlow::Divisor(10000.f), 10000.f);
}

class CapitalFlow : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    ASSERT_TRUE(StartFrame());
  }
  CIoViewCapitalFlow* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33407, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewCapitalFlow*>(m.GetView(i))) return v;
    return nullptr;
  }
  static float Buy(const T_CapitalFlowDataPseudo& r) { return r.m_afValues[0] + r.m_afValues[1] + r.m_afValues[2] + r.m_afValues[3]; }
  // The market's buy volumes of today and the days before it (`days` in all), summed by size in
  // floats as the view adds its records, then over the sizes; a pushed first day (its extra-large
  // buy volume `first`, nothing else) in place of today's when given.
  float MarketBuy(CMerch* m, int days, float first = -1.f) {
    const peers::QuoteMarket& mk = m_pQuotes->Market();
    const size_t i = mk.Find(static_cast<uint16_t>(m->m_iMarketId), qtstr::ToUtf8(m->m_StrMerchCode))->index;
    float size[4] = {first >= 0.f ? first : 0.f, 0.f, 0.f, 0.f};
    for (int d = first >= 0.f ? 1 : 0; d < days; ++d)
      for (size_t c = 0; c < 4; ++c) size[c] += static_cast<float>(mk.DayOrderFlow(i, d).buyVolume[c]);
    return size[0] + size[1] + size[2] + size[3];
  }
  float MarketSell(CMerch* m, size_t c) {
    const peers::QuoteMarket& mk = m_pQuotes->Market();
    const size_t i = mk.Find(static_cast<uint16_t>(m->m_iMarketId), qtstr::ToUtf8(m->m_StrMerchCode))->index;
    return static_cast<float>(mk.DayOrderFlow(i, 0).sellVolume[c]);
  }
};

TEST_F(CapitalFlow, OneAndFiveDaysFromTheServerAndThePictureOfThem) {
  m_pQuotes->Market().RunTo(peers::QuoteMarket::kToday + 36000);  // the morning traded so far
  CIoViewCapitalFlow* v = Open();
  ASSERT_NE(v, nullptr) << "command 33407 made no capital-flow view";
  CMerch* m = Share(10);
  ASSERT_NE(m, nullptr);
  v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  v->OnVDataForceUpdate();
  // the market's day: its trades bought and sold by size
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !v->GetStored().empty(); }, 30000)) << "no extended tick came";
  const float day = MarketBuy(m, 1);
  EXPECT_GT(day, 0.f);
  EXPECT_EQ(Buy(v->GetShowData()), day);
  EXPECT_EQ(v->GetShowData().m_afValues[4], MarketSell(m, 0));
  EXPECT_EQ(v->GetShowData().m_afValues[7], MarketSell(m, 3));

  v->MoveWindow(0, 0, 330, 620);
  mftest::Pump();
  EXPECT_EQ(v->GetComparison().Width(), v->GetDaySwitch().right - v->GetComparison().left);

  // five days: today and the four days before, summed
  v->SetDayMode(1);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetStored().size() == 5; }, 30000)) << "no history came";
  EXPECT_EQ(Buy(v->GetShowData()), MarketBuy(m, 5));
  // a pushed day replaces the first day only, and the sum follows
  CMmiRespTickEx push;
  push.m_eCommTypePlugIn = ECTPIPushTickEx;
  T_TickEx t;
  t.m_iMarketId = m->m_iMarketId;
  t.m_StrMerchCode = m->m_StrMerchCode;
  t.m_afValues[0] = 1000.f;
  push.m_aTickEx.Add(t);
  v->OnVDataPlugInResp(&push);
  EXPECT_EQ(v->GetStored().size(), 5u);
  EXPECT_EQ(Buy(v->GetShowData()), MarketBuy(m, 5, 1000.f));
  // a change only in the carried values repaints nothing
  const int repaints = v->GetRepaints();
  t.m_afValues[19] = 5.f;
  push.m_aTickEx[0] = t;
  v->OnVDataPlugInResp(&push);
  EXPECT_EQ(v->GetRepaints(), repaints);

  // the picture of one day
  v->SetDayMode(0);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return Buy(v->GetShowData()) == day || Buy(v->GetShowData()) == 1000.f; }, 30000));
  v->OnVDataForceUpdate();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return Buy(v->GetShowData()) == day; }, 30000));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  const auto file = out / "capital_flow_day.png";
  ASSERT_TRUE(QtSaveWindowImage(v->m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_monitor/capital_flow_day", {8, 40}));

  // a new merch starts from zeros
  CMerch* other = Share(11);
  ASSERT_NE(other, nullptr);
  v->OnVDataMerchChanged(other->m_iMarketId, other->m_StrMerchCode, other);
  EXPECT_TRUE(v->GetStored().empty());
  EXPECT_EQ(Buy(v->GetShowData()), 0.f);
}

}  // namespace
