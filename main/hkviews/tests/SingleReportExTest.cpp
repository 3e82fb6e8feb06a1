// The single-stock detail report in the running frame over the loopback quote
// server: its two page layouts and their rebuild, border lines, the quote cells
// and the index bar, the last four trades, the summary and free text, the block
// command and its picture.
#include "BlockManager.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "HKTestSupport.h"
#include "IoViewSingleReportEx.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "RealtimePrice.h"
#include "ScreenTextWindow.h"

namespace {

class SingleReportEx : public hktest::HKFrame {
 protected:
  CIoViewSingleReportEx* Report() {
    auto* v = OpenByCommand<CIoViewSingleReportEx>(33361);
    if (!v) return nullptr;
    CMerch* m = Merch(u"00001");
    if (!Until([&] { return v->GetCurrentMerch() == m; })) return nullptr;
    v->RequestViewData();
    if (!Until([&] { return m->m_pRealtimePrice && v->GetPageGrid().GetItemText(5, 2) != u""; })) return nullptr;
    return v;
  }
  void Detach(CIoViewBase* v) { m_pHarness->Center().RemoveViewListener(v); }
  static CString Text(CIoViewSingleReportEx* v, int r, int c) { return v->GetPageGrid().GetItemText(r, c); }
  static bool Merged(CIoViewSingleReportEx* v, int r, int c, int orow, int ocol) {
    const CCellID o = v->GetPageGrid().GetMergeOrigin(r, c);
    return o.row == orow && o.col == ocol;
  }
  static DWORD Borders(CIoViewSingleReportEx* v, int r, int c) {
    auto* cell = dynamic_cast<CGridCellSys*>(v->GetPageGrid().GetCell(r, c));
    return cell ? cell->GetBorderFlags() : 0;
  }
};

TEST_F(SingleReportEx, TheReportOpensInTheFrameWithItsStockCaptionsAndCells) {
  for (int i = 0; i < 160; ++i) m_server.StepMarket();
  CIoViewSingleReportEx* v = Report();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetPageGrid().GetRowCount(), 23);
  EXPECT_EQ(v->GetPageGrid().GetColumnCount(), 13);
  EXPECT_EQ(v->GetWarrantsPerLine(), 14);
  EXPECT_EQ(v->GetWarrantPageSize(), 42);
  const struct {
    int row, col;
    const char16_t* text;
  } captions[] = {{0, 8, u"I EP"},        {1, 8, u"I EV"},     {2, 0, u"今日最高/最低"}, {6, 0, u"成交股数"},
                  {11, 0, u"均价"},       {20, 0, u"认股证页:"}, {21, 0, u"前页"},          {22, 0, u"后页"},
                  {4, 5, u"买入经纪编号"}, {0, 0, u"1"}};
  for (const auto& c : captions) EXPECT_EQ(Text(v, c.row, c.col), c.text) << c.row << "," << c.col;
  auto* buy = dynamic_cast<CGridCellSelBuy*>(v->GetPageGrid().GetCell(4, 3));
  auto* sell = dynamic_cast<CGridCellSelBuy*>(v->GetPageGrid().GetCell(4, 4));
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(sell, nullptr);
  EXPECT_EQ(buy->m_StrUpper, u"买入");
  EXPECT_EQ(sell->m_StrUpper, u"卖出  ");
  EXPECT_NE(dynamic_cast<CGridCellIndex*>(v->GetPageGrid().GetCell(2, 5)), nullptr);
  // high/low drawn as one text, the market's; the broker queue in rows 6-15 from column 5
  CMerch* m = Merch(u"00001");
  EXPECT_EQ(Text(v, 2, 4).Right(2), u"  ");
  {
    qtest::TextRecording recording;
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump(20);
    const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
    const peers::SimQuote q = m_server.Market().Quote(SimIndex("00001"));
    EXPECT_EQ(shown.RightOf("今日最高/最低"), qtstr::ToUtf8(Float2String_Cn(q.high, m->m_iSaveDec, 0, 1, 0) + u"/" +
                                                            Float2String_Cn(q.low, m->m_iSaveDec, 0, 1, 0)))
        << shown.Dump();
  }
  ASSERT_TRUE(Until([&] { return v->GetPageGrid().GetItemData(6, 5) != 0; }));
  SavePicture(v, "hkviews_single_report_ex.png");
}

