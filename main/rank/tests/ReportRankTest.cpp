// The ranking board in the running frame: its view command opens it, the
// loopback quote server's block report fills it, only the answer to its last
// request counts, and a taller board asks again for more rows.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <filesystem>

#include "CalchubHarness.h"
#include "Clock.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "GoldenImage.h"
#include "IoViewReportRank.h"
#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QuoteServer.h"
#include "MmiReqQuote.h"
#include "RealtimePrice.h"
#include "ScreenText.h"
#include "ScreenTextWindow.h"
#include "Truth.h"
#include "WindowPaint.h"

namespace {

using calchubtest::CCalchubHarness;

class ReportRank : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_server));
    SetLanguageType(true);  // the unit words of a Chinese program (万, 亿)
    // the market's classes (collection 2) came with the sign-on; the first is the boards' default block
    ASSERT_NE(CBlockConfig::Instance()->GetDefaultMarketClassBlock(), nullptr);
  }
  static CString DefaultBlockName() {
    CBlockLikeMarket* b = CBlockConfig::Instance()->GetDefaultMarketClassBlock();
    return b ? b->m_blockInfo.m_StrBlockName : CString();
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    CBlockConfig::Instance()->Clear();
    SetLanguageType(false);
  }
  CIoViewReportRank* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33369, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewReportRank*>(m.GetView(i))) return v;
    return nullptr;
  }
  // 10:30: an hour of trading, every board has figures to rank by
  peers::QuoteServer m_server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                              peers::QuoteMarket::Moment{peers::QuoteMarket::kToday, 37800}};
};

TEST(ReportRankCells, TheRankedValuesOfAQuote) {
  CRealtimePrice q;
  EXPECT_EQ(CIoViewReportRank::PriceText(q), CString(u" -"));
  EXPECT_EQ(CIoViewReportRank::RankedText(0, q), CString(u" -")) << "no previous close";
  q.m_fPricePrevClose = 10.f;
  q.m_fPriceNew = 11.f;
  q.m_fPriceHigh = 11.5f;
  q.m_fPriceLow = 9.5f;
  EXPECT_EQ(CIoViewReportRank::RankedText(0, q), CString(u"+10.00"));
  EXPECT_EQ(CIoViewReportRank::RankedText(15, q), CString(u"+20.00"));
  EXPECT_EQ(CIoViewReportRank::RankedText(17, q), CString(u" -")) << "no bid or ask volume";
  q.m_astBuyLevels[0].m_fVolume = 300.9f;
  q.m_astSellLevels[0].m_fVolume = 100.f;
  EXPECT_EQ(CIoViewReportRank::RankedText(17, q), CString(u"+50.00"));
  // the cells as drawn: a book leaning to the sellers keeps its "-" (委比后's rows read as rises without it),
  // as a fall, a slowing and a range do
  std::swap(q.m_astBuyLevels[0].m_fVolume, q.m_astSellLevels[0].m_fVolume);
  q.m_fPriceNew = 9.f;
  q.m_afExtValues[8 - 1] = -0.35f;
  for (int field : {0, 2, 17}) {
    const CString shown = CGridCellSymbol::ShownText(CIoViewReportRank::RankedText(field, q),
                                                     CIoViewReportRank::RankedSignFlags(field), nullptr);
    EXPECT_TRUE(!shown.IsEmpty() && shown[0] == u'-') << "field " << field;
  }
  EXPECT_EQ(CGridCellSymbol::ShownText(CIoViewReportRank::RankedText(17, q), CIoViewReportRank::RankedSignFlags(17),
                                       nullptr),
            CString(u"-50.00"));
  std::swap(q.m_astBuyLevels[0].m_fVolume, q.m_astSellLevels[0].m_fVolume);
  q.m_fPriceNew = 11.f;
  EXPECT_EQ(CIoViewReportRank::RankedText(99, q), CString(u" -"));
  q.m_fQuoteValue2 = 1.5f;  // the volume ratio: against 1
  EXPECT_EQ(CIoViewReportRank::RankedText(16, q), CString(u"+1.50"));
  q.m_fQuoteValue2 = 0.f;
  EXPECT_EQ(CIoViewReportRank::RankedText(16, q), CString(u" -"));
  q.m_afExtValues[8 - 1] = -0.35f;  // the five-minute rise, the quote's push bit 26
  EXPECT_EQ(CIoViewReportRank::RankedText(2, q), CString(u"-0.35"));
  const CArray<CIoViewReportRank::T_Header>& t = CIoViewReportRank::GetHeaders();
  ASSERT_EQ(t.GetSize(), 9);
  EXPECT_EQ(t[7].m_StrTitle, CString(u"今日委比后排名"));
  EXPECT_EQ(t[7].m_iSortField, 17);
  EXPECT_EQ(t[7].m_bDescending, 0);
}

TEST_F(ReportRank, TheServerFillsItOnlyTheLastRequestCountsAndGrowingAsksAgain) {
  CIoViewReportRank* v = Open();
  ASSERT_NE(v, nullptr) << "command 33369 made no ranking board";
  v->MoveWindow(0, 0, 300, 200);
  mftest::Pump();
  ASSERT_GT(v->GetVisibleRows(), 0);
  v->RequestRankData(true);
  // the answer for this height: at most visible rows + 1
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    return v->GetShown().GetSize() > 0 && v->GetShown().GetSize() <= v->GetVisibleRows() + 1;
  }, 30000)) << "no ranking came";
  EXPECT_EQ(v->GetGrid().GetRowCount(), static_cast<int>(v->GetShown().GetSize()));
  EXPECT_NE(v->GetSelectedMerch(), nullptr) << "row 0 is selected";

  // an answer that is not to the last request is dropped
  const CMmiReqBlockReport& last = v->GetLastRequest();
  CArray<CMerch*, CMerch*> one;
  one.Add(v->GetShown()[0]);
  const INT_PTR before = v->GetShown().GetSize();
  v->OnVDataBlockReportUpdate(last.m_iMarketId, last.m_eSortField + 1, last.m_bDescending, 0, last.m_iCount, one);
  v->OnVDataBlockReportUpdate(last.m_iMarketId, last.m_eSortField, last.m_bDescending, 0, last.m_iCount - 1, one);
  EXPECT_EQ(v->GetShown().GetSize(), before);
  // the matching one is taken, at most visible rows + 1
  CArray<CMerch*, CMerch*> many;
  for (int i = 0; i < v->GetVisibleRows() + 5; ++i) many.Add(v->GetShown()[i % before]);
  v->OnVDataBlockReportUpdate(last.m_iMarketId, last.m_eSortField, last.m_bDescending, 0, last.m_iCount, many);
  EXPECT_EQ(v->GetShown().GetSize(), v->GetVisibleRows() + 1);

  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "report_rank.png").u16string().c_str()));

  // taller: the count grows and a new request follows the 50 ms timer
  const int rows = v->GetVisibleRows();
  v->MoveWindow(0, 0, 300, 400);
  EXPECT_GT(v->GetVisibleRows(), rows);
  EXPECT_LT(v->GetLastRequest().m_iCount, v->GetVisibleRows());
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    qtclock::Advance(60);
    return v->GetLastRequest().m_iCount == v->GetVisibleRows();
  }, 30000)) << "no request after growing";
  // shorter: no new request
  v->MoveWindow(0, 0, 300, 150);
  EXPECT_LT(v->GetVisibleRows(), v->GetLastRequest().m_iCount);
  // alone on a wide page: the name, price and ranked value stay together, centred under the title
  auto gridBox = [&] {
    CRect r;
    v->GetGrid().GetWindowRect(&r);
    v->ScreenToClient(&r);
    return r;
  };
  EXPECT_EQ(gridBox().Width(), 300 - 6);
  v->MoveWindow(0, 0, 1200, 400);
  EXPECT_EQ(gridBox().Width(), CIoViewReportRank::kWideBoard);
  EXPECT_EQ(gridBox().left, (1200 - CIoViewReportRank::kWideBoard) / 2);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "report_rank_wide.png").u16string().c_str()));

  // the element keeps block and ranking; an unknown field leaves the header
  EXPECT_TRUE(v->SetHeaderByIndex(7));
  EXPECT_FALSE(v->SetHeaderByIndex(9));
  const CString xml = v->ToXml();
  EXPECT_GE(xml.Find(u"RANKFIELD=\"17\""), 0);
  EXPECT_GE(xml.Find(u"RANKDESC=\"0\""), 0);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  doc.RootElement()->SetAttribute("RANKFIELD", 3);
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  EXPECT_EQ(v->GetHeader().m_StrTitle, CString(u"今日委比后排名"));
}

}  // namespace

#include "IoViewMultiRank.h"

namespace {

// inserted by its command (no element read), every board fills itself from the server
TEST_F(ReportRank, TheComprehensiveViewMadeByItsCommandFillsItsBoards) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewMultiRank>(page, 33378);
  ASSERT_NE(v, nullptr);
  v->MoveWindow(0, 0, 900, 600);
  ASSERT_EQ(v->GetBoards().size(), 9u);
  EXPECT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        for (const auto& b : v->GetBoards())
          if (b->GetShown().GetSize() < 5) return false;
        return true;
      },
      30000))
      << "a board of the view drew no rows";
}

