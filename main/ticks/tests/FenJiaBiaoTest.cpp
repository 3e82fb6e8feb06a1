// The volume-by-price view against the real data centre and the loopback
// quote server: the price levels of the day's ticks against a hand
// computation, the groups and their reading order, one group without strip
// and header, and the workspace element.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CalchubHarness.h"
#include "FloatFormat.h"
#include "GoldenImage.h"
#include "IoViewFenJiaBiao.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "ScreenTextWindow.h"
#include "TicksTestSupport.h"

using namespace tickstest;

namespace {

class FenJiaBiao : public TicksTest {
 protected:
  CIoViewFenJiaBiao* Show(int w, int h, size_t ticks = 150) {
    StartQuotes();
    TradeUntil(1, "600006", ticks);
    auto* v = MakeView<CIoViewFenJiaBiao>(w, h);
    if (!v) return nullptr;
    m_pMerch = Merch(1, "600006");
    if (!m_pMerch) return nullptr;
    v->OnVDataMerchChanged(0, m_pMerch->m_StrMerchCode, m_pMerch);
    v->RequestViewData();
    const size_t want = m_pServer->Market().Ticks(SimIndex(1, "600006")).size();
    if (!calchubtest::CCalchubHarness::PumpUntil(
            [&] { return static_cast<size_t>(v->GetTicks().GetSize()) >= want && v->GetLevels().GetSize() > 0; }, 30000))
      return nullptr;
    return v;
  }
  CMerch* m_pMerch = nullptr;
};

TEST_F(FenJiaBiao, TheLevelsAreTheDaysDistinctPricesHighestFirstWithTheirSums) {
  CIoViewFenJiaBiao* v = Show(900, 500);
  ASSERT_NE(v, nullptr);
  // by hand: price -> volume, amount, buy volume, sell volume
  struct Sums {
    float volume = 0, amount = 0, buy = 0, sell = 0;
  };
  std::map<float, Sums, std::greater<float>> hand;
  for (const CTick& t : v->GetTicks()) {
    Sums& s = hand[t.m_fPriceNew];
    s.volume += t.m_fVolume;
    s.amount += t.m_fAmount;
    if (t.m_eTradeDirection == 2) s.buy += t.m_fVolume;
    if (t.m_eTradeDirection == 1) s.sell += t.m_fVolume;
  }
  const CArray<CIoViewFenJiaBiao::T_TickStatistic>& levels = v->GetLevels();
  ASSERT_EQ(static_cast<size_t>(levels.GetSize()), hand.size());
  ASSERT_GE(levels.GetSize(), 3);
  const float refer = v->GetTradingDayInfo().GetPrevReferPrice();
  ASSERT_NE(refer, 0.f);
  float max = 0;
  INT_PTR i = 0;
  for (const auto& [price, s] : hand) {
    const CIoViewFenJiaBiao::T_TickStatistic& l = levels[i++];
    EXPECT_EQ(l.m_fPrice, price);
    EXPECT_FLOAT_EQ(l.m_fVolume, s.volume) << price;
    EXPECT_FLOAT_EQ(l.m_fAmount, s.amount) << price;
    EXPECT_FLOAT_EQ(l.m_fBuyVolume, s.buy) << price;
    EXPECT_FLOAT_EQ(l.m_fSellVolume, s.sell) << price;
    EXPECT_LE(l.m_fBuyVolume + l.m_fSellVolume, l.m_fVolume);
    EXPECT_EQ(l.m_iColor, price > refer ? ESCRise : price < refer ? ESCFall : ESCKeep) << price;
    max = std::max(max, s.volume);
  }
  EXPECT_FLOAT_EQ(v->GetMaxVolume(), max);
  // the busiest level's bar is full
  for (int r = v->GetGrid().GetFixedRowCount(); r < v->GetGrid().GetRowCount(); ++r)
    for (int c = 0; c < v->GetGrid().GetColumnCount(); c += 4) {
      const int at = v->LevelIndexOf(r, c);
      if (at >= 0 && at < levels.GetSize() && levels[at].m_fVolume == max) {
        EXPECT_EQ(CString(v->GetGrid().GetItemText(r, c + 2)), CString(u"1.000000"));
      }
    }
  ASSERT_TRUE(SavePicture("ticks_fen_jia_biao"));
  // an unchanged tick window rebuilds nothing
  const float first = levels[0].m_fVolume;
  v->OnVDataMerchTimeSalesUpdate(m_pMerch, 0);
  EXPECT_EQ(v->GetLevels()[0].m_fVolume, first);
}

TEST_F(FenJiaBiao, GroupsReadDownEachGroupOfThePageAndOneGroupHasNoStripOrHeader) {
  // a day long enough that its levels fill more than one group
  CIoViewFenJiaBiao* v = Show(900, 600, 3200);
  ASSERT_NE(v, nullptr);
  int gw = 0;
  ASSERT_TRUE(v->GetGroupWidth(gw));
  // three groups, more rows in sight than levels per group
  m_pHost->MoveWindow(0, 0, 3 * gw + gw / 2, 600);
  Pump();
  ASSERT_EQ(v->GetGroupCount(), 3);
  EXPECT_FALSE(v->GetTitleRect().IsRectEmpty());
  EXPECT_EQ(v->GetGrid().GetFixedRowCount(), 1);
  ASSERT_LT(v->GetLevels().GetSize(), 3 * 20);
  EXPECT_EQ(v->GetGrid().GetRowCount(), 51) << "at least 50 data rows";
  // a group's rows are those seen whole: the next group goes on from the last level seen, and a row
  // the view's bottom cuts shows none (its level would be seen nowhere)
  // (a height that cuts the last row in sight)
  for (int h = 600; h < 650 && v->GetGrid().GetVisibleNonFixedCellRange().GetMaxRow() ==
                                  v->GetGrid().GetFullyVisibleNonFixedCellRange().GetMaxRow();
       h += 3) {
    m_pHost->MoveWindow(0, 0, 3 * gw + gw / 2, h);
    Pump();
  }
  const CCellRange vis = v->GetGrid().GetVisibleNonFixedCellRange();
  const CCellRange whole = v->GetGrid().GetFullyVisibleNonFixedCellRange();
  ASSERT_TRUE(vis.IsValid());
  ASSERT_TRUE(whole.IsValid());
  ASSERT_GT(vis.GetMaxRow(), whole.GetMaxRow()) << "no row cut by the bottom";
  const int top = vis.GetMinRow(), rows = whole.GetMaxRow() - top + 1;
  for (int col : {0, 4, 8})
    for (int row = whole.GetMaxRow() + 1; row <= vis.GetMaxRow(); ++row)
      EXPECT_EQ(v->LevelIndexOf(row, col), -1) << "row " << row << " cut by the bottom, group " << col / 4;
  ASSERT_GT(v->GetLevels().GetSize(), rows) << "the second group shows levels";
  if (vis.GetMaxRow() >= top + rows)
    for (int c = 0; c < v->GetGrid().GetColumnCount(); ++c) {
      EXPECT_EQ(v->LevelIndexOf(top + rows, c), -1) << c;
      EXPECT_TRUE(CString(v->GetGrid().GetItemText(top + rows, c)).IsEmpty()) << c;
    }
  struct Case {
    int row, col, level;
  };
  const Case cases[] = {{top, 0, 0}, {top + 1, 1, 1}, {top, 4, rows}, {top + 2, 8, 2 * rows + 2}, {top, 11, 2 * rows}};
  for (const Case& c : cases) EXPECT_EQ(v->LevelIndexOf(c.row, c.col), c.level) << c.row << "," << c.col;
  // the cells show those levels; past the levels they stay empty
  const CArray<CIoViewFenJiaBiao::T_TickStatistic>& levels = v->GetLevels();
  for (const Case& c : cases) {
    if (c.col % 4 != 0) continue;
    const CString text(v->GetGrid().GetItemText(c.row, c.col));
    if (c.level < levels.GetSize())
      EXPECT_EQ(text, Float2String(levels[c.level].m_fPrice, m_pMerch->m_iSaveDec, 0, 0, 0));
    else
      EXPECT_TRUE(text.IsEmpty());
  }
  EXPECT_EQ(CString(v->GetGrid().GetItemText(0, 1)), CString(u"成交量"));
  // the unit words of the language the program starts in: 万, never 萬
  {
    int wan = 0;
    for (int r = 0; r < v->GetGrid().GetRowCount(); ++r)
      for (int c = 0; c < v->GetGrid().GetColumnCount(); ++c) {
        const CString text(v->GetGrid().GetItemText(r, c));
        EXPECT_EQ(text.Find(u"萬"), -1) << r << "," << c << " " << qtstr::ToUtf8(text);
        wan += text.Find(u"万") >= 0;
      }
    EXPECT_GT(wan, 0);
  }
  ASSERT_TRUE(SavePicture("ticks_fen_jia_biao_groups"));
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "ticks_fen_jia_biao_groups.png", "term_ticks/fen-jia-biao-groups",
                                   {16, 600}));

  // one and a half groups: one group, no strip, no header, a row per level
  m_pHost->MoveWindow(0, 0, gw + gw / 2, 600);
  Pump();
  EXPECT_EQ(v->GetGroupCount(), 1);
  EXPECT_TRUE(v->GetTitleRect().IsRectEmpty());
  EXPECT_EQ(v->GetGrid().GetFixedRowCount(), 0);
  EXPECT_EQ(v->GetGrid().GetRowCount(), levels.GetSize());
}

