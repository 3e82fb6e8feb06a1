// Feeding realtime quotes into bar series and finding merchs, each beside a
// baseline of the same run: a copy of the quote, and a linear scan by
// trading code.
#include "MerchKLineNode.h"
#include "MerchManager.h"
#include "RealtimePrice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Session bounds are minutes since midnight with the last minute included: 570 to 689 is 09:30 to
// 11:29, and 780 to 899 is 13:00 to 14:59. The size test fills the list on the first call, and
// later calls return the same object.
CArray<T_OpenCloseTime>& Sessions() {
  static CArray<T_OpenCloseTime> sessions;
  if (sessions.GetSize() == 0) {
    sessions.Add(T_OpenCloseTime{570, 689});
    sessions.Add(T_OpenCloseTime{780, 899});
  }
  return sessions;
}

// Quotes every 3 seconds through the trading minutes of consecutive days.
std::vector<CRealtimePrice> Quotes(size_t count) {
  std::vector<CRealtimePrice> quotes;
  quotes.reserve(count);
  int64_t day = CGmtTime(2024, 1, 2, 0, 0, 0).GetTime();
  while (quotes.size() < count) {
    // A full day gives 240 trading minutes of 20 quotes, 4,800 in all, so 200,000 quotes run into
    // a 42nd day. Days are calendar days, weekends included. The size test here stops partway
    // through a day.
    for (int s = 570 * 60; s < 900 * 60 && quotes.size() < count; s += 3) {
      if (s >= 690 * 60 && s < 780 * 60) continue;
      CRealtimePrice q;
      q.m_iMarketId = 1;
      q.m_StrMerchCode = u"600000";
      q.m_uiTradeFlag = 1;
      q.m_TimeCurrent = CMsTime(CGmtTime(day + s));
      // The size before the push is this quote's index, so the price cycles from 10.00 to 10.19
      // and stays between the fixed low of 1 and high of 100.
      q.m_fPriceNew = 10.f + (float)(quotes.size() % 20) * 0.01f;
      q.m_fPriceOpen = 10.f;
      q.m_fPriceHigh = 100.f;
      q.m_fPriceLow = 1.f;
      q.m_fPriceAvg = 10.f;
      q.m_fVolumeCur = 100.f;
      q.m_fVolumeTotal = 1e6f;
      q.m_fAmountTotal = 1e7f;
      quotes.push_back(q);
    }
    day += 86400;
  }
  return quotes;
}

const size_t KQuotes = 200000;

void BM_QuoteCopy(benchmark::State& state) {
  // Static because the library may call this function several times while it settles the iteration
  // count; the quotes are built once, ahead of the timed loop.
  static const std::vector<CRealtimePrice> quotes = Quotes(KQuotes);
  CRealtimePrice held;
  size_t i = 0;
  for (auto _ : state) {
    held = quotes[i];
    if (++i == quotes.size()) i = 0;
    benchmark::DoNotOptimize(held.m_fPriceNew);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuoteCopy);

void BM_ProcessRealtimePrice(benchmark::State& state) {
  static const std::vector<CRealtimePrice> quotes = Quotes(KQuotes);
  CMerchKLineNode node;
  node.m_eKLineTypeBase = (E_KLineTypeBase)state.range(0);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(node.ProcessRealtimePrice(480, Sessions(), quotes[i]));
    if (++i == quotes.size()) {
      // Starting over takes the time back to the first day, so the bars are dropped to let the
      // next pass build its series from empty again. The timer is paused to keep the clearing out
      // of the figure.
      i = 0;
      state.PauseTiming();
      node.m_KLines.RemoveAll();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  // Bars held since the last clearing, not a total: 250,000 iterations leave those of the last
  // 50,000 quotes, and an exact multiple of 200,000 leaves 0.
  state.counters["bars"] = (double)node.m_KLines.GetSize();
}
BENCHMARK(BM_ProcessRealtimePrice)
    ->ArgName("type")
    ->Arg(EKTBMinute)
    ->Arg(EKTB5Min)
    ->Arg(EKTBHour)
    ->Arg(EKTBDay)
    ->Arg(EKTBMonth);

// 20,000 merchs in 4 markets of 2 breeds.
struct Tree {
  Tree() {
    for (int b = 0; b < 2; ++b) {
      CBreed* breed = new CBreed();
      breed->m_iBreedId = b + 1;
      breed->m_iShowId = b;
      for (int m = 0; m < 2; ++m) {
        CMarket* market = new CMarket(*breed);
        market->m_MarketInfo.m_iMarketId = (b * 2 + m + 1) * 1000;
        market->m_MarketInfo.m_iShowId = m;
        for (int k = 0; k < 5000; ++k) {
          char code[16];
          // Codes do not repeat across markets: b = 1, m = 0, k = 3 gives "200021" in market 3000,
          // and the largest k adds 34,993, below the 100,000 between markets.
          std::snprintf(code, sizeof(code), "%06d", (b * 2 + m) * 100000 + k * 7);
          CMerchInfo info;
          info.m_iMarketId = market->m_MarketInfo.m_iMarketId;
          info.m_StrMerchCode = code;
          info.m_StrTradeCode = code;
          market->AddMerch(info);
          // codes and markets grow together, so one index gives a code and the market that holds
          // it.
          codes.push_back(CString(code));
          markets.push_back(info.m_iMarketId);
        }
        breed->AddMarket(market);
      }
      manager.AddBreed(breed);
    }
  }
  CMerchManager manager;
  std::vector<CString> codes;
  std::vector<long> markets;
};

Tree& TheTree() {
  static Tree tree;
  return tree;
}

void BM_FindTradeMerchLinear(benchmark::State& state) {
  Tree& tree = TheTree();
  size_t i = 0;
  CMerch* merch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree.manager.FindTradeMerch(tree.codes[i], tree.markets[i], merch));
    // 7919 shares no factor with 20,000, so the index visits every merch once before repeating (0,
    // 7919, 15838, 3757), and the scan's cost averages over near and far positions.
    i = (i + 7919) % tree.codes.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindTradeMerchLinear);

void BM_FindMerchInMarket(benchmark::State& state) {
  Tree& tree = TheTree();
  size_t i = 0;
  CMerch* merch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree.manager.FindMerch(tree.codes[i], tree.markets[i], merch));
    // The same stride as in the linear benchmark, so both look up the same sequence of merchs.
    i = (i + 7919) % tree.codes.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindMerchInMarket);

void BM_FindMerchAnyMarket(benchmark::State& state) {
  Tree& tree = TheTree();
  size_t i = 0;
  CMerch* merch;
  for (auto _ : state) {
    // No market id is given here; as the codes are distinct, each still names a single merch.
    benchmark::DoNotOptimize(tree.manager.FindMerch(tree.codes[i], merch));
    i = (i + 7919) % tree.codes.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindMerchAnyMarket);

}  // namespace
