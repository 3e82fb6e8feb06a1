/*
 * Downloads a URL to a file through a CurlTransfer, writing to a temporary file that takes the
 * target's name only after complete success. The transfer's bodySink writes the bytes and reports
 * progress, and its flags tell the caller's abort and a disk error apart from network errors. The
 * callback gets OnStopBinding with the result on success and on failure, once the arguments are
 * accepted.
 */
#include "UrlMon.h"

#include "CodePage.h"
#include "CurlTransfer.h"
#include "FileSystem.h"
#include "WinHttp.h"

#include <cstdio>
#include <string>

namespace {

HRESULT FromWinHttpError(DWORD e) {
  switch (e) {
    case ERROR_WINHTTP_OPERATION_CANCELLED: return E_ABORT;
    case ERROR_WINHTTP_INVALID_URL: return INET_E_INVALID_URL;
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return INET_E_UNKNOWN_PROTOCOL;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT: return INET_E_CANNOT_CONNECT;
    case ERROR_WINHTTP_TIMEOUT: return INET_E_CONNECTION_TIMEOUT;
    case ERROR_WINHTTP_SECURE_FAILURE: return INET_E_SECURITY_PROBLEM;
    default: return INET_E_DOWNLOAD_FAILURE;
  }
}

// Progress is reported in 32 bits: 5000000000 becomes 4294967295, and a negative count becomes 0.
ULONG Clamp(curl_off_t v) { return v < 0 ? 0 : v > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<ULONG>(v); }

}  // namespace

HRESULT URLDownloadToFileW(void*, LPCWSTR szURL, LPCWSTR szFileName, DWORD, LPBINDSTATUSCALLBACK cb) {
  if (!szURL || !*szURL || !szFileName || !*szFileName) return E_INVALIDARG;
  std::u16string target(szFileName);
  // An existing target stays untouched until the final move.
  std::u16string temp = target + u".download";
  std::string url = qtsys::WideToUtf8(szURL);

  FILE* f = _wfopen(temp.c_str(), u"wb");
  if (!f) {
    if (cb) cb->OnStopBinding(INET_E_DOWNLOAD_FAILURE, nullptr);
    return INET_E_DOWNLOAD_FAILURE;
  }
  qtnet::CurlTransfer t;
  CURL* e = t.Easy();
  bool aborted = false;
  bool writeFailed = false;
  curl_off_t got = 0;
  curl_off_t total = -1;
  if (cb) cb->OnProgress(0, 0, BINDSTATUS_CONNECTING, szURL);
  t.bodySink = [&](const char* data, size_t n) {
    if (t.Status() >= 400) return true;  // the error page is not the file
    if (total < 0) {
      curl_off_t len = -1;
      curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
      // An unknown length is stored as 0, not -1, so the begin notification is sent once.
      total = len > 0 ? len : 0;
      if (cb && cb->OnProgress(0, Clamp(total), BINDSTATUS_BEGINDOWNLOADDATA, szURL) == E_ABORT) {
        aborted = true;
        return false;
      }
    }
    if (std::fwrite(data, 1, n, f) != n) {
      writeFailed = true;
      return false;
    }
    got += static_cast<curl_off_t>(n);
    if (cb && cb->OnProgress(Clamp(got), Clamp(total), BINDSTATUS_DOWNLOADINGDATA, szURL) == E_ABORT) {
      aborted = true;
      return false;
    }
    return true;
  };
  HRESULT hr = S_OK;
  if (!e) {
    hr = E_FAIL;
  } else {
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // a secure download stays secure: no redirect from https to http
    if (url.compare(0, 6, "https:") == 0 || url.compare(0, 6, "HTTPS:") == 0)
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    DWORD err = 0;
    if (!t.Begin(0) || !t.PumpUntil(qtnet::CurlTransfer::Stage::Done, &err)) {
      // The flags come first: a sink that returned false reaches err as a plain connection error,
      // which would hide E_ABORT.
      hr = aborted ? E_ABORT : writeFailed ? INET_E_DOWNLOAD_FAILURE : FromWinHttpError(err);
    } else if (t.Status() == 404 || t.Status() == 410) {
      hr = INET_E_RESOURCE_NOT_FOUND;
    } else if (t.Status() >= 400) {
      hr = INET_E_DOWNLOAD_FAILURE;
    }
  }
  // Closing flushes the last buffered bytes, so a full disk may show only here. It also has to
  // come before the move or delete.
  if (std::fclose(f) != 0 && hr == S_OK) hr = INET_E_DOWNLOAD_FAILURE;
  if (hr == S_OK && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) hr = INET_E_DOWNLOAD_FAILURE;
  if (hr != S_OK) DeleteFileW(temp.c_str());
  // total is still below 0 when no body byte was written, as for an empty file; got then serves as
  // the maximum.
  if (hr == S_OK && cb) cb->OnProgress(Clamp(got), Clamp(total < 0 ? got : total), BINDSTATUS_ENDDOWNLOADDATA, szURL);
  if (cb) cb->OnStopBinding(hr, nullptr);
  return hr;
}
