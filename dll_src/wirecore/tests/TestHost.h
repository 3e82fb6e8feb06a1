// The host's side of the engine in tests: records every callback, owns every
// message it is handed, and can run a hook inside OnServerResponse.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CommManager.h"
#include "LoopbackServer.h"
#include "MmiReqQuote.h"
#include "QuoteServer.h"

namespace wctest {

// Callbacks append to two lists under one mutex, and the query methods take the same mutex, so a
// test can poll through WaitFor while another thread is still delivering. OnServerConnected logs
// in by itself when both autoAuth and manager are set, so manager has to be assigned before
// autoAuth is turned on. Messages stay in the response list after delivery, which lets a test look
// at them by type or serial long afterwards.
struct Event {
  enum Kind { ServiceUp, ServiceDown, Connected, Disconnected, Silent } kind;
  long a;
  long b;
};

struct Response {
  long serial;
  long serverId;
  std::unique_ptr<CMmiCommBase> msg;
};

class Host : public CCommManagerNotify {
 public:
  ~Host() override = default;

  void OnDataServiceConnected(long id) override { Add({Event::ServiceUp, id, 0}); }
  void OnDataServiceDisconnected(long id) override { Add({Event::ServiceDown, id, 0}); }
  void OnServerConnected(long id) override {
    Add({Event::Connected, id, 0});
    if (autoAuth && manager) Authenticate(id);
  }
  // b: the responses handed over before the report
  void OnServerDisconnected(long id) override { Add({Event::Disconnected, id, static_cast<long>(ResponseCount())}); }
  void OnServerLongTimeNoRecvData(long id, E_ReConnectType r) override { Add({Event::Silent, id, r}); }
  void OnServerResponse(long serial, long server, CMmiCommBase* msg) override {
    std::function<void(long, long, CMmiCommBase*)> h;
    {
      // The hook is copied under the lock and called after its release, so it may use the queries
      // or SetHook without locking the same mutex twice.
      std::lock_guard<std::mutex> g(m);
      h = hook;
    }
    // At this point the message is not yet in the responses, so ResponseCount inside the hook
    // leaves it out. The hook must not delete it, because the next step takes ownership.
    if (h) h(serial, server, msg);
    std::lock_guard<std::mutex> g(m);
    responses.push_back({serial, server, std::unique_ptr<CMmiCommBase>(msg)});
  }

  unsigned long Authenticate(long id) {
    CMmiReqAuth auth;
    auth.m_uiUserId = 7;
    auth.m_StrUserName = u"tester";
    auth.m_StrUserPwd = u"secret-pw";
    T_RequestRet ret;
    return manager->RequestCommData(&auth, ret, id);
  }

  // The b of the n-th event of a kind (0 first), -1 when there is none.
  long EventValue(Event::Kind k, int n) {
    std::lock_guard<std::mutex> g(m);
    // The right side of && runs only for a matching kind, so n counts matches and not events: n =
    // 1 passes over the first match and returns the second.
    for (const Event& e : events)
      if (e.kind == k && n-- == 0) return e.b;
    return -1;
  }
  // Where the first response with the serial came, -1 when none did.
  long ResponseIndex(long serial) {
    std::lock_guard<std::mutex> g(m);
    for (size_t i = 0; i < responses.size(); ++i)
      if (responses[i].serial == serial) return static_cast<long>(i);
    return -1;
  }
  int Count(Event::Kind k, long a = -1) {
    std::lock_guard<std::mutex> g(m);
    int n = 0;
    // A negative a matches any id, so Count(Connected) counts all connections and Count(Connected,
    // 3) those of server 3.
    for (const Event& e : events) n += (e.kind == k && (a < 0 || e.a == a)) ? 1 : 0;
    return n;
  }
  size_t ResponseCount() {
    std::lock_guard<std::mutex> g(m);
    return responses.size();
  }
  int CountType(E_CommType type) {
    std::lock_guard<std::mutex> g(m);
    int n = 0;
    for (const Response& r : responses) n += r.msg->m_eCommType == type ? 1 : 0;
    return n;
  }
  // The first response of the type that came with the serial (serial < 0: any).
  template <class T>
  T* Find(E_CommType type, long serial = -1) {
    // The returned pointer stays valid as the list grows, because the vector moves its unique_ptrs
    // and not the messages. A first match of another class than T gives null.
    std::lock_guard<std::mutex> g(m);
    for (Response& r : responses)
      if (r.msg->m_eCommType == type && (serial < 0 || r.serial == serial)) return dynamic_cast<T*>(r.msg.get());
    return nullptr;
  }
  std::vector<E_CommType> Types() {
    std::lock_guard<std::mutex> g(m);
    std::vector<E_CommType> v;
    for (const Response& r : responses) v.push_back(r.msg->m_eCommType);
    return v;
  }
  void SetHook(std::function<void(long, long, CMmiCommBase*)> h) {
    std::lock_guard<std::mutex> g(m);
    hook = std::move(h);
  }

  CCommManager* manager = nullptr;
  std::atomic<bool> autoAuth{false};
  // Guards events, responses and hook. The manager pointer is not covered.
  std::mutex m;
  std::vector<Event> events;
  std::vector<Response> responses;
  std::function<void(long, long, CMmiCommBase*)> hook;

 private:
  void Add(Event e) {
    std::lock_guard<std::mutex> g(m);
    events.push_back(e);
  }
};

inline _ServerInfo Entry(int port, const char16_t* addr = u"127.0.0.1", const char16_t* name = u"peer") {
  _ServerInfo e;
  // At most 63 characters are copied and no terminator is written here.
  for (int i = 0; addr[i] && i < 63; ++i) e.wszAddr[i] = addr[i];
  for (int i = 0; name[i] && i < 63; ++i) e.wszName[i] = name[i];
  e.iPort = port;
  return e;
}

inline bool WaitFor(const std::function<bool()>& pred, int ms = 10000) { return peers::LoopbackServer::WaitFor(pred, ms); }

}  // namespace wctest
