/*
 * Keeps accounts, commodities and quotes in memory and fills market orders at once at the current
 * prices. An account and its commodity must be added before SubmitOrder accepts anything; it takes
 * m_lock, looks both up, then hands over to OpenLocked, CloseLocked or CloseHeldLocked, or stores
 * a limit order. Changes to money, positions or limit orders end in Recompute, which derives the
 * margins and the available amount anew. Limit orders and stop levels are just stored: no method
 * here compares them with quotes. The mutex is not recursive, so the Locked methods,
 * FindCommodity, FillPrices, NextId and Recompute expect it to be held already.
 */
#include "TradeSimulator.h"

#include <algorithm>
#include <cstdlib>

#include "TextCoding.h"

namespace {

// Code 0 is success. The refusals are 1 unknown account, 2 unknown commodity, 3 holding limit, 4
// no price, 5 too little margin, 6 no such position, 7 more lots than held, 8 lots outside the
// rules, 9 bad price, 10 no such limit order.
T_TradeResult TradeSimResult(int code, const char16_t* text) {
  T_TradeResult r;
  r.code = code;
  r.text = text;
  return r;
}

// Reads the number at the start of the text and ignores what follows, so "15 kg" gives 15; text
// that starts with no number gives 0.
double TradeSimNumber(const CString& text) {
  std::string s = _UnicodeToUtf8(text.GetString());
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return end == s.c_str() ? 0 : v;
}

// C and E are the buying codes of limit orders, next to the plain B; any other code counts as a
// sell.
bool TradeSimBuySide(const CString& code) { return code == u"B" || code == u"C" || code == u"E"; }

// Works as a pair with feeAtClose in CloseLocked: mode 1 charges at the open, 2 at the close, 3 at
// both, 4 at the open and again at the close of an overnight position. A mode outside 1 to 4
// charges at both ends.
bool TradeSimFeeAtOpen(int mode) { return mode != 2; }

}  // namespace

CTradeSimulator::CTradeSimulator() = default;

// An empty function brings the system clock back, since NowText tests m_clock before calling it.
void CTradeSimulator::SetClock(std::function<std::time_t()> clock) {
  std::lock_guard<std::mutex> g(m_lock);
  m_clock = std::move(clock);
}

CString CTradeSimulator::NowText() const {
  // the exchange's zone (+8), whatever the machine's
  const std::time_t t = (m_clock ? m_clock() : std::time(nullptr)) + 8 * 3600;
  std::tm local{};
  // The eight hours are already in t, so it is broken down as UTC; localtime_r would add the
  // machine's own zone on top.
  gmtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return CString(_Utf8ToUnicode(text).c_str());
}

// With algorithm 2 the ratio is an amount per lot and the price plays no part. Otherwise it is a
// share of the contract value: 2 lots of 15 units at 5.20 with a ratio of 0.08 need 5.20 * 15 * 2
// * 0.08 = 12.48.
double CTradeSimulator::MarginOf(const T_TradeCommodity& c, double price, int lots) {
  if (c.marginAlgorithm == 2) return c.marginRatio * lots;
  return price * TradeSimNumber(c.unitText.IsEmpty() ? c.unitTextAlt : c.unitText) * lots * c.marginRatio;
}

double CTradeSimulator::FeeOf(const T_TradeCommodity& c, double price, int lots) {
  if (c.feeAlgorithm == 2) return c.feeRatio * lots;
  return price * TradeSimNumber(c.unitText.IsEmpty() ? c.unitTextAlt : c.unitText) * lots * c.feeRatio;
}

// A known code is overwritten in place, so the list keeps its order and holds one entry per code.
void CTradeSimulator::AddCommodity(const T_TradeCommodity& c) {
  std::lock_guard<std::mutex> g(m_lock);
  for (auto& have : m_commodities) {
    if (have.commodityCode == c.commodityCode) {
      have = c;
      return;
    }
  }
  m_commodities.push_back(c);
}

