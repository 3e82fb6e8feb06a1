#include "FinanceData.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FinanceDataTest, FixedRecordStartsZeroAndCopiesWhole) {
  CFinanceData a;
  for (DWORD w : a.m_auiWords) EXPECT_EQ(w, 0u);
  float shares = 1.5e8f;
  std::memcpy(&a.m_auiWords[1], &shares, 4);
  a.m_auiWords[11] = 0xDEADBEEF;
  CFinanceData b;
  b = a;
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
  EXPECT_FLOAT_EQ(CFinanceData(b).GetCirculatingShares(), 1.5e8f);
}
