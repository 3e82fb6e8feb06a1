// The server optimiser: pings the quote servers, scores and sorts them, and
// hands the ranking to the quote engine.
#pragma once

#include <cstdint>

#include "ServerInfo.h"
#include "afxbase.h"

// The slots have empty bodies, so a listener overrides just the notices it needs.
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
  enum E_SortMode { ESMAuto = 0, ESMManual = 1 };

  static COptimizeServer* Instance();

  void SetOwner(HWND hWnd);
  void OnMyTimer(UINT_PTR uiId);
  void SetSortMode(int iMode);
  // Compares with ESMAuto alone, and SetSortMode stores its int unchecked: after SetSortMode(2)
  // this is false, just as for ESMManual.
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
  void SortQuoteServersByPing();

 private:
  COptimizeServer() = default;
  HWND m_hOwner = nullptr;
  int m_iSortMode = ESMAuto;
  int m_iNetType = 0;
  bool m_bForcePing = false;
  // Borrowed pointers, each held once because AddNotify refuses repeats. A listener must call
  // RemoveNotify before it goes.
  CArray<COptimizeServerNotify*, COptimizeServerNotify*> m_aNotifies;
  // Filled by SetManualSortResult and read by GetSortedServers, both by copying, so a caller's
  // array never aliases this one. Empty until the first manual result is set.
  CArray<CServerState, CServerState&> m_aSorted;
};
