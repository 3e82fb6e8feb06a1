// Keys that leave a window or toggle one in the running terminal: the main frame
// logged in to the loopback quote server, the program's own views; keys through
// the frame's pump as the window system delivers them.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "FaceScheme.h"
#include "IoViewTypes.h"
#include "FrameTest.h"
#include "MainFrameTestSupport.h"
#include "MyControlBar.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "WinApp.h"

namespace {
namespace fs = std::filesystem;

// Where the window system sends a key: the focus window (none: the key is lost).
HWND g_hKeyTarget = nullptr;
int g_iEscapes = 0;
// Presses Escape, as a person would, once a modal box is up; after a few tries the box
// is ended by its close so the case goes on.
void CALLBACK PressEscapeInTheBox(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = ::GetActiveWindow();
  if (!box || box == AfxGetMainWnd()->GetSafeHwnd()) return;
  if (++g_iEscapes > 3) {
    ::KillTimer(nullptr, id);
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  g_hKeyTarget = ::GetFocus();
  if (g_hKeyTarget) ::PostMessageW(g_hKeyTarget, WM_KEYDOWN, VK_ESCAPE, 0);
}

class FrameKeyRoads : public e2eframe::CFrameTest {
 protected:
  // A key pressed in a window, delivered as the frame's pump delivers it.
  static void Press(HWND hWnd, int vk) {
    MSG m{};
    m.hwnd = hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = static_cast<WPARAM>(vk);
    if (!AfxPreTranslateMessage(&m)) {
      ::TranslateMessage(&m);
      ::DispatchMessageW(&m);
    }
    mftest::Pump();
  }
  static bool Shown(CWnd* w) { return w && ::IsWindow(w->m_hWnd) && w->IsWindowVisible(); }
};

// Escape closes the market-watch window, wherever its focus is; shown from the
// active frame it takes the keys at once.
TEST_F(FrameKeyRoads, EscapeClosesTheImmediateMonitoring) {
  m_pFrame->ShowWindow(SW_SHOW);
  m_pFrame->SetActiveWindow();
  m_pFrame->SetFocus();
  mftest::Pump();
  m_pFrame->SendMessage(WM_COMMAND, 2321, 0);
  mftest::Pump();
  CWnd* dlg = m_pFrame->GetImmediateMonitoringDlg();
  ASSERT_TRUE(Shown(dlg));
  // no control of its template takes the focus: the window itself holds it, so the key is not lost
  const HWND first = ::GetFocus();
  EXPECT_TRUE(first && (first == dlg->m_hWnd || ::IsChild(dlg->m_hWnd, first))) << "the focus is on " << first;
  if (first) Press(first, VK_ESCAPE);
  EXPECT_FALSE(Shown(m_pFrame->GetImmediateMonitoringDlg())) << "Escape pressed as it came up";
  m_pFrame->SendMessage(WM_COMMAND, 2321, 0);
  mftest::Pump();
  dlg = m_pFrame->GetImmediateMonitoringDlg();
  ASSERT_TRUE(Shown(dlg));
  // the window itself and each window inside it holding the focus (a click there)
  std::vector<HWND> places{dlg->m_hWnd};
  std::function<void(HWND)> walk = [&](HWND h) {
    for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      if (::IsWindowVisible(c)) places.push_back(c), walk(c);
  };
  walk(dlg->m_hWnd);
  for (HWND place : places) {
    char name[64] = "";
    if (CWnd* w = CWnd::FromHandlePermanent(place)) std::snprintf(name, sizeof name, "%s", w->GetRuntimeClass()->m_lpszClassName);
    SCOPED_TRACE(name);
    m_pFrame->SendMessage(WM_COMMAND, 2321, 0);
    mftest::Pump();
    dlg = m_pFrame->GetImmediateMonitoringDlg();
    ASSERT_TRUE(Shown(dlg));
    if (!::IsWindow(place)) continue;
    ::SetActiveWindow(dlg->m_hWnd);
    ::SetFocus(place);
    mftest::Pump();
    Press(place, VK_ESCAPE);
    EXPECT_FALSE(Shown(m_pFrame->GetImmediateMonitoringDlg()));
  }
}

// Escape closes the 关于 box: the box takes the keys itself, it has no control that would.
TEST_F(FrameKeyRoads, EscapeClosesTheAboutBox) {
  m_pFrame->ShowWindow(SW_SHOW);
  m_pFrame->SetActiveWindow();
  m_pFrame->SetFocus();
  mftest::Pump();
  g_iEscapes = 0;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, PressEscapeInTheBox);
  m_pFrame->SendMessage(WM_COMMAND, 2554, 0);
  ::KillTimer(nullptr, timer);  // no later case meets it
  EXPECT_EQ(g_iEscapes, 1) << "the key went to " << g_hKeyTarget;
}

// F12 shows the trading panel and F12 hides it again, pressed where the focus is then (the
// panel's log-in page).
TEST_F(FrameKeyRoads, FTwelveTogglesTheTradingPanelFromWithinIt) {
  CWnd* bar = m_pFrame->GetContainerBar();
  ASSERT_NE(bar, nullptr);
  m_pFrame->ShowWindow(SW_SHOW);
  m_pFrame->SetActiveWindow();
  m_pFrame->SetFocus();
  mftest::Pump();
  for (bool shown : {true, false, true}) {
    SCOPED_TRACE(shown);
    HWND focus = ::GetFocus();
    Press(focus ? focus : m_pFrame->m_hWnd, VK_F12);
    m_pFrame->RecalcLayout();  // as the idle time lays the frame out
    EXPECT_EQ(Shown(bar), shown);
  }
}

}  // namespace
