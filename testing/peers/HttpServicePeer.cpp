/*
 * Runs a loopback HTTP or HTTPS service that answers from tables and records what it was asked.
 * Serve handles one connection: it parses a request, records it, waits while its path or config
 * kind is held, has AnswerFor choose the answer, and writes it whole, chunked or in slow pieces.
 * The tables, accounts, holds and record are shared with the test under mutex_. EnableTls belongs
 * before the first client, because Serve and BaseUrl go by tls_.
 */
#include "HttpServicePeer.h"

#include "Installation.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <memory>

namespace peers {

namespace {

void SleepReal(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns a percent sign with two hex digits into a byte and a plus into a space; an incomplete
// sequence stays as it is. "a%20b+c%2" becomes "a b c%2", as the last percent sign has just one
// digit after it.
std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() + 0 && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
      i += 2;
    } else if (s[i] == '+') {
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

// Strips spaces and tabs only. Once a first character is found a last one exists too, so the
// second search cannot fail.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// A new key and self-signed certificate for 127.0.0.1 and localhost.
bool MakeCertificate(EVP_PKEY** keyOut, X509** certOut) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) return false;
  X509* x = X509_new();
  // The version field counts from 0, so 2 means X.509 v3, the version that may carry extensions.
  X509_set_version(x, 2);
  unsigned char serial[8];
  RAND_bytes(serial, sizeof serial);
  // With the top bit cleared the serial fits its eight bytes as a positive ASN.1 integer, without
  // a leading zero byte.
  serial[0] &= 0x7F;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
  BN_free(bn);
  // Valid from an hour ago, which tolerates a small difference between clocks, to seven days
  // ahead.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 7 * 24 * 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Loopback Peer"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject being the same name makes the certificate self-issued; the signature with
  // its own key below completes it.
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate stands for issuer and subject alike. The key identifier is a hash of its
  // public key, so the key has to be set before the extensions are made.
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  const std::pair<int, const char*> exts[] = {
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
      {NID_subject_key_identifier, "hash"},
      {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
  };
  for (auto& e : exts) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, e.first, e.second);
    if (ext) {
      // X509_add_ext stores a copy, so the local extension is freed here. One that could not be
      // built is left out.
      X509_add_ext(x, ext, -1);
      X509_EXTENSION_free(ext);
    }
  }
  // Signing comes last because the signature covers all the fields set above.
  if (!X509_sign(x, key, EVP_sha256())) {
    X509_free(x);
    EVP_PKEY_free(key);
    return false;
  }
  *keyOut = key;
  *certOut = x;
  // From here the caller owns the key and the certificate and has to free both.
  return true;
}

bool WritePem(X509* cert, const std::string& file) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  bool ok = PEM_write_X509(f, cert) == 1;
  // fclose stands first so that the file is closed even after a failed write. Its own result
  // counts too, since buffered bytes may fail only when flushed.
  return std::fclose(f) == 0 && ok;
}

// The connection's bytes, plain or through TLS.
class Channel {
 public:
  // Both handles are borrowed: Serve frees the SSL object, and the channel closes nothing. A null
  // `ssl` means plain bytes.
  Channel(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  // false on close or error; waits in slices so that a stopping peer is seen.
  bool Read(std::string& out, const std::function<bool()>& stopping) {
    char buf[16384];
    while (!stopping()) {
      // Bytes that TLS has already decrypted are no longer in the socket, so poll would not report
      // them; they are read without polling.
      if (!ssl_ || SSL_pending(ssl_) == 0) {
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, 20);
        if (r < 0 && errno != EINTR) return false;
        // A timeout or an interrupted poll goes round again, which is where `stopping` is asked,
        // about every 20 ms.
        if (r <= 0) continue;
      }
      int n = ssl_ ? SSL_read(ssl_, buf, sizeof buf) : static_cast<int>(::recv(fd_, buf, sizeof buf, 0));
      if (n > 0) {
        out.append(buf, static_cast<size_t>(n));
        return true;
      }
      if (ssl_) {
        int err = SSL_get_error(ssl_, n);
        // TLS may need more of a record, or have handled a message without data for us; neither is
        // an end of the connection.
        if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) continue;
        return false;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return false;
    }
    return false;
  }
  bool Write(const std::string& bytes) {
    // Either call may take fewer bytes than offered, so writing goes on from `off` until all have
    // gone.
    size_t off = 0;
    while (off < bytes.size()) {
      int n = ssl_ ? SSL_write(ssl_, bytes.data() + off, static_cast<int>(bytes.size() - off))
                   : static_cast<int>(::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL));
      // MSG_NOSIGNAL covers the plain socket alone; a TLS write to a vanished client relies on
      // EnableTls having set SIGPIPE to be ignored.
      if (n <= 0) {
        if (!ssl_ && n < 0 && errno == EINTR) continue;
        return false;
      }
      off += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  SSL* ssl_;
};

}  // namespace

