// CScrollView.
#include "ScrollView.h"

#include "Controls.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// The scroll position is not stored in the class: the window's bars hold it, in pixels, and a
// missing bar means 0. Total, page and line sizes are kept in pixels too; logical units appear
// only at the public calls that convert. Scroll messages, the wheel and ScrollToPosition all end
// in OnScrollBy, while UpdateBars refits the bars when the window or the sizes change.
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

// The isotropic and anisotropic modes are left out, because their scale depends on extents that a
// mode number does not carry.
bool FixedMode(int mode) { return mode >= MM_TEXT && mode <= MM_TWIPS; }

// Converts points between logical units of a fixed mapping mode and pixels.
void MapPoints(int mode, POINT* pts, int n, bool toDevice) {
  // One unit is one pixel in MM_TEXT, so no DC is needed. If no DC can be created, the points stay
  // unconverted.
  if (mode == MM_TEXT) return;
  HDC dc = ::CreateCompatibleDC(nullptr);
  if (!dc) return;
  ::SetMapMode(dc, mode);
  if (toDevice) ::LPtoDP(dc, pts, n);
  else ::DPtoLP(dc, pts, n);
  ::DeleteDC(dc);
}

CSize ToDeviceSize(int mode, SIZE s) {
  POINT p[2] = {{0, 0}, {s.cx, s.cy}};
  MapPoints(mode, p, 2, true);
  // In the metric and inch modes the y axis points up, so a positive height maps to a negative
  // pixel value; the size needs its amount only.
  return CSize(std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y));
}

// The highest position of a bar: the range less a page.
int Limit(HWND h, int bar) {
  // For 0..999 with page 200 this is 800. A bar that is not shown gives 0, which pins that
  // direction at the start.
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(h, bar, &si)) return 0;
  return std::max(0, si.nMax - si.nMin + 1 - static_cast<int>(si.nPage));
}

}  // namespace

CScrollView::CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
  if (!FixedMode(nMapMode)) nMapMode = MM_TEXT;
  m_nMapMode = nMapMode;
  m_totalLog = CSize(std::max<LONG>(sizeTotal.cx, 0), std::max<LONG>(sizeTotal.cy, 0));
  m_totalDev = ToDeviceSize(nMapMode, m_totalLog);
  m_pageDev = ToDeviceSize(nMapMode, sizePage);
  m_lineDev = ToDeviceSize(nMapMode, sizeLine);
  if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
  if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
  if (m_lineDev.cx == 0) m_lineDev.cx = std::max<LONG>(m_pageDev.cx / 10, 1);
  if (m_lineDev.cy == 0) m_lineDev.cy = std::max<LONG>(m_pageDev.cy / 10, 1);
  // Before the window exists the sizes are only stored; OnSize applies them later.
  if (m_hWnd) {
    UpdateBars();
    Invalidate(TRUE);
  }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
  nMapMode = m_nMapMode;
  sizeTotal = m_totalDev;
  sizePage = m_pageDev;
  sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const {
  if (!m_hWnd) return CPoint(0, 0);
  return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
  POINT p = GetDeviceScrollPosition();
  // In modes whose y axis points up, a view scrolled down has a negative y here, and
  // ScrollToPosition takes the same sign.
  MapPoints(m_nMapMode, &p, 1, false);
  return CPoint(p);
}

