// The context menu, the user-block commands (deleting, clearing, moving by
// Shift+Up), locating a merch on another page, the index merch of a market,
// and the sort of a selection tab.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "Breed.h"
#include "IoViewPrice.h"
#include "DlgInputShowName.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "ReportTestSupport.h"
#include "UtilTool.h"
#include "WindowPicture.h"

using namespace rtest;

namespace {

struct T_Box {
  CString text, caption;
  UINT type = 0;
};
std::vector<T_Box> g_boxes;
int g_answer = IDNO;
int CommandFront(const CString& t, const CString& c, UINT type, int) {
  g_boxes.push_back({t, c, type});
  return g_answer;
}

std::vector<UINT> Ids(HMENU h) {
  std::vector<UINT> ids;
  for (int i = 0; i < ::GetMenuItemCount(h); ++i) ids.push_back(::GetMenuItemID(h, i));
  return ids;
}
bool Has(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

class ReportCommands : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    g_boxes.clear();
    g_answer = IDNO;
    SetMessageBoxFront(&CommandFront);
  }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    ReportTest::TearDown();
  }
  // User blocks "我的自选" (the first n A shares of the first exchange) and "科技股" (empty).
  void LoadBlocks(int n) {
    std::string body =
        "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>"
        "<block name='我的自选' hotkey='wdzx' color='11755318' head='1' server='0'>";
    CMarket* m = Market(kShares);
    for (int i = 0; i < n; ++i)
      body += "<merch market='1' code='" + qtstr::ToUtf8(m->m_MerchsPtr[i]->m_StrMerchCode) + "'/>";
    body += "</block><block name='科技股' hotkey='kjg' color='11755318' head='1' server='0'></block></XMLDATA>";
    ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(body, &m_pHarness->Center().GetMerchManager()));
  }
  bool ShowUserBlock(CIoViewReport* r, const CString& name) {
    T_BlockDesc d;
    d.m_eType = T_BlockDesc::EBTUser;
    d.m_StrBlockName = name;
    return r->ShowBlock(d, -1);
  }
  // The case's own quote server started and the data centre logged in to it.
  ::testing::AssertionResult LogInToOwnServer() {
    m_pServer = std::make_unique<peers::QuoteServer>();
    if (!m_pServer->Start()) return ::testing::AssertionFailure() << "the quote server did not start";
    LogIn(*m_pServer);
    if (HasFatalFailure()) return ::testing::AssertionFailure() << "no log-in";
    return ::testing::AssertionSuccess();
  }
  // Logged in, a report of 900 x 600 that writes its own cells (null on a failure).
  CIoViewReport* LoggedInReport() {
    if (!LogInToOwnServer()) return nullptr;
    CIoViewReport* r = MakeReport(900, 600);
    if (r) r->m_iForceGrid = 0;
    return r;
  }

  // outlives the data centre, which the fixture's tear-down deletes
  std::unique_ptr<peers::QuoteServer> m_pServer;
};

TEST_F(ReportCommands, TheMenuOfAUserBlockTabDiffersFromThatOfAMarketTab) {
  CIoViewReport* r = LoggedInReport();
  ASSERT_NE(r, nullptr);
  LoadBlocks(3);
  ASSERT_TRUE(ShowMarket(r, kShares));
  CMenu market;
  r->BuildContextMenu(market, 1);
  const std::vector<UINT> m = Ids(market.GetSafeHmenu());
  ASSERT_TRUE(ShowUserBlock(r, u"我的自选"));
  ASSERT_EQ(r->GetCurrentTabBlock()->m_eType, T_BlockDesc::EBTUser);
  CMenu user;
  r->BuildContextMenu(user, 1);
  const std::vector<UINT> u = Ids(user.GetSafeHmenu());
  EXPECT_TRUE(Has(u, 33533));
  EXPECT_TRUE(Has(u, 32912));
  // both offer the fund holdings of the merch, as every data view does
  EXPECT_TRUE(Has(u, 46074));
  EXPECT_TRUE(Has(m, 46074));
  EXPECT_FALSE(Has(u, 35149));
  EXPECT_TRUE(Has(m, 35149));
  EXPECT_TRUE(Has(m, 35148));
  EXPECT_FALSE(Has(m, 32912));
  // the first row's merch is in the option block: the market menu offers to delete it
  EXPECT_TRUE(Has(m, 33533));
  EXPECT_FALSE(Has(m, 35146));
  // both end with the grid-line switch and the style settings
  EXPECT_EQ(u.back(), 32780u);
  EXPECT_EQ(m.back(), 32780u);
  EXPECT_TRUE(Has(u, 33532));
}

