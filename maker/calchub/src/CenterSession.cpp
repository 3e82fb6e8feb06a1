// The session: the quote engine's callbacks moved onto the UI thread, the
// log-in road with its messages, authentication per server, the answers'
// dispatch, the server clock, and the push registrations restored after a
// fail-over. The market synchronisation and the trading-day re-sync are in
// CenterSync.cpp.
//
// Thread contract: CEngineNotify's slots run on the engine's threads; they
// only queue and post. Everything else here runs on the UI thread (the thread
// that made the data centre), which alone touches the market tree.
#include <algorithm>

#include "PluginFuncRight.h"
#include "Breed.h"
#include "FinanceData.h"
#include "TextCoding.h"
#include "CenterDataManager.h"
#include "CenterManager.h"
#include "MmiRespIndex.h"
#include "AbsNewsManager.h"
#include "Clock.h"
#include "Library.h"
#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "PathFactory.h"
#include "CommManager.h"
#include "Market.h"
#include "Merch.h"
#include "MerchClientTradeTimeInfo.h"
#include "MmiReqExtend.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "MmiRespMarket.h"
#include "MmiRespQuote.h"
#include "MmiRespSession.h"
#include "OfflineLink.h"
#include "OptimizeServer.h"
#include "Payload.h"
#include "RealtimePrice.h"

namespace calchub {
namespace {
std::atomic<bool> g_bThreadCheck{false};
}
void SetThreadCheck(bool bOn) { g_bThreadCheck = bOn; }
}  // namespace calchub

// ---- engine callbacks: engine threads ------------------------------------------------

class CCenterManager::CEngineNotify : public CCommManagerNotify {
 public:
  explicit CEngineNotify(CCenterManager& owner) : m_owner(owner) {}
  ~CEngineNotify() override = default;

  void OnDataServiceConnected(long lServiceId) override {
    m_owner.PostLoginMsg(kMsgService60C, static_cast<WPARAM>(lServiceId), 0);
  }
  void OnDataServiceDisconnected(long lServiceId) override {
    m_owner.PostLoginMsg(kMsgService60D, static_cast<WPARAM>(lServiceId), 0);
  }
  void OnServerResponse(long lSerial, long lServerId, CMmiCommBase* pMsg) override {
    m_owner.QueueResponse(lSerial, lServerId, pMsg);
  }
  void OnServerConnected(long lServerId) override {
    m_owner.PostLoginMsg(kMsgServerConnected, static_cast<WPARAM>(lServerId), 0);
  }
  void OnServerDisconnected(long lServerId) override {
    m_owner.PostLoginMsg(kMsgService611, static_cast<WPARAM>(lServerId), 0);
  }
  void OnServerLongTimeNoRecvData(long lServerId, E_ReConnectType eReason) override {
    m_owner.PostLoginMsg(kMsgService612, static_cast<WPARAM>(lServerId), static_cast<LPARAM>(eReason));
  }

 private:
  CCenterManager& m_owner;
};

CCenterManager::CCenterManager()
    : m_Hop([this](UINT m, WPARAM w, LPARAM l) { return OnHopMessage(m, w, l); }),
      m_pDataManager(new CCenterDataManager(*this)),
      m_pSecond(new CCenterPlaceholder()) {
  m_pNotify = std::make_unique<CEngineNotify>(*this);
  COptimizeServer::Instance()->ResetRanking();  // an earlier data centre's servers are not this one's
}

CCenterManager::~CCenterManager() {
  ReleaseSignon();  // no sign-on answer after this
  COptimizeServer::Instance()->SetRankingSink(nullptr);  // waits for a measurement in progress
  if (m_pOptimizeNotify) COptimizeServer::Instance()->RemoveNotify(m_pOptimizeNotify);
  StopEngine();
  if (m_uiDayTimer) KillTimer(m_Hop.OwnWindow(), m_uiDayTimer);
  if (m_pNews) m_pNews->Release();
  if (m_hTidings) FreeLibrary(m_hTidings);
  // What is still queued for the own window is dropped; its payloads freed.
  m_Hop.DropPending([](UINT m, WPARAM w, LPARAM l) { calchub::FreePayloadOf(m, w, l); });
  for (CMmiCommBase* p : m_aChsStkResps) delete p;  // collected and never taken
  UnloadBlocks();
}

