// The trend's button row and what its buttons show, against the real data
// centre logged in to the loopback quote server: the rows of each merch kind
// and the button each kind remembers, the call-auction area of the day, the
// special curves' figures, the news landmine marks and their tips, the
// economic-calendar groups and marks, and the overlaid merchs.
#include <filesystem>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "IndexParam.h"
#include "CalchubHarness.h"
#include "Language.h"
#include "MachineZone.h"
#include "MmiRespIndex.h"
#include "NewsServerPeer.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "ScreenTextWindow.h"
#include "TrendTestSupport.h"
#include "WindowPaint.h"

using namespace trendtest;

namespace {

// A market time (the exchange's clock read as GMT) as the news server writes an
// item's time: that clock's own fields.
CString ExchangeClockKey(uint32_t t) {
  const CGmtTime g{int64_t(t)};
  CString s;
  s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", g.GetYear(), g.GetMonth(), g.GetDay(), g.GetHour(), g.GetMinute(),
           g.GetSecond());
  return s;
}

std::string Utf8Figure(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

class TrendButtons : public TrendTest {
 protected:
  // an index of the first exchange and a Hong Kong warrant
  CMerch* Index(int i = 0) { return Merch(0, m_Server.Market().MerchsOf(0)[size_t(i)]->code); }
  CMerch* Warrant() { return Merch(2004, m_Server.Market().MerchsOf(2004)[0]->code); }
  static std::vector<CString> Captions(CIoViewTrend* v) {
    std::vector<CString> out;
    for (const T_TrendBtn& b : v->m_aTrendBtns) out.push_back(b.btn.GetCaption());
    return out;
  }
  static void Press(CIoViewTrend* v, int iType) { v->SendMessage(WM_COMMAND, 3000 + iType, 0); }
  void SavePicture(CIoViewTrend* v, const std::string& name) {
    for (int i = 0; i < 2; ++i) {
      v->RedrawAll();
      v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Pump();
    }
    const auto file = std::filesystem::current_path() / name;
    ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, file.u16string().c_str()));
    if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))
      std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(TrendButtons, EachMerchKindHasItsRowAndRemembersItsButton) {
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  struct Row {
    CMerch* merch;
    std::vector<CString> captions;
  };
  const std::vector<CString> stock = {u"成交量", u"指标", u"量比", u"买卖力道", u"竞价图", u"风警线"};
  const Row rows[] = {
      {Stock(), stock},
      {Index(), {u"成交量", u"指标", u"多空指标", u"涨跌率"}},
      {Warrant(), stock},  // a Hong Kong warrant's report type is 6: the stock row
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(ShowMerch(v, r.merch));
    EXPECT_EQ(Captions(v), r.captions) << qtstr::ToUtf8(r.merch->m_StrMerchCode);
    EXPECT_EQ(v->m_iTrendBtnCur, 0);
  }
  // the stock kind keeps 量比, the index kind 涨跌率
  ASSERT_TRUE(ShowMerch(v, Stock(2)));
  Press(v, T_TrendBtn::ETVolumeRatio);
  EXPECT_EQ(v->GetTrendMode(), T_TrendBtn::ETVolumeRatio);
  ASSERT_EQ(v->GetSubRegionCount(), 2);  // the special curve has the second sub-region
  EXPECT_EQ(v->m_SubRegions[1].m_pSubRegionMain->GetCurve(0)->GetTitle(), CString(u"量比"));
  ASSERT_TRUE(ShowMerch(v, Index(1)));
  EXPECT_EQ(v->GetTrendMode(), T_TrendBtn::ETVolume);
  Press(v, T_TrendBtn::ETRiseFall);
  EXPECT_EQ(v->GetTrendMode(), T_TrendBtn::ETRiseFall);
  ASSERT_TRUE(ShowMerch(v, Stock(3)));
  EXPECT_EQ(v->GetTrendMode(), T_TrendBtn::ETVolumeRatio);
  ASSERT_TRUE(ShowMerch(v, Index(2)));
  EXPECT_EQ(v->GetTrendMode(), T_TrendBtn::ETRiseFall);
  // an id no button of the row has falls back on the first
  EXPECT_EQ(v->GetTrendBtnIndexById(3006), 0);
  // the row lies on the client's lowest 21 pixels, each button 89 pixels after the last
  CRect client, b0, b1;
  v->GetClientRect(&client);
  v->m_aTrendBtns[0].btn.GetRect(b0);
  v->m_aTrendBtns[1].btn.GetRect(b1);
  EXPECT_EQ(b0.top, client.bottom - 21);
  EXPECT_EQ(b1.left - b0.left, 89);
  EXPECT_EQ(v->GetViewRegionRect().bottom, client.bottom - CIoViewTrend::kTrendBarHeight);
}

