// GDI objects: selection, deletion while selected, GetObject, regions, DIB
// sections and their pixel memory, SaveDC/RestoreDC, coordinate spaces.
#include "GdiTestSupport.h"

#include "GdiInternal.h"

using gditest::Canvas;

TEST(GdiObjects, SelectObjectReturnsThePreviousObject) {
  Canvas c(8, 8);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  // The DC hands back the pen it held, and that return value is what the test later uses to put
  // the pen back. Red has to be selected out before DeleteObject, or its handle would live on as
  // in the next test.
  HGDIOBJ first = SelectObject(c.dc(), red);
  EXPECT_EQ(first, GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(c.dc(), first), red);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), first);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), 0u);  // gone once deleted and not selected
}

TEST(GdiObjects, DeletingASelectedObjectKeepsItUntilDeselected) {
  Canvas c(8, 8);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(c.dc(), blue);
  // Deleting a selected brush succeeds but only takes effect once the DC lets go of it, so the
  // handle keeps its type in the meantime.
  EXPECT_TRUE(DeleteObject(blue));
  // Still usable by the DC that holds it.
  PatBlt(c.dc(), 0, 0, 8, 8, PATCOPY);
  EXPECT_EQ(c.At(3, 3), RGB(0, 0, 255));
  EXPECT_EQ(GetObjectType(blue), DWORD(OBJ_BRUSH));
  // Selecting the old brush back ends the last use of blue. The returned handle can be compared,
  // but it no longer names an object.
  EXPECT_EQ(SelectObject(c.dc(), old), blue);
  EXPECT_EQ(GetObjectType(blue), 0u);
}

TEST(GdiObjects, StaleAndForeignHandlesAreRefused) {
  HPEN p = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(p);
  // Nothing is created between the two deletes, so the handle value cannot have passed to a new
  // object.
  EXPECT_FALSE(DeleteObject(p));
  LOGPEN lp;
  // GetObjectW returns the number of bytes written, so 0 means failure and lp stays unread.
  EXPECT_EQ(GetObjectW(p, sizeof lp, &lp), 0);
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(uintptr_t(0x12345678))));
  // Stock objects survive DeleteObject.
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), DWORD(OBJ_BRUSH));
}

TEST(GdiObjects, GetObjectDescribesPensBrushesFontsAndBitmaps) {
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  LOGPEN lp{};
  ASSERT_EQ(GetObjectW(pen, sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  // Wide pens cannot be styled.
  HPEN wide = CreatePen(PS_DOT, 3, 0);
  // lp still holds the dashed pen here, so a call that wrote nothing would fail the next check.
  // PS_DOT with width 3 comes back as PS_SOLID with width 3.
  GetObjectW(wide, sizeof lp, &lp);
  EXPECT_EQ(lp.lopnStyle, UINT(PS_SOLID));
  EXPECT_EQ(lp.lopnWidth.x, 3);

  HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(9, 8, 7));
  LOGBRUSH lb{};
  ASSERT_EQ(GetObjectW(hatch, sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, UINT(BS_HATCHED));
  EXPECT_EQ(lb.lbHatch, ULONG_PTR(HS_CROSS));

  LOGFONTW in{};
  // A negative height asks for the character height rather than the cell height, so the sign has
  // to survive the round trip.
  in.lfHeight = -14;
  in.lfWeight = FW_BOLD;
  std::u16string face = u"Arial";
  // The copy brings five letters and no terminator; the zeroed structure supplies it.
  std::copy(face.begin(), face.end(), in.lfFaceName);
  HFONT font = CreateFontIndirectW(&in);
  LOGFONTW out{};
  ASSERT_EQ(GetObjectW(font, sizeof out, &out), int(sizeof out));
  EXPECT_EQ(out.lfHeight, -14);
  EXPECT_EQ(out.lfWeight, FW_BOLD);
  EXPECT_EQ(std::u16string(out.lfFaceName), u"Arial");

  HBITMAP bm = CreateBitmap(10, 7, 1, 1, nullptr);
  BITMAP b{};
  ASSERT_EQ(GetObjectW(bm, sizeof b, &b), int(sizeof b));
  EXPECT_EQ(b.bmWidth, 10);
  EXPECT_EQ(b.bmHeight, 7);
  EXPECT_EQ(b.bmBitsPixel, 1);
  // Rows of a device-dependent bitmap are padded to 16 bits: 10 pixels at 1 bit need 10 bits,
  // which makes 2 bytes.
  EXPECT_EQ(b.bmWidthBytes, 2);

  // None of these objects was selected into a DC, so each delete takes effect at once. The casts
  // give the list a single element type.
  for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(wide), HGDIOBJ(hatch), HGDIOBJ(font), HGDIOBJ(bm)}) DeleteObject(o);
}

