/*
 * Ties a node sequence to a drawer and converts between prices, axis values and region rows for
 * one curve of a region. CalcY finds the axis range the curve needs, and SetYMinMax stores the
 * range to be used. Until a valid one is stored, the conversions to and from rows fail and the
 * drawers, which need the same calculation object, draw nothing. Price bases may come from the
 * region's dependent curve.
 */
#include "ChartCurve.h"

#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "NodeSequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The region is kept by reference, so it must outlive the curve.
CChartCurve::CChartCurve(CChartRegion& region, uint32_t uiFlag) : m_ChartRegion(region), m_uiFlag(uiFlag) {}

// The curve owns its drawer but not its nodes; it detaches so the sequence is not left with a dead
// curve.
CChartCurve::~CChartCurve() {
  if (m_pNodes) m_pNodes->DetachCurve(this);
  delete m_pDrawer;
}

// Takes ownership and deletes the drawer held before. Without the early return, passing the
// current drawer again would delete it and keep a dangling pointer.
void CChartCurve::AttatchDrawer(CChartDrawer* pDrawer) {
  if (pDrawer == m_pDrawer) return;
  delete m_pDrawer;
  m_pDrawer = pDrawer;
}

void CChartCurve::AttatchNodes(CNodeSequence* pNodes) {
  if (pNodes == m_pNodes) return;
  if (m_pNodes) m_pNodes->DetachCurve(this);
  m_pNodes = pNodes;
  if (m_pNodes) m_pNodes->AttatchCurve(this);
}

// Only forgets the pointer, without calling back into the sequence; a sequence already replaced by
// another is ignored.
void CChartCurve::OnNodesGone(CNodeSequence* pNodes) {
  if (m_pNodes == pNodes) m_pNodes = nullptr;
}

bool CChartCurve::SetAxisYType(int iAxisYType) {
  if (!CPriceToAxisYObject::IsAxisYType(iAxisYType)) return false;
  m_iAxisYType = iAxisYType;
  return true;
}

void CChartCurve::SetPriceBaseY(float fPriceBaseY, bool bValid) {
  // The invalid marker is itself finite or not by its own definition, so it is compared
  // separately: passing it clears the base even with bValid true.
  m_bPriceBaseValid = bValid && std::isfinite(fPriceBaseY) && fPriceBaseY != GetInvalidPriceBaseYValue();
  m_fPriceBaseY = m_bPriceBaseValid ? fPriceBaseY : GetInvalidPriceBaseYValue();
}

bool CChartCurve::GetPriceBaseY(float& fPriceBaseY) const {
  fPriceBaseY = m_fPriceBaseY;
  return m_bPriceBaseValid;
}

bool CChartCurve::GetEffectivePriceBaseY(float& fPriceBaseY) const {
  if (GetPriceBaseY(fPriceBaseY)) return true;
  const CChartCurve* dep = m_ChartRegion.GetDependentCurve();
  // Asks for the other curve's own base, not its effective one, so the lookup ends after one step.
  if (dep && dep != this && dep->GetPriceBaseY(fPriceBaseY)) return true;
  fPriceBaseY = GetInvalidPriceBaseYValue();
  return false;
}

bool CChartCurve::GetAxisBaseY(float& fAxisBaseY) const {
  float base = 0.f;
  if (!GetEffectivePriceBaseY(base)) return false;
  // The base goes in as the price too, which gives the base's own place on the axis.
  return CPriceToAxisYObject::PriceYToAxisYByBase(m_iAxisYType, base, base, fAxisBaseY);
}

void CChartCurve::SetUserPriceMinMaxBaseValue(float fMinPrice, float fMaxPrice) {
  m_fUserMinPrice = fMinPrice;
  m_fUserMaxPrice = fMaxPrice;
}

void CChartCurve::GetUserPriceMinMaxBaseValue(float& fMinPrice, float& fMaxPrice) const {
  fMinPrice = m_fUserMinPrice;
  fMaxPrice = m_fUserMaxPrice;
}

