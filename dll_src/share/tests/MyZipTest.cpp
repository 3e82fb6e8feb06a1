/*
 * Packs and unpacks folders with CMyZip in a temporary installation and compares the results with
 * what is on disk. EntryNames reads archives and MakeZip writes them through the zip library
 * directly, so an archive can be examined without CMyZip and can hold names that packing a folder
 * would not give. MessageWindow supplies the handle to which unpacking reports its progress.
 * Checks use paths relative to the current folder, while existing folders to pack are handed over
 * as absolute paths built from InstallDir().
 */
#include "MyZip.h"

#include "MessageWindow.h"
#include "TempInstall.h"

#include <gtest/gtest.h>
#include <unzip.h>
#include <zip.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// An archive that cannot be opened gives an empty set, so the caller's comparison fails. The set
// also drops the order of entries and any duplicates.
std::set<std::string> EntryNames(const std::string& zipPath) {
  std::set<std::string> names;
  unzFile uf = unzOpen64(zipPath.c_str());
  if (!uf) return names;
  for (int r = unzGoToFirstFile(uf); r == UNZ_OK; r = unzGoToNextFile(uf)) {
    // The library ends the name with a zero only if it is shorter than the buffer, so entry names
    // must stay under 512 bytes.
    char name[512];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    names.insert(name);
  }
  unzClose(uf);
  return names;
}

// An archive with the given entries, made with the zip library's writer.
void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  // A fatal assertion in a helper leaves just the helper; the calling test goes on.
  ASSERT_NE(zf, nullptr);
  for (const auto& [name, data] : entries) {
    zip_fileinfo zi = {};
    ASSERT_EQ(zipOpenNewFileInZip64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size()));
    zipCloseFileInZip(zf);
  }
  zipClose(zf, nullptr);
}

class MyZipTest : public qtest::TempInstallTest {};

TEST_F(MyZipTest, RoundTripOfNestedEmptyAndChineseFolders) {
  ASSERT_TRUE(qtest::WriteFile("private/张三/CONFIG/etcConfig.xml", "<a/>"));
  ASSERT_TRUE(qtest::WriteFile("private/张三/workspace/页面 1.xml", std::string(100000, 'x')));
  // The explicit length keeps the leading zero byte; without it the string would be empty.
  ASSERT_TRUE(qtest::WriteFile("private/张三/a/b/c/deep.bin", std::string("\0\1\2", 3)));
  fs::create_directories("private/张三/空");
  const std::string abs = (InstallDir() / "private/张三").string();

  CMyZip zip;
  // With or without a final slash the entry names start at the folder's own name. The second round
  // packs onto an archive that already exists.
  for (const char* folder : {"", "/"}) {
    ASSERT_EQ(zip.Zip_PackFiles(qtstr::FromUtf8(abs + folder), u"out/x/张三.zip"), 1) << folder;
    std::set<std::string> names = EntryNames("out/x/张三.zip");
    // Six folders and three files make nine entries. The empty folder needs its own entry, as no
    // file path would recreate it, and the top folder has none.
    EXPECT_EQ(names, (std::set<std::string>{"张三/CONFIG/", "张三/CONFIG/etcConfig.xml", "张三/a/", "张三/a/b/",
                                            "张三/a/b/c/", "张三/a/b/c/deep.bin", "张三/workspace/",
                                            "张三/workspace/页面 1.xml", "张三/空/"}));
  }

  MessageWindow sink;
  ASSERT_EQ(zip.Zip_UnPackFiles(u"out/x/张三.zip", u"restore\\here", sink.hwnd()), 1);
  EXPECT_EQ(qtest::ReadFile("restore/here/张三/CONFIG/etcConfig.xml"), "<a/>");
  EXPECT_EQ(qtest::ReadFile("restore/here/张三/workspace/页面 1.xml"), std::string(100000, 'x'));
  EXPECT_EQ(qtest::ReadFile("restore/here/张三/a/b/c/deep.bin"), std::string("\0\1\2", 3));
  EXPECT_TRUE(fs::is_directory("restore/here/张三/空"));

  // Posted messages wait in the thread's queue until they are dispatched, so the count below must
  // come after this.
  sink.Pump();
  ASSERT_EQ(sink.received.size(), 9u);
  // One message per entry: wParam runs from 0 to 8 and lParam holds the total, 9.
  for (size_t i = 0; i < sink.received.size(); ++i) {
    EXPECT_EQ(sink.received[i].message, static_cast<UINT>(WM_ZIP_UNPACK_PROGRESS));
    EXPECT_EQ(sink.received[i].wParam, i);
    EXPECT_EQ(sink.received[i].lParam, 9);
  }

  // A destroyed window gets nothing; existing files are replaced.
  HWND gone = sink.hwnd();
  {
    // The end of the block destroys this window, so gone is a dead handle, with which unpacking
    // must still succeed. Current() is null from then on, so sink records no more either.
    MessageWindow other;
    gone = other.hwnd();
  }
  ASSERT_TRUE(qtest::WriteFile("restore/here/张三/CONFIG/etcConfig.xml", "changed"));
  ASSERT_EQ(zip.Zip_UnPackFiles(u"out/x/张三.zip", u"restore/here", gone), 1);
  EXPECT_EQ(qtest::ReadFile("restore/here/张三/CONFIG/etcConfig.xml"), "<a/>");
}

