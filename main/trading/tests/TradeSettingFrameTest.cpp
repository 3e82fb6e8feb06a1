// The trade-program settings in the running frame: command 46913 opens them
// for the signed-in user; a choice from the brokers' page installs a program
// from the loopback HTTPS server once its package passes the check, and a
// choice from any other page is dropped.
#include <filesystem>

#include "DlgTradeSetting.h"
#include "EtcXmlConfig.h"
#include "GoldenImage.h"
#include "HttpServicePeer.h"
#include "MainFrameTestSupport.h"
#include "MessageBoxFront.h"
#include "MyZip.h"
#include "PathFactory.h"
#include "QuoteServer.h"
#include "TempInstall.h"
#include "TradingTestSupport.h"
#include "WebUrl.h"
#include "WinHttp.h"
#include "WindowPaint.h"

namespace {

class TradeSettingFrame : public mftest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    const std::string ca = (InstallDir() / "peer-ca.pem").string();
    ASSERT_TRUE(m_server.EnableTls(ca));
    ASSERT_TRUE(m_server.Start());
    qtnet::SetTrustedCaFile(ca);
    ASSERT_TRUE(qtest::WriteFile(InstallDir() / "bin/order.sh", "#!/bin/sh\n"));
    CMyZip zip;
    ASSERT_TRUE(zip.Zip_PackFiles(u"bin", u"pack.zip"));
    m_server.SetAnswer("/cc01/pack.zip", peers::HttpAnswer{200, qtest::ReadFile(InstallDir() / "pack.zip")});
    m_server.SetAnswer("/dd02/pack.zip", peers::HttpAnswer{200, qtest::ReadFile(InstallDir() / "pack.zip")});
    ASSERT_TRUE(qtest::WriteFile(std::filesystem::path(CPathFactory::GetPublicConfigPath().Str()) / "tradeTrust.xml",
                                 "<XMLDATA><program shortcut=\"cc01\" url=\"pack.zip\" sha256=\"" +
                                     FileSha256(u"pack.zip") +
                                     "\"/><program shortcut=\"dd02\" url=\"pack.zip\" "
                                     "sha256=\"" +
                                     std::string(64, 'b') + "\"/></XMLDATA>"));
    m_page = qtstr::FromUtf8(m_server.BaseUrl()) + u"/tradeset/";
    CUrlAliasConfig::Instance().SetUrl(u"tradeSet", m_page);
    CUrlAliasConfig::Instance().SetUrl(u"tradeDownload", qtstr::FromUtf8(m_server.BaseUrl()));
    SetMessageBoxFront([](const CString&, const CString&, UINT, int) { return IDOK; });
    ASSERT_TRUE(m_quotes.Start());
    ASSERT_TRUE(CreateLoggedInFrame(m_quotes));
  }
  void TearDown() override {
    CMainFrame::SetDialogRunner(nullptr);
    SetMessageBoxFront(nullptr);
    qtnet::SetTrustedCaFile("");
    CUrlAliasConfig::Instance().Reset();
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    mftest::Pump();
    m_pFrame = nullptr;
    MainFrameTest::TearDown();
  }
  std::string Choice(const char* shortcut) {
    return std::string(R"({"StrBrokerName":"澄川证券","StrAppName":"澄川委托 )") + shortcut + R"(","StrShortcut":")" +
           shortcut + R"(","iType":1,"StrRun":"bin/order.sh","StrUrl":"pack.zip","StrLogo":"l.png"})";
  }
  peers::HttpServicePeer m_server;
  peers::QuoteServer m_quotes;
  CString m_page;
};

