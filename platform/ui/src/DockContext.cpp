// CDockContext: the drag and resize loops of a control bar.
#include "DockContext.h"

#include "DockBar.h"
#include "MiniFrameWnd.h"

#include <algorithm>

namespace {

// Runs the modal mouse loops that drag a control bar to a new place or resize a floating one.
// StartDrag and StartResize prepare outline rectangles in screen coordinates, and Track then feeds
// mouse and key messages to Move, OnKey or Stretch, which change the rectangles and redraw the
// outline in exclusive-or. The bar itself stays put until the button is released, when EndDrag or
// EndResize hands the result to the docking frame. CancelLoop gives back the capture, the screen
// lock and the device context on both the successful and the abandoned path. The last docked and
// floating places are kept for ToggleDocking.
bool Horz(DWORD style) { return (style & CBRS_ORIENT_HORZ) != 0; }
bool Vert(DWORD style) { return (style & CBRS_ORIENT_VERT) != 0; }

// Moves a rectangle so that the point is inside it.
void AdjustRectangle(CRect& rect, CPoint pt) {
  // The right and bottom edges lie outside a rectangle, hence the extra 1: for 0 to 100 and a
  // point at 120 the shift is 21, and 120 is then the last column inside 21 to 121.
  int x = 0, y = 0;
  if (pt.x < rect.left) x = pt.x - rect.left;
  else if (pt.x >= rect.right) x = pt.x - rect.right + 1;
  if (pt.y < rect.top) y = pt.y - rect.top;
  else if (pt.y >= rect.bottom) y = pt.y - rect.bottom + 1;
  rect.OffsetRect(x, y);
}

// An outline of the given thickness in exclusive-or with the brush, so
// drawing it again takes it away.
void XorFrame(CDC* dc, const CRect& r, CSize size, CBrush* brush) {
  if (r.IsRectEmpty() || (size.cx == 0 && size.cy == 0)) return;
  CBrush* old = dc->SelectObject(brush);
  // Strips are held to half the rectangle so that opposite ones cannot overlap; pixels inverted
  // twice would vanish from the outline. The side strips below leave out the corners for the same
  // reason.
  int w = std::min<int>(size.cx, r.Width() / 2), h = std::min<int>(size.cy, r.Height() / 2);
  dc->PatBlt(r.left, r.top, r.Width(), h, PATINVERT);
  dc->PatBlt(r.left, r.bottom - h, r.Width(), h, PATINVERT);
  dc->PatBlt(r.left, r.top + h, w, r.Height() - 2 * h, PATINVERT);
  dc->PatBlt(r.right - w, r.top + h, w, r.Height() - 2 * h, PATINVERT);
  dc->SelectObject(old);
}

}  // namespace

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar ? pBar->m_pDockSite : nullptr) {
  m_rectMRUDockPos.SetRectEmpty();
}

CDockContext::~CDockContext() {
  // The object can be destroyed from a message dispatched inside Track, so the lock and capture
  // are released here, and the flag shared with Track then tells its loop to stop.
  if (m_bTracking) CancelLoop();
  *m_alive = false;
}

// Common start of both loops; each call must be matched by CancelLoop, or the screen stays locked.
// Pending paints go first, because they would otherwise wait behind the lock.
void CDockContext::InitLoop() {
  // what is waiting to be painted is painted first
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessageW(&msg);
  if (!m_pDockSite) m_pDockSite = m_pBar->m_pDockSite;
  m_dwDockStyle = m_pBar->m_dwDockStyle;
  m_dwStyle = m_pBar->m_dwStyle & CBRS_ALIGN_ANY;
  // Gives a bar without an alignment a horizontal one, so that Horz or Vert holds for the tests
  // during the drag.
  if (!m_dwStyle) m_dwStyle = CBRS_ALIGN_TOP;
  // An empty last rectangle means there is nothing to erase on the first draw.
  m_rectLast.SetRectEmpty();
  m_sizeLast = CSize(0, 0);
  m_bForceFrame = m_bFlip = m_bDitherLast = FALSE;
  // the outline goes on the screen, over every window
  CWnd* desktop = CWnd::GetDesktopWindow();
  // While the desktop is locked, only a device context obtained with DCX_LOCKWINDOWUPDATE can draw
  // on it. If the lock is refused, an ordinary one is used.
  if (desktop->LockWindowUpdate()) m_pDC = desktop->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  else m_pDC = desktop->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE);
  m_bTracking = TRUE;
}

