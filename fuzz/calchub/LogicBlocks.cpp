// The server's logic-block file: the reader never fails unsafely, a refused
// file changes nothing, and block ids stay unique.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzReach.h"
#include "BlockConfig.h"
#include "MerchManager.h"

// Puts one known collection and block into the shared config, loads the input over them, then
// aborts if either is gone, an id repeats or the total disagrees with the loader's result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  static CMerchManager tree;
  CBlockConfig* cfg = CBlockConfig::Instance();
  // The instance outlives each input, so leftovers would upset the count below.
  cfg->Clear();
  CArray<CMerch*, CMerch*> none;
  cfg->AddCollection(30, u"kept", true);
  cfg->AddBlock(30, 8101, u"kept", CBlockInfo::EBTUser, none);
  const int read = cfg->LoadLogicBlocks(std::string(reinterpret_cast<const char*>(data), size), tree);
  if (read > 0) FuzzReached();
  if (!cfg->FindBlock(8101) || !cfg->GetBlockCollectionById(30)) std::abort();
  CArray<int, int> collections;
  cfg->GetCollectionIdArray(collections);
  std::set<int> ids;
  int blocks = 0;
  for (int c : collections) {
    CArray<int, int> inside;
    cfg->GetBlockCollectionById(c)->GetValidBlockIdArray(inside);
    for (int id : inside) {
      // The set spans all collections, so one id in two of them also aborts.
      if (!ids.insert(id).second) std::abort();
      ++blocks;
    }
  }
  // The extra one is block 8101: a result of 3 needs 4 ids.
  if (read >= 0 && blocks != read + 1) std::abort();
  return 0;
}
