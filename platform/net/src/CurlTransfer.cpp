/*
 * Runs one HTTP exchange as a curl easy handle attached to its own multi handle, on whichever
 * thread calls PumpUntil. The constructor sets the callbacks, the caller adds its own options,
 * Begin attaches the handle, and PumpUntil then moves bytes until a stage is reached. During
 * curl_multi_perform the callbacks fill the shared state: header block, body buffer, upload count
 * and time of last activity. PumpUntil judges stages and time-outs from that state, and TakeBody
 * drains the buffer. The first failure is kept and ends the transfer for good.
 */
#include "CurlTransfer.h"

#include "Clock.h"
#include "WinHttp.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qtnet {

namespace {
// Body bytes held for a reader that does not read: the transfer pauses above.
constexpr size_t kMaxBuffered = 1 << 20;
// Real milliseconds per wait on the sockets, so the layer's clock is looked at often.
constexpr int kPollSliceMs = 5;

std::mutex g_caMutex;
std::string g_caFile;
}  // namespace

// Affects transfers constructed afterwards, since the constructor reads the path once. With an
// empty path, curl's own choice of certificate store stays in force.
void SetTrustedCaFile(const std::string& path) {
  std::lock_guard<std::mutex> g(g_caMutex);
  g_caFile = path;
}

// Hands out a copy made under the lock, so the caller's string stays valid when another thread
// sets a new path.
std::string TrustedCaFile() {
  std::lock_guard<std::mutex> g(g_caMutex);
  return g_caFile;
}

// A second thread that arrives during the first call waits in call_once until curl_global_init has
// returned.
void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Several curl codes fold into one Win32 error, so the exact cause is lost here. Codes not listed,
// such as CURLE_WRITE_ERROR after a bodySink returned false, become
// ERROR_WINHTTP_CONNECTION_ERROR; a caller that needs the real reason has to record it itself.
DWORD CurlToWinHttpError(CURLcode code) {
  switch (code) {
    case CURLE_OK: return ERROR_SUCCESS;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_WINHTTP_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT: return ERROR_WINHTTP_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
    case CURLE_PROXY: return ERROR_WINHTTP_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_WINHTTP_TIMEOUT;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return ERROR_WINHTTP_SECURE_FAILURE;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_WINHTTP_OPERATION_CANCELLED;
    case CURLE_OUT_OF_MEMORY: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_WINHTTP_CONNECTION_ERROR;
  }
}

// If curl gives no easy handle, the object still exists but Easy() is null and Begin returns
// false, so callers test for that.
CurlTransfer::CurlTransfer() {
  EnsureCurl();
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
  if (!easy_) return;
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy_, CURLOPT_PROXY, "");  // nothing from the environment
  // Keeps a proxy's reply to CONNECT away from OnHeader, which would otherwise take its 200 block
  // for the answer's headers.
  curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnWrite);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  // Curl calls the progress function only with this set to 0. Without it, cancel would not be seen
  // inside curl and uploaded_ would stay 0.
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
  std::string ca = TrustedCaFile();
  if (!ca.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, ca.c_str());
}

// The easy handle has to leave the multi handle before either is cleaned up.
CurlTransfer::~CurlTransfer() {
  if (multi_ && easy_ && begun_) curl_multi_remove_handle(multi_, easy_);
  if (easy_) curl_easy_cleanup(easy_);
  if (multi_) curl_multi_cleanup(multi_);
}

// Works once per object. No bytes move here; that starts with the first PumpUntil. startMs_ is the
// base of the connect and total limits.
bool CurlTransfer::Begin(curl_off_t uploadSize) {
  if (!easy_ || !multi_ || begun_) return false;
  uploadSize_ = uploadSize;
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return false;
  begun_ = true;
  startMs_ = activityMs_ = qtclock::NowMs();
  return true;
}

