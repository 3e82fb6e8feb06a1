// A loopback port held bound and never listened on while the holder lives: a
// connection to it is refused, and no other socket is given the port meanwhile
// (a stopped peer's port may go to another test's peer at once).
#pragma once

#include <cstdint>
#include <string>

namespace qtest {

class CRefusedPort {
 public:
  CRefusedPort();
  ~CRefusedPort();
  CRefusedPort(const CRefusedPort&) = delete;
  CRefusedPort& operator=(const CRefusedPort&) = delete;

  // 0 when no port could be bound.
  uint16_t Port() const { return m_uPort; }
  // "http://127.0.0.1:port".
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_uPort); }

 private:
  int m_iFd = -1;
  uint16_t m_uPort = 0;
};

}  // namespace qtest
