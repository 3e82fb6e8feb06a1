// URLDownloadToFile over libcurl: an http or https address fetched with GET
// (redirects followed, at most 10, http and https only) into a file, on the
// caller's thread, with progress reported to a callback that may cancel.
//
// The file is written under a temporary name beside the target and renamed
// over it only when the whole answer has arrived with a status below 400, so
// a failed download leaves an existing file as it was. Time-outs run on the
// layer's clock: 60 s to connect, 30 s without answer bytes.
#pragma once

#include "WinDef.h"

#define BINDSTATUS_FINDINGRESOURCE 1
#define BINDSTATUS_CONNECTING 2
#define BINDSTATUS_BEGINDOWNLOADDATA 4
#define BINDSTATUS_DOWNLOADINGDATA 5
#define BINDSTATUS_ENDDOWNLOADDATA 6

#define INET_E_INVALID_URL ((HRESULT)0x800C0002L)
#define INET_E_CANNOT_CONNECT ((HRESULT)0x800C0004L)
#define INET_E_RESOURCE_NOT_FOUND ((HRESULT)0x800C0005L)
#define INET_E_DOWNLOAD_FAILURE ((HRESULT)0x800C0008L)
#define INET_E_CONNECTION_TIMEOUT ((HRESULT)0x800C000BL)
#define INET_E_UNKNOWN_PROTOCOL ((HRESULT)0x800C000DL)
#define INET_E_SECURITY_PROBLEM ((HRESULT)0x800C000EL)

// The part of the binding callback that downloads report to.
class IBindStatusCallback {
 public:
  virtual ~IBindStatusCallback() = default;
  // ulProgressMax is 0 while the size is not known. Returning E_ABORT
  // cancels the download (URLDownloadToFile then returns E_ABORT).
  virtual HRESULT OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, LPCWSTR szStatusText) = 0;
  // Once, at the end, with the download's result.
  virtual HRESULT OnStopBinding(HRESULT hresult, LPCWSTR szError) { return S_OK; }
};
typedef IBindStatusCallback* LPBINDSTATUSCALLBACK;

// pCaller and dwReserved are not used. S_OK, E_ABORT, or an INET_E_ error.
HRESULT URLDownloadToFileW(void* pCaller, LPCWSTR szURL, LPCWSTR szFileName, DWORD dwReserved,
                           LPBINDSTATUSCALLBACK lpfnCB);
#define URLDownloadToFile URLDownloadToFileW
