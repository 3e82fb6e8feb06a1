// The sign-on and configuration HTTP services on loopback: an HTTP/1.1 server
// (optionally over TLS with a certificate made at run time) that records
// every request and answers from two tables: the sign-on API by path (form
// posts, {"code","message","result"} answers) and the configuration API by
// the "md" and "fc" of the posted {"cmd":{...},"en":0} body ({"status","msg",
// "data"} answers). Both tables start with canned answers of invented users.
#pragma once

#include <ctime>

#include <json/json.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "LoopbackServer.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace peers {

struct HttpRequest {
  std::string method;
  std::string target;   // as on the request line (absolute form through a proxy)
  std::string path;     // the target's path, without the query
  std::string head;     // request line and header lines as received, with the blank line
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;     // as received (chunked bodies joined)
  bool secure = false;  // came over TLS

  // The first value of a header (name compared without case), "" when absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
  // The fields of a form body ("a=1&b=2"), percent-decoded, in body order.
  std::vector<std::pair<std::string, std::string>> Form() const;
  std::string FormValue(const std::string& name) const;
  // The first value of a parameter of the target's query, percent-decoded; "" when absent.
  std::string QueryValue(const std::string& name) const;
  // The body as JSON; null when it is not JSON.
  Json::Value Json() const;
  // "md/fc" of a configuration request, "" for others.
  std::string ConfigKind() const;
};

struct HttpAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json;charset=UTF-8";
  // further header lines (a redirect's Location, say)
  std::vector<std::pair<std::string, std::string>> headers;
};

class HttpServicePeer : public LoopbackServer {
 public:
  enum class Fault {
    None,
    CloseWithoutAnswer,  // read the request, close the connection
    ErrorStatus,         // 500 with an HTML body
    EmptyBody,           // 200 with no body
    SessionInvalid,      // every sign-on answer is code 3011
  };

  // Which canned answers the tables start with: the sign-on and configuration
  // APIs' (the sign-on service) or none (a plain web site).
  enum class Canned { SignOn, None };
  explicit HttpServicePeer(Canned canned = Canned::SignOn);
  ~HttpServicePeer() override;

  // Serve TLS with a new self-signed certificate for 127.0.0.1 and
  // localhost, written (PEM) to certFile for the clients to trust. Before Start.
  bool EnableTls(const std::string& certFile);
  // Writes a certificate that no peer uses (an unknown issuer).
  static bool WriteUnrelatedCertificate(const std::string& certFile);

  // "http://127.0.0.1:<port>" or "https://..." after EnableTls.
  std::string BaseUrl() const;

  void SetAnswer(const std::string& path, HttpAnswer answer);
  void SetConfigAnswer(const std::string& md, const std::string& fc, HttpAnswer answer);
  // Answers every request of the path by a function (called on the connection's
  // thread, without the peer's lock); a SetAnswer of the same path goes first.
  void SetHandler(const std::string& path, std::function<HttpAnswer(const HttpRequest&)> handler);
  // The adverts the sign-on lists (their pictures and links) are pages of this site.
  void SetSiteBase(const std::string& baseUrl);
  // The new shares (/pcinfo/queryStockList) on the market's day at `now` (the latest weekday
  // on or before it, UTC+8): three listed in the last fortnight, and fourteen to be
  // subscribed from the day before on, the first with its results day. The peer
  // starts at the clock's day; a test may pick another. Weekends are skipped for subscriptions.
  void SetNewSharesDay(std::time_t now);
  static std::string NewSharesJson(bool listed, std::time_t now);
  // The user name /customer/login gives whoever signs on (the terminal's user).
  static constexpr const char* kLoginName = "lin.qiaoyu";
  // The envelopes, result/data given as JSON text.
  static std::string SignonBody(int code, const std::string& message, const std::string& resultJson);
  static std::string ConfigBody(int status, const std::string& msg, const std::string& dataJson);

  // Accounts of the sign-on: once a name is known, /customer/login takes it
  // only with its password's value (the password itself when it has 32
  // characters, else the lower-case hex MD5 of its bytes) and otherwise
  // answers code 1002 "账号或密码错误". Names not known are taken with any
  // password. The function form reads the password at each log-in.
  void AddAccount(const std::string& name, const std::string& password);
  void AddAccount(const std::string& name, std::function<std::string()> password);
  // The value a client sends for a password.
  static std::string PasswordValue(const std::string& password);
  // Answers to this path (sign-on) or "md/fc" kind say the session is no
  // longer valid (code 3011), until cleared with an empty text.
  void SetSessionInvalidFor(const std::string& pathOrKind);

  void SetFault(Fault f) { fault_ = f; }
  void SetChunked(bool on) { chunked_ = on; }
  // JSON answers get a padding member that takes them past 4096 bytes.
  void SetLargeBodies(bool on) { large_ = on; }
  // Real milliseconds before each answer.
  void SetAnswerDelayMs(int ms) { answerDelayMs_ = ms; }
  // Answer bodies go out `piece` bytes at a time, `pauseMs` real milliseconds apart,
  // behind the whole head (0: whole).
  void SetTrickle(size_t piece, int pauseMs) {
    tricklePauseMs_ = pauseMs;
    tricklePiece_ = piece;
  }
  // The next `count` requests of this path are answered 500 (then as before).
  void FailNext(const std::string& path, int count);
  // Answers to this path (or "md/fc" kind) wait until Release.
  void Hold(const std::string& pathOrKind);
  void Release(const std::string& pathOrKind);

  std::vector<HttpRequest> Requests() const;
  // Requests of a path (sign-on) or of a "md/fc" kind (configuration).
  int Count(const std::string& pathOrKind) const;
  std::vector<std::string> Paths() const;

 protected:
  void Serve(Connection& c) override;

 private:
  using Handler = std::function<HttpAnswer(const HttpRequest&)>;
  // The answer, or (handler set) none yet: the path's handler gives it.
  HttpAnswer AnswerFor(const HttpRequest& r, bool* closeWithout, Handler* handler);
  void LoadCannedAnswers();

  SSL_CTX* tls_ = nullptr;
  std::map<std::string, HttpAnswer> signon_;
  std::map<std::string, HttpAnswer> config_;
  std::map<std::string, std::function<HttpAnswer(const HttpRequest&)>> handlers_;  // by path
  std::map<std::string, std::function<std::string()>> accounts_;
  std::string sessionInvalidFor_;
  std::vector<HttpRequest> requests_;
  std::set<std::string> held_;
  std::map<std::string, int> failNext_;
  std::condition_variable heldCv_;
  std::atomic<Fault> fault_{Fault::None};
  std::atomic<bool> chunked_{false};
  std::atomic<bool> large_{false};
  std::atomic<int> answerDelayMs_{0};
  std::atomic<size_t> tricklePiece_{0};
  std::atomic<int> tricklePauseMs_{0};
};

}  // namespace peers
