#include "CalchubHarness.h"

#include <chrono>

#include "AbsNewsManager.h"
#include "Clock.h"
#include "QuoteServer.h"
#include "UiHop.h"
#include "Threads.h"

namespace calchubtest {
namespace {
const char16_t* kRecorderClass = u"CalchubTestRecorder";
}

CRecordingWindow::CRecordingWindow() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &CRecordingWindow::WndProc;
    wc.lpszClassName = kRecorderClass;
    // Room for the object pointer that WndProc reads from offset 0.
    wc.cbWndExtra = sizeof(void*);
    RegisterClassW(&wc);
  });
  m_hWnd = CreateWindowExW(0, kRecorderClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // Stored only after creation, so messages sent while the window is being made find a null
  // pointer and go to DefWindowProcW.
  SetWindowLongPtrW(m_hWnd, 0, reinterpret_cast<LONG_PTR>(this));
}

CRecordingWindow::~CRecordingWindow() {
  // Cleared first, so the messages DestroyWindow sends no longer reach an object that is being
  // destroyed.
  SetWindowLongPtrW(m_hWnd, 0, 0);
  DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CRecordingWindow::WndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<CRecordingWindow*>(GetWindowLongPtrW(h, 0));
  if (!self || m < WM_USER) return DefWindowProcW(h, m, w, l);
  T_Recorded r;
  r.uiMsg = m;
  r.wParam = w;
  r.lParam = l;
  // This is the thread running the procedure, which is the window's own, not the sender's.
  r.dwThread = GetCurrentThreadId();
  switch (m) {
    case kMsgAuthFailed:
    case kMsgLoginProgress:
    case kMsgServiceText: {
      // The receiver owns this string. Its text is copied before the delete, so tests must read
      // StrText; the recorded wParam no longer points to anything.
      auto* p = reinterpret_cast<CString*>(w);
      if (p) r.StrText = *p;
      delete p;
      break;
    }
    case kMsgChooseServer: {
      auto* p = reinterpret_cast<CArray<CServerState, CServerState&>*>(l);
      if (p)
        for (const CServerState& s : *p) r.aServers.push_back(s);  // the list stays the poster's
      break;
    }
    case kMsgMissingRight:
    case kMsgUserAction:
    case kMsgIndexRight:
      // Freed before the message is recorded or forwarded, so neither a forward nor a test may
      // follow this wParam.
      CalchubFree(reinterpret_cast<void*>(w));
      break;
    default:
      break;
  }
  {
    // The lock ends before the forward runs. A forward may therefore call Messages() or Count(),
    // which take the same non-recursive mutex.
    std::lock_guard<std::mutex> g(self->m_lock);
    self->m_aMessages.push_back(r);
  }
  if (self->m_Forward) self->m_Forward(r);
  // what the frame frees after handling
  switch (m) {
    // These payloads live until the forward has returned, so a forward may read them. Pointers
    // kept in the record are stale afterwards.
    case kMsgNewsList:
    case kMsgNewsItem: CalchubFree(reinterpret_cast<void*>(l)); break;
    case kMsgNewsContent:
    case kMsgSelectResult:
    case kMsgChooseStockStatus: CalchubFree(reinterpret_cast<void*>(w)); break;
    default: break;
  }
  return 0;
}

std::vector<T_Recorded> CRecordingWindow::Messages() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_aMessages;
}

std::vector<UINT> CRecordingWindow::Ids() const {
  std::lock_guard<std::mutex> g(m_lock);
  std::vector<UINT> out;
  for (const T_Recorded& r : m_aMessages) out.push_back(r.uiMsg);
  return out;
}

size_t CRecordingWindow::Count(UINT uiMsg) const {
  std::lock_guard<std::mutex> g(m_lock);
  size_t n = 0;
  for (const T_Recorded& r : m_aMessages) n += r.uiMsg == uiMsg;
  return n;
}

