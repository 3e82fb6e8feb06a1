// The chart's regions: the first split, sub-regions added and removed, skips,
// axis heights and widths, and the layout saved in the workspace.
#include <algorithm>
#include <tuple>
#include <utility>

#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "IndexParam.h"
#include "IoViewChart.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "RegionViewParam.h"

namespace {

constexpr uint32_t kSubRegionFlags = 0x71;
// The plain set plus the bit 0x8000, used for ECKKLine alone; ECKKLineArbitrage gets the plain
// set.
constexpr uint32_t kSubRegionFlagsKLine = 0x8071;
constexpr uint32_t kSubAxisFlags = 0x10004;
// Added to a new sub-region at the end of AddSubRegion, after its height has been set by moving
// the borders.
constexpr uint32_t kProportional = 0x40;

}  // namespace

// Has to run before the regions are created, because they are built with the stored parameter
// object. pParam must not be null; AddSubRegion copes with a null pNotify.
void CIoViewChart::UseRegionView(CRegionViewParam* pParam, CRegionDrawNotify* pNotify) {
  m_pRegionViewData = pParam;
  m_pRegionDrawNotify = pNotify;
  pParam->SetParentWnd(this);
}

void CIoViewChart::CloseRegionView() {
  // The window goes first, so no WM_PAINT can arrive once the memory DC is released.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  if (m_pRegionViewData) m_pRegionViewData->ReleaseMemDC();
}

// Creates the regions and links them, without places: the flag set at the end lets OnSize split
// them at the first size that is not empty. The result of new is not kept, because each
// CChartRegion is given the address of the member that is to point to it.
void CIoViewChart::CreateStandardRegions(uint32_t uiMainFlags) {
  CRegionViewParam* vp = m_pRegionViewData;
  new CChartRegion(vp, &m_pRegionMain, u"Main", uiMainFlags);
  new CChartRegion(vp, &m_pRegionXBottom, u"XAxis", CHART_REGION_AXIS);
  m_pRegionSeparator = new CRegion(vp, u"Separator", 0);
  new CChartRegion(vp, &m_pRegionRightBottom, u"RightBottom", CHART_REGION_AXIS);
  new CChartRegion(vp, &m_pRegionYRight, u"RightY", CHART_REGION_AXIS);
  // Other kinds get no left axis here, which is why the code that walks the axes tests each
  // pointer for null.
  if (GetChartKind() == ECKTrend) {
    new CChartRegion(vp, &m_pRegionLeftBottom, u"LeftBottom", CHART_REGION_AXIS);
    new CChartRegion(vp, &m_pRegionYLeft, u"LeftY", CHART_REGION_AXIS);
  }
  for (CChartRegion* r : {m_pRegionYLeft, m_pRegionYRight, m_pRegionXBottom, m_pRegionLeftBottom, m_pRegionRightBottom})
    if (r) r->SetDataSourceRegion(m_pRegionMain);
  // The link runs both ways: the axis reads its data from the main region, and the main region
  // knows which axes depend on its Y values.
  if (m_pRegionYLeft) m_pRegionMain->AddYDependentRegion(m_pRegionYLeft);
  if (m_pRegionYRight) m_pRegionMain->AddYDependentRegion(m_pRegionYRight);
  m_uiChartFlag |= kFlagRegionsCreated;
}

// Builds the same set of regions for the trend views, with flags and titles from Kinds and with
// the draw notifier attached. It does not set kFlagRegionsCreated, for which OnSize waits before
// the first split.
void CIoViewChart::CreateTrendRegions(const T_TrendRegionKinds& Kinds) {
  CRegionViewParam* vp = m_pRegionViewData;
  CRegionDrawNotify* notify = m_pRegionDrawNotify;
  new CChartRegion(vp, &m_pRegionMain, Kinds.m_StrMainTitle, Kinds.m_uiMainFlags);
  if (Kinds.m_bMainLevelOne) m_pRegionMain->SetLevel(1);
  m_pRegionMain->SetTopSkip(18);
  m_pRegionMain->SetBottomSkip(0);
  m_pRegionMain->AddDrawNotify(notify, CHART_DRAW_NOTIFY_BEFORE | CHART_DRAW_NOTIFY_AFTER | CHART_DRAW_NOTIFY_OVERLAY);
  new CChartRegion(vp, &m_pRegionXBottom, u"x轴", Kinds.m_uiXAxisFlags);
  m_pRegionXBottom->AddDrawNotify(notify, CHART_DRAW_NOTIFY_BEFORE);
  m_pRegionXBottom->SetDataSourceRegion(m_pRegionMain);
  m_pRegionSeparator = new CRegion(vp, u"split", 0x8);
  m_pRegionSeparator->AddDrawNotify(notify, CHART_DRAW_NOTIFY_AFTER);
  for (auto [pp, name, flag] : {std::tuple{&m_pRegionYLeft, u"左y轴", Kinds.m_uiYLeftFlags},
                                {&m_pRegionYRight, u"右y轴", Kinds.m_uiYRightFlags}}) {
    // The constructor gets pp itself, so *pp can be used from the next line on.
    new CChartRegion(vp, pp, name, flag);
    (*pp)->SetTopSkip(18);
    (*pp)->SetBottomSkip(0);
    m_pRegionMain->AddYDependentRegion(*pp);
    (*pp)->AddDrawNotify(notify, Kinds.m_iYAxisNotify);
    (*pp)->SetDataSourceRegion(m_pRegionMain);
  }
  for (auto [pp, name] : {std::pair{&m_pRegionLeftBottom, u"左下角"}, {&m_pRegionRightBottom, u"右下角"}}) {
    // The corners get no data source and no Y dependency, unlike the axes above.
    new CChartRegion(vp, pp, name, 0x30008);
    (*pp)->AddDrawNotify(notify, CHART_DRAW_NOTIFY_BEFORE | CHART_DRAW_NOTIFY_AFTER);
  }
  // From here on there is only the grid setting, so nothing else may be added below this return.
  if (!Kinds.m_bViewDrawsGrid) return;
  for (CChartRegion* r :
       {m_pRegionMain, m_pRegionXBottom, m_pRegionYLeft, m_pRegionYRight, m_pRegionLeftBottom, m_pRegionRightBottom})
    r->SetViewDrawsGrid(true);
}