// Between the server's rankings the rows' quotes move: every board keeps the rows it shows in
// its order, the rise board by the market's own figures. A board holds more rows than its view
// (its count is measured over its whole height, title too): a row the server ranked below the view
// stays below it, so the rows in view are the server's first ones still.
TEST_F(ReportRank, EveryBoardKeepsItsOrderAsItsRowsQuotesMove) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewMultiRank>(page, 33378);
  ASSERT_NE(v, nullptr);
  v->MoveWindow(0, 0, 900, 600);
  peers::QuoteMarket& market = m_server.Market();
  auto sim = [&](CMerch* m) { return market.Find(m->m_iMarketId, qtstr::ToUtf8(m->m_StrMerchCode)); };
  auto current = [&] {
    for (const auto& b : v->GetBoards()) {
      if (b->GetShown().GetSize() < 5) return false;
      for (CMerch* m : b->GetShown())
        if (!m || !sim(m) || !m->m_pRealtimePrice || m->m_pRealtimePrice->m_fPriceNew != market.Quote(sim(m)->index).last)
          return false;
    }
    return true;
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(current, 30000));
  // the rows in view, as the server ranked them (the quotes are the ones it ranked by)
  auto inView = [](CIoViewReportRank& b) {
    int rows = 0, cols = 0;
    b.GetVisibleRowCols(rows, cols);
    return std::min<int>(rows, static_cast<int>(b.GetShown().GetSize()));
  };
  auto key = [](CMerch* m) { return std::to_string(m->m_iMarketId) + ":" + qtstr::ToUtf8(m->m_StrMerchCode); };
  std::map<CIoViewReportRank*, std::set<std::string>> ranked;
  bool heldBelow = false;
  for (const auto& b : v->GetBoards()) {
    const int k = inView(*b);
    heldBelow = heldBelow || k < b->GetShown().GetSize();
    for (int i = 0; i < k; ++i) ranked[b.get()].insert(key(b->GetShown()[i]));
  }
  ASSERT_TRUE(heldBelow) << "no board holds a row below its view";
  // the market trades on; the rows' quotes are asked again, the rankings not: a board's refresh
  // (every 5 s while the market trades) gets no answer, or a slow turn would show a new ranking
  m_server.IgnoreCommand(154);
  market.RunTo(market.Now() + 20 * 60);
  CMmiReqRealtimePrice again;
  bool first = true;
  for (const auto& b : v->GetBoards())
    for (CMerch* m : b->GetShown()) {
      if (first) again.m_iMarketId = m->m_iMarketId, again.m_StrMerchCode = m->m_StrMerchCode;
      else again.m_aAttachMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
      first = false;
    }
  CAbsCenterManager& center = m_pHarness->Center();
  center.RequestData(&again);
  center.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(current, 30000));
  for (int i = 0; i < 20; ++i) mftest::Pump();
  for (const auto& b : v->GetBoards()) {
    const int field = b->GetHeader().m_iSortField;
    const bool descending = b->GetHeader().m_bDescending != 0;
    const int k = inView(*b);
    std::set<std::string> now;
    for (int i = 0; i < k; ++i) now.insert(key(b->GetShown()[i]));
    EXPECT_EQ(now, ranked[b.get()]) << qtstr::ToUtf8(b->GetHeader().m_StrTitle)
                                    << ": a row the server ranked below the view rose into it";
    std::optional<double> above;
    for (int i = 0; i < k; ++i) {
      CMerch* m = b->GetShown()[i];
      std::optional<double> figure = CIoViewReportRank::RankedValue(field, *m->m_pRealtimePrice);
      if (field == 0) figure = truth::PanelOf(market, sim(m)->index).changePercent;
      if (!figure) continue;
      if (above) {
        EXPECT_TRUE(descending ? *figure <= *above + 1e-6 : *figure >= *above - 1e-6)
            << qtstr::ToUtf8(b->GetHeader().m_StrTitle) << " " << qtstr::ToUtf8(m->m_StrMerchCode) << " " << *figure
            << " after " << *above;
      }
      above = figure;
    }
  }
}

TEST_F(ReportRank, TheComprehensiveViewMakesNineBoardsOnceAndSwitchesTheirBlock) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewMultiRank>(page, 33378);
  ASSERT_NE(v, nullptr) << "command 33378 made no comprehensive ranking view";
  EXPECT_EQ(v->GetBoards().size(), 9u) << "a view made by a command (no element read) has its boards";
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewMultiRank\"/>");
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  ASSERT_EQ(v->GetBoards().size(), 9u) << "a second element adds no boards";
  const CArray<CIoViewReportRank::T_Header>& t = CIoViewReportRank::GetHeaders();
  for (int b = 0; b < 9; ++b)
    EXPECT_EQ(v->GetBoards()[b]->GetHeader().m_StrTitle, t[CIoViewMultiRank::kOrder[b]].m_StrTitle) << b;
  EXPECT_EQ(v->GetTitleText(), CString(u"综合排名 - ") + DefaultBlockName());

  // three equal columns for a width of 3w + 2; the remainder to the right-hand one
  v->MoveWindow(0, 0, 3 * 200 + 2 + 5, 600);
  CRect r0, r2;
  v->GetBoards()[0]->GetWindowRect(&r0);
  v->GetBoards()[2]->GetWindowRect(&r2);
  EXPECT_EQ(r0.Width(), 200 + 1);
  EXPECT_EQ(r2.Width(), 607 - 2 * (201 + 1));

  v->MoveWindow(0, 0, 900, 600);
  for (const auto& b : v->GetBoards()) b->RequestRankData(true);
  auto filled = [&] {
    for (const auto& b : v->GetBoards()) {
      if (b->GetShown().GetSize() < 5) return false;
      for (CMerch* m : b->GetShown())
        if (!m || !m->m_pRealtimePrice) return false;
    }
    return true;
  };
  EXPECT_TRUE(CCalchubHarness::PumpUntil(filled, 30000));
  // every board shows its figure in its order: the five-minute rise and the volume ratio from the quotes
  for (const auto& b : v->GetBoards()) {
    const CIoViewReportRank::T_Header& h = b->GetHeader();
    SCOPED_TRACE(qtstr::ToUtf8(h.m_StrTitle));
    std::vector<double> figures;
    for (CMerch* m : b->GetShown()) {
      const CString text = CIoViewReportRank::RankedText(h.m_iSortField, *m->m_pRealtimePrice);
      EXPECT_NE(text, CString(u" -")) << qtstr::ToUtf8(m->m_StrMerchCode);
      const double unit = text.Find(u"亿") >= 0 ? 1e8 : text.Find(u"万") >= 0 ? 1e4 : 1.0;
      figures.push_back(_wtof(text) * unit);
    }
    for (size_t i = 1; i < figures.size(); ++i)
      EXPECT_TRUE(h.m_bDescending ? figures[i - 1] >= figures[i] : figures[i - 1] <= figures[i]) << i;
    if (h.m_iSortField == 2 || h.m_iSortField == 16) {
      ASSERT_FALSE(figures.empty());
      EXPECT_NE(figures.front(), 0.0) << "the first of the board has no figure";
    }
  }
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  // a fall is shown with its minus (without it the falls board reads as rises); a rise without its plus
  for (const auto& b : v->GetBoards()) {
    const CIoViewReportRank::T_Header& h = b->GetHeader();
    if (h.m_StrTitle != CString(u"今日跌幅排名") && h.m_StrTitle != CString(u"今日涨幅排名")) continue;
    SCOPED_TRACE(qtstr::ToUtf8(h.m_StrTitle));
    const qtest::ScreenText shown = qtest::ReadScreenText(b->GetGrid().m_hWnd);
    int signedFigures = 0;
    const auto lines = shown.Lines();
    std::map<CString, int> names;  // a name two merchs of the board hold tells their rows apart by nothing drawn
    for (CMerch* m : b->GetShown()) ++names[m->m_StrMerchName];
    for (CMerch* m : b->GetShown()) {
      if (names[m->m_StrMerchName] > 1) continue;
      const std::string text = qtstr::ToUtf8(CIoViewReportRank::RankedText(h.m_iSortField, *m->m_pRealtimePrice));
      if (text.empty() || (text[0] != '-' && text[0] != '+')) continue;
      // the rows drawn: the merch's name, its price, the ranked figure last
      // (two markets may hold a name: one of its rows shows the figure)
      const std::string name = qtstr::ToUtf8(m->m_StrMerchName), drawn = text[0] == '-' ? text : text.substr(1);
      bool named = false, found = false;
      for (const auto& line : lines) {
        if (line.empty() || line.front()->text != name) continue;
        named = true;
        found = found || line.back()->text == drawn;
      }
      if (!named) continue;
      ++signedFigures;
      EXPECT_TRUE(found) << name << " " << drawn << "\n" << shown.Dump();
    }
    EXPECT_GT(signedFigures, 0) << "the market's day has rises and falls";
  }
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "multi_rank.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "multi_rank.png", "term_rank/multi-rank", {16, 400}));

  // the other market classes are offered, not the shown one; choosing one, every board asks again
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> classes, offered;
  CBlockConfig::Instance()->GetMarketClassBlocks(classes);
  ASSERT_GE(classes.GetSize(), 2);
  const int first = classes[0]->m_blockInfo.m_iBlockId;
  auto offers = [&](int id) {
    for (CBlockLikeMarket* b : offered)
      if (b->m_blockInfo.m_iBlockId == id) return true;
    return false;
  };
  v->GetOfferedBlocks(offered);
  EXPECT_EQ(offered.GetSize(), classes.GetSize() - 1);
  EXPECT_FALSE(offers(first));
  CBlockLikeMarket* other = classes[classes.GetSize() - 1];
  EXPECT_TRUE(offers(other->m_blockInfo.m_iBlockId));
  const int before = m_server.RequestCount(154);
  ASSERT_TRUE(v->SelectBlock(other->m_blockInfo.m_iBlockId));
  EXPECT_EQ(v->GetTitleText(), CString(u"综合排名 - ") + other->m_blockInfo.m_StrBlockName);
  for (const auto& b : v->GetBoards()) EXPECT_EQ(b->GetBlockId(), other->m_blockInfo.m_iBlockId);
  EXPECT_TRUE(CCalchubHarness::PumpUntil([&] { return m_server.RequestCount(154) >= before + 9; }, 30000));
  v->GetOfferedBlocks(offered);
  EXPECT_EQ(offered.GetSize(), classes.GetSize() - 1);
  EXPECT_TRUE(offers(first));
  EXPECT_FALSE(offers(other->m_blockInfo.m_iBlockId));
  EXPECT_FALSE(v->SelectBlock(99999));
}

}  // namespace

#include "BlockManager.h"
#include "IoViewUserBlockManager.h"

