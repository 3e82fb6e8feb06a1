// The single-stock quote panel in the running frame over the loopback quote
// server: its page and captions, the realtime cells, the VCM/CAS strips and
// side grid under right 321, the push throttle on the layer's clock, trade
// records, the A-share row, the summary line, the warrant pages and the
// merch change.
#include <cfloat>
#include <chrono>
#include <thread>

#include "AbsCenterManager.h"
#include "BrokerQueue.h"
#include "Clock.h"
#include "FaceScheme.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GoldenImage.h"
#include "GridQuoteCells.h"
#include "HKTestSupport.h"
#include "IoViewBigLucky.h"
#include "Language.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "PluginFuncRight.h"
#include "RealtimeLevel2.h"
#include "RealtimePrice.h"
#include "RefusingRights.h"
#include "ScreenTextWindow.h"
#include "StringHelper.h"
#include "WindowPaint.h"

namespace {

class BigLucky : public hktest::HKFrame {
 protected:
  void TearDown() override {
    CPluginFuncRight::Instance().SetRightsTable(nullptr);
    qtclock::Reset();
    HKFrame::TearDown();
  }
  // The panel of the frame's view command on 00001, once its quote came.
  CIoViewBigLucky* Panel() {
    auto* v = OpenByCommand<CIoViewBigLucky>(33379);
    if (!v) return nullptr;
    CMerch* m = Merch(u"00001");
    if (!Until([&] { return v->GetCurrentMerch() == m; })) return nullptr;
    v->RequestViewData();
    if (!Until([&] { return m->m_pRealtimePrice && v->GetPageGrid().GetItemText(3, 5) != u""; })) return nullptr;
    // and the server's warrants and certificates, so that no late answer changes a test's own list
    const peers::SimMerch* sim = m_server.Market().Find(2002, "00001");
    if (!sim) return nullptr;
    const size_t linked = WarrantCodes(*sim).size();
    if (!Until([&] { return v->GetWarrantList().GetSize() == static_cast<INT_PTR>(linked); })) return nullptr;
    return v;
  }
  // The warrants and bull or bear certificates the market links to a share, in its order.
  std::vector<std::string> WarrantCodes(const peers::SimMerch& share) {
    std::vector<std::string> codes;
    for (const peers::SimMerch* l : m_server.Market().LinkedMerchs(share))
      if (l->kind == peers::SimKind::Warrant) codes.push_back(l->code);
    return codes;
  }
  // The codes the panel draws on its warrants line, right of its caption.
  static std::vector<std::string> ShownWarrantLine(const qtest::ScreenText& shown) {
    std::vector<std::string> codes;
    for (const auto& line : shown.Lines()) {
      bool after = false;
      for (const qtest::T_ScreenItem* item : line) {
        if (after && item->text.find_first_not_of(' ') != std::string::npos) codes.push_back(item->text);
        after = after || item->text == "认股证:";
      }
      if (after) break;
    }
    return codes;
  }
  // From here only the test's calls reach the view.
  void Detach(CIoViewBigLucky* v) { m_pHarness->Center().RemoveViewListener(v); }
  static CString Text(CIoViewBigLucky* v, int r, int c) { return v->GetPageGrid().GetItemText(r, c); }
};

TEST_F(BigLucky, ThePanelOpensOnAHongKongStockWithItsCaptionsMergesAndCells) {
  // a morning of trades first
  for (int i = 0; i < 160; ++i) m_server.StepMarket();
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(u"00001");
  ASSERT_TRUE(Until([&] { return m->m_pMerchTimeSales && m->m_pMerchTimeSales->m_Ticks.GetSize() > 0; }));
  ASSERT_TRUE(Until([&] { return !dynamic_cast<CGridCellTick*>(v->GetPageGrid().GetCell(5, 4))->m_StrRight.IsEmpty(); }));
  // the server's summary, free text and warrants
  const size_t linked = WarrantCodes(*m_server.Market().Find(2002, "00001")).size();
  ASSERT_TRUE(Until([&] {
    return v->GetWarrantList().GetSize() == static_cast<INT_PTR>(linked) && Text(v, 27, 0).Left(3) == u"简介:";
  }));
  EXPECT_EQ(Text(v, 15, 1).Left(3), u"公告:");
  auto* line = dynamic_cast<CGridCellComplex*>(v->GetPageGrid().GetCell(28, 1));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetItems().size(), linked);
  CGridCtrl& g = v->GetPageGrid();
  EXPECT_EQ(g.GetRowCount(), 31);
  EXPECT_EQ(g.GetColumnCount(), 8);
  EXPECT_TRUE(g.IsWindowVisible());
  const struct {
    int row, col;
    const char16_t* text;
  } captions[] = {
      {2, 0, u"最高"},     {3, 0, u"最低"},     {8, 0, u"市盈率"},   {9, 0, u"周息(厘)"}, {4, 2, u"市值百万"},
      {12, 2, u"月高"},    {13, 2, u"月低"},    {14, 2, u""},
      {2, 4, u"交易记录"}, {2, 6, u"买入"},     {2, 7, u"卖出"},     {3, 4, u"现价"},     {15, 0, u"买入经纪"},
      {15, 7, u"卖出经纪"}, {26, 0, u"A股编号"}, {26, 6, u"AH差价"}, {28, 0, u"认股证:"}, {29, 0, u"前页"},
      {30, 0, u"后页"},    {0, 0, u"1"},
  };
  for (const auto& c : captions) EXPECT_EQ(Text(v, c.row, c.col), c.text) << c.row << "," << c.col;
  // these two only take the simplified or traditional form of the language
  EXPECT_EQ(Text(v, 0, 4), LgConvertTS(u"成交对比"));
  EXPECT_EQ(Text(v, 1, 4), LgConvertTS(u"委托对比"));
  // the merged areas keep their text in the top-left cell
  const struct {
    int row, col, originRow, originCol;
  } merges[] = {{0, 3, 0, 1}, {1, 2, 1, 1}, {0, 7, 0, 5}, {2, 5, 2, 4}, {4, 4, 3, 4}, {4, 7, 3, 7},
                {9, 5, 9, 4}, {15, 6, 15, 1}, {27, 6, 27, 0}, {30, 7, 30, 1}};
  for (const auto& m : merges) {
    const CCellID o = g.GetMergeOrigin(m.row, m.col);
    EXPECT_EQ(o.row, m.originRow) << m.row << "," << m.col;
    EXPECT_EQ(o.col, m.originCol) << m.row << "," << m.col;
  }
  EXPECT_NE(dynamic_cast<CGridCellPercent*>(g.GetCell(0, 5)), nullptr);
  EXPECT_NE(dynamic_cast<CGridCellIndexScale*>(g.GetCell(1, 5)), nullptr);
  EXPECT_NE(dynamic_cast<CGridCellTick*>(g.GetCell(9, 4)), nullptr);
  // the bold caption font on the price label, 1.3 times the normal height
  const LOGFONT* bold = v->GetBoldFont();
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->lfWeight, 800);
  EXPECT_EQ(bold->lfHeight, static_cast<LONG>(v->GetIoViewFont(ESFNormal)->lfHeight * 1.3));
  EXPECT_EQ(Text(v, 1, 1).Left(5), u"I EP:");
  // what the panel draws: the quote's figures as the market has them, the listing's lot and currency
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump(20);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
  const peers::SimMerch* sim = m_server.Market().Find(2002, "00001");
  ASSERT_NE(sim, nullptr);
  const peers::SimQuote quote = m_server.Market().Quote(sim->index);
  const struct {
    const char* label;
    double truth;
  } figures[] = {{"现价", quote.last},
                 {"最高", quote.high},
                 {"最低", quote.low},
                 {"昨收", quote.prevClose},
                 {"每手股数", static_cast<double>(sim->lotSize)}};
  for (const auto& f : figures) {
    const std::optional<std::string> figure = shown.RightOf(f.label);
    ASSERT_TRUE(figure) << f.label << "\n" << shown.Dump();
    EXPECT_TRUE(qtest::FigureAgrees(*figure, f.truth)) << f.label << " " << *figure << " against " << f.truth;
  }
  EXPECT_EQ(shown.RightOf("货币"), std::optional<std::string>("HKD"));
  SavePicture(v, "hkviews_big_lucky.png");
}

