#include "ClientNet.h"

#include "AfxTime.h"
#include "LastError.h"
#include "Threads.h"
#include "TextCoding.h"
#include "TraceLog.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace auth {

namespace {

// RFC 3986 unreserved characters stay, every other byte becomes %XX.
std::string PercentEncode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The request's path for the trace (the part after the host), never a body.
std::u16string TracePath(const std::u16string& url) {
  size_t scheme = url.find(u"://");
  size_t slash = url.find(u'/', scheme == std::u16string::npos ? 0 : scheme + 3);
  std::u16string path = slash == std::u16string::npos ? u"/" : url.substr(slash);
  return path.substr(0, path.find(u'?'));
}

}  // namespace

// ---- CByteBuffer ----

bool CByteBuffer::Append(const void* data, long n) {
  if (n <= 0 || !data) return false;
  size_t add = static_cast<size_t>(n);
  // at least doubled: appending piece by piece does not copy everything on every piece
  if (m_capacity < m_length + add && !Reserve(std::max(m_length + add, m_capacity * 2))) return false;
  std::memcpy(m_data + m_length, data, add);
  m_length += add;
  return true;
}

bool CByteBuffer::Reserve(size_t size) {
  if (size == 0) return false;
  size_t q = m_quantum < 1 ? 1 : m_quantum > 4096 ? 4096 : m_quantum;
  if (size % q) size += q - size % q;
  char* block = new (std::nothrow) char[size];
  if (!block) return false;
  if (m_length) std::memcpy(block, m_data, m_length);
  delete[] m_data;
  m_data = block;
  m_capacity = size;
  return true;
}

// ---- CWinHttpRequest ----

void CWinHttpRequest::Fail(DWORD dwError) {
  m_failure = dwError == ERROR_WINHTTP_CANNOT_CONNECT || dwError == ERROR_WINHTTP_NAME_NOT_RESOLVED
                  ? Failure::Unreachable
                  : Failure::Other;
}

const char16_t* CWinHttpRequest::FailureText(Failure f) {
  switch (f) {
    case Failure::Unreachable: return kSignonUnreachable;
    case Failure::TooLarge: return kSignonAnswerTooLarge;
    default: return kSignonExchangeFailed;
  }
}

bool CWinHttpRequest::Open(const std::u16string& url) {
  Close();
  m_failure = Failure::Other;
  WCHAR host[512] = {}, path[512] = {};
  URL_COMPONENTS uc{};
  uc.dwStructSize = sizeof uc;
  uc.lpszHostName = host;
  uc.dwHostNameLength = 512;
  uc.lpszUrlPath = path;
  uc.dwUrlPathLength = 512;
  if (!WinHttpCrackUrl(url.c_str(), 0, 0, &uc)) return false;
  DWORD flags = WINHTTP_FLAG_REFRESH | (uc.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
  std::lock_guard<std::mutex> g(m_lock);
  m_session = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (!m_session) return false;
  WinHttpSetTimeouts(m_session, 0, kConnectTimeoutMs, kSendTimeoutMs, kReceiveTimeoutMs);
  qtnet::SetExchangeTimeLimit(m_session, kExchangeLimitMs);
  m_connect = WinHttpConnect(m_session, host, uc.nPort, 0);
  if (!m_connect) return false;
  m_request = WinHttpOpenRequest(m_connect, u"POST", path, nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                 flags);
  if (m_request) m_failure = Failure::None;
  return m_request != nullptr;
}

bool CWinHttpRequest::SendAndReceive(const std::u16string& headers, const std::string& body, CByteBuffer& answer) {
  HINTERNET r;
  {
    std::lock_guard<std::mutex> g(m_lock);
    r = m_request;
  }
  m_failure = Failure::Other;
  if (!r) return false;
  DWORD len = static_cast<DWORD>(body.size());
  if (!WinHttpSendRequest(r, headers.c_str(), static_cast<DWORD>(-1), len ? const_cast<char*>(body.data()) : nullptr,
                          len, len, 0) ||
      !WinHttpReceiveResponse(r, nullptr)) {
    Fail(GetLastError());
    return false;
  }
  std::string text;
  const qtnet::AnswerRead read = qtnet::ReadAnswerBody(r, kMaxAnswerBytes, text);
  if (read != qtnet::AnswerRead::Ok) {
    m_failure = read == qtnet::AnswerRead::TooLarge ? Failure::TooLarge : Failure::Other;
    return false;
  }
  if (!text.empty() && !answer.Append(text.data(), static_cast<long>(text.size()))) return false;
  m_failure = Failure::None;
  return true;
}

void CWinHttpRequest::Close() {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_request) WinHttpCloseHandle(m_request);
  if (m_connect) WinHttpCloseHandle(m_connect);
  if (m_session) WinHttpCloseHandle(m_session);
  m_request = m_connect = m_session = nullptr;
}

void CWinHttpRequest::Abort() {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_request) WinHttpCloseHandle(m_request);
  m_request = nullptr;
}

// ---- CClientNet ----