// The report's menus and the price panel's, opened as a user opens them (a
// right click on a row of the grid on a market tab and on a user block tab, a
// click on the class tab of the tab bar and on the top bar's block button, a
// right click on the price panel) and a sub-menu of each: every open window
// draws on the skin's menu ground, with its texts.
TEST_F(ReportCommands, EachMenuOfTheReportAndThePricePanelDrawsInTheSkinsColours) {
  ASSERT_TRUE(LogInToOwnServer());
  // the report as a page shows it, with its tab bar
  CIoViewReport* r = MakeReport(900, 600, "<IoView IoViewType=\"IoViewReport\" SHOWTAB=\"1\"/>");
  ASSERT_NE(r, nullptr);
  r->ModifyStyle(0, SS_NOTIFY);  // as a page makes its views: the view takes the clicks of its own bars
  r->m_iForceGrid = 0;
  LoadBlocks(3);
  ApplySkinMenuColors();
  const COLORREF ground = CNewMenu::m_clrMenuBk;
  CGridCtrl& g = r->GetGrid();
  auto rightClickRow = [&] {
    CRect rc;
    ASSERT_TRUE(g.GetCellRect(1, 1, &rc));
    g.ClientToScreen(&rc);
    qtest::RightClickAt(g.m_hWnd, rc.CenterPoint());
  };
  // the tab of a class slot: its blocks (collection 2's market classes) or the user's blocks
  auto classTab = [&](int iBlockType) {
    long at = -1;
    for (const T_SimpleTabInfo& t : r->m_TabClass.tabs)
      if (at < 0 && t.TabType == 0 && t.BlockType == iBlockType && t.id != -1) at = t.TabIndex;
    return at;
  };
  const long classesTab = classTab(4), blocksTab = classTab(1);
  ASSERT_GE(classesTab, 0);
  ASSERT_GE(blocksTab, 0);
  auto clickTab = [&](long iTab) {
    return [&, iTab] {
      CGuiTabWnd& bar = r->GetTabBar();
      CRect rc;
      ASSERT_TRUE(bar.GetTabRect(rc, iTab));
      bar.ClientToScreen(&rc);
      qtest::ClickAt(bar.m_hWnd, rc.CenterPoint());
    };
  };
  auto clickTopBarBlocks = [&] {
    r->SetMyStockLayout();
    r->RecalcLayout();
    Pump();
    auto block = std::find_if(r->m_mapTopTabbarItems.begin(), r->m_mapTopTabbarItems.end(),
                              [](const auto& i) { return i.second.btnType == 3 && i.second.BlockType == 1; });
    ASSERT_NE(block, r->m_mapTopTabbarItems.end());
    CRect rc = r->m_mapTopTabbarButtons[block->first].GetRect();
    r->ClientToScreen(&rc);
    qtest::ClickAt(r->m_hWnd, rc.CenterPoint());
  };
  // the price panel of the first A share, in a window of its own
  qtest::CViewHost priceHost(u"价格");
  ASSERT_TRUE(priceHost.Make(300, 540));
  priceHost.SetWindowPos(nullptr, 1000, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // beside the report
  auto* price = new CIoViewPrice();
  priceHost.m_pView = price;
  price->SetCenterManager(&m_pHarness->Center());
  const CRect priceRect(0, 0, 300, 540);
  ASSERT_TRUE(price->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &priceHost, &priceRect, 1002));
  CMerch* first = Market(kShares)->m_MerchsPtr[0];
  price->OnVDataMerchChanged(kShares, first->m_StrMerchCode, first);
  Pump();
  auto rightClickPrice = [&] {
    CGridCtrl& pg = price->GetGrid();
    CRect rc;
    pg.GetWindowRect(&rc);
    qtest::RightClickAt(pg.m_hWnd, {rc.left + 40, rc.top + 40});
  };
  struct Case {
    const char* name;
    std::function<void()> before;  // the tab the case needs
    std::function<void()> open;
    UINT sub;  // a command of the pop-up opened as well (0: none)
    int rows;  // rows of pixels with text in the last window, at least
  };
  const Case cases[] = {
      {"report-menu", [&] { ASSERT_TRUE(ShowMarket(r, kShares)); }, rightClickRow, 0, 150},
      {"report-menu-mark", [&] { ASSERT_TRUE(ShowMarket(r, kShares)); }, rightClickRow, 46012, 60},
      {"report-menu-split", [&] { ASSERT_TRUE(ShowMarket(r, kShares)); }, rightClickRow, 34008, 40},
      {"report-user-menu-switch", [&] { ASSERT_TRUE(ShowUserBlock(r, u"我的自选")); }, rightClickRow, 31000, 8},
      {"report-tab-classes", [&] { ASSERT_TRUE(ShowMarket(r, kShares)); }, clickTab(classesTab), 0, 8},
      {"report-tab-user-blocks", [] {}, clickTab(blocksTab), 0, 8},
      {"report-top-bar-blocks", [] {}, clickTopBarBlocks, 0, 8},
      {"price-menu", [] {}, rightClickPrice, 0, 120},
      {"price-menu-mark", [] {}, rightClickPrice, 46012, 60},
  };
  for (const Case& c : cases) {
    c.before();
    Pump();
    const auto files = c.sub ? qtest::SaveOpenMenuPictures(c.open, c.name, qtest::MenuHolding{c.sub})
                             : qtest::SaveOpenMenuPictures(c.open, c.name);
    ASSERT_EQ(files.size(), c.sub ? 2u : 1u) << c.name;
    for (const auto& f : files) EXPECT_TRUE(qtest::MenuPictureOnGround(f, ground)) << c.name;
    EXPECT_TRUE(qtest::MenuPictureOnGround(files.back(), ground, c.rows)) << c.name;
  }
}

