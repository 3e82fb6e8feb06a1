#include "TradeFrame.h"

#include <cstring>

#include "TextCoding.h"

namespace tradeframe {

void Writer::Int(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) m_body.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void Writer::Short(int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  m_body.push_back(static_cast<char>(u & 0xFF));
  m_body.push_back(static_cast<char>(u >> 8));
}

void Writer::Double(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) m_body.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void Writer::Text(const CString& s) {
  std::string u = _UnicodeToUtf8(s.GetString());
  if (u.size() > kMaxText) {
    size_t n = kMaxText;
    while (n > 0 && (static_cast<unsigned char>(u[n]) & 0xC0) == 0x80) --n;
    u.resize(n);
  }
  Count(static_cast<uint32_t>(u.size()));
  m_body += u;
}

std::string Writer::Finish(uint16_t kind, uint32_t serial) const {
  Writer head;
  head.Int(static_cast<int32_t>(m_body.size() + 6));
  head.Short(static_cast<int16_t>(kind));
  head.Int(static_cast<int32_t>(serial));
  return head.m_body + m_body;
}

bool Reader::Take(void* out, size_t n) {
  if (!m_ok || m_left < n) {
    m_ok = false;
    return false;
  }
  std::memcpy(out, m_p, n);
  m_p += n;
  m_left -= n;
  return true;
}

bool Reader::Int(int32_t& v) {
  unsigned char b[4];
  if (!Take(b, 4)) return false;
  v = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

bool Reader::Short(int16_t& v) {
  unsigned char b[2];
  if (!Take(b, 2)) return false;
  v = static_cast<int16_t>(b[0] | (b[1] << 8));
  return true;
}

bool Reader::Double(double& v) {
  unsigned char b[8];
  if (!Take(b, 8)) return false;
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | b[i];
  std::memcpy(&v, &u, 8);
  return true;
}

bool Reader::Count(uint32_t& n) {
  int32_t v;
  if (!Int(v)) return false;
  n = static_cast<uint32_t>(v);
  if (n > kMaxItems || n > m_left) m_ok = false;  // every record takes at least a byte
  return m_ok;
}

bool Reader::Text(CString& s) {
  int32_t v;
  if (!Int(v)) return false;
  const uint32_t n = static_cast<uint32_t>(v);
  if (n > kMaxText || n > m_left) {
    m_ok = false;
    return false;
  }
  std::string u(m_p, n);
  m_p += n;
  m_left -= n;
  CString out;
  if (n > 0 && !Utf8ToUnicode(u.c_str(), out)) {
    m_ok = false;
    return false;
  }
  s = out;
  return true;
}

Cut CutFrame(const std::string& buf, size_t& frameSize, uint16_t& kind, uint32_t& serial) {
  if (buf.size() < 4) return Cut::Partial;
  Reader r(buf.data(), buf.size());
  int32_t len;
  r.Int(len);
  const uint32_t n = static_cast<uint32_t>(len);
  if (n < 6 || n > kMaxFrame) return Cut::Bad;
  if (buf.size() < 4 + static_cast<size_t>(n)) return Cut::Partial;
  int16_t k;
  int32_t s;
  r.Short(k);
  r.Int(s);
  kind = static_cast<uint16_t>(k);
  serial = static_cast<uint32_t>(s);
  frameSize = 4 + n;
  return Cut::Whole;
}

namespace {

struct TradeFramePutV {
  Writer& w;
  void operator()(const int32_t& v) { w.Int(v); }
  void operator()(const int16_t& v) { w.Short(v); }
  void operator()(const double& v) { w.Double(v); }
  void operator()(const CString& v) { w.Text(v); }
};

struct TradeFrameGetV {
  Reader& rd;
  void operator()(int32_t& v) { rd.Int(v); }
  void operator()(int16_t& v) { rd.Short(v); }
  void operator()(double& v) { rd.Double(v); }
  void operator()(CString& v) { rd.Text(v); }
};

}  // namespace

#define TRADEFRAME_FIELDS(T, ...)   \
  void Put(Writer& w, const T& r) { \
    TradeFramePutV v{w};            \
    __VA_ARGS__                     \
  }                                 \
  bool Get(Reader& rd, T& r) {      \
    TradeFrameGetV v{rd};           \
    __VA_ARGS__                     \
    return rd.Ok();                 \
  }

// clang-format off
TRADEFRAME_FIELDS(T_TradeResult, v(r.code); v(r.text);)
TRADEFRAME_FIELDS(T_TradeLoginAnswer, v(r.sessionId); v(r.account); v(r.reserved1); v(r.reserved2); v(r.reserved3);
  v(r.sessionText1); v(r.sessionText2); v(r.answerValue); v(r.quotePush); v(r.answerText);)
TRADEFRAME_FIELDS(T_TradeStatusInfo, v(r.value1); v(r.text1); v(r.value2); v(r.text2); v(r.value3); v(r.text3);)
TRADEFRAME_FIELDS(T_TradeAccountInfo, v(r.reserved1); v(r.openingEquity); v(r.reserved2); v(r.reserved3);
  v(r.dayInOut); v(r.reserved4); v(r.reserved5); v(r.availableBase); v(r.dayFee); v(r.occupiedMargin);
  v(r.prevDeferralFee); v(r.frozenMargin); v(r.frozenFee); v(r.accountName); v(r.reserved6); v(r.accountStatus);
  v(r.reserved7); v(r.dayClosedProfit); v(r.counterpartId);)
TRADEFRAME_FIELDS(T_TradePositionDetail, v(r.commodityCode); v(r.direction); v(r.quantity); v(r.reserved1);
  v(r.openPrice); v(r.openPriceAlt); v(r.holdPriceAlt); v(r.reserved2); v(r.occupiedMargin); v(r.holdPrice);
  v(r.reserved3); v(r.positionId); v(r.stopLossPrice); v(r.takeProfitPrice); v(r.openTime);
  v(r.takeProfitOrderId); v(r.stopLossOrderId);)
TRADEFRAME_FIELDS(T_TradePositionSummary, v(r.commodityCode); v(r.direction); v(r.quantity); v(r.reserved1);
  v(r.reserved2); v(r.reserved3); v(r.occupiedMargin); v(r.averagePrice); v(r.reserved4); v(r.reserved5);
  v(r.reserved6); v(r.reserved7); v(r.reserved8); v(r.reserved9); v(r.reserved10); v(r.reserved11);)
TRADEFRAME_FIELDS(T_TradeLimitOrder, v(r.commodityCode); v(r.orderId); v(r.direction); v(r.reserved1);
  v(r.reserved2); v(r.orderPrice); v(r.quantity); v(r.reserved3); v(r.reserved4); v(r.reserved5);
  v(r.stopLossPrice); v(r.takeProfitPrice); v(r.frozenMargin); v(r.frozenFee); v(r.reserved6); v(r.reserved7);
  v(r.reserved8);)
TRADEFRAME_FIELDS(T_TradeClosedOrder, v(r.commodityCode); v(r.openPositionId); v(r.closeOrderId); v(r.closeTime);
  v(r.direction); v(r.reserved1); v(r.closePriceAlt); v(r.quantity); v(r.profit); v(r.fee); v(r.reserved2);
  v(r.reserved3); v(r.reserved4); v(r.closePrice);)
TRADEFRAME_FIELDS(T_TradeCommodity, v(r.commodityCode); v(r.unitText); v(r.tickSize); v(r.commodityName);
  v(r.marginAlgorithm); v(r.marginRatio); v(r.feeAlgorithm); v(r.feeRatio); v(r.feeCollection);
  v(r.deferralAlgorithm); v(r.reserved1); v(r.status); v(r.maxLotsPerOrder); v(r.minLotsPerOrder);
  v(r.maxHolding); v(r.reserved2); v(r.reserved3); v(r.reserved4); v(r.buySpread); v(r.sellSpread);
  v(r.stopDistance1); v(r.stopDistance2); v(r.limitOffsetBuy); v(r.limitOffsetSell); v(r.reserved5);
  v(r.reserved6); v(r.defaultSpread); v(r.reserved7); v(r.unitTextAlt); v(r.fallbackLast); v(r.fallbackBuy);
  v(r.fallbackSell); v(r.reserved8); v(r.reserved9); v(r.stopRule); v(r.priceMode);)
TRADEFRAME_FIELDS(T_TradeQuote, v(r.commodityCode); v(r.highPrice); v(r.lowPrice); v(r.lastPrice); v(r.buyPrice);
  v(r.sellPrice); v(r.reserved1);)
TRADEFRAME_FIELDS(T_TradeCounterpartId, v(r.counterpartId); v(r.reserved1);)
TRADEFRAME_FIELDS(T_TradeLoginReq, v(r.account); v(r.password); v(r.text3); v(r.text4);)
TRADEFRAME_FIELDS(T_TradeAccountReq, v(r.account); v(r.sessionText1); v(r.sessionText2); v(r.value);)
TRADEFRAME_FIELDS(T_TradeCommodityReq, v(r.account); v(r.sessionText1); v(r.sessionText2); v(r.counterpartId);
  v(r.codeFilter);)
TRADEFRAME_FIELDS(T_TradeCounterpartReq, v(r.account); v(r.sessionText1); v(r.sessionText2); v(r.counterpartId);)
TRADEFRAME_FIELDS(T_TradePositionReq, v(r.account); v(r.filter); v(r.value1); v(r.value2); v(r.sessionText1);
  v(r.sessionText2); v(r.counterpartId);)
TRADEFRAME_FIELDS(T_TradePositionSummaryReq, v(r.account); v(r.filter); v(r.value1); v(r.value2);
  v(r.sessionText1); v(r.sessionText2); v(r.counterpartId); v(r.value3);)
TRADEFRAME_FIELDS(T_TradeQuoteReq, v(r.account); v(r.filter); v(r.sessionText1); v(r.sessionText2);
  v(r.counterpartId);)
TRADEFRAME_FIELDS(T_TradeCancelLimitReq, v(r.account); v(r.orderId); v(r.sessionText1); v(r.sessionText2);
  v(r.counterpartId);)
TRADEFRAME_FIELDS(T_TradeCancelStopReq, v(r.account); v(r.positionId); v(r.stopKind); v(r.commodityCode);
  v(r.stopOrderId); v(r.sessionText1); v(r.sessionText2); v(r.counterpartId);)
TRADEFRAME_FIELDS(T_TradeChangePwdReq, v(r.account); v(r.passwordKind); v(r.oldPassword); v(r.newPassword);
  v(r.sessionText1); v(r.sessionText2); v(r.counterpartId);)
TRADEFRAME_FIELDS(T_TradeStopOrderRequest, v(r.account); v(r.positionId); v(r.stopLossPrice);
  v(r.takeProfitPrice); v(r.direction); v(r.commodityCode); v(r.price); v(r.orderKind); v(r.sessionText1);
  v(r.sessionText2); v(r.counterpartId);)
TRADEFRAME_FIELDS(T_TradeOpenOrderRequest, v(r.account); v(r.commodityCode); v(r.price); v(r.lots);
  v(r.orderCode); v(r.kindText1); v(r.kindText2); v(r.limitFlag); v(r.stopLossPrice); v(r.takeProfitPrice);
  v(r.spreadPoints); v(r.priceValue); v(r.closePositionId); v(r.counterpartTraderId); v(r.sessionText1);
  v(r.sessionText2); v(r.counterpartId); v(r.reverseLots);)
// clang-format on
#undef TRADEFRAME_FIELDS

}  // namespace tradeframe
