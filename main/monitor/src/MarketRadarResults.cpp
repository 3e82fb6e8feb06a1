// The radar's evaluator thread, its conditions and its results.
#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "Market.h"
#include "MarketRadarCalc.h"
#include "Merch.h"
#include "Sync.h"

namespace {
// Times are compared in whole seconds, so the windows below include a tick stamped exactly at
// their start.
int64_t TickSeconds(const CTick& t) { return t.m_TimeCurrent.m_time.GetTime(); }
int SideDirection(const CTick& t) { return t.m_eTradeDirection == 1 ? -1 : (t.m_eTradeDirection == 2 ? 1 : 0); }
// EvaluatePass goes on to the next queued entry after one of these kinds; another non-zero kind
// ends the pass with that result.
bool Continues(uint32_t kind) { return kind == 512 || kind == 1024 || kind == 4 || kind == 8; }
}  // namespace

// Yields at most one condition per entry. The order of the tests is their priority: 4096 first,
// then 64, 128, 512, 1024, 256, 16, 32, 4, 8 and finally 1 and 2. Moving a block therefore changes
// what is reported when several conditions hold at once. A result with m_uiType 0 means that none
// fired.
T_MarketRadarResult CMarketRadarCalc::Evaluate(const T_CalcMerchData& Entry, const T_MarketRadarParameter& P,
                                               const CGmtTime& Now) {
  const CRealtimePrice& q = Entry.m_Price;
  const float latest = q.m_fPriceNew, prev = q.m_fPricePrevClose, open = q.m_fPriceOpen;
  const float high = q.m_fPriceHigh, low = q.m_fPriceLow, volume = q.m_fVolumeTotal;
  const float turnover = q.m_afExtValues[CRealtimePrice::ExtValueBit(7) - ERPBExtValueFirst];
  const CArray<CTick>& ticks = Entry.m_aTicks;
  // Trailing ticks without volume are passed over, so last is the newest real trade, or -1 if
  // there is none. The tests that index ticks check last first.
  long last = static_cast<long>(ticks.GetSize()) - 1;
  while (last >= 0 && !(ticks[last].m_fVolume > 0)) --last;
  T_MarketRadarResult r;
  r.m_pMerch = Entry.m_pMerch;
  if (last >= 0) r.m_Tick = ticks[last];
  r.m_TimeDetect = Now;
  r.m_TimeTradeDay = Entry.m_TimeTradeDay;
  const float shares = turnover > 0 ? volume / turnover * 100.f : 0.f;
  // With shares at 0 (no turnover figure) nothing counts as big. Otherwise, with shares 1,000,000
  // and a ratio of 0.01, a volume of 20,000 gives 0.02 and passes.
  auto big = [&](float v) { return shares > 0 && v / shares >= P.m_fBigVolRatio; };
  // Requires the bit to be enabled and no earlier condition to have fired; this is what makes the
  // first match win.
  auto on = [&](uint32_t bit) { return (P.m_uiConditions & bit) != 0 && r.m_uiType == 0; };
  auto fire = [&](uint32_t bit, int dir) {
    r.m_uiType = bit;
    r.m_iDirection = dir;
  };
  if (on(4096) && last >= 0 && shares > 0) {
    // The window runs back from the newest trade, not from Now: a range of 5 starts 300 seconds
    // before that trade.
    const int64_t from = TickSeconds(ticks[last]) - static_cast<int64_t>(P.m_iBigVolTimeRange) * 60;
    int count = 0;
    // The scan stops once the count passes the limit. With a limit of 3 the fourth big tick ends
    // the loop and fires; three are not enough.
    for (long i = last; i >= 0 && TickSeconds(ticks[i]) >= from && count <= P.m_iBigVolOverCount; --i)
      if (ticks[i].m_fVolume >= 0 && big(ticks[i].m_fVolume)) ++count;
    if (count > P.m_iBigVolOverCount) fire(4096, 0);
  }
  // The threshold is a fraction of the previous close: from 10 to 10.6 is 0.06, which fires at a
  // limit of 0.05.
  if (on(64) && prev > 0 && latest / prev - 1.f >= P.m_fRiseOverValue) fire(64, 1);
  if (on(128) && prev > 0 && 1.f - latest / prev >= P.m_fFallBelowValue) fire(128, -1);
  // Walks back through the 60 seconds before the newest trade and takes the first match, so the
  // latest one is reported. The result's tick is replaced by the matching one, and the direction
  // comes from that tick's trade side. Callers must make sure last is not -1.
  auto lastMinute = [&](auto pred, uint32_t bit) {
    const int64_t from = TickSeconds(ticks[last]) - 60;
    for (long i = last; i >= 0 && TickSeconds(ticks[i]) >= from; --i)
      if (pred(ticks[i])) {
        r.m_Tick = ticks[i];
        fire(bit, SideDirection(ticks[i]));
        return;
      }
  };
  if (on(512) && last >= 0) lastMinute([&](const CTick& t) { return t.m_fAmount >= P.m_fHugeAmountValue; }, 512);
  if (on(1024) && last >= 0 && shares > 0) lastMinute([&](const CTick& t) { return big(t.m_fVolume); }, 1024);
  if (on(256) && last > 0) {
    // The comparison needs an earlier tick with both volume and price; others are skipped, which
    // also keeps the divisor above zero. A move from 10.00 to 10.30 gives 0.03 and direction 1.
    long k = last - 1;
    while (k >= 0 && !(ticks[k].m_fVolume > 0 && ticks[k].m_fPriceNew > 0)) --k;
    if (k >= 0) {
      const float change = ticks[last].m_fPriceNew / ticks[k].m_fPriceNew - 1.f;
      if (std::fabs(change) >= P.m_fSingleTradeRiseFallValue) fire(256, change > 0 ? 1 : -1);
    }
  }
  const bool prices = prev > 0 && open > 0 && latest > 0;
  // The move since the open is measured against the previous close: with prev 10, open 9.5 and
  // latest 13 it is 0.35, which fires.
  if (on(16) && last >= 0 && prices && (latest - open) / prev >= 0.3f) fire(16, 1);
  if (on(32) && last >= 0 && prices && (latest - open) / prev <= -0.3f) fire(32, -1);
  if (on(4) && prev > 0)
    for (const T_RealtimeLevel& l : q.m_astBuyLevels)
      if (big(l.m_fVolume)) {
        fire(4, 0);
        break;
      }
  if (on(8) && prev > 0)
    for (const T_RealtimeLevel& l : q.m_astSellLevels)
      if (big(l.m_fVolume)) {
        fire(8, 0);
        break;
      }
  // The day's high and low are tested last, so they show up only when no other enabled condition
  // has fired.
  if (on(1) && last >= 2 && prices && latest >= high && latest > prev) fire(1, 1);
  if (on(2) && last >= 2 && prices && latest <= low && latest < prev) fire(2, -1);
  return r;
}

