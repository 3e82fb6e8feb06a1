// The data centre: the market tree, the log-in road, requests, listeners,
// news and offline data. GetCenterManagerObj(1) makes one; everything it
// tells the windows it posts to them, and the windows hand it back on the UI
// thread, where the listeners are called.
#pragma once

#include <cstdint>
#include <map>

#include "FundHold.h"
#include "GmtTime.h"
#include "HotKey.h"
#include "LoginUserInfo.h"
#include "MmiCommBase.h"
#include "MmiRespHongKong.h"
#include "ProxyInfo.h"
#include "RealtimePrice.h"
#include "RelativeMerch.h"
#include "ServerInfo.h"
#include "SmartAttendMerch.h"
#include "afxbase.h"

class CMerch;
struct T_GeneralNormal;
class CMerchManager;
class COffLineDataNotify;
struct T_OffLineDownloadReq;
class CMmiNewsBase;
class CAbsDataManager;
class CAbsNewsManager;
class CIoViewListner;
class CViewDataListner;
class CViewNewsListner;
class COptimizeServerNotify;
class CSignonGateHelper;
class CIndexChsStkMideCore;
namespace auth {
class iServiceDispose;
}

// Messages the data centre posts to the frame (SetMainWnd) and to the log-in
// window (SetLoginWindow). The frame and the log-in window hand 0x60C-0x612,
// 0x61E, 0x63C and 0x645 back through OnServiceMsg.../OnLoginMsg...; the
// data messages come back as DispatchDataNotify(kind, ...).
enum E_CenterMessage : UINT {
  kMsgChooseServer = 0x604,  // lParam: CArray<CServerState, CServerState&>*, the optimiser's
  kMsgService60C = 0x60C,
  kMsgService60D = 0x60D,
  kMsgService60E = 0x60E,
  kMsgService60F = 0x60F,
  kMsgServerConnected = 0x610,  // wParam: server id
  kMsgService611 = 0x611,
  kMsgService612 = 0x612,
  kMsgRealtimePrice = 0x617,  // wParam: merch, lParam: param
  kMsgServiceText = 0x61E,    // wParam: new CString*
  kMsgNewsList = 0x61F,       // wParam: news kind, lParam: CArray of T_NewsInfo* (CalchubFree)
  kMsgNewsContent = 0x620,    // wParam: T_NewsContent* (CalchubFree)
  kMsgNewsItem = 0x621,       // wParam: news kind, lParam: T_NewsInfo* (CalchubFree)
  kMsgAuthenticated = 0x628,  // wParam: position, lParam: range
  kMsgAuthFailed = 0x629,     // wParam: new CString*, lParam: retry code (1 = next server)
  kMsgLoginProgress = 0x62A,  // wParam: new CString*
  kMsgMarketsReady = 0x62B,   // all markets synchronised
  kMsgRequestConfig = 0x62C,
  kMsgSignonAnswersReady = 0x62D,
  kMsgService63C = 0x63C,
  kMsgPrivateDataReady = 0x63D,
  kMsgService645 = 0x645,
  kMsgMissingRight = 0x649,     // wParam: payload freed with CalchubFree
  kMsgUserAction = 0x64A,       // wParam: payload freed with CalchubFree
  kMsgIndexRight = 0x64C,       // wParam: CString* freed with CalchubFree
  kMsgSelectResult = 0xBBD,     // (3005) wParam: CMmiRespChooseStock* (CalchubFree)
  kMsgDapanState = 0xBBE,         // wParam: CMmiRespDapanState* (CalchubFree)
  kMsgChooseStockStatus = 0xBBF,  // wParam: CMmiRespChooseStockStatus* (CalchubFree)
  kMsgMerchKeyArrived = 0xBC3,  // wParam: CMerchKey*, lParam: serial
};

// The log-in stages.
enum E_LoginStage : int32_t {
  ELSIdle = 0,
  ELSSigningOn = 1,
  ELSSigningOn2 = 2,
  ELSFailed = 3,
  ELSOfflineStart = 5,
  ELSLoggedIn = 6,
  ELSOfflineFailed = 7,
};

