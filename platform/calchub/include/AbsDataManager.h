// The data service: requests answered from the servers or the offline store,
// and the offline download.
#pragma once

#include <cstdint>

#include "KLine.h"
#include "MmiCommBase.h"
#include "afxbase.h"

class CMerch;
class CRealtimePrice;
class CMerchKLineNode;

// One offline download: kind, merchs, time range and K-line period.
struct T_OffLineDownloadReq {
  int32_t m_iType = 0;  // 16 realtime, 22 K-lines
  CArray<CMerch*, CMerch*> m_aMerchs;
  uint32_t m_uiBegin = 0;  // seconds since 1970
  uint32_t m_uiEnd = 0;
  int32_t m_iPeriod = 0;
};

// The download dialog's sink; its slots can be called on any thread.
class COffLineDataNotify {
 public:
  virtual void OnOffLineDataNotice(int iValue) {}
  virtual void OnOffLineDataProgress(CMerch* pMerch, int iType) {}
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

  // >= 0 when queued; the request is borrowed.
  virtual int RequestData(CMmiCommBase* pReq, CArray<T_DataReqNode, T_DataReqNode&>& aNodes, int iMode,
                          int iServerId) = 0;
  // Offline reads: end 0 and count -1 read every bar.
  virtual bool ReadOfflineKLines(int iMarketId, const CString& StrCode, int iBaseType, int iKind, uint32_t uiEnd,
                                 int iCount, CArray<CKLine, CKLine>& aKLines) = 0;
  virtual bool ReadOfflineRealtimePrice(int iMarketId, const CString& StrCode, CRealtimePrice& Price) = 0;
  virtual bool WriteOfflineRealtimePrice(const CRealtimePrice& Price) = 0;
  virtual CString GetPublishFilePath(int iFileType, int iMarketId, const CString& StrCode) = 0;

  // Offline download.
  virtual void SetOffLineDataNotify(COffLineDataNotify* pNotify) = 0;
  virtual void ResetOffLineDownload() = 0;
  virtual void SetOffLineDownloading(bool bOn) = 0;
  virtual bool IsOffLineDownloading() = 0;
  virtual void CancelOffLineDownload() = 0;
  virtual uint32_t GetLocalOffLineTime(int iPeriod) = 0;  // 0 = none
  virtual bool DownloadOffLineRealtime(T_OffLineDownloadReq* pReq) = 0;
  virtual bool DownloadOffLineKLine(T_OffLineDownloadReq* pReq) = 0;
};
