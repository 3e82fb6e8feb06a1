// The page-name dialog over real page files: the list of pages, names typed
// with blanks, refused names, and restoring a changed system page.
#include <gtest/gtest.h>

#include "DlgPgfName.h"
#include "Language.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "ViewFrameTestSupport.h"

namespace {

using namespace vftest;

// The files cover the cases the dialog tells apart: a system page with a user's copy, a secret
// system page and a page of the user's own.
class PageNameDialog : public ViewFrameTest {
 protected:
  void SetUp() override {
    ViewFrameTest::SetUp();
    // The language is global to the process, so it is kept here and put back in TearDown. The
    // expected button and message texts are the simplified ones.
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;  // simplified texts
    CPgfManager::DestroyInstance();
    const std::string page =
        "<XMLDATA version=\"1.0.0.1\" data=\"ChildFrame\"><ChildFrame GroupId=\"1\" showCmd=\"3\">"
        "<QintorView><IoViewManager GroupId=\"1\"/></QintorView></ChildFrame></XMLDATA>";
    ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace" / "甲页.pgf", page));
    ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace" / "密页.pgf",
                                 "<XMLDATA version=\"1\" secret=\"1\" data=\"ChildFrame\"><ChildFrame/></XMLDATA>"));
    const auto priv = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(u"lin.mo")).substr(2);
    ASSERT_TRUE(qtest::WriteFile(priv / "甲页.pgf", page));  // the user's copy of the system page
    ASSERT_TRUE(qtest::WriteFile(priv / "自建.pgu", page));
    // This comes after the files are written, so that the pages are there for the manager to list.
    CPgfManager::Instance()->SetUser(u"lin.mo");
    // Stands in for the modal box, which would block the test. It reads answer at the time of the
    // call, so a test can change its reply between two clicks.
    CDlgPgfName::SetMessageBox([this](const CString& text, const CString& caption, UINT type) {
      boxes.push_back(qtstr::ToUtf8(text));
      return answer;
    });
  }
  void TearDown() override {
    // The hook captures this fixture and must be gone before the fixture is.
    CDlgPgfName::SetMessageBox(nullptr);
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
    CPgfManager::DestroyInstance();
    ViewFrameTest::TearDown();
  }
  std::vector<std::string> Items(CDlgPgfName& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.GetList().GetCount(); ++i) {
      CString s;
      d.GetList().GetText(i, s);
      out.push_back(qtstr::ToUtf8(s));
    }
    return out;
  }
  // Sends the same command as the OK button. SendMessage returns after the dialog has handled it,
  // so boxes and m_iResult can be checked straight away.
  void Type(CDlgPgfName& d, const char16_t* text) {
    d.SetDlgItemText(CDlgPgfName::IDC_NAME, text);
    d.SendMessage(WM_COMMAND, IDOK, 0);
  }
  // SetCurSel does not notify the parent, so LBN_SELCHANGE is sent by hand; without it the button
  // would keep its old text and state.
  void Select(CDlgPgfName& d, const char* name) {
    for (int i = 0; i < d.GetList().GetCount(); ++i) {
      CString s;
      d.GetList().GetText(i, s);
      if (qtstr::ToUtf8(s) == name) d.GetList().SetCurSel(i);
    }
    d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgPgfName::IDC_LIST, LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(d.GetList().m_hWnd));
  }
  CString ButtonText(CDlgPgfName& d) {
    CString s;
    d.GetDlgItemText(CDlgPgfName::IDC_DELETE, s);
    return s;
  }
  std::vector<std::string> boxes;
  int answer = IDYES;
  int m_iLanguage = -1;
};

TEST_F(PageNameDialog, NamesAreTrimmedAndRefusedNamesKeepTheDialogOpen) {
  CDlgPgfName d(m_pDesk);
  ASSERT_TRUE(d.CreateModeless(m_pDesk));
  Pump();
  // the user's own pages first, then the system pages (the installation's and
  // the user's copy in place); no secret page
  EXPECT_EQ(Items(d), (std::vector<std::string>{"自建", "K线分析", "分时走势", "多周期同列", "多股同列", "大利市",
                                                "大盘报价", "套利K线", "套利分时", "套利报价表", "小大利市", "报价列表", "新大利市",
                                                "新闻资讯", "港股K线", "港股分时", "港股成交统计", "港股闪电图",
                                                "热点挖掘", "甲页", "自选股", "行情", "资金排名", "闪电图",
                                                "阶段排行"}));
  EXPECT_EQ(ButtonText(d), CString(u"删除"));
  // No page is selected yet, so there is nothing to delete.
  EXPECT_FALSE(d.GetDlgItem(CDlgPgfName::IDC_DELETE)->IsWindowEnabled());
  Type(d, u"   ");
  EXPECT_EQ(boxes, std::vector<std::string>{"请输入页面名称"});
  // A result of 0 means that the dialog has not been accepted. The blanks were trimmed to an empty
  // name, which brings up the prompt.
  EXPECT_EQ(d.m_iResult, 0);
  Type(d, u"甲页");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("[甲页]与系统关键字"), std::string::npos);
  Type(d, u"a/b");
  EXPECT_EQ(boxes.size(), 3u);
  EXPECT_EQ(d.m_iResult, 0);
  Type(d, u"  新的页面 ");
  EXPECT_EQ(d.m_StrName, CString(u"新的页面"));
  EXPECT_EQ(d.m_iResult, CDlgPgfName::KResultName);
  // Still three boxes, one for each refused name: the trimmed fourth name went through without a
  // message.
  EXPECT_EQ(boxes.size(), 3u);
  // Accepting a name may already have destroyed the window, hence the check first.
  if (::IsWindow(d.m_hWnd)) d.DestroyWindow();
}

TEST_F(PageNameDialog, RestoringAChangedSystemPageBringsTheSystemPageBack) {
  CDlgPgfName d(m_pDesk);
  ASSERT_TRUE(d.CreateModeless(m_pDesk));
  Pump();
  Select(d, "自建");
  EXPECT_EQ(ButtonText(d), CString(u"删除"));
  EXPECT_TRUE(d.GetDlgItem(CDlgPgfName::IDC_DELETE)->IsWindowEnabled());
  Select(d, "甲页");
  // The same button restores here: 甲页 is a system page with a user's copy, so removing the copy
  // brings the shipped page back.
  EXPECT_EQ(ButtonText(d), CString(u"恢复"));
  // "no" changes nothing
  answer = IDNO;
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgPgfName::IDC_DELETE, BN_CLICKED), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("确认恢复页面: 甲页"), std::string::npos);
  // The question was asked, but after "no" the result has not moved.
  EXPECT_EQ(d.m_iResult, 0);
  answer = IDYES;
  d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgPgfName::IDC_DELETE, BN_CLICKED), 0);
  EXPECT_EQ(d.m_iResult, CDlgPgfName::KResultChanged);
  T_PgfFileInfo info;
  ASSERT_TRUE(CPgfManager::Instance()->QueryPgf(u"甲页", &info));
  // The manager has dropped the copy, and the name now leads to the shipped page.
  EXPECT_EQ(info.bUserFile, 0);
  // Selecting again refreshes the button. The page is still listed, but with no copy left it can
  // be neither restored nor deleted.
  Select(d, "甲页");
  EXPECT_EQ(ButtonText(d), CString(u"删除"));
  EXPECT_FALSE(d.GetDlgItem(CDlgPgfName::IDC_DELETE)->IsWindowEnabled());
  if (::IsWindow(d.m_hWnd)) d.DestroyWindow();
}

}  // namespace
