// The main tool bar in the running frame: its buttons from the shipped
// lists, the button row with its arrows and slide, the page-button check,
// the opening of pages by name and the tool-bar commands with their
// pull-down lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "BlockManager.h"
#include "DlgPullDown.h"
#include "EtcXmlConfig.h"
#include "FrameBarsTestSupport.h"
#include "GoldenImage.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "NewTBChildWnd.h"
#include "NewTBWnd.h"
#include "PageByName.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "SysConfig.h"
#include "TempInstall.h"

namespace {

using namespace barstest;

std::vector<int> Ids(const std::vector<CNCButton>& aButtons) {
  std::vector<int> ids;
  for (const CNCButton& b : aButtons) ids.push_back(static_cast<int>(b.GetControlId()));
  return ids;
}

std::string R(const CRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class MainToolBar : public FrameBarsTest {
 protected:
  CNewTBWnd* Bar() { return Bars().GetMainToolBar(); }
};

TEST_F(MainToolBar, ButtonsTakeTheirIdsFromTheListsAndGroupColumnsAre52High) {
  ASSERT_TRUE(StartBars());
  CNewTBWnd* bar = Bar();
  std::vector<int> group;
  for (int id = 11000; id <= 11021; ++id) group.push_back(id);
  EXPECT_EQ(Ids(bar->GetGroupButtons()), group);
  // placement 2 is the right group; the row takes the visible placement-0 items
  EXPECT_EQ(Ids(bar->GetRightGroup()), (std::vector<int>{8016, 8017}));
  EXPECT_EQ(Ids(bar->GetRowButtons()),
            (std::vector<int>{8000, 8001, 8002, 8003, 8004, 8005, 8006, 8007, 8009, 8012, 8013}));
  // the first group button fills its column; the others pair up in columns 52 pixels high
  const std::vector<CNCButton>& g = bar->GetGroupButtons();
  EXPECT_EQ(R(g[0].GetRect()), "0,0,40,52");
  for (size_t i = 1; i + 1 < g.size(); i += 2) {
    EXPECT_EQ(g[i].GetRect().top, 0) << i;
    EXPECT_EQ(g[i + 1].GetRect().top, 26) << i;
    EXPECT_EQ(g[i].GetRect().left, g[i + 1].GetRect().left) << i;
    EXPECT_LE(g[i + 1].GetRect().bottom, 52) << i;
  }
  // the row starts at the group edge, right of the last group column
  CRect row;
  bar->GetRow()->GetWindowRect(&row);
  bar->ScreenToClient(&row);
  EXPECT_EQ(row.left, bar->GetGroupEdge());
  EXPECT_EQ(bar->GetGroupEdge(), g.back().GetRect().right);
  const auto png = SavePicture(bar, "main_tool_bar");
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_bars/main-tool-bar", {16, 200}));
  // a skin change hands new pictures to the buttons: the bar looks the same in the same skin
  Gdiplus::Image* before = g[1].GetImage();
  bar->SkinNotifyUpdate(static_cast<E_SkinFaceUpdate>(2));
  EXPECT_NE(bar->GetGroupButtons()[1].GetImage(), before);
  EXPECT_TRUE(qtest::MatchesGolden(SavePicture(bar, "main_tool_bar_reskinned"), "term_bars/main-tool-bar", {16, 200}));
}

TEST_F(MainToolBar, ARowWiderThanTheFrameShowsItsRightArrow) {
  // a list of forty half-height row items does not fit the frame's width
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"tb\">";
  for (int i = 0; i < 40; ++i)
    xml += "<Item SimpleName=\"项" + std::to_string(i) + "\" TraditionalName=\"項" + std::to_string(i) +
           "\" Pic=\"5\" FixedType=\"0\" Hide=\"0\"/>";
  xml += "<Item SimpleName=\"自定屏幕\" TraditionalName=\"自定屏幕\" Pic=\"24\" FixedType=\"2\"/></XMLDATA>";
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "config" / "toolbar_new.xml", xml));
  ASSERT_EQ(CSysConfig::Instance()->LoadToolBarItems(CString()), 1);
  ASSERT_TRUE(StartBars());
  CNewTBWnd* bar = Bar();
  CNewTBChildWnd* row = bar->GetRow();
  CRect rowRc, mdi;
  row->GetClientRect(&rowRc);
  ::GetClientRect(m_pFrame->m_hWndMDIClient, &mdi);
  // the row is narrowed to what the groups leave, less one half-height button
  EXPECT_EQ(rowRc.Width(), mdi.Width() - bar->GetGroupEdge() - 64 - 64);
  EXPECT_EQ(row->GetScrollState(), 3);
  ASSERT_EQ(row->GetArrows().size(), 2u);
  EXPECT_TRUE(row->GetArrows()[0].IsVisiable());   // right
  EXPECT_FALSE(row->GetArrows()[1].IsVisiable());  // left
  SavePicture(bar, "main_tool_bar_overflow");
  // the right arrow slides the strip to its end: the left arrow then shows
  const CPoint at = row->GetArrows()[0].GetRect().CenterPoint();
  row->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  row->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ASSERT_LT(row->GetRemainder(), 0);
  while (row->GetRemainder() != 0) row->SendMessage(WM_TIMER, CNewTBChildWnd::kScrollTimer, 0);
  EXPECT_EQ(bar->GetRowButtons().back().GetRect().right, rowRc.right);
  EXPECT_EQ(row->GetScrollState(), 2);
  SavePicture(bar, "main_tool_bar_slid");
}