void CTradeSimulator::SetQuote(const T_TradeQuote& q) {
  std::lock_guard<std::mutex> g(m_lock);
  for (auto& have : m_quotes) {
    if (have.commodityCode == q.commodityCode) {
      have = q;
      return;
    }
  }
  m_quotes.push_back(q);
}

void CTradeSimulator::BeginNewDay() {
  std::lock_guard<std::mutex> g(m_lock);
  for (auto& [name, a] : m_accounts) {
    auto& i = a.info;
    // Moves the day's result into the opening equity: 1000 with a profit of 50 and fees of 3 opens
    // the next day at 1047. The three day figures must be zeroed right after, or Recompute would
    // count them twice. Limit orders stay and keep their money frozen.
    i.openingEquity += i.dayInOut + i.dayClosedProfit - i.dayFee;
    i.dayInOut = i.dayClosedProfit = i.dayFee = 0;
    a.closed.clear();
    // CloseLocked reads this mark for fee mode 4.
    for (auto& p : a.positions) p.overnight = true;
    Recompute(a);
  }
}

void CTradeSimulator::OpenAccount(const CString& account, double equity) {
  std::lock_guard<std::mutex> g(m_lock);
  // An account that exists keeps its money and positions, so opening it again at a later log-in
  // does no harm.
  if (m_accounts.count(account)) return;
  Account a;
  a.info.accountName = account;
  a.info.accountStatus = u"0";
  a.info.openingEquity = equity;
  a.info.counterpartId = u"SIM";
  Recompute(a);
  m_accounts.emplace(account, std::move(a));
}

bool CTradeSimulator::HasAccount(const CString& account) const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_accounts.count(account) != 0;
}

// The pointer leads into m_commodities and holds only while m_lock is held, because AddCommodity
// may overwrite the entry or move the whole vector.
const T_TradeCommodity* CTradeSimulator::FindCommodity(const CString& code) const {
  for (const auto& c : m_commodities)
    if (c.commodityCode == code) return &c;
  return nullptr;
}

// Gives the prices at which a customer buys and sells; 0 means there is none, and the callers
// refuse the order with code 4.
void CTradeSimulator::FillPrices(const T_TradeCommodity& c, double& buy, double& sell) const {
  const bool lastMode = c.priceMode == u"1";
  double qb = 0, qs = 0;
  for (const auto& q : m_quotes) {
    if (q.commodityCode == c.commodityCode) {
      qb = lastMode ? q.lastPrice : q.buyPrice;
      qs = lastMode ? q.lastPrice : q.sellPrice;
      break;
    }
  }
  // One missing side discards both, so buy and sell come from the same source. A commodity without
  // a quote arrives here with both at 0.
  if (qb <= 0 || qs <= 0) {
    qb = lastMode ? c.fallbackLast : c.fallbackBuy;
    qs = lastMode ? c.fallbackLast : c.fallbackSell;
  }
  // Spreads are counted in ticks: a quote of 5.20 with a buySpread of 2 and a tickSize of 0.01
  // becomes 5.22.
  buy = qb > 0 ? qb + c.buySpread * c.tickSize : 0;
  sell = qs > 0 ? qs + c.sellSpread * c.tickSize : 0;
}

// One counter serves all prefixes, so a number is not used twice even between kinds: P1 may be
// followed by SL2 and L3.
CString CTradeSimulator::NextId(const char16_t* prefix) {
  CString s;
  s.Format(u"%s%ld", prefix, m_nextId++);
  return s;
}

// Sums up from the lists instead of adjusting the old totals, so a missed step cannot add up over
// time. With 1000 of equity, a day fee of 3, 100 occupied, and 50 of margin and 1 of fee frozen,
// 846 is available.
void CTradeSimulator::Recompute(Account& a) const {
  auto& i = a.info;
  i.occupiedMargin = 0;
  for (const auto& p : a.positions) i.occupiedMargin += p.detail.occupiedMargin;
  i.frozenMargin = i.frozenFee = 0;
  for (const auto& l : a.limits) {
    i.frozenMargin += l.frozenMargin;
    i.frozenFee += l.frozenFee;
  }
  i.availableBase =
      i.openingEquity + i.dayInOut + i.dayClosedProfit - i.dayFee - i.occupiedMargin - i.frozenMargin - i.frozenFee;
}

