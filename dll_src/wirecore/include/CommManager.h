// The quote communication engine as its host (the data centre) sees it: the
// engine interface, the status interface, the host's callbacks and the
// connection manager that routes requests, numbers them and keeps the
// connections alive.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "Communication.h"
#include "DataService.h"
#include "DataServiceType.h"
#include "MmiCommBase.h"
#include "ProxyInfo.h"
#include "ServerInfo.h"
#include "ShareLock.h"
#include "XTimer.h"
#include "afxbase.h"

class CUseCount;

// The host's stage. The engine knows two facts of it: it is ECSRunning after
// construction, and while it is ECSStopped a data service that loses all its
// servers starts no other one. Other values belong to the host.
enum E_COMMSTAGE : int32_t {
  ECSStopped = 0,
  ECSRunning = 1,
};

// Implemented by the host. Threads: see each slot. From inside a slot the host
// may request, start and stop connections, but must not rebuild the manager
// (InitAllService, InitDirectService) or destroy it.
class CCommManagerNotify {
 public:
  CCommManagerNotify() = default;
  CCommManagerNotify(const CCommManagerNotify&) {}
  CCommManagerNotify& operator=(const CCommManagerNotify&) { return *this; }

  // A data service has a connected, authenticated server again (unpack thread,
  // or a socket client's main thread during fail-over).
  virtual void OnDataServiceConnected(long serviceId) = 0;
  // A data service lost every usable server (socket client's main thread).
  virtual void OnDataServiceDisconnected(long serviceId) = 0;
  // A decoded response or push; the host owns the message from now on
  // (unpack thread). The host may stop the connection from here.
  virtual void OnServerResponse(long serial, long serverId, CMmiCommBase* message) = 0;
  // The connection is up (socket client's main thread).
  virtual void OnServerConnected(long serverId) = 0;
  // The connection failed or dropped (socket client's main thread).
  virtual void OnServerDisconnected(long serverId) = 0;
  // The connection looks dead; the host is expected to reconnect.
  virtual void OnServerLongTimeNoRecvData(long serverId, E_ReConnectType reason) = 0;

 protected:
  virtual ~CCommManagerNotify() = default;
};

class CAbsCommManager {
 public:
  CAbsCommManager() = default;
  CAbsCommManager(const CAbsCommManager&) {}
  CAbsCommManager& operator=(const CAbsCommManager&) { return *this; }

  virtual void InitAllService(const CArray<_ServerInfo, _ServerInfo&>& servers, const CProxyInfo& proxy,
                              const CString& textA, const CString& textB) = 0;
  virtual void StartAllService(unsigned long firstOnly) = 0;
  virtual void StopAllService() = 0;
  virtual void StartService(long serverId) = 0;
  virtual void StopService(long serverId) = 0;
  virtual void GetActiveServiceList(CArray<T_TinyServiceInfo, T_TinyServiceInfo&>& out) = 0;
  // 1 sent, 0 refused. The request is only borrowed for the call.
  virtual unsigned long RequestCommData(CMmiCommBase* request, T_RequestRet& result, long serverId) = 0;
  virtual ~CAbsCommManager() = default;
};

class CAbsCommManagerShow {
 public:
  CAbsCommManagerShow() = default;
  CAbsCommManagerShow(const CAbsCommManagerShow&) {}
  CAbsCommManagerShow& operator=(const CAbsCommManagerShow&) { return *this; }

  // Every connection in creation order; the manager keeps them (valid until
  // the next InitAllService or InitDirectService).
  virtual void GetCommnunicaionList(CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) = 0;
  virtual ~CAbsCommManagerShow() = default;
};

// Thread contract.
// - Host threads: the CAbsCommManager operations, InitDirectService, the
//   ranking and look-up helpers. Init* rebuild the connections and must not
//   be called from inside a CCommManagerNotify slot; the rest may.
// - The timer thread: OnXTimer, the heartbeat over the authenticated
//   connections.
// - Connection threads (socket main, unpack, timer): GetCommSerialNo,
//   IsCompressPackage and the On* relays to the host.
// Destroyed on a host thread, never from inside a slot; the destructor stops
// the heartbeat, then stops and destroys every connection and service.
class CCommManager : public CAbsCommManager, public CAbsCommManagerShow, public CXTimerAgent {
 public:
  enum { KHeartTimerId = 1, KHeartPeriodMs = 8000, KHeartIdleMs = 20000 };

