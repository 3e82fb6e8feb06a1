// The nest of a chart laid out as a chart view builds it: a main region with
// an X axis, a separator, the two corners and the Y axes, then sub-regions
// stacked above the separator.
#include "ChartRegion.h"
#include "RegionViewParam.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

class FixedViewParam : public CChartRegionViewParam {
 public:
  CRect rect{0, 0, 400, 300};
  CRect GetViewRegionRect() override { return rect; }
};

struct Chart {
  FixedViewParam vp;
  CChartRegion* main = nullptr;
  CChartRegion* xaxis = nullptr;
  CChartRegion* leftCorner = nullptr;
  CChartRegion* rightCorner = nullptr;
  CChartRegion* yleft = nullptr;
  CChartRegion* yright = nullptr;
  CRegion* separator = nullptr;
  std::vector<CChartRegion*> subs;

  explicit Chart(bool leftAxis) {
    new CChartRegion(&vp, &main, u"Main", CHART_REGION_CROSS);
    new CChartRegion(&vp, &xaxis, u"XAxis", CHART_REGION_AXIS);
    separator = new CRegion(&vp, u"Separator", 0);
    new CChartRegion(&vp, &rightCorner, u"RightCorner", CHART_REGION_AXIS);
    new CChartRegion(&vp, &yright, u"RightY", CHART_REGION_AXIS);
    main->SetRectRegion(vp.GetViewRegionRect());
    EXPECT_TRUE(main->SplitRegion(xaxis, CRegion::EDBottom, 1, 12));
    EXPECT_TRUE(main->SplitRegion(separator, CRegion::EDBottom, 1, 0));
    if (leftAxis) {
      new CChartRegion(&vp, &leftCorner, u"LeftCorner", CHART_REGION_AXIS);
      new CChartRegion(&vp, &yleft, u"LeftY", CHART_REGION_AXIS);
      EXPECT_TRUE(xaxis->SplitRegion(leftCorner, CRegion::EDLeft, 28, 12));
    }
    EXPECT_TRUE(xaxis->SplitRegion(rightCorner, CRegion::EDRight, 0, 12));
    if (leftAxis) { EXPECT_TRUE(main->SplitRegion(yleft, CRegion::EDLeft, 28, 12)); }
    EXPECT_TRUE(main->SplitRegion(yright, CRegion::EDRight, 28, 12));
    main->NestSizeAll();
  }
  ~Chart() {
    main->FreeAll();
    delete main;
  }

  // A sub-region of height d taken from the main region's bottom: split off
  // the separator (which has no height to give), then sized in place.
  CChartRegion* AddSub(int d) {
    CChartRegion* sub = nullptr;
    new CChartRegion(&vp, &sub, u"Sub", CHART_REGION_CROSS);
    EXPECT_TRUE(separator->SplitRegion(sub, CRegion::EDTop, 1, 1));
    CChartRegion* sright = nullptr;
    new CChartRegion(&vp, &sright, u"RightYSub", CHART_REGION_AXIS | CHART_REGION_YDEPENDENT);
    EXPECT_TRUE(sub->SplitRegion(sright, CRegion::EDRight, yright->GetPreferWidth(), 1));
    main->MoveBottom(-d);
    for (CChartRegion* s : subs) {
      s->MoveTop(-d);
      s->MoveBottom(-d);
    }
    sub->MoveTop(-d);
    sub->AddFlag(CHART_REGION_PROPORTIONAL);
    main->NestSizeAll();
    subs.push_back(sub);
    return sub;
  }
};

}  // namespace

