// The minute-trend view in a real window offscreen against the real data
// centre logged in to the loopback quote server: its time axis, the minute
// series and where it ends, the symmetric price range, the day keys, the
// flat minutes before the first trade, the workspace element and a picture
// of a one-day trend.
#include <tinyxml.h>

#include <cstring>
#include <map>
#include <mutex>

#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartTestSupport.h"
#include "TrendTestSupport.h"
#include "Clock.h"
#include "IndexParam.h"
#include "IoViewTrend.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "NodeSequence.h"
#include "QuoteMarket.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "Truth.h"
#include "GoldenImage.h"
#include "MmiReqQuote.h"
#include "ViewTables.h"
#include "WindowPaint.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "WindowPicture.h"

using namespace chtest;

namespace {

using trendtest::kOpen;
using trendtest::Hm;
using trendtest::TrendTest;

TEST_F(TrendTest, ATwoSessionDayHas242PointsLabelledEveryHalfHour) {
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowMerch(v, Stock()));
  CArray<CAxisNode> nodes;
  CArray<CAxisDivide> divides;
  ASSERT_TRUE(v->CalcTimeAxis(nodes, divides));
  ASSERT_EQ(nodes.GetSize(), 242);
  EXPECT_EQ(nodes[0].m_iTimeId, kOpen);
  EXPECT_EQ(nodes[121].m_iTimeId, kOpen + 7260);   // the break point 11:31
  EXPECT_EQ(nodes[122].m_iTimeId, kOpen + 12660);  // 13:01
  EXPECT_EQ(nodes[241].m_iTimeId, kOpen + 19800);  // 15:00
  EXPECT_EQ(nodes[0].m_iCenterPixel, v->GetTimeAxisRect().left);
  EXPECT_EQ(nodes[241].m_iCenterPixel, v->GetTimeAxisRect().right);
  struct Label {
    const char16_t* text;
    int style, level;
    UINT align;
  };
  // clang-format off
  const Label kLabels[] = {
    {u"09:30", 1, 1, 36}, {u"10:00", 1, 7, 37}, {u"10:30", 4, 15, 37}, {u"11:00", 1, 7, 37}, {u"11:30", 4, 15, 37},
    {u"13:30", 4, 15, 37}, {u"14:00", 1, 7, 37}, {u"14:30", 4, 15, 37}, {u"15:00", 1, 1, 38},
  };
  // clang-format on
  ASSERT_EQ(divides.GetSize(), INT_PTR(std::size(kLabels)));
  for (size_t i = 0; i < std::size(kLabels); ++i) {
    const CAxisDivide& d = divides[INT_PTR(i)];
    EXPECT_EQ(d.m_DivideText1.m_StrText, CString(kLabels[i].text)) << i;
    EXPECT_EQ(d.m_eLineStyle, kLabels[i].style) << i;
    EXPECT_EQ(d.m_eLevelLine, kLabels[i].level) << i;
    EXPECT_EQ(d.m_DivideText1.m_uiTextAlign, kLabels[i].align) << i;
    EXPECT_EQ(d.m_DivideText2.m_StrText, d.m_DivideText1.m_StrText);
  }
}

TEST_F(TrendTest, TheSeriesEndsAMinuteAfterTheServerTimeOrAfterTheClose) {
  struct Case {
    uint32_t now;
    uint32_t last;  // time of the last filled minute
  };
  const Case kCases[] = {{kOpen + 2700, kOpen + 2760}, {kOpen + 21600, kOpen + 19860}};  // 10:15, 15:30
  for (const Case& c : kCases) {
    SCOPED_TRACE(qtstr::ToUtf8(Hm(c.now)));
    peers::QuoteServer server;
    ASSERT_TRUE(server.Start());
    LogInAfreshAt(server, c.now);
    CIoViewTrend* v = MakeTrend(800, 500);
    ASSERT_NE(v, nullptr);
    CMerch* m = Stock();
    ASSERT_TRUE(ShowMerch(v, m, 10));
    ASSERT_TRUE(WaitFor([&] {
      const CArray<CKLine>& s = v->GetMainNode()->m_aKLinesCompare;
      return s.GetSize() > 0 && s[s.GetSize() - 1].m_TimeCurrent.GetTime() == c.last;
    }));
    const CArray<CKLine>& s = v->GetMainNode()->m_aKLinesCompare;
    EXPECT_EQ(s[0].m_TimeCurrent.GetTime(), kOpen);
    // one bar a minute, the lunch break left out
    for (INT_PTR i = 1; i < s.GetSize(); ++i) {
      const int64_t step = s[i].m_TimeCurrent.GetTime() - s[i - 1].m_TimeCurrent.GetTime();
      EXPECT_TRUE(step == 60 || (s[i - 1].m_TimeCurrent.GetTime() == kOpen + 7260 && step == 5400)) << i;
    }
    EndOwnLogIn();
  }
}

TEST_F(TrendTest, ThePriceRangeIsSymmetricAboutThePreviousCloseAndAtLeastOneTickPerRow) {
  LogInAt(m_Server, kOpen + 5400);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(3);
  ASSERT_TRUE(ShowMerch(v, m, 10));
  Pump();
  ASSERT_TRUE(v->CalcYRange(false));
  CChartCurve* price = v->m_pRegionMain->GetDependentCurve();
  ASSERT_NE(price, nullptr);
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(price->GetYMinMax(lo, hi));
  EXPECT_FLOAT_EQ(lo, -hi);
  float base = 0.f;
  ASSERT_TRUE(v->GetCurvePriceBase(price, base));
  EXPECT_FLOAT_EQ(base, v->GetReferPrice());
  // the day's highest and lowest minutes lie inside the range
  const CArray<CKLine>& s = v->GetMainNode()->m_aKLinesCompare;
  for (INT_PTR i = 0; i < s.GetSize(); ++i) {
    EXPECT_LE((s[i].m_fPriceClose - base) / base, hi + 1e-6f) << i;
    EXPECT_GE((s[i].m_fPriceClose - base) / base, lo - 1e-6f) << i;
  }
  // at least half the rows' worth of ticks each way
  const int q = v->m_pRegionMain->GetRectCurves().Height() / v->GetRowSpacing();
  const int rows = (q + 1) % 2 == 0 ? q + 1 : q;
  EXPECT_GE(hi * base, float(rows / 2) * 0.01f - 1e-4f);
  // the axis: the middle division at the previous close, rise above, fall below
  CArray<CAxisDivide> divides;
  v->CalcMainYAxis(nullptr, divides);
  ASSERT_EQ(divides.GetSize(), rows + 1);
  const CAxisDivide& mid = divides[rows / 2];
  EXPECT_EQ(mid.m_eLineStyle, 2);
  EXPECT_EQ(mid.m_DivideText1.m_lTextColor, v->GetIoViewColor(ESCKeep));
  EXPECT_EQ(divides[0].m_DivideText1.m_lTextColor, v->GetIoViewColor(ESCFall));
  EXPECT_EQ(divides[rows].m_DivideText1.m_lTextColor, v->GetIoViewColor(ESCRise));
  // the percentages below the previous close carry their minus sign
  for (INT_PTR i = 0; i < divides.GetSize(); ++i)
    EXPECT_EQ(divides[i].m_DivideText2.m_StrText.Left(1) == u"-", i < rows / 2) << i;
}

