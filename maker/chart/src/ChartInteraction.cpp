// A chart region's input: the cross cursor by mouse and keys, picking curves
// and drawings, curve menus and drags, panning and zooming the shown window,
// rectangles and their statistics, drawing tools and tips; and what of it the
// overlay shows.
#include "ChartRegion.h"

#include "ChartDrawer.h"
#include "ChartRegionData.h"
#include "CurveGeometry.h"
#include "FloatFormat.h"
#include "IIoViewBase.h"
#include "Merch.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"
#include "SelfDrawCurve.h"
#include "WindowInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Gives the larger of the horizontal and vertical gaps in pixels, and 0 inside the rectangle.
// Right and bottom are exclusive, hence the + 1: with r.right at 20 the last column inside is 19,
// so a point at x = 23 is 4 away.
int DistanceToRect(CPoint p, const CRect& r) {
  const int dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
  const int dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - r.bottom + 1 : 0;
  return std::max(dx, dy);
}

// Projects the point on the line through a and b and clamps the foot to the segment, so beyond an
// end the distance is to that end. For a (0,0), b (10,0) and p (13,4), t is 1.3, clamped to 1, and
// the result is 5. When a equals b, l2 is 0 and the distance is to a.
int DistanceToSegment(CPoint p, CPoint a, CPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return int(std::lround(std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy))));
}

// PickCurve tests these styles as columns standing on a base line; an index style not listed here
// is tested as a line through its nodes.
bool IsStickStyle(int style) {
  switch (style) {
    case EIDSColorStick:
    case EIDSStick:
    case EIDSVolStick:
    case EIDSLineStick:
    case EIDSStickLine:
    case EIDSRStickLine: return true;
    default: return false;
  }
}

// Text lines of a box; width counts wide characters twice.
CRect BoxFor(CPoint at, const CStringArray& lines, const CRect& within) {
  int w = 0;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    int units = 0;
    // Code units from 0x2E80 up, where the CJK blocks begin, count as two narrow characters. The
    // width is an estimate that needs no device context, so GetOverlayRects can work out the same
    // box before anything is painted.
    for (int k = 0; k < lines[i].GetLength(); ++k) units += lines[i][k] >= 0x2E80 ? 2 : 1;
    w = std::max(w, units);
  }
  // Seven pixels a unit and 16 a line, plus margins. The box lambda in DrawDragAndTip writes text
  // 6 pixels in, 3 down and 16 apart, so these numbers must change together.
  CRect r(at.x, at.y, at.x + w * 7 + 12, at.y + int(lines.GetSize()) * 16 + 6);
  // The left and top corrections come last and win: a box larger than the given rectangle keeps
  // its start visible and runs over at the right or bottom.
  if (r.right > within.right) r.OffsetRect(within.right - r.right, 0);
  if (r.left < within.left) r.OffsetRect(within.left - r.left, 0);
  if (r.bottom > within.bottom) r.OffsetRect(0, within.bottom - r.bottom);
  if (r.top < within.top) r.OffsetRect(0, within.top - r.top);
  return r;
}

// The loop runs one step past the last character to flush a line that has no newline after it.
// Blank lines in between are kept, while an empty rest at the end is dropped: "a\r\n\nb\n" gives
// "a", "" and "b".
void SplitLines(const CString& s, CStringArray& out) {
  int start = 0;
  for (int i = 0; i <= s.GetLength(); ++i)
    if (i == s.GetLength() || s[i] == u'\n') {
      CString line = s.Mid(start, i - start);
      line.TrimRight(u"\r");
      if (!line.IsEmpty() || i < s.GetLength()) out.Add(line);
      start = i + 1;
    }
}

}  // namespace

// The data held by the view parameter goes first; the region's own pointer serves only when that
// is absent. The result can be null, so callers test it.
IChartRegionData* CChartRegion::GetChartData() const {
  if (CChartRegionViewParam* vp = GetChartViewParam())
    if (IChartRegionData* d = vp->GetChartBrige().pChartRegionData) return d;
  return m_pSelfDrawData;
}

// Appends to aOut without clearing it. The order is that of GetAllRegions, and OnKeyDown relies on
// it when it takes the front region as the one that answers keys.
void CChartRegion::GetCurveRegions(std::vector<CChartRegion*>& aOut) const {
  CArray<CRegion*> all;
  const_cast<CChartRegion*>(this)->GetRoot()->GetAllRegions(all);
  for (CRegion* r : all)
    if (auto* cr = dynamic_cast<CChartRegion*>(r); cr && !cr->IsAxisRegion()) aOut.push_back(cr);
}

// Axis regions are flagged too, because a change of the shown window alters their labels as well
// as the curves.
void CChartRegion::RedrawNest() {
  CArray<CRegion*> all;
  GetRoot()->GetAllRegions(all);
  for (CRegion* r : all) r->AddDrawFlag(CHART_DRAW_ALL);
}

// ---- the cross ----

bool CChartRegion::FlyCross(CPoint pt, bool bNotify) {
  // A refused call leaves the cross where it was. Callers must switch the cross on first and pass
  // a client point inside the curves.
  if (!m_bActiveCross) return false;
  const CRect c = GetRectCurves();
  if (!c.PtInRect(pt)) return false;
  m_PtCross = pt;
  int pos = -1;
  // Positions are looked up in region coordinates, so the client x is converted first. -1 stands
  // for no node under the cursor.
  m_iTitlePos = RegionXToNodePos(ClientXToRegion(pt.x), pos) ? pos : -1;
  AddDrawFlag(CHART_DRAW_OVERLAY);
  // every other region's title follows the node under the cursor; its cross
  // keeps only the vertical line, which this region draws
  std::vector<CChartRegion*> regions;
  GetCurveRegions(regions);
  for (CChartRegion* r : regions) {
    if (r == this) continue;
    int p = -1;
    r->m_iTitlePos = r->RegionXToNodePos(r->ClientXToRegion(pt.x), p) ? p : -1;
    // A y of -1 lies above the client area, so the PtInRect tests in GetCrossNodePos, DrawCross
    // and GetOverlayRects fail there. That way a single region holds the cross and draws its lines
    // and labels.
    if (r->m_bActiveCross) r->m_PtCross = CPoint(pt.x, -1);
    r->AddDrawFlag(CHART_DRAW_OVERLAY);
  }
  if (bNotify) {
    // Without a dependent curve the callback gets position -1, a null node and value 0. Otherwise
    // pNode points at the local copy made here, so it is valid only while the callback runs.
    if (CChartRegionViewParam* vp = GetChartViewParam()) {
      CChartCurve* dep = GetDependentCurve();
      int nodePos = -1;
      float value = 0.f;
      CNodeData node;
      CNodeData* pNode = nullptr;
      if (dep) {
        dep->RegionYToPriceY(ClientYToRegion(pt.y), value);
        if (dep->RegionXToNodePos(ClientXToRegion(pt.x), nodePos) && dep->GetNodes() &&
            dep->GetNodes()->GetAt(nodePos, node))
          pNode = &node;
      }
      vp->OnCrossCursorMove(this, nodePos, pNode, value, true);
    }
  }
  return true;
}

