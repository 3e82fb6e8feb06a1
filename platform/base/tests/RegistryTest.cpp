/*
 * Runs the registry calls against a text store whose path is taken from an environment variable,
 * so each test works on its own file in a temporary folder. Keys are made through Create, values
 * through SetString and SetDword, and results are read back with the plain API calls. Some tests
 * also look at the store's text, write to it from two processes or start from a damaged one. Sizes
 * and name lengths are in-out arguments throughout, so they must be set again before a call that
 * relies on them.
 */
#include "Registry.h"

#include "CodePage.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// SetUp only names the store; it makes neither the reg folder nor the file, so the first write has
// to create both.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = (dir_ / "reg/registry").string();
    setenv("QTERM_REGISTRY_FILE", store_.c_str(), 1);
  }
  // The variable is process-wide; left set, it would point later tests at this fixture's folder.
  void TearDown() override { unsetenv("QTERM_REGISTRY_FILE"); }

  // A failure is recorded without ending the test, and the caller then gets a null key. The caller
  // closes the handle.
  HKEY Create(const char16_t* path, DWORD* disposition = nullptr) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, disposition),
              ERROR_SUCCESS);
    return k;
  }
  static LSTATUS SetString(HKEY k, const char16_t* name, const std::u16string& value) {
    // The size is in bytes and counts the NUL: two characters give (2 + 1) * 2 = 6.
    return RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  }
  static LSTATUS SetDword(HKEY k, const char16_t* name, DWORD v) {
    return RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  }

  qtest::TempDir dir_;
  std::string store_;
};

}  // namespace

