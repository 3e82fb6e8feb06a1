// Pixel tests of GDI drawing on memory DCs: fills, lines and their last
// pixel, shapes, ROP2 modes, block transfers and their raster operations,
// colour-keyed and alpha-blended transfers, gradients and clipping.
#include "GdiTestSupport.h"

#include <vector>

using gditest::Canvas;

namespace {
// A Canvas made without a colour starts white, so kWhite in the checks below mostly means a pixel
// left untouched.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
}

TEST(GdiDraw, FillRectUsesTheBrushAndSystemColourIndexes) {
  Canvas c(10, 10);
  HBRUSH b = CreateSolidBrush(RGB(12, 34, 56));
  RECT r{2, 3, 6, 8};
  FillRect(c.dc(), &r, b);
  EXPECT_EQ(c.At(2, 3), RGB(12, 34, 56));
  EXPECT_EQ(c.At(5, 7), RGB(12, 34, 56));
  EXPECT_EQ(c.At(6, 7), kWhite) << "right edge excluded";
  EXPECT_EQ(c.At(5, 8), kWhite) << "bottom edge excluded";
  // Columns 2 to 5 and rows 3 to 7 make 20 pixels. The count over the whole canvas also shows that
  // nothing was painted elsewhere.
  EXPECT_EQ(c.Count(RGB(12, 34, 56)), 4 * 5);
  RECT all{0, 0, 10, 10};
  // A system colour index plus one may be passed in place of a brush handle. The one keeps index 0
  // apart from a null handle, and there is nothing to delete.
  FillRect(c.dc(), &all, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1)));
  EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNFACE));
  DeleteObject(b);
}

TEST(GdiDraw, ExtTextOutOpaqueFillsTheRectangleWithTheBackColour) {
  Canvas c(10, 10);
  SetBkColor(c.dc(), RGB(200, 10, 10));
  RECT r{1, 1, 4, 4};
  // With no text the call paints just the rectangle, using the back colour and no brush: columns
  // and rows 1 to 3, 9 pixels.
  ExtTextOutW(c.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  EXPECT_EQ(c.Count(RGB(200, 10, 10)), 9);
}

TEST(GdiDraw, LineToLeavesOutTheLastPixel) {
  Canvas c(20, 20);
  MoveToEx(c.dc(), 2, 5, nullptr);
  LineTo(c.dc(), 12, 5);
  EXPECT_EQ(c.At(2, 5), kBlack);
  EXPECT_EQ(c.At(11, 5), kBlack);
  EXPECT_EQ(c.At(12, 5), kWhite);
  // From x 2 up to but not including 12 makes 10 pixels. The current position still moves to 12,
  // so a line continued from there draws the pixel left out here.
  EXPECT_EQ(c.Count(kBlack), 10);
  POINT cur;
  GetCurrentPositionEx(c.dc(), &cur);
  EXPECT_EQ(cur.x, 12);
  // Vertical and diagonal lines likewise.
  c.Fill(kWhite);
  MoveToEx(c.dc(), 3, 3, nullptr);
  LineTo(c.dc(), 3, 9);
  EXPECT_EQ(c.Count(kBlack), 6);
  c.Fill(kWhite);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 5, 5);
  EXPECT_EQ(c.Count(kBlack), 5);
  EXPECT_EQ(c.At(5, 5), kWhite);
}

TEST(GdiDraw, PolylineDrawsEachPixelOnceUnderXor) {
  Canvas c(20, 20);
  SetROP2(c.dc(), R2_XORPEN);
  HPEN white = CreatePen(PS_SOLID, 1, kWhite);
  SelectObject(c.dc(), white);
  c.Fill(kBlack);
  POINT pts[] = {{2, 2}, {10, 2}, {10, 10}, {2, 10}, {2, 2}};
  Polyline(c.dc(), pts, 5);
  // Each side of the square is 8 long without its last pixel, and 4 * 8 = 32. A corner drawn by
  // two sides would be XORed back to black and missing from the count.
  EXPECT_EQ(c.Count(kWhite), 32) << "the corners are not drawn twice";
  // A pen or brush must be out of the DC before it is deleted, so the tests put a stock object or
  // the old one back first.
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(white);
}