// This region is switched in any case, the others only if they carry CHART_REGION_CROSS. Title
// positions are reset only when switching off, so the titles stop following the last node.
void CChartRegion::ActiveCrossAll(bool bActive) {
  std::vector<CChartRegion*> regions;
  GetCurveRegions(regions);
  bool wasActive = false;
  for (CChartRegion* r : regions) {
    // Must be read before ActiveCross changes the flag. It makes the closing notice go out once
    // for the whole nest, and not at all when no cross was showing.
    wasActive = wasActive || r->m_bActiveCross;
    if (r == this || r->CheckFlag(CHART_REGION_CROSS)) r->ActiveCross(bActive);
    if (!bActive) r->m_iTitlePos = -1;
    r->AddDrawFlag(CHART_DRAW_OVERLAY);
  }
  if (!bActive && wasActive)
    if (CChartRegionViewParam* vp = GetChartViewParam()) vp->OnCrossCursorMove(this, -1, nullptr, 0.f, false);
}

// Puts the cross on a node by its position in the shown window. It returns false, with nothing
// changed, when the position has no node or no x coordinate.
bool CChartRegion::FlyCrossToNode(int iPos, bool bNotify) {
  CChartCurve* dep = GetDependentCurve();
  CNodeData node;
  int x = 0;
  if (!dep || !dep->GetNodes() || !dep->GetNodes()->GetAt(iPos, node) || !NodePosToRegionX(iPos, x)) return false;
  const CRect c = GetRectCurves();
  int y = 0;
  // The cross takes the row of the node's close; an invalid node, or a close without a row, puts
  // it at mid-height instead.
  if (node.IsValid() && dep->PriceYToRegionY(node.m_fClose, y, true))
    y = RegionYToClient(y);
  else
    y = (c.top + c.bottom) / 2;
  // A close outside the shown price range would give a row beyond the curves, and FlyCross would
  // refuse it. The bottom edge is exclusive, hence the - 1.
  y = std::clamp(y, int(c.top), int(c.bottom) - 1);
  // Has to come before FlyCross, which does nothing while the cross is off.
  if (!m_bActiveCross) ActiveCrossAll(true);
  return FlyCross(CPoint(RegionXToClient(x), y), bNotify);
}

// Paints nothing and does not use pDC: it moves the cross through FlyCross without notifying the
// view parameter, and the overlay paints it later. Mode 2 ignores the given y and keeps the
// present row.
bool CChartRegion::DrawCross(CDC* pDC, int x, int y, int iMode) {
  if (!m_bActiveCross) return false;
  const CRect c = GetRectCurves();
  if (iMode == 2) {
    y = m_PtCross.y;
    // A region that only followed another one's cross has y at -1, so it has no row to keep. The
    // close of the node under x is used, or mid-height when there is none.
    if (y < c.top || y >= c.bottom) {
      CChartCurve* dep = GetDependentCurve();
      CNodeData node;
      int pos = -1, row = 0;
      if (dep && dep->GetNodes() && RegionXToNodePos(ClientXToRegion(x), pos) && dep->GetNodes()->GetAt(pos, node) &&
          node.IsValid() && dep->PriceYToRegionY(node.m_fClose, row, true))
        y = std::clamp(RegionYToClient(row), int(c.top), int(c.bottom) - 1);
      else
        y = (c.top + c.bottom) / 2;
    }
  }
  return FlyCross(CPoint(x, y), false);
}

// Also -1 for a region whose cross is active but held by another region, since its stored point
// lies outside the curves.
int CChartRegion::GetCrossNodePos() const {
  if (!m_bActiveCross || !GetRectCurves().PtInRect(m_PtCross)) return -1;
  int pos = -1;
  return RegionXToNodePos(ClientXToRegion(m_PtCross.x), pos) ? pos : -1;
}

// Positive counts bring in older bars, negative ones newer bars. It returns true only when the
// data really moved, and OnMouseMove counts panned bars on that basis.
bool CChartRegion::PanBy(int iBars) {
  if (iBars == 0) return false;
  IChartRegionData* data = GetChartData();
  CChartRegionViewParam* vp = GetChartViewParam();
  CChartCurve* dep = GetDependentCurve();
  if (!data || !dep || !dep->GetNodes()) return false;
  CNodeData edge;
  const bool older = iBars > 0;
  // The edge node is the first valid one on the side where bars will come in. With no valid node
  // there is no id to ask the view parameter about, so nothing moves.
  if (older ? !dep->GetValidFrontNode(0, edge) : !dep->GetValidBackNode(0, edge)) return false;
  // The view parameter can refuse the pan. Both questions take a positive count: iBars = -5 asks
  // OnCanPanRight about 5 bars. Without a view parameter nobody is asked.
  if (vp && !(older ? vp->OnCanPanLeft(this, dep->GetNodes(), edge.m_iID, iBars)
                    : vp->OnCanPanRight(this, dep->GetNodes(), edge.m_iID, -iBars)))
    return false;
  if (!data->DragMoveKLine(iBars)) return false;
  RedrawNest();
  return true;
}

bool CChartRegion::MoveCross(int iStep) {
  CChartCurve* dep = GetDependentCurve();
  const int n = dep && dep->GetNodes() ? dep->GetNodes()->GetSize() : 0;
  if (n == 0 || iStep == 0) return false;
  const int pos = GetCrossNodePos();
  // With no cross yet, a step to the left starts at the last node and a step to the right at the
  // first.
  if (pos < 0) return FlyCrossToNode(iStep < 0 ? n - 1 : 0);
  const int to = pos + iStep;
  // A step past an edge pans the window by the whole step and leaves the cross on the edge node.
  // With 100 nodes, position 95 and step 10, the target 105 is outside, so PanBy(-10) runs and the
  // cross goes to the last node. If the pan is refused, the cross still goes to the edge.
  if (to < 0) {
    PanBy(-iStep);
    return FlyCrossToNode(0);
  }
  if (to >= n) {
    PanBy(-iStep);
    // The size is read again because panning may have changed the number of nodes.
    return FlyCrossToNode(dep->GetNodes()->GetSize() - 1);
  }
  return FlyCrossToNode(to);
}

// ---- picking ----

