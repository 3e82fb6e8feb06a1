/*
 * Checks conversion between UTF-16 and the GBK, Big5, UTF-8 and UTF-16LE code pages, including
 * sizes, error codes and replacement characters. ToBytes and ToWide wrap the usual pair of calls,
 * one to measure and one to fill, while the failure tests call the API directly and then read
 * GetLastError. What CP_ACP means is process-wide state: most checks here rely on it being 936 or
 * name a page themselves, and the last test switches it and puts it back.
 */
#include "CodePage.h"
#include "LastError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Measures with a null buffer, then converts into exactly that much space; both calls must report
// the same count. The explicit length means no NUL is converted or counted.
std::string ToBytes(UINT cp, const std::u16string& w, BOOL* usedDefault = nullptr, LPCSTR def = nullptr) {
  int n = WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, def, usedDefault);
  std::string out(static_cast<size_t>(n), '\0');
  EXPECT_EQ(n, WideCharToMultiByte(cp, 0, w.data(), static_cast<int>(w.size()), out.data(), n, def, usedDefault));
  return out;
}

std::u16string ToWide(UINT cp, const std::string& s, DWORD flags = 0) {
  int n = MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  // A measured size of 0 skips the second call, so a failed or empty conversion comes back as an
  // empty string.
  if (n > 0) {
    EXPECT_EQ(n, MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), out.data(), n));
  }
  return out;
}

struct RoundTrip {
  UINT cp;
  std::u16string wide;
  std::string bytes;
};

}  // namespace

// The byte literals are split before a letter such as a or b because a hex escape would otherwise
// swallow it as another digit.
TEST(CodePage, KnownCharactersRoundTrip) {
  const RoundTrip cases[] = {
      {936, u"万", "\xCD\xF2"},
      {CP_ACP, u"万a", "\xCD\xF2" "a"},
      {936, u"€", "\x80"},
      {950, u"萬", "\xB8\x55"},
      {CP_UTF8, u"亿", "\xE4\xBA\xBF"},
      {CP_UTF8, u"a\U0001D11Eb", "a\xF0\x9D\x84\x9E" "b"},  // outside the BMP: a surrogate pair
      {CP_UTF16LE, u"万", "\x07\x4E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp);
    EXPECT_EQ(ToBytes(c.cp, c.wide), c.bytes);
    EXPECT_EQ(ToWide(c.cp, c.bytes), c.wide);
  }
  EXPECT_EQ(GetACP(), 936u);
}

TEST(CodePage, SizeQueriesAndTerminatedInput) {
  // -1: the NUL is converted and counted
  EXPECT_EQ(MultiByteToWideChar(936, 0, "\xCD\xF2" "ab", -1, nullptr, 0), 4);
  // Filled with x so that a missing terminator shows: the four units written are 万, a, b and NUL,
  // and without that NUL the text would run on into the x at index 4.
  WCHAR w[8] = {u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(936, 0, "\xCD\xF2" "ab", -1, w, 8), 4);
  EXPECT_EQ(std::u16string(w), u"万ab");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"万", -1, nullptr, 0, nullptr, nullptr), 4);

  // an empty input is an invalid parameter, not an empty result
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(936, 0, "abc", 0, w, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WideCharToMultiByte(936, 0, nullptr, 3, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePage, TooSmallBufferFails) {
  WCHAR w[2];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(936, 0, "\xCD\xF2" "ab", -1, w, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  char b[3];
  // Clears the code left by the first failure, which would otherwise satisfy the check below on
  // its own.
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"万", -1, b, 3, nullptr, nullptr), 0);  // needs 4
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  char exact[4];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"万", -1, exact, 4, nullptr, nullptr), 4);
}

TEST(CodePage, InvalidGbkInput) {
  WCHAR w[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, "a\xFF", 2, w, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // without the flag an invalid byte becomes the default character; a lead byte
  // before a line end does not swallow the line end
  EXPECT_EQ(ToWide(936, "a\xFF" "b"), u"a?b");
  EXPECT_EQ(ToWide(936, "\xCD\n\xCD\xF2"), u"?\n万");
  EXPECT_EQ(ToWide(936, "x\xCD"), u"x?");  // cut in the middle of a character
}

TEST(CodePage, InvalidUtf8Input) {
  // E4 B8 is a valid start of a three-byte character, so it is replaced as one unit. C0 can start
  // no character and ED cannot be followed by A0, so in the next two cases each byte is replaced
  // separately.
  EXPECT_EQ(ToWide(CP_UTF8, "a\xE4\xB8" "b"), u"a\uFFFDb");       // truncated sequence: one replacement
  EXPECT_EQ(ToWide(CP_UTF8, "\xC0\x80"), u"\uFFFD\uFFFD");          // overlong form
  EXPECT_EQ(ToWide(CP_UTF8, "\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
  WCHAR w[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xE4\xB8", 3, w, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // UTF-8 refuses this flag even though the input itself is plain ASCII.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, w, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(CodePage, UnmappableWideCharacters) {
  // A high surrogate with no low one after it. The array has no NUL, so its length is passed each
  // time.
  const char16_t lone[] = {u'a', 0xD800, u'b'};
  EXPECT_EQ(ToBytes(CP_UTF8, std::u16string(lone, 3)), "a\xEF\xBF\xBD" "b");
  char b[16];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 3, b, 16, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // For 936 the flag itself is the error; the letter a would convert.
  EXPECT_EQ(WideCharToMultiByte(936, WC_ERR_INVALID_CHARS, u"a", 1, b, 16, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  // UTF-8 has no use for a default character, so asking whether one was used is an invalid
  // parameter.
  BOOL used = TRUE;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, b, 16, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // Hangul has no GBK form: the default character stands in and is reported
  used = FALSE;
  EXPECT_EQ(ToBytes(936, u"万가", &used), "\xCD\xF2?");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(936, u"가", &used, "*"), "*");
  // used is still TRUE from the call before, so this also proves that a clean conversion writes
  // FALSE.
  EXPECT_EQ(ToBytes(936, u"万", &used), "\xCD\xF2");
  EXPECT_FALSE(used);
}

TEST(CodePage, TraditionalSystemSwitchesTheAnsiCodePage) {
  ASSERT_TRUE(qtsys::SetAnsiCodePage(950));
  EXPECT_EQ(GetACP(), 950u);
  EXPECT_EQ(qtsys::WideToMulti(CP_ACP, u"萬"), "\xB8\x55");
  EXPECT_TRUE(IsDBCSLeadByte(0xB8));
  // An unsupported page is refused with a FALSE return.
  EXPECT_FALSE(qtsys::SetAnsiCodePage(1252));
  // Puts the process-wide setting back, since the round-trip test expects GetACP to be 936.
  ASSERT_TRUE(qtsys::SetAnsiCodePage(936));
  EXPECT_EQ(qtsys::WideToMulti(CP_ACP, u"万"), "\xCD\xF2");
  EXPECT_EQ(qtsys::MultiToWide(CP_ACP, "\xCD\xF2"), u"万");
  EXPECT_FALSE(IsDBCSLeadByte('a'));
}
