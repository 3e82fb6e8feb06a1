#include "RightsRefresh.h"

#include "QintorApp.h"
#include "QintorDoc.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"

namespace rightsReqNspace {

ReqRightsRunable::ReqRightsRunable(auth::iSignonGate* pGate)
    : m_pGate(pGate), m_hStop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

ReqRightsRunable::~ReqRightsRunable() { ::CloseHandle(m_hStop); }

void ReqRightsRunable::Run() {
  while (::WaitForSingleObject(m_hStop, kIntervalMs) == WAIT_TIMEOUT)
    if (m_pGate) m_pGate->QuerySubscribe();  // queued by the sign-on client
}

}  // namespace rightsReqNspace

namespace {

struct T_Refresh {
  rightsReqNspace::ReqRightsRunable* pRunnable = nullptr;
  shareThread::CThread* pThread = nullptr;
};

// Made at the first start; they live for the process.
T_Refresh& Refresh() {
  static T_Refresh r;
  return r;
}

auth::iSignonGate* DocumentGate() {
  CQintorApp* app = GetQintorApp();
  CQintorDoc* doc = app ? app->m_pDocument : nullptr;
  CSignonGateHelper* helper = doc ? doc->m_pSignonHelper : nullptr;
  return helper ? helper->GetInterface() : nullptr;
}

}  // namespace

void StartRightsRefresh(bool bStart) {
  T_Refresh& r = Refresh();
  if (!bStart) {
    // whatever runs stops, even when the document has gone first: the
    // worker must not outlive the interface it asks
    if (r.pRunnable && r.pThread && r.pThread->IsRunning()) {
      r.pRunnable->SetStop();
      r.pThread->Join();
    }
    return;
  }
  auth::iSignonGate* gate = DocumentGate();
  if (!gate) return;
  if (r.pThread && r.pThread->IsRunning()) return;
  // another sign-on interface (a new log-in in the same process) gets its
  // own worker: the old one would ask an interface that may be gone
  if (r.pRunnable && r.pRunnable->GetGate() != gate) {
    delete r.pThread;
    delete r.pRunnable;
    r = T_Refresh();
  }
  if (!r.pRunnable) {
    r.pRunnable = new rightsReqNspace::ReqRightsRunable(gate);
    r.pThread = new shareThread::CThread("RightsRefresh", r.pRunnable);
  }
  r.pRunnable->ResetStop();
  r.pThread->Start(false);
}

bool IsRightsRefreshRunning() {
  const T_Refresh& r = Refresh();
  return r.pThread && r.pThread->IsRunning();
}
