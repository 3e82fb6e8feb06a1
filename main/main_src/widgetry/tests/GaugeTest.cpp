// The gauges: the needle meter at known values, the pie chart's pieces,
// labels and dragging, and the text progress bar's two-coloured text.
#include "Meter.h"
#include "PieChartCtrl.h"
#include "WidgetTestSupport.h"

#include <cmath>

using namespace wtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

CPoint Polar(CPoint c, double degrees, double d) {
  return CPoint(static_cast<int>(std::lround(c.x + std::cos(degrees * kPi / 180) * d)),
                static_cast<int>(std::lround(c.y - std::sin(degrees * kPi / 180) * d)));
}

}  // namespace

TEST(Meter, TheNeedlePointsAtTheValueWithinTheDial) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 260, 160));
  CMeter meter;
  ASSERT_TRUE(meter.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 110), &top, 5));
  Pump();
  // 200 x 100: a dial of side 100 centred across, its centre a little low
  EXPECT_EQ(meter.GetRadius(), 50);
  EXPECT_EQ(meter.GetCenter(), CPoint(100, 55));
  const COLORREF red = RGB(255, 0, 0);
  struct {
    double value, angle;
  } cases[] = {{50, 90}, {0, 225}, {100, -45}, {150, -45}, {-20, 225}, {25, 157.5}};
  for (const auto& k : cases) {
    meter.UpdateNeedle(k.value);
    Pump();
    EXPECT_DOUBLE_EQ(meter.NeedleAngle(), k.angle) << k.value;
    for (double d : {15.0, 25.0, 35.0}) {
      const CPoint p = Polar(meter.GetCenter(), k.angle, d);
      EXPECT_EQ(Pixel(meter.m_hWnd, p.x, p.y), red) << k.value << " at " << d;
    }
    // not on the opposite side
    const CPoint q = Polar(meter.GetCenter(), k.angle + 180, 20);
    EXPECT_NE(Pixel(meter.m_hWnd, q.x, q.y), red) << k.value;
  }
  if (::testing::Test::HasFailure()) return;
  meter.UpdateNeedle(50);
  Pump();
  // white tick marks on a black face
  const CPoint tick = Polar(meter.GetCenter(), 225, 44);
  EXPECT_EQ(Pixel(meter.m_hWnd, tick.x, tick.y), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(meter.m_hWnd, 3, 3), RGB(0, 0, 0));
  EXPECT_TRUE(QtSaveWindowImage(meter.m_hWnd, PictureFile("widgetry_meter.png").u16string().c_str()));

  // an empty range points at its minimum; odd tick counts draw without failing
  meter.SetRange(30, 30);
  meter.SetTicks(0);
  meter.SetSubTicks(-2);
  meter.UpdateNeedle(30);
  Pump();
  EXPECT_DOUBLE_EQ(meter.NeedleAngle(), 225.0);
  const CPoint p = Polar(meter.GetCenter(), 225, 25);
  EXPECT_EQ(Pixel(meter.m_hWnd, p.x, p.y), red);
}

