// The minute trend's chart side: the time axis, the value ranges and price
// axes, the minute series of the main and overlaid merchs, the flat minutes
// before the first trade and the drawing around the regions' curves.
#include <algorithm>
#include <cmath>

#include "AbsCenterManager.h"
#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "IndexCurves.h"
#include "IndexParam.h"
#include "IoViewTrend.h"
#include "Language.h"
#include "Market.h"
#include "MemDCEx.h"
#include "MerchKLineNode.h"
#include "NodeSequence.h"
#include "PriceToAxisYObject.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"

namespace {

constexpr COLORREF kLatestLineColor = 0xFD9930;
constexpr COLORREF kDateTextColor = 0x817C7D;
constexpr int64_t kMinute = 60;

// One point of the time axis: its minute and where it stands.
struct T_TrendPoint {
  int64_t time = 0;
  int day = 0;  // 0 = newest
  int session = 0;
  bool sessionFirst = false;  // the first point of its session
  int64_t sessionOpen = 0;
};

// The sessions of a day as absolute seconds, each from its open to its
// close. The market keeps a session's last trading minute (14:59 for a
// session that closes at 15:00); the trend counts the closing minute too.
std::vector<std::pair<int64_t, int64_t>> Sessions(const CMarketIOCTimeInfo& Day) {
  std::vector<std::pair<int64_t, int64_t>> out;
  // The times come in open and close pairs; an odd time left at the end is ignored.
  for (INT_PTR i = 0; i + 1 < Day.m_aOCTimes.GetSize(); i += 2)
    out.emplace_back(Day.m_aOCTimes[i].GetTime(), Day.m_aOCTimes[i + 1].GetTime() + kMinute);
  return out;
}

// The session a time lies in: from its start (the day's first time for the
// first session) up to the next session's open; -1 before the first.
int SessionAt(const CMarketIOCTimeInfo& Day, const std::vector<std::pair<int64_t, int64_t>>& s, int64_t now,
              int64_t& start) {
  for (size_t i = 0; i < s.size(); ++i) {
    const int64_t from = i == 0 ? Day.m_TimeInit.m_time.GetTime() : s[i].first;
    // A break belongs to the session before it, so at lunch the morning's index is returned. The
    // last session has no upper end and is still returned after the close.
    if (from <= now && (i + 1 == s.size() || now < s[i + 1].first)) {
      start = from;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The minute points of a day: (close - open) / 60 + 1 per session.
long TrendUnitCount(const CMarketIOCTimeInfo& Day) {
  // The closing minute is counted, so 09:30 to 11:30 gives 7200 / 60 + 1 = 121 points, the same
  // number DayPoints produces for that session.
  long n = 0;
  for (const auto& [open, close] : Sessions(Day)) n += long((close - open) / kMinute + 1);
  return n;
}

// The points of one day: each session minute by minute, a later session's
// first point at the previous close + 60 s, then from its open + 60 s.
void DayPoints(const CMarketIOCTimeInfo& Day, int iDay, std::vector<T_TrendPoint>& aOut) {
  const auto s = Sessions(Day);
  for (size_t k = 0; k < s.size(); ++k) {
    const auto [open, close] = s[k];
    for (int64_t t = open; t <= close; t += kMinute) {
      T_TrendPoint p;
      // With a morning close of 11:30 and an afternoon open of 13:00, the afternoon's points run
      // 11:31, 13:01, 13:02. FillMinuteSeries writes its bars at the same times within a day, so a
      // change here has to be made there as well.
      p.time = (k > 0 && t == open) ? s[k - 1].second + kMinute : t;
      p.day = iDay;
      p.session = int(k);
      p.sessionFirst = t == open;
      p.sessionOpen = open;
      aOut.push_back(p);
    }
  }
}

// The test of v comes first and keeps a zero interval from reaching the modulo.
bool IsMultiple(int64_t t, int64_t v) { return v > 0 && t % v == 0; }

// Only horizontal and vertical lines are meant: when the two y differ, x2 is ignored and the line
// is vertical at x1. Both end pixels are included, hence the + 1 in the lengths.
void SolidLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF c) {
  if (y1 == y2)
    pDC->FillSolidRect(std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, c);
  else
    pDC->FillSolidRect(x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, c);
}

// Sets every second pixel beginning at the smaller coordinate, with the same horizontal or
// vertical rule as SolidLine.
void DotLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF c) {
  if (y1 == y2)
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); x += 2) pDC->SetPixel(x, y1, c);
  else
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); y += 2) pDC->SetPixel(x1, y, c);
}

}  // namespace

// ---- time axis ----

CRect CIoViewTrend::GetTimeAxisRect() const {
  if (!m_pRegionMain) return CRect();
  CRect r = m_pRegionMain->GetRectCurves();
  // One pixel is taken off each side, so the first and last minutes do not fall on the region's
  // border.
  r.DeflateRect(1, 1);
  return r;
}

// Works in three steps: collect the minute points for the mode in force, give each a column of
// pixels, then choose which points get a division and a label. Both arrays stay empty when the
// result is false, which happens without a main merch, without its trading day or, in session
// mode, without a current session.
bool CIoViewTrend::CalcTimeAxis(CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  aNodes.RemoveAll();
  aDivides.RemoveAll();
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode || !p->m_TrendTradingDayInfo.IsInit()) return false;
  const COLORREF clr = GetIoViewColor(ESCText);
  std::vector<T_TrendPoint> pts;
  const bool several = m_aTrendDays.GetSize() >= 2 && !m_iSessionMode;
  CGmtTime sOpen, sClose;
  if (m_iSessionMode) {
    if (!GetCurrentSessionRange(sOpen, sClose)) return false;
    for (int64_t t = sOpen.GetTime(); t <= sClose.GetTime(); t += kMinute) {
      T_TrendPoint pt;
      pt.time = t;
      pt.sessionFirst = t == sOpen.GetTime();
      pt.sessionOpen = sOpen.GetTime();
      pts.push_back(pt);
    }
  } else if (several) {
    // Index 0 is the newest day, so the walk goes backwards to put the oldest day at the left.
    for (INT_PTR d = m_aTrendDays.GetSize() - 1; d >= 0; --d) DayPoints(m_aTrendDays[d], int(d), pts);
  } else {
    DayPoints(p->m_TrendTradingDayInfo.m_MarketIOCTime, 0, pts);
  }
  const int count = int(pts.size());
  // At least two points are assumed, which keeps the division by n - 1 below from being a division
  // by zero.
  const int n = count <= 1 ? 2 : count;
  CRect R = GetTimeAxisRect();
  const double w = double(R.Width()) / (n - 1);
  int64_t interval = 1800;
  // Long axes get wider label steps, kept to an even number of half hours. For n = 1000, m is 1000
  // / 478 + 1 = 3, lowered to 2, so the interval is 3600 seconds; for n = 2000, m goes from 5 to 4
  // and the interval is 7200.
  if (n > 478) {
    int m = n / 478 + 1;
    m -= m % 2;
    interval = 1800 * std::max(2, m);
  }
  aNodes.SetSize(count);
  for (int i = 0; i < count; ++i) {
    CAxisNode& a = aNodes[i];
    a.m_iStartPixel = i == 0 ? R.left : aNodes[i - 1].m_iEndPixel + 1;
    // A column ends halfway to the next point and the next one starts a pixel later, so columns
    // tile without gaps. With R.left = 10 and w = 3 the first covers 10 to 12 and the second 13 to
    // 15. The last is pinned to R.right, whatever the rounding did.
    a.m_iEndPixel = i == count - 1 ? R.right : int((i + 0.5) * w + 0.5) + R.left;
    // With more minutes than pixels a column could end before it starts; it then shares its
    // neighbour's pixel and keeps a width of 1.
    if (a.m_iEndPixel < a.m_iStartPixel) a.m_iStartPixel = a.m_iEndPixel;
    // The outer points are centred on the axis's two ends rather than in their columns, so the
    // curve can reach both edges.
    a.m_iCenterPixel = i == 0           ? a.m_iStartPixel
                       : i == count - 1 ? a.m_iEndPixel
                                        : (a.m_iStartPixel + a.m_iEndPixel) / 2;
    a.m_iWidth = a.m_iEndPixel - a.m_iStartPixel + 1;
    a.m_iTimeId = uint32_t(pts[size_t(i)].time);
  }
  const int dayCount = int(m_aTrendDays.GetSize());
  int sessionsTotal = 0;
  for (INT_PTR d = 0; d < m_aTrendDays.GetSize(); ++d) sessionsTotal += int(m_aTrendDays[d].m_aOCTimes.GetSize() / 2);
  // Counted over all loaded days: three days of two sessions make 6 and get hourly marks, four
  // such days make 8 and do not.
  const bool hourly = sessionsTotal < 8;
  for (int i = 0; i < count; ++i) {
    const T_TrendPoint& pt = pts[size_t(i)];
    const int x = aNodes[i].m_iCenterPixel;
    const int64_t t = pt.time;
    const bool last = i == count - 1;
    // past a day's first mark: the last minute, then the marks of two
    // intervals and of one
    auto addLater = [&] {
      // The order of the tests matters. The last point is labelled whatever its minute, and a
      // multiple of two intervals is also one of a single interval, so it has to be tested first.
      // With an interval of 1800, 10:00 takes the second branch and 10:30 the third.
      if (last)
        aDivides.Add(MakeAxisDivide(x, 1, 1, AxisHourMinuteText(t), 38, clr));
      else if (IsMultiple(t, 2 * interval))
        aDivides.Add(MakeAxisDivide(x, 7, 1, AxisHourMinuteText(t), 37, clr));
      else if (IsMultiple(t, interval))
        aDivides.Add(MakeAxisDivide(x, 15, 4, AxisHourMinuteText(t), 37, clr));
    };
    if (m_iSessionMode) {
      // The session's first minute is labelled only when it falls on a half hour.
      if (i != 0)
        addLater();
      else if (IsMultiple(t, 1800))
        aDivides.Add(MakeAxisDivide(x, 1, 1, AxisHourMinuteText(t), 36, clr));
      continue;
    }
    if (!several) {
      // A later session's first point normally carries the previous close plus a minute, not its
      // own open, so it fails this test and is treated like any other minute. It passes when the
      // previous session's counted close is exactly one minute before the open.
      const bool atOpen = pt.sessionFirst && t == pt.sessionOpen;
      if (!atOpen)
        addLater();
      else if (IsMultiple(t, 1800))
        aDivides.Add(pt.session == 0 ? MakeAxisDivide(x, 1, 1, AxisHourMinuteText(t), 36, clr)
                                     : MakeAxisDivide(x, 3, 2, AxisHourMinuteText(t), 37, clr));
      continue;
    }
    // several days
    const bool dayFirst = pt.session == 0 && pt.sessionFirst;
    // Each day's first point carries its date, and days other than the newest also show how many
    // days back they lie, counted by position in m_aTrendDays. The oldest day is given another
    // division kind because it stands at the axis's left end.
    if (dayFirst) {
      const CGmtTime g(t);
      CString s;
      if (pt.day == 0)
        s.Format(u"%02d/%02d", g.GetMonth(), g.GetDay());
      else
        s.Format(u"%02d/%02d  [前%d 天]", g.GetMonth(), g.GetDay(), pt.day);
      aDivides.Add(MakeAxisDivide(x, pt.day == dayCount - 1 ? 1 : 3, 1, s, 36, clr));
    } else if (pt.sessionFirst && t == pt.sessionOpen) {
      // The open time is written only below 8 days; with more the division stays but has no text.
      aDivides.Add(MakeAxisDivide(x, 15, hourly ? 1 : 4, dayCount < 8 ? AxisHourMinuteText(t) : CString(), 37, clr));
    } else if (!pt.sessionFirst || t != pt.sessionOpen) {
      // Hours are counted from the session's open, not from the clock: a session opened at 09:30
      // gets marks at 10:30 and 11:30. These marks have no text.
      if (hourly && !pt.sessionFirst && IsMultiple(t - pt.sessionOpen, 3600))
        aDivides.Add(MakeAxisDivide(x, 15, 4, CString(), 37, clr));
      else if (pt.day == 0 && last)
        aDivides.Add(MakeAxisDivide(x, 1, 1, AxisHourMinuteText(t), 38, clr));
    }
  }
  return true;
}