void CRecordingWindow::Clear() {
  std::lock_guard<std::mutex> g(m_lock);
  m_aMessages.clear();
}

CLoginWindowStandIn::CLoginWindowStandIn(CAbsCenterManager& center, std::function<void(const T_Recorded&)> then) {
  // Holds the center by reference, so the center must outlive any message this window handles. The
  // callback is copied and runs after the center has dealt with the message.
  SetForward([&center, then](const T_Recorded& r) {
    switch (r.uiMsg) {
      case kMsgService60C: center.OnLoginMsg60C(r.wParam); break;
      case kMsgService60D: center.OnLoginMsg60D(r.wParam); break;
      case kMsgService60E: center.OnLoginMsg60E(r.wParam); break;
      case kMsgService60F: center.OnLoginMsg60F(); break;
      case kMsgServerConnected: center.OnLoginMsg610(r.wParam); break;
      case kMsgService611: center.OnLoginMsg611(r.wParam); break;
      case kMsgService612: center.OnLoginMsg612(r.wParam, r.lParam); break;
      case kMsgService645: center.OnLoginMsg645(); break;
      case kMsgMarketsReady: center.SetLoginWindow(nullptr); break;
      default: break;
    }
    if (then) then(r);
  });
}

CFrameStandIn::CFrameStandIn(CAbsCenterManager& center) {
  SetForward([&center](const T_Recorded& r) {
    // Data notifications are tried first. A nonzero kind goes to DispatchDataNotify and skips the
    // switch; zero falls through to the service messages.
    if (int kind = calchub::KindOfMessage(r.uiMsg, r.wParam, r.lParam)) {
      center.DispatchDataNotify(kind, reinterpret_cast<CMerch*>(r.wParam), static_cast<int>(r.lParam));
      return;
    }
    switch (r.uiMsg) {
      case kMsgService60C: center.OnServiceMsg60C(r.wParam); break;
      case kMsgService60D: center.OnServiceMsg60D(r.wParam); break;
      case kMsgService60F: center.OnServiceMsg60F(); break;
      case kMsgServerConnected: center.OnServiceMsg610(r.wParam); break;
      case kMsgService611: center.OnServiceMsg611(r.wParam); break;
      case kMsgService612: center.OnServiceMsg612(r.wParam, r.lParam); break;
      case kMsgServiceText: center.OnServiceMsg61E(r.StrText); break;
      case kMsgService63C: center.OnServiceMsg63C(); break;
      default: break;
    }
  });
}

_ServerInfo QuoteServerEntry(uint16_t port, const char16_t* name) {
  _ServerInfo e;
  const char16_t* addr = u"127.0.0.1";
  // Copies at most 63 characters, so a longer address or name is cut.
  for (int i = 0; addr[i] && i < 63; ++i) e.wszAddr[i] = addr[i];
  for (int i = 0; name[i] && i < 63; ++i) e.wszName[i] = name[i];
  e.iPort = port;
  return e;
}

bool LogInToQuoteServers(CAbsCenterManager& center, const std::vector<peers::QuoteServer*>& servers,
                         CFrameStandIn& frame, const CProxyInfo& via) {
  CArray<_ServerInfo, _ServerInfo&> list;
  for (peers::QuoteServer* s : servers) {
    // The list's Add takes a non-const reference, so the entry needs a named variable.
    _ServerInfo e = QuoteServerEntry(s->Port());
    list.Add(e);
  }
  // The frame is set before connecting, so it is in place when the first messages come.
  center.SetMainWnd(frame.Handle());
  center.SetQuoteServers(list);
  center.SetQuoteLogin(u"du.lan", u"pw-4410", u"channel-3");
  center.BeginQuoteConnect();
  if (!center.ConnectQuoteServers(via)) return false;
  // Waits for a count of exactly 1, so the frame must not have recorded a kMsgMarketsReady before;
  // with one already there, this would return true at once.
  return CCalchubHarness::PumpUntil([&] { return frame.Count(kMsgMarketsReady) == 1; }, 30000);
}

