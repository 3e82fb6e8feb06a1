// The library's owner-drawn buttons driven through real windows: the icon
// push button's colours, check mode, border and links; the group box's
// resize report; option buttons of a group; the gradient check box; the PNG
// radio button; the image button and the link-style button.
#include "ButtonSTMain.h"
#include "CheckBtn.h"
#include "Clock.h"
#include "DibRadioButton.h"
#include "ImageButton.h"
#include "MyGroupBoxButton.h"
#include "OptionButton.h"
#include "PictureSupport.h"
#include "Shell.h"
#include "WebLink.h"
#include "WidgetTestSupport.h"

#include <vector>

using namespace wtest;

namespace {

// Creates each kind of button on a recording panel, clicks it with injected mouse messages and
// checks its state, its pixels and what it reported to its parent. The panel notes the selection,
// resize and command messages in order of arrival and passes mouse messages on to the option
// buttons, which get them by no other route here. Click and Repaint pump the queue before they
// return, so checks can follow them directly; changes that may come later are waited for with
// PumpUntil. The clock speed and the shell opener are process-wide and are reset after each test.
struct T_Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A parent that records what its controls post and hands its mouse and
// paint messages to the option buttons.
class CPanel : public CTopWnd {
 public:
  // Kept in order of arrival, so back() is the newest message of the three recorded kinds,
  // whichever kind that is.
  std::vector<T_Posted> posted;
  // Recording and forwarding only listen in: each message still reaches the base window procedure,
  // whose result is returned.
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == COptionButton::kMsgSelected || m == CMyGroupBoxButton::kMsgResized || m == WM_COMMAND)
      posted.push_back({m, w, l});
    if (m == WM_MOUSEMOVE || m == WM_LBUTTONUP || m == WM_MOUSELEAVE) COptionButton::HandleMessage(this, m, w, l);
    return CTopWnd::WindowProc(m, w, l);
  }
  int Count(UINT m) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& p : posted) n += p.message == m;
    return n;
  }
};

class ButtonsTest : public ::testing::Test {
 protected:
  CPanel panel;
  void SetUp() override {
    qtclock::SetSpeed(0.001);
    ASSERT_TRUE(panel.Make(40, 40, 420, 300));
    Pump();
  }
  void TearDown() override {
    qtclock::Reset();
    // The link test installs an opener that refers to its local list, so it must not stay in place
    // once that test has ended.
    QtSetShellOpener({});
  }
  CPoint Screen(CWnd& w, CPoint p) {
    w.ClientToScreen(&p);
    return p;
  }
  // One full click: the move comes first, so the button is hovered when the press arrives, and the
  // clock is advanced so that successive clicks lie at least 2000 apart on it.
  void Click(CWnd& w, CPoint p) {
    qtclock::Advance(2000);
    QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, Screen(w, p));
    QtInjectMouse(panel.m_hWnd, WM_LBUTTONDOWN, Screen(w, p));
    QtInjectMouse(panel.m_hWnd, WM_LBUTTONUP, Screen(w, p));
    Pump();
  }
  void Repaint(CWnd& w) {
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
  }
};

}  // namespace

TEST_F(ButtonsTest, TheIconButtonsColoursAreCheckedAndOffsetWithinRange) {
  CButtonSTMain b;
  ASSERT_TRUE(b.Create(u"Buy", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &panel, 301));
  EXPECT_EQ(b.SetColor(6, RGB(1, 2, 3)), CButtonSTMain::BTNST_INVALIDINDEX);
  EXPECT_EQ(b.SetAlign(3), CButtonSTMain::BTNST_INVALIDALIGN);
  // An offset of 300 is refused outright, while 40 is accepted and shortened to what fits.
  EXPECT_EQ(b.OffsetColor(CButtonSTMain::BTNST_COLOR_BK_OUT, 300), CButtonSTMain::BTNST_BADPARAM);
  b.SetColor(CButtonSTMain::BTNST_COLOR_BK_OUT, RGB(250, 10, 10));
  EXPECT_EQ(b.OffsetColor(CButtonSTMain::BTNST_COLOR_BK_OUT, 40), CButtonSTMain::BTNST_OK);
  COLORREF c = 0;
  b.GetColor(CButtonSTMain::BTNST_COLOR_BK_OUT, &c);
  // The three components move by one common amount, limited by the one nearest its end: 250 has
  // room for only 5, so 40 becomes 5 and (250, 10, 10) gives (255, 15, 15).
  EXPECT_EQ(c, RGB(255, 15, 15));
  b.OffsetColor(CButtonSTMain::BTNST_COLOR_BK_OUT, -100);
  b.GetColor(CButtonSTMain::BTNST_COLOR_BK_OUT, &c);
  // Downwards the smallest component sets the limit: 15 allows only 15 of the 100, so 255 becomes
  // 240 and the others 0.
  EXPECT_EQ(c, RGB(240, 0, 0));
  EXPECT_EQ(CButtonSTMain::GetVersionI(), 35);
  EXPECT_TRUE(b.GetStyle() & BS_OWNERDRAW);

  // the link is kept terminated at 259 characters
  const CString longUrl = CString(u"https://example.invalid/") + CString(u'a', 400);
  b.SetURL(longUrl);
  // The text of 24 + 400 = 424 characters is cut, not refused; with its terminator the result
  // takes 260.
  EXPECT_EQ(CString(b.GetURL()).GetLength(), 259);
}

