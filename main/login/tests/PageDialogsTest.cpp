// The page and workspace dialogs over real files, the exit question and the
// waiting windows, each shown offscreen.
#include <gtest/gtest.h>

#include <filesystem>

#include "Clock.h"
#include "DlgOpenWorksheet.h"
#include "DlgSloganExit.h"
#include "DlgTimeWait.h"
#include "DlgWorkSpaceSet.h"
#include "GoldenImage.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QintorApp.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace fs = std::filesystem;

namespace {

// Each pass runs the toolkit's events and then empties the message queue; the first pass that
// finds no message ends the pump. The limit counts passes, not messages.
void Pump(int rounds = 200) {
  MSG m;
  for (int i = 0; i < rounds; ++i) {
    QtProcessPendingEvents();
    bool any = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      // A message consumed here must not be dispatched too, or a key such as Escape would be
      // handled twice.
      if (AfxPreTranslateMessage(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (!any) return;
  }
}

// One message box that a dialog asked for, recorded instead of shown.
struct T_Box {
  CString text, caption;
  UINT type;
};
std::vector<T_Box> s_boxes;
// The reply given to every box. It is shared by the whole file, so SetUp puts it back to IDYES,
// and a test that wants another reply sets it before sending the command that asks.
int s_answer = IDYES;

const char kPage[] =
    "<XMLDATA version=\"1.0.0.1\" data=\"ChildFrame\"><ChildFrame GroupId=\"1\" showCmd=\"3\">"
    "<QintorView><IoViewManager GroupId=\"1\"/></QintorView></ChildFrame></XMLDATA>";

// Builds the text of a workspace file. The kind goes into the data attribute, which the loader
// checks. Arguments are inserted unescaped, so they must not contain quotes or other XML marks.
std::string Workspace(const char* kind, const char* show, const char* version = "2.0.1") {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA version=\"") + version + "\" data=\"" + kind +
         "\" FileShowName=\"" + show + "\"><MainFrame/></XMLDATA>";
}

// Gives each test a temporary install, a fixed language, recorded message boxes, an application
// object and a fresh page manager.
class PageDialogs : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    // Read before the base set-up, so the pictures land in the directory the test started in,
    // whatever the base does to it.
    m_pictures = fs::current_path();
    qtest::TempInstallTest::SetUp();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    // The tests compare Chinese texts, so the language is pinned here; TearDown restores the
    // earlier one.
    CLanguage::GetInistance().m_iLanguageId = 2052;
    SetMessageBoxFront([](const CString& text, const CString& caption, UINT type, int) {
      s_boxes.push_back({text, caption, type});
      return s_answer;
    });
    s_boxes.clear();
    s_answer = IDYES;
    m_pApp = std::make_unique<CQintorApp>();
    // The page manager is a singleton and could still hold the pages of an earlier test.
    CPgfManager::DestroyInstance();
  }
  // The manager and the application go before the base clean-up, and the message box hook is
  // removed so that it does not outlive the test.
  void TearDown() override {
    CPgfManager::DestroyInstance();
    m_pApp.reset();
    SetMessageBoxFront(nullptr);
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
    qtest::TempInstallTest::TearDown();
  }
  // The first two bytes of the factory's path are cut before it is joined to the install
  // directory, so that path must begin with a two-byte prefix; a shorter one would make substr
  // throw.
  fs::path Private(const char16_t* user) {
    return InstallDir() / qtstr::ToUtf8(CPathFactory::GetPrivateWorkspacePath(user)).substr(2);
  }
  // A workspace file of the user, listed in the application.
  CString AddWorkspace(const std::string& file, const char* show, const char* version = "2.0.1") {
    const fs::path p = Private(u"ada.vell") / file;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(qtest::WriteFile(p, Workspace("WorkSpace", show, version)));
    T_WspFileInfo info;
    info.m_StrFilePath = qtstr::FromUtf8(p.string());
    info.m_StrFileTitle = qtstr::FromUtf8(p.stem().string());
    info.m_StrShowName = qtstr::FromUtf8(show);
    info.m_StrVersion = qtstr::FromUtf8(version);
    // The order of these calls is the order in which the name dialog lists the entries. The entry
    // carries the same version as the file, and "100.2.3" is the one the tests use for a workspace
    // of the system.
    m_pApp->m_aWspFileInfo.Add(info);
    return info.m_StrFilePath;
  }
  static std::vector<CString> Items(CListBox& l) {
    std::vector<CString> out;
    for (int i = 0; i < l.GetCount(); ++i) {
      CString s;
      l.GetText(i, s);
      out.push_back(s);
    }
    return out;
  }
  // SetCurSel does not notify the parent, so the selection message is sent by hand; without it the
  // dialog would not react to the new row.
  static void Select(CDialog& d, CListBox& l, int i, UINT id) {
    l.SetCurSel(i);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(l.m_hWnd));
  }
  // The window is shown, redrawn at once with its children and pumped before the picture is taken.
  // This checks only that the picture could be saved; comparing it with a golden image is left to
  // the caller.
  void Save(CWnd& w, const char* name) {
    w.ShowWindow(SW_SHOW);
    w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_TRUE(QtSaveWindowImage(w.m_hWnd, (m_pictures / name).u16string().c_str()));
  }
  std::unique_ptr<CQintorApp> m_pApp;
  fs::path m_pictures;
  int m_iLanguage = -1;
};

