// The floating frames: CMiniFrameWnd and CMiniDockFrameWnd.
#include "MiniFrameWnd.h"

#include "DockContext.h"

// Builds tool-window frames with a small caption, and a docking variant that holds one dock bar of
// floating control bars. Creation runs from the docking frame's Create through CreateEx, which
// turns frame style bits into plain window styles. After that the dock bar is the shared state:
// layout takes the caption from it, closing hides its bars, and the mouse handlers look up its
// first bar. With a single bar, caption and edge presses go to that bar's dock context instead of
// the default handling.
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

CMiniFrameWnd::CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // A null class name gets a shared default class; COLOR_BTNFACE + 1 is how Windows encodes a
  // system colour as a class brush.
  if (!lpClassName) lpClassName = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  // the small caption of a tool window; the frame styles of the class
  // library become the window's thick or thin frame
  DWORD style = dwStyle & ~static_cast<DWORD>(MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_THICKFRAME | MFS_MOVEFRAME |
                                              MFS_BLOCKSYSMENU);
  // This tests dwStyle, since the frame bits have already been masked out of style.
  if (dwStyle & (MFS_THICKFRAME | MFS_4THICKFRAME)) style |= WS_THICKFRAME;
  else style |= WS_BORDER;
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle | WS_EX_TOOLWINDOW;
  cs.lpszClass = lpClassName;
  cs.lpszName = lpWindowName;
  cs.style = style;
  // CW_USEDEFAULT becomes 0 here, and a right or bottom of that value gives zero size. A rect of
  // 10, 20, 110, 70 gives 100 by 50.
  cs.x = rect.left == CW_USEDEFAULT ? 0 : rect.left;
  cs.y = rect.top == CW_USEDEFAULT ? 0 : rect.top;
  cs.cx = rect.right == CW_USEDEFAULT ? 0 : rect.right - rect.left;
  cs.cy = rect.bottom == CW_USEDEFAULT ? 0 : rect.bottom - rect.top;
  // For a window that is not a child this last argument would be a menu handle, so the ID is
  // passed only with WS_CHILD.
  return CWnd::CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                        pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                        (cs.style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.dwExStyle |= WS_EX_TOOLWINDOW;
  return CWnd::PreCreateWindow(cs);
}

void CMiniFrameWnd::CalcBorders(LPRECT lpClientRect, DWORD dwStyle, DWORD dwExStyle) {
  ::AdjustWindowRectEx(lpClientRect, dwStyle, FALSE, dwExStyle | WS_EX_TOOLWINDOW);
}

// ---- CMiniDockFrameWnd ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
  ON_WM_CLOSE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) { m_wndDockBar.m_bAutoDelete = FALSE; }

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  if (!pParent || !pParent->m_hWnd) return FALSE;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_MOVEFRAME | MFS_4THICKFRAME | MFS_SYNCACTIVE |
                MFS_BLOCKSYSMENU | FWS_SNAPTOBARS;
  // One of the two frame bits is dropped: dynamically sized bars keep MFS_4THICKFRAME and get
  // WS_THICKFRAME in CreateEx, others end with WS_BORDER.
  if (dwBarStyle & CBRS_SIZE_DYNAMIC) style &= ~static_cast<DWORD>(MFS_MOVEFRAME);
  else style &= ~static_cast<DWORD>(MFS_4THICKFRAME);
  if (!CMiniFrameWnd::CreateEx(0, nullptr, u"", style, CRect(0, 0, 0, 0), pParent)) return FALSE;
  m_hWndOwner = pParent->GetSafeHwnd();
  // Only the orientation matters while floating, so right becomes left and bottom becomes top.
  DWORD dock = (dwBarStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  // The mouse handlers test this bit on the dock bar to tell a frame for several bars from a
  // single-bar one.
  dock |= dwBarStyle & CBRS_FLOAT_MULTI;
  // made in the docking frame (so the frame knows it), then moved in here
  if (!m_wndDockBar.Create(pParent, WS_CHILD | WS_VISIBLE | dock, AFX_IDW_DOCKBAR_FLOAT)) return FALSE;
  m_wndDockBar.SetParent(this);
  return TRUE;
}

// Null entries in the bar array are skipped; the result is null when no bar is left.
CControlBar* CMiniDockFrameWnd::GetFloatingBar() const {
  for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
    if (CControlBar* bar = m_wndDockBar.GetDockedControlBar(static_cast<int>(i))) return bar;
  return nullptr;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL bNotify) {
  // A nested call returns at once, before the caption is touched.
  if (m_bInRecalcLayout) return;
  CMiniFrameWnd::RecalcLayout(bNotify);
  // the caption is the dock bar's text (the bar's title)
  CString title;
  m_wndDockBar.GetWindowText(title);
  CString now;
  GetWindowText(now);
  // Setting the text only when it differs avoids needless caption repaints.
  if (now != title) SetWindowText(title);
}

void CMiniDockFrameWnd::OnClose() {
  // closing hides the bars; the frame goes when it is empty
  m_wndDockBar.ShowAll(FALSE);
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  CControlBar* bar = GetFloatingBar();
  if (bar && bar->m_pDockContext && !(m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI)) {
    if (nHitTest == HTCAPTION) {
      bar->m_pDockContext->StartDrag(point);
      return;
    }
    // Only dynamically sized bars are resized by the dock context; HTTOPLEFT, for example, reaches
    // StartResize as HTTOP.
    if (nHitTest >= HTSIZEFIRST && nHitTest <= HTSIZELAST && (bar->m_dwStyle & CBRS_SIZE_DYNAMIC)) {
      int hit = static_cast<int>(nHitTest);
      // the corners size along one side
      if (hit == HTTOPLEFT || hit == HTTOPRIGHT) hit = HTTOP;
      else if (hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) hit = HTBOTTOM;
      bar->m_pDockContext->StartResize(hit, point);
      return;
    }
  }
  CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  CControlBar* bar = GetFloatingBar();
  // A frame for several bars has no single bar to dock, so its double click keeps the default
  // handling.
  if (nHitTest == HTCAPTION && bar && bar->m_pDockContext && !(m_wndDockBar.m_dwStyle & CBRS_FLOAT_MULTI)) {
    bar->m_pDockContext->ToggleDocking();
    return;
  }
  CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

int CMiniDockFrameWnd::OnMouseActivate(CWnd*, UINT, UINT) {
  // the floating frame does not take the activation from the main window
  return MA_NOACTIVATE;
}
