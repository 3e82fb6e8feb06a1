// The self-drawn tab bar: the equal-share layout and its extra pixels, the
// current tab as tabs come and go, the notifications, the owner's callbacks
// on clicks and the close zone of image tabs. Saves "tab_bar.png".
#include "GuiTabWnd.h"
#include "WidgetTestSupport.h"

#include <vector>

using namespace wtest;

namespace {

// A parent that records the tab bar's notification codes.
class CNotifyParent : public CTopWnd {
 public:
  std::vector<int> codes;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    codes.push_back(static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code));
    return TRUE;
  }
};

struct COwner : CGuiTabWndCB {
  std::vector<long> right, left, closed;
  unsigned long takeLeft = 0;
  CGuiTabWnd* bar = nullptr;
  void OnRButtonDown2(CPoint, long lTab) override { right.push_back(lTab); }
  unsigned long OnLButtonDown2(CPoint, long lTab) override {
    left.push_back(lTab);
    return takeLeft;
  }
  unsigned long OnCloseTab2(long lTab) override {
    closed.push_back(lTab);
    bar->DeleteTab(static_cast<int>(lTab));
    return 1;
  }
};

struct TabBarFixture : ::testing::Test {
  CNotifyParent parent;
  CGuiTabWnd bar;
  COwner owner;
  void SetUp() override {
    ASSERT_TRUE(parent.Make(30, 30, 520, 120));
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 24), &parent, 0xE900));
    owner.bar = &bar;
    bar.SetUserCB(&owner);
  }
  void AddThree() {
    bar.Addtab(u"分时", u"分時", u"分时", u"分时走势", u"");
    bar.Addtab(u"日线", u"日線", u"日线", u"日线走势", u"");
    bar.Addtab(u"报价", u"報價", u"报价", u"报价列表", u"");
  }
  std::vector<int> Widths() {
    std::vector<int> w;
    for (int i = 0; i < bar.GetCount(); ++i) {
      CRect r;
      bar.GetTabRect(r, i);
      w.push_back(r.Width());
    }
    return w;
  }
  void ClickAt(UINT down, CPoint client) {
    bar.ClientToScreen(&client);
    QtInjectMouse(parent.m_hWnd, WM_MOUSEMOVE, client);
    QtInjectMouse(parent.m_hWnd, down, client);
    QtInjectMouse(parent.m_hWnd, down == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, client);
    Pump();
  }
};

// A tab bar that counts its paints.
class CCountingTabBar : public CGuiTabWnd {
 public:
  int paints = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) ++paints;
    return CGuiTabWnd::WindowProc(message, wParam, lParam);
  }
};

// Loading a page of many tabs paints the bar once after the load, not once per
// tab (each paint draws every tab, so a paint per tab made the load quadratic).
TEST(TabBarLoad, ManyAddedTabsArePaintedOnceAfterTheLoad) {
  CTopWnd parent;
  ASSERT_TRUE(parent.Make(30, 30, 520, 120));
  CCountingTabBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 24), &parent, 0xE901));
  Pump();
  bar.paints = 0;
  for (int i = 0; i < 200; ++i) {
    bar.Addtab(u"页面", u"頁面", u"页", u"页面", u"");
    bar.SetCurtab(0, false);  // as a tab-split window's page load does
  }
  EXPECT_EQ(bar.paints, 0);
  bar.UpdateWindow();
  Pump();
  EXPECT_EQ(bar.paints, 1);
  EXPECT_EQ(bar.GetCount(), 200);
  EXPECT_EQ(bar.GetCurtab(), 0);
}

TEST_F(TabBarFixture, EqualShareLayoutGivesTheLostPixelsToTheFirstTabs) {
  bar.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  AddThree();
  struct Case {
    CGuiTabWnd::E_LayoutStyle style;
    int width;
    std::vector<int> widths;
    int end;
  } cases[] = {
      {CGuiTabWnd::ELSEqual, 300, {100, 100, 100}, 300},
      {CGuiTabWnd::ELSEqual, 302, {101, 101, 100}, 302},
      {CGuiTabWnd::ELSEqualMax, 500, {120, 120, 120}, 360},
      {CGuiTabWnd::ELSEqualMax, 302, {101, 101, 100}, 302},  // no room for 120 each: an equal share
  };
  for (const Case& c : cases) {
    bar.SetLayoutStyle(c.style);
    bar.MoveWindow(0, 0, c.width, 24);
    bar.RecalLayout();
    EXPECT_EQ(Widths(), c.widths) << c.style << " " << c.width;
    CRect last;
    bar.GetTabRect(last, 2);
    EXPECT_EQ(last.right, c.end) << c.style << " " << c.width;
  }
  // a fixed length with spacing
  bar.SetLayoutStyle(CGuiTabWnd::ELSEqual);
  bar.SetTabLength(60);
  bar.SetTabSpace(4);
  CRect second;
  bar.GetTabRect(second, 1);
  EXPECT_EQ(second, CRect(64, 0, 124, 24));
  CRect none;
  EXPECT_EQ(bar.GetTabRect(none, 3), 0);
  EXPECT_EQ(bar.GetLeftTopPoint(3), CPoint(-1, -1));
}

