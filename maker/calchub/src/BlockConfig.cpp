// The block configuration: collections of blocks (system, market class, user
// and logic blocks) and the lookups over them.
#include "BlockConfig.h"

#include <algorithm>
#include <map>

#include "Language.h"
#include "Merch.h"

namespace {
// Keeps one process-wide tree of collections, each owning its blocks, and answers lookups by
// walking it in insertion order. A loader adds collections first, then blocks into them, and calls
// Done, which tells the listeners. Lookups that return lists go through one filter helper, and
// those that return one item give null, an empty name or the invalid id when nothing matches. The
// last part turns a block's statistics record into columns: default order, translated names,
// values and sort fields.
CBlockConfig* g_pBlockConfig = nullptr;

// Replaces the contents of out with the blocks for which want(collection, block) is true, in tree
// order. Null blocks are dropped here, so callers may dereference what they get.
template <class F>
void Collect(const CArray<CBlockCollection*, CBlockCollection*>& collections, F want,
             CArray<CBlockLikeMarket*, CBlockLikeMarket*>& out) {
  out.RemoveAll();
  for (CBlockCollection* c : collections)
    for (CBlockLikeMarket* b : c->m_aBlocks)
      if (b && want(*c, *b)) out.Add(b);
}
}  // namespace

// Copies the array of merch pointers, so later changes to the block's list do not reach Block, but
// both refer to the same merchs.
void CBlockInfo::FillBlock(T_Block& Block) const {
  Block.m_StrName = m_StrBlockName;
  Block.m_aMerchs.Copy(m_aSubMerchs);
}

// The match is exact, and the first of several merchs with one name wins.
CMerch* CBlockInfo::FindMerchByCnName(const CString& StrName) const {
  for (CMerch* p : m_aSubMerchs)
    if (p && p->m_StrMerchName == StrName) return p;
  return nullptr;
}

// Compares addresses, so a null pMerch would match a null entry in the list; GetBlocksByMerch
// rules that out before calling.
bool CBlockLikeMarket::IsMerchInBlock(const CMerch* pMerch) const {
  for (CMerch* p : m_blockInfo.m_aSubMerchs)
    if (p == pMerch) return true;
  return false;
}

void CBlockCollection::GetValidBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const {
  aBlocks.RemoveAll();
  for (CBlockLikeMarket* p : m_aBlocks)
    if (p) aBlocks.Add(p);
}

// Skips the same null entries as GetValidBlocks, so index i in both arrays means the same block as
// long as the collection does not change in between.
void CBlockCollection::GetValidBlockIdArray(CArray<int, int>& aIds) const {
  aIds.RemoveAll();
  for (CBlockLikeMarket* p : m_aBlocks)
    if (p) aIds.Add(p->m_blockInfo.m_iBlockId);
}

CBlockLikeMarket* CBlockCollection::FindBlock(int iBlockId) const {
  for (CBlockLikeMarket* p : m_aBlocks)
    if (p && p->m_blockInfo.m_iBlockId == iBlockId) return p;
  return nullptr;
}

CBlockConfig* CBlockConfig::Instance() {
  if (!g_pBlockConfig) g_pBlockConfig = new CBlockConfig();
  return g_pBlockConfig;
}
// Unlike Instance, this never creates the object, so it returns null before the first Instance
// call and after DeleteInstance.
CBlockConfig* CBlockConfig::PureInstance() { return g_pBlockConfig; }
// A later Instance call builds a new, empty configuration; listeners of the old one must register
// again.
void CBlockConfig::DeleteInstance() {
  delete g_pBlockConfig;
  g_pBlockConfig = nullptr;
}

CBlockConfig::~CBlockConfig() { Clear(); }

// Deletes blocks and collections, so pointers handed out by earlier lookups dangle afterwards. The
// listeners stay registered, and Done has to be called again after refilling.
void CBlockConfig::Clear() {
  for (CBlockCollection* c : m_aCollections) {
    for (CBlockLikeMarket* b : c->m_aBlocks) delete b;
    delete c;
  }
  m_aCollections.RemoveAll();
  m_bInitialized = false;
}

