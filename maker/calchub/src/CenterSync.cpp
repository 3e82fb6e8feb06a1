// The market synchronisation that builds the tree after authentication, step
// by step with a time limit for each, and the re-sync on a new trading day.
//
// Thread contract: everything here runs on the UI thread (the thread that made
// the data centre), which alone touches the market tree.
#include <algorithm>

#include "Breed.h"
#include "CenterManager.h"
#include "CommManager.h"
#include "FinanceData.h"
#include "Market.h"
#include "Merch.h"
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "MmiRespMarket.h"
#include "MmiRespQuote.h"
#include "OfflineLink.h"
#include "TextCoding.h"

// ---- synchronisation ----------------------------------------------------------------------

namespace {
const char16_t* const kSyncTexts[] = {
    u"",
    u"请求市场信息...",
    u"请求商品列表...",
    u"请求交易时间...",
    u"请求板块信息...",
    u"请求公共文件...",
};
}  // namespace

void CCenterManager::StartSync(long lServerId) {
  CheckUiThread("StartSync");
  m_lSyncServer = lServerId;
  m_eSync = SyncStep::Markets;
  m_setSyncSerials.clear();
  m_bSyncStalled = false;
  m_aChangedMerchs.clear();
  SendSyncStep();
}

bool CCenterManager::SendSync(CMmiCommBase& Req) {
  if (!m_pComm) return false;
  T_RequestRet ret;
  if (!m_pComm->RequestCommData(&Req, ret, m_lSyncServer)) {
    // a request the server could not take, or a server gone: only the latter stops the step
    if (!SyncServerServing()) m_bSyncStalled = true;
    return false;
  }
  m_setSyncSerials.insert(ret.m_iSerial);
  return true;
}

bool CCenterManager::SyncServerServing() const {
  if (!m_pComm) return false;
  CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
  m_pComm->GetCommnunicaionList(list);
  for (CAbsCommunicationShow* each : list) {
    if (!each) continue;
    CServerState s;
    each->GetServerState(s);
    if (s.m_iId == m_lSyncServer) return s.m_bConnected && s.m_iAuthState == EASAuthed;
  }
  return false;
}

void CCenterManager::SendSyncStep() {
  for (;;) {
    const int step = static_cast<int>(m_eSync);
    if (m_eSync == SyncStep::Idle) return;
    PostLoginMsg(kMsgLoginProgress, reinterpret_cast<WPARAM>(new CString(kSyncTexts[step])), 0);
    switch (m_eSync) {
      case SyncStep::Markets: {
        CMmiReqMarketInfo req;
        req.m_iMarketId = -1;  // every market
        req.m_iKeyValue = 0;
        SendSync(req);
        break;
      }
      case SyncStep::Merchs: {
        CMmiReqMerchInfo req;
        bool first = true;
        for (CBreed* b : m_MerchManager.m_BreedListPtr)
          for (CMarket* m : b->m_MarketListPtr) {
            if (first)
              req.m_iMarketId = m->m_MarketInfo.m_iMarketId;
            else
              req.m_aMarketIds.Add(m->m_MarketInfo.m_iMarketId);
            first = false;
          }
        if (!first) SendSync(req);
        // and each breed's broker seats
        for (CBreed* b : m_MerchManager.m_BreedListPtr) {
          CMmiReqBroker brokers;
          brokers.m_iBreedId = b->m_iBreedId;
          brokers.m_iMarketId = b->m_MarketListPtr.IsEmpty() ? 0 : b->m_MarketListPtr[0]->m_MarketInfo.m_iMarketId;
          SendSync(brokers);
        }
        break;
      }
      case SyncStep::TradeTimes: {
        CMmiReqTradeTime req;
        SendSync(req);
        break;
      }
      case SyncStep::LogicBlocks: {
        CMmiReqLogicBlockFile req;
        SendSync(req);
        break;
      }
      case SyncStep::PublicFiles: {
        // ex-rights of the stocks, and one quote for the server's clock
        bool probe = false;
        for (CBreed* b : m_MerchManager.m_BreedListPtr)
          for (CMarket* m : b->m_MarketListPtr)
            for (CMerch* merch : m->m_MerchsPtr) {
              if (!probe) {
                CMmiReqRealtimePrice price;
                price.m_iMarketId = merch->m_iMarketId;
                price.m_StrMerchCode = merch->m_StrMerchCode;
                probe = SendSync(price);
              }
              if (m->m_MarketInfo.m_iMarketType != 1) continue;
              for (E_PublicFileType kind : {EPFTWeight, EPFTFinance}) {
                CMmiReqPublicFile req;
                req.m_iMarketId = merch->m_iMarketId;
                req.m_StrMerchCode = merch->m_StrMerchCode;
                req.m_ePublicFileType = kind;
                SendSync(req);
              }
            }
        break;
      }
      case SyncStep::Idle:
        return;
    }
    if (m_bSyncStalled) {
      // the server went (its answers, if any, no longer finish the step): the next authentication
      // starts again, else the step's time runs out
      m_bSyncStalled = false;
      m_setSyncSerials.clear();
      SetTimer(m_Hop.OwnWindow(), kSyncTimerId, kSyncStepTimeoutMs, nullptr);
      return;
    }
    if (!m_setSyncSerials.empty()) {
      // each step has its time; the timer starts again with the next one
      SetTimer(m_Hop.OwnWindow(), kSyncTimerId, kSyncStepTimeoutMs, nullptr);
      return;
    }
    // nothing went out for this step: on to the next
    if (m_eSync == SyncStep::PublicFiles) {
      FinishSync();
      return;
    }
    m_eSync = static_cast<SyncStep>(step + 1);
  }
}

