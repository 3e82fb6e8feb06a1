/*
 * Covers what happens to a list once it is on disk: how entries are judged, how the accepted files
 * are put in place, and how settings are read and saved. EvaluateUpdateList compares each entry
 * with the installed file and sorts it into a group or refuses it. WriteCoverFileList records
 * downloaded files for ApplyCoverFileList, which moves them from patcher.d/DownLoad to their
 * targets. The path rules that guard these steps have a table of their own. The fixture points the
 * program folder at a temporary installation and takes that back after each test.
 */
#include "UpdateLists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "FileSystem.h"
#include "MessageBox.h"
#include "TempInstall.h"
#include "UpdateCommon.h"

namespace {

class UpdateListsTest : public qtest::TempInstallTest {
 protected:
  // The base class must run first, since InstallDir() is needed for the program folder.
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    SetProgramFolderForTest(qtstr::FromUtf8(InstallDir().string()));
  }
  void TearDown() override {
    SetProgramFolderForTest(CString());
    QtClearMessageBoxScript();
    QtClearMessageBoxLog();
    qtest::TempInstallTest::TearDown();
  }
  // Writes an update list of raw File entries.
  void WriteList(const std::string& files, const std::string& attrs = "ForceUpdate=\"0\"",
                 const std::string& more = "") {
    // UpdateTime is fixed at T2; tests choose an equal or a different last update time to pass to
    // the evaluation. The URL has no separator at its end, so the evaluation has to add one.
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateFileList.xml",
                     "<XMLDATA><UPGRADE UpdateTime=\"T2\" URL=\"https://upd.example.test/f\" " + attrs + ">" + files +
                         more + "</UPGRADE></XMLDATA>");
  }
  // The version field carries either a dotted version or a CRC-32 in decimal. The cover type picks
  // the group: 1 goes to m_aMain, 0 to m_aLoader and 2 to m_aOwn.
  static std::string Entry(const std::string& path, const std::string& version, int cover = 1) {
    return "<File><Path>" + path + "</Path><Version>" + version + "</Version><CoverType>" + std::to_string(cover) +
           "</CoverType><FileSize>3</FileSize></File>";
  }
  CString Folder() const { return qtstr::FromUtf8(InstallDir().string() + "/"); }
};

TEST_F(UpdateListsTest, EvaluationDecidesFileByFile) {
  const std::string body = "abc";
  qtest::WriteFile(InstallDir() / "data/same.dat", body);
  // An ini file states its version in its FileVersion section, so these two are compared by
  // version and not by CRC.
  qtest::WriteFile(InstallDir() / "cfg/new.ini", "[FileVersion]\nVersion=1.0.0.9\n");
  qtest::WriteFile(InstallDir() / "cfg/old.ini", "[FileVersion]\nVersion=4.0.9.0\n");
  const uint32_t crc = Crc32(body.data(), body.size());
  // Eight entries: two are kept for an equal CRC, three land in one group each, and three are
  // refused because they climb out of the folder or are absolute.
  WriteList(Entry("data\\same.dat", std::to_string(crc)) + Entry("data\\lead.dat", "0" + std::to_string(crc)) +
            Entry("cfg\\new.ini", "1.0.0.8") + Entry("cfg\\old.ini", "4.0.10.0", 0) +
            Entry("bin\\missing.so", "1.0", 2) + Entry("..\\outside.dat", "1") + Entry("/abs/x.dat", "1") +
            Entry("C:\\x.dat", "1"));
  qtest::WriteFile(InstallDir() / "data/lead.dat", body);
  // Collects what the evaluation reports through its callback: 0 for an ordinary list as here, 1
  // for a forced one.
  std::vector<WPARAM> signals;
  T_UpdateEvaluation ev;
  ASSERT_TRUE(EvaluateUpdateList(
      u"patcher.d\\UpdateFileList.xml", Folder(), u"", true, [&](WPARAM w) { signals.push_back(w); }, &ev));
  EXPECT_EQ(ev.m_StrBaseURL, u"https://upd.example.test/f\\");
  // same CRC (also with a leading zero): kept; a newer local file goes back to the list's version
  ASSERT_EQ(ev.m_aMain.size(), 1u);
  EXPECT_EQ(ev.m_aMain[0].m_StrPath, u"cfg\\new.ini");
  ASSERT_EQ(ev.m_aLoader.size(), 1u);
  EXPECT_EQ(ev.m_aLoader[0].m_StrPath, u"cfg\\old.ini");  // 4.0.9.0 < 4.0.10.0, numerically
  ASSERT_EQ(ev.m_aOwn.size(), 1u);
  // The entry's own backslashes become slashes in the URL, while the separator added to the base
  // stays a backslash.
  EXPECT_EQ(ev.m_aOwn[0].m_StrURL, u"https://upd.example.test/f\\bin/missing.so");
  ASSERT_EQ(ev.m_aRefused.size(), 3u);
  EXPECT_EQ(signals, std::vector<WPARAM>{0});
}

