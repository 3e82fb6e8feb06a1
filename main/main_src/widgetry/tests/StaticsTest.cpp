// The static texts on real windows: the GDI+ static that sizes itself to its
// text, the link-styled static, the two-text static and the label with its
// font, flashing and web-address click.
#include "BeautifulStatic.h"
#include "Clock.h"
#include "FontClrLable.h"
#include "MyStatic.h"
#include "Shell.h"
#include "StaticEx.h"
#include "WidgetTestSupport.h"

#include <vector>

using namespace wtest;

namespace {

class StaticsTest : public ::testing::Test {
 protected:
  CTopWnd top;
  void SetUp() override {
    qtclock::SetSpeed(0.001);
    ASSERT_TRUE(top.Make(40, 40, 420, 300));
    Pump();
  }
  void TearDown() override {
    qtclock::Reset();
    QtSetShellOpener({});
  }
  void Repaint(CWnd& w) {
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
  }
  // The leftmost column holding a pixel of c, -1 when none.
  static int FirstColumn(HWND h, const CRect& r, COLORREF c) {
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (Pixel(h, x, y) == c) return x;
    return -1;
  }
  // Pixels clearly darker than the background (text ink).
  static int Ink(HWND h, const CRect& r, COLORREF bk) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = Pixel(h, x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) + 120 < GetRValue(bk) + GetGValue(bk) + GetBValue(bk)) ++n;
      }
    return n;
  }
};

}  // namespace

TEST_F(StaticsTest, TheBeautifulStaticSizesItselfToItsText) {
  CBeautifulStatic s;
  ASSERT_TRUE(s.Create(u"", WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 60), &top, 501));
  int width = -1;
  CRect r = s.AdjustStaticSize(&width);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(r, CRect(20, 30, 21, 46));  // font size 15 + 1

  s.SetWindowTextW(u"Kestrel Energy 12.45");
  r = s.AdjustStaticSize(&width);
  const int shortWidth = width;
  EXPECT_GT(shortWidth, 60);
  EXPECT_EQ(r.Width(), shortWidth);
  EXPECT_EQ(r.TopLeft(), CPoint(20, 30));
  s.SetWindowTextW(u"Kestrel Energy 12.45 up 3.2% on the day");
  s.AdjustStaticSize(&width);
  EXPECT_GT(width, shortWidth);

  // a narrow static wraps its text and grows downwards
  s.MoveWindow(20, 30, 80, 16);
  const int oneLine = s.GetTextHeight();
  s.MoveWindow(20, 30, 400, 16);
  EXPECT_LT(s.GetTextHeight(), oneLine);
  s.MoveWindow(20, 30, 80, 16);
  EXPECT_EQ(s.AdjustStaticHeight(), oneLine);
  CRect wr;
  s.GetWindowRect(&wr);
  EXPECT_EQ(wr.Height(), oneLine);
  EXPECT_EQ(wr.Width(), 80);
}

TEST_F(StaticsTest, TheBeautifulStaticPaintsItsColoursAndCentresOnRequest) {
  CBeautifulStatic s;
  ASSERT_TRUE(s.Create(u"", WS_CHILD | WS_VISIBLE, CRect(20, 30, 320, 60), &top, 502));
  s.SetTextColor(RGB(0, 0, 255));
  EXPECT_EQ(s.GetTextArgb(), 0xFF0000FFul);
  s.SetTextColor(RGB(10, 20, 30));
  EXPECT_EQ(s.GetTextArgb(), 0xFF0A141Eul);
  s.SetBKColor(RGB(250, 240, 200));
  s.SetFontSize(18);
  s.SetWindowTextW(u"Margin call");
  const CRect all(0, 0, 300, 30);
  EXPECT_EQ(Pixel(s.m_hWnd, 299, 1), RGB(250, 240, 200));
  ASSERT_GT(Ink(s.m_hWnd, all, RGB(250, 240, 200)), 20);
  int left = -1;
  for (int x = 0; x < 300 && left < 0; ++x)
    if (Ink(s.m_hWnd, CRect(x, 0, x + 1, 30), RGB(250, 240, 200))) left = x;
  EXPECT_LT(left, 10);
  s.SetTipMsgCenter(TRUE);
  Repaint(s);
  int centred = -1;
  for (int x = 0; x < 300 && centred < 0; ++x)
    if (Ink(s.m_hWnd, CRect(x, 0, x + 1, 30), RGB(250, 240, 200))) centred = x;
  EXPECT_GT(centred, 80);
}