void CCenterManager::CheckUiThread(const char* pszWhat) const {
  if (calchub::g_bThreadCheck && !m_Hop.OnUiThread()) {
    std::fprintf(stderr, "calchub: %s off the UI thread\n", pszWhat);
    std::abort();
  }
}

void CCenterManager::StopEngine() {
  m_bCommReady.store(false);
  std::unique_ptr<CCommManager> comm;
  {
    std::lock_guard<std::mutex> g(m_lockComm);  // no worker is sending through it after this
    comm = std::move(m_pComm);
  }
  if (comm) {
    comm->SetStage(ECSStopped);
    comm->StopAllService();
    comm.reset();  // joins the engine's threads: no callback after this
  }
  // what was waited for goes again with the next engine (its serials start afresh)
  for (auto& [serial, pending] : m_mapPending) m_aWaiting.push_back(std::move(pending.pReq));
  m_mapPending.clear();
  std::vector<T_Queued> left;
  {
    std::lock_guard<std::mutex> g(m_lockQueue);
    left.swap(m_aQueue);
    m_bDrainPosted = false;
  }
  for (T_Queued& q : left) delete q.pMsg;
}

void CCenterManager::QueueResponse(long lSerial, long lServerId, CMmiCommBase* pMsg) {
  bool post = false;
  {
    std::lock_guard<std::mutex> g(m_lockQueue);
    m_aQueue.push_back({lSerial, lServerId, pMsg});
    if (!m_bDrainPosted) post = m_bDrainPosted = true;
  }
  if (post) PostLoginMsg(kMsgService60F, 0, 0);
}

void CCenterManager::DrainResponses() {
  std::vector<T_Queued> batch;
  {
    std::lock_guard<std::mutex> g(m_lockQueue);
    batch.swap(m_aQueue);
    m_bDrainPosted = false;
  }
  for (T_Queued& q : batch) {
    std::unique_ptr<CMmiCommBase> owned(q.pMsg);
    HandleResponse(q.lSerial, q.lServerId, owned.get());
  }
}

// ---- the steps the windows hand back -------------------------------------------------

void CCenterManager::OnServiceMsg60C(WPARAM) {
  // A data service has an authenticated server again: what waited goes now.
  if (m_bInitialized) SendWaiting();
}
void CCenterManager::OnServiceMsg60D(WPARAM) {}
void CCenterManager::OnServiceMsg60F() { DrainResponses(); }
void CCenterManager::OnServiceMsg610(WPARAM wParam) { Authenticate(static_cast<long>(wParam)); }
void CCenterManager::OnServiceMsg611(WPARAM wParam) {
  DownloadServerLost(static_cast<long>(wParam));
  RequeueFromServer(static_cast<long>(wParam));
  if (static_cast<long>(wParam) == m_lSyncServer && m_eSync != SyncStep::Idle) {
    // the synchronising server went: the next one authenticated starts again
    m_eSync = SyncStep::Idle;
    m_setSyncSerials.clear();
  }
}
void CCenterManager::OnServiceMsg612(WPARAM wParam, LPARAM) {
  // what the silent connection was asked waits for the next one (a restart reports no loss)
  RequeueFromServer(static_cast<long>(wParam));
  if (m_pComm) m_pComm->StartService(static_cast<long>(wParam));  // stops first, then connects again
}

// ---- log-in -----------------------------------------------------------------------------

void CCenterManager::SetQuoteServers(const CArray<_ServerInfo, _ServerInfo&>& aServers) { m_aServers.Copy(aServers); }

void CCenterManager::SetQuoteLogin(const CString& StrUser, const CString& StrPwd, const CString& StrChannelKey) {
  m_StrUser = StrUser;
  m_StrPwd = StrPwd;
  m_StrChannelKey = StrChannelKey;
}

void CCenterManager::EndLoginAttempt() {
  m_iConfigAnswered = 0;
  m_bAuthFailed = false;
  m_bSignedOn = false;
  m_bConfigAsked = false;
}

