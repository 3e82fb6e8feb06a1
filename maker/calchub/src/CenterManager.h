// The data centre behind GetCenterManagerObj(1).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AbsCenterManager.h"
#include "AbsDataManager.h"
#include "IoViewListner.h"
#include "ListenerRegistry.h"
#include "MerchManager.h"
#include "MmiRespHongKong.h"
#include "MmiMerchKey.h"
#include "MmiRespIndex.h"
#include "RealtimePrice.h"
#include "SignonGateHelper.h"
#include "UiHop.h"
#include "ViewDataListner.h"
#include "AbsNewsManager.h"
#include "ViewNewsListner.h"

class CCenterDataManager;
class CCommManager;
class COfflineLink;
class CMmiRespMarketInfo;
class CMmiRespMerchInfo;
class CMmiRespBroker;
class CMmiRespPublicFile;
class CMmiPushTick;
class CMmiRespMarketSnapshot;
class CMmiRespFundHold;

class CMerchKLineNode;
class CMerchTimeSales;
class CRealtimeLevel2;

namespace calchub {
// Aborts on market-tree and registry access off the UI thread (tests switch it on).
void SetThreadCheck(bool bOn);
// A copy of a caller's request, the plug-in requests the message table leaves out included
// (the second range: main-force holdings, capital-flow history, selection state, short-term
// monitor and its push registration, long/short money, strategy picks); null for a request
// that is never copied.
CMmiCommBase* CopyRequest(const CMmiCommBase* pReq);
}  // namespace calchub

// Thread contract.
// - The UI thread: every CAbsCenterManager operation, the log-in and
//   synchronisation stages, the request road, sign-on, downloads, and every
//   listener call; the market tree is touched only here.
// - Engine threads (wirecore's socket and unpack threads, the news engine,
//   the sign-on client): only the "engine side" operations below, which queue
//   under m_lockQueue or post to the UI thread and never touch the tree.
// Created and destroyed on the UI thread; the destructor releases the
// sign-on client and stops the engines before the tree goes.
class CMmiNewsRespNode;
class CMmiNewsRespLandMine;

class CCenterManager : public CAbsCenterManager {
 public:
  // The quote connections' object, for the connection counters (null before a connection).
  CCommManager* GetCommManagerForShow() { return m_pComm.get(); }
  CCenterManager();
  ~CCenterManager() override;
  CCenterManager(const CCenterManager&) = delete;
  CCenterManager& operator=(const CCenterManager&) = delete;

  // ---- engine side (any thread) ----
  // Posts a data change to the UI thread (main window, or the own window).
  bool PostDataNotify(int iKind, CMerch* pMerch, int iParam);
  // Posts a frame message as it stands.
  bool PostServiceMsg(UINT uiMsg, WPARAM wParam, LPARAM lParam);
  // Posts to the log-in window, or to the frame road without one.
  bool PostLoginMsg(UINT uiMsg, WPARAM wParam, LPARAM lParam);
  // Posts a payload that the receiver frees with CalchubFree (0x649, 0x64A,
  // 0x64C, 0xBBD-0xBCC).
  template <class T>
  bool PostPayload(UINT uiMsg, T* pPayload, LPARAM lParam) {
    return PostServiceMsg(uiMsg, reinterpret_cast<WPARAM>(pPayload), lParam);
  }
  DWORD UiThreadId() const { return m_Hop.UiThreadId(); }
  HWND OwnWindow() const { return m_Hop.OwnWindow(); }
  HWND GetLoginWindow() const { return m_hLogin.load(); }

  // ---- CAbsCenterManager ----
  CAbsDataManager* GetFirstObject() override;
  CCenterPlaceholder* GetSecondObject() override;
  CAbsNewsManager* GetThirdObject() override;
  void NotifyClientReleasing() override;
  void SetAdvertImage(const CString& StrCode, const CString& StrPath) override;
  void SetFrameListener(int iValue, CIoViewListner* pListener) override;
  void SetMainWnd(HWND hWnd) override;
  HWND GetMainWnd() override;
  void SetLoginWindow(HWND hWnd) override;

