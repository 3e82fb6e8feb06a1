// The frame's workspace and page commands over real files, the dialogs
// driven as a user would fill them in; and the close road: a termination
// request closes without a question.
#include <gtest/gtest.h>

#include <filesystem>

#include "CloseWatch.h"
#include "DlgOpenWorksheet.h"
#include "DlgWorkSpaceSet.h"
#include "IoViewContainer.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "WorkspaceFile.h"

namespace fs = std::filesystem;

namespace {

using namespace mftest;

const char kPage[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA version=\"1.0.0.1\" data=\"ChildFrame\">"
    "<ChildFrame GroupId=\"1\" showCmd=\"3\"><QintorView><IoViewManager GroupId=\"1\"/></QintorView>"
    "</ChildFrame></XMLDATA>";

std::vector<CString> s_prompts;
int s_answer = IDYES;

class PageCommands : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;  // simplified texts
    CPgfManager::DestroyInstance();
    for (const char* name : {"行情", "甲页", "乙页"})
      ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace" / (std::string(name) + ".pgf"), kPage));
    // a page whose file locks its layout
    std::string locked = kPage;
    locked.replace(locked.find("data=\"ChildFrame\""), 0, "lockSplit=\"1\" ");
    ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace" / "丙页.pgf", locked));
    s_prompts.clear();
    s_answer = IDYES;
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      s_prompts.push_back(text);
      return s_answer;
    });
    ASSERT_TRUE(CreateFrame());
    ASSERT_NE(m_pFrame->StartUserPages(u"lin.mo"), nullptr);
  }
  void TearDown() override {
    CMainFrame::SetDialogRunner(nullptr);
    SetMessageBoxFront(nullptr);
    SetCloseSignalled(false);
    CPgfManager::DestroyInstance();
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
    MainFrameTest::TearDown();
  }
  int m_iLanguage = -1;
  int Frames() {
    int n = 0;
    for (HWND c = ::GetWindow(m_pFrame->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      n += DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(c)) != nullptr;
    return n;
  }
  // The dialogs are created as the frame's and filled in: a name typed and OK.
  void TypeName(const char16_t* name) {
    CMainFrame::SetDialogRunner([name](CDialog& d) -> INT_PTR {
      if (!d.Create(CDlgWspName::IDD, AfxGetMainWnd())) return IDCANCEL;
      d.SetDlgItemText(CDlgWspName::IDC_NAME, name);
      d.SendMessage(WM_COMMAND, IDOK, 0);
      d.DestroyWindow();
      return static_cast<CDlgWspName&>(d).m_iFlags & CDlgWspName::KFlagName ? IDOK : IDCANCEL;
    });
  }
  fs::path PrivateFile(const CString& name) {
    return fs::path(qtstr::ToUtf8(m_pFrame->GetPrivateWorkspaceFolder() + name + u".wsp"));
  }
};

TEST_F(PageCommands, SavingAsANewWorkspaceKeepsThePagesAndSwitchesToTheNewFile) {
  ASSERT_NE(m_pFrame->OpenPage(u"甲页"), nullptr);
  OpenPage(3);
  Pump();
  const int before = Frames();
  TypeName(u"  晨间版面 ");
  m_pFrame->SendMessage(WM_COMMAND, 32904, 0);
  Pump();
  const fs::path file = PrivateFile(u"晨间版面");
  ASSERT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(GetWorkspaceShowName(file.string().c_str()), CString(u"晨间版面"));
  EXPECT_EQ(Frames(), before);
  EXPECT_EQ(fs::path(qtstr::ToUtf8(m_pApp->m_StrCurWorkspacePath)), fs::absolute(file).lexically_normal());
  // the current workspace is saved in place by 33477, and a read-only one is left alone
  const std::string first = qtest::ReadFile(file);
  OpenPage(4);
  Pump();
  m_pFrame->SendMessage(WM_COMMAND, 33477, 0);
  EXPECT_NE(qtest::ReadFile(file), first);
  ASSERT_TRUE(SetWorkspaceReadOnly(file.string().c_str(), TRUE));
  const std::string locked = qtest::ReadFile(file);
  OpenPage(5);
  Pump();
  m_pFrame->SendMessage(WM_COMMAND, 33477, 0);
  EXPECT_EQ(qtest::ReadFile(file), locked);
  EXPECT_TRUE(s_prompts.empty());
}

