// The DIB section: its size rules, pixel access by depth, the bitmap file
// format (a round trip, and headers, sizes and offsets it refuses), blending,
// greying, rotation and drawing.
#include "DIBSectionLite.h"
#include "TempInstall.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Lays out a bitmap file as a 14-byte file header, the info header, an optional colour table and
// the pixels. The default arguments give a well-formed file whose pixels start at 14 + 40 = 54.
// Each later argument bends one part: headerSize declares a longer header, colors adds four-byte
// entries, offsetDelta shifts the stated pixel offset, and cut drops bytes from the end.
std::string Bmp(int w, int h, int bits, int headerSize = 40, int colors = 0, int offsetDelta = 0, int cut = 0) {
  const int bpl = CDIBSectionLite::BytesPerLine(w, bits);
  // The row count is the absolute height, so a negative-height file still carries its full pixel
  // data and differs from a good one in the sign alone.
  std::string pix(static_cast<size_t>(bpl * (h < 0 ? -h : h)), '\x5a');
  BITMAPINFOHEADER ih{};
  ih.biSize = static_cast<DWORD>(headerSize);
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = static_cast<WORD>(bits);
  ih.biSizeImage = static_cast<DWORD>(pix.size());
  std::string info(reinterpret_cast<const char*>(&ih), sizeof(ih));
  // A headerSize of 108 or 124 is padded with zeros after the 40 filled bytes, so the declared
  // size matches the bytes present.
  info.resize(static_cast<size_t>(headerSize), '\0');
  const std::string table(static_cast<size_t>(colors) * 4, '\x10');
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // A negative offsetDelta wraps when made unsigned, and the sum wraps back: 54 with -20 gives 34,
  // a place within the info header.
  fh.bfOffBits = static_cast<DWORD>(14 + info.size() + table.size() + static_cast<size_t>(offsetDelta));
  std::string out(reinterpret_cast<const char*>(&fh), sizeof(fh));
  out += info + table + pix;
  fh.bfSize = static_cast<DWORD>(out.size());
  // The file header goes in twice because bfSize is known once the parts are joined. It is taken
  // before the cut, so a shortened file still claims its full length.
  std::memcpy(out.data(), &fh, sizeof(fh));
  if (cut) out.resize(out.size() - static_cast<size_t>(cut));
  return out;
}

// The same file claiming another size.
std::string Patched(std::string bmp, int32_t w, int32_t h) {
  // Width sits at byte 18, after the 14-byte file header and the four bytes of biSize; height
  // follows at 22. The pixels and the stated sizes stay those of the small image.
  std::memcpy(bmp.data() + 18, &w, 4);
  std::memcpy(bmp.data() + 22, &h, 4);
  return bmp;
}

// Leaves rgbReserved out, since it is no part of the colour.
bool Same(RGBQUAD a, RGBQUAD b) { return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue; }

}  // namespace

// The third argument is the header's used-colour count: 300 is capped at the 256 that 8 bits can
// index, and 24-bit bitfields need three entries for their masks.
TEST(DIBSectionLite, ColourEntriesAndLineSizes) {
  EXPECT_EQ(CDIBSectionLite::NumColorEntries(8, BI_RGB, 16), 16);
  EXPECT_EQ(CDIBSectionLite::NumColorEntries(8, BI_RGB, 300), 256);
  EXPECT_EQ(CDIBSectionLite::NumColorEntries(24, BI_BITFIELDS, 0), 3);
  EXPECT_EQ(CDIBSectionLite::NumColorEntries(24, BI_RGB, 0), 0);
  EXPECT_EQ(CDIBSectionLite::NumColorEntries(1, BI_RGB, 0), 2);
  // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes and become 12, while 9 pixels
  // of 4 bits take 36 bits, so 5 bytes, and become 8.
  EXPECT_EQ(CDIBSectionLite::BytesPerLine(3, 24), 12);
  EXPECT_EQ(CDIBSectionLite::BytesPerLine(1, 1), 4);
  EXPECT_EQ(CDIBSectionLite::BytesPerLine(9, 4), 8);
}

