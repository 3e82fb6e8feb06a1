// The registry of views: link groups, merch change, view lookup and
// creation, the command relays and the views' context menus.
#include "BiSplitterWnd.h"
#include "BlockDesc.h"
#include "BlockManager.h"
#include "Language.h"
#include "MainFrameTestSupport.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "SysConfig.h"
#include "ViewContextMenu.h"
#include "WindowPicture.h"

namespace mftest {
// A view that leaves its commands to the view base's own handlers.
class CBaseCommandView : public CTestView {
  DECLARE_DYNCREATE(CBaseCommandView)

 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override { return CIoViewBase::OnCommand(wParam, lParam); }
};
IMPLEMENT_DYNCREATE(CBaseCommandView, CTestView)
}  // namespace mftest

using namespace mftest;

namespace {

std::vector<std::u16string> g_viewPrompts;
int RecordViewPrompt(const CString& text, const CString&, UINT, int) {
  g_viewPrompts.emplace_back(text.GetString());
  return IDOK;
}

class FrameViews : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    g_viewPrompts.clear();
    SetMessageBoxFront(RecordViewPrompt);
    ASSERT_TRUE(CreateFrame());
  }
  CMerch* Loose(const char16_t* code, const char16_t* name) {
    auto& m = m_loose.emplace_back(std::make_unique<calchubtest::T_LooseMerch>());
    m->merch.m_StrMerchCode = code;
    m->merch.m_StrMerchName = name;
    m->merch.m_iMarketId = 7001;
    return &m->merch;
  }
  static bool Got(CTestView* v, CMerch* m) {
    return std::find(v->merchs.begin(), v->merchs.end(), m) != v->merchs.end();
  }
  std::vector<std::unique_ptr<calchubtest::T_LooseMerch>> m_loose;
};

TEST_F(FrameViews, LinkedViewsFollowAMerchAcrossPages) {
  CMPIChildFrame* one = OpenPage(1);
  CQintorView* pane = PaneOf(one);
  CTestView* source = AddView(pane, RUNTIME_CLASS(CIoViewReport));
  source->SetRelativeId(u"R1");
  CTestView* bound = AddView(pane, RUNTIME_CLASS(CIoViewKLine));
  bound->ParseBindViewIds(u"R1");
  CTestView* plain = AddView(pane, RUNTIME_CLASS(CIoViewTrend));
  CMPIChildFrame* two = OpenPage(1);
  CTestView* farBound = AddView(PaneOf(two), RUNTIME_CLASS(CIoViewTrend));
  farBound->ParseBindViewIds(u"R1");
  CMPIChildFrame* three = OpenPage(0);
  CTestView* alone = AddView(PaneOf(three), RUNTIME_CLASS(CIoViewTrend));
  ASSERT_EQ(m_pFrame->GetIoViews().GetSize(), 5);

  CMerch* pine = Loose(u"600101", u"松林纸业");
  m_pFrame->OnViewMerchChanged(source, pine, nullptr);
  EXPECT_FALSE(Got(source, pine));  // its id is not among its own bound ids
  EXPECT_TRUE(Got(bound, pine));
  EXPECT_FALSE(Got(plain, pine));
  EXPECT_TRUE(Got(farBound, pine));  // same group number, another page
  EXPECT_FALSE(Got(alone, pine));

  // outside the link groups a view changes only itself, and refreshes only itself
  CMerch* brook = Loose(u"600102", u"溪岸电气");
  const int before = plain->refreshes + bound->refreshes;
  m_pFrame->OnViewMerchChanged(alone, brook, nullptr);
  EXPECT_TRUE(Got(alone, brook));
  EXPECT_EQ(alone->refreshes, 1);
  EXPECT_EQ(plain->refreshes + bound->refreshes, before);
  for (CTestView* v : {source, bound, plain, farBound}) EXPECT_FALSE(Got(v, brook));

  // a group number given alone reaches every view of it, without linking
  CMerch* cedar = Loose(u"600103", u"杉木家居");
  m_pFrame->OnGroupMerchChanged(1, cedar, nullptr);
  for (CTestView* v : {source, bound, plain, farBound}) EXPECT_TRUE(Got(v, cedar));
  EXPECT_FALSE(Got(alone, cedar));
  m_pFrame->OnGroupMerchChanged(17, pine, nullptr);
  m_pFrame->OnGroupMerchChanged(-1, pine, nullptr);
  EXPECT_EQ(alone->merchs.size(), 1u);

  // the recent list: newest first, each once, ten at most
  CArray<T_RecentMerch> recent;
  m_pFrame->GetRecentMerchs(recent);
  ASSERT_EQ(recent.GetSize(), 3);
  EXPECT_EQ(recent[0].m_pMerch, cedar);
  m_pFrame->AddRecentMerch(pine);
  for (int i = 0; i < 10; ++i) m_pFrame->AddRecentMerch(Loose(u"6002", u"溢出"));
  m_pFrame->GetRecentMerchs(recent);
  EXPECT_EQ(recent.GetSize(), 10);

  // the usage record counts the merchs shown
  m_pFrame->OnViewMerchChanged(source, pine, nullptr);
  int pineCount = 0;
  for (const T_UserActionRecord& r : m_pFrame->GetUserActions())
    if (r.m_StrText == u"松林纸业-600101" && r.m_iKind == 2) pineCount = r.m_iCount;
  EXPECT_EQ(pineCount, 2);
  CSysConfig::Instance()->m_iUserDealRecordType = 1;
  m_pFrame->OnViewMerchChanged(source, cedar, nullptr);
  for (const T_UserActionRecord& r : m_pFrame->GetUserActions()) EXPECT_NE(r.m_StrText, u"杉木家居-600103");
  CSysConfig::Instance()->m_iUserDealRecordType = 0;
}

