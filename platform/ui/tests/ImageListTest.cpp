// Image lists: adding strips with masks, key colours or alpha, and drawing
// them normal, transparent and blended.
#include "ImageList.h"

#include "DC.h"
#include "GdiTestSupport.h"

using gditest::Canvas;

namespace {
// A strip of `n` 4x4 images on a magenta background, image i with a square
// of colour (i * 60, 100, 0) in its middle.
HBITMAP Strip(int n) {
  // Image i covers columns 4i to 4i+3. FillRect leaves out the right and bottom edges, so its
  // square is 2x2: for i = 2, columns 9 and 10 in rows 1 and 2.
  Canvas c(4 * n, 4, RGB(255, 0, 255));
  for (int i = 0; i < n; ++i) {
    HBRUSH b = CreateSolidBrush(RGB(i * 60, 100, 0));
    RECT r{i * 4 + 1, 1, i * 4 + 3, 3};
    FillRect(c.dc(), &r, b);
    DeleteObject(b);
  }
  // The picture is copied into a bitmap of its own, which the caller then owns and must delete.
  HBITMAP copy = CreateBitmap(4 * n, 4, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  BitBlt(dc, 0, 0, 4 * n, 4, c.dc(), 0, 0, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so it is taken out before it is handed
  // on.
  SelectObject(dc, old);
  DeleteDC(dc);
  return copy;
}
}  // namespace

TEST(ImageListTest, AddWithKeyColourAndDrawTransparent) {
  CImageList list;
  ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 0, 1));
  CBitmap strip;
  strip.Attach(Strip(3));
  // Add returns the index of the first new image and splits the strip by image width: 12 / 4 gives
  // three.
  EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(list.GetImageCount(), 3);
  Canvas c(12, 4, RGB(9, 9, 9));
  CDC* dc = CDC::FromHandle(c.dc());
  ASSERT_TRUE(list.Draw(dc, 2, CPoint(4, 0), ILD_TRANSPARENT));
  // Image 2 has red 2 * 60 = 120, and its square starts one pixel in from x = 4.
  EXPECT_EQ(c.At(5, 1), RGB(120, 100, 0));
  EXPECT_EQ(c.At(4, 0), RGB(9, 9, 9)) << "the key colour is left out";
  // ILD_NORMAL with a background colour fills behind the image.
  list.SetBkColor(RGB(200, 200, 200));
  list.Draw(dc, 0, CPoint(8, 0), ILD_NORMAL);
  EXPECT_EQ(c.At(8, 0), RGB(200, 200, 200));
  EXPECT_EQ(c.At(9, 1), RGB(0, 100, 0));
  // ILD_BLEND50 mixes the image with the highlight colour.
  list.SetBkColor(CLR_NONE);
  // Columns 0 to 3 have not been drawn on yet, so the key-coloured corner must still show the
  // canvas.
  list.Draw(dc, 0, CPoint(0, 0), ILD_BLEND50);
  COLORREF h = GetSysColor(COLOR_HIGHLIGHT), v = c.At(1, 1);
  // The image has no blue, so the blend is half the highlight's blue; the tolerance of 2 allows
  // for rounding.
  EXPECT_NEAR(GetBValue(v), (0 + GetBValue(h)) / 2, 2);
  EXPECT_EQ(c.At(0, 0), RGB(9, 9, 9));
  EXPECT_FALSE(list.Draw(dc, 3, CPoint(0, 0), ILD_NORMAL)) << "no such image";
  CDC::DeleteTempMap();
}

TEST(ImageListTest, MaskBitmapsReplaceRemoveAndIcons) {
  HIMAGELIST l = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 4);
  ASSERT_TRUE(l);
  HBITMAP img = Strip(2);
  // Mask: white (transparent) everywhere but the middle squares.
  HBITMAP mask = CreateBitmap(8, 4, 1, 1, nullptr);
  {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    RECT all{0, 0, 8, 4};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT a{1, 1, 3, 3}, b{5, 1, 7, 3};
    FillRect(dc, &a, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &b, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  EXPECT_EQ(ImageList_Add(l, img, mask), 0);
  EXPECT_EQ(ImageList_GetImageCount(l), 2);
  Canvas c(4, 4, RGB(1, 1, 1));
  ImageList_Draw(l, 1, c.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(c.At(1, 1), RGB(60, 100, 0));
  EXPECT_EQ(c.At(0, 0), RGB(1, 1, 1));
  HICON icon = ImageList_GetIcon(l, 1, ILD_NORMAL);
  ASSERT_TRUE(icon);
  // The icon was made from image 1, so image 0 now has red 60 where it had 0.
  EXPECT_EQ(ImageList_ReplaceIcon(l, 0, icon), 0);
  // Clearing first makes sure the next pixel comes from the replaced image and not from the
  // earlier draw.
  c.Fill(RGB(1, 1, 1));
  ImageList_Draw(l, 0, c.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(c.At(1, 1), RGB(60, 100, 0));
  // Later images move down by one, so the survivor is now index 0.
  EXPECT_TRUE(ImageList_Remove(l, 0));
  EXPECT_EQ(ImageList_GetImageCount(l), 1);
  EXPECT_FALSE(ImageList_Remove(l, 5));
  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(l, 0, &info));
  EXPECT_EQ(info.rcImage.right, 4);
  // An index of -1 removes all images but keeps the list itself.
  EXPECT_TRUE(ImageList_Remove(l, -1));
  EXPECT_EQ(ImageList_GetImageCount(l), 0);
  // The icon and both bitmaps are separate from the list, which works on copies, so each is
  // deleted here.
  DestroyIcon(icon);
  DeleteObject(img);
  DeleteObject(mask);
  EXPECT_TRUE(ImageList_Destroy(l));
  EXPECT_FALSE(ImageList_Destroy(l));
}
