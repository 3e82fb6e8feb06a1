// The futures tick statistics: each tick of the day classified by the change
// of open interest it made and by its side, counted once and then only the
// new ticks as the day's time and sales grow.
#include <algorithm>

#include "AbsCenterManager.h"
#include "FloatFormat.h"
#include "GridCellSys.h"
#include "IoViewPrice.h"
#include "Language.h"
#include "Market.h"
#include "MarketIOCTimeInfo.h"
#include "Merch.h"
#include "MerchTimeSales.h"
#include "MmiReqQuote.h"

namespace {
// The side that started a deal: a buyer or a seller (the tick's direction).
bool IsBuyer(const CTick& t) { return t.m_eTradeDirection == ETDBuy; }
// Not simply the opposite of IsBuyer: a tick may have neither direction, and GetTickNature treats
// that as a case of its own.
bool IsSeller(const CTick& t) { return t.m_eTradeDirection == ETDSell; }
}  // namespace

// Codes 0 to 7 as GetTickNature returns them. Its code 8, undecided, gives an empty text.
CString GetTickNatureText(int iCode) {
  // clang-format off
  static const char16_t* const kTexts[8][2] = {
    {u"多开", u"IoViewPrice_5314_0"}, {u"多平", u"IoViewPrice_5317_0"}, {u"多换", u"IoViewPrice_5320_0"},
    {u"空开", u"IoViewPrice_5323_0"}, {u"空平", u"IoViewPrice_5326_0"}, {u"空换", u"IoViewPrice_5329_0"},
    {u"双开", u"IoViewPrice_5332_0"}, {u"双平", u"IoViewPrice_5335_0"}};
  // clang-format on
  if (iCode < 0 || iCode > 7) return CString();
  return LgTranslateText(kTexts[iCode][1], kTexts[iCode][0]);
}

bool CIoViewPrice::IsFutureCnMerch(CMerch* pMerch) {
  return pMerch && pMerch->m_pMarket && pMerch->m_pMarket->m_MarketInfo.m_iMarketType == 0;
}

// Gives the tick statistics their starting open interest and reference price. On an early return
// the info of the previous merch or day stays in place.
void CIoViewPrice::InitTradingDayInfo() {
  CMerch* m = GetIoViewMerch();
  CGmtTime now;
  if (!m || !m->m_pMarket || !GetServerTime(now)) return;
  CMarketIOCTimeInfo day;
  if (!m->m_pMarket->GetRecentTradingDay(now, day, *m)) return;
  m_TrendTradingDayInfo.Set(m, day);
  m_TrendTradingDayInfo.RecalcPrice(m);
  m_TrendTradingDayInfo.RecalcHold(m);
}

// Start and End are written on success only.
bool CIoViewPrice::GetTradingDayBounds(CMerch* pMerch, CMsTime& Start, CMsTime& End) {
  CGmtTime now;
  if (!pMerch || !pMerch->m_pMarket || !m_pCenterManager || !GetServerTime(now)) return false;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradingDay(now, day, *pMerch)) return false;
  Start = day.m_TimeInit;
  End = day.m_TimeEnd;
  return true;
}

bool CIoViewPrice::GetTradingDayBounds(CMerch* pMerch, CGmtTime& Start, CGmtTime& End) {
  CMsTime s, e;
  if (!GetTradingDayBounds(pMerch, s, e)) return false;
  Start = s.m_time;
  End = e.m_time;
  return true;
}

// Compares the change of open interest d with the volume v. With v = 10 and open interest going
// from 100 to 104, d is 4: a buyer gives 0, a seller 3. With d = -4 a buyer gives 4, a seller 1.
// The test for zero comes first, so a tick without volume or change is not taken for code 6.
int CIoViewPrice::GetTickNature(const CTick& Tick, float fPrevHold) {
  const float d = Tick.m_fHold - fPrevHold, v = Tick.m_fVolume;
  const bool buyer = IsBuyer(Tick), seller = IsSeller(Tick);
  if (d == 0) return buyer ? 2 : seller ? 5 : 8;
  if (d == v) return 6;
  if (d == -v) return 7;
  if (d >= v) return 8;
  if (d > 0) return buyer ? 0 : seller ? 3 : 8;
  return buyer ? 4 : seller ? 1 : 8;
}

