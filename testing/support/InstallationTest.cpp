// The installation scripts/run lays out (and every test's): it holds each page,
// the formula file, the address table and each plug-in the program names, and
// it keeps what the user changed when it is laid out again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Installation.h"
#include "TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Every match of a pattern's first group in the product's sources below the folders.
std::set<std::string> NamesInSources(const std::vector<std::string>& folders, const std::regex& pattern) {
  std::set<std::string> names;
  for (const std::string& folder : folders) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(qtest::SourceDir() / folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const fs::path& p = it->path();
      if (p.extension() != ".cpp" && p.extension() != ".h") continue;
      if (p.parent_path().filename() == "tests") continue;
      const std::string text = qtest::ReadFile(p);
      for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m) names.insert((*m)[1]);
    }
  }
  return names;
}

std::set<std::string> NamesInText(const std::string& text, const std::regex& pattern) {
  std::set<std::string> names;
  for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m) names.insert((*m)[1]);
  return names;
}

const std::vector<std::string> kProduct = {"main", "dll_src", "maker/calchub", "maker/formulakit", "webhost"};

// Pages the program opens by name that no shipped page file holds yet; each
// is reported, and one that is shipped must leave this list.
// clang-format off
const std::set<std::string> kPagesNotShippedYet = {
    "LoadKLine", "个股决策", "智能选股", "模拟交易", "热门板块", "直播大厅", "网页资讯", "资讯", "成交明细", "文字直播",
};
// clang-format on

class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    how.programDir = qtest::ProgramDir();
    servers.quote = "127.0.0.1:4101";
    servers.news = "127.0.0.1:4102";
    servers.centre = "127.0.0.1:4103";
    servers.signon = "http://127.0.0.1:4104";
    servers.trade = "127.0.0.1:4105";
    servers.web = "http://127.0.0.1:4106";
    ASSERT_EQ(qinstall::LayOutInstallation(home(), servers, how), "");
  }
  fs::path home() const { return dir / "home"; }
  std::string Config(const char* name) const { return qtest::ReadFile(home() / "config" / name); }

  qtest::TempDir dir;
  qinstall::T_Layout how;
  qinstall::T_Servers servers;
};

