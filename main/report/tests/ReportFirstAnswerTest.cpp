// The rows' first realtime answer: a merch that has traded before the report
// asks shows its volume and amount from that answer, before any push; one
// that has not traded shows the dash.
#include "Merch.h"
#include "RealtimePrice.h"
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

class ReportFirstAnswer : public ReportTest {
 protected:
  // Logs in to a market at the moment, stepped on, and checks each visible row's volume and amount
  // against the market's; counts the rows that have traded and those that have not.
  void Check(peers::QuoteMarket::Moment moment, int steps, int& traded, int& idle);
};

// Before the opening auction no merch has traded: every row shows the dash.
TEST_F(ReportFirstAnswer, BeforeTheAuctionEveryRowShowsTheDash) {
  int traded = 0, idle = 0;
  ASSERT_NO_FATAL_FAILURE(Check({peers::QuoteMarket::kToday, 9 * 3600}, 0, traded, idle));
  EXPECT_EQ(traded, 0);
  EXPECT_GT(idle, 0);
}

TEST_F(ReportFirstAnswer, VolumeAndAmountComeWithTheFirstAnswer) {
  int traded = 0, idle = 0;
  ASSERT_NO_FATAL_FAILURE(Check(peers::QuoteMarket::kTestMoment, 12, traded, idle));
  EXPECT_GT(traded, 0);
}

void ReportFirstAnswer::Check(peers::QuoteMarket::Moment moment, int steps, int& traded, int& idle) {
  peers::QuoteServer server(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange, moment);
  ASSERT_TRUE(server.Start());
  for (int i = 0; i < steps; ++i) server.StepMarket();
  LogIn(server);
  CIoViewReport* r = MakeReport(900, 600);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(ShowMarket(r, kShares));
  CGridCtrl& g = r->GetGrid();
  const int code = ColumnOf(r, 1), volume = ColumnOf(r, 11), amount = ColumnOf(r, 12);
  ASSERT_GE(volume, 0);
  ASSERT_GE(amount, 0);
  const CCellRange vis = g.GetVisibleNonFixedCellRange();
  ASSERT_TRUE(vis.IsValid());
  // no step from here on: what the rows show came with the answer to the report's own request
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        for (int row = 1; row <= vis.GetMaxRow() && row < g.GetRowCount(); ++row) {
          auto* m = reinterpret_cast<CMerch*>(g.GetItemData(row, 0));
          if (!m || !m->m_pRealtimePrice || Text(g, row, code) != m->m_StrMerchCode) return false;
        }
        return true;
      },
      30000));
  Pump();
  for (int row = 1; row <= vis.GetMaxRow() && row < g.GetRowCount(); ++row) {
    auto* m = reinterpret_cast<CMerch*>(g.GetItemData(row, 0));
    const peers::SimMerch* sim = nullptr;
    for (const peers::SimMerch& s : server.Market().Merchs())
      if (s.market == m->m_iMarketId && qtstr::FromUtf8(s.code) == m->m_StrMerchCode) sim = &s;
    ASSERT_NE(sim, nullptr);
    const peers::SimQuote q = server.Market().Quote(sim->index);
    EXPECT_EQ(q.volumeTotal, m->m_pRealtimePrice->m_fVolumeTotal) << m->m_StrMerchCode;
    EXPECT_EQ(q.amount, m->m_pRealtimePrice->m_fAmountTotal) << m->m_StrMerchCode;
    const CString v = Text(g, row, volume).Trim();
    const CString a = Text(g, row, amount).Trim();
    if (q.volumeTotal > 0) {
      ++traded;
      EXPECT_NE(v, u"-") << m->m_StrMerchCode;
      EXPECT_NE(a, u"-") << m->m_StrMerchCode;
    } else {
      ++idle;
      EXPECT_EQ(v, u"-") << m->m_StrMerchCode;
    }
  }
}

}  // namespace
