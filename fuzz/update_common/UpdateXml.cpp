// The update chain's XML of any bytes: the update list as the loader weighs
// it, an XML buffer and file, and a file's version record. Nothing ends the
// program; a refused list gives no evaluation.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <tinyxml.h>

#include "FuzzInput.h"
#include "FuzzReach.h"
#include "UpdateCommon.h"
#include "UpdateLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(4) << 20)) return 0;
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("fuzz_update_xml_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "program");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("fuzz_update_xml_" + std::to_string(::getpid())),
                                  ec);
    });
    return d;
  }();
  const std::filesystem::path list = dir / "UpdateList.xml";
  if (!WriteInputFile(list, data, size)) return 0;
  const CString path = qtstr::FromUtf8(list.string());
  T_UpdateEvaluation ev;
  if (EvaluateUpdateList(path, qtstr::FromUtf8((dir / "program").string()), u"", false, [](WPARAM) {}, &ev))
    FuzzReached();
  TiXmlDocument doc;
  if (LoadXmlFile(doc, path) && !doc.RootElement()) std::abort();
  const std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument buffer;
  if (ParseXmlBuffer(buffer, text.c_str()) && !buffer.RootElement()) std::abort();
  CString version;
  char16_t bounded[64];
  if (GetLocalFileVersion(path, &version) && GetLocalFileVersion(path, bounded, 64) &&
      CString(bounded) != version.Left(63))
    std::abort();  // the bounded copy is the text's start
  return 0;
}