TEST(DIBSectionLite, PixelsByDepth) {
  CDIBSectionLite mono;
  mono.Create(16, 2, 1);
  ASSERT_TRUE(mono.IsValid());
  EXPECT_EQ(mono.GetColorTableSize(), 2);
  mono.SetPixelIndex(0, 0, 1);
  mono.SetPixelIndex(7, 0, 1);
  const BYTE* bits = static_cast<BYTE*>(mono.GetDIBits());
  EXPECT_EQ(bits[0], 0x81);  // pixel 0 is the top bit, pixel 7 the lowest
  EXPECT_EQ(mono.GetPixelIndex(7, 0), 1);
  EXPECT_EQ(mono.GetPixelIndex(6, 0), 0);
  EXPECT_EQ(mono.GetPixelIndex(16, 0), 0);  // outside
  mono.SetPixelIndex(-1, 0, 1);             // ignored

  CDIBSectionLite nib;
  nib.Create(4, 1, 4);
  // The even pixel takes the high half of the byte and the odd one the low half; 0x13 loses its
  // upper bits, which leaves 0xA3.
  nib.SetPixelIndex(0, 0, 0xA);
  nib.SetPixelIndex(1, 0, 0x13);  // low four bits
  EXPECT_EQ(static_cast<BYTE*>(nib.GetDIBits())[0], 0xA3);
  EXPECT_EQ(nib.GetPixelIndex(1, 0), 3);

  CDIBSectionLite pal;
  pal.Create(2, 2, 8);
  // RGBQUAD lists blue, green, red, so these are reds of 0, 200, 100 and 100. A red of 150 is 50
  // away from entries 1, 2 and 3, which makes the tie.
  RGBQUAD table[4] = {{0, 0, 0, 0}, {0, 0, 200, 0}, {0, 0, 100, 0}, {0, 0, 100, 0}};
  std::memcpy(pal.GetColorTable(), table, sizeof(table));
  // two equally near entries: the lower index
  EXPECT_EQ(pal.GetNearestIndex(RGBQUAD{0, 0, 150, 0}), 1);
  EXPECT_EQ(pal.GetNearestIndex(RGBQUAD{0, 0, 100, 0}), 2);
  // On a palette image the colour is stored as its nearest index. Red 210 is 10 away from entry 1,
  // so reading it back gives 200.
  pal.SetPixelColor(1, 1, RGB(210, 0, 0));
  EXPECT_EQ(pal.GetPixelIndex(1, 1), 1);
  EXPECT_TRUE(Same(pal.GetPixelColor(1, 1), table[1]));

  CDIBSectionLite rgb;
  rgb.Create(3, 2, 24);
  rgb.SetPixelColor(2, 1, RGB(1, 2, 3));
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(rgb.GetPixelColor(2, 1)), RGB(1, 2, 3));
  // Three 24-bit pixels fill a 12-byte row, so y = 1 starts at byte 12 and its pixel 2 at byte 6
  // of that row.
  const BYTE* row1 = static_cast<BYTE*>(rgb.GetDIBits()) + 12;
  EXPECT_EQ(row1[6], 3);  // blue first
  EXPECT_EQ(row1[8], 1);
}

