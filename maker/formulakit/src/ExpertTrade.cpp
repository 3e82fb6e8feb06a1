/*
 * Scans stored K-line bars for buy signals under one of five rules and keeps the times of the bars
 * that fire. Both UpdateAll forms end in Run, which drops the old points and rescans the whole
 * series, so a rule can be switched without passing the bars again. The functions at the end stand
 * apart: they tell whether a day is the last trading day of its month, quarter or year.
 */
#include "ExpertTrade.h"

#include "Market.h"
#include "Merch.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kExpertDay = 86400;

// Keeps a running sum, dropping the bar that leaves the window. Early bars average what there is:
// with n = 5, bar 2 divides by 3.
std::vector<double> ExpertAverage(const CArray<CKLine>& k, int n, bool volume) {
  std::vector<double> out(static_cast<size_t>(k.GetSize()), 0.0);
  double sum = 0.0;
  for (INT_PTR i = 0; i < k.GetSize(); ++i) {
    sum += volume ? k[i].m_fVolume : k[i].m_fPriceClose;
    if (i >= n) sum -= volume ? k[i - n].m_fVolume : k[i - n].m_fPriceClose;
    out[static_cast<size_t>(i)] = sum / static_cast<double>(std::min<INT_PTR>(i + 1, n));
  }
  return out;
}

std::vector<double> ExpertEma(const CArray<CKLine>& k, int n) {
  std::vector<double> out(static_cast<size_t>(k.GetSize()), 0.0);
  for (INT_PTR i = 0; i < k.GetSize(); ++i)
    out[static_cast<size_t>(i)] =
        i == 0 ? k[i].m_fPriceClose : (2.0 * k[i].m_fPriceClose + (n - 1) * out[static_cast<size_t>(i - 1)]) / (n + 1);
  return out;
}

// Equal values on the bar before still count as below, so a touch followed by a rise is a cross.
bool CrossesAbove(const std::vector<double>& a, const std::vector<double>& b, size_t i) {
  return i > 0 && a[i] > b[i] && a[i - 1] <= b[i - 1];
}

// The calendar day (the market's day count, as its trading-day list keeps it)
// of a time, and whether that unit (month 1, quarter 3, year 12) holds a
// later day that trades.
bool LastTradeDayIn(const CGmtTime& Time, const CMerch* pMerch, int iMonths) {
  // The double remainder rounds down for negative times too: -1 gives -86400.
  const int64_t day = Time.GetTime() - ((Time.GetTime() % kExpertDay) + kExpertDay) % kExpertDay;
  auto unitOf = [iMonths](int64_t t) {
    const CGmtTime g(t);
    // Numbers the unit by its first month: with iMonths 3, May gives year * 12 + 3, as do April
    // and June.
    return g.GetYear() * 12 + (g.GetMonth() - 1) / iMonths * iMonths;
  };
  const int unit = unitOf(day);
  if (pMerch && pMerch->m_pMarket) {
    const CArray<DWORD>& days = pMerch->m_pMarket->m_MarketInfo.m_aRecentTradingDays;
    // The first listed day after this one decides, which relies on the list being in ascending
    // order. With none later, weekdays stand in for trading days below.
    for (INT_PTR i = 0; i < days.GetSize(); ++i)
      if (static_cast<int64_t>(days[i]) > day) return unitOf(static_cast<int64_t>(days[i])) != unit;
  }
  for (int64_t d = day + kExpertDay; unitOf(d) == unit; d += kExpertDay) {
    const int wd = CGmtTime(d).GetDayOfWeek();
    if (wd >= 2 && wd <= 6) return false;  // Monday to Friday
  }
  return true;
}

}  // namespace

CExpertTrade::CExpertTrade(int iType, float fCircStock)
    : m_iType(iType >= EETTMaCross && iType <= EETTTurnover ? iType : EETTMaCross), m_fCircStock(fCircStock) {}

CString CExpertTrade::GetTradeString(int iType) {
  switch (iType) {
    case EETTMaCross: return u"均线交叉专家";
    case EETTMacd: return u"MACD专家";
    case EETTKdj: return u"KDJ专家";
    case EETTBreak: return u"放量突破专家";
    case EETTTurnover: return u"换手率专家";
    default: return CString();
  }
}

