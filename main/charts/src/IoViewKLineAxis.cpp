// The K-line view's axes and region drawing: the price-axis scale steps, the
// Y range of a region, the X divisions of the bar dates, the Y divisions of
// the main chart and of the sub-regions, and the draw notification.
#include <algorithm>
#include <cmath>
#include <utility>

#include "ChartCurve.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "IndexParam.h"
#include "IoViewKLine.h"
#include "IoViewShare.h"
#include "LocalDateCursor.h"
#include "Language.h"
#include "MemDCEx.h"
#include "Merch.h"
#include "MPIChildFrame.h"
#include "NodeSequence.h"
#include "ReportScheme.h"

// ---- scale steps ----

float CIoViewKLine::CalcNiceStep(float fRange) {
  // The thresholds keep the number of steps bounded: a range of 17.5 takes step 1 and gives about
  // 18 steps, a range of 200 takes step 10 and gives 20. The tests run upward, so the first bound
  // above the range decides. A zero or negative range also ends here, with a positive step.
  if (fRange < 0.001f) return 0.0001f;
  if (fRange < 0.01f) return 0.001f;
  if (fRange < 0.3f) return 0.01f;
  if (fRange < 1.5f) return 0.05f;
  if (fRange < 3.f) return 0.1f;
  if (fRange < 7.5f) return 0.25f;
  if (fRange < 15.f) return 0.5f;
  if (fRange < 30.f) return 1.f;
  if (fRange < 150.f) return 5.f;
  if (fRange < 300.f) return 10.f;
  if (fRange < 1500.f) return 50.f;
  if (fRange < 3000.f) return 100.f;
  if (fRange < 6000.f) return 200.f;
  if (fRange < 15000.f) return 500.f;
  if (fRange < 25000.f) return 1000.f;
  // Above the table the step is a tenth of the range, so it is no longer a round number.
  return fRange / 10.f;
}

// Widens a range outward to whole multiples of its step. For 101.2 to 118.7 the range 17.5 gives
// step 1, so the result is 101 to 119. On false, fLow and fHigh are left untouched, so a caller
// can keep its own values.
bool CIoViewKLine::CalcAlignedRange(float fMin, float fMax, float& fLow, float& fHigh) {
  // Written as negated comparisons so that a NaN is refused together with zero and negative
  // bounds.
  if (!(fMax > 0.f) || !(fMin > 0.f)) return false;
  const float step = CalcNiceStep(fMax - fMin);
  if (!(step > 0.f)) return false;
  float low = step * std::trunc(fMin / step);
  // whole steps up, at most a few (the truncation is off by one at most)
  for (int k = 0; k < 4 && fMin >= low + step; ++k) low += step;
  // The top is truncated first and raised by one step if that cut anything off, so a maximum
  // already on a step gains no extra one.
  float high = step * std::trunc(fMax / step);
  if (fMax > high) high += step;
  fLow = low;
  fHigh = high;
  return true;
}

// The marks start at fMin itself, not at the aligned low, so they are round only if the caller
// passes an aligned minimum, as CalcRegionYRange normally arranges. For 101 to 119 the step is 1
// and the marks run 101, 102 and so on up to 119, if the cap allows that many. On false the array
// is empty.
bool CIoViewKLine::CalcAxisMarks(float fMin, float fMax, CArray<float>& aValues) {
  aValues.RemoveAll();
  if (!(fMin > 0.f) || !(fMin < fMax)) return false;
  const float step = CalcNiceStep(fMax - fMin);
  float low = 0.f, high = 0.f;
  if (!CalcAlignedRange(fMin, fMax, low, high)) return false;
  // each value from the start and its index, so a step below the float
  // resolution of the values cannot stall the loop; the count is capped
  const float limit = high + step / 2.f;
  for (int k = 0; k < kMaxAxisMarks; ++k) {
    const float v = fMin + float(k) * step;
    // The limit lies half a step above the aligned top, so float rounding in the product cannot
    // lose the top mark, while the next step is still out of reach.
    if (v > limit) break;
    if (k > 0 && v == aValues[aValues.GetSize() - 1]) break;  // no progress left
    aValues.Add(v);
  }
  return true;
}

