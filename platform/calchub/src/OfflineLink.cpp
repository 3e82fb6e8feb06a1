/*
 * Guards the offline store: it is constructed once, and the result decides whether later price
 * writes are passed on or dropped and whether reads are tried at all.
 */
#include "OfflineLink.h"

#include "OfflineDataManager.h"
#include "RealtimePrice.h"

COfflineLink::COfflineLink() : m_pStore(new COfflineDataManager()) { m_bReady = m_pStore->Construct() == 1; }

// Defaulted here, where the store's type is complete; the unique_ptr in the header could not
// delete a forward-declared class.
COfflineLink::~COfflineLink() = default;

void COfflineLink::WritePrice(const CRealtimePrice& Price) {
  if (m_bReady) m_pStore->WriteOfflineRealtimePrice(Price);
}

bool COfflineLink::ReadPrice(long lMarketId, const CString& StrCode, CRealtimePrice& Price) {
  if (!m_bReady) return false;
  // Read into a local first, so that Price keeps its old value on a miss.
  CRealtimePrice read;
  m_pStore->ReadOfflineRealtimePrice(lMarketId, StrCode, read);
  // A miss shows as an object with neither code nor price; either one alone counts as a hit.
  if (read.m_StrMerchCode.IsEmpty() && read.m_fPriceNew == 0.f) return false;
  Price = read;
  return true;
}