TEST_F(BigLucky, TheDailyBarsAnswerRefillsTheWeekCells) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(u"00001");
  ASSERT_TRUE(Until([&] { return Text(v, 10, 3) != u"" && Text(v, 11, 3) != u""; }));
  const CString high = Text(v, 10, 3);
  for (int r : {10, 11}) v->GetPageGrid().SetItemText(r, 3, u"");
  // only the centre's answer to the panel's bar requests fills them again
  v->RequestViewData();
  ASSERT_TRUE(Until([&] { return Text(v, 10, 3) != u"" && Text(v, 11, 3) != u""; }));
  EXPECT_EQ(Text(v, 10, 3), high);
  // bars of another type change nothing
  for (int r : {10, 11}) v->GetPageGrid().SetItemText(r, 3, u"");
  v->OnVDataMerchKLineUpdate(m, EKTBMinute);
  EXPECT_EQ(Text(v, 10, 3), u"");
}

TEST_F(BigLucky, TheRequestsLeaveInTheirOrderThenAsOneBatch) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  // a merch of a market the panel has not asked about yet: no request of it is covered by an earlier one
  CMerch* m = Merch(u"08001", 2003);
  ASSERT_NE(m, nullptr);
  const size_t mark = m_server.Requests().size();
  v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  v->RequestViewData();
  // the panel's requests as the server got them: those of 08001, and its market's spread table and brokers
  auto ours = [&](const peers::QuoteRequest& r) {
    return r.command == 55 || r.command == 52 || r.body.find("08001") != std::string::npos;
  };
  auto priced = [&] {
    const auto all = m_server.Requests();
    for (size_t i = mark; i < all.size(); ++i)
      if (all[i].command == 207 && ours(all[i])) return true;
    return false;
  };
  ASSERT_TRUE(Until(priced));
  std::vector<int> order;
  std::vector<std::string> keys;
  const auto all = m_server.Requests();
  for (size_t i = mark; i < all.size(); ++i) {
    const peers::QuoteRequest& r = all[i];
    if (!ours(r)) continue;
    // a K-line request carries its period first: 20 months, 10 days
    const int kind = r.command == 152 && r.body.size() >= 2 ? 152000 + static_cast<uint8_t>(r.body[0]) : r.command;
    if (std::find(order.begin(), order.end(), kind) == order.end()) order.push_back(kind);
    if (r.command == 207) {
      for (size_t at = 0; at + 18 <= r.body.size(); at += 18) keys.push_back(r.body.substr(at + 2, r.body.find('\0', at + 2) - at - 2));
      break;
    }
  }
  // the market's spread table and broker list were asked (the centre may have asked them first for the
  // market's merch, and then one waiting request covers the panel's)
  for (int market : {55, 52}) {
    EXPECT_NE(std::find(order.begin(), order.end(), market), order.end()) << market;
    order.erase(std::remove(order.begin(), order.end(), market), order.end());
  }
  // the push registrations (prices, ticks, level 2) first, so that no answer misses what is pushed
  // before them; then time and sales, level 2, finance file, links, odd lots, free text, summary,
  // month and day bars; the quotes of the merch and the two indexes leave together after them
  const std::vector<int> expected = {202, 204, 203, 151, 201, 53, 155, 208, 156, 157, 152020, 152010, 207};
  EXPECT_EQ(order, expected);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys.front(), "08001");
  EXPECT_EQ(keys[keys.size() - 2], "HSI");
  EXPECT_EQ(keys.back(), "HSCEI");
}

