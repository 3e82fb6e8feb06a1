// Fuzz target: finance records as the server sends them, applied one after
// the other as the data centre steps through a buffer; and the same bytes
// read as 36-byte ex-rights records.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzReach.h"
#include "FinanceData.h"
#include "Merch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* buf = reinterpret_cast<const char*>(data);
  const int32_t len = (int32_t)(size > 0x7FFFFFFF ? 0x7FFFFFFF : size);
  CFinanceDataNew finance;
  int32_t pos = 0;
  while (pos < len) {
    CFinanceDataNew before(finance);
    const int32_t used = finance.ProcessData(buf + pos, len - pos);
    if (used > len - pos) __builtin_trap();  // never consumes more than it was given
    if (used <= 0) {
      // a refused record leaves the object as it was
      if (std::memcmp(before.m_aSlotValue, finance.m_aSlotValue, sizeof(finance.m_aSlotValue)) != 0 ||
          before.m_iRecordTag != finance.m_iRecordTag)
        __builtin_trap();
      break;
    }
    pos += used;
  }
  CArray<CWeightData> weights;
  const unsigned long ok = CMerch::ReadWeightDatasFromBuffer(buf, len, weights);
  if ((ok != 0) != (len >= 36) || weights.GetSize() != (ok ? len / 36 : 0)) __builtin_trap();
  if (pos > 0) FuzzReached();
  return 0;
}