TEST_F(TrendTest, LimitPricesHoldForStocksAndNamesMarkedNOrST) {
  LogInAt(m_Server, kOpen);
  CIoViewTrend* v = MakeTrend(600, 400);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(2);
  ASSERT_TRUE(ShowMerch(v, m, 0));
  const float p = m->m_pRealtimePrice->m_fPricePrevClose;
  const CString name = m->m_StrMerchName;
  struct Case {
    CString name;
    bool has;
    float ratio;
  };
  const Case kCases[] = {{name, true, 0.1f}, {u"*ST" + name, true, 0.05f}, {u"N" + name, false, 0.f}};
  for (const Case& c : kCases) {
    m->m_StrMerchName = c.name;
    float rise = 0.f, fall = 0.f;
    EXPECT_EQ(v->CalcRiseFallMaxPrice(rise, fall), c.has) << qtstr::ToUtf8(c.name);
    if (c.has) {
      EXPECT_FLOAT_EQ(rise, p + p * c.ratio);
      EXPECT_FLOAT_EQ(fall, p - p * c.ratio);
    }
  }
  m->m_StrMerchName = name;
  // a merch of the other stocks (report type 4), a fund here, has them
  CMerch* fund = Merch(4, m_Server.Market().MerchsOf(4)[0]->code);
  ASSERT_NE(fund, nullptr);
  ASSERT_TRUE(ShowMerch(v, fund, 0));
  {
    float rise = 0.f, fall = 0.f;
    EXPECT_TRUE(v->CalcRiseFallMaxPrice(rise, fall));
  }
  // an index has no limit prices
  CMerch* index = Merch(0, "000001");
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(ShowMerch(v, index, 0));
  float rise = 0.f, fall = 0.f;
  EXPECT_FALSE(v->CalcRiseFallMaxPrice(rise, fall));
}

TEST_F(TrendTest, AltThreeAsksFourDayBarsAndShowsThreeDaysCtrlUpStopsAtTen) {
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(900, 500);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock();
  ASSERT_TRUE(ShowMerch(v, m, 10));
  {
    std::lock_guard<std::mutex> g(m_Lock);
    m_aKLineRequests.clear();
  }
  MSG msg{v->m_hWnd, WM_SYSCHAR, '3', 0};
  EXPECT_TRUE(v->PreTranslateMessage(&msg));
  EXPECT_EQ(v->GetTrendDays(), 3);
  ASSERT_TRUE(WaitFor([&] {
    const auto r = DayBarRequests();
    return !r.empty();
  }));
  EXPECT_EQ(DayBarRequests().front().second, 4u);
  // the two older days' minutes come in answers of their own
  auto dayEnds = [&] {
    int n = 0;
    for (uint32_t f : v->GetMinuteFlags(v->GetMainNode())) n += (f & CIoViewTrend::kMinuteDayEnd) ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(WaitFor([&] {
    v->OnVDataMerchKLineUpdate(m, 0);
    return v->GetTrendDayList().GetSize() == 3 && v->GetMainNode()->m_aKLinesCompare.GetSize() > 484 && dayEnds() == 2;
  }));
  // the last minute of each older day is flagged, the newest day's is not
  const std::vector<uint32_t>& flags = v->GetMinuteFlags(v->GetMainNode());
  const CArray<CKLine>& s = v->GetMainNode()->m_aKLinesCompare;
  ASSERT_EQ(flags.size(), size_t(s.GetSize()));
  std::vector<int64_t> ends;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i] & CIoViewTrend::kMinuteDayEnd) ends.push_back(s[INT_PTR(i)].m_TimeCurrent.GetTime());
  ASSERT_EQ(ends.size(), 2u);
  for (int64_t t : ends) EXPECT_EQ(t % 86400, 34200 + 19860) << t;  // 15:01 of the older days
  EXPECT_LT(ends[1], int64_t(peers::QuoteMarket::kToday));
  CArray<CAxisNode> nodes;
  CArray<CAxisDivide> divides;
  ASSERT_TRUE(v->CalcTimeAxis(nodes, divides));
  EXPECT_EQ(nodes.GetSize(), 3 * 242);
  ASSERT_GE(divides.GetSize(), 3);
  EXPECT_EQ(divides[0].m_eLevelLine, 1);  // the oldest day's date
  EXPECT_NE(divides[0].m_DivideText1.m_StrText.Find(u"[前2 天]"), -1);
  // the price range is the three days' prices: no placeholder minute pulls it to zero
  ASSERT_TRUE(v->CalcYRange(false));
  float lo = 0.f, hi = 0.f, base = 0.f;
  CChartCurve* price = v->m_pRegionMain->GetDependentCurve();
  ASSERT_TRUE(price && price->GetYMinMax(lo, hi) && v->GetCurvePriceBase(price, base));
  float most = 0.f;  // the widest move of a traded minute
  for (INT_PTR i = 0; i < s.GetSize(); ++i)
    if (s[i].m_fVolume > 0.f)
      most = std::max({most, std::abs(s[i].m_fPriceHigh - base) / base, std::abs(s[i].m_fPriceLow - base) / base});
  EXPECT_LT(hi, std::max(most * 1.5f, 0.15f)) << "base " << base << " widest " << most;
  EXPECT_GT(lo, -std::max(most * 1.5f, 0.15f));
  // (no reference: the live minute moves the price axis by a row or two
  // between runs on a loaded machine)
  SaveShot(v, "trend_three_days");
  // a day without a trade (the middle one) stands flat at the close before it
  {
    T_MerchNodeUserData* p = v->GetMainNode();
    const int64_t middle = ends[0] / 86400 + 1;
    std::vector<CKLine> kept;
    for (INT_PTR i = 0; i < p->m_aKLinesFull.GetSize(); ++i)
      if (p->m_aKLinesFull[i].m_TimeCurrent.GetTime() / 86400 != middle) kept.push_back(p->m_aKLinesFull[i]);
    ASSERT_LT(kept.size(), size_t(p->m_aKLinesFull.GetSize()));
    ASSERT_TRUE(v->FillMinuteSeries(p, v->GetServerTimeNow(), kept.data(), int(kept.size())));
    const std::vector<uint32_t>& f = v->GetMinuteFlags(p);
    int blank = 0;
    for (INT_PTR i = 0; i < p->m_aKLinesCompare.GetSize(); ++i) {
      const CKLine& b = p->m_aKLinesCompare[i];
      if (f[size_t(i)] & CIoViewTrend::kMinuteBeforeFirstTrade) continue;
      EXPECT_GT(b.m_fPriceLow, 0.f) << i;
      EXPECT_GT(b.m_fPriceOpen, 0.f) << i;
      blank += b.m_TimeCurrent.GetTime() / 86400 == middle;
    }
    EXPECT_GT(blank, 200);
    v->OnVDataMerchKLineUpdate(m, 0);
  }

  // Alt+0 is ten days; Ctrl+Up stops there and is still taken, Ctrl+Down at one day too
  MSG alt0{v->m_hWnd, WM_SYSCHAR, '0', 0};
  EXPECT_TRUE(v->PreTranslateMessage(&alt0));
  EXPECT_EQ(v->GetTrendDays(), 10);
  SetKeyDown(VK_CONTROL, true);
  MSG up{v->m_hWnd, WM_KEYDOWN, VK_UP, 0};
  EXPECT_TRUE(v->PreTranslateMessage(&up));
  EXPECT_EQ(v->GetTrendDays(), 10);
  v->SetTrendDays(1, true, false);
  MSG down{v->m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
  EXPECT_TRUE(v->PreTranslateMessage(&down));
  EXPECT_EQ(v->GetTrendDays(), 1);
  SetKeyDown(VK_CONTROL, false);
  // out-of-range counts change nothing
  v->SetTrendDays(21, true, false);
  v->SetTrendDays(0, true, false);
  EXPECT_EQ(v->GetTrendDays(), 1);
  v->OnKeyUp();
  EXPECT_EQ(v->GetTrendDays(), 2);
  v->OnKeyDown();
  v->OnKeyDown();
  EXPECT_EQ(v->GetTrendDays(), 1);
}