TEST_F(TabBarFixture, OnlyTheLastTabShownOnABarShorterThanALineStaysInsideTheBar) {
  bar.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  AddThree();
  for (int width : {10, 1, 0}) {
    SCOPED_TRACE(width);
    bar.MoveWindow(0, 0, width, 24);
    bar.SetShowBeginIndex(2, 0);
    bar.RecalLayout();
    CRect last;
    ASSERT_EQ(bar.GetTabRect(last, 2), 1);
    EXPECT_GE(last.left, 0);
    EXPECT_GE(last.right, last.left);
    EXPECT_LE(last.right, width);
  }
}

TEST_F(TabBarFixture, TheCurrentTabFollowsAddingSelectingAndDeleting) {
  // aligned at the top the new tab becomes current, else tab 0 stays
  bar.SetALingTabs(CGuiTabWnd::ALN_TOP);
  bar.Addtab(u"甲", u"甲", u"甲", u"", u"");
  bar.Addtab(u"乙", u"乙", u"乙", u"", u"");
  EXPECT_EQ(bar.GetCurtab(), 1);
  bar.DeleteAll();
  bar.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  bar.Addtab(u"甲", u"甲", u"甲", u"", u"");
  bar.Addtab(u"乙", u"乙", u"乙", u"", u"");
  EXPECT_EQ(bar.GetCurtab(), 0);
  parent.codes.clear();

  bar.SetCurtab(2, false);  // outside the tabs: stored, not told
  EXPECT_EQ(bar.GetCurtab(), 2);
  EXPECT_TRUE(parent.codes.empty());
  EXPECT_FALSE(bar.IsValid());
  bar.SetCurtab(1, false);
  bar.SetCurtab(1, false);  // told again
  bar.SetCurtab(0, true);
  EXPECT_EQ(parent.codes, (std::vector<int>{kGuiTabSelChange, kGuiTabSelChange}));

  bar.Addtab(u"丙", u"丙", u"丙", u"", u"");
  bar.SetCurtab(2, true);
  parent.codes.clear();
  bar.DeleteTab(2);  // the current one: the one before it
  EXPECT_EQ(bar.GetCurtab(), 1);
  bar.DeleteTab(7);  // no such tab
  EXPECT_EQ(parent.codes, (std::vector<int>{kGuiTabDeleted}));
  bar.DeleteTab(0);
  EXPECT_EQ(bar.GetCurtab(), 0);
  EXPECT_EQ(bar.GetCount(), 1);
  EXPECT_EQ(bar.GetTabsTitle(0), CString(u"乙"));
  EXPECT_EQ(bar.GetTabsValue(5), CString());

  bar.SetTabsTitle(0, u"松岭科技股份", u"松嶺科技股份");
  CGuiTabWnd::SetLanguageStatus(0);
  EXPECT_FALSE(CGuiTabWnd::GetLanguageStatus());
  CGuiTabWnd::SetLanguageStatus(1);
  EXPECT_EQ(bar.GetTabsTitle(0), CString(u"松岭科技股份"));
}

TEST_F(TabBarFixture, ClicksSelectAndTellTheOwner) {
  bar.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  AddThree();
  CRect r;
  bar.GetTabRect(r, 2);
  ClickAt(WM_LBUTTONDOWN, r.CenterPoint());
  EXPECT_EQ(owner.left, (std::vector<long>{2}));
  EXPECT_EQ(bar.GetCurtab(), 2);
  // the owner keeps the selection where it is
  owner.takeLeft = 1;
  bar.GetTabRect(r, 0);
  ClickAt(WM_LBUTTONDOWN, r.CenterPoint());
  EXPECT_EQ(bar.GetCurtab(), 2);
  // a right click selects first, then tells the owner
  bar.GetTabRect(r, 1);
  ClickAt(WM_RBUTTONDOWN, r.CenterPoint());
  EXPECT_EQ(bar.GetCurtab(), 1);
  EXPECT_EQ(owner.right, (std::vector<long>{1}));

  bar.RedrawWindow();
  Pump();
  EXPECT_TRUE(QtSaveWindowImage(parent.m_hWnd, PictureFile("tab_bar.png").u16string().c_str()));
}

TEST_F(TabBarFixture, TheCloseZoneOfAnImageTabDeletesThroughTheOwner) {
  // a drawn strip stands in for the image tabs' pictures
  bar.SetBkGround(TRUE, 0, 0, 0, 3, 0);
  bar.SetLayoutStyle(CGuiTabWnd::ELSImage);
  bar.SetGraphicStyle(CGuiTabWnd::EGSPng);
  Gdiplus::Bitmap strip(90, 62), second(90, 62);
  bar.SetPngBkGround(&strip, &second, 3, 0);
  bar.SetALingTabs(CGuiTabWnd::ALN_BOTTOM);
  AddThree();
  CRect r;
  bar.GetTabRect(r, 1);
  ASSERT_EQ(r.Width(), 90);
  owner.left.clear();
  ClickAt(WM_LBUTTONDOWN, CPoint(r.right - 20, r.CenterPoint().y));
  EXPECT_EQ(owner.closed, (std::vector<long>{1}));
  EXPECT_EQ(bar.GetCount(), 2);
  EXPECT_TRUE(owner.left.empty());  // the click ended with the deletion
}

}  // namespace
