// The day's stock pool ("今日股池"): the process-wide store of the list of
// stocks an outside service selects during the trading day, handed over as a
// JSON document, and the views that show it.
//
// The document replaces the pool only when it parses whole; a bad document
// keeps the last good pool and tells no view. It is taken only from code of
// the terminal's own trusted channels (the message centre, the sign-on
// service), never from a window message that any window or web page could
// post.
//
// Threads: UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "AfxString.h"

class CIoViewTodayStockPool;

namespace zelk_TodayStockPool {

struct T_TodayStock {
  int m_iSeqNum = 0;
  CString m_StrCode, m_StrName, m_StrPrice, m_StrNewPrice, m_StrTime, m_StrIndustry, m_StrFiveRise,
      m_StrTwentyRise, m_StrCirculatingStock, m_StrCirculatingValue, m_StrPeRatio, m_StrActualRise;
  int m_iMarketId = 0;
  bool m_bHasMarketId = false;  // "marketId" was given
};

class CTodayStockPool {
 public:
  static constexpr size_t kMaxDocumentBytes = 4u << 20;
  static constexpr size_t kMaxRecords = 5000;

  static CTodayStockPool& Instance();

  // Replaces the pool by the document's stocks and tells the views; false,
  // with the pool, the note and the views unchanged, for a document that is
  // not whole (not JSON, too large, "code" missing or not 0, "result" or
  // "message" missing, "result" not a list, too many stocks).
  bool ParseJson(const std::string& StrJson, const std::string& StrNote, CString* pStrError = nullptr);
  int GetCount() const { return static_cast<int>(m_aRecords.size()); }
  // An index outside the pool throws, as the framework's arrays do.
  const T_TodayStock& GetAt(int i) const;
  const CString& GetNote() const { return m_StrNote; }
  void AddListener(CIoViewTodayStockPool* pView) { m_mapListeners[pView] = pView; }
  void RemoveListener(CIoViewTodayStockPool* pView) { m_mapListeners.erase(pView); }
  void NotifyListeners();
  void Clear() { m_aRecords.clear(), m_StrNote.Empty(); }

 private:
  CTodayStockPool() = default;
  std::vector<T_TodayStock> m_aRecords;
  std::map<CIoViewTodayStockPool*, CIoViewTodayStockPool*> m_mapListeners;
  CString m_StrNote;
};

}  // namespace zelk_TodayStockPool