namespace {

TEST_F(ReportRank, TheUserBlockViewShowsThePanelWhenTheLastMerchGoes) {
  const CString name = CUserBlockManager::GetDefaultUserOptionsBlockName();
  CUserBlockManager* u = CUserBlockManager::Instance();
  if (!u->GetBlock(name)) {
    T_Block b;
    b.m_StrName = name;
    u->ResetUserBolckHeader(b, false, false);
  }
  CArray<CMerch*, CMerch*> old;
  u->GetMerchsInBlock(name, old);
  if (old.GetSize()) u->DelMerchFromUserBlock(old, name, 1, false, false);
  CMerch* m = nullptr;
  const peers::SimMerch* share = m_server.Market().MerchsOf(1).at(10);
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(qtstr::FromUtf8(share->code), share->market, m));
  u->AddMerchToUserBlock(m, name, 1, false, false);

  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  m_pFrame->SendMessage(WM_COMMAND, 33416, 0);
  mftest::Pump();
  CIoViewUserBlockManager* v = nullptr;
  CIoViewManager& mgr = PaneOf(page)->GetManager();
  for (int i = 0; i < mgr.GetViewCount(); ++i)
    if (auto* r = dynamic_cast<CIoViewUserBlockManager*>(mgr.GetView(i))) v = r;
  ASSERT_NE(v, nullptr) << "command 33416 made no self-selected block view";
  v->MoveWindow(0, 0, 600, 300);
  EXPECT_EQ(v->GetShownView(), &v->GetReport());
  // the last merch goes: the add-stocks panel; one comes back: the report
  v->GetReport().OnIoViewActive();  // the report's grid takes the keys
  const HWND report = v->GetReport().m_hWnd;
  auto inReport = [&] { return ::GetFocus() && (::GetFocus() == report || ::IsChild(report, ::GetFocus())); };
  ASSERT_TRUE(inReport());
  u->DelMerchFromUserBlock(m, name, 1, false, true);
  EXPECT_EQ(v->GetShownView(), v->GetPanel());
  EXPECT_FALSE(v->GetReport().IsWindowVisible());
  // the keys go to the shown view, not to the hidden report (typed digits open the keyboard spirit)
  EXPECT_FALSE(inReport());
  EXPECT_EQ(::GetFocus(), v->m_hWnd);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "user_block_empty.png").u16string().c_str()));
  u->AddMerchToUserBlock(m, name, 1, false, true);
  EXPECT_EQ(v->GetShownView(), &v->GetReport());
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "user_block_report.png").u16string().c_str()));

  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewUserBlockManager\" DBClickNewChart=\"5\" tabClassId=\"-1\"/>");
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  EXPECT_EQ(v->GetDoubleClickNewChart(), 1);
  EXPECT_GE(v->ToXml().Find(u"DBClickNewChart=\"1\""), 0);
  u->DelMerchFromUserBlock(m, name, 1, false, false);
}

}  // namespace

#include "GridCellBase.h"
#include "IoViewSort20.h"
#include "IoViewWarrantsReport.h"
#include "SkinManager.h"

namespace {

TEST(Sort20Boards, EachBoardsColumnsSortAndRows) {
  struct Case {
    int board;
    int sort, desc, count, fifth, columns;
  };
  const Case cases[] = {
      {0, 0, 1, 50, 15, 16}, {4, 71, 0, 50, 49, 18}, {5, 70, 1, 50, 60, 18},
      {7, 9, 1, 50, 11, 16}, {22, 9, 1, 100, 15, 16}, {30, 0, 1, 50, 178, 17},
  };
  for (const Case& c : cases) {
    CArray<int> cols;
    int sort = -1, count = -1;
    BOOL desc = -1;
    CIoViewSort20::BoardColumns(c.board, cols, sort, desc, count);
    EXPECT_EQ(sort, c.sort) << c.board;
    EXPECT_EQ(desc, c.desc) << c.board;
    EXPECT_EQ(count, c.count) << c.board;
    ASSERT_GE(cols.GetSize(), 5) << c.board;
    EXPECT_EQ(cols[4], c.fifth) << c.board;
    EXPECT_EQ(cols.GetSize(), c.columns) << c.board;
  }
  CArray<int> cols;
  int sort = 0, count = 0;
  BOOL desc = 0;
  CIoViewSort20::BoardColumns(0, cols, sort, desc, count);
  const int board0[16] = {0, 33, 1, 2, 15, 6, 28, 29, 5, 8, 9, 3, 14, 11, 12, 10};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cols[i], board0[i]) << i;
  CIoViewSort20::BoardColumns(22, cols, sort, desc, count);
  EXPECT_EQ(cols[5], 11);
}

class Sort20 : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    m_pServer = std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
    ASSERT_TRUE(m_pServer->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pServer));
  }
  void CheckRowsStayInTheBoardsOrder(bool bStopRefresh);
  std::unique_ptr<peers::QuoteServer> m_pServer;
};

TEST_F(Sort20, TheBoardsFillFromTheServerLatePagesAreDroppedAndTheSelectionHasRisersOnly) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewSort20>(page, 33363);
  ASSERT_NE(v, nullptr) << "command 33363 made no top-fifty view";
  EXPECT_EQ(v->GetBoard(), 0);
  EXPECT_EQ(v->GetRequest().m_iMarketId, 2002);
  v->RequestBoardData(true);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetRowMerchs().GetSize() > 0; }, 30000)) << "no page came";
  EXPECT_LE(v->GetRowMerchs().GetSize(), 50);

  // a page for another order is dropped
  const INT_PTR before = v->GetRowMerchs().GetSize();
  CArray<CMerch*, CMerch*> one;
  one.Add(v->GetRowMerchs()[0]);
  v->OnVDataMarketReportUpdate(2002, 0, FALSE, 0, 50, one);
  EXPECT_EQ(v->GetRowMerchs().GetSize(), before);

  v->MoveWindow(0, 0, 1100, 420);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "sort20_board0.png").u16string().c_str()));

  // four fixed columns; the code and the name in their colours; the header's first four centred
  CGridCtrlSys& g = v->GetGrid();
  EXPECT_EQ(g.GetFixedColumnCount(), 4);
  EXPECT_EQ(g.GetRowCount(), 51);
  EXPECT_EQ(g.GetRowHeight(0), 40);
  EXPECT_EQ(g.GetRowHeight(1), 28);
  EXPECT_EQ(g.GetItemFgColour(1, 2), v->GetIoViewColor(46)) << "the code";
  EXPECT_EQ(g.GetItemFgColour(1, 3), v->GetIoViewColor(45)) << "the name";
  EXPECT_TRUE(g.GetItemTextFormat(0, 3) & DT_CENTER);
  EXPECT_TRUE(g.GetItemTextFormat(0, 5) & DT_RIGHT);
  EXPECT_EQ(v->RowMerch(1), v->GetRowMerchs()[0]) << "the row number's cell holds the merch";

  // the latest price is marked changed when its text changes, and only then; the bid never
  int latestCol = -1, bidCol = -1;
  for (INT_PTR c = 0; c < v->GetColumns().GetSize(); ++c) {
    if (v->GetColumns()[c] == 6) latestCol = static_cast<int>(c);
    if (v->GetColumns()[c] == 28) bidCol = static_cast<int>(c);
  }
  ASSERT_GE(latestCol, 0);
  ASSERT_GE(bidCol, 0);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->RowMerch(1) && v->RowMerch(1)->m_pRealtimePrice; }, 30000));
  CMerch* first = v->RowMerch(1);
  auto marked = [&](int col) {
    CGridCellBase* c = g.GetCell(1, col);
    return c && (c->GetState() & GVIS_FLASHING) && c->GetFlashCount() > 0;
  };
  auto unmark = [&] {
    for (int col : {latestCol, bidCol}) g.GetCell(1, col)->SetState(g.GetCell(1, col)->GetState() & ~GVIS_FLASHING);
  };
  // no pumping here: the quote stays as the test sets it
  unmark();
  v->FillGrid(first);
  EXPECT_FALSE(marked(latestCol)) << "the same text is not a change";
  CRealtimePrice& q = *first->m_pRealtimePrice;
  q.m_fPriceNew += 1.f;
  q.m_astBuyLevels[0].m_fPrice += 1.f;
  v->FillGrid(first);
  EXPECT_TRUE(marked(latestCol)) << "a new latest price";
  EXPECT_FALSE(marked(bidCol)) << "the bid is set without marking";
  EXPECT_EQ(g.GetItemText(1, latestCol).Right(3), Float2String(q.m_fPriceNew, first->m_iSaveDec, 0, 1, 0).Right(3));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "sort20_changed_price.png").u16string().c_str()));

  // the tab bar in the skin's colours, again after a skin change
  auto tabsInSkin = [&] {
    unsigned long t[3] = {}, b[3] = {};
    CSkinManager::Ins().GetThreeColor(static_cast<E_SkinThreeColor>(1), t[0], t[1], t[2]);
    CSkinManager::Ins().GetThreeColor(static_cast<E_SkinThreeColor>(0), b[0], b[1], b[2]);
    COLORREF normal = 0, selected = 0, bkNormal = 0, bkSelected = 0;
    v->GetTabs().GetTabTextColor(normal, selected);
    v->GetTabs().GetTabBkColor(bkNormal, bkSelected);
    return normal == t[0] && selected == t[2] && bkNormal == b[0] && bkSelected == b[2] &&
           v->GetTabs().GetTabFrameColor() == b[2];
  };
  EXPECT_TRUE(tabsInSkin());
  v->GetTabs().SetTabTextColor(RGB(1, 2, 3), RGB(4, 5, 6));
  v->GetTabs().SetTabFrameColor(RGB(7, 8, 9));
  v->OnSkinUpdateMsg(2);
  EXPECT_TRUE(tabsInSkin()) << "a skin change applies the tab colours again";
  // a text mark on the first row's merch: the name cell carries it and the hint
  static CMerch* s_marked = nullptr;
  s_marked = v->GetRowMerchs()[0];
  CIoViewBase::SetMarkLookup([](CMerch* m, T_MarkData& mark) {
    if (m != s_marked) return false;
    mark.m_iMarkType = 0;
    mark.m_StrTip = u"看好";
    return true;
  });
  v->FillGrid();
  CGridCellBase* name = g.GetCell(1, 3);
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->GetState() & 0x800);
  EXPECT_EQ(CString(name->GetTipText()), CString(u"看好"));
  EXPECT_GE(CString(name->GetTipTitle()).Find(u"CTRL+Q修改标记文字"), 0);
  EXPECT_FALSE(g.GetCell(2, 3)->GetState() & 0x800);
  CIoViewBase::SetMarkLookup(nullptr);
  v->FillGrid();
  EXPECT_FALSE(g.GetCell(1, 3)->GetState() & 0x800);
  // the menu: find and the boards owner-drawn, the current board checked, the export
  CNewMenu menu;
  ASSERT_TRUE(v->BuildContextMenu(menu));
  auto ownerDrawn = [](CMenu& m, UINT pos) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE;
    return m.GetMenuItemInfo(pos, &mi, TRUE) && (mi.fType & MFT_OWNERDRAW);
  };
  bool find = false, boards = false, exportItem = false;
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    exportItem |= menu.GetMenuItemID(static_cast<int>(i)) == 33478;
    if (menu.GetMenuItemID(static_cast<int>(i)) == 35150) {
      find = true;
      EXPECT_TRUE(ownerDrawn(menu, i)) << "寻找";
    }
    CMenu* sub = menu.GetSubMenu(static_cast<int>(i));
    if (!sub || sub->GetMenuState(CIoViewSort20::kFirstBoardCommand, MF_BYCOMMAND) == static_cast<UINT>(-1)) continue;
    boards = true;
    EXPECT_TRUE(ownerDrawn(menu, i)) << "排行表";
    EXPECT_EQ(sub->GetMenuItemCount(), 22u);
    EXPECT_TRUE(sub->GetMenuState(CIoViewSort20::kFirstBoardCommand, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(sub->GetMenuState(CIoViewSort20::kFirstBoardCommand + 1, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(ownerDrawn(*sub, 0));
  }
  // the texts the owner-drawn items carry in their records
  auto recordText = [](CNewMenu& m, UINT id) {
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_DATA;
    CNewMenuItemData* d = m.GetMenuItemInfo(id, &mi, FALSE) ? m.CheckMenuItemData(mi.dwItemData) : nullptr;
    return d ? d->m_strText : CString(u"?");
  };
  EXPECT_EQ(recordText(menu, 35150), CString(u"寻找"));
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
    if (auto* sub = dynamic_cast<CNewMenu*>(menu.GetSubMenu(static_cast<int>(i))))
      if (sub->GetMenuState(CIoViewSort20::kFirstBoardCommand, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
        EXPECT_EQ(recordText(*sub, CIoViewSort20::kFirstBoardCommand + 1), CString(u"跌幅股票"));
      }
  EXPECT_TRUE(find && boards && exportItem);
  EXPECT_EQ(v->ExportTitle(), CString(u"热门排行"));
  menu.DestroyMenu();

  // the selection board: once every merch of its page has a quote, the risers alone, largest first
  v->SetBoard(CIoViewSort20::kSelectionBoard);
  EXPECT_EQ(v->GetRequest().m_iCount, 100);
  const int built = v->GetSelectionsBuilt();
  // the risers alone, largest first (a later page of the board shows until its own selection is built)
  auto risersOnly = [&] {
    const CArray<CMerch*>& rows = v->GetRowMerchs();
    if (rows.GetSize() > 50 || v->GetGrid().GetRowCount() != rows.GetSize() + 1) return false;
    float last = 1e30f;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
      if (!rows[i] || !rows[i]->m_pRealtimePrice) return false;
      const CRealtimePrice& q = *rows[i]->m_pRealtimePrice;
      const float change = (q.m_fPriceNew - q.m_fPricePrevClose) / q.m_fPricePrevClose;
      if (!(q.m_fPriceNew - q.m_fPricePrevClose > 0.f) || change > last) return false;
      last = change;
    }
    return true;
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    qtclock::Advance(100);
    return v->GetSelectionsBuilt() > built && risersOnly();
  }, 60000)) << "the selection was not built or held other merchs";
  EXPECT_GE(v->ToXml().Find(u"sortype=\"22\""), 0);
  EXPECT_EQ(v->ExportTitle(), CString(u"Vanto精选"));
  CNewMenu selection;
  ASSERT_TRUE(v->BuildContextMenu(selection));
  EXPECT_EQ(selection.GetMenuState(CIoViewSort20::kFirstBoardCommand, MF_BYCOMMAND), static_cast<UINT>(-1))
      << "board 22 offers no boards";
  EXPECT_NE(selection.GetMenuState(35150, MF_BYCOMMAND), static_cast<UINT>(-1));
}

}  // namespace

