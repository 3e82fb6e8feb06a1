// The roads table (ViewRoads.h) against the running terminal: every view type
// of the registry has a row; each row's menu path, insert list entry, typed
// text, key or tool-bar button is there and ends in the row's command; and
// the view rows' roads, taken in the frame, show a view of the row's type.
#include <functional>
#include <filesystem>
#include <map>
#include <set>

#include "Arbitrage.h"
#include "BarsTestSupport.h"
#include "BlockManager.h"
#include "FaceScheme.h"
#include "FormulaLib.h"
#include "DlgShowDetailInfo.h"
#include "FloatFormat.h"
#include "FrameBars.h"
#include "HotKeyActions.h"
#include "IoViewChouMa.h"
#include "ChartRegion.h"
#include "DlgSDBar.h"
#include "IoViewKLine.h"
#include "IoViewTypes.h"
#include "IoViewStarry.h"
#include "InstalledLanguages.h"
#include "IoViewTimeSaleRank.h"
#include "KeyBoardDlg.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MessageBoxFront.h"
#include "MonitorInstall.h"
#include "NewTBChildWnd.h"
#include "NewTBWnd.h"
#include "PathFactory.h"
#include "PgfManager.h"
#include "QuoteServer.h"
#include "ReportBlockDesc.h"
#include "StringHelper.h"
#include "SysConfig.h"
#include "ViewContextMenu.h"
#include "ViewRoads.h"
#include "WindowPicture.h"
#include "ScreenTextWindow.h"

using namespace barstest;
using mftest::Pump;

namespace {

std::vector<CString> Split(const char16_t* pszPath) {
  std::vector<CString> parts;
  CString rest(pszPath ? pszPath : u"");
  for (int at; (at = rest.Find(u'>')) >= 0; rest = rest.Mid(at + 1)) parts.push_back(rest.Left(at));
  if (!rest.IsEmpty()) parts.push_back(rest);
  return parts;
}

// The caption buttons' menu groups.
int CaptionGroup(const CString& StrText) {
  static const std::map<CString, int> kGroups = {
      {u"行情", 1}, {u"特色功能", 2}, {u"资讯", 4}, {u"系统设置", 5}, {u"帮助", 6}};
  auto it = kGroups.find(StrText);
  return it == kGroups.end() ? 0 : it->second;
}

class ViewRoads : public BarsFrameTest {
 protected:
  void SetUp() override {
    BarsFrameTest::SetUp();
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    ApplyIoViewLanguage(true);  // the menu texts, as the program's start sets them
    // the installation every test lays out: its pages, configuration, pictures and formulas
    CSysConfig::Instance()->LoadToolBarConfig();
    CSysConfig::Instance()->LoadOldToolBarItems();
    ASSERT_EQ(CSysConfig::Instance()->LoadQuoteMenu(), 1);
    ASSERT_EQ(CSysConfig::Instance()->LoadToolBarItems(CString()), 1);
    CFormulaLib::DelInstance();
    CFormulaLib::instance();
    CPgfManager::DestroyInstance();
    m_pQuotes =
        std::make_unique<peers::QuoteServer>(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange);
    ASSERT_TRUE(m_pQuotes->Start());
    ASSERT_TRUE(CreateLoggedInFrame(*m_pQuotes));
    ASSERT_NE(m_pFrame->StartUserPages(m_pFrame->GetCenterManager()->GetUserName()), nullptr);
    Pump();
    m_pFrame->BuildKeySpiritEntries();
    m_pFrame->BuildCaptionMenus();
    // a screen-sized window: the tool bar shows all its buttons
    m_pFrame->MoveWindow(0, 0, 1600, 1000);
    Pump();
  }
  void TearDown() override {
    BarsFrameTest::TearDown();
    CPgfManager::DestroyInstance();
    CFormulaLib::DelInstance();
  }

  // The command at the end of a caption path; 0 when an item is missing.
  int CaptionCommand(const T_ViewRoad& Row) {
    const std::vector<CString> parts = Split(Row.m_pszRoad);
    int group = parts.empty() ? 0 : CaptionGroup(parts[0]);
    int command = 0;
    for (size_t i = 1; i < parts.size() && group; ++i) {
      const std::vector<CMainFrame::T_MenuItem>* items = m_pFrame->GetMenuGroup(group);
      command = 0;
      for (size_t k = 0; items && k < items->size() && !command; ++k)
        if ((*items)[k].m_StrSimple == parts[i]) command = (*items)[k].m_iCommandId;
      if (!command) return 0;
      group = i + 1 < parts.size() ? m_pFrame->GetSubMenuGroup(command) : group;
    }
    return command;
  }
  // The command at the end of an insert-list path; 0 when an item is missing.
  static int InsertCommand(const T_ViewRoad& Row) {
    CMenu menu;
    menu.CreatePopupMenu();
    viewmenu::AppendViewTypeMenu(&menu, false);
    const std::vector<CString> parts = Split(Row.m_pszRoad);
    CMenu* at = &menu;
    int command = 0;
    for (size_t i = 1; i < parts.size() && at; ++i) {
      CMenu* next = nullptr;
      command = 0;
      for (int k = 0; k < static_cast<int>(at->GetMenuItemCount()); ++k) {
        CString text;
        at->GetMenuString(static_cast<UINT>(k), text, MF_BYPOSITION);
        if (text != parts[i]) continue;
        next = at->GetSubMenu(k);
        command = next ? 0 : static_cast<int>(at->GetMenuItemID(k));
        break;
      }
      at = next;
    }
    menu.DestroyMenu();
    return command;
  }
  CIoViewBase* ViewOfTypeOnActivePage(int iViewType) {
    const T_IoViewObject* row = FindIoViewTypeInfoById(iViewType);
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = 0; row && f && i < views.GetSize(); ++i)
      if (views[i] && views[i]->IsKindOf(row->m_pRuntimeClass) && views[i]->GetParentChildFrame() == f)
        return views[i];
    return nullptr;
  }
  CIoViewBase* FirstViewOnActivePage() {
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    const CArray<CIoViewBase*>& views = m_pFrame->GetIoViews();
    for (INT_PTR i = 0; f && i < views.GetSize(); ++i)
      if (views[i] && views[i]->GetParentChildFrame() == f && views[i]->IsWindowVisible()) return views[i];
    return nullptr;
  }
};

