/*
 * A thin bar the user drags to resize neighbouring panes. A press captures the mouse, moves draw a
 * pair of inverted lines on the screen, and the release moves the bar and sends the owner
 * SPN_SIZED with the distance. The panes themselves are not touched by the drag; ChangeWidth and
 * ChangePos are helpers for moving them.
 */
#include "SplitterControl.h"

#include <algorithm>

namespace {
HCURSOR g_splitterWE = nullptr;
HCURSOR g_splitterNS = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(CSplitterControl, CStatic)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSplitterControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  CRect rc(rect);
  // The given rectangle decides the direction: 5 by 200 is vertical, and a square counts as
  // horizontal. The thin side is then set to kThickness.
  m_iStyle = rc.Width() < rc.Height() ? SPS_VERTICAL : SPS_HORIZONTAL;
  if (m_iStyle == SPS_VERTICAL)
    rc.right = rc.left + kThickness;
  else
    rc.bottom = rc.top + kThickness;
  // Without SS_NOTIFY a static control lets mouse messages pass through to its parent.
  if (!CStatic::Create(u"", dwStyle | SS_NOTIFY, rc, pParentWnd, nID)) return FALSE;
  if (!g_splitterWE) g_splitterWE = ::LoadCursorW(nullptr, IDC_SIZEWE);
  if (!g_splitterNS) g_splitterNS = ::LoadCursorW(nullptr, IDC_SIZENS);
  SetRangeAround(0, 0);
  return TRUE;
}

int CSplitterControl::SetStyle(int iStyle) {
  const int old = m_iStyle;
  m_iStyle = iStyle;
  return old;
}

int CSplitterControl::SetRangeAround(int iLess, int iMore, int iRoot) {
  if (iRoot < 0) {
    CRect rc;
    GetWindowRect(&rc);
    iRoot = m_iStyle == SPS_VERTICAL ? rc.CenterPoint().x : rc.CenterPoint().y;
  }
  // With a root of 300, less 100 and more 50, the range is 200 to 350.
  m_iMin = iRoot - iLess;
  m_iMax = iRoot + iMore;
  return m_iMax;
}

void CSplitterControl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  rc.DeflateRect(1, 1);
  CPen pen(PS_SOLID, 1, RGB(200, 200, 200));
  CBrush brush(RGB(200, 220, 220));
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(&rc);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CSplitterControl::DrawLine(CDC* pDC, int x, int y) {
  CRect rc;
  GetWindowRect(&rc);
  // In this mode a second drawing at the same place restores the pixels, so each line drawn must
  // be drawn once more at unchanged coordinates.
  const int old = pDC->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, RGB(200, 200, 200));
  CPen* oldPen = pDC->SelectObject(&pen);
  if (m_iStyle == SPS_VERTICAL) {
    pDC->MoveTo(x - 1, rc.top);
    pDC->LineTo(x - 1, rc.bottom);
    pDC->MoveTo(x + 1, rc.top);
    pDC->LineTo(x + 1, rc.bottom);
  } else {
    pDC->MoveTo(rc.left, y - 1);
    pDC->LineTo(rc.right, y - 1);
    pDC->MoveTo(rc.left, y + 1);
    pDC->LineTo(rc.right, y + 1);
  }
  pDC->SelectObject(oldPen);
  pDC->SetROP2(old);
}

void CSplitterControl::OnLButtonDown(UINT nFlags, CPoint point) {
  CStatic::OnLButtonDown(nFlags, point);
  m_bPressed = TRUE;
  SetCapture();
  CRect rc;
  GetWindowRect(&rc);
  // Tracking starts at the bar's centre and not at the pointer.
  m_iTrackX = rc.CenterPoint().x;
  m_iTrackY = rc.CenterPoint().y;
  m_iStart = m_iStyle == SPS_VERTICAL ? m_iTrackX : m_iTrackY;
  CWindowDC dc(nullptr);
  DrawLine(&dc, m_iTrackX, m_iTrackY);
}

void CSplitterControl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bPressed) {
    CWindowDC dc(nullptr);
    // Erases the old line, so it must run before m_iTrackX and m_iTrackY change.
    DrawLine(&dc, m_iTrackX, m_iTrackY);
    CWnd* parent = GetParent();
    CPoint pt = point;
    ClientToScreen(&pt);
    if (parent) parent->ScreenToClient(&pt);
    // Limits are compared in parent coordinates, while the track point is kept in screen
    // coordinates for drawing. std::clamp needs ordered limits, so a maximum below the minimum is
    // raised to it.
    if (m_iStyle == SPS_VERTICAL)
      pt.x = std::clamp<int>(pt.x, m_iMin, std::max(m_iMin, m_iMax));
    else
      pt.y = std::clamp<int>(pt.y, m_iMin, std::max(m_iMin, m_iMax));
    if (parent) parent->ClientToScreen(&pt);
    m_iTrackX = pt.x;
    m_iTrackY = pt.y;
    DrawLine(&dc, m_iTrackX, m_iTrackY);
  }
  CStatic::OnMouseMove(nFlags, point);
}

void CSplitterControl::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bPressed) {
    {
      // The line is erased before the window moves, while the pixels beneath are still the ones it
      // inverted.
      CWindowDC dc(nullptr);
      DrawLine(&dc, m_iTrackX, m_iTrackY);
    }
    m_bPressed = FALSE;
    CWnd* owner = GetOwner();
    if (!owner) owner = GetParent();
    if (owner && owner->GetSafeHwnd()) {
      CRect rc;
      GetWindowRect(&rc);
      CWnd* parent = GetParent();
      if (parent) parent->ScreenToClient(&rc);
      CPoint track(m_iTrackX, m_iTrackY);
      if (parent) parent->ScreenToClient(&track);
      const CPoint centre = rc.CenterPoint();
      if (m_iStyle == SPS_VERTICAL)
        rc.OffsetRect(track.x - centre.x, 0);
      else
        rc.OffsetRect(0, track.y - centre.y);
      MoveWindow(&rc, TRUE);
      SPC_NMHDR nm{};
      nm.hdr.hwndFrom = m_hWnd;
      nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
      nm.hdr.code = SPN_SIZED;
      // Positive means right or down: from 400 to 430 gives 30.
      nm.delta = (m_iStyle == SPS_VERTICAL ? m_iTrackX : m_iTrackY) - m_iStart;
      // Must be sent and not posted, because nm lives on this stack.
      owner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
  }
  CStatic::OnLButtonUp(nFlags, point);
  ReleaseCapture();
}

BOOL CSplitterControl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT) {
    ::SetCursor(m_iStyle == SPS_VERTICAL ? g_splitterWE : g_splitterNS);
    return TRUE;
  }
  return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterControl::ChangeWidth(CWnd* pWnd, int iDelta, DWORD dwAlign) {
  CWnd* parent = pWnd ? pWnd->GetParent() : nullptr;
  if (!parent) return;
  CRect rc;
  pWnd->GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  // A positive delta widens in both cases: with 2, a left edge at 200 and delta 30 becomes 170.
  if (dwAlign == 1)
    rc.right += iDelta;
  else if (dwAlign == 2)
    rc.left -= iDelta;
  pWnd->MoveWindow(&rc, TRUE);
}

void CSplitterControl::ChangePos(CWnd* pWnd, int dx, int dy) {
  CWnd* parent = pWnd ? pWnd->GetParent() : nullptr;
  if (!parent) return;
  CRect rc;
  pWnd->GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  rc.OffsetRect(-dx, dy);
  pWnd->MoveWindow(&rc, TRUE);
}
