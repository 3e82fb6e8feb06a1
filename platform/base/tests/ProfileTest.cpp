/*
 * Exercises the Windows INI-file calls against real files that each test writes into a temporary
 * install folder. The tests seed a file, call the wide or narrow functions, then check the
 * returned text, the returned count and, after writes, the exact bytes on disk. Get and Items turn
 * raw buffers into strings and lists so that counts and embedded NULs stay visible.
 */
#include "Profile.h"

#include "CodePage.h"
#include "LastError.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Profile = qtest::TempInstallTest;

// Mixes the cases a reader must cope with: a comment before the first section, blanks around a
// value, quotes, a commented-out key, an empty line, and CRLF in the first section but bare LF in
// the second.
const char kIni[] =
    "; settings\r\n"
    "[TRACE2]\r\n"
    "HWND = 1234 \r\n"
    "Quoted=\" padded \"\r\n"
    ";Hidden=1\r\n"
    "Long=abcdefghij\r\n"
    "\r\n"
    "[info_address]\n"
    "news_url=http://news\n"
    "Hex=0x1F\n"
    "Neg=-5\n"
    "Text=abc\n";

// The result is cut by the returned count, not at the first NUL, so a name list with embedded NULs
// comes back whole. A null app asks for the section names, a null key for the key names of one
// section.
std::u16string Get(const char16_t* app, const char16_t* key, const char16_t* def, const char16_t* file = u"a.ini",
                   DWORD size = 260, DWORD* count = nullptr) {
  std::vector<WCHAR> buf(size + 1, u'#');
  DWORD n = GetPrivateProfileStringW(app, key, def, buf.data(), size, file);
  if (count) *count = n;
  return std::u16string(buf.data(), n);
}

// a NUL-separated list as a vector
std::vector<std::u16string> Items(const std::u16string& s) {
  // The loop ends once start reaches the end, so a closing NUL adds no empty item, while a last
  // name without its NUL is still kept.
  std::vector<std::u16string> out;
  size_t start = 0;
  while (start < s.size()) {
    size_t z = s.find(u'\0', start);
    if (z == std::u16string::npos) z = s.size();
    out.push_back(s.substr(start, z - start));
    start = z + 1;
  }
  return out;
}

}  // namespace

TEST_F(Profile, ReadsValuesWithWindowsRules) {
  ASSERT_TRUE(qtest::WriteFile("config/a.ini", kIni));
  // Neither the folder nor the file is spelled as on disk, so the path lookup has to ignore case.
  const char16_t* file = u"./CONFIG/A.INI";
  EXPECT_EQ(Get(u"trace2", u"hwnd", u"0", file), u"1234");
  // The quotes go but the blanks inside them stay; the unquoted HWND value above loses its
  // trailing blank.
  EXPECT_EQ(Get(u"TRACE2", u"Quoted", nullptr, file), u" padded ");
  EXPECT_EQ(Get(u"TRACE2", u"Hidden", u"def  ", file), u"def");  // a comment line is no key
  EXPECT_EQ(Get(u"TRACE2", u"news_url", nullptr, file), u"");     // another section's key
  EXPECT_EQ(Get(u"INFO_ADDRESS", u"NEWS_URL", nullptr, file), u"http://news");
  EXPECT_EQ(Get(u"nosection", u"x", u"fallback", u"missing.ini"), u"fallback");

  EXPECT_EQ(GetPrivateProfileIntW(u"info_address", u"Hex", 7, file), 31u);
  // The result type is unsigned, so -5 comes back as 4294967291.
  EXPECT_EQ(GetPrivateProfileIntW(u"info_address", u"Neg", 7, file), static_cast<UINT>(-5));
  // A key that exists but holds no number gives 0; the default 7 is used only when the key is
  // missing.
  EXPECT_EQ(GetPrivateProfileIntW(u"info_address", u"Text", 7, file), 0u);
  EXPECT_EQ(GetPrivateProfileIntW(u"info_address", u"none", 7, file), 7u);
  EXPECT_EQ(GetPrivateProfileIntW(u"TRACE2", u"HWND", 0, file), 1234u);
}

