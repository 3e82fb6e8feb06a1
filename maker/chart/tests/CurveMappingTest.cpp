// Value ranges of curves and the conversions between prices, axis values and
// pixel rows, on normal, percentage and logarithmic axes.
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Attaches short node sequences to curves of one chart region and checks the path from node lows
// and highs to a value range, then to axis values and pixel rows, and back again. The fixture
// supplies 100 rows of plot and four nodes, one of them flagged invalid. A range is computed on
// request, so tests that change a base, a user bound or a node compute it again before reading it.
// Where a conversion has no meaning, as with a percentage of a zero base, the call must return
// false.
CNodeData CurveBar(uint32_t t, float low, float high) {
  CNodeData n;
  n.m_iID = t;
  n.m_fLow = low;
  n.m_fHigh = high;
  n.m_fOpen = low;
  n.m_fClose = high;
  return n;
}

// The destructor's body deletes the region before any member goes, so the region's curves end
// while the sequence and the view parameter they refer to still exist.
struct Fixture : ::testing::Test {
  CChartRegionViewParam vp;
  CChartRegion* region = nullptr;
  CNodeSequence prices;
  Fixture() {
    // The constructor stores the new object through its second argument, so the result of the new
    // expression can be dropped.
    new CChartRegion(&vp, &region, u"Main", 0);
    // curves' rows 10 .. 109 (100 rows)
    region->SetRectRegion(CRect(0, 0, 200, 120));
    // The height of 120 less 10 at each end gives 100 rows. The first and last row are 99 apart,
    // which is the 99 in the row sums below.
    region->SetTopSkip(10);
    region->SetBottomSkip(10);
    prices.Add(CurveBar(100, 9.f, 11.f));
    prices.Add(CurveBar(160, 10.f, 12.f));
    // Its 1 .. 100 encloses the 8 .. 12 of the valid nodes, so a range that lets this node in is
    // plainly wrong.
    CNodeData gap = CurveBar(220, 1.f, 100.f);
    gap.m_iFlag = CHART_NODE_INVALID;
    prices.Add(gap);
    prices.Add(CurveBar(280, 8.f, 10.f));
  }
  ~Fixture() override { delete region; }
};

}  // namespace

TEST(PriceToAxisY, PercentageAxesNeedAPositiveBase) {
  float axis = 0.f, price = 0.f;
  // A percentage axis holds the change as a fraction of the base: (11 - 10) / 10 = 0.1, and back
  // 10 * (1 + 0.1) = 11.
  EXPECT_TRUE(CPriceToAxisYObject::PriceYToAxisYByBase(EAYTPercent, 10.f, 11.f, axis));
  EXPECT_FLOAT_EQ(axis, 0.1f);
  EXPECT_TRUE(CPriceToAxisYObject::AxisYToPriceYByBase(EAYTPercent, 10.f, axis, price));
  EXPECT_FLOAT_EQ(price, 11.f);
  for (float base : {0.f, -5.f, -FLT_MAX}) {
    EXPECT_FALSE(CPriceToAxisYObject::PriceYToAxisYByBase(EAYTPercent, base, 11.f, axis)) << base;
    EXPECT_FALSE(CPriceToAxisYObject::AxisYToPriceYByBase(EAYTPercent, base, 0.1f, price)) << base;
  }
  // A normal axis passes the price through and does not use the base, so a base of 0 is no
  // obstacle here.
  EXPECT_TRUE(CPriceToAxisYObject::PriceYToAxisYByBase(EAYTNormal, 0.f, 11.f, axis));
  EXPECT_FLOAT_EQ(axis, 11.f);
  // 3 is not an accepted axis type; SetAxisYType refuses it too.
  EXPECT_FALSE(CPriceToAxisYObject::PriceYToAxisYByBase(3, 10.f, 11.f, axis));
  EXPECT_FALSE(CPriceToAxisYObject::PriceYToAxisYByBase(EAYTNormal, 10.f, std::numeric_limits<float>::quiet_NaN(), axis));

  CPriceToAxisYObject obj;
  EXPECT_FALSE(obj.SetCalcParam(EAYTPercent, 0.f, -0.1f, 0.1f, 0, 100));
  EXPECT_FALSE(obj.SetCalcParam(EAYTNormal, 0.f, 2.f, 1.f, 0, 100));  // min above max
  int y = 0;
  // Both parameter sets above were refused, so the object has no scale and must not convert.
  EXPECT_FALSE(obj.PriceYToRectY(10.f, y));
}

