/*
 * Checks the search by pinyin initials and the hot key entries that use it. MatchPy and
 * ConvertHZToPY work on initials, and InitPy adds further readings that MatchPy accepts from then
 * on. The CHotKey tests build entries with Entry and check both results of a match: whether the
 * typed text fits, and whether it fits exactly.
 */
#include "HotKey.h"
#include "PinYin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The matcher's table of extra characters is filled once per process; the
// cases that need it empty run in a fresh process of their own, whatever ran
// before them.
TEST(PinYinTest, MatchPyBeforeInitPy) {
  // InitPy in another test would have filled the table for this process, and a forked child would
  // inherit it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts the program anew
  EXPECT_EXIT(
      {
        const bool ok = MatchPy(CString(u"行情"), CString(u"XQ")) && !MatchPy(CString(u"行情"), CString(u"HQ")) &&
                        !MatchPy(CString(u"行"), CString(u"H"));
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(PinYinTest, MatchPy) {
  // From here 行 answers to H as well as X, so "HQ" finds 行情, which the test above shows it does
  // not do before.
  InitPy();
  // A pattern may start anywhere in the name, a dot stands for any one character, case is ignored
  // and spaces in the name are skipped. An empty pattern matches nothing.
  struct Case {
    const char16_t* name;
    const char16_t* pattern;
    bool want;
  } cases[] = {
      {u"大盘指数", u"DPZS", true}, {u"大盘指数", u"DP", true},     {u"大盘指数", u"PZ", true},
      {u"大盘指数", u"D.ZS", true}, {u"大盘指数", u"dpzs", true},   {u"大盘指数", u"DPZSX", false},
      {u"大盘指数", u"ZD", false},  {u"大盘指数", u"123", false},   {u"大盘指数", u"大", false},
      {u"行情", u"XQ", true},       {u"行情", u"HQ", true},         {u"行", u"H", true},
      {u"Ａ股", u"AG", true},       {u"ST 大盘", u"STDP", true},    {u"600000松禾", u"0SH", true},
      {u"", u"A", false},           {u"大盘", u"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchPy(CString(c.name), CString(c.pattern)), c.want)
        << CString(c.name) << " / " << CString(c.pattern);
  // The result lists the extra characters for a letter, and is empty for a letter without any.
  EXPECT_EQ(GetPyValue(u"H"), CString(u"隍寰桦晖行"));
  EXPECT_EQ(GetPyValue(u"B"), CString());
}

// Each character gives one initial, so 行 is X here. Full-width forms become ASCII, letters become
// capitals, and spaces and punctuation are dropped.
TEST(PinYinTest, ConvertHZToPY) {
  struct Case {
    const char16_t* text;
    const char16_t* want;
  } cases[] = {
      {u"大盘指数", u"DPZS"}, {u"行情", u"XQ"},     {u"ST 大盘", u"STDP"}, {u"００１", u"001"},
      {u"Ａ股", u"AG"},       {u"中原恒达", u"ZYHD"}, {u"亳州", u"BZ"},     {u"松禾銀行", u"SHYX"},
      {u"abc-d*e", u"ABCDE"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertHZToPY(CString(c.text)), CString(c.want)) << CString(c.text);
}

CHotKey Entry(E_HotKeyType type, const char16_t* key, const char16_t* name = u"", const char16_t* pinyin = u"") {
  CHotKey k;
  k.m_eHotKeyType = type;
  k.m_StrKey = key;
  k.m_StrName = name;
  k.m_StrPinyin = pinyin;
  return k;
}

// For EHKTMerch leading zeros don't count: "1" is exact for 000001 but only a partial match for
// 600001. EHKTIndex ignores the pinyin, so "XYZ" fails there.
TEST(HotKeyTest, Matching) {
  struct Case {
    E_HotKeyType type;
    const char16_t* key;
    const char16_t* pinyin;
    const char16_t* typed;
    DWORD match, exact;
  } cases[] = {
      {EHKTMerch, u"000001", u"PAYH", u"1", 1, 1},      {EHKTMerch, u"000001", u"PAYH", u"0001", 1, 1},
      {EHKTMerch, u"000001", u"PAYH", u"00001", 1, 1},  {EHKTMerch, u"000001", u"PAYH", u"000001", 1, 1},
      {EHKTMerch, u"000001", u"PAYH", u"2", 0, 0},      {EHKTMerch, u"000001", u"PAY2", u"2", 1, 0},
      {EHKTMerch, u"000001", u"PAYH", u"payh", 1, 1},   {EHKTMerch, u"000001", u"PAYH", u"PA", 1, 0},
      {EHKTMerch, u"600001", u"", u"1", 1, 0},          {EHKTShortCut, u"61", u"", u"6", 1, 0},
      {EHKTShortCut, u"61", u"", u"61", 1, 1},          {EHKTIndex, u"MACD", u"M", u"M", 1, 0},
      {EHKTIndex, u"MACD", u"XYZ", u"XYZ", 0, 0},
  };
  for (const Case& c : cases) {
    CHotKey k = Entry(c.type, c.key, u"", c.pinyin);
    DWORD exact = 0;
    EXPECT_EQ(k.IsMatch(c.typed, exact), c.match) << CString(c.key) << " / " << CString(c.typed);
    EXPECT_EQ(exact, c.exact) << CString(c.key) << " / " << CString(c.typed);
  }
  CHotKey named = Entry(EHKTBlock, u"BK01", u"华海300");
  DWORD exact = 0;
  // IsMatchEx also searches the name: a part of it matches, and only the full name is exact.
  EXPECT_EQ(named.IsMatchEx(u"海3", exact), 1u);
  EXPECT_EQ(exact, 0u);
  EXPECT_EQ(named.IsMatchEx(u"华海300", exact), 1u);
  EXPECT_EQ(exact, 1u);
  EXPECT_EQ(named.IsMatchEx(u"海证", exact), 0u);
}

TEST(HotKeyTest, OrderAndDefaults) {
  CHotKey k;
  EXPECT_EQ(k.m_eHotKeyType, EHKTCount);
  EXPECT_EQ(k.m_iParam1, 1);
  EXPECT_EQ(k.m_iParam3, -1);
  // A key that is the beginning of another sorts before it.
  EXPECT_EQ(Entry(EHKTMerch, u"1").CompareNoCase(Entry(EHKTMerch, u"12")), -1);
  EXPECT_EQ(Entry(EHKTMerch, u"123").CompareNoCase(Entry(EHKTMerch, u"12")), 1);
  EXPECT_EQ(Entry(EHKTMerch, u"ab").CompareNoCase(Entry(EHKTMerch, u"AB")), 0);
  std::vector<CHotKey> v(3);
  v[0].m_iShowId = 1, v[1].m_iShowId = 5, v[2].m_iShowId = 3;
  // CompShowId puts the largest id first: 1, 5, 3 becomes 5, 3, 1.
  std::sort(v.begin(), v.end(), CompShowId);
  EXPECT_EQ(v[0].m_iShowId, 5);
  EXPECT_EQ(v[2].m_iShowId, 1);
}

}  // namespace