// Read down the groups, the prices a user sees are the levels highest first
// with none left out, at every height: a row cut by the bottom edge, even by
// one pixel, shows no level (its bar would stand at the edge without its
// figures and the next group would start a price lower).
TEST_F(FenJiaBiao, EveryHeightShowsTheLevelsInOrderWithNoneLeftOutAtTheBottom) {
  CIoViewFenJiaBiao* v = Show(900, 400, 3200);
  ASSERT_NE(v, nullptr);
  int gw = 0;
  ASSERT_TRUE(v->GetGroupWidth(gw));
  const int width = 2 * gw + gw / 2;
  m_pHost->MoveWindow(0, 0, width, 400);
  Pump();
  ASSERT_EQ(v->GetGroupCount(), 2);
  CGridCtrlNormalSys& grid = v->GetGrid();
  const int rowH = grid.GetRowHeight(1), headH = grid.GetFixedRowHeight();
  ASSERT_GT(rowH, 0);
  const CArray<CIoViewFenJiaBiao::T_TickStatistic>& levels = v->GetLevels();
  const int n = static_cast<int>(levels.GetSize());
  // heights from ten rows a group through one row more, a pixel at a time
  const int first = v->GetTitleRect().Height() + headH + 10 * rowH;
  ASSERT_GT(n, 2 * 11) << "more levels than two groups of eleven rows show";
  qtest::TextRecording recording;
  for (int h = first; h <= first + rowH; ++h) {
    SCOPED_TRACE("height " + std::to_string(h));
    m_pHost->MoveWindow(0, 0, width, h);
    Pump();
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    CRect gc;
    grid.GetClientRect(&gc);
    const int whole = (gc.Height() - headH) / rowH;  // data rows wholly inside the grid
    const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
    std::vector<std::string> read;
    for (int g = 0; g < 2; ++g) {
      CRect col;
      ASSERT_TRUE(grid.GetCellRect(0, 4 * g, &col));
      grid.ClientToScreen(&col);
      v->ScreenToClient(&col);
      std::vector<const qtest::T_ScreenItem*> items;
      for (const qtest::T_ScreenItem& it : shown.Items())
        if (it.CentreX() >= col.left && it.CentreX() <= col.right && it.top > col.bottom && qtest::ParseFigure(it.text))
          items.push_back(&it);
      std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->top < b->top; });
      for (auto* it : items) read.push_back(it->text);
    }
    std::vector<std::string> want;
    for (int i = 0; i < std::min(n, 2 * whole); ++i)
      want.push_back(qtstr::ToUtf8(Float2String(levels[i].m_fPrice, m_pMerch->m_iSaveDec, 0, 0, 0)));
    EXPECT_EQ(read, want) << shown.Dump();
  }
  ASSERT_TRUE(SavePicture("ticks_fen_jia_biao_heights"));
}

TEST_F(FenJiaBiao, AnElementOfAnotherTypeIsRefusedAndTheOwnReadsTheMerch) {
  StartQuotes();
  auto* v = MakeView<CIoViewFenJiaBiao>(500, 300);
  ASSERT_NE(v, nullptr);
  const char* cases[] = {"<IoView MerchCode=\"600006\" MakretId=\"1\" />",
                         "<IoView IoViewType=\"IoViewTimeSale\" MerchCode=\"600006\" MakretId=\"1\" />",
                         "<Other IoViewType=\"IoViewFenJiaBiao\" />"};
  for (const char* xml : cases) {
    TiXmlDocument doc;
    doc.Parse(xml);
    EXPECT_FALSE(v->FromXml(doc.RootElement())) << xml;
  }
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewFenJiaBiao\" MerchCode=\"600006\" MakretId=\"1\" />");
  ASSERT_TRUE(v->FromXml(doc.RootElement()));
  ASSERT_NE(v->GetIoViewMerch(), nullptr);
  EXPECT_EQ(v->GetIoViewMerch()->m_StrMerchCode, CString(u"600006"));
  EXPECT_NE(v->ToXml().Find(u"IoViewType=\"IoViewFenJiaBiao\""), -1);
}

}  // namespace
