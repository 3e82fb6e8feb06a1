// The K-line view's marks at single bars against the real data centre: the
// trading system's signals (only exactly 1.0, stacked), the strategy trades
// and their count, and an axis that lags the nodes (one rebuild, no more).
#include <gtest/gtest.h>

#include <fstream>

#include "BalloonMsg.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "IndexOutArray.h"
#include "MerchKLineNode.h"
#include "KLineTestSupport.h"
#include "MachineZone.h"
#include "RealtimePrice.h"
#include "Language.h"
#include "Merch.h"
#include "StringHelper.h"
#include "WeightData.h"
#include "NodeSequence.h"
#include "WindowPaint.h"

namespace klinetest {

class KLineMarksTest : public KLineTest {
 protected:
  CTestKLine* Shown() {
    if (!StartServer()) return nullptr;
    CTestKLine* k = MakeKLine(900, 520);
    if (!k) return nullptr;
    CMerch* m = Stock(12);
    k->OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    k->RequestViewData();
    if (!WaitForKLineBars(k, 100)) return nullptr;
    Paint(k);
    return k;
  }
  void Paint(CIoViewKLine* k) {
    k->RedrawAll();
    k->UpdateWindow();
    Pump();
  }
  static std::vector<CIoViewKLine::T_ChartMark> Of(CIoViewKLine* k, CIoViewKLine::E_MarkKind e) {
    std::vector<CIoViewKLine::T_ChartMark> v;
    for (const auto& m : k->m_aChartMarks)
      if (m.eKind == e) v.push_back(m);
    return v;
  }
  static void SetLine(T_IndexOut& o, const char16_t* name, int n) {
    o.StrName = name;
    o.iPointNum = n;
    o.pPoint = new float[size_t(n)];
    for (int i = 0; i < n; ++i) o.pPoint[i] = 0.f;
  }
};

TEST_F(KLineMarksTest, SignalsAtExactlyOneStackAndStrategyTradesShowTheirCount) {
  CTestKLine* k = Shown();
  ASSERT_NE(k, nullptr);
  T_MerchNodeUserData* p = k->GetMainNode();
  CFormularContent* system = CIoViewChart::FindFormula(u"均线交易系统");
  ASSERT_NE(system, nullptr);
  k->m_pTradeFormula = system;
  const int n = static_cast<int>(p->m_aKLinesCompare.GetSize());
  const long first = p->m_iShowPosInFullList;
  auto* out = new T_IndexOutArray;
  out->iIndexNum = 3;
  SetLine(out->index[0], u"ENTERLONG", n);
  SetLine(out->index[1], u"exitshort", n);
  SetLine(out->index[2], u"EXITLONG", n);
  out->index[0].pPoint[first + 10] = 1.f;
  out->index[1].pPoint[first + 10] = 1.f;
  out->index[2].pPoint[first + 20] = 0.999f;
  out->index[2].pPoint[first + 30] = 1.f;
  k->m_pTradeResult.reset(out);
  ASSERT_TRUE(k->BuildChartMarks());
  const auto under = Of(k, CIoViewKLine::EMKEnter);
  ASSERT_EQ(under.size(), 2u);
  EXPECT_EQ(under[1].rc.top, under[0].rc.top + 16);
  EXPECT_EQ(under[0].rc.CenterPoint().x, under[1].rc.CenterPoint().x);
  int x = 0, lo = 0, hi = 0;
  ASSERT_TRUE(k->GetBarRows(10, x, lo, hi));
  EXPECT_EQ(under[0].rc.top, lo);
  // 0.999 draws nothing; the 1.0 over bar 30 sits on its high
  const auto over = Of(k, CIoViewKLine::EMKExit);
  ASSERT_EQ(over.size(), 1u);
  ASSERT_TRUE(k->GetBarRows(30, x, lo, hi));
  EXPECT_EQ(over[0].rc.bottom, hi);
  EXPECT_EQ(over[0].rc.CenterPoint().x, x);

  // three trades at one bar's time show "3"; a lone one its direction
  CNodeData bar, other;
  ASSERT_TRUE(p->m_pKLinesShow->GetAt(40, bar));
  ASSERT_TRUE(p->m_pKLinesShow->GetAt(60, other));
  T_StrategyTradeRecord r;
  r.StrStrategyName = u"青岚一号";
  r.StrMerchCode = k->m_pMerchXml->m_StrMerchCode;
  r.iTime = bar.m_iID;
  for (int i = 0; i < 3; ++i) k->m_mapStrategyRecords.emplace(r.iTime, r);
  r.iTime = other.m_iID;
  r.iDirection = 0;
  k->m_mapStrategyRecords.emplace(r.iTime, r);
  ASSERT_TRUE(k->BuildChartMarks());
  const auto several = Of(k, CIoViewKLine::EMKSeveral);
  ASSERT_EQ(several.size(), 1u);
  EXPECT_EQ(several[0].StrText, CString(u"3"));
  const auto sell = Of(k, CIoViewKLine::EMKSell);
  ASSERT_EQ(sell.size(), 1u);
  EXPECT_EQ(sell[0].StrText, CString(u"S"));
  ASSERT_TRUE(k->GetBarRows(60, x, lo, hi));
  EXPECT_EQ(sell[0].rc.bottom, hi - 1);
  EXPECT_EQ(k->m_mapStrategyMarks.size(), 2u);

  // the real trading system over the bars, and the picture
  k->SetTradeSystem(system);
  ASSERT_NE(k->m_pTradeResult, nullptr);
  Paint(k);
  EXPECT_FALSE(Of(k, CIoViewKLine::EMKEnter).empty());
  const auto shot = KLinePictureDir() / ("kline_marks_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
}

TEST_F(KLineMarksTest, AnAxisBehindTheNodesRebuildsOnceAndThenWaits) {
  CTestKLine* k = Shown();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(k->BuildChartMarks());
  const int rebuilds = k->m_iFullRebuilds;
  // the axis loses its nodes, as before the next layout
  k->m_pRegionMain->SetAxisX(CArray<CAxisNode>(), CArray<CAxisDivide>());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(k->BuildChartMarks());
  EXPECT_EQ(k->m_iFullRebuilds, rebuilds + 1);
  // the layout catches up and the marks are placed again
  Paint(k);
  EXPECT_TRUE(k->BuildChartMarks());
}

}  // namespace klinetest

namespace klinetest {

// On a machine far west of the market: the days the marks go by are the
// market's (its times are the exchange's clock read as GMT).
TEST_F(KLineMarksTest, ExRightsAndInformationMineMarksAnswerTheirTips) {
  qtest::MachineZone zone(qtest::MachineZone::kFarWest);
  CTestKLine* k = Shown();
  ASSERT_NE(k, nullptr);
  T_MerchNodeUserData* p = k->GetMainNode();
  CMerch* m = k->m_pMerchXml;
  const CArray<CNodeData>& bars = p->m_pKLinesShow->GetNodes();
  ASSERT_GT(bars.GetSize(), 60);
  // a bar followed by a gap of days (a weekend)
  int gap = -1;
  for (int i = 20; i + 1 < bars.GetSize() && gap < 0; ++i)
    if (bars[i + 1].m_iID - bars[i].m_iID > 86400) gap = i;
  ASSERT_GE(gap, 0);
  CWeightData cash, nothing, weekend, evening;
  cash.m_Time = CGmtTime(int64_t(bars[10].m_iID) + 3600);
  cash.m_fCashDividend = 1500.f;
  nothing.m_Time = CGmtTime(int64_t(bars[15].m_iID));
  weekend.m_Time = CGmtTime(int64_t(bars[gap].m_iID) + 86400 + 3600);
  weekend.m_fBonusShares = 20000.f;
  // late on bar 12's market day: that bar's mark
  evening.m_Time = CGmtTime(int64_t(bars[12].m_iID) - int64_t(bars[12].m_iID) % 86400 + 20 * 3600);
  evening.m_fAddShares = 5000.f;
  m->m_aWeightDatas.RemoveAll();
  m->m_aWeightDatas.Add(cash);
  m->m_aWeightDatas.Add(nothing);
  m->m_aWeightDatas.Add(evening);
  m->m_aWeightDatas.Add(weekend);

  // information mines: one item on bar 30, two on bar 40, keyed by the market's day
  auto key = [](int64_t t, int h) {
    const std::time_t v = static_cast<std::time_t>(t);
    std::tm lt{};
    gmtime_r(&v, &lt);
    CString s;
    s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, h, 0, 0);
    return s;
  };
  CLandMineTitle a, b, c;
  a.m_StrContent = u"青岚发布年报";
  b.m_StrContent = u"松禾回购股份";
  c.m_StrContent = u"松禾增持公告";
  k->m_mapLandMine.emplace(key(bars[30].m_iID, 9), a);
  k->m_mapLandMine.emplace(key(bars[40].m_iID, 10), b);
  k->m_mapLandMine.emplace(key(bars[40].m_iID, 10), c);
  Paint(k);