TEST_F(MainToolBar, SavedTypeAndPanelSizes) {
  ASSERT_TRUE(StartBars());
  CNewTBWnd* bar = Bar();
  bar->SaveToolbarType();
  const CString user = m_pHarness->Center().GetUserName();
  const CString path = CPathFactory::GetSaveConfigFileName(u"ToolbarType.ini", user);
  CString type;
  GetPrivateProfileStringQintor(u"ToolbarType", u"Type", u"", type, path);
  EXPECT_EQ(U8(type), "new");
  struct Case {
    int height, panel;
  };
  for (const Case& c : {Case{488, 390}, Case{489, 415}}) {
    bar->SetImPanelHeight(c.height);
    EXPECT_EQ(bar->GetImPanelRect().Height(), c.panel) << c.height;
  }
  EXPECT_EQ(bar->GetMarketMenuTarget(46950), -1);
}

// ---- the button row ----

class ButtonRow : public FrameBarsTest {
 protected:
  // A row of full-height buttons of the widths given, in a row `width` wide.
  void MakeRow(const std::vector<int>& widths, int width) {
    m_owner = std::make_unique<CWnd>();
    ASSERT_TRUE(m_owner->CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 60), nullptr, 0));
    m_row = std::make_unique<CNewTBChildWnd>(nullptr, &m_buttons);
    ASSERT_TRUE(m_row->Create(u"tbsub", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 52), m_owner.get(), 5768));
    int x = 0;
    UINT id = 8000;
    for (int w : widths) {
      CNCButton b;
      CRect r(x, 0, x + w, 52);
      b.CreateButton(u"", &r, m_row.get(), nullptr, 3, id++);
      b.SetCreate();
      m_buttons.push_back(b);
      x += w;
    }
    m_row->RefreshLayout();
  }
  void TearDown() override {
    m_row.reset();
    m_owner.reset();
    FrameBarsTest::TearDown();
  }
  std::vector<CNCButton> m_buttons;
  std::unique_ptr<CWnd> m_owner;
  std::unique_ptr<CNewTBChildWnd> m_row;
};