// Works out four outlines in advance, docked and floating for each orientation, so that the drag
// only has to shift them and pick one. Does not return until the drag is over.
void CDockContext::StartDrag(CPoint pt) {
  if (!m_pBar || !m_pBar->m_hWnd || m_bTracking) return;
  m_bDragging = TRUE;
  InitLoop();
  CRect rect;
  m_pBar->GetWindowRect(&rect);
  m_ptLast = pt;
  if (m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
    CSize horz = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
    CSize vert = m_pBar->CalcDynamicLayout(0, LM_VERTDOCK);
    CSize flt = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
    m_rectDragHorz = CRect(rect.TopLeft(), horz);
    m_rectDragVert = CRect(rect.TopLeft(), vert);
    m_rectFrameDragHorz = CRect(rect.TopLeft(), flt);
    m_rectFrameDragVert = CRect(rect.TopLeft(), flt);
  } else if (m_pBar->m_dwStyle & CBRS_SIZE_FIXED) {
    CSize horz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    CSize vert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
    m_rectFrameDragHorz = m_rectDragHorz = CRect(rect.TopLeft(), horz);
    m_rectFrameDragVert = m_rectDragVert = CRect(rect.TopLeft(), vert);
  } else {
    // the other orientation is asked for; this one is the bar as it is
    bool horz = Horz(m_dwStyle);
    CSize size = m_pBar->CalcDynamicLayout(-1, horz ? LM_VERTDOCK : (LM_HORZ | LM_HORZDOCK));
    if (horz) {
      m_rectDragHorz = rect;
      // The bar turned on its side is centred on the cursor horizontally; keeping the old left
      // edge could leave it far from the mouse.
      m_rectDragVert = CRect(CPoint(pt.x - rect.Height() / 2, rect.top), size);
    } else {
      m_rectDragVert = rect;
      m_rectDragHorz = CRect(CPoint(pt.x - size.cx / 2, rect.top), size);
    }
    m_rectFrameDragHorz = m_rectDragHorz;
    m_rectFrameDragVert = m_rectDragVert;
  }
  CMiniFrameWnd::CalcBorders(&m_rectFrameDragHorz);
  CMiniFrameWnd::CalcBorders(&m_rectFrameDragVert);
  m_rectFrameDragHorz.InflateRect(-afxData.cxBorder2, -afxData.cyBorder2);
  m_rectFrameDragVert.InflateRect(-afxData.cxBorder2, -afxData.cyBorder2);
  // The shapes differ in size from the bar that was grabbed, so each is shifted until it holds the
  // cursor.
  AdjustRectangle(m_rectDragHorz, pt);
  AdjustRectangle(m_rectDragVert, pt);
  AdjustRectangle(m_rectFrameDragHorz, pt);
  AdjustRectangle(m_rectFrameDragVert, pt);
  // Ctrl held when the drag starts keeps the bar from docking
  m_bForceFrame = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
  // The offset is zero here, so this only shows the first outline before any mouse message
  // arrives.
  Move(pt);
  Track();
}

void CDockContext::Move(CPoint pt) {
  CPoint off = pt - m_ptLast;
  // All four move, including those not shown, so that a change of side or a key press can switch
  // between them without working them out again.
  m_rectDragHorz.OffsetRect(off);
  m_rectFrameDragHorz.OffsetRect(off);
  m_rectDragVert.OffsetRect(off);
  m_rectFrameDragVert.OffsetRect(off);
  m_ptLast = pt;
  m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
  DrawFocusRect();
}

void CDockContext::OnKey(int nChar, BOOL bDown) {
  if (nChar == VK_CONTROL) UpdateState(&m_bForceFrame, bDown);
  if (nChar == VK_SHIFT) UpdateState(&m_bFlip, bDown);
}

void CDockContext::UpdateState(BOOL* pFlag, BOOL bNewValue) {
  // A held key repeats its down message; without this test the outline would be redrawn each time.
  if (*pFlag == bNewValue) return;
  *pFlag = bNewValue;
  // Flipping has a meaning only for a bar that may dock both ways; for others Shift is cancelled
  // here.
  m_bFlip = Horz(m_dwDockStyle) && Vert(m_dwDockStyle) && m_bFlip;
  m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
  DrawFocusRect();
}