CClientNet::CClientNet(CUserAuthParser* store) : m_store(store) {}

CClientNet::~CClientNet() { Stop(); }

bool CClientNet::Start(const std::u16string& baseUrl, const std::vector<int32_t>& list) {
  {
    std::lock_guard<std::mutex> g(m_paramsLock);
    m_params.baseUrl = baseUrl;
    m_list = list;
  }
  if (!m_wakeEvent) m_wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  {
    // requests queued before the start (or left by a stop) go out now
    std::lock_guard<std::mutex> g(m_queueLock);
    if (!m_queue.empty() && m_wakeEvent) SetEvent(m_wakeEvent);
  }
  if (!m_thread) {
    m_stop = false;
    m_thread = CreateThread(nullptr, 0, &CClientNet::HttpWorkerThread, this, 0, nullptr);
  }
  return true;
}

void CClientNet::PushRequest(const T_AuthRequest& request) {
  std::lock_guard<std::mutex> g(m_queueLock);
  m_queue.push_back(request);
  if (m_wakeEvent) SetEvent(m_wakeEvent);
}

bool CClientNet::PopRequest(T_AuthRequest& request) {
  HANDLE wake = m_wakeEvent;
  if (wake) WaitForSingleObject(wake, INFINITE);
  std::lock_guard<std::mutex> g(m_queueLock);
  if (m_queue.empty()) return false;
  request = m_queue.front();
  m_queue.pop_front();
  if (m_queue.empty() && m_wakeEvent) ResetEvent(m_wakeEvent);
  return true;
}

size_t CClientNet::QueuedRequestCount() {
  std::lock_guard<std::mutex> g(m_queueLock);
  return m_queue.size();
}

T_LoginParams CClientNet::GetParams() {
  std::lock_guard<std::mutex> g(m_paramsLock);
  return m_params;
}

void CClientNet::SetLoginParams(const std::string& mobile, const std::string& pwd, const std::string& orgCode,
                                const std::string& deviceToken, const std::string& channelType) {
  std::lock_guard<std::mutex> g(m_paramsLock);
  m_params.mobile = mobile;
  m_params.pwd = pwd;
  m_params.orgCode = orgCode;
  m_params.deviceToken = deviceToken;
  m_params.channelType = channelType;
}

void CClientNet::Stop() {
  {
    std::lock_guard<std::mutex> g(m_queueLock);
    while (!m_queue.empty() && m_queue.front().code != 4) m_queue.pop_front();
    if (m_queue.empty()) m_stop = true;
  }
  if (m_wakeEvent) SetEvent(m_wakeEvent);
  if (m_thread) {
    if (WaitForSingleObject(m_thread, kStopWaitMs) != WAIT_OBJECT_0) {
      // An exchange that outlasts every time-out is cut short.
      m_stop = true;
      std::lock_guard<std::mutex> g(m_exchangeLock);
      if (m_exchange) m_exchange->Abort();
    }
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  if (m_wakeEvent) {
    CloseHandle(m_wakeEvent);
    m_wakeEvent = nullptr;
  }
}

DWORD WINAPI CClientNet::HttpWorkerThread(LPVOID self) {
  qtbase::SetThreadName(static_cast<DWORD>(-1), "SignonGate");
  static_cast<CClientNet*>(self)->WorkerLoop();
  return 1;
}

std::string CClientNet::FlattenCmdToForm(const T_AuthRequest& request) {
  Json::Value root;
  if (!CUserAuthParser::ParseJson(request.document.c_str(), root) || !root.isObject() || !root.isMember("cmd"))
    return {};
  const Json::Value& cmd = root["cmd"];
  if (!cmd.isObject()) return {};
  std::string out;
  Json::Value::Members names = cmd.getMemberNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const Json::Value& v = cmd[names[i]];
    std::string value;
    bool write = true;
    switch (v.type()) {
      case Json::intValue: value = std::to_string(v.asInt64()); break;
      case Json::uintValue: value = std::to_string(v.asUInt64()); break;
      case Json::booleanValue: value = v.asBool() ? "1" : "0"; break;
      case Json::stringValue: value = v.asString(); break;
      case Json::realValue: {
        double d = v.asDouble();
        value = (d > -9.2e18 && d < 9.2e18) ? std::to_string(static_cast<long long>(d)) : "0";
        break;
      }
      default: write = false; break;
    }
    if (write) out += PercentEncode(names[i]) + "=" + PercentEncode(value);
    if (i + 1 < names.size()) out += "&";
  }
  return out;
}