TEST_F(Fixture, PricesAndRowsRoundTripOnANormalAxis) {
  CChartCurve* c = region->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE);
  c->AttatchNodes(&prices);
  ASSERT_TRUE(region->CalcYRange());
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(c->GetYMinMax(lo, hi));
  EXPECT_FLOAT_EQ(lo, 8.f);  // the invalid node's 1 .. 100 is left out
  EXPECT_FLOAT_EQ(hi, 12.f);

  int y = 0;
  ASSERT_TRUE(c->PriceYToRegionY(12.f, y));
  EXPECT_EQ(y, 10);
  ASSERT_TRUE(c->PriceYToRegionY(8.f, y));
  EXPECT_EQ(y, 109);
  // The price 10 lies 2 below the top price of 12, at 10 + 49.5 = 59.5, and the half rounds up to
  // 60.
  ASSERT_TRUE(c->PriceYToRegionY(10.f, y));
  EXPECT_EQ(y, 60);  // 10 + 2 * 99 / 4, rounded
  // Steps of 11 take in both edge rows, 10 and 109. One row is worth 4 / 99, about 0.04 in price,
  // so float error is far too small to move a price to the next row.
  for (int row = 10; row <= 109; row += 11) {
    float p = 0.f;
    ASSERT_TRUE(c->RegionYToPriceY(row, p));
    int back = 0;
    ASSERT_TRUE(c->PriceYToRegionY(p, back));
    EXPECT_EQ(back, row);
  }
  // Unclipped, 20 would lie 8 * 99 / 4 = 198 rows above the row of 12, at -188. The last argument
  // asks for the clip.
  ASSERT_TRUE(c->PriceYToRegionY(20.f, y, true));
  EXPECT_EQ(y, 10);  // clipped to the curves' rectangle
  EXPECT_EQ(region->RegionYToClient(y), 10);
}

TEST_F(Fixture, APercentageAxisMeasuresFromTheBaseAndRefusesWithoutOne) {
  CChartCurve* c = region->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE);
  c->AttatchNodes(&prices);
  ASSERT_TRUE(c->SetAxisYType(EAYTPercent));
  EXPECT_FALSE(c->SetAxisYType(3));
  float axis = 0.f;
  EXPECT_FALSE(region->CalcYRange());  // no base yet: no range
  EXPECT_FALSE(c->GetAxisBaseY(axis));

  // With base 10 the nodes' 8 .. 12 becomes (8 - 10) / 10 = -0.2 up to (12 - 10) / 10 = 0.2, and
  // the base itself sits at 0, in the middle.
  c->SetPriceBaseY(10.f);
  ASSERT_TRUE(region->CalcYRange());
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(c->GetYMinMax(lo, hi));
  EXPECT_FLOAT_EQ(lo, -0.2f);
  EXPECT_FLOAT_EQ(hi, 0.2f);
  ASSERT_TRUE(c->GetAxisBaseY(axis));
  EXPECT_FLOAT_EQ(axis, 0.f);
  int y = 0;
  ASSERT_TRUE(c->PriceYToRegionY(10.f, y));
  EXPECT_EQ(y, 60);
  float p = 0.f;
  ASSERT_TRUE(c->RegionYToPriceY(10, p));
  EXPECT_NEAR(p, 12.f, 1e-4);

  // a second curve without a base of its own uses the dependent curve's
  CChartCurve* overlay = region->CreateCurve(0);
  overlay->SetAxisYType(EAYTPercent);
  ASSERT_TRUE(overlay->PriceYToAxisY(11.f, axis));
  EXPECT_FLOAT_EQ(axis, 0.1f);
  // No new range is computed here: the one from base 10 was valid, yet the conversions must fail
  // as soon as the base is unusable.
  for (float bad : {0.f, -3.f}) {
    c->SetPriceBaseY(bad);
    EXPECT_FALSE(c->PriceYToAxisY(11.f, axis)) << bad;
    EXPECT_FALSE(c->PriceYToRegionY(11.f, y)) << bad;
  }
}

