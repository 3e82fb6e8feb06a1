/*
 * Pins down what CCodeFile promises: checksum values, base64 with exact capacities, and scrambling
 * of whole files. The base64 tests work on memory buffers and check the in-out capacity argument
 * as well as the data. The scrambling tests run in a temporary installation, since they rewrite
 * real files and read the key from a configuration file there. That key can also be set by code,
 * so the fixture clears it after each test.
 */
#include "CodeFile.h"

#include "TempInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tinyxml.h>

#include <cstring>
#include <string>

namespace {

// cap goes in as the buffer size and comes out as the length. The encoder wants room for a zero
// too, so 256 bytes serve inputs of up to 189 bytes: 252 characters and the zero.
std::string Encode(const std::string& in) {
  unsigned char out[256];
  LONG cap = sizeof out;
  EXPECT_EQ(CCodeFile::base64_encode(out, &cap, reinterpret_cast<const unsigned char*>(in.data()),
                                     static_cast<LONG>(in.size())),
            0);
  return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(cap));
}

std::string Decode(const std::string& in) {
  unsigned char out[256];
  LONG cap = sizeof out;
  EXPECT_EQ(CCodeFile::base64_decode(out, &cap, reinterpret_cast<const unsigned char*>(in.data()),
                                     static_cast<LONG>(in.size())),
            0);
  return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(cap));
}

