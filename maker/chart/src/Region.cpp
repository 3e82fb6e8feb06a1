/*
 * Divides a view into a tree of rectangles, draws them and passes input to them. A child takes a
 * strip off its parent: m_RectNest is the whole strip, m_Rect what its own splits leave over. The
 * root holds the shared state for edge dragging, mouse capture and the overlay. ReDrawAll draws
 * the flagged regions, then RefreshOverlay draws the overlay and copies the result to the shown
 * DC. The order of m_aSplits matters, since each strip is cut from what the earlier ones left.
 */
#include "Region.h"

#include "RegionViewParam.h"

#include <algorithm>

CRegion::CRegion(CRegionViewParam* pViewParam, const CString& StrName, uint32_t uiFlag)
    : m_pViewParam(pViewParam), m_StrName(StrName), m_uiFlag(uiFlag) {}

CRegion::~CRegion() {
  // A region deleted while still in a nest leaves it first.
  if (m_pParent || !m_aSplits.empty()) Delete();
}

bool CRegion::SplitRegion(CRegion* pChild, int iDirection, int iPreferWidth, int iPreferHeight) {
  if (!pChild || pChild == this || pChild->m_pParent || iDirection < EDLeft || iDirection > EDBottom) return false;
  // Taking in an ancestor would close a loop, and GetRoot would never end.
  for (CRegion* p = m_pParent; p; p = p->m_pParent)
    if (p == pChild) return false;
  pChild->m_pParent = this;
  pChild->m_iSplitDirection = iDirection;
  pChild->m_iPreferWidth = std::max(0, iPreferWidth);
  pChild->m_iPreferHeight = std::max(0, iPreferHeight);
  pChild->m_bHasSize = false;
  m_aSplits.push_back(pChild);
  // Keeps the root's full rectangle before strips are cut from m_Rect, so that later layouts start
  // from the whole.
  if (!m_pParent && m_RectNest.IsRectEmpty() && m_bHasSize) m_RectNest = m_Rect;
  // A region that has its place gives the strip at once: the child can be
  // sized and moved before the next layout.
  if (m_bHasSize) {
    const bool vertical = IsVertical(iDirection);
    const int avail = std::max(0, vertical ? m_Rect.Height() : m_Rect.Width());
    // A parent 300 high that splits off 80 at the bottom keeps 0 to 220 and gives 220 to 300. A
    // preferred size above what is left takes all of it.
    const int size = std::clamp(vertical ? pChild->m_iPreferHeight : pChild->m_iPreferWidth, 0, avail);
    CRect strip = m_Rect;
    switch (iDirection) {
      case EDLeft: strip.right = strip.left + size; m_Rect.left = strip.right; break;
      case EDRight: strip.left = strip.right - size; m_Rect.right = strip.left; break;
      case EDTop: strip.bottom = strip.top + size; m_Rect.top = strip.bottom; break;
      case EDBottom: strip.top = strip.bottom - size; m_Rect.bottom = strip.top; break;
    }
    pChild->m_Rect = pChild->m_RectNest = strip;
    pChild->m_bHasSize = true;
  }
  return true;
}

CRegion* CRegion::GetRoot() {
  CRegion* r = this;
  while (r->m_pParent) r = r->m_pParent;
  return r;
}

CRegion* CRegion::GetChild(int i) const {
  return i >= 0 && i < GetChildNum() ? m_aSplits[size_t(i)] : nullptr;
}

void CRegion::GetAllRegions(CArray<CRegion*>& aRegions) {
  // A region comes before what is split off it. Drawing, messages, keys and timers reach the
  // regions in this order.
  aRegions.Add(this);
  for (CRegion* c : m_aSplits) c->GetAllRegions(aRegions);
}

void CRegion::SetRectNest(const CRect& Rect) { m_RectNest = Rect; }

