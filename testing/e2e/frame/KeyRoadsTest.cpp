// Keys that leave a window or toggle one in the running terminal: the main frame
// logged in to the loopback quote server, the program's own views; keys through
// the frame's pump as the window system delivers them.
#include <cstdio>
#include <filesystem>
#include <functional>

#include "FaceScheme.h"
#include "IoViewTypes.h"
#include "MainFrameTestSupport.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "WinApp.h"

namespace {
namespace fs = std::filesystem;

class FrameKeyRoads : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    CPgfManager::DestroyInstance();
    fs::create_directories(InstallDir() / "workspace");
    for (const auto& e : fs::directory_iterator(qtest::SourceDir() / "resources/workspace"))
      if (e.path().extension() == ".pgf")
        fs::copy_file(e.path(), InstallDir() / "workspace" / e.path().filename(), fs::copy_options::overwrite_existing);
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    m_Quotes.Market().RunTo(peers::QuoteMarket::kToday + 34200 + 3600);  // 10:30
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
    ASSERT_NE(m_pFrame->StartUserPages(m_pHarness->Center().GetUserName()), nullptr);
    mftest::Pump();
  }
  void TearDown() override {
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    CPgfManager::DestroyInstance();
    MainFrameTest::TearDown();
  }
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

  peers::QuoteServer m_Quotes{peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange};
};

// Escape closes the market-watch window, wherever its focus is.
TEST_F(FrameKeyRoads, EscapeClosesTheImmediateMonitoring) {
  m_pFrame->SendMessage(WM_COMMAND, 2321, 0);
  mftest::Pump();
  CWnd* dlg = m_pFrame->GetImmediateMonitoringDlg();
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

}  // namespace