// Marks at the user's fixed increment. From 10 to 12 by 0.5, with no limits given, they are 10,
// 10.5, 11, 11.5 and then 12. A false return comes before the array is cleared, so old contents
// would remain in it.
bool CIoViewKLine::CalcFixedStepMarks(float fStart, float fUpper, CArray<float>& aValues) {
  const float inc = m_KLineParam.UseDefYClip;
  if (!m_KLineParam.UseYClip || !(inc > 0.f)) return false;
  aValues.RemoveAll();
  // A limit counts as given when its switch is on and its value differs from this constant;
  // otherwise the bottom comes from fStart. The top below works the same way with fUpper.
  const bool bottomGiven = m_KLineParam.UseMinLow && m_KLineParam.UseDefYMinLow != 1.1754944e-38f;
  const bool topGiven = m_KLineParam.UseMaxTop && m_KLineParam.UseDefYMaxTop != 3.4028235e38f;
  float v = fStart;
  // With the range starting above the user's bottom, both values become marks and the stepping
  // goes on from fStart. In the other case the user's bottom is itself the origin of the steps.
  if (bottomGiven && fStart > m_KLineParam.UseDefYMinLow) {
    aValues.Add(m_KLineParam.UseDefYMinLow);
    aValues.Add(fStart);
  } else if (bottomGiven) {
    v = m_KLineParam.UseDefYMinLow;
    aValues.Add(v);
  } else {
    aValues.Add(fStart);
  }
  if (topGiven && m_KLineParam.UseDefYMaxTop < fUpper) fUpper = m_KLineParam.UseDefYMaxTop;
  // start + k * increment, k capped: an increment below the float step of the
  // values never advances by addition
  const float from = v;
  for (int k = 1; k <= kMaxAxisMarks; ++k) {
    const float x = from + float(k) * inc;
    // Stopping strictly below the upper bound leaves that bound to the Add after the loop, so it
    // is not entered twice. Reading the last element is valid because each branch above has added
    // at least one value.
    if (!(x < fUpper) || x == aValues[aValues.GetSize() - 1]) break;
    aValues.Add(x);
  }
  aValues.Add(topGiven ? m_KLineParam.UseDefYMaxTop : fUpper);
  return true;
}

// ---- Y ranges ----

bool CIoViewKLine::HostsVolumeIndex(CChartRegion* pRegion) {
  // An index belongs to a region by its region pointer, and the name comparison then picks out the
  // volume kinds. CalcRegionYRange uses the answer to decide whether a sub-region's range must
  // reach down to zero.
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return false;
  for (INT_PTR i = 0; i < p->aIndexs.GetSize(); ++i) {
    const T_IndexParam* x = p->aIndexs[i];
    if (!x || x->pRegion != pRegion) continue;
    const CString name = x->GetName();
    if (name == u"VOL" || name == u"VOLFS" || name == u"AMO") return true;
  }
  return false;
}

// Merges the ranges of the drawn curves into one and hands it to every curve of the region, so
// that they share a scale. If no curve yields a range, the curves keep the one they had.
void CIoViewKLine::CalcRegionYRange(CChartRegion* pRegion, bool bMain) {
  if (!pRegion) return;
  float lo = 0.f, hi = 0.f;
  bool any = false;
  bool special = false;
  for (int i = 0; i < pRegion->GetCurveNum(); ++i) {
    CChartCurve* c = pRegion->GetCurve(i);
    if (!c || c->BeNoDraw()) continue;
    // A curve with another axis type has its range in axis units rather than prices, so rounding
    // to price steps and the user's price limits are skipped for the whole region.
    if (c->GetAxisYType() != EAYTNormal) special = true;
    float a = 0.f, b = 0.f;
    if (!c->CalcY(a, b)) continue;
    if (!any) {
      lo = a, hi = b;
      any = true;
    } else {
      lo = std::min(lo, a), hi = std::max(hi, b);
    }
  }
  if (!any) return;
  // a volume's sticks stand on zero
  if (!bMain && lo > 0.f && HostsVolumeIndex(pRegion)) lo = 0.f;
  if (bMain && !special) {
    float a = 0.f, b = 0.f;
    // The alignment comes before the user's limits, so a limit replaces the rounded bound and is
    // not itself rounded. The limits are ignored while more than one merch is shown.
    if (CalcAlignedRange(lo, hi, a, b)) lo = a, hi = b;
    const bool overlaid = m_MerchParamArray.GetSize() > 1;
    if (m_KLineParam.UseMaxTop && !overlaid) hi = m_KLineParam.UseDefYMaxTop;
    if (m_KLineParam.UseMinLow && !overlaid) lo = m_KLineParam.UseDefYMinLow;
  }
  if (bMain) {
    m_fAxisTop = hi;
    m_fAxisBottom = lo;
  }
  // Undrawn curves were left out of the merge but receive the range as well.
  for (int i = 0; i < pRegion->GetCurveNum(); ++i)
    if (CChartCurve* c = pRegion->GetCurve(i)) c->SetYMinMax(lo, hi, true);
}

bool CIoViewKLine::CalcYRange(bool bMainOnly) {
  ApplyAxisYType(bMainOnly ? 1 : 0);
  return true;
}

// Sets axis type and base on the main region's curves and then recalculates the ranges. The order
// matters, because CalcRegionYRange reads each curve's axis type. With iValue 1 the sub-regions
// are left alone.
void CIoViewKLine::ApplyAxisYType(int iValue) {
  if (m_MerchParamArray.GetSize() == 0 || !m_pRegionMain) return;
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  if (dep) {
    const int type = CPriceToAxisYObject::IsAxisYType(m_iAxisYType) ? m_iAxisYType : 0;
    float base = CChartCurve::GetInvalidPriceBaseYValue();
    T_MerchNodeUserData* p = m_MerchParamArray[0];
    // The base is the close of the first shown bar of the first merch, so it changes when the view
    // scrolls.
    if (p && p->m_aKLinesShow.GetSize() > 0) base = p->m_aKLinesShow[0].m_fPriceClose;
    // Type 0 can be set without a base. Any other type needs a positive one, and without it the
    // curves keep their present type and base while the range is still recalculated.
    if (type == 0 || base > 0.f)
      for (int i = 0; i < m_pRegionMain->GetCurveNum(); ++i) {
        CChartCurve* c = m_pRegionMain->GetCurve(i);
        c->SetAxisYType(type);
        if (!c->CheckFlag(CHART_CURVE_OWNBASE)) {
          c->SetPriceBaseY(base, base > 0.f);
        } else {
          // an overlaid merch is measured from its own base
          float own = CChartCurve::GetInvalidPriceBaseYValue();
          const bool ok = GetPercentBaseValue(c, &own) && own > 0.f;
          c->SetPriceBaseY(ok ? own : CChartCurve::GetInvalidPriceBaseYValue(), ok);
        }
      }
    CalcRegionYRange(m_pRegionMain, true);
  }
  if (iValue == 1) return;
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) CalcRegionYRange(m_SubRegions[i].m_pSubRegionMain, false);
}