  explicit CCommManager(CCommManagerNotify& notify);
  ~CCommManager() override;
  CCommManager(const CCommManager&) = delete;
  CCommManager& operator=(const CCommManager&) = delete;

  void InitAllService(const CArray<_ServerInfo, _ServerInfo&>& servers, const CProxyInfo& proxy, const CString& textA,
                      const CString& textB) override;
  // One connection to the address serving the given data services. An address
  // of 32 characters or more is refused (nothing changes).
  void InitDirectService(const CProxyInfo& proxy, const CString& textA, const CString& textB, const CString& address,
                         long port, const CArray<long, long>& serviceIds);
  void StartAllService(unsigned long firstOnly) override;
  void StopAllService() override;
  void StartService(long serverId) override;
  void StopService(long serverId) override;
  void GetActiveServiceList(CArray<T_TinyServiceInfo, T_TinyServiceInfo&>& out) override;
  unsigned long RequestCommData(CMmiCommBase* request, T_RequestRet& result, long serverId) override;
  void GetCommnunicaionList(CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) override;

  void ReSetCommunicationIndex(const CArray<CServerState, CServerState&>& states);
  unsigned long BeFirstCommunication(const CString& address, long port);
  void StopServiceAfterSortServer();
  long GetCommunicationID(const CString& address, unsigned long port);
  long IsServerConneted(const CString& address, long port);
  void GetServerServiceList(const CString& address, unsigned long port, CArray<long, long>& out);
  static CString ReqType2String(long requestType);

  unsigned long GetStage() const { return static_cast<unsigned long>(m_eStage.load()); }
  // Returns the stage before.
  E_COMMSTAGE SetStage(E_COMMSTAGE stage) { return static_cast<E_COMMSTAGE>(m_eStage.exchange(stage)); }

 protected:
  friend class CCommunication;
  friend class CDataService;

  long GetCommSerialNo() { return m_iSerial.fetch_add(1) + 1; }
  unsigned long IsCompressPackage() const { return m_bCompress.load(); }
  void SetCompressPackage(unsigned long on) { m_bCompress = on ? 1 : 0; }

  void OnDataServiceConnected(long serviceId) { m_Notify.OnDataServiceConnected(serviceId); }
  void OnDataServiceDisconnected(long serviceId) { m_Notify.OnDataServiceDisconnected(serviceId); }
  void OnServerResponse(long serial, long serverId, CMmiCommBase* message) {
    m_Notify.OnServerResponse(serial, serverId, message);
  }
  void OnServerConnected(long serverId) { m_Notify.OnServerConnected(serverId); }
  void OnServerDisconnected(long serverId) { m_Notify.OnServerDisconnected(serverId); }
  void OnServerLongTimeNoRecvData(long serverId, E_ReConnectType reason) {
    m_Notify.OnServerLongTimeNoRecvData(serverId, reason);
  }

  void OnXTimer(long id) override;

 private:
  void OnTimerHeart();
  CCommunication* FindCommunication(const CString& address, unsigned long port);
  CCommunication* FindCommunicationById(long serverId);
  CCommunication* FindValidCommunication(long serviceId);
  // Stops and destroys every connection and service.
  void RemoveAllService();
  void StoreTexts(const CString& textA, const CString& textB);

  // Atomics need no lock; each lock below names what it guards.
  std::atomic<int32_t> m_iSerial{1};
  std::atomic<unsigned long> m_bCompress{1};
  std::mutex m_textLock;  // guards the two texts
  CString m_StrTextA;
  CString m_StrTextB;
  std::atomic<int32_t> m_bDirect{0};
  CArray<CDataService*, CDataService*> m_aServices;  // under m_lockServices
  LockSingle m_lockServices;
  CArray<CCommunication*, CCommunication*> m_aComms;  // under m_lockComms
  LockSingle m_lockComms;
  CCommManagerNotify& m_Notify;
  std::atomic<int32_t> m_eStage{ECSRunning};
  std::atomic<int32_t> m_bDestroying{0};
  std::mutex m_initLock;             // one rebuild at a time
  std::unique_ptr<CUseCount> m_pUse;  // users of the connection and service objects, waited for by a rebuild
  std::mutex m_timerLock;             // guards the timer agent (base class)
};
