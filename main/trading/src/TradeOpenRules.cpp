#include "TradeOpenRules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "FloatFormat.h"
#include "TextCoding.h"
#include "TradeValuation.h"

namespace {

bool OpenRulesTiny7(double v) { return v > -1e-7 && v < 1e-7; }
bool OpenRulesTiny6(double v) { return v > -1e-6 && v < 1e-6; }

}  // namespace

int TradeTextToInt(const CString& StrText) { return std::atoi(_UnicodeToUtf8(StrText.GetString()).c_str()); }

double TradeTextToDouble(const CString& StrText) { return std::atof(_UnicodeToUtf8(StrText.GetString()).c_str()); }

bool TradeSameCodeNoCase(const std::string& a, const CString& b) {
  const std::string y = _UnicodeToUtf8(b.GetString());
  if (a.size() != y.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(y[i]))) return false;
  return true;
}

int CTradeOpenRules::GetPriceDecimals(double fValue) { return TradePriceDecimals(fValue); }

CString CTradeOpenRules::FormatPrice(double fValue, int iDecimals, bool bZeroAsDash) {
  return Float2String(static_cast<float>(fValue), iDecimals, 0, bZeroAsDash ? 1 : 0, 0);
}

const T_TradeCommodity* CTradeOpenRules::SelectedCommodity() const {
  if (m_StrCode.empty()) return nullptr;
  for (const auto& c : m_aCommodities)
    if (TradeSameCodeNoCase(m_StrCode, c.commodityCode)) return &c;
  return nullptr;
}

const T_TradeQuote* CTradeOpenRules::SelectedQuote() const {
  if (m_StrCode.empty()) return nullptr;
  for (const auto& q : m_aQuotes)
    if (TradeSameCodeNoCase(m_StrCode, q.commodityCode)) return &q;
  return nullptr;
}

double CTradeOpenRules::UnitOf(const T_TradeCommodity& c) const { return TradeTextToDouble(c.unitText); }

double CTradeOpenRules::MarginPrice() const {
  return orderKind == 0 ? TradeTextToDouble(m_fields.buyButton) : TradeTextToDouble(m_fields.price);
}

void CTradeOpenRules::RefreshPrices(bool bForce) {
  if (m_StrCode.empty()) return;
  static const T_TradeCommodity kNone;
  const T_TradeCommodity* found = SelectedCommodity();
  m_bCommodityFound = found != nullptr;
  // a commodity missing from a later list keeps the page's values (not those
  // of another commodity); orders are refused until it is back
  if (!found && !m_aCommodities.empty()) return;
  const T_TradeCommodity& c = found ? *found : kNone;
  if (found) {
    minLots = c.minLotsPerOrder;
    maxLots = commodityMaxLots = c.maxLotsPerOrder;
    if (c.defaultSpread > 0) presetSpread = static_cast<int>(c.defaultSpread);
    tick = c.tickSize;
    priceDecimals = GetPriceDecimals(tick);
  }
  const bool lastMode = c.priceMode == u"1";
  double b = 0, s = 0;
  if (const T_TradeQuote* q = SelectedQuote()) {
    if (IsSimulated()) {
      b = q->buyPrice;
      s = q->sellPrice;
    } else if (lastMode) {
      b = c.buySpread * c.tickSize + q->lastPrice;
      s = c.sellSpread * c.tickSize + q->lastPrice;
    } else {
      b = c.buySpread * c.tickSize + q->buyPrice;
      s = c.sellSpread * c.tickSize + q->sellPrice;
    }
  }
  if (!IsSimulated() && (OpenRulesTiny7(b) || OpenRulesTiny7(s))) {
    b = c.buySpread * c.tickSize + (lastMode ? c.fallbackLast : c.fallbackBuy);
    s = c.sellSpread * c.tickSize + (lastMode ? c.fallbackLast : c.fallbackSell);
  }
  const int decimals = found ? priceDecimals : 0;
  if (orderKind == 0) {
    buyPriceText = FormatPrice(b, decimals, true);
    sellPriceText = FormatPrice(s, decimals, true);
    m_fields.buyButton = buyPriceText;
    m_fields.sellButton = sellPriceText;
  } else {
    if (OpenRulesTiny7(b) || OpenRulesTiny7(s)) {
      b = s = 0;
    } else {
      b += c.limitOffsetBuy * c.tickSize;
      s -= c.limitOffsetSell * c.tickSize;
    }
    buyPriceText = FormatPrice(b, decimals, true);
    sellPriceText = FormatPrice(s, decimals, true);
    m_fields.buyToggle = CString(u"买 ") + buyPriceText;
    m_fields.sellToggle = CString(u"卖 ") + sellPriceText;
  }
  if (direction == 1)
    orderPrice = b;
  else if (direction == 2)
    orderPrice = s;
  else
    return;
  if (orderKind == 1) {
    if (m_fields.price == u"0" || bForce) m_fields.price = FormatPrice(orderPrice, priceDecimals, false);
    UpdateStopBounds();
  }
  if (IsSimulated()) RecalcMaxLots();
  UpdateMargin();
}

