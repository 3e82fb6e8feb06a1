/*
 * Pings the quote servers on a worker thread, scores and ranks them, and passes the ranking on.
 * SetServers supplies the list, and SortQuoteServersByPing joins the previous worker before it
 * starts Measure on a copy of that list. In auto mode the ranking is saved and given to the sink;
 * in manual mode the owner window is asked, and SetManualSortResult takes in a chosen order.
 * m_lock guards the lists, the pinger, the sink and the notifies, and must not be held while
 * joining, since the worker takes it too.
 */
#include "OptimizeServer.h"

#include <algorithm>
#include <string>

#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "PathFactory.h"
#include "Ping.h"

namespace {
// Doubles as the mark for "no answer": IcmpPing returns it on failure, CalcServerScore gives it 0
// points and Measure lists such servers as errors.
constexpr int kMaxPing = 99999;

// Writes one Server element per entry in array order. An empty array still writes a file with just
// the header, which is how ClearErrServer empties the error list.
void WriteServerList(const CString& StrPath, const char* pszData, const CArray<CServerState, CServerState&>& aServers) {
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, pszData);
  if (!root) return;
  for (const CServerState& s : aServers) {
    TiXmlElement e("Server");
    e.SetAttribute("name", qtstr::ToUtf8(s.m_StrName).c_str());
    e.SetAttribute("addr", qtstr::ToUtf8(s.m_StrAddr).c_str());
    e.SetAttribute("port", s.m_iPort);
    e.SetAttribute("ping", s.m_iPing);
    e.SetAttribute("score", s.m_iScore);
    e.SetAttribute("order", s.m_iSortIndex);
    root->InsertEndChild(e);
  }
  _tcheck_if_mkdir(StrPath.GetString());
  SaveTiXmlDoc(doc, StrPath.GetString());
}
}  // namespace

COptimizeServer* COptimizeServer::Instance() {
  // Held by a plain pointer, so no static destructor runs at exit while a worker may still be
  // using the object.
  static COptimizeServer* p = new COptimizeServer();
  return p;
}

COptimizeServer::~COptimizeServer() {
  // Set before the join: Measure looks at the flag before each server, so the wait covers the ping
  // in progress and not the rest of the list.
  m_bStop = true;
  if (m_worker.joinable()) m_worker.join();
}

void COptimizeServer::SetOwner(HWND hWnd) { m_hOwner = hWnd; }
void COptimizeServer::OnMyTimer(UINT_PTR uiId) {
  if (uiId == kTimerId && m_bForcePing) ForceRePingServer();
}
void COptimizeServer::SetSortMode(int iMode) { m_iSortMode = iMode ? ESMAuto : ESMManual; }
void COptimizeServer::SetNetType(int iNetType) { m_iNetType = iNetType; }

CString COptimizeServer::GetNetTypeString(int iNetType) const {
  static const char16_t* const kNames[] = {u"电信", u"联通", u"移动", u"教育网"};
  return iNetType >= 0 && iNetType < 4 ? CString(kNames[iNetType]) : CString(u"其他");
}

void COptimizeServer::AddNotify(COptimizeServerNotify* p) {
  std::lock_guard<std::mutex> g(m_lock);
  // Null and already registered pointers are ignored, so one RemoveNotify is enough to undo any
  // number of adds.
  if (p && std::find(m_aNotifies.begin(), m_aNotifies.end(), p) == m_aNotifies.end()) m_aNotifies.Add(p);
}

void COptimizeServer::RemoveNotify(COptimizeServerNotify* p) {
  std::lock_guard<std::mutex> g(m_lock);
  for (INT_PTR i = 0; i < m_aNotifies.GetSize(); ++i)
    if (m_aNotifies[i] == p) {
      m_aNotifies.RemoveAt(i);
      return;
    }
}

void COptimizeServer::SetForcePingFlag(bool bForce) { m_bForcePing = bForce; }
void COptimizeServer::ForceRePingServer() { SortQuoteServersByPing(); }

void COptimizeServer::GetSortedServers(CArray<CServerState, CServerState&>& aServers) {
  std::lock_guard<std::mutex> g(m_lock);
  aServers.Copy(m_aSorted);
}

int COptimizeServer::CalcServerScore(const CServerState& State) const {
  // 100 for an instant answer, one point less per 10 ms, at least 1; 0 for none
  if (State.m_iPing < 0 || State.m_iPing >= kMaxPing) return 0;
  // 35 ms gives 100 - 3 = 97; from 990 ms up the score stays at 1, so a slow server still ranks
  // above a silent one.
  return std::max(1, 100 - State.m_iPing / 10);
}

bool COptimizeServer::BeServerIdentical(const CServerState& A, const CServerState& B) {
  return A.m_StrAddr.CompareNoCase(B.m_StrAddr) == 0 && A.m_iPort == B.m_iPort;
}

int COptimizeServer::GetMaxPingValue() { return kMaxPing; }

void COptimizeServer::SetManualSortResult(const CArray<CServerState, CServerState&>& aServers) {
  CArray<CServerState, CServerState&> ranked(aServers);
  // The index is renumbered to match the given order, whatever the entries held before.
  for (INT_PTR i = 0; i < ranked.GetSize(); ++i) ranked[i].m_iSortIndex = static_cast<int32_t>(i);
  RankingSink sink;
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_aSorted.Copy(ranked);
    // Copied under the lock and called after it is released, so here the sink may call back into
    // methods that take m_lock.
    sink = m_Sink;
  }
  SaveSortResult(ranked);
  if (sink) sink(ranked);
}

void COptimizeServer::ClearErrServer() {
  CArray<CServerState, CServerState&> none;
  NoteErrServers(none);
}

