// The synchronisation view: the cells of a merch's row by column type, and
// a block kept in the worker's workbook from the real data centre logged in
// to the loopback quote server, until the user closes the program.
#include "IoViewSyncExcel.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "DlgSyncExcel.h"
#include "ExcelSyncHooks.h"
#include "ExcelTestSupport.h"
#include "FinanceData.h"
#include "GoldenImage.h"
#include "Market.h"
#include "Merch.h"
#include "NewMenu.h"
#include "QintorApp.h"
#include "QuoteServer.h"
#include "ReportScheme.h"
#include "SkinManager.h"
#include "SyncExcelThread.h"
#include "UiPump.h"
#include "WindowInput.h"
#include "WindowPicture.h"

namespace {

using calchubtest::CCalchubHarness;
using exceltest::ExcelTest;

constexpr uint32_t kViewWait = 30000;

class SyncExcelLayout : public ExcelTest {
 protected:
  CMerch* Quoted(int market, const char16_t* code) {
    CMerch* m = Merch(market, code);
    if (m && !m->m_pRealtimePrice) m->m_pRealtimePrice = new CRealtimePrice();
    return m;
  }
  CIoViewSyncExcel m_view;
};

TEST_F(SyncExcelLayout, CellsByColumnType) {
  CMerch* stock = Quoted(1, u"600000");
  CMerch* future = Quoted(2005, u"IFX1");
  ASSERT_TRUE(stock && future);
  CRealtimePrice& p = *stock->m_pRealtimePrice;
  p.m_fPricePrevClose = 10.f;
  p.m_fPriceNew = 10.5f;
  p.m_fPriceHigh = 11.f;
  p.m_fPriceLow = 9.5f;
  p.m_fPriceOpen = 0.f;
  p.m_fVolumeTotal = 0.f;
  p.m_fQuoteValue2 = 0.8f;  // the volume ratio
  p.m_astBuyLevels[0].m_fPrice = 9.9f;
  p.SetExtIntValue(2);  // the report quarter
  *future->m_pRealtimePrice = p;
  future->m_pRealtimePrice->m_fHoldCur = 120.f;
  *stock->m_pFinanceDataNew = CFinanceDataNew();  // all zero
  struct Case {
    CMerch* merch;
    int type;
    const char16_t* text;
    bool hasColor;
    COLORREF clr;
  };
  // clang-format off
  const Case cases[] = {
    {stock, 0, u"4", false, 0},
    {stock, 1, u"600000", false, 0},
    {stock, 3, u"10.00", true, 0x7F7F7F},   // previous close against itself: flat
    {stock, 6, u"10.50", true, 0x0000E1},   // above the reference: rise, no sign
    {stock, 28, u"9.90", true, 0x007F00},   // below: fall, no sign
    {stock, 5, u"", true, 0x7F7F7F},        // a zero open: empty, flat
    {stock, 11, u"-", true, 0x008080},      // a zero volume: "-" in the volume colour
    {stock, 14, u"0.50", true, 0x0000E1},   // a change loses its "+"
    {stock, 15, u"5.00", true, 0x0000E1},
    {stock, 13, u"-", false, 0},            // a futures column of a stock
    {future, 13, u"120", true, 0x008080},
    {stock, 17, u"0.80", false, 0},         // a ratio below 1 is no fall
    {stock, 83, u"-\u3222", false, 0},      // quarter 2
    {stock, 73, u"", false, 0},             // no index record yet
    {stock, 20, u" -", false, 0},           // a type without a form
    {stock, 200, u" -", false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    const CIoViewSyncExcel::T_CellOut out = m_view.MakeCell(c.type, c.merch, 3, false);
    EXPECT_EQ(exceltest::U8(out.StrText), qtsys::WideToUtf8(c.text)) << c.type;
    EXPECT_EQ(out.bHasColor, c.hasColor) << c.type;
    if (c.hasColor) { EXPECT_EQ(out.clr, c.clr) << c.type; }
  }
  // a fall keeps its "-" in a change, loses it in a price
  p.m_fPriceNew = 9.5f;
  EXPECT_EQ(exceltest::U8(m_view.MakeCell(14, stock, 0, false).StrText), "-0.50");
  EXPECT_EQ(exceltest::U8(m_view.MakeCell(6, stock, 0, false).StrText), "9.50");
  // quarter 5 has no mark
  p.SetExtIntValue(5);
  EXPECT_EQ(exceltest::U8(m_view.MakeCell(83, stock, 0, false).StrText), "-");
}

class SyncExcelView : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    m_main = std::make_unique<CWnd>();
    ASSERT_TRUE(m_main->CreateEx(0, u"STATIC", u"主窗口", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    m_app->m_pMainWnd = m_main.get();
    // logged in to the market's quote server
    m_pQuotes = std::make_unique<peers::QuoteServer>();
    ASSERT_TRUE(m_pQuotes->Start());
    m_pFrame = std::make_unique<calchubtest::CFrameStandIn>(m_harness->Center());
    ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_harness->Center(), {m_pQuotes.get()}, *m_pFrame));
  }
  void TearDown() override {
    m_pFrame.reset();
    m_pQuotes.reset();
    CIoViewSyncExcel::StopSyncThread();
    CIoViewSyncExcel::DestroyInstance();
    m_app->m_pMainWnd = nullptr;
    m_main->DestroyWindow();
    m_main.reset();
    ExcelTest::TearDown();
  }
  // Runs on the worker with a cell of a sheet of its workbook; false without the sheet.
  static bool OnCell(const CString& sheet, int row, int col, const std::function<void(excel::Range&&)>& fn) {
    CSyncExcelThread* t = CSyncExcelThread::PeekSyncThread();
    bool found = false;
    if (t) t->RunOnWorker([&] {
        bool created = false;
        SCODE code = 0;
        excel::_Worksheet s;
        CString address;
        GetSheetCellName(row, col, address);
        if ((found = t->FindOrCreateSheet(sheet, s, false, created, code))) fn(s.GetRange(COleVariant(address)));
      });
    return found;
  }
  // The text of a cell of a sheet in the worker's workbook; "?" without the sheet.
  std::string Cell(const CString& sheet, int row, int col) {
    std::string out = "?";
    OnCell(sheet, row, col, [&](excel::Range&& r) { out = exceltest::U8(r.GetText().ToText()); });
    return out;
  }
  // The value of a cell: its kind (VT_R8 a number) and its text.
  COleVariant Value(const CString& sheet, int row, int col) {
    COleVariant out;
    OnCell(sheet, row, col, [&](excel::Range&& r) { out = r.GetValue2(); });
    return out;
  }
  std::unique_ptr<CWnd> m_main;
  std::unique_ptr<peers::QuoteServer> m_pQuotes;
  std::unique_ptr<calchubtest::CFrameStandIn> m_pFrame;
};

