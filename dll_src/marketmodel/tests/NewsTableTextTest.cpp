// The landmine table parser, well-formed and malformed.
#include <gtest/gtest.h>

#include <string>

#include "NewsTableText.h"

namespace {

// Joins items, each ended by the separator U+0001.
std::u16string Table(std::initializer_list<const char16_t*> items) {
  // The last item gets a separator too, so a test that needs an unterminated item appends it as
  // plain text after the call.
  std::u16string s;
  for (const char16_t* item : items) {
    s += item;
    s += u'\x0001';
  }
  return s;
}

// The market starts at 0, not -1, so a -1 after parsing shows that the parser itself wrote it.
struct Parsed {
  UINT ok = 0;
  int32_t market = 0;
  CString code;
  std::vector<CLandMineTitle> titles;
  CLandMineContent content;
  CString error;
};

Parsed Parse(const std::u16string& text) {
  Parsed p;
  p.ok = ParaseLandMineString(text.c_str(), p.market, p.code, p.titles, p.content, p.error);
  return p;
}

// An empty string counts as 0, while -1 marks failure: a null pointer, a sign, a blank, any
// character outside ASCII 0-9, or a value above 2147483647.
TEST(NewsDigits, DigitStrings) {
  EXPECT_EQ(LandMineDigitsToInt(_T("0")), 0);
  EXPECT_EQ(LandMineDigitsToInt(_T("")), 0);
  EXPECT_EQ(LandMineDigitsToInt(_T("0042")), 42);
  EXPECT_EQ(LandMineDigitsToInt(_T("2147483647")), 2147483647);
  EXPECT_EQ(LandMineDigitsToInt(_T("2147483648")), -1);  // beyond int
  EXPECT_EQ(LandMineDigitsToInt(_T("99999999999999999999")), -1);
  EXPECT_EQ(LandMineDigitsToInt(_T("1a")), -1);
  EXPECT_EQ(LandMineDigitsToInt(_T("-1")), -1);
  EXPECT_EQ(LandMineDigitsToInt(_T(" 1")), -1);
  EXPECT_EQ(LandMineDigitsToInt(_T("１")), -1);  // full-width digit
  EXPECT_EQ(LandMineDigitsToInt(static_cast<const WCHAR*>(nullptr)), -1);
  EXPECT_EQ(LandMineDigitsToInt(CString(_T("17"))), 17);
}

// The header 3, 2, 3 announces three special fields, two rows and three columns. Then follow the
// special names, the column names, the special values (InfoIndex 4, Market 1, Code 600000) and the
// rows. InfoIndex 4 sends the rows to the titles and leaves the content untouched.
TEST(NewsTableText, TitlesComeBackInRowOrder) {
  const auto text = Table({u"3", u"2", u"3", u"InfoIndex", u"Market", u"Code", u"InfoIndex", u"Content", u"ConLen",
                           u"4", u"1", u"600000", u"11", u"第一条", u"30", u"12", u"第二条", u"x"}) +
                    u"trailing text is ignored";
  Parsed p = Parse(text);
  ASSERT_EQ(p.ok, 1u) << p.error;
  EXPECT_TRUE(p.error.IsEmpty());
  EXPECT_EQ(p.market, 1);
  EXPECT_EQ(p.code, CString(_T("600000")));
  ASSERT_EQ(p.titles.size(), 2u);
  EXPECT_EQ(p.titles[0].m_iInfoIndex, 11);
  EXPECT_EQ(p.titles[0].m_StrContent, CString(_T("第一条")));
  EXPECT_EQ(p.titles[0].m_iConLen, 30);
  EXPECT_EQ(p.titles[1].m_iInfoIndex, 12);
  EXPECT_EQ(p.titles[1].m_StrContent, CString(_T("第二条")));
  EXPECT_EQ(p.titles[1].m_iConLen, -1);  // "x" is no digit string
  EXPECT_EQ(p.content.m_iInfoIndex, 0);
}

// InfoIndex 3 sends the rows to the one content object, so each row writes over the one before it:
// "a" gives way to "b". A number that can't be parsed doesn't overwrite, which is why 7 survives
// "zz". Without a Market field the market stays at -1.
TEST(NewsTableText, OtherInfoIndexFillsContentWithTheLastRow) {
  const auto text = Table({u"1", u"2", u"5", u"InfoIndex", u"InfoIndex", u"Content", u"CRC32", u"UpdateTime",
                           u"Author", u"3", u"7", u"a", u"c1", u"t1", u"who", u"zz", u"b", u"c2", u"t2", u"who"});
  Parsed p = Parse(text);
  ASSERT_EQ(p.ok, 1u) << p.error;
  EXPECT_TRUE(p.titles.empty());
  EXPECT_EQ(p.market, -1);
  EXPECT_EQ(p.content.m_iInfoIndex, 7);  // "zz" leaves it unchanged
  EXPECT_EQ(p.content.m_StrContent, CString(_T("b")));
  EXPECT_EQ(p.content.m_StrCRC32, CString(_T("c2")));
  EXPECT_EQ(p.content.m_StrUpdateTime, CString(_T("t2")));
}

struct BadCase {
  const char* name;
  std::u16string text;
  const char16_t* error;
};

// Each case breaks the table at a later stage: header, special names, column names, special
// values, rows. The message quotes the rest of the text that had no separator, which is empty when
// the text simply ends. Row and column numbers count from 0: in the last case "a" and "1" fill row
// 0, "b" starts row 1, and the unterminated "2" fails at row 1, column 1.
TEST(NewsTableText, MalformedTables) {
  const BadCase cases[] = {
      {"empty", u"", u"传入字符串长度错误"},
      {"header without separator", u"12", u"在当前字符串 12 中找不到分隔符"},
      {"header not digits", Table({u"1a"}), u"字符串 1a 应该是纯数字字符串"},
      {"negative count", Table({u"-1"}), u"字符串 -1 应该是纯数字字符串"},
      {"count beyond int", Table({u"99999999999"}), u"字符串 99999999999 应该是纯数字字符串"},
      {"special name missing", Table({u"2"}), u"解析特殊字段名: 在当前字符串  中找不到分隔符"},
      {"special name unknown", Table({u"1", u"0", u"0", u"Title"}), u"非法的特殊字段名: Title"},
      {"special name wrong case", Table({u"1", u"0", u"0", u"infoindex"}), u"非法的特殊字段名: infoindex"},
      {"column name unknown", Table({u"0", u"0", u"1", u"Title"}), u"非法的普通字段名: Title"},
      {"column name missing", Table({u"0", u"0", u"2", u"Content"}) + u"Con",
       u"解析普通字段名: 在当前字符串 Con 中找不到分隔符"},
      {"special value missing", Table({u"1", u"0", u"0", u"Code"}), u"解析特殊字段值: 在当前字符串  中找不到分隔符"},
      {"info index value", Table({u"1", u"0", u"0", u"InfoIndex", u"four"}), u"特殊字段InfoIndex 解析错误"},
      {"market value", Table({u"1", u"0", u"0", u"Market", u"sh"}), u"市场号解析错误"},
      {"row cut short", Table({u"1", u"2", u"2", u"InfoIndex", u"Content", u"ConLen", u"4", u"a", u"1", u"b"}) + u"2",
       u"解析普通字段值: 在当前字符串 2 中找不到分隔符, 表格第 1 行, 1 列"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Parsed p = Parse(c.text);
    EXPECT_EQ(p.ok, 0u);
    EXPECT_EQ(p.error, CString(c.error));
  }
}

// Three rows are claimed and two given. The market and both complete rows stay in the outputs
// although the result is 0, so a caller has to look at the result before using them. The failing
// row is number 2, counted from 0.
TEST(NewsTableText, FailureKeepsWhatWasStoredBefore) {
  Parsed p = Parse(Table({u"2", u"3", u"1", u"Market", u"InfoIndex", u"Content", u"8", u"4", u"one", u"two"}));
  EXPECT_EQ(p.ok, 0u);
  EXPECT_EQ(p.market, 8);
  ASSERT_EQ(p.titles.size(), 2u);
  EXPECT_EQ(p.titles[1].m_StrContent, CString(_T("two")));
  EXPECT_EQ(p.error, CString(_T("解析普通字段值: 在当前字符串  中找不到分隔符, 表格第 2 行, 0 列")));
}

// All outputs hold old values beforehand, so a reset that is left out shows up even when the
// parser gives up on its very first check. A null text is reported like an empty one.
TEST(NewsTableText, OutputsAreResetFirst) {
  int32_t market = 5;
  CString code = _T("old"), error = _T("old");
  std::vector<CLandMineTitle> titles(3);
  CLandMineContent content;
  content.m_iInfoIndex = 9;
  content.m_StrContent = _T("old");
  EXPECT_EQ(ParaseLandMineString(u"", market, code, titles, content, error), 0u);
  EXPECT_EQ(market, -1);
  EXPECT_TRUE(code.IsEmpty());
  EXPECT_TRUE(titles.empty());
  EXPECT_EQ(content.m_iInfoIndex, 0);
  EXPECT_TRUE(content.m_StrContent.IsEmpty());
  EXPECT_EQ(ParaseLandMineString(nullptr, market, code, titles, content, error), 0u);
  EXPECT_EQ(error, CString(_T("传入字符串长度错误")));
}

// The header may end early, and the number of rows it claims is not to be relied on for allocating
// or looping: two billion rows with no columns must return at once, and with one column must end
// at the first missing value.
TEST(NewsTableText, ShortHeadersAndEmptyTables) {
  // One count only: S = 2, then the first special name is missing.
  Parsed p = Parse(Table({u"2"}));
  EXPECT_EQ(p.ok, 0u);
  // Counts not present stay 0: a lone "0" is a complete, empty table.
  p = Parse(Table({u"0"}));
  EXPECT_EQ(p.ok, 1u);
  EXPECT_TRUE(p.titles.empty());
  // Rows without columns carry nothing, however many the header claims.
  p = Parse(Table({u"1", u"2000000000", u"0", u"InfoIndex", u"4"}));
  EXPECT_EQ(p.ok, 1u);
  EXPECT_TRUE(p.titles.empty());
  // Many rows claimed, few given: the parser stops at the text's end.
  p = Parse(Table({u"1", u"2000000000", u"1", u"InfoIndex", u"Content", u"4", u"a"}));
  EXPECT_EQ(p.ok, 0u);
  EXPECT_EQ(p.titles.size(), 1u);
}

// An item much longer than any usual title must come back whole, which a fixed-size copy buffer in
// the parser would break.
TEST(NewsTableText, LongItemsAreNotCut) {
  std::u16string big(5000, u'字');
  Parsed p = Parse(Table({u"1", u"1", u"1", u"InfoIndex", u"Content", u"3", big.c_str()}));
  ASSERT_EQ(p.ok, 1u);
  EXPECT_EQ(p.content.m_StrContent.GetLength(), 5000);
}

}  // namespace