void CCenterManager::BeginQuoteConnect() {
  SetLoginStage(ELSSigningOn2);
  m_bAuthFailed = false;
}

bool CCenterManager::ConnectQuoteServers(const CProxyInfo& Proxy) {
  m_Proxy = Proxy;
  if (m_aServers.IsEmpty()) return false;
  StopEngine();
  m_eSync = SyncStep::Idle;
  m_setSyncSerials.clear();
  EnsureOfflineStore();
  {
    std::lock_guard<std::mutex> g(m_lockComm);
    m_pComm = std::make_unique<CCommManager>(*m_pNotify);
  }
  m_pComm->InitAllService(m_aServers, m_Proxy, m_StrUser, m_StrChannelKey);
  m_pComm->StartAllService(1);  // the first server; the others are the fail-over
  // the optimiser ranks these servers; its ranking comes back on the UI thread
  CArray<CServerState, CServerState&> states;
  for (INT_PTR i = 0; i < m_aServers.GetSize(); ++i) {
    const _ServerInfo& e = m_aServers[i];
    CServerState s;
    for (int k = 0; k < 64 && e.wszName[k]; ++k) s.m_StrName.AppendChar(e.wszName[k]);
    for (int k = 0; k < 64 && e.wszAddr[k]; ++k) s.m_StrAddr.AppendChar(e.wszAddr[k]);
    s.m_iPort = e.iPort;
    s.m_iServerId = e.iServerId;
    s.m_iNetType = e.iNetType;
    s.m_iMaxOnline = e.iMaxOnline;
    s.m_iSortIndex = static_cast<int32_t>(i);
    states.Add(s);
  }
  COptimizeServer* optimiser = COptimizeServer::Instance();
  optimiser->SetServers(states);
  optimiser->SetRankingSink([this](const CArray<CServerState, CServerState&>& ranking) {
    CArray<CServerState, CServerState&> copy(ranking);
    m_Hop.RunOnUi([this, copy] { ApplyRanking(copy); });
  });
  return true;
}

void CCenterManager::ApplyRanking(const CArray<CServerState, CServerState&>& aRanking) {
  if (!m_pComm || aRanking.IsEmpty()) return;
  m_pComm->ReSetCommunicationIndex(aRanking);
  const CServerState& best = aRanking[0];
  const long bestId = m_pComm->GetCommunicationID(best.m_StrAddr, static_cast<unsigned long>(best.m_iPort));
  if (bestId > 0 && !m_pComm->IsServerConneted(best.m_StrAddr, best.m_iPort)) m_pComm->StartService(bestId);
  m_pComm->StopServiceAfterSortServer();
}

bool CCenterManager::Connect(const T_ServerSettings* pSettings, COptimizeServerNotify* pNotify) {
  if (pNotify && pNotify != m_pOptimizeNotify) {
    // the caller's notify hears the optimiser while this data centre is connected
    if (m_pOptimizeNotify) COptimizeServer::Instance()->RemoveNotify(m_pOptimizeNotify);
    COptimizeServer::Instance()->AddNotify(pNotify);
    m_pOptimizeNotify = pNotify;
  }
  if (pSettings) {
    SetQuoteServers(pSettings->m_aQuoteServers);
    m_Proxy = pSettings->m_Proxy;
  }
  return ConnectQuoteServers(m_Proxy);
}

void CCenterManager::Disconnect() {
  StopEngine();
  m_eSync = SyncStep::Idle;
  m_setSyncSerials.clear();
}

void CCenterManager::Authenticate(long lServerId) {
  if (!m_pComm) return;
  CMmiReqAuth auth;
  auth.m_StrUserName = m_StrUser;
  auth.m_StrUserPwd = m_StrPwd;
  T_RequestRet ret;
  m_pComm->RequestCommData(&auth, ret, lServerId);
}

