/*
 * Checks the path texts that CPathFactory builds and the folder functions that create, copy and
 * delete below them, in a temporary installation. User names become folder names under ./private/,
 * and file lookups prefer that private tree over the public ./CONFIG/. The tests set up and
 * inspect the disk through std::filesystem and the qtest helpers with exact spelling, while the
 * code under test also finds names of another case. Many calls report refusal or failure by an
 * empty path, so the empty results are checked as closely as the full ones.
 */
#include "FolderOps.h"
#include "PathFactory.h"

#include "CodePage.h"
#include "FileSystem.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

class PathFactoryTest : public qtest::TempInstallTest {};

TEST_F(PathFactoryTest, Getters) {
  // An empty user name drops the user level, so the path is ./private/CONFIG/ and not one with a
  // double slash.
  EXPECT_EQ(CPathFactory::GetPrivateConfigPath(u""), CString(u"./private/CONFIG/"));
  EXPECT_EQ(CPathFactory::GetPrivateConfigPath(u"abc"), CString(u"./private/abc/CONFIG/"));
  EXPECT_EQ(CPathFactory::GetPrivateWorkspacePath(u"abc"), CString(u"./private/abc/workspace/"));
  EXPECT_EQ(CPathFactory::GetUserNoteInfoFilePath(u"abc"), CString(u"./private/abc/note/"));
  EXPECT_EQ(CPathFactory::GetUserTradeCfgFileFullName(u"abc"), CString(u"./private/abc/trade/tradeCfg.xml"));
  EXPECT_EQ(CPathFactory::GetAlarmMerchPath(u"abc"), CString(u"./private/abc/CONFIG/alarms.xml"));
  EXPECT_EQ(CPathFactory::GetUserInfoPath(), CString(u"./CONFIG/user_info.xml"));
  EXPECT_EQ(CPathFactory::GetImageMainFrameTitlePath(false), CString(u"./image/mainframeD.png"));
  EXPECT_EQ(CPathFactory::GetImageQRCodeImgPath(), CString(u"./image/二维码.png"));
  EXPECT_EQ(CPathFactory::GetMarketDataFlagName(0), CString(u"dataflag.xml"));
  EXPECT_EQ(CPathFactory::GetMarketDataFlagName(7), CString(u"historyflag.xml"));
  EXPECT_EQ(CPathFactory::GetMarketDataDir(), CString(u"marketdata"));
  EXPECT_EQ(CPathFactory::GetFundHoldFileFullName(), CString(u"./offlinedata/FundHold.dat"));
  // This getter joins with a backslash, unlike the others here, and callers receive it that way.
  EXPECT_STREQ(CPathFactory::GetMarketDataFlagPath(0), "marketdata\\dataflag.xml");
  EXPECT_STREQ(CPathFactory::GetSysDefaultColorFileName(), "./CONFIG/ClrSysDefault.xml");

  // Narrow getters hand out their own buffer, overwritten by the next call.
  char* first = CPathFactory::GetSelectStockPath(u"张三");
  EXPECT_STREQ(first, "./private/张三/CONFIG/sel_stock.xml");
  // The call rewrites the buffer that first points to, so a caller must copy the text before it
  // asks for another path.
  char* second = CPathFactory::GetSelectStockPath(u"b");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "./private/b/CONFIG/sel_stock.xml");
  // A path too long for 260 bytes gives the empty text, never an overrun.
  EXPECT_STREQ(CPathFactory::GetSelectStockPath(CString(u'x', 300)), "");
}

// Separators, control characters and the percent sign become % and two hex digits, as a tab (9)
// becomes %09. A name made only of dots or a lone space is encoded whole, while dots and spaces
// within other names stay, as in "a b.c".
TEST_F(PathFactoryTest, PrivateFolderNamesCannotEscape) {
  struct Case {
    const char16_t* user;
    const char16_t* folder;
  } cases[] = {
      {u"abc", u"abc"},         {u"a b.c", u"a b.c"},   {u"张三", u"张三"},       {u"..", u"%2E%2E"},
      {u".", u"%2E"},           {u"...", u"%2E%2E%2E"}, {u"../x", u"..%2Fx"},     {u"..\\x", u"..%5Cx"},
      {u"a/b", u"a%2Fb"},       {u"a\tb", u"a%09b"},    {u" ", u"%20"},           {u"v1.2", u"v1.2"},
      {u"a%2Fb", u"a%252Fb"},   {u"%2E%2E", u"%252E%252E"}, {u"50%", u"50%25"},
  };
  // Two users must not share a folder. Encoding the percent sign itself ensures this: "a/b" gives
  // a%2Fb, while a user really named "a%2Fb" gives a%252Fb.
  std::set<CString> folders;
  for (const Case& c : cases) {
    EXPECT_EQ(CPathFactory::GetPrivateFolderName(c.user), CString(c.folder)) << CString(c.user);
    EXPECT_TRUE(folders.insert(CPathFactory::GetPrivateFolderName(c.user)).second) << CString(c.user);  // one folder each
  }
  // Once the slashes are encoded the dots are part of one long component, so there is no parent
  // step left to follow.
  EXPECT_EQ(CPathFactory::GetPrivateRootPath(u"../../etc"), CString(u"./private/..%2F..%2Fetc/"));

  // The folder made from a hostile name lies inside ./private/.
  CString cfg = CPathFactory::GetPrivateConfigPath(u"../evil");
  ASSERT_EQ(_tcheck_if_mkdir(cfg.GetString()), 1);
  EXPECT_TRUE(fs::is_directory("private/..%2Fevil/CONFIG"));
  EXPECT_FALSE(fs::exists("evil"));
}

