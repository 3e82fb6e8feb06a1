// The alpha image list: the three looks of a 24-bit picture (light grey
// stays transparent, the darkened and grey copies by their formulas), a
// 32-bit picture keeping its alpha, and the low-colour mode's lists.
#include "AlphaImageList.h"
#include "WidgetTestSupport.h"

#include <functional>

using namespace wtest;

namespace {

// A bottom-up DIB of bits per pixel w x 1 whose pixel x is f(x).
HBITMAP Row(int bits, int w, const std::function<DWORD(int)>& f) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = 1;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bits);
  void* p = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  auto* bytes = static_cast<BYTE*>(p);
  for (int x = 0; x < w; ++x) {
    const DWORD v = f(x);  // 0xAARRGGBB
    BYTE* at = bytes + x * (bits / 8);
    at[0] = BYTE(v), at[1] = BYTE(v >> 8), at[2] = BYTE(v >> 16);
    if (bits == 32) at[3] = BYTE(v >> 24);
  }
  return b;
}

// Draws look of image 0 at (0, 0) of a magenta 32-bit canvas; the pixels.
std::vector<COLORREF> Drawn(CAlphaImageList& list, int look, int w) {
  HBITMAP canvas = Row(32, w, [](int) { return 0xFFFF00FFu; });
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  std::vector<COLORREF> out;
  if (list.Draw(&dc, CPoint(0, 0), look, 0))
    for (int x = 0; x < w; ++x) out.push_back(dc.GetPixel(x, 0) & 0xFFFFFF);
  SelectObject(dc, old);
  DeleteObject(canvas);
  return out;
}

constexpr COLORREF kMagenta = RGB(255, 0, 255);

}  // namespace

// A .bmp file of one row of 24-bit pixels (0xRRGGBB), as a resource script stores it.
static std::vector<BYTE> Bmp24(const std::vector<DWORD>& px) {
  const DWORD stride = (DWORD(px.size()) * 3 + 3) & ~3u, bits = 14 + 40;
  std::vector<BYTE> f(bits + stride, 0);
  auto put32 = [&](size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) f[at + i] = BYTE(v >> (8 * i));
  };
  f[0] = 'B', f[1] = 'M';
  put32(2, DWORD(f.size()));
  put32(10, bits);
  put32(14, 40);
  put32(18, DWORD(px.size()));
  put32(22, 1);
  f[26] = 1, f[28] = 24;
  for (size_t x = 0; x < px.size(); ++x)
    f[bits + x * 3] = BYTE(px[x]), f[bits + x * 3 + 1] = BYTE(px[x] >> 8), f[bits + x * 3 + 2] = BYTE(px[x] >> 16);
  return f;
}

TEST(AlphaImageList, ATwentyFourBitPictureInItsThreeLooks) {
  const std::vector<BYTE> bmp = Bmp24({0xC0C0C0, 0x000000, 0x808080, 0xFFFFFF, 0xFF0000});
  ASSERT_TRUE(QtRegisterBitmapFileResource(nullptr, MAKEINTRESOURCEW(7501), bmp.data(), DWORD(bmp.size())));
  CAlphaImageList list;
  EXPECT_EQ(Drawn(list, 0, 5).size(), 0u) << "nothing drawn before Create";
  ASSERT_EQ(list.Create(5, 1, 1, 1), 1);
  EXPECT_EQ(list.GetColorDepth(), 32);
  ASSERT_EQ(list.AddBitmap(7501), 1);
  EXPECT_EQ(list.AddBitmap(7599), 0) << "no such bitmap";
  // clang-format off
  const struct { int look; std::vector<COLORREF> px; } cases[] = {
      {0, {kMagenta, RGB(0, 0, 0), RGB(128, 128, 128), RGB(255, 255, 255), RGB(255, 0, 0)}},
      // darkened: 255 x (c / 255)^1.4 per channel
      {1, {kMagenta, RGB(0, 0, 0), RGB(97, 97, 97), RGB(255, 255, 255), RGB(255, 0, 0)}},
      // grey: 255 x sqrt(luminance / 255)
      {2, {kMagenta, RGB(0, 0, 0), RGB(180, 180, 180), RGB(255, 255, 255), RGB(139, 139, 139)}},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(Drawn(list, c.look, 5), c.px) << c.look;
  EXPECT_EQ(Drawn(list, 3, 5).size(), 0u);
  EXPECT_NE(list.GetImageList(2), nullptr);
  EXPECT_EQ(list.GetImageList(3), nullptr);
}

TEST(AlphaImageList, AThirtyTwoBitPictureKeepsItsAlphaAndTheLowColourModeEmbosses) {
  HBITMAP row = Row(32, 3, [](int x) {
    const DWORD px[3] = {0x00000000, 0xFF808080, 0xFF000000};
    return px[x];
  });
  ASSERT_TRUE(QtRegisterBitmapResource(nullptr, MAKEINTRESOURCEW(7502), row));
  DeleteObject(row);
  CAlphaImageList list;
  ASSERT_EQ(list.Create(3, 1, 1, 1), 1);
  ASSERT_EQ(list.AddBitmap(7502), 1);
  EXPECT_EQ(Drawn(list, 0, 3), (std::vector<COLORREF>{kMagenta, RGB(128, 128, 128), 0}));
  EXPECT_EQ(Drawn(list, 1, 3), (std::vector<COLORREF>{kMagenta, RGB(97, 97, 97), 0}));

  // the low-colour mode keeps one list; look 2 is drawn, not taken from a list
  CAlphaImageList low;
  ASSERT_EQ(low.Create(3, 1, 0, 1), 1);
  EXPECT_EQ(low.GetColorDepth(), 4);
  ASSERT_EQ(low.AddBitmap(7502), 1);
  EXPECT_EQ(low.GetImageList(1), nullptr);
  EXPECT_EQ(Drawn(low, 0, 3).size(), 3u);
  EXPECT_EQ(Drawn(low, 2, 3).size(), 3u);
  EXPECT_EQ(Drawn(low, -1, 3).size(), 0u);
  EXPECT_EQ(Drawn(low, 3, 3).size(), 0u);
}