T_TradeResult CTradeSimulator::OpenLocked(Account& a, const T_TradeCommodity& c, const CString& side, int lots,
                                          double sl, double tp) {
  // Lots of both directions count together against maxHolding; 0 or less means no limit. Waiting
  // limit orders are left out.
  if (c.maxHolding > 0) {
    int held = 0;
    for (const auto& p : a.positions)
      if (p.detail.commodityCode == c.commodityCode) held += p.detail.quantity;
    if (held + lots > c.maxHolding) return TradeSimResult(3, u"超过最大持仓量");
  }
  double buy, sell;
  FillPrices(c, buy, sell);
  const double price = side == u"B" ? buy : sell;
  if (price <= 0) return TradeSimResult(4, u"无有效价格");
  const double margin = MarginOf(c, price, lots);
  const double fee = TradeSimFeeAtOpen(c.feeCollection) ? FeeOf(c, price, lots) : 0;
  // The small allowance lets an order through that uses up the account exactly but misses by a
  // rounding error.
  if (margin + fee > a.info.availableBase + 1e-9) return TradeSimResult(5, u"可用保证金不足");
  Position p;
  auto& d = p.detail;
  d.commodityCode = c.commodityCode;
  d.direction = side;
  d.quantity = lots;
  // Profit is later measured from holdPrice, which starts out equal to the opening price.
  d.openPrice = d.holdPrice = price;
  d.occupiedMargin = margin;
  d.positionId = NextId(u"P");
  d.openTime = NowText();
  d.stopLossPrice = sl;
  d.takeProfitPrice = tp;
  if (sl > 0) d.stopLossOrderId = NextId(u"SL");
  if (tp > 0) d.takeProfitOrderId = NextId(u"TP");
  a.positions.push_back(p);
  // The fee is booked to the day and not taken from the equity; Recompute then subtracts it from
  // the available amount.
  a.info.dayFee += fee;
  Recompute(a);
  return TradeSimResult(0, u"成交");
}

// Closes all or part of one position and books profit, fee and a closed order. Every check stands
// before the first change, so a refused close leaves the account as it was. SubmitOrder has
// already made sure that r.lots is above 0.
T_TradeResult CTradeSimulator::CloseLocked(Account& a, const T_TradeCommodity& c, const T_TradeOpenOrderRequest& r) {
  auto it = a.positions.begin();
  while (it != a.positions.end() && it->detail.positionId != r.closePositionId) ++it;
  if (it == a.positions.end() || it->detail.commodityCode != c.commodityCode) return TradeSimResult(6, u"持仓不存在");
  auto& d = it->detail;
  if (r.lots > d.quantity) return TradeSimResult(7, u"平仓数量超过持仓");
  const int lots = r.lots;
  double buy, sell;
  FillPrices(c, buy, sell);
  const bool longPos = d.direction == u"B";
  // A long position is sold at the sell price, a short one bought back at the buy price.
  const double price = longPos ? sell : buy;
  if (price <= 0) return TradeSimResult(4, u"无有效价格");
  const double unit = TradeSimNumber(c.unitText.IsEmpty() ? c.unitTextAlt : c.unitText);
  // A long of 2 lots with 15 units each, held at 5.20 and closed at 5.30, earns 0.10 * 15 * 2 = 3;
  // a short would lose the same.
  const double profit = (price - d.holdPrice) * (longPos ? 1 : -1) * unit * lots;
  const int mode = c.feeCollection;
  const bool feeAtClose = mode == 2 || mode == 3 || (mode == 4 && it->overnight) || mode < 1 || mode > 4;
  const double fee = feeAtClose ? FeeOf(c, price, lots) : 0;
  // The margin goes free in proportion to the lots: closing 2 of 5 lots that hold 100 releases 40
  // and leaves 60 on the other 3. It has to be worked out before d.quantity is reduced.
  const double released = d.occupiedMargin * lots / d.quantity;

  T_TradeClosedOrder closed;
  closed.commodityCode = c.commodityCode;
  closed.openPositionId = d.positionId;
  closed.closeOrderId = NextId(u"C");
  closed.closeTime = NowText();
  closed.direction = longPos ? u"S" : u"B";
  closed.quantity = lots;
  closed.profit = profit;
  closed.fee = fee;
  closed.closePrice = closed.closePriceAlt = price;
  a.closed.push_back(closed);

  // Taken before the erase below, after which d no longer refers to a living position.
  const CString reverseSide = longPos ? u"S" : u"B";
  d.quantity -= lots;
  d.occupiedMargin -= released;
  if (d.quantity == 0) a.positions.erase(it);
  a.info.dayClosedProfit += profit;
  a.info.dayFee += fee;
  Recompute(a);
  // The reversal comes after Recompute, so the released margin and the profit can pay for it. If
  // it fails, the close still stands although the code returned is not 0; the text tells the two
  // apart.
  if (r.reverseLots > 0) {
    T_TradeResult rev = OpenLocked(a, c, reverseSide, r.reverseLots, 0, 0);
    if (rev.code != 0) return TradeSimResult(rev.code, u"平仓成交，反手建仓失败");
  }
  return TradeSimResult(0, u"成交");
}

