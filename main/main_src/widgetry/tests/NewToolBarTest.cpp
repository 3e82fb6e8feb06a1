// The themed tool bar in a real frame: the XP look with a hot and a checked
// button and a disabled one drawn from the gray list, the 2003 palettes,
// the plain look, the gray blend of the disabled pictures, and a saved
// picture of the bar.
#include "NewMenuSupport.h"

#include "GuiDrawLayer.h"
#include "MenuColors.h"
#include "MenuTheme.h"
#include "NewToolBar.h"
#include "TempInstall.h"
#include "WidgetTestSupport.h"

#include <filesystem>

using namespace menutest;

namespace {

const UINT kBar = 7601;

struct BarModeGuard {
  UINT old = CNewMenu::SetMenuDrawMode(2);
  ~BarModeGuard() { CNewMenu::SetMenuDrawMode(old); }
};

struct BarDesk {
  CFrameWnd* frame = new CFrameWnd;  // deletes itself with its window
  CNewToolBar bar;
  CEdit edit;
  bool ok = false;
  BarDesk() {
    RegisterToolBar(kBar, {7611, 7612, 0, 7613, 7614});
    if (!frame->Create(nullptr, u"Harbour desk", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(30, 30, 430, 230))) {
      frame = nullptr;
      return;
    }
    ok = bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER) &&
         bar.LoadToolBar(kBar) &&
         edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 80, 200, 104), frame, 100);
    frame->RecalcLayout();
    edit.SetFocus();
    wtest::Pump();
  }
  ~BarDesk() {
    if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
  }
  CRect Button(int i) {
    CRect r;
    bar.GetItemRect(i, &r);
    bar.ClientToScreen(&r);
    frame->ScreenToClient(&r);
    CRect client;
    frame->GetWindowRect(&client);
    // pixels of the frame's surface are in window coordinates
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    r.OffsetRect(origin.x - client.left, origin.y - client.top);
    return r;
  }
  // The bar's window in the frame's surface coordinates.
  CRect BarArea() {
    CRect r, window;
    bar.GetWindowRect(&r);
    frame->GetWindowRect(&window);
    r.OffsetRect(-window.left, -window.top);
    return r;
  }
  COLORREF At(CPoint p) { return wtest::Pixel(frame->m_hWnd, p.x, p.y); }
  void Redraw() {
    bar.Invalidate();
    bar.UpdateWindow();
    wtest::Pump();
  }
};

}  // namespace

