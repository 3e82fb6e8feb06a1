// The layer's PDF printer: its device capabilities, pages into a PDF file,
// the texts of each page, and an aborted document writing nothing.
#include "Printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Prints through the GDI document calls and then looks at the file and the recorded page texts.
// The order matters: StartDocW, a StartPage and EndPage pair for each page, EndDoc, and the file
// is read only after DeleteDC. The process id in the file name keeps test processes running side
// by side apart.
std::filesystem::path TempPdf(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".pdf");
}

// Borrows the string's buffer, so s must outlive the use of the pointer.
LPCWSTR W(const std::u16string& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

TEST(PrinterDCTest, PagesGoToAPdfFile) {
  const auto file = TempPdf("printer-pages");
  const std::u16string path = file.u16string();
  HDC dc = QtCreatePdfPrinterDC(W(path), 600, 900, 150);
  ASSERT_NE(nullptr, dc);
  EXPECT_EQ(150, GetDeviceCaps(dc, LOGPIXELSX));
  EXPECT_EQ(600, GetDeviceCaps(dc, HORZRES));
  EXPECT_EQ(900, GetDeviceCaps(dc, VERTRES));
  DOCINFOW di{sizeof(di), u"Ledger", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &di), 0);
  for (const char16_t* text : {u"Ledger one", u"Ledger two"}) {
    ASSERT_GT(StartPage(dc), 0);
    RECT r{10, 10, 500, 60};
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  const auto pages = QtLastPrintedPageTexts();
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ(u"Ledger two", pages[1].at(0));
  std::ifstream in(file, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  // Searching backwards from position 0 can match only at the very start, so 0 means the file
  // begins with "%PDF".
  EXPECT_EQ(0u, pdf.rfind("%PDF", 0));
  std::filesystem::remove(file);
}

TEST(PrinterDCTest, AbortedDocumentWritesNothing) {
  const auto file = TempPdf("printer-abort");
  const std::u16string path = file.u16string();
  HDC dc = QtCreatePdfPrinterDC(W(path), 300, 300, 72);
  DOCINFOW di{sizeof(di), u"Draft", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &di), 0);
  // No page was started, so ending one fails, yet the document stays open for AbortDoc.
  EXPECT_EQ(SP_ERROR, EndPage(dc));
  ASSERT_GT(AbortDoc(dc), 0);
  DeleteDC(dc);
  EXPECT_FALSE(std::filesystem::exists(file));
  // A page width of 0 yields no device context.
  EXPECT_EQ(nullptr, QtCreatePdfPrinterDC(W(path), 0, 300, 72));
}

}  // namespace
