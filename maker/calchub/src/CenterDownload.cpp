// The offline download: today's quotes (type 16) or the K-lines of a period
// over a day span (type 22) for a list of merchs, asked of the quote servers
// a few merchs at a time and written to the offline store; the receiver hears
// each merch, the end and a failure. UI thread, except the flag and the
// receiver, which any thread may set.
#include <algorithm>

#include "AbsDataManager.h"
#include "CenterManager.h"
#include "CommManager.h"
#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "MmiRespQuote.h"
#include "MmiRespSession.h"
#include "OfflineLink.h"
#include "PathFactory.h"

namespace {
// With 10 merchs, 4 requests go out at the start and each answer makes room for the next one,
// until all 10 have been asked for.
constexpr size_t kDownloadWindow = 4;  // merchs asked for at once
CString LocalTimesPath() { return CPathFactory::GetOfflineDataPath() + u"offline_time.xml"; }
}  // namespace

void CCenterManager::SetOffLineDataNotify(COffLineDataNotify* pNotify) { m_pDownloadNotify.store(pNotify); }
// The flag is only what callers set: neither starting nor ending a job changes it, so it does not
// tell whether m_Download is running.
void CCenterManager::SetOffLineDownloading(bool bOn) { m_bDownloading.store(bOn); }
bool CCenterManager::IsOffLineDownloading() { return m_bDownloading.load(); }
// Reset and cancel both drop the job without a call to the receiver, which stays registered.
// Answers still under way then match no pending serial.
void CCenterManager::ResetOffLineDownload() { EndDownload(); }
void CCenterManager::CancelOffLineDownload() { EndDownload(); }

bool CCenterManager::DownloadOffLineRealtime(T_OffLineDownloadReq* pReq) {
  return pReq && StartDownload(T_OffLineDownloadReq::kRealtime, *pReq);
}

bool CCenterManager::DownloadOffLineKLine(T_OffLineDownloadReq* pReq) {
  return pReq && StartDownload(T_OffLineDownloadReq::kKLine, *pReq);
}

bool CCenterManager::StartDownload(int iType, const T_OffLineDownloadReq& Req) {
  CheckUiThread("StartDownload");
  // A running job ends here even if the new request is refused below.
  EndDownload();
  if (iType == T_OffLineDownloadReq::kKLine &&
      (Req.m_iPeriod < EKTBMinute || Req.m_iPeriod > EKTBMonth || Req.m_TimeEnd.GetTime() < Req.m_TimeBegin.GetTime()))
    return false;
  T_Download job;
  job.iType = iType;
  // Nulls and repeats are dropped and the order is kept: A, null, B, A becomes A, B.
  for (CMerch* m : Req.m_aMerchs)
    if (m && std::find(job.aMerchs.begin(), job.aMerchs.end(), m) == job.aMerchs.end()) job.aMerchs.push_back(m);
  if (job.aMerchs.empty()) return false;
  if (!m_pComm || !m_bInitialized || IsOfflineMode()) {
    ReportDownloadError(u"未连接行情服务器, 无法下载");
    return false;
  }
  // The store has to exist before the first answer, since DownloadAnswered writes K-lines only
  // when m_pOffline is set.
  EnsureOfflineStore();
  job.eBase = static_cast<E_KLineTypeBase>(iType == T_OffLineDownloadReq::kKLine ? Req.m_iPeriod : EKTBDay);
  job.TimeBegin = Req.m_TimeBegin;
  // For an end given as a day's 00:00:00, adding 86399 seconds reaches 23:59:59 of that day.
  job.TimeEnd = CGmtTime(Req.m_TimeEnd.GetTime() + 86399);  // the last day whole
  m_Download = std::move(job);
  SendDownloads();
  // True means the job was set up; a request that fails to send is told through
  // OnOffLineDataError.
  return true;
}

void CCenterManager::SendDownloads() {
  // A reference to the live job, not a copy: once EndDownload has run, d.iType is 0 and the lists
  // are empty.
  T_Download& d = m_Download;
  while (d.iType && m_pComm && d.mapPending.size() < kDownloadWindow && d.uiNext < d.aMerchs.size()) {
    CMerch* merch = d.aMerchs[d.uiNext++];
    T_RequestRet ret;
    bool sent = false;
    if (d.iType == T_OffLineDownloadReq::kRealtime) {
      CMmiReqRealtimePrice req;
      req.m_iMarketId = merch->m_iMarketId;
      req.m_StrMerchCode = merch->m_StrMerchCode;
      sent = m_pComm->RequestCommData(&req, ret, -1);
    } else {
      CMmiReqMerchKLine req;
      req.m_iMarketId = merch->m_iMarketId;
      req.m_StrMerchCode = merch->m_StrMerchCode;
      req.m_eKLineType = d.eBase;
      req.m_eReqTimeType = ERTYTimeRange;
      req.m_TimeStart = d.TimeBegin;
      req.m_TimeEnd = d.TimeEnd;
      sent = m_pComm->RequestCommData(&req, ret, -1);
    }
    if (!sent) {
      // The job is cleared before the report, so a download the receiver starts from inside the
      // callback is not wiped afterwards.
      EndDownload();
      ReportDownloadError(u"下载请求发送失败, 请检查网络");
      return;
    }
    // The serial finds the merch when its answer comes; the server id lets DownloadServerLost see
    // which requests went down with a connection.
    d.mapPending[ret.m_iSerial] = {merch, ret.m_iServerId};
  }
}

