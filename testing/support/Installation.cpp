#include "Installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <tinyxml.h>

namespace qinstall {

namespace fs = std::filesystem;

namespace {

const char kHelpPath[] = "/help/index.html";

// clang-format off
const std::vector<T_Alias> kAliases = {
    {"site", "/", "本机站点"},
    {"stockF10", "/f10/related.html", "个股关联资讯"},
    {"newsInfo", "/news/index.html", "新闻资讯"},
    {"webnewsbranch", "/news/branch.html", "资讯栏目"},
    {"stocknews", "/news/stock.html", "个股资讯"},
    {"webnewsscroll", "/news/scroll.html", "滚动资讯"},
    {"newsHk", "/news/hk.html", "港股资讯"},
    {"calendar", "/calendar/index.html", "财经日历"},
    {"helpCentre", kHelpPath, "帮助说明"},
    {"textLive", "/live/text.html", "文字直播"},
    {"videoLive", "/live/video.html", "视频直播"},
    {"quantifytrader", "/quant/index.html", "量化交易"},
    {"webCapitalflow", "/capitalflow/index.html", "资金流向"},
    {"lianghua", "/page/lianghua.html", "量化选股"},
    {"onlineIm", "/page/onlineIm.html", "在线客服"},
    {"subscribe", "/page/subscribe.html", "服务订阅"},
    {"appsub_url", "/page/appsub_url.html", "应用订阅"},
    {"download_teamviewer", "/page/download_teamviewer.html", "远程协助"},
    {"tradeSet", "/page/tradeSet.html", "交易设置"},
    {"PLHelp", "/page/PLHelp.html", "盈亏统计帮助"},
    {"smartStockModle", "/page/smartStockModle.html", "智能选股模型"},
    {"smartStockModleDescriber", "/page/smartStockModleDescriber.html", "选股模型说明"},
    {"smartStockModleSubscriber", "/page/smartStockModleSubscriber.html", "选股模型订阅"},
    {"customStockModle", "/page/customStockModle.html", "定制选股"},
    {"abMarketAnalysis", "/page/abMarketAnalysis.html", "AB盘分析"},
    {"brokerageTracking", "/page/brokerageTracking.html", "经纪追踪"},
    {"newsEx", "/page/newsEx.html", "专家资讯"},
    {"ecoIndicator", "/page/ecoIndicator.html", "经济指标"},
    {"holidaySkedule", "/page/holidaySkedule.html", "休市安排"},
    {"HK_TV_CGBJM", "/page/HK_TV_CGBJM.html", "港股直播一"},
    {"HK_TV_XMWS", "/page/HK_TV_XMWS.html", "港股直播二"},
    {"HK_TV_TBXR", "/page/HK_TV_TBXR.html", "港股直播三"},
    // download bases, not pages
    {"marketData", "/download/marketdata/", "行情数据下载"},
    {"tradeDownload", "/download/trade/", "交易程序下载"},
};
// the information addresses: 即时新闻, the exchanges' notices and F10
const std::vector<T_InfoAddress> kInfoAddresses = {
    {"news_url", "/news/instant.html"},
    {"bourse_notification_url", "/news/bourse.html"},
    {"f10_url", "/show/f10view"},
};
// the shipped language files (resources/language), by name: a fuzz target's own files come and go beside them
const char* const kLanguageFiles[] = {"LanguageSetup.xml", "Simplified.xml", "Traditional.xml"};
const std::vector<std::string> kPlugIns = {"tidings.so",    "wirecore.so",     "signongate.so",    "netsetup.so",
                                           "offlinestore.so", "customstudies.so", "webhost.so"};
// The update chain's programs and the loader's configuration.
const char* const kUpdateChain[] = {"loader", "patcher", "selfpatch", "LoaderCfg.xml"};
// The status bar's tickers: the loopback market's indices and two stocks of each exchange.
const char* const kTickers[] = {
    "0:000001:东湾综指", "1000:399001:南岸成指", "1:600000:600000", "1001:000001:000001",
    "0:000300:东南三百", "1000:399006:南岸创指", "1:600001:600001", "1001:000002:000002",
    "0:000002:东湾A指",  "1000:399101:南岸中小指", "1:600002:600002", "1001:000003:000003",
    "0:000016:东湾五十", "1000:399102:南岸创综", "1:600003:600003", "1001:000004:000004",
};
// clang-format on
const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kLoopbackWeb[] = "http://127.0.0.1:";
// The help centre's entry: the web site's help page (an alias of the table too).
const char kHelpTitle[] = "帮助说明";

struct T_Errors {
  std::string text;
  void Add(const std::string& what) { text += (text.empty() ? "" : "; ") + what; }
};

// Text for an attribute value (TinyXML's own escaping).
std::string Escaped(const std::string& s) {
  TIXML_STRING out;
  TiXmlBase::EncodeString(TIXML_STRING(s.c_str()), &out);
  return out.c_str();
}

// Written whole beside, then renamed: a reader never sees half a file.
bool WriteWhole(const fs::path& file, const std::string& bytes, fs::perms perms = fs::perms::none) {
  const fs::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  if (perms != fs::perms::none) fs::permissions(part, perms, ec);
  fs::rename(part, file, ec);
  return !ec;
}

// Kept when there, otherwise written.
void WriteIfMissing(const fs::path& file, const std::string& bytes, T_Errors& errors) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(file, ec))) return;
  if (!WriteWhole(file, bytes)) errors.Add("cannot write " + file.string());
}

