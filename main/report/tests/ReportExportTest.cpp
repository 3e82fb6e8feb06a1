// A user block written to a workbook: the block's report columns (at most
// 78), one row per merch from row 3, the custom grid's texts with the sign
// rule, the time-stamped name, and the endings that write nothing.
#include <filesystem>

#include "AfxTime.h"
#include "CodePage.h"
#include "CommonDialogs.h"
#include "DlgTimeWait.h"
#include "ExcelAutomation.h"
#include "ExcelColumns.h"
#include "ExcelExchange.h"
#include "Breed.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "MmiRespPlugIn.h"
#include "ReportTestSupport.h"
#include "XlsxTestSupport.h"

using namespace rtest;
namespace fs = std::filesystem;

namespace {

// Exports user blocks with the message box, the clock and the wait window's watcher replaced by
// free functions, then reads the saved workbook back cell by cell. Those functions have no fixture
// object to write to, so they record into function-local statics, which SetUp empties and the
// tests read. A test that exports makes its block first, queues the save dialog's answer, and only
// then starts the export, which opens the dialog inside the call. TearDown takes the hooks out
// again, because they are set process-wide.
std::vector<std::u16string>& Boxes() {
  static std::vector<std::u16string> boxes;
  return boxes;
}
// What the export's wait window showed after each merch.
struct T_WaitSeen {
  std::u16string title, prompt;
  int pos = 0;
};
std::vector<T_WaitSeen>& WaitSeen() {
  static std::vector<T_WaitSeen> seen;
  return seen;
}
// Null until WatchWait has run, which RecordBox takes as no wait window to check. A handle is kept
// rather than the CWnd pointer, because IsWindow can still be asked about it after the window has
// gone.
HWND& LastWait() {
  static HWND h = nullptr;
  return h;
}
// Reads title, prompt and position from the live window's own controls, so the tests compare what
// was on show and not the exporter's counters. It has to copy them, as the window is gone by the
// time a test looks.
void WatchWait(CWnd* pWait) {
  T_WaitSeen s;
  CString t;
  pWait->GetWindowText(t);
  s.title = t.GetString();
  pWait->GetDlgItemText(CDlgTimeWait::IDC_PROMPT, t);
  s.prompt = t.GetString();
  s.pos = static_cast<int>(pWait->GetDlgItem(CDlgTimeWait::IDC_PROGRESS)->SendMessage(PBM_GETPOS, 0, 0));
  WaitSeen().push_back(s);
  LastWait() = pWait->GetSafeHwnd();
}
// Stands in for the message box: it answers IDOK at once, so no test waits for a person.
int RecordBox(const CString& text, const CString&, UINT, int) {
  // every message comes after the wait window has gone
  if (LastWait()) { EXPECT_FALSE(::IsWindow(LastWait())) << CString(text); }
  Boxes().push_back(text.GetString());
  return IDOK;
}
// Month, day, hour and minute all have one digit, so the expected file name proves that they are
// written without leading zeros.
CTime ExportTime() { return CTime(2025, 3, 3, 9, 5, 0); }
std::u16string W(const fs::path& p) { return qtsys::Utf8ToWide(p.string()); }
// Gives the colour in the form the sheet reader returns: opaque alpha, then red, green, blue.
// RGB(200, 0, 0) becomes "FFC80000", eight characters and the terminator, which fill the buffer
// exactly.
std::string Argb(COLORREF c) {
  char s[9];
  std::snprintf(s, sizeof s, "FF%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return s;
}

class ReportExport : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    QtSetExcelAvailable(true);
    QtClearCommonDialogScript();
    QtClearCommonDialogLog();
    SetExcelCenterManager(&m_pHarness->Center());
    SetExcelNowSource(&ExportTime);
    SetMessageBoxFront(&RecordBox);
    // The statics outlive a test, so entries of an earlier one would otherwise be counted here.
    Boxes().clear();
    WaitSeen().clear();
    LastWait() = nullptr;
    CIoViewReport::SetExportWaitWatch(&WatchWait);
    // The language id belongs to a process-wide singleton; it is kept here so that TearDown can
    // put it back.
    m_iLanguage = CLanguage::GetInistance().m_iLanguageId;
    CLanguage::GetInistance().m_iLanguageId = 2052;  // simplified
    m_market.m_MarketInfo.m_iMarketId = 77;
    m_market.m_MarketInfo.m_iMarketType = 1;
    // The latest prices come out as 8.77, 10.00 and 11.23 against a previous close of 10, so the
    // changes are -1.23, 0 and 1.23.
    for (int i = 0; i < 3; ++i) {
      auto* m = new CMerch(m_market);
      m->m_iMarketId = 77;
      m->m_StrMerchCode.Format(u"T%04d", i + 1);
      m->m_StrMerchName.Format(u"青柳%d", i + 1);
      m->m_iSaveDec = 2;
      m->m_pRealtimePrice = new CRealtimePrice;
      m->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
      m->m_pRealtimePrice->m_fPriceNew = 10.0f + (i - 1) * 1.23f;  // falls, keeps, rises
      m_market.m_MerchsPtr.Add(m);
    }
  }
  // The hooks and the centre pointer are withdrawn before the base class tears down, so the
  // exporter is not left pointing at this test's harness. Clearing the script keeps an unused
  // dialog answer from reaching a later test.
  void TearDown() override {
    CIoViewReport::SetExportWaitWatch(nullptr);
    SetMessageBoxFront(nullptr);
    SetExcelNowSource(nullptr);
    SetExcelCenterManager(nullptr);
    QtClearCommonDialogScript();
    CLanguage::GetInistance().m_iLanguageId = m_iLanguage;
    ReportTest::TearDown();
  }
  // A user block of the three merchs whose report type has these columns.
  void MakeBlock(const std::vector<int>& kinds) { MakeBlockOf(kinds, {m_market.m_MerchsPtr[0], m_market.m_MerchsPtr[1], m_market.m_MerchsPtr[2]}); }
  // The block finds its columns through the report type: the heads are stored under 15 and the
  // block names 15 as its head, so the two numbers must stay equal. An ASSERT that fails here ends
  // only this function, not the calling test.
  void MakeBlockOf(const std::vector<int>& kinds, const std::vector<CMerch*>& aMerchs) {
    std::map<int, CHeadInfoArray> heads;
    heads[15].Copy(HeadsOf(kinds));
    CReportScheme::Instance()->ReSetAllReportHeadData(heads);
    T_Block b;
    b.m_StrName = u"晨星自选";
    b.m_iHead = 15;
    ASSERT_TRUE(CUserBlockManager::Instance()->ResetUserBolckHeader(b, false, false));
    CArray<CMerch*, CMerch*> merchs;
    for (CMerch* m : aMerchs) merchs.Add(m);
    // The returned count has to equal the number passed in, otherwise a merch was not taken into
    // the block and the rows checked later would shift.
    ASSERT_EQ(static_cast<int>(aMerchs.size()),
              CUserBlockManager::Instance()->AddMerchsToUserBlock(merchs, u"晨星自选", true, false, false));
  }
  // Queues one answer for the next save dialog, so it must come before the export. With ok false
  // no name is given, as when a person cancels.
  void Answer(const fs::path& path, bool ok = true) {
    QtCommonDialogAnswer a;
    a.ok = ok;
    if (ok) a.names.push_back(W(path));
    QtScriptCommonDialog(QtCommonDialogKind::Save, a);
  }
  CBreed m_breed;
  // Built from m_breed, which must therefore stay declared above it: members are initialised in
  // the order of declaration.
  CMarket m_market{m_breed};
  int m_iLanguage = 0;
};

