// The market moments and merchs the truth's tests name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "QuoteMarket.h"

namespace truthtest {

inline constexpr uint32_t kToday = peers::QuoteMarket::kToday;  // Monday 2024-03-04
inline constexpr uint32_t kFriday = kToday - 3 * 86400;

inline size_t IndexOf(const peers::QuoteMarket& market, uint16_t id, const char* code) {
  const peers::SimMerch* m = market.Find(id, code);
  EXPECT_NE(m, nullptr) << id << " " << code;
  return m ? m->index : 0;
}

}  // namespace truthtest
