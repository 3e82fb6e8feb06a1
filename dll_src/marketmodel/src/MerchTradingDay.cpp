// The trading calendar as a merch sees it.
#include "Merch.h"

#include "Market.h"
#include "MerchClientTradeTimeInfo.h"
#include "MerchKLineNode.h"
#include "RealtimePrice.h"

bool CMerch::UsesOwnTimetable() const {
  return m_iTradeTimeId > 0 && CMerchClientTradeTimeInfo::m_aClientTradeTimeInfo.GetSize() > 0;
}

// Sessions and dayStart come out as absolute seconds, built either from the market's daily minutes
// or from the merch's own timetable. If the latter has no day for t, the result is 0 with dayStart
// -1 and no sessions.
unsigned long CMerch::GetOCTime(long t, long& dayStart, CArray<T_OpenCloseTime>& sessions) const {
  dayStart = -1;
  sessions.RemoveAll();
  const CMarketInfo& market = m_pMarket->m_MarketInfo;
  if (!UsesOwnTimetable()) {
    CGmtTime midnight((int64_t)t);
    SaveDay(midnight);
    int64_t d = midnight.GetTime();
    const int64_t a = market.m_iInitializePerDay;
    // A negative start puts the day's beginning on the evening before. With a = -240, a time of
    // 21:00 is past 20:00 and belongs to the next date, so d moves on one day.
    if (a < 0 && (int64_t)t >= d + 86400 + 60 * a) d += 86400;
    dayStart = (long)(d + 60 * a);
    for (INT_PTR i = 0; i < market.m_aOCTimes.GetSize(); ++i) {
      T_OpenCloseTime oc;
      oc.m_iTimeOpen = (int32_t)(d + 60 * (int64_t)market.m_aOCTimes[i].m_iTimeOpen);
      oc.m_iTimeClose = (int32_t)(d + 60 * (int64_t)market.m_aOCTimes[i].m_iTimeClose);
      sessions.Add(oc);
    }
    return 1;
  }
  CMarketIOCTimeInfo info;
  if (!m_pMarket->GetSpecialTradingDayTime(CGmtTime((int64_t)t), info, *this)) return 0;
  dayStart = (long)info.m_TimeInit.m_time.GetTime();
  // Opens and closes alternate in the list; an open without its close at the end is left out.
  for (INT_PTR i = 0; i + 1 < info.m_aOCTimes.GetSize(); i += 2) {
    T_OpenCloseTime oc;
    oc.m_iTimeOpen = (int32_t)info.m_aOCTimes[i].GetTime();
    oc.m_iTimeClose = (int32_t)info.m_aOCTimes[i + 1].GetTime();
    sessions.Add(oc);
  }
  return 1;
}

unsigned long CMerch::DoesNeedPushPrice(const CGmtTime& now) const {
  if (m_pRealtimePrice == nullptr) return 1;
  return DoesNeedPushTick(now);
}

unsigned long CMerch::DoesNeedPushTick(const CGmtTime& now) const {
  CMarketIOCTimeInfo info;
  // Pushes are needed until 4 minutes after the close: with a 15:00 close, 15:03:59 gives 1 and
  // 15:04:00 gives 0. An unknown trading day also gives 1.
  if (m_pMarket->GetRecentTradingDay(now, info, *this) &&
      now.GetTime() - info.m_TimeClose.m_time.GetTime() >= 4 * 60)
    return 0;
  return 1;
}

unsigned long CMerch::DoesNeedPushLevel2(const CGmtTime& now) const { return DoesNeedPushTick(now); }

namespace {

struct T_DayReference {
  float m_fPrevClose = 0.f;
  float m_fPrevRef = 0.f;
  float m_fPrevHold = 0.f;
};

// Futures markets (types 0, 2, 5) refer to the previous day's settlement, its average price; any
// other merch to its close, as its quote does.
float BarReference(const CMarket& market, const CKLine& bar) {
  const int type = market.m_MarketInfo.m_iMarketType;
  return type == 0 || type == 2 || type == 5 ? bar.m_fPriceAvg : bar.m_fPriceClose;
}

}  // namespace