// CheckName returns the text of the refusal, or an empty string for a name that passes. The system
// workspace is added first because the last case of the table depends on it.
TEST_F(PageDialogs, WorkspaceNamesAreCheckedInOrder) {
  AddWorkspace("系统版.wsp", "系统版", "100.2.3");
  CDlgWspName d;
  ASSERT_TRUE(d.Create(CDlgWspName::IDD, nullptr));
  struct T_Case {
    const char16_t* name;
    const char16_t* refusal;
  };
  // clang-format off
  const T_Case cases[] = {
    {u"",                        u"名称不能为空!"},
    {u"一二三四五六七八九十一二三四五六七八九十", u""},          // 20 characters pass
    {u"一二三四五六七八九十一二三四五六七八九十一", u"名称过长!"},
    {u"my.wsp",                  u"名称中包含系统关键字,请重新命名!"},
    {u"默认版面",                u"名称中包含系统关键字,请重新命名!"},
    {u"old system",              u"名称中包含系统关键字,请重新命名!"},
    {u"Old System",              u""},                           // the search minds the case
    {u"系统版",                  u"名称中包含系统关键字,请重新命名!"},  // a workspace of the system
  };
  // clang-format on
  for (const T_Case& c : cases) EXPECT_EQ(d.CheckName(c.name), CString(c.refusal)) << qtstr::ToUtf8(c.name);
  // a refused name keeps the dialog open with its message
  d.SetDlgItemText(CDlgWspName::IDC_NAME, u"  my.pgf ");
  // The refusal also holds for the page extension and with blanks around the name. Exactly one box
  // appears, and no result flag is set.
  d.SendMessage(WM_COMMAND, IDOK, 0);
  ASSERT_EQ(s_boxes.size(), 1u);
  EXPECT_EQ(s_boxes[0].text, CString(u"名称中包含系统关键字,请重新命名!"));
  EXPECT_EQ(s_boxes[0].type, UINT(MB_ICONEXCLAMATION));
  EXPECT_EQ(d.m_iFlags, 0);
  EXPECT_TRUE(d.IsWindowVisible() || ::IsWindow(d.m_hWnd));
  d.DestroyWindow();
}

