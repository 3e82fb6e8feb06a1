// Fuzz target: a received byte stream cut into quote packets, as a connection
// does, each complete packet decoded. A cut never runs past the bytes there,
// the decoder agrees with the cutter on every packet's length, and a header
// refused before its body is one whose packet the decoder refuses too.
#include <cstddef>
#include <cstdint>

#include "FuzzReach.h"
#include "QuotePacket.h"
#include "QuoteResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const signed char* p = reinterpret_cast<const signed char*>(data);
  size_t used = 0;
  CMmiCommUnpackedArray list;
  while (used < size) {
    const long n = GetOnePackLength(p + used, static_cast<int>(size - used));
    if (n <= 0) break;
    if (static_cast<size_t>(n) > size - used) __builtin_trap();
    const long got = UnpackQuotePacket(p + used, n, list);
    if (got > 0 && got != n) __builtin_trap();
    if (IsUndecodableHeader(data + used) && got != EUPDamaged) __builtin_trap();
    if (got <= 0 && list.GetSize() != 0) __builtin_trap();
    if (got > 0) FuzzReached();
    FreeUnpackedList(list);
    used += static_cast<size_t>(n);
  }
  return 0;
}