// ---- HttpRequest ----

std::string HttpRequest::Header(const std::string& name) const {
  // Names compare without regard to case, and the first of repeated headers wins. A missing header
  // and an empty one both give an empty string; HasHeader tells them apart.
  for (auto& h : headers)
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
  return {};
}

bool HttpRequest::HasHeader(const std::string& name) const {
  for (auto& h : headers)
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return true;
  return false;
}

namespace {
// "a=1&b=2" as decoded pairs, in order.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t i = 0;
  if (text.empty()) return out;
  // Running up to and including the end keeps an empty last item: "a=1&" gives ("a", "1") and ("",
  // ""). An entirely empty text gives no pairs.
  while (i <= text.size()) {
    size_t j = text.find('&', i);
    if (j == std::string::npos) j = text.size();
    std::string item = text.substr(i, j - i);
    size_t eq = item.find('=');
    // The split happens before decoding, so an encoded & or = stays part of its value. Just the
    // first = divides: "a=b=c" is "a" with "b=c".
    if (eq == std::string::npos) out.emplace_back(PercentDecode(item), "");
    else out.emplace_back(PercentDecode(item.substr(0, eq)), PercentDecode(item.substr(eq + 1)));
    i = j + 1;
  }
  return out;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> HttpRequest::Form() const { return Pairs(body); }

std::string HttpRequest::QueryValue(const std::string& name) const {
  const size_t q = target.find('?');
  if (q == std::string::npos) return {};
  std::string query = target.substr(q + 1);
  // Cuts off a fragment, which is not part of the query. Of repeated names the first is returned.
  query = query.substr(0, query.find('#'));
  for (auto& f : Pairs(query))
    if (f.first == name) return f.second;
  return {};
}

std::string HttpRequest::FormValue(const std::string& name) const {
  for (auto& f : Form())
    if (f.first == name) return f.second;
  return {};
}

// A body that does not parse gives a null value instead of an error, so callers test for the type
// they need.
Json::Value HttpRequest::Json() const {
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  Json::Value v;
  std::string errs;
  if (!r->parse(body.data(), body.data() + body.size(), &v, &errs)) return Json::Value();
  return v;
}

// A body whose cmd has md "01" and fc "015" yields "01/015", the form of the keys in config_. Any
// other shape gives an empty string, so this can be asked of every request.
std::string HttpRequest::ConfigKind() const {
  Json::Value v = Json();
  if (!v.isObject() || !v["cmd"].isObject() || !v["cmd"]["md"].isString() || !v["cmd"]["fc"].isString()) return {};
  return v["cmd"]["md"].asString() + "/" + v["cmd"]["fc"].asString();
}

// ---- HttpServicePeer ----

HttpServicePeer::HttpServicePeer(Canned canned) {
  // Any other choice starts with empty tables, where unset paths get a 404.
  if (canned == Canned::SignOn) LoadCannedAnswers();
}

// Held requests are let go before Stop, so that no connection is left waiting for a Release. The
// TLS context is freed after Stop, as connections make their SSL objects from it.
HttpServicePeer::~HttpServicePeer() {
  {
    std::lock_guard<std::mutex> g(mutex_);
    held_.clear();
  }
  heldCv_.notify_all();
  Stop();
  if (tls_) SSL_CTX_free(tls_);
}

bool HttpServicePeer::EnableTls(const std::string& certFile) {
  // TLS writes to a client that has gone must fail, not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  if (!MakeCertificate(&key, &cert)) return false;
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  // The file is written last, when the context has accepted both certificate and key. The context
  // keeps references of its own, so the local ones are freed whether or not this succeeded.
  bool ok = ctx && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1 &&
            WritePem(cert, certFile);
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!ok) {
    if (ctx) SSL_CTX_free(ctx);
    return false;
  }
  // Set only after everything worked; until then the peer goes on as plain HTTP.
  tls_ = ctx;
  return true;
}

// Makes a certificate whose key is thrown away. The server does not present it, so a client that
// trusts this file alone cannot verify the peer.
bool HttpServicePeer::WriteUnrelatedCertificate(const std::string& certFile) {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  if (!MakeCertificate(&key, &cert)) return false;
  bool ok = WritePem(cert, certFile);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

// The scheme follows tls_, so an address taken before EnableTls still says http.
std::string HttpServicePeer::BaseUrl() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port());
}

