// The server's logic-block file into the block configuration.
#include <set>
#include <string>
#include <vector>

#include "BlockConfig.h"
#include "Merch.h"
#include "MerchManager.h"
#include "TextCoding.h"

namespace {

// 8 MiB, that is 8,388,608 bytes; a larger input is refused before it is decoded.
constexpr size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxBlocks = 20000;
constexpr int kMaxMerchsPerBlock = 20000;
constexpr int kMarketClassCollectionId = 2;
constexpr int kFirstCollectionId = 1000;  // ids of sections that name none
constexpr int kFirstBlockId = 100000;     // ids of blocks that name none

// "name" or "name|id"; false for an empty name or an id that is not a positive number.
bool SplitNameId(const CString& StrText, CString& StrName, int& iId) {
  // "Steel | 12" gives the name "Steel" and id 12; plain "Steel" leaves iId at -1, which tells
  // LoadLogicBlocks to pick a number.
  CString text = StrText;
  text.Trim();
  iId = -1;
  const int bar = text.Find(u'|');
  if (bar >= 0) {
    CString id = text.Mid(bar + 1);
    id.Trim();
    // Nine digits stay below the int limit of 2147483647, so _ttoi cannot overflow.
    if (id.IsEmpty() || id.GetLength() > 9) return false;
    for (int i = 0; i < id.GetLength(); ++i)
      if (id[i] < u'0' || id[i] > u'9') return false;
    iId = _ttoi(id);
    if (iId <= 0) return false;
    text = text.Left(bar);
    text.Trim();
  }
  StrName = text;
  return !StrName.IsEmpty();
}

// Takes "code" or "market:code", as in "1:600000". A null result means the item is empty,
// malformed or not in the tree, and the caller then leaves it out of the block.
CMerch* FindCode(const CMerchManager& Tree, const CString& StrItem) {
  CString item = StrItem;
  item.Trim();
  if (item.IsEmpty()) return nullptr;
  CMerch* merch = nullptr;
  const int colon = item.Find(u':');
  if (colon < 0) return Tree.FindMerch(item, merch) ? merch : nullptr;
  CString market = item.Left(colon), code = item.Mid(colon + 1);
  market.Trim();
  code.Trim();
  if (market.IsEmpty() || market.GetLength() > 6 || code.IsEmpty()) return nullptr;
  for (int i = 0; i < market.GetLength(); ++i)
    if (market[i] < u'0' || market[i] > u'9') return nullptr;
  return Tree.FindMerch(code, _ttoi(market), merch) ? merch : nullptr;
}

struct T_ReadBlock {
  CString StrName;
  int iId = -1;
  CArray<CMerch*, CMerch*> aMerchs;
};
struct T_ReadCollection {
  CString StrName;
  int iId = -1;
  std::vector<T_ReadBlock> aBlocks;
};

}  // namespace

// Parses the whole text into local structures first and touches the configuration only afterwards,
// so a return of -1 leaves the earlier blocks in place. Otherwise the result is the number of
// blocks that AddBlock accepted.
int CBlockConfig::LoadLogicBlocks(const std::string& bytes, const CMerchManager& Tree) {
  if (bytes.size() > kMaxFileBytes) return -1;
  std::u16string wide;
  const std::string text(bytes.c_str());  // the text ends at a NUL
  if (!Gbk32ToUnicode(text.c_str(), wide)) return -1;
  const CString all(wide.c_str(), static_cast<int>(wide.size()));

  std::vector<T_ReadCollection> read;
  int blocks = 0;
  for (int pos = 0; pos < all.GetLength();) {
    int end = all.Find(u'\n', pos);
    if (end < 0) end = all.GetLength();
    CString line = all.Mid(pos, end - pos);
    pos = end + 1;
    line.Trim();
    if (line.IsEmpty() || line[0] == u';' || line[0] == u'#') continue;
    if (line[0] == u'[') {
      const int close = line.Find(u']');
      T_ReadCollection c;
      if (close < 0 || !SplitNameId(line.Mid(1, close - 1), c.StrName, c.iId)) continue;
      read.push_back(std::move(c));
      continue;
    }
    const int eq = line.Find(u'=');
    if (eq <= 0 || read.empty()) continue;  // a block outside a section is skipped
    T_ReadBlock b;
    if (!SplitNameId(line.Left(eq), b.StrName, b.iId)) continue;
    // Counted over all sections together; one block too many refuses the whole file, not just the
    // rest of it.
    if (++blocks > kMaxBlocks) return -1;
    // Drops repeats within one block and keeps the first position; the same merch may still stand
    // in several blocks.
    std::set<CMerch*> seen;
    const CString codes = line.Mid(eq + 1);
    // For "a,b" the pieces start at 0 and 2, and at = 4 ends the loop. An empty list gives one
    // empty piece, which FindCode turns down.
    for (int at = 0; at <= codes.GetLength();) {
      int comma = codes.Find(u',', at);
      if (comma < 0) comma = codes.GetLength();
      if (CMerch* m = FindCode(Tree, codes.Mid(at, comma - at)); m && seen.insert(m).second) {
        if (b.aMerchs.GetSize() >= kMaxMerchsPerBlock) return -1;
        b.aMerchs.Add(m);
      }
      at = comma + 1;
    }
    read.back().aBlocks.push_back(std::move(b));
  }

  // the earlier logic blocks go; every other collection stays
  for (INT_PTR i = m_aCollections.GetSize() - 1; i >= 0; --i) {
    CBlockCollection* c = m_aCollections[i];
    if (!c->m_bLogic) continue;
    // The blocks go before the collection that lists them. Walking from the end down, RemoveAt
    // shifts only entries already visited.
    for (CBlockLikeMarket* b : c->m_aBlocks) delete b;
    delete c;
    m_aCollections.RemoveAt(i);
  }
  int nextCollection = kFirstCollectionId, nextBlock = kFirstBlockId, added = 0;
  for (T_ReadCollection& c : read) {
    int id = c.iId;
    // Sections without an id, or whose id is taken by a kept collection or an earlier section, get
    // the next free number: 1000, then 1001 and so on.
    if (id < 0 || GetBlockCollectionById(id)) {
      while (GetBlockCollectionById(nextCollection)) ++nextCollection;
      id = nextCollection++;
    }
    // collection 2 holds the market classes (the report's first tab, the rankings' default block)
    AddCollection(id, c.StrName, false, id == kMarketClassCollectionId);
    // The mark by which the next load finds and removes this collection.
    GetBlockCollectionById(id)->m_bLogic = true;
    for (T_ReadBlock& b : c.aBlocks) {
      int blockId = b.iId;
      // FindBlock looks beyond this section, so an id used earlier in the file is replaced by a
      // free one from 100000 up.
      if (blockId < 0 || FindBlock(blockId)) {
        while (FindBlock(nextBlock)) ++nextBlock;
        blockId = nextBlock++;
      }
      const auto type = id == kMarketClassCollectionId ? CBlockInfo::EBTMarketClass : CBlockInfo::EBTLogic;
      if (AddBlock(id, blockId, b.StrName, type, b.aMerchs)) ++added;
    }
  }
  return added;
}
