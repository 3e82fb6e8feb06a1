// The index trend view in a window offscreen against the real data centre
// logged in to the loopback quote server: the index of a merch, the points
// built from minute K-lines, the 242 points of the time axis and its labels,
// the day change, the keys, the element and a picture.
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>

#include "ChartAttributes.h"
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartTestSupport.h"
#include "GoldenImage.h"
#include "GridQuoteCells.h"
#include "IoViewExpTrend.h"
#include "Market.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "NodeSequence.h"
#include "QuoteMarket.h"
#include "StringHelper.h"
#include "TempInstall.h"
#include "Truth.h"
#include "WindowPaint.h"

using namespace chtest;

namespace {

class ExpTrend : public ChartTest {
 protected:
  void TearDown() override {
    DestroyChart();
    m_pServer.reset();
    ChartTest::TearDown();
  }
  // Logged in with the market at `t` (by default the simulated day has run past its close).
  bool Start(uint32_t t = peers::QuoteMarket::kToday + 16 * 3600) {
    m_pServer = std::make_unique<peers::QuoteServer>();
    if (!m_pServer->Start()) return false;
    m_pServer->Market().RunTo(t);
    LogIn(*m_pServer);
    if (HasFatalFailure()) return false;
    CMmiReqRealtimePrice req;
    req.m_iMarketId = 0;
    req.m_StrMerchCode = u"000001";
    m_pHarness->Center().RequestData(&req, -1, 0);
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          return m_pHarness->Center().GetServerTime().GetTime() >= t;
        },
        20000);
  }
  CIoViewExpTrend* Make(int w, int h) { return PlaceView(std::make_unique<CChartHost>(), new CIoViewExpTrend, w, h); }
  bool WaitForPoints(CIoViewExpTrend* v, uint32_t ms = 20000) {
    return calchubtest::CCalchubHarness::PumpUntil(
        [&] {
          Pump(5);
          T_MerchNodeUserData* p = v->GetMainNode();
          return p && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() > 0;
        },
        ms);
  }
  std::unique_ptr<peers::QuoteServer> m_pServer;
};

