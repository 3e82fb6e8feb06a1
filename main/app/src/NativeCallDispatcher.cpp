#include "NativeCallDispatcher.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "Library.h"
#include "MessageCore.h"
#include "AfxTime.h"
#include "Threads.h"
#include "WebUrl.h"

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

CNativeCallDispatcher& CNativeCallDispatcher::Instance() {
  static CNativeCallDispatcher s_bridge;
  return s_bridge;
}

void CNativeCallDispatcher::ClearInstance() {
  CNativeCallDispatcher& b = Instance();
  std::lock_guard<std::mutex> g(b.m_lock);
  b.m_functions.clear();
  b.m_commands.clear();
  b.m_reply = nullptr;
  b.m_callWeb = nullptr;
  b.m_hNotify = nullptr;
  b.m_uiNotifyMsg = 0;
  b.m_pages.clear();
}

std::string CNativeCallDispatcher::OriginOf(const std::string& strAddress) {
  const std::string low = Lower(strAddress);
  if (low.rfind("https://", 0) != 0) return {};
  const size_t start = 8;
  const size_t end = low.find_first_of("/?#", start);
  std::string authority = low.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (authority.empty() || authority.find('@') != std::string::npos) return {};  // no user part
  for (char c : authority)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return {};
  if (authority.size() > 4 && authority.compare(authority.size() - 4, 4, ":443") == 0)
    authority.resize(authority.size() - 4);
  return "https://" + authority;
}

void CNativeCallDispatcher::SetTrustedOrigins(const std::vector<std::string>& aOrigins) {
  std::vector<std::string> kept;
  for (const std::string& o : aOrigins)
    if (std::string origin = OriginOf(o); !origin.empty()) kept.push_back(origin);
  std::lock_guard<std::mutex> g(m_lock);
  m_aOrigins = std::move(kept);
}

std::vector<std::string> CNativeCallDispatcher::GetTrustedOrigins() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_aOrigins;
}

namespace {
// A host of this computer: plain http is trusted only there.
bool IsLoopbackHost(const std::string& strAuthority) {
  std::string host = strAuthority;
  if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
  if (const size_t colon = host.find(':'); colon != std::string::npos) host.resize(colon);
  if (host == "localhost") return true;
  unsigned a, b, c, d;
  char tail;
  return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4 && a == 127 && b < 256 && c < 256 &&
         d < 256;
}

// "https://host[:port]", or "http://host[:port]" of a loopback host, as the
// alias table's origins are written.
std::string WebOriginOf(const std::string& strAddress) {
  const std::string low = Lower(strAddress);
  if (low.rfind("http://", 0) != 0) return CNativeCallDispatcher::OriginOf(strAddress);
  const size_t end = low.find_first_of("/?#", 7);
  std::string authority = low.substr(7, end == std::string::npos ? std::string::npos : end - 7);
  if (authority.empty() || authority.find('@') != std::string::npos) return {};
  for (char c : authority)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return {};
  if (!IsLoopbackHost(authority)) return {};
  if (authority.size() > 3 && authority.compare(authority.size() - 3, 3, ":80") == 0) authority.resize(authority.size() - 3);
  return "http://" + authority;
}

// A local page inside the program's folder.
bool IsLocalProgramPage(const std::string& strAddress) {
  if (strAddress.rfind("file:///", 0) != 0 || strAddress.find("..") != std::string::npos) return false;
  const std::string folder = qtsys::ProgramFolder();
  return !folder.empty() && strAddress.compare(7, folder.size() + 1, folder + "/") == 0;
}
}  // namespace

bool CNativeCallDispatcher::IsTrustedAddress(const std::string& strAddress) {
  if (IsLocalProgramPage(strAddress)) return true;
  const std::string origin = WebOriginOf(strAddress);
  if (origin.empty()) return false;
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (std::find(m_aOrigins.begin(), m_aOrigins.end(), origin) != m_aOrigins.end()) return true;
  }
  // the installation's own sites, as its alias table names them
  const std::vector<std::string> sites = CUrlAliasConfig::Instance().GetOrigins();
  return std::find(sites.begin(), sites.end(), origin) != sites.end();
}

bool CNativeCallDispatcher::IsTrustedAddress(const CString& StrAddress) {
  return IsTrustedAddress(qtstr::ToUtf8(StrAddress));
}

void CNativeCallDispatcher::SetNotifyWnd(HWND hWnd, UINT uiMessage) {
  std::lock_guard<std::mutex> g(m_lock);
  m_hNotify = hWnd;
  m_uiNotifyMsg = uiMessage;
}