void CIoViewTrend::OnCalcXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  aNodes.RemoveAll();
  aDivides.RemoveAll();
  if (!CalcTimeAxis(aNodes, aDivides)) return;
  // the chart library keeps division positions in the region's pixels
  for (INT_PTR i = 0; i < aDivides.GetSize(); ++i)
    aDivides[i].m_iPosPixel = pRegion ? pRegion->ClientXToRegion(aDivides[i].m_iPosPixel) : aDivides[i].m_iPosPixel;
  // The copy is taken after the conversion above, so m_aXGridPos holds region pixels and not
  // client pixels. When CalcTimeAxis fails, the earlier positions are kept.
  m_aXGridPos.clear();
  for (INT_PTR i = 0; i < aDivides.GetSize(); ++i) m_aXGridPos.push_back(aDivides[i].m_iPosPixel);
}

// ---- value ranges and price axes ----

int CIoViewTrend::GetRowSpacing() {
  // Without a window the screen's device context is used for measuring, so ranges can be worked
  // out before the view exists.
  CWindowDC dc(m_hWnd ? this : nullptr);
  CFont* f = GetIoViewFontObject(ESFNormal);
  CFont* old = f ? dc.SelectObject(f) : nullptr;
  const CSize sz = dc.GetTextExtent(CLanguage::GetInistance().TranslateText(u"IoViewTrend_5226_0", u"测试值"));
  if (old) dc.SelectObject(old);
  // The result is never below 13, so callers may divide a height by it. A text height of 20 gives
  // rows of 32 pixels.
  return std::max(1, int(sz.cy)) + 12;
}

// The trading day's own reference price comes first, then the quote's previous settlement. A
// result of 0 means there is no reference price, and callers test for it.
float CIoViewTrend::GetReferPrice() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return 0.f;
  float f = p->m_TrendTradingDayInfo.GetPrevReferPrice();
  if (f == 0.f && p->m_pMerchNode && p->m_pMerchNode->m_pRealtimePrice)
    f = p->m_pMerchNode->m_pRealtimePrice->m_fPricePrevSettle;
  return f;
}

// Gives the price that stands for zero change on the percentage axis. It fails for any other axis
// type and when the base is 0, so a caller that gets true has a non-zero base to divide by.
bool CIoViewTrend::GetCurvePriceBase(CChartCurve* pCurve, float& fPrice) {
  fPrice = 0.f;
  if (!pCurve || m_iAxisYType != 1) return false;
  CChartCurve* c = pCurve;
  // A price curve drawn outside the main region borrows the base of the main region's dependent
  // curve, which keeps the two comparable.
  if (c->CheckFlag(CHART_CURVE_PRICE) && m_pRegionMain && &c->GetChartRegion() != m_pRegionMain)
    c = m_pRegionMain->GetDependentCurve();
  CNodeSequence* seq = c ? c->GetNodes() : nullptr;
  T_MerchNodeUserData* user = seq ? seq->GetUserData() : nullptr;
  if (!user) return false;
  // An overlaid merch is measured against its own reference price, not the main merch's.
  fPrice = user->IsMainNode() ? GetReferPrice() : user->m_TrendTradingDayInfo.GetPrevReferPrice();
  return fPrice != 0.f;
}

bool CIoViewTrend::CalcRiseFallMaxPrice(float& fRiseMax, float& fFallMax) {
  fRiseMax = fFallMax = 0.f;
  CMerch* m = m_pMerchXml;
  if (!m || !m->m_pRealtimePrice || m->m_StrMerchName.IsEmpty()) return false;
  // limit prices hold for stocks (1) and warrants (4); indices (3) have none
  const int type = GetMerchReportType(m);
  if (type != 1 && type != 4) return false;
  // A name that begins with N gets no limits. Otherwise the limit is a tenth of the previous
  // close, or a twentieth when the name contains ST: from 10.00 that is 11.00 and 9.00, or 10.50
  // and 9.50. Both outputs are 0 when the result is false.
  if (m->m_StrMerchName.Left(1) == u"N") return false;
  const float p = m->m_pRealtimePrice->m_fPricePrevClose;
  const float r = m->m_StrMerchName.Find(u"ST") >= 0 ? 0.05f : 0.1f;
  fRiseMax = p + p * r;
  fFallMax = p - p * r;
  return true;
}

