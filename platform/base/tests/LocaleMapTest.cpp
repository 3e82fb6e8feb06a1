/*
 * Checks LCMapStringW's script and case mapping and CompareStringW's ordering, along with the last
 * error each leaves when it refuses a call. Map turns the size-then-fill call pair into one string
 * result that the table of cases can compare.
 */
#include "CodePage.h"
#include "LastError.h"
#include "LocaleCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::u16string Map(DWORD flags, const std::u16string& in) {
  // A length of -1 counts the terminator, so u"abc" gives 4 and an empty string gives 1; 0 is left
  // to mean failure.
  const int n = LCMapStringW(0x00020804, flags, in.c_str(), -1, nullptr, 0);
  if (n <= 0) return u"<fail>";
  std::u16string out((size_t)n, u'\0');
  if (LCMapStringW(0x00020804, flags, in.c_str(), -1, out.data(), n) != n) return u"<fail>";
  // Without this cut the result would carry an extra null and differ from the expected text.
  out.resize((size_t)n - 1);  // the terminator was mapped too
  return out;
}

TEST(LocaleMapTest, ChineseScriptsAndCase) {
  struct Case {
    DWORD flags;
    std::u16string in, out;
  };
  const Case cases[] = {
      {LCMAP_TRADITIONAL_CHINESE, u"总成交量", u"總成交量"},
      {LCMAP_SIMPLIFIED_CHINESE, u"總成交量", u"总成交量"},
      {LCMAP_TRADITIONAL_CHINESE, u"IF2403 abc", u"IF2403 abc"},
      {LCMAP_TRADITIONAL_CHINESE, u"", u""},
      {LCMAP_UPPERCASE, u"abc", u"ABC"},
  };
  for (const Case& c : cases) EXPECT_EQ(Map(c.flags, c.in), c.out);
  WCHAR small[2];
  EXPECT_EQ(LCMapStringW(0, LCMAP_UPPERCASE, u"abc", 3, small, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  // One character fits the buffer, so only the conflicting flags can cause this failure.
  EXPECT_EQ(LCMapStringW(0, LCMAP_SIMPLIFIED_CHINESE | LCMAP_TRADITIONAL_CHINESE, u"a", 1, small, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
}

TEST(LocaleMapTest, CompareStringOrdersChineseByPinyin) {
  std::vector<std::u16string> names = {u"北辰", u"中原", u"阿尔法", u"东湾", u"Beta", u"002", u"安华", u"alpha"};
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    // Equal strings and a failed call (0) both read as not less, as std::sort needs for equal
    // elements.
    return CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
  });
  // Digits come first, then Chinese by pinyin (a, an, bei, dong, zhong), then Latin, where alpha
  // precedes Beta despite the capital's lower code.
  const std::vector<std::u16string> expected = {u"002",  u"阿尔法", u"安华",  u"北辰",
                                                u"东湾", u"中原",   u"alpha", u"Beta"};
  EXPECT_EQ(names, expected);
  struct Case {
    const char16_t *a, *b;
    int na, nb;
    DWORD flags;
    int result;
  };
  const Case cases[] = {
      {u"平安", u"平安", -1, -1, 0, CSTR_EQUAL},   {u"平安银行", u"平安", 2, -1, 0, CSTR_EQUAL},  // counted lengths
      {u"abc", u"ABC", -1, -1, 0, CSTR_LESS_THAN}, {u"abc", u"ABC", -1, -1, NORM_IGNORECASE, CSTR_EQUAL},
      {u"", u"甲", -1, -1, 0, CSTR_LESS_THAN},
  };
  // The pointer difference prints the failing row's index; c must stay a reference for that.
  for (const Case& c : cases) EXPECT_EQ(CompareStringW(0, c.flags, c.a, c.na, c.b, c.nb), c.result) << int(&c - cases);
  // 0 is none of the CSTR_ results, which run from 1 to 3.
  EXPECT_EQ(CompareStringW(0, 0x10, u"a", -1, u"b", -1), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
  EXPECT_EQ(CompareStringW(0, 0, nullptr, -1, u"b", -1), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

}  // namespace
