// A marks.xml of any bytes: reading it never fails hard, and whatever was read
// (or kept aside), a mark set afterwards is written to a file that reads back
// with it and with the marks of the kinds the input held.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "FuzzInput.h"
#include "FuzzReach.h"
#include "MerchMarkManager.h"
#include "PathFactory.h"

namespace {

// A folder of its own as the installation; it goes when the process ends.
const std::filesystem::path& ConfigFolder() {
  static const std::filesystem::path* config = [] {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fuzz_mark_store_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    // no user is logged in: the store reads the private folder's own file
    return new std::filesystem::path(qtsys::NativePath(CPathFactory::GetPrivateConfigPath(CString()).GetString()));
  }();
  return *config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(4) << 20)) return 0;
  const std::filesystem::path& config = ConfigFolder();
  std::error_code ec;
  std::filesystem::remove_all(config, ec);  // the copies kept aside by the last run
  std::filesystem::create_directories(config);
  if (!WriteInputFile(config / "marks.xml", data, size)) return 0;

  CMerchMarkManager& store = CMerchMarkManager::Instance();
  if (!store.Load()) std::abort();
  // the marks the input held, by the keys of a few readable ones
  std::vector<std::pair<CString, T_MarkData>> held;
  for (int market : {0, 1, 1000, 2002})
    for (const char16_t* code : {u"600000", u"000001", u"00001", u"a"}) {
      T_MarkData m;
      if (store.QueryMarkByKey(market, code, m)) held.push_back({CMerchMarkManager::MakeMarkKey(market, code), m});
    }
  if (!held.empty()) FuzzReached();
  for (const auto& [key, m] : held)
    if (m.m_iMarkType < 0 || m.m_iMarkType > 6 || m.m_StrTip.IsEmpty()) std::abort();

  if (!store.SetMark(7, u"FZ", T_MarkData(3))) std::abort();
  if (!store.Load()) std::abort();
  T_MarkData back;
  if (!store.QueryMarkByKey(7, u"FZ", back) || back != T_MarkData(3)) std::abort();
  for (const auto& [key, m] : held) {
    int market = 0;
    CString code;
    T_MarkData again;
    // (a tip of bytes that are no UTF-8 may read back otherwise: the parser's reading of them)
    if (!CMerchMarkManager::ParseMarkKey(key, market, code) || !store.QueryMarkByKey(market, code, again) ||
        again.m_iMarkType != m.m_iMarkType || again.m_StrTip.IsEmpty())
      std::abort();
  }
  return 0;
}
