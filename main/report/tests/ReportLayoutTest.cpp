// The report's layout: the split with the custom grid and the tab strip, the
// tab bar without its strip, the top button bar's widths and ids.
#include "ReportTestSupport.h"

using namespace rtest;

namespace {

class ReportLayout : public ReportTest {};

TEST_F(ReportLayout, CustomGridAndTabStripSplitASixHundredPixelClient) {
  CIoViewReport* r = MakeReport(900, 600,
                                "<IoView IoViewType=\"IoViewReport\" SHOWTAB=\"1\" SHOWCUSTOMGRID=\"1\" "
                                "SHOWGRIDVERTSCROOL=\"1\"/>");
  ASSERT_NE(r, nullptr);
  CRect rc;
  r->GetClientRect(&rc);
  ASSERT_EQ(rc.bottom, 600);
  EXPECT_EQ(r->m_rectGrid.bottom, 303);
  EXPECT_EQ(r->m_rectCustomTitle, CRect(0, 303, 900, 323));
  EXPECT_EQ(r->m_rectCustomGrid.top, 323);
  EXPECT_EQ(r->m_rectCustomGrid.bottom, 577);  // the tab bar's top
  CRect rt;
  r->GetTabBar().GetWindowRect(&rt);
  r->ScreenToClient(&rt);
  EXPECT_EQ(rt, CRect(0, 578, 900, 602));
  // the paging bar takes the 12 pixels right of the main grid
  EXPECT_EQ(r->m_rectVertPage.Width(), 12);
  EXPECT_EQ(r->m_rectVertPage.right, 900);
}

// A freshly loaded face scheme has no chosen colours (all 0): a view made
// under it draws in the scheme's own colours, not in black.
TEST_F(ReportLayout, AViewMadeUnderAFreshSchemeTakesTheSchemesColours) {
  const unsigned long none[ESCCount] = {};
  m_pScheme->SetNowUseColors(none);
  CIoViewReport* r = MakeReport(700, 400);
  ASSERT_NE(r, nullptr);
  for (int c : {int(ESCBackground), int(ESCKeep), int(ESCRise), int(ESCFall)}) {
    EXPECT_NE(m_pScheme->GetSysColor(E_SysColor(c)), 0u) << c;
    EXPECT_EQ(r->GetIoViewColor(c), m_pScheme->GetSysColor(E_SysColor(c))) << c;
  }
}

TEST_F(ReportLayout, WithoutTheStripTheTabBarIsTwelvePixelsInTheCorner) {
  CIoViewReport* r = MakeReport(700, 400, "<IoView IoViewType=\"IoViewReport\" SHOWTAB=\"0\"/>");
  ASSERT_NE(r, nullptr);
  CRect rt;
  r->GetTabBar().GetWindowRect(&rt);
  r->ScreenToClient(&rt);
  EXPECT_EQ(rt.Width(), 12);
  EXPECT_EQ(rt.left, 0);
  EXPECT_EQ(r->m_rectGrid.bottom, 400 + 1 - 12);  // the horizontal bar fills the bottom 12 pixels
}

TEST_F(ReportLayout, TopBarButtonsAreEightyPixelsOrTheFixedWidthAndKeepTheirIdsWhenSaved) {
  for (int width : {0, 100}) {
    CIoViewReport* r = MakeReport(700, 400);
    ASSERT_NE(r, nullptr);
    r->m_iTabFixWidth = width;
    r->SetMyStockLayout();
    r->RecalcLayout();
    ASSERT_EQ(r->m_mapTopTabbarButtons.size(), 3u);
    std::vector<int> ids;
    for (auto& [id, b] : r->m_mapTopTabbarButtons) {
      ids.push_back(id);
      EXPECT_EQ(b.GetRect().Width(), width ? width : 80);
    }
    EXPECT_EQ(ids, (std::vector<int>{31003, 31004, 31005}));
    // saved and read back: ids from 31002 on
    const std::string xml = qtstr::ToUtf8(r->ToXml());
    EXPECT_NE(xml.find("<TopTabbar>"), std::string::npos);
    CIoViewReport* back = MakeReport(700, 400, xml.c_str());
    ASSERT_NE(back, nullptr);
    ids.clear();
    for (auto& [id, item] : back->m_mapTopTabbarItems) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{31002, 31003, 31004}));
    EXPECT_EQ(back->m_mapTopTabbarItems[31003].name, CString(u"我的板块▼"));
  }
}

}  // namespace