CChartCurve* CChartRegion::PickCurve(CPoint pt, int* pNodePos, int iTolerance) const {
  if (IsAxisRegion() || !GetRectCurves().PtInRect(pt)) return nullptr;
  CChartCurve* best = nullptr;
  // Hits are scored so that indicators and bars never overlap. With a tolerance of 4, indicators
  // score 0 to 4 and bars 5 to 9 after the offset added below, so the start value 10 is above
  // both.
  int bestDist = 2 * iTolerance + 2, bestPos = -1;
  for (CChartCurve* c : m_aCurves) {
    CChartDrawer* drawer = c->GetDrawer();
    CNodeSequence* seq = c->GetNodes();
    if (c->BeNoDraw() || !drawer || !seq) continue;
    const CArray<CNodeData>& nodes = std::as_const(*seq).GetNodes();
    const int n = int(nodes.GetSize());
    CCurveGeometry g;
    int pos = -1;
    // The geometry maps nodes to client pixels for this curve. A curve without usable geometry, or
    // with no node under x, cannot be hit.
    if (!g.Set(*c, n) || !c->RegionXToNodePos(ClientXToRegion(pt.x), pos)) continue;
    auto* index = dynamic_cast<CIndexDrawer*>(drawer);
    const int style = drawer->GetDrawStyle();
    const bool candle = !index && style >= CChartDrawer::EKDSNormal && style <= CChartDrawer::EKDSPillar;
    const bool stick = index && IsStickStyle(style);
    const bool avg = !index && style == CChartDrawer::EKDSAvgPrice;
    auto value = [&](const CNodeData& nd) { return avg ? nd.m_fAvg : nd.m_fClose; };
    // The neighbours are tested too, because a line segment runs between two columns and the
    // tolerance can reach over a column's edge.
    for (int i = std::max(0, pos - 1); i <= std::min(n - 1, pos + 1); ++i) {
      const CNodeData& nd = nodes[i];
      if (!nd.IsValid()) continue;
      int d = INT32_MAX;
      // At least two pixels to each side, so that bars stay easy to hit when many are squeezed
      // into the window.
      const int half = std::max(2, g.Width(i) / 2);
      if (candle) {
        int yh = 0, yl = 0;
        // The rows are sorted with min and max before the rectangle is built, and 1 is added
        // because its right and bottom are exclusive. The whole span from high to low counts, not
        // just the body.
        if (g.Y(nd.m_fHigh, yh) && g.Y(nd.m_fLow, yl))
          d = DistanceToRect(pt, CRect(g.X(i) - half, std::min(yh, yl), g.X(i) + half + 1, std::max(yh, yl) + 1));
      } else if (stick) {
        int yv = 0, y0 = 0;
        if (g.Y(nd.m_fClose, yv)) {
          // Volume sticks stand on the bottom of the curves. Other sticks stand on the zero row,
          // or on the bottom when zero has no row, so a negative value gives a column below the
          // base line.
          if (style == EIDSVolStick || !g.Y(0.f, y0)) y0 = g.Rect().bottom - 1;
          d = DistanceToRect(pt, CRect(g.X(i) - half, std::min(yv, y0), g.X(i) + half + 1, std::max(yv, y0) + 1));
        }
      } else {
        int y = 0;
        if (!g.Y(value(nd), y)) continue;
        // Within one pixel of the node itself is a direct hit. Otherwise INT32_MAX marks that
        // nothing has been measured yet, and the segments to the valid neighbours decide.
        d = std::abs(pt.x - g.X(i)) + std::abs(pt.y - y) <= 1 ? 0 : INT32_MAX;
        for (int j : {i - 1, i + 1}) {
          if (j < 0 || j >= n || !nodes[j].IsValid()) continue;
          int yj = 0;
          if (g.Y(value(nodes[j]), yj))
            d = std::min(d, DistanceToSegment(pt, CPoint(g.X(i), y), CPoint(g.X(j), yj)));
        }
        // Still unmeasured means the node stands alone, with no valid neighbour to draw a segment
        // to, so the distance to its point counts.
        if (d == INT32_MAX) d = std::max(std::abs(pt.x - g.X(i)), std::abs(pt.y - y));
      }
      // an indicator within reach wins over the bars it is drawn on; of
      // equals the one drawn last, on top
      if (d > iTolerance) continue;
      if (!index) d += iTolerance + 1;
      if (d <= bestDist) {
        bestDist = d;
        best = c;
        bestPos = i;
      }
    }
  }
  if (pNodePos) *pNodePos = best ? bestPos : -1;
  return best;
}

// Walks the list from the back, so where drawings overlap the last one in the list is found.
// Drawings the region does not show are skipped; on a miss pHit gets EHTNone.
CSelfDrawCurve* CChartRegion::PickSelfDraw(CPoint pt, int* pHit) const {
  for (auto it = m_aSelfDraws.rbegin(); it != m_aSelfDraws.rend(); ++it)
    if (const int hit = ShowsSelfDraw(*it) ? (*it)->HitTest(pt) : 0) {
      if (pHit) *pHit = hit;
      return *it;
    }
  if (pHit) *pHit = CSelfDrawCurve::EHTNone;
  return nullptr;
}

// A point on an axis counts for the region that axis belongs to. Regions without curves take no
// drop. The result can be this region itself, which OnLButtonUp tests for.
CChartRegion* CChartRegion::DropTarget(CPoint pt) const {
  auto* r = dynamic_cast<CChartRegion*>(const_cast<CChartRegion*>(this)->GetRoot()->RegionFromPoint(pt));
  if (r && r->IsAxisRegion()) r = r->m_pDataSource;
  return r && !r->IsAxisRegion() && r->GetCurveNum() > 0 ? r : nullptr;
}

CRect CChartRegion::GetDragRect() const {
  if (m_eDrag != EDMRect) return CRect(0, 0, 0, 0);
  // The drag can go in any direction, so the corners are sorted. The + 1 makes the pixel under the
  // pointer part of the rectangle, since right and bottom are exclusive.
  CRect r(std::min(m_PtDown.x, m_PtDrag.x), std::min(m_PtDown.y, m_PtDrag.y), std::max(m_PtDown.x, m_PtDrag.x) + 1,
          std::max(m_PtDown.y, m_PtDrag.y) + 1);
  // m_PtDrag is stored as it came and may lie outside the curves, so the rectangle is cut here.
  r &= GetRectCurves();
  return r;
}

// On false the output parameters are left untouched.
bool CChartRegion::GetTip(CString& StrTitle, CString& StrBody, CPoint& pt) const {
  if (!m_bTip) return false;
  StrTitle = m_StrTipTitle;
  StrBody = m_StrTipBody;
  pt = m_PtTip;
  return true;
}

void CChartRegion::HideTip() {
  if (!m_bTip) return;
  m_bTip = false;
  AddDrawFlag(CHART_DRAW_OVERLAY);
}

void CChartRegion::HoverTips(CPoint pt) {
  CChartRegionViewParam* vp = GetChartViewParam();
  if (!vp) return;
  int pos = -1;
  CChartCurve* c = PickCurve(pt, &pos);
  // The view parameter hears only of a change of curve or node, not of each pixel moved. Leaving
  // all curves is reported once, with null pointers.
  if (c != m_pHoverCurve || pos != m_iHoverPos) {
    m_pHoverCurve = c;
    m_iHoverPos = pos;
    CNodeData node;
    // PickCurve returns only curves that have nodes, so GetNodes needs no test here.
    if (c && c->GetNodes()->GetAt(pos, node))
      vp->OnGetNodeTips(c, c->GetNodes(), &node, pt);
    else
      vp->OnGetNodeTips(nullptr, nullptr, nullptr, pt);
  }
  CString body, title;
  // the views' marks also sit in the strips above and below the curves
  const bool tip = GetRectRegion().PtInRect(pt) && vp->GetTips(pt, body, title) && !(body.IsEmpty() && title.IsEmpty());
  // GetTips is asked on each move because its answer may depend on the point, but the overlay is
  // flagged only when what it shows differs. Texts are compared only for a visible tip.
  if (tip != m_bTip || (tip && (body != m_StrTipBody || title != m_StrTipTitle || pt != m_PtTip))) {
    m_bTip = tip;
    m_StrTipBody = body;
    m_StrTipTitle = title;
    m_PtTip = pt;
    AddDrawFlag(CHART_DRAW_OVERLAY);
  }
}