TEST_F(BigLucky, WithoutAMerchThePageShowsTheStockLayoutsCaptions) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  v->OnVDataMerchChanged(0, u"", nullptr);
  EXPECT_EQ(v->GetCurrentMerch(), nullptr);
  EXPECT_EQ(Text(v, 8, 0), u"市盈率");
  EXPECT_EQ(Text(v, 0, 0), u"");
  EXPECT_EQ(Text(v, 16, 0), u"");
  EXPECT_EQ(v->GetPageGrid().GetItemData(16, 0), 0);
  // the previous merch's order bar is emptied with the page
  auto* orders = dynamic_cast<CGridCellIndexScale*>(v->GetPageGrid().GetCell(1, 5));
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->m_fLeft + orders->m_fRight, 0.f);
  SavePicture(v, "hkviews_big_lucky_empty.png");
  const auto file = PictureDir() / "hkviews_big_lucky_empty.png";
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_hkviews/big-lucky-empty", {16, 400}));
}

TEST_F(BigLucky, ALanguageChangeRewritesThePageButNotTheVcmCasCaptions) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  v->GetPageGrid().SetItemText(2, 0, u"旧");
  v->GetSideGrid().SetItemText(1, 0, u"旧");
  EXPECT_TRUE(v->OnUiUpdateMsg());
  EXPECT_EQ(Text(v, 2, 0), u"最高");
  EXPECT_EQ(v->GetSideGrid().GetItemText(1, 0), u"旧") << "until a colour or skin change";
  v->SetPanelOpen(1);
  CMerch* m = Merch(u"00001");
  m->m_uiMerchFlags |= 512;
  v->UpdateVcmCasPanel();
  v->OnSkinUpdateMsg(1);
  EXPECT_EQ(v->GetSideGrid().GetItemText(1, 0), u"参考价");
  m->m_uiMerchFlags &= ~512u;
}

TEST_F(BigLucky, CountsAndTextsArePaddedToLineUp) {
  const struct {
    int count, width;
    const char16_t* text;
  } counts[] = {{5, 1, u" 5"}, {12, 1, u"12"}, {7, 3, u"     7"}, {0, 2, u"     "}, {0, 3, u"       "},
                {0, 4, u""},   {-3, 2, u"     "}};
  for (const auto& c : counts) EXPECT_EQ(CIoViewBigLucky::PadCountText(c.count, c.width), c.text) << c.count;
  const struct {
    const char16_t* text;
    float width;
    const char16_t* out;
  } texts[] = {{u"1.5K", 4, u"1.5K"}, {u"12", 3, u"  12"}, {u"950", 4, u"  950"}, {u"12K", 4, u" 12K"}};
  for (const auto& t : texts) EXPECT_EQ(CIoViewBigLucky::PadTextToWidth(t.text, t.width), t.out) << t.width;
}

