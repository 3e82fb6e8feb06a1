/*
 * Checks the C runtime's text calls, mostly on 16-bit strings: parsing and formatting numbers,
 * bounded copies, the printf family, searches and comparisons. The expected values pin down how
 * near-identical calls differ when the text does not fit: some empty the buffer, some cut and
 * terminate, some leave no terminator. Buffers are reused from check to check, so the order of
 * lines matters.
 */
#include "WideString.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(WideString, NumbersFromText) {
  struct Case {
    const char16_t* text;
    int asInt;
    int64_t as64;
  } cases[] = {
      {u"123", 123, 123},
      {u"  -42abc", -42, -42},
      {u"+7", 7, 7},
      {u"abc", 0, 0},
      {u"", 0, 0},
      {u"99999999999", INT_MAX, 99999999999LL},  // saturates like the Windows runtime
      {u"-99999999999", INT_MIN, -99999999999LL},
      {u"\u3000 12", 12, 12},
      {u"0x10", 0, 0},
  };
  for (const auto& c : cases) {
    // The length is printed to help find the failing row.
    EXPECT_EQ(_wtoi(c.text), c.asInt) << std::u16string(c.text).size();
    EXPECT_EQ(_ttoi64(c.text), c.as64);
  }
  EXPECT_EQ(_wtoi(nullptr), 0);
  // Parsing stops at the first character that cannot continue the number: 3.25e2 is 325 and the x
  // is ignored.
  EXPECT_DOUBLE_EQ(_wtof(u" 3.25e2x"), 325.0);
  EXPECT_DOUBLE_EQ(_tstof(u"-0.5"), -0.5);
  EXPECT_DOUBLE_EQ(_wtof(u"中"), 0.0);

  char16_t* end = nullptr;
  const char16_t* text = u"  0x1Fz";
  EXPECT_EQ(wcstol(text, &end, 16), 31);
  // Two spaces, the 0x prefix and two digits make 6, so end points at the z.
  EXPECT_EQ(end, text + 6);
  // Base 0 goes by the prefix: a leading 0 means octal, and 7 * 8 + 7 is 63.
  EXPECT_EQ(wcstol(u"077", nullptr, 0), 63);
  // Cleared first, since a successful conversion leaves errno as it was.
  errno = 0;
  EXPECT_EQ(wcstol(u"4294967296", nullptr, 10), INT32_MAX);  // long is 32-bit
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(wcstoul(u"-1", nullptr, 10), 0xFFFFFFFFu);
  const char16_t* none = u"xyz";
  EXPECT_EQ(wcstol(none, &end, 10), 0);
  // With no digits end is the start of the text, which tells this 0 from a parsed one.
  EXPECT_EQ(end, none);
  EXPECT_DOUBLE_EQ(wcstod(u"1.5kg", &end), 1.5);
  EXPECT_EQ(*end, u'k');
  EXPECT_EQ(_atoi64("-9000000000"), -9000000000LL);
}

TEST(WideString, NumbersToText) {
  char16_t buf[72];
  EXPECT_EQ(std::u16string(_itow(-123, buf, 10)), u"-123");
  EXPECT_EQ(std::u16string(_itow(-1, buf, 16)), u"ffffffff");
  EXPECT_EQ(std::u16string(_i64tow(-1, buf, 16)), u"ffffffffffffffff");
  EXPECT_EQ(std::u16string(_ultow(255, buf, 2)), u"11111111");
  EXPECT_EQ(std::u16string(_itot(INT_MIN, buf, 10)), u"-2147483648");
  char nb[40];
  EXPECT_STREQ(_itoa(35, nb, 36), "z");
  char16_t small[3];
  // Three digits and the terminator need four units. With three the call fails and empties the
  // buffer.
  EXPECT_EQ(_itow_s(123, small, 3, 10), ERANGE);
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(_itow_s(12, small, 10), 0);
  EXPECT_EQ(std::u16string(small), u"12");
  EXPECT_EQ(_itow_s(1, small, 3, 1), EINVAL);
}

TEST(WideString, CopiesNeverOverflow) {
  char16_t d[4];
  EXPECT_EQ(wcscpy_s(d, u"abc"), 0);
  EXPECT_EQ(std::u16string(d), u"abc");
  EXPECT_EQ(wcscpy_s(d, u"abcd"), ERANGE);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(wcsncpy_s(d, u"abcdef", _TRUNCATE), STRUNCATE);
  EXPECT_EQ(std::u16string(d), u"abc");
  // A count that fits is a requested cut, so this returns 0, where _TRUNCATE above reports
  // STRUNCATE.
  EXPECT_EQ(wcsncpy_s(d, u"abcdef", 2), 0);
  EXPECT_EQ(std::u16string(d), u"ab");
  // d holds "ab", so this fills it exactly; the next append overflows and clears the whole string.
  EXPECT_EQ(wcscat_s(d, u"c"), 0);
  EXPECT_EQ(wcscat_s(d, u"d"), ERANGE);
  EXPECT_EQ(d[0], 0);
  char n[4];
  EXPECT_EQ(strcpy_s(n, "abcd"), ERANGE);
  EXPECT_EQ(n[0], 0);
  EXPECT_EQ(strncpy_s(n, sizeof n, "xyzw", _TRUNCATE), STRUNCATE);
  EXPECT_STREQ(n, "xyz");
  char16_t l[4];
  // The count includes the terminator, so 4 leaves room for three characters.
  EXPECT_EQ(std::u16string(lstrcpynW(l, u"abcdef", 4)), u"abc");
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlen(u"中文"), 2);
}

