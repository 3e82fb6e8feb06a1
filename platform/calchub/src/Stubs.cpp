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
  Block.m_StrName = m_StrBlockName;
  Block.m_aMerchs.Copy(m_aSubMerchs);
}
CMerch* CBlockInfo::FindMerchByCnName(const CString&) const { return nullptr; }
bool CBlockLikeMarket::IsMerchInBlock(const CMerch* pMerch) const {
  for (CMerch* p : m_blockInfo.m_aSubMerchs)
    if (p == pMerch) return true;
  return false;
}
void CBlockCollection::GetValidBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const {
  aBlocks.Copy(m_aBlocks);
}
void CBlockCollection::GetValidBlockIdArray(CArray<int, int>& aIds) const {
  aIds.RemoveAll();
  for (CBlockLikeMarket* p : m_aBlocks) aIds.Add(p->m_blockInfo.m_iBlockId);
}
CBlockLikeMarket* CBlockCollection::FindBlock(int iBlockId) const {
  for (CBlockLikeMarket* p : m_aBlocks)
    if (p->m_blockInfo.m_iBlockId == iBlockId) return p;
  return nullptr;
}

namespace {
CBlockConfig* g_pBlockConfig = nullptr;
}
CBlockConfig* CBlockConfig::Instance() {
  if (!g_pBlockConfig) g_pBlockConfig = new CBlockConfig();
  return g_pBlockConfig;
}
CBlockConfig* CBlockConfig::PureInstance() { return g_pBlockConfig; }
void CBlockConfig::DeleteInstance() {
  delete g_pBlockConfig;
  g_pBlockConfig = nullptr;
}
CBlockConfig::~CBlockConfig() {
  for (CBlockCollection* c : m_aCollections) {
    for (CBlockLikeMarket* b : c->m_aBlocks) delete b;
    delete c;
  }
}
CBlockLikeMarket* CBlockConfig::FindBlock(int) const { return nullptr; }
void CBlockConfig::GetBlocksByMerch(const CMerch*, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
void CBlockConfig::GetBlocksByName(const CString&, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
bool CBlockConfig::IsUserBlock(int) const { return false; }
void CBlockConfig::GetCollectionIdArray(CArray<int, int>& a) const { a.RemoveAll(); }
CBlockCollection* CBlockConfig::GetBlockCollectionById(int) const { return nullptr; }
CString CBlockConfig::GetCollectionName(int) const { return CString(); }
CBlockCollection* CBlockConfig::GetUserBlockCollection() const { return nullptr; }
void CBlockConfig::GetUserBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
void CBlockConfig::GetMarketClassBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
int CBlockConfig::GetMarketClassCollectionId() const { return CBlockInfo::kInvalidId; }
void CBlockConfig::GetNormalBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& a) const { a.RemoveAll(); }
CBlockLikeMarket* CBlockConfig::GetDefaultMarketClassBlock() const { return nullptr; }
int CBlockConfig::GetDefaultMarketClassBlockId() const { return CBlockInfo::kInvalidId; }
int CBlockConfig::GetDefaultMarketlClassBlockPseudoId() const { return CBlockInfo::kInvalidId; }
CBlockLikeMarket* CBlockConfig::GetHKMarketClassBlock() const { return nullptr; }
CString CBlockConfig::GetSysDefineBlockGroupName() const { return CString(); }
CString CBlockConfig::GetBlockName(int) const { return CString(); }
void CBlockConfig::BuildHotKeyList(CArray<CHotKey, CHotKey&>&) const {}
bool CBlockConfig::IsUserCollection(int) const { return false; }
void CBlockConfig::AddListener(CBlockConfigListener* p) {
  if (p && std::find(m_aListeners.begin(), m_aListeners.end(), p) == m_aListeners.end()) m_aListeners.Add(p);
}
void CBlockConfig::RemoveListener(CBlockConfigListener* p) {
  for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
    if (m_aListeners[i] == p) {
      m_aListeners.RemoveAt(i);
      return;
    }
}

void CBlockManager::GetBlocks(CArray<T_Block, T_Block&>& aBlocks) const { aBlocks.Copy(m_aBlocks); }
T_Block* CBlockManager::GetBlock(const CString& StrName) {
  for (T_Block& b : m_aBlocks)
    if (b.m_StrName == StrName) return &b;
  return nullptr;
}
T_Block* CBlockManager::GetBlock(const CMerch* pMerch) {
  for (T_Block& b : m_aBlocks)
    for (CMerch* p : b.m_aMerchs)
      if (p == pMerch) return &b;
  return nullptr;
}
T_Block* CBlockManager::GetBlock(int iIndex) {
  return iIndex >= 0 && iIndex < m_aBlocks.GetSize() ? &m_aBlocks[iIndex] : nullptr;
}
bool CBlockManager::GetMerchsInBlock(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs) const {
  aMerchs.RemoveAll();
  for (const T_Block& b : m_aBlocks)
    if (b.m_StrName == StrName) {
      aMerchs.Copy(b.m_aMerchs);
      return true;
    }
  return false;
}
bool CBlockManager::BeMerchInBlock(const CMerch* pMerch, const CString& StrName) const {
  for (const T_Block& b : m_aBlocks)
    if (b.m_StrName == StrName)
      for (CMerch* p : b.m_aMerchs)
        if (p == pMerch) return true;
  return false;
}

void CSubjectUserBlock::AddObserver(CObserverUserBlock* p) {
  if (p && std::find(m_aObservers.begin(), m_aObservers.end(), p) == m_aObservers.end()) m_aObservers.Add(p);
}
void CSubjectUserBlock::DelObserver(CObserverUserBlock* p) {
  for (INT_PTR i = 0; i < m_aObservers.GetSize(); ++i)
    if (m_aObservers[i] == p) {
      m_aObservers.RemoveAt(i);
      return;
    }
}
void CSubjectUserBlock::Notify(int iKind) {
  CArray<CObserverUserBlock*, CObserverUserBlock*> snapshot(m_aObservers);
  for (CObserverUserBlock* p : snapshot)
    if (std::find(m_aObservers.begin(), m_aObservers.end(), p) != m_aObservers.end()) p->OnUserBlockUpdate(iKind);
}

CUserBlockManager* CUserBlockManager::Instance() {
  static CUserBlockManager* p = new CUserBlockManager();
  return p;
}
void CUserBlockManager::ResetUserBolckHeader() {}
bool CUserBlockManager::ModifyUserBlock(const CString&, const T_Block&) { return false; }
bool CUserBlockManager::DelUserBlock(const CString&) { return false; }
void CUserBlockManager::DelAllUserBlock() {}
int CUserBlockManager::AddMerchToUserBlock(CMerch*, const CString&, bool) { return 0; }
int CUserBlockManager::AddMerchsToUserBlock(const CArray<CMerch*, CMerch*>&, const CString&) { return 0; }
bool CUserBlockManager::DelMerchFromUserBlock(CMerch*, const CString&) { return false; }
bool CUserBlockManager::ReplaceUserBlockMerchs(const CString&, const CArray<CMerch*, CMerch*>&) { return false; }
bool CUserBlockManager::ChangeOwnMerchPosition(const CString&, int, int) { return false; }
bool CUserBlockManager::HaveMerchInBlock(const CMerch* pMerch, const CString& StrBlock) const {
  return BeMerchInBlock(pMerch, StrBlock);
}
bool CUserBlockManager::IsServerBlock(const CString&) const { return false; }
T_Block* CUserBlockManager::GetUserOptionsBlock() { return GetBlock(GetDefaultUserOptionsBlockName()); }
CString CUserBlockManager::GetUserOptionsBlockName() const { return GetDefaultUserOptionsBlockName(); }
CString CUserBlockManager::GetDefaultUserOptionsBlockName() { return CString(u"我的自选"); }
CString CUserBlockManager::GetSysDefienBlockNameLanguage(const CString& StrName) { return StrName; }
CString CUserBlockManager::GetSysDefienBlockNameLanguageEx(const CString& StrName, int) { return StrName; }
void CUserBlockManager::BuildUserBlockHotKeyList(CArray<CHotKey, CHotKey&>&) const {}

CSysBlockManager* CSysBlockManager::Instance() {
  static CSysBlockManager* p = new CSysBlockManager();
  return p;
}

// ---- report schemes: the header catalogue comes with the report-scheme part ----
CReportScheme* CReportScheme::Instance() {
  static CReportScheme* p = new CReportScheme();
  return p;
}
bool CReportScheme::Construct(const CString&) { return false; }
void CReportScheme::GetReportHeadInfoList(int, CHeadInfoArray& aHeads, int& iFixedCols) {
  aHeads.RemoveAll();
  iFixedCols = 0;
}
E_ReportHeader CReportScheme::GetReportHeaderEType(const CString&) { return ERHCount; }
CString CReportScheme::GetReportHeaderCnName(E_ReportHeader) { return CString(); }
int CReportScheme::GetReportColDefaultWidth(E_ReportHeader) { return 0; }
bool CReportScheme::IsFuture(const CMerch*) { return false; }
bool CReportScheme::IsHKMerch(const CMerch*) { return false; }
void CReportScheme::SaveColumnWidth(int, E_ReportHeader, int) {}
bool CReportScheme::SaveDataToXml() { return false; }
void CReportScheme::GetValiateReportHeads(int, CHeadInfoArray& aHeads) { aHeads.RemoveAll(); }
CString CReportScheme::GetReportTypeCnName(int) { return CString(); }
void CReportScheme::GetAllReportHeadData(std::map<int, CHeadInfoArray>& mapOut) { mapOut.clear(); }
void CReportScheme::GetAllHeadNames(CArray<CString, const CString&>& aNames) { aNames.RemoveAll(); }
void CReportScheme::GetHead(bool, CHeadInfoArray& aHeads) { aHeads.RemoveAll(); }
void CReportScheme::ReSetAllReportHeadData(const std::map<int, CHeadInfoArray>&) {}
bool CReportScheme::IsExportNeedNegativeSign(E_ReportHeader) { return false; }
void CReportScheme::AddNotify(CReportSchemeNotify* p) {
  if (p && std::find(m_aNotifies.begin(), m_aNotifies.end(), p) == m_aNotifies.end()) m_aNotifies.Add(p);
}
void CReportScheme::DelNotify(CReportSchemeNotify* p) {
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i] == p) {
      m_aNotifies.RemoveAt(i);
      return;
    }
}

// ---- rights: the sign-on rights table comes with the rights part; until then
// every right is held (as offline) ----
CPluginFuncRight& CPluginFuncRight::Instance() {
  static CPluginFuncRight* p = new CPluginFuncRight();
  return *p;
}
bool CPluginFuncRight::IsUserHasRight(int, bool, bool) { return true; }
bool CPluginFuncRight::IsUserHasRight(const CString&, bool, bool) { return true; }
CString CPluginFuncRight::GetUserRightName(int) { return CString(); }
int CPluginFuncRight::GetUserRightCode(const CString&) { return 0; }
void CPluginFuncRight::ShowPromptDialog(int) {}
void CPluginFuncRight::SetShowTipWnd(HWND hWnd, int) { m_hTipWnd = hWnd; }
void CPluginFuncRight::Clear() {}
bool CPluginFuncRight::IsUserHasSaneIndexRight(int) { return true; }
CString CPluginFuncRight::GetSaneIndexShowName() { return CString(); }