TEST_F(SingleReportEx, TheAveragesStrengthAndOscillatorFollowTheDayBars) {
  CIoViewSingleReportEx* v = Report();
  ASSERT_NE(v, nullptr);
  CMerch* m = Merch(u"00001");
  ASSERT_TRUE(Until([&] { return m->m_pFinanceDataNew && Text(v, 18, 6) != u""; }));
  // by hand from the market's day bars before today
  const auto days = m_server.Market().DayBars(SimIndex("00001"), m_server.Market().Today() - 1, 51);
  ASSERT_GE(days.size(), 51u);
  double ten = 0, fifty = 0, up = 0, moves = 0;
  for (size_t i = days.size() - 50; i < days.size(); ++i) fifty += days[i].close;
  for (size_t i = days.size() - 10; i < days.size(); ++i) {
    ten += days[i].close;
    const double d = double(days[i].close) - days[i - 1].close;
    up += std::max(d, 0.0), moves += std::fabs(d);
  }
  const int dec = m->m_iSaveDec;
  const float avg10 = float(ten / 10);
  // as the report draws them, beside their labels
  qtest::TextRecording recording;
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump(20);
  const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
  const struct {
    const char* label;
    float truth;
  } figures[] = {{"十天均线", avg10},
                 {"五十天均线", float(fifty / 50)},
                 {"十天强弱指数", float(100 * up / moves)},
                 {"十天摆动指数", days.back().close - avg10}};
  for (const auto& f : figures)
    EXPECT_EQ(shown.RightOf(f.label), qtstr::ToUtf8(Float2String(f.truth, dec, 0, 1, 0))) << f.label << "\n"
                                                                                          << shown.Dump();
  SavePicture(v, "hkviews_single_report_ex_averages.png");
}

TEST_F(SingleReportEx, AWarrantRebuildsTheLayoutAndAStockAfterAStockDoesNot) {
  CIoViewSingleReportEx* v = Report();
  ASSERT_NE(v, nullptr);
  Detach(v);
  // the borders of the stock layout end at row 17
  EXPECT_NE(Borders(v, 17, 0) & 16u, 0u);
  EXPECT_NE(Borders(v, 16, 5) & 16u, 0u);
  // a stock after a stock: the merged areas stay, the figures of rows 18-19 go
  v->GetPageGrid().SetItemText(18, 2, u"12.34");
  v->GetPageGrid().SetItemText(19, 11, u"5.6");
  v->OnVDataMerchChanged(2002, u"00005", Merch(u"00005"));
  EXPECT_EQ(Text(v, 18, 2), u"");
  EXPECT_NE(Text(v, 19, 11), u"5.6");
  EXPECT_EQ(Text(v, 18, 0), u"52周高价:");
  EXPECT_TRUE(Merged(v, 2, 12, 2, 5));
  EXPECT_TRUE(Merged(v, 17, 11, 17, 0));
  EXPECT_TRUE(Merged(v, 9, 1, 9, 0));
  CMerch* w = Merch(u"10001", 2004);
  ASSERT_NE(w, nullptr);
  w->m_uiMerchFlags |= 256;
  v->OnVDataMerchChanged(2004, u"10001", w);
  ASSERT_EQ(v->GetCurrentMerch(), w);
  // two caption-and-figure halves in rows 2 and 3, the selections over rows 4-5
  EXPECT_TRUE(Merged(v, 2, 8, 2, 5));
  EXPECT_TRUE(Merged(v, 2, 12, 2, 9));
  EXPECT_TRUE(Merged(v, 5, 3, 4, 3));
  EXPECT_FALSE(Merged(v, 6, 3, 4, 3));
  EXPECT_EQ(Text(v, 2, 5).Left(6), u"  换股比率");
  EXPECT_EQ(Text(v, 22, 0), u"");
  EXPECT_EQ(Text(v, 19, 0), u"认股证页:");
  // no bid or ask of the stock before
  auto* buy = dynamic_cast<CGridCellSelBuy*>(v->GetPageGrid().GetCell(4, 3));
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->m_StrLower, u"");
  // the borders of the warrant layout end at row 16
  EXPECT_NE(Borders(v, 16, 0) & 16u, 0u);
  EXPECT_EQ(Borders(v, 17, 0) & 16u, 0u);
  SavePicture(v, "hkviews_single_report_ex_warrant.png");
  // back to a stock: the creation merges again, so the link cell keeps its place
  v->OnVDataMerchChanged(2002, u"00001", Merch(u"00001"));
  EXPECT_TRUE(Merged(v, 2, 12, 2, 5));
  EXPECT_TRUE(Merged(v, 9, 1, 9, 0));
  EXPECT_TRUE(Merged(v, 17, 11, 17, 0));
  EXPECT_TRUE(Merged(v, 17, 12, 17, 12)) << "the [详细] cell is its own";
  EXPECT_TRUE(Merged(v, 6, 3, 4, 3));
  w->m_uiMerchFlags &= ~256u;
}