// A link to the build's file; an old link is replaced, a file of the installation's own is kept.
void Link(const fs::path& from, const fs::path& to, T_Errors& errors) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(to, ec);
  if (fs::is_symlink(st)) {
    if (fs::read_symlink(to, ec) == from) return;
    fs::remove(to, ec);
  } else if (fs::exists(st)) {
    return;
  }
  fs::create_symlink(from, to, ec);
  if (ec) errors.Add("cannot link " + to.string() + ": " + ec.message());
}

enum class E_Keep { kInstallation, kBuild };

// A shipped file, copied (kept when the installation has one, unless the build's wins).
void Place(const fs::path& from, const fs::path& to, E_Keep keep, T_Errors& errors) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(to, ec);
  if (fs::exists(st) && keep == E_Keep::kInstallation) return;
  if (fs::is_symlink(st)) fs::remove(to, ec);
  // a new file beside, renamed over: a running program keeps its old one
  const fs::path part = to.string() + ".part";
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(part, to, ec);
  if (ec)
    errors.Add("cannot put " + from.filename().string() + " into " + to.parent_path().string() + ": " + ec.message());
}

std::vector<fs::path> FilesOf(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file(ec) && std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The advert places name the sign-on's advert (its picture and link are the site's): the
// board over the frame's bottom and the picture view (not the welcome window, which would
// stand in front of every start).
std::string SysConfigDefault(const std::string& guest) {
  const std::string places =
      " TopRightAdvs=\"" + std::string(kAdvertCode) + "\" HomeBottomAdvst=\"" + kAdvertCode + "\"/>";
  return std::string(kXmlHead) + "<XMLDATA><APP appname=\"quoteterm\"/><CustomCfg defuser=\"" + Escaped(guest) +
         "\" xmlfileUpdate=\"0\" firstLogin=\"0\"/><AdvsCodeSimple" + places + "<AdvsCodeTraditional" + places +
         "</XMLDATA>\n";
}

std::string UserInfoDefault(const std::string& guest) {
  return std::string(kXmlHead) +
         "<XMLDATA version=\"1.0\" app=\"qintor\" data=\"UserInfo\"><UserInfo><User UserName=\"" + Escaped(guest) +
         "\" bSave=\"1\" bLastUser=\"1\" ServerIndex=\"0\" bAutoLogin=\"1\"/></UserInfo></XMLDATA>\n";
}