// ---- X axis ----

bool CIoViewKLine::HoldsXAxis(const CChartRegion* pRegion) const {
  // A region holds the current axis if its record carries the latest build number and its arrays
  // still have the recorded addresses and sizes. Contents are not compared, so whatever replaces a
  // region's arrays makes the record fail.
  const auto it = m_XAxisHeld.find(pRegion);
  if (it == m_XAxisHeld.end() || it->second.uBuild != m_uXAxisBuilds) return false;
  const T_XAxisHeld& h = it->second;
  const CArray<CAxisNode>& nodes = pRegion->GetAxisNodes();
  const CArray<CAxisDivide>& divides = pRegion->GetAxisXDivides();
  return nodes.GetData() == h.pNodes && nodes.GetSize() == h.iNodes && divides.GetData() == h.pDivides &&
         divides.GetSize() == h.iDivides;
}

void CIoViewKLine::GetXAxisDivide(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  // arrays left empty: the region keeps the axis it holds
  if (pRegion == m_pRegionMain) {
    // Gathers everything the axis is built from: the bars, the period, the rectangles, the text
    // colour and the font. A new input to BuildXAxis must be added here too, or a change in it
    // would leave the old axis standing.
    T_XAxisBuilt from;
    if (T_MerchNodeUserData* p = GetMainNode()) {
      from.pNode = p;
      from.pShown = p->m_pKLinesShow;
      from.uShownChanges = p->m_pKLinesShow ? p->m_pKLinesShow->GetChanges() : 0;
      from.iShown = p->m_pKLinesShow ? p->m_pKLinesShow->GetSize() : 0;
      if (from.iShown > 0) from.uNewest = std::as_const(*p->m_pKLinesShow).GetNodes()[from.iShown - 1].m_iID;
      from.iPeriod = p->m_eTimeIntervalCompare;
    }
    from.iCount = m_iNodeCountPerScreen;
    from.rcCurves = pRegion->GetRectCurves();
    from.rcRegion = pRegion->GetRectRegion();
    from.clrText = GetIoViewColor(ESCText);
    CFont* font = GetIoViewFontObject(0);
    // The font is part of the key because the label widths measured in BuildXAxis decide which
    // labels fit.
    from.hFont = font ? static_cast<const void*>(font->m_hObject) : nullptr;
    // the same shown bars but for the newest, written at the same time: the same axis
    T_XAxisBuilt was = m_XAxisBuilt;
    const int since = from.pShown && was.pShown == from.pShown ? from.pShown->FirstChangedSince(was.uShownChanges) : 0;
    // The change counter also moves when only the newest bar's prices change. Here that difference
    // is evened out, in a copy, so the comparison below does not force a rebuild. The newest bar's
    // time is compared separately through uNewest.
    if (since >= from.iShown - 1) was.uShownChanges = from.uShownChanges;
    if (from.pNode && from == was && HoldsXAxis(pRegion)) {
      m_XAxisBuilt = from;
      SyncCursorLink();
      return;
    }
    // a bar added in a free slot, after a newest that kept its time, with no division of its own: its time
    // written into the axis each region holds
    if (from.pNode && HoldsXAxis(pRegion) && AddsOnlyATime(was, from, since)) {
      CArray<CRegion*> all;
      pRegion->GetRoot()->GetAllRegions(all);
      for (CRegion* r : all)
        if (auto* c = dynamic_cast<CChartRegion*>(r); c && HoldsXAxis(c)) c->SetAxisNodeTime(from.iShown - 1, from.uNewest);
      m_XAxisBuilt = from;
      SyncCursorLink();
      return;
    }
    BuildXAxis(pRegion, aNodes, aDivides);
    // Without a main node an empty key is stored, and the test on from.pNode keeps it from being
    // matched.
    m_XAxisBuilt = from.pNode ? from : T_XAxisBuilt{};
    // The new build number voids the records of all regions at once, so the others copy the new
    // axis when they next ask. It must be raised before the record below is written with it.
    ++m_uXAxisBuilds;
    SyncCursorLink();
  } else if (m_pRegionMain) {
    // A region other than the main one copies the main region's arrays, unless both already hold
    // the current build.
    if (HoldsXAxis(m_pRegionMain) && HoldsXAxis(pRegion)) return;
    aNodes.Copy(m_pRegionMain->GetAxisNodes());
    aDivides.Copy(m_pRegionMain->GetAxisXDivides());
  }
  // what the region takes (an empty axis is not taken: none held)
  if (aNodes.GetSize() > 0 || aDivides.GetSize() > 0)
    m_XAxisHeld[pRegion] = T_XAxisHeld{m_uXAxisBuilds, aNodes.GetData(), aDivides.GetData(), aNodes.GetSize(), aDivides.GetSize()};
  else
    m_XAxisHeld.erase(pRegion);
}

