// The Hong Kong single-stock quote panel in the running terminal: the main
// frame logged in to the loopback quote server with the shipped pages, the
// panel opened by its view command on a Hong Kong stock.
#include <filesystem>
#include <functional>

#include "FaceScheme.h"
#include "IoViewBigLucky.h"
#include "IoViewSingleReportEx.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MPIChildFrame.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "WindowPaint.h"

namespace {
namespace fs = std::filesystem;

// Opens quote views by command number and waits until the loopback server's data has reached their
// grids before checking cell texts. Each case takes its stock from FindMerch, opens a page with
// OpenViewPage and casts the result to the view class it expects, so a null stands for no view as
// well as for a wrong one. One case also saves its page and builds a second from that name, with
// the first still open.
class FrameHongKongPanel : public e2eframe::CFrameTest {};

TEST_F(FrameHongKongPanel, TheViewCommandOpensThePanelOnAHongKongStock) {
  CMerch* m = FindMerch(u"00005", 2002);
  ASSERT_NE(m, nullptr);
  auto* v = dynamic_cast<CIoViewBigLucky*>(m_pFrame->OpenViewPage(33379, m, true));
  ASSERT_NE(v, nullptr);
  // The fixed captions prove little about quotes, so the wait also needs the price object and two
  // filled cells.
  EXPECT_TRUE(WaitFor([&] {
    return v->GetCurrentMerch() == m && m->m_pRealtimePrice && v->GetPageGrid().GetItemText(3, 5) != u"" &&
           v->GetPageGrid().GetItemText(16, 0) != u"";
  }));
  EXPECT_TRUE(v->GetPageGrid().IsWindowVisible());
  // Code 00005 is shown without its leading zeros.
  EXPECT_EQ(v->GetPageGrid().GetItemText(0, 0), u"5");
  EXPECT_EQ(v->GetPageGrid().GetItemText(2, 0), u"最高");
  EXPECT_TRUE(SaveFramePicture("e2e_frame_big_lucky.png"));
}

TEST_F(FrameHongKongPanel, ASavedPageBringsThePanelBackWithItsMerchAndNameSwitch) {
  CMerch* m = FindMerch(u"00005", 2002);
  ASSERT_NE(m, nullptr);
  auto* v = dynamic_cast<CIoViewBigLucky*>(m_pFrame->OpenViewPage(33379, m, true));
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(WaitFor([&] { return v->GetCurrentMerch() == m; }));
  v->SetShowBrokerNumber(0);
  CMPIChildFrame* page = v->GetParentChildFrame();
  ASSERT_NE(page, nullptr);
  // The save below takes whichever frame is active, so the panel's page must be in front.
  m_pFrame->MDIActivate(page);
  mftest::Pump();
  CPgfManager::Instance()->SaveActiveFrameAsPgf(u"港股单页");
  CMPIChildFrame* again = m_pFrame->CreateChildFrameFromXml(u"港股单页");
  ASSERT_NE(again, nullptr);
  CIoViewBigLucky* back = nullptr;
  // The first panel is still open on the same stock; only a view other than v whose parent is the
  // new page counts.
  ASSERT_TRUE(WaitFor([&] {
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      if (auto* b = dynamic_cast<CIoViewBigLucky*>(views[i]); b && b != v && b->GetParentChildFrame() == again)
        back = b;
    return back && back->GetCurrentMerch() == m;
  }));
  EXPECT_EQ(back->IsShowBrokerNumber(), 0);
}

TEST_F(FrameHongKongPanel, TheDetailReportOpensOnAWarrantWithItsWarrantLayout) {
  CMerch* w = FindMerch(u"10001", 2004);
  ASSERT_NE(w, nullptr);
  w->m_uiMerchFlags |= 256;  // shown by the Hong Kong views
  auto* v = dynamic_cast<CIoViewSingleReportEx*>(m_pFrame->OpenViewPage(33361, w, true));
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(WaitFor([&] {
    return v->GetCurrentMerch() == w && w->m_pRealtimePrice && v->GetPageGrid().GetItemText(5, 2) != u"";
  }));
  EXPECT_EQ(v->GetPageGrid().GetItemText(19, 0), u"认股证页:");
  EXPECT_TRUE(SaveFramePicture("e2e_frame_single_report_ex.png"));
  // Clears bit 256 alone: flags of 5 became 261 above and are 5 again here.
  w->m_uiMerchFlags &= ~256u;
}

}  // namespace
