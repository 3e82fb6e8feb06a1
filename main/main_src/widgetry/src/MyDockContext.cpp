// CMyDockContext: drags only when allowed, and the top-edge resize of docked
// bars in the layer's loop.
#include "MyDockContext.h"

#include "AfxExt.h"

void CMyDockContext::StartDrag(CPoint pt) {
  if (!m_pBar) return;
  if (!m_pBar->IsFloating() && !m_bEnableDrag) return;
  CDockContext::StartDrag(pt);
}

void CMyDockContext::StartResize(int nHitTest, CPoint pt) {
  if (!m_pBar || !m_pBar->m_hWnd || m_bTracking) return;
  if (m_pBar->IsFloating()) {
    CDockContext::StartResize(nHitTest, pt);
    return;
  }
  if (!(m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)) return;
  m_bDragging = FALSE;
  InitLoop();
  m_ptStart = m_ptLast = pt;
  m_nHitTest = nHitTest;
  CRect rect;
  m_pBar->GetWindowRect(&rect);
  const CSize size = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
  m_rectRequestedSize = CRect(rect.TopLeft(), size);
  m_rectActualSize = m_rectRequestedSize;
  m_rectActualFrameSize = m_rectRequestedSize;
  ::AdjustWindowRectEx(&m_rectActualFrameSize, static_cast<DWORD>(m_pBar->GetStyle()), FALSE,
                       static_cast<DWORD>(m_pBar->GetExStyle()));
  m_rectFrameBorders = CRect(
      CPoint(m_rectActualFrameSize.left - m_rectActualSize.left, m_rectActualFrameSize.top - m_rectActualSize.top),
      CPoint(m_rectActualFrameSize.right - m_rectActualSize.right,
             m_rectActualFrameSize.bottom - m_rectActualSize.bottom));
  m_rcLastLine.SetRectEmpty();
  m_bResizeDock = true;
  Stretch(pt);
  Track();
}

void CMyDockContext::Stretch(CPoint pt) {
  if (!m_bResizeDock) {
    CDockContext::Stretch(pt);
    return;
  }
  StretchRects(pt);
  DrawResizeDockLine(FALSE);
}

void CMyDockContext::DrawResizeDockLine(BOOL bRemoveOnly) {
  if (!m_pDC) return;
  CPen pen(PS_DOT, 1, RGB(255, 255, 255));
  CPen* old = m_pDC->SelectObject(&pen);
  const int rop = m_pDC->SetROP2(R2_XORPEN);
  auto line = [&](const CRect& r) {
    m_pDC->MoveTo(r.left, r.top);
    m_pDC->LineTo(r.right, r.top);
  };
  if (!m_rcLastLine.IsRectEmpty()) line(m_rcLastLine);
  m_rcLastLine.SetRectEmpty();
  if (!bRemoveOnly) {
    // over a side: the drag rectangle of that side
    CRect r = m_rectActualFrameSize;
    if (m_dwOverDockStyle & CBRS_ORIENT_HORZ)
      r = m_rectDragHorz;
    else if (m_dwOverDockStyle & CBRS_ORIENT_VERT)
      r = m_rectDragVert;
    m_rcLastLine = CRect(r.left, r.top, r.right, r.top + 1);
    line(m_rcLastLine);
  }
  m_pDC->SetROP2(rop);
  m_pDC->SelectObject(old);
}

void CMyDockContext::CancelLoop() {
  if (m_bResizeDock && m_bTracking) DrawResizeDockLine(TRUE);
  m_bResizeDock = false;
  CDockContext::CancelLoop();
}

void CMyDockContext::EndResize() {
  if (!m_bResizeDock) {
    CDockContext::EndResize();
    return;
  }
  CancelLoop();
  m_pBar->CalcDynamicLayout(m_rectActualSize.Width(), LM_HORZ | LM_COMMIT);
  if (CFrameWnd* site = m_pBar->m_pDockSite) site->RecalcLayout();
}