// 0 minute periods (day labels), 1 day periods (month labels), 2 major only, 3 first only; -1 none
int CIoViewKLine::XAxisGroup(int iPeriod) {
  switch (iPeriod) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 12:
    case 13: return 0;
    case 1:
    case 7:
    case 8: return 1;
    case 9:
    case 10: return 2;
    case 11: return 3;
    default: return -1;
  }
}

bool CIoViewKLine::AddsOnlyATime(const T_XAxisBuilt& was, const T_XAxisBuilt& now, int iSince) const {
  // Takes the old key and replaces just the three values that a new bar changes. If it then equals
  // the new key, the period, rectangles, colour, font and slot count are all unchanged.
  T_XAxisBuilt grown = was;
  grown.uShownChanges = now.uShownChanges, grown.iShown = now.iShown, grown.uNewest = now.uNewest;
  // Exactly one bar more, within the slots BuildXAxis lays out (at least one, hence the same max),
  // and no change before the bar that used to be newest.
  if (!(grown == now) || was.iShown < 1 || now.iShown != was.iShown + 1 || now.iShown > std::max(1, now.iCount) ||
      iSince < was.iShown - 1)
    return false;
  const CArray<CNodeData>& nodes = std::as_const(*now.pShown).GetNodes();
  const uint32_t before = nodes[was.iShown - 1].m_iID;
  if (before != was.uNewest) return false;
  // the division the build would add: the year changed, or the day (the month) of a group that marks it
  const int group = XAxisGroup(now.iPeriod);
  CLocalDateCursor dates;
  // For a minute period, a bar at 15:00 after one at 14:59 the same day returns true, so just its
  // time is written. A bar of the next day returns false and leads to a rebuild, since it needs a
  // label.
  const CLocalDateCursor::T_Date a = dates.At(int64_t(before)), b = dates.At(int64_t(now.uNewest));
  if (group == 3) return true;
  if (a.iYear != b.iYear) return false;
  if (group == 0) return a.iDay == b.iDay && a.iMonth == b.iMonth;
  if (group == 1) return a.iMonth == b.iMonth;
  return group == 2;
}

