// The workbook stand-in against real files: what is written is read back by
// the project's reader and, apart from it, from the unzipped sheet XML;
// failures raise the dispatch exception and leave files whole.
#include "ExcelAutomation.h"
#include "XlsxBook.h"
#include "XlsxTestSupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "CodePage.h"
#include "TempInstall.h"

namespace {

// Runs the workbook automation and the .xlsx reader end to end in a temporary folder. The
// round-trip tests create an application, take workbook, sheet and range from it in that order,
// save, and check the file through RawSheet and through a second application that opens it.
// Expected failures go through Failure, which turns the thrown exception into a string to test.
// The reader tests skip automation: Zip packs hand-written parts and ReadXlsx gets the bytes. The
// switch for Excel being available lives outside the fixture, so SetUp and TearDown both restore
// it.
std::u16string W(const std::filesystem::path& p) { return qtsys::Utf8ToWide(p.string()); }

// The description of the dispatch failure f raises; empty when none.
template <class F>
CString Failure(F f) {
  try {
    f();
  } catch (COleDispatchException* e) {
    // The text is copied before Delete, because Delete frees the exception object that holds it.
    CString text = e->m_strDescription;
    e->Delete();
    // An exception with an empty description becomes "?", so an empty result can only mean that
    // nothing was thrown.
    return text.IsEmpty() ? CString(u"?") : text;
  }
  return CString();
}

// A zip archive of the given parts, for reader cases no writer makes.
std::string Zip(const qtest::TempDir& dir, const std::vector<std::pair<std::string, std::string>>& parts) {
  // The name is the same on each call, and mode 0 creates the archive anew, so a later call
  // replaces the earlier file. Callers use the returned bytes, not the path.
  const std::string path = (dir / "crafted.xlsx").string();
  zipFile z = zipOpen64(path.c_str(), 0);
  for (const auto& [name, body] : parts) {
    zipOpenNewFileInZip64(z, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
    zipWriteInFileInZip(z, body.data(), static_cast<unsigned>(body.size()));
    zipCloseFileInZip(z);
  }
  zipClose(z, nullptr);
  return qtest::ReadFile(path);
}

// The smallest workbook part the reader cases need: one sheet whose r:id "rId1" is looked up in
// kRels. The target there is relative to xl/, so the sheet itself must be packed as
// xl/worksheets/sheet1.xml.
const char kWorkbook[] =
    "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"表\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char kRels[] =
    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "</Relationships>";

class OfficeTest : public ::testing::Test {
 protected:
  void SetUp() override { QtSetExcelAvailable(true); }
  // Runs after a failed ASSERT too, so a test that stops while Excel is switched off does not
  // affect the next one.
  void TearDown() override { QtSetExcelAvailable(true); }
  qtest::TempDir dir;
};

TEST_F(OfficeTest, WrittenWorkbookReadsBackBothWays) {
  // The instance count is compared with its value at the start, not with zero, so instances
  // already running do not matter.
  const int before = QtRunningExcelCount();
  excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(u"Excel.Application"));
  EXPECT_EQ(before + 1, QtRunningExcelCount());
  excel::Workbooks books = app.GetWorkbooks();
  excel::_Workbook book = books.Add();
  excel::_Worksheet sheet = book.GetWorksheets().GetItem(COleVariant(1L));
  sheet.SetName(u"行情");
  excel::Range cells = sheet.GetCells();
  // The text format goes on the cells before any value. "000001" must come back as text with its
  // leading zeros, which the checks on A1 confirm in the raw XML and through the reader.
  cells.SetNumberFormat(COleVariant(u"@"));
  cells.SetItem(COleVariant(1L), COleVariant(1L), COleVariant(u"000001"));
  // Leading, double and trailing spaces and the characters <, & and > are what XML handling could
  // lose or alter; B1 must return them unchanged.
  cells.SetItem(COleVariant(1L), COleVariant(2L), COleVariant(u"  两个  空格 <&> "));
  // Column 52 is AZ: 1 * 26 for the A plus 26 for the Z. The next line reaches the same cell by
  // its address.
  cells.SetItem(COleVariant(2L), COleVariant(52L), COleVariant(u"-1.25%"));
  cells.GetRange(COleVariant(u"AZ2"), COleVariant(u"AZ2")).GetFont().SetColor(COleVariant(0x00FF00L));
  cells.SetItem(COleVariant(3L), COleVariant(1L), COleVariant(12.5));
  // Colours here hold red in the lowest byte, so 255 is pure red and appears in the file as
  // FFFF0000. Green reads the same in either byte order; this value would show a missing swap.
  cells.GetRange(COleVariant(u"B3"), COleVariant(u"G3")).GetInterior().SetColor(COleVariant(255L));
  cells.GetRange(COleVariant(u"A1"), COleVariant(u"A1")).SetColumnWidth(COleVariant(20L));
  // Black is the number 0. Setting it must still write a colour (FF000000), so zero cannot be
  // treated as "no colour".
  cells.GetRange(COleVariant(u"A1"), COleVariant(u"A1")).GetFont().SetColor(COleVariant(0L));
  excel::_Worksheet second = book.GetWorksheets().Add();
  second.GetCells().SetItem(COleVariant(1L), COleVariant(1L), COleVariant(u"第二张"));
  const auto path = dir / "样本.xlsx";
  // The book is new and has no file yet, so Close gets both the request to save and the path to
  // save under.
  book.Close(OleBool(true), COleVariant(CString(W(path).c_str())), OleBool(false));
  books.Close();
  app.Quit();
  EXPECT_EQ(before, QtRunningExcelCount());

  xlsxtest::RawSheet raw(path.string());
  EXPECT_EQ("000001", raw.Text("A1"));
  EXPECT_EQ("  两个  空格 <&> ", raw.Text("B1"));
  EXPECT_EQ("-1.25%", raw.Text("AZ2"));
  EXPECT_EQ("FF00FF00", raw.At("AZ2").font);  // green in the file's RGB order
  EXPECT_EQ("@", raw.At("A1").numFmt) << "text format";
  EXPECT_EQ("FF000000", raw.At("A1").font);
  EXPECT_EQ("12.5", raw.Text("A3"));
  EXPECT_EQ("FFFF0000", raw.At("C3").fill);
  // H3 is the first cell to the right of the filled range B3:G3, so it shows that the fill stops
  // at its edge.
  EXPECT_EQ("", raw.At("H3").fill);
  EXPECT_NE(std::string::npos, raw.xml.find("customWidth=\"1\"")) << raw.xml;
  EXPECT_EQ("第二张", xlsxtest::RawSheet(path.string(), 2).Text("A1"));

  excel::_Application again;
  ASSERT_TRUE(again.CreateDispatch(u"Excel.Application"));
  excel::_Workbook read = again.GetWorkbooks().Open(W(path).c_str());
  EXPECT_EQ(2, read.GetWorksheets().GetCount());
  excel::_Worksheet first = read.GetActiveSheet();
  EXPECT_EQ(CString(u"行情"), first.GetName());
  // Row 3 comes from A3 and the fills, column 52 from AZ2. The range begins at A1, so the row and
  // column numbers passed to its GetItem are also those of the sheet.
  excel::Range used = first.GetUsedRange();
  EXPECT_EQ(3, used.GetRows().GetCount());
  EXPECT_EQ(52, used.GetColumns().GetCount());
  excel::Range a1 = used.GetItem(COleVariant(1L), COleVariant(1L));
  EXPECT_TRUE(a1.GetValue2().IsText());
  EXPECT_EQ(CString(u"000001"), a1.GetValue2().strVal);
  EXPECT_EQ(CString(u"@"), a1.GetNumberFormat().strVal);
  EXPECT_DOUBLE_EQ(20, a1.GetColumnWidth().ToNumber());
  EXPECT_EQ(CString(u"  两个  空格 <&> "), used.GetItem(COleVariant(1L), COleVariant(2L)).GetValue2().strVal);
  EXPECT_DOUBLE_EQ(0x00FF00, used.GetItem(COleVariant(2L), COleVariant(52L)).GetFont().GetColor().ToNumber());
  const COleVariant number = used.GetItem(COleVariant(3L), COleVariant(1L)).GetValue2();
  // A number stays a number although its cell carries the text format; only values passed in as
  // text come back as text.
  EXPECT_EQ(VT_R8, number.vt);
  EXPECT_DOUBLE_EQ(12.5, number.dblVal);
  EXPECT_DOUBLE_EQ(255, used.GetItem(COleVariant(3L), COleVariant(7L)).GetInterior().GetColor().ToNumber());
  // A cell without a fill gives an empty variant, which a caller can tell from black, the number
  // 0.
  EXPECT_EQ(VT_EMPTY, used.GetItem(COleVariant(3L), COleVariant(8L)).GetInterior().GetColor().vt);
  read.Close(OleBool(false));
  again.Quit();
}

// A price of 9.05 was written as 9.050000000000001 (16 digits of the double),
// and a value needing 17 digits lost its last one.
TEST_F(OfficeTest, NumbersAreWrittenAsTheShortestTextThatReadsBackExactly) {
  // clang-format off
  const struct { double value; const char* text; } kCases[] = {
      {9.05, "9.05"}, {0.1 + 0.2, "0.30000000000000004"}, {1234567.891, "1234567.891"}, {-0.001, "-0.001"},
      {190234, "190234"}, {2.675, "2.675"},
  };
  // clang-format on
  excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(u"Excel.Application"));
  excel::_Workbook book = app.GetWorkbooks().Add();
  excel::_Worksheet sheet = book.GetWorksheets().GetItem(COleVariant(1L));
  excel::_Worksheet second = book.GetWorksheets().Add();
  // Serves as the column on the first sheet and as the row on the second. The third value,
  // 1234567.891, therefore lands in C2 on one and in C3 on the other, and is checked in both
  // layouts.
  long column = 1;
  for (const auto& c : kCases) {
    sheet.GetCells().SetItem(COleVariant(2L), COleVariant(column), COleVariant(c.value));
    second.GetCells().SetItem(COleVariant(column), COleVariant(3L), COleVariant(c.value));
    ++column;
  }
  // Looks like a badly rounded number but is passed as text, so the number formatting must not
  // shorten it.
  sheet.GetCells().SetItem(COleVariant(1L), COleVariant(1L), COleVariant(u"9.050000000000001"));
  const auto path = dir / "prices.xlsx";
  book.Close(OleBool(true), COleVariant(CString(W(path).c_str())), OleBool(false));
  app.Quit();

