// GDI+: graphics over DCs and bitmaps, smoothing, images and their frames,
// image attributes, gradients, paths and text.
#include "GdiPlus.h"

#include "GdiTestSupport.h"
#include "Resources.h"
#include "TempInstall.h"

#include <QBuffer>
#include <QImage>

#include <string>

using gditest::Canvas;
using namespace Gdiplus;

namespace {
// A 2x2 animated GIF of two frames (red, then blue) with delays of 10 and
// 20 hundredths, written with "clear before every code" LZW.
std::string TwoFrameGif() {
  std::string g = "GIF89a";
  // GIF stores 16-bit values low byte first.
  auto u16 = [&](int v) {
    g.push_back(char(v & 255));
    g.push_back(char(v >> 8));
  };
  u16(2);
  u16(2);
  g += char(0x81);
  g += char(0);
  g += char(0);
  const unsigned char pal[12] = {255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255};
  g.append(reinterpret_cast<const char*>(pal), 12);
  // The explicit length is needed because the literal contains zero bytes; without it the string
  // would end at the first one.
  g += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (int frame = 0; frame < 2; ++frame) {
    g += std::string("\x21\xF9\x04\x04", 4);
    u16(frame == 0 ? 10 : 20);
    g += char(0);
    g += char(0);
    g += char(0x2C);
    u16(0);
    u16(0);
    u16(2);
    u16(2);
    g += char(0);
    g += char(2);  // minimum code size
    // codes: clear(4) p clear p clear p clear p end(5), 3 bits each
    int codes[9] = {4, frame, 4, frame, 4, frame, 4, frame, 5};
    // A clear code before each pixel keeps the decoder's table from growing, so the code width
    // stays at 3 bits. The frame number serves as the colour index: frame 0 uses palette entry 0
    // and frame 1 entry 1.
    std::string bytes;
    unsigned acc = 0;
    int bits = 0;
    for (int c : codes) {
      // Codes are packed from the low bit up. For frame 0 the first three codes 4, 0, 4 give 4 +
      // (4 << 6) = 260, so byte 4 is written and one bit with value 1 is carried on.
      acc |= unsigned(c) << bits;
      bits += 3;
      while (bits >= 8) {
        bytes.push_back(char(acc & 255));
        acc >>= 8;
        bits -= 8;
      }
    }
    // Nine codes of 3 bits are 27 bits: three full bytes and a fourth holding the last 3 bits.
    if (bits) bytes.push_back(char(acc & 255));
    // The data goes out as one block with its length in front, here 4, and a zero length ends the
    // sequence.
    g += char(bytes.size());
    g += bytes;
    g += char(0);
  }
  g += char(0x3B);
  return g;
}

std::string Png(const QImage& img) {
  QByteArray a;
  // The buffer writes into a, so a has to be declared first and outlive it.
  QBuffer b(&a);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  // PNG data contains zero bytes, so the size is passed along instead of relying on a terminator.
  return std::string(a.constData(), size_t(a.size()));
}

int Intermediate(const Canvas& c, COLORREF a, COLORREF b) {
  // In a drawing made of two flat colours, a pixel matching neither comes from blending at an
  // edge, which makes this count a measure of antialiasing.
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      COLORREF v = c.At(x, y);
      if (v != a && v != b) ++n;
    }
  return n;
}
}  // namespace

TEST(GdiPlusTest, SmoothingModeTurnsAntialiasingOn) {
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  ASSERT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  Canvas plain(40, 40), smooth(40, 40);
  for (Canvas* c : {&plain, &smooth}) {
    Graphics g(c->dc());
    // Both canvases get the same ellipse; the smoothing mode is the only difference between them.
    if (c == &smooth) g.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush b(Color(255, 0, 0, 0));
    EXPECT_EQ(g.FillEllipse(&b, 5, 5, 30, 30), Ok);
  }
  EXPECT_EQ(Intermediate(plain, RGB(0, 0, 0), RGB(255, 255, 255)), 0);
  EXPECT_GT(Intermediate(smooth, RGB(0, 0, 0), RGB(255, 255, 255)), 20);
  EXPECT_EQ(plain.At(20, 20), RGB(0, 0, 0));
  // The Graphics and brush objects live inside the loop body, so they are gone before GDI+ is shut
  // down.
  GdiplusShutdown(token);
}

