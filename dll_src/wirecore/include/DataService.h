// A group of quote-server connections that answer the same requests: keeps
// them in preference order, tells the host when the group becomes usable or
// unusable, and starts another member when the last working one fails.
#pragma once

#include <atomic>
#include <vector>

#include "ServerInfo.h"
#include "ShareLock.h"
#include "afxbase.h"

class CCommManager;
class CCommunication;

// Thread contract.
// - Host threads, through CCommManager: construction, AddCommunication,
//   ReSetCommunicationIndex, StopServiceAfterSortServer, the getters.
// - Its members' threads: OnCommnicationConnected (unpack thread, or a
//   socket's main thread during fail-over) and OnCommnicationError (socket
//   main thread), which report to the host under m_lockNotify and start the
//   next member outside every lock of the service.
// Owned and destroyed by CCommManager, after its connections are stopped.
class CDataService {
 public:
  CDataService(long serviceId, CCommManager& manager);
  ~CDataService();
  CDataService(const CDataService&) = delete;
  CDataService& operator=(const CDataService&) = delete;

  long GetServiceId() const { return m_iServiceId; }
  unsigned long BeProvidingService() const { return m_bProviding.load(); }
  void SetProvidingService(unsigned long providing) { m_bProviding = providing ? 1 : 0; }
  // 1 when the first (preferred) connection has this address (any case) and port.
  unsigned long BeFirstCommunication(const CString& address, long port);
  // A member authenticated.
  void OnCommnicationConnected(long serverId);
  // A member failed: the fail-over.
  void OnCommnicationError(long serverId);
  void TestTrace();
  // The members in preference order.
  std::vector<CCommunication*> GetCommunications();
  // The first member that is connected and authenticated, or null.
  CCommunication* FindValidCommunication();

 protected:
  friend class CCommManager;
  void AddCommunication(CCommunication* comm);
  void ReSetCommunicationIndex(const CArray<CServerState, CServerState&>& states);
  void StopServiceAfterSortServer();

 private:
  const long m_iServiceId;
  CArray<CCommunication*, CCommunication*> m_aComms;  // under m_lockComms
  LockSingle m_lockComms;
  CCommManager& m_Manager;
  std::atomic<unsigned long> m_bProviding{0};  // written under m_lockNotify, read anywhere
  LockSingle m_lockNotify;                     // orders the connected/disconnected reports
};
