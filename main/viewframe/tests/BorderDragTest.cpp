// The page's edges dragged into a pane split it where the button is let go,
// and only when the drop leaves 50 pixels on both sides; a locked page does
// not split; a merch dragged onto another pane reaches its views.
#include "ViewFrameTestSupport.h"

using namespace vftest;

namespace {

class BorderDrag : public ViewFrameTest {
 protected:
  // A mouse message at a screen point, as the pump hands it to the pane.
  static BOOL Send(CQintorView* pane, CWnd* target, UINT msg, CPoint screen) {
    CPoint client = screen;
    target->ScreenToClient(&client);
    MSG m{target->m_hWnd, msg, msg == WM_MOUSEMOVE ? 0u : MK_LBUTTON, MAKELPARAM(client.x, client.y)};
    m.pt = screen;
    return pane->PreTranslateMessage(&m);
  }
};

TEST_F(BorderDrag, TheRightEdgeDraggedInSplitsAtTheDropPoint) {
  struct T_Case {
    int edge;          // 1 right, 2 left, 3 bottom, 4 top
    double at;         // where the button is let go, as a part of the pane
    const char* tree;  // the layout after
    double ratio;      // of the new splitter
  };
  const T_Case cases[] = {{1, 0.3, "S(V,V)", 0.3},
                          {2, 0.7, "S(V,V)", 0.7},
                          {3, 0.25, "S(V,V)", 0.25},
                          {1, 0.97, "V", 0},
                          {4, 0.02, "V", 0}};
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.edge * 100 + c.at * 100);
    CMPIChildFrame* f = OpenPage();
    CQintorView* pane = PaneWithViews(f, {u"甲"});
    CWnd* view = pane->GetManager().GetView(0);
    CRect page, rc;
    f->GetClientRect(&page);
    f->ClientToScreen(&page);
    pane->GetClientRect(&rc);
    pane->ClientToScreen(&rc);
    const bool across = c.edge <= 2;
    const CPoint edge = c.edge == 1   ? CPoint(page.right - 1, page.CenterPoint().y)
                        : c.edge == 2 ? CPoint(page.left + 1, page.CenterPoint().y)
                        : c.edge == 3 ? CPoint(page.CenterPoint().x, page.bottom - 1)
                                      : CPoint(page.CenterPoint().x, page.top + 1);
    const CPoint drop = across ? CPoint(rc.left + static_cast<int>(rc.Width() * c.at), edge.y)
                               : CPoint(edge.x, rc.top + static_cast<int>(rc.Height() * c.at));
    EXPECT_TRUE(Send(pane, view, WM_MOUSEMOVE, edge));  // near the edge: swallowed
    EXPECT_TRUE(Send(pane, view, WM_LBUTTONDOWN, edge));
    EXPECT_TRUE(pane->IsBorderDragging());
    Send(pane, view, WM_MOUSEMOVE, drop);
    Send(pane, view, WM_LBUTTONUP, drop);
    Pump();
    EXPECT_FALSE(pane->IsBorderDragging());
    EXPECT_EQ(Tree(f), c.tree);
    if (c.ratio > 0) {
      auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
      ASSERT_NE(s, nullptr);
      EXPECT_NEAR(s->GetRatio(), c.ratio, 0.01);
      // the new pane lies on the side of the dragged edge
      EXPECT_EQ(s->GetPaneView(c.edge == 1 || c.edge == 3 ? 0 : 1), pane);
    }
    f->DestroyWindow();
    Pump();
  }
}

TEST_F(BorderDrag, ALockedPageDoesNotSplit) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* pane = PaneWithViews(f, {u"甲"});
  f->SetLockSplit(TRUE);
  CWnd* view = pane->GetManager().GetView(0);
  CRect page;
  f->GetClientRect(&page);
  f->ClientToScreen(&page);
  const CPoint edge(page.right - 1, page.CenterPoint().y);
  EXPECT_FALSE(Send(pane, view, WM_LBUTTONDOWN, edge));
  Send(pane, view, WM_LBUTTONUP, CPoint(page.CenterPoint().x, edge.y));
  EXPECT_EQ(Tree(f), "V");
}

TEST_F(BorderDrag, AMerchDraggedOntoAnotherPaneReachesItsViews) {
  CMPIChildFrame* f = OpenPage();
  CQintorView* left = PaneWithViews(f, {u"甲"});
  ASSERT_EQ(left->SplitView(2, 0.5), 1);
  Pump();
  auto* s = DYNAMIC_DOWNCAST(CBiSplitterWnd, f->GetDlgItem(AFX_IDW_PANE_FIRST));
  auto* right = DYNAMIC_DOWNCAST(CQintorView, s->GetPaneView(1));
  CPlaceView* target = AddView(right, u"乙");
  calchubtest::T_LooseMerch m;
  auto* source = static_cast<CPlaceView*>(left->GetManager().GetView(0));
  source->m_pMerchXml = &m.merch;
  CRect a, b;
  left->GetWindowRect(&a);
  right->GetWindowRect(&b);
  Send(left, source, WM_LBUTTONDOWN, a.CenterPoint());
  EXPECT_TRUE(Send(left, source, WM_MOUSEMOVE, b.CenterPoint()));  // a drag: swallowed
  EXPECT_TRUE(CQintorView::IsMerchDragMoved());
  Send(left, source, WM_LBUTTONUP, b.CenterPoint());
  EXPECT_EQ(target->m_pMerchXml, &m.merch);
  EXPECT_FALSE(CQintorView::IsMerchDragMoved());
}

}  // namespace
