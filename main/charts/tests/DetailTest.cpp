// The indicator detail view against the real data centre: its three default
// periods and their requests, the signals of the bars the quote peer
// answers, the period and cycle commands, the workspace element, the grid's
// two-signal rows and date texts, and a click on a period box.
#include <gtest/gtest.h>

#include <tinyxml.h>
#include <unistd.h>

#include "ChartIndexDialogs.h"
#include "GoldenImage.h"
#include "IoViewDetail.h"
#include "IoViewTypeLookup.h"
#include "KLineTestSupport.h"
#include "Merch.h"
#include "StringHelper.h"
#include "WindowPaint.h"

namespace klinetest {

class DetailTest : public KLineTest {
 protected:
  void TearDown() override {
    if (m_pView) {
      if (::IsWindow(m_pView->m_hWnd)) m_pView->DestroyWindow();
      delete m_pView;
      m_pView = nullptr;
    }
    KLineTest::TearDown();
  }
  CIoViewDetail* Make(int w = 420, int h = 520) {
    m_pHost = std::make_unique<chtest::CChartHost>();
    if (!m_pHost->Make(w, h)) return nullptr;
    m_pView = new CIoViewDetail;
    m_pView->SetCenterManager(&m_pHarness->Center());
    const CRect rc(0, 0, w, h);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE, m_pHost.get(), &rc, 1003)) return nullptr;
    m_pView->MoveWindow(0, 0, w, h);
    Pump();
    return m_pView;
  }
  bool WaitForSlots(CIoViewDetail* v) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          for (const T_DetailPeriodSlot& s : v->m_aSlots)
            if (s.m_aKLines.GetSize() == 0 || s.m_aNodes.GetSize() != s.m_aKLines.GetSize()) return false;
          return true;
        },
        20000);
  }
  // The current slot filled with bars every iStep seconds and one node per
  // bar, all holding except the given (index, state) signals.
  void PutSignals(CIoViewDetail* v, int iBars, int64_t iStep, const std::vector<std::pair<int, int>>& aSignals) {
    T_DetailPeriodSlot& s = v->m_aSlots[v->CurrentSlot()];
    s.m_aKLines.RemoveAll();
    s.m_aNodes.RemoveAll();
    for (int i = 0; i < iBars; ++i) {
      s.m_aKLines.Add(Bar(1700000000 + i * iStep, 10.f + float(i) / 100.f));
      T_SaneIndexNode n;
      n.m_eSaneIndexState = ESISHoldLong;
      n.m_TimeKLine = s.m_aKLines[i].m_TimeCurrent;
      s.m_aNodes.Add(n);
    }
    for (const auto& [i, state] : aSignals) s.m_aNodes[i].m_eSaneIndexState = state;
  }
  CIoViewDetail* m_pView = nullptr;
};

TEST_F(DetailTest, ANewViewAsksForItsThreePeriodsAndShowsTheSignalsOfTheAnsweredBars) {
  ASSERT_TRUE(StartServer());
  ASSERT_EQ(FindIoViewTypeInfoById(33357)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewDetail));
  CIoViewDetail* v = Make();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_aSlots[0].m_ePeriod, 2);
  EXPECT_EQ(v->m_aSlots[1].m_ePeriod, 5);
  EXPECT_EQ(v->m_aSlots[2].m_ePeriod, 1);
  EXPECT_EQ(v->m_iCurSlot, 0);
  // the empty view's picture
  const auto empty = KLinePictureDir() / ("detail_empty_" + std::to_string(::getpid()) + ".png");
  v->RedrawWindow();
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, empty.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(empty, "term_charts/detail_empty", {16, 200}));

  CMerch* m = Stock(7);
  v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  v->RequestViewData();
  // 300 bars of each slot's base period: five minutes, sixty minutes, day
  ASSERT_EQ(v->m_aSentLog.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v->m_aSentLog[i].iSlot, i);
    EXPECT_EQ(v->m_aSentLog[i].iCount, 300);
  }
  EXPECT_EQ(v->m_aSentLog[0].eKLineType, 2);
  EXPECT_EQ(v->m_aSentLog[1].eKLineType, 3);
  EXPECT_EQ(v->m_aSentLog[2].eKLineType, 1);
  ASSERT_TRUE(WaitForSlots(v));
  // the grid holds the current slot's signals, newest first
  const T_DetailPeriodSlot& s = v->m_aSlots[0];
  int signals = 0;
  for (const T_SaneIndexNode& n : s.m_aNodes) {
    const int st = n.m_eSaneIndexState;
    signals += st == 5 || st == 9 ? 2 : (st == 2 || st == 4 || st == 6 || st == 8) ? 1 : 0;
  }
  EXPECT_GT(signals, 0);
  EXPECT_EQ(v->m_Grid.GetRowCount(), signals);
  EXPECT_GT(s.m_lBarCount, 0);
  v->RedrawWindow();
  Pump();
  const auto shot = KLinePictureDir() / ("detail_signals_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(shot, "term_charts/detail_signals", {16, 600}));

  // a click on the third period box makes the day slot current
  const CRect box = v->m_aSlots[2].m_RectTab;
  ASSERT_FALSE(box.IsRectEmpty());
  v->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(box.CenterPoint().x, box.CenterPoint().y));
  EXPECT_EQ(v->m_iCurSlot, 2);

  // the same period again: nothing is asked; 180 minutes (12) has no mapping and asks nothing
  v->m_aSentLog.clear();
  v->SendMessage(WM_COMMAND, 32791, 0);
  EXPECT_TRUE(v->m_aSentLog.empty());
  v->SetSlotPeriod(12);
  v->RequestViewData();
  ASSERT_EQ(v->m_aSentLog.size(), 2u);
  EXPECT_EQ(v->m_aSentLog[0].iSlot, 0);
  EXPECT_EQ(v->m_aSentLog[1].iSlot, 1);
  // a period command takes the week for the current slot and asks again
  v->m_aSentLog.clear();
  v->SendMessage(WM_COMMAND, 32798, 0);
  EXPECT_EQ(v->m_aSlots[2].m_ePeriod, 8);
  EXPECT_EQ(v->m_aSentLog.size(), 3u);
}