TEST_F(SyncExcelView, ABlockFollowsItsQuotesUntilTheProgramIsClosed) {
  CCenterManager& c = m_harness->Center();
  CMerch* a = Merch(1, u"600000");
  CMerch* b = Merch(1, u"600001");
  CMerch* d = Merch(1, u"600002");
  ASSERT_TRUE(a && b && d);
  CIoViewSyncExcel* view = CIoViewSyncExcel::GetInstance();
  ASSERT_TRUE(view && view->GetSafeHwnd());
  EXPECT_EQ(view->GetCenterManager(), &c);
  T_Block block;
  block.m_StrName = u"自选股";
  block.m_iHead = 1;
  block.m_aMerchs.Add(a);
  block.m_aMerchs.Add(b);
  view->AddSyncBlock(block);
  view->AddSyncBlock(block);  // twice before the program is ready: one pending block
  EXPECT_EQ(view->GetPendingBlocks().GetSize(), 1);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view->GetSyncBlocks().GetSize() == 1; }, kViewWait));
  CArray<CString, CString&> names;
  const int columns = CIoViewSyncExcel::GetBlockHeadNames(&names, 1);
  ASSERT_GT(columns, 2);
  // the header and a row per merch, once their quotes are there
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return Cell(u"自选股", 2, 2) == "600000" && Cell(u"自选股", 3, 2) == "600001"; }, kViewWait));
  EXPECT_EQ(Cell(u"自选股", 1, 1), exceltest::U8(names[0]));
  // the same block again changes nothing; with one more merch its row comes below
  view->AddSyncBlock(block);
  EXPECT_EQ(view->GetSyncBlocks()[0].m_aMerchs.GetSize(), 2);
  block.m_aMerchs.Add(d);
  view->AddSyncBlock(block);
  EXPECT_EQ(view->GetSyncBlocks()[0].m_aMerchs.GetSize(), 3);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return Cell(u"自选股", 4, 2) == "600002"; }, kViewWait));
  // a merch listed twice: a new quote rewrites both of its rows
  T_Block twice;
  twice.m_StrName = u"两次";
  twice.m_iHead = 1;
  twice.m_aMerchs.Add(a);
  twice.m_aMerchs.Add(b);
  twice.m_aMerchs.Add(a);
  view->AddSyncBlock(twice);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return Cell(u"两次", 4, 2) == "600000"; }, kViewWait));
  int priceColumn = 0;
  for (INT_PTR i = 0; i < names.GetSize() && !priceColumn; ++i)
    if (CReportScheme::Instance()->GetReportHeaderEType(names[i]) == 6) priceColumn = static_cast<int>(i) + 1;
  ASSERT_GT(priceColumn, 0);
  CSyncExcelThread::PeekSyncThread()->RunOnWorker([&] {
    bool created = false;
    SCODE code = 0;
    excel::_Worksheet s;
    CString address;
    GetSheetCellName(4, priceColumn, address);
    if (CSyncExcelThread::PeekSyncThread()->FindOrCreateSheet(u"两次", s, false, created, code))
      s.GetRange(COleVariant(address)).SetValue2(COleVariant(u"typed"));
  });
  const float before = a->m_pRealtimePrice ? a->m_pRealtimePrice->m_fPriceNew : 0.f;
  int steps = 0;
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] {
        if (++steps % 20 == 0) m_pQuotes->StepMarket();
        return a->m_pRealtimePrice && a->m_pRealtimePrice->m_fPriceNew != before &&
               Cell(u"两次", 4, priceColumn) != "typed";
      },
      kViewWait));
  EXPECT_EQ(Cell(u"两次", 4, priceColumn), Cell(u"两次", 2, priceColumn));
  // values are numbers (a fall no negative price), codes texts, one kind per column
  int changeColumn = 0;
  for (INT_PTR i = 0; i < names.GetSize() && !changeColumn; ++i)
    if (CReportScheme::Instance()->GetReportHeaderEType(names[i]) == 14) changeColumn = static_cast<int>(i) + 1;
  for (int row = 2; row <= 4; ++row) {
    CMerch* m = row == 3 ? b : row == 4 ? d : a;
    const COleVariant price = Value(u"自选股", row, priceColumn);
    ASSERT_EQ(VT_R8, price.vt) << row;
    EXPECT_GT(price.dblVal, 0) << row;
    EXPECT_NEAR(m->m_pRealtimePrice->m_fPriceNew, price.dblVal, 0.006) << row;
    EXPECT_EQ(VT_BSTR, Value(u"自选股", row, 2).vt) << "a code is a text";
    if (changeColumn) {
      const COleVariant change = Value(u"自选股", row, changeColumn);
      const float ref = m->m_pRealtimePrice->m_fPricePrevClose;
      if (change.vt == VT_R8 && ref != 0) { EXPECT_NEAR(m->m_pRealtimePrice->m_fPriceNew - ref, change.dblVal, 0.006); }
    }
  }
  // the user closes the program: the next check empties the synchronisation and the worker ends
  CSyncExcelThread::PeekSyncThread()->RunOnWorker([] { QtCloseExcelWindows(); });
  CSyncExcelThread::PeekSyncThread()->PostCheckSheets();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return view->GetSyncBlocks().IsEmpty() && !CSyncExcelThread::PeekSyncThread(); }, kViewWait));
  EXPECT_EQ(QtRunningExcelCount(), m_running);
  // each block's start said where the workbook is, and nothing else was said
  ASSERT_FALSE(Boxes().empty());
  for (const exceltest::Box& b : Boxes()) {
    EXPECT_EQ(0u, b.text.rfind(u"已同步到Excel文件:\r\n", 0)) << exceltest::U8(CString(b.text.c_str()));
    EXPECT_NE(std::u16string::npos, b.text.find(u"同步到Excel数据.xlsx")) << exceltest::U8(CString(b.text.c_str()));
  }
}

