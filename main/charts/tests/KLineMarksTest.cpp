// The K-line view's marks at single bars against the real data centre: the
// trading system's signals (only exactly 1.0, stacked), the strategy trades
// and their count, and an axis that lags the nodes (one rebuild, no more).
#include <gtest/gtest.h>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "KLineTestSupport.h"
#include "Merch.h"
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
