// Reading a workbook file: whatever the bytes, the reader answers with a
// result (and a reason when it refuses) and never crashes or reads past its
// bounds; what it accepts holds only cells inside the sheet.
#include "FuzzReach.h"
#include "XlsxBook.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  xlsx::Book book;
  std::string error;
  const xlsx::ReadResult r = xlsx::ReadXlsx(bytes, &book, &error);
  if (r != xlsx::ReadResult::Ok) {
    if (error.empty() || !book.sheets.empty()) std::abort();
    return 0;
  }
  if (book.sheets.empty() || book.active >= book.sheets.size()) std::abort();
  FuzzReached();
  size_t cells = 0;
  for (const xlsx::Sheet& s : book.sheets) {
    for (const auto& [at, cell] : s.cells)
      if (at.first < 1 || at.first > 1048576 || at.second < 1 || at.second > 16384) std::abort();
    cells += s.cells.size();
    long r1, c1, r2, c2;
    if (s.UsedRange(&r1, &c1, &r2, &c2) && (r1 > r2 || c1 > c2)) std::abort();
  }
  if (cells > xlsx::kMaxCells) std::abort();
  return 0;
}