// Sets one common scale for the main region's curves, then a separate one for the lead line and
// for each sub-region. Main values are collected as changes from the base, so curves of very
// different prices can share the axis. The result tells whether the main region got a range,
// whatever the sub-regions did.
bool CIoViewTrend::CalcYRange(bool bMainOnly) {
  if (m_MerchParamArray.GetSize() == 0 || !m_pRegionMain) return false;
  m_iAxisYType = 1;
  const int spacing = GetRowSpacing();
  float H = 0.f;
  if (m_pMerchXml) {
    int rows = m_pRegionMain->GetRectCurves().Height() / spacing;
    // An odd row count is raised to an even one, as CalcMainYAxis does, so that a row line can lie
    // on the base.
    if ((rows + 1) % 2 == 0) rows += 1;
    const float H0 = float(rows / 2);
    const int d = m_pMerchXml->m_iSaveDec;
    const float b0 = GetReferPrice();
    // H is the least half-range in price, one price step per row. With 10 rows and 2 decimals it
    // is 5 / 100 = 0.05, so a price that has not moved from 4.00 still gets an axis from 3.95 to
    // 4.05. Without decimals, or from a base of 1000 up, the step is a whole unit.
    H = (d <= 0 || b0 >= 1000.f) ? H0 : H0 / float(std::pow(10.0, d));
  }
  // The first pair joined sets both ends as they are. Without this flag the initial zeros would be
  // taken for data.
  bool any = false;
  float lo = 0.f, hi = 0.f;
  auto join = [&](float a, float b) {
    lo = any ? std::min(lo, a) : a;
    hi = any ? std::max(hi, b) : b;
    any = true;
  };
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  float base = 0.f;
  // The comma sets the curve's axis type before its base is asked for. Without a base nothing is
  // joined and any stays false.
  const bool hasBase = dep && (dep->SetAxisYType(1), GetCurvePriceBase(dep, base));
  if (hasBase) {
    for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
      CChartCurve* c = m_pRegionMain->GetCurve(i);
      c->SetAxisYType(1);
      float cb = base;
      // A curve with its own base is left out when that base cannot be found, because measuring it
      // against the main base would distort the range.
      if (c->CheckFlag(CHART_CURVE_OWNBASE) && !GetCurvePriceBase(c, cb)) continue;
      c->SetPriceBaseY(cb, true);
      // These curves still receive their base above, so they can be drawn, but they do not widen
      // the common range.
      if (c->CheckFlag(CHART_CURVE_NORANGE) || c == m_pLeadCurve) continue;
      float a = 0.f, b = 0.f;
      if (c->CalcY(a, b)) join(a, b);
    }
    float v1 = 0.f, v2 = 0.f;
    // the call-auction prices share the axis
    if (IsAuctionBtnSelected() && !m_aTrendBtns.empty() && CalcAuctionRange(dep, v1, v2)) join(v1, v2);
    float rise = 0.f, fall = 0.f;
    if (m_bRiseFallAxis && CalcRiseFallMaxPrice(rise, fall) &&
        CPriceToAxisYObject::PriceYToAxisYByBase(1, base, rise, v1) &&
        CPriceToAxisYObject::PriceYToAxisYByBase(1, base, fall, v2))
      join(std::min(v1, v2), std::max(v1, v2));
    const CRealtimePrice* q = m_pMerchXml ? m_pMerchXml->m_pRealtimePrice : nullptr;
    // The quote's high and low can go beyond the minute bars loaded. They are used only when a
    // curve has already given a range, and not in the history view.
    if (!m_bHistoryTrend && any && q && q->m_fPriceHigh != 0.f && q->m_fPriceLow != 0.f &&
        CPriceToAxisYObject::PriceYToAxisYByBase(1, base, q->m_fPriceHigh, v1) &&
        CPriceToAxisYObject::PriceYToAxisYByBase(1, base, q->m_fPriceLow, v2))
      join(std::min(v1, v2), std::max(v1, v2));
    if (H > 0.f && CPriceToAxisYObject::PriceYToAxisYByBase(1, base, base - H, v1) &&
        CPriceToAxisYObject::PriceYToAxisYByBase(1, base, base + H, v2))
      join(v1, v2);
    if (any) {
      const float c = 0.f;  // the base's axis value on a percentage axis
      // The shorter side is stretched to the longer one: -0.01 and 0.03 become -0.03 and 0.03. The
      // base then lies exactly in the middle, on which the middle row's colour and line style in
      // CalcMainYAxis depend.
      if (c - lo < hi - c)
        lo = c - (hi - c);
      else
        hi = c + (c - lo);
    }
  }
  // This loop also covers the lead curve, so the lead line's own scale has to be set after it.
  for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) m_pRegionMain->GetCurve(i)->SetYMinMax(lo, hi, any);
  // the lead line has a scale of its own, about the same base, its furthest minute a little inside
  // the region (at the scale's very end it would be drawn on the region's edge, a row outside)
  float a = 0.f, b = 0.f;
  if (hasBase && m_pLeadCurve && !m_pLeadCurve->BeNoDraw() && m_pLeadCurve->CalcY(a, b)) {
    // A furthest value of 0.05 gives a scale from -0.051 to 0.051. A lead line that is zero
    // throughout keeps the common scale, since a range of no height could not be drawn.
    const float m = std::max(std::fabs(a), std::fabs(b)) * 1.02f;
    if (m > 0.f) m_pLeadCurve->SetYMinMax(-m, m);
  }
  if (bMainOnly) return any;
  for (INT_PTR s = 0; s < m_SubRegions.GetSize(); ++s) {
    CChartRegion* r = m_SubRegions[s].m_pSubRegionMain;
    if (!r) continue;
    float a0 = 0.f, b0 = 0.f;
    const bool sub = JoinCurvesYRange(r, a0, b0);
    float a = 0.f, b = 0.f;
    // Only the first sub-region shares its axis with the call-auction volumes, and only when its
    // curves gave a range of their own.
    if (s == 0 && sub && IsAuctionBtnSelected() && !m_aTrendBtns.empty() && CalcAuctionVolumeRange(1, a, b))
      a0 = std::min(a0, a), b0 = std::max(b0, b);
    for (int i = 0; i < r->GetCurveNum(); ++i) r->GetCurve(i)->SetYMinMax(a0, b0, sub);
  }
  return any;
}

// Regions that are neither the main one nor a known sub-region get an empty list.
void CIoViewTrend::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  aDivides.RemoveAll();
  if (pRegion == m_pRegionMain) {
    CalcMainYAxis(pDC, aDivides);
    return;
  }
  if (FindSubRegion(pRegion) >= 0) CalcSubYAxis(pRegion, pDC, aDivides);
}

void CIoViewTrend::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide>& aDivides) {
  aDivides.RemoveAll();
  (void)pDC;
  if (!m_pRegionMain) return;
  const CRect R = m_pRegionMain->GetRectCurves();
  const int spacing = GetRowSpacing();
  const int q = R.Height() / spacing;
  // The row count is made even, so row m = n / 2 is the middle one: 9 rows become 10, with 11
  // lines and the sixth in the middle. This relies on CalcYRange having made the range symmetric
  // about the base.
  const int n = (q + 1) % 2 == 0 ? q + 1 : q;
  const int m = n / 2;
  T_MerchNodeUserData* p = GetMainNode();
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  float lo = 0.f, hi = 0.f;
  const int width = std::max(1, GetValueTextMaxLength(0) - 1);
  if (p && dep && n > 0 && dep->GetYMinMax(lo, hi) && hi > lo) {
    const float mid = (lo + hi) / 2.f, step = (hi - lo) / float(n);
    const int dec = p->m_pMerchNode ? p->m_pMerchNode->m_iSaveDec : 2;
    for (int k = 0; k <= n; ++k) {
      // The middle and top values are taken directly instead of by adding steps, so rounding
      // cannot move the base line off the base or the top line off the range's end.
      const float v = k == m ? mid : k == n ? hi : lo + float(k) * step;
      int y = 0;
      if (!dep->AxisYToRegionY(v, y)) break;
      float price = 0.f;
      dep->AxisYToPriceY(v, price);
      CAxisDivide d;
      d.m_iPosPixel = y;
      d.m_eLevelLine = 1;
      d.m_eLineStyle = k == m ? 2 : 1;
      d.m_bShowText = 1;
      Float2StringLimitMaxLength(d.m_DivideText1.m_StrText, price, dec, width, 1, 1, 0, 0);
      float axisBase = 0.f;
      dep->GetAxisBaseY(axisBase);
      CString pct;
      // Axis values are fractions of the base, so 0.0123 is written as 1.23 percent. The left text
      // holds the price and the right text the change for the same line.
      Float2StringLimitMaxLength(pct, (v - axisBase) * 100.f, 2, width, 1, 1, 0, 1);
      d.m_DivideText2.m_StrText = pct;
      d.m_DivideText1.m_uiTextAlign = 38;
      d.m_DivideText2.m_uiTextAlign = 36;
      const COLORREF c = k < m ? GetIoViewColor(ESCFall) : k > m ? GetIoViewColor(ESCRise) : GetIoViewColor(ESCKeep);
      d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = c;
      aDivides.Add(d);
    }
    // The copy lets the drawing code show these lines when the region's own list is empty.
    m_aMainYDivides.Copy(aDivides);
    return;
  }
  // no data yet: empty rows before the open
  const CGmtTime now = GetServerTimeNow();
  if (!p || !p->m_TrendTradingDayInfo.IsInit()) return;
  const CMarketIOCTimeInfo& day = p->m_TrendTradingDayInfo.m_MarketIOCTime;
  // The empty rows are for the time between the day's start and its open. Outside it the list
  // stays empty and the drawing code falls back on whatever lines were kept.
  if (now.GetTime() < day.m_TimeInit.m_time.GetTime() || now.GetTime() >= day.m_TimeOpen.m_time.GetTime()) return;
  int rows = R.Height() / spacing;
  if (rows % 2 == 1) rows += 1;
  if (rows <= 0) return;
  const double step = double(R.Height()) / rows;
  for (int k = 0; k <= rows; ++k) {
    CAxisDivide d;
    // Rows are counted upwards from the bottom, in the same order as the rows with values.
    d.m_iPosPixel = m_pRegionMain->ClientYToRegion(int(R.bottom - k * step));
    d.m_eLineStyle = k == rows / 2 ? 2 : 1;
    d.m_DivideText1.m_uiTextAlign = 38;
    d.m_DivideText2.m_uiTextAlign = 36;
    aDivides.Add(d);
  }
  // Emptied so that lines kept from earlier prices are not drawn over the empty rows.
  m_aMainYDivides.RemoveAll();
}

void CIoViewTrend::CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  aDivides.RemoveAll();
  (void)pDC;
  if (!pRegion) return;
  const CRect R = pRegion->GetRectCurves();
  const int spacing = GetRowSpacing();
  // A sub-region has two or three rows whatever its height: 20 pixels at a spacing of 32 give 0 +
  // 1, raised to 2, and 200 pixels give 7, lowered to 3.
  const int rows = std::clamp(R.Height() / spacing + 1, 2, 3);
  const int dec0 = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
  const bool hk = m_pMerchXml && CReportScheme::IsHKMerch(m_pMerchXml);
  CChartCurve* dep = pRegion->GetDependentCurve();
  CPriceToAxisYObject obj;
  if (dep && dep->GetAxisYCalcObject(obj) && obj.IsValid()) {
    float lo = 0.f, hi = 0.f;
    // The axis limits are turned back into values and divided there, and each line is then mapped
    // to a pixel. A line that cannot be mapped is skipped without ending the loop.
    obj.AxisYToPriceY(obj.GetAxisMin(), lo);
    obj.AxisYToPriceY(obj.GetAxisMax(), hi);
    const float step = (hi - lo) / float(rows);
    const int width = std::max(1, GetValueTextMaxLength(0) - 1);
    for (int i = 0; i <= rows; ++i) {
      const float v = i == rows ? hi : lo + float(i) * step;
      int y = 0;
      if (!obj.PriceYToRectY(v, y)) continue;
      // From 1000 up the decimals are dropped to keep the label short.
      const int dec = std::fabs(v) >= 1000.f ? 0 : dec0;
      CAxisDivide d;
      d.m_iPosPixel = pRegion->ClientYToRegion(y);
      if (hk)
        d.m_DivideText1.m_StrText = Float2MorvaneString(1, v, dec, 0);
      else
        Float2StringLimitMaxLength(d.m_DivideText1.m_StrText, v, dec, width, 1, 1, 0, 0);
      d.m_DivideText2.m_StrText = d.m_DivideText1.m_StrText;
      d.m_eLineStyle = 4;
      d.m_eLevelLine = 1;
      // With less than half a row free above the curves, the top label would not fit centred on
      // its line, so it takes another alignment.
      const bool topAligned = i == rows && pRegion->GetTopSkip() < spacing / 2;
      d.m_DivideText1.m_uiTextAlign = topAligned ? 34 : 38;
      d.m_DivideText2.m_uiTextAlign = topAligned ? 32 : 36;
      d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = GetIoViewColor(ESCVolumn2);
      aDivides.Add(d);
    }
    m_aSubYDivides.Copy(aDivides);
    return;
  }
  m_aSubYDivides.RemoveAll();
}