// A growth-board share and an exchange-traded fund are shares, as a main-board share is: their
// page is the stock layout (52-week figures, no conversion ratio), a warrant's the warrant layout
// (they were shown a warrant's page, its ratio and leverage empty).
TEST_F(SingleReportEx, GrowthBoardSharesAndFundsTakeTheStockLayout) {
  CIoViewSingleReportEx* v = Report();
  ASSERT_NE(v, nullptr);
  const struct {
    int market;
    const char16_t* code;
    bool stock;
  } cases[] = {{2003, u"08001", true}, {2004, u"10001", false}, {2018, u"02800", true}, {2002, u"00005", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.market);
    CMerch* m = Merch(c.code, c.market);
    ASSERT_NE(m, nullptr);
    const DWORD flags = m->m_uiMerchFlags;
    m->m_uiMerchFlags |= 256;
    v->OnVDataMerchChanged(c.market, c.code, m);
    ASSERT_EQ(v->GetCurrentMerch(), m);
    v->RequestViewData();
    ASSERT_TRUE(Until([&] { return m->m_pRealtimePrice != nullptr; }));
    qtest::TextRecording recording;
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    mftest::Pump(20);
    const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
    EXPECT_EQ(shown.FindContaining("52周高价") != nullptr, c.stock) << shown.Dump();
    EXPECT_EQ(shown.FindContaining("换股比率") != nullptr, !c.stock) << shown.Dump();
    // a share's warrants line lists warrants and certificates only (a growth-board share and a fund
    // listed three shares of their own market there)
    if (const auto first = c.stock ? shown.RightOf("认股证页:") : std::nullopt) {
      EXPECT_TRUE(m_server.Market().Find(2004, *first) || m_server.Market().Find(2007, *first)) << *first;
    }
    if (c.market == 2003) SavePicture(v, "hkviews_single_report_ex_growth_board.png");
    m->m_uiMerchFlags = flags;
  }
}

TEST_F(SingleReportEx, TheIndexBarTheTradesTheSummaryAndTheFreeText) {
  CIoViewSingleReportEx* v = Report();
  ASSERT_NE(v, nullptr);
  Detach(v);
  // index quotes: two decimals whatever the merch's own
  CMerch* hsi = v->GetIndexMerch(0);
  ASSERT_NE(hsi, nullptr);
  ASSERT_TRUE(Until([&] { return hsi->m_pRealtimePrice != nullptr; }));
  CRealtimePrice& iq = *hsi->m_pRealtimePrice;
  const struct {
    float latest, close;
    const char16_t *price, *change;
  } quotes[] = {{20000.5f, 19950.25f, u"20000.50", nullptr},
                {0.f, 19950.25f, u"19950.25", u"-"},
                {20000.5f, 0.f, u"20000.50", u" "}};
  for (const auto& c : quotes) {
    iq.m_fPriceNew = c.latest;
    iq.m_fPricePrevClose = c.close;
    CString price, change;
    CIoViewSingleReportEx::FormatIndexQuote(hsi, price, change);
    EXPECT_EQ(price, c.price);
    EXPECT_EQ(change, c.change ? CString(c.change) : Float2SymbolString(50.25f, 0, 2, 0, 1, 0, 0));
  }
  CString price, change;
  CIoViewSingleReportEx::FormatIndexQuote(nullptr, price, change);
  EXPECT_EQ(price, u"-");
  v->OnIndexMerchUpdate(hsi);
  auto* bar = dynamic_cast<CGridCellIndex*>(v->GetPageGrid().GetCell(2, 5));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_aTexts[1], u"20000.50");
  // trade marks
  CTick t;
  t.m_eTradeKind = 5;
  t.m_eTradeDirection = 2;
  EXPECT_EQ(CIoViewSingleReportEx::GetTradeMark(&t), u"A");
  t.m_eTradeDirection = 0;
  EXPECT_EQ(CIoViewSingleReportEx::GetTradeMark(&t), u" ");
  t.m_eTradeKind = 4;
  EXPECT_EQ(CIoViewSingleReportEx::GetTradeMark(&t), u"M");
  // three trades today after yesterday's: rows 13-15, row 16 empty
  CMerch* m = Merch(u"00001");
  if (!m->m_pMerchTimeSales) {
    m->m_pMerchTimeSales = new CMerchTimeSales();
    m->m_pMerchTimeSales->m_iMarketId = m->m_iMarketId;
    m->m_pMerchTimeSales->m_StrMerchCode = m->m_StrMerchCode;
  }
  CArray<CTick>& ticks = m->m_pMerchTimeSales->m_Ticks;
  ticks.RemoveAll();
  const int64_t now = m_pHarness->Center().GetServerTime().GetTime();
  for (int i = 0; i < 5; ++i) {
    CTick k;
    k.m_TimeCurrent.m_time = CGmtTime(now - 86400 * 3 + i);
    k.m_fPriceNew = 1.f;
    ticks.Add(k);
  }
  for (int i = 0; i < 3; ++i) {
    CTick k;
    k.m_TimeCurrent.m_time = CGmtTime(now - 60 + i);
    k.m_fPriceNew = 2.f + i;
    k.m_fVolume = 100;
    ticks.Add(k);
  }
  v->UpdateTradeRecords(true);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(Text(v, 13 + j, 2), Float2String(2.f + j, m->m_iSaveDec, 0, 1, 0)) << j;
  EXPECT_EQ(Text(v, 16, 2), u"");
  // a long summary is cut at 36 characters at most
  CString summary;
  for (int i = 0; i < 200; ++i) summary += static_cast<char16_t>(u'甲' + i % 10);
  m->m_StrSummary = summary;
  v->UpdateSummaryLine(true);
  EXPECT_LE(Text(v, 17, 0).GetLength(), 36 + 3);
  EXPECT_EQ(Text(v, 17, 0).Right(3), u"...");
  EXPECT_EQ(Text(v, 17, 12), u"[详细]");
  // free text of 25 characters: 19 and 6
  m->m_StrFreeText = u"一二三四五六七八九十一二三四五六七八九甲乙丙丁戊己";
  v->UpdateFreeTextLine(true);
  EXPECT_EQ(Text(v, 16, 5).GetLength(), 19);
  EXPECT_EQ(Text(v, 16, 9), u"甲乙丙丁戊己");
}

