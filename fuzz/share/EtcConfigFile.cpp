// The settings store read from a damaged or hostile private file (the face
// settings live there): reads, a write and a second load end without a crash.
#include "FuzzReach.h"
#include "EtcXmlConfig.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class Store : public CEtcXmlConfig {
 public:
  Store() = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool inTemp = [] {
    // the store's files lie below the current folder
    static std::string dir = (fs::temp_directory_path() / ("share_etc_fuzz_" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    std::atexit([] { fs::remove_all(dir); });
    return ::chdir(dir.c_str()) == 0;
  }();
  if (!inTemp) return 0;
  fs::remove_all("private");
  fs::create_directories("private/fuzzer/CONFIG");
  FILE* f = std::fopen("private/fuzzer/CONFIG/etcConfig.xml", "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (int pass = 0; pass < 2; ++pass) {  // the second reads what the first wrote
    Store store;
    store.SetUserName(u"fuzzer");
    CString value;
    if (store.ReadEtcConfig(u"Face", u"Font", u"none", value) && value != u"none" && pass == 0) FuzzReached();
    std::string narrow;
    store.ReadEtcConfig("Face", "FontSize", "9", narrow);
    store.WriteEtcConfig(u"Face", u"Font", pass ? u"宋体" : u"新宋体");
  }
  return 0;
}
