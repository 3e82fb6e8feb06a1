/*
 * Holds the tree of breeds, markets and merchs and answers lookups in it. The breed list is
 * ordered by m_iShowId and owns its breeds, and a map leads from a breed id to its list position;
 * AddBreed and Clear change both together. Lookups by anything but the breed id walk the list in
 * show order, so the first match wins. They return 1 with the found pointer, or 0; a breed pointer
 * dies with Clear.
 */
#include "MerchManager.h"

CMerchManager::CMerchManager() : m_uiInitializedAll(0) { m_BreedListPtr.SetSize(0, 32); }

CMerchManager::~CMerchManager() { Clear(); }

// The breeds are deleted before RemoveAll, which drops just the pointers. Afterwards the object is
// empty and can be filled again.
void CMerchManager::Clear() {
  m_uiInitializedAll = 0;
  for (INT_PTR i = 0; i < m_BreedListPtr.GetSize(); ++i) delete m_BreedListPtr[i];
  m_BreedListPtr.RemoveAll();
  m_mapBreedIndex.clear();
}

// Takes ownership, as Clear deletes the breed, so a breed must be added once only. It goes before
// the first larger show id: a new 3 added to 1, 3, 5 lands at position 2, behind the equal one.
void CMerchManager::AddBreed(CBreed* breed) {
  if (breed == nullptr) return;
  const INT_PTR count = m_BreedListPtr.GetSize();
  INT_PTR at = count;
  for (INT_PTR i = 0; i < count; ++i) {
    const CBreed* p = m_BreedListPtr[i];
    if (p != nullptr && p->m_iShowId > breed->m_iShowId) {
      at = i;
      break;
    }
  }
  m_BreedListPtr.InsertAt(at, breed);
  // Insertion pushed the later breeds up one place, so their stored positions are written again.
  for (INT_PTR i = at; i < m_BreedListPtr.GetSize(); ++i) {
    const CBreed* p = m_BreedListPtr[i];
    if (p != nullptr) m_mapBreedIndex[p->m_iBreedId] = (long)i;
  }
}

unsigned long CMerchManager::FindBreed(long id, long& index, CBreed*& breed) const {
  index = -1;
  breed = nullptr;
  auto it = m_mapBreedIndex.find((int32_t)id);
  if (it == m_mapBreedIndex.end()) return 0;
  const long pos = it->second;
  if (pos < 0 || pos >= (long)m_BreedListPtr.GetSize()) return 0;
  CBreed* p = m_BreedListPtr[pos];
  // The map entry is checked against the breed itself, so a stale position or an id cut by the
  // cast to 32 bits is not taken for a hit.
  if (p == nullptr || p->m_iBreedId != id) return 0;
  index = pos;
  breed = p;
  return 1;
}

unsigned long CMerchManager::FindBreed(const CString& name, CBreed*& breed) const {
  breed = nullptr;
  for (INT_PTR i = 0; i < m_BreedListPtr.GetSize(); ++i) {
    CBreed* p = m_BreedListPtr[i];
    if (p != nullptr && p->m_StrBreedCnName.CompareNoCase(name) == 0) {
      breed = p;
      return 1;
    }
  }
  return 0;
}

unsigned long CMerchManager::FindMarket(long id, CMarket*& market) const {
  market = nullptr;
  for (INT_PTR i = 0; i < m_BreedListPtr.GetSize(); ++i) {
    const CBreed* p = m_BreedListPtr[i];
    long index;
    if (p != nullptr && p->FindMarket((int)id, index, market)) return 1;
  }
  // Clears whatever a breed's failed lookup may have left in it.
  market = nullptr;
  return 0;
}

unsigned long CMerchManager::FindMarket(CString name, CMarket*& market) const {
  market = nullptr;
  for (INT_PTR i = 0; i < m_BreedListPtr.GetSize(); ++i) {
    const CBreed* b = m_BreedListPtr[i];
    if (b == nullptr) continue;
    for (INT_PTR j = 0; j < b->m_MarketListPtr.GetSize(); ++j) {
      CMarket* p = b->m_MarketListPtr[j];
      if (p != nullptr && p->m_MarketInfo.m_StrCnName.CompareNoCase(name) == 0) {
        market = p;
        return 1;
      }
    }
  }
  return 0;
}

