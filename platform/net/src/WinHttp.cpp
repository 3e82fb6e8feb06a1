/*
 * Implements the synchronous WinHTTP calls on top of CurlTransfer. Open, connect and open request
 * each create a handle object that copies the settings of its parent, and a table maps the
 * HINTERNET values to shared pointers. Sending turns the request into curl options and starts the
 * transfer; receiving, querying and reading then pump it further on the calling thread, in that
 * order. Closing a request from another thread sets the transfer's cancel flag, which ends a
 * blocked call. Failures are reported through SetLastError.
 */
#include "WinHttp.h"

#include "CodePage.h"
#include "CurlTransfer.h"
#include "LastError.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

using qtnet::CurlTransfer;
using qtnet::TransferTimeouts;

namespace {

// Copied by value from session to connection to request as each is opened. A change made to a
// parent afterwards does not reach children that already exist.
struct Settings {
  std::string agent;
  std::string proxy;    // curl form ("http://host:port"), empty: direct
  std::string proxyHttps;  // for https addresses when not empty (the system's proxy settings)
  std::string noProxy;  // curl form, comma separated
  std::string proxyUser;
  std::string proxyPassword;
  TransferTimeouts timeouts;
};

// A session is a plain NetHandle; connections and requests derive from it. kind has to match the
// real type, because the code casts on its word alone.
struct NetHandle {
  enum Kind { Session, Connect, Request };
  explicit NetHandle(Kind k) : kind(k) {}
  virtual ~NetHandle() = default;
  Kind kind;
  std::mutex m;  // guards settings
  Settings settings;
};

struct ConnectHandle : NetHandle {
  ConnectHandle() : NetHandle(Connect) {}
  std::string host;  // UTF-8
  // 0 means the default port, chosen in WinHttpOpenRequest by the secure flag.
  INTERNET_PORT port = 0;
};

struct Header {
  std::string name;
  std::string value;
};

// Owns what curl keeps pointers to during the transfer: the body and the header list. Both have to
// outlive the transfer and stay unchanged once it has begun.
struct RequestHandle : NetHandle {
  RequestHandle() : NetHandle(Request) {}
  std::string verb;
  std::string url;
  std::vector<Header> headers;
  std::string body;
  std::unique_ptr<CurlTransfer> transfer;
  curl_slist* curlHeaders = nullptr;
  // Set by the first send that passes the argument checks, even if that send then fails. It blocks
  // a second send and later header changes.
  bool sent = false;
  // Set once the final headers are in; header queries and body reads are refused before that.
  bool received = false;
  std::atomic<bool> closed{false};
  ~RequestHandle() override {
    // The transfer goes first, since its easy handle still points at the header list freed next.
    transfer.reset();
    if (curlHeaders) curl_slist_free_all(curlHeaders);
  }
};

// The open handles. Never destroyed at exit (a handle may be closed while the
// process ends); freed when the last handle closes, so the library unloaded
// with every handle closed leaves nothing behind.
std::mutex g_handlesMutex;
std::unordered_map<void*, std::shared_ptr<NetHandle>>* g_handles = nullptr;  // g_handlesMutex

// The object's address serves as the handle value, read before the pointer is moved into the
// table. The table's reference keeps the object alive until WinHttpCloseHandle.
HINTERNET Register(std::shared_ptr<NetHandle> h) {
  std::lock_guard<std::mutex> g(g_handlesMutex);
  void* key = h.get();
  if (!g_handles) g_handles = new std::unordered_map<void*, std::shared_ptr<NetHandle>>;
  (*g_handles)[key] = std::move(h);
  return key;
}

// Looks the value up without dereferencing it, so a stale or made-up handle gives null. The
// returned reference keeps the object alive for the rest of the call, even if another thread
// closes the handle meanwhile.
std::shared_ptr<NetHandle> Find(HINTERNET h) {
  std::lock_guard<std::mutex> g(g_handlesMutex);
  if (!g_handles) return nullptr;
  auto it = g_handles->find(h);
  if (it == g_handles->end()) return nullptr;
  return it->second;
}

template <class T>
std::shared_ptr<T> FindKind(HINTERNET h, NetHandle::Kind kind) {
  // The kind is checked before the static cast, which does not check anything itself. An unknown
  // handle and a handle of the wrong kind give different errors.
  auto p = Find(h);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (p->kind != kind) {
    SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return std::static_pointer_cast<T>(p);
}

std::string Utf8(LPCWSTR s) { return s ? qtsys::WideToUtf8(s) : std::string(); }

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Compares byte by byte. The casts to unsigned char are needed because tolower is undefined for
// negative values, which bytes above 0x7F can be.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "http=host:port;https=host:port" or "host:port": the first entry, in curl's form.
std::string ProxyFromList(const std::string& list) {
  std::string first = list.substr(0, list.find_first_of("; "));
  size_t eq = first.find('=');
  if (eq != std::string::npos) first = first.substr(eq + 1);
  if (first.empty()) return "";
  if (first.find("://") == std::string::npos) first = "http://" + first;
  return first;
}

// Turns the separators into commas and skips empty items: in "a; b" the semicolon and the space
// enclose an empty item, and the result is "a,b".
std::string NoProxyFromList(const std::string& list) {
  std::string out;
  size_t i = 0;
  while (i < list.size()) {
    size_t j = list.find_first_of("; ", i);
    if (j == std::string::npos) j = list.size();
    std::string item = list.substr(i, j - i);
    if (item == "<local>") item = "localhost,127.0.0.1";
    if (!item.empty()) out += (out.empty() ? "" : ",") + item;
    i = j + 1;
  }
  return out;
}

// Escapes what a URL path cannot hold unescaped; "%" is kept.
std::string EscapePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works on UTF-8 bytes, so one character may give several escapes: a space becomes "%20", and
  // the two bytes C3 A9 become "%C3%A9". Keeping "%" means that text already escaped is not
  // escaped twice, and "?" passes through, so a query can be part of the path.
  for (unsigned char c : path) {
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Lines of "Name: value" separated by CR LF.
std::vector<Header> ParseHeaders(LPCWSTR text, DWORD length) {
  std::vector<Header> out;
  if (!text) return out;
  // A length of -1 means that the text ends at its terminator. With an explicit length the text
  // may still contain a NUL, and it is cut there.
  std::u16string w = length == static_cast<DWORD>(-1) ? std::u16string(text) : std::u16string(text, length);
  size_t nul = w.find(u'\0');
  if (nul != std::u16string::npos) w.resize(nul);
  std::string all = qtsys::WideToUtf8(w);
  size_t i = 0;
  while (i < all.size()) {
    size_t j = all.find_first_of("\r\n", i);
    if (j == std::string::npos) j = all.size();
    std::string line = all.substr(i, j - i);
    // Skips the whole run of CR and LF, so a lone LF also ends a line and blank lines vanish.
    i = j;
    while (i < all.size() && (all[i] == '\r' || all[i] == '\n')) ++i;
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    out.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  }
  return out;
}

// The flags are tested in a fixed order: replace, add if new, coalesce, and otherwise a plain
// append that allows duplicates. Headers are applied one at a time, so when add-if-new fails on
// one, those before it stay added.
bool AddHeaders(RequestHandle& r, const std::vector<Header>& add, DWORD modifiers) {
  for (const Header& h : add) {
    auto it = std::find_if(r.headers.begin(), r.headers.end(),
                           [&](const Header& x) { return EqualNoCase(x.name, h.name); });
    bool exists = it != r.headers.end();
    if (modifiers & WINHTTP_ADDREQ_FLAG_REPLACE) {
      // Removes all headers of that name, not just the one found above, and leaves the iterator
      // invalid. An empty value therefore deletes the header, and a name that was not present is
      // simply added.
      r.headers.erase(std::remove_if(r.headers.begin(), r.headers.end(),
                                     [&](const Header& x) { return EqualNoCase(x.name, h.name); }),
                      r.headers.end());
      if (!h.value.empty()) r.headers.push_back(h);
    } else if (modifiers & WINHTTP_ADDREQ_FLAG_ADD_IF_NEW) {
      if (exists) {
        SetLastError(12155);  // ERROR_WINHTTP_HEADER_ALREADY_EXISTS
        return false;
      }
      r.headers.push_back(h);
    } else if (modifiers & (WINHTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA | WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON)) {
      if (exists) {
        // Joins onto the first header of that name: "a" and "b" become "a, b" or "a; b".
        it->value += (modifiers & WINHTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON) ? "; " : ", ";
        it->value += h.value;
      } else {
        r.headers.push_back(h);
      }
    } else {
      r.headers.push_back(h);
    }
  }
  return true;
}

// Leaves total at 0, so a caller that replaces existing time-outs has to carry the old total over
// itself.
TransferTimeouts TimeoutsFrom(int resolve, int connect, int send, int receive) {
  TransferTimeouts t;
  t.resolve = resolve;
  t.connect = connect;
  t.send = send;
  t.receive = receive;
  return t;
}

// The answer's header lines as name/value pairs (status line excluded).
std::vector<Header> AnswerHeaders(const std::string& block) {
  std::vector<Header> out;
  // Starts behind the status line. The blank line at the end has no colon and drops out in the
  // loop.
  size_t i = block.find("\r\n");
  if (i == std::string::npos) return out;
  i += 2;
  while (i < block.size()) {
    size_t j = block.find("\r\n", i);
    if (j == std::string::npos) j = block.size();
    std::string line = block.substr(i, j - i);
    i = j + 2;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    out.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  }
  return out;
}

// Widens each byte to one UTF-16 unit, so no byte sequence can fail to convert and the length
// stays the same.
std::u16string Latin1(const std::string& s) {
  std::u16string w;
  w.reserve(s.size());
  for (unsigned char c : s) w += static_cast<char16_t>(c);
  return w;
}

// Copies a wide text (with its terminator) into the caller's buffer.
BOOL ReturnText(const std::u16string& text, LPVOID buffer, LPDWORD length) {
  // Sizes are in bytes. For "200" the need is 8 with the terminator; a null or smaller buffer gets
  // 8 back in length with an error, while success reports 6, without the terminator. Callers can
  // thus ask for the size first.
  DWORD need = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  if (!buffer || *length < need) {
    *length = need;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, text.c_str(), need);
  *length = need - sizeof(char16_t);
  return TRUE;
}

BOOL ReturnNumber(const std::string& text, LPVOID buffer, LPDWORD length) {
  if (!buffer || *length < sizeof(DWORD)) {
    *length = sizeof(DWORD);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // strtoul stops at the first character that is not a digit, and text that does not start with a
  // number gives 0.
  DWORD v = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
  std::memcpy(buffer, &v, sizeof v);
  *length = sizeof(DWORD);
  return TRUE;
}

}  // namespace

// Splits an absolute http or https URL into the parts the caller asked for. Parsing runs on a
// copy, but offsets into the original text are kept along the way, because a part may be returned
// as a pointer into the caller's own string. A dwUrlLength of 0 means the URL is terminated.
BOOL WinHttpCrackUrl(LPCWSTR pwszUrl, DWORD dwUrlLength, DWORD dwFlags, LPURL_COMPONENTS uc) {
  if (!pwszUrl || !uc || uc->dwStructSize != sizeof(URL_COMPONENTS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string url = dwUrlLength ? std::u16string(pwszUrl, dwUrlLength) : std::u16string(pwszUrl);
  size_t sep = url.find(u"://");
  if (sep == std::u16string::npos || sep == 0) {
    SetLastError(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    return FALSE;
  }
  std::u16string scheme = url.substr(0, sep);
  std::u16string lower = scheme;
  for (auto& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  INTERNET_SCHEME nScheme;
  INTERNET_PORT defPort;
  if (lower == u"http") {
    nScheme = INTERNET_SCHEME_HTTP;
    defPort = INTERNET_DEFAULT_HTTP_PORT;
  } else if (lower == u"https") {
    nScheme = INTERNET_SCHEME_HTTPS;
    defPort = INTERNET_DEFAULT_HTTPS_PORT;
  } else {
    SetLastError(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    return FALSE;
  }
  size_t authStart = sep + 3;
  size_t authEnd = url.find_first_of(u"/?#", authStart);
  if (authEnd == std::u16string::npos) authEnd = url.size();
  std::u16string auth = url.substr(authStart, authEnd - authStart);
  size_t authOffset = authStart;
  std::u16string user, password;
  size_t userOff = 0, passOff = 0;
  // The last "@" separates, so one inside the password is kept: "u:p@q@h" gives user "u", password
  // "p@q" and host "h".
  size_t at = auth.rfind(u'@');
  if (at != std::u16string::npos) {
    std::u16string ui = auth.substr(0, at);
    size_t colon = ui.find(u':');
    userOff = authOffset;
    user = ui.substr(0, colon);
    if (colon != std::u16string::npos) {
      password = ui.substr(colon + 1);
      passOff = authOffset + colon + 1;
    }
    auth = auth.substr(at + 1);
    authOffset += at + 1;
  }
  std::u16string host = auth;
  INTERNET_PORT port = defPort;
  size_t portColon = std::u16string::npos;
  // Colons inside brackets belong to the IPv6 address, so the port is looked for only right behind
  // the closing bracket. The brackets stay part of the host.
  if (!auth.empty() && auth[0] == u'[') {
    size_t close = auth.find(u']');
    if (close == std::u16string::npos) {
      SetLastError(ERROR_WINHTTP_INVALID_URL);
      return FALSE;
    }
    host = auth.substr(0, close + 1);
    if (close + 1 < auth.size() && auth[close + 1] == u':') portColon = close + 1;
  } else {
    portColon = auth.rfind(u':');
    if (portColon != std::u16string::npos) host = auth.substr(0, portColon);
  }
  if (portColon != std::u16string::npos) {
    std::u16string digits = auth.substr(portColon + 1);
    // At most five digits keep v at 99999 or below, so the sum cannot overflow before the range
    // check. A colon with nothing behind it is an error.
    if (digits.empty() || digits.size() > 5) {
      SetLastError(ERROR_WINHTTP_INVALID_URL);
      return FALSE;
    }
    unsigned long v = 0;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') {
        SetLastError(ERROR_WINHTTP_INVALID_URL);
        return FALSE;
      }
      v = v * 10 + (c - u'0');
    }
    if (v > 65535) {
      SetLastError(ERROR_WINHTTP_INVALID_URL);
      return FALSE;
    }
    port = static_cast<INTERNET_PORT>(v);
  }
  if (host.empty()) {
    SetLastError(ERROR_WINHTTP_INVALID_URL);
    return FALSE;
  }
  size_t pathStart = authEnd;
  size_t extraStart = url.find_first_of(u"?#", pathStart);
  if (extraStart == std::u16string::npos) extraStart = url.size();

  struct Part {
    LPWSTR* ptr;
    DWORD* len;
    size_t offset;
    std::u16string text;
  };
  // Ties each pointer and length field of the caller's structure to the part's text and its offset
  // in the URL, so the loop below treats all six alike.
  Part parts[] = {
      {&uc->lpszScheme, &uc->dwSchemeLength, 0, scheme},
      {&uc->lpszHostName, &uc->dwHostNameLength, authOffset, host},
      {&uc->lpszUserName, &uc->dwUserNameLength, userOff, user},
      {&uc->lpszPassword, &uc->dwPasswordLength, passOff, password},
      // without a request for the extra information, the path keeps it
      {&uc->lpszUrlPath, &uc->dwUrlPathLength, pathStart,
       (uc->lpszExtraInfo || uc->dwExtraInfoLength) ? url.substr(pathStart, extraStart - pathStart)
                                                     : url.substr(pathStart)},
      {&uc->lpszExtraInfo, &uc->dwExtraInfoLength, extraStart, url.substr(extraStart)},
  };
  bool tooSmall = false;
  for (Part& p : parts) {
    // What the caller put in the fields picks the way of return. A buffer gets a terminated copy;
    // a null pointer with a non-zero length gets a pointer into pwszUrl, not terminated and valid
    // only as long as that string; null and 0 skip the part.
    if (*p.ptr) {
      // The length given must leave room for the terminator: "http" needs 5, and with 4 the field
      // is set to 5.
      if (*p.len <= p.text.size()) {
        *p.len = static_cast<DWORD>(p.text.size() + 1);
        tooSmall = true;
        continue;
      }
      std::memcpy(*p.ptr, p.text.c_str(), (p.text.size() + 1) * sizeof(char16_t));
      *p.len = static_cast<DWORD>(p.text.size());
    } else if (*p.len) {
      *p.ptr = const_cast<LPWSTR>(pwszUrl) + p.offset;
      *p.len = static_cast<DWORD>(p.text.size());
      if (p.text.empty()) *p.ptr = nullptr;
    }
  }
  uc->nScheme = nScheme;
  uc->nPort = port;
  // Reported only after the loop, so one call tells the caller the needed size of every buffer
  // that was too short.
  if (tooSmall) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  (void)dwFlags;
  return TRUE;
}

HINTERNET WinHttpOpen(LPCWSTR pszAgentW, DWORD dwAccessType, LPCWSTR pszProxyW, LPCWSTR pszProxyBypassW,
                      DWORD dwFlags) {
  // All work runs on the calling thread, so an asynchronous session is refused at once.
  if (dwFlags & WINHTTP_FLAG_ASYNC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  qtnet::EnsureCurl();
  auto s = std::make_shared<NetHandle>(NetHandle::Session);
  s->settings.agent = Utf8(pszAgentW);
  if (dwAccessType == WINHTTP_ACCESS_TYPE_DEFAULT_PROXY) {
    // the system's proxy: the environment's settings, as the desktop keeps them
    auto env = [](std::initializer_list<const char*> names) {
      // The first variable that is set and not empty wins; an empty one counts as unset.
      for (const char* n : names)
        if (const char* v = std::getenv(n); v && *v) return std::string(v);
      return std::string();
    };
    s->settings.proxy = env({"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"});
    // Kept apart from the http proxy, because the scheme is known only per request.
    // WinHttpSendRequest prefers this one for https addresses and falls back to proxy when it is
    // empty.
    s->settings.proxyHttps = env({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"});
    // loopback never goes through a proxy
    const std::string bypass = env({"no_proxy", "NO_PROXY"});
    s->settings.noProxy = (bypass.empty() ? "" : bypass + ",") + "localhost,127.0.0.1,::1";
  }
  if (dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
    s->settings.proxy = ProxyFromList(Utf8(pszProxyW));
    s->settings.noProxy = NoProxyFromList(Utf8(pszProxyBypassW));
    // A named proxy without a usable name fails here instead of quietly giving a session that
    // connects directly.
    if (s->settings.proxy.empty()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  SetLastError(ERROR_SUCCESS);
  return Register(std::move(s));
}

// No connection is made yet; this records host and port for later requests. The new handle keeps a
// copy of the settings and no reference to the session, so closing the session does not disturb
// it.
HINTERNET WinHttpConnect(HINTERNET hSession, LPCWSTR pswzServerName, INTERNET_PORT nServerPort, DWORD) {
  auto s = FindKind<NetHandle>(hSession, NetHandle::Session);
  if (!s) return nullptr;
  if (!pswzServerName || !*pswzServerName) {
    SetLastError(ERROR_WINHTTP_INVALID_URL);
    return nullptr;
  }
  auto c = std::make_shared<ConnectHandle>();
  {
    // Another thread may be changing the session's options, so the copy is taken under its lock.
    std::lock_guard<std::mutex> g(s->m);
    c->settings = s->settings;
  }
  c->host = Utf8(pswzServerName);
  c->port = nServerPort;
  SetLastError(ERROR_SUCCESS);
  return Register(std::move(c));
}

HINTERNET WinHttpOpenRequest(HINTERNET hConnect, LPCWSTR pwszVerb, LPCWSTR pwszObjectName, LPCWSTR,
                             LPCWSTR pwszReferrer, LPCWSTR*, DWORD dwFlags) {
  auto c = FindKind<ConnectHandle>(hConnect, NetHandle::Connect);
  if (!c) return nullptr;
  auto r = std::make_shared<RequestHandle>();
  {
    std::lock_guard<std::mutex> g(c->m);
    r->settings = c->settings;
  }
  r->verb = pwszVerb && *pwszVerb ? Utf8(pwszVerb) : "GET";
  std::string path = Utf8(pwszObjectName);
  if (path.empty() || path[0] != '/') path = "/" + path;
  bool secure = (dwFlags & WINHTTP_FLAG_SECURE) != 0;
  INTERNET_PORT port = c->port ? c->port : (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  std::string host = c->host;
  // A bare IPv6 address needs brackets, or its colons would run into the port: "::1" becomes
  // "[::1]".
  if (host.find(':') != std::string::npos && host[0] != '[') host = "[" + host + "]";
  r->url = std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port) + EscapePath(path);
  if (pwszReferrer && *pwszReferrer) r->headers.push_back({"Referer", Utf8(pwszReferrer)});
  SetLastError(ERROR_SUCCESS);
  return Register(std::move(r));
}

// Refused once the request is sent, because the headers have by then been turned into curl's own
// list and a change would have no effect.
BOOL WinHttpAddRequestHeaders(HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength, DWORD dwModifiers) {
  auto r = FindKind<RequestHandle>(hRequest, NetHandle::Request);
  if (!r) return FALSE;
  if (!lpszHeaders || r->sent) {
    SetLastError(lpszHeaders ? ERROR_WINHTTP_INCORRECT_HANDLE_STATE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!AddHeaders(*r, ParseHeaders(lpszHeaders, dwHeadersLength), dwModifiers)) return FALSE;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Translates the request into curl options, starts the transfer and returns when the body has gone
// out or an answer has come in. The answer itself is left to WinHttpReceiveResponse.
BOOL WinHttpSendRequest(HINTERNET hRequest, LPCWSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                        DWORD dwOptionalLength, DWORD dwTotalLength, DWORD_PTR) {
  auto r = FindKind<RequestHandle>(hRequest, NetHandle::Request);
  if (!r) return FALSE;
  if (r->sent) {
    SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  // The whole body has to come with this call. A total larger than the part given announces data
  // to be written later, which is refused.
  if (dwTotalLength > dwOptionalLength || (dwOptionalLength && !lpOptional)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The result can be ignored: this flag takes the appending branch of AddHeaders, which does not
  // fail.
  if (lpszHeaders && dwHeadersLength) AddHeaders(*r, ParseHeaders(lpszHeaders, dwHeadersLength), WINHTTP_ADDREQ_FLAG_ADD);
  // Set before the steps that can fail, so a failed send cannot be repeated on the same handle.
  r->sent = true;
  // Copied, so the caller may reuse its buffer while the transfer is still running.
  if (lpOptional && dwOptionalLength) r->body.assign(static_cast<const char*>(lpOptional), dwOptionalLength);

  auto t = std::make_unique<CurlTransfer>();
  CURL* e = t->Easy();
  if (!e) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // A snapshot taken under the lock lets the curl setup below run without holding it.
  Settings st;
  {
    std::lock_guard<std::mutex> g(r->m);
    st = r->settings;
  }
  t->timeouts = st.timeouts;
  curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
  if (!st.agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, st.agent.c_str());
  // A search limited to position 0 tests for the prefix. The scheme is in lower case because
  // WinHttpOpenRequest wrote it.
  if (!st.proxyHttps.empty() && r->url.rfind("https://", 0) == 0) st.proxy = st.proxyHttps;
  if (!st.proxy.empty()) {
    curl_easy_setopt(e, CURLOPT_PROXY, st.proxy.c_str());
    if (!st.noProxy.empty()) curl_easy_setopt(e, CURLOPT_NOPROXY, st.noProxy.c_str());
    if (!st.proxyUser.empty()) {
      curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, st.proxyUser.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, st.proxyPassword.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    }
  }
  // A GET without a body and HEAD have their own curl modes; NOBODY keeps curl from waiting for a
  // body that a HEAD answer does not carry. Everything else goes through POST with the verb
  // replaced: PUT with 3 bytes sets POST, size 3 and the custom verb "PUT".
  if (r->verb == "GET" && r->body.empty()) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (r->verb == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // Curl keeps this pointer and does not copy the data, so r->body must not change from here on.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body.size()));
    if (r->verb != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r->verb.c_str());
  }
  // Only the caller's headers: none of curl's own Accept, Expect or Content-Type.
  bool hasType = false;
  for (const Header& h : r->headers) {
    r->curlHeaders = curl_slist_append(r->curlHeaders, (h.name + ": " + h.value).c_str());
    if (EqualNoCase(h.name, "Content-Type")) hasType = true;
  }
  // A name with nothing behind the colon tells curl to leave out the header it would add itself.
  r->curlHeaders = curl_slist_append(r->curlHeaders, "Accept:");
  r->curlHeaders = curl_slist_append(r->curlHeaders, "Expect:");
  if (!hasType) r->curlHeaders = curl_slist_append(r->curlHeaders, "Content-Type:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->curlHeaders);
  if (!t->Begin(static_cast<curl_off_t>(r->body.size()))) {
    SetLastError(ERROR_WINHTTP_INTERNAL_ERROR);
    return FALSE;
  }
  CurlTransfer* raw = t.get();
  {
    // Pairs with WinHttpCloseHandle, which sets closed before it takes this lock. Either the close
    // finds the transfer here and cancels it, or it came earlier and closed is seen now; without
    // the shared lock a close in between could be missed.
    std::lock_guard<std::mutex> g(r->m);
    r->transfer = std::move(t);
    if (r->closed) raw->cancel = true;
  }
  DWORD err = 0;
  // Runs without the lock: it may block for a long time, and a close from another thread needs the
  // lock to cancel it.
  if (!raw->PumpUntil(CurlTransfer::Stage::Sent, &err)) {
    SetLastError(err);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Pumps until a final header block is in; informational 1xx blocks do not count. Needs a transfer
// started by WinHttpSendRequest.
BOOL WinHttpReceiveResponse(HINTERNET hRequest, LPVOID) {
  auto r = FindKind<RequestHandle>(hRequest, NetHandle::Request);
  if (!r) return FALSE;
  if (!r->transfer) {
    SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  DWORD err = 0;
  if (!r->transfer->PumpUntil(CurlTransfer::Stage::Headers, &err)) {
    SetLastError(err);
    return FALSE;
  }
  // The Headers stage also counts as reached when the transfer ended, so a finished transfer
  // without a header block has to be caught here.
  if (!r->transfer->HeadersDone()) {
    SetLastError(ERROR_WINHTTP_INVALID_SERVER_RESPONSE);
    return FALSE;
  }
  r->received = true;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Answers from the stored final header block without touching the network. Fixed items are taken
// from the status line or the whole block; named headers are searched for by name and index.
BOOL WinHttpQueryHeaders(HINTERNET hRequest, DWORD dwInfoLevel, LPCWSTR pwszName, LPVOID lpBuffer,
                         LPDWORD lpdwBufferLength, LPDWORD lpdwIndex) {
  auto r = FindKind<RequestHandle>(hRequest, NetHandle::Request);
  if (!r) return FALSE;
  if (!lpdwBufferLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!r->received || (dwInfoLevel & WINHTTP_QUERY_FLAG_REQUEST_HEADERS)) {
    SetLastError(r->received ? ERROR_WINHTTP_HEADER_NOT_FOUND : ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  bool number = (dwInfoLevel & WINHTTP_QUERY_FLAG_NUMBER) != 0;
  // The low 16 bits name the item; flags such as the number flag sit above them.
  DWORD level = dwInfoLevel & 0xFFFF;
  const std::string& block = r->transfer->Headers();
  std::string statusLine = block.substr(0, block.find("\r\n"));
  std::string value;
  switch (level) {
    case WINHTTP_QUERY_STATUS_CODE: value = std::to_string(r->transfer->Status()); break;
    case WINHTTP_QUERY_STATUS_TEXT: {
      size_t a = statusLine.find(' ');
      // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the text starts at 13. A status
      // line without a second space gives an empty text.
      size_t b = a == std::string::npos ? a : statusLine.find(' ', a + 1);
      value = b == std::string::npos ? "" : statusLine.substr(b + 1);
      break;
    }
    case WINHTTP_QUERY_VERSION: value = statusLine.substr(0, statusLine.find(' ')); break;
    case WINHTTP_QUERY_RAW_HEADERS_CRLF:
      if (number) break;
      return ReturnText(Latin1(block), lpBuffer, lpdwBufferLength);
    case WINHTTP_QUERY_RAW_HEADERS: {
      std::u16string w;
      size_t i = 0;
      while (i < block.size()) {
        size_t j = block.find("\r\n", i);
        if (j == std::string::npos) j = block.size();
        // Ends each line with a NUL. The blank line is left out, because an empty entry would look
        // like the end of the list.
        if (j > i) w += Latin1(block.substr(i, j - i)) + u'\0';
        i = j + 2;
      }
      // The extra unit is the NUL that closes the list. Two lines of four characters make 10
      // units, so 22 bytes are needed and 20 are reported on success.
      DWORD need = static_cast<DWORD>((w.size() + 1) * sizeof(char16_t));
      if (!lpBuffer || *lpdwBufferLength < need) {
        *lpdwBufferLength = need;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
      }
      std::memcpy(lpBuffer, w.c_str(), need);
      *lpdwBufferLength = need - sizeof(char16_t);
      return TRUE;
    }
    default: {
      std::string name;
      if (level == WINHTTP_QUERY_CONTENT_TYPE) name = "Content-Type";
      else if (level == WINHTTP_QUERY_CONTENT_LENGTH) name = "Content-Length";
      else if (level == WINHTTP_QUERY_LOCATION) name = "Location";
      else if (level == WINHTTP_QUERY_CUSTOM && pwszName) name = Utf8(pwszName);
      else {
        // A custom query without a name ends up here too.
        SetLastError(ERROR_WINHTTP_INVALID_OPTION);
        return FALSE;
      }
      // The index counts headers of the same name from 0, and a null pointer asks for the first.
      // With two Set-Cookie headers, index 0 and 1 find them and 2 gives
      // ERROR_WINHTTP_HEADER_NOT_FOUND.
      DWORD want = lpdwIndex ? *lpdwIndex : 0;
      DWORD seen = 0;
      bool found = false;
      for (const Header& h : AnswerHeaders(block)) {
        if (!EqualNoCase(h.name, name)) continue;
        if (seen++ == want) {
          value = h.value;
          found = true;
          break;
        }
      }
      if (!found) {
        SetLastError(ERROR_WINHTTP_HEADER_NOT_FOUND);
        return FALSE;
      }
      BOOL ok = number ? ReturnNumber(value, lpBuffer, lpdwBufferLength)
                       : ReturnText(Latin1(value), lpBuffer, lpdwBufferLength);
      // Moves on only after success, so a retry with a larger buffer gets the same header, and
      // repeated calls walk through the duplicates.
      if (ok && lpdwIndex) ++*lpdwIndex;
      return ok;
    }
  }
  return number ? ReturnNumber(value, lpBuffer, lpdwBufferLength) : ReturnText(Latin1(value), lpBuffer, lpdwBufferLength);
}

// Blocks only while the buffer is empty. Success with 0 bytes means that the body has ended.
BOOL WinHttpQueryDataAvailable(HINTERNET hRequest, LPDWORD lpdwNumberOfBytesAvailable) {
  auto r = FindKind<RequestHandle>(hRequest, NetHandle::Request);
  if (!r) return FALSE;
  if (!r->received) {
    SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  DWORD err = 0;
  if (r->transfer->Available() == 0 && !r->transfer->PumpUntil(CurlTransfer::Stage::Data, &err)) {
    SetLastError(err);
    return FALSE;
  }
  size_t n = r->transfer->Available();
  // Limits the reported count to what a DWORD holds as a positive int; bytes beyond it stay
  // buffered for the next call.
  if (lpdwNumberOfBytesAvailable) *lpdwNumberOfBytesAvailable = static_cast<DWORD>(std::min<size_t>(n, 0x7FFFFFFF));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Returns what is there rather than waiting to fill the buffer: with 300 bytes held, a request for
// 1000 gives 300. A count of 0 for a non-zero request marks the end of the body.
BOOL WinHttpReadData(HINTERNET hRequest, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead, LPDWORD lpdwNumberOfBytesRead) {
  auto r = FindKind<RequestHandle>(hRequest, NetHandle::Request);
  if (!r) return FALSE;
  if (!r->received || (!lpBuffer && dwNumberOfBytesToRead)) {
    SetLastError(r->received ? ERROR_INVALID_PARAMETER : ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return FALSE;
  }
  DWORD err = 0;
  // Bytes already received are handed out before the transfer is pumped again, so a later failure
  // does not hide them.
  if (r->transfer->Available() == 0 && !r->transfer->PumpUntil(CurlTransfer::Stage::Data, &err)) {
    SetLastError(err);
    return FALSE;
  }
  size_t n = r->transfer->TakeBody(lpBuffer, dwNumberOfBytesToRead);
  if (lpdwNumberOfBytesRead) *lpdwNumberOfBytesRead = static_cast<DWORD>(n);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Accepts -1 and 0, both of which wait without limit; smaller values are refused before anything
// is changed.
BOOL WinHttpSetTimeouts(HINTERNET hInternet, int nResolveTimeout, int nConnectTimeout, int nSendTimeout,
                        int nReceiveTimeout) {
  if (nResolveTimeout < -1 || nConnectTimeout < -1 || nSendTimeout < -1 || nReceiveTimeout < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto h = Find(hInternet);
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  TransferTimeouts t = TimeoutsFrom(nResolveTimeout, nConnectTimeout, nSendTimeout, nReceiveTimeout);
  {
    std::lock_guard<std::mutex> g(h->m);
    // The whole struct is replaced below, so the limit set by SetExchangeTimeLimit has to be
    // carried over or it would be lost.
    t.total = h->settings.timeouts.total;
    h->settings.timeouts = t;
  }
  if (h->kind == NetHandle::Request) {
    auto* r = static_cast<RequestHandle*>(h.get());
    // This is the same mutex as h->m above and it is not recursive, so the first lock has to be
    // released by its scope before this one.
    std::lock_guard<std::mutex> g(r->m);
    if (r->transfer) r->transfer->timeouts = t;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL WinHttpSetOption(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength) {
  auto h = Find(hInternet);
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Held to the end of the call, so the lambdas below touch the settings and the transfer under it
  // and must not lock again.
  std::lock_guard<std::mutex> g(h->m);
  Settings& s = h->settings;
  auto number = [&](int& field) {
    if (dwBufferLength < sizeof(DWORD)) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    DWORD v;
    std::memcpy(&v, lpBuffer, sizeof v);
    // A DWORD of 0xFFFFFFFF becomes -1, which waits without limit.
    field = static_cast<int>(v);
    if (h->kind == NetHandle::Request) {
      auto* r = static_cast<RequestHandle*>(h.get());
      // A request already under way gets the changed limits too; PumpUntil reads them in each
      // round.
      if (r->transfer) r->transfer->timeouts = s.timeouts;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  };
  auto text = [&](std::string& field) {
    // For text options the length counts characters, not bytes. A terminator included in the count
    // is cut off with whatever follows it.
    std::u16string w(static_cast<const char16_t*>(lpBuffer), dwBufferLength);
    size_t nul = w.find(u'\0');
    if (nul != std::u16string::npos) w.resize(nul);
    field = qtsys::WideToUtf8(w);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  };
  switch (dwOption) {
    case WINHTTP_OPTION_RESOLVE_TIMEOUT: return number(s.timeouts.resolve);
    case WINHTTP_OPTION_CONNECT_TIMEOUT: return number(s.timeouts.connect);
    case WINHTTP_OPTION_SEND_TIMEOUT: return number(s.timeouts.send);
    case WINHTTP_OPTION_RECEIVE_TIMEOUT:
    // Both receive options write the same field, so the one set last counts.
    case WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT: return number(s.timeouts.receive);
    case WINHTTP_OPTION_PROXY_USERNAME: return text(s.proxyUser);
    case WINHTTP_OPTION_PROXY_PASSWORD: return text(s.proxyPassword);
    default: SetLastError(ERROR_WINHTTP_INVALID_OPTION); return FALSE;
  }
}

// Takes the handle out of the table first, so no new call can find it. A call still running holds
// its own reference, and the object is destroyed when the last one goes. Children of a closed
// session or connection stay open.
BOOL WinHttpCloseHandle(HINTERNET hInternet) {
  std::shared_ptr<NetHandle> h;
  {
    std::lock_guard<std::mutex> g(g_handlesMutex);
    if (g_handles) {
      auto it = g_handles->find(hInternet);
      if (it != g_handles->end()) {
        // Moved out so that the object is destroyed after the table's lock is released; tearing
        // down a transfer would otherwise hold up all other handles.
        h = std::move(it->second);
        g_handles->erase(it);
      }
      if (g_handles->empty()) {
        delete g_handles;
        g_handles = nullptr;
      }
    }
  }
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (h->kind == NetHandle::Request) {
    auto* r = static_cast<RequestHandle*>(h.get());
    // Has to be set before the lock is taken, for a send that has not stored its transfer yet.
    r->closed = true;
    std::lock_guard<std::mutex> g(r->m);
    if (r->transfer) r->transfer->cancel = true;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

namespace qtnet {

// Limits the whole exchange, where the other limits only measure phases or silence; 0 removes it.
// On a running request the time since Begin counts: 5000 set after 4000 ms leaves 1000. Set on a
// session or connection, it passes to handles opened from it later.
BOOL SetExchangeTimeLimit(HINTERNET hInternet, int ms) {
  if (ms < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto h = Find(hInternet);
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(h->m);
  h->settings.timeouts.total = ms;
  if (h->kind == NetHandle::Request) {
    auto* r = static_cast<RequestHandle*>(h.get());
    if (r->transfer) r->transfer->timeouts.total = ms;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Appends the rest of the body to out, so bytes already in out count towards maxBytes. On failure
// or excess, out keeps the bytes read so far.
AnswerRead ReadAnswerBody(HINTERNET hRequest, size_t maxBytes, std::string& out) {
  for (;;) {
    DWORD avail = 0;
    if (!WinHttpQueryDataAvailable(hRequest, &avail)) return AnswerRead::Failed;
    if (avail == 0) return AnswerRead::Ok;
    // Tested before reading, so out does not grow past the limit: 900 held and 200 waiting exceed
    // 1000, while 100 waiting would just fit.
    if (out.size() + avail > maxBytes) return AnswerRead::TooLarge;
    const size_t at = out.size();
    out.resize(at + avail);  // grows geometrically: what came before is not copied on every read
    DWORD got = 0;
    if (!WinHttpReadData(hRequest, &out[at], avail, &got)) {
      // Takes back the room made for this read, so out ends with real body bytes and not with zero
      // filling.
      out.resize(at);
      return AnswerRead::Failed;
    }
    out.resize(at + got);
    if (got == 0) return AnswerRead::Ok;
  }
}

}  // namespace qtnet