TEST_F(DetailTest, UserCyclesAreBoundedAndTheElementReadsBack) {
  ASSERT_TRUE(StartServer());
  CIoViewDetail* v = Make();
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(2);
  v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  v->SetUserCycle(7, 365);
  EXPECT_EQ(v->m_aSlots[0].m_iUserDays, 365);
  v->SetUserCycle(7, 366);
  EXPECT_EQ(v->m_aSlots[0].m_iUserDays, 365);
  v->SetUserCycle(6, 721);
  EXPECT_EQ(v->m_aSlots[0].m_iUserMinutes, 10);
  v->SetUserCycle(6, 720);
  EXPECT_EQ(v->m_aSlots[0].m_iUserMinutes, 720);
  // "多日线图": the cycle dialog gives the length, the slot takes the period
  CChartIndexDialogs::SetUserCycleHandler(
      [](CWnd* pOwner, int iKind, int) { return static_cast<CIoViewDetail*>(pOwner)->SetUserCycle(iKind, 30), true; });
  v->SendMessage(WM_COMMAND, 32797, 0);
  CChartIndexDialogs::SetUserCycleHandler(nullptr);
  EXPECT_EQ(v->m_aSlots[0].m_ePeriod, 7);
  EXPECT_EQ(v->m_aSlots[0].m_iUserDays, 30);

  struct Case {
    const char* xml;
    bool ok;
    int cur, p0, p2, days2;
  };
  // clang-format off
  const Case cases[] = {
    {R"(<IoView IoViewType="IoViewDetail" MerchCode="600004" MakretId="1" CurIndex="2" WeightType="2"><Kline><Kline Interval="0" UserMins="15" UserDays="10"/><Kline Interval="5"/><Kline Interval="7" UserDays="20"/></Kline></IoView>)", true, 2, 0, 7, 20},
    // a slot index outside 0..2 falls back to the first
    {R"(<IoView IoViewType="IoViewDetail" CurIndex="7"/>)", true, 0, 0, 7, 20},
    {R"(<IoView IoViewType="IoViewKLine" CurIndex="1"/>)", false, 0, 0, 7, 20},
    {R"(<Other IoViewType="IoViewDetail" CurIndex="1"/>)", false, 0, 0, 7, 20},
  };
  // clang-format on
  for (const Case& c : cases) {
    TiXmlDocument doc;
    doc.Parse(c.xml);
    ASSERT_NE(doc.RootElement(), nullptr) << c.xml;
    EXPECT_EQ(v->FromXml(doc.RootElement()), c.ok) << c.xml;
    EXPECT_EQ(v->m_iCurSlot, c.cur) << c.xml;
    EXPECT_EQ(v->m_aSlots[0].m_ePeriod, c.p0) << c.xml;
    EXPECT_EQ(v->m_aSlots[2].m_ePeriod, c.p2) << c.xml;
    EXPECT_EQ(v->m_aSlots[2].m_iUserDays, c.days2) << c.xml;
  }
  EXPECT_EQ(v->m_pMerchXml->m_StrMerchCode, CString(u"600004"));
  // the element written gives the same slots; a tab name with markup stays one attribute
  v->m_StrTabShowName = u"甲\"<&页";
  TiXmlDocument doc;
  doc.Parse(qtstr::ToUtf8(v->ToXml()).c_str());
  TiXmlElement* e = doc.RootElement();
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->Attribute("TABNAME"), "甲\"<&页");
  EXPECT_STREQ(e->Attribute("MerchCode"), "600004");
  CIoViewDetail other;
  other.SetCenterManager(&m_pHarness->Center());
  ASSERT_TRUE(other.FromXml(e));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(other.m_aSlots[i].m_ePeriod, v->m_aSlots[i].m_ePeriod);
    EXPECT_EQ(other.m_aSlots[i].m_iUserMinutes, v->m_aSlots[i].m_iUserMinutes);
    EXPECT_EQ(other.m_aSlots[i].m_iUserDays, v->m_aSlots[i].m_iUserDays);
  }
  EXPECT_EQ(other.m_pMerchXml, v->m_pMerchXml);
}