  int GetLoginStage() override;
  void SetLoginStage(int iStage) override;
  void SetGuestLogin(bool bGuest) override;
  void EndLoginAttempt() override;
  void NotifyAuthenticated(int iValue) override;
  void SetConfigRequestCount(int iCount) override;
  void OnConfigAnswer() override;
  void SetQuoteServers(const CArray<_ServerInfo, _ServerInfo&>& aServers) override;
  void SetQuoteLogin(const CString& StrUser, const CString& StrPwd, const CString& StrChannelKey) override;
  void BeginQuoteConnect() override;
  bool ConnectQuoteServers(const CProxyInfo& Proxy) override;
  bool Connect(const T_ServerSettings* pSettings, COptimizeServerNotify* pNotify) override;
  void Disconnect() override;
  void OnLoginMsg60C(WPARAM wParam) override;
  void OnLoginMsg60D(WPARAM wParam) override;
  void OnLoginMsg60E(WPARAM wParam) override;
  void OnLoginMsg60F() override;
  void OnLoginMsg610(WPARAM wParam) override;
  void OnLoginMsg611(WPARAM wParam) override;
  void OnLoginMsg612(WPARAM wParam, LPARAM lParam) override;
  void OnLoginMsg645() override;
  void OnServiceMsg60C(WPARAM wParam) override;
  void OnServiceMsg60D(WPARAM wParam) override;
  void OnServiceMsg60F() override;
  void OnServiceMsg610(WPARAM wParam) override;
  void OnServiceMsg611(WPARAM wParam) override;
  void OnServiceMsg612(WPARAM wParam, LPARAM lParam) override;
  void OnServiceMsg61E(const CString& StrText) override;
  void OnServiceMsg63C() override;

  bool IsOfflineMode() override;
  void SetOfflineMode(int iOn) override;
  int OfflineLogin(const CString& StrUser, const CString& StrServerAddr, const CString& StrProductKey,
                   const CString& StrOrgKey) override;
  int OfflineLogin(const CString& StrUser, const CString& StrPwd, CString& StrError) override;
  void SetOffLineDataNotify(COffLineDataNotify* pNotify) override;
  void ResetOffLineDownload() override;
  void SetOffLineDownloading(bool bOn) override;
  bool IsOffLineDownloading() override;
  void CancelOffLineDownload() override;
  CGmtTime GetLocalOffLineTime(int iPeriod) override;
  bool DownloadOffLineRealtime(T_OffLineDownloadReq* pReq) override;
  bool DownloadOffLineKLine(T_OffLineDownloadReq* pReq) override;
  // The offline store, made on the first use (UI thread).
  COfflineLink& OfflineStore() {
    EnsureOfflineStore();
    return *m_pOffline;
  }

  CString GetUserName() override;
  CString GetUserPwd() override;
  bool IsGuestLogin() override;
  const T_LoginUser* GetLoginUserInfo() override;
  CSignonGateHelper* GetSignonHelper() override;
  void SetSignonHelper(CSignonGateHelper* pHelper) override;
  auth::iServiceDispose* GetServiceDispose() override;
  void SetSessionState(int iState) override;
  void OnMarketsReady() override;
  void Logout() override;
  bool IsLocalDataComplete(int iKind, int iFlag) override;
  DWORD GetViewTypeMask() override;
  void BuildMerchHotKeys(CArray<CHotKey, CHotKey&>& aHotKeys) override;
  bool IsConnectTextOff() override;
  bool IsQuoteAuthFailed() override;
  void* GetStatusEntryObject() override;

  CMerchManager& GetMerchManager() override;
  CGmtTime GetServerTime() override;
  void GetRelativeMerchs(CMerch* pMerch, CArray<CRelativeMerchNode, CRelativeMerchNode&>& aGroups) override;
  CMerch* GetAHPairMerch(CMerch* pMerch) override;
  BOOL FindBrokerByNumber(int iBrokerNo, CBrokerInfo& Broker) override;
  BOOL FindBrokerByName(const CString& StrName, CBrokerInfo& Broker) override;
  const CFundHoldMap& GetFundHoldMap() override;
  void GetGeneralNormals(CMerch* pMerch, CArray<T_GeneralNormal, const T_GeneralNormal&>& aOut) override;
  bool GetGeneralFinance(int iMarketId, float (&afOut)[7]) override;
  void GetVcmAttendMerchs(CVcmAttendMap& mapOut) override;
  void SetVcmAttendMerchState(CMerch* pMerch, int iState) override;
  void AddVcmAttendMerch(CMerch* pMerch) override;
  void RemoveVcmAttendMerch(CMerch* pMerch) override;
  void SaveVcmAttendMerchs() override;
  void NotifyWeightModeChanged() override;
  float GetSpreadPriceStep(int iMarketId, const CString& StrSpreadKey, float fPrice, int iSide) override;
  void DispatchDataNotify(int iKind, CMerch* pMerch, int iParam) override;

