/*
 * Exercises ReadMachineList, RelayFiles and MakeUniqueTempName in a temporary installation with a
 * local HTTP peer. The relay test writes patcher.d/filerelayAddr.xml, loads it into the list
 * returned by GetMachineList(), runs RelayFiles() and compares one outcome per record, then the
 * files on disk. That list is shared by the whole process, so TearDown empties it before the next
 * test.
 */
#include "FileRelay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TempInstall.h"
#include "UpdateCommon.h"
#include "UpdateServerPeer.h"

namespace {

// A program file of the build whose version record says v0.v1.v2.v3.
std::string ProgramWithVersion(int v0, int v1, int v2, int v3) {
  std::string bytes = qtest::ReadFile(qtest::ProgramDir() / "loader");
  // the record: its magic followed by the fixed record's signature
  size_t at = bytes.find("QTVERREC");
  // The magic text alone is not enough: a hit counts only if the bytes BD 04 EF FE, 0xFEEF04BD in
  // little-endian order, follow at offset 8.
  while (at != std::string::npos && bytes.compare(at + 8, 4, std::string("\xBD\x04\xEF\xFE", 4)) != 0)
    at = bytes.find("QTVERREC", at + 1);
  if (at == std::string::npos) return std::string();
  uint32_t fixed[13];
  std::memcpy(fixed, bytes.data() + at + 8, sizeof fixed);
  fixed[2] = (v0 << 16) | v1;
  fixed[3] = (v2 << 16) | v3;
  std::memcpy(bytes.data() + at + 8, fixed, sizeof fixed);
  char text[32] = {};
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", v0, v1, v2, v3);
  // The text lies behind the 13 words, 60 bytes after the start of the magic. All 32 bytes are
  // written, so the zero padding wipes what is left of a longer earlier text.
  std::memcpy(bytes.data() + at + 8 + sizeof fixed, text, sizeof text);
  return bytes;
}

class FileRelayTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    ASSERT_TRUE(m_server.Start());
  }
  void TearDown() override {
    m_server.Stop();
    GetMachineList().clear();
    qtest::TempInstallTest::TearDown();
  }
  std::string Machine(const std::string& url, const std::string& file, const std::string& ver, const std::string& sha) {
    return "<Machine><URL>" + url + "</URL><COPYFLE>" + file + "</COPYFLE><CmpVer>" + ver + "</CmpVer><SHA256>" + sha +
           "</SHA256></Machine>";
  }
  peers::UpdateServerPeer m_server;
};

TEST_F(FileRelayTest, ListReadingRule) {
  qtest::WriteFile(
      InstallDir() / "patcher.d/filerelayAddr.xml",
      "<R><!-- note --><Machine><CmpVer>1</CmpVer><CmpVer>2</CmpVer></Machine><Other><URL>u</URL></Other></R>");
  std::list<T_MachineRecord> list;
  ASSERT_TRUE(ReadMachineList(list));
  // The XML comment yields no record, while Other yields one: the tag name of a record does not
  // matter.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().CmpVer, u"2");
  EXPECT_EQ(list.back().URL, u"u");
  qtest::WriteFile(InstallDir() / "patcher.d/filerelayAddr.xml", "<R><Other/><Machine/></R>");
  ASSERT_TRUE(ReadMachineList(list));
  // The list held two records before this call, so reading replaces the contents, and elements
  // without fields add nothing.
  EXPECT_TRUE(list.empty());
  qtest::WriteFile(InstallDir() / "patcher.d/filerelayAddr.xml", "not xml");
  EXPECT_FALSE(ReadMachineList(list));
}

TEST_F(FileRelayTest, NewerFilesOnlyWithTheirDigest) {
  const std::string old = ProgramWithVersion(4, 0, 9, 0);
  const std::string fresh = ProgramWithVersion(4, 0, 10, 0);
  ASSERT_FALSE(old.empty());
  for (const char* name : {"bin/a", "bin/b", "bin/c", "bin/d", "bin/e"}) qtest::WriteFile(InstallDir() / name, old);
  auto& http = m_server.Http();
  http.SetAnswer("/relay/fresh", {200, fresh, "application/octet-stream"});
  http.SetAnswer("/relay/missing", {404, "<html><body>Not Found</body></html>", "text/html"});
  const std::string base = http.BaseUrl() + "/relay/";
  const std::string sha = peers::UpdateServerPeer::Sha256Hex(fresh);
  qtest::WriteFile(InstallDir() / "patcher.d/filerelayAddr.xml",
                   "<L>" + Machine(base + "fresh", "bin/a", "4.0.10.0", sha) +  // numerically newer: copied
                       Machine(base + "fresh", "bin/b", "4.0.9.0", sha) +       // already new enough
                       Machine(base + "missing", "bin/c", "4.0.10.0", sha) +    // 404 page: not copied
                       Machine(base + "fresh", "bin/d", "4.0.10.0", "00" + sha.substr(2)) +  // wrong digest
                       Machine(base + "fresh", "../e", "4.0.10.0", sha) +                    // leaves the folder
                       Machine("http://upd.example.test/x", "bin/e", "4.0.10.0", sha) +      // not https
                       "</L>");
  ASSERT_TRUE(ReadMachineList(GetMachineList()));
  const std::vector<RelayOutcome> got = RelayFiles();
  // Outcomes stand in the order of the records. A wrong digest and a path out of the folder are
  // both Refused, an error page and a plain http address both DownloadFailed.
  const std::vector<RelayOutcome> want = {RelayOutcome::Copied,  RelayOutcome::UpToDate, RelayOutcome::DownloadFailed,
                                          RelayOutcome::Refused, RelayOutcome::Refused,  RelayOutcome::DownloadFailed};
  EXPECT_EQ(got, want);
  EXPECT_EQ(GetFileVersionText(qtstr::FromUtf8((InstallDir() / "bin/a").string())), u"4.0.10.0");
  for (const char* name : {"bin/b", "bin/c", "bin/d", "bin/e"})
    EXPECT_EQ(GetFileVersionText(qtstr::FromUtf8((InstallDir() / name).string())), u"4.0.9.0") << name;
  // Only bin/a and bin/d reach the server: the digest can be checked only after the download,
  // while bin/b and ../e are settled without one.
  EXPECT_EQ(http.Count("/relay/fresh"), 2);
}

TEST_F(FileRelayTest, UniqueTempNames) {
  const CString base = qtstr::FromUtf8((InstallDir() / "machine.tmp").string());
  EXPECT_EQ(MakeUniqueTempName(base), base);
  qtest::WriteFile(InstallDir() / "machine.tmp", "x");
  qtest::WriteFile(InstallDir() / "machine.tmp0", "x");
  // A free name comes back unchanged; otherwise a counter from 0 is appended after the extension.
  // Here machine.tmp and machine.tmp0 are taken, which leaves machine.tmp1.
  EXPECT_EQ(MakeUniqueTempName(base), base + u"1");
}

}  // namespace
