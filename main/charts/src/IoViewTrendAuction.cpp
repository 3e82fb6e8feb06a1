// The call-auction area of the trend: the auction records of the day as
// nodes, their value ranges, and the area left of the minute curves where
// the auction prices (price region) and volumes (volume sub-region) are drawn.
#include <algorithm>
#include <cfloat>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "ColorStep.h"
#include "IoViewTrend.h"
#include "Market.h"
#include "NodeSequence.h"
#include "PriceToAxisYObject.h"

namespace {

// The end coordinate is exclusive, and std::max keeps at least one pixel, so a line from 40 to 40
// still shows as a dot. VLine follows the same rule downwards, which keeps a bar of no height
// visible.
void HLine(CDC* pDC, int x1, int x2, int y, COLORREF c) { pDC->FillSolidRect(x1, y, std::max(1, x2 - x1), 1, c); }
void VLine(CDC* pDC, int x, int y1, int y2, COLORREF c) { pDC->FillSolidRect(x, y1, 1, std::max(1, y2 - y1), c); }
// Steps by two pixels, so the dots leave gaps where the background shows through.
void VDots(CDC* pDC, int x, int y1, int y2, COLORREF c) {
  for (int y = y1; y < y2; y += 2) pDC->SetPixel(x, y, c);
}
void HDots(CDC* pDC, int x1, int x2, int y, COLORREF c) {
  for (int x = x1; x < x2; x += 2) pDC->SetPixel(x, y, c);
}

}  // namespace

// Creates the node sequence on first need and ties it to the main node. Without a main node it
// creates nothing, and the result then tells whether an earlier call already made one.
bool CIoViewTrend::EnsureAuctionNodes() {
  if (!m_pAuctionNodes && GetMainNode()) {
    m_pAuctionNodes = CreateNodes();
    m_pAuctionNodes->SetUserData(GetMainNode());
  }
  return m_pAuctionNodes != nullptr;
}

// The auction runs the half hour before the day's first session opens (09:00
// to 09:30 in UTC+8 for the mainland markets, whose sessions open at 01:30
// GMT); a market whose sessions lie elsewhere on the clock keeps its own
// half hour.
bool CIoViewTrend::GetAuctionTimeRange(CGmtTime& Begin, CGmtTime& End) {
  // Begin and End are written just before the true return, so on failure the caller's own values
  // survive; DrawAuctionArea relies on this for its fallback times.
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !main->m_TrendTradingDayInfo.IsInit() || !IsStockMerch(main->m_pMerchNode)) return false;
  const CMarketIOCTimeInfo& day = main->m_TrendTradingDayInfo.m_MarketIOCTime;
  // The first listed session decides the open; the day's general open time stands in when the
  // session list is empty.
  const int64_t open = day.m_aOCTimes.GetSize() > 0 ? day.m_aOCTimes[0].GetTime() : day.m_TimeOpen.m_time.GetTime();
  End = CGmtTime(open);
  Begin = CGmtTime(open - 1800);
  return true;
}

// Both ends count as inside, matching the filter in UpdateAuctionNodes.
bool CIoViewTrend::IsInAuctionTime(const CGmtTime& Time) {
  CGmtTime b, e;
  return GetAuctionTimeRange(b, e) && b.GetTime() <= Time.GetTime() && Time.GetTime() <= e.GetTime();
}

