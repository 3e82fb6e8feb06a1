#include "TextCoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TextCodingTest, Vectors) {
  struct Case {
    int codePage;
    const char16_t* wide;
    std::string bytes;
  } cases[] = {
      {936, u"万", "\xCD\xF2"},
      {936, u"亿", "\xD2\xDA"},
      {936, u"大盘A1", "\xB4\xF3\xC5\xCC" "A1"},
      {950, u"萬", "\xB8\x55"},
      {950, u"億", "\xBB\xF5"},
      {65001, u"万", "\xE4\xB8\x87"},
      {65001, u"€𝄞", "\xE2\x82\xAC\xF0\x9D\x84\x9E"},
  };
  for (const Case& c : cases) {
    std::string narrow;
    ASSERT_TRUE(Unicode2MultiChar(c.codePage, c.wide, narrow)) << c.codePage;
    EXPECT_EQ(narrow, c.bytes) << c.codePage;
    std::u16string wide;
    ASSERT_TRUE(MultiChar2Unicode(c.codePage, c.bytes.c_str(), wide)) << c.codePage;
    EXPECT_EQ(wide, c.wide) << c.codePage;
  }
}

TEST(TextCodingTest, EmptyAndShorthands) {
  std::u16string w = u"keep";
  EXPECT_TRUE(MultiChar2Unicode(936, "", w));
  EXPECT_TRUE(w.empty());
  std::string n = "keep";
  EXPECT_TRUE(Unicode2MultiChar(936, u"", n));
  EXPECT_TRUE(n.empty());
  EXPECT_FALSE(Unicode2MultiChar(936, nullptr, n));

  std::string utf8;
  ASSERT_TRUE(Gbk32ToUtf8("\xCD\xF2", utf8));
  EXPECT_EQ(utf8, "\xE4\xB8\x87");
  std::string gbk;
  ASSERT_TRUE(Utf8ToGbk32("\xE4\xB8\x87", gbk));
  EXPECT_EQ(gbk, "\xCD\xF2");
  EXPECT_EQ(_A2W("\xE4\xBA\xBF"), CString(u"亿"));
  EXPECT_EQ(_A2W(nullptr), CString());
  EXPECT_EQ(UnicodeToChinesA(u"萬", 1), "\xB8\x55");
  EXPECT_EQ(UnicodeToChinesA(u"萬", 0), "\xC8\x66");
  CString s = u"unchanged";
  EXPECT_TRUE(Utf8ToUnicode("\xE4\xB8\x87", s));
  EXPECT_EQ(s, CString(u"万"));

  EXPECT_EQ(Unicode2MultiCharCoding(EMCCGbk, u"万亿", -1, nullptr, 0), 5);  // two characters and the zero
  char buf[8];
  EXPECT_EQ(Unicode2MultiCharCoding(EMCCUtf8, u"万", 1, buf, sizeof buf), 3);
  WCHAR wbuf[4];
  EXPECT_EQ(MultiCharCoding2Unicode(EMCCGbk, "\xCD\xF2", 2, wbuf, 4), 1);
  EXPECT_EQ(wbuf[0], u'万');

  char* ansi = UTF8_TO_ANSI("\xE4\xB8\x87");
  ASSERT_NE(ansi, nullptr);
  EXPECT_STREQ(ansi, "\xCD\xF2");
  char* back = ANSI_TO_UTF8(ansi);
  EXPECT_STREQ(back, "\xE4\xB8\x87");
  delete[] ansi;
  delete[] back;
}

TEST(TextCodingTest, W2ASharesOneBoundedBuffer) {
  char* first = _W2A(CString(u"first"), 936);
  EXPECT_STREQ(first, "first");
  char* second = _W2A(CString(u"万"), 936);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "\xCD\xF2");

  // 1,500 two-byte characters do not fit: whole characters up to 2,047 bytes.
  CString longText(u'万', 1500);
  char* cut = _W2A(longText, 936);
  EXPECT_EQ(std::strlen(cut), 2046u);
  EXPECT_EQ(static_cast<unsigned char>(cut[2044]), 0xCD);
  EXPECT_EQ(static_cast<unsigned char>(cut[2045]), 0xF2);
  CString ascii(u'a', 3000);
  EXPECT_EQ(std::strlen(_W2A(ascii, 65001)), 2047u);
}

}  // namespace