TEST_F(SingleReportEx, AFontChangeKeepsTheCaptionsAColourOrSkinChangeRewritesThem) {
  CIoViewSingleReportEx* v = Report();
  ASSERT_NE(v, nullptr);
  Detach(v);
  const struct {
    int kind;
    const char16_t* caption;
  } cases[] = {{0, u"旧"}, {1, u"今日最高/最低"}, {2, u"今日最高/最低"}};
  for (const auto& c : cases) {
    v->GetPageGrid().SetItemText(2, 0, u"旧");
    v->OnSkinUpdateMsg(c.kind);
    EXPECT_EQ(Text(v, 2, 0), c.caption) << c.kind;
    EXPECT_EQ(Text(v, 0, 0), u"1") << c.kind;
  }
}

TEST_F(SingleReportEx, TheFirstBlockCommandAddsTheMerchToTheFirstBlock) {
  CIoViewSingleReportEx* v = Report();
  ASSERT_NE(v, nullptr);
  CUserBlockManager* users = CUserBlockManager::Instance();
  CArray<T_Block, T_Block&> blocks;
  users->GetBlocks(blocks);
  ASSERT_GT(blocks.GetSize(), 0);
  CMerch* m = Merch(u"00001");
  users->DelMerchFromUserBlock(m, blocks[0].m_StrName);
  v->SendMessage(WM_COMMAND, 41001, 0);
  EXPECT_TRUE(users->HaveMerchInBlock(m, blocks[0].m_StrName));
  users->DelMerchFromUserBlock(m, blocks[0].m_StrName);
}

}  // namespace

namespace {

TEST_F(SingleReportEx, AtHalfWidthTheRightHandColumnsScrollIn) {
  CIoViewSingleReportEx* v = Report();
  ASSERT_NE(v, nullptr);
  v->MoveWindow(0, 0, 640, 620);
  mftest::Pump(20);
  CGridCtrl& g = v->GetPageGrid();
  CRect client, last;
  g.GetClientRect(&client);
  ASSERT_GT(g.GetVirtualWidth(), client.Width());
  ASSERT_TRUE(v->GetPageHBar().IsWindowVisible()) << "no bar to scroll the right-hand columns in";
  // the bar's right arrow, clicked as a user does, brings the last column in
  for (int i = 0; i < 40; ++i) v->GetPageHBar().ScrollRight();
  mftest::Pump(20);
  ASSERT_TRUE(g.GetCellRect(5, CIoViewSingleReportEx::kDetailCols - 1, &last));
  EXPECT_GE(last.left, client.left);
  EXPECT_LE(last.right, client.right);
  SavePicture(v, "hkviews_single_report_ex_half.png");
}

}  // namespace