// ---- minute series ----

bool CIoViewTrend::GetTrendTimeRange(CGmtTime& Begin, CGmtTime& End) {
  // The range selects which minute bars are cut from the merch's store. Outside session mode it
  // runs from the oldest loaded day's open to the newest day's end, or over the merch's own day
  // when no days are loaded. In session mode it reaches from the current session's start to the
  // next one's open, so bars stamped in the break are included.
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_TrendTradingDayInfo.IsInit()) return false;
  const CMarketIOCTimeInfo& day = p->m_TrendTradingDayInfo.m_MarketIOCTime;
  if (!m_iSessionMode) {
    Begin = day.m_TimeOpen.m_time;
    End = day.m_TimeEnd.m_time;
    if (m_aTrendDays.GetSize() > 0) {
      Begin = m_aTrendDays[m_aTrendDays.GetSize() - 1].m_TimeOpen.m_time;
      End = m_aTrendDays[0].m_TimeEnd.m_time;
    }
    return true;
  }
  const auto s = Sessions(day);
  int64_t start = 0;
  const int i = SessionAt(day, s, GetServerTimeNow().GetTime(), start);
  if (i < 0) return false;
  Begin = CGmtTime(start);
  End = size_t(i) + 1 < s.size() ? CGmtTime(s[i + 1].first) : day.m_TimeEnd.m_time;
  return true;
}

// Differs from GetTrendTimeRange at the right end: it stops at the last session's counted close
// instead of the day's end. It also ignores the loaded days and looks only at the main merch's
// trading day.
bool CIoViewTrend::GetSessionTrimRange(CGmtTime& Begin, CGmtTime& End) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_TrendTradingDayInfo.IsInit()) return false;
  const CMarketIOCTimeInfo& day = p->m_TrendTradingDayInfo.m_MarketIOCTime;
  const auto s = Sessions(day);
  if (!m_iSessionMode) {
    Begin = day.m_TimeOpen.m_time;
    End = s.empty() ? day.m_TimeClose.m_time : CGmtTime(s.back().second);
    return true;
  }
  int64_t start = 0;
  const int i = SessionAt(day, s, GetServerTimeNow().GetTime(), start);
  if (i < 0) return false;
  Begin = CGmtTime(start);
  // In the last session there is no following open, so the counted close ends the range.
  End = CGmtTime(size_t(i) + 1 < s.size() ? s[i + 1].first : s[i].second);
  return true;
}

bool CIoViewTrend::GetCurrentSessionRange(CGmtTime& Open, CGmtTime& Close) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_TrendTradingDayInfo.IsInit()) return false;
  const CMarketIOCTimeInfo& day = p->m_TrendTradingDayInfo.m_MarketIOCTime;
  const auto s = Sessions(day);
  int64_t start = 0;
  const int i = SessionAt(day, s, GetServerTimeNow().GetTime(), start);
  if (i < 0) return false;
  // The session's real open is used, not the start SessionAt gives, which for the first session
  // lies at the day's first time. Before the open the axis therefore still begins at the open.
  Open = CGmtTime(s[i].first), Close = CGmtTime(s[i].second);
  return true;
}

// A merch without flags gets a shared empty list, so callers can compare sizes without a null
// test. The reference must not be kept across ClearMerchNodeData, which erases the entry.
const std::vector<uint32_t>& CIoViewTrend::GetMinuteFlags(const T_MerchNodeUserData* pNode) {
  static const std::vector<uint32_t> kNone;
  auto it = m_mapMinuteFlags.find(pNode);
  return it == m_mapMinuteFlags.end() ? kNone : it->second;
}

// The indices refer to m_aKLinesCompare, since FillMinuteSeries sets one flag word per bar, and
// they come out in rising order.
void CIoViewTrend::GetIndexBarsLeftOut(T_MerchNodeUserData* pNode, std::vector<int>& aBars) {
  aBars.clear();
  const std::vector<uint32_t>& flags = GetMinuteFlags(pNode);
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i] & kMinuteAfterClose) aBars.push_back(int(i));
}

// Turns the received bars, which may have gaps, into one bar per trading minute. pKLines must be
// in rising time order, because it is read once with a cursor. The old series and flags are
// dropped first, so a false result leaves them empty; no bars at all is a success with an empty
// series.
bool CIoViewTrend::FillMinuteSeries(T_MerchNodeUserData* pNode, const CGmtTime& ServerTime, const CKLine* pKLines,
                                    int iCount) {
  if (!pNode) return false;
  CArray<CKLine>& shown = pNode->m_aKLinesCompare;
  std::vector<uint32_t>& flags = m_mapMinuteFlags[pNode];
  shown.RemoveAll();
  pNode->m_CompareChanges.Changed(0);
  flags.clear();
  if (iCount <= 0) return true;
  if (!pNode->m_TrendTradingDayInfo.IsInit()) return false;
  const CMarketIOCTimeInfo& own = pNode->m_TrendTradingDayInfo.m_MarketIOCTime;
  long units = 0;
  for (INT_PTR d = 0; d < m_aTrendDays.GetSize(); ++d) units += TrendUnitCount(m_aTrendDays[d]);
  if (units == 0) units = TrendUnitCount(own);
  // The sessions are walked one minute past the close, so more bars than axis points can arise;
  // the 20 spare places take them, and put ignores what still does not fit. Sizing once also keeps
  // the reference to the previous bar valid inside put. The unused end is cut off after the walk.
  shown.SetSize(units + 20);
  flags.assign(size_t(units + 20), 0u);
  const CRealtimePrice* q = pNode->m_pMerchNode ? pNode->m_pMerchNode->m_pRealtimePrice : nullptr;
  CKLine preset;
  preset.m_TimeCurrent = own.m_TimeOpen.m_time;
  // before the first bar: the day's open, or the first bar's when no quote has it
  preset.m_fPriceOpen = preset.m_fPriceClose = preset.m_fPriceAvg = preset.m_fPriceHigh = preset.m_fPriceLow =
      q && q->m_fPriceOpen > 0.f ? q->m_fPriceOpen : pKLines[0].m_fPriceOpen;
  preset.m_fHold = pNode->m_TrendTradingDayInfo.GetPrevHold() > 0.f ? pNode->m_TrendTradingDayInfo.GetPrevHold()
                                                                    : pKLines[0].m_fHold;
  const bool several = m_aTrendDays.GetSize() > 1;
  int filled = 0, raw = 0;
  // Stays false until the first received bar is placed, and is not reset between days. It tells
  // the filled minutes before any trade from the gaps after one.
  bool consumed = false;
  const int64_t now = ServerTime.GetTime();
  // Writes the bar of minute t. Received bars older than t are passed over, so one stamped inside
  // a break, or a second one of the same minute, does not show up. When no bar matches, the
  // previous one is carried on, or the preset when there is none yet.
  auto put = [&](int64_t t, bool blankAfterDay, bool afterClose) {
    if (filled >= shown.GetSize()) return;
    while (raw < iCount && pKLines[raw].m_TimeCurrent.GetTime() < t) ++raw;
    CKLine bar;
    if (raw < iCount && pKLines[raw].m_TimeCurrent.GetTime() == t) {
      bar = pKLines[raw++];
      consumed = true;
    } else if (filled > 0) {
      // Only a filled minute gets this flag. A received bar one minute past the close counts as
      // traded and stays in the indicators.
      if (afterClose) flags[size_t(filled)] |= kMinuteAfterClose;
      const CKLine& prev = shown[filled - 1];
      if (blankAfterDay) {
        // flat at the close before it: no zero price enters the value range
        bar = CKLine();
        bar.m_fPriceOpen = bar.m_fPriceHigh = bar.m_fPriceLow = bar.m_fPriceClose = prev.m_fPriceClose;
        bar.m_fPriceAvg = prev.m_fPriceAvg;
      } else {
        // Prices, average and holding carry over from the previous bar. Volume and amount must be
        // cleared, or the previous minute's trade would be counted again in each empty minute.
        bar = prev;
        bar.m_fVolume = bar.m_fAmount = 0.f;
      }
      bar.m_TimeCurrent = CGmtTime(t);
      if (several && !consumed) flags[size_t(filled)] |= kMinuteBeforeFirstTrade;
    } else {
      bar = preset;
      bar.m_TimeCurrent = CGmtTime(t);
      if (several && !consumed) flags[size_t(filled)] |= kMinuteBeforeFirstTrade;
    }
    shown[filled++] = bar;
  };
  // Walks from the first minute to one minute past the close, but no further than a minute past
  // the server's time: at 10:15:20 the last minute written is 10:16.
  auto walkSession = [&](int64_t from, int64_t close, bool firstOfLaterDay) {
    for (int64_t t = from; t <= close + kMinute && t <= now + kMinute; t += kMinute) {
      // The first minute of a later day is made flat without volume only when no bar exists for
      // it. With a bar waiting at the cursor the day starts with real prices.
      const bool blank = firstOfLaterDay && t == from && !(raw < iCount && pKLines[raw].m_TimeCurrent.GetTime() == t);
      put(t, blank, t > close);
      firstOfLaterDay = false;
    }
  };
  if (m_iSessionMode) {
    CGmtTime o, c;
    if (GetCurrentSessionRange(o, c)) walkSession(o.GetTime(), c.GetTime(), false);
  } else {
    std::vector<const CMarketIOCTimeInfo*> days;
    // Days go from oldest to newest, as the received bars do; otherwise the cursor would run past
    // the older bars.
    for (INT_PTR d = m_aTrendDays.GetSize() - 1; d >= 0; --d) days.push_back(&m_aTrendDays[d]);
    if (days.empty()) days.push_back(&own);
    for (size_t d = 0; d < days.size(); ++d) {
      const auto s = Sessions(*days[d]);
      // The first session starts at its open and later ones a minute after theirs. Their first
      // place is already taken by the minute past the previous close: after a close at 11:30 come
      // 11:31 and then 13:01, as in DayPoints.
      for (size_t k = 0; k < s.size(); ++k)
        walkSession(k == 0 ? s[k].first : s[k].first + kMinute, s[k].second, k == 0 && d > 0);
      // Marks the last bar of each day but the newest, once a received bar has been placed.
      if (d + 1 < days.size() && several && consumed && filled > 0) flags[size_t(filled - 1)] |= kMinuteDayEnd;
    }
  }
  shown.SetSize(filled);
  flags.resize(size_t(filled));
  return true;
}

