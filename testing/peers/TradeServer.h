// Loopback trade server: speaks the trade client's framed protocol from the
// server side over a simulated back end, with fault switches of its own
// (refused log-in, server notices, a dropped answer) beside the base's
// (delay, split answers, close after bytes, drop on accept).
#pragma once

#include <atomic>
#include <mutex>
#include <set>

#include <vector>

#include "LoopbackServer.h"
#include "TradeService.h"
#include "TradeSimulator.h"

namespace peers {

class QuoteMarket;

// By default the server is the one scripts/run gives a user: the two
// commodities with quotes, any account logging in, the prices from this
// server's quote list, and the demo accounts holding the demo holdings beside
// their cash from their first log-in.
class TradeServer : public LoopbackServer {
 public:
  TradeServer();
  ~TradeServer() override;

  // Seeds two invented commodities with quotes (codes "AGX" and "CUX").
  static void SeedCommodities(CTradeSimulator& sim);
  // The demo holdings of an account opened with its cash (the simulator's default
  // equity): 5 lots of AGX bought, 2 lots of CUX sold, a limit order to buy 3 lots of
  // AGX at 5.00. Needs the commodities.
  static void SeedHoldings(CTradeSimulator& sim, const CString& account);
  // The demo accounts, which a first log-in opens with the demo holdings; any other
  // account opens with cash only. The terminal's simulated trading logs in as the
  // user the sign-on service names; the real trading's demo account is typed.
  static constexpr const char16_t* kDemoAccount = u"demo.guest";
  static constexpr const char16_t* kDemoRealAccount = u"880001";
  void AddDemoAccount(const CString& account);
  // Lists the market's 东湾A股 shares beside the demo commodities, under their own
  // codes (the quote server's trade codes) and names, in lots of 100 paid whole, each
  // priced at the market's quote whenever a request comes (bid and ask, the last
  // price, the day's high and low; the close before the first trade). Call before
  // Start; the market outlives the server.
  void SetQuoteMarket(const QuoteMarket* market);
  static constexpr uint16_t kShareMarket = 1;

  CTradeSimulator& Simulator() { return sim_; }
  CTradeUserTable& Users() { return users_; }

  void SetRefuseLogin(bool on) { refuseLogin_ = on; }
  // Any account logs in, as the in-process mode does (the local demo, whose
  // terminal user the server cannot know; the default); off: only the user table's.
  void SetAnyAccount(bool on) { anyAccount_ = on; }
  // The log-in answer sends the terminal to this server's quote list for the
  // commodities' prices (the quote peer's market carries no trade codes; the
  // default); off: to the market data centre.
  void SetQuotesFromServer(bool on) { quotesFromServer_ = on; }
  // Closes the connection after handling the next order, before its answer.
  void SetDropAfterNextOrder(bool on) { dropAfterOrder_ = on; }
  // The log-in answers name this account instead of the one that logged in (empty: their own).
  void SetAnswerAccount(const CString& account);
  // Pushes a notice to every connection.
  void SendNotice(int code, const CString& text);
  // Requests handled, over all connections.
  int Handled() const { return handled_; }

 protected:
  void Serve(Connection& c) override;

 private:
  // The listed shares' quotes from the market, into the simulator.
  void PriceShares();

  CTradeSimulator sim_;
  const QuoteMarket* market_ = nullptr;
  std::vector<size_t> shares_;  // indices into market_->Merchs()
  CTradeUserTable users_;
  std::atomic<bool> refuseLogin_{false};
  std::atomic<bool> dropAfterOrder_{false};
  std::atomic<bool> anyAccount_{true};
  std::atomic<bool> quotesFromServer_{true};
  std::atomic<int> handled_{0};
  std::mutex holdingsMutex_;
  std::set<CString> demoAccounts_;
  std::set<CString> seeded_;
  CString answerAccount_;  // under holdingsMutex_  // accounts given the holdings (two first log-ins at once give them once)
};

}  // namespace peers