TEST_F(ExpTrend, AMerchShowsTheIndexOfItsMarketAndTheSameIndexIsNotRebuilt) {
  ASSERT_TRUE(Start());
  CAbsCenterManager* c = &m_pHarness->Center();
  CMerch* sme = Merch(1004, "002001");
  CMerch* sz = Merch(1001, "000001");
  CMerch* sh = Merch(1, "600000");
  ASSERT_TRUE(sme && sz && sh);
  ASSERT_EQ(sme->m_pMarket->m_pBreed->m_iBreedId, 1);
  EXPECT_EQ(CIoViewExpTrend::FindMarketIndexMerchIn(c, sme)->m_StrMerchCode, CString(u"399101"));
  EXPECT_EQ(CIoViewExpTrend::FindMarketIndexMerchIn(c, sz)->m_StrMerchCode, CString(u"399001"));
  CMerch* shIndex = CIoViewExpTrend::FindMarketIndexMerchIn(c, sh);
  EXPECT_EQ(shIndex->m_StrMerchCode, CString(u"000001"));
  EXPECT_EQ(shIndex->m_iMarketId, 0);
  EXPECT_EQ(CIoViewExpTrend::FindMarketIndexMerchIn(nullptr, sh), nullptr);

  CIoViewExpTrend* v = Make(900, 500);
  ASSERT_NE(v, nullptr);
  v->OnVDataMerchChanged(sz->m_iMarketId, sz->m_StrMerchCode, sz);
  ASSERT_NE(v->GetMainNode(), nullptr);
  v->RequestViewData();
  EXPECT_EQ(v->GetIoViewMerch()->m_StrMerchCode, CString(u"399001"));
  ASSERT_TRUE(WaitForPoints(v));
  T_MerchNodeUserData* node = v->GetMainNode();
  // another stock of the same index changes nothing
  CMerch* sz2 = Merch(1001, "000002");
  v->OnVDataMerchChanged(sz2->m_iMarketId, sz2->m_StrMerchCode, sz2);
  EXPECT_EQ(v->GetMainNode(), node);
  EXPECT_EQ(v->m_MerchParamArray.GetSize(), 1);
  // the element carries no K-line settings
  TiXmlDocument d;
  d.Parse(qtstr::ToUtf8(v->ToXml()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(d.RootElement(), nullptr);
  EXPECT_STREQ(d.RootElement()->Attribute(qtstr::ToUtf8(CString(KIoViewChartKLineInterval)).c_str()), "-1");
  EXPECT_STREQ(d.RootElement()->Attribute(qtstr::ToUtf8(CString(KIoViewChartKLineDrawType)).c_str()), "-1");
  EXPECT_STREQ(d.RootElement()->Attribute(qtstr::ToUtf8(CString(KIoViewChartNodeNumber)).c_str()), "0");
}

TEST_F(ExpTrend, PointsRepeatAMissingMinuteAndStartAtTheReferencePrice) {
  ASSERT_TRUE(Start());
  CMerch* idx = Merch(0, "000001");
  ASSERT_NE(idx, nullptr);
  T_MerchNodeUserData node(idx);
  CMarketIOCTimeInfo info;
  ASSERT_TRUE(idx->m_pMarket->GetRecentTradingDay(m_pHarness->Center().GetServerTime(), info, *idx));
  node.m_TrendTradingDayInfo.Set(idx, info);
  node.m_TrendTradingDayInfo.RecalcPrice(idx);
  const float refer = node.m_TrendTradingDayInfo.GetPrevReferPrice();
  const int64_t open = info.m_TimeOpen.m_time.GetTime();
  // bars at the second and fourth minute: the first is the reference, the
  // third repeats the second with no volume
  CArray<CKLine> bars;
  for (int64_t t : {open + 60, open + 180}) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(t);
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceAvg = 3000.f + float(t - open);
    k.m_fVolume = 500.f;
    k.m_fAmount = 9000.f;
    bars.Add(k);
  }
  CArray<CKLine> points;
  const CGmtTime now(open + 240);
  ASSERT_EQ(CIoViewExpTrend::BuildTrendPoints(&node, now, bars.GetData(), 2, points),
            CIoViewExpTrend::BuildResult::Done);
  ASSERT_EQ(points.GetSize(), 5);
  EXPECT_EQ(points[0].m_fPriceClose, refer);
  EXPECT_EQ(points[0].m_TimeCurrent.GetTime(), open);
  EXPECT_EQ(points[1].m_fPriceClose, 3060.f);
  EXPECT_EQ(points[2].m_fPriceClose, 3060.f);
  EXPECT_EQ(points[2].m_fVolume, 0.f);
  EXPECT_EQ(points[2].m_TimeCurrent.GetTime(), open + 120);
  EXPECT_EQ(points[3].m_fPriceClose, 3180.f);
  EXPECT_EQ(points[4].m_fVolume, 0.f);
  // inside the fourth minute its bar (stamped with the minute's end) is the newest point, as it trades
  ASSERT_EQ(CIoViewExpTrend::BuildTrendPoints(&node, CGmtTime(open + 150), bars.GetData(), 2, points),
            CIoViewExpTrend::BuildResult::Done);
  ASSERT_EQ(points.GetSize(), 4);
  EXPECT_EQ(points[3].m_fPriceClose, 3180.f);
  EXPECT_EQ(points[3].m_TimeCurrent.GetTime(), open + 180);
  // after the close the day is whole: one point per session minute; the afternoon's open (13:00, the
  // 122nd point) is no minute of the market, the only point filled after a session's close
  std::vector<int> afterClose;
  ASSERT_EQ(CIoViewExpTrend::BuildTrendPoints(&node, CGmtTime(info.m_TimeEnd.m_time.GetTime()), bars.GetData(), 2,
                                              points, &afterClose),
            CIoViewExpTrend::BuildResult::Done);
  EXPECT_EQ(points.GetSize(), 242);
  EXPECT_EQ(afterClose, std::vector<int>{121});
  EXPECT_EQ(points[121].m_TimeCurrent.GetTime() - points[120].m_TimeCurrent.GetTime(), 90 * 60);
  // no bars: done and empty; no trading day: failed
  EXPECT_EQ(CIoViewExpTrend::BuildTrendPoints(&node, now, nullptr, 0, points), CIoViewExpTrend::BuildResult::Done);
  EXPECT_EQ(points.GetSize(), 0);
  T_MerchNodeUserData bare(idx);
  EXPECT_EQ(CIoViewExpTrend::BuildTrendPoints(&bare, now, bars.GetData(), 2, points),
            CIoViewExpTrend::BuildResult::Failed);
}

TEST_F(ExpTrend, TheTimeAxisHas242PointsTheKeysWrapAndANewDayClears) {
  ASSERT_TRUE(Start());
  CIoViewExpTrend* v = Make(900, 500);
  ASSERT_NE(v, nullptr);
  CMerch* sh = Merch(1, "600001");
  v->OnVDataMerchChanged(sh->m_iMarketId, sh->m_StrMerchCode, sh);
  v->RequestViewData();
  ASSERT_TRUE(WaitForPoints(v));
  CArray<CAxisNode> nodes;
  CArray<CAxisDivide> divides;
  ASSERT_TRUE(v->CalcTimeAxis(nodes, divides));
  EXPECT_EQ(nodes.GetSize(), 242);
  // labels: the opens and the last close first, then hours, then half hours
  std::vector<std::pair<CString, int>> labels;
  for (INT_PTR i = 0; i < divides.GetSize(); ++i)
    labels.emplace_back(divides[i].m_DivideText1.m_StrText, divides[i].m_eLevelLine);
  const std::vector<std::pair<CString, int>> want = {
      {u"09:30", 1}, {u"10:00", 7}, {u"10:30", 15}, {u"11:00", 7}, {u"11:30", 15}, {u"13:00", 3},
      {u"13:30", 15}, {u"14:00", 7}, {u"14:30", 15}, {u"15:00", 1}};
  EXPECT_EQ(labels, want);
  EXPECT_TRUE(divides[0].m_DivideText1.m_uiTextAlign & DT_LEFT || divides[0].m_DivideText1.m_uiTextAlign == 0x24);
  EXPECT_TRUE(divides[divides.GetSize() - 1].m_DivideText1.m_uiTextAlign & DT_RIGHT);

  // Left from nothing shows the last point; Right on the last wraps to the first
  v->RedrawAll();
  v->UpdateWindow();
  Pump();
  const int n = v->GetMainNode()->m_pKLinesShow->GetSize();
  v->OnKeyLeft();
  EXPECT_EQ(v->m_pRegionMain->GetCrossNodePos(), n - 1);
  v->OnKeyRight();
  EXPECT_EQ(v->m_pRegionMain->GetCrossNodePos(), 0);
  v->OnKeyLeft();
  EXPECT_EQ(v->m_pRegionMain->GetCrossNodePos(), n - 1);
  // Up, Down and the Ctrl keys change nothing
  T_MerchNodeUserData* p = v->GetMainNode();
  const long shown = p->m_iShowCountInFullList;
  v->OnKeyUp();
  v->OnKeyDown();
  v->OnKeyCtrlLeft(3);
  EXPECT_FALSE(v->OnKeyCtrlRight(3));
  EXPECT_EQ(p->m_iShowCountInFullList, shown);

  // a day that is over: the forced update clears the points and takes today's
  const CGmtTime today = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time;
  CMarketIOCTimeInfo old = p->m_TrendTradingDayInfo.m_MarketIOCTime;
  old.m_TimeInit.m_time = CGmtTime(today.GetTime() - 3 * 86400);
  p->m_TrendTradingDayInfo.Set(p->m_pMerchNode, old);
  v->OnVDataForceUpdate();
  EXPECT_EQ(p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit.m_time, today);
}

TEST_F(ExpTrend, TheIndicatorSwitchStepsThroughTheAllowedNamesAndStopsAtTheEnds) {
  ASSERT_TRUE(Start());
  CIoViewExpTrend* v = Make(900, 500);
  ASSERT_NE(v, nullptr);
  CMerch* sh = Merch(1, "600002");
  v->OnVDataMerchChanged(sh->m_iMarketId, sh->m_StrMerchCode, sh);
  v->RequestViewData();
  ASSERT_TRUE(WaitForPoints(v));
  ASSERT_EQ(v->m_SubRegions.GetSize(), 1);
  CChartRegion* sub = v->m_SubRegions[0].m_pSubRegionMain;
  CStringArray names;
  names.RemoveAll();
  v->GetRegionIndexNames(sub, names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0].CompareNoCase(u"VOLFS"), 0);
  v->m_pRegionPick = sub;
  v->SendMessage(CIoViewChart::kMsgTitleButton, WPARAM(-8), 0);
  names.RemoveAll();
  v->GetRegionIndexNames(sub, names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_NE(names[0].CompareNoCase(u"VOLFS"), 0);
  const CString next = names[0];
  v->SendMessage(CIoViewChart::kMsgTitleButton, WPARAM(-7), 0);
  names.RemoveAll();
  v->GetRegionIndexNames(sub, names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0].CompareNoCase(u"VOLFS"), 0);
  // unknown codes do nothing
  v->SendMessage(CIoViewChart::kMsgTitleButton, WPARAM(-4), 0);
  names.RemoveAll();
  v->GetRegionIndexNames(sub, names);
  EXPECT_EQ(names[0].CompareNoCase(u"VOLFS"), 0);
  (void)next;

  v->RedrawAll();
  v->UpdateWindow();
  Pump();
  // the corner below the left axis holds the whole date of the day
  {
    CClientDC dc(v);
    CFont* old = dc.SelectObject(v->GetIoViewFontObject(ESFNormal));
    const int date = dc.GetTextExtent(CString(u"00/00/00")).cx;
    dc.SelectObject(old);
    ASSERT_NE(v->m_pRegionLeftBottom, nullptr);
    EXPECT_GE(v->m_pRegionLeftBottom->GetRectCurves().Width(), date);
  }
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const auto shot = dir / ("exptrend_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
}

}  // namespace

