// The report's workbook commands on a market tab: the export of the shown
// rows (figures as numbers), their hand-over to the Excel synchronisation,
// and a linked grid's workbook kept in step by the quiet timer after each fill.
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "AfxTime.h"
#include "CalchubHarness.h"
#include "CodePage.h"
#include "CommonDialogs.h"
#include "ExcelAutomation.h"
#include "ExcelColumns.h"
#include "ExcelExchange.h"
#include "IoViewSyncExcel.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "ReportTestSupport.h"
#include "XlsxBook.h"
#include "XlsxTestSupport.h"

using namespace rtest;
namespace fs = std::filesystem;

namespace {

std::vector<std::u16string>& ExcelBoxes() {
  static std::vector<std::u16string> boxes;
  return boxes;
}
int RecordExcelBox(const CString& text, const CString&, UINT, int) {
  ExcelBoxes().push_back(text.GetString());
  return IDOK;
}
CTime ExcelExportTime() { return CTime(2025, 3, 3, 9, 5, 0); }

class ReportExcel : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    QtSetExcelAvailable(true);
    QtClearCommonDialogScript();
    QtClearCommonDialogLog();
    SetExcelCenterManager(&m_pHarness->Center());
    SetExcelNowSource(&ExcelExportTime);
    SetMessageBoxFront(&RecordExcelBox);
    ExcelBoxes().clear();
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;
  }
  void TearDown() override {
    // the user closes the linked workbook: the next refresh ends its instance
    QtCloseExcelWindows();
    if (m_pReport) {
      const CString sheet = m_pReport->GetExcelSheetName();
      SyncGridToExcel(&m_pReport->GetGrid(), sheet, nullptr, -1, 0, 0, 0);
      EXPECT_FALSE(IsGridLinkedToExcel(sheet));
    }
    EXPECT_EQ(0, QtRunningExcelCount());
    SetMessageBoxFront(nullptr);
    SetExcelNowSource(nullptr);
    SetExcelCenterManager(nullptr);
    QtClearCommonDialogScript();
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
    ReportTest::TearDown();
  }
  // A market tab of the quote server's market whose first rows carry prices.
  CIoViewReport* MarketReport(peers::QuoteServer& server, std::vector<int> kinds = {0, 1, 2, 6, 14}, int iMarket = 0) {
    LogIn(server);
    CMarket* market = Market(iMarket);
    if (!market || market->m_MerchsPtr.GetSize() < 3) return nullptr;
    for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) {
      CMerch* m = market->m_MerchsPtr[i];
      m->m_iSaveDec = 2;
      if (!m->m_pRealtimePrice) m->m_pRealtimePrice = new CRealtimePrice;
      m->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
      m->m_pRealtimePrice->m_fPriceNew = 10.0f + static_cast<float>(i % 3 - 1) * 0.25f;
    }
    std::map<int, CHeadInfoArray> heads;
    heads[market->m_MarketInfo.m_iMarketType].Copy(HeadsOf(kinds));
    CReportScheme::Instance()->ReSetAllReportHeadData(heads);
    m_pReport = MakeReport(900, 400);
    if (!m_pReport || !ShowMarket(m_pReport, iMarket)) return nullptr;
    m_pReport->UpdateTableContent(true, nullptr, false, nullptr);
    return m_pReport;
  }
  void Answer(const fs::path& path, bool ok = true) {
    QtCommonDialogAnswer a;
    a.ok = ok;
    if (ok) a.names.push_back(qtsys::Utf8ToWide(path.string()));
    QtScriptCommonDialog(QtCommonDialogKind::Save, a);
  }
  // A 东湾A股 tab with code, price and volume columns, on a quote server of the fixture's; its market.
  CIoViewReport* SharesReport(CMarket*& pMarket) {
    pMarket = nullptr;
    if (!m_shares.Start()) return nullptr;
    CIoViewReport* r = MarketReport(m_shares, {0, 1, 2, 6, 11}, 1);
    pMarket = r ? Market(1) : nullptr;
    return pMarket ? r : nullptr;
  }
  // The report's 导出到Excel into a file of that name, told a success; the sheet as written.
  xlsxtest::RawSheet ExportWhole(CIoViewReport* r, const char* pszName) {
    const fs::path path = InstallDir() / pszName;
    Answer(path);
    r->SendMessage(WM_COMMAND, 33478, 0);
    EXPECT_EQ(std::vector<std::u16string>{u"导出EXCEL成功."}, ExcelBoxes());
    return xlsxtest::RawSheet(path.string());
  }
  // A one-cell address of a grid column (from 0) and a sheet row.
  static std::string At(int iColumn, int iRow) {
    return qtsys::WideToUtf8(GetExcelColumnName(iColumn).GetString()) + std::to_string(iRow);
  }
  static xlsx::Sheet Read(const std::string& path) {
    xlsx::Book book;
    std::string error;
    EXPECT_EQ(xlsx::ReadResult::Ok, xlsx::ReadXlsxFile(path, &book, &error)) << error;
    return book.sheets.empty() ? xlsx::Sheet() : book.sheets[0];
  }
  peers::QuoteServer m_shares;  // (outlives the report, which the base tears down)
  CIoViewReport* m_pReport = nullptr;
  int m_iLanguage = 0;
};