TEST_F(StaticsTest, TheLinkStaticTakesTheMouseAndDrawsUnderlinedInTheLinkColour) {
  CMyStatic link;
  ASSERT_TRUE(
      link.Create(u"Company announcements", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 260, 34), &top, 503));
  link.SetLinkObject(u"https://example.invalid/notice");
  EXPECT_EQ(link.GetLinkObject(), CString(u"https://example.invalid/notice"));
  CPoint p(20, 20);
  link.ClientToScreen(&p);
  EXPECT_EQ(link.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCLIENT);
  Repaint(link);
  const CRect all(0, 0, 250, 24);
  EXPECT_GT(CountColour(link.m_hWnd, all, CMyStatic::t_unvclr), 20);
  // the underline: one row holds a long run of the link colour
  int longest = 0;
  for (int y = 0; y < 24; ++y) longest = std::max(longest, CountColour(link.m_hWnd, CRect(0, y, 250, y + 1), 0xFF0000));
  EXPECT_GT(longest, 60);

  link.SetUnderline(FALSE);
  LOGFONTW lf{};
  link.GetFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfUnderline, 0);

  // other static styles get no link colouring
  CMyStatic plain;
  ASSERT_TRUE(
      plain.Create(u"Plain text here", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, CRect(10, 40, 260, 64), &top, 504));
  Repaint(plain);
  EXPECT_EQ(CountColour(plain.m_hWnd, all, CMyStatic::t_unvclr), 0);
}

TEST_F(StaticsTest, TheTwoTextStaticDrawsTheSecondTextRightOfTheFirst) {
  CStaticEx s;
  ASSERT_TRUE(s.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 40), &top, 505));
  s.SetTitleText1(u"Last");
  s.SetTitleColor1(RGB(200, 0, 0));
  s.SetTitleColor2(RGB(0, 150, 0));
  Repaint(s);
  const CRect all(0, 0, 300, 30);
  EXPECT_EQ(Pixel(s.m_hWnd, 299, 1), RGB(0xF2, 0xF0, 0xEB));
  EXPECT_GT(CountColour(s.m_hWnd, all, RGB(200, 0, 0)), 0);
  EXPECT_EQ(CountColour(s.m_hWnd, all, RGB(0, 150, 0)), 0);  // no second text yet
  s.SetTitleText2(u"12.45");
  Pump();
  CString t;
  s.GetTitleText2(t);
  EXPECT_EQ(t, CString(u"12.45"));
  EXPECT_EQ(s.GetTitleColor1(), RGB(200, 0, 0));
  const int redEnd = [&] {
    int last = -1;
    for (int x = 0; x < 300; ++x)
      if (CountColour(s.m_hWnd, CRect(x, 0, x + 1, 30), RGB(200, 0, 0))) last = x;
    return last;
  }();
  const int greenStart = FirstColumn(s.m_hWnd, all, RGB(0, 150, 0));
  ASSERT_GT(greenStart, 0);
  EXPECT_GT(greenStart, redEnd + 4);
  EXPECT_LT(greenStart, redEnd + 12);
}

TEST_F(StaticsTest, TheLabelsSettersChainAndChangeItsFont) {
  CFontClrLable l;
  ASSERT_TRUE(l.Create(u"Alert", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &top, 506));
  CFontClrLable& same = l.SetTextColor(RGB(200, 0, 0)).SetFontBold(TRUE).SetFontSize(20).SetFontName(u"Arial");
  EXPECT_EQ(&same, &l);
  EXPECT_EQ(l.GetLogFont().lfWeight, 700);
  EXPECT_EQ(l.GetLogFont().lfHeight, -20);
  EXPECT_EQ(CString(l.GetLogFont().lfFaceName), CString(u"Arial"));
  l.SetFontBold(FALSE).SetFontItalic(TRUE).SetFontUnderline(TRUE);
  EXPECT_EQ(l.GetLogFont().lfWeight, 400);
  EXPECT_EQ(l.GetLogFont().lfItalic, 1);
  l.SetSunken(TRUE).SetBorder(TRUE);
  EXPECT_TRUE(l.GetExStyle() & WS_EX_STATICEDGE);
  EXPECT_TRUE(l.GetStyle() & WS_BORDER);
  l.SetSunken(FALSE).SetBorder(FALSE);
  EXPECT_FALSE(l.GetExStyle() & WS_EX_STATICEDGE);
  EXPECT_FALSE(l.GetStyle() & WS_BORDER);
  l.SetBorder(FALSE);
  Repaint(l);
  EXPECT_GT(CountColour(l.m_hWnd, CRect(0, 0, 200, 30), RGB(200, 0, 0)), 10);
  // no flash yet: the background is see-through, whatever colour was set
  l.SetBkColor(RGB(0, 0, 120));
  Repaint(l);
  EXPECT_EQ(Pixel(l.m_hWnd, 190, 2), RGB(255, 255, 255));
}