TEST_F(PageDialogs, OverwritingTakesTheEntryOfTheTypedNameAndTheFileInUseIsNotDeleted) {
  const CString a = AddWorkspace("甲区.wsp", "甲区"), b = AddWorkspace("乙区.wsp", "乙区");
  const CString c = AddWorkspace("丙区.wsp", "丙区");
  AddWorkspace("系统版.wsp", "系统版", "100.2.3");
  // The current path marks the third file as the one in use, which the dialog must refuse to
  // delete.
  m_pApp->m_StrCurWorkspacePath = c;
  CDlgWspName d;
  ASSERT_TRUE(d.Create(CDlgWspName::IDD, nullptr));
  // the system's workspace is set aside; the others keep the application's order
  EXPECT_EQ(Items(d.GetList()), (std::vector<CString>{u"甲区", u"乙区", u"丙区"}));
  Save(d, "workspace_name_dialog.png");
  EXPECT_TRUE(qtest::MatchesGolden(m_pictures / "workspace_name_dialog.png", "term_login/workspace-name", {24, 300}));
  // the entry in use cannot be deleted
  Select(d, d.GetList(), 2, CDlgWspName::IDC_LIST);
  // Here the last box is the refusal itself, and the file stays although every question is
  // answered with yes.
  d.SendMessage(WM_COMMAND, CDlgWspName::IDC_DELETE, 0);
  EXPECT_EQ(s_boxes.back().text, CString(u"不能删除当前正在使用的工作区文件"));
  EXPECT_TRUE(fs::exists(qtstr::ToUtf8(c)));
  // another one goes from the list and the folder at once
  Select(d, d.GetList(), 1, CDlgWspName::IDC_LIST);
  d.SendMessage(WM_COMMAND, CDlgWspName::IDC_DELETE, 0);
  EXPECT_EQ(s_boxes.back().text, CString(u"确认删除文件: 乙区 ?"));
  EXPECT_FALSE(fs::exists(qtstr::ToUtf8(b)));
  EXPECT_EQ(Items(d.GetList()), (std::vector<CString>{u"甲区", u"丙区"}));
  // The flag is set while the dialog is still open, since the file is already gone whichever way
  // the dialog is closed later.
  EXPECT_EQ(d.m_iFlags, CDlgWspName::KFlagDeleted);
  // typing the name of one entry while another is selected replaces the typed one
  Select(d, d.GetList(), 1, CDlgWspName::IDC_LIST);
  // After the deletion the rows are 甲区 and 丙区, so row 1 is now the file in use. If OK went by the
  // selection instead of the typed name, it would remove 丙区. The blanks around the name are
  // trimmed.
  d.SetDlgItemText(CDlgWspName::IDC_NAME, u" 甲区 ");
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(s_boxes.back().text, CString(u"此文件已存在,是否覆盖?"));
  EXPECT_EQ(d.m_StrName, CString(u"甲区"));
  EXPECT_EQ(d.m_StrResultPath, a);
  // On OK the old file is removed and its path handed back in m_StrResultPath; at this point no
  // new file stands in its place.
  EXPECT_FALSE(fs::exists(qtstr::ToUtf8(a)));
  EXPECT_TRUE(fs::exists(qtstr::ToUtf8(c)));
  // The flags are bits that add up: the earlier deletion is still reported next to the accepted
  // name.
  EXPECT_EQ(d.m_iFlags, CDlgWspName::KFlagDeleted | CDlgWspName::KFlagName);
  d.DestroyWindow();
}

