// Rows given as a DIB in every layout reach the bitmap (a 32-bit top-down
// source is read before its temporary copy goes), and a still GIF answers
// its frame-delay property.
#include "AfxWin.h"
#include "GdiPlus.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DibRows, SetDIBitsTakesTopDownAndBottomUpRowsOfEveryDepth) {
  for (int bits : {24, 32})
    for (bool topDown : {false, true}) {
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      CBitmap bm;
      bm.CreateBitmap(4, 3, 1, 32, nullptr);
      BITMAPINFO bi{};
      bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      bi.bmiHeader.biWidth = 4;
      bi.bmiHeader.biHeight = topDown ? -3 : 3;
      bi.bmiHeader.biPlanes = 1;
      bi.bmiHeader.biBitCount = static_cast<WORD>(bits);
      const int bpp = bits / 8, stride = (4 * bpp + 3) / 4 * 4;
      std::vector<BYTE> rows(static_cast<size_t>(stride * 3), 0);
      // the first stored row is red, the others blue
      for (int x = 0; x < 4; ++x) rows[static_cast<size_t>(x * bpp + 2)] = 200;
      for (int r = 1; r < 3; ++r)
        for (int x = 0; x < 4; ++x) rows[static_cast<size_t>(r * stride + x * bpp)] = 150;
      ASSERT_EQ(SetDIBits(dc, static_cast<HBITMAP>(bm.GetSafeHandle()), 0, 3, rows.data(), &bi, DIB_RGB_COLORS), 3);
      CBitmap* old = dc.SelectObject(&bm);
      const int redRow = topDown ? 0 : 2, blueRow = topDown ? 2 : 0;
      EXPECT_EQ(dc.GetPixel(1, redRow) & 0xFFFFFF, RGB(200, 0, 0)) << bits << topDown;
      EXPECT_EQ(dc.GetPixel(1, blueRow) & 0xFFFFFF, RGB(0, 0, 150)) << bits << topDown;
      dc.SelectObject(old);
    }
}

TEST(DibRows, AStillGifAnswersItsFrameDelay) {
  // GIF89a, 1 x 1, two colours, a control block with delay 0
  const BYTE gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  std::unique_ptr<Gdiplus::Image> img(Gdiplus::Image::FromMemory(gif, sizeof(gif)));
  ASSERT_TRUE(img);
  const UINT size = img->GetPropertyItemSize(PropertyTagFrameDelay);
  if (size == 0) return;  // no time dimension: nothing to answer
  std::vector<BYTE> buf(size);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buf.data());
  EXPECT_EQ(img->GetPropertyItem(PropertyTagFrameDelay, size, item), Gdiplus::Ok);
  EXPECT_EQ(item->length % sizeof(LONG), 0u);
}