// PolyPolyline draws what its polylines draw one after another: steep, flat
// and empty runs of two points and a longer run, with a plain pen (drawn in
// one pass), under XOR and with a dotted pen.
TEST(GdiDraw, PolyPolylineDrawsWhatItsPolylinesDrawInTurn) {
  std::vector<POINT> pts;
  std::vector<DWORD> runs;
  // A fixed start value gives the same points on each run, so a failure can be repeated.
  uint32_t seed = 7;
  auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    // The shift drops the lowest bits, which repeat after short periods in a generator that wraps
    // at 32 bits.
    return int((seed >> 8) % uint32_t(n));
  };
  for (int x = 1; x < 58; ++x) {  // the joins of a dense line: column to column
    // Each run is a separate segment between neighbouring columns and may go up or down. The next
    // run starts in the column where this one ends, so their pixels can overlap, which matters
    // under XOR.
    pts.push_back({x, next(40)});
    pts.push_back({x + 1, next(40)});
    runs.push_back(2);
  }
  // The first two points coincide and form the empty run, the other three the longer one. The run
  // lengths must add up to the number of points: 57 * 2 + 2 + 3 = 119.
  pts.insert(pts.end(), {{5, 5}, {5, 5}, {3, 30}, {50, 33}, {52, 2}});
  runs.insert(runs.end(), {2, 3});
  struct Case {
    const char* name;
    int rop;
    int style;
  };
  for (const Case& c :
       {Case{"plain", R2_COPYPEN, PS_SOLID}, Case{"xor", R2_XORPEN, PS_SOLID}, Case{"dotted", R2_COPYPEN, PS_DOT}}) {
    SCOPED_TRACE(c.name);
    Canvas together(60, 45, kBlack), inTurn(60, 45, kBlack);
    HPEN pen = CreatePen(c.style, 1, RGB(0, 200, 90));
    for (Canvas* k : {&together, &inTurn}) {
      SetROP2(k->dc(), c.rop);
      SelectObject(k->dc(), pen);
    }
    EXPECT_TRUE(PolyPolyline(together.dc(), pts.data(), runs.data(), DWORD(runs.size())));
    size_t at = 0;
    // The runs lie back to back in one array, so the start of each is the sum of the lengths
    // before it.
    for (DWORD n : runs) {
      Polyline(inTurn.dc(), pts.data() + at, int(n));
      at += n;
    }
    int lit = 0, differ = 0;
    for (int y = 0; y < 45; ++y)
      for (int x = 0; x < 60; ++x) lit += inTurn.At(x, y) != kBlack, differ += together.At(x, y) != inTurn.At(x, y);
    // Two blank canvases would agree as well, so a fair number of lit pixels is required before
    // the equality means anything.
    EXPECT_GT(lit, 300);
    EXPECT_EQ(differ, 0);
    for (Canvas* k : {&together, &inTurn}) SelectObject(k->dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiDraw, RectangleKeepsThePenInsideAndExcludesRightAndBottom) {
  Canvas c(20, 20);
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(c.dc(), b);
  Rectangle(c.dc(), 2, 2, 8, 7);
  EXPECT_EQ(c.At(2, 2), kBlack);
  EXPECT_EQ(c.At(7, 6), kBlack);
  EXPECT_EQ(c.At(8, 6), kWhite);
  EXPECT_EQ(c.At(7, 7), kWhite);
  EXPECT_EQ(c.At(3, 3), RGB(0, 0, 255));
  // The outline covers columns 2 to 7 and rows 2 to 6, which leaves columns 3 to 6 and rows 3 to 5
  // for the brush: 4 * 3 = 12 pixels.
  EXPECT_EQ(c.Count(RGB(0, 0, 255)), 4 * 3);
  // Without a pen the filled area is one pixel smaller.
  c.Fill(kWhite);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 2, 2, 8, 7);
  // Columns 2 to 6 and rows 2 to 5 are filled, 5 * 4 = 20 pixels: the column and the row that the
  // outline took at the right and bottom stay empty.
  EXPECT_EQ(c.Count(RGB(0, 0, 255)), 5 * 4);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(b);
}

TEST(GdiDraw, EllipseStaysInsideItsBoundingBox) {
  Canvas c(40, 40);
  HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
  SelectObject(c.dc(), b);
  Ellipse(c.dc(), 5, 5, 25, 15);
  // The limits are loose on purpose of the check: the ink must not leave the box, while the exact
  // outline pixels are not fixed here.
  RECT box = c.InkBox(kWhite);
  EXPECT_GE(box.left, 5);
  EXPECT_GE(box.top, 5);
  EXPECT_LE(box.right, 25);
  EXPECT_LE(box.bottom, 15);
  EXPECT_EQ(c.At(15, 10), RGB(0, 128, 0));
  // A corner of the box lies outside the curve, so a filled rectangle would fail here.
  EXPECT_EQ(c.At(5, 5), kWhite);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
}

