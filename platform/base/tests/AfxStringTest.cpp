/*
 * Pins down the string class's behaviour: printf-style formatting by Windows rules, clamped
 * substrings, searching, tokenizing, buffer access and conversion between wide and narrow text.
 * Most formatting cases sit in a table of lambdas that one loop runs, while the other tests call
 * the methods directly and compare results. Narrow expectations such as "\xCD\xF2" for 万 hold only
 * while the ANSI code page is GBK. Several tests pass a string to its own method, where the result
 * must be built before the old text is lost.
 */
#include "AfxObject.h"
#include "AfxString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

namespace {

// One row of the table: make builds the string only when the loop calls it, and name labels a
// failure.
struct FormatCase {
  const char* name;
  std::function<CString()> make;
  const char16_t* expected;
};

TEST(AfxStringFormat, WindowsConversionRules) {
  // Typed variables are needed here, because a bare nullptr would not say whether a wide or a
  // narrow string is meant. The lambdas capture them by reference, which holds because they run
  // before this function returns.
  const char16_t* wideNull = nullptr;
  const char* narrowNull = nullptr;
  CString arg(u"参数");
  // Some results follow from number rules. %hd keeps the low 16 bits, so 70000 - 65536 = 4464.
  // Exact ties round to the even digit: 2.25 gives 2.2 and 1234.5 gives 1.234e+03. %p prints 16
  // upper-case digits without a prefix, and the 0 flag pads strings too, so %05s of "xy" is
  // "000xy". The %n row returns "wrote" if n was changed, so it checks the variable as well as the
  // text.
  const FormatCase cases[] = {
      {"%s wide", [] { CString s; s.Format(u"[%s]", u"宽字符"); return s; }, u"[宽字符]"},
      {"%S narrow", [] { CString s; s.Format(u"[%S]", "narrow"); return s; }, u"[narrow]"},
      {"%hs narrow, %ls wide", [] { CString s; s.Format(u"%hs|%ls", "a", u"b"); return s; }, u"a|b"},
      {"%s of a CString", [&] { CString s; s.Format(u"<%s>", arg); return s; }, u"<参数>"},
      {"%s null", [&] { CString s; s.Format(u"%s|%S", wideNull, narrowNull); return s; }, u"(null)|(null)"},
      {"%d", [] { CString s; s.Format(u"%d,%d", -42, INT_MIN); return s; }, u"-42,-2147483648"},
      {"%u of -1", [] { CString s; s.Format(u"%u", -1); return s; }, u"4294967295"},
      {"%x %X", [] { CString s; s.Format(u"%x %X", 0xabcdu, 0xabcdu); return s; }, u"abcd ABCD"},
      {"%08X", [] { CString s; s.Format(u"%08X", 0x1A2Bu); return s; }, u"00001A2B"},
      {"%#x and %#o", [] { CString s; s.Format(u"%#x %#o %#x", 255, 8, 0); return s; }, u"0xff 010 0"},
      {"%I64d", [] { CString s; s.Format(u"%I64d", INT64_C(-9000000000)); return s; }, u"-9000000000"},
      {"%I64u %llu", [] { CString s; s.Format(u"%I64u %llu", UINT64_MAX, UINT64_C(5)); return s; },
       u"18446744073709551615 5"},
      {"%ld is 32-bit", [] { CString s; s.Format(u"%ld %lu", (LONG)-7, (ULONG)7); return s; }, u"-7 7"},
      {"%hd %hu", [] { CString s; s.Format(u"%hd %hu", 70000, 70000); return s; }, u"4464 4464"},
      {"%.2f", [] { CString s; s.Format(u"%.2f", 3.14159); return s; }, u"3.14"},
      {"%8.3f %-8.1f|", [] { CString s; s.Format(u"%8.3f %-8.1f|", -1.5, 2.25); return s; }, u"  -1.500 2.2     |"},
      {"%e %g", [] { CString s; s.Format(u"%e %g", 12345.678, 0.0001); return s; }, u"1.234568e+04 0.0001"},
      {"%Lf takes a double", [] { CString s; s.Format(u"%Lf", 1.5); return s; }, u"1.500000"},
      {"%-10s|", [] { CString s; s.Format(u"%-10s|", u"ab"); return s; }, u"ab        |"},
      {"%10s", [] { CString s; s.Format(u"%10s", u"ab"); return s; }, u"        ab"},
      {"%.3s", [] { CString s; s.Format(u"%.3s", u"abcdef"); return s; }, u"abc"},
      {"%*d %-*d|", [] { CString s; s.Format(u"%*d %-*d|", 5, 42, 4, 7); return s; }, u"   42 7   |"},
      {"%c wide, %C narrow", [] { CString s; s.Format(u"%c%C%c", u'中', 'x', u'A'); return s; }, u"中xA"},
      {"%%", [] { CString s; s.Format(u"100%%"); return s; }, u"100%"},
      {"%+d % d %05d %-5d|", [] { CString s; s.Format(u"%+d % d %05d %-5d|", 5, 5, -42, 3); return s; },
       u"+5  5 -0042 3    |"},
      {"%.0d of 0, %.3d", [] { CString s; s.Format(u"[%.0d] %.3d", 0, 7); return s; }, u"[] 007"},
      {"%p", [] { CString s; s.Format(u"%p", reinterpret_cast<void*>(0xABCDEF)); return s; }, u"0000000000ABCDEF"},
      {"%n refused", [] { int n = 5; CString s; s.Format(u"ab%ncd", &n); return n == 5 ? s : CString(u"wrote"); },
       u"abcd"},
      {"%02d:%02d", [] { CString s; s.Format(u"%02d:%02d", 7, 8); return s; }, u"07:08"},
      {"%3c %-3c| %05s", [] { CString s; s.Format(u"%3c %-3c| %05s", u'a', u'b', u"xy"); return s; },
       u"  a b  | 000xy"},
      {"%S of GBK bytes", [] { CString s; s.Format(u"%S%hc", "\xCD\xF2", 'z'); return s; }, u"万z"},
      {"%ws %I32d %Id %zu", [] { CString s; s.Format(u"%ws %I32d %Id %zu", u"w", -3, (INT_PTR)-4, (size_t)5); return s; },
       u"w -3 -4 5"},
      {"%#X %o %+.3e %G", [] { CString s; s.Format(u"%#X %o %+.3e %G", 255u, 8u, 1234.5, 1e-10); return s; },
       u"0XFF 10 +1.234e+03 1E-10"},
      {"%a has 13 hex digits", [] { CString s; s.Format(u"%a", 1.5); return s; }, u"0x1.8000000000000p+0"},
      {"%010.3f", [] { CString s; s.Format(u"%010.3f|%-+6d|", -3.14159, 12); return s; }, u"-00003.142|+12   |"},
      {"inf and nan as Windows spells them",
       [] { CString s; s.Format(u"%.2f|%F|%f|%5.1f|%f", HUGE_VAL, -HUGE_VAL, std::nan(""), std::nan(""), -std::nan("")); return s; },
       u"inf|-INF|nan|  nan|-nan(ind)"},
      {"unknown and cut-off specs", [] { CString s; s.Format(u"%y %5"); return s; }, u"%y %5"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.make(), CString(c.expected)) << c.name;
}

TEST(AfxStringFormat, NarrowFormatTakesNarrowS) {
  CStringA a;
  // In a narrow format %s takes narrow text and %S wide text, the reverse of the wide Format.
  a.Format("%s|%S|%d|%c", "abc", u"wide", 12, 'z');
  EXPECT_STREQ(a.GetString(), "abc|wide|12|z");
  // 0.25 is an exact tie at one decimal, so it goes to the even digit and appends 0.2, not 0.3.
  a.AppendFormat("%.1f", 0.25);
  EXPECT_STREQ(a, "abc|wide|12|z0.2");
  // wide text through the ANSI code page (GBK)
  a.Format("%S", u"万");
  EXPECT_EQ(a.Str(), std::string("\xCD\xF2"));
}

TEST(AfxStringFormat, SelfAsArgumentAndAppend) {
  CString s(u"ab");
  // The arguments point at the string being written, so they must be read before its text is
  // replaced; clearing s first would leave just "-".
  s.Format(u"%s-%s", s, s);
  EXPECT_EQ(s, u"ab-ab");
  s.AppendFormat(u"[%s]", s);
  EXPECT_EQ(s, u"ab-ab[ab-ab]");
}

TEST(AfxString, ConstructionAndConversion) {
  EXPECT_EQ(CString("abc"), u"abc");
  EXPECT_EQ(CString("\xCD\xF2"), u"万");  // GBK
  // Argument order matters: a character followed by a count repeats it, while a pointer followed
  // by a count takes that many characters from the start.
  EXPECT_EQ(CString(u'x', 3), u"xxx");
  EXPECT_EQ(CString(u"abcdef", 3), u"abc");
  EXPECT_TRUE(CString(static_cast<const char16_t*>(nullptr)).IsEmpty());
  CStringA a(CString(u"万a"));
  EXPECT_EQ(a.Str(), std::string("\xCD\xF2" "a"));
  EXPECT_EQ(qtstr::ToUtf8(CString(u"万")), "\xE4\xB8\x87");
  EXPECT_EQ(qtstr::FromUtf8("\xE4\xB8\x87x"), u"万x");
}

TEST(AfxString, NullAndNarrowOperands) {
  CString s = nullptr;
  EXPECT_TRUE(s.IsEmpty());
  s = u"x";
  s = nullptr;
  EXPECT_TRUE(s.IsEmpty());
  s = "ab";
  EXPECT_TRUE(s == "ab");
  EXPECT_EQ(s + "c", u"abc");
  EXPECT_EQ("c" + s, u"cab");
  // Comparing with nullptr acts as comparing with an empty string, so "ab" differs from it and a
  // default string equals it.
  EXPECT_TRUE(s != nullptr);
  EXPECT_TRUE(CString() == nullptr);
}

TEST(AfxString, SubstringsClampLikeMfc) {
  CString s(u"abcdef");
  EXPECT_EQ(s.Mid(2), u"cdef");
  EXPECT_EQ(s.Mid(2, 2), u"cd");
  // A negative start becomes 0 without shortening the count, so two characters still come back.
  EXPECT_EQ(s.Mid(-3, 2), u"ab");
  EXPECT_EQ(s.Mid(4, 100), u"ef");
  EXPECT_EQ(s.Mid(10), u"");
  EXPECT_EQ(s.Left(-1), u"");
  EXPECT_EQ(s.Left(99), u"abcdef");
  EXPECT_EQ(s.Right(2), u"ef");
  EXPECT_EQ(s.Right(99), u"abcdef");
  EXPECT_EQ(CString(u"123abc").SpanIncluding(u"0123456789"), u"123");
  EXPECT_EQ(CString(u"abc;def").SpanExcluding(u";,"), u"abc");
}

TEST(AfxString, FindAndReplace) {
  CString s(u"a,b,,c");
  EXPECT_EQ(s.Find(u','), 1);
  EXPECT_EQ(s.Find(u',', 2), 3);
  // The length is 6, so starting there is at the end and finds nothing; a negative start also
  // gives -1 and is not clamped to 0.
  EXPECT_EQ(s.Find(u',', 6), -1);
  EXPECT_EQ(s.Find(u',', -1), -1);
  EXPECT_EQ(s.Find(u",,"), 3);
  // An empty search string matches right at the start position.
  EXPECT_EQ(s.Find(u"", 2), 2);
  EXPECT_EQ(s.Find(u"c", 7), -1);
  EXPECT_EQ(s.ReverseFind(u','), 4);
  EXPECT_EQ(s.ReverseFind(u'z'), -1);
  // The earliest position in the text wins, not the order of the set: b at 2 comes before c at 5.
  EXPECT_EQ(s.FindOneOf(u"cb"), 2);
  EXPECT_EQ(s.FindOneOf(u""), -1);

  CString r(u"aaa");
  // Inserted text is not searched again, or replacing "a" with "aa" would never end. Matches don't
  // overlap either: the six letters then hold three pairs.
  EXPECT_EQ(r.Replace(u"a", u"aa"), 3);
  EXPECT_EQ(r, u"aaaaaa");
  EXPECT_EQ(r.Replace(u"aa", u""), 3);
  EXPECT_EQ(r, u"");
  CString t(u"x.y.z");
  EXPECT_EQ(t.Replace(u'.', u'/'), 2);
  EXPECT_EQ(t, u"x/y/z");
  EXPECT_EQ(t.Replace(u"", u"q"), 0);
  EXPECT_EQ(t.Remove(u'/'), 2);
  EXPECT_EQ(t, u"xyz");
  // Insert and Delete return the new length, not a position. An insert index past the end appends,
  // a delete count past the end is cut, and a delete index past the end changes nothing.
  EXPECT_EQ(t.Insert(1, u"12"), 5);
  EXPECT_EQ(t.Insert(99, u'!'), 6);
  EXPECT_EQ(t, u"x12yz!");
  EXPECT_EQ(t.Delete(1, 2), 4);
  EXPECT_EQ(t.Delete(3, 10), 3);
  EXPECT_EQ(t.Delete(10), 3);
  EXPECT_EQ(t, u"xyz");
  CString self(u"ab");
  // The replacement points into the string's own buffer, so it must stay readable until the result
  // is complete.
  self.Replace(u"a", self.GetString());
  EXPECT_EQ(self, u"abb");
}

TEST(AfxString, TrimAndCase) {
  CString s(u" \t 中 文\r\n\u3000");
  // Trimming changes the string in place, so each check works on a copy and s keeps both ends. The
  // ideographic space U+3000 counts as white space, and the inner space stays.
  EXPECT_EQ(CString(s).TrimLeft(), u"中 文\r\n\u3000");
  EXPECT_EQ(CString(s).TrimRight(), u" \t 中 文");
  EXPECT_EQ(CString(s).Trim(), u"中 文");
  EXPECT_EQ(CString(u"xxaxx").Trim(u'x'), u"a");
  EXPECT_EQ(CString(u"-+a+-").Trim(u"+-"), u"a");
  EXPECT_EQ(CString(u"   ").Trim(), u"");
  EXPECT_EQ(CString(u"aBc中").MakeUpper(), u"ABC中");
  EXPECT_EQ(CString(u"AbC").MakeLower(), u"abc");
  EXPECT_EQ(CString(u"abc").MakeReverse(), u"cba");
  EXPECT_EQ(CString(u"abc").CompareNoCase(u"ABC"), 0);
  EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);
  EXPECT_GT(CString(u"b").Compare(u"a"), 0);
  EXPECT_GT(CString(u"a").Compare(nullptr), 0);
  // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so folding to upper case would reverse this
  // result.
  EXPECT_LT(CString(u"_").CompareNoCase(u"A"), 0);  // folds to lower case, as the Windows runtime
}

// Runs of delimiters are skipped, so no empty token appears between them. The end is signalled by
// pos becoming -1 on the call after the last token, not by the last token itself.
TEST(AfxString, TokenizeFollowsMfc) {
  struct Case {
    const char16_t* text;
    const char16_t* delims;
    std::vector<std::u16string> tokens;
  } cases[] = {
      {u"a,b,,c", u",", {u"a", u"b", u"c"}},
      {u",,a;b;", u",;", {u"a", u"b"}},
      {u"", u",", {}},
      {u",,,", u",", {}},
      {u"abc", u",", {u"abc"}},
      {u"abc", u"", {u"abc"}},
  };
  for (const auto& c : cases) {
    CString s(c.text);
    std::vector<std::u16string> got;
    int pos = 0;
    // The limit keeps a position that never reaches -1 from hanging the test; ten rounds exceed
    // the tokens in each row.
    for (int guard = 0; guard < 10; ++guard) {
      CString tok = s.Tokenize(c.delims, pos);
      if (pos == -1) {
        EXPECT_TRUE(tok.IsEmpty());
        break;
      }
      got.push_back(tok.Str());
    }
    EXPECT_EQ(got, c.tokens) << qtstr::ToUtf8(c.text);
  }
  CString s(u"a b");
  int pos = -5;
  EXPECT_TRUE(s.Tokenize(u" ", pos).IsEmpty());
  EXPECT_EQ(pos, -1);
}

TEST(AfxString, NarrowStringsKeepDoubleBytePairsWhole) {
  // 0xB1 0x7C and 0xB1 0x61 are GBK pairs whose second byte is '|' or 'a'
  CStringA a("x\xB1|y|z");
  // The bytes are x, 0xB1, '|', y, '|', z. The '|' at index 2 is the second half of a pair, so the
  // first real one is at 4, and "|y" at 2 is no match.
  EXPECT_EQ(a.Find('|'), 4);
  EXPECT_EQ(a.ReverseFind('|'), 4);
  EXPECT_EQ(a.Find("|y"), -1);
  EXPECT_EQ(a.FindOneOf("|"), 4);
  int pos = 0;
  EXPECT_EQ(a.Tokenize("|", pos).Str(), "x\xB1|y");
  EXPECT_EQ(a.Tokenize("|", pos).Str(), "z");
  // The literal is split because "\xB1a" would read the a as another hex digit. Only the final b
  // is a letter of its own, so only it changes case.
  CStringA b("\xB1" "a" "b");
  EXPECT_EQ(b.MakeUpper().Str(), "\xB1" "aB");
  CStringA c("ab\xB1|");
  EXPECT_EQ(c.TrimRight("|").Str(), "ab\xB1|");
  EXPECT_EQ(c.Replace('|', '/'), 0);
  EXPECT_EQ(c.Remove('|'), 0);
  // Reversal moves the pair as one unit; swapping single bytes would put 0x61 before its lead
  // byte.
  EXPECT_EQ(CStringA("a\xB1\x61").MakeReverse().Str(), "\xB1\x61" "a");
  EXPECT_EQ(CStringA("a|b").Replace('|', '/'), 1);
}

TEST(AfxString, BufferAccess) {
  CString s;
  char16_t* p = s.GetBuffer(10);
  wcscpy(p, u"hello");
  // Without an argument, the length is found from the terminator that the copy wrote.
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s, u"hello");
  // Asking for less than the current length keeps the text: "hello" becomes "hallo", and releasing
  // with 3 cuts it to "hal".
  p = s.GetBuffer(2);
  p[1] = u'a';
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, u"hal");
  p = s.GetBufferSetLength(2);
  EXPECT_EQ(s, u"ha");
  s.Truncate(1);
  EXPECT_EQ(s, u"h");
}

