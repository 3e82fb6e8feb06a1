/*
 * Returns each piece read, or equally many garbage bytes under that fault, until stopped or
 * disconnected.
 */
#include "EchoServer.h"

namespace peers {

void EchoServer::Serve(Connection& c) {
  while (!Stopping() && c.Open()) {
    std::string got;
    if (!c.ReadSome(got, 100)) break;
    if (!got.empty() && !c.Send(Garbage() ? GarbageBytes(got.size()) : got)) break;
  }
}

}  // namespace peers