TEST_F(Fixture, CurvesOutsideTheCommonRangeKeepTheirOwnAndUserBoundsWidenIt) {
  CChartCurve* price = region->CreateCurve(CHART_CURVE_AXIS);
  price->AttatchNodes(&prices);
  // This local sequence is destroyed before the fixture deletes the region. That works because a
  // sequence detaches itself from its curves when it goes.
  CNodeSequence volume;
  volume.Add(CurveBar(100, 0.f, 5000.f));
  // In the common range a high of 5000 would flatten the prices, which only reach 12, so this
  // curve is kept out and has a range of its own.
  CChartCurve* vol = region->CreateCurve(CHART_CURVE_NORANGE);
  vol->AttatchNodes(&volume);
  CChartCurve* empty = region->CreateCurve(0);

  ASSERT_TRUE(region->CalcYRange());
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(price->GetYMinMax(lo, hi));
  EXPECT_FLOAT_EQ(hi, 12.f);
  ASSERT_TRUE(vol->GetYMinMax(lo, hi));
  EXPECT_FLOAT_EQ(hi, 5000.f);
  EXPECT_TRUE(empty->GetYMinMax(lo, hi));  // takes the common range

  // a lower bound with an open upper one
  price->SetUserPriceMinMaxBaseValue(5.f, -FLT_MAX);
  ASSERT_TRUE(region->CalcYRange());
  ASSERT_TRUE(price->GetYMinMax(lo, hi));
  EXPECT_FLOAT_EQ(lo, 5.f);
  EXPECT_FLOAT_EQ(hi, 12.f);
  // The call replaces both bounds: the low returns to the nodes' 8 and the earlier 5 is gone. The
  // result is read through the curve without nodes, which shows that user bounds reach the common
  // range.
  price->SetUserPriceMinMaxBaseValue(-FLT_MAX, 20.f);
  ASSERT_TRUE(region->CalcYRange());
  ASSERT_TRUE(empty->GetYMinMax(lo, hi));
  EXPECT_FLOAT_EQ(lo, 8.f);
  EXPECT_FLOAT_EQ(hi, 20.f);
}

TEST_F(Fixture, NodesMapToColumnsThroughTheAxisNodesAndValidNodesAreCountedFromEitherEnd) {
  CChartCurve* c = region->CreateCurve(CHART_CURVE_AXIS);
  c->AttatchNodes(&prices);
  // The region now starts at client column 50, so a region column is the client column less 50.
  region->SetRectRegion(CRect(50, 0, 250, 120));
  CArray<CAxisNode> nodes;
  for (int i = 0; i < 4; ++i) {
    CAxisNode n;
    // Axis nodes hold client columns. Node 2 covers 70 .. 79 with its centre at 74, which is
    // region column 24.
    n.m_iStartPixel = 50 + i * 10;
    n.m_iEndPixel = n.m_iStartPixel + 9;
    n.m_iCenterPixel = n.m_iStartPixel + 4;
    n.m_iTimeId = prices.GetNodes()[i].m_iID;
    nodes.Add(n);
  }
  region->SetAxisX(nodes, {});
  int x = 0, pos = -1;
  ASSERT_TRUE(c->NodePosToRegionX(2, x));
  EXPECT_EQ(x, 24);
  EXPECT_FALSE(c->NodePosToRegionX(4, x));
  ASSERT_TRUE(c->RegionXToNodePos(25, pos));
  EXPECT_EQ(pos, 2);
  // Columns outside the axis nodes go to the nearest end, the first or the last node, instead of
  // failing.
  ASSERT_TRUE(c->RegionXToNodePos(-30, pos));
  EXPECT_EQ(pos, 0);
  ASSERT_TRUE(c->RegionXToNodePos(500, pos));
  EXPECT_EQ(pos, 3);

  CNodeData n;
  // Position 0 is the newest valid node when counting from the back and the oldest when counting
  // from the front.
  ASSERT_TRUE(c->GetValidBackNode(0, n));
  EXPECT_EQ(n.m_iID, 280u);
  ASSERT_TRUE(c->GetValidBackNode(1, n));
  EXPECT_EQ(n.m_iID, 160u);  // the invalid node is skipped
  ASSERT_TRUE(c->GetValidFrontNode(2, n));
  EXPECT_EQ(n.m_iID, 280u);
  EXPECT_FALSE(c->GetValidFrontNode(3, n));
  // The lookup goes by time alone, so it finds the invalid node as well. With true it falls back
  // to the last node at or before the time: 230 gives 220 at index 2, while 50 precedes them all
  // and gives -1.
  EXPECT_EQ(prices.LookupEx(220), 2);
  EXPECT_EQ(prices.LookupEx(230), -1);
  EXPECT_EQ(prices.LookupEx(230, true), 2);
  EXPECT_EQ(prices.LookupEx(50, true), -1);

  // an axis region with the main region as data source answers its curve
  CChartRegion* yaxis = nullptr;
  new CChartRegion(&vp, &yaxis, u"RightY", CHART_REGION_AXIS);
  yaxis->SetDataSourceRegion(region);
  EXPECT_EQ(yaxis->GetDependentCurve(), c);
  EXPECT_EQ(yaxis->GetAxisNodes().GetSize(), 4);
  delete yaxis;
}

