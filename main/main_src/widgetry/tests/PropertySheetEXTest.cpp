// The skinned property sheet: its grey caption, the close glyph whose drawn
// place is its hit-test area, its hover look and the close it sends.
#include "PropertySheetEX.h"
#include "WidgetTestSupport.h"

#include <vector>

using namespace wtest;

namespace {

constexpr UINT kPage = 31101;

class CSheet : public CPropertySheetEX {
 public:
  using CPropertySheetEX::CPropertySheetEX;
  std::vector<WPARAM> commands;
  // The system uses the low four bits of wParam in WM_SYSCOMMAND for itself, so they are masked
  // off and a recorded command compares equal to SC_CLOSE. It is recorded before the base class
  // acts on it.
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_SYSCOMMAND) commands.push_back(w & 0xFFF0);
    return CPropertySheetEX::WindowProc(m, w, l);
  }
};

// Takes a point counted from the window's own top left corner, not the client area's. The caption
// lies outside the client area, so ClientToScreen would be off by the frame and the caption.
CPoint ScreenOf(const CWnd& w, CPoint inWindow) {
  CRect r;
  w.GetWindowRect(&r);
  return CPoint(r.left + inWindow.x, r.top + inWindow.y);
}

}  // namespace

TEST(PropertySheetEX, TheCloseGlyphIsDrawnWhereItIsHitAndCloses) {
  ASSERT_TRUE(RegisterDialog(kPage, DialogTemplate(WS_CHILD | WS_CAPTION, 160, 80, u"常规")));
  CTopWnd owner;
  ASSERT_TRUE(owner.Make(10, 10, 100, 100));
  CPropertyPage page(kPage);
  CSheet sheet(u"系统设置", &owner);
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create(&owner));
  Pump();
  EXPECT_EQ(sheet.GetStyle() & WS_SYSMENU, 0u);
  const CRect close = sheet.GetCloseRect();
  const int h = sheet.GetCaptionRect().Height();
  ASSERT_GT(h, 0);
  EXPECT_EQ(close.Width(), 18);
  // The 18-pixel glyph is centred in the caption: a caption 28 high puts it at 5, one of 18 or
  // less at 0.
  EXPECT_EQ(close.top, h > 18 ? (h - 18) / 2 : 0);
  CRect w;
  sheet.GetWindowRect(&w);
  EXPECT_EQ(close.right, w.Width() - 5);
  // the hit-test area is exactly the glyph's rectangle
  for (CPoint p : {close.TopLeft(), CPoint(close.right - 1, close.bottom - 1), close.CenterPoint()})
    EXPECT_EQ(sheet.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ScreenOf(sheet, p).x, ScreenOf(sheet, p).y)), HTCLOSE);
  // The right edge of a CRect is exclusive: close.right is the first column outside the glyph, as
  // close.right - 1 above was the last one inside.
  for (CPoint p : {CPoint(close.left - 1, close.top + 2), CPoint(close.right, close.top + 2)})
    EXPECT_NE(sheet.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ScreenOf(sheet, p).x, ScreenOf(sheet, p).y)), HTCLOSE);
  // the caption's grey gradient and the dark glyph at rest
  const COLORREF top = Pixel(sheet.m_hWnd, 40, 0);
  EXPECT_EQ(GetRValue(top), GetGValue(top));
  EXPECT_GT(GetRValue(top), 0xA0);
  auto glyphPixels = [&](COLORREF c) { return CountColour(sheet.m_hWnd, close, c); };
  // A COLORREF reads 0x00BBGGRR, so this is red 0x5A, green 0x5A, blue 0x46; the hover colour
  // 0x00007F below is a dark red.
  EXPECT_GT(glyphPixels(0x465A5A), 3);
  EXPECT_TRUE(QtSaveWindowImage(sheet.m_hWnd, PictureFile("widgetry_sheet.png").u16string().c_str()));

  QtInjectMouse(sheet.m_hWnd, WM_MOUSEMOVE, ScreenOf(sheet, close.CenterPoint()));
  Pump();
  EXPECT_EQ(sheet.GetButtonState(), 1);
  EXPECT_GT(glyphPixels(0x00007F), 3);
  QtInjectMouse(sheet.m_hWnd, WM_LBUTTONDOWN, ScreenOf(sheet, close.CenterPoint()));
  Pump();
  EXPECT_EQ(sheet.GetButtonState(), 2);
  QtInjectMouse(sheet.m_hWnd, WM_LBUTTONUP, ScreenOf(sheet, close.CenterPoint()));
  Pump();
  EXPECT_EQ(sheet.commands, std::vector<WPARAM>{SC_CLOSE});
}