// A signed list naming the users' or the chain's own files: refused, never downloaded nor written.
TEST_F(UpdateListsTest, AListsFilesUnderTheUsersAndTheChainsFoldersAreRefused) {
  // The refused entries carry cover types 0, 2 and 1, so a missing check would show up in
  // whichever group it concerns.
  WriteList(Entry("private\\alice\\etcConfig.xml", "1", 0) + Entry("patcher.d\\UpdateKey.pem", "1", 2) +
            Entry("update_backup\\x.dat", "1") + Entry("data\\kept.dat", "1"));
  T_UpdateEvaluation ev;
  ASSERT_TRUE(EvaluateUpdateList(
      u"patcher.d\\UpdateFileList.xml", Folder(), u"", true, [](WPARAM) {}, &ev));
  // Refused paths are reported in list order and in the list's own spelling.
  EXPECT_EQ(ev.m_aRefused, (std::vector<CString>{u"private\\alice\\etcConfig.xml", u"patcher.d\\UpdateKey.pem",
                                                 u"update_backup\\x.dat"}));
  ASSERT_EQ(ev.m_aMain.size(), 1u);
  EXPECT_EQ(ev.m_aMain[0].m_StrPath, u"data\\kept.dat");
  EXPECT_TRUE(ev.m_aLoader.empty());
  EXPECT_TRUE(ev.m_aOwn.empty());
  // A refused entry must not slip through in the full list either, so m_aAll is checked along with
  // the three groups.
  for (const T_UpdateFile& e : ev.m_aAll) EXPECT_EQ(e.m_StrPath, u"data\\kept.dat");
}

TEST_F(UpdateListsTest, ForcedListTellsTheLoaderToWaitAndCollectsSyncFolders) {
  // This file already matches the list and needs no download, yet it must still appear among the
  // files of its sync folder.
  qtest::WriteFile(InstallDir() / "skin/a.png", "png");
  const uint32_t crc = Crc32("png", 3);
  // skins\c.png begins with the letters of the sync folder skin but lies in another folder, so a
  // bare prefix comparison would wrongly take it in.
  WriteList(
      Entry("skin\\a.png", std::to_string(crc), 0) + Entry("skin\\dark\\b.png", "1", 0) + Entry("skins\\c.png", "1", 0),
      "ForceUpdate=\"1\"",
      "<SyncDir><Path>skin</Path></SyncDir><SyncDir><Path>private</Path></SyncDir>"
      "<SyncDir><Path>..\\up</Path></SyncDir>");
  std::vector<WPARAM> signals;
  T_UpdateEvaluation ev;
  ASSERT_TRUE(EvaluateUpdateList(
      u"patcher.d\\UpdateFileList.xml", Folder(), u"T1", true, [&](WPARAM w) { signals.push_back(w); }, &ev));
  EXPECT_EQ(signals, std::vector<WPARAM>{1});
  ASSERT_EQ(ev.m_aSync.size(), 1u);
  // Files at any depth below the folder belong to it, with their paths given from the program
  // folder.
  EXPECT_EQ(ev.m_aSync[0].m_aFiles, (std::set<std::u16string>{u"skin\\a.png", u"skin\\dark\\b.png"}));
  EXPECT_EQ(ev.m_aRefused.size(), 2u);  // "private" and ".." are not the program's to sync
}

