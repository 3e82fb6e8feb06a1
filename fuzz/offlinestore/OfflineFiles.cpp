// Fuzz target: offline K-line, tick and realtime files from arbitrary bytes.
// The first byte picks the root kind and base type the decoded records are
// then merged under (the first half of the records stored, the second half
// the new block). Every whole record must be decoded, and written back it
// must give the same bytes except the padding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzReach.h"
#include "OfflineFiles.h"
#include "OfflineMerge.h"

using namespace offlinestore;

namespace {

template <class R>
void Halves(const CArray<R>& all, CArray<R>& first, CArray<R>& second) {
  const INT_PTR half = all.GetSize() / 2;
  for (INT_PTR i = 0; i < all.GetSize(); ++i) (i < half ? first : second).Add(all[i]);
}

bool SameExceptPadding(std::string_view in, const std::string& out, std::initializer_list<int> padding) {
  if (out.size() != in.size() / KRecordSize * KRecordSize) return false;
  for (size_t i = 0; i < out.size(); ++i) {
    bool pad = false;
    for (int p : padding) pad |= (int)(i % KRecordSize) >= p && (int)(i % KRecordSize) < p + 4;
    if (pad ? out[i] != 0 : out[i] != in[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const E_OffKLineType root = (E_OffKLineType)(data[0] % 4);
  const E_KLineTypeBase base = (E_KLineTypeBase)((data[0] >> 2) % 6);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  CArray<CKLine> bars;
  DecodeKLineFile(bytes, bars);
  if ((size_t)bars.GetSize() != bytes.size() / KRecordSize) __builtin_trap();
  if (!SameExceptPadding(bytes, EncodeKLineFile(bars), {44})) __builtin_trap();
  CArray<CKLine> stored, block;
  Halves(bars, stored, block);
  MergeKLines(stored, block, base, root, nullptr);

  CArray<CTick> ticks;
  DecodeTickFile(bytes, ticks);
  if (!SameExceptPadding(bytes, EncodeTickFile(ticks), {4, 44})) __builtin_trap();
  CArray<CTick> storedTicks, tickBlock;
  Halves(ticks, storedTicks, tickBlock);
  MergeTicks(storedTicks, tickBlock, nullptr);

  CRealtimePrice price;
  const bool loaded = DecodeRealtimeFile(bytes, price);
  if (loaded != (bytes.size() >= KRealtimeRecordSize && bytes.size() < 2 * KRealtimeRecordSize)) __builtin_trap();
  if (loaded || !bars.IsEmpty()) FuzzReached();
  if (loaded) {
    uint8_t again[KRealtimeRecordSize];
    EncodeRealtimePrice(price, again);
    CRealtimePrice twice;
    DecodeRealtimePrice(again, twice);
    uint8_t third[KRealtimeRecordSize];
    EncodeRealtimePrice(twice, third);
    if (std::memcmp(again, third, KRealtimeRecordSize) != 0) __builtin_trap();
  }
  return 0;
}