HWND CNativeCallDispatcher::GetNotifyWnd() {
  std::lock_guard<std::mutex> g(m_lock);
  return m_hNotify;
}

void CNativeCallDispatcher::SetReplyFeedback(Feedback f) {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_reply) m_reply = std::move(f);
}

void CNativeCallDispatcher::SetCallWebFeedback(Feedback f) {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_callWeb) m_callWeb = std::move(f);
}

bool CNativeCallDispatcher::HasReplyFeedback() {
  std::lock_guard<std::mutex> g(m_lock);
  return static_cast<bool>(m_reply);
}

void CNativeCallDispatcher::RegisterFunction(const std::string& strCommand, const std::string& strContent, NativeFn fn,
                                             bool bOnNotifyThread, const void* pOwner) {
  std::lock_guard<std::mutex> g(m_lock);
  m_functions[{strCommand, strContent}] = T_Entry{std::move(fn), bOnNotifyThread, pOwner};
}

void CNativeCallDispatcher::RegisterCommand(const std::string& strCommand, NativeFn fn, const void* pOwner) {
  std::lock_guard<std::mutex> g(m_lock);
  m_commands[strCommand] = T_Entry{std::move(fn), false, pOwner};
}

bool CNativeCallDispatcher::IsOwnedBy(const std::string& strCommand, const std::string* pContent,
                                      const void* pOwner) {
  std::lock_guard<std::mutex> g(m_lock);
  if (!pContent) {
    auto c = m_commands.find(strCommand);
    return c != m_commands.end() && c->second.pOwner == pOwner;
  }
  auto it = m_functions.find({strCommand, *pContent});
  return it != m_functions.end() && it->second.pOwner == pOwner;
}

void CNativeCallDispatcher::RemoveOwner(const void* pOwner) {
  if (!pOwner) return;
  std::lock_guard<std::mutex> g(m_lock);
  std::erase_if(m_functions, [&](const auto& e) { return e.second.pOwner == pOwner; });
  std::erase_if(m_commands, [&](const auto& e) { return e.second.pOwner == pOwner; });
}

bool CNativeCallDispatcher::HasCommand(const std::string& strCommand) {
  std::lock_guard<std::mutex> g(m_lock);
  return m_commands.count(strCommand) != 0;
}

bool CNativeCallDispatcher::IsRegistered(const std::string& strCommand, const std::string& strContent) {
  std::lock_guard<std::mutex> g(m_lock);
  return m_functions.count({strCommand, strContent}) != 0;
}

bool CNativeCallDispatcher::Call(int iBrowserId, const std::string& strPageAddress, const std::string& strCommand,
                                 const std::string& strContent, const std::string& strParams, std::string& strResult) {
  strResult.clear();
  if (!IsTrustedAddress(strPageAddress)) return false;
  NativeFn fn;
  bool onNotifyThread = false;
  HWND notify = nullptr;
  {
    std::lock_guard<std::mutex> g(m_lock);
    if (auto it = m_functions.find({strCommand, strContent}); it != m_functions.end()) {
      fn = it->second.fn;
      onNotifyThread = it->second.bOnNotifyThread;
    } else if (auto c = m_commands.find(strCommand); c != m_commands.end()) {
      fn = c->second.fn;
    }
    notify = m_hNotify;
  }
  if (!fn) return false;
  // the lock is not held while a function runs: a function sent to the
  // notify thread may meet that thread calling into the bridge
  bool ok = false;
  std::function<void()> job = [&] { ok = fn(iBrowserId, strCommand, strContent, strParams, strResult); };
  if (onNotifyThread) {
    if (!notify || !::IsWindow(notify)) return false;
    if (::GetWindowThreadProcessId(notify, nullptr) == ::GetCurrentThreadId())
      job();
    else
      ::SendMessageW(notify, kMsgRunOnNotifyThread, 0, reinterpret_cast<LPARAM>(&job));
  } else {
    job();
  }
  return ok;
}