unsigned long CMerchManager::FindMerch(const CString& code, long marketId, CMerch*& merch) const {
  merch = nullptr;
  CMarket* market;
  if (!FindMarket(marketId, market)) return 0;
  long index;
  return market->FindMerch(code, index, merch);
}

unsigned long CMerchManager::FindMerch(const CString& code, CMerch*& merch) const {
  merch = nullptr;
  for (INT_PTR i = 0; i < m_BreedListPtr.GetSize(); ++i) {
    const CBreed* b = m_BreedListPtr[i];
    if (b == nullptr) continue;
    for (INT_PTR j = 0; j < b->m_MarketListPtr.GetSize(); ++j) {
      const CMarket* p = b->m_MarketListPtr[j];
      // Goes by market id rather than searching p directly, so each step repeats the market
      // lookup.
      if (p != nullptr && FindMerch(code, p->m_MarketInfo.m_iMarketId, merch)) return 1;
    }
  }
  merch = nullptr;
  return 0;
}

namespace {

CMerch* ScanTradeCode(const CMarket& market, const CString& code) {
  for (INT_PTR k = 0; k < market.m_MerchsPtr.GetSize(); ++k) {
    CMerch* m = market.m_MerchsPtr[k];
    if (m != nullptr && m->m_StrTradeCode.CompareNoCase(code) == 0) return m;
  }
  return nullptr;
}

}  // namespace

unsigned long CMerchManager::FindTradeMerch(const CString& code, long marketId, CMerch*& merch) const {
  merch = nullptr;
  CMarket* market;
  if (!FindMarket(marketId, market)) return 0;
  merch = ScanTradeCode(*market, code);
  return merch != nullptr ? 1 : 0;
}

unsigned long CMerchManager::FindTradeMerch(const CString& code, CMerch*& merch) const {
  merch = nullptr;
  for (INT_PTR i = 0; i < m_BreedListPtr.GetSize(); ++i) {
    const CBreed* b = m_BreedListPtr[i];
    if (b == nullptr) continue;
    for (INT_PTR j = 0; j < b->m_MarketListPtr.GetSize(); ++j) {
      const CMarket* p = b->m_MarketListPtr[j];
      // A failed scan sets merch back to null, so the end of the loops needs no reset.
      if (p != nullptr && (merch = ScanTradeCode(*p, code)) != nullptr) return 1;
    }
  }
  return 0;
}

namespace {

// Position of a merch in its own market, or -1.
long PositionInMarket(CMerch* merch) {
  if (merch == nullptr || merch->m_pMarket == nullptr) return -1;
  long index;
  CMerch* found;
  // A merch is accepted only if its code leads back to the same object; another merch under that
  // code gives -1.
  if (!merch->m_pMarket->FindMerch(merch->m_StrMerchCode, index, found) || found != merch) return -1;
  if (index < 0 || index >= (long)merch->m_pMarket->m_MerchsPtr.GetSize()) return -1;
  return index;
}

}  // namespace

unsigned long CMerchManager::FindNextMerch(CMerch* merch, CMerch*& next) const {
  next = nullptr;
  const long pos = PositionInMarket(merch);
  if (pos < 0) return 0;
  const CArray<CMerch*>& list = merch->m_pMarket->m_MerchsPtr;
  const long count = (long)list.GetSize();
  // Wraps round: with 5 merchs, position 4 is followed by 0. A lone merch is its own neighbour.
  // count is above 0, since pos was checked against it.
  next = list[(pos + 1) % count];
  return next != nullptr ? 1 : 0;
}

unsigned long CMerchManager::FindPrevMerch(CMerch* merch, CMerch*& prev) const {
  prev = nullptr;
  const long pos = PositionInMarket(merch);
  if (pos < 0) return 0;
  const CArray<CMerch*>& list = merch->m_pMarket->m_MerchsPtr;
  const long count = (long)list.GetSize();
  prev = list[pos == 0 ? count - 1 : pos - 1];
  return prev != nullptr ? 1 : 0;
}

unsigned long CMerchManager::FindBroker(const CString& code, long breedId, CBroker*& broker) const {
  broker = nullptr;
  CBreed* breed;
  long index;
  if (!FindBreed(breedId, index, breed)) return 0;
  return breed->FindBroker(code, index, broker);
}
