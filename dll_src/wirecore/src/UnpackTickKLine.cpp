// Trades and bars: time-and-sales (151), K-lines (152), level-2 queues (201
// and push 252), the tick push (250) and the registration answers (202-206).
#include "MmiRespQuote.h"
#include "MmiRespSession.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

// 4 bytes of time, 2 of milliseconds and order, 1 of trade kind, four floats and 1 of direction.
constexpr size_t kTickSize = 24;
// 4 bytes of time, eight floats and two 16-bit extras.
constexpr size_t kBarSize = 40;
constexpr size_t kLevel2Head = 45;

// Reads 24 bytes from f without a bounds check; the callers make sure they are there.
void ReadTick(const uint8_t* f, CTick& t) {
  t = CTick();
  t.m_TimeCurrent.m_time = CGmtTime(static_cast<int64_t>(wire::Get32(f)));
  // One word holds two numbers: the upper 10 bits are milliseconds, the lower 6 an order number.
  // 32005 is 500 * 64 + 5, so it gives 500 ms and order 5.
  const uint16_t ms = wire::Get16(f + 4);
  t.m_TimeCurrent.m_milliseconds = ms >> 6;
  t.m_TimeCurrent.m_subOrder = ms & 0x3F;
  t.m_eTradeKind = f[6];
  t.m_fPriceNew = wire::GetFloat(f + 7);
  t.m_fVolume = wire::GetFloat(f + 11);
  t.m_fAmount = wire::GetFloat(f + 15);
  t.m_fHold = wire::GetFloat(f + 19);
  t.m_eTradeDirection = f[23];
}

// Reads 40 bytes from f unchecked, like ReadTick. Assigning a fresh CKLine first resets any field
// the wire does not carry.
void ReadBar(const uint8_t* f, CKLine& k) {
  k = CKLine();
  k.m_TimeCurrent = CGmtTime(static_cast<int64_t>(wire::Get32(f)));
  k.m_fPriceOpen = wire::GetFloat(f + 4);
  k.m_fPriceHigh = wire::GetFloat(f + 8);
  k.m_fPriceLow = wire::GetFloat(f + 12);
  k.m_fPriceClose = wire::GetFloat(f + 16);
  k.m_fVolume = wire::GetFloat(f + 20);
  k.m_fAmount = wire::GetFloat(f + 24);
  k.m_fHold = wire::GetFloat(f + 28);
  k.m_fPriceAvg = wire::GetFloat(f + 32);
  k.m_usExtra1 = wire::Get16(f + 36);
  k.m_usExtra2 = wire::Get16(f + 38);
}

// Bar kinds on the wire: 1 minute, 2 five minutes, 3 sixty minutes, 10 day, 20 month.
bool BarKind(uint32_t wireKind, E_KLineTypeBase& out) {
  switch (wireKind) {
    case 1: out = EKTBMinute; return true;
    case 2: out = EKTB5Min; return true;
    case 3: out = EKTBHour; return true;
    case 10: out = EKTBDay; return true;
    case 20: out = EKTBMonth; return true;
    default: return false;
  }
}

// The head takes 30 bytes: market, code, 8 skipped bytes and the data flag. The rest of the body
// is ticks.
Message UnpackRespMerchTimeSales(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market;
  const uint8_t* code;
  uint32_t headValue;
  if (!r.U16(market) || !r.Take(16, code) || !r.Skip(8) || !r.U32(headValue)) return nullptr;
  std::unique_ptr<CMmiRespMerchTimeSales> m(new CMmiRespMerchTimeSales());
  CMerchTimeSales& ts = m->m_MerchTimeSales;
  ts.m_iMarketId = market;
  ts.m_uiDataFlag = headValue;
  if (!p.Text(code, 16, ts.m_StrMerchCode)) return nullptr;
  const size_t n = r.Remaining() / kTickSize;  // a trailing piece shorter than a tick is ignored
  // Sized once and filled in place, so no tick is copied by a growing array.
  ts.m_Ticks.SetSize(static_cast<INT_PTR>(n));
  for (size_t i = 0; i < n; ++i) ReadTick(r.Pos() + i * kTickSize, ts.m_Ticks[static_cast<INT_PTR>(i)]);
  return Message(m.release());
}