  xlsxtest::RawSheet raw(path.string()), raw2(path.string(), 2);
  EXPECT_EQ("9.050000000000001", raw.Text("A1")) << "a text stays as typed";
  excel::_Application again;
  ASSERT_TRUE(again.CreateDispatch(u"Excel.Application"));
  excel::_Workbook read = again.GetWorkbooks().Open(W(path).c_str());
  excel::_Worksheet first = read.GetWorksheets().GetItem(COleVariant(1L));
  column = 1;
  for (const auto& c : kCases) {
    // A single letter is enough for the six cases, A2 to F2; this arithmetic holds up to column Z.
    const std::string at = std::string(1, char('A' + column - 1)) + "2", at2 = "C" + std::to_string(column);
    EXPECT_EQ(c.text, raw.Text(at)) << at;
    EXPECT_EQ(c.text, raw2.Text(at2)) << at2;
    // Compared exactly, not within a tolerance: the text must give back the same double. 0.1 + 0.2
    // needs 17 digits for that, since 0.3 would read back as a different value.
    EXPECT_EQ(c.value, std::strtod(raw.Text(at).c_str(), nullptr)) << at;
    const COleVariant back = first.GetCells().GetItem(COleVariant(2L), COleVariant(column)).GetValue2();
    EXPECT_EQ(VT_R8, back.vt);
    EXPECT_EQ(c.value, back.dblVal) << at << ": the project's reader, bit for bit";
    ++column;
  }
  read.Close(OleBool(false));
  again.Quit();
}