// The curve gets a new drawer of the given style; with null pNodes no nodes are attached and the
// caller still has the returned curve to do so.
CChartCurve* CIoViewChart::AddPriceCurve(CChartRegion* pRegion, uint32_t uiFlags, const CString& StrTitle,
                                         int iDrawStyle, CNodeSequence* pNodes) {
  CChartCurve* c = pRegion->CreateCurve(uiFlags);
  c->SetTitle(StrTitle);
  c->AttatchDrawer(new CChartDrawer(this, iDrawStyle));
  if (pNodes) c->AttatchNodes(pNodes);
  return c;
}

// Joins the ranges of the curves whose CalcY succeeds: 2 to 5 and 1 to 4 give 1 to 5. When none
// succeeds the result is false and fMin and fMax keep what the caller put there.
bool CIoViewChart::JoinCurvesYRange(CChartRegion* pRegion, float& fMin, float& fMax) {
  bool any = false;
  for (int i = 0; i < pRegion->GetCurveNum(); ++i) {
    float a = 0.f, b = 0.f;
    if (!pRegion->GetCurve(i)->CalcY(a, b)) continue;
    // The first range is taken as it is, so the caller's starting values never mix into the
    // result.
    fMin = any ? std::min(fMin, a) : a;
    fMax = any ? std::max(fMax, b) : b;
    any = true;
  }
  return any;
}

// Gives all curves of a sub-region one common scale, so that they can be compared. A range of 300
// to 900 becomes 0 to 900 if one curve draws volume sticks; a low at or below zero stays.
void CIoViewChart::SetSubRegionsYRange() {
  for (INT_PTR s = 0; s < m_SubRegions.GetSize(); ++s) {
    CChartRegion* r = m_SubRegions[s].m_pSubRegionMain;
    if (!r) continue;
    float lo = 0.f, hi = 0.f;
    const bool any = JoinCurvesYRange(r, lo, hi);
    // volume sticks stand on zero
    for (int i = 0; any && lo > 0.f && i < r->GetCurveNum(); ++i)
      if (auto* d = dynamic_cast<CIndexDrawer*>(r->GetCurve(i)->GetDrawer()); d && d->GetDrawStyle() == EIDSVolStick)
        lo = 0.f;
    // When no curve had a range, 0 and 0 are passed along with any as false.
    for (int i = 0; i < r->GetCurveNum(); ++i) r->GetCurve(i)->SetYMinMax(lo, hi, any);
  }
}

// There is one pending slot: a second postponed index replaces the first. A mark of 0 means
// waiting, -1 means nothing to add.
void CIoViewChart::AddIndexNowOrLater(CRegion* pRegion, const CString& StrName, bool bNow) {
  if (bNow) {
    AddIndexToRegion(pRegion, StrName, 1);
    return;
  }
  m_StrPendingIndex = StrName;
  m_pPendingIndexRegion = pRegion;
  m_iPendingIndexMark = 0;
}

void CIoViewChart::AddPendingIndex() {
  if (m_iPendingIndexMark < 0 || !m_pPendingIndexRegion) return;
  // Cleared before the index is added, so a call that comes back in here during the adding does
  // not add it twice.
  m_iPendingIndexMark = -1;
  AddIndexToRegion(m_pPendingIndexRegion, m_StrPendingIndex, 1);
}

// To be called whenever a region is deleted; otherwise AddPendingIndex would later use a pointer
// to a freed region.
void CIoViewChart::ForgetPendingIndexRegion(const CRegion* pRegion) {
  if (m_pPendingIndexRegion != pRegion) return;
  m_pPendingIndexRegion = nullptr;
  m_iPendingIndexMark = -1;
}