TEST_F(PageDialogs, AWorkspaceIsReadInPlaceAndItsKindIsCheckedWithoutRegardToCase) {
  const fs::path dir = Private(u"ada.vell");
  ASSERT_TRUE(qtest::WriteFile(dir / "低区.wsp", Workspace("workSPACE", "低区")));
  ASSERT_TRUE(qtest::WriteFile(dir / "页区.wsp", Workspace("ChildFrame", "页区")));
  ASSERT_TRUE(qtest::WriteFile(dir / "乱区.wsp", "not xml <<"));
  // The dialog is never created as a window here; LoadWorkspaceFile works without one.
  CDlgWorkSpaceSet d;
  std::vector<std::string> loaded;
  // Stands in for the real loader and records each path; its result 1 counts as success.
  d.m_fnLoadWorkspace = [&](const char* path) {
    loaded.push_back(path);
    EXPECT_TRUE(fs::exists(path));  // the file keeps its own name while it is read
    return 1;
  };
  EXPECT_TRUE(d.LoadWorkspaceFile(qtstr::FromUtf8((dir / "低区.wsp").string())));
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], (dir / "低区.wsp").string());
  EXPECT_EQ(m_pApp->m_StrCurWorkspacePath, qtstr::FromUtf8((dir / "低区.wsp").string()));
  EXPECT_TRUE(s_boxes.empty());
  // No renamed or copied .xml file may be left beside the workspace.
  EXPECT_FALSE(fs::exists(dir / "低区.xml"));
  // another kind, no XML, no file: refused with the message, the current workspace kept
  EXPECT_FALSE(d.LoadWorkspaceFile(qtstr::FromUtf8((dir / "页区.wsp").string())));
  EXPECT_FALSE(d.LoadWorkspaceFile(qtstr::FromUtf8((dir / "乱区.wsp").string())));
  // This file was never written, so it gets the message for a missing file, while the two before
  // it get the one for a parse error.
  EXPECT_FALSE(d.LoadWorkspaceFile(qtstr::FromUtf8((dir / "无区.wsp").string())));
  ASSERT_EQ(s_boxes.size(), 3u);
  EXPECT_EQ(s_boxes[0].text, CString(u"文件解析出错,请选择其他工作区文件!"));
  EXPECT_EQ(s_boxes[1].text, CString(u"文件解析出错,请选择其他工作区文件!"));
  EXPECT_EQ(s_boxes[2].text, CString(u"您所查看的页面文件不存在!"));
  // Still one call: a refused file never reaches the loader, so the current workspace cannot be
  // half replaced.
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(m_pApp->m_StrCurWorkspacePath, qtstr::FromUtf8((dir / "低区.wsp").string()));
  EXPECT_EQ(qtest::ReadFile(dir / "乱区.wsp"), "not xml <<");
}

TEST_F(PageDialogs, TheWorkspaceChooserOpensOrRestoresTheSelectedFile) {
  const CString mine = AddWorkspace("常用.wsp", "常用"), other = AddWorkspace("其他.wsp", "其他");
  // The public copy has the same file name but another show name, 出厂, so the content of the user's
  // file later proves that it was restored.
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace/常用.wsp", Workspace("WorkSpace", "出厂")));
  m_pApp->m_StrCurWorkspacePath = other;
  CStringArray paths, names;
  // Two parallel lists: the name at an index belongs to the path at the same index.
  paths.Add(mine), paths.Add(other), names.Add(u"常用"), names.Add(u"其他");
  int closes = 0;
  std::vector<std::string> loaded;
  // Files, mode and callbacks are all set before Create. The counter and the list of loaded paths
  // are captured by reference and run on over both dialogs, so the second block expects totals of
  // 2.
  auto make = [&](CDlgWorkSpaceSet& d) {
    d.SetFiles(paths, names);
    d.SetMode(10);
    d.m_fnCloseAllPages = [&] { ++closes; };
    d.m_fnLoadWorkspace = [&](const char* p) { return loaded.push_back(p), 1; };
    return d.Create(CDlgWorkSpaceSet::IDD, nullptr);
  };
  {
    CDlgWorkSpaceSet d;
    ASSERT_TRUE(make(d));
    EXPECT_EQ(d.GetList().GetCurSel(), 1);  // the workspace in use
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString(u"所有工作区文件"));
    EXPECT_FALSE(d.GetDlgItem(CDlgWorkSpaceSet::IDC_RESTORE)->IsWindowEnabled());  // no public copy
    Select(d, d.GetList(), 0, CDlgWorkSpaceSet::IDC_LIST);
    EXPECT_TRUE(d.GetDlgItem(CDlgWorkSpaceSet::IDC_RESTORE)->IsWindowEnabled());
    Save(d, "workspace_chooser.png");
    EXPECT_TRUE(qtest::MatchesGolden(m_pictures / "workspace_chooser.png", "term_login/workspace-chooser", {24, 300}));
    // Restoring copies the public file over the user's, closes the open pages and loads the
    // result, which makes it the current workspace without a separate OK.
    d.SendMessage(WM_COMMAND, CDlgWorkSpaceSet::IDC_RESTORE, 0);
    EXPECT_NE(qtest::ReadFile(qtstr::ToUtf8(mine)).find("出厂"), std::string::npos);
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(m_pApp->m_StrCurWorkspacePath, mine);
    d.DestroyWindow();
  }
  {
    CDlgWorkSpaceSet d;
    ASSERT_TRUE(make(d));
    // OK opens the selected file through the same callbacks, but copies nothing.
    Select(d, d.GetList(), 1, CDlgWorkSpaceSet::IDC_LIST);
    d.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(closes, 2);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(m_pApp->m_StrCurWorkspacePath, other);
    d.DestroyWindow();
  }
  EXPECT_TRUE(s_boxes.empty());
}