void CMarketRadarCalc::EvaluatorThread() {
  if (!m_hQueueEvent) return;
  // The parameters are copied once per thread run; a later change has no effect on a thread
  // already in its loop.
  const T_MarketRadarCalcParam p = GetParameter();
  if (p.m_aMerchs.GetSize() == 0 || p.m_uiConditions == 0) return;
  while (m_lRunning.load()) {
    // The wait is alertable, so an APC queued to this thread also ends it with a code other than
    // WAIT_OBJECT_0, and the thread leaves.
    if (WaitForSingleObjectEx(m_hQueueEvent, INFINITE, TRUE) != WAIT_OBJECT_0) return;
    // Whoever stops the radar can signal the event to wake the thread; the flag is read again so
    // that no pass starts after that.
    if (!m_lRunning.load()) return;
    EvaluatePass(p);
  }
}

// Hands out the first complete entry in map order and drops the incomplete ones it meets on the
// way. The event is reset under m_lockData when the queue is empty and is left alone while entries
// remain, so a pass that ends early does not hide the rest.
bool CMarketRadarCalc::PopCalcData(T_CalcMerchData& Out) {
  std::lock_guard<std::mutex> g(m_lockData);
  bool taken = false;
  for (auto it = m_mapQueue.begin(); it != m_mapQueue.end();) {
    if (!it->second.IsComplete()) {
      it = m_mapQueue.erase(it);
      continue;
    }
    Out = it->second;
    m_mapQueue.erase(it);
    taken = true;
    break;
  }
  if (m_mapQueue.empty() || !taken) ResetEvent(m_hQueueEvent);
  return taken;
}