TEST(DIBSectionLite, BitmapFilesRoundTripAndBadHeadersAreRefused) {
  qtest::TempDir dir;
  CDIBSectionLite a;
  a.Create(5, 3, 24);
  // Red follows x and green follows y, so swapped rows or columns would show up after loading.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) a.SetPixelColor(x, y, RGB(x * 40, y * 80, 7));
  const auto file = dir / "chart.bmp";
  ASSERT_TRUE(a.Save(file.u16string().c_str()));
  bool ok = false;
  const std::string bytes = qtest::ReadFile(file, &ok);
  ASSERT_TRUE(ok);
  // Five pixels take 15 bytes, padded to 16 a row, after the 54 bytes of headers.
  ASSERT_EQ(bytes.size(), 54u + 16u * 3u);
  BITMAPFILEHEADER fh;
  std::memcpy(&fh, bytes.data(), sizeof(fh));
  const WORD type = fh.bfType;  // (packed fields: copied before comparing)
  const DWORD offset = fh.bfOffBits, size = fh.bfSize;
  EXPECT_EQ(type, 0x4D42);
  EXPECT_EQ(offset, 54u);
  EXPECT_EQ(size, bytes.size());
  CDIBSectionLite b;
  ASSERT_TRUE(b.Load(file.u16string().c_str()));
  EXPECT_EQ(b.GetSize(), CSize(5, 3));
  EXPECT_EQ(b.GetBitCount(), 24);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(b.GetPixelColor(x, y)), RGB(x * 40, y * 80, 7));

  // a palette image keeps its table
  CDIBSectionLite p;
  p.Create(3, 3, 8);
  p.GetColorTable()[5] = RGBQUAD{9, 8, 7, 0};
  p.SetPixelIndex(1, 2, 5);
  const auto pfile = dir / "palette.bmp";
  ASSERT_TRUE(p.Save(pfile.u16string().c_str()));
  CDIBSectionLite q;
  ASSERT_TRUE(q.Load(pfile.u16string().c_str()));
  EXPECT_EQ(q.GetColorTableSize(), 256);
  EXPECT_EQ(q.GetPixelIndex(1, 2), 5);
  EXPECT_TRUE(Same(q.GetPixelColor(1, 2), RGBQUAD{9, 8, 7, 0}));

  // what Load refuses, cleanly: the object stays empty
  struct {
    // Two cases rest on sums. The huge one would need 70000 x 70000 x 3 bytes, 14.7 billion, more
    // than 32 bits can count. The cut table leaves 70 - 54 = 16 bytes where an 8-bit image needs
    // 256 x 4 = 1024.
    const char* name;
    std::string data;
  } bad[] = {
      {"v4 header", Bmp(3, 3, 24, 108)},
      {"v5 header", Bmp(3, 3, 24, 124)},
      {"not BM", "XY" + Bmp(3, 3, 24).substr(2)},
      {"zero width", Bmp(0, 3, 24)},
      {"negative height", Bmp(3, -3, 24)},
      {"odd depth", Bmp(3, 3, 7)},
      {"huge", Patched(Bmp(3, 3, 24), 70000, 70000)},
      {"offset past the end", Bmp(3, 3, 24, 40, 0, 4000)},
      {"offset inside the header", Bmp(3, 3, 24, 40, 0, -20)},
      {"table past the end", Bmp(3, 3, 8, 40, 0).substr(0, 70)},
      {"header cut", Bmp(3, 3, 24).substr(0, 30)},
      {"empty", ""},
  };
  for (const auto& k : bad) {
    const auto f = dir / "bad.bmp";
    ASSERT_TRUE(qtest::WriteFile(f, k.data));
    // A new object for each file, so an invalid state comes from this load and not from an earlier
    // one.
    CDIBSectionLite d;
    EXPECT_FALSE(d.Load(f.u16string().c_str())) << k.name;
    EXPECT_FALSE(d.IsValid()) << k.name;
  }
  // short pixel data is taken as far as it goes
  CDIBSectionLite s;
  // 38 of the 48 pixel bytes remain. Both temporaries live until the call ends, and equal
  // arguments give them equal sizes.
  EXPECT_TRUE(s.LoadBuffer(Bmp(4, 4, 24, 40, 0, 0, 10).data(), Bmp(4, 4, 24, 40, 0, 0, 10).size()));
  CDIBSectionLite none;
  EXPECT_FALSE(none.Load((dir / "missing.bmp").u16string().c_str()));
  EXPECT_FALSE(none.LoadBuffer(nullptr, 100));
}