TEST_F(BigLucky, TheRealtimeCellsFollowTheQuote) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  CMerch* m = Merch(u"00001");
  CRealtimePrice& q = *m->m_pRealtimePrice;
  const int dec = m->m_iSaveDec;
  m->m_iSaveDec = 3;
  q.m_fPriceNew = 10.5f;
  q.m_fPricePrevClose = 10.0f;
  q.m_afExtValues[12] = -1;  // no IEP
  q.m_afExtValues[13] = 5000;
  q.m_astBuyLevels[2].m_iCount = 150;
  for (int i = 0; i < 10; ++i) q.m_astSellLevels[i].m_iCount = 3;
  v->UpdateQuoteCells(true, false);
  EXPECT_EQ(Text(v, 2, 3), u"+0.500");
  EXPECT_EQ(Text(v, 3, 3), u"+5.000%");
  EXPECT_EQ(Text(v, 1, 1), u"I EP:  I EV: 5000.000");
  // a count above 99 pads every bid count to three places; the asks keep two
  EXPECT_NE(Text(v, 7, 6).Find(u"(" + CIoViewBigLucky::PadCountText(150, 3) + u") "), -1);
  EXPECT_NE(Text(v, 5, 7).Find(u"(" + CIoViewBigLucky::PadCountText(3, 2) + u")  "), -1);
  q.m_fPriceNew = 0;
  v->UpdateQuoteCells(true, false);
  EXPECT_EQ(Text(v, 2, 3), u"-");
  EXPECT_EQ(Text(v, 3, 3), u"");
  m->m_iSaveDec = dec;
  // the code without its leading zeros, the VCM/CAS mark from the flags
  const DWORD flags = m->m_uiMerchFlags;
  const struct {
    DWORD flags;
    const char16_t* mark;
  } marks[] = {{512, u"(V)"}, {1024, u"(C)"}, {512 | 1024, u"(V&C)"}, {0, u""}};
  for (const auto& k : marks) {
    m->m_uiMerchFlags = (flags & ~1536u) | k.flags;
    v->UpdateNameCells();
    EXPECT_EQ(Text(v, 1, 0), k.mark) << k.flags;
  }
  EXPECT_EQ(Text(v, 0, 0), u"1");  // "00001" without its leading zeros
  m->m_uiMerchFlags = flags;
  // style 1 shows volumes compact
  q.m_fVolumeTotal = 1234567;
  v->UpdateQuoteCells(true, false);
  EXPECT_EQ(Text(v, 10, 1), u"1234567");
  v->SetStyleIndex(1);
  EXPECT_EQ(Text(v, 10, 1), u"1.2M");
  v->SetStyleIndex(0);
}

TEST_F(BigLucky, AQuoteWithoutPriceGivesTheDefaultWidthsAtTheFirstFill) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  v->SetDefaultColumnWidths();
  const int table[8] = {108, 87, 143, 73, 80, 84, 101, 108};
  for (int c = 0; c < 8; ++c) EXPECT_GE(v->GetPageGrid().GetColumnWidth(c), table[c]) << c;
}

TEST_F(BigLucky, PushesWithinAQuarterSecondAreReplayedOnceForEveryDroppedMerch) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  qtclock::SetSpeed(0.0001);
  CMerch* m = Merch(u"00001");
  CMerch* hsi = v->GetIndexMerch(0);
  ASSERT_NE(hsi, nullptr);
  v->CancelRedrawThrottle();  // from an idle throttle
  const int before = v->GetQuoteFills();
  v->OnVDataRealtimePricePush(m, nullptr);
  EXPECT_EQ(v->GetQuoteFills(), before + 1);
  qtclock::Advance(100);
  v->OnVDataRealtimePricePush(m, nullptr);
  qtclock::Advance(100);
  v->OnVDataRealtimePricePush(hsi, nullptr);  // another merch, dropped too
  EXPECT_EQ(v->GetQuoteFills(), before + 1);
  EXPECT_TRUE(v->IsRedrawPending());
  // the volume bar of the index merch's replay shows the rise and fall colours
  auto* bar = dynamic_cast<CGridCellPercent*>(v->GetPageGrid().GetCell(0, 5));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_clrA, v->GetIoViewColor(ESCBuyBrokerage));
  qtclock::Advance(140);  // +340: not yet
  mftest::Pump(10);
  EXPECT_EQ(v->GetQuoteFills(), before + 1);
  qtclock::Advance(20);  // +360
  ASSERT_TRUE(Until([&] { return v->GetQuoteFills() == before + 2; }));
  EXPECT_FALSE(v->IsRedrawPending());
  // the dropped index push was replayed (the bar took the rise/fall colours),
  // then the current merch (the broker colours again)
  EXPECT_EQ(bar->m_clrA, v->GetIoViewColor(ESCBuyBrokerage));
  // a push 300 ms after a processed one goes through at once
  qtclock::Advance(300);
  v->OnVDataRealtimePricePush(m, nullptr);
  EXPECT_EQ(v->GetQuoteFills(), before + 3);
}

TEST_F(BigLucky, QueueUpdatesInABurstAreReplayedOnceAQuarterSecondLater) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  qtclock::SetSpeed(0.0001);
  CMerch* m = Merch(u"00001");
  ASSERT_TRUE(Until([&] { return m->m_pRealtimeLevel2 != nullptr; }));
  v->CancelMerchUpdateThrottle();  // from an idle throttle
  const int before = v->GetBrokerFills();
  v->OnVDataRealtimeLevel2Update(m);
  EXPECT_EQ(v->GetBrokerFills(), before + 2) << "both sides at once";
  qtclock::Advance(100);
  v->OnVDataRealtimeLevel2Update(m);
  EXPECT_EQ(v->GetBrokerFills(), before + 2);
  // another merch's update is no current one's: it neither fills nor waits
  v->OnVDataRealtimeLevel2Update(Merch(u"00002"));
  EXPECT_EQ(v->GetBrokerFills(), before + 2);
  qtclock::Advance(260);
  ASSERT_TRUE(Until([&] { return v->GetBrokerFills() == before + 4; }));
}