// False means the serial belongs to no running download; true means the answer was used up here,
// errors included. One error answer ends the whole job, not just its merch.
bool CCenterManager::DownloadAnswered(long lSerial, CMmiCommBase* pMsg) {
  T_Download& d = m_Download;
  auto it = d.iType ? d.mapPending.find(lSerial) : d.mapPending.end();
  if (it == d.mapPending.end()) return false;
  CMerch* merch = it->second.first;
  d.mapPending.erase(it);
  if (pMsg->m_eCommType == ECTRespError) {
    const CString text = static_cast<CMmiRespError*>(pMsg)->m_StrErrorText;
    EndDownload();
    ReportDownloadError(text.IsEmpty() ? CString(u"下载失败") : text);
    return true;
  }
  if (pMsg->m_eCommType == ECTRespMerchKLine && m_pOffline) {
    const CMerchKLineNode& node = static_cast<CMmiRespMerchKLine*>(pMsg)->m_MerchKLineNode;
    m_pOffline->WriteKLines(merch->m_iMarketId, merch->m_StrMerchCode, d.eBase, node.m_KLines);
    // The newest bar time over all merchs of the job, noted only once the whole list is done.
    for (const CKLine& k : node.m_KLines) d.llNewest = std::max<int64_t>(d.llNewest, k.m_TimeCurrent.GetTime());
    // the merch's stored bars changed: views of its history may read them again
    if (!node.m_KLines.IsEmpty()) PostDataNotify(EDNKMerchRefresh, merch, 0);
  }
  // realtime answers were written through with every price
  const int type = d.iType;
  if (COffLineDataNotify* n = m_pDownloadNotify.load()) n->OnOffLineDataProgress(merch, type);
  if (d.iType != type) return true;  // the receiver ended it
  SendDownloads();
  // The type is tested again because SendDownloads may have ended the job on a failed send. A
  // cancelled or failed job never gets here, so its period's recorded time stays as it was.
  if (d.iType && d.mapPending.empty() && d.uiNext >= d.aMerchs.size()) {
    if (d.iType == T_OffLineDownloadReq::kKLine && d.llNewest > 0) NoteLocalOffLineTime(d.eBase, d.llNewest);
    EndDownload();
    if (COffLineDataNotify* n = m_pDownloadNotify.load()) n->OnOffLineDataFinished();
  }
  return true;
}

// A single pending request on the lost server fails the job. The return must follow at once, as
// EndDownload empties the map this loop walks.
void CCenterManager::DownloadServerLost(long lServerId) {
  const T_Download& d = m_Download;
  if (!d.iType) return;
  for (const auto& [serial, entry] : d.mapPending)
    if (entry.second == lServerId) {
      EndDownload();
      ReportDownloadError(u"网络连接中断, 下载失败");
      return;
    }
}

void CCenterManager::EndDownload() { m_Download = T_Download(); }

void CCenterManager::ReportDownloadError(const CString& StrText) {
  if (COffLineDataNotify* n = m_pDownloadNotify.load()) n->OnOffLineDataError(StrText);
}

// ---- the newest local day per period (offlinedata/offline_time.xml) ----

void CCenterManager::LoadLocalOffLineTimes() {
  if (m_bLocalTimesRead) return;
  // Set before the read, so a missing or unreadable file is not tried again at every call.
  m_bLocalTimesRead = true;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, LocalTimesPath().GetString()) || !doc.RootElement()) return;
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("Period"); e; e = e->NextSiblingElement("Period")) {
    int kind = -1;
    const char* t = e->Attribute("time");
    if (e->QueryIntAttribute("kind", &kind) != TIXML_SUCCESS || kind < EKTBMinute || kind > EKTBMonth || !t) continue;
    const long long v = std::strtoll(t, nullptr, 10);
    if (v > 0) m_mapLocalTimes[kind] = v;
  }
}

void CCenterManager::NoteLocalOffLineTime(int iPeriod, int64_t llTime) {
  // The file is rewritten whole from the map, so the periods already stored must be read first or
  // they would be lost.
  LoadLocalOffLineTimes();
  int64_t& kept = m_mapLocalTimes[iPeriod];
  // The time only moves forward: with 2000 kept, 1500 changes nothing and the file is not written.
  // A period not yet in the map starts at 0.
  if (llTime <= kept) return;
  kept = llTime;
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "offline_time");
  if (!root) return;
  for (const auto& [kind, time] : m_mapLocalTimes) {
    TiXmlElement e("Period");
    e.SetAttribute("kind", kind);
    e.SetAttribute("time", std::to_string(time).c_str());
    root->InsertEndChild(e);
  }
  _tcheck_if_mkdir(CPathFactory::GetOfflineDataPath().GetString());
  SaveTiXmlDoc(doc, LocalTimesPath().GetString());
}

CGmtTime CCenterManager::GetLocalOffLineTime(int iPeriod) {
  CheckUiThread("GetLocalOffLineTime");
  LoadLocalOffLineTimes();
  auto it = m_mapLocalTimes.find(iPeriod);
  // Time 0 means no download of this period has been recorded.
  return CGmtTime(it == m_mapLocalTimes.end() ? 0 : it->second);
}