TEST_F(ButtonRow, ASlideOf120Moves50Then50Then20AndEndsAtTheRowsEdge) {
  MakeRow({100, 100, 100}, 180);
  EXPECT_EQ(m_row->GetScrollState(), 3);
  m_row->StartScroll(true);
  EXPECT_EQ(m_row->GetRemainder(), -120);
  std::vector<int> lefts;
  for (int i = 0; i < 3; ++i) {
    m_row->ScrollStep();
    lefts.push_back(m_buttons.front().GetRect().left);
    if (i == 0) { EXPECT_EQ(m_row->GetScrollState(), 4); }  // both arrows while the slide runs
  }
  EXPECT_EQ(lefts, (std::vector<int>{-50, -100, -120}));
  EXPECT_EQ(m_row->GetRemainder(), 0);
  EXPECT_EQ(m_buttons.back().GetRect().right, 180);
  // at rest after the slide to the end only the left arrow shows
  EXPECT_EQ(m_row->GetScrollState(), 2);
  EXPECT_FALSE(m_row->IsStartSide());
}

TEST_F(ButtonRow, AHiddenButtonKeepsItsPlaceThroughASlideAndAResize) {
  MakeRow({100, 100, 100}, 180);
  m_buttons[1].SetVisiable(FALSE);
  m_row->StartScroll(true);
  for (int i = 0; i < 3; ++i) m_row->ScrollStep();
  EXPECT_EQ(R(m_buttons[1].GetRect()), "-20,0,80,52");
  // a resize puts the strip back at its start, the hidden button too
  m_row->MoveWindow(0, 0, 170, 52);
  mftest::Pump();
  EXPECT_EQ(m_buttons[0].GetRect().left, 0);
  EXPECT_EQ(R(m_buttons[1].GetRect()), "100,0,200,52");
  EXPECT_EQ(m_row->GetScrollState(), 3);
}

TEST_F(ButtonRow, APartlyCoveredButtonTakesNoClickInTheArrowsZone) {
  MakeRow({100, 100, 100}, 180);
  // the right arrow covers the right end of the second button
  const CRect arrow = m_row->GetArrows()[0].GetRect();
  ASSERT_FALSE(arrow.IsRectEmpty());
  EXPECT_EQ(m_row->HitTest(CPoint(arrow.left - 2, 20)), -1);
  EXPECT_EQ(m_row->HitTest(CPoint(arrow.left + 2, 20)), static_cast<int>(CNewTBChildWnd::kRightArrowId));
  EXPECT_EQ(m_row->HitTest(CPoint(20, 20)), 8000);
}

TEST_F(ButtonRow, OneCheckedRowButtonAfterTheCheckOfAPage) {
  ASSERT_TRUE(StartBars());
  CNewTBWnd* bar = Bars().GetMainToolBar();
  // the captions are in the language in force
  const CString trend = bar->GetRowButtons()[1].GetCaption();
  for (const CString& page : {CString(u"大利市"), trend, CString(u"无此按钮")}) {
    bar->CheckPageButton(page);
    std::vector<CString> checked;
    for (const CNCButton& b : bar->GetRowButtons())
      if (b.GetCheck()) checked.push_back(b.GetCaption());
    if (page == u"无此按钮")
      EXPECT_TRUE(checked.empty());
    else
      EXPECT_EQ(checked, std::vector<CString>{page}) << U8(page);
  }
  // opening a page through the page manager checks its button
  ASSERT_TRUE(OpenPgfPageByName(u"大利市", CString(), 0, 0, 0));
  mftest::Pump();
  int checked = 0;
  for (const CNCButton& b : bar->GetRowButtons()) checked += b.GetCheck() ? 1 : 0;
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(std::find_if(bar->GetRowButtons().begin(), bar->GetRowButtons().end(), [](const CNCButton& b) {
                return b.GetControlId() == 8004 && b.GetCheck();
              }) != bar->GetRowButtons().end());
}

// ---- pages by name ----

class PageByName : public FrameBarsTest {};

