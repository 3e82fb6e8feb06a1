// The indicator curve builder over the shipped formulas, the real formula
// engine and real chart regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Breed.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FormulaLib.h"
#include "IIoViewBase.h"
#include "IndexCurves.h"
#include "IndexOutArray.h"
#include "IndexParam.h"
#include "Market.h"
#include "Merch.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"
#include "TempInstall.h"

namespace {

class CKindView : public IIoViewBase {
 public:
  int m_iKind = 1;
  int GetIoViewKind() override { return m_iKind; }
};

class CHost : public CIndexCurveHost {
 public:
  CKindView m_View;
  CChartRegion* m_pMain = nullptr;
  IIoViewBase* GetIndexCurveView() override { return &m_View; }
  CChartRegion* GetMainRegion() override { return m_pMain; }
  bool KeepsIndexNodesAsBuilt() override { return m_bKeepsNodes; }
  bool m_bKeepsNodes = false;  // true as the K-line view
};

class IndexCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    const CString sys = qtstr::FromUtf8((qtest::SourceDir() / "maker/formulakit/data/sys_index.xml").string());
    CFormulaLib::instance()->LoadFrom(sys, CString(), CString(), CString(), CString(), CString(), CString());
    m_Market.m_MarketInfo.m_iMarketType = 1;  // a stock market
    m_Merch.m_iSaveDec = 2;
    m_Merch.m_StrMerchCode = u"600901";
    m_Node.m_eTimeIntervalFull = ENTIDay;
    for (int i = 1; i <= 30; ++i) {
      CKLine k;
      k.m_TimeCurrent = CGmtTime(int64_t(1'700'000'000) + i * 86400);
      k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = float(i);
      k.m_fVolume = float(100 * i);
      k.m_fHold = 7;
      k.m_usExtra2 = static_cast<WORD>(i % 3);
      m_Node.m_aKLinesFull.Add(k);
      m_Node.m_aKLinesCompare.Add(k);  // a day chart without adjustment shows the base bars
    }
    m_Host.m_pMain = &m_MainRegion;
  }
  void TearDown() override {
    for (T_IndexParam* p : {&m_Index}) {
      if (p->pContent) CFormulaLib::instance()->RemoveAlloc(0, p->pContent);
      p->pContent = nullptr;
    }
    CFormulaLib::DelInstance();
  }
  void UseFormula(const char16_t* name) {
    m_Index.SetName(name);
    m_Index.pContent = CFormulaLib::instance()->AllocContent(0, name);
    ASSERT_NE(m_Index.pContent, nullptr);
  }
  int Build(int start = 0, int end = 30) {
    return CreateIndexCurves(&m_Host, &m_Param, &m_Region, &m_Node, &m_Index, start, end);
  }
  std::string Names() {
    std::string s;
    for (int i = 0; i < m_Region.GetCurveNum(); ++i)
      s += (i ? "," : "") + qtstr::ToUtf8(m_Region.GetCurve(i)->GetNodes()->GetName() +
                                          m_Region.GetCurve(i)->GetNodes()->GetNamePostfix());
    return s;
  }

  CBreed m_Breed;
  CMarket m_Market{m_Breed};
  CMerch m_Merch{m_Market};
  T_MerchNodeUserData m_Node{&m_Merch};
  CChartRegionViewParam m_Param;
  CChartRegion m_Region{&m_Param, nullptr, u"副图", 0};
  CChartRegion m_MainRegion{&m_Param, nullptr, u"主图", 0};
  CHost m_Host;
  T_IndexParam m_Index;
};

TEST_F(IndexCurves, MovingAveragesNamedAfterTheirPeriods) {
  UseFormula(u"MA");
  ASSERT_EQ(Build(), 1);
  // a special system indicator: the lines are named after the parameter values
  EXPECT_EQ(Names(), "MA5:28.00,MA10:25.50,MA20:20.50,MA60:-");
  EXPECT_EQ(m_Index.aIndexLines.GetSize(), 4);
  EXPECT_EQ(m_Region.GetCurve(0)->GetGroupTitle(), CString(u"MA"));
  EXPECT_TRUE(m_Region.GetCurve(0)->GetFlag() & 0x0001);  // the first curve gives the region its axis
  EXPECT_TRUE(m_Region.GetCurve(0)->GetFlag() & 0x2000);
  EXPECT_EQ(m_Region.GetCurve(0)->GetNodes()->GetSize(), 30);
  EXPECT_EQ(m_Region.GetCurve(0)->GetNodes()->GetUserData(), &m_Node);

  // built again over a shown window: the old curves go, the value text is the last shown one
  ASSERT_EQ(Build(10, 20), 1);
  EXPECT_EQ(m_Region.GetCurveNum(), 4);
  EXPECT_EQ(m_Region.GetCurve(0)->GetNodes()->GetSize(), 10);
  EXPECT_EQ(Names(), "MA5:18.00,MA10:15.50,MA20:10.50,MA60:-");
}

// A merch priced in whole units (a commodity future): its indicators' figures below 1000 still
// have their decimals (MA10 25.50, not 26), from 1000 on they are whole as any merch's.
TEST_F(IndexCurves, AWholeUnitMerchsFiguresKeepTheirDecimals) {
  UseFormula(u"MA");
  m_Merch.m_iSaveDec = 0;
  m_Market.m_MarketInfo.m_iMarketType = 0;  // a futures market
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Names(), "MA5:28.00,MA10:25.50,MA20:20.50,MA60:-");
  for (int i = 0; i < m_Node.m_aKLinesFull.GetSize(); ++i) {
    CKLine& k = m_Node.m_aKLinesFull[i];
    k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = float(9490 + 2 * i);
    m_Node.m_aKLinesCompare[i] = k;
  }
  m_Node.m_CompareChanges.Changed(0);
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Names(), "MA5:9544,MA10:9539,MA20:9529,MA60:-");
}