TEST_F(TrendButtons, TheAuctionButtonShowsOneDayAndTheHalfHourBeforeTheOpen) {
  LogInAt(m_Server, kOpen + 7200);
  CIoViewTrend* v = MakeTrend(900, 560);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(4);
  ASSERT_TRUE(ShowMerch(v, m, 100));
  v->SetTrendDays(3, true, true);
  ASSERT_EQ(v->GetTrendDays(), 3);
  Press(v, T_TrendBtn::ETAuction);
  EXPECT_EQ(v->GetTrendDays(), 1);
  EXPECT_TRUE(v->IsAuctionBtnSelected());
  EXPECT_EQ(v->m_pRegionMain->GetLeftSkip(), CIoViewTrend::kAuctionAreaWidth);
  EXPECT_EQ(v->m_SubRegions[0].m_pSubRegionMain->GetLeftSkip(), CIoViewTrend::kAuctionAreaWidth);
  // the peer's records run from 09:00 to 09:30 and one second past the open
  ASSERT_TRUE(WaitFor([&] { return m->m_aMerchAuctions.GetSize() >= 32 && v->m_pAuctionNodes &&
                                   v->m_pAuctionNodes->GetSize() > 0; }));
  const CArray<CNodeData>& nodes = v->m_pAuctionNodes->GetNodes();
  ASSERT_EQ(nodes.GetSize(), 31);
  EXPECT_EQ(nodes[0].m_iID, kOpen - 1800);
  EXPECT_EQ(nodes[30].m_iID, kOpen);  // 09:30:00 is kept, 09:30:01 is not
  EXPECT_EQ(nodes[2].m_fOpen, 2.f);   // kind '2'
  EXPECT_FLOAT_EQ(nodes[0].m_fVolume, m->m_aMerchAuctions[0].m_fAuctionValue2 / 100.f);  // lots
  EXPECT_TRUE(v->IsInAuctionTime(CGmtTime(int64_t(kOpen))));
  EXPECT_FALSE(v->IsInAuctionTime(CGmtTime(int64_t(kOpen + 1))));
  SavePicture(v, "term_charts_trend_auction.png");
  // the toggle goes back to the first button and gives the margin back
  v->ToggleCallAuction();
  EXPECT_EQ(v->GetTrendMode(), T_TrendBtn::ETVolume);
  EXPECT_EQ(v->m_pRegionMain->GetLeftSkip(), 0);
  // an index has no auction button: the toggle leaves it alone
  ASSERT_TRUE(ShowMerch(v, Index()));
  v->ToggleCallAuction();
  EXPECT_EQ(v->GetTrendMode(), T_TrendBtn::ETVolume);
}