  const auto shot = KLinePictureDir() / ("kline_info_marks_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(QtSaveWindowImage(m_pHost->m_hWnd, shot.u16string().c_str()));
  ASSERT_EQ(k->m_aWeightMarkRects.GetSize(), 4);
  EXPECT_TRUE(k->m_aWeightMarkRects[1].IsRectEmpty());  // all values 0: no mark
  int x = 0, lo = 0, hi = 0;
  ASSERT_TRUE(k->GetBarRows(10, x, lo, hi));
  EXPECT_EQ(k->m_aWeightMarkRects[0].CenterPoint().x, x);
  ASSERT_TRUE(k->GetBarRows(12, x, lo, hi));
  EXPECT_EQ(k->m_aWeightMarkRects[2].CenterPoint().x, x);
  ASSERT_TRUE(k->GetBarRows(gap, x, lo, hi));
  EXPECT_EQ(k->m_aWeightMarkRects[3].CenterPoint().x, x);  // the last bar before the day off

  CLanguage& lg = CLanguage::GetInistance();
  CString body, title;
  ASSERT_TRUE(k->GetTips(k->m_aWeightMarkRects[0].CenterPoint(), body, title));
  CString line;
  line.Format(lg.TranslateText(u"IoViewKLine_2685_0", u"每10股派现 %.2f 元"), 1.50);
  EXPECT_NE(body.Find(line), -1) << qtstr::ToUtf8(body);
  EXPECT_EQ(body.Find(u"\r\n"), body.GetLength() - 2 - line.GetLength() - 2) << qtstr::ToUtf8(body);
  EXPECT_EQ(title, lg.TranslateText(u"IoViewKLine_2674_0", u"权息资料变动"));

  ASSERT_EQ(k->m_mapMineMarks.size(), 2u);
  const CRect one = k->m_mapMineMarks.begin()->second, two = std::prev(k->m_mapMineMarks.end())->second;
  // each over its own day's bar
  ASSERT_TRUE(k->GetBarRows(30, x, lo, hi));
  EXPECT_EQ(one.CenterPoint().x, x);
  ASSERT_TRUE(k->GetBarRows(40, x, lo, hi));
  EXPECT_EQ(two.CenterPoint().x, x);
  ASSERT_TRUE(k->GetTips(two.CenterPoint(), body, title));
  // the records of a key come newest-inserted first
  EXPECT_EQ(body, c.m_StrContent + u"\r\n" + b.m_StrContent + u"\r\n");
  title.Empty();
  ASSERT_TRUE(k->GetTips(one.CenterPoint(), body, title));
  EXPECT_EQ(body, a.m_StrContent + u"\r\n");
  title.Empty();
  EXPECT_FALSE(k->GetTips(CPoint(2, 2), body, title));

  // on a week chart no information-mine marks are placed
  k->ChangeInterval(ENTIWeek);
  Paint(k);
  EXPECT_TRUE(k->m_mapMineMarks.empty());
}

// The latest price: a dashed line over the main region; with the last bar
// too near the right edge for the label, the price axis shows it instead.
TEST_F(KLineMarksTest, TheLatestPriceLabelMovesToThePriceAxisBesideTheLastBar) {
  CTestKLine* k = Shown();
  ASSERT_NE(k, nullptr);
  CMerch* m = k->m_pMerchXml;
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPriceNew > 0.f;
      },
      20000));
  Paint(k);
  // the label fits right of the last bar: the axis shows none
  EXPECT_EQ(k->m_bLatestLabelMoved, 0);
  CChartRegion* axis = k->m_pRegionYRight && k->m_pRegionYRight->GetRectRegion().Width() > 0 ? k->m_pRegionYRight
                                                                                               : k->m_pRegionYLeft;
  ASSERT_NE(axis, nullptr);
  CRect client;
  k->GetClientRect(&client);
  CClientDC screen(k);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
  CBitmap* old = dc.SelectObject(&bmp);
  const CRect a = axis->GetRectRegion();
  auto labelPixels = [&] {
    dc.FillSolidRect(&client, RGB(1, 2, 3));
    k->DrawLatestPriceAxisLabel(axis, &dc);
    const float price = m->m_pRealtimePrice->m_fPriceNew, refer = m->m_pRealtimePrice->m_fPricePrevClose;
    const COLORREF colour = k->GetIoViewColor(refer == price ? ESCKeep : refer > price ? ESCFall : ESCRise);
    int hits = 0;
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) hits += dc.GetPixel(x, y) == colour;
    return hits;
  };
  EXPECT_EQ(labelPixels(), 0);
  // too near the right edge: the axis shows the label
  k->m_bLatestLabelMoved = 1;
  EXPECT_GT(labelPixels(), 10);
  dc.SelectObject(old);
}

}  // namespace klinetest