TEST_F(IndexCurves, TheMovingAverageClamp) {
  UseFormula(u"MA");
  m_Index.pContent->m_aDefaultVals.RemoveAll();
  for (float v : {5.f, 0.f, 1500.f, 10.f}) m_Index.pContent->m_aDefaultVals.Add(v);
  ASSERT_EQ(Build(), 1);
  ASSERT_EQ(m_Index.pContent->m_aDefaultVals.GetSize(), 4);
  EXPECT_EQ(m_Index.pContent->m_aDefaultVals[1], 2.f);
  EXPECT_EQ(m_Index.pContent->m_aDefaultVals[2], 2.f);
  EXPECT_EQ(m_Index.pContent->m_aDefaultVals[0], 5.f);
  EXPECT_EQ(Names(), "MA5:28.00,MA2:29.50,MA2:29.50,MA10:25.50");
}

TEST_F(IndexCurves, RefusalsKeepOrDropTheOldCurves) {
  UseFormula(u"MA");
  ASSERT_EQ(Build(), 1);
  // without the right, or with an inverted range, nothing changes
  m_Index.dwRight = 0;
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(m_Region.GetCurveNum(), 4);
  m_Index.dwRight = 1;
  EXPECT_EQ(Build(20, 10), 0);
  EXPECT_EQ(m_Region.GetCurveNum(), 4);
  // a period the formula's mask leaves out: the old curves are gone, none made
  CFormulaLib::instance()->GetFomular(u"MA")->m_dwFlag &= ~0x4u;
  m_Node.m_eTimeIntervalFull = ENTI5Min;
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(m_Region.GetCurveNum(), 0);
  EXPECT_EQ(m_Index.aIndexLines.GetSize(), 0);
  // a node without a merch
  m_Node.m_eTimeIntervalFull = ENTIDay;
  m_Node.m_pMerchNode = nullptr;
  EXPECT_EQ(Build(), 0);
  T_IndexParam unknown;
  unknown.SetName(u"NOSUCH");
  unknown.pContent = m_Index.pContent;
  m_Node.m_pMerchNode = &m_Merch;
  EXPECT_EQ(CreateIndexCurves(&m_Host, &m_Param, &m_Region, &m_Node, &unknown, 0, 30), 0);
  unknown.pContent = nullptr;
}

