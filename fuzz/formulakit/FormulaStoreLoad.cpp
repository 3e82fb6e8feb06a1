// A formula store file or export file of any bytes: loading it gives a store
// (maybe empty) whose every formula can be written back and read again, and a
// user's store saved and read again holds the same formulas in the same groups.
#include "FuzzReach.h"
#include "IndexContentXml.h"
#include "FuzzInput.h"
#include "RefusedFile.h"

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

  // the user's store writes the file it read
  CIndexContentXml user(EISKUser);
  if (user.Load(path.c_str(), true)) {
    if (!user.Save()) std::abort();
    CIndexContentXml again(EISKUser);
    if (!again.Load(path.c_str(), false) || again.GetNameMap().size() != user.GetNameMap().size()) std::abort();
    for (const auto& [name, entry] : user.GetNameMap()) {
      T_IndexMapPtr* back = again.Get(name);
      CString group, sub, groupBack, subBack;
      if (!back || !back->m_pContent->EqualFormulaData(entry.m_pContent) ||
          !back->m_pContent->EqualParam(entry.m_pContent) || !user.GetGroup(name, group, sub) ||
          !again.GetGroup(name, groupBack, subBack) || group != groupBack || sub != subBack)
        std::abort();
    }
  } else if (const std::string kept = user.TakeKeptCopy(); !kept.empty()) {
    // the refused input the user's store kept aside, and its note
    std::remove(kept.c_str());
  }
  TakeRefusedFiles();
  std::remove(path.c_str());
  return 0;
}
