// user_blocks.xml from outside: the reader never fails unsafely, what it keeps
// has unique, non-empty names, and what it keeps is written and read back to
// the same text.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzReach.h"
#include "BlockManager.h"
#include "MerchManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  static CMerchManager tree;  // empty: every member stays unresolved
  CUserBlockManager* mgr = CUserBlockManager::Instance();
  mgr->Reset();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!mgr->LoadFromBytes(bytes, &tree)) {
    if (mgr->GetBlockCount() != 0) std::abort();  // a refused text changes nothing
    return 0;
  }
  FuzzReached();
  std::set<CString> names;
  for (int i = 0; i < mgr->GetBlockCount(); ++i) {
    const T_Block* b = mgr->GetBlock(i);
    if (!b || b->m_StrName.IsEmpty() || !names.insert(b->m_StrName).second || !b->m_aMerchs.IsEmpty()) std::abort();
  }
  CArray<CHotKey, CHotKey&> keys;
  mgr->BuildUserBlockHotKeyList(keys);
  if (keys.GetSize() != mgr->GetBlockCount()) std::abort();
  const std::string text = mgr->FileText();
  mgr->Reset();
  if (!mgr->LoadFromBytes(text, &tree) || mgr->FileText() != text) std::abort();
  return 0;
}