#include "DlgTimeWait.h"
#include "UiCall.h"
#include "Language.h"
#include "IoViewPhaseSort.h"
#include "MessageBoxFront.h"
#include "OfflineBars.h"

namespace {

std::vector<CString> g_psBoxes;
int PsBox(const CString& StrText, const CString&, UINT, int) {
  g_psBoxes.push_back(StrText);
  return IDOK;
}

class PhaseSort : public ReportRank {
 protected:
  void SetUp() override {
    ReportRank::SetUp();
    g_psBoxes.clear();
    SetMessageBoxFront(PsBox);
    // an earlier case's merchs are gone: their quote times must not pass for this world's
    CIoViewPhaseSort::ForgetQuoteTimes();
    // three A shares with their day bars in the offline store
    CArray<CMerch*, CMerch*> three;
    CAbsCenterManager& c = m_pHarness->Center();
    for (CBreed* breed : c.GetMerchManager().m_BreedListPtr)
      for (CMarket* market : breed ? breed->m_MarketListPtr : CArray<CMarket*>())
        for (INT_PTR i = 0; market && market->m_MarketInfo.m_iMarketId == kShares && i < market->m_MerchsPtr.GetSize() && three.GetSize() < 3; ++i)
          three.Add(market->m_MerchsPtr[i]);
    ASSERT_EQ(three.GetSize(), 3);
    CArray<CKLine> bars;
    ASSERT_TRUE(LoadBars(three, bars));
    m_tStart = bars[bars.GetSize() - 10].m_TimeCurrent;
    m_tEnd = bars[bars.GetSize() - 1].m_TimeCurrent;
    ASSERT_TRUE(CBlockConfig::Instance()->AddBlock(2, kThree, u"三只股票", CBlockInfo::EBTMarketClass, three));
  }
  // Asks for 30 day bars of each merch and waits until the offline store has them (the last merch's in Bars).
  bool LoadBars(const CArray<CMerch*, CMerch*>& aMerchs, CArray<CKLine>& Bars) {
    CAbsCenterManager& c = m_pHarness->Center();
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
      CMmiReqMerchKLine req;
      req.m_iMarketId = aMerchs[i]->m_iMarketId;
      req.m_StrMerchCode = aMerchs[i]->m_StrMerchCode;
      req.m_eKLineType = EKTBDay;
      req.m_eReqTimeType = ERTYCountBefore;
      req.m_TimeSpecify = c.GetServerTime();
      req.m_iCount = 30;
      c.RequestData(&req);
    }
    c.CommitRequests();
    return CCalchubHarness::PumpUntil([&] {
      for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        if (!ReadOfflineBars(*c.GetDataManager(), aMerchs[i]->m_iMarketId, aMerchs[i]->m_StrMerchCode, EKTBDay, 0, -1, Bars) ||
            Bars.GetSize() < 10)
          return false;
      return true;
    }, 30000);
  }
  // The reference index's day bars get no answer, so the worker asks the view about each stock.
  void HoldIndexBars() {
    m_server.SetResponder([](const peers::QuoteRequest& r, std::vector<std::string>&) {
      if (r.command != 152 || r.body.size() < 20) return false;
      const int market = static_cast<unsigned char>(r.body[2]) | (static_cast<unsigned char>(r.body[3]) << 8);
      return market == 0 && r.body.compare(4, 7, std::string("000001", 7)) == 0;
    });
  }
  void TearDown() override {
    m_server.SetResponder(nullptr);
    CIoViewPhaseSort::SetWaitScript({});
    CIoViewPhaseSort::SetQuestionScript({});
    ReportRank::TearDown();
  }
  CIoViewPhaseSort* Open() {
    CMPIChildFrame* page = OpenPage(1);
    m_pPage = page;
    if (!page) return nullptr;
    CIoViewBase* v = m_pFrame->CreateIoView(33376, true, nullptr);
    mftest::Pump();
    return dynamic_cast<CIoViewPhaseSort*>(v);
  }
  T_PhaseSortParam Param() const {
    T_PhaseSortParam p;
    p.m_iBlockId = kThree;
    p.m_TimeStart = m_tStart;
    p.m_TimeEnd = m_tEnd;
    p.m_eSortType = 0;
    return p;
  }
  // the A shares, and market-class ids the market's own classes leave free
  static constexpr int kShares = 1, kThree = 2090, kNine = 2091, kFive = 2092;
  CGmtTime m_tStart, m_tEnd;
  CMPIChildFrame* m_pPage = nullptr;
};

TEST_F(PhaseSort, ACancelledRefreshStillCalculatesAndASecondCancelKeepsPartialResults) {
  CIoViewPhaseSort* v = Open();
  ASSERT_NE(v, nullptr) << "no phase-sort view";
  // F8 before any run does nothing
  MSG f8{v->m_hWnd, WM_KEYDOWN, VK_F8, 0, 0, {0, 0}};
  EXPECT_TRUE(v->PreTranslateMessage(&f8));
  EXPECT_EQ(v->GetQuoteRequests(), 0);
  T_PhaseSortParam bad = Param();
  bad.m_eSortType = -1;
  EXPECT_EQ(v->DoPhaseSort(bad, true, false), 0) << "a negative sort type is refused";

  // cancel the refresh; the calculation window follows and runs to its end
  std::vector<CString> titles;
  CIoViewPhaseSort::SetWaitScript([&](CIoViewPhaseSort* view, const CString& title) {
    titles.push_back(title);
    if (titles.size() == 1) view->GetWaitWindow()->CloseWait(IDCANCEL);
  });
  ASSERT_EQ(v->DoPhaseSort(Param(), true, false), 1);
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(titles[0], CString(u"刷新行情数据..."));
  EXPECT_EQ(titles[1], CString(u"开始计算..."));
  EXPECT_EQ(v->GetRunState(), CIoViewPhaseSort::kIdle);
  EXPECT_EQ(v->GetLastStatus(), T_PhaseSortCalcParam::kComplete);
  EXPECT_EQ(v->GetDisplayedJob().m_aMerchs.GetSize(), 3);
  EXPECT_TRUE(g_psBoxes.empty());

  // the same run without force asks for nothing
  const int asked = v->GetQuoteRequests();
  EXPECT_EQ(v->DoPhaseSort(Param(), false, false), 1);
  EXPECT_EQ(v->GetQuoteRequests(), asked);

  v->MoveWindow(0, 0, 700, 200);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "phase_sort.png").u16string().c_str()));
}

