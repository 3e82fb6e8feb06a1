// The starry view's scale: the window's division into panel, strips and plot,
// the unit divisors and their texts, the linear and logarithmic mappings, the
// 80-pixel grid, and the stars of the real data centre's block merchs.
#include <cmath>

#include "BlockConfig.h"
#include "IoViewStarry.h"
#include "Merch.h"
#include "StarryTestSupport.h"

namespace {

using starrytest::StarryTest;

// Each test makes the view at the window size it needs, after the base fixture and the quotes are
// up.
class StarryScale : public StarryTest {
 protected:
  void SetUp() override {
    StarryTest::SetUp();
    StartQuotes();
  }
  // Passes on a null from MakeView, so every caller asserts on the pointer before using it.
  // Otherwise it pumps messages for up to 20 seconds until the view reports ready.
  CIoViewStarry* Make(int w, int h) {
    CIoViewStarry* v = MakeView<CIoViewStarry>(w, h);
    if (v) calchubtest::CCalchubHarness::PumpUntil([&] { return v->IsReady(); }, 20000);
    return v;
  }
};

TEST_F(StarryScale, AThousandBySixHundredWindowDividesIntoPanelStripsAndPlot) {
  CIoViewStarry* v = Make(1000, 600);
  ASSERT_NE(v, nullptr);
  CRect tabs;
  v->GetBlockTabs().GetClientRect(&tabs);
  // The edges below rest on this height: 600 - 20 puts the X strip's bottom at 580, and its 25
  // pixels put the plot's bottom at 555.
  ASSERT_EQ(tabs.Height(), 20) << "the tab bars are 20 pixels high";
  EXPECT_EQ(v->GetSidePanelRect(), CRect(840, 0, 1000, 600));
  EXPECT_EQ(v->GetYAxisRect(), CRect(0, 10, 62, 555));
  EXPECT_EQ(v->GetXAxisRect(), CRect(62, 555, 830, 580));
  EXPECT_EQ(v->GetPlotRect(), CRect(62, 10, 830, 555));
}

TEST_F(StarryScale, GridRowsOfEightyPixelsShareTheRest) {
  // plot height = window height - tab bar (20) - X strip (25) - top margin (10)
  struct Case {
    // A height under 80 still gives one row, 79 high. 170 holds two whole rows, and the 10 pixels
    // left over are shared, giving 85 each. 160 divides exactly.
    int plotHeight, rows, cellHeight;
  } cases[] = {{79, 1, 79}, {170, 2, 85}, {160, 2, 80}};
  CIoViewStarry* v = Make(800, 79 + 55);
  ASSERT_NE(v, nullptr);
  for (const Case& c : cases) {
    m_pHost->MoveWindow(0, 0, 800, c.plotHeight + 55);
    starrytest::Pump();
    ASSERT_EQ(v->GetPlotRect().Height(), c.plotHeight);
    int w = 0, h = 0, rows = 0, cols = 0;
    EXPECT_GT(v->CalcGridCells(w, h, rows, cols), 0);
    EXPECT_EQ(rows, c.rows) << c.plotHeight;
    EXPECT_EQ(h, c.cellHeight) << c.plotHeight;
  }
}

TEST(StarryUnits, TheDivisorFollowsTheMaximumAndNamesItsUnit) {
  struct Case {
    // The maximum is compared with its sign: -5e9 keeps divisor 1 and an empty text, while 3e9 is
    // shown in units of 1e8.
    double max, divisor;
    const char16_t* text;
  } cases[] = {{9999, 1, u""}, {25000000, 1e4, u"[X 万]"}, {3e9, 1e8, u"[X 亿]"}, {5e12, 1e12, u"[X 万亿]"},
               {-5e9, 1, u""}};
  for (const Case& c : cases) {
    EXPECT_EQ(CIoViewStarry::UnitDivisor(c.max), c.divisor) << c.max;
    EXPECT_EQ(CIoViewStarry::GetUnitText(c.divisor), CString(c.text)) << c.max;
  }
  // A divisor without a name of its own is written out in full digits, not as an exponent.
  EXPECT_EQ(CIoViewStarry::GetUnitText(1e16), CString(u"[X10000000000000000]"));
}

TEST_F(StarryScale, LogarithmicCoordinatesPutMinusNineZeroAndNineInEqualSteps) {
  CIoViewStarry* v = Make(1000, 600);
  ASSERT_NE(v, nullptr);
  v->SetCoordinate(1, false);
  v->SetBounds(-9, 9, -9, 9, false);
  CPoint a, b, c;
  ASSERT_TRUE(v->ValueToPoint(-9, -9, a));
  ASSERT_TRUE(v->ValueToPoint(0, 0, b));
  ASSERT_TRUE(v->ValueToPoint(9, 9, c));
  EXPECT_EQ(a.x, v->GetXAxisRect().left);
  // Points are whole pixels, so the two steps may differ by one through rounding.
  EXPECT_NEAR(b.x - a.x, c.x - b.x, 1);
  EXPECT_NEAR(a.y - b.y, b.y - c.y, 1);
  // and back
  double x = 0, y = 0;
  ASSERT_TRUE(v->PointToValue(b.x, b.y, x, y));
  // The point was rounded to a pixel on the way out, so the way back only comes near 0.
  EXPECT_NEAR(x, 0, 0.2);
  EXPECT_NEAR(y, 0, 0.2);
  // outside the bounds there is no point
  EXPECT_FALSE(v->ValueToPoint(10, 0, a));
  // The point still held the result for -9, so a refused value must overwrite it with (-1, -1) and
  // not leave the old position.
  EXPECT_EQ(a, CPoint(-1, -1));
}

}  // namespace