TEST_F(TrendButtons, TheSpecialFiguresAndTheirTitles) {
  struct Case {
    float a, b, value;
  };
  for (const Case& c : {Case{0.f, 0.f, 0.f}, Case{3.f, 1.f, 0.5f}, Case{1.f, 3.f, -0.5f}, Case{2.f, 0.f, 1.f}})
    EXPECT_FLOAT_EQ(CIoViewTrend::LongShortValue(c.a, c.b), c.value) << c.a << " " << c.b;
  EXPECT_FALSE(CIoViewTrend::IsGeneralIndexMerch(nullptr));
  EXPECT_EQ(CIoViewTrend::SpecialCurvesOfType(T_TrendBtn::ETBuySell), (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(CIoViewTrend::GetSpecialCurveName(1), CString(u"多空"));
  EXPECT_EQ(CIoViewTrend::GetSpecialCurveStyle(8), 6);

  {
    // without a main node the trading-time question leaves the caller's info alone
    CIoViewTrend bare;
    CMarketIOCTimeInfo info;
    info.m_TimeInit = CMsTime(CGmtTime(int64_t(kOpen)));
    EXPECT_EQ(bare.GetTradingTimeInfo(info), 0);
    EXPECT_EQ(info.m_TimeInit.m_time.GetTime(), int64_t(kOpen));
    EXPECT_FALSE(bare.RequestSpecialData());
  }
  // 量比 of a stock from the peer's trend index, its title the last value
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  struct Big {
    int market;
    const char16_t* code;
    bool general;
  };
  for (const Big& b : {Big{0, u"000001", true}, Big{1000, u"399001", true}, Big{0, u"399001", false},
                       Big{1000, u"000001", false}}) {
    CMerch m(*Stock()->m_pMarket);
    m.m_iMarketId = b.market;
    m.m_StrMerchCode = b.code;
    EXPECT_EQ(CIoViewTrend::IsGeneralIndexMerch(&m), b.general) << b.market;
  }
  CMerch* m = Stock(5);
  ASSERT_TRUE(ShowMerch(v, m));
  Press(v, T_TrendBtn::ETVolumeRatio);
  ASSERT_TRUE(WaitFor([&] { return m->m_aMerchTrendIndexs.GetSize() > 0; }));
  CChartCurve* c = v->FindSpecialCurve(5);
  ASSERT_NE(c, nullptr);
  ASSERT_GT(c->GetNodes()->GetSize(), 0);
  CString StrText;
  ASSERT_TRUE(v->OnGetCurveTitlePostfixString(c, CPoint(-1, -1), true, StrText));
  const float last = c->GetNodes()->GetNodes()[c->GetNodes()->GetSize() - 1].m_fClose;
  EXPECT_EQ(StrText, u":" + Float2String(last, 2, 1, 0, 0));
  // the market's figure: the day's volume per minute over the five days' as the last minute stood
  const peers::SimMerch* sim =
      m_Server.Market().Find(static_cast<uint16_t>(m->m_iMarketId), qtstr::ToUtf8(m->m_StrMerchCode));
  ASSERT_NE(sim, nullptr);
  const auto records = m_Server.Market().TrendIndex(sim->index);
  ASSERT_FALSE(records.empty());
  EXPECT_FLOAT_EQ(last, records.back().volumeRatio);
  EXPECT_GT(last, 0.3f) << "a volume ratio near 1 for a day trading as the days before";
  EXPECT_LT(last, 3.f);
  EXPECT_EQ(v->GetSubRegionTitle(), CString(u"量比"));
  // back to the volume: the second sub-region goes and its curve with it
  Press(v, T_TrendBtn::ETVolume);
  EXPECT_EQ(v->GetSubRegionCount(), 1);
  EXPECT_EQ(v->FindSpecialCurve(5), nullptr);
}

TEST_F(TrendButtons, LandminesOfOneMinuteShareAMarkAndTheLaterTitleComesFirst) {
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(6);
  ASSERT_TRUE(ShowMerch(v, m, 30));
  auto item = [&](uint32_t t, const char16_t* title) {
    CLandMineTitle x;
    x.m_iInfoIndex = 4;
    x.m_StrContent = title;
    x.m_StrUpdateTime = ExchangeClockKey(t);
    m->m_mapLandMine.emplace(x.m_StrUpdateTime, x);
  };
  m->m_mapLandMine.clear();
  item(kOpen + 600 + 5, u"青岚科技季度预告");
  item(kOpen + 600 + 40, u"青岚科技股东大会");
  item(kOpen + 1259, u"澄湖实业回购");  // 09:50:59: the 09:50 point
  v->OnVDataLandMineUpdate(m);
  SavePicture(v, "term_charts_trend_landmines.png");
  ASSERT_EQ(v->m_aLandMineMarks.size(), 2u);
  // marks go from the last point to the first: 09:50, then 09:40
  EXPECT_EQ(v->m_aLandMineMarks[1].Width(), 3);
  EXPECT_EQ(v->m_aLandMineMarks[0].Width(), 2);
  const CArray<CAxisNode>& axis = v->m_pRegionMain->GetAxisNodes();
  ASSERT_GT(axis.GetSize(), 21);
  EXPECT_EQ(v->m_aLandMineMarks[0].CenterPoint().x,
            v->m_pRegionMain->RegionXToClient(axis[20].m_iCenterPixel));
  auto [first, last] = v->m_mapLandMineRects.equal_range(ExchangeClockKey(kOpen + 605));
  ASSERT_NE(first, last);
  CString body, title;
  ASSERT_TRUE(v->GetTips(first->second.CenterPoint(), body, title));
  EXPECT_EQ(title, CString(u"实时信息地雷(双击查看)"));
  EXPECT_EQ(body, CString(u"青岚科技股东大会\r\n青岚科技季度预告\r\n"));
  // an unchanged list draws nothing new; the merch's keys and the view's are on one clock
  EXPECT_TRUE(CIoViewTrend::SameLandMines(v->m_mapLandMineCopy, m->m_mapLandMine));
}

// The news server's mines of a day on the history trend of that day, on a
// machine far west of the market: each stands at the minute of the exchange's
// clock it was published at, as drawn in the window, with its own tip.
TEST_F(TrendButtons, TheNewsServersMinesStandAtTheirMinutesOfTheMarketsDay) {
  qtest::MachineZone zone(qtest::MachineZone::kFarWest);
  const uint32_t now = kOpen + 3600;
  peers::NewsServerPeer news(std::time_t(now) - 8 * 3600);  // the instant the exchange's clock reads `now`
  ASSERT_TRUE(news.Start());
  LogInAt(m_Server, now);
  CArray<_ServerInfo, _ServerInfo&> servers;
  _ServerInfo e = calchubtest::QuoteServerEntry(news.Port(), u"资讯");
  servers.Add(e);
  ASSERT_TRUE(m_pHarness->Center().ConnectNewsServers(servers));
  ASSERT_TRUE(WaitFor([&] { return calchubtest::NewsEngineConnected(m_pHarness->Center()); }));
  // the desk dates its mines on the trading day before the market's
  const std::vector<uint32_t> days = m_Server.Market().RecentTradingDays();
  ASSERT_GE(days.size(), 2u);
  const uint32_t day = days[days.size() - 2];
  ASSERT_EQ(peers::NewsServerPeer::MarketDate(peers::NewsServerPeer::LandMineDayStart(news.Newest())),
            qtstr::ToUtf8(ExchangeClockKey(day).Left(10)));

  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(6);
  m->m_mapLandMine.clear();
  v->SetHistoryDay(CGmtTime(int64_t(day)));
  ASSERT_TRUE(ShowMerch(v, m, 200));
  ASSERT_TRUE(WaitFor([&] { return v->m_mapLandMineCopy.size() == 2; }));
  SavePicture(v, "term_charts_trend_news_mines.png");
  const CArray<CAxisNode>& axis = v->m_pRegionMain->GetAxisNodes();
  auto xOf = [&](uint32_t t) {
    for (INT_PTR i = 0; i < axis.GetSize(); ++i)
      if (axis[i].m_iTimeId == t) return v->m_pRegionMain->RegionXToClient(axis[i].m_iCenterPixel);
    ADD_FAILURE() << "no axis point at " << qtstr::ToUtf8(ExchangeClockKey(t));
    return -1;
  };
  // the desk's two mines, 10:31 and 13:05 (the marks go from the last point to the first)
  ASSERT_EQ(v->m_aLandMineMarks.size(), 2u);
  const CRect late = v->m_aLandMineMarks[0], early = v->m_aLandMineMarks[1];
  EXPECT_EQ(early.CenterPoint().x, xOf(day + 10 * 3600 + 31 * 60));
  EXPECT_EQ(late.CenterPoint().x, xOf(day + 13 * 3600 + 5 * 60));
  HDC dc = ::GetDC(v->m_hWnd);
  for (const CRect& r : {early, late}) EXPECT_EQ(::GetPixel(dc, r.left, r.top), COLORREF(0xFF00FF));
  ::ReleaseDC(v->m_hWnd, dc);
  CString body, title;
  ASSERT_TRUE(v->GetTips(early.CenterPoint(), body, title));
  EXPECT_EQ(title, CString(u"实时信息地雷(双击查看)"));
  EXPECT_NE(body.Find(u"业绩预告"), -1) << qtstr::ToUtf8(body);
  EXPECT_EQ(body.Find(u"股东大会"), -1) << qtstr::ToUtf8(body);
  m->m_mapLandMine.clear();
}

// A whole day's trend puts the latest price's boxes over the right axis: no
// axis label is drawn where they stand (one half hidden under a box misread
// as a figure), the boxes show the day's last price and its change, and the
// labels elsewhere stay.
TEST_F(TrendButtons, TheRightAxisDrawsNoLabelUnderTheLatestPricesBoxes) {
  qtest::TextRecording recording;
  LogInAt(m_Server, kOpen + 3600);
  const std::vector<uint32_t> days = m_Server.Market().RecentTradingDays();
  ASSERT_GE(days.size(), 2u);
  const uint32_t day = days[days.size() - 2];
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  v->SetHistoryDay(CGmtTime(int64_t(day)));
  // shares whose last price stands at various heights among the labels
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    CMerch* m = Stock(i);
    ASSERT_TRUE(ShowMerch(v, m, 200));
    // the whole day there, its close minute the last
    ASSERT_TRUE(WaitFor([&] {
      T_MerchNodeUserData* p = v->GetMainNode();
      const INT_PTR n = p ? p->m_aKLinesShow.GetSize() : 0;
      return n > 0 && p->m_aKLinesShow[n - 1].m_TimeCurrent.GetTime() >= int64_t(day) + 15 * 3600;
    }));
    Pump(20);
    if (i == 1) SavePicture(v, "term_charts_trend_axis_boxes.png");
    // one whole drawing, read at once (no message between it and the look)
    v->RedrawAll();
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CIoViewTrend::T_PriceBoxes boxes;
    {
      CClientDC dc(v);
      CFont* font = v->GetIoViewFontObject(ESFNormal);
      CFont* old = font ? dc.SelectObject(font) : nullptr;
      ASSERT_TRUE(v->LatestPriceBoxes(&dc, boxes));
      if (old) dc.SelectObject(old);
    }
    ASSERT_TRUE(boxes.bBoxes);
    ASSERT_TRUE(boxes.bOnAxis) << "the day's last minute stands at the right edge";
    const qtest::ScreenText shown = qtest::ReadScreenText(v->m_hWnd);
    int labels = 0;
    for (const qtest::T_ScreenItem& t : shown.Items()) {
      if (t.left < boxes.price.left || t.top >= v->m_pRegionMain->GetRectCurves().bottom) continue;  // the right axis
      ++labels;
      for (const CRect& b : {boxes.price, boxes.rate}) {
        const bool under = t.top < b.bottom && b.top < t.bottom && t.left < b.right && b.left < t.right;
        if (under) {
          EXPECT_TRUE(t.text == qtstr::ToUtf8(boxes.StrPrice) || t.text == qtstr::ToUtf8(boxes.StrRate))
              << "a label under the boxes: " << t.text << "\n" << shown.Dump();
        }
      }
    }
    EXPECT_GT(labels, 6) << shown.Dump();
    // the boxes' figures are the day's last close and its change against the previous close
    const peers::SimMerch* sim = m_Server.Market().Find(1, qtstr::ToUtf8(m->m_StrMerchCode));
    ASSERT_NE(sim, nullptr);
    const auto bars = m_Server.Market().DayBars(sim->index, day, 2);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_TRUE(shown.Find(Utf8Figure(bars[1].close, 2))) << shown.Dump();
    CString rate;
    rate.Format(u"%.2f%%", (bars[1].close - bars[0].close) * 100.0 / bars[0].close);
    EXPECT_TRUE(shown.Find(qtstr::ToUtf8(rate))) << shown.Dump();
  }
}

TEST_F(TrendButtons, CalendarEventsAreGroupedByTenMinutesAndPlacedBetweenLabels) {
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  for (auto [x, text] : {std::pair{100, u"09:00"}, {160, u"10:00"}, {220, u"11:00"}, {280, u"12:00"}})
    v->AddAxisTimePos(x, text);
  v->AddAxisTimePos(300, u"无时间");  // a label without a colon records nothing
  ASSERT_EQ(v->m_aAxisTimePos.size(), 4u);
  auto answer = [](std::initializer_list<std::pair<const char*, const char*>> events, const char* influence = "利多金银,利空原油") {
    std::string s = R"({"code":0,"data":[)";
    int id = 0;
    for (const auto& [time, importance] : events) {
      if (id) s += ",";
      s += R"({"NewID":)" + std::to_string(++id) + R"(,"NewTime":"2024-03-04 )" + time +
           R"(","Importance":")" + importance + R"(","Country":"北洲","Content":"零售销售","Influence":")" + influence + R"("})";
    }
    return s + "]}";
  };
  v->ParseEconomicCalendar(answer({{"10:00:00", "高"}, {"10:05:00", "低"}, {"10:08:00", "高"}, {"10:15:00", "高"},
                                   {"10:55:00", "高"}, {"11:02:00", "高"}, {"11:30:00", "中"}, {"11:40:00", "高"}}));
  std::vector<std::string> keys;
  for (const auto& [k, g] : v->m_mapEconomicGroups) keys.push_back(k + "/" + std::to_string(g.m_aEvents.size()));
  EXPECT_EQ(keys, (std::vector<std::string>{"10:08:00/2", "10:15:00/1", "11:02:00/2", "11:40:00/1"}));
  EXPECT_EQ(v->m_mapEconomicGroups["10:08:00"].m_iBothCount, 2);
  // an event at 10:05 lies 5/60 of the way from the 10:00 label, 4 pixels to the left
  v->ParseEconomicCalendar(answer({{"10:05:00", "高"}}));
  ASSERT_EQ(v->m_aEconomicMarks.size(), 1u);  // the answer replaced the earlier groups
  EXPECT_EQ(v->m_aEconomicMarks[0].m_Rect, CRect(161, 30, 170, 39));
  // bad answers change nothing
  for (const char* bad : {"", "{", R"({"code":1,"data":[]})", R"({"code":0})", "[1,2]"}) {
    v->ParseEconomicCalendar(bad);
    EXPECT_EQ(v->m_aEconomicMarks.size(), 1u) << bad;
  }
  // eight single events in one group, a view 500 pixels high: three cards of 125 fit the 455 pixels
  v->MoveWindow(0, 0, 800, 500);
  v->ParseEconomicCalendar(answer({{"10:00:00", "高"}, {"10:01:00", "高"}, {"10:02:00", "高"}, {"10:03:00", "高"},
                                   {"10:04:00", "高"}, {"10:05:00", "高"}, {"10:06:00", "高"}, {"10:07:00", "高"}},
                                  "利多黄金"));
  ASSERT_EQ(v->m_aEconomicMarks.size(), 1u);
  std::vector<T_EconomicEvent> shown;
  int height = 0;
  EXPECT_EQ(v->TipEventsAt(v->m_aEconomicMarks[0].m_Rect.CenterPoint(), shown, height), 3);
  EXPECT_EQ(height, 375);
  EXPECT_EQ(shown.back().m_StrTime, "10:07:00");  // the last events of the group
  struct Influence {
    const char* text;
    const char *bear, *bull, *other;
    BYTE both;
  };
  for (const Influence& c : {Influence{"利多黄金", "", "利多黄金", "", 0}, Influence{"利空原油", "利空原油", "", "", 0},
                             Influence{"影响有限", "", "", "影响有限", 0},
                             Influence{"利多黄金,利空原油", "利空原油", "利多黄金", "", 1}}) {
    std::string bear, bull, other;
    BYTE both = 9;
    CIoViewTrend::SplitInfluence(c.text, bear, bull, other, both);
    EXPECT_EQ(bear, c.bear);
    EXPECT_EQ(bull, c.bull);
    EXPECT_EQ(other, c.other);
    EXPECT_EQ(both, c.both) << c.text;
  }
}