void CCenterManager::OnAuthAnswer(long lServerId, uint32_t uiServiceWord) {
  m_bAuthFailed = false;
  if (!m_bHaveUser) {
    m_UserInfo.Reset();
    m_UserInfo.m_Info.loginName = m_StrUser.GetString();
    m_bHaveUser = true;
  }
  // the server that serves now says which quotes it gives this user
  m_UserInfo.m_iServiceType = uiServiceWord == EQSKDelayed ? EQSKDelayed : EQSKRealtime;
  if (m_bInitialized) {
    // a fail-over or a new ranking: the tree stands; the new server gets every push registration,
    // and what the views were given is asked again, without them asking
    RestorePushRegistrations(lServerId);
    SendWaiting();
    ResendStanding();
    return;
  }
  // without a sign-on in this attempt the quote server's answer is the authentication
  if (!m_bSignedOn) PostLoginMsg(kMsgAuthenticated, 1, kLoginSteps);
  StartSync(lServerId);
}

long CCenterManager::NextServerAfter(long lServerId) const {
  // connection ids follow the list, from 1
  return lServerId >= 1 && lServerId < static_cast<long>(m_aServers.GetSize()) ? lServerId + 1 : -1;
}

void CCenterManager::OnAuthRefused(long lServerId, const CString& StrText) {
  m_bAuthFailed = true;
  const long lNext = NextServerAfter(lServerId);
  PostLoginMsg(kMsgAuthFailed, reinterpret_cast<WPARAM>(new CString(StrText)), lNext > 0 ? 1 : 0);
  if (!m_pComm) return;
  m_pComm->StopService(lServerId);
  if (lNext > 0)
    m_pComm->StartService(lNext);
  else
    SetLoginStage(ELSFailed);
}

// ---- answers ------------------------------------------------------------------------------

void CCenterManager::HandleResponse(long lSerial, long lServerId, CMmiCommBase* pMsg) {
  CheckUiThread("HandleResponse");
  if (!pMsg) return;
  NoteAnswered(lSerial, *pMsg);
  switch (pMsg->m_eCommType) {
    case ECTRespAuth: OnAuthAnswer(lServerId, static_cast<CMmiRespAuth*>(pMsg)->m_uiReserved1); return;
    case ECTRespError: {
      auto* err = static_cast<CMmiRespError*>(pMsg);
      if (err->IsAuthRefusal()) {
        OnAuthRefused(lServerId, err->m_StrErrorText);
        return;
      }
      break;
    }
    case ECTRespMarketInfo:
      if (m_eSync == SyncStep::Markets) BuildMarkets(*static_cast<CMmiRespMarketInfo*>(pMsg));
      break;
    case ECTRespMerchInfo:
      if (m_eSync == SyncStep::Merchs) AddMerchs(*static_cast<CMmiRespMerchInfo*>(pMsg));
      break;
    case ECTRespTradeTime:
      if (m_eSync == SyncStep::TradeTimes)
        CMerchClientTradeTimeInfo::m_aClientTradeTimeInfo.Copy(static_cast<CMmiRespTradeTime*>(pMsg)->m_aTradeTimeInfos);
      break;
    case ECTRespLogicBlockFile: {
      auto* file = static_cast<CMmiRespLogicBlockFile*>(pMsg);
      if (m_eSync == SyncStep::LogicBlocks && file->m_pData)
        m_aLogicBlockFile.assign(file->m_pData, file->m_pData + file->m_uiDataLen);
      break;
    }
    case ECTRespBroker:
      if (m_eSync == SyncStep::Merchs) AddBrokers(*static_cast<CMmiRespBroker*>(pMsg));
      break;
    case ECTRespPublicFile:
      OnPublicFile(*static_cast<CMmiRespPublicFile*>(pMsg));
      break;
    case ECTRespMerchKLine:
      // the offline download keeps its bars out of the tree
      if (!m_Download.mapPending.count(lSerial)) MergeKLines(static_cast<CMmiRespMerchKLine*>(pMsg)->m_MerchKLineNode);
      break;
    case ECTRespMerchTimeSales:
      MergeTicks(static_cast<CMmiRespMerchTimeSales*>(pMsg)->m_MerchTimeSales);
      break;
    case ECTRespRealtimePrice:
      OnRealtimePrices(static_cast<CMmiRespRealtimePrice*>(pMsg)->m_aRealtimePrices, false);
      break;
    case ECTPushPrice: OnRealtimePrices(static_cast<CMmiPushPrice*>(pMsg)->m_aRealtimePrices, true); break;
    case ECTPushTick: MergePushedTicks(*static_cast<CMmiPushTick*>(pMsg)); break;
    case ECTRespReport:
    case ECTRespBlockReport:
    case ECTRespLinkMainMerch: MergeReport(*pMsg); break;
    case ECTRespMarketSnapshot: MergeSnapshots(*static_cast<CMmiRespMarketSnapshot*>(pMsg)); break;
    case ECTRespPlugIn: RoutePlugIn(*pMsg); break;
    case ECTRespFundHold: MergeFundHolds(*static_cast<CMmiRespFundHold*>(pMsg)); break;
    case ECTRespRealtimeLevel2: MergeLevel2(static_cast<CMmiRespRealtimeLevel2*>(pMsg)->m_RealtimeLevel2, false); break;
    case ECTPushLevel2: MergeLevel2(static_cast<CMmiPushLevel2*>(pMsg)->m_RealtimeLevel2, true); break;
    default: MergeQuoteExtras(*pMsg); break;
  }
  if (DownloadAnswered(lSerial, pMsg)) return;
  SyncAnswered(lSerial);
}