// Splits the volume over the four sums. Every branch adds v in total, and opens minus closes grow
// by d, apart from the tolerance used for undecided ticks.
bool CIoViewPrice::AddFutureTick(const CTick& Tick, float fPrevHold) {
  const double d = static_cast<double>(Tick.m_fHold) - fPrevHold, v = Tick.m_fVolume;
  int code = GetTickNature(Tick, fPrevHold);
  // For an undecided tick the price decides the side: at or above the previous reference price
  // counts as long, below it as short. The comparisons with v and zero are repeated with a
  // tolerance, so d = 0.5 passes as no change.
  if (code == 8) {
    const bool up = Tick.m_fPriceNew >= m_TrendTradingDayInfo.GetPrevReferPrice();
    const float df = static_cast<float>(d), vf = static_cast<float>(v);
    if (CompareFloat(df, vf, 1) == 0)
      code = 6;
    else if (CompareFloat(df, -vf, 1) == 0)
      code = 7;
    else if (df >= -0.9f && df <= 0.9f)
      code = up ? 2 : 5;
    else if (df > 0.9f)
      code = up ? 0 : 3;
    else
      code = up ? 4 : 1;
  }
  switch (code) {
    case 0:
    // One formula serves both codes because d carries its sign. With v = 10, d = 4 adds 7 to the
    // opens and 3 to the closes; d = -4 adds 3 and 7.
    case 1: m_fLongOpen += (v + d) / 2, m_fLongClose += (v - d) / 2; break;
    case 2: m_fLongOpen += v / 2, m_fLongClose += v / 2; break;
    case 3:
    case 4: m_fShortOpen += (v + d) / 2, m_fShortClose += (v - d) / 2; break;
    case 5: m_fShortOpen += v / 2, m_fShortClose += v / 2; break;
    case 6: m_fLongOpen += v / 2, m_fShortOpen += v / 2; break;
    case 7: m_fLongClose += v / 2, m_fShortClose += v / 2; break;
    default: return false;
  }
  return true;
}

// The sums and m_aFutureTicks belong together: the array tells which ticks the sums contain.
// Clearing just one would make the next calculation count ticks twice or miss them.
void CIoViewPrice::ResetFutureTickStats() {
  m_StrTickNature.Empty();
  m_iTickNatureColor = 7;
  m_fLongOpen = m_fLongClose = m_fShortOpen = m_fShortClose = 0;
  m_aFutureTicks.RemoveAll();
}

// True means that the rows may be rewritten, also with zeros when the day has no ticks. False
// means that there was no merch or no trading day to work with.
bool CIoViewPrice::CalcFutureTickStats() {
  CMerch* m = GetIoViewMerch();
  if (!m) return false;
  if (!m->m_pMerchTimeSales || m->m_pMerchTimeSales->m_Ticks.GetSize() == 0) {
    ResetFutureTickStats();
    return true;
  }
  CMsTime start, end;
  if (!GetTradingDayBounds(m, start, end)) {
    ResetFutureTickStats();
    return false;
  }
  const CArray<CTick>& all = m->m_pMerchTimeSales->m_Ticks;
  const long size = static_cast<long>(all.GetSize());
  const long first = CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(all, start);
  // The loop that follows moves last over further ticks not later than end, so ticks sharing the
  // closing time are all included.
  long last = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(all, end);
  while (last >= 0 && last + 1 < size && all[last + 1].m_TimeCurrent <= end) ++last;
  if (first < 0 || last < first || last >= size) {
    ResetFutureTickStats();
    return true;
  }
  const CTick* T = all.GetData() + first;
  const long n = last - first + 1;
  const long mCount = static_cast<long>(m_aFutureTicks.GetSize());
  const CTick* O = m_aFutureTicks.GetData();

  // Number of ticks at the head of the day that the sums already contain. It stays 0, which means
  // a full recount, when few ticks were counted before or no match is found.
  long s = 0;
  if (mCount > 20 && (n >= 10000 || n >= mCount)) {
    const CMsTime& t = O[mCount - 1].m_TimeCurrent;
    long e = CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(T, n, t);
    if (e >= 15 && e < n)
      while (e < n - 1 && T[e + 1].m_TimeCurrent <= t) ++e;
    // Looks for the overlap from the latest candidate backwards, at most 20 times. If 10000 ticks
    // were counted and the list then lost 5 in front and gained 5 at the end, counted ticks 5 to
    // 9999 equal T[0] to T[9994], so s becomes 9995 and the sums keep the 5 lost ticks.
    for (long k = e, tries = 0; k >= 0 && tries < std::min<long>(20, e + 1); --k, ++tries) {
      if (k >= mCount) continue;
      // the last k + 1 counted ticks against the head of the day, field by field
      bool same = true;
      for (long j = 0; j <= k && same; ++j) same = O[mCount - 1 - k + j] == T[j];
      if (same) {
        s = k + 1;
        break;
      }
    }
  }
  // Open interest before the first tick still to be counted; each tick's change is measured from
  // its predecessor.
  float P = 0;
  if (s == 0) {
    ResetFutureTickStats();
    P = m_TrendTradingDayInfo.GetPrevHold();
  } else {
    P = T[s - 1].m_fHold;
  }
  for (long i = s; i < n; ++i) {
    AddFutureTick(T[i], P);
    P = T[i].m_fHold;
  }
  // The shown nature is that of the last tick alone, without the price rule of AddFutureTick. The
  // text can thus be empty although the tick was counted.
  const float Q = n >= 2 ? T[n - 2].m_fHold : m_TrendTradingDayInfo.GetPrevHold();
  m_StrTickNature = GetTickNatureText(GetTickNature(T[n - 1], Q));
  m_iTickNatureColor = IsSeller(T[n - 1]) ? ESCFall : IsBuyer(T[n - 1]) ? ESCRise : ESCKeep;
  // Kept as the reference that the next call matches its list against.
  m_aFutureTicks.SetSize(n);
  std::copy(T, T + n, m_aFutureTicks.GetData());
  return true;
}