// The dialog as a user meets it: what it shows when it comes up, then a right
// click on an item, the menu's one entry chosen or the menu left by Escape, and
// OK or Cancel.
struct T_DialogScript {
  int item = 0;        // 0: none; 1: the first block's first merch; 2: the second block; -1: empty space
  bool choose = true;  // the menu's entry, else Escape
  bool ok = true;
  std::vector<CString> titles;  // on arrival, after the click
  std::vector<CString> items;   // the tree on arrival, "  " before a merch
  const char* picture = nullptr;  // saved after the click
} g_script;
HHOOK g_dialogHook = nullptr;

void ListTree(CTreeCtrl& tree, std::vector<CString>& out) {
  for (HTREEITEM b = tree.GetRootItem(); b; b = tree.GetNextSiblingItem(b)) {
    out.push_back(tree.GetItemText(b));
    for (HTREEITEM m = tree.GetChildItem(b); m; m = tree.GetNextSiblingItem(m))
      out.push_back(u"  " + tree.GetItemText(m));
  }
}

LRESULT CALLBACK ScriptSyncDialog(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const HWND h = reinterpret_cast<HWND>(wParam);
    auto* dlg = dynamic_cast<CDlgSyncExcel*>(CWnd::FromHandlePermanent(h));
    if (dlg && g_script.titles.empty()) {
      CString title;
      dlg->GetWindowText(title);
      g_script.titles.push_back(title);
      CTreeCtrl& tree = dlg->GetTree();
      ListTree(tree, g_script.items);
      HTREEITEM target = nullptr;
      if (g_script.item == 1) {
        tree.Expand(tree.GetRootItem(), TVE_EXPAND);  // the user opens the block first
        target = tree.GetChildItem(tree.GetRootItem());
      }
      if (g_script.item == 2) target = tree.GetNextSiblingItem(tree.GetRootItem());
      CRect rc;
      tree.GetClientRect(&rc);
      CPoint at(rc.right - 4, rc.bottom - 4);  // below the items
      if (target && tree.GetItemRect(target, &rc, TRUE)) at = rc.CenterPoint();
      if (g_script.item != 0) {
        CPoint screen = at;
        tree.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        // the queue runs them after the dialog's start: the click opens the
        // menu, whose loop takes the keys
        ::PostMessage(tree.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        ::PostMessage(tree.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        if (g_script.choose) {
          ::PostMessage(h, WM_KEYDOWN, VK_DOWN, 0);
          ::PostMessage(h, WM_KEYDOWN, VK_RETURN, 0);
        } else {
          ::PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0);
        }
      }
      ::PostMessage(h, WM_APP + 77, 0, 0);  // marks the point after the click
      ::PostMessage(h, WM_COMMAND, g_script.ok ? IDOK : IDCANCEL, 0);
    }
  }
  return ::CallNextHookEx(g_dialogHook, code, wParam, lParam);
}

