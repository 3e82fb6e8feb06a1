// Small builders shared by the market model tests.
#pragma once

#include "GmtTime.h"
#include "KLine.h"
#include "OpenCloseTime.h"
#include "Containers.h"

#include <initializer_list>
#include <utility>

namespace modeltest {

// Seconds of GMT calendar fields.
inline int64_t Gmt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return CGmtTime(y, mo, d, h, mi, s).GetTime();
}

// Clock time as minutes past midnight, the unit of session times: Minute(9, 30) is 570.
inline int Minute(int h, int m) { return h * 60 + m; }

// Takes {open, close} pairs in minutes from midnight of the trading day. The close is the last
// minute still traded, so {570, 689} covers 120 minutes, and a negative minute lies on the evening
// before: -180 is 21:00.
inline CArray<T_OpenCloseTime> Sessions(std::initializer_list<std::pair<int, int>> minutes) {
  CArray<T_OpenCloseTime> out;
  for (const auto& [open, close] : minutes) {
    T_OpenCloseTime oc;
    oc.m_iTimeOpen = open;
    oc.m_iTimeClose = close;
    out.Add(oc);
  }
  return out;
}

// 09:30-11:29 and 13:00-14:59 (last minutes), the day starting at 08:00.
inline CArray<T_OpenCloseTime> StockSessions() { return Sessions({{570, 689}, {780, 899}}); }
const long KStockDayStart = 480;

// An amount of 0 means "derive it": price 10 with volume 5 gives 50. A bar with zero amount
// therefore has to be set by hand afterwards.
inline CKLine Bar(int64_t t, float price, float volume = 1.f, float amount = 0.f) {
  CKLine bar;
  bar.m_TimeCurrent = CGmtTime(t);
  bar.m_fPriceOpen = bar.m_fPriceClose = bar.m_fPriceAvg = bar.m_fPriceHigh = bar.m_fPriceLow = price;
  bar.m_fVolume = volume;
  bar.m_fAmount = amount == 0.f ? price * volume : amount;
  return bar;
}

// Builds on the one-price overload, so the amount is open * volume. The average is the middle of
// high and low: high 11 and low 9 give 10, whatever the close.
inline CKLine Bar(int64_t t, float open, float high, float low, float close, float volume) {
  CKLine bar = Bar(t, open, volume);
  bar.m_fPriceHigh = high;
  bar.m_fPriceLow = low;
  bar.m_fPriceClose = close;
  bar.m_fPriceAvg = (high + low) / 2;
  return bar;
}

// One-minute bars stamped with the end of each trading minute of a stock day.
inline CArray<CKLine> StockMinuteBars(int y, int mo, int d) {
  CArray<CKLine> bars;
  float price = 10.f;
  // The stamps run one minute behind the session minutes: minute 570 ends at 571. The price rises
  // before each bar is built, so the first bar costs about 10.01 and no two neighbours are equal.
  for (int m = 571; m <= 690; ++m) bars.Add(Bar(Gmt(y, mo, d) + m * 60, price += 0.01f));
  for (int m = 781; m <= 900; ++m) bars.Add(Bar(Gmt(y, mo, d) + m * 60, price += 0.01f));
  return bars;
}

}  // namespace modeltest

#include "Breed.h"
#include "Market.h"
#include "Merch.h"

namespace modeltest {

// A breed with one market of the given sessions holding one merch "600000".
struct CTestMarket {
  explicit CTestMarket(long dayStart = KStockDayStart, CArray<T_OpenCloseTime> sessions = StockSessions(),
                       int marketId = 1) {
    m_pMarket = new CMarket(m_Breed);
    m_pMarket->m_MarketInfo.m_iMarketId = marketId;
    m_pMarket->m_MarketInfo.m_iInitializePerDay = (int32_t)dayStart;
    m_pMarket->m_MarketInfo.m_aOCTimes.Copy(sessions);
    m_Breed.m_iBreedId = 1;
    m_Breed.AddMarket(m_pMarket);
    CMerchInfo info;
    info.m_iMarketId = marketId;
    info.m_StrMerchCode = _T("600000");
    m_pMarket->AddMerch(info);
    m_pMerch = m_pMarket->m_MerchsPtr[0];
  }
  // Replaces the whole list. The days are midnights in GMT seconds, given in ascending order by
  // the tests.
  void SetTradingDays(std::initializer_list<int64_t> days) {
    m_pMarket->m_MarketInfo.m_aRecentTradingDays.RemoveAll();
    for (int64_t d : days) m_pMarket->m_MarketInfo.m_aRecentTradingDays.Add((DWORD)d);
  }

  CBreed m_Breed;
  CMarket* m_pMarket;
  CMerch* m_pMerch;
};

}  // namespace modeltest