TEST(RegionNest, TheFirstSplitLaysOutAxesCornersAndSeparatorAroundTheMainRegion) {
  Chart c(true);
  EXPECT_EQ(c.main->GetRectNest(), CRect(0, 0, 400, 300));
  EXPECT_EQ(c.xaxis->GetRectNest(), CRect(0, 288, 400, 300));
  EXPECT_EQ(c.leftCorner->GetRectRegion(), CRect(0, 288, 28, 300));
  EXPECT_EQ(c.rightCorner->GetRectRegion(), CRect(400, 288, 400, 300));
  EXPECT_EQ(c.xaxis->GetRectRegion(), CRect(28, 288, 400, 300));
  EXPECT_EQ(c.separator->GetRectRegion(), CRect(0, 288, 400, 288));
  EXPECT_EQ(c.yleft->GetRectRegion(), CRect(0, 0, 28, 288));
  EXPECT_EQ(c.yright->GetRectRegion(), CRect(372, 0, 400, 288));
  EXPECT_EQ(c.main->GetRectRegion(), CRect(28, 0, 372, 288));

  // skips leave the curves' rectangle
  c.main->SetTopSkip(32);
  c.main->SetRightSkip(4);
  EXPECT_EQ(c.main->GetRectCurves(), CRect(28, 32, 368, 288));
}

TEST(RegionNest, SubRegionsStackAboveTheSeparatorAndShareAResizeInProportion) {
  Chart c(false);
  CChartRegion* s0 = c.AddSub(100);
  EXPECT_EQ(s0->GetRectNest(), CRect(0, 188, 400, 288));
  EXPECT_EQ(s0->GetRectRegion(), CRect(0, 188, 372, 288));
  EXPECT_EQ(s0->GetChild(0)->GetRectRegion(), CRect(372, 188, 400, 288));
  EXPECT_EQ(c.main->GetRectRegion(), CRect(0, 0, 372, 188));

  CChartRegion* s1 = c.AddSub(50);  // the newest lies lowest
  EXPECT_EQ(s1->GetRectNest(), CRect(0, 238, 400, 288));
  EXPECT_EQ(s0->GetRectNest(), CRect(0, 138, 400, 238));
  EXPECT_EQ(c.main->GetRectRegion().bottom, 138);

  // the view doubles its height: axes keep theirs, the rest scales
  c.vp.rect = CRect(0, 0, 400, 588);
  c.main->ReSizeAll();
  EXPECT_EQ(c.xaxis->GetRectNest(), CRect(0, 576, 400, 588));
  EXPECT_EQ(s1->GetRectNest().Height(), 50 * 576 / 288);
  EXPECT_EQ(s0->GetRectNest().Height(), 100 * 576 / 288);
  EXPECT_EQ(c.main->GetRectRegion().Height(), 576 - 100 - 200);
  EXPECT_EQ(c.main->GetRectNest(), CRect(0, 0, 400, 588));

  // edges moved in place are kept by the next layout: an X axis grown to 20
  c.xaxis->SetPreferHeight(20);
  c.xaxis->MoveTop(-8);
  c.rightCorner->MoveTop(-8);
  c.separator->MoveTop(-8);
  c.separator->MoveBottom(-8);
  s1->MoveBottom(-8);
  c.main->NestSizeAll();
  EXPECT_EQ(c.xaxis->GetRectNest(), CRect(0, 568, 400, 588));
  EXPECT_EQ(s1->GetRectNest().bottom, 568);
  EXPECT_EQ(s1->GetRectNest().Height(), 92);
}

TEST(RegionNest, BadSplitsAreRefusedAndADeletedRegionGivesItsPlaceBack) {
  Chart c(false);
  EXPECT_FALSE(c.main->SplitRegion(nullptr, CRegion::EDTop, 1, 1));
  EXPECT_FALSE(c.main->SplitRegion(c.main, CRegion::EDTop, 1, 1));
  EXPECT_FALSE(c.main->SplitRegion(c.xaxis, CRegion::EDTop, 1, 1));  // already in the nest
  EXPECT_FALSE(c.xaxis->SplitRegion(c.main, CRegion::EDTop, 1, 1));  // an ancestor
  CRegion loose(&c.vp, u"Loose", 0);
  EXPECT_FALSE(c.main->SplitRegion(&loose, 4, 1, 1));

  CChartRegion* s0 = c.AddSub(100);
  CRegion* sright = s0->GetChild(0);
  s0->Delete();  // its axis goes to the separator in its place
  EXPECT_EQ(sright->GetParent(), c.separator);
  sright->Delete();
  delete sright;
  delete s0;
  c.subs.clear();
  c.main->NestSizeAll();
  EXPECT_EQ(c.main->GetRectRegion(), CRect(0, 0, 372, 288));
  EXPECT_EQ(c.separator->GetRectNest().Height(), 0);
}

