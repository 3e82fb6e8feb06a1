#pragma once
// The download and set-up of one broker trade program, on its own thread:
// the package is fetched over HTTPS only, checked against the trusted
// digest before it is unpacked (a package on disk that fails is deleted and
// fetched again), and unpacked only after the check passed. The thread
// touches no window but by posting: progress and the result go to the card.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "TradeApps.h"

enum : UINT {
  kMsgTradeUnpackProgress = 1537,   // wParam entry index, lParam entries (the unpacker's)
  kMsgTradeDownloadDone = 1540,     // wParam the job's cookie, lParam E_TradeDownloadResult
  kMsgTradeDownloadProgress = 1542,  // wParam bytes / 2048, lParam total / 2048
  kMsgTradeLogoReady = 1543          // a logo fetched into its file
};

// ".\image\Broker\<logo>": where a broker's logo is kept once fetched.
CString TradeLogoPath(const CString& StrLogo);
// Fetches "<base>/logo/<logo>" into its file on a thread of its own, over
// https only and with time-outs, and posts kMsgTradeLogoReady to the window
// when the file is there; nothing for an unsafe name or a logo already kept.
// The thread keeps only copies, so the window may go first.
bool FetchTradeLogoAsync(const CString& StrBase, const CString& StrLogo, HWND hNotify);

enum E_TradeDownloadResult : LPARAM {
  ETDInstalled = 1,
  ETDNotHttps = -1,
  ETDNoTrustedDigest = -2,
  ETDFetchFailed = -3,
  ETDVerifyFailed = -4,
  ETDUnpackFailed = -5,
  ETDCancelled = -6,
};

// The lower-case hex SHA-256 of a file; empty when it cannot be read.
std::string FileSha256(const CString& StrPath);

// The digest that the installation trusts for a program's package: the
// element program of the public "tradeTrust.xml" with the same shortcut
// (ignoring case) and url; empty when none.
std::string TrustedPackageDigest(const T_TradeAppInfo& App);

// True only for an https page of the same host and port as the trade-set
// page: a choice (message 3012) from any other page is dropped.
bool IsTradeSetOrigin(const CString& StrPageUrl, const CString& StrTradeSetUrl);
// The record of a choice's JSON (keys StrBrokerName ... StrLogo); false for
// text that is no JSON object, is longer than 64 KiB, or names unsafe parts.
bool ParseTradeChoice(const std::string& StrJson, T_TradeAppInfo& App);

struct T_TradeDownloadJob {
  CString base;           // the download server's address
  CString packageFolder;  // ".\zip\trade\<shortcut>\"
  CString programFolder;  // the program's folder in the user's trade folder
  T_TradeAppInfo app;
  std::string digest;  // the trusted SHA-256, lower-case hex
  HWND notify = nullptr;
  WPARAM cookie = 0;
};

class CTradeAppDownload {
 public:
  CTradeAppDownload() = default;
  ~CTradeAppDownload() { Stop(); }
  CTradeAppDownload(const CTradeAppDownload&) = delete;
  CTradeAppDownload& operator=(const CTradeAppDownload&) = delete;

  // The job for a program of the user's list, from the "tradeDownload" base.
  static T_TradeDownloadJob MakeJob(const CTradeAppList& List, const T_TradeAppInfo& App, const CString& StrBase,
                                    HWND hNotify, WPARAM Cookie);
  void Start(const T_TradeDownloadJob& Job);
  // Asks the transfer to stop; waits a little for the thread, and a thread
  // still waiting on the server then ends on its own (it keeps what it uses
  // and unpacks nothing once stopped), so the caller never hangs on it.
  void Stop();
  bool IsRunning() const { return m_pState && !m_pState->done; }

  // Runs on the calling thread; the result is posted as well.
  static E_TradeDownloadResult Run(const T_TradeDownloadJob& Job, const std::atomic<bool>& Cancel);

 private:
  struct State {
    std::atomic<bool> cancel{false}, done{false};
  };
  std::shared_ptr<State> m_pState;
  std::thread m_Thread;
};

// Before a program is started: its package still has the trusted digest
// and its file lies inside its folder.
bool CheckTradeAppBeforeStart(const CTradeAppList& List, const T_TradeAppInfo& App);
