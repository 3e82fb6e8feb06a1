#include "HttpClient.h"

#include <dirent.h>
#include <strings.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include <json/json.h>

namespace http_client {

namespace {

const char kRequestHead[] =
    "POST/HTTP/1.1\r\nConnection: keep-alive\r\nContent-type: application/x-www-form-urlencoded\r\n";

// Any interface but loopback that is up.
bool SystemNetworkAlive() {
  DIR* d = opendir("/sys/class/net");
  if (!d) return true;
  bool alive = false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || name == "lo") continue;
    std::ifstream f("/sys/class/net/" + name + "/operstate");
    std::string state;
    f >> state;
    if (state == "up" || state == "unknown") alive = true;
  }
  closedir(d);
  return alive;
}

std::atomic<PFN_NetworkAlive> g_probe{&SystemNetworkAlive};

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Decimal reading of the leading digits; 0 when there are none.
Json::Int64 LeadingNumber(const std::string& s) {
  Json::Int64 v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    if (v > (INT64_MAX - (c - '0')) / 10) break;
    v = v * 10 + (c - '0');
  }
  return v;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::string Styled(const Json::Value& v) {
  Json::StyledWriter w;
  return w.write(v);
}
#pragma GCC diagnostic pop

// The engine's running notes are traces: the log's, only while tracing is on.
void Say(const char* line) {
  if (qtafx::TraceEnabled()) qtafx::TraceText(std::string(line));
}

}  // namespace

void CHttpClient::SetNetworkAliveProbe(PFN_NetworkAlive probe) { g_probe = probe ? probe : &SystemNetworkAlive; }

CHttpClient::CHttpClient() : ::CSocketClient(nullptr, kRecvBufferSize) {
  m_iServerPort = 0;
  m_bResolveNames = false;        // the centre is given as a dotted address
  m_bQuietConnectFailure = true;  // a failed connect waits for the next reconnect round
}

CHttpClient::~CHttpClient() {
  StopMainThread();  // its end stops the reconnect thread and disconnects
  StopReconnectThread();
  StopHeartbeatThread();
}

void CHttpClient::SetTokenAndUserID(std::string token, std::string userId) {
  std::lock_guard<std::mutex> g(m_DataLock);
  m_StrToken = std::move(token);
  m_StrUserId = std::move(userId);
}

std::string CHttpClient::HeartbeatBody(const std::string& userId, const std::string& token) {
  Json::Value root, cmd;
  cmd["md"] = "07";
  cmd["fc"] = "001";
  cmd["Userid"] = LeadingNumber(userId);
  cmd["token"] = token;
  root["en"] = 0;
  root["cmd"] = cmd;
  return Styled(root);
}

std::string CHttpClient::QueryBody(const std::string& userId, const std::string& infoId, const std::string& token) {
  Json::Value root, cmd;
  cmd["md"] = "07";
  cmd["fc"] = "005";
  cmd["userid"] = userId;
  cmd["infoid"] = infoId;
  cmd["token"] = token;
  root["en"] = 0;
  root["cmd"] = cmd;
  return Styled(root);
}

void CHttpClient::QueryInfoContent(std::string userId, std::string infoId) {
  std::string token;
  {
    std::lock_guard<std::mutex> g(m_DataLock);
    token = m_StrToken;
  }
  PackHttpPacket(QueryBody(userId, infoId, token));
}

void CHttpClient::PackHttpPacket(std::string body) {
  if (body.empty()) return;
  std::string packet = kRequestHead;
  packet += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  packet += body;
  GetSendStream().Write(reinterpret_cast<const signed char*>(packet.data()), static_cast<long>(packet.size()), 1);
  WakeSender();  // it leaves now, not after the read/write thread's wait for bytes
}

bool CHttpClient::GetHttpHeaderField(const std::string& header, const std::string& name, std::string& value) {
  size_t pos = 0;
  while (pos < header.size()) {
    while (pos < header.size() && (header[pos] == '\r' || header[pos] == '\n')) ++pos;
    if (pos >= header.size()) break;
    size_t end = pos;
    while (end < header.size() && header[end] != '\r' && header[end] != '\n' && end - pos < 1023) ++end;
    std::string line = Trim(header.substr(pos, end - pos));
    pos = end;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string field = Trim(line.substr(0, colon));
    std::string v = Trim(line.substr(colon + 1));
    if (!v.empty() && v.back() == ';') v = Trim(v.substr(0, v.size() - 1));
    if (strcasecmp(field.c_str(), name.c_str()) == 0) {
      value = v.substr(0, 31);
      return true;
    }
  }
  return false;
}

long CHttpClient::FrameHttpMessage(const char* data, long length, std::string& body) {
  if (!data || length <= 0) return 0;
  const std::string_view text(data, static_cast<size_t>(length));
  size_t end = text.find("\r\n\r\n");
  if (end == std::string_view::npos) return length > kMaxHeader ? -1 : 0;
  if (static_cast<long>(end) > kMaxHeader) return -1;
  std::string value;
  long n = 0;
  if (GetHttpHeaderField(std::string(text.substr(0, end)), "Content-Length", value)) {
    // an unreadable length is no length: the message has no body
    bool digits = !value.empty();
    for (char c : value) digits &= c >= '0' && c <= '9';
    if (digits) {
      if (value.size() > 9) return -1;
      n = std::stol(value);
    }
  }
  if (n > kMaxBody) return -1;
  long total = static_cast<long>(end) + 4 + n;
  if (length < total) return 0;
  std::string_view b = text.substr(end + 4, static_cast<size_t>(n));
  size_t zero = b.find('\0');
  body.assign(b.substr(0, zero));
  return total;
}

