// Catalogue, keep-alive and account request bodies.
#include "MmiReqExtend.h"
#include "MmiReqQuote.h"
#include "NetTestRegistry.h"
#include "RequestPackers.h"

namespace quotereq {
namespace {

template <class T>
const T* As(const CMmiCommBase* base, E_CommType type) {
  if (!base || base->m_eCommType != type) return nullptr;
  return dynamic_cast<const T*>(base);
}

bool MarketInfo(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqMarketInfo>(base, ECTReqMarketInfo);
  if (!req) return false;
  BeginPacket(out, 50, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(req->m_iMarketId));
  w.U8(static_cast<uint8_t>(req->m_iKeyValue));
  for (const CMarketKey& k : req->m_aMarketKeys) {
    w.U16(static_cast<uint16_t>(k.m_iMarketId));
    w.U8(static_cast<uint8_t>(k.m_iKeyValue));
  }
  return true;
}

bool Broker(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqBroker>(base, ECTReqBroker);
  if (!req) return false;
  BeginPacket(out, 52, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(req->m_iBreedId & 0xFF));
  w.U16(static_cast<uint16_t>(req->m_iMarketId));
  w.U32(req->m_uiArg3);
  w.Zero(16);
  return true;
}

bool MerchInfo(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqMerchInfo>(base, ECTReqMerchInfo);
  if (!req) return false;
  BeginPacket(out, 51, serial);
  wire::Writer w(out);
  const CString all(u"-1");
  if (!PutMerch(w, req->m_iMarketId, all)) return false;
  for (int32_t market : req->m_aMarketIds) {
    const size_t at = w.Size();
    if (!PutMerch(w, market, all)) out.resize(at);  // a list record that cannot be written is left out
  }
  return true;
}

bool PublicFile(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqPublicFile>(base, ECTReqPublicFile);
  if (!req || (req->m_ePublicFileType != EPFTWeight && req->m_ePublicFileType != EPFTFinance)) return false;
  BeginPacket(out, 53, serial);
  wire::Writer w(out);
  if (!PutMerch(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  w.U8(static_cast<uint8_t>(req->m_ePublicFileType));
  w.U32(req->m_uiFileParam);
  return true;
}

bool LogicBlockFile(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqLogicBlockFile>(base, ECTReqLogicBlockFile);
  if (!req) return false;
  BeginPacket(out, 54, serial);
  wire::Writer(out).U32(static_cast<uint32_t>(req->m_iFileParam));
  return true;
}

bool MarketSnapshot(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqMarketSnapshot>(base, ECTReqMarketSnapshot);
  if (!req) return false;
  BeginPacket(out, 153, serial);
  wire::Writer(out).U16(static_cast<uint16_t>(req->m_iMarketId));
  return true;
}

bool Heart(long serial, const CMmiCommBase* base, Bytes& out) {
  // the heartbeat's two texts are not sent
  if (!As<CMmiHeartPing>(base, ECTReqHeart)) return false;
  BeginPacket(out, 1, serial);
  wire::Writer(out).U32(1);
  return true;
}

bool UploadData(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqUploadData>(base, ECTReqUploadData);
  if (!req || !req->m_pData || req->m_iLength <= 0) return false;
  BeginPacket(out, 350, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(req->m_uiDataType));
  w.U32(static_cast<uint32_t>(req->m_iLength));
  w.Bytes(req->m_pData, static_cast<size_t>(req->m_iLength));
  return true;
}

bool NetTest(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqNetTest>(base, ECTReqNetTest);
  if (!req || !req->m_pData || req->m_iLength <= 0) return false;
  BeginPacket(out, 400, serial);
  const uint32_t token = nettest::Register(req->m_pData, static_cast<size_t>(req->m_iLength));
  wire::Writer w(out);
  w.U32(static_cast<uint32_t>(req->m_iLength));
  w.U32(token);
  return true;
}

bool OnLineCount(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqOnLineCount>(base, ECTReqOnLineCount);
  if (!req) return false;
  BeginPacket(out, 61, serial);
  wire::Writer(out).U32(static_cast<uint32_t>(req->m_iCountKind));
  return true;
}

bool SpreatTable(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqSpreatTable>(base, ECTReqSpreatTable);
  if (!req) return false;
  BeginPacket(out, 55, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(req->m_iMarketId));
  w.Zero(16);
  return true;
}

bool AHsym(long serial, const CMmiCommBase* base, Bytes& out) {
  if (!As<CMmiReqAHsym>(base, ECTReqAHsym)) return false;
  BeginPacket(out, 56, serial);
  wire::Writer(out).U32(0);
  return true;
}

bool TradeTime(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqTradeTime>(base, ECTReqTradeTime);
  if (!req) return false;
  BeginPacket(out, 57, serial);
  wire::Writer w(out);
  w.U32(static_cast<uint32_t>(req->m_iTimeParam));
  w.Zero(16);
  return true;
}

bool UploadOrgExData(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqUploadOrgExData>(base, ECTReqUploadOrgExData);
  if (!req || req->m_iLength < 0 || (req->m_iLength != 0 && !req->m_pData)) return false;
  BeginPacket(out, 351, serial);
  wire::Writer w(out);
  w.U32(req->m_uiOrgId);
  w.U32(req->m_uiDataType);
  w.Zero(16);
  w.U32(static_cast<uint32_t>(req->m_iLength));
  if (req->m_iLength > 0) w.Bytes(req->m_pData, static_cast<size_t>(req->m_iLength));
  return true;
}

bool UserData(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqUserData>(base, ECTReqUserData);
  if (!req) return false;
  BeginPacket(out, 352, serial);
  wire::Writer w(out);
  w.U32(req->m_uiDataType);
  w.Zero(16);
  return true;
}

bool OrgExData(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = As<CMmiReqOrgExData>(base, ECTReqOrgExData);
  if (!req) return false;
  BeginPacket(out, 353, serial);
  wire::Writer w(out);
  w.U32(req->m_uiOrgId);
  w.U32(req->m_uiDataType);
  w.Zero(16);
  return true;
}

}  // namespace

bool PackCatalogue(long serial, const CMmiCommBase* req, Bytes& out) {
  if (!req) return false;
  switch (req->m_eCommType) {
    case ECTReqMarketInfo: return MarketInfo(serial, req, out);
    case ECTReqBroker: return Broker(serial, req, out);
    case ECTReqMerchInfo: return MerchInfo(serial, req, out);
    case ECTReqPublicFile: return PublicFile(serial, req, out);
    case ECTReqLogicBlockFile: return LogicBlockFile(serial, req, out);
    case ECTReqMarketSnapshot: return MarketSnapshot(serial, req, out);
    case ECTReqHeart: return Heart(serial, req, out);
    case ECTReqUploadData: return UploadData(serial, req, out);
    case ECTReqNetTest: return NetTest(serial, req, out);
    case ECTReqOnLineCount: return OnLineCount(serial, req, out);
    case ECTReqSpreatTable: return SpreatTable(serial, req, out);
    case ECTReqAHsym: return AHsym(serial, req, out);
    case ECTReqTradeTime: return TradeTime(serial, req, out);
    case ECTReqUploadOrgExData: return UploadOrgExData(serial, req, out);
    case ECTReqUserData: return UserData(serial, req, out);
    case ECTReqOrgExData: return OrgExData(serial, req, out);
    default: return false;
  }
}

}  // namespace quotereq