// Returning anything but len makes curl end the transfer with a write error, which is how a
// refusing bodySink stops it.
size_t CurlTransfer::OnWrite(char* data, size_t size, size_t n, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  size_t len = size * n;
  t->activityMs_ = qtclock::NowMs();
  if (t->bodySink) return t->bodySink(data, len) ? len : 0;
  // The test comes before the append, so the buffer can pass the mark by one chunk: with 1048576
  // bytes held, 16384 more are still taken, and the next chunk pauses. Curl delivers a paused
  // chunk again later, so it must not be stored here.
  if (t->Available() > kMaxBuffered) {
    t->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (t->bodyPos_ > 0 && t->bodyPos_ == t->body_.size()) {
    t->body_.clear();
    t->bodyPos_ = 0;
  }
  t->body_.append(data, len);
  return len;
}

// Curl passes one header line per call. A line starting with "HTTP/" opens a new block, and the
// blank line closes it. A 100 block is dropped at its end, while a later final block, as after a
// followed redirect, replaces the one stored before.
size_t CurlTransfer::OnHeader(char* data, size_t size, size_t n, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  size_t len = size * n;
  t->activityMs_ = qtclock::NowMs();
  std::string line(data, len);
  if (line.compare(0, 5, "HTTP/") == 0) {
    t->block_.clear();
    t->blockStatus_ = 0;
    size_t sp = line.find(' ');
    // For "HTTP/1.1 404 Not Found" the space is at 8, so atoi starts at 9 and stops after 404.
    if (sp != std::string::npos) t->blockStatus_ = std::atoi(line.c_str() + sp + 1);
  }
  t->block_ += line;
  if (line == "\r\n" || line == "\n") {
    if (t->blockStatus_ >= 200 || t->blockStatus_ == 0) {
      t->headers_ = t->block_;
      t->status_ = t->blockStatus_;
      t->headersDone_ = true;
    }
    t->block_.clear();
  }
  return len;
}

// A non-zero return makes curl stop with CURLE_ABORTED_BY_CALLBACK. Growth of the upload count is
// activity and pushes back the send limit.
int CurlTransfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulNow) {
  auto* t = static_cast<CurlTransfer*>(self);
  if (ulNow > t->uploaded_) {
    t->uploaded_ = ulNow;
    t->activityMs_ = qtclock::NowMs();
  }
  return t->cancel.load() ? 1 : 0;
}

// For https the connection counts as made only after the TLS handshake, so a stalled handshake
// falls under the connect limit. The first true answer is kept and restarts the activity time.
bool CurlTransfer::Connected() {
  if (connected_) return true;
  curl_off_t connect = 0, app = 0;
  curl_easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connect);
  char* scheme = nullptr;
  curl_easy_getinfo(easy_, CURLINFO_SCHEME, &scheme);
  bool tls = scheme && (std::strcmp(scheme, "HTTPS") == 0 || std::strcmp(scheme, "https") == 0);
  if (tls) curl_easy_getinfo(easy_, CURLINFO_APPCONNECT_TIME_T, &app);
  if (connect > 0 && (!tls || app > 0)) {
    connected_ = true;
    activityMs_ = qtclock::NowMs();
  }
  return connected_;
}

// The end of the transfer satisfies all stages, so a wait for Data ends with nothing available
// once the body is over. Sent also accepts finished headers, because a server may answer before it
// has read the whole body.
bool CurlTransfer::Reached(Stage stage) {
  switch (stage) {
    case Stage::Sent: return done_ || headersDone_ || (Connected() && uploaded_ >= uploadSize_);
    case Stage::Headers: return done_ || headersDone_;
    case Stage::Data: return done_ || Available() > 0;
    case Stage::Done: return done_;
  }
  return done_;
}

// The first error wins; later calls report that one again, whatever they pass in.
void CurlTransfer::Fail(DWORD error, DWORD* out) {
  if (!failed_) {
    failed_ = true;
    failError_ = error;
  }
  if (out) *out = failError_;
}