// Closes by side instead of by position id, oldest position first, as new ones are appended.
// Closing 5 lots out of positions of 3 and 4 removes the first and leaves 2 lots in the second.
T_TradeResult CTradeSimulator::CloseHeldLocked(Account& a, const T_TradeCommodity& c,
                                               const T_TradeOpenOrderRequest& r) {
  const CString held = TradeSimBuySide(r.orderCode) ? u"S" : u"B";
  int total = 0;
  for (const Position& p : a.positions)
    if (p.detail.commodityCode == c.commodityCode && p.detail.direction == held) total += p.detail.quantity;
  if (total == 0) return TradeSimResult(6, u"持仓不存在");
  if (r.lots > total) return TradeSimResult(7, u"平仓数量超过持仓");
  int left = r.lots;
  while (left > 0) {
    // Searched anew on each pass, because CloseLocked may have erased the position the last
    // iterator pointed to.
    auto it = std::find_if(a.positions.begin(), a.positions.end(), [&](const Position& p) {
      return p.detail.commodityCode == c.commodityCode && p.detail.direction == held;
    });
    if (it == a.positions.end()) break;
    T_TradeOpenOrderRequest one = r;
    one.closePositionId = it->detail.positionId;
    one.lots = std::min(left, it->detail.quantity);
    // Cleared so that a slice does not open a reversal of its own.
    one.reverseLots = 0;
    left -= one.lots;
    const T_TradeResult done = CloseLocked(a, c, one);
    if (done.code != 0) return done;
  }
  return TradeSimResult(0, u"成交");
}

