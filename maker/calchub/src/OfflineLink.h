// The data centre's hold on the offline store. Kept apart because the store's
// header declares its own public-file kinds beside the message objects'.
#pragma once

#include <memory>
#include <string>

#include "GmtTime.h"
#include "KLine.h"
#include "Tick.h"
#include "afxbase.h"

class CRealtimePrice;
class CMarketInfo;
class COfflineDataManager;

class COfflineLink {
 public:
  COfflineLink();
  ~COfflineLink();
  COfflineLink(const COfflineLink&) = delete;
  COfflineLink& operator=(const COfflineLink&) = delete;

  // The store's Construct() answered 1.
  bool IsReady() const { return m_bReady; }
  void WritePrice(const CRealtimePrice& Price);
  // False when the store holds no price of the merch.
  bool ReadPrice(long lMarketId, const CString& StrCode, CRealtimePrice& Price);
  // Bars kept for offline use (kind 2 "offlinedata", kind 1 "indexdata" of
  // the indicator selection): merged into the stored series on the store's
  // writer thread (the caller never waits for the disk).
  void WriteKLines(long lMarketId, const CString& StrCode, E_KLineTypeBase eBase, const CArray<CKLine>& aBars,
                   int iKind = 2);
  // The same, taking the bars over (no copy on the caller's thread).
  void WriteKLines(long lMarketId, const CString& StrCode, E_KLineTypeBase eBase, CArray<CKLine>&& aBars);
  // All bars (uiEnd 0, iCount -1), or up to iCount bars ending at uiEnd.
  bool ReadKLines(long lMarketId, const CString& StrCode, E_KLineTypeBase eBase, uint32_t uiEnd, int iCount,
                  CArray<CKLine, CKLine>& aBars, int iKind = 2);
  // Ticks kept for offline use, merged on the store's writer thread.
  void WriteTicks(long lMarketId, const CString& StrCode, CArray<CTick>&& aTicks);
  bool ReadTicks(long lMarketId, const CString& StrCode, CArray<CTick>& aTicks);
  // A public file (0 ex-rights, 1 finance) as the server sent it, written to its path on the writer thread.
  void WritePublicFile(int iKind, long lMarketId, const CString& StrCode, std::string bytes);
  // A market's calendar, for the store's gap rules.
  void SetMarketInfo(const CMarketInfo& Info);
  // The path of a merch's public file (0 ex-rights, 1 finance); empty for another kind.
  CString PublicFilePath(int iKind, long lMarketId, const CString& StrCode);

 private:
  std::unique_ptr<COfflineDataManager> m_pStore;
  bool m_bReady = false;
};