void CScrollView::ScrollToPosition(POINT pt) {
  MapPoints(m_nMapMode, &pt, 1, true);
  if (!m_hWnd) return;
  CPoint now = GetDeviceScrollPosition();
  int x = std::clamp<int>(pt.x, 0, Limit(m_hWnd, SB_HORZ));
  int y = std::clamp<int>(pt.y, 0, Limit(m_hWnd, SB_VERT));
  OnScrollBy(CSize(x - now.x, y - now.y), TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  if (m_nMapMode) pDC->SetMapMode(m_nMapMode);
  CPoint pos = GetDeviceScrollPosition();
  // The viewport origin is in pixels in every mode, so the bar positions serve unconverted: at
  // position 120 the document's origin lies 120 pixels above the client area.
  pDC->SetViewportOrg(-pos.x, -pos.y);
  CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::UpdateBars() {
  // Showing or hiding a bar resizes the client area, which can call OnSize and so this method
  // again; the flag stops that inner call.
  if (!m_hWnd || m_bInsideUpdate || !m_nMapMode) return;
  m_bInsideUpdate = TRUE;
  // the client area as it would be without bars
  CRect rc;
  GetClientRect(&rc);
  DWORD style = GetStyle();
  int cxBar = ::GetSystemMetrics(SM_CXVSCROLL), cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
  int cx = rc.Width() + ((style & WS_VSCROLL) ? cxBar : 0);
  int cy = rc.Height() + ((style & WS_HSCROLL) ? cyBar : 0);
  // Example with bars 16 thick: a total of 290 x 500 in 300 x 200 needs the vertical bar, which
  // leaves 284 of width, so the horizontal one is needed as well.
  bool needH = m_totalDev.cx > cx, needV = m_totalDev.cy > cy;
  // one bar takes room the other may then need
  if (needV && !needH) needH = m_totalDev.cx > cx - cxBar;
  if (needH && !needV) needV = m_totalDev.cy > cy - cyBar;
  if (needV) cx -= cxBar;
  if (needH) cy -= cyBar;
  // Read before either bar changes, because a bar that gets hidden reports 0 afterwards.
  CPoint before = GetDeviceScrollPosition();
  auto set = [&](int bar, LONG total, int page) {
    // max is inclusive, so 500 pixels become 0..499. A total of 0 becomes 0..0, which cannot
    // scroll and hides the bar.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max<int>(total - 1, 0),
                  static_cast<UINT>(std::max(page, 0)), bar == SB_HORZ ? before.x : before.y, 0};
    ::SetScrollInfo(m_hWnd, bar, &si, TRUE);
  };
  set(SB_HORZ, needH ? m_totalDev.cx : 0, cx);
  set(SB_VERT, needV ? m_totalDev.cy : 0, cy);
  // A larger window can pull the position back from the end. No ScrollWindow goes with that, so
  // everything is redrawn.
  if (GetDeviceScrollPosition() != before) Invalidate(TRUE);
  m_bInsideUpdate = FALSE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  UpdateBars();
}

// The low byte of nScrollCode is the horizontal code and the high byte the vertical one; 0xFF
// means no move in that direction. With bDoScroll FALSE nothing moves and the result only tells
// whether it would.
BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  auto step = [&](BYTE code, int bar, LONG line, LONG page) -> long long {
    if (code == 0xFF || !(GetStyle() & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL))) return 0;
    long long now = ::GetScrollPos(m_hWnd, bar);
    long long to = now;
    switch (code) {
      case SB_TOP: to = 0; break;
      // Larger than any limit on purpose; the clamp below brings it to the last position.
      case SB_BOTTOM: to = INT_MAX; break;
      case SB_LINEUP: to -= line; break;
      case SB_LINEDOWN: to += line; break;
      case SB_PAGEUP: to -= page; break;
      case SB_PAGEDOWN: to += page; break;
      case SB_THUMBTRACK: to = static_cast<int>(nPos); break;
      default: break;
    }
    to = std::clamp<long long>(to, 0, Limit(m_hWnd, bar));
    return to - now;
  };
  long long dx = step(LOBYTE(nScrollCode), SB_HORZ, m_lineDev.cx, m_pageDev.cx);
  long long dy = step(HIBYTE(nScrollCode), SB_VERT, m_lineDev.cy, m_pageDev.cy);
  return OnScrollBy(CSize(static_cast<int>(dx), static_cast<int>(dy)), bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
  if (!m_hWnd) return FALSE;
  DWORD style = GetStyle();
  CPoint from = GetDeviceScrollPosition();
  int x = from.x, y = from.y;
  if (style & WS_HSCROLL)
    x = static_cast<int>(std::clamp<long long>(static_cast<long long>(from.x) + sizeScroll.cx, 0, Limit(m_hWnd, SB_HORZ)));
  if (style & WS_VSCROLL)
    y = static_cast<int>(std::clamp<long long>(static_cast<long long>(from.y) + sizeScroll.cy, 0, Limit(m_hWnd, SB_VERT)));
  // At either end the clamped position equals the old one, and FALSE tells the caller that nothing
  // moved.
  if (x == from.x && y == from.y) return FALSE;
  if (bDoScroll) {
    if (x != from.x) ::SetScrollPos(m_hWnd, SB_HORZ, x, TRUE);
    if (y != from.y) ::SetScrollPos(m_hWnd, SB_VERT, y, TRUE);
    // The contents move against the scroll: going down by 30 shifts them by -30. The bars are set
    // first, so painting of the uncovered strip finds the new position in OnPrepareDC.
    ScrollWindow(from.x - x, from.y - y);
  }
  return TRUE;
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) {
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    // nPos carries just 16 bits of the position, so the full value is read from the bar.
    if (::GetScrollInfo(m_hWnd, SB_HORZ, &si)) nPos = static_cast<UINT>(si.nTrackPos);
    nSBCode = SB_THUMBTRACK;
  }
  OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) {
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (::GetScrollInfo(m_hWnd, SB_VERT, &si)) nPos = static_cast<UINT>(si.nTrackPos);
    nSBCode = SB_THUMBTRACK;
  }
  OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::DoMouseWheel(UINT fFlags, short zDelta, CPoint) {
  // Ctrl and Shift with the wheel are left to the program (zoom, pages)
  if (fFlags & (MK_SHIFT | MK_CONTROL)) return FALSE;
  DWORD style = GetStyle();
  bool vert = (style & WS_VSCROLL) != 0, horz = (style & WS_HSCROLL) != 0;
  if (!vert && !horz) return FALSE;
  // Three lines stay in force if the system setting cannot be read.
  UINT lines = 3;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // The wheel moves the vertical bar if there is one, otherwise the horizontal one.
  LONG line = vert ? m_lineDev.cy : m_lineDev.cx;
  LONG page = vert ? m_pageDev.cy : m_pageDev.cx;
  long long move;
  if (lines == WHEEL_PAGESCROLL) {
    move = zDelta > 0 ? -page : page;
  } else {
    // One notch of 120 with 3 lines of 10 pixels gives -30, which is up. The clamp below keeps a
    // fast turn from skipping more than a page.
    move = static_cast<long long>(-zDelta) * lines / WHEEL_DELTA * line;
    if (page > 0) move = std::clamp<long long>(move, -page, page);
  }
  CSize by = vert ? CSize(0, static_cast<int>(move)) : CSize(static_cast<int>(move), 0);
  BOOL moved = OnScrollBy(by, TRUE);
  // Paints at once, so each wheel step is seen before the next arrives.
  if (moved) UpdateWindow();
  return moved;
}

BOOL CScrollView::OnMouseWheel(UINT fFlags, short zDelta, CPoint point) { return DoMouseWheel(fFlags, zDelta, point); }