TEST(GdiDraw, PieAndArcFollowTheRadialPoints) {
  Canvas c(41, 41);
  HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(c.dc(), b);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  // Counter-clockwise from the right (3 o'clock) to the top (12 o'clock):
  // the upper right quarter.
  Pie(c.dc(), 0, 0, 41, 41, 40, 20, 20, 0);
  // The radial points give directions from the centre (20, 20): (40, 20) points right and (20, 0)
  // up. The three samples lie in the upper right, upper left and lower right quarters. A clockwise
  // sweep would fill the last two and leave the first white.
  EXPECT_EQ(c.At(30, 10), RGB(255, 0, 0));
  EXPECT_EQ(c.At(10, 10), kWhite);
  EXPECT_EQ(c.At(30, 30), kWhite);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(b);
}

TEST(GdiDraw, NotXorLineDrawnTwiceLeavesTheImageAsItWas) {
  Canvas c(60, 40);
  // Some content under the cross-hair.
  HBRUSH b = CreateSolidBrush(RGB(30, 90, 160));
  RECT r{10, 5, 40, 30};
  FillRect(c.dc(), &r, b);
  DrawTextW(c.dc(), u"ab", -1, &r, DT_SINGLELINE);
  std::string before = c.Snapshot();
  // This mode writes NOT (pen XOR destination). With the black pen that inverts the destination,
  // so a second identical pass restores it, also at (30, 20), where the two lines cross and each
  // pass inverts twice.
  SetROP2(c.dc(), R2_NOTXORPEN);
  for (int pass = 0; pass < 2; ++pass) {
    MoveToEx(c.dc(), 0, 20, nullptr);
    LineTo(c.dc(), 60, 20);
    MoveToEx(c.dc(), 30, 0, nullptr);
    LineTo(c.dc(), 30, 40);
    if (pass == 0) {
      // Without this check, lines that draw nothing at all would pass the comparison at the end.
      EXPECT_NE(c.Snapshot(), before);
    }
  }
  EXPECT_EQ(c.Snapshot(), before);
  // R2_NOT (two pixels wide) and a XOR grey pen restore as well.
  for (int mode : {R2_NOT, R2_XORPEN}) {
    // R2_NOT ignores the pen's colour and inverts, while XOR with grey flips just the grey's bits.
    // Both undo themselves when the same line is drawn again.
    SetROP2(c.dc(), mode);
    HPEN pen = CreatePen(PS_SOLID, mode == R2_NOT ? 2 : 1, RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(c.dc(), pen);
    for (int pass = 0; pass < 2; ++pass) {
      MoveToEx(c.dc(), 5, 3, nullptr);
      LineTo(c.dc(), 55, 33);
    }
    SelectObject(c.dc(), old);
    DeleteObject(pen);
    EXPECT_EQ(c.Snapshot(), before) << mode;
  }
  DeleteObject(b);
}

TEST(GdiDraw, Rop2ModesComputeFromPenAndDestination) {
  struct Case {
    int rop2;
    COLORREF expect;
  } cases[] = {
      {R2_COPYPEN, RGB(0xF0, 0x0F, 0x33)}, {R2_NOTCOPYPEN, RGB(0x0F, 0xF0, 0xCC)},
      {R2_MASKPEN, RGB(0xA0, 0x0A, 0x22)}, {R2_MERGEPEN, RGB(0xFA, 0xAF, 0xBB)},
      {R2_XORPEN, RGB(0x5A, 0xA5, 0x99)},  {R2_NOTXORPEN, RGB(0xA5, 0x5A, 0x66)},
      {R2_NOT, RGB(0x55, 0x55, 0x55)},     {R2_BLACK, RGB(0, 0, 0)},
      {R2_WHITE, RGB(255, 255, 255)},      {R2_NOP, RGB(0xAA, 0xAA, 0xAA)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rop2);
    Canvas c(8, 8, RGB(0xAA, 0xAA, 0xAA));
    // The three channels differ so that one pixel checks three bit patterns. For R2_MASKPEN over
    // 0xAA: F0 & AA = A0, 0F & AA = 0A and 33 & AA = 22.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0x33));
    SelectObject(c.dc(), pen);
    SetROP2(c.dc(), k.rop2);
    MoveToEx(c.dc(), 0, 4, nullptr);
    LineTo(c.dc(), 8, 4);
    EXPECT_EQ(c.At(3, 4), k.expect);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiDraw, DashedPenFillsGapsWithTheBackColourWhenOpaque) {
  Canvas c(40, 4);
  HPEN dot = CreatePen(PS_DOT, 1, kBlack);
  SelectObject(c.dc(), dot);
  SetBkColor(c.dc(), RGB(255, 0, 0));
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 40, 1);
  // The default background mode is opaque, so the gaps between the dots are painted red and not
  // left out.
  EXPECT_GT(c.Count(RGB(255, 0, 0)), 10);
  EXPECT_GT(c.Count(kBlack), 10);
  c.Fill(kWhite);
  SetBkMode(c.dc(), TRANSPARENT);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 40, 1);
  EXPECT_EQ(c.Count(RGB(255, 0, 0)), 0);
  // The canvas has 160 pixels and 120 of them lie off the line. More than 120 white ones therefore
  // means that gaps on the line were left alone.
  EXPECT_GT(c.Count(kWhite), 120);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(dot);
}