bool CurlTransfer::PumpUntil(Stage stage, DWORD* error) {
  if (failed_) {
    Fail(failError_, error);
    return false;
  }
  if (!begun_) {
    Fail(ERROR_WINHTTP_INCORRECT_HANDLE_STATE, error);
    return false;
  }
  // Resumes below 524288 bytes, half the mark, so that one small read does not cause a new pause
  // at once. The flag is cleared first because curl_easy_pause may call OnWrite, which can set it
  // again.
  if (paused_ && Available() < kMaxBuffered / 2) {
    paused_ = false;
    curl_easy_pause(easy_, CURLPAUSE_CONT);
  }
  // Time spent by the caller between calls is not the peer's.
  activityMs_ = qtclock::NowMs();
  for (;;) {
    if (cancel.load()) {
      Fail(ERROR_WINHTTP_OPERATION_CANCELLED, error);
      return false;
    }
    // a peer that trickles its answer keeps every other limit from running out
    if (timeouts.total > 0 && qtclock::NowMs() >= startMs_ + static_cast<uint64_t>(timeouts.total)) {
      Fail(ERROR_WINHTTP_TIMEOUT, error);
      return false;
    }
    if (!done_) {
      int running = 0;
      if (curl_multi_perform(multi_, &running) != CURLM_OK) {
        Fail(ERROR_WINHTTP_INTERNAL_ERROR, error);
        return false;
      }
      int queued = 0;
      while (CURLMsg* m = curl_multi_info_read(multi_, &queued)) {
        if (m->msg == CURLMSG_DONE) {
          done_ = true;
          result_ = m->data.result;
        }
      }
    }
    if (done_ && result_ != CURLE_OK) {
      // a request sent whole whose peer then closed without an answer was sent: its
      // failure belongs to the receive (the progress report may not have seen the upload)
      if (stage == Stage::Sent && !cancel.load() && (result_ == CURLE_GOT_NOTHING || result_ == CURLE_RECV_ERROR)) {
        curl_off_t up = 0;
        curl_easy_getinfo(easy_, CURLINFO_SIZE_UPLOAD_T, &up);
        // Returns without calling Fail: done_ and result_ stay set, so the next PumpUntil, for the
        // headers, reports the error.
        if (Connected() && up >= uploadSize_) return true;
      }
      // The flag is looked at before curl's code, so a cancel is reported as one whichever way
      // curl ended.
      Fail(cancel.load() ? ERROR_WINHTTP_OPERATION_CANCELLED : CurlToWinHttpError(result_), error);
      return false;
    }
    if (Reached(stage)) return true;
    // True here does not mean the stage was reached. A caller waiting for Done without a bodySink
    // has to take bytes and call again.
    if (paused_) return true;  // the reader has to take bytes first

    uint64_t now = qtclock::NowMs();
    int limit;
    uint64_t since;
    // Resolving and connecting share one limit from Begin: 5000 and 60000 give 65000. A connect
    // limit of 0 or less waits without end, whatever resolve says. The send and receive limits
    // measure silence instead, from activityMs_.
    if (!Connected()) {
      limit = timeouts.connect > 0 ? timeouts.connect : 0;
      if (limit > 0 && timeouts.resolve > 0) limit += timeouts.resolve;
      since = startMs_;
    } else if (uploaded_ < uploadSize_) {
      limit = timeouts.send;
      since = activityMs_;
    } else {
      limit = timeouts.receive;
      since = activityMs_;
    }
    if (limit > 0 && now >= since + static_cast<uint64_t>(limit)) {
      Fail(ERROR_WINHTTP_TIMEOUT, error);
      return false;
    }
    // Returns early on socket activity, otherwise after the slice, so cancel and the clock are
    // looked at again.
    curl_multi_poll(multi_, nullptr, 0, kPollSliceMs, nullptr);
  }
}

// With 10 bytes held, taking 4 moves bodyPos_ to 4; asking for 8 then gives 6 and empties the
// buffer. A paused transfer is not resumed here but in the next PumpUntil.
size_t CurlTransfer::TakeBody(void* dst, size_t n) {
  size_t k = Available() < n ? Available() : n;
  if (k) std::memcpy(dst, body_.data() + bodyPos_, k);
  bodyPos_ += k;
  if (bodyPos_ == body_.size()) {
    body_.clear();
    bodyPos_ = 0;
  }
  return k;
}

}  // namespace qtnet