// ---- mouse ----

void CChartRegion::EndDrag() {
  // The pointers are cleared, not deleted. m_PtDown and m_nDownFlags keep their values on purpose:
  // OnLButtonUp reads them after calling this.
  m_eDrag = EDMNone;
  m_pDragCurve = nullptr;
  m_pDragSelfDraw = nullptr;
  m_iDragHit = 0;
}

namespace {

// The default third anchor of a tool drawn from two points.
void PlaceThirdAnchor(CSelfDrawCurve& d) {
  // Anchors are numbered from 1. Tools with fewer than three have nothing to place.
  if (CSelfDrawCurve::AnchorCount(d.GetNode().m_eType) < 3) return;
  CPoint a, b;
  if (!d.GetAnchorPoint(1, a) || !d.GetAnchorPoint(2, b)) return;
  const CRect c = d.GetRegion()->GetRectCurves();
  // A wave gets its third point mirrored beyond the second at the height of the first: (100,50)
  // and (140,20) give (180,50). Other tools get it 24 pixels below the first, here (100,74).
  CPoint p = d.GetNode().m_eType == ESDTWave ? CPoint(b.x + (b.x - a.x), a.y) : CPoint(a.x, a.y + 24);
  p.x = std::clamp(int(p.x), int(c.left), int(c.right) - 1);
  p.y = std::clamp(int(p.y), int(c.top), int(c.bottom) - 1);
  d.SetAnchorFromPoint(3, p);
}

}  // namespace

// The tests run from most to least specific, and the first that applies takes the press: buttons,
// a copy being placed, the active tool, a drawing, an indicator curve, then a plain click or
// rectangle. Changing the order changes what a press on overlapping items does.
bool CChartRegion::OnLButtonDown(UINT nFlags, CPoint pt) {
  CChartRegionViewParam* vp = GetChartViewParam();
  CChartCurve* btnCurve = nullptr;
  // Buttons are tested before the axis check, so an axis region can have them too. An id of 0
  // means no button; one without its own curve is reported for the dependent curve.
  if (const int id = BtnFromPoint(pt, &btnCurve)) {
    if (!btnCurve) btnCurve = GetDependentCurve();
    if (vp) vp->OnRegionIndexButton(this, btnCurve, id);
    return true;
  }
  if (IsAxisRegion()) return false;
  IChartRegionData* data = GetChartData();
  // a copied drawing that followed the mouse is put down
  if (vp && (vp->GetStateWord() & CHART_STATE_PLACING) && vp->GetMovingSelfDraw()) {
    // Read before the state is reset, because the reset passes null for both the drawing and its
    // region.
    CChartRegion* r = vp->GetMovingRegion();
    vp->SetStateWord(vp->GetStateWord() & ~CHART_STATE_PLACING);
    vp->SetMovingSelfDraw(nullptr, nullptr);
    if (data) data->SetRegionDataWord(0);
    if (r) {
      r->ClipSelfDrawCursor(false);
      r->EndDrag();
      r->AddDrawFlag(CHART_DRAW_CURVES);
    }
    return true;
  }
  if (!GetRectCurves().PtInRect(pt)) return false;
  if (m_aCurves.empty() && m_aSelfDraws.empty() && m_iSelfDrawType == CHART_SELFDRAW_NONE) return false;
  HideTip();
  // A press inside the curves dismisses the statistics of an earlier rectangle.
  if (data && data->m_RectStatistics.m_bValid) {
    data->m_RectStatistics.m_bValid = false;
    AddDrawFlag(CHART_DRAW_OVERLAY);
  }
  // The statistics box is drawn only in the picked region, so this also decides where the result
  // of a Shift drag appears.
  if (data) data->m_pRegionPick = this;
  if (vp) vp->OnPickChart(this, pt.x, pt.y, 0);
  m_PtDown = m_PtDrag = pt;
  m_nDownFlags = nFlags;
  m_iPanned = 0;
  // a drawing tool: the press is the first anchor
  if (m_iSelfDrawType != CHART_SELFDRAW_NONE) {
    CSelfDrawNode node;
    node.m_eType = m_iSelfDrawType;
    node.m_sClrDefault = CSelfDrawCurve::s_clrDefault;
    node.m_siLineStyle = CSelfDrawCurve::s_siDefaultStyle;
    node.m_siLineThick = CSelfDrawCurve::s_siDefaultThick;
    if (CChartCurve* dep = GetDependentCurve())
      if (dep->GetNodes() && dep->GetNodes()->GetUserData()) node.m_pMerch = dep->GetNodes()->GetUserData()->m_pMerchNode;
    auto* d = new CSelfDrawCurve(this, node);
    // All three anchors start at the press, whatever the tool uses. If one cannot be set, the
    // drawing is deleted here, which is right only because the region has not been given it yet.
    if (!d->SetAnchorFromPoint(1, pt) || !d->SetAnchorFromPoint(2, pt) || !d->SetAnchorFromPoint(3, pt)) {
      delete d;
      return true;
    }
    AddSelfDrawCurve(d);
    if (data) data->SetSelectedDrawing(d);
    m_pDragSelfDraw = d;
    // Later moves hand DragTo this starting state and the press point, so a position comes from
    // the whole distance dragged and rounding does not add up.
    m_DragStartNode = d->GetNode();
    // A tool with one anchor is complete at the press. It is switched off now and the rest of the
    // drag just moves the drawing; the others drag their second anchor until the release.
    if (CSelfDrawCurve::AnchorCount(node.m_eType) == 1) {
      m_eDrag = EDMSelfDrawMove;
      m_iDragHit = CSelfDrawCurve::EHTBody;
      SetSelfDrawType(CHART_SELFDRAW_NONE, nullptr);
    } else {
      m_eDrag = EDMSelfDrawNew;
      m_iDragHit = CSelfDrawCurve::EHTPoint2;
    }
    SetInputCapture(this);
    AddDrawFlag(CHART_DRAW_CURVES);
    return true;
  }
  // a drawing under the point: selected, and moved by the drag that follows
  int hit = 0;
  if (CSelfDrawCurve* d = PickSelfDraw(pt, &hit)) {
    if (data) data->SetSelectedDrawing(d);
    m_pDragSelfDraw = d;
    m_iDragHit = hit;
    m_DragStartNode = d->GetNode();
    m_eDrag = EDMSelfDrawMove;
    SetInputCapture(this);
    AddDrawFlag(CHART_DRAW_CURVES);
    return true;
  }
  // A press that misses the drawings ends the selection. The old drawing may belong to another
  // region, so that one is flagged for redraw, and before the pointer is cleared.
  if (data && data->GetSelectedDrawing()) {
    if (CChartRegion* r = data->GetSelectedDrawing()->GetRegion()) r->AddDrawFlag(CHART_DRAW_CURVES);
    data->SetSelectedDrawing(nullptr);
  }
  // an indicator curve: selected, and carried to another region by a drag
  int pos = -1;
  if (CChartCurve* c = PickCurve(pt, &pos)) {
    // Any picked curve is remembered, but only one with an index drawer starts a curve drag. A
    // press on the bars goes on as a click, a pan or a rectangle.
    if (data) data->m_pCurvePick = c;
    if (dynamic_cast<CIndexDrawer*>(c->GetDrawer())) {
      m_eDrag = EDMCurve;
      m_pDragCurve = c;
      SetInputCapture(this);
      return true;
    }
  }
  // Ctrl or Shift starts a rectangle. Which of the two it was is read from m_nDownFlags at the
  // release: Ctrl zooms, Shift alone gives statistics.
  m_eDrag = (nFlags & (MK_CONTROL | MK_SHIFT)) ? EDMRect : EDMClick;
  SetInputCapture(this);
  return true;
}

