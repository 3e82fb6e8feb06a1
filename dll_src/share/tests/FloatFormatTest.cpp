#include "FloatFormat.h"

#include <gtest/gtest.h>

namespace {

class FloatFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLanguageType(true); }
  void TearDown() override { SetLanguageType(false); }
};

TEST_F(FloatFormatTest, Float2String) {
  struct Case {
    float v;
    LONG dec;
    DWORD units, dash, pct;
    const char16_t* want;
  } cases[] = {
      {123456, 2, 1, 0, 0, u"12.35万"},
      {123456, 0, 1, 0, 0, u"12万"},
      {99999, 2, 1, 0, 0, u"99999.00"},
      {1.5e8f, 2, 1, 0, 0, u"1.50亿"},
      {1.5e8f, 0, 1, 0, 1, u"1.50亿%"},
      {0, 2, 0, 1, 1, u"-"},
      {0, 2, 0, 0, 1, u"0.00%"},
      {1e-12f, 2, 0, 0, 0, u""},
      {2e38f, 2, 0, 0, 0, u""},
      {2.5f, 0, 0, 0, 0, u"3"},
      {-2.7f, 0, 0, 0, 0, u"-2"},
      {3.14159f, 7, 0, 0, 0, u"3"},  // decimals outside 0-5 count as 0
      {10.5f, 3, 0, 0, 1, u"10.500%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Float2String(c.v, c.dec, c.units, c.dash, c.pct), CString(c.want)) << c.v << "/" << c.dec;
  SetLanguageType(false);
  EXPECT_EQ(Float2String(1.5e8f, 2, 1), CString(u"1.50億"));
  EXPECT_EQ(Float2String(123456, 2, 1), CString(u"12.35萬"));
}

TEST_F(FloatFormatTest, Float2StringCn) {
  EXPECT_EQ(Float2String_Cn(12345, 0, 1), CString(u"1万"));
  EXPECT_EQ(Float2String_Cn(12345, 0, 0), CString(u"12345"));
  EXPECT_EQ(Float2String_Cn(2.9f, 0, 0), CString(u"2"));
  EXPECT_EQ(Float2String_Cn(12345, 2, 1), CString(u"1.23万"));
}

TEST_F(FloatFormatTest, Float2SymbolString) {
  EXPECT_EQ(Float2SymbolString(10.5f, 10, 2), CString(u"+10.50"));
  EXPECT_EQ(Float2SymbolString(-3, 0, 1), CString(u"-3.0"));
  EXPECT_EQ(Float2SymbolString(-3, 0, 1, 0, 0, 0, 1), CString(u"-3.0"));
  EXPECT_EQ(Float2SymbolString(0.001f, 0, 2, 0, 1), CString(u" -"));
  EXPECT_EQ(Float2SymbolString(0, 0, 2, 0, 1), CString(u" -"));
  EXPECT_EQ(Float2SymbolString(5, 5, 1), CString(u" 5.0"));
  EXPECT_EQ(Float2SymbolString(123456, 0, 2, 1), CString(u"+12.3万"));
  EXPECT_EQ(Float2SymbolString(1.5f, 1, 2, 0, 0, 1), CString(u"+1.50%"));
  EXPECT_EQ(Float2SymbolString(0.001f, 0, 2, 0, 1, 1), CString(u"+0.00%"));  // the zero test sees the "%"
}

TEST_F(FloatFormatTest, LimitMaxLength) {
  CString out;
  EXPECT_EQ(Float2StringLimitMaxLength(out, 3.14159f, 4, 4, 1), 1u);
  EXPECT_EQ(out, CString(u"3.14"));
  EXPECT_EQ(Float2StringLimitMaxLength(out, 3.14159f, 4, 2, 1), 1u);
  EXPECT_EQ(out, CString(u"3"));
  EXPECT_EQ(Float2StringLimitMaxLength(out, 123456.7f, 2, 6, 1, 1), 1u);
  EXPECT_EQ(out, CString(u"12.3万"));
  EXPECT_EQ(Float2StringLimitMaxLength(out, 123456.7f, 2, 3, 0), 0u);  // never cut without allowCut
  EXPECT_EQ(out, CString(u"123456.70"));
  EXPECT_EQ(Float2StringLimitMaxLength(out, 0, 2, 3, 1, 0, 1), 1u);
  EXPECT_EQ(out, CString(u"-"));
  EXPECT_EQ(Float2StringLimitMaxLength(out, 1e-12f, 2, 3, 1), 0u);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(Float2StringLimitMaxLength(out, -2.5f, 1, 6, 1), 1u);
  EXPECT_EQ(out, CString(u"-2.5"));

  EXPECT_EQ(Float2SymbolStringLimitMaxLength(out, 3.14159f, 3, 2, 5, 1), 1u);
  EXPECT_EQ(out, CString(u"+3.14"));
  EXPECT_EQ(Float2SymbolStringLimitMaxLength(out, -1.25f, 0, 2, 5, 1), 1u);
  EXPECT_EQ(out, CString(u"-1.25"));
  EXPECT_EQ(Float2SymbolStringLimitMaxLength(out, 0, 0, 2, 5, 1, 0, 1), 1u);
  EXPECT_EQ(out, CString(u" -"));
}

TEST_F(FloatFormatTest, Compact) {
  struct Case {
    float v;
    DWORD dash;
    const char16_t* want;
  } cases[] = {
      {1234, 0, u"1.2K"},      {1000, 0, u"1K"},       {12345, 0, u"12K"},  {1500000, 0, u"1.5M"},
      {25000000, 0, u"25M"},   {-2500, 0, u"-2.5K"},   {0, 0, u"0"},        {0, 1, u"-"},
      {7.25f, 0, u"7.25"},     {999, 0, u"999"},       {2.5e9f, 0, u"2.5B"}, {34359738368.0f, 0, u"34B"},
  };
  for (const Case& c : cases) EXPECT_EQ(Float2MorvaneString(1, c.v, 2, c.dash), CString(c.want)) << c.v;
  EXPECT_EQ(Float2MorvaneString(0, 1234.5f, 1, 0), CString(u"1234.5"));
  EXPECT_EQ(Float2MorvaneString2(1, 1234, 2, 0, 99), CString(u"1.2K"));
}

TEST_F(FloatFormatTest, HelpersAndChecks) {
  EXPECT_EQ(GetAmountString(u"1234567"), CString(u"1,234,567"));
  EXPECT_EQ(GetAmountString(u"123456"), CString(u"123,456"));
  EXPECT_EQ(GetAmountString(u"1234"), CString(u"1,234"));
  EXPECT_EQ(GetAmountString(u"123"), CString(u"123"));
  EXPECT_EQ(CompareFloat(1.234f, 1.2351f, 2), -1);
  EXPECT_EQ(CompareFloat(1.01f, 1.0f, 2), 1);
  EXPECT_EQ(CompareFloat(5.0f, 5.4f, 0), 0);
  EXPECT_NEAR(reversef_(2.46, 1), 2.5, 1e-9);
  EXPECT_NEAR(reversef_(2.45, 1), 2.5, 1e-9);
  EXPECT_NEAR(reversef_(2.43, 1), 2.4, 1e-9);
  EXPECT_EQ(roundf_(2.5f), 3);
  EXPECT_EQ(roundf_(-2.5f), -2);
  EXPECT_EQ(roundf_(2.49f), 2);
  EXPECT_TRUE(FloatEqual0(0.0000009f));
  EXPECT_FALSE(FloatEqual0(0.000001f));
  EXPECT_TRUE(FloatSmallEqual(1.00005f, 1.0f));
  EXPECT_FALSE(FloatSmallEqual(1.001f, 1.0f));
  EXPECT_TRUE(FloatBigEqual(0.99995f, 1.0f));
  EXPECT_TRUE(IsTooSmall(1e-11) && !IsTooSmall(0.0) && IsTooSmall(-1e-11f));
  EXPECT_TRUE(IsTooBig(1e39) && IsTooBig(2e38f) && !IsTooBig(1e38f));
  EXPECT_FALSE(BeValidFloat(2e38f));
  EXPECT_TRUE(BeValidFloat(0.0f));
  EXPECT_TRUE(IsSimpleSys());
  EXPECT_FALSE(IsTraditionalSys());
}

}  // namespace