// Works on a picked region that is the main part of a sub-region; the main region and the axes are
// refused with false. Curves go before the region that holds them.
bool CIoViewChart::DeletePickedSubRegionNow(bool bUseCurrent) {
  auto* r = dynamic_cast<CChartRegion*>(m_pRegionPick);
  if (!r || FindSubRegion(r) < 0) return false;
  DeleteRegionCurves(r);
  DeleteSubRegion(r, bUseCurrent);
  // The region is already freed here; the call compares the pointer's value and does not follow
  // it.
  ForgetPendingIndexRegion(r);
  m_pRegionPick = nullptr;
  return true;
}

// Compares with the main part of each entry, so one of a sub-region's Y axes gives -1 as well.
int CIoViewChart::FindSubRegion(const CRegion* pRegion) const {
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain == pRegion) return static_cast<int>(i);
  return -1;
}

// Falls back from the stored rectangle to the window and then to its parent, so that heights
// stored as ratios can be worked out before the chart has a size. With none of them the result is
// 0.
int CIoViewChart::GetClientHeightForLayout() {
  CRect rc = m_RectClient;
  if ((rc.IsRectEmpty() || rc.left < 0) && m_hWnd) GetClientRect(&rc);
  if (rc.IsRectEmpty()) {
    CWnd* owner = m_hWnd ? GetParent() : nullptr;
    if (owner && ::IsWindow(owner->m_hWnd)) owner->GetClientRect(&rc);
  }
  return std::max(0, static_cast<int>(rc.Height()));
}

int CIoViewChart::GetXAxisTextHeight() {
  // Without a window the null pointer yields a DC for the screen, so the font can be measured all
  // the same.
  CWindowDC dc(m_hWnd ? this : nullptr);
  CFont* pFont = GetIoViewFontObject(ESFNormal);
  CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
  const CSize sz = dc.GetTextExtent(CString(u"0"));
  if (pOld) dc.SelectObject(pOld);
  // Two pixels of air above and below, at least 12 in all: a text height of 14 gives 18, one of 6
  // gives 12.
  return std::max(12, static_cast<int>(sz.cy) + 4);
}

// Returns the widest division text plus 4. A null axis counts as 0, so callers can take the
// maximum over sub-regions without testing their pointers.
int CIoViewChart::GetYAxisTextWidth(CChartRegion* pAxis) {
  if (!pAxis) return 0;
  CWindowDC dc(m_hWnd ? this : nullptr);
  CFont* pFont = GetIoViewFontObject(ESFNormal);
  CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
  int w = 0;
  // an axis shows the divisions of the region it is the axis of
  const CChartRegion* src = pAxis->GetDataSourceRegion() ? pAxis->GetDataSourceRegion() : pAxis;
  // The axis's own divisions are used when its source has none.
  const CArray<CAxisDivide>& a = src->GetAxisYDivides().GetSize() ? src->GetAxisYDivides() : pAxis->GetAxisYDivides();
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    for (const CString* s : {&a[i].m_DivideText1.m_StrText, &a[i].m_DivideText2.m_StrText})
      if (!s->IsEmpty()) w = std::max(w, static_cast<int>(dc.GetTextExtent(*s).cx) + 4);
  if (pOld) dc.SelectObject(pOld);
  // an axis without texts yet keeps the width its place gives it
  return std::max(w, 27);
}

// Cuts the start layout out of the full rectangle. The X strip comes off first, while the main
// region still has its full width, so the corners can then be cut from the strip and the Y axes
// from the main region. The sizes are starting values that AdjustRegionLayout replaces.
void CIoViewChart::InitRegions() {
  // Set before the test below, so OnSize does not try the split a second time.
  m_uiChartFlag |= kFlagSplitDone | kFlagRegionsInited;
  if (!m_pRegionMain) return;
  const CRect rc = m_pRegionViewData ? m_pRegionViewData->GetViewRegionRect() : CRect();
  m_pRegionMain->SetRectRegion(rc);
  if (m_pRegionXBottom) m_pRegionMain->SplitRegion(m_pRegionXBottom, CRegion::EDBottom, 1, 12);
  if (m_pRegionSeparator) m_pRegionMain->SplitRegion(m_pRegionSeparator, CRegion::EDBottom, 1, 0);
  // the minute and index trends have a left axis with its corner
  const bool bTrend = GetChartKind() == ECKTrend || GetChartKind() == ECKExpTrend || GetChartKind() == ECKTick ||
                      GetChartKind() == ECKTrendArbitrage;
  if (bTrend && m_pRegionXBottom && m_pRegionLeftBottom)
    m_pRegionXBottom->SplitRegion(m_pRegionLeftBottom, CRegion::EDLeft, 28, 12);
  if (m_pRegionXBottom && m_pRegionRightBottom)
    m_pRegionXBottom->SplitRegion(m_pRegionRightBottom, CRegion::EDRight, 0, 12);
  if (bTrend && m_pRegionYLeft) m_pRegionMain->SplitRegion(m_pRegionYLeft, CRegion::EDLeft, 28, 12);
  // A switched-off right axis still becomes a region, with width 0, so that it can be widened
  // later.
  if (m_pRegionYRight) m_pRegionMain->SplitRegion(m_pRegionYRight, CRegion::EDRight, m_bEnableRightY ? 28 : 0, 12);
  m_pRegionMain->NestSizeAll();
}

