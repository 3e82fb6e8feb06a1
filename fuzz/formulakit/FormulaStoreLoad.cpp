// A formula store file or export file of any bytes: loading it gives a store
// (maybe empty) whose every formula can be written back and read again.
#include "FuzzReach.h"
#include "IndexContentXml.h"
#include "FuzzInput.h"

#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_formula_store_" + std::to_string(getpid()) + ".xml";
  if (!WriteInputFile(path, data, size)) return 0;
  CIndexContentXml store;
  store.Load(path.c_str(), false);
  if (!store.GetNameMap().empty()) FuzzReached();
  for (const auto& [name, entry] : store.GetNameMap()) {
    TiXmlElement* el = entry.m_pContent->ToXml();
    CFormularContent back;
    if (!back.FromXml(el) || !back.EqualFormulaData(entry.m_pContent) || !back.EqualParam(entry.m_pContent))
      std::abort();
    delete el;
  }
  std::remove(path.c_str());
  return 0;
}