void CIoViewKLine::BuildXAxis(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
  aNodes.RemoveAll();
  aDivides.RemoveAll();
  T_MerchNodeUserData* p = GetMainNode();
  if (!p) return;
  const int period = p->m_eTimeIntervalCompare;
  const int group = XAxisGroup(period);
  // An unknown period leaves both arrays empty, which GetXAxisDivide then records as no axis held.
  if (group < 0) return;
  CRect rc = pRegion->GetRectCurves();
  rc.DeflateRect(2, 1, 1, 1);
  const int n = std::max(1, m_iNodeCountPerScreen);
  // The slot width is a whole number of pixels from 3 up, so all bars look alike; below that the
  // fraction stays. With a width of 647 and 100 slots, 645 / 100 = 6.45 becomes 6.
  double q = double(rc.Width() - 2) / n;
  if (q >= 3.0) q = std::floor(q);
  const CArray<CNodeData>* nodes = p->m_pKLinesShow ? &std::as_const(*p->m_pKLinesShow).GetNodes() : nullptr;
  const int shown = nodes ? static_cast<int>(nodes->GetSize()) : 0;
  const COLORREF text = GetIoViewColor(ESCText);
  int prevRight = rc.left - 1;
  // the bars' local dates, converted once a day met
  CLocalDateCursor dates;
  CLocalDateCursor::T_Date prev;
  aNodes.SetSize(n);
  CAxisNode* placed = aNodes.GetData();
  int w = std::max(1, int(q * 0.7));
  // An even body width is reduced to an odd one so that it has a middle pixel. For a slot of 6,
  // int(4.2) = 4 becomes 3.
  if (w > 2 && w % 2 == 0) --w;
  for (int i = 0; i < n; ++i) {
    CAxisNode& a = placed[i];
    a.m_iStartPixel = (i == 0) ? rc.left : prevRight + 1;
    // The end is computed from the index rather than summed up, so rounding errors do not
    // accumulate, and each start follows the previous end without a gap.
    a.m_iEndPixel = rc.left + int(std::floor((i + 1) * q + 0.5)) - 1;
    // With slots narrower than a pixel, a slot can end where the one before it ended. At q = 0.4
    // the slots 1 and 2 both end at rc.left, so the start is pulled back and they share that
    // pixel.
    if (a.m_iStartPixel > a.m_iEndPixel) a.m_iStartPixel = a.m_iEndPixel;
    a.m_iCenterPixel = (a.m_iStartPixel + a.m_iEndPixel) / 2;
    a.m_iWidth = w;
    prevRight = a.m_iEndPixel;
    // Slots beyond the last bar get their pixels but no time. That is what lets GetXAxisDivide
    // later write a new bar's time into a free slot without a rebuild.
    if (i >= shown) continue;
    a.m_iTimeId = (*nodes)[i].m_iID;
    // a bar of the day of the bar before it changes no date: no conversion
    if (i > 0 && dates.SameDay(int64_t(a.m_iTimeId))) continue;
    const CLocalDateCursor::T_Date local = dates.At(int64_t((*nodes)[i].m_iID));
    const bool first = i == 0;
    const bool yearChanged = !first && local.iYear != prev.iYear;
    // The first bar gets the full date in every group, so the axis has at least one complete date
    // once a bar is shown. A year change does the same except in group 3.
    const bool major = first || (group != 3 && yearChanged);
    const bool minor = !major && ((group == 0 && local.iDay != prev.iDay) || (group == 1 && local.iMonth != prev.iMonth));
    prev = local;
    if (!major && !minor) continue;
    // a division only where the day (the month) or the year changes
    CAxisDivide d;
    // Stored in region coordinates, which is why the label placement below converts back to client
    // coordinates.
    d.m_iPosPixel = pRegion->ClientXToRegion(a.m_iCenterPixel);
    d.m_eLineStyle = EADLineNone;
    d.m_DivideText1.m_uiTextAlign = d.m_DivideText2.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER;
    d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = text;
    if (major) {
      d.m_eLevelLine = EADLOne;
      d.m_DivideText1.m_StrText.Format(u"%04d/%02d/%02d(%s)", local.iYear, local.iMonth, local.iDay,
                                       GetWeekdayText(CTime(int64_t((*nodes)[i].m_iID))).GetString());
    } else {
      d.m_eLevelLine = EADLThree;
      d.m_DivideText1.m_StrText.Format(u"%02d", group == 0 ? local.iDay : local.iMonth);
    }
    aDivides.Add(d);
  }
  // major labels first, each into a free stretch of the axis; what fits
  // nowhere keeps its tick but shows no text
  CWindowDC dc(m_hWnd ? this : nullptr);
  // Must be the font whose handle GetXAxisDivide puts in its key, since the widths are measured
  // with it.
  CFont* font = GetIoViewFontObject(0);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  std::vector<INT_PTR> order;
  for (INT_PTR i = 0; i < aDivides.GetSize(); ++i) order.push_back(i);
  // The stable sort keeps time order within a level, so of two labels competing for the same space
  // the earlier one wins.
  std::stable_sort(order.begin(), order.end(),
                   [&](INT_PTR a, INT_PTR b) { return aDivides[a].m_eLevelLine < aDivides[b].m_eLevelLine; });
  // The free space reaches 5 pixels past both edges. A label starts 5 pixels left of its tick, so
  // one at the very edge can still be placed.
  std::vector<std::pair<int, int>> free{
      {int(pRegion->GetRectRegion().left) - 5, int(pRegion->GetRectRegion().right) + 5}};
  for (INT_PTR k : order) {
    CAxisDivide& d = aDivides[k];
    const int x = pRegion->RegionXToClient(d.m_iPosPixel);
    const int w = int(dc.GetTextExtent(d.m_DivideText1.m_StrText).cx) + 10;
    const int left = x - 5, right = left + w;
    bool placed = false;
    for (size_t f = 0; f < free.size() && !placed; ++f) {
      if (free[f].first > left || free[f].second < right) continue;
      const std::pair<int, int> was = free[f];
      // The used stretch is replaced by what is left of it. With -5 to 505 free, a tick at 100 and
      // a text 30 wide, the label takes 95 to 135 and leaves -5 to 94 and 136 to 505. Remainders
      // of 10 pixels or less are dropped. The right part goes in first, so the left one ends up
      // before it.
      free.erase(free.begin() + long(f));
      if (right + 1 < was.second && was.second - right > 10)
        free.insert(free.begin() + long(f), {right + 1, was.second});
      if (left - 1 > was.first && left - was.first > 10) free.insert(free.begin() + long(f), {was.first, left - 1});
      placed = true;
    }
    d.m_bShowText = placed ? 1 : 0;
  }
  if (old) dc.SelectObject(old);
}

bool CIoViewKLine::GetNodeTimeText(CString& StrText, uint32_t iTimeId) {
  T_MerchNodeUserData* p = GetMainNode();
  StrText = FormatKLineTimeText(CGmtTime(int64_t(iTimeId)), p ? p->m_eTimeIntervalCompare : 0, FALSE, FALSE);
  return true;
}

CString CIoViewKLine::GetValueText(float fValue, int iDecimals, int iWidth) {
  return CChartRegionViewParam::GetValueText(fValue, iDecimals, iWidth);
}

bool CIoViewKLine::GetRegionKey(CString& StrKey, CChartRegion* pRegion) {
  return CIoViewChart::GetRegionKey(StrKey, pRegion);
}

bool CIoViewKLine::OffsetNodeId(uint32_t& iTimeId, int iOffset) { return CIoViewChart::OffsetNodeId(iTimeId, iOffset); }

// ---- Y axes ----

