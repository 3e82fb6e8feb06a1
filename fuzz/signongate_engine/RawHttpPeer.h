// A loopback HTTP server for the fuzz targets of the HTTP clients: it reads a
// whole request (head and Content-Length body), answers with the bytes it was
// given as they stand and closes the connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace fuzzpeer {

// Serves one connection at a time on a detached thread, sending each client the bytes last given
// to SetAnswer. The socket already listens when the constructor returns, so BaseUrl can be used at
// once. The thread keeps using this object and its loop has no exit, so an instance must live
// until the process ends.
class RawHttpPeer {
 public:
  RawHttpPeer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port was left 0, so the system picks a free one and getsockname reads it back.
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 8) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      std::abort();
    port_ = ntohs(a.sin_port);
    std::thread([this] { Serve(); }).detach();  // lives as long as the process
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void SetAnswer(std::string bytes) {
    std::lock_guard<std::mutex> g(lock_);
    answer_ = std::move(bytes);
  }

 private:
  void Serve() {
    for (;;) {
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string in;
      char buf[4096];
      size_t head = std::string::npos, want = 0;
      while (head == std::string::npos || in.size() < head + want) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
        if (head == std::string::npos && (head = in.find("\r\n\r\n")) != std::string::npos) {
          head += 4;
          // A 60-byte head with "Content-Length: 14" keeps the loop reading to 74 bytes. The 16
          // skips the header name, colon and space; a match inside the body is ignored.
          size_t at = in.find("Content-Length: ");
          if (at != std::string::npos && at < head) want = std::strtoul(in.c_str() + at + 16, nullptr, 10);
        }
      }
      std::string answer;
      {
        // Copied out so the lock is not held while sending.
        std::lock_guard<std::mutex> g(lock_);
        answer = answer_;
      }
      for (size_t off = 0; off < answer.size();) {
        // May take only part of the bytes; MSG_NOSIGNAL turns a closed peer into an error instead
        // of a SIGPIPE.
        ssize_t n = ::send(fd, answer.data() + off, answer.size() - off, MSG_NOSIGNAL);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
      }
      ::shutdown(fd, SHUT_WR);
      // Reads until the client closes, since closing with unread input can reset the connection
      // and lose the answer.
      while (::recv(fd, buf, sizeof buf, 0) > 0) {
      }
      ::close(fd);
    }
  }

  int listen_ = -1;
  unsigned short port_ = 0;
  std::mutex lock_;
  std::string answer_;
};

}  // namespace fuzzpeer
