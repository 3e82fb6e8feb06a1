// One file from an address into a local path, on the calling thread (a
// worker's, never the UI thread), with progress to an observer that may
// cancel. The answer is written beside the target and renamed over it only
// when it is whole, so a failed download keeps the old file.
#pragma once

#include <cstdint>

#include "AfxString.h"
#include "Containers.h"
#include "UrlMon.h"

class IDownloadProgress {
 public:
  virtual ~IDownloadProgress() = default;
  // False cancels the download.
  virtual bool OnProgress(uint32_t uiProgress, uint32_t uiProgressMax) = 0;
};

// The binding callback of one download: progress goes to the observer.
class AfxBindStatusCallback : public IBindStatusCallback {
 public:
  explicit AfxBindStatusCallback(IDownloadProgress* pProgress) : m_pProgress(pProgress) {}
  HRESULT OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, LPCWSTR szStatusText) override;

 private:
  IDownloadProgress* m_pProgress;
};

// 1 downloaded; -1 an existing file at the path cannot be replaced (nothing
// is downloaded); -2 the download failed or was cancelled (an existing file
// stays as it was).
int DownloadUrlToFile(const CString& StrUrl, const CString& StrPath, IDownloadProgress* pProgress, bool bClearCache);
// The layer keeps no URL cache: false for an empty list, else true (nothing
// to remove).
bool ClearUrlCacheEntries(const CStringArray& aNames);
namespace urldownload {
// "%d.%d.%d.%d" of the file's product version; "0.0.0.0" when it has none.
// (The program's own version text is ::GetFileVersionText of the
// application library: one name for two readings, kept apart.)
CString GetFileVersionText(const CString& StrPath);
}  // namespace urldownload
// Seconds since 1970 (UTC) of the file's last change; 0 when it cannot be read.
int64_t GetFileModifyTime(const CString& StrPath);