// Has to run after UpdateShowData, which builds the nodes. Flags and nodes are matched by index,
// so the shown nodes must begin at the series' first bar, as they do with UpdateShowData(0, n).
void CIoViewTrend::ApplyMinuteFlags(T_MerchNodeUserData* pNode) {
  if (!pNode || !pNode->m_pKLinesShow) return;
  const std::vector<uint32_t>& flags = GetMinuteFlags(pNode);
  CArray<CNodeData>& nodes = pNode->m_pKLinesShow->GetNodes();
  for (INT_PTR i = 0; i < nodes.GetSize() && size_t(i) < flags.size(); ++i)
    if (flags[size_t(i)] & kMinuteBeforeFirstTrade) nodes[i].m_iFlag |= CHART_NODE_INVALID;
}

void CIoViewTrend::MarkAllRegions() {
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(kDrawAll);
}

// Rebuilds the main merch's data in a fixed order: cut the range from the store, fill it minute by
// minute, calculate the indicators, build the shown nodes, then apply flags, averages and colours
// to them. When the store has no minute bars in range, the data is emptied and flat minutes may
// take its place.
bool CIoViewTrend::UpdateMainMerchTrend(T_MerchNodeUserData* pNode) {
  if (!pNode || !pNode->m_pMerchNode) return false;
  CMerch* m = pNode->m_pMerchNode;
  CTrendTradingDayInfo& info = pNode->m_TrendTradingDayInfo;
  // The reference prices are worked out again only while both are missing, so values already
  // present are not replaced.
  if (info.GetPrevReferPrice() == 0.f && info.GetPrevClosePrice() == 0.f) info.RecalcPrice(m);
  if (info.GetPrevHold() == 0.f) info.RecalcHold(m);
  // The days still missing are requested, and the update goes on with those at hand.
  if (m_aTrendDays.GetSize() < m_iTrendDays) RequestMultiDayHistory();
  long index = -1;
  CMerchKLineNode* node = nullptr;
  auto emptyAll = [&] {
    pNode->m_aKLinesFull.RemoveAll();
    pNode->ClearCompare();
    pNode->m_aKLinesShow.RemoveAll();
    if (pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
    if (m_pAvgNodes) m_pAvgNodes->RemoveAll();
  };
  if (!m->FindMerchKLineNode(EKTBMinute, index, node) || !node || node->m_KLines.GetSize() == 0) {
    emptyAll();
    if (NeedFlatMinutes()) FillFlatMinutes();
    MarkAllRegions();
    return true;
  }
  CGmtTime begin, end;
  if (!GetTrendTimeRange(begin, end)) return false;
  if (m_iSessionMode) UpdateTrendTitle();
  // A negative index means that the store has no bar at or after the start of the range.
  const long first = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(node->m_KLines, begin);
  if (first < 0) {
    emptyAll();
    ClearMerchNodeData(false);
    if (NeedFlatMinutes()) FillFlatMinutes();
    MarkAllRegions();
    return true;
  }
  const long last = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(node->m_KLines, end);
  CArray<CKLine> cut;
  for (long i = first; i <= last && i < node->m_KLines.GetSize(); ++i) cut.Add(node->m_KLines[i]);
  // The clearing has to come before the copy, as it empties m_aKLinesFull. The bars are held in
  // cut meanwhile.
  ClearMerchNodeData(false);
  pNode->m_aKLinesFull.Copy(cut);
  // The count is remembered because a larger one at the end shows that flat bars were appended,
  // and the indicator values over those must then be hidden.
  const INT_PTR copied = pNode->m_aKLinesFull.GetSize();
  if (NeedFlatMinutes()) AppendFlatMinuteBars();
  if (pNode->m_aKLinesFull.GetSize() == 0) return true;
  FillMinuteSeries(pNode, GetServerTimeNow(), pNode->m_aKLinesFull.GetData(), int(pNode->m_aKLinesFull.GetSize()));
  const int n = int(pNode->m_aKLinesCompare.GetSize());
  // the indicators end at the last minute traded: a minute filled after the newest session's close
  // holds no trade (their titles at the lunch break and after the close are that minute's)
  int traded = n;
  const std::vector<uint32_t>& minuteFlags = GetMinuteFlags(pNode);
  // Stops at one bar, so the indicators get at least one. With 122 bars of which the last was
  // filled after the close, 121 are passed on.
  while (traded > 1 && size_t(traded) <= minuteFlags.size() && (minuteFlags[size_t(traded - 1)] & kMinuteAfterClose))
    --traded;
  for (INT_PTR i = 0; i < pNode->aIndexs.GetSize(); ++i)
    if (T_IndexParam* x = pNode->aIndexs[i]) CreateIndexCurves(this, this, x->pRegion, pNode, x, 0, traded);
  if (!pNode->UpdateShowData(0, n)) return false;
  // The order matters here: the flags go on the nodes just built, and SyncAverageNodes copies
  // those nodes with their flags, so the average line is hidden over the same minutes.
  ApplyMinuteFlags(pNode);
  SyncAverageNodes(pNode);
  ColourVolumes(pNode);
  if (pNode->m_aKLinesFull.GetSize() != copied) HideFlatIndexValues();
  MarkAllRegions();
  return true;
}

// Colours the volume nodes by the balance of buying and selling in each minute. Nodes and records
// are walked together, so both must be in rising time order. It needs the VOLFS lines to exist,
// which is why UpdateMainMerchTrend calls it after the indicators. It works with a one-day trend
// only.
void CIoViewTrend::ColourVolumes(T_MerchNodeUserData* pNode) {
  CMerch* m = pNode ? pNode->m_pMerchNode : nullptr;
  if (m_iTrendDays != 1 || !m || m->m_aMinuteBS.GetSize() == 0 || pNode->m_aKLinesCompare.GetSize() == 0) return;
  const CMarketIOCTimeInfo& day = pNode->m_TrendTradingDayInfo.m_MarketIOCTime;
  const CArray<CKLine>& bars = pNode->m_aKLinesCompare;
  int f = -1, l = -1;
  for (INT_PTR i = 0; i < bars.GetSize(); ++i) {
    const int64_t t = bars[i].m_TimeCurrent.GetTime();
    // Bars outside the merch's own trading day do not count towards the range that may be
    // coloured.
    if (t < day.m_TimeInit.m_time.GetTime() || t > day.m_TimeEnd.m_time.GetTime()) continue;
    if (f < 0) f = int(i);
    l = int(i);
  }
  if (f < 0) return;
  const int64_t t0 = bars[f].m_TimeCurrent.GetTime(), t1 = bars[l].m_TimeCurrent.GetTime();
  const CArray<T_MinuteBS>& bs = m->m_aMinuteBS;
  INT_PTR r0 = 0;
  while (r0 < bs.GetSize() && bs[r0].m_iTime < t0) ++r0;
  // No record falls within the bars shown, so the nodes keep the colours they have.
  if (r0 >= bs.GetSize() || bs[r0].m_iTime > t1) return;
  for (INT_PTR i = 0; i < pNode->aIndexs.GetSize(); ++i) {
    T_IndexParam* x = pNode->aIndexs[i];
    if (!x || x->GetName() != u"VOLFS" || x->aIndexLines.GetSize() == 0) continue;
    for (INT_PTR k = 0; k < x->aIndexLines.GetSize(); ++k) {
      CNodeSequence* seq = x->aIndexLines[k] ? x->aIndexLines[k]->m_pNodes : nullptr;
      if (!seq) continue;
      CArray<CNodeData>& nodes = seq->GetNodes();
      const int a = seq->LookupEx(uint32_t(t0), true), b = seq->LookupEx(uint32_t(t1), true);
      INT_PTR r = r0;
      for (INT_PTR j = 0; j < nodes.GetSize(); ++j) {
        // Nodes outside the range and minutes without a record get the neutral colour, which also
        // removes a colour left from an earlier pass.
        uint32_t clr = CHART_CLR_KEEP;
        if (j >= a && j <= b && a >= 0) {
          // Both times are reduced to whole minutes, since a record may be stamped at any second
          // of its minute.
          const int64_t minute = int64_t(nodes[j].m_iID) / 60;
          while (r < bs.GetSize() && bs[r].m_iTime / 60 < minute) ++r;
          if (r < bs.GetSize() && bs[r].m_iTime / 60 == minute) {
            const float diff = bs[r].m_fBuyValue - bs[r].m_fSellValue;
            // Differences up to 0.1 count as balanced: buying 500 against selling 499.95 stays
            // neutral.
            clr = diff > 0.1f ? CHART_CLR_RISE : diff < -0.1f ? CHART_CLR_FALL : CHART_CLR_KEEP;
            ++r;
          }
        }
        nodes[j].m_clrNode = clr;
      }
    }
  }
}

// The overlaid merch's counterpart of UpdateMainMerchTrend, without indicators, volume colours or
// flat minutes. The time range comes from the main merch, so both cover the same stretch of the
// axis.
bool CIoViewTrend::UpdateSubMerchTrend(T_MerchNodeUserData* pNode) {
  if (!pNode || pNode->IsMainNode() || !pNode->m_pMerchNode) return false;
  CMerch* m = pNode->m_pMerchNode;
  // Taken off the pending list first, so a merch without any bars is not left waiting.
  RemovePendingSubMerch(m);
  CTrendTradingDayInfo& info = pNode->m_TrendTradingDayInfo;
  if (info.GetPrevReferPrice() == 0.f && info.GetPrevClosePrice() == 0.f) info.RecalcPrice(m);
  auto emptyAll = [&] {
    pNode->m_aKLinesFull.RemoveAll();
    pNode->ClearCompare();
    pNode->m_aKLinesShow.RemoveAll();
    if (pNode->m_pKLinesShow) pNode->m_pKLinesShow->RemoveAll();
  };
  CGmtTime begin, end;
  long index = -1;
  CMerchKLineNode* node = nullptr;
  if (!m->FindMerchKLineNode(EKTBMinute, index, node) || !node || node->m_KLines.GetSize() == 0) {
    emptyAll();
    return true;
  }
  if (!GetTrendTimeRange(begin, end)) return false;
  const long first = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(node->m_KLines, begin);
  if (first < 0) {
    emptyAll();
    return true;
  }
  const long last = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(node->m_KLines, end);
  CArray<CKLine> cut;
  for (long i = first; i <= last && i < node->m_KLines.GetSize(); ++i) cut.Add(node->m_KLines[i]);
  // Possible when the first bar after the start already lies beyond the range's end.
  if (cut.GetSize() == 0) {
    emptyAll();
    return true;
  }
  // bars are compared field by field (operator==), never by their bytes
  bool same = cut.GetSize() == pNode->m_aKLinesFull.GetSize();
  for (INT_PTR i = 0; same && i < cut.GetSize(); ++i) same = cut[i] == pNode->m_aKLinesFull[i];
  if (!same) pNode->m_aKLinesFull.Copy(cut);
  // The series is filled again even when the bars are the same, because the server's time has
  // moved on and more minutes may need filling.
  FillMinuteSeries(pNode, GetServerTimeNow(), pNode->m_aKLinesFull.GetData(), int(pNode->m_aKLinesFull.GetSize()));
  return pNode->UpdateShowData(0, int(pNode->m_aKLinesCompare.GetSize()));
}

// Without bAll only the main merch is cleared and the overlaid ones keep their bars. The minute
// flags go together with the bars they describe, since old flags would be applied to the new
// series by index.
void CIoViewTrend::ClearMerchNodeData(bool bAll) {
  for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i) {
    T_MerchNodeUserData* p = m_MerchParamArray[i];
    if (!p || (!bAll && !p->IsMainNode())) continue;
    p->m_aKLinesFull.RemoveAll();
    p->ClearCompare();
    p->m_aKLinesShow.RemoveAll();
    m_mapMinuteFlags.erase(p);
    if (p->m_pKLinesShow) p->m_pKLinesShow->RemoveAll();
    if (p->IsMainNode() && m_pAvgNodes) m_pAvgNodes->RemoveAll();
    ClearIndexNodes(p);
  }
}