bool CChartRegion::OnMouseMove(UINT nFlags, CPoint pt) {
  if (IsAxisRegion()) return false;
  CChartRegionViewParam* vp = GetChartViewParam();
  // a copied drawing follows the mouse until a click puts it down
  if (vp && (vp->GetStateWord() & CHART_STATE_PLACING) && vp->GetMovingSelfDraw()) {
    CSelfDrawCurve* d = vp->GetMovingSelfDraw();
    CChartRegion* r = vp->GetMovingRegion() ? vp->GetMovingRegion() : d->GetRegion();
    if (!r) return false;
    // The first move after the copy was made has no press to start from, so the present state and
    // pointer become the start of the drag.
    if (r->m_pDragSelfDraw != d) {
      r->m_pDragSelfDraw = d;
      r->m_DragStartNode = d->GetNode();
      r->m_PtDown = pt;
    }
    d->DragTo(r->m_DragStartNode, CSelfDrawCurve::EHTBody, r->m_PtDown, pt);
    r->AddDrawFlag(CHART_DRAW_CURVES);
    return true;
  }
  const CRect c = GetRectCurves();
  // A drag can leave the curves; drawings follow this clamped point and so keep their anchors
  // within reach.
  const CPoint inside(std::clamp(int(pt.x), int(c.left), int(c.right) - 1),
                      std::clamp(int(pt.y), int(c.top), int(c.bottom) - 1));
  switch (m_eDrag) {
    case EDMClick:
      // Up to 3 pixels either way still counts as a click, so a slightly shaky press switches the
      // cross. Beyond that the same move falls through and already pans.
      if (std::abs(pt.x - m_PtDown.x) <= 3 && std::abs(pt.y - m_PtDown.y) <= 3) return true;
      m_eDrag = EDMPan;
      [[fallthrough]];
    case EDMPan: {
      const CArray<CAxisNode>& axis = GetAxisNodes();
      if (axis.GetSize() < 2) return true;
      // The mean distance between column centres, first to last, which needs at least two columns.
      const double column = double(axis[axis.GetSize() - 1].m_iCenterPixel - axis[0].m_iCenterPixel) /
                            double(axis.GetSize() - 1);
      if (column <= 0) return true;
      // dragging to the right brings older bars in
      const int bars = int((pt.x - m_PtDown.x) / column) - m_iPanned;
      // Bars are counted from the press, less those already panned. With columns of 8 pixels, 20
      // pixels give 2 bars, and at 30 pixels 3 - 2 = 1 more. A refused pan is not counted, so the
      // next move tries it again.
      if (bars != 0 && PanBy(bars)) m_iPanned += bars;
      return true;
    }
    case EDMRect:
      m_PtDrag = pt;
      AddDrawFlag(CHART_DRAW_OVERLAY);
      return true;
    case EDMCurve: m_PtDrag = pt; return true;
    case EDMSelfDrawNew:
      if (m_pDragSelfDraw) {
        m_pDragSelfDraw->SetAnchorFromPoint(2, inside);
        // The third anchor depends on the first two, so it is placed anew on each move.
        PlaceThirdAnchor(*m_pDragSelfDraw);
        AddDrawFlag(CHART_DRAW_CURVES);
      }
      return true;
    case EDMSelfDrawMove:
      if (m_pDragSelfDraw) {
        m_pDragSelfDraw->DragTo(m_DragStartNode, m_iDragHit, m_PtDown, inside);
        AddDrawFlag(CHART_DRAW_CURVES);
      }
      return true;
    default: break;
  }
  // While the cross is active it takes the moves, and no tips are asked for.
  if (m_bActiveCross) return FlyCross(pt);
  HoverTips(pt);
  return false;
}

void CChartRegion::OnMouseOut() {
  HideTip();
  if (m_pHoverCurve || m_iHoverPos >= 0) {
    m_pHoverCurve = nullptr;
    m_iHoverPos = -1;
    if (CChartRegionViewParam* vp = GetChartViewParam()) vp->OnGetNodeTips(nullptr, nullptr, nullptr, CPoint(-1, -1));
  }
}

bool CChartRegion::OnLButtonUp(UINT nFlags, CPoint pt) {
  const E_DragMode mode = m_eDrag;
  CChartCurve* curve = m_pDragCurve;
  CSelfDrawCurve* drawing = m_pDragSelfDraw;
  // Clears the drag members, so mode, curve and drawing are copied first. Ending the drag up front
  // means the callbacks below find none running.
  EndDrag();
  CChartRegionViewParam* vp = GetChartViewParam();
  IChartRegionData* data = GetChartData();
  switch (mode) {
    case EDMClick:  // a click switches the cross cursor
      if (m_bActiveCross) {
        ActiveCrossAll(false);
      } else if (CheckFlag(CHART_REGION_CROSS)) {
        ActiveCrossAll(true);
        // The cross goes to the point of the press, not to that of the release, which may be a few
        // pixels off.
        FlyCross(m_PtDown);
      }
      return true;
    case EDMPan: return true;
    case EDMRect: {
      const CRect c = GetRectCurves();
      int a = -1, b = -1;
      // The release may lie outside the curves; clamping lets such a drag reach to the first or
      // last column.
      const int x0 = std::clamp(int(std::min(m_PtDown.x, pt.x)), int(c.left), int(c.right) - 1);
      const int x1 = std::clamp(int(std::max(m_PtDown.x, pt.x)), int(c.left), int(c.right) - 1);
      AddDrawFlag(CHART_DRAW_OVERLAY);
      // A rectangle within one column spans no interval, so it just disappears.
      if (!data || !RegionXToNodePos(ClientXToRegion(x0), a) || !RegionXToNodePos(ClientXToRegion(x1), b) || b <= a)
        return true;
      int begin = 0, end = 0;
      // a and b count from the first shown node, while the data expects positions in the full
      // list. If the window begins at 200, a = 10 and b = 40 become 210 and 240.
      if (!data->GetMainNodeRange(begin, end)) begin = 0;
      if (m_nDownFlags & MK_CONTROL) {
        data->OnRectZoomOut(begin + a, begin + b);
        RedrawNest();
      } else {
        data->OnRectIntervalStatistics(begin + a, begin + b);
      }
      return true;
    }
    case EDMCurve: {
      CChartRegion* target = DropTarget(pt);
      // The region does not move the curve itself; it reports the target to the view parameter. A
      // drop back on the same region changes nothing.
      if (curve && target && target != this && vp) vp->OnCurveDropped(curve, target);
      return true;
    }
    case EDMSelfDrawNew: {
      if (!drawing) return true;
      CPoint a, b;
      if (drawing->GetAnchorPoint(1, a) && drawing->GetAnchorPoint(2, b) && std::abs(a.x - b.x) < 3 &&
          std::abs(a.y - b.y) < 3) {
        // a press without a drag draws nothing
        if (data && data->GetSelectedDrawing() == drawing) data->SetSelectedDrawing(nullptr);
        RemoveSelfDrawCurve(drawing);
      } else {
        PlaceThirdAnchor(*drawing);
      }
      // A tool makes one drawing and is then switched off, whether or not the drawing was kept.
      SetSelfDrawType(CHART_SELFDRAW_NONE, nullptr);
      AddDrawFlag(CHART_DRAW_CURVES);
      return true;
    }
    case EDMSelfDrawMove: AddDrawFlag(CHART_DRAW_CURVES); return true;
    default: return false;
  }
}