namespace klinetest {

// The main-force warning through the shipped "ZLMM" formula: only with the
// file "ZLMM" in the current folder; every bar where MMS falls below MMM is
// listed; a crossing at the newest bar raises the balloon once for that bar,
// however often the series is rebuilt.
TEST_F(KLineMarksTest, MainForceWarningsFollowTheZlmmCrossingsAndWarnOncePerNewestBar) {
  CTestKLine* k = Shown();
  ASSERT_NE(k, nullptr);
  T_MerchNodeUserData* p = k->GetMainNode();
  CMerch* m = k->m_pMerchXml;
  ASSERT_TRUE(k->AddIndex(u"ZLMM", false, false, 0));
  ASSERT_GT(k->CountIndexes(u"ZLMM", nullptr, true), 0);
  long index = -1;
  CMerchKLineNode* series = nullptr;
  ASSERT_TRUE(m->FindMerchKLineNode(EKTBDay, index, series));
  CArray<CKLine> all;
  all.Copy(series->m_KLines);
  const int shown = static_cast<int>(p->m_iShowCountInFullList);
  ASSERT_GT(shown, 50);

  // the crossings of the whole series, by the formula engine
  std::unique_ptr<T_IndexOutArray> out(formula_index(m, CIoViewChart::FindFormula(u"ZLMM"), all, nullptr));
  ASSERT_NE(out, nullptr);
  const float *mms = nullptr, *mmm = nullptr;
  for (int i = 0; i < out->iIndexNum; ++i) {
    if (out->index[i].StrName.CompareNoCase(u"MMS") == 0) mms = out->index[i].pPoint;
    if (out->index[i].StrName.CompareNoCase(u"MMM") == 0) mmm = out->index[i].pPoint;
  }
  ASSERT_TRUE(mms && mmm);
  std::vector<int> crossings;
  for (int j = 1; j < static_cast<int>(all.GetSize()); ++j)
    if (BeValidFloat(mms[j - 1]) && BeValidFloat(mmm[j - 1]) && BeValidFloat(mms[j]) && BeValidFloat(mmm[j]) &&
        mms[j - 1] >= mmm[j - 1] && mms[j] < mmm[j])
      crossings.push_back(j);
  // two crossings whose shown windows (ending on them) are all valid
  std::vector<int> late;
  for (int c : crossings)
    if (c >= shown + 40) late.push_back(c);
  ASSERT_GE(late.size(), 2u);
  const int c0 = late[late.size() - 2], c1 = late.back();
  // the newest shown bar as the data centre has it: the bars up to `last`
  auto endAt = [&](int last) {
    series->m_KLines.RemoveAll();
    for (int i = 0; i <= last; ++i) series->m_KLines.Add(all[i]);
    ASSERT_TRUE(k->UpdateMainMerchKLine(p, true));
    ASSERT_EQ(p->m_aKLinesShow[p->m_aKLinesShow.GetSize() - 1].m_TimeCurrent, all[last].m_TimeCurrent);
  };
  auto expected = [&](int last) {
    std::vector<unsigned long> v;
    for (int c : crossings)
      // the first shown bar has no bar before it in the window
      if (c > last - p->m_iShowCountInFullList + 1 && c <= last)
        v.push_back(static_cast<unsigned long>(all[c].m_TimeCurrent.GetTime()));
    return v;
  };
  auto values = [&] {
    std::vector<unsigned long> v;
    for (INT_PTR i = 0; i < k->m_aMainForceValues.GetSize(); ++i) v.push_back(k->m_aMainForceValues[i]);
    return v;
  };

  // without the file nothing is computed, even with the indicator shown
  EXPECT_FALSE(k->HasMainForceWarning(p));
  endAt(c0);
  EXPECT_TRUE(k->m_aMainForceValues.IsEmpty());
  EXPECT_EQ(k->m_iMainForceBalloons, 0);

  std::ofstream(InstallDir() / "ZLMM") << "";
  // the balloon stands left of and above the chart: away from the screen's corner
  m_pHost->SetWindowPos(nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(k->HasMainForceWarning(p));
  // a crossing at an older bar only: listed, no balloon
  endAt(c0 + 1);
  EXPECT_EQ(values(), expected(c0 + 1));
  EXPECT_FALSE(values().empty());
  EXPECT_EQ(k->m_iMainForceBalloons, 0);
  // the crossing is the newest bar: one balloon, not one per rebuild
  endAt(c0);
  EXPECT_EQ(values(), expected(c0));
  EXPECT_EQ(k->m_iMainForceBalloons, 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(k->UpdateMainMerchKLine(p, true));
  EXPECT_EQ(k->m_iMainForceBalloons, 1);
  // the next bar comes without a crossing, then a later day crosses again
  endAt(c0 + 1);
  EXPECT_EQ(k->m_iMainForceBalloons, 1);
  endAt(c1);
  EXPECT_EQ(k->m_iMainForceBalloons, 2);
  // the balloons come up and go by themselves
  EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return GetBalloonMsgCount() > 0 || GetLastBalloonEnd().reason != BalloonEnd::None;
      },
      20000));
  CloseAllBalloonMsg();
  EXPECT_TRUE(WaitAllBalloonMsgEnded(20000));

  // the indicator removed: the list goes with it
  k->DeleteIndexByName(u"ZLMM");
  ASSERT_TRUE(k->UpdateMainMerchKLine(p, true));
  EXPECT_FALSE(k->HasMainForceWarning(p));
  series->m_KLines.Copy(all);
}

}  // namespace klinetest
