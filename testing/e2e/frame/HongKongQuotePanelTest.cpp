// The latest-quote panel in the running terminal: the main frame logged in to
// the loopback quote server during trading, the panel opened by its view
// command on a Hong Kong stock and expanded by its button.
#include <filesystem>
#include <functional>

#include "FaceScheme.h"
#include "IoViewHKPrice.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MerchManager.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "RealtimePrice.h"
#include "WindowPaint.h"

namespace {
namespace fs = std::filesystem;

class FrameHongKongQuotePanel : public e2eframe::CFrameTest {
 protected:
  FrameHongKongQuotePanel() : CFrameTest({.bShippedPages = false, .bUserPages = false}) {}
};

TEST_F(FrameHongKongQuotePanel, TheViewCommandOpensThePanelAndItsButtonExpandsIt) {
  CMerch* m = FindMerch(u"00005", 2002);
  ASSERT_NE(m, nullptr);
  auto* v = dynamic_cast<CIoViewHKPrice*>(m_pFrame->OpenViewPage(33366, m, true));
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(WaitFor([&] {
    return v->GetCurrentMerch() == m && m->m_pRealtimePrice && v->GetGrid().GetItemText(0, 5) != u"0" &&
           v->GetGrid().GetItemText(0, 5) != u"" && v->GetGrid().GetItemText(5, 1) != u"" &&
           m->m_pFinanceDataNew && v->GetGrid().GetItemText(6, 3) != u"0";
  }));
  EXPECT_NE(v->GetGrid().GetItemText(4, 5), u"-");  // P/B from the net assets per share
  EXPECT_EQ(v->GetGrid().GetItemText(0, 0), u"最高价");
  EXPECT_NE(v->GetTitleMain().Find(u"(00005)"), -1);
  const CPoint centre = v->GetButtonRect().CenterPoint();
  v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  EXPECT_TRUE(WaitFor([&] { return v->IsExpanded(); }));
  EXPECT_TRUE(SaveFramePicture("e2e_frame_hk_price.png"));
}

}  // namespace
