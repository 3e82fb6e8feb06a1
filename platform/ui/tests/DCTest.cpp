// CDC and the GDI object wrappers; the sample picture for people to look at.
#include "DC.h"

#include "GdiInternal.h"
#include "GdiTestSupport.h"

#include <QImage>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using gditest::Canvas;

// Checks the CDC and GDI object wrappers by drawing on a small Canvas through a wrapper and
// reading the pixels or handles back. CDC::FromHandle gives a temporary wrapper for the canvas's
// device context, while CPen, CBrush, CFont and CBitmap variables own their handles. Tests that
// select objects keep what SelectObject returns and select it back before the owners are
// destroyed. Each test ends by emptying a temporary map, so no temporary wrapper is carried into
// the next test; pointers from FromHandle must not be used past that point, stock objects apart.
TEST(CDCTest, FillSolidRectAndDraw3dRectColours) {
  Canvas c(20, 20);
  CDC* dc = CDC::FromHandle(c.dc());
  ASSERT_TRUE(dc);
  EXPECT_EQ(dc->GetSafeHdc(), c.dc());
  EXPECT_EQ(CDC::FromHandle(c.dc()), dc) << "one temporary per handle";
  dc->FillSolidRect(2, 2, 5, 4, RGB(10, 200, 30));
  // Width 5 by height 4 gives 20 pixels; the last two sizes are extents, not a corner.
  EXPECT_EQ(c.Count(RGB(10, 200, 30)), 20);
  EXPECT_EQ(dc->GetBkColor(), RGB(10, 200, 30)) << "FillSolidRect leaves the back colour set";
  CRect r(8, 8, 18, 16);
  dc->FillSolidRect(&r, RGB(1, 1, 1));
  EXPECT_EQ(c.At(8, 8), RGB(1, 1, 1));
  EXPECT_EQ(c.At(17, 15), RGB(1, 1, 1));
  // A CRect leaves out its right and bottom edges: 8 to 18 fills columns 8 to 17, so column 18
  // keeps the white background.
  EXPECT_EQ(c.At(18, 15), RGB(255, 255, 255));
  // The black rectangle above covers (12, 9), which is expected to be white below, so the canvas
  // is wiped first.
  c.Fill(RGB(255, 255, 255));
  dc->Draw3dRect(2, 2, 10, 8, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(c.At(10, 2), RGB(255, 0, 0));
  EXPECT_EQ(c.At(11, 2), RGB(0, 0, 255)) << "the top-right corner belongs to the bottom-right colour";
  EXPECT_EQ(c.At(2, 9), RGB(0, 0, 255));
  EXPECT_EQ(c.At(11, 9), RGB(0, 0, 255));
  EXPECT_EQ(c.At(12, 9), RGB(255, 255, 255));
  // The frame is one pixel thick: 2 * 10 + 2 * 8 counts the four corners twice, so 4 is taken off,
  // leaving 32.
  EXPECT_EQ(c.Count(RGB(255, 0, 0)) + c.Count(RGB(0, 0, 255)), 2 * 10 + 2 * 8 - 4);
  CDC::DeleteTempMap();
}

// Follows a memory DC through selecting objects and putting the old ones back, comparing handles
// because the wrappers for stock objects are not the test's own variables.
TEST(CDCTest, SelectObjectReturnsThePreviousWrapper) {
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap bm;
  Canvas screen(4, 4);
  // The bitmap takes its format from the canvas and not from mem: a new memory DC holds a
  // monochrome bitmap, and one made to match it would be monochrome too.
  ASSERT_TRUE(bm.CreateCompatibleBitmap(CDC::FromHandle(screen.dc()), 16, 16));
  CBitmap* oldBm = mem.SelectObject(&bm);
  ASSERT_TRUE(oldBm);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* oldPen = mem.SelectObject(&red);
  ASSERT_TRUE(oldPen);
  // A new DC starts with the stock black pen and white brush, so these are what the first selects
  // must return.
  EXPECT_EQ(oldPen->GetSafeHandle(), GetStockObject(BLACK_PEN));
  CBrush blue(RGB(0, 0, 255));
  CBrush* oldBrush = mem.SelectObject(&blue);
  EXPECT_EQ(oldBrush->GetSafeHandle(), GetStockObject(WHITE_BRUSH));
  mem.Rectangle(0, 0, 10, 10);
  // Rectangle draws its outline with the pen and its inside with the brush, so one corner and one
  // inner pixel prove both selections.
  EXPECT_EQ(mem.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(mem.GetPixel(5, 5), RGB(0, 0, 255));
  CGdiObject* prev = mem.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(prev->GetSafeHandle(), blue.GetSafeHandle());
  EXPECT_EQ(CBrush::FromHandle(blue), &blue) << "attached objects are their own wrappers";
  // mem is declared first and so destroyed last. Without these selects the bitmap, pen and brush
  // would be deleted while still selected into it.
  mem.SelectObject(oldPen);
  mem.SelectObject(oldBrush);
  mem.SelectObject(oldBm);
  BITMAP info{};
  bm.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 16);
  EXPECT_EQ(info.bmBitsPixel, 32);
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
}

// The old objects a select answers may be kept past the idle time that
// empties the temporary map (views keep them in members): a stock object's
// wrapper stays, another handle's wrapper goes as before.
TEST(CDCTest, AKeptStockObjectSurvivesTheTemporaryMapsEmptying) {
  Canvas screen(4, 4);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(CDC::FromHandle(screen.dc())));
  // Read before the first select, as the handle the DC was created with is what oldBm must still
  // name later.
  const HGDIOBJ defaultBitmap = ::GetCurrentObject(mem.GetSafeHdc(), OBJ_BITMAP);
  CBitmap bm;
  ASSERT_TRUE(bm.CreateCompatibleBitmap(CDC::FromHandle(screen.dc()), 8, 8));
  CBitmap* oldBm = mem.SelectObject(&bm);
  CFont* oldFont = mem.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
  CGdiObject::DeleteTempMap();  // the idle time
  ASSERT_EQ(oldBm->GetSafeHandle(), defaultBitmap);
  ASSERT_EQ(oldFont->GetSafeHandle(), ::GetStockObject(SYSTEM_FONT));
  // The same address, not just the same handle: the kept wrapper is still the one the map hands
  // out.
  EXPECT_EQ(CBitmap::FromHandle(static_cast<HBITMAP>(defaultBitmap)), oldBm);
  mem.SelectObject(oldFont);
  // Selecting the kept wrapper proves it still works, and also takes bm out of the DC before bm is
  // destroyed.
  EXPECT_EQ(mem.SelectObject(oldBm)->GetSafeHandle(), bm.GetSafeHandle());
  // a handle no object owns still gets a temporary wrapper
  HBITMAP raw = ::CreateCompatibleBitmap(screen.dc(), 2, 2);
  CBitmap* temp = CBitmap::FromHandle(raw);
  ASSERT_EQ(temp->GetSafeHandle(), raw);
  // temp must not be used after this. A temporary wrapper does not own its handle, so raw itself
  // lives on until DeleteObject.
  CGdiObject::DeleteTempMap();
  EXPECT_NE(CBitmap::FromHandle(raw), nullptr);
  ::DeleteObject(raw);
  CGdiObject::DeleteTempMap();
}