void CIoViewKLine::GetYAxisDivide(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  aDivides.RemoveAll();
  if (pRegion == m_pRegionMain)
    BuildMainYAxis(pRegion, pDC, aDivides);
  else
    BuildSubYAxis(pRegion, pDC, aDivides);
}

namespace {

CAxisDivide MakeYDivide(int y, const CString& StrText, COLORREF clr) {
  CAxisDivide d;
  d.m_iPosPixel = y;
  d.m_eLevelLine = EADLOne;
  d.m_eLineStyle = EADLineDot;
  d.m_DivideText1.m_StrText = d.m_DivideText2.m_StrText = StrText;
  d.m_DivideText1.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
  d.m_DivideText2.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  d.m_DivideText1.m_lTextColor = d.m_DivideText2.m_lTextColor = clr;
  return d;
}

// The row height a label needs, with 12 pixels of spacing. The spacing also keeps the result above
// zero for the division in BuildMainYAxis.
int SampleHeight(CDC* pDC) {
  if (!pDC) return 24;
  const CString s = CLanguage::GetInistance().TranslateText(u"IoViewKLine_7774_0", u"测试值");
  return int(pDC->GetTextExtent(s).cy) + 12;
}

// n + 1 equal steps from lo to hi, the last exactly hi.
void EqualSteps(float lo, float hi, int n, CArray<float>& aOut) {
  aOut.RemoveAll();
  // The last value is hi itself rather than a computed one, because rounding could put it just
  // above hi, where it would fall off the axis. From 10 to 20 with n = 2 the values are 10, 15 and
  // 20.
  for (int k = 0; k <= n; ++k) aOut.Add(k == n ? hi : lo + (hi - lo) * float(k) / float(n));
}

}  // namespace

bool CIoViewKLine::CalcWholeNumberMarks(float fMin, float fMax, CArray<float>& aValues) {
  aValues.RemoveAll();
  // The upper bound keeps the conversions of the range's ends to int within range. On false the
  // array is empty, and the callers turn to another way of making marks.
  if (!(fMin >= 0.f) || !(fMax >= fMin) || fMax > 2e9f) return false;
  const int b = RoundToHalfMagnitude(static_cast<int>(std::floor((fMax - fMin) / 3.f)));
  // A positive step is required, as the loop below adds it until fMin is reached and would not end
  // otherwise.
  if (b <= 0) return false;
  const int lo = static_cast<int>(std::floor(fMin));
  int f = CeilToMagnitude(lo, b);
  if (f < 0 || float(f) < fMin) {
    f = RoundToHalfMagnitude(lo);
    while (float(f) < fMin) f += b;
  }
  // Four marks, each cut to fMax, so several of the last ones can be equal.
  for (int k = 0; k <= 3; ++k) aValues.Add(std::min(float(f + k * b), fMax));
  return true;
}

