// A market: its description, its merchs and its trading calendar.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "MarketIOCTimeInfo.h"
#include "MarketInfo.h"
#include "MarketSnapshotInfo.h"
#include "Merch.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

class CBreed;

// Orders texts by character code.
struct CStringLess {
  bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
};

// Hashes and compares merch codes without regard to the case of A-Z (as
// CString::MakeUpper folds them), so a code is found without a key string made.
struct CMerchCodeFold {
  using is_transparent = void;
  static char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
  size_t operator()(std::u16string_view s) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char16_t c : s) {
      h ^= Fold(c);
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
  }
};

class CMarket {
 public:
  explicit CMarket(CBreed& breed);
  virtual ~CMarket();
  CMarket(const CMarket&) = delete;
  CMarket& operator=(const CMarket&) = delete;

  unsigned long AddMerch(CMerchInfo& info);
  // Finds a merch by its code whatever the case of either.
  unsigned long FindMerch(const CString& code, long& index, CMerch*& merch) const;
  CMerch& GetNullMerch() { return m_MerchNull; }
  const CMerch& GetNullMerch() const { return m_MerchNull; }
  void SetInitialized(unsigned long initialized) { m_uiInitialized = initialized; }
  unsigned long IsInitialized() const { return m_uiInitialized; }

  // Trading calendar.
  unsigned long GetCorrectTradeDay(const CGmtTime& t, int& index, int& gapBefore, int& gapAfter,
                                   bool& hasGapBefore, bool& hasGapAfter) const;
  unsigned long GetSpecialTradingDayTime(const CGmtTime& day, CMarketIOCTimeInfo& info,
                                         const CMerchInfo& merch) const;
  unsigned long GetRecent3TradingDay(const CGmtTime& t, unsigned long& hasPrev, CMarketIOCTimeInfo& prev,
                                     unsigned long& hasCur, CMarketIOCTimeInfo& cur, unsigned long& hasNext,
                                     CMarketIOCTimeInfo& next, const CMerchInfo& merch) const;
  unsigned long GetRecentTradingDay(const CGmtTime& t, CMarketIOCTimeInfo& info, const CMerchInfo& merch) const;
  unsigned long DoesNeedInitialize(const CGmtTime& now) const;

  // Index key of a code: codes are indexed without regard to case.
  static CString IndexKey(const CString& code);

  CMarketInfo m_MarketInfo;
  CMarketSnapshotInfo m_MarketSnapshotInfo;
  CGmtTime m_TimeInit;
  CArray<CMerch*> m_MerchsPtr;
  std::unordered_map<std::u16string, long, CMerchCodeFold, CMerchCodeFold> m_mapMerchIndex;  // code -> index
  CMarketReqState m_ReqState1;
  CMarketReqState m_ReqState2;
  CBreed* m_pBreed;
  DWORD m_uiInitialized;
  CMerch m_MerchNull;
};
