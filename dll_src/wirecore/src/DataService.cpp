#include "DataService.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>

#include "CommManager.h"
#include "Communication.h"

CDataService::CDataService(long serviceId, CCommManager& manager) : m_iServiceId(serviceId), m_Manager(manager) {}

CDataService::~CDataService() = default;

std::vector<CCommunication*> CDataService::GetCommunications() {
  m_lockComms.lock();
  std::vector<CCommunication*> v(m_aComms.begin(), m_aComms.end());
  m_lockComms.unlock();
  return v;
}

void CDataService::AddCommunication(CCommunication* comm) {
  if (!comm) return;
  m_lockComms.lock();
  bool present = false;
  for (CCommunication* c : m_aComms) present = present || c == comm;
  if (!present) m_aComms.Add(comm);
  m_lockComms.unlock();
}

unsigned long CDataService::BeFirstCommunication(const CString& address, long port) {
  m_lockComms.lock();
  unsigned long first = 0;
  if (m_aComms.GetSize() > 0) {
    CCommunication* c = m_aComms[0];
    first = (c->GetAddress().CompareNoCase(address) == 0 && c->GetPort() == port) ? 1 : 0;
  }
  m_lockComms.unlock();
  return first;
}

CCommunication* CDataService::FindValidCommunication() {
  m_lockComms.lock();
  CCommunication* found = nullptr;
  for (CCommunication* c : m_aComms)
    if (c->IsConnected() && c->IsAuthSuccessed()) {
      found = c;
      break;
    }
  m_lockComms.unlock();
  return found;
}

void CDataService::ReSetCommunicationIndex(const CArray<CServerState, CServerState&>& states) {
  m_lockComms.lock();
  if (m_aComms.GetSize() > 0) {
    for (CCommunication* c : m_aComms) {
      CServerState mine;
      c->GetServerState(mine);
      for (const CServerState& s : states)
        if (s.m_StrAddr.CompareNoCase(mine.m_StrAddr) == 0 && s.m_iPort == mine.m_iPort) {
          c->SetRankValues(static_cast<uint32_t>(s.m_iPing), s.m_iSortIndex, s.m_iScore);
          break;
        }
    }
    std::stable_sort(m_aComms.begin(), m_aComms.end(),
                     [](CCommunication* a, CCommunication* b) { return a->GetSortIndex() < b->GetSortIndex(); });
  }
  m_lockComms.unlock();
}

void CDataService::StopServiceAfterSortServer() {
  // stopping joins unpack threads whose callbacks may need this lock: stop outside it
  std::vector<CCommunication*> comms = GetCommunications();
  for (size_t i = comms.size(); i > 1; --i) comms[i - 1]->StopService();
}

void CDataService::OnCommnicationConnected(long serverId) {
  bool member = false;
  for (CCommunication* c : GetCommunications()) member = member || c->GetCommunicationId() == serverId;
  if (!member) return;
  m_lockNotify.lock();
  if (!m_bProviding) {
    m_Manager.OnDataServiceConnected(m_iServiceId);
    m_bProviding = 1;
  }
  m_lockNotify.unlock();
}

namespace {

// A uniform choice among the other members.
size_t OtherMember(size_t failed, size_t count) {
  static std::mutex lock;
  static std::mt19937 rng(static_cast<uint32_t>(std::time(nullptr)));
  std::lock_guard<std::mutex> g(lock);
  std::uniform_int_distribution<size_t> pick(0, count - 2);
  const size_t k = pick(rng);
  return k >= failed ? k + 1 : k;
}

}  // namespace

void CDataService::OnCommnicationError(long serverId) {
  std::vector<CCommunication*> comms = GetCommunications();
  size_t failed = comms.size();
  for (size_t i = 0; i < comms.size(); ++i)
    if (comms[i]->GetCommunicationId() == serverId) failed = i;
  if (failed == comms.size()) return;
  int working = 0, pending = 0;
  for (CCommunication* c : comms) {
    if (c->IsConnected() && c->IsAuthSuccessed())
      ++working;
    else if (c->IsConnecting() || c->GetAuthState() == EASAuthing)
      ++pending;
  }
  comms[failed]->NoteFailedSession();
  CCommunication* next = nullptr;
  if (working == 0 && pending == 0) {
    m_lockNotify.lock();
    m_Manager.OnDataServiceDisconnected(m_iServiceId);
    m_bProviding = 0;
    m_lockNotify.unlock();
    const size_t chosen = comms.size() == 1 ? failed : OtherMember(failed, comms.size());
    if (m_Manager.GetStage() != ECSStopped) next = comms[chosen];
  } else if (working > 0) {
    m_lockNotify.lock();
    m_Manager.OnDataServiceConnected(m_iServiceId);
    m_bProviding = 1;
    m_lockNotify.unlock();
  }
  // started outside every lock of the service: the start may wait for threads that call back into it
  // a server that has not failed is tried at once, one that has after a pause
  if (next) next->StartAfterPause();
}

void CDataService::TestTrace() {
  for (CCommunication* c : GetCommunications()) {
    CServerState s;
    c->GetServerState(s);
  }
}
