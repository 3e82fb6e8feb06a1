// The data centre's view of the offline store: K-lines, ticks and realtime
// prices kept in files below the program folder, and the paths of the public
// files.
#pragma once

#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "KLine.h"
#include "RealtimePrice.h"
#include "Tick.h"

// The root folder of a K-line file. This kind and the next are ints, so any
// value a caller passes is defined and one the store does not know is refused.
enum E_OffKLineType : int {
  EOKTVipData = 0,      // "vipdata"
  EOKTIndexData = 1,    // "indexdata"
  EOKTOfflineData = 2,  // "offlinedata"
};

// Files whose paths the store builds but whose content belongs to the data centre.
enum E_PublicFileType : int {
  EPFTWeight = 0,   // price-adjustment records
  EPFTFinance = 1,  // finance data
};

#define OFFLINESTORE_EXPORT __attribute__((visibility("default")))

class OFFLINESTORE_EXPORT CAbsOfflineDataManager {
 public:
  CAbsOfflineDataManager() = default;
  CAbsOfflineDataManager(const CAbsOfflineDataManager&) = default;
  CAbsOfflineDataManager& operator=(const CAbsOfflineDataManager&) = default;

  // First and last bar time and the bar count; 0 (all three 0) for no bars.
  virtual unsigned long GetOfflineKLinesSnapshot(long iMarketId, const CString& StrMerchCode,
                                                 E_KLineTypeBase eKLineTypeBase, E_OffKLineType eOffKLineType,
                                                 CGmtTime& TimeStart, CGmtTime& TimeEnd, long& lCount) = 0;
  // Merges the bars into the stored series and rewrites its file when it changed.
  virtual void WriteOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                                  E_OffKLineType eOffKLineType, const CArray<CKLine>& aKLines) = 0;
  // lCount bars starting at Time (lCount > 0) or ending at it (lCount < 0).
  virtual void ReadOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                                 E_OffKLineType eOffKLineType, const CGmtTime& Time, long lCount,
                                 CArray<CKLine>& aKLines) = 0;
  // The bars from TimeBegin to TimeEnd, both included.
  virtual void ReadOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                                 E_OffKLineType eOffKLineType, const CGmtTime& TimeBegin, const CGmtTime& TimeEnd,
                                 CArray<CKLine>& aKLines) = 0;
  virtual void ReadOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                                 E_OffKLineType eOffKLineType, CArray<CKLine>& aKLines) = 0;
  // Deletes the file and forgets the cached series.
  virtual void RemoveOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                                   E_OffKLineType eOffKLineType) = 0;

  virtual unsigned long GetOfflineTicksSnapshot(long iMarketId, const CString& StrMerchCode, CGmtTime& TimeStart,
                                                CGmtTime& TimeEnd, long& lCount) = 0;
  virtual void WriteOfflineTicks(long iMarketId, const CString& StrMerchCode, const CArray<CTick>& aTicks) = 0;
  virtual void ReadOfflineTicks(long iMarketId, const CString& StrMerchCode, const CGmtTime& Time, long lCount,
                                CArray<CTick>& aTicks) = 0;
  virtual void ReadOfflineTicks(long iMarketId, const CString& StrMerchCode, const CGmtTime& TimeBegin,
                                const CGmtTime& TimeEnd, CArray<CTick>& aTicks) = 0;
  virtual void ReadOfflineTicks(long iMarketId, const CString& StrMerchCode, CArray<CTick>& aTicks) = 0;

  // The time of the cached price (0 when none was written since start); always 1.
  virtual unsigned long GetOffLineRealtimePriceSnapshot(long iMarketId, const CString& StrMerchCode,
                                                        CGmtTime& Time) = 0;
  // Queues the price for the writer thread; never touches the disk.
  virtual void WriteOfflineRealtimePrice(const CRealtimePrice& RealtimePrice) = 0;
  virtual void ReadOfflineRealtimePrice(long iMarketId, const CString& StrMerchCode,
                                        CRealtimePrice& RealtimePrice) = 0;

  // 1 for the weight and finance kinds (the path is left alone when the key
  // gives none), 0 for any other kind.
  virtual unsigned long GetPublishFilePath(E_PublicFileType eType, long iMarketId, const CString& StrMerchCode,
                                           CString& StrPath) = 0;

 protected:
  // Not deleted through this interface: the owner deletes the manager.
  ~CAbsOfflineDataManager() = default;
};
