// Sends back every byte it receives, through the fault switches.
#pragma once

#include "LoopbackServer.h"

namespace peers {

class EchoServer : public LoopbackServer {
 public:
  ~EchoServer() override { Stop(); }

 protected:
  void Serve(Connection& c) override;
};

}  // namespace peers
