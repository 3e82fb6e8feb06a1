#include "SwitchEx.h"

IMPLEMENT_DYNCREATE(CSwitchEx, CWnd)

CSwitchEx::CSwitchEx() {
  WNDCLASSW wc{};
  if (::GetClassInfoW(AfxGetInstanceHandle(), kClassName, &wc)) return;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
  wc.lpszClassName = kClassName;
  ::RegisterClassW(&wc);
}

BOOL CSwitchEx::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       int iValue, CCreateContext* pContext) {
  m_iValue = iValue;
  return CWnd::Create(kClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}
