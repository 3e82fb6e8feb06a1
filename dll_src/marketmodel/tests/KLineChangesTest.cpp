#include "KLineChanges.h"

#include <gtest/gtest.h>

namespace {

CArray<CKLine> Bars(int n) {
  CArray<CKLine> a;
  for (int i = 0; i < n; ++i) {
    CKLine k;
    k.m_TimeCurrent = CGmtTime(int64_t(1'700'000'000) + i * 86400);
    k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceHigh = k.m_fPriceLow = 10.f + static_cast<float>(i % 7);
    a.Add(k);
  }
  return a;
}

// A reader starting from any revision gets the lowest bar told since; one
// that starts too far back, from a revision not yet made, from one retold
// with others or from another stamp's revision gets no answer.
TEST(KLineChangesTest, AReaderGetsTheLowestBarToldSinceItsRevision) {
  CKLineChanges c;
  const uint64_t start = c.Revision();
  c.Changed(500);
  c.Changed(480);
  const uint64_t mid = c.Revision();
  c.Changed(499);
  c.Changed(-3);  // read as 0
  c.Changed(499);
  INT_PTR first = -1;
  ASSERT_TRUE(c.FirstChangedSince(start, first));
  EXPECT_EQ(first, 0);
  ASSERT_TRUE(c.FirstChangedSince(mid, first));
  EXPECT_EQ(first, 0);
  ASSERT_TRUE(c.FirstChangedSince(c.Revision() - 1, first));
  EXPECT_EQ(first, 499);
  ASSERT_TRUE(c.FirstChangedSince(c.Revision(), first));  // nothing since: no bar
  EXPECT_GE(first, 499);
  EXPECT_FALSE(c.FirstChangedSince(c.Revision() + 1, first));

  const uint64_t old = c.Revision();
  for (int i = 0; i < 100; ++i) c.Changed(1000 + i);
  EXPECT_FALSE(c.FirstChangedSince(old, first));  // the notes no longer reach back
  ASSERT_TRUE(c.FirstChangedSince(c.Revision() - 5, first));
  EXPECT_EQ(first, 1095);

  CKLineChanges other;
  EXPECT_NE(other.Series(), c.Series());
  EXPECT_NE(other.Series(), 0u);
}

// An array emptied and filled again is told as one change from its first bar
// that differs; a reader that saw the empty array in between compares all.
TEST(KLineChangesTest, ARefillIsToldFromItsFirstDifferentBar) {
  const CArray<CKLine> before = Bars(1000);
  struct Case {
    const char* what;
    int size;
    int changed;  // a bar changed, or -1
    INT_PTR first;
  };
  // clang-format off
  const Case cases[] = {
      {"the same bars", 1000, -1, 1000},
      {"the newest bar moved", 1000, 999, 999},
      {"a bar appended", 1001, -1, 1000},
      {"an older bar revised", 1000, 313, 313},
      {"the first bar revised", 1000, 0, 0},
      {"the newest bar gone", 999, -1, 999},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CArray<CKLine> after = Bars(k.size);
    if (k.changed >= 0) after[k.changed].m_fVolume = 77.f;
    EXPECT_EQ(CKLineChanges::FirstDifference(before, after), k.first);

    CKLineChanges c;
    c.Changed(0);
    const uint64_t seen = c.Revision();
    c.Changed(0);  // emptied
    const uint64_t between = c.Revision();
    c.Retold(seen, CKLineChanges::FirstDifference(before, after));
    INT_PTR first = -1;
    ASSERT_TRUE(c.FirstChangedSince(seen, first));
    EXPECT_EQ(first, k.first);
    EXPECT_FALSE(c.FirstChangedSince(between, first));
  }
  // a float that compares equal but is not the same bits is a difference
  CArray<CKLine> zero = Bars(3), negative = Bars(3);
  negative[1].m_fAmount = -0.f;
  EXPECT_EQ(CKLineChanges::FirstDifference(zero, negative), 1);
}

}  // namespace