TEST_F(TrendTest, FlatMinutesStartAMinuteAfterTheOpenWhileNothingTraded) {
  qtclock::SetSpeed(0.0001);
  LogInAt(m_Server, kOpen + 59);  // 09:30:59: no whole minute traded yet
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock();
  ASSERT_TRUE(ShowMerch(v, m, 0));
  ASSERT_NE(m->m_pRealtimePrice, nullptr);
  ASSERT_GT(v->GetReferPrice(), 0.f);
  EXPECT_FALSE(v->NeedFlatMinutes());
  v->OnVDataMerchKLineUpdate(m, 0);
  EXPECT_EQ(v->GetMainNode()->m_aKLinesCompare.GetSize(), 0);
  qtclock::Advance(1000);  // the terminal's clock at 09:31:00, nothing new from the server
  EXPECT_TRUE(v->NeedFlatMinutes());
  v->OnVDataMerchKLineUpdate(m, 0);
  const CArray<CKLine>& s = v->GetMainNode()->m_aKLinesCompare;
  ASSERT_GE(s.GetSize(), 2);
  EXPECT_EQ(s[0].m_TimeCurrent.GetTime(), kOpen);
  for (INT_PTR i = 0; i < s.GetSize(); ++i) {
    EXPECT_FLOAT_EQ(s[i].m_fPriceClose, v->GetReferPrice()) << i;
    EXPECT_FLOAT_EQ(s[i].m_fPriceAvg, v->GetReferPrice()) << i;
    EXPECT_EQ(s[i].m_fVolume, 0.f) << i;
  }
  EXPECT_LE(s[s.GetSize() - 1].m_TimeCurrent.GetTime(), kOpen + 120);
  // the volume indicator shows no values over the flat minutes
  T_IndexParam* vol = v->FindIndexParamByName(u"VOLFS");
  ASSERT_NE(vol, nullptr);
  ASSERT_GT(vol->aIndexLines.GetSize(), 0);
  for (const CNodeData& n : vol->aIndexLines[0]->m_pNodes->GetNodes()) EXPECT_FALSE(n.IsValid());
  // the history trend never fills flat minutes
  v->SetHistoryDay(CGmtTime(int64_t(peers::QuoteMarket::kToday)));
  EXPECT_FALSE(v->NeedFlatMinutes());
}

