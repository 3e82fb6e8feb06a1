// The Hong Kong panels' trade list on a real grid: each row a tick cell with
// the trade's time and kind and its price and volume, the volumes lined up on
// the widest one shown, rows without a trade emptied.
#include <ctime>

#include "FloatFormat.h"
#include "GridCtrl.h"
#include "GridQuoteCells.h"
#include "TradeListCells.h"
#include "WidgetsTestSupport.h"

namespace {

CTick Trade(int64_t at, float price, float volume, int direction, int kind = 0) {
  CTick t;
  t.m_TimeCurrent = CMsTime(CGmtTime(at));
  t.m_fPriceNew = price;
  t.m_fVolume = volume;
  t.m_eTradeDirection = direction;
  t.m_eTradeKind = kind;
  return t;
}

CString Clock(int64_t at) {
  const time_t t = static_cast<time_t>(at);
  struct tm lt {};
  localtime_r(&t, &lt);
  CString s;
  s.Format(u"%02d:%02d", lt.tm_hour, lt.tm_min);
  return s;
}

}  // namespace

TEST(TradeListCells, FiguresLineUpOnTheWidestVolume) {
  const struct {
    const char16_t* text;
    float width;
    const char16_t* out;
  } pads[] = {{u"1.5K", 4, u"1.5K"}, {u"12", 3, u"  12"}, {u"950", 4, u"  950"}, {u"12K", 4, u" 12K"}, {u"7", 0, u"7"}};
  for (const auto& p : pads) EXPECT_EQ(tradecells::PadToWidth(p.text, p.width), CString(p.out)) << p.width;
  EXPECT_EQ(tradecells::WeightedWidth(u"1.5K"), 4.f);
  EXPECT_EQ(tradecells::WeightedWidth(u"2.5"), 2.5f);
}

TEST(TradeListCells, EachRowShowsItsTradeAndTheRestAreEmptied) {
  wgtest::CHost host;
  ASSERT_TRUE(host.Make(400, 300));
  CGridCtrl grid;
  ASSERT_TRUE(grid.Create(CRect(0, 0, 380, 280), &host, 301));
  grid.SetRowCount(6);
  grid.SetColumnCount(2);
  const int64_t t0 = 1'700'000'000;
  CArray<CTick> ticks;
  ticks.Add(Trade(t0, 9.5f, 950, ETDBuy));
  ticks.Add(Trade(t0 + 60, 9.55f, 1500, ETDSell));
  ticks.Add(Trade(t0 + 125, 9.6f, 12000, ETDNone, 4));
  tradecells::T_TradeCellLook look;
  look.dwFormat = 0x824;
  look.clrText = RGB(10, 200, 30);
  look.clrBack = RGB(1, 2, 3);
  look.iDecimals = 2;
  look.volume = [](float v) { return v >= 1000 ? Float2String(v / 1000, v < 10000 ? 1 : 0) + u"K" : Float2String(v, 0); };
  // a row left from a longer list before: emptied
  grid.SetCellType(4, 1, RUNTIME_CLASS(CGridCellTick));
  dynamic_cast<CGridCellTick*>(grid.GetCell(4, 1))->m_StrLeft = u"old";
  // row 1 stands before the first trade
  tradecells::FillTradeCells(grid, 1, 1, 5, ticks, -1, look);
  const struct {
    int row;
    CString left, right;
  } rows[] = {
      {1, u"", u""},
      {2, Clock(t0) + u"B", u"9.50(  950) "},
      {3, Clock(t0 + 60) + u"A", u"9.55(1.5K) "},
      {4, Clock(t0 + 120) + u"M", u"9.60( 12K) "},
      {5, u"", u""},
  };
  for (const auto& r : rows) {
    auto* cell = dynamic_cast<CGridCellTick*>(grid.GetCell(r.row, 1));
    ASSERT_NE(cell, nullptr) << r.row;
    EXPECT_EQ(cell->m_StrLeft, r.left) << r.row;
    EXPECT_EQ(cell->m_StrRight, r.right) << r.row;
    EXPECT_EQ(cell->GetTextClr(), look.clrText) << r.row;
    EXPECT_EQ(cell->GetBackClr(), look.clrBack) << r.row;
    EXPECT_EQ(cell->GetFormat(), look.dwFormat) << r.row;
  }
  EXPECT_EQ(dynamic_cast<CGridCellTick*>(grid.GetCell(0, 1)), nullptr) << "rows outside the list keep their cells";
}
