#include "ConfigManager.h"

#include "Sync.h"
#include "TextCoding.h"
#include "Threads.h"
#include "TraceLog.h"
#include "WinHttp.h"

#include <json/json.h>

#include <memory>

namespace netsetup {

namespace {

std::string Gbk(const WCHAR* text) {
  std::string out;
  if (text && *text && !UnicodeToGbk32(text, out)) out.clear();
  return out;
}

struct KindInfo {
  const char* md;
  const char* fc;
  const char16_t* connectFailure;
  const char16_t* sendFailure;
  const char16_t* trace;
};

const KindInfo kKinds[ERKCount] = {
    {"01", "015", u"[广告设置]连接HTTP失败！", u"[广告设置]发送HTTP请求失败！", u"ad settings"},
    {"02", "001", u"[通用文本]连接HTTP失败！", u"[通用文本]发送HTTP请求失败！", u"common text"},
    {"02", "002", u"[报价表tab]连接HTTP失败！", u"[报价表tab]发送HTTP请求失败！", u"quote-table tabs"},
    {"02", "003", u"[工具栏文件]连接HTTP失败！", u"[工具栏文件]发送HTTP请求失败！", u"tool-bar file"},
    {"01", "011", u"[用户私有数据下载]连接HTTP失败！", u"[用户私有数据下载]发送HTTP请求失败！", u"user data download"},
    {"01", "010", u"[用户私有数据上传]连接HTTP失败！", u"[用户私有数据上传]发送HTTP请求失败！", u"user data upload"},
};

// The three handles of one exchange, closed in order.
struct HttpHandles {
  HINTERNET session = nullptr, connect = nullptr, request = nullptr;
  ~HttpHandles() {
    if (request) WinHttpCloseHandle(request);
    if (connect) WinHttpCloseHandle(connect);
    if (session) WinHttpCloseHandle(session);
  }
};

}  // namespace

// ---- CClientNet ----

CClientNet::CClientNet(CConfigParser* parser) : m_parser(parser) {}

CClientNet::~CClientNet() { JoinAll(); }

void CClientNet::SetUrl(const std::u16string& url) {
  std::lock_guard<std::mutex> g(m_lock);
  m_url = url;
}

std::string CClientNet::BuildRequestBody(const T_ConfigRequest& r) {
  Json::Value cmd(Json::objectValue);
  const KindInfo& k = kKinds[r.kind];
  cmd["md"] = k.md;
  cmd["fc"] = k.fc;
  cmd["token"] = r.token;
  switch (r.kind) {
    case ERKAdSetting: cmd["mdl"] = "01,02"; break;
    case ERKToolbarFile: cmd["ver"] = r.version; break;
    case ERKDownloadUserData: cmd["dtype"] = r.dataType; break;
    case ERKUploadUserData:
      cmd["dtype"] = r.dataType;
      cmd["data"] = r.data;
      break;
    default: break;
  }
  Json::Value root(Json::objectValue);
  root["cmd"] = cmd;
  root["en"] = 0;
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  w["emitUTF8"] = true;  // the GBK bytes go as they are
  return Json::writeString(w, root) + "\n";
}

bool CClientNet::StartRequest(E_RequestKind kind, const WCHAR* token, const WCHAR* version, const WCHAR* dataType,
                              const WCHAR* data) {
  std::lock_guard<std::mutex> t(m_threadLock);
  if (m_threads[kind]) {
    WaitForSingleObject(m_threads[kind], INFINITE);
    CloseHandle(m_threads[kind]);
    m_threads[kind] = nullptr;
  }
  auto start = std::make_unique<ThreadStart>();
  start->self = this;
  start->request.kind = kind;
  {
    std::lock_guard<std::mutex> g(m_lock);
    m_token = Gbk(token);
    if (version) m_version = Gbk(version);
    if (dataType) m_dataType = Gbk(dataType);
    if (data) m_data = Gbk(data);
    start->request.url = m_url;
    start->request.token = m_token;
    start->request.version = m_version;
    start->request.dataType = m_dataType;
    start->request.data = m_data;
  }
  HANDLE h = CreateThread(nullptr, 0, &CClientNet::RequestThread, start.get(), 0, nullptr);
  if (!h) return false;
  start.release();
  m_threads[kind] = h;
  return true;
}

void CClientNet::JoinAll() {
  std::lock_guard<std::mutex> t(m_threadLock);
  for (HANDLE& h : m_threads) {
    if (!h) continue;
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    h = nullptr;
  }
}

DWORD WINAPI CClientNet::RequestThread(LPVOID p) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(p));
  qtbase::SetThreadName(static_cast<DWORD>(-1), "NetSetup");
  return start->self->RunRequest(start->request);
}

