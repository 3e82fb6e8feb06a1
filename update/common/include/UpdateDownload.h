// The update chain's network side: the signed update list, the speed test of
// the servers, the list fetch and the file downloader.
//
// Safety: a list is taken only with a valid Ed25519 signature (the list's URL
// with ".sig" before the query) by the installation's pinned key
// ".\patcher.d\UpdateKey.pem"; every listed file carries its SHA-256, checked
// with the size and the CRC-16 before the file is used; addresses are https,
// or http to this machine only (the loopback servers).
#pragma once

#include <string>
#include <vector>

#include "UpdateLists.h"
#include "UrlMon.h"

// ---- addresses ------------------------------------------------------------------------------------------
CString PercentEncodeUrl(const CString& url);
// https, or http to 127.0.0.1 / localhost / [::1].
bool IsAllowedUpdateUrl(const CString& url);
// The entry up to its first "?" (when that is not the first character).
CString ServerTestUrl(const CString& entry);
CString SignatureUrl(const CString& listUrl);

// ---- digests and signatures ----------------------------------------------------------------------------
std::string Sha256Hex(const std::string& bytes);
bool FileSha256Hex(const CString& path, std::string* hex);
// The signature (64 raw bytes) of the file's bytes by the PEM public key.
bool VerifyListSignature(const std::string& listBytes, const std::string& signature, const CString& keyPemPath);

// ---- the progress objects ----------------------------------------------------------------------------------
class CGetFileCallback {
 public:
  virtual ~CGetFileCallback() = default;
  virtual void SetTotal(int count) {}
  virtual void OnFileStart(int expected) = 0;
  virtual void OnProgress(int total, int done) = 0;
  virtual void OnFileEnd(int expected, int result) = 0;
  virtual void Reserved() {}
};

class CBindStatusCB {
 public:
  virtual ~CBindStatusCB() = default;
  virtual bool OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR statusText) = 0;
};

// The binding-status object of one download; it hands progress to the sink.
class AfxBindStatusCallback : public IBindStatusCallback {
 public:
  explicit AfxBindStatusCallback(CBindStatusCB* sink) : m_pSink(sink) {}
  HRESULT OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, LPCWSTR szStatusText) override;

 private:
  CBindStatusCB* m_pSink;
};

// ---- the check and the download ---------------------------------------------------------------------------
// Each line of the speed-test log, as written (UTF-8).
struct T_SpeedTestResult {
  std::vector<std::string> m_aLines;
  int m_nBest = -1;
};

// Orders the servers by a timed test download (the layer's clock); at least
// two entries. The log goes to logPath.
T_SpeedTestResult SortServersBySpeed(std::vector<CString>& servers, const CString& patcherFolder = u".\\patcher.d\\");

enum class ListFetch { Ok, NoServer, BadSignature };
// Fetches the list and its signature from the first server that delivers
// both; the list is written to ".\patcher\UpdateFileList.xml" only when its
// signature is good.
ListFetch FetchUpdateList(const std::vector<CString>& servers, const CString& patcherFolder = u".\\patcher.d\\");

// Downloads the entries into ".\patcher\DownLoad\" with their checks; the
// first failure shows its box (owned by owner) and ends the run with false.
bool DownloadUpdateFiles(HWND owner, const std::vector<T_UpdateFile>& list, CGetFileCallback* page, CBindStatusCB* sink,
                         const UpdateBoxFn& box = UpdateBoxFn());
