// Plug-in data: merch index values, logic blocks, main-force monitor,
// extended ticks, market state, push flags, bar selection, block overview,
// main-force holdings, capital-flow history, the selection state, the
// short-term monitor, long/short money, strategy picks and monitor (alarm)
// answers.
#include <cstring>
#include <new>

#include "MmiRespPlugIn.h"
#include "MmiRespSession.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

constexpr size_t kIndexRecord = 120;
constexpr size_t kLogicRecord = 60;
constexpr size_t kTickExRecord = 126;
constexpr size_t kOverViewRecord = 30;
constexpr size_t kMasukuraRecord = 74;     // 2 spare, market, code[10], five (float, int, float) groups
constexpr size_t kCapitalFlowRecord = 38;  // 2 spare, market, code[10], six floats
// The plug-in types a pushed main-force or capital-flow record carries.
constexpr int kPushMainMasukura = 10017;
constexpr int kPushHistoryCapitalFlow = 10021;
constexpr size_t kShortEventRecord = 18;  // time, price, volume, sell flag, kind, change

Message UnpackRespMerchIndex(const Packet& p) {
  std::unique_ptr<CMmiRespMerchIndex> m(new CMmiRespMerchIndex());
  if (p.IsPush()) m->m_eCommTypePlugIn = ECTPIPushMerchIndex;
  wire::Reader r = p.Body();
  m->m_aIndexData.SetSize(0, static_cast<INT_PTR>(r.Remaining() / kIndexRecord + 1));
  while (!r.Empty()) {
    const uint8_t* f;
    if (!r.Take(kIndexRecord, f)) return nullptr;
    T_RespMerchIndex e;
    e.m_iMarketId = wire::Get16(f + 2);
    if (!p.Text(f + 4, 10, e.m_StrMerchCode)) return nullptr;
    e.m_iAttr1 = f[14];
    e.m_iAttr2 = f[15];
    for (int i = 0; i < 26; ++i) e.m_afIndex[i] = wire::GetFloat(f + 16 + 4 * i);  // kept bit for bit
    m->m_aIndexData.Add(e);
  }
  return Message(m.release());
}

Message UnpackRespMainMasukura(const Packet& p) {
  std::unique_ptr<CMmiRespMainMasukura> m(new CMmiRespMainMasukura());
  if (p.IsPush()) m->m_eCommTypePlugIn = static_cast<E_CommTypePlugIn>(kPushMainMasukura);
  wire::Reader r = p.Body();
  m->m_aMasukura.SetSize(0, static_cast<INT_PTR>(r.Remaining() / kMasukuraRecord + 1));
  while (!r.Empty()) {
    const uint8_t* f;
    if (!r.Take(kMasukuraRecord, f)) return nullptr;
    T_RespMainMasukura e;
    e.m_iMarketId = wire::Get16(f + 2);
    if (!p.Text(f + 4, 10, e.m_StrMerchCode)) return nullptr;
    for (int g = 0; g < 5; ++g) {
      const uint8_t* at = f + 14 + 12 * g;
      e.m_aGroups[g].m_fValue1 = wire::GetFloat(at);
      e.m_aGroups[g].m_iValue2 = static_cast<int32_t>(wire::Get32(at + 4));
      e.m_aGroups[g].m_fValue3 = wire::GetFloat(at + 8);
    }
    m->m_aMasukura.Add(e);
  }
  return Message(m.release());
}

Message UnpackRespHistoryCapitalFlow(const Packet& p) {
  std::unique_ptr<CMmiRespHistoryMerchCapitalFlow> m(new CMmiRespHistoryMerchCapitalFlow());
  if (p.IsPush()) m->m_eCommTypePlugIn = static_cast<E_CommTypePlugIn>(kPushHistoryCapitalFlow);
  wire::Reader r = p.Body();
  m->m_aCapitalFlow.SetSize(0, static_cast<INT_PTR>(r.Remaining() / kCapitalFlowRecord + 1));
  while (!r.Empty()) {
    const uint8_t* f;
    if (!r.Take(kCapitalFlowRecord, f)) return nullptr;
    T_RespHistoryCapitalFlow e;
    e.m_iMarketId = wire::Get16(f + 2);
    if (!p.Text(f + 4, 10, e.m_StrMerchCode)) return nullptr;
    for (int i = 0; i < 6; ++i) e.m_afValues[i] = wire::GetFloat(f + 14 + 4 * i);
    m->m_aCapitalFlow.Add(e);
  }
  return Message(m.release());
}