void CCenterManager::SyncAnswered(long lSerial) {
  if (m_eSync == SyncStep::Idle || !m_setSyncSerials.erase(lSerial) || !m_setSyncSerials.empty()) return;
  if (m_eSync == SyncStep::PublicFiles) {
    FinishSync();
    return;
  }
  m_eSync = static_cast<SyncStep>(static_cast<int>(m_eSync) + 1);
  SendSyncStep();
}

void CCenterManager::OnSyncTimeout() {
  KillTimer(m_Hop.OwnWindow(), kSyncTimerId);
  if (m_eSync == SyncStep::Idle || !m_pComm) return;
  const long server = m_lSyncServer;
  m_eSync = SyncStep::Idle;
  m_setSyncSerials.clear();
  // the server took the log-in but does not answer: the next one is tried, then the same again
  const long next = NextServerAfter(server);
  m_pComm->StopService(server);
  if (next > 0) {
    m_pComm->StartService(next);
  } else if (GetLoginStage() != ELSLoggedIn) {
    PostLoginMsg(kMsgAuthFailed, reinterpret_cast<WPARAM>(new CString(u"同步市场信息超时")), 0);
    SetLoginStage(ELSFailed);
  } else {
    m_pComm->StartService(server);
  }
}

void CCenterManager::FinishSync() {
  CheckUiThread("FinishSync");
  KillTimer(m_Hop.OwnWindow(), kSyncTimerId);
  m_eSync = SyncStep::Idle;
  const CGmtTime now = GetServerTime();
  for (CBreed* b : m_MerchManager.m_BreedListPtr)
    for (CMarket* m : b->m_MarketListPtr) {
      m->m_TimeInit = now;
      m->SetInitialized(1);
      if (m_pOffline) m_pOffline->SetMarketInfo(m->m_MarketInfo);
    }
  m_MerchManager.SetInitializedAll();
  m_bInitialized = true;
  m_bCommReady.store(true);
  SetLoginStage(ELSLoggedIn);
  SaveTreeForOffline();
  LoadBlocks();
  ConnectConfiguredNewsServers();
  if (!m_uiDayTimer) m_uiDayTimer = SetTimer(m_Hop.OwnWindow(), kDayTimerId, kDayTimerMs, nullptr);
  PostMarketsReady();
  if (m_bNewDaySync) {
    m_bNewDaySync = false;
    PostDataNotify(EDNKTradingDay, nullptr, 0);  // the views take the new day's sessions
  }
  // merchs described anew, then (after a re-synchronisation) every view asks again
  std::vector<CMerch*> changed;
  changed.swap(m_aChangedMerchs);
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (CMerch* merch : changed) PostDataNotify(EDNKMerchUpdate, merch, 0);
  if (m_bSyncedOnce) PostDataNotify(EDNKForceUpdate, nullptr, 0);
  m_bSyncedOnce = true;
  RestorePushRegistrations(m_lSyncServer);
  SendWaiting();
}