TEST_F(ViewRoads, EveryViewTypeOfTheRegistryHasOneRow) {
  std::map<int, int> rows;
  for (const T_ViewRoad& r : kViewRoads)
    if (r.m_iViewType) ++rows[r.m_iViewType];
  for (int i = 0; i < GetIoViewTypeCount(); ++i) {
    const T_IoViewObject* t = GetIoViewTypeInfoAt(i);
    EXPECT_EQ(rows[t->m_nID], 1) << t->m_nID << " " << U8(t->m_StrSimpName);
    rows.erase(t->m_nID);
  }
  EXPECT_TRUE(rows.empty()) << "rows of no registry type: " << rows.size();
  for (const T_ViewRoad& r : kViewRoads)
    if (const T_IoViewObject* t = r.m_iViewType ? FindIoViewTypeInfoById(r.m_iViewType) : nullptr) {
      EXPECT_EQ(t->m_StrXmlName, CString(r.m_pszWindow)) << r.m_iViewType;
    }
}

TEST_F(ViewRoads, EachRoadIsThereAndEndsInItsCommand) {
  const CSysConfig& config = *CSysConfig::Instance();
  for (const T_ViewRoad& r : kViewRoads) {
    SCOPED_TRACE(U8(r.m_pszName) + " " + (r.m_pszRoad ? U8(r.m_pszRoad) : std::string("-")));
    switch (r.m_eKind) {
      case ERKCaption: EXPECT_EQ(CaptionCommand(r), static_cast<int>(r.m_uCommand)); break;
      case ERKInsert: EXPECT_EQ(InsertCommand(r), static_cast<int>(r.m_uCommand)); break;
      case ERKSpirit: {
        bool listed = false;
        for (INT_PTR i = 0; i < m_pFrame->GetHotKeys().GetSize(); ++i)
          listed = listed || m_pFrame->GetHotKeys()[i].m_StrKey == r.m_pszRoad;
        EXPECT_TRUE(listed);
        break;
      }
      case ERKKey: {
        const CString key(r.m_pszRoad);
        ASSERT_EQ(key[0], u'F');
        const int vk = VK_F1 + _ttoi(key.Mid(1)) - 1;
        EXPECT_NE(FindHotKeyActionByVirtualKey(vk), nullptr);
        break;
      }
      case ERKToolBar: {
        bool found = false;
        for (const T_ToolBarItem& i : config.m_aToolBarItems)
          found = found || (i.m_iId == static_cast<int>(r.m_uCommand) && i.m_StrSimpleName == r.m_pszRoad);
        EXPECT_TRUE(found);
        break;
      }
      case ERKContext: break;
      case ERKNone: EXPECT_NE(r.m_pszNote, nullptr); break;
    }
  }
}

// Each view row without a dialog on its way, its road taken in the frame:
// the from page opened, then the command the road's last step sends (a
// caption item or a tool-bar button posts it to the frame or the bar, an
// insert entry to the frame with the page's view active), or the key.
TEST_F(ViewRoads, EachViewRoadShowsAViewOfItsType) {
  CNewTBWnd* bar = CFrameBars::Get().GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  int taken = 0;
  for (const T_ViewRoad& r : kViewRoads) {
    if (!r.m_iViewType || r.m_eKind == ERKNone || r.m_eKind == ERKSpirit) continue;
    if (r.m_pszNote && r.m_iViewType != 33375 && r.m_iViewType != 33416) continue;  // a dialog on the way
    if (!m_pFrame->IsViewTypeBuilt(r.m_iViewType)) {
      ADD_FAILURE() << r.m_iViewType << " " << U8(r.m_pszName) << ": only a stand-in is built";
      continue;
    }
    SCOPED_TRACE(std::to_string(r.m_iViewType) + " " + U8(r.m_pszName) + " " + U8(r.m_pszRoad));
    if (r.m_pszFrom) {
      ASSERT_NE(m_pFrame->OpenPage(r.m_pszFrom), nullptr);
      Pump();
    }
    switch (r.m_eKind) {
      case ERKCaption: m_pFrame->PostMessage(WM_COMMAND, r.m_uCommand, 0); break;
      case ERKToolBar: bar->PostMessage(WM_COMMAND, r.m_uCommand, 0); break;
      case ERKInsert:
        if (CIoViewBase* first = FirstViewOnActivePage()) first->ActivateIoView(CString());
        m_pFrame->PostMessage(WM_COMMAND, r.m_uCommand, 0);
        break;
      case ERKKey: {
        const CString key(r.m_pszRoad);
        MSG m{};
        m.hwnd = m_pFrame->m_hWnd;
        m.message = WM_KEYDOWN;
        m.wParam = static_cast<WPARAM>(VK_F1 + _ttoi(key.Mid(1)) - 1);
        m_pFrame->PreTranslateMessage(&m);
        break;
      }
      default: break;
    }
    Pump();
    EXPECT_NE(ViewOfTypeOnActivePage(r.m_iViewType), nullptr)
        << "page " << U8(m_pFrame->GetActiveChildFrame() ? m_pFrame->GetActiveChildFrame()->GetPgfName() : CString());
    ++taken;
  }
  EXPECT_GT(taken, 50);
}