// Measures what the axes need, compares it with what they have and moves shared borders by the
// difference. With unchanged texts every difference is 0 and nothing moves, so it can be called on
// each paint.
void CIoViewChart::AdjustRegionLayout(bool bDelayRedraw) {
  if (!m_pRegionMain) return;
  if (bDelayRedraw) {
    m_pRegionMain->SetDrawFlag(0x10000000u);
    // The timer's handler runs this method again with false, so the layout is also checked once
    // the burst of changes is over.
    DelayRedraw();
  }
  const int h = GetXAxisTextHeight();
  const bool bKLine = GetChartKind() == ECKKLine || GetChartKind() == ECKKLineArbitrage;
  m_pRegionMain->SetTopSkip(32);
  for (CChartRegion* r : {m_pRegionYLeft, m_pRegionYRight})
    if (r) r->SetTopSkip(bKLine ? h + 14 : h + 8);

  int right = 0;
  // The product is cut, not rounded: 2.5 bars of 7 pixels give 17.
  if (m_KLineParam.UseRightSpace && m_KLineParam.m_iRightSpaceOn)
    right = static_cast<int>(m_KLineParam.UseDefXRightSpace * static_cast<float>(m_KLineParam.m_iBarWidth));
  m_pRegionMain->SetRightSkip(right);

  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
    const T_SubRegion& s = m_SubRegions[i];
    for (CChartRegion* r : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
      if (r) r->SetTopSkip(h + 4);
    if (s.m_pSubRegionMain) s.m_pSubRegionMain->SetRightSkip(0);
  }

  bool bChanged = false;
  // Entries are kept from top to bottom, so the last sub-region touches the X axis; without
  // sub-regions the main region does.
  CRegion* pLowest = m_SubRegions.GetSize() > 0
                         ? static_cast<CRegion*>(m_SubRegions[m_SubRegions.GetSize() - 1].m_pSubRegionMain)
                         : static_cast<CRegion*>(m_pRegionMain);
  if (m_pRegionXBottom) {
    // A positive difference means the strip must grow. At 12 pixels with 18 needed it is 6: the
    // strip's top goes up by 6, and so does the bottom of the region above it.
    const int delta = h - m_pRegionXBottom->GetRectRegion().Height();
    if (delta != 0) {
      bChanged = true;
      for (CChartRegion* r : {m_pRegionXBottom, m_pRegionLeftBottom, m_pRegionRightBottom})
        if (r) {
          r->SetPreferHeight(h);
          r->MoveTop(-delta);
        }
      if (m_pRegionSeparator) {
        // Both edges move by the same amount, so the separator keeps its height and stays on the
        // strip.
        m_pRegionSeparator->MoveTop(-delta);
        m_pRegionSeparator->MoveBottom(-delta);
      }
      if (pLowest) pLowest->MoveBottom(-delta);
    }
  }

  int w = 0;
  bool bLeftRan = false;
  if (m_pRegionYLeft) {
    bLeftRan = true;
    // One width serves the main axis and those of all sub-regions, or the plots would not start at
    // the same x.
    int need = GetYAxisTextWidth(m_pRegionYLeft);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
      need = std::max(need, GetYAxisTextWidth(m_SubRegions[i].m_pSubRegionYLeft));
    // An axis without texts comes to 1 + 27 = 28, the width InitRegions gives it, so nothing jumps
    // before the first texts exist.
    w = 1 + need;
    // From 28 to 35 the difference is 7: the axes' right edges and the plots' left edges both move
    // 7 to the right, leaving no gap or overlap.
    const int delta = w - m_pRegionYLeft->GetRectRegion().Width();
    if (delta != 0) {
      bChanged = true;
      for (CChartRegion* r : {m_pRegionYLeft, m_pRegionLeftBottom})
        if (r) {
          r->SetPreferWidth(w);
          r->MoveRight(delta);
        }
      m_pRegionMain->MoveLeft(delta);
      for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        const T_SubRegion& s = m_SubRegions[i];
        if (s.m_pSubRegionYLeft) {
          s.m_pSubRegionYLeft->SetPreferWidth(w);
          s.m_pSubRegionYLeft->MoveRight(delta);
        }
        if (s.m_pSubRegionMain) s.m_pSubRegionMain->MoveLeft(delta);
      }
    }
  } else if (m_pRegionYRight && m_bEnableRightY) {
    // without a left axis the right one is measured on its own
    int need = GetYAxisTextWidth(m_pRegionYRight);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
      need = std::max(need, GetYAxisTextWidth(m_SubRegions[i].m_pSubRegionYRight));
    w = 1 + need;
    // Despite its name the flag says that w holds a measured width, whichever axis it came from.
    bLeftRan = true;
  }

  if (m_pRegionYRight) {
    // With a left axis the right one takes the same width. When it is switched off it shrinks to 0
    // and the plots get its room.
    const int r = (m_bEnableRightY && bLeftRan) ? w : 0;
    const int delta = r - m_pRegionYRight->GetRectRegion().Width();
    if (delta != 0) {
      bChanged = true;
      for (CChartRegion* x : {m_pRegionYRight, m_pRegionRightBottom})
        if (x) {
          x->SetPreferWidth(r);
          // The right axis is fixed at its outer edge, so it grows by moving its left edge to the
          // left, hence the minus sign.
          x->MoveLeft(-delta);
        }
      m_pRegionMain->MoveRight(-delta);
      for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        const T_SubRegion& s = m_SubRegions[i];
        if (s.m_pSubRegionYRight) {
          s.m_pSubRegionYRight->SetPreferWidth(r);
          s.m_pSubRegionYRight->MoveLeft(-delta);
        }
        if (s.m_pSubRegionMain) s.m_pSubRegionMain->MoveRight(-delta);
      }
    }
  }

  const CRect main = m_pRegionMain->GetRectRegion();
  // Set even if the nest below is skipped; PaintChart reads it to decide on a second drawing.
  m_bLayoutChanged = bChanged;
  // When little is left of the main region beside the X axis height, the borders stay moved but
  // the nest is not sized.
  if (bChanged && main.Height() > h + 8 && main.Width() > 3) m_pRegionMain->NestSizeAll();
}