TEST(AfxString, IndexingIsChecked) {
  CString s(u"ab");
  EXPECT_EQ(s[1], u'b');
  EXPECT_EQ(s[2], u'\0');  // the terminator, as MFC allows
  EXPECT_EQ(s.GetAt(0), u'a');
  s.SetAt(0, u'z');
  EXPECT_EQ(s, u"zb");
  // Index 2 equals the length: operator[] accepts it, but GetAt throws, as it does for -1 and 100.
  for (int bad : {-1, 2, 100}) {
    try {
      s.GetAt(bad);
      ADD_FAILURE() << bad;
    } catch (CException* e) {
      EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
      e->Delete();
    }
  }
}

TEST(AfxString, OperatorsAndComparisons) {
  CString a(u"ab");
  CString b = a + u"cd" + u'e';
  EXPECT_EQ(b, u"abcde");
  EXPECT_EQ(u"x" + a, u"xab");
  b += a;
  b += u'!';
  b += "n";
  EXPECT_EQ(b, u"abcdeab!n");
  EXPECT_TRUE(a == u"ab");
  EXPECT_TRUE(u"ab" == a);
  EXPECT_TRUE(a != u"ac");
  EXPECT_TRUE(a < CString(u"ac"));
  EXPECT_TRUE(a < u"b");
  EXPECT_TRUE(u"aa" < a);
  EXPECT_TRUE(a >= u"ab");
  const char16_t* p = a;
  EXPECT_EQ(wcscmp(p, u"ab"), 0);
}

TEST(AfxString, ConversionClasses) {
  CW2A a(u"万x");
  EXPECT_STREQ(a, "\xCD\xF2x");
  // An explicit code page overrides the ANSI default, so the same character takes three bytes here
  // and two above.
  CW2A u8(u"万", CP_UTF8);
  EXPECT_STREQ(u8, "\xE4\xB8\x87");
  CA2W w("\xCD\xF2");
  EXPECT_EQ(wcscmp(w, u"万"), 0);
  USES_CONVERSION;
  // Each result needs its own storage until the function ends; one shared buffer would make w1
  // read "two".
  LPCWSTR w1 = A2W("one");
  LPCWSTR w2 = A2W("two");
  EXPECT_EQ(wcscmp(w1, u"one"), 0);  // still alive after the second conversion
  EXPECT_EQ(wcscmp(w2, u"two"), 0);
}

}  // namespace