TEST_F(ReportCommands, ARenamedUserBlockKeepsItsTabUnderTheNewName) {
  CIoViewReport* r = LoggedInReport();
  ASSERT_NE(r, nullptr);
  LoadBlocks(3);
  CUserBlockManager* ub = CUserBlockManager::Instance();
  T_Block tech = *ub->GetBlock(u"科技股");
  ub->AddMerchToUserBlock(Market(kShares)->m_MerchsPtr[5], u"科技股", 1, false, false);
  ASSERT_TRUE(ShowUserBlock(r, u"科技股"));
  const int tab = r->m_iCurTab;
  tech.m_StrName = u"新材料";
  ASSERT_TRUE(ub->ModifyUserBlock(u"科技股", tech, false, true));
  ASSERT_NE(r->GetCurrentTabBlock(), nullptr);
  EXPECT_EQ(r->m_iCurTab, tab);
  EXPECT_EQ(r->GetCurrentTabBlock()->m_StrBlockName, CString(u"新材料"));
  EXPECT_EQ(r->GetGrid().GetRowCount(), 2);
  bool shown = false;
  for (int i = 0; i < r->GetTabBar().GetCount(); ++i)
    shown = shown || r->GetTabBar().GetTabsTitle(i).Find(u"新材料") >= 0;
  EXPECT_TRUE(shown);
  // another rename leaves the mark on that block only
  T_Block option = *ub->GetBlock(u"我的自选");
  option.m_StrName = u"常看";
  ASSERT_TRUE(ub->ModifyUserBlock(u"我的自选", option, false, true));
  EXPECT_EQ(ub->GetBlock(u"新材料")->m_iType, 0);
  EXPECT_EQ(ub->GetBlock(u"常看")->m_StrText, CString(u"我的自选"));
  EXPECT_EQ(r->GetCurrentTabBlock()->m_StrBlockName, CString(u"新材料"));
}

