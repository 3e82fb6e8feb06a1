// Loopback trade server: speaks the trade client's framed protocol from the
// server side over a simulated back end, with fault switches of its own
// (refused log-in, server notices, a dropped answer) beside the base's
// (delay, split answers, close after bytes, drop on accept).
#pragma once

#include <atomic>

#include "LoopbackServer.h"
#include "TradeService.h"
#include "TradeSimulator.h"

namespace peers {

class TradeServer : public LoopbackServer {
 public:
  TradeServer();
  ~TradeServer() override;

  // Seeds two invented commodities with quotes (codes "AGX" and "CUX").
  static void SeedCommodities(CTradeSimulator& sim);

  CTradeSimulator& Simulator() { return sim_; }
  CTradeUserTable& Users() { return users_; }

  void SetRefuseLogin(bool on) { refuseLogin_ = on; }
  // Any account logs in, as the in-process mode does (the local demo, whose
  // terminal user the server cannot know); off: only the user table's.
  void SetAnyAccount(bool on) { anyAccount_ = on; }
  // The log-in answer sends the terminal to this server's quote list for the
  // commodities' prices (the quote peer's market carries no trade codes);
  // off: to the market data centre.
  void SetQuotesFromServer(bool on) { quotesFromServer_ = on; }
  // Closes the connection after handling the next order, before its answer.
  void SetDropAfterNextOrder(bool on) { dropAfterOrder_ = on; }
  // Pushes a notice to every connection.
  void SendNotice(int code, const CString& text);
  // Requests handled, over all connections.
  int Handled() const { return handled_; }

 protected:
  void Serve(Connection& c) override;

 private:
  CTradeSimulator sim_;
  CTradeUserTable users_;
  std::atomic<bool> refuseLogin_{false};
  std::atomic<bool> dropAfterOrder_{false};
  std::atomic<bool> anyAccount_{false};
  std::atomic<bool> quotesFromServer_{false};
  std::atomic<int> handled_{0};
};

}  // namespace peers
