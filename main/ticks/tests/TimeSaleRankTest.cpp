// The big-order ranking view against the real data centre and the loopback
// quote server with per-merch period figures: eight rankings of ten, their
// values, the period buttons, answers that do not match, the horizontal bar.
#include <set>

#include "CalchubHarness.h"
#include "FloatFormat.h"
#include "GoldenImage.h"
#include "IoViewTimeSaleRank.h"
#include "Merch.h"
#include "MmiRespPlugIn.h"
#include "TicksTestSupport.h"
#include "TimeSalePeriodData.h"

using namespace tickstest;

namespace {

class TimeSaleRank : public TicksTest {
 protected:
  CIoViewTimeSaleRank* ShowRanked(int w, int h) {
    StartQuotes();
    m_pServer->Market().RunTo(peers::QuoteMarket::kToday + 36000);  // the morning traded so far
    auto* v = MakeView<CIoViewTimeSaleRank>(w, h);
    if (!v) return nullptr;
    v->OnVDataForceUpdate();
    if (!Ranked(v)) return nullptr;
    return v;
  }
  // Every tab holds ten merchs and the figures arrived of all of them whose
  // codes the figures' requests carry (an option's longer code is not asked).
  bool Ranked(CIoViewTimeSaleRank* v) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          std::set<CMerch*> all;
          for (int i = 0; i < CIoViewTimeSaleRank::kTabCount; ++i) {
            if (v->GetTab(i).m_aMerchs.GetSize() != 10) return false;
            for (CMerch* m : v->GetTab(i).m_aMerchs)
              if (m->m_StrMerchCode.GetLength() <= CTimeSalePeriodData::kCodeFieldSize) all.insert(m);
          }
          return v->GetFigures().Count() >= all.size();
        },
        30000);
  }
  size_t Sim(CMerch* m) {
    return m_pServer->Market().Find(static_cast<uint16_t>(m->m_iMarketId), qtstr::ToUtf8(m->m_StrMerchCode))->index;
  }
};

TEST_F(TimeSaleRank, EightRankingsOfTenShowTheServersOrderAndTheirFigures) {
  CIoViewTimeSaleRank* v = ShowRanked(1200, 640);
  ASSERT_NE(v, nullptr);
  // the extra-large turnover ranking, largest first
  CIoViewTimeSaleRank::T_Tab& t0 = v->GetTab(0);
  const float first = m_pServer->OrderFlowFigure(Sim(t0.m_aMerchs[0]), 1, 23);
  const float second = m_pServer->OrderFlowFigure(Sim(t0.m_aMerchs[1]), 1, 23);
  EXPECT_GE(first, second);
  EXPECT_EQ(CString(t0.m_Grid.GetItemText(0, 2)), CString(u"换手率(%)"));
  EXPECT_EQ(CString(t0.m_Grid.GetItemText(1, 0)), t0.m_aMerchs[0]->m_StrMerchCode);
  EXPECT_EQ(CString(t0.m_Grid.GetItemText(1, 2)), Float2String(first * 100.f, 2, 0, 1, 0));
  // the trade count as an integer
  CIoViewTimeSaleRank::T_Tab& t4 = v->GetTab(4);
  CString count;
  count.Format(u"%d", static_cast<int>(m_pServer->OrderFlowFigure(Sim(t4.m_aMerchs[0]), 1, 26)));
  EXPECT_EQ(CString(t4.m_Grid.GetItemText(1, 2)), count);
  EXPECT_GT(t0.m_Grid.GetColumnWidth(2), 0)
      << t0.m_Grid.GetColumnWidth(0) << " " << t0.m_Grid.GetColumnWidth(1) << " " << t0.m_RectTab.Width();
  EXPECT_FALSE(v->UpdateHScrollBar());
  // a ranked option (its code too long to ask its figures for) shows no figure in any ranking
  int unasked = 0;
  for (int i = 0; i < CIoViewTimeSaleRank::kTabCount; ++i) {
    CIoViewTimeSaleRank::T_Tab& t = v->GetTab(i);
    for (INT_PTR r = 0; r < t.m_aMerchs.GetSize(); ++r)
      if (t.m_aMerchs[r]->m_StrMerchCode.GetLength() > CTimeSalePeriodData::kCodeFieldSize) {
        ++unasked;
        EXPECT_EQ(CString(t.m_Grid.GetItemText(static_cast<int>(r) + 1, 2)), CString(u" -"))
            << i << " " << qtstr::ToUtf8(t.m_aMerchs[r]->m_StrMerchCode);
      }
  }
  ASSERT_TRUE(SavePicture("ticks_time_sale_rank"));
  EXPECT_TRUE(qtest::MatchesGolden(PictureDir() / "ticks_time_sale_rank.png", "term_ticks/time-sale-rank", {16, 600}));
  if (unasked == 0) {
    // none ranked today: a buy-ratio ranking that puts an option first, before the tab's own nine
    CIoViewTimeSaleRank::T_Tab& t7 = v->GetTab(7);
    const peers::SimMerch* option = m_pServer->Market().MerchsOf(2008).at(0);
    CMmiRespPeriodMerchSort ranked;
    ranked.m_iMarketId = -1;
    ranked.m_iSortType = t7.GetSortField();
    ranked.m_bDescending = 1;
    ranked.m_ucPeriod = 1;
    ranked.m_aMerchKeys.Add(CMerchKey(option->market, qtstr::FromUtf8(option->code)));
    for (INT_PTR r = 0; r < 9; ++r) ranked.m_aMerchKeys.Add(CMerchKey(t7.m_aMerchs[r]->m_iMarketId, t7.m_aMerchs[r]->m_StrMerchCode));
    // a ranking the view asked twice may still be answered after ours: ours again until it is the last
    for (int i = 0; i < 20; ++i) {
      v->OnVDataPlugInResp(&ranked);
      Pump(50);
      if (t7.m_aMerchs.GetSize() > 0 && t7.m_aMerchs[0]->m_StrMerchCode == qtstr::FromUtf8(option->code)) break;
    }
    ASSERT_EQ(t7.m_aMerchs.GetSize(), 10);
    ASSERT_EQ(t7.m_aMerchs[0]->m_StrMerchCode, qtstr::FromUtf8(option->code));
    EXPECT_EQ(CString(t7.m_Grid.GetItemText(1, 2)), CString(u" -")) << option->code;
    ++unasked;
  }
  EXPECT_GT(unasked, 0);  // an option ranked shows no figure
}

