/*
 * Plays a message centre whose requests and pushes share the same framing: header lines, a blank
 * line, then Content-Length bytes. Serve parses on each connection's thread and files requests in
 * messages_ under the base's mutex_, while the Push methods write to the open connections from the
 * caller's thread. Push goes through the fault switches; the other pushes use SendRaw and pass
 * them by.
 */
#include "MessageCentrePeer.h"

#include <strings.h>

#include <chrono>
#include <memory>
#include <sstream>

namespace peers {

std::string CentreMessage::Fc() const {
  // Each level is checked first, since JsonCpp refuses a member lookup on a value that is neither
  // an object nor null.
  if (!jsonOk || !json.isObject() || !json["cmd"].isObject() || !json["cmd"]["fc"].isString()) return {};
  return json["cmd"]["fc"].asString();
}

std::string MessageCentrePeer::Message(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

void MessageCentrePeer::Push(const std::string& body) {
  std::string m = Message(body);
  ForEachConnection([&](Connection& c) { c.Send(m); });
}

void MessageCentrePeer::PushCoalesced(const std::vector<std::string>& bodies) {
  std::string all;
  for (auto& b : bodies) all += Message(b);
  ForEachConnection([&](Connection& c) { c.SendRaw(all); });
}

void MessageCentrePeer::PushSplit(const std::string& body, size_t pieces, int pauseMs) {
  std::string m = Message(body);
  // Rounded up so no extra piece is left over: 100 bytes in 3 pieces go as 34, 34 and 32. Zero
  // pieces means one whole write.
  size_t step = pieces ? (m.size() + pieces - 1) / pieces : m.size();
  ForEachConnection([&](Connection& c) {
    for (size_t off = 0; off < m.size(); off += step) {
      if (off) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      c.SendRaw(m.substr(off, step));
    }
  });
}

void MessageCentrePeer::PushRaw(const std::string& bytes) {
  ForEachConnection([&](Connection& c) { c.SendRaw(bytes); });
}

std::vector<CentreMessage> MessageCentrePeer::Messages() const {
  std::lock_guard<std::mutex> g(mutex_);
  return messages_;
}

int MessageCentrePeer::Count(const std::string& fc) const {
  std::lock_guard<std::mutex> g(mutex_);
  int n = 0;
  for (auto& m : messages_) n += m.Fc() == fc ? 1 : 0;
  return n;
}

void MessageCentrePeer::Serve(Connection& c) {
  // Keeps what follows the current message, so several requests that arrive in one read are
  // handled in turn.
  std::string buf;
  while (!Stopping() && c.Open()) {
    size_t end = buf.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (buf.size() > 65536) {
        ++malformed_;
        break;
      }
      if (!c.ReadSome(buf, 100)) break;
      continue;
    }
    std::string header = buf.substr(0, end);
    long length = -1;
    std::istringstream lines(header);
    std::string line;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      if (strcasecmp(name.c_str(), "Content-Length") == 0) length = std::atol(line.c_str() + colon + 1);
    }
    // Without a length the body's end is unknown, so only the header is skipped and parsing
    // resumes after it.
    if (length < 0) {
      ++malformed_;
      buf.erase(0, end + 4);
      continue;
    }
    while (buf.size() < end + 4 + size_t(length)) {
      // A connection lost in mid-body leaves no entry in messages_.
      if (!c.ReadSome(buf, 100)) return;
    }
    CentreMessage m;
    m.header = header;
    m.body = buf.substr(end + 4, size_t(length));
    buf.erase(0, end + 4 + size_t(length));
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string errs;
    m.jsonOk = r->parse(m.body.data(), m.body.data() + m.body.size(), &m.json, &errs);
    std::string fc = m.Fc();
    Json::Value reply;
    {
      // Filed before the answer goes out, so a test that has seen the answer finds the request.
      std::lock_guard<std::mutex> g(mutex_);
      messages_.push_back(m);
    }
    if (fc == "005" && answerQueries_) {
      Json::Value a;
      a["code"] = 0;
      a["fc"] = "005";
      a["infoid"] = m.json["cmd"]["infoid"];
      a["content"] = "消息内容 " + m.json["cmd"]["infoid"].asString();
      Json::StreamWriterBuilder w;
      w["indentation"] = "";
      if (!c.Send(Message(Json::writeString(w, a)))) break;
    } else if (fc == "001" && answerHeartbeats_) {
      if (!c.Send(Message("{\"code\":0,\"fc\":\"001\"}"))) break;
    }
  }
}

}  // namespace peers
