// Printing a grid to the layer's PDF printer: pages down the rows, the page
// footer, and what a page holds.
#include "GridTestSupport.h"
#include "Printer.h"
#include "TempInstall.h"

#include <fstream>
#include <iterator>

using namespace gtest_grid;

namespace {

// Counts page objects by searching the raw bytes. "/Type /Page" also begins "/Type /Pages", the
// page tree node, so the 12-character compare adds 0 for that one and 1 for a page. This needs
// dictionaries that are uncompressed and written with exactly one space.
int PdfPages(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  int n = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    n += pdf.compare(at, 12, "/Type /Pages") != 0;
  return n;
}

// Searches each text on its own, so a phrase split over two entries is not found.
bool PageHas(const std::vector<std::u16string>& texts, const std::u16string& s) {
  for (const auto& t : texts)
    if (t.find(s) != std::u16string::npos) return true;
  return false;
}

TEST(GridPrintTest, FivePagesCarryTheirPageNumbers) {
  qtest::TempDir dir;
  Hosted<CGridCtrl> h(0, 0, 0, 0);
  // One heading row and 100 data rows: at about 22 a page, four pages hold 88 and the last 12 need
  // a fifth.
  h.grid.SetRowCount(101);
  h.grid.SetColumnCount(3);
  h.grid.SetFixedRowCount(1);
  h.grid.SetItemText(0, 0, u"Holder");
  for (int r = 1; r < 101; ++r) {
    CString name;
    name.Format(u"Quarry %03d", r);
    h.grid.SetItemText(r, 0, name);
    h.grid.SetRowHeight(r, 20);
  }
  for (int c = 0; c < 3; ++c) h.grid.SetColumnWidth(c, 100);
  const auto file = dir / "grid.pdf";
  // a page 1.5 times as high as wide: with 2 + 2 text lines of header and
  // footer, about 22 rows fit on each page
  HDC printer = QtCreatePdfPrinterDC(reinterpret_cast<LPCWSTR>(file.u16string().c_str()), 800, 1200, 150);
  ASSERT_NE(nullptr, printer);
  CDC dc;
  dc.Attach(printer);
  h.grid.Print(&dc);
  // Ends the printer DC before the file is read back; the handle is detached too, leaving nothing
  // for the destructor of dc.
  dc.DeleteDC();
  const auto pages = QtLastPrintedPageTexts();
  // A wrong count stops the test here, as pages[2] below could be out of range.
  ASSERT_EQ(5u, pages.size());
  EXPECT_EQ(5, PdfPages(file));
  EXPECT_TRUE(PageHas(pages[2], u"Page 3 of 5"));
  EXPECT_FALSE(PageHas(pages[2], u"Page 2 of 5"));
  EXPECT_TRUE(PageHas(pages[0], u"Quarry 001"));
  EXPECT_TRUE(PageHas(pages[2], u"Holder")) << "the heading row repeats";
  EXPECT_FALSE(PageHas(pages[2], u"Quarry 001"));
}

TEST(GridPrintTest, NoRowsPrintsOneHeadingPage) {
  qtest::TempDir dir;
  // The only row is a fixed one, so there are no data rows, yet one page with heading and footer
  // is expected.
  Hosted<CGridCtrl> h(1, 2, 1, 0);
  h.grid.SetItemText(0, 1, u"Yield");
  const auto file = dir / "empty.pdf";
  HDC printer = QtCreatePdfPrinterDC(reinterpret_cast<LPCWSTR>(file.u16string().c_str()), 800, 1200, 150);
  CDC dc;
  dc.Attach(printer);
  h.grid.Print(&dc);
  dc.DeleteDC();
  const auto pages = QtLastPrintedPageTexts();
  ASSERT_EQ(1u, pages.size());
  EXPECT_TRUE(PageHas(pages[0], u"Yield"));
  EXPECT_TRUE(PageHas(pages[0], u"Page 1 of 1"));
}

}  // namespace