TEST_F(TimeSaleRank, APeriodButtonAsksTheRankingsOfItsPeriodAndAShortAnswerIsDropped) {
  CIoViewTimeSaleRank* v = ShowRanked(1200, 640);
  ASSERT_NE(v, nullptr);
  const CArray<CMerch*> before = [&] {
    CArray<CMerch*> a;
    a.Copy(v->GetTab(2).m_aMerchs);
    return a;
  }();
  // an answer with nine keys for a top-ten request changes nothing
  CMmiRespPeriodMerchSort nine;
  nine.m_iMarketId = -1;
  nine.m_iSortType = 111;
  nine.m_bDescending = 1;
  nine.m_ucPeriod = 1;
  for (int i = 0; i < 9; ++i) nine.m_aMerchKeys.Add(CMerchKey(0, u"600050"));
  v->OnVDataPlugInResp(&nine);
  ASSERT_EQ(v->GetTab(2).m_aMerchs.GetSize(), 10);
  EXPECT_EQ(v->GetTab(2).m_aMerchs[0], before[0]);

  // the "3日" button: checked, and the rankings of three days asked
  CNCButton* three = v->GetPeriodButton(CIoViewTimeSaleRank::kFirstPeriodId + 1);
  ASSERT_NE(three, nullptr);
  const CPoint at = three->GetRect().CenterPoint();
  const int asked = m_pServer->RequestCount(1025);
  v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Pump(50);
  EXPECT_TRUE(three->GetCheck());
  EXPECT_FALSE(v->GetPeriodButton(CIoViewTimeSaleRank::kFirstPeriodId)->GetCheck());
  // (a request of the first period asked before the click may reach the server after it)
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        return v->GetPeriodDays() == 3 && m_pServer->RequestCount(1025) >= asked + 8 &&
               static_cast<uint8_t>(m_pServer->RequestsOf(1025).back().body.back()) == 3;
      },
      120000));
  // the figures of the ranked merchs come with a three-day push registration (1055 on the wire as 1026)
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(1026) > 0; }, 120000));
  // from outside: the period changes, the checked button stays
  v->SetPeriodDays(10);
  EXPECT_TRUE(three->GetCheck());
}

TEST_F(TimeSaleRank, ANarrowViewLaysTheTabsOutOverAThousandPixelsWithAScrollBar) {
  CIoViewTimeSaleRank* v = ShowRanked(800, 500);
  ASSERT_NE(v, nullptr);
  CXScrollBar bar;
  CRect rc(0, 480, 800, 500);
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 4242));
  EXPECT_EQ(v->SetHScrollBar(&bar), nullptr);
  EXPECT_TRUE(v->UpdateHScrollBar());
  EXPECT_TRUE(bar.IsWindowVisible());
  int lo = 0, hi = 0;
  bar.GetScrolRange(lo, hi);
  EXPECT_EQ(hi, 200);
  EXPECT_EQ(v->GetTab(3).m_RectTab.right, 1000);
  bar.SetScrollPos(120);
  v->SendMessage(WM_HSCROLL, SB_THUMBPOSITION, 0);
  EXPECT_EQ(v->GetTab(0).m_RectTab.left, -120);
  // wider than a thousand pixels: the bar goes and returns to 0
  m_pHost->MoveWindow(0, 0, 1100, 500);
  Pump();
  EXPECT_FALSE(bar.IsWindowVisible());
  EXPECT_EQ(bar.GetScrollPos(), 0);
  v->SetHScrollBar(nullptr);
}

}  // namespace
