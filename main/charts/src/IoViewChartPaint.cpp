// The chart's painting: the coalescing redraw timer, the resize timer that
// waits for the mouse button, WM_PAINT with the skin applied to every region,
// the timers of the view and the floating data window.
#include <algorithm>
#include <cmath>

#include "BiSplitterWnd.h"
#include "ChartRegion.h"
#include "FloatFormat.h"
#include "IoViewChart.h"
#include "MPIChildFrame.h"
#include "RegionViewParam.h"
#include "SkinManager.h"

// Killing and re-arming the timer restarts its period, so a burst of calls ends in one tick, whose
// full redraw OnTimer does. Before the window exists the call does nothing.
void CIoViewChart::DelayRedraw() {
  if (!m_hWnd) return;
  KillTimer(kTimerDelayRedraw);
  SetTimer(kTimerDelayRedraw, kTimerDelayRedrawPeriod, nullptr);
}

void CIoViewChart::OnTimer(UINT_PTR nIDEvent) {
  m_Outline.OnTimer(nIDEvent);
  // The two redraw timers end in this block: they reach neither the main region's Timer nor the
  // base class. The timers handled below fall through to both.
  if (nIDEvent == kTimerResize || nIDEvent == kTimerDelayRedraw) {
    if (!m_pRegionMain) return;
    if (nIDEvent == kTimerResize) {
      // The timer is left running here, so its next tick asks about the button again; it is killed
      // once the button is up.
      if (::GetKeyState(VK_LBUTTON) < 0) return;  // the repaint waits for the button
      KillTimer(kTimerResize);
      SetDrawFlagAll(kDrawAll);
      PostMessage(WM_PAINT, 0, 0);
      Invalidate(FALSE);
    } else {
      KillTimer(kTimerDelayRedraw);
      // The argument must be false: with true the layout code calls DelayRedraw, which would start
      // the timer just killed again, tick after tick.
      AdjustRegionLayout(false);
      SetDrawFlagAll(kDrawAll);
      Invalidate(TRUE);
    }
    return;
  }
  if (nIDEvent == kTimerLeave) {
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rc;
    const bool bShown = ::IsWindow(m_GridDataWindow.m_hWnd) && m_GridDataWindow.IsWindowVisible();
    if (bShown) m_GridDataWindow.GetWindowRect(&rc);
    // While the pointer is over the visible data window, or that window holds the capture, the
    // mouse counts as still in the chart and the timer keeps polling.
    if (!bShown || (!rc.PtInRect(pt) && ::GetCapture() != m_GridDataWindow.m_hWnd)) {
      if (!m_bTrackingLeave) ArmLeaveTracking();
      // Killed only once tracking is armed; if ArmLeaveTracking did not manage it, the next tick
      // tries again.
      if (m_bTrackingLeave) KillTimer(kTimerLeave);
    }
  } else if (nIDEvent == kTimerSubMerchs) {
    KillTimer(kTimerSubMerchs);
    ProcessSubMerchUpdates();
  } else if (nIDEvent == kTimerAutoOverlay) {
    KillTimer(kTimerAutoOverlay);
    if (CMerch* idx = m_pMerchXml ? GetMarketIndexMerch(m_pMerchXml) : nullptr) AddSubMerch(idx, false, true);
  }
  if (m_pRegionMain) m_pRegionMain->Timer(nIDEvent);
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewChart::OnPaint() {
  // Built before any early return, because constructing and destroying it validates the update
  // region; otherwise Windows would send WM_PAINT again and again. The drawing itself uses the
  // client DC of PaintChart.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  // A paint that arrives during sizing or a lock is dropped; the first one that gets past this
  // test calls UnlockRedraw.
  if (IsInViewSizing() || m_bLockRedraw) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  // what the window system asks to be painted is shown whole, not only the parts this drawing
  // changes: a parent that drew over the chart (a grid of charts) left the rest of it blank
  if (m_pRegionMain && m_pRegionMain->GetViewParam()) m_pRegionMain->GetViewParam()->AddExposedRect(dc.m_ps.rcPaint);
  // A frame that is still loading is painted now and once more by the delayed timer, which lays
  // the chart out again with all draw flags set.
  if (CMPIChildFrame* f = GetParentChildFrame();
      f && f->IsLoading() && m_pRegionMain && m_pRegionMain->GetDrawFlag() != 0) {
    m_pRegionMain->SetDrawFlag(0x30000000u);
    DelayRedraw();
  }
  PaintChart();
}

void CIoViewChart::ApplySkinToRegion(CRegion* pRegion) {
  // the chart library draws each region with the view's colours and font 1
  // (ECCBackground, ECCText, ECCAxisLine, ECCFall of the view, read through
  // IIoViewBase); a region only needs to be told that the face changed
  if (auto* r = dynamic_cast<CChartRegion*>(pRegion)) r->InvalidateOverlay();
}

// The order matters: axis type and GDI objects are set before the regions draw, the layout is
// checked after the drawing has produced the axis texts, and the bars come last so that they lie
// on top.
void CIoViewChart::PaintChart() {
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (m_pRegionMain && (m_uiChartFlag & kFlagSplitDone)) {
    ApplySkinToRegion(m_pRegionMain);
    for (CRegion* r : {static_cast<CRegion*>(m_pRegionXBottom), static_cast<CRegion*>(m_pRegionLeftBottom),
                       static_cast<CRegion*>(m_pRegionRightBottom), static_cast<CRegion*>(m_pRegionYLeft),
                       static_cast<CRegion*>(m_pRegionYRight)})
      if (r) ApplySkinToRegion(r);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
      const T_SubRegion& s = m_SubRegions[i];
      for (CChartRegion* r : {s.m_pSubRegionMain, s.m_pSubRegionYLeft, s.m_pSubRegionYRight})
        if (r) ApplySkinToRegion(r);
    }
    // the nearest two-pane splitter's drag
    int iTracking = 0;
    // The walk goes up the parents and stops at the first splitter, so the state of an outer
    // splitter is not looked at.
    for (CWnd* p = GetParent(); p; p = p->GetParent())
      if (auto* s = dynamic_cast<CBiSplitterWnd*>(p)) {
        iTracking = s->BeTracking() ? 1 : 0;
        break;
      }
    m_iSplitterTracking = iTracking;
    ApplyAxisYType(0);
    if (m_pRegionViewData) m_pRegionViewData->UpdateGDIObject();
    m_pRegionMain->ReDrawAll(&dc);
    // the axes are measured by the texts this drawing computed: when they
    // need another width the nest is laid out and drawn once more (once)
    CIoViewChart::AdjustRegionLayout(false);
    // AdjustRegionLayout sets this member on each full run. The second drawing is not measured
    // again, which keeps one paint from looping when the texts change width once more.
    if (m_bLayoutChanged) {
      SetDrawFlagAll(kDrawAll);
      m_pRegionMain->ReDrawAll(&dc);
    }
    DrawMainRegionExtra(&dc);
    if (::IsWindow(m_GridDataWindow.m_hWnd) && m_GridDataWindow.IsWindowVisible()) m_GridDataWindow.RedrawWindow();
  } else {
    // Until InitRegions has split the regions they have no places to draw in, so the client area
    // is just filled.
    dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  }
  if (GetChartKind() != ECKTick) {
    if (m_bShowIndexToolBar && GetChartKind() != ECKTrend) DrawBottomBar(&dc);
    if (m_bShowTopToolBar) DrawTopBar(&dc);
    if (m_bShowKlineOutline) m_Outline.Paint(&dc);
  }
  ++m_iPaintCount;
}