TEST(CDCTest, PointFontsAndTextExtents) {
  CFont f;
  // The size is in tenths of a point: 90 is 9 points, and 9 * 96 / 72 = 12 pixels. The negative
  // height in LOGFONT means character height without the internal leading.
  ASSERT_TRUE(f.CreatePointFont(90, u"宋体"));
  LOGFONT lf{};
  f.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -12) << "9 points at 96 dpi";
  Canvas c(10, 10);
  CDC* dc = CDC::FromHandle(c.dc());
  CFont* old = dc->SelectObject(&f);
  CString s(u"行情ab");
  CSize sz = dc->GetTextExtent(s);
  SIZE raw;
  GetTextExtentPoint32W(c.dc(), u"行情ab", 4, &raw);
  EXPECT_EQ(sz.cx, raw.cx);
  CRect r(0, 0, 0, 0);
  // DT_CALCRECT measures instead of drawing and writes the size into r, which therefore may start
  // empty.
  dc->DrawText(s, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.Width(), sz.cx);
  CString face;
  dc->GetTextFace(face);
  EXPECT_TRUE(face == CString(u"宋体"));
  dc->SelectObject(old);
  CDC::DeleteTempMap();
}

TEST(CDCTest, RegionWrappersAndClipping) {
  CRgn a, b, both;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so the target must be created first, even if empty.
  both.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
  CRect box;
  both.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(5, 5, 10, 10));
  Canvas c(20, 20);
  CDC* dc = CDC::FromHandle(c.dc());
  dc->SelectClipRgn(&both);
  dc->FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
  // The fill covers 400 pixels, but the clip lets through the 5 by 5 overlap.
  EXPECT_EQ(c.Count(RGB(0, 0, 0)), 25);
  dc->SelectClipRgn(nullptr);
  CDC::DeleteTempMap();
}