bool CChartRegion::OnLButtonDblClk(UINT nFlags, CPoint pt) {
  if (IsAxisRegion() || !GetRectRegion().PtInRect(pt)) return false;
  int pos = -1;
  // The whole region is accepted here, title included, so x may have no node; that is passed on as
  // -1.
  if (!RegionXToNodePos(ClientXToRegion(pt.x), pos)) pos = -1;
  if (CChartRegionViewParam* vp = GetChartViewParam()) vp->OnChartDBClick(pt, pos);
  return true;
}

bool CChartRegion::OnRButtonDown(UINT nFlags, CPoint pt) {
  if (IsAxisRegion() || !GetRectCurves().PtInRect(pt)) return false;
  if (IChartRegionData* data = GetChartData()) data->m_pRegionPick = this;
  if (CChartRegionViewParam* vp = GetChartViewParam()) vp->OnPickChart(this, pt.x, pt.y, 1);
  return true;
}

bool CChartRegion::OnRButtonUp(UINT nFlags, CPoint pt) {
  CChartRegionViewParam* vp = GetChartViewParam();
  if (IsAxisRegion() || !vp || !GetRectRegion().PtInRect(pt)) return false;
  HideTip();
  IChartRegionData* data = GetChartData();
  // The menus follow the same precedence as a left press: a drawing, then an indicator curve, then
  // the region as a whole.
  if (CSelfDrawCurve* d = PickSelfDraw(pt)) {
    vp->OnSelfDrawCurveMenu(this, d, pt.x, pt.y);
    return true;
  }
  int pos = -1;
  CChartCurve* c = PickCurve(pt, &pos);
  if (c && dynamic_cast<CIndexDrawer*>(c->GetDrawer())) {
    if (data) data->m_pCurvePick = c;
    vp->OnIndexCurveMenu(this, c, pt.x, pt.y);
    return true;
  }
  // Picked bars stand in for the dependent curve, and supply the value and the node for the
  // region's menu. With neither, the menu gets a null curve, value 0 and no node.
  CChartCurve* dep = c ? c : GetDependentCurve();
  float value = 0.f;
  CNodeData node;
  CNodeData* pNode = nullptr;
  if (dep) {
    dep->RegionYToPriceY(ClientYToRegion(pt.y), value);
    int p = -1;
    if (dep->RegionXToNodePos(ClientXToRegion(pt.x), p) && dep->GetNodes() && dep->GetNodes()->GetAt(p, node))
      pNode = &node;
  }
  vp->OnRegionMenu(this, dep, value, pNode, pt.x, pt.y);
  return true;
}

// ---- keys ----

bool CChartRegion::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // the nest's first curve region answers for the chart
  std::vector<CChartRegion*> regions;
  GetCurveRegions(regions);
  if (regions.empty() || regions.front() != this) return false;
  IChartRegionData* data = GetChartData();
  CChartRegionViewParam* vp = GetChartViewParam();
  // GetKeyState returns a negative number while the key is held, since its high bit is then set.
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  // the region that holds the cross, else this one
  CChartRegion* cross = this;
  for (CChartRegion* r : regions)
    if (r->m_bActiveCross && r->GetRectCurves().PtInRect(r->m_PtCross)) cross = r;
  CChartCurve* dep = cross->GetDependentCurve();
  const int n = dep && dep->GetNodes() ? dep->GetNodes()->GetSize() : 0;
  switch (nChar) {
    case VK_LEFT: return cross->MoveCross(ctrl ? -10 : -1);
    case VK_RIGHT: return cross->MoveCross(ctrl ? 10 : 1);
    case VK_HOME: return n > 0 && cross->FlyCrossToNode(0);
    case VK_END: return n > 0 && cross->FlyCrossToNode(n - 1);
    case VK_UP:
    case VK_DOWN: {
      // the main merch node shows 3/4 or 4/3 as many bars, around the cross
      // or keeping the newest bar at the right edge
      if (!data || data->m_MerchParamArray.IsEmpty() || !data->m_MerchParamArray[0]) return false;
      T_MerchNodeUserData* main = data->m_MerchParamArray[0];
      const int total = int(main->m_aKLinesCompare.GetSize());
      const int first = int(main->m_iShowPosInFullList), count = int(main->m_iShowCountInFullList);
      // With 100 bars shown, Up asks for 75 and Down for 133. Zooming in stops at 10 bars; zooming
      // out adds at most 500 at a time and never exceeds the list.
      int want = nChar == VK_UP ? std::max(10, int(std::lround(count * 0.75)))
                                : std::min({total, count + 500, int(std::lround(count / 0.75))});
      // Needed for Up as well: with only 6 bars in the list the minimum of 10 would be too many.
      want = std::min(want, total);
      if (want == count || want <= 0) return false;
      // With the cross at position 50 of a window starting at 200, the bar is number 250. For 75
      // bars the new start is 250 - 37 = 213, and the cross is later put at 250 - 213 = 37.
      const int crossPos = cross->GetCrossNodePos();
      int start = 0;
      if (crossPos >= 0)
        start = first + crossPos - want / 2;
      else if (first + count >= total)
        start = total - want;
      else
        start = first;
      // Near the ends the cross cannot stay in the middle. The clamp is valid because want is at
      // most total.
      start = std::clamp(start, 0, total - want);
      if (!main->UpdateShowData(start, want)) return false;
      // The value range depends on the bars shown, so it is worked out after UpdateShowData has
      // set the new window and before the redraw.
      data->CalcYRange(false);
      data->m_bZoomChanged = true;
      RedrawNest();
      // the cross stays on its bar, placed once the axis is laid out again
      if (crossPos >= 0) cross->m_iCrossAfterDraw = first + crossPos - start;
      return true;
    }
    case VK_ESCAPE: {
      bool any = false;
      // Has to be found out before the next loop switches the tools off. When nothing was active
      // the key is reported as unhandled.
      for (CChartRegion* r : regions) any = any || r->m_bActiveCross || r->m_iSelfDrawType != CHART_SELFDRAW_NONE;
      for (CChartRegion* r : regions) r->SetSelfDrawType(CHART_SELFDRAW_NONE, nullptr);
      if (any) ActiveCrossAll(false);
      return any;
    }
    case VK_DELETE: {
      if (!data) return false;
      // A selected drawing that its region does not show at the moment is not deleted by the key.
      if (CSelfDrawCurve* d = data->GetSelectedDrawing(); d && d->GetRegion() && d->GetRegion()->ShowsSelfDraw(d)) {
        // The selection is cleared before the drawing is removed, so the data keeps no pointer to
        // it.
        data->SetSelectedDrawing(nullptr);
        if (CChartRegion* r = d->GetRegion()) {
          r->AddDrawFlag(CHART_DRAW_CURVES);
          r->RemoveSelfDrawCurve(d);
        }
        return true;
      }
      if (CChartCurve* c = data->m_pCurvePick; c && vp && dynamic_cast<CIndexDrawer*>(c->GetDrawer())) {
        // Cleared before the callback, which may remove the curve. The null target says that the
        // curve was dropped on no region.
        data->m_pCurvePick = nullptr;
        vp->OnCurveDropped(c, nullptr);
        return true;
      }
      return false;
    }
    default: return false;
  }
}

