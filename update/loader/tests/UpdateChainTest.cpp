// The update chain as the user meets it: the real programs loader, patcher
// and selfpatch copied into a temporary installation, the update server on
// loopback, and a stand-in terminal that writes down how it was started.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "TempInstall.h"
#include "TestWaits.h"
#include "UpdateCommon.h"
#include "UpdateServerPeer.h"

namespace {

namespace fs = std::filesystem;

class UpdateChainTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    for (const char* p : {"loader", "patcher", "selfpatch"})
      fs::copy_file(qtest::ProgramDir() / p, InstallDir() / p, fs::copy_options::overwrite_existing);
    // the stand-in terminal appends its arguments to a file
    qtest::WriteFile(InstallDir() / "quoteterm", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n");
    ::chmod((InstallDir() / "quoteterm").c_str(), 0755);
    qtest::WriteFile(InstallDir() / "LoaderCfg.xml", "<LoaderCfg><quoteterm>quoteterm</quoteterm></LoaderCfg>");
    ASSERT_TRUE(m_server.Start());
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateKey.pem", m_server.PublicKeyPem());
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateAddr.xml",
                     "<XMLDATA><UpdateCfg><AppTitle>汇智终端</AppTitle></UpdateCfg><UPGRADEADDR><URL>" +
                         m_server.ListUrl() + "</URL></UPGRADEADDR></XMLDATA>");
  }
  void TearDown() override {
    // the programs this test started in its installation end before it goes
    // (a patcher after its own update stays on its status page until closed)
    EndInstallationPrograms();
    WaitFor([&] { return Running("patcher") + Running("loader") + Running("selfpatch") == 0; });
    m_server.Stop();
    qtest::TempInstallTest::TearDown();
  }
  void EndInstallationPrograms() {
    std::error_code ec;
    const std::string dir = fs::weakly_canonical(InstallDir(), ec).string() + "/";
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
      const std::string pid = e.path().filename().string();
      if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec2;
      const std::string exe = fs::read_symlink(e.path() / "exe", ec2).string();
      if (!ec2 && exe.compare(0, dir.size(), dir) == 0) ::kill(std::stoi(pid), SIGTERM);
    }
  }
  int Running(const char* name) { return CountProcessesUsing(qtstr::FromUtf8((InstallDir() / name).string())); }
  // a chain starts several programs one after the other: generous on a loaded machine
  template <class Pred>
  bool WaitFor(Pred pred, int ms = 4 * kWait) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return pred();
  }
  std::string Started() { return qtest::ReadFile(InstallDir() / "started.txt"); }
  bool StartLoader(const CString& args = CString()) {
    return StartProgram(qtstr::FromUtf8((InstallDir() / "loader").string()), args);
  }
  peers::UpdateServerPeer m_server;
};

TEST_F(UpdateChainTest, ForcedBackgroundUpdateRestartsTheLoader) {
  m_server.AddFile({"data\\行情.dat", "fresh quotes", "", 1});
  m_server.AddFile({"skin\\a.png", "skin a", "", 0});
  m_server.AddSyncDir("skin");
  m_server.SetForceUpdate(true);
  m_server.Publish();
  qtest::WriteFile(InstallDir() / "skin/old.png", "stale");
  qtest::WriteFile(InstallDir() / "run.fail.loader", "");
  ASSERT_TRUE(StartLoader());
  // the terminal starts once, after the update, from the loader that patcher started again
  ASSERT_TRUE(WaitFor([&] { return !Started().empty(); })) << "the terminal never started";
  EXPECT_EQ(Started(), "Loader\n");
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "data/行情.dat"), "fresh quotes");
  // the loader's own list was applied by that second loader: file in place, stale one gone
  EXPECT_TRUE(WaitFor([&] { return fs::exists(InstallDir() / "skin/a.png"); }));
  EXPECT_FALSE(fs::exists(InstallDir() / "skin/old.png"));
  EXPECT_FALSE(fs::exists(InstallDir() / "run.fail.loader"));
  EXPECT_FALSE(fs::exists(InstallDir() / "patcher.d/LoaderCoverFileList.xml"));
  EXPECT_NE(qtest::ReadFile(InstallDir() / "patcher.d/UpdateCfg.xml").find("2026-12-01 08:00:00"), std::string::npos);
}