TEST(GdiObjects, CompatibleBitmapOfAFreshMemoryDcIsMonochrome) {
  HDC mem = CreateCompatibleDC(nullptr);
  // The new bitmap takes its format from the bitmap selected in the DC, and a fresh memory DC
  // holds a monochrome one.
  HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);
  BITMAP b{};
  GetObjectW(mono, sizeof b, &b);
  EXPECT_EQ(b.bmBitsPixel, 1);
  Canvas screenLike(4, 4);
  HBITMAP color = CreateCompatibleBitmap(screenLike.dc(), 4, 4);
  GetObjectW(color, sizeof b, &b);
  EXPECT_EQ(b.bmBitsPixel, 32) << "a memory DC holding a colour bitmap gives colour bitmaps";
  DeleteObject(mono);
  DeleteObject(color);
  DeleteDC(mem);
}

TEST(GdiObjects, RegionsCombineOffsetAndHitTest) {
  // The squares a and b overlap in 5..10 on both axes. d is only the destination: CombineRgn
  // replaces its content, so it needs no reset between cases.
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
  // The box alone cannot tell the modes apart, so each case adds a point inside and a point
  // outside. For RGN_OR, (12, 2) lies within the 0..15 box but in neither square.
  struct Case {
    int mode;
    int type;
    RECT box;
    POINT in, out;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 2}, {7, 7}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.type);
    RECT box;
    GetRgnBox(d, &box);
    EXPECT_EQ(box.left, k.box.left);
    EXPECT_EQ(box.top, k.box.top);
    EXPECT_EQ(box.right, k.box.right);
    EXPECT_EQ(box.bottom, k.box.bottom);
    EXPECT_TRUE(PtInRegion(d, k.in.x, k.in.y));
    EXPECT_FALSE(PtInRegion(d, k.out.x, k.out.y));
  }
  // This moves a itself to 3..13 by 4..14, so it has to come after the loop, whose cases expect a
  // at the origin.
  EXPECT_EQ(OffsetRgn(a, 3, 4), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(a, 12, 13));
  EXPECT_FALSE(PtInRegion(a, 13, 14)) << "right and bottom edges are outside";
  HRGN a2 = CreateRectRgn(3, 4, 13, 14);
  // EqualRgn compares the areas covered, not the handles, so a moved region matches one built in
  // place.
  EXPECT_TRUE(EqualRgn(a, a2));
  HRGN e = CreateEllipticRgn(0, 0, 20, 20);
  EXPECT_TRUE(PtInRegion(e, 10, 10));
  // The point is inside the bounding box but about 12.7 from the centre (10, 10), beyond the
  // radius of 10.
  EXPECT_FALSE(PtInRegion(e, 1, 1));
  EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
  for (HRGN r : {a, b, d, a2, e}) DeleteObject(r);
}

TEST(GdiObjects, BottomUpDibSectionShowsDrawingInItsMemory) {
  // 24-bit bottom-up: the first stored row is the bottom of the picture.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 3;
  // A positive height selects bottom-up row order; a negative one would store the top row first.
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  BYTE* bits = nullptr;
  // The bitmap owns the memory that bits points to, so bits is valid only until bm is deleted.
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_TRUE(bm);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  SetPixel(dc, 0, 0, RGB(10, 20, 30));  // top-left
  const int stride = 12;               // 9 bytes rounded up to 4
  // Each pixel is stored as blue, green, red, so RGB(10, 20, 30) reads back as 30, 20, 10.
  EXPECT_EQ(bits[stride + 0], 30);      // blue of the top row, stored second
  EXPECT_EQ(bits[stride + 1], 20);
  EXPECT_EQ(bits[stride + 2], 10);
  // Pixels written by the program are seen by GDI.
  bits[0] = 0;
  bits[1] = 0;
  bits[2] = 255;  // bottom-left red
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
  BITMAP b{};
  GetObjectW(bm, sizeof b, &b);
  EXPECT_EQ(b.bmBits, bits);
  // DIB rows are padded to 4 bytes, unlike the 2-byte padding of the CreateBitmap case above.
  EXPECT_EQ(b.bmWidthBytes, stride);
  // The bitmap leaves the DC first, so that the final DeleteObject frees it and its pixels at
  // once.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bm);
}

TEST(GdiObjects, GetDIBitsReadsRowsBottomUp) {
  Canvas c(4, 3);
  SetPixel(c.dc(), 1, 0, RGB(1, 2, 3));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With a null buffer and a zero bit count the call only fills in the header, so biSize is the
  // one field to set beforehand.
  ASSERT_EQ(GetDIBits(c.dc(), c.bitmap(), 0, 3, nullptr, &bi, DIB_RGB_COLORS), 3);
  EXPECT_EQ(bi.bmiHeader.biWidth, 4);
  EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biHeight = 3;
  // Four pixels of 3 bytes make 12, already a multiple of 4, so the rows have no padding.
  std::vector<BYTE> buf(12 * 3);
  ASSERT_EQ(GetDIBits(c.dc(), c.bitmap(), 0, 3, buf.data(), &bi, DIB_RGB_COLORS), 3);
  const BYTE* top = buf.data() + 12 * 2;  // last stored row
  // Pixel x = 1 starts at byte 3 of its row, with blue first, so RGB(1, 2, 3) reads 3, 2, 1.
  EXPECT_EQ(top[3], 3);
  EXPECT_EQ(top[4], 2);
  EXPECT_EQ(top[5], 1);
}