  bool RequestData(CMmiCommBase* pReq, int iServerId, int iFlag) override;
  void CommitRequests() override;
  void AddSmartAttendMerch(const CSmartAttendMerch& Entry, int iOwner) override;
  void RemoveSmartAttendMerchs(int iOwner) override;
  CAbsDataManager* GetDataManager() override;
  void UpdateRealtimePrice(const CRealtimePrice& Price, int iServerId, int iSerial, int iFlag) override;
  void SetIndexChsStkReceiver(CIndexChsStkMideCore* pReceiver) override;
  CIndexChsStkMideCore* GetIndexChsStkReceiver() override;
  void SetIndexChsStkReqCount(int iCount) override;
  void TakeIndexChsStkResps(CArray<CMmiCommBase*, CMmiCommBase*>& aResps) override;
  bool IsIndexChsStkAllRecved() override;

  void AddViewListener(CIoViewListner* pListener) override;
  void RemoveViewListener(CIoViewListner* pListener) override;
  const CArray<CIoViewListner*, CIoViewListner*>* GetViewListeners() override;
  void AddViewDataListner(CViewDataListner* pListener) override;
  void RemoveViewDataListner(CViewDataListner* pListener) override;
  void AddViewNewsListner(CViewNewsListner* pListener) override;
  void RemoveViewNewsListner(CViewNewsListner* pListener) override;

  bool ConnectNewsServers(const CArray<_ServerInfo, _ServerInfo&>& aServers) override;
  // The installation's news servers (the server list's "NewsInfo"), once per
  // data centre, after the first synchronisation; false when there are none.
  bool ConnectConfiguredNewsServers();
  bool IsTextNewsVisible() const { return m_bTextNewsVisible; }
  bool RequestNews(CMmiNewsBase* pReq, int iServerId) override;
  int GetNewsInfoIndex() override;
  int GetNewsKind() override;
  void SetTextNewsVisible(bool bVisible) override;
  void* GetNewsReceiver() override;
  bool GetNewsReceiverFlag(LPARAM lParam) override;

 protected:
  class CEngineNotify;
  friend class CEngineNotify;
  class CSignonNotify;
  friend class CSignonNotify;
  friend class CCenterDataManager;
  struct CSignonNotifyDeleter {
    void operator()(CSignonNotify* p) const;
  };
  struct T_Queued {
    long lSerial;
    long lServerId;
    CMmiCommBase* pMsg;
  };
  enum class SyncStep { Idle, Markets, Merchs, TradeTimes, LogicBlocks, PublicFiles };
  enum : UINT_PTR { kDayTimerId = 0x6E11, kSyncTimerId = 0x6E12 };
  enum : UINT { kDayTimerMs = 10000, kSyncStepTimeoutMs = 30000 };
  // The log-in's progress range: authentication, five synchronisation steps, done.
  enum : LPARAM { kLoginSteps = 7 };

  // ---- session (CenterSession.cpp), UI thread unless said ----
  // Engine side: queues a decoded message (any thread).
  void QueueResponse(long lSerial, long lServerId, CMmiCommBase* pMsg);
  void DrainResponses();
  void HandleResponse(long lSerial, long lServerId, CMmiCommBase* pMsg);
  void Authenticate(long lServerId);
  // The word after the session names the quote service (E_QuoteServiceKind).
  void OnAuthAnswer(long lServerId, uint32_t uiServiceWord);
  void OnAuthRefused(long lServerId, const CString& StrText);
  // The connection after this one in the list; -1 at its end.
  long NextServerAfter(long lServerId) const;
  // A synchronisation step went unanswered for its time.
  void OnSyncTimeout();
  void StartSync(long lServerId);
  void SendSyncStep();
  bool SendSync(CMmiCommBase& Req);
  // The synchronising server is connected and authenticated.
  bool SyncServerServing() const;
  void SyncAnswered(long lSerial);
  void FinishSync();
  // The blocks once the tree stands: the logic blocks of this synchronisation;
  // the user's and the system's block files the first time for a user.
  void LoadBlocks();
  // Forgets the blocks when they are this centre's (at its end).
  void UnloadBlocks();
  void BuildMarkets(const CMmiRespMarketInfo& Resp);
  void AddMerchs(const CMmiRespMerchInfo& Resp);
  void AddBrokers(const CMmiRespBroker& Resp);
  void OnPublicFile(const CMmiRespPublicFile& File);
  void OnRealtimePrices(const CArray<CRealtimePrice*, CRealtimePrice*>& aPrices);
  void OnRealtimePrices(const CArray<CRealtimePrice*, CRealtimePrice*>& aPrices, bool bPushed);
  void NoteServerTime(int64_t llSeconds);
  // The same with the layer's clock read by the caller (once for a packet of prices).
  void NoteServerTime(int64_t llSeconds, uint64_t ullNowMs);
  void CheckNewTradingDay();
  void RestorePushRegistrations(long lServerId);

