// The signal columns of the index record and the block-button column over
// the real data centre and the loopback quote server: the pictures and mark
// texts by signal state, the button by user-block membership, and the
// ranking a click on a signal header asks of the server.
#include <cstring>
#include <filesystem>

#include "GoldenImage.h"
#include "GridCellImage.h"
#include "Market.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

constexpr uint32_t kWait = 30000;

class ReportSignals : public ReportTest {
 protected:
  // The same columns for every report type, so any tab shows them.
  static void UseColumns(const std::vector<int>& kinds) {
    CHeadInfoArray list;
    for (int k : kinds) {
      T_HeadInfo h;
      h.m_StrHeadName = CReportScheme::Instance()->GetReportHeaderCnName(static_cast<E_ReportHeader>(k));
      list.Add(h);
    }
    std::map<int, CHeadInfoArray> heads;
    for (int type = 0; type < 40; ++type) heads[type].Copy(list);
    CReportScheme::Instance()->ReSetAllReportHeadData(heads);
  }
  static CGridCellImage* Image(CGridCtrl& g, int row, int col) {
    return dynamic_cast<CGridCellImage*>(g.GetCell(row, col));
  }
  void LoadOptionBlock(CMerch* pMerch) {
    const std::string body =
        "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>"
        "<block name='我的自选' hotkey='wdzx' color='11755318' head='1' server='0'><merch market='0' code='" +
        qtstr::ToUtf8(pMerch->m_StrMerchCode) + "'/></block></XMLDATA>";
    ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(body, &m_pHarness->Center().GetMerchManager()));
  }
};

TEST_F(ReportSignals, SignalStatesShowTheirPicturesAndTheBlockButtonFollowsTheUserBlocks) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  CMarket* market = Market(0);
  ASSERT_NE(market, nullptr);
  ASSERT_GE(market->m_MerchsPtr.GetSize(), 6);
  LoadOptionBlock(market->m_MerchsPtr[0]);
  UseColumns({0, 1, 2, 73, 74, 126});
  CIoViewReport* r = MakeReport(900, 400);
  ASSERT_NE(r, nullptr);
  r->m_iForceGrid = 0;
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTSelect;
  d.m_StrBlockName = u"信号";
  for (INT_PTR i = 0; i < 6; ++i) d.m_aMerchs.Add(market->m_MerchsPtr[i]);
  ASSERT_TRUE(r->ShowBlock(d, -1));
  CGridCtrl& g = r->GetGrid();
  ASSERT_EQ(g.GetRowCount(), 7);
  struct T_Case {
    int first, second;  // the record's signal states; -1: no record
    const char16_t* firstText;
    const char16_t* secondText;
  };
  // clang-format off
  const T_Case cases[] = {
    {0, 1, u"买入", u"卖出"},
    {2, 3, u"持有", u"观望"},
    {3, 0, u"观望", u"买入"},
    {5, 4, u"", u""},   // states the column does not know: no picture, no text
    {1, 2, u"卖出", u"持有"},
    {-1, -1, u"", u""},  // no record
  };
  // clang-format on
  CMmiRespMerchIndex index;
  for (int row = 1; row <= 6; ++row) {
    const T_Case& c = cases[row - 1];
    if (c.first < 0) continue;
    auto* m = reinterpret_cast<CMerch*>(g.GetItemData(row, 0));
    ASSERT_NE(m, nullptr);
    T_RespMerchIndex rec;
    rec.m_iMarketId = m->m_iMarketId;
    rec.m_StrMerchCode = m->m_StrMerchCode;
    rec.m_iAttr1 = c.first;
    rec.m_iAttr2 = c.second;
    index.m_aIndexData.Add(rec);
  }
  r->OnVDataPlugInUpdate(&index);
  const int c73 = ColumnOf(r, 73), c74 = ColumnOf(r, 74), c126 = ColumnOf(r, 126);
  ASSERT_GE(c73, 0);
  ASSERT_GE(c74, 0);
  ASSERT_GE(c126, 0);
  for (int row = 1; row <= 6; ++row) {
    SCOPED_TRACE(row);
    const T_Case& c = cases[row - 1];
    for (const auto& [col, text] : {std::pair{c73, c.firstText}, std::pair{c74, c.secondText}}) {
      CGridCellImage* cell = Image(g, row, col);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(CString(cell->GetText()), CString(text));
      EXPECT_EQ(cell->GetPicture() != nullptr, *text != 0);
      if (cell->GetPicture()) EXPECT_EQ(cell->GetPicture()->GetHeight(), 16u);
      EXPECT_EQ(cell->GetMode(), 0);
      EXPECT_EQ(cell->GetFormat(), 2086u);
    }
    // the option block holds the first row's merch: its button is the one-image "in a block" mark
    CGridCellImage* button = Image(g, row, c126);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetPicture(), nullptr);
    const bool held = reinterpret_cast<CMerch*>(g.GetItemData(row, 0)) == market->m_MerchsPtr[0];
    EXPECT_EQ(button->GetMode(), held ? 2 : 1);
    EXPECT_EQ(button->GetPicture()->GetHeight(), held ? 16u : 48u);
  }
  // the pictures as a user sees them
  r->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, (out / "report_signals.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "report_signals.png", "term_report/signals", {16, 100}));
  // a picture of one merch never stays on its row when the row shows another merch without a record
  CArray<CMerch*, CMerch*> swapped;
  for (int row = 6; row >= 1; --row) swapped.Add(reinterpret_cast<CMerch*>(g.GetItemData(row, 0)));
  r->ApplyPageMerchs(swapped);
  r->m_mapMerchIndex.erase(swapped[0]);
  r->UpdateTableContent(true, nullptr, false, nullptr);
  EXPECT_EQ(Image(g, 1, c73)->GetPicture(), nullptr);
  EXPECT_EQ(CString(Image(g, 1, c73)->GetText()), CString());
  // a user-block tab leaves the button column empty
  T_BlockDesc user;
  user.m_eType = T_BlockDesc::EBTUser;
  user.m_StrBlockName = u"我的自选";
  ASSERT_TRUE(r->ShowBlock(user, -1));
  ASSERT_EQ(g.GetRowCount(), 2);
  ASSERT_NE(Image(g, 1, c126), nullptr);
  EXPECT_EQ(Image(g, 1, c126)->GetPicture(), nullptr);
}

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
