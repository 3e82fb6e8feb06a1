// The news engine as its host (the data centre) sees it: the engine
// interface, the host's callbacks, the status interface of one news
// connection, the queued response node and the factory.
#pragma once

#include "MmiNewsBase.h"
#include "ProxyInfo.h"
#include "ServerInfo.h"
#include "afxbase.h"

class CAbsNewsCommnunicationShow {
 public:
  virtual void GetNewsServerState(T_NewsServerState& state) = 0;
  virtual void GetNewsServerSummary(long& connected, CString& address, long& port, unsigned long& secondsConnected) = 0;
  virtual ~CAbsNewsCommnunicationShow() = default;
};

class CAbsCNewsManagerNotify {
 public:
  // A response node was queued (called under the engine's queue lock: the host
  // may pop from here, but should do its work later).
  virtual void OnNewsResponse() = 0;
  virtual void OnNewsServerConnected(long serverId) = 0;
  virtual void OnNewsServerDisconnected(long serverId) = 0;

 protected:
  ~CAbsCNewsManagerNotify() = default;
};

// One decoded answer or push, handed to the host, which deletes it.
class CMmiNewsRespNode {
 public:
  CMmiNewsRespNode() = default;
  ~CMmiNewsRespNode() { delete m_pNewsResponse; }
  CMmiNewsRespNode(const CMmiNewsRespNode&) = delete;
  CMmiNewsRespNode& operator=(const CMmiNewsRespNode&) = delete;

  CMmiNewsBase* m_pNewsResponse = nullptr;  // owned
  int32_t m_iSerial = -1;
  int32_t m_iServerId = -1;
  uint32_t m_uiTimeQueued = 0;  // system tick
};

class CAbsNewsManager {
 public:
  virtual void InitNewsService(const CProxyInfo& proxy, const CArray<_ServerInfo, _ServerInfo&>& servers,
                               const CString& textA, const CString& textB) = 0;
  virtual unsigned long StartNewsService(unsigned long firstOnly) = 0;
  virtual unsigned long StopNewsService() = 0;
  // True when the request was packed and queued on a connected server.
  virtual bool RequestNewsData(CMmiNewsBase* request, long serverId) = 0;
  virtual CMmiNewsRespNode* PopNewsResponse() = 0;
  virtual void SetNewsNotify(CAbsCNewsManagerNotify* notify) = 0;
  virtual void Release() = 0;
  virtual long ExchangeNewsFlag(long value) = 0;
  virtual void GetNewsCommunicationList(CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out) = 0;

 protected:
  virtual ~CAbsNewsManager() = default;
};

// The plug-in's factory: a new engine on every call, null when memory runs out.
extern "C" CAbsNewsManager* GetTidingsObj();
using PFN_GetTidingsObj = CAbsNewsManager* (*)();