  // ---- the request road (CenterRequests.cpp), UI thread ----
  struct T_Pending {
    long lServer = -1;
    std::unique_ptr<CMmiCommBase> pReq;
    uint64_t ullSentMs = 0;
  };
  enum : uint64_t { kPendingLifeMs = 60000 };
  enum : size_t { kMaxStanding = 512 };
  // The serial the answers will carry (that of a covering request), -1 when refused or waiting.
  long RequestSerial(CMmiCommBase* pReq, int iServerId);
  long SendRequest(std::unique_ptr<CMmiCommBase> pReq, int iServerId);
  // The serial of a request still waited for that covers this one; -1 for none.
  long CoveringRequest(const CMmiCommBase& Req);
  void RequeueFromServer(long lServerId);
  void SendWaiting();
  void NoteAnswered(long lSerial, CMmiCommBase& Msg);
  // Realtime and public-file answers to the data service: the serial's listeners hear them.
  void NoteAnsweredGroup(long lSerial, CMmiCommBase& Msg);
  // Takes the block's bars over (for the offline store).
  void MergeKLines(CMerchKLineNode& Block);
  void MergeTicks(const CMerchTimeSales& Block);
  // An answer is the whole queue of the merch; a push changes the sides it carries.
  void MergeLevel2(const CRealtimeLevel2& Update, bool bPush);

  // ---- the batch and the push registrations (CenterRequests.cpp), UI thread ----
  // A view's requests wait in the batch until CommitRequests, or until the
  // UI thread is back in its message loop; the push registrations and
  // cancellations of a batch go as one request per kind.
  enum PushKind { kPushPrice, kPushTick, kPushLevel2, kPushKinds };
  struct T_Batched {
    std::unique_ptr<CMmiCommBase> pReq;
    int iServerId = -1;
  };
  struct T_PushChange {
    bool bChanged[kPushKinds] = {};         // a merch came into the kind's set
    std::vector<CPushMerchKey> aCancelled;  // with the kinds (bit 1 << kind) they leave
  };
  static bool IsPushChange(E_CommType eType);  // a push registration or a cancellation
  // Folds a push registration or cancellation into the asked sets; false for any other request.
  bool NotePushChange(const CMmiCommBase& Req, T_PushChange& Change);
  // What the asked sets, calchub's own lists and the ready views want now, against what is
  // registered: the merchs that leave go into the change's cancellations, the kinds that gain one
  // are marked; the registered sets become the wanted ones.
  void DiffPushSets(T_PushChange& Change);
  // Sends the cancellations and each changed set whole; the serial of the last request sent, -1 for none.
  long SendPushChange(const T_PushChange& Change, int iServerId);
  long SendPushRegistration(int iKind, long lServerId);
  // Commits the open batch when the UI thread is back in its loop.
  void ScheduleCommit();
  // Requests that brought data are kept to be asked again after a fail-over.
  void KeepStanding(const CMmiCommBase& Req);
  void ResendStanding();

