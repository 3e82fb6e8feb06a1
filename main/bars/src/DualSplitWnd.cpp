/*
 * Divides a window into two panes, side by side or stacked, holds their proportion through resizes
 * and closes a pane whose divider is dragged to the edge. m_dRatio is the first pane's share;
 * m_dSaved is the ratio put aside while a temporary one applies, with 0 for none. A drag runs
 * through OnLButtonDown, StartTracking, OnMouseMove and StopTracking, which may end in ClosePane
 * destroying this window. A pane may itself be such a splitter, so closing and ToXml recurse.
 */
#include "DualSplitWnd.h"

#include <cmath>

#include "FaceScheme.h"
#include "MPIChildFrame.h"
#include "QintorView.h"

IMPLEMENT_DYNAMIC(CDualSplitWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CDualSplitWnd, CSplitterWnd)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SIZE()
END_MESSAGE_MAP()

CDualSplitWnd::CDualSplitWnd() {
  m_cxSplitter = m_cySplitter = 4;
  m_cxBorderShare = m_cyBorderShare = 0;
  m_cxSplitterGap = m_cySplitterGap = 5;
}

void CDualSplitWnd::ApplyRatio() {
  // Until the panes are made there are no row or column arrays to size.
  if (!GetSafeHwnd() || !m_pColInfo || !m_pRowInfo) return;
  CRect rc;
  GetClientRect(&rc);
  if (IsColumns())
    SetColumnInfo(0, static_cast<int>(rc.Width() * m_dRatio), 0);
  else if (IsRows())
    SetRowInfo(0, static_cast<int>(rc.Height() * m_dRatio), 0);
  RecalcLayout();
}

// A lasting ratio must lie strictly between 0 and 1, or 0.5 is taken. Temporary calls work as a
// switch: the first puts the present ratio aside and applies dRatio, the next brings the old one
// back and ignores dRatio.
void CDualSplitWnd::SetRadio(double dRatio, bool bTemporary) {
  if (!bTemporary) {
    m_dRatio = (dRatio > 0 && dRatio < 1 && std::isfinite(dRatio)) ? dRatio : 0.5;
  } else if (m_dSaved == 0) {
    m_dSaved = m_dRatio;
    m_dRatio = dRatio;
  } else {
    m_dRatio = m_dSaved;
    m_dSaved = 0;
  }
  ApplyRatio();
}

double CDualSplitWnd::GetF9Ratio(CWnd* pPane) const {
  if (!pPane || !(IsColumns() || IsRows())) return 0;
  const CWnd* first = GetPane(0, 0);
  const CWnd* second = IsColumns() ? GetPane(0, 1) : GetPane(1, 0);
  // Nearly 1 gives the first pane almost everything: of 1000 pixels, 999 after truncation. The
  // second pane's counterpart leaves the first 0. A result of 0 means the window isn't one of the
  // two panes.
  if (pPane == first) return 0.99999999;
  if (pPane == second) return 1 - 0.99999999;
  return 0;
}

void CDualSplitWnd::RecalcRatio() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  int cur = 0, min = 0;
  if (IsColumns()) {
    GetColumnInfo(0, cur, min);
    // The ratio is measured anew only after a drag, so rounding in plain resizes doesn't add up.
    // It uses the extent stored last time, because the client area may already have its new size:
    // 250 of a former 1000 gives 0.25.
    if (m_bRatioDirty && m_iLastExtent > 0) {
      m_dRatio = static_cast<double>(cur) / m_iLastExtent;
      m_bRatioDirty = false;
    }
    m_iLastExtent = rc.Width();
  } else if (IsRows()) {
    GetRowInfo(0, cur, min);
    if (m_bRatioDirty && m_iLastExtent > 0) {
      m_dRatio = static_cast<double>(cur) / m_iLastExtent;
      m_bRatioDirty = false;
    }
    m_iLastExtent = rc.Height();
  }
}

void CDualSplitWnd::OnSize(UINT nType, int cx, int cy) {
  if (m_pColInfo && m_pRowInfo) {
    // Must come before the sizes are overwritten, or a dragged position would be lost. With 0.25
    // and a new width of 1200 the first column then gets 300.
    RecalcRatio();
    if (IsColumns())
      SetColumnInfo(0, static_cast<int>(cx * m_dRatio), 0);
    else if (IsRows())
      SetRowInfo(0, static_cast<int>(cy * m_dRatio), 0);
    m_iLastExtent = IsColumns() ? cx : cy;
  }
  // The base lays the panes out, so it runs after the new sizes are set.
  CSplitterWnd::OnSize(nType, cx, cy);
}

int CDualSplitWnd::HitTest(CPoint pt) const { return CSplitterWnd::HitTest(pt); }