TEST_F(TrendTest, AWorkspaceElementRestoresItsSubRegionsAndKeepsNamesWhole) {
  const char* kXml =
      "<IoView IoViewType=\"IoViewTrend\">"
      "<TrendMerchType type=\"1\" BtnIndex=\"2\" />"
      "<TrendMerchType type=\"3\" IndexName=\"A&quot;&lt;&amp;B\" />"
      "<TrendMerchType BtnIndex=\"5\" />"
      "<TrendRegions>"
      "<TrendRegion RegionId=\"1\" RegionHeightRatio=\"0.200000000000000\" />"
      "<TrendRegion RegionId=\"2\" RegionHeightRatio=\"0.150000000000000\" />"
      "<TrendRegion RegionHeightRatio=\"0.1\" />"
      "<TrendRegion RegionId=\"4\" RegionHeightRatio=\"1.0\" />"
      "<TrendRegion RegionId=\"5\" RegionHeightRatio=\"-0.2\" />"
      "</TrendRegions></IoView>";
  TiXmlDocument doc;
  doc.Parse(kXml);
  ASSERT_NE(doc.RootElement(), nullptr);
  LogInAt(m_Server, kOpen);
  CIoViewTrend* v = MakeTrend(800, 600, doc.RootElement());
  ASSERT_NE(v, nullptr);
  // two sub-regions of the stored heights; the element names no merch, so the
  // chart takes the first one and its volume indicator is there at once
  ASSERT_EQ(v->GetSubRegionCount(), 2);
  CRect rc;
  v->GetClientRect(&rc);
  EXPECT_NEAR(v->m_SubRegions[0].m_pSubRegionMain->GetRectRegion().Height(), 0.2 * rc.Height(), 3);
  EXPECT_NEAR(v->m_SubRegions[1].m_pSubRegionMain->GetRectRegion().Height(), 0.15 * rc.Height(), 3);
  EXPECT_EQ(v->m_iPendingIndexMark, -1);
  EXPECT_NE(v->FindIndexParamByName(u"VOLFS"), nullptr);
  CMerch* m = Stock();
  ASSERT_TRUE(ShowMerch(v, m, 0));
  EXPECT_EQ(v->m_iPendingIndexMark, -1);
  T_IndexParam* vol = v->FindIndexParamByName(u"VOLFS");
  ASSERT_NE(vol, nullptr);
  EXPECT_EQ(vol->pRegion, v->m_SubRegions[0].m_pSubRegionMain);

  // written back: the kinds' choices and the ratios, a name with a quote,
  // "<" and "&" read back whole
  const CString StrXml = v->ToXml();
  TiXmlDocument back;
  back.Parse(qtstr::ToUtf8(StrXml).c_str());
  ASSERT_FALSE(back.Error()) << back.ErrorDesc();
  TiXmlElement* e = back.RootElement();
  ASSERT_NE(e, nullptr);
  // (the chart took the first merch, an index, and its kind's button too)
  std::map<int, int> buttons;
  std::map<int, std::string> names;
  for (TiXmlElement* c = e->FirstChildElement("TrendMerchType"); c; c = c->NextSiblingElement("TrendMerchType")) {
    const int type = std::atoi(c->Attribute("type"));
    if (const char* b = c->Attribute("BtnIndex")) {
      EXPECT_TRUE(buttons.emplace(type, std::atoi(b)).second);
    }
    if (const char* n = c->Attribute("IndexName")) {
      EXPECT_TRUE(names.emplace(type, n).second);
    }
  }
  EXPECT_EQ(buttons, (std::map<int, int>{{1, 2}, {3, 0}})) << qtstr::ToUtf8(StrXml);
  EXPECT_EQ(names, (std::map<int, std::string>{{3, "A\"<&B"}}));
  TiXmlElement* regions = e->FirstChildElement("TrendRegions");
  ASSERT_NE(regions, nullptr);
  int count = 0;
  for (TiXmlElement* r = regions->FirstChildElement("TrendRegion"); r; r = r->NextSiblingElement("TrendRegion")) {
    ++count;
    ASSERT_NE(r->Attribute("RegionId"), nullptr);
    ASSERT_NE(r->Attribute("RegionHeightRatio"), nullptr);
    EXPECT_EQ(std::atoi(r->Attribute("RegionId")), count);
    EXPECT_NEAR(std::atof(r->Attribute("RegionHeightRatio")), count == 1 ? 0.2 : 0.15, 0.01);
  }
  EXPECT_EQ(count, 2);
  // reading again forgets earlier choices
  TiXmlDocument empty;
  empty.Parse("<IoView IoViewType=\"IoViewTrend\" />");
  EXPECT_TRUE(v->FromXmlChildren(empty.RootElement()));
  EXPECT_TRUE(v->m_mapMerchTypeBtn.empty());
  EXPECT_TRUE(v->m_mapMerchTypeIndex.empty());
}

TEST_F(TrendTest, KeysMoveTheCrossMinuteByMinuteAndWrapAround) {
  LogInAt(m_Server, kOpen + 1800);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowMerch(v, Stock(), 10));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  const int n = v->m_pRegionMain->GetDependentCurve()->GetNodes()->GetSize();
  ASSERT_GT(n, 10);
  v->OnKeyLeft();  // the cross comes up on the last node
  EXPECT_TRUE(v->m_pRegionMain->IsActiveCross());
  EXPECT_EQ(v->m_pRegionMain->GetCrossNodePos(), n - 1);
  v->OnKeyRight();  // past the end: the first
  EXPECT_EQ(v->m_pRegionMain->GetCrossNodePos(), 0);
  v->OnKeyLeft();  // before the first: the last
  EXPECT_EQ(v->m_pRegionMain->GetCrossNodePos(), n - 1);
  v->OnKeyHome();
  EXPECT_EQ(v->m_pRegionMain->GetCrossNodePos(), 0);
  v->OnKeyRight();
  EXPECT_EQ(v->m_pRegionMain->GetCrossNodePos(), 1);
  // the data window shows the minute under the cross
  Pump();
  EXPECT_TRUE(v->GetDataWindow().IsWindowVisible());
  const CKLine& bar = v->GetMainNode()->m_aKLinesCompare[1];
  EXPECT_NE(v->GetDataWindow().GetItemText(0, 1).Find(Hm(uint32_t(bar.m_TimeCurrent.GetTime()))), -1);
  // the keyboard spirit offers exactly "+" and "×"
  ASSERT_EQ(v->GetKeySpiritCommandCount(), 2);
  EXPECT_EQ(v->GetKeySpiritCommand(0)->m_StrKey, CString(u"+"));
  EXPECT_EQ(v->GetKeySpiritCommand(1)->m_StrKey, CString(u"×"));
  EXPECT_EQ(v->GetKeySpiritCommand(2), nullptr);
}

TEST_F(TrendTest, TheSessionClockCountsTheClosingMinuteAndNightSessions) {
  LogIn(m_Server);
  CMerch* m = Stock();
  ASSERT_NE(m, nullptr);
  const int64_t day = peers::QuoteMarket::kToday;
  struct Case {
    int64_t t;
    bool in;
  };
  const Case kCases[] = {{day + 14 * 3600 + 59 * 60, true},
                         {day + 15 * 3600, true},
                         {day + 15 * 3600 + 60, false},
                         {day + 12 * 3600, false},
                         {day + 9 * 3600 + 30 * 60, true}};
  for (const Case& c : kCases) EXPECT_EQ(CIoViewTrend::IsInTradingSession(m, CGmtTime(c.t)), c.in) << c.t;
  EXPECT_FALSE(CIoViewTrend::IsInTradingSession(nullptr, CGmtTime(day)));
  // the commodity futures' night session runs through midnight
  CMerch* f = Merch(4001, "CU2403");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(CIoViewTrend::IsInTradingSession(f, CGmtTime(day + 23 * 3600)));
  EXPECT_TRUE(CIoViewTrend::IsInTradingSession(f, CGmtTime(day + 3600)));
  EXPECT_FALSE(CIoViewTrend::IsInTradingSession(f, CGmtTime(day + 4 * 3600)));
}