TEST_F(Installation, HoldsEveryPageFormulaFileAddressAndPlugInTheProgramNames) {
  // pages: the system pages, the quote menu's, and those the menus, bars and commands open by name
  std::set<std::string> pages = NamesInText(qtest::ReadFile(qtest::SourceDir() / "main/app/src/SysPgfNames.cpp"),
                                            std::regex(R"re(\{\d+, u"([^"]+)"\})re"));
  for (const std::string& p : NamesInText(Config("QuoteMenu.xml"), std::regex(R"re(pgfName="([^"]+)")re")))
    pages.insert(p);
  for (const std::string& p : NamesInSources(
           {"main"},
           std::regex(R"re(\b(?:OpenPage|TcOpen|OpenPgf|OpenPgfPageByName|ShowPage|OpenPageByName)\(u"([^"]+)")re")))
    pages.insert(p);
  const std::string commands = qtest::ReadFile(qtest::SourceDir() / "main/mainframe/src/MainFrameMenuCommands.cpp");
  const size_t table = commands.find("PageOfCommand(UINT");
  ASSERT_NE(table, std::string::npos);
  for (const std::string& p : NamesInText(commands.substr(table, commands.find("default:", table) - table),
                                          std::regex(R"re(return u"([^"]+)")re")))
    pages.insert(p);
  EXPECT_GE(pages.size(), 20u);
  for (const std::string& p : pages) {
    const bool there = fs::exists(home() / "workspace" / (p + ".pgf"));
    if (kPagesNotShippedYet.count(p))
      EXPECT_FALSE(there) << p << ".pgf is shipped now: take it off kPagesNotShippedYet";
    else
      EXPECT_TRUE(there) << "workspace/" << p << ".pgf";
  }
  for (const std::string& p : kPagesNotShippedYet) {
    EXPECT_TRUE(pages.count(p)) << p << " is named nowhere any more: take it off kPagesNotShippedYet";
    if (!fs::exists(home() / "workspace" / (p + ".pgf"))) std::printf("not shipped yet: workspace/%s.pgf\n", p.c_str());
  }
  EXPECT_TRUE(fs::exists(home() / "workspace/default.wsp"));

  // the formula file the formula library loads, with its formulas
  const std::string formulas = Config("sys_index.xml");
  EXPECT_NE(formulas.find("<XMLDATA"), std::string::npos);
  EXPECT_GT(formulas.size(), 1000u);

  // every alias the program names stands for a page of the loopback web site
  std::set<std::string> aliases = NamesInSources(kProduct, std::regex(R"re(alias://([A-Za-z_0-9]+))re"));
  const std::string session = qtest::ReadFile(qtest::SourceDir() / "main/mainframe/src/MainFrameSessionPages.cpp");
  for (const std::string& a : NamesInText(session, std::regex(R"re(\{\d+, u"([A-Za-z_0-9]+)", u")re")))
    aliases.insert(a);
  for (const std::string& a : NamesInText(session, std::regex(R"re(u"(HK_TV_[A-Z]+)")re"))) aliases.insert(a);
  aliases.erase("name");  // the form "alias://name" in comments
  EXPECT_GE(aliases.size(), 25u);
  const std::string table2 = Config("urlconfig.xml");
  for (const std::string& a : aliases)
    EXPECT_NE(table2.find("<Item Name=\"" + a + "\" Url=\"" + servers.web + "/"), std::string::npos) << a;

  // every plug-in of ours the program loads by name (the build's *.so of the name)
  std::set<std::string> libraries = NamesInSources(kProduct, std::regex(R"re("([A-Za-z_]+)\.(?:dll|exe)")re"));
  int ours = 0;
  for (const std::string& l : libraries) {
    if (!fs::exists(how.programDir / (l + ".so"))) continue;
    ++ours;
    EXPECT_TRUE(fs::exists(home() / (l + ".so"))) << l;
  }
  EXPECT_GE(ours, 4);  // tidings, signongate, customstudies, webhost
  for (const std::string& p : qinstall::PlugIns())
    if (fs::exists(how.programDir / p)) {
      EXPECT_TRUE(fs::exists(home() / p)) << p;
    }
  // every program of ours the terminal starts by name from its folder (在线升级 the patcher)
  std::set<std::string> programs =
      NamesInSources({"main"}, std::regex(R"re(StartNamedProgram\(u"([A-Za-z_]+)\.exe")re"));
  EXPECT_TRUE(programs.count("patcher"));
  for (const std::string& p : programs)
    if (p == "patcher" || fs::exists(how.programDir / p)) {
      EXPECT_TRUE(fs::exists(home() / p)) << p;
    }
  // the program itself, a file of the installation's own (its folder is the installation)
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(home() / "quoteterm")));
  EXPECT_EQ(qtest::ReadFile(home() / "quoteterm"), qtest::ReadFile(how.programDir / "quoteterm"));

  // the shipped pictures, languages and configuration
  for (const std::string& f : qinstall::ShippedFiles(how)) EXPECT_TRUE(fs::exists(home() / f)) << f;
  EXPECT_TRUE(fs::exists(home() / "image/About.png"));
  EXPECT_TRUE(fs::exists(home() / "config/LanguageSetup.xml"));
}

// Little-endian fields of a RIFF file.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

// Every sound the program plays from its folder by name (".\\Sound\\x.wav") is
// shipped, a whole PCM wave of a short sound that is not silence.
TEST_F(Installation, HoldsEverySoundTheProgramPlaysAsAShortAudiblePcmWave) {
  const std::set<std::string> sounds =
      NamesInSources(kProduct, std::regex(R"re(u"\.\\\\Sound\\\\([A-Za-z_]+\.wav)")re"));
  EXPECT_TRUE(sounds.count("alarm.wav"));
  for (const std::string& name : sounds) {
    bool ok = false;
    const std::string b = qtest::ReadFile(home() / "Sound" / name, &ok);
    ASSERT_TRUE(ok) << name << " is not in the installation";
    ASSERT_GE(b.size(), 44u) << name;
    EXPECT_EQ(b.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8) << name;
    EXPECT_EQ(b.substr(8, 4), "WAVE") << name;
    // the chunks: fmt before data, none past the file's end
    uint32_t channels = 0, rate = 0, bits = 0, format = 0;
    size_t data = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
      const std::string id = b.substr(at, 4);
      const uint32_t size = Le(b, at + 4, 4);
      ASSERT_LE(at + 8 + size, b.size()) << name << " chunk " << id;
      if (id == "fmt ") {
        ASSERT_GE(size, 16u) << name;
        format = Le(b, at + 8, 2), channels = Le(b, at + 10, 2), rate = Le(b, at + 12, 4), bits = Le(b, at + 22, 2);
      } else if (id == "data") {
        ASSERT_NE(rate, 0u) << name << ": data before fmt";
        data = at + 8, dataSize = size;
      }
      at += 8 + size + (size & 1);
    }
    EXPECT_EQ(format, 1u) << name;
    EXPECT_TRUE(channels == 1 || channels == 2) << name;
    EXPECT_TRUE(rate >= 8000 && rate <= 48000) << name;
    ASSERT_EQ(bits, 16u) << name;
    ASSERT_NE(data, 0u) << name << " has no samples";
    const double seconds = double(dataSize) / (rate * channels * 2);
    EXPECT_GE(seconds, 0.1) << name;
    EXPECT_LE(seconds, 2.0) << name;
    int peak = 0;
    for (size_t i = data; i + 1 < data + dataSize; i += 2)
      peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(Le(b, i, 2)))));
    EXPECT_GT(peak, 3000) << name << " is (nearly) silent";
    EXPECT_LT(peak, 32767) << name << " is clipped";
  }
}

TEST_F(Installation, NamesTheServersAndTrustsTheWebSite) {
  const std::string list = Config("server_info.xml");
  EXPECT_NE(list.find("ServerIp=\"http://127.0.0.1:4104\" ServerPort=\"4101\""), std::string::npos) << list;
  EXPECT_NE(list.find("<NewsInfo><Server ServerName=\"本机资讯\" ServerIp=\"127.0.0.1\" ServerPort=\"4102\""),
            std::string::npos);
  EXPECT_NE(list.find("<MessageInfo><Server ServerIp=\"127.0.0.1\" ServerPort=\"4103\""), std::string::npos);
  for (const char* kind : {"<TradeInfo>", "<STradeInfo>"}) {
    const size_t at = list.find(kind);
    ASSERT_NE(at, std::string::npos) << kind;
    EXPECT_LT(list.find("Port=\"4105\"", at), list.find("</", at)) << kind;
  }
  EXPECT_EQ(Config("loopback_servers.txt"),
            "quote=127.0.0.1:4101\nnews=127.0.0.1:4102\ncentre=127.0.0.1:4103\nsignon=http://127.0.0.1:4104\n"
            "trade=127.0.0.1:4105\nweb=http://127.0.0.1:4106\n");
  EXPECT_NE(Config("sys_config.xml").find("<Origin url=\"http://127.0.0.1:4106\""), std::string::npos);
  // the help centre's entry is the site's help page
  EXPECT_NE(Config("sys_config.xml").find("Url=\"http://127.0.0.1:4106/help/index.html\""), std::string::npos);
  // 即时新闻 and the exchanges' notices open the site's pages
  EXPECT_EQ(Config("info_address.ini"),
            "[info_address]\nnews_url=http://127.0.0.1:4106/news/instant.html\n"
            "bourse_notification_url=http://127.0.0.1:4106/news/bourse.html\nf10_url=http://127.0.0.1:4106/show/f10view\n");

  // a later run on other ports: the user's own origin stays, the old loopback one goes
  std::string sys = Config("sys_config.xml");
  sys.replace(sys.find("<Origin url="), 0, "<Origin url=\"https://pages.fernhill.test\" />");
  ASSERT_TRUE(qtest::WriteFile(home() / "config/sys_config.xml", sys));
  servers.web = "http://127.0.0.1:5106";
  ASSERT_EQ(qinstall::WriteServerFiles(home(), servers), "");
  sys = Config("sys_config.xml");
  EXPECT_NE(sys.find("https://pages.fernhill.test"), std::string::npos) << sys;
  EXPECT_NE(sys.find("http://127.0.0.1:5106"), std::string::npos) << sys;
  EXPECT_EQ(sys.find("http://127.0.0.1:4106"), std::string::npos) << sys;
  EXPECT_NE(sys.find("Url=\"http://127.0.0.1:5106/help/index.html\""), std::string::npos) << sys;
  EXPECT_NE(Config("urlconfig.xml").find("Url=\"http://127.0.0.1:5106/f10/related.html\""), std::string::npos);

  // without a web site (its peer not there): no loopback origin, the old address table stays
  servers.web.clear();
  ASSERT_EQ(qinstall::WriteServerFiles(home(), servers), "");
  sys = Config("sys_config.xml");
  EXPECT_EQ(sys.find("http://127.0.0.1:"), std::string::npos) << sys;
  EXPECT_NE(sys.find("https://pages.fernhill.test"), std::string::npos) << sys;
  EXPECT_EQ(Config("loopback_servers.txt").find("web="), std::string::npos);
}

TEST_F(Installation, ALaterLayoutKeepsWhatTheUserChanged) {
  const std::string password = Config("guest.txt");
  EXPECT_EQ(password.size(), 16u);  // the log-in dialog's password field takes twenty
  struct stat st {};
  ASSERT_EQ(::stat((home() / "config/guest.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(Config("user_info.xml").find("UserName=\"demo.guest\""), std::string::npos);
  EXPECT_NE(Config("sys_config.xml").find("defuser=\"demo.guest\""), std::string::npos);

  // the user's record, settings, a changed page and a page of the user's own
  ASSERT_TRUE(qtest::WriteFile(home() / "config/user_info.xml", "scrambled by the terminal"));
  ASSERT_TRUE(qtest::WriteFile(home() / "config/toolbar_new.xml", "<XMLDATA mine=\"1\"/>"));
  ASSERT_TRUE(qtest::WriteFile(home() / "workspace/行情.pgf", "<XMLDATA changed=\"1\"/>"));
  ASSERT_TRUE(qtest::WriteFile(home() / "workspace/我的.pgf", "<XMLDATA/>"));
  fs::remove(home() / "workspace/报价列表.pgf");
  ASSERT_EQ(qinstall::LayOutInstallation(home(), servers, how), "");
  EXPECT_EQ(Config("guest.txt"), password);
  EXPECT_EQ(Config("user_info.xml"), "scrambled by the terminal");
  EXPECT_EQ(Config("toolbar_new.xml"), "<XMLDATA mine=\"1\"/>");
  EXPECT_EQ(qtest::ReadFile(home() / "workspace/行情.pgf"), "<XMLDATA changed=\"1\"/>");
  EXPECT_TRUE(fs::exists(home() / "workspace/我的.pgf"));
  EXPECT_TRUE(fs::exists(home() / "workspace/报价列表.pgf"));  // a removed shipped page comes back
  // nothing half-written stays beside
  for (const auto& e : fs::recursive_directory_iterator(home())) EXPECT_NE(e.path().extension(), ".part") << e.path();
}

// The tests' installation is this one.
class TempInstallation : public qtest::TempInstallTest {};

TEST_F(TempInstallation, IsTheInstallationScriptsRunLaysOut) {
  qinstall::T_Layout how;
  how.programDir = qtest::ProgramDir();
  for (const std::string& f : qinstall::ShippedFiles(how)) EXPECT_TRUE(fs::exists(InstallDir() / f)) << f;
  for (const char* f : {"config/sys_config.xml", "config/user_info.xml", "config/StatusBarMerch.xml",
                        "config/relative_merchs.xml", "config/guest.txt", "offlinedata/market_tree.xml",
                        "image/About.png"})
    EXPECT_TRUE(fs::exists(InstallDir() / f)) << f;
  EXPECT_TRUE(fs::equivalent(fs::current_path(), InstallDir()));
}

}  // namespace