// 插入内容 > 星空图 on a report: the starry view starts on the report's merchs,
// not empty until a block is chosen.
TEST_F(ViewRoads, TheStarryViewInsertedOnAReportStartsOnTheReportsBlock) {
  ASSERT_NE(m_pFrame->OpenPage(u"报价列表"), nullptr);
  Pump();
  CReportPort* port = CReportPort::Get();
  ASSERT_NE(port, nullptr);
  CIoViewBase* report = nullptr;
  for (CIoViewBase* v : m_pFrame->GetIoViews())
    if (v && v->GetParentChildFrame() == m_pFrame->GetActiveChildFrame() && port->IsReport(v)) report = v;
  ASSERT_NE(report, nullptr);
  report->ActivateIoView(CString());
  T_BlockDesc shown;
  ASSERT_TRUE(port->GetShownBlock(report, shown));
  ASSERT_GT(shown.m_aMerchs.GetSize(), 0);
  m_pFrame->PostMessage(WM_COMMAND, 33368, 0);
  Pump();
  auto* starry = dynamic_cast<CIoViewStarry*>(ViewOfTypeOnActivePage(33368));
  ASSERT_NE(starry, nullptr);
  const CArray<CMerch*, CMerch*>& merchs = starry->GetBlock().m_aMerchs;
  ASSERT_GT(merchs.GetSize(), 0);
  std::set<CMerch*> ofReport(shown.m_aMerchs.GetData(), shown.m_aMerchs.GetData() + shown.m_aMerchs.GetSize());
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i) EXPECT_TRUE(ofReport.count(merchs[i]));
}

// 特色功能 > 多周期同列 with the page file gone from the installation: the
// missing-page message, and no page.
TEST_F(ViewRoads, ACaptionPageWhoseFileIsGoneIsSaidMissing) {
  int removed = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(InstallDir()))
    if (e.is_regular_file() && e.path().filename() == std::filesystem::path(u8"多周期同列.pgf")) {
      std::filesystem::remove(e.path());
      ++removed;
    }
  ASSERT_GT(removed, 0);
  CPgfManager::Instance()->ReloadPgfs();
  static std::vector<std::pair<CString, CString>> boxes;
  boxes.clear();
  SetMessageBoxFront([](const CString& text, const CString& caption, UINT, int) {
    boxes.emplace_back(text, caption);
    return IDOK;
  });
  CMPIChildFrame* before = m_pFrame->GetActiveChildFrame();
  m_pFrame->PostMessage(WM_COMMAND, 2309, 0);
  Pump();
  SetMessageBoxFront(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, LgConvertTS(u"页面文件缺失，请确认是否已经安装!"));
  EXPECT_EQ(boxes[0].second, LgConvertTS(u"错误"));
  EXPECT_EQ(m_pFrame->GetActiveChildFrame(), before);
  EXPECT_EQ(ViewOfTypeOnActivePage(33402), nullptr);
}

}  // namespace