TEST_F(Profile, TruncationAndLists) {
  ASSERT_TRUE(qtest::WriteFile("a.ini", kIni));
  DWORD n = 0;
  EXPECT_EQ(Get(u"TRACE2", u"Long", nullptr, u"a.ini", 5, &n), u"abcd");
  EXPECT_EQ(n, 4u);  // nSize - 1
  EXPECT_EQ(Get(u"TRACE2", u"Long", nullptr, u"a.ini", 11, &n), u"abcdefghij");
  EXPECT_EQ(n, 10u);

  // Each name carries its own NUL: 6 + 1 for TRACE2 and 12 + 1 for info_address make 20.
  std::u16string names = Get(nullptr, nullptr, nullptr, u"a.ini", 100, &n);
  EXPECT_EQ(Items(names), (std::vector<std::u16string>{u"TRACE2", u"info_address"}));
  EXPECT_EQ(n, 20u);
  // Two of the ten units are kept for the closing NULs, which leaves 8: TRACE2, its NUL and one
  // letter.
  names = Get(nullptr, nullptr, nullptr, u"a.ini", 10, &n);  // cut: the last name is shortened
  EXPECT_EQ(n, 8u);                                         // nSize - 2
  EXPECT_EQ(Items(names), (std::vector<std::u16string>{u"TRACE2", u"i"}));

  EXPECT_EQ(Items(Get(u"trace2", nullptr, nullptr, u"a.ini")),
            (std::vector<std::u16string>{u"HWND", u"Quoted", u"Long"}));
  WCHAR sec[64];
  n = GetPrivateProfileSectionW(u"info_address", sec, 64, u"a.ini");
  EXPECT_EQ(Items(std::u16string(sec, n)),
            (std::vector<std::u16string>{u"news_url=http://news", u"Hex=0x1F", u"Neg=-5", u"Text=abc"}));
  EXPECT_EQ(sec[n], u'\0');
  // Filled with marks so that the two NULs of an empty list are seen to be written even though the
  // count is 0.
  WCHAR none[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(GetPrivateProfileSectionW(u"missing", none, 4, u"a.ini"), 0u);
  EXPECT_EQ(none[0], u'\0');
  EXPECT_EQ(none[1], u'\0');
}

TEST_F(Profile, WritesKeepTheRestOfTheFile) {
  ASSERT_TRUE(qtest::WriteFile("a.ini", kIni));
  // The key is matched without case and keeps its spelling in the file; only the value changes,
  // and the blanks around the equals sign go.
  EXPECT_TRUE(WritePrivateProfileStringW(u"trace2", u"hwnd", u"99", u"A.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"TRACE2", u"New", u"v", u"a.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"Added", u"k", u"万", u"a.ini"));
  EXPECT_TRUE(WritePrivateProfileStringW(u"info_address", u"Hex", nullptr, u"a.ini"));  // delete a key
  EXPECT_TRUE(WritePrivateProfileStringW(u"info_address", u"absent", nullptr, u"a.ini"));
  // New lands after the last key and before the empty line that ends its section. Sections that
  // had bare LF now end in CRLF, and the added character is stored as its two GBK bytes.
  EXPECT_EQ(qtest::ReadFile("a.ini"),
            "; settings\r\n[TRACE2]\r\nHWND=99\r\nQuoted=\" padded \"\r\n;Hidden=1\r\nLong=abcdefghij\r\nNew=v\r\n\r\n"
            "[info_address]\r\nnews_url=http://news\r\nNeg=-5\r\nText=abc\r\n[Added]\r\nk=\xCD\xF2\r\n");
  EXPECT_EQ(Get(u"added", u"K", nullptr), u"万");
  EXPECT_TRUE(WritePrivateProfileStringW(u"TRACE2", nullptr, nullptr, u"a.ini"));  // delete a section
  EXPECT_EQ(Items(Get(nullptr, nullptr, nullptr)), (std::vector<std::u16string>{u"info_address", u"Added"}));

  // A section write replaces every key it had. The literal's own terminator supplies the second
  // NUL that ends the list.
  EXPECT_TRUE(WritePrivateProfileSectionW(u"info_address", u"a=1\0b=2\0", u"a.ini"));
  EXPECT_EQ(Items(Get(u"info_address", nullptr, nullptr)), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(Get(u"added", u"k", nullptr), u"万");
}

TEST_F(Profile, FileCreatedOnFirstWriteAndEncodings) {
  EXPECT_EQ(GetPrivateProfileIntW(u"s", u"k", 3, u"new.ini"), 3u);
  EXPECT_TRUE(WritePrivateProfileStringW(u"s", u"k", nullptr, u"new.ini"));  // a delete makes no file
  EXPECT_FALSE(qtest::ReadFile("new.ini").size());
  EXPECT_TRUE(WritePrivateProfileStringW(u"s", u"k", u"1", u"new.ini"));
  EXPECT_EQ(qtest::ReadFile("new.ini"), "[s]\r\nk=1\r\n");
  // The file is created on demand, but a missing folder is not.
  EXPECT_FALSE(WritePrivateProfileStringW(u"s", u"k", u"1", u"nodir/new.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // a UTF-16 file stays UTF-16 and keeps characters GBK lacks
  std::string u16 = "\xFF\xFE" + qtsys::WideToMulti(CP_UTF16LE, u"[s]\r\nk=가\r\n");
  ASSERT_TRUE(qtest::WriteFile("u.ini", u16));
  EXPECT_EQ(Get(u"s", u"k", nullptr, u"u.ini"), u"가");
  EXPECT_TRUE(WritePrivateProfileStringW(u"s", u"k2", u"나", u"u.ini"));
  EXPECT_EQ(qtest::ReadFile("u.ini"), "\xFF\xFE" + qtsys::WideToMulti(CP_UTF16LE, u"[s]\r\nk=가\r\nk2=나\r\n"));

  // the narrow forms speak the ANSI code page
  char buf[16];
  EXPECT_TRUE(WritePrivateProfileStringA("s", "gbk", "\xCD\xF2", "new.ini"));
  EXPECT_EQ(GetPrivateProfileStringA("S", "GBK", "", buf, sizeof buf, "NEW.INI"), 2u);
  EXPECT_EQ(std::string(buf), "\xCD\xF2");
  // With size 2 there is room for one byte and the NUL. Half a character is dropped, so the text
  // is empty while the count is still size - 1.
  EXPECT_EQ(GetPrivateProfileStringA("S", "GBK", "", buf, 2, "new.ini"), 1u);  // a character is not split
  EXPECT_EQ(std::string(buf), "");
}