TEST_F(StaticsTest, AFlashingTextComesBackWhenTheFlashStops) {
  CFontClrLable l;
  ASSERT_TRUE(l.Create(u"Limit up", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &top, 507));
  auto text = [&] {
    CString t;
    l.GetWindowText(t);
    return t;
  };
  l.FlashText(TRUE);
  EXPECT_EQ(l.GetFlashType(), CFontClrLable::Text);
  qtclock::Advance(520);
  EXPECT_TRUE(PumpUntil([&] { return text().IsEmpty(); }));
  qtclock::Advance(520);
  EXPECT_TRUE(PumpUntil([&] { return text() == u"Limit up"; }));
  qtclock::Advance(520);
  EXPECT_TRUE(PumpUntil([&] { return text().IsEmpty(); }));
  l.FlashText(FALSE);
  EXPECT_EQ(text(), CString(u"Limit up"));
  qtclock::Advance(2000);
  Pump();
  EXPECT_EQ(text(), CString(u"Limit up"));  // the timer stopped
  // a later stop does not bring an old text back over a new one
  l.SetText(u"Limit down");
  l.FlashText(FALSE);
  EXPECT_EQ(text(), CString(u"Limit down"));
}

TEST_F(StaticsTest, AFlashingBackgroundAlternatesAndKeepsItsBrushAfterwards) {
  CFontClrLable l;
  ASSERT_TRUE(l.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &top, 508));
  l.SetBkColor(RGB(0, 0, 120));
  const COLORREF face = ::GetSysColor(COLOR_3DFACE) & 0xFFFFFF;
  l.FlashBackground(TRUE);
  EXPECT_EQ(l.GetFlashType(), CFontClrLable::Background);
  Repaint(l);
  EXPECT_EQ(Pixel(l.m_hWnd, 100, 15), face);  // phase clear: the second brush
  qtclock::Advance(520);
  EXPECT_TRUE(PumpUntil([&] { return Pixel(l.m_hWnd, 100, 15) == RGB(0, 0, 120); }));
  qtclock::Advance(520);
  EXPECT_TRUE(PumpUntil([&] { return Pixel(l.m_hWnd, 100, 15) == face; }));
  qtclock::Advance(520);
  EXPECT_TRUE(PumpUntil([&] { return Pixel(l.m_hWnd, 100, 15) == RGB(0, 0, 120); }));
  l.FlashBackground(FALSE);
  Repaint(l);
  EXPECT_EQ(Pixel(l.m_hWnd, 100, 15), RGB(0, 0, 120));
}

TEST_F(StaticsTest, AClickOpensTheLabelsTextOnlyWhenItIsAWebAddress) {
  std::vector<CString> opened;
  QtSetShellOpener([&](const CString& verb, const CString& file, const CString&, int show) {
    EXPECT_EQ(verb, CString(u"open"));
    EXPECT_EQ(show, SW_SHOWNORMAL);
    opened.push_back(file);
    return true;
  });
  CFontClrLable l;
  ASSERT_TRUE(l.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 40), &top, 509));
  l.SetLink(TRUE);
  EXPECT_TRUE(l.GetStyle() & SS_NOTIFY);
  struct {
    const char16_t* text;
    bool opens;
  } cases[] = {{u"https://example.invalid/research", true},
               {u"http://example.invalid/", true},
               {u"/usr/bin/xterm", false},
               {u"file:///etc/hosts", false},
               {u"notepad.exe report.txt", false}};
  CPoint p(20, 15);
  l.ClientToScreen(&p);
  for (const auto& c : cases) {
    opened.clear();
    l.SetText(c.text);
    qtclock::Advance(2000);
    QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, p);
    QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, p);
    QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, p);
    Pump();
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << CStringA(c.text).GetString();
    if (c.opens) { EXPECT_EQ(opened[0], CString(c.text)); }
  }
  // without the link flag a click opens nothing
  l.SetLink(FALSE);
  EXPECT_FALSE(l.GetStyle() & SS_NOTIFY);
  opened.clear();
  l.SetText(u"https://example.invalid/research");
  l.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 15));
  EXPECT_TRUE(opened.empty());
}