TEST_F(BigLucky, AnOpenVcmWindowNeedsRight321AsTheClosingAuctionDoes) {
  // a Hong Kong stock in both mechanisms, its window ending at the market's now
  const peers::SimMerch* sim = nullptr;
  for (const peers::SimMerch& s : m_server.Market().Merchs())
    if (s.market == 2002 && (s.flags & 1536) == 1536) {
      sim = &s;
      break;
    }
  ASSERT_NE(sim, nullptr);
  const int64_t now = m_server.Market().Now();
  // open for an hour: the data centre's server time moves on while the test runs
  m_server.Market().SetVcm(sim->index, {now - 60, now + 3600, 10.f, 9.f, 11.f});
  m_server.Market().SetCas(sim->index, {"BUY", 3000.f, 10.2f, 9.7f, 10.7f});
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(CString(sim->code.c_str()));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_uiMerchFlags & 1536u, 1536u);
  v->OnVDataMerchChanged(2002, m->m_StrMerchCode, m);
  v->RequestViewData();
  ASSERT_TRUE(Until([&] { return m->m_pRealtimePrice && m->m_pRealtimePrice->GetVcmUpper() == 11.f; }));
  Detach(v);
  CRealtimePrice& q = *m->m_pRealtimePrice;
  EXPECT_EQ(Text(v, 1, 0), u"(V&C)");
  v->SetAfterClose(0);
  const int h = v->GetRowHeight();

  qtest::RefusingRights table({u"321"});
  CPluginFuncRight::Instance().SetRightsTable(&table);
  v->OnMerchDataUpdate(m, 0);
  EXPECT_EQ(v->IsVcmOn(), 0);
  EXPECT_EQ(v->IsCasOn(), 0) << "the closing-auction data need the right too";
  v->SetPanelOpen(1);
  v->UpdateVcmCasPanel();
  EXPECT_EQ(v->IsPanelAvailable(), 0);

  CPluginFuncRight::Instance().SetRightsTable(nullptr);
  v->OnMerchDataUpdate(m, 0);
  EXPECT_EQ(v->IsVcmOn(), 1) << "the window is open";
  EXPECT_EQ(v->IsCasOn(), 1);
  EXPECT_EQ(v->GetVcmRect().Height(), 2 * h);
  EXPECT_EQ(v->GetCasRect().top, v->GetVcmRect().bottom);
  EXPECT_EQ(v->GetCasRect().Height(), 2 * h);
  // the data centre's record keeps its limits; the view hides them until the fresh quote
  EXPECT_EQ(q.GetVcmUpper(), 11.f);
  EXPECT_TRUE(v->AreVcmLimitsHidden());
  v->UpdateVcmCasPanel();
  EXPECT_EQ(v->IsPanelAvailable(), 1);
  CGridCtrl& side = v->GetSideGrid();
  EXPECT_TRUE(side.IsWindowVisible());
  const struct {
    int row;
    const char16_t* caption;
  } rows[] = {{0, u" CAS"}, {5, u"买卖盘差额方向"}, {6, u"沽空金額"}, {7, u" VCM"}, {12, u"最低价"}};
  for (const auto& r : rows) EXPECT_EQ(side.GetItemText(r.row, 0), r.caption) << r.row;
  EXPECT_EQ(side.GetItemText(7, 1), u"ENABLE");
  EXPECT_EQ(side.GetItemText(5, 1), u"BUY");
  EXPECT_EQ(side.GetItemText(11, 1), u"-") << "hidden until the fresh quote";
  v->OnVDataRealtimePriceUpdate(m);
  EXPECT_FALSE(v->AreVcmLimitsHidden());
  EXPECT_EQ(side.GetItemText(11, 1), Float2String_Cn(11.f, m->m_iSaveDec, 0, 1, 0));
  EXPECT_LE(v->GetSideHeaderRect().bottom, v->GetSideRect().top);
  // the picture at once, before the clock moves past the window
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump(20);
  QtSaveWindowImage(v->m_hWnd, (PictureDir() / "hkviews_big_lucky_vcm_cas.png").u16string().c_str());
  // the right withdrawn: the side grid's figures go, the CAS strip with them
  CPluginFuncRight::Instance().SetRightsTable(&table);
  v->UpdateVcmCasCells(false);
  EXPECT_EQ(side.GetItemText(1, 1), u"");
  EXPECT_EQ(side.GetItemText(5, 1), u"");
  EXPECT_FALSE(v->IsCasActive());
  CPluginFuncRight::Instance().SetRightsTable(nullptr);
  v->UpdateVcmCasCells(false);
  EXPECT_EQ(side.GetItemText(5, 1), u"BUY");
  // a click into the band above the side grid closes the side panel
  const CRect band = v->GetSideHeaderRect();
  ASSERT_FALSE(band.IsRectEmpty());
  CPoint at(band.left + 2, band.top + 1);
  v->ClientToScreen(&at);
  ::SetCursorPos(at.x, at.y);
  MSG click{};
  click.message = WM_LBUTTONDOWN;
  EXPECT_FALSE(v->PreTranslateMessage(&click));
  EXPECT_EQ(v->IsPanelOpen(), 0);
  EXPECT_FALSE(side.IsWindowVisible());
  // a second past the end the next check ends the strip
  const double end = q.GetVcmEnd();
  ASSERT_NE(v->GetCenterManager(), nullptr);
  q.m_dExtValue2 = static_cast<double>(v->GetCenterManager()->GetServerTime().GetTime() - 1);
  v->OnMerchDataUpdate(m, 1);
  EXPECT_EQ(v->IsVcmOn(), 0);
  q.m_dExtValue2 = end;
}