TEST(GdiPlusTest, GraphicsOnADcFollowsItsOriginAndClip) {
  Canvas c(40, 40);
  SetViewportOrgEx(c.dc(), 10, 10, nullptr);
  // The clip is given in logical units after the viewport has moved, so it covers device pixels
  // 10..20 on both axes.
  IntersectClipRect(c.dc(), 0, 0, 10, 10);
  {
    // The block ends the life of the Graphics before plain GDI calls use the DC again.
    Graphics g(c.dc());
    SolidBrush b(Color(255, 0, 0, 255));
    g.FillRectangle(&b, 0, 0, 30, 30);
  }
  EXPECT_EQ(c.At(15, 15), RGB(0, 0, 255));
  EXPECT_EQ(c.At(5, 5), RGB(255, 255, 255)) << "left of the viewport origin";
  EXPECT_EQ(c.At(25, 25), RGB(255, 255, 255)) << "outside the DC's clip";
  // The fill asks for 30 by 30 pixels, but the clip leaves 10 * 10 = 100.
  EXPECT_EQ(c.Count(RGB(0, 0, 255)), 100);
  // The DC still draws correctly afterwards.
  SelectClipRgn(c.dc(), nullptr);
  SetPixel(c.dc(), 0, 0, RGB(1, 2, 3));
  EXPECT_EQ(c.At(10, 10), RGB(1, 2, 3));
}

TEST(GdiPlusTest, DrawImageWithSourceRectangleAndColourKey) {
  Bitmap strip(30, 10, PixelFormat32bppARGB);
  {
    Graphics g(&strip);
    SolidBrush magenta(Color(255, 255, 0, 255)), green(Color(255, 0, 200, 0));
    g.FillRectangle(&magenta, 0, 0, 30, 10);
    g.FillRectangle(&green, 12, 2, 6, 6);  // the middle frame has a green square
  }
  Canvas c(20, 20, RGB(10, 10, 10));
  Graphics g(c.dc());
  ImageAttributes attrs;
  // The key is a range per channel: red and blue 250..255, green 0..5. Magenta falls inside it,
  // while the green square does not.
  attrs.SetColorKey(Color(255, 250, 0, 250), Color(255, 255, 5, 255));
  // The source rectangle starts at x = 10, so the square at 12..18 lands at 2..8 on the canvas,
  // covering 6 * 6 = 36 pixels.
  ASSERT_EQ(g.DrawImage(&strip, Rect(0, 0, 10, 10), 10, 0, 10, 10, UnitPixel, &attrs), Ok);
  EXPECT_EQ(c.At(4, 4), RGB(0, 200, 0));
  EXPECT_EQ(c.At(0, 0), RGB(10, 10, 10)) << "the key colour is transparent";
  EXPECT_EQ(c.Count(RGB(0, 200, 0)), 36);
  // A colour matrix with alpha 0.5 blends.
  ColorMatrix m{};
  // Ones on the diagonal leave the colours as they are; entry [3][3] then scales alpha alone.
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  m.m[3][3] = 0.5f;
  ImageAttributes half;
  half.SetColorMatrix(&m);
  g.DrawImage(&strip, Rect(10, 10, 10, 10), 10, 0, 10, 10, UnitPixel, &half);
  COLORREF v = c.At(14, 14);
  // Canvas point (14, 14) shows the green square at half strength over the background of 10: (200
  // + 10) / 2 = 105.
  EXPECT_NEAR(GetGValue(v), (200 + 10) / 2, 3);
}