// The average line is a copy of the price nodes with all four prices replaced by the average.
// Copying whole nodes keeps times and flags equal, so it has to follow each change to the price
// nodes.
void CIoViewTrend::SyncAverageNodes(T_MerchNodeUserData* pNode) {
  if (!m_pAvgNodes || !pNode || !pNode->m_pKLinesShow) return;
  CArray<CNodeData>& avg = m_pAvgNodes->GetNodes();
  avg.Copy(pNode->m_pKLinesShow->GetNodes());
  for (CNodeData& d : avg) d.m_fOpen = d.m_fClose = d.m_fHigh = d.m_fLow = d.m_fAvg;
}

void CIoViewTrend::OnUpdateShowDataChange(T_MerchNodeUserData* pNode) {
  // Overlaid merchs are updated after the main one has changed; their own changes schedule
  // nothing, which avoids a loop.
  if (pNode && pNode->IsMainNode()) ScheduleSubMerchUpdate();
}

// ---- flat minutes before the first trade ----

bool CIoViewTrend::NeedFlatMinutes() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode || m_bHistoryTrend) return false;
  if (m_pCenterManager && m_pCenterManager->IsOfflineMode()) return false;
  // Written as a negated comparison, so a price that is not a number is refused as well.
  if (!(GetReferPrice() > 0.f)) return false;
  const CRealtimePrice* q = p->m_pMerchNode->m_pRealtimePrice;
  if (!q || q->m_fVolumeTotal != 0.f || q->m_fAmountTotal != 0.f) return false;
  if (!p->m_TrendTradingDayInfo.IsInit()) return false;
  // A full minute must have passed since the open: with an open at 09:30:00 the answer is still no
  // at 09:30:59 and becomes yes at 09:31:00.
  return GetServerTimeNow().GetTime() > p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_time.GetTime() + 59;
}

// Appends one bar at the reference price for each trading minute up to the server's time. Only
// close and average are set. Bars already present from before the open are kept in front of the
// new ones.
void CIoViewTrend::AppendFlatMinuteBars() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode || !p->m_TrendTradingDayInfo.IsInit()) return;
  const float r = GetReferPrice();
  if (r == 0.f) return;
  const int64_t s = GetServerTimeNow().GetTime();
  CGmtTime begin, end;
  if (!GetTrendTimeRange(begin, end)) return;
  const CMarketIOCTimeInfo& day = p->m_TrendTradingDayInfo.m_MarketIOCTime;
  // A single bar at or after the open is enough to stop here, so flat bars are not mixed with
  // received ones or appended twice.
  if (CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(p->m_aKLinesFull, day.m_TimeOpen.m_time) >= 0) return;
  for (const auto& [open, close] : Sessions(day)) {
    int64_t t = open;
    for (; t <= close && t <= s; t += kMinute) {
      if (t < begin.GetTime()) continue;
      if (t > end.GetTime()) return;
      CKLine bar;
      bar.m_TimeCurrent = CGmtTime(t);
      bar.m_fPriceClose = bar.m_fPriceAvg = r;
      p->m_aKLinesFull.Add(bar);
    }
    // True when the walk stopped at the server's time rather than at the close, so later sessions
    // have not begun. At lunch t has passed the close but not the time, and the next session is
    // tried, adds nothing and ends the loop.
    if (s < t) break;
  }
}

// Used when no received bar is in range. Indicators are still created, so their lines have nodes
// on the axis, but all their nodes are then marked invalid because they come from bars without
// trades.
void CIoViewTrend::FillFlatMinutes() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !NeedFlatMinutes()) return;
  AppendFlatMinuteBars();
  if (p->m_aKLinesFull.GetSize() == 0) return;
  FillMinuteSeries(p, GetServerTimeNow(), p->m_aKLinesFull.GetData(), int(p->m_aKLinesFull.GetSize()));
  const int n = int(p->m_aKLinesCompare.GetSize());
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (T_IndexParam* x = p->aIndexs[i]) CreateIndexCurves(this, this, x->pRegion, p, x, 0, n);
  if (!p->UpdateShowData(0, n)) return;
  SyncAverageNodes(p);
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (T_IndexParam* x = p->aIndexs[i])
      for (INT_PTR k = 0; k < x->aIndexLines.GetSize(); ++k)
        if (x->aIndexLines[k] && x->aIndexLines[k]->m_pNodes)
          for (CNodeData& d : x->aIndexLines[k]->m_pNodes->GetNodes()) d.m_iFlag |= CHART_NODE_INVALID;
}

// Used when received bars from before the open precede the flat ones. Indicator values are hidden
// from the first bar at or after the open, and earlier ones stay visible. Bars and nodes are
// matched by index.
void CIoViewTrend::HideFlatIndexValues() {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !p->m_pMerchNode || !NeedFlatMinutes()) return;
  const CArray<CKLine>& bars = p->m_aKLinesCompare;
  const int64_t open = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_time.GetTime();
  INT_PTR first = -1;
  for (INT_PTR i = 0; i < bars.GetSize() && first < 0; ++i)
    if (bars[i].m_TimeCurrent.GetTime() >= open) first = i;
  if (first < 0) return;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i)
    if (T_IndexParam* x = p->aIndexs[i])
      for (INT_PTR k = 0; k < x->aIndexLines.GetSize(); ++k)
        if (x->aIndexLines[k] && x->aIndexLines[k]->m_pNodes) {
          CArray<CNodeData>& nodes = x->aIndexLines[k]->m_pNodes->GetNodes();
          for (INT_PTR j = first; j < nodes.GetSize(); ++j) nodes[j].m_iFlag |= CHART_NODE_INVALID;
        }
}

// ---- drawing ----

void CIoViewTrend::PaintChart() {
  if (m_hWnd && !IsWindowVisible()) return;
  // The ranges are set before the base class paints, because axis lines and curves are mapped to
  // pixels through them. The buttons are painted last, on top of the chart.
  CalcYRange(false);
  CIoViewChart::PaintChart();
  PaintTrendButtons();
}

