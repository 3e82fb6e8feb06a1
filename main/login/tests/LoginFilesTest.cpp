// The log-in road's files and rules, on real files in a temporary
// installation: the server list, the remembered users (scrambled, passwords
// protected), the proxy settings, the password value, the ping output and
// the flow rates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "CodeFile.h"
#include "DataProtect.h"
#include "Digests.h"
#include "FileSystem.h"
#include "LoginFiles.h"
#include "PathFactory.h"
#include "TempInstall.h"

namespace {

std::string FilesU8(const CString& s) { return qtstr::ToUtf8(s); }

class LoginFiles : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    ::setenv("QTERM_PROTECT_KEY_FILE", (InstallDir() / "home/protect.key").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("QTERM_PROTECT_KEY_FILE");
    qtest::TempInstallTest::TearDown();
  }
  std::filesystem::path Path(const CString& p) { return std::filesystem::path(FilesU8(p)); }
  // The users file as it is at rest, and unscrambled.
  std::string UsersAtRest() { return qtest::ReadFile(RealPath(CPathFactory::GetUserInfoPath())); }
  // the file as the layer finds it (whatever the case of its folders)
  std::filesystem::path RealPath(const CString& p) {
    for (auto& e : std::filesystem::recursive_directory_iterator(InstallDir()))
      if (e.path().filename() == Path(p).filename()) return e.path();
    return Path(p);
  }
  std::string UsersPlain() {
    const auto copy = InstallDir() / "plain-copy.xml";
    std::filesystem::copy_file(RealPath(CPathFactory::GetUserInfoPath()), copy,
                               std::filesystem::copy_options::overwrite_existing);
    CCodeFile::DeCodeFile(CString(copy.u16string().c_str()), ECFTScrambledFile);
    return qtest::ReadFile(copy);
  }
};