TEST_F(BigLucky, TrackingSplitsTheAreaAndTheStripsStayTwoRowsHigh) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  CRect rc;
  v->GetClientRect(&rc);
  v->SetTracking(1, 7);
  v->RecalcLayout(0);
  const CRect header = v->GetTrackHeaderRect(), left = v->GetTrackLeftRect(), right = v->GetTrackRightRect();
  EXPECT_EQ(header.Height(), 2 * v->GetRowHeight());
  EXPECT_EQ(left.top, header.bottom + 1);
  EXPECT_EQ(left.Width(), rc.Width() / 2 - 1);
  EXPECT_EQ(right.left, left.right + 2);
  EXPECT_EQ(right.right, rc.right);
  v->SetTracking(0, -1);
  v->RecalcLayout(0);
}

TEST_F(BigLucky, TheBarsShowOnlyWhenThePageDoesNotFit) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  CGridCtrl& g = v->GetPageGrid();
  const struct {
    int width, height;
    bool vertical, horizontal;
  } sizes[] = {{3000, 2000, false, false}, {300, 200, true, true}, {3000, 200, true, false}};
  for (const auto& c : sizes) {
    v->MoveWindow(0, 0, c.width, c.height);
    v->RecalcLayout(0);
    EXPECT_EQ(v->GetPageVBar().IsWindowVisible() != FALSE, c.vertical) << c.width << "x" << c.height;
    EXPECT_EQ(v->GetPageHBar().IsWindowVisible() != FALSE, c.horizontal) << c.width << "x" << c.height;
    CRect page;
    g.GetWindowRect(&page);
    v->ScreenToClient(&page);
    EXPECT_EQ(page.left, 1) << "one pixel right of the area's edge";
    if (!c.vertical) { EXPECT_EQ(v->GetPageVBar().GetScrollPos(), 0); }
  }
}

TEST_F(BigLucky, TradeRecordsShowTheLastTenOfTheTradingDay) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  CMerch* m = Merch(u"00001");
  ASSERT_NE(m->m_pMerchTimeSales, nullptr);
  CArray<CTick>& ticks = m->m_pMerchTimeSales->m_Ticks;
  const int64_t now = m_pHarness->Center().GetServerTime().GetTime();
  auto tick = [&](int64_t t, float price) {
    CTick k;
    k.m_TimeCurrent.m_time = CGmtTime(t);
    k.m_fPriceNew = price;
    k.m_fVolume = 100;
    return k;
  };
  const struct {
    int yesterday, today;
    int firstShown;  // index into today's ticks shown in row 5
    int rowsShown;
  } cases[] = {{0, 25, 15, 10}, {30, 4, 0, 4}};
  for (const auto& c : cases) {
    ticks.RemoveAll();
    for (int i = 0; i < c.yesterday; ++i) ticks.Add(tick(now - 86400 * 3 + i, 1.f));
    for (int i = 0; i < c.today; ++i) ticks.Add(tick(now - 600 + i, 2.f + i));
    v->UpdateTradeRecords(false);
    for (int k = 0; k < 10; ++k) {
      auto* cell = dynamic_cast<CGridCellTick*>(v->GetPageGrid().GetCell(5 + k, 4));
      ASSERT_NE(cell, nullptr);
      if (k < c.rowsShown) {
        EXPECT_EQ(cell->m_StrRight.Left(cell->m_StrRight.Find(u"(")),
                  Float2String(2.f + c.firstShown + k, m->m_iSaveDec, 0, 1, 0))
            << c.today << " row " << k;
      } else {
        EXPECT_EQ(cell->m_StrRight, u"") << c.today << " row " << k;
      }
    }
  }
}

