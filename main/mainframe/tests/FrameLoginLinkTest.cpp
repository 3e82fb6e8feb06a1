// The main frame and the log-in folder's dialogs it opens, for a signed-in
// user: the frame is their link (the user's record, the saved K-line
// charts, a view's merch), and the network settings show and save the
// user's own proxy.
#include <filesystem>

#include "Breed.h"

#include "DlgConnectSet.h"
#include "DlgKlineFiles.h"
#include "DlgPermissions.h"
#include "HttpServicePeer.h"
#include "Language.h"
#include "LoginFiles.h"
#include "LoginFrameLink.h"
#include "MainFrameTestSupport.h"
#include "Market.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "SignonGateHelper.h"

using namespace mftest;
namespace fs = std::filesystem;

namespace {

std::vector<CString> g_boxes;
int RecordBox(const CString& StrText, const CString&, UINT uType, int) {
  g_boxes.push_back(StrText);
  return (uType & 0xF) == MB_YESNO ? IDYES : IDOK;
}

bool Pumped(const std::function<bool()>& done) {
  for (int i = 0; i < 3000 && !done(); ++i) {
    Pump(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

class FrameLoginLink : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ::setenv("QTERM_PROTECT_KEY_FILE", (InstallDir() / "home/protect.key").c_str(), 1);
    g_boxes.clear();
    SetMessageBoxFront(RecordBox);
  }
  void TearDown() override {
    CMainFrame::SetDialogRunner(nullptr);
    SetMessageBoxFront(nullptr);
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    if (m_pDoc) m_pDoc->m_pSignonHelper = nullptr;
    ::unsetenv("QTERM_PROTECT_KEY_FILE");
    MainFrameTest::TearDown();
  }
  // Signs "lin.qiaoyu" on at the loopback service, then makes the frame.
  void SignOnAndCreateFrame() {
    ASSERT_TRUE(m_signon.Start());
    CAbsCenterManager& c = m_pHarness->Center();
    auth::iSignonGate* gate = c.GetSignonHelper() ? c.GetSignonHelper()->GetInterface() : nullptr;
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->Init(qtstr::FromUtf8(m_signon.BaseUrl()).GetString(), {}));
    ASSERT_TRUE(gate->Login(u"lin.qiaoyu", u"pw-6613", u"ORG9", u"", u"channel-3", u"1.0.0.1"));
    ASSERT_TRUE(Pumped([&] { return c.GetLoginUserInfo() != nullptr; }));
    c.SetLoginStage(ELSLoggedIn);
    m_pDoc->m_pSignonHelper = c.GetSignonHelper();
    ASSERT_TRUE(CreateFrame());
  }
  peers::HttpServicePeer m_signon;
};

TEST_F(FrameLoginLink, TheFrameIsTheDialogsLinkWhileItsWindowLives) {
  SignOnAndCreateFrame();
  CLoginFrameLink* link = GetLoginFrameLink();
  ASSERT_NE(link, nullptr);
  // the rights dialog shows the user's expiry
  CString expiry;
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* rights = dynamic_cast<CDlgPermissions*>(&d);
    if (rights && rights->Create(IDD_PERMISSIONS, nullptr)) {
      expiry = rights->m_StrExpiry;
      rights->DestroyWindow();
    }
    return IDCANCEL;
  });
  m_pFrame->SendMessage(WM_COMMAND, 2552, 0);
  EXPECT_EQ(expiry, CString(u"2031-12-31"));

  // the market profile's view tells the frame its merch: the view's group takes it
  CTestView* view = AddView(PaneOf(OpenPage(1)), RUNTIME_CLASS(CIoViewReport));
  ASSERT_NE(view, nullptr);
  // the frame keeps the merch in its recent list and history: one that lives as long as they do
  static CBreed breed;
  static CMarket market(breed);
  static CMerch merch(market);
  merch.m_StrMerchCode = u"700917";
  link->OnViewMerchChanged(view, &merch);
  ASSERT_FALSE(view->merchs.empty());
  EXPECT_EQ(view->merchs.back(), &merch);
  view->OnVDataMerchChanged(0, CString(), nullptr);

  // the saved charts: the window lists the user's files and deletes through the frame
  const fs::path folder = InstallDir() / qtstr::ToUtf8(m_pFrame->GetKLineChartFolder()).substr(2);
  ASSERT_TRUE(qtest::WriteFile(folder / "Birchwood weekly.cht", "<IoView/>"));
  ASSERT_TRUE(qtest::WriteFile(folder / "Alder daily.cht", "<IoView/>"));
  m_pFrame->SendMessage(WM_COMMAND, 11021, 0);
  CDlgKlineFiles* files = m_pFrame->GetKLineFilesDialog();
  ASSERT_NE(files, nullptr);
  EXPECT_TRUE(files->IsWindowVisible());
  ASSERT_EQ(files->List().GetItemCount(), 2);
  EXPECT_EQ(files->List().GetItemText(0, 0), CString(u"Alder daily"));
  files->OnListClick(0, 1);  // "-": deleted after the question
  g_boxes.clear();
  EXPECT_FALSE(fs::exists(folder / "Alder daily.cht"));
  EXPECT_EQ(files->List().GetItemCount(), 1);
  // a second use refreshes the one window
  ASSERT_TRUE(qtest::WriteFile(folder / "Cedar.cht", "<IoView/>"));
  m_pFrame->SendMessage(WM_COMMAND, 11021, 0);
  EXPECT_EQ(m_pFrame->GetKLineFilesDialog(), files);
  EXPECT_EQ(files->List().GetItemCount(), 2);
  // closed, it tells the frame
  files->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(m_pFrame->GetKLineFilesDialog(), nullptr);

  // the window goes: so does the link
  m_pFrame->DestroyWindow();
  m_pFrame = nullptr;
  EXPECT_EQ(GetLoginFrameLink(), nullptr);
}

