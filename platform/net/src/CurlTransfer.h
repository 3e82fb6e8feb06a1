// One transfer on one curl easy handle, driven on the caller's thread in small
// steps so that time-outs and cancelling run on the layer's clock.
#pragma once

#include "WinDef.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace qtnet {

// Milliseconds; 0 or less waits without limit.
struct TransferTimeouts {
  int resolve = 0;
  int connect = 60000;
  int send = 30000;
  int receive = 30000;
  int total = 0;  // the whole exchange, from Begin (the layer's own limit)
};

// curl_global_init, once per process.
void EnsureCurl();

// The Win32 error (ERROR_WINHTTP_*) that stands for a curl result.
DWORD CurlToWinHttpError(CURLcode code);

class CurlTransfer {
 public:
  enum class Stage { Sent, Headers, Data, Done };

  CurlTransfer();
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // The handle to set URL, method, body and headers on before Begin. The
  // transfer has already set the callbacks, the protocols (http and https
  // only), HTTP/1.1, no signals, no proxy from the environment and the
  // certificate store.
  CURL* Easy() { return easy_; }

  // Starts the transfer; uploadSize is the size of the request body.
  bool Begin(curl_off_t uploadSize);
  // Runs the transfer until it has reached the stage; false with the error
  // (ERROR_WINHTTP_*) on failure, time-out or cancel. A failed transfer stays
  // failed.
  bool PumpUntil(Stage stage, DWORD* error);

  // Answer body bytes received and not yet taken.
  size_t Available() const { return body_.size() - bodyPos_; }
  size_t TakeBody(void* dst, size_t n);
  bool Complete() const { return done_ && result_ == CURLE_OK; }
  bool HeadersDone() const { return headersDone_; }

  // The final header block: status line and header lines, each ending in
  // CR LF, and the blank line.
  const std::string& Headers() const { return headers_; }
  int Status() const { return status_; }

  TransferTimeouts timeouts;
  std::atomic<bool> cancel{false};
  // When set, body bytes go here instead of the buffer; false aborts.
  std::function<bool(const char*, size_t)> bodySink;

 private:
  static size_t OnWrite(char* data, size_t size, size_t n, void* self);
  static size_t OnHeader(char* data, size_t size, size_t n, void* self);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
  bool Reached(Stage stage);
  bool Connected();
  void Fail(DWORD error, DWORD* out);

  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  bool begun_ = false;
  bool done_ = false;
  bool failed_ = false;
  bool paused_ = false;
  bool connected_ = false;
  bool headersDone_ = false;
  DWORD failError_ = 0;
  CURLcode result_ = CURLE_OK;
  curl_off_t uploadSize_ = 0;
  curl_off_t uploaded_ = 0;
  uint64_t startMs_ = 0;
  uint64_t activityMs_ = 0;
  std::string block_;    // header block being received
  int blockStatus_ = 0;
  std::string headers_;  // the final block
  int status_ = 0;
  std::string body_;
  size_t bodyPos_ = 0;
};

}  // namespace qtnet