TEST_F(OfficeTest, FailuresRaiseTheDispatchExceptionAndLeaveTheFile) {
  // A range that was never obtained from a sheet has no object behind it; using it must raise the
  // exception.
  excel::Range detached;
  EXPECT_FALSE(Failure([&] { detached.GetValue2(); }).IsEmpty());

  QtSetExcelAvailable(false);
  excel::_Application none;
  // With Excel unavailable, creation reports failure through its return value and raises nothing.
  // The switch is turned on again at once because the rest of the test needs an instance.
  EXPECT_FALSE(none.CreateDispatch(u"Excel.Application"));
  QtSetExcelAvailable(true);

  excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(u"Excel.Application"));
  excel::_Workbook book = app.GetWorkbooks().Add();
  excel::_Worksheet sheet = book.GetActiveSheet();
  // Refused names: an empty one, two with characters Excel does not allow, and one of 33
  // characters (11 repeated three times), above Excel's limit of 31.
  for (const char16_t* bad :
       {u"", u"a/b", u"[x]", u"这个名字有三十二个字符这个名字有三十二个字符这个名字有三十二个字符"})
    EXPECT_FALSE(Failure([&] { sheet.SetName(bad); }).IsEmpty()) << qtsys::WideToUtf8(bad);
  EXPECT_FALSE(Failure([&] { sheet.Delete(); }).IsEmpty()) << "the last sheet stays";
  // Rows and columns count from 1, so row 0 is outside the sheet.
  EXPECT_FALSE(
      Failure([&] { sheet.GetCells().SetItem(COleVariant(0L), COleVariant(1L), COleVariant(u"x")); }).IsEmpty());
  // An address has its letters before its digits, so "1A" cannot be resolved.
  EXPECT_FALSE(Failure([&] { sheet.GetRange(COleVariant(u"1A")); }).IsEmpty());

  // a save that cannot happen leaves the old file whole and no temporary file
  const auto path = dir / "old.xlsx";
  // Plain bytes that are not a zip archive. They serve twice: opening them must fail, and they
  // must still be there unchanged afterwards.
  ASSERT_TRUE(qtest::WriteFile(path, "old bytes"));
  sheet.GetCells().SetItem(COleVariant(1L), COleVariant(1L), COleVariant(u"新"));
  std::filesystem::create_directory(dir / "locked");
  EXPECT_FALSE(Failure([&] { book.SaveAs(COleVariant(CString(W(dir / "missing" / "x.xlsx").c_str()))); }).IsEmpty());
  EXPECT_FALSE(Failure([&] { app.GetWorkbooks().Open(W(path).c_str()); }).IsEmpty()) << "not a workbook";
  EXPECT_FALSE(Failure([&] { app.GetWorkbooks().Open(W(dir / "nowhere.xlsx").c_str()); }).IsEmpty());
  EXPECT_EQ("old bytes", qtest::ReadFile(path));
  // The same book saves normally after the failed attempt, this time over an existing file, and
  // the new cell is read back from it.
  book.SaveAs(COleVariant(CString(W(path).c_str())));
  EXPECT_EQ("新", xlsxtest::RawSheet(path.string()).Text("A1"));
  int entries = 0;
  // Adds 1 for a regular file and 0 for a folder, so the subfolder made above does not count and
  // old.xlsx is the one entry expected.
  for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.is_regular_file();
  EXPECT_EQ(1, entries) << "no temporary file left";
  app.Quit();
  EXPECT_FALSE(Failure([&] { app.GetWorkbooks(); }).IsEmpty()) << "after Quit";
}

