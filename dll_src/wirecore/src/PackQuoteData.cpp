// Quote data and push registration request bodies.
#include "MmiReqExtend.h"
#include "MmiReqPush.h"
#include "MmiReqQuote.h"
#include "RequestPackers.h"

namespace quotereq {
namespace {

template <class T>
const T* QuoteAs(const CMmiCommBase* base, E_CommType type) {
  if (!base || base->m_eCommType != type) return nullptr;
  return dynamic_cast<const T*>(base);
}

// The request's own merch, then one record per further merch; with a tail byte
// when tail >= 0.
template <class T>
bool MerchList(long serial, const T* req, uint16_t command, int tail, Bytes& out) {
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  if (!PutMerch(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  if (tail >= 0) w.U8(static_cast<uint8_t>(tail));
  for (const CMerchKey& k : req->m_aAttachMerchs) {
    if (!PutMerch(w, k.m_iMarketId, k.m_StrMerchCode)) return false;
    if (tail >= 0) w.U8(static_cast<uint8_t>(tail));
  }
  return true;
}

template <class T>
bool SingleMerch(long serial, const CMmiCommBase* base, E_CommType type, uint16_t command, bool reserve, Bytes& out) {
  const T* req = QuoteAs<T>(base, type);
  if (!req) return false;
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  if (!PutMerch(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  if (reserve) w.Zero(16);
  return true;
}

// K-line and time-and-sales modes on the wire: time range 0, count after 1, count before 2.
bool WireMode(E_ReqTimeType mode, uint8_t& out) {
  switch (mode) {
    case ERTYTimeRange: out = 0; return true;
    case ERTYCountAfter: out = 1; return true;
    case ERTYCountBefore: out = 2; return true;
    default: return false;
  }
}

bool WirePeriod(E_KLineTypeBase type, uint16_t& out) {
  switch (type) {
    case EKTBMinute: out = 1; return true;
    case EKTB5Min: out = 2; return true;
    case EKTBHour: out = 3; return true;
    case EKTBDay: out = 10; return true;
    case EKTBMonth: out = 20; return true;
    default: return false;
  }
}

template <class T>
void PutRange(wire::Writer& w, const T* req) {
  if (req->m_eReqTimeType == ERTYTimeRange) {
    w.U32(static_cast<uint32_t>(req->m_TimeStart.GetTime()));
    w.U32(static_cast<uint32_t>(req->m_TimeEnd.GetTime()));
  } else {
    w.U32(static_cast<uint32_t>(req->m_TimeSpecify.GetTime()));
    w.U32(static_cast<uint32_t>(req->m_iCount));
  }
}

bool KLine(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = QuoteAs<CMmiReqMerchKLine>(base, ECTReqMerchKLine);
  uint16_t period;
  uint8_t mode;
  if (!req || !WirePeriod(req->m_eKLineType, period) || !WireMode(req->m_eReqTimeType, mode)) return false;
  BeginPacket(out, 152, serial);
  wire::Writer w(out);
  w.U16(period);
  if (!PutMerch(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  w.U8(mode);
  PutRange(w, req);
  return true;
}

bool TimeSales(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = QuoteAs<CMmiReqMerchTimeSales>(base, ECTReqMerchTimeSales);
  uint8_t mode;
  if (!req || !WireMode(req->m_eReqTimeType, mode)) return false;
  BeginPacket(out, 151, serial);
  wire::Writer w(out);
  w.U8(7);
  if (!PutMerch(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  w.U8(mode);
  PutRange(w, req);
  return true;
}

template <class T>
bool ReportBody(long serial, const T* req, int32_t first, uint16_t command, bool swapped, Bytes& out) {
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(first));
  const uint8_t sort = static_cast<uint8_t>(req->m_eSortField);
  const uint8_t desc = req->m_bDescending ? 1 : 0;
  w.U8(swapped ? desc : sort);
  w.U8(swapped ? sort : desc);
  w.U32(static_cast<uint32_t>(req->m_iStartPos));
  w.U32(static_cast<uint32_t>(req->m_iCount));
  return true;
}

bool RegisterPushPrice(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = QuoteAs<CMmiRegisterPushPrice>(base, ECTRegisterPushPrice);
  if (!req) return false;
  if (req->m_iMarketId == -1 && req->m_StrMerchCode.IsEmpty() && req->m_aAttachMerchs.GetSize() == 0) {
    BeginPacket(out, 202, serial);  // registers nothing: the header alone
    return true;
  }
  return MerchList(serial, req, 202, -1, out);
}

// Push kinds of a cancellation: request flag 1 -> 2, 2 -> 1, 4 -> 4.
uint8_t CancelKinds(uint32_t flags) {
  uint8_t tail = 0;
  if (flags & 1) tail |= 2;
  if (flags & 2) tail |= 1;
  if (flags & 4) tail |= 4;
  return tail;
}

bool CancelAttend(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = QuoteAs<CMmiCancelAttendMerch>(base, ECTCancelAttendMerch);
  if (!req) return false;
  BeginPacket(out, 205, serial);
  wire::Writer w(out);
  uint8_t tail = CancelKinds(req->m_uiPushKinds);
  if (!tail || !PutMerch(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  w.U8(tail);
  for (const CPushMerchKey& k : req->m_aPushMerchs) {
    tail = CancelKinds(k.m_uiPushKinds);
    if (!tail || !PutMerch(w, k.m_iMarketId, k.m_StrMerchCode)) return false;
    w.U8(tail);
  }
  return true;
}

bool BrokerBuySell(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = QuoteAs<CMmiReqBrokerBuySell>(base, ECTReqBrokerBuySell);
  // the counts are one byte each: longer lists are refused, not cut
  if (!req || req->m_aFirstIds.GetSize() > 255 || req->m_aSecondIds.GetSize() > 255) return false;
  BeginPacket(out, 210, serial);
  wire::Writer w(out);
  w.Zero(16);
  w.U8(static_cast<uint8_t>(req->m_aFirstIds.GetSize()));
  w.U8(static_cast<uint8_t>(req->m_aSecondIds.GetSize()));
  for (int32_t id : req->m_aFirstIds) w.U16(static_cast<uint16_t>(id));
  for (int32_t id : req->m_aSecondIds) w.U16(static_cast<uint16_t>(id));
  return true;
}

}  // namespace

bool PackQuoteData(long serial, const CMmiCommBase* req, Bytes& out) {
  if (!req) return false;
  switch (req->m_eCommType) {
    case ECTReqRealtimePrice: {
      const auto* r = QuoteAs<CMmiReqRealtimePrice>(req, ECTReqRealtimePrice);
      return r && MerchList(serial, r, 207, -1, out);
    }
    case ECTReqRealtimeTick: {
      const auto* r = QuoteAs<CMmiReqRealtimeTick>(req, ECTReqRealtimeTick);
      return r && MerchList(serial, r, 206, 7, out);
    }
    case ECTRegisterPushTick: {
      const auto* r = QuoteAs<CMmiRegisterPushTick>(req, ECTRegisterPushTick);
      return r && MerchList(serial, r, 204, 7, out);
    }
    case ECTRegisterPushPrice: return RegisterPushPrice(serial, req, out);
    case ECTRegisterPushLevel2: {
      const auto* r = QuoteAs<CMmiRegisterPushLevel2>(req, ECTRegisterPushLevel2);
      return r && MerchList(serial, r, 203, -1, out);
    }
    case ECTCancelAttendMerch: return CancelAttend(serial, req, out);
    case ECTReqRealtimeLevel2:
      return SingleMerch<CMmiReqRealtimeLevel2>(serial, req, ECTReqRealtimeLevel2, 201, false, out);
    case ECTReqOddLot: return SingleMerch<CMmiReqOddLot>(serial, req, ECTReqOddLot, 208, true, out);
    case ECTReqLinkMerch: return SingleMerch<CMmiReqLinkMerch>(serial, req, ECTReqLinkMerch, 155, true, out);
    case ECTReqFreeText: return SingleMerch<CMmiReqFreeText>(serial, req, ECTReqFreeText, 156, true, out);
    case ECTReqMerchSummary:
      return SingleMerch<CMmiReqMerchSummary>(serial, req, ECTReqMerchSummary, 157, true, out);
    case ECTReqBrokerInOut: return SingleMerch<CMmiReqBrokerInOut>(serial, req, ECTReqBrokerInOut, 209, true, out);
    case ECTReqMerchKLine: return KLine(serial, req, out);
    case ECTReqMerchTimeSales: return TimeSales(serial, req, out);
    case ECTReqReport: {
      const auto* r = QuoteAs<CMmiReqReport>(req, ECTReqReport);
      return r && ReportBody(serial, r, r->m_iMarketId, 150, false, out);
    }
    case ECTReqBlockReport: {
      const auto* r = QuoteAs<CMmiReqBlockReport>(req, ECTReqBlockReport);
      return r && ReportBody(serial, r, r->m_iMarketId, 154, false, out);
    }
    case ECTReqLinkMainMerch: {
      const auto* r = QuoteAs<CMmiReqLinkMainMerch>(req, ECTReqLinkMainMerch);
      return r && ReportBody(serial, r, r->m_iMarketId, 59, true, out);
    }
    case ECTReqBrokerBuySell: return BrokerBuySell(serial, req, out);
    default: return false;
  }
}

}  // namespace quotereq