Message UnpackRespLogicBlock(const Packet& p) {
  std::unique_ptr<CMmiRespLogicBlock> m(new CMmiRespLogicBlock());
  if (p.IsPush()) m->m_eCommTypePlugIn = ECTPIPushLogicBlock;
  wire::Reader r = p.Body();
  while (!r.Empty()) {
    const uint8_t* f;
    if (!r.Take(kLogicRecord, f)) return nullptr;
    if (wire::Get16(f) != kLogicRecord) break;  // the list ends here
    T_LogicBlock b;
    b.m_iBlockId = static_cast<int16_t>(wire::Get16(f + 2));
    if (!p.Text(f + 4, 20, b.m_StrBlockName)) return nullptr;
    for (int i = 0; i < 5; ++i) b.m_afBlockValues[i] = wire::GetFloat(f + 24 + 4 * i);
    b.m_iBlockCount1 = static_cast<int32_t>(wire::Get32(f + 44));
    b.m_iBlockCount2 = static_cast<int32_t>(wire::Get32(f + 48));
    b.m_fBlockValue6 = wire::GetFloat(f + 52);
    b.m_fBlockValue7 = wire::GetFloat(f + 56);
    m->m_aLogicBlocks.Add(b);
  }
  return Message(m.release());
}

Message UnpackRespMainMonitor(const Packet& p) {
  std::unique_ptr<CMmiRespMainMonitor> m(new CMmiRespMainMonitor());
  if (p.IsPush()) m->m_eCommTypePlugIn = ECTPIPushMainMonitor;
  wire::Reader r = p.Body();
  while (!r.Empty()) {
    T_MainMonitorData group;
    uint16_t entries;
    if (!ReadMerchKey(p, r, group.m_MerchKey, 10) || !r.U16(entries)) return nullptr;
    const uint8_t* f;
    if (!r.Take(13u * entries, f)) return nullptr;
    group.m_aItems.resize(entries);
    for (uint16_t i = 0; i < entries; ++i, f += 13) {
      T_MainMonitorItem& e = group.m_aItems[i];
      e.m_iValue1 = static_cast<int32_t>(wire::Get32(f));
      e.m_fValue2 = wire::GetFloat(f + 4);
      e.m_fValue3 = wire::GetFloat(f + 8);
      e.m_ucValue4 = f[12];
    }
    m->m_aMonitorData.push_back(std::move(group));
  }
  return Message(m.release());
}

// Extended tick records until the body ends; value 28 only when `withLast`.
bool TickExRecords(const Packet& p, wire::Reader& r, bool withLast, CArray<T_TickEx, const T_TickEx&>& out) {
  out.SetSize(0, static_cast<INT_PTR>(r.Remaining() / kTickExRecord + 1));
  while (!r.Empty()) {
    const uint8_t* f;
    if (!r.Take(kTickExRecord, f)) return false;
    T_TickEx e;
    e.m_iMarketId = wire::Get16(f + 2);
    if (!p.Text(f + 4, 10, e.m_StrMerchCode)) return false;
    for (int i = 0; i < 26; ++i) e.m_afValues[i] = wire::GetFloat(f + 14 + 4 * i);
    e.m_iValue27 = static_cast<int32_t>(wire::Get32(f + 118));
    e.m_fValue28 = withLast ? wire::GetFloat(f + 122) : 0.f;
    out.Add(e);
  }
  out.FreeExtra();
  return true;
}

Message UnpackRespTickEx(const Packet& p) {
  std::unique_ptr<CMmiRespTickEx> m(new CMmiRespTickEx());
  if (p.IsPush()) m->m_eCommTypePlugIn = ECTPIPushTickEx;
  wire::Reader r = p.Body();
  return TickExRecords(p, r, true, m->m_aTickEx) ? Message(m.release()) : nullptr;
}

Message UnpackRespHistoryTickEx(const Packet& p) {
  std::unique_ptr<CMmiRespHistoryTickEx> m(new CMmiRespHistoryTickEx());
  wire::Reader r = p.Body();
  return TickExRecords(p, r, false, m->m_aTickEx) ? Message(m.release()) : nullptr;
}

