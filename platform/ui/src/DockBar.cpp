// CDockBar: the rows of docked bars and their layout.
#include "DockBar.h"

#include "DockContext.h"
#include "MiniFrameWnd.h"

#include <algorithm>

// Keeps docked control bars in rows and works out their positions and the size the dock bar needs.
// All rows share one flat array, m_arrBars, in which null ends a row and a small integer holds the
// place of a bar that has left. DockControlBar puts a bar in and takes it out of its former dock
// bar, and then asks the frame for a delayed layout. That layout comes back through OnSizeParent,
// which leaves the available space in members for CalcFixedLayout to place the bars with.
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

namespace {
// The array starts with a row end and has one after each row: bars A and B in one row and C in the
// next are stored as null, A, B, null, C, null. Code that adds or removes entries must keep this
// shape, with no two row ends side by side.
void* const kRowEnd = nullptr;
// A place holder is a control id stored where a bar pointer would be.
bool IsPlaceHolder(void* p) { return p && reinterpret_cast<UINT_PTR>(p) <= 0xFFFF; }
}  // namespace

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) {
  m_arrBars.Add(kRowEnd);
  // The object is deleted along with its window, so it has to be created with new.
  m_bAutoDelete = TRUE;
  m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
  m_cxDefaultGap = 0;
}

CDockBar::~CDockBar() {
  // bars still docked here forget it
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = GetDockedControlBar(static_cast<int>(i)))
      if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (!pParentWnd) return FALSE;
  m_dwStyle = dwStyle & CBRS_ALL;
  CRect rect(0, 0, 0, 0);
  return CWnd::CreateEx(0, BarClass(), nullptr, WindowStyle(dwStyle) | WS_CHILD, rect, pParentWnd, nID);
}

int CDockBar::GetDockedCount() const {
  int n = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (GetDockedControlBar(static_cast<int>(i))) ++n;
  return n;
}

int CDockBar::GetDockedVisibleCount() const {
  int n = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = GetDockedControlBar(static_cast<int>(i)))
      if (bar->IsVisible()) ++n;
  return n;
}

// The way to read an entry as a bar: a row end, a place holder or an index out of range gives
// null. Casting an entry directly could turn a control id into a bad pointer.
CControlBar* CDockBar::GetDockedControlBar(int nPos) const {
  if (nPos < 0 || nPos >= m_arrBars.GetSize()) return nullptr;
  void* p = m_arrBars[nPos];
  if (!p || IsPlaceHolder(p)) return nullptr;
  return static_cast<CControlBar*>(p);
}

// Compares raw entries, so it also finds a place holder when the id is passed in the form of a
// pointer. While a bar is being moved it stands in the array twice, and nPosExclude hides the new
// entry; -1 hides none.
int CDockBar::FindBar(CControlBar* pBar, int nPosExclude) const {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (i != nPosExclude && m_arrBars[i] == pBar) return static_cast<int>(i);
  return -1;
}

void CDockBar::RemovePlaceHolder(CControlBar* pBar) {
  // The place holder is found by control id, which can be read only while the bar has a window.
  if (!pBar || !pBar->m_hWnd) return;
  void* id = reinterpret_cast<void*>(static_cast<UINT_PTR>(pBar->GetDlgCtrlID()));
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    if (m_arrBars[i] != id) continue;
    m_arrBars.RemoveAt(i);
    // an emptied row goes too
    if (i > 0 && i < m_arrBars.GetSize() && !m_arrBars[i - 1] && !m_arrBars[i]) m_arrBars.RemoveAt(i);
    return;
  }
}

void CDockBar::ShowAll(BOOL bShow) {
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = GetDockedControlBar(static_cast<int>(i))) {
      CFrameWnd* frame = bar->GetDockingFrame();
      if (frame) frame->ShowControlBar(bar, bShow, TRUE);
    }
}