// With the top bar at offset 0 and 24 high this gives 44; without the bar it gives 16 + 20 = 36.
int CIoViewChart::GetDataWindowDefaultTop() const {
  return (m_bShowTopToolBar ? m_iTopBarOffset + m_iTopBarHeight : 16) + 20;
}

// Chooses a step of 1, 2, 2.5, 5 or 10 times a power of ten. For 10.3 to 11.2 with 5 marks, raw is
// 0.225, the step 0.25 and the marks 10.5, 10.75 and 11; 11.25 lies past the top.
bool CIoViewChart::CalcRoundMarks(float fLow, float fHigh, int iMaxMarks, CArray<float>& aValues) {
  aValues.RemoveAll();
  // Written as !(fHigh > fLow) so that equal bounds fail too; raw is then above zero for the
  // logarithm, and iMaxMarks - 1 is not zero.
  if (!std::isfinite(fLow) || !std::isfinite(fHigh) || !(fHigh > fLow) || iMaxMarks < 2) return false;
  const double raw = (double(fHigh) - double(fLow)) / (iMaxMarks - 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // Stays in force when raw is above 5 magnitudes: a raw of 7 gives a step of 10.
  double step = 10.0 * magnitude;
  for (double m : {1.0, 2.0, 2.5, 5.0})
    if (m * magnitude >= raw * (1.0 - 1e-9)) {
      step = m * magnitude;
      break;
    }
  // The small tolerance keeps a low bound that sits on a multiple of the step as the first mark,
  // despite rounding.
  const double first = std::ceil(double(fLow) / step - 1e-9) * step;
  for (int k = 0; k < iMaxMarks; ++k) {
    // Multiplied out from the first mark each time, so rounding errors do not add up along the
    // axis.
    const double v = first + k * step;
    if (v > double(fHigh) + step * 1e-6) break;
    // A mark that should be zero may come out as a tiny remainder; it is stored as plain 0.
    aValues.Add(std::fabs(v) < step * 1e-6 ? 0.f : float(v));
  }
  if (aValues.GetSize() >= 2) return true;
  // A single mark gives no scale, so the caller gets an empty array with the false. From 1.1 to
  // 1.9 with 2 marks the step is 1 and no multiple fits.
  aValues.RemoveAll();
  return false;
}

// Widens the caption column to its longest text and never narrows it; true means that the width
// changed. Callers that size the window from the columns run it first.
bool CIoViewChart::FitDataWindowCaptions() {
  CGridCtrlSys& g = m_GridDataWindow;
  if (!::IsWindow(g.m_hWnd) || g.GetColumnCount() < 1) return false;
  CClientDC dc(&g);
  int widest = 0;
  for (int r = 0; r < g.GetRowCount(); ++r) {
    CGridCellBase* c = g.GetCell(r, 0);
    if (!c) continue;
    CFont font;
    CFont* old = nullptr;
    // A cell without a usable font is measured in the font the DC already has.
    if (const LOGFONT* lf = c->GetFont(); lf && font.CreateFontIndirect(lf)) old = dc.SelectObject(&font);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(c->GetText()).cx));
    // The old font goes back before the row's CFont is destroyed, as a GDI font must not be
    // deleted while selected.
    if (old) dc.SelectObject(old);
  }
  const int want = widest > 0 ? widest + 8 : 0;  // the cell's margins on both sides
  if (want <= g.GetColumnWidth(0)) return false;
  g.SetColumnWidth(0, want);
  return true;
}

