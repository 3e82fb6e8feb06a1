// Market descriptions (50), merch lists (51) and market snapshots (153).
#include <algorithm>

#include "MmiRespMarket.h"
#include "MmiRespQuote.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

// ---- markets ----

constexpr size_t kMarketFixed = 119;  // market record without its sessions

// Report types 0 to 12 stay, anything else becomes 1.
int32_t ReportType(uint8_t v) { return v <= 12 ? v : 1; }

// Minutes of the sessions: a value below the one before it belongs to the
// next day, and so does every later one.
void FillSessions(const uint8_t* s, size_t n, CArray<T_OpenCloseTime>& out) {
  std::vector<int32_t> minutes(2 * n);
  for (size_t i = 0; i < 2 * n; ++i) minutes[i] = static_cast<int32_t>(wire::Get32(s + 4 * i)) / 60;
  for (size_t i = 1; i < minutes.size(); ++i)
    if (minutes[i] < minutes[i - 1])
      for (size_t j = i; j < minutes.size(); ++j) minutes[j] += 1440;
  out.SetSize(0, 5);
  for (size_t i = 0; i < n; ++i) {
    T_OpenCloseTime t;
    t.m_iTimeOpen = minutes[2 * i];
    t.m_iTimeClose = minutes[2 * i + 1] - 1;
    out.Add(t);
  }
}

// One market record; 1 taken, 0 the list ends here, -1 the message fails.
int MarketRecord(const Packet& p, wire::Reader& r, CMmiRespMarketInfo& msg) {
  if (!r.Has(kMarketFixed)) return 0;
  const uint8_t* f = r.Pos();
  const uint8_t sessions = f[118];
  if (sessions == 0 || sessions > 20 || !r.Has(kMarketFixed + 8u * sessions)) return 0;
  r.Skip(kMarketFixed + 8u * sessions);
  std::unique_ptr<CMarketInfo> m(new CMarketInfo());
  m->m_iMarketId = wire::Get16(f);
  m->m_iMarketType = ReportType(f[2]);
  m->m_iMarketAttr = static_cast<int8_t>(f[3]);
  m->m_iInitializePerDay = static_cast<int32_t>(wire::Get32(f + 4)) / 60;
  m->m_iInitializeEnd = static_cast<int32_t>(wire::Get32(f + 8)) / 60;
  uint32_t days[12];
  for (int i = 0; i < 12; ++i) days[i] = wire::Get32(f + 12 + 4 * i);
  std::sort(days, days + 12);
  m->m_aRecentTradingDays.SetSize(0, 20);
  for (uint32_t d : days) {
    CGmtTime t(static_cast<int64_t>(d));
    SaveDay(t);
    m->m_aRecentTradingDays.Add(static_cast<DWORD>(t.GetTime()));
  }
  if (!p.Text(f + 60, 16, m->m_StrMarketTag) || !p.Text(f + 76, 20, m->m_StrEnName) ||
      !p.Text(f + 96, 20, m->m_StrCnName))
    return -1;
  const uint16_t unit = wire::Get16(f + 116);
  m->m_iVolScale = unit == 0 ? 1 : unit;  // a u16 never passes 100,000
  FillSessions(f + kMarketFixed, sessions, m->m_aOCTimes);
  msg.m_aMarketInfos.Add(m.release());
  return 1;
}

Message UnpackRespMarketInfo(const Packet& p) {
  std::unique_ptr<CMmiRespMarketInfo> msg(new CMmiRespMarketInfo());
  msg->m_aMarketInfos.SetSize(0, 32);
  wire::Reader r = p.Body();
  while (!r.Empty()) {
    uint16_t entryLen;
    uint8_t skip;
    if (!r.Has(3)) break;
    r.U16(entryLen);
    r.U8(skip);
    if (skip) {
      if (entryLen < 3 || !r.Skip(entryLen - 3u)) return nullptr;
      continue;
    }
    const int got = MarketRecord(p, r, *msg);
    if (got < 0) return nullptr;
    if (got == 0) break;
  }
  return Message(msg.release());
}

// ---- merch lists ----

constexpr size_t kMerchHead = 30;

// Widths of the optional fields of a merch record, by mask bit.
constexpr uint8_t kMerchFieldWidth[24] = {16, 20, 20, 20, 20, 20, 20, 1, 4, 4, 4, 4,
                                          8,  8,  8,  8,  4,  4,  16, 1, 4, 2, 4, 4};

// One merch record: head fields and where each present field lies within it.
struct T_MerchRecord {
  uint16_t length = 0;
  uint16_t headLength = 0;
  uint16_t marketId = 0;
  const uint8_t* code = nullptr;
  uint32_t mask = 0;
  const uint8_t* field[24] = {};
};

// Unpacks the record at rec; returns its length when every present field lay
// within it, else 0. Fields never come from beyond the record.
size_t UnpackMerchInfoRecord(const uint8_t* rec, size_t available, T_MerchRecord& out) {
  out = T_MerchRecord();
  if (available < kMerchHead) return 0;
  const uint16_t len = wire::Get16(rec);
  const uint16_t head = wire::Get16(rec + 2);
  // checked before anything is taken: such a record stays empty
  if (len > available || len < kMerchHead || head > len) return 0;
  out.length = len;
  out.headLength = head;
  out.marketId = wire::Get16(rec + 4);
  out.code = rec + 6;
  out.mask = wire::Get32(rec + 22);
  size_t pos = head;
  for (int bit = 0; bit < 24; ++bit) {
    if (!(out.mask & (1u << bit))) continue;
    if (pos + kMerchFieldWidth[bit] > len) return 0;
    out.field[bit] = rec + pos;
    pos += kMerchFieldWidth[bit];
  }
  return pos == len ? len : 0;
}