TEST_F(PageByName, SpecialNamesOpenTheirViewPagesAndAMissingPageIsSaid) {
  ASSERT_TRUE(StartBars());
  struct Case {
    const char16_t* name;
    int kind;
  };
  for (const Case& c : {Case{u"报价列表", 1}, Case{u"k线分析", 2}, Case{u"K线分析", 2}, Case{u"分时走势", 3},
                        Case{u"新闻资讯", 4}, Case{u"行情", 0}})
    EXPECT_EQ(GetSpecialPageKind(c.name), c.kind) << U8(c.name);
  // lowercase k: the K-line view page through the frame, not a page file
  EXPECT_EQ(OpenPgfPageByName(u"k线分析", u"ignored", 0, 0, 0), 1);
  mftest::Pump();
  EXPECT_NE(m_pFrame->FindIoViewByCmd(33352, nullptr, false, false, -1), nullptr);
  EXPECT_TRUE(Boxes().empty());
  // a name that is no page
  EXPECT_EQ(OpenPgfPageByName(u"没有的页面", CString(), 0, 0, 0), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, LgConvertTS(u"页面文件缺失，请确认是否已经安装!"));
  EXPECT_EQ(Boxes()[0].caption, LgConvertTS(u"错误"));
  EXPECT_TRUE(Boxes()[0].type & MB_ICONERROR);
  // an open page without the reopen flag is activated, not made again
  ASSERT_EQ(OpenPgfPageByName(u"甲页", CString(), 0, 0, 0), 1);
  CMPIChildFrame* first = m_pFrame->GetActiveChildFrame();
  ASSERT_EQ(OpenPgfPageByName(u"行情", CString(), 0, 0, 0), 1);
  ASSERT_EQ(OpenPgfPageByName(u"甲页", CString(), 0, 0, 0), 1);
  EXPECT_EQ(m_pFrame->GetActiveChildFrame(), first);
  EXPECT_EQ(U8(ActivePage()), "甲页");
  // the frame's own road takes the same way
  EXPECT_TRUE(m_pFrame->OpenPgfPageByName(u"行情", CString(), 0, 0, 0));
  EXPECT_EQ(U8(ActivePage()), "行情");
}

TEST_F(PageByName, ActivePageNameFollowsTheActiveFrame) {
  ASSERT_TRUE(StartBars());
  CNewTBWnd* bar = Bars().GetMainToolBar();
  ASSERT_EQ(OpenPgfPageByName(u"自选股", CString(), 0, 0, 0), 1);
  CString name;
  ASSERT_TRUE(bar->GetActivePageName(name));
  EXPECT_EQ(U8(name), "自选股");
  // the idle pass checks the group button of the page
  bar->UpdateButtonStates();
  for (const CNCButton& b : bar->GetGroupButtons())
    if (b.GetControlId() == 11003) { EXPECT_TRUE(b.GetCheck()); }
}

// ---- tool-bar commands ----

class ToolBarCommand : public FrameBarsTest {
 protected:
  void AddBlocks(const std::vector<CString>& names) {
    CUserBlockManager* m = CUserBlockManager::Instance();
    m_saved.RemoveAll();
    m->GetBlocks(m_saved);
    ASSERT_TRUE(m->LoadFromBytes(BlocksXml(names), &m_pHarness->Center().GetMerchManager()));
  }
  static std::string BlocksXml(const std::vector<CString>& names) {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"qintor\" data=\"userblock\">";
    for (const CString& n : names) x += "<block name=\"" + U8(n) + "\" hotkey=\"\" color=\"0\" head=\"0\"/>";
    return x + "</XMLDATA>";
  }
  void TearDown() override {
    CUserBlockManager::Instance()->Reset();
    FrameBarsTest::TearDown();
  }
  CArray<T_Block, T_Block&> m_saved;
};