// 33477 over a current workspace that cannot be written says so; a current file
// that no longer reads is kept beside before the pages are written over it.
TEST_F(PageCommands, AWorkspaceThatCannotBeWrittenSaysSoAndACutOneIsKeptBeside) {
  const fs::path blocked = PrivateFile(u"晚间");
  fs::create_directories(blocked);  // a folder where the file should go
  m_pApp->m_StrCurWorkspacePath = qtstr::FromUtf8(blocked.string());
  EXPECT_FALSE(m_pFrame->SaveCurrentWorkspace(u"晚间", u""));
  m_pFrame->SendMessage(WM_COMMAND, 33477, 0);
  ASSERT_EQ(s_prompts.size(), 1u);
  EXPECT_EQ(s_prompts[0], CString(u"工作区文件保存失败!"));

  s_prompts.clear();
  const fs::path cut = PrivateFile(u"夜间");
  const std::string text = "<?xml version=\"1.0\"?><XMLDATA data=\"WorkSpace\"><MainFrame WindowCounts=\"1\"";
  ASSERT_TRUE(qtest::WriteFile(cut, text));
  m_pApp->m_StrCurWorkspacePath = qtstr::FromUtf8(cut.string());
  m_pFrame->SendMessage(WM_COMMAND, 33477, 0);
  EXPECT_TRUE(s_prompts.empty());
  EXPECT_EQ(qtest::ReadFile(fs::path(cut.string() + ".bak")), text);
  TiXmlDocument doc;
  T_WorkspaceContent content;
  EXPECT_TRUE(CWorkspaceFile::Read(cut.string().c_str(), doc, content));
}

TEST_F(PageCommands, ANewWorkspaceClosesAllButTheResidentPageAndOpensOneEmptyPage) {
  ASSERT_NE(m_pFrame->OpenPage(u"甲页"), nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"乙页"), nullptr);
  Pump();
  ASSERT_GE(Frames(), 3);
  TypeName(u"午后");
  m_pFrame->SendMessage(WM_COMMAND, 32903, 0);
  Pump();
  ASSERT_TRUE(fs::exists(PrivateFile(u"午后")));
  EXPECT_EQ(GetWorkspaceShowName(PrivateFile(u"午后").string().c_str()), CString(u"午后"));
  // the resident page and the new empty one
  EXPECT_EQ(Frames(), 2);
  const auto priv = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(u"lin.mo")).substr(2);
  EXPECT_TRUE(fs::exists(priv / "甲页.pgf"));  // saved on its way out
  // a refused name ends nothing
  TypeName(u"默认");
  m_pFrame->SendMessage(WM_COMMAND, 32903, 0);
  Pump();
  EXPECT_EQ(Frames(), 2);
  ASSERT_FALSE(s_prompts.empty());
  EXPECT_EQ(s_prompts.back(), CString(u"名称中包含系统关键字,请重新命名!"));
}

TEST_F(PageCommands, OpeningAnOpenPageAsksAndNoOnlyActivatesIt) {
  CMPIChildFrame* jia = m_pFrame->OpenPage(u"甲页");
  ASSERT_NE(jia, nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"乙页"), nullptr);
  Pump();
  const int frames = Frames();
  CMainFrame::SetDialogRunner([](CDialog& d) -> INT_PTR {
    auto& open = static_cast<CDlgOpenWorksheet&>(d);
    if (!d.Create(CDlgOpenWorksheet::IDD, AfxGetMainWnd())) return IDCANCEL;
    for (int i = 0; i < open.GetList().GetCount(); ++i) {
      CString s;
      open.GetList().GetText(i, s);
      if (s == u"甲页") open.GetList().SetCurSel(i);
    }
    d.SendMessage(WM_COMMAND, IDOK, 0);
    d.DestroyWindow();
    return IDOK;
  });
  s_answer = IDNO;
  m_pFrame->SendMessage(WM_COMMAND, 32906, 0);
  Pump();
  ASSERT_EQ(s_prompts.size(), 1u);
  EXPECT_EQ(s_prompts[0], CString(u"您已经打开了页面: 甲页\r\n是否重新加载？"));
  EXPECT_EQ(m_pFrame->GetActiveChildFrame(), jia);
  EXPECT_EQ(Frames(), frames);
  s_answer = IDYES;
  m_pFrame->SendMessage(WM_COMMAND, 32906, 0);
  Pump();
  EXPECT_EQ(s_prompts.size(), 2u);
  ASSERT_NE(m_pFrame->GetActiveChildFrame(), nullptr);
  EXPECT_EQ(m_pFrame->GetActiveChildFrame()->GetPgfName(), CString(u"甲页"));
}

