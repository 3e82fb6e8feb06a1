// The older icon push button (hover by capture, active and inactive
// colours, icons by state) and the PNG bitmap button (state colours, show
// modes, frames, the hover rectangle, the font size range).
#include "ButtonST.h"
#include "ButtonSTMain.h"
#include "Clock.h"
#include "NewMenuSupport.h"
#include "PNGButton.h"
#include "PictureSupport.h"
#include "WidgetTestSupport.h"

using namespace wtest;

namespace {

// Drives an owner-drawn icon button, a PNG button and a menu button through a real top window,
// then checks their getters and the pixels they drew. The base fixture sets the test clock's
// speed, and its helpers turn client points into screen points, inject mouse moves at the top
// window and pump the queue so the button has reacted before a check. Colour setters are mostly
// called without a repaint, so a test calls Repaint before it reads pixels. The PNG fixture adds
// two registered pictures and a button on top of the base set-up.
class ButtonSTTest : public ::testing::Test {
 protected:
  CTopWnd top;
  void SetUp() override {
    qtclock::SetSpeed(0.001);
    ASSERT_TRUE(top.Make(40, 40, 400, 260));
    Pump();
  }
  // The clock outlives the fixture, so the changed speed is taken back here; GoogleTest also calls
  // this after a fatal assertion in the body.
  void TearDown() override { qtclock::Reset(); }
  // The point is taken by value, so the conversion in place leaves the caller's point alone.
  CPoint Screen(CWnd& w, CPoint p) {
    w.ClientToScreen(&p);
    return p;
  }
  // The move is injected at the top window even when w is a child; the screen point decides what
  // lies under the mouse.
  void MoveTo(CWnd& w, CPoint p) {
    qtclock::Advance(2000);
    QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, Screen(w, p));
    Pump();
  }
  void Repaint(CWnd& w) {
    // RDW_UPDATENOW paints before the call returns, so the pixels read next belong to the current
    // state.
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
  }
};

// Four different colours, so one pixel tells which state was drawn.
const COLORREF kInactiveBg = RGB(200, 220, 240), kActiveBg = RGB(250, 230, 160);
const COLORREF kInactiveFg = RGB(0, 0, 200), kActiveFg = RGB(200, 0, 0);

}  // namespace

TEST_F(ButtonSTTest, AFlatButtonHoversByCaptureWithItsActiveColoursAndInIcon) {
  CButtonST b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(10, 10, 110, 50), &top, 401));
  EXPECT_TRUE(b.GetStyle() & BS_OWNERDRAW);
  // The default and owner-draw types share the same style bits and cannot both be stored there, so
  // the default role has to survive elsewhere.
  EXPECT_TRUE(b.GetDefault());
  EXPECT_TRUE(b.GetFlat());
  EXPECT_TRUE(b.GetShowText());
  EXPECT_FALSE(b.GetFlatFocus());
  EXPECT_EQ(CButtonST::GetVersionI(), 26);
  EXPECT_STREQ(CButtonST::GetVersionC(), "2.6");
  b.SetInactiveBgColor(kInactiveBg, FALSE);
  b.SetActiveBgColor(kActiveBg, FALSE);
  // The first icon is for the hovered state, the second for the normal one, as the two centre
  // pixels below show.
  b.SetIcon(SolidIcon(RGB(0, 170, 0)), SolidIcon(RGB(170, 0, 0)));
  Repaint(b);
  // The client area is 100 by 40, so (50, 20) is its centre, while (4, 4) is clear of both icon
  // and border.
  EXPECT_EQ(Pixel(b.m_hWnd, 4, 4), kInactiveBg);
  EXPECT_EQ(Pixel(b.m_hWnd, 50, 20), RGB(170, 0, 0));  // the out icon, centred
  EXPECT_EQ(Pixel(b.m_hWnd, 50, 0), kInactiveBg);      // flat: no border yet

  MoveTo(b, CPoint(30, 20));
  ASSERT_TRUE(b.IsHover());
  // Capture sends the button the moves made outside it, which is how it can notice that the mouse
  // has left.
  EXPECT_EQ(::GetCapture(), b.m_hWnd);
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 4, 4), kActiveBg);
  EXPECT_EQ(Pixel(b.m_hWnd, 50, 20), RGB(0, 170, 0));  // the in icon
  EXPECT_EQ(Pixel(b.m_hWnd, 50, 0), ::GetSysColor(COLOR_BTNHILIGHT) & 0xFFFFFF);

  // a move over another window ends the hover and gives the capture back
  MoveTo(top, CPoint(300, 200));
  EXPECT_FALSE(b.IsHover());
  EXPECT_NE(::GetCapture(), b.m_hWnd);
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 4, 4), kInactiveBg);

  // losing the capture while hovered ends the hover too
  MoveTo(b, CPoint(30, 20));
  ASSERT_TRUE(b.IsHover());
  ::ReleaseCapture();
  Pump();
  EXPECT_FALSE(b.IsHover());
}