TEST_F(ReportCommands, AFailedDeletionNamesThreeMerchsAndClearingAsksFirst) {
  CIoViewReport* r = LoggedInReport();
  ASSERT_NE(r, nullptr);
  LoadBlocks(2);
  CMarket* m = Market(kShares);
  CArray<CMerch*> four;
  for (int i = 0; i < 4; ++i) four.Add(m->m_MerchsPtr[10 + i]);
  CString want;
  for (int i = 0; i < 3; ++i) want += u"[" + CUtilTool::GetInistance().GetMerchNameUseLanguage(*four[i]) + u"]";
  EXPECT_EQ(CIoViewReport::MerchListText(four), want + u"...");
  four.SetSize(3);
  EXPECT_EQ(CIoViewReport::MerchListText(four), want);

  // rows 11..13 of the market are in no user block: deleting them from the option block fails
  ASSERT_TRUE(ShowMarket(r, kShares));
  r->m_aTabInfos[r->m_iCurTab].m_iFirstRow = 10;
  r->ResetTabRange(r->m_iCurTab);
  r->FillTabRows();
  r->GetGrid().SetSelectedRange(1, 0, 3, r->GetGrid().GetColumnCount() - 1);
  r->DeleteSelectedFromUserBlock(CString());
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_GE(g_boxes[0].text.Find(LgConvertTS(want)), 0)
      << qtstr::ToUtf8(g_boxes[0].text);  // the box shows the current script

  // "清空" asks, naming the block; No keeps it, Yes empties it
  g_boxes.clear();
  r->ClearUserBlock(u"我的自选");
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_GE(g_boxes[0].text.Find(LgConvertTS(u"[我的自选]")), 0) << qtstr::ToUtf8(g_boxes[0].text);
  EXPECT_EQ(g_boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  CArray<CMerch*, CMerch*> left;
  CUserBlockManager::Instance()->GetMerchsInBlock(u"我的自选", left);
  EXPECT_EQ(left.GetSize(), 2);
  g_answer = IDYES;
  r->ClearUserBlock(u"我的自选");
  CUserBlockManager::Instance()->GetMerchsInBlock(u"我的自选", left);
  EXPECT_EQ(left.GetSize(), 0);
}

TEST_F(ReportCommands, ShiftUpMovesTheMerchUpWithoutReopeningTheTab) {
  CIoViewReport* r = LoggedInReport();
  ASSERT_NE(r, nullptr);
  LoadBlocks(6);
  ASSERT_TRUE(ShowUserBlock(r, u"我的自选"));
  CGridCtrl& g = r->GetGrid();
  ASSERT_EQ(g.GetRowCount(), 7);
  auto* third = reinterpret_cast<CMerch*>(g.GetItemData(3, 0));
  auto* second = reinterpret_cast<CMerch*>(g.GetItemData(2, 0));
  g.SetFocusCellRC(3, 1);
  g.SelectRow(3);
  BYTE keys[256] = {};
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  MSG msg{};
  msg.hwnd = g.m_hWnd;
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_UP;
  EXPECT_TRUE(r->PreTranslateMessage(&msg));
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  CArray<CMerch*, CMerch*> now;
  CUserBlockManager::Instance()->GetMerchsInBlock(u"我的自选", now);
  EXPECT_EQ(now[1], third);
  EXPECT_EQ(now[2], second);
  // a reopened tab would select its first row; the moved merch stays selected on its new row
  EXPECT_EQ(g.GetSelectedRowList().back(), 2);
  EXPECT_EQ(reinterpret_cast<CMerch*>(g.GetItemData(2, 0)), third);
  EXPECT_EQ(r->m_bReloadOnUserBlockChange, 1);
  // Ctrl+Up is not taken
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  msg.hwnd = nullptr;
  r->PreTranslateMessage(&msg);
  CUserBlockManager::Instance()->GetMerchsInBlock(u"我的自选", now);
  EXPECT_EQ(now[1], third);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}

// Delete in a user block tab removes the selected merch ("删除板块商品 DEL"), not the report.
TEST_F(ReportCommands, DeleteInAUserBlockTabRemovesTheSelectedMerch) {
  CIoViewReport* r = LoggedInReport();
  ASSERT_NE(r, nullptr);
  LoadBlocks(4);
  ASSERT_TRUE(ShowUserBlock(r, u"我的自选"));
  CGridCtrl& g = r->GetGrid();
  ASSERT_EQ(g.GetRowCount(), 5);
  auto* second = reinterpret_cast<CMerch*>(g.GetItemData(2, 0));
  g.SetFocusCellRC(2, 1);
  g.SelectRow(2);
  g.SetFocus();
  g.PostMessage(WM_KEYDOWN, VK_DELETE, 0);
  Pump();
  CArray<CMerch*, CMerch*> now;
  CUserBlockManager::Instance()->GetMerchsInBlock(u"我的自选", now);
  ASSERT_EQ(now.GetSize(), 3);
  for (INT_PTR i = 0; i < now.GetSize(); ++i) EXPECT_NE(now[i], second);
  ASSERT_TRUE(::IsWindow(r->m_hWnd));
  EXPECT_EQ(r->GetCurrentTabBlock()->m_eType, T_BlockDesc::EBTUser);
}

TEST_F(ReportCommands, LocatingTheLastOfFiveHundredMerchsShowsTheLastPage) {
  CBreed breed;
  CMarket market(breed);
  market.m_MarketInfo.m_iMarketType = 1;
  for (int i = 0; i < 500; ++i) {
    CMerchInfo info;
    info.m_iMarketId = 88;
    info.m_StrMerchCode.Format(u"L%03d", i);
    market.AddMerch(info);
  }
  CIoViewReport* r = MakeReport(900, 600);
  ASSERT_NE(r, nullptr);
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTSelect;
  d.m_StrBlockName = u"五百";
  for (int i = 0; i < 500; ++i) d.m_aMerchs.Add(market.m_MerchsPtr[i]);
  ASSERT_TRUE(r->ShowBlock(d, -1));
  r->SetTabRange(r->m_iCurTab, 0, 49);
  r->FillTabRows();
  r->SelectMerchRow(market.m_MerchsPtr[499]);
  EXPECT_EQ(r->m_aTabInfos[r->m_iCurTab].m_iFirstRow, 450);
  EXPECT_EQ(r->m_aTabInfos[r->m_iCurTab].m_iLastRow, 499);
  CGridCtrl& g = r->GetGrid();
  ASSERT_EQ(g.GetRowCount(), 51);
  EXPECT_EQ(reinterpret_cast<CMerch*>(g.GetItemData(50, 0)), market.m_MerchsPtr[499]);
  EXPECT_EQ(g.GetSelectedRowList().back(), 50);
  EXPECT_EQ(r->GetSelectedMerch(), market.m_MerchsPtr[499]);
  // one in the middle starts the page at itself
  r->SelectMerchRow(market.m_MerchsPtr[120]);
  EXPECT_EQ(r->m_aTabInfos[r->m_iCurTab].m_iFirstRow, 120);
}

TEST_F(ReportCommands, TheIndexMerchOfAMarket) {
  CMerchManager& mm = m_pHarness->Center().GetMerchManager();
  auto* sz = new CBreed;
  sz->m_iBreedId = 1;
  auto* hk = new CBreed;
  hk->m_iBreedId = 3;
  mm.AddBreed(sz);
  mm.AddBreed(hk);
  auto market = [&](CBreed* b, int id, std::vector<const char16_t*> codes) {
    auto* m = new CMarket(*b);
    m->m_MarketInfo.m_iMarketId = id;
    b->AddMarket(m);
    for (const char16_t* c : codes) {
      CMerchInfo info;
      info.m_iMarketId = id;
      info.m_StrMerchCode = c;
      m->AddMerch(info);
    }
    return m;
  };
  CMarket* m1000 = market(sz, 1000, {u"399001", u"000002", u"399101"});
  CMarket* m1004 = market(sz, 1004, {u"300002", u"300001"});
  CMarket* m20000 = market(hk, 20000, {u"HSCACI", u"00700"});
  CMarket* m21000 = market(hk, 21000, {u"HSI", u"00005"});
  mm.m_mapBreedIndex.clear();
  CIoViewReport* r = MakeReport(400, 300);
  ASSERT_NE(r, nullptr);
  auto code = [&](CMarket* m) {
    CMerch* p = r->GetMarketIndexMerch(m->m_MerchsPtr[1]);
    return p ? p->m_StrMerchCode : CString(u"none");
  };
  EXPECT_EQ(code(m1004), CString(u"399101"));
  EXPECT_EQ(code(m1000), CString(u"399001"));
  EXPECT_EQ(code(m20000), CString(u"HSCACI"));
  EXPECT_EQ(code(m21000), CString(u"HSI"));
  // one rule whichever way the report is asked
  CIoViewBase* base = r;
  EXPECT_EQ(base->GetMarketIndexMerch(m20000->m_MerchsPtr[1]), r->GetMarketIndexMerch(m20000->m_MerchsPtr[1]));
  EXPECT_EQ(base->GetMarketIndexMerch(m1004->m_MerchsPtr[1])->m_StrMerchCode, CString(u"399101"));
}

TEST_F(ReportCommands, ASelectedRowShowsItsMarketsIndexBesideTheReportAndTheFrameShowsSetsThroughThePort) {
  CIoViewReport* r = LoggedInReport();
  ASSERT_NE(r, nullptr);
  CMerchManager& mm = m_pHarness->Center().GetMerchManager();
  auto* sz = new CBreed;
  sz->m_iBreedId = 1;
  mm.AddBreed(sz);
  auto* m1000 = new CMarket(*sz);
  m1000->m_MarketInfo.m_iMarketId = 1000;
  sz->AddMarket(m1000);
  auto* m1004 = new CMarket(*sz);
  m1004->m_MarketInfo.m_iMarketId = 1004;
  m1004->m_MarketInfo.m_StrCnName = u"创新板";
  sz->AddMarket(m1004);
  for (auto [m, c] : {std::pair{m1000, u"399101"}, {m1004, u"300002"}, {m1004, u"300001"}}) {
    CMerchInfo info;
    info.m_iMarketId = m->m_MarketInfo.m_iMarketId;
    info.m_StrMerchCode = c;
    m->AddMerch(info);
  }
  mm.m_mapBreedIndex.clear();
  // the frame reaches the report through the port
  CReportPort* port = CReportPort::Get();
  ASSERT_NE(port, nullptr);
  EXPECT_TRUE(port->IsReport(r));
  EXPECT_FALSE(port->IsReport(nullptr));
  EXPECT_FALSE(port->IsLocked(r));
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTMarket;
  d.m_iMarketId = 1004;
  ASSERT_TRUE(port->ShowBlockEx(r, d, -1, 1));
  ASSERT_EQ(r->GetCurrentTabBlock()->m_iMarketId, 1004);
  ASSERT_GE(r->GetGrid().GetRowCount(), 2);
  std::unique_ptr<CIoViewBase> fresh(port->MakeFreshReport());
  EXPECT_TRUE(port->IsReport(fresh.get()));
  // a row chosen in the grid: the charts follow the market's index, the group the merch
  m_Link.indexes.clear();
  m_Link.linked.clear();
  NM_GRIDVIEW nm{};
  nm.hdr.hwndFrom = r->GetGrid().GetSafeHwnd();
  nm.hdr.idFrom = CIoViewReport::kIdGrid;
  nm.hdr.code = static_cast<UINT>(-101);
  nm.iRow = 1;
  r->SendMessage(WM_NOTIFY, CIoViewReport::kIdGrid, reinterpret_cast<LPARAM>(&nm));
  auto* row = reinterpret_cast<CMerch*>(r->GetGrid().GetItemData(1, 0));
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(m_Link.indexes.size(), 1u);
  EXPECT_EQ(m_Link.indexes[0]->m_StrMerchCode, CString(u"399101"));
  ASSERT_EQ(m_Link.linked.size(), 1u);
  EXPECT_EQ(m_Link.linked[0], row);
}

// What the next input dialog is given: each entry is typed in turn and
// confirmed; "<cancel>" cancels.
std::vector<CString> g_typed, g_posted;
HHOOK g_hook = nullptr;
std::vector<CString> g_shownTexts;
LRESULT CALLBACK TypeIntoDialog(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const HWND h = reinterpret_cast<HWND>(wParam);
    if (::GetDlgItem(h, CDlgInputShowName::kIdValue)) {
      CString prompt, value;
      CWnd::FromHandle(h)->GetDlgItemText(CDlgInputShowName::kIdValue, value);
      g_shownTexts.push_back(value);
      CWnd::FromHandle(h)->GetDlgItemText(CDlgInputShowName::kIdPrompt, prompt);
      g_shownTexts.push_back(prompt);
      // typed through the queue, after the dialog's own start; a refused
      // answer leaves the dialog open for the next one
      g_posted = g_typed;
      g_typed.clear();
      const HWND edit = ::GetDlgItem(h, CDlgInputShowName::kIdValue);
      for (const CString& t : g_posted) {
        if (t == u"<cancel>") {
          ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        } else {
          ::PostMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.GetString()));
          ::PostMessage(h, WM_COMMAND, IDOK, 0);
        }
      }
    }
  }
  return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

