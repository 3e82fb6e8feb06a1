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
#include <memory>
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
  void EndInstallationPrograms() { ForInstallationPrograms([](int pid, const std::string&) { ::kill(pid, SIGTERM); }); }
  // the id of a program of the installation that runs now, or 0
  int Pid(const char* name) {
    int found = 0;
    ForInstallationPrograms([&](int pid, const std::string& exe) {
      if (fs::path(exe).filename() == name) found = pid;
    });
    return found;
  }
  template <class Fn>
  void ForInstallationPrograms(Fn fn) {
    std::error_code ec;
    const std::string dir = fs::weakly_canonical(InstallDir(), ec).string() + "/";
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
      const std::string pid = e.path().filename().string();
      if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ec2;
      const std::string exe = fs::read_symlink(e.path() / "exe", ec2).string();
      if (!ec2 && exe.compare(0, dir.size(), dir) == 0) fn(std::stoi(pid), exe);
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
  m_server.AddFile({"patcher.res", "patcher's own", "", 2});
  m_server.AddFile({"data\\b.dat", "main file", "", 1});
  m_server.SetForceUpdate(true);
  m_server.Publish();
  ASSERT_TRUE(StartLoader());
  ASSERT_TRUE(WaitFor([&] { return !Started().empty(); })) << "the terminal never started";
  EXPECT_EQ(qtest::ReadFile(InstallDir() / "patcher.res"), "patcher's own");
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

namespace {

// A forced update stopped short leaves the installation as the patcher left it; the next start of the
// loader rolls the apply forward and ends in the running terminal.
TEST_F(UpdateChainTest, ForcedUpdateKilledAtEachPhaseEndsInTheTerminalAtTheNextStart) {
  struct Row {
    const char* phase;
    const char* held;  // the download the patcher is killed on
    bool busyFile;     // b.dat cannot be replaced: killed while it applies
    bool upToDate;     // a list republished with a new time and the files as installed
    bool loaderFile;   // the list has a file the loader puts in place
  };
  const Row rows[] = {
      {"download", "/files/data/b.dat", false, false, false},
      {"apply", nullptr, true, false, false},
      {"save", "/files/ldr/c.dat", false, false, true},
      {"republished", nullptr, false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.phase);
    EndInstallationPrograms();
    ASSERT_TRUE(WaitFor([&] { return Running("patcher") + Running("loader") == 0; }));
    for (const char* p : {"data", "ldr", "patcher.d/DownLoad", "started.txt", "patcher.d/UpdateCoverFileList.xml",
                          "patcher.d/LoaderCoverFileList.xml"})
      fs::remove_all(InstallDir() / p);
    const char* body = row.upToDate ? "new " : "old ";
    qtest::WriteFile(InstallDir() / "data/a.dat", std::string(body) + "a");
    qtest::WriteFile(InstallDir() / "ldr/c.dat", std::string(body) + "c");
    if (row.busyFile)
      qtest::WriteFile(InstallDir() / "data/b.dat/in-use", "");
    else
      qtest::WriteFile(InstallDir() / "data/b.dat", std::string(body) + "b");
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateCfg.xml",
                     "<XMLDATA><UpdateTime>2026-11-01 08:00:00</UpdateTime><TipTime>0</TipTime></XMLDATA>");
    auto own = std::make_unique<peers::UpdateServerPeer>();
    peers::UpdateServerPeer& server = *own;
    ASSERT_TRUE(server.Start());
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateKey.pem", server.PublicKeyPem());
    qtest::WriteFile(InstallDir() / "patcher.d/UpdateAddr.xml",
                     "<XMLDATA><UpdateCfg><AppTitle>汇智终端</AppTitle></UpdateCfg><UPGRADEADDR><URL>" +
                         server.ListUrl() + "</URL></UPGRADEADDR></XMLDATA>");
    server.AddFile({"data\\a.dat", "new a", "", 1});
    server.AddFile({"data\\b.dat", "new b", "", 1});
    if (row.loaderFile) server.AddFile({"ldr\\c.dat", "new c", "", 0});
    server.SetForceUpdate(true);
    server.Publish();
    if (row.held) server.Http().Hold(row.held);
    if (!row.upToDate) {
      ASSERT_TRUE(StartLoader());
      if (row.held)
        ASSERT_TRUE(WaitFor([&] { return server.Http().Count(row.held) >= 1; }));
      else
        ASSERT_TRUE(WaitFor([&] { return qtest::ReadFile(InstallDir() / "data/a.dat") == "new a"; }));
      const int patcher = Pid("patcher");
      ASSERT_GT(patcher, 0);
      ::kill(patcher, SIGKILL);
      ASSERT_TRUE(WaitFor([&] { return Running("patcher") + Running("loader") == 0; }));
      if (row.held) server.Http().Release(row.held);
      if (row.busyFile) {
        // the file is free again at the next start
        fs::remove_all(InstallDir() / "data/b.dat");
        qtest::WriteFile(InstallDir() / "data/b.dat", "old b");
      }
      fs::remove(InstallDir() / "started.txt");
    }
    ASSERT_TRUE(StartLoader());
    ASSERT_TRUE(WaitFor([&] { return !Started().empty(); })) << "the terminal never started";
    ASSERT_TRUE(WaitFor([&] { return Running("patcher") + Running("loader") == 0; }));
    EXPECT_EQ(Started(), "Loader\n");
    for (const char* f : {"data/a.dat", "data/b.dat", row.loaderFile ? "ldr/c.dat" : "data/a.dat"})
      EXPECT_EQ(qtest::ReadFile(InstallDir() / f).substr(0, 4), "new ") << f;
    EXPECT_FALSE(fs::exists(InstallDir() / "patcher.d/UpdateCoverFileList.xml"));
    EXPECT_NE(qtest::ReadFile(InstallDir() / "patcher.d/UpdateCfg.xml").find("2026-12-01 08:00:00"), std::string::npos);
  }
}

}  // namespace