// The state a menu item would take from the frame's update step.
struct T_ItemState : CCmdUI {
  BOOL enabled = -1;
  int checked = -1;
  void Enable(BOOL bOn) override { enabled = bOn; }
  void SetCheck(int nCheck) override { checked = nCheck; }
};
T_ItemState StateOf(CMainFrame& frame, UINT id) {
  T_ItemState ui;
  ui.m_nID = id;
  frame.OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
  return ui;
}

// 保存工作页面 saves the page and says so, 锁定页面设置 locks the layout (the
// layout commands grey out) unless the page file locks it, and 35167 closes
// every page but the resident one.
TEST_F(PageCommands, SaveLockAndCloseOtherPagesActOnTheActivePage) {
  CMPIChildFrame* jia = m_pFrame->OpenPage(u"甲页");
  ASSERT_NE(jia, nullptr);
  Pump();
  m_pFrame->SendMessage(WM_COMMAND, 35165, 0);
  ASSERT_EQ(s_prompts.size(), 1u);
  EXPECT_EQ(s_prompts[0], CString(u"屏幕文件[甲页]已经储存成功"));
  const auto priv = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(u"lin.mo")).substr(2);
  EXPECT_TRUE(fs::exists(priv / "甲页.pgf"));

  const UINT layout[] = {33567, 33570, 34008, 34012, 34013, 32773, 32776, 32778};
  for (UINT id : {35165u, 32907u, 35166u}) EXPECT_EQ(StateOf(*m_pFrame, id).enabled, TRUE) << id;
  for (UINT id : layout) EXPECT_EQ(StateOf(*m_pFrame, id).enabled, TRUE) << id;
  m_pFrame->SendMessage(WM_COMMAND, 35166, 0);
  EXPECT_TRUE(jia->IsLockSplit());
  for (UINT id : layout) EXPECT_EQ(StateOf(*m_pFrame, id).enabled, FALSE) << id;
  EXPECT_EQ(StateOf(*m_pFrame, 35166).enabled, TRUE);
  EXPECT_EQ(StateOf(*m_pFrame, 35166).checked, 0);
  m_pFrame->SendMessage(WM_COMMAND, 35166, 0);
  EXPECT_FALSE(jia->IsLockSplit());
  for (UINT id : layout) EXPECT_EQ(StateOf(*m_pFrame, id).enabled, TRUE) << id;

  // a page whose file locks its layout stays locked
  CMPIChildFrame* bing = m_pFrame->OpenPage(u"丙页");
  ASSERT_NE(bing, nullptr);
  Pump();
  const BOOL was = bing->IsLockSplit();
  m_pFrame->SendMessage(WM_COMMAND, 35166, 0);
  EXPECT_EQ(bing->IsLockSplit(), was);

  ASSERT_NE(m_pFrame->OpenPage(u"乙页"), nullptr);
  Pump();
  ASSERT_GE(Frames(), 4);
  m_pFrame->SendMessage(WM_COMMAND, 35167, 0);
  Pump();
  EXPECT_EQ(Frames(), 1);
  EXPECT_TRUE(fs::exists(priv / "乙页.pgf"));  // saved on its way out
}

