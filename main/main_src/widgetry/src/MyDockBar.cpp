// CMyDockBar: each visible bar on a row of its own, cut to the room left;
// CMyMiniDockFrameWnd, the floating frame of the docking bars.
#include "MyDockBar.h"

#include "DockContext.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMyDockBar, CDockBar)
IMPLEMENT_DYNCREATE(CMyMiniDockFrameWnd, CMiniDockFrameWnd)

void CMyDockBar::EnableFrameDocking(CFrameWnd* pFrame, DWORD dwDockStyle) {
  if (!pFrame || !pFrame->m_hWnd) return;
  // clang-format off
  static const DWORD sides[4][2] = {
      {AFX_IDW_DOCKBAR_TOP, CBRS_TOP}, {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
      {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT}, {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
  };
  // clang-format on
  pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CMyMiniDockFrameWnd);
  for (const auto& side : sides) {
    if (!(side[1] & dwDockStyle & CBRS_ALIGN_ANY)) continue;
    if (pFrame->GetControlBar(side[0])) continue;
    auto* dock = new CMyDockBar;
    if (!dock->Create(pFrame, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | side[1], side[0]))
      delete dock;
  }
}

CSize CMyDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize fixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
  CRect avail(0, 0, 0, 0);
  if (!m_rectLayout.IsRectEmpty()) {
    avail = m_rectLayout;
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    avail.left += inside.left;
    avail.top += inside.top;
    avail.right += inside.right;
    avail.bottom += inside.bottom;
  } else if (CWnd* parent = GetParent()) {
    parent->GetClientRect(&avail);
  }
  int remaining = std::max(0, bHorz ? avail.Width() : avail.Height());
  const int thickness = std::max(0, bHorz ? avail.Height() : avail.Width());
  AFX_SIZEPARENTPARAMS layout{};
  layout.hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
  CPoint pt(0, 0);
  CSize result(0, 0);
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* bar = GetDockedControlBar(static_cast<int>(i));
    if (!bar) continue;  // row ends and place holders: every bar has its own row anyway
    if (!bar->IsVisible()) {
      bar->RecalcDelayShow(&layout);
      continue;
    }
    DWORD mode;
    if ((bar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (bar->m_dwStyle & CBRS_FLOATING))
      mode = LM_HORZ | LM_MRUWIDTH;
    else if (bar->m_dwStyle & CBRS_ORIENT_HORZ)
      mode = LM_HORZ | LM_HORZDOCK;
    else
      mode = LM_VERTDOCK;
    CSize size = bar->CalcDynamicLayout(-1, mode);
    // cut to the room left along the side (shared by all bars) and across it
    if (bHorz) {
      size.cx = std::min<int>(size.cx, remaining);
      size.cy = std::min<int>(size.cy, thickness);
      remaining -= size.cx;
    } else {
      size.cy = std::min<int>(size.cy, remaining);
      size.cx = std::min<int>(size.cx, thickness);
      remaining -= size.cy;
    }
    CRect rect(pt, size);
    CRect now;
    bar->GetWindowRect(&now);
    ScreenToClient(&now);
    if (!m_bFloating) {
      if (bHorz && now.left > rect.left) rect.OffsetRect(std::min<int>(now.left - rect.left, remaining), 0);
      if (!bHorz && now.top > rect.top) rect.OffsetRect(0, std::min<int>(now.top - rect.top, remaining));
    }
    if (rect != now) {
      if (!m_bLayoutQuery) {
        if (!(bar->m_dwStyle & CBRS_FLOATING) && bar->m_pDockContext) bar->m_pDockContext->m_rectMRUDockPos = rect;
        AfxRepositionWindow(&layout, bar->m_hWnd, &rect);
      }
    }
    bar->RecalcDelayShow(&layout);
    // the row ends after each bar
    if (bHorz) {
      result.cx = std::max<int>(result.cx, rect.right);
      pt.y += size.cy;
      result.cy = std::max<int>(result.cy, pt.y);
    } else {
      result.cy = std::max<int>(result.cy, rect.bottom);
      pt.x += size.cx;
      result.cx = std::max<int>(result.cx, pt.x);
    }
  }
  if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
  if (result.cx != 0 && !(bStretch && bHorz)) result.cx += m_cxLeftBorder + m_cxRightBorder;
  if (result.cy != 0 && !(bStretch && !bHorz)) result.cy += m_cyTopBorder + m_cyBottomBorder;
  return CSize(std::max<int>(fixed.cx, result.cx), std::max<int>(fixed.cy, result.cy));
}
