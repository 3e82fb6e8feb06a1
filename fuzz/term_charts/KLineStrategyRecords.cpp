// The strategy-trade answer from outside: the reader never fails unsafely, a
// refused answer keeps no record, and every kept record is more than five
// days old with a direction of 0 or 1.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzReach.h"
#include "KLineStrategyRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  const int64_t now = 1710900000;  // 2024-03-20
  CStrategyRecordMap out;
  const bool ok = CKLineStrategyRecords::Parse(std::string(reinterpret_cast<const char*>(data), size), now, out, nullptr);
  if (!ok && !out.empty()) std::abort();
  if (ok) FuzzReached();
  for (const auto& [t, r] : out) {
    if (t != r.iTime || (r.iDirection != 0 && r.iDirection != 1)) std::abort();
    if (CKLineStrategyRecords::DayStart(now) - CKLineStrategyRecords::DayStart(t) <= 5 * 86400) std::abort();
  }
  return 0;
}