namespace {

// The cross cursor's data window: 14 rows in one column, captions with their
// values below, the price rows coloured by their sign, the amount in its colour.
TEST_F(ExpTrend, TheDataWindowHoldsFourteenRowsWithSignColouredValues) {
  ASSERT_TRUE(Start());
  CIoViewExpTrend* v = Make(900, 500);
  ASSERT_NE(v, nullptr);
  CMerch* sh = Merch(1, "600004");
  v->OnVDataMerchChanged(sh->m_iMarketId, sh->m_StrMerchCode, sh);
  v->RequestViewData();
  ASSERT_TRUE(WaitForPoints(v));
  T_MerchNodeUserData* p = v->GetMainNode();
  const int last = static_cast<int>(p->m_pKLinesShow->GetSize()) - 1;
  v->OnCrossCursorMove(v->m_pRegionMain, last, nullptr, 0.f, true);
  CGridCtrlSys& g = v->GetDataWindow();
  ASSERT_EQ(g.GetRowCount(), 14);
  EXPECT_TRUE(g.IsWindowVisible());
  const char16_t* captions[] = {u" 价格", u" 均价", u" 涨跌", u" 涨幅", u"成交量", u" 金额"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g.GetItemText(2 + 2 * i, 0), CString(captions[i])) << i;
    EXPECT_FALSE(g.GetItemText(3 + 2 * i, 0).IsEmpty()) << i;
  }
  for (int r : {0, 1, 3, 5, 7, 9}) EXPECT_NE(dynamic_cast<CGridCellSymbol*>(g.GetCell(r, 0)), nullptr) << r;
  EXPECT_EQ(dynamic_cast<CGridCellSymbol*>(g.GetCell(11, 0)), nullptr);
  EXPECT_EQ(g.GetItemFgColour(11, 0), v->GetIoViewColor(ESCVolume));
  EXPECT_EQ(g.GetItemFgColour(13, 0), v->GetIoViewColor(ESCAmount));
  v->OnCrossCursorMove(v->m_pRegionMain, last, nullptr, 0.f, false);
  EXPECT_FALSE(g.IsWindowVisible());
}

}  // namespace