void CTradeOpenRules::RecalcMaxLots() {
  maxLots = CalcMaxLots();
  if (maxLots <= 0) maxLots = 1;
  if (maxLots > commodityMaxLots) maxLots = commodityMaxLots;
}

void CTradeOpenRules::ResetLots() {
  minLots = maxLots > 0 ? 1 : 0;
  m_fields.lots.Format(u"%d", minLots);
}

void CTradeOpenRules::UpdateStopBounds() {
  const double p = TradeTextToDouble(m_fields.price);
  double sb = 0, tb = 0;
  if (!OpenRulesTiny7(p)) {
    static const T_TradeCommodity kNone;
    const T_TradeCommodity* found = SelectedCommodity();
    const T_TradeCommodity& c = found ? *found : kNone;
    const double t = c.tickSize, bs = c.buySpread * t, ss = c.sellSpread * t;
    const double d1 = c.stopDistance1 * t, d2 = c.stopDistance2 * t;
    const CString& rule = c.stopRule;
    const bool plain = rule.IsEmpty() || rule == u"0" || rule == u"2" || rule == u"3";
    const bool reversed = rule == u"1";
    if (plain || reversed) {
      const bool buy = direction == 1;
      const bool lowerStop = buy != reversed;  // stop-loss below the price
      if (buy && !reversed) {
        sb = p - bs + ss - d1;
        tb = p + d2;
      } else if (buy) {
        sb = p - bs + ss + d2;
        tb = p - d1;
      } else if (!reversed) {
        sb = p - ss + bs + d1;
        tb = p - d2;
      } else {
        sb = p - ss + bs - d1;
        tb = p + d2;
      }
      m_fields.stopLossSign = lowerStop ? u"<" : u">";
      m_fields.takeProfitSign = lowerStop ? u">" : u"<";
      stopRuleReversed = reversed ? 1 : 0;
    }
  }
  m_fields.stopLossBound = sb > 0 ? FormatPrice(sb, priceDecimals, false) : CString(u"0");
  m_fields.takeProfitBound = tb > 0 ? FormatPrice(tb, priceDecimals, false) : CString(u"0");
}

void CTradeOpenRules::UpdateMargin() {
  const T_TradeCommodity* c = SelectedCommodity();
  const double u = c ? UnitOf(*c) : 0, r = c ? c->marginRatio : 0;
  const int n = TradeTextToInt(m_fields.lots);
  const double p = MarginPrice();
  double m = 0;
  CString text;
  if (!OpenRulesTiny6(u) && !OpenRulesTiny6(r)) {
    m = n * u * r * p;
    const double percent = r * 100;
    text.Format(u"建仓保证金比例%s%s，所需占用保证金%.2f元",
                Float2String(static_cast<float>(percent), GetPriceDecimals(percent)).GetString(), u"%", m);
  }
  if (orderKind == 0) {
    marketMargin = m;
    m_fields.marketMarginLine = text;
  } else {
    limitMargin = m;
    m_fields.limitMarginLine = text;
  }
}

int CTradeOpenRules::CalcMaxLots() const {
  const T_TradeCommodity* c = SelectedCommodity();
  const double u = c ? UnitOf(*c) : 0, r = c ? c->marginRatio : 0;
  const double t = c ? c->tickSize : 0, bs = c ? c->buySpread : 0;
  const double p = MarginPrice();
  double f = 0, m = 0;
  if (!OpenRulesTiny6(u) && !OpenRulesTiny6(r)) {
    f = kDefaultFeeRate * p * u;
    m = orderKind == 0 ? u * r * p + u * bs * t : u * r * p;
  }
  if (m > 0 && availableMargin > 0) return static_cast<int>(std::trunc(availableMargin / (m + f)));
  return 0;
}

