// The news engine: one connection per news server, request packing, and the
// queue of decoded answers the host takes one by one.
#pragma once

#include <atomic>
#include <deque>

#include "AbsNewsManager.h"
#include "ShareLock.h"
#include "XTimer.h"

class CNewsCommnunication;

// Thread contract.
// - Host threads: the CAbsNewsManager operations (Init, Start, Stop, Request,
//   PopNewsResponse, SetNewsNotify, Release).
// - The timer thread: OnXTimer, the heartbeat on idle connections.
// - The connections' socket main threads: PushNewsResponse, GetNotify,
//   GetNewsFlag.
// Destroyed through Release on a host thread, never from a notify callback;
// the destructor stops the timer and every connection first.
class CNewsManager : public CAbsNewsManager, public CXTimerAgent {
 public:
  static constexpr long kHeartTimerId = 1;
  static constexpr long kHeartTimerMs = 8000;
  static constexpr DWORD kHeartIdleMs = 20000;

  CNewsManager();
  ~CNewsManager() override;

  void InitNewsService(const CProxyInfo& proxy, const CArray<_ServerInfo, _ServerInfo&>& servers,
                       const CString& textA, const CString& textB) override;
  unsigned long StartNewsService(unsigned long firstOnly) override;
  unsigned long StopNewsService() override;
  bool RequestNewsData(CMmiNewsBase* request, long serverId) override;
  CMmiNewsRespNode* PopNewsResponse() override;
  void SetNewsNotify(CAbsCNewsManagerNotify* notify) override;
  void Release() override;
  long ExchangeNewsFlag(long value) override;
  void GetNewsCommunicationList(CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out) override;

  void OnXTimer(long id) override;

  // Used by the connections (NextSerial only with m_LockComms held).
  void PushNewsResponse(long serial, long serverId, CMmiNewsBase* object);
  long NextSerial() { return m_iSerial++; }
  long GetNewsFlag() const { return m_lNewsFlag.load(); }
  CAbsCNewsManagerNotify* GetNotify() const { return m_pNotify.load(); }
  // Sends a heartbeat on every connection idle for 20 s (the 8-s timer's work).
  void OnTimerHeart();

 private:
  void RemoveAllService();

  // m_LockComms guards the connections, the texts and the serial (requests
  // and heartbeats are packed while it is held).
  long m_iSerial = 1;
  CString m_StrTextA, m_StrTextB;
  CArray<CNewsCommnunication*, CNewsCommnunication*> m_aComms;
  LockSingle m_LockComms;
  // m_LockQueue guards the decoded answers waiting for the host.
  std::deque<CMmiNewsRespNode*> m_Queue;
  LockSingle m_LockQueue;
  // Atomics: no lock.
  std::atomic<long> m_lNewsFlag{0};
  std::atomic<CAbsCNewsManagerNotify*> m_pNotify{nullptr};
  std::atomic<bool> m_bDestroying{false};
};
