/*
 * Reads length-prefixed frames from each connection, hands them to a CTradeService made for that
 * connection, and sends the answers back with the fault switches applied. The services share one
 * simulator, which the constructor fills with the demo commodities. SetQuoteMarket adds shares to
 * it, and their quotes are refreshed before each request is handled. A demo account gets its
 * holdings right after the log-in that opens it. The account sets and the answer account are
 * touched by several connections and stay under holdingsMutex_, while the on/off switches are
 * atomics.
 */
#include "TradeServer.h"

#include <cmath>
#include <cstring>

#include "AfxString.h"
#include "QuoteMarket.h"
#include "TradeFrame.h"

namespace peers {

// Seeding happens before a connection can exist, because SeedHoldings places orders in these
// commodities at the first demo log-in.
TradeServer::TradeServer() : demoAccounts_{kDemoAccount, kDemoRealAccount} { SeedCommodities(sim_); }

// Works for an account not opened yet: Serve looks into this set just after the log-in that opens
// the account, so adding it later gives no holdings.
void TradeServer::AddDemoAccount(const CString& account) {
  std::lock_guard<std::mutex> g(holdingsMutex_);
  demoAccounts_.insert(account);
}

// Stops while sim_, users_ and the Serve override still exist; in the base's destructor they are
// already gone.
TradeServer::~TradeServer() { Stop(); }

void TradeServer::SeedCommodities(CTradeSimulator& sim) {
  T_TradeCommodity c;
  c.commodityCode = u"AGX";
  c.commodityName = u"Argent Fenwick";
  c.unitText = u"1000";
  c.tickSize = 0.01;
  c.marginAlgorithm = 1;
  c.marginRatio = 0.1;
  c.feeAlgorithm = 1;
  c.feeRatio = 0.0008;
  c.feeCollection = 3;
  c.deferralAlgorithm = 1;
  c.status = 1;
  c.maxLotsPerOrder = 20;
  c.minLotsPerOrder = 1;
  c.maxHolding = 100;
  c.buySpread = 2;
  c.sellSpread = -2;
  c.stopDistance1 = 10;
  c.stopDistance2 = 20;
  c.limitOffsetBuy = 5;
  c.limitOffsetSell = 5;
  c.defaultSpread = 50;
  c.unitTextAlt = u"1000";
  c.fallbackLast = 5.20;
  c.fallbackBuy = 5.21;
  c.fallbackSell = 5.19;
  c.stopRule = u"1";
  c.priceMode = u"1";
  sim.AddCommodity(c);
  // A copy, so whatever is not set again below (lot limits, spreads, stop distances) is the same
  // for CUX as for AGX.
  T_TradeCommodity d = c;
  d.commodityCode = u"CUX";
  d.commodityName = u"Cuprum Larkspur";
  d.unitText = u"10";
  d.tickSize = 1;
  d.marginAlgorithm = 2;
  d.marginRatio = 500;
  d.feeAlgorithm = 2;
  d.feeRatio = 2;
  d.feeCollection = 1;
  d.fallbackLast = 61200;
  d.fallbackBuy = 61210;
  d.fallbackSell = 61190;
  d.priceMode = u"0";
  sim.AddCommodity(d);
  T_TradeQuote q;
  q.commodityCode = u"AGX";
  q.lastPrice = 5.20;
  q.buyPrice = 5.21;
  q.sellPrice = 5.19;
  q.highPrice = 5.30;
  q.lowPrice = 5.10;
  sim.SetQuote(q);
  q.commodityCode = u"CUX";
  q.lastPrice = 61200;
  q.buyPrice = 61210;
  q.sellPrice = 61190;
  q.highPrice = 61500;
  q.lowPrice = 60900;
  sim.SetQuote(q);
}

void TradeServer::SeedHoldings(CTradeSimulator& sim, const CString& account) {
  T_TradeOpenOrderRequest r;
  r.account = account;
  r.kindText1 = u"0";
  r.kindText2 = u"0";
  r.limitFlag = u"0";
  r.commodityCode = u"AGX";
  r.orderCode = u"B";
  r.lots = 5;
  sim.SubmitOrder(r);
  r.commodityCode = u"CUX";
  r.orderCode = u"S";
  r.lots = 2;
  sim.SubmitOrder(r);
  // The limit order comes last because the request is reused, and limitFlag and the price would
  // otherwise carry over into the other orders. The price goes in twice, as text and as a number,
  // and the two must agree.
  r.commodityCode = u"AGX";
  r.orderCode = u"B";
  r.lots = 3;
  r.limitFlag = u"1";
  r.price = u"5.00";
  r.priceValue = 5.00;
  sim.SubmitOrder(r);
}

// Writes market_ and shares_ without a lock although Serve reads them through PriceShares, hence
// the call before Start. Null ends the repricing but takes no commodity out of the simulator.
void TradeServer::SetQuoteMarket(const QuoteMarket* market) {
  market_ = market;
  shares_.clear();
  if (!market) return;
  for (const SimMerch* m : market->MerchsOf(kShareMarket)) {
    if (m->kind != SimKind::Stock) continue;
    T_TradeCommodity c;
    c.commodityCode = qtstr::FromUtf8(m->code);
    c.commodityName = qtstr::FromUtf8(m->shortName.empty() ? m->name : m->shortName);
    c.unitText = c.unitTextAlt = u"100";
    c.tickSize = 0.01;
    c.marginAlgorithm = 1;
    c.marginRatio = 1;  // paid whole
    c.feeAlgorithm = 1;
    c.feeRatio = 0.0003;
    c.feeCollection = 3;
    c.deferralAlgorithm = 1;
    c.status = 1;
    c.maxLotsPerOrder = 100;
    c.minLotsPerOrder = 1;
    c.maxHolding = 1000;
    c.stopDistance1 = 10;
    c.stopDistance2 = 20;
    c.limitOffsetBuy = 5;
    c.limitOffsetSell = 5;
    c.defaultSpread = 50;
    // To whole cents: 12.346 becomes 1234.6, then 1235, then 12.35.
    c.fallbackLast = c.fallbackBuy = c.fallbackSell = std::round(m->basePrice * 100) / 100;
    c.stopRule = u"1";
    c.priceMode = u"0";  // bought at the ask, sold at the bid
    sim_.AddCommodity(c);
    shares_.push_back(m->index);
  }
  PriceShares();
}

void TradeServer::PriceShares() {
  if (!market_) return;
  for (size_t i : shares_) {
    const SimMerch& m = market_->Merchs()[i];
    const SimQuote q = market_->Quote(i);
    // in the merch's decimals, as the quote server's prices read
    const double scale = std::pow(10.0, m.decimals);
    // Widening a float shows its error, so 12.34f reads as about 12.34000015; with two decimals it
    // is scaled to 1234.000015, rounded to 1234 and divided back to 12.34.
    auto price = [scale](float p) { return std::round(static_cast<double>(p) * scale) / scale; };
    const double last = price(q.last > 0 ? q.last : q.prevClose);
    // With neither a trade nor a previous close there is nothing to quote, and the simulator keeps
    // what it had for this share.
    if (last <= 0) continue;
    T_TradeQuote t;
    t.commodityCode = qtstr::FromUtf8(m.code);
    t.lastPrice = last;
    // An empty side of the book has price 0 and falls back to the last price, so an order never
    // meets a zero quote.
    t.buyPrice = q.ask[0].price > 0 ? price(q.ask[0].price) : last;
    t.sellPrice = q.bid[0].price > 0 ? price(q.bid[0].price) : last;
    t.highPrice = q.high > 0 ? price(q.high) : last;
    t.lowPrice = q.low > 0 ? price(q.low) : last;
    sim_.SetQuote(t);
  }
}

void TradeServer::SetAnswerAccount(const CString& account) {
  std::lock_guard<std::mutex> g(holdingsMutex_);
  answerAccount_ = account;
}

void TradeServer::SendNotice(int code, const CString& text) {
  T_TradeResult r;
  r.code = code;
  r.text = text;
  tradeframe::Writer w;
  tradeframe::Put(w, r);
  // One frame for all connections, with serial 0 since it answers no request.
  const std::string frame = w.Finish(tradeframe::kAnswerBase + tradeframe::kEvtNotice, 0);
  ForEachConnection([&](Connection& c) { c.SendRaw(frame); });
}

void TradeServer::Serve(Connection& c) {
  // anyAccount_ is read once per connection, so changing it affects later connections; the
  // switches set inside the loop reach open ones too.
  CTradeService service(sim_, anyAccount_ ? nullptr : &users_);
  while (!Stopping() && c.Open()) {
    std::string head;
    if (!c.ReadExact(4, head)) return;
    uint32_t len = 0;
    // The length is little-endian: bytes 0A 00 00 00 give 10. Without the unsigned cast a byte
    // from 0x80 up would be sign-extended and spoil the higher bits.
    for (int i = 3; i >= 0; --i) len = (len << 8) | static_cast<unsigned char>(head[i]);
    if (len < 6 || len > tradeframe::kMaxFrame) return;  // not our protocol: drop the connection
    std::string rest;
    if (!c.ReadExact(len, rest)) return;
    const std::string frame = head + rest;
    size_t size = 0;
    uint16_t kind = 0;
    uint32_t serial = 0;
    if (tradeframe::CutFrame(frame, size, kind, serial) != tradeframe::Cut::Whole) return;
    PriceShares();  // an order or a quote list at the market's price of now
    service.SetRefuseLogin(refuseLogin_);
    service.SetQuotePush(quotesFromServer_ ? u"0" : u"1");
    // a demo account's first log-in opens it with the demo holdings
    CString opening;
    // Must be decided before Handle: an account missing now and present afterwards was opened by
    // this very log-in. A refused log-in leaves it missing and seeds nothing.
    if (kind == tradeframe::kReqLogin) {
      tradeframe::Reader rd(frame.data() + tradeframe::kHeadSize, size - tradeframe::kHeadSize);
      T_TradeLoginReq login;
      if (tradeframe::Get(rd, login) && !login.account.IsEmpty() && !sim_.HasAccount(login.account))
        opening = login.account;
    }
    auto answers = service.Handle(kind, serial, frame.data() + tradeframe::kHeadSize, size - tradeframe::kHeadSize);
    if (!opening.IsEmpty() && sim_.HasAccount(opening)) {
      std::lock_guard<std::mutex> g(holdingsMutex_);
      // Two connections may both see the account as new; insert reports success to one of them,
      // which alone places the orders.
      if (demoAccounts_.count(opening) && seeded_.insert(opening).second) SeedHoldings(sim_, opening);
    }
    if (kind == tradeframe::kReqLogin) {
      std::lock_guard<std::mutex> g(holdingsMutex_);
      if (!answerAccount_.IsEmpty())
        for (std::string& a : answers) {
          size_t answerSize = 0;
          uint16_t answerKind = 0;
          uint32_t answerSerial = 0;
          T_TradeLoginAnswer login;
          if (tradeframe::CutFrame(a, answerSize, answerKind, answerSerial) != tradeframe::Cut::Whole ||
              answerKind != tradeframe::kAnswerBase + tradeframe::kEvtLogin)
            continue;
          tradeframe::Reader rd(a.data() + tradeframe::kHeadSize, answerSize - tradeframe::kHeadSize);
          if (!tradeframe::Get(rd, login)) continue;
          login.account = answerAccount_;
          tradeframe::Writer w;
          tradeframe::Put(w, login);
          // Kind and serial are kept, so the client still matches the answer to its request.
          a = w.Finish(answerKind, answerSerial);
        }
    }
    ++handled_;
    // The kind is tested first, so other requests do not use up the switch, and exchange lets one
    // order alone take it. By now the order has reached the simulator; just its answer is lost.
    if (kind == tradeframe::kReqSubmit && dropAfterOrder_.exchange(false)) {
      c.Close();
      return;
    }
    for (const auto& a : answers) {
      if (Garbage()) {
        if (!c.Send(GarbageBytes(a.size()))) return;
      } else if (!c.Send(a)) {
        return;
      }
    }
  }
}

}  // namespace peers
