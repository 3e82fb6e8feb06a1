/*
 * Checks the drawing helpers by their numbers and by the pixels they leave on a memory canvas. The
 * colour functions are called directly with positions and steps at the ends and outside the usual
 * range. Vertical text is drawn on white and its inked pixels are held against a column worked out
 * from the font's metrics. The gradient is prepared in its own memory DC first and only then
 * copied to the canvas, so both places are checked.
 */
#include "GuiDrawLayer.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using wtest::Canvas;

TEST(GuiDrawLayer, ColoursByPositionAndSmoothSteps) {
  COLORREF a = 0, b = 0, c = 0;
  GuiDrawLayer::GetNextColor(1, a, b);
  GuiDrawLayer::GetNextColor(11, a, c);
  EXPECT_EQ(a, 0xFFFFFFu);
  EXPECT_EQ(b, c);
  // Position 11 repeats the colour of 1, yet 20 does not repeat that of 10. It gives the same
  // colour as -3 further down.
  GuiDrawLayer::GetNextColor(20, a, c);
  EXPECT_EQ(c, 0xA5CAF7u);
  GuiDrawLayer::GetNextColor(10, a, c);
  EXPECT_EQ(c, 0xBDBDF4u);
  GuiDrawLayer::GetNextColor(-3, a, c);
  EXPECT_EQ(c, 0xA5CAF7u);

  COLORREF out = 0;
  GuiDrawLayer::GetSmoothColor(RGB(0, 0, 0), RGB(90, 90, 90), 1, 2, out);
  EXPECT_EQ(out, RGB(0, 0, 0));
  GuiDrawLayer::GetSmoothColor(RGB(0, 0, 0), RGB(90, 90, 90), 4, 4, out);
  EXPECT_EQ(out, RGB(90, 90, 90));
  GuiDrawLayer::GetSmoothColor(RGB(0, 100, 10), RGB(90, 10, 10), 3, 4, out);
  // Step 3 of 4 has gone two of three intervals. Red is 90 / 3 * 2 = 60, green is 100 + (10 - 100)
  // / 3 * 2 = 40, and blue does not change.
  EXPECT_EQ(out, RGB(60, 40, 10));  // (to - from) / 3 * 2
  EXPECT_EQ(GuiDrawLayer::Lighten(RGB(0, 0, 0), 0, 0.0), RGB(255, 255, 255));
  EXPECT_EQ(GuiDrawLayer::Lighten(RGB(255, 0, 0), 0, 0.5), RGB(255, 0, 0));
}

TEST(GuiDrawLayer, VerticalTextIsCentredAsAColumnAndNothingIsDrawnWithoutADC) {
  Canvas c(100, 200);
  CFont f;
  f.CreatePointFont(90, u"宋体");
  CFont* old = c.dc.SelectObject(&f);
  c.dc.SetTextColor(RGB(0, 0, 0));
  c.dc.SetBkMode(TRANSPARENT);
  const CString text = u"测试文字";
  GuiDrawLayer::DrawTextW(&c.dc, text, CRect(0, 0, 100, 200), 0x30, false);
  TEXTMETRICW tm{};
  c.dc.GetTextMetrics(&tm);
  const int column = GuiDrawLayer::GetTextWidth(&c.dc, text, false);
  // Each of the four characters takes one ascent of height. With an ascent of 12 the column would
  // be 48 high and start at (200 - 48) / 2 = 76.
  const int top = (200 - 4 * tm.tmAscent) / 2, left = (100 - column) / 2;
  int inked = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x)
      if (c.At(x, y) != RGB(255, 255, 255)) {
        ++inked;
        // A pixel or two of slack allows for glyph edges, and the descent is added below the last
        // character.
        if (x < left - 1 || x > left + column + 1 || y < top - 2 || y > top + 4 * tm.tmAscent + tm.tmDescent) ++outside;
      }
  EXPECT_GT(inked, 20);
  // These bounds serve only the failure message, to show where the ink really was.
  int minx = 999, maxx = -1, miny = 999, maxy = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x)
      if (c.At(x, y) != RGB(255, 255, 255)) {
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
      }
  EXPECT_EQ(outside, 0) << minx << "," << miny << " - " << maxx << "," << maxy << " expected from " << left << ","
                        << top << " col " << column << " asc " << tm.tmAscent;
  EXPECT_EQ(GuiDrawLayer::GetTextHeight(&c.dc, text, false), 4 * tm.tmAscent);
  // The canvas was declared before the font and outlives it, so the old font goes back in before
  // this one is destroyed.
  c.dc.SelectObject(old);
  GuiDrawLayer::DrawTextW(nullptr, text, CRect(0, 0, 10, 10), 0, true);
  EXPECT_EQ(GuiDrawLayer::GetTextWidth(nullptr, text, true), 0);
}

TEST(GuiDrawLayer, GradientsFillBandsAndAShortOneStaysUnfilled) {
  Canvas c(10, 10);
  CGradient g(CSize(8, 512));
  g.PrepareVertical(&c.dc, 0, 0, 0, 255, 255, 255);
  ASSERT_NE(g.GetMemDC(), nullptr);
  EXPECT_EQ(g.GetMemDC()->GetPixel(3, 0) & 0xFFFFFF, RGB(0, 0, 0));
  // 512 rows make 256 bands of 2 rows. The last band is number 255, and 255 * 255 / 256 gives 254,
  // so the end colour itself is not reached.
  EXPECT_EQ(g.GetMemDC()->GetPixel(3, 511) & 0xFFFFFF, RGB(254, 254, 254));  // 255 / 256 per band
  // Copies rows 510 and 511, the last band, to the top of the canvas.
  g.Draw(&c.dc, 0, 0, 0, 510, 8, 2);
  EXPECT_EQ(c.At(1, 1), RGB(254, 254, 254));

  // 100 rows divided by 256 bands is 0 in whole numbers, so no band has any height.
  CGradient shortOne(CSize(8, 100));
  shortOne.PrepareVertical(&c.dc, 255, 0, 0, 0, 0, 255);
  ASSERT_NE(shortOne.GetMemDC(), nullptr);
  EXPECT_NE(shortOne.GetMemDC()->GetPixel(3, 50) & 0xFFFFFF, RGB(255, 0, 0));  // bands of height 0
}
