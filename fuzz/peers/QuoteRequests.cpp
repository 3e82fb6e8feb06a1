// Fuzz target: a request of the quote peer of any command and body (the first two bytes the
// command, the rest its body), cut from a packet and answered as a connection would be. Every
// request gets whole answer packets, none runs past the body it reads, and the server answers on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzReach.h"
#include "QuoteServer.h"

namespace {

peers::QuoteServer& Server() {
  static peers::QuoteServer* server = new peers::QuoteServer();
  return *server;
}

uint32_t Le32At(const std::string& p, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(p[at])) | static_cast<uint32_t>(static_cast<uint8_t>(p[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(p[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(p[at + 3])) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  const uint16_t command = static_cast<uint16_t>(data[0] | data[1] << 8);
  const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
  peers::QuoteRequest r;
  if (!peers::QuoteServer::ParseRequest(peers::QuoteServer::Packet(command, 7, 0, body), r)) __builtin_trap();
  if (r.command != command || r.body != body) __builtin_trap();
  const std::vector<std::string> answers = Server().Respond(r);
  if (answers.empty() && command != 2) __builtin_trap();  // only a silent log-in goes unanswered
  for (const std::string& p : answers) {
    // a whole packet: its length field covers the rest after the first twelve bytes
    if (p.size() < 28 || Le32At(p, 4) + 12 != p.size()) __builtin_trap();
  }
  if (!answers.empty()) FuzzReached();
  return 0;
}