TEST_F(ReportCommands, ThePagingPeriodIsAskedAndOnlyFourToSixtySecondsAreTaken) {
  CIoViewReport* r = MakeReport(600, 400);
  ASSERT_NE(r, nullptr);
  r->SetAutoPagePeriod(8);
  g_hook = ::SetWindowsHookEx(WH_CBT, TypeIntoDialog, nullptr, 0);
  struct T_Case {
    const char16_t* typed;
    int period;
    size_t boxes;
  };
  // clang-format off
  const T_Case cases[] = {
    {u"15", 15, 0},
    {u"3", 15, 1},
    {u"61", 15, 1},
    {u"<cancel>", 15, 0},
    {u"60", 60, 0},
  };
  // clang-format on
  for (const T_Case& c : cases) {
    SCOPED_TRACE(qtstr::ToUtf8(CString(c.typed)));
    g_boxes.clear();
    g_shownTexts.clear();
    g_typed = {c.typed};
    r->SendMessage(WM_COMMAND, 35164, 0);
    EXPECT_EQ(r->GetAutoPagePeriod(), c.period);
    EXPECT_EQ(g_boxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(g_boxes[0].text, LgConvertTS(u"您输入的时间不符合要求，被忽略!"));
    }
    ASSERT_EQ(g_shownTexts.size(), 2u);
    EXPECT_EQ(g_shownTexts[1], CString(u"请输入自动翻页时间[4-60秒]"));
  }
  // the dialog starts with the current period; an empty answer keeps it open
  g_boxes.clear();
  g_shownTexts.clear();
  g_typed = {u"", u"<cancel>"};
  r->SendMessage(WM_COMMAND, 35164, 0);
  EXPECT_EQ(g_shownTexts[0], CString(u"60"));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, LgConvertTS(u"您不能输入空的字串！"));
  EXPECT_EQ(r->GetAutoPagePeriod(), 60);
  ::UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
}