TEST(GdiDraw, BitBltRasterOperations) {
  // source 0xCC.., destination 0xAA.., pattern 0xF0..: every ROP reads as its code.
  struct Case {
    // In binary, pattern 11110000, source 11001100 and destination 10101010 run through the eight
    // combinations of three bits. The result is therefore the operation's truth table, which is
    // also bits 16 to 23 of its code: 0x00E20746 gives 0xE2.
    DWORD rop;
    BYTE expect;
  } cases[] = {
      {SRCCOPY, 0xCC},   {SRCAND, 0x88},     {SRCPAINT, 0xEE},   {SRCINVERT, 0x66},  {SRCERASE, 0x44},
      {NOTSRCCOPY, 0x33}, {NOTSRCERASE, 0x11}, {MERGECOPY, 0xC0}, {MERGEPAINT, 0xBB}, {PATCOPY, 0xF0},
      {PATINVERT, 0x5A}, {DSTINVERT, 0x55},  {BLACKNESS, 0x00},  {WHITENESS, 0xFF},  {PATPAINT, 0xFB},
      {0x00E20746, 0xE2},  // a general ternary operation: D ^ (S & (P ^ D))
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rop);
    Canvas src(6, 6, RGB(0xCC, 0xCC, 0xCC));
    Canvas dst(6, 6, RGB(0xAA, 0xAA, 0xAA));
    HBRUSH pat = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    HGDIOBJ old = SelectObject(dst.dc(), pat);
    // The target covers columns and rows 1 to 3, so the samples at (0, 0) and (4, 4) lie just
    // outside two opposite corners.
    ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 3, 3, src.dc(), 0, 0, k.rop));
    EXPECT_EQ(dst.At(2, 2), RGB(k.expect, k.expect, k.expect));
    EXPECT_EQ(dst.At(0, 0), RGB(0xAA, 0xAA, 0xAA)) << "outside the target untouched";
    EXPECT_EQ(dst.At(4, 4), RGB(0xAA, 0xAA, 0xAA));
    SelectObject(dst.dc(), old);
    DeleteObject(pat);
  }
}

TEST(GdiDraw, BitBltCopiesPixelsAndHandlesOverlap) {
  Canvas c(10, 3);
  for (int x = 0; x < 10; ++x) SetPixel(c.dc(), x, 1, RGB(x * 20, 0, 0));
  // Scroll right by 2 within the same bitmap.
  BitBlt(c.dc(), 2, 0, 8, 3, c.dc(), 0, 0, SRCCOPY);
  // Column 4 must get the old column 2, red 40. A plain copy from left to right would already have
  // overwritten column 2 with column 0 and would give 0.
  for (int x = 2; x < 10; ++x) EXPECT_EQ(c.At(x, 1), RGB((x - 2) * 20, 0, 0)) << x;
}