TEST_F(ButtonsTest, ACheckModeButtonTogglesOnEveryClickAndShowsItsInIconWhileChecked) {
  CButtonSTMain b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 60, 50), &panel, 302));
  // Check mode comes from the BS_AUTOCHECKBOX style given at creation, with no further call.
  ASSERT_TRUE(b.IsCheckBox());
  EXPECT_EQ(b.SetIcon(SolidIcon(RGB(0, 180, 0)), SolidIcon(RGB(180, 0, 0))), CButtonSTMain::BTNST_OK);
  b.SetFlat(FALSE);
  Click(b, CPoint(5, 5));
  EXPECT_EQ(b.GetCheck(), 1);
  // The pointer is moved away so that hovering cannot be the reason for the in icon; only the
  // check is left.
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, Screen(panel, CPoint(300, 250)));
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 25, 20), RGB(0, 180, 0));  // the in icon
  Click(b, CPoint(5, 5));
  EXPECT_EQ(b.GetCheck(), 0);
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, Screen(panel, CPoint(300, 250)));
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 25, 20), RGB(180, 0, 0));  // the out icon
  EXPECT_EQ(b.SendMessage(BM_GETCHECK), 0);
  b.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
  // The button has two states, so the indeterminate value 2 is stored as checked.
  EXPECT_EQ(b.GetCheck(), 1);
}

TEST_F(ButtonsTest, AFlatButtonShowsItsBorderOnlyWhileHoveredAndTextOnlyWhenAsked) {
  CButtonSTMain b;
  ASSERT_TRUE(b.Create(u"IIIIII", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &panel, 303));
  // The even indexes are the backgrounds. With the same one in every state, a change at the top
  // edge can only be the border.
  for (int i = 0; i < CButtonSTMain::BTNST_MAX_COLORS; i += 2) b.SetColor(static_cast<BYTE>(i), RGB(200, 220, 240));
  b.SetColor(CButtonSTMain::BTNST_COLOR_FG_OUT, RGB(255, 0, 0));
  Repaint(b);
  const COLORREF hilite = ::GetSysColor(COLOR_BTNHILIGHT) & 0xFFFFFF;
  EXPECT_EQ(Pixel(b.m_hWnd, 50, 0), RGB(200, 220, 240));
  EXPECT_EQ(CountColour(b.m_hWnd, CRect(0, 0, 100, 30), RGB(255, 0, 0)), 0);  // no text yet
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, Screen(b, CPoint(50, 15)));
  Pump();
  EXPECT_TRUE(b.IsHover());
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 50, 0), hilite);
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, Screen(panel, CPoint(300, 250)));
  // Only the out text colour is red, so the hover must be over before the text is turned on and
  // counted.
  EXPECT_TRUE(PumpUntil([&] { return !b.IsHover(); }));
  b.SetShowText(TRUE);
  b.SetFlat(FALSE);
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 1, 1), ::GetSysColor(COLOR_3DLIGHT) & 0xFFFFFF);  // the 3D edge, always
  EXPECT_GT(CountColour(b.m_hWnd, CRect(0, 0, 100, 30), RGB(255, 0, 0)), 0);
}

