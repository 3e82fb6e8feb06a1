/*
 * Sends blocking GET and POST requests over one WinHTTP session and reduces each outcome to one of
 * the client's result codes. Get, Post and DownloadFile all end in Request, which opens a fresh
 * connection for each redirect hop and then gathers the body as bytes or streams it to a file.
 * Text is decoded after kDone, so on any other code the caller's string stays as it was. The proxy
 * setters replace the session, while time-outs and charset sit in members and survive that.
 */
#include "WinHttpClient.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "CodePage.h"
#include "LastError.h"
#include "TextCoding.h"

namespace {

// Pass the value of GetLastError read straight after the failed call, before anything else can
// overwrite it. A malformed reply counts as kNoServer just like a refused connection.
int CodeOfError(DWORD e) {
  switch (e) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
    case ERROR_WINHTTP_CONNECTION_ERROR: return CWinHttpClient::kNoServer;
    case ERROR_WINHTTP_TIMEOUT: return CWinHttpClient::kTimeout;
    default: return CWinHttpClient::kFailed;
  }
}

// Closes the handle at the end of the scope, so each return and each redirect hop in Request frees
// its handles. Destruction runs in reverse order, so the request closes before its connection.
struct HttpHandle {
  HINTERNET h = nullptr;
  ~HttpHandle() {
    if (h) WinHttpCloseHandle(h);
  }
};

// Asks twice: the first call reports the bytes needed, terminator included, and the second fills
// the buffer and sets size to the bytes without it. For "/text" that is 12, then 10, so the text
// is cut to 5 characters. A missing header leaves size at 0.
std::u16string QueryText(HINTERNET hRequest, DWORD level) {
  DWORD size = 0;
  WinHttpQueryHeaders(hRequest, level, nullptr, nullptr, &size, nullptr);
  if (size == 0 || size > 65536) return {};
  std::u16string text(size / sizeof(char16_t) + 1, u'\0');
  if (!WinHttpQueryHeaders(hRequest, level, nullptr, text.data(), &size, nullptr)) return {};
  text.resize(size / sizeof(char16_t));
  return text;
}

// A redirect's target, resolved against the address it came from.
CString Resolve(const CString& StrBase, const CString& StrLocation) {
  if (StrLocation.Left(7).CompareNoCase(u"http://") == 0 || StrLocation.Left(8).CompareNoCase(u"https://") == 0)
    return StrLocation;
  CString scheme, host, path;
  int port = 0;
  if (!CWinHttpClient::CrackUrl(StrBase, scheme, port, host, path)) return {};
  CString root;
  root.Format(u"%s://%s:%d", scheme.GetString(), host.GetString(), port);
  // This must come before the test for a single slash: "//other/x" passes both and would otherwise
  // be glued to the old host as a path.
  if (StrLocation.Left(2) == u"//") return scheme + u":" + StrLocation;
  if (StrLocation.Left(1) == u"/") return root + StrLocation;
  const int q = path.Find(u'?');
  // The query is cut off before the last slash is sought, so a slash inside it does not count.
  // From "/a/b?x=/c" with the target "d", q is 4, dir becomes "/a/" and the result ends in "/a/d".
  const CString dir = (q >= 0 ? path.Left(q) : path).Left((q >= 0 ? path.Left(q) : path).ReverseFind(u'/') + 1);
  return root + dir + StrLocation;
}

}  // namespace

CWinHttpClient::CWinHttpClient(const CString& StrUserAgent) : m_StrAgent(StrUserAgent) {
  Open(WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, CString());
}

CWinHttpClient::~CWinHttpClient() {
  if (m_hSession) WinHttpCloseHandle(m_hSession);
}

// Access type and proxy are remembered before opening, so Reopen can repeat them even after a
// failure. When WinHttpOpen fails, m_hSession is null and Request answers kFailed.
bool CWinHttpClient::Open(DWORD dwAccess, const CString& StrProxy) {
  if (m_hSession) WinHttpCloseHandle(m_hSession);
  m_dwAccess = dwAccess;
  m_StrProxy = StrProxy;
  m_hSession = WinHttpOpen(m_StrAgent.GetString(), dwAccess, StrProxy.IsEmpty() ? nullptr : StrProxy.GetString(),
                           StrProxy.IsEmpty() ? nullptr : StrProxy.GetString(), 0);
  return m_hSession != nullptr;
}

bool CWinHttpClient::Reopen() { return Open(m_dwAccess, m_StrProxy); }

