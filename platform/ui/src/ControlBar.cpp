// CControlBar: the layout answer, the idle update, borders and gripper,
// notifications on to the owner, and the start of docking drags.
#include "ControlBar.h"

#include "DockBar.h"
#include "DockContext.h"
#include "MiniFrameWnd.h"

#include <algorithm>

AUX_DATA afxData;

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  DestroyWindow();
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  m_pDockSite = nullptr;
  delete m_pDockContext;
  m_pDockContext = nullptr;
}

LPCTSTR CControlBar::BarClass() {
  static const CString name = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                                  reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  return name;
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
  if (m_dwStyle == dwStyle) return;
  DWORD old = m_dwStyle;
  m_dwStyle = dwStyle;
  OnBarStyleChange(old, dwStyle);
  if (m_hWnd)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL CControlBar::IsFloating() const {
  if (IsDockBar()) return static_cast<const CDockBar*>(this)->m_bFloating;
  return m_pDockBar && m_pDockBar->m_bFloating;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  // the floating frame of a floating bar, else the frame it is docked in
  CFrameWnd* frame = m_hWnd ? GetParentFrame() : nullptr;
  return frame ? frame : m_pDockSite;
}

BOOL CControlBar::IsVisible() const {
  if (m_nStateFlags & delayHide) return FALSE;
  return (m_nStateFlags & delayShow) || (m_hWnd && (GetStyle() & WS_VISIBLE));
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle;
  if (!m_pDockContext) m_pDockContext = new CDockContext(this);
  if (!m_hWndOwner && m_hWnd) m_hWndOwner = ::GetParent(m_hWnd);
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
  return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  DWORD s = m_dwStyle;
  if (s & CBRS_BORDER_LEFT) rect.left += afxData.cxBorder2;
  if (s & CBRS_BORDER_TOP) rect.top += afxData.cyBorder2;
  if (s & CBRS_BORDER_RIGHT) rect.right -= afxData.cxBorder2;
  if (s & CBRS_BORDER_BOTTOM) rect.bottom -= afxData.cyBorder2;
  bool gripper = (s & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER;
  if (bHorz) {
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    if (gripper) rect.left += AFX_CX_BORDER_GRIPPER + AFX_CX_GRIPPER + AFX_CX_BORDER_GRIPPER;
  } else {
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
    if (gripper) rect.top += AFX_CY_BORDER_GRIPPER + AFX_CY_GRIPPER + AFX_CY_BORDER_GRIPPER;
  }
}

void CControlBar::DelayShow(BOOL bShow) {
  m_nStateFlags &= ~static_cast<UINT>(delayHide | delayShow);
  bool visible = m_hWnd && (GetStyle() & WS_VISIBLE);
  if (bShow && !visible) m_nStateFlags |= delayShow;
  else if (!bShow && visible) m_nStateFlags |= delayHide;
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
  DWORD style = GetStyle();
  if (m_nStateFlags & (delayHide | delayShow)) {
    UINT swp;
    if (m_nStateFlags & delayHide) {
      swp = SWP_HIDEWINDOW;
      style &= ~WS_VISIBLE;
    } else {
      swp = SWP_SHOWWINDOW;
      style |= WS_VISIBLE;
    }
    // a layout query leaves the pending state for the real layout
    if (lpLayout->hDWP) {
      m_nStateFlags &= ~static_cast<UINT>(delayHide | delayShow);
      lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                        swp | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return style;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!layout) return 0;
  DWORD style = RecalcDelayShow(layout);
  if (!(style & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY)) return 0;
  CRect rect(layout->rect);
  CSize avail = rect.Size();
  DWORD mode = layout->bStretch ? LM_STRETCH : 0;
  if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING)) mode |= LM_HORZ | LM_MRUWIDTH;
  else if (m_dwStyle & CBRS_ORIENT_HORZ) mode |= LM_HORZ | LM_HORZDOCK;
  else mode |= LM_VERTDOCK;
  CSize size = CalcDynamicLayout(-1, mode);
  size.cx = std::max(0, std::min<int>(size.cx, avail.cx));
  size.cy = std::max(0, std::min<int>(size.cy, avail.cy));
  if (m_dwStyle & CBRS_ORIENT_HORZ) {
    layout->sizeTotal.cy += size.cy;
    layout->sizeTotal.cx = std::max<int>(layout->sizeTotal.cx, size.cx);
    if (m_dwStyle & CBRS_ALIGN_TOP) {
      layout->rect.top += size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
      rect.top = rect.bottom - size.cy;
      layout->rect.bottom -= size.cy;
    }
  } else if (m_dwStyle & CBRS_ORIENT_VERT) {
    layout->sizeTotal.cx += size.cx;
    layout->sizeTotal.cy = std::max<int>(layout->sizeTotal.cy, size.cy);
    if (m_dwStyle & CBRS_ALIGN_LEFT) {
      layout->rect.left += size.cx;
    } else if (m_dwStyle & CBRS_ALIGN_RIGHT) {
      rect.left = rect.right - size.cx;
      layout->rect.right -= size.cx;
    }
  }
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  if (layout->hDWP) AfxRepositionWindow(layout, m_hWnd, &rect);
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CWnd* owner = GetOwner();
  CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CWnd* parent = GetParent();
  if (parent && parent->IsFrameWnd()) {
    m_pDockSite = static_cast<CFrameWnd*>(parent);
    m_pDockSite->AddControlBar(this);
  }
  return 0;
}

void CControlBar::OnDestroy() {
  if (m_pDockContext && m_pDockContext->m_bTracking) m_pDockContext->CancelLoop();
  if (m_pDockBar && !IsDockBar()) m_pDockBar->RemoveControlBar(this, -1, FALSE);
  m_pDockBar = nullptr;
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  m_pDockSite = nullptr;
  CWnd::OnDestroy();
}

BOOL CControlBar::DestroyWindow() {
  // a floating bar goes with its floating frame
  if (m_hWnd && IsFloating() && !IsDockBar()) {
    CFrameWnd* mini = GetParentFrame();
    if (mini && mini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) return mini->DestroyWindow();
  }
  return CWnd::DestroyWindow();
}

void CControlBar::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      // what the bar's children report goes on to the owner
      LRESULT result = 0;
      if (OnWndMsg(nMsg, wParam, lParam, &result)) return result;
      CWnd* owner = GetOwner();
      if (owner && owner != this && owner->m_hWnd) return owner->SendMessage(nMsg, wParam, lParam);
      return 0;
    }
  }
  return CWnd::WindowProc(nMsg, wParam, lParam);
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

