// The data service: requests answered from the servers or the offline store,
// and the offline download.
#pragma once

#include <cstdint>
#include <vector>

#include "GmtTime.h"
#include "KLine.h"
#include "Tick.h"
#include "MmiCommBase.h"
#include "afxbase.h"

class CMerch;
class CRealtimePrice;
class CMerchKLineNode;

// One offline download: kind, merchs, day span and K-line period. Read
// during the call only.
struct T_OffLineDownloadReq {
  enum : int32_t { kRealtime = 16, kKLine = 22 };
  int32_t m_iType = 2032;  // kRealtime: today's quote data, kKLine: K-lines
  std::vector<CMerch*> m_aMerchs;
  CGmtTime m_TimeBegin;  // first day (K-lines)
  CGmtTime m_TimeEnd;    // last day (K-lines)
  int32_t m_iPeriod = 5;  // 0 minute, 1 day, 2 five minutes, 4 month
};

// The download dialog's receiver; its slots can be called on any thread.
class COffLineDataNotify {
 public:
  virtual void OnOffLineDataNotice(int iValue) {}
  // One merch done (type 16 or 22).
  virtual void OnOffLineDataProgress(CMerch* pMerch, int iType) {}
  // The stage ended.
  virtual void OnOffLineDataFinished() {}
  virtual void OnOffLineDataError(const CString& StrText) {}

 protected:
  virtual ~COffLineDataNotify() = default;
};

// One request node: the serial of its first node is the serial the answers
// carry.
struct T_DataReqNode {
  int32_t m_iSerial = -1;
  int32_t m_iServerId = -1;
};

class CAbsDataManager {
 public:
  virtual ~CAbsDataManager() = default;

  // >= 0 when sent; the request is borrowed. Any thread may call it: on the UI
  // thread it takes the request road (a request covered by one on the wire
  // gets that one's serial), elsewhere it goes to the engine as it is. Mode 2
  // collects the K-line answers for the indicator-selection receiver.
  virtual int RequestData(CMmiCommBase* pReq, CArray<T_DataReqNode, T_DataReqNode&>& aNodes, int iMode,
                          int iServerId) = 0;
  // Offline reads: end 0 and count -1 read every bar.
  virtual bool ReadOfflineKLines(int iMarketId, const CString& StrCode, int iBaseType, int iKind, uint32_t uiEnd,
                                 int iCount, CArray<CKLine, CKLine>& aKLines) = 0;
  // Merged into the stored series of that kind (1 the indicator selection's,
  // 2 offline data) on the store's writer thread; a read that follows sees
  // them. Any thread may call it.
  virtual bool WriteOfflineKLines(int iMarketId, const CString& StrCode, int iBaseType, int iKind,
                                  const CArray<CKLine>& aKLines) = 0;
  virtual bool ReadOfflineRealtimePrice(int iMarketId, const CString& StrCode, CRealtimePrice& Price) = 0;
  // The ticks kept for offline use; false when there are none.
  virtual bool ReadOfflineTicks(int iMarketId, const CString& StrCode, CArray<CTick>& aTicks) = 0;
  virtual bool WriteOfflineRealtimePrice(const CRealtimePrice& Price) = 0;
  virtual CString GetPublishFilePath(int iFileType, int iMarketId, const CString& StrCode) = 0;

  // Offline download.
  virtual void SetOffLineDataNotify(COffLineDataNotify* pNotify) = 0;
  virtual void ResetOffLineDownload() = 0;
  virtual void SetOffLineDownloading(bool bOn) = 0;
  virtual bool IsOffLineDownloading() = 0;
  virtual void CancelOffLineDownload() = 0;
  // The newest day of the offline data of a period; 0 when there is none.
  virtual CGmtTime GetLocalOffLineTime(int iPeriod) = 0;
  virtual bool DownloadOffLineRealtime(T_OffLineDownloadReq* pReq) = 0;
  virtual bool DownloadOffLineKLine(T_OffLineDownloadReq* pReq) = 0;
};