void CIoViewKLine::BuildMainYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  CChartCurve* dep = pRegion->GetDependentCurve();
  float lo = 0.f, hi = 0.f;
  // With no usable range the axis stays without divisions, and the notification at the end is not
  // reached either.
  if (!dep || !dep->GetYMinMax(lo, hi) || !(hi > lo)) return;
  CMerch* merch = MainMerch();
  const int d = merch ? merch->m_iSaveDec : 2;
  const int T = SampleHeight(pDC);
  const CRect c = pRegion->GetRectCurves();
  const COLORREF clr = GetIoViewColor(ESCText);
  const int maxLen = std::max(1, GetValueTextMaxLength(0) - 1);
  auto text = [&](float v) {
    CString s;
    Float2StringLimitMaxLength(s, v, d, maxLen, 1, 0, 0);
    return s;
  };
  if (dep->GetAxisYType() == EAYTPercent) {
    float base = 0.f;
    if (!dep->GetAxisBaseY(base)) return;
    const int m = std::max(1, c.Height() / 2 / T + 1);
    // The step is a whole percentage of at least 1. With a height of 400 and rows of 28, m is 8; a
    // range of 0.16 then gives 0.02, so the marks lie 2% apart.
    const float s = std::max(1.f, std::floor((hi - lo) / float(m) * 100.f + 0.5f)) / 100.f;
    int y = 0;
    for (int k = 0; k <= kMaxAxisMarks && base + float(k) * s <= hi; ++k) {
      const float v = base + float(k) * s;
      if (!dep->AxisYToRegionY(v, y)) break;
      CString t;
      t.Format(u"%0.0f%%", double(v - base) * 100.0);
      aDivides.Add(MakeYDivide(y, t, clr));
    }
    // Starts at 1 because the upward loop has already handled the base itself.
    for (int k = 1; k <= kMaxAxisMarks && base - float(k) * s >= lo; ++k) {
      const float v = base - float(k) * s;
      if (!dep->AxisYToRegionY(v, y)) break;
      CString t;
      t.Format(u"%0.0f%%", double(v - base) * 100.0);
      aDivides.Add(MakeYDivide(y, t, clr));
    }
  } else if (dep->GetAxisYType() == EAYTLog) {
    // marks at equal ratios (evenly spaced rows), each price rounded to the
    // merch's decimals and put at its own row
    float priceLo = 0.f, priceHi = 0.f;
    if (!dep->AxisYToPriceY(lo, priceLo) || !dep->AxisYToPriceY(hi, priceHi)) return;
    const int n = std::max(2, c.Height() / 40);
    const float scale = std::pow(10.f, float(d));
    float lastPrice = -1.f;
    for (int k = 0; k <= n; ++k) {
      float price = 0.f;
      if (!dep->AxisYToPriceY(lo + (hi - lo) * float(k) / float(n), price) || !(price > 0.f)) continue;
      // Rounding can carry a price past the range or onto the previous mark's price, so both are
      // tested afterwards. The row is then taken from the rounded price, so label and line agree.
      price = std::round(price * scale) / scale;
      int y = 0;
      if (price == lastPrice || price < priceLo || price > priceHi || !dep->PriceYToRegionY(price, y)) continue;
      aDivides.Add(MakeYDivide(y, text(price), clr));
      lastPrice = price;
    }
  } else {
    CArray<float> values;
    if (m_KLineParam.UseYClip) {
      float a = lo, b = hi;
      CalcFixedStepMarks(a, b, values);
    } else {
      CalcAxisMarks(lo, hi, values);
    }
    // values outside the drawn range fall off the axis
    CArray<float> inside;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
      if (values[i] >= lo && values[i] <= hi) inside.Add(values[i]);
    // Reached when no mark fell inside the range, for instance when the fixed increment is not
    // positive and CalcFixedStepMarks added nothing. The clamp gives two or three steps, depending
    // on how many rows fit.
    if (inside.GetSize() == 0) {
      const int n = std::clamp(c.Height() / std::max(1, T) + 1, 2, 3);
      if (d == 0 && n == 3 && CalcWholeNumberMarks(lo, hi, inside)) {
        if (inside[inside.GetSize() - 1] < hi) inside.Add(hi);  // whole-number prices: rounded marks and the top
      } else {
        EqualSteps(lo, hi, n, inside);
      }
    }
    int lastY = INT32_MIN;
    for (INT_PTR i = 0; i < inside.GetSize(); ++i) {
      int y = 0;
      if (!dep->AxisYToRegionY(inside[i], y)) break;
      const bool last = i == inside.GetSize() - 1;
      // Marks nearer than 40 pixels to the last one kept are skipped, except the final value,
      // which takes that mark's place so the top stays labelled. INT32_MIN means none is placed
      // yet and is tested first, as subtracting it would overflow.
      if (lastY != INT32_MIN && std::abs(y - lastY) < 40) {
        if (!last) continue;
        aDivides.RemoveAt(aDivides.GetSize() - 1);
      }
      aDivides.Add(MakeYDivide(y, text(inside[i]), clr));
      lastY = y;
    }
  }
  // a changed price scale lets the chip-distribution views follow
  CPriceToAxisYObject obj;
  dep->GetAxisYCalcObject(obj);
  const float param[3] = {obj.GetAxisMin(), obj.GetAxisMax(), obj.GetBase()};
  // The drawn rectangle and axis parameters are compared with those of the last call, so the
  // notification goes out on a change and not at every redraw.
  if (c != m_RectLastMainCurve || !std::equal(param, param + 3, m_aLastAxisParam)) {
    m_RectLastMainCurve = c;
    std::copy(param, param + 3, m_aLastAxisParam);
    PostCursorLink(1, 0.f, 0);
  }
}

void CIoViewKLine::BuildSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide>& aDivides) {
  if (!pRegion) return;
  CChartCurve* dep = pRegion->GetDependentCurve();
  float lo = 0.f, hi = 0.f;
  if (!dep || !dep->GetYMinMax(lo, hi) || !(hi > lo)) return;
  CMerch* merch = MainMerch();
  const int d = merch ? merch->m_iSaveDec : 2;
  const int T = SampleHeight(pDC);
  // Always two or three steps. Whole-number marks are tried just for three, because
  // CalcWholeNumberMarks yields four values; if they fail, round marks and finally equal steps
  // take over.
  const int n = std::clamp(pRegion->GetRectCurves().Height() / std::max(1, T) + 1, 2, 3);
  CArray<float> values;
  // whole-number merchs get rounded marks
  if (!(d == 0 && n == 3 && CalcWholeNumberMarks(lo, hi, values)) && !CalcRoundMarks(lo, hi, n + 1, values))
    EqualSteps(lo, hi, n, values);
  // one form for every mark, from the largest: whole numbers from 1000, in
  // 万 (or 亿) from 10^5 with the decimals that keep it inside the axis
  float big = 0.f;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) big = std::max(big, std::fabs(values[i]));
  const float scale = big >= 1e8f ? 1e8f : big >= 1e5f ? 1e4f : 1.f;
  // The unit is the last character of the text Float2String makes for a sample value, so this
  // relies on that text ending in the unit.
  const CString unit = scale == 1.f ? CString() : Float2String(scale == 1e8f ? 1e8f : 1e5f, 0, 1).Right(1);
  const float top = big / scale;
  // Examples: a largest value of 52300 is written whole; 123400 becomes 12.34 and shows no
  // decimals; 150000000 becomes 1.5 and shows one. All marks use the choice made for the largest.
  const int dec = scale == 1.f ? (big >= 1000.f ? 0 : d) : top < 10.f ? 1 : 0;  // the unit is wide
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    int y = 0;
    if (!dep->AxisYToRegionY(values[i], y)) break;
    CString s;
    s.Format(u"%.*f", dec, double(values[i] / scale));
    aDivides.Add(MakeYDivide(y, s + unit, GetIoViewColor(ESCText)));
  }
}