std::string StatusBarMerchs() {
  std::string xml = std::string(kXmlHead) +
                    "<XMLDATA version=\"1.0.0.1\" app=\"qintor\" data=\"StatusBarMerch\" readonly=\"0\">\n"
                    "  <timer timer=\"5\"/>\n";
  int order = 0;
  for (const char* t : kTickers) {
    const std::string s = t;
    const size_t a = s.find(':'), b = s.find(':', a + 1);
    xml += "  <merch order=\"" + std::to_string(order++) + "\" name=\"" + s.substr(b + 1) + "\" market=\"" +
           s.substr(0, a) + "\" code=\"" + s.substr(a + 1, b - a - 1) + "\" hide=\"0\"/>\n";
  }
  return xml + "</XMLDATA>\n";
}

// The related merchs: one "AH" group per A share of the loopback market's A+H pairs (A shares
// 600000-600009 of market 1 over H shares 00001-00010 of 2002, and 600000 over 00020 too), so a
// stock's related view and an H share's A share name the pair.
std::string RelativeMerchs() {
  std::string xml = std::string(kXmlHead) + "<XMLDATA version=\"1.0\" app=\"qintor\" data=\"relative_merchs\">\n";
  char a[8], h[8];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(a, sizeof a, "%06d", 600000 + i);
    std::snprintf(h, sizeof h, "%05d", 1 + i);
    xml += std::string("  <group name=\"AH\" text=\"A+H\"><merch market=\"1\" code=\"") + a +
           "\" label=\"A股\"/><merch market=\"2002\" code=\"" + h + "\" label=\"H股\"/>" +
           (i == 0 ? "<merch market=\"2002\" code=\"00020\" label=\"H股\"/>" : "") + "</group>\n";
  }
  return xml + "</XMLDATA>\n";
}

// The offline tree the start-up reads before it logs in; the first synchronisation rewrites it
// (its one merch is one the quote server lists, so no row stays without a quote).
std::string MarketTree() {
  return std::string(kXmlHead) +
         "<XMLDATA><Market id=\"1\" cn=\"市场\"><Merch code=\"600000\" name=\"松禾\"/></Market></XMLDATA>\n";
}

std::string Port(const std::string& address) {
  const size_t colon = address.rfind(':');
  return colon == std::string::npos ? std::string() : address.substr(colon + 1);
}

// The demo guest's password: made for this installation (none is shipped), only in a 0600 file.
void MakeGuestPassword(const fs::path& file, T_Errors& errors) {
  std::error_code ec;
  if (fs::exists(file, ec)) return;
  std::random_device random;
  // sixteen characters: the log-in dialog's password field takes twenty, so a user can type it
  char text[17] = {};
  for (int i = 0; i < 16; i += 8) std::snprintf(text + i, 9, "%08x", static_cast<unsigned>(random()));
  if (!WriteWhole(file, text, fs::perms::owner_read | fs::perms::owner_write))
    errors.Add("cannot write " + file.string());
}

// The loopback web site among the trusted origins and in the help centre; the user's own
// origins and entries stay.
void TrustWebSite(const fs::path& file, const std::string& web, T_Errors& errors) {
  TiXmlDocument doc;
  if (!doc.LoadFile(file.c_str(), TIXML_ENCODING_UTF8) || !doc.RootElement()) {
    errors.Add("cannot read " + file.string() + " to add the web site's origin");
    return;
  }
  TiXmlElement* root = doc.RootElement();
  TiXmlElement* list = root->FirstChildElement("TrustedWebOrigins");
  if (!list) list = root->LinkEndChild(new TiXmlElement("TrustedWebOrigins"))->ToElement();
  for (TiXmlElement* o = list->FirstChildElement("Origin"); o;) {
    TiXmlElement* next = o->NextSiblingElement("Origin");
    const char* url = o->Attribute("url");
    if (url && std::string(url).rfind(kLoopbackWeb, 0) == 0) list->RemoveChild(o);
    o = next;
  }
  if (!web.empty()) {
    auto* origin = new TiXmlElement("Origin");
    origin->SetAttribute("url", web.c_str());
    list->LinkEndChild(origin);
  }
  // the help centre's first entry is the site's help page, unless the user's own list has one
  TiXmlElement* help = root->FirstChildElement("HelpCenter");
  for (TiXmlElement* e = help ? help->FirstChildElement() : nullptr; e;) {
    TiXmlElement* next = e->NextSiblingElement();
    const char* url = e->Attribute("Url");
    if (url && std::string(url).rfind(kLoopbackWeb, 0) == 0) help->RemoveChild(e);
    e = next;
  }
  if (!web.empty() && !(help && help->FirstChildElement())) {
    if (!help) help = root->LinkEndChild(new TiXmlElement("HelpCenter"))->ToElement();
    auto* entry = new TiXmlElement("Entry");
    entry->SetAttribute("Name", kHelpTitle);
    entry->SetAttribute("ResId", kHelpTitle);
    entry->SetAttribute("Url", (web + kHelpPath).c_str());
    help->LinkEndChild(entry);
  }
  TiXmlPrinter printer;
  doc.Accept(&printer);
  if (!WriteWhole(file, printer.CStr())) errors.Add("cannot write " + file.string());
}

