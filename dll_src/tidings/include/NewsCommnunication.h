// The news engine's link to one news server: owns a socket client, packs
// requests into it, cuts and decodes the answers on its main thread.
#pragma once

#include <atomic>

#include "AbsNewsManager.h"
#include "SocketClient.h"

class CNewsManager;

class CNewsCommnunication : public CAbsNewsCommnunicationShow, public CSocketNotify {
 public:
  CNewsCommnunication(long id, const _ServerInfo& entry, CNewsManager& manager);
  ~CNewsCommnunication() override;

  unsigned long Construct();
  void StartService();
  void StopService();
  // The request's serial, or -1 when it could not be packed or the server is
  // not connected.
  long RequestNow(CMmiNewsBase* request);

  void OnSocketConnected() override;
  void OnSocketRecvOneOrMore() override;
  void OnSocketError() override;

  void GetNewsServerState(T_NewsServerState& state) override;
  void GetNewsServerSummary(long& connected, CString& address, long& port, unsigned long& secondsConnected) override;

  long GetId() const { return m_iId; }
  CProxyInfo& GetProxy() { return *m_pProxy; }
  CSocketClient* GetSocketClient() { return m_pSocketClient; }
  bool IsConnected() const { return m_bConnected.load() != 0; }

 private:
  long m_iId;
  CString m_StrName;
  CString m_StrAddr;
  int32_t m_iServerId, m_iPort, m_iHttpPort, m_iReserved, m_iMaxOnline, m_iServerState, m_iNetType;
  CProxyInfo* m_pProxy;
  std::atomic<int32_t> m_bConnected{0};
  CSocketClient* m_pSocketClient = nullptr;
  int32_t m_iPing = 0, m_iSortIndex = 0;
  int32_t m_iScore = -1;
  CNewsManager& m_Manager;
};
