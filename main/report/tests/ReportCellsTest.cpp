// The cells by column kind on merchs of a market of the test's own: colours
// against the reference price, the bid price when there is no latest price,
// the previous settlement of a stock, the report quarter, the order
// imbalance, a push that touches no shown column, the signal pictures and
// block buttons, and the capital-flow period.
#include <filesystem>

#include "Breed.h"
#include "FinanceData.h"
#include "GoldenImage.h"
#include "GridCellImage.h"
#include "GridQuoteCells.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MmiRespPlugIn.h"
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

class ReportCells : public ReportTest {
 protected:
  // A stock market of n merchs "T0001".. with a quote each, and a selection tab showing them with the given columns.
  CIoViewReport* Open(const std::vector<int>& kinds, int n = 4) {
    m_market.m_MarketInfo.m_iMarketId = 77;
    m_market.m_MarketInfo.m_iMarketType = 1;
    for (int i = 0; i < n; ++i) {
      auto* m = new CMerch(m_market);
      m->m_iMarketId = 77;
      m->m_StrMerchCode.Format(u"T%04d", i + 1);
      m->m_StrMerchName.Format(u"试样%d", i + 1);
      m->m_iSaveDec = 2;
      m->m_pRealtimePrice = new CRealtimePrice;
      m_market.m_MerchsPtr.Add(m);
      m_merchs.push_back(m);  // the market owns it
    }
    std::map<int, CHeadInfoArray> heads;
    heads[15].Copy(HeadsOf(kinds));
    CReportScheme::Instance()->ReSetAllReportHeadData(heads);
    CIoViewReport* r = MakeReport(900, 400);
    if (!r) return nullptr;
    T_BlockDesc d;
    d.m_eType = T_BlockDesc::EBTSelect;
    d.m_StrBlockName = u"试选";
    for (CMerch* m : m_merchs) d.m_aMerchs.Add(m);
    if (!r->ShowBlock(d, -1)) return nullptr;
    Pump();
    return r;
  }
  CRealtimePrice& Q(int i) { return *m_merchs[i]->m_pRealtimePrice; }
  void Refill(CIoViewReport* r) { r->UpdateTableContent(true, nullptr, false, nullptr); }

  CBreed m_breed;
  CMarket m_market{m_breed};
  std::vector<CMerch*> m_merchs;
};

TEST_F(ReportCells, PricesAreColouredAgainstTheReferenceAndTheBidStandsInForAMissingLatestPrice) {
  CIoViewReport* r = Open({0, 1, 2, 6, 14, 15, 4});
  ASSERT_NE(r, nullptr);
  for (int i = 0; i < 3; ++i) Q(i).m_fPricePrevClose = 10.f;
  Q(0).m_fPriceNew = 10.f;   // equal: keep
  Q(1).m_fPriceNew = 10.5f;  // above: rise
  Q(2).m_fPriceNew = 0.f;    // none: the bid stands in
  Q(2).m_astBuyLevels[0].m_fPrice = 9.5f;
  Refill(r);
  CGridCtrl& g = r->GetGrid();
  const int price = ColumnOf(r, 6), change = ColumnOf(r, 14), pct = ColumnOf(r, 15), settle = ColumnOf(r, 4);
  EXPECT_EQ(ColourIndex(g, 1, price), ESCKeep);
  EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 1, price), 0, nullptr), CString(u"10.00"));
  EXPECT_EQ(ColourIndex(g, 2, price), ESCRise);
  EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 2, price), 0, nullptr), CString(u"10.50"));
  EXPECT_EQ(Text(g, 3, change), CString(u"-0.50"));
  EXPECT_EQ(ColourIndex(g, 3, change), ESCFall);
  EXPECT_EQ(Text(g, 3, pct), CString(u"-5.00"));
  // the previous settlement of a stock is "--", drawn as "-" in the fall colour
  EXPECT_EQ(Text(g, 1, settle), CString(u"--"));
  EXPECT_EQ(ColourIndex(g, 1, settle), ESCFall);
  EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 1, settle), 0, nullptr), CString(u"-"));
  // without latest price and bid: " -"
  EXPECT_EQ(Text(g, 4, change), CString(u" -"));
}