TEST_F(PageDialogs, OpeningAPageListsTheUsersPagesFirstAndRestoresAChangedSystemPage) {
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace/乙页.pgf", kPage));
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace/甲页.pgf", kPage));
  // A system page marked secret, which must not show up in the list.
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "workspace/密页.pgf",
                               "<XMLDATA version=\"1\" secret=\"1\" data=\"ChildFrame\"><ChildFrame/></XMLDATA>"));
  // The user's changed copy of a system page, which is what enables the restore button. The .pgu
  // file below has no system page behind it.
  ASSERT_TRUE(qtest::WriteFile(Private(u"ada.vell") / "甲页.pgf", kPage));
  ASSERT_TRUE(qtest::WriteFile(Private(u"ada.vell") / "自建.pgu", kPage));
  // The user is set once the files are in place, so that the manager can find them.
  CPgfManager::Instance()->SetUser(u"ada.vell");
  CDlgOpenWorksheet d;
  ASSERT_TRUE(d.Create(CDlgOpenWorksheet::IDD, nullptr));
  const std::vector<CString> items = Items(d.GetList());
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items.front(), CString(u"自建"));
  EXPECT_EQ(std::count(items.begin(), items.end(), CString(u"密页")), 0);
  // Gives the row of a name, or the size of the list when the name is absent; hence the checks
  // against the size before a row is selected.
  const auto at = [&](const char16_t* n) {
    return int(std::find(items.begin(), items.end(), CString(n)) - items.begin());
  };
  ASSERT_LT(at(u"甲页"), int(items.size()));
  ASSERT_LT(at(u"乙页"), int(items.size()));
  CWnd* restore = d.GetDlgItem(CDlgOpenWorksheet::IDC_RESTORE);
  Select(d, d.GetList(), at(u"乙页"), CDlgOpenWorksheet::IDC_LIST);
  EXPECT_FALSE(restore->IsWindowEnabled());  // no user copy
  Select(d, d.GetList(), at(u"甲页"), CDlgOpenWorksheet::IDC_LIST);
  EXPECT_TRUE(restore->IsWindowEnabled());
  Save(d, "open_page_dialog.png");
  // "no" keeps the copy; "yes" drops it
  s_answer = IDNO;
  d.SendMessage(WM_COMMAND, CDlgOpenWorksheet::IDC_RESTORE, 0);
  EXPECT_TRUE(fs::exists(Private(u"ada.vell") / "甲页.pgf"));
  s_answer = IDYES;
  d.SendMessage(WM_COMMAND, CDlgOpenWorksheet::IDC_RESTORE, 0);
  // Both attempts asked, one box each; only the answer decided whether the copy was dropped.
  ASSERT_EQ(s_boxes.size(), 2u);
  EXPECT_EQ(s_boxes[1].text, CString(u"确认恢复页面: 甲页\r\n确认将丢弃您以前对该页面所做的修改！"));
  EXPECT_EQ(s_boxes[1].caption, CString(u"提示"));
  EXPECT_FALSE(fs::exists(Private(u"ada.vell") / "甲页.pgf"));
  // The button follows the restore at once, without a new selection: there is no user copy left to
  // drop.
  EXPECT_FALSE(restore->IsWindowEnabled());
  // OK gives the page's name
  d.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(d.m_StrResult, CString(u"甲页"));
  d.DestroyWindow();

  // the restore dialog lists every system page and restores the checked ones
  ASSERT_TRUE(qtest::WriteFile(Private(u"ada.vell") / "乙页.pgf", kPage));
  // The new copy was written directly to disk, so the user is set again before the restore dialog
  // reads the pages.
  CPgfManager::Instance()->SetUser(u"ada.vell");
  CDlgRestoreWkSpace r;
  ASSERT_TRUE(r.Create(CDlgRestoreWkSpace::IDD, nullptr));
  // The row is looked up by name, since the install may hold other system pages; the index in
  // Pages() is also the row in the check list.
  int yi = -1;
  for (int i = 0; i < int(r.Pages().size()); ++i)
    if (r.Pages()[i].strName == u"乙页") yi = i;
  ASSERT_GE(yi, 0);
  r.GetList().SetCheck(yi, TRUE);
  Save(r, "restore_pages_dialog.png");
  r.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(s_boxes.back().text, CString(u"确认恢复系统页面，确认将丢弃您以前对该页面所做的修改！"));
  EXPECT_FALSE(fs::exists(Private(u"ada.vell") / "乙页.pgf"));
  EXPECT_TRUE(r.m_Result.strName.IsEmpty());  // not shown in an active frame
  r.DestroyWindow();
}