// Both rect and ptMid are in client coordinates. The walk keeps in insAfter the last visible bar
// of the row that starts before rect, and at each row end compares ptMid with the far edge of the
// row. With a border of 2, entries null, A, null, A 26 high and ptMid.y at 10, the edge is -2 at
// the first null and 22 at the second, so the bar goes in beside A. Hidden bars and place holders
// are passed over.
int CDockBar::Insert(CControlBar* pBarIns, CRect rect, CPoint ptMid) {
  BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  int insAfter = 0, width = 0, total = 0;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* bar = GetDockedControlBar(static_cast<int>(i));
    if (bar && bar->IsVisible()) {
      CRect rb;
      bar->GetWindowRect(&rb);
      ScreenToClient(&rb);
      width = std::max<int>(width, bHorz ? rb.Height() : rb.Width() - 1);
      if (bHorz ? rect.left > rb.left : rect.top > rb.top) insAfter = static_cast<int>(i);
    } else if (!m_arrBars[i]) {
      // the end of a row: the bar goes into the row its middle is in
      total += width - afxData.cyBorder2;
      width = 0;
      if ((bHorz ? ptMid.y : ptMid.x) < total) {
        // At the leading null, the point lies before the first row. The bar needs a row of its own
        // there, so a row end goes in first and then the bar in front of it, giving null, bar,
        // null and the old rows.
        if (i == 0) m_arrBars.InsertAt(insAfter + 1, kRowEnd);
        m_arrBars.InsertAt(insAfter + 1, pBarIns);
        return insAfter + 1;
      }
      // The point is beyond this row, so insertion starts over right after its end marker.
      insAfter = static_cast<int>(i);
    }
  }
  // a new row at the end
  m_arrBars.InsertAt(insAfter + 1, kRowEnd);
  m_arrBars.InsertAt(insAfter + 1, pBarIns);
  return insAfter + 1;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
  if (!pBar || !pBar->m_hWnd || !m_hWnd) return;
  CRect rectBar;
  pBar->GetWindowRect(&rectBar);
  // A bar that is already here and has not moved needs no work; going on would take it out and put
  // it back.
  if (pBar->m_pDockBar == this && (!lpRect || rectBar == *lpRect)) return;

  if (m_bFloating && (pBar->m_dwDockStyle & CBRS_FLOAT_MULTI)) m_dwStyle |= CBRS_FLOAT_MULTI;
  m_dwStyle &= ~static_cast<DWORD>(CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC);
  m_dwStyle |= pBar->m_dwStyle & (CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC);
  // A floating frame for a single bar shows that bar's title; one that can hold several does not
  // take it from any of them.
  if (!(m_dwStyle & CBRS_FLOAT_MULTI)) {
    CString title;
    pBar->GetWindowText(title);
    SetWindowText(title);
  }
  // the side's alignment, every border, floating or not
  DWORD style = pBar->GetBarStyle() & ~static_cast<DWORD>(CBRS_ALIGN_ANY);
  style |= (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
  if (m_bFloating) style |= CBRS_FLOATING;
  else style &= ~static_cast<DWORD>(CBRS_FLOATING);
  pBar->SetBarStyle(style);

  // hidden while it changes sites, to avoid flashing
  BOOL show = FALSE;
  if (pBar->m_pDockBar != this && pBar->IsWindowVisible()) {
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    show = TRUE;
  }
  int pos = -1;
  if (lpRect) {
    CRect rect(lpRect);
    ScreenToClient(&rect);
    CPoint mid(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
    // The new entry goes in while the old one is still in the array, so that rows keep their
    // places while Insert measures them. The returned position tells the removal below which entry
    // to keep.
    pos = Insert(pBar, rect, mid);
    pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // on a row of its own at the end
    m_arrBars.Add(pBar);
    m_arrBars.Add(kRowEnd);
    pBar->SetWindowPos(nullptr, -afxData.cxBorder2, -afxData.cyBorder2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The parent changes before the bar leaves its old dock bar. Removing the last bar from a
  // floating one destroys its frame, and a bar still inside would lose its window with it.
  if (pBar->GetParent() != this) pBar->SetParent(this);
  // Within one dock bar only the old entry is removed. A bar that goes from a docked site to a
  // floating one leaves a place holder behind; other moves between dock bars leave none.
  if (pBar->m_pDockBar == this) pBar->m_pDockBar->RemoveControlBar(pBar, pos);
  else if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveControlBar(pBar, -1, m_bFloating && !pBar->m_pDockBar->m_bFloating);
  pBar->m_pDockBar = this;
  // Only real sides are remembered, so that ToggleDocking can bring a floating bar back to the
  // last one.
  if (!m_bFloating && pBar->m_pDockContext) pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(GetDlgCtrlID());
  if (show) pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  RemovePlaceHolder(pBar);
  if (CFrameWnd* frame = GetDockingFrame()) frame->DelayRecalcLayout();
}

// Returns TRUE only when the floating frame has been destroyed; this dock bar may be gone with it,
// so the caller must not touch it then. With nAddPlaceHolder 1 the bar's id takes over its entry,
// with 0 its entry and any place holder go, and with -1 only the entry goes.
BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder) {
  int pos = FindBar(pBar, nPosExclude);
  if (pos < 0) return FALSE;
  // Taking A out of null, A, null, B, null leaves two nulls in front; the second is dropped,
  // giving null, B, null. The test on at keeps the leading null.
  auto dropEmptyRow = [this](INT_PTR at) {
    if (at > 0 && at < m_arrBars.GetSize() && !m_arrBars[at - 1] && !m_arrBars[at]) m_arrBars.RemoveAt(at);
  };
  if (nAddPlaceHolder == 1 && pBar->m_hWnd) {
    void* id = reinterpret_cast<void*>(static_cast<UINT_PTR>(pBar->GetDlgCtrlID()));
    m_arrBars[pos] = id;
    // one place holder per bar
    int old = FindBar(static_cast<CControlBar*>(id), pos);
    if (old > 0) {
      m_arrBars.RemoveAt(old);
      dropEmptyRow(old);
    }
  } else {
    m_arrBars.RemoveAt(pos);
    dropEmptyRow(pos);
    if (nAddPlaceHolder != -1) RemovePlaceHolder(pBar);
  }
  // nothing more while the bar goes away
  if (!pBar->m_pDockContext || !m_hWnd) return FALSE;
  CFrameWnd* frame = GetDockingFrame();
  if (!frame) return FALSE;
  // With no visible bar left, the floating frame is destroyed if it holds no bars at all, but only
  // hidden if it still holds hidden ones, which need it when they are shown again.
  if (m_bFloating && GetDockedVisibleCount() == 0) {
    if (GetDockedCount() == 0) {
      frame->DestroyWindow();
      return TRUE;
    }
    frame->ShowWindow(SW_HIDE);
  } else {
    frame->DelayRecalcLayout();
  }
  return FALSE;
}

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!layout) return 0;
  // CalcFixedLayout has no parameters for the space or the query flag, so they are passed in
  // members. The old values are put back afterwards, so a nested or later call does not see a
  // stale rectangle.
  BOOL query = m_bLayoutQuery;
  CRect rect = m_rectLayout;
  m_bLayoutQuery = layout->hDWP == nullptr;
  m_rectLayout = layout->rect;
  LRESULT r = CControlBar::OnSizeParent(wParam, lParam);
  m_bLayoutQuery = query;
  m_rectLayout = rect;
  return r;
}

