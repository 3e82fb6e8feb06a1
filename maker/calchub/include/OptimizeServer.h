// The server optimiser: pings the quote servers, scores and sorts them, and
// hands the ranking to the quote engine.
//
// Thread contract: the operations are called on the UI thread. Pinging runs
// on the optimiser's own worker, which calls the notify slots and the ranking
// sink; the sink is called under the optimiser's lock (it must only post),
// so a sink replaced is never called after SetRankingSink returns; a
// notify is looked up again before each call (a notify must be removed
// before it is destroyed, and not while the optimiser may be calling it).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "ServerInfo.h"
#include "afxbase.h"

class COptimizeServerNotify {
 public:
  virtual void OnFinishSortServer() {}
  virtual void OnFinishAllPing() {}
  virtual void OnFinishPingServer(const CServerState& State) {}

 protected:
  virtual ~COptimizeServerNotify() = default;
};

class COptimizeServer {
 public:
  enum { kTimerId = 61215891 };
  enum E_SortMode { ESMManual = 0, ESMAuto = 1 };
  // Round trip in ms of one server; GetMaxPingValue() when it does not answer.
  using Pinger = std::function<int(const CServerState&)>;
  // Takes a finished ranking (on the optimiser's worker).
  using RankingSink = std::function<void(const CArray<CServerState, CServerState&>&)>;

  static COptimizeServer* Instance();

  void SetOwner(HWND hWnd);
  void OnMyTimer(UINT_PTR uiId);
  void SetSortMode(int iMode);
  bool BeAutoSortMode() const { return m_iSortMode == ESMAuto; }
  void SetNetType(int iNetType);
  CString GetNetTypeString(int iNetType) const;
  void AddNotify(COptimizeServerNotify* pNotify);
  void RemoveNotify(COptimizeServerNotify* pNotify);
  void SetForcePingFlag(bool bForce);
  void ForceRePingServer();
  void GetSortedServers(CArray<CServerState, CServerState&>& aServers);
  int CalcServerScore(const CServerState& State) const;
  static bool BeServerIdentical(const CServerState& A, const CServerState& B);
  static int GetMaxPingValue();  // = no answer
  void SetManualSortResult(const CArray<CServerState, CServerState&>& aServers);
  void ClearErrServer();
  bool BeLocalAndAuthServersIdentical();
  // Pings every server on the worker, then sorts: automatic mode hands the
  // ranking on, manual mode asks the owner to choose (0x604).
  void SortQuoteServersByPing();

  // ---- what the data centre and tests set ----
  void SetServers(const CArray<CServerState, CServerState&>& aServers);
  void SetPinger(Pinger pinger);  // null: ICMP echo
  void SetRankingSink(RankingSink sink);
  // Waits for a measurement in progress (UI thread).
  void WaitIdle();
  // Forgets the servers and their ranking (a new data centre starts from none).
  void ResetRanking();

 private:
  COptimizeServer() = default;
  ~COptimizeServer();
  void Measure(CArray<CServerState, CServerState&> aServers);
  void SaveSortResult(const CArray<CServerState, CServerState&>& aServers);
  void NoteErrServers(const CArray<CServerState, CServerState&>& aServers);
  static int IcmpPing(const CServerState& State);
  void Notify(const std::function<void(COptimizeServerNotify*)>& f);

  std::mutex m_lock;  // guards everything below that the worker reads
  CArray<CServerState, CServerState&> m_aServers;
  Pinger m_Pinger;
  RankingSink m_Sink;
  std::thread m_worker;
  std::atomic<bool> m_bStop{false};
  HWND m_hOwner = nullptr;
  std::atomic<int> m_iSortMode{ESMAuto};
  CArray<CServerState, CServerState&> m_aAsked;  // the list of the last 0x604, kept for its reader
  int m_iNetType = 0;
  bool m_bForcePing = false;
  CArray<COptimizeServerNotify*, COptimizeServerNotify*> m_aNotifies;
  CArray<CServerState, CServerState&> m_aSorted;
};