TEST_F(FrameViews, GroupMerchAndTheChartsOfAPage) {
  CMPIChildFrame* one = OpenPage(3);
  CQintorView* pane = PaneOf(one);
  CTestView* list = AddView(pane, RUNTIME_CLASS(CIoViewReport));
  list->listView = true;
  CMerch* oak = Loose(u"600201", u"橡树药业");
  list->OnVDataMerchChanged(7001, u"600201", oak);
  EXPECT_EQ(m_pFrame->GetGroupMerch(3), oak);  // only a list holds one
  CTestView* kline = AddView(pane, RUNTIME_CLASS(CIoViewKLine));
  CTestView* trend = AddView(pane, RUNTIME_CLASS(CIoViewTrend));
  CMerch* elm = Loose(u"600202", u"榆林矿业");
  kline->OnVDataMerchChanged(7001, u"600202", elm);
  EXPECT_EQ(m_pFrame->GetGroupMerch(3), elm);
  EXPECT_EQ(m_pFrame->GetGroupMerch(0), nullptr);
  // visible first, trends before K-lines; the report is never one of them
  CArray<CIoViewBase*> charts;
  m_pFrame->GetGroupIoViews(charts, one, 3);
  ASSERT_EQ(charts.GetSize(), 2);
  EXPECT_EQ(charts[0], trend);  // the shown tab
  EXPECT_EQ(charts[1], kline);
  m_pFrame->GetGroupIoViews(charts, one, -1);
  EXPECT_EQ(charts.GetSize(), 0);
  EXPECT_EQ(m_pFrame->FindGroupIoView(nullptr, nullptr), nullptr);
  EXPECT_EQ(m_pFrame->FindGroupIoView(nullptr, list), trend);
}

TEST_F(FrameViews, FreeGroupIdPromptsWhenAllSixteenAreTaken) {
  for (int g = 1; g <= 15; ++g) AddView(PaneOf(OpenPage(g)), RUNTIME_CLASS(CIoViewTrend));
  EXPECT_EQ(m_pFrame->GetFreeGroupId(), 16);
  EXPECT_TRUE(g_viewPrompts.empty());
  AddView(PaneOf(OpenPage(16)), RUNTIME_CLASS(CIoViewTrend));
  EXPECT_EQ(m_pFrame->GetFreeGroupId(), 0);
  ASSERT_EQ(g_viewPrompts.size(), 1u);
  EXPECT_EQ(g_viewPrompts[0], LgConvertTS(u"当前无可用分组号!此窗口下视图无分组").GetString());
}

