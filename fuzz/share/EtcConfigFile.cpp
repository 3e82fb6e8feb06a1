// The settings store read from a damaged or hostile private file (the face
// settings live there): reads, a write and a second load end without a crash,
// and every setting the first load read is read the same after a write of
// another key.
#include "FuzzReach.h"
#include "EtcXmlConfig.h"
#include "XmlReader.h"

#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Store : public CEtcXmlConfig {
 public:
  Store() = default;
};

// The section and key names the file holds (two levels below its root), as
// far as a plain parse sees them.
std::vector<std::pair<std::string, std::string>> NamesIn(const uint8_t* data, size_t size) {
  std::vector<std::pair<std::string, std::string>> names;
  TiXmlDocument doc;
  if (ReadXmlText(doc, std::string_view(reinterpret_cast<const char*>(data), size), TIXML_DEFAULT_ENCODING) !=
      XmlReadResult::Ok)
    return names;
  const TiXmlElement* root = doc.RootElement();
  for (const TiXmlElement* s = root ? root->FirstChildElement() : nullptr; s && names.size() < 256;
       s = s->NextSiblingElement())
    for (const TiXmlElement* k = s->FirstChildElement(); k && names.size() < 256; k = k->NextSiblingElement())
      // (the probe and the font are what the target writes)
      if (std::string(s->Value()) != "FuzzProbe" && std::string(s->Value()) != "Face")
        names.emplace_back(s->Value(), k->Value());
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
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
  const auto names = NamesIn(data, size);
  std::vector<std::pair<bool, std::string>> read;
  for (int pass = 0; pass < 2; ++pass) {  // the second reads what the first wrote
    Store store;
    store.SetUserName(u"fuzzer");
    CString value;
    if (store.ReadEtcConfig(u"Face", u"Font", u"none", value) && value != u"none" && pass == 0) FuzzReached();
    std::string narrow;
    store.ReadEtcConfig("Face", "FontSize", "9", narrow);
    for (size_t i = 0; i < names.size(); ++i) {
      std::string v;
      const bool found = store.ReadEtcConfig(names[i].first.c_str(), names[i].second.c_str(), nullptr, v) != 0;
      if (pass == 0)
        read.emplace_back(found, v);
      else if (read[i] != std::make_pair(found, v))
        std::abort();  // the write lost or changed a setting
    }
    if (pass == 0) store.WriteEtcConfig("FuzzProbe", "Key", "value");
    store.WriteEtcConfig(u"Face", u"Font", pass ? u"宋体" : u"新宋体");
  }
  return 0;
}