HHOOK g_filterHook = nullptr;
LRESULT CALLBACK NoteTitleAfterClick(int code, WPARAM wParam, LPARAM lParam) {
  const auto* m = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && m && m->message == WM_APP + 77) {
    CString title;
    CWnd* dlg = CWnd::FromHandle(m->hwnd);
    dlg->GetWindowText(title);
    g_script.titles.push_back(title);
    if (g_script.picture) {
      const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
      std::filesystem::create_directories(out);
      dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      EXPECT_TRUE(QtSaveWindowImage(m->hwnd, (out / g_script.picture).u16string().c_str()));
      EXPECT_TRUE(qtest::MatchesGolden(out / g_script.picture, "term_excel/sync-dialog", {16, 120}));
    }
  }
  return ::CallNextHookEx(g_filterHook, code, wParam, lParam);
}

TEST_F(SyncExcelView, TheFramesCommandShowsTheBlocksAndARightClickRemovesAMerchOrABlock) {
  CMerch* a = Merch(1, u"600000");
  CMerch* b = Merch(1, u"600001");
  ASSERT_TRUE(a && b);
  CIoViewSyncExcel* view = CIoViewSyncExcel::GetInstance();
  ASSERT_NE(view, nullptr);
  T_Block mine, other;
  mine.m_StrName = u"我的板块";
  mine.m_iHead = 1;
  mine.m_aMerchs.Add(a);
  mine.m_aMerchs.Add(b);
  other.m_StrName = u"另一板块";
  other.m_iHead = 1;
  other.m_aMerchs.Add(b);
  view->AddSyncBlock(mine);
  view->AddSyncBlock(other);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view->GetSyncBlocks().GetSize() == 2; }, kViewWait));
  auto names = [&] {
    std::vector<CString> out;
    for (INT_PTR i = 0; i < view->GetSyncBlocks().GetSize(); ++i) {
      const T_Block& k = view->GetSyncBlocks()[i];
      out.push_back(k.m_StrName);
      for (CMerch* m : k.m_aMerchs) out.push_back(u"  " + m->m_StrMerchCode);
    }
    return out;
  };
  const std::vector<CString> before = names();
  g_dialogHook = ::SetWindowsHookEx(WH_CBT, ScriptSyncDialog, nullptr, 0);
  g_filterHook = ::SetWindowsHookEx(WH_GETMESSAGE, NoteTitleAfterClick, nullptr, 0);
  struct T_Case {
    int item;
    bool choose, ok;
    const char16_t* after;  // the title after the click
    std::vector<CString> kept;
  };
  // clang-format off
  const T_Case cases[] = {
    {-1, true, true, u"Excel同步管理(2-3)", before},         // empty space: nothing
    {1, false, true, u"Excel同步管理(2-3)", before},         // the menu left: nothing
    {1, true, false, u"Excel同步管理(2-2)", before},         // removed, then cancelled
    {0, true, true, u"Excel同步管理(2-3)", before},          // OK without a change
    {1, true, true, u"Excel同步管理(2-2)", {u"我的板块", u"  600001", u"另一板块", u"  600001"}},
    {2, true, true, u"Excel同步管理(1-1)", {u"我的板块", u"  600001"}},
  };
  // clang-format on
  T_DialogScript first;
  for (const T_Case& t : cases) {
    if (&t == &cases[1]) first = g_script;
    g_script = T_DialogScript();
    g_script.item = t.item;
    g_script.choose = t.choose;
    g_script.ok = t.ok;
    if (t.item == 1 && !t.ok) g_script.picture = "excel_sync_dialog.png";
    GetExcelSyncHooks().pfnShowDialog();
    ASSERT_EQ(g_script.titles.size(), 2u) << t.item;
    EXPECT_EQ(exceltest::U8(g_script.titles[1]), qtsys::WideToUtf8(t.after)) << t.item << t.choose << t.ok;
    // a changed list is laid out again once the program has the sheets
    CCalchubHarness::PumpUntil([&] { return names() == t.kept && view->GetPendingBlocks().IsEmpty(); }, kViewWait);
    EXPECT_EQ(names(), t.kept) << t.item << t.choose << t.ok;
  }
  ::UnhookWindowsHookEx(g_filterHook);
  ::UnhookWindowsHookEx(g_dialogHook);
  // what the dialog shows on arrival: blocks and the merchs' names, counts in the title
  ASSERT_FALSE(first.titles.empty());
  EXPECT_EQ(exceltest::U8(first.titles[0]), "Excel同步管理(2-3)");
  ASSERT_EQ(first.items.size(), 5u);
  EXPECT_EQ(first.items[0], CString(u"我的板块"));
  EXPECT_EQ(first.items[1], u"  " + a->m_StrMerchName);
  // a block left out is laid out afresh when it comes back; the kept one keeps its rows
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return Cell(u"我的板块", 2, 2) == "600001"; }, kViewWait));
  GetExcelSyncHooks().pfnShutdown();
  EXPECT_EQ(CIoViewSyncExcel::PeekInstance(), nullptr);
  EXPECT_EQ(CSyncExcelThread::PeekSyncThread(), nullptr);
}