TEST_F(BigLucky, TheAShareRowTheSummaryLinkAndTheFreeText) {
  // opened as a user opens it (nothing asked for by the test): the panel asks for what its A-share
  // row needs, the A share the market pairs with 00001 and the day's rate
  auto* v = OpenByCommand<CIoViewBigLucky>(33379);
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(u"00001");
  ASSERT_TRUE(Until([&] { return v->GetCurrentMerch() == m; }));
  CMerch* a = Merch(u"600000", 1);
  CMerch* rate = Merch(u"CNYHKD", 2006);
  ASSERT_TRUE(a && rate);
  ASSERT_TRUE(Until([&] {
    return m->m_pRealtimePrice && a->m_pRealtimePrice && rate->m_pRealtimePrice && Text(v, 26, 7).Trim() != u"-" &&
           Text(v, 27, 0).Left(3) == u"简介:";
  })) << _UnicodeToUtf8(Text(v, 26, 7));
  Detach(v);
  v->UpdateAHRow();
  const int d = m->m_iSaveDec;
  const float last = a->m_pRealtimePrice->m_fPriceNew, h = m->m_pRealtimePrice->m_fPriceNew;
  EXPECT_EQ(Text(v, 26, 1), u"600000");
  EXPECT_EQ(Text(v, 26, 3), Float2String_Cn(last, d, 0, 1, 0));
  EXPECT_EQ(Text(v, 26, 7).Trim(),
            Float2String_Cn(last * rate->m_pRealtimePrice->m_fPriceNew - h, d, 0, 1, 0).Trim());
  EXPECT_GT(rate->m_pRealtimePrice->m_fPriceNew, 0.5f);
  // the H share's own quote moves the difference as well
  m->m_pRealtimePrice->m_fPriceNew = h + 1.f;
  v->OnVDataRealtimePriceUpdate(m);
  EXPECT_EQ(Text(v, 26, 7).Trim(),
            Float2String_Cn(last * rate->m_pRealtimePrice->m_fPriceNew - (h + 1.f), d, 0, 1, 0).Trim());
  // the summary: a long one gets "..." and the link cell; the scheme's font stays
  CString summary;
  for (int i = 0; i < 200; ++i) summary += static_cast<char16_t>(u'甲' + i % 10);
  m->m_StrSummary = summary;
  const LONG schemeHeight = CFaceScheme::Instance()->GetSysFont(ESFSmall)->lfHeight;
  v->UpdateSummaryLine(true);
  EXPECT_EQ(Text(v, 27, 7), u"[详细]");
  EXPECT_EQ(Text(v, 27, 0).Right(3), u"...");
  const CString tip = v->GetPageGrid().GetCell(27, 7)->GetTipText();
  EXPECT_EQ(tip.Find(u"\r\n"), 80);
  EXPECT_EQ(tip.Find(u"\r\n", 82), 160);
  EXPECT_EQ(CFaceScheme::Instance()->GetSysFont(ESFSmall)->lfHeight, schemeHeight);
  EXPECT_EQ(v->GetPageGrid().GetCell(27, 7)->GetFont()->lfHeight, -12);
  m->m_StrSummary = u"短的";
  v->UpdateSummaryLine(true);
  EXPECT_EQ(Text(v, 27, 0), u"短的");
  EXPECT_EQ(Text(v, 27, 7), u" ");
  // free text: two blanks after the 19th character
  m->m_StrFreeText = u"一二三四五六七八九十一二三四五六七八九甲乙丙丁戊己";
  v->UpdateFreeTextLine(true);
  EXPECT_EQ(Text(v, 15, 1), u"一二三四五六七八九十一二三四五六七八九  甲乙丙丁戊己");
}

// A share's warrants line as the user reads it: the warrants and the bull and bear certificates the
// market links to it, in its order (the certificates were left out); a growth-board share's is empty.
TEST_F(BigLucky, TheWarrantsLineListsTheSharesWarrantsAndCertificates) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  // two main-board shares and a growth-board share, none with an auction strip above the page (the
  // panel's height shows the whole page)
  struct T_Case {
    int market;
    std::string code;
    bool certificates;  // the market links some to it
  };
  std::vector<T_Case> cases;
  for (uint16_t market : {2002, 2002, 2003})
    for (const peers::SimMerch* m : m_server.Market().MerchsOf(market))
      if (!(m->flags & (512 | 1024)) &&
          std::none_of(cases.begin(), cases.end(), [&](const T_Case& c) { return c.code == m->code; })) {
        cases.push_back({market, m->code, market == 2002});
        break;
      }
  ASSERT_EQ(cases.size(), 3u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const peers::SimMerch* sim = m_server.Market().Find(static_cast<uint16_t>(c.market), c.code);
    ASSERT_NE(sim, nullptr);
    const std::vector<std::string> truth = WarrantCodes(*sim);
    ASSERT_EQ(std::any_of(truth.begin(), truth.end(),
                          [&](const std::string& code) { return m_server.Market().Find(2007, code) != nullptr; }),
              c.certificates);
    CMerch* m = Merch(qtstr::FromUtf8(c.code).GetString(), c.market);
    ASSERT_NE(m, nullptr);
    v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    v->RequestViewData();
    // the links answered and taken in, then the line read from the screen once
    ASSERT_TRUE(Until([&] {
      return v->GetCurrentMerch() == m && (truth.empty() || m->m_aLinkMerchs.GetSize() > 0) &&
             v->GetWarrantList().GetSize() == static_cast<INT_PTR>(truth.size());
    })) << v->GetWarrantList().GetSize() << " in the panel's list, " << truth.size() << " linked";
    qtest::TextRecording recording;
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump(20);
    const qtest::ScreenText screen = qtest::ReadScreenText(v->m_hWnd);
    const std::vector<std::string> shown = ShownWarrantLine(screen);
    EXPECT_EQ(shown, truth) << "the line as shown, then as linked\n" << screen.Dump();
    if (&c == &cases.front()) SavePicture(v, "hkviews_biglucky_warrants_line.png");
  }
}