namespace {

TEST_F(ViewRoads, TheChipDistributionInsertedOnTheTrendPageGetsAKLineAndAMenuToLeave) {
  ASSERT_NE(m_pFrame->OpenPage(u"分时走势"), nullptr);
  Pump();
  ASSERT_EQ(ViewOfTypeOnActivePage(33352), nullptr);
  FirstViewOnActivePage()->ActivateIoView(CString());
  m_pFrame->PostMessage(WM_COMMAND, 33375, 0);
  Pump();
  CIoViewBase* chip = ViewOfTypeOnActivePage(33375);
  ASSERT_NE(chip, nullptr);
  CIoViewBase* kline = ViewOfTypeOnActivePage(33352);
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(kline->GetGroupId(), chip->GetGroupId());
  EXPECT_NE(kline->GetParentQintorView(), chip->GetParentQintorView());

  // a right click on it shows the frame's view menu: insert, close the content, close the window
  CRect rc;
  chip->GetClientRect(&rc);
  MSG m{};
  m.hwnd = chip->m_hWnd;
  m.message = WM_RBUTTONDOWN;
  m.wParam = MK_RBUTTON;
  m.lParam = MAKELPARAM(rc.Width() / 2, rc.Height() / 2);
  const std::vector<UINT> seen = mftest::MenuIdsShown(m_pFrame, [&] {
    EXPECT_TRUE(AfxPreTranslateMessage(&m));
    Pump();
  });
  for (UINT id : {34013u, 34012u, 34015u})
    EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << id;
  // 关闭内容 takes it away
  chip->ActivateIoView(CString());
  m_pFrame->SendMessage(WM_COMMAND, 34013, 0);
  Pump();
  EXPECT_EQ(ViewOfTypeOnActivePage(33375), nullptr);
}

// On 行情 the K-line shares its pane with the trend as a tab: the chip view
// inserted from it must not hide it, and draws beside it on its scale.
TEST_F(ViewRoads, TheChipDistributionInsertedBesideTheQuotePagesKLineLeavesItShown) {
  ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
  Pump();
  CIoViewBase* kline = ViewOfTypeOnActivePage(33352);
  ASSERT_NE(kline, nullptr);
  ASSERT_TRUE(kline->IsWindowVisible());
  kline->ActivateIoView(CString());
  Pump();
  m_pFrame->PostMessage(WM_COMMAND, 33375, 0);
  Pump();
  auto* chip = dynamic_cast<CIoViewChouMa*>(ViewOfTypeOnActivePage(33375));
  ASSERT_NE(chip, nullptr);
  EXPECT_TRUE(chip->IsWindowVisible());
  EXPECT_TRUE(kline->IsWindowVisible());
  EXPECT_EQ(chip->GetBoundKLine(), kline);
  EXPECT_NE(kline->GetParentQintorView(), chip->GetParentQintorView());
  CRect rcChip, rcKLine;
  chip->GetWindowRect(&rcChip);
  kline->GetWindowRect(&rcKLine);
  EXPECT_LE(rcKLine.right, rcChip.left) << "the K-line stands left of the chips";
  EXPECT_GT(rcKLine.Width(), rcChip.Width());
  // the report and the price panel of the page stay shown
  for (int type : {33354, 33356}) {
    CIoViewBase* v = ViewOfTypeOnActivePage(type);
    if (v) {
      EXPECT_TRUE(v->IsWindowVisible()) << type;
    }
  }
  // the chips are drawn over the K-line's price range, between its main region's top and bottom
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return !chip->GetResult().empty() && chip->GetPriceMax() > chip->GetPriceMin();
      },
      60000));
  // on the K-line's main region's rows
  CRect rcMain = dynamic_cast<CIoViewKLine*>(kline)->GetMainRegion()->GetRectCurves();
  kline->ClientToScreen(&rcMain);
  CRect rcChart = chip->GetChartRect();
  chip->ClientToScreen(&rcChart);
  EXPECT_NEAR(rcChart.top, rcMain.top, 2);
  EXPECT_NEAR(rcChart.bottom, rcMain.bottom, 2);
  // inserted again from the K-line: the same chips, no second pane
  CArray<CQintorView*> panes;
  m_pFrame->GetQintorViews(panes);
  const INT_PTR before = panes.GetSize();
  kline->ActivateIoView(CString());
  Pump();
  m_pFrame->PostMessage(WM_COMMAND, 33375, 0);
  Pump();
  m_pFrame->GetQintorViews(panes);
  EXPECT_EQ(panes.GetSize(), before);
  EXPECT_EQ(ViewOfTypeOnActivePage(33375), chip);
  EXPECT_TRUE(chip->IsWindowVisible());
  EXPECT_TRUE(kline->IsWindowVisible());
  qtest::SaveWindowPicture(m_pFrame->m_hWnd, m_pFrame->m_hWnd, "quote-page-chips");
}

// The drawing-line bar shows without taking the keys: Escape in a chart closes
// it first; with the bar closed Escape leaves the chart (the K-line for the
// page before, the arbitrage K-line for its models' report).
TEST_F(ViewRoads, EscapeInAChartClosesTheDrawingBarBeforeItLeavesThePage) {
  // the K-line of its page; the arbitrage K-line of the models' report (F5 there), whose Escape goes back to it
  const struct {
    const char* name;
    std::function<CIoViewBase*()> open;
    int backTo;  // the view type the second Escape shows, 0 the page before
  } charts[] = {
      {"K线分析",
       [&]() -> CIoViewBase* {
         if (!m_pFrame->OpenPage(u"K线分析")) return nullptr;
         Pump();
         return ViewOfTypeOnActivePage(33352);
       },
       0},
      {"套利K线图",
       [&]() -> CIoViewBase* {
         // the shipped models, as the document reads them at the start
         CArbitrageManage::Instance()->Initialize(m_pFrame->GetCenterManager(), nullptr);
         // the caption menu's 特色功能 > 套利, as its item sends it
         const T_ViewRoad arbitrage{0, u"", u"套利", ERKCaption, u"特色功能>套利", 0, nullptr, nullptr};
         const int command = CaptionCommand(arbitrage);
         if (!command) return nullptr;
         m_pFrame->PostMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
         Pump();
         CIoViewBase* report = ViewOfTypeOnActivePage(33399);
         if (!report) return nullptr;
         report->ActivateIoView(CString());
         Pump();
         MSG f5{};
         f5.hwnd = report->m_hWnd;
         f5.message = WM_KEYDOWN;
         f5.wParam = VK_F5;
         f5.lParam = 1;
         AfxPreTranslateMessage(&f5);
         Pump();
         return ViewOfTypeOnActivePage(33377);
       },
       33399},
  };
  for (const auto& c : charts) {
    SCOPED_TRACE(c.name);
    CIoViewBase* chart = c.open();
    ASSERT_NE(chart, nullptr);
    chart->ActivateIoView(CString());
    Pump();
    CMPIChildFrame* page = m_pFrame->GetActiveChildFrame();
    // the tool bar's drawing-line button, as the user presses it
    CNewTBWnd* tools = CFrameBars::Get().GetMainToolBar();
    ASSERT_NE(tools, nullptr);
    tools->SendMessage(WM_COMMAND, 11020, 0);
    Pump();
    CDlgSDBar* bar = CDlgSDBar::GetInstance();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsWindowVisible());
    MSG m{};
    m.hwnd = chart->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = VK_ESCAPE;
    m.lParam = 1;
    EXPECT_TRUE(AfxPreTranslateMessage(&m));
    Pump();
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(m_pFrame->GetActiveChildFrame(), page);
    EXPECT_EQ(m_pFrame->GetActiveIoView(), chart);
    // the next Escape leaves the chart
    EXPECT_TRUE(AfxPreTranslateMessage(&m));
    Pump();
    EXPECT_FALSE(bar->IsWindowVisible());
    if (c.backTo) {
      ASSERT_NE(m_pFrame->GetActiveIoView(), nullptr);
      EXPECT_EQ(m_pFrame->GetActiveIoView(), ViewOfTypeOnActivePage(c.backTo));
    } else {
      EXPECT_NE(m_pFrame->GetActiveChildFrame(), page);
    }
    bar->DestroyWindow();
  }
  CArbitrageManage::DelInstance();
}

