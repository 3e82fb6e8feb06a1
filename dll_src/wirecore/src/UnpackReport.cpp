// Ordered merch lists: report pages (150, 154), linked merchs (155, 59),
// rankings (1002, 1025, 1003), merchs of a block (4002) and stock selections
// (1007, push 1017).
#include <algorithm>
#include <type_traits>

#include "MmiRespHongKong.h"
#include "MmiRespPlugIn.h"
#include "MmiRespQuote.h"
#include "ResponseUnpackers.h"

namespace quoteresp {
namespace {

// A merch key on the wire is a 2-byte market id followed by 16 bytes of code text.
constexpr size_t kKeySize = 18;

// Merch keys until the body ends; a record cut short ends the list quietly.
bool KeysToEnd(const Packet& p, wire::Reader& r, CArray<CMerchKey, const CMerchKey&>& keys) {
  // A size of 0 keeps the array empty while the second argument sets its growth step, so the first
  // Add makes room for the whole list. With 90 bytes left the step is 90 / 18 + 1 = 6; the + 1
  // keeps it above zero for an empty body.
  keys.SetSize(0, static_cast<INT_PTR>(r.Remaining() / kKeySize + 1));
  CMerchKey k;
  while (r.Has(kKeySize)) {
    // A whole record whose key cannot be read fails the message, unlike a short tail: 40 bytes
    // give two keys and the last 4 are left unread.
    if (!ReadMerchKey(p, r, k)) return false;
    keys.Add(k);
  }
  keys.FreeExtra();
  return true;
}

// Decodes 150 and 154, which share a 12-byte head; T decides whether its first word is stored as a
// market id or a block id. The number of keys follows from the length of the body, not from the
// count in the head.
template <class T>
Message ReportPage(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market;
  uint8_t sort, desc;
  uint32_t start, count;
  if (!r.U16(market) || !r.U8(sort) || !r.U8(desc) || !r.U32(start) || !r.U32(count)) return nullptr;
  // Owned here until release(), so a key that fails below also frees the half-filled message.
  std::unique_ptr<T> m(new T());
  if constexpr (std::is_same_v<T, CMmiRespReport>)
    m->m_iMarketId = market;
  else
    m->m_iBlockId = market;
  m->m_iSortType = sort;
  m->m_bDescending = desc;
  m->m_iBeginPos = static_cast<int32_t>(start);
  if (!KeysToEnd(p, r, m->m_aMerchKeys)) return nullptr;
  return Message(m.release());
}

// Decodes 1002 and 1025. The market is read as signed here, so 0xFFFF becomes -1, while ReportPage
// would store 65535.
template <class T>
Message MerchSort(const Packet& p, bool withPeriod) {
  wire::Reader r = p.Body();
  int16_t market;
  uint8_t sort, desc, period = 0;
  uint32_t start, count;
  if (!r.I16(market) || !r.U8(sort) || !r.U8(desc) || !r.U32(start) || !r.U32(count)) return nullptr;
  // The period byte stands between the head and the keys. It has to be taken before KeysToEnd, or
  // every key would be read one byte early.
  if (withPeriod && !r.U8(period)) return nullptr;
  std::unique_ptr<T> m(new T());
  m->m_iMarketId = market;
  m->m_iSortType = sort;
  m->m_bDescending = desc;
  m->m_iBeginPos = static_cast<int32_t>(start);
  if constexpr (std::is_same_v<T, CMmiRespPeriodMerchSort>) m->m_ucPeriod = period;
  if (!KeysToEnd(p, r, m->m_aMerchKeys)) return nullptr;
  return Message(m.release());
}

Message UnpackRespBlockSort(const Packet& p) {
  wire::Reader r = p.Body();
  int16_t market;
  uint8_t kind, desc;
  uint32_t start, count;
  if (!r.I16(market) || !r.U8(kind) || !r.U8(desc) || !r.U32(start) || !r.U32(count)) return nullptr;
  // Sort kinds 201 to 204 are accepted, both ends included; 200 or 205 fails the whole answer.
  if (kind < 201 || kind > 204) return nullptr;
  std::unique_ptr<CMmiRespBlockSort> m(new CMmiRespBlockSort());
  m->m_iMarketId = market;
  m->m_iSortType = kind;
  m->m_bDescending = desc;
  m->m_iBeginPos = static_cast<int32_t>(start);
  m->m_iCount = static_cast<int32_t>(count);
  // Block ids take 2 bytes each. The loop below stops when U16 finds less than that, so 7 bytes
  // give three ids and the odd byte is ignored.
  m->m_aBlockIds.SetSize(0, static_cast<INT_PTR>(r.Remaining() / 2 + 1));
  uint16_t id;
  while (r.U16(id)) m->m_aBlockIds.Add(id);
  return Message(m.release());
}

Message UnpackRespLinkMerch(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t market, n;
  const uint8_t* code;
  if (!r.U16(market) || !r.Take(16, code) || !r.Skip(16) || !r.U16(n)) return nullptr;
  // The count is checked against the body before the array is sized, so the loop below has bytes
  // for each entry: n = 3 needs 54.
  if (!r.Has(kKeySize * n)) return nullptr;
  std::unique_ptr<CMmiRespLinkMerch> m(new CMmiRespLinkMerch());
  m->m_iMarketId = market;
  if (!p.Text(code, 16, m->m_StrMerchCode)) return nullptr;
  m->m_aMerchKeys.SetSize(n);
  for (uint16_t i = 0; i < n; ++i) {
    CMerchKey& k = m->m_aMerchKeys[i];
    uint16_t km = 0;
    r.U16(km);
    k.m_iMarketId = km;
    if (!p.ReadText(r, 16, k.m_StrMerchCode)) k.m_StrMerchCode.Empty();  // the entry stays, without a code
  }
  return Message(m.release());
}

Message UnpackRespLinkMainMerch(const Packet& p) {
  wire::Reader r = p.Body();
  uint32_t value, n;
  if (!r.U32(value) || !r.U32(n)) return nullptr;
  // Dividing the body instead of multiplying n keeps a huge count from wrapping where size_t has
  // 32 bits: 238609295 * 18 would become 14 and pass.
  if (r.Remaining() / kKeySize < n) return nullptr;
  std::unique_ptr<CMmiRespLinkMainMerch> m(new CMmiRespLinkMainMerch());
  m->m_iMarketId = static_cast<int32_t>(value);
  m->m_aMerchKeys.SetSize(0, static_cast<INT_PTR>(n) + 1);
  CMerchKey k;
  for (uint32_t i = 0; i < n; ++i) {
    if (!ReadMerchKey(p, r, k)) return nullptr;
    m->m_aMerchKeys.Add(k);
  }
  // a server that tells the whole list's size sends it after the keys
  uint32_t total = 0;
  // A total below the number of keys sent, or too large for a signed int, is ignored and m_iTotal
  // keeps its initial value. With n = 20, a total of 500 is stored and one of 5 is not.
  if (r.Remaining() >= 4 && r.U32(total) && total >= n && total <= 0x7FFFFFFF) m->m_iTotal = static_cast<int32_t>(total);
  return Message(m.release());
}

Message UnpackRespBlockHLMerchs(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t value;
  uint8_t kind;
  uint32_t n;
  if (!r.U16(value) || !r.U8(kind) || !r.U32(n)) return nullptr;
  std::unique_ptr<CMmiRespBlockHLMerchs> m(new CMmiRespBlockHLMerchs());
  m->m_iSelector = value;
  m->m_iSubSelector = kind;
  // A count of zero, or one that is negative as a signed number, gives a valid answer without keys
  // rather than a failure.
  if (static_cast<int32_t>(n) <= 0) return Message(m.release());
  // The growth step is bounded by what the body can hold, not by the announced count: n = 1000
  // with 36 bytes left gives a step of 3.
  m->m_aMerchKeys.SetSize(0, static_cast<INT_PTR>(std::min<size_t>(n, r.Remaining() / kKeySize) + 1));
  for (uint32_t i = 0; i < n && r.Has(kKeySize); ++i) {
    CMerchKey k;
    uint16_t km = 0;
    r.U16(km);
    k.m_iMarketId = km;
    const bool ok = p.ReadText(r, 16, k.m_StrMerchCode);
    if (!ok) k.m_StrMerchCode.Empty();
    m->m_aMerchKeys.Add(k);
    if (!ok) break;  // the entry stays with an empty code and ends the list
  }
  return Message(m.release());
}

// Serves both the answer 1007 and the push 1017; the plug-in type set for a push is what tells the
// two apart in the message.
Message UnpackRespChooseStock(const Packet& p) {
  wire::Reader r = p.Body();
  uint16_t value;
  if (!r.U16(value)) return nullptr;
  std::unique_ptr<CMmiRespChooseStock> m(new CMmiRespChooseStock());
  if (p.IsPush()) m->m_eCommTypePlugIn = ECTPIPushChooseStock;
  m->m_wChooseType = value;
  m->m_aMerchKeys.SetSize(0, static_cast<INT_PTR>(r.Remaining() / kKeySize + 1));
  CMerchKey k;
  // Looping until the body is empty, not while a whole key is left, is what makes a short tail
  // reach ReadMerchKey and fail.
  while (!r.Empty()) {
    if (!ReadMerchKey(p, r, k)) return nullptr;  // a record cut short fails the message
    m->m_aMerchKeys.Add(k);
  }
  return Message(m.release());
}

Message UnpackRespReport(const Packet& p) { return ReportPage<CMmiRespReport>(p); }
Message UnpackRespBlockReport(const Packet& p) { return ReportPage<CMmiRespBlockReport>(p); }
Message UnpackRespMerchSort(const Packet& p) { return MerchSort<CMmiRespMerchSort>(p, false); }
Message UnpackRespPeriodMerchSort(const Packet& p) { return MerchSort<CMmiRespPeriodMerchSort>(p, true); }

}  // namespace

// The rows are joined with the other families' tables and sorted by Dispatch, so their order here
// has no effect on the lookup.
CommandTable ReportCommands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
    Answer(59, UnpackRespLinkMainMerch),
    Answer(150, UnpackRespReport),
    Answer(154, UnpackRespBlockReport),
    Answer(155, UnpackRespLinkMerch),
    Answer(1002, UnpackRespMerchSort),
    Answer(1003, UnpackRespBlockSort),
    Answer(1007, UnpackRespChooseStock),
    Answer(1025, UnpackRespPeriodMerchSort),
    Answer(4002, UnpackRespBlockHLMerchs),
    Push(1017, UnpackRespChooseStock),
  };
  // clang-format on
  return kCommands;
}

}  // namespace quoteresp