TEST(GdiObjects, SaveAndRestoreBringBackObjectsAndAttributes) {
  Canvas c(8, 8);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  int level = SaveDC(c.dc());
  EXPECT_EQ(level, 1);
  SelectObject(c.dc(), red);
  SetTextColor(c.dc(), RGB(1, 1, 1));
  SetViewportOrgEx(c.dc(), 3, 3, nullptr);
  IntersectClipRect(c.dc(), 0, 0, 2, 2);
  DeleteObject(red);  // selected: kept
  // A negative level counts back from the current state, so -1 undoes the latest SaveDC.
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
  POINT org;
  GetViewportOrgEx(c.dc(), &org);
  EXPECT_EQ(org.x, 0);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 8);
  // Restoring put the black pen back, which ended the last use of red and let the earlier
  // DeleteObject complete.
  EXPECT_EQ(GetObjectType(red), 0u) << "released with the saved state";
  // Level 1 was used up by the restore above, so naming it again has to fail.
  EXPECT_FALSE(RestoreDC(c.dc(), 1));
}

TEST(GdiObjects, OriginsMapLogicalToDevicePoints) {
  Canvas c(20, 20);
  SetViewportOrgEx(c.dc(), 10, 5, nullptr);
  SetWindowOrgEx(c.dc(), 2, 1, nullptr);
  POINT p{0, 0};
  // Device = logical - window origin + viewport origin: x is 0 - 2 + 10 = 8 and y is 0 - 1 + 5 =
  // 4.
  LPtoDP(c.dc(), &p, 1);
  EXPECT_EQ(p.x, 8);
  EXPECT_EQ(p.y, 4);
  DPtoLP(c.dc(), &p, 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  SetPixel(c.dc(), 0, 0, RGB(0, 0, 0));
  EXPECT_EQ(c.At(8, 4), RGB(0, 0, 0));
  // The offset adds to the current origin, making it (11, 6), so logical (0, 0) now lands on (9,
  // 5).
  OffsetViewportOrgEx(c.dc(), 1, 1, nullptr);
  SetPixel(c.dc(), 0, 0, RGB(0, 0, 255));
  EXPECT_EQ(c.At(9, 5), RGB(0, 0, 255));
}

TEST(GdiObjects, ClipBoxAndClipRegionSelection) {
  Canvas c(30, 30);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 30);
  HRGN none = CreateRectRgn(0, 0, 1, 1);
  // 0 means that no clip region is set, although GetClipBox still reports the whole surface. A
  // result of 1, as below, means the clip was copied into the region passed in.
  EXPECT_EQ(GetClipRgn(c.dc(), none), 0);
  EXPECT_EQ(IntersectClipRect(c.dc(), 5, 5, 20, 20), SIMPLEREGION);
  EXPECT_EQ(ExcludeClipRect(c.dc(), 10, 10, 12, 12), COMPLEXREGION);
  EXPECT_EQ(GetClipRgn(c.dc(), none), 1);
  EXPECT_FALSE(PtInRegion(none, 11, 11));
  EXPECT_TRUE(PtInRegion(none, 6, 6));
  EXPECT_FALSE(PtVisible(c.dc(), 11, 11));
  // Clip regions are in device units: the viewport origin does not move them.
  SetViewportOrgEx(c.dc(), 100, 100, nullptr);
  GetClipBox(c.dc(), &box);
  // GetClipBox answers in logical units, so the unmoved device edge 5 reads as -95.
  EXPECT_EQ(box.left, 5 - 100);
  EXPECT_EQ(SelectClipRgn(c.dc(), nullptr), SIMPLEREGION);
  DeleteObject(none);
}

TEST(GdiObjects, DeviceCapsAndStockFonts) {
  Canvas c(4, 4);
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc(), BITSPIXEL), 32);
  EXPECT_GT(GetDeviceCaps(c.dc(), HORZRES), 0);
  LOGFONTW lf{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  // 12 pixels at 96 dots per inch are 9 points: 9 * 96 / 72 = 12.
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"宋体");
  RECT wa;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0));
  EXPECT_EQ(wa.right - wa.left, GetSystemMetrics(SM_CXSCREEN));
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  EXPECT_EQ(ncm.iCaptionHeight + 1, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
}

TEST(GdiObjects, NoHandlesLeakFromDrawing) {
  // The count is compared with its own starting value, so objects alive before this test do not
  // matter. The Canvas sits in an inner block so that it is destroyed before the second count.
  size_t before = qtui::LiveObjectCount();
  {
    Canvas c(16, 16);
    RECT r{0, 0, 8, 8};
    DrawEdge(c.dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    DrawTextW(c.dc(), u"ab", -1, &r, DT_SINGLELINE);
    DrawFrameControl(c.dc(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  }
  EXPECT_EQ(qtui::LiveObjectCount(), before);
}