TEST_F(ButtonSTTest, TextColoursBordersAndTheShowTextFlag) {
  CButtonST b;
  ASSERT_TRUE(b.Create(u"IIIIII", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &top, 402));
  EXPECT_FALSE(b.GetDefault());
  b.SetInactiveBgColor(kInactiveBg, FALSE);
  b.SetActiveBgColor(kActiveBg, FALSE);
  b.SetInactiveFgColor(kInactiveFg, FALSE);
  b.SetActiveFgColor(kActiveFg, FALSE);
  Repaint(b);
  const CRect all(0, 0, 100, 30);
  // Counting an exact colour over the whole client area avoids depending on where the letters
  // fall.
  EXPECT_GT(CountColour(b.m_hWnd, all, kInactiveFg), 0);
  EXPECT_EQ(CountColour(b.m_hWnd, all, kActiveFg), 0);
  MoveTo(b, CPoint(50, 15));
  ASSERT_TRUE(b.IsHover());
  Repaint(b);
  EXPECT_GT(CountColour(b.m_hWnd, all, kActiveFg), 0);
  // The hover must end first: a hovered button uses the active colour, and the zero count below
  // would then prove nothing about hidden text.
  MoveTo(top, CPoint(300, 200));

  b.SetShowText(FALSE);
  Repaint(b);
  EXPECT_EQ(CountColour(b.m_hWnd, all, kInactiveFg), 0);

  // not flat: the 3D edge always; the default colours come back on request
  b.SetFlat(FALSE);
  b.SetDefaultInactiveBgColor(TRUE);
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 1, 1), ::GetSysColor(COLOR_3DLIGHT) & 0xFFFFFF);
  // The text is off by now, so the centre pixel is plain background.
  EXPECT_EQ(Pixel(b.m_hWnd, 50, 15), ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  EXPECT_EQ(b.GetInactiveBgColor(), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_TRUE(b.SetBtnCursor(-1));
  EXPECT_FALSE(b.SetBtnCursor(9999));  // no such cursor
}

TEST_F(ButtonSTTest, TheOutIconDefaultsToTheInIconAndImagesFollowTheAlignment) {
  CButtonST b;
  ASSERT_TRUE(b.Create(u"Sell", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 130, 50), &top, 403));
  b.SetIcon(SolidIcon(RGB(0, 120, 220), 20));
  Repaint(b);
  // The icon is 20 wide and starts 3 pixels in, so its middle is at 13; on the right it is 120 - 3
  // - 10 = 107.
  EXPECT_EQ(Pixel(b.m_hWnd, 3 + 10, 20), RGB(0, 120, 220));  // left, 3 pixels in
  b.SetAlign(CButtonST::ST_ALIGN_HORIZ_RIGHT);
  Repaint(b);
  EXPECT_EQ(b.GetAlign(), CButtonST::ST_ALIGN_HORIZ_RIGHT);
  EXPECT_EQ(Pixel(b.m_hWnd, 120 - 3 - 10, 20), RGB(0, 120, 220));
  // The old place must be empty, or the icon would have been drawn twice.
  EXPECT_NE(Pixel(b.m_hWnd, 13, 20), RGB(0, 120, 220));
  b.SetAlign(7);  // out of range: kept
  EXPECT_EQ(b.GetAlign(), CButtonST::ST_ALIGN_HORIZ_RIGHT);
}