TEST_F(IndexCurves, HoldingLinesOnlyForFutures) {
  UseFormula(u"VOLFS");
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(m_Region.GetCurveNum(), 3);     // no HOLDLINE for a stock
  m_Market.m_MarketInfo.m_iMarketType = 0;  // a futures market
  ASSERT_EQ(Build(), 1);
  ASSERT_EQ(m_Region.GetCurveNum(), 4);
  EXPECT_EQ(m_Region.GetCurve(3)->GetNodes()->GetName(), CString(u"HOLDLINE"));

  // a tick chart colours the volume by the trade direction in the bar
  m_Host.m_View.m_iKind = 2;
  ASSERT_EQ(Build(), 1);
  CNodeData n;
  ASSERT_TRUE(m_Region.GetCurve(0)->GetNodes()->GetAt(0, n));  // bar 1: direction 1
  EXPECT_EQ(n.m_clrNode, 0xFF000003u);
  ASSERT_TRUE(m_Region.GetCurve(0)->GetNodes()->GetAt(1, n));  // bar 2: direction 2
  EXPECT_EQ(n.m_clrNode, 0xFF000001u);
  ASSERT_TRUE(m_Region.GetCurve(0)->GetNodes()->GetAt(2, n));
  EXPECT_EQ(n.m_clrNode, 0xFF000002u);
}

// The values of a region's curves, node by node, every field of a node.
std::vector<std::vector<double>> CurveValues(CChartRegion& region) {
  std::vector<std::vector<double>> all;
  for (int i = 0; i < region.GetCurveNum(); ++i) {
    std::vector<double> v;
    CNodeSequence* nodes = region.GetCurve(i)->GetNodes();
    for (int k = 0; k < nodes->GetSize(); ++k) {
      CNodeData n;
      nodes->GetAt(k, n);
      for (float f : {n.m_fOpen, n.m_fHigh, n.m_fLow, n.m_fClose, n.m_fAvg, n.m_fVolume, n.m_fAmount, n.m_fHold})
        v.push_back(f);
      for (uint32_t u : {n.m_iID, n.m_iFlag, static_cast<uint32_t>(n.m_iClrMode), n.m_clrNode}) v.push_back(u);
    }
    all.push_back(std::move(v));
  }
  return all;
}

