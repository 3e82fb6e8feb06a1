/*
 * Checks the ordering of CMultiString, the state CResourceLock reports, and the conversions
 * between CGmtTime and text. Those conversions are not inverses: writing adds eight hours while
 * reading takes the fields as GMT, so a time written and read back comes out eight hours later.
 */
#include "LandMineTime.h"
#include "MerchExtendData.h"
#include "MultiString.h"
#include "ResourceLock.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

TEST(MultiStringTest, IdentityIsTheFirstTwoTexts) {
  // The second text of b sorts before that of a, yet a comes first: the second counts only when
  // the first texts are equal.
  const CMultiString a(_T("A"), _T("Z"), _T("1")), a2(_T("A"), _T("Z"), _T("2")), b(_T("B"), _T("A"), _T("1"));
  EXPECT_TRUE(a == a2);
  EXPECT_FALSE(a < a2);
  EXPECT_FALSE(a2 < a);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(CMultiString(_T("A"), _T("B"), _T("")) < CMultiString(_T("A"), _T("C"), _T("")));
  EXPECT_FALSE(CMultiString(_T("a"), _T("B"), _T("")) == CMultiString(_T("A"), _T("B"), _T("")));
  CMultiString c;
  c = a;
  EXPECT_EQ(CString(c.m_StrThird), CString(_T("1")));
}

TEST(ResourceLockTest, NeverEngages) {
  CResourceLock lock(101);
  EXPECT_FALSE(lock.GetIsLockOk());
  CMerchExtendData a, b;
  a = b;
}

TEST(LandMineTimeTest, WrittenEightHoursAhead) {
  EXPECT_EQ(CString(GmtTime2LandMineString(CGmtTime(Gmt(2024, 3, 5, 1, 2, 3)))), CString(_T("2024-03-05 09:02:03")));
  // 17:30 plus eight hours crosses both midnight and the year.
  EXPECT_EQ(CString(GmtTime2LandMineString(CGmtTime(Gmt(2023, 12, 31, 17, 30)))), CString(_T("2024-01-01 01:30:00")));
}

TEST(LandMineTimeTest, ReadAsGmtFields) {
  // A day past the month's end rolls over (30 February 2024 becomes 1 March), but month 13, hour
  // 24 and minute 60 are refused.
  const struct {
    const char16_t* text;
    DWORD result;
    int64_t time;
  } cases[] = {
      {u"2024-03-05 09:02:03", 1, Gmt(2024, 3, 5, 9, 2, 3)},
      {u"2024-3-5 9:2:3", 1, Gmt(2024, 3, 5, 9, 2, 3)},
      {u"2024-02-30 10:00:00", 1, Gmt(2024, 3, 1, 10, 0, 0)},
      {u"2024-03-05 09:02:", 1, Gmt(2024, 3, 5, 9, 2, 0)},
      {u"2024-03-05", 0, 0},
      {u"1969-12-31 00:00:00", 0, 0},
      {u"2024-13-01 00:00:00", 0, 0},
      {u"2024-03-05  09:02:03", 0, 0},
      {u"2024-03-05 24:00:00", 0, 0},
      {u"2024-03-05 09:60:00", 0, 0},
      {u"2024-03-05 09:02:3x", 0, 0},
      {u"", 0, 0},
  };
  for (const auto& c : cases) {
    // The marker must survive a refused text.
    CGmtTime t(12345);
    EXPECT_EQ(LandMineString2GmtTime(CString(c.text), t), c.result) << CString(c.text).GetLength();
    EXPECT_EQ(t.GetTime(), c.result ? c.time : 12345);
  }
}

}  // namespace