bool CBlockConfig::AddCollection(int iCollectionId, const CString& StrName, bool bUser, bool bMarketClass) {
  // Ids are unique: a second collection with the same id is refused and the first keeps its name
  // and flags.
  if (GetBlockCollectionById(iCollectionId)) return false;
  auto* c = new CBlockCollection();
  c->m_iCollectionId = iCollectionId;
  c->m_StrName = StrName;
  c->m_bUser = bUser;
  c->m_bMarketClass = bMarketClass;
  m_aCollections.Add(c);
  return true;
}

bool CBlockConfig::AddBlock(int iCollectionId, int iBlockId, const CString& StrName, CBlockInfo::E_BlockType eType,
                            const CArray<CMerch*, CMerch*>& aMerchs) {
  CBlockCollection* c = GetBlockCollectionById(iCollectionId);
  // The block id must be new across all collections, not just this one, because FindBlock(int)
  // searches the whole tree. The collection has to exist already.
  if (!c || FindBlock(iBlockId)) return false;
  auto* b = new CBlockLikeMarket();
  b->m_blockInfo.m_iBlockId = iBlockId;
  b->m_blockInfo.m_eType = eType;
  b->m_blockInfo.m_iCollectionId = iCollectionId;
  b->m_blockInfo.m_StrBlockName = StrName;
  b->m_blockInfo.m_aSubMerchs.Copy(aMerchs);
  // The back pointer lets IsUserBlock ask the owning collection; it stays valid because Clear
  // deletes blocks and their collection together.
  b->m_pCollection = c;
  c->m_aBlocks.Add(b);
  return true;
}

void CBlockConfig::Done() {
  // Set before the calls, so a listener already sees the configuration as initialized.
  m_bInitialized = true;
  // Listeners may add or remove themselves or others during the calls, so the loop runs over a
  // copy and looks each one up in the live list first. One removed by an earlier listener is
  // skipped; one added meanwhile waits for the next Done.
  CArray<CBlockConfigListener*, CBlockConfigListener*> snapshot(m_aListeners);
  for (CBlockConfigListener* p : snapshot)
    if (std::find(m_aListeners.begin(), m_aListeners.end(), p) != m_aListeners.end()) p->OnBlockConfigInit(1);
}

CBlockLikeMarket* CBlockConfig::FindBlock(const CString& StrBlockName) const {
  // An empty name finds nothing, even if a block has no name. GetBlocksByName has no such check
  // and would return the unnamed blocks.
  if (StrBlockName.IsEmpty()) return nullptr;
  for (CBlockCollection* c : m_aCollections)
    for (CBlockLikeMarket* b : c->m_aBlocks)
      if (b && b->m_blockInfo.m_StrBlockName == StrBlockName) return b;
  return nullptr;
}

CBlockLikeMarket* CBlockConfig::FindBlock(int iBlockId) const {
  for (CBlockCollection* c : m_aCollections)
    if (CBlockLikeMarket* b = c->FindBlock(iBlockId)) return b;
  return nullptr;
}