TEST(RegionNest, ABottomEdgeThatMayBeDraggedSizesTheRegionsOnBothSides) {
  Chart c(false);
  CChartRegion* s0 = c.AddSub(100);
  c.main->SetBottomDragable(true);
  c.yright->SetBottomDragable(true);

  // a press 2 pixels off the edge starts a drag; the root keeps what remains
  ASSERT_TRUE(c.main->LButtonDown(0, CPoint(100, 190)));
  EXPECT_EQ(c.main->GetTrackingRegion(), c.main);
  EXPECT_TRUE(c.main->MouseMove(0, CPoint(100, 152)));
  EXPECT_EQ(c.main->GetRectRegion().bottom, 150);
  EXPECT_EQ(s0->GetRectNest(), CRect(0, 150, 400, 288));
  EXPECT_EQ(c.yright->GetRectRegion().bottom, 150);
  // never below the smallest height
  c.main->MouseMove(0, CPoint(100, 400));
  EXPECT_EQ(s0->GetRectNest().Height(), CRegion::kDragMinHeight);
  EXPECT_TRUE(c.main->LButtonUp(0, CPoint(100, 400)));
  EXPECT_EQ(c.main->GetTrackingRegion(), nullptr);

  // elsewhere a press goes to the region under it, which ignores it
  EXPECT_FALSE(c.main->LButtonDown(0, CPoint(100, 50)));
  EXPECT_EQ(c.main->RegionFromPoint(CPoint(390, 50)), c.yright);
  EXPECT_EQ(c.main->RegionFromPoint(CPoint(390, 295)), c.xaxis);  // the right corner is 0 wide
}

namespace {

struct CountingNotify : CRegionDrawNotify {
  std::vector<std::pair<CRegion*, int>> calls;
  void OnRegionDraw(CDC*, CRegion* r, int kind) override { calls.emplace_back(r, kind); }
};

}  // namespace

TEST(RegionNest, RedrawTellsTheNotifiesOfFlaggedRegionsOnlyAndClearsTheFlags) {
  Chart c(false);
  CountingNotify n;
  c.main->AddDrawNotify(&n, CHART_DRAW_NOTIFY_BEFORE | CHART_DRAW_NOTIFY_AFTER);
  c.xaxis->AddDrawNotify(&n, CHART_DRAW_NOTIFY_AFTER);
  CArray<CRegion*> all;
  c.main->GetAllRegions(all);
  for (CRegion* r : all) r->SetDrawFlag(0);
  c.main->SetDrawFlag(CHART_DRAW_ALL);
  c.main->ReDrawAll(nullptr);
  ASSERT_EQ(n.calls.size(), 2u);
  EXPECT_EQ(n.calls[0], std::make_pair(static_cast<CRegion*>(c.main), CHART_DRAW_NOTIFY_BEFORE));
  EXPECT_EQ(n.calls[1], std::make_pair(static_cast<CRegion*>(c.main), CHART_DRAW_NOTIFY_AFTER));
  EXPECT_EQ(c.main->GetDrawFlag(), 0u);
  c.xaxis->SetDrawFlag(CHART_DRAW_CURVES);
  c.main->ReDrawAll(nullptr);
  EXPECT_EQ(n.calls.size(), 3u);
  EXPECT_EQ(c.main->MessageAll(5, nullptr), 0);
}
