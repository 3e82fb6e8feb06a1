/*
 * Runs selfpatch's dialog while a process named patcher refuses to end, and checks that it gives
 * up without copying anything. The dialog is modal, so the list, the command line, the box's
 * answer and the fast clock are all set before DoModal, and the results are read from the message
 * box log and the folder afterwards.
 */
#include "SelfpatchDlg.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "Clock.h"
#include "MessageBox.h"
#include "TempInstall.h"
#include "UpdateCommon.h"

extern char** environ;

namespace {

class SelfpatchDlgTest : public qtest::TempInstallTest {
 protected:
  void TearDown() override {
    // The guard matters: kill with -1 would signal every process it may reach. waitpid then
    // collects the child before its folder is removed.
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
    }
    qtclock::Reset();
    SetProgramFolderForTest(CString());
    SetOwnCommandLine(0, nullptr);
    QtClearMessageBoxScript();
    QtClearMessageBoxLog();
    qtest::TempInstallTest::TearDown();
  }
  pid_t m_pid = -1;
};

TEST_F(SelfpatchDlgTest, GivesUpWithAMessageWhenPatcherNeverEnds) {
  SetProgramFolderForTest(qtstr::FromUtf8(InstallDir().string()));
  // a patcher that runs on: a program of that name in the installation
  std::filesystem::copy_file("/bin/sleep", InstallDir() / "patcher", std::filesystem::copy_options::overwrite_existing);
  // The copied sleep runs for 600 seconds, far longer than the test needs.
  std::string exe = (InstallDir() / "patcher").string(), arg = "600";
  char* argv[] = {exe.data(), arg.data(), nullptr};
  ASSERT_EQ(posix_spawn(&m_pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);
  qtest::WriteFile(InstallDir() / "patcher.d/DownLoad/own.res", "new");
  qtest::WriteFile(InstallDir() / "patcher.d/UpCoverFileList.xml",
                   "<XMLDATA><UPGRADE UpdateTime=\"t\"><File><Src>./patcher.d/DownLoad/own.res</Src>"
                   "<Dest>own.res</Dest></File></UPGRADE></XMLDATA>");
  // Argument 0 is the program, so "Loader=loader" is the token the dialog reads as its restart
  // argument.
  std::string self = "selfpatch", first = "Loader=loader";
  char* cmd[] = {self.data(), first.data()};
  SetOwnCommandLine(2, cmd);
  QtScriptMessageBox(IDOK, u"超时");
  // the wait's limit on the layer's clock, run fast
  qtclock::SetSpeed(2000);
  CselfpatchDlg dlg;
  dlg.DoModal();
  qtclock::Reset();
  const auto log = QtMessageBoxLog();
  // Exactly one box: the timer was stopped before it opened.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find(u"超时"), std::u16string::npos);
  EXPECT_EQ(dlg.m_StrRestartArg, u"Loader=loader selfpatch");
  EXPECT_FALSE(std::filesystem::exists(InstallDir() / "own.res")) << "nothing is copied over a running patcher";
  // The list is kept, so a later start can still apply it.
  EXPECT_TRUE(std::filesystem::exists(InstallDir() / "patcher.d/UpCoverFileList.xml"));
}

}  // namespace