TEST(CodeFileTest, Crc32) {
  // The standard check value of CRC-32: these nine digits tell it apart from other CRC variants.
  EXPECT_EQ(CCodeFile::crc_32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(CCodeFile::crc_32("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
  // A null pointer gives all ones, while a length of zero or less gives 0; callers can tell the
  // two apart.
  EXPECT_EQ(CCodeFile::crc_32(nullptr, 5), 0xFFFFFFFFu);
  EXPECT_EQ(CCodeFile::crc_32("abc", 0), 0u);
  EXPECT_EQ(CCodeFile::crc_32("abc", -1), 0u);
}

TEST(CodeFileTest, Base64Rfc4648Vectors) {
  // One to six bytes cover each padding case twice: two signs, one sign and none.
  const char* vectors[][2] = {{"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},  {"foobar", "Zm9vYmFy"}};
  for (auto& v : vectors) {
    EXPECT_EQ(Encode(v[0]), v[1]);
    EXPECT_EQ(Decode(v[1]), v[0]);
  }
  // The length is given because the first byte is zero and would end a plain C string at once.
  std::string binary("\x00\xff\xfe\x80", 4);
  EXPECT_EQ(Decode(Encode(binary)), binary);
}

TEST(CodeFileTest, Base64Capacities) {
  unsigned char out[8] = {0};
  LONG cap = 4;
  // Three bytes become four characters, and the zero makes five. A capacity of 4 is refused with
  // -16, and cap then holds the 5 needed; after success it holds 4, the length without the zero.
  EXPECT_EQ(CCodeFile::base64_encode(out, &cap, reinterpret_cast<const unsigned char*>("abc"), 3), -16);
  EXPECT_EQ(cap, 5);
  EXPECT_EQ(out[0], 0);  // nothing written
  cap = 5;
  EXPECT_EQ(CCodeFile::base64_encode(out, &cap, reinterpret_cast<const unsigned char*>("abc"), 3), 0);
  EXPECT_EQ(cap, 4);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "YWJj");
  cap = 99;
  EXPECT_EQ(CCodeFile::base64_encode(out, &cap, reinterpret_cast<const unsigned char*>("abc"), 0), 0);
  // Empty input succeeds without touching cap, so cap is not a length in that case.
  EXPECT_EQ(cap, 99);

  // Four characters and CR LF: three bytes, capacity 3 is enough, 2 is not.
  const unsigned char crlf[] = "YWJj\r\n";
  // Unlike the encoder, the raw decoder asks for no extra byte for a zero.
  cap = 2;
  EXPECT_EQ(CCodeFile::base64_decode(out, &cap, crlf, 6), -16);
  EXPECT_EQ(cap, 3);
  cap = 3;
  EXPECT_EQ(CCodeFile::base64_decode(out, &cap, crlf, 6), 0);
  EXPECT_EQ(cap, 3);
  EXPECT_EQ(std::memcmp(out, "abc", 3), 0);
}

TEST(CodeFileTest, DeCodeStringIsBounded) {
  char out[8];
  LONG cap = sizeof out;
  // "QQ==" holds the single byte 'A'. This form also writes a zero behind the data, which cap does
  // not count.
  EXPECT_EQ(CCodeFile::DeCodeString("QQ==", 4, out, &cap, ECFTBase64), 1u);
  EXPECT_EQ(cap, 1);
  EXPECT_EQ(out[0], 'A');
  EXPECT_EQ(out[1], 0);

  cap = sizeof out;
  // With length 0 the whole string is decoded, and the line break inside it is skipped.
  EXPECT_EQ(CCodeFile::DeCodeString("Zm9v\r\nYmFy", 0, out, &cap, ECFTBase64), 1u);
  EXPECT_EQ(cap, 6);
  EXPECT_STREQ(out, "foobar");

  // Eight bytes and the zero do not fit into eight: refused, nothing written.
  char small[8] = {'x'};
  cap = sizeof small;
  EXPECT_EQ(CCodeFile::DeCodeString("Zm9vYmFyYmF6", 0, small, &cap, ECFTBase64), 0u);
  // Twelve characters decode to nine bytes, and the zero makes 10.
  EXPECT_EQ(cap, 10);
  EXPECT_EQ(small[0], 'x');

  cap = sizeof out;
  // The scrambled type works on files; the string functions refuse it.
  EXPECT_EQ(CCodeFile::DeCodeString("QQ==", 4, out, &cap, ECFTScrambledFile), 0u);
  char enc[16];
  cap = sizeof enc;
  EXPECT_EQ(CCodeFile::EnCodeString("A", 1, enc, &cap, ECFTBase64), 1u);
  EXPECT_STREQ(enc, "QQ==");
  cap = 2;
  EXPECT_EQ(CCodeFile::EnCodeString("A", 1, enc, &cap, ECFTBase64), 0u);
  // Four characters and the zero: cap again reports the size needed.
  EXPECT_EQ(cap, 5);
}

TEST(CodeFileTest, EnCodeXmlNode) {
  TiXmlElement root("root");
  // An element without children has nothing to encode and gives null.
  EXPECT_EQ(CCodeFile::EnCodeXmlNode(&root, ECFTBase64), nullptr);
  TiXmlElement child("a");
  child.SetAttribute("v", "1");
  root.InsertEndChild(child);
  EXPECT_EQ(CCodeFile::EnCodeXmlNode(&root, ECFTScrambledFile), nullptr);
  char* text = CCodeFile::EnCodeXmlNode(&root, ECFTBase64);
  ASSERT_NE(text, nullptr);
  // The encoded text is the child as printed, with its line end; the root's own tag is not part of
  // it.
  EXPECT_EQ(Decode(text), "<a v=\"1\" />\n");
  // The caller owns the returned array.
  delete[] text;
}

class ScrambledFileTest : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    // A key set by one test would otherwise stay in force for the next, as it outlives the
    // fixture.
    CCodeFile::ClearScrambleKey();
    qtest::TempInstallTest::TearDown();
  }
};

TEST_F(ScrambledFileTest, RoundTripGivesTheExactBytes) {
  std::string plain = "<?xml version=\"1.0\"?>\r\n<users><u name=\"张三\"/></users>\n";
  // A zero byte, a control byte and 0xFF at the end show that the file is handled as bytes, not as
  // text.
  plain += std::string("\x00\x01\xff", 3);
  ASSERT_TRUE(qtest::WriteFile("config/user_info.xml", plain));
  const CString path = u"./config/USER_INFO.xml";  // found whatever the case

  // Base64 is refused for files, and the refusal must leave the file as it was.
  EXPECT_EQ(CCodeFile::EnCodeFile(path, ECFTBase64), 0u);
  EXPECT_EQ(qtest::ReadFile("config/user_info.xml"), plain);

  EXPECT_EQ(CCodeFile::EnCodeFile(path, ECFTScrambledFile), 1u);
  std::string scrambled = qtest::ReadFile("config/user_info.xml");
  // Scrambling adds seven bytes, whatever the content: "abc" in the next test grows from 3 to 10.
  EXPECT_EQ(scrambled.size(), plain.size() + 7);
  EXPECT_EQ(scrambled.find("users"), std::string::npos);
  EXPECT_EQ(CCodeFile::EnCodeFile(path, ECFTScrambledFile), 1u);  // already scrambled: left alone
  EXPECT_EQ(qtest::ReadFile("config/user_info.xml"), scrambled);

  EXPECT_EQ(CCodeFile::DeCodeFile(path, ECFTScrambledFile), 1u);
  EXPECT_EQ(qtest::ReadFile("config/user_info.xml"), plain);
  EXPECT_EQ(CCodeFile::DeCodeFile(path, ECFTScrambledFile), 0u);  // plain now
  EXPECT_EQ(qtest::ReadFile("config/user_info.xml"), plain);
}

TEST_F(ScrambledFileTest, ShortMissingAndForeignKeyFiles) {
  ASSERT_TRUE(qtest::WriteFile("short.txt", "abc"));
  // Three bytes are fewer than the seven that scrambling adds, so this cannot be a scrambled file.
  EXPECT_EQ(CCodeFile::DeCodeFile(u"short.txt", ECFTScrambledFile), 0u);
  EXPECT_EQ(CCodeFile::EnCodeFile(u"short.txt", ECFTScrambledFile), 1u);
  EXPECT_EQ(qtest::ReadFile("short.txt").size(), 10u);

  EXPECT_EQ(CCodeFile::EnCodeFile(u"missing.txt", ECFTScrambledFile), 0u);
  EXPECT_EQ(CCodeFile::DeCodeFile(u"", ECFTScrambledFile), 0u);

  // Another key does not recognise the file as scrambled.
  CCodeFile::SetScrambleKey(0x33);
  EXPECT_EQ(CCodeFile::DeCodeFile(u"short.txt", ECFTScrambledFile), 0u);
  CCodeFile::SetScrambleKey(CCodeFile::kDefaultScrambleKey);
  // Works only if the refused attempt with the other key left the file alone.
  EXPECT_EQ(CCodeFile::DeCodeFile(u"short.txt", ECFTScrambledFile), 1u);
  EXPECT_EQ(qtest::ReadFile("short.txt"), "abc");
}

// A decimal or 0x number from 0 to 255 is taken as the key. An empty, negative, too large or
// malformed value, or no file, falls back to 0x5A. Zero counts as a real setting, not as a missing
// one.
TEST_F(ScrambledFileTest, TheKeyIsAnInstallationSetting) {
  struct Case {
    const char* setting;  // nullptr: no configuration file
    BYTE key;
  } cases[] = {
      {nullptr, 0x5A}, {"", 0x5A}, {"0x33", 0x33}, {"200", 200}, {"0", 0}, {"256", 0x5A}, {"-1", 0x5A}, {"0x3G", 0x5A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(no file)");
    // The key is not cleared between rounds, so GetScrambleKey has to notice by itself that the
    // file changed or went away.
    std::filesystem::remove("CONFIG/etcConfig.xml");
    if (c.setting) {
      ASSERT_TRUE(qtest::WriteFile("CONFIG/etcConfig.xml", std::string("<?xml version=\"1.0\" ?>\n<XMLDATA><CodeFile>"
                                                                       "<ScrambleKey v=\"") +
                                                               c.setting + "\"/></CodeFile></XMLDATA>\n"));
    }
    EXPECT_EQ(c.key, CCodeFile::GetScrambleKey());
  }
  // a file scrambled under the configured key is read back under it, and only under it
  ASSERT_TRUE(qtest::WriteFile("CONFIG/etcConfig.xml", "<XMLDATA><CodeFile><ScrambleKey v=\"0x33\"/></CodeFile></XMLDATA>"));
  ASSERT_TRUE(qtest::WriteFile("plain.txt", "abc"));
  ASSERT_EQ(CCodeFile::EnCodeFile(u"plain.txt", ECFTScrambledFile), 1u);
  // 0x61 ^ 0x33 = 0x52, and with its halves swapped 0x25.
  EXPECT_EQ(static_cast<unsigned char>(qtest::ReadFile("plain.txt")[0]), 0x25);  // 'a' ^ 0x33, halves swapped
  std::filesystem::remove("CONFIG/etcConfig.xml");
  // With the file gone the default key is back, and it does not recognise the text.
  EXPECT_EQ(CCodeFile::DeCodeFile(u"plain.txt", ECFTScrambledFile), 0u);
}

TEST(CodeFileTest, SwitchHiLoByte) {
  char c = static_cast<char>(0x5A);
  // Changes the byte in place; a second call would restore it.
  CCodeFile::SwitchHiLoByte(c);
  EXPECT_EQ(static_cast<unsigned char>(c), 0xA5);
}

}  // namespace
