/*
 * Turns a static control into an owner-drawn one that can show its parent's background and use its
 * own font. PreSubclassWindow saves the original style, and DrawItem later takes the text
 * alignment from it. DrawItem builds background and text in a CStaticSwapDC and copies the
 * finished picture to the screen in one step, which avoids flicker.
 */
#include "DlgStatic.h"

#include "ParentBackground.h"

IMPLEMENT_DYNAMIC(CDlgStatic, CStatic)

BEGIN_MESSAGE_MAP(CDlgStatic, CWnd)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

void CStaticSwapDC::SetUp(CDC* pDC, const CRect& rect) {
  // Setting up a DC that is already in use first frees its bitmap and handle.
  if (m_hDC) Release();
  m_rect = rect;
  if (!pDC) return;
  CreateCompatibleDC(pDC);
  m_bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
  m_pOldBitmap = SelectObject(&m_bitmap);
  // Lets callers draw with the source's coordinates: for a rectangle at (10, 5), logical point
  // (10, 5) is pixel (0, 0) of the bitmap.
  SetWindowOrg(rect.left, rect.top);
  // Starts from what is on the screen, so places left unpainted keep their look when copied back.
  BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), pDC, rect.left, rect.top, SRCCOPY);
}

void CStaticSwapDC::Release() {
  if (!m_hDC) return;
  // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
  SelectObject(m_pOldBitmap);
  m_bitmap.DeleteObject();
  DeleteDC();
  m_pOldBitmap = nullptr;
}

CDlgStatic::CDlgStatic() { m_brBackground.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)); }

CDlgStatic::~CDlgStatic() {
  m_Font.DeleteObject();
  m_brBackground.DeleteObject();
}

void CDlgStatic::PreSubclassWindow() {
  // Read before the type becomes SS_OWNERDRAW, which overwrites the bits that hold SS_CENTER or
  // SS_RIGHT.
  m_dwStyle = GetStyle();
  CStatic::PreSubclassWindow();
  ModifyStyle(SS_TYPEMASK, SS_OWNERDRAW, SWP_FRAMECHANGED);
  Invalidate(TRUE);
}

HBRUSH CDlgStatic::CtlColor(CDC* pDC, UINT) {
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  if (m_Font.GetSafeHandle()) pDC->SelectObject(&m_Font);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// The other attributes in m_lfFont carry over from call to call; height and face alone are
// replaced.
void CDlgStatic::SetTextFont(int nHeight, const char16_t* pszFaceName, int bRedraw) {
  m_Font.DeleteObject();
  m_lfFont.lfHeight = -nHeight;
  std::fill(std::begin(m_lfFont.lfFaceName), std::end(m_lfFont.lfFaceName), u'\0');
  if (pszFaceName)
    for (int i = 0; i < LF_FACESIZE - 1 && pszFaceName[i]; ++i) m_lfFont.lfFaceName[i] = pszFaceName[i];
  if (!m_Font.CreateFontIndirect(&m_lfFont)) m_Font.CreateFontIndirect(&m_lfFont);
  if (bRedraw && ::IsWindow(m_hWnd)) Invalidate(TRUE);
}

void CDlgStatic::DrawTransparentBk(CDC* pDC) { DrawParentBackground(this, pDC); }

void CDlgStatic::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CStaticSwapDC mem(pDC, lpDIS->rcItem);
  CWnd* parent = GetParent();
  // The handler of this message may also set text colour and font on the memory DC, so it has to
  // run before the text is drawn.
  HBRUSH brush =
      parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(
                   WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), reinterpret_cast<LPARAM>(m_hWnd)))
             : static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  CFont* windowFont = GetFont();
  CFont* oldFont = windowFont ? mem.SelectObject(windowFont) : nullptr;
  CString text;
  GetWindowText(text);
  CRect rc;
  GetClientRect(&rc);
  mem.SetBkMode(TRANSPARENT);
  if (m_bTransparent)
    DrawTransparentBk(&mem);
  else if (brush)
    ::FillRect(mem.GetSafeHdc(), &rc, brush);
  // A font from SetTextFont wins over the window's own font.
  if (m_Font.GetSafeHandle())
    mem.SelectObject(&m_Font);
  else if (windowFont)
    mem.SelectObject(windowFont);
  UINT format = DT_SINGLELINE;
  const DWORD type = m_dwStyle & SS_TYPEMASK;
  format |= type == SS_RIGHT ? DT_RIGHT : type == SS_CENTER ? DT_CENTER : DT_LEFT;
  if (m_dwStyle & SS_CENTERIMAGE) format |= DT_VCENTER;
  mem.DrawText(text, &rc, format);
  if (oldFont) mem.SelectObject(oldFont);
  const CRect& r = mem.GetRect();
  pDC->BitBlt(r.left, r.top, r.Width(), r.Height(), &mem, r.left, r.top, SRCCOPY);
}