CRect CRegion::GetRectSkipped() const {
  CRect r = m_Rect;
  r.left += m_iLeftSkip;
  r.right -= m_iRightSkip;
  r.top += m_iTopSkip;
  r.bottom -= m_iBottomSkip;
  // Skips larger than the region leave an empty rectangle instead of one with its edges crossed.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

int CRegion::ExtentAlong(bool bVertical) const {
  // Finds how long a strip must be to hold the region and its splits on that axis. A pane 200 high
  // with a 50 high pane split off its bottom needs 250, while an axis split off its side adds
  // nothing to the height. Before a first layout the preferred size stands in for the region's
  // own.
  int own = 0;
  if (m_bHasSize)
    own = bVertical ? m_Rect.Height() : m_Rect.Width();
  else
    own = bVertical ? m_iPreferHeight : m_iPreferWidth;
  own = std::max(0, own);
  // strips split off along the same axis add to the extent
  for (const CRegion* c : m_aSplits)
    if (IsVertical(c->m_iSplitDirection) == bVertical) own += c->ExtentAlong(bVertical);
  return own;
}

void CRegion::LayoutInside(const CRect& Outer) {
  m_RectNest = Outer;
  // Shrinks with each strip. In 300 rows, bottom splits of 80 and then 50 get 220 to 300 and 170
  // to 220, and the region keeps 0 to 170. When room runs out, later splits get what is left, down
  // to nothing.
  CRect rest = Outer;
  for (CRegion* c : m_aSplits) {
    const bool vertical = IsVertical(c->m_iSplitDirection);
    const int avail = vertical ? rest.Height() : rest.Width();
    // Must be read before c->LayoutInside, which overwrites the m_Rect values that ExtentAlong
    // adds up.
    const int size = std::clamp(c->ExtentAlong(vertical), 0, std::max(0, avail));
    CRect strip = rest;
    switch (c->m_iSplitDirection) {
      case EDLeft:
        strip.right = strip.left + size;
        rest.left = strip.right;
        break;
      case EDRight:
        strip.left = strip.right - size;
        rest.right = strip.left;
        break;
      case EDTop:
        strip.bottom = strip.top + size;
        rest.top = strip.bottom;
        break;
      case EDBottom:
        strip.top = strip.bottom - size;
        rest.bottom = strip.top;
        break;
    }
    c->LayoutInside(strip);
  }
  m_Rect = rest;
  m_bHasSize = true;
}

void CRegion::NestSizeAll() {
  // Places the whole tree again from the sizes now in m_Rect. To resize a region, change its
  // m_Rect first and then call this.
  CRegion* root = GetRoot();
  root->LayoutInside(root->m_RectNest.IsRectEmpty() ? root->m_Rect : root->m_RectNest);
}

void CRegion::CollectProportional(bool bVertical, std::vector<CRegion*>& aOut) {
  for (CRegion* c : m_aSplits) {
    if (IsVertical(c->m_iSplitDirection) == bVertical && c->CheckFlag(CHART_REGION_PROPORTIONAL) && c->m_bHasSize)
      aOut.push_back(c);
    // Goes down through regions that don't match as well, so a proportional region inside a fixed
    // one is found.
    c->CollectProportional(bVertical, aOut);
  }
}

void CRegion::ReSizeAll() {
  CRegion* root = GetRoot();
  CRect outer = root->m_RectNest.IsRectEmpty() ? root->m_Rect : root->m_RectNest;
  if (root->m_pViewParam) {
    CRect view = root->m_pViewParam->GetViewRegionRect();
    if (!view.IsRectEmpty()) outer = view;
  }
  if (!root->m_RectNest.IsRectEmpty()) {
    // spread each axis' change over the root and the proportional regions
    for (bool vertical : {true, false}) {
      const int oldOuter = vertical ? root->m_RectNest.Height() : root->m_RectNest.Width();
      const int newOuter = vertical ? outer.Height() : outer.Width();
      // An axis that keeps its length is left alone, so rounding can't shift its sizes.
      if (oldOuter == newOuter) continue;
      std::vector<CRegion*> shares;
      root->CollectProportional(vertical, shares);
      if (shares.empty()) continue;
      const int own = std::max(0, vertical ? root->m_Rect.Height() : root->m_Rect.Width());
      long total = own;
      for (CRegion* r : shares) total += std::max(0, vertical ? r->m_Rect.Height() : r->m_Rect.Width());
      const long avail = total + (newOuter - oldOuter);
      // When the change uses up all there is to share, the sizes stay as they are and LayoutInside
      // cuts them to fit.
      if (total <= 0 || avail <= 0) continue;
      for (CRegion* r : shares) {
        const int size = std::max(0, vertical ? r->m_Rect.Height() : r->m_Rect.Width());
        // Root 300 and one proportional region 100, with the outer height going from 400 to 480:
        // total is 400, avail 480, and the region becomes 120. The root isn't scaled here;
        // LayoutInside leaves it the other 360, along with any rounding remainder.
        const int scaled = static_cast<int>(static_cast<long long>(size) * avail / total);
        if (vertical)
          r->m_Rect.bottom = r->m_Rect.top + scaled;
        else
          r->m_Rect.right = r->m_Rect.left + scaled;
      }
    }
  }
  root->LayoutInside(outer);
}

void CRegion::FreeAll() {
  // Deletes every region below this one, so those must come from new; this region itself is only
  // cleared.
  GetRoot()->m_pCapture = nullptr;  // it may be one of the regions freed
  std::vector<CRegion*> children;
  children.swap(m_aSplits);
  for (CRegion* c : children) {
    // With no parent and no splits left, the child's destructor doesn't call Delete.
    c->m_pParent = nullptr;
    c->FreeAll();
    c->Destruct();
    delete c;
  }
  Destruct();
}

void CRegion::Destruct() { m_aNotifies.clear(); }

// Takes the region out of the tree without freeing it. Its children move up to the parent in its
// place, or each become a root when it has no parent.
void CRegion::Delete() {
  std::vector<CRegion*> children;
  children.swap(m_aSplits);
  CRegion* parent = m_pParent;
  if (parent) {
    auto& sib = parent->m_aSplits;
    auto it = std::find(sib.begin(), sib.end(), this);
    size_t pos = size_t(it - sib.begin());
    if (it != sib.end()) sib.erase(it);
    // what was split off this region takes its place in the parent
    for (CRegion* c : children) {
      c->m_pParent = parent;
      // With siblings A, R, B and C, D split off R, pos is 1 and the result is A, C, D, B. Keeping
      // the place matters because the order decides who is cut first.
      sib.insert(sib.begin() + long(std::min(pos, sib.size())), c);
      ++pos;
    }
    // The root must not go on sending mouse input to a region that has left the tree.
    CRegion* root = parent->GetRoot();
    if (root->m_pTracking == this) root->m_pTracking = nullptr;
    if (root->m_pCapture == this) root->m_pCapture = nullptr;
  } else {
    for (CRegion* c : children) c->m_pParent = nullptr;
  }
  m_pParent = nullptr;
  m_iSplitDirection = -1;
}

CRegion* CRegion::RegionFromPoint(CPoint pt) {
  // Tests the child's whole strip, as the point may lie in something split off the child.
  for (CRegion* c : m_aSplits)
    if (c->m_RectNest.PtInRect(pt)) return c->RegionFromPoint(pt);
  return m_Rect.PtInRect(pt) ? this : nullptr;
}

// ---- drawing ----

void CRegion::AddDrawNotify(CRegionDrawNotify* pNotify, int iKinds) {
  if (!pNotify) return;
  // One entry for each listener, with the kinds joined, so adding it twice doesn't call it twice.
  for (auto& n : m_aNotifies)
    if (n.pNotify == pNotify) {
      n.iKinds |= iKinds;
      return;
    }
  m_aNotifies.push_back({pNotify, iKinds});
}

void CRegion::RemoveDrawNotify(CRegionDrawNotify* pNotify) {
  m_aNotifies.erase(std::remove_if(m_aNotifies.begin(), m_aNotifies.end(),
                                   [&](const T_DrawNotify& n) { return n.pNotify == pNotify; }),
                    m_aNotifies.end());
}

void CRegion::Notify(CDC* pDC, int iKind) {
  const std::vector<T_DrawNotify> notifies = m_aNotifies;  // a notify may change the list
  for (const auto& n : notifies)
    if (n.iKinds & iKind) n.pNotify->OnRegionDraw(pDC, this, iKind);
}

void CRegion::ReDrawAll(CDC* pDC) {
  CRegion* root = GetRoot();
  if (root != this) return root->ReDrawAll(pDC);
  CRegionViewParam* vp = m_pViewParam;
  CDC* main = vp ? vp->GetMainDC() : nullptr;
  CDC* overlay = vp ? vp->GetOverlayDC() : nullptr;
  // Without both memory DCs, picture and overlay go straight to pDC. RefreshOverlay knows this
  // case by the two pointers being equal.
  if (!main || !overlay) main = overlay = pDC;
  CArray<CRegion*> all;
  GetAllRegions(all);
  constexpr uint32_t kPicture = CHART_DRAW_CURVES | CHART_DRAW_AXES;
  // A pass of its own, so that every flagged region is prepared before the first one draws.
  for (CRegion* r : all)
    if (r->m_uiDrawFlag & kPicture) r->PrepareDraw(main);
  std::vector<CRect> dirty;
  for (CRegion* r : all) {
    if (!(r->m_uiDrawFlag & kPicture)) continue;
    if (!main) {  // nothing to draw on: the notifies are still told
      r->Notify(nullptr, CHART_DRAW_NOTIFY_BEFORE);
      r->Notify(nullptr, CHART_DRAW_NOTIFY_AFTER);
      continue;
    }
    if (r->m_Rect.IsRectEmpty()) continue;
    // IntersectClipRect can only make the clip smaller, so without SaveDC and RestoreDC the next
    // region would be cut to this one's area.
    const int saved = main->SaveDC();
    main->IntersectClipRect(&r->m_Rect);
    r->Notify(main, CHART_DRAW_NOTIFY_BEFORE);
    r->Draw(main);
    r->Notify(main, CHART_DRAW_NOTIFY_AFTER);
    main->RestoreDC(saved);
    dirty.push_back(r->m_Rect);
  }
  for (CRegion* r : all) r->m_uiDrawFlag &= ~CHART_DRAW_ALL;
  if (main) RefreshOverlay(pDC, main, overlay, std::move(dirty));
}

namespace {

// Non-empty rectangles, each pixel once: rectangles inside others go.
std::vector<CRect> Distinct(std::vector<CRect> rects) {
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const CRect& r) { return r.IsRectEmpty(); }), rects.end());
  std::vector<CRect> out;
  for (size_t i = 0; i < rects.size(); ++i) {
    const CRect& r = rects[i];
    bool inside = false;
    for (size_t j = 0; j < rects.size() && !inside; ++j) {
      if (i == j) continue;
      const CRect& o = rects[j];
      const bool contains = o.left <= r.left && o.top <= r.top && o.right >= r.right && o.bottom >= r.bottom;
      // Of equal rectangles the first stays. Without j < i, two equal ones would each count as
      // inside the other and both would go. Rectangles that overlap only in part both stay.
      inside = contains && (o != r || j < i);
    }
    if (!inside) out.push_back(r);
  }
  return out;
}

