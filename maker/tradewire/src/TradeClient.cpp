#include "TradeClient.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "SocketClient.h"
#include "TradeFrame.h"
#include "TradeService.h"

using namespace tradeframe;

namespace {

// Thread contract: requests from any thread take m_sendLock only; the socket's
// main thread (or the in-process worker) decodes answers and raises the sink
// under m_notifyLock; Connect, Disconnect and Release run on the owner thread.
class TradeClientImpl final : public CTradeClient, public CSocketNotify {
 public:
  explicit TradeClientImpl(CTradeSimulator* sim) : m_sim(sim) {}
  ~TradeClientImpl() override { Disconnect(); }

  int Connect(const CString& address, int port, bool useProxy, const CProxyInfo* proxy) override {
    Disconnect();
    m_inbuf.clear();
    m_lostReported = false;
    if (m_sim) {
      m_service = std::make_unique<CTradeService>(*m_sim, nullptr);
      m_stop = false;
      m_connected = true;
      m_worker = std::thread([this] { WorkerMain(); });
      Enqueue(std::string());  // the worker announces the connection
      return 1;
    }
    if (address.IsEmpty() || port <= 0 || port > 65535) return 0;
    m_socket = std::make_unique<CSocketClient>(*this);
    if (!m_socket->Construct()) {
      m_socket.reset();
      return 0;
    }
    if (useProxy && proxy) m_socket->SetProxy(*proxy);
    m_socket->ConnectServer(address, port);
    return 1;
  }

  void Disconnect() override {
    m_connected = false;
    if (m_socket) {
      m_socket->DisConnect();
      m_socket.reset();
    }
    if (m_worker.joinable()) {
      {
        std::lock_guard<std::mutex> g(m_queueLock);
        m_stop = true;
      }
      m_queueWake.notify_all();
      m_worker.join();
      m_queue.clear();
    }
  }

  int QueryCounterpartIds(const T_TradeCounterpartReq* r) override { return SendRec(kReqCounterpart, r); }
  int Login(const T_TradeLoginReq* r) override { return SendRec(kReqLogin, r); }
  int Logout(const CString& account, const CString& s1, const CString& s2) override {
    T_TradeCounterpartReq r;
    r.account = account;
    r.sessionText1 = s1;
    r.sessionText2 = s2;
    return SendRec(kReqLogout, &r);
  }
  int QueryAccountInfo(const T_TradeAccountReq* r) override { return SendRec(kReqAccount, r); }
  int QueryCommodityInfo(const T_TradeCommodityReq* r) override { return SendRec(kReqCommodity, r); }
  int SubmitOrder(const T_TradeOpenOrderRequest* r) override { return SendRec(kReqSubmit, r); }
  int CancelLimitOrder(const T_TradeCancelLimitReq* r) override { return SendRec(kReqCancelLimit, r); }
  int QueryLimitOrders(const T_TradeOrderListReq* r) override { return SendRec(kReqLimitOrders, r); }
  int QueryLimitOrdersEx(const T_TradeOrderListReq* r) override { return SendRec(kReqLimitOrdersEx, r); }
  int QueryClosedOrders(const T_TradeClosedOrderReq* r) override { return SendRec(kReqClosedOrders, r); }
  int QueryPositionDetails(const T_TradePositionReq* r) override { return SendRec(kReqDetails, r); }
  int QueryPositionSummary(const T_TradePositionSummaryReq* r) override { return SendRec(kReqSummary, r); }
  int QueryQuotes(const T_TradeQuoteReq* r) override { return SendRec(kReqQuotes, r); }
  int ModifyStopOrder(const T_TradeStopOrderRequest* r) override { return SendRec(kReqModifyStop, r); }
  int CancelStopOrder(const T_TradeCancelStopReq* r) override { return SendRec(kReqCancelStop, r); }
  int ChangePassword(const T_TradeChangePwdReq* r) override { return SendRec(kReqChangePwd, r); }

  void Release() override {
    {
      std::lock_guard<std::recursive_mutex> g(m_notifyLock);
      m_notify = nullptr;
    }
    delete this;
  }

  void SetNotifyer(CTradeNotify* notify) override {
    std::lock_guard<std::recursive_mutex> g(m_notifyLock);
    m_notify = notify;
  }

