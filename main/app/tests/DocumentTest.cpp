// The document, the log-in step and the application object's helpers, in
// this process (the program itself runs in ProgramTest).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>
#include <string>
#include <vector>

#include "AboutDlg.h"
#include "EtcXmlConfig.h"
#include "Arbitrage.h"
#include "Breed.h"
#include "Market.h"
#include "Merch.h"
#include "FeatureNameTable.h"
#include "InstanceGuard.h"
#include "Language.h"
#include "LoginDialog.h"
#include "MessageBoxFront.h"
#include "PathFactory.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "TempInstall.h"
#include "UtilTool.h"
#include "VersionText.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::pair<std::u16string, std::u16string>> g_boxes;
int RecordBox(const CString& text, const CString& caption, UINT, int) {
  g_boxes.emplace_back(text.GetString(), caption.GetString());
  return IDOK;
}

int g_firstStart = -1;
INT_PTR g_answer = IDOK;
class CAnsweringLogin : public CAbsLoginDialog {
 public:
  void SetFirstStart(int32_t b) override { g_firstStart = b; }
  INT_PTR DoModal() override { return g_answer; }
};
CAbsLoginDialog* MakeAnswering(CAbsLoginDlgObserver*, CWnd*) { return new CAnsweringLogin(); }

class DocumentTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    CEtcXmlConfig::Instance().ForgetUser();  // a log-in step signs the process-wide store on
    g_boxes.clear();
    g_firstStart = -1;
    g_answer = IDOK;
    SetMessageBoxFront(RecordBox);
    SetLoginDialogFactory(MakeAnswering);
    app = std::make_unique<CQintorApp>();
    app->m_pDocument = new CQintorDoc();
  }
  void TearDown() override {
    delete app->m_pDocument;
    app.reset();
    SetMessageBoxFront(nullptr);
    SetLoginDialogFactory(nullptr);
    CEtcXmlConfig::Instance().ForgetUser();
    qtest::TempInstallTest::TearDown();
  }
  static void Write(const std::string& rel, const std::string& text) { ASSERT_TRUE(qtest::WriteFile(rel, text)); }
  static void WriteServers(const std::string& inner) { Write("config/server_info.xml", "<r>" + inner + "</r>"); }
  static void WriteOfflineTree() {
    Write("offlinedata/market_tree.xml",
          "<XMLDATA><Market id=\"0\" cn=\"Testmark\"><Merch code=\"600001\" name=\"Plumtree "
          "Mills\"/></Market></XMLDATA>");
  }
  std::unique_ptr<CQintorApp> app;
};