// A push that moves the newest bar, or appends one, computes that bar only, and
// the curves equal those built over the same bars from nothing; a change of an
// older bar computes the whole series. The same with a host that leaves the
// nodes to the builder (the K-line view), where a push of the newest bar writes
// its nodes in place, and the curves of a whole build leave no sequence behind.
TEST_F(IndexCurves, APushComputesTheNewestBarAsARecomputeWould) {
  for (const bool bKeeps : {false, true}) {
  SCOPED_TRACE(bKeeps ? "nodes kept as built" : "curves built again");
  m_Host.m_bKeepsNodes = bKeeps;
  m_Node.m_aKLinesCompare.RemoveAll();
  uint32_t r = 99u;
  double c = 15;
  for (int i = 0; i < 300; ++i) {
    r = r * 1664525u + 1013904223u;
    c = std::max(1.0, c * (1 + ((r >> 8) / 16777216.0 - 0.5) * 0.06));
    CKLine k;
    k.m_TimeCurrent = CGmtTime(int64_t(1'700'000'000) + i * 86400);
    k.m_fPriceOpen = float(c * 0.995);
    k.m_fPriceClose = float(c);
    k.m_fPriceHigh = float(c * 1.02);
    k.m_fPriceLow = float(c * 0.98);
    k.m_fVolume = float(1000 + r % 5000);
    k.m_fAmount = k.m_fVolume * float(c);
    m_Node.m_aKLinesCompare.Add(k);
  }
  const auto build = [&](T_IndexParam& index, CChartRegion& region) {
    const int n = static_cast<int>(m_Node.m_aKLinesCompare.GetSize());
    return CreateIndexCurves(&m_Host, &m_Param, &region, &m_Node, &index, n - 120, n);
  };
  const auto pushes = [&](int step) {
    CArray<CKLine>& bars = m_Node.m_aKLinesCompare;
    if (step == 0) bars[bars.GetSize() - 1].m_fPriceClose *= 1.013f;  // the newest bar moves
    if (step == 1) {                                                // one bar appended
      CKLine k = bars[bars.GetSize() - 1];
      k.m_TimeCurrent = CGmtTime(k.m_TimeCurrent.GetTime() + 86400);
      k.m_fPriceClose *= 0.97f, k.m_fPriceLow *= 0.96f, k.m_fVolume *= 2;
      bars.Add(k);
    }
    if (step == 2) bars[bars.GetSize() - 1].m_fPriceHigh *= 1.01f, bars[bars.GetSize() - 1].m_fVolume += 77;
    if (step == 3) bars[150].m_fPriceClose *= 1.05f;  // an older bar changed: a whole computation
  };
  const char16_t* formulas[] = {u"MA",  u"BOLL", u"MACD", u"DMI", u"DMA", u"TRIX", u"KDJ",  u"RSI",
                                u"BIAS", u"CCI", u"KD",   u"CR",  u"PSY", u"ZLMM", u"VOL", u"VOLFS"};
  for (const char16_t* name : formulas) {
    SCOPED_TRACE(qtstr::ToUtf8(CString(name)));
    CArray<CKLine> original;
    original.Copy(m_Node.m_aKLinesCompare);
    T_IndexParam kept;
    kept.SetName(name);
    kept.pContent = CFormulaLib::instance()->AllocContent(0, name);
    ASSERT_NE(kept.pContent, nullptr);
    CChartRegion region{&m_Param, nullptr, u"副图2", 0};
    ASSERT_EQ(build(kept, region), 1);
    EXPECT_FALSE(kept.Computation().LastWasIncremental());
    for (int step = 0; step < 4; ++step) {
      SCOPED_TRACE(step);
      std::vector<CNodeSequence*> before;
      for (CIndexNodeList* e : kept.aIndexLines) before.push_back(e->m_pNodes);
      pushes(step);
      ASSERT_EQ(build(kept, region), 1);
      EXPECT_EQ(kept.Computation().LastWasIncremental(), step < 3);
      // the sequences of curves built again are gone from the view's (a push no longer leaves 200 nodes a line)
      std::vector<CNodeSequence*> after;
      for (CIndexNodeList* e : kept.aIndexLines) after.push_back(e->m_pNodes);
      if (bKeeps && step != 1 && kept.Computation().LastKeptOnlyNewest()) {
        EXPECT_EQ(after, before);
      }
      for (CNodeSequence* gone : before)
        if (std::find(after.begin(), after.end(), gone) == after.end()) {
          EXPECT_FALSE(m_Param.RemoveNodes(gone));
        }
      T_IndexParam fresh;
      fresh.SetName(name);
      fresh.pContent = CFormulaLib::instance()->AllocContent(0, name);
      CChartRegion other{&m_Param, nullptr, u"副图3", 0};
      ASSERT_EQ(build(fresh, other), 1);
      EXPECT_EQ(CurveValues(region), CurveValues(other));
      ASSERT_EQ(region.GetCurveNum(), other.GetCurveNum());
      for (int i = 0; i < region.GetCurveNum(); ++i)
        EXPECT_EQ(region.GetCurve(i)->GetNodes()->GetNamePostfix(), other.GetCurve(i)->GetNodes()->GetNamePostfix());
      CFormulaLib::instance()->RemoveAlloc(0, fresh.pContent);
      fresh.pContent = nullptr;
    }
    CFormulaLib::instance()->RemoveAlloc(0, kept.pContent);
    kept.pContent = nullptr;
    m_Node.m_aKLinesCompare.Copy(original);
  }
  }
}

}  // namespace