namespace {

// Opened at 10:30: the price axis is centred on
// the index's previous close (its middle mark, the rises above it), and the
// title names the index once.
TEST_F(ExpTrend, ThePriceAxisStandsOnThePreviousCloseAndTheTitleNamesTheIndexOnce) {
  m_pServer = std::make_unique<peers::QuoteServer>();
  ASSERT_TRUE(m_pServer->Start());
  m_pServer->Market().RunTo(peers::QuoteMarket::kToday + 37800);
  LogIn(*m_pServer);
  ASSERT_FALSE(HasFatalFailure());
  CIoViewExpTrend* v = Make(900, 500);
  ASSERT_NE(v, nullptr);
  CMerch* sh = Merch(1, "600001");
  CMerch* idx = Merch(0, "000001");
  ASSERT_TRUE(sh && idx);
  v->OnVDataMerchChanged(sh->m_iMarketId, sh->m_StrMerchCode, sh);
  v->RequestViewData();
  ASSERT_TRUE(WaitForPoints(v));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return Pump(5), idx->m_pRealtimePrice != nullptr; }));
  Pump();
  v->RedrawAll();
  v->UpdateWindow();
  Pump();
  const auto dir = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(dir);
  const auto shot = dir / ("exptrend_1030_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  const peers::SimQuote q = m_pServer->Market().Quote(m_pServer->Market().Find(0, "000001")->index);
  CChartCurve* dep = v->m_pRegionMain->GetDependentCurve();
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(dep->GetYMinMax(lo, hi));
  EXPECT_NEAR((lo + hi) / 2.f, q.prevClose, 0.01f) << lo << " " << hi;
  // the middle mark is the previous close
  const CArray<CAxisDivide>& d = v->m_pRegionMain->GetAxisYDivides();
  ASSERT_GE(d.GetSize(), 3);
  const CString mid = d[d.GetSize() / 2].m_DivideText1.m_StrText;
  EXPECT_NEAR(std::stof(qtstr::ToUtf8(mid)), q.prevClose, 0.06f) << qtstr::ToUtf8(mid);
  // the name once in the title line
  const CString name = idx->m_StrMerchName;
  std::string line;
  int times = 0;
  for (const CString& t : v->m_pRegionMain->GetTitleTexts()) {
    line += qtstr::ToUtf8(t) + "|";
    for (int at = t.Find(name); at != -1; at = t.Find(name, at + 1)) ++times;
  }
  EXPECT_EQ(times, 1) << line;
  EXPECT_NE(line.find("均线"), std::string::npos) << line;
}

}  // namespace