TEST_F(FrameViews, NearestViewOrder) {
  CMPIChildFrame* one = OpenPage(2);
  CQintorView* pane = PaneOf(one);
  CTestView* base = AddView(pane, RUNTIME_CLASS(CIoViewReport));
  CTestView* ownTab = AddView(pane, RUNTIME_CLASS(CIoViewKLine));
  CQintorView* lower = SplitPane(pane, 2);
  ASSERT_NE(lower, nullptr);
  CTestView* besideKLine = AddView(lower, RUNTIME_CLASS(CIoViewKLine));
  CMPIChildFrame* two = OpenPage(2);
  CTestView* farKLine = AddView(PaneOf(two), RUNTIME_CLASS(CIoViewKLine));
  m_pFrame->MDIActivate(one);
  Pump();

  EXPECT_EQ(m_pFrame->FindNearestIoView(33352, base, false, false, false, false, false), ownTab);
  EXPECT_EQ(m_pFrame->FindNearestIoView(33352, base, true, false, true, true, false), besideKLine);
  // with its own page's K-lines gone, the other page's is the nearest of the group
  besideKLine->DestroyWindow();
  ownTab->DestroyWindow();
  Pump();
  EXPECT_EQ(m_pFrame->FindNearestIoView(33352, base, true, false, false, false, false), farKLine);
  EXPECT_EQ(m_pFrame->FindNearestIoView(33352, base, true, false, true, false, false), nullptr);
  // a base in no link group answers only for itself
  CMPIChildFrame* three = OpenPage(0);
  CTestView* lone = AddView(PaneOf(three), RUNTIME_CLASS(CIoViewKLine));
  EXPECT_EQ(m_pFrame->FindNearestIoView(33352, lone, true, false, false, false, false), lone);
  CTestView* loneReport = AddView(PaneOf(three), RUNTIME_CLASS(CIoViewReport));
  EXPECT_EQ(m_pFrame->FindNearestIoView(33352, loneReport, true, false, false, false, false), nullptr);
  EXPECT_EQ(m_pFrame->FindNearestIoView(33352, nullptr, true, false, false, false, false), nullptr);
  EXPECT_EQ(m_pFrame->FindNearestIoView(39999, base, false, false, false, false, false), nullptr);
}

TEST_F(FrameViews, CreatingAViewReusesItsTab) {
  // with no page open a page is made first
  CIoViewBase* made = m_pFrame->CreateIoView(33352, true, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CIoViewKLine)));
  CMPIChildFrame* page = m_pFrame->GetActiveChildFrame();
  ASSERT_NE(page, nullptr);
  CIoViewManager* m = made->GetOwnerManager();
  ASSERT_NE(m, nullptr);
  const int count = m->GetViewCount();
  CIoViewBase* trend = m_pFrame->CreateIoView(33351, true, m);
  ASSERT_NE(trend, nullptr);
  EXPECT_EQ(m->GetViewCount(), count + 1);
  EXPECT_EQ(m->GetActiveIoView(), trend);
  EXPECT_EQ(m_pFrame->CreateIoView(33352, true, m), made);
  EXPECT_EQ(m->GetViewCount(), count + 1);
  EXPECT_EQ(m->GetActiveIoView(), made);
  EXPECT_EQ(m_pFrame->CreateIoView(39999, true, m), nullptr);
  // the view command does the same through the frame's command table
  m_pFrame->SendMessage(WM_COMMAND, 33351, 0);
  EXPECT_EQ(m->GetViewCount(), count + 1);
  EXPECT_EQ(m->GetActiveIoView(), trend);
}

TEST_F(FrameViews, ReportCommandsReachOnlyReports) {
  CQintorView* pane = PaneOf(OpenPage(1));
  CTestView* report = AddView(pane, RUNTIME_CLASS(CIoViewReport));
  ASSERT_EQ(m_pFrame->GetActiveIoView(), report);
  m_pFrame->SendMessage(WM_COMMAND, 32910, 0);
  m_pFrame->SendMessage(WM_COMMAND, 32785, 0);  // a chart command
  Pump();
  EXPECT_EQ(report->commands, std::vector<UINT>{32910});
  CTestView* chart = AddView(pane, RUNTIME_CLASS(CIoViewKLine));
  ASSERT_EQ(m_pFrame->GetActiveIoView(), chart);
  m_pFrame->SendMessage(WM_COMMAND, 32910, 0);
  m_pFrame->SendMessage(WM_COMMAND, 32785, 0);
  m_pFrame->SendMessage(WM_COMMAND, 35103, 0);  // coloured K-line: the K-line view
  Pump();
  EXPECT_EQ(chart->commands, (std::vector<UINT>{32785, 35103}));
  EXPECT_EQ(report->commands.size(), 1u);
  CTestView* detail = AddView(pane, RUNTIME_CLASS(CIoViewDetail));
  m_pFrame->SendMessage(WM_COMMAND, 32795, 0);
  m_pFrame->SendMessage(WM_COMMAND, 32785, 0);
  m_pFrame->SendMessage(WM_COMMAND, 33573, 0);
  Pump();
  EXPECT_EQ(detail->commands, (std::vector<UINT>{32795, 33573}));
}