  // ---- what the listeners attend (CenterAttend.cpp), UI thread ----
  struct T_Route {
    CIoViewListner* p;
    uint64_t ullSerial;  // the registration it was read under
    int iTag;            // its listener tag
    int iKeys = -1;      // a listener listing no entries: its market keys in m_aOpenKeys, -1 none
    bool bPushView = false;  // IsRealtimePushView when read: every push reaches it
  };
  struct T_ListenerAttend {
    uint64_t ullSerial = 0;
    bool bReady = false;
    bool bPushView = false;
    bool bQuoteView = false;  // its entries always want the price push
    int iTag = -1;  // the data kinds it listens to; -1 all
    std::vector<CSmartAttendMerch> aEntries;
  };
  // Reads every listener's attended merchs and readiness; rebuilds the routes.
  void RefreshAttends();
  // Reads one listener's and adds its routes (a listener just registered).
  void ReadAttends(CIoViewListner* p);
  // Calls f(listener) for the listeners a notice of this kind about this merch reaches: those
  // attending the merch, and those that list nothing and answer IsAttendMerchData for it.
  template <class F>
  void ForEachRouted(int iKind, CMerch* pMerch, F&& f);
  // Whether notices of the kind go only to the listeners attending their merch.
  static bool IsRoutedKind(int iKind);
  // Posts 0x617 (and 0x613 for a push) for a merch once until it is dispatched.
  void PostPriceNotice(CMerch* pMerch, uint8_t& uiState, bool bPushed);
  void OnOwnPriceNotice(CMerch* pMerch);

  // ---- answers merged into the tree (CenterMerge.cpp), UI thread ----
  // uiState: the merch's quote state (kQuoteFull set once the server's whole quote came). False
  // when the views have nothing to be told: a part with no quote to land on is kept aside (the
  // merch's quote stays none) until the whole one comes.
  bool MergePrice(CMerch& Merch, const CRealtimePrice& Price, uint8_t& uiState);
  // Asks the server for a merch's whole quote unless a request for it is on its way.
  void AskWholeQuote(CMerch& Merch);
  // The merch's whole quote folded into the newest bar of its held series; the views hear of each
  // changed one. The day and month series take the quote's day figures whenever it comes (an
  // answered quote, a series just answered: a chart opened between two trades or after the close
  // has today's bar); the minute-based ones add a pushed trade only (`bPushed`). A month whose
  // days are all held is made from them. `iOnly` limits the fold to one series (a day series with
  // its month; -1: all).
  void FoldQuoteIntoBars(CMerch& Merch, bool bPushed, int iOnly = -1);
  void MergePushedTicks(const CMmiPushTick& Push);
  void MergeReport(const CMmiCommBase& Msg);
  void MergeSnapshots(const CMmiRespMarketSnapshot& Resp);
  void MergeQuoteExtras(const CMmiCommBase& Msg);
  // The big index whose general figures a market's answers carry; null for other markets.
  CMerch* GeneralIndexMerch(int32_t iMarketId);
  enum : size_t { kMaxGeneralNormals = 2880 };
  static void MergeGeneralNormals(std::vector<T_GeneralNormal>& aList,
                                  const CArray<T_GeneralNormal, const T_GeneralNormal&>& aNew, bool bPush);
  void RoutePlugIn(const CMmiCommBase& Msg);
  // Replaces the fund holdings with those of the answer's file and keeps the file in the offline
  // folder (CenterFundHold.cpp); false, and nothing changed, for a file that is not one.
  bool MergeFundHolds(const CMmiRespFundHold& Resp);
  // The holdings of the file the last whole answer left; false when there is none or it is broken.
  bool LoadFundHoldsForOffline();
  bool ReadFundHolds(const std::string& bytes);
  // The merchs of keys the tree knows, in order.
  void MerchsOfKeys(const CArray<CMerchKey, const CMerchKey&>& aKeys, CArray<CMerch*, CMerch*>& aOut);
  CMerch* FindMerch(int32_t iMarketId, const CString& StrCode);
  void ApplyRanking(const CArray<CServerState, CServerState&>& aRanking);
  void StopEngine();
  void PostMarketsReady();
  void SaveTreeForOffline();
  bool LoadTreeForOffline(CString& StrError);
  void EnsureOfflineStore();

  // ---- sign-on (CenterSignon.cpp), UI thread ----
  void ListenToSignon(bool bOn);
  void ReleaseSignon();
  void ForgetSignonRights();
  void OnSignonLogin(bool bOk, const CString& StrText);
  void OnSignonSessionInvalid(const CString& StrText);
  void OnPrivateDataAddress();
  void OnEconomicCalendar(const CString& StrText);