TEST_F(OfficeTest, SettingsAreRecordedAndClosingTheWindowsEndsTheActiveWindow) {
  excel::_Application app;
  ASSERT_TRUE(app.CreateDispatch(u"Excel.Application"));
  EXPECT_FALSE(app.GetVisible());
  app.SetUserControl(FALSE);
  app.SetCaption(u"自选股");
  app.SetVisible(TRUE);
  EXPECT_EQ(CString(u"自选股"), app.GetCaption());
  EXPECT_TRUE(app.GetVisible());
  EXPECT_FALSE(app.GetUserControl());
  // There is no active window until a workbook exists; the Add that follows brings one.
  EXPECT_EQ(nullptr, app.GetActiveWindow());
  excel::_Workbook book = app.GetWorkbooks().Add();
  EXPECT_NE(nullptr, app.GetActiveWindow());
  EXPECT_NE(0, app.GetHwnd());
  // This instance is never made visible. That is what sets it apart from app when the windows are
  // closed.
  excel::_Application hidden;
  ASSERT_TRUE(hidden.CreateDispatch(u"Excel.Application"));
  hidden.GetWorkbooks().Add();
  QtCloseExcelWindows();  // the user closes what is shown
  EXPECT_EQ(nullptr, app.GetActiveWindow());
  // The wrapper object still exists, but the workbook behind it went with the window, so code
  // holding one must ask IsOpen.
  EXPECT_FALSE(book.IsOpen());
  EXPECT_NE(nullptr, hidden.GetActiveWindow()) << "an invisible instance has nothing to close";
  // Quit is still called on an application whose windows were closed for it.
  app.Quit();
  hidden.Quit();
}

