// A message centre on loopback: reads HTTP-style POSTs framed by
// Content-Length with JSON bodies over a raw TCP connection, records them,
// answers information queries, and pushes messages to its clients singly,
// coalesced into one write, split over several writes, or longer than one
// read of the client.
#pragma once

#include <json/json.h>

#include "LoopbackServer.h"

namespace peers {

struct CentreMessage {
  std::string header;  // request line and header lines, without the blank line
  std::string body;
  Json::Value json;    // null when the body is not JSON
  bool jsonOk = false;
  std::string Fc() const;  // json["cmd"]["fc"] as text, "" when absent
};

class MessageCentrePeer : public LoopbackServer {
 public:
  MessageCentrePeer() = default;
  ~MessageCentrePeer() override { Stop(); }

  // Answer each information query (fc "005") with a message (on by default).
  void SetAnswerQueries(bool on) { answerQueries_ = on; }
  // Answer each heartbeat (fc "001") with a short message (off by default).
  void SetAnswerHeartbeats(bool on) { answerHeartbeats_ = on; }

  // One server message: header with Content-Length, then the body.
  static std::string Message(const std::string& body);

  void Push(const std::string& body);
  void PushCoalesced(const std::vector<std::string>& bodies);
  void PushSplit(const std::string& body, size_t pieces, int pauseMs = 5);
  void PushRaw(const std::string& bytes);

  std::vector<CentreMessage> Messages() const;
  int Count(const std::string& fc) const;
  // Requests the peer could not frame (bad header, no Content-Length).
  int Malformed() const { return malformed_; }

 protected:
  void Serve(Connection& c) override;

 private:
  std::atomic<bool> answerQueries_{true};
  std::atomic<bool> answerHeartbeats_{false};
  std::atomic<int> malformed_{0};
  std::vector<CentreMessage> messages_;
};

}  // namespace peers