bool NewsEngineConnected(CAbsCenterManager& center, int count) {
  CAbsNewsManager* engine = center.GetThirdObject();
  if (!engine) return false;
  CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
  engine->GetNewsCommunicationList(list);
  int connected = 0;
  for (CAbsNewsCommnunicationShow* s : list) {
    // Reset for each entry, so a null one counts as not connected.
    long on = 0, port = 0;
    unsigned long seconds = 0;
    CString address;
    if (s) s->GetNewsServerSummary(on, address, port, seconds);
    if (on) ++connected;
  }
  return connected >= count;
}

CCalchubHarness::CCalchubHarness() : m_dwUiThread(GetCurrentThreadId()) {
  calchub::SetThreadCheck(true);
  m_pCenter.reset(static_cast<CCenterManager*>(GetCenterManagerObj(1)));
}

CCalchubHarness::~CCalchubHarness() {
  // The center goes first, then the messages still queued for this thread are delivered.
  m_pCenter.reset();
  PumpPending();
}

void CCalchubHarness::OnWorker(const std::function<void()>& f) {
  std::thread t(f);
  // The calling thread blocks without pumping, so f must not wait for a message to be handled
  // there. An exception leaving f would end the process.
  t.join();
}

void CCalchubHarness::PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

bool CCalchubHarness::PumpUntil(const std::function<bool()>& pred, uint32_t timeoutMs) {
  // the limit runs in real time at the clock's speed: a predicate that moves the clock on does not
  // shorten it
  const auto deadline = std::chrono::steady_clock::now() + qtclock::ToReal(timeoutMs);
  for (;;) {
    PumpPending();
    if (pred()) return true;
    // One last look covers a condition that came true since the check above. Even a limit of 0
    // pumps once and tests the predicate.
    if (std::chrono::steady_clock::now() >= deadline) return pred();
    // New input ends the wait early. The 20 ms cap is for predicates that change without a
    // message, such as a counter set by another thread.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

}  // namespace calchubtest

namespace calchubtest {

CHeldQuoteAnswers::CHeldQuoteAnswers(peers::QuoteServer& server, std::string code)
    : m_Server(server), m_StrCode(std::move(code)) {
  m_Server.SetResponder([this](const peers::QuoteRequest& r, std::vector<std::string>& packets) {
    // Requests with another command or without the code get false and are neither counted nor
    // held.
    if (r.command != 207 || r.body.find(m_StrCode) == std::string::npos) return false;
    std::vector<std::string> answer = m_Server.Respond(r);  // the market as it stands when asked
    std::lock_guard<std::mutex> g(m_Lock);
    // Counts held and directly answered requests alike.
    ++m_iAsked;
    if (m_bHolding)
      m_aHeld.insert(m_aHeld.end(), answer.begin(), answer.end());
    else
      packets = std::move(answer);
    return true;
  });
}

// The responder captures this object, so it has to be removed before the members go.
CHeldQuoteAnswers::~CHeldQuoteAnswers() { m_Server.SetResponder(nullptr); }

int CHeldQuoteAnswers::Asked() const {
  std::lock_guard<std::mutex> g(m_Lock);
  return m_iAsked;
}

size_t CHeldQuoteAnswers::Held() const {
  std::lock_guard<std::mutex> g(m_Lock);
  // Counts packets, not requests; one request can add several.
  return m_aHeld.size();
}

void CHeldQuoteAnswers::Release() {
  std::lock_guard<std::mutex> g(m_Lock);
  // Done under the lock the responder takes, so a request coming in now waits until the held
  // packets are pushed, in the order they were collected. A second call finds the list empty and
  // pushes nothing.
  m_bHolding = false;
  for (const std::string& p : m_aHeld) m_Server.Push(p);
  m_aHeld.clear();
}

}  // namespace calchubtest
