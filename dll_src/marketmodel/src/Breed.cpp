/*
 * Owns the markets and brokers of a breed and finds them by market id or broker code. Beside each
 * pointer list stands a map from key to list position; adding updates both, and the market and
 * broker lookups check the list entry a position leads to before they return it.
 */
#include "Breed.h"

CBreed::CBreed() : m_iBreedId(0), m_iShowId(-1) {
  m_MarketListPtr.SetSize(0, 10);
  m_BrokerListPtr.SetSize(0, 100);
}

// The breed owns its markets and brokers, so a pointer given to AddMarket must come from new and
// must not be deleted elsewhere.
CBreed::~CBreed() {
  for (INT_PTR i = 0; i < m_MarketListPtr.GetSize(); ++i) delete m_MarketListPtr[i];
  m_MarketListPtr.RemoveAll();
  m_mapMarketIndex.clear();
  for (INT_PTR i = 0; i < m_BrokerListPtr.GetSize(); ++i) delete m_BrokerListPtr[i];
  m_BrokerListPtr.RemoveAll();
  m_mapBrokerIndex.clear();
}

unsigned long CBreed::AddMarket(CMarket* market) {
  if (market == nullptr) return 0;
  const INT_PTR count = m_MarketListPtr.GetSize();
  INT_PTR at = count;
  for (INT_PTR i = 0; i < count; ++i) {
    const CMarket* p = m_MarketListPtr[i];
    // Ascending show id, a tie going behind its equals: with ids 1, 3, 3, 5 another 3 is inserted
    // at position 3.
    if (p != nullptr && p->m_MarketInfo.m_iShowId > market->m_MarketInfo.m_iShowId) {
      at = i;
      break;
    }
  }
  m_MarketListPtr.InsertAt(at, market);
  // An insertion shifts the markets behind it, so the positions are written again.
  for (INT_PTR i = 0; i < m_MarketListPtr.GetSize(); ++i) {
    const CMarket* p = m_MarketListPtr[i];
    if (p != nullptr) m_mapMarketIndex[p->m_MarketInfo.m_iMarketId] = (long)i;
  }
  return 1;
}

unsigned long CBreed::FindMarket(int id, long& index, CMarket*& market) const {
  index = -1;
  market = nullptr;
  auto it = m_mapMarketIndex.find(id);
  if (it == m_mapMarketIndex.end()) return 0;
  const long pos = it->second;
  if (pos < 0 || pos >= (long)m_MarketListPtr.GetSize()) return 0;
  CMarket* p = m_MarketListPtr[pos];
  if (p == nullptr || p->m_MarketInfo.m_iMarketId != id) return 0;
  index = pos;
  market = p;
  return 1;
}

unsigned long CBreed::FindMerch(const CString& code, CMerch*& merch) const {
  merch = nullptr;
  for (INT_PTR i = 0; i < m_MarketListPtr.GetSize(); ++i) {
    const CMarket* p = m_MarketListPtr[i];
    long index;
    if (p != nullptr && p->FindMerch(code, index, merch)) return 1;
  }
  // Null on failure, whatever the markets' own lookups left here.
  merch = nullptr;
  return 0;
}

unsigned long CBreed::FindBroker(const CString& code, long& index, CBroker*& broker) const {
  index = -1;
  broker = nullptr;
  auto it = m_mapBrokerIndex.find(code);
  if (it == m_mapBrokerIndex.end()) return 0;
  const long pos = it->second;
  if (pos < 0 || pos >= (long)m_BrokerListPtr.GetSize()) return 0;
  CBroker* p = m_BrokerListPtr[pos];
  if (p == nullptr || p->m_StrBrokerCode.CompareNoCase(code) != 0) return 0;
  index = pos;
  broker = p;
  return 1;
}