// Adds a sub-region as the lowest one, right above the X axis, and makes room for it. False means
// no regions yet, the maximum reached or too little height; by then nothing has been changed.
bool CIoViewChart::AddSubRegion(bool bRestoring, bool bWarn) {
  if (!m_pRegionMain || !m_pRegionSeparator) return false;
  if (m_SubRegions.GetSize() >= kMaxSubRegions) return false;
  // the minute and index trends have a left axis with its corner
  const bool bTrend = GetChartKind() == ECKTrend || GetChartKind() == ECKExpTrend || GetChartKind() == ECKTick ||
                      GetChartKind() == ECKTrendArbitrage;
  const int iMainHeight = m_pRegionMain->GetRectRegion().Height();
  // A third of the main region with an upper limit: a height of 450 gives 150 for the trend kinds
  // and 120 for the others.
  int d = std::min(iMainHeight / 3, bTrend ? 200 : 120);
  const int iCount = static_cast<int>(m_SubRegions.GetSize());

  if (bRestoring) {
    for (INT_PTR i = 0; i < m_aStoredIndexRegions.GetSize(); ++i) {
      // Stored numbers count sub-regions from 1, as 0 is the main region, so the one being made is
      // iCount + 1. The first match decides.
      if (m_aStoredIndexRegions[i] != iCount + 1) continue;
      int stored = i < m_aStoredRegionHeights.GetSize() ? static_cast<int>(m_aStoredRegionHeights[i]) : 0;
      const double ratio = i < m_aStoredRegionRatios.GetSize() ? m_aStoredRegionRatios[i] : 0.0;
      // A ratio takes precedence over the stored pixels, so the layout follows a window of another
      // size.
      if (ratio != 0.0) stored = static_cast<int>(GetClientHeightForLayout() * ratio);
      // A stored height above twice the default is ignored: with a default of 120, 200 is taken
      // and 300 is not. At least 3 pixels remain.
      if (stored <= 2 * d) d = stored;
      if (d < 3) d = 3;
      break;
    }
  } else if (bTrend) {
    // A new sub-region of a trend gets a share of the whole client height, not of the main region:
    // 450 gives 100.
    d = static_cast<int>(GetClientHeightForLayout() / 4.5);
  } else if (d < 20) {
    // bWarn decides about the message alone; the sub-region is refused either way.
    if (bWarn)
      LgMessageBox(CLanguage::GetInistance().TranslateText(u"IoViewChart_1957_0", u"窗口高度不够."),
                   CString(AfxGetAppName()), MB_ICONEXCLAMATION);
    return false;
  }

  // The main region now has something below it to share the border with.
  for (CRegion* r : {static_cast<CRegion*>(m_pRegionMain), static_cast<CRegion*>(m_pRegionYLeft),
                     static_cast<CRegion*>(m_pRegionYRight)})
    if (r) r->SetBottomDragable(true);

  CString StrName;
  StrName.Format(u"Sub%d", iCount);
  T_SubRegion sub;
  new CChartRegion(m_pRegionViewData, &sub.m_pSubRegionMain, StrName,
                   GetChartKind() == ECKKLine ? kSubRegionFlagsKLine : kSubRegionFlags);
  // the chart library takes a region with a data source for an axis of it
  // (its curves and Y axis come from there): a sub-region keeps its own and
  // gets its X axis from the view's axis callback, as the main region does
  sub.m_pSubRegionMain->SetTopSkip(18);
  sub.m_pSubRegionMain->SetBottomSkip(0);
  sub.m_pSubRegionMain->SetRightSkip(0);
  if (m_pRegionDrawNotify)
    sub.m_pSubRegionMain->AddDrawNotify(m_pRegionDrawNotify, CHART_DRAW_NOTIFY_BEFORE | CHART_DRAW_NOTIFY_AFTER);
  // Splitting from the separator's top puts the new region below all existing ones. It starts 1
  // pixel high and gets its height d from the moves further down.
  m_pRegionSeparator->SplitRegion(sub.m_pSubRegionMain, CRegion::EDTop, 1, 1);

  // an axis of the sub-region: its Y values and data come from the sub-region
  auto makeAxis = [&](const char16_t* format, CChartRegion** ppAxis) {
    StrName.Format(format, iCount);
    new CChartRegion(m_pRegionViewData, ppAxis, StrName, kSubAxisFlags);
    CChartRegion* axis = *ppAxis;
    axis->SetTopSkip(18);
    axis->SetBottomSkip(0);
    sub.m_pSubRegionMain->AddYDependentRegion(axis);
    if (m_pRegionDrawNotify) axis->AddDrawNotify(m_pRegionDrawNotify, CHART_DRAW_NOTIFY_BEFORE);
    axis->SetDataSourceRegion(sub.m_pSubRegionMain);
  };
  // The left axis is created for every kind, but it gets a place just for the trend kinds.
  makeAxis(u"LeftYSub%d", &sub.m_pSubRegionYLeft);
  if (bTrend) {
    // Taken from the main left axis so that the plots line up; AdjustRegionLayout later moves both
    // by the same difference.
    const int lw = m_pRegionYLeft ? std::max(28, m_pRegionYLeft->GetRectRegion().Width()) : 28;
    sub.m_pSubRegionMain->SplitRegion(sub.m_pSubRegionYLeft, CRegion::EDLeft, lw, 1);
  }

  makeAxis(u"RightYSub%d", &sub.m_pSubRegionYRight);
  const int rw = m_pRegionYRight ? m_pRegionYRight->GetRectRegion().Width() : 0;
  sub.m_pSubRegionMain->SplitRegion(sub.m_pSubRegionYRight, CRegion::EDRight, std::max(0, rw), 1);

  // Added before the heights are dealt out; the loops below stop at iCount and so leave the new
  // entry out.
  m_SubRegions.Add(sub);

  // A new sub-region of a trend takes height from all regions by their size. In the other cases,
  // restoring included, the main region gives all of it and the sub-regions move up unchanged.
  if (bTrend && !bRestoring) {
    int T = iMainHeight;
    for (int i = 0; i < iCount; ++i) T += m_SubRegions[i].m_pSubRegionMain->GetRectRegion().Height();
    if (d >= 1 && T >= 1) {
      int given = 0;
      // the shares of the existing sub-regions, from the lowest up: each keeps
      // its bottom where the regions below it now begin
      int shift = d;  // how far the bottoms above the new one rise
      for (int i = iCount - 1; i >= 0; --i) {
        CChartRegion* r = m_SubRegions[i].m_pSubRegionMain;
        // With d 100, a main region of 300 and one sub-region of 100, T is 400 and the share 25:
        // the sub-region's bottom rises by 100 and its top by 75. The product is formed in 64 bits
        // so that it cannot overflow.
        const int share = static_cast<int>(static_cast<long long>(d) * r->GetRectRegion().Height() / T);
        given += share;
        r->MoveBottom(-shift);
        shift -= share;
        r->MoveTop(-shift);
      }
      // The main region gives what is left, 75 in that example, including what the integer
      // divisions cut off, so the regions meet without a gap.
      m_pRegionMain->MoveBottom(-shift);
      (void)given;
      sub.m_pSubRegionMain->MoveTop(-d);
    }
  } else {
    m_pRegionMain->MoveBottom(-d);
    for (int i = 0; i < iCount; ++i) {
      m_SubRegions[i].m_pSubRegionMain->MoveTop(-d);
      m_SubRegions[i].m_pSubRegionMain->MoveBottom(-d);
    }
    sub.m_pSubRegionMain->MoveTop(-d);
  }
  sub.m_pSubRegionMain->AddFlag(kProportional);
  sub.m_pSubRegionMain->ActiveCross(m_pRegionMain->IsActiveCross());
  // Each older sub-region now has another below it. The new one is left out, as its bottom lies on
  // the X axis.
  for (int i = 0; i < iCount; ++i) {
    const T_SubRegion& s = m_SubRegions[i];
    for (CRegion* r : {static_cast<CRegion*>(s.m_pSubRegionMain), static_cast<CRegion*>(s.m_pSubRegionYLeft),
                       static_cast<CRegion*>(s.m_pSubRegionYRight)})
      if (r) r->SetBottomDragable(true);
  }

  // While restoring, the redraw is left to the caller, which adds several sub-regions in a row.
  if (!bRestoring) {
    AdjustRegionLayout(true);
    m_pRegionMain->NestSizeAll();
    m_pRegionMain->SetDrawFlag(kDrawAll);
    if (m_hWnd) Invalidate();
  } else {
    m_pRegionMain->NestSizeAll();
  }
  // The new sub-region is the picked one, so a following DeleteSubRegion with bUseCurrent removes
  // it.
  m_pRegionPick = sub.m_pSubRegionMain;
  if (GetChartKind() == ECKKLine)
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) m_SubRegions[i].m_pSubRegionMain->SetBottomSkip(3);
  return true;
}

