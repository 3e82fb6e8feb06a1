// The private data archive: fetched only over https from the sign-on
// service's host, named safely after the user, unpacked into "private".
#include <gtest/gtest.h>

#include "HttpServicePeer.h"
#include "MyZip.h"
#include "PrivateData.h"
#include "TempInstall.h"
#include "WinHttp.h"

namespace {

TEST(PrivateData, TheArchiveNameIsOneSafeComponent) {
  EXPECT_EQ(PrivateArchiveName(u"lin.qiaoyu"), CString(u"lin.qiaoyu"));
  EXPECT_EQ(PrivateArchiveName(u"../../etc"), CString(u"..%2F..%2Fetc"));
  EXPECT_EQ(PrivateArchiveName(u".."), CString(u"%2E%2E"));
  EXPECT_EQ(PrivateArchiveName(u"a b\\c"), CString(u"a%20b%5Cc"));
  EXPECT_EQ(PrivateArchiveName(u""), CString(u"%00"));
}

TEST(PrivateData, OnlyHttpsFromTheServiceHostIsFetchedAndUnpacked) {
  qtest::TempDir tmp;
  const std::string ca = (tmp / "peer.pem").string();
  peers::HttpServicePeer secure;
  ASSERT_TRUE(secure.EnableTls(ca));
  ASSERT_TRUE(secure.Start());
  qtnet::SetTrustedCaFile(ca);
  struct Reset {
    ~Reset() { qtnet::SetTrustedCaFile(""); }
  } reset;
  // an archive of "pack/" with one settings file
  ASSERT_TRUE(qtest::WriteFile(tmp / "pack/config/user_blocks.xml", "<XMLDATA/>"));
  const auto zipPath = tmp / "p.zip";
  CMyZip zip;
  ASSERT_TRUE(zip.Zip_PackFiles(CString((tmp / "pack").u16string().c_str()), CString(zipPath.u16string().c_str())));
  secure.SetAnswer("/files/p.zip", {200, qtest::ReadFile(zipPath), "application/zip"});
  const CString url = qtstr::FromUtf8(secure.BaseUrl() + "/files/p.zip");
  const CString folder((tmp / "install").u16string().c_str());

  EXPECT_EQ(FetchPrivateData(u"", u"127.0.0.1", u"ann", folder), PrivateDataResult::NoAddress);
  CString plain = url;
  plain.Replace(u"https://", u"http://");
  EXPECT_EQ(FetchPrivateData(plain, u"127.0.0.1", u"ann", folder), PrivateDataResult::Refused);
  EXPECT_EQ(FetchPrivateData(url, u"10.9.9.9", u"ann", folder), PrivateDataResult::Refused);
  EXPECT_EQ(secure.Count("/files/p.zip"), 0);

  ASSERT_EQ(FetchPrivateData(url, u"127.0.0.1", u"../ann", folder), PrivateDataResult::Done);
  EXPECT_EQ(qtest::ReadFile(tmp / "install/private/pack/config/user_blocks.xml"), "<XMLDATA/>");
  EXPECT_FALSE(std::filesystem::exists(tmp / "install/private/..%2Fann.zip"));  // gone after a good unpack
  EXPECT_FALSE(std::filesystem::exists(tmp / "ann.zip"));

  // not an archive: it stays, nothing is unpacked
  secure.SetAnswer("/files/bad.zip", {200, "not a zip", "application/zip"});
  EXPECT_EQ(FetchPrivateData(qtstr::FromUtf8(secure.BaseUrl() + "/files/bad.zip"), u"127.0.0.1", u"bo", folder),
            PrivateDataResult::UnpackFailed);
  EXPECT_TRUE(std::filesystem::exists(tmp / "install/private/bo.zip"));
}

}  // namespace
