// The commodity index entry of an order page's commodity drop-down (its code
// and name in UTF-8) and the page's map of them, by drop-down position.
#pragma once

#include <cstdint>
#include <map>

#include "AfxString.h"
#include "ShareLock.h"
#include "TradeRecords.h"

struct T_TradeCommodityIndex {
  int32_t index = 0;
  char name[64] = {};
  char code[64] = {};
};

// Converts the commodity's name and code to UTF-8 into the entry, each cut at
// a character boundary so that at most 63 bytes are kept.
T_TradeCommodityIndex MakeTradeCommodityIndex(int iIndex, const T_TradeCommodity& c);
// Copies UTF-8 text into a 64-byte field, never cutting a character in two.
void CopyUtf8Field(char (&field)[64], const std::string& StrText);

// Each operation holds the map's lock for its whole duration.
class CTradeCommodityIndexMap {
 public:
  // An existing index keeps its old entry.
  void Add(int iIndex, const T_TradeCommodityIndex& entry);
  bool FindByIndex(int iIndex, T_TradeCommodityIndex& entry) const;
  // The first of the indices 0..size-1 whose code matches byte for byte; -1 when none.
  int FindByCode(const char* pszCode) const;
  void Clear();
  int Size() const;

 private:
  mutable LockSingle m_lock;
  std::map<int, T_TradeCommodityIndex> m_entries;
};