  // ---- offline download (CenterDownload.cpp), UI thread ----
  struct T_Download {
    int iType = 0;  // 0: none running
    std::vector<CMerch*> aMerchs;
    size_t uiNext = 0;                                    // the next merch to ask for
    std::map<long, std::pair<CMerch*, long>> mapPending;  // serial -> merch, server
    E_KLineTypeBase eBase = EKTBDay;
    CGmtTime TimeBegin, TimeEnd;
    int64_t llNewest = 0;  // the newest bar written
  };
  bool StartDownload(int iType, const T_OffLineDownloadReq& Req);
  void SendDownloads();
  // True when the answer was the download's.
  bool DownloadAnswered(long lSerial, CMmiCommBase* pMsg);
  void DownloadServerLost(long lServerId);
  void EndDownload();
  void ReportDownloadError(const CString& StrText);
  void LoadLocalOffLineTimes();
  void NoteLocalOffLineTime(int iPeriod, int64_t llTime);

  // The UI thread's side of every message the own window receives; the same
  // as the frame's handlers.
  LRESULT OnHopMessage(UINT uiMsg, WPARAM wParam, LPARAM lParam);
  // Aborts in builds with QTERM_CALCHUB_CHECK_THREAD when called off the UI
  // thread; the market tree and the registries are the UI thread's.
  void CheckUiThread(const char* pszWhat) const;

  calchub::CUiHop m_Hop;
  std::atomic<HWND> m_hLogin{nullptr};
  CListenerRegistry<CIoViewListner> m_ViewListeners;
  CListenerRegistry<CViewDataListner> m_DataListeners;
  CListenerRegistry<CViewNewsListner> m_NewsListeners;
  CMerchManager m_MerchManager;
  CFundHoldMap m_mapFundHold;
  std::map<CMerch*, std::vector<T_GeneralNormal>> m_mapGeneralNormals;  // big index -> its records by time
  std::map<int, std::array<float, 7>> m_mapGeneralFinance;              // index market -> its latest figures
  // ---- the VCM watch list of the user (CenterVcm.cpp), UI thread ----
  struct T_VcmEntry {
    CMerchKey key;
    int iState = 1;
  };
  std::vector<T_VcmEntry> m_aVcm;  // in the file's order
  CString m_StrVcmUser;            // whose list it is
  bool m_bVcmRead = false;
  // Reads the user's list the first time, and again for another user.
  void EnsureVcmList();
  // ---- related merchs of the installation (CenterRelatives.cpp), UI thread ----
  std::vector<CRelativeMerchNode> m_aRelativeGroups;
  bool m_bRelativesRead = false;
  void EnsureRelativeGroups();
  std::unique_ptr<CAbsDataManager> m_pDataManager;
  std::unique_ptr<CCenterPlaceholder> m_pSecond;
  CSignonGateHelper* m_pSignonHelper = nullptr;
  std::unique_ptr<CSignonGateHelper> m_pOwnSignon;
  std::unique_ptr<CSignonNotify, CSignonNotifyDeleter> m_pSignonNotify;
  CIoViewListner* m_pFrameListener = nullptr;
  std::atomic<int> m_iLoginStage{ELSIdle};
  bool m_bGuest = false;
  int m_iOfflineMode = 0;
  // ---- the indicator-selection receiver (any thread, under m_lockChsStk) ----
  std::mutex m_lockChsStk;
  CIndexChsStkMideCore* m_pIndexChsStkReceiver = nullptr;
  std::set<long> m_setChsStkSerials;          // asked for the receiver, not yet answered
  std::set<long> m_setChsStkAnswered;         // answered and collected for it (0xBC3's serials)
  std::vector<CMmiCommBase*> m_aChsStkResps;  // collected copies, owned until taken
  std::set<CMerchKey> m_setChsStkKeys;        // what 0xBC3 points at (UI thread), kept for the data centre's life
  int m_iChsStkExpected = 0;
  int m_iChsStkReceived = 0;
  // Copies a K-line answer of a receiver's request for it and tells the frame (0xBC3).
  void CollectChsStkAnswer(long lSerial, const CMmiCommBase& Msg);

 public:
  // The data manager's requests: on the UI thread through the request road, on
  // any other straight to the engine; mode 2 collects the answers for the receiver.
  long RequestForDataManager(CMmiCommBase* pReq, int iMode, int iServerId);

 private:
  // Guards m_pComm against its replacement while a worker thread sends (taken before the engine's locks).
  std::mutex m_lockComm;
  std::atomic<bool> m_bCommReady{false};  // m_pComm authenticated and synchronised
  std::map<CString, CString> m_mapAdvert;

