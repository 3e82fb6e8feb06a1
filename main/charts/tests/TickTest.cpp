// The tick chart in a real window offscreen against the real data centre
// logged in to the loopback quote server: trades of kind 2 left out, the
// time-and-sales pages going back a session per answer, the days, the zoom
// and its panning, the day labels and pictures of one and three days.
#include <algorithm>
#include <filesystem>
#include <map>

#include "ChartCurve.h"
#include "GoldenImage.h"
#include "ChartRegion.h"
#include "IoViewTick.h"
#include "IoViewTypeLookup.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "NewMenu.h"
#include "NodeSequence.h"
#include "StringHelper.h"
#include "UtilTool.h"
#include "TrendTestSupport.h"
#include "WindowPaint.h"

using namespace trendtest;

namespace {

class TickChart : public TrendTest {
 protected:
  CIoViewTick* MakeTick(int w, int h) { return PlaceView(std::make_unique<CChartHost>(), new CIoViewTick, w, h, 1003); }
  // The day run to the open, then traded step by step until the stock has
  // `ticks` trades; the data centre logged in at that time.
  void TradeAndLogIn(size_t iStock, size_t ticks = 500) {
    peers::QuoteMarket& mk = m_Server.Market();
    mk.RunTo(kOpen + 60);
    const size_t i = mk.MerchsOf(1)[iStock]->index;
    while (mk.Ticks(i).size() < ticks && mk.Now() < mk.Today() + 86400) mk.RunTo(mk.Now() + 60);
    ASSERT_GE(mk.Ticks(i).size(), ticks);
    LogIn(m_Server);
    SyncServerTime(m_Server, mk.Quote(mk.MerchsOf(0)[0]->index).time);
  }
  bool ShowTicks(CIoViewTick* v, CMerch* m) {
    v->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    v->RefreshOrMarkPending();
    const bool ok = WaitFor([&] {
      T_MerchNodeUserData* p = v->GetMainNode();
      return p && v->m_aTradeBars.GetSize() > 100 && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 100;
    });
    if (!ok) {
      T_MerchNodeUserData* p = v->GetMainNode();
      ADD_FAILURE() << "node " << (p != nullptr) << " ticks "
                    << (m->m_pMerchTimeSales ? m->m_pMerchTimeSales->m_Ticks.GetSize() : -1) << " bars "
                    << v->m_aTradeBars.GetSize() << " shown "
                    << (p && p->m_pKLinesShow ? p->m_pKLinesShow->GetSize() : -1) << " pages " << v->m_aSentPages.size()
                    << " days " << v->m_aTradingDays.GetSize() << " compare "
                    << (p ? p->m_aKLinesCompare.GetSize() : -1);
    }
    return ok;
  }
  void Paint(CIoViewTick* v) {
    for (int i = 0; i < 2; ++i) {
      v->RedrawAll();
      v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Pump();
    }
  }
  void Save(const std::string& name) {
    const auto file = std::filesystem::current_path() / name;
    ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, file.u16string().c_str()));
    if (const char* dir = std::getenv("QTERM_PICTURE_DIR"))
      std::filesystem::copy_file(file, std::filesystem::path(dir) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(TickChart, KindTwoIsNeverShownAndThePagesGoBackASessionPerAnswerThenStop) {
  m_Server.Market().SetSpecialTradeEvery(4, 2);
  TradeAndLogIn(2);
  CIoViewTick* v = MakeTick(900, 520);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(FindIoViewTypeInfoById(33353)->m_pRuntimeClass, RUNTIME_CLASS(CIoViewTick));
  CMerch* m = Stock(2);
  v->m_aSentPages.clear();
  ASSERT_TRUE(ShowTicks(v, m));
  ASSERT_TRUE(WaitFor([&] { return v->m_aSentPages.size() >= 3; }));
  Pump(50);
  // the afternoon session, the last 50 trades, then the morning back to the day's start; no more
  ASSERT_EQ(v->m_aSentPages.size(), 3u);
  const CMarketIOCTimeInfo& day = v->m_aTradingDays[0];
  EXPECT_EQ(v->m_aSentPages[0].m_TimeStart.GetTime(), day.m_aOCTimes[2].GetTime());
  EXPECT_EQ(v->m_aSentPages[1].m_eReqTimeType, ERTYCountBefore);
  EXPECT_EQ(v->m_aSentPages[1].m_iCount, 50);
  EXPECT_EQ(v->m_aSentPages[2].m_TimeStart.GetTime(), day.m_TimeInit.m_time.GetTime());
  EXPECT_EQ(v->m_aSentPages[2].m_TimeEnd.GetTime(), day.m_aOCTimes[2].GetTime() + 60);
  EXPECT_FALSE(v->RequestEarlierTimeSales());
  // every fourth trade is of kind 2: none is in the chart or its average
  const CArray<CTick>& all = m->m_pMerchTimeSales->m_Ticks;
  int special = 0;
  for (INT_PTR i = 0; i < all.GetSize(); ++i) special += all[i].m_eTradeKind == 2;
  ASSERT_GT(special, 0);
  T_MerchNodeUserData* p = v->GetMainNode();
  const CArray<CKLine>& bars = v->m_aTradeBars;
  EXPECT_EQ(bars.GetSize(), all.GetSize() - special);
  for (INT_PTR i = 0; i < bars.GetSize(); ++i) ASSERT_NE(bars[i].m_usExtra1, 2);
  for (INT_PTR i = 0; i < p->m_aKLinesCompare.GetSize(); ++i) ASSERT_NE(p->m_aKLinesCompare[i].m_usExtra1, 2);
  double sum = 0;
  for (INT_PTR i = 0; i < bars.GetSize(); ++i) sum += bars[i].m_fPriceClose;
  EXPECT_NEAR(bars[bars.GetSize() - 1].m_fPriceAvg, sum / bars.GetSize(), 1e-3);
  // the volume indicator's values come from the view's calculation thread (which makes its curves
  // again): drawn once it has a range
  ASSERT_GE(v->m_SubRegions.GetSize(), 1);
  ASSERT_TRUE(WaitFor([&] {
    Paint(v);
    CChartCurve* volume = v->m_SubRegions[0].m_pSubRegionMain->GetDependentCurve();
    float lo = 0.f, hi = 0.f;
    return volume && volume->GetYMinMax(lo, hi) && hi > lo;
  }));
  // the merch is named once, by the price line's title
  {
    const CString name = CUtilTool::GetInistance().GetMerchNameUseLanguage(*v->m_pMerchXml);
    CString line;
    for (const CString& t : v->m_pRegionMain->GetTitleTexts()) line += t + u" ";
    const int first = line.Find(name);
    EXPECT_GE(first, 0) << qtstr::ToUtf8(line);
    EXPECT_EQ(line.Find(name, first + 1), -1) << qtstr::ToUtf8(line);
    // name, code and the newest price as one text; the average line as "均线:"
    CString price;
    price.Format(u"%.*f", m->m_iSaveDec, double(bars[bars.GetSize() - 1].m_fPriceClose));
    const std::vector<CString>& texts = v->m_pRegionMain->GetTitleTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), name + u" " + m->m_StrMerchCode + u":" + price), texts.end())
        << qtstr::ToUtf8(line);
    EXPECT_NE(line.Find(u"均线:"), -1) << qtstr::ToUtf8(line);
  }
  // the volumes and their averages are whole numbers
  for (const CString& t : v->m_SubRegions[0].m_pSubRegionMain->GetTitleTexts())
    if (t.Find(u"VOLUME:") == 0 || t.Find(u"MAVOL") == 0) {
      EXPECT_EQ(t.Find(u'.'), -1) << qtstr::ToUtf8(t);
    }
  // the volume scale is set by a stick a user sees: the tallest column of
  // stick ink inside the region reaches the row of the largest volume
  {
    CChartRegion* sub = v->m_SubRegions[0].m_pSubRegionMain;
    CChartCurve* dep = sub->GetDependentCurve();
    ASSERT_NE(dep, nullptr);
    float lo = 0.f, hi = 0.f;
    ASSERT_TRUE(dep->GetYMinMax(lo, hi));
    int yTop = 0, yBase = 0;
    ASSERT_TRUE(dep->PriceYToRegionY(hi, yTop));
    ASSERT_TRUE(dep->PriceYToRegionY(0.f, yBase));
    yTop = sub->RegionYToClient(yTop), yBase = sub->RegionYToClient(yBase);
    const CRect R = sub->GetRectCurves();
    ASSERT_GT(yBase - yTop, R.Height() / 2);
    CClientDC dc(v);
    // the ground: the most common colour right of the last trade
    std::map<COLORREF, int> seen;
    for (int x = R.right - R.Width() / 4; x < R.right; ++x)
      for (int y = R.top; y < R.bottom; ++y) ++seen[dc.GetPixel(x, y)];
    const COLORREF ground = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                            })->first;
    const COLORREF grid = v->GetIoViewColor(ESCChartAxisLine);
    int tallest = 0, at = -1;
    for (int x = R.left + 1; x < R.right - 1; ++x) {  // inside the region's border lines
      int ink = 0;
      for (int y = R.top; y < R.bottom; ++y) {
        const COLORREF c = dc.GetPixel(x, y);
        ink += c != ground && c != grid;
      }
      if (ink > tallest) tallest = ink, at = x;
    }
    EXPECT_GE(tallest, yBase - yTop - 1) << "column " << at << " of " << R.left << ".." << R.right << ", volume " << hi
                                         << " at rows " << yTop << ".." << yBase;
  }
  Save("term_charts_tick_one_day.png");
  EXPECT_TRUE(qtest::MatchesGolden(std::filesystem::current_path() / "term_charts_tick_one_day.png",
                                   "term_charts/tick-one-day", {16, 300}));
}

