/*
 * Passes the data service's calls on to the data centre and its offline store, and keeps no data
 * of its own. The K-line calls check kind and period before the int becomes an E_KLineTypeBase.
 * The writes first ask whether the store is ready; their true means the data was handed to the
 * store, as no result of the write itself is looked at. The download calls go straight to the data
 * centre, so its thread rules hold for them too.
 */
#include "CenterDataManager.h"

#include "CenterManager.h"
#include "OfflineLink.h"
#include "RealtimePrice.h"

// The result is 0 or -1, not the serial: on success aNodes holds exactly one node with the serial
// to wait for, on failure it is empty. Serial 0 counts as success.
int CCenterDataManager::RequestData(CMmiCommBase* pReq, CArray<T_DataReqNode, T_DataReqNode&>& aNodes, int iMode,
                                    int iServerId) {
  aNodes.RemoveAll();
  const long serial = m_Center.RequestForDataManager(pReq, iMode, iServerId);
  if (serial < 0) return -1;
  T_DataReqNode node;
  node.m_iSerial = static_cast<int32_t>(serial);
  aNodes.Add(node);
  return 0;
}

bool CCenterDataManager::ReadOfflineKLines(int iMarketId, const CString& StrCode, int iBaseType, int iKind,
                                           uint32_t uiEnd, int iCount, CArray<CKLine, CKLine>& aKLines) {
  // Emptied before the checks, so a refused kind or period leaves no bars of an earlier read
  // behind.
  aKLines.RemoveAll();
  // kind 2: the data kept for offline use; kind 1: the indicator selection's
  if ((iKind != 1 && iKind != 2) || iBaseType < EKTBMinute || iBaseType > EKTBMonth) return false;
  return m_Center.OfflineStore().ReadKLines(iMarketId, StrCode, static_cast<E_KLineTypeBase>(iBaseType), uiEnd,
                                            iCount, aKLines, iKind);
}

bool CCenterDataManager::WriteOfflineKLines(int iMarketId, const CString& StrCode, int iBaseType, int iKind,
                                            const CArray<CKLine>& aKLines) {
  COfflineLink& store = m_Center.OfflineStore();
  // An empty array is refused as well: the store is not called and the caller gets false.
  if ((iKind != 1 && iKind != 2) || iBaseType < EKTBMinute || iBaseType > EKTBMonth || aKLines.IsEmpty() ||
      !store.IsReady())
    return false;
  store.WriteKLines(iMarketId, StrCode, static_cast<E_KLineTypeBase>(iBaseType), aKLines, iKind);
  return true;
}

bool CCenterDataManager::ReadOfflineRealtimePrice(int iMarketId, const CString& StrCode, CRealtimePrice& Price) {
  return m_Center.OfflineStore().ReadPrice(iMarketId, StrCode, Price);
}

bool CCenterDataManager::ReadOfflineTicks(int iMarketId, const CString& StrCode, CArray<CTick>& aTicks) {
  return m_Center.OfflineStore().ReadTicks(iMarketId, StrCode, aTicks);
}

bool CCenterDataManager::WriteOfflineRealtimePrice(const CRealtimePrice& Price) {
  COfflineLink& store = m_Center.OfflineStore();
  if (!store.IsReady()) return false;
  store.WritePrice(Price);
  return true;
}

CString CCenterDataManager::GetPublishFilePath(int iFileType, int iMarketId, const CString& StrCode) {
  return m_Center.OfflineStore().PublicFilePath(iFileType, iMarketId, StrCode);
}

void CCenterDataManager::SetOffLineDataNotify(COffLineDataNotify* pNotify) { m_Center.SetOffLineDataNotify(pNotify); }
void CCenterDataManager::ResetOffLineDownload() { m_Center.ResetOffLineDownload(); }
void CCenterDataManager::SetOffLineDownloading(bool bOn) { m_Center.SetOffLineDownloading(bOn); }
bool CCenterDataManager::IsOffLineDownloading() { return m_Center.IsOffLineDownloading(); }
void CCenterDataManager::CancelOffLineDownload() { m_Center.CancelOffLineDownload(); }
CGmtTime CCenterDataManager::GetLocalOffLineTime(int iPeriod) { return m_Center.GetLocalOffLineTime(iPeriod); }
bool CCenterDataManager::DownloadOffLineRealtime(T_OffLineDownloadReq* pReq) {
  return m_Center.DownloadOffLineRealtime(pReq);
}
bool CCenterDataManager::DownloadOffLineKLine(T_OffLineDownloadReq* pReq) { return m_Center.DownloadOffLineKLine(pReq); }