Message UnpackRespPeriodTickEx(const Packet& p) {
  std::unique_ptr<CMmiRespPeriodTickEx> m(new CMmiRespPeriodTickEx());
  wire::Reader r = p.Body();
  if (p.IsPush()) {
    // pushes carry no period byte; the plug-in type names the period
    m->m_eCommTypePlugIn = static_cast<E_CommTypePlugIn>(ECTPIPushPeriodTickEx3 + (p.Command() - 1026));
  } else {
    uint8_t period;
    if (!r.U8(period)) return nullptr;
    m->m_ucPeriod = period;
  }
  return TickExRecords(p, r, true, m->m_aTickEx) ? Message(m.release()) : nullptr;
}

Message UnpackRespDapanState(const Packet& p) {
  uint8_t v;
  wire::Reader r = p.Body();
  if (!r.U8(v)) return nullptr;
  auto* m = new CMmiRespDapanState();
  m->m_iState = v;
  return Message(m);
}

Message UnpackRespPlugInPushFlag(const Packet& p) {
  uint8_t v;
  wire::Reader r = p.Body();
  if (!r.U8(v)) return nullptr;
  auto* m = new CMmiRespPlugInPushFlag();
  m->m_iPushFlag = v;
  return Message(m);
}

Message UnpackRespMerchBss(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t value, count;
  uint8_t perMerch, kind;
  if (!r.U32(value) || !r.U32(count) || !r.U8(perMerch) || !r.U8(kind)) return nullptr;
  if (value == 0 || count == 0 || perMerch == 0) return nullptr;
  std::unique_ptr<CMmiRespMerchBss> m(new CMmiRespMerchBss());
  m->m_iSelector = static_cast<int32_t>(count);
  m->m_iSubSelector = kind;
  while (!r.Empty()) {
    T_RespBssDataNode node;
    uint8_t k;
    if (!r.Skip(4) || !ReadMerchKey(p, r, node.m_MerchKey, 10) || !r.U8(k)) return nullptr;
    const uint8_t* f;
    if (!r.Take(4u * k, f)) return nullptr;
    node.m_afValues.SetSize(k);
    for (uint8_t i = 0; i < k; ++i) node.m_afValues[i] = wire::GetFloat(f + 4 * i);
    m->m_aBssNodes.Add(node);
  }
  return Message(m.release());
}

Message UnpackRespBlockOverView(const Packet& p) {
  wire::Reader r = p.Body();
  if (!r.Skip(1)) return nullptr;
  std::unique_ptr<CMmiRespBlockOverView> m(new CMmiRespBlockOverView());
  m->m_aOverView.SetSize(0, static_cast<INT_PTR>(r.Remaining() / kOverViewRecord + 1));
  while (!r.Empty()) {
    const uint8_t* f;
    if (!r.Take(kOverViewRecord, f)) return nullptr;
    T_BlockOverViewData d;
    d.m_iBlockId = wire::Get16(f);
    for (int i = 0; i < 3; ++i) d.m_aiValues[i] = static_cast<int32_t>(wire::Get32(f + 2 + 4 * i));
    for (int i = 0; i < 4; ++i) d.m_afValues[i] = wire::GetFloat(f + 14 + 4 * i);
    m->m_aOverView.Add(d);
  }
  return Message(m.release());
}

Message UnpackRespMonitor(const Packet& p) {
  // the whole body as the header announces it, with a zero byte appended
  if (p.bodyLen == 0) return nullptr;
  std::unique_ptr<CMmiRespMonitor> m(new CMmiRespMonitor());
  m->m_uiMonitorKind = p.Command() - 5000u;
  m->m_pData = new (std::nothrow) BYTE[p.bodyLen + 1];
  if (!m->m_pData) return nullptr;
  std::memcpy(m->m_pData, p.body, p.bodyLen);
  m->m_pData[p.bodyLen] = 0;
  m->m_uiDataLen = static_cast<uint32_t>(p.bodyLen);
  return Message(m.release());
}

Message UnpackRespChooseStockStatus(const Packet& p) {
  uint32_t v;
  wire::Reader r = p.Body();
  if (!r.U32(v)) return nullptr;
  auto* m = new CMmiRespChooseStockStatus();
  m->m_iStatus = static_cast<int32_t>(v);
  return Message(m);
}

