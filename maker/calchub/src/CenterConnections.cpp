/*
 * Builds one list of counter records for a data centre's connections, quote servers first (kind
 * 1), then news servers (kind 0). Each loop has a connection fill a local state object, and one
 * template copies the fields both state types share. Only the quote loop goes on to set the
 * connected flag, the authentication state and the failed sessions; a news record leaves these as
 * T_ConnectionCounters constructs them.
 */
#include "CenterConnections.h"

#include "AbsNewsManager.h"
#include "CenterManager.h"
#include "CommManager.h"
#include "Communication.h"

namespace {

// What a quote and a news connection both count, from either's server state.
template <class State>
T_ConnectionCounters CountersOf(int iKind, const State& s) {
  T_ConnectionCounters c;
  c.iKind = iKind;
  c.StrName = s.m_StrName;
  c.StrAddress = s.m_StrAddr;
  c.iPort = s.m_iPort;
  c.iIndex = s.m_iId;
  c.uiSent = static_cast<uint32_t>(s.m_iBytesSent);
  c.uiReceived = static_cast<uint32_t>(s.m_iBytesRecv);
  c.uiSeconds = s.m_uiSecondsConnected;
  return c;
}

}  // namespace

// The list is emptied before the cast, so a null centre, or one of another class, gives an empty
// list and not the caller's old entries.
void GetCenterConnectionCounters(CAbsCenterManager* pCenter, std::vector<T_ConnectionCounters>& aOut) {
  aOut.clear();
  auto* center = dynamic_cast<CCenterManager*>(pCenter);
  if (!center) return;
  if (CCommManager* comm = center->GetCommManagerForShow()) {
    CArray<CAbsCommunicationShow*, CAbsCommunicationShow*> list;
    comm->GetCommnunicaionList(list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      if (!list[i]) continue;
      CServerState s;
      list[i]->GetServerState(s);
      T_ConnectionCounters c = CountersOf(1, s);
      c.iConnected = s.m_bConnected;
      c.iAuthState = s.m_iAuthState;
      c.iFailedSessions = s.m_iFailedSessions;
      aOut.push_back(c);
    }
  }
  if (CAbsNewsManager* news = center->GetThirdObject()) {
    CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
    news->GetNewsCommunicationList(list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      if (!list[i]) continue;
      T_NewsServerState s;
      list[i]->GetNewsServerState(s);
      aOut.push_back(CountersOf(0, s));
    }
  }
}