void CIoViewTrend::UpdateAuctionNodes() {
  T_MerchNodeUserData* main = GetMainNode();
  if (!main || !EnsureAuctionNodes() || !m_pMerchXml) return;
  // Old nodes are dropped before the remaining checks, so a day without a usable range or
  // reference price ends with an empty sequence instead of stale nodes.
  m_pAuctionNodes->RemoveAll();
  if (!main->m_TrendTradingDayInfo.IsInit()) return;
  const float r = GetReferPrice();
  CGmtTime b, e;
  // Written as a negated comparison so that a NaN reference price is rejected along with zero and
  // negative ones.
  if (!GetAuctionTimeRange(b, e) || !(r > 0.f)) return;
  // The scale is raised to at least 1, so the division below cannot be by zero. With a scale of
  // 100, a volume of 50000 becomes 500.
  const int lot = std::max(1, m_pMerchXml->m_pMarket ? int(m_pMerchXml->m_pMarket->m_MarketInfo.m_iVolScale) : 1);
  for (const T_MerchAuction& a : m_pMerchXml->m_aMerchAuctions) {
    if (a.m_iTime < b.GetTime() || a.m_iTime > e.GetTime()) continue;
    CNodeData n;
    // Node fields are reused here: m_iID holds the record's time in seconds, which DrawAuctionArea
    // turns into x, and m_fOpen holds the flag as a number, so '2' becomes 2 and later picks the
    // bar colour.
    n.m_iID = uint32_t(a.m_iTime);
    n.m_fClose = a.m_fAuctionValue1;
    n.m_fVolume = a.m_fAuctionValue2 / float(lot);
    n.m_fOpen = float(a.m_iAuctionFlag - '0');
    m_pAuctionNodes->Add(n);
  }
}

// Prices are reported for the main region and volumes for another one. The limits start inverted,
// so if no node is valid fMax stays below fMin and the result is false.
bool CIoViewTrend::CalcAuctionRange(CChartCurve* pCurve, float& fMin, float& fMax) {
  if (!pCurve || !m_pAuctionNodes || m_pAuctionNodes->GetSize() == 0) return false;
  fMin = FLT_MAX;
  fMax = -FLT_MAX;
  const CArray<CNodeData>& a = m_pAuctionNodes->GetNodes();
  if (&pCurve->GetChartRegion() == m_pRegionMain) {
    const float r = GetReferPrice();
    if (r == 0.f) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
      if (a[i].IsValid()) fMin = std::min(fMin, a[i].m_fClose), fMax = std::max(fMax, a[i].m_fClose);
    if (fMax >= fMin) {
      // The prices are converted to axis values against the reference price, in place, so the
      // caller gets limits in axis units and not raw prices.
      CPriceToAxisYObject::PriceYToAxisYByBase(1, r, fMin, fMin);
      CPriceToAxisYObject::PriceYToAxisYByBase(1, r, fMax, fMax);
    }
  } else {
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
      if (a[i].IsValid()) fMin = 0.f, fMax = std::max(fMax, a[i].m_fVolume);
  }
  return fMax >= fMin;
}

// Volume bars stand on zero, so the first valid node sets fMin to 0 and the rest just raise fMax.
bool CIoViewTrend::CalcAuctionVolumeRange(int iFlag, float& fMin, float& fMax) {
  if (iFlag == 0 || !m_pAuctionNodes) return false;
  fMin = FLT_MAX;
  fMax = -FLT_MAX;
  const CArray<CNodeData>& a = m_pAuctionNodes->GetNodes();
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (a[i].IsValid()) fMin = 0.f, fMax = std::max(fMax, a[i].m_fVolume);
  return fMax >= fMin;
}

// Flag 1 asks for the price scale, which is that of the main region's dependent curve; other
// values ask for the volume scale and need exactly one sub-region.
bool CIoViewTrend::GetAuctionAxisY(int iFlag, CPriceToAxisYObject& Obj) {
  if (iFlag == 1) {
    CChartCurve* dep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    return dep && dep->GetAxisYCalcObject(Obj);
  }
  if (m_SubRegions.GetSize() != 1 || !m_SubRegions[0].m_pSubRegionMain) return false;
  CChartRegion* sub = m_SubRegions[0].m_pSubRegionMain;
  // The sub-region's own curve scale has priority, so bars in the auction area line up with it; a
  // scale built from the auction volumes serves when there is no such curve.
  if (CChartCurve* dep = sub->GetDependentCurve()) return dep->GetAxisYCalcObject(Obj);
  float lo = 0.f, hi = 0.f;
  if (!CalcAuctionVolumeRange(1, lo, hi)) return false;
  const CRect r = sub->GetRectRegion(), c = sub->GetRectCurves();
  // Pixel limits are relative to the region's top. With the region at 300 and curves from 310 to
  // 400 they are 10 and 99; std::max keeps the second from falling below the first when the curve
  // area is empty.
  Obj.SetCalcParam(0, 0.f, lo, hi, c.top - r.top, std::max(int(c.top - r.top), int(c.bottom - r.top - 1)));
  return lo <= hi;
}

