// The real quoteterm program, started in temporary installations against a
// loopback quote server; termination requests reach it as WM_CLOSE.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>

#include "ChildProgram.h"
#include "CodeFile.h"
#include "CrashDump.h"
#include "DamagedConfig.h"
#include "InstanceGuard.h"
#include "Installation.h"
#include "QintorApp.h"
#include "QuoteServer.h"
#include "TempInstall.h"

namespace fs = std::filesystem;

namespace {

// The installation scripts/run lays out, with a configuration of the test's own.
void MakeInstallation(const fs::path& dir, uint16_t quotePort) {
  qinstall::T_Layout how;
  how.programDir = qtest::ProgramDir();
  const std::string error = qinstall::LayOutInstallation(dir, {}, how);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_TRUE(qtest::WriteFile(dir / "config/sys_config.xml",
                               "<XMLDATA><APP appname=\"Ironbark\"/><CustomCfg defuser=\"guest01\"/></XMLDATA>"));
  ASSERT_TRUE(
      qtest::WriteFile(dir / "config/server_info.xml",
                       "<XMLDATA><QuoteInfo><Server ServerName=\"Loopback\" ServerIp=\"127.0.0.1\" ServerPort=\"" +
                           std::to_string(quotePort) + "\"/></QuoteInfo></XMLDATA>"));
  ASSERT_TRUE(
      qtest::WriteFile(dir / "offlinedata/market_tree.xml",
                       "<XMLDATA><Market id=\"0\" cn=\"Testmark\"><Merch code=\"600001\" name=\"Plumtree Mills\"/>"
                       "</Market></XMLDATA>"));
}

// One run of the program; its standard error goes to a file beside it.
class CProgram {
 public:
  // its profile stays in the installation too; started from elsewhere, the
  // program makes its own folder the current one
  explicit CProgram(const fs::path& dir)
      : m_child({(dir / "quoteterm").string()},
                {"QTERM_TRACE=1", "QTERM_REGISTRY_FILE=" + (dir / "registry.store").string()},
                dir / ("stderr." + std::to_string(++s_serial) + ".txt")) {
    EXPECT_TRUE(m_child.Started());
  }
  // Waits (generously) for a line of its trace.
  bool WaitFor(const std::string& text) { return m_child.WaitForLog(text); }
  // Asks it to close and returns its exit status (-1: killed by a signal).
  int Close() { return m_child.Terminate(); }
  std::string Log() const { return m_child.Log(); }

 private:
  static inline int s_serial = 0;
  qtest::ChildProgram m_child;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(quotes.Start()); }
  peers::QuoteServer quotes;
  qtest::TempDir root;
};

