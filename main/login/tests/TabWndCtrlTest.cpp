// The tab control that carries its pages: the selected tab's page alone is
// shown, and the pages are laid out below the tabs, whether they are children
// of the control or of its parent.
#include <gtest/gtest.h>

#include "TabWndCtrl.h"
#include "WinApp.h"

namespace {

class TabWndCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                                 nullptr, 0));
    ASSERT_TRUE(m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(20, 10, 320, 210), &m_owner, 1000));
  }
  void TearDown() override {
    for (CWnd& p : m_pages)
      if (::IsWindow(p.m_hWnd)) p.DestroyWindow();
    m_owner.DestroyWindow();
  }
  // Page i, a child of the owner (or of the control when bInControl).
  void AddPage(int i, bool bInControl) {
    CWnd* parent = bInControl ? static_cast<CWnd*>(&m_tabs) : &m_owner;
    ASSERT_TRUE(m_pages[i].Create(u"Static", u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), parent, 2000 + i));
    const CString title = CString(u"页") + CString(static_cast<char16_t>(u'1' + i));
    m_tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, i, title, 0, reinterpret_cast<LPARAM>(&m_pages[i]));
  }
  void Select(int i) {
    m_tabs.SetCurSel(i);
    NMHDR hdr{m_tabs.m_hWnd, 1000, static_cast<UINT>(TCN_SELCHANGE)};
    m_owner.SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&hdr));
  }
  CRect InOwner(CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    m_owner.ScreenToClient(&rc);
    return rc;
  }

  CWnd m_owner;
  CTabWndCtrl m_tabs;
  CWnd m_pages[3];
};

TEST_F(TabWndCtrlTest, WithoutTabsResizingMovesNothing) {
  ASSERT_TRUE(m_pages[0].Create(u"Static", u"page", WS_CHILD | WS_VISIBLE, CRect(1, 2, 3, 4), &m_owner, 2000));
  m_tabs.MoveWindow(20, 10, 200, 100);
  m_tabs.AdjustPages(CRect(0, 0, 0, 0));
  EXPECT_EQ(InOwner(m_pages[0]), CRect(1, 2, 3, 4));
}

TEST_F(TabWndCtrlTest, TheSelectedTabsPageAloneIsShownBelowTheTabs) {
  AddPage(0, false);
  AddPage(1, false);
  AddPage(2, true);
  m_tabs.AdjustPages(CRect(2, 0, 2, 2));
  CRect tab;
  m_tabs.GetItemRect(0, &tab);
  // in the control's coordinates the area starts one pixel below the tabs
  const CRect expect(20 - 2, 10 + tab.bottom + 1, 320 + 2, 210 + 2);
  EXPECT_EQ(InOwner(m_pages[0]), expect);
  EXPECT_EQ(InOwner(m_pages[1]), expect);
  EXPECT_EQ(InOwner(m_pages[2]), expect);  // a child of the control lands on the same place

  Select(1);
  EXPECT_FALSE(m_pages[0].IsWindowVisible());
  EXPECT_TRUE(m_pages[1].IsWindowVisible());
  EXPECT_FALSE(m_pages[2].IsWindowVisible());
  Select(2);
  EXPECT_FALSE(m_pages[1].IsWindowVisible());
  EXPECT_TRUE(m_pages[2].IsWindowVisible());

  // a resize lays the pages out again without margins
  m_tabs.MoveWindow(10, 10, 200, 150);
  EXPECT_EQ(InOwner(m_pages[1]), CRect(10, 10 + tab.bottom + 1, 210, 160));
}

}  // namespace