TEST_F(UpdateListsTest, UnchangedListWithNewTimeStillSyncs) {
  // The list has no File entries at all; its time T2 against the passed t1 is what makes it count
  // as a change.
  WriteList("", "ForceUpdate=\"0\"", "<SyncDir><Path>skin</Path></SyncDir>");
  T_UpdateEvaluation ev;
  std::vector<WPARAM> signals;
  ASSERT_TRUE(EvaluateUpdateList(
      u"patcher.d\\UpdateFileList.xml", Folder(), u"t1", true, [&](WPARAM w) { signals.push_back(w); }, &ev));
  EXPECT_TRUE(ev.m_bChanges);
  EXPECT_EQ(ev.m_aSync.size(), 1u);
  // Now the list's own time is passed in other letter case, t2 for T2.
  ASSERT_TRUE(EvaluateUpdateList(
      u"patcher.d\\UpdateFileList.xml", Folder(), u"t2", true, [](WPARAM) {}, &ev));
  EXPECT_TRUE(ev.m_bChanges == false || ev.m_StrListTime.CompareNoCase(u"t2") != 0);
  // Still one signal, because only the first call passed a callback that records.
  EXPECT_EQ(signals, std::vector<WPARAM>{0});
  // A well-formed document without an UPGRADE element is a failed evaluation, not an empty list.
  qtest::WriteFile(InstallDir() / "patcher.d/UpdateFileList.xml", "<XMLDATA><OTHER/></XMLDATA>");
  EXPECT_FALSE(EvaluateUpdateList(
      u"patcher.d\\UpdateFileList.xml", Folder(), u"", true, [](WPARAM) {}, &ev));
}

TEST_F(UpdateListsTest, CoverListRoundTripAndApply) {
  // the program folder of a test is the test program's: apply relative to it
  const CString folder = GetProgramFolder();
  const std::filesystem::path root = qtstr::ToUtf8(folder);
  // The process id keeps test programs that run side by side out of each other's folders.
  const std::string dir = "upd_apply_" + std::to_string(::getpid());
  qtest::WriteFile(root / "patcher.d/DownLoad" / dir / "新 文件.txt", "new & <fresh>");
  std::vector<T_UpdateFile> list(1);
  // The name has a space and Chinese letters and the version has an ampersand and quotes, so the
  // list survives the round trip only if its text is escaped and encoded correctly.
  list[0].m_StrPath = qtstr::FromUtf8(dir + "\\新 文件.txt");
  list[0].m_StrVersion = u"1.0 & \"x\"";
  const CString cover = folder + u"patcher.d\\" + qtstr::FromUtf8(dir) + u"Cover.xml";
  ASSERT_TRUE(WriteCoverFileList(list, u"2026-12-01 08:00:00", cover));
  const std::string text = qtest::ReadFile(qtsys::NativePath(cover.Str()));
  EXPECT_NE(text.find("<Dest>" + dir + "\\新 文件.txt</Dest>"), std::string::npos);
  EXPECT_NE(text.find("1.0 &amp; &quot;x&quot;"), std::string::npos);
  // Applying moves the file: the target gets the content and the source under patcher.d/DownLoad
  // is gone afterwards.
  EXPECT_TRUE(ApplyCoverFileList(cover, nullptr));
  EXPECT_EQ(qtest::ReadFile(root / dir / "新 文件.txt"), "new & <fresh>");
  EXPECT_FALSE(std::filesystem::exists(root / "patcher.d/DownLoad" / dir / "新 文件.txt"));
  // all sources gone: true and nothing changes
  EXPECT_TRUE(ApplyCoverFileList(cover, nullptr));
  std::filesystem::remove_all(root / dir);
  std::filesystem::remove_all(root / "patcher.d/DownLoad" / dir);
  std::filesystem::remove(qtsys::NativePath(cover.Str()));
}