// The sample picture: text, lines, a gradient and an XOR cross-hair, saved
// beside the test (build folder) for a person to look at.
TEST(CDCTest, SamplePictureIsSavedForAPerson) {
  Canvas c(360, 200, RGB(0, 0, 0));
  CDC* dc = CDC::FromHandle(c.dc());
  // Colour channels are 16 bits wide with the visible value in the high byte, so 0x8000 stands for
  // 128. The two vertices are opposite corners of the gradient band.
  TRIVERTEX v[2] = {{0, 0, 0x1000, 0x2000, 0x6000, 0xFF00}, {360, 60, 0x0000, 0x8000, 0xC000, 0xFF00}};
  GRADIENT_RECT gr{0, 1};
  dc->GradientFill(v, 2, &gr, 1, GRADIENT_FILL_RECT_V);
  CFont title, body;
  title.CreatePointFont(120, u"微软雅黑");
  body.CreatePointFont(90, u"宋体");
  CFont* old = dc->SelectObject(&title);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  CRect head(0, 0, 360, 60);
  dc->DrawText(CString(u"行情终端 quoteterm"), &head, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(&body);
  dc->SetTextColor(RGB(255, 255, 0));
  dc->TextOut(10, 70, CString(u"海港综指 3050.12  +1.25%"));
  dc->SetTextColor(RGB(0, 255, 0));
  dc->TextOut(10, 90, CString(u"南港成指 9876.54  -0.42%"));
  CPen red(PS_SOLID, 1, RGB(255, 0, 0)), dot(PS_DOT, 1, RGB(128, 128, 128));
  CPen* oldPen = dc->SelectObject(&dot);
  dc->SetBkMode(TRANSPARENT);
  for (int y = 120; y < 200; y += 20) {
    dc->MoveTo(0, y);
    dc->LineTo(360, y);
  }
  dc->SelectObject(&red);
  POINT pts[8];
  // Makes a fixed zigzag: i = 0, 1, 2 give heights 190, 153 and 176, at 45 pixels apart.
  for (int i = 0; i < 8; ++i) pts[i] = POINT{20 + i * 45, 190 - ((i * 37) % 60)};
  dc->Polyline(pts, 8);
  dc->SetROP2(R2_NOTXORPEN);
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));  // NOTXOR with black inverts
  dc->SelectObject(&black);
  dc->MoveTo(200, 60);
  dc->LineTo(200, 200);
  dc->MoveTo(0, 150);
  dc->LineTo(360, 150);
  // The raster mode stays in the DC until changed, so normal drawing is put back after the
  // cross-hair.
  dc->SetROP2(R2_COPYPEN);
  // The pens and fonts are declared after the canvas and so destroyed before it; selecting the old
  // ones back keeps the DC from holding a deleted object.
  dc->SelectObject(oldPen);
  dc->SelectObject(old);
  QImage img = qtui::ImageOfBitmap(c.bitmap());
  // beside the other tests' pictures (the build's test-pictures folder)
  const char* programs = std::getenv("QTERM_PROGRAM_DIR");
  // With the variable set to /b/bin the folder is /b/test-pictures/platform_ui; without it, the
  // system's temporary folder.
  const std::filesystem::path dir = programs ? std::filesystem::path(programs).parent_path() / "test-pictures" / "platform_ui"
                                             : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  // (written under a name of its own, then put in place: a parallel run may write it too)
  const std::filesystem::path own = dir / ("gdi-sample.png." + std::to_string(::getpid()));
  // The format is named because the file name ends in the process id, from which Qt cannot tell
  // the type.
  ASSERT_TRUE(img.save(QString::fromStdString(own.string()), "PNG"));
  // Read back under the private name, before the rename, so the checks see this process's picture
  // and not one from a parallel run.
  QImage back(QString::fromStdString(own.string()), "PNG");
  std::filesystem::rename(own, dir / "gdi-sample.png");
  ASSERT_EQ(back.size(), QSize(360, 200));
  EXPECT_NE(back.pixel(5, 5), back.pixel(5, 55)) << "the gradient shows";
  CDC::DeleteTempMap();
}