// With bUseCurrent the picked region replaces pRegion if there is one. The indexes of the target
// go first; a target that is no sub-region loses just those, and the result is still true.
bool CIoViewChart::DeleteSubRegion(CRegion* pRegion, bool bUseCurrent) {
  if (!pRegion) return false;
  CRegion* pTarget = (bUseCurrent && m_pRegionPick) ? m_pRegionPick : pRegion;
  const int i = FindSubRegion(pTarget);

  for (INT_PTR n = 0; n < m_MerchParamArray.GetSize(); ++n) {
    T_MerchNodeUserData* node = m_MerchParamArray[n];
    if (!node) continue;
    // Goes backwards, so removing an entry does not shift the ones still to be visited.
    for (INT_PTR k = node->aIndexs.GetSize() - 1; k >= 0; --k)
      if (node->aIndexs[k] && node->aIndexs[k]->pRegion == pTarget) RemoveIndexParam(node->aIndexs[k]);
  }
  if (i < 0) return true;

  // A copy, because the entry leaves the array before the last use of its pointers is over; the
  // height too is read while the region still exists.
  const T_SubRegion s = m_SubRegions[i];
  const int f = s.m_pSubRegionMain->GetRectRegion().Height();
  const int n = static_cast<int>(m_SubRegions.GetSize());
  if (m_pRegionPick == s.m_pSubRegionMain) m_pRegionPick = nullptr;
  // Asks the curve for its region, so it must come before the regions are freed.
  if (m_pCurvePick && &m_pCurvePick->GetChartRegion() == s.m_pSubRegionMain) m_pCurvePick = nullptr;
  // The axes go before the region they take their data from.
  for (CChartRegion* r : {s.m_pSubRegionYLeft, s.m_pSubRegionYRight, s.m_pSubRegionMain}) {
    r->Destruct();
    r->Delete();
    delete r;
  }
  m_SubRegions.RemoveAt(i);

  // bottom-drag flags
  if (i == n - 1 && n > 1) {
    // The lowest one was removed, so its neighbour above now ends at the X axis, where there is
    // nothing to drag against.
    const T_SubRegion& up = m_SubRegions[i - 1];
    for (CRegion* r : {static_cast<CRegion*>(up.m_pSubRegionMain), static_cast<CRegion*>(up.m_pSubRegionYLeft),
                       static_cast<CRegion*>(up.m_pSubRegionYRight)})
      if (r) r->SetBottomDragable(false);
  }
  if (m_SubRegions.GetSize() == 0)
    for (CRegion* r : {static_cast<CRegion*>(m_pRegionMain), static_cast<CRegion*>(m_pRegionYLeft),
                       static_cast<CRegion*>(m_pRegionYRight)})
      if (r) r->SetBottomDragable(false);

  bool bMoved = false;
  if (GetChartKind() != ECKTrend) {
    if (f >= 1) {
      // The main region takes the whole gap and the sub-regions above it slide down by it. Those
      // below the gap stay where they are.
      m_pRegionMain->MoveBottom(f);
      for (int k = 0; k < i; ++k) {
        m_SubRegions[k].m_pSubRegionMain->MoveTop(f);
        m_SubRegions[k].m_pSubRegionMain->MoveBottom(f);
      }
      bMoved = true;
    }
  } else {
    // The sub-regions below the gap count in this sum although they do not grow; their part goes
    // to the main region.
    int B = m_pRegionMain->GetRectRegion().Height();
    for (INT_PTR k = 0; k < m_SubRegions.GetSize(); ++k)
      B += m_SubRegions[k].m_pSubRegionMain->GetRectRegion().Height();
    if (f >= 1 && B >= 1) {
      // the sub-regions above grow by their shares, from the one right above
      // the gap up; the main region takes what is left
      int shift = f;  // how far the bottom of the region being handled moves down
      for (int k = i - 1; k >= 0; --k) {
        CChartRegion* r = m_SubRegions[k].m_pSubRegionMain;
        // A gap of 100 with a main region of 225 and one sub-region of 75 above gives a share of
        // 25: the sub-region's bottom moves down by 100, its top by 75, and the main region grows
        // by the 75 left.
        const int share = static_cast<int>(static_cast<long long>(f) * r->GetRectRegion().Height() / B);
        r->MoveBottom(shift);
        shift -= share;
        r->MoveTop(shift);
      }
      m_pRegionMain->MoveBottom(shift);
      bMoved = true;
    }
  }
  if (bMoved && m_pRegionSeparator && m_pRegionXBottom) {
    const int top = m_pRegionXBottom->GetRectRegion().top;
    // A copy taken before the moves, so both edges are measured from the old place; they end on
    // the X axis's top with height 0.
    CRect rs = m_pRegionSeparator->GetRectRegion();
    m_pRegionSeparator->MoveTop(top - rs.top);
    m_pRegionSeparator->MoveBottom(top - rs.bottom);
  }
  m_pRegionMain->NestSizeAll();
  return true;
}