TEST_F(TickChart, ZoomStopsAtTwentyNodesAndCtrlLeftAtTheFirstNodePansTwentyFive) {
  TradeAndLogIn(3);
  CIoViewTick* v = MakeTick(900, 520);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowTicks(v, Stock(3)));
  Paint(v);
  EXPECT_FALSE(v->ZoomOut());  // nothing to zoom out of
  int steps = 0;
  while (steps < 100 && v->ZoomIn()) {
    Paint(v);
    ++steps;
  }
  ASSERT_LT(steps, 100);
  ASSERT_TRUE(v->IsZoomed());
  EXPECT_LE(v->m_pRegionMain->GetAxisNodes().GetSize(), CIoViewTick::kMinZoomNodes);
  EXPECT_FALSE(v->ZoomIn());
  // the cursor on the first node; Left with Ctrl pans 5 x 5 elements
  int before = -1;
  ASSERT_TRUE(v->FindElementByTime(uint32_t(v->m_TimeZoomBegin.GetTime()), before));
  ASSERT_GT(before, 30);
  v->m_pRegionMain->FlyCrossToNode(0);
  ASSERT_TRUE(v->m_pRegionMain->IsActiveCross())
      << "nodes " << v->m_pRegionMain->GetDependentCurve()->GetNodes()->GetSize() << " axis "
      << v->m_pRegionMain->GetAxisNodes().GetSize() << " steps " << steps;
  SetKeyDown(VK_CONTROL, true);
  v->OnKeyLeft();
  SetKeyDown(VK_CONTROL, false);
  int after = -1;
  ASSERT_TRUE(v->FindElementByTime(uint32_t(v->m_TimeZoomBegin.GetTime()), after));
  EXPECT_LE(after, before - 25);
  EXPECT_LT(v->m_aElementTimes[size_t(after)], v->m_aElementTimes[size_t(before)]);
  EXPECT_GE(after, before - 25 - 5);  // equal times only push it a little further
  // Space (46070) shows the whole range again
  v->SendMessage(WM_COMMAND, 46070, 0);
  EXPECT_FALSE(v->IsZoomed());
}

