// The dark date picker and the skinned spin button on real windows: the
// date's text, the lit arrow, the notifications kept; the spin button's
// three image states and its own behaviour.
#include "Clock.h"
#include "FontFactory.h"
#include "NewDateTimeCtrl.h"
#include "NewSpinButtonCtrl.h"
#include "SkinManager.h"
#include "PictureSupport.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wtest;

namespace {

// Records the notification codes of its children.
class CNotifyWnd : public CTopWnd {
 public:
  std::vector<UINT> codes;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // Notes the code before passing the message on, so the base class still handles it. The NMHDR
    // belongs to the sender, so just the number is kept.
    if (m == WM_NOTIFY) codes.push_back(reinterpret_cast<NMHDR*>(l)->code);
    return CTopWnd::WindowProc(m, w, l);
  }
};

// The remaining fields stay zero and nothing is checked, which lets a test build an impossible
// date such as 0/0/0.
SYSTEMTIME Date(WORD y, WORD m, WORD d) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = m;
  st.wDay = d;
  return st;
}

}  // namespace

// The year is padded to four digits and the month and day to two, so 987 becomes 0987, and a date
// of zeros is still written out.
TEST(NewDateTimeCtrl, DateTextIsYearMonthDayWithLeadingZeros) {
  struct Case {
    SYSTEMTIME st;
    const char16_t* text;
  };
  // clang-format off
  const Case cases[] = {
      {Date(2024, 3, 9), u"2024/03/09"},
      {Date(1999, 12, 31), u"1999/12/31"},
      {Date(987, 1, 1), u"0987/01/01"},
      {Date(0, 0, 0), u"0000/00/00"},  // a time that does not convert
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(CNewDateTimeCtrl::FormatDate(c.st), CString(c.text));
}

TEST(NewDateTimeCtrl, PaintsTheDateInTheDarkField) {
  CNotifyWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 120));
  CNewDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 160, 34), &top, 21));
  SYSTEMTIME st = Date(2024, 3, 9);
  ASSERT_TRUE(picker.SetTime(&st));
  Pump();
  CRect rc;
  picker.GetClientRect(&rc);
  // The compared area leaves out the two-pixel border and the arrow's strip, so frame and arrow
  // pixels cannot count as text differences.
  const CRect text(2, 2, rc.right - CNewDateTimeCtrl::kArrowAreaWidth, rc.bottom - 2);

  // the same text drawn by hand in the same font, colours and place
  CFontFactory factory;
  // A negative height asks for a character height of 14 rather than a cell height. The face name
  // comes from the font factory, and the copy is bounded by LF_FACESIZE, which includes the
  // terminator.
  LOGFONTW lf{};
  lf.lfHeight = -14;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, factory.GetExistFontName(u"Arial"), LF_FACESIZE);
  CFont font;
  font.CreateFontIndirect(&lf);
  // The text is centred in the full field height, from 0 and not from the inset used for
  // comparing; another rectangle could shift the glyphs and make them differ.
  const DrawnText date{u"2024/03/09", &font, CNewDateTimeCtrl::kTextColor,
                       CRect(0, 0, rc.right - CNewDateTimeCtrl::kArrowAreaWidth, rc.bottom),
                       DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX};
  // The count of inked pixels guards against an empty match, as two blank fields would not differ
  // either. Two stray pixels are tolerated.
  const TextComparison seen = CompareWithDrawnText(picker.m_hWnd, rc.Size(), CNewDateTimeCtrl::kFieldColor, date, text);
  EXPECT_GT(seen.inked, 50);
  EXPECT_LE(seen.differing, 2) << "the field does not show 2024/03/09";
  // the frame, the normal arrow
  EXPECT_EQ(Pixel(picker.m_hWnd, rc.Width() / 2, 0), CNewDateTimeCtrl::kFrameColor);
  EXPECT_EQ(Pixel(picker.m_hWnd, 0, rc.Height() / 2), CNewDateTimeCtrl::kFrameColor);
  // A strip 16 pixels wide that stops before the last column, so the right-hand frame stays out of
  // the colour counts.
  const CRect arrow(rc.right - 17, 0, rc.right - 1, rc.bottom);
  EXPECT_GT(CountColour(picker.m_hWnd, arrow, RGB(0xA0, 0xA0, 0xA0)), 5);
  EXPECT_EQ(CountColour(picker.m_hWnd, arrow, RGB(0xFF, 0xB0, 0x3C)), 0);
  const auto file = PictureFile("date_picker.png");
  QtSaveWindowImage(top.m_hWnd, file.u16string().c_str());
}

TEST(NewDateTimeCtrl, ArrowLightsUnderTheMouseAndChangesStillReachTheParent) {
  CNotifyWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 120));
  CNewDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 160, 34), &top, 21));
  SYSTEMTIME st = Date(2024, 3, 9);
  picker.SetTime(&st);
  Pump();
  CRect rc;
  picker.GetClientRect(&rc);
  const CRect arrow(rc.right - 17, 0, rc.right - 1, rc.bottom);
  const COLORREF lit = RGB(0xFF, 0xB0, 0x3C);
  // The mouse goes to x = 30, over the text and far from the arrow: hovering anywhere on the field
  // is meant to light it.
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, ScreenPoint(picker.m_hWnd, 30, rc.Height() / 2));
  // The hover flag and the repaint are awaited separately, because the new colour reaches the
  // screen through a later paint.
  EXPECT_TRUE(PumpUntil([&] { return picker.IsHover(); }));
  EXPECT_TRUE(PumpUntil([&] { return CountColour(picker.m_hWnd, arrow, lit) > 5; }));
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, ScreenPoint(top.m_hWnd, 280, 100));
  EXPECT_TRUE(PumpUntil([&] { return !picker.IsHover(); }));
  EXPECT_TRUE(PumpUntil([&] { return CountColour(picker.m_hWnd, arrow, lit) == 0; }));

  // the keyboard changes the day; the parent is told and the field follows
  picker.SetFocus();
  Pump();
  // Forgets the codes seen during creation and focusing, so the one found below comes from the key
  // presses.
  top.codes.clear();
  // Right moves to the next part of the date and Up steps the selected part. The test asks that
  // the date differs, not which part changed.
  picker.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  picker.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  picker.SendMessage(WM_KEYDOWN, VK_UP, 0);
  Pump();
  SYSTEMTIME now{};
  ASSERT_EQ(picker.GetTime(&now), static_cast<DWORD>(GDT_VALID));
  EXPECT_NE(CNewDateTimeCtrl::FormatDate(now), CString(u"2024/03/09"));
  // Date picker codes are negative numbers kept in an unsigned field, hence the cast before
  // comparing.
  EXPECT_NE(std::find(top.codes.begin(), top.codes.end(), static_cast<UINT>(DTN_DATETIMECHANGE)), top.codes.end());
}