namespace {

// In each minute's column the average line's ink lies where the price marks put the index's
// average so far (its day's level over its volume, from the market's record): opened at 09:40, and
// again when the minutes up to 10:30 have come (the price has left the first minutes' range).
TEST_F(ExpTrend, TheAverageLineIsDrawnWhereThePriceMarksPutTheIndexsAverage) {
  m_pServer = std::make_unique<peers::QuoteServer>();
  ASSERT_TRUE(m_pServer->Start());
  m_pServer->Market().RunTo(peers::QuoteMarket::kToday + 34800);
  LogIn(*m_pServer);
  ASSERT_FALSE(HasFatalFailure());
  CIoViewExpTrend* v = Make(900, 500);
  ASSERT_NE(v, nullptr);
  CMerch* sh = Merch(1, "600001");
  CMerch* idx = Merch(0, "000001");
  ASSERT_TRUE(sh && idx);
  v->OnVDataMerchChanged(sh->m_iMarketId, sh->m_StrMerchCode, sh);
  v->RequestViewData();
  ASSERT_TRUE(WaitForPoints(v));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return Pump(5), idx->m_pRealtimePrice != nullptr; }));
  const peers::QuoteMarket& market = m_pServer->Market();
  const size_t sim = market.Find(0, "000001")->index;

  // the minutes judged, and what is wrong in them
  auto judge = [&](int* judged) {
    Pump();
    v->RedrawAll();
    v->UpdateWindow();
    Pump();
    // the truth: the index's average at the end of each of today's minutes (the last is in progress)
    const std::vector<truth::Bar> minutes = truth::TodayMinutes(market, sim);
    const std::vector<double> line = truth::AverageLine(market, sim);
    std::map<uint32_t, double> average;
    for (size_t i = 0; i + 1 < minutes.size() && i < line.size(); ++i) average[minutes[i].time] = line[i];
    // the price marks: the lowest and the highest with a figure, at their drawn height
    CChartRegion* main = v->m_pRegionMain;
    const CArray<CAxisDivide>& marks = main->GetAxisYDivides();
    std::optional<std::pair<double, int>> low, high;
    for (INT_PTR i = 0; i < marks.GetSize(); ++i) {
      const std::string text = qtstr::ToUtf8(marks[i].m_DivideText1.m_StrText);
      if (text.empty()) continue;
      const std::pair<double, int> mark{std::stod(text), main->RegionYToClient(marks[i].m_iPosPixel)};
      if (!low || mark.first < low->first) low = mark;
      if (!high || mark.first > high->first) high = mark;
    }
    if (!low || !high || high->first <= low->first) return std::string("no two price marks");
    auto markY = [&](double value) {
      return low->second + (value - low->first) * (high->second - low->second) / (high->first - low->first);
    };
    // the view as drawn, and the average line's colour
    CChartCurve* avg = nullptr;
    for (int i = 0; i < main->GetCurveNum(); ++i)
      if (CChartDrawer* d = main->GetCurve(i)->GetDrawer(); d && d->GetDrawStyle() == CChartDrawer::EKDSAvgPrice)
        avg = main->GetCurve(i);
    if (!avg) return std::string("no average curve");
    const COLORREF colour = avg->GetDrawer()->GetTitleColor(*avg);
    CRect client;
    v->GetClientRect(&client);
    CClientDC screen(v);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bmp);
    if (!PrintWindow(v->m_hWnd, dc.GetSafeHdc(), PW_CLIENTONLY)) return std::string("not printed");
    const CRect plot = main->GetRectCurves();
    CChartCurve* price = main->GetDependentCurve();
    const CArray<CNodeData>& points = price->GetNodes()->GetNodes();
    std::string wrong;
    *judged = 0;
    for (INT_PTR i = 1; i < points.GetSize(); ++i) {
      auto it = average.find(static_cast<uint32_t>(points[i].m_iID));
      int x = 0;
      if (it == average.end() || !price->NodePosToRegionX(static_cast<int>(i), x)) continue;
      x = main->RegionXToClient(x);
      const double want = markY(it->second);
      int nearest = -1;
      for (int y = plot.top; y < plot.bottom; ++y)
        if (dc.GetPixel(x, y) == colour && (nearest < 0 || std::abs(y - want) < std::abs(nearest - want))) nearest = y;
      ++*judged;
      if (nearest < 0 || std::abs(nearest - want) > 3)
        wrong += " minute " + std::to_string(i) + ": ink at y " + std::to_string(nearest) + ", the average " +
                 std::to_string(it->second) + " at y " + std::to_string(static_cast<int>(want)) + ";";
    }
    dc.SelectObject(old);
    return wrong;
  };
  int judged = 0;
  std::string wrong = judge(&judged);
  EXPECT_GE(judged, 8);
  EXPECT_TRUE(wrong.empty()) << "at 09:40:" << wrong.substr(0, 600);

  // the market on to 10:30, and the minutes up to it asked for (the view's minute timer)
  const uint32_t until = peers::QuoteMarket::kToday + 37800;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        if (m_pServer->Market().Now() < until) m_pServer->StepMarket();
        Pump(5);
        return m_pServer->Market().Now() >= until && idx->m_pRealtimePrice &&
               idx->m_pRealtimePrice->m_TimeCurrent.m_time.GetTime() >= int64_t(until) - 30;
      },
      60000));
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        v->OnVDataMerchKLineUpdate(idx, 0);
        Pump(5);
        T_MerchNodeUserData* p = v->GetMainNode();
        return p && p->m_pKLinesShow && p->m_pKLinesShow->GetSize() >= 55;
      },
      60000));
  wrong = judge(&judged);
  EXPECT_GE(judged, 50);
  EXPECT_TRUE(wrong.empty()) << "at 10:30:" << wrong.substr(0, 600);
}

}  // namespace