TEST_F(MyZipTest, EntriesThatWouldLeaveTheTargetAreRefused) {
  // Parent steps at the start or in the middle, an absolute path, a drive letter, a backslash and
  // a component of three dots each make the call fail.
  const char* bad[] = {"../evil.txt", "ok/../../evil.txt", "/abs/evil.txt", "C:/evil.txt", "..\\evil.txt",
                       "a/.../evil.txt"};
  for (const char* name : bad) {
    // Starting without the folder proves that the good.txt found below was written in this round.
    fs::remove_all("target");
    MakeZip("bad.zip", {{"good.txt", "g"}, {name, "evil"}});
    CMyZip zip;
    EXPECT_EQ(zip.Zip_UnPackFiles(u"bad.zip", u"target", nullptr), 0) << name;
    EXPECT_FALSE(fs::exists("evil.txt")) << name;
    EXPECT_FALSE(fs::exists("/abs/evil.txt")) << name;
    EXPECT_EQ(qtest::ReadFile("target/good.txt"), "g") << name;  // what came before stays
  }
  // Harmless names with dots are fine.
  MakeZip("ok.zip", {{"a/./b..c/.d", "1"}, {"v1.2/x", "2"}});
  CMyZip zip;
  ASSERT_EQ(zip.Zip_UnPackFiles(u"ok.zip", u"target2", nullptr), 1);
  EXPECT_EQ(qtest::ReadFile("target2/a/b..c/.d"), "1");
  EXPECT_EQ(qtest::ReadFile("target2/v1.2/x"), "2");
}

TEST_F(MyZipTest, MissingInputsAndUnreadableFiles) {
  CMyZip zip;
  EXPECT_EQ(zip.Zip_PackFiles(u"missing", u"out.zip"), 0);
  EXPECT_FALSE(fs::exists("out.zip"));
  EXPECT_EQ(zip.Zip_UnPackFiles(u"missing.zip", u"t", nullptr), 0);
  EXPECT_FALSE(fs::exists("t"));
  EXPECT_EQ(CMyZip::FolderExist(u"missing"), 0);
  fs::create_directories("here");
  EXPECT_EQ(CMyZip::FolderExist(u"HERE"), 1);

  ASSERT_TRUE(qtest::WriteFile("src/ok.txt", "ok"));
  ASSERT_TRUE(qtest::WriteFile("src/secret.txt", "s"));
  chmod("src/secret.txt", 0);
  // The superuser can read a file of mode 0, so the expected result depends on what access()
  // reports.
  const bool enforced = ::access("src/secret.txt", R_OK) != 0;
  int r = zip.Zip_PackFiles(qtstr::FromUtf8((InstallDir() / "src").string()), u"src.zip");
  chmod("src/secret.txt", 0644);
  if (enforced) {
    EXPECT_EQ(r, 0);
    // ok.txt was readable, yet one unreadable file fails the whole pack and leaves no partial
    // archive.
    EXPECT_FALSE(fs::exists("src.zip"));
  } else {
    EXPECT_EQ(r, 1);
  }

  // A file that cannot be opened, whoever runs the test: a local socket.
  ASSERT_TRUE(qtest::WriteFile("src2/ok.txt", "ok"));
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  // Binding creates a socket entry in the folder, which open() rejects for every user. sun_path is
  // a small fixed array, so the name must stay short.
  std::strcpy(sa.sun_path, "src2/sock");
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  EXPECT_EQ(zip.Zip_PackFiles(qtstr::FromUtf8((InstallDir() / "src2").string()), u"src2.zip"), 0);
  ::close(sock);
  EXPECT_FALSE(fs::exists("src2.zip"));

  // A damaged archive fails without a crash.
  ASSERT_TRUE(qtest::WriteFile("junk.zip", "PK\3\4 this is not a zip"));
  EXPECT_EQ(zip.Zip_UnPackFiles(u"junk.zip", u"t2", nullptr), 0);
}