// What the document hands to Connect: the quote servers and the proxy.
struct T_ServerSettings {
  CArray<_ServerInfo, _ServerInfo&> m_aQuoteServers;
  CProxyInfo m_Proxy;
};

// The VCM watch list: merch -> state (non-zero enabled), ordered by merch code; a null merch sorts last.
struct CVcmMerchLess {
  bool operator()(const CMerch* a, const CMerch* b) const;
};
typedef std::map<CMerch*, int, CVcmMerchLess> CVcmAttendMap;

// The second object: a placeholder that the log-in binder deletes and
// replaces with its own sign-on object.
class CCenterPlaceholder {
 public:
  virtual ~CCenterPlaceholder() = default;
};

class CAbsCenterManager {
 public:
  virtual ~CAbsCenterManager() = default;

  // ---- objects and windows ----
  virtual CAbsDataManager* GetFirstObject() = 0;
  virtual CCenterPlaceholder* GetSecondObject() = 0;
  virtual CAbsNewsManager* GetThirdObject() = 0;
  virtual void NotifyClientReleasing() = 0;
  virtual void SetAdvertImage(const CString& StrCode, const CString& StrPath) = 0;
  virtual void SetFrameListener(int iValue, CIoViewListner* pListener) = 0;
  virtual void SetMainWnd(HWND hWnd) = 0;
  void SetMainWindow(HWND hWnd) { SetMainWnd(hWnd); }
  virtual HWND GetMainWnd() = 0;
  virtual void SetLoginWindow(HWND hWnd) = 0;  // null: none

  // ---- log-in ----
  virtual int GetLoginStage() = 0;
  virtual void SetLoginStage(int iStage) = 0;
  virtual void SetGuestLogin(bool bGuest) = 0;
  virtual void EndLoginAttempt() = 0;
  virtual void NotifyAuthenticated(int iValue) = 0;
  // Posts 0x62D after that many sign-on configuration answers.
  virtual void SetConfigRequestCount(int iCount) = 0;
  // Counts one configuration answer.
  virtual void OnConfigAnswer() = 0;
  // The quote servers in preference order (the document's server list).
  virtual void SetQuoteServers(const CArray<_ServerInfo, _ServerInfo&>& aServers) = 0;
  virtual void SetQuoteLogin(const CString& StrUser, const CString& StrPwd, const CString& StrChannelKey) = 0;
  virtual void BeginQuoteConnect() = 0;
  virtual bool ConnectQuoteServers(const CProxyInfo& Proxy) = 0;
  virtual bool Connect(const T_ServerSettings* pSettings, COptimizeServerNotify* pNotify) = 0;
  virtual void Disconnect() = 0;
  // The log-in window hands back what the data centre posted to it.
  virtual void OnLoginMsg60C(WPARAM wParam) = 0;
  virtual void OnLoginMsg60D(WPARAM wParam) = 0;
  virtual void OnLoginMsg60E(WPARAM wParam) = 0;
  virtual void OnLoginMsg60F() = 0;
  virtual void OnLoginMsg610(WPARAM wParam) = 0;  // server connected: authenticate with it
  virtual void OnLoginMsg611(WPARAM wParam) = 0;
  virtual void OnLoginMsg612(WPARAM wParam, LPARAM lParam) = 0;
  virtual void OnLoginMsg645() = 0;
  // The frame does the same after the log-in.
  virtual void OnServiceMsg60C(WPARAM wParam) = 0;
  virtual void OnServiceMsg60D(WPARAM wParam) = 0;
  virtual void OnServiceMsg60F() = 0;
  virtual void OnServiceMsg610(WPARAM wParam) = 0;
  virtual void OnServiceMsg611(WPARAM wParam) = 0;
  virtual void OnServiceMsg612(WPARAM wParam, LPARAM lParam) = 0;
  virtual void OnServiceMsg61E(const CString& StrText) = 0;
  virtual void OnServiceMsg63C() = 0;

