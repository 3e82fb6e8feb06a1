// A page as a person sees it: a child frame split into three panes with
// placeholder views, each drawn on its own colour with its name, checked
// against its reference picture.
#include <filesystem>

#include "GoldenImage.h"
#include "ViewFrameTestSupport.h"

using namespace vftest;

namespace {

class PagePicture : public ViewFrameTest {};

TEST_F(PagePicture, AChildFrameSplitIntoThreePanes) {
  CMPIChildFrame* f = OpenPage();
  ASSERT_NE(f, nullptr);
  CQintorView* left = PaneWithViews(f, {u"自选股 Watch"});
  ASSERT_NE(left, nullptr);
  ASSERT_EQ(left->SplitView(2, 0.35), 1);
  Pump();
  auto* top = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(top, nullptr);
  auto* right = DYNAMIC_DOWNCAST(CQintorView, top->GetPaneView(1));
  ASSERT_NE(right, nullptr);
  ASSERT_EQ(right->SplitView(4, 0.6), 1);
  Pump();
  auto* nested = DYNAMIC_DOWNCAST(CBiSplitterWnd, top->GetPaneView(1));
  ASSERT_NE(nested, nullptr);
  auto* lower = DYNAMIC_DOWNCAST(CQintorView, nested->GetPaneView(1));
  ASSERT_NE(lower, nullptr);
  static_cast<CPlaceView*>(left->GetManager().GetView(0))->m_clrFill = RGB(30, 44, 70);
  AddView(right, u"分时走势 Intraday")->m_clrFill = RGB(58, 36, 36);
  AddView(lower, u"成交明细 Ticks")->m_clrFill = RGB(34, 58, 40);
  f->RecalcLayout(TRUE);
  Pump();
  m_pDesk->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(Tree(f), "S(V,S(V,V))");
  CRect rl, rr, rb;
  left->GetWindowRect(&rl);
  right->GetWindowRect(&rr);
  lower->GetWindowRect(&rb);
  EXPECT_LT(rl.right, rr.left);
  EXPECT_LT(rr.bottom, rb.top);
  EXPECT_GT(rr.Height(), rb.Height());  // 60 to 40 between top and bottom

  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(QtSaveWindowImage(m_pDesk->m_hWnd, (out / "three_panes.png").u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(out / "three_panes.png", "term_viewframe/three-panes", {16, 200}));
}

}  // namespace