TEST_F(PhaseSort, CancellingBothWindowsShowsTheMessageAndClosingDuringARunIsSafe) {
  CIoViewPhaseSort* v = Open();
  ASSERT_NE(v, nullptr);
  // nine stocks with day bars but without the reference index's amount: the worker asks the view about each one
  HoldIndexBars();
  CArray<CMerch*, CMerch*> nine;
  CMarket* shares = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMarket(kShares, shares) && shares);
  for (INT_PTR i = 0; i < shares->m_MerchsPtr.GetSize() && nine.GetSize() < 9; ++i) nine.Add(shares->m_MerchsPtr[i]);
  ASSERT_EQ(nine.GetSize(), 9);
  CArray<CKLine> bars;
  ASSERT_TRUE(LoadBars(nine, bars));
  ASSERT_TRUE(CBlockConfig::Instance()->AddBlock(2, kNine, u"九只股票", CBlockInfo::EBTMarketClass, nine));
  // the refresh cancelled as it opens; the calculation cancelled at the worker's
  // first question, while the worker waits for the answer
  std::vector<CString> titles;
  int questions = 0;
  bool cancelled = false;
  CIoViewPhaseSort::SetWaitScript([&](CIoViewPhaseSort* view, const CString& title) {
    titles.push_back(title);
    if (title == u"刷新行情数据...") view->GetWaitWindow()->CloseWait(IDCANCEL);
  });
  CIoViewPhaseSort::SetQuestionScript([&](CIoViewPhaseSort* view) {
    ++questions;
    CDlgTimeWait* w = view->GetWaitWindow();
    if (!cancelled && w && w->m_hWnd) cancelled = w->CloseWait(IDCANCEL) != 0;
  });
  T_PhaseSortParam p = Param();
  p.m_iBlockId = kNine;
  p.m_bDoPreWeight = 0;
  ASSERT_EQ(v->DoPhaseSort(p, true, false), 1);
  CIoViewPhaseSort::SetQuestionScript({});
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles[0], CString(u"刷新行情数据..."));
  EXPECT_TRUE(cancelled) << "the worker asked " << questions << " times";
  EXPECT_EQ(v->GetLastStatus(), T_PhaseSortCalcParam::kStopped);
  ASSERT_EQ(g_psBoxes.size(), 1u);
  EXPECT_EQ(g_psBoxes[0], LgConvertTS(u"用户取消计算，部分数据没有计算！"));
  // the partial results show once the worker's end has come: the first stock computed, the last not reached
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetDisplayedJob().m_iStatus.load() == T_PhaseSortCalcParam::kStopped; }, 30000));
  const CArray<T_PhaseSortCalcReslt>& results = v->GetDisplayedJob().m_aResults;
  ASSERT_EQ(results.GetSize(), 9);
  EXPECT_GT(results[0].m_fClose, 0.f);
  EXPECT_EQ(results[8].m_fClose, 0.f);
  EXPECT_EQ(v->GetGrid().GetRowCount(), 10);
  EXPECT_EQ(v->GetRunningJob().m_hThread, nullptr) << "the ended worker was joined and its handle closed";

  // another run with every window cancelled as it opens: the view goes while its worker may still run
  CIoViewPhaseSort::SetWaitScript([&](CIoViewPhaseSort* view, const CString&) { view->GetWaitWindow()->CloseWait(IDCANCEL); });
  p.m_bDoPreWeight = 1;
  ASSERT_EQ(v->DoPhaseSort(p, true, false), 1);
  CIoViewPhaseSort::SetWaitScript({});
  ASSERT_NE(m_pPage, nullptr);
  m_pPage->DestroyWindow();
  mftest::Pump();
  SUCCEED();
}

TEST_F(PhaseSort, ClosingThePageInsideTheWaitWindowEndsTheRun) {
  // the page goes from the modal loop: as the refresh window opens, and (with
  // the worker running) at the worker's first question
  HoldIndexBars();
  CArray<CMerch*, CMerch*> five;
  CMarket* shares = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMarket(kShares, shares) && shares);
  for (INT_PTR i = 20; i < shares->m_MerchsPtr.GetSize() && five.GetSize() < 5; ++i) five.Add(shares->m_MerchsPtr[i]);
  ASSERT_EQ(five.GetSize(), 5);
  ASSERT_TRUE(CBlockConfig::Instance()->AddBlock(2, kFive, u"五只股票", CBlockInfo::EBTMarketClass, five));
  struct Case {
    int block;
    bool atQuestion;
  };
  const Case cases[] = {{kFive, false}, {kThree, true}};
  CUiCall hop;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atQuestion ? "at the first question" : "as the refresh window opens");
    CIoViewPhaseSort* v = Open();
    ASSERT_NE(v, nullptr);
    CMPIChildFrame* page = m_pPage;
    bool closing = false, closed = false;
    // from the loop, not from inside one of the view's own messages
    auto close = [&] {
      if (closing) return;
      closing = true;
      hop.Post([&] {
        page->DestroyWindow();
        closed = true;
      });
    };
    CIoViewPhaseSort::SetWaitScript([&](CIoViewPhaseSort* view, const CString& title) {
      if (!c.atQuestion)
        close();
      else if (title == u"刷新行情数据...")
        view->GetWaitWindow()->CloseWait(IDCANCEL);
    });
    CIoViewPhaseSort::SetQuestionScript([&](CIoViewPhaseSort*) {
      if (c.atQuestion) close();
    });
    T_PhaseSortParam p = Param();
    p.m_iBlockId = c.block;
    g_psBoxes.clear();
    EXPECT_EQ(v->DoPhaseSort(p, true, false), 1);  // the view is gone now
    CIoViewPhaseSort::SetWaitScript({});
    CIoViewPhaseSort::SetQuestionScript({});
    EXPECT_TRUE(closed);
    EXPECT_TRUE(g_psBoxes.empty()) << "no message for a run whose view went";
    EXPECT_TRUE(m_pFrame->IsWindowEnabled()) << "the modal loop ended";
    mftest::Pump();
  }
}