TEST(WideString, PrintfFamilyBounds) {
  char16_t b[6];
  EXPECT_EQ(swprintf(b, 6, u"%d", 12345), 5);
  EXPECT_EQ(std::u16string(b), u"12345");
  EXPECT_EQ(swprintf(b, 6, u"%d", 123456), -1);  // cut and terminated
  EXPECT_EQ(std::u16string(b), u"12345");
  EXPECT_EQ(swprintf_s(b, u"%s", u"toolong"), -1);  // emptied
  EXPECT_EQ(b[0], 0);
  // The filler shows below that nothing was written past the third unit.
  for (auto& c : b) c = u'#';
  EXPECT_EQ(_snwprintf(b, 3, u"%s", u"abcd"), -1);  // no terminator when cut
  EXPECT_EQ(b[2], u'c');
  EXPECT_EQ(b[3], u'#');
  EXPECT_EQ(_snwprintf_s(b, _TRUNCATE, u"%s", u"abcdefgh"), -1);
  EXPECT_EQ(std::u16string(b), u"abcde");
  EXPECT_EQ(_sntprintf_s(b, 6, 2, u"%s", u"abcd"), -1);  // at most 2 chars
  EXPECT_EQ(std::u16string(b), u"ab");
  char nb[8];
  // In a narrow format %S takes a wide string.
  EXPECT_EQ(sprintf_s(nb, "%S-%d", u"ab", 7), 4);
  EXPECT_STREQ(nb, "ab-7");
  EXPECT_EQ(_snprintf(nb, 4, "%s", "abcd"), 4);  // exactly full: no terminator, count returned
  EXPECT_EQ(nb[3], 'd');
  EXPECT_EQ(_snprintf(nullptr, 0, "%d", 12345), 5);  // size query
  // Larger than 1024 plus the terminator, so the limit seen is that of wsprintf and not of the
  // buffer.
  char16_t w[1100];
  EXPECT_EQ(wsprintf(w, u"%s", std::u16string(2000, u'x').c_str()), 1024);  // wsprintf stops at 1024
  EXPECT_EQ(wcslen(w), 1024u);
  EXPECT_EQ(_scwprintf(u"%05d|%s", 3, u"ab"), 8);
}

TEST(WideString, SearchesAndComparisons) {
  const char16_t* s = u"Hello, 世界";
  EXPECT_EQ(wcschr(s, u'世') - s, 7);
  EXPECT_EQ(wcsrchr(s, u'l') - s, 3);
  EXPECT_EQ(wcsstr(s, u"lo,") - s, 3);
  EXPECT_EQ(wcsstr(s, u"lox"), nullptr);
  // Case counts: H and e are in the set, but l does not match L.
  EXPECT_EQ(wcsspn(s, u"HeL"), 2u);
  EXPECT_EQ(wcscspn(s, u",!"), 5u);
  EXPECT_EQ(_tcsicmp(u"ABC", u"abc"), 0);
  EXPECT_LT(_tcsnicmp(u"abX", u"ABy", 3), 0);
  EXPECT_EQ(_tcsnicmp(u"abX", u"ABy", 2), 0);
  EXPECT_GT(wcscmp(u"b", u"a"), 0);
  EXPECT_LT(wcscmp(u"a", u"\u4e00"), 0);  // code-unit order
  // Case is ignored; by code unit the capital B would sort before a.
  EXPECT_LT(lstrcmpi(u"apple", u"BANANA"), 0);
  EXPECT_EQ(_stricmp("MiXeD", "mixed"), 0);
  EXPECT_EQ(_strnicmp("abc", "ABD", 2), 0);
  char16_t t[] = u"a,b;;c";
  char16_t* ctx = nullptr;
  std::u16string got;
  // wcstok writes into t and keeps its place in ctx. The empty field between the two semicolons is
  // skipped.
  for (char16_t* tok = wcstok(t, u",;", &ctx); tok; tok = wcstok(nullptr, u",;", &ctx)) got += tok;
  EXPECT_EQ(got, u"abc");
  char16_t up[] = u"aBc中";
  EXPECT_EQ(std::u16string(_tcsupr(up)), u"ABC中");
  EXPECT_TRUE(_istalpha(u'中'));
  EXPECT_TRUE(_istspace(0x3000));
  EXPECT_FALSE(_istdigit(u'a'));
}

}  // namespace
