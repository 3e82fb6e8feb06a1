// The server optimiser. Pinging and sorting come with the session part; until
// then it keeps its settings and answers an empty ranking.
#include "OptimizeServer.h"

#include <algorithm>

// Built on the first call, which the language makes thread-safe for a static local, and never
// deleted, so the pointer stays valid through shutdown.
COptimizeServer* COptimizeServer::Instance() {
  static COptimizeServer* p = new COptimizeServer();
  return p;
}
void COptimizeServer::SetOwner(HWND hWnd) { m_hOwner = hWnd; }
void COptimizeServer::OnMyTimer(UINT_PTR) {}
void COptimizeServer::SetSortMode(int iMode) { m_iSortMode = iMode; }
void COptimizeServer::SetNetType(int iNetType) { m_iNetType = iNetType; }
CString COptimizeServer::GetNetTypeString(int) const { return CString(); }
void COptimizeServer::AddNotify(COptimizeServerNotify* p) {
  // Null and already listed pointers are ignored, so adding twice still needs just one
  // RemoveNotify.
  if (p && std::find(m_aNotifies.begin(), m_aNotifies.end(), p) == m_aNotifies.end()) m_aNotifies.Add(p);
}
void COptimizeServer::RemoveNotify(COptimizeServerNotify* p) {
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i] == p) {
      // Removal shifts the later entries down, so the loop ends here; one match is enough because
      // AddNotify keeps entries unique. An unlisted pointer changes nothing.
      m_aNotifies.RemoveAt(i);
      return;
    }
}
void COptimizeServer::SetForcePingFlag(bool bForce) { m_bForcePing = bForce; }
void COptimizeServer::ForceRePingServer() {}
// Copy replaces what the caller's array held, so an empty ranking also empties it.
void COptimizeServer::GetSortedServers(CArray<CServerState, CServerState&>& aServers) { aServers.Copy(m_aSorted); }
int COptimizeServer::CalcServerScore(const CServerState&) const { return -1; }
bool COptimizeServer::BeServerIdentical(const CServerState& A, const CServerState& B) {
  // Host text is compared without case and the port exactly: "HostA" and "hosta" on port 80 are
  // one server, on ports 80 and 81 two.
  return A.m_StrAddr.CompareNoCase(B.m_StrAddr) == 0 && A.m_iPort == B.m_iPort;
}
int COptimizeServer::GetMaxPingValue() { return 99999; }
// The given order is kept as it is; nothing is sorted or scored here.
void COptimizeServer::SetManualSortResult(const CArray<CServerState, CServerState&>& aServers) { m_aSorted.Copy(aServers); }
void COptimizeServer::ClearErrServer() {}
bool COptimizeServer::BeLocalAndAuthServersIdentical() { return true; }
void COptimizeServer::SortQuoteServersByPing() {}