void CCenterManager::PostMarketsReady() {
  // to the log-in window, and to the frame (again after every re-sync)
  const HWND login = m_hLogin.load();
  if (login && IsWindow(login)) PostMessageW(login, kMsgMarketsReady, 0, 0);
  const HWND main = m_Hop.GetMainWnd();
  if (main != login || !login) m_Hop.Post(kMsgMarketsReady, 0, 0);
}

void CCenterManager::BuildMarkets(const CMmiRespMarketInfo& Resp) {
  CheckUiThread("BuildMarkets");
  for (const CMarketInfo* info : Resp.m_aMarketInfos) {
    if (!info) continue;
    CMarket* market = nullptr;
    if (m_MerchManager.FindMarket(info->m_iMarketId, market) && market) {
      market->m_MarketInfo = *info;  // a re-sync: the merchs stay
      market->m_MarketInfo.m_StrCnName = info->m_StrCnName;  // assignment keeps the old name
      continue;
    }
    // the breed of a market: its id's thousands
    const long breedId = info->m_iMarketId / 1000;
    CBreed* breed = nullptr;
    long index = 0;
    if (!m_MerchManager.FindBreed(breedId, index, breed) || !breed) {
      breed = new CBreed();
      breed->m_iBreedId = static_cast<int32_t>(breedId);
      breed->m_iShowId = static_cast<int32_t>(breedId);
      breed->m_StrBreedCnName = info->m_StrCnName;
      breed->m_StrBreedEnName = info->m_StrEnName;
      m_MerchManager.AddBreed(breed);
    }
    market = new CMarket(*breed);
    market->m_MarketInfo = *info;
    market->m_MarketInfo.m_iShowId = info->m_iMarketId;
    market->m_MarketInfo.m_StrCnName = info->m_StrCnName;
    breed->AddMarket(market);
  }
}

namespace {
// What the views show of a merch's description.
bool SameDescription(const CMerchInfo& a, const CMerchInfo& b) {
  return a.m_StrMerchName == b.m_StrMerchName && a.m_StrMerchDispName == b.m_StrMerchDispName &&
         a.m_StrMerchNameEn == b.m_StrMerchNameEn && a.m_StrMerchDispNameEn == b.m_StrMerchDispNameEn &&
         a.m_StrMerchNameTc == b.m_StrMerchNameTc && a.m_StrMerchDispNameTc == b.m_StrMerchDispNameTc &&
         a.m_StrTradeCode == b.m_StrTradeCode && a.m_iSaveDec == b.m_iSaveDec && a.m_uiMerchFlags == b.m_uiMerchFlags &&
         a.m_fMerchValue == b.m_fMerchValue && a.m_iTradeTimeId == b.m_iTradeTimeId &&
         a.m_iTradeTimeMode == b.m_iTradeTimeMode;
}
}  // namespace

void CCenterManager::AddMerchs(const CMmiRespMerchInfo& Resp) {
  CheckUiThread("AddMerchs");
  for (CMerchInfo* info : Resp.m_aMerchInfos) {
    if (!info) continue;
    CMarket* market = nullptr;
    if (!m_MerchManager.FindMarket(info->m_iMarketId, market) || !market) continue;
    long index = 0;
    CMerch* merch = nullptr;
    if (market->FindMerch(info->m_StrMerchCode, index, merch) && merch) {
      const bool changed = !SameDescription(*merch, *info);
      static_cast<CMerchInfo&>(*merch) = *info;
      if (changed) m_aChangedMerchs.push_back(merch);
      continue;
    }
    market->AddMerch(*info);
    // a merch listed after the first synchronisation is news to the views
    if (m_bSyncedOnce && market->FindMerch(info->m_StrMerchCode, index, merch) && merch)
      m_aChangedMerchs.push_back(merch);
  }
}

