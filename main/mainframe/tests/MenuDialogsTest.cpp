// The menu commands that open a dialog of the log-in folder.
#include <typeinfo>

#include "AboutDlg.h"
#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "DlgConnectSet.h"
#include "DlgDownLoad.h"
#include "DlgOpenWorksheet.h"
#include "DlgPermissions.h"
#include "DlgSystemSetting.h"
#include "DlgWelcome.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "DlgNetFlow.h"
#include "DlgManual.h"
#include "MessageBoxFront.h"

using namespace mftest;

namespace {

// Outlives the single test, so SetUp empties it.
std::vector<CString> g_menuBoxes;
int RecordMenuBox(const CString& StrText, const CString&, UINT, int) {
  g_menuBoxes.push_back(StrText);
  return IDOK;
}

// No dialog really comes up here: the runner notes the dialog's class and returns m_answer at
// once, so a test sees which dialog a command chose and what the frame does with the answer.
class MenuDialogs : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    g_menuBoxes.clear();
    // Must follow the base SetUp, which installs its own silent box and would replace this one.
    SetMessageBoxFront(RecordMenuBox);
    CMainFrame::SetDialogRunner([this](CDialog& d) -> INT_PTR {
      // The parameter is a CDialog reference, and typeid gives the class of the actual object
      // behind it.
      m_seen.push_back(typeid(d).name());
      return m_answer;
    });
  }
  void TearDown() override {
    // The runner captures this fixture, so it is removed before the fixture goes.
    CMainFrame::SetDialogRunner(nullptr);
    SetChooseMerchsByDialog(nullptr);
    MainFrameTest::TearDown();
  }
  std::vector<std::string> m_seen;
  INT_PTR m_answer = IDCANCEL;
};

TEST_F(MenuDialogs, EachCommandOpensItsDialog) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  // The style command 32780 in the table opens its dialog only with a view present; the next test
  // shows the refusal without one.
  ASSERT_NE(AddView(PaneOf(page), RUNTIME_CLASS(CIoViewReport)), nullptr);
  struct Case {
    UINT id;
    const char* dialog;
  };
  // clang-format off
  const Case cases[] = {
    {2501, typeid(CDlgDownLoad).name()},       {46002, typeid(CDlgDownLoad).name()},
    {2517, typeid(CDlgRestoreWkSpace).name()}, {46845, typeid(CDlgRestoreWkSpace).name()},
    {35145, typeid(CDlgConnectSet).name()},    {2551, typeid(CDlgResponsibility).name()},
    {2552, typeid(CDlgPermissions).name()},    {2554, typeid(CAboutDlg).name()},
    {32780, typeid(CDlgSystemSetting).name()}, {34812, typeid(CDlgResponsibility).name()},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Cleared for each case, so the size check proves one dialog per command and not a running
    // total.
    m_seen.clear();
    m_pFrame->SendMessage(WM_COMMAND, c.id, 0);
    ASSERT_EQ(m_seen.size(), 1u) << c.id;
    EXPECT_EQ(m_seen[0], c.dialog) << c.id;
  }
  // the network settings take effect after a restart: said only after OK
  EXPECT_TRUE(g_menuBoxes.empty());
  // The loop already sent 35145 with the Cancel answer and no box came; only the answer differs
  // now.
  m_answer = IDOK;
  m_pFrame->SendMessage(WM_COMMAND, 35145, 0);
  ASSERT_EQ(g_menuBoxes.size(), 1u);
  EXPECT_EQ(g_menuBoxes[0], LgConvertTS(u"您所做的网络设置变更将在重启后生效"));
}

TEST_F(MenuDialogs, StyleSettingsNeedAViewAndFindingAMerchNeedsAChoice) {
  ASSERT_TRUE(CreateFrame());
  m_pFrame->SendMessage(WM_COMMAND, 32780, 0);
  EXPECT_TRUE(m_seen.empty());
  ASSERT_EQ(g_menuBoxes.size(), 1u);
  EXPECT_EQ(g_menuBoxes[0], LgConvertTS(u"当前没有可设置的视图或窗口!"));
  // the style item of the caption menu goes the same way
  m_pFrame->SendMessage(WM_COMMAND, 2529, 0);
  // The box is counted only after pumping, so it may also come from a message the command posts.
  Pump(20);
  EXPECT_EQ(g_menuBoxes.size(), 2u);

  int asked = 0;
  // Plays a user who leaves the choice empty, and checks that the frame asks in mode 0.
  SetChooseMerchsByDialog([&](std::vector<CMerch*>& out, int iMode, CMerch*, CWnd*) {
    ++asked;
    EXPECT_EQ(iMode, 0);
    out.clear();
    return false;
  });
  m_pFrame->SendMessage(WM_COMMAND, 35150, 0);
  EXPECT_EQ(asked, 1);
}

TEST_F(MenuDialogs, TheUserBlockCommandNeedsAMerchInAUserBlock) {
  ASSERT_TRUE(CreateFrame());
  CMPIChildFrame* page = OpenPage(1);
  CTestView* view = AddView(PaneOf(page), RUNTIME_CLASS(CIoViewReport));
  ASSERT_NE(view, nullptr);
  view->ActivateIoView(CString());
  // Sent twice: first with no merch in the view, then with one that is in no user block, which
  // gives the two texts in that order.
  m_pFrame->SendMessage(WM_COMMAND, 46027, 0);
  CBreed breed;
  CMarket market(breed);
  CMerch merch(market);
  merch.m_StrMerchCode = u"700917";
  view->OnVDataMerchChanged(0, merch.m_StrMerchCode, &merch);
  m_pFrame->SendMessage(WM_COMMAND, 46027, 0);
  const std::vector<CString> want = {LgConvertTS(u"没有选定的商品"), LgConvertTS(u"该商品不属于任何自选板块")};
  EXPECT_EQ(g_menuBoxes, want);
  Pump(20);
  // The view records each command that reaches it, so an empty list shows the refused command was
  // not passed on.
  EXPECT_TRUE(view->commands.empty());
  // The view keeps a plain pointer to the merch, a local that dies at the end of this test while
  // the view lives until TearDown.
  view->OnVDataMerchChanged(0, CString(), nullptr);
}

}  // namespace

namespace {

TEST_F(MenuDialogs, TheServerChoiceAndTheNetworkFlowWindowOpenFromTheFrame) {
  ASSERT_TRUE(CreateFrame());
  CArray<CServerState, CServerState&> states;
  CServerState one;
  states.Add(one);
  // The list travels as a pointer to a local array, which holds because SendMessage returns only
  // after the frame has handled it.
  m_pFrame->SendMessage(0x604, 0, reinterpret_cast<LPARAM>(&states));
  EXPECT_EQ(m_seen, std::vector<std::string>{typeid(CDlgManual).name()});
  m_pFrame->SendMessage(0x604, 0, 0);  // no list: nothing to choose from
  // Still the one dialog from the first message.
  EXPECT_EQ(m_seen.size(), 1u);
  m_pFrame->SendMessage(WM_COMMAND, 35142, 0);
  CDlgNetFlow* flow = m_pFrame->GetNetFlowDlg();
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->IsWindowVisible());
  m_pFrame->SendMessage(WM_COMMAND, 35142, 0);  // the same window again
  EXPECT_EQ(m_pFrame->GetNetFlowDlg(), flow);
  flow->SendMessage(WM_CLOSE);
  Pump();
  // Closing the window also makes the frame forget it, so no stale pointer is handed out.
  EXPECT_EQ(m_pFrame->GetNetFlowDlg(), nullptr);
}

}  // namespace
