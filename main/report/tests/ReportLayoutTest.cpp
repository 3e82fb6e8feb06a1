// The report's layout: the split with the custom grid and the tab strip, the
// tab bar without its strip, the top button bar's widths and ids.
#include "GridQuoteCells.h"
#include "Merch.h"
#include "RealtimePrice.h"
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

// Ctrl+Up grows the fonts: every column grows to its widest text, so the
// figures of neighbouring columns do not run together; Ctrl+Down narrows
// them again.
TEST_F(ReportLayout, ColumnsFollowTheFontSize) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  for (int i = 0; i < 12; ++i) server.StepMarket();
  LogIn(server);
  CIoViewReport* r = MakeReport(1400, 600);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(ShowMarket(r, kShares));
  CGridCtrl& g = r->GetGrid();
  const int volume = ColumnOf(r, 11);
  ASSERT_GE(volume, 0);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        auto* m = g.GetRowCount() > 1 ? reinterpret_cast<CMerch*>(g.GetItemData(1, 0)) : nullptr;
        return m && m->m_pRealtimePrice && Text(g, 1, volume).Trim() != u"-";
      },
      30000));
  r->OnSkinUpdateMsg(0);  // the fonts as they are now
  Pump();
  std::vector<int> before;
  for (int c = 0; c < g.GetColumnCount(); ++c) before.push_back(g.GetColumnWidth(c));
  auto fits = [&](const char* when) {
    for (int c = 0; c < g.GetColumnCount(); ++c)
      for (int row = 0; row < g.GetRowCount(); ++row) {
        CGridCellBase* cell = g.GetCell(row, c);
        const CString text = cell ? CGridCellSymbol::ShownText(CString(cell->GetText()).Trim(), 0, nullptr) : CString();
        if (text.IsEmpty()) continue;
        EXPECT_LE(cell->GetTextExtent(text).cx + 2 * static_cast<int>(cell->GetMargin()), g.GetColumnWidth(c))
            << when << ": row " << row << ", column " << c << " " << qtstr::ToUtf8(text);
      }
  };
  fits("default fonts");
  for (int i = 0; i < 4; ++i) r->ChangeFontSize(true);
  r->OnSkinUpdateMsg(0);
  Pump();
  fits("grown fonts");
  for (int i = 0; i < 4; ++i) r->ChangeFontSize(false);
  r->OnSkinUpdateMsg(0);
  Pump();
  fits("shrunk fonts");
  // (four steps down from four up may end a size below the first: no wider than at first)
  for (int c = 0; c < g.GetColumnCount(); ++c) EXPECT_LE(g.GetColumnWidth(c), before[c]) << c;
}

}  // namespace