TEST_F(FrameViews, CloseAllTabsEndsWhenNothingCloses) {
  CQintorView* pane = PaneOf(OpenPage(1));
  AddView(pane, RUNTIME_CLASS(CIoViewReport), u"报价");
  AddView(pane, RUNTIME_CLASS(CIoViewKLine), u"K线");
  int closeAsks = 0;
  // a manager that takes the close message but keeps its views: the loop ends
  WNDPROC old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(pane->GetManager().m_hWnd, GWLP_WNDPROC));
  static int* s_asks = nullptr;
  static WNDPROC s_old = nullptr;
  s_asks = &closeAsks;
  s_old = old;
  ::SetWindowLongPtrW(pane->GetManager().m_hWnd, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                        if (m == 1600) return ++*s_asks, 0;  // taken, nothing closed
                        return ::CallWindowProcW(s_old, h, m, w, l);
                      }));
  m_pFrame->OnActiveViewCommand(34014);
  ::SetWindowLongPtrW(pane->GetManager().m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  EXPECT_EQ(closeAsks, 1);
  EXPECT_EQ(pane->GetManager().GetViewCount(), 2);
}

TEST_F(FrameViews, ContextMenusOfAView) {
  CMPIChildFrame* page = OpenPage(7);
  CQintorView* pane = PaneOf(page);
  CTestView* view = AddView(pane, RUNTIME_CLASS(CIoViewReport));
  auto ids = [](CMenu& menu) {
    std::vector<UINT> out;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) out.push_back(menu.GetMenuItemID(i));
    return out;
  };
  auto texts = [](CMenu& menu) {
    std::vector<std::u16string> out;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
      CString s;
      menu.GetMenuString(static_cast<UINT>(i), s, MF_BYPOSITION);
      out.emplace_back(s.GetString());
    }
    return out;
  };
  auto has = [](const auto& list, const auto& x) { return std::find(list.begin(), list.end(), x) != list.end(); };
  {
    CMenu menu;
    ASSERT_TRUE(viewmenu::BuildDefaultMenu(view, menu));
    EXPECT_FALSE(has(ids(menu), 34003u));  // alone in its manager
    EXPECT_TRUE(has(ids(menu), 34012u));
    menu.DestroyMenu();
  }
  AddView(pane, RUNTIME_CLASS(CIoViewKLine));
  {
    CMenu menu;
    ASSERT_TRUE(viewmenu::BuildDefaultMenu(view, menu));
    EXPECT_TRUE(has(ids(menu), 34003u));
    menu.DestroyMenu();
  }
  // a split-locked page trims the layout entries
  page->SetLockSplit(TRUE);
  {
    CMenu menu;
    ASSERT_TRUE(viewmenu::BuildDefaultMenu(view, menu));
    for (UINT gone : {32779u, 34012u, 34013u}) EXPECT_FALSE(has(ids(menu), gone)) << gone;
    EXPECT_FALSE(has(texts(menu), std::u16string(u"分割窗口")));
    EXPECT_FALSE(has(texts(menu), std::u16string(u"插入内容")));
    EXPECT_TRUE(has(ids(menu), 34015u));
    EXPECT_NE(menu.GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    menu.DestroyMenu();
  }
  page->SetLockSplit(FALSE);
  // the view-group sub-menu marks the manager's group
  {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 32779, u"版面布局");
    viewmenu::AppendViewGroupMenu(view, &menu);
    EXPECT_FALSE(has(ids(menu), 32779u));
    CMenu* groups = menu.GetSubMenu(menu.GetMenuItemCount() - 1);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->GetMenuState(63030, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(groups->GetMenuState(63023, MF_BYCOMMAND) & MF_CHECKED, 0u);
    menu.DestroyMenu();
  }
  EXPECT_EQ(viewmenu::EnableRule(view, 35146), 0);
  view->OnVDataMerchChanged(7001, u"600301", Loose(u"600301", u"枫叶食品"));
  EXPECT_EQ(viewmenu::EnableRule(view, 35146), 1);
  EXPECT_EQ(viewmenu::EnableRule(view, 34005), -1);
}

