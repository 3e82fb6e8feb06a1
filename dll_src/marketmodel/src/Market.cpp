/*
 * Keeps a market's instruments in an array that owns them, with a map from code to array position
 * beside it. AddMerch writes both. FindMerch goes through the map and then checks the array entry,
 * so existing positions must not shift.
 */
#include "Market.h"

#include "Breed.h"

CMarket::CMarket(CBreed& breed) : m_pBreed(&breed), m_uiInitialized(0), m_MerchNull(*this) {
  m_MerchsPtr.SetSize(0, 100);
}

CMarket::~CMarket() {
  for (INT_PTR i = 0; i < m_MerchsPtr.GetSize(); ++i) delete m_MerchsPtr[i];
  m_MerchsPtr.RemoveAll();
  m_mapMerchIndex.clear();
}

CString CMarket::IndexKey(const CString& code) {
  CString key(code);
  key.MakeUpper();
  return key;
}

unsigned long CMarket::AddMerch(CMerchInfo& info) {
  CMerch* merch = new CMerch(*this);
  try {
    static_cast<CMerchInfo&>(*merch) = info;
    merch->m_iMerchIndex = 0;
    const long index = (long)m_MerchsPtr.Add(merch);
    // A repeated code points the map at the newer entry, while the older object stays in the array
    // until the destructor.
    m_mapMerchIndex[std::u16string(merch->m_StrMerchCode.GetString(), merch->m_StrMerchCode.GetLength())] = index;
  } catch (...) {
    // The map insert can throw after Add has stored the pointer; the slot must go before the
    // delete, or the destructor would free the object again.
    if (m_MerchsPtr.GetSize() > 0 && m_MerchsPtr[m_MerchsPtr.GetSize() - 1] == merch)
      m_MerchsPtr.RemoveAt(m_MerchsPtr.GetSize() - 1);
    delete merch;
    throw;
  }
  return 1;
}

unsigned long CMarket::FindMerch(const CString& code, long& index, CMerch*& merch) const {
  index = -1;
  merch = nullptr;
  auto it = m_mapMerchIndex.find(std::u16string_view(code.GetString(), code.GetLength()));
  if (it == m_mapMerchIndex.end()) return 0;
  const long pos = it->second;
  if (pos < 0 || pos >= (long)m_MerchsPtr.GetSize()) return 0;
  CMerch* p = m_MerchsPtr[pos];
  if (p == nullptr || p->m_StrMerchCode.CompareNoCase(code) != 0) return 0;
  index = pos;
  merch = p;
  return 1;
}
