// The default tab class against the markets of a full installation (the
// loopback quote server's exchange layout, as scripts/run serves it): every
// plain market tab opens its own market under that market's name, and the
// first tab its market class; a picture of each tab.
#include <filesystem>
#include <set>

#include "GoldenImage.h"
#include "GridQuoteCells.h"
#include "Market.h"
#include "Merch.h"
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

class ReportMarketTabs : public ReportTest {};

TEST_F(ReportMarketTabs, EveryMarketTabOfTheDefaultClassShowsItsOwnMarket) {
  peers::QuoteServer server(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
  ASSERT_TRUE(server.Start());
  LogIn(server);
  CIoViewReport* r = MakeReport(960, 420, "<IoView IoViewType=\"IoViewReport\" SHOWTAB=\"1\"/>");
  ASSERT_NE(r, nullptr);
  r->m_iForceGrid = 0;
  Pump();
  ASSERT_EQ(r->m_TabClass.tabs.size(), 10u);
  ASSERT_EQ(r->m_aTabInfos.GetSize(), 10);
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  CGridCtrl& g = r->GetGrid();
  const int code = ColumnOf(r, 1);
  ASSERT_GE(code, 0);

  // the first tab: the market class its slot names
  const T_TabInfo& first = r->m_aTabInfos[0];
  EXPECT_EQ(first.m_BlockDesc.m_eType, T_BlockDesc::EBTBlockLogic);
  EXPECT_EQ(first.m_BlockDesc.m_iMarketId, r->m_TabClass.tabs[0].IdDefault);

  std::set<CString> captions;
  for (int tab = 3; tab <= 9; ++tab) {
    const int market = r->m_TabClass.tabs[static_cast<size_t>(tab)].id;
    SCOPED_TRACE(market);
    CMarket* m = Market(market);
    ASSERT_NE(m, nullptr) << "the server has no such market";
    r->SelectTab(tab, false);
    ASSERT_EQ(r->m_iCurTab, tab);
    const T_TabInfo& t = r->m_aTabInfos[tab];
    EXPECT_EQ(t.m_BlockDesc.m_eType, T_BlockDesc::EBTMarket);
    EXPECT_EQ(t.m_BlockDesc.m_iMarketId, market);
    EXPECT_EQ(r->GetTabBar().GetTabsTitle(tab), m->m_MarketInfo.m_StrCnName);
    EXPECT_TRUE(captions.insert(m->m_MarketInfo.m_StrCnName).second) << "two tabs read the same name";
    // its rows are the market's, each with its quote
    auto ready = [&] {
      Pump(5);
      if (g.GetRowCount() < 2) return false;
      for (int row = 1; row < g.GetRowCount() && row < 8; ++row) {
        auto* merch = reinterpret_cast<CMerch*>(g.GetItemData(row, 0));
        if (!merch || merch->m_iMarketId != market || !merch->m_pRealtimePrice) return false;
      }
      return true;
    };
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(ready, 30000));
    auto* top = reinterpret_cast<CMerch*>(g.GetItemData(1, 0));
    EXPECT_EQ(Text(g, 1, code), top->m_StrMerchCode);
    // the change highlight of the first figures has faded
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          for (int row = 0; row < g.GetRowCount(); ++row)
            for (int col = 0; col < g.GetColumnCount(); ++col)
              if (CGridCellBase* c = g.GetCell(row, col);
                  c && (c->GetState() & GVIS_FLASHING) && c->GetFlashCount() > 0)
                return false;
          return true;
        },
        30000));
    r->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    const std::string name = "report_market_tab_" + std::to_string(market);
    ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, (out / (name + ".png")).u16string().c_str()));
    EXPECT_TRUE(
        qtest::MatchesGolden(out / (name + ".png"), "term_report/market-tab-" + std::to_string(market), {16, 300}));
  }
}

}  // namespace
