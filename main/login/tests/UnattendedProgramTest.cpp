// The real quoteterm program logs in by itself as the remembered guest
// against a loopback sign-on service and quote server: the files a start
// script writes, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProgram.h"
#include "HttpServicePeer.h"
#include "QuoteServer.h"
#include "TempInstall.h"

namespace fs = std::filesystem;

namespace {

TEST(UnattendedProgram, TheRememberedGuestReachesTheMainFrame) {
  peers::HttpServicePeer signon;
  peers::QuoteServer quotes;
  ASSERT_TRUE(signon.Start());
  ASSERT_TRUE(quotes.Start());
  qtest::TempDir root;
  const fs::path dir = root / "inst";
  fs::create_directories(dir);
  fs::copy_file(qtest::ProgramDir() / "quoteterm", dir / "quoteterm");
  for (const char* plugin : {"tidings.so", "signongate.so"})
    fs::create_symlink(qtest::ProgramDir() / plugin, dir / plugin);
  ASSERT_TRUE(qtest::WriteFile(dir / "config/sys_config.xml",
                               "<XMLDATA><APP appname=\"Ironbark\"/>"
                               "<CustomCfg defuser=\"guest.demo\" defpwd=\"made-at-start-1\" xmlfileUpdate=\"0\"/>"
                               "</XMLDATA>"));
  ASSERT_TRUE(qtest::WriteFile(dir / "config/server_info.xml",
                               "<XMLDATA><QuoteInfo><Server ServerName=\"Loopback\" ServerIp=\"" + signon.BaseUrl() +
                                   "\" ServerPort=\"" + std::to_string(quotes.Port()) + "\"/></QuoteInfo></XMLDATA>"));
  ASSERT_TRUE(
      qtest::WriteFile(dir / "config/user_info.xml",
                       "<XMLDATA><UserInfo><User UserName=\"guest.demo\" UserPwd=\"made-at-start-1\" "
                       "bSave=\"1\" bLastUser=\"1\" ServerIndex=\"0\" bAutoLogin=\"1\"/></UserInfo></XMLDATA>"));
  ASSERT_TRUE(
      qtest::WriteFile(dir / "offlinedata/market_tree.xml",
                       "<XMLDATA><Market id=\"0\" cn=\"Testmark\"><Merch code=\"600001\" name=\"Plumtree Mills\"/>"
                       "</Market></XMLDATA>"));
  qtest::ChildProgram program({(dir / "quoteterm").string()},
                              {"QTERM_TRACE=1", "QTERM_REGISTRY_FILE=" + (dir / "registry.store").string(),
                               "QTERM_PROTECT_KEY_FILE=" + (dir / "home/protect.key").string()},
                              dir / "stderr.txt", qtest::ChildProgram::Output::Stderr, "QTERM_");
  ASSERT_TRUE(program.Started());
  EXPECT_TRUE(program.WaitForLog("main frame shown")) << program.Log();
  EXPECT_EQ(signon.Count("/customer/login"), 1);
  EXPECT_GE(quotes.RequestCount(2), 1);
  program.Terminate();
}

}  // namespace