void CDualSplitWnd::SetSplitCursor(int ht) {
  LPCWSTR cursor = IDC_ARROW;
  if (ht >= 101 && ht <= 115)
    cursor = IDC_SIZENS;
  else if (ht >= 201 && ht <= 215)
    cursor = IDC_SIZEWE;
  else if (ht >= 301 && ht <= 525)
    cursor = IDC_SIZEALL;
  SetCursor(::LoadCursorW(nullptr, cursor));
}

void CDualSplitWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  // Kept because StartTracking, which the base calls from its own handler, is given no position.
  m_ptDown = point;
  CSplitterWnd::OnLButtonDown(nFlags, point);
}

void CDualSplitWnd::StartTracking(int ht) {
  if (!((ht >= 101 && ht <= 115) || (ht >= 201 && ht <= 215))) return;
  // A drag makes the present ratio the lasting one, so the ratio put aside is dropped.
  m_dSaved = 0;
  GetInsideRect(m_rectLimit);
  const CPoint pt = m_ptDown;
  int cur = 0, min = 0;
  if (ht >= 101 && ht <= 115) {
    GetRowInfo(0, cur, min);
    // Keeps the divider from jumping to the mouse: pressed at 204 with a row of 200, the offset is
    // 4, and moving to 254 asks for 250.
    m_iDragOffset = pt.y - cur;
  } else if (ht >= 201 && ht <= 215) {
    GetColumnInfo(0, cur, min);
    m_iDragOffset = pt.x - cur;
  }
  m_htTrack = ht;
  SetCapture();
  m_bTracking = TRUE;
  SetSplitCursor(ht);
}

void CDualSplitWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    SetSplitCursor(HitTest(point));
    return;
  }
  // If another window has taken the capture, the drag ends just as on button up, including the
  // closing of a pane.
  if (GetCapture() != this) {
    StopTracking(TRUE);
    return;
  }
  point.x = std::clamp(point.x, m_rectLimit.left, m_rectLimit.right);
  point.y = std::clamp(point.y, m_rectLimit.top, m_rectLimit.bottom);
  const bool rows = m_htTrack == 101, cols = m_htTrack == 201;
  if (!rows && !cols) return;
  int cur = 0, min = 0;
  const int want = (rows ? point.y : point.x) - m_iDragOffset;
  rows ? GetRowInfo(0, cur, min) : GetColumnInfo(0, cur, min);
  if (cur != want) {
    rows ? SetRowInfo(0, std::max(0, want), 0) : SetColumnInfo(0, std::max(0, want), 0);
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_bRatioDirty = true;
  }
  int first = 0, second = 0;
  if (rows) {
    GetRowInfo(0, first, min);
    GetRowInfo(1, second, min);
  } else {
    GetColumnInfo(0, first, min);
    GetColumnInfo(1, second, min);
  }
  // Worked out afresh on every move, so dragging back out calls the closing off. Kinds 1 and 2 are
  // the left and right pane, 3 and 4 the top and bottom one.
  m_iCollapseKind = 0;
  m_rcCollapse.SetRectEmpty();
  if (first < kCollapse) {
    m_rcCollapse = m_rectLimit;
    if (rows)
      m_rcCollapse.bottom = m_rcCollapse.top + first;
    else
      m_rcCollapse.right = m_rcCollapse.left + first;
    m_iCollapseKind = rows ? 3 : 1;
  } else if (second < kCollapse) {
    m_rcCollapse = m_rectLimit;
    if (rows)
      m_rcCollapse.top = m_rcCollapse.bottom - second;
    else
      m_rcCollapse.left = m_rcCollapse.right - second;
    m_iCollapseKind = rows ? 4 : 2;
  }
  if (m_iCollapseKind) {
    CClientDC dc(this);
    dc.FillSolidRect(&m_rcCollapse, RGB(0, 0, 255));
  }
}

void CDualSplitWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bTracking) {
    StopTracking(TRUE);
    return;
  }
  CSplitterWnd::OnLButtonUp(nFlags, point);
}

void CDualSplitWnd::StopTracking(BOOL) {
  if (!m_bTracking) return;
  // Cleared first, so a second call during the release returns at once.
  m_bTracking = FALSE;
  if (GetCapture() == this) ReleaseCapture();
  RecalcRatio();
  const int kind = m_iCollapseKind;
  m_iCollapseKind = 0;
  m_rcCollapse.SetRectEmpty();
  if (kind == 1 || kind == 3) ClosePane(0);
  if (kind == 2 || kind == 4) ClosePane(1);
}

