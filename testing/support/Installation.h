// The installation folder the terminal runs in, laid out from the program
// folder of a build: the program beside its plug-ins and the page bridge's
// library, the skins' pictures, the alert sound, the languages, the shipped configuration
// (menus, tool bars, trade trust, the formula file, the related merchs), the pages and default
// workspace, the offline tree, the demo guest's account, and the files that
// name this run's servers (server list, address table, trusted web origins).
// scripts/run lays out a user's installation with it (qterm-layout) and every
// test's temporary installation is laid out by the same call.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qinstall {

// The code of the advert the sign-on lists, named by the installation's advert places.
inline constexpr char kAdvertCode[] = "AD01";

// Addresses of the loopback servers, as qterm-servers writes them
// ("quote=127.0.0.1:PORT", "signon=http://127.0.0.1:PORT", "web=http://127.0.0.1:PORT").
struct T_Servers {
  std::string quote, news, centre, signon, trade, web;
  std::string update;     // the update list's address ("update=http://127.0.0.1:PORT/...")
  std::string updateKey;  // the public key the list is signed with (PEM)
  bool Any() const;
};
// Reads name=value lines; unknown names and a missing file leave the fields empty.
// The update key is the file update-key.pem beside it (qterm-servers --update-key).
T_Servers ReadServers(const std::filesystem::path& file);

struct T_Layout {
  std::filesystem::path programDir;  // the build's program folder (bin)
  std::string guest = "demo.guest";  // the demo account logged in by itself
};

// Lays the installation out in dir (made when missing). What the user changed
// stays (settings, pages, the user record); the files naming the servers are
// written for the servers given. Empty result: done; otherwise what failed.
std::string LayOutInstallation(const std::filesystem::path& dir, const T_Servers& servers, const T_Layout& how);

// Only the files naming the servers (server list, address record, address
// table and trusted web origins; the update chain's address and key), for a
// folder laid out before.
std::string WriteServerFiles(const std::filesystem::path& dir, const T_Servers& servers);

// What a layout holds, relative to the installation folder.
const std::vector<std::string>& PlugIns();                   // "wirecore.so", ..., "webhost.so"
std::vector<std::string> ShippedFiles(const T_Layout& how);  // every file copied or linked from the build

// The address table: each alias, the loopback web site's path it stands for (from the
// site's root, with its query) and the page's title. The site serves these paths.
struct T_Alias {
  const char* alias;
  const char* path;
  const char* title;
};
const std::vector<T_Alias>& WebAliases();
// config/urlconfig.xml naming every alias's page under the site's address (scheme, host, port).
std::string UrlConfigXml(const std::string& base);
// The information addresses (config/info_address.ini, section "info_address"): each key the program
// reads and the site's path it names (the exchange notices take "?bigmarketid=N" after theirs).
struct T_InfoAddress {
  const char* key;
  const char* path;
};
const std::vector<T_InfoAddress>& InfoAddresses();
std::string InfoAddressIni(const std::string& base);

}  // namespace qinstall