void Copy(CDC* pTo, CDC* pFrom, const std::vector<CRect>& rects) {
  for (const CRect& r : rects) pTo->BitBlt(r.left, r.top, r.Width(), r.Height(), pFrom, r.left, r.top, SRCCOPY);
}

}  // namespace

// Called on the root. It collects the old and new overlay areas, puts the main picture back there,
// draws the overlay and copies the result to pDC. The order is needed: putting the picture back
// after drawing would wipe the overlay.
void CRegion::RefreshOverlay(CDC* pDC, CDC* pMain, CDC* pOverlay, std::vector<CRect> aDirty) {
  CArray<CRegion*> all;
  GetAllRegions(all);
  CRegionViewParam* vp = m_pViewParam;
  // False when the overlay was drawn on pDC itself, as nothing is left to copy then.
  const bool shown = pDC && pDC != pOverlay;
  const bool clipDiff = shown && vp && vp->IsClipDiffEnabled();
  // With one shared DC, or a whole copy ahead, the overlay isn't just patched, so the regions are
  // told before they are asked for their rectangles.
  if (pOverlay == pMain || (!clipDiff && m_bOverlayStale))
    for (CRegion* r : all) r->InvalidateOverlay();
  std::vector<CRect> now, moving;
  for (CRegion* r : all) {
    r->GetOverlayRects(now, moving);
    // Where such a listener paints isn't known, so the region's full rectangle counts, both now
    // and as a previous area next time.
    for (const auto& n : r->m_aNotifies)
      if (n.iKinds & CHART_DRAW_NOTIFY_OVERLAY) {
        now.push_back(r->m_Rect);
        moving.push_back(r->m_Rect);
      }
  }
  // The areas of the last overlay are included even if nothing is drawn there now, or its old
  // marks would stay on the screen.
  std::vector<CRect> overlayRects = m_aPrevOverlay;
  overlayRects.insert(overlayRects.end(), now.begin(), now.end());
  overlayRects = Distinct(std::move(overlayRects));
  const std::vector<CRect> dirty = Distinct(std::move(aDirty));
  // parts the window system wants painted whole (another window drew over them)
  const std::vector<CRect> exposed = vp ? Distinct(vp->TakeExposedRects()) : std::vector<CRect>{};
  CRect whole(m_RectNest.IsRectEmpty() ? m_Rect : m_RectNest);
  if (vp) {
    const CRect view = vp->GetViewRegionRect();
    if (!view.IsRectEmpty()) whole |= view;
  }
  if (pOverlay != pMain) {
    // With the clip difference the overlay DC is kept right only where it is
    // shown; a whole copy first brings it up to date everywhere.
    std::vector<CRect> refresh = overlayRects;
    refresh.insert(refresh.end(), exposed.begin(), exposed.end());
    if (!clipDiff) {
      if (m_bOverlayStale) {
        refresh.assign(1, whole);
      } else {
        refresh.insert(refresh.end(), dirty.begin(), dirty.end());
        refresh = Distinct(std::move(refresh));
      }
      m_bOverlayStale = false;
    } else if (!dirty.empty()) {
      // Dirty areas are not copied to the overlay DC on this path. The flag makes the next call
      // without clip difference copy the whole picture.
      m_bOverlayStale = true;
    }
    Copy(pOverlay, pMain, refresh);
  }
  // All regions draw their overlay, whatever their draw flags were, since the refresh above may
  // have wiped any of it.
  for (CRegion* r : all) {
    if (r->m_Rect.IsRectEmpty()) continue;
    const int saved = pOverlay->SaveDC();
    pOverlay->IntersectClipRect(&r->m_Rect);
    r->DrawOverlay(pOverlay);
    r->Notify(pOverlay, CHART_DRAW_NOTIFY_OVERLAY);
    pOverlay->RestoreDC(saved);
  }
  m_aLastShown.clear();
  if (shown) {
    if (clipDiff) {
      // the new picture where it changed, then the overlay over it
      if (pOverlay != pMain) Copy(pDC, pMain, dirty);
      // With separate DCs the dirty areas came from pMain just above, and only the overlay's
      // rectangles go on top. With a single DC the picture already has the overlay in it, so the
      // dirty areas are copied from there.
      Copy(pDC, pOverlay, pOverlay != pMain ? overlayRects : dirty);
      Copy(pDC, pOverlay, exposed);
      m_aLastShown = dirty;
      m_aLastShown.insert(m_aLastShown.end(), overlayRects.begin(), overlayRects.end());
      m_aLastShown.insert(m_aLastShown.end(), exposed.begin(), exposed.end());
    } else {
      Copy(pDC, pOverlay, {whole});
      m_aLastShown.push_back(whole);
    }
  }
  m_aPrevOverlay = std::move(moving);
}