// The limit counts unpacked bytes and is inclusive: 1000 bytes pass a limit of 1000 and 1001 fail,
// however small they are when compressed.
TEST_F(MyZipTest, AFailedEntryLeavesTheOldFileAndTheSizeIsCapped) {
  struct Case {
    const char* name;
    std::string data;
    uint64_t limit;
    bool unpacked;
  } cases[] = {
      {"within the limit", std::string(1000, 'n'), 1000, true},
      {"past the limit", std::string(1001, 'n'), 1000, false},
      {"past the limit over two entries", std::string(600, 'n'), 1000, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::remove_all("target");
    ASSERT_TRUE(qtest::WriteFile("target/a.txt", "old a"));
    ASSERT_TRUE(qtest::WriteFile("target/b.txt", "old b"));
    // b.txt is empty except in the third case, where 600 + 600 = 1200 bytes pass the limit
    // although each entry alone would fit.
    MakeZip("in.zip", {{"a.txt", k.data}, {"b.txt", k.data.size() == 600 ? k.data : std::string()}});
    CMyZip zip;
    zip.SetUnpackLimit(k.limit);
    EXPECT_EQ(zip.Zip_UnPackFiles(u"in.zip", u"target", nullptr), k.unpacked ? 1 : 0);
    if (k.unpacked) {
      EXPECT_EQ(qtest::ReadFile("target/a.txt"), k.data);
    } else {
      EXPECT_NE(zip.GetLastZipResult(), 0);
      // With 1001 bytes a.txt fails and b.txt is not reached; with 600 each it is b.txt that
      // fails.
      EXPECT_EQ(qtest::ReadFile("target/b.txt"), "old b");  // the entry that failed keeps the old file
    }
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator("target")) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"a.txt", "b.txt"}));  // no temporary file stays
  }
  // damaged data: the old file stays
  fs::remove_all("target");
  ASSERT_TRUE(qtest::WriteFile("target/a.txt", "old a"));
  MakeZip("in.zip", {{"a.txt", std::string(5000, 'z')}});
  std::string bytes = qtest::ReadFile("in.zip");
  // The first match is the name in the local header. MakeZip adds no extra field, so the data
  // follows the 5 name bytes directly.
  const size_t at = bytes.find("a.txt") + 5 + 4;  // inside the compressed data
  bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
  ASSERT_TRUE(qtest::WriteFile("in.zip", bytes));
  CMyZip zip;
  EXPECT_EQ(zip.Zip_UnPackFiles(u"in.zip", u"target", nullptr), 0);
  EXPECT_EQ(qtest::ReadFile("target/a.txt"), "old a");
  EXPECT_FALSE(fs::exists("target/a.txt.unpacking"));
}

TEST_F(MyZipTest, PackingTakesOnlyWhatLiesInsideTheFolder) {
  ASSERT_TRUE(qtest::WriteFile("outside/dir/secret.txt", "s"));
  ASSERT_TRUE(qtest::WriteFile("outside/file.txt", "f"));
  ASSERT_TRUE(qtest::WriteFile("pack/own.txt", "o"));
  // The targets are absolute because a relative one would be resolved from the link's own folder,
  // pack.
  fs::create_directory_symlink(InstallDir() / "outside/dir", "pack/to-dir");
  fs::create_symlink(InstallDir() / "outside/file.txt", "pack/to-file");
  fs::create_symlink("nowhere", "pack/dangling");
  CMyZip zip;
  // Links are left out without failing the pack, even the dangling one, unlike the socket in the
  // test of unreadable files.
  ASSERT_EQ(zip.Zip_PackFiles(qtstr::FromUtf8((InstallDir() / "pack").string()), u"pack.zip"), 1);
  EXPECT_EQ(EntryNames("pack.zip"), (std::set<std::string>{"pack/own.txt"}));
}

}  // namespace