namespace {

// Six different colours, so a single pixel tells both the half and its state.
constexpr COLORREF kUpNormal = RGB(200, 0, 0), kUpPressed = RGB(0, 150, 0), kUpDisabled = RGB(120, 120, 120);
constexpr COLORREF kDownNormal = RGB(0, 0, 200), kDownPressed = RGB(230, 200, 0), kDownDisabled = RGB(60, 60, 60);

// The skin's two spin images, three 16 x 20 states each, for the current skin.
void RegisterSpinImages() {
  // The ids are asked of the skin manager, 12 for the up picture and 13 for the down one, so the
  // strips land where the current skin looks for them. The ASSERT macros need this function to
  // return void.
  int up = 0, down = 0;
  ASSERT_TRUE(CSkinManager::Ins().GetImageID(12, up));
  ASSERT_TRUE(CSkinManager::Ins().GetImageID(13, down));
  // The order of the cells is the order of the states: normal, pressed, disabled.
  ASSERT_TRUE(RegisterStrip(static_cast<UINT>(up), 16, 20, {kUpNormal, kUpPressed, kUpDisabled}, true));
  ASSERT_TRUE(RegisterStrip(static_cast<UINT>(down), 16, 20, {kDownNormal, kDownPressed, kDownDisabled}, true));
}

}  // namespace

TEST(NewSpinButtonCtrl, HalvesShowTheirStatesAndTheButtonStillCounts) {
  // Has to run before the spin button is made: its constructor brings in the library's own
  // pictures, and those do not replace ones already registered.
  RegisterSpinImages();
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 200, 100));
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 50), &top, 30));
  CNewSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, CRect(80, 10, 96, 50), &top, 31));
  spin.SetBuddy(&buddy);
  // With the lower limit first, the upper half counts up; reversed limits would make it count
  // down.
  spin.SetRange(0, 10);
  spin.SetPos(5);
  Pump();
  // The 16 x 40 button splits into two 16 x 20 halves, the size of one strip cell, so (8, 10) and
  // (8, 30) are their centres.
  spin.CalculateRect();
  EXPECT_EQ(spin.GetUpRect(), CRect(0, 0, 16, 20));
  EXPECT_EQ(spin.GetDownRect(), CRect(0, 20, 16, 40));
  EXPECT_EQ(Pixel(spin.m_hWnd, 8, 10), kUpNormal);
  EXPECT_EQ(Pixel(spin.m_hWnd, 8, 30), kDownNormal);

  // a press on the upper half: its pressed state, and the count goes up
  qtclock::Advance(2000);
  QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, ScreenPoint(spin.m_hWnd, 8, 10));
  EXPECT_TRUE(PumpUntil([&] { return spin.IsUpPressed(); }));
  // Asks for a paint once the pressed flag is set, so the pixel read next shows the new state.
  spin.Invalidate();
  EXPECT_TRUE(PumpUntil([&] { return Pixel(spin.m_hWnd, 8, 10) == kUpPressed; }));
  EXPECT_EQ(Pixel(spin.m_hWnd, 8, 30), kDownNormal);
  const auto file = PictureFile("spin_pressed.png");
  QtSaveWindowImage(top.m_hWnd, file.u16string().c_str());
  QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, ScreenPoint(spin.m_hWnd, 8, 10));
  EXPECT_TRUE(PumpUntil([&] { return !spin.IsUpPressed(); }));
  // The low word holds the position and the high word an error mark, so the mask keeps the number:
  // 5 and one step make 6.
  EXPECT_EQ(spin.GetPos() & 0xFFFF, 6);
  spin.Invalidate();
  EXPECT_TRUE(PumpUntil([&] { return Pixel(spin.m_hWnd, 8, 10) == kUpNormal; }));

  qtclock::Advance(2000);
  QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, ScreenPoint(spin.m_hWnd, 8, 30));
  EXPECT_TRUE(PumpUntil([&] { return spin.IsDownPressed(); }));
  // The pressed flags are kept apart: holding the lower half must not mark the upper one.
  EXPECT_FALSE(spin.IsUpPressed());
  QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, ScreenPoint(spin.m_hWnd, 8, 30));
  EXPECT_TRUE(PumpUntil([&] { return !spin.IsDownPressed(); }));

  // disabled: the third state in both halves
  spin.EnableWindow(FALSE);
  // Both halves are painted again after disabling, and each must take the third cell of its own
  // strip.
  spin.Invalidate();
  Pump();
  EXPECT_EQ(Pixel(spin.m_hWnd, 8, 10), kUpDisabled);
  EXPECT_EQ(Pixel(spin.m_hWnd, 8, 30), kDownDisabled);
}