void HttpServicePeer::SetAnswer(const std::string& path, HttpAnswer answer) {
  std::lock_guard<std::mutex> g(mutex_);
  signon_[path] = std::move(answer);
}

void HttpServicePeer::SetConfigAnswer(const std::string& md, const std::string& fc, HttpAnswer answer) {
  // The key is joined just as ConfigKind joins it; otherwise AnswerFor would not find the answer.
  std::lock_guard<std::mutex> g(mutex_);
  config_[md + "/" + fc] = std::move(answer);
}

void HttpServicePeer::SetHandler(const std::string& path, std::function<HttpAnswer(const HttpRequest&)> handler) {
  std::lock_guard<std::mutex> g(mutex_);
  handlers_[path] = std::move(handler);
}

// Replaces the two canned advert answers with ones whose picture and link lie under `base`. It is
// put into the JSON unescaped and followed by "/ad/", so it must hold no quotes or backslashes and
// needs no slash at its end.
void HttpServicePeer::SetSiteBase(const std::string& base) {
  auto ok = [](const std::string& result) { return HttpAnswer{200, SignonBody(0, "成功", result)}; };
  std::lock_guard<std::mutex> g(mutex_);
  signon_["/pcinfo/query_advert"] =
      ok(R"([{"advertId":5,"modId":1,"status":1,"adpic":")" + base + R"(/ad/banner.png","code":")" + qinstall::kAdvertCode + R"(",)" +
         R"("adlink":")" + base + R"(/ad/index.html","name":"开户","remark":""}])");
  config_["01/015"] = HttpAnswer{
      200, ConfigBody(0, "", R"([{"adcode":"AD7","adname":"首页横幅","remark":"","adpic":")" + base +
                                 R"(/ad/banner.png","adlink":")" + base + R"(/ad/index.html"}])")};
}

void HttpServicePeer::AddAccount(const std::string& name, const std::string& password) {
  AddAccount(name, [password] { return password; });
}

// The function is called at each login of that account, so a password may change during a test. It
// runs while mutex_ is held and must not call methods of this peer that lock it.
void HttpServicePeer::AddAccount(const std::string& name, std::function<std::string()> password) {
  std::lock_guard<std::mutex> g(mutex_);
  accounts_[name] = std::move(password);
}