TEST_F(TickChart, DaysStayBetweenOneAndTenAndTheOldestDayHasALabelOnlyWhenZoomed) {
  TradeAndLogIn(4);
  CIoViewTick* v = MakeTick(900, 520);
  ASSERT_NE(v, nullptr);
  CMerch* m = Stock(4);
  ASSERT_TRUE(ShowTicks(v, m));
  struct Case {
    int asked, got;
  };
  for (const Case& c : {Case{11, 10}, Case{0, 1}, Case{3, 3}}) {
    v->SetTickDays(c.asked, true);
    EXPECT_EQ(v->GetTickDays(), c.got) << c.asked;
  }
  // the day bars give the two earlier days
  ASSERT_TRUE(WaitFor([&] {
    v->OnVDataMerchKLineUpdate(m, 0);
    return v->m_aTradingDays.GetSize() == 3;
  }));
  Paint(v);
  auto dayLabels = [&] {
    std::vector<CString> out;
    const CArray<CAxisDivide>& d = v->m_pRegionMain->GetAxisXDivides();
    for (INT_PTR i = 0; i < d.GetSize(); ++i)
      if (d[i].m_eLevelLine == 1 && d[i].m_DivideText1.m_StrText.Find(u'/') > 0)
        out.push_back(d[i].m_DivideText1.m_StrText);
    return out;
  };
  auto label = [](const CMarketIOCTimeInfo& day) {
    const CGmtTime t = day.m_TimeInit.m_time;
    CString s;
    s.Format(u"%02d/%02d", t.GetMonth(), t.GetDay());
    return s;
  };
  // the oldest of three days has no label while the whole range shows
  EXPECT_EQ(dayLabels(), (std::vector<CString>{label(v->m_aTradingDays[1]), label(v->m_aTradingDays[0])}));
  EXPECT_NE(v->m_pRegionMain->GetTitle().Find(u"【最近3日】"), -1);
  Save("term_charts_tick_three_days.png");
  // zoomed from the first element of the middle day: that day, first shown, is labelled
  const int64_t middle = v->m_aTradingDays[1].m_TimeInit.m_time.GetTime();
  size_t first = 0;
  while (first < v->m_aElementTimes.size() && v->m_aElementTimes[first] < middle) ++first;
  ASSERT_LT(first + 100, v->m_aElementTimes.size());
  v->m_TimeZoomBegin = CGmtTime(int64_t(v->m_aElementTimes[first]));
  v->m_TimeZoomEnd = CGmtTime(int64_t(v->m_aElementTimes[first + 100]));
  v->OnVDataMerchTimeSalesUpdate(m, 0);
  Paint(v);
  const std::vector<CString> zoomed = dayLabels();
  ASSERT_FALSE(zoomed.empty());
  EXPECT_EQ(zoomed[0], label(v->m_aTradingDays[1]));
  // Alt+0 through the key filter: ten days
  MSG msg{};
  msg.hwnd = v->m_hWnd;
  msg.message = WM_SYSCHAR;
  msg.wParam = '0';
  EXPECT_TRUE(v->PreTranslateMessage(&msg));
  EXPECT_EQ(v->GetTickDays(), 10);
}

}  // namespace