TEST_F(UpdateChainTest, ForcedUpdateStartsTheLoaderAgainOnceTheWaitingOneHasEnded) {
  m_server.AddFile({"data\\d.dat", "forced", "", 1});
  m_server.SetForceUpdate(true);
  m_server.Publish();
  // a loader slow to end after patcher's signal: its lock, held here
  const int lock = ::open((InstallDir() / "LoaderSer.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  ASSERT_TRUE(StartProgram(qtstr::FromUtf8((InstallDir() / "patcher").string()), u"Loader=loader"));
  // the update is in place: patcher is about to start the loader again
  ASSERT_TRUE(WaitFor([&] { return qtest::ReadFile(InstallDir() / "data/d.dat") == "forced"; }));
  ASSERT_TRUE(WaitFor([&] {
    return qtest::ReadFile(InstallDir() / "patcher.d/UpdateCfg.xml").find("2026-12-01 08:00:00") != std::string::npos;
  }));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_FALSE(fs::exists(InstallDir() / "started.txt"));
  ::close(lock);
  ASSERT_TRUE(WaitFor([&] { return !Started().empty(); }))
      << "started again while the first held its lock, the loader was refused";
  EXPECT_EQ(Started(), "Loader\n");
  EXPECT_FALSE(fs::exists(InstallDir() / "run.fail.loader"));
}

TEST_F(UpdateChainTest, SelfpatchReplacesPatchersOwnFiles) {
  m_server.AddFile({"patcher.d\\patcher.res", "patcher's own", "", 2});
  m_server.AddFile({"data\\b.dat", "main file", "", 1});
  m_server.SetForceUpdate(true);
  m_server.Publish();
  ASSERT_TRUE(StartLoader());
  ASSERT_TRUE(WaitFor([&] { return !Started().empty(); })) << "the terminal never started";
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "patcher.d/patcher.res"), "patcher's own");
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "data/b.dat"), "main file");
  EXPECT_FALSE(fs::exists(InstallDir() / "patcher.d/UpCoverFileList.xml"));
  EXPECT_EQ(Started(), "Loader\n");
}

TEST_F(UpdateChainTest, SecondLoaderLeavesTheMarkerAndNoUpdateStartsTheTerminal) {
  m_server.Publish();  // nothing to update
  ASSERT_TRUE(StartLoader());
  ASSERT_TRUE(WaitFor([&] { return !Started().empty(); }));
  EXPECT_EQ(Started(), "Loader\n");
  // the terminal "runs" on: a loader started meanwhile is refused
  ASSERT_TRUE(WaitFor([&] { return Running("loader") == 0 && Running("patcher") == 0; }));
  fs::remove(InstallDir() / "started.txt");
  ASSERT_TRUE(LockSingleInstance("LoaderSer.lock"));  // this process holds the loader's lock now
  ASSERT_TRUE(StartLoader());
  EXPECT_TRUE(WaitFor([&] { return fs::exists(InstallDir() / "run.fail.loader"); }));
  EXPECT_TRUE(WaitFor([&] { return Running("loader") == 0; }));
  EXPECT_FALSE(fs::exists(InstallDir() / "started.txt"));
}

}  // namespace