  // ---- engine ----
  std::unique_ptr<CEngineNotify> m_pNotify;
  std::unique_ptr<CCommManager> m_pComm;
  std::mutex m_lockQueue;  // guards m_aQueue and m_bDrainPosted (engine threads and UI)
  std::vector<T_Queued> m_aQueue;
  bool m_bDrainPosted = false;

  // ---- log-in (UI thread) ----
  CString m_StrUser;
  CString m_StrPwd;  // never logged
  CString m_StrChannelKey;
  CArray<_ServerInfo, _ServerInfo&> m_aServers;
  CProxyInfo m_Proxy;
  T_LoginUser m_UserInfo;
  bool m_bHaveUser = false;
  int m_iConfigExpected = 0;
  int m_iConfigAnswered = 0;
  bool m_bAuthFailed = false;
  bool m_bSignedOn = false;     // this attempt authenticated at the sign-on service
  bool m_bConfigAsked = false;  // 0x62C went in this attempt
  int m_iSessionState = 0;

  // ---- synchronisation (UI thread) ----
  SyncStep m_eSync = SyncStep::Idle;
  long m_lSyncServer = -1;
  std::set<long> m_setSyncSerials;
  bool m_bSyncStalled = false;  // a request of this step was refused by a server no longer serving
  bool m_bInitialized = false;
  bool m_bNewDaySync = false;  // this synchronisation is for a new trading day
  bool m_bSyncedOnce = false;  // a synchronisation finished before: the next one tells the views to ask again
  std::vector<CMerch*> m_aChangedMerchs;  // described anew or newly listed by this synchronisation
  std::vector<BYTE> m_aLogicBlockFile;
  CString m_StrBlocksUser;  // whose block files are loaded
  bool m_bBlocksLoaded = false;
  UINT_PTR m_uiDayTimer = 0;

  // ---- server clock: seconds at a tick of the layer's clock ----
  // the server's clock less the tick clock, in ms, kept as one value so a
  // reader never pairs a new time with an old tick (kNoServerTime: none yet)
  static constexpr int64_t kNoServerTime = INT64_MIN;
  std::atomic<int64_t> m_llServerOffsetMs{kNoServerTime};

  // ---- what the servers are asked to push, per kind, in the order asked (restored after a fail-over);
  // ---- the open batch; requests waiting for a server (UI thread) ----
  std::vector<CMerchKey> m_aPushKeys[kPushKinds];
  std::vector<CMerchKey> m_aAskedKeys[kPushKinds];                  // by the registration requests themselves
  std::map<int, std::vector<CSmartAttendMerch>> m_mapOwnerAttends;  // calchub's own lists, by owner
  std::unordered_map<CIoViewListner*, T_ListenerAttend> m_mapAttends;
  // The routes, held by the dispatches under way: a change while one runs (a listener adding,
  // removing or committing from its call) makes a new table and leaves theirs as they began.
  // UI thread only, so a dispatch's hold is a plain count, not a shared owner.
  struct T_RouteTable {
    std::vector<T_Route> aAttending;  // the listeners listing entries, once each
    // merch -> the listeners attending it, as places in aAttending (small, so a notice's walk stays in the cache)
    std::unordered_map<CMerch*, std::vector<uint32_t>> mapRoutes;
    std::vector<std::vector<T_AttendMerchKey>> aOpenKeys;         // the markets open listeners attend
    std::vector<T_Route> aOpenListeners;                          // listing nothing: asked per notice
    int iHeld = 0;  // dispatches walking this table now (never copied with it)
  };
  // A dispatch's hold on the table it began with; the last hold on a replaced table frees it.
  class CRouteHold {
   public:
    explicit CRouteHold(CCenterManager& c) : m_c(c), m_t(c.m_pRoutes.get()) { ++m_t->iHeld; }
    ~CRouteHold();
    CRouteHold(const CRouteHold&) = delete;
    CRouteHold& operator=(const CRouteHold&) = delete;
    const T_RouteTable& operator*() const { return *m_t; }
    const T_RouteTable* operator->() const { return m_t; }