TEST(DlgSyncExcel, AChoiceChangesWhenABlockOrAMerchDiffersNotWithItsOrder) {
  CBreed breed;
  CMarket market(breed);
  CMerch x(market), y(market), yCopy(market);  // yCopy: another object of the same merch
  x.m_StrMerchCode = u"600000";
  y.m_StrMerchCode = u"600001";
  yCopy.m_StrMerchCode = u"600001";
  auto block = [](const char16_t* name, std::initializer_list<CMerch*> merchs) {
    T_Block b;
    b.m_StrName = name;
    for (CMerch* m : merchs) b.m_aMerchs.Add(m);
    return b;
  };
  auto list = [](std::initializer_list<T_Block> blocks) {
    CArray<T_Block, T_Block&> out;
    for (T_Block b : blocks) out.Add(b);
    return out;
  };
  struct T_Case {
    CArray<T_Block, T_Block&> now, before;
    bool changed;
  };
  T_Case cases[] = {
      {list({}), list({}), false},
      {list({block(u"A", {&x, &y})}), list({block(u"A", {&y, &x})}), false},
      {list({block(u"A", {&x, &yCopy})}), list({block(u"A", {&x, &y})}), false},
      {list({block(u"A", {&x})}), list({block(u"A", {&x, &y})}), true},
      {list({block(u"B", {&x})}), list({block(u"A", {&x})}), true},
      {list({block(u"A", {&x})}), list({block(u"A", {&x}), block(u"B", {&y})}), true},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(CDlgSyncExcel::IsChoiceChanged(cases[i].now, cases[i].before), cases[i].changed) << i;
}

// The tree's menu, opened by a right click on a merch while the dialog runs:
// its window has the skin's menu ground and its one entry drawn.
HHOOK g_menuDialogHook = nullptr, g_menuFilterHook = nullptr;
HWND g_menuDialog = nullptr;
std::vector<std::filesystem::path> g_menuFiles;
constexpr UINT kTakeMenuPicture = WM_APP + 79;

LRESULT CALLBACK NoteMenuDialog(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && !g_menuDialog) {
    const HWND h = reinterpret_cast<HWND>(wParam);
    if (dynamic_cast<CDlgSyncExcel*>(CWnd::FromHandlePermanent(h))) {
      g_menuDialog = h;
      ::PostMessage(h, kTakeMenuPicture, 0, 0);
    }
  }
  return ::CallNextHookEx(g_menuDialogHook, code, wParam, lParam);
}