bool CChartCurve::PriceYToAxisY(float fPriceY, float& fAxisY) const {
  float base = 0.f;
  // The result is not checked: without a base the invalid marker is passed on, and the conversion
  // decides whether this axis type can do without one.
  GetEffectivePriceBaseY(base);
  return CPriceToAxisYObject::PriceYToAxisYByBase(m_iAxisYType, base, fPriceY, fAxisY);
}

bool CChartCurve::AxisYToPriceY(float fAxisY, float& fPriceY) const {
  float base = 0.f;
  GetEffectivePriceBaseY(base);
  return CPriceToAxisYObject::AxisYToPriceYByBase(m_iAxisYType, base, fAxisY, fPriceY);
}

// Only computes; nothing is stored, and the outputs stay untouched on false.
bool CChartCurve::CalcY(float& fMinAxisY, float& fMaxAxisY) const {
  // prices first: every axis type maps prices to axis values in order; a
  // logarithmic axis has no place for prices not above 0
  bool any = false;
  float lo = 0.f, hi = 0.f;
  const bool log = m_iAxisYType == EAYTLog;
  auto take = [&](float lowPrice, float highPrice) {
    if (!std::isfinite(lowPrice) || !std::isfinite(highPrice)) return;
    if (log && !(lowPrice > 0.f)) {
      if (!(highPrice > 0.f)) return;
      // On a logarithmic axis a node from -2 to 5 counts as 5 to 5, and one from -2 to -1 is left
      // out.
      lowPrice = highPrice;
    }
    if (!any) {
      lo = lowPrice;
      hi = highPrice;
      any = true;
      return;
    }
    lo = std::min(lo, lowPrice);
    hi = std::max(hi, highPrice);
  };
  if (m_pNodes && !log) {
    // every axis but the logarithmic one takes the nodes' extremes as they stand
    float nodesLow = 0.f, nodesHigh = 0.f;
    if (m_pNodes->LowHigh(nodesLow, nodesHigh)) take(nodesLow, nodesHigh);
  } else if (m_pNodes) {
    // Node by node, because joint extremes would lose lows: nodes 2 to 4 and -1 to 5 give 2 to 5
    // here, while their joint -1 to 5 would shrink to 5 to 5.
    for (const CNodeData& n : std::as_const(*m_pNodes).GetNodes())
      if (n.IsValid()) take(std::min(n.m_fLow, n.m_fHigh), std::max(n.m_fLow, n.m_fHigh));
  }
  const float open = GetInvalidPriceBaseYValue();
  // User prices only widen the range: a minimum of 10 leaves a node low of 8 in place. The invalid
  // marker means that side is not set.
  if (m_fUserMinPrice != open) take(m_fUserMinPrice, m_fUserMinPrice);
  if (m_fUserMaxPrice != open) take(m_fUserMaxPrice, m_fUserMaxPrice);
  if (!any) return false;
  float axisLo = 0.f, axisHi = 0.f;
  if (!PriceYToAxisY(lo, axisLo) || !PriceYToAxisY(hi, axisHi)) return false;
  fMinAxisY = axisLo;
  fMaxAxisY = axisHi;
  return true;
}

void CChartCurve::SetYMinMax(float fMinAxisY, float fMaxAxisY, bool bValid) {
  // Equal ends are accepted, as for a flat curve; a reversed or non-finite range is stored as 0 to
  // 0 and marked invalid.
  m_bRangeValid = bValid && std::isfinite(fMinAxisY) && std::isfinite(fMaxAxisY) && fMinAxisY <= fMaxAxisY;
  m_fMinAxisY = m_bRangeValid ? fMinAxisY : 0.f;
  m_fMaxAxisY = m_bRangeValid ? fMaxAxisY : 0.f;
}