void CControlBar::DoPaint(CDC*) {}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  DWORD s = m_dwStyle;
  if (!(s & CBRS_BORDER_ANY)) return;
  COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  int cx = afxData.cxBorder2, cy = afxData.cyBorder2;
  // an etched line on each side that has a border: shadow, then light
  if ((s & CBRS_BORDER_TOP) && cy > 0) {
    pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, shadow);
    if (cy > 1) pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, light);
  }
  if ((s & CBRS_BORDER_BOTTOM) && cy > 0) {
    if (cy > 1) pDC->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, shadow);
    pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, cy > 1 ? light : shadow);
  }
  if ((s & CBRS_BORDER_LEFT) && cx > 0) {
    pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), shadow);
    if (cx > 1) pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), light);
  }
  if ((s & CBRS_BORDER_RIGHT) && cx > 0) {
    if (cx > 1) pDC->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), shadow);
    pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), cx > 1 ? light : shadow);
  }
  if (s & CBRS_BORDER_LEFT) rect.left += cx;
  if (s & CBRS_BORDER_TOP) rect.top += cy;
  if (s & CBRS_BORDER_RIGHT) rect.right -= cx;
  if (s & CBRS_BORDER_BOTTOM) rect.bottom -= cy;
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
  if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER) return;
  COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  if (m_dwStyle & CBRS_ORIENT_HORZ)
    pDC->Draw3dRect(rect.left + AFX_CX_BORDER_GRIPPER, rect.top + m_cyTopBorder, AFX_CX_GRIPPER,
                    rect.Height() - m_cyTopBorder - m_cyBottomBorder, light, shadow);
  else
    pDC->Draw3dRect(rect.left + m_cyTopBorder, rect.top + AFX_CY_BORDER_GRIPPER,
                    rect.Width() - m_cyTopBorder - m_cyBottomBorder, AFX_CY_GRIPPER, light, shadow);
}

void CControlBar::EraseNonClient() {
  CWindowDC dc(this);
  CRect client;
  GetClientRect(&client);
  CRect window;
  GetWindowRect(&window);
  ScreenToClient(&window);
  client.OffsetRect(-window.left, -window.top);
  dc.ExcludeClipRect(&client);
  const CPoint origin = window.TopLeft();
  window.OffsetRect(-window.left, -window.top);
  EraseNonClientFace(&dc, window, origin);
  DrawGripper(&dc, window);
}

void CControlBar::EraseNonClientFace(CDC* pDC, CRect& rcWindow, CPoint) {
  pDC->FillSolidRect(&rcWindow, ::GetSysColor(COLOR_BTNFACE));
  DrawBorders(pDC, rcWindow);
}

void CControlBar::OnNcPaint() { EraseNonClient(); }

void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  CRect rect(0, 0, 0, 0);
  CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  RECT& r = lpncsp->rgrc[0];
  r.left += rect.left;
  r.top += rect.top;
  r.right += rect.right;
  r.bottom += rect.bottom;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}

// The borders and the gripper answer as client area, so a press on them
// starts a drag.
LRESULT CControlBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pDockContext && OnToolHitTest(point, nullptr) == -1) {
    CPoint screen = point;
    ClientToScreen(&screen);
    m_pDockContext->StartDrag(screen);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_pDockContext && OnToolHitTest(point, nullptr) == -1) {
    m_pDockContext->ToggleDocking();
    return;
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (!pTarget || !m_hWnd) return;
  CCmdUI state;
  for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    UINT id = static_cast<UINT>(::GetDlgCtrlID(h));
    if (id == 0 || id == 0xFFFF) continue;
    state.m_nID = id;
    state.m_pOther = CWnd::FromHandle(h);
    UINT code = static_cast<UINT>(::SendMessageW(h, WM_GETDLGCODE, 0, 0));
    bool push = (code & DLGC_BUTTON) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    state.DoUpdate(pTarget, bDisableIfNoHndler && push);
  }
}
