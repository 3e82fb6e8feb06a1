// The per-user data protection: sealed bytes open again only with the same
// user's key file, which is made 0600; stored texts carry their mark and an
// old plain value still reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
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

TEST_F(DataProtect, TheKeyLivesInTheUsersDataFolderAndABadOneIsRefused) {
  // without the setting: the user's XDG data home, else ~/.local/share; never a config folder
  ::unsetenv("QTERM_PROTECT_KEY_FILE");
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const std::string keepData = oldData ? oldData : "";
  const std::string keepHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  EXPECT_EQ(DataProtectKeyPath(), (dir / "data/quoteterm/protect.key").string());
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", (dir / "home").c_str(), 1);
  EXPECT_EQ(DataProtectKeyPath(), (dir / "home/.local/share/quoteterm/protect.key").string());
  ::setenv("HOME", keepHome.c_str(), 1);
  if (oldData) ::setenv("XDG_DATA_HOME", keepData.c_str(), 1);

  const auto key = dir / "k/protect.key";
  UseKey(key);
  EXPECT_EQ(DataProtectKeyState(), ProtectKeyState::Missing);
  ASSERT_FALSE(ProtectStoredText(u"pw").IsEmpty());
  EXPECT_EQ(DataProtectKeyState(), ProtectKeyState::Usable);
  struct Case {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"others may read it", [&] { ::chmod(key.c_str(), 0640); }},
      {"cut short", [&] { std::filesystem::resize_file(key, 16); }},
      {"a folder", [&] { std::filesystem::remove(key), std::filesystem::create_directories(key); }},
      {"a link", [&] { std::filesystem::remove(key), std::filesystem::create_symlink(dir / "k/other.key", key); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(key);
    ASSERT_FALSE(ProtectStoredText(u"pw").IsEmpty()) << c.name;  // a fresh key
    c.spoil();
    EXPECT_EQ(DataProtectKeyState(), ProtectKeyState::Refused) << c.name;
    EXPECT_TRUE(ProtectStoredText(u"pw").IsEmpty()) << c.name;  // nothing sealed, nothing kept in clear
  }
}

}  // namespace