// The default menu of a view, opened by a right click on the view, and its
// sub-menus (plain menus put into it) draw on the skin's menu ground, with
// their texts; so does the menu of a split-locked page, which lacks the layout
// entries.
TEST_F(FrameViews, TheViewMenuAndItsSubMenusDrawInTheSkinsColours) {
  ApplySkinMenuColors();
  CMPIChildFrame* page = OpenPage(7);
  CQintorView* pane = PaneOf(page);
  AddView(pane, RUNTIME_CLASS(CIoViewReport));
  AddView(pane, RUNTIME_CLASS(CIoViewKLine));
  // the view shown (the other one waits behind its tab)
  auto* view = dynamic_cast<CTestView*>(pane->GetManager().GetActiveIoView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsWindowVisible());
  view->OnVDataMerchChanged(7001, u"600301", Loose(u"600301", u"枫叶食品"));
  Pump();
  auto rightClick = [&] {
    CRect rc;
    view->GetWindowRect(&rc);
    qtest::RightClickAt(view->m_hWnd, {rc.left + 60, rc.top + 40});
  };
  struct Case {
    const char* name;
    UINT sub;  // a command of the pop-up opened as well (插入内容, 标记当前商品, 分割窗口)
    bool locked;
    int rows;  // rows of pixels with text in the last window, at least
  };
  const Case cases[] = {
      {"view-menu", 0, false, 100},
      {"view-menu-insert", 33351, false, 30},
      {"view-menu-mark", 46012, false, 60},
      {"view-menu-split", 34008, false, 40},
      {"view-menu-locked", 0, true, 60},
  };
  for (const Case& c : cases) {
    page->SetLockSplit(c.locked ? TRUE : FALSE);
    const bool sub = c.sub != 0;
    const auto files = sub ? qtest::SaveOpenMenuPictures(rightClick, c.name, qtest::MenuHolding{c.sub})
                           : qtest::SaveOpenMenuPictures(rightClick, c.name);
    ASSERT_EQ(files.size(), sub ? 2u : 1u) << c.name;
    for (const auto& f : files) EXPECT_TRUE(qtest::MenuPictureOnGround(f, CNewMenu::m_clrMenuBk)) << c.name;
    EXPECT_TRUE(qtest::MenuPictureOnGround(files.back(), CNewMenu::m_clrMenuBk, c.rows)) << c.name;
  }
  page->SetLockSplit(FALSE);
}

}  // namespace

namespace {

TEST_F(FrameViews, F9MaximisesThePaneAndRestoresTheRatio) {
  EXPECT_FALSE(m_pFrame->SetF9MaxView(static_cast<CWnd*>(nullptr)));  // no page
  EXPECT_EQ(m_pFrame->GetActiveIoView(), nullptr);
  CMPIChildFrame* page = OpenPage(1);
  CQintorView* top = PaneOf(page);
  EXPECT_FALSE(m_pFrame->SetF9MaxView(top));  // in no splitter
  CQintorView* lower = SplitPane(top, 1);
  ASSERT_NE(lower, nullptr);
  auto* split = DYNAMIC_DOWNCAST(CBiSplitterWnd, CWnd::FromHandlePermanent(::GetParent(top->m_hWnd)));
  ASSERT_NE(split, nullptr);
  const double before = split->GetRatio();
  ASSERT_TRUE(m_pFrame->SetF9MaxView(top));
  EXPECT_TRUE(m_pFrame->IsF9Maximized(top));
  EXPECT_NE(split->GetRatio(), before);
  ASSERT_TRUE(m_pFrame->SetF9MaxView(top));
  EXPECT_FALSE(m_pFrame->IsF9Maximized(top));
  EXPECT_DOUBLE_EQ(split->GetRatio(), before);
}

}  // namespace

namespace {

TEST_F(FrameViews, TheSelfSelectionCommandOfAViewPutsItsMerchIntoTheSelfSelectionBlock) {
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  ASSERT_TRUE(blocks->LoadFromBytes("<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' "
                                    "data='workspace'><block name='我的自选' hotkey='wdzx' head='1' server='0'/>"
                                    "</XMLDATA>",
                                    nullptr));
  CTestView* view = AddView(PaneOf(OpenPage(1)), RUNTIME_CLASS(CBaseCommandView));
  CMerch* pine = Loose(u"600101", u"松林纸业");
  view->OnVDataMerchChanged(7001, u"600101", pine);
  auto own = [&] {
    CArray<CMerch*, CMerch*> a;
    blocks->GetMerchsInBlock(u"我的自选", a);
    return std::vector<CMerch*>(a.GetData(), a.GetData() + a.GetSize());
  };
  view->SendMessage(WM_COMMAND, 35146, 0);  // what Alt+Z and 加入到自选 send the view
  EXPECT_EQ(own(), std::vector<CMerch*>{pine});
  view->SendMessage(WM_COMMAND, 35146, 0);  // once only
  EXPECT_EQ(own(), std::vector<CMerch*>{pine});
  blocks->Reset();
}

}  // namespace