TEST_F(TrendTest, TheSessionModeShowsTheRunningSessionAndTheHistoryTitleItsDay) {
  LogInAt(m_Server, kOpen + 16200);  // 14:00
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock();
  ASSERT_TRUE(ShowMerch(v, m, 10));
  v->SetTrendDays(3, true, false);
  v->SetSessionMode(true);
  EXPECT_EQ(v->GetSessionMode(), 1);
  EXPECT_EQ(v->GetTrendDays(), 1);
  CArray<CAxisNode> nodes;
  CArray<CAxisDivide> divides;
  ASSERT_TRUE(v->CalcTimeAxis(nodes, divides));
  ASSERT_EQ(nodes.GetSize(), 121);
  EXPECT_EQ(nodes[0].m_iTimeId, kOpen + 12600);  // 13:00
  EXPECT_EQ(nodes[120].m_iTimeId, kOpen + 19800);  // 15:00
  EXPECT_NE(v->m_pRegionMain->GetTitle().Find(u"13:00--15:00"), -1);
  // any change of the day count ends it
  MSG alt2{v->m_hWnd, WM_SYSCHAR, '2', 0};
  EXPECT_TRUE(v->PreTranslateMessage(&alt2));
  EXPECT_EQ(v->GetSessionMode(), 0);
  EXPECT_EQ(v->GetTrendDays(), 2);
  // the title of a past day: the weekday's own text (2024-03-03 was a Sunday)
  const CString title = v->GetHistoryTitle(CGmtTime(int64_t(peers::QuoteMarket::kToday - 86400)));
  EXPECT_NE(title.Find(u"2024年3月3日 星期日"), -1) << qtstr::ToUtf8(title);
  EXPECT_NE(title.Find(m->m_StrMerchCode), -1);
}

TEST_F(TrendTest, AOneDayTrendLooksLikeItsReference) {
  LogInAt(m_Server, kOpen + 21600);
  CIoViewTrend* v = MakeTrend(800, 520);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(1);
  ASSERT_TRUE(ShowMerch(v, m, 240));
  // everything in: the day bars (the reference price), the quote and the volume sticks
  ASSERT_TRUE(WaitFor([&] {
    long index = -1;
    CMerchKLineNode* days = nullptr;
    T_IndexParam* vol = v->FindIndexParamByName(u"VOLFS");
    v->OnVDataMerchKLineUpdate(m, 0);
    return m->FindMerchKLineNode(EKTBDay, index, days) && days && days->m_KLines.GetSize() > 0 && vol &&
           vol->aIndexLines.GetSize() > 0 && vol->aIndexLines[0]->m_pNodes &&
           vol->aIndexLines[0]->m_pNodes->GetSize() > 200;
  }));
  v->OnVDataMerchKLineUpdate(m, 0);
  qtclock::Advance(500);
  Pump();
  for (int i = 0; i < 2; ++i) {  // the axes take their widths from the first drawing
    v->RedrawAll();
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
  // one merch name in the title: the price line's, with its value
  EXPECT_EQ(v->m_pRegionMain->GetTitle().Find(v->GetMainNode()->m_pKLinesShow->GetName()), -1)
      << qtstr::ToUtf8(v->m_pRegionMain->GetTitle());
  EXPECT_FALSE(v->GetMainNode()->m_pKLinesShow->GetName().IsEmpty());
  const auto file = std::filesystem::current_path() / "term_charts_trend_one_day.png";
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, file.u16string().c_str()));
  if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))
    std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(qtest::MatchesGolden(file, "term_charts/trend-one-day", {16, 300}));
}

}  // namespace

namespace trendtest {

// The index trend: the price and percent axes follow the index (volume or
// lead values once widened them to millions).
TEST_F(TrendTest, TheIndexTrendsAxesFollowTheIndex) {
  LogInAt(m_Server, peers::QuoteMarket::kToday + 37800);
  CIoViewTrend* v = MakeTrend(900, 600);
  ASSERT_NE(v, nullptr);
  CMerch* index = Merch(1000, m_Server.Market().MerchsOf(1000)[0]->code);
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(ShowMerch(v, index, 10));
  SaveShot(v, "trend_index");
  CChartCurve* price = v->m_pRegionMain->GetDependentCurve();
  ASSERT_NE(price, nullptr);
  // the range of the nodes as they are now (the market trades on)
  ASSERT_TRUE(v->CalcYRange(false));
  float lo = 0.f, hi = 0.f, a = 0.f, b = 0.f;
  ASSERT_TRUE(price->GetYMinMax(lo, hi));
  ASSERT_TRUE(price->CalcY(a, b));
  // symmetric about the previous close and holding the index's own moves
  const float prev = index->m_pRealtimePrice->m_fPricePrevClose;
  ASSERT_GT(prev, 1000.f);
  EXPECT_FLOAT_EQ(lo, -hi);
  EXPECT_LE(lo, a);
  EXPECT_GE(hi, b);
  const CArray<CAxisDivide>& d = v->m_pRegionMain->GetAxisYDivides();
  ASSERT_GE(d.GetSize(), 3);
  for (INT_PTR i = 0; i < d.GetSize(); ++i) {
    const float mark = std::stof(qtstr::ToUtf8(d[i].m_DivideText1.m_StrText));
    EXPECT_NEAR(mark, prev, prev * 0.05f) << qtstr::ToUtf8(d[i].m_DivideText1.m_StrText);
    EXPECT_LT(std::fabs(std::stof(qtstr::ToUtf8(d[i].m_DivideText2.m_StrText))), 5.f)
        << qtstr::ToUtf8(d[i].m_DivideText2.m_StrText);
  }
}

}  // namespace trendtest

namespace trendtest {

// The general index's trend (F3) draws its lead line in place of the average price, in a colour
// of its own: drawn in the average's colour it read as the 均线 the title names with another figure.
TEST_F(TrendTest, TheGeneralIndexsLeadLineIsDrawnInItsOwnColour) {
  CIoViewTrend* v = GeneralIndexTrendAt1030();
  ASSERT_NE(v, nullptr);
  const auto file = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures" /
                    ("trend_general_index_lead_" + std::to_string(::getpid()) + ".png");
  std::filesystem::create_directories(file.parent_path());
  auto count = [&](COLORREF clr) {
    v->RedrawAll();
    v->UpdateWindow();
    Pump();
    qtest::RgbaImage image;
    if (!QtSaveWindowImage(m_pHost->m_hWnd, file.u16string().c_str()) || !qtest::ReadPng(file, &image)) return -1;
    // the curves below the region's title row
    const CRect r = v->m_pRegionMain->GetRectCurves();
    int n = 0;
    for (int y = r.top + 20; y < r.bottom && y < image.height; ++y)
      for (int x = r.left; x < r.right && x < image.width; ++x) {
        const uint8_t* p = image.At(x, y);
        n += RGB(p[0], p[1], p[2]) == (clr & 0xFFFFFF);
      }
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return count(v->GetIoViewColor(ESCVolume)) > 40; }))
      << "no lead line in its colour: " << count(v->GetIoViewColor(ESCVolume));
  EXPECT_LT(count(v->GetIoViewColor(ECCAveragePrice)), 10) << "a line in the average's colour, which is hidden";
}