// The addresses by their names in the addresses file.
std::vector<std::pair<const char*, std::string*>> Fields(T_Servers& s) {
  return {{"quote", &s.quote},   {"news", &s.news},   {"centre", &s.centre},
          {"signon", &s.signon}, {"trade", &s.trade}, {"web", &s.web}, {"update", &s.update}};
}

// The web site's origin: scheme, host and port of its address.
std::string OriginOf(std::string web) {
  while (!web.empty() && web.back() == '/') web.pop_back();
  const size_t scheme = web.find("://");
  const size_t path = web.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return path == std::string::npos ? web : web.substr(0, path);
}

}  // namespace

bool T_Servers::Any() const {
  return !quote.empty() || !news.empty() || !centre.empty() || !signon.empty() || !trade.empty() || !web.empty() ||
         !update.empty();
}

T_Servers ReadServers(const fs::path& file) {
  T_Servers s;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    for (auto [n, field] : Fields(s))
      if (name == n) *field = value;
  }
  std::ifstream key(file.parent_path() / "update-key.pem");
  if (key) s.updateKey.assign(std::istreambuf_iterator<char>(key), std::istreambuf_iterator<char>());
  return s;
}

const std::vector<std::string>& PlugIns() { return kPlugIns; }
const std::vector<T_Alias>& WebAliases() { return kAliases; }

std::string UrlConfigXml(const std::string& base) {
  std::string origin = base;
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  std::string table = std::string(kXmlHead) + "<XMLDATA><UrlAlias>\n";
  for (const T_Alias& a : kAliases)
    table += std::string("  <Item Name=\"") + a.alias + "\" Url=\"" + Escaped(origin + a.path) + "\"/>\n";
  return table + "</UrlAlias></XMLDATA>\n";
}

const std::vector<T_InfoAddress>& InfoAddresses() { return kInfoAddresses; }

std::string InfoAddressIni(const std::string& base) {
  std::string origin = base;
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  std::string ini = "[info_address]\n";
  for (const T_InfoAddress& a : kInfoAddresses) ini += std::string(a.key) + "=" + origin + a.path + "\n";
  return ini;
}

std::vector<std::string> ShippedFiles(const T_Layout& how) {
  std::vector<std::string> files = {"quoteterm"};
  files.insert(files.end(), kPlugIns.begin(), kPlugIns.end());
  const fs::path bin = how.programDir;
  std::error_code ec;
  for (const char* p : kUpdateChain)
    if (fs::exists(bin / p, ec)) files.push_back(p);
  for (const fs::path& f : FilesOf(bin / "config", {".xml", ".rtf"})) files.push_back("config/" + f.filename().string());
  for (const char* name : kLanguageFiles)
    if (fs::exists(bin / "language" / name)) files.push_back(std::string("language/") + name);
  for (const fs::path& f : FilesOf(bin / "Sound", {".wav"})) files.push_back("Sound/" + f.filename().string());
  for (const fs::path& f : FilesOf(bin / "html", {".html"})) files.push_back("html/" + f.filename().string());
  for (const fs::path& f : FilesOf(bin / "workspace", {".pgf", ".wsp"}))
    files.push_back("workspace/" + f.filename().string());
  return files;
}

