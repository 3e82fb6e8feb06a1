// The synchronisation view: the cells of a merch's row by column type, and
// a block kept in the worker's workbook from the real data centre logged in
// to the loopback quote server, until the user closes the program.
#include "IoViewSyncExcel.h"

#include "ExcelSyncHooks.h"
#include "ExcelTestSupport.h"
#include "FinanceData.h"
#include "QuoteServer.h"
#include "ReportScheme.h"
#include "SyncExcelThread.h"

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
    if (c.hasColor) EXPECT_EQ(out.clr, c.clr) << c.type;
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
  }
  void TearDown() override {
    CIoViewSyncExcel::StopSyncThread();
    CIoViewSyncExcel::DestroyInstance();
    m_app->m_pMainWnd = nullptr;
    m_main->DestroyWindow();
    m_main.reset();
    ExcelTest::TearDown();
  }
  // The text of a cell of a sheet in the worker's workbook; "?" without the sheet.
  std::string Cell(const CString& sheet, int row, int col) {
    std::string out = "?";
    CSyncExcelThread* t = CSyncExcelThread::PeekSyncThread();
    if (!t) return out;
    t->RunOnWorker([&] {
      bool created = false;
      SCODE code = 0;
      excel::_Worksheet s;
      CString address;
      GetSheetCellName(row, col, address);
      if (t->FindOrCreateSheet(sheet, s, false, created, code))
        out = exceltest::U8(s.GetRange(COleVariant(address)).GetText().ToText());
    });
    return out;
  }
  std::unique_ptr<CWnd> m_main;
};

TEST_F(SyncExcelView, ABlockFollowsItsQuotesUntilTheProgramIsClosed) {
  peers::QuoteServer quotes;
  ASSERT_TRUE(quotes.Start());
  CCenterManager& c = m_harness->Center();
  calchubtest::CFrameStandIn frame(c);
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(c, {&quotes}, frame));
  CMerch* a = Merch(0, u"600000");
  CMerch* b = Merch(0, u"600001");
  CMerch* d = Merch(0, u"600002");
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
        if (++steps % 20 == 0) quotes.StepMarket();
        return a->m_pRealtimePrice && a->m_pRealtimePrice->m_fPriceNew != before &&
               Cell(u"两次", 4, priceColumn) != "typed";
      },
      kViewWait));
  EXPECT_EQ(Cell(u"两次", 4, priceColumn), Cell(u"两次", 2, priceColumn));
  // the user closes the program: the next check empties the synchronisation and the worker ends
  CSyncExcelThread::PeekSyncThread()->RunOnWorker([] { QtCloseExcelWindows(); });
  CSyncExcelThread::PeekSyncThread()->PostCheckSheets();
  ASSERT_TRUE(CCalchubHarness::PumpUntil(
      [&] { return view->GetSyncBlocks().IsEmpty() && !CSyncExcelThread::PeekSyncThread(); }, kViewWait));
  EXPECT_EQ(QtRunningExcelCount(), m_running);
  EXPECT_TRUE(Boxes().empty()) << LastText();
}

T_Block g_editedBlock;
bool EditToOneBlock(const CArray<T_Block, T_Block&>&, CArray<T_Block, T_Block&>& out) {
  out.RemoveAll();
  out.Add(g_editedBlock);
  return true;
}

TEST_F(SyncExcelView, TheFramesCommandRunsTheDialogAndItsListIsSynchronised) {
  g_editedBlock = T_Block();
  g_editedBlock.m_StrName = u"我的板块";
  g_editedBlock.m_iHead = 1;
  g_editedBlock.m_aMerchs.Add(Merch(1, u"600000"));
  SetSyncBlocksEditor(&EditToOneBlock);
  ASSERT_TRUE(GetExcelSyncHooks().pfnShowDialog);
  GetExcelSyncHooks().pfnShowDialog();
  CIoViewSyncExcel* view = CIoViewSyncExcel::PeekInstance();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(CCalchubHarness::PumpUntil([&] { return view->GetSyncBlocks().GetSize() == 1; }, kViewWait));
  EXPECT_EQ(Cell(u"我的板块", 1, 1) != "?", true);
  SetSyncBlocksEditor(nullptr);
  GetExcelSyncHooks().pfnShutdown();
  EXPECT_EQ(CIoViewSyncExcel::PeekInstance(), nullptr);
  EXPECT_EQ(CSyncExcelThread::PeekSyncThread(), nullptr);
}

}  // namespace