// The pop-up menus a right click brings up, whatever their owner or flags:
// each read at its loop's first message (a posted WM_NULL comes first) and ended.
std::vector<UINT>* g_pMenuIds = nullptr;
void AddMenuIds(HMENU hMenu, std::vector<UINT>& ids) {
  for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
    if (HMENU sub = ::GetSubMenu(hMenu, i))
      AddMenuIds(sub, ids);
    else
      ids.push_back(::GetMenuItemID(hMenu, i));
}
BOOL CALLBACK AddShownMenu(HWND h, LPARAM) {
  char16_t name[16] = {};
  ::GetClassNameW(h, reinterpret_cast<LPWSTR>(name), 15);
  if (CString(name) == u"#32768" && ::IsWindowVisible(h))
    if (HMENU m = reinterpret_cast<HMENU>(::SendMessageW(h, MN_GETHMENU, 0, 0))) AddMenuIds(m, *g_pMenuIds);
  return TRUE;
}
LRESULT CALLBACK ReadMenus(int nCode, WPARAM w, LPARAM l) {
  if (nCode == MSGF_MENU && g_pMenuIds) {
    ::EnumThreadWindows(::GetCurrentThreadId(), AddShownMenu, 0);
    ::EndMenu();
  }
  return ::CallNextHookEx(nullptr, nCode, w, l);
}

// A right click at the middle of a view, as the window system gives it: to
// the window there (a grid, a board or a page inside the view), the press,
// then the release unless the press brought a menu; the menus' item ids.
std::vector<UINT> RightClickMenuIds(CIoViewBase* pView, std::string* pClicked) {
  CRect rc;
  pView->GetWindowRect(&rc);
  const POINT at = rc.CenterPoint();
  HWND target = ::WindowFromPoint(at);
  if (target != pView->m_hWnd && !::IsChild(pView->m_hWnd, target)) target = pView->m_hWnd;
  POINT client = at;
  ::ScreenToClient(target, &client);
  CWnd* clicked = CWnd::FromHandlePermanent(target);
  char16_t name[64] = {};
  ::GetClassNameW(target, reinterpret_cast<LPWSTR>(name), 63);
  *pClicked = clicked ? clicked->GetRuntimeClass()->m_lpszClassName : U8(CString(name));
  std::vector<UINT> ids;
  g_pMenuIds = &ids;
  HHOOK hook = ::SetWindowsHookExW(WH_MSGFILTER, &ReadMenus, nullptr, ::GetCurrentThreadId());
  for (const UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP}) {
    ::PostMessageW(target, message, message == WM_RBUTTONDOWN ? MK_RBUTTON : 0, MAKELPARAM(client.x, client.y));
    ::PostMessageW(target, WM_NULL, 0, 0);
    Pump();
    if (!ids.empty()) break;
  }
  ::UnhookWindowsHookEx(hook);
  g_pMenuIds = nullptr;
  return ids;
}

// Every view of the insert list, inserted on its road's page: a right click
// on it offers 关闭内容, which takes it away and leaves the page's content.
TEST_F(ViewRoads, EveryInsertedViewOffersToCloseItsContent) {
  for (const T_ViewRoad& r : kViewRoads) {
    if (!r.m_iViewType || r.m_eKind != ERKInsert || !m_pFrame->IsViewTypeBuilt(r.m_iViewType)) continue;
    SCOPED_TRACE(std::to_string(r.m_iViewType) + " " + U8(r.m_pszName) + " on " + U8(r.m_pszFrom));
    // the add-stocks panel stands in for an empty watch list (it yields its tab to the page's
    // content while the list holds merchs): the user has emptied the installation's list
    if (r.m_iViewType == 33415) {
      CUserBlockManager* users = CUserBlockManager::Instance();
      CArray<CMerch*, CMerch*> members;
      users->GetMerchsInBlock(CUserBlockManager::GetDefaultUserOptionsBlockName(), members);
      users->DelMerchFromUserBlock(members, CUserBlockManager::GetDefaultUserOptionsBlockName());
      members.RemoveAll();
      users->GetMerchsInBlock(CUserBlockManager::GetDefaultUserOptionsBlockName(), members);
      ASSERT_EQ(members.GetSize(), 0);
    }
    ASSERT_NE(m_pFrame->OpenPage(r.m_pszFrom), nullptr);
    Pump();
    CIoViewBase* first = FirstViewOnActivePage();
    ASSERT_NE(first, nullptr);
    const CRuntimeClass* firstClass = first->GetRuntimeClass();
    first->ActivateIoView(CString());
    m_pFrame->PostMessage(WM_COMMAND, r.m_uCommand, 0);
    Pump();
    CIoViewBase* view = ViewOfTypeOnActivePage(r.m_iViewType);
    ASSERT_NE(view, nullptr);
    std::string clicked;
    const std::vector<UINT> ids = RightClickMenuIds(view, &clicked);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 34013u), ids.end())
        << "a right click on its " << clicked << ": no 关闭内容 (" << ids.size() << " items)";
    view->ActivateIoView(CString());
    m_pFrame->SendMessage(WM_COMMAND, 34013, 0);
    Pump();
    EXPECT_EQ(ViewOfTypeOnActivePage(r.m_iViewType), nullptr);
    bool kept = false;
    for (CIoViewBase* v : m_pFrame->GetIoViews())
      kept = kept || (v && v->GetParentChildFrame() == m_pFrame->GetActiveChildFrame() && v->GetRuntimeClass() == firstClass);
    EXPECT_TRUE(kept) << "the page lost its " << firstClass->m_lpszClassName;
  }
}