std::string WriteServerFiles(const fs::path& dir, const T_Servers& s) {
  T_Errors errors;
  const fs::path config = dir / "config";
  std::error_code ec;
  fs::create_directories(config, ec);
  if (!s.Any()) return errors.text;
  // ServerIp is the sign-on service's address; the quote connection goes to its host at ServerPort.
  std::string xml = std::string(kXmlHead) + "<XMLDATA>\n";
  if (!s.quote.empty())
    xml += "  <QuoteInfo><Server ServerName=\"本机行情\" ServerIp=\"" + Escaped(s.signon) + "\" ServerPort=\"" +
           Port(s.quote) + "\" ServerNetType=\"1\"/></QuoteInfo>\n";
  if (!s.centre.empty())
    xml += "  <MessageInfo><Server ServerIp=\"127.0.0.1\" ServerPort=\"" + Port(s.centre) + "\"/></MessageInfo>\n";
  if (!s.news.empty())
    xml += "  <NewsInfo><Server ServerName=\"本机资讯\" ServerIp=\"127.0.0.1\" ServerPort=\"" + Port(s.news) +
           "\"/></NewsInfo>\n";
  if (!s.trade.empty())
    xml += "  <TradeInfo><Server Name=\"本机实盘\" IP=\"127.0.0.1\" Port=\"" + Port(s.trade) +
           "\" selected=\"1\"/></TradeInfo>\n"
           "  <STradeInfo><Server Name=\"本机模拟\" IP=\"127.0.0.1\" Port=\"" +
           Port(s.trade) + "\"/></STradeInfo>\n";
  xml += "</XMLDATA>\n";
  if (!WriteWhole(config / "server_info.xml", xml)) errors.Add("cannot write the server list");
  std::string record;
  for (auto [n, v] : Fields(const_cast<T_Servers&>(s)))
    if (!v->empty()) record += std::string(n) + "=" + *v + "\n";
  if (!WriteWhole(config / "loopback_servers.txt", record)) errors.Add("cannot write loopback_servers.txt");
  // the update chain asks the update server, whose list it checks with the server's key
  if (!s.update.empty() && !s.updateKey.empty()) {
    fs::create_directories(dir / "patcher.d", ec);
    if (!WriteWhole(dir / "patcher.d/UpdateKey.pem", s.updateKey) ||
        !WriteWhole(dir / "patcher.d/UpdateAddr.xml",
                    std::string(kXmlHead) + "<XMLDATA><UpdateCfg><AppTitle>quoteterm</AppTitle></UpdateCfg><UPGRADEADDR><URL>" +
                        Escaped(s.update) + "</URL></UPGRADEADDR></XMLDATA>\n"))
      errors.Add("cannot write the update chain's address");
  }
  // the address table names the web site's pages, and its origin is trusted; without a web
  // site the table stays as it was and no loopback origin is trusted
  const fs::path sys = config / "sys_config.xml";
  if (s.web.empty()) {
    if (fs::exists(sys, ec)) TrustWebSite(sys, std::string(), errors);
    return errors.text;
  }
  const std::string origin = OriginOf(s.web);
  if (!WriteWhole(config / "urlconfig.xml", UrlConfigXml(origin))) errors.Add("cannot write the address table");
  if (!WriteWhole(config / "info_address.ini", InfoAddressIni(origin)))
    errors.Add("cannot write the information addresses");
  if (fs::exists(sys, ec)) TrustWebSite(sys, origin, errors);
  return errors.text;
}