std::string HttpServicePeer::PasswordValue(const std::string& password) {
  // 32 UTF-16 characters go as they are: count the characters, not the bytes
  size_t chars = 0;
  // Counts UTF-16 units from the UTF-8 bytes: a continuation byte adds 0, the lead byte of a
  // four-byte sequence 2, any other 1. So "é" is one unit from two bytes, and an emoji outside the
  // basic plane is two from four.
  for (unsigned char c : password) chars += (c & 0xC0) != 0x80 ? ((c & 0xF8) == 0xF0 ? 2 : 1) : 0;
  if (chars == 32) return password;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // Any other length becomes the lower-case hex of its MD5, which has 32 characters itself, so
  // applying this function to its own result changes nothing.
  EVP_Digest(password.data(), password.size(), digest, &size, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// There is room for one path or kind: a second call replaces the first, and an empty string ends
// it.
void HttpServicePeer::SetSessionInvalidFor(const std::string& pathOrKind) {
  std::lock_guard<std::mutex> g(mutex_);
  sessionInvalidFor_ = pathOrKind;
}

// The message is escaped here, but `resultJson` is inserted as it stands and has to be valid JSON.
// SignonBody(0, "ok", "") gives {"code":0,"message":"ok","result":null}.
std::string HttpServicePeer::SignonBody(int code, const std::string& message, const std::string& resultJson) {
  Json::Value m(message);
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  w["emitUTF8"] = true;
  return "{\"code\":" + std::to_string(code) + ",\"message\":" + Json::writeString(w, m) +
         ",\"result\":" + (resultJson.empty() ? "null" : resultJson) + "}";
}

// The same envelope with the names the config service uses: status, msg and data.
std::string HttpServicePeer::ConfigBody(int status, const std::string& msg, const std::string& dataJson) {
  Json::Value m(msg);
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  w["emitUTF8"] = true;
  return "{\"status\":" + std::to_string(status) + ",\"msg\":" + Json::writeString(w, m) +
         ",\"data\":" + (dataJson.empty() ? "null" : dataJson) + "}";
}

// AnswerFor counts this down, so a count of 2 gives two error answers and then the usual one. A
// new call replaces what is left, and 0 ends it.
void HttpServicePeer::FailNext(const std::string& path, int count) {
  std::lock_guard<std::mutex> g(mutex_);
  failNext_[path] = count;
}

// Requests that match are still read and recorded; it is their answer that waits.
void HttpServicePeer::Hold(const std::string& pathOrKind) {
  std::lock_guard<std::mutex> g(mutex_);
  held_.insert(pathOrKind);
}

void HttpServicePeer::Release(const std::string& pathOrKind) {
  {
    std::lock_guard<std::mutex> g(mutex_);
    held_.erase(pathOrKind);
  }
  // Wakes every waiting connection; those whose path or kind is still held go back to waiting.
  heldCv_.notify_all();
}

std::vector<HttpRequest> HttpServicePeer::Requests() const {
  std::lock_guard<std::mutex> g(mutex_);
  return requests_;
}

int HttpServicePeer::Count(const std::string& pathOrKind) const {
  std::lock_guard<std::mutex> g(mutex_);
  int n = 0;
  // Counts requests received, so one that is held, failed or closed without an answer is included.
  for (auto& r : requests_) n += (r.path == pathOrKind || r.ConfigKind() == pathOrKind) ? 1 : 0;
  return n;
}

std::vector<std::string> HttpServicePeer::Paths() const {
  std::lock_guard<std::mutex> g(mutex_);
  std::vector<std::string> out;
  for (auto& r : requests_) out.push_back(r.path);
  return out;
}

// The first source that applies wins: a fault, a counted failure, an invalid session, the sign-on
// table, the config table, a handler, and last a 404. A handler is therefore not reached for a
// path the sign-on table already answers.
HttpAnswer HttpServicePeer::AnswerFor(const HttpRequest& r, bool* closeWithout, Handler* handler) {
  Fault f = fault_;
  *closeWithout = f == Fault::CloseWithoutAnswer;
  if (f == Fault::ErrorStatus) return {500, "<html><body>Internal Server Error</body></html>", "text/html"};
  if (f == Fault::EmptyBody) return {200, "", "application/json;charset=UTF-8"};
  std::lock_guard<std::mutex> g(mutex_);
  if (auto failing = failNext_.find(r.path); failing != failNext_.end() && failing->second > 0) {
    --failing->second;
    return {500, "<html><body>Internal Server Error</body></html>", "text/html"};
  }
  const std::string kind = r.ConfigKind();
  // This test precedes the tables, so it holds for config kinds and for paths without a stored
  // answer too.
  if (!sessionInvalidFor_.empty() && (sessionInvalidFor_ == r.path || sessionInvalidFor_ == kind))
    return {200, SignonBody(3011, "会话已失效，请重新登录", "")};
  // One path serves two lists, told apart by the form's listedDays. r.path has its query cut off,
  // so the key ending in "?unlisted" cannot collide with a requested path.
  auto s = signon_.find(r.path == "/pcinfo/queryStockList" && r.FormValue("listedDays") == "0"
                            ? r.path + "?unlisted"
                            : r.path);
  if (s != signon_.end()) {
    // This fault touches sign-on answers alone; config answers and handlers go on as usual.
    if (f == Fault::SessionInvalid) return {200, SignonBody(3011, "会话已失效，请重新登录", "")};
    if (r.path == "/customer/login") {
      // Only a name added with AddAccount has its password checked; any other name gets the stored
      // login answer.
      auto account = accounts_.find(r.FormValue("mobile"));
      if (account != accounts_.end() && r.FormValue("pwd") != PasswordValue(account->second()))
        return {200, SignonBody(1002, "账号或密码错误", "")};
    }
    return s->second;
  }
  auto c = config_.find(kind);
  if (c != config_.end()) return c->second;
  if (auto h = handlers_.find(r.path); h != handlers_.end()) {
    *handler = h->second;  // called once the lock is let go
    // This empty answer is a placeholder that Serve replaces with the handler's.
    return {};
  }
  return {404, "not found", "text/plain"};
}

void HttpServicePeer::Serve(Connection& c) {
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(tls_);
    SSL_set_fd(ssl, c.Fd());
    // A client that refuses the certificate ends here; there is no request to record.
    if (SSL_accept(ssl) != 1) {
      SSL_free(ssl);
      return;
    }
  }
  Channel ch(c.Fd(), ssl);
  auto stopping = [&] { return Stopping() || !c.Open(); };
  // Keeps bytes read beyond the current request, so the start of a following one is not lost.
  std::string buf;
  bool keep = true;
  while (keep && !stopping()) {
    size_t end = buf.find("\r\n\r\n");
    if (end == std::string::npos) {
      // A head that has passed 65536 bytes without its blank line ends the connection.
      if (buf.size() > 65536 || !ch.Read(buf, stopping)) break;
      continue;
    }
    HttpRequest r;
    r.secure = ssl != nullptr;
    r.head = buf.substr(0, end + 4);
    buf.erase(0, end + 4);
    size_t lineEnd = r.head.find("\r\n");
    std::string line = r.head.substr(0, lineEnd);
    // The target lies between the first and the last space: in "GET /a HTTP/1.1" these are at 3
    // and 6, which gives "/a". A line with fewer than two spaces ends the connection.
    size_t a = line.find(' '), b = line.rfind(' ');
    if (a == std::string::npos || b == a) break;
    r.method = line.substr(0, a);
    r.target = line.substr(a + 1, b - a - 1);
    std::string p = r.target;
    size_t scheme = p.find("://");
    if (scheme != std::string::npos) {
      size_t slash = p.find('/', scheme + 3);
      p = slash == std::string::npos ? "/" : p.substr(slash);
    }
    r.path = p.substr(0, p.find('?'));
    size_t i = lineEnd + 2;
    while (i < r.head.size()) {
      size_t j = r.head.find("\r\n", i);
      // Meeting the line end at once means the blank line after the headers.
      if (j == std::string::npos || j == i) break;
      std::string h = r.head.substr(i, j - i);
      size_t colon = h.find(':');
      if (colon != std::string::npos) r.headers.emplace_back(Trim(h.substr(0, colon)), Trim(h.substr(colon + 1)));
      i = j + 2;
    }
    if (strcasecmp(r.Header("Transfer-Encoding").c_str(), "chunked") == 0) {
      for (;;) {
        size_t le;
        // The size line may not have arrived whole, so reading goes on until its end is in the
        // buffer.
        while ((le = buf.find("\r\n")) == std::string::npos)
          if (!ch.Read(buf, stopping)) return;
        size_t n = std::strtoul(buf.c_str(), nullptr, 16);
        // Waits for the size line, the data and the line end behind the data. For "4\r\nabcd\r\n"
        // that is 1 + 2 + 4 + 2 = 9 bytes, which are then erased together; the size 0 ends the
        // body.
        while (buf.size() < le + 2 + n + 2)
          if (!ch.Read(buf, stopping)) return;
        r.body += buf.substr(le + 2, n);
        buf.erase(0, le + 2 + n + 2);
        if (n == 0) break;
      }
    } else {
      // Without a Content-Length strtoul reads an empty string as 0, and the body is empty.
      size_t n = std::strtoul(r.Header("Content-Length").c_str(), nullptr, 10);
      while (buf.size() < n)
        if (!ch.Read(buf, stopping)) return;
      r.body = buf.substr(0, n);
      buf.erase(0, n);
    }
    // The connection stays open for further requests unless the client asks to close it.
    keep = strcasecmp(r.Header("Connection").c_str(), "close") != 0;
    {
      std::lock_guard<std::mutex> g(mutex_);
      // Recorded before the hold, so that a test can see with Count that a request has arrived
      // while its answer is still waiting.
      requests_.push_back(r);
    }
    {
      std::unique_lock<std::mutex> g(mutex_);
      std::string kind = r.ConfigKind();
      // The short waits let a stop be noticed without a notification. Requests that are no config
      // call have an empty kind, which is not looked up.
      while (!Stopping() && (held_.count(r.path) || (!kind.empty() && held_.count(kind))))
        heldCv_.wait_for(g, std::chrono::milliseconds(20));
    }
    SleepReal(answerDelayMs_);
    bool closeWithout = false;
    Handler handler;
    HttpAnswer ans = AnswerFor(r, &closeWithout, &handler);
    if (closeWithout) break;
    // Called without mutex_, so a handler may use the locking methods of this peer, such as Count
    // or SetAnswer.
    if (handler) ans = handler(r);
    // Puts the padding in front of the closing brace: {"a":1} becomes {"a":1,"padding":"xxx..."}.
    // Bodies that are not objects stay as they are, and the leading comma relies on the object
    // having a member already.
    if (large_ && ans.body.size() > 1 && ans.body.front() == '{' && ans.body.back() == '}') {
      ans.body.insert(ans.body.size() - 1, ",\"padding\":\"" + std::string(5000, 'x') + "\"");
    }
    std::string out = "HTTP/1.1 " + std::to_string(ans.status) + " " + Reason(ans.status) + "\r\n";
    if (!ans.contentType.empty()) out += "Content-Type: " + ans.contentType + "\r\n";
    for (const auto& [name, value] : ans.headers) out += name + ": " + value + "\r\n";
    if (chunked_) {
      out += "Transfer-Encoding: chunked\r\n\r\n";
      // A body of 1500 bytes goes as chunks of 700, 700 and 100, announced in hex as 2bc, 2bc and
      // 64. An empty body is just the closing zero chunk.
      for (size_t off = 0; off < ans.body.size(); off += 700) {
        std::string piece = ans.body.substr(off, 700);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
      }
      out += "0\r\n\r\n";
    } else {
      out += "Content-Length: " + std::to_string(ans.body.size()) + "\r\n\r\n" + ans.body;
    }
    // the head goes whole, the body piece by piece when trickling
    const size_t piece = tricklePiece_;
    // With no piece size the head covers the whole answer, so a single write sends it and the loop
    // below does not run. Otherwise the pieces are cut by bytes, without regard to chunk borders.
    const size_t head = piece ? out.find("\r\n\r\n") + 4 : out.size();
    bool written = ch.Write(out.substr(0, head));
    for (size_t off = head; written && off < out.size(); off += piece) {
      SleepReal(tricklePauseMs_);
      written = ch.Write(out.substr(off, piece));
    }
    if (!written) break;
  }
  if (ssl) {
    // Sends the closing notice of TLS but does not wait for the client's.
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
}

// Builds the list of new shares with dates counted from `now`, so that the list does not age:
// `listed` chooses those already trading, otherwise those still to come.
std::string HttpServicePeer::NewSharesJson(bool listed, std::time_t now) {
  // the market's day (UTC+8; a weekend day goes back to its Friday), as milliseconds of its 00:00 UTC
  int64_t day = (static_cast<int64_t>(now) + 8 * 3600) / 86400;
  // Day 0, 1 January 1970, was a Thursday, hence the 4. The shift of eight hours comes first:
  // Friday 20:00 UTC is already Saturday there and goes back to Friday.
  const int weekday = static_cast<int>((day + 4) % 7);  // 0 Sunday
  if (weekday == 6) day -= 1;
  if (weekday == 0) day -= 2;
  // Offsets here are calendar days, which may fall on a weekend; `trading` is the one that skips
  // them.
  auto at = [day](int offset) { return std::to_string((day + offset) * 86400 * 1000); };
  // the day `n` trading days after the market's day (weekends skipped)
  auto trading = [day, &at](int n) {
    // From a Friday, n = 1 passes over Saturday and Sunday and stops at Monday, three calendar
    // days on.
    int64_t d = day;
    while (n > 0) {
      ++d;
      const int w = static_cast<int>((d + 4) % 7);
      if (w != 0 && w != 6) --n;
    }
    return at(static_cast<int>(d - day));
  };
  if (listed)
    return R"({"records":[{"code":"600003","stock_name":"东湾新材","pub_price":12.5,"first_day_close_price":18.0,)"
           R"("listed_date":)" + at(-11) + R"(,"pub_total":4500,"net_pub_total":4200,"pub_win_rate":22.98},)"
           R"({"code":"000005","stock_name":"南港智造","pub_price":8,"first_day_close_price":7.2,)"
           R"("listed_date":)" + at(-10) + R"(,"pub_total":3000},)"
           R"({"code":"688901","stock_name":"北辰光电","pub_price":30.0,"first_day_close_price":45.5,)"
           R"("listed_date":)" + at(-9) + "}]}";
  // `limit` and `rate` are texts because they go into the JSON as numbers exactly as written, so
  // "35.20" keeps its last zero. `purchaseDay` counts trading days after the market's day.
  struct Unlisted {
    const char *code, *name, *purchase;
    int purchaseDay, total;
    const char *limit, *rate;
  };
  // Codes beginning with 688, 603 or 600 have a purchase code of their own that shares the last
  // three digits; the other rows repeat the code.
  static const Unlisted kComing[] = {
      {"688512", "澄湖微电", "787512", 1, 1800, "0.45", "35.20"},  {"001366", "岭望材料", "001366", 1, 3200, "0.95", "22.40"},
      {"603219", "禾川精工", "732219", 2, 2500, "0.75", "24.80"},  {"300988", "云栖生物", "300988", 3, 1500, "0.40", "41.30"},
      {"600977", "星澜重工", "730977", 4, 6000, "1.80", "16.90"},  {"002981", "墨溪食品", "002981", 4, 2100, "0.60", "21.70"},
      {"688633", "石泉半导", "787633", 5, 1200, "0.35", "48.60"},  {"301552", "青岚医疗", "301552", 6, 1900, "0.55", "33.10"},
      {"603856", "蓝屿物流", "732856", 7, 4300, "1.25", "18.40"},  {"000891", "松禾农业", "000891", 8, 2800, "0.80", "19.90"},
      {"688745", "东湾芯源", "787745", 9, 1600, "0.45", "52.30"},  {"300617", "南港环保", "300617", 10, 2200, "0.65", "27.60"},
  };
  // The first record was open for purchase the day before the market's day, the second is on that
  // very day. The second has no listed_date, where the first gives 0.
  std::string out =
      R"({"records":[{"code":"301789","stock_name":"青峦医药","purchase_code":"301789","purchase_date":)" + at(-1) +
      R"(,"listed_date":0,"pub_total":2600,"purchase_limit":0.75,"pub_win_rate":28.5,"sign_date":)" + trading(1) + "},"
      R"({"code":"603777","stock_name":"远帆科技","purchase_code":"732777","purchase_date":)" + at(0) +
      R"(,"pub_total":4100,"purchase_limit":1.2,"pub_win_rate":19.75,"sign_date":0})";
  // Each record brings its own leading comma, which is right because two records already stand
  // before it.
  for (const Unlisted& u : kComing)
    out += std::string(R"(,{"code":")") + u.code + R"(","stock_name":")" + u.name + R"(","purchase_code":")" +
           u.purchase + R"(","purchase_date":)" + trading(u.purchaseDay) + R"(,"listed_date":0,"pub_total":)" +
           std::to_string(u.total) + R"(,"purchase_limit":)" + u.limit + R"(,"pub_win_rate":)" + u.rate +
           R"(,"sign_date":0})";
  return out + "]}";
}

// The canned lists are dated by the real clock; this redates both to a simulated market's day.
// Each is set under its own lock, so a request in between may find one new and one old.
void HttpServicePeer::SetNewSharesDay(std::time_t now) {
  SetAnswer("/pcinfo/queryStockList", {200, SignonBody(0, "成功", NewSharesJson(true, now))});
  SetAnswer("/pcinfo/queryStockList?unlisted", {200, SignonBody(0, "成功", NewSharesJson(false, now))});
}

// Fills the tables without taking mutex_, which works because the constructor calls it before a
// request can be served.
void HttpServicePeer::LoadCannedAnswers() {
  auto ok = [](const std::string& result) { return HttpAnswer{200, SignonBody(0, "成功", result)}; };
  signon_["/customer/login"] = ok(
      R"({"loginName":")" + std::string(kLoginName) + R"(","mobile":"13900001111","iconUrl":"http://img.example.invalid/u/1.png",)"
      R"("nickName":"乔雨","sessionCode":"SESS-7F3A-LOOPBACK-0001","qq":"","wx":"","email":"lin@example.invalid",)"
      R"("orgCode":"ORG9","platformCode":"PC01","expiryDate":"2031-12-31","customerId":4711,)"
      R"("loginErrorCount":0,"groupId":3,"state":1})");
  // A copy made at this point, so the login answer has to be set first, and a later SetAnswer for
  // the login leaves this one unchanged.
  signon_["/customer/query_custInfo"] = signon_["/customer/login"];
  signon_["/customer/logout"] = ok("");
  signon_["/customer/refresh_sessioncode"] = ok("");
  signon_["/customer/check_session"] = ok(R"({"valid":true})");
  signon_["/customer/query"] = ok(
      R"([{"id":1,"markId":"1","code":"600000","name":"浦江银行"},{"id":2,"markId":"0","code":"000001","name":"深湾发展"}])");
  signon_["/customer/update_stock"] = ok("");
  signon_["/customer/add"] = ok("");
  signon_["/customer/delete"] = ok("");
  signon_["/customer/query_subscribe"] = ok(
      R"({"market":[{"type":"1","subscribe":"1","code":"5","name":"港股行情","endDate":"2030-01-01"},)"
      R"({"type":"2","subscribe":"0","code":"12","name":"美股行情","endDate":"2029-06-30"}],)"
      R"("fun":[{"subscribe":"2","code":"lv2","name":"深度行情","endDate":"2030-01-01"},)"
      R"({"subscribe":"1","code":"XGQQ_FX","name":"期权分析","endDate":"2099-12-31"}],)"
      R"("zx":[{"subscribe":"1","code":"ZX01","name":"资讯精选","endDate":"2030-01-01"}]})");
  signon_["/pcinfo/query_serverinfo"] =
      ok(R"({"sers":[{"serverId":2,"serverType":16,"serverNetId":1,"serverPort":8801,"httpPort":8080,)"
         R"("maxConnection":500,"ip":"10.1.2.3","serverKey":"K2","serverName":"行情主站二"},)"
         R"({"serverId":1,"serverType":2,"serverNetId":1,"serverPort":8800,"httpPort":8080,)"
         R"("maxConnection":500,"ip":"10.1.2.4","serverKey":"K1","serverName":"行情主站一"}],)"
         R"("bms":[{"marketName":"华海","orderNo":1,"marketCode":"1"}],)"
         R"("ums":[{"orderNo":2,"marketCode":"1001","marketName":"海证","parentMarketCode":"1"},)"
         R"({"orderNo":1,"marketCode":"1002","marketName":"南证","parentMarketCode":"1"}],"flag":1})");
  signon_["/pcinfo/query_permiss"] = ok(
      R"([{"modId":1,"funId":10,"bindObjId":0,"funType":1,"funsyStype":2,"hasFun":1,"funCode":"F10","funName":"资料"}])");
  signon_["/pcinfo/query_tip"] = ok(
      R"([{"funId":3,"tipsId":9,"tipstiTile":"新功能","tipsImgUrl":"http://img.example.invalid/t.png","tipsLink":"http://www.example.invalid/t"}])");
  signon_["/pcinfo/query_timingMsg"] = ok(R"([{"msgTitle":"通知","msgContent":"今晚维护","msgLink":""}])");
  signon_["/pcinfo/query_banner"] = ok(R"({"serviceTel":"400-000-0000","content":"欢迎使用"})");
  signon_["/pcinfo/query_bottom"] = ok(
      R"([{"nindex":0,"marketCode":"1000","marketName":"华海"},{"nindex":1,"marketCode":"2000","marketName":"港股"}])");
  signon_["/pcinfo/query_advert"] = ok(
      R"([{"advertId":5,"modId":1,"status":1,"adpic":"http://img.example.invalid/a.png","code":")" +
      std::string(qinstall::kAdvertCode) + R"(","adlink":"http://www.example.invalid/a","name":"开户","remark":""}])");
  signon_["/pcinfo/query_toolbar"] = ok(
      R"({"ver":7,"modify":"1","filedata":"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA data=\"toolbar\"><Item name=\"行情\"/></XMLDATA>\n"})");
  signon_["/pcinfo/save_userRecord"] = ok("");
  signon_["/pcinfo/file_upLoad"] = ok(R"("upload-0001")");
  // the new shares: listed ones ("listedDays" 30) trade in the simulated market, unlisted ones ("listedDays" 0) not yet
  const std::time_t today = std::time(nullptr);
  signon_["/pcinfo/queryStockList"] = ok(NewSharesJson(true, today));
  // The key AnswerFor forms when the form's listedDays is "0".
  signon_["/pcinfo/queryStockList?unlisted"] = ok(NewSharesJson(false, today));
  signon_["/choose/query_modes"] = ok(R"([{"modeCode":"M1"}])");
  signon_["/choose/query_result"] = ok(R"([{"code":"600000"}])");
  signon_["/choose/query_all_types"] = ok(R"([{"typeCode":"T1"}])");
  signon_["/choose/query_choosecfg"] = ok(R"({"cfg":1})");
  signon_["/strategy/route"] = ok(R"([])");

  // The config answers use the other envelope, and their keys are the md/fc pairs that ConfigKind
  // returns.
  auto cfg = [](const std::string& data) { return HttpAnswer{200, ConfigBody(0, "", data)}; };
  config_["01/015"] = cfg(
      R"([{"adcode":"AD7","adname":"首页横幅","remark":"","adpic":"http://img.example.invalid/b.png","adlink":"http://www.example.invalid/b"}])");
  config_["02/001"] = cfg(R"([{"servicetel":"400-111-2222","statuscontent":"服务正常"}])");
  config_["02/002"] = cfg(R"([{"marketCode":"12","marketname":"港股"},{"marketCode":"1","marketname":"华海"}])");
  config_["02/003"] = cfg(R"({"modify":true,"ver":"3.2","filedata":"<XMLDATA data=\"toolbar\"/>\n"})");
  // The inner data is JSON held as an escaped string, not a nested object, so it takes a second
  // parse to reach the blocks.
  config_["01/011"] = cfg(R"({"data":"{\"blocks\":[]}"})");
  // An empty text makes the envelope's data null.
  config_["01/010"] = cfg("");
}

}  // namespace peers