TEST_F(ViewRoads, FFiveTogglesTheTrendAndTheKLinePagesBothWays) {
  ASSERT_TRUE(m_pFrame->ShowMerchPage(33351, u"600010", 1));
  Pump();
  auto f5 = [&] {
    MSG m{};
    m.hwnd = m_pFrame->GetActiveIoView() ? m_pFrame->GetActiveIoView()->m_hWnd : m_pFrame->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = VK_F5;
    AfxPreTranslateMessage(&m);
    Pump();
    CMPIChildFrame* f = m_pFrame->GetActiveChildFrame();
    return f ? f->GetPgfName() : CString();
  };
  ASSERT_EQ(m_pFrame->GetActiveChildFrame()->GetPgfName(), CString(u"分时走势"));
  EXPECT_EQ(f5(), CString(u"K线分析"));
  EXPECT_EQ(f5(), CString(u"分时走势"));
  EXPECT_EQ(f5(), CString(u"K线分析"));
}

}  // namespace

namespace {

// The dialogs a road shows: a modal one is noted and cancelled at its first
// idle (its owner hears of the idle), a page dialog through the frame's runner.
struct T_DialogsSeen {
  WNDPROC old = nullptr;
  std::vector<std::string> types;
};
T_DialogsSeen* g_pDialogsSeen = nullptr;

LRESULT CALLBACK WatchDialogs(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ENTERIDLE && w == MSGF_DIALOGBOX && l) {
    const HWND dlg = reinterpret_cast<HWND>(l);
    if (CWnd* wnd = CWnd::FromHandlePermanent(dlg)) g_pDialogsSeen->types.push_back(typeid(*wnd).name());
    ::EndDialog(dlg, IDCANCEL);
    return 0;
  }
  return CallWindowProcW(g_pDialogsSeen->old, h, m, w, l);
}

// The same for a modal dialog without an owner, at its loop's first message.
LRESULT CALLBACK FilterDialogs(int nCode, WPARAM w, LPARAM l) {
  const auto* msg = reinterpret_cast<const MSG*>(l);
  if (nCode == MSGF_DIALOGBOX && msg && msg->hwnd && g_pDialogsSeen)
    if (const HWND dlg = ::GetAncestor(msg->hwnd, GA_ROOT); dlg && ::IsWindow(dlg)) {
      if (CWnd* wnd = CWnd::FromHandlePermanent(dlg)) g_pDialogsSeen->types.push_back(typeid(*wnd).name());
      ::EndDialog(dlg, IDCANCEL);
    }
  return ::CallNextHookEx(nullptr, nCode, w, l);
}

// And for a modal loop that tells no owner (a dialog made without a parent):
// the thread's timer ends it from inside its loop.
void CALLBACK EndModalLoops(HWND, UINT, UINT_PTR, DWORD) {
  for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (CWnd* w = CWnd::FromHandlePermanent(h); w && (w->m_nFlags & WF_CONTINUEMODAL) && g_pDialogsSeen) {
      g_pDialogsSeen->types.push_back(typeid(*w).name());
      w->EndModalLoop(IDCANCEL);
    }
}

