// The user's trade programs list and the installation's trust list of any
// bytes: every program the list keeps passes the safety rule, what it keeps of
// the installed programs is saved and read back as the same records (saved
// again to the same bytes), and a trusted digest has 64 characters or is none.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "FuzzInput.h"
#include "FuzzReach.h"
#include "PathFactory.h"
#include "TradeAppDownload.h"
#include "TradeApps.h"

namespace {

// A folder of its own as the installation; it goes when the process ends.
bool InInstallation() {
  static const bool in = [] {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fuzz_trade_lists_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "private" / "fuzz" / "trade");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    return ::chdir(dir.c_str()) == 0;
  }();
  return in;
}

bool SameTradeApp(const T_TradeAppInfo& a, const T_TradeAppInfo& b) {
  return a.brokerName == b.brokerName && a.appName == b.appName && a.shortcut == b.shortcut && a.type == b.type &&
         a.isDefault == b.isDefault && a.run == b.run && a.url == b.url && a.logo == b.logo &&
         a.isDownload == b.isDownload;
}

std::string TradeListBytes(const std::string& file) {
  std::string bytes;
  qtsys::ReadWholeFile(file, &bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(4) << 20) || !InInstallation()) return 0;
  CTradeAppList list(u"fuzz");
  const std::string file = qtsys::NativePath(list.ListPath().GetString());
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  if (!WriteInputFile(file, data, size)) return 0;
  if (list.Read()) FuzzReached();
  for (const T_TradeAppInfo& a : list.Apps())
    if (!IsSafeTradeApp(a)) std::abort();
  if (!list.Apps().empty()) {
    std::vector<T_TradeAppInfo> installed;
    for (const T_TradeAppInfo& a : list.Apps())
      if (a.isDownload) installed.push_back(a);
    if (!list.Save()) std::abort();
    const std::string saved = TradeListBytes(file);
    CTradeAppList back(u"fuzz");
    if (!back.Read() || back.Apps().size() != installed.size()) std::abort();
    for (size_t i = 0; i < installed.size(); ++i)
      if (!SameTradeApp(back.Apps()[i], installed[i])) std::abort();
    if (!back.Save() || TradeListBytes(file) != saved) std::abort();
  }

  const std::string trust = qtsys::NativePath((CPathFactory::GetPublicConfigPath() + u"tradeTrust.xml").GetString());
  if (!WriteInputFile(trust, data, size)) return 0;
  for (const T_TradeAppInfo& a : list.Apps()) {
    const std::string digest = TrustedPackageDigest(a);
    if (!digest.empty() && digest.size() != 64) std::abort();
  }
  return 0;
}