bool CIoViewTrend::IsAuctionBtnSelected() {
  const bool has = std::any_of(m_aTrendBtns.begin(), m_aTrendBtns.end(),
                               [](const T_TrendBtn& b) { return b.nId == T_TrendBtn::kFirstId + T_TrendBtn::ETAuction; });
  // A row without the auction button counts as selected just when no button is chosen, marked by
  // index -1.
  if (!has) return m_iTrendBtnCur == -1;
  return m_iTrendBtnCur >= 0 && m_iTrendBtnCur < int(m_aTrendBtns.size()) &&
         m_aTrendBtns[size_t(m_iTrendBtnCur)].nId == T_TrendBtn::kFirstId + T_TrendBtn::ETAuction;
}

void CIoViewTrend::DrawAuctionArea(CDC* pDC, CChartRegion* pRegion) {
  T_MerchNodeUserData* main = GetMainNode();
  // The left skip is the margin reserved for the auction; without it there is no room to draw in.
  if (!pDC || !pRegion || !main || !m_pAuctionNodes || pRegion->GetLeftSkip() <= 0) return;
  const bool bPrice = pRegion == m_pRegionMain;
  const bool bVolume = m_SubRegions.GetSize() > 0 && pRegion == m_SubRegions[0].m_pSubRegionMain;
  if (!bPrice && !bVolume) return;
  const COLORREF axis = GetIoViewColor(ESCChartAxisLine);
  CColorStep step;
  step.InitColorRange(GetIoViewColor(ESCBackground), 32.0, 32.0, 32.0, true);
  const COLORREF fill = step.GetColor(1);
  const CRect curves = pRegion->GetRectCurves();
  CRect area(curves.left - pRegion->GetLeftSkip(), curves.top, curves.left, curves.bottom);
  // With a small top skip the volume area is stretched up to the region's top edge.
  if (bVolume && pRegion->GetTopSkip() < 6) area.top = pRegion->GetRectRegion().top;
  // the time scale: the auction window, else the day's first time up to its open
  const CMarketIOCTimeInfo& day = main->m_TrendTradingDayInfo.m_MarketIOCTime;
  CGmtTime tb = day.m_TimeInit.m_time, te = day.m_TimeOpen.m_time;
  GetAuctionTimeRange(tb, te);
  const double span = double(te.GetTime() - tb.GetTime());
  // Maps time linearly to x: with a window of 1800 seconds and an area 90 pixels wide, a record
  // 900 seconds in lands 45 pixels from the left. The span must be positive, which both drawing
  // branches check before calling this.
  auto xOf = [&](uint32_t t) { return area.left + int((double(t) - double(tb.GetTime())) / span * area.Width()); };
  const CArray<CNodeData>& nodes = m_pAuctionNodes->GetNodes();
  const CArray<CAxisDivide>& own = pRegion->GetAxisYDivides();
  // A region without its own divides borrows the shared ones of its kind, so the grid lines
  // continue into the auction area.
  const CArray<CAxisDivide>& yd = own.GetSize() ? own : (bPrice ? m_aMainYDivides : m_aSubYDivides);
  CPriceToAxisYObject obj;
  if (bPrice) {
    pDC->FillSolidRect(&area, fill);
    VDots(pDC, area.left, area.top, area.bottom, axis);
    VLine(pDC, area.right - 1, area.top, area.bottom, axis);
    for (INT_PTR i = 0; i < yd.GetSize(); ++i) {
      const int y = pRegion->RegionYToClient(yd[i].m_iPosPixel);
      switch (yd[i].m_eLineStyle) {
        case 1: HLine(pDC, area.left, area.right, y, axis); break;
        case 2:
        case 3:
          HLine(pDC, area.left, area.right, y, axis);
          HLine(pDC, area.left, area.right, y + 1, axis);
          break;
        default: HDots(pDC, area.left, area.right, y, axis); break;
      }
    }
    if (yd.GetSize() == 0) HLine(pDC, area.left, area.right, area.top, axis);
    if (span > 0 && GetAuctionAxisY(1, obj)) {
      std::vector<CPoint> pts;
      for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        int y = 0;
        // A price the scale cannot place is left out, and the line then joins its neighbours
        // directly.
        if (!obj.PriceYToRectY(nodes[i].m_fClose, y)) continue;
        pts.emplace_back(xOf(nodes[i].m_iID), pRegion->RegionYToClient(y));
      }
      const COLORREF line = GetIoViewColor(ESCGuideLine1);
      CPen pen(PS_SOLID, 0, line);
      CBrush brush(line);
      CPen* oldPen = pDC->SelectObject(&pen);
      CBrush* oldBrush = pDC->SelectObject(&brush);
      // A line needs two points; a single record still shows through its dot below, which fills a
      // 5 by 5 pixel box centred on the point.
      if (pts.size() > 1) pDC->Polyline(pts.data(), int(pts.size()));
      for (const CPoint& p : pts) pDC->Ellipse(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
      // The old objects go back into the DC before the local pen and brush are destroyed, since a
      // GDI object must not be deleted while selected.
      pDC->SelectObject(oldBrush);
      pDC->SelectObject(oldPen);
    }
    return;
  }
  pDC->FillSolidRect(area.left, area.top + 1, area.Width(), area.Height() - 1, fill);
  VDots(pDC, area.left, area.top, area.bottom, axis);
  VLine(pDC, area.right - 1, area.top, area.bottom, axis);
  if (pRegion->GetTopSkip() > 6) HLine(pDC, area.left, area.right, area.top, axis);
  HLine(pDC, area.left, area.right, area.bottom - 1, axis);
  for (INT_PTR i = 0; i < yd.GetSize(); ++i) {
    const int y = pRegion->RegionYToClient(yd[i].m_iPosPixel);
    // Grid lines within five pixels of the top edge are skipped, which keeps them clear of the
    // border.
    if (y <= area.top + 5) continue;
    switch (yd[i].m_eLineStyle) {
      case 1: HLine(pDC, area.left, area.right, y, axis); break;
      case 3:
        for (int d : {-1, 1, 0}) HLine(pDC, area.left, area.right, y + d, axis);
        break;
      case 4: HDots(pDC, area.left, area.right, y, axis); break;
      default: break;
    }
  }
  if (span > 0 && GetReferPrice() > 0.f && GetAuctionAxisY(0, obj)) {
    const COLORREF colours[3] = {GetIoViewColor(ESCKeep), GetIoViewColor(ESCFall), GetIoViewColor(ESCRise)};
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
      int y = 0;
      // Volumes are handed over as axis values already, whereas the price branch gives raw prices
      // to PriceYToRectY.
      if (!obj.AxisYToRectY(nodes[i].m_fVolume, y)) continue;
      const int kind = int(nodes[i].m_fOpen);
      // Kind 2 takes the rise colour, kind 1 the fall colour, and other values the neutral one, so
      // an unexpected flag cannot index outside the array.
      const COLORREF c = colours[kind == 2 ? 2 : kind == 1 ? 1 : 0];
      const int x = xOf(nodes[i].m_iID);
      VLine(pDC, x, pRegion->RegionYToClient(y), area.bottom, c);
    }
  }
}
