// The hourly rights refresh: from the start of the user's work after log-in
// to log-out, one worker asks the sign-on service for the user's
// subscriptions once an hour (the first time an hour after the start).
#pragma once

#include "ShareThread.h"
#include "WinDef.h"

namespace auth {
class iSignonGate;
}

namespace rightsReqNspace {

class ReqRightsRunable : public shareThread::Runnable {
 public:
  explicit ReqRightsRunable(auth::iSignonGate* pGate);
  ~ReqRightsRunable() override;
  ReqRightsRunable(const ReqRightsRunable&) = delete;
  ReqRightsRunable& operator=(const ReqRightsRunable&) = delete;
  // Waits an hour for the stop event, asks, and waits again; ends once the
  // event is set.
  void Run() override;
  void SetStop() { ::SetEvent(m_hStop); }
  void ResetStop() { ::ResetEvent(m_hStop); }
  auth::iSignonGate* GetGate() const { return m_pGate; }

  static constexpr DWORD kIntervalMs = 3600000;

 private:
  auth::iSignonGate* m_pGate;
  HANDLE m_hStop;  // manual reset, created not set
};

}  // namespace rightsReqNspace

// Starts (true) the refresh over the document's sign-on interface (nothing
// without a document or a loaded sign-on library) or stops (false) whatever
// runs, waiting for the worker to end.
void StartRightsRefresh(bool bStart);
// Whether the worker runs (tests and the frame's state).
bool IsRightsRefreshRunning();