TEST_F(TrendButtons, ThreeOverlaysAtMostInTheirColoursAndARemovedOneIsNoLongerAttended) {
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowMerch(v, Stock(1)));
  CMessageBoxRecorder boxes;
  EXPECT_FALSE(v->AddSubMerch(Stock(1), true, true));  // the main merch itself
  ASSERT_EQ(CMessageBoxRecorder::Shown().size(), 1u);
  EXPECT_EQ(CMessageBoxRecorder::Shown()[0].first, LgConvertTS(u"叠加品种已经存在"));
  for (int i : {2, 3, 4}) EXPECT_TRUE(v->AddSubMerch(Stock(i), true, true));
  EXPECT_FALSE(v->AddSubMerch(Stock(5), true, true));
  EXPECT_EQ(CMessageBoxRecorder::Shown().back().first, LgConvertTS(u"已经超过允许的最大叠加商品数!"));
  EXPECT_EQ(CIoViewTrend::OverlayColor(1), COLORREF(0x549600));
  EXPECT_EQ(CIoViewTrend::OverlayColor(2), COLORREF(0x004080));
  EXPECT_EQ(CIoViewTrend::OverlayColor(3), COLORREF(0x7F7F7F));
  auto attended = [&](CMerch* m) {
    int n = 0;
    for (INT_PTR i = 0; i < v->GetAttendMerchs().GetSize(); ++i) n += v->GetAttendMerchs()[i].m_pMerch == m;
    return n;
  };
  EXPECT_EQ(attended(Stock(3)), 1);
  v->RemoveSubMerch(Stock(3));
  EXPECT_EQ(attended(Stock(3)), 0);
  EXPECT_TRUE(v->AddSubMerch(Stock(3), false, true));
  EXPECT_EQ(attended(Stock(3)), 1);
  v->RemoveAllSubMerchs();
  EXPECT_EQ(v->m_MerchParamArray.GetSize(), 1);
  EXPECT_EQ(attended(Stock(1)), 1);
  EXPECT_EQ(attended(Stock(2)), 0);
}

}  // namespace