void CExpertTrade::UpdateAll(const CArray<CKLine>& aKLines) {
  m_aKLines.Copy(aKLines);
  Run();
}

void CExpertTrade::UpdateAll(int iType) {
  // An unknown type keeps the current rule, where the constructor falls back to EETTMaCross.
  if (iType >= EETTMaCross && iType <= EETTTurnover) m_iType = iType;
  Run();
}

void CExpertTrade::Run() {
  m_aPoints.RemoveAll();
  const CArray<CKLine>& k = m_aKLines;
  const size_t n = static_cast<size_t>(k.GetSize());
  std::vector<bool> buy(n, false);
  switch (m_iType) {
    case EETTMaCross: {
      const auto fast = ExpertAverage(k, 5, false), slow = ExpertAverage(k, 20, false);
      // From bar 20 on, the bar before also has a full 20-bar average.
      for (size_t i = 20; i < n; ++i) buy[i] = CrossesAbove(fast, slow, i);
      break;
    }
    case EETTMacd: {
      const auto e12 = ExpertEma(k, 12), e26 = ExpertEma(k, 26);
      std::vector<double> dif(n), dea(n);
      for (size_t i = 0; i < n; ++i) {
        dif[i] = e12[i] - e26[i];
        dea[i] = i == 0 ? dif[i] : (2.0 * dif[i] + 8.0 * dea[i - 1]) / 10.0;
      }
      for (size_t i = 26; i < n; ++i) buy[i] = CrossesAbove(dif, dea, i) && dif[i] < 0.0;
      break;
    }
    case EETTKdj: {
      std::vector<double> kk(n), dd(n);
      for (size_t i = 0; i < n; ++i) {
        float hi = k[i].m_fPriceHigh, lo = k[i].m_fPriceLow;
        for (size_t j = i >= 8 ? i - 8 : 0; j < i; ++j) {
          hi = std::max(hi, k[j].m_fPriceHigh);
          lo = std::min(lo, k[j].m_fPriceLow);
        }
        // A flat window has no range to divide by and counts as the middle, 50.
        const double rsv = hi > lo ? (k[i].m_fPriceClose - lo) / (hi - lo) * 100.0 : 50.0;
        kk[i] = ((i == 0 ? 50.0 : kk[i - 1]) * 2.0 + rsv) / 3.0;
        dd[i] = ((i == 0 ? 50.0 : dd[i - 1]) * 2.0 + kk[i]) / 3.0;
      }
      for (size_t i = 9; i < n; ++i) buy[i] = CrossesAbove(kk, dd, i) && kk[i] < 20.0;
      break;
    }
    case EETTBreak: {
      const auto vol5 = ExpertAverage(k, 5, true);
      for (size_t i = 20; i < n; ++i) {
        float top = 0.f;
        for (size_t j = i - 20; j < i; ++j) top = std::max(top, k[j].m_fPriceClose);
        // The average ends at the bar before, so a surge does not raise its own yardstick: after
        // an average of 1000 it takes 2000.
        buy[i] = k[i].m_fPriceClose > top && k[i].m_fVolume >= 2.0 * vol5[i - 1];
      }
      break;
    }
    case EETTTurnover:
      // Without a positive stock figure there is no ratio to form, so this rule gives no points.
      if (m_fCircStock <= 0.f) break;
      for (size_t i = 1; i < n; ++i) {
        const float prev = k[i - 1].m_fPriceClose;
        buy[i] = prev > 0.f && k[i].m_fVolume / m_fCircStock >= 0.05f && k[i].m_fPriceClose >= prev * 1.03f;
      }
      break;
  }
  for (size_t i = 0; i < n; ++i)
    if (buy[i]) m_aPoints.Add(k[static_cast<INT_PTR>(i)].m_TimeCurrent);
}

BOOL BeLastTradeDayInaMounth(const CGmtTime& Time, const CMerch* pMerch) { return LastTradeDayIn(Time, pMerch, 1); }
BOOL BeLastTradeDayInaQuarter(const CGmtTime& Time, const CMerch* pMerch) { return LastTradeDayIn(Time, pMerch, 3); }
BOOL BeLastTradeDayInaYear(const CGmtTime& Time, const CMerch* pMerch) { return LastTradeDayIn(Time, pMerch, 12); }
