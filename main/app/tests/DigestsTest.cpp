#include "Digests.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TempInstall.h"

namespace {

TEST(Digests, HashVectors) {
  EXPECT_EQ(Sha1HexDigest(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(Sha1HexDigest("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  T_Md5Context md5;
  Md5Init(&md5);
  Md5Update(&md5, reinterpret_cast<const unsigned char*>("abc"), 3);
  unsigned char digest[16];
  Md5Final(&md5, digest);
  const unsigned char want[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                  0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  EXPECT_EQ(std::memcmp(digest, want, 16), 0);
  // the context goes on after a final
  Md5Final(&md5, digest);
  EXPECT_EQ(std::memcmp(digest, want, 16), 0);

  T_Sha1Context sha;
  unsigned char out[20];
  Sha1Input(&sha, reinterpret_cast<const unsigned char*>("abc"), 3);
  EXPECT_TRUE(Sha1Result(&sha, out));
  Sha1Input(&sha, reinterpret_cast<const unsigned char*>("d"), 1);  // after the result: corrupted
  EXPECT_FALSE(Sha1Result(&sha, out));
}

TEST(Digests, Base64RoundTripsAndRejectsGarbage) {
  struct Case {
    const char* plain;
    const char* coded;
  };
  for (Case c : {Case{"abc", "YWJj"}, Case{"ab", "YWI="}, Case{"a", "YQ=="}, Case{"", ""}, Case{"abcd", "YWJjZA=="}}) {
    char enc[32];
    int n = static_cast<int>(std::strlen(c.plain));
    EXPECT_EQ(Base64Encode(enc, reinterpret_cast<const unsigned char*>(c.plain), n),
              static_cast<int>(std::strlen(c.coded)));
    EXPECT_STREQ(enc, c.coded);
    unsigned char dec[32];
    EXPECT_EQ(Base64Decode(dec, c.coded, -1), n) << c.coded;
    EXPECT_EQ(std::memcmp(dec, c.plain, n + 1), 0) << c.coded;  // with its zero byte
  }
  unsigned char dec[32];
  for (const char* bad : {"YW*j", "Y", "YQ=a", "=QYW", "YQ==YWJj", "YW J"})
    EXPECT_EQ(Base64Decode(dec, bad, -1), -1) << bad;
  EXPECT_EQ(ImageFromBase64("!!!!"), nullptr);
  EXPECT_EQ(ImageFromBase64(""), nullptr);
}

TEST(Digests, DigitTests) {
  EXPECT_FALSE(IsDigitString(u""));
  EXPECT_TRUE(IsDigitString(u"0123"));
  EXPECT_FALSE(IsDigitString(u"12a"));
  EXPECT_FALSE(IsDigitString(u"１２"));  // full-width digits are not digits here
  EXPECT_TRUE(IsDigitStringA("42"));
  EXPECT_FALSE(IsDigitStringA(""));
}

TEST(Digests, FileAsBase64) {
  qtest::TempDir dir;
  ASSERT_TRUE(qtest::WriteFile(dir / "f.bin", "ab"));
  char* text = Base64EncodeFile(CString((dir / "f.bin").u16string().c_str()));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "YWI=");
  delete[] text;
  EXPECT_EQ(Base64EncodeFile(CString((dir / "none.bin").u16string().c_str())), nullptr);
}

}  // namespace