// Puts the window at its default place and forgets where the user had moved it; ResizeDataWindow
// keeps the place.
void CIoViewChart::PlaceDataWindow() {
  if (!::IsWindow(m_GridDataWindow.m_hWnd)) return;
  FitDataWindowCaptions();
  const int rows = m_GridDataWindow.GetRowCount(), cols = m_GridDataWindow.GetColumnCount();
  if (rows <= 0 || cols <= 0) return;
  const int w = m_GridDataWindow.GetColumnWidth(0) + (cols > 1 ? m_GridDataWindow.GetColumnWidth(1) : 0);
  // Row 0 stands for all rows, so they are taken to be equally high.
  const int h = rows * m_GridDataWindow.GetRowHeight(0);
  CRect rc;
  GetClientRect(&rc);
  m_PtDataWindow = CPoint(rc.left, rc.top + GetDataWindowDefaultTop());
  m_GridDataWindow.MoveWindow(m_PtDataWindow.x, m_PtDataWindow.y, w, h);
  m_GridDataWindow.RedrawWindow();
}

void CIoViewChart::ResizeDataWindow() {
  if (!::IsWindow(m_GridDataWindow.m_hWnd)) return;
  FitDataWindowCaptions();
  const int rows = m_GridDataWindow.GetRowCount(), cols = m_GridDataWindow.GetColumnCount();
  if (rows <= 0 || cols <= 0) return;
  CRect now;
  m_GridDataWindow.GetWindowRect(&now);
  // A window that has had no size yet has no place worth keeping either.
  if (now.IsRectEmpty()) {
    PlaceDataWindow();
    return;
  }
  // GetWindowRect answers in screen coordinates, while MoveWindow wants those of the parent's
  // client area for a child window.
  ScreenToClient(&now);
  const int w = m_GridDataWindow.GetColumnWidth(0) + (cols > 1 ? m_GridDataWindow.GetColumnWidth(1) : 0);
  const int h = rows * m_GridDataWindow.GetRowHeight(0);
  m_GridDataWindow.MoveWindow(now.left, now.top, w, h);
}