namespace {

class PNGButtonTest : public ButtonSTTest {
 protected:
  static constexpr UINT kNormal = 7501, kSelected = 7502;
  static constexpr COLORREF kPicture = RGB(40, 150, 90);
  CPNGButton b;
  void SetUp() override {
    // The base set-up goes first because the button needs the top window as its parent.
    ButtonSTTest::SetUp();
    // The pictures have the button's own size, 100 by 30, so they reach its edges.
    ASSERT_TRUE(RegisterPng(kNormal, kPicture, 100, 30));
    ASSERT_TRUE(RegisterPng(kSelected, RGB(150, 40, 90), 100, 30));
    ASSERT_TRUE(b.Create(u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 120, 50), &top, 410));
  }
};

}  // namespace

TEST_F(PNGButtonTest, ShowModeTwoDrawsBackgroundAndBitmapOnly) {
  EXPECT_TRUE(b.GetStyle() & BS_OWNERDRAW);
  EXPECT_TRUE(b.SetImages(u"PNG", kNormal, kSelected));
  EXPECT_FALSE(b.SetImages(u"PNG", kNormal, 7599));  // the selected one is missing
  // Set again after the refused call, so the drawing below does not rest on what that call left
  // behind.
  ASSERT_TRUE(b.SetImages(u"PNG", kNormal));
  b.SetTextColor(RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0));
  Repaint(b);
  // everything: the outer frame at the edge, the bitmap inside, the caption
  EXPECT_EQ(Pixel(b.m_hWnd, 0, 0), RGB(0xD7, 0xD7, 0xD7));
  EXPECT_EQ(Pixel(b.m_hWnd, 5, 5), kPicture);
  EXPECT_GT(CountColour(b.m_hWnd, CRect(0, 0, 100, 30), RGB(255, 0, 0)), 0);

  b.SetShowMode(2);
  Repaint(b);
  // The same corner showed the outer frame before; mode 2 leaves out the frame as well as the
  // caption.
  EXPECT_EQ(Pixel(b.m_hWnd, 0, 0), kPicture);
  EXPECT_EQ(CountColour(b.m_hWnd, CRect(0, 0, 100, 30), RGB(255, 0, 0)), 0);

  // text only: the background colour of the state shows
  b.SetShowMode(CPNGButton::kShowText);
  // The order is normal, selected, focused, disabled, so disabling the button below brings up the
  // fourth colour.
  b.SetBackgroundColor(RGB(250, 250, 200), 0, 0, RGB(90, 90, 90));
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 0, 0), RGB(250, 250, 200));
  b.EnableWindow(FALSE);
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 0, 0), RGB(90, 90, 90));
}

TEST_F(PNGButtonTest, StateColoursFollowDisabledSelectedAndFocusedInThatOrder) {
  // The values 1 to 4 only mark which entry was picked when several state flags are set together.
  b.SetTextColor(1, 2, 3, 4);
  EXPECT_EQ(b.GetStateColors(0).text, 1u);
  EXPECT_EQ(b.GetStateColors(ODS_SELECTED | ODS_FOCUS).text, 2u);
  EXPECT_EQ(b.GetStateColors(ODS_FOCUS).text, 3u);
  EXPECT_EQ(b.GetStateColors(ODS_DISABLED | ODS_SELECTED).text, 4u);
  const CPNGButton::T_StateColors plain = b.GetStateColors(0);
  EXPECT_EQ(plain.background, 0xFFFFFFu);
  EXPECT_EQ(plain.outerFrame, 0xD7D7D7u);
  EXPECT_EQ(plain.focusFrame, 0xFFCDCDu);
  // The width setters return the previous value: 1 is the default, then the 3 just set comes back.
  EXPECT_EQ(b.SetOuterFrameWidth(3), 1);
  EXPECT_EQ(b.SetOuterFrameWidth(1), 3);
  EXPECT_EQ(b.SetFocusFrameWidth(4), 2);
}

