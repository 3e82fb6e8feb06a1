// Fuzz target: the news service's landmine table text. The input's bytes are
// read as UTF-16LE code units.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzReach.h"
#include "NewsTableText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<WCHAR> text(size / 2 + 1, 0);
  for (size_t i = 0; i + 1 < size; i += 2) text[i / 2] = static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
  int32_t market = 0;
  CString code, error;
  std::vector<CLandMineTitle> titles;
  CLandMineContent content;
  const UINT ok = ParaseLandMineString(text.data(), market, code, titles, content, error);
  // A failure always says why; a success never does.
  if ((ok == 0) == error.IsEmpty()) __builtin_trap();
  if (ok) FuzzReached();
  return 0;
}