bool CChartCurve::GetYMinMax(float& fMinAxisY, float& fMaxAxisY) const {
  fMinAxisY = m_fMinAxisY;
  fMaxAxisY = m_fMaxAxisY;
  return m_bRangeValid;
}

bool CChartCurve::GetAxisYCalcObject(CPriceToAxisYObject& Obj) const {
  if (!m_bRangeValid) return false;
  float base = 0.f;
  GetEffectivePriceBaseY(base);
  const CRect& r = m_ChartRegion.GetRectRegion();
  const CRect c = m_ChartRegion.GetRectCurves();
  // rows of the curve rectangle in region coordinates; the bottom row is inside
  const int top = c.top - r.top;
  // With the region's top at 100 and curves from 110 to 210, the rows are 10 to 109. An empty
  // rectangle still gives bottom equal to top, never above it.
  const int bottom = std::max(top, int(c.bottom - r.top - 1));
  return Obj.SetCalcParam(m_iAxisYType, base, m_fMinAxisY, m_fMaxAxisY, top, bottom);
}

bool CChartCurve::AxisYToRegionY(float fAxisY, int& iRegionY) const {
  CPriceToAxisYObject obj;
  return GetAxisYCalcObject(obj) && obj.AxisYToRectY(fAxisY, iRegionY);
}

bool CChartCurve::RegionYToAxisY(int iRegionY, float& fAxisY) const {
  CPriceToAxisYObject obj;
  return GetAxisYCalcObject(obj) && obj.RectYToAxisY(iRegionY, fAxisY);
}

bool CChartCurve::PriceYToRegionY(float fPriceY, int& iRegionY, bool bClip) const {
  CPriceToAxisYObject obj;
  if (!GetAxisYCalcObject(obj) || !obj.PriceYToRectY(fPriceY, iRegionY)) return false;
  // Without bClip the row may lie outside the curve rectangle.
  if (bClip) iRegionY = std::clamp(iRegionY, obj.GetTop(), obj.GetBottom());
  return true;
}

bool CChartCurve::RegionYToPriceY(int iRegionY, float& fPriceY) const {
  CPriceToAxisYObject obj;
  return GetAxisYCalcObject(obj) && obj.RectYToPriceY(iRegionY, fPriceY);
}

// iSkip counts valid nodes only, so 0 gives the first valid one; Node is unchanged on false.
bool CChartCurve::GetValidFrontNode(int iSkip, CNodeData& Node) const {
  if (!m_pNodes || iSkip < 0) return false;
  for (const CNodeData& n : std::as_const(*m_pNodes).GetNodes()) {
    if (!n.IsValid()) continue;
    if (iSkip-- == 0) {
      Node = n;
      return true;
    }
  }
  return false;
}

bool CChartCurve::GetValidBackNode(int iSkip, CNodeData& Node) const {
  if (!m_pNodes || iSkip < 0) return false;
  const CArray<CNodeData>& nodes = std::as_const(*m_pNodes).GetNodes();
  for (INT_PTR i = nodes.GetSize() - 1; i >= 0; --i) {
    if (!nodes[i].IsValid()) continue;
    if (iSkip-- == 0) {
      Node = nodes[i];
      return true;
    }
  }
  return false;
}

bool CChartCurve::NodePosToRegionX(int iPos, int& iRegionX) const {
  return m_ChartRegion.NodePosToRegionX(iPos, iRegionX);
}

bool CChartCurve::RegionXToNodePos(int iRegionX, int& iPos) const {
  if (!m_ChartRegion.RegionXToNodePos(iRegionX, iPos)) return false;
  // The region's axis may reach past this curve's last node; such a position fails, though iPos
  // has been set. A curve without nodes accepts what the region accepts.
  return !m_pNodes || iPos < m_pNodes->GetSize();
}

void CChartCurve::Draw(CDC* pDC) {
  if (m_bNoDraw || !m_pDrawer || !pDC) return;
  m_pDrawer->DrawNodes(pDC, *this);
}