TEST_F(UpdateListsTest, AReplacedFileIsNeverSeenCutByAReader) {
  const CString folder = GetProgramFolder();
  const std::filesystem::path root = qtstr::ToUtf8(folder);
  const std::string dir = "upd_watch_" + std::to_string(::getpid());
  // The bodies are 24 MiB and 24 MiB plus 7 bytes. Their sizes tell the old file from the new one
  // without reading them, and their bulk would give the reader time to catch a copy made in place.
  const std::string before(24 << 20, 'o'), after((24 << 20) + 7, 'n');
  qtest::WriteFile(root / dir / "big.bin", before);
  qtest::WriteFile(root / "patcher.d/DownLoad" / dir / "big.bin", after);
  const CString cover = folder + u"patcher.d\\" + qtstr::FromUtf8(dir) + u"Cover.xml";
  qtest::WriteFile(qtsys::NativePath(cover.Str()), "<XMLDATA><UPGRADE UpdateTime=\"t\"><File><Src>./patcher.d/DownLoad/" +
                                                       dir + "/big.bin</Src><Dest>" + dir +
                                                       "/big.bin</Dest></File></UPGRADE></XMLDATA>");
  // a reader watches the file while it is replaced: the whole old file or the whole new one, nothing between
  std::atomic<bool> done{false};
  std::atomic<int> cut{0}, seenNew{0}, looks{0};
  std::thread reader([&] {
    while (!done) {
      // With an error code the call does not throw, which would end the program from inside a
      // thread. A missing file counts as cut, so deleting the target before the replacement fails
      // the test as well.
      std::error_code ec;
      const auto size = std::filesystem::file_size(root / dir / "big.bin", ec);
      if (!ec && size == after.size())
        ++seenNew;
      else if (ec || size != before.size())
        ++cut;
      // Raised after each look; the main thread waits for the first one so that the replacement
      // cannot happen unwatched.
      ++looks;
    }
  });
  while (looks == 0) std::this_thread::yield();
  const bool applied = ApplyCoverFileList(cover, nullptr);
  while (seenNew == 0 && applied) std::this_thread::yield();
  // The wait above lasts until the reader has met the new size. It is skipped after a failed
  // apply, since the new file might then never appear and the test would hang.
  done = true;
  reader.join();
  EXPECT_TRUE(applied);
  EXPECT_EQ(0, cut.load()) << "a reader saw a cut file";
  // Compared inside EXPECT_TRUE because EXPECT_EQ would put both large bodies into the failure
  // message.
  EXPECT_TRUE(qtest::ReadFile(root / dir / "big.bin") == after);
  // The working copy beside the target must not be left over.
  EXPECT_FALSE(std::filesystem::exists(root / dir / "big.bin.updating"));
  std::filesystem::remove_all(root / dir);
  std::filesystem::remove_all(root / "patcher.d/DownLoad" / dir);
  std::filesystem::remove(qtsys::NativePath(cover.Str()));
}

// The chain's own lists are replaced whole: a reader that opened the old list
// reads it to its end, and the path holds the new one.
TEST_F(UpdateListsTest, ACoverListWrittenAgainReplacesTheOldOneWhole) {
  const CString cover = Folder() + u"patcher.d\\again_cover.xml";
  std::vector<T_UpdateFile> list(1);
  list[0].m_StrPath = u"data\\first.dat";
  ASSERT_TRUE(WriteCoverFileList(list, u"T1", cover));
  const std::string path = qtsys::NativePath(cover.Str());
  const std::string old = qtest::ReadFile(path);
  ASSERT_NE(old.find("first.dat"), std::string::npos);
  // Opened before the second write and read only after it. The open stream stays with the old file
  // if the path is switched to a new one, but would show changed or missing text if the file were
  // rewritten in place.
  std::ifstream reader(path, std::ios::binary);
  ASSERT_TRUE(reader.is_open());
  list[0].m_StrPath = u"data\\second.dat";
  list.push_back(list[0]);
  ASSERT_TRUE(WriteCoverFileList(list, u"T2", cover));
  const std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
  EXPECT_EQ(seen, old) << "the open list was cut or overwritten in place";
  const std::string now = qtest::ReadFile(path);
  EXPECT_NE(now.find("second.dat"), std::string::npos);
  EXPECT_EQ(now.find("first.dat"), std::string::npos);
}