 private:
  template <class T>
  int SendRec(uint16_t kind, const T* r) {
    if (!r) return 0;
    Writer w;
    Put(w, *r);
    return SendFrame(kind, w);
  }

  int SendFrame(uint16_t kind, const Writer& w) {
    std::lock_guard<std::mutex> g(m_sendLock);
    if (!m_connected) return 0;
    uint32_t serial = ++m_serial;
    if (serial == 0) serial = ++m_serial;
    const std::string frame = w.Finish(kind, serial);
    if (m_sim) {
      Enqueue(frame);
      return 1;
    }
    if (!m_socket) return 0;
    CDataStream& s = m_socket->GetSendStream();
    if (s.Write(reinterpret_cast<const signed char*>(frame.data()), static_cast<long>(frame.size())) < 0) return 0;
    m_socket->WakeSender();
    return 1;
  }

  // CSocketNotify, on the socket's main thread.
  void OnSocketConnected() override {
    m_connected = true;
    Raise([](CTradeNotify& n) { n.OnRespConnected(); });
  }

  void OnSocketRecvOneOrMore() override {
    CDataStream& s = m_socket->GetRecvStream();
    s.Lock();
    const long n = s.GetValidDataLength();
    if (n > 0) {
      m_inbuf.append(reinterpret_cast<const char*>(s.Ptr()), static_cast<size_t>(n));
      s.Skip(n);
    }
    s.UnLock();
    DrainFrames();
  }

  void OnSocketError() override { Lost(); }

  void Lost() {
    m_connected = false;
    if (m_lostReported.exchange(true)) return;
    Raise([](CTradeNotify& n) { n.OnRespDisconnected(); });
  }

  void DrainFrames() {
    for (;;) {
      size_t size = 0;
      uint16_t kind = 0;
      uint32_t serial = 0;
      const Cut cut = CutFrame(m_inbuf, size, kind, serial);
      if (cut == Cut::Partial) return;
      if (cut == Cut::Bad || !Dispatch(kind, m_inbuf.data() + kHeadSize, size - kHeadSize)) {
        // a length-prefixed stream cannot be resynchronised: report and drop the connection
        m_inbuf.clear();
        T_TradeStatusInfo info;
        info.value1 = -1;
        info.text1 = u"交易服务器应答格式错误";
        Raise([&](CTradeNotify& n) { n.OnRespStatusInfo(info); });
        // DisConnect, not TryToDisConnect: after the stop flags alone the socket's main
        // thread finds its read/write thread ended and reports the connection again
        if (m_socket) m_socket->DisConnect();
        Lost();
        return;
      }
      m_inbuf.erase(0, size);
    }
  }

  template <class T, class F>
  bool DecodeRec(Reader& rd, F call) {
    T rec;
    if (!Get(rd, rec) || !rd.AtEnd()) return false;
    Raise([&](CTradeNotify& n) { call(n, rec); });
    return true;
  }

  template <class T, class F>
  bool DecodeList(Reader& rd, F call) {
    std::vector<T> list;
    if (!GetList(rd, list) || !rd.AtEnd()) return false;
    Raise([&](CTradeNotify& n) { call(n, list); });
    return true;
  }