TEST_F(Registry, ValuesRoundTripWithWindowsCodes) {
  DWORD disp = 0;
  // One call creates the missing parents as well; the disposition speaks of the last key in the
  // path.
  HKEY k = Create(u"Software\\Maker\\Term", &disp);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  EXPECT_EQ(SetString(k, u"Name", u"万象"), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(k, u"Count", 42), ERROR_SUCCESS);
  const BYTE blob[] = {1, 0, 0xFF};
  // A null name sets the key's default value, read back below through an empty name and stored as
  // @.
  EXPECT_EQ(RegSetValueExW(k, nullptr, 0, REG_BINARY, blob, 3), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  // A closed handle must be recognised as such, not closed a second time.
  EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\MAKER\\term", 0, KEY_READ, &k), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  // With no data buffer the call only reports the type and the bytes needed.
  EXPECT_EQ(RegQueryValueExW(k, u"NAME", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 6u);  // two characters and the NUL
  WCHAR small[2];
  size = sizeof small;
  // Four bytes cannot hold six: the call fails but still stores the size needed, so a caller can
  // allocate and retry.
  EXPECT_EQ(RegQueryValueExW(k, u"Name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  WCHAR text[8];
  size = sizeof text;
  EXPECT_EQ(RegQueryValueExW(k, u"Name", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"万象");
  DWORD n = 0;
  size = sizeof n;
  EXPECT_EQ(RegQueryValueExW(k, u"count", nullptr, &type, reinterpret_cast<BYTE*>(&n), &size), ERROR_SUCCESS);
  EXPECT_EQ(n, 42u);
  BYTE got[3];
  size = 3;
  EXPECT_EQ(RegQueryValueExW(k, u"", nullptr, &type, got, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(got[2], 0xFF);
  EXPECT_EQ(RegQueryValueExW(k, u"missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // opened for reading only
  EXPECT_EQ(SetDword(k, u"Count", 1), ERROR_ACCESS_DENIED);
  RegCloseKey(k);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nothing", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  // The roots are separate trees; a key made under the current user is not visible here.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Maker", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);

  std::string file = qtest::ReadFile(store_);
  // Names keep the spelling used at creation, not that of the later open. The number 42 is written
  // as hexadecimal 2a, which also shows that the refused write of 1 changed nothing.
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Maker\\Term]\n\"Name\"=sz:\"万象\"\n\"Count\"=dword:0000002a\n"
                      "@=hex(3):01,00,ff\n"),
            std::string::npos)
      << file;
  k = Create(u"Software\\Maker\\Term", &disp);
  EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(k);
}

TEST_F(Registry, EnumerationAndDeletion) {
  HKEY k = Create(u"Software\\E");
  // Created out of order on purpose: subkeys are listed sorted, while the values below come in
  // creation order.
  for (const char16_t* sub : {u"beta", u"Alpha", u"gamma"}) {
    HKEY s = nullptr;
    ASSERT_EQ(RegCreateKeyExW(k, sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &s, nullptr), ERROR_SUCCESS);
    RegCloseKey(s);
  }
  SetDword(k, u"z", 1);
  SetDword(k, u"a", 2);
  std::vector<std::u16string> keys;
  WCHAR name[16];
  for (DWORD i = 0;; ++i) {
    // Goes in as the buffer's room with the NUL and comes out as the length without it, so it is
    // reset on each pass.
    DWORD cch = 16;
    LSTATUS r = RegEnumKeyExW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(r, ERROR_SUCCESS);
    keys.emplace_back(name, cch);
  }
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));
  DWORD cch = 5;  // "Alpha" needs 6 with its NUL
  EXPECT_EQ(RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  cch = 16;
  DWORD type, data, cb = sizeof data;
  EXPECT_EQ(RegEnumValueW(k, 0, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(&data), &cb), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"z");  // creation order
  cch = 16;
  EXPECT_EQ(RegEnumValueW(k, 2, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  DWORD subkeys = 0, values = 0;
  EXPECT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 3u);
  EXPECT_EQ(values, 2u);

  // Deletion ignores case as well, so the second call finds nothing left to delete.
  EXPECT_EQ(RegDeleteValueW(k, u"Z"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(k, u"z"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\E"), ERROR_ACCESS_DENIED);  // it has subkeys
  EXPECT_EQ(RegDeleteKeyW(k, u"BETA"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(k, u"beta"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\E"), ERROR_SUCCESS);
  // The handle outlives its key: using it reports the deletion and must not bring the key back.
  EXPECT_EQ(SetDword(k, u"a", 3), ERROR_KEY_DELETED);
  RegCloseKey(k);
}

// Parent and child each add 40 values to one key at the same time. All 80 survive only if a write
// keeps what the other process has stored since the last look at the file.
TEST_F(Registry, ProcessesSharingTheStoreLoseNoWrites) {
  HKEY k = Create(u"Software\\Shared");
  RegCloseKey(k);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  bool inChild = child == 0;
  const char16_t prefix = inChild ? u'c' : u'p';
  HKEY mine = nullptr;
  // Opened after the fork, so each process works through a handle of its own.
  RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_ALL_ACCESS, &mine);
  for (DWORD i = 0; i < 40; ++i) {
    // three characters, not a string sum: GCC 12 sees an overflow in that once inlined (unity batches)
    const std::u16string name{prefix, static_cast<char16_t>(u'0' + i / 10), static_cast<char16_t>(u'0' + i % 10)};
    // A failed expectation in the child would not reach the parent's result, so the child reports
    // through its exit code; a write lost by the parent shows in the count of 80.
    if (SetDword(mine, name.c_str(), i) != ERROR_SUCCESS && inChild) _exit(1);
  }
  RegCloseKey(mine);
  // Leaves at once, so the child neither runs the fixture's teardown nor goes on with the
  // remaining tests.
  if (inChild) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  DWORD values = 0;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, &k), ERROR_SUCCESS);
  RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(values, 80u);
  RegCloseKey(k);
}

TEST_F(Registry, DamagedStoreKeepsWhatItCanRead) {
  // One good value is surrounded by a line that is no entry, a number that does not parse and a
  // root that does not exist.
  ASSERT_TRUE(qtest::WriteFile(store_, "QTREG 1\n[HKEY_CURRENT_USER\\S]\n\"ok\"=dword:00000007\ngarbage line\n"
                                       "\"bad\"=dword:xyz\n[HKEY_NOWHERE\\X]\n\"lost\"=sz:\"x\"\n"));
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"s", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  DWORD v = 0, cb = sizeof v;
  EXPECT_EQ(RegQueryValueExW(k, u"ok", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &cb), ERROR_SUCCESS);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(SetDword(k, u"new", 1), ERROR_SUCCESS);
  RegCloseKey(k);
  bool ok = false;
  // The unreadable text is not lost when the store is written again: it is kept in a file beside
  // it.
  EXPECT_NE(qtest::ReadFile(store_ + ".corrupt", &ok).find("garbage line"), std::string::npos);
  EXPECT_TRUE(ok);
}