void CRegion::Draw(CDC* pDC) {}

void CRegion::BeginOverlay(CDC* pDC) { m_bInOverlay = true; }

void CRegion::EndOverlay(CDC* pDC) {
  // An EndOverlay without a BeginOverlay does nothing, and nested pairs refresh at the first
  // EndOverlay.
  if (!m_bInOverlay) return;
  m_bInOverlay = false;
  CRegion* root = GetRoot();
  CRegionViewParam* vp = root->m_pViewParam;
  CDC* main = vp ? vp->GetMainDC() : nullptr;
  CDC* overlay = vp ? vp->GetOverlayDC() : nullptr;
  if (!main || !overlay) main = overlay = pDC;
  // No dirty areas are passed: the main picture is used as it stands, so an overlay change doesn't
  // redraw the curves.
  if (main) root->RefreshOverlay(pDC, main, overlay, {});
}

// ---- messages and input ----

int CRegion::MessageAll(int iMessage, void* pData) {
  CArray<CRegion*> all;
  // Covers this region and what is below it, not the whole tree as Timer and TestKeyDown do.
  GetAllRegions(all);
  int taken = 0;
  for (CRegion* r : all)
    if (r->OnMessage(iMessage, pData)) ++taken;
  return taken;
}

CRegion* CRegion::RegionBelow(CRegion* pRegion) {
  CArray<CRegion*> all;
  GetRoot()->GetAllRegions(all);
  CRegion* best = nullptr;
  for (CRegion* r : all) {
    // Below means touching: the top must equal pRegion's bottom exactly, and the two must share at
    // least one column. The widest such region wins, the first one on a tie.
    if (r == pRegion || r->m_Rect.top != pRegion->m_Rect.bottom) continue;
    if (r->m_Rect.right <= pRegion->m_Rect.left || r->m_Rect.left >= pRegion->m_Rect.right) continue;
    if (!best || r->m_Rect.Width() > best->m_Rect.Width()) best = r;
  }
  return best;
}