// Returns the side style the bar would dock to, or 0 for floating. The present orientation is
// tried first, turned round while Shift is down. Without Shift the other sides are tried as well,
// but count only if the horizontal and the vertical outline give the same answer, so that a bar
// does not turn when just one of its shapes touches a side.
DWORD CDockContext::CanDock() {
  if (!m_pDockSite) return 0;
  bool horz = Horz(m_dwStyle);
  if (m_bFlip) horz = !horz;
  DWORD dock = 0;
  if (horz && Horz(m_dwDockStyle)) dock = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_VERT);
  else if (Vert(m_dwDockStyle)) dock = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
  if (!m_bFlip) {
    // the other orientation, when both of its outlines agree on the side
    if (!dock && Horz(m_dwDockStyle)) {
      DWORD cur = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_VERT);
      dock = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_VERT);
      dock = dock == cur ? dock : 0;
    }
    if (!dock && Vert(m_dwDockStyle)) {
      DWORD cur = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
      dock = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
      dock = dock == cur ? dock : 0;
    }
  }
  return dock;
}

// Repeats the hit test for a side already chosen, this time to get the dock bar itself. It uses
// the outline of that orientation, so the rectangles must not have changed since CanDock; null is
// a possible answer.
CDockBar* CDockContext::GetDockBar(DWORD dwOverDockStyle) {
  if (!m_pDockSite) return nullptr;
  CDockBar* bar = nullptr;
  if (Horz(dwOverDockStyle)) {
    m_pDockSite->CanDock(m_rectDragHorz, dwOverDockStyle & ~CBRS_ORIENT_VERT, &bar);
  } else if (Vert(dwOverDockStyle)) {
    m_pDockSite->CanDock(m_rectDragVert, dwOverDockStyle & ~CBRS_ORIENT_HORZ, &bar);
  }
  return bar;
}

void CDockContext::DrawFocusRect(BOOL bRemoveRect) {
  if (!m_pDC) return;
  CSize size(1, 1);
  CRect rect;
  CBrush* white = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  CBrush* dither = CDC::GetHalftoneBrush();
  CBrush* brush = white;
  if (m_bDragging && Horz(m_dwOverDockStyle)) {
    rect = m_rectDragHorz;
  } else if (m_bDragging && Vert(m_dwOverDockStyle)) {
    rect = m_rectDragVert;
  } else {
    // floating: a thick dithered frame
    size = CSize(::GetSystemMetrics(SM_CXFRAME) - 1, ::GetSystemMetrics(SM_CYFRAME) - 1);
    // Resizing has a single outline; the choice between orientations below is for dragging only.
    if (!m_bDragging) rect = m_rectActualFrameSize;
    else if ((Horz(m_dwStyle) && !m_bFlip) || (Vert(m_dwStyle) && m_bFlip)) rect = m_rectFrameDragHorz;
    else rect = m_rectFrameDragVert;
    brush = dither;
  }
  // With a thickness of 0 the new frame is not drawn and is stored as such, so only the old one is
  // erased and a second removal does nothing.
  if (bRemoveRect) size = CSize(0, 0);
  // over a side it looks pushed in by a pixel
  if (m_bDragging && (Horz(m_dwOverDockStyle) || Vert(m_dwOverDockStyle))) rect.InflateRect(-1, -1);
  // The old outline must be drawn again with its own rectangle, thickness and brush, or traces
  // stay on the screen. That is why all three are stored after each draw.
  XorFrame(m_pDC, m_rectLast, m_sizeLast, m_bDitherLast ? dither : white);
  XorFrame(m_pDC, rect, size, brush);
  m_rectLast = rect;
  m_sizeLast = size;
  m_bDitherLast = brush == dither;
}

