// custom_blocks.xml from outside: the reader never fails unsafely, a refused
// text changes nothing, what it keeps has unrepeated, named blocks, and what it
// keeps is written and read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzReach.h"
#include "BlockManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  CCustomBlockManager* mgr = CCustomBlockManager::Instance();
  mgr->Reset();
  T_Block kept;
  kept.m_StrName = u"kept";
  mgr->AddCustomBlock(kept);
  const bool read = mgr->LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size), nullptr);
  if (read) FuzzReached();
  CArray<T_Block, T_Block&> blocks;
  mgr->GetBlocks(blocks);
  if (!read && (blocks.GetSize() != 1 || blocks[0].m_StrName != u"kept")) std::abort();
  std::set<CString> names;
  for (const T_Block& b : blocks)
    if (b.m_StrName.IsEmpty() || !names.insert(b.m_StrName).second || !b.m_aMerchs.IsEmpty()) std::abort();
  if (!read) return 0;
  const std::string text = mgr->FileText();
  mgr->Reset();
  if (!mgr->LoadFromBytes(text, nullptr) || mgr->FileText() != text) std::abort();
  return 0;
}
