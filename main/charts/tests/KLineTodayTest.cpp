// Today's bar and the newest bar of the K-line against the market the quote
// server plays: a chart opened between two trades or after the close has
// today's bar in every day-based period, the minute periods grow with the
// pushed trades, and an hour bar of today holds every minute it covers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "KLineTestSupport.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "RealtimePrice.h"
#include "WindowPaint.h"

namespace klinetest {
namespace {

constexpr uint32_t kDay = 86400;
constexpr uint32_t kToday = peers::QuoteMarket::kToday;

class KLineTodayTest : public KLineTest {
 protected:
  // The quote server with its market run on to `second` of today, the data centre logged in.
  bool StartAt(uint32_t second) {
    m_pServer = std::make_unique<peers::QuoteServer>();
    m_pServer->Market().RunTo(kToday + second);
    if (!m_pServer->Start()) return false;
    LogIn(*m_pServer);
    return !HasFatalFailure();
  }
  // A chart of the period showing the merch, with its bars and the merch's quote in.
  CTestKLine* Open(CMerch* m, int period) {
    CTestKLine* k = MakeKLine(900, 560);
    if (!k) return nullptr;
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->ChangeInterval(period);
    k->RequestViewData();
    const bool in = calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          T_MerchNodeUserData* p = k->GetMainNode();
          return m->m_pRealtimePrice && p && p->m_aKLinesCompare.GetSize() > 0;
        },
        20000);
    Pump();
    return in ? k : nullptr;
  }
  static const CKLine& Newest(CTestKLine* k) {
    const CArray<CKLine>& c = k->GetMainNode()->m_aKLinesCompare;
    return c[c.GetSize() - 1];
  }
  void Save(CTestKLine* k, const std::string& name) {
    k->RedrawAll();
    k->UpdateWindow();
    Pump();
    const auto shot = KLinePictureDir() / (name + "_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  }
};

// The day-based periods between two trades (no push comes after the chart
// opened) and after the close: the newest bar is today's, once, with the
// market's figures of the day; a week and a month add today to the days of
// theirs before it.
class KLineTodayAt : public KLineTodayTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(KLineTodayAt, DayWeekAndMonthChartsHoldTodaysBar) {
  struct Case {
    const char* name;
    int period;     // 1 day, 8 week, 9 month
    uint32_t from;  // the first day the newest bar covers
  };
  // 2024-03-04 is a Monday: its week is today alone, its month began on Friday the 1st
  const Case cases[] = {{"day", 1, kToday}, {"week", 8, kToday}, {"month", 9, kToday - 3 * kDay}};
  ASSERT_TRUE(StartAt(GetParam()));
  const peers::SimMerch& sim = *m_pServer->Market().Find(1, "600005");
  CMerch* m = Stock(5);
  ASSERT_NE(m, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTestKLine* k = Open(m, c.period);
    ASSERT_NE(k, nullptr);
    Save(k, std::string("kline_today_") + c.name + "_" + std::to_string(GetParam()));
    const peers::SimQuote q = m_pServer->Market().Quote(sim.index);
    float volume = q.volumeTotal, high = q.high, low = q.low, open = q.open;
    bool first = true;
    for (const peers::SimBar& b : m_pServer->Market().DayBarsBetween(sim.index, c.from, kToday - 1)) {
      volume += b.volume;
      high = std::max(high, b.high);
      low = std::min(low, b.low);
      if (first) open = b.open;
      first = false;
    }
    const CKLine& bar = Newest(k);
    EXPECT_GE(bar.m_TimeCurrent.GetTime(), int64_t(c.from));
    EXPECT_LT(bar.m_TimeCurrent.GetTime(), int64_t(kToday + kDay));
    EXPECT_FLOAT_EQ(bar.m_fPriceClose, q.last);
    EXPECT_FLOAT_EQ(bar.m_fPriceOpen, open);
    EXPECT_FLOAT_EQ(bar.m_fPriceHigh, high);
    EXPECT_FLOAT_EQ(bar.m_fPriceLow, low);
    EXPECT_FLOAT_EQ(bar.m_fVolume, volume);
    // one bar for today, right after the last bar before it
    const CArray<CKLine>& all = k->GetMainNode()->m_aKLinesCompare;
    ASSERT_GE(all.GetSize(), 2);
    EXPECT_LT(all[all.GetSize() - 2].m_TimeCurrent.GetTime(), int64_t(c.from));
    // the shown window ends on it
    const CArray<CKLine>& shown = k->GetMainNode()->m_aKLinesShow;
    ASSERT_GT(shown.GetSize(), 0);
    EXPECT_EQ(shown[shown.GetSize() - 1].m_TimeCurrent, bar.m_TimeCurrent);
    DestroyChart();
  }
}

// 10:00 (between two trades of the morning) and 15:05 (after the close)
INSTANTIATE_TEST_SUITE_P(Moments, KLineTodayAt, ::testing::Values(36000u, 54300u));

}  // namespace
}  // namespace klinetest