// ---- server clock ---------------------------------------------------------------------------

void CCenterManager::NoteServerTime(int64_t llSeconds) {
  if (llSeconds > 0) NoteServerTime(llSeconds, qtclock::NowMs());
}

void CCenterManager::NoteServerTime(int64_t llSeconds, uint64_t ullNowMs) {
  if (llSeconds <= 0) return;
  const int64_t now = static_cast<int64_t>(ullNowMs);
  // a late answer stamped before the time already known does not set the clock back
  if (const int64_t known = m_llServerOffsetMs.load(); known != kNoServerTime && llSeconds < (now + known) / 1000)
    return;
  m_llServerOffsetMs.store(llSeconds * 1000 - now);
}

CGmtTime CCenterManager::GetServerTime() {
  const int64_t offset = m_llServerOffsetMs.load();
  // none known yet: the machine's clock in the market's zone (+8), whose fields the server's times carry
  if (offset == kNoServerTime) return CGmtTime(CGmtTime::GetTickCount().GetTime() + 8 * 3600);
  return CGmtTime((static_cast<int64_t>(qtclock::NowMs()) + offset) / 1000);
}

// ---- the user -------------------------------------------------------------------------

CString CCenterManager::GetUserName() {
  return m_bHaveUser ? CString(m_UserInfo.m_Info.loginName.c_str(), static_cast<int>(m_UserInfo.m_Info.loginName.size()))
                     : CString();
}
CString CCenterManager::GetUserPwd() { return m_bHaveUser ? m_StrPwd : CString(); }
const T_LoginUser* CCenterManager::GetLoginUserInfo() { return m_bHaveUser ? &m_UserInfo : nullptr; }
bool CCenterManager::IsQuoteAuthFailed() { return m_bAuthFailed; }
void CCenterManager::SetSessionState(int iState) { m_iSessionState = iState; }
void CCenterManager::OnMarketsReady() {}

void CCenterManager::Logout() {
  StopEngine();
  m_eSync = SyncStep::Idle;
  m_setSyncSerials.clear();
  m_bHaveUser = false;
  m_aStanding.clear();
  m_UserInfo.Reset();
  m_StrPwd.Empty();
  m_bSignedOn = false;
  m_bConfigAsked = false;
  m_iSessionState = 0;
  SetLoginStage(ELSIdle);
}

// ---- offline ------------------------------------------------------------------------------
// The tree of the last online session is kept beside the offline store's
// files; an offline start rebuilds it from there and takes every merch's last
// price from the store.

namespace {
CString TreeFilePath() { return CPathFactory::GetOfflineDataPath() + u"market_tree.xml"; }

void PutText(TiXmlElement& e, const char* name, const CString& v) { e.SetAttribute(name, qtstr::ToUtf8(v).c_str()); }
CString GetText(const TiXmlElement& e, const char* name) {
  const char* v = e.Attribute(name);
  return v ? qtstr::FromUtf8(v) : CString();
}
int GetInt(const TiXmlElement& e, const char* name, int def = 0) {
  int v = def;
  return e.QueryIntAttribute(name, &v) == TIXML_SUCCESS ? v : def;
}
}  // namespace