TEST_F(UpdateListsTest, CoverListRefusesForeignPathsAndAsksOnFailedCopies) {
  const CString folder = GetProgramFolder();
  const std::filesystem::path root = qtstr::ToUtf8(folder);
  const std::string dir = "upd_refuse_" + std::to_string(::getpid());
  qtest::WriteFile(root / "patcher.d/DownLoad" / dir / "f.txt", "payload");
  qtest::WriteFile(InstallDir() / "victim.txt", "keep");
  const std::string victim = (InstallDir() / "victim.txt").string();
  // Four entries: a target that climbs out of the program folder, an absolute target, an absolute
  // source, and a permitted pair whose target folder is made read-only below. Only the last one
  // may reach the copy step.
  const std::string entries = "<File><Src>./patcher.d/DownLoad/" + dir + "/f.txt</Src><Dest>../" + dir +
                              "_out.txt</Dest></File>" + "<File><Src>./patcher.d/DownLoad/" + dir +
                              "/f.txt</Src><Dest>" + victim + "</Dest></File>" + "<File><Src>" + victim +
                              "</Src><Dest>" + dir + "/stolen.txt</Dest></File>" + "<File><Src>./patcher.d/DownLoad/" +
                              dir + "/f.txt</Src><Dest>" + dir + "/ro/f.txt</Dest></File>";
  const CString cover = folder + u"patcher.d\\" + qtstr::FromUtf8(dir) + u"Cover.xml";
  qtest::WriteFile(qtsys::NativePath(cover.Str()),
                   "<XMLDATA><UPGRADE UpdateTime=\"t\">" + entries + "</UPGRADE></XMLDATA>");
  // the last target cannot be written: Retry once, then Cancel
  std::filesystem::create_directories(root / dir / "ro");
  ::chmod((root / dir / "ro").c_str(), 0500);
  // Without write permission on ro the copy fails, Retry makes it fail a second time, and Cancel
  // then ends the run with false.
  QtScriptMessageBox(IDRETRY, u"无法替换");
  QtScriptMessageBox(IDCANCEL, u"无法替换");
  const bool applied = ApplyCoverFileList(cover, nullptr);
  ::chmod((root / dir / "ro").c_str(), 0700);
  // Root may write despite mode 0500, so the copy succeeds there and these two checks do not
  // apply. The mode was set back just before, or remove_all could not empty the folder.
  if (::geteuid() != 0) {
    EXPECT_FALSE(applied);
    // Two boxes belong to the one failing copy, which shows that the three refused entries ask
    // nothing.
    EXPECT_EQ(QtMessageBoxLog().size(), 2u);
  }
  EXPECT_EQ(qtest::ReadFile(victim), "keep");
  EXPECT_FALSE(std::filesystem::exists(root / (dir + "_out.txt")));
  EXPECT_FALSE(std::filesystem::exists(root / dir / "stolen.txt"));
  std::filesystem::remove_all(root / dir);
  std::filesystem::remove_all(root / "patcher.d/DownLoad" / dir);
  std::filesystem::remove(qtsys::NativePath(cover.Str()));
}

TEST_F(UpdateListsTest, PrivateCopiesAreDeletedOnlyAfterTheirBackup) {
  qtest::WriteFile(InstallDir() / "private/alice/skin/a.png", "alice's");
  qtest::WriteFile(InstallDir() / "private/bob/skin/a.png", "bob's");
  // bob's backup cannot be made: a file stands where its folder would go
  qtest::WriteFile(InstallDir() / "update_backup/2026-12-01 08_00_00/private/bob", "in the way");
  // The colons of the time become underscores in the folder name, so 08:00:00 is stored under
  // 08_00_00.
  BackupPrivateCopies(u"skin\\a.png", true, u"2026-12-01 08:00:00");
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "update_backup/2026-12-01 08_00_00/private/alice/skin/a.png"), "alice's");
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "private/alice/skin/a.png"));
  // The original stays because its backup failed, and that failure did not keep alice's copy from
  // being handled.
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "private/bob/skin/a.png"), "bob's");
}