// ---- the exit question and the waiting windows ----

class CExitProbe : public CDlgSloganExit {
 public:
  std::vector<UINT> keys;
  // Only x is used, and it holds a button id, not a coordinate.
  CPoint click{-1, -1};  // x: the button clicked after Return (-1: Escape instead)

 protected:
  BOOL OnInitDialog() override {
    // The base must run first, because the button rectangles are read below.
    CDlgSloganExit::OnInitDialog();
    // Return is queued ahead of the real answer. If it closed the dialog, the click or Escape
    // behind it would come too late and the expected result would not be reached.
    PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    if (click.x < 0) {
      PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
      return TRUE;
    }
    const CRect r = Buttons().at(click.x).GetRect();
    // A press and a release at the middle of the button make one click.
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    return TRUE;
  }
};

TEST_F(PageDialogs, TheExitQuestionIgnoresReturnStaysOnEscapeAndTellsALoginAgain) {
  struct T_Case {
    int click;
    INT_PTR result;
    bool relogin;
  };
  // Staying by button and by Escape give the same result; only logging in again returns IDOK and
  // sets m_bReLogin.
  for (const T_Case& c : {T_Case{CDlgSloganExit::IDC_RELOGIN, IDOK, true}, T_Case{CDlgSloganExit::IDC_STAY, IDCANCEL, false},
                          T_Case{-1, IDCANCEL, false}}) {
    SCOPED_TRACE(c.click);
    CExitProbe d;
    d.click.x = c.click;
    EXPECT_EQ(d.DoModal(), c.result);
    EXPECT_EQ(d.m_bReLogin, c.relogin);
  }
  // with its pictures the window takes the slogan's size, and is saved as a picture
  qtest::RgbaImage slogan{300, 120, std::vector<uint8_t>(300 * 120 * 4)};
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 300; ++x) {
      uint8_t* p = slogan.At(x, y);
      p[0] = uint8_t(40 + x / 3), p[1] = uint8_t(90 + y), p[2] = 200, p[3] = 255;
    }
  const fs::path images = InstallDir() / qtstr::ToUtf8(CPathFactory::GetImagePath()).substr(2);
  // Written only now, before the next dialog is created, so the three questions above ran without
  // this picture.
  ASSERT_TRUE(qtest::WritePng(images / "Slogan.png", slogan));
  CDlgSloganExit d;
  ASSERT_TRUE(d.Create(CDlgSloganExit::IDD, nullptr));
  ASSERT_TRUE(d.HasSlogan());
  CRect r;
  d.GetWindowRect(&r);
  // The window grows with the picture: 300 + 2 wide and 120 + 94 high.
  EXPECT_EQ(r.Size(), CSize(302, 214));
  const CRect exit = d.Buttons().at(CDlgSloganExit::IDC_EXIT).GetRect();
  EXPECT_EQ(exit.Size(), CSize(92, 32));
  // Half of the window's width of 302, so the button is centred.
  EXPECT_EQ(exit.CenterPoint().x, 151);
  Save(d, "exit_question.png");
  d.DestroyWindow();
}