// Expects the split of InitRegions to be done. Sub-regions are made before the indexes, since a
// stored index names its sub-region by number.
void CIoViewChart::RestoreRegionLayout() {
  AdjustRegionLayout(false);
  // Each call finds its own stored height through the number of sub-regions that exist by then.
  for (int i = 0; i < m_iStoredSubRegionCount; ++i) AddSubRegion(true, true);
  if (m_pRegionMain) m_pRegionMain->NestSizeAll();
  for (INT_PTR i = 0; i < m_aStoredIndexNames.GetSize(); ++i) {
    const long k = i < m_aStoredIndexRegions.GetSize() ? m_aStoredIndexRegions[i] : 0;
    CRegion* r = nullptr;
    if (k == 0)
      r = m_pRegionMain;
    else if (k >= 1 && k <= m_SubRegions.GetSize())
      r = m_SubRegions[k - 1].m_pSubRegionMain;
    // An index whose sub-region could not be made is left out; the others are still added.
    if (!r) continue;
    const long main = i < m_aStoredMainIndexFlags.GetSize() ? m_aStoredMainIndexFlags[i] : 0;
    AddIndexToRegion(r, m_aStoredIndexNames[i], main);
  }
  // Emptied after AddSubRegion has read the heights and ratios, so later code does not find the
  // old layout again.
  m_aStoredRegionHeights.RemoveAll();
  m_aStoredRegionRatios.RemoveAll();
  m_aStoredIndexNames.RemoveAll();
  m_aStoredIndexRegions.RemoveAll();
  if (CMerch* m = m_pMerchXml) {
    m_pMerchXml = nullptr;  // applied anew
    OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
    OnVDataForceUpdate();
  }
  m_bFirstLayoutPending = 0;
}

