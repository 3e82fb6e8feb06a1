// The data service handed out as the first object. Requests and offline
// reads come with the request and offline parts; until then it refuses them.
#pragma once

#include "AbsDataManager.h"

class CCenterDataManager : public CAbsDataManager {
 public:
  // Requests go through the data centre's request road (later part): -1.
  int RequestData(CMmiCommBase* pReq, CArray<T_DataReqNode, T_DataReqNode&>& aNodes, int iMode,
                  int iServerId) override {
    return -1;
  }
  // Offline reads and writes: the offline store is attached by the session.
  bool ReadOfflineKLines(int, const CString&, int, int, uint32_t, int, CArray<CKLine, CKLine>&) override {
    return false;
  }
  bool ReadOfflineRealtimePrice(int, const CString&, CRealtimePrice&) override { return false; }
  bool WriteOfflineRealtimePrice(const CRealtimePrice&) override { return false; }
  CString GetPublishFilePath(int, int, const CString&) override { return CString(); }
  // Offline download: comes with the offline download part.
  void SetOffLineDataNotify(COffLineDataNotify* pNotify) override { m_pNotify = pNotify; }
  void ResetOffLineDownload() override {}
  void SetOffLineDownloading(bool bOn) override { m_bDownloading = bOn; }
  bool IsOffLineDownloading() override { return m_bDownloading; }
  void CancelOffLineDownload() override { m_bDownloading = false; }
  uint32_t GetLocalOffLineTime(int) override { return 0; }
  bool DownloadOffLineRealtime(T_OffLineDownloadReq*) override { return false; }
  bool DownloadOffLineKLine(T_OffLineDownloadReq*) override { return false; }

 private:
  COffLineDataNotify* m_pNotify = nullptr;
  bool m_bDownloading = false;
};
