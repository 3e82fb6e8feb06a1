// The data service handed out as the first object: offline reads and writes
// through the data centre's offline store, and the offline download, which is
// the data centre's.
#pragma once

#include "AbsDataManager.h"

class CCenterManager;

class CCenterDataManager : public CAbsDataManager {
 public:
  explicit CCenterDataManager(CCenterManager& Center) : m_Center(Center) {}

  // Through the data centre's request road; the first node's serial is the answers'.
  int RequestData(CMmiCommBase* pReq, CArray<T_DataReqNode, T_DataReqNode&>& aNodes, int iMode,
                  int iServerId) override;
  bool ReadOfflineKLines(int iMarketId, const CString& StrCode, int iBaseType, int iKind, uint32_t uiEnd, int iCount,
                         CArray<CKLine, CKLine>& aKLines) override;
  bool WriteOfflineKLines(int iMarketId, const CString& StrCode, int iBaseType, int iKind,
                          const CArray<CKLine>& aKLines) override;
  bool ReadOfflineRealtimePrice(int iMarketId, const CString& StrCode, CRealtimePrice& Price) override;
  bool ReadOfflineTicks(int iMarketId, const CString& StrCode, CArray<CTick>& aTicks) override;
  bool WriteOfflineRealtimePrice(const CRealtimePrice& Price) override;
  CString GetPublishFilePath(int iFileType, int iMarketId, const CString& StrCode) override;

  void SetOffLineDataNotify(COffLineDataNotify* pNotify) override;
  void ResetOffLineDownload() override;
  void SetOffLineDownloading(bool bOn) override;
  bool IsOffLineDownloading() override;
  void CancelOffLineDownload() override;
  CGmtTime GetLocalOffLineTime(int iPeriod) override;
  bool DownloadOffLineRealtime(T_OffLineDownloadReq* pReq) override;
  bool DownloadOffLineKLine(T_OffLineDownloadReq* pReq) override;

 private:
  CCenterManager& m_Center;
};