bool ShownOfType(HWND hParent, const std::string& StrType) {
  for (HWND h = ::GetWindow(hParent ? hParent : ::GetDesktopWindow(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(h)) continue;
    if (CWnd* w = CWnd::FromHandlePermanent(h); w && std::string(typeid(*w).name()).find(StrType) != std::string::npos)
      return true;
    if (ShownOfType(h, StrType)) return true;
  }
  return false;
}

// After the 资金排名 page's rows, a code typed then the tool bar's 分笔明细 (8012) and 分价表 (8013):
// the detail window shows the code typed, the merch of the view the spirit moved to.
TEST_F(ViewRoads, TheToolBarsDetailWindowShowsTheCodeTypedAfterTheFundRanking) {
  InstallMonitorHooks();  // as the program's start has them
  CNewTBWnd* bar = CFrameBars::Get().GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(m_pFrame->OpenPage(u"资金排名"), nullptr);
  Pump();
  auto* ranking = dynamic_cast<CIoViewTimeSaleRank*>(ViewOfTypeOnActivePage(33386));
  ASSERT_NE(ranking, nullptr);
  // the rows come with the first ranking's top row highlighted
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        const CArray<CMerch*>& rows = ranking->GetTab(0).m_aMerchs;
        return rows.GetSize() > 0 && ranking->GetIoViewMerch() == rows[0];
      },
      30000))
      << "the ranking's rows stayed empty";
  // a share of the market that the first ranking does not list
  CString code;
  for (const peers::SimMerch* m : m_pQuotes->Market().MerchsOf(1)) {
    bool ranked = false;
    for (INT_PTR i = 0; i < ranking->GetTab(0).m_aMerchs.GetSize(); ++i)
      ranked = ranked || ranking->GetTab(0).m_aMerchs[i]->m_StrMerchCode == qtstr::FromUtf8(m->code);
    if (!ranked && code.IsEmpty()) code = qtstr::FromUtf8(m->code);
  }
  ASSERT_FALSE(code.IsEmpty());
  for (UINT command : {8012u, 8013u}) {
    SCOPED_TRACE(command);
    m_pFrame->SetFocus();
    for (int i = 0; i <= code.GetLength(); ++i) {
      HWND to = m_pFrame->m_hWnd;
      if (CWnd* dlg = m_pFrame->GetKeySpiritDlg()) to = static_cast<CKeyBoardDlg*>(dlg)->GetEdit().m_hWnd;
      ::PostMessageW(to, WM_KEYDOWN, i < code.GetLength() ? static_cast<WPARAM>(code[i]) : VK_RETURN, 1);
      Pump();
    }
    Pump();
    // the button as the row hands it on
    bar->GetRow()->SendMessage(WM_COMMAND, command, 0);
    Pump();
    auto* detail = dynamic_cast<CDlgShowDetailInfo*>(m_pFrame->GetDetailInfoDlg());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->IsWindowVisible());
    ASSERT_NE(detail->GetMerch(), nullptr);
    EXPECT_EQ(detail->GetMerch()->m_StrMerchCode, code) << "the ranking's highlighted row taken instead";
    detail->SendMessage(WM_CLOSE);
    ASSERT_NE(m_pFrame->OpenPage(u"资金排名"), nullptr);
    Pump();
  }
}

// Each dialog row's road taken in the frame: the caption item's or tool-bar
// button's command posted as the button does, or the typed text with Enter.
TEST_F(ViewRoads, EachDialogRoadShowsItsDialog) {
  CNewTBWnd* bar = CFrameBars::Get().GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  T_DialogsSeen seen;
  g_pDialogsSeen = &seen;
  seen.old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(m_pFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchDialogs)));
  // a prompt on the way is answered (and noted)
  SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
    fprintf(stderr, "PROMPT %s\n", U8(text).c_str());
    return IDCANCEL;
  });
  HHOOK filter = ::SetWindowsHookExW(WH_MSGFILTER, &FilterDialogs, nullptr, ::GetCurrentThreadId());
  ASSERT_NE(filter, nullptr);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, &EndModalLoops);
  CMainFrame::SetDialogRunner([](CDialog& d) -> INT_PTR {
    g_pDialogsSeen->types.push_back(typeid(d).name());
    return IDCANCEL;
  });
  for (const T_ViewRoad& r : kViewRoads) {
    if (r.m_iViewType || r.m_eKind == ERKNone) continue;
    SCOPED_TRACE(U8(r.m_pszWindow) + " " + U8(r.m_pszRoad));
    seen.types.clear();
    if (r.m_pszFrom) {
      // the page, and a click on its first view
      ASSERT_NE(m_pFrame->OpenPage(r.m_pszFrom), nullptr);
      Pump();
      if (CIoViewBase* first = FirstViewOnActivePage()) first->ActivateIoView(CString());
    }
    Pump();
    if (r.m_eKind == ERKCaption) m_pFrame->PostMessage(WM_COMMAND, r.m_uCommand, 0);
    if (r.m_eKind == ERKToolBar) bar->PostMessage(WM_COMMAND, r.m_uCommand, 0);
    if (r.m_eKind == ERKKey) {
      MSG m{};
      m.hwnd = m_pFrame->m_hWnd;
      m.message = WM_KEYDOWN;
      m.wParam = static_cast<WPARAM>(VK_F1 + _ttoi(CString(r.m_pszRoad).Mid(1)) - 1);
      m_pFrame->PreTranslateMessage(&m);
    }
    if (r.m_eKind == ERKSpirit) {
      m_pFrame->SetFocus();
      const CString text(r.m_pszRoad);
      for (int i = 0; i <= text.GetLength(); ++i) {
        HWND to = m_pFrame->m_hWnd;
        if (CWnd* dlg = m_pFrame->GetKeySpiritDlg()) to = static_cast<CKeyBoardDlg*>(dlg)->GetEdit().m_hWnd;
        ::PostMessageW(to, WM_KEYDOWN, i < text.GetLength() ? static_cast<WPARAM>(text[i]) : VK_RETURN, 1);
        Pump();
      }
    }
    Pump();
    const std::string type = U8(r.m_pszWindow);
    const bool modal = std::any_of(seen.types.begin(), seen.types.end(),
                                   [&](const std::string& t) { return t.find(type) != std::string::npos; });
    EXPECT_TRUE(modal || ShownOfType(nullptr, type));
  }
  CMainFrame::SetDialogRunner(nullptr);
  SetMessageBoxFront(nullptr);
  ::UnhookWindowsHookEx(filter);
  ::KillTimer(nullptr, timer);
  SetWindowLongPtrW(m_pFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(seen.old));
  g_pDialogsSeen = nullptr;
}

}  // namespace