// The file column asks only whether a path stays below the program folder. The other two also
// exclude private, update_backup, patcher.d and the program folder itself. These names are matched
// without regard to case and as a whole first component: PATCHER.D/UpdateAddr.xml is excluded,
// patcher.dat is not.
TEST(UpdatePathRules, Table) {
  struct Case {
    const char16_t* path;
    bool file;
    bool sync;
    bool listed;  // a file an update list may write
  };
  // clang-format off
  const Case cases[] = {
    {u"skin\\a.png", true, true, true},
    {u"skin", true, true, true},
    {u".\\skin/x", true, true, true},
    {u"..\\x", false, false, false},
    {u"a\\..\\..\\x", false, false, false},
    {u"\\etc\\passwd", false, false, false},
    {u"/etc/passwd", false, false, false},
    {u"C:\\x", false, false, false},
    {u"", false, false, false},
    {u"private", true, false, false},
    {u"PRIVATE\\alice", true, false, false},
    {u"private\\alice\\etcConfig.xml", true, false, false},
    {u".\\Private/bob/skin/a.png", true, false, false},
    {u"update_backup", true, false, false},
    {u"update_backup\\2026-12-01 08_00_00\\x", true, false, false},
    {u"patcher.d", true, false, false},
    {u"patcher.d\\UpdateKey.pem", true, false, false},
    {u"PATCHER.D/UpdateAddr.xml", true, false, false},
    {u"patcher", true, true, true},
    {u"patcher.dat", true, true, true},
    {u".", true, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(IsSafeListPath(c.path), c.file) << CString(c.path);
    EXPECT_EQ(IsSafeSyncDir(c.path), c.sync) << CString(c.path);
    EXPECT_EQ(IsSafeListFile(c.path), c.listed) << CString(c.path);
  }
}

TEST_F(UpdateListsTest, SettingsReadAndWritten) {
  qtest::WriteFile(InstallDir() / "patcher.d/UpdateAddr.xml",
                   "<XMLDATA><UpdateCfg><AppTitle>汇智终端</AppTitle><WaitApp>quoteterm</WaitApp></UpdateCfg>"
                   "<UPGRADEADDR><URL>https://a.example.test/l.xml</URL><URL>https://b.example.test/l.xml</URL>"
                   "</UPGRADEADDR></XMLDATA>");
  qtest::WriteFile(InstallDir() / "patcher.d/AppVersion.xml", "<XMLDATA><Version>6.1.0.2</Version></XMLDATA>");
  T_UpdateConfig cfg;
  // The angle bracket comes back intact only if saving escapes it, and the negative tip time
  // checks that the sign is kept.
  cfg.m_StrUpdateTime = u"a<b";
  cfg.m_nTipTime = -5;
  ASSERT_TRUE(SaveUpdateCfg(cfg));
  T_UpdateConfig back;
  CString version;
  // One call gathers the saved settings, the title, servers and programs to wait for from
  // UpdateAddr.xml, and the version from AppVersion.xml. The third argument is appended to each
  // server address.
  LoadUpdateConfig(back, &version, u"?20261201080000");
  EXPECT_EQ(back.m_StrUpdateTime, u"a<b");
  EXPECT_EQ(back.m_nTipTime, -5);
  EXPECT_EQ(back.m_StrAppTitle, u"汇智终端");
  EXPECT_EQ(version, u"6.1.0.2");
  ASSERT_EQ(back.m_aServers.size(), 2u);
  EXPECT_EQ(back.m_aServers[1], u"https://b.example.test/l.xml?20261201080000");
  EXPECT_EQ(back.m_aWaitApps, std::vector<CString>{u"quoteterm"});
}

TEST_F(UpdateListsTest, AnAddressFileThatCannotBeReadLeavesTheProgramsOwnName) {
  // Cut text, text that is not XML, an empty title and no title at all must end alike, with the
  // built-in name. As a C string the second one ends at its first zero byte, so just three bytes
  // reach the file.
  const char* const damaged[] = {
      "<XMLDATA><UpdateCfg><AppTitle>汇智终端</AppTi",  // cut
      "\xff\xfe<\x00X\x00",                             // not XML
      "<XMLDATA><UpdateCfg><AppTitle></AppTitle></UpdateCfg></XMLDATA>",
      "<XMLDATA><UPGRADEADDR><URL>https://a.example.test/l.xml</URL></UPGRADEADDR></XMLDATA>",
  };
  for (const char* text : damaged) {
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateAddr.xml", text);
    T_UpdateConfig back;
    // The version pointer may be null when the caller does not want the version.
    LoadUpdateConfig(back, nullptr, u"");
    EXPECT_EQ(back.m_StrAppTitle, u"quoteterm") << text;
  }
  // A missing file counts like a damaged one: built-in name, no servers, no error.
  std::filesystem::remove(InstallDir() / "patcher.d/UpdateAddr.xml");
  T_UpdateConfig none;
  LoadUpdateConfig(none, nullptr, u"");
  EXPECT_EQ(none.m_StrAppTitle, u"quoteterm");
  EXPECT_TRUE(none.m_aServers.empty());
}

}  // namespace