// Each click waits for its answer to reach the grid, as a user's clicks do: a click made while an identical
// request is still pending is covered by it in the data centre and sends nothing of its own.
TEST_F(ReportCommands, ASelectionTabOnlyTogglesItsSortDirection) {
  CIoViewReport* r = LoggedInReport();
  ASSERT_NE(r, nullptr);
  CMarket* m = Market(kShares);
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTSelect;
  d.m_StrBlockName = u"选股结果";
  for (int i = 0; i < 30; ++i) d.m_aMerchs.Add(m->m_MerchsPtr[i * 2]);
  ASSERT_TRUE(r->ShowBlock(d, -1));
  Pump();
  const int col = ColumnOf(r, 6);
  ASSERT_GE(col, 0);
  std::vector<int> dirs;
  for (int click = 0; click < 4; ++click) {
    const int before = m_pServer->RequestCount(154);
    CCellID c(0, col);
    r->OnFixedRowClick(&c);
    ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return m_pServer->RequestCount(154) > before; }, 30000));
    const std::string body = m_pServer->RequestsOf(154).back().body;
    const int desc = static_cast<uint8_t>(body[3]);
    dirs.push_back(desc);
    EXPECT_TRUE(r->m_bReportRefresh);
    // the answer sorts the grid the way the request asked
    EXPECT_TRUE(calchubtest::CCalchubHarness::PumpUntil([&] { return !r->GetGrid().GetSortAscending() == (desc != 0); },
                                                        30000))
        << "click " << click;
  }
  EXPECT_EQ(dirs, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(ReportCommands, ADropInTheCustomGridReordersTheBlockItShows) {
  ASSERT_TRUE(LogInToOwnServer());
  CMarket* m = Market(kShares);
  std::string body =
      "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='qintor' data='workspace'>"
      "<block name='我的自选' hotkey='wdzx' color='11755318' head='1' server='0'></block>"
      "<block name='科技股' hotkey='kjg' color='11755318' head='1' server='0'>";
  for (int i = 0; i < 5; ++i)
    body += "<merch market='1' code='" + qtstr::ToUtf8(m->m_MerchsPtr[i]->m_StrMerchCode) + "'/>";
  body += "</block></XMLDATA>";
  ASSERT_TRUE(CUserBlockManager::Instance()->LoadFromBytes(body, &m_pHarness->Center().GetMerchManager()));
  CIoViewReport* r = MakeReport(900, 600, "<IoView IoViewType=\"IoViewReport\" SHOWTAB=\"1\" SHOWCUSTOMGRID=\"1\"/>");
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(ShowMarket(r, kShares));
  r->OpenCustomGrid();
  Pump();
  CGridCtrl& c = r->GetCustomGrid();
  ASSERT_EQ(c.GetRowCount(), 6);
  EXPECT_EQ(r->m_TabInfoCustom.m_BlockDesc.m_StrBlockName, CString(u"科技股"));
  auto at = [&](int row) {
    CRect rc;
    c.GetCellRect(row, 1, &rc);
    CPoint p = rc.CenterPoint();
    c.ClientToScreen(&p);
    ::SetCursorPos(p.x, p.y);
  };
  at(4);
  ASSERT_TRUE(r->CanDragRows());
  r->BeginRowDrag(false);
  EXPECT_EQ(r->m_pDragMerch, m->m_MerchsPtr[3]);
  EXPECT_EQ(r->m_bDragInCustomGrid, 1);
  at(1);
  r->DropDraggedRow();
  CArray<CMerch*, CMerch*> now;
  CUserBlockManager::Instance()->GetMerchsInBlock(u"科技股", now);
  ASSERT_EQ(now.GetSize(), 5);
  EXPECT_EQ(now[0], m->m_MerchsPtr[3]);
  EXPECT_EQ(now[1], m->m_MerchsPtr[0]);
  EXPECT_EQ(reinterpret_cast<CMerch*>(c.GetItemData(1, 0)), m->m_MerchsPtr[3]);
  // a drop that follows a cancelled drag leaves the block alone
  r->BeginRowDrag(true);
  at(5);
  r->DropDraggedRow();
  CUserBlockManager::Instance()->GetMerchsInBlock(u"科技股", now);
  EXPECT_EQ(now[0], m->m_MerchsPtr[3]);
}

}  // namespace

