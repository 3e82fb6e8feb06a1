// A page of the terminal as a person sees it: a side-by-side splitter whose
// left pane carries the strip button, a stacked splitter on the right with a
// chart over a tab-split window of three pages, and the panel bar docked at
// the bottom. Saves "layout_page.png" and compares it with its reference.
#include "GoldenImage.h"
#include "MyControlBar.h"
#include "MyDockBar.h"
#include "SplitterTestSupport.h"
#include "TempInstall.h"

#include <filesystem>

using namespace wtest;

namespace {

// The child frame: it also makes the views of the tab-split window's pages.
class CPageFrame : public CSplitFrame {
 public:
  CMyContainerBar m_wndBar;

 protected:
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == UM_TSW_VIEWFROMXML) {
      auto* rec = reinterpret_cast<T_XmlChildCreate*>(w);
      const char* name = rec->pElement->Attribute("Name");
      CPaneView* v = MakeView(rec->pParent, static_cast<UINT>(rec->iId), _A2W(name ? name : ""), RGB(236, 242, 250));
      if (v && rec->iId != static_cast<int>(CTabSplitWnd::kPageId)) v->ShowWindow(SW_HIDE);
      return v != nullptr;
    }
    if (m == UM_TSW_GETVIEW) return 0;
    return CSplitFrame::WindowProc(m, w, l);
  }
};

// A strip picture: three states stacked, a light arrow on the splitter colour.
void WriteStripPicture(const std::filesystem::path& file, int w, int h, bool pointsLeft) {
  Gdiplus::Bitmap bm(w, 3 * h);
  Gdiplus::Graphics g(&bm);
  const Gdiplus::Color back[3] = {Gdiplus::Color(255, 0x58, 0x48, 0x40), Gdiplus::Color(255, 0x78, 0x68, 0x60),
                                  Gdiplus::Color(255, 0x38, 0x30, 0x2A)};
  Gdiplus::SolidBrush ink(Gdiplus::Color(255, 0xF0, 0xE8, 0xD8));
  for (int s = 0; s < 3; ++s) {
    Gdiplus::SolidBrush fill(back[s]);
    g.FillRectangle(&fill, 0, s * h, w, h);
    const int mid = s * h + h / 2;
    Gdiplus::Point arrow[3] = {Gdiplus::Point(pointsLeft ? 1 : w - 2, mid),
                               Gdiplus::Point(pointsLeft ? w - 2 : 1, mid - 4),
                               Gdiplus::Point(pointsLeft ? w - 2 : 1, mid + 4)};
    g.FillPolygon(&ink, arrow, 3);
  }
  ASSERT_EQ(bm.Save(file.u16string().c_str()), Gdiplus::Ok);
}

class LayoutPage : public qtest::TempInstallTest {};

TEST_F(LayoutPage, ASplitterATabWindowAndADockedBarMakeAPage) {
  for (const char* skin : {"SkinWhite", "SkinBlack"}) {
    const auto dir = InstallDir() / "image" / skin;
    std::filesystem::create_directories(dir);
    WriteStripPicture(dir / "SpliterRight.png", 8, 40, false);
    WriteStripPicture(dir / "SpliterLeft.png", 8, 40, true);
  }
  auto* frame = new CPageFrame;
  ASSERT_TRUE(frame->Make(CRect(20, 20, 740, 520)));
  CTabSplitWnd::BindMainFram(frame);
  CMyDockBar::EnableFrameDocking(frame, CBRS_ALIGN_ANY);

  // left: the watch list with the strip; right: a chart over the pages
  auto* split = new CBiSplitterWnd;
  split->SetAutoDelete(TRUE);
  split->SetSplitterParam(1, 0, 1);
  ASSERT_TRUE(split->Create(frame, 0x11, AFX_IDW_PANE_FIRST));
  auto* right = new CBiSplitterWnd;
  right->SetAutoDelete(TRUE);
  ASSERT_TRUE(right->Create(split, 0x12, 2));
  split->CreatePane(0, CBiSplitterWnd::kRightStrip, u"1", MakeView(split, 1, u"自选股 (Watch list)"));
  split->CreatePane(1, CBiSplitterWnd::kLookFlat, u"2", right);
  right->CreatePane(0, CBiSplitterWnd::kLookFlat, u"1", MakeView(right, 3, u"分时走势 (Intraday)", RGB(252, 250, 240)));
  auto* tabs = new CTabSplitWnd;
  ASSERT_TRUE(tabs->CreateStatic(right, 2, 1, WS_CHILD | WS_VISIBLE, 4));
  ASSERT_TRUE(tabs->CreateEmptyTabs());
  TiXmlDocument doc;
  doc.Parse(
      "<TabSplitWnd Current=\"1\">"
      "<TabItem Name=\"成交明细\" GroupId=\"1\"><QintorView Name=\"Ticks\"/></TabItem>"
      "<TabItem Name=\"财务数据\" GroupId=\"1\"><QintorView Name=\"财务 Finance\"/></TabItem>"
      "<TabItem Name=\"新闻\" GroupId=\"2\"><QintorView Name=\"News\"/></TabItem>"
      "</TabSplitWnd>");
  ASSERT_EQ(tabs->FromXml(doc.RootElement()), 1u);
  right->CreatePane(1, CBiSplitterWnd::kLookFlat, u"2", tabs);

  // the panel bar at the bottom with one panel shown
  CMyContainerBar& bar = frame->m_wndBar;
  bar.SetSizeDefault(CSize(700, 90));
  ASSERT_TRUE(bar.Create(u"面板", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_SIZE_DYNAMIC, frame, 59647));
  bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  frame->DockControlBar(&bar);
  CPaneView* panel = MakeView(frame, 901, u"预警 Alarms", RGB(244, 248, 238));
  bar.AddWin(panel);
  bar.SetCurWin(panel);

  frame->RecalcLayout();
  split->SetRadio(0.3, 0);
  right->SetRadio(0.55, 0);
  Pump();
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();

  // what the page is made of is where it should be
  CRect client, barRect, leftRect;
  frame->GetClientRect(&client);
  bar.GetWindowRect(&barRect);
  frame->ScreenToClient(&barRect);
  EXPECT_EQ(barRect.bottom, client.bottom);
  EXPECT_EQ(barRect.Height(), 90);
  split->GetWindowRect(&leftRect);
  frame->ScreenToClient(&leftRect);
  EXPECT_EQ(leftRect.bottom, barRect.top);
  EXPECT_EQ(split->GetSplitterPos(), static_cast<int>(client.Width() * 0.3));
  EXPECT_EQ(split->GetPane(0).m_rcRight.Width(), 8);
  EXPECT_EQ(tabs->GetTabWnd().GetCount(), 3);
  EXPECT_TRUE(tabs->GetDlgItem(CTabSplitWnd::kPageId)->IsWindowVisible());

  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QtSaveWindowImage(frame->m_hWnd, (out / "layout_page.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "layout_page.png", "widgetry/layout-page", {16, 200}));
  CTabSplitWnd::BindMainFram(nullptr);
  frame->DestroyWindow();
  Pump();
}

}  // namespace