TEST_F(Fixture, ASequenceThatGoesDetachesItselfFromItsCurves) {
  CChartCurve* c = region->CreateCurve(0);
  {
    CNodeSequence temp;
    c->AttatchNodes(&temp);
    EXPECT_EQ(temp.GetAttatchedCurveNum(), 1);
  }
  EXPECT_EQ(c->GetNodes(), nullptr);
  c->AttatchNodes(&prices);
  EXPECT_TRUE(region->RemoveCurve(c));
  EXPECT_EQ(prices.GetAttatchedCurveNum(), 0);
  EXPECT_FALSE(region->RemoveCurve(c));
}

TEST_F(Fixture, ALogarithmicAxisGivesEqualRatiosEqualHeights) {
  CChartCurve* c = region->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE);
  CNodeData zero = CurveBar(340, 0.f, 9.f);  // a low of 0 has no place on the axis
  prices.Add(zero);
  c->AttatchNodes(&prices);
  ASSERT_TRUE(c->SetAxisYType(EAYTLog));
  ASSERT_TRUE(region->CalcYRange());  // no base needed
  float lo = 0.f, hi = 0.f;
  ASSERT_TRUE(c->GetYMinMax(lo, hi));
  EXPECT_FLOAT_EQ(lo, std::log10(8.f));
  EXPECT_FLOAT_EQ(hi, std::log10(12.f));
  const struct {
    float price;
    int row;
  } rows[] = {{12.f, 10}, {8.f, 109}, {std::sqrt(96.f), 59}, {10.f, 55}};
  for (const auto& r : rows) {
    int y = 0;
    ASSERT_TRUE(c->PriceYToRegionY(r.price, y)) << r.price;
    EXPECT_EQ(y, r.row) << r.price;
    float back = 0.f;
    ASSERT_TRUE(c->RegionYToPriceY(y, back));
    // One row is a ratio of 1.5 to the power 1 / 99, about 0.4 percent, so the tolerance is
    // relative and slightly more than a row.
    EXPECT_NEAR(back, r.price, r.price * 0.005f) << r.price;
  }
  for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}) {
    float axis = 0.f;
    int y = 0;
    EXPECT_FALSE(c->PriceYToAxisY(bad, axis)) << bad;
    EXPECT_FALSE(c->PriceYToRegionY(bad, y)) << bad;
  }
  CPriceToAxisYObject obj;
  EXPECT_TRUE(obj.SetCalcParam(EAYTLog, 0.f, 0.f, 2.f, 0, 100));
  int y = 0;
  ASSERT_TRUE(obj.PriceYToRectY(10.f, y));  // 1..100: 10 in the middle
  EXPECT_EQ(y, 50);
}

