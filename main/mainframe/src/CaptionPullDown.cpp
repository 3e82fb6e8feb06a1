#include "CaptionPullDown.h"

#include "GdiPlus.h"

BEGIN_MESSAGE_MAP(CCaptionPullDown, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CCaptionPullDown::CCaptionPullDown(CWnd* pTarget) : m_pTarget(pTarget) {}

CCaptionPullDown::~CCaptionPullDown() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

bool CCaptionPullDown::CreatePullDown(CWnd* pParent) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr);
  return CreateEx(WS_EX_TOOLWINDOW, cls, u"", WS_POPUP, 0, 0, 0, 0, pParent ? pParent->m_hWnd : nullptr, nullptr) !=
         FALSE;
}

CNCButton* CCaptionPullDown::NewButton() {
  m_aOwned.emplace_back();
  return &m_aOwned.back();
}

void CCaptionPullDown::Clear() {
  m_aButtons.clear();
  m_aOwned.clear();
  m_pHover = nullptr;
  m_sizeItems = CSize(0, 0);
}

void CCaptionPullDown::SetButtons(const std::vector<CNCButton*>& aButtons, const CRect& rcScreen) {
  m_aButtons = aButtons;
  m_pHover = nullptr;
  if (m_hWnd)
    SetWindowPos(nullptr, rcScreen.left, rcScreen.top, rcScreen.Width(), rcScreen.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCaptionPullDown::AddItemSize(const CSize& size) {
  m_sizeItems.cx = std::max(m_sizeItems.cx, size.cx);
  m_sizeItems.cy += size.cy;
}

void CCaptionPullDown::HideChain() {
  for (CNCButton* b : m_aButtons)
    if (CWnd* child = b->GetChildMenu(); child && child->m_hWnd && child->IsWindowVisible())
      static_cast<CCaptionPullDown*>(child)->HideChain();
  if (m_hWnd) ShowWindow(SW_HIDE);
  CWnd* parent = m_hWnd ? CWnd::FromHandle(::GetParent(m_hWnd)) : nullptr;
  if (auto* up = dynamic_cast<CCaptionPullDown*>(parent); up && up->IsWindowVisible()) {
    up->ShowWindow(SW_HIDE);
    up->HideChain();
  }
}

CNCButton* CCaptionPullDown::ButtonAt(CPoint pt) {
  for (CNCButton* b : m_aButtons)
    if (b->PtInButton(pt)) return b;
  return nullptr;
}

void CCaptionPullDown::DrawButtons(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, RGB(32, 32, 36));
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  for (CNCButton* b : m_aButtons) b->DrawButton(&g);
}

void CCaptionPullDown::OnPaint() {
  CPaintDC dc(this);
  DrawButtons(&dc);
}

BOOL CCaptionPullDown::OnEraseBkgnd(CDC*) { return TRUE; }

void CCaptionPullDown::ShowChildOf(CNCButton* pButton) {
  for (CNCButton* b : m_aButtons) {
    CWnd* child = b->GetChildMenu();
    if (!child || !child->m_hWnd) continue;
    if (b == pButton) {
      child->ShowWindow(SW_SHOWNOACTIVATE);
    } else if (child->IsWindowVisible()) {
      static_cast<CCaptionPullDown*>(child)->HideChain();
      ShowWindow(SW_SHOWNOACTIVATE);  // the chain hid this one too
    }
  }
}

void CCaptionPullDown::OnMouseMove(UINT, CPoint point) {
  CNCButton* now = ButtonAt(point);
  if (now == m_pHover) return;
  if (m_pHover) m_pHover->MouseLeave(FALSE);
  if (now) now->MouseHover(FALSE);
  m_pHover = now;
  ShowChildOf(now);
  Invalidate(FALSE);
}

void CCaptionPullDown::OnLButtonDown(UINT, CPoint point) {
  if (CNCButton* b = ButtonAt(point)) {
    b->LButtonDown(FALSE);
    Invalidate(FALSE);
  }
}

void CCaptionPullDown::OnLButtonUp(UINT, CPoint point) {
  CNCButton* b = ButtonAt(point);
  if (!b) return;
  if (b->GetChildMenu()) {
    ShowChildOf(b);
    return;
  }
  b->LButtonUp(FALSE);  // the button posts its command to this window
  Invalidate(FALSE);
}

BOOL CCaptionPullDown::OnCommand(WPARAM wParam, LPARAM) {
  HideChain();
  if (m_pTarget && m_pTarget->m_hWnd) m_pTarget->PostMessage(WM_COMMAND, LOWORD(wParam), 0);
  return TRUE;
}