TEST(GdiDraw, UnscaledCopiesKeepTheClipTheOriginAndTheSourceEdges) {
  Canvas src(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(src.dc(), x, y, RGB(x * 30, y * 40, 7));
  // The source pixels have blue 7 and encode their own position in red and green, so this colour
  // cannot come from the source.
  const COLORREF back = RGB(1, 2, 3);
  Canvas dst(10, 8, back);
  // two clip rectangles, a moved origin, and a source that runs past the
  // bitmap's right and bottom edges
  HRGN clip = CreateRectRgn(0, 0, 4, 8), right = CreateRectRgn(6, 2, 10, 5);
  CombineRgn(clip, clip, right, RGN_OR);
  // The clip region is in device units, so moving the origin on the next line shifts the drawing
  // but not the clip.
  SelectClipRgn(dst.dc(), clip);
  SetViewportOrgEx(dst.dc(), 1, 1, nullptr);
  // Logical (0, 0) is now device (1, 1). The source area starts at (2, 1) and asks for columns up
  // to 10 and rows up to 7, where the bitmap ends at 7 and 5.
  BitBlt(dst.dc(), 0, 0, 9, 7, src.dc(), 2, 1, SRCCOPY);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool clipped = x < 4 || (x >= 6 && y >= 2 && y < 5);
      const int sx = x - 1 + 2, sy = y - 1 + 1;
      // Device (6, 3) lies in the second clip rectangle and reads source (7, 3), so it becomes
      // RGB(210, 120, 7). Its neighbour (7, 3) would need source column 8, past the edge, and
      // keeps the back colour.
      const bool copied = clipped && x >= 1 && y >= 1 && sx < 8 && sy < 6;
      EXPECT_EQ(dst.At(x, y), copied ? RGB(sx * 30, sy * 40, 7) : back) << x << "," << y;
    }
  DeleteObject(clip);
  DeleteObject(right);
}

TEST(GdiDraw, MonochromeMasksUseTextAndBackColours) {
  // Colour -> mono: the source's back colour becomes white (1).
  Canvas color(4, 1, RGB(255, 0, 255));
  SetPixel(color.dc(), 1, 0, RGB(0, 255, 0));
  HDC monoDc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(monoDc, mono);
  // The back colour of the source DC decides the mask: pixels equal to it become white, others
  // black. Here that is the magenta fill, so the green pixel turns black.
  SetBkColor(color.dc(), RGB(255, 0, 255));
  BitBlt(monoDc, 0, 0, 4, 1, color.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(0, 0, 0));
  // Mono -> colour: 0 takes the text colour, 1 the back colour.
  Canvas out(4, 1);
  SetTextColor(out.dc(), RGB(10, 20, 30));
  SetBkColor(out.dc(), RGB(40, 50, 60));
  BitBlt(out.dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
  // This time the destination DC's colours count. Pixel 0 is white in the mask and takes the back
  // colour, pixel 1 is black and takes the text colour.
  EXPECT_EQ(out.At(0, 0), RGB(40, 50, 60));
  EXPECT_EQ(out.At(1, 0), RGB(10, 20, 30));
  SelectObject(monoDc, old);
  DeleteObject(mono);
  DeleteDC(monoDc);
}

TEST(GdiDraw, StretchBltScalesAndMirrors) {
  Canvas src(2, 1);
  SetPixel(src.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(src.dc(), 1, 0, RGB(0, 0, 255));
  Canvas dst(8, 2);
  // This mode repeats or drops pixels without mixing them, so the colours stay exact: 8 columns
  // from 2 give columns 0 to 3 red and 4 to 7 blue.
  SetStretchBltMode(dst.dc(), COLORONCOLOR);
  StretchBlt(dst.dc(), 0, 0, 8, 2, src.dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dst.At(3, 1), RGB(255, 0, 0));
  EXPECT_EQ(dst.At(4, 0), RGB(0, 0, 255));
  EXPECT_EQ(dst.At(7, 1), RGB(0, 0, 255));
  // A negative width mirrors: the area runs left from the given x.
  StretchBlt(dst.dc(), 7, 0, -8, 2, src.dc(), 0, 0, 2, 1, SRCCOPY);
  // The area still covers columns 0 to 7, but source column 0 now lands at the right end.
  EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dst.At(7, 0), RGB(255, 0, 0));
}

TEST(GdiDraw, TransparentBltSkipsTheKeyColour) {
  Canvas src(4, 4, RGB(255, 0, 255));
  SetPixel(src.dc(), 1, 1, RGB(0, 200, 0));
  SetPixel(src.dc(), 2, 2, RGB(254, 0, 255));  // near the key is not the key
  Canvas dst(8, 8, RGB(50, 50, 50));
  ASSERT_TRUE(TransparentBlt(dst.dc(), 2, 2, 4, 4, src.dc(), 0, 0, 4, 4, RGB(255, 0, 255)));
  EXPECT_EQ(dst.At(3, 3), RGB(0, 200, 0));
  EXPECT_EQ(dst.At(4, 4), RGB(254, 0, 255));
  EXPECT_EQ(dst.At(2, 2), RGB(50, 50, 50));
  // The source pixels (1, 1) and (2, 2) are copied to (3, 3) and (4, 4), and the other 62 pixels
  // of the canvas keep their colour.
  EXPECT_EQ(dst.Count(RGB(50, 50, 50)), 64 - 2);
  // Stretched to double size.
  dst.Fill(RGB(50, 50, 50));
  TransparentBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 4, 4, RGB(255, 0, 255));
  // Each source pixel becomes a 2 by 2 block, so (1, 1) covers columns and rows 2 to 3. The
  // near-key pixel gets a block of its own and does not count here.
  EXPECT_EQ(dst.Count(RGB(0, 200, 0)), 4);
  EXPECT_EQ(dst.At(2, 2), RGB(0, 200, 0));
}