// Drains the queue and gathers the results into one batch, published after the loop. An entry that
// meets no condition has its earlier result withdrawn at once, with reason 1.
void CMarketRadarCalc::EvaluatePass(const T_MarketRadarParameter& Param) {
  CMRadarResultMap batch;
  T_CalcMerchData entry;
  while (PopCalcData(entry)) {
    const T_MarketRadarResult r = Evaluate(entry, Param, GetRadarTime());
    if (r.m_uiType == 0) {
      RemoveResult(entry.m_pMerch, 1, nullptr);
      continue;
    }
    batch[r.m_pMerch] = r;
    if (!Continues(r.m_uiType)) break;
  }
  if (!batch.empty()) PublishResults(batch);
}

// ---- results ----

void CMarketRadarCalc::AddListener(CMarketRadarListener* pListener) {
  if (!pListener) return;
  std::lock_guard<std::recursive_mutex> g(m_lockResults);
  if (std::find(m_aListeners.begin(), m_aListeners.end(), pListener) == m_aListeners.end())
    m_aListeners.push_back(pListener);
}

// The lock is held during callbacks, so a removal from another thread waits until the current
// round of calls is over.
void CMarketRadarCalc::RemoveListener(CMarketRadarListener* pListener) {
  std::lock_guard<std::recursive_mutex> g(m_lockResults);
  m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), pListener), m_aListeners.end());
}

// Splits the batch by what is already stored. A merch stored with type 64 and direction 1 goes to
// repeat if it comes again with 64 and 1, and to fresh with 256 and -1. Listeners get fresh with
// flag 0, then repeat with flag 1, and either map may be empty.
void CMarketRadarCalc::PublishResults(const CMRadarResultMap& mapBatch) {
  std::lock_guard<std::recursive_mutex> g(m_lockResults);
  CMRadarResultMap fresh, repeat;
  for (const auto& [merch, r] : mapBatch) {
    auto it = m_mapResults.find(merch);
    const bool same =
        it != m_mapResults.end() && it->second.m_uiType == r.m_uiType && it->second.m_iDirection == r.m_iDirection;
    (same ? repeat : fresh)[merch] = r;
    // Repeats are stored too, so the tick and detection time move on. This must follow the
    // comparison, which needs the old result.
    m_mapResults[merch] = r;
  }
  // The mutex is recursive, so a callback may add or remove listeners; iterating over a copy keeps
  // the loop valid.
  const std::vector<CMarketRadarListener*> listeners = m_aListeners;
  for (CMarketRadarListener* l : listeners) {
    // An exception costs that listener the rest of its own calls, while the others are still
    // served.
    try {
      l->OnRadarResults(fresh, 0);
      l->OnRadarResults(repeat, 1);
    } catch (...) {
    }
  }
}

void CMarketRadarCalc::PublishResult(const T_MarketRadarResult& Result) {
  if (!Result.m_pMerch || Result.m_uiType == 0) return;
  PublishResults({{Result.m_pMerch, Result}});
}

// Listeners hear of a removal only if a result was stored. Reason 1 comes from the evaluator, and
// PurgeStaleResults reports 0. pSkip is left out of the calls; nullptr skips nobody.
void CMarketRadarCalc::RemoveResult(CMerch* pMerch, int iReason, CMarketRadarListener* pSkip) {
  std::lock_guard<std::recursive_mutex> g(m_lockResults);
  if (!m_mapResults.erase(pMerch)) return;
  const std::vector<CMarketRadarListener*> listeners = m_aListeners;
  for (CMarketRadarListener* l : listeners)
    if (l != pSkip) try {
        l->OnRadarResultRemoved(pMerch, iReason);
      } catch (...) {
      }
}

void CMarketRadarCalc::ClearResults(CMarketRadarListener* pSkip) {
  std::lock_guard<std::recursive_mutex> g(m_lockResults);
  m_mapResults.clear();
  const std::vector<CMarketRadarListener*> listeners = m_aListeners;
  for (CMarketRadarListener* l : listeners)
    if (l != pSkip) try {
        l->OnRadarResultsCleared();
      } catch (...) {
      }
}

