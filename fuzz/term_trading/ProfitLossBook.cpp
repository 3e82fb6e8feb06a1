// The profit/loss book file of any bytes: reading it never fails hard, a
// refused file leaves the tables empty, and what a read took is written, read
// back in the current layout as the same records and written again to the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "FuzzReach.h"
#include "FuzzWorld.h"
#include "ProfitLossBook.h"
#include "CodePage.h"

namespace {

template <class R>
R BookPrototype() {
  R r;
  r.InitHeadInfo();
  return r;
}

struct T_FuzzBook {
  CTableTransaction t{BookPrototype<CModleTransaction>()};
  CTableHoldings h{BookPrototype<CModleHoldings>()};
  CTableProfitLoss p{BookPrototype<CModleProfitLoss>()};
  T_BookTables Tables() { return {t, h, p}; }
  bool Empty() const { return t.GetModleCount() + h.GetModleCount() + p.GetModleCount() == 0; }
};

std::filesystem::path BookFile(const char* pszName) { return FuzzFolder() / pszName; }
CString BookPath(const std::filesystem::path& file) { return CString(qtsys::Utf8ToWide(file.string()).c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  static const std::filesystem::path inputFile = BookFile("book.plf"), firstFile = BookFile("first.plf"),
                                     secondFile = BookFile("second.plf");
  static const CString input = BookPath(inputFile), first = BookPath(firstFile), second = BookPath(secondFile);
  if (!WriteInputFile(inputFile, data, size)) return 0;
  T_FuzzBook read;
  E_BookLayout layout = E_BookLayout::Current;
  const E_BookRead result = ReadBookFile(input, read.Tables(), layout);
  if (result != E_BookRead::Loaded) {
    if (!read.Empty()) std::abort();  // refused: nothing of it kept
    return 0;
  }
  FuzzReached();
  if (!WriteBookFile(first, read.Tables())) std::abort();
  T_FuzzBook back;
  layout = E_BookLayout::Older;
  if (ReadBookFile(first, back.Tables(), layout) != E_BookRead::Loaded || layout != E_BookLayout::Current)
    std::abort();
  if (back.t.GetModleCount() != read.t.GetModleCount() || back.h.GetModleCount() != read.h.GetModleCount() ||
      back.p.GetModleCount() != read.p.GetModleCount())
    std::abort();
  if (!WriteBookFile(second, back.Tables())) std::abort();
  if (FuzzFileBytes(firstFile) != FuzzFileBytes(secondFile)) std::abort();
  return 0;
}
