/*
 * Decides whether a pushed quote touched the data behind one report header. The header number k
 * picks a fixed set of bit numbers, and the answer is TRUE when at least one of them is set in the
 * flags. AnyBit tests a list of bits and BitRange a run of them; nothing is kept between calls.
 */
#include "ReportHeaderPushed.h"

#include <initializer_list>

namespace {
bool AnyBit(const T_QuotePushFlag* f, std::initializer_list<int> bits) {
  for (int b : bits)
    if (f->IsBitSet(b)) return true;
  return false;
}
// Both ends belong to the range, so 48 to 52 tests five bits.
bool BitRange(const T_QuotePushFlag* f, int from, int to) {
  for (int b = from; b <= to; ++b)
    if (f->IsBitSet(b)) return true;
  return false;
}
}  // namespace

// A k without a branch gives FALSE. 18, 33 and 121 give TRUE whatever the bits, though a null f is
// answered first. Runs of k are mapped by arithmetic: 36 to 40 test bits 18 to 22 or bit 1, 90 to
// 94 go down from bit 76 to 72, and 105 to 109 from 52 to 48.
BOOL IsReportHeaderPushed(int k, BOOL bFuture, const T_QuotePushFlag* f) {
  if (!f) return FALSE;
  bool r = false;
  if (k == 3)
    r = AnyBit(f, {7});
  else if (k == 4)
    r = bFuture && AnyBit(f, {8});
  else if (k == 5)
    r = AnyBit(f, {2});
  else if (k == 6)
    r = AnyBit(f, {1});
  else if (k == 7)
    r = AnyBit(f, {5, 6});
  else if (k == 8)
    r = AnyBit(f, {3});
  else if (k == 9)
    r = AnyBit(f, {4});
  else if (k == 10)
    r = AnyBit(f, {9});
  else if (k == 11)
    r = AnyBit(f, {10});
  else if (k == 12)
    r = AnyBit(f, {11});
  else if (k == 13)
    r = AnyBit(f, {14});
  else if (k == 14 || k == 15)
    r = AnyBit(f, {1, 8, 7});
  else if (k == 16)
    r = AnyBit(f, {3, 4, 8, 7});
  else if (k == 17)
    r = AnyBit(f, {15});
  else if (k == 18 || k == 33 || k == 121)
    r = true;
  else if (k == 24)
    r = BitRange(f, 48, 52) || BitRange(f, 84, 88);
  else if (k == 25)
    r = AnyBit(f, {26});
  else if (k == 26)
    r = AnyBit(f, {24});
  else if (k == 27)
    r = AnyBit(f, {23});
  else if (k == 28)
    r = AnyBit(f, {34, 36});
  else if (k == 29)
    r = AnyBit(f, {35, 72});
  else if (k == 30)
    r = AnyBit(f, {48});
  else if (k == 31)
    r = AnyBit(f, {84});
  else if (k == 32)
    r = AnyBit(f, {14, 12});
  else if (k == 34 || k == 124)
    r = AnyBit(f, {34, 36, 35, 72});
  else if (k == 35 || k == 89)
    r = AnyBit(f, {16, 17});
  else if (k >= 36 && k <= 40)
    r = AnyBit(f, {k - 18, 1});
  else if (k == 65 || k == 66)
    r = AnyBit(f, {14, 12, 10});
  else if (k == 67 || k == 68)
    r = AnyBit(f, {13, 9});
  else if (k == 69)
    r = AnyBit(f, {13});
  else if (k == 70)
    r = AnyBit(f, {16});
  else if (k == 71)
    r = AnyBit(f, {17});
  else if (k == 75)
    r = AnyBit(f, {25});
  else if (k == 88)
    r = AnyBit(f, {1, 7});
  else if (k >= 90 && k <= 94)
    r = AnyBit(f, {166 - k});
  else if (k >= 95 && k <= 99)
    r = AnyBit(f, {183 - k});
  else if (k >= 100 && k <= 104)
    r = AnyBit(f, {140 - k});
  else if (k >= 105 && k <= 109)
    r = AnyBit(f, {157 - k});
  else if (k == 119)
    r = AnyBit(f, {33});
  else if (k == 120)
    r = AnyBit(f, {32});
  else if (k == 122)
    r = AnyBit(f, {1});
  return r ? TRUE : FALSE;
}