// The quote servers are their own authentication servers here.
bool COptimizeServer::BeLocalAndAuthServersIdentical() { return true; }

void COptimizeServer::SetServers(const CArray<CServerState, CServerState&>& aServers) {
  std::lock_guard<std::mutex> g(m_lock);
  // Takes effect at the next run; a run in progress works on its own copy.
  m_aServers.Copy(aServers);
}

void COptimizeServer::SetPinger(Pinger pinger) {
  std::lock_guard<std::mutex> g(m_lock);
  m_Pinger = std::move(pinger);
}

void COptimizeServer::SetRankingSink(RankingSink sink) {
  WaitIdle();  // a measurement in progress may still hold the old sink's owner
  std::lock_guard<std::mutex> g(m_lock);
  m_Sink = std::move(sink);
}

void COptimizeServer::WaitIdle() {
  // A thread cannot join itself, so a call made on the worker returns at once. After the join
  // m_worker is no longer joinable, which it must not be when a new thread is assigned to it.
  if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
}

void COptimizeServer::ResetRanking() {
  WaitIdle();
  std::lock_guard<std::mutex> g(m_lock);
  m_aServers.RemoveAll();
  m_aSorted.RemoveAll();
}

void COptimizeServer::SortQuoteServersByPing() {
  WaitIdle();
  CArray<CServerState, CServerState&> servers;
  {
    std::lock_guard<std::mutex> g(m_lock);
    servers.Copy(m_aServers);
  }
  if (servers.IsEmpty()) return;
  m_bStop = false;
  m_worker = std::thread([this, servers]() mutable { Measure(std::move(servers)); });
}

int COptimizeServer::IcmpPing(const CServerState& State) {
  CPing ping;
  T_PingResult result{};
  const std::string host = qtstr::ToUtf8(State.m_StrAddr);
  // Ping answers 0 on success; any other result counts as no answer.
  return ping.Ping(1, host.c_str(), nullptr, &result) == 0 ? static_cast<int>(result.dwRoundTrip) : kMaxPing;
}

void COptimizeServer::Measure(CArray<CServerState, CServerState&> aServers) {
  Pinger pinger;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Copied so that the lock is not held during the pings, which may take long.
    pinger = m_Pinger;
  }
  for (CServerState& s : aServers) {
    // A stopped run ends here without a ranking, a saved file or the finishing notifies.
    if (m_bStop) return;
    const int ms = pinger ? pinger(s) : IcmpPing(s);
    // Results outside 0 to 99999 become 99999, so -1 from a pinger also means no answer.
    s.m_iPing = (ms < 0 || ms > kMaxPing) ? kMaxPing : ms;
    s.m_iScore = CalcServerScore(s);
    Notify([&](COptimizeServerNotify* n) { n->OnFinishPingServer(s); });
  }
  Notify([](COptimizeServerNotify* n) { n->OnFinishAllPing(); });
  // best score first; equal scores keep the list's order
  std::vector<CServerState> sorted(aServers.begin(), aServers.end());
  // Pings of 35, 31 and 12 ms score 97, 97 and 99, so the order becomes 12, 35, 31: the first two
  // tie and keep their places.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CServerState& a, const CServerState& b) { return a.m_iScore > b.m_iScore; });
  CArray<CServerState, CServerState&> ranked;
  CArray<CServerState, CServerState&> dead;
  for (size_t i = 0; i < sorted.size(); ++i) {
    sorted[i].m_iSortIndex = static_cast<int32_t>(i);
    ranked.Add(sorted[i]);
    // Silent servers stay in the ranking, at its end with score 0, and are listed as errors as
    // well.
    if (sorted[i].m_iPing >= kMaxPing) dead.Add(sorted[i]);
  }
  NoteErrServers(dead);
  RankingSink sink;
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_aSorted.Copy(ranked);
    sink = m_Sink;
  }
  if (m_iSortMode == ESMAuto) {
    SaveSortResult(ranked);
    if (sink && !m_bStop) {
      // A std::mutex is not recursive, so a sink called here must not use methods that take
      // m_lock, such as GetSortedServers.
      std::lock_guard<std::mutex> g(m_lock);  // held: a sink replaced meanwhile is not called
      if (m_Sink) m_Sink(ranked);
    }
  } else if (m_hOwner && IsWindow(m_hOwner)) {
    // the owner chooses; the list stays ours until the next question
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_aAsked.Copy(ranked);
    }
    // PostMessageW returns before the message is handled, so lParam points to a member and not to
    // the local ranking, which would be gone by then.
    PostMessageW(m_hOwner, 0x604, 0, reinterpret_cast<LPARAM>(&m_aAsked));
  }
  Notify([](COptimizeServerNotify* n) { n->OnFinishSortServer(); });
}

void COptimizeServer::Notify(const std::function<void(COptimizeServerNotify*)>& f) {
  // Called outside the lock: a slot may send to the UI thread, which may be
  // removing a notify meanwhile. Each one is looked up again just before.
  CArray<COptimizeServerNotify*, COptimizeServerNotify*> snapshot;
  {
    std::lock_guard<std::mutex> g(m_lock);
    snapshot.Copy(m_aNotifies);
  }
  for (COptimizeServerNotify* n : snapshot) {
    {
      std::lock_guard<std::mutex> g(m_lock);
      if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) == m_aNotifies.end()) continue;
    }
    f(n);
  }
}

void COptimizeServer::SaveSortResult(const CArray<CServerState, CServerState&>& aServers) {
  WriteServerList(CPathFactory::GetSortServerPath(), "sort_server", aServers);
}

void COptimizeServer::NoteErrServers(const CArray<CServerState, CServerState&>& aServers) {
  WriteServerList(CPathFactory::GetLoginErrServerPath(), "loginerr", aServers);
}