Message UnpackRespMerchKLine(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market;
  const uint8_t* code;
  uint32_t wireKind, headValue;
  if (!r.U16(market) || !r.Take(16, code) || !r.U32(wireKind) || !r.Skip(8) || !r.U32(headValue)) return nullptr;
  std::unique_ptr<CMmiRespMerchKLine> m(new CMmiRespMerchKLine());
  CMerchKLineNode& node = m->m_MerchKLineNode;
  node.m_iMarketId = market;
  node.m_uiDataFlag = headValue;
  // Both checks come before any bar is read: an unreadable code or a bar kind outside BarKind's
  // list fails the whole answer.
  if (!p.Text(code, 16, node.m_StrMerchCode) || !BarKind(wireKind, node.m_eKLineTypeBase)) return nullptr;
  // Whole bars only: 100 bytes left give two bars, and the last 20 bytes are ignored.
  const size_t n = r.Remaining() / kBarSize;
  node.m_KLines.SetSize(static_cast<INT_PTR>(n));
  // The pointer stays valid through the loop because the array is not resized again.
  CKLine* bars = node.m_KLines.GetData();
  for (size_t i = 0; i < n; ++i) ReadBar(r.Pos() + i * kBarSize, bars[i]);
  // checked here, off the UI thread and while the bars are in the cache; the merge then only copies them
  node.CheckAndMarkBars();
  return Message(m.release());
}

// The fixed part of a level-2 record. code points into the packet's body, so a head must not be
// used after that buffer is gone.
struct Level2Head {
  uint16_t length;
  uint16_t market;
  const uint8_t* code;
  uint32_t time;
  uint16_t queueValue;
  uint8_t sides;
  uint8_t n1;
  uint8_t n2;
};

// The caller must have 45 bytes at f. Bytes 26 to 41 are passed over; the side flags and the two
// item counts are the last three.
void ReadLevel2Head(const uint8_t* f, Level2Head& h) {
  h.length = wire::Get16(f);
  h.market = wire::Get16(f + 2);
  h.code = f + 4;
  h.time = wire::Get32(f + 20);
  h.queueValue = wire::Get16(f + 24);
  h.sides = f[42];
  h.n1 = f[43];
  h.n2 = f[44];
}

// Queue item: u16 broker number, u8 value (0 a broker, 1 the mark ending a level).
T_BrokerNode QueueItem(const uint8_t* f) {
  T_BrokerNode b;
  b.m_iValue = wire::Get16(f);
  b.m_iKind = f[2];
  return b;
}

// Shared by the answer and the push; it fails when the code text cannot be read.
bool FillLevel2Head(const Packet& p, const Level2Head& h, CRealtimeLevel2& l2) {
  l2.m_iMarketId = h.market;
  l2.m_TimeCurrent = CMsTime(CGmtTime(static_cast<int64_t>(h.time)));
  l2.m_iQueueParam = h.queueValue;
  return p.Text(h.code, 16, l2.m_StrMerchCode);
}

// The answer holds one record that runs to the end of the body. Of the lengths in its head only n1
// is used here.
Message UnpackRespRealtimeLevel2(const Packet& p) {
  wire::Reader r = p.Body();
  const uint8_t* f;
  if (!r.Take(kLevel2Head, f)) return nullptr;
  Level2Head h;
  ReadLevel2Head(f, h);
  std::unique_ptr<CMmiRespRealtimeLevel2> m(new CMmiRespRealtimeLevel2());
  CRealtimeLevel2& l2 = m->m_RealtimeLevel2;
  if (!FillLevel2Head(p, h, l2)) return nullptr;
  l2.m_iSideState = EUFAll;  // an answer carries both sides
  // items until the body ends: the first n1 are bids, the rest asks
  while (r.Has(3)) {
    r.Take(3, f);
    // The size of the bid list decides where an item goes: with n1 = 2 and five items, two become
    // bids and three asks.
    if (l2.m_aBuyBrokers.GetSize() < h.n1)
      l2.m_aBuyBrokers.Add(QueueItem(f));
    else
      l2.m_aSellBrokers.Add(QueueItem(f));
  }
  return Message(m.release());
}

// One decoder for 202 to 206: 4 bytes must be present, their value is dropped, and T alone carries
// the meaning.
template <class T>
Message UnpackAnsRegisterPush(const Packet& p) {
  wire::Reader r = p.Body();
  if (!r.Skip(4)) return nullptr;
  return Message(new T());
}

}  // namespace