// Low values are raised, not refused. They take effect at the next hop, because Request sets them
// on each request handle.
bool CWinHttpClient::SetTimeouts(int iConnectMs, int iSendReceiveMs) {
  m_iConnectMs = std::max(iConnectMs, kMinConnectMs);
  m_iReceiveMs = std::max(iSendReceiveMs, kMinReceiveMs);
  return true;
}

bool CWinHttpClient::SetProxy(const CString& StrProxy) { return Open(WINHTTP_ACCESS_TYPE_NAMED_PROXY, StrProxy); }
bool CWinHttpClient::SetNoProxy() { return Open(WINHTTP_ACCESS_TYPE_NO_PROXY, CString()); }

// 1 selects the system's ANSI code page in Decode, 2 selects UTF-8; a refused number leaves the
// present setting alone.
bool CWinHttpClient::SetResponseCharset(int iCharset) {
  if (iCharset != 1 && iCharset != 2) return false;
  m_iCharset = iCharset;
  return true;
}

// The length fields go in as buffer capacities and come back as character counts, which trims the
// padding. A part too long for its buffer fails like an address that cannot be parsed.
bool CWinHttpClient::CrackUrl(const CString& StrUrl, CString& StrScheme, int& iPort, CString& StrHost, CString& StrPath) {
  URL_COMPONENTS uc{};
  uc.dwStructSize = sizeof uc;
  std::u16string scheme(16, u'\0'), host(2085, u'\0'), path(2085, u'\0');
  uc.lpszScheme = scheme.data();
  uc.dwSchemeLength = static_cast<DWORD>(scheme.size());
  uc.lpszHostName = host.data();
  uc.dwHostNameLength = static_cast<DWORD>(host.size());
  uc.lpszUrlPath = path.data();
  uc.dwUrlPathLength = static_cast<DWORD>(path.size());
  if (StrUrl.IsEmpty() || !WinHttpCrackUrl(StrUrl.GetString(), 0, 0, &uc)) return false;
  StrScheme = CString(scheme.c_str(), static_cast<int>(uc.dwSchemeLength));
  StrHost = CString(host.c_str(), static_cast<int>(uc.dwHostNameLength));
  StrPath = CString(path.c_str(), static_cast<int>(uc.dwUrlPathLength));
  iPort = uc.nPort;
  return !StrHost.IsEmpty();
}

CString CWinHttpClient::Decode(const std::string& strBytes) const {
  return CString(m_iCharset == 1 ? qtsys::MultiToWide(CP_ACP, strBytes) : qtsys::Utf8ToWide(strBytes));
}

