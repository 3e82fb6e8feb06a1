// A proxy on loopback: HTTP CONNECT (with Basic authentication), SOCKS4 or
// SOCKS5 (no authentication or user name and password, RFC 1929). After a
// granted handshake it tunnels to the address the client asked for.
#pragma once

#include "LoopbackServer.h"

namespace peers {

class ProxyPeer : public LoopbackServer {
 public:
  enum class Kind { Http, Socks4, Socks5 };
  enum class HttpAnswer {
    Ok,            // "HTTP/1.0 200 Connection established" and the blank line in one write
    OkInPieces,    // the same answer a few bytes at a time
    Auth407,       // 407 with a blank line, then close
    OkNoBlankLine  // "HTTP/1.1 200" line but never the blank line
  };

  explicit ProxyPeer(Kind kind) : kind_(kind) {}
  ~ProxyPeer() override { Stop(); }

  // Credentials the proxy requires (UTF-8). Empty user: none required.
  void RequireCredentials(const std::string& user, const std::string& password);
  void SetHttpAnswer(HttpAnswer a) { httpAnswer_ = a; }
  void SetSocks4Grant(bool grant) { socks4Grant_ = grant; }
  // SOCKS5: refuse the connect request (reply 05 05).
  void SetSocks5RefuseConnect(bool refuse) { socks5Refuse_ = refuse; }
  // SOCKS5: address type of the connect reply: 1 IPv4, 3 domain name, 4 IPv6.
  void SetSocks5ReplyAddressType(int atyp) { socks5Atyp_ = atyp; }

  // Damage done to what the server sends the client, from the moment it is
  // set: none, every byte replaced by a random one, or one byte in every 64
  // flipped (the first at `first`, counted per tunnel from the switch).
  enum class Damage { None, Garbage, FlipEvery64 };
  void SetDamage(Damage d, size_t first = 63);

  // What the last handshake brought (bytes as received).
  std::string LastHttpRequest() const;
  std::string LastUser() const;
  std::string LastPassword() const;
  std::vector<uint8_t> LastSocksMethods() const;
  // Destination the client asked for ("host:port" for HTTP, "a.b.c.d:port" for SOCKS).
  std::string LastDestination() const;
  int Handshakes() const { return handshakes_; }
  int Tunnels() const { return tunnels_; }

 protected:
  void Serve(Connection& c) override;

 private:
  bool ServeHttp(Connection& c, std::string& host, int& port);
  bool ServeSocks4(Connection& c, std::string& host, int& port);
  bool ServeSocks5(Connection& c, std::string& host, int& port);
  void Tunnel(Connection& c, const std::string& host, int port);

  Kind kind_;
  std::string user_, password_;
  std::atomic<HttpAnswer> httpAnswer_{HttpAnswer::Ok};
  std::atomic<bool> socks4Grant_{true};
  std::atomic<bool> socks5Refuse_{false};
  std::atomic<int> socks5Atyp_{1};
  std::atomic<int> handshakes_{0};
  std::atomic<int> tunnels_{0};
  std::atomic<Damage> damage_{Damage::None};
  std::atomic<size_t> damageFirst_{63};
  std::atomic<unsigned> damageEpoch_{0};

  std::string lastHttp_, lastUser_, lastPassword_, lastDest_;
  std::vector<uint8_t> lastMethods_;
};

// Standard Base64 of bytes (used by the peer to check Basic credentials).
std::string Base64(const std::string& bytes);

}  // namespace peers