DWORD CClientNet::RunRequest(const T_ConfigRequest& r) {
  iNetSetupNotify* sink = m_notify.load();
  if (!sink) return 0;
  const KindInfo& k = kKinds[r.kind];
  auto notify = [&](bool ok, const std::u16string& message) {
    switch (r.kind) {
      case ERKAdSetting: sink->OnAdSetting(ok, message.c_str()); break;
      case ERKCommonText: sink->OnCommonText(ok, message.c_str()); break;
      case ERKQuoteTableTab: sink->OnQuoteTableTab(ok, message.c_str()); break;
      case ERKToolbarFile: sink->OnToolbarFile(ok, message.c_str()); break;
      case ERKDownloadUserData: sink->OnDownloadUserData(ok, message.c_str()); break;
      default: sink->OnUploadUserData(ok, message.c_str()); break;
    }
  };
  std::string body = BuildRequestBody(r);

  HttpHandles h;
  WCHAR host[512] = {}, path[512] = {};
  URL_COMPONENTS uc{};
  uc.dwStructSize = sizeof uc;
  uc.lpszHostName = host;
  uc.dwHostNameLength = 512;
  uc.lpszUrlPath = path;
  uc.dwUrlPathLength = 512;
  bool opened = WinHttpCrackUrl(r.url.c_str(), 0, 0, &uc) &&
                (h.session = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, 0)) &&
                WinHttpSetTimeouts(h.session, 0, kConnectTimeoutMs, kSendTimeoutMs, kReceiveTimeoutMs) &&
                qtnet::SetExchangeTimeLimit(h.session, kExchangeLimitMs) &&
                (h.connect = WinHttpConnect(h.session, host, uc.nPort, 0)) &&
                (h.request = WinHttpOpenRequest(
                     h.connect, u"POST", path, nullptr, nullptr, nullptr,
                     WINHTTP_FLAG_REFRESH | (uc.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)));
  if (!opened) {
    CTraceLog::Ptr()->TraceLog(u"netsetup: %s: cannot connect", k.trace);
    notify(false, k.connectFailure);
    return 0;
  }
  std::string answer;
  DWORD len = static_cast<DWORD>(body.size());
  bool sent = WinHttpSendRequest(h.request, u"Content-type: application/x-www-form-urlencoded",
                                 static_cast<DWORD>(-1), body.data(), len, len, 0) &&
              WinHttpReceiveResponse(h.request, nullptr);
  if (sent) sent = qtnet::ReadAnswerBody(h.request, kMaxAnswerBytes, answer) == qtnet::AnswerRead::Ok;
  if (!sent) {
    CTraceLog::Ptr()->TraceLog(u"netsetup: %s: exchange failed", k.trace);
    notify(false, k.sendFailure);
    return 0;
  }
  answer = answer.c_str();
  std::u16string message;
  int result = 0;
  switch (r.kind) {
    case ERKAdSetting: result = m_parser->ParseAdSetting(answer.c_str(), message); break;
    case ERKCommonText: result = m_parser->ParseCommonText(answer.c_str(), message); break;
    case ERKQuoteTableTab: result = m_parser->ParseQuoteTableTab(answer.c_str(), message); break;
    case ERKToolbarFile: result = m_parser->ParseToolbarFile(answer.c_str(), message); break;
    case ERKDownloadUserData: result = m_parser->ParseDownloadUserData(answer.c_str(), message); break;
    default: result = m_parser->ParseUploadUserData(answer.c_str(), message); break;
  }
  CTraceLog::Ptr()->TraceLog(u"netsetup: %s: %s", k.trace, result >= 1 ? u"accepted" : u"refused");
  notify(result >= 1, message);
  return static_cast<DWORD>(result);
}

// ---- CConfigManager ----

CConfigManager::CConfigManager() : m_client(&m_parser) {}

CConfigManager::~CConfigManager() { m_client.JoinAll(); }

bool CConfigManager::SetUrl(const WCHAR* url) {
  m_client.SetUrl(url ? url : u"");
  return true;
}

void CConfigManager::Release() {
  m_client.JoinAll();
  delete this;
}

iServiceDispose* CConfigManager::GetParser() { return &m_parser; }

void CConfigManager::SetNotify(iNetSetupNotify* pNotify) { m_client.SetNotify(pNotify); }

bool CConfigManager::QueryAdSetting(const WCHAR* token, const WCHAR*) {
  return m_client.StartRequest(ERKAdSetting, token);
}

bool CConfigManager::QueryCommonText(const WCHAR* token) { return m_client.StartRequest(ERKCommonText, token); }

bool CConfigManager::QueryQuoteTableTab(const WCHAR* token) {
  return m_client.StartRequest(ERKQuoteTableTab, token);
}

bool CConfigManager::QueryToolbarFile(const WCHAR* token, const WCHAR* version) {
  return m_client.StartRequest(ERKToolbarFile, token, version ? version : u"");
}

bool CConfigManager::DownloadUserData(const WCHAR* token, const WCHAR* dataType) {
  return m_client.StartRequest(ERKDownloadUserData, token, nullptr, dataType ? dataType : u"");
}

bool CConfigManager::UploadUserData(const WCHAR* token, const WCHAR* dataType, const WCHAR* data) {
  return m_client.StartRequest(ERKUploadUserData, token, nullptr, dataType ? dataType : u"", data ? data : u"");
}

}  // namespace netsetup
