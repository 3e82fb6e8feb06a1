// The terminal's small synchronous HTTP client: one transfer at a time on
// the calling thread (never the UI thread's business), results as small
// codes. Requests go through the system's proxy settings; redirects are
// followed (at most 10) but never from https to http; an answer whose status
// is not 2xx is a failure, and a failed download leaves the old file as it
// was. Time-outs are working time-outs on the layer's clock, never shorter
// than kMinConnectMs / kMinReceiveMs.
#pragma once

#include <string>
#include <vector>

#include "AfxString.h"
#include "WinHttp.h"

class CWinHttpClient {
 public:
  enum {
    kDone = 0,
    kBadUrl = 1,
    kFailed = 2,     // connecting, the request, its answer (a status other than 2xx), anything else
    kNoServer = 3,   // name not resolved, cannot connect, bad answer, connection broken
    kTimeout = 4,
    kFileFailed = 5  // the target file could not be made
  };
  static constexpr int kMinConnectMs = 3000;
  static constexpr int kMinReceiveMs = 10000;
  static constexpr size_t kMaxTextBytes = 16u << 20;
  static constexpr size_t kMaxFileBytes = 256u << 20;
  static constexpr int kMaxRedirects = 10;

  explicit CWinHttpClient(const CString& StrUserAgent);
  ~CWinHttpClient();
  CWinHttpClient(const CWinHttpClient&) = delete;
  CWinHttpClient& operator=(const CWinHttpClient&) = delete;

  bool Reopen();
  bool SetTimeouts(int iConnectMs, int iSendReceiveMs);
  bool SetProxy(const CString& StrProxy);
  bool SetNoProxy();
  // 1 the ANSI code page, 2 UTF-8; other values change nothing (false).
  bool SetResponseCharset(int iCharset);

  int Get(const CString& StrUrl, CString& StrOut);
  int Get(const CString& StrUrl, const CString& StrHeader, CString& StrOut);
  int Get(const CString& StrUrl, const std::vector<CString>& aHeaders, CString& StrOut);
  int Post(const CString& StrUrl, const CString& StrData, CString& StrOut);
  int Post(const CString& StrUrl, const CString& StrData, const CString& StrHeader, CString& StrOut);
  int Post(const CString& StrUrl, const CString& StrData, const std::vector<CString>& aHeaders, CString& StrOut);
  int DownloadFile(const CString& StrUrl, const CString& StrFileName);

  // Scheme, port, host and path (with the query) of an http(s) address.
  static bool CrackUrl(const CString& StrUrl, CString& StrScheme, int& iPort, CString& StrHost, CString& StrPath);
  // The last answer's HTTP status (0 when none came).
  int GetLastStatus() const { return m_iLastStatus; }

 private:
  bool Open(DWORD dwAccess, const CString& StrProxy);
  // One exchange with redirects; the body goes to out (text) or to a file.
  int Request(const char16_t* pszVerb, const CString& StrUrl, const std::vector<CString>& aHeaders,
              const std::string& strBody, std::string* pOut, const CString* pFile);
  CString Decode(const std::string& strBytes) const;

  HINTERNET m_hSession = nullptr;
  CString m_StrAgent;
  int m_iCharset = 2;
  DWORD m_dwAccess = WINHTTP_ACCESS_TYPE_DEFAULT_PROXY;
  CString m_StrProxy;
  int m_iConnectMs = kMinConnectMs * 10;
  int m_iReceiveMs = kMinReceiveMs * 3;
  int m_iLastStatus = 0;
};