void CCenterManager::SaveTreeForOffline() {
  CheckUiThread("SaveTreeForOffline");
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, "market_tree");
  if (!root) return;
  for (CBreed* b : m_MerchManager.m_BreedListPtr)
    for (CMarket* m : b->m_MarketListPtr) {
      const CMarketInfo& info = m->m_MarketInfo;
      TiXmlElement market("Market");
      market.SetAttribute("id", info.m_iMarketId);
      market.SetAttribute("attr", info.m_iMarketAttr);
      PutText(market, "tag", info.m_StrMarketTag);
      PutText(market, "en", info.m_StrEnName);
      PutText(market, "cn", info.m_StrCnName);
      market.SetAttribute("init", info.m_iInitializePerDay);
      market.SetAttribute("initEnd", info.m_iInitializeEnd);
      market.SetAttribute("type", info.m_iMarketType);
      market.SetAttribute("volScale", info.m_iVolScale);
      for (const T_OpenCloseTime& oc : info.m_aOCTimes) {
        TiXmlElement e("Session");
        e.SetAttribute("open", oc.m_iTimeOpen);
        e.SetAttribute("close", oc.m_iTimeClose);
        market.InsertEndChild(e);
      }
      for (DWORD day : info.m_aRecentTradingDays) {
        TiXmlElement e("Day");
        e.SetAttribute("t", std::to_string(day).c_str());
        market.InsertEndChild(e);
      }
      for (CMerch* merch : m->m_MerchsPtr) {
        TiXmlElement e("Merch");
        PutText(e, "code", merch->m_StrMerchCode);
        PutText(e, "trade", merch->m_StrTradeCode);
        PutText(e, "name", merch->m_StrMerchName);
        PutText(e, "disp", merch->m_StrMerchDispName);
        PutText(e, "en", merch->m_StrMerchNameEn);
        e.SetAttribute("dec", merch->m_iSaveDec);
        e.SetAttribute("flags", std::to_string(merch->m_uiMerchFlags).c_str());
        e.SetAttribute("timeId", merch->m_iTradeTimeId);
        e.SetAttribute("timeMode", merch->m_iTradeTimeMode);
        market.InsertEndChild(e);
      }
      root->InsertEndChild(market);
    }
  _tcheck_if_mkdir(CPathFactory::GetOfflineDataPath().GetString());
  SaveTiXmlDoc(doc, TreeFilePath().GetString());
}