// A plus goes whether or not the sign is kept, a minus only when it is not. The colour follows the
// first sign, so "+-2" loses both signs and is still rise. A leading space is no sign: " 1.00"
// stays whole and gets colour 0.
TEST_F(ReportExport, TheSignRuleColoursByTheSignTheTextLoses) {
  const COLORREF rise = RGB(200, 0, 0), fall = RGB(0, 150, 0);
  struct Case {
    const char16_t* text;
    bool keep;
    const char16_t* out;
    COLORREF clr;
  };
  // clang-format off
  const Case cases[] = {
      {u"-1.23", true,  u"-1.23", fall},
      {u"-1.23", false, u"1.23",  fall},
      {u"+0.50", true,  u"0.50",  rise},
      {u"+0.50", false, u"0.50",  rise},
      {u" 1.00", false, u" 1.00", 0},
      {u"+-2",   false, u"2",     rise},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the case with colour 0 passes only if the function
    // really writes it.
    COLORREF clr = 1;
    EXPECT_EQ(CString(c.out), CIoViewReport::ApplyExportSign(c.text, c.keep, rise, fall, clr)) << CString(c.text);
    EXPECT_EQ(c.clr, clr) << CString(c.text);
  }
}

// Columns A to Z, AA to AZ and BA to BZ make 3 x 26 = 78, so the last one written is BZ, and kinds
// 79 and 80 would have been CA and CB. The five kinds under test come first and land in A to E.
TEST_F(ReportExport, EightyColumnsExportAsAToBZAndThreeMerchsFillRows3To5) {
  // row number, code, change (keeps its sign), latest price (loses it), a kind not exported, then filler
  std::vector<int> kinds = {0, 1, 14, 6, 19};
  while (kinds.size() < 80) kinds.push_back(kinds.size() % 2 ? 8 : 9);
  MakeBlock(kinds);
  CIoViewReport* r = MakeReport(900, 400);
  ASSERT_NE(r, nullptr);
  const fs::path path = InstallDir() / "out.xlsx";
  Answer(path);
  r->ExportUserBlockToExcel(u"晨星自选", CString(), CString());
  EXPECT_EQ(std::vector<std::u16string>{u"导出EXCEL成功."}, Boxes());
  const auto log = QtCommonDialogLog();
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ(u"晨星自选2025年3月3日9时5分.xlsx", log[0].fileName);
  EXPECT_NE(0u, log[0].flags & OFN_OVERWRITEPROMPT);
  // No Excel may stay running once the export has returned.
  EXPECT_EQ(0, QtRunningExcelCount());

  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ("晨星自选", raw.Text("A1"));
  EXPECT_TRUE(raw.Has("BZ2"));
  EXPECT_FALSE(raw.Has("CA2") || raw.Has("CB2")) << "columns 79 and 80 are left out";
  // Sheet row 3 holds the first merch, so row - 2 gives both its number and the digit of its code:
  // row 5 has "3" and "T0003".
  for (int row : {3, 4, 5}) {
    EXPECT_EQ(std::to_string(row - 2), raw.Text("A" + std::to_string(row)));
    EXPECT_EQ("T000" + std::to_string(row - 2), raw.Text("B" + std::to_string(row)));
    EXPECT_TRUE(raw.Has("BZ" + std::to_string(row)));
    // "@" is Excel's text format, which keeps a cell as the string that was written.
    EXPECT_EQ("@", raw.At("A" + std::to_string(row)).numFmt);
  }
  EXPECT_FALSE(raw.Has("A6"));
  // The expected colours are asked of the view itself, so the test holds under whatever scheme is
  // loaded.
  const std::string fall = Argb(r->GetIoViewColor(ESCFall)), rise = Argb(r->GetIoViewColor(ESCRise));
  // the first merch fell by 1.23: the change keeps its minus, the price has none to lose
  EXPECT_EQ("-1.23", raw.Text("C3"));
  EXPECT_EQ(fall, raw.At("C3").font);
  EXPECT_EQ("8.77", raw.Text("D3"));
  // The kind that is not exported keeps its column and shows a dash in black, so the columns after
  // it do not move.
  EXPECT_EQ(" -", raw.Text("E3"));
  EXPECT_EQ("FF000000", raw.At("E3").font);
  // the third rose: the sign goes, the colour stays
  EXPECT_EQ("1.23", raw.Text("C5"));
  EXPECT_EQ(rise, raw.At("C5").font);
}

