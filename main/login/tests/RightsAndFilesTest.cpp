// The rights dialog after a real log-in against the loopback sign-on service,
// and the saved K-line files window over real files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CalchubHarness.h"
#include "DlgKlineFiles.h"
#include "DlgNewLogin.h"
#include "DlgPermissions.h"
#include "HttpServicePeer.h"
#include "Language.h"
#include "LoginFrameLink.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QuoteServer.h"
#include "SysConfig.h"
#include "TempInstall.h"
#include "WindowPaint.h"

using calchubtest::CCalchubHarness;

namespace {

std::string RightsU8(const CString& s) { return qtstr::ToUtf8(s); }

std::filesystem::path s_pictures;  // where the test started: pictures stay there

void RightsPicture(CWnd& w, const char* name) {
  w.ShowWindow(SW_SHOW);
  w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  CCalchubHarness::PumpPending();
  const auto png = s_pictures / name;
  EXPECT_TRUE(QtSaveWindowImage(w.m_hWnd, png.u16string().c_str()));
}

// The main frame's side: its user record and the files of one folder.
class CFrameLink : public CLoginFrameLink {
 public:
  explicit CFrameLink(CString folder) : m_StrFolder(std::move(folder)) { SetLoginFrameLink(this); }
  ~CFrameLink() override { SetLoginFrameLink(nullptr); }
  bool GetLoginUserInfo(T_LoginUserInfo& Info) override {
    Info.expiryDate = u"2031-05-17";
    return true;
  }
  void ListKLineFiles(KLineFileMap& mapFiles) override { ListKLineFilesIn(m_StrFolder, mapFiles); }
  bool OpenKLineFile(const CString& StrTitle) override {
    KLineFileMap files;
    ListKLineFiles(files);
    auto it = files.find(StrTitle);
    bool ok = false;
    const std::string text = it == files.end() ? "" : qtest::ReadFile(RightsU8(it->second), &ok);
    if (ok) m_aOpened.push_back(text);
    return ok;
  }
  bool DeleteKLineFile(const CString& StrTitle) override {
    KLineFileMap files;
    ListKLineFiles(files);
    auto it = files.find(StrTitle);
    return it != files.end() && std::filesystem::remove(RightsU8(it->second));
  }
  void OnKLineFilesDlgGone() override { ++m_iGone; }
  CString m_StrFolder;
  std::vector<std::string> m_aOpened;
  int m_iGone = 0;
};

class RightsAndFiles : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    s_pictures = std::filesystem::current_path();
    qtest::TempInstallTest::SetUp();
    ::setenv("QTERM_PROTECT_KEY_FILE", (InstallDir() / "home/protect.key").c_str(), 1);
    s_boxes.clear();
    s_answer = IDYES;
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      s_boxes.push_back(text);
      return s_answer;
    });
  }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    ::unsetenv("QTERM_PROTECT_KEY_FILE");
    qtest::TempInstallTest::TearDown();
  }
  static inline std::vector<CString> s_boxes;
  static inline int s_answer = IDYES;
};

std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM parent) {
  std::vector<CString> out;
  for (HTREEITEM i = tree.GetChildItem(parent); i; i = tree.GetNextSiblingItem(i)) out.push_back(tree.GetItemText(i));
  return out;
}

