/*
 * Carries calls between web pages and native code: pages call registered functions, and native
 * code pushes script calls to pages. Both directions first reduce the page address to its origin
 * and look it up in the origin list, so nothing passes until SetTrustedOrigins has filled that
 * list. The handlers, feedbacks, pages and notify window sit in one shared object under one mutex;
 * Call and CallWebFunction copy what they need under it and run callbacks after releasing it. The
 * JSON helpers at the end read parameters strictly and throw std::invalid_argument on a missing
 * key or a wrong type.
 */
#include "NativeCallDispatcher.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "MessageCore.h"
#include "Threads.h"

namespace {
// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can hold for UTF-8 bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

CNativeCallDispatcher& CNativeCallDispatcher::Instance() {
  static CNativeCallDispatcher s_bridge;
  return s_bridge;
}

// Empties the shared object without destroying it. Clearing the two feedbacks lets new ones be
// set, since their setters ignore a second value; the origin list is kept.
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

// Cuts an https address down to scheme, host and port in lower case, and returns an empty string
// for whatever it can't accept. An authority of "Host:443" ends as "host", while "Host:8443" keeps
// its port.
std::string CNativeCallDispatcher::OriginOf(const std::string& strAddress) {
  const std::string low = Lower(strAddress);
  if (low.rfind("https://", 0) != 0) return {};
  const size_t start = 8;
  const size_t end = low.find_first_of("/?#", start);
  std::string authority = low.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (authority.empty() || authority.find('@') != std::string::npos) return {};  // no user part
  // A backslash, a space or a percent sign in the host gives no origin, so a stored origin holds
  // just these characters.
  for (char c : authority)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return {};
  // 443 is the default https port, so both spellings of an origin compare equal. The size test
  // asks for at least one character before ":443".
  if (authority.size() > 4 && authority.compare(authority.size() - 4, 4, ":443") == 0)
    authority.resize(authority.size() - 4);
  return "https://" + authority;
}

// Replaces the whole list. Entries go through OriginOf like page addresses do, so both sides
// compare in the same form; entries that give no origin are dropped.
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

// The whole origin has to match: a subdomain or another port of a listed host is a different
// origin.
bool CNativeCallDispatcher::IsTrustedAddress(const std::string& strAddress) {
  const std::string origin = OriginOf(strAddress);
  if (origin.empty()) return false;
  std::lock_guard<std::mutex> g(m_lock);
  return std::find(m_aOrigins.begin(), m_aOrigins.end(), origin) != m_aOrigins.end();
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

// The first feedback stays: later calls are ignored until ClearInstance resets it.
// SetCallWebFeedback follows the same rule.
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

// Registering the same command and content again replaces the earlier function.
void CNativeCallDispatcher::RegisterFunction(const std::string& strCommand, const std::string& strContent, NativeFn fn,
                                             bool bOnNotifyThread) {
  std::lock_guard<std::mutex> g(m_lock);
  m_functions[{strCommand, strContent}] = T_Entry{std::move(fn), bOnNotifyThread};
}

// A fallback for the command: Call uses it for contents that have no function of their own, and
// runs it on the calling thread.
void CNativeCallDispatcher::RegisterCommand(const std::string& strCommand, NativeFn fn) {
  std::lock_guard<std::mutex> g(m_lock);
  m_commands[strCommand] = std::move(fn);
}

// Looks at exact command and content pairs only, so a command served just by RegisterCommand is
// not reported.
bool CNativeCallDispatcher::IsRegistered(const std::string& strCommand, const std::string& strContent) {
  std::lock_guard<std::mutex> g(m_lock);
  return m_functions.count({strCommand, strContent}) != 0;
}

// Returns what the handler returned, or false when the address is not listed, no handler exists or
// the notify window is gone. In those three cases no reply is sent; once a handler has been
// dispatched the reply goes out even if it returned false.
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
      fn = c->second;
    }
    notify = m_hNotify;
  }
  if (!fn) return false;
  // the lock is not held while a function runs: a function sent to the
  // notify thread may meet that thread calling into the bridge
  bool ok = false;
  // The job captures locals by reference. That holds because it either runs directly or goes
  // through SendMessageW, which returns only after the other thread has dealt with the message.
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
  Feedback reply;
  {
    std::lock_guard<std::mutex> g(m_lock);
    reply = m_reply;
  }
  if (reply) reply(iBrowserId, strResult);
  return ok;
}