  // ---- offline ----
  virtual bool IsOfflineMode() = 0;
  virtual void SetOfflineMode(int iOn) = 0;
  // Start from the offline store: the configured default user and the first
  // server, or a remembered user.
  virtual int OfflineLogin(const CString& StrUser, const CString& StrServerAddr, const CString& StrProductKey,
                           const CString& StrOrgKey) = 0;
  virtual int OfflineLogin(const CString& StrUser, const CString& StrPwd, CString& StrError) = 0;
  // The offline download (the download dialog): the receiver hears each
  // merch, the end of a stage and a failure; it may be called on any thread.
  virtual void SetOffLineDataNotify(COffLineDataNotify* pNotify) = 0;
  virtual void ResetOffLineDownload() = 0;
  virtual void SetOffLineDownloading(bool bOn) = 0;
  virtual bool IsOffLineDownloading() = 0;
  virtual void CancelOffLineDownload() = 0;
  virtual CGmtTime GetLocalOffLineTime(int iPeriod) = 0;  // 0 = none
  virtual bool DownloadOffLineRealtime(T_OffLineDownloadReq* pReq) = 0;
  virtual bool DownloadOffLineKLine(T_OffLineDownloadReq* pReq) = 0;

  // ---- the user ----
  virtual CString GetUserName() = 0;  // empty without a user
  virtual CString GetUserPwd() = 0;
  virtual bool IsGuestLogin() = 0;
  virtual const T_LoginUser* GetLoginUserInfo() = 0;  // null without a user
  virtual CSignonGateHelper* GetSignonHelper() = 0;
  virtual void SetSignonHelper(CSignonGateHelper* pHelper) = 0;
  virtual auth::iServiceDispose* GetServiceDispose() = 0;
  virtual void SetSessionState(int iState) = 0;
  virtual void OnMarketsReady() = 0;
  virtual void Logout() = 0;
  virtual bool IsLocalDataComplete(int iKind, int iFlag = 1) = 0;
  virtual DWORD GetViewTypeMask() = 0;
  virtual void BuildMerchHotKeys(CArray<CHotKey, CHotKey&>& aHotKeys) = 0;
  // Status bar: no connection text; the quote log-in failed authentication;
  // the entry-field object (null: none).
  virtual bool IsConnectTextOff() = 0;
  virtual bool IsQuoteAuthFailed() = 0;
  virtual void* GetStatusEntryObject() = 0;

  // ---- market tree and look-ups (UI thread) ----
  virtual CMerchManager& GetMerchManager() = 0;
  virtual CGmtTime GetServerTime() = 0;
  virtual void GetRelativeMerchs(CMerch* pMerch, CArray<CRelativeMerchNode, CRelativeMerchNode&>& aGroups) = 0;
  virtual CMerch* GetAHPairMerch(CMerch* pMerch) = 0;
  virtual BOOL FindBrokerByNumber(int iBrokerNo, CBrokerInfo& Broker) = 0;
  virtual BOOL FindBrokerByName(const CString& StrName, CBrokerInfo& Broker) = 0;
  virtual const CFundHoldMap& GetFundHoldMap() = 0;
  // The general figures of one of the two big indices, one record per minute in time order; empty for others.
  virtual void GetGeneralNormals(CMerch* pMerch, CArray<T_GeneralNormal, const T_GeneralNormal&>& aOut) = 0;
  // The latest finance figures of an index market (0 or 1000) as answered: total shares, float shares, total
  // value, float value, average P/E, P/B and return on equity; false while none came.
  virtual bool GetGeneralFinance(int iMarketId, float (&afOut)[7]) = 0;
  virtual void GetVcmAttendMerchs(CVcmAttendMap& mapOut) = 0;
  virtual void SetVcmAttendMerchState(CMerch* pMerch, int iState) = 0;
  virtual void AddVcmAttendMerch(CMerch* pMerch) = 0;
  virtual void RemoveVcmAttendMerch(CMerch* pMerch) = 0;
  virtual void SaveVcmAttendMerchs() = 0;
  // The adjustment mode changed: every view hears OnWeightModeChanged.
  virtual void NotifyWeightModeChanged() = 0;
  // (market, spread key, price, side 1 above/bid, 0 below/ask) -> the step.
  virtual float GetSpreadPriceStep(int iMarketId, const CString& StrSpreadKey, float fPrice, int iSide) = 0;
  float GetSpreadStep(int iMarketId, const CString& StrSpreadKey, float fPrice, int iSide) {
    return GetSpreadPriceStep(iMarketId, StrSpreadKey, fPrice, iSide);
  }
  // Calls the listeners of a data change (kind 1..43) on the calling thread.
  virtual void DispatchDataNotify(int iKind, CMerch* pMerch, int iParam) = 0;