void CIoViewTrend::DrawVerticalGrid(CDC* pDC, const CRect& R, int iTop) {
  const COLORREF axis = GetIoViewColor(ESCChartAxisLine);
  const CArray<CAxisDivide>& xd = m_pRegionMain ? m_pRegionMain->GetAxisXDivides() : CArray<CAxisDivide>();
  // Before the time axis exists, three lines at the left, middle and right stand in for it.
  if (xd.GetSize() == 0) {
    for (int x : {int(R.left), int((R.left + R.right) / 2), int(R.right - 1)})
      SolidLine(pDC, x, iTop, x, R.bottom, axis);
    return;
  }
  const bool oneDay = m_aTrendDays.GetSize() < 2;
  // The first and last divisions are left out, as they lie at the ends of the region.
  for (INT_PTR i = 1; i + 1 < xd.GetSize(); ++i) {
    const int x = m_pRegionMain->RegionXToClient(xd[i].m_iPosPixel);
    switch (xd[i].m_eLineStyle) {
      case 1:
        // The same style is dotted in a one-day trend and solid with several days.
        if (oneDay)
          DotLine(pDC, x, iTop, x, R.bottom, axis);
        else
          SolidLine(pDC, x, iTop, x, R.bottom, axis);
        break;
      case 2:
        SolidLine(pDC, x - 1, iTop, x - 1, R.bottom, axis);
        SolidLine(pDC, x, iTop, x, R.bottom, axis);
        break;
      case 3:
        for (int dx : {-1, 1, 0}) DotLine(pDC, x + dx, iTop, x + dx, R.bottom, axis);
        break;
      default: DotLine(pDC, x, iTop, x, R.bottom, axis); break;
    }
  }
}

// Lines kept by CalcMainYAxis are used when the region has none of its own. Styles 2 and 3, the
// first of which is given to the middle row, are drawn two pixels thick so that the base stands
// out.
void CIoViewTrend::DrawMainGrid(CDC* pDC, CChartRegion* pRegion) {
  const COLORREF axis = GetIoViewColor(ESCChartAxisLine);
  const CRect R = pRegion->GetRectCurves();
  const CArray<CAxisDivide>& yd = pRegion->GetAxisYDivides().GetSize() ? pRegion->GetAxisYDivides() : m_aMainYDivides;
  if (yd.GetSize() == 0) SolidLine(pDC, R.left, R.top, R.right, R.top, axis);
  for (INT_PTR i = 0; i < yd.GetSize(); ++i) {
    const int y = pRegion->RegionYToClient(yd[i].m_iPosPixel);
    switch (yd[i].m_eLineStyle) {
      case 1: SolidLine(pDC, R.left, y, R.right, y, axis); break;
      case 2:
      case 3:
        SolidLine(pDC, R.left, y, R.right, y, axis);
        SolidLine(pDC, R.left, y + 1, R.right, y + 1, axis);
        break;
      default: DotLine(pDC, R.left, y, R.right, y, axis); break;
    }
  }
  DrawVerticalGrid(pDC, R, R.top);
}

void CIoViewTrend::DrawSubGrid(CDC* pDC, CChartRegion* pRegion, int iSub) {
  const COLORREF axis = GetIoViewColor(ESCChartAxisLine);
  const CRect R = pRegion->GetRectCurves();
  const CRect outer = pRegion->GetRectRegion();
  const int h = pDC->GetTextExtent(CString(u"123")).cy;
  if (iSub == 0) pRegion->AddFlag(8192);
  if (pRegion->GetTopSkip() > h / 2 + 6) SolidLine(pDC, R.left, outer.top, R.right, outer.top, axis);
  SolidLine(pDC, R.left, R.bottom - 1, R.right, R.bottom - 1, axis);
  const CArray<CAxisDivide>& yd = pRegion->GetAxisYDivides().GetSize() ? pRegion->GetAxisYDivides() : m_aSubYDivides;
  for (INT_PTR i = 0; i < yd.GetSize(); ++i) {
    const int y = pRegion->RegionYToClient(yd[i].m_iPosPixel);
    // Lines closer to the top than half a text height plus 6 pixels are skipped; with a text
    // height of 16 that is 14 pixels.
    if (y < R.top + h / 2 + 6) continue;
    if (yd[i].m_eLineStyle == 4)
      DotLine(pDC, R.left, y, R.right, y, axis);
    else
      SolidLine(pDC, R.left, y, R.right, y, axis);
  }
  // With little space above the curves the vertical lines begin at the region's outer edge, so
  // they join those of the region above.
  DrawVerticalGrid(pDC, R, pRegion->GetTopSkip() < h / 2 + 6 ? int(outer.top) : int(R.top));
}

void CIoViewTrend::DrawYAxisLabels(CDC* pDC, CChartRegion* pAxis, const CArray<CAxisDivide>& aDivides, bool bLeft,
                                   bool bSkipFirst, bool bSub) {
  // Division positions are in the pixels of the region that owns the curves, so the conversion
  // must go through that region and not through the axis region.
  CChartRegion* src = pAxis->GetDataSourceRegion() ? pAxis->GetDataSourceRegion() : pAxis;
  CRect A = pAxis->GetRectCurves();
  A.DeflateRect(3, 3);
  const int h = pDC->GetTextExtent(CString(u"123")).cy;
  // the main region's right labels give way to the latest price's boxes, which would cover a part of them
  T_PriceBoxes boxes;
  const bool covered = !bLeft && !bSub && pAxis == m_pRegionYRight && LatestPriceBoxes(pDC, boxes) && boxes.bBoxes;
  auto Overlaps = [](const CRect& a, const CRect& b) {
    return a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
  };
  pDC->SetBkMode(TRANSPARENT);
  // The right price axis leaves out its first label, the lowest one.
  for (INT_PTR i = bSkipFirst ? 1 : 0; i < aDivides.GetSize(); ++i) {
    const CAxisDivide& d = aDivides[i];
    const CAxisDivide::T_DivideText& t = bLeft ? d.m_DivideText1 : d.m_DivideText2;
    // In sub-regions both sides use the left text's vertical alignment, so labels of one line
    // stand at the same height.
    const UINT vflags = (bSub ? d.m_DivideText1.m_uiTextAlign : t.m_uiTextAlign);
    const int y = src->RegionYToClient(d.m_iPosPixel);
    CRect rc = A;
    if (bLeft)
      rc.right -= 10;
    else
      rc.left += 10;
    PlaceAxisLabelRows(rc, y, h, vflags);
    // A label may hang at most 4 pixels below the axis area; beyond that it is dropped rather than
    // cut.
    if (rc.bottom > A.bottom + 4 || t.m_StrText.IsEmpty()) continue;
    if (covered && (Overlaps(rc, boxes.price) || Overlaps(rc, boxes.rate))) continue;
    pDC->SetTextColor(t.m_lTextColor);
    CString s = t.m_StrText;
    pDC->DrawText(s, &rc, t.m_uiTextAlign | DT_SINGLELINE | DT_VCENTER);
  }
}

