// The sign-on client's request queue, its worker thread and the HTTP
// exchange of one request.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "SignonGate.h"
#include "Sync.h"
#include "UserAuthParser.h"
#include "WinHttp.h"

namespace auth {

struct T_AuthRequest {
  int32_t code = 0;
  std::u16string url;
  std::string document;  // JSON; its "cmd" members become the form body
  std::u16string headers;
  std::string extra;
};

// The log-in parameters the later requests read (GBK), and the base address.
struct T_LoginParams {
  std::u16string baseUrl;
  std::string mobile, pwd, channelType, orgCode, deviceToken;
};

class CByteBuffer {
 public:
  CByteBuffer() = default;
  ~CByteBuffer() { delete[] m_data; }
  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;
  bool Append(const void* data, long n);
  bool Reserve(size_t size);
  const char* Data() const { return m_data; }
  size_t Length() const { return m_length; }
  size_t Capacity() const { return m_capacity; }

 private:
  char* m_data = nullptr;
  size_t m_capacity = 0;
  size_t m_quantum = 1024;
  size_t m_length = 0;
};

// One exchange: a new session, connection and request each time.
class CWinHttpRequest {
 public:
  CWinHttpRequest() = default;
  ~CWinHttpRequest() { Close(); }
  CWinHttpRequest(const CWinHttpRequest&) = delete;
  CWinHttpRequest& operator=(const CWinHttpRequest&) = delete;
  // Why the last Open or SendAndReceive failed.
  enum class Failure { None, Unreachable, TooLarge, Other };

  bool Open(const std::u16string& url);
  bool SendAndReceive(const std::u16string& headers, const std::string& body, CByteBuffer& answer);
  Failure LastFailure() const { return m_failure; }
  // The sink's message for a failure.
  static const char16_t* FailureText(Failure f);
  void Close();
  // From another thread: ends a send or receive in progress.
  void Abort();

  // Per exchange, on the layer's clock.
  static constexpr int kConnectTimeoutMs = 15000;
  static constexpr int kSendTimeoutMs = 30000;
  static constexpr int kReceiveTimeoutMs = 30000;
  // The whole exchange, however slowly the answer trickles in.
  static constexpr int kExchangeLimitMs = 90000;
  // A longer answer fails the exchange.
  static constexpr size_t kMaxAnswerBytes = 32u << 20;

 private:
  void Fail(DWORD dwError);

  Failure m_failure = Failure::None;
  std::mutex m_lock;
  HINTERNET m_session = nullptr;
  HINTERNET m_connect = nullptr;
  HINTERNET m_request = nullptr;
};

class CClientNet {
 public:
  explicit CClientNet(CUserAuthParser* store);
  ~CClientNet();
  CClientNet(const CClientNet&) = delete;
  CClientNet& operator=(const CClientNet&) = delete;

  bool Start(const std::u16string& baseUrl, const std::vector<int32_t>& list);
  void Stop();
  void PushRequest(const T_AuthRequest& request);
  bool PopRequest(T_AuthRequest& request);
  void SetNotify(iSignonGateNotify* pNotify) { m_notify = pNotify; }

  T_LoginParams GetParams();
  void SetLoginParams(const std::string& mobile, const std::string& pwd, const std::string& orgCode,
                      const std::string& deviceToken, const std::string& channelType);
  CUserAuthParser* Store() const { return m_store; }
  // Requests waiting to be sent.
  size_t QueuedRequestCount();

  // The "cmd" members of the document as a form body, keys in byte order,
  // values percent-encoded.
  static std::string FlattenCmdToForm(const T_AuthRequest& request);
  // The longest Stop waits before it ends an exchange in progress.
  static constexpr DWORD kStopWaitMs = 120000;

 private:
  static DWORD WINAPI HttpWorkerThread(LPVOID self);
  void WorkerLoop();
  void Dispatch(iSignonGateNotify* sink, const T_AuthRequest& request, bool failed, const char* answer,
                std::u16string& message);

  CUserAuthParser* m_store;
  std::atomic<iSignonGateNotify*> m_notify{nullptr};
  std::mutex m_paramsLock;
  T_LoginParams m_params;
  std::vector<int32_t> m_list;
  std::mutex m_queueLock;
  std::deque<T_AuthRequest> m_queue;
  HANDLE m_wakeEvent = nullptr;
  HANDLE m_thread = nullptr;
  std::atomic<bool> m_stop{true};
  std::mutex m_exchangeLock;
  CWinHttpRequest* m_exchange = nullptr;  // the worker's exchange in progress
};

}  // namespace auth
