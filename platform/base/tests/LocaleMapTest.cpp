#include "CodePage.h"
#include "LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Map(DWORD flags, const std::u16string& in) {
  const int n = LCMapStringW(0x00020804, flags, in.c_str(), -1, nullptr, 0);
  if (n <= 0) return u"<fail>";
  std::u16string out((size_t)n, u'\0');
  if (LCMapStringW(0x00020804, flags, in.c_str(), -1, out.data(), n) != n) return u"<fail>";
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
  EXPECT_EQ(LCMapStringW(0, LCMAP_SIMPLIFIED_CHINESE | LCMAP_TRADITIONAL_CHINESE, u"a", 1, small, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
}

}  // namespace