// ---- the overlay: cross, labels, rectangle, statistics and tips ----

void CChartRegion::CrossLabelRects(std::vector<std::pair<CChartRegion*, CRect>>& aOut) const {
  // Gives each label's axis region with its box. DrawCrossLabels paints in these boxes and
  // GetOverlayRects reports them, so both agree as long as they come from here.
  if (!m_bActiveCross || !GetRectCurves().PtInRect(m_PtCross)) return;
  CArray<CRegion*> all;
  const_cast<CChartRegion*>(this)->GetRoot()->GetAllRegions(all);
  for (CRegion* r : all) {
    auto* axis = dynamic_cast<CChartRegion*>(r);
    if (!axis || !axis->IsAxisRegion() || axis->GetRectRegion().IsRectEmpty() || !axis->m_pDataSource) continue;
    const CRect& a = axis->GetRectRegion();
    const int dir = axis->GetSplitDirection();
    // A value label belongs only to the side axes of the region holding the cross, whereas each
    // axis at the top or bottom gets a time label, because all regions share the x position.
    if ((dir == EDLeft || dir == EDRight) && axis->m_pDataSource == this) {
      // The box is 17 pixels high with the cross line in its middle row, and is pushed back inside
      // the axis near its ends.
      CRect box(a.left, m_PtCross.y - 8, a.right, m_PtCross.y + 9);
      if (box.top < a.top) box.OffsetRect(0, a.top - box.top);
      if (box.bottom > a.bottom) box.OffsetRect(0, a.bottom - box.bottom);
      aOut.emplace_back(axis, box);
    } else if (dir == EDBottom || dir == EDTop) {
      CRect box(m_PtCross.x - 60, a.top, m_PtCross.x + 60, std::min(LONG(a.top + 18), a.bottom));
      if (box.left < a.left) box.OffsetRect(a.left - box.left, 0);
      if (box.right > a.right) box.OffsetRect(a.right - box.right, 0);
      aOut.emplace_back(axis, box);
    }
  }
}

void CChartRegion::DrawCross(CDC* pDC) {
  if (!pDC || !m_bActiveCross || m_PtCross.x < 0) return;
  const CRect c = GetRectCurves();
  if (!c.PtInRect(m_PtCross)) return;
  // The horizontal line is drawn before the clip is lifted and stays in this region's curves.
  pDC->FillSolidRect(c.left, m_PtCross.y, c.Width(), 1, m_clrCross);
  std::vector<CChartRegion*> regions;
  GetCurveRegions(regions);
  // RestoreDC at the end brings back the clip region and also the text colour and background mode
  // that DrawCrossLabels sets.
  const int saved = pDC->SaveDC();
  pDC->SelectClipRgn(nullptr);  // the vertical line crosses the other regions
  for (CChartRegion* cr : regions) {
    const CRect rc = cr->GetRectCurves();
    if (m_PtCross.x < rc.left || m_PtCross.x >= rc.right || rc.IsRectEmpty()) continue;
    pDC->FillSolidRect(m_PtCross.x, rc.top, 1, rc.Height(), m_clrCross);
  }
  DrawCrossLabels(pDC);
  pDC->RestoreDC(saved);
}

void CChartRegion::DrawCrossLabels(CDC* pDC) {
  std::vector<std::pair<CChartRegion*, CRect>> labels;
  CrossLabelRects(labels);
  if (labels.empty()) return;
  CChartRegionViewParam* vp = GetChartViewParam();
  IChartRegionData* data = GetChartData();
  CChartCurve* dep = GetDependentCurve();
  IIoViewBase* view = ViewBase();
  CFont* font = view ? view->GetIoViewFontObject(0) : nullptr;
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  pDC->SetBkMode(TRANSPARENT);
  for (const auto& [axis, box] : labels) {
    CString text;
    const int dir = axis->GetSplitDirection();
    if (dir == EDLeft || dir == EDRight) {
      float value = 0.f;
      if (!dep || !dep->RegionYToPriceY(ClientYToRegion(m_PtCross.y), value)) continue;
      // Bars use the decimals of their merch node; an indicator's values are not prices of it and
      // keep two.
      int decimals = 2;
      if (dep->GetNodes() && dep->GetNodes()->GetUserData() && dep->GetNodes()->GetUserData()->m_pMerchNode &&
          !dynamic_cast<CIndexDrawer*>(dep->GetDrawer()))
        decimals = dep->GetNodes()->GetUserData()->m_pMerchNode->m_iSaveDec;
      text = vp ? vp->OnGetValueText(value, decimals, 0) : CString();
    } else {
      int pos = -1;
      CNodeData node;
      if (!dep || !dep->RegionXToNodePos(ClientXToRegion(m_PtCross.x), pos) || !dep->GetNodes() ||
          !dep->GetNodes()->GetAt(pos, node))
        continue;
      const CString cursor = vp ? vp->OnGetTimeText(node.m_iID) : CString();
      // The data may supply its own cursor text for the time axis; otherwise the view parameter's
      // time text is shown.
      if (!data || !data->GetXAxisCursorText(text, cursor)) text = cursor;
    }
    if (text.IsEmpty()) continue;
    pDC->FillSolidRect(&box, Color(ECCBackground));
    CBrush frame(m_clrCross);
    pDC->FrameRect(&box, &frame);
    const CSize size = pDC->GetTextExtent(text);
    pDC->SetTextColor(m_clrCross);
    // Centred in the box. Text wider than the box starts 2 pixels from its left edge, so its
    // beginning stays readable.
    pDC->TextOut(box.left + std::max(2, int(box.Width() - size.cx) / 2), box.top + std::max(0, int(box.Height() - size.cy) / 2),
                 text);
  }
  // The early exits in the loop are all continue, so the old font is put back on every path once
  // it was replaced.
  if (oldFont) pDC->SelectObject(oldFont);
}