LRESULT CALLBACK TakeMenuPicture(int code, WPARAM wParam, LPARAM lParam) {
  auto* m = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && m && m->message == kTakeMenuPicture && m->hwnd == g_menuDialog) {
    m->message = WM_NULL;
    auto* dlg = dynamic_cast<CDlgSyncExcel*>(CWnd::FromHandlePermanent(g_menuDialog));
    CTreeCtrl& tree = dlg->GetTree();
    tree.Expand(tree.GetRootItem(), TVE_EXPAND);
    CRect rc;
    if (HTREEITEM item = tree.GetChildItem(tree.GetRootItem()); item && tree.GetItemRect(item, &rc, TRUE)) {
      CPoint at = rc.CenterPoint();
      tree.ClientToScreen(&at);
      ::SetCursorPos(at.x, at.y);
      g_menuFiles = qtest::SaveOpenMenuPictures(
          [&] {
            QtInjectMouse(tree.m_hWnd, WM_MOUSEMOVE, at);
            QtInjectMouse(tree.m_hWnd, WM_RBUTTONDOWN, at);
            QtInjectMouse(tree.m_hWnd, WM_RBUTTONUP, at);
            qtest::PumpMessages(20);
          },
          "excel-sync-tree-menu");
    }
    ::PostMessage(g_menuDialog, WM_COMMAND, IDCANCEL, 0);
  }
  return ::CallNextHookEx(g_menuFilterHook, code, wParam, lParam);
}

TEST_F(SyncExcelView, TheTreesMenuDrawsInTheSkinsColours) {
  CMerch* a = Merch(1, u"600000");
  ASSERT_NE(a, nullptr);
  CIoViewSyncExcel* view = CIoViewSyncExcel::GetInstance();
  ASSERT_NE(view, nullptr);
  T_Block mine;
  mine.m_StrName = u"我的板块";
  mine.m_iHead = 1;
  mine.m_aMerchs.Add(a);
  view->AddSyncBlock(mine);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view->GetSyncBlocks().GetSize() == 1; }, kViewWait));
  // the skin the program reads as it starts
  CSkinManager::Purge();
  CSkinManager::Ins().Initialize();
  ApplySkinMenuColors();
  g_menuDialog = nullptr;
  g_menuFiles.clear();
  g_menuDialogHook = ::SetWindowsHookEx(WH_CBT, NoteMenuDialog, nullptr, 0);
  g_menuFilterHook = ::SetWindowsHookEx(WH_GETMESSAGE, TakeMenuPicture, nullptr, 0);
  GetExcelSyncHooks().pfnShowDialog();
  ::UnhookWindowsHookEx(g_menuFilterHook);
  ::UnhookWindowsHookEx(g_menuDialogHook);
  qtest::ExpectMenuPicturesWithText(g_menuFiles, CNewMenu::m_clrMenuBk, {1}, "excel-sync-menu");
  GetExcelSyncHooks().pfnShutdown();
}

}  // namespace