// The point must be in client coordinates of the chart, since the clip rectangle is made by
// shifting the grid's own client rectangle, which starts at 0,0, by it. It is stored even without
// a window.
void CIoViewChart::OnDataWindowMoved(int x, int y) {
  m_PtDataWindow = CPoint(x, y);
  if (!::IsWindow(m_GridDataWindow.m_hWnd)) return;
  CRect rc;
  m_GridDataWindow.GetClientRect(&rc);
  rc.OffsetRect(m_PtDataWindow);
  SetDataWindowClipRect(rc);
}

void CIoViewChart::HideDataWindow() {
  if (::IsWindow(m_GridDataWindow.m_hWnd)) m_GridDataWindow.ShowWindow(SW_HIDE);
  if (m_pRegionViewData) m_pRegionViewData->EnableClipDiff(false);
}

// Needs an existing data window. Clipping is switched on just when the window goes from hidden to
// shown; HideDataWindow is the counterpart.
void CIoViewChart::RevealDataWindow() {
  CGridCtrlSys& g = m_GridDataWindow;
  if (!g.IsWindowVisible()) {
    g.ShowWindow(SW_SHOW);
    if (m_pRegionViewData) m_pRegionViewData->EnableClipDiff(true);
  }
  g.RedrawWindow();
}

void CIoViewChart::ShowDataWindowCursorText(const CString& StrText, bool bShow) {
  CGridCtrlSys& g = m_GridDataWindow;
  if (!::IsWindow(g.m_hWnd)) return;
  g.SetItemText(0, 1, StrText + u" ");
  // The other values belong to an earlier bar and would otherwise stand beside the cursor text.
  for (int r = 1; r < g.GetRowCount(); ++r) g.SetItemText(r, 1, u" ");
  g.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  if (m_pRegionViewData) m_pRegionViewData->EnableClipDiff(bShow);
}

void CIoViewChart::SetDataWindowPriceRows(const CKLine& Bar, float fRefer, int iDec, int iWidth) {
  CGridCtrlSys& g = m_GridDataWindow;
  CString s;
  Float2SymbolStringLimitMaxLength(s, Bar.m_fPriceClose, fRefer, iDec, iWidth, 1);
  g.SetItemText(1, 1, s);
  Float2SymbolStringLimitMaxLength(s, Bar.m_fPriceAvg, fRefer, iDec, iWidth, 1);
  g.SetItemText(2, 1, s);
  // A close of exactly 0 counts as no price, so no change is worked out from it.
  if (Bar.m_fPriceClose == 0.f) {
    g.SetItemText(3, 1, u" -");
  } else {
    Float2SymbolStringLimitMaxLength(s, Bar.m_fPriceClose - fRefer, 0.f, iDec, iWidth, 1);
    g.SetItemText(3, 1, s);
  }
  // The reference is the divisor, so a zero there also shows the dash.
  if (Bar.m_fPriceClose == 0.f || fRefer == 0.f)
    g.SetItemText(4, 1, u" -");
  else
    g.SetItemText(4, 1, Float2SymbolString((Bar.m_fPriceClose - fRefer) / fRefer * 100.f, 0.f, 2, 0, 0, 1));
}
