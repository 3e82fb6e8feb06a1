// CMyControlBar and CMyContainerBar: sizes in each layout mode, the top-edge
// resize, maximising inside an MDI frame, and the held windows of the
// container.
#include "MyControlBar.h"

#include "DockingSizes.h"
#include "MDIFrameWnd.h"

IMPLEMENT_DYNAMIC(CMyControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CMyControlBar, CControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {
constexpr DWORD kBarStyleBits = 0x0000FFFF | 0x00400000;
}  // namespace

CMyControlBar::CMyControlBar() = default;
CMyControlBar::~CMyControlBar() = default;

BOOL CMyControlBar::Create(LPCTSTR lpszTitle, DWORD dwStyle, CWnd* pParentWnd, UINT nID) {
  if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
  m_dwStyle = dwStyle & kBarStyleBits;
  if (!CWnd::CreateEx(0, BarClass(), lpszTitle, (dwStyle & ~kBarStyleBits) | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd,
                      nID))
    return FALSE;
  MakeDockContext();
  return TRUE;
}

void CMyControlBar::MakeDockContext() {
  if (dynamic_cast<CMyDockContext*>(m_pDockContext)) return;
  delete m_pDockContext;
  m_pDockContext = new CMyDockContext(this);
}

int CMyControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CControlBar::OnCreate(lpcs) == -1) return -1;
  MakeDockContext();
  return 0;
}

void CMyControlBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  m_rcSizeHint = CRect(0, 0, 50, cy);
}

void CMyControlBar::OnPaint() { CPaintDC dc(this); }

BOOL CMyControlBar::OnEraseBkgnd(CDC*) { return TRUE; }

CSize CMyControlBar::GetCurrentSize() const {
  if (!m_hWnd) return m_szDefault;
  CRect r;
  GetClientRect(&r);
  return r.Size();
}

void CMyControlBar::SetNewSize(CSize size) {
  if (size.cx < 0 || size.cy < 0) return;
  if (!m_hWnd) {
    m_szDefault = size;
    return;
  }
  if (IsFloating()) {
    m_iFloatWidth = m_iCommitWidth = size.cx;
    m_iFloatHeight = m_iCommitHeight = size.cy;
  } else {
    m_iDockWidth = size.cx;
    m_iDockHeight = m_iCommitHeight = size.cy;
  }
  if (!IsWindowVisible()) return;
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  if (m_pDockSite) m_pDockSite->RecalcLayout();
}

CMDIFrameWnd* CMyControlBar::GetParentMDIFrame() const {
  for (CWnd* w = m_hWnd ? GetParent() : nullptr; w; w = w->GetParent())
    if (w->IsFrameWnd() && w->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return static_cast<CMDIFrameWnd*>(w);
  if (m_pDockSite && m_pDockSite->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return static_cast<CMDIFrameWnd*>(m_pDockSite);
  return nullptr;
}

BOOL CMyControlBar::IsMaximized() const { return GetParentMDIFrame() && m_szSaved.cy > 0; }

BOOL CMyControlBar::Maximize() {
  CMDIFrameWnd* mdi = GetParentMDIFrame();
  if (!mdi || IsFloating()) return FALSE;
  CRect client(0, 0, 0, 0);
  if (mdi->m_hWndMDIClient)
    ::GetClientRect(mdi->m_hWndMDIClient, &client);
  else
    mdi->GetClientRect(&client);
  if (client.Height() <= 0) return FALSE;
  // the window's size, which the layout gives back (the client one is less its borders)
  if (!IsMaximized()) {
    CRect w;
    GetWindowRect(&w);
    m_szSaved = w.Size();
  }
  if (!IsWindowVisible() && m_pDockSite) m_pDockSite->ShowControlBar(this, TRUE, FALSE);
  SetNewSize(CSize(GetCurrentSize().cx, 32767));
  return TRUE;
}

BOOL CMyControlBar::RestoreSize() {
  BOOL done = FALSE;
  if (m_hWnd && !IsWindowVisible() && m_pDockSite) {
    m_pDockSite->ShowControlBar(this, TRUE, FALSE);
    done = TRUE;
  }
  if (GetParentMDIFrame() && IsMaximized()) {
    const int height = m_szSaved.cy;
    m_szSaved = CSize(-1, -1);
    SetNewSize(CSize(GetCurrentSize().cx, height));
    done = TRUE;
  }
  return done;
}

BOOL CMyControlBar::Minimize() {
  if (!m_pDockSite) return FALSE;
  m_pDockSite->ShowControlBar(this, FALSE, FALSE);
  return TRUE;
}

BOOL CMyControlBar::IsMinimized() const { return m_pDockSite && m_hWnd && !IsWindowVisible(); }

void CMyControlBar::ToggleMyDock() {
  if (!m_pDockContext) return;
  if (!IsFloating() && IsMaximized()) return;
  if (!IsFloating() && (m_pDockContext->m_ptMRUFloatPos.x < 0 || m_pDockContext->m_ptMRUFloatPos.y < 0)) {
    // the first float: the default size centred on the top-level frame
    m_pDockContext->m_ptMRUFloatPos = docking::CentredFloatPos(*this, m_szDefault);
  }
  m_pDockContext->ToggleDocking();
}

void CMyControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

bool CMyControlBar::PtInResizeSep(CPoint ptWindow) const { return docking::PtInResizeSep(*this, ptWindow); }

BOOL CMyControlBar::PreTranslateMessage(MSG* pMsg) {
  if (!MaximizedInMDI() && docking::PreTranslate(*this, pMsg, m_hPrevCursor)) return TRUE;
  return CControlBar::PreTranslateMessage(pMsg);
}

BOOL CMyControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect w;
  GetWindowRect(&w);
  pt.Offset(-w.left, -w.top);
  if (!MaximizedInMDI() && PtInResizeSep(pt)) return TRUE;
  return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CMyControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (!IsFloating() && OnToolHitTest(point, nullptr) == -1) {
    ToggleMyDock();
    return;
  }
  CControlBar::OnLButtonDblClk(nFlags, point);
}

CSize CMyControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  return docking::FixedLayout(bStretch, bHorz, m_szDefault, docking::FrameWidth(*this));
}