TEST(GdiDraw, AlphaBlendWithConstantAlpha) {
  Canvas src(4, 4, RGB(255, 0, 0));
  Canvas dst(4, 4, RGB(0, 0, 255));
  // With a format of 0 the pixels' own alpha is ignored and 128 of 255 applies throughout: red 255
  // * 128 / 255 = 128, and blue keeps 255 * 127 / 255 = 127. The checks allow 1 either way for
  // rounding.
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
  ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 4, 4, bf));
  COLORREF c = dst.At(1, 1);
  EXPECT_NEAR(GetRValue(c), 128, 1);
  EXPECT_EQ(GetGValue(c), 0);
  EXPECT_NEAR(GetBValue(c), 127, 1);
  // Source outside its bitmap fails.
  EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 4, 4, src.dc(), 2, 2, 4, 4, bf));
}

TEST(GdiDraw, AlphaBlendWithPerPixelPremultipliedAlpha) {
  Canvas src(3, 1);
  // premultiplied BGRA: opaque green, half-transparent white, fully transparent
  DWORD* px = nullptr;
  BITMAP bm{};
  GetObjectW(src.bitmap(), sizeof bm, &bm);
  // Alpha cannot be set with SetPixel, so the bitmap's memory is written directly. With a single
  // row it makes no difference whether rows are stored top down or bottom up.
  px = static_cast<DWORD*>(bm.bmBits);
  px[0] = 0xFF00FF00u;
  // Premultiplied means that the colour is already scaled by alpha: white at 128 of 255 is stored
  // as 128 in each channel. Over black the blend adds nothing more, so 128 comes out.
  px[1] = 0x80808080u;
  px[2] = 0x00000000u;
  Canvas dst(3, 1, RGB(0, 0, 0));
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, bf));
  EXPECT_EQ(dst.At(0, 0), RGB(0, 255, 0));
  EXPECT_NEAR(GetRValue(dst.At(1, 0)), 128, 1);
  EXPECT_EQ(dst.At(2, 0), RGB(0, 0, 0));
  // Per-pixel and constant alpha together: 50% of the opaque green.
  dst.Fill(RGB(0, 0, 0));
  bf.SourceConstantAlpha = 128;
  AlphaBlend(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, bf);
  // The constant scales the pixel's colour and alpha together, so the opaque green gives 255 * 128
  // / 255 = 128 over black.
  EXPECT_NEAR(GetGValue(dst.At(0, 0)), 128, 1);
}

TEST(GdiDraw, GradientFillRunsBetweenItsEndColours) {
  for (ULONG mode : {GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V}) {
    SCOPED_TRACE(mode);
    Canvas c(64, 64);
    // Vertex colours have 16 bits per channel with the visible value in the high byte, so 0xFF00
    // is 255. The second vertex at 64 is the excluded edge, one past the last pixel.
    TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {64, 64, 0, 0, 0xFF00, 0}};
    GRADIENT_RECT gr{0, 1};
    ASSERT_TRUE(GradientFill(c.dc(), v, 2, &gr, 1, mode));
    COLORREF first = c.At(0, 0);
    COLORREF last = mode == GRADIENT_FILL_RECT_H ? c.At(63, 10) : c.At(10, 63);
    EXPECT_EQ(first, RGB(255, 0, 0));
    // The last pixel is 63/64 of the way along, so about 4 of the red is left and the blue has
    // reached about 251. The limits leave room for rounding.
    EXPECT_LE(GetRValue(last), 8);
    EXPECT_GE(GetBValue(last), 247);
    // Constant across the other direction, increasing along the gradient.
    if (mode == GRADIENT_FILL_RECT_H) {
      EXPECT_EQ(c.At(20, 0), c.At(20, 63));
      EXPECT_GT(GetBValue(c.At(40, 5)), GetBValue(c.At(20, 5)));
    } else {
      EXPECT_EQ(c.At(0, 20), c.At(63, 20));
      EXPECT_GT(GetBValue(c.At(5, 40)), GetBValue(c.At(5, 20)));
    }
  }
}