// Drops results and queued or collecting entries whose trading day differs from their market's
// current one. Entries with no market or an unknown day are kept. The results lock is released
// before m_lockData is taken, so this function never holds both.
void CMarketRadarCalc::PurgeStaleResults(CMarketRadarListener* pSkip) {
  if (!m_pCenter || !IsRunning()) return;
  OnUi([&] {
    // the trading day of each market met, once per purge (markets not judged when unknown)
    std::map<CMarket*, std::pair<bool, int64_t>> days;
    auto dayOf = [&](CMerch* m, int64_t& day) {
      if (!m || !m->m_pMarket) return false;
      auto it = days.find(m->m_pMarket);
      if (it == days.end()) {
        CGmtTime t;
        const bool ok = TradingDayOf(m, t);
        it = days.emplace(m->m_pMarket, std::make_pair(ok, t.GetTime())).first;
      }
      day = it->second.second;
      return it->second.first;
    };
    std::vector<CMerch*> removed;
    {
      std::lock_guard<std::recursive_mutex> g(m_lockResults);
      for (auto it = m_mapResults.begin(); it != m_mapResults.end();) {
        int64_t day = 0;
        if (dayOf(it->first, day) && day != it->second.m_TimeTradeDay.GetTime()) {
          removed.push_back(it->first);
          it = m_mapResults.erase(it);
        } else {
          ++it;
        }
      }
      // Callbacks start after the erase loop, because a listener may re-enter and change
      // m_mapResults, which would spoil the iterator.
      const std::vector<CMarketRadarListener*> listeners = m_aListeners;
      for (CMerch* m : removed)
        for (CMarketRadarListener* l : listeners)
          if (l != pSkip) try {
              l->OnRadarResultRemoved(m, 0);
            } catch (...) {
            }
    }
    std::lock_guard<std::mutex> g(m_lockData);
    for (CMRadarMap* map : {&m_mapQueue, &m_mapCollect})
      for (auto it = map->begin(); it != map->end();) {
        int64_t day = 0;
        if (dayOf(it->first, day) && day != it->second.m_TimeTradeDay.GetTime())
          it = map->erase(it);
        else
          ++it;
      }
    // With nothing left in the queue, a signalled event would wake the evaluator for no work.
    if (m_mapQueue.empty()) ResetEvent(m_hQueueEvent);
  });
}

void CMarketRadarCalc::GetResults(CMRadarResultMap& mapOut, CMarketRadarListener* pSkip) {
  mapOut.clear();
  // The purge comes before the lock and the copy, so the caller's map holds what the purge left.
  PurgeStaleResults(pSkip);
  std::lock_guard<std::recursive_mutex> g(m_lockResults);
  mapOut = m_mapResults;
}

void CMarketRadarCalc::GetResultsSortedByTime(CArray<T_MarketRadarResult>& aOut, CMarketRadarListener* pSkip) {
  aOut.RemoveAll();
  PurgeStaleResults(pSkip);
  std::lock_guard<std::recursive_mutex> g(m_lockResults);
  SortResultsByTime(m_mapResults, aOut);
}

// Binary insertion gives the oldest detection first. Equal times go behind those already there:
// putting 20 into 10, 20, 20 ends at index 3, so ties keep the map's order.
void CMarketRadarCalc::SortResultsByTime(const CMRadarResultMap& mapResults, CArray<T_MarketRadarResult>& aOut) {
  aOut.RemoveAll();
  for (const auto& [merch, r] : mapResults) {
    INT_PTR lo = 0, hi = aOut.GetSize();
    while (lo < hi) {
      const INT_PTR mid = (lo + hi) / 2;
      if (aOut[mid].m_TimeDetect.GetTime() <= r.m_TimeDetect.GetTime())
        lo = mid + 1;
      else
        hi = mid;
    }
    aOut.InsertAt(lo, r);
  }
}

CString CMarketRadarCalc::GetAlarmTypeName(const T_MarketRadarResult& Result) {
  const uint32_t kind = Result.m_uiType;
  if (kind == 0) return CString();
  // Isolates the lowest set bit, so a mask of 6 is named as 2.
  const uint32_t bit = kind & (~kind + 1);
  switch (bit) {
    case 1: return u"今日新高";
    case 2: return u"今日新低";
    case 4: return u"大买挂单";
    case 8: return u"大卖挂单";
    case 16: return u"低开长阳";
    case 32: return u"高开长阴";
    case 64: return u"价幅突破";
    case 128: return u"价幅跌破";
    case 256: return Result.m_iDirection < 0 ? u"单笔异跌" : u"单笔异涨";
    case 512: return u"巨额成交";
    case 1024: return u"大量成交";
    case 4096: return u"连续大量";
    default: return CString();
  }
}