CRegion* CRegion::FindDragEdge(CPoint pt) {
  CArray<CRegion*> all;
  GetRoot()->GetAllRegions(all);
  for (CRegion* r : all) {
    if (!r->m_bBottomDragable || r->m_Rect.IsRectEmpty()) continue;
    if (pt.x < r->m_Rect.left || pt.x >= r->m_Rect.right) continue;
    // An edge with nothing under it can't be dragged, as there is no neighbour to give or take the
    // height.
    if (std::abs(pt.y - r->m_Rect.bottom) <= kDragMargin && RegionBelow(r)) return r;
  }
  return nullptr;
}

namespace {

// The region that owns a horizontal strip: side strips (axes) size with the
// region they were split off.
CRegion* StripOwner(CRegion* r) {
  while (r && r->GetParent() &&
         (r->GetSplitDirection() == CRegion::EDLeft || r->GetSplitDirection() == CRegion::EDRight))
    r = r->GetParent();
  return r;
}

}  // namespace

bool CRegion::LButtonDown(UINT nFlags, CPoint pt) {
  CRegion* root = GetRoot();
  // Edges are tried before regions, so a press within kDragMargin of one starts a drag and doesn't
  // reach the region.
  if (CRegion* edge = root->FindDragEdge(pt)) {
    root->m_pTracking = edge;
    // Keeps the edge from jumping to the pointer: a press at 203 on an edge at 200 stores 3, and a
    // move to 213 puts the edge at 210.
    root->m_iTrackOffset = pt.y - edge->m_Rect.bottom;
    return true;
  }
  CRegion* r = root->RegionFromPoint(pt);
  return r && r->OnLButtonDown(nFlags, pt);
}

