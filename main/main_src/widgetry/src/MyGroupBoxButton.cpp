#include "MyGroupBoxButton.h"

BEGIN_MESSAGE_MAP(CMyGroupBoxButton, CButton)
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

LRESULT CMyGroupBoxButton::OnNcHitTest(CPoint point) {
  CPoint pt = point;
  ScreenToClient(&pt);
  CRect client;
  GetClientRect(&client);
  CRect inner = client;
  inner.DeflateRect(4, 4);
  // the bottom band (and its corners) sizes the box
  if (!inner.PtInRect(pt) && pt.y >= client.bottom - 8) return HTBOTTOM;
  return CButton::OnNcHitTest(point);
}

void CMyGroupBoxButton::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  // armed by a press on the band, not by the pointer passing over it
  if (nHitTest == HTBOTTOM) m_bResizing = TRUE;
  CButton::OnNcLButtonDown(nHitTest, point);
}

void CMyGroupBoxButton::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  CButton::OnWindowPosChanging(lpwndpos);
  if (!m_bResizing) return;
  m_bResizing = FALSE;
  if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, kMsgResized, m_nRegisteredId, 0);
}
