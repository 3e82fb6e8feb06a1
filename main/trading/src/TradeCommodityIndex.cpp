#include "TradeCommodityIndex.h"

#include <cstring>
#include <mutex>
#include <string>

#include "TextCoding.h"

void CopyUtf8Field(char (&field)[64], const std::string& StrText) {
  size_t n = std::min<size_t>(StrText.size(), sizeof field - 1);
  // back off continuation bytes so that a character is never cut in two
  if (n < StrText.size())
    while (n > 0 && (static_cast<unsigned char>(StrText[n]) & 0xC0) == 0x80) --n;
  std::memcpy(field, StrText.data(), n);
  field[n] = 0;
}

T_TradeCommodityIndex MakeTradeCommodityIndex(int iIndex, const T_TradeCommodity& c) {
  T_TradeCommodityIndex e;
  e.index = iIndex;
  CopyUtf8Field(e.name, _UnicodeToUtf8(c.commodityName.GetString()));
  CopyUtf8Field(e.code, _UnicodeToUtf8(c.commodityCode.GetString()));
  return e;
}

void CTradeCommodityIndexMap::Add(int iIndex, const T_TradeCommodityIndex& entry) {
  std::lock_guard<LockSingle> g(m_lock);
  m_entries.emplace(iIndex, entry);
}

bool CTradeCommodityIndexMap::FindByIndex(int iIndex, T_TradeCommodityIndex& entry) const {
  std::lock_guard<LockSingle> g(m_lock);
  auto it = m_entries.find(iIndex);
  if (it == m_entries.end()) return false;
  entry = it->second;
  return true;
}

int CTradeCommodityIndexMap::FindByCode(const char* pszCode) const {
  if (!pszCode) return -1;
  std::lock_guard<LockSingle> g(m_lock);
  const int n = static_cast<int>(m_entries.size());
  for (int i = 0; i < n; ++i) {
    auto it = m_entries.find(i);
    if (it != m_entries.end() && std::strcmp(it->second.code, pszCode) == 0) return i;
  }
  return -1;
}

void CTradeCommodityIndexMap::Clear() {
  std::lock_guard<LockSingle> g(m_lock);
  m_entries.clear();
}

int CTradeCommodityIndexMap::Size() const {
  std::lock_guard<LockSingle> g(m_lock);
  return static_cast<int>(m_entries.size());
}
