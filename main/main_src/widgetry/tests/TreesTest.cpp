// The tri-state check tree (how checks travel down and up, by click, Space
// and program) and the self-painted tree (what it paints, selecting by
// number, expanding only on request).
#include "BeautifulTree.h"
#include "Clock.h"
#include "MutiTreeCtrl.h"
#include "PictureSupport.h"
#include "WidgetTestSupport.h"

using namespace wtest;

namespace {

// These are state image indices; INDEXTOSTATEIMAGEMASK moves them into the item's state bits, and
// At() reads them back as plain indices.
constexpr int kNone = CMutiTreeCtrl::kNoCheck, kOff = CMutiTreeCtrl::kCleared, kPart = CMutiTreeCtrl::kPartial,
              kOn = CMutiTreeCtrl::kChecked;

class MutiTreeTest : public ::testing::Test {
 protected:
  CTopWnd top;
  CMutiTreeCtrl tree;
  CImageList states;
  HTREEITEM root{}, funds{}, bonds{}, stocks{}, folder{}, deep1{}, deep2{};

  void SetUp() override {
    ASSERT_TRUE(top.Make(30, 30, 300, 300));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            CRect(5, 5, 295, 295), &top, 9));
    CheckStateImages(states);
    tree.SetImageList(&states, TVSIL_STATE);
    root = Add(u"All markets", TVI_ROOT, kOff);
    funds = Add(u"Funds", root, kOff);
    bonds = Add(u"Bonds", root, kOff);
    stocks = Add(u"Stocks", root, kOff);
    folder = Add(u"Sector folder", stocks, kNone);  // no check box of its own
    deep1 = Add(u"Greyfield Tools", folder, kOff);
    deep2 = Add(u"Pinecrest Foods", folder, kOff);
    // Every parent is opened, so that each item has a row on the screen and can be found by its
    // rectangle.
    for (HTREEITEM i : {root, stocks, folder}) tree.Expand(i, TVE_EXPAND);
    Pump();
  }
  HTREEITEM Add(const char16_t* text, HTREEITEM parent, int index) {
    HTREEITEM item = tree.InsertItem(text, parent);
    // The base class call sets the picture of this one item. The control's own SetItemState would
    // pass the check on to children and ancestors while the tree is still being built.
    tree.CTreeCtrl::SetItemState(item, INDEXTOSTATEIMAGEMASK(index), TVIS_STATEIMAGEMASK);
    return item;
  }
  int At(HTREEITEM item) const { return tree.GetCheckIndex(item); }
  void Set(HTREEITEM item, int index) {
    tree.SetItemState(item, INDEXTOSTATEIMAGEMASK(index), TVIS_STATEIMAGEMASK, TRUE);
  }
  void ClickBox(HTREEITEM item) {
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    // The rectangle covers only the text, and the box stands directly to its left, so 7 pixels
    // before the text lies within the box.
    CPoint p(r.left - 7, r.CenterPoint().y);
    UINT flags = 0;
    // The hit test comes before the click, so that a changed layout fails here and does not look
    // like a check that did not toggle.
    ASSERT_EQ(tree.HitTest(p, &flags), item);
    ASSERT_TRUE(flags & TVHT_ONITEMSTATEICON);
    tree.ClientToScreen(&p);
    QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, p);
    QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, p);
    QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, p);
    Pump();
  }
};

}  // namespace

TEST_F(MutiTreeTest, CheckingAParentChecksItsWholeSubtree) {
  Set(root, kOn);
  for (HTREEITEM i : {root, funds, bonds, stocks, deep1, deep2}) EXPECT_EQ(At(i), kOn);
  EXPECT_EQ(At(folder), kNone);  // passed through, never given a box
}