TEST_F(ReportExport, TheBarButtonExportsTheTabsBlockCountingItsMerchsInTheWaitWindow) {
  MakeBlock({0, 1, 14});
  CIoViewReport* r = MakeReport(900, 400);
  ASSERT_NE(r, nullptr);
  T_BlockDesc d;
  d.m_eType = T_BlockDesc::EBTUser;
  d.m_StrBlockName = u"晨星自选";
  // The button passes no block name, so the tab has to show the block before the click.
  ASSERT_TRUE(r->ShowBlock(d, -1));
  const fs::path path = InstallDir() / "bar.xlsx";
  Answer(path);
  // SendMessage returns only when the command has been handled, so the export is finished on the
  // next line.
  r->SendMessage(WM_COMMAND, MAKEWPARAM(CIoViewReport::kIdUserBlockLast, BN_CLICKED), 0);
  EXPECT_EQ(std::vector<std::u16string>{u"导出EXCEL成功."}, Boxes());
  ASSERT_TRUE(fs::exists(path));
  ASSERT_EQ(3u, WaitSeen().size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(u"导出自选股 - [" + qtsys::Utf8ToWide(std::to_string(i + 1)) + u"/3]", WaitSeen()[i].title);
    EXPECT_EQ(u"导出自选股：青柳" + qtsys::Utf8ToWide(std::to_string(i + 1)), WaitSeen()[i].prompt);
    EXPECT_EQ(i + 1, WaitSeen()[i].pos);
  }
  EXPECT_FALSE(::IsWindow(LastWait()));
  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ("T0003", raw.Text("B5"));
}