void CIoViewPrice::UpdateFutureTickStatRows(bool bRedraw) {
  CMerch* m = GetIoViewMerch();
  // the rows exist in the futures layout only
  if (!m || !m_GridCtrl.GetSafeHwnd() || !IsFutureCnMerch(m) || !IsShowFutureCnTick() ||
      m_eLayout != PriceLayout::Futures)
    return;
  // First statistics row, the same as r + 7 in CreateTable: 18 with five levels, 10 without a
  // ladder. The two calculations must change together.
  const int t = m_bShowBuySellMarket ? 2 * m_iShowBuySellLevels + 8 : 10;
  // The table may have been built before the tick rows were switched on; then there is nothing to
  // write into yet.
  if (m_GridCtrl.GetRowCount() < t + 4) return;
  auto write = [&](int r, int c, const CString& text, int colour) {
    CGridCellBase* cell = m_GridCtrl.GetCell(r, c);
    if (!cell) return;
    cell->SetFormat(0x826);
    cell->SetText(text);
    if (auto* s = dynamic_cast<CGridCellSys*>(cell)) s->SetTextColourIndex(colour);
  };
  write(t, 3, m_StrTickNature, m_iTickNatureColor);
  auto volume = [](double v) { return Float2String(static_cast<float>(v), 0, 1, 0, 0); };
  write(t + 2, 1, volume(m_fLongOpen), ESCVolumn2);
  write(t + 2, 3, volume(m_fLongClose), ESCVolumn2);
  write(t + 3, 1, volume(m_fShortOpen), ESCVolumn2);
  write(t + 3, 3, volume(m_fShortClose), ESCVolumn2);
  for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
    if (auto* s = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(t + 3, c))) s->SetBorderFlags(128, false);
  if (!bRedraw) return;
  // While the view is being sized the values are written but redrawing stays locked.
  if (IsInViewSizing()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  m_GridCtrl.Invalidate();
}

void CIoViewPrice::RequestFutureTickData() {
  CMerch* m = GetIoViewMerch();
  CGmtTime start, end;
  if (!m || !GetTradingDayBounds(m, start, end)) return;
  CMmiReqMerchKLine kline;
  kline.m_iMarketId = m->m_iMarketId;
  kline.m_StrMerchCode = m->m_StrMerchCode;
  kline.m_eKLineType = EKTBDay;
  kline.m_eReqTimeType = ERTYCountBefore;
  // Rounds the closing time down to a multiple of 86400 seconds, the start of its UTC day: 1000000
  // becomes 950400. It reads the stored day info, so InitTradingDayInfo has to run first.
  kline.m_TimeSpecify = CGmtTime(m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose.m_time.GetTime() / 86400 * 86400);
  kline.m_iCount = 2;
  DoRequestViewData(&kline);
  CMmiReqMerchTimeSales sales;
  sales.m_iMarketId = m->m_iMarketId;
  sales.m_StrMerchCode = m->m_StrMerchCode;
  sales.m_eReqTimeType = ERTYTimeRange;
  sales.m_TimeStart = start;
  sales.m_TimeEnd = end;
  DoRequestViewData(&sales);
  CMmiReqRealtimeTick tick;
  tick.m_iMarketId = m->m_iMarketId;
  tick.m_StrMerchCode = m->m_StrMerchCode;
  DoRequestViewData(&tick);
  CArray<CSmartAttendMerch, CSmartAttendMerch&> attended;
  // Works on a copy and sets the whole list back. The new kinds are or-ed in, so those already
  // attended for the merch remain.
  attended.Copy(GetAttendMerchs());
  for (INT_PTR i = 0; i < attended.GetSize(); ++i)
    if (attended[i].m_pMerch == m) attended[i].m_uiDataKinds |= 0x2E;
  SetAttendMerchs(attended);
}

void CIoViewPrice::OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != GetIoViewMerch() || !IsFutureCnMerch(pMerch) || !IsShowFutureCnTick()) return;
  if (CalcFutureTickStats()) UpdateFutureTickStatRows(true);
}

// Acts only as long as the previous open interest is still 0, and ignores later updates once it is
// known.
void CIoViewPrice::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != GetIoViewMerch() || !IsFutureCnMerch(pMerch) || m_TrendTradingDayInfo.GetPrevHold() != 0)
    return;
  const float before = m_TrendTradingDayInfo.GetPrevHold();
  m_TrendTradingDayInfo.RecalcHold(pMerch);
  m_TrendTradingDayInfo.RecalcPrice(pMerch);
  if (m_TrendTradingDayInfo.GetPrevHold() != before) {
    // The first tick was measured against 0, so its whole open interest looked like a change.
    // Without the reset the next calculation would resume after the counted ticks and keep that
    // error.
    ResetFutureTickStats();
    OnVDataMerchTimeSalesUpdate(pMerch, 0);
  }
}