TEST(GdiDraw, GradientTriangleInterpolatesInside) {
  Canvas c(40, 40);
  TRIVERTEX v[3] = {{0, 0, 0xFF00, 0, 0, 0}, {40, 0, 0, 0xFF00, 0, 0}, {0, 40, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE t{0, 1, 2};
  ASSERT_TRUE(GradientFill(c.dc(), v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_GT(GetRValue(c.At(0, 0)), 240);
  EXPECT_GT(GetBValue(c.At(0, 38)), 200);
  // The long side runs from (40, 0) to (0, 40), where x + y = 40. This point has a sum of 70 and
  // lies well beyond it.
  EXPECT_EQ(c.At(35, 35), RGB(255, 255, 255)) << "outside the triangle";
}

TEST(GdiDraw, DrawingIsClippedToTheSelectedRegion) {
  Canvas c(40, 40);
  HRGN clip = CreateEllipticRgn(10, 10, 30, 30);
  SelectClipRgn(c.dc(), clip);
  DeleteObject(clip);  // the DC keeps its own copy
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 0));
  RECT all{0, 0, 40, 40};
  FillRect(c.dc(), &all, b);
  EXPECT_EQ(c.At(20, 20), kBlack);
  // Inside the region's bounding box but about 12.7 from the centre, where the radius is 10. A
  // clip reduced to the box would paint it.
  EXPECT_EQ(c.At(11, 11), kWhite);
  EXPECT_EQ(c.At(5, 20), kWhite);
  RECT box = c.InkBox(kWhite);
  EXPECT_GE(box.left, 10);
  EXPECT_LE(box.right, 30);
  // Lines and text are clipped too.
  c.Fill(kWhite);  // clipped fill: only the ellipse turns white again
  // A null region removes the clip. The second fill then reaches the whole canvas and gives the
  // next counts a clean white start.
  SelectClipRgn(c.dc(), nullptr);
  c.Fill(kWhite);
  IntersectClipRect(c.dc(), 0, 0, 20, 40);
  MoveToEx(c.dc(), 0, 5, nullptr);
  LineTo(c.dc(), 40, 5);
  // The line would cover 40 columns, and the clip keeps columns 0 to 19.
  EXPECT_EQ(c.Count(kBlack), 20);
  // Block transfers as well.
  Canvas src(40, 40, RGB(9, 9, 9));
  BitBlt(c.dc(), 0, 0, 40, 40, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(c.Count(RGB(9, 9, 9)), 20 * 40);
  DeleteObject(b);
}

TEST(GdiDraw, HatchAndPatternBrushes) {
  Canvas c(16, 16);
  HBRUSH h = CreateHatchBrush(HS_HORIZONTAL, RGB(255, 0, 0));
  RECT r{0, 0, 16, 16};
  SetBkColor(c.dc(), RGB(0, 255, 0));
  FillRect(c.dc(), &r, h);
  int red = c.Count(RGB(255, 0, 0));
  // The hatch repeats every 8 rows, so 16 rows hold two red ones of 16 pixels. The other 224
  // pixels take the back colour, as the default background mode is opaque.
  EXPECT_EQ(red, 2 * 16) << "one row in eight";
  EXPECT_EQ(c.Count(RGB(0, 255, 0)), 256 - red);
  // A pattern brush from a 1-bit bitmap takes the DC's colours.
  BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  // Rows of such a bitmap are padded to 16 bits, so 8 rows of 8 pixels take 16 bytes and every
  // second byte is padding.
  HBITMAP half = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH pat = CreatePatternBrush(half);
  SetTextColor(c.dc(), RGB(0, 0, 0));
  SetBkColor(c.dc(), RGB(255, 255, 255));
  c.Fill(RGB(255, 255, 255));
  FillRect(c.dc(), &r, pat);
  // Half of the 256 pixels take the text colour. The next two checks show that they alternate
  // along the row and shift by one in the next row.
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 128);
  EXPECT_NE(c.At(0, 0), c.At(1, 0));
  EXPECT_EQ(c.At(0, 0), c.At(1, 1));
  // PATINVERT with it twice restores.
  std::string before = c.Snapshot();
  HGDIOBJ old = SelectObject(c.dc(), pat);
  // PATINVERT writes pattern XOR destination, so the same call again cancels it. That depends on
  // the pattern lying at the same place both times, so the brush origin must not change in
  // between.
  PatBlt(c.dc(), 2, 2, 10, 10, PATINVERT);
  EXPECT_NE(c.Snapshot(), before);
  PatBlt(c.dc(), 2, 2, 10, 10, PATINVERT);
  EXPECT_EQ(c.Snapshot(), before);
  SelectObject(c.dc(), old);
  DeleteObject(pat);
  DeleteObject(half);
  DeleteObject(h);
}

TEST(GdiDraw, FocusRectIsDottedAndXored) {
  Canvas c(20, 20);
  std::string before = c.Snapshot();
  RECT r{2, 2, 12, 10};
  DrawFocusRect(c.dc(), &r);
  // The border of the 10 by 8 rectangle has 32 pixels, and about half of them are turned from
  // white to black.
  EXPECT_GT(c.Count(kBlack), 10);
  EXPECT_EQ(c.At(6, 6), kWhite);
  EXPECT_NE(c.At(2, 2), c.At(3, 2)) << "dotted";
  // The same rectangle drawn again takes the focus mark away, which is how a control removes it
  // without repainting.
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.Snapshot(), before);
}

TEST(GdiDraw, EdgesUseTheClassicColours) {
  Canvas c(20, 20);
  RECT r{0, 0, 10, 10};
  // BF_ADJUST writes the inner rectangle back to r, moved in by the two rings of the edge, so 0 to
  // 10 becomes 2 to 8. BF_MIDDLE fills that inside with the face colour.
  DrawEdge(c.dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(c.At(9, 9), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(c.At(8, 8), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(c.At(5, 5), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 8);
  RECT s{10, 10, 20, 20};
  // Sunken swaps the light and dark sides. Without BF_ADJUST and BF_MIDDLE the rectangle stays as
  // given and its inside is not filled.
  DrawEdge(c.dc(), &s, EDGE_SUNKEN, BF_RECT);
  EXPECT_EQ(c.At(10, 10), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(c.At(19, 19), GetSysColor(COLOR_3DHILIGHT));
}

TEST(GdiDraw, FrameControlsAndCaptionGlyphs) {
  Canvas c(60, 20);
  RECT check{0, 0, 16, 16};
  DrawFrameControl(c.dc(), &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  // Leaves out the frame of the box, so that dark pixels counted here belong to the mark. The
  // glyph rectangle below does the same for the caption button.
  RECT inner{4, 4, 12, 12};
  EXPECT_GT(c.Count(GetSysColor(COLOR_WINDOWTEXT), &inner), 3) << "a check mark";
  RECT close{20, 0, 36, 14};
  DrawFrameControl(c.dc(), &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  RECT glyph{24, 3, 32, 11};
  EXPECT_GT(c.Count(GetSysColor(COLOR_BTNTEXT), &glyph), 6);
  // Marlett text is drawn by the layer, not a missing-glyph box.
  HFONT marlett = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, u"Marlett");
  HGDIOBJ old = SelectObject(c.dc(), marlett);
  SetBkMode(c.dc(), TRANSPARENT);
  RECT m{40, 0, 60, 20};
  // Clears the area to white first, so that black pixels counted in it come from the glyph.
  FillRect(c.dc(), &m, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  TextOutW(c.dc(), 42, 2, u"r", 1);
  EXPECT_GT(c.Count(kBlack, &m), 6);
  SIZE sz;
  GetTextExtentPoint32W(c.dc(), u"01", 2, &sz);
  // The negative height asks for an em of 14 pixels, and each glyph advances by a full em: 2 * 14
  // = 28.
  EXPECT_EQ(sz.cx, 28);
  SelectObject(c.dc(), old);
  DeleteObject(marlett);
}

TEST(GdiDraw, DrawStateDisabledEmbossesTheText) {
  Canvas c(60, 24, GetSysColor(COLOR_3DFACE));
  // For DST_TEXT the data is the string and the next argument its length, 2. A width and height of
  // 0 let the call measure the text itself.
  DrawStateW(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(u"Ab"), 2, 4, 4, 0, 0, DST_TEXT | DSS_DISABLED);
  EXPECT_GT(c.Count(GetSysColor(COLOR_3DSHADOW)), 5);
  EXPECT_GT(c.Count(GetSysColor(COLOR_3DHILIGHT)), 5);
  // Disabled text is a highlight copy with a shadow copy over it, one pixel apart. Black would
  // mean that the normal text colour was still used.
  EXPECT_EQ(c.Count(kBlack), 0);
}