TEST_F(PNGButtonTest, TheHoverRectangleShowsWhileTheMouseIsOverIt) {
  b.SetShowMode(CPNGButton::kShowText);
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 1, 15), RGB(255, 255, 255));
  MoveTo(b, CPoint(50, 15));
  ASSERT_TRUE(b.IsHover());
  Repaint(b);
  // A COLORREF keeps red in the low byte, so this is red 0xFF, green 0xD8, blue 0xB0.
  EXPECT_EQ(Pixel(b.m_hWnd, 1, 15), 0xB0D8FFu);
  EXPECT_EQ(Pixel(b.m_hWnd, 2, 15), 0xB0D8FFu);
  QtInjectMouseLeave(top.m_hWnd);
  MoveTo(top, CPoint(300, 200));
  // The end of the hover may need several rounds of messages, so it is waited for.
  EXPECT_TRUE(PumpUntil([&] { return !b.IsHover(); }));
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 1, 15), RGB(255, 255, 255));
}

TEST_F(PNGButtonTest, TheFontSizeStaysWithinFourAndAThousand) {
  struct {
    int asked, used;
  } cases[] = {{2, 4}, {4, 4}, {18, 18}, {1000, 1000}, {5000, 1000}};
  for (const auto& c : cases) {
    b.SetFontSize(c.asked);
    LOGFONTW lf{};
    ASSERT_TRUE(b.GetFont());
    b.GetFont()->GetLogFont(&lf);
    // The height is stored as a positive number, and requests outside the range are clamped: 2
    // becomes 4 and 5000 becomes 1000.
    EXPECT_EQ(lf.lfHeight, c.used) << c.asked;
  }
}

namespace {
// The button's menu, for the test to look at.
class CMenuButton : public CButtonSTMain {
 public:
  // Null once the menu has been removed with id 0.
  CNewMenu* Menu() const { return m_pMenu; }
};
}  // namespace

TEST_F(ButtonSTTest, AMenuWithAToolBarTakesTheIconSizeTheBackgroundAndTheDrawMode) {
  // The draw mode is static and shared by all menus, so it is saved here and put back at the end.
  const UINT old = CNewMenu::GetMenuDrawMode();
  using menutest::Item;
  using menutest::Popup;
  menutest::RegisterMenu(7401, {Popup(u"&Orders", {Item(7411, u"&Buy"), Item(7412, u"&Sell")})});
  // The toolbar uses the menu items' command ids, which ties its pictures to them.
  menutest::RegisterToolBar(7402, {7411, 7412});
  CMenuButton b;
  ASSERT_TRUE(b.Create(u"Orders", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &top, 501));
  EXPECT_EQ(b.SetMenu(7401, top.m_hWnd, FALSE, 7402, CSize(20, 18), RGB(10, 20, 30)), 0u);
  ASSERT_NE(b.Menu(), nullptr);
  EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 0u);
  EXPECT_EQ(b.Menu()->GetIconSize(), CSize(20, 18));
  // The setter returns the colour it replaces, so this reads the old background by overwriting it.
  EXPECT_EQ(b.Menu()->SetBitmapBackground(0), RGB(10, 20, 30));
  // The third argument selects the draw mode: FALSE gave 0 above, TRUE gives 1.
  EXPECT_EQ(b.SetMenu(7401, top.m_hWnd, TRUE), 0u);
  EXPECT_EQ(CNewMenu::GetMenuDrawMode(), 1u);
  EXPECT_EQ(b.SetMenu(0, nullptr), 0u);
  EXPECT_EQ(b.Menu(), nullptr);
  CNewMenu::SetMenuDrawMode(old);
}