CSize CMyControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  if (nMode & LM_STRETCH) return CalcFixedLayout(TRUE, (nMode & LM_HORZ) != 0);
  const docking::Sizes sizes{m_iFloatWidth, m_iFloatHeight, m_iCommitWidth, m_iCommitHeight, m_iDockHeight};
  docking::Frame frame;
  frame.defaultSize = m_szDefault;
  frame.frameWidth = docking::FrameWidth(*this);
  frame.topFrameWidth = docking::TopFrameWidth(*this);
  frame.fixedHeight = m_bFixedHeight ? &m_iFixedHeight : nullptr;
  return docking::DynamicLayout(sizes, nLength, nMode, IsFloating() != FALSE, frame);
}

// ---- the container bar -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMyContainerBar, CMyControlBar)

BEGIN_MESSAGE_MAP(CMyContainerBar, CMyControlBar)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMyContainerBar::CMyContainerBar() {
  // bars of this family draw no borders of their own
  afxData.cxBorder2 = 0;
  afxData.cyBorder2 = 0;
}

CMyContainerBar::~CMyContainerBar() = default;

void CMyContainerBar::PlaceWindow(CWnd* pWnd) {
  if (!m_hWnd || !pWnd || !::IsWindow(pWnd->m_hWnd)) return;
  CRect c;
  GetClientRect(&c);
  if (!(m_dwStyle & CBRS_FLOATING)) c.top += 1;
  if (c.bottom < c.top) c.bottom = c.top;
  pWnd->SetWindowPos(nullptr, c.left, c.top, c.Width(), c.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMyContainerBar::AddWin(CWnd* pWnd) {
  if (!pWnd) return;
  if (pWnd->m_hWnd) pWnd->ShowWindow(SW_HIDE);
  bool held = false;
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i) held = held || m_aWnds[i] == pWnd;
  if (!held) m_aWnds.Add(pWnd);
  if (!m_hWnd || !pWnd->m_hWnd) return;
  pWnd->SetParent(this);
  const LRESULT cues = SendMessage(WM_QUERYUISTATE, 0, 0);
  const WPARAM change = (static_cast<WPARAM>(cues) << 16) + 1;
  SendMessage(WM_CHANGEUISTATE, change, 0);
  pWnd->SendMessage(WM_CHANGEUISTATE, change, 0);
  PlaceWindow(pWnd);
}

void CMyContainerBar::RemoveWin(CWnd* pWnd) {
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i) {
    if (m_aWnds[i] != pWnd) continue;
    if (m_iCurWin == static_cast<int>(i))
      m_iCurWin = -1;
    else if (m_iCurWin > static_cast<int>(i))
      --m_iCurWin;
    m_aWnds.RemoveAt(i);
    return;
  }
}

int CMyContainerBar::SetCurWin(CWnd* pWnd) {
  if (!pWnd) {
    for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i)
      if (m_aWnds[i]->m_hWnd) m_aWnds[i]->ShowWindow(SW_HIDE);
    m_iCurWin = -1;
    return -1;
  }
  int index = -1;
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i)
    if (m_aWnds[i] == pWnd) index = static_cast<int>(i);
  if (index < 0) return -1;
  CWnd* before = GetCurWin();
  if (pWnd->m_hWnd) {
    PlaceWindow(pWnd);
    pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  }
  if (before && before != pWnd && before->m_hWnd) before->ShowWindow(SW_HIDE);
  m_iCurWin = index;
  return index;
}

CWnd* CMyContainerBar::GetCurWin() const {
  return m_iCurWin >= 0 && m_iCurWin < m_aWnds.GetSize() ? m_aWnds[m_iCurWin] : nullptr;
}

void CMyContainerBar::GetSubWndPtrs(CArray<CWnd*>& aWnds) const {
  aWnds.RemoveAll();
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i) aWnds.Add(m_aWnds[i]);
}

int CMyContainerBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMyControlBar::OnCreate(lpcs) == -1) return -1;
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i)
    if (m_aWnds[i]->m_hWnd) m_aWnds[i]->SetParent(this);
  return 0;
}

void CMyContainerBar::OnSize(UINT nType, int cx, int cy) {
  CMyControlBar::OnSize(nType, cx, cy);
  for (INT_PTR i = 0; i < m_aWnds.GetSize(); ++i) PlaceWindow(m_aWnds[i]);
}

void CMyContainerBar::OnPaint() {
  CPaintDC dc(this);
  CRect c;
  GetClientRect(&c);
  const COLORREF lines[] = {0x00625959, 0x00FFFFFF, 0x00EBEBEB, 0x00969696};
  for (int i = 0; i < 4; ++i) dc.FillSolidRect(c.left, c.top + i, c.Width(), 1, lines[i]);
}

BOOL CMyContainerBar::OnEraseBkgnd(CDC* pDC) {
  if (GetCurWin()) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}