namespace {

bool HasItem(CMenu& m, UINT id) {
  for (int i = 0; i < static_cast<int>(m.GetMenuItemCount()); ++i) {
    if (m.GetMenuItemID(i) == id) return true;
    if (CMenu* sub = m.GetSubMenu(i); sub && HasItem(*sub, id)) return true;
  }
  return false;
}

TEST_F(TrendButtons, TheContextMenuFollowsTheViewAndTenDaysLeaveTheSessionMode) {
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowMerch(v, Index(3)));
  v->m_pRegionPick = v->m_pRegionMain;
  {
    CNewMenu menu;
    menu.CreatePopupMenu();
    ASSERT_TRUE(v->BuildContextMenu(menu));
    EXPECT_TRUE(HasItem(menu, 35151));  // two sessions: 半场分时
    EXPECT_TRUE(HasItem(menu, 46051));  // one day of an index: 分时区间统计
    EXPECT_TRUE(HasItem(menu, 35161));
    menu.DestroyMenu();
  }
  v->SetSessionMode(true);
  ASSERT_EQ(v->GetSessionMode(), 1);
  EXPECT_TRUE(v->HandleTrendCommand(35161));
  EXPECT_EQ(v->GetTrendDays(), 10);
  EXPECT_EQ(v->GetSessionMode(), 0);
  {
    CNewMenu menu;
    menu.CreatePopupMenu();
    ASSERT_TRUE(v->BuildContextMenu(menu));
    EXPECT_FALSE(HasItem(menu, 46051));  // a multi-day trend has no interval statistics
    menu.DestroyMenu();
  }
  // the indicator ids of the groups menu stay below the allowed list's
  CNewMenu groups;
  groups.CreatePopupMenu();
  v->m_pRegionPick = v->m_SubRegions[0].m_pSubRegionMain;
  ASSERT_TRUE(v->AppendIndexGroupMenus(&groups));
  EXPECT_LE(v->m_aIndexMenuNames.GetSize(), CIoViewChart::kMaxIndexMenuItems);
  EXPECT_FALSE(HasItem(groups, CIoViewTrend::kAllowedIndexMenuFirst));
  groups.DestroyMenu();
  // the indicator of the second sub-region: its short menu offers the groups
  // and the allowed list, and a group's item shows its indicator there
  ASSERT_TRUE(ShowMerch(v, Stock(1)));
  v->SetTrendDays(1, true, true);
  v->m_pRegionPick = v->m_pRegionMain;
  {
    CNewMenu menu;
    menu.CreatePopupMenu();
    ASSERT_TRUE(v->BuildContextMenu(menu));
    EXPECT_TRUE(HasItem(menu, 46051));  // a share's day has its interval statistics too
    menu.DestroyMenu();
  }
  // the button itself opens its pop-up; its mode without the pop-up
  v->m_iTrendBtnCur = v->GetTrendBtnIndexById(T_TrendBtn::kFirstId + T_TrendBtn::ETIndex);
  v->ApplyTrendMode(true);
  ASSERT_EQ(v->GetTrendMode(), T_TrendBtn::ETIndex);
  ASSERT_GE(v->GetSubRegionCount(), 2);
  v->m_pRegionPick = v->m_SubRegions[1].m_pSubRegionMain;
  {
    CNewMenu menu;
    menu.CreatePopupMenu();
    ASSERT_TRUE(v->BuildContextMenu(menu));
    ASSERT_TRUE(HasItem(menu, 34020));
    ASSERT_GT(v->m_aIndexMenuNames.GetSize(), 0);
    menu.DestroyMenu();
    const CString chosen = v->m_aIndexMenuNames[v->m_aIndexMenuNames.GetSize() - 1];
    v->SendMessage(WM_COMMAND, UINT(34020 + v->m_aIndexMenuNames.GetSize() - 1), 0);
    CChartRegion* second = v->m_SubRegions[1].m_pSubRegionMain;
    ASSERT_GT(second->GetCurveNum(), 0);
    T_IndexParam* shown = v->FindIndexParamOfCurve(second->GetCurve(0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetName(), chosen);
  }
  // no menu in a history trend
  v->SetHistoryDay(CGmtTime(int64_t(kOpen - 86400)));
  CNewMenu none;
  none.CreatePopupMenu();
  EXPECT_FALSE(v->BuildContextMenu(none));
  none.DestroyMenu();
}

}  // namespace
