// The multi-merch panel in the running frame: restored from its element it
// makes its cells, places them on the client area, hands out consecutive
// merchs of one market and pages them with wrap-around.
#include <filesystem>

#include "CalchubHarness.h"
#include "IoViewMostLucky.h"
#include "Market.h"
#include "Merch.h"
#include "MonitorFrameTest.h"
#include "WindowPaint.h"

namespace {

using monitortest::MonitorFrameTest;

// The frame has to be started before a page can be opened. If that fails in SetUp, the fatal
// assertion keeps the test body from running.
class MostLucky : public MonitorFrameTest {
 protected:
  void SetUp() override {
    MonitorFrameTest::SetUp();
    ASSERT_TRUE(StartFrame());
  }
  // Opens a page, sends the menu command for the panel and looks for it by type among the page's
  // views. Null means that the page did not open or the command made no panel, so callers assert
  // on it first.
  CIoViewMostLucky* Open() {
    CMPIChildFrame* page = OpenPage(1);
    if (!page) return nullptr;
    m_pFrame->SendMessage(WM_COMMAND, 33420, 0);
    mftest::Pump();
    CIoViewManager& m = PaneOf(page)->GetManager();
    for (int i = 0; i < m.GetViewCount(); ++i)
      if (auto* v = dynamic_cast<CIoViewMostLucky*>(m.GetView(i))) return v;
    return nullptr;
  }
  // Text without a root element gives false, just like an element the panel refuses.
  static bool Restore(CIoViewMostLucky* v, const char* xml) {
    TiXmlDocument doc;
    doc.Parse(xml);
    return doc.RootElement() && v->FromXml(doc.RootElement());
  }
  static CRect CellRect(CIoViewMostLucky* v, size_t i) {
    CRect r;
    // The cell's parent window is what gets placed, so its rectangle is measured and then turned
    // from screen into panel coordinates.
    v->GetCells()[i]->GetParent()->GetWindowRect(&r);
    v->ScreenToClient(&r);
    return r;
  }
};

// One panel goes through the whole test: menu defaults, restored grid, placement, then paging.
// Each step starts from the merchs and the size the previous one left.
TEST_F(MostLucky, TwoByThreeCellsOnA302By202AreaAndPagingWraps) {
  CIoViewMostLucky* v = Open();
  ASSERT_NE(v, nullptr) << "command 33420 made no multi-merch panel";
  // a panel from the menu: two by two intraday trends of the page's merch and its successors
  ASSERT_EQ(v->GetCells().size(), 4u) << "a panel from the menu has no cells";
  CMerch* first = v->GetCells()[0]->GetIoViewMerch();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, v->GetIoViewMerch());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(v->GetCells()[i]->GetRuntimeClass()->m_lpszClassName, "CIoViewTrend") << i;
    EXPECT_TRUE(v->GetCells()[i]->GetParent()->IsWindowVisible()) << i;
    if (i > 0) {
      // Each cell shows the successor of the one before it, as the panel itself finds it, starting
      // from the page's merch.
      EXPECT_EQ(v->GetCells()[i]->GetIoViewMerch(), v->FindNextMerch(v->GetCells()[i - 1]->GetIoViewMerch(), FALSE));
    }
  }
  EXPECT_GE(v->ToXml().Find(u"ChildView=\"IoViewTrend\""), 0);
  CMerch* start = Share(0);
  ASSERT_NE(start, nullptr);
  CString xml;
  xml.Format(u"<IoView IoViewType=\"IoViewMostLucky\" ChildView=\"IoViewValue\" Row=\"2\" Column=\"3\" "
             u"MerchCode=\"%s\" MakretId=\"%d\" SpliteH=\"1\" SpliteV=\"1\"/>",
             start->m_StrMerchCode.GetString(), start->m_iMarketId);
  ASSERT_TRUE(Restore(v, qtstr::ToUtf8(xml).c_str()));
  ASSERT_EQ(v->GetCells().size(), 6u);
  v->SetWindowPos(nullptr, 0, 0, 302, 202, SWP_NOZORDER | SWP_NOMOVE);
  mftest::Pump();
  CRect client;
  v->GetClientRect(&client);
  // The rectangles below hold only if the panel has no border, so that its client area is as large
  // as its window.
  ASSERT_EQ(client.Size(), CSize(302, 202));
  // Cells are 99 pixels wide and high and start every 100 pixels, which leaves a one-pixel gap in
  // both directions. Three columns end at 300 and two rows at 200; the last two pixels of 302 and
  // 202 stay outside the cells.
  EXPECT_EQ(CellRect(v, 0), CRect(1, 1, 100, 100));
  EXPECT_EQ(CellRect(v, 1), CRect(101, 1, 200, 100));
  EXPECT_EQ(CellRect(v, 2), CRect(201, 1, 300, 100));
  EXPECT_EQ(CellRect(v, 3), CRect(1, 101, 100, 200));

  // consecutive merchs of the market, the start first
  const CArray<CMerch*>& list = start->m_pMarket->m_MerchsPtr;
  const INT_PTR n = list.GetSize();
  // Six merchs fill the first page and list[6] opens the second, so seven are the least this test
  // can work with.
  ASSERT_GE(n, 7);
  ASSERT_EQ(list[0], start);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(v->GetCells()[i]->GetIoViewMerch(), list[static_cast<INT_PTR>(i)]) << i;
  // back from the first merch: the market's last six, in order
  v->PageMerchs(true);
  // With 10 merchs this page would hold the indexes 4 to 9. Paging forward from there passes the
  // end and starts again at 0.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(v->GetCells()[i]->GetIoViewMerch(), list[n - 6 + static_cast<INT_PTR>(i)]) << i;
  EXPECT_EQ(v->GetIoViewMerch(), start) << "paging leaves the panel's own merch";
  // forward again: back where it was; the arrow keys do the same
  v->PageMerchs(false);
  EXPECT_EQ(v->GetCells()[0]->GetIoViewMerch(), list[0]);
  // The key message is made by hand and given straight to the panel, so the test doesn't depend on
  // which window has the focus.
  MSG key{v->m_hWnd, WM_KEYDOWN, VK_RIGHT, 0, 0, {0, 0}};
  EXPECT_TRUE(v->PreTranslateMessage(&key));
  EXPECT_EQ(v->GetCells()[0]->GetIoViewMerch(), list[6]);

  // Drawing the panel and its children at once makes sure that the saved picture shows the final
  // cells.
  v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  mftest::Pump();
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(m_pFrame->m_hWnd, (out / "most_lucky.png").u16string().c_str()));

  // the element round trips the grid
  const CString back = v->ToXml();
  EXPECT_GE(back.Find(u"ChildView=\"IoViewValue\""), 0);
  EXPECT_GE(back.Find(u"Row=\"2\""), 0);
}