TEST_F(MutiTreeTest, AncestorsShowWhetherTheirChildrenAgree) {
  Set(funds, kOn);
  Set(bonds, kOn);
  // Funds and bonds are checked while stocks is still clear, so the root can only be partly
  // checked.
  EXPECT_EQ(At(root), kPart);
  Set(stocks, kOn);  // the last sibling: now all agree
  EXPECT_EQ(At(root), kOn);

  Set(deep2, kOff);  // two levels down, under a box-less folder
  EXPECT_EQ(At(stocks), kPart);
  EXPECT_EQ(At(root), kPart);
  EXPECT_EQ(At(folder), kNone);
  Set(deep2, kOn);
  EXPECT_EQ(At(stocks), kOn);
  EXPECT_EQ(At(root), kOn);

  // without the subtree flag only the item and its ancestors change
  tree.SetItemState(stocks, INDEXTOSTATEIMAGEMASK(kOff), TVIS_STATEIMAGEMASK, FALSE);
  // Stocks is cleared but the items below it keep their checks. The root turns partial because
  // funds and bonds are still checked.
  EXPECT_EQ(At(deep1), kOn);
  EXPECT_EQ(At(root), kPart);
}

TEST_F(MutiTreeTest, AClickOnTheBoxTogglesOnceAndSpaceTogglesTheSelectedItem) {
  ClickBox(stocks);
  // If the press were handled twice, the box would be clear again, so this also shows that it
  // toggled just once.
  EXPECT_EQ(At(stocks), kOn);
  EXPECT_EQ(At(deep1), kOn);
  EXPECT_EQ(tree.GetSelectedItem(), stocks);
  EXPECT_EQ(At(root), kPart);
  qtclock::Advance(5000);  // a second press, not a double click
  ClickBox(stocks);
  EXPECT_EQ(At(stocks), kOff);

  Set(funds, kPart);  // partly checked becomes checked
  tree.CTreeCtrl::SelectItem(funds);
  tree.SetFocus();
  // The key goes to the top-level window and reaches the tree because the tree has the focus.
  QtInjectKey(top.m_hWnd, VK_SPACE, TRUE, u" ");
  QtInjectKey(top.m_hWnd, VK_SPACE, FALSE);
  Pump();
  EXPECT_EQ(At(funds), kOn);

  tree.CTreeCtrl::SelectItem(folder);
  QtInjectKey(top.m_hWnd, VK_SPACE, TRUE, u" ");
  QtInjectKey(top.m_hWnd, VK_SPACE, FALSE);
  Pump();
  // Space does nothing on an item without a box. The items below it also stay clear, as the second
  // click on stocks left them.
  EXPECT_EQ(At(folder), kNone);
  EXPECT_EQ(At(deep1), kOff);
}

namespace {

class BeautifulTreeTest : public ::testing::Test {
 protected:
  CTopWnd top;
  // Held by pointer so that the tree can be made after the pictures are registered; it finds them
  // whichever of its steps loads them.
  std::unique_ptr<CBeautifulTree> tree;
  HTREEITEM open{}, close{}, query{}, orders{}, trades{};

  void SetUp() override {
    ASSERT_TRUE(top.Make(30, 30, 260, 200));
    ASSERT_TRUE(RegisterPng(CBeautifulTree::kCollapsedId, RGB(200, 30, 30)));
    ASSERT_TRUE(RegisterPng(CBeautifulTree::kExpandedId, RGB(30, 160, 30)));
    // the selected pair is left out: only those pictures go missing
    ASSERT_TRUE(RegisterPng(7101, RGB(250, 150, 0)));
    tree = std::make_unique<CBeautifulTree>();
    ASSERT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(5, 5, 255, 195), &top, 3));
    tree->SetItemHeight(24);
    int n = 0;
    auto add = [&](const char16_t* text, HTREEITEM parent) {
      HTREEITEM item = tree->InsertItem(text, 7101, 7102, parent);
      // The numbers follow the order of the fully opened tree: open 0, close 1, query 2, orders 3,
      // trades 4.
      tree->SetItemData(item, static_cast<DWORD_PTR>(n++));
      return item;
    };
    open = add(u"Open position", TVI_ROOT);
    close = add(u"Close position", TVI_ROOT);
    query = add(u"Query", TVI_ROOT);
    orders = add(u"Orders", query);
    trades = add(u"Trades", query);
    Pump();
  }
  void Repaint() {
    tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
  }
  CRect Row(HTREEITEM item) {
    CRect r;
    tree->GetItemRect(item, &r, TRUE);
    return r;
  }
  bool Expanded(HTREEITEM item) { return (tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }
};

}  // namespace