TEST_F(FrameLoginLink, TheNetworkSettingsShowAndSaveTheSignedInUsersProxy) {
  SignOnAndCreateFrame();
  T_ProxySetting stored;
  stored.m_iKind = 1;
  stored.m_StrAddress = u"relay.larchfield.example";
  stored.m_iPort = 8080;
  stored.m_StrUserName = u"hazel";
  ASSERT_TRUE(SaveProxyFile(u"lin.qiaoyu", 1, stored, 0));
  CString shown;
  bool http = false;
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* set = dynamic_cast<CDlgConnectSet*>(&d);
    if (!set || !set->Create(IDD_CONNECT_SET, nullptr)) return IDCANCEL;
    set->GetDlgItemText(1098, shown);
    http = set->IsDlgButtonChecked(1122) != 0;
    set->SetDlgItemInt(1123, 3128, FALSE);
    set->SendMessage(WM_COMMAND, IDOK, 0);
    set->DestroyWindow();
    return IDOK;
  });
  m_pFrame->SendMessage(WM_COMMAND, 35145, 0);
  EXPECT_EQ(shown, CString(u"relay.larchfield.example"));
  EXPECT_TRUE(http);
  T_ProxySetting back;
  int32_t use = 0, green = 0;
  ASSERT_TRUE(ReadProxyFile(u"lin.qiaoyu", back, use, green));
  EXPECT_EQ(back.m_iPort, 3128);
  EXPECT_EQ(back.m_StrUserName, CString(u"hazel"));
  EXPECT_EQ(use, 1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], LgConvertTS(u"您所做的网络设置变更将在重启后生效"));
}

TEST_F(FrameLoginLink, NetworkSettingsThatCannotBeSavedSaySo) {
  // nobody signed in: there is no user whose settings could be written
  ASSERT_TRUE(CreateFrame());
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* set = dynamic_cast<CDlgConnectSet*>(&d);
    if (!set || !set->Create(IDD_CONNECT_SET, nullptr)) return IDCANCEL;
    set->SendMessage(WM_COMMAND, IDOK, 0);
    set->DestroyWindow();
    return IDOK;
  });
  m_pFrame->SendMessage(WM_COMMAND, 35145, 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], LgConvertTS(u"网络设置保存失败!"));
}

}  // namespace
