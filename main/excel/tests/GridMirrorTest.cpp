// The report-grid mirror: a workbook file rewritten on each refresh.
#include "ExcelTestSupport.h"

using namespace exceltest;
using gtest_grid::Hosted;

namespace {

// Links a grid to a workbook by name, changes or scrolls the grid, refreshes and reads the file
// again. The mirror has no title: its header is in row 1 and the top shown row in row 2. Make has
// to run first, since Link, Sync and TearDown all use the grid. Link also records the name, so
// that TearDown can take every link down before the base fixture counts the running instances. The
// three colours differ, so a cell's font tells which rule coloured it.
constexpr COLORREF kRise = RGB(230, 20, 20), kFall = RGB(20, 160, 20), kOwn = RGB(10, 20, 200);

class GridMirrorTest : public ExcelTest {
 protected:
  void TearDown() override {
    // the user closes the instances: the next refresh takes each link down
    QtCloseExcelWindows();
    // A refresh is what notices the closed window and drops the link, so the grid must still exist
    // here. For a name whose link is already gone this does nothing.
    for (const CString& name : names) SyncGridToExcel(&grid->grid, name, nullptr, -1, kRise, kFall, 0);
    for (const CString& name : names) EXPECT_FALSE(IsGridLinkedToExcel(name));
    grid.reset();
    ExcelTest::TearDown();
  }
  void Link(const CString& name) {
    // Recorded before linking, so the link is taken down even if the test stops at a failed
    // ASSERT.
    names.push_back(name);
    LinkGridToExcel(&grid->grid, name);
  }
  // Row -1 refreshes all shown rows; any other value names one grid row.
  void Sync(const CString& name, int row = -1) { SyncGridToExcel(&grid->grid, name, nullptr, row, kRise, kFall, 0); }
  std::string Path(const CString& name) {
    return qtsys::NativePath(std::u16string_view(GetExcelLinkPath(name).GetString()));
  }
  void Make(int rows) {
    // Below the 20-pixel header there is room for nine and a half rows, so ten rows count as
    // shown.
    grid = std::make_unique<Hosted<CGridCtrl>>(rows, 3, 1, 0, CRect(0, 0, 300, 20 + 9 * 20 + 10));
    grid->grid.SetItemText(0, 0, u"代码");
    grid->grid.SetItemText(0, 1, u"涨幅");
    grid->grid.SetItemText(0, 2, u"现价");
    for (int r = 1; r < rows; ++r) grid->grid.SetItemText(r, 0, CString(std::to_string(r).c_str()));
  }
  std::unique_ptr<Hosted<CGridCtrl>> grid;
  std::vector<CString> names;
};

TEST_F(GridMirrorTest, ARefreshWritesTheShownRowsWithoutTheirSigns) {
  Make(40);
  Sync(u"自选股");  // no link: nothing
  EXPECT_FALSE(IsGridLinkedToExcel(u"自选股"));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(m_running, QtRunningExcelCount());

  CGridCtrl& g = grid->grid;
  g.SetItemText(1, 1, u"-0.52");
  g.SetItemText(2, 1, u"+1.30");
  g.SetItemText(3, 1, u"--");
  // All leading signs are removed and the last one sets the colour: "-+3" becomes "3" in the rise
  // colour, while "--" above becomes an empty text in the fall colour.
  g.SetItemText(4, 1, u"-+3");
  g.SetItemText(5, 1, u"5.00");
  g.SetItemFgColour(5, 1, kOwn);
  Link(u"自选股");
  ASSERT_TRUE(IsGridLinkedToExcel(u"自选股"));
  // Unlike an export, a link keeps its Excel instance running until the link is taken down.
  EXPECT_EQ(m_running + 1, QtRunningExcelCount());
  const std::string path = Path(u"自选股");
  EXPECT_NE(std::string::npos, path.find("excel/自选股.xlsx")) << path;
  EXPECT_EQ("涨幅", xlsxtest::RawSheet(path).Text("B1")) << "the header is saved at once";

  Sync(u"自选股");
  xlsxtest::RawSheet raw(path);
  EXPECT_EQ("1", raw.Text("A2"));
  EXPECT_EQ("0.52", raw.Text("B2"));
  EXPECT_EQ(Argb(kFall), raw.At("B2").font);
  EXPECT_EQ("1.30", raw.Text("B3"));
  EXPECT_EQ(Argb(kRise), raw.At("B3").font);
  EXPECT_EQ("", raw.Text("B4"));
  EXPECT_EQ(Argb(kFall), raw.At("B4").font);
  EXPECT_EQ("3", raw.Text("B5"));
  EXPECT_EQ(Argb(kRise), raw.At("B5").font);
  EXPECT_EQ("5.00", raw.Text("B6"));
  EXPECT_EQ(Argb(kOwn), raw.At("B6").font);
  EXPECT_EQ(11, raw.LastRow()) << "rows 1 to 10 shown";
  xlsx::Book book;
  std::string error;
  ASSERT_EQ(xlsx::ReadResult::Ok, xlsx::ReadXlsxFile(path, &book, &error));
  ASSERT_EQ(1u, book.sheets.size());
  EXPECT_EQ(u"自选股", book.sheets[0].name);

  // scrolled: row 2 holds the top shown row; one-row refreshes inside the block only
  g.SetUseOwnScrollBars(TRUE);
  g.ResetScrollBars();
  g.SetScrollPos32(SB_VERT, 9 * 20);
  ASSERT_EQ(10, g.GetTopLeftNonFixedCell(TRUE).row);
  Sync(u"自选股");
  EXPECT_EQ("10", xlsxtest::RawSheet(path).Text("A2"));
  EXPECT_EQ(11, xlsxtest::RawSheet(path).LastRow());
  g.SetItemText(12, 2, u"+7.77");
  g.SetItemText(30, 2, u"8.88");
  // The block now shows rows 10 to 19, so row 12 goes to sheet row 12 - 10 + 2 = 4. Row 30 lies
  // outside and must not be written.
  Sync(u"自选股", 12);
  Sync(u"自选股", 30);
  xlsxtest::RawSheet after(path);
  EXPECT_EQ("7.77", after.Text("C4"));
  // Searches the sheet's whole XML, so the value would be found in whatever cell it had been put.
  EXPECT_EQ(std::string::npos, after.xml.find("8.88"));

  LinkGridToExcel(&g, u"自选股");  // linked already: nothing
  EXPECT_EQ(m_running + 1, QtRunningExcelCount());
}

TEST_F(GridMirrorTest, ClosingTheWorkbookTakesTheLinkDownAndNamesStayInTheFolder) {
  Make(5);
  Link(u"../x");
  ASSERT_TRUE(IsGridLinkedToExcel(u"../x"));
  const std::filesystem::path path = Path(u"../x");
  // The file name is changed to stay inside the excel folder, while the link is still looked up by
  // the name as given.
  EXPECT_EQ("_x.xlsx", path.filename().string());
  EXPECT_EQ("excel", path.parent_path().filename().string());
  EXPECT_TRUE(std::filesystem::exists(path));
  // This is where the file would be if the name were used as a path.
  EXPECT_FALSE(std::filesystem::exists(path.parent_path().parent_path() / "x.xlsx"));

  QtCloseExcelWindows();
  Sync(u"../x");
  EXPECT_FALSE(IsGridLinkedToExcel(u"../x"));
  EXPECT_EQ(m_running, QtRunningExcelCount()) << "its own instance ended";
  EXPECT_TRUE(std::filesystem::exists(path)) << "the file stays for any program to open";

  // the default file exists now: the dialog asks; a cancel makes no link
  Answer(QtCommonDialogKind::Save, path, false);
  Link(u"../x");
  EXPECT_FALSE(IsGridLinkedToExcel(u"../x"));
  EXPECT_EQ(m_running, QtRunningExcelCount());
  // One dialog in the whole test: the first link found no file and did not ask.
  EXPECT_EQ(1u, QtCommonDialogLog().size());

  QtSetExcelAvailable(false);
  Link(u"别的");
  EXPECT_FALSE(IsGridLinkedToExcel(u"别的"));
  EXPECT_EQ("启动Excel程序失败.", LastText());
}

TEST_F(GridMirrorTest, TheQuietTimerAsksForAFullRefresh) {
  Make(4);
  Link(u"认股证主商品");
  grid->grid.SetItemText(1, 1, u"-2.00");
  HWND view = grid->host.GetSafeHwnd();
  RestartExcelMirrorTimer(view);
  // A timer ID other than the mirror's is turned down, so that the view can handle it.
  EXPECT_FALSE(OnExcelMirrorTimer(view, 7, &grid->grid, u"认股证主商品", kRise, kFall, 0));
  EXPECT_TRUE(OnExcelMirrorTimer(view, KTimerIdExcelMirror, &grid->grid, u"认股证主商品", kRise, kFall, 0));
  // The cell was changed after linking, so its value can be in the file only through the refresh
  // the timer made.
  EXPECT_EQ("2.00", xlsxtest::RawSheet(Path(u"认股证主商品")).Text("B2"));
}

}  // namespace
