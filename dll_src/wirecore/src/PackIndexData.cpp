// Index and extended data request bodies (types 2000 to 2028). Codes travel in
// 10-byte fields here.
#include "MmiReqExtend.h"
#include "MmiReqPush.h"
#include "RequestPackers.h"

namespace quotereq {
namespace {

template <class T>
bool MarketBody(long serial, const CMmiCommBase* base, uint16_t command, Bytes& out) {
  const auto* req = dynamic_cast<const T*>(base);
  if (!req) return false;
  BeginPacket(out, command, serial);
  wire::Writer(out).U16(static_cast<uint16_t>(req->m_iMarketId));
  return true;
}

template <class T>
bool ShortMerchBody(long serial, const CMmiCommBase* base, uint16_t command, Bytes& out) {
  const auto* req = dynamic_cast<const T*>(base);
  if (!req) return false;
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  return PutMerch(w, req->m_iMarketId, req->m_StrMerchCode, 10);
}

bool FundHold(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = dynamic_cast<const CMmiReqFundHold*>(base);
  if (!req) return false;
  BeginPacket(out, 3000, serial);
  wire::Writer w(out);
  w.U16(1);
  w.U32(static_cast<uint32_t>(req->m_iFundParam));
  return true;
}

}  // namespace

bool PackIndexData(long serial, const CMmiCommBase* req, Bytes& out) {
  if (!req) return false;
  switch (req->m_eCommType) {
    case ECTReqGeneralNormal: return MarketBody<CMmiReqGeneralNormal>(serial, req, 2000, out);
    case ECTReqGeneralFinance: return MarketBody<CMmiReqGeneralFinance>(serial, req, 2001, out);
    case ECTReqMerchTrendIndex: return ShortMerchBody<CMmiReqMerchTrendIndex>(serial, req, 2002, out);
    case ECTReqMerchAution: return ShortMerchBody<CMmiReqMerchAution>(serial, req, 2003, out);
    case ECTReqAddPushGeneralNormal: return MarketBody<CMmiReqAddPushGeneralNormal>(serial, req, 2004, out);
    case ECTReqUpdatePushGeneralNormal: return MarketBody<CMmiReqUpdatePushGeneralNormal>(serial, req, 2005, out);
    case ECTReqDelPushGeneralNormal: return MarketBody<CMmiReqDelPushGeneralNormal>(serial, req, 2006, out);
    case ECTReqAddPushMerchTrendIndex:
      return ShortMerchBody<CMmiReqAddPushMerchTrendIndex>(serial, req, 2007, out);
    case ECTReqUpdatePushMerchTrendIndex:
      return ShortMerchBody<CMmiReqUpdatePushMerchTrendIndex>(serial, req, 2008, out);
    case ECTReqDelPushMerchTrendIndex:
      return ShortMerchBody<CMmiReqDelPushMerchTrendIndex>(serial, req, 2009, out);
    case ECTReqFundHold: return FundHold(serial, req, out);
    case ECTReqMinuteBS: return ShortMerchBody<CMmiReqMinuteBS>(serial, req, 2010, out);
    case ECTReqAddPushMinuteBS: return ShortMerchBody<CMmiReqAddPushMinuteBS>(serial, req, 2011, out);
    case ECTReqUpdatePushMinuteBS: return ShortMerchBody<CMmiReqUpdatePushMinuteBS>(serial, req, 2012, out);
    case ECTReqDelPushMinuteBS: return ShortMerchBody<CMmiReqDelPushMinuteBS>(serial, req, 2013, out);
    default: return false;
  }
}

}  // namespace quotereq