void CCenterManager::AddBrokers(const CMmiRespBroker& Resp) {
  CheckUiThread("AddBrokers");
  CBreed* breed = nullptr;
  long index = 0;
  if (!Resp.m_pData || !m_MerchManager.FindBreed(Resp.m_iListId, index, breed) || !breed) return;
  // "number,name,English name" lines in GBK; a line without a number is skipped
  std::string text(reinterpret_cast<const char*>(Resp.m_pData), Resp.m_uiDataLen);
  text = text.c_str();
  std::u16string wide;
  if (!Gbk32ToUnicode(text.c_str(), wide)) return;
  const CString all(wide.c_str(), static_cast<int>(wide.size()));
  int pos = 0;
  while (pos < all.GetLength()) {
    int end = all.Find(u'\n', pos);
    if (end < 0) end = all.GetLength();
    CString line = all.Mid(pos, end - pos);
    pos = end + 1;
    line.Trim();
    CString fields[3];
    for (int f = 0, at = 0; f < 3 && at <= line.GetLength(); ++f) {
      int comma = line.Find(u',', at);
      if (comma < 0 || f == 2) comma = line.GetLength();
      fields[f] = line.Mid(at, comma - at);
      fields[f].Trim();
      at = comma + 1;
    }
    CMmiBroker b;
    b.m_StrBrokerCode = fields[0];
    b.m_StrBrokerCnName = fields[1];
    b.m_StrBrokerEnName = fields[2];
    if (b.m_StrBrokerCode.IsEmpty() || _ttoi(b.m_StrBrokerCode) <= 0) continue;
    long found = 0;
    CBroker* known = nullptr;
    if (breed->FindBroker(b.m_StrBrokerCode, found, known) && known)
      *known = b;
    else
      breed->AddBroker(b);
  }
}

void CCenterManager::OnPublicFile(const CMmiRespPublicFile& File) {
  CheckUiThread("OnPublicFile");
  CMerch* merch = nullptr;
  if (!File.m_pData || !m_MerchManager.FindMerch(File.m_StrMerchCode, File.m_iMarketId, merch) || !merch) return;
  const char* data = reinterpret_cast<const char*>(File.m_pData);
  const long len = static_cast<long>(File.m_uiDataLen);
  if (File.m_iFileKind == EPFTWeight) {
    CArray<CWeightData> weights;
    CMerch::ReadWeightDatasFromBuffer(data, len, weights);
    merch->m_aWeightDatas.Copy(weights);
  } else if (File.m_iFileKind == EPFTFinance) {
    // sparse records one after another; a malformed one ends the file
    if (!merch->m_pFinanceDataNew) merch->m_pFinanceDataNew = new CFinanceDataNew();
    for (long at = 0; at < len;) {
      const int32_t used = merch->m_pFinanceDataNew->ProcessData(data + at, static_cast<int32_t>(len - at));
      if (used <= 0) break;
      at += used;
    }
    merch->m_TimeLastReqFinance = GetServerTime();
  } else {
    return;
  }
  // kept at the file's path, where the views and the offline start read it
  if (m_pOffline)
    m_pOffline->WritePublicFile(File.m_iFileKind, merch->m_iMarketId, merch->m_StrMerchCode,
                                std::string(data, static_cast<size_t>(len)));
  if (m_bInitialized) DispatchDataNotify(EDNKPublicFile, merch, File.m_iFileKind);
}

// ---- a new trading day ------------------------------------------------------------------

void CCenterManager::CheckNewTradingDay() {
  CheckUiThread("CheckNewTradingDay");
  if (!m_bInitialized || m_eSync != SyncStep::Idle || !m_pComm) return;
  const CGmtTime now = GetServerTime();
  bool need = false;
  for (CBreed* b : m_MerchManager.m_BreedListPtr)
    for (CMarket* m : b->m_MarketListPtr) need = need || m->DoesNeedInitialize(now);
  if (!need) return;
  // the same server if it is still authenticated, else any
  CArray<T_TinyServiceInfo, T_TinyServiceInfo&> services;
  m_pComm->GetActiveServiceList(services);
  long server = -1;
  for (const T_TinyServiceInfo& s : services)
    if (!s.m_aCommIds.IsEmpty()) server = s.m_aCommIds[0];
  if (server < 0) return;
  m_bInitialized = false;
  m_bCommReady.store(false);
  m_bNewDaySync = true;
  StartSync(server);
}