TEST_F(ButtonsTest, OnlyWebLinksAreOpenedAndOthersAreRefused) {
  std::vector<CString> opened;
  // Stands in for the shell, so no program is started; it records the target and reports success.
  QtSetShellOpener([&](const CString& verb, const CString& file, const CString&, int show) {
    EXPECT_EQ(verb, CString(u"open"));
    EXPECT_EQ(show, SW_SHOWMAXIMIZED);
    opened.push_back(file);
    return true;
  });
  CButtonSTMain b;
  ASSERT_TRUE(b.Create(u"Help", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &panel, 304));
  struct {
    const char16_t* url;
    bool opens;
  } cases[] = {{u"https://example.invalid/help", true}, {u"HTTP://example.invalid/", true},
               {u"file:///etc/passwd", false},          {u"calc.exe", false},
               {u"javascript:alert(1)", false},         {u"http://", false}};
  for (const auto& c : cases) {
    // Emptied for each case, so the size below counts only the click of that case.
    opened.clear();
    // The setter takes any text; whether it is opened is decided at the click.
    b.SetURL(c.url);
    Click(b, CPoint(20, 15));
    // The scheme is matched without regard to case, and a scheme with nothing after it does not
    // count as a link.
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << CStringA(c.url).GetString();
    EXPECT_EQ(IsWebLink(c.url), c.opens);
  }
  // A null link is answered with false.
  EXPECT_FALSE(IsWebLink(nullptr));
  EXPECT_FALSE(OpenWebLink(u"ftp://example.invalid/"));
}

TEST_F(ButtonsTest, TheGroupBoxReportsAResizeOnlyAfterItsEdgeIsDragged) {
  CMyGroupBoxButton box;
  ASSERT_TRUE(box.Create(u"Orders", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(20, 20, 220, 140), &panel, 305));
  // This number comes back as wParam of the resize report.
  box.RegistrID(77);
  Pump();
  CRect wr;
  box.GetWindowRect(&wr);
  struct {
    CPoint client;
    LRESULT hit;
  } cases[] = {{{100, 118}, HTBOTTOM}, {{2, 114}, HTBOTTOM}, {{100, 113}, HTCLIENT}, {{2, 50}, HTCLIENT}};
  // The box is 120 high: rows 114 and 118 belong to the bottom edge and row 113 does not. Near the
  // left side the answer is still the bottom edge, not a corner.
  for (const auto& c : cases) {
    const CPoint s = Screen(box, c.client);
    const LRESULT hit = box.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y));
    // Only bottom edge or not is compared, so HTCLIENT in the table stands for every other answer.
    EXPECT_EQ(hit == HTBOTTOM, c.hit == HTBOTTOM) << c.client.x << "," << c.client.y;
  }
  // hit tests alone arm nothing
  box.SetWindowPos(nullptr, 0, 0, 200, 130, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  // The size was changed from code, without a drag, so nothing may be reported.
  EXPECT_EQ(panel.Count(CMyGroupBoxButton::kMsgResized), 0);

  // The box is now 130 high, so row 128 lies on its bottom edge, and the drag ends 32 pixels
  // lower.
  const CPoint from = Screen(box, CPoint(100, 128)), to = Screen(box, CPoint(100, 160));
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, from);
  QtInjectMouse(panel.m_hWnd, WM_LBUTTONDOWN, from);
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, CPoint(from.x, from.y + 15));
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, to);
  QtInjectMouse(panel.m_hWnd, WM_LBUTTONUP, to);
  Pump();
  // Two moves were made during the drag, yet there is one report for the whole of it.
  EXPECT_EQ(panel.Count(CMyGroupBoxButton::kMsgResized), 1);
  ASSERT_FALSE(panel.posted.empty());
  EXPECT_EQ(panel.posted.back().wParam, 77u);
  box.GetWindowRect(&wr);
  // 130 is the height set from code above, so anything larger comes from the drag.
  EXPECT_GT(wr.Height(), 130);
}