bool CNativeCallDispatcher::ParseRequest(const std::string& strRequest, std::string& strId, std::string& strCommand,
                                         std::string& strContent, std::string& strParams, std::string& strError) {
  strId.clear();
  strCommand.clear();
  strContent.clear();
  strParams.clear();
  Json::Value v;
  try {
    v = JsonParseOrThrow(strRequest);
  } catch (const std::exception&) {
    strError = "json parse failed!";
    return false;
  }
  if (!v.isObject()) {
    strError = "json parse failed!";
    return false;
  }
  if (v.isMember("id") && v["id"].isString()) strId = v["id"].asString();
  const char* missing = nullptr;
  if (!v.isMember("id")) missing = "id";
  else if (!v.isMember("payload") || !v["payload"].isObject()) missing = "payload";
  else if (!v["payload"].isMember("command")) missing = "command";
  else if (!v["payload"].isMember("content")) missing = "content";
  else if (!v["payload"].isMember("params")) missing = "params";
  if (missing) {
    strError = std::string("key:") + missing + " no exsit!";
    return false;
  }
  const Json::Value& p = v["payload"];
  if (p["command"].isString()) strCommand = p["command"].asString();
  if (p["content"].isString()) strContent = p["content"].asString();
  strParams = JsonCompact(p["params"]);
  return true;
}

std::string CNativeCallDispatcher::BuildReply(const std::string& strId, const std::string& strMessage,
                                              const std::string& strData, int iBrowserId) {
  Json::Value result(Json::objectValue);
  result["browerIndentifier"] = iBrowserId;
  result["code"] = strMessage.empty() ? 0 : -1;
  result["data"] = strData;
  result["message"] = strMessage;
  Json::Value reply(Json::objectValue);
  reply["id"] = strId;
  reply["payload"]["result"] = result;
  return JsonCompact(reply);
}

void CNativeCallDispatcher::ReplaceAll(std::string& strText, const std::string& strOld, const std::string& strNew) {
  if (strOld.empty()) return;
  for (size_t at = strText.find(strOld); at != std::string::npos; at = strText.find(strOld, at + strNew.size()))
    strText.replace(at, strOld.size(), strNew);
}

std::string CNativeCallDispatcher::QuoteForScript(const std::string& strText) {
  std::string s = strText;
  ReplaceAll(s, "\\", "\\\\");
  ReplaceAll(s, "'", "\\'");
  ReplaceAll(s, "\"", "\\\"");
  ReplaceAll(s, "\r", "\\r");
  ReplaceAll(s, "\n", "\\n");
  ReplaceAll(s, "\xE2\x80\xA8", "\\u2028");
  ReplaceAll(s, "\xE2\x80\xA9", "\\u2029");
  return s;
}

std::string CNativeCallDispatcher::MakeCallbackScript(const std::string& strReply) {
  return "executeJSCallback('" + QuoteForScript(strReply) + "')";
}

std::string CNativeCallDispatcher::NewCallId() {
  SYSTEMTIME t;
  ::GetSystemTime(&t);
  char text[64];
  std::snprintf(text, sizeof text, "%u%u%u%u%u%u%u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                t.wMilliseconds);
  return text;
}

void CNativeCallDispatcher::RunInBrowser(int iBrowserId, const std::string& strScript) {
  if (iBrowserId == -1) return;
  std::vector<T_Page> pages;
  {
    std::lock_guard<std::mutex> g(m_lock);
    for (const T_Page& p : m_pages)
      if (p.iBrowserId == iBrowserId) pages.push_back(p);
  }
  for (const T_Page& p : pages)
    if (p.run) p.run(strScript);
}

void CNativeCallDispatcher::HandleNativeCall(const std::string& strRequest, int iBrowserId,
                                             const std::string& strPageAddress) {
  try {
    if (strRequest.size() > kMaxRequestBytes || !IsTrustedAddress(strPageAddress)) return;
    std::string id, command, content, params, error;
    std::string message, data;
    if (!ParseRequest(strRequest, id, command, content, params, error)) {
      // a request without its id cannot be answered; one with it is, as failed
      if (id.empty()) return;
      message = error;
    } else {
      bool foundCommand = false, foundContent = false;
      {
        std::lock_guard<std::mutex> g(m_lock);
        foundContent = m_functions.count({command, content}) != 0;
        foundCommand = foundContent || m_commands.count(command) != 0;
        if (!foundCommand)
          for (const auto& [key, entry] : m_functions) foundCommand = foundCommand || key.first == command;
        if (!foundContent && m_commands.count(command)) foundContent = true;
      }
      const bool ok = foundContent && Call(iBrowserId, strPageAddress, command, content, params, data);
      char text[1024];
      if (!foundCommand)
        std::snprintf(text, sizeof text, "%s 未注册对应的coomand命令处理", command.substr(0, 200).c_str());
      else if (!foundContent)
        std::snprintf(text, sizeof text, "%s 未注册对应的content命令处理", command.substr(0, 200).c_str());
      else if (!ok)
        std::snprintf(text, sizeof text, "command：%s, content:%s 处理失败! 错误回馈：%s", command.substr(0, 200).c_str(),
                      content.substr(0, 200).c_str(), data.substr(0, 400).c_str());
      message = !foundCommand || !foundContent || !ok ? text : "";
    }
    const std::string script = MakeCallbackScript(BuildReply(id, message, data, iBrowserId));
    Feedback reply;
    {
      std::lock_guard<std::mutex> g(m_lock);
      reply = m_reply;
    }
    if (reply)
      reply(iBrowserId, script);
    else
      RunInBrowser(iBrowserId, script);
  } catch (const std::exception&) {
    // a failing handler loses its answer, never the terminal
  }
}

bool CNativeCallDispatcher::PostToNotifyWnd(const T_WebCallParam& Param) {
  HWND notify = nullptr;
  UINT message = 0;
  {
    std::lock_guard<std::mutex> g(m_lock);
    notify = m_hNotify;
    message = m_uiNotifyMsg;
  }
  if (!notify || !message) return false;
  auto copy = std::make_unique<T_WebCallParam>(Param);
  if (!::PostMessageW(notify, message, 0, reinterpret_cast<LPARAM>(copy.get()))) return false;
  copy.release();  // the receiver deletes it
  return true;
}

void CNativeCallDispatcher::AddPage(const T_Page& Page) {
  std::lock_guard<std::mutex> g(m_lock);
  m_pages.push_back(Page);
}

void CNativeCallDispatcher::RemovePages(int iBrowserId) {
  std::lock_guard<std::mutex> g(m_lock);
  m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(),
                               [&](const T_Page& p) { return iBrowserId == -1 || p.iBrowserId == iBrowserId; }),
                m_pages.end());
}