// The reference values of the trading day of t: from the realtime quote when
// it belongs to that day, else from the day bars.
static unsigned long GetDayReference(const CMerch& merch, const CGmtTime& t, T_DayReference& out) {
  const CMarket& market = *merch.m_pMarket;
  const CRealtimePrice* quote = merch.m_pRealtimePrice;
  if (quote != nullptr) {
    const CGmtTime quoteTime = quote->m_TimeCurrent.m_time;
    // Quick first test: less than 24 hours apart in either direction. The two can still lie in
    // different trading days, which the window below decides.
    if ((quoteTime - t).GetDays() == 0) {
      const int m = market.m_MarketInfo.m_iInitializePerDay;
      // A fixed past date serves as anchor; its time of day lines the 24-hour windows up with the
      // market's day start. For m = 360, 05:00 belongs to the window that began at 06:00 the day
      // before.
      const CGmtTime base(2008, 8, 8, m / 60, m % 60, 0);
      const int64_t days = (t - base).GetDays();
      const int64_t windowStart = base.GetTime() + days * 86400;
      const int64_t q = quoteTime.GetTime();
      if (windowStart <= q && q <= windowStart + 86399) {
        out.m_fPrevClose = quote->m_fPricePrevClose;
        out.m_fPrevRef = quote->GetPreSettle();
        out.m_fPrevHold = quote->m_fHoldPrev;
        return 1;
      }
    }
  }

  long index;
  CMerchKLineNode* node;
  if (!merch.FindMerchKLineNode(EKTBDay, index, node)) return 0;
  const CArray<CKLine>& bars = node->m_KLines;
  CGmtTime midnight = t;
  SaveDay(midnight);
  // An exact match is wanted, as a nearest bar could be of another day.
  const long k = CMerchKLineNode::QuickFindKLineByTime(bars, midnight, 0);
  if (k > 0) {
    out.m_fPrevClose = bars[k - 1].m_fPriceClose;
    out.m_fPrevRef = BarReference(market, bars[k - 1]);
    out.m_fPrevHold = bars[k - 1].m_fHold;
    return 1;
  }
  // The oldest bar has no predecessor, so its own open stands in for both prices.
  if (k == 0) {
    out.m_fPrevClose = out.m_fPrevRef = bars[0].m_fPriceOpen;
    out.m_fPrevHold = 0.f;
    return 1;
  }

  unsigned long hasPrev, hasCur, hasNext;
  CMarketIOCTimeInfo prev, cur, next;
  // The day of t has no bar: the calendar names the previous trading day, and that day's bar must
  // exist.
  if (!market.GetRecent3TradingDay(t, hasPrev, prev, hasCur, cur, hasNext, next, merch) || !hasPrev) return 0;
  CGmtTime prevDay = prev.m_TimeInit.m_time;
  SaveDay(prevDay);
  const long j = CMerchKLineNode::QuickFindKLineByTime(bars, prevDay, 0);
  if (j < 0) return 0;
  out.m_fPrevClose = market.m_MarketInfo.m_iMarketType != 0 ? bars[j].m_fPriceClose : bars[j].m_fPriceAvg;
  out.m_fPrevRef = BarReference(market, bars[j]);
  out.m_fPrevHold = bars[j].m_fHold;
  return 1;
}

unsigned long CMerch::GetSpecialDayPrice(const CGmtTime& t, float& prevClose, float& prevRef) const {
  // Zeroed first, so a caller that ignores a 0 result reads 0, not old values.
  prevClose = prevRef = 0.f;
  T_DayReference ref;
  if (!GetDayReference(*this, t, ref)) return 0;
  prevClose = ref.m_fPrevClose;
  prevRef = ref.m_fPrevRef;
  return 1;
}

unsigned long CMerch::GetSpecialDayHold(const CGmtTime& t, float& prevHold) const {
  prevHold = 0.f;
  T_DayReference ref;
  if (!GetDayReference(*this, t, ref)) return 0;
  prevHold = ref.m_fPrevHold;
  return 1;
}
