// The frame's side of the chart views: installed when the frame's library
// loads, it hands group merch changes to the frame and drops an overlaid
// merch from the views of a link group.
#include "ChartFrameSide.h"
#include "MainFrameTestSupport.h"
#include "MerchManager.h"

namespace {

class FrameChartSide : public MainFrameTest {};

TEST_F(FrameChartSide, IsInstalledAndReachesTheFrame) {
  CChartFrameSide* side = CChartFrameSide::Get();
  ASSERT_NE(side, nullptr);
  // without a frame nothing happens
  side->NotifyFormulaChanged(3, u"KDJ");
  side->SendToDescendants(0x646);
  EXPECT_FALSE(side->IsFrameLoading());
  ASSERT_TRUE(CreateFrame());
  EXPECT_FALSE(side->IsFrameLoading());
  side->SendToDescendants(0x646);
  side->RemoveGroupOverlayMerch(nullptr, nullptr);
}

}  // namespace