int CNativeCallDispatcher::CallWebFunction(const std::string& strName, const Json::Value& Arg, int iBrowserId) {
  // a function name is an identifier: nothing else reaches a script
  if (strName.empty() || std::isdigit(static_cast<unsigned char>(strName[0]))) return 0;
  for (char c : strName)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return 0;
  Json::Value message(Json::objectValue);
  message["id"]["id"] = NewCallId();
  message["payload"]["name"] = strName;
  message["payload"]["params"] = Arg;
  const std::string script = "executeJS('" + QuoteForScript(JsonCompact(message)) + "')";
  std::vector<T_Page> pages;
  Feedback callWeb;
  {
    std::lock_guard<std::mutex> g(m_lock);
    for (const T_Page& p : m_pages)
      if (iBrowserId == -1 || p.iBrowserId == iBrowserId) pages.push_back(p);
    callWeb = m_callWeb;
  }
  int reached = 0;
  for (const T_Page& p : pages) {
    if (!IsTrustedAddress(p.address ? p.address() : p.strAddress)) continue;  // pushes go to trusted pages only
    if (p.run) p.run(script);
    if (callWeb) callWeb(p.iBrowserId, script);
    ++reached;
  }
  return reached;
}

Json::Value JsonParseOrThrow(const std::string& strText) {
  Json::CharReaderBuilder b;
  b["collectComments"] = false;
  b["stackLimit"] = 64;
  Json::Value v;
  std::string errors;
  std::istringstream in(strText);
  if (!Json::parseFromStream(b, in, &v, &errors))
    throw std::invalid_argument("json parse failed! json string->" + strText.substr(0, 200));
  return v;
}

namespace {
const Json::Value& Member(const Json::Value& v, const char* key) {
  if (!v.isObject() || !v.isMember(key)) throw std::invalid_argument(std::string("key:") + key + " no exsit!");
  return v[key];
}
}  // namespace

int JsonGetInt(const Json::Value& Value, const char* pszKey) {
  const Json::Value& m = Member(Value, pszKey);
  if ((m.type() != Json::intValue && m.type() != Json::uintValue) || !m.isInt())
    throw std::invalid_argument(std::string(pszKey) + " is no integer");
  return m.asInt();
}

CString JsonGetWString(const Json::Value& Value, const char* pszKey) {
  const Json::Value& m = Member(Value, pszKey);
  if (!m.isString()) throw std::invalid_argument(std::string("key:") + pszKey + " no string type!");
  return qtstr::FromUtf8(m.asString());
}

bool JsonGetBool(const Json::Value& Value, const char* pszKey) {
  const Json::Value& m = Member(Value, pszKey);
  if (!m.isBool()) throw std::invalid_argument(std::string(pszKey) + " is no boolean");
  return m.asBool();
}

std::string JsonCompact(const Json::Value& Value) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  w["emitUTF8"] = true;
  return Json::writeString(w, Value);
}
