// The real quoteterm program logs in by itself as the remembered guest
// against a loopback sign-on service and quote server: the files a start
// script writes (the guest's password only in a file of the user's own), and
// nothing else; the password is then remembered protected, in clear nowhere.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "ChildProgram.h"
#include "CodeFile.h"
#include "HttpServicePeer.h"
#include "Installation.h"
#include "QuoteServer.h"
#include "TempInstall.h"

namespace fs = std::filesystem;

namespace {

// The password as a start script keeps it: in a file of the user's own.
void WritePrivateFile(const fs::path& file, const std::string& text) {
  ASSERT_TRUE(qtest::WriteFile(file, text));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

// The remembered users file as the program keeps it, unscrambled.
std::string UsersFilePlain(const fs::path& file, const fs::path& copy) {
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  CCodeFile::DeCodeFile(CString(copy.u16string().c_str()), ECFTScrambledFile);
  return qtest::ReadFile(copy);
}

TEST(UnattendedProgram, TheRememberedGuestReachesTheMainFrame) {
  peers::HttpServicePeer signon;
  peers::QuoteServer quotes;
  // the service knows the guest: a wrong or cut password is refused
  signon.AddAccount("guest.demo", "made-at-start-1");
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  qtest::TempDir root;
  const fs::path dir = root / "inst";
  qinstall::T_Layout how;  // the installation scripts/run lays out, with the test's own guest
  how.programDir = qtest::ProgramDir();
  how.guest = "guest.demo";
  const std::string error = qinstall::LayOutInstallation(dir, {}, how);
  ASSERT_TRUE(error.empty()) << error;
  // the password is in no configuration file, only in the 0600 file the program is pointed at
  WritePrivateFile(dir / "config/guest.txt", "made-at-start-1\n");
  ASSERT_TRUE(qtest::WriteFile(dir / "config/sys_config.xml",
                               "<XMLDATA><APP appname=\"Ironbark\"/>"
                               "<CustomCfg defuser=\"guest.demo\" xmlfileUpdate=\"0\"/>"
                               "</XMLDATA>"));
  ASSERT_TRUE(qtest::WriteFile(dir / "config/server_info.xml",
                               "<XMLDATA><QuoteInfo><Server ServerName=\"Loopback\" ServerIp=\"" + signon.BaseUrl() +
                                   "\" ServerPort=\"" + std::to_string(quotes.Port()) + "\"/></QuoteInfo></XMLDATA>"));
  ASSERT_TRUE(qtest::WriteFile(dir / "config/user_info.xml",
                               "<XMLDATA><UserInfo><User UserName=\"guest.demo\" "
                               "bSave=\"1\" bLastUser=\"1\" ServerIndex=\"0\" bAutoLogin=\"1\"/></UserInfo></XMLDATA>"));
  ASSERT_TRUE(
      qtest::WriteFile(dir / "offlinedata/market_tree.xml",
                       "<XMLDATA><Market id=\"0\" cn=\"Testmark\"><Merch code=\"600001\" name=\"Plumtree Mills\"/>"
                       "</Market></XMLDATA>"));
  // the key that protects remembered passwords: the user's data folder, not the installation
  const fs::path data = root / "data";
  qtest::ChildProgram program({(dir / "quoteterm").string()},
                              {"QTERM_TRACE=1", "QTERM_REGISTRY_FILE=" + (dir / "registry.store").string(),
                               "QTERM_DEFAULT_PASSWORD_FILE=" + (dir / "config/guest.txt").string(),
                               "XDG_DATA_HOME=" + data.string()},
                              dir / "stderr.txt", qtest::ChildProgram::Output::Stderr, "QTERM_");
  ASSERT_TRUE(program.Started());
  EXPECT_TRUE(program.WaitForLog("main frame shown")) << program.Log();
  EXPECT_EQ(signon.Count("/customer/login"), 1);
  EXPECT_GE(quotes.RequestCount(2), 1);
  program.Terminate();
  // one private folder: the one of the user the sign-on named
  std::vector<std::string> folders;
  for (const fs::directory_entry& e : fs::directory_iterator(dir / "private")) folders.push_back(e.path().filename());
  EXPECT_EQ(folders, std::vector<std::string>{peers::HttpServicePeer::kLoginName});

  // remembered protected under the user's own key, in clear nowhere
  struct stat st {};
  ASSERT_EQ(::stat((data / "quoteterm/protect.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string users = UsersFilePlain(dir / "config/user_info.xml", root / "users-plain.xml");
  EXPECT_NE(users.find("UserPwd=\"qtprot1:"), std::string::npos) << users;
  EXPECT_EQ(users.find("made-at-start-1"), std::string::npos);
  for (const fs::path& f : fs::recursive_directory_iterator(dir)) {
    EXPECT_NE(f.filename(), "protect.key") << f;
    if (f.extension() == ".xml") {
      EXPECT_EQ(qtest::ReadFile(f).find("made-at-start-1"), std::string::npos) << f;
    }
  }
}

}  // namespace