// The two PushList rows fill a list, since one packet can carry several records; the other rows
// give one message each.
CommandTable TickKLineCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(151, UnpackRespMerchTimeSales),
    Answer(152, UnpackRespMerchKLine),
    Answer(201, UnpackRespRealtimeLevel2),
    Answer(202, UnpackAnsRegisterPush<CMmiAnsRegisterPushPrice>),
    Answer(203, UnpackAnsRegisterPush<CMmiAnsRegisterPushLevel2>),
    Answer(204, UnpackAnsRegisterPush<CMmiAnsRegisterPushTick>),
    Answer(205, UnpackAnsRegisterPush<CMmiRespCancelAttendMerch>),
    Answer(206, UnpackAnsRegisterPush<CMmiRespRealtimeTick>),
    PushList(250, UnpackPushTickList),
    PushList(252, UnpackPushLevel2List),
  };
  // clang-format on
  return kCommands;
}

// Makes one message per record, each holding a single tick. Returns false when no complete record
// was found, so an empty push is refused.
bool UnpackPushTickList(const Packet& p, Messages& out) {
  out.clear();
  wire::Reader r = p.Body();
  // 42 is one record: an 18-byte merch key and a 24-byte tick.
  out.reserve(r.Remaining() / 42);
  while (!r.Empty()) {
    uint16_t market;
    const uint8_t* code;
    // With 18 bytes known to be there, the two reads below cannot fail and their results need no
    // check.
    if (!r.Has(18)) {
      out.clear();  // a broken merch key fails the whole packet
      return false;
    }
    r.U16(market);
    r.Take(16, code);
    std::unique_ptr<CMmiPushTick> m(new CMmiPushTick());
    m->m_iMarketId = market;
    if (!p.Text(code, 16, m->m_StrMerchCode)) {
      out.clear();
      return false;
    }
    const uint8_t* f;
    // Leaving the loop frees the message just begun, while those already in the list are kept and
    // delivered.
    if (!r.Take(kTickSize, f)) break;  // a short last tick only ends the list
    CTick t;
    ReadTick(f, t);
    m->m_aTicks.Add(t);
    out.emplace_back(m.release());
  }
  return !out.empty();
}

// Records follow each other, each giving its own length. Except for an empty body the result is
// true, even when no valid record was found.
bool UnpackPushLevel2List(const Packet& p, Messages& out) {
  out.clear();
  if (p.bodyLen == 0) return false;
  size_t pos = 0;
  // pos never passes bodyLen, because a record's length is checked against the rest before it is
  // added, so this unsigned subtraction cannot wrap.
  while (p.bodyLen - pos >= kLevel2Head) {
    const uint8_t* f = p.body + pos;
    Level2Head h;
    ReadLevel2Head(f, h);
    // The announced length must agree with the counts: two bids and one ask need 45 + 9 = 54
    // bytes.
    const size_t expected = kLevel2Head + 3u * (h.n1 + h.n2);
    // A record that does not add up ends the list, because the start of the next one depends on
    // its length. Records already decoded are kept.
    if (h.length != expected || h.length > p.bodyLen - pos) break;
    std::unique_ptr<CMmiPushLevel2> m(new CMmiPushLevel2());
    CRealtimeLevel2& l2 = m->m_RealtimeLevel2;
    if (!FillLevel2Head(p, h, l2)) break;
    // a push names the sides it carries; a side neither named nor holding items was not sent
    if (!(h.sides & 1) && h.n1 == 0)
      l2.m_iSideState = EUFSell;
    else if (!(h.sides & 2) && h.n2 == 0)
      l2.m_iSideState = EUFBuy;
    else
      l2.m_iSideState = EUFAll;
    const uint8_t* items = f + kLevel2Head;
    for (int i = 0; i < h.n1; ++i) l2.m_aBuyBrokers.Add(QueueItem(items + 3 * i));
    // Asks start right after the bids: with n1 = 2 the first ask is at byte 6 of the items.
    for (int i = 0; i < h.n2; ++i) l2.m_aSellBrokers.Add(QueueItem(items + 3 * (h.n1 + i)));
    out.emplace_back(m.release());
    // At least 45 by the check above, so each round moves on and the loop ends.
    pos += h.length;
  }
  return true;
}

}  // namespace quoteresp