// The trend of the general index (F3): its average stays with the index in
// the price region, and the volume region's scale holds every minute's stick
// (the sticks as varied as the market's minutes).
TEST_F(TrendTest, TheGeneralIndexsAverageAndVolumesStayOnTheirScales) {
  CIoViewTrend* v = GeneralIndexTrendAt1030();
  ASSERT_NE(v, nullptr);
  CMerch* index = Merch(0, "000001");
  v->RedrawAll();
  v->UpdateWindow();
  Pump();
  SaveShot(v, "trend_general_index");
  ASSERT_TRUE(v->CalcYRange(false));
  // the average curve: every node near the index and inside the region's range
  CChartCurve* avg = nullptr;
  for (int i = 0; i < v->m_pRegionMain->GetCurveNum(); ++i) {
    CChartCurve* c = v->m_pRegionMain->GetCurve(i);
    if (c->GetNodes() && c->GetNodes()->GetName().Find(u"均线") != -1) avg = c;
  }
  ASSERT_NE(avg, nullptr);
  const CArray<CNodeData>& price = v->m_pRegionMain->GetDependentCurve()->GetNodes()->GetNodes();
  const CArray<CNodeData>& average = avg->GetNodes()->GetNodes();
  ASSERT_EQ(price.GetSize(), average.GetSize());
  for (INT_PTR i = 0; i < price.GetSize(); ++i) {
    if (!price[i].IsValid() || price[i].m_fClose <= 0.f) continue;
    EXPECT_NEAR(average[i].m_fClose, price[i].m_fClose, price[i].m_fClose * 0.02f) << i;
  }
  float lo = 0.f, hi = 0.f, a = 0.f, b = 0.f;
  ASSERT_TRUE(avg->GetYMinMax(lo, hi));
  ASSERT_TRUE(avg->CalcY(a, b));
  EXPECT_LE(lo, a);
  EXPECT_GE(hi, b);
  // the volume region
  ASSERT_GE(v->m_SubRegions.GetSize(), 1);
  CChartRegion* sub = v->m_SubRegions[0].m_pSubRegionMain;
  CChartCurve* vol = sub->GetDependentCurve();
  ASSERT_NE(vol, nullptr);
  float vlo = 0.f, vhi = 0.f;
  ASSERT_TRUE(vol->GetYMinMax(vlo, vhi));
  // every minute's stick is the market's minute, also for the minutes pushed after the view opened
  const peers::SimMerch* sim = m_Server.Market().Find(0, "000001");
  const uint32_t until = peers::QuoteMarket::kToday + 37800 + 150;
  ASSERT_TRUE(WaitFor([&] {
    if (m_Server.Market().Now() < until) m_Server.StepMarket();
    return m_Server.Market().Now() >= until && index->m_pRealtimePrice &&
           index->m_pRealtimePrice->m_TimeCurrent.m_time.GetTime() >= int64_t(until) - 30;
  }));
  Pump(50);
  v->OnVDataMerchKLineUpdate(index, 0);
  ASSERT_TRUE(v->CalcYRange(false));
  vol = nullptr;
  for (int i = 0; i < sub->GetCurveNum(); ++i)
    if (sub->GetCurve(i)->GetNodes() && sub->GetCurve(i)->GetNodes()->GetName() == u"VOLUME") vol = sub->GetCurve(i);
  ASSERT_NE(vol, nullptr);
  ASSERT_TRUE(vol->GetYMinMax(vlo, vhi));
  std::map<uint32_t, float> market;
  for (const peers::SimBar& bar : m_Server.Market().MinuteBars(sim->index, 0xFFFFFFFFu, 400))
    if (bar.time > peers::QuoteMarket::kToday) market[bar.time] = bar.volume;
  const CArray<CNodeData>& sticks = vol->GetNodes()->GetNodes();
  int compared = 0;
  float most = 0.f;
  for (const CNodeData& d : sticks) {
    if (!d.IsValid() || d.m_fClose <= 0.f) continue;
    most = std::max(most, d.m_fClose);
    auto it = market.find(d.m_iID);
    if (it == market.end() || d.m_iID + 60 > m_Server.Market().Now()) continue;  // the minute in progress
    EXPECT_FLOAT_EQ(d.m_fClose, it->second) << d.m_iID;
    ++compared;
  }
  EXPECT_GT(compared, 60);
  EXPECT_GE(vhi, most);
  EXPECT_EQ(vlo, 0.f);
}

}  // namespace trendtest