void CIoViewChart::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // The first split waits for a size that is not empty and happens once, as InitRegions sets
  // kFlagSplitDone.
  if (cx > 0 && cy > 0 && (m_uiChartFlag & kFlagRegionsCreated) && !(m_uiChartFlag & kFlagSplitDone)) {
    InitRegions();
    RestoreRegionLayout();
  }
  if ((m_uiChartFlag & kFlagSplitDone) && m_pRegionMain) {
    AdjustRegionLayout(false);
    m_pRegionMain->ReSizeAll();
    m_pRegionMain->SetDrawFlag(kDrawAll);
    // Each size message starts the period anew; the full repaint comes from OnTimer after the last
    // one, once the mouse button is up.
    KillTimer(kTimerResize);
    SetTimer(kTimerResize, kTimerResizePeriod, nullptr);
  }
  if (cx > 0 && cy > 0 && ::IsWindow(m_GridDataWindow.m_hWnd)) {
    // The caption column follows the left axis: an axis of 35 gives 36, and 50 is used without
    // one. The fitting below may widen it, so the window's width is read back from the grid.
    const int first = m_pRegionYLeft ? m_pRegionYLeft->GetRectRegion().Width() + 1 : 50;
    const int rows = m_GridDataWindow.GetRowCount();
    const int rowh = rows > 0 ? m_GridDataWindow.GetRowHeight(0) : 18;
    m_GridDataWindow.SetColumnWidth(0, first);
    m_GridDataWindow.SetColumnWidth(1, 90);
    FitDataWindowCaptions();
    m_GridDataWindow.MoveWindow(m_PtDataWindow.x, m_PtDataWindow.y, m_GridDataWindow.GetColumnWidth(0) + 90, rows * rowh);
    if (m_GridDataWindow.IsWindowVisible()) {
      CRect rc;
      m_GridDataWindow.GetClientRect(&rc);
      rc.OffsetRect(m_PtDataWindow);
      // The window may have changed its size, so the area kept clear for it is set again while it
      // is shown.
      SetDataWindowClipRect(rc);
    }
  }
  LayoutBars();
  if (m_bShowKlineOutline) {
    CRect rc;
    GetClientRect(&rc);
    // The outline is a strip along the bottom edge over the full client width, so it has to be
    // placed again at each new size.
    m_Outline.SetRect(rc.left, rc.bottom - m_iOutlineHeight, rc.right, rc.bottom);
  }
}