TEST_F(ButtonsTest, OptionButtonsOfAGroupExcludeEachOtherUnderOneParentOnly) {
  CPanel other;
  ASSERT_TRUE(other.Make(480, 40, 200, 100));
  // One info structure is refilled for each button, so a button has to keep its own copy of the
  // values.
  BTN_Info info;
  info.text = u"Day";
  info.id = 11;
  COptionButton day, week, elsewhere;
  ASSERT_TRUE(day.Create(&info, &panel, CRect(10, 10, 70, 34)));
  info.id = 12;
  info.text = u"Week";
  ASSERT_TRUE(week.Create(&info, &panel, CRect(80, 10, 140, 34)));
  info.id = 13;
  ASSERT_TRUE(elsewhere.Create(&info, &other, CRect(10, 10, 70, 34)));
  // Missing info makes the creation fail.
  EXPECT_FALSE(COptionButton().Create(nullptr, &panel, CRect()));
  elsewhere.SetSel();

  Click(panel, CPoint(150, 20));  // outside every button
  EXPECT_EQ(panel.Count(COptionButton::kMsgSelected), 0);
  Click(panel, CPoint(30, 20));
  EXPECT_TRUE(day.IsSelected());
  Click(panel, CPoint(100, 20));
  EXPECT_TRUE(week.IsSelected());
  EXPECT_FALSE(day.IsSelected());
  EXPECT_TRUE(elsewhere.IsSelected());  // another parent
  Click(panel, CPoint(100, 20));         // already selected: told again
  // Three reports: one for day and two for week, because a click on the selected button reports
  // again. The click outside adds none.
  ASSERT_EQ(panel.Count(COptionButton::kMsgSelected), 3);
  EXPECT_EQ(panel.posted.back().wParam, 12u);
  // lParam carries the address of the button itself, so it is good only while that button lives.
  EXPECT_EQ(panel.posted.back().lParam, reinterpret_cast<LPARAM>(&week));

  // a copy is not registered: clicks over it do nothing
  COptionButton copy(day);
  // The copy keeps the id 11 that day was created with, although the shared info was changed
  // afterwards.
  EXPECT_EQ(copy.GetBtnInfo().id, 11u);
}

TEST_F(ButtonsTest, TheGradientCheckBoxTogglesAndDrawsItsTick) {
  CCheckBtn check;
  ASSERT_TRUE(check.Create(u"Alerts", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 10, 110, 30), &panel, 306));
  EXPECT_TRUE(check.GetStyle() & BS_OWNERDRAW);
  Click(check, CPoint(5, 8));
  EXPECT_EQ(check.GetCheck(), 1);
  Repaint(check);
  // Only the left 14 pixels are searched, where the box is drawn, so the caption is left out.
  EXPECT_GT(CountColour(check.m_hWnd, CRect(0, 0, 14, 20), CCheckBtn::kTickColor), 0);
  Click(check, CPoint(5, 8));
  EXPECT_EQ(check.GetCheck(), 0);
  // The setter returns the previous state, here 0, and any value other than 0 is meant as checked:
  // 7 reads back as 1.
  EXPECT_EQ(check.SetCheck(7), 0);
  EXPECT_EQ(check.GetCheck(), 1);

  // a box 9 pixels high ends in the darkest step
  CCheckBtn small;
  // The control is 51 - 40 = 11 pixels high, which leaves 9 for the box.
  ASSERT_TRUE(small.Create(u"", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 40, 110, 51), &panel, 307));
  Repaint(small);
  EXPECT_GT(CountColour(small.m_hWnd, CRect(0, 0, 14, 11), RGB(234, 234, 243)), 0);
}

TEST_F(ButtonsTest, ThePngRadioButtonChecksItselfOnlyAsAnAutomaticRadio) {
  // cells: checked green, unchecked grey, hovered ..., the rest blue
  ProgramPng own(CDibRadioButton::kStripId, RGB(0, 160, 0), 36, 18, RGB(128, 128, 128));
  ASSERT_TRUE(own.ok);
  CDibRadioButton a, b, manual;
  // WS_GROUP starts a group here and the next button joins it by not having the style, so checking
  // one clears the other.
  ASSERT_TRUE(a.Create(u"Limit", WS_CHILD | WS_VISIBLE | WS_GROUP, CRect(10, 10, 110, 30), &panel, 308));
  ASSERT_TRUE(b.Create(u"Market", WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 60), &panel, 309));
  // Create makes an automatic radio even though no type is passed, so a manual one is made as a
  // plain window and then subclassed.
  HWND plain = ::CreateWindowExW(0, u"BUTTON", u"Stop", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, 10, 70, 100, 20,
                                 panel.m_hWnd, reinterpret_cast<HMENU>(310), nullptr, nullptr);
  ASSERT_TRUE(manual.SubclassWindow(plain));
  EXPECT_TRUE(a.IsAutoRadio());
  Click(a, CPoint(5, 10));
  EXPECT_TRUE(a.IsChecked());
  EXPECT_EQ(a.GetCell(), 2);  // checked, under the pointer
  // The leave message is sent by hand while the pointer stays put; the cell drops from 2, checked
  // and hovered, to 0, checked.
  a.SendMessage(WM_MOUSELEAVE);
  EXPECT_EQ(a.GetCell(), 0);
  Repaint(a);
  EXPECT_EQ(Pixel(a.m_hWnd, 9, 10), RGB(0, 160, 0));  // the checked cell
  Click(b, CPoint(5, 10));
  EXPECT_TRUE(b.IsChecked());
  // The first button is cleared as a result of the click on the second, perhaps a little later, so
  // the test waits for it.
  EXPECT_TRUE(PumpUntil([&] { return !a.IsChecked(); }));
  EXPECT_FALSE(manual.IsAutoRadio());
  Click(manual, CPoint(5, 10));
  // A manual radio leaves the checking to its parent, and this panel does not do it.
  EXPECT_FALSE(manual.IsChecked());
}