  bool Dispatch(uint16_t kind, const char* body, size_t size) {
    Reader rd(body, size);
    using R = T_TradeResult;
    switch (kind - kAnswerBase) {
      case kEvtStatus: return DecodeRec<T_TradeStatusInfo>(rd, [](CTradeNotify& n, auto& r) { n.OnRespStatusInfo(r); });
      case kEvtLogin:
        return DecodeRec<T_TradeLoginAnswer>(rd, [](CTradeNotify& n, auto& r) { n.OnRespLoginAnswer(r); });
      case kEvtLogout: return DecodeRec<R>(rd, [](CTradeNotify& n, auto& r) { n.OnRespLogoutAnswer(r); });
      case kEvtAccount:
        return DecodeRec<T_TradeAccountInfo>(rd, [](CTradeNotify& n, auto& r) { n.OnRespAccountInfo(r); });
      case kEvtCommodities:
        return DecodeList<T_TradeCommodity>(rd, [](CTradeNotify& n, auto& l) { n.OnRespCommodities(l); });
      case kEvtOrder: return DecodeRec<R>(rd, [](CTradeNotify& n, auto& r) { n.OnRespOrderResult(r); });
      case kEvtCancelLimit: return DecodeRec<R>(rd, [](CTradeNotify& n, auto& r) { n.OnRespCancelLimit(r); });
      case kEvtLimitOrders:
        return DecodeList<T_TradeLimitOrder>(rd, [](CTradeNotify& n, auto& l) { n.OnRespLimitOrders(l); });
      case kEvtLimitOrdersEx:
        return DecodeList<T_TradeLimitOrder>(rd, [](CTradeNotify& n, auto& l) { n.OnRespLimitOrdersEx(l); });
      case kEvtClosed:
        return DecodeList<T_TradeClosedOrder>(rd, [](CTradeNotify& n, auto& l) { n.OnRespClosedOrders(l); });
      case kEvtDetails:
        return DecodeList<T_TradePositionDetail>(rd, [](CTradeNotify& n, auto& l) { n.OnRespPositionDetails(l); });
      case kEvtSummary:
        return DecodeList<T_TradePositionSummary>(rd, [](CTradeNotify& n, auto& l) { n.OnRespPositionSummary(l); });
      case kEvtCounterpart:
        return DecodeList<T_TradeCounterpartId>(rd, [](CTradeNotify& n, auto& l) { n.OnRespCounterpartIds(l); });
      case kEvtQuotes: return DecodeList<T_TradeQuote>(rd, [](CTradeNotify& n, auto& l) { n.OnRespQuotes(l); });
      case kEvtModifyStop: return DecodeRec<R>(rd, [](CTradeNotify& n, auto& r) { n.OnRespModifyStop(r); });
      case kEvtCancelStop: return DecodeRec<R>(rd, [](CTradeNotify& n, auto& r) { n.OnRespCancelStop(r); });
      case kEvtChangePwd: return DecodeRec<R>(rd, [](CTradeNotify& n, auto& r) { n.OnRespChangePwd(r); });
      case kEvtNotice: return DecodeRec<R>(rd, [](CTradeNotify& n, auto& r) { n.OnRespServerNotice(&r); });
      default: return false;
    }
  }

  template <class F>
  void Raise(F f) {
    std::lock_guard<std::recursive_mutex> g(m_notifyLock);
    if (m_notify) f(*m_notify);
  }

  // In-process mode: the worker answers the queued frames through the service.
  void Enqueue(std::string frame) {
    {
      std::lock_guard<std::mutex> g(m_queueLock);
      m_queue.push_back(std::move(frame));
    }
    m_queueWake.notify_one();
  }

  void WorkerMain() {
    for (;;) {
      std::string frame;
      {
        std::unique_lock<std::mutex> g(m_queueLock);
        m_queueWake.wait(g, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) return;
        frame = std::move(m_queue.front());
        m_queue.pop_front();
      }
      if (frame.empty()) {
        Raise([](CTradeNotify& n) { n.OnRespConnected(); });
        continue;
      }
      size_t size = 0;
      uint16_t kind = 0;
      uint32_t serial = 0;
      if (CutFrame(frame, size, kind, serial) != Cut::Whole) continue;
      for (const std::string& answer : m_service->Handle(kind, serial, frame.data() + kHeadSize, size - kHeadSize)) {
        m_inbuf += answer;
        DrainFrames();
      }
    }
  }

  CTradeSimulator* m_sim;
  std::unique_ptr<CSocketClient> m_socket;
  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_lostReported{false};
  std::string m_inbuf;  // answer bytes not yet a whole frame; only the receiving thread

  std::mutex m_sendLock;  // one frame at a time into the send stream
  uint32_t m_serial = 0;  // under m_sendLock

  std::recursive_mutex m_notifyLock;
  CTradeNotify* m_notify = nullptr;  // under m_notifyLock

  std::unique_ptr<CTradeService> m_service;
  std::thread m_worker;
  std::mutex m_queueLock;
  std::condition_variable m_queueWake;
  std::deque<std::string> m_queue;  // under m_queueLock
  bool m_stop = false;              // under m_queueLock
};

}  // namespace

CTradeClient* CreateTradeClient() { return new TradeClientImpl(nullptr); }

CTradeClient* CreateInProcessTradeClient(CTradeSimulator* sim) { return sim ? new TradeClientImpl(sim) : nullptr; }
