/*
 * Checks reading the sync list and cleaning its folders on real files in a temporary installation.
 * The dialog is only constructed, never shown, so ReadSyncDirList and CleanSyncDirs are called
 * directly and in that order, the second working on what the first stored in m_aSyncDirs.
 */
#include "LoaderDlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempInstall.h"
#include "UpdateCommon.h"

namespace {

class LoaderSyncTest : public qtest::TempInstallTest {};

TEST_F(LoaderSyncTest, CleanSyncDirKeepsListedFilesWhateverTheirCase) {
  qtest::WriteFile(InstallDir() / "skin/a.png", "a");
  qtest::WriteFile(InstallDir() / "skin/B.png", "b");
  qtest::WriteFile(InstallDir() / "skin/sub/c.png", "c");
  // The name "skins" begins with "skin" but is another folder, so a clean-up that compared mere
  // prefixes would delete d.png.
  qtest::WriteFile(InstallDir() / "skins/d.png", "d");
  qtest::WriteFile(InstallDir() / "private/alice/skin/sub/c.png", "alice's c");
  qtest::WriteFile(InstallDir() / "patcher.d/LoaderSyncDirFileList.xml",
                   "<XMLDATA><UPGRADE UpdateTime=\"2026-12-01 08:00:00\"><SyncDir Path=\"skin\">"
                   "<File><Path>skin\\a.png</Path></File><File><Path>skin\\b.png</Path></File></SyncDir>"
                   "<SyncDir Path=\"private\"><File><Path>private\\x</Path></File></SyncDir>"
                   "<SyncDir Path=\"..\\elsewhere\"></SyncDir></UPGRADE></XMLDATA>");
  CLoaderDlg dlg;
  ASSERT_TRUE(dlg.ReadSyncDirList(u".\\patcher.d\\LoaderSyncDirFileList.xml"));
  ASSERT_EQ(dlg.m_aSyncDirs.size(), 1u);  // "private" and ".." are refused
  dlg.CleanSyncDirs();
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "skin/a.png"));
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "skin/B.png")) << "the listed file differs only in case";
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "skin/sub/c.png"));
  // Only files are removed; a folder stays even when its last file is gone.
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "skin/sub"));
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "skins/d.png"));
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "private/alice"));
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "private/alice/skin/sub/c.png"));
  // The backup folder is named after UpdateTime with each colon turned into an underscore, and the
  // path below private is kept.
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "update_backup/2026-12-01 08_00_00/private/alice/skin/sub/c.png"),
            "alice's c");
}

TEST_F(LoaderSyncTest, ListWithoutUpgradeRemovesNothing) {
  qtest::WriteFile(InstallDir() / "skin/a.png", "a");
  qtest::WriteFile(InstallDir() / "patcher.d/LoaderSyncDirFileList.xml", "<XMLDATA><OTHER/></XMLDATA>");
  CLoaderDlg dlg;
  EXPECT_FALSE(dlg.ReadSyncDirList(u".\\patcher.d\\LoaderSyncDirFileList.xml"));
  // The failed read left no folders to clean, so even an unlisted file survives.
  dlg.CleanSyncDirs();
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "skin/a.png"));
}

}  // namespace
