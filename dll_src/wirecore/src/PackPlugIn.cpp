// Plug-in request bodies (message type 72, by plug-in type) and the monitor
// request (type 2030). The second range goes as commands of its own: main-force
// holdings 1035 and the capital-flow history 1036 (each a list of merch
// records), the selection state 1039 (header only), the short-term monitor
// 1040 (as the main-force monitor), its push registration 1041 (as the other
// merch-data pushes) and cancellation 1042, long/short money 1043 (merch and
// kind) and strategy picks 1044 (the strategy).
#include "Merch.h"
#include "MmiReqExtend.h"
#include "MmiReqPlugIn.h"
#include "RequestPackers.h"

namespace quotereq {
namespace {

template <class T>
const T* As(const CMmiCommBasePlugIn* base) {
  return dynamic_cast<const T*>(base);
}

inline bool Code10(wire::Writer& w, int32_t market, const CString& code) { return PutMerch(w, market, code, 10); }

bool MerchIndex(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqMerchIndex>(base);
  if (!req) return false;
  BeginPacket(out, 1000, serial);
  wire::Writer w(out);
  if (!Code10(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  for (const CMerchKey& k : req->m_aAttachMerchs)
    if (!Code10(w, k.m_iMarketId, k.m_StrMerchCode)) return false;
  return true;
}

// The second range's merch-list requests: main-force holdings (10014) and capital-flow history (10018).
template <class T>
bool MerchList(long serial, const CMmiCommBasePlugIn* base, uint16_t command, Bytes& out) {
  const auto* req = As<T>(base);
  if (!req) return false;
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  if (!Code10(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  for (const CMerchKey& k : req->m_aAttachMerchs)
    if (!Code10(w, k.m_iMarketId, k.m_StrMerchCode)) return false;
  return true;
}

bool LogicBlock(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqLogicBlock>(base);
  if (!req) return false;
  BeginPacket(out, 1001, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(req->m_iReqKind));
  for (long id : req->m_aBlockIds) w.U16(static_cast<uint16_t>(id));
  return true;
}

template <class T>
void RankingHead(wire::Writer& w, const T* req, uint16_t first, uint8_t sort) {
  w.U16(first);
  w.U8(sort);
  w.U8(req->m_bDescending ? 1 : 0);
  w.U32(static_cast<uint32_t>(req->m_iBeginPos));
  w.U32(static_cast<uint32_t>(req->m_iCount));
}

bool MerchSort(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqMerchSort>(base);
  if (!req) return false;
  BeginPacket(out, 1002, serial);
  wire::Writer w(out);
  RankingHead(w, req, static_cast<uint16_t>(req->m_iMarketId), static_cast<uint8_t>(req->m_iSortType));
  return true;
}

bool BlockSort(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqBlockSort>(base);
  if (!req) return false;
  BeginPacket(out, 1003, serial);
  wire::Writer w(out);
  const int32_t kind = req->m_iSortType;
  RankingHead(w, req, 0, static_cast<uint8_t>(kind >= 201 && kind <= 204 ? kind : 0));
  return true;
}

bool PeriodMerchSort(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqPeriodMerchSort>(base);
  if (!req) return false;
  BeginPacket(out, 1025, serial);
  wire::Writer w(out);
  RankingHead(w, req, static_cast<uint16_t>(req->m_iMarketId), static_cast<uint8_t>(req->m_iSortType));
  w.U8(static_cast<uint8_t>(req->m_ucPeriod));
  return true;
}

bool MainMonitor(long serial, const CMmiCommBasePlugIn* base, uint16_t command, Bytes& out) {
  const auto* req = As<CMmiReqMainMonitor>(base);
  if (!req) return false;
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(req->m_iCount));
  if (!Code10(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  for (const T_ReqMainMonitor& m : req->m_aMonitorMerchs) {
    w.U16(static_cast<uint16_t>(m.m_iCount));
    if (!Code10(w, m.m_iMarketId, m.m_StrMerchCode)) return false;
  }
  return true;
}

bool TickEx(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqTickEx>(base);
  if (!req) return false;
  BeginPacket(out, 1005, serial);
  wire::Writer w(out);
  if (!PutMerch(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  for (const CMerchKey& k : req->m_aAttachMerchs)
    if (!PutMerch(w, k.m_iMarketId, k.m_StrMerchCode)) return false;
  return true;
}

bool HistoryTickEx(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqHistoryTickEx>(base);
  if (!req) return false;
  BeginPacket(out, 1006, serial);
  wire::Writer w(out);
  return PutMerch(w, req->m_iMarketId, req->m_StrMerchCode);
}

template <class T>
bool ChooseValue(long serial, const CMmiCommBasePlugIn* base, uint16_t command, Bytes& out) {
  const auto* req = As<T>(base);
  if (!req) return false;
  BeginPacket(out, command, serial);
  wire::Writer(out).U16(static_cast<uint16_t>(req->m_wChooseType));
  return true;
}

bool RemovePushChooseStock(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqRemovePushPlugInChooseStock>(base);
  if (!req) return false;
  BeginPacket(out, 1023, serial);
  wire::Writer(out).U16(static_cast<uint16_t>(req->m_iChooseType));
  return true;
}

bool DapanState(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  if (!As<CMmiReqDapanState>(base)) return false;
  BeginPacket(out, 1008, serial);
  return true;
}

bool PushMerchData(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqPushPlugInMerchData>(base);
  if (!req) return false;
  uint16_t command;
  switch (req->m_eCommTypePlugIn) {
    case ECTPIReqPushMerchIndex: command = 1009; break;
    case ECTPIReqPushMainMonitor: command = 1013; break;
    case ECTPIReqPushTickEx: command = 1015; break;
    case ECTPIReqPushPeriodTickEx3: command = 1026; break;
    case ECTPIReqPushPeriodTickEx5: command = 1027; break;
    case ECTPIReqPushPeriodTickEx10: command = 1028; break;
    case ECTPIReqPushShortMonitor: command = 1041; break;
    default: return false;
  }
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  if (!Code10(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  w.U16(req->m_wPushKind);
  for (const T_ReqPushMerchData& m : req->m_aPushMerchs) {
    if (!Code10(w, m.m_iMarketId, m.m_StrMerchCode)) return false;
    w.U16(m.m_wPushKind);
  }
  return true;
}

bool UpdatePushMerchData(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqUpdatePushPlugInMerchData>(base);
  if (!req) return false;
  uint16_t command;
  switch (req->m_eCommTypePlugIn) {
    case ECTPIReqUpdatePushMerchIndex: command = 1010; break;
    case ECTPIReqUpdatePushTickEx: command = 1016; break;
    case ECTPIReqUpdatePushChooseStock: command = 1018; break;
    default: return false;  // 1028 reaches this packer too and is refused
  }
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  for (const CMerchKey& k : req->m_aMerchKeys)
    if (!Code10(w, k.m_iMarketId, k.m_StrMerchCode)) return false;
  return true;
}

bool PushBlockData(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqPushPlugInBlockData>(base);
  if (!req) return false;
  BeginPacket(out, 1011, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(req->m_iBlockId));
  w.U16(static_cast<uint16_t>(req->m_iPushKind));
  for (const T_ReqPushBlockData& b : req->m_aPushBlocks) {
    w.U16(static_cast<uint16_t>(b.m_iBlockId));
    w.U16(static_cast<uint16_t>(b.m_iPushKind));
  }
  return true;
}

template <class T>
bool BlockIdList(long serial, const CMmiCommBasePlugIn* base, uint16_t command, Bytes& out) {
  const auto* req = As<T>(base);
  if (!req) return false;
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  for (long id : req->m_aBlockIds) w.U16(static_cast<uint16_t>(id));
  return true;
}

bool RemovePushMerchData(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqRemovePushPlugInMerchData>(base);
  if (!req) return false;
  uint16_t command;
  switch (req->m_iPushKind) {
    case 1: command = 1019; break;
    case 2: command = 1020; break;
    case 4: command = 1021; break;
    case 0x10000: command = 1042; break;  // the short-term monitor's
    default: return false;
  }
  BeginPacket(out, command, serial);
  wire::Writer w(out);
  for (const CMerchKey& k : req->m_aMerchKeys)
    if (!Code10(w, k.m_iMarketId, k.m_StrMerchCode)) return false;
  return true;
}

bool MerchBss(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqMerchBss>(base);
  if (!req) return false;
  BeginPacket(out, 4000, serial);
  wire::Writer w(out);
  w.U32(static_cast<uint32_t>(req->m_iSelector));
  w.U8(static_cast<uint8_t>(req->m_iSubSelector));
  // the count is the list's length; empty entries send no record
  w.U32(static_cast<uint32_t>(req->m_aMerchs.GetSize()));
  for (const CMerch* m : req->m_aMerchs)
    if (m && !Code10(w, m->m_iMarketId, m->m_StrMerchCode)) return false;
  return true;
}

bool BlockOverView(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqBlockOverView>(base);
  if (!req) return false;
  BeginPacket(out, 4001, serial);
  wire::Writer(out).U16(static_cast<uint16_t>(req->m_iSelector));
  return true;
}

bool BlockHLMerchs(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqBlockHLMerchs>(base);
  if (!req) return false;
  BeginPacket(out, 4002, serial);
  wire::Writer w(out);
  w.U16(static_cast<uint16_t>(req->m_iSelector));
  w.U8(static_cast<uint8_t>(req->m_iSubSelector));
  return true;
}

bool ChooseStockStatus(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  if (!As<CMmiReqChooseStockStatus>(base)) return false;
  BeginPacket(out, 1039, serial);
  return true;
}

bool DKMoney(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqDKMoney>(base);
  if (!req) return false;
  BeginPacket(out, 1043, serial);
  wire::Writer w(out);
  if (!Code10(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  w.U16(req->m_wDKType);
  return true;
}

bool StrategyPicks(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqCRTEStategyChooseStock>(base);
  if (!req) return false;
  BeginPacket(out, 1044, serial);
  wire::Writer(out).U32(static_cast<uint32_t>(req->m_iStrategyId));
  return true;
}

bool PeriodTickEx(long serial, const CMmiCommBasePlugIn* base, Bytes& out) {
  const auto* req = As<CMmiReqPeriodTickEx>(base);
  if (!req) return false;
  BeginPacket(out, 1024, serial);
  wire::Writer w(out);
  if (!Code10(w, req->m_iMarketId, req->m_StrMerchCode)) return false;
  w.U8(req->m_ucPeriod);
  for (const CPeriodMerchKey& k : req->m_aPeriodMerchs) {
    if (!Code10(w, k.m_iMarketId, k.m_StrMerchCode)) return false;
    w.U8(k.m_ucPeriod);
  }
  return true;
}

}  // namespace

bool PackPlugInRequest(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = dynamic_cast<const CMmiCommBasePlugIn*>(base);
  if (!req || req->m_eCommType != ECTReqPlugIn) return false;
  switch (static_cast<int32_t>(req->m_eCommTypePlugIn)) {
    case ECTPIReqMerchIndex: return MerchIndex(serial, req, out);
    case ECTPIReqLogicBlock: return LogicBlock(serial, req, out);
    case ECTPIReqMerchSort: return MerchSort(serial, req, out);
    case ECTPIReqBlockSort: return BlockSort(serial, req, out);
    case ECTPIReqMainMonitor: return MainMonitor(serial, req, 1004, out);
    case ECTPIReqTickEx: return TickEx(serial, req, out);
    case ECTPIReqHistoryTickEx: return HistoryTickEx(serial, req, out);
    case ECTPIReqChooseStock: return ChooseValue<CMmiReqChooseStock>(serial, req, 1007, out);
    case ECTPIReqDapanState: return DapanState(serial, req, out);
    case ECTPIReqPushMerchIndex:
    case ECTPIReqPushMainMonitor:
    case ECTPIReqPushTickEx:
    case ECTPIReqPushPeriodTickEx3:
    case ECTPIReqPushPeriodTickEx5:
    case ECTPIReqPushPeriodTickEx10:
    case ECTPIReqPushShortMonitor: return PushMerchData(serial, req, out);
    case ECTPIReqUpdatePushMerchIndex:
    case ECTPIReqUpdatePushTickEx:
    case ECTPIReqUpdatePushMainMonitor:
      return UpdatePushMerchData(serial, req, out);
    case ECTPIReqPushLogicBlock: return PushBlockData(serial, req, out);
    case ECTPIReqUpdatePushLogicBlock:
      return BlockIdList<CMmiReqUpdatePushPlugInBlockData>(serial, req, 1012, out);
    case ECTPIReqPushChooseStock: return ChooseValue<CMmiReqPushPlugInChooseStock>(serial, req, 1017, out);
    case ECTPIReqUpdatePushChooseStock: return false;  // known to the dispatch, refused by the packer it reaches
    case ECTPIReqRemovePushMerchData: return RemovePushMerchData(serial, req, out);
    case ECTPIReqRemovePushBlockData:
      return BlockIdList<CMmiReqRemovePushPlugInBlockData>(serial, req, 1022, out);
    case ECTPIReqRemovePushChooseStock: return RemovePushChooseStock(serial, req, out);
    case ECTPIReqMerchBss: return MerchBss(serial, req, out);
    case ECTPIReqBlockOverView: return BlockOverView(serial, req, out);
    case ECTPIReqBlockHLMerchs: return BlockHLMerchs(serial, req, out);
    case ECTPIReqPeriodTickEx: return PeriodTickEx(serial, req, out);
    case ECTPIReqPeriodMerchSort: return PeriodMerchSort(serial, req, out);
    case ECTPIReqMainMasukura: return MerchList<CMmiReqMainMasukura>(serial, req, 1035, out);
    case ECTPIReqHistoryMerchCapitalFlow: return MerchList<CMmiReqHistoryMerchCapitalFlow>(serial, req, 1036, out);
    case ECTPIReqChooseStockStatus: return ChooseStockStatus(serial, req, out);
    case ECTPIReqShortMonitor: return MainMonitor(serial, req, 1040, out);
    case ECTPIReqDKMoney: return DKMoney(serial, req, out);
    case ECTPIReqCRTEStategyChooseStock: return StrategyPicks(serial, req, out);
    default: return false;
  }
}

bool PackMonitorRequest(long serial, const CMmiCommBase* base, Bytes& out) {
  const auto* req = dynamic_cast<const CMmiReqMonitor*>(base);
  if (!req || req->m_eCommType != ECTReqMonitor) return false;
  if (req->m_uiDataType > 4 || !req->m_pData || req->m_iLength <= 0) return false;
  BeginPacket(out, static_cast<uint16_t>(5000 + req->m_uiDataType), serial);
  wire::Writer(out).Bytes(req->m_pData, static_cast<size_t>(req->m_iLength));
  return true;
}

}  // namespace quotereq