// The body goes to the file when pFile is set, else to pOut, which must then not be null.
// m_iLastStatus stays 0 if no server answers; after redirects it holds the last hop's status.
int CWinHttpClient::Request(const char16_t* pszVerb, const CString& StrUrl, const std::vector<CString>& aHeaders,
                            const std::string& strBody, std::string* pOut, const CString* pFile) {
  m_iLastStatus = 0;
  if (!m_hSession) return kFailed;
  CString url = StrUrl;
  for (int hop = 0;; ++hop) {
    CString scheme, host, path;
    int port = 0;
    if (!CrackUrl(url, scheme, port, host, path)) return kBadUrl;
    const bool secure = scheme.CompareNoCase(u"https") == 0;
    HttpHandle connect, request;
    connect.h = WinHttpConnect(m_hSession, host.GetString(), static_cast<INTERNET_PORT>(port), 0);
    if (!connect.h) return kFailed;
    request.h = WinHttpOpenRequest(connect.h, pszVerb, path.GetString(), nullptr, WINHTTP_NO_REFERER,
                                   WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_REFRESH | (secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request.h) return kFailed;
    WinHttpSetTimeouts(request.h, m_iConnectMs, m_iConnectMs, m_iReceiveMs, m_iReceiveMs);
    // a peer that trickles its answer does not hold the caller for ever
    qtnet::SetExchangeTimeLimit(request.h, pFile ? 30 * 60000 : 5 * 60000);
    if (std::u16string(pszVerb) == u"POST")
      WinHttpAddRequestHeaders(request.h, u"Content-Type: application/x-www-form-urlencoded", static_cast<DWORD>(-1),
                               WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    // These follow the default Content-Type so that a caller's header of the same name replaces
    // it.
    for (const CString& h : aHeaders)
      if (!h.IsEmpty())
        WinHttpAddRequestHeaders(request.h, h.GetString(), static_cast<DWORD>(-1),
                                 WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    void* body = strBody.empty() ? nullptr : const_cast<char*>(strBody.data());
    const DWORD length = static_cast<DWORD>(strBody.size());
    if (!WinHttpSendRequest(request.h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, body, length, length, 0))
      return CodeOfError(::GetLastError());
    if (!WinHttpReceiveResponse(request.h, nullptr)) return CodeOfError(::GetLastError());
    DWORD status = 0, size = sizeof status;
    WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &status, &size,
                        nullptr);
    m_iLastStatus = static_cast<int>(status);
    if (status >= 300 && status < 400 && status != 304) {
      const CString next = Resolve(url, CString(QueryText(request.h, WINHTTP_QUERY_LOCATION).c_str()));
      // no more than kMaxRedirects, and never from https down to http
      if (next.IsEmpty() || hop >= kMaxRedirects || (secure && next.Left(8).CompareNoCase(u"https://") != 0))
        return kFailed;
      // hop is 0 on the first request, so with a limit of 3 the redirects at hops 0, 1 and 2 are
      // followed and one at hop 3 fails. secure is worked out afresh each time, so going up to
      // https and back down is refused too.
      url = next;
      continue;
    }
    if (status < 200 || status >= 300) return kFailed;
    if (!pFile) {
      const qtnet::AnswerRead r = qtnet::ReadAnswerBody(request.h, kMaxTextBytes, *pOut);
      if (r == qtnet::AnswerRead::TooLarge) return kFailed;
      return r == qtnet::AnswerRead::Ok ? kDone : CodeOfError(::GetLastError());
    }
    // the answer goes to a file beside the target, renamed over it when whole
    namespace fs = std::filesystem;
    const fs::path target(_UnicodeToUtf8(pFile->GetString()));
    fs::path temp = target;
    temp += ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return kFileFailed;
    std::error_code ec;
    char buffer[4000];
    size_t total = 0;
    for (;;) {
      DWORD got = 0;
      if (!WinHttpReadData(request.h, buffer, sizeof buffer, &got)) {
        // The error is read before the file is closed and removed, since both may change it.
        const int code = CodeOfError(::GetLastError());
        out.close();
        fs::remove(temp, ec);
        return code;
      }
      if (got == 0) break;
      total += got;
      // The size is checked before writing, so the block that crosses the limit is not written.
      if (total > kMaxFileBytes || !out.write(buffer, got)) {
        out.close();
        fs::remove(temp, ec);
        return total > kMaxFileBytes ? kFailed : kFileFailed;
      }
    }
    out.close();
    // Closing flushes what is still buffered, so a full disk may show up only now.
    if (!out) {
      fs::remove(temp, ec);
      return kFileFailed;
    }
    fs::rename(temp, target, ec);
    if (ec) {
      fs::remove(temp, ec);
      return kFileFailed;
    }
    return kDone;
  }
}

int CWinHttpClient::Get(const CString& StrUrl, CString& StrOut) { return Get(StrUrl, std::vector<CString>(), StrOut); }
int CWinHttpClient::Get(const CString& StrUrl, const CString& StrHeader, CString& StrOut) {
  return Get(StrUrl, std::vector<CString>{StrHeader}, StrOut);
}
int CWinHttpClient::Get(const CString& StrUrl, const std::vector<CString>& aHeaders, CString& StrOut) {
  std::string bytes;
  const int code = Request(u"GET", StrUrl, aHeaders, std::string(), &bytes, nullptr);
  if (code == kDone) StrOut = Decode(bytes);
  return code;
}

int CWinHttpClient::Post(const CString& StrUrl, const CString& StrData, CString& StrOut) {
  return Post(StrUrl, StrData, std::vector<CString>(), StrOut);
}
int CWinHttpClient::Post(const CString& StrUrl, const CString& StrData, const CString& StrHeader, CString& StrOut) {
  return Post(StrUrl, StrData, std::vector<CString>{StrHeader}, StrOut);
}
// The data goes out as UTF-8 with no percent-encoding, so the caller must already have escaped any
// & or = inside a value.
int CWinHttpClient::Post(const CString& StrUrl, const CString& StrData, const std::vector<CString>& aHeaders,
                         CString& StrOut) {
  std::string bytes;
  const int code = Request(u"POST", StrUrl, aHeaders, qtstr::ToUtf8(StrData), &bytes, nullptr);
  if (code == kDone) StrOut = Decode(bytes);
  return code;
}

int CWinHttpClient::DownloadFile(const CString& StrUrl, const CString& StrFileName) {
  return Request(u"GET", StrUrl, std::vector<CString>(), std::string(), nullptr, &StrFileName);
}