bool CTradeOpenRules::ValidateOrder(CString& StrMessage) const {
  if (m_StrQuotePush == u"1" && !m_bQuoteConnected) {
    StrMessage = u"没有连接行情服务器！";
    return false;
  }
  if (!m_bCommodityFound) {
    StrMessage = u"商品信息不存在，请重新选择商品！";
    return false;
  }
  const int n = TradeTextToInt(m_fields.lots);
  if (n > maxLots || n < minLots) {
    StrMessage.Format(u"请输入正确的交易手数。 \r\n交易手数最小%d手、最大%d手！", minLots, maxLots);
    return false;
  }
  if (allowSpread) {
    const int spread = TradeTextToInt(m_fields.spread);
    if (spread > spreadMax || spread < spreadMin) {
      StrMessage.Format(u"请填写正确点差。\r\n点差范围最小%d、最大%d！", spreadMin, spreadMax);
      return false;
    }
  }
  if (orderKind == 0) {
    if (availableMargin < marketMargin || n <= 0) {
      StrMessage = u"可用保证金不足！";
      return false;
    }
    if (OpenRulesTiny6(TradeTextToDouble(buyPriceText)) || OpenRulesTiny6(TradeTextToDouble(sellPriceText))) {
      StrMessage = u"价格不符合条件！";
      return false;
    }
    return true;
  }
  const double p = TradeTextToDouble(m_fields.price);
  if (OpenRulesTiny6(p)) {
    StrMessage = u"价格不符合条件！";
    return false;
  }
  if (IsSimulated()) {
    const double b = TradeTextToDouble(buyPriceText), s = TradeTextToDouble(sellPriceText);
    if ((s < p && p < b) || OpenRulesTiny6(b) || OpenRulesTiny6(s)) {
      StrMessage = u"价格不符合条件！";
      return false;
    }
  }
  if (direction == 1 || direction == 2) {
    const bool lowerStop = (direction == 1) != (stopRuleReversed == 1);
    const double sl = TradeTextToDouble(m_fields.stopLoss), sb = TradeTextToDouble(m_fields.stopLossBound);
    const double tp = TradeTextToDouble(m_fields.takeProfit), tb = TradeTextToDouble(m_fields.takeProfitBound);
    if (stopLossOn && !(lowerStop ? sl < sb : sl > sb)) {
      StrMessage = u"止损价格不符合条件！";
      return false;
    }
    if (takeProfitOn && !(lowerStop ? tp > tb : tp < tb)) {
      StrMessage = u"止盈价格不符合条件！";
      return false;
    }
  }
  if (availableMargin < limitMargin || n <= 0) {
    StrMessage = u"可用保证金不足！";
    return false;
  }
  return true;
}

bool CTradeOpenRules::GetOrderCode(CString& StrCode, CString& StrMessage) const {
  const bool buy = direction == 1;
  StrCode = buy ? u"B" : u"S";
  if (orderKind != 1 || !IsSimulated()) return true;
  const double a = TradeTextToDouble(buyPriceText), t = TradeTextToDouble(sellPriceText);
  const double v = TradeTextToDouble(m_fields.price);
  if (a <= v) {
    StrCode = buy ? u"E" : u"F";
  } else if (v <= t) {
    StrCode = buy ? u"C" : u"D";
  } else {
    StrMessage = u"价格不符合条件";
    return false;
  }
  return true;
}

CString CTradeOpenRules::GetOrderPriceText() const {
  if (orderKind == 1) return m_fields.price;
  return direction == 1 ? m_fields.buyButton : m_fields.sellButton;
}

void CTradeOpenRules::StepLots(bool bUp) {
  int v = TradeTextToInt(m_fields.lots);
  if (bUp) {
    if (v + 1 <= maxLots) ++v;
  } else if (v - 1 >= minLots) {
    --v;
  }
  m_fields.lots.Format(u"%d", v);
  m_fields.tipLine.Format(u"提示：交易手数%d至%d ！", minLots, maxLots);
  UpdateMargin();
}

void CTradeOpenRules::StepSpread(bool bUp) {
  int v = TradeTextToInt(m_fields.spread);
  if (bUp) {
    if (v + 1 <= spreadMax) ++v;
  } else if (v - 1 >= spreadMin) {
    --v;
  }
  m_fields.spread.Format(u"%d", v);
  m_fields.tipLine.Format(u"提示：可设置点差范围最小%d、最大%d ！", spreadMin, spreadMax);
}

void CTradeOpenRules::StepPrice(bool bUp) {
  double v = TradeTextToDouble(m_fields.price);
  if (bUp) {
    v += tick;
  } else {
    v -= tick;
    // the lowest price is one tick: a step down never lifts a low price
    const double floor = tick > 0 ? tick : 0;
    if (v < floor + 1e-9) v = floor;
  }
  m_fields.price = FormatPrice(v, priceDecimals, false);
  UpdateStopBounds();
  UpdateMargin();
}

void CTradeOpenRules::StepStopLoss(bool bUp) {
  double v = OpenRulesTiny6(stopLossPrice) ? TradeTextToDouble(m_fields.stopLossBound) : stopLossPrice;
  v = bUp ? v + tick : v - tick;
  if (!bUp && v <= 0) v = 0;
  stopLossPrice = v;
  m_fields.stopLoss = FormatPrice(v, priceDecimals, false);
}

void CTradeOpenRules::StepTakeProfit(bool bUp) {
  double v = OpenRulesTiny6(takeProfitPrice) ? TradeTextToDouble(m_fields.takeProfitBound) : takeProfitPrice;
  v = bUp ? v + tick : v - tick;
  if (!bUp && v <= 0) v = 0;
  takeProfitPrice = v;
  m_fields.takeProfit = FormatPrice(v, priceDecimals, false);
}
