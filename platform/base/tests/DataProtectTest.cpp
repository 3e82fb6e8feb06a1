// The per-user data protection: sealed bytes open again only with the same
// user's key file, which is made 0600; stored texts carry their mark and an
// old plain value still reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "DataProtect.h"
#include "TempInstall.h"

namespace {

// Points the key file into a temporary folder for one test.
class DataProtect : public ::testing::Test {
 protected:
  void SetUp() override { UseKey(dir / "cfg/quoteterm/protect.key"); }
  void TearDown() override { ::unsetenv("QTERM_PROTECT_KEY_FILE"); }
  static void UseKey(const std::filesystem::path& p) { ::setenv("QTERM_PROTECT_KEY_FILE", p.c_str(), 1); }
  qtest::TempDir dir;
};

TEST_F(DataProtect, TheKeyFileIsMadeOnceForTheUserOnly) {
  const CString stored = ProtectStoredText(u"pässwörd-7&<\"");
  ASSERT_TRUE(IsProtectedStoredText(stored));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "cfg/quoteterm/protect.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  // the text is not in the stored form, and two seals of one text differ (fresh nonces)
  EXPECT_EQ(std::u16string(stored.GetString()).find(u"pässwörd"), std::u16string::npos);
  EXPECT_NE(stored, ProtectStoredText(u"pässwörd-7&<\""));
  CString back;
  ASSERT_TRUE(UnprotectStoredText(stored, back));
  EXPECT_EQ(back, CString(u"pässwörd-7&<\""));
  // the key stays: a second seal opens with the same file
  ASSERT_TRUE(UnprotectStoredText(ProtectStoredText(u"x"), back));
  EXPECT_EQ(back, CString(u"x"));
}

TEST_F(DataProtect, PlainOldValuesReadAsThemselvesAndChangedOnesDoNot) {
  struct Case {
    const char16_t* stored;
    bool ok;
    const char16_t* plain;
  } plain[] = {{u"", true, u""}, {u"old-plain-42", true, u"old-plain-42"}, {u"qtprot1", true, u"qtprot1"}};
  for (const Case& c : plain) {
    CString out(u"junk");
    EXPECT_EQ(UnprotectStoredText(c.stored, out), c.ok) << qtstr::ToUtf8(c.stored);
    EXPECT_EQ(out, CString(c.plain));
  }
  EXPECT_TRUE(ProtectStoredText(u"").IsEmpty());

  CString stored = ProtectStoredText(u"secret-pass");
  ASSERT_FALSE(stored.IsEmpty());
  // one character of the sealed part changed: refused, nothing given out
  std::u16string bent(stored.GetString());
  bent[bent.size() - 6] = bent[bent.size() - 6] == u'A' ? u'B' : u'A';
  CString out(u"junk");
  EXPECT_FALSE(UnprotectStoredText(CString(bent.c_str()), out));
  EXPECT_TRUE(out.IsEmpty());
  for (const char16_t* bad : {u"qtprot1:", u"qtprot1:@@@@", u"qtprot1:QUJD"})
    EXPECT_FALSE(UnprotectStoredText(bad, out));

  // another user's key (another key file) cannot open it
  UseKey(dir / "other/protect.key");
  EXPECT_FALSE(UnprotectStoredText(stored, out));
  // and a key file others may read is not taken
  UseKey(dir / "cfg/quoteterm/protect.key");
  ::chmod((dir / "cfg/quoteterm/protect.key").c_str(), 0644);
  EXPECT_FALSE(UnprotectStoredText(stored, out));
  ::chmod((dir / "cfg/quoteterm/protect.key").c_str(), 0600);
  ASSERT_TRUE(UnprotectStoredText(stored, out));
  EXPECT_EQ(out, CString(u"secret-pass"));
}

TEST_F(DataProtect, BlobsWithEntropyOpenOnlyWithIt) {
  BYTE data[] = {1, 2, 3, 0, 255};
  BYTE salt[] = {9, 9};
  DATA_BLOB in{sizeof data, data}, entropy{sizeof salt, salt}, sealed{0, nullptr}, opened{0, nullptr};
  ASSERT_TRUE(CryptProtectData(&in, u"desc", &entropy, nullptr, nullptr, 0, &sealed));
  EXPECT_FALSE(CryptUnprotectData(&sealed, nullptr, nullptr, nullptr, nullptr, 0, &opened));
  ASSERT_TRUE(CryptUnprotectData(&sealed, nullptr, &entropy, nullptr, nullptr, 0, &opened));
  ASSERT_EQ(opened.cbData, sizeof data);
  EXPECT_EQ(std::memcmp(opened.pbData, data, sizeof data), 0);
  LocalFree(opened.pbData);
  LocalFree(sealed.pbData);
}

}  // namespace