TEST_F(BigLucky, WarrantPagesMoveByAPageAndGreyTheirLabelsAtTheEnds) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  CMerch* m = Merch(u"00001");
  // thirty warrants of the warrant market and one other stock
  CArray<CMerch*> links;
  links.Add(Merch(u"00002"));
  for (int i = 0; i < 30; ++i) links.Add(Merch(u"10001", 2004));
  m->m_aLinkMerchs.Copy(links);
  v->ResetWarrantList(false);  // as a merch change leaves it
  v->OnVDataLinkMerchUpdate(m);
  EXPECT_EQ(v->GetWarrantList().GetSize(), 30) << "the stock is left out";
  EXPECT_EQ(v->GetWarrantPageSize(), 27);
  EXPECT_EQ(v->GetFirstWarrant(), 0);
  EXPECT_EQ(v->GetLastWarrant(), 26);
  const COLORREF grey = ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION), active = v->GetIoViewColor(ESCOtherFilds);
  EXPECT_EQ(v->GetPageGrid().GetCell(29, 0)->GetTextClr(), grey);
  EXPECT_EQ(v->GetPageGrid().GetCell(30, 0)->GetTextClr(), active);
  auto* line = dynamic_cast<CGridCellComplex*>(v->GetPageGrid().GetCell(28, 1));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetItems().size(), 9u);
  v->TurnWarrantPage(0);
  EXPECT_EQ(v->GetFirstWarrant(), 3);
  EXPECT_EQ(v->GetLastWarrant(), 29);
  EXPECT_EQ(v->GetPageGrid().GetCell(29, 0)->GetTextClr(), active);
  EXPECT_EQ(v->GetPageGrid().GetCell(30, 0)->GetTextClr(), grey);
  v->TurnWarrantPage(1);
  EXPECT_EQ(v->GetFirstWarrant(), 0);
  m->m_aLinkMerchs.RemoveAll();
}

TEST_F(BigLucky, AWarrantTakesTheWarrantCaptionsAndFollowsItsUnderlyingOnce) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  Detach(v);
  CMerch* w = Merch(u"10001", 2004);
  ASSERT_NE(w, nullptr);
  w->m_uiMerchFlags |= 256;
  v->OnVDataMerchChanged(w->m_iMarketId, w->m_StrMerchCode, w);
  ASSERT_EQ(v->GetCurrentMerch(), w);
  EXPECT_EQ(Text(v, 8, 0), u"换股比");
  EXPECT_EQ(Text(v, 10, 2), u"到期日");
  EXPECT_EQ(Text(v, 14, 2), u"月低");
  // the server's warrant terms: exercise price and expiry, lot and currency
  const peers::SimMerch* sim = m_server.Market().Find(2004, "10001");
  EXPECT_EQ(Text(v, 9, 1), Float2String(sim->strike, w->m_iSaveDec, 0, 1, 0));
  EXPECT_EQ(Text(v, 10, 3), CString(std::to_string(sim->expiry).c_str()));
  EXPECT_EQ(Text(v, 14, 1), u"HKD");
  // the first linked merch may be missing; then the stock is found
  CArray<CMerch*> links;
  links.Add(Merch(u"00005"));
  w->m_aLinkMerchs.Copy(links);
  v->OnVDataLinkMerchUpdate(w);
  v->OnVDataLinkMerchUpdate(w);
  EXPECT_EQ(v->GetUnderlying(), Merch(u"00005"));
  CArray<CSmartAttendMerch, CSmartAttendMerch&> attended;
  v->GetSmartAttendMerchs(attended);
  int times = 0;
  for (int i = 0; i < attended.GetSize(); ++i) times += attended[i].m_pMerch == Merch(u"00005");
  EXPECT_EQ(times, 1) << "attended once however often the links come";
  links.RemoveAll();
  links.Add(nullptr);
  w->m_aLinkMerchs.Copy(links);
  v->OnVDataLinkMerchUpdate(w);  // no crash on a missing first entry
  w->m_aLinkMerchs.RemoveAll();
  // back to a stock: the stock captions again, (14,2) empty
  v->OnVDataMerchChanged(2002, u"00001", Merch(u"00001"));
  EXPECT_EQ(Text(v, 8, 0), u"市盈率");
  EXPECT_EQ(Text(v, 14, 2), u"");
  w->m_uiMerchFlags &= ~256u;
}

TEST_F(BigLucky, TheSameMerchOrOneWithoutTheHongKongFlagChangesNothing) {
  CIoViewBigLucky* v = Panel();
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(u"00001");
  CMerch* a = Merch(u"600003", 1);
  ASSERT_NE(a, nullptr);
  // the summary and the links are asked by the panel's requests alone: the
  // opening's own requests have reached the server once the count stays put
  int before = -1;
  for (int same = 0, round = 0; same < 5 && round < 200; ++round) {
    mftest::Pump(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int now = m_server.RequestCount(155) + m_server.RequestCount(157);
    same = now == before ? same + 1 : 0;
    before = now;
  }
  v->OnVDataMerchChanged(1, u"600003", a);
  EXPECT_EQ(v->GetCurrentMerch(), m);
  v->OnVDataMerchChanged(2002, u"00001", m);
  EXPECT_EQ(v->GetCurrentMerch(), m);
  EXPECT_EQ(Text(v, 0, 0), u"1");
  mftest::Pump(20);
  EXPECT_EQ(m_server.RequestCount(155) + m_server.RequestCount(157), before) << "nothing is asked";
}

}  // namespace