bool CRegion::MouseMove(UINT nFlags, CPoint pt) {
  CRegion* root = GetRoot();
  if (CRegion* edge = root->m_pTracking) {
    CRegion* below = root->RegionBelow(edge);
    if (!below) return true;
    CRegion* upper = StripOwner(edge);
    CRegion* lower = StripOwner(below);
    const int lo = upper->m_Rect.top + kDragMinHeight;
    const int hi = lower->m_Rect.bottom - kDragMinHeight;
    // Both sides must keep kDragMinHeight. When they can't, the edge stays put, and std::clamp
    // also needs lo <= hi.
    if (lo > hi) return true;
    const int y = std::clamp(int(pt.y - root->m_iTrackOffset), lo, hi);
    const int delta = y - edge->m_Rect.bottom;
    if (delta == 0) return true;
    // the root takes what remains, so only split-off regions change size
    if (upper != root) upper->m_Rect.bottom += delta;
    if (lower != root) lower->m_Rect.top += delta;
    // Only the new heights count: ExtentAlong reads them, and the layout then sets the real
    // positions of all regions.
    root->NestSizeAll();
    root->m_uiDrawFlag |= CHART_DRAW_ALL;
    return true;
  }
  // A captured mouse goes to its region even when the pointer is outside it; only an edge drag
  // comes before that.
  if (CRegion* cap = root->m_pCapture) return cap->OnMouseMove(nFlags, pt);
  CRegion* r = root->RegionFromPoint(pt);
  if (!r) {
    CArray<CRegion*> all;
    root->GetAllRegions(all);
    for (CRegion* each : all) each->OnMouseOut();
    return false;
  }
  return r->OnMouseMove(nFlags, pt);
}