TEST(PieChart, PiecesSweepTheirSharesClockwiseFromTheTop) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 260, 260));
  CPieChartCtrl pie;
  ASSERT_TRUE(pie.Create(CPieChartCtrl::kClassName, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 240), &top, 6));
  const COLORREF red = RGB(220, 40, 40), green = RGB(40, 180, 60), blue = RGB(40, 80, 220);
  pie.AddPiece(red, RGB(255, 255, 255), 0.5f, u"买入");
  pie.AddPiece(green, RGB(255, 255, 255), 0.3f, u"卖出");
  pie.AddPiece(blue, RGB(255, 255, 255), 0.2f, u"");
  Pump();
  const CRect r = pie.GetPieRect();
  EXPECT_EQ(r, CRect(0, 0, 240, 240));
  const CPoint c = r.CenterPoint();
  // compass degrees (0 up, clockwise) to the screen
  auto at = [&](double compass, double d) { return Polar(c, 90 - compass, d); };
  auto colourAt = [&](double compass) {
    const CPoint p = at(compass, 100);
    return Pixel(pie.m_hWnd, p.x, p.y);
  };
  EXPECT_EQ(colourAt(30), red);
  EXPECT_EQ(colourAt(150), red);
  EXPECT_EQ(colourAt(200), green);
  EXPECT_EQ(colourAt(280), green);
  EXPECT_EQ(colourAt(300), blue);
  EXPECT_EQ(colourAt(350), blue);
  // each piece over 25 degrees has its percentage in white near 3/5 of the radius
  for (double mid : {90.0, 234.0, 324.0}) {
    const CPoint p = at(mid, 72);
    EXPECT_GT(CountColour(pie.m_hWnd, CRect(p.x - 12, p.y - 8, p.x + 12, p.y + 8), RGB(255, 255, 255)), 5) << mid;
  }
  // a legend box per labelled piece at the top right
  EXPECT_EQ(Pixel(pie.m_hWnd, 234, 6), red);
  COLORREF got = 0;
  pie.GetItemColor(99, got);
  EXPECT_EQ(got, blue);
  pie.GetItemColor(1, got);
  EXPECT_EQ(got, green);
  EXPECT_THROW(pie.GetItemColor(-1, got), CException*);
  EXPECT_TRUE(QtSaveWindowImage(pie.m_hWnd, PictureFile("widgetry_pie.png").u16string().c_str()));

  // dragging 10 pixels right turns it 10 degrees clockwise
  CPoint s(120, 120);
  pie.ClientToScreen(&s);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, s);
  QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, s);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, CPoint(s.x + 10, s.y));
  QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, CPoint(s.x + 10, s.y));
  Pump();
  EXPECT_EQ(pie.GetStartAngle(), 10);
  EXPECT_EQ(colourAt(5), blue);
  EXPECT_EQ(colourAt(15), red);

  CPieChartCtrl empty;
  EXPECT_THROW(empty.GetItemColor(0, got), CException*);
}

TEST(TextProgress, TheTextChangesColourWhereTheBarEnds) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 260, 100));
  CTextProgressCtrl bar;
  EXPECT_EQ(bar.SetPos(5), -1);  // no window yet
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &top, 7));
  Pump();
  bar.SetRange(0, 100);
  bar.SetForeColour(RGB(0, 0, 160));
  bar.SetBkColour(RGB(255, 255, 255));
  bar.SetTextForeColour(RGB(0, 0, 160));
  bar.SetTextBkColour(RGB(255, 255, 255));
  bar.SetPos(50);
  Pump();
  EXPECT_EQ(bar.GetPosText(), CString(u"50/100"));
  EXPECT_EQ(Pixel(bar.m_hWnd, 2, 2), RGB(0, 0, 160));
  EXPECT_EQ(Pixel(bar.m_hWnd, 197, 2), RGB(255, 255, 255));
  // text in both halves: white on the bar, blue on the rest
  EXPECT_GT(CountColour(bar.m_hWnd, CRect(60, 5, 100, 25), RGB(255, 255, 255)), 5);
  EXPECT_GT(CountColour(bar.m_hWnd, CRect(100, 5, 140, 25), RGB(0, 0, 160)), 5);
  EXPECT_TRUE(QtSaveWindowImage(bar.m_hWnd, PictureFile("widgetry_progress.png").u16string().c_str()));

  // a position that keeps the bar's width does not repaint
  bar.MoveWindow(10, 10, 50, 30);
  bar.SetPos(50);
  Pump();
  const UINT paints = QtGetPaintCount(bar.m_hWnd);
  EXPECT_EQ(bar.SetPos(51), 50);
  Pump();
  EXPECT_EQ(QtGetPaintCount(bar.m_hWnd), paints);
  bar.SetPos(60);
  Pump();
  EXPECT_GT(QtGetPaintCount(bar.m_hWnd), paints);
  char16_t buf[8] = {u'x'};
  EXPECT_EQ(bar.SendMessage(WM_GETTEXT, 8, reinterpret_cast<LPARAM>(buf)), 0);

  // a lower bound above the upper one paints nothing
  bar.SetRange(10, 5);
  bar.MoveWindow(10, 10, 200, 30);
  CClientDC dc(&bar);
  dc.FillSolidRect(0, 0, 200, 30, RGB(9, 9, 9));
  bar.Invalidate();
  Pump();
  EXPECT_EQ(Pixel(bar.m_hWnd, 100, 15), RGB(9, 9, 9));
}