T_TradeResult CTradeSimulator::SubmitOrder(const T_TradeOpenOrderRequest& r) {
  std::lock_guard<std::mutex> g(m_lock);
  auto ai = m_accounts.find(r.account);
  if (ai == m_accounts.end()) return TradeSimResult(1, u"账户不存在");
  Account& a = ai->second;
  const T_TradeCommodity* c = FindCommodity(r.commodityCode);
  if (!c) return TradeSimResult(2, u"商品不存在");
  // A close by position id is exempt from the lot limits per order, so a remainder below the
  // minimum can still be closed.
  const bool closing = r.kindText2 == u"2";
  if (r.lots <= 0 || (!closing && ((c->maxLotsPerOrder > 0 && r.lots > c->maxLotsPerOrder) ||
                                   (c->minLotsPerOrder > 0 && r.lots < c->minLotsPerOrder))))
    return TradeSimResult(8, u"委托数量不符合规则");
  if (closing) return CloseLocked(a, *c, r);
  if (r.kindText2 == u"1") return CloseHeldLocked(a, *c, r);
  const CString side = TradeSimBuySide(r.orderCode) ? u"B" : u"S";
  if (r.limitFlag == u"1") {
    const double price = r.priceValue > 0 ? r.priceValue : TradeSimNumber(r.price);
    if (price <= 0) return TradeSimResult(9, u"委托价格无效");
    T_TradeLimitOrder l;
    l.commodityCode = c->commodityCode;
    l.orderId = NextId(u"L");
    // Keeps the full order code and not just the side: CollectLocalTriggers needs C, D, E or F to
    // know which way the price must move.
    l.direction = r.orderCode;
    l.orderPrice = price;
    l.quantity = r.lots;
    l.stopLossPrice = r.stopLossPrice;
    l.takeProfitPrice = r.takeProfitPrice;
    l.frozenMargin = MarginOf(*c, price, r.lots);
    l.frozenFee = TradeSimFeeAtOpen(c->feeCollection) ? FeeOf(*c, price, r.lots) : 0;
    // The money is frozen at the order's own price, not the market's. A refusal here has used up
    // an id, which leaves a gap in the numbers.
    if (l.frozenMargin + l.frozenFee > a.info.availableBase + 1e-9) return TradeSimResult(5, u"可用保证金不足");
    a.limits.push_back(l);
    Recompute(a);
    return TradeSimResult(0, u"委托成功");
  }
  return OpenLocked(a, *c, side, r.lots, r.stopLossPrice, r.takeProfitPrice);
}

T_TradeResult CTradeSimulator::CancelLimitOrder(const CString& account, const CString& orderId) {
  std::lock_guard<std::mutex> g(m_lock);
  auto ai = m_accounts.find(account);
  if (ai == m_accounts.end()) return TradeSimResult(1, u"账户不存在");
  auto& l = ai->second.limits;
  if (orderId == u"0") {  // every limit order of the account
    l.clear();
    // Without this the money of the removed orders would stay frozen.
    Recompute(ai->second);
    return TradeSimResult(0, u"撤单成功");
  }
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (it->orderId == orderId) {
      l.erase(it);
      Recompute(ai->second);
      return TradeSimResult(0, u"撤单成功");
    }
  }
  return TradeSimResult(10, u"委托单不存在");
}

T_TradeResult CTradeSimulator::ModifyStopOrder(const T_TradeStopOrderRequest& r) {
  std::lock_guard<std::mutex> g(m_lock);
  auto ai = m_accounts.find(r.account);
  if (ai == m_accounts.end()) return TradeSimResult(1, u"账户不存在");
  for (auto& p : ai->second.positions) {
    auto& d = p.detail;
    if (d.positionId != r.positionId) continue;
    // the request carries both levels: 0 is none (the query page cancels one
    // level by sending the other as it is)
    if (r.stopLossPrice < 0 || r.takeProfitPrice < 0) return TradeSimResult(9, u"价格无效");
    // A level that stays the same keeps its order id, a changed one gets a new id, and 0 clears
    // it. The comparison needs the old levels, so they are stored afterwards. Stops tie up no
    // money, hence no Recompute.
    if (r.stopLossPrice != d.stopLossPrice) d.stopLossOrderId = r.stopLossPrice > 0 ? NextId(u"SL") : CString();
    if (r.takeProfitPrice != d.takeProfitPrice) d.takeProfitOrderId = r.takeProfitPrice > 0 ? NextId(u"TP") : CString();
    d.stopLossPrice = r.stopLossPrice;
    d.takeProfitPrice = r.takeProfitPrice;
    return TradeSimResult(0, u"设置成功");
  }
  return TradeSimResult(6, u"持仓不存在");
}

