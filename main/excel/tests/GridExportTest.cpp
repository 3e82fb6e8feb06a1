// The grid export against real grids and real files.
#include "ExcelTestSupport.h"
#include "GridQuoteCells.h"

#include <cstdlib>
#include <ctime>
#include <iterator>

#include "CalchubHarness.h"
#include "QuoteServer.h"

using namespace exceltest;
using gtest_grid::Hosted;

namespace {

// Fills grids in hosted windows, exports them through scripted dialogs and checks the texts,
// formats and colours of the saved workbook. A sheet has its title in row 1, the grid's header in
// row 2 and data from row 3; a second grid follows below under a title and header of its own.
// Dialog and overwrite answers are queued before the export that uses them. A grid may serve
// several exports in one test, so changes to its cells or scroll position carry over to the next
// one.
class GridExportTest : public ExcelTest {};

// The file name is stamped with the market's time (zone +8), whatever the
// machine's zone: the pinned market's 09:30 on 2024-03-04 on a UTC machine.
TEST_F(GridExportTest, TheFileNameCarriesTheMarketsTime) {
  const char* tz = std::getenv("TZ");
  // The value is copied because setenv may invalidate the text getenv returned. The pointer itself
  // is used later just to tell an unset TZ from an empty one.
  const std::string oldTz = tz ? tz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  peers::QuoteServer quotes;
  ASSERT_TRUE(quotes.Start());
  calchubtest::CFrameStandIn frame(m_harness->Center());
  ASSERT_TRUE(calchubtest::LogInToQuoteServers(m_harness->Center(), {&quotes}, frame));
  // Removes the pinned clock that SetUp installed; with it in place the name would carry 2 January
  // 2024 and not the market's time.
  SetExcelNowSource(nullptr);
  Hosted<CGridCtrl> h(2, 2, 1, 0, CRect(0, 0, 300, 100));
  h.grid.SetItemText(0, 0, u"代码");
  h.grid.SetItemText(1, 0, u"000001");
  Answer(QtCommonDialogKind::Save, Dir() / "报价表.xlsx");
  ExportGridToExcel(&h.grid, nullptr, u"报价表", u"报价表", u"", u"", 1, 0);
  // The zone belongs to the whole process, so it is put back before the ASSERT below, which leaves
  // the test when it fails.
  if (tz) ::setenv("TZ", oldTz.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
  const auto log = QtCommonDialogLog();
  ASSERT_EQ(1u, log.size());
  // the market moves on with the clock: 09:30 or a minute on
  EXPECT_EQ(0u, log[0].fileName.rfind(u"报价表2024年3月4日9时3", 0)) << qtsys::WideToUtf8(log[0].fileName);
}

TEST_F(GridExportTest, SixtyColumnsStopAtAZAndSignsColourSymbolCells) {
  Hosted<CGridCtrl> h(3, 60, 1, 0, CRect(0, 0, 600, 200));
  // The column name is looked up by a zero-based index: c = 51 gives AZ, the 52nd column and the
  // last one exported.
  for (int c = 0; c < 60; ++c) h.grid.SetItemText(0, c, CString(u"列") + GetExcelColumnName(c));
  h.grid.SetItemText(0, 0, u"代码");
  h.grid.SetItemText(1, 0, u"000001");
  // The sign colours depend on the cell's type as well as its text, so column 4 keeps the default
  // type as the counterexample.
  for (int c : {1, 2, 3}) h.grid.SetCellType(1, c, RUNTIME_CLASS(CGridCellSymbol));
  h.grid.SetItemText(1, 1, u"-1.25%");
  h.grid.SetItemText(1, 2, u"+0.80%");
  h.grid.SetItemText(1, 3, u"0.00%");
  h.grid.SetItemText(1, 4, u"-3.00");  // a plain cell stays black
  // Text is put on both sides of the limit, index 51 being kept and index 52 dropped, so a limit
  // that is off by one shows up.
  h.grid.SetItemText(2, 51, u"末列");
  h.grid.SetItemText(2, 52, u"多出");
  const auto path = Dir() / "报价表.xlsx";
  Answer(QtCommonDialogKind::Save, path);
  ExportGridToExcel(&h.grid, nullptr, u"报价表", u"报价表", u"", u"", 1, 0);
  EXPECT_EQ(std::vector<std::u16string>{u"导出EXCEL成功."}, Texts());
  const auto log = QtCommonDialogLog();
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ(u"报价表2024年1月2日9时5分.xlsx", log[0].fileName);
  EXPECT_EQ(u"xlsx", log[0].defaultExt);
  EXPECT_NE(0u, log[0].flags & OFN_OVERWRITEPROMPT);
  EXPECT_NE(std::u16string::npos, log[0].initialFolder.find(u"excel")) << "the private Excel folder";

  xlsxtest::RawSheet raw(path.string());
  const xlsx::Sheet sheet = Read(path);
  EXPECT_EQ("报价表", raw.Text("A1"));
  EXPECT_EQ("列AZ", raw.Text("AZ2"));
  EXPECT_EQ("末列", raw.Text("AZ4"));
  EXPECT_FALSE(raw.Has("BA2") || raw.Has("BA4")) << "column 53 is left out";
  EXPECT_EQ("列AZ", Text(sheet, 2, 52));
  EXPECT_EQ(nullptr, sheet.Find(2, 53));
  // leading zeros kept: written as text under the text format
  EXPECT_EQ("000001", raw.Text("A3"));
  EXPECT_EQ("@", raw.At("A3").numFmt);
  EXPECT_EQ(xlsx::Cell::Kind::Text, sheet.Find(3, 1)->kind);
  EXPECT_EQ("-1.25%", raw.Text("B3"));
  // The expected colours are taken from the face scheme and not written as constants, so a change
  // of scheme does not break the test.
  EXPECT_EQ(Argb(Scheme(ESCFall)), raw.At("B3").font);
  EXPECT_EQ(Scheme(ESCFall), *sheet.EffectiveStyle(3, 2).font);
  EXPECT_EQ(Argb(Scheme(ESCRise)), raw.At("C3").font);
  // A zero change counts as neither rise nor fall, even in a symbol cell.
  EXPECT_EQ("FF000000", raw.At("D3").font);
  EXPECT_EQ("-3.00", raw.Text("E3"));
  EXPECT_EQ("FF000000", raw.At("E3").font);
}

// A figure cell keeps the value it was drawn from (the grids' sort value):
// the export writes that value in the shown decimals, not the rounded text
// ("19万" is the volume 190234), and the text's own number when the kept
// value is not the one shown.
TEST_F(GridExportTest, FiguresAreWrittenAsTheValuesTheyWereDrawnFrom) {
  struct Case {
    const char16_t* shown;
    float drawnFrom;
    double written;
    const char* format;
  };
  // The kept value is written when it rounds to the text: 190234 / 10000 is 19.02, shown as 19万.
  // 99 does not round to 12.35, so there the text wins. The 2億 row expects 201234560 because
  // floats of that size are 16 apart and 201234567 is stored as the nearest multiple.
  const Case cases[] = {
      {u"19万", 190234.f, 190234, "0"},
      {u"1.50亿", 150123456.f, 150123456, "0"},
      {u"508万", 5081234.5f, 5081234.5, "0"},
      {u"19萬", 190234.f, 190234, "0"},  // the traditional forms
      {u"2億", 201234567.f, 201234560, "0"},
      {u"9.05", 9.05f, 9.05, "0.00"},
      {u"-0.22", -0.22f, -0.22, "0.00"},
      {u"12.35", 99.f, 12.35, "0.00"},     // kept for another purpose: the text is the value
      {u"3", GRID_NO_SORT_VALUE, 3, "0"},  // none kept
  };
  const int n = static_cast<int>(std::size(cases));
  Hosted<CGridCtrl> h(n + 1, 1, 1, 0, CRect(0, 0, 300, 40 + 20 * n));
  h.grid.SetItemText(0, 0, u"值");
  for (int i = 0; i < n; ++i) {
    h.grid.SetItemText(i + 1, 0, cases[i].shown);
    h.grid.GetCell(i + 1, 0)->SetFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    h.grid.GetCell(i + 1, 0)->SetSortValue(cases[i].drawnFrom);
  }
  const auto path = Dir() / "values.xlsx";
  Answer(QtCommonDialogKind::Save, path);
  ExportGridToExcel(&h.grid, nullptr, u"报价表", u"报价表", u"", u"", 0, 0);
  xlsxtest::RawSheet raw(path.string());
  for (int i = 0; i < n; ++i) {
    // Case i sits in grid row i + 1, and the title pushes it one further down, which gives sheet
    // row i + 3.
    const std::string at = "A" + std::to_string(i + 3);
    const std::string text = raw.Text(at);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text has to parse as a number; a cell still holding 19万 would stop strtod at the
    // unit.
    EXPECT_TRUE(!text.empty() && *end == 0) << at << " " << text;
    // Compared exactly on purpose: 9.05f widened to a double is about 9.0500002, so the file has
    // to hold the short decimal 9.05 to pass.
    EXPECT_EQ(v, cases[i].written) << U8(cases[i].shown) << " written as " << text;
    // A cell with no number format of its own is accepted as the whole-number format.
    EXPECT_EQ(raw.At(at).numFmt == "" ? "0" : raw.At(at).numFmt, cases[i].format) << U8(cases[i].shown);
  }
}

TEST_F(GridExportTest, AScrolledReportWritesTheShownRowsFromRow3) {
  // 20-pixel rows, a window 25 rows tall below the header (the last one cut)
  Hosted<CGridCtrl> h(300, 4, 1, 0, CRect(0, 0, 300, 20 + 24 * 20 + 10));
  for (int r = 0; r < 300; ++r) h.grid.SetItemText(r, 0, r ? CString(std::to_string(r).c_str()) : CString(u"序"));
  h.grid.SetUseOwnScrollBars(TRUE);
  h.grid.ResetScrollBars();
  // The position is in pixels: 119 rows of 20 pixels are scrolled away, which puts row 120 at the
  // top.
  h.grid.SetScrollPos32(SB_VERT, 119 * 20);
  ASSERT_EQ(120, h.grid.GetTopLeftNonFixedCell(TRUE).row);
  int first = 0, end = 0;
  // The range is half open. Below the header there are 490 pixels, room for 24 full rows and half
  // of another, so rows 120 to 144 are shown and end is 145.
  GetShownDataRows(&h.grid, first, end);
  ASSERT_EQ(120, first);
  ASSERT_EQ(145, end);
  const auto path = Dir() / "scrolled.xlsx";
  Answer(QtCommonDialogKind::Save, path);
  ExportGridToExcel(&h.grid, nullptr, u"报价表", u"报价表", u"", u"", 1, 0);
  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ("序", raw.Text("A2"));
  EXPECT_EQ("120", raw.Text("A3"));
  EXPECT_EQ("144", raw.Text("A27"));
  // Two heading rows plus the 25 shown rows; the other data rows of the grid are left out.
  EXPECT_EQ(27, raw.LastRow());
  EXPECT_EQ("144", Text(Read(path), 27, 1));

  // with row 1 hidden the rows still follow their own heights
  h.grid.SetRowHeight(1, 0);
  GetShownDataRows(&h.grid, first, end);
  // The first row is asked of the grid, not fixed at 120, because hiding a row changes which row a
  // pixel position falls on.
  EXPECT_EQ(h.grid.GetTopLeftNonFixedCell(TRUE).row, first);
  EXPECT_EQ(25, end - first);
}

TEST_F(GridExportTest, TheSecondGridFollowsUnderItsTitle) {
  // The window is tall enough for all 20 data rows. They fill sheet rows 3 to 22, so the second
  // title falls in row 23, its header in row 24 and its two rows in 25 and 26.
  Hosted<CGridCtrl> report(21, 2, 1, 0, CRect(0, 0, 200, 20 + 20 * 20));
  Hosted<CGridCtrl> custom(3, 2, 1, 0, CRect(0, 0, 200, 100));
  for (auto* g : {&report.grid, &custom.grid}) {
    g->SetItemText(0, 0, u"代码");
    for (int r = 1; r < g->GetRowCount(); ++r) g->SetItemText(r, 0, CString(std::to_string(r).c_str()));
  }
  custom.grid.SetItemText(0, 1, u"自选名称");
  const auto path = Dir() / "two.xlsx";
  Answer(QtCommonDialogKind::Save, path);
  ExportGridToExcel(&report.grid, &custom.grid, u"报价表", u"报价表", u"", u"", 1, 0);
  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ("20", raw.Text("A22"));
  EXPECT_EQ("自选股", raw.Text("A23"));
  EXPECT_EQ("自选名称", raw.Text("B24"));
  EXPECT_EQ("1", raw.Text("A25"));
  EXPECT_EQ("2", raw.Text("A26"));
  EXPECT_EQ(26, raw.LastRow());
}

TEST_F(GridExportTest, NothingIsWrittenOverAFileWithoutConsentOrAfterAFailedFill) {
  Hosted<CGridCtrl> h(3, 3, 1, 0);
  h.grid.SetItemText(0, 0, u"名称");
  h.grid.SetItemText(1, 0, u"远山实业");
  const auto path = Dir() / "old.xlsx";
  ASSERT_TRUE(qtest::WriteFile(path, "old"));

  Answer(QtCommonDialogKind::Save, path, false);  // cancelled
  ExportGridToExcel(&h.grid, nullptr, u"", u"表", u"", u"", 1, 0);
  EXPECT_EQ("old", qtest::ReadFile(path));
  EXPECT_TRUE(Boxes().empty());

  // Answers to this prompt come from the message-box script, and the prompt is not recorded in
  // Boxes. That is why one box is counted below, although two prompts have been answered by then.
  QtScriptMessageBox(IDNO);  // the overwrite prompt: no
  Answer(QtCommonDialogKind::Save, path);
  ExportGridToExcel(&h.grid, nullptr, u"", u"表", u"", u"", 1, 0);
  EXPECT_EQ("old", qtest::ReadFile(path));

  // a cell the workbook refuses: the fill fails, the old file stays
  h.grid.SetItemText(1, 1, CString(std::u16string(40000, u'长').c_str()));
  QtScriptMessageBox(IDYES);
  Answer(QtCommonDialogKind::Save, path);
  ExportGridToExcel(&h.grid, nullptr, u"", u"表", u"", u"", 1, 0);
  EXPECT_EQ("old", qtest::ReadFile(path));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_NE(std::string::npos, LastText().find("32767")) << LastText();
  EXPECT_EQ(UINT(MB_OK | MB_ICONERROR), Boxes().back().type);

  // The same grid is used again with the oversized text replaced, so the export that follows
  // differs from the failed one in that cell alone.
  h.grid.SetItemText(1, 1, u"短");
  QtScriptMessageBox(IDYES);
  Answer(QtCommonDialogKind::Save, path);
  ExportGridToExcel(&h.grid, nullptr, u"", u"表", u"", u"", 1, 0);
  EXPECT_EQ("远山实业", xlsxtest::RawSheet(path.string()).Text("A3")) << "replaced after consent";

  QtSetExcelAvailable(false);
  // Drops the boxes of the exports above, so that Texts holds just the start failure.
  Boxes().clear();
  ExportGridToExcel(&h.grid, nullptr, u"", u"表", u"", u"", 1, 0);
  EXPECT_EQ(std::vector<std::u16string>{u"启动Excel程序失败."}, Texts());
  EXPECT_EQ(UINT(MB_OK | MB_ICONWARNING), Boxes().back().type);
}

}  // namespace