TEST_F(ReportExport, ACancelledDialogAndAMissingBlockWriteNothing) {
  MakeBlock({0, 1, 2});
  CIoViewReport* r = MakeReport(900, 400);
  ASSERT_NE(r, nullptr);
  const fs::path path = InstallDir() / "none.xlsx";
  Answer(path, false);
  r->ExportUserBlockToExcel(u"晨星自选", CString(), CString());
  EXPECT_FALSE(fs::exists(path));
  // Cancelling is not an error and brings up no message.
  EXPECT_TRUE(Boxes().empty());

  // a block that has gone: no file, a clear error, Excel ended
  Answer(path);
  r->ExportUserBlockToExcel(u"不在了", CString(), CString());
  EXPECT_FALSE(fs::exists(path));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(u"非常抱歉！由于未知的原因导致excel导出数据失败", Boxes()[0]);
  EXPECT_EQ(0, QtRunningExcelCount());
  // Covers both exports above, as the list was last emptied in SetUp: neither got as far as a
  // merch.
  EXPECT_TRUE(WaitSeen().empty());
}

TEST_F(ReportExport, AMerchsPlugInIndexRecordIsExportedWithItsRow) {
  // two merchs the data centre knows, the first with an index record kept by the report
  peers::QuoteServer server;
  ASSERT_TRUE(server.Start());
  LogIn(server);
  // These merchs come from the data centre after the login, not from the fixture's own m_market.
  CMarket* market = Market(0);
  ASSERT_NE(market, nullptr);
  ASSERT_GE(market->m_MerchsPtr.GetSize(), 2);
  CMerch* first = market->m_MerchsPtr[0];
  CMerch* second = market->m_MerchsPtr[1];
  // Kinds 130 and 148 fall in columns C and D and read slots 4 and 22 of the index record, in both
  // cases the kind less 126.
  MakeBlockOf({0, 1, 130, 148}, {first, second});
  CIoViewReport* r = MakeReport(900, 400);
  ASSERT_NE(r, nullptr);
  CMmiRespMerchIndex index;
  T_RespMerchIndex rec;
  rec.m_iMarketId = first->m_iMarketId;
  rec.m_StrMerchCode = first->m_StrMerchCode;
  rec.m_afIndex[4] = -3.25f;
  rec.m_afIndex[22] = 1.5f;
  index.m_aIndexData.Add(rec);
  // Handed straight to the view, and before the export, which writes from the records the report
  // already holds. The market id and code filled in above tie the record to the first merch.
  r->OnVDataPlugInUpdate(&index);
  const fs::path path = InstallDir() / "index.xlsx";
  Answer(path);
  r->ExportUserBlockToExcel(u"晨星自选", CString(), CString());
  ASSERT_EQ(std::vector<std::u16string>{u"导出EXCEL成功."}, Boxes());
  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ(qtsys::WideToUtf8(first->m_StrMerchCode.GetString()), raw.Text("B3"));
  EXPECT_EQ("-3.25", raw.Text("C3"));  // the kind keeps its sign
  EXPECT_EQ(Argb(r->GetIoViewColor(ESCFall)), raw.At("C3").font);
  EXPECT_EQ("1.50", raw.Text("D3"));
  // The text shows no plus, yet the colour is still that of a rise.
  EXPECT_EQ(Argb(r->GetIoViewColor(ESCRise)), raw.At("D3").font);
  // without a record the row is written from an empty one
  EXPECT_EQ(raw.Text("C4"), raw.Text("D4"));
  EXPECT_EQ("FF000000", raw.At("C4").font);
}

}  // namespace