TEST_F(RightsAndFiles, TheRightsOfASignedInUserAsATree) {
  peers::HttpServicePeer signon;
  peers::QuoteServer quotes;
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  const std::string servers = "<XMLDATA><QuoteInfo><Server ServerName=\"站1\" ServerIp=\"" + signon.BaseUrl() +
                              "\" ServerPort=\"" + std::to_string(quotes.Port()) + "\"/></QuoteInfo></XMLDATA>";
  ASSERT_TRUE(qtest::WriteFile(RightsU8(CPathFactory::GetServerInfoPath()), servers));
  CSysConfig::Instance()->m_bServerToolBar = 0;
  CCalchubHarness h;
  {
    CDlgNewLogin login(nullptr, nullptr);
    login.SetCenterManager(&h.Center());
    login.SetStartedHook([](CDlgNewLogin& d) {
      d.GetDlgItem(1546)->SetWindowText(u"lin.qiaoyu");
      d.GetDlgItem(1547)->SetWindowText(u"pw-2290");
      d.PostMessage(WM_COMMAND, MAKEWPARAM(10002, BN_CLICKED), 0);
    });
    ASSERT_EQ(login.DoModal(), IDOK) << RightsU8(login.GetStatusText());
  }
  ASSERT_NE(h.Center().GetServiceDispose(), nullptr);

  CFrameLink frame(u"");
  CDlgPermissions dlg(nullptr, &h.Center());
  ASSERT_TRUE(dlg.Create(IDD_PERMISSIONS, nullptr));
  EXPECT_EQ(dlg.m_StrUserNo, CString(u"lin.qiaoyu"));
  EXPECT_EQ(dlg.m_StrExpiry, CString(u"2031-05-17"));  // the frame's copy of the record
  CTreeCtrl& tree = dlg.Tree();
  const HTREEITEM root = tree.GetRootItem();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree.GetItemText(root), LgConvertTS(u"权限总览"));
  const std::vector<CString> groups = Children(tree, root);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0], LgConvertTS(u"市场权限"));
  EXPECT_EQ(groups[3], LgConvertTS(u"新闻权限"));
  HTREEITEM market = tree.GetChildItem(root);
  const std::vector<CString> markets = Children(tree, market);
  // the held market right shows, the refused one does not
  EXPECT_NE(std::find(markets.begin(), markets.end(), LgConvertTS(u"港股行情")), markets.end());
  EXPECT_EQ(std::find(markets.begin(), markets.end(), LgConvertTS(u"美股行情")), markets.end());
  EXPECT_TRUE(Children(tree, tree.GetNextSiblingItem(market)).empty());  // no block rights: an empty group
  // only the root is open
  EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_FALSE(tree.GetItemState(market, TVIS_EXPANDED) & TVIS_EXPANDED);
  // the drawn strip: groups with picture 0, granted rights with picture 3
  ASSERT_NE(tree.GetImageList(TVSIL_NORMAL), nullptr);
  EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL)->GetImageCount(), 4);
  int image = -1, selected = -1;
  ASSERT_FALSE(markets.empty());
  ASSERT_TRUE(tree.GetItemImage(tree.GetChildItem(market), image, selected));
  EXPECT_EQ(image, 3);
  EXPECT_EQ(selected, 3);
  tree.Expand(market, TVE_EXPAND);
  RightsPicture(dlg, "user_rights.png");
  dlg.DestroyWindow();

  // without a data centre: empty labels, an empty tree
  CDlgPermissions none(nullptr, nullptr);
  ASSERT_TRUE(none.Create(IDD_PERMISSIONS, nullptr));
  EXPECT_TRUE(none.m_StrUserNo.IsEmpty());
  CString shown;
  none.GetDlgItemText(1900, shown);
  EXPECT_TRUE(shown.IsEmpty());
  EXPECT_EQ(none.Tree().GetRootItem(), nullptr);
  none.DestroyWindow();
}

TEST_F(RightsAndFiles, SavedKLineFilesOpenAndDeleteFromTheList) {
  const std::filesystem::path folder = InstallDir() / "kline";
  for (const char* name : {"beta", "Alpha", "Zeta", "alpha"})
    ASSERT_TRUE(qtest::WriteFile(folder / (std::string(name) + ".cht"), std::string("chart of ") + name));
  ASSERT_TRUE(qtest::WriteFile(folder / "notes.txt", "not a chart"));
  CFrameLink frame(qtstr::FromUtf8(folder.string()));
  auto* dlg = new CDlgKlineFiles();
  ASSERT_TRUE(dlg->Create(IDD_KLINE_FILES, nullptr));
  CListCtrl& list = dlg->List();
  // ordinal order: upper-case before lower-case
  ASSERT_EQ(list.GetItemCount(), 4);
  const char16_t* want[] = {u"Alpha", u"Zeta", u"alpha", u"beta"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.GetItemText(i, 0), CString(want[i]));
    EXPECT_EQ(list.GetItemText(i, 1), CString(u"-"));
  }
  RightsPicture(*dlg, "kline_files.png");

  // a name opens and hides the window; a vanished file says so and stays
  dlg->OnListClick(1, 0);
  ASSERT_EQ(frame.m_aOpened.size(), 1u);
  EXPECT_EQ(frame.m_aOpened[0], "chart of Zeta");
  EXPECT_FALSE(dlg->IsWindowVisible());
  dlg->ShowWindow(SW_SHOW);
  std::filesystem::remove(folder / "beta.cht");
  dlg->OnListClick(3, 0);
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0], LgConvertTS(u"打开文件失败"));
  EXPECT_TRUE(dlg->IsWindowVisible());
  dlg->OnListClick(9, 0);  // outside the list: nothing
  EXPECT_EQ(s_boxes.size(), 1u);

  // "-": No keeps the file, Yes deletes it and the list follows
  s_answer = IDNO;
  dlg->OnListClick(0, 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "Alpha.cht"));
  s_answer = IDYES;
  dlg->OnListClick(0, 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "Alpha.cht"));
  EXPECT_EQ(list.GetItemCount(), 2);  // Zeta, alpha (beta is gone too)
  EXPECT_EQ(list.GetItemText(0, 0), CString(u"Zeta"));
  // closing destroys the window, the frame forgets it and the object goes
  dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(frame.m_iGone, 1);
}

}  // namespace