TEST_F(ReportExcel, ExportingAMarketTabWritesItsShownRowsWithFiguresAsNumbers) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = MarketReport(server);
  ASSERT_NE(r, nullptr);
  CGridCtrl& g = r->GetGrid();
  ASSERT_GE(g.GetRowCount(), 4);
  const int price = ColumnOf(r, 6), code = ColumnOf(r, 1);
  ASSERT_GE(price, 0);
  ASSERT_GE(code, 0);
  const fs::path path = InstallDir() / "market.xlsx";
  Answer(path);
  r->SendMessage(WM_COMMAND, 33478, 0);
  EXPECT_EQ(std::vector<std::u16string>{u"导出EXCEL成功."}, ExcelBoxes());
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(0, QtRunningExcelCount());
  const xlsx::Sheet s = Read(path.string());
  ASSERT_NE(s.Find(1, 1), nullptr);
  EXPECT_EQ(std::u16string(r->GetExcelSheetName().GetString()), s.Find(1, 1)->text) << "the tab's name";
  ASSERT_NE(s.Find(2, price + 1), nullptr);
  EXPECT_EQ(std::u16string(g.GetItemText(0, price).GetString()), s.Find(2, price + 1)->text);
  // every shown row: a price is its value (a fall keeps no minus, an unchanged price no blank) in the merch's
  // decimals, the change its signed value, the code a text; the direction only colours them
  const int change = ColumnOf(r, 14);
  ASSERT_GE(change, 0);
  int first = 1, end = 1;
  GetShownDataRows(&g, first, end);
  ASSERT_GE(end - first, 3);
  int falls = 0, flats = 0;
  std::set<COLORREF> fallColours, riseColours, flatColours;
  for (int row = first; row < end; ++row) {
    const long at = 3 + row - first;
    CMerch* m = reinterpret_cast<CMerch*>(g.GetItemData(row, 0));
    ASSERT_NE(m, nullptr);
    const double now = std::round(m->m_pRealtimePrice->m_fPriceNew * 100) / 100;
    falls += now < 10, flats += now == 10;
    const xlsx::Cell* p = s.Find(at, price + 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(xlsx::Cell::Kind::Number, p->kind) << qtstr::ToUtf8(g.GetItemText(row, price));
    EXPECT_NEAR(now, p->number, 1e-9) << qtstr::ToUtf8(g.GetItemText(row, price));
    EXPECT_EQ(u"0.00", s.EffectiveStyle(at, price + 1).numberFormat.value_or(u""));
    const xlsx::Cell* d = s.Find(at, change + 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(xlsx::Cell::Kind::Number, d->kind) << qtstr::ToUtf8(g.GetItemText(row, change));
    EXPECT_NEAR(now - 10, d->number, 1e-9);
    const COLORREF colour = s.EffectiveStyle(at, price + 1).font.value_or(0);
    (now < 10 ? fallColours : now > 10 ? riseColours : flatColours).insert(colour);
    const xlsx::Cell* c = s.Find(at, code + 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(xlsx::Cell::Kind::Text, c->kind);
    EXPECT_EQ(std::u16string(m->m_StrMerchCode.GetString()), c->text);
  }
  EXPECT_GT(falls, 0);
  EXPECT_GT(flats, 0);
  EXPECT_EQ(1u, fallColours.size());
  EXPECT_EQ(1u, riseColours.size());
  EXPECT_NE(*fallColours.begin(), *riseColours.begin()) << "falls and rises told by colour";
}

// The export writes the tab's whole list, not the page on screen, and each
// figure as the value it was drawn from: the total volume, shown in 万, is
// the merch's own volume, read back by an independent reader.
TEST_F(ReportExcel, ExportingAMarketTabWritesEveryMerchOfItsListWithExactValues) {
  CMarket* market = nullptr;
  CIoViewReport* r = SharesReport(market);
  ASSERT_NE(r, nullptr);
  const int n = static_cast<int>(market->m_MerchsPtr.GetSize());
  std::map<std::u16string, CMerch*> byCode;
  for (int i = 0; i < n; ++i) {
    CMerch* m = market->m_MerchsPtr[i];
    m->m_pRealtimePrice->m_fVolumeTotal = 190234.f + 1000.f * static_cast<float>(i);
    m->m_pRealtimePrice->m_fPriceNew = 9.05f + 0.01f * static_cast<float>(i % 7);
    byCode[m->m_StrMerchCode.GetString()] = m;
  }
  r->UpdateTableContent(true, nullptr, false, nullptr);
  int first = 1, end = 1;
  GetShownDataRows(&r->GetGrid(), first, end);
  ASSERT_LT(end - first, n) << "the list is longer than the page on screen";
  const int code = ColumnOf(r, 1), price = ColumnOf(r, 6), volume = ColumnOf(r, 11);
  ASSERT_TRUE(code >= 0 && price >= 0 && volume >= 0);
  ASSERT_TRUE(r->GetGrid().GetItemText(first, volume).FindOneOf(u"万萬") >= 0)
      << "the volume is shown in 万: " << qtsys::WideToUtf8(r->GetGrid().GetItemText(first, volume).GetString());
  xlsxtest::RawSheet raw = ExportWhole(r, "whole.xlsx");
  EXPECT_EQ(raw.LastRow(), 2 + n) << "every merch of the list a row";
  std::set<std::u16string> seen;
  for (int row = 3; row < 3 + n; ++row) {
    const std::u16string c = qtsys::Utf8ToWide(raw.Text(At(code, row)));
    ASSERT_TRUE(byCode.count(c)) << "row " << row << ": " << raw.Text(At(code, row));
    seen.insert(c);
    const CRealtimePrice& q = *byCode[c]->m_pRealtimePrice;
    EXPECT_EQ(std::strtod(raw.Text(At(volume, row)).c_str(), nullptr), static_cast<double>(q.m_fVolumeTotal))
        << "row " << row << " volume " << raw.Text(At(volume, row));
    EXPECT_EQ(std::strtod(raw.Text(At(price, row)).c_str(), nullptr), std::round(q.m_fPriceNew * 100.0) / 100.0)
        << "row " << row << " price " << raw.Text(At(price, row));
    EXPECT_EQ(raw.At(At(price, row)).numFmt, "0.00");
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(n));
}

// A tab ranked by a header (a ranking such as 61 opens so) is exported in the order shown,
// numbered from 1, not in the list's own order.
TEST_F(ReportExcel, ExportingARankedTabWritesItsListInTheRankedOrder) {
  CMarket* market = nullptr;
  CIoViewReport* r = SharesReport(market);
  ASSERT_NE(r, nullptr);
  const int n = static_cast<int>(market->m_MerchsPtr.GetSize());
  // prices that the list's order does not rank
  auto setPrices = [&] {
    for (int i = 0; i < n; ++i)
      market->m_MerchsPtr[i]->m_pRealtimePrice->m_fPriceNew = 9.05f + 0.01f * static_cast<float>((i * 7) % 23);
    r->UpdateTableContent(true, nullptr, false, nullptr);
  };
  setPrices();
  const int number = ColumnOf(r, 0), code = ColumnOf(r, 1), price = ColumnOf(r, 6);
  ASSERT_TRUE(number >= 0 && code >= 0 && price >= 0);
  // ranked by 最新, highest first, as a first click on its header ranks it
  CCellID head(0, price);
  r->OnFixedRowClick(&head);
  ASSERT_TRUE(calchubtest::CCalchubHarness::PumpUntil(
      [&] { return r->GetGrid().GetSortColumn() == price && !r->GetGrid().GetSortAscending(); }, 30000));
  setPrices();
  xlsxtest::RawSheet raw = ExportWhole(r, "ranked.xlsx");
  ASSERT_EQ(raw.LastRow(), 2 + n) << "every merch of the list a row";
  std::set<std::string> codes;
  double before = 1e9;
  for (int row = 3; row < 3 + n; ++row) {
    EXPECT_EQ(raw.Text(At(number, row)), std::to_string(row - 2));
    const double p = std::strtod(raw.Text(At(price, row)).c_str(), nullptr);
    EXPECT_LE(p, before) << "row " << row << " " << raw.Text(At(code, row));
    before = p;
    codes.insert(raw.Text(At(code, row)));
  }
  EXPECT_EQ(codes.size(), static_cast<size_t>(n));
}

TEST_F(ReportExcel, SynchronisingHandsTheShownRowsToTheExcelSynchronisation) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = MarketReport(server);
  ASSERT_NE(r, nullptr);
  const CString sheet = r->GetExcelSheetName();
  ASSERT_FALSE(sheet.IsEmpty());
  // the rows on screen are the ones the report attends
  r->GetParent()->ShowWindow(SW_SHOW);
  r->RefreshAttendMerchs();
  const auto& attended = r->GetAttendMerchs();
  ASSERT_GT(attended.GetSize(), 0);
  r->SendMessage(WM_COMMAND, 33479, 0);
  CIoViewSyncExcel* sync = CIoViewSyncExcel::PeekInstance();
  ASSERT_NE(sync, nullptr);
  // before the program is ready the block waits; afterwards it is synchronised
  const T_Block* block = nullptr;
  for (const auto* list : {&sync->GetPendingBlocks(), &sync->GetSyncBlocks()})
    for (INT_PTR i = 0; i < list->GetSize() && !block; ++i)
      if ((*list)[i].m_StrName == sheet) block = &(*list)[i];
  ASSERT_NE(block, nullptr) << "a block named after the tab";
  EXPECT_EQ(block->m_iHead, r->m_eReportType);
  ASSERT_EQ(block->m_aMerchs.GetSize(), attended.GetSize());
  for (INT_PTR i = 0; i < attended.GetSize(); ++i) EXPECT_EQ(block->m_aMerchs[i], attended[i].m_pMerch);
  EXPECT_FALSE(IsGridLinkedToExcel(sheet)) << "no grid mirror of its own";
  CIoViewSyncExcel::StopSyncThread();
  CIoViewSyncExcel::DestroyInstance();
}

TEST_F(ReportExcel, ALinkedGridKeepsAWorkbookOfTheShownRowsThatEachFillRewrites) {
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  CIoViewReport* r = MarketReport(server);
  ASSERT_NE(r, nullptr);
  CGridCtrl& g = r->GetGrid();
  const int price = ColumnOf(r, 6);
  ASSERT_GE(price, 0);
  const CString sheet = r->GetExcelSheetName();
  ASSERT_FALSE(sheet.IsEmpty());
  LinkGridToExcel(&g, sheet);
  ASSERT_TRUE(IsGridLinkedToExcel(sheet));
  const std::string path = qtsys::NativePath(std::u16string_view(GetExcelLinkPath(sheet).GetString()));
  ASSERT_TRUE(fs::exists(path));

  // a new price, a fill, and the quiet timer: the workbook follows
  CMerch* first = reinterpret_cast<CMerch*>(g.GetItemData(1, 0));
  ASSERT_NE(first, nullptr);
  first->m_pRealtimePrice->m_fPriceNew = 12.34f;
  r->UpdateTableContent(true, nullptr, false, nullptr);
  r->SendMessage(WM_TIMER, CIoViewReport::kTimerExcel, 0);
  xlsx::Sheet s = Read(path);
  ASSERT_NE(s.Find(2, price + 1), nullptr);
  EXPECT_EQ(xlsx::Cell::Kind::Number, s.Find(2, price + 1)->kind);
  EXPECT_NEAR(12.34, s.Find(2, price + 1)->number, 1e-9);
  // a fall is its price, not a negative number; unchanged is a number too
  for (float now : {4.79f, 10.0f}) {
    first->m_pRealtimePrice->m_fPriceNew = now;
    r->UpdateTableContent(true, nullptr, false, nullptr);
    r->SendMessage(WM_TIMER, CIoViewReport::kTimerExcel, 0);
    s = Read(path);
    ASSERT_NE(s.Find(2, price + 1), nullptr);
    EXPECT_EQ(xlsx::Cell::Kind::Number, s.Find(2, price + 1)->kind) << now;
    EXPECT_NEAR(now, s.Find(2, price + 1)->number, 1e-6);
  }
  // linking again keeps the one link
  LinkGridToExcel(&g, sheet);
  EXPECT_EQ(1, QtRunningExcelCount());
  EXPECT_TRUE(ExcelBoxes().empty());
}

}  // namespace
