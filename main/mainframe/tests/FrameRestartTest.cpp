// The main window across a restart: its place and size kept at the exit of
// one frame and given back by the first session of the next; the wait window
// while a workspace builds its pages.
#include <filesystem>

#include "DlgTimeWait.h"
#include "IoViewObject.h"
#include "MainFrameTestSupport.h"
#include "QuoteServer.h"
#include "UserDraw.h"

using namespace mftest;

namespace {

class FramePlacement : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    QtSetScreenSize(1920, 1080);
    ASSERT_TRUE(m_Quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_Quotes));
    ASSERT_FALSE(m_pHarness->Center().GetUserName().IsEmpty());
  }
  void TearDown() override {
    CMainFrame::SetFirstSession(true);
    MainFrameTest::TearDown();
    QtSetScreenSize(0, 0);
  }
  // The frame closed as the user closes it (no question), and the next run's frame.
  void Restart() {
    const CString user = m_pHarness->Center().GetUserName();  // the log-out forgets it
    m_pFrame->SetExitQuestion([] { return 1; });
    m_pFrame->SetOfflineOffer([] { return false; });
    m_pFrame->PrepareExit();
    m_pFrame->DestroyWindow();
    Pump();
    m_pFrame = nullptr;
    ASSERT_TRUE(CreateFrame());
    m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);  // as the program shows it
    Pump();
    CMainFrame::SetFirstSession(true);
    m_pFrame->StartSession(user);
    Pump();
    m_StrUser = user;
  }
  WINDOWPLACEMENT Placement() {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    m_pFrame->GetWindowPlacement(&wp);
    return wp;
  }
  peers::QuoteServer m_Quotes;
  CString m_StrUser;
};

TEST_F(FramePlacement, ANormalWindowComesBackWhereItWasAndAMaximisedOneMaximised) {
  m_pFrame->ShowWindow(SW_RESTORE);
  m_pFrame->SetWindowPos(nullptr, 120, 60, 1400, 820, SWP_NOZORDER);
  Pump();
  const CRect was = Placement().rcNormalPosition;
  ASSERT_EQ(was, CRect(120, 60, 1520, 880));
  Restart();
  EXPECT_FALSE(m_pFrame->IsZoomed());
  EXPECT_EQ(CRect(Placement().rcNormalPosition), was);
  CRect now;
  m_pFrame->GetWindowRect(&now);
  EXPECT_EQ(now, was);

  // maximised: maximised again
  m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
  Pump();
  Restart();
  EXPECT_TRUE(m_pFrame->IsZoomed());
}

TEST_F(FramePlacement, AKeptPlaceOffTheScreenOrBrokenIsNotTaken) {
  m_pFrame->ShowWindow(SW_RESTORE);
  m_pFrame->SetWindowPos(nullptr, 3000, 2000, 1400, 820, SWP_NOZORDER);  // a screen that has gone since
  Pump();
  Restart();
  CRect now;
  m_pFrame->GetWindowRect(&now);
  EXPECT_EQ(now, CRect(1920 - 1400, 1080 - 820, 1920, 1080));

  // a damaged file: the frame stays as the program showed it
  const std::filesystem::path file = qtstr::ToUtf8(CMainFrame::FramePlacementFile(m_StrUser));
  ASSERT_TRUE(std::filesystem::exists(file));
  std::filesystem::resize_file(file, 20);
  m_pFrame->SetExitQuestion([] { return 1; });
  m_pFrame->DestroyWindow();
  Pump();
  m_pFrame = nullptr;
  ASSERT_TRUE(CreateFrame());
  m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
  Pump();
  EXPECT_FALSE(m_pFrame->RestoreFramePlacement(m_StrUser));
  EXPECT_TRUE(m_pFrame->IsZoomed());
}

// A view that notes, while its page is built, whether the frame shows its wait window.
class CWaitNotingView : public CTestView {
  DECLARE_DYNCREATE(CWaitNotingView)

 public:
  static inline int s_seenShown = 0;
  bool FromXml(TiXmlElement* pElement) override {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CDlgWait* wait = frame ? frame->GetWaitWindow() : nullptr;
    if (wait && ::IsWindowVisible(wait->m_hWnd)) ++s_seenShown;
    return CTestView::FromXml(pElement);
  }
};
IMPLEMENT_DYNCREATE(CWaitNotingView, CTestView)

const T_IoViewObject kWaitTypes[] = {
    T_IoViewObject(33357, 0, 0, u"财富追踪", u"財富追蹤", u"财富追踪", u"财", u"", u"IoViewDetail", 4,
                   RUNTIME_CLASS(CWaitNotingView), 0, -1),
};

using FrameWorkspaceWait = MainFrameTest;

TEST_F(FrameWorkspaceWait, TheWaitWindowShowsWhileTheWorkspaceBuildsItsPagesAndGoesAfter) {
  ASSERT_TRUE(CreateFrame());
  CFaceScheme::SetIoViewObjects(static_cast<int>(std::size(kWaitTypes)), kWaitTypes);
  const std::string path = (InstallDir() / "乙.wsp").string();
  ASSERT_TRUE(qtest::WriteFile(
      path,
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?><XMLDATA version=\"1.0\" app=\"qintor\" data=\"WorkSpace\">"
      "<MainFrame WindowCounts=\"1\" flag=\"0\" showCmd=\"3\"><ChildFrame zindex=\"0\" GroupId=\"1\" showCmd=\"3\">"
      "<QintorView><IoViewManager GroupId=\"1\"><IoView IoViewType=\"IoViewDetail\"/></IoViewManager></QintorView>"
      "</ChildFrame></MainFrame></XMLDATA>"));
  CWaitNotingView::s_seenShown = 0;
  ASSERT_EQ(m_pFrame->LoadWorkspaceXml(path.c_str()), 1);
  EXPECT_EQ(CWaitNotingView::s_seenShown, 1);
  EXPECT_EQ(m_pFrame->GetWaitWindow(), nullptr);
  // and a failed load closes it too
  EXPECT_EQ(m_pFrame->LoadWorkspaceXml((InstallDir() / "无.wsp").string().c_str()), 0);
  EXPECT_EQ(m_pFrame->GetWaitWindow(), nullptr);
  Pump();
  int shown = 0;
  for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (dynamic_cast<CDlgWait*>(CWnd::FromHandlePermanent(h))) ++shown;
  EXPECT_EQ(shown, 0);
}

}  // namespace