  // ---- requests ----
  // The request is borrowed; server -1 = any.
  virtual bool RequestData(CMmiCommBase* pReq, int iServerId = -1, int iFlag = 0) = 0;
  bool RequestViewData(CMmiCommBase* pReq, int iServerId = -1, int iFlag = 0) {
    return RequestData(pReq, iServerId, iFlag);
  }
  virtual void CommitRequests() = 0;
  virtual void AddSmartAttendMerch(const CSmartAttendMerch& Entry, int iOwner) = 0;
  virtual void RemoveSmartAttendMerchs(int iOwner) = 0;
  virtual CAbsDataManager* GetDataManager() = 0;
  // A realtime price from outside the servers (the trade container).
  virtual void UpdateRealtimePrice(const CRealtimePrice& Price, int iServerId = -1, int iSerial = -1,
                                   int iFlag = 0) = 0;
  // Indicator selection: the data manager's requests of mode 2 (from any
  // thread) have their K-line answers collected for the receiver, each
  // announced by 0xBC3 (wParam: the merch's CMerchKey, kept by the data centre;
  // lParam: the serial). A collected answer carries its serial in m_iReserved.
  virtual void SetIndexChsStkReceiver(CIndexChsStkMideCore* pReceiver) = 0;
  virtual CIndexChsStkMideCore* GetIndexChsStkReceiver() = 0;
  virtual void SetIndexChsStkReqCount(int iCount) = 0;
  // Moves the answers received so far to the caller, who deletes them.
  virtual void TakeIndexChsStkResps(CArray<CMmiCommBase*, CMmiCommBase*>& aResps) = 0;
  virtual bool IsIndexChsStkAllRecved() = 0;

  // ---- listeners (UI thread) ----
  // A listener added twice is registered once. One removed during a dispatch
  // is not called after the removal; one added during a dispatch is called
  // from the next dispatch on.
  virtual void AddViewListener(CIoViewListner* pListener) = 0;
  void AddListener(CIoViewListner* pListener) { AddViewListener(pListener); }
  virtual void RemoveViewListener(CIoViewListner* pListener) = 0;
  virtual const CArray<CIoViewListner*, CIoViewListner*>* GetViewListeners() = 0;
  virtual void AddViewDataListner(CViewDataListner* pListener) = 0;
  virtual void RemoveViewDataListner(CViewDataListner* pListener) = 0;
  virtual void AddViewNewsListner(CViewNewsListner* pListener) = 0;
  virtual void RemoveViewNewsListner(CViewNewsListner* pListener) = 0;

  // ---- news ----
  // Starts the news engine on these servers (through the quote servers' proxy);
  // its answers and pushes reach the news listeners and the views on the UI thread.
  virtual bool ConnectNewsServers(const CArray<_ServerInfo, _ServerInfo&>& aServers) = 0;
  virtual bool RequestNews(CMmiNewsBase* pReq, int iServerId = -1) = 0;
  // The second news category of the text news views (the first is 3).
  virtual int GetNewsInfoIndex() = 0;
  // The category whose pushed titles the main frame checks against the text news views.
  virtual int GetNewsKind() = 0;
  virtual void SetTextNewsVisible(bool bVisible) = 0;
  virtual void* GetNewsReceiver() = 0;
  virtual bool GetNewsReceiverFlag(LPARAM lParam) = 0;
};

// The document's log-in observer: its one operation makes the data centre.
class CAbsLoginDlgObserver {
 public:
  virtual CAbsCenterManager* CreateCenterManager() = 0;

 protected:
  virtual ~CAbsLoginDlgObserver() = default;
};

// A new data centre for interface version 1; null for any other version. It
// belongs to the thread that calls this (its UI thread).
CAbsCenterManager* GetCenterManagerObj(int iVersion);
// Frees a payload the data centre posted (0x61F-0x621, 0x649, 0x64A, 0x64C, 0xBBD-0xBCC).
// Null, and anything the data centre did not allocate, is ignored.
void CalchubFree(void* pPayload);