// The answer and the pushed events: per merch a key, a count and its event records;
// the reset push carries none.
Message UnpackRespShortMonitor(const Packet& p) {
  std::unique_ptr<CMmiRespShortMonitor> m(new CMmiRespShortMonitor());
  if (p.IsPush()) m->m_eCommTypePlugIn = p.Command() == 1040 ? ECTPIPushShortMonitorReset : ECTPIPushShortMonitor;
  if (m->m_eCommTypePlugIn == ECTPIPushShortMonitorReset) return Message(m.release());
  wire::Reader r = p.Body();
  while (!r.Empty()) {
    T_ShortMonitorEntry entry;
    uint16_t events;
    if (!ReadMerchKey(p, r, entry.m_MerchKey, 10) || !r.U16(events)) return nullptr;
    const uint8_t* f;
    if (!r.Take(kShortEventRecord * events, f)) return nullptr;  // a count beyond the body fails the message
    entry.m_aEvents.resize(events);
    for (uint16_t i = 0; i < events; ++i, f += kShortEventRecord) {
      T_ShortMonitorEvent& e = entry.m_aEvents[i];
      e.m_llTime = wire::Get32(f);
      e.m_fPrice = wire::GetFloat(f + 4);
      e.m_fVolume = wire::GetFloat(f + 8);
      e.m_ucSell = f[12];
      e.m_ucKind = f[13];
      e.m_fChange = wire::GetFloat(f + 14);
    }
    m->m_aEntries.push_back(std::move(entry));
  }
  return Message(m.release());
}

Message UnpackRespDKMoney(const Packet& p) {
  const uint8_t* f;
  wire::Reader r = p.Body();
  if (!r.Take(16, f)) return nullptr;
  auto* m = new CMmiRespDKMoney();
  for (int i = 0; i < 4; ++i) m->m_afDKMoney[i] = wire::GetFloat(f + 4 * i);
  return Message(m);
}

Message UnpackRespStrategyPicks(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t strategy, count;
  if (!r.U32(strategy) || !r.U32(count)) return nullptr;
  std::unique_ptr<CMmiRespCRTEStategyChooseStock> m(new CMmiRespCRTEStategyChooseStock());
  m->m_iStrategyId = static_cast<int32_t>(strategy);
  for (uint32_t i = 0; i < count && !r.Empty(); ++i) {
    CMerchKey k;
    if (!ReadMerchKey(p, r, k)) return nullptr;
    m->m_aMerchKeys.Add(k);
  }
  return Message(m.release());
}

// The period pushes carry the answer's body.
Message UnpackPushPeriodTickEx(const Packet& p) { return UnpackRespPeriodTickEx(p); }

}  // namespace

CommandTable PlugInCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(1000, UnpackRespMerchIndex),
    Answer(1001, UnpackRespLogicBlock),
    Answer(1004, UnpackRespMainMonitor),
    Answer(1005, UnpackRespTickEx),
    Answer(1006, UnpackRespHistoryTickEx),
    Answer(1008, UnpackRespDapanState),
    Answers(1009, 1023, UnpackRespPlugInPushFlag),
    Answer(1024, UnpackRespPeriodTickEx),
    Answers(1026, 1034, UnpackRespPlugInPushFlag),
    Answers(2004, 2009, UnpackRespPlugInPushFlag),
    Answers(2011, 2013, UnpackRespPlugInPushFlag),
    Answer(1035, UnpackRespMainMasukura),
    Answer(1036, UnpackRespHistoryCapitalFlow),
    Answer(1039, UnpackRespChooseStockStatus),
    Answer(1040, UnpackRespShortMonitor),
    Answers(1041, 1042, UnpackRespPlugInPushFlag),
    Answer(1043, UnpackRespDKMoney),
    Answer(1044, UnpackRespStrategyPicks),
    Answer(4000, UnpackRespMerchBss),
    Answer(4001, UnpackRespBlockOverView),
    Answers(5000, 5004, UnpackRespMonitor),
    Push(1009, UnpackRespMerchIndex),
    Push(1011, UnpackRespLogicBlock),
    Push(1013, UnpackRespMainMonitor),
    Push(1015, UnpackRespTickEx),
    Push(1026, UnpackPushPeriodTickEx),
    Push(1027, UnpackPushPeriodTickEx),
    Push(1028, UnpackPushPeriodTickEx),
    Push(1037, UnpackRespMainMasukura),
    Push(1038, UnpackRespHistoryCapitalFlow),
    Push(1039, UnpackRespShortMonitor),
    Push(1040, UnpackRespShortMonitor),
  };
  // clang-format on
  return kCommands;
}

}  // namespace quoteresp