namespace {

// After the lunch break the afternoon's first minutes follow the morning's last: the volume and its
// averages at 13:01-13:04 are those of the index's own minutes, no empty minute at the break counted in.
TEST_F(ExpTrend, TheVolumeAveragesAfterTheLunchBreakAreThoseOfTheIndexsMinutes) {
  const uint32_t now = peers::QuoteMarket::kToday + 13 * 3600 + 270,
                 first = peers::QuoteMarket::kToday + 13 * 3600 + 60;
  ASSERT_TRUE(Start(now));
  CIoViewExpTrend* v = Make(900, 500);
  ASSERT_NE(v, nullptr);
  CMerch* sh = Merch(1, "600001");
  ASSERT_NE(sh, nullptr);
  v->OnVDataMerchChanged(sh->m_iMarketId, sh->m_StrMerchCode, sh);
  v->RequestViewData();
  const uint32_t last = first + 180;  // the afternoon's fourth minute, over at the moment
  auto newest = [&]() -> int64_t {
    T_MerchNodeUserData* p = v->GetMainNode();
    const CArray<CKLine>* s = p ? &p->m_aKLinesCompare : nullptr;
    return s && s->GetSize() > 0 ? (*s)[s->GetSize() - 1].m_TimeCurrent.GetTime() : 0;
  };
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return newest() >= int64_t(last);
      },
      20000))
      << "newest point " << newest() - int64_t(first) << " s after 13:01";
  ASSERT_GE(v->m_SubRegions.GetSize(), 1);
  CChartRegion* sub = v->m_SubRegions[0].m_pSubRegionMain;
  const peers::SimMerch* sim = m_pServer->Market().Find(0, "000001");
  const std::vector<truth::Bar> minutes = truth::TodayMinutes(m_pServer->Market(), sim->index, now);
  int read = 0;
  std::string names;
  for (int i = 0; i < sub->GetCurveNum(); ++i)
    if (CNodeSequence* seq = sub->GetCurve(i)->GetNodes()) names += qtstr::ToUtf8(seq->GetName()) + " ";
  for (uint32_t t = first; t <= last; t += 60) {
    size_t j = 0;
    while (j < minutes.size() && minutes[j].time != t) ++j;
    ASSERT_LT(j, minutes.size()) << t;
    ASSERT_GE(j, 9u);
    auto mean = [&](size_t n) {
      double sum = 0;
      for (size_t k = j + 1 - n; k <= j; ++k) sum += minutes[k].volume;
      return sum / double(n);
    };
    const std::map<CString, double> want = {
        {u"VOLUME", minutes[j].volume}, {u"MAVOL1", mean(5)}, {u"MAVOL2", mean(10)}};
    for (int i = 0; i < sub->GetCurveNum(); ++i) {
      CNodeSequence* seq = sub->GetCurve(i)->GetNodes();
      auto it = seq ? want.find(seq->GetName()) : want.end();
      if (it == want.end()) continue;
      const int at = seq->LookupEx(t);
      ASSERT_GE(at, 0) << qtstr::ToUtf8(seq->GetName()) << " at minute " << (t - first) / 60 + 1;
      EXPECT_NEAR(seq->GetNodes()[at].m_fClose, it->second, std::max(0.5, it->second * 1e-4))
          << qtstr::ToUtf8(seq->GetName()) << " at 13:0" << (t - first) / 60 + 1;
      ++read;
    }
  }
  EXPECT_EQ(read, 12) << "curves: " << names;
}

}  // namespace
