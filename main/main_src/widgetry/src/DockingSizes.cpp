/*
 * Works out the size of a docking bar for a layout request and starts the resize when the edge of
 * a docked bar is pressed. DynamicLayout writes through the references in Sizes, so asking for a
 * size can also change what the bar remembers. The commit sizes follow a drag while it lasts, and
 * LM_COMMIT turns them into the float or dock sizes. PreTranslate handles the mouse and hands the
 * resize to the bar's dock context.
 */
#include "DockingSizes.h"

#include <algorithm>

namespace docking {

// A negative floating size means not set yet. For a bar floating at 200 by 100, a length of 250
// without mode flags sets commitWidth to 250 and returns 250 by 100, while floatWidth stays 200
// until LM_COMMIT.
CSize DynamicLayout(const Sizes& s, int nLength, DWORD nMode, bool bFloating, const Frame& f) {
  if (bFloating) {
    if (s.floatWidth < 0 || s.floatHeight < 0) {
      s.floatWidth = f.defaultSize.cx;
      s.floatHeight = f.defaultSize.cy;
    }
    // an unset committed side is the floating one
    if (s.commitWidth < 0) s.commitWidth = s.floatWidth;
    if (s.commitHeight < 0) s.commitHeight = s.floatHeight;
    if (nMode & LM_MRUWIDTH) return CSize(s.floatWidth, s.floatHeight);
    if (nMode & LM_COMMIT) {
      if (nLength > 0) {
        if (nMode & LM_LENGTHY)
          s.commitHeight = nLength;
        else
          s.commitWidth = nLength;
      }
      s.floatWidth = s.commitWidth;
      s.floatHeight = s.commitHeight;
      return CSize(s.floatWidth, s.floatHeight);
    }
    if (nMode & LM_HORZDOCK) return CSize(f.topFrameWidth, s.dockHeight > 0 ? s.dockHeight : f.defaultSize.cy);
    // Too short a length gives the default size and leaves the commit sizes alone.
    if (nLength < f.smallestLength) return f.defaultSize;
    if (nMode & LM_LENGTHY)
      s.commitHeight = std::max(nLength, kMinFloatHeight);
    else
      s.commitWidth = std::max(nLength, kMinFloatWidth);
    return CSize(s.commitWidth, s.commitHeight);
  }
  int height;
  // For a docked bar just the height varies. A drag changes commitHeight, with 3 raised to the
  // minimum of 6, and dockHeight follows on commit. A fixed height counts when neither applies.
  if (nMode & LM_COMMIT) {
    height = s.commitHeight > 0 ? s.commitHeight : f.defaultSize.cy;
    s.commitHeight = s.dockHeight = height;
  } else if ((nMode & LM_LENGTHY) && nLength >= 0) {
    height = s.commitHeight = std::max(nLength, kMinDockedHeight);
  } else if (f.fixedHeight) {
    height = *f.fixedHeight;
  } else {
    height = s.dockHeight > 0 ? s.dockHeight : f.defaultSize.cy;
  }
  return CSize(f.frameWidth, height);
}

CSize FixedLayout(BOOL bStretch, BOOL bHorz, CSize defaultSize, int frameWidth) {
  if (!bStretch) return CSize(frameWidth, defaultSize.cy);
  // 32767 asks for as much room as there is in the stretched direction.
  return bHorz ? CSize(32767, defaultSize.cy) : CSize(defaultSize.cx, 32767);
}

int FrameWidth(const CControlBar& bar) {
  CFrameWnd* frame = bar.m_pDockSite ? bar.m_pDockSite : (bar.m_hWnd ? bar.GetParentFrame() : nullptr);
  CRect r(0, 0, 0, 0);
  if (frame && frame->m_hWnd) frame->GetClientRect(&r);
  return r.Width();
}

int TopFrameWidth(const CControlBar& bar) {
  CRect r(0, 0, 0, 0);
  if (CWnd* top = bar.m_hWnd ? bar.GetTopLevelFrame() : nullptr) top->GetClientRect(&r);
  return r.Width();
}

bool PtInResizeSep(const CControlBar& bar, CPoint pt) {
  if (!bar.m_hWnd || bar.IsFloating() || !(bar.m_dwStyle & CBRS_SIZE_DYNAMIC)) return false;
  CRect w;
  bar.GetWindowRect(&w);
  // The right edge is exclusive: a bar 300 wide covers x 0 to 299.
  if (pt.x < 0 || pt.x >= w.Width()) return false;
  if (bar.m_dwStyle & CBRS_ALIGN_BOTTOM) return pt.y == 0;
  if (bar.m_dwStyle & CBRS_ALIGN_TOP) return pt.y == w.Height() - 1;
  return false;
}

bool PreTranslate(CControlBar& bar, MSG* pMsg, HCURSOR& hPrevCursor) {
  if (pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_LBUTTONDOWN) return false;
  if (!bar.m_hWnd || (pMsg->hwnd != bar.m_hWnd && !::IsChild(bar.m_hWnd, pMsg->hwnd)) || bar.IsFloating()) return false;
  // The position is relative to the window that got the message, which may be a child of the bar,
  // so it goes through screen coordinates.
  CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
  ::ClientToScreen(pMsg->hwnd, &pt);
  const CPoint screen = pt;
  CRect w;
  bar.GetWindowRect(&w);
  pt.Offset(-w.left, -w.top);
  if (pMsg->message == WM_MOUSEMOVE) {
    if (PtInResizeSep(bar, pt)) {
      HCURSOR prev = ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
      // Kept from the first move alone; on later moves SetCursor returns the sizing cursor itself.
      if (!hPrevCursor) hPrevCursor = prev;
    } else if (hPrevCursor) {
      ::SetCursor(hPrevCursor);
      hPrevCursor = nullptr;
    }
    return false;
  }
  // A press counts anywhere in the top 4 rows, 0 to 3, and needs a dock context to do the resize.
  if (pt.y < 0 || pt.y >= kResizeBand || pt.x < 0 || pt.x >= w.Width() || !bar.m_pDockContext) return false;
  // The cursor is put back before StartResize, which tracks the mouse until the drag ends.
  if (hPrevCursor) {
    ::SetCursor(hPrevCursor);
    hPrevCursor = nullptr;
  }
  bar.m_pDockContext->StartResize(HTTOP, screen);
  return true;
}

// For a frame from (0, 0) to (1000, 800), a size of 200 by 100 gives (400, 350). Without a frame
// the size is centred on the screen origin, which gives (-100, -50).
CPoint CentredFloatPos(const CControlBar& bar, CSize size) {
  CRect r(0, 0, 0, 0);
  if (CWnd* top = bar.m_hWnd ? bar.GetTopLevelFrame() : nullptr) top->GetWindowRect(&r);
  return CPoint(r.CenterPoint().x - size.cx / 2, r.CenterPoint().y - size.cy / 2);
}

}  // namespace docking