TEST_F(BeautifulTreeTest, SelectsByNumberOnlyAmongVisibleItems) {
  EXPECT_EQ(tree->GetPictureCount(), 5u);
  // With five items -1 and 6 are both out of range and answer 0, and the selection is left alone.
  EXPECT_EQ(tree->SelectItem(-1), 0);
  EXPECT_EQ(tree->SelectItem(6), 0);
  EXPECT_EQ(tree->SelectItem(3), 0);  // inside the collapsed query
  EXPECT_EQ(tree->SelectItem(1), 1);
  EXPECT_EQ(tree->GetSelectedItem(), close);
  // Selecting the item that is already selected counts as success too.
  EXPECT_EQ(tree->SelectItem(1), 1);
  tree->ExpandAllNode();
  EXPECT_TRUE(Expanded(query));
  EXPECT_NE(tree->SelectItem(4), 0);
  EXPECT_EQ(tree->GetSelectedItem(), trades);
}

TEST_F(BeautifulTreeTest, ADoubleClickDoesNotExpandButToggleNodeDoes) {
  CPoint p = Row(query).CenterPoint();
  tree->ClientToScreen(&p);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, p);
  // The clock is not moved on between the two clicks, so the second press counts as a double
  // click.
  for (int i = 0; i < 2; ++i) {
    QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, p);
    QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, p);
  }
  Pump();
  EXPECT_FALSE(Expanded(query));
  // ToggleNode() takes no item, so it depends on query having been clicked just before.
  tree->ToggleNode();
  EXPECT_TRUE(Expanded(query));
  tree->ToggleNode();
  EXPECT_FALSE(Expanded(query));
}

TEST_F(BeautifulTreeTest, PaintsItsBandsAndThePicturesThatLoaded) {
  tree->SetTreeStyle(1);
  // The control's own SelectItem takes a number, so selecting by handle has to name the base
  // class.
  tree->CTreeCtrl::SelectItem(open);
  Repaint();
  const CRect sel = Row(open), plain = Row(close), parent = Row(query);
  EXPECT_EQ(Pixel(tree->m_hWnd, 1, sel.CenterPoint().y), RGB(34, 124, 237));    // accent strip
  // The tree is 250 pixels wide, so x 240 is to the right of the text and the pictures and shows
  // only the band.
  EXPECT_EQ(Pixel(tree->m_hWnd, 240, sel.top + 2), RGB(228, 228, 228));        // selected band
  EXPECT_EQ(Pixel(tree->m_hWnd, 240, plain.top + 2), RGB(236, 239, 243));      // background
  EXPECT_EQ(Pixel(tree->m_hWnd, 25, plain.CenterPoint().y), RGB(250, 150, 0));  // its normal picture
  // the selected item's picture did not load: nothing is drawn there
  EXPECT_EQ(Pixel(tree->m_hWnd, 25, sel.CenterPoint().y), RGB(228, 228, 228));
  // the collapsed picture of an item with children, at the right
  const CRect content(parent.left, parent.top, 250, parent.bottom);
  // The picture's left edge lies a third of the content's width plus 16 pixels before the right
  // edge, and 8 more steps into the picture. If the text began at 40, the width would be 210 and x
  // would be 250 - 70 - 16 + 8 = 172.
  const int x = static_cast<int>(content.right - content.Width() / 3.0f - 16.0f) + 8;
  EXPECT_EQ(Pixel(tree->m_hWnd, x, parent.CenterPoint().y), RGB(200, 30, 30));
  // A double click does not open a node, but a call from the program does, and the picture changes
  // with it.
  tree->Expand(query, TVE_EXPAND);
  Repaint();
  EXPECT_EQ(Pixel(tree->m_hWnd, x, parent.CenterPoint().y), RGB(30, 160, 30));

  // the hovered item gets its gradient band; leaving clears it
  CPoint p = plain.CenterPoint();
  tree->ClientToScreen(&p);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, p);
  Pump();
  EXPECT_EQ(tree->GetHotItem(), close);
  // The band is a gradient, so the colour holds only at this height, two pixels below the top of
  // the row.
  EXPECT_EQ(Pixel(tree->m_hWnd, 240, plain.top + 2), RGB(173, 207, 228));
  QtInjectMouseLeave(top.m_hWnd);
  p = CPoint(0, 0);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, p);
  // The hot item need not be cleared at once after the pointer has left, so this pumps until it is
  // gone and fails only after many rounds.
  EXPECT_TRUE(PumpUntil([&] { return tree->GetHotItem() == nullptr; }));
}