// Unlike user names, file names are not encoded but refused with an empty path when they hold a
// separator, a colon or a control character, or are empty, "." or "..". Dots inside or at the
// start of a longer name are accepted.
TEST_F(PathFactoryTest, FileNamesFromListingsStayInTheirFolder) {
  struct Case {
    const char16_t* name;
    const char16_t* path;  // "" when refused
  } cases[] = {
      {u"行情.pgf", u"./workspace/行情.pgf"},
      {u"a..b.pgu", u"./workspace/a..b.pgu"},
      {u"..", u""},
      {u".", u""},
      {u"", u""},
      {u"..\\..\\workspace\\行情.pgf", u""},
      {u"../x.pgf", u""},
      {u"a/b", u""},
      {u"c:x", u""},
      {u"a\nb", u""},
      {u".hidden", u"./workspace/.hidden"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CPathFactory::MakeFilePathIn(u"./workspace/", c.name), CString(c.path)) << CString(c.name);
  // a folder without its last "/" gets one
  EXPECT_EQ(CPathFactory::MakeFilePathIn(u"./workspace", u"a.pgf"), CString(u"./workspace/a.pgf"));
}

TEST_F(PathFactoryTest, ExistAndSaveRules) {
  CString found = u"untouched";
  // An empty file name returns before the output is touched, whereas a name that is looked up and
  // not found clears it. Callers therefore can't rely on the old value after a failure.
  EXPECT_FALSE(CPathFactory::GetExistConfigFileName(found, u"", u"abc"));
  EXPECT_EQ(found, CString(u"untouched"));
  EXPECT_FALSE(CPathFactory::GetExistConfigFileName(found, u"x.xml", u"abc"));
  EXPECT_TRUE(found.IsEmpty());

  ASSERT_TRUE(qtest::WriteFile("CONFIG/x.xml", "public"));
  EXPECT_TRUE(CPathFactory::GetExistConfigFileName(found, u"x.xml", u"abc"));
  EXPECT_EQ(found, CString(u"./CONFIG/x.xml"));
  // Both files exist from here on, and the private one wins.
  ASSERT_TRUE(qtest::WriteFile("private/abc/CONFIG/x.xml", "private"));
  EXPECT_TRUE(CPathFactory::GetExistConfigFileName(found, u"x.xml", u"abc"));
  EXPECT_EQ(found, CString(u"./private/abc/CONFIG/x.xml"));
  // An empty user name never looks into the private tree.
  ASSERT_TRUE(qtest::WriteFile("private/CONFIG/y.xml", "private"));
  // The file lies just where GetPrivateConfigPath would point for an empty user, so finding it
  // would show that the private tree was searched.
  EXPECT_FALSE(CPathFactory::GetExistConfigFileName(found, u"y.xml", u""));
  // Names are found whatever their case.
  EXPECT_TRUE(CPathFactory::GetExistConfigFileName(found, u"X.XML", u"ABC"));

  // The save path depends on the user name alone: the private path is returned without regard to
  // which files exist. An empty file name gives an empty path, not the bare folder.
  EXPECT_EQ(CPathFactory::GetSaveConfigFileName(u"x.xml", u""), CString(u"./CONFIG/x.xml"));
  EXPECT_EQ(CPathFactory::GetSaveConfigFileName(u"x.xml", u"abc"), CString(u"./private/abc/CONFIG/x.xml"));
  EXPECT_EQ(CPathFactory::GetSaveConfigFileName(u"", u"abc"), CString());
}

// The public configuration is named "./CONFIG/" and shipped in the installation's "config/": an
// empty "CONFIG" made beside it before sign-on hides no shipped file, and a file saved under the
// public name replaces the shipped one instead of starting a second copy.
TEST_F(PathFactoryTest, AnEmptyConfigFolderOfAnotherCaseHidesNoShippedFile) {
  // The names are collected before CONFIG is made, so the loop below covers what the installation
  // itself holds.
  std::set<std::string> shipped;
  for (const fs::directory_entry& e : fs::directory_iterator("config"))
    if (e.is_regular_file()) shipped.insert(e.path().filename().string());
  // These two checks keep the loop from passing on an empty or wrong folder.
  ASSERT_TRUE(shipped.count("QuoteMenu.xml"));
  ASSERT_TRUE(shipped.count("sys_config.xml"));
  // This must create a second folder beside config, so the test needs a file system that tells the
  // two cases apart.
  ASSERT_TRUE(fs::create_directory("CONFIG"));
  for (const std::string& name : shipped) {
    SCOPED_TRACE(name);
    CString found;
    ASSERT_TRUE(CPathFactory::GetExistConfigFileName(found, CString(qtsys::Utf8ToWide(name).c_str()), u"abc"));
    // The returned text keeps the public spelling; the change to config/ happens when NativePath
    // or _wfopen resolves it.
    EXPECT_EQ(found, CString(u"./CONFIG/") + CString(qtsys::Utf8ToWide(name).c_str()));
    EXPECT_EQ(qtsys::NativePath(found.GetString()), "config/" + name);
    // The file is opened by its public name and compared with the bytes read from the real path,
    // which proves that both lead to the same file.
    FILE* f = _wfopen(found.GetString(), u"rb");
    ASSERT_NE(f, nullptr);
    std::string bytes;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    fclose(f);
    EXPECT_EQ(bytes, qtest::ReadFile("config/" + name));
  }
  EXPECT_EQ(qtsys::NativePath(CPathFactory::GetSysConfigFilePath().GetString()), "config/sys_config.xml");
  // Opening for writing resolves the name in the same way, so the text lands in config/ and CONFIG
  // stays empty.
  FILE* f = _wfopen(CPathFactory::GetSaveConfigFileName(u"QuoteMenu.xml", u"").GetString(), u"wb");
  ASSERT_NE(f, nullptr);
  fputs("<mine/>", f);
  fclose(f);
  EXPECT_EQ(qtest::ReadFile("config/QuoteMenu.xml"), "<mine/>");
  EXPECT_TRUE(fs::is_empty("CONFIG"));
}

TEST_F(PathFactoryTest, ProfitLossDbIsSeededFromThePublicTemplate) {
  EXPECT_EQ(CPathFactory::GetProfitLossDbPath(u"abc"), CString());  // no private folder yet
  ASSERT_TRUE(qtest::WriteFile("CONFIG/TradeLoacate.mdb", "template"));
  // The template alone is not enough: without the user's CONFIG folder the result is empty, and
  // the call must not create that folder.
  EXPECT_EQ(CPathFactory::GetProfitLossDbPath(u"abc"), CString());
  EXPECT_FALSE(fs::exists("private/abc"));
  fs::create_directories("private/abc/CONFIG");
  EXPECT_EQ(CPathFactory::GetProfitLossDbPath(u"abc"), CString(u"./private/abc/CONFIG/TradeLoacate.mdb"));
  EXPECT_EQ(qtest::ReadFile("private/abc/CONFIG/TradeLoacate.mdb"), "template");
  // Once the user has a database, a further call must not copy the template over it.
  ASSERT_TRUE(qtest::WriteFile("private/abc/CONFIG/TradeLoacate.mdb", "mine"));
  CPathFactory::GetProfitLossDbPath(u"abc");
  EXPECT_EQ(qtest::ReadFile("private/abc/CONFIG/TradeLoacate.mdb"), "mine");
}

TEST_F(PathFactoryTest, FileCopyToAndAbsolutePaths) {
  ASSERT_TRUE(qtest::WriteFile("src/a.xml", "a"));
  ASSERT_TRUE(qtest::WriteFile("src/b.xml", "b"));
  ASSERT_TRUE(qtest::WriteFile("src/c.txt", "c"));
  // This folder fits the pattern *.xml but is not a file, so the copy must pass over it.
  fs::create_directories("src/sub.xml");
  fs::create_directories("dst");
  ASSERT_TRUE(qtest::WriteFile("dst/b.xml", "old"));
  // The source is given with a final slash here and without one below; both must work. The last
  // argument decides about existing targets: 1 keeps them, 0 overwrites them.
  CPathFactory::FileCopyTo(u"./src/", u"./dst", u"*.xml", 1);
  EXPECT_EQ(qtest::ReadFile("dst/a.xml"), "a");
  EXPECT_EQ(qtest::ReadFile("dst/b.xml"), "old");  // failIfExists
  EXPECT_FALSE(fs::exists("dst/c.txt"));
  EXPECT_FALSE(fs::exists("dst/sub.xml"));
  CPathFactory::FileCopyTo(u"./src", u"./dst", u"b.xml", 0);
  EXPECT_EQ(qtest::ReadFile("dst/b.xml"), "b");

  const std::string cwd = fs::current_path().string();
  // Only a path that starts with "./" is converted in these cases; a bare relative path and an
  // empty one give an empty result. The file itself need not exist, as the next check shows.
  EXPECT_EQ(CPathFactory::ComPathToAbsPath(u"CONFIG/a.xml"), CString());
  EXPECT_EQ(CPathFactory::ComPathToAbsPath(u""), CString());
  EXPECT_EQ(qtstr::ToUtf8(CPathFactory::ComPathToAbsPath(u"./missing/b.xml")), cwd + "/missing/b.xml");
  // An existing entry is spelled as it is stored.
  EXPECT_EQ(qtstr::ToUtf8(CPathFactory::ComPathToAbsPath(u"./SRC/A.XML")), cwd + "/src/a.xml");
}

TEST_F(PathFactoryTest, FolderOperations) {
  // What follows the last separator is taken as a file name and is not created, so folders end at
  // a/b. A path that ends in a separator, like the one with backslashes below, is created in full.
  EXPECT_EQ(_tcheck_if_mkdir(u"a/b/c.txt"), 1);
  EXPECT_TRUE(fs::is_directory("a/b"));
  EXPECT_FALSE(fs::exists("a/b/c.txt"));
  EXPECT_EQ(_tcheck_if_mkdir(u"x\\y\\"), 1);
  EXPECT_TRUE(fs::is_directory("x/y"));
  EXPECT_EQ(_tcheck_if_mkdir(u"a/b"), 1);  // exists
  ASSERT_TRUE(qtest::WriteFile("file", "f"));
  // A plain file stands where a folder is needed, so the call returns 0.
  EXPECT_EQ(_tcheck_if_mkdir(u"file/sub/x.txt"), 0);
  // Paths longer than the original 1,024-character limit work.
  std::u16string deep;
  // 120 components of 9 characters make 1,080, just past 1,024.
  for (int i = 0; i < 120; ++i) deep += u"dddddddd/";
  EXPECT_EQ(_tcheck_if_mkdir(deep.c_str()), 1);

  ASSERT_TRUE(qtest::WriteFile("t/keep/.hidden", "h"));
  ASSERT_TRUE(qtest::WriteFile("t/keep/plain", "p"));
  ASSERT_TRUE(qtest::WriteFile("t/gone/f", "g"));
  // A hidden file survives together with the folder that holds it, while plain files and folders
  // left empty go.
  _tremove_dir(u"t");
  EXPECT_TRUE(fs::exists("t/keep/.hidden"));
  EXPECT_FALSE(fs::exists("t/keep/plain"));
  EXPECT_FALSE(fs::exists("t/gone"));

  ASSERT_TRUE(qtest::WriteFile("t/ro", "r"));
  SetFileAttributesW(u"t/ro", FILE_ATTRIBUTE_READONLY);
  // DeleteDirectory goes further than _tremove_dir: it takes the hidden and the read-only file
  // too, and finds t by the name T.
  DeleteDirectory(u"T");
  EXPECT_FALSE(fs::exists("t"));
  // An empty name must do nothing; taken as the current folder it would delete the whole
  // installation.
  DeleteDirectory(u"");
  EXPECT_TRUE(fs::exists("a"));
}

TEST_F(PathFactoryTest, FolderDeletesRemoveLinksAndNeverWhatTheyPointTo) {
  using Remove = void (*)(const char16_t*);
  // The lambdas give both functions one signature, so each has to pass the same checks.
  const Remove removers[] = {[](const char16_t* f) { _tremove_dir(f); },
                             [](const char16_t* f) { DeleteDirectory(CString(f)); }};
  for (Remove remove : removers) {
    ASSERT_TRUE(qtest::WriteFile("outside/dir/kept.txt", "k"));
    ASSERT_TRUE(qtest::WriteFile("outside/file.txt", "f"));
    ASSERT_TRUE(qtest::WriteFile("tree/own.txt", "o"));
    fs::create_directory_symlink(InstallDir() / "outside/dir", "tree/to-dir");
    fs::create_symlink(InstallDir() / "outside/file.txt", "tree/to-file");
    fs::create_symlink("nowhere", "tree/dangling");
    fs::create_directory_symlink(InstallDir() / "outside", "tree-link");
    remove(u"tree-link");  // a folder given as a link: only the link goes
    // is_symlink looks at the link itself, whereas exists would follow it and say nothing about a
    // link left dangling.
    EXPECT_FALSE(fs::is_symlink("tree-link"));
    remove(u"tree");
    EXPECT_FALSE(fs::exists("tree"));
    EXPECT_EQ(qtest::ReadFile("outside/dir/kept.txt"), "k");
    EXPECT_EQ(qtest::ReadFile("outside/file.txt"), "f");
    // The next round builds the same tree again, and creating a link fails if its name is still
    // taken.
    fs::remove_all("outside");
  }
}

}  // namespace
