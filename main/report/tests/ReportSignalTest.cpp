// The ranking a click on a signal header of the index record asks of the
// loopback quote server, and the order its answer gives the rows.
#include <cstring>

#include "Market.h"
#include "Merch.h"
#include "ReportTestSupport.h"
#include "TestWaits.h"

using namespace rtest;

namespace {


class ReportSignals : public ReportTest {
 protected:
  // The same columns for every report type, so any tab shows them.
  static void UseColumns(const std::vector<int>& kinds) {
    const CHeadInfoArray list = HeadsOf(kinds);
    std::map<int, CHeadInfoArray> heads;
    for (int type = 0; type < 40; ++type) heads[type].Copy(list);
    CReportScheme::Instance()->ReSetAllReportHeadData(heads);
  }
};

TEST_F(ReportSignals, ClicksOnASignalHeaderRankDescendingAscendingThenNone) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  UseColumns({0, 1, 2, 6, 73, 74});
  CIoViewReport* r = MakeReport(900, 600);
  ASSERT_NE(r, nullptr);
  r->m_iForceGrid = 0;
  ASSERT_TRUE(ShowMarket(r, 1000));
  Pump();
  const int col = ColumnOf(r, 74);
  ASSERT_GE(col, 0);
  CGridCtrl& g = r->GetGrid();
  const int code = ColumnOf(r, 1);
  const peers::QuoteMarket& sim = server.Market();
  auto expectedOrder = [&](bool descending) {
    std::vector<CString> codes;
    for (const peers::SimMerch* m : sim.Ranked(0xFFFF, 133, descending))
      if (m->market == 1000) codes.push_back(qtstr::FromUtf8(m->code));
    return codes;
  };
  for (int click = 0; click < 3; ++click) {
    SCOPED_TRACE(click);
    const int before = server.RequestCount(1002);
    CCellID c(0, col);
    r->OnFixedRowClick(&c);
    if (click == 2) {
      // the third click cancels the ranking: nothing is asked, the tab opens unsorted
      calchubtest::CCalchubHarness::PumpUntil([] { return false; }, 200);
      EXPECT_EQ(server.RequestCount(1002), before);
      EXPECT_FALSE(r->m_bReportRefresh);
      EXPECT_EQ(r->m_iSortHeader, -1);
      break;
    }
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return server.RequestCount(1002) > before; }, kWait));
    const peers::QuoteRequest req = server.RequestsOf(1002).back();
    ASSERT_GE(req.body.size(), 12u);
    int16_t marketId = 0;
    uint32_t start = 1, count = 0;
    std::memcpy(&marketId, req.body.data(), 2);
    std::memcpy(&start, req.body.data() + 4, 4);
    std::memcpy(&count, req.body.data() + 8, 4);
    EXPECT_EQ(marketId, -1);                                  // every market
    EXPECT_EQ(static_cast<uint8_t>(req.body[2]), 133);         // the second signal
    EXPECT_EQ(static_cast<uint8_t>(req.body[3]), click == 0);  // descending, then ascending
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(count, 0xFFFFFFFFu);
    // the answer ranks the tab's own market's merchs into its rows
    const std::vector<CString> order = expectedOrder(click == 0);
    ASSERT_GE(order.size(), 3u);
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          return g.GetRowCount() > 3 && Text(g, 1, code) == order[0] && Text(g, 2, code) == order[1] &&
                 Text(g, 3, code) == order[2];
        },
        kWait));
    EXPECT_EQ(g.GetSortColumn(), col);
    EXPECT_EQ(g.GetSortAscending(), click == 1);
  }
}

}  // namespace