TEST(NewToolBar, TheXPLookShowsHotAndCheckedButtonsAndGrayPicturesForDisabledOnes) {
  BarModeGuard mode;
  BarDesk desk;
  ASSERT_TRUE(desk.ok);
  ASSERT_TRUE(desk.bar.m_ImageList.GetSafeHandle());
  EXPECT_EQ(desk.bar.m_ImageList.GetImageCount(), 4);
  EXPECT_EQ(desk.bar.m_ImageListDisabled.GetImageCount(), 4);
  desk.bar.GetToolBarCtrl().CheckButton(7612, TRUE);
  desk.bar.GetToolBarCtrl().EnableButton(7614, FALSE);
  // the pointer over the first button, the focus inside the frame
  CRect first;
  desk.bar.GetItemRect(0, &first);
  desk.bar.ClientToScreen(&first);
  ::SetCursorPos(first.CenterPoint().x, first.CenterPoint().y);
  desk.Redraw();

  const COLORREF hotFill = GetXpHighlightColor(), border = GetSysColor(COLOR_HIGHLIGHT);
  const CRect hot = desk.Button(0), checked = desk.Button(1), normal = desk.Button(3), off = desk.Button(4);
  EXPECT_EQ(desk.At(hot.TopLeft()), border);
  EXPECT_EQ(desk.At(CPoint(hot.left + 1, hot.top + 1)), hotFill);
  // the hot picture moves up and left, its shadow below it
  EXPECT_EQ(desk.At(CPoint(hot.left + 2 + 8, hot.top + 2 + 7)), StripColor(0));
  EXPECT_EQ(desk.At(checked.TopLeft()), border);
  EXPECT_EQ(desk.At(CPoint(checked.left + 1, checked.bottom - 2)), hotFill);
  EXPECT_EQ(desk.At(CPoint(checked.left + 3 + 8, checked.top + 3 + 7)), StripColor(1));
  // an ordinary button sits on the bar's background
  const COLORREF back = MixedColor(CNewMenu::GetMenuBarColorXP(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(desk.At(CPoint(normal.left + 1, normal.top + 1)), back);
  EXPECT_EQ(desk.At(CPoint(normal.left + 3 + 8, normal.top + 3 + 7)), StripColor(2));
  // the disabled button shows its gray picture
  const COLORREF pic = desk.At(CPoint(off.left + 3 + 8, off.top + 3 + 7));
  const COLORREF base = LightenColor(115, GetSysColor(COLOR_BTNFACE));
  const COLORREF c = StripColor(3);
  const int g = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
  auto blend = [&](int b) { return BYTE((110 * g + 145 * b) / 256); };
  EXPECT_EQ(pic, RGB(blend(GetRValue(base)), blend(GetGValue(base)), blend(GetBValue(base))));
  EXPECT_NE(pic, StripColor(3));

  auto dir = qtest::ProgramDir().parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(QtSaveWindowImage(desk.frame->m_hWnd, (dir / "newtoolbar_xp.png").u16string().c_str()));

  // without a focus inside the frame nothing is hot
  ::SetFocus(nullptr);
  desk.Redraw();
  EXPECT_EQ(desk.At(CPoint(hot.left + 1, hot.top + 1)), back);
}

TEST(NewToolBar, ThePlainLookFramesHotButtonsAndTheOtherLooksPaintTheirBackground) {
  BarModeGuard mode;
  CNewMenu::SetMenuDrawMode(0);
  BarDesk desk;
  ASSERT_TRUE(desk.ok);
  CRect first;
  desk.bar.GetItemRect(0, &first);
  desk.bar.ClientToScreen(&first);
  ::SetCursorPos(first.CenterPoint().x, first.CenterPoint().y);
  desk.bar.GetToolBarCtrl().CheckButton(7612, TRUE);
  desk.Redraw();
  const CRect hot = desk.Button(0), checked = desk.Button(1);
  EXPECT_EQ(desk.At(hot.TopLeft()), GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(desk.At(CPoint(hot.right - 1, hot.bottom - 1)), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(desk.At(checked.TopLeft()), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(desk.At(CPoint(checked.left + 2, checked.top + 2)), GetSysColor(COLOR_3DLIGHT));
  auto dir = qtest::ProgramDir().parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(QtSaveWindowImage(desk.frame->m_hWnd, (dir / "newtoolbar_plain.png").u16string().c_str()));

  // the 2003 look: a gradient from the light to the dark colour of its palette
  CNewMenu::SetMenuDrawMode(8);
  desk.Redraw();
  COLORREF light, middle, dark, line;
  COLORREF c1, c2;
  CNewMenu::GetMenuBarColor2003(c1, c2, TRUE);
  BarPalette2003(c1, light, middle, dark, line);
  // read inside the bar's own gradient: its height follows the process-wide
  // bar borders, which a container bar made earlier in the process sets to 0
  const CRect normal = desk.Button(3), area = desk.BarArea();
  const COLORREF top = desk.At(CPoint(normal.left + 1, area.top + 3));
  const COLORREF bottom = desk.At(CPoint(normal.left + 1, area.bottom - 4));
  EXPECT_NE(top, bottom);
  EXPECT_TRUE(QtSaveWindowImage(desk.frame->m_hWnd, (dir / "newtoolbar_2003.png").u16string().c_str()));
}

TEST(NewToolBar, The2003PalettesAreFixedForKnownColoursAndComputedOtherwise) {
  COLORREF light, middle, dark, line;
  BarPalette2003(0xAADADA, light, middle, dark, line);
  EXPECT_EQ(light, COLORREF(0xDEF7F4));
  EXPECT_EQ(middle, COLORREF(0xACDED1));
  EXPECT_EQ(dark, COLORREF(0x91C6B7));
  EXPECT_EQ(line, COLORREF(0x588060));
  BarPalette2003(0xF5C2A3, light, middle, dark, line);
  EXPECT_EQ(line, COLORREF(0x9C613B));
  const COLORREF other = RGB(90, 120, 150);
  BarPalette2003(other, light, middle, dark, line);
  EXPECT_EQ(light, LightenColor(140, other));
  EXPECT_EQ(middle, LightenColor(115, other));
  EXPECT_EQ(dark, GuiDrawLayer::DarkenColor(40, other));
  EXPECT_EQ(line, GuiDrawLayer::DarkenColor(110, other));
}

TEST(NewToolBar, TheGrayBlendFollowsItsFormulaAndAMissingBitmapKeepsBothLists) {
  // gray = (r + g + b) / 3; channel = (alpha x gray + (255 - alpha) x base) / 256
  CBitmap bmp;
  bmp.Attach(MakeBitmap(2, 1, [](int x, int) { return x == 0 ? RGB(30, 60, 90) : RGB(250, 10, 100); }));
  const COLORREF base = RGB(200, 100, 0);
  const COLORREF first = CNewToolBar::MakeGrayAlphablend(&bmp, 110, base);
  auto blend = [](int gray, int b) { return BYTE((110 * gray + 145 * b) / 256); };
  EXPECT_EQ(first, RGB(blend(60, 200), blend(60, 100), blend(60, 0)));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bmp);
  EXPECT_EQ(dc.GetPixel(1, 0), RGB(blend(120, 200), blend(120, 100), blend(120, 0)));
  dc.SelectObject(old);

  BarModeGuard mode;
  BarDesk desk;
  ASSERT_TRUE(desk.ok);
  HIMAGELIST before = desk.bar.m_ImageList.GetSafeHandle(), gray = desk.bar.m_ImageListDisabled.GetSafeHandle();
  EXPECT_FALSE(desk.bar.LoadHiColor(MAKEINTRESOURCEW(7699)));
  EXPECT_EQ(desk.bar.m_ImageList.GetSafeHandle(), before);
  EXPECT_EQ(desk.bar.m_ImageListDisabled.GetSafeHandle(), gray);
}
