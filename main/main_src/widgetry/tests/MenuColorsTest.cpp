/*
 * Checks the colour arithmetic of the menus on exact values, then the functions that draw on or
 * change a bitmap. The first test needs no device. The second uses one memory DC and one 64 x 8
 * bitmap throughout, so its steps depend on the pixels left by those before them.
 */
#include "GuiDrawLayer.h"
#include "MenuColors.h"

#include <gtest/gtest.h>

TEST(MenuColors, ArithmeticPerChannelWithItsLimits) {
  EXPECT_EQ(MixedColor(0xFFFFFF, 0xFFFFFF), 0xFFFFFFu);
  // 240 + 30 would be 270; each channel stops at 255.
  EXPECT_EQ(BleachColor(30, 0xF0F0F0), 0xFFFFFFu);
  EXPECT_EQ(GetAlphaBlendColor(0x123456, COLORREF(-1), 200), COLORREF(-1));
  EXPECT_EQ(GetAlphaBlendColor(0, 0xFFFFFF, 256), RGB(255, 255, 255));
  EXPECT_EQ(GetAlphaBlendColor(RGB(200, 0, 0), RGB(0, 0, 0), 0), RGB(199, 0, 0));  // truncated by 256
  EXPECT_EQ(LightenColor(115, RGB(0, 255, 100)), RGB(115, 255, 170));
  EXPECT_EQ(GuiDrawLayer::DarkenColor(20, RGB(255, 100, 0)), RGB(235, 92, 0));
  // Weights of 7 and 3: red is 100 x 0.7 = 70, green 100 x 0.3 = 30.
  EXPECT_EQ(MidColor(RGB(100, 0, 255), RGB(0, 100, 255)), RGB(70, 30, 255));
  EXPECT_EQ(GrayColor(RGB(30, 60, 90)), RGB(60, 60, 60));
  EXPECT_EQ(DarkenColorXP(RGB(100, 200, 255)), RGB(70, 140, 217));  // (255 + 55) * 7 / 10 = 217
}

TEST(MenuColors, GradientsAndMasks) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bm;
  bm.CreateBitmap(64, 8, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bm);
  CRect r(0, 0, 64, 8);
  DrawGradient(&dc, r, RGB(0, 0, 0), RGB(0, 0, 252), TRUE, FALSE);
  EXPECT_LT(GetBValue(dc.GetPixel(1, 4)), 10);
  EXPECT_GT(GetBValue(dc.GetPixel(62, 4)), 240);
  CRect down(0, 0, 64, 8);
  DrawGradient(&dc, down, RGB(255, 0, 0), RGB(0, 255, 0), FALSE, TRUE);  // a true-colour device: one fill
  EXPECT_GT(GetRValue(dc.GetPixel(30, 0)), 200);
  EXPECT_GT(GetGValue(dc.GetPixel(30, 7)), 200);
  dc.FillSolidRect(0, 0, 64, 8, RGB(255, 0, 255));
  dc.FillSolidRect(0, 0, 4, 4, RGB(10, 20, 30));
  // A bitmap can be selected into only one DC at a time, so it is released before CreateBitmapMask
  // gets it, and again before MakeGrayAlphablend.
  dc.SelectObject(old);
  HBITMAP mask = CreateBitmapMask(HBITMAP(bm.GetSafeHandle()), RGB(255, 0, 255));
  ASSERT_NE(mask, nullptr);
  old = dc.SelectObject(&bm);
  EXPECT_EQ(dc.GetPixel(20, 6) & 0xFFFFFF, RGB(0, 0, 0));  // transparent pixels turn black
  EXPECT_EQ(dc.GetPixel(1, 1) & 0xFFFFFF, RGB(10, 20, 30));
  dc.SelectObject(old);
  ::DeleteObject(mask);
  EXPECT_EQ(CreateBitmapMask(nullptr, 0), nullptr);
  // gray 20 at (0, 0): (110 x 20 + 145 x 255) / 256 = 153
  EXPECT_EQ(MakeGrayAlphablend(&bm, 110, RGB(255, 255, 255)), RGB(153, 153, 153));
  EXPECT_EQ(NumScreenColors(), 64000);
}