TEST_F(OfficeTest, ReaderRefusesBrokenWorkbooksClearly) {
  auto sheet = [](const std::string& data) { return "<worksheet><sheetData>" + data + "</sheetData></worksheet>"; };
  std::string deep;
  // 400 opening tags nested in each other with no closing tag, used as the whole sheet part.
  for (int i = 0; i < 400; ++i) deep += "<x>";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> parts;
    xlsx::ReadResult result;
  };
  // NotAWorkbook is expected when no sheet can be reached, Corrupt when the sheet part is there
  // but its content cannot be used. String index 7 has no shared strings to point into, and row
  // 1048577 is one past the last row, 1048576. The good case gives its row and cells no addresses,
  // so the reader must place them by order.
  const std::vector<Case> cases = {
      {"no workbook part", {{"xl/other.xml", "<a/>"}}, xlsx::ReadResult::NotAWorkbook},
      {"missing sheet",
       {{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels}},
       xlsx::ReadResult::NotAWorkbook},
      {"too deep",
       {{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRels}, {"xl/worksheets/sheet1.xml", deep}},
       xlsx::ReadResult::Corrupt},
      {"shared string not there",
       {{"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kRels},
        {"xl/worksheets/sheet1.xml", sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>")}},
       xlsx::ReadResult::Corrupt},
      {"row outside the sheet",
       {{"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kRels},
        {"xl/worksheets/sheet1.xml", sheet("<row r=\"1048577\"><c><v>1</v></c></row>")}},
       xlsx::ReadResult::Corrupt},
      {"fine",
       {{"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kRels},
        {"xl/worksheets/sheet1.xml",
         sheet("<row><c t=\"inlineStr\"><is><t>甲_x000D_乙</t></is></c><c t=\"b\"><v>1</v></c></row>")}},
       xlsx::ReadResult::Ok},
  };
  for (const Case& c : cases) {
    xlsx::Book book;
    std::string error;
    EXPECT_EQ(c.result, xlsx::ReadXlsx(Zip(dir, c.parts), &book, &error)) << c.what << ": " << error;
    if (c.result != xlsx::ReadResult::Ok) {
      // A refusal must also come with a message, since callers have nothing else to show.
      EXPECT_FALSE(error.empty()) << c.what;
      continue;
    }
    // ASSERT stops the test here, because the lines below index the first sheet.
    ASSERT_EQ(1u, book.sheets.size());
    EXPECT_EQ(u"表", book.sheets[0].name);
    ASSERT_NE(nullptr, book.sheets[0].Find(1, 1));
    // _x000D_ is the file format's escape for the carriage return, code 0x0D, and must be decoded
    // to that character.
    EXPECT_EQ(u"甲\r乙", book.sheets[0].Find(1, 1)->text);
    // The second cell has no address, so it lands one column after the first.
    EXPECT_EQ(xlsx::Cell::Kind::Bool, book.sheets[0].Find(1, 2)->kind);
  }
  xlsx::Book book;
  std::string error;
  // Begins with the letters of a zip signature, so looking at the first two bytes alone would not
  // be enough to refuse it.
  EXPECT_EQ(xlsx::ReadResult::NotAWorkbook, xlsx::ReadXlsx("PK but not a zip", &book, &error));
}

TEST_F(OfficeTest, ACallersBoundsRefuseWhatItCannotUse) {
  std::string rows, strings;
  for (int i = 1; i <= 300; ++i) {
    // Each row has two cells, one shared string and one number, which makes 600 cells and 300
    // strings. String indexes count from 0, so row i refers to i - 1.
    rows += "<row r=\"" + std::to_string(i) + "\"><c t=\"s\"><v>" + std::to_string(i - 1) + "</v></c><c><v>1</v></c></row>";
    strings += "<si><t>代码" + std::to_string(i) + "</t></si>";
  }
  const std::string bytes = Zip(dir, {{"xl/workbook.xml", kWorkbook},
                                      {"xl/_rels/workbook.xml.rels", kRels},
                                      {"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"},
                                      {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}});
  struct Case {
    const char* what;
    xlsx::ReadBounds bounds;
    xlsx::ReadResult result;
  };
  // Each refused case sets one bound and leaves the others at their defaults, so the refusal can
  // be traced to it. 599 and 299 are one below the real counts, while 600 and 300 equal them and
  // must pass: the bounds are inclusive. The sheet part is far longer than 1024 bytes, with 300
  // rows of more than 50 bytes.
  xlsx::ReadBounds cells, strs, part, all;
  cells.cells = 599;
  strs.strings = 299;
  part.partBytes = 1024;
  all.cells = 600;
  all.strings = 300;
  for (const Case& c : std::vector<Case>{{"cells", cells, xlsx::ReadResult::TooLarge},
                                         {"strings", strs, xlsx::ReadResult::TooLarge},
                                         {"a part", part, xlsx::ReadResult::TooLarge},
                                         {"within", all, xlsx::ReadResult::Ok},
                                         {"the reader's own", {}, xlsx::ReadResult::Ok}}) {
    xlsx::Book book;
    std::string error;
    EXPECT_EQ(c.result, xlsx::ReadXlsx(bytes, &book, &error, c.bounds)) << c.what << ": " << error;
    // A refused read must leave the book without sheets, so no caller can work on half a workbook.
    EXPECT_EQ(c.result == xlsx::ReadResult::Ok, !book.sheets.empty()) << c.what;
  }
}

}  // namespace
