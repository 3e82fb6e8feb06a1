// The report as a person sees it: three market tabs of the simulated market,
// the first sorted by the servers on the latest price, with the live
// figures of its rows in rising and falling colours; checked against its
// reference picture (the market is seeded and does not move in the test).
#include <filesystem>

#include "GoldenImage.h"
#include "GridQuoteCells.h"
#include "Merch.h"
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

class ReportPicture : public ReportTest {};

TEST_F(ReportPicture, ThreeTabsOfTheSimulatedMarketSortedByPrice) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  for (int i = 0; i < 40; ++i) server.StepMarket();  // two minutes of trading before anyone looks
  LogIn(server);
  T_SimpleTabClass cls;
  cls.id = 930;
  cls.name = u"三市";
  int i = 0;
  for (int market : {kShares, kOtherShares, 2002}) cls.tabs.push_back(T_SimpleTabInfo(market, market, i++, CString(), 1, 0));
  CIoViewReport::GetTabClassMap()[930] = cls;
  CIoViewReport* r = MakeReport(960, 540, "<IoView IoViewType=\"IoViewReport\" SHOWTAB=\"1\"/>");
  ASSERT_NE(r, nullptr);
  r->m_iForceGrid = 0;
  ASSERT_TRUE(r->SelectTabClass(930));
  ASSERT_EQ(r->GetTabBar().GetCount(), 3);
  Pump();
  const int pct = ColumnOf(r, 15), price = ColumnOf(r, 6), code = ColumnOf(r, 1);
  ASSERT_GE(pct, 0);
  CCellID head(0, price);
  r->OnFixedRowClick(&head);
  const auto ranked = server.Market().Ranked(kShares, 3, true);
  CGridCtrl& g = r->GetGrid();
  const CCellRange vis = g.GetVisibleNonFixedCellRange();
  ASSERT_TRUE(vis.IsValid());
  auto ready = [&] {
    Pump(5);
    if (Text(g, 1, code) != qtstr::FromUtf8(ranked[0]->code)) return false;
    for (int row = 1; row <= vis.GetMaxRow() && row < g.GetRowCount(); ++row) {
      auto* m = reinterpret_cast<CMerch*>(g.GetItemData(row, 0));
      if (!m || !m->m_pRealtimePrice || Text(g, row, pct) == u" -") return false;
    }
    return true;
  };
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(ready, 30000));
  // the change highlight of the last figures has faded
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        for (int row = 0; row < g.GetRowCount(); ++row)
          for (int col = 0; col < g.GetColumnCount(); ++col)
            if (CGridCellBase* c = g.GetCell(row, col); c && (c->GetState() & GVIS_FLASHING) && c->GetFlashCount() > 0)
              return false;
        return true;
      },
      30000));
  // rising and falling rows, by the latest price from the highest down
  int rise = 0, fall = 0;
  for (int row = 1; row <= vis.GetMaxRow() && row < g.GetRowCount(); ++row) {
    rise += ColourIndex(g, row, pct) == ESCRise;
    fall += ColourIndex(g, row, pct) == ESCFall;
  }
  EXPECT_GT(rise, 0);
  EXPECT_GT(fall, 0);
  EXPECT_EQ(g.GetSortColumn(), price);
  r->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, (out / "report_three_tabs.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "report_three_tabs.png", "term_report/three-tabs", {16, 300}));
}

}  // namespace