namespace {

void StatisticsLines(const T_RectStatistics& s, CChartRegionViewParam* vp, const IChartRegionData& data,
                     CStringArray& out) {
  CString line;
  out.Add(u"区间统计");
  const T_MerchNodeUserData* main = data.m_MerchParamArray.IsEmpty() ? nullptr : data.m_MerchParamArray[0];
  // m_iBegin and m_iEnd are positions in the full list, as OnLButtonUp computed them. The two time
  // lines are left out if the list no longer reaches the end position.
  if (vp && main && s.m_iEnd < main->m_aKLinesCompare.GetSize()) {
    line.Format(u"起始: %s", vp->OnGetTimeText(uint32_t(main->m_aKLinesCompare[s.m_iBegin].m_TimeCurrent.GetTime())).GetString());
    out.Add(line);
    line.Format(u"终止: %s", vp->OnGetTimeText(uint32_t(main->m_aKLinesCompare[s.m_iEnd].m_TimeCurrent.GetTime())).GetString());
    out.Add(line);
  }
  line.Format(u"周期数: %d", s.m_iCount);
  out.Add(line);
  line.Format(u"开盘: %.2f  收盘: %.2f", double(s.m_fOpen), double(s.m_fClose));
  out.Add(line);
  line.Format(u"最高: %.2f  最低: %.2f", double(s.m_fHigh), double(s.m_fLow));
  out.Add(line);
  // The change is relative to the open, so an open of 0 leaves the line out instead of dividing by
  // it. Open 10 and close 10.5 give +5.00%.
  if (s.m_fOpen != 0.f) {
    line.Format(u"涨跌幅: %+.2f%%", (double(s.m_fClose) - s.m_fOpen) * 100.0 / s.m_fOpen);
    out.Add(line);
  }
  line.Format(u"成交量: %s", Float2String(s.m_fVolume, 0, 1).GetString());
  out.Add(line);
}

}  // namespace

void CChartRegion::DrawDragAndTip(CDC* pDC) {
  const COLORREF text = Color(ECCText);
  if (m_eDrag == EDMRect) {
    const CRect r = GetDragRect();
    if (!r.IsRectEmpty()) {
      CPen pen(PS_DOT, 1, m_clrCross);
      CPen* old = pDC->SelectObject(&pen);
      const int bk = pDC->SetBkMode(TRANSPARENT);
      // Five points, the last equal to the first, close the frame. The - 1 keeps it within the
      // rectangle that GetOverlayRects reports, whose right and bottom are exclusive.
      const CPoint c[5] = {CPoint(r.left, r.top), CPoint(r.right - 1, r.top), CPoint(r.right - 1, r.bottom - 1),
                           CPoint(r.left, r.bottom - 1), CPoint(r.left, r.top)};
      pDC->Polyline(c, 5);
      pDC->SetBkMode(bk);
      pDC->SelectObject(old);
    }
  }
  auto box = [&](const CRect& r, const CStringArray& lines) {
    pDC->FillSolidRect(&r, Color(ECCBackground));
    CBrush frame(Color(ECCAxisLine));
    pDC->FrameRect(&r, &frame);
    IIoViewBase* view = ViewBase();
    CFont* font = view ? view->GetIoViewFontObject(0) : nullptr;
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(text);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) pDC->TextOut(r.left + 6, r.top + 3 + int(i) * 16, lines[i]);
    if (oldFont) pDC->SelectObject(oldFont);
  };
  IChartRegionData* data = GetChartData();
  // The data is shared by the regions, so the test for the picked region keeps the box from
  // appearing in each of them.
  if (data && data->m_RectStatistics.m_bValid && data->m_pRegionPick == this) {
    CStringArray lines;
    StatisticsLines(data->m_RectStatistics, GetChartViewParam(), *data, lines);
    const CRect c = GetRectCurves();
    box(BoxFor(CPoint(c.left + 4, c.top + 4), lines, c), lines);
  }
  if (m_bTip) {
    CStringArray lines;
    if (!m_StrTipTitle.IsEmpty()) lines.Add(m_StrTipTitle);
    SplitLines(m_StrTipBody, lines);
    // The offset keeps the box clear of the pointer; BoxFor moves it back inside the curves near
    // the right and bottom edges.
    box(BoxFor(CPoint(m_PtTip.x + 12, m_PtTip.y + 16), lines, GetRectCurves()), lines);
  }
}

void CChartRegion::DrawOverlay(CDC* pDC) {
  if (!pDC || IsAxisRegion()) return;
  // m_bTitleDue is set by GetOverlayRects, so that must run first. The position shown is recorded
  // here, once the title is really painted.
  if (m_bTitleDue) {
    DrawTitle(pDC);
    m_bTitleValid = true;
    m_iTitleShownPos = m_iTitlePos;
    m_bTitleDue = false;
  }
  DrawCross(pDC);
  DrawDragAndTip(pDC);
}

// Must report the areas DrawOverlay will paint, and uses the same helpers and offsets for it; a
// change to a box there has to be made here too. The title goes into aRects only, the other parts
// into both lists.
void CChartRegion::GetOverlayRects(std::vector<CRect>& aRects, std::vector<CRect>& aMoving) {
  if (IsAxisRegion()) return;
  const CRect title = GetRectTitle();
  m_bTitleDue = !title.IsRectEmpty() && NeedTitle();
  if (m_bTitleDue) aRects.push_back(title);
  auto moving = [&](const CRect& r) {
    if (r.IsRectEmpty()) return;
    aRects.push_back(r);
    aMoving.push_back(r);
  };
  const CRect c = GetRectCurves();
  if (m_eDrag == EDMRect) moving(GetDragRect());
  IChartRegionData* data = GetChartData();
  if (data && data->m_RectStatistics.m_bValid && data->m_pRegionPick == this) {
    CStringArray lines;
    StatisticsLines(data->m_RectStatistics, GetChartViewParam(), *data, lines);
    moving(BoxFor(CPoint(c.left + 4, c.top + 4), lines, c));
  }
  if (m_bTip) {
    CStringArray lines;
    if (!m_StrTipTitle.IsEmpty()) lines.Add(m_StrTipTitle);
    SplitLines(m_StrTipBody, lines);
    moving(BoxFor(CPoint(m_PtTip.x + 12, m_PtTip.y + 16), lines, c));
  }
  // This return skips the cross alone, so anything that does not depend on the cross has to be
  // reported above it.
  if (!m_bActiveCross || m_PtCross.x < 0 || !c.PtInRect(m_PtCross)) return;
  // One pixel high, just like the line DrawCross fills; the vertical pieces follow one by one for
  // each region they pass.
  moving(CRect(c.left, m_PtCross.y, c.right, m_PtCross.y + 1));
  std::vector<CChartRegion*> regions;
  GetCurveRegions(regions);
  for (CChartRegion* cr : regions) {
    const CRect rc = cr->GetRectCurves();
    if (m_PtCross.x >= rc.left && m_PtCross.x < rc.right && !rc.IsRectEmpty())
      moving(CRect(m_PtCross.x, rc.top, m_PtCross.x + 1, rc.bottom));
  }
  std::vector<std::pair<CChartRegion*, CRect>> labels;
  CrossLabelRects(labels);
  for (const auto& l : labels) moving(l.second);
}