TEST_F(ProgramTest, ReachesTheLogInStepAndClosesCleanly) {
  const fs::path dir = root / "one";
  MakeInstallation(dir, quotes.Port());
  // vipdata goes at every start, but not what a link inside it points at
  qtest::TempDir outside;
  ASSERT_TRUE(qtest::WriteFile(outside / "keep.txt", "kept"));
  ASSERT_TRUE(qtest::WriteFile(dir / "vipdata/old.dat", "x"));
  fs::create_directory_symlink(outside.path(), dir / "vipdata/link");

  CProgram program(dir);
  ASSERT_TRUE(program.WaitFor("log-in dialog shown")) << program.Log();
  EXPECT_FALSE(fs::exists(dir / "vipdata"));
  EXPECT_EQ(qtest::ReadFile(outside / "keep.txt"), "kept");
  EXPECT_TRUE(fs::is_directory(dir / "dump"));
  EXPECT_EQ(program.Close(), 0) << program.Log();
  EXPECT_TRUE(fs::is_empty(dir / "dump"));
  // the guard went with it
  CString name = CInstanceMutex::MakeName(CString((dir / "quoteterm").u16string().c_str()));
  int fd = ::open(CInstanceMutex::LockFilePath(dir.string(), name).c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

// A cut-off configuration file is kept aside and said so; the start goes on
// from the defaults (the program's own name, no remembered user).
TEST_F(ProgramTest, DamagedConfigurationFilesAreKeptAsideAndReported) {
  const fs::path dir = root / "damaged";
  MakeInstallation(dir, quotes.Port());
  const std::string cut = "<XMLDATA><APP appname=\"Ironbark\"/><CustomCfg defus";
  ASSERT_TRUE(qtest::WriteFile(dir / "config/sys_config.xml", cut));
  ASSERT_TRUE(qtest::WriteFile(dir / "config/user_info.xml", ""));
  CProgram program(dir);
  ASSERT_TRUE(program.WaitFor("log-in dialog shown")) << program.Log();
  const std::string log = program.Log();
  for (const char* name : {"sys_config.xml", "user_info.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(log.find(std::string("config/") + name + " cannot be read ("), std::string::npos) << log;
    EXPECT_NE(log.find("going on from the defaults"), std::string::npos) << log;
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir / "config"))
      if (e.path().filename().string().rfind(std::string(name) + ".damaged-", 0) == 0) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(qtest::ReadFile(kept[0]), std::string(name) == "sys_config.xml" ? cut : "");
  }
  EXPECT_FALSE(fs::exists(dir / "config/sys_config.xml"));
  EXPECT_EQ(program.Close(), 0) << program.Log();
}

// A remembered users file is scrambled at rest: a start keeps it as it is.
TEST_F(ProgramTest, AScrambledUsersFileIsKeptByTheStart) {
  const fs::path dir = root / "users";
  MakeInstallation(dir, quotes.Port());
  const fs::path users = dir / "config/user_info.xml";
  ASSERT_TRUE(qtest::WriteFile(users,
                               "<XMLDATA><UserInfo><User UserName=\"Ann Finch\" bLastUser=\"1\"/>"
                               "<User UserName=\"Bo Lindqvist\"/></UserInfo></XMLDATA>"));
  CCodeFile::SetScrambleKey(CCodeFile::kDefaultScrambleKey);
  ASSERT_EQ(CCodeFile::EnCodeFile(CString(users.u16string().c_str()), ECFTScrambledFile), 1u);
  CCodeFile::ClearScrambleKey();
  const std::string scrambled = qtest::ReadFile(users);
  CProgram program(dir);
  ASSERT_TRUE(program.WaitFor("log-in dialog shown")) << program.Log();
  EXPECT_EQ(program.Log().find("cannot be read"), std::string::npos) << program.Log();
  EXPECT_EQ(qtest::ReadFile(users), scrambled);
  for (const auto& e : fs::directory_iterator(dir / "config"))
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
  EXPECT_EQ(program.Close(), 0) << program.Log();
}

// A configuration file nested deeper than any reader takes is kept aside as
// damaged, never handed to TinyXML's recursion.
TEST(DamagedConfig, ADeeplyNestedFileIsKeptAside) {
  qtest::TempDir dir;
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a b=\"/>\">";
  const fs::path file = dir / "sys_config.xml";
  ASSERT_TRUE(qtest::WriteFile(file, "<?x >" + deep + "?>"));
  testing::internal::CaptureStderr();
  const std::vector<T_DamagedConfig> damaged = KeepDamagedConfigFiles({file.string()});
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(damaged.size(), 1u) << said;
  EXPECT_EQ(damaged[0].m_StrError, "nested too deeply");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(qtest::ReadFile(damaged[0].m_StrKept), "<?x >" + deep + "?>");
}

TEST_F(ProgramTest, OneInstancePerFolder) {
  const fs::path first = root / "first", second = root / "second";
  MakeInstallation(first, quotes.Port());
  MakeInstallation(second, quotes.Port());
  CProgram a(first);
  ASSERT_TRUE(a.WaitFor("log-in dialog shown")) << a.Log();
  CProgram again(first);
  // in the installation's simplified characters (关闭, not 關閉)
  ASSERT_TRUE(again.WaitFor("message box: 很抱歉,程序正在退出中！您也可以在任务管理器中关闭它！")) << again.Log();
  EXPECT_EQ(again.Close(), 0);  // the box closes, the start ends
  EXPECT_EQ(again.Log().find("log-in"), std::string::npos);
  CProgram b(second);
  EXPECT_TRUE(b.WaitFor("log-in dialog shown")) << b.Log();
  EXPECT_EQ(b.Close(), 0);
  EXPECT_EQ(a.Close(), 0);
}

// An installation the program cannot write in (its guard's lock file cannot
// be made) is said to be one, with its folder; it is not taken for a second
// instance, and the start ends.
TEST_F(ProgramTest, AnInstallationThatCannotBeWrittenIsSaidToBeOne) {
  const fs::path dir = root / "unwritable";
  MakeInstallation(dir, quotes.Port());
  // (the tests may run as root, whom a read-only folder does not stop: a folder where the lock file goes)
  const CString name = CInstanceMutex::MakeName(CString((dir / "quoteterm").u16string().c_str()));
  fs::create_directories(CInstanceMutex::LockFilePath(dir.string(), name));
  CProgram program(dir);
  // in the installation's simplified characters (无法, not 無法)
  ASSERT_TRUE(program.WaitFor("message box: 很抱歉,程序所在的文件夹无法写入")) << program.Log();
  const std::string log = program.Log();
  EXPECT_NE(log.find("the installation folder " + dir.string() + " cannot be written"), std::string::npos) << log;
  EXPECT_NE(log.find(dir.string(), log.find("message box:")), std::string::npos) << log;
  EXPECT_EQ(log.find("正在退出中"), std::string::npos) << log;
  EXPECT_EQ(program.Close(), 0);
  EXPECT_EQ(program.Log().find("log-in"), std::string::npos);
}

// The test's current folder for the time of one start (the program inherits it).
class CStartedFrom {
 public:
  explicit CStartedFrom(const fs::path& folder) : m_old(fs::current_path()) { fs::current_path(folder); }
  ~CStartedFrom() { fs::current_path(m_old); }

 private:
  fs::path m_old;
};

// The program works in its own folder whatever folder it is started from: a
// folder whose name differs only in case is another folder, and a path of any
// length is taken whole (the vipdata of the folder it works in goes).
TEST_F(ProgramTest, WorksInItsOwnFolderWhereverItIsStartedFrom) {
  struct Case {
    const char* label;
    fs::path dir, from;
  };
  fs::path deep = root / "deep";
  for (int i = 0; i < 3; ++i) deep /= std::string(100, static_cast<char>('a' + i));
  const std::vector<Case> cases = {{"other case", root / "Inst", root / "INST"},
                                   {"long path", deep / "inst", root.path()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MakeInstallation(c.dir, quotes.Port());
    ASSERT_TRUE(qtest::WriteFile(c.dir / "vipdata/old.dat", "x"));
    // every other folder on the way keeps its own
    std::vector<fs::path> others = {c.from};
    for (fs::path p = c.dir.parent_path(); p != root.path() && p.has_relative_path(); p = p.parent_path())
      others.push_back(p);
    for (const fs::path& o : others) ASSERT_TRUE(qtest::WriteFile(o / "vipdata/keep.dat", "kept")) << o;
    std::unique_ptr<CProgram> program;
    {
      CStartedFrom here(c.from);
      program = std::make_unique<CProgram>(c.dir);
    }
    ASSERT_TRUE(program->WaitFor("log-in dialog shown")) << program->Log();
    EXPECT_FALSE(fs::exists(c.dir / "vipdata"));
    EXPECT_TRUE(fs::is_directory(c.dir / "dump"));
    for (const fs::path& o : others) {
      EXPECT_EQ(qtest::ReadFile(o / "vipdata/keep.dat"), "kept") << o;
      EXPECT_FALSE(fs::exists(o / "dump")) << o;
    }
    EXPECT_EQ(program->Close(), 0) << program->Log();
  }
}

TEST(CrashDump, OneDumpPerCrash) {
  qtest::TempDir dir;
  const fs::path dumps = dir / "dump";
  fs::create_directories(dumps);
  EXPECT_EXIT(
      {
        InstallCrashDumpHandler(dumps.string());
        // a real fault at an address no sanitizer checks before the store
        volatile uintptr_t where = 8;
        *reinterpret_cast<volatile int*>(where) = 1;
      },
      ::testing::KilledBySignal(SIGSEGV), "quoteterm: SIGSEGV, crash report written to /.*/dump/[0-9-]+\\.dmp");
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dumps)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                               std::regex(R"(\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2,3}-\d{2}\.dmp)")))
      << files[0];
  EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const std::string text = qtest::ReadFile(files[0]);
  EXPECT_NE(text.find("signal 11 SIGSEGV"), std::string::npos);
  EXPECT_NE(text.find("address 0x8\n"), std::string::npos);
  EXPECT_NE(text.find("stack\n  0x"), std::string::npos);
  EXPECT_EQ(MakeDumpFileName(2020, 1, 2, 3, 4, 5, 6, 142), "2020-01-02-03-04-05-06-42.dmp");
}

