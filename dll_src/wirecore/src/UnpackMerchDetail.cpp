// Per-merch details: free text (156), summary (157), odd lots (208), broker
// in/out (209) and broker buy/sell queues (210).
#include <cmath>

#include "MmiRespHongKong.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

// Whole seconds of a wire time given as a double; false for no usable time.
bool WholeSeconds(double t, CGmtTime& out) {
  if (!std::isfinite(t) || std::fabs(t) > 4.0e18) return false;
  out = CGmtTime(static_cast<int64_t>(t));  // the fraction is dropped
  return true;
}

// A figure that travels as a float and is kept as a 32-bit integer.
int32_t WholeFigure(float f) {
  if (!std::isfinite(f)) return 0;
  if (f >= 2147483647.f) return INT32_MAX;
  if (f <= -2147483648.f) return INT32_MIN;
  return static_cast<int32_t>(std::lround(f));
}

Message UnpackRespFreeText(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market;
  const uint8_t* code;
  double time;
  int16_t textValue;
  uint32_t len;
  if (!r.U16(market) || !r.Take(16, code) || !r.F64(time) || !r.I16(textValue) || !r.U32(len)) return nullptr;
  std::unique_ptr<CMmiRespFreeText> m(new CMmiRespFreeText());
  m->m_iMarketId = market;
  m->m_iTextValue = textValue;
  CGmtTime t;
  if (!p.Text(code, 16, m->m_StrMerchCode) || !WholeSeconds(time, t)) return nullptr;
  m->m_Time = CMsTime(t);
  if (len > 0) {
    const uint8_t* text;
    if (!r.Take(len, text) || !p.Text(text, len, m->m_StrFreeText)) return nullptr;
  }
  return Message(m.release());
}

Message UnpackRespMerchSummary(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market;
  const uint8_t* code;
  uint32_t len;
  if (!r.U16(market) || !r.Take(16, code) || !r.Skip(16) || !r.U32(len)) return nullptr;
  std::unique_ptr<CMmiRespMerchSummary> m(new CMmiRespMerchSummary());
  m->m_iMarketId = market;
  if (!p.Text(code, 16, m->m_StrMerchCode)) return nullptr;
  if (len > 0) {
    const uint8_t* text;
    if (!r.Take(len, text) || !p.Text(text, len, m->m_StrSummary)) return nullptr;
  }
  return Message(m.release());
}

void OddLots(const uint8_t* f, uint8_t n, CArray<T_OddLot, const T_OddLot&>& out) {
  out.SetSize(n);
  for (uint8_t i = 0; i < n; ++i, f += 8) {
    out[i].m_iValue1 = wire::Get16(f);
    out[i].m_iValue2 = wire::Get16(f + 2);
    out[i].m_fValue = wire::GetFloat(f + 4);
  }
}

Message UnpackRespOddLot(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t market;
  const uint8_t* code;
  double time;
  int16_t value;
  uint8_t n1, n2;
  if (!r.Skip(2) || !r.U32(market) || !r.Take(16, code) || !r.F64(time) || !r.I16(value) || !r.Skip(16) ||
      !r.U8(n1) || !r.U8(n2))
    return nullptr;
  std::unique_ptr<CMmiRespOddLot> m(new CMmiRespOddLot());
  m->m_iMarketId = static_cast<int32_t>(market);
  m->m_iOddLotValue = value;
  CGmtTime t;
  if (!p.Text(code, 16, m->m_StrMerchCode) || !WholeSeconds(time, t)) return nullptr;
  m->m_Time = CMsTime(t);
  const uint8_t* items;
  if (n1 > 0) {
    if (!r.Take(8u * n1, items)) return nullptr;
    OddLots(items, n1, m->m_aBuyOddLots);
  }
  if (n2 > 0) {
    if (!r.Take(8u * n2, items)) return nullptr;
    OddLots(items, n2, m->m_aSellOddLots);
  }
  return Message(m.release());
}

Message UnpackRespBrokerInOut(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market;
  const uint8_t* code;
  uint8_t groups;
  if (!r.U16(market) || !r.Take(16, code) || !r.Skip(16) || !r.U8(groups)) return nullptr;
  std::unique_ptr<CMmiRespBrokerInOut> m(new CMmiRespBrokerInOut());
  m->m_iMarketId = market;
  if (!p.Text(code, 16, m->m_StrMerchCode)) return nullptr;
  m->m_aBrokerIOItems.SetSize(groups);
  for (uint8_t g = 0; g < groups; ++g) {
    uint8_t kind;
    uint16_t items;
    const uint8_t* f;
    if (!r.Skip(2) || !r.U8(kind) || !r.U16(items) || !r.Skip(16) || !r.Take(10u * items, f)) return nullptr;
    T_BrokerIOItem& group = m->m_aBrokerIOItems[g];
    group.m_iKind = kind;
    group.m_aBrokerIOs.SetSize(items);
    for (uint16_t i = 0; i < items; ++i, f += 10) {
      T_BrokerIO& b = group.m_aBrokerIOs[i];
      b.m_iBrokerNo = wire::Get16(f);
      b.m_iIOValue1 = WholeFigure(wire::GetFloat(f + 2));
      b.m_iIOValue2 = WholeFigure(wire::GetFloat(f + 6));
    }
  }
  return Message(m.release());
}

bool QueueItems(const Packet& p, wire::Reader& r, uint16_t n, CArray<T_BrokerBSItem, const T_BrokerBSItem&>& out) {
  if (n == 0) return true;
  const uint8_t* f;
  if (!r.Take(20u * n, f)) return false;  // a short queue fails: its bytes are never read as the other side
  out.SetSize(n);
  for (uint16_t i = 0; i < n; ++i, f += 20) {
    T_BrokerBSItem& b = out[i];
    b.m_iFlag = f[0];
    b.m_iCount = f[1];
    b.m_iMarketId = wire::Get16(f + 2);
    if (!p.Text(f + 4, 16, b.m_StrMerchCode)) b.m_StrMerchCode.Empty();
  }
  return true;
}

Message UnpackRespBrokerBuySell(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t v1, v2, n1, n2;
  if (!r.U16(v1) || !r.U16(v2) || !r.Skip(16) || !r.U16(n1) || !r.U16(n2)) return nullptr;
  std::unique_ptr<CMmiRespBrokerBuySell> m(new CMmiRespBrokerBuySell());
  m->m_iHeadValue1 = v1;
  m->m_iHeadValue2 = v2;
  if (!QueueItems(p, r, n1, m->m_aBuyItems) || !QueueItems(p, r, n2, m->m_aSellItems)) return nullptr;
  return Message(m.release());
}

}  // namespace

CommandTable MerchDetailCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(156, UnpackRespFreeText),
    Answer(157, UnpackRespMerchSummary),
    Answer(208, UnpackRespOddLot),
    Answer(209, UnpackRespBrokerInOut),
    Answer(210, UnpackRespBrokerBuySell),
  };
  // clang-format on
  return kCommands;
}

}  // namespace quoteresp
