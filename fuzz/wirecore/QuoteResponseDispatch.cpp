// Fuzz target: any bytes as one received quote packet. Whatever comes back,
// every message is whole: it can be summarised and deleted.
#include <cstddef>
#include <cstdint>

#include "FuzzReach.h"
#include "QuoteResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMmiCommUnpackedArray list;
  const long got = UnpackQuotePacket(reinterpret_cast<const signed char*>(data), static_cast<long>(size), list);
  if (got > static_cast<long>(size)) __builtin_trap();
  if (got <= 0 && list.GetSize() != 0) __builtin_trap();
  if (got > 0) FuzzReached();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (!list[i].m_pMmiComm) __builtin_trap();
    (void)list[i].m_pMmiComm->GetSummary();
  }
  FreeUnpackedList(list);
  return 0;
}