TEST_F(ReportCells, TheQuarterMarkAndTheOrderImbalance) {
  CIoViewReport* r = Open({0, 1, 2, 83, 24});
  ASSERT_NE(r, nullptr);
  const int quarterBit = 28;
  for (int v = 1; v <= CRealtimePrice::KExtValueCount; ++v)
    if (CRealtimePrice::ExtValueBit(v) == quarterBit) {
      Q(0).m_afExtValues[v - 1] = 2;
      Q(1).m_afExtValues[v - 1] = 7;
    }
  Q(0).m_astBuyLevels[0].m_fVolume = 1.6f;
  Q(0).m_astSellLevels[0].m_fVolume = 0.4f;
  Q(1).m_astBuyLevels[0].m_fVolume = 300.f;
  Q(1).m_astSellLevels[0].m_fVolume = 100.f;
  Refill(r);
  CGridCtrl& g = r->GetGrid();
  const CString q0 = Text(g, 1, ColumnOf(r, 83)), q1 = Text(g, 2, ColumnOf(r, 83));
  ASSERT_FALSE(q0.IsEmpty());
  EXPECT_EQ(q0[q0.GetLength() - 1], u'㈢');
  EXPECT_TRUE(q1.IsEmpty() || (q1[q1.GetLength() - 1] < 0x3220 || q1[q1.GetLength() - 1] > 0x3223));
  const int imb = ColumnOf(r, 24);
  // 1.6 and 0.4 count as 1 and 0
  EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 1, imb), 0, nullptr), CString(u"100.00"));
  EXPECT_EQ(ColourIndex(g, 1, imb), ESCRise);
  EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 2, imb), 0, nullptr), CString(u"50.00"));
}

TEST_F(ReportCells, APushThatTouchesNoShownColumnWritesOnlyTheAlwaysWrittenKinds) {
  CIoViewReport* r = Open({0, 1, 2, 6, 11, 34, 124});
  ASSERT_NE(r, nullptr);
  Q(0).m_fPriceNew = 12.f;
  Q(0).m_fPricePrevClose = 11.f;
  Refill(r);
  CGridCtrl& g = r->GetGrid();
  for (int c = 0; c < g.GetColumnCount(); ++c) g.GetCell(1, c)->SetText(u"old");
  T_QuotePushFlag flags;
  flags.Clear();
  flags.SetBit(60);  // an order count: no shown column
  r->OnVDataRealtimePricePush(m_merchs[0], &flags);
  for (int c = 0; c < g.GetColumnCount(); ++c) {
    const int kind = CReportScheme::Instance()->GetReportHeaderEType(r->GetHeadInfo()[c].m_StrHeadName);
    if (kind == 34 || kind == 124)
      EXPECT_NE(Text(g, 1, c), CString(u"old")) << kind;
    else
      EXPECT_EQ(Text(g, 1, c), CString(u"old")) << kind;
  }
  // a push of the latest price rewrites the price column only (and the two)
  flags.Clear();
  flags.SetBit(1);
  r->OnVDataRealtimePricePush(m_merchs[0], &flags);
  EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 1, ColumnOf(r, 6)), 0, nullptr), CString(u"12.00"));
  EXPECT_EQ(Text(g, 1, ColumnOf(r, 11)), CString(u"old"));
}

