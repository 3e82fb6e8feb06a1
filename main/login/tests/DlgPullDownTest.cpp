// The pull-down panel on real offscreen windows: clicks on its windowless
// buttons reach the receiver as commands and hide the panel, hovering shows
// one button's child window at a time, the focus leaving hides it.
#include <gtest/gtest.h>

#include <vector>

#include "DlgPullDown.h"
#include "TempInstall.h"
#include "WindowInput.h"
#include "WindowPaint.h"

namespace {

// The pending messages and the injected input behind them: input goes in only
// once the queue is empty, so a loop of peeks alone can end with a move not fed.
void PumpPullDown() {
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  } while (QtFeedInput());
}

// The window that opened the panel: it keeps the commands it gets.
class CReceiver : public CDialog {
 public:
  CReceiver() : CDialog(7133, nullptr) {}
  std::vector<std::pair<WPARAM, LPARAM>> m_commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam == 0) m_commands.emplace_back(wParam, lParam);  // not its own controls' notices
    return TRUE;
  }
};

class PullDown : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    m_pictures = std::filesystem::current_path();
    qtest::TempInstallTest::SetUp();
    ASSERT_TRUE(m_receiver.Create(7133, nullptr));
    m_receiver.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    m_receiver.DestroyWindow();
    qtest::TempInstallTest::TearDown();
  }
  // Three buttons in a column, 100 by 24 pixels, ids 501-503.
  void Fill(CDlgPullDown& panel, CWnd* pChildOf501 = nullptr, CWnd* pChildOf502 = nullptr) {
    std::vector<CNCButton> buttons(3);
    const char16_t* captions[] = {u"日线", u"周线", u"月线"};
    for (int i = 0; i < 3; ++i) {
      CRect rc(0, i * 24, 100, i * 24 + 24);
      buttons[i].CreateButton(captions[i], &rc, &panel, nullptr, 3, 501 + i);
      buttons[i].SetTextColor(RGB(20, 20, 20), RGB(200, 0, 0), RGB(0, 0, 200));
      buttons[i].SetTextBkgColor(RGB(250, 250, 250), RGB(230, 230, 255), RGB(200, 200, 240));
    }
    buttons[0].AddChildMenu(pChildOf501);
    buttons[1].AddChildMenu(pChildOf502);
    panel.SetButtons(buttons, CRect(300, 200, 400, 272));
    panel.MoveWindow(300, 200, 100, 72);
  }
  CPoint At(CDlgPullDown& panel, int index) {
    CPoint pt(50, index * 24 + 12);
    panel.ClientToScreen(&pt);
    return pt;
  }
  CReceiver m_receiver;
  std::filesystem::path m_pictures;
};

TEST_F(PullDown, AClickIsForwardedToTheReceiverAndThePanelHides) {
  CDlgPullDown panel(&m_receiver);
  ASSERT_TRUE(panel.Create(&m_receiver));
  Fill(panel);
  EXPECT_EQ(panel.GetRect(), CRect(300, 200, 400, 272));
  panel.ShowWindow(SW_SHOW);
  ASSERT_TRUE(QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, At(panel, 1)));
  PumpPullDown();
  EXPECT_EQ(panel.GetHoverId(), 502);
  panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(QtSaveWindowImage(panel.m_hWnd, (m_pictures / "pull_down.png").u16string().c_str()));

  ASSERT_TRUE(QtInjectMouse(panel.m_hWnd, WM_LBUTTONDOWN, At(panel, 1)));
  ASSERT_TRUE(QtInjectMouse(panel.m_hWnd, WM_LBUTTONUP, At(panel, 1)));
  PumpPullDown();
  ASSERT_EQ(m_receiver.m_commands.size(), 1u);
  EXPECT_EQ(m_receiver.m_commands[0], std::make_pair(WPARAM(502), LPARAM(0)));
  EXPECT_FALSE(panel.IsWindowVisible());

  // shown again: a right click reaches the receiver as an ordinary command
  panel.ShowWindow(SW_SHOW);
  ASSERT_TRUE(QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, At(panel, 2)));
  ASSERT_TRUE(QtInjectMouse(panel.m_hWnd, WM_RBUTTONDOWN, At(panel, 2)));
  ASSERT_TRUE(QtInjectMouse(panel.m_hWnd, WM_RBUTTONUP, At(panel, 2)));
  PumpPullDown();
  ASSERT_EQ(m_receiver.m_commands.size(), 2u);
  EXPECT_EQ(m_receiver.m_commands[1], std::make_pair(WPARAM(503), LPARAM(0)));
  EXPECT_FALSE(panel.IsWindowVisible());

  // the texts, sizes and the shared empty button
  panel.SetTextPair(u"周期", u"日线");
  EXPECT_EQ(panel.GetTextPair(TRUE), CString(u"周期"));
  EXPECT_EQ(panel.GetTextPair(FALSE), CString(u"日线"));
  EXPECT_EQ(panel.GetItemSize(), 70);
  panel.AddItemSize(24, 30);
  panel.AddItemSize(24, 32);
  EXPECT_EQ(panel.GetTotalSize(), 48);
  EXPECT_EQ(panel.GetItemSize(), 32);
  EXPECT_EQ(panel.FindButton(503).GetControlId(), 503u);
  CNCButton& none = panel.FindButton(999);
  EXPECT_EQ(none.GetControlId(), CNCButton().GetControlId());  // a button of no id
  EXPECT_EQ(&panel.FindButton(998), &none);
}

TEST_F(PullDown, HoveringShowsOneChildWindowAtATimeAndFocusLossHides) {
  CReceiver firstChild, secondChild;
  ASSERT_TRUE(firstChild.Create(7133, nullptr));
  ASSERT_TRUE(secondChild.Create(7133, nullptr));
  CDlgPullDown panel(&m_receiver);
  ASSERT_TRUE(panel.Create(nullptr));
  Fill(panel, &firstChild, &secondChild);
  panel.ShowWindow(SW_SHOW);
  panel.SetFocus();
  ASSERT_TRUE(QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, At(panel, 0)));
  PumpPullDown();
  EXPECT_TRUE(firstChild.IsWindowVisible());
  EXPECT_EQ(panel.GetShownChild(), &firstChild);
  ASSERT_TRUE(QtInjectMouse(panel.m_hWnd, WM_MOUSEMOVE, At(panel, 1)));
  PumpPullDown();
  EXPECT_FALSE(firstChild.IsWindowVisible());
  EXPECT_TRUE(secondChild.IsWindowVisible());
  ASSERT_TRUE(QtInjectMouseLeave(panel.m_hWnd));
  PumpPullDown();
  EXPECT_EQ(panel.GetHoverId(), -1);

  // the focus goes to another window: the panel hides and no command is sent
  m_receiver.SetFocus();
  PumpPullDown();
  EXPECT_FALSE(panel.IsWindowVisible());
  EXPECT_TRUE(m_receiver.m_commands.empty());
  firstChild.DestroyWindow();
  secondChild.DestroyWindow();
}

}  // namespace