// Hands a heap copy of the parameters to the notify window's queue. Returns false if the window or
// message number is not set, or if posting fails.
bool CNativeCallDispatcher::PostToNotifyWnd(const T_WebCallParam& Param) {
  HWND notify = nullptr;
  UINT message = 0;
  {
    std::lock_guard<std::mutex> g(m_lock);
    notify = m_hNotify;
    message = m_uiNotifyMsg;
  }
  if (!notify || !message) return false;
  // The unique_ptr frees the copy if posting fails; after a successful post ownership moves on
  // through release.
  auto copy = std::make_unique<T_WebCallParam>(Param);
  if (!::PostMessageW(notify, message, 0, reinterpret_cast<LPARAM>(copy.get()))) return false;
  copy.release();  // the receiver deletes it
  return true;
}

void CNativeCallDispatcher::AddPage(const T_Page& Page) {
  std::lock_guard<std::mutex> g(m_lock);
  m_pages.push_back(Page);
}

// -1 removes the pages of all browsers.
void CNativeCallDispatcher::RemovePages(int iBrowserId) {
  std::lock_guard<std::mutex> g(m_lock);
  m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(),
                               [&](const T_Page& p) { return iBrowserId == -1 || p.iBrowserId == iBrowserId; }),
                m_pages.end());
}

// Calls a script function by name with one JSON argument, in one browser or, with -1, in all of
// them. Returns how many pages passed the origin check; a name that is no plain ASCII identifier
// gives 0. Name "onTick" with {"a":1} becomes onTick({"a":1}).
int CNativeCallDispatcher::CallWebFunction(const std::string& strName, const Json::Value& Arg, int iBrowserId) {
  // a function name is an identifier: nothing else reaches a script
  if (strName.empty() || std::isdigit(static_cast<unsigned char>(strName[0]))) return 0;
  for (char c : strName)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return 0;
  const std::string script = strName + "(" + JsonCompact(Arg) + ")";
  // Working on copies lets a page's run add or remove pages without disturbing this loop or
  // locking m_lock twice.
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
    // Checked at each push, as the origin list may have changed since AddPage. The check takes
    // m_lock itself, so it has to stay outside the locked block above.
    if (!IsTrustedAddress(p.strAddress)) continue;  // pushes go to trusted pages only
    if (p.run) p.run(script);
    if (callWeb) callWeb(p.iBrowserId, script);
    ++reached;
  }
  return reached;
}

Json::Value JsonParseOrThrow(const std::string& strText) {
  Json::CharReaderBuilder b;
  b["collectComments"] = false;
  // Limits how deep the recursive reader may nest, so deeply nested text ends in an exception and
  // not in an exhausted stack.
  b["stackLimit"] = 64;
  Json::Value v;
  std::string errors;
  std::istringstream in(strText);
  if (!Json::parseFromStream(b, in, &v, &errors)) throw std::invalid_argument("unparsable parameters");
  return v;
}

namespace {
// Returns a reference into v, valid as long as v is. A key holding JSON null counts as present and
// is refused later by the callers' type checks.
const Json::Value& Member(const Json::Value& v, const char* key) {
  if (!v.isObject() || !v.isMember(key)) throw std::invalid_argument(std::string("missing ") + key);
  return v[key];
}
}  // namespace

int JsonGetInt(const Json::Value& Value, const char* pszKey) {
  const Json::Value& m = Member(Value, pszKey);
  // isInt alone would accept a real such as 3.0, so the stored type is tested first; isInt then
  // rejects integers outside the int range, such as 3000000000.
  if ((m.type() != Json::intValue && m.type() != Json::uintValue) || !m.isInt())
    throw std::invalid_argument(std::string(pszKey) + " is no integer");
  return m.asInt();
}

CString JsonGetWString(const Json::Value& Value, const char* pszKey) {
  const Json::Value& m = Member(Value, pszKey);
  if (!m.isString()) throw std::invalid_argument(std::string(pszKey) + " is no text");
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
