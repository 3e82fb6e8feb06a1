#include "MyStatic.h"

IMPLEMENT_DYNAMIC(CMyStatic, CStatic)

BEGIN_MESSAGE_MAP(CMyStatic, CStatic)
ON_WM_NCHITTEST()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

COLORREF CMyStatic::t_unvclr = 0xFF0000;

namespace {

HCURSOR HandCursor() {
  static HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
  return hand;
}

void UnderlinedCopy(CFont& out, CFont* from, BOOL bUnderline) {
  LOGFONTW lf{};
  if (from && from->GetSafeHandle())
    from->GetLogFont(&lf);
  else
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfUnderline = bUnderline ? 1 : 0;
  out.DeleteObject();
  out.CreateFontIndirect(&lf);
}

}  // namespace

void CMyStatic::SetUnderline(BOOL bUnderline) {
  if (!::IsWindow(m_hWnd)) return;
  CFont replacement;
  UnderlinedCopy(replacement, GetFont(), bUnderline);
  SetFont(&replacement, TRUE);
  m_font.DeleteObject();
  m_font.Attach(replacement.Detach());
}

LRESULT CMyStatic::OnNcHitTest(CPoint) { return HTCLIENT; }

BOOL CMyStatic::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(HandCursor());
  return TRUE;
}

void CMyStatic::OnLButtonDown(UINT nFlags, CPoint point) { CStatic::OnLButtonDown(nFlags, point); }

HBRUSH CMyStatic::CtlColor(CDC* pDC, UINT) {
  if ((GetStyle() & 0xFF) > SS_RIGHT) return nullptr;
  if (!m_font.GetSafeHandle()) UnderlinedCopy(m_font, GetFont(), TRUE);
  pDC->SelectObject(&m_font);
  pDC->SetTextColor(t_unvclr);
  pDC->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
