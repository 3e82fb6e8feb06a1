// The framed protocol between the trade client and its server.
//
// A frame is a 4-byte little-endian length of what follows, then a 2-byte
// kind, a 4-byte serial and the body. The length lies in [6, kMaxFrame].
// Body fields: int32 and int16 little-endian, double as its IEEE bits
// little-endian, a text as a 4-byte byte count (at most kMaxText) and UTF-8,
// a list as a 4-byte count (at most kMaxItems) and its records, each record
// its fields in declaration order.
// Requests carry the client's slot number as their kind; answers carry
// kAnswerBase + the notify event; the serial of an answer is that of its
// request (0 for what the server sends on its own, such as notices).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TradeRecords.h"

namespace tradeframe {

constexpr uint32_t kMaxFrame = 1u << 20;
constexpr uint32_t kMaxText = 4096;
constexpr uint32_t kMaxItems = 10000;
constexpr uint32_t kHeadSize = 10;  // length, kind, serial
constexpr uint16_t kAnswerBase = 0x100;

// Request kinds (the client's slots).
enum : uint16_t {
  kReqCounterpart = 3,
  kReqLogin = 4,
  kReqLogout = 5,
  kReqAccount = 6,
  kReqCommodity = 7,
  kReqSubmit = 8,
  kReqCancelLimit = 9,
  kReqLimitOrders = 10,
  kReqLimitOrdersEx = 11,
  kReqClosedOrders = 12,
  kReqDetails = 13,
  kReqSummary = 14,
  kReqQuotes = 15,
  kReqModifyStop = 16,
  kReqCancelStop = 17,
  kReqChangePwd = 18,
};
// Answer events (kAnswerBase + event).
enum : uint16_t {
  kEvtStatus = 2,
  kEvtLogin = 3,
  kEvtLogout = 4,
  kEvtAccount = 5,
  kEvtCommodities = 6,
  kEvtOrder = 7,
  kEvtCancelLimit = 8,
  kEvtLimitOrders = 9,
  kEvtLimitOrdersEx = 10,
  kEvtClosed = 11,
  kEvtDetails = 12,
  kEvtSummary = 13,
  kEvtCounterpart = 14,
  kEvtQuotes = 15,
  kEvtModifyStop = 16,
  kEvtCancelStop = 17,
  kEvtChangePwd = 18,
  kEvtNotice = 19,
};

class Writer {
 public:
  void Int(int32_t v);
  void Short(int16_t v);
  void Double(double v);
  void Text(const CString& s);  // cut to kMaxText bytes at a character boundary
  void Count(uint32_t n) { Int(static_cast<int32_t>(n)); }
  // The whole frame.
  std::string Finish(uint16_t kind, uint32_t serial) const;

 private:
  std::string m_body;
};

class Reader {
 public:
  Reader(const char* body, size_t size) : m_p(body), m_left(size) {}
  bool Int(int32_t& v);
  bool Short(int16_t& v);
  bool Double(double& v);
  bool Text(CString& s);
  bool Count(uint32_t& n);
  bool Ok() const { return m_ok; }
  bool AtEnd() const { return m_left == 0; }

 private:
  bool Take(void* out, size_t n);
  const char* m_p;
  size_t m_left;
  bool m_ok = true;
};

enum class Cut { Whole, Partial, Bad };
// Looks at the front of buf: a whole frame (its full length in frameSize), too
// few bytes yet, or a length out of bounds.
Cut CutFrame(const std::string& buf, size_t& frameSize, uint16_t& kind, uint32_t& serial);

// One record's fields, the same list for writing and reading.
#define TRADEFRAME_RECORD(T)       \
  void Put(Writer& w, const T& r); \
  bool Get(Reader& rd, T& r);
TRADEFRAME_RECORD(T_TradeResult)
TRADEFRAME_RECORD(T_TradeLoginAnswer)
TRADEFRAME_RECORD(T_TradeStatusInfo)
TRADEFRAME_RECORD(T_TradeAccountInfo)
TRADEFRAME_RECORD(T_TradePositionDetail)
TRADEFRAME_RECORD(T_TradePositionSummary)
TRADEFRAME_RECORD(T_TradeLimitOrder)
TRADEFRAME_RECORD(T_TradeClosedOrder)
TRADEFRAME_RECORD(T_TradeCommodity)
TRADEFRAME_RECORD(T_TradeQuote)
TRADEFRAME_RECORD(T_TradeCounterpartId)
TRADEFRAME_RECORD(T_TradeLoginReq)
TRADEFRAME_RECORD(T_TradeAccountReq)
TRADEFRAME_RECORD(T_TradeCommodityReq)
TRADEFRAME_RECORD(T_TradeCounterpartReq)
TRADEFRAME_RECORD(T_TradePositionReq)
TRADEFRAME_RECORD(T_TradePositionSummaryReq)
TRADEFRAME_RECORD(T_TradeQuoteReq)
TRADEFRAME_RECORD(T_TradeCancelLimitReq)
TRADEFRAME_RECORD(T_TradeCancelStopReq)
TRADEFRAME_RECORD(T_TradeChangePwdReq)
TRADEFRAME_RECORD(T_TradeStopOrderRequest)
TRADEFRAME_RECORD(T_TradeOpenOrderRequest)
#undef TRADEFRAME_RECORD

template <class T>
void PutList(Writer& w, const std::vector<T>& list) {
  const size_t n = list.size() < kMaxItems ? list.size() : kMaxItems;
  w.Count(static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) Put(w, list[i]);
}

template <class T>
bool GetList(Reader& rd, std::vector<T>& list) {
  uint32_t n = 0;
  if (!rd.Count(n)) return false;
  std::vector<T> out;
  out.reserve(n < 256 ? n : 256);
  for (uint32_t i = 0; i < n; ++i) {
    T r;
    if (!Get(rd, r)) return false;
    out.push_back(std::move(r));
  }
  list.swap(out);
  return true;
}

}  // namespace tradeframe