   private:
    CCenterManager& m_c;
    T_RouteTable* m_t;
  };
  std::unique_ptr<T_RouteTable> m_pRoutes = std::make_unique<T_RouteTable>();
  std::vector<std::unique_ptr<T_RouteTable>> m_aHeldRoutes;  // replaced while dispatches held them
  // Puts a new table in place (the old one stays for the dispatches holding it).
  void ReplaceRoutes(std::unique_ptr<T_RouteTable> pNew);
  T_RouteTable& EditRoutes();
  uint64_t m_ullRoutesRemovals = 0;  // the registry's removals when the routes were read
  // A merch's quote state on the push road: one look-up per push for all three.
  enum : uint8_t {
    kQuoteFull = 1,     // the server's whole quote came once (a quote kept offline is not)
    kPricePosted = 2,   // 0x617 on its way
    kPushPosted = 4,    // 0x613 on its way
  };
  std::unordered_map<CMerch*, uint8_t> m_mapQuoteState;
  // The fields pushed to a merch's kept quote before the whole one came (an older answer leaves them).
  std::unordered_map<CMerch*, T_QuotePushFlag> m_mapPushedPart;
  // The pushed parts of merchs with no quote yet, their fields in the mask, shown to no view.
  std::unordered_map<CMerch*, CRealtimePrice> m_mapWaitingPart;
  // Clears a posted bit when the notice is dispatched.
  void NoticeDispatched(CMerch* pMerch, uint8_t uiBit);
  std::vector<std::unique_ptr<CMmiCommBase>> m_aStanding;         // asked again after a fail-over
  std::map<int, std::vector<T_SpreatTable>> m_mapSpreadTables;    // market -> its spread tables
  // broker number -> the stocks it was last answered to stand in (bid side, ask side)
  std::map<int, std::pair<std::vector<T_BrokerBSItem>, std::vector<T_BrokerBSItem>>> m_mapBrokerStocks;
  std::vector<T_Batched> m_aBatch;
  bool m_bCommitPosted = false;
  std::vector<std::unique_ptr<CMmiCommBase>> m_aWaiting;
  std::map<long, T_Pending> m_mapPending;  // serial -> request waiting for its answer

  // ---- the news engine (the third object), loaded by name ----
  HMODULE m_hTidings = nullptr;
  COptimizeServerNotify* m_pOptimizeNotify = nullptr;
  CAbsNewsManager* m_pNews = nullptr;
  // Called on the news engine's threads, under its queue lock: only posts.
  class CNewsNotify : public CAbsCNewsManagerNotify {
   public:
    explicit CNewsNotify(CCenterManager& owner) : m_owner(owner) {}
    void OnNewsResponse() override { m_owner.OnNewsQueued(); }
    void OnNewsServerConnected(long) override {}
    void OnNewsServerDisconnected(long) override { m_owner.OnNewsServerLost(); }

   private:
    CCenterManager& m_owner;
  };
  std::unique_ptr<CNewsNotify> m_pNewsNotify;
  void OnNewsQueued();
  std::atomic<bool> m_bNewsDrainPosted{false};         // set by the engine's threads, cleared on the UI thread
  // answer type -> (ask number, merch) of the requests asked, oldest first
  std::map<int, std::deque<std::pair<uint64_t, CMerch*>>> m_mapNewsMerchs;
  std::atomic<uint64_t> m_ullNewsAsked{0};  // ask numbers given so far (set on the UI thread, read by the engine's)
  // A news connection went (engine thread): the questions asked until now will not be answered,
  // so their merchs no longer wait for answers (on the UI thread, after what was answered before).
  void OnNewsServerLost();
  void DrainNews();
  void HandleNews(const CMmiNewsRespNode& Node);
  // Keeps the new titles of a landmine answer in their merch (the one asked for when the answer names none).
  void MergeLandMines(const CMmiNewsRespLandMine& Resp, CMerch* pAsked);
  // Tells the frame (0x61F-0x621) what the views were told.
  void PostNewsToFrame(UINT uiMsg, WPARAM wParam, void* pPayload, bool bInLParam);
  bool m_bTextNewsVisible = false;  // a text news view is visible (the frame says)

  // ---- offline store and download ----
  std::unique_ptr<COfflineLink> m_pOffline;
  std::atomic<COffLineDataNotify*> m_pDownloadNotify{nullptr};
  std::atomic<bool> m_bDownloading{false};
  T_Download m_Download;
  std::map<int, int64_t> m_mapLocalTimes;  // period -> newest bar time
  bool m_bLocalTimesRead = false;
};