TEST_F(ReportCells, ThePlugInRecordsFillTheIndexMainForceAndCapitalFlowColumnsAndAMissingRecordWritesADash) {
  // three merchs of the quote server's market, in a selection tab
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  CMarket* market = Market(0);
  ASSERT_NE(market, nullptr);
  ASSERT_GE(market->m_MerchsPtr.GetSize(), 3);
  for (INT_PTR i = 0; i < 3; ++i) {
    market->m_MerchsPtr[i]->m_iSaveDec = 2;
    if (!market->m_MerchsPtr[i]->m_pFinanceDataNew) market->m_MerchsPtr[i]->m_pFinanceDataNew = new CFinanceDataNew;
  }
  const std::vector<int> kinds = {0, 1, 2, 127, 151, 155, 156, 175, 176};
  std::map<int, CHeadInfoArray> heads;
  heads[15].Copy(HeadsOf(kinds));
  CReportScheme::Instance()->ReSetAllReportHeadData(heads);
  CIoViewReport* r = MakeReport(900, 400);
  ASSERT_NE(r, nullptr);
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTSelect;
  d.m_StrBlockName = u"插件";
  for (INT_PTR i = 0; i < 3; ++i) d.m_aMerchs.Add(market->m_MerchsPtr[i]);
  ASSERT_TRUE(r->ShowBlock(d, -1));
  CGridCtrl& g = r->GetGrid();
  ASSERT_EQ(g.GetRowCount(), 4);
  CMerch* first = reinterpret_cast<CMerch*>(g.GetItemData(1, 0));
  ASSERT_NE(first, nullptr);
  // records for the first row's merch (and one for a merch nobody knows)
  CMmiRespMerchIndex index;
  T_RespMerchIndex rec;
  rec.m_iMarketId = first->m_iMarketId;
  rec.m_StrMerchCode = first->m_StrMerchCode;
  for (int i = 0; i < 26; ++i) rec.m_afIndex[i] = static_cast<float>(i + 1) * 1.5f;
  index.m_aIndexData.Add(rec);
  T_RespMerchIndex stranger = rec;
  stranger.m_StrMerchCode = u"Z9999";
  index.m_aIndexData.Add(stranger);
  r->OnVDataPlugInUpdate(&index);
  CMmiRespMainMasukura force;
  T_RespMainMasukura m;
  m.m_iMarketId = first->m_iMarketId;
  m.m_StrMerchCode = first->m_StrMerchCode;
  m.m_aGroups[0].m_fValue1 = -2.5f;
  m.m_aGroups[0].m_iValue2 = 340;
  force.m_aMasukura.Add(m);
  r->OnVDataPlugInUpdate(&force);
  CMmiRespHistoryMerchCapitalFlow flow;
  T_RespHistoryCapitalFlow c;
  c.m_iMarketId = first->m_iMarketId;
  c.m_StrMerchCode = first->m_StrMerchCode;
  c.m_afValues[1] = 12.25f;
  flow.m_aCapitalFlow.Add(c);
  r->OnVDataPlugInUpdate(&flow);
  first->m_pFinanceDataNew->m_fCirculatingShares = 200.f;
  r->UpdateTableContent(true, nullptr, false, nullptr);
  struct T_Case {
    int kind;
    const char16_t* first;  // the record's merch
  };
  // clang-format off
  const T_Case cases[] = {
    {127, u"+3.00"},    // index value 2
    {151, u"+39.00"},   // index value 26
    {155, u"-2.50"},    // main-force value 1
    {156, u"340"},      // main-force value 2, a count
    {175, u"+12.00"},   // (index values 5 and 11) / circulating capital x 100: (7.5 + 16.5) / 200 x 100
    {176, u"12.25"},    // capital-flow value 2
  };
  // clang-format on
  for (const T_Case& k : cases) {
    SCOPED_TRACE(k.kind);
    const int col = ColumnOf(r, k.kind);
    ASSERT_GE(col, 0);
    EXPECT_EQ(Text(g, 1, col), CString(k.first));
    // the other merchs hold no record: a dash, never another merch's figure
    EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 2, col), 0, nullptr), CString(u"-"));
  }
}

}  // namespace

namespace {

TEST_F(ReportCells, AChosenCapitalFlowPeriodShowsItsValuesAndTheirAnswerSortsTheRows) {
  CIoViewReport* r = Open({0, 1, 2, 6, 14, 15, 4, 10, 177});
  ASSERT_NE(r, nullptr);
  CGridCtrl& g = r->GetGrid();
  ASSERT_EQ(g.GetColumnCount(), 9);
  ASSERT_EQ(ColumnOf(r, 177), 8);
  // ids that choose no period change nothing
  for (UINT id : {63001u, 63005u, 63010u}) {
    r->OnCapitalFlowPeriodCommand(id);
    EXPECT_EQ(r->m_iCapitalFlowPeriod, 0) << id;
    EXPECT_FALSE(r->m_bCapitalFlowRequested) << id;
  }
  r->SendMessage(WM_COMMAND, 63003, 0);  // period 2: values 3 of the records
  EXPECT_EQ(r->m_iCapitalFlowPeriod, 2);
  EXPECT_TRUE(r->m_bCapitalFlowRequested);
  ASSERT_EQ(g.GetRowCount(), 5);
  CMmiRespHistoryMerchCapitalFlow flow;
  const float third[] = {1.5f, -4.f, 9.25f, 0.5f};
  for (int i = 0; i < 4; ++i) {
    T_RespHistoryCapitalFlow c;
    c.m_iMarketId = 77;
    c.m_StrMerchCode = m_merchs[i]->m_StrMerchCode;
    c.m_afValues[2] = third[i];
    c.m_afValues[0] = 100.f;  // period 1's value: not shown
    flow.m_aCapitalFlow.Add(c);
  }
  // the test's own market is not in the data centre's tree, so its records are kept by hand; the
  // answer then sorts the rows
  for (int i = 0; i < 4; ++i) r->m_mapCapitalFlow[m_merchs[i]] = flow.m_aCapitalFlow[i];
  Refill(r);
  r->OnVDataPlugInUpdate(&flow);
  EXPECT_FALSE(r->m_bCapitalFlowRequested);
  EXPECT_EQ(r->m_iSortHeader, 8);
  const char16_t* expected[] = {u"T0003", u"T0001", u"T0004", u"T0002"};  // highest first
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(Text(g, row, 1), CString(expected[row - 1])) << row;
  EXPECT_EQ(CGridCellSymbol::ShownText(Text(g, 1, 8), 4, nullptr), CString(u"9.25"));
  // the same period again asks nothing
  r->OnCapitalFlowPeriodCommand(63003);
  EXPECT_FALSE(r->m_bCapitalFlowRequested);
}

}  // namespace