// A null merch gives an empty list.
void CBlockConfig::GetBlocksByMerch(const CMerch* pMerch, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const {
  Collect(m_aCollections, [&](const CBlockCollection&, const CBlockLikeMarket& b) { return pMerch && b.IsMerchInBlock(pMerch); },
          a);
}

void CBlockConfig::GetBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const {
  Collect(m_aCollections,
          [&](const CBlockCollection&, const CBlockLikeMarket& b) { return b.m_blockInfo.m_StrBlockName == StrName; }, a);
}

bool CBlockConfig::IsUserBlock(int iBlockId) const {
  CBlockLikeMarket* b = FindBlock(iBlockId);
  // Either the block's own answer or that of its collection is enough.
  return b && (b->IsUserBlock() || (b->m_pCollection && b->m_pCollection->IsUserBlockCollection()));
}

void CBlockConfig::GetCollectionIdArray(CArray<int, int>& a) const {
  a.RemoveAll();
  for (CBlockCollection* c : m_aCollections) a.Add(c->m_iCollectionId);
}

CBlockCollection* CBlockConfig::GetBlockCollectionById(int iCollectionId) const {
  for (CBlockCollection* c : m_aCollections)
    if (c->m_iCollectionId == iCollectionId) return c;
  return nullptr;
}

CString CBlockConfig::GetCollectionName(int iCollectionId) const {
  CBlockCollection* c = GetBlockCollectionById(iCollectionId);
  return c ? c->m_StrName : CString();
}

CBlockCollection* CBlockConfig::GetUserBlockCollection() const {
  for (CBlockCollection* c : m_aCollections)
    if (c->IsUserBlockCollection()) return c;
  return nullptr;
}

void CBlockConfig::GetUserBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const {
  Collect(m_aCollections, [](const CBlockCollection& c, const CBlockLikeMarket&) { return c.IsUserBlockCollection(); }, a);
}

void CBlockConfig::GetMarketClassBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const {
  Collect(m_aCollections,
          [](const CBlockCollection& c, const CBlockLikeMarket&) { return c.IsMarketClassBlockCollection(); }, a);
}

int CBlockConfig::GetMarketClassCollectionId() const {
  for (CBlockCollection* c : m_aCollections)
    if (c->IsMarketClassBlockCollection()) return c->m_iCollectionId;
  return CBlockInfo::kInvalidId;
}

// Normal means what is left over: neither a user nor a market class collection.
void CBlockConfig::GetNormalBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const {
  Collect(m_aCollections,
          [](const CBlockCollection& c, const CBlockLikeMarket&) {
            return !c.IsUserBlockCollection() && !c.IsMarketClassBlockCollection();
          },
          a);
}

// The default is simply the first block added to the first market class collection that has one,
// so loading order decides it.
CBlockLikeMarket* CBlockConfig::GetDefaultMarketClassBlock() const {
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> a;
  GetMarketClassBlocks(a);
  return a.IsEmpty() ? nullptr : a[0];
}

int CBlockConfig::GetDefaultMarketClassBlockId() const {
  CBlockLikeMarket* b = GetDefaultMarketClassBlock();
  return b ? b->m_blockInfo.m_iBlockId : CBlockInfo::kInvalidId;
}

int CBlockConfig::GetDefaultMarketlClassBlockPseudoId() const { return GetDefaultMarketClassBlockId(); }

CBlockLikeMarket* CBlockConfig::GetHKMarketClassBlock() const {
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> a;
  GetMarketClassBlocks(a);
  for (CBlockLikeMarket* b : a)
    if (b->m_blockInfo.m_StrBlockName.Find(u"港") >= 0) return b;
  return nullptr;
}

CString CBlockConfig::GetSysDefineBlockGroupName() const { return CString(u"系统板块"); }

// Returns the name unchanged; the real answer is bSystem, true only for an exact match with the
// system group's name.
CString CBlockConfig::GetSysDefineBlockGroupName(const CString& StrGroupName, bool& bSystem) const {
  bSystem = StrGroupName == GetSysDefineBlockGroupName();
  return StrGroupName;
}

CString CBlockConfig::GetBlockName(int iBlockId) const {
  CBlockLikeMarket* b = FindBlock(iBlockId);
  return b ? b->m_blockInfo.m_StrBlockName : CString();
}

// Appends without clearing aHotKeys, so lists from several sources can be joined.
void CBlockConfig::BuildHotKeyList(CArray<CHotKey, CHotKey&>& aHotKeys) const {
  for (CBlockCollection* c : m_aCollections) {
    if (c->IsUserBlockCollection()) continue;  // the user blocks have their own list
    for (CBlockLikeMarket* b : c->m_aBlocks) {
      if (!b) continue;
      CHotKey k;
      k.m_eHotKeyType = EHKTLogicBlock;
      k.m_StrKey = b->m_blockInfo.m_StrBlockName;
      k.m_StrName = b->m_blockInfo.m_StrBlockName;
      k.m_iParam1 = b->m_blockInfo.m_iBlockId;
      // The id goes in twice, as number and as text: block 1201 gives 1201 and "1201".
      k.m_StrParam1.Format(u"%d", b->m_blockInfo.m_iBlockId);
      aHotKeys.Add(k);
    }
  }
}

bool CBlockConfig::IsUserCollection(int iCollectionId) const {
  CBlockCollection* c = GetBlockCollectionById(iCollectionId);
  return c && c->IsUserBlockCollection();
}

void CBlockConfig::AddListener(CBlockConfigListener* p) {
  // Null and repeated registrations are ignored, so Done calls a listener once and one
  // RemoveListener is enough.
  if (p && std::find(m_aListeners.begin(), m_aListeners.end(), p) == m_aListeners.end()) m_aListeners.Add(p);
}

void CBlockConfig::RemoveListener(CBlockConfigListener* p) {
  for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i] == p) {
      m_aListeners.RemoveAt(i);
      return;
    }
}

