#include "RefusedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qtest {

CRefusedPort::CRefusedPort() {
  // no SO_REUSEADDR: no other socket can bind the port while this one holds it
  m_iFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_iFd < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(m_iFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(m_iFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(m_iFd);
    m_iFd = -1;
    return;
  }
  m_uPort = ntohs(a.sin_port);
}

CRefusedPort::~CRefusedPort() {
  if (m_iFd >= 0) ::close(m_iFd);
}

}  // namespace qtest