T_TradeResult CTradeSimulator::CancelStopOrder(const T_TradeCancelStopReq& r) {
  std::lock_guard<std::mutex> g(m_lock);
  auto ai = m_accounts.find(r.account);
  if (ai == m_accounts.end()) return TradeSimResult(1, u"账户不存在");
  const bool all = r.positionId == u"0";  // every stop of the account
  for (auto& p : ai->second.positions) {
    auto& d = p.detail;
    if (!all && d.positionId != r.positionId) continue;
    // Kind 1 clears the stop-loss alone, kind 2 the take-profit alone, and any other value clears
    // both.
    if (r.stopKind != u"2") {
      d.stopLossPrice = 0;
      d.stopLossOrderId.Empty();
    }
    if (r.stopKind != u"1") {
      d.takeProfitPrice = 0;
      d.takeProfitOrderId.Empty();
    }
    if (!all) return TradeSimResult(0, u"撤销成功");
  }
  // Cancelling for the whole account succeeds even when it holds no position; a single unknown id
  // does not.
  return all ? TradeSimResult(0, u"撤销成功") : TradeSimResult(6, u"持仓不存在");
}

// Returns a copy, which stays valid once the lock is gone; an unknown account gives a
// default-constructed record.
T_TradeAccountInfo CTradeSimulator::AccountInfo(const CString& account) const {
  std::lock_guard<std::mutex> g(m_lock);
  auto ai = m_accounts.find(account);
  return ai == m_accounts.end() ? T_TradeAccountInfo() : ai->second.info;
}

std::vector<T_TradeCommodity> CTradeSimulator::Commodities() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_commodities;
}

std::vector<T_TradeQuote> CTradeSimulator::Quotes() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_quotes;
}

std::vector<T_TradeCounterpartId> CTradeSimulator::CounterpartIds() const {
  T_TradeCounterpartId id;
  id.counterpartId = u"SIM";
  return {id};
}

std::vector<T_TradePositionDetail> CTradeSimulator::PositionDetails(const CString& account) const {
  std::lock_guard<std::mutex> g(m_lock);
  std::vector<T_TradePositionDetail> out;
  auto ai = m_accounts.find(account);
  if (ai != m_accounts.end())
    for (const auto& p : ai->second.positions) out.push_back(p.detail);
  return out;
}

// Merges the positions into one row per commodity and direction, so a long and a short in the same
// commodity stay apart.
std::vector<T_TradePositionSummary> CTradeSimulator::PositionSummary(const CString& account) const {
  std::lock_guard<std::mutex> g(m_lock);
  std::vector<T_TradePositionSummary> out;
  auto ai = m_accounts.find(account);
  if (ai == m_accounts.end()) return out;
  for (const auto& p : ai->second.positions) {
    const auto& d = p.detail;
    T_TradePositionSummary* s = nullptr;
    for (auto& have : out)
      if (have.commodityCode == d.commodityCode && have.direction == d.direction) s = &have;
    if (!s) {
      out.emplace_back();
      s = &out.back();
      s->commodityCode = d.commodityCode;
      s->direction = d.direction;
    }
    // The average is weighted by lots: 2 at 5.00 and 3 at 5.10 give 25.30 / 5 = 5.06. This relies
    // on a new row starting at zero and on held positions having at least one lot.
    const double total = s->averagePrice * s->quantity + d.holdPrice * d.quantity;
    s->quantity += d.quantity;
    s->averagePrice = total / s->quantity;
    s->occupiedMargin += d.occupiedMargin;
  }
  return out;
}

std::vector<T_TradeLimitOrder> CTradeSimulator::LimitOrders(const CString& account) const {
  std::lock_guard<std::mutex> g(m_lock);
  auto ai = m_accounts.find(account);
  return ai == m_accounts.end() ? std::vector<T_TradeLimitOrder>() : ai->second.limits;
}

std::vector<T_TradeClosedOrder> CTradeSimulator::ClosedOrders(const CString& account) const {
  std::lock_guard<std::mutex> g(m_lock);
  auto ai = m_accounts.find(account);
  return ai == m_accounts.end() ? std::vector<T_TradeClosedOrder>() : ai->second.closed;
}
