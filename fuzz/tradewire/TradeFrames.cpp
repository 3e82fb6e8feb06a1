// The trade server's frames as the trade client reads them: cut one by one
// from the bytes, each answer's record or list decoded by its kind (requests
// by every request record, as the in-process service reads them). Nothing
// reads past a frame, and what decodes writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzReach.h"
#include "TradeFrame.h"

namespace {

using namespace tradeframe;

template <class T>
std::string Written(const T& r) {
  Writer w;
  Put(w, r);
  return w.Finish(1, 0);
}

template <class T>
std::string Written(const std::vector<T>& list) {
  Writer w;
  PutList(w, list);
  return w.Finish(1, 0);
}

// Decodes one record (or a list) of the body; a whole one reads back the same.
template <class T, bool kList>
void Decode(const char* body, size_t size) {
  Reader rd(body, size);
  std::string first;
  if constexpr (kList) {
    std::vector<T> list;
    if (!GetList(rd, list) || !rd.AtEnd()) return;
    first = Written(list);
  } else {
    T rec;
    if (!Get(rd, rec) || !rd.AtEnd()) return;
    first = Written(rec);
  }
  FuzzReached();
  // the written frame reads back to the same frame
  Reader again(first.data() + kHeadSize, first.size() - kHeadSize);
  std::string second;
  if constexpr (kList) {
    std::vector<T> list;
    if (!GetList(again, list) || !again.AtEnd()) std::abort();
    second = Written(list);
  } else {
    T rec;
    if (!Get(again, rec) || !again.AtEnd()) std::abort();
    second = Written(rec);
  }
  if (second != first) std::abort();
}

void Dispatch(uint16_t kind, const char* body, size_t size) {
  switch (kind >= kAnswerBase ? kind - kAnswerBase : -1) {
    case kEvtStatus: return Decode<T_TradeStatusInfo, false>(body, size);
    case kEvtLogin: return Decode<T_TradeLoginAnswer, false>(body, size);
    case kEvtAccount: return Decode<T_TradeAccountInfo, false>(body, size);
    case kEvtCommodities: return Decode<T_TradeCommodity, true>(body, size);
    case kEvtLimitOrders:
    case kEvtLimitOrdersEx: return Decode<T_TradeLimitOrder, true>(body, size);
    case kEvtClosed: return Decode<T_TradeClosedOrder, true>(body, size);
    case kEvtDetails: return Decode<T_TradePositionDetail, true>(body, size);
    case kEvtSummary: return Decode<T_TradePositionSummary, true>(body, size);
    case kEvtCounterpart: return Decode<T_TradeCounterpartId, true>(body, size);
    case kEvtQuotes: return Decode<T_TradeQuote, true>(body, size);
    case kEvtLogout:
    case kEvtOrder:
    case kEvtCancelLimit:
    case kEvtModifyStop:
    case kEvtCancelStop:
    case kEvtChangePwd:
    case kEvtNotice: return Decode<T_TradeResult, false>(body, size);
    default: break;
  }
  Decode<T_TradeLoginReq, false>(body, size);
  Decode<T_TradeAccountReq, false>(body, size);
  Decode<T_TradeCommodityReq, false>(body, size);
  Decode<T_TradeCounterpartReq, false>(body, size);
  Decode<T_TradePositionReq, false>(body, size);
  Decode<T_TradePositionSummaryReq, false>(body, size);
  Decode<T_TradeQuoteReq, false>(body, size);
  Decode<T_TradeCancelLimitReq, false>(body, size);
  Decode<T_TradeCancelStopReq, false>(body, size);
  Decode<T_TradeChangePwdReq, false>(body, size);
  Decode<T_TradeStopOrderRequest, false>(body, size);
  Decode<T_TradeOpenOrderRequest, false>(body, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(4) << 20)) return 0;
  std::string buf(reinterpret_cast<const char*>(data), size);
  while (!buf.empty()) {
    size_t frame = 0;
    uint16_t kind = 0;
    uint32_t serial = 0;
    const Cut cut = CutFrame(buf, frame, kind, serial);
    if (cut != Cut::Whole) break;
    if (frame < kHeadSize || frame > buf.size()) std::abort();
    Dispatch(kind, buf.data() + kHeadSize, frame - kHeadSize);
    buf.erase(0, frame);
  }
  return 0;
}
