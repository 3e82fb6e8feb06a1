/*
 * Passes prices, K-line bars, ticks and public files between its callers and an offline store that
 * it owns. The constructor builds the store and notes whether it came up; if it did not, reads
 * answer false and writes do nothing, while market information and path requests go to the store
 * regardless. Bars, ticks and file bytes are queued, so their write calls report no outcome. Kinds
 * arrive as plain ints and are checked before they are cast to the store's enums.
 */
#include "OfflineLink.h"

#include "OfflineDataManager.h"
#include "RealtimePrice.h"

COfflineLink::COfflineLink() : m_pStore(new COfflineDataManager()) { m_bReady = m_pStore->Construct() == 1; }

// Defaulted here and not in the header, because unique_ptr needs the complete COfflineDataManager
// to delete it and the header only declares that class.
COfflineLink::~COfflineLink() = default;

void COfflineLink::WritePrice(const CRealtimePrice& Price) {
  if (m_bReady) m_pStore->WriteOfflineRealtimePrice(Price);
}

bool COfflineLink::ReadPrice(long lMarketId, const CString& StrCode, CRealtimePrice& Price) {
  if (!m_bReady) return false;
  // Read into a local, so Price stays untouched when the answer is false.
  CRealtimePrice read;
  m_pStore->ReadOfflineRealtimePrice(lMarketId, StrCode, read);
  // a merch without a stored price reads as its key alone
  if (read.m_TimeCurrent.m_time.GetTime() == 0 && read.m_fPriceNew == 0.f) return false;
  Price = read;
  return true;
}

void COfflineLink::WriteKLines(long lMarketId, const CString& StrCode, E_KLineTypeBase eBase,
                               const CArray<CKLine>& aBars, int iKind) {
  // merged and saved on the store's writer thread; reads see it at once
  if (m_bReady && !aBars.IsEmpty() && (iKind == EOKTIndexData || iKind == EOKTOfflineData))
    m_pStore->QueueOfflineKLines(lMarketId, StrCode, eBase, static_cast<E_OffKLineType>(iKind), aBars);
}

// Has no kind parameter: bars handed over this way are queued as EOKTOfflineData.
void COfflineLink::WriteKLines(long lMarketId, const CString& StrCode, E_KLineTypeBase eBase, CArray<CKLine>&& aBars) {
  if (m_bReady && !aBars.IsEmpty())
    m_pStore->QueueOfflineKLines(lMarketId, StrCode, eBase, EOKTOfflineData, std::move(aBars));
}

bool COfflineLink::ReadKLines(long lMarketId, const CString& StrCode, E_KLineTypeBase eBase, uint32_t uiEnd,
                              int iCount, CArray<CKLine, CKLine>& aBars, int iKind) {
  // Cleared before the checks, so a false return also means an empty array.
  aBars.RemoveAll();
  if (!m_bReady || iCount == 0 || (iKind != EOKTIndexData && iKind != EOKTOfflineData)) return false;
  const auto kind = static_cast<E_OffKLineType>(iKind);
  CArray<CKLine> bars;
  // End 0 with count -1 reads the whole series. Otherwise the count goes in negated: 50 becomes
  // -50, and a negative count with an end time becomes -0x7FFFFFFF, in effect no limit.
  if (uiEnd == 0 && iCount < 0)
    m_pStore->ReadOfflineKLines(lMarketId, StrCode, eBase, kind, bars);
  else
    m_pStore->ReadOfflineKLines(lMarketId, StrCode, eBase, kind, CGmtTime(static_cast<int64_t>(uiEnd)),
                                -static_cast<long>(iCount < 0 ? 0x7FFFFFFF : iCount), bars);
  // The store fills a different CArray instantiation from the caller's, so the bars are copied
  // over one by one.
  for (const CKLine& k : bars) aBars.Add(k);
  return !aBars.IsEmpty();
}

void COfflineLink::SetMarketInfo(const CMarketInfo& Info) { m_pStore->SetMarketInfo(Info); }

CString COfflineLink::PublicFilePath(int iKind, long lMarketId, const CString& StrCode) {
  CString path;
  if (iKind != EPFTWeight && iKind != EPFTFinance) return path;
  m_pStore->GetPublishFilePath(static_cast<E_PublicFileType>(iKind), lMarketId, StrCode, path);
  return path;
}

void COfflineLink::WriteTicks(long lMarketId, const CString& StrCode, CArray<CTick>&& aTicks) {
  if (m_bReady && !aTicks.IsEmpty()) m_pStore->QueueOfflineTicks(lMarketId, StrCode, std::move(aTicks));
}

bool COfflineLink::ReadTicks(long lMarketId, const CString& StrCode, CArray<CTick>& aTicks) {
  aTicks.RemoveAll();
  if (!m_bReady) return false;
  m_pStore->ReadOfflineTicks(lMarketId, StrCode, aTicks);
  return !aTicks.IsEmpty();
}

void COfflineLink::WritePublicFile(int iKind, long lMarketId, const CString& StrCode, std::string bytes) {
  if (m_bReady && (iKind == EPFTWeight || iKind == EPFTFinance))
    m_pStore->QueuePublicFile(static_cast<E_PublicFileType>(iKind), lMarketId, StrCode, std::move(bytes));
}
