// The radio button's own strip when the program brings none: seven 18 x 18
// cells, the checked ones marked with a dot, the overlay a dot alone.
#include "DibRadioButton.h"
#include "WidgetTestSupport.h"

#include <memory>

using namespace wtest;

TEST(ControlPictures, TheRadioStripHasItsSevenCells) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 200, 100));
  CDibRadioButton radio;
  ASSERT_TRUE(radio.Create(u"Market", WS_CHILD | WS_VISIBLE, CRect(5, 5, 100, 25), &top, 1));
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(CDibRadioButton::kStripId), u"PNG");
  ASSERT_TRUE(found);
  std::unique_ptr<Gdiplus::Bitmap> strip(
      Gdiplus::Bitmap::FromMemory(LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found)));
  ASSERT_TRUE(strip && strip->GetLastStatus() == Gdiplus::Ok);
  ASSERT_EQ(strip->GetWidth(), 7u * 18u);
  ASSERT_EQ(strip->GetHeight(), 18u);
  auto centre = [&](int cell) {
    Gdiplus::Color c;
    strip->GetPixel(cell * 18 + 9, 9, &c);
    return c;
  };
  auto corner = [&](int cell) {
    Gdiplus::Color c;
    strip->GetPixel(cell * 18, 0, &c);
    return c.GetAlpha();
  };
  // checked cells have a dark dot, unchecked ones a light face
  for (int cell : {0, 2}) EXPECT_LT(centre(cell).GetRed() + centre(cell).GetGreen(), 300) << cell;
  for (int cell : {1, 3, 4, 5}) EXPECT_GT(centre(cell).GetRed() + centre(cell).GetGreen(), 380) << cell;
  EXPECT_EQ(centre(6).GetAlpha(), 255);
  for (int cell = 0; cell < 7; ++cell) EXPECT_EQ(corner(cell), 0) << cell;
  // the overlay is only the dot: its ring area is clear
  Gdiplus::Color ring;
  strip->GetPixel(6 * 18 + 2, 9, &ring);
  EXPECT_EQ(ring.GetAlpha(), 0);
  // the button draws the unchecked cell: a light face at the image's centre
  radio.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  Pump();
  const COLORREF face = Pixel(radio.m_hWnd, 9, 10);
  EXPECT_GT(GetRValue(face) + GetGValue(face), 380);
}