TEST(DIBSectionLite, BlendingGreyingAndRotation) {
  CDIBSectionLite src, dst;
  src.Create(2, 2, 24);
  dst.Create(4, 4, 32);
  COLORREF red = RGB(200, 0, 0), blue = RGB(0, 0, 100);
  src.MarkColor(red);
  dst.MarkColor(blue);
  // The object is the image and the argument the target; the result is 1 when it was drawn and 0
  // when it was refused. Positions count from the top, but GetPixelColor counts stored rows from
  // the bottom.
  EXPECT_EQ(src.CompoundDIB(1, 1, &dst, 0), 1);  // alpha 0 leaves the target
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(dst.GetPixelColor(1, 1)), blue);
  src.CompoundDIB(1, 1, &dst, 255);  // alpha 255 copies
  // row 1 from the top is stored row 2 of the 4 rows
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(dst.GetPixelColor(1, 2)), red);
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(dst.GetPixelColor(0, 2)), blue);
  // negative and overflowing places are clipped to the target
  dst.MarkColor(blue);
  // At (-1, -1) one image pixel lands inside, at the target's top left, which is stored row 3. At
  // (3, 3) it is the bottom right, stored row 0.
  EXPECT_EQ(src.CompoundDIB(-1, -1, &dst, 255), 1);
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(dst.GetPixelColor(0, 3)), red);
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(dst.GetPixelColor(1, 3)), blue);
  EXPECT_EQ(src.CompoundDIB(3, 3, &dst, 255), 1);
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(dst.GetPixelColor(3, 0)), red);
  EXPECT_EQ(dst.CompoundDIB(0, 0, &src, 255), 0);  // target smaller than the image
  EXPECT_EQ(src.CompoundDIB(0, 0, nullptr, 255), 0);
  // a per-pixel mask: 255 keeps the target, 0 takes this image
  CDIBSectionLite mask;
  mask.Create(2, 2, 8);
  // Stored row 1 is the mask's top row, so this guards the top left pixel. The neighbour is
  // expected to turn red, which relies on a new mask starting at zero.
  mask.SetPixelIndex(0, 1, 255);
  dst.MarkColor(blue);
  src.CompoundDIB(0, 0, &dst, &mask);
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(dst.GetPixelColor(0, 3)), blue);
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(dst.GetPixelColor(1, 3)), red);

  unsigned long b = 100;
  // The second argument is both input and result: 100 + (200 - 100) x 51 / 255 = 120.
  CDIBSectionLite::GetMarkColor(200, b, 51);
  EXPECT_EQ(b, 120ul);

  CDIBSectionLite grey;
  grey.Create(1, 1, 24);
  grey.SetPixelColor(0, 0, RGB(255, 0, 0));
  grey.MakeGray();
  // The grey is weighted by brightness: red counts for about 0.299, and 0.299 x 255 is 76. A plain
  // average would give 85.
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(grey.GetPixelColor(0, 0)), RGB(76, 76, 76));

  CDIBSectionLite rot;
  rot.Create(3, 2, 24);
  COLORREF white = RGB(255, 255, 255);
  rot.MarkColor(white);
  // The object is its own argument here, so rotation has to work in place. A quarter turn swaps 3
  // x 2 into 2 x 3.
  EXPECT_EQ(rot.Rotate(&rot, 90.0f), 1);
  EXPECT_EQ(rot.GetSize(), CSize(2, 3));
  CDIBSectionLite empty;
  EXPECT_EQ(empty.Rotate(&empty, 30.0f), 0);
  EXPECT_EQ(empty.MakeGray(), 0);
  EXPECT_EQ(empty.MarkColor(white), 0);
}

TEST(DIBSectionLite, DrawsAndStretchesIntoADeviceContext) {
  CDIBSectionLite a;
  a.Create(4, 4, 24);
  COLORREF c = RGB(10, 200, 30);
  a.MarkColor(c);
  wtest::Canvas canvas(20, 20);
  CDC& dc = canvas.dc;
  EXPECT_TRUE(a.Draw(&dc, CPoint(1, 1)));
  // The mask drops the top byte, which a COLORREF made by RGB leaves at zero. The image covers 1
  // to 4, so (5, 5) is just outside it.
  EXPECT_EQ(dc.GetPixel(1, 1) & 0xFFFFFF, c);
  EXPECT_EQ(dc.GetPixel(5, 5) & 0xFFFFFF, RGB(255, 255, 255));
  EXPECT_TRUE(a.Stretch(&dc, CPoint(8, 8), CSize(10, 10)));
  // Stretched from 8 over 10 pixels, the last one covered is 17.
  EXPECT_EQ(dc.GetPixel(17, 17) & 0xFFFFFF, c);
  CDIBSectionLite empty;
  EXPECT_FALSE(empty.Draw(&dc, CPoint(0, 0)));

  // a copy has its own pixels
  CDIBSectionLite b;
  ASSERT_TRUE(b.Copy(a));
  COLORREF k = RGB(0, 0, 0);
  // Painting the copy black would also change the original if the two shared their pixels.
  b.MarkColor(k);
  EXPECT_EQ(CDIBSectionLite::RGBQUADtoRGB(a.GetPixelColor(0, 0)), c);
}