TEST_F(PageDialogs, ACountdownOfNEndsAfterNPlusOneTicksAndASecondShowIsRefused) {
  CDlgTimeWait w;
  // 0 means the window was opened. The two calls below get -1 because one wait is already shown,
  // whether they ask for a modal or a modeless one.
  ASSERT_EQ(w.DoModelessWait(true, 3, true, u"导出", u"正在等待数据"), 0);
  EXPECT_EQ(w.GetMode(), CDlgTimeWait::KModeModeless);
  EXPECT_EQ(w.DoModalWait(true, 5, false, u"导出", u"再来"), -1);
  EXPECT_EQ(w.DoModelessWait(true, 5, false, u"导出", u"再来"), -1);
  CString text;
  w.GetDlgItemText(IDCANCEL, text);
  // Still the first call's count of 3: the refused calls with 5 changed nothing.
  EXPECT_EQ(text, CString(u"取消(3)"));
  w.SetProgress(40, 100);
  w.SetTitleSuffix(u"甲");
  w.GetWindowText(text);
  EXPECT_EQ(text, CString(u"导出 - [甲]"));
  Save(w, "time_wait.png");
  // The timer message is sent directly, so the ticks do not wait for the clock. With a count of 3
  // the window must still exist before each of ticks 1 to 4, and the fourth closes it.
  for (int tick = 1; tick <= 4; ++tick) {
    ASSERT_TRUE(::IsWindow(w.m_hWnd)) << tick;
    w.SendMessage(WM_TIMER, CDlgTimeWait::kTimerCountdown, 0);
    w.GetDlgItemText(IDCANCEL, text);
    if (tick == 1) {
      EXPECT_EQ(text, CString(u"取消(3)"));  // N shows for the first two ticks
    }
  }
  EXPECT_FALSE(::IsWindow(w.m_hWnd));
  EXPECT_EQ(w.GetMode(), CDlgTimeWait::KModeNone);
  // Closing again without a window is harmless and returns 0.
  EXPECT_EQ(w.CloseWait(IDOK), 0);
  w.SetProgress(1, 2);  // no window: nothing happens

  // modal: the count runs out on the layer's clock
  qtclock::SetSpeed(2000);
  // The same object can be used again after closing. A count that runs out returns the same value
  // as the cancel button.
  EXPECT_EQ(w.DoModalWait(true, 30, false, u"导出", u"等待"), IDCANCEL);
  qtclock::Reset();
  EXPECT_EQ(w.GetRemaining(), -1);  // 31 ticks from 30
  EXPECT_EQ(w.GetMode(), CDlgTimeWait::KModeNone);
}

TEST_F(PageDialogs, ThePageLoadingWindowClosesOnEscapeAndClearsItsSlot) {
  // The window is given the address of the pointer that holds it, so it can clear that pointer
  // when it goes. It must come from the heap, because it deletes itself.
  CDlgWait* slot = new CDlgWait(&slot);
  ASSERT_TRUE(slot->Create(nullptr));
  // A second pointer for use while the window lives; it dangles once the pump below has handled
  // Escape.
  CDlgWait* shown = slot;
  Save(*shown, "page_loading.png");
  // The key is posted, not sent, so it passes through the pump's pre-translation like real
  // keyboard input.
  shown->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_EQ(slot, nullptr);  // and the object deleted itself
}

}  // namespace
