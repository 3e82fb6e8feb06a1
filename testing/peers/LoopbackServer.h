// Base of the loopback peers: listens on 127.0.0.1 on a port the system picks,
// serves every accepted connection on a thread of its own, records what each
// connection received and sent, and carries the common fault switches.
// Peers are test code: plain POSIX sockets and std threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peers {

class LoopbackServer {
 public:
  LoopbackServer();
  virtual ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Binds 127.0.0.1:0, listens and starts the accept thread.
  bool Start();
  // Closes the listening socket and every connection, joins all threads.
  // A derived peer calls it first thing in its own destructor.
  void Stop();
  uint16_t Port() const { return port_; }

  // Fault switches (take effect for the next accepted connection or send).
  void SetDropOnAccept(bool on) { drop_ = on; }      // close right after accept
  void SetSilent(bool on) { silent_ = on; }          // read and record, answer nothing
  void SetGarbage(bool on) { garbage_ = on; }        // peers send garbage instead of answers
  void SetDelayMs(int ms) { delayMs_ = ms; }         // pause before each answer
  void SetSplit(size_t chunk, int pauseMs);          // answers in pieces of `chunk` bytes
  void SetCoalesce(int count);                       // hold answers until `count` are ready, send them in one write
  void CloseAfterBytes(long bytes);                  // next answers: close the connection after this many more bytes
  bool Garbage() const { return garbage_; }
  // Off the line: the port stays bound but listens no more, so connections are refused, and the
  // open ones are closed; back on, it listens on the same port again. Returns once it holds.
  bool SetOffLine(bool on);
  bool OffLine() const { return offLine_; }

  // Closes every open connection (the peer goes on accepting).
  void CloseClients();
  int Accepted() const { return accepted_; }
  int OpenConnections() const;

  // What the connections received / sent, all of them in accept order.
  std::string Received() const;
  std::string Sent() const;
  std::vector<std::string> ReceivedPerConnection() const;

  // Polls `pred` (real time) until it holds or `timeoutMs` passed.
  static bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 10000);

  // Deterministic bytes that no peer protocol accepts as a header.
  static std::string GarbageBytes(size_t n);

 protected:
  class Connection {
   public:
    Connection(LoopbackServer& owner, int fd, int index) : owner_(owner), fd_(fd), index_(index) {}
    int Index() const { return index_; }
    bool Open() const { return fd_ >= 0 && !closed_; }
    // Reads what is there (waits up to timeoutMs for the first byte); false on close/error/stop.
    bool ReadSome(std::string& out, int timeoutMs = 100);
    // Reads exactly n bytes; false on close/error/stop.
    bool ReadExact(size_t n, std::string& out);
    // Sends through the fault switches (silent, delay, split, coalesce, close-after).
    bool Send(const std::string& bytes);
    // Sends as is, past every switch.
    bool SendRaw(const std::string& bytes);
    // Sends the answers held back by coalescing.
    bool Flush();
    void Close();
    int Fd() const { return fd_; }

   private:
    friend class LoopbackServer;
    LoopbackServer& owner_;
    int fd_;
    int index_;
    std::atomic<bool> closed_{false};
    std::recursive_mutex sendMutex_;  // one answer at a time on the wire
    std::string pending_;
    int pendingCount_ = 0;
    std::string readAhead_;
  };

  // Serves one connection until it closes or the peer stops.
  virtual void Serve(Connection& c) = 0;
  bool Stopping() const { return stopping_; }
  // Runs fn for every open connection (e.g. to push to all clients).
  void ForEachConnection(const std::function<void(Connection&)>& fn);

  mutable std::mutex mutex_;

 private:
  void AcceptLoop();
  void RunConnection(std::shared_ptr<Connection> c);
  // On the accept thread: the listening socket as the switch wants it.
  void FollowOffLine();

  int listenFd_ = -1;  // written on the accept thread (and before it starts) under fdMutex_
  std::mutex fdMutex_;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::vector<std::thread> connThreads_;
  std::vector<std::shared_ptr<Connection>> conns_;
  std::vector<std::string> received_;
  std::vector<std::string> sent_;
  std::atomic<int> accepted_{0};

  std::atomic<bool> drop_{false};
  std::atomic<bool> silent_{false};
  std::atomic<bool> garbage_{false};
  std::atomic<int> delayMs_{0};
  std::atomic<size_t> splitChunk_{0};
  std::atomic<int> splitPauseMs_{0};
  std::atomic<int> coalesce_{0};
  std::atomic<long> closeAfter_{-1};
  std::atomic<bool> wantOffLine_{false};
  std::atomic<bool> offLine_{false};
  std::atomic<bool> switchFailed_{false};
};

}  // namespace peers