void CHttpClient::UnpackHttpPacket(std::string& body) {
  CDataStream& in = GetRecvStream();
  if (in.GetValidDataLength() <= 0) return;
  in.Lock();
  std::string found;
  long n = FrameHttpMessage(reinterpret_cast<const char*>(in.Ptr()), in.GetValidDataLength(), found);
  if (n > 0 && in.Skip(n)) body = found;
  in.UnLock();
}

void CHttpClient::OnBytesReceived() {
  // The stream is cut at each message's Content-Length: coalesced, split and
  // long messages each come out whole, once.
  std::vector<std::string> bodies;
  CDataStream& in = GetRecvStream();
  bool broken = false;
  in.Lock();
  for (;;) {
    std::string body;
    long n = FrameHttpMessage(reinterpret_cast<const char*>(in.Ptr()), in.GetValidDataLength(), body);
    if (n == 0) break;
    if (n < 0 || !in.Skip(n)) {
      broken = true;
      break;
    }
    if (!body.empty()) bodies.push_back(std::move(body));
  }
  in.UnLock();
  if (PFN_CallHttpData fn = m_pfnData.load())
    for (auto& b : bodies) fn(std::move(b));
  if (broken) SetSocketError(ESERecvStream);
}

void CHttpClient::OnMainThreadStart() { StartReconnectThread(); }

void CHttpClient::OnMainThreadEnd() {
  StopReconnectThread();
  DisConnect();
}

void CHttpClient::RaiseConnected() {
  // heartbeats on every connection, direct or through a proxy
  PackHeartbeatPacket();
  if (PFN_CallHttpConn fn = m_pfnConn.load()) {
    Say("与消息中心服务器连接成功\n");
    fn(CONN_NOTIFY_SUCCESS);
  }
}

void CHttpClient::RaiseError() {
  if (PFN_CallHttpConn fn = m_pfnConn.load()) {
    Say("与消息中心服务器连接失败\n");
    fn(CONN_NOTIFY_FAIL);
  }
}

void CHttpClient::OnDisConnecting() { StopHeartbeatThread(); }

void CHttpClient::PackHeartbeatPacket() {
  std::lock_guard<std::recursive_mutex> h(m_HeartbeatLock);
  {
    std::lock_guard<std::mutex> g(m_DataLock);
    m_StrHeartbeat = HeartbeatBody(m_StrUserId, m_StrToken);
  }
  StartHeartbeatThread();
}

bool CHttpClient::Pause(std::atomic<unsigned long>& stop, DWORD ms) {
  std::unique_lock<std::mutex> l(m_WaitLock);
  qtclock::WaitUntil(l, m_WaitCv, qtclock::NowMs() + ms, [&] { return stop.load() != 0; });
  return stop.load() == 0;
}

void CHttpClient::StartHeartbeatThread() {
  std::lock_guard<std::recursive_mutex> h(m_HeartbeatLock);
  StopHeartbeatThread();
  m_uiHeartbeatStop = 0;
  m_HeartbeatThread = std::thread([this] { CallbackThreadHeartBeat(); });
}

void CHttpClient::StopHeartbeatThread() {
  std::lock_guard<std::recursive_mutex> h(m_HeartbeatLock);
  if (!m_HeartbeatThread.joinable()) return;
  {
    std::lock_guard<std::mutex> l(m_WaitLock);
    m_uiHeartbeatStop = 1;
  }
  m_WaitCv.notify_all();
  if (m_HeartbeatThread.get_id() == std::this_thread::get_id()) {
    m_HeartbeatThread.detach();
    return;
  }
  m_HeartbeatThread.join();
}

void CHttpClient::CallbackThreadHeartBeat() {
  if (!HasSocket()) {
    SetSocketError(ESEBadParam);
    return;
  }
  for (int n = 1; !m_uiHeartbeatStop; ++n) {
    char line[64];
    std::snprintf(line, sizeof line, "发送第 %d 个心跳包.\n", n);
    Say(line);
    std::string body;
    {
      std::lock_guard<std::mutex> g(m_DataLock);
      body = m_StrHeartbeat;
    }
    PackHttpPacket(body);
    if (!Pause(m_uiHeartbeatStop, kHeartbeatMs)) break;
  }
}

void CHttpClient::StartReconnectThread() {
  StopReconnectThread();
  m_uiReconnectStop = 0;
  m_ReconnectThread = std::thread([this] { CallbackReConnectMsgCenter(); });
}

void CHttpClient::StopReconnectThread() {
  if (!m_ReconnectThread.joinable()) return;
  {
    std::lock_guard<std::mutex> l(m_WaitLock);
    m_uiReconnectStop = 1;
  }
  m_WaitCv.notify_all();
  if (m_ReconnectThread.get_id() == std::this_thread::get_id()) {
    m_ReconnectThread.detach();
    return;
  }
  m_ReconnectThread.join();
}

void CHttpClient::CallbackReConnectMsgCenter() {
  while (Pause(m_uiReconnectStop, kReconnectMs)) {
    char line[96];
    std::snprintf(line, sizeof line, "this_httpClient: %p, m_hSocket: %d\n", static_cast<void*>(this), GetSocketHandle());
    Say(line);
    if (HasSocket()) continue;
    if (g_probe.load()()) {
      Say("Connected to network!\n");
      CString host;
      long port = 0;
      GetServerAddress(host, port);
      if (!host.IsEmpty() && port > 0) ConnectServer(host, port);
    } else {
      Say("No network!\n");
    }
  }
}

}  // namespace http_client