void CClientNet::WorkerLoop() {
  while (!m_stop) {
    T_AuthRequest req;
    if (!PopRequest(req)) {
      Sleep(500);
      continue;
    }
    bool failed = false;
    CWinHttpRequest::Failure why = CWinHttpRequest::Failure::None;
    std::u16string message;
    std::string body = FlattenCmdToForm(req);
    CWinHttpRequest http;
    {
      std::lock_guard<std::mutex> g(m_exchangeLock);
      m_exchange = &http;
    }
    CByteBuffer buffer;
    if (!http.Open(req.url) || !http.SendAndReceive(req.headers, body, buffer)) {
      why = http.LastFailure();
      Sleep(500);
      failed = true;
    }
    {
      std::lock_guard<std::mutex> g(m_exchangeLock);
      m_exchange = nullptr;
    }
    http.Close();
    std::string answer;
    if (!failed && buffer.Length()) answer.assign(buffer.Data(), buffer.Length());
    answer = answer.c_str();  // the text ends at the first NUL
    if (req.code == 4) m_stop = true;
    CTraceLog::Ptr()->TraceLog(u"signongate: request %d %s %s", req.code, TracePath(req.url).c_str(),
                               failed ? u"failed" : u"answered");

    iSignonGateNotify* sink = m_notify.load();
    if (!sink) {
      Sleep(500);
      continue;
    }
    if (failed) {
      answer.clear();
      message = CWinHttpRequest::FailureText(why);
    }
    if (m_store->IsSessionInvalid(answer.c_str(), message)) {
      sink->OnSessionInvalid(message.c_str());
      continue;
    }
    Dispatch(sink, req, failed, answer.c_str(), message);
    Sleep(10);
  }
}

void CClientNet::Dispatch(iSignonGateNotify* sink, const T_AuthRequest& req, bool failed, const char* answer,
                          std::u16string& message) {
  CUserAuthParser& p = *m_store;
  using Parse = bool (CUserAuthParser::*)(const char*, std::u16string&);
  using Notify = void (iSignonGateNotify::*)(bool, const WCHAR*);
  auto both = [&](Parse parse, Notify notify) {
    bool ok = failed ? false : (p.*parse)(answer, message);
    (sink->*notify)(ok, message.c_str());
  };
  switch (req.code) {
    case 0: both(&CUserAuthParser::ParseLogin, &iSignonGateNotify::OnLogin); break;
    case 2: both(&CUserAuthParser::ParseCustInfo, &iSignonGateNotify::OnQueryCustInfo); break;
    case 3: break;
    case 4: both(&CUserAuthParser::ParseLogout, &iSignonGateNotify::OnLogout); break;
    case 5: both(&CUserAuthParser::ParseUpdateUserStock, &iSignonGateNotify::OnUpdateUserStock); break;
    case 6: both(&CUserAuthParser::ParseUserStock, &iSignonGateNotify::OnQueryUserStock); break;
    case 7:
      if (!failed) p.ParseAddUserStock(answer, message);
      break;
    case 8:
      if (!failed) p.ParseDeleteUserStock(answer, message);
      break;
    case 9: both(&CUserAuthParser::ParseAdvert, &iSignonGateNotify::OnQueryAdvert); break;
    case 10: both(&CUserAuthParser::ParseTimingMsg, &iSignonGateNotify::OnQueryTimingMsg); break;
    case 11: both(&CUserAuthParser::ParsePermission, &iSignonGateNotify::OnQueryPermission); break;
    case 12: both(&CUserAuthParser::ParseTip, &iSignonGateNotify::OnQueryTip); break;
    case 13: both(&CUserAuthParser::ParseServerInfo, &iSignonGateNotify::OnQueryServerInfo); break;
    case 14: both(&CUserAuthParser::ParseBanner, &iSignonGateNotify::OnQueryBanner); break;
    case 15: both(&CUserAuthParser::ParseBottom, &iSignonGateNotify::OnQueryBottom); break;
    case 16: both(&CUserAuthParser::ParseToolbar, &iSignonGateNotify::OnQueryToolbar); break;
    case 17: both(&CUserAuthParser::ParseSaveUserRecord, &iSignonGateNotify::OnSaveUserRecord); break;
    case 18:
      if (!failed) {
        p.ParseCheckSession(answer, message);
        sink->OnCheckSession(answer);
      }
      break;
    case 19: {
      bool isData = req.extra != "0";
      bool ok = failed ? false : p.ParseFileAnswer(isData, answer, message);
      sink->OnUploadFile(ok, isData, message.c_str());
      break;
    }
    case 20: both(&CUserAuthParser::ParseSubscribe, &iSignonGateNotify::OnQuerySubscribe); break;
    case 100:
      if (!failed) sink->OnQueryChooseModes(answer);
      break;
    case 101:
      if (!failed) sink->OnQueryChooseResult(answer, req.extra.c_str());
      break;
    case 102:
      if (!failed) sink->OnQueryAllChooseTypes(answer);
      break;
    case 103:
      if (!failed) sink->OnQueryChooseConfig(answer, req.extra.c_str());
      break;
    case 200:
      if (!failed) {
        std::string gbk;
        Utf8ToGbk32(answer, gbk);
        sink->OnRequestUrl(gbk.c_str());
      }
      break;
    case 201:
      if (!failed) sink->OnStrategyRoute(answer);
      break;
    case 300:
    case 301:
      if (!failed) sink->OnQueryStockList(answer, req.code == 300);
      break;
    default: break;
  }
}

}  // namespace auth