namespace {

// docs/architecture.md lists every road of the table, one line a row, as the table says it.
TEST(ViewRoadsDocs, TheArchitectureNotesListEveryRoadOfTheTable) {
  const std::string docs = qtest::ReadFile(qtest::SourceDir() / "docs" / "architecture.md");
  ASSERT_FALSE(docs.empty());
  static const char* const kKinds[] = {"caption menu", "tool bar", "key", "typed", "插入内容", "context menu", "none"};
  auto text = [](const char16_t* psz) { return psz ? U8(CString(psz)) : std::string(); };
  for (const T_ViewRoad& r : kViewRoads) {
    const std::string first = r.m_iViewType ? std::to_string(r.m_iViewType) : "`" + text(r.m_pszWindow) + "`";
    const std::string line = "| " + first + " | " + text(r.m_pszName) + " | " + kKinds[r.m_eKind] + ": " +
                             (r.m_pszRoad ? text(r.m_pszRoad) : std::string("—")) + " | " + text(r.m_pszFrom) +
                             " | " + text(r.m_pszNote) + " |";
    EXPECT_NE(docs.find(line + "\n"), std::string::npos) << "docs/architecture.md lacks the line\n" << line;
  }
}

}  // namespace

// The price panel's header (name, code, price, change) reads the same under
// 繁体 and back: the language switch writes it as a quote does, never blank,
// the price without a sign; the labels take the language's characters.
TEST_F(ViewRoads, ThePricePanelsHeaderReadsAlikeAcrossALanguageSwitch) {
  qtest::InstalledLanguages languages;
  qtest::TextRecording recording;
  ASSERT_NE(m_pFrame->OpenPage(u"行情"), nullptr);
  Pump();
  CIoViewBase* price = ViewOfTypeOnActivePage(33354);
  ASSERT_NE(price, nullptr);
  CMerch* m = price->GetIoViewMerch();
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] {
        Pump(5);
        return m && m->m_pRealtimePrice && m->m_pRealtimePrice->m_fPriceNew > 0.f;
      },
      60000));
  const CString last = Float2String(m->m_pRealtimePrice->m_fPriceNew, m->m_iSaveDec, 0, 0, 0);
  auto header = [&] {
    price->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    const qtest::ScreenText shown = qtest::ReadScreenText(price->m_hWnd);
    const std::string code = "(" + qtstr::ToUtf8(m->m_StrMerchCode) + ")";
    const qtest::T_ScreenItem* at = nullptr;
    for (const qtest::T_ScreenItem& item : shown.Items())
      if (!at && item.text.find(code) != std::string::npos) at = &item;
    std::string row;
    for (const qtest::T_ScreenItem& item : shown.Items())
      if (at && std::abs(item.CentreY() - at->CentreY()) <= 6) row += item.text + " ";
    return row;
  };
  const std::string before = header();
  ASSERT_NE(before.find(qtstr::ToUtf8(last)), std::string::npos) << before;
  // its labels in the characters of the language chosen
  const struct {
    UINT command;
    const char *ask, *latest;
  } switches[] = {{2520u, "賣五", "現價"}, {2521u, "卖五", "现价"}};
  for (const auto& c : switches) {
    SCOPED_TRACE(c.command);
    m_pFrame->SendMessage(WM_COMMAND, c.command, 0);
    Pump();
    const std::string now = header();
    EXPECT_NE(now.find(qtstr::ToUtf8(last)), std::string::npos) << now;
    EXPECT_EQ(now.find("+"), std::string::npos) << now;
    const qtest::ScreenText shown = qtest::ReadScreenText(price->m_hWnd);
    EXPECT_NE(shown.Find(c.ask), nullptr) << shown.Dump();
    EXPECT_NE(shown.Find(c.latest), nullptr) << shown.Dump();
  }
}

// The report's column headers take the language's characters: 代碼, 名稱,
// 漲幅% under 繁体 and 代码, 名称, 涨幅% back in simplified.
TEST_F(ViewRoads, TheReportsColumnHeadersTakeTheLanguagesCharacters) {
  qtest::InstalledLanguages languages;
  qtest::TextRecording recording;
  m_pFrame->SendMessage(WM_COMMAND, 2101, 0);  // 行情 > 报价列表
  Pump();
  CIoViewBase* report = ViewOfTypeOnActivePage(33358);
  ASSERT_NE(report, nullptr);
  auto shownHeaders = [&] {
    report->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    return qtest::ReadScreenText(report->m_hWnd);
  };
  const struct {
    UINT command;
    std::vector<std::string> shown, gone;
  } switches[] = {
      {2520u, {"代碼", "名稱", "漲幅%", "總量"}, {"代码", "名称", "涨幅%", "总量"}},
      {2521u, {"代码", "名称", "涨幅%", "总量"}, {"代碼", "名稱", "漲幅%", "總量"}},
  };
  for (const auto& c : switches) {
    SCOPED_TRACE(c.command);
    m_pFrame->SendMessage(WM_COMMAND, c.command, 0);
    Pump();
    const qtest::ScreenText shown = shownHeaders();
    auto drawn = [&](const std::string& text) {
      return std::any_of(shown.Items().begin(), shown.Items().end(),
                         [&](const qtest::T_ScreenItem& it) { return it.text == text; });
    };
    for (const std::string& h : c.shown) EXPECT_TRUE(drawn(h)) << h << "\n" << shown.Dump();
    for (const std::string& h : c.gone) EXPECT_FALSE(drawn(h)) << h << "\n" << shown.Dump();
  }
}

