// Saving a grid's texts to a separated text file and building a grid from one.
#include "GridTestSupport.h"
#include "MessageBox.h"
#include "TempInstall.h"

#include <fstream>
#include <iterator>

using namespace gtest_grid;

namespace {

CString U(const std::filesystem::path& p) { return CString(reinterpret_cast<const char16_t*>(p.u16string().c_str())); }

// Binary mode keeps each "\r\n" as written, so the line ends can be checked too.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GridTextFileTest, SaveThenLoadKeepsTheTexts) {
  qtest::TempDir dir;
  Hosted<CGridCtrl> h(3, 3, 1, 0);
  const char16_t* texts[3][3] = {
      {u"Name", u"Price", u"Town"}, {u"Alder Foods", u"12.50", u"Westmoor"}, {u"北辰科技", u"", u"Lakeby"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) h.grid.SetItemText(r, c, texts[r][c]);
  const auto file = dir / "list.txt";
  ASSERT_TRUE(h.grid.Save(U(file), u','));
  // A search, not a comparison of the whole file: bytes may stand before the heading, and the
  // third row, with its non-ASCII name and empty field, is checked only by loading it back.
  EXPECT_NE(std::string::npos, ReadAll(file).find("Name,Price,Town\r\nAlder Foods,12.50,Westmoor\r\n"));

  // Starts with no cells, so the 3 x 3 size below can only come from the file.
  Hosted<CGridCtrl> loaded(0, 0, 0, 0);
  ASSERT_TRUE(loaded.grid.Load(U(file), u','));
  ASSERT_EQ(3, loaded.grid.GetRowCount());
  ASSERT_EQ(3, loaded.grid.GetColumnCount());
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(CString(texts[r][c]), loaded.grid.GetItemText(r, c)) << r << "," << c;
}

TEST(GridTextFileTest, LoadingEdgeCases) {
  qtest::TempDir dir;
  const std::string longField(1500, 'x');
  // clang-format off
  struct { const char* what; std::string bytes; int rows, cols; int row, col; std::string text; } cases[] = {
      {"last line without a line feed", "A\tB\r\n1\t2", 2, 2, 1, 1, "2"},
      {"extra fields are dropped", "A\tB\r\n1\t2\t3\r\n", 2, 2, 1, 1, "2"},
      {"empty heading line", "\r\nrow\r\n", 1, 1, 0, 0, "row"},
      {"a long line is one row", "A\tB\r\n1\t" + longField + "\r\n", 2, 2, 1, 1, longField},
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto file = dir / "in.txt";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Load opens the file; opening it again also truncates what the previous case wrote.
    std::ofstream(file, std::ios::binary) << c.bytes;
    Hosted<CGridCtrl> h(0, 0, 0, 0);
    ASSERT_TRUE(h.grid.Load(U(file), u'\t')) << c.what;
    EXPECT_EQ(c.rows, h.grid.GetRowCount()) << c.what;
    EXPECT_EQ(c.cols, h.grid.GetColumnCount()) << c.what;
    // Widens char by char, which is right only while the expected texts are ASCII.
    EXPECT_EQ(CString(std::u16string(c.text.begin(), c.text.end()).c_str()), h.grid.GetItemText(c.row, c.col))
        << c.what;
  }
}

TEST(GridTextFileTest, MissingFileIsReported) {
  qtest::TempDir dir;
  QtClearMessageBoxLog();
  // One answer for each of the two failing calls below, Load and then Save; the log must end with
  // exactly two boxes.
  QtScriptMessageBox(IDOK);
  QtScriptMessageBox(IDOK);
  CGridCtrl grid(2, 2, 1, 0);
  grid.SetItemText(1, 1, u"kept");
  // A failed load must leave the grid as it was, hence the check of the "kept" cell.
  EXPECT_FALSE(grid.Load(U(dir / "absent.txt"), u','));
  EXPECT_EQ(CString(u"kept"), grid.GetItemText(1, 1));
  // Fails because the parent folders "no" and "such" were never made.
  EXPECT_FALSE(grid.Save(U(dir / "no" / "such" / "folder.txt"), u','));
  EXPECT_EQ(2u, QtMessageBoxLog().size());
  QtClearMessageBoxScript();
}

}  // namespace