// ---- the draw notification ----

void CIoViewKLine::OnRegionDraw(CDC* pDC, CRegion* pRegion, int iKind) {
  if (!pDC || !pRegion || iKind != CHART_DRAW_NOTIFY_AFTER) return;
  CFont* font = GetIoViewFontObject(1);
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  if (pRegion == m_pRegionMain) {
    // The interval marks are drawn only into a CMemDCEx. Among the calls that follow, later ones
    // paint over earlier ones where they overlap.
    if (auto* mem = dynamic_cast<CMemDCEx*>(pDC)) DrawIntervalMarks(mem, m_pRegionMain);
    if (m_bShowVolumeProfile) DrawVolumeProfile(pDC);
    DrawWeightMarks(pDC);
    DrawNoteMarks(pDC);
    DrawInfoMineMarks(pDC);
    DrawLatestPriceLine(pDC);
    DrawSaneIndex(pDC);
    DrawChartMarks(pDC);
  }
  // the price axis beside the last bar: the right one when shown, else the left
  CChartRegion* priceAxis =
      m_pRegionYRight && m_pRegionYRight->GetRectRegion().Width() > 0 ? m_pRegionYRight : m_pRegionYLeft;
  // Both axis regions may be null; pRegion is not, so the comparison is then simply false.
  if (pRegion == priceAxis) DrawLatestPriceAxisLabel(priceAxis, pDC);
  const int sub = FindSubRegion(pRegion);
  if (sub >= 0 && m_pRegionPick == pRegion) {
    // the current sub-region: a filled triangle in its bottom-right corner
    const CRect r = pRegion->GetRectRegion();
    CBrush brush(0xFF9B4F);
    CPen pen(PS_SOLID, 1, 0xFF9B4F);
    CBrush* ob = pDC->SelectObject(&brush);
    CPen* op = pDC->SelectObject(&pen);
    POINT pts[3] = {{r.right - 2, r.bottom - 14}, {r.right - 2, r.bottom - 2}, {r.right - 14, r.bottom - 2}};
    pDC->Polygon(pts, 3);
    // The old objects go back before the local brush and pen are destroyed, because a GDI object
    // must not be deleted while selected into a DC.
    pDC->SelectObject(ob);
    pDC->SelectObject(op);
  }
  if (oldFont) pDC->SelectObject(oldFont);
}

void CIoViewKLine::DrawVolumeProfile(CDC* pDC) {
  T_MerchNodeUserData* p = GetMainNode();
  if (!p || !m_pRegionMain || !p->m_pKLinesShow) return;
  const CRect c = m_pRegionMain->GetRectCurves();
  // Also guarantees at least one row, which the division by the height and the search for the
  // maximum need.
  if (c.Height() < 1 || c.Height() > 1023) return;
  CChartCurve* dep = m_pRegionMain->GetDependentCurve();
  float lo = 0.f, hi = 0.f;
  if (!dep || !dep->GetYMinMax(lo, hi) || !(hi > lo)) return;
  if (!GetParentChildFrame()) return;
  std::vector<double> rows(size_t(c.Height()), 0.0);
  const double perPixel = double(hi - lo) / c.Height();
  for (const CNodeData& n : std::as_const(*p->m_pKLinesShow).GetNodes()) {
    int yl = 0, yh = 0;
    if (!dep->PriceYToRegionY(n.m_fLow, yl, true) || !dep->PriceYToRegionY(n.m_fHigh, yh, true)) continue;
    // Turns a region row into an index from the top of the curve rectangle. The clamp keeps the
    // index inside rows, and whatever lies beyond the edge counts in the outermost row.
    const int top = std::clamp(std::min(yl, yh) - (c.top - m_pRegionMain->GetRectRegion().top), 0, c.Height() - 1);
    const int bottom = std::clamp(std::max(yl, yh) - (c.top - m_pRegionMain->GetRectRegion().top), 0, c.Height() - 1);
    // Each row from high to low receives the bar's full volume over perPixel, not a share of it.
    // The divisor is the same for all bars, so it cancels out in the line lengths and matters only
    // for the threshold below.
    for (int y = top; y <= bottom; ++y) rows[size_t(y)] += n.m_fVolume / perPixel;
  }
  const double most = *std::max_element(rows.begin(), rows.end());
  if (most < 1.0) return;
  CPen pen(PS_SOLID, 1, 0xFFFF80);
  CPen* old = pDC->SelectObject(&pen);
  for (int y = 0; y < c.Height(); ++y) {
    // The fullest row takes two thirds of the width. With a width of 900 that is 600 pixels, and a
    // row with half the volume gets 300, drawn leftward from the right edge.
    const int len = int(rows[size_t(y)] / most * c.Width() * 2 / 3);
    if (len <= 0) continue;
    pDC->MoveTo(c.right, c.top + y);
    pDC->LineTo(c.right - len, c.top + y);
  }
  pDC->SelectObject(old);
}