namespace {

CGridCellImage* ImageCell(CGridCtrl& g, int row, int col) { return dynamic_cast<CGridCellImage*>(g.GetCell(row, col)); }

TEST_F(ReportCells, SignalStatesShowTheirPicturesAndTheBlockButtonFollowsTheUserBlocks) {
  // its own market: no server answer can overwrite the records the test gives
  CIoViewReport* r = Open({0, 1, 2, 73, 74, 126}, 6);
  ASSERT_NE(r, nullptr);
  const std::string body =
      "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>"
      "<block name='我的自选' hotkey='wdzx' color='11755318' head='1' server='0'></block></XMLDATA>";
  ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(body, &m_pHarness->Center().GetMerchManager()));
  ASSERT_EQ(CUserBlockManager::Instance()->AddMerchToUserBlock(m_merchs[0], u"我的自选", 1, false, false), 1);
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
    r->m_mapMerchIndex[m] = rec;
  }
  Refill(r);
  const int c73 = ColumnOf(r, 73), c74 = ColumnOf(r, 74), c126 = ColumnOf(r, 126);
  ASSERT_GE(c73, 0);
  ASSERT_GE(c74, 0);
  ASSERT_GE(c126, 0);
  for (int row = 1; row <= 6; ++row) {
    SCOPED_TRACE(row);
    const T_Case& c = cases[row - 1];
    for (const auto& [col, text] : {std::pair{c73, c.firstText}, std::pair{c74, c.secondText}}) {
      CGridCellImage* cell = ImageCell(g, row, col);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(CString(cell->GetText()), CString(text));
      EXPECT_EQ(cell->GetPicture() != nullptr, *text != 0);
      if (cell->GetPicture()) { EXPECT_EQ(cell->GetPicture()->GetHeight(), 16u); }
      EXPECT_EQ(cell->GetMode(), 0);
      EXPECT_EQ(cell->GetFormat(), 2086u);
    }
    // the option block holds the first row's merch: its button is the one-image "in a block" mark
    CGridCellImage* button = ImageCell(g, row, c126);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetPicture(), nullptr);
    const bool held = reinterpret_cast<CMerch*>(g.GetItemData(row, 0)) == m_merchs[0];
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
  EXPECT_EQ(ImageCell(g, 1, c73)->GetPicture(), nullptr);
  EXPECT_EQ(CString(ImageCell(g, 1, c73)->GetText()), CString());
  // a user-block tab (with the same columns) leaves the button column empty
  std::map<int, CHeadInfoArray> heads;
  for (int type = 0; type < 40; ++type) heads[type].Copy(r->GetHeadInfo());
  CReportScheme::Instance()->ReSetAllReportHeadData(heads);
  T_BlockDesc user;
  user.m_eType = T_BlockDesc::EBTUser;
  user.m_StrBlockName = u"我的自选";
  ASSERT_TRUE(r->ShowBlock(user, -1));
  ASSERT_EQ(g.GetRowCount(), 2);
  ASSERT_NE(ImageCell(g, 1, c126), nullptr);
  EXPECT_EQ(ImageCell(g, 1, c126)->GetPicture(), nullptr);
}

}  // namespace