TEST_F(DocumentTest, LogInStepMessages) {
  struct Case {
    const char* name;
    std::string servers;  // "-": no file
    bool tree;
    std::u16string text, caption;
    bool result;
  };
  const std::string good =
      "<QuoteInfo><Server ServerName=\"Alder\" ServerIp=\"127.0.0.1\" ServerPort=\"1\"/></QuoteInfo>";
  const Case kCases[] = {
      {"no server file", "-", true, u"行情服务器配置文件错误", u"配置", false},
      {"no QuoteInfo", "<Other/>", true, u"行情服务器配置文件错误", u"配置", false},
      {"no usable server", "<QuoteInfo><Server ServerName=\"a\" ServerIp=\"b\"/></QuoteInfo>", true,
       u"行情服务器配置文件错误", u"配置", false},
      {"no offline data", good, false, u"离线登录失败", u"离线登录", false},
      {"logged in", good, true, u"", u"", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_boxes.clear();
    fs::remove_all("config");
    fs::remove_all("offlinedata");
    if (c.servers != "-") WriteServers(c.servers);
    if (c.tree) WriteOfflineTree();
    EXPECT_EQ(RunLoginStep(), c.result);
    if (c.text.empty()) {
      EXPECT_TRUE(g_boxes.empty());
      EXPECT_EQ(g_firstStart, 1);
    } else {
      ASSERT_EQ(g_boxes.size(), 1u);
      // shown in the current script
      EXPECT_EQ(g_boxes[0].first, LgConvertTS(c.text.c_str()).GetString());
      EXPECT_EQ(g_boxes[0].second, LgConvertTS(c.caption.c_str()).GetString());
    }
  }
  g_answer = IDCANCEL;
  EXPECT_FALSE(RunLoginStep());  // the dialog closed other than with OK
  CQintorDoc* doc = app->m_pDocument;
  app->m_pDocument = nullptr;
  EXPECT_FALSE(RunLoginStep());
  app->m_pDocument = doc;
}

// What a signed-on user sets (the trade log-in's remembered account among it) is in the user's own file.
TEST_F(DocumentTest, TheSignedOnUsersSettingsAreKeptInTheirFile) {
  WriteServers("<QuoteInfo><Server ServerName=\"Alder\" ServerIp=\"127.0.0.1\" ServerPort=\"1\"/></QuoteInfo>");
  WriteOfflineTree();
  // the dialog signs a user on to the offline data, as its offline choice does
  class CSigningLogin : public CAbsLoginDialog {
   public:
    void SetFirstStart(int32_t) override {}
    INT_PTR DoModal() override {
      CString error;
      return GetAppDocument()->m_pAbsCenterManager->OfflineLogin(u"郑远航", CString(), error) ? IDOK : IDCANCEL;
    }
  };
  SetLoginDialogFactory([](CAbsLoginDlgObserver*, CWnd*) -> CAbsLoginDialog* { return new CSigningLogin(); });
  ASSERT_TRUE(RunLoginStep());
  const CString user = app->m_pDocument->m_pAbsCenterManager->GetUserName();
  ASSERT_FALSE(user.IsEmpty());
  CEtcXmlConfig& cfg = CEtcXmlConfig::Instance();
  ASSERT_EQ(cfg.WriteEtcConfig(u"TradeLogin", u"User", u"柳青"), 1u);
  const std::string file = qtstr::ToUtf8(CPathFactory::GetPrivateConfigPath(user) + u"etcConfig.xml");
  std::ifstream in(qtsys::NativePathUtf8(file), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("柳青"), std::string::npos) << file;
  cfg.WriteEtcConfig(u"TradeLogin", u"User", nullptr);
}

// A log-in dialog that asks for a second one while it is open.
BOOL g_inner = FALSE;
class CReentrantLogin : public CAbsLoginDialog {
 public:
  void SetFirstStart(int32_t) override {}
  INT_PTR DoModal() override {
    g_inner = GetAppDocument()->RunLoginDialog(0);
    return IDCANCEL;
  }
};

TEST_F(DocumentTest, SecondLogInDialogReturnsAtOnce) {
  SetLoginDialogFactory([](CAbsLoginDlgObserver*, CWnd*) -> CAbsLoginDialog* { return new CReentrantLogin(); });
  EXPECT_FALSE(app->m_pDocument->RunLoginDialog(1));
  EXPECT_TRUE(g_inner);
  EXPECT_EQ(app->m_pDocument->m_pLoginDialog, nullptr);
}

TEST_F(DocumentTest, DataCentreMadeTwiceReplacesTheFirst) {
  CQintorDoc* doc = app->m_pDocument;
  ASSERT_EQ(doc->CreateDataCenter(), 1);
  CAbsCenterManager* first = doc->m_pAbsCenterManager;
  ASSERT_NE(doc->m_pThirdObject, nullptr);
  ASSERT_EQ(doc->CreateDataCenter(), 1);
  EXPECT_NE(doc->m_pAbsCenterManager, nullptr);
  EXPECT_EQ(doc->m_pFirstObject, doc->m_pAbsCenterManager->GetFirstObject());
  (void)first;  // released by the second call (the sanitizer build sees no leak)
}

// The arbitrage manager lives on after the document: a data centre deleted
// (a second one made, or the document gone at exit) leaves it nothing that
// points into the old one.
TEST_F(DocumentTest, TheArbitrageManagerLetsGoOfADeletedDataCentre) {
  CBreed breed;
  CMarket market(breed);
  CMerch a(market), b(market);
  a.m_pMarket = b.m_pMarket = &market;
  CArbitrage model;
  model.m_MerchA.m_pMerch = &a;
  model.m_MerchB.m_pMerch = &b;
  for (int ending = 0; ending < 2; ++ending) {
    if (!app->m_pDocument) app->m_pDocument = new CQintorDoc();
    CQintorDoc* doc = app->m_pDocument;
    ASSERT_EQ(doc->CreateDataCenter(), 1);
    ASSERT_TRUE(doc->StartAlarmCenter());
    CArbitrageManage* manage = CArbitrageManage::Instance();
    ASSERT_TRUE(manage->AddArbitrage(model));
    if (ending == 0) {
      ASSERT_EQ(doc->CreateDataCenter(), 1);
    } else {
      delete doc;
      app->m_pDocument = nullptr;
    }
    std::vector<CArbitrage> held;
    manage->GetArbitrageDatas(held);
    EXPECT_TRUE(held.empty()) << "ending " << ending;
    std::vector<CMerch*> merchs;
    manage->GetArbitrageMerchs(merchs);
    EXPECT_TRUE(merchs.empty()) << "ending " << ending;
  }
  CArbitrageManage::DelInstance();
}

TEST_F(DocumentTest, AdvertPicturesInOrder) {
  CSysConfig config;
  config.m_AdvsSimple = {u"w1", u"t1", u"a1", u"l1", u"h1"};
  config.m_AdvsTraditional = {u"w2", u"t2", u"a2", u"l2", u"h2"};
  auto list = GetAdvertImageList(config);
  const std::vector<std::u16string> codes = {u"l1", u"l2", u"h1", u"h2", u"w1", u"w2", u"a1", u"a2"};
  ASSERT_EQ(list.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(std::u16string(list[i].first.GetString()), codes[i]) << i;
  EXPECT_EQ(list[0].second, CPathFactory::GetImageLoginTopPathSimple());
  EXPECT_EQ(list[7].second, CPathFactory::GetImageAboutImgPathTraditional());
}

TEST_F(DocumentTest, QuoteServerList) {
  WriteServers(
      "<QuoteInfo><Server ServerName=\"Birch\" ServerIp=\"10.0.0.1\" ServerPort=\"80\"/>"
      "<Server ServerName=\"NoPort\" ServerIp=\"10.0.0.2\"/><Other ServerName=\"x\" ServerIp=\"y\" ServerPort=\"1\"/>"
      "<Server ServerName=\"Cedar\" ServerIp=\"10.0.0.3\" ServerPort=\"81x\" ServerNetType=\"3\"/></QuoteInfo>");
  CArray<T_HostInfo, T_HostInfo&> hosts;
  ReadQuoteServerList(hosts);
  ASSERT_EQ(hosts.GetSize(), 2);
  EXPECT_EQ(hosts[0].m_StrName, CString(u"Birch"));
  EXPECT_EQ(hosts[0].m_iNetType, 1);
  EXPECT_EQ(hosts[1].m_iPort, 81);
  EXPECT_EQ(hosts[1].m_iNetType, 3);
}

TEST_F(DocumentTest, MacAddressOfTheFirstWiredAdapter) {
  auto adapter = [](const std::string& name, int type, const std::string& addr, bool wireless) {
    Write("net/" + name + "/type", std::to_string(type) + "\n");
    Write("net/" + name + "/address", addr + "\n");
    if (wireless) fs::create_directories("net/" + name + "/wireless");
  };
  adapter("lo", 772, "00:00:00:00:00:00", false);
  adapter("wlan0", 1, "aa:bb:cc:dd:ee:01", true);
  EXPECT_TRUE(GetMacAddressFrom("net").IsEmpty());
  adapter("eth1", 1, "0a:1b:2c:3d:4e:5f", false);
  EXPECT_EQ(GetMacAddressFrom("net"), CString(u"0A1B2C3D4E5F"));
  EXPECT_TRUE(GetMacAddressFrom("no-such-folder").IsEmpty());
}

TEST_F(DocumentTest, WorkspaceListFallsBackToThePublicOnes) {
  fs::remove("workspace/default.wsp");  // the public workspaces of the test's own only
  Write("workspace/Main.wsp", "<XMLDATA version=\"100.2.3\" FileShowName=\"  行情布局 \" readonly=\"1\"/>");
  Write("workspace/Blank.wsp", "<XMLDATA FileShowName=\"   \" version=\"1002.3\"/>");
  Write("workspace/Broken.wsp", "<XMLDATA");
  Write("workspace/layout.pgf", "<XMLDATA/>");
  Write("workspace/a.PGF", "<XMLDATA/>");
  Write("workspace/notes.txt", "x");
  int32_t fromPublic = 7;
  app->LoadWorkspaceFiles(u"", fromPublic);
  EXPECT_EQ(fromPublic, 0);
  EXPECT_EQ(app->m_aWspFileInfo.GetSize(), 0);
  app->LoadWorkspaceFiles(u"elm", fromPublic);
  EXPECT_EQ(fromPublic, 1);
  ASSERT_EQ(app->m_aWspFileInfo.GetSize(), 3);
  const CString privateFolder = CPathFactory::GetPrivateWorkspacePath(u"elm");
  for (INT_PTR i = 0; i < 3; ++i) {
    const T_WspFileInfo& info = app->m_aWspFileInfo[i];
    EXPECT_EQ(info.m_StrFilePath.Left(privateFolder.GetLength()), privateFolder);
    EXPECT_EQ(info.m_bReadOnly, 0);
    if (info.m_StrFileTitle == u"Main") {
      EXPECT_EQ(info.m_StrShowName, CString(u"行情布局"));
      EXPECT_EQ(info.GetDisplayName(), CString(u"1.2.3"));
    } else if (info.m_StrFileTitle == u"Blank") {
      EXPECT_EQ(info.m_StrShowName, CString(u"Blank"));
      EXPECT_EQ(info.GetDisplayName(), CString(u"1002.3"));
    } else {
      EXPECT_EQ(info.m_StrShowName, CString(u"Broken"));
      EXPECT_TRUE(info.m_StrVersion.IsEmpty());
    }
  }
  Write(std::string("private/elm/workspace/Main.wsp"), "<XMLDATA FileShowName=\"mine\"/>");
  CQintorApp::CopyPublicWorkspaceFiles(u"elm");
  EXPECT_EQ(qtest::ReadFile("private/elm/workspace/Main.wsp"), "<XMLDATA FileShowName=\"mine\"/>");  // kept
  EXPECT_TRUE(fs::exists("private/elm/workspace/Blank.wsp"));
  EXPECT_TRUE(fs::exists("private/elm/workspace/notes.txt"));
  EXPECT_FALSE(fs::exists("private/elm/workspace/layout.pgf"));
  EXPECT_FALSE(fs::exists("private/elm/workspace/a.PGF"));
  app->LoadWorkspaceFiles(u"elm", fromPublic);
  EXPECT_EQ(fromPublic, 0);
  EXPECT_EQ(app->m_aWspFileInfo.GetSize(), 3);
  CStringArray names;
  app->GetWorkspaceShowNames(names);
  EXPECT_EQ(names.GetSize(), 3);
}

TEST_F(DocumentTest, FindWorkspaceFileBySeparatorStyle) {
  WCHAR current[260] = {0};
  GetCurrentDirectoryW(260, current);
  T_WspFileInfo a;
  a.m_StrFilePath = CString(current) + u"\\work\\a.wsp";
  T_WspFileInfo b;
  b.m_StrFilePath = CString(current) + u"/work/b.wsp";
  app->m_aWspFileInfo.Add(a);
  app->m_aWspFileInfo.Add(b);
  EXPECT_EQ(app->FindWorkspaceFile(CString(u".\\work\\a.wsp")), &app->m_aWspFileInfo[0]);
  EXPECT_EQ(app->FindWorkspaceFile(CString(u"./work/b.wsp")), &app->m_aWspFileInfo[1]);
  EXPECT_EQ(app->FindWorkspaceFile(CString(u"  ./work/a.wsp")), &app->m_aWspFileInfo[0]);
  EXPECT_EQ(app->FindWorkspaceFile(CString(u"./work/A.wsp")), nullptr);
  EXPECT_EQ(app->FindWorkspaceFile(CString(u"")), nullptr);
  EXPECT_EQ(app->FindWorkspaceFile(static_cast<const char*>("")), nullptr);
}

TEST_F(DocumentTest, ThemeForEmbeddedPages) {
  // simplified Chinese and the black skin
  const CString run = CUtilTool::GetInistance().GetCurrentRunPath();
  const std::string tag = "s" + std::to_string(getpid()) + ".xml";
  const fs::path langFile = fs::path(std::u16string(run.GetString())) / "language" / tag;
  ASSERT_TRUE(qtest::WriteFile(langFile, "<XMLDATA><Language LanguageID=\"2052\"></Language></XMLDATA>"));
  Write("config/LanguageSetup.xml", "<XMLDATA><Language Default=\"2052\"><LanguageItem Id=\"2052\" Name=\"" + tag +
                                        "\" Selected=\"1\"/></Language></XMLDATA>");
  Write("config/SkinSetup.ini", "[SkinType]\nSkin=0\n");
  CLanguage::GetInistance().Initialize(nullptr);
  CSkinManager::Ins().Initialize();
  EXPECT_EQ(GetWebThemeJson(), "{\"language\":\"zh-Hans\",\"raise\":\"green\",\"skin\":\"black\"}");
  Write("config/SkinSetup.ini", "[SkinType]\nSkin=1\n");
  CSkinManager::Ins().Initialize();
  EXPECT_EQ(GetWebThemeJson(), "{\"language\":\"zh-Hans\",\"raise\":\"green\",\"skin\":\"white\"}");
  fs::remove(langFile);
}

TEST_F(DocumentTest, PromptsAndKeySpiritGate) {
  EXPECT_EQ(LgMessageBoxOwner(reinterpret_cast<HWND>(0x1234), u"文本", u"标题", MB_OK), IDOK);
  EXPECT_EQ(LgMessageBox(u"文本", u"标题", MB_OK), IDOK);
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_EQ(g_boxes[0], g_boxes[1]);
  {
    CKeySpiritEnabler a, b;
    EXPECT_EQ(app->m_iKeySpiritDialogs, 2);
  }
  EXPECT_EQ(app->m_iKeySpiritDialogs, 0);
}

TEST(AppPieces, InstanceNamesAndVersion) {
  EXPECT_EQ(CInstanceMutex::MakeName(u"quoteterm"), CString(u"QtrmGd01,00000000"));
  CString a = CInstanceMutex::MakeName(u"/opt/one/quoteterm");
  EXPECT_EQ(a, CInstanceMutex::MakeName(u"/opt/one/other"));
  EXPECT_NE(a, CInstanceMutex::MakeName(u"/opt/two/quoteterm"));
  EXPECT_EQ(a.GetLength(), 17);
  EXPECT_EQ(GetFileVersionText(CString()), CString(u"6.1.2.15"));  // the test program's version record
  EXPECT_TRUE(GetFileVersionText(u"/no/such/module.so").IsEmpty());
  // the plug-ins beside the program answer their own records, by name or path
  const CString news = GetFileVersionText(u"tidings.dll");
  EXPECT_TRUE(std::regex_match(qtstr::ToUtf8(news), std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << qtstr::ToUtf8(news);
  EXPECT_EQ(GetFileVersionText(u"SIGNONGATE.DLL"), news);
  EXPECT_EQ(GetFileVersionText(u"signongate"), news);
  EXPECT_EQ(GetFileVersionText(qtstr::FromUtf8((qtest::ProgramDir() / "tidings.so").string())), news);
  EXPECT_TRUE(GetFileVersionText(u"nosuchplugin.dll").IsEmpty());
  // a file without a record
  const auto plain = std::filesystem::path(::testing::TempDir()) / ("plain-" + std::to_string(::getpid()) + ".so");
  std::ofstream(plain) << "not a module";
  EXPECT_TRUE(GetFileVersionText(qtstr::FromUtf8(plain.string())).IsEmpty());
  std::filesystem::remove(plain);
  CSysConfig config;
  EXPECT_EQ(config.GetVersion(), CString(u"6.1.2"));
}

TEST(AppPieces, AboutLayout) {
  CSysConfig config;
  T_AboutLayout plain = GetAboutLayout(config);
  EXPECT_EQ(plain.m_iWidth, 625);
  EXPECT_EQ(plain.m_iHeight, 470);
  EXPECT_EQ(plain.m_rcPicture, CRect(0, 80, 625, 440));
  CWndSize size;
  size.m_StrID = u"关于";
  size.m_iWidth = 700;
  size.m_iHeight = 500;
  config.m_aWndSizes.Add(size);
  T_AboutLayout sized = GetAboutLayout(config);
  EXPECT_EQ(sized.m_rcPicture, CRect(0, 80, 700, 470));
  EXPECT_EQ(sized.m_rcHeader, CRect(0, 0, 700, 80));
}

TEST(AppPieces, FeatureNames) {
  CFeatureNameTable& table = CFeatureNameTable::Instance();
  std::map<UINT, CString> names;
  table.GetMenuNames(names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(table.GetString(u"星空图"), CString(u"星空图"));
  EXPECT_TRUE(table.GetString(nullptr).IsEmpty());
  table.SetMenuNames({{40001, u"热点"}});
  table.GetMenuNames(names);
  EXPECT_EQ(names.at(40001), CString(u"热点"));
  table.SetMenuNames({});
}

}  // namespace