BOOL CDockContext::Track() {
  // Another window is already using the mouse, so the loop is not started, but what InitLoop took
  // still has to be given back.
  if (::GetCapture()) {
    CancelLoop();
    return FALSE;
  }
  HWND bar = m_pBar->m_hWnd;
  ::SetCapture(bar);
  std::shared_ptr<bool> alive = m_alive;
  // the loop lives in this object, which may go with the bar while
  // messages are dispatched: only the local copies are touched after that
  while (*alive && ::IsWindow(bar) && ::GetCapture() == bar) {
    MSG msg;
    // WM_QUIT was taken by this inner loop, so it is posted again for the outer message loop to
    // see.
    if (!::GetMessageW(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_LBUTTONUP:
        if (m_bDragging) EndDrag();
        else EndResize();
        return TRUE;
      case WM_MOUSEMOVE:
        // The message's point is in screen coordinates, as are the outlines and the desktop device
        // context, so no conversion is needed.
        if (m_bDragging) Move(msg.pt);
        else Stretch(msg.pt);
        break;
      case WM_KEYUP:
        if (m_bDragging) OnKey(static_cast<int>(msg.wParam), FALSE);
        break;
      case WM_KEYDOWN:
        if (m_bDragging) OnKey(static_cast<int>(msg.wParam), TRUE);
        if (msg.wParam == VK_ESCAPE) {
          CancelLoop();
          return FALSE;
        }
        break;
      case WM_RBUTTONDOWN:
        CancelLoop();
        return FALSE;
      default:
        ::DispatchMessageW(&msg);
        break;
    }
  }
  // Reached when the capture was lost, the window went away or the program is quitting. If the
  // object is gone, its destructor has already cleaned up.
  if (*alive) CancelLoop();
  return FALSE;
}

void CDockContext::CancelLoop() {
  if (!m_bTracking) return;
  // Cleared first, so a second call, from the destructor for instance, returns at once. The
  // outline is then erased while the device context and the lock are still held, since erasing
  // needs both.
  m_bTracking = FALSE;
  DrawFocusRect(TRUE);
  if (m_pBar && ::GetCapture() == m_pBar->m_hWnd) ::ReleaseCapture();
  CWnd* desktop = CWnd::GetDesktopWindow();
  desktop->UnlockWindowUpdate();
  if (m_pDC) {
    desktop->ReleaseDC(m_pDC);
    m_pDC = nullptr;
  }
}

void CDockContext::EndDrag() {
  // The screen has to be unlocked before bars move. The outlines and the chosen side are left as
  // they were by this call and are used below.
  CancelLoop();
  if (!m_pDockSite) return;
  if (m_dwOverDockStyle) {
    CDockBar* dock = GetDockBar(m_dwOverDockStyle);
    if (!dock) return;
    CRect rect = Horz(m_dwOverDockStyle) ? m_rectDragHorz : m_rectDragVert;
    UINT id = static_cast<UINT>(dock->GetDlgCtrlID());
    // Only the fixed sides are remembered; the dock bar of a floating frame has another id and may
    // not exist later.
    if (id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_BOTTOM) {
      m_uMRUDockID = id;
      m_rectMRUDockPos = rect;
      // Stored relative to the dock bar, so the place still holds after the main frame has moved;
      // ToggleDocking converts it back. The rectangle passed on below stays in screen coordinates.
      dock->ScreenToClient(&m_rectMRUDockPos);
    }
    m_pDockSite->DockControlBar(m_pBar, dock, &rect);
    m_pDockSite->RecalcLayout();
  } else if ((m_dwStyle & CBRS_SIZE_DYNAMIC) || (m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) ||
             (Horz(m_dwStyle) && !m_bFlip) || (Vert(m_dwStyle) && m_bFlip)) {
    // Bars with a dynamic size float in the horizontal shape whatever their present orientation;
    // others follow the outline that was shown.
    m_dwMRUFloatStyle = CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI);
    m_ptMRUFloatPos = m_rectFrameDragHorz.TopLeft();
    m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
  } else {
    m_dwMRUFloatStyle = CBRS_ALIGN_LEFT | (m_dwDockStyle & CBRS_FLOAT_MULTI);
    m_ptMRUFloatPos = m_rectFrameDragVert.TopLeft();
    m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
  }
}

void CDockContext::StartResize(int nHitTest, CPoint pt) {
  if (!m_pBar || !m_pBar->m_hWnd || m_bTracking) return;
  m_bDragging = FALSE;
  InitLoop();
  CRect rect;
  m_pBar->GetWindowRect(&rect);
  m_ptLast = pt;
  m_ptStart = pt;
  m_nHitTest = nHitTest;
  CSize size = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
  m_rectRequestedSize = CRect(rect.TopLeft(), size);
  m_rectActualSize = CRect(rect.TopLeft(), size);
  m_rectActualFrameSize = CRect(rect.TopLeft(), size);
  CMiniFrameWnd::CalcBorders(&m_rectActualFrameSize);
  m_rectActualFrameSize.InflateRect(-afxData.cxBorder2, -afxData.cyBorder2);
  // Holds the distance from each content edge to the frame edge, so its width is that of both
  // borders: content 0 to 100 in a frame -4 to 104 gives -4 and 4, a width of 8.
  m_rectFrameBorders = CRect(CPoint(m_rectActualFrameSize.left - m_rectActualSize.left,
                                    m_rectActualFrameSize.top - m_rectActualSize.top),
                             CPoint(m_rectActualFrameSize.right - m_rectActualSize.right,
                                    m_rectActualFrameSize.bottom - m_rectActualSize.bottom));
  m_dwOverDockStyle = 0;
  Stretch(pt);
  Track();
}

void CDockContext::Stretch(CPoint pt) {
  StretchRects(pt);
  DrawFocusRect();
}