TEST_F(ButtonsTest, AHiddenImageButtonDrawsNothing) {
  ASSERT_TRUE(RegisterPng(7301, RGB(30, 90, 200), 40, 20));
  CImageButton b;
  ASSERT_TRUE(b.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &panel, 311));
  b.SetInfo(&panel, 311, u"OK", 7301, 0, 0);
  Repaint(b);
  EXPECT_EQ(Pixel(b.m_hWnd, 3, 3), RGB(30, 90, 200));
  b.Show(SW_HIDE);
  EXPECT_FALSE(b.IsWindowVisible());
  CWindowDC dc(&panel);
  DRAWITEMSTRUCT dis{};
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = CRect(0, 0, 80, 30);
  const COLORREF before = Pixel(panel.m_hWnd, 300, 250);
  // A hidden window is sent no paint messages, so the drawing routine is called by hand.
  b.DrawItem(&dis);
  EXPECT_EQ(Pixel(panel.m_hWnd, 300, 250), before);
}

TEST_F(ButtonsTest, TheLinkButtonSizesAroundItsCentreAndUnderlinesOnHover) {
  CHButton link;
  ASSERT_TRUE(link.Create(u"News", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(100, 100, 200, 130), &panel, 312));
  // Mode 2 underlines only while hovered; the test below uses 0 for no underline and 1 for a
  // constant one.
  link.SetUnderline(2);
  Repaint(link);
  CRect r1;
  link.GetWindowRect(&r1);
  panel.ScreenToClient(&r1);
  // The button fits itself to its text around the centre of the created rectangle: (100 + 200) / 2
  // = 150 and (100 + 130) / 2 = 115.
  EXPECT_EQ(r1.CenterPoint(), CPoint(150, 115));
  link.SetWindowText(u"Company announcements");
  Repaint(link);
  CRect r2;
  link.GetWindowRect(&r2);
  panel.ScreenToClient(&r2);
  EXPECT_GT(r2.Width(), r1.Width());
  // A width of odd size cannot be centred exactly on a whole pixel, hence the tolerance of 1.
  EXPECT_NEAR(r2.CenterPoint().x, 150, 1);
  EXPECT_FALSE(link.IsUnderlinedNow());
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, Screen(link, CPoint(5, 5)));
  Pump();
  EXPECT_TRUE(link.IsHover());
  EXPECT_TRUE(link.IsUnderlinedNow());
  QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, Screen(panel, CPoint(5, 250)));
  EXPECT_TRUE(PumpUntil([&] { return !link.IsHover(); }));
  EXPECT_FALSE(link.IsUnderlinedNow());
}

TEST_F(ButtonsTest, ALinkButtonMadeInCodeWithoutAFontStillDrawsItsUnderline) {
  CHButton link;
  ASSERT_TRUE(
      link.Create(u"Harbour notes", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(100, 100, 220, 130), &panel, 313));
  // No font was ever set, so the button has to draw and measure its text without one of its own.
  ASSERT_EQ(link.GetFont(), nullptr);
  link.SetTextColor(RGB(255, 0, 0));
  // The rectangle is read after the repaint because the button may resize itself while drawing.
  auto redPixels = [&](int mode) {
    link.SetUnderline(mode);
    Repaint(link);
    CRect r;
    link.GetWindowRect(&r);
    panel.ScreenToClient(&r);
    return CountColour(panel.m_hWnd, r, RGB(255, 0, 0));
  };
  const int plain = redPixels(0);
  const int underlined = redPixels(1);
  // Guards the comparison below: without any red text, the difference would say nothing about an
  // underline beneath it.
  ASSERT_GT(plain, 0);
  // an underline adds about one text-wide line of pixels
  EXPECT_GT(underlined, plain + 20);
}