namespace trendtest {

// The lead line of the general index: a line on its own scale, every minute
// of it inside the price region.
TEST_F(TrendTest, TheLeadLineIsALineOnItsOwnScale) {
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(900, 600);
  ASSERT_NE(v, nullptr);
  CMerch* index = Merch(0, "000001");
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(ShowMerch(v, index, 30));
  ASSERT_TRUE(WaitFor([&] {
    v->UpdateBalanceCurve();
    return v->m_pLeadNodes && v->m_pLeadNodes->GetSize() > 30;
  }));
  v->RedrawAll();
  v->UpdateWindow();
  Pump();
  CChartCurve* lead = v->m_pLeadCurve;
  ASSERT_FALSE(lead->BeNoDraw());
  float lo = 0.f, hi = 0.f, a = 0.f, b = 0.f, plo = 0.f, phi = 0.f;
  ASSERT_TRUE(lead->GetYMinMax(lo, hi));
  ASSERT_TRUE(lead->CalcY(a, b));
  ASSERT_TRUE(v->m_pRegionMain->GetDependentCurve()->GetYMinMax(plo, phi));
  EXPECT_LE(lo, a);
  EXPECT_GE(hi, b);
  EXPECT_FLOAT_EQ(lo, -hi);  // about the previous close
  EXPECT_NE(hi, phi);        // not the price's scale
  // drawn as a line inside the region: every column from the first minute to
  // the last carries the pen, no row of it outside the region
  CRect client;
  v->GetClientRect(&client);
  CClientDC screen(v);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
  CBitmap* old = dc.SelectObject(&bmp);
  dc.FillSolidRect(&client, RGB(1, 2, 3));
  lead->GetDrawer()->DrawNodes(&dc, *lead);
  const CRect R = v->m_pRegionMain->GetRectCurves();
  int x0 = 0, x1 = 0;
  const int n = int(v->m_pLeadNodes->GetSize());
  ASSERT_TRUE(lead->NodePosToRegionX(0, x0));
  ASSERT_TRUE(lead->NodePosToRegionX(n - 1, x1));
  x0 = v->m_pRegionMain->RegionXToClient(x0), x1 = v->m_pRegionMain->RegionXToClient(x1);
  int gaps = 0, outside = 0;
  for (int x = x0; x <= x1; ++x) {
    int hits = 0;
    for (int y = client.top; y < client.bottom; ++y)
      if (dc.GetPixel(x, y) != RGB(1, 2, 3)) (y < R.top || y >= R.bottom) ? ++outside : ++hits;
    gaps += hits == 0;
  }
  // the balance curve: sticks from the previous close, not dots
  CChartCurve* balance = v->m_pBalanceCurve;
  ASSERT_NE(balance, nullptr);
  dc.FillSolidRect(&client, RGB(1, 2, 3));
  balance->GetDrawer()->DrawNodes(&dc, *balance);
  float base = 0.f;
  int y0 = 0, tall = 0, sticks = 0;
  ASSERT_TRUE(balance->GetPriceBaseY(base));
  ASSERT_TRUE(balance->PriceYToRegionY(base, y0));
  const CArray<CNodeData>& bn = v->m_pBalanceNodes->GetNodes();
  for (INT_PTR i = 0; i < bn.GetSize(); ++i) {
    int y = 0, x = 0;
    if (!balance->PriceYToRegionY(bn[i].m_fClose, y) || std::abs(y - y0) < 8) continue;
    ASSERT_TRUE(balance->NodePosToRegionX(int(i), x));
    x = v->m_pRegionMain->RegionXToClient(x);
    int hits = 0;
    for (int r = client.top; r < client.bottom; ++r) hits += dc.GetPixel(x, r) != RGB(1, 2, 3);
    ++tall;
    sticks += hits >= std::abs(y - y0) - 1;
  }
  dc.SelectObject(old);
  EXPECT_GT(tall, 5);
  EXPECT_EQ(sticks, tall);
  EXPECT_GT(x1 - x0, 30);
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(outside, 0);
  SaveShot(v, "trend_lead");
}

}  // namespace trendtest

namespace trendtest {

// The trend's 多日分时 and 叠加品种 sub-menus draw their items in the skin's
// menu colours (built from objects that went before the menu opened, they
// were empty grey boxes).
TEST_F(TrendTest, TheDaysAndOverlaySubMenusDrawTheirItems) {
  LogInAt(m_Server, kOpen + 3600);
  CIoViewTrend* v = MakeTrend(900, 600);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowMerch(v, Stock(1), 10));
  ApplySkinMenuColors();
  auto open = [v] { v->OnRegionMenu(v->m_pRegionMain, nullptr, 0.f, nullptr, 60, 60); };
  struct Case {
    const char* name;
    unsigned command;  // an item of the sub-menu
    size_t items;
  };
  for (const Case& c : {Case{"trend-menu-days", 35153, 10}, Case{"trend-menu-overlay", 46003, 3}}) {
    const auto files = qtest::SaveOpenMenuPictures(open, c.name, qtest::MenuHolding{c.command});
    ASSERT_EQ(files.size(), 2u) << c.name;
    qtest::ExpectMenuPicturesWithText(files, CNewMenu::m_clrMenuBk, {15, c.items}, c.name);
  }
}

}  // namespace trendtest

namespace trendtest {

// The data windows of the trend and of the K-line show their captions whole
// (成交量 and 成交额, not 成交), whatever the width of the axis they lie over.
TEST_F(TrendTest, TheDataWindowsShowTheirCaptionsWhole) {
  LogInAt(m_Server, kOpen + 1800);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowMerch(v, Stock(), 10));
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  v->OnKeyLeft();  // the cross, and with it the data window
  Pump();
  CGridCtrlSys& g = v->GetDataWindow();
  ASSERT_TRUE(g.IsWindowVisible());
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd,
                                (dir / ("trend_data_window_" + std::to_string(::getpid()) + ".png")).u16string().c_str()));
  CClientDC dc(&g);
  for (int r = 0; r < g.GetRowCount(); ++r) {
    CGridCellBase* c = g.GetCell(r, 0);
    ASSERT_NE(c, nullptr);
    CFont font;
    CFont* old = nullptr;
    if (const LOGFONT* lf = c->GetFont(); lf && font.CreateFontIndirect(lf)) old = dc.SelectObject(&font);
    const int need = dc.GetTextExtent(c->GetText()).cx;
    if (old) dc.SelectObject(old);
    EXPECT_LE(need + 2 * 2, g.GetColumnWidth(0)) << qtstr::ToUtf8(c->GetText());
    // each caption keeps the column's leading blank (价格 and 均价, written again with the cross, began on the
    // price axis under the window)
    EXPECT_EQ(CString(c->GetText()).Left(1), CString(u" ")) << r << " " << qtstr::ToUtf8(c->GetText());
  }
  CRect rc;
  g.GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), g.GetColumnWidth(0) + g.GetColumnWidth(1));
}

}  // namespace trendtest

namespace trendtest {

// The volume sub-region's average lines read in one format whether the cross
// is up or not: on the newest minute the cross shows what the title showed
// without it ("4040", not "4040.00").
TEST_F(TrendTest, TheVolumeAveragesReadAlikeWithAndWithoutTheCross) {
  LogInAt(m_Server, kOpen + 1800);
  CIoViewTrend* v = MakeTrend(800, 500);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowMerch(v, Stock(), 10));
  ASSERT_GE(v->m_SubRegions.GetSize(), 1);
  auto averages = [&] {
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    std::vector<std::string> out;
    for (const CString& t : v->m_SubRegions[0].m_pSubRegionMain->GetTitleTexts())
      if (t.Find(u"MAVOL") == 0) out.push_back(qtstr::ToUtf8(t));
    return out;
  };
  const std::vector<std::string> plain = averages();
  ASSERT_EQ(plain.size(), 2u);
  for (const std::string& t : plain) EXPECT_EQ(t.find('.'), std::string::npos) << t;
  v->OnKeyLeft();  // the cross on the newest minute
  ASSERT_TRUE(v->m_pRegionMain->IsActiveCross());
  EXPECT_EQ(averages(), plain);
  v->OnKeyLeft();
  v->OnKeyLeft();  // an earlier minute: its own figures, in the same format
  const std::vector<std::string> earlier = averages();
  ASSERT_EQ(earlier.size(), 2u);
  for (const std::string& t : earlier) EXPECT_EQ(t.find('.'), std::string::npos) << t;
}

