/*
 * Colours an edit control from the skin and draws its border by focus and enabled state. The
 * constructor copies the skin's colours, the setters replace them, and CtlColor and OnNcPaint read
 * them at each paint. The setters do not repaint.
 */
#include "CustomEdit.h"

#include "SkinManager.h"

IMPLEMENT_DYNAMIC(CCustomEdit, CEdit)

BEGIN_MESSAGE_MAP(CCustomEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_NCPAINT()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CCustomEdit::CCustomEdit() {
  const CSkinManager& skin = CSkinManager::Ins();
  auto take = [&](E_SkinOneColor id, COLORREF& out) {
    unsigned long c = out;
    // A colour the skin lacks leaves the member's initial value in place.
    if (skin.GetOneColor(id, c)) out = static_cast<COLORREF>(c);
  };
  take(15, m_clrBk);
  take(16, m_clrBkDisabled);
  take(17, m_clrText);
  take(18, m_clrTextDisabled);
  take(14, m_clrFrameFocused);
  take(13, m_clrFrameNormal);
}

void CCustomEdit::SetFrameColor(COLORREF clrFocused, COLORREF clrNormal) {
  m_clrFrameFocused = clrFocused;
  m_clrFrameNormal = clrNormal;
}

void CCustomEdit::SetTextColor(COLORREF clrEnabled, COLORREF clrDisabled) {
  m_clrText = clrEnabled;
  m_clrTextDisabled = clrDisabled;
}

void CCustomEdit::SetBkgndColor(COLORREF clrBackground) { m_clrBk = clrBackground; }

HBRUSH CCustomEdit::CtlColor(CDC* pDC, UINT) {
  const bool enabled = IsWindowEnabled();
  const COLORREF bk = enabled ? m_clrBk : m_clrBkDisabled;
  // The brush is a member because Windows uses it after this returns. The old one is deleted
  // first, as a CBrush that still holds a handle can't take another.
  m_brBk.DeleteObject();
  m_brBk.CreateSolidBrush(bk);
  pDC->SetTextColor(enabled ? m_clrText : m_clrTextDisabled);
  pDC->SetBkColor(bk);
  return static_cast<HBRUSH>(m_brBk.GetSafeHandle());
}

void CCustomEdit::OnNcPaint() {
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(&rc);
  rc.OffsetRect(-rc.left, -rc.top);
  CBrush outer(m_bFocus ? m_clrFrameFocused : m_clrFrameNormal);
  dc.FrameRect(&rc, &outer);
  // The second ring has the background colour, so it blends into the text area and the border
  // looks one pixel wide.
  rc.DeflateRect(1, 1);
  CBrush inner(IsWindowEnabled() ? m_clrBk : m_clrBkDisabled);
  dc.FrameRect(&rc, &inner);
}

void CCustomEdit::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  m_bFocus = TRUE;
  // RDW_FRAME is what brings WM_NCPAINT, and with it the new border colour; m_bFocus must be set
  // before.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

void CCustomEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  m_bFocus = FALSE;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}