// Two sizes are kept apart. The requested one follows the mouse exactly, while the actual one is
// what the bar can lay itself out in. If 107 is asked for and the bar settles on 104, a further
// move of 5 asks for 112, not 109, so small moves add up instead of being lost.
void CDockContext::StretchRects(CPoint pt) {
  CPoint off = pt - m_ptLast;
  int length;
  DWORD mode = LM_HORZ;
  if (m_nHitTest == HTLEFT || m_nHitTest == HTRIGHT) {
    if (m_nHitTest == HTLEFT) m_rectRequestedSize.left += off.x;
    else m_rectRequestedSize.right += off.x;
    length = m_rectRequestedSize.Width();
  } else {
    mode |= LM_LENGTHY;
    if (m_nHitTest == HTTOP) m_rectRequestedSize.top += off.y;
    else m_rectRequestedSize.bottom += off.y;
    length = m_rectRequestedSize.Height();
  }
  // Held at 0 or more because -1 is used elsewhere in these calls as a length with a meaning of
  // its own.
  CSize size = m_pBar->CalcDynamicLayout(std::max(length, 0), mode);
  CRect desk;
  ::GetWindowRect(::GetDesktopWindow(), &desk);
  CRect tmp = m_rectActualFrameSize, meet;
  // the frame is anchored at the edge opposite the one dragged, and taken
  // only while it still meets the screen
  if (m_nHitTest == HTLEFT || m_nHitTest == HTTOP) {
    tmp.left = tmp.right - (size.cx + m_rectFrameBorders.Width());
    tmp.top = tmp.bottom - (size.cy + m_rectFrameBorders.Height());
    if (meet.IntersectRect(&desk, &tmp)) {
      m_rectActualSize.left = m_rectActualSize.right - size.cx;
      m_rectActualSize.top = m_rectActualSize.bottom - size.cy;
      m_rectActualFrameSize.left = tmp.left;
      m_rectActualFrameSize.top = tmp.top;
    }
  } else {
    tmp.right = tmp.left + (size.cx + m_rectFrameBorders.Width());
    tmp.bottom = tmp.top + (size.cy + m_rectFrameBorders.Height());
    if (meet.IntersectRect(&desk, &tmp)) {
      m_rectActualSize.right = m_rectActualSize.left + size.cx;
      m_rectActualSize.bottom = m_rectActualSize.top + size.cy;
      m_rectActualFrameSize.right = tmp.right;
      m_rectActualFrameSize.bottom = tmp.bottom;
    }
  }
  // Updated even when the frame was not taken, because the requested size has already used up this
  // offset.
  m_ptLast = pt;
}

void CDockContext::EndResize() {
  CancelLoop();
  // Commits the width for either direction of dragging, since a height drag has also set the
  // actual width. It comes before FloatControlBar, so the bar is floated with the new shape.
  m_pBar->CalcDynamicLayout(m_rectActualSize.Width(), LM_HORZ | LM_COMMIT);
  if (m_pDockSite)
    m_pDockSite->FloatControlBar(m_pBar, m_rectActualFrameSize.TopLeft(),
                                 CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI) | CBRS_SIZE_DYNAMIC);
}

// Swaps the bar between its last docked and its last floating place. A floating bar with no side
// in its dock style stays where it is.
void CDockContext::ToggleDocking() {
  if (!m_pBar || !m_pBar->m_hWnd) return;
  if (!m_pDockSite) m_pDockSite = m_pBar->m_pDockSite;
  if (!m_pDockSite) return;
  if (m_pBar->IsFloating()) {
    if (!(m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY)) return;
    CRect rect = m_rectMRUDockPos;
    CDockBar* dock = nullptr;
    if (m_uMRUDockID) {
      dock = static_cast<CDockBar*>(m_pDockSite->GetControlBar(m_uMRUDockID));
      // The cast above proves nothing, so a control with that id that is not a dock bar is
      // dropped. Without a dock bar the rectangle is not passed either, because it was never
      // converted to screen coordinates.
      if (dock && !dock->IsDockBar()) dock = nullptr;
      if (dock) dock->ClientToScreen(&rect);
    }
    m_pDockSite->DockControlBar(m_pBar, dock, dock ? &rect : nullptr);
    m_pDockSite->RecalcLayout();
  } else {
    CPoint pt = m_ptMRUFloatPos;
    // A negative coordinate is taken as no floating place yet; the bar then floats over its last
    // docked position.
    if (pt.x < 0 || pt.y < 0) {
      pt = m_rectMRUDockPos.TopLeft();
      if (CWnd* parent = m_pBar->GetParent()) parent->ClientToScreen(&pt);
    }
    DWORD style = m_dwMRUFloatStyle ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP;
    m_pDockSite->FloatControlBar(m_pBar, pt, style);
  }
}
