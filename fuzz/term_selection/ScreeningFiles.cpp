// The screening files of any bytes: a custom condition scheme (".cus") and a
// file of screening schemes. A refused file leaves nothing; what is read is
// written and read back to the same rows and schemes (the same names), which
// write the same text again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DlgCustomSockPt.h"
#include "FuzzReach.h"
#include "SelStockScheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(8) << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CArray<T_BSSCell> cells;
  int rejected = 0;
  if (customscheme::Read(bytes, cells, &rejected)) {
    FuzzReached();
    CArray<T_BSSCell> back;
    const CString written = customscheme::Write(cells);
    if (!customscheme::Read(qtstr::ToUtf8(written), back) || back.GetSize() != cells.GetSize() ||
        customscheme::Write(back) != written)
      std::abort();
  } else if (!cells.IsEmpty()) {
    std::abort();
  }
  CSelStockSchemeMap schemes;
  if (selstock::ReadSchemes(bytes, schemes, nullptr, nullptr)) {
    FuzzReached();
    if (schemes.size() > size_t(selstock::kMaxSchemes)) std::abort();
    CSelStockSchemeMap back;
    const CString current = schemes.empty() ? CString() : schemes.begin()->first;
    const CString written = selstock::WriteSchemes(schemes, current);
    if (!selstock::ReadSchemes(qtstr::ToUtf8(written), back, nullptr, nullptr) || back.size() != schemes.size())
      std::abort();
    // the same names, written again as the same text
    for (auto a = schemes.begin(), b = back.begin(); a != schemes.end(); ++a, ++b)
      if (a->first != b->first) std::abort();
    if (selstock::WriteSchemes(back, current) != written) std::abort();
    selstock::FreeSchemes(back);
  } else if (!schemes.empty()) {
    std::abort();
  }
  selstock::FreeSchemes(schemes);
  return 0;
}