void CDualSplitWnd::ClosePane(int iPane) {
  if (!(IsColumns() || IsRows())) return;
  CWnd* first = GetPane(0, 0);
  CWnd* second = IsColumns() ? GetPane(0, 1) : GetPane(1, 0);
  CWnd* gone = iPane == 0 ? first : second;
  CWnd* stays = iPane == 0 ? second : first;
  CWnd* parent = GetParent();
  if (!gone || !stays || !parent) return;
  // A nested splitter has its views closed before its own window goes.
  if (auto* nested = DYNAMIC_DOWNCAST(CDualSplitWnd, gone)) CloseAllViews(nested);
  CRect place;
  GetWindowRect(&place);
  parent->ScreenToClient(&place);
  // The remaining pane takes over this splitter's control id, by which an outer splitter or frame
  // finds its child. This window gives the id up first, so the two don't share it as siblings.
  const int id = GetDlgCtrlID();
  if (::IsWindow(gone->m_hWnd)) gone->DestroyWindow();
  // Must leave before DestroyWindow below, which would destroy it along with the other children.
  stays->SetParent(parent);
  SetDlgCtrlID(0);
  stays->SetDlgCtrlID(id);
  stays->MoveWindow(&place);
  stays->ShowWindow(SW_SHOW);
  if (CMPIChildFrame* frame = DYNAMIC_DOWNCAST(CMPIChildFrame, stays->GetParentFrame()))
    if (auto* view = DYNAMIC_DOWNCAST(CView, stays)) frame->SetActiveView(view);
  DestroyWindow();
  // From here on only the local parent is used, not this window.
  if (auto* outer = DYNAMIC_DOWNCAST(CSplitterWnd, parent))
    outer->RecalcLayout();
  else if (auto* f = DYNAMIC_DOWNCAST(CFrameWnd, parent))
    f->RecalcLayout();
}

void CDualSplitWnd::CloseAllViews(CDualSplitWnd* pNested) {
  if (!pNested || !(pNested->IsColumns() || pNested->IsRows())) return;
  CWnd* panes[2] = {pNested->GetPane(0, 0), pNested->IsColumns() ? pNested->GetPane(0, 1) : pNested->GetPane(1, 0)};
  for (CWnd* p : panes) {
    if (auto* n = DYNAMIC_DOWNCAST(CDualSplitWnd, p))
      CloseAllViews(n);
    else if (auto* q = DYNAMIC_DOWNCAST(CQintorView, p))
      if (::IsWindow(q->m_hWnd)) q->DestroyWindow();
  }
}

CString CDualSplitWnd::ToXml(CView* pActiveView) {
  RecalcRatio();
  // a temporary (F9) ratio is not the layout: the one it put aside is written
  const double ratio = m_dSaved != 0 ? m_dSaved : m_dRatio;
  char scale[32];
  // Written as a percentage: a ratio of 0.25 becomes "25".
  std::snprintf(scale, sizeof scale, "%.6g", ratio * 100);
  CString xml;
  xml.Format(u"<DualSplitWnd isH=\"%d\" Scale=\"%S\"   >  \n", IsColumns() ? 0 : 1, scale);
  CWnd* panes[2] = {GetPane(0, 0), IsColumns() ? GetPane(0, 1) : GetPane(1, 0)};
  for (CWnd* p : panes) {
    if (auto* q = DYNAMIC_DOWNCAST(CQintorView, p))
      xml += q->ToXml(pActiveView);
    else if (auto* n = DYNAMIC_DOWNCAST(CDualSplitWnd, p))
      xml += n->ToXml(pActiveView);
  }
  xml += u"</DualSplitWnd>\n";
  return xml;
}

void CDualSplitWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  // A call without a DC asks for a repaint, not for drawing.
  if (!pDC) {
    InvalidateRect(&rect, FALSE);
    return;
  }
  CRect r = rect;
  CBrush black(RGB(0, 0, 0));
  switch (nType) {
    case splitBox:
      pDC->FrameRect(&r, &black);
      r.DeflateRect(1, 1);
      pDC->FrameRect(&r, &black);
      r.DeflateRect(1, 1);
      pDC->FillSolidRect(&r, RGB(0, 0, 0));
      pDC->FrameRect(&r, &black);
      break;
    case splitBar:
      pDC->FillSolidRect(&r, RGB(0, 0, 0));
      // A bar up to ten pixels thick has nothing left after this, so it gets no inner frame.
      r.DeflateRect(5, 5);
      if (!r.IsRectEmpty()) pDC->FrameRect(&r, &black);
      break;
    case splitBorder: {
      const COLORREF c = CFaceScheme::Instance() ? CFaceScheme::Instance()->GetSysColor(ESCChartAxisLine) : RGB(128, 0, 0);
      CBrush line(c);
      pDC->FrameRect(&r, &line);
      r.DeflateRect(1, 1);
      pDC->FrameRect(&r, &line);
      break;
    }
    default: break;
  }
}