void CIoViewTrend::DrawXAxisLabels(CDC* pDC, CChartRegion* pAxis) {
  if (!m_pRegionMain) return;
  CRect band = pAxis->GetRectCurves();
  const CRect mr = m_pRegionMain->GetRectRegion();
  // The band reaches 5 pixels past the main region on both sides, which leaves room for the labels
  // at its ends.
  band.left = mr.left - 5;
  band.right = mr.right + 5;
  std::vector<std::pair<int, int>> spans{{int(band.left), int(band.right)}};
  pDC->SetBkMode(TRANSPARENT);
  const CArray<CAxisDivide>& xd = m_pRegionMain->GetAxisXDivides();
  for (INT_PTR i = 0; i < xd.GetSize(); ++i) {
    const CAxisDivide& d = xd[i];
    if (d.m_DivideText1.m_StrText.IsEmpty()) continue;
    const int x = m_pRegionMain->RegionXToClient(d.m_iPosPixel);
    const int w = pDC->GetTextExtent(d.m_DivideText1.m_StrText).cx;
    const auto [l, r] = TimeLabelColumns(x, w, d.m_DivideText1.m_uiTextAlign);
    // Labels are offered from left to right, and one that gets no room is neither drawn nor
    // recorded for the calendar.
    if (!TakeLabelSpan(spans, l, r)) continue;
    CRect rc(l, band.top, r, band.bottom);
    pDC->SetTextColor(d.m_DivideText1.m_lTextColor);
    CString s = d.m_DivideText1.m_StrText;
    pDC->DrawText(s, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The centre of each label drawn becomes a reference point for placing calendar events, so
    // these positions depend on this drawing pass.
    if (GetMerchReportType(m_pMerchXml) == 2) AddAxisTimePos(rc.left + rc.Width() / 2, s);
  }
}

// Called by the chart library for each region, before and after its curves are drawn. Grids,
// labels and backgrounds go below the curves; the price line and the marks go on top. Overlay
// calls are ignored.
void CIoViewTrend::OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) {
  if (iKind == CHART_DRAW_NOTIFY_OVERLAY || !pDC || !pRegion) return;
  auto* chart = dynamic_cast<CChartRegion*>(pRegion);
  if (chart) chart->SetCrossColor(GetIoViewColor(ESCKMouseCursor));
  CFont* font = GetIoViewFontObject(ESFNormal);
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  const COLORREF axis = GetIoViewColor(ESCChartAxisLine);
  const int sub = chart ? FindSubRegion(chart) : -1;
  if (iKind == CHART_DRAW_NOTIFY_AFTER) {
    if (pRegion == m_pRegionMain) {
      DrawIntervalMarks(dynamic_cast<CMemDCEx*>(pDC), m_pRegionMain);
      DrawLatestPriceLine(pDC, m_pRegionMain);
      DrawLandMineMarks(pDC);
      if (GetMerchReportType(m_pMerchXml) == 2) DrawEconomicMarks(pDC);
    } else if (pRegion == m_pRegionLeftBottom || pRegion == m_pRegionRightBottom) {
      DrawAxisFrames(pDC);
    }
  } else if (chart) {
    pDC->FillSolidRect(&pRegion->GetRectRegion(), GetIoViewColor(ESCBackground));
    if (pRegion == m_pRegionMain) {
      DrawMainGrid(pDC, chart);
      DrawAuctionArea(pDC, chart);
    } else if (sub >= 0) {
      DrawSubGrid(pDC, chart, sub);
      if (sub == 0) DrawAuctionArea(pDC, chart);
    } else if (pRegion == m_pRegionYLeft || pRegion == m_pRegionYRight) {
      const bool left = pRegion == m_pRegionYLeft;
      const CRect& r = pRegion->GetRectRegion();
      SolidLine(pDC, left ? r.right - 1 : r.left, r.top, left ? r.right - 1 : r.left, r.bottom, axis);
      const CArray<CAxisDivide>& yd =
          m_pRegionMain->GetAxisYDivides().GetSize() ? m_pRegionMain->GetAxisYDivides() : m_aMainYDivides;
      DrawYAxisLabels(pDC, chart, yd, left, !left, false);
      // Comes after the labels, so the boxes are on top. It draws only when the main region's
      // price line has found that the boxes belong on this axis.
      if (!left) DrawLatestPriceAxisBoxes(pDC, chart);
    } else if (pRegion == m_pRegionXBottom) {
      const CRect& r = pRegion->GetRectRegion();
      SolidLine(pDC, r.left, r.top, r.right, r.top, axis);
      // Cleared before the labels are drawn again; otherwise each paint would add the same
      // positions once more.
      m_aAxisTimePos.clear();
      DrawXAxisLabels(pDC, chart);
      // The pending parse waits for this moment, since it needs the label positions that have just
      // been recorded.
      if (m_bCalendarReparse && !m_aAxisTimePos.empty()) {
        ParseEconomicCalendar(m_StrCalendarText);
        m_bCalendarReparse = 0;
      }
    } else if (pRegion == m_pRegionLeftBottom) {
      T_MerchNodeUserData* p = GetMainNode();
      // The corner shows the date only for a single day; with several, the dates stand on the time
      // axis.
      if (m_aTrendDays.GetSize() <= 1 && p && p->m_TrendTradingDayInfo.IsInit()) {
        const CGmtTime open = p->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen.m_time;
        CString s;
        s.Format(u"%02d/%02d/%02d", open.GetYear() % 100, open.GetMonth(), open.GetDay());
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(kDateTextColor);
        if (CFont* small = GetIoViewFontObject(ESFSmall)) pDC->SelectObject(small);
        CRect rc = chart->GetRectCurves();
        pDC->DrawText(s, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      }
    } else {
      // the axes of a sub-region
      for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        const T_SubRegion& s = m_SubRegions[i];
        if (pRegion != s.m_pSubRegionYLeft && pRegion != s.m_pSubRegionYRight) continue;
        const bool left = pRegion == s.m_pSubRegionYLeft;
        const CRect& r = pRegion->GetRectRegion();
        SolidLine(pDC, left ? r.right - 1 : r.left, r.top, left ? r.right - 1 : r.left, r.bottom, axis);
        const CArray<CAxisDivide>& yd = s.m_pSubRegionMain->GetAxisYDivides();
        DrawYAxisLabels(pDC, chart, yd, left, false, true);
      }
    }
  }
  if (chart && (pRegion == m_pRegionMain || sub >= 0)) DrawRegionReferLines(dynamic_cast<CMemDCEx*>(pDC), chart);
  if (oldFont) pDC->SelectObject(oldFont);
}

// Works out position, colour and texts of the latest price without drawing. The price line, the
// axis boxes and the axis labels all use it, so they agree on the place. False means that there is
// nothing to draw; true with bBoxes unset means the line and its point, but no boxes.
bool CIoViewTrend::LatestPriceBoxes(CDC* pDC, T_PriceBoxes& out) {
  out = T_PriceBoxes();
  CMerch* m = m_pMerchXml;
  T_MerchNodeUserData* p = GetMainNode();
  CChartRegion* pRegion = m_pRegionMain;
  CChartCurve* dep = pRegion ? pRegion->GetDependentCurve() : nullptr;
  if (!pDC || !m || !m->m_pRealtimePrice || !(m->m_pRealtimePrice->m_fPriceNew > 0.f) || !dep || !p) return false;
  // the last node that has a point on the time axis
  const int pos =
      std::min(dep->GetNodes() ? dep->GetNodes()->GetSize() : 0, int(pRegion->GetAxisNodes().GetSize())) - 1;
  CNodeData last;
  if (pos < 0 || !dep->GetNodes()->GetAt(pos, last) || !last.IsValid()) return false;
  int rx = 0, ry = 0;
  if (!pRegion->NodePosToRegionX(pos, rx) || !dep->PriceYToRegionY(last.m_fClose, ry)) return false;
  const float b = GetReferPrice();
  const float v = last.m_fClose;
  out.color = b == v ? GetIoViewColor(ESCKeep) : b > v ? GetIoViewColor(ESCFall) : GetIoViewColor(ESCRise);
  out.point = CPoint(pRegion->RegionXToClient(rx), pRegion->RegionYToClient(ry));
  out.StrPrice = OnGetValueText(v, m->m_iSaveDec, 0);
  // Without a reference price the rate stays empty, which also avoids dividing by zero. From 10.00
  // to 10.50 it is 0.50 * 100 / 10.00 = 5.00.
  if (b != 0.f)
    Float2StringLimitMaxLength(out.StrRate, (v - b) * 100.f / b, 2, std::max(1, GetValueTextMaxLength(0) - 1), 1, 0,
                               0, 1);
  const int y = out.point.y;
  const CRect R = pRegion->GetRectCurves();
  const int W = int(std::max(pDC->GetTextExtent(out.StrPrice).cx, pDC->GetTextExtent(out.StrRate).cx)) + 5;
  const int th = pDC->GetTextExtent(CString(u"123")).cy + 2;
  // Within 10 pixels of where the boxes would begin, they would cover the point, so they move to
  // the right axis.
  if (out.point.x + 10 >= R.right - W) {
    // on the right axis, its full width
    out.bOnAxis = true;
    if (!m_pRegionYRight) return true;
    const CRect& A = m_pRegionYRight->GetRectRegion();
    out.price = CRect(A.left, y - th, A.right, y);
    out.rate = CRect(A.left, y, A.right, y + th);
    // Without room above the price, both boxes are placed below it, the price still on top.
    if (out.price.top < A.top) out.price = CRect(A.left, y, A.right, y + th), out.rate = CRect(A.left, y + th, A.right, y + 2 * th);
    out.bBoxes = true;
    return true;
  }
  if (2 * th >= R.Height()) return true;
  out.price = CRect(R.right - W, y - th, R.right, y);
  out.rate = CRect(R.right - W, y, R.right, y + th);
  // Normally the line runs between the boxes: with y = 100 and th = 20 the price takes 80 to 100
  // and the rate 100 to 120. Near the top both go below the line. Near the bottom both go above
  // it, the price at 60 to 80 and the rate at 80 to 100.
  if (out.price.top < R.top) {
    out.price = CRect(R.right - W, y, R.right, y + th);
    out.rate = CRect(R.right - W, y + th, R.right, y + 2 * th);
  } else if (out.rate.bottom > R.bottom) {
    out.rate = CRect(R.right - W, y - th, R.right, y);
    out.price = CRect(R.right - W, y - 2 * th, R.right, y - th);
  }
  out.bBoxes = true;
  return true;
}

void CIoViewTrend::DrawPriceBoxes(CDC* pDC, const T_PriceBoxes& boxes) {
  if (!boxes.bBoxes) return;
  for (const auto& [box, text] : {std::pair{boxes.price, boxes.StrPrice}, std::pair{boxes.rate, boxes.StrRate}}) {
    // The background is filled first to hide the line and grid beneath; the frame follows the text
    // so that nothing covers it.
    pDC->FillSolidRect(&box, GetIoViewColor(ESCBackground));
    pDC->SetTextColor(boxes.color);
    CRect rc = box;
    CString t = text;
    pDC->DrawText(t, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CBrush frame(kLatestLineColor);
    pDC->FrameRect(&box, &frame);
  }
}

void CIoViewTrend::DrawLatestPriceLine(CDC* pDC, CChartRegion* pRegion) {
  // Reset first, so that an early return cannot leave the axis drawing boxes for a price that is
  // no longer shown.
  m_bPriceBoxesOnAxis = 0;
  T_PriceBoxes boxes;
  if (pRegion != m_pRegionMain || !LatestPriceBoxes(pDC, boxes)) return;
  const CRect R = pRegion->GetRectCurves();
  const int x = boxes.point.x, y = boxes.point.y;
  CPen pen(PS_DASH, 1, kLatestLineColor);
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->SetBkMode(TRANSPARENT);
  pDC->MoveTo(R.left, y);
  pDC->LineTo(R.right, y);
  CBrush brush(boxes.color);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Ellipse(x - 3, y - 3, x + 3, y + 3);
  // The old brush and pen are selected again before the local ones are destroyed.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  if (boxes.bOnAxis) {
    // The axis region has its own drawing call, so the boxes are left to DrawLatestPriceAxisBoxes
    // and only the flag is set here.
    m_bPriceBoxesOnAxis = 1;
    return;
  }
  DrawPriceBoxes(pDC, boxes);
}

void CIoViewTrend::DrawLatestPriceAxisBoxes(CDC* pDC, CChartRegion* pRegion) {
  if (!m_bPriceBoxesOnAxis || !pDC || pRegion != m_pRegionYRight) return;
  T_PriceBoxes boxes;
  // The place is worked out again and not taken from the flag alone, as the price may have moved
  // away from the axis since the flag was set.
  if (LatestPriceBoxes(pDC, boxes) && boxes.bOnAxis) DrawPriceBoxes(pDC, boxes);
}