// Places the bars row by row and returns the size they take. The point pt runs along a row and
// steps across at its end, and width is the thickness of the present row. Unless this is only a
// query, the moves are gathered and carried out together at the end. It can also add row ends to
// m_arrBars, even during a query, when a row is too long.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize fixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
  CSize maxSize;
  if (!m_rectLayout.IsRectEmpty()) {
    maxSize = m_rectLayout.Size();
  } else {
    CRect frame(0, 0, 0, 0);
    if (CWnd* parent = GetParent()) parent->GetClientRect(&frame);
    maxSize = frame.Size();
  }
  AFX_SIZEPARENTPARAMS layout{};
  layout.hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
  // Starting one border outside the client area hides the outer border of the first row and the
  // first bar.
  CPoint pt(-afxData.cxBorder2, -afxData.cyBorder2);
  int width = 0;
  BOOL wrapped = FALSE;
  for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
    CControlBar* bar = GetDockedControlBar(static_cast<int>(i));
    void* entry = m_arrBars[i];
    if (bar) {
      if (bar->IsVisible()) {
        DWORD mode = 0;
        if ((bar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (bar->m_dwStyle & CBRS_FLOATING)) mode = LM_HORZ | LM_MRUWIDTH;
        else if (bar->m_dwStyle & CBRS_ORIENT_HORZ) mode = LM_HORZ | LM_HORZDOCK;
        else mode = LM_VERTDOCK;
        CSize size = bar->CalcDynamicLayout(-1, mode);
        CRect rect(pt, size);
        CRect now;
        bar->GetWindowRect(&now);
        ScreenToClient(&now);
        if (bHorz) {
          // keep a bar from moving left of where it is, or off the right
          if (now.left > rect.left && !m_bFloating) rect.OffsetRect(now.left - rect.left, 0);
          // A bar over the right edge is pulled back, but not over its neighbour. With 500
          // available, a border of 2 and a bar 100 wide at 450, x is 402 if pt.x is smaller, and
          // pt.x otherwise.
          if (rect.right > maxSize.cx && !m_bFloating) {
            int x = std::max<int>(maxSize.cx - (rect.Width() - afxData.cxBorder2), pt.x);
            rect.OffsetRect(x - rect.left, 0);
          }
          if (wrapped) {
            // This is the bar that was pushed out on the pass before, now one entry further on. It
            // starts its row at the negative border, wherever it stood, and is not tested for
            // wrapping again, so the loop cannot keep adding rows for it.
            wrapped = FALSE;
            rect.OffsetRect(-(rect.left + afxData.cxBorder2), 0);
          } else if (rect.left >= maxSize.cx - afxData.cxBorder2 && i > 0 && m_arrBars[i - 1]) {
            // no room left in the row: a new row for it
            m_arrBars.InsertAt(i, kRowEnd);
            // Clearing both makes the code below treat this entry as the row end just inserted, so
            // the full row is closed now and the same bar is met again on the next pass.
            bar = nullptr;
            entry = nullptr;
            wrapped = TRUE;
          }
          if (!wrapped) {
            if (rect != now) {
              if (!m_bLayoutQuery && !(bar->m_dwStyle & CBRS_FLOATING) && bar->m_pDockContext)
                bar->m_pDockContext->m_rectMRUDockPos = rect;
              AfxRepositionWindow(&layout, bar->m_hWnd, &rect);
            }
            // Neighbours overlap by one border: a bar 100 wide at -2 puts the next one at 96 when
            // the border is 2.
            pt.x = rect.left + size.cx - afxData.cxBorder2;
            width = std::max<int>(width, size.cy);
          }
        } else {
          if (now.top > rect.top && !m_bFloating) rect.OffsetRect(0, now.top - rect.top);
          if (rect.bottom > maxSize.cy && !m_bFloating) {
            int y = std::max<int>(maxSize.cy - (rect.Height() - afxData.cyBorder2), pt.y);
            rect.OffsetRect(0, y - rect.top);
          }
          if (wrapped) {
            wrapped = FALSE;
            rect.OffsetRect(0, -(rect.top + afxData.cyBorder2));
          } else if (rect.top >= maxSize.cy - afxData.cyBorder2 && i > 0 && m_arrBars[i - 1]) {
            m_arrBars.InsertAt(i, kRowEnd);
            bar = nullptr;
            entry = nullptr;
            wrapped = TRUE;
          }
          if (!wrapped) {
            if (rect != now) {
              if (!m_bLayoutQuery && !(bar->m_dwStyle & CBRS_FLOATING) && bar->m_pDockContext)
                bar->m_pDockContext->m_rectMRUDockPos = rect;
              AfxRepositionWindow(&layout, bar->m_hWnd, &rect);
            }
            pt.y = rect.top + size.cy - afxData.cyBorder2;
            width = std::max<int>(width, size.cx);
          }
        }
      }
      if (!wrapped && bar) bar->RecalcDelayShow(&layout);
    }
    // A row without visible bars has width 0 and takes no room; so does the leading null.
    if (!bar && !entry && width != 0) {
      // the end of a row
      if (bHorz) {
        pt.y += width - afxData.cyBorder2;
        fixed.cx = std::max<int>(fixed.cx, pt.x);
        fixed.cy = std::max<int>(fixed.cy, pt.y);
        pt.x = -afxData.cxBorder2;
      } else {
        pt.x += width - afxData.cxBorder2;
        fixed.cx = std::max<int>(fixed.cx, pt.x);
        fixed.cy = std::max<int>(fixed.cy, pt.y);
        pt.y = -afxData.cyBorder2;
      }
      width = 0;
    }
  }
  if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, bHorz);
  // the dock bar's own borders come on top of its rows
  if ((!bStretch || !bHorz) && fixed.cx != 0) fixed.cx += inside.left - inside.right;
  // CalcInsideRect shrinks the empty rectangle, so top minus bottom is the sum of both borders: 2
  // and -2 add 4. A size of 0 stays 0, so a dock bar without visible bars does not show as a thin
  // strip.
  if ((!bStretch || bHorz) && fixed.cy != 0) fixed.cy += inside.top - inside.bottom;
  return fixed;
}

void CDockBar::DoPaint(CDC*) {}