// The nodes' range is kept between changes: every way a view writes them is
// seen by the next range, and the kept range is the one taking each node in
// turn gives (the first of equal extremes, so +0 before -0 stays +0).
TEST_F(Fixture, TheKeptRangeOfTheNodesFollowsEveryWriteAndKeepsTheFirstOfEqualExtremes) {
  CChartCurve* c = region->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE);
  c->AttatchNodes(&prices);
  // The cases run in order on one sequence, each starting from what the last one left. The first
  // adds index 4, which later cases write, so moving or dropping a case changes the figures after
  // it.
  const struct {
    const char* what;
    void (*write)(CNodeSequence&);
    float lo, hi;
  } cases[] = {
      {"a node added", [](CNodeSequence& s) { s.Add(CurveBar(340, 9.f, 15.f)); }, 8.f, 15.f},
      {"a low written in place", [](CNodeSequence& s) { s.GetNodes()[1].m_fLow = 2.f; }, 2.f, 15.f},
      {"through a reference held while writing",
       [](CNodeSequence& s) {
         CArray<CNodeData>& a = s.GetNodes();
         a[1].m_fLow = 10.f;
         a[4].m_fHigh = 11.f;
       },
       8.f, 12.f},
      {"the invalid node made valid", [](CNodeSequence& s) { s.GetNodes()[2].m_iFlag = 0; }, 1.f, 100.f},
      {"a high that is not a number",
       [](CNodeSequence& s) {
         s.GetNodes()[2].m_fLow = 0.5f;
         s.GetNodes()[2].m_fHigh = std::numeric_limits<float>::quiet_NaN();
       },
       0.5f, 12.f},  // min(0.5, NaN) and max(0.5, NaN) are 0.5, as node by node
      {"a low that is not a number",
       [](CNodeSequence& s) { s.GetNodes()[2].m_fLow = std::numeric_limits<float>::quiet_NaN(); }, 8.f, 12.f},
      // told written from the newest node on: the range of the others kept, the newest's folded in
      {"the newest alone raised past the range", [](CNodeSequence& s) { s.GetNodesFrom(4)[4].m_fHigh = 20.f; }, 8.f, 20.f},
      {"the newest, which held the high, lowered", [](CNodeSequence& s) { s.GetNodesFrom(4)[4].m_fHigh = 11.f; }, 8.f, 12.f},
      {"the newest's low below the others'", [](CNodeSequence& s) { s.GetNodesFrom(4)[4].m_fLow = 7.f; }, 7.f, 12.f},
      {"the newest made invalid", [](CNodeSequence& s) { s.GetNodesFrom(4)[4].m_iFlag = CHART_NODE_INVALID; }, 8.f, 12.f},
      {"a node added after the newest was written",
       [](CNodeSequence& s) {
         s.GetNodesFrom(4)[4] = CurveBar(340, 9.f, 11.f);
         s.Add(CurveBar(400, 9.5f, 13.f));
       },
       8.f, 13.f},
      {"an older node written, then more writes of the newest than are noted",
       [](CNodeSequence& s) {
         // The low of 1 must survive the twenty later writes of index 5. If it were forgotten, the
         // low would read 8, from index 3.
         s.GetNodesFrom(0)[0].m_fLow = 1.f;
         for (int i = 0; i < 20; ++i) s.GetNodesFrom(5)[5].m_fHigh = 13.f;
       },
       1.f, 13.f},
      {"the newest taken away", [](CNodeSequence& s) { s.GetNodesFrom(5).SetSize(5); }, 1.f, 12.f},
      {"emptied and filled again",
       [](CNodeSequence& s) {
         s.RemoveAll();
         s.Add(CurveBar(100, 3.f, 4.f));
       },
       3.f, 4.f},
  };
  float lo = 0.f, hi = 0.f;
  for (const auto& k : cases) {
    // Computing a range first makes sure there is a kept one that the write has to outdate.
    ASSERT_TRUE(region->CalcYRange()) << k.what;  // the range kept from before the write
    k.write(prices);
    ASSERT_TRUE(region->CalcYRange()) << k.what;
    ASSERT_TRUE(c->GetYMinMax(lo, hi)) << k.what;
    EXPECT_FLOAT_EQ(lo, k.lo) << k.what;
    EXPECT_FLOAT_EQ(hi, k.hi) << k.what;
  }
  for (const bool negativeFirst : {false, true}) {
    prices.RemoveAll();
    prices.Add(CurveBar(100, negativeFirst ? -0.f : 0.f, 1.f));
    prices.Add(CurveBar(160, negativeFirst ? 0.f : -0.f, 1.f));
    ASSERT_TRUE(c->CalcY(lo, hi));
    // +0 and -0 compare equal, so only the sign bit tells which node's low was kept.
    EXPECT_EQ(std::signbit(lo), negativeFirst);
  }
}