namespace {

CString MenuText(HMENU h, int pos) {
  char16_t buf[64] = {};
  ::GetMenuStringW(h, static_cast<UINT>(pos), buf, 64, MF_BYPOSITION);
  return CString(buf);
}

TEST_F(ReportCommands, TheTopBarBlockMenuListsCollectionsOrUserBlocksAndAKindSevenButtonOpensItsBlock) {
  ASSERT_TRUE(LogInToOwnServer());
  LoadBlocks(3);
  CMarket* m = Market(kShares);
  CArray<CMerch*, CMerch*> some;
  for (int i = 0; i < 5; ++i) some.Add(m->m_MerchsPtr[i]);
  CBlockConfig* bc = CBlockConfig::Instance();
  // beside the server's collections (2 holds its market classes): one more class block in 2, a
  // collection of class blocks and one of a plain block
  ASSERT_NE(bc->GetBlockCollectionById(2), nullptr);
  ASSERT_TRUE(bc->AddBlock(2, 4300, u"东岭", CBlockInfo::EBTMarketClass, some));
  ASSERT_TRUE(bc->AddCollection(3, u"市场分类", false, true));
  ASSERT_TRUE(bc->AddBlock(3, 4100, u"示例板块", CBlockInfo::EBTMarketClass, some));
  ASSERT_TRUE(bc->AddBlock(3, 4101, u"很长很长的板块名字", CBlockInfo::EBTMarketClass, some));
  ASSERT_TRUE(bc->AddCollection(95, u"自设概念"));
  ASSERT_TRUE(bc->AddBlock(95, 4200, u"云帆概念", CBlockInfo::EBTNormal, some));
  bc->Done();
  CIoViewReport* r = MakeReport(900, 600, "<IoView IoViewType=\"IoViewReport\"/>");  // the default class
  ASSERT_NE(r, nullptr);
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTBlockLogic;
  d.m_iMarketId = 4101;
  d.m_StrBlockName = u"很长很长的板块名字";
  d.m_aMerchs.Copy(some);
  ASSERT_TRUE(r->ShowBlock(d, -1));
  Pump();

  // every collection but 2 whose first block is a user or market-class block
  T_TopTabbarItem all;
  all.btnType = 3;
  all.BlockType = 4;
  all.Blockid = -1;
  CMenu collections;
  ASSERT_TRUE(r->BuildTopTabbarBlockMenu(collections, all));
  ASSERT_EQ(collections.GetMenuItemCount(), 1);
  EXPECT_EQ(MenuText(collections.GetSafeHmenu(), 0), LgConvertTS(u"市场分类"));
  HMENU blocks = ::GetSubMenu(collections.GetSafeHmenu(), 0);
  ASSERT_NE(blocks, nullptr);
  ASSERT_EQ(::GetMenuItemCount(blocks), 2);
  EXPECT_EQ(::GetMenuItemID(blocks, 0), 21000u + 4100);
  EXPECT_EQ(MenuText(blocks, 1), CString(u"很长很长的板..."));
  EXPECT_TRUE(::GetMenuState(blocks, 21000 + 4101, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(::GetMenuState(blocks, 21000 + 4100, MF_BYCOMMAND) & MF_CHECKED);
  // one collection's blocks directly; a collection that does not exist gives none
  T_TopTabbarItem one = all;
  one.Blockid = 95;
  CMenu five;
  ASSERT_TRUE(r->BuildTopTabbarBlockMenu(five, one));
  EXPECT_EQ(five.GetMenuItemID(0), 21000u + 4200);
  one.Blockid = 9;
  CMenu none;
  EXPECT_FALSE(r->BuildTopTabbarBlockMenu(none, one));

  // the user blocks but the option block, then the block settings
  T_TopTabbarItem user;
  user.btnType = 3;
  user.BlockType = 1;
  CMenu users;
  ASSERT_TRUE(r->BuildTopTabbarBlockMenu(users, user));
  const CString option = CUserBlockManager::Instance()->GetUserOptionsBlockName();
  std::vector<CString> texts;
  for (int i = 0; i < static_cast<int>(users.GetMenuItemCount()); ++i) texts.push_back(MenuText(users.GetSafeHmenu(), i));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(users.GetMenuItemID(users.GetMenuItemCount() - 1), 32912u);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), LgConvertTS(option)), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), LgConvertTS(u"科技股")), 1);

  // kind 7 opens its block without a menu, in the class's first tab
  T_TopTabbarItem seven;
  seven.btnType = 3;
  seven.BlockType = 7;
  seven.Blockid = 4100;
  CMenu no;
  EXPECT_FALSE(r->BuildTopTabbarBlockMenu(no, seven));
  EXPECT_EQ(r->m_iCurTab, 0);
  ASSERT_NE(r->GetCurrentTabBlock(), nullptr);
  EXPECT_EQ(r->GetCurrentTabBlock()->m_iMarketId, 4100);
}

}  // namespace
