#include "WndRectButton.h"

BEGIN_MESSAGE_MAP(CRectButtonWndSimpleImpl, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_CANCELMODE()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

bool CRectButtonWndSimpleImpl::RequestMouseCapture(CWndRectButton* pBtn) {
  if (!pBtn) return false;
  m_pCaptureBtn = pBtn;
  SetCapture();
  return true;
}

bool CRectButtonWndSimpleImpl::ReleaseMouseCapture(CWndRectButton* pBtn) {
  if (!pBtn || m_pCaptureBtn != pBtn) return false;
  m_pCaptureBtn = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  return true;
}

void CRectButtonWndSimpleImpl::OnDraw(CDC& dc) {
  BtnList btns;
  GetAllBtns(btns);
  for (auto it = btns.rbegin(); it != btns.rend(); ++it)
    if (*it && (*it)->GetBtnRect().Width() > 0) (*it)->Draw(dc);
}

CWndRectButton* CRectButtonWndSimpleImpl::ButtonAt(CPoint point) {
  BtnList btns;
  GetAllBtns(btns);
  for (CWndRectButton* b : btns)
    if (b && b->IsEnable() && b->GetBtnRect().PtInRect(point)) return b;
  return nullptr;
}

INT_PTR CRectButtonWndSimpleImpl::OnToolHitTest(CPoint point, TOOLINFO* pTI) {
  if (!pTI) return -1;
  BtnList btns;
  GetAllBtns(btns);
  for (size_t i = 0; i < btns.size(); ++i) {
    CWndRectButton* b = btns[i];
    if (!b || !b->GetBtnRect().PtInRect(point) || b->GetBtnTip().IsEmpty()) continue;
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(i);
    pTI->rect = b->GetBtnRect();
    pTI->lpszText = LPSTR_TEXTCALLBACKW;
    pTI->uFlags = 0;
    return static_cast<INT_PTR>(i);
  }
  return -1;
}

LRESULT CRectButtonWndSimpleImpl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && ::IsWindow(m_tip.m_hWnd)) {
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    const INT_PTR tool = message == WM_MOUSEMOVE ? OnToolHitTest(pt, &ti) : m_iTipTool;
    if (tool != m_iTipTool) {
      if (m_iTipTool >= 0) m_tip.DelTool(this, static_cast<UINT_PTR>(m_iTipTool));
      m_iTipTool = tool;
      if (tool >= 0) m_tip.AddTool(this, LPSTR_TEXTCALLBACKW, &ti.rect, static_cast<UINT_PTR>(tool));
    }
    MSG msg{m_hWnd, message, wParam, lParam, 0, {pt.x, pt.y}};
    m_tip.RelayEvent(&msg);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

int CRectButtonWndSimpleImpl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_tip.Create(this);
  return 0;
}

void CRectButtonWndSimpleImpl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcBtnLayout(FALSE);
}

void CRectButtonWndSimpleImpl::OnPaint() {
  CPaintDC dc(this);
  OnDraw(dc);
}

void CRectButtonWndSimpleImpl::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd::OnMouseMove(nFlags, point);
  if (m_pCaptureBtn) {
    m_pCaptureBtn->OnMouseMove(nFlags, point);
    return;
  }
  CWndRectButton* hit = nullptr;
  BtnList btns;
  GetAllBtns(btns);
  for (CWndRectButton* b : btns)
    if (b && b->GetBtnRect().PtInRect(point) && b->GetBtnState() != EBDS_Disable && !b->IsSeparator()) {
      hit = b;
      break;
    }
  if (m_pFocusBtn && m_pFocusBtn != hit && m_pFocusBtn->IsEnable()) m_pFocusBtn->OnMouseMove(nFlags, CPoint(-1, -1));
  if (hit) hit->OnMouseMove(nFlags, point);
  m_pFocusBtn = hit;
  if (m_pFocusBtn) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

void CRectButtonWndSimpleImpl::OnMouseLeave() {
  if (m_pFocusBtn && m_pFocusBtn->IsEnable()) m_pFocusBtn->OnMouseMove(0, CPoint(-1, -1));
  m_pFocusBtn = nullptr;
  CWnd::OnMouseLeave();
}

void CRectButtonWndSimpleImpl::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDown(nFlags, point);
  if (CWndRectButton* b = m_pCaptureBtn ? m_pCaptureBtn : ButtonAt(point)) b->OnLButtonDown(nFlags, point);
}

void CRectButtonWndSimpleImpl::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  if (CWndRectButton* b = m_pCaptureBtn ? m_pCaptureBtn : ButtonAt(point)) b->OnLButtonUp(nFlags, point);
}

void CRectButtonWndSimpleImpl::OnRButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnRButtonUp(nFlags, point);
  if (CWndRectButton* b = ButtonAt(point)) b->OnRButtonUp(nFlags, point);
}

void CRectButtonWndSimpleImpl::ReleaseAll() {
  // the release of the capture below comes back here as a capture change
  if (m_bReleasing) return;
  m_bReleasing = true;
  if (CWndRectButton* b = m_pCaptureBtn ? m_pCaptureBtn : ButtonAt(CPoint(-1, -1))) b->OnLButtonUp(0, CPoint(-1, -1));
  if (m_pCaptureBtn) ReleaseMouseCapture(m_pCaptureBtn);
  m_bReleasing = false;
}

void CRectButtonWndSimpleImpl::OnCancelMode() {
  CWnd::OnCancelMode();
  ReleaseAll();
}

void CRectButtonWndSimpleImpl::OnCaptureChanged(CWnd* pWnd) {
  CWnd::OnCaptureChanged(pWnd);
  ReleaseAll();
}

LRESULT CRectButtonWndSimpleImpl::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  CWnd* owner = GetOwner();
  CFrameWnd* frame = owner && owner->IsFrameWnd() ? reinterpret_cast<CFrameWnd*>(owner) : GetParentFrame();
  OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
  return 0;
}

BOOL CRectButtonWndSimpleImpl::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
  BtnList btns;
  GetAllBtns(btns);
  const UINT_PTR index = info->hdr.idFrom;
  CString tip;
  if (index < btns.size() && btns[index]) tip = btns[index]->GetBtnTip();
  const int n = std::min(tip.GetLength(), 79);
  for (int i = 0; i < n; ++i) info->szText[i] = tip[i];
  info->szText[n] = 0;
  info->lpszText = info->szText;
  *pResult = 0;
  return TRUE;
}