namespace {

TEST_F(UpdateChainTest, TheTerminalsStartsOfPatcher) {
  m_server.AddFile({"data\\c.dat", "offered", "", 1});
  m_server.Publish();
  const CString patcher = qtstr::FromUtf8((InstallDir() / "patcher").string());
  // in the background with the reminder a day ahead: nothing is shown, it ends
  qtest::WriteFile(InstallDir() / "patcher.d/UpdateCfg.xml", "<XMLDATA><UpdateTime></UpdateTime><TipTime>" +
                                                                 std::to_string(std::time(nullptr) + 86400) +
                                                                 "</TipTime></XMLDATA>");
  ASSERT_TRUE(StartProgram(patcher, u"BackMode"));
  ASSERT_TRUE(WaitFor([&] { return m_server.Http().Count("/FileList/UpdateFileList.xml") == 1; }));
  EXPECT_TRUE(WaitFor([&] { return Running("patcher") == 0; })) << "a background run before the reminder time ends";
  EXPECT_FALSE(fs::exists(InstallDir() / "data/c.dat"));
  // the manual check from the menu waits for the user's answer to the offer
  ASSERT_TRUE(StartProgram(patcher, u"Qintor"));
  ASSERT_TRUE(WaitFor([&] { return m_server.Http().Count("/FileList/UpdateFileList.xml") == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Running("patcher"), 1);
  EXPECT_FALSE(fs::exists(InstallDir() / "data/c.dat"));
  // a manual run clears the reminder time
  EXPECT_NE(qtest::ReadFile(InstallDir() / "patcher.d/UpdateCfg.xml").find("<TipTime>0</TipTime>"), std::string::npos);
}

TEST_F(UpdateChainTest, SelfpatchWithoutArgumentDoesNothing) {
  qtest::WriteFile(InstallDir() / "patcher.d/DownLoad/x.dat", "x");
  qtest::WriteFile(InstallDir() / "patcher.d/UpCoverFileList.xml",
                   "<XMLDATA><UPGRADE UpdateTime=\"t\"><File><Src>./patcher.d/DownLoad/x.dat</Src><Dest>x.dat</Dest>"
                   "</File></UPGRADE></XMLDATA>");
  ASSERT_TRUE(StartProgram(qtstr::FromUtf8((InstallDir() / "selfpatch").string()), u""));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(WaitFor([&] { return Running("selfpatch") == 0; }));
  EXPECT_FALSE(fs::exists(InstallDir() / "x.dat"));
  EXPECT_TRUE(fs::exists(InstallDir() / "patcher.d/UpCoverFileList.xml"));
}

TEST_F(UpdateChainTest, InstallationMarkerMovesThePrivateFolderAside) {
  m_server.Publish();
  qtest::WriteFile(InstallDir() / "install.vemp", "");
  qtest::WriteFile(InstallDir() / "private/alice/cfg.xml", "alice");
  // the loader starts patcher and the terminal; the folder name carries the time
  qtest::WriteFile(InstallDir() / "LoaderCfg.xml",
                   "<LoaderCfg><quoteterm>quoteterm</quoteterm><LoadMainAtOnce>1</LoadMainAtOnce></LoaderCfg>");
  ASSERT_TRUE(StartLoader());
  ASSERT_TRUE(WaitFor([&] { return !Started().empty(); }));
  EXPECT_FALSE(fs::exists(InstallDir() / "install.vemp"));
  EXPECT_FALSE(fs::exists(InstallDir() / "private"));
  int moved = 0;
  for (const auto& e : fs::directory_iterator(InstallDir()))
    if (e.path().filename().string().rfind("private_", 0) == 0 && fs::exists(e.path() / "alice/cfg.xml")) ++moved;
  EXPECT_EQ(moved, 1);
}

}  // namespace

namespace {

TEST_F(UpdateChainTest, SelfpatchWaitsUntilPatcherHasEnded) {
  // a program named patcher that runs for a while
  fs::remove(InstallDir() / "patcher");
  fs::copy_file("/bin/sleep", InstallDir() / "patcher", fs::copy_options::overwrite_existing);
  qtest::WriteFile(InstallDir() / "patcher.d/DownLoad/own.res", "new own file");
  qtest::WriteFile(InstallDir() / "patcher.d/UpCoverFileList.xml",
                   "<XMLDATA><UPGRADE UpdateTime=\"t\"><File><Src>./patcher.d/DownLoad/own.res</Src>"
                   "<Dest>own.res</Dest></File></UPGRADE></XMLDATA>");
  const CString fake = qtstr::FromUtf8((InstallDir() / "patcher").string());
  ASSERT_TRUE(StartProgram(fake, u"8"));
  ASSERT_TRUE(WaitFor([&] { return Running("patcher") == 1; }));
  ASSERT_TRUE(StartProgram(qtstr::FromUtf8((InstallDir() / "selfpatch").string()), u"Loader=loader"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  if (Running("patcher") == 1) {
    EXPECT_FALSE(fs::exists(InstallDir() / "own.res")) << "copied while patcher runs";
  }
  // the copy may be under way when the file appears
  EXPECT_TRUE(WaitFor([&] { return qtest::ReadFile(InstallDir() / "own.res") == "new own file"; }))
      << qtest::ReadFile(InstallDir() / "own.res");
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(InstallDir() / "patcher.d/UpCoverFileList.xml"); }));
}

}  // namespace