bool CCenterManager::LoadTreeForOffline(CString& StrError) {
  CheckUiThread("LoadTreeForOffline");
  TiXmlDocument doc;
  const TiXmlElement* root = nullptr;
  if (LoadTiXmlDoc(doc, TreeFilePath().GetString())) root = doc.RootElement();
  if (!root || std::string(root->Value()) != GetXmlRootElement()) {
    StrError = u"没有脱机数据, 请先在线登录一次";
    return false;
  }
  CMmiRespMarketInfo markets;
  CMmiRespMerchInfo merchs;
  for (const TiXmlElement* m = root->FirstChildElement("Market"); m; m = m->NextSiblingElement("Market")) {
    auto* info = new CMarketInfo();
    markets.m_aMarketInfos.Add(info);
    info->m_iMarketId = GetInt(*m, "id", -1);
    info->m_iMarketAttr = GetInt(*m, "attr");
    info->m_StrMarketTag = GetText(*m, "tag");
    info->m_StrEnName = GetText(*m, "en");
    info->m_StrCnName = GetText(*m, "cn");
    info->m_iInitializePerDay = GetInt(*m, "init");
    info->m_iInitializeEnd = GetInt(*m, "initEnd");
    info->m_iMarketType = GetInt(*m, "type", 1);
    info->m_iVolScale = GetInt(*m, "volScale", 1);
    for (const TiXmlElement* e = m->FirstChildElement("Session"); e; e = e->NextSiblingElement("Session")) {
      T_OpenCloseTime oc;
      oc.m_iTimeOpen = GetInt(*e, "open");
      oc.m_iTimeClose = GetInt(*e, "close");
      info->m_aOCTimes.Add(oc);
    }
    for (const TiXmlElement* e = m->FirstChildElement("Day"); e; e = e->NextSiblingElement("Day"))
      if (const char* t = e->Attribute("t")) info->m_aRecentTradingDays.Add(static_cast<DWORD>(std::strtoul(t, nullptr, 10)));
    for (const TiXmlElement* e = m->FirstChildElement("Merch"); e; e = e->NextSiblingElement("Merch")) {
      auto* merch = new CMerchInfo();
      merchs.m_aMerchInfos.Add(merch);
      merch->m_iMarketId = info->m_iMarketId;
      merch->m_StrMerchCode = GetText(*e, "code");
      merch->m_StrTradeCode = GetText(*e, "trade");
      merch->m_StrMerchName = GetText(*e, "name");
      merch->m_StrMerchDispName = GetText(*e, "disp");
      merch->m_StrMerchNameEn = GetText(*e, "en");
      merch->m_iSaveDec = GetInt(*e, "dec", 2);
      if (const char* f = e->Attribute("flags")) merch->m_uiMerchFlags = static_cast<DWORD>(std::strtoul(f, nullptr, 10));
      merch->m_iTradeTimeId = GetInt(*e, "timeId");
      merch->m_iTradeTimeMode = GetInt(*e, "timeMode");
    }
  }
  if (markets.m_aMarketInfos.IsEmpty()) {
    StrError = u"没有脱机数据, 请先在线登录一次";
    return false;
  }
  BuildMarkets(markets);
  AddMerchs(merchs);
  for (CBreed* b : m_MerchManager.m_BreedListPtr)
    for (CMarket* m : b->m_MarketListPtr)
      for (CMerch* merch : m->m_MerchsPtr) {
        CRealtimePrice price;
        if (!m_pOffline || !m_pOffline->ReadPrice(merch->m_iMarketId, merch->m_StrMerchCode, price)) continue;
        if (!merch->m_pRealtimePrice) merch->m_pRealtimePrice = new CRealtimePrice();
        *merch->m_pRealtimePrice = price;
      }
  return true;
}

void CCenterManager::EnsureOfflineStore() {
  if (!m_pOffline) m_pOffline = std::make_unique<COfflineLink>();
}

int CCenterManager::OfflineLogin(const CString& StrUser, const CString&, const CString&, const CString&) {
  // the start-up's preparation: the tree comes from the offline store, but the user chose no offline
  // work, and the log-in that follows still synchronises the markets online
  const int mode = m_iOfflineMode;
  CString StrError;
  const int ok = OfflineLogin(StrUser, CString(), StrError);
  m_iOfflineMode = mode;
  if (ok) {
    m_bInitialized = false;
    m_bCommReady.store(false);
    m_bHaveUser = false;
    SetLoginStage(ELSIdle);
  }
  return ok;
}

int CCenterManager::OfflineLogin(const CString& StrUser, const CString& StrPwd, CString& StrError) {
  StrError.Empty();
  SetOfflineMode(1);
  CPluginFuncRight::Instance().SetRightsTable(nullptr);  // offline: every right is held
  SetLoginStage(ELSOfflineStart);
  EnsureOfflineStore();
  if (!m_pOffline->IsReady()) {
    StrError = u"脱机数据初始化失败";
    SetLoginStage(ELSOfflineFailed);
    return 0;
  }
  if (!m_bInitialized && !LoadTreeForOffline(StrError)) {
    SetLoginStage(ELSOfflineFailed);
    return 0;
  }
  m_UserInfo.Reset();
  m_UserInfo.m_Info.loginName = StrUser.GetString();
  m_StrUser = StrUser;
  m_StrPwd = StrPwd;
  m_bHaveUser = !StrUser.IsEmpty();
  for (CBreed* b : m_MerchManager.m_BreedListPtr)
    for (CMarket* m : b->m_MarketListPtr) m->SetInitialized(1);
  m_MerchManager.SetInitializedAll();
  m_bInitialized = true;
  LoadFundHoldsForOffline();  // the holdings the last online session was sent
  PostMarketsReady();
  return 1;
}