TEST_F(ToolBarCommand, ThreeBlocksGiveFourEntriesAndAnOutOfRangeEntryOpensTheFirst) {
  ASSERT_TRUE(StartBars());
  AddBlocks({u"甲组合", u"乙组合", u"丙组合"});
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  ASSERT_EQ(blocks.GetSize(), 3);
  CNewTBWnd* bar = Bars().GetMainToolBar();
  bar->SendMessage(WM_COMMAND, 8017, 0);
  mftest::Pump();
  CDlgPullDown* panel = bar->GetPullDown();
  ASSERT_TRUE(panel->IsWindowVisible());
  std::vector<int> ids;
  for (CNCButton& b : panel->GetButtons()) ids.push_back(static_cast<int>(b.GetControlId()));
  EXPECT_EQ(ids, (std::vector<int>{12400, 12401, 12402, 12600}));
  EXPECT_EQ(panel->GetButtons().back().GetCaption(), LgConvertTS(u"自定义板块"));
  // pressing it again closes the list
  bar->SendMessage(WM_COMMAND, 8017, 0);
  EXPECT_FALSE(panel->IsWindowVisible());
  // 12450 is past the blocks: the first block shows in "自选股"
  bar->SendMessage(WM_COMMAND, 12450, 0);
  mftest::Pump();
  EXPECT_EQ(U8(ActivePage()), "自选股");
}

TEST_F(ToolBarCommand, APageEntryOpensThePageByItsRecordedName) {
  ASSERT_TRUE(StartBars());
  // a user page named in traditional characters
  const CString name = u"我的選股";
  ASSERT_TRUE(CPgfManager::Instance()->CreateUserPgf(name, 0));
  CNewTBWnd* bar = Bars().GetMainToolBar();
  bar->SendMessage(WM_COMMAND, 8016, 0);
  mftest::Pump();
  CDlgPullDown* panel = bar->GetPullDown();
  ASSERT_TRUE(panel->IsWindowVisible());
  UINT entry = 0;
  for (CNCButton& b : panel->GetButtons())
    if (b.GetCaption(FALSE) == CLanguage::GetInistance().ConvertTS(name, false)) entry = b.GetControlId();
  ASSERT_NE(entry, 0u);
  EXPECT_EQ(bar->GetUserPageEntryName(entry), name);
  bar->SendMessage(WM_COMMAND, entry, 0);
  mftest::Pump();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ActivePage(), name);
}

TEST_F(ToolBarCommand, WithoutAUserPageTheUserIsAskedAndYesAsksTheFrameForANewPage) {
  ASSERT_TRUE(StartBars());
  CNewTBWnd* bar = Bars().GetMainToolBar();
  for (int answer : {IDNO, IDYES}) {
    s_iAnswer = answer;
    Boxes().clear();
    bar->SendMessage(WM_COMMAND, 8016, 0);
    // Yes posts the frame's "新设屏幕" (2511), whose name dialog is the frame's
    MSG posted{};
    const bool asked = ::PeekMessageW(&posted, m_pFrame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) != FALSE;
    EXPECT_EQ(asked && posted.wParam == 2511, answer == IDYES) << answer;
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, LgConvertTS(u"您还没有自定义屏幕, 是否新建屏幕?"));
  }
}

TEST_F(ToolBarCommand, ARightClickOnARowButtonChangesNothingAndItemsOpenTheirPages) {
  ASSERT_TRUE(StartBars());
  CNewTBWnd* bar = Bars().GetMainToolBar();
  const CString before = ActivePage();
  EXPECT_TRUE(bar->GetRow()->SendMessage(WM_COMMAND, 8004, 1));
  mftest::Pump();
  EXPECT_EQ(ActivePage(), before);
  // a click on the row's 8004 opens "大利市"; the group's 11001 opens "行情"
  bar->GetRow()->SendMessage(WM_COMMAND, 8004, 0);
  mftest::Pump();
  EXPECT_EQ(U8(ActivePage()), "大利市");
  bar->SendMessage(WM_COMMAND, 11001, 0);
  mftest::Pump();
  EXPECT_EQ(U8(ActivePage()), "行情");
  // 8016 and 8017 are the 17th and 18th items whatever their captions
  const auto& items = CSysConfig::Instance()->m_aToolBarItems;
  ASSERT_GE(items.size(), 18u);
  EXPECT_EQ(items[16].m_iId, 8016);
  EXPECT_EQ(items[17].m_iId, 8017);
}

}  // namespace
