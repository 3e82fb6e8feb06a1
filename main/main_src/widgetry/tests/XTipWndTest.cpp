// The tip window: its lines (at most eleven and "... ..."), the title modes,
// its place beside the pointer and away from the work area's edges, and when
// it goes away.
#include "Clock.h"
#include "WidgetTestSupport.h"
#include "XTipWnd.h"

using namespace wtest;

namespace {

// Republishes the inherited SetString as public, so a test can feed text and read GetLines without
// showing the window.
class CTip : public CXTipWnd {
 public:
  using CXTipWnd::SetString;
};

class XTipWndTest : public ::testing::Test {
 protected:
  CTopWnd parent;
  CTip tip;
  RECT work{};
  void SetUp() override {
    // At this speed the clock all but stands still, so the ticks the tests wait for come from
    // qtclock::Advance. TearDown resets it, or the slow clock would leak into later tests.
    qtclock::SetSpeed(0.001);
    ASSERT_TRUE(parent.Make(100, 100, 400, 300, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(tip.Create(&parent));
    // Show does nothing without the focus, as the last test checks, so the parent takes it before
    // any tip is shown.
    parent.SetFocus();
    Pump();
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  }
  void TearDown() override { qtclock::Reset(); }
  CRect TipRect() {
    CRect r;
    tip.GetWindowRect(&r);
    return r;
  }
  // a client point of the parent at a screen place
  CPoint At(int sx, int sy) {
    // Show takes client points of the parent, while the work area is in screen coordinates; the
    // edge tests convert here.
    CPoint p(sx, sy);
    parent.ScreenToClient(&p);
    return p;
  }
};

}  // namespace

TEST_F(XTipWndTest, FifteenLinesShowElevenAndAnEllipsisLine) {
  CString text;
  for (int i = 1; i <= 15; ++i) text.AppendFormat(u"第%d行 Line %d\n", i, i);
  tip.Show(CPoint(20, 20), text, u"星光电子", ESTShowIfAny);
  Pump();
  const auto& lines = tip.GetLines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], CString(u"第1行 Line 1"));
  EXPECT_EQ(lines[10], CString(u"第11行 Line 11"));
  EXPECT_EQ(lines[11], CString(u"... ..."));
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_TRUE(tip.IsTitleShown());
  const int row = tip.GetRowHeight();
  EXPECT_GT(row, 2);
  // Thirteen rows: the title, eleven lines and the ellipsis line, plus 2 pixels.
  EXPECT_EQ(TipRect().Height(), row * 13 + 2);
  EXPECT_EQ(TipRect().TopLeft(), CPoint(100 + 20 + 15, 100 + 20 + 15));
  EXPECT_TRUE(QtSaveWindowImage(tip.m_hWnd, PictureFile("widgetry_tip.png").u16string().c_str()));

  // the text after the last line end counts as a line; leading line ends go
  tip.SetString(u"a\nb\n\r\rc");
  // The run of line ends between b and c yields no empty lines.
  EXPECT_EQ(tip.GetLines(), (std::vector<CString>{u"a", u"b", u"c"}));
  tip.SetString(u"one line");
  EXPECT_EQ(tip.GetLines(), std::vector<CString>{u"one line"});
  tip.SetString(u"");
  EXPECT_TRUE(tip.GetLines().empty());
}

TEST_F(XTipWndTest, TitleModes) {
  tip.Show(CPoint(10, 10), u"开盘 12.30", u"", ESTShowIfAny);
  EXPECT_FALSE(tip.IsTitleShown());
  EXPECT_EQ(TipRect().Height(), tip.GetRowHeight() + 2);
  tip.Show(CPoint(10, 10), u"开盘 12.30", u"标题", ESTShowNever);
  EXPECT_FALSE(tip.IsTitleShown());
  tip.Show(CPoint(10, 10), u"开盘 12.30", u"", ESTShowAlways);
  EXPECT_TRUE(tip.IsTitleShown());
  // ESTShowAlways keeps a row for the title even when its text is empty: two rows here against one
  // above.
  EXPECT_EQ(TipRect().Height(), 2 * tip.GetRowHeight() + 2);
}

TEST_F(XTipWndTest, KeepsClearOfTheWorkAreasRightAndBottomEdges) {
  tip.Show(At(work.right - 20, 200), u"成交量 123456");
  const CRect r = TipRect();
  // The tip flips to the pointer's left. The sum puts its right edge at work.right - 15, whatever
  // its width.
  EXPECT_EQ(r.left, work.right - 20 + 15 - r.Width() - 10);
  EXPECT_LT(r.right, work.right);
  tip.Show(At(200, work.bottom - 10), u"成交量 123456\n换手率 1.2%\n");
  const CRect b = TipRect();
  EXPECT_EQ(b.top, work.bottom - 10 + 15 - b.Height() - 10);
  EXPECT_LE(b.bottom, work.bottom);
}

TEST_F(XTipWndTest, GoesAwayAtTheNextTickOrWithItsParent) {
  // With true as the last argument the tip goes at a tick that falls between 50 and 110 ms after
  // Show.
  tip.Show(CPoint(10, 10), u"最新价", nullptr, ESTShowIfAny, true);
  Pump();
  EXPECT_TRUE(tip.IsWindowVisible());
  qtclock::Advance(50);
  Pump();
  EXPECT_TRUE(tip.IsWindowVisible());
  qtclock::Advance(60);
  Pump();
  EXPECT_FALSE(tip.IsWindowVisible());

  // Without that argument 300 ms of ticks leave the tip up; hiding the parent is what ends it, at
  // a following tick.
  tip.Show(CPoint(10, 10), u"最新价");
  Pump();
  qtclock::Advance(300);
  Pump();
  EXPECT_TRUE(tip.IsWindowVisible());  // stays while the parent shows
  parent.ShowWindow(SW_HIDE);
  qtclock::Advance(110);
  Pump();
  EXPECT_FALSE(tip.IsWindowVisible());

  // a hidden parent or no focus: Show does nothing
  tip.Show(CPoint(10, 10), u"最新价");
  EXPECT_FALSE(tip.IsWindowVisible());
  parent.ShowWindow(SW_SHOW);
  ::SetFocus(nullptr);
  Pump();
  // The platform may still report a focus window here; the check runs only when the focus is
  // really gone.
  if (!::GetFocus()) {
    tip.Show(CPoint(10, 10), u"最新价");
    EXPECT_FALSE(tip.IsWindowVisible());
  }
  parent.SetFocus();
  tip.Show(CPoint(10, 10), u"最新价");
  EXPECT_TRUE(tip.IsWindowVisible());
  tip.Hide();
  EXPECT_FALSE(tip.IsWindowVisible());
}
