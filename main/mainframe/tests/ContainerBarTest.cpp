// The frame's docking set-up and the container bar of floating tool windows.
#include "MainFrameTestSupport.h"
#include "MyControlBar.h"
#include "MyDockBar.h"

using namespace mftest;

namespace {

// Runs a real main frame and checks its dock bars and the one container bar that tool windows
// share. Each test creates the frame first, then makes child panels, hands them to the frame to
// hold, and asks the frame to show, hide or float them. Results are read back from the bar itself,
// after pumping messages where a layout has to settle first.
class ContainerBar : public MainFrameTest {
 protected:
  // A plain child window the bar can hold.
  CWnd* MakePanel(UINT nId) {
    // The frame is the parent, so CreateFrame must have succeeded before this runs. WS_VISIBLE is
    // left out, so a panel that later reports itself visible was shown by the bar.
    auto* w = new CWnd;
    LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
    w->CreateEx(0, cls, u"", WS_CHILD, CRect(0, 0, 50, 40), m_pFrame, nId);
    m_panels.emplace_back(w);
    return w;
  }
  void TearDown() override {
    // Windows are destroyed while their CWnd objects still exist and before the base tears down;
    // the IsWindow test skips a panel whose window has already gone.
    for (auto& w : m_panels)
      if (::IsWindow(w->m_hWnd)) w->DestroyWindow();
    m_panels.clear();
    MainFrameTest::TearDown();
  }
  // Owns the panels; MakePanel's callers hold plain pointers that last until TearDown.
  std::vector<std::unique_ptr<CWnd>> m_panels;
};

TEST_F(ContainerBar, TheFrameDocksOnEverySideAndStartsWithTheBarHidden) {
  ASSERT_TRUE(CreateFrame());
  for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
    CControlBar* dock = m_pFrame->GetControlBar(id);
    ASSERT_NE(dock, nullptr) << id;
    EXPECT_NE(dynamic_cast<CMyDockBar*>(dock), nullptr) << id;
  }
  EXPECT_EQ(m_pFrame->m_pFloatingFrameClass, RUNTIME_CLASS(CMyMiniDockFrameWnd));
  CMyContainerBar* bar = m_pFrame->GetContainerBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetDlgCtrlID(), 59647);
  EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_FALSE(bar->IsFloating());
  EXPECT_EQ(bar->GetSizeDefault().cy, 330);
  // a second set-up adds no dock bar
  m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
  int docks = 0;
  // Walks the frame's direct children; four matches means one per side from the loop above.
  for (CWnd* c = m_pFrame->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT))
    if (dynamic_cast<CMyDockBar*>(c)) ++docks;
  EXPECT_EQ(docks, 4);
}

TEST_F(ContainerBar, WindowsAreHeldOnceShownOneAtATimeAndNullHidesTheBar) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  ASSERT_NE(page, nullptr);
  CMyContainerBar* bar = m_pFrame->GetContainerBar();
  ASSERT_NE(bar, nullptr);
  CWnd* pad = MakePanel(901);
  CWnd* list = MakePanel(902);
  EXPECT_EQ(m_pFrame->ToggleContainerDock(), nullptr);  // nothing shown: nothing to toggle
  m_pFrame->AddToContainerBar(pad);
  m_pFrame->AddToContainerBar(pad);
  m_pFrame->AddToContainerBar(list);
  CArray<CWnd*> held;
  bar->GetSubWndPtrs(held);
  // Three adds, but pad came twice, so two are held.
  EXPECT_EQ(held.GetSize(), 2);
  EXPECT_TRUE(m_pFrame->IsInContainerBar(pad));
  EXPECT_FALSE(m_pFrame->IsInContainerBar(m_pFrame));

  m_pFrame->ShowInContainerBar(list);
  Pump(50);
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_EQ(bar->GetCurWin(), list);
  EXPECT_TRUE(list->IsWindowVisible());
  m_pFrame->ShowInContainerBar(pad);
  // No pump comes before these checks, so the swap must finish inside the call.
  EXPECT_EQ(bar->GetCurWin(), pad);
  EXPECT_FALSE(list->IsWindowVisible());

  // a window the bar does not hold hides it, like null
  CWnd* stranger = MakePanel(903);
  m_pFrame->ShowInContainerBar(stranger);
  m_pFrame->RecalcLayout();  // the hide is delayed to the next layout
  Pump(50);
  EXPECT_FALSE(bar->IsWindowVisible());
  m_pFrame->ShowInContainerBar(pad);
  Pump(50);
  ASSERT_TRUE(bar->IsWindowVisible());
  EXPECT_EQ(m_pFrame->ShowInContainerBar(nullptr), TRUE);  // the active page takes the focus back
  m_pFrame->RecalcLayout();
  Pump(50);
  EXPECT_FALSE(bar->IsWindowVisible());
  EXPECT_EQ(m_pFrame->MDIGetActive(), page);
}

TEST_F(ContainerBar, TheShownWindowsBarFloatsAndDocksAgain) {
  ASSERT_TRUE(CreateFrame());
  CMyContainerBar* bar = m_pFrame->GetContainerBar();
  ASSERT_NE(bar, nullptr);
  CWnd* pad = MakePanel(901);
  m_pFrame->AddToContainerBar(pad);
  m_pFrame->ShowInContainerBar(pad);
  Pump(50);
  // The return value is the window shown in the bar, the same whether the toggle floats or docks
  // it.
  EXPECT_EQ(m_pFrame->ToggleContainerDock(), pad);
  Pump(50);
  EXPECT_TRUE(bar->IsFloating());
  EXPECT_EQ(m_pFrame->ToggleContainerDock(), pad);
  Pump(50);
  EXPECT_FALSE(bar->IsFloating());
}

}  // namespace