TEST_F(PhaseSort, TheResultsShowTheSortTypesColumnsSortedWithTheTitleTabsAndMenu) {
  CIoViewPhaseSort* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetTabs().GetCount(), 9);
  CArray<CBlockLikeMarket*> offered;
  v->MenuTabBlocks(0, offered);
  bool three = false;
  for (CBlockLikeMarket* b : offered) three |= b->m_blockInfo.m_iBlockId == kThree;
  EXPECT_TRUE(three) << "the market classes' tab offers the block";
  CMenu empty;
  int end = 0;
  ASSERT_TRUE(v->BuildContextMenu(empty, &end));
  EXPECT_EQ(end, 3) << "no results: only the parameters";
  empty.DestroyMenu();

  // the refresh cancelled: the calculation runs with the quotes at hand
  int shown = 0;
  CIoViewPhaseSort::SetWaitScript([&](CIoViewPhaseSort* view, const CString&) {
    if (++shown == 1) view->GetWaitWindow()->CloseWait(IDCANCEL);
  });
  ASSERT_EQ(v->DoPhaseSort(Param(), true, false), 1);
  ASSERT_GE(shown, 1) << "the refresh window came up";
  ASSERT_EQ(v->GetLastStatus(), T_PhaseSortCalcParam::kComplete);
  // adjusted with ex-rights records older than the range: the range's own closes
  for (INT_PTR i = 0; i < v->GetDisplayedJob().m_aResults.GetSize(); ++i) {
    const T_PhaseSortCalcReslt& r = v->GetDisplayedJob().m_aResults[i];
    EXPECT_GT(r.m_fClose, 0.f);
    EXPECT_LT(r.m_fClose, 1000.f) << "a close of the simulated prices";
    EXPECT_LE(r.m_fLow, r.m_fHigh);
  }
  mftest::Pump();
  // sort type 0: its own column fourth, the rows by it, largest first
  const CArray<CIoViewPhaseSort::E_PhaseHeaderType>& cols = v->GetColumns();
  ASSERT_EQ(cols.GetSize(), 14);
  EXPECT_EQ(cols[3], CIoViewPhaseSort::EPHTRangeChange);
  EXPECT_EQ(cols[13], CIoViewPhaseSort::EPHTVolumeChange);
  CGridCtrlSys& g = v->GetGrid();
  ASSERT_EQ(g.GetRowCount(), 4);
  EXPECT_EQ(g.GetFixedColumnCount(), 3);
  EXPECT_EQ(g.GetSortColumn(), 3);
  for (int r = 2; r < g.GetRowCount(); ++r) EXPECT_GE(g.GetCell(r - 1, 3)->GetSortValue(), g.GetCell(r, 3)->GetSortValue());
  EXPECT_EQ(g.GetItemText(1, 0), CString(u"1"));
  EXPECT_GE(g.GetItemText(1, 3).Find(u"\r\n"), 0) << "the change and its percentage on two lines";
  const CArray<CIoViewPhaseSort::T_TitleString>& title = v->GetTitle();
  ASSERT_EQ(title.GetSize(), 6);
  EXPECT_EQ(title[0].m_StrText, CString(u"阶段排行分析 -- 涨跌幅度 "));
  EXPECT_EQ(title[2].m_StrText, LgConvertTS(u"三只股票") + u" ");
  EXPECT_EQ(title[5].m_StrText, CString(u"点右键进行操作"));
  v->MoveWindow(0, 0, 900, 240);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "phase_sort_results.png").u16string().c_str()));

  // the rank column's header gives the block order back
  CCellID rank(0, 0);
  v->OnFixedRowClick(&rank);
  EXPECT_EQ(g.GetSortColumn(), -1);
  for (int r = 1; r < g.GetRowCount(); ++r)
    EXPECT_EQ(reinterpret_cast<CMerch*>(g.GetItemData(r, 0)), v->GetDisplayedJob().m_aMerchs[r - 1]);
  // the menu: grid lines, parameters, recalculation and the four sort types, the current one checked
  CMenu menu;
  ASSERT_TRUE(v->BuildContextMenu(menu, &end));
  EXPECT_EQ(end, 9);
  EXPECT_TRUE(menu.GetMenuState(5, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(menu.GetMenuState(6, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_NE(menu.GetMenuState(33478, MF_BYCOMMAND), static_cast<UINT>(-1)) << "the export";
  menu.DestroyMenu();
  v->OnOwnCommand(1);
  EXPECT_EQ(g.GetGridLines(), 3);
  v->OnOwnCommand(6);  // the turnover ranking: no new run
  EXPECT_EQ(v->GetColumns()[3], CIoViewPhaseSort::EPHTTurnover);
  EXPECT_EQ(v->GetColumns()[12], CIoViewPhaseSort::EPHTRangeChange);
  EXPECT_EQ(g.GetSortColumn(), 3);

  // the element: the range and the parameters; a sort type outside the four is not restored
  const CString xml = v->ToXml();
  EXPECT_GE(xml.Find(u"SortType=\"1\""), 0);
  EXPECT_GE(xml.Find(u"TimeStart="), 0);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(xml).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  for (int bad : {-1, 4}) {
    doc.RootElement()->SetAttribute("SortType", bad);
    ASSERT_TRUE(v->FromXml(doc.RootElement()));
    EXPECT_GE(v->ToXml().Find(u"SortType=\"1\""), 0) << bad;
  }
  EXPECT_GE(v->GetDefaultXml().Find(u"MakretId=\"-1\""), 0);
}

// A page's view that never ran writes back the range it was read with, whatever the clock does
// between (it wrote the empty range of the moment it was made: a page saved twice differed).
TEST_F(PhaseSort, AViewThatNeverRanWritesBackTheRangeItWasRead) {
  CIoViewPhaseSort* v = Open();
  ASSERT_NE(v, nullptr);
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(v->ToXml()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  doc.RootElement()->SetAttribute("TimeStart", 1709251200);
  doc.RootElement()->SetAttribute("TimeEnd", 1709856000);
  qtclock::Advance(5000);
  CIoViewPhaseSort* other = Open();
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(other->FromXml(doc.RootElement()));
  const CString xml = other->ToXml();
  EXPECT_GE(xml.Find(u"TimeStart=\"1709251200\""), 0) << qtstr::ToUtf8(xml);
  EXPECT_GE(xml.Find(u"TimeEnd=\"1709856000\""), 0) << qtstr::ToUtf8(xml);
}

// The parameters a user starts with (the last 30 days up to the market's
// server time, the default market-class block): both wait windows end on
// their own, and the rows have figures, sorted by the range's change.
TEST_F(PhaseSort, TheDefaultRunOverTheMarketEndsOnItsOwnWithSortedFigures) {
  CIoViewPhaseSort* v = Open();
  ASSERT_NE(v, nullptr);
  CGmtTime now;
  ASSERT_TRUE(v->GetServerTime(now));
  const T_PhaseSortParam p;
  EXPECT_GE(p.m_TimeEnd.GetTime(), now.GetTime()) << "the range ends at the server's time, not the machine's";
  EXPECT_LE(p.m_TimeEnd.GetTime(), now.GetTime() + 60);
  EXPECT_EQ(p.m_iBlockId, CBlockConfig::Instance()->GetDefaultMarketlClassBlockPseudoId());
  // a window still up after two minutes is closed and the test fails (it does not hang)
  static bool s_timedOut;
  s_timedOut = false;
  std::vector<CString> titles;
  CIoViewPhaseSort::SetWaitScript([&](CIoViewPhaseSort* view, const CString& title) {
    titles.push_back(title);
    ::SetTimer(view->GetWaitWindow()->m_hWnd, 0x7A11, 120000, [](HWND h, UINT, UINT_PTR id, DWORD) {
      ::KillTimer(h, id);
      s_timedOut = true;
      ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
  });
  ASSERT_EQ(v->DoPhaseSort(p, true, false), 1);
  EXPECT_FALSE(s_timedOut) << "a wait window did not end: " << titles.size() << " shown";
  ASSERT_EQ(titles.size(), 1u) << "the refresh window alone (the calculation follows it without one)";
  EXPECT_EQ(titles[0], CString(u"刷新行情数据..."));
  EXPECT_EQ(v->GetRunState(), CIoViewPhaseSort::kIdle);
  EXPECT_EQ(v->GetLastStatus(), T_PhaseSortCalcParam::kComplete);
  EXPECT_TRUE(g_psBoxes.empty());
  mftest::Pump();
  CGridCtrlSys& g = v->GetGrid();
  ASSERT_GT(g.GetRowCount(), 10) << "the block's stocks";
  EXPECT_EQ(g.GetSortColumn(), 3);
  int moved = 0;
  for (int r = 1; r < g.GetRowCount(); ++r) {
    if (r > 1) {
      EXPECT_GE(g.GetCell(r - 1, 3)->GetSortValue(), g.GetCell(r, 3)->GetSortValue()) << "row " << r;
    }
    moved += g.GetCell(r, 3)->GetSortValue() != 0.0;
  }
  EXPECT_GT(moved, (g.GetRowCount() - 1) / 2) << "most stocks moved over 30 days";
  int closes = 0;
  for (INT_PTR i = 0; i < v->GetDisplayedJob().m_aResults.GetSize(); ++i)
    closes += v->GetDisplayedJob().m_aResults[i].m_fClose > 0.f;
  EXPECT_EQ(closes, v->GetDisplayedJob().m_aResults.GetSize()) << "every stock has a close in the range";
}

}  // namespace

#include "IoViewSmLucky.h"
#include "RealtimeLevel2.h"

namespace {

TEST(SmLuckyCells, CodeMarksAndOrderCounts) {
  struct Code {
    const char16_t* code;
    DWORD flags;
    const char16_t* shown;
  };
  const Code codes[] = {{u"00005", 0x100 | 0x200 | 0x400, u"5(V&C)"},
                        {u"00700", 0x200, u"700(V)"},
                        {u"01299", 0x400, u"1299(C)"},
                        {u"02800", 0x100, u"2800"}};
  for (const Code& c : codes) EXPECT_EQ(CIoViewSmLucky::CodeText(c.code, c.flags), CString(c.shown)) << qtstr::ToUtf8(c.code);
  struct Count {
    int count, width;
    const char16_t* shown;
  };
  const Count counts[] = {{7, 2, u"   7"}, {42, 2, u" 42"}, {7, 3, u"     7"}, {123, 3, u" 123"}, {-1, 2, u"     "},
                          {-1, 3, u"       "}, {1234, 3, u"1234"}};
  for (const Count& c : counts)
    EXPECT_EQ(CIoViewSmLucky::FormatOrderCount(c.count, c.width), CString(c.shown)) << c.count << " " << c.width;
  T_RealtimeLevel levels[5];
  EXPECT_EQ(CIoViewSmLucky::CountWidth(levels), 2);
  levels[4].m_iCount = 100;
  EXPECT_EQ(CIoViewSmLucky::CountWidth(levels), 3);
}

TEST_F(Sort20, TheRefreshTimerAsksForTheBoardWhileItsMarketTradesAndItsGateClosesAtNoon) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewSort20>(page, 33363);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return v->GetRowMerchs().GetSize() > 0; }, 30000));
  // the board's own requests (other views of the page ask for reports too)
  auto asked = [&] {
    const CMmiReqReport& mine = v->GetRequest();
    int n = 0;
    for (const peers::QuoteRequest& r : m_pServer->RequestsOf(150)) {
      if (r.body.size() < 12) continue;
      const auto* b = reinterpret_cast<const unsigned char*>(r.body.data());
      const int market = b[0] | (b[1] << 8);
      const uint32_t count = b[8] | (b[9] << 8) | (b[10] << 16) | (static_cast<uint32_t>(b[11]) << 24);
      n += market == mine.m_iMarketId && b[2] == mine.m_eSortField && b[3] == (mine.m_bDescending ? 1 : 0) &&
           static_cast<int>(count) == mine.m_iCount;
    }
    return n;
  };
  // 09:30 of the simulated day: the board's market trades, a tick asks again
  ASSERT_TRUE(v->IsBoardMarketTrading());
  const int before = asked();
  v->SendMessage(WM_TIMER, CIoViewSort20::kRefreshTimer, 0);
  EXPECT_TRUE(CCalchubHarness::PumpUntil([&] { return asked() > before; }, 30000));
  // three hours on, in the midday break: the market the timer's gate asks about does not trade
  // (the server sees refreshes the data centre asks of every view as well, so its count is not the measure here)
  qtclock::Advance(3ull * 3600 * 1000);
  EXPECT_FALSE(v->IsBoardMarketTrading());
}

// Off for now: under load the rows' first quotes sometimes never come (the board's quote request may be
// dropped while the page is not ready, the lead to the out-of-order first fill a user saw); it passes alone.
TEST_F(Sort20, TheFirstFillShowsTheRisersInTheBoardsOrder) {
  // the main board's quotes held from a while ago, as another view left them
  CAbsCenterManager& center = m_pHarness->Center();
  CMarket* hk = nullptr;
  ASSERT_TRUE(center.GetMerchManager().FindMarket(2002, hk) && hk);
  CMmiReqRealtimePrice held;
  for (INT_PTR i = 0; i < hk->m_MerchsPtr.GetSize(); ++i)
    if (i == 0)
      held.m_iMarketId = 2002, held.m_StrMerchCode = hk->m_MerchsPtr[i]->m_StrMerchCode;
    else
      held.m_aAttachMerchs.Add(CMerchKey(2002, hk->m_MerchsPtr[i]->m_StrMerchCode));
  center.RequestData(&held);
  center.CommitRequests();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    for (INT_PTR i = 0; i < hk->m_MerchsPtr.GetSize(); ++i)
      if (!hk->m_MerchsPtr[i]->m_pRealtimePrice) return false;
    return true;
  }, 30000));
  // the market trades on for twenty minutes; the quotes held stay as they were (moving the
  // clock that far instead would make the connection look silent and start it again)
  m_pServer->Market().RunTo(m_pServer->Market().Now() + 20 * 60);
  int moved = 0;
  for (INT_PTR i = 0; i < hk->m_MerchsPtr.GetSize(); ++i) {
    const peers::SimMerch* s = m_pServer->Market().Find(2002, qtstr::ToUtf8(hk->m_MerchsPtr[i]->m_StrMerchCode));
    moved += s && m_pServer->Market().Quote(s->index).last != hk->m_MerchsPtr[i]->m_pRealtimePrice->m_fPriceNew;
  }
  ASSERT_GT(moved, 10) << "the held quotes are not behind the market";
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewSort20>(page, 33363);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->GetBoard(), 0) << "the risers, highest first";
  const int asked = m_pServer->RequestCount(207);
  // no refresh: the page the view asked for on opening and the quotes of its rows
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    if (v->GetRowMerchs().GetSize() < 10) return false;
    for (CMerch* r : v->GetRowMerchs())
      if (!r || !r->m_pRealtimePrice) return false;
    return true;
  }, 30000));
  // the rows' quotes are asked again on opening: they come to the market's own figures
  const peers::QuoteMarket& market = m_pServer->Market();
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    for (CMerch* r : v->GetRowMerchs()) {
      const peers::SimMerch* s = market.Find(2002, qtstr::ToUtf8(r->m_StrMerchCode));
      if (!s || r->m_pRealtimePrice->m_fPriceNew != market.Quote(s->index).last) return false;
    }
    return true;
  }, 30000)) << "the held quotes stayed; asked " << m_pServer->RequestCount(207) - asked << " times";
  for (int i = 0; i < 20; ++i) mftest::Pump();
  auto change = [](CMerch* r) {
    const CRealtimePrice& q = *r->m_pRealtimePrice;
    return q.m_fPricePrevClose == 0.f ? -1e30f : (q.m_fPriceNew - q.m_fPricePrevClose) / q.m_fPricePrevClose;
  };
  int ranked = -1;
  for (INT_PTR c = 0; c < v->GetColumns().GetSize(); ++c)
    if (v->GetColumns()[c] == 15) ranked = static_cast<int>(c);
  ASSERT_GE(ranked, 0);
  auto shown = [&](int r) {
    CString t = v->GetGrid().GetItemText(r, ranked);
    t.Remove(u'%');
    t.Remove(u'+');
    return std::stof(qtstr::ToUtf8(t));
  };
  for (int r = 2; r < v->GetGrid().GetRowCount() && v->RowMerch(r); ++r) {
    EXPECT_GE(change(v->RowMerch(r - 1)), change(v->RowMerch(r)))
        << "row " << r << " " << qtstr::ToUtf8(v->RowMerch(r)->m_StrMerchCode);
    EXPECT_GE(shown(r - 1), shown(r)) << "row " << r << " shows " << qtstr::ToUtf8(v->GetGrid().GetItemText(r, ranked));
  }
}