// ---- a block's statistics by column ----

namespace {
// Header numbers in display order, used as indexes into kHeaderNames. The fifth entry is 10, so
// the fifth default column is 领涨股.
const int kDefaultHeaders[] = {0, 1, 2, 3, 10, 4, 8, 9, 20, 11, 12, 5, 6, 7};
const char16_t* const kHeaderNames[CBlockDataPseudo::EHCount] = {
    u"序号",     u"代码",     u"板块名称", u"涨幅%",    u"领涨涨幅%", u"3日涨幅%", u"5日涨幅%",
    u"10日涨幅%", u"上涨家数", u"下跌家数", u"领涨股",   u"总成交额",  u"总成交量", u"值八",
    u"值九",     u"换手率%",  u"主力净流入", u"资金占比%", u"值十八",   u"值十九",   u"涨跌比",
    u"保留一",   u"保留二",   u"量比%",    u"委比%"};
// Cache of translated names by header number, built on first use.
std::map<int, CString>& HeaderNames() {
  static std::map<int, CString> names;
  return names;
}
}  // namespace

void CBlockDataPseudo::GetDefaultColArray(CArray<int, int>& aHeaders) {
  aHeaders.RemoveAll();
  for (int h : kDefaultHeaders) aHeaders.Add(h);
}

void CBlockDataPseudo::GetDefaultColNames(CArray<CString, CString&>& aNames) {
  std::map<int, CString>& names = HeaderNames();
  // Translates every header only when the cache is empty; after ResetInitializeHeaderNameMap the
  // next call translates again.
  if (names.empty())
    for (int h = 0; h < EHCount; ++h) names[h] = LgTranslateTextDef(kHeaderNames[h]);
  aNames.RemoveAll();
  for (int h : kDefaultHeaders) aNames.Add(names[h]);
}

void CBlockDataPseudo::ResetInitializeHeaderNameMap() { HeaderNames().clear(); }

// Returns false and leaves *pValue untouched for a header without a number, such as a name column.
// Counts are converted to float.
bool CBlockDataPseudo::GetColValue(int h, float* pValue) const {
  if (!pValue) return false;
  const T_LogicBlock& r = m_Record;
  float v;
  // A run of headers maps onto an array by its distance from the first: EHRise + 2 reads
  // m_afBlockValues[2]. The enum order must therefore follow the record's layout.
  if (h >= EHRise && h <= EHRise10)
    v = r.m_afBlockValues[h - EHRise];
  else if (h == EHUpCount)
    v = static_cast<float>(r.m_iBlockCount1);
  else if (h == EHDownCount)
    v = static_cast<float>(r.m_iBlockCount2);
  else if (h == EHAmount)
    v = r.m_fBlockValue6;
  else if (h == EHVolume)
    v = r.m_fBlockValue7;
  else if (h == EHValue8)
    v = static_cast<float>(r.m_iValue8);
  else if (h >= EHValue9 && h <= EHValue19)
    v = r.m_afValues9[h - EHValue9];
  else
    return false;
  *pValue = v;
  return true;
}

// Only four columns have a sort field; others return false and leave *pSortHeader as it was. Pass
// null to ask just whether a column can be sorted.
bool CBlockDataPseudo::ConvertNativeHeaderToSortHeader(int h, int* pSortHeader) {
  int s = 0;
  switch (h) {
    case EHRise: s = EBSRise; break;
    case EHLeaderRise: s = EBSLeaderRise; break;
    case EHUpCount: s = EBSUpCount; break;
    case EHAmount: s = EBSAmount; break;
    default: return false;
  }
  if (pSortHeader) *pSortHeader = s;
  return true;
}
