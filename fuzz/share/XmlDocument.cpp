// Every XML reader of the system goes through LoadTiXmlDoc: whatever the
// bytes, the nesting scan and the load end without a crash, and a document
// the scan finds nested too deeply is never parsed.
#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "FuzzInput.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path file = [] {
    fs::path p = fs::temp_directory_path() / ("share_xml_fuzz_" + std::to_string(::getpid()) + ".xml");
    std::atexit(
        [] { fs::remove(fs::temp_directory_path() / ("share_xml_fuzz_" + std::to_string(::getpid()) + ".xml")); });
    return p;
  }();
  const char* text = reinterpret_cast<const char*>(data);
  const size_t depth = XmlNestingDepth(text, size);
  if (depth > kMaxXmlNesting + 1) std::abort();  // the scan stops past the limit
  if (!WriteInputFile(file, data, size)) return 0;
  for (TiXmlEncoding encoding : {TIXML_DEFAULT_ENCODING, TIXML_ENCODING_UTF8}) {
    TiXmlDocument doc;
    const bool loaded = LoadTiXmlDoc(doc, qtstr::FromUtf8(file.string()).GetString(), encoding);
    if (loaded && depth > kMaxXmlNesting) std::abort();
  }
  return 0;
}