TEST_F(TradeSettingFrame, AChosenProgramIsInstalledOnlyFromTheBrokersPageAndOnlyWhenTrusted) {
  bool ran = false;
  CMainFrame::SetDialogRunner([&](CDialog& d) -> INT_PTR {
    auto* dlg = dynamic_cast<CDlgTradeSetting*>(&d);
    if (!dlg || !dlg->Create(CDlgTradeSetting::IDD, m_pFrame)) return IDCANCEL;
    dlg->ShowWindow(SW_SHOW);
    ran = true;
    // no programs: the "more" card in the first slot
    EXPECT_EQ(dlg->CardRect(-1).TopLeft(), CPoint(8, 80));
    const std::string json = Choice("cc01");
    CString other = m_page;
    other.Replace(u"https://", u"http://");
    EXPECT_FALSE(dlg->OnTradeChoice(json, other));
    EXPECT_FALSE(dlg->OnTradeChoice(json, u"https://elsewhere.example.test/tradeset/"));
    EXPECT_TRUE(dlg->List().Apps().empty());
    // from the brokers' page, sent as the frame sends it
    const CString from = m_page + u"index.html";
    dlg->SendMessage(CDlgTradeSetting::kMsgTradeChoice, (WPARAM)json.c_str(), (LPARAM)from.GetString());
    EXPECT_EQ(dlg->List().Apps().size(), 1u);
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->LastResult(u"cc01") != 0; }, 30000));
    EXPECT_EQ(dlg->LastResult(u"cc01"), ETDInstalled);
    EXPECT_TRUE(!dlg->List().Apps().empty() && dlg->List().Apps()[0].isDownload);
    EXPECT_TRUE(dlg->IsDownloadIdle());
    // a package whose digest is not the trusted one is not unpacked
    const std::string bad = Choice("dd02");
    EXPECT_TRUE(dlg->OnTradeChoice(bad, from));
    EXPECT_TRUE(tradetest::PumpUntil([&] { return dlg->LastResult(u"dd02") != 0; }, 30000));
    EXPECT_EQ(dlg->LastResult(u"dd02"), ETDVerifyFailed);
    EXPECT_TRUE(dlg->IsDownloadIdle());
    for (const T_TradeAppInfo& a : dlg->List().Apps())
      if (a.shortcut == u"dd02") {
        EXPECT_FALSE(a.isDownload);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dlg->List().ProgramFolder(a).Str())));
      }
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qtest::PumpMessages(50);
    const std::filesystem::path png = InstallDir() / "trade_settings.png";
    EXPECT_TRUE(QtSaveWindowImage(dlg->m_hWnd, png.u16string().c_str()));
    EXPECT_TRUE(qtest::MatchesGolden(png, "term_trading/trade-settings"));
    if (const char* keep = std::getenv("QTERM_TRADE_PICTURES"))
      std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    dlg->DestroyWindow();
    return IDCANCEL;
  });
  m_pFrame->SendMessage(WM_COMMAND, 46913, 0);
  EXPECT_TRUE(ran);
  // only the installed program is kept in the user's list
  CTradeAppList list(m_pHarness->Center().GetUserName());
  ASSERT_TRUE(list.Load());
  ASSERT_EQ(list.Apps().size(), 1u);
  EXPECT_EQ(list.Apps()[0].shortcut, CString(u"cc01"));
}

TEST_F(TradeSettingFrame, TheDefaultProgramIsCheckedBeforeTheFrameStartsIt) {
  CEtcXmlConfig::Instance().SetUserName(m_pHarness->Center().GetUserName());
  CTradeAppList list(m_pHarness->Center().GetUserName());
  ASSERT_TRUE(list.Load());
  T_TradeAppInfo a;
  a.brokerName = u"澄川证券";
  a.shortcut = u"cc01";
  a.run = u"bin/order.sh";
  a.url = u"pack.zip";
  a.logo = u"l.png";
  ASSERT_TRUE(list.Add(a));
  list.Apps()[0].isDownload = 1;
  ASSERT_TRUE(list.Save());
  ASSERT_TRUE(qtest::WriteFile(std::filesystem::path(list.ProgramFile(list.Apps()[0]).Str()), "#!/bin/sh\n"));
  // the package on disk is not the trusted one
  ASSERT_TRUE(qtest::WriteFile(InstallDir() / "zip/trade/cc01/pack.zip", "changed"));
  CString stored;
  ASSERT_TRUE(CEtcXmlConfig::Instance().ReadEtcConfig(u"TBWnd", u"trade", nullptr, stored));
  ASSERT_EQ(stored, list.ProgramFile(list.Apps()[0]));
  static std::vector<CString> told;
  told.clear();
  SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
    told.push_back(text);
    return IDOK;
  });
  m_pFrame->SendMessage(WM_COMMAND, 46912, 0);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].Find(u"交易程序"), -1);
  EXPECT_EQ(told[0].Find(u"不存在"), -1);  // refused by the check, not missing
  CEtcXmlConfig::Instance().SetUserName(CString());
}

}  // namespace