TEST(LoginPassword, ThirtyTwoCharactersGoAsTheyAreAnyOtherLengthAsItsDigest) {
  auto md5 = [](const std::string& s) {
    T_Md5Context c;
    Md5Init(&c);
    Md5Update(&c, reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
    unsigned char d[16];
    Md5Final(&c, d);
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    return std::string(hex);
  };
  for (int n : {31, 32, 33, 100}) {
    const std::string typed(n, 'k');
    const CString value = MakeLoginPasswordValue(qtstr::FromUtf8(typed));
    EXPECT_EQ(FilesU8(value), n == 32 ? typed : md5(typed)) << n;
    EXPECT_EQ(value.GetLength(), 32) << n;
  }
  // a long non-ASCII password is hashed too (never an empty value)
  const CString wide(u"密码密码密码密码密码密码密码密码密码密码");  // 60 UTF-8 bytes
  EXPECT_EQ(FilesU8(MakeLoginPasswordValue(wide)), md5(FilesU8(wide)));
  EXPECT_EQ(FilesU8(MakeLoginPasswordValue(u"abc")), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(LoginFiles, TheServerListReadsItsEdgeCases) {
  ASSERT_TRUE(qtest::WriteFile(
      Path(CPathFactory::GetServerInfoPath()),
      "<XMLDATA><QuoteInfo><Server ServerName=\"北站甲\" ServerIp=\"10.0.0.1\" ServerPort=\"8001\"/>"
      "<Other ServerName=\"x\" ServerIp=\"y\" ServerPort=\"1\"/>"
      "<Server ServerName=\"no port\" ServerIp=\"10.0.0.2\"/>"
      "<Server ServerName=\"Delta\" ServerIp=\"http://10.0.0.3:81/x\" ServerPort=\"8003\" ServerNetType=\"2\"/>"
      "<Server ServerName=\"last no port\" ServerIp=\"10.0.0.4\"/></QuoteInfo>"
      "<BackupServerPort><Server ServerPort=\"9001\"/><Server/><Server ServerPort=\"9002\"/></BackupServerPort>"
      "<MessageInfo><Srv ServerIp=\"10.9.9.9\" ServerPort=\"7001.9\"/></MessageInfo>"
      "<CalendarTipInfo><Tip IP=\"cal.example\"/></CalendarTipInfo></XMLDATA>"));
  CArray<T_HostInfo, T_HostInfo&> hosts;
  std::vector<int32_t> ports;
  int32_t found = 0;
  CQintorDoc doc;
  ReadServerListFile(hosts, ports, &doc, found);
  ASSERT_EQ(hosts.GetSize(), 2);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(hosts[0].m_StrName, CString(u"北站甲"));
  EXPECT_EQ(hosts[0].m_iNetType, 1);
  EXPECT_EQ(hosts[1].m_iNetType, 2);
  EXPECT_EQ(HostOfAddress(hosts[1].m_StrAddress), CString(u"10.0.0.3"));
  EXPECT_EQ(HostOfAddress(u"10.0.0.1"), CString(u"10.0.0.1"));
  EXPECT_EQ(ports, (std::vector<int32_t>{9001, 9002}));
  EXPECT_EQ(doc.GetMessageServerAddress(), CString(u"10.9.9.9"));
  EXPECT_EQ(doc.GetMessageServerPort(), 7001);
  EXPECT_EQ(doc.GetCalendarTipAddress(), "cal.example");

  // no QuoteInfo: the message server still goes to the document, no server is found
  ASSERT_TRUE(qtest::WriteFile(Path(CPathFactory::GetServerInfoPath()),
                               "<XMLDATA><MessageInfo><S ServerIp=\"10.1.1.1\"/></MessageInfo></XMLDATA>"));
  CQintorDoc doc2;
  ReadServerListFile(hosts, ports, &doc2, found);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(hosts.IsEmpty());
  EXPECT_EQ(doc2.GetMessageServerAddress(), CString(u"10.1.1.1"));
  EXPECT_EQ(DefaultHostInfo().m_StrName, CString(u"DefaultHost"));
  EXPECT_EQ(DefaultHostInfo().m_iPort, 32111);
  // an empty ServerIp leaves the message server unset
  ASSERT_TRUE(qtest::WriteFile(Path(CPathFactory::GetServerInfoPath()),
                               "<XMLDATA><MessageInfo><S ServerIp=\"\"/></MessageInfo></XMLDATA>"));
  CQintorDoc doc3;
  ReadServerListFile(hosts, ports, &doc3, found);
  EXPECT_EQ(doc3.m_bMessageAddressSet, 0);
}

TEST_F(LoginFiles, RememberedUsersRoundTripScrambledWithProtectedPasswords) {
  std::filesystem::remove(RealPath(CPathFactory::GetUserInfoPath()));  // not even the demo guest
  CArray<T_UsersInfo, T_UsersInfo&> users;
  EXPECT_EQ(ReadUsersFile(users), 0);  // no file yet
  T_UsersInfo first;
  first.m_StrUserName = u"Ann \"&< Finch";
  first.m_StrPassword = u"pw-ann-51";
  first.m_bSave = 1;
  first.m_iServerIndex = 1;
  first.m_bAutoLogin = 1;
  first.m_bShowScToolBar = 1;
  ASSERT_EQ(StoreUserToFile(first, 3), 1);
  // at rest: scrambled, and the password in no readable form
  EXPECT_EQ(UsersAtRest().find("XMLDATA"), std::string::npos);
  const std::string plain = UsersPlain();
  EXPECT_NE(plain.find("data=\"UserInfo\""), std::string::npos);
  EXPECT_EQ(plain.find("pw-ann-51"), std::string::npos);
  EXPECT_NE(plain.find("UserPwd=\"qtprot1:"), std::string::npos);
  EXPECT_NE(plain.find("EnvIndex=\"1\""), std::string::npos);

  T_UsersInfo second;
  second.m_StrUserName = u"Bo Lindqvist";
  second.m_StrPassword = u"not-kept";
  second.m_bSave = 0;
  second.m_iServerIndex = 7;  // outside the list: stored as 0
  ASSERT_EQ(StoreUserToFile(second, 3), 1);
  ASSERT_EQ(ReadUsersFile(users), 1);
  ASSERT_EQ(users.GetSize(), 2);
  EXPECT_EQ(users[0].m_StrUserName, first.m_StrUserName);
  EXPECT_EQ(users[0].m_StrPassword, CString(u"pw-ann-51"));
  EXPECT_EQ(users[0].m_bLastUser, 0);
  EXPECT_EQ(users[0].m_iServerIndex, 1);
  EXPECT_EQ(users[0].m_iEnvIndex, 1);
  EXPECT_EQ(users[0].m_bShowScToolBar, 1);
  EXPECT_EQ(users[1].m_bLastUser, 1);
  EXPECT_TRUE(users[1].m_StrPassword.IsEmpty());
  EXPECT_EQ(users[1].m_bSave, 0);
  EXPECT_EQ(users[1].m_iServerIndex, 0);
  EXPECT_EQ(users[1].m_iEnvIndex, 1);  // appended
  EXPECT_EQ(UsersPlain().find("bShowScToolBar", UsersPlain().find("Bo Lindqvist")), std::string::npos);

  // the first signs on again: last user once more, EnvIndex 0, tool-bar switch kept
  first.m_bShowScToolBar = 0;
  ASSERT_EQ(StoreUserToFile(first, 3), 1);
  ASSERT_EQ(ReadUsersFile(users), 1);
  EXPECT_EQ(users[0].m_bLastUser, 1);
  EXPECT_EQ(users[0].m_iEnvIndex, 0);
  EXPECT_EQ(users[0].m_bShowScToolBar, 1);
  EXPECT_EQ(users[1].m_bLastUser, 0);

  EXPECT_EQ(UpdateUserScToolBar(u"Bo Lindqvist", 1), 1);
  EXPECT_EQ(UpdateUserAutoLogin(u"Nobody Here", 1), 0);
  EXPECT_TRUE(SaveUserServerIndex(u"Bo Lindqvist", 2, 3));
  ASSERT_EQ(ReadUsersFile(users), 1);
  EXPECT_EQ(users[1].m_bShowScToolBar, 1);
  EXPECT_EQ(users[1].m_iServerIndex, 2);
  EXPECT_EQ(UsersAtRest().find("XMLDATA"), std::string::npos);  // still scrambled
}

TEST_F(LoginFiles, APlainOldUsersFileIsStillRead) {
  ASSERT_TRUE(qtest::WriteFile(Path(CPathFactory::GetUserInfoPath()),
                               "<XMLDATA><UserInfo><User UserName=\"\"/><User UserName=\"Cid\" UserPwd=\"old-plain\" "
                               "bSave=\"1\" bLastUser=\"1\"><R Code=\"12\" Name=\"lvl2\"/><R Code=\"3\"/></User>"
                               "</UserInfo></XMLDATA>"));
  CArray<T_UsersInfo, T_UsersInfo&> users;
  ASSERT_EQ(ReadUsersFile(users), 1);
  ASSERT_EQ(users.GetSize(), 1);
  EXPECT_EQ(users[0].m_StrPassword, CString(u"old-plain"));
  ASSERT_EQ(users[0].m_aRights.size(), 1u);
  EXPECT_EQ(users[0].m_aRights[0].funId, 12);
  EXPECT_EQ(UsersAtRest().find("XMLDATA"), std::string::npos);  // scrambled after the read
}

// A users file that no longer reads is kept beside under a name of its own and
// said so before a new file takes its place; the next stores add to the new one.
TEST_F(LoginFiles, AnUnreadableUsersFileIsKeptBesideBeforeANewOneIsWritten) {
  const std::string cut = "<XMLDATA><UserInfo><User UserName=\"Ann\" bSave=\"1\"/><User UserName=\"Bo";
  // the installation's users file, where the layer finds it
  const std::filesystem::path file = qtsys::NativePath(CPathFactory::GetUserInfoPath().GetString());
  ASSERT_TRUE(qtest::WriteFile(file, cut));
  T_UsersInfo cid;
  cid.m_StrUserName = u"Cid Marsh";
  testing::internal::CaptureStderr();
  ASSERT_EQ(StoreUserToFile(cid, 1), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  auto keptCopies = [&] {
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(RealPath(CPathFactory::GetUserInfoPath()).parent_path()))
      if (e.path().filename().string().rfind("user_info.xml.damaged-", 0) == 0) kept.push_back(e.path());
    return kept;
  };
  const std::vector<std::filesystem::path> kept = keptCopies();
  ASSERT_EQ(kept.size(), 1u) << said;
  EXPECT_EQ(qtest::ReadFile(kept[0]), cut);
  EXPECT_NE(said.find("user_info.xml cannot be read"), std::string::npos) << said;
  EXPECT_NE(said.find(kept[0].filename().string()), std::string::npos) << said;
  // the new file holds the account stored, and a second one is added to it
  T_UsersInfo dee;
  dee.m_StrUserName = u"Dee Holm";
  ASSERT_EQ(StoreUserToFile(dee, 1), 1);
  CArray<T_UsersInfo, T_UsersInfo&> users;
  ASSERT_EQ(ReadUsersFile(users), 1);
  ASSERT_EQ(users.GetSize(), 2);
  EXPECT_EQ(users[0].m_StrUserName, cid.m_StrUserName);
  EXPECT_EQ(users[1].m_StrUserName, dee.m_StrUserName);
  EXPECT_EQ(keptCopies().size(), 1u);
}

TEST_F(LoginFiles, TheProxyFileLayoutWithAProtectedPasswordAndAPlainOneStillRead) {
  T_ProxySetting s;
  s.m_iKind = 3;
  s.m_StrAddress = u"代理.example";
  s.m_iPort = 1080;
  s.m_StrUserName = u"Dee \"&<";
  s.m_StrPassword = u"proxy-pw-9";
  ASSERT_TRUE(SaveProxyFile(u"Dee", 1, s, 1));
  const std::string text = qtest::ReadFile(RealPath(CPathFactory::GetProxyInfoPath(u"Dee")));
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
      "<XMLDATA version=\"1.0\" app= \"qintor\" data=\"ProxyInfo\">\n"
      "<ProxyInfo><Proxy  bUseProxy=\"1\" ProxyType=\"3\" ProxyAddress=\"代理.example\" ProxyPort=\"1080\" "
      "ProxyUserName=\"Dee &quot;&amp;&lt;\" ProxyUserPwd=\"qtprot1:";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string tail = "\" GreenChannel=\"1\"/>\n</ProxyInfo></XMLDATA>";
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.find("proxy-pw-9"), std::string::npos);
  T_ProxySetting back;
  int32_t use = 0, green = 0;
  ASSERT_TRUE(ReadProxyFile(u"Dee", back, use, green));
  EXPECT_EQ(back.m_StrPassword, CString(u"proxy-pw-9"));
  EXPECT_EQ(back.m_StrUserName, s.m_StrUserName);
  EXPECT_EQ(back.m_StrAddress, s.m_StrAddress);
  EXPECT_EQ(use, 1);
  EXPECT_EQ(green, 1);

  struct Case {
    const char* xml;
    bool ok;
  } cases[] = {
      {"<X><ProxyInfo><Proxy bUseProxy=\"0\" ProxyType=\"1\" ProxyAddress=\"h\" ProxyPort=\"8080\" "
       "ProxyUserPwd=\"plain-old\"/></ProxyInfo></X>",
       true},
      {"<X><ProxyInfo><Proxy bUseProxy=\"0\" ProxyType=\"1\" ProxyAddress=\"h\"/></ProxyInfo></X>", false},
      {"<X><Other/><ProxyInfo/></X>", false},
      {"<X><ProxyInfo><Proxy", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(qtest::WriteFile(Path(CPathFactory::GetProxyInfoPath(u"Eve")), c.xml));
    T_ProxySetting got;
    got.m_iPort = -5;
    EXPECT_EQ(ReadProxyFile(u"Eve", got, use, green), c.ok) << c.xml;
    if (c.ok) {
      EXPECT_EQ(got.m_StrPassword, CString(u"plain-old"));
      EXPECT_EQ(got.m_iPort, 8080);
      EXPECT_TRUE(got.m_StrUserName.IsEmpty());
      EXPECT_EQ(green, 0);
    } else {
      EXPECT_EQ(got.m_iPort, -5);  // nothing taken over
    }
  }
  EXPECT_FALSE(ReadProxyFile(u"", back, use, green));
}

TEST(NetworkTest, PingOutputsAndTheSpeedBands) {
  struct Case {
    const char* out;
    T_PingOutcome::Kind kind;
    long ms;
  } cases[] = {
      {"PING h (10.0.0.1) 56(84) bytes of data.\n64 bytes from 10.0.0.1: icmp_seq=1 ttl=64 time=13.2 ms\n\n"
       "--- h ping statistics ---\n1 packets transmitted, 1 received, 0% packet loss, time 0ms\n"
       "rtt min/avg/max/mdev = 12.000/13.200/15.000/0.000 ms\n",
       T_PingOutcome::Kind::Measured, 13},
      {"1 packets transmitted, 0 received, 100% packet loss, time 0ms\n", T_PingOutcome::Kind::TimedOut, 0},
      {"ping: nohost.invalid: Name or service not known\n", T_PingOutcome::Kind::Failed, 0},
      {"Packets: Sent = 1, Received = 1\nMinimum = 12ms, Maximum = 15ms, Average = 13ms\n",
       T_PingOutcome::Kind::Measured, 13},
      {"最短 = 12ms，最长 = 15ms，平均 = 13ms\n", T_PingOutcome::Kind::Measured, 13},
      {"Request timed out.\n", T_PingOutcome::Kind::TimedOut, 0},
  };
  for (const Case& c : cases) {
    const T_PingOutcome o = ParsePingOutput(c.out);
    EXPECT_EQ(o.kind, c.kind) << c.out;
    EXPECT_EQ(o.lMs, c.ms) << c.out;
  }
  const std::pair<long, const char16_t*> bands[] = {{49, u"较快"}, {50, u"快"},  {99, u"快"},
                                                    {100, u"慢"},  {149, u"慢"}, {150, u"较慢"}};
  for (auto [ms, text] : bands) EXPECT_EQ(SpeedRating(ms), CString(text)) << ms;
  // hosts that could pass as options or carry shell text never reach the program
  for (const char* bad : {"", "-f", "a b", "h;rm", "$(x)", "h\n"}) EXPECT_FALSE(IsValidPingHost(bad)) << bad;
  EXPECT_TRUE(IsValidPingHost("10.0.0.1"));
  EXPECT_TRUE(IsValidPingHost(std::string(69, 'a')));
  EXPECT_FALSE(IsValidPingHost(std::string(70, 'a')));
}

TEST(NetworkTest, ThePingProgramRunsWithArgvAndItsOutputIsRead) {
  qtest::TempDir dir;
  const auto script = dir / "fakeping";
  // prints its arguments the way the real one prints a reply
  ASSERT_TRUE(qtest::WriteFile(script,
                               "#!/bin/sh\necho \"args: $*\"\n"
                               "echo 'rtt min/avg/max/mdev = 40.1/48.6/51.0/1.0 ms'\n"));
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ::setenv("QTERM_PING_PROGRAM", script.c_str(), 1);
  const T_PingOutcome o = PingByProcess("127.0.0.1");
  EXPECT_EQ(o.kind, T_PingOutcome::Kind::Measured);
  EXPECT_EQ(o.lMs, 49);
  EXPECT_EQ(PingByProcess("x;touch " + (dir / "made").string()).kind, T_PingOutcome::Kind::Failed);
  EXPECT_FALSE(std::filesystem::exists(dir / "made"));
  ::unsetenv("QTERM_PING_PROGRAM");
}

TEST(NetFlow, RatesInKilobytesPerSecond) {
  EXPECT_EQ(FormatFlow(10240, 10), CString(u"10240B (1.00KB/S)"));
  EXPECT_EQ(FormatFlow(0, 0), CString(u"0B (0.00KB/S)"));
  EXPECT_EQ(FormatFlow(5000, 0), CString(u"5000B (0.00KB/S)"));
  EXPECT_EQ(FormatFlow(1536, 1), CString(u"1536B (1.50KB/S)"));
}

TEST_F(LoginFiles, TheDefaultPasswordComesOnlyFromTheUsersOwnPrivateFile) {
  const auto file = InstallDir() / "home/guest.txt";
  struct Case {
    const char* name;
    std::string text;
    std::filesystem::perms mode;
    const char16_t* password;
  } cases[] = {
      {"the first line", "7f3a9c01e2\nmore\n", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
       u"7f3a9c01e2"},
      {"others may read it", "7f3a9c01e2\n", std::filesystem::perms::owner_all | std::filesystem::perms::others_read,
       u""},
      {"the group may read it", "7f3a9c01e2", std::filesystem::perms::owner_read | std::filesystem::perms::group_read,
       u""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(qtest::WriteFile(file, c.text));
    std::filesystem::permissions(file, c.mode);
    ::setenv("QTERM_DEFAULT_PASSWORD_FILE", file.c_str(), 1);
    EXPECT_EQ(ReadDefaultPasswordFile(), CString(c.password)) << c.name;
  }
  // a link to such a file, a missing file and no setting give nothing
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(file, InstallDir() / "home/link.txt");
  for (const std::string& named : {(InstallDir() / "home/link.txt").string(), (InstallDir() / "home/none").string()}) {
    ::setenv("QTERM_DEFAULT_PASSWORD_FILE", named.c_str(), 1);
    EXPECT_TRUE(ReadDefaultPasswordFile().IsEmpty()) << named;
  }
  ::unsetenv("QTERM_DEFAULT_PASSWORD_FILE");
  EXPECT_TRUE(ReadDefaultPasswordFile().IsEmpty());
}

TEST_F(LoginFiles, ABadKeyFileIsToldOnceAndNoPasswordIsKeptInClear) {
  const auto key = InstallDir() / "home/bad/protect.key";
  ASSERT_TRUE(qtest::WriteFile(key, std::string(32, 'k')));
  std::filesystem::permissions(key, std::filesystem::perms::owner_all | std::filesystem::perms::others_read);
  ::setenv("QTERM_PROTECT_KEY_FILE", key.c_str(), 1);
  CString text;
  ASSERT_TRUE(TakeProtectKeyNotice(text));
  EXPECT_NE(FilesU8(text).find(key.string()), std::string::npos) << FilesU8(text);
  T_UsersInfo u;
  u.m_StrUserName = u"Ines Moraga";
  u.m_StrPassword = u"kept-nowhere-4";
  u.m_bSave = 1;
  EXPECT_EQ(StoreUserToFile(u, 1), 1);
  EXPECT_EQ(UsersPlain().find("kept-nowhere-4"), std::string::npos);
  EXPECT_NE(UsersPlain().find("UserPwd=\"\""), std::string::npos);
  // said once for this key file
  EXPECT_FALSE(TakeProtectKeyNotice(text));
  // a usable key says nothing
  ::setenv("QTERM_PROTECT_KEY_FILE", (InstallDir() / "home/good/protect.key").c_str(), 1);
  EXPECT_EQ(StoreUserToFile(u, 1), 1);
  EXPECT_FALSE(TakeProtectKeyNotice(text));
}

}  // namespace
