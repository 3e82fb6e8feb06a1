// Blocks, report schemes, rights and the server optimiser: declared for their
// callers, built in later parts. Until then every query answers empty, null,
// 0 or false, and nothing is written.
#include <algorithm>

#include "BlockConfig.h"
#include "BlockManager.h"
#include "OptimizeServer.h"
#include "PluginFuncRight.h"
#include "ReportScheme.h"

// ---- blocks: the block files and logic blocks come with the blocks part ----
void CBlockInfo::FillBlock(T_Block& Block) const {
  // Overwrites the name and the merch list of Block. The copied entries are pointers, so both
  // lists refer to the same CMerch objects.
  Block.m_StrName = m_StrBlockName;
  Block.m_aMerchs.Copy(m_aSubMerchs);
}
CMerch* CBlockInfo::FindMerchByCnName(const CString&) const { return nullptr; }
bool CBlockLikeMarket::IsMerchInBlock(const CMerch* pMerch) const {
  // Compares pointers, not codes: a second CMerch object for the same merch would not be found.
  for (CMerch* p : m_blockInfo.m_aSubMerchs)
    if (p == pMerch) return true;
  return false;
}
void CBlockCollection::GetValidBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const {
  // Replaces the caller's array. The blocks stay owned by the configuration, so the caller must
  // not delete them.
  aBlocks.Copy(m_aBlocks);
}
void CBlockCollection::GetValidBlockIdArray(CArray<int, int>& aIds) const {
  // Cleared first, so the ids line up by index with the blocks GetValidBlocks gives.
  aIds.RemoveAll();
  for (CBlockLikeMarket* p : m_aBlocks) aIds.Add(p->m_blockInfo.m_iBlockId);
}
CBlockLikeMarket* CBlockCollection::FindBlock(int iBlockId) const {
  // With duplicate ids the first block in list order wins; null when none matches.
  for (CBlockLikeMarket* p : m_aBlocks)
    if (p->m_blockInfo.m_iBlockId == iBlockId) return p;
  return nullptr;
}

namespace {
// The one instance, shared by the three functions below; null means not built yet or already
// deleted.
CBlockConfig* g_pBlockConfig = nullptr;
}
CBlockConfig* CBlockConfig::Instance() {
  // After DeleteInstance the next call builds a new, separate object, so pointers from before must
  // not be kept.
  if (!g_pBlockConfig) g_pBlockConfig = new CBlockConfig();
  return g_pBlockConfig;
}
// Never creates: null before the first Instance() and after DeleteInstance(), so a caller can look
// without bringing the configuration to life.
CBlockConfig* CBlockConfig::PureInstance() { return g_pBlockConfig; }
void CBlockConfig::DeleteInstance() {
  delete g_pBlockConfig;
  // Reset so that PureInstance reports null and a second DeleteInstance deletes nothing.
  g_pBlockConfig = nullptr;
}
CBlockConfig::~CBlockConfig() {
  // The configuration owns its collections and, through them, their blocks. The blocks go first
  // because their list lives in the collection. A block may sit in one collection only, or it
  // would be deleted twice. Listeners are not owned and are left alone.
  for (CBlockCollection* c : m_aCollections) {
    for (CBlockLikeMarket* b : c->m_aBlocks) delete b;
    delete c;
  }
}
CBlockLikeMarket* CBlockConfig::FindBlock(int) const { return nullptr; }
// Clears the output, as the other block lists here do, so that entries from an earlier query are
// not taken for results.
void CBlockConfig::GetBlocksByMerch(const CMerch*, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
void CBlockConfig::GetBlocksByName(const CString&, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
bool CBlockConfig::IsUserBlock(int) const { return false; }
void CBlockConfig::GetCollectionIdArray(CArray<int, int>& a) const { a.RemoveAll(); }
CBlockCollection* CBlockConfig::GetBlockCollectionById(int) const { return nullptr; }
CString CBlockConfig::GetCollectionName(int) const { return CString(); }
CBlockCollection* CBlockConfig::GetUserBlockCollection() const { return nullptr; }
void CBlockConfig::GetUserBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
void CBlockConfig::GetMarketClassBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
// The invalid id stands for "none" here, as null does in the functions that return pointers.
int CBlockConfig::GetMarketClassCollectionId() const { return CBlockInfo::kInvalidId; }
void CBlockConfig::GetNormalBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
CBlockLikeMarket* CBlockConfig::GetDefaultMarketClassBlock() const { return nullptr; }
int CBlockConfig::GetDefaultMarketClassBlockId() const { return CBlockInfo::kInvalidId; }
int CBlockConfig::GetDefaultMarketlClassBlockPseudoId() const { return CBlockInfo::kInvalidId; }
CBlockLikeMarket* CBlockConfig::GetHKMarketClassBlock() const { return nullptr; }
CString CBlockConfig::GetSysDefineBlockGroupName() const { return CString(); }
CString CBlockConfig::GetBlockName(int) const { return CString(); }
// Unlike the list queries, this leaves the caller's array as it was, including keys already in it.
void CBlockConfig::BuildHotKeyList(CArray<CHotKey, CHotKey&>&) const {}
bool CBlockConfig::IsUserCollection(int) const { return false; }
void CBlockConfig::AddListener(CBlockConfigListener* p) {
  // Null and repeated listeners are skipped, which lets RemoveListener stop at its first match.
  if (p && std::find(m_aListeners.begin(), m_aListeners.end(), p) == m_aListeners.end()) m_aListeners.Add(p);
}
void CBlockConfig::RemoveListener(CBlockConfigListener* p) {
  for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i] == p) {
      m_aListeners.RemoveAt(i);
      return;
    }
}