// The risers board filled, the market run on 20 minutes and only the rows' quotes asked again:
// every shown row ranks below the one above it by the market's rise, and shows it. With the board's
// refresh stopped (`bStopRefresh`) no ranking of the server's comes between, so the rows keep the
// order by their quotes alone.
void Sort20::CheckRowsStayInTheBoardsOrder(bool bStopRefresh) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewSort20>(page, 33363);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->GetBoard(), 0) << "the risers, highest first";
  v->RequestBoardData(true);
  peers::QuoteMarket& market = m_pServer->Market();
  auto current = [&] {
    if (v->GetRowMerchs().GetSize() < 10) return false;
    for (CMerch* r : v->GetRowMerchs()) {
      const peers::SimMerch* s = r ? market.Find(2002, qtstr::ToUtf8(r->m_StrMerchCode)) : nullptr;
      if (!s || !r->m_pRealtimePrice || r->m_pRealtimePrice->m_fPriceNew != market.Quote(s->index).last) return false;
    }
    return true;
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(current, 30000));
  if (bStopRefresh) v->KillTimer(CIoViewSort20::kRefreshTimer);
  // the market trades on; only the rows' quotes are asked again, not the ranking (again while they
  // are behind: an ask the data centre sees covered by one still in flight, answered before the
  // market moved, is not sent)
  market.RunTo(market.Now() + 20 * 60);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] {
    if (current()) return true;
    v->RequestRealtimePrices();
    return false;
  }, 30000));
  for (int i = 0; i < 20; ++i) mftest::Pump();
  int ranked = -1;
  for (INT_PTR c = 0; c < v->GetColumns().GetSize(); ++c)
    if (v->GetColumns()[c] == 15) ranked = static_cast<int>(c);
  ASSERT_GE(ranked, 0);
  double above = 1e30;
  for (int r = 1; r < v->GetGrid().GetRowCount() && v->RowMerch(r); ++r) {
    const std::string code = qtstr::ToUtf8(v->RowMerch(r)->m_StrMerchCode);
    const truth::Panel p = truth::PanelOf(market, market.Find(2002, code)->index);
    const std::string shown = qtstr::ToUtf8(v->GetGrid().GetItemText(r, ranked));
    EXPECT_LE(p.changePercent, above + 1e-9) << "row " << r << " " << code;
    EXPECT_TRUE(qtest::FigureAgrees(shown, p.changePercent)) << "row " << r << " " << code << " shows " << shown
                                                             << ", truth " << p.changePercent;
    above = p.changePercent;
  }
}

TEST_F(Sort20, TheRowsStayInTheBoardsOrderAsTheirQuotesMove) { CheckRowsStayInTheBoardsOrder(false); }

TEST_F(Sort20, BetweenTheServersRankingsTheRowsKeepTheBoardsOrderByTheirQuotes) {
  CheckRowsStayInTheBoardsOrder(true);
}

TEST_F(Sort20, TheSmallPanelKeepsItsStockWhenAPageNamesNone) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewSmLucky>(page, 33380);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return !v->GetGrid().GetItemText(3, 1).IsEmpty(); }, 30000));
  // the element of the shipped page 小大利市
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewSmLucky\" />");
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  mftest::Pump();
  EXPECT_GE(v->ToXml().Find(u"MerchCode=\"00001\""), 0) << qtstr::ToUtf8(v->ToXml());
  EXPECT_FALSE(v->GetGrid().GetItemText(3, 1).IsEmpty()) << "the panel lost its stock";
}

// The day's last five trades, oldest first, beside the day's figures, as the server pushes them
// (a step's push may carry several trades: every one of them counts).
TEST_F(Sort20, TheSmallPanelShowsTheDaysLastFiveTrades) {
  peers::QuoteMarket& market = m_pServer->Market();
  const peers::SimMerch* sim = market.Find(2002, "00001");
  ASSERT_NE(sim, nullptr);
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewSmLucky>(page, 33380);
  ASSERT_NE(v, nullptr);
  CMerch* hk = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"00001", 2002, hk));
  v->OnVDataMerchChanged(hk->m_iMarketId, hk->m_StrMerchCode, hk);
  auto registered = [&] {
    for (int c = 0; c < 16; ++c)
      if (m_pServer->TickRegistrations(c).count(sim->index)) return true;
    return false;
  };
  ASSERT_TRUE(CCalchubHarness::PumpUntil(registered, 30000)) << "the panel never asked for the stock's trades";
  // the market trades on through the server, which pushes every trade of each step
  for (int k = 0; k < 4000 && market.Ticks(sim->index).size() < 8; ++k) {
    m_pServer->StepMarket();
    mftest::Pump();
  }
  const std::vector<peers::SimTick> ticks = market.Ticks(sim->index);
  ASSERT_GE(ticks.size(), 8u);
  auto right = [&](int row) {
    auto* cell = dynamic_cast<CGridCellTick*>(v->GetGrid().GetCell(row, 2));
    return cell ? cell->m_StrRight : CString();
  };
  // a row's price and volume, "price(volume)"
  auto price = [&](int row) {
    CString t = right(row);
    t.Remove(u' ');
    return t;
  };
  // rows 1 to 5: the market's last five trades, oldest first
  auto truth = [&](int row) {
    const peers::SimTick& t = ticks[ticks.size() - 6 + row];
    return Float2String(t.price, hk->m_iSaveDec) + u"(" + Float2MorvaneString2(0, static_cast<float>(t.volume), 0, 0, 0) + u")";
  };
  auto allShown = [&] {
    for (int r = 1; r <= 5; ++r)
      if (price(r) != truth(r)) return false;
    return true;
  };
  CCalchubHarness::PumpUntil(allShown, 30000);
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(price(r), truth(r)) << "row " << r << " shows " << qtstr::ToUtf8(right(r));
}

TEST_F(Sort20, TheSmallPanelShowsAHongKongMerchAndItsBrokerQueueToggles) {
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  auto* v = ViewOfCommand<CIoViewSmLucky>(page, 33380);
  ASSERT_NE(v, nullptr) << "command 33380 made no small quote panel";
  CMerch* hk = nullptr;
  ASSERT_TRUE(m_pHarness->Center().GetMerchManager().FindMerch(u"00001", 2002, hk));
  hk->m_uiMerchFlags |= 0x100;
  v->OnVDataMerchChanged(hk->m_iMarketId, hk->m_StrMerchCode, hk);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return hk->m_pRealtimePrice != nullptr; }, 30000));
  v->UpdateValues();
  EXPECT_EQ(v->GetGrid().GetItemText(0, 0), CString(u"1"));
  EXPECT_EQ(v->GetGrid().GetItemText(3, 0), CString(u"开市"));
  EXPECT_EQ(v->GetGrid().GetItemText(10, 0), CString(u"均价")) << "a Hong Kong market merch";
  // its figures beside the captions: average price, P/E, lot size, and with the finance file the market value
  EXPECT_FALSE(v->GetGrid().GetItemText(10, 1).IsEmpty());
  EXPECT_FALSE(v->GetGrid().GetItemText(13, 1).IsEmpty());
  EXPECT_EQ(v->GetGrid().GetItemText(14, 1), Float2MorvaneString2(0, static_cast<float>(hk->m_iMerchParam3), 0, 0, 0));
  EXPECT_GT(hk->m_iMerchParam3, 0) << "the board lot";
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return hk->m_pFinanceDataNew && hk->m_pFinanceDataNew->GetSlotFloat(8) > 0; }, 30000));
  v->UpdateValues();
  EXPECT_FALSE(v->GetGrid().GetItemText(15, 1).IsEmpty()) << "the market value in millions";
  // the broker queue, names or numbers
  CCalchubHarness::PumpUntil([&] { return hk->m_pRealtimeLevel2 && hk->m_pRealtimeLevel2->m_aBuyBrokers.GetSize() > 0; }, 10000);
  if (hk->m_pRealtimeLevel2 && hk->m_pRealtimeLevel2->m_aBuyBrokers.GetSize() > 0) {
    v->UpdateBrokerQueue(true);
    const CString before = v->GetGrid().GetItemText(17, 0);
    v->ToggleBrokerNames();
    EXPECT_EQ(v->IsBrokerNumbers(), 1);
    v->ToggleBrokerNames();
    EXPECT_EQ(v->GetGrid().GetItemText(17, 0), before) << "two toggles give the first display back";
  }
  // twelve entries of the buy queue: ten down the first column, two more in the second, a step mark last
  if (!hk->m_pRealtimeLevel2) hk->m_pRealtimeLevel2 = new CRealtimeLevel2();
  CArray<T_BrokerNode>& bid = hk->m_pRealtimeLevel2->m_aBuyBrokers;
  bid.RemoveAll();
  for (int i = 0; i < 12; ++i) {
    T_BrokerNode n;
    n.m_iValue = i == 11 ? 1 : 3000 + i;
    n.m_iKind = i == 11 ? T_BrokerNode::KLevelMark : T_BrokerNode::KBroker;
    bid.Add(n);
  }
  if (!v->IsBrokerNumbers()) v->ToggleBrokerNames();
  v->UpdateBrokerQueue(true);
  CGridCtrlSys& g = v->GetGrid();
  EXPECT_EQ(g.GetItemText(17, 0), CString(u"3000"));
  EXPECT_EQ(g.GetItemText(26, 0), CString(u"3009"));
  EXPECT_EQ(g.GetItemText(17, 1), CString(u"3010"));
  EXPECT_EQ(g.GetItemText(18, 1), CString(u"-1s")) << "a spread step";
  EXPECT_EQ(g.GetItemData(18, 1), -1);
  for (int r = 19; r <= 26; ++r) EXPECT_TRUE(g.GetItemText(r, 1).IsEmpty()) << r;
  v->MoveWindow(0, 0, 330, 620);
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "sm_lucky.png").u16string().c_str()));
  hk->m_uiMerchFlags &= ~0x100u;
}

}  // namespace