// A missing cell type, an unknown one and another panel's type each make the restore fail. A size
// out of range doesn't: zero rows give a panel without cells, and -4 by 99 ends as one row of
// kMaxCells columns.
TEST_F(MostLucky, ABadElementFailsAndTheGridSizeIsBounded) {
  CIoViewMostLucky* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(Restore(v, R"(<IoView IoViewType="IoViewMostLucky" Row="2" Column="2"/>)")) << "no cell type";
  EXPECT_FALSE(Restore(v, R"(<IoView IoViewType="IoViewMostLucky" ChildView="NoSuchView" Row="1" Column="1"/>)"));
  EXPECT_FALSE(Restore(v, R"(<IoView IoViewType="IoViewOther" ChildView="IoViewValue" Row="1" Column="1"/>)"));
  EXPECT_TRUE(Restore(v, R"(<IoView IoViewType="IoViewMostLucky" ChildView="IoViewValue" Row="0" Column="3"/>)"));
  EXPECT_TRUE(v->GetCells().empty());
  EXPECT_TRUE(Restore(v, R"(<IoView IoViewType="IoViewMostLucky" ChildView="IoViewValue" Row="-4" Column="99"/>)"));
  EXPECT_EQ(v->GetRow(), 1);
  EXPECT_EQ(v->GetColumn(), CIoViewMostLucky::kMaxCells);
  EXPECT_EQ(v->GetCells().size(), static_cast<size_t>(CIoViewMostLucky::kMaxCells));
}

}  // namespace
