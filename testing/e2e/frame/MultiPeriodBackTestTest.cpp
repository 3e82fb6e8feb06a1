// 特色功能 > 操盘回测 over the 多周期同列 page: its first sub-chart is not a daily
// chart, so a box refuses the back test; once the box is closed every sub-chart
// shows its price marks on its own bars' scale and its dates, without waiting
// for a quote to redraw it.
#include <algorithm>
#include <string>
#include <vector>

#include "ChartRegion.h"
#include "Clock.h"
#include "FrameTest.h"
#include "IoViewKLine.h"
#include "IoViewMultiCycleKline.h"
#include "MessageBoxFront.h"
#include "ScreenTextWindow.h"

namespace {

std::vector<CString> g_refusals;

int NoteRefusal(const CString& StrText, const CString&, UINT, int) {
  g_refusals.push_back(StrText);
  mftest::Pump();  // the box's own loop turns the frame's messages while it is up
  return IDOK;
}

class FrameMultiPeriod : public e2eframe::CFrameTest {
 protected:
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    qtclock::Reset();
    CFrameTest::TearDown();
  }
  // What a sub-chart shows of its axes: the price marks right of its curves, the
  // texts under them (dates), and the newest bar's close.
  struct T_Axes {
    std::vector<double> marks;
    int dates = 0;
    double close = 0;
  };
  static T_Axes AxesOf(CIoViewKLine* k) {
    T_Axes a;
    CChartRegion* main = k->GetMainRegion();
    T_MerchNodeUserData* p = k->GetMainNode();
    if (!main || !p || p->m_aKLinesShow.GetSize() == 0) return a;
    a.close = p->m_aKLinesShow[p->m_aKLinesShow.GetSize() - 1].m_fPriceClose;
    const CRect c = main->GetRectCurves();
    CRect client;
    k->GetClientRect(&client);
    const qtest::ScreenText shown = qtest::ReadScreenText(k->m_hWnd);
    for (const qtest::T_ScreenItem& i : shown.Items()) {
      const auto f = qtest::ParseFigure(i.text);
      if (i.left >= c.right && i.CentreY() > c.top && i.CentreY() < c.bottom && f &&
          i.text.find('%') == std::string::npos)
        a.marks.push_back(*f);
      if (i.top >= c.bottom && i.bottom <= client.bottom && i.right < c.right) ++a.dates;
    }
    return a;
  }
  static bool Drawn(const T_Axes& a) { return a.marks.size() >= 2 && a.dates > 0 && a.close > 0; }
  static double Lowest(const T_Axes& a) {
    return a.marks.empty() ? 0 : *std::min_element(a.marks.begin(), a.marks.end());
  }
};

TEST_F(FrameMultiPeriod, TheBackTestsRefusalLeavesEverySubChartsAxesDrawn) {
  qtest::TextRecording recording;
  m_pFrame->SendMessage(WM_COMMAND, 2309, 0);  // 特色功能 > 多周期同列
  mftest::Pump();
  CIoViewMultiCycleKline* v = OnActivePage<CIoViewMultiCycleKline>();
  ASSERT_NE(v, nullptr) << "no multi-period view on " << qtstr::ToUtf8(ActivePage());
  ASSERT_EQ(v->GetSubCharts().size(), 4u);
  // (with `lowest`: each chart's lowest mark as it was, give or take a tenth: its own bars' scale)
  std::vector<double> lowest;
  auto allDrawn = [&](std::string* why) {
    bool all = true;
    for (size_t n = 0; n < v->GetSubCharts().size(); ++n) {
      CIoViewKLine* k = v->GetSubCharts()[n];
      const T_Axes a = AxesOf(k);
      if (!Drawn(a) || (n < lowest.size() && (Lowest(a) < lowest[n] * 0.9 || Lowest(a) > lowest[n] * 1.1))) {
        all = false;
        if (why) {
          *why += "period " + std::to_string(CIoViewMultiCycleKline::PeriodOf(k)) + ": close " +
                  std::to_string(a.close) + ", dates " + std::to_string(a.dates) + ", marks";
          for (double m : a.marks) *why += " " + std::to_string(m);
          *why += "\n";
        }
      }
    }
    return all;
  };
  ASSERT_TRUE(WaitFor([&] { return allDrawn(nullptr); })) << [&] {
    std::string why;
    allDrawn(&why);
    return why;
  }();
  for (CIoViewKLine* k : v->GetSubCharts()) lowest.push_back(Lowest(AxesOf(k)));
  SetMessageBoxFront(&NoteRefusal);
  g_refusals.clear();
  // (the clock held nearly still from here: no chart's delayed repaint comes within the look)
  qtclock::SetSpeed(0.001);
  m_pFrame->SendMessage(WM_COMMAND, 2327, 0);  // 特色功能 > 操盘回测
  ASSERT_EQ(g_refusals.size(), 1u);
  EXPECT_TRUE(g_refusals[0].Find(u"日线") != -1 || g_refusals[0].Find(u"日線") != -1) << qtstr::ToUtf8(g_refusals[0]);
  // the messages the close left pending
  mftest::Pump();
  std::string why;
  EXPECT_TRUE(allDrawn(&why)) << why;
  qtclock::Reset();
  for (CIoViewKLine* k : v->GetSubCharts()) EXPECT_FALSE(k->IsIndexShown(u"短线操盘"));
  EXPECT_TRUE(SaveFramePicture("e2e_frame_multi_period_back_test.png"));
}

}  // namespace
