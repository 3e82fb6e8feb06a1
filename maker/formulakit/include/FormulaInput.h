// The bar record a formula computation reads, and the argument block that
// series functions of the special indicator plug-in take. Plain records, no
// library types: the plug-in includes this header alone.
//
// The block keeps the fields of the plug-in's argument block in their order;
// its byte offsets are those of a 64-bit build (pointers of 8 bytes), not the
// 32-bit offsets of the original record.
#pragma once

#include <cstdint>

// One bar as the computation reads it.
struct Kline {
  int64_t day = 0;  // the bar's time (GMT seconds)
  float open = 0.f;
  float high = 0.f;
  float low = 0.f;
  float close = 0.f;
  float vol = 0.f;
  float amount = 0.f;
  float buyvol = 0.f;
  uint16_t advance = 0;
  uint16_t decline = 0;
  float hold = 0.f;  // open interest (futures)
};

// Field by field (the record has padding).
inline bool SameKline(const Kline& a, const Kline& b) {
  return a.day == b.day && a.open == b.open && a.high == b.high && a.low == b.low && a.close == b.close &&
         a.vol == b.vol && a.amount == b.amount && a.buyvol == b.buyvol && a.advance == b.advance &&
         a.decline == b.decline && a.hold == b.hold;
}

// One argument of a series function: its values, one per bar (a constant
// holds its value at index 0 only).
struct tagINPUT_ARG {
  int32_t iKind = 0;  // 0 a series, 1 a constant
  float* pValue = nullptr;
};

struct tagINPUT_INFO {
  int32_t nVersion = 1;
  int32_t nNumData = 0;          // bars of the series
  const Kline* pData = nullptr;  // the bars
  tagINPUT_ARG aArg[4];          // arguments 1 to 4
  int32_t nFirst = 0;            // first bar index to compute
  int32_t nLast = -1;            // last bar index to compute
  float* pResult = nullptr;      // one value per bar
  int32_t nValidFirst = -1;      // first valid result index, -1 none (set by the chip functions)
  int32_t nValidLast = -1;       // last valid result index (likewise)
};