namespace {

// The Hong Kong boards at 10:30, an hour of trading.
class Sort20HongKong : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    ASSERT_TRUE(m_server.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_server));
    SetLanguageType(true);  // the unit words of a Chinese program (万, 亿)
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    SetLanguageType(false);
  }
  // The board view of the first page, wide enough for every column.
  CIoViewSort20* BoardView() {
    CMPIChildFrame* page = OpenPage(1);
    auto* v = page ? ViewOfCommand<CIoViewSort20>(page, 33363) : nullptr;
    if (v) v->MoveWindow(0, 0, 1400, 600);
    return v;
  }
  peers::QuoteServer m_server{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                              peers::QuoteMarket::Moment{peers::QuoteMarket::kToday, 37800}};
};

// Each Hong Kong board picked from the board's menu lists the merchs of its own market (the
// market list's 港股主板, 港股权证, 港股牛熊), drawn in the order and with the figures of the
// market's ranking.
TEST_F(Sort20HongKong, EachBoardChosenFromTheMenuShowsItsOwnMarketInTheMarketsOrder) {
  struct Case {
    const char16_t *board, *trad;
    uint16_t market;
    truth::Key key;
    bool descending;
  };
  const Case cases[] = {
      {u"升幅牛熊证", u"升幅牛熊證", 2007, truth::Key::ChangePercent, true},
      {u"跌幅牛熊证", u"跌幅牛熊證", 2007, truth::Key::ChangePercent, false},
      {u"成交量牛熊证", u"成交量牛熊證", 2007, truth::Key::Volume, true},
      {u"成交额牛熊证", u"成交額牛熊證", 2007, truth::Key::Amount, true},
      {u"升幅认股证", u"升幅認股證", 2004, truth::Key::ChangePercent, true},
      {u"成交量认股证", u"成交量認股證", 2004, truth::Key::Volume, true},
      {u"成交额认股证", u"成交額認股證", 2004, truth::Key::Amount, true},
      {u"升幅股票", u"升幅股票", 2002, truth::Key::ChangePercent, true},
  };
  const peers::QuoteMarket& market = m_server.Market();
  CIoViewSort20* v = BoardView();
  ASSERT_NE(v, nullptr);
  // the board's menu item of a name, as the user finds it
  auto commandOf = [&](const CString& name, const CString& trad) {
    CNewMenu menu;
    if (!v->BuildContextMenu(menu)) return 0u;
    UINT id = 0;
    for (UINT i = 0; i < menu.GetMenuItemCount() && !id; ++i) {
      auto* sub = dynamic_cast<CNewMenu*>(menu.GetSubMenu(static_cast<int>(i)));
      for (UINT k = CIoViewSort20::kFirstBoardCommand; sub && k < CIoViewSort20::kFirstBoardCommand + 22 && !id; ++k) {
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_FTYPE | MIIM_DATA;
        CNewMenuItemData* d = sub->GetMenuItemInfo(k, &mi, FALSE) ? sub->CheckMenuItemData(mi.dwItemData) : nullptr;
        if (d && (d->m_strText == name || d->m_strText == trad)) id = k;
      }
    }
    menu.DestroyMenu();
    return id;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qtstr::ToUtf8(CString(c.board)));
    const UINT id = commandOf(c.board, c.trad);
    ASSERT_NE(id, 0u) << "no such board in the menu";
    v->SendMessage(WM_COMMAND, id, 0);
    ASSERT_EQ(v->GetBoard(), static_cast<int>(id - CIoViewSort20::kFirstBoardCommand));
    {
      // until the board's page comes, no row of the board before is drawn under its headers
      qtest::TextRecording recording;
      v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      const qtest::ScreenText before = qtest::ReadScreenText(v->GetGrid().m_hWnd);
      const std::optional<qtest::T_ScreenGrid> grid = before.Grid({"代码"});
      ASSERT_TRUE(grid) << before.Dump();
      for (size_t r = 0; r < grid->rows.size(); ++r)
        EXPECT_EQ(grid->Cell(r, "代码"), "") << "row " << r << "\n" << before.Dump();
    }
    // every merch of the market ranked, each row with its quote as the market has it
    size_t listed = 0;
    for (const peers::SimMerch& m : market.Merchs()) listed += m.market == c.market;
    ASSERT_GE(listed, 10u);
    const bool came = CCalchubHarness::PumpUntil(
        [&] {
          if (static_cast<size_t>(v->GetRowMerchs().GetSize()) != std::min<size_t>(listed, 50)) return false;
          for (CMerch* r : v->GetRowMerchs()) {
            const peers::SimMerch* s = r ? market.Find(r->m_iMarketId, qtstr::ToUtf8(r->m_StrMerchCode)) : nullptr;
            if (!s || !r->m_pRealtimePrice || r->m_pRealtimePrice->m_fPriceNew != market.Quote(s->index).last)
              return false;
          }
          return true;
        },
        60000);
    ASSERT_TRUE(came) << "asked market " << v->GetRequest().m_iMarketId << ", " << v->GetRowMerchs().GetSize()
                      << " rows";
    for (int i = 0; i < 20; ++i) mftest::Pump();
    qtest::TextRecording recording;
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump();
    const qtest::ScreenText shown = qtest::ReadScreenText(v->GetGrid().m_hWnd);
    const int rankedColumn = [&] {
      for (INT_PTR k = 0; k < v->GetColumns().GetSize(); ++k)
        if (v->GetColumns()[k] == (c.key == truth::Key::ChangePercent ? 15 : c.key == truth::Key::Volume ? 11 : 12))
          return static_cast<int>(k);
      return -1;
    }();
    ASSERT_GE(rankedColumn, 0);
    const std::string rankedHeader = qtstr::ToUtf8(v->GetGrid().GetItemText(0, rankedColumn));
    const std::optional<qtest::T_ScreenGrid> grid = shown.Grid({"代码", rankedHeader});
    ASSERT_TRUE(grid) << shown.Dump();
    std::vector<std::string> codes;
    for (size_t r = 0; r < grid->rows.size(); ++r) {
      const std::string code = grid->Cell(r, "代码");
      if (code.empty()) continue;
      const peers::SimMerch* s = market.Find(c.market, code);
      ASSERT_NE(s, nullptr) << "row " << r << " " << code << " is not of market " << c.market << "\n" << shown.Dump();
      const truth::Panel p = truth::PanelOf(market, s->index);
      const double key =
          c.key == truth::Key::Volume ? truth::Hands(market, s->index, p.volume) : truth::KeyOf(p, c.key);
      const std::string figure = grid->Cell(r, rankedHeader);
      EXPECT_TRUE(qtest::FigureAgrees(figure, key)) << code << " shows " << figure << ", truth " << key;
      codes.push_back(code);
    }
    // a short market's rows all drawn, a long one's as many as the pane holds
    EXPECT_GE(codes.size(), std::min<size_t>(listed, 12)) << shown.Dump();
    EXPECT_EQ(truth::CheckOrder(market, c.market, codes, c.key, c.descending), "");
    const std::vector<truth::Ranked> order = truth::RankOrder(
        market,
        [&] {
          std::vector<const peers::SimMerch*> all;
          for (const peers::SimMerch& m : market.Merchs())
            if (m.market == c.market) all.push_back(&m);
          return all;
        }(),
        c.key, c.descending);
    EXPECT_NE(order.front().key, order.back().key) << "the market's figures tell its merchs apart";
    if (&c == &cases[0]) {
      const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
      std::filesystem::create_directories(out);
      EXPECT_TRUE(QtSaveWindowImage(v->m_hWnd, (out / "sort20_board_cbbc.png").u16string().c_str()));
    }
  }
}

// The two warrant boards name their ranked column and, once each warrant's finance file has come,
// show its record's premium or gearing, in the board's order.
TEST_F(Sort20HongKong, TheWarrantBoardsShowEachWarrantsPremiumOrGearingInTheirOrder) {
  struct Case {
    int board;
    const char* header;
    bool premium, descending;
  };
  const Case cases[] = {{4, "溢价", true, false}, {5, "杠杆比率", false, true}};
  const peers::QuoteMarket& market = m_server.Market();
  CIoViewSort20* v = BoardView();
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    v->SetBoard(c.board);
    const bool came = CCalchubHarness::PumpUntil(
        [&] {
          if (v->GetRowMerchs().GetSize() < 10) return false;
          for (CMerch* r : v->GetRowMerchs())
            if (!r || !r->m_pRealtimePrice || !r->m_pFinanceDataNew ||
                CIoViewWarrantsReport::Premium(*r->m_pFinanceDataNew) == 0.f)
              return false;
          return true;
        },
        60000);
    ASSERT_TRUE(came) << v->GetRowMerchs().GetSize() << " rows; " << [&] {
      std::string lacking;
      for (CMerch* r : v->GetRowMerchs())
        if (r && (!r->m_pRealtimePrice || !r->m_pFinanceDataNew))
          lacking += " " + qtstr::ToUtf8(r->m_StrMerchCode) + (r->m_pRealtimePrice ? "" : " no quote") +
                     (r->m_pFinanceDataNew ? "" : " no finance");
      return lacking;
    }();
    for (int i = 0; i < 20; ++i) mftest::Pump();
    qtest::TextRecording recording;
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump();
    const qtest::ScreenText shown = qtest::ReadScreenText(v->GetGrid().m_hWnd);
    const std::optional<qtest::T_ScreenGrid> grid = shown.Grid({"代码", c.header});
    ASSERT_TRUE(grid) << shown.Dump();
    std::vector<double> keys;
    for (size_t r = 0; r < grid->rows.size(); ++r) {
      const std::string code = grid->Cell(r, "代码");
      if (code.empty()) continue;
      const peers::SimMerch* s = market.Find(v->GetRowMerchs()[0]->m_iMarketId, code);
      ASSERT_NE(s, nullptr) << code << "\n" << shown.Dump();
      const truth::WarrantFigures w = truth::WarrantOf(market, s->index);
      ASSERT_TRUE(w.any) << code;
      const double want = c.premium ? w.premium : w.gearing;
      const std::string figure = grid->Cell(r, c.header);
      EXPECT_TRUE(qtest::FigureAgrees(figure, want)) << code << " shows " << figure << ", truth " << want;
      keys.push_back(want);
    }
    EXPECT_GE(keys.size(), 10u) << shown.Dump();
    for (size_t k = 1; k < keys.size(); ++k)
      EXPECT_TRUE(c.descending ? keys[k - 1] >= keys[k] : keys[k - 1] <= keys[k]) << "row " << k;
  }
}

}  // namespace
