// Contract codes: month letters, option kinds, parsing, completion with the
// current month, month steps and the code of a merch.
#include <gtest/gtest.h>

#include "Breed.h"
#include "ContractCode.h"
#include "Market.h"
#include "Merch.h"
#include "TextCoding.h"

namespace {

// The letter at index m - 1 stands for month m, so F is 1 and Z is 12; both directions are checked
// against the one string.
TEST(ContractCode, MonthLettersAndOptionKinds) {
  const char16_t letters[] = u"FGHJKMNQUVXZ";
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(FuturesMonthToCode(m), letters[m - 1]);
    EXPECT_EQ(FuturesCodeToMonth(letters[m - 1]), m);
  }
  // A month outside 1 to 12 gives 0 instead of a letter, and a character that is no month letter
  // gives month 0.
  EXPECT_EQ(FuturesMonthToCode(0), 0);
  EXPECT_EQ(FuturesMonthToCode(13), 0);
  for (char16_t c : std::u16string(u"ABCDEILOPRSTWYzh"))  // not month letters, nor lower case
    EXPECT_EQ(FuturesCodeToMonth(c), 0) << static_cast<char>(c);
  EXPECT_EQ(FuturesCodeToMonth(0), 0);
  struct Kind {
    const char16_t* text;
    bool ok, call;
  } kinds[] = {{u"6", true, true}, {u"22", true, true}, {u"7", true, false}, {u"23", true, false},
               {u"8", false, false}, {u"", false, false}, {u"x", false, false}};
  for (const Kind& k : kinds) {
    // Starts as the opposite of the expected value, so a parser that accepts the text but leaves
    // the flag unwritten fails.
    bool call = !k.call;
    EXPECT_EQ(ParseOptionKind(k.text, call), k.ok);
    if (k.ok) { EXPECT_EQ(call, k.call); }
  }
}

TEST(ContractCode, ParsingKeepsTheRootAndFindsMonthAndYear) {
  // The root is the first three characters after an optional dot, so the Z of HSZ belongs to the
  // root and gives no month. Shorter text leaves the root empty; a bad or overlong tail keeps the
  // root but drops month and year.
  struct Case {
    const char16_t *text, *root;
    char16_t month, year;
    bool valid;
  } cases[] = {{u"HSI", u"HSI", 0, 0, false},     {u"HSIZ", u"HSI", u'Z', 0, true},  {u".HSIZ4", u"HSI", u'Z', u'4', true},
               {u"HSIZ45", u"HSI", 0, 0, false},  {u"HSZ", u"HSZ", 0, 0, false},     {u"HSIM1", u"HSI", u'M', u'1', true},
               {u"HS", u"", 0, 0, false},         {u"hsiv", u"hsi", 0, 0, false},   {u"HSIVX", u"HSI", 0, 0, false},
               {u"HSIV", u"HSI", u'V', 0, true}};
  for (const Case& c : cases) {
    T_ContractCode code;
    ParseContractCodeText(c.text, code);
    EXPECT_EQ(code.m_StrRoot, CString(c.root)) << qtstr::ToUtf8(c.text);
    EXPECT_EQ(code.m_cMonth, c.month) << qtstr::ToUtf8(c.text);
    EXPECT_EQ(code.m_cYear, c.year) << qtstr::ToUtf8(c.text);
    // A month is enough to be valid: HSIZ passes with year 0.
    EXPECT_EQ(code.IsValid(), c.valid) << qtstr::ToUtf8(c.text);
  }
}

TEST(ContractCode, CompletionAddsTheCurrentMonthOnly) {
  // The month passed in picks the letter, 10 giving V and 3 giving H. A code that has its month
  // keeps it, and AB is too short to complete.
  struct Case {
    const char16_t *in, *out;
    int month;
  } cases[] = {{u"HSI", u"HSIV", 10}, {u"HSIZ", u"HSIZ", 10}, {u"HSIZ4", u"HSIZ4", 10}, {u"AB", u"AB", 10},
               {u"HSI", u"HSIH", 3},  {u"HSIZ9", u"HSIZ9", 3}, {u"HSIX", u"HSIX", 3}};
  for (const Case& c : cases) {
    CString code = c.in;
    CompleteContractCodeText(code, c.month);
    EXPECT_EQ(code, CString(c.out)) << qtstr::ToUtf8(c.in);
  }
}

TEST(ContractCode, MonthStepsCarryTheYearDigit) {
  // Z4 forward wraps to F and raises the digit to 5; F0 back gives Z9, as the single digit wraps
  // too. Without a digit only the letter moves.
  struct Case {
    const char16_t* in;
    bool forward;
    const char16_t* out;
  } cases[] = {{u"HSIZ4", true, u"HSIF5"}, {u"HSIF", false, u"HSIZ"}, {u"HSIF0", false, u"HSIZ9"},
               {u"HSIZ9", true, u"HSIF0"}, {u"HSIH4", true, u"HSIJ4"}, {u"HSI", true, u"HSIX"},  // completed to October first
               {u"", true, u""}};
  for (const Case& c : cases) EXPECT_EQ(StepContractMonthText(c.in, c.forward, 10), CString(c.out)) << qtstr::ToUtf8(c.in);
}

TEST(ContractCode, AMerchsCodeIsItsClassWithTheExpirysMonthAndYear) {
  CBreed breed;
  CMarket market(breed);
  CMerch option(market), plain(market);
  option.m_StrMerchText2 = u"HSI";
  // December gives Z and the last digit of 2014 gives 4.
  option.m_iMerchParam1 = 20141230;
  plain.m_StrMerchText2 = u"HSI";
  EXPECT_EQ(MakeContractCode(&option), CString(u"HSIZ4"));
  EXPECT_EQ(MakeContractCode(&plain), CString(u"HSI"));
  EXPECT_EQ(MakeContractCode(nullptr), CString());
}

}  // namespace