TEST(GdiPlusTest, ImagesFromMemoryFilesAndResources) {
  QImage src(5, 4, QImage::Format_ARGB32);
  src.fill(qRgba(0, 0, 255, 128));
  src.setPixel(1, 2, qRgba(255, 0, 0, 255));
  std::string png = Png(src);
  std::unique_ptr<Bitmap> b(Bitmap::FromMemory(png.data(), png.size()));
  ASSERT_EQ(b->GetLastStatus(), Ok);
  EXPECT_EQ(b->GetLastStatus(), Ok) << "reading the status resets it";
  EXPECT_EQ(b->GetWidth(), 5u);
  EXPECT_EQ(b->GetHeight(), 4u);
  Color px;
  b->GetPixel(1, 2, &px);
  EXPECT_EQ(px.GetValue(), 0xFFFF0000u);
  b->GetPixel(0, 0, &px);
  EXPECT_NEAR(px.GetA(), 128, 1);
  BitmapData data{};
  Rect all(0, 0, 5, 4);
  ASSERT_EQ(b->LockBits(&all, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
  // Five pixels of 4 bytes make a stride of 20.
  EXPECT_EQ(data.Stride, 20);
  // The write goes to the locked memory and is checked through GetPixel only after UnlockBits.
  static_cast<DWORD*>(data.Scan0)[0] = 0xFF00FF00u;
  // A bitmap can be locked once at a time. The refused call receives the same data that UnlockBits
  // needs next, so the test also relies on it staying usable.
  EXPECT_EQ(b->LockBits(&all, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
  ASSERT_EQ(b->UnlockBits(&data), Ok);
  b->GetPixel(0, 0, &px);
  EXPECT_EQ(px.GetValue(), 0xFF00FF00u);
  // A PNG resource, as the picture buttons load theirs.
  HINSTANCE mod = reinterpret_cast<HINSTANCE>(uintptr_t(0x5500));
  QtRegisterResource(mod, u"PNG", MAKEINTRESOURCEW(697), png.data(), DWORD(png.size()));
  std::unique_ptr<Image> r(Image::FromResourceData(mod, MAKEINTRESOURCEW(697), u"PNG"));
  EXPECT_EQ(r->GetLastStatus(), Ok);
  EXPECT_EQ(r->GetWidth(), 5u);
  // Resource 698 was never registered. The failure shows in the status of a returned object rather
  // than as a null pointer, which is why the result is dereferenced here.
  std::unique_ptr<Image> missing(Image::FromResourceData(mod, MAKEINTRESOURCEW(698), u"PNG"));
  EXPECT_NE(missing->GetLastStatus(), Ok);
  EXPECT_EQ(missing->GetWidth(), 0u);
  // Files: a missing file and garbage are errors, not crashes.
  Image none(u"/no/such/file.png");
  EXPECT_EQ(none.GetLastStatus(), FileNotFound);
  std::string junk = "not an image at all";
  std::unique_ptr<Image> bad(Image::FromMemory(junk.data(), junk.size()));
  EXPECT_NE(bad->GetLastStatus(), Ok);
  Canvas c(4, 4);
  Graphics g(c.dc());
  EXPECT_NE(g.DrawImage(bad.get(), 0, 0), Ok);
}

TEST(GdiPlusTest, AnimatedGifHasFramesAndDelays) {
  qtest::TempDir dir;
  ASSERT_TRUE(qtest::WriteFile(dir / "a.gif", TwoFrameGif()));
  std::string p = (dir / "a.gif").string();
  // Widening byte by byte is correct only for ASCII paths.
  std::u16string wp(p.begin(), p.end());
  Image img(wp.c_str());
  ASSERT_EQ(img.GetLastStatus(), Ok);
  ASSERT_EQ(img.GetFrameDimensionsCount(), 1u);
  GUID dim;
  img.GetFrameDimensionsList(&dim, 1);
  EXPECT_EQ(std::memcmp(&dim, &FrameDimensionTime, sizeof dim), 0);
  EXPECT_EQ(img.GetFrameCount(&FrameDimensionTime), 2u);
  // The size covers the PropertyItem header plus the values behind it, so it has to exceed the
  // bare structure. The item's value pointer leads into buf, which must stay alive while the
  // delays are read.
  UINT size = img.GetPropertyItemSize(PropertyTagFrameDelay);
  ASSERT_GT(size, sizeof(PropertyItem));
  std::vector<BYTE> buf(size);
  auto* item = reinterpret_cast<PropertyItem*>(buf.data());
  ASSERT_EQ(img.GetPropertyItem(PropertyTagFrameDelay, size, item), Ok);
  // Two frames with a 4-byte delay each give 8 bytes.
  ASSERT_EQ(item->length, 8u);
  EXPECT_EQ(static_cast<LONG*>(item->value)[0], 10);
  EXPECT_EQ(static_cast<LONG*>(item->value)[1], 20);
  Canvas c(2, 2);
  Graphics g(c.dc());
  // Frame 0 is active after loading, so red is drawn without selecting a frame first.
  g.DrawImage(&img, 0, 0);
  EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
  ASSERT_EQ(img.SelectActiveFrame(&FrameDimensionTime, 1), Ok);
  g.DrawImage(&img, 0, 0);
  EXPECT_EQ(c.At(1, 1), RGB(0, 0, 255));
  // Frame indexes run from 0 to 1, so 2 is the first one out of range.
  EXPECT_NE(img.SelectActiveFrame(&FrameDimensionTime, 2), Ok);
  // A still picture has one page and no delays.
  std::string png = Png(QImage(2, 2, QImage::Format_RGB32));
  std::unique_ptr<Image> still(Image::FromMemory(png.data(), png.size()));
  EXPECT_EQ(still->GetFrameCount(&FrameDimensionPage), 1u);
  EXPECT_EQ(still->GetPropertyItemSize(PropertyTagFrameDelay), 0u);
}

TEST(GdiPlusTest, LinearGradientAndPaths) {
  Canvas c(100, 20);
  Graphics g(c.dc());
  // The gradient rectangle equals the filled one, so column 0 is nearly pure red and column 99
  // nearly pure blue.
  LinearGradientBrush grad(Rect(0, 0, 100, 20), Color(255, 255, 0, 0), Color(255, 0, 0, 255),
                           LinearGradientModeHorizontal);
  g.FillRectangle(&grad, 0, 0, 100, 20);
  EXPECT_GT(GetRValue(c.At(0, 10)), 240);
  EXPECT_GT(GetBValue(c.At(99, 10)), 240);
  EXPECT_LT(GetRValue(c.At(99, 10)), 15);
  Canvas p(40, 40);
  Graphics gp(p.dc());
  GraphicsPath path;
  path.AddLine(5, 5, 35, 5);
  // Angles run clockwise from the right-hand side, so the arc goes from (35, 20) through (20, 35)
  // to (5, 20). A straight edge links (35, 5) to its start, and CloseFigure returns to (5, 5).
  path.AddArc(5, 5, 30, 30, 0, 180);  // joins the line, then the lower half circle
  path.CloseFigure();
  SolidBrush black(Color(255, 0, 0, 0));
  gp.FillPath(&black, &path);
  EXPECT_EQ(p.At(20, 25), RGB(0, 0, 0));
  EXPECT_TRUE(path.IsVisible(20, 25));
  EXPECT_FALSE(path.IsVisible(2, 38));
  RectF bounds;
  path.GetBounds(&bounds);
  EXPECT_NEAR(bounds.Width, 30, 0.5);
}

TEST(GdiPlusTest, MeasureAndDrawStringAgree) {
  Canvas c(200, 40);
  Graphics g(c.dc());
  FontFamily fam(u"宋体");
  ASSERT_EQ(fam.GetLastStatus(), Ok);
  Font font(&fam, 9, FontStyleRegular, UnitPoint);
  ASSERT_EQ(font.GetLastStatus(), Ok);
  FontFamily none(u"No Such Family");
  EXPECT_EQ(none.GetLastStatus(), FontFamilyNotFound);
  StringFormat fmt;
  fmt.SetAlignment(StringAlignmentCenter);
  fmt.SetLineAlignment(StringAlignmentCenter);
  RectF layout(0, 0, 200, 40), box;
  const WCHAR* text = u"行情 quote";
  ASSERT_EQ(g.MeasureString(text, -1, &font, layout, &fmt, &box), Ok);
  EXPECT_GT(box.Width, 40);
  EXPECT_NEAR(box.X + box.Width / 2, 100, 1);
  EXPECT_NEAR(box.Y + box.Height / 2, 20, 1);
  // an empty text measures as nothing, at the layout's origin
  RectF empty;
  // The format is still centred, which would put Y at 7 + 16 / 2 = 15. The expected 7 shows that
  // empty text is not aligned at all.
  ASSERT_EQ(g.MeasureString(u"", -1, &font, RectF(5, 7, 0, 16), &fmt, &empty), Ok);
  EXPECT_EQ(empty.X, 5);
  EXPECT_EQ(empty.Y, 7);
  EXPECT_EQ(empty.Width, 0);
  EXPECT_EQ(empty.Height, 0);
  SolidBrush ink(Color(255, 0, 0, 0));
  // One-bit rendering leaves no blended edge pixels, so the ink box ends at solid ink.
  g.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
  ASSERT_EQ(g.DrawString(text, -1, &font, layout, &fmt, &ink), Ok);
  RECT drawn = c.InkBox(RGB(255, 255, 255));
  // Converting the box edges to LONG drops their fraction, so one pixel of slack is allowed on
  // each side.
  EXPECT_GE(drawn.left, LONG(box.X) - 1);
  EXPECT_LE(drawn.right, LONG(box.GetRight()) + 1);
  EXPECT_NEAR((drawn.left + drawn.right) / 2.0, 100, 3);
  // Trimming with an ellipsis keeps the text inside a narrow box.
  Canvas n(60, 20);
  Graphics gn(n.dc());
  StringFormat trim;
  trim.SetTrimming(StringTrimmingEllipsisCharacter);
  trim.SetFormatFlags(StringFormatFlagsNoWrap);
  gn.DrawString(u"a long long caption", -1, &font, RectF(0, 0, 40, 20), &trim, &ink);
  // The canvas is 60 wide and the layout only 40, so text running over would leave ink in columns
  // 40..59 and be noticed.
  EXPECT_LE(n.InkBox(RGB(255, 255, 255)).right, 40);
}

TEST(GdiPlusTest, BitmapsToAndFromHandles) {
  Canvas c(6, 6, RGB(0, 128, 255));
  Bitmap fromDc(c.bitmap(), nullptr);
  Color px;
  fromDc.GetPixel(3, 3, &px);
  // GDI+ colours are ordered alpha, red, green, blue, so RGB(0, 128, 255) becomes FF, 00, 80, FF
  // with full opacity.
  EXPECT_EQ(px.GetValue(), 0xFF0080FFu);
  HBITMAP hb = nullptr;
  // The call creates a new GDI bitmap that belongs to the caller, hence the DeleteObject at the
  // end, after hb has been selected out of the DC.
  ASSERT_EQ(fromDc.GetHBITMAP(Color(255, 0, 0, 0), &hb), Ok);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, hb);
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 128, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(hb);
}
