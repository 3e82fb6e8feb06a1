/*
 * Pins down the widths of the message types, the bit layout of the packing macros and the rounding
 * of MulDiv.
 */
#include "WinDef.h"

#include <gtest/gtest.h>

TEST(WinDef, WidthsAndPacking) {
  static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
  static_assert(sizeof(LRESULT) == sizeof(void*));
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
  EXPECT_EQ(MAKELONG(0x1234, 0xABCD), (LONG)0xABCD1234);
  LPARAM lp = MAKELPARAM(-5, 7);
  // -5 is kept as 0xFFFB in the low word and must be sign-extended when read.
  EXPECT_EQ(GET_X_LPARAM(lp), -5);
  EXPECT_EQ(GET_Y_LPARAM(lp), 7);
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), (HRESULT)0x80070002L);
}

// 10 * 1 / 4 is 2.5 and gives 3. 0x7FFFFFFF * 2 / 2 fits again only if the product is held in more
// than 32 bits.
TEST(WinDef, MulDivRoundsHalfAwayFromZeroAndRefusesZeroAndOverflow) {
  struct Case {
    int a, b, c, r;
  } cases[] = {{10, 1, 4, 3},  {-10, 1, 4, -3}, {10, -1, 4, -3}, {7, 86, 100, 6},        {255, 200, 255, 200},
               {5, 1, 2, 3},   {-5, 1, 2, -3},  {1, 1, 3, 0},    {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
               {1, 1, 0, -1},  {0x7FFFFFFF, 0x7FFFFFFF, 1, -1}};
  for (const Case& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.r) << k.a << "*" << k.b << "/" << k.c;
}