TEST_F(DetailTest, TwoSignalsOnOneBarGiveTwoRowsAndMinuteRowsShowTheDayWhenItChanges) {
  ASSERT_TRUE(StartServer());
  CIoViewDetail* v = Make();
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(5);
  v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  const int first = GetMaxMoveNums() + 1;
  // five-minute bars: signals at the first signal bar, the next day and later that day
  const int perDay = 86400 / 300;
  PutSignals(v, first + 2 * perDay, 300, {{first, ESISOpenLong}, {first + perDay, ESISCloseLongOpenShort},
                                          {first + perDay + 3, ESISCloseShort}});
  v->FillGrid(3);
  ASSERT_EQ(v->m_Grid.GetRowCount(), 4);
  const T_DetailPeriodSlot& s = v->m_aSlots[0];
  auto text = [&](int state) {
    T_SaneIndexNode n;
    n.m_eSaneIndexState = state;
    return GetNodeStateString(false, n);
  };
  // newest first: the close of the short, then the bar of two signals (opening the short above)
  EXPECT_EQ(v->m_Grid.GetItemText(0, 1), text(ESISCloseShort));
  EXPECT_EQ(v->m_Grid.GetItemText(1, 1), text(ESISOpenShort));
  EXPECT_EQ(v->m_Grid.GetItemText(2, 1), text(ESISCloseLong));
  EXPECT_EQ(v->m_Grid.GetItemText(3, 1), text(ESISOpenLong));
  EXPECT_EQ(v->m_Grid.GetItemFgColour(1, 1), v->GetIoViewColor(8));
  EXPECT_EQ(v->m_Grid.GetItemFgColour(2, 1), v->GetIoViewColor(7));
  EXPECT_EQ(v->m_Grid.GetItemFgColour(3, 0), v->GetIoViewColor(6));
  EXPECT_EQ(v->m_Grid.GetItemText(1, 0), v->m_Grid.GetItemText(2, 0));
  EXPECT_EQ(v->m_Grid.GetItemText(1, 2), v->m_Grid.GetItemText(2, 2));
  // the bar on another day than the row before it carries the date; the later one of the same day not
  const CGmtTime day2 = s.m_aKLines[first + perDay].m_TimeCurrent;
  CString withDate;
  withDate.Format(u"%02d:%02d %02d/%02d", day2.GetHour(), day2.GetMinute(), day2.GetDay(), day2.GetMonth());
  EXPECT_EQ(v->m_Grid.GetItemText(1, 0), withDate);
  const CGmtTime later = s.m_aKLines[first + perDay + 3].m_TimeCurrent;
  CString noDate;
  noDate.Format(u"%02d:%02d", later.GetHour(), later.GetMinute());
  EXPECT_EQ(v->m_Grid.GetItemText(0, 0), noDate);
  // day bars show month and day
  v->m_aSlots[0].m_ePeriod = 1;
  PutSignals(v, first + 3, 86400, {{first + 1, ESISOpenLong}});
  v->FillGrid(3);
  ASSERT_EQ(v->m_Grid.GetRowCount(), 1);
  const CGmtTime d = s.m_aKLines[first + 1].m_TimeCurrent;
  CString md;
  md.Format(u"%02d-%02d", d.GetMonth(), d.GetDay());
  EXPECT_EQ(v->m_Grid.GetItemText(0, 0), md);
}

}  // namespace klinetest