// 删除屏幕 on the active page: a shipped page is refused; the user's copy of it goes
// after a question (No keeps it) and the shipped page shows again.
TEST_F(PageCommands, DeletingThePageRefusesAShippedOneAndAsksBeforeDroppingTheUsersCopy) {
  CMPIChildFrame* jia = m_pFrame->OpenPage(u"甲页");
  ASSERT_NE(jia, nullptr);
  Pump();
  m_pFrame->SendMessage(WM_COMMAND, 2515, 0);
  Pump();
  ASSERT_EQ(s_prompts.size(), 1u);
  EXPECT_EQ(s_prompts[0], CString(u"不能删除或者恢复工作页面: 甲页"));
  EXPECT_EQ(m_pFrame->GetActiveChildFrame(), jia);

  m_pFrame->SendMessage(WM_COMMAND, 35165, 0);  // saved: the user's copy
  const auto copy = InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(u"lin.mo")).substr(2) / "甲页.pgf";
  ASSERT_TRUE(fs::exists(copy));
  s_prompts.clear();
  s_answer = IDNO;
  m_pFrame->SendMessage(WM_COMMAND, 2515, 0);
  Pump();
  ASSERT_EQ(s_prompts.size(), 1u);
  EXPECT_EQ(s_prompts[0], CString(u"确认恢复页面: 甲页\r\n确认将丢弃您以前对该页面所做的修改！"));
  EXPECT_TRUE(fs::exists(copy));
  s_answer = IDYES;
  m_pFrame->SendMessage(WM_COMMAND, 2515, 0);
  Pump();
  EXPECT_FALSE(fs::exists(copy));
  ASSERT_NE(m_pFrame->GetActiveChildFrame(), nullptr);
  EXPECT_EQ(m_pFrame->GetActiveChildFrame()->GetPgfName(), CString(u"甲页"));
  EXPECT_FALSE(CPgfManager::Instance()->GetPgfStateFlagsByName(u"甲页") & KPgfRestorable);
}

TEST(PageViews, TheContainerRowsHoldTheViewContainer) {
  auto rowOf = [](int id) -> const T_IoViewObject* {
    for (const T_IoViewObject& r : g_aIoViewTypes)
      if (r.m_nID == id) return &r;
    return nullptr;
  };
  const CRuntimeClass* real = &vframe::CIoViewContainer::classCIoViewContainer;
  const T_IoViewObject* row = rowOf(33417);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_pRuntimeClass, real);
  // the market-quote row: a class of its own over the real container, found back by its object
  const T_IoViewObject* quote = rowOf(33419);
  ASSERT_NE(quote, nullptr);
  ASSERT_NE(quote->m_pRuntimeClass, real);
  EXPECT_TRUE(quote->m_pRuntimeClass->IsDerivedFrom(real));
  const T_IoViewObject* table = GetIoViewTypeTable();
  const int count = GetIoViewTypeCount();
  SetIoViewTypeTable(KIoViewTypeCount, g_aIoViewTypes);
  std::unique_ptr<CObject> view(quote->m_pRuntimeClass->CreateObject());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetIoViewTypeInfo(view.get()), quote);
  EXPECT_EQ(GetIoViewXmlTypeName(view.get()), CString(u"IoViewContainer_DPBJ"));
  SetIoViewTypeTable(count, table);
}

TEST_F(PageCommands, RenamingToAKindsExtension) {
  const fs::path a = InstallDir() / "版.tmp";
  ASSERT_TRUE(qtest::WriteFile(a, "x"));
  const CString to = CMainFrame::RenameToKindExtension(qtstr::FromUtf8(a.string()), 2);
  EXPECT_EQ(fs::path(qtstr::ToUtf8(to)).filename().string(), "版.wsp");
  EXPECT_TRUE(fs::exists(qtstr::ToUtf8(to)));
  EXPECT_TRUE(CMainFrame::RenameToKindExtension(to, 5).IsEmpty());
}

TEST_F(PageCommands, ATerminationRequestClosesTheFrameWithoutAQuestion) {
  int asked = 0;
  m_pFrame->SetExitQuestion([&] { return ++asked, 0; });
  m_pFrame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd));  // "stay"
  EXPECT_EQ(asked, 1);
  SetCloseSignalled(true);
  const int prepared = m_pFrame->GetExitPreparations();
  EXPECT_TRUE(m_pFrame->ConfirmExit());
  EXPECT_EQ(asked, 1);
  m_pFrame->PrepareExit();
  EXPECT_EQ(m_pFrame->GetExitPreparations(), prepared + 1);
  EXPECT_TRUE(s_prompts.empty());  // no offline-data question either
}

}  // namespace