bool FieldText(const Packet& p, const T_MerchRecord& m, int bit, CString& out) {
  if (!m.field[bit]) return true;  // absent: empty
  return p.Text(m.field[bit], kMerchFieldWidth[bit], out);
}

uint32_t FieldU32(const T_MerchRecord& m, int bit) { return m.field[bit] ? wire::Get32(m.field[bit]) : 0; }

bool FillMerch(const Packet& p, const T_MerchRecord& m, CMerchInfo& info) {
  info.m_iMarketId = m.marketId;
  if (m.code && !p.Text(m.code, 16, info.m_StrMerchCode)) return false;
  if (!FieldText(p, m, 0, info.m_StrTradeCode) || !FieldText(p, m, 1, info.m_StrMerchName) ||
      !FieldText(p, m, 2, info.m_StrMerchDispName) || !FieldText(p, m, 3, info.m_StrMerchNameTc) ||
      !FieldText(p, m, 4, info.m_StrMerchDispNameTc) || !FieldText(p, m, 5, info.m_StrMerchNameEn) ||
      !FieldText(p, m, 6, info.m_StrMerchDispNameEn))
    return false;
  info.m_iSaveDec = m.field[7] ? m.field[7][0] : 0;
  info.m_uiMerchFlags = FieldU32(m, 8);
  info.m_fMerchValue = m.field[9] ? static_cast<float>(wire::Get32(m.field[9])) / 10000.f : 0.f;
  info.m_iMerchParam1 = static_cast<int32_t>(FieldU32(m, 10));
  info.m_iMerchParam2 = static_cast<int32_t>(FieldU32(m, 11));
  if (!FieldText(p, m, 12, info.m_StrMerchText1) || !FieldText(p, m, 13, info.m_StrMerchText2) ||
      !FieldText(p, m, 14, info.m_StrMerchText3) || !FieldText(p, m, 15, info.m_StrMerchText4))
    return false;
  info.m_iMerchParam3 = static_cast<int32_t>(FieldU32(m, 16));
  info.m_fMerchParam4 = m.field[17] ? wire::GetFloat(m.field[17]) : 0.f;
  if (!FieldText(p, m, 18, info.m_StrMerchText5)) return false;
  info.m_iMerchParam5 = m.field[19] ? m.field[19][0] : 0;
  info.m_iTradeTimeId = static_cast<int32_t>(FieldU32(m, 20));
  info.m_iTradeTimeMode = m.field[21] ? wire::Get16(m.field[21]) : 0;
  info.m_iMerchParam6 = static_cast<int32_t>(FieldU32(m, 22));
  info.m_iMerchParam7 = static_cast<int32_t>(FieldU32(m, 23));
  return true;
}

Message UnpackRespMerchInfo(const Packet& p) {
  std::unique_ptr<CMmiRespMerchInfo> msg(new CMmiRespMerchInfo());
  if (p.bodyLen + quote::kHeaderSize > 4096) msg->m_aMerchInfos.SetSize(0, 1000);
  const uint8_t* b = p.body;
  size_t pos = 0;
  while (pos < p.bodyLen) {
    const size_t left = p.bodyLen - pos;
    if (left < kMerchHead) return nullptr;
    const uint16_t len = wire::Get16(b + pos);
    if (len == 0) return nullptr;
    if (len > left) break;  // a partial record ends the list
    if (len < kMerchHead) return nullptr;  // too short to hold its own head
    T_MerchRecord rec;
    UnpackMerchInfoRecord(b + pos, left, rec);
    std::unique_ptr<CMerchInfo> info(new CMerchInfo());
    if (!FillMerch(p, rec, *info)) return nullptr;
    msg->m_aMerchInfos.Add(info.release());
    pos += len;
  }
  return Message(msg.release());
}

// ---- snapshots ----

Message UnpackRespMarketSnapshot(const Packet& p) {
  std::unique_ptr<CMmiRespMarketSnapshot> msg(new CMmiRespMarketSnapshot());
  wire::Reader r = p.Body();
  msg->m_aSnapshots.SetSize(0, static_cast<INT_PTR>(r.Remaining() / 6 + 1));
  while (r.Has(6)) {
    uint16_t a, b, c;
    r.U16(a);
    r.U16(b);
    r.U16(c);
    CMarketSnapshotInfo s;
    s.m_iMarketId = a;
    s.m_iSnapshotValue1 = b;
    s.m_iSnapshotValue2 = c;
    msg->m_aSnapshots.Add(s);
  }
  return Message(msg.release());
}

}  // namespace

CommandTable MarketCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(50, UnpackRespMarketInfo),
    Answer(51, UnpackRespMerchInfo),
    Answer(153, UnpackRespMarketSnapshot),
  };
  // clang-format on
  return kCommands;
}

}  // namespace quoteresp