// At the lunch break and after the close the series holds a minute filled after the close (no
// trade of its own): the volume titles are those of the last minute traded, not of that one.
TEST_F(TrendTest, AfterASessionsCloseTheVolumeTitlesAreTheLastTradedMinutes) {
  struct Case {
    uint32_t now, filled;  // the server's time, the minute filled after the close
  };
  const Case kCases[] = {{kOpen + 9000, kOpen + 7260}, {kOpen + 21600, kOpen + 19860}};  // 12:00, 15:30
  for (const Case& c : kCases) {
    SCOPED_TRACE(qtstr::ToUtf8(Hm(c.now)));
    peers::QuoteServer server;
    ASSERT_TRUE(server.Start());
    LogInAfreshAt(server, c.now);
    CIoViewTrend* v = MakeTrend(800, 500);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(ShowMerch(v, Stock(), 10));
    ASSERT_TRUE(WaitFor([&] {
      const CArray<CKLine>& s = v->GetMainNode()->m_aKLinesCompare;
      return s.GetSize() > 1 && s[s.GetSize() - 1].m_TimeCurrent.GetTime() == c.filled;
    }));
    ASSERT_GE(v->m_SubRegions.GetSize(), 1);
    CChartRegion* sub = v->m_SubRegions[0].m_pSubRegionMain;
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    // each volume line's value at the last minute traded, against its title
    const uint32_t traded = uint32_t(c.filled - 60);
    int read = 0;
    for (int i = 0; i < sub->GetCurveNum(); ++i) {
      CNodeSequence* seq = sub->GetCurve(i)->GetNodes();
      if (!seq || (seq->GetName() != u"VOLUME" && seq->GetName().Find(u"MAVOL") != 0)) continue;
      const int at = seq->LookupEx(traded);
      ASSERT_GE(at, 0) << qtstr::ToUtf8(seq->GetName());
      const float want = seq->GetNodes()[at].m_fClose;
      for (const CString& t : sub->GetTitleTexts()) {
        if (t.Find(seq->GetName() + u":") != 0) continue;
        const std::string shown = qtstr::ToUtf8(t.Mid(seq->GetName().GetLength() + 1));
        ++read;
        EXPECT_NEAR(std::atof(shown.c_str()), want, std::max(1.f, want * 1e-3f)) << qtstr::ToUtf8(t);
      }
    }
    EXPECT_EQ(read, 3);
    EndOwnLogIn();
  }
}


// After a break (the lunch break; a night session's close before the day session) the next
// session's first minutes follow the last traded before it: the volume averages at each of them
// are those of the market's minutes, no empty minute at the break counted in.
TEST_F(TrendTest, TheVolumeAveragesAfterABreakAreThoseOfTheMarketsMinutes) {
  struct Case {
    const char* name;
    int market;
    const char* code;  // "" the first exchange's A share
    uint32_t now, first;  // the moment, the session's first minute
  };
  const uint32_t day = peers::QuoteMarket::kToday;
  const Case kCases[] = {{"futures day session after the night's", 4001, "CU2403", day + 9 * 3600 + 270, day + 9 * 3600 + 60},
                         {"afternoon after the lunch break", 1, "", day + 13 * 3600 + 270, day + 13 * 3600 + 60}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    peers::QuoteServer server;
    ASSERT_TRUE(server.Start());
    LogInAfreshAt(server, c.now);
    CIoViewTrend* v = MakeTrend(800, 500);
    ASSERT_NE(v, nullptr);
    CMerch* m = *c.code ? Merch(c.market, c.code) : Stock();
    ASSERT_NE(m, nullptr);
    const peers::SimMerch* sim = server.Market().Find(c.market, qtstr::ToUtf8(m->m_StrMerchCode));
    ASSERT_NE(sim, nullptr);
    const uint32_t last = c.first + 180;  // the session's fourth minute, over at the moment
    ASSERT_TRUE(ShowMerch(v, m, 10));
    ASSERT_TRUE(WaitFor([&] {
      const CArray<CKLine>& s = v->GetMainNode()->m_aKLinesCompare;
      return s.GetSize() > 0 && s[s.GetSize() - 1].m_TimeCurrent.GetTime() > int64_t(last);
    }));
    ASSERT_GE(v->m_SubRegions.GetSize(), 1);
    CChartRegion* sub = v->m_SubRegions[0].m_pSubRegionMain;
    const std::vector<truth::Bar> minutes = truth::TodayMinutes(server.Market(), sim->index, c.now);
    int read = 0;
    for (uint32_t t = c.first; t <= last; t += 60) {
      size_t j = 0;
      while (j < minutes.size() && minutes[j].time != t) ++j;
      ASSERT_LT(j, minutes.size()) << qtstr::ToUtf8(Hm(t));
      ASSERT_GE(j, 9u);
      auto mean = [&](size_t n) {
        double sum = 0;
        for (size_t k = j + 1 - n; k <= j; ++k) sum += minutes[k].volume;
        return sum / double(n);
      };
      const std::map<CString, double> want = {{u"VOLUME", minutes[j].volume}, {u"MAVOL1", mean(5)}, {u"MAVOL2", mean(10)}};
      for (int i = 0; i < sub->GetCurveNum(); ++i) {
        CNodeSequence* seq = sub->GetCurve(i)->GetNodes();
        auto it = seq ? want.find(seq->GetName()) : want.end();
        if (it == want.end()) continue;
        const int at = seq->LookupEx(t);
        ASSERT_GE(at, 0) << qtstr::ToUtf8(seq->GetName()) << " " << qtstr::ToUtf8(Hm(t));
        EXPECT_NEAR(seq->GetNodes()[at].m_fClose, it->second, std::max(0.5, it->second * 1e-4))
            << qtstr::ToUtf8(seq->GetName()) << " at " << qtstr::ToUtf8(Hm(t));
        ++read;
      }
    }
    EXPECT_EQ(read, 12);
    EndOwnLogIn();
  }
}

}  // namespace trendtest