bool CRegion::LButtonUp(UINT nFlags, CPoint pt) {
  CRegion* root = GetRoot();
  if (root->m_pTracking) {
    root->m_pTracking = nullptr;
    return true;
  }
  if (CRegion* cap = root->m_pCapture) {
    // Cleared before the call, so a capture set inside OnLButtonUp stays.
    root->m_pCapture = nullptr;
    return cap->OnLButtonUp(nFlags, pt);
  }
  CRegion* r = root->RegionFromPoint(pt);
  return r && r->OnLButtonUp(nFlags, pt);
}

bool CRegion::LButtonDblClk(UINT nFlags, CPoint pt) {
  CRegion* r = GetRoot()->RegionFromPoint(pt);
  return r && r->OnLButtonDblClk(nFlags, pt);
}

bool CRegion::RButtonDown(UINT nFlags, CPoint pt) {
  CRegion* r = GetRoot()->RegionFromPoint(pt);
  return r && r->OnRButtonDown(nFlags, pt);
}

bool CRegion::RButtonUp(UINT nFlags, CPoint pt) {
  CRegion* r = GetRoot()->RegionFromPoint(pt);
  return r && r->OnRButtonUp(nFlags, pt);
}

bool CRegion::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CArray<CRegion*> all;
  GetRoot()->GetAllRegions(all);
  // The first region to take the key ends the search, so a parent can keep a key from its
  // children.
  for (CRegion* r : all)
    if (r->OnKeyDown(nChar, nRepCnt, nFlags)) return true;
  return false;
}

bool CRegion::Timer(UINT_PTR nIDEvent) {
  CArray<CRegion*> all;
  GetRoot()->GetAllRegions(all);
  bool taken = false;
  // No early return here: every region gets the tick even after one has taken it.
  for (CRegion* r : all)
    if (r->OnTimer(nIDEvent)) taken = true;
  return taken;
}