namespace {

TEST_F(TickChart, AddingASubRegionPicksMacdThenKdjThenTheFirstAllowedIndicator) {
  TradeAndLogIn(6, 200);
  CIoViewTick* v = MakeTick(900, 700);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(ShowTicks(v, Stock(6)));
  v->m_pRegionPick = v->m_pRegionMain;
  auto lastIndicator = [&] {
    CStringArray names;
    v->GetRegionIndexNames(v->m_SubRegions[v->m_SubRegions.GetSize() - 1].m_pSubRegionMain, names);
    return names.GetSize() ? names[0] : CString();
  };
  v->SendMessage(0x640, WPARAM(-5), 0);
  ASSERT_EQ(v->GetSubRegionCount(), 2);
  EXPECT_EQ(lastIndicator(), CString(u"MACD"));
  v->SendMessage(0x640, WPARAM(-5), 0);
  ASSERT_EQ(v->GetSubRegionCount(), 3);
  EXPECT_EQ(lastIndicator(), CString(u"KDJ"));
  v->SendMessage(0x640, WPARAM(-5), 0);
  ASSERT_EQ(v->GetSubRegionCount(), 4);
  CStringArray allowed, used;
  allowed.Copy(v->m_aMenuNames);
  used.Add(u"VOLFS");
  used.Add(u"MACD");
  used.Add(u"KDJ");
  CIoViewChart::ExcludeNames(allowed, used);
  ASSERT_GT(allowed.GetSize(), 0);
  EXPECT_EQ(lastIndicator(), allowed[0]);
  // the selected sub-region goes with -6
  v->m_pRegionPick = v->m_SubRegions[3].m_pSubRegionMain;
  v->SendMessage(0x640, WPARAM(-6), 0);
  EXPECT_EQ(v->GetSubRegionCount(), 3);
}

}  // namespace

namespace {

TEST_F(TickChart, WithoutAMerchTheTickAndTrendChartsShowTheirFramesAndTitles) {
  CIoViewTick* v = MakeTick(600, 400);
  ASSERT_NE(v, nullptr);
  v->UpdateMainTitle();
  EXPECT_EQ(v->m_pRegionMain->GetTitle(), CString(u"闪电图"));
  EXPECT_FALSE(v->ZoomIn());
  EXPECT_FALSE(v->RequestEarlierTimeSales());
  CNewMenu menu;
  menu.CreatePopupMenu();
  EXPECT_FALSE(v->BuildContextMenu(menu, v->m_pRegionMain));  // no merch: no menu
  menu.DestroyMenu();
  Paint(v);
  Save("term_charts_tick_empty.png");
  DestroyChart();
  CIoViewTrend* t = MakeTrend(600, 400);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_aTrendBtns.size(), 0u);  // the row comes with the first merch
  t->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  Save("term_charts_trend_empty.png");
}

}  // namespace