std::string LayOutInstallation(const fs::path& dir, const T_Servers& servers, const T_Layout& how) {
  T_Errors errors;
  std::error_code ec;
  const fs::path bin = how.programDir;
  for (const char* sub : {"config", "language", "workspace", "offlinedata"}) fs::create_directories(dir / sub, ec);
  if (ec) return "cannot make the folders of " + dir.string() + ": " + ec.message();

  // the program (a copy: tests and the updater put files of that name there) and its
  // plug-ins (the page bridge's library webhost among them: the browser's sub-process
  // side); plug-ins the build lacks are left out
  if (fs::exists(bin / "quoteterm", ec)) Place(bin / "quoteterm", dir / "quoteterm", E_Keep::kBuild, errors);
  // the update chain (copies: it finds the installation by its own folder, and replaces files there)
  for (const char* p : kUpdateChain)
    if (fs::exists(bin / p, ec)) Place(bin / p, dir / p, E_Keep::kBuild, errors);
  // the installed version, which the update chain shows as the current one
  fs::create_directories(dir / "patcher.d", ec);
  if (!WriteWhole(dir / "patcher.d/AppVersion.xml",
                  std::string(kXmlHead) + "<XMLDATA><Version>" QTERM_VERSION "</Version></XMLDATA>\n"))
    errors.Add("cannot write AppVersion.xml");
  for (const std::string& p : kPlugIns)
    if (fs::exists(bin / p, ec)) Link(bin / p, dir / p, errors);

  // the skins' pictures (copies: tests write pictures of their own over them)
  if (fs::is_directory(bin / "image", ec)) {
    fs::copy(bin / "image", dir / "image", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) errors.Add("cannot put the pictures into " + dir.string() + ": " + ec.message());
  }
  // the sounds (the main-force monitor's alert)
  if (fs::is_directory(bin / "Sound", ec)) fs::create_directories(dir / "Sound", ec);
  for (const fs::path& f : FilesOf(bin / "Sound", {".wav"}))
    Place(f, dir / "Sound" / f.filename(), E_Keep::kBuild, errors);
  // the page the browser shows when a page fails to load
  if (fs::is_directory(bin / "html", ec)) fs::create_directories(dir / "html", ec);
  for (const fs::path& f : FilesOf(bin / "html", {".html"}))
    Place(f, dir / "html" / f.filename(), E_Keep::kBuild, errors);
  // the languages (simplified Chinese by default); a choice made in the installation stays
  for (const char* name : kLanguageFiles)
    if (fs::exists(bin / "language" / name, ec)) Place(bin / "language" / name, dir / "language" / name, E_Keep::kBuild, errors);
  if (fs::exists(bin / "language/LanguageSetup.xml", ec))
    Place(bin / "language/LanguageSetup.xml", dir / "config/LanguageSetup.xml", E_Keep::kInstallation, errors);
  // the shipped configuration (quote menu, tool bars, trade trust, the formula file, the disclaimer); what the
  // installation has stays
  for (const fs::path& f : FilesOf(bin / "config", {".xml", ".rtf"}))
    Place(f, dir / "config" / f.filename(), E_Keep::kInstallation, errors);
  // the shipped system pages and default workspace; what the user changed stays
  for (const fs::path& f : FilesOf(bin / "workspace", {".pgf", ".wsp"}))
    Place(f, dir / "workspace" / f.filename(), E_Keep::kInstallation, errors);

  // the demo guest, remembered with automatic log-in, so the terminal logs in by itself
  MakeGuestPassword(dir / "config/guest.txt", errors);
  WriteIfMissing(dir / "config/sys_config.xml", SysConfigDefault(how.guest), errors);
  WriteIfMissing(dir / "config/user_info.xml", UserInfoDefault(how.guest), errors);
  WriteIfMissing(dir / "config/StatusBarMerch.xml", StatusBarMerchs(), errors);
  WriteIfMissing(dir / "config/relative_merchs.xml", RelativeMerchs(), errors);
  WriteIfMissing(dir / "offlinedata/market_tree.xml", MarketTree(), errors);

  const std::string more = WriteServerFiles(dir, servers);
  if (!more.empty()) errors.Add(more);
  return errors.text;
}

}  // namespace qinstall