TEST(Restart, StartsAloneWithoutArguments) {
  qtest::TempDir dir;
  const fs::path script = dir / "probe.sh";
  const fs::path out = dir / "out.txt";
  ASSERT_TRUE(qtest::WriteFile(script, "#!/bin/sh\n{ echo \"args $#\"; ls /proc/$$/fd; } > '" + out.string() +
                                           ".part'\nmv '" + out.string() + ".part' '" + out.string() + "'\n"));
  fs::permissions(script, fs::perms::owner_all);
  // not close-on-exec, and above the shell's own (dash keeps the script and
  // a saved output at 10 and up)
  const int opened = ::open(script.c_str(), O_RDONLY);
  ASSERT_GE(opened, 3);
  const int leaked = ::fcntl(opened, F_DUPFD, 100);
  ::close(opened);
  ASSERT_GE(leaked, 100);
  EXPECT_FALSE(SpawnProgramAlone("probe.sh"));  // only absolute paths
  ASSERT_TRUE(SpawnProgramAlone(script.string()));
  ::close(leaked);
  for (int i = 0; i < 1200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string text = qtest::ReadFile(out);
  EXPECT_EQ(text.rfind("args 0\n", 0), 0u) << text;
  // the shell's own descriptors only: 0, 1, 2 and the one ls opens
  EXPECT_EQ(text.find("\n" + std::to_string(leaked) + "\n"), std::string::npos) << text;
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace
