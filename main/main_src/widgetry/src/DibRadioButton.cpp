/*
 * Implements an owner-drawn radio button whose picture is a cell of a PNG strip and which keeps
 * its checked state itself. The owner-draw type has no radio logic of its own, so BM_SETCHECK and
 * BM_GETCHECK are answered from m_bChecked, and the rest of the group is unchecked by posting
 * kMsgUnCheck. Mouse and check handlers choose m_nCell, the cell to draw, and invalidate;
 * m_nRestCell is the cell to go back to when the pointer leaves. DrawButton does the painting.
 */
#include "DibRadioButton.h"

#include "ControlPictures.h"
#include "ImageHelper.h"
#include "ParentBackground.h"


BEGIN_MESSAGE_MAP(CDibRadioButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_CTLCOLOR_REFLECT()
ON_MESSAGE(BM_SETCHECK, OnSetCheck)
ON_MESSAGE(BM_GETCHECK, OnGetCheck)
ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
ON_MESSAGE(kMsgUnCheck, OnUnCheck)
END_MESSAGE_MAP()

CDibRadioButton::~CDibRadioButton() { delete m_pStrip; }

BOOL CDibRadioButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Whatever the low four bits were, they end up as 9: 0xF loses 6 and stays 9, and 0 gains 9.
  dwStyle = (dwStyle & ~0x6u) | 0x9u;  // an automatic radio button
  return CButton::Create(lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// Check state and button type have to be read before ModifyStyle, which replaces the type with
// owner-draw.
void CDibRadioButton::PreSubclassWindow() {
  GetWindowText(m_StrText);
  // Asks the system's button directly, since OnGetCheck would answer from m_bChecked, which is
  // just being set.
  m_bChecked = static_cast<BOOL>(CButton::DefWindowProc(BM_GETCHECK, 0, 0)) == BST_CHECKED;
  const DWORD word = GetStyle() & 0xFFFF;
  // The whole low word is compared, so a further BS_ flag in it makes this false, and clicks and
  // the space key then do not check the button here.
  m_bAutoRadio = word == 9 || word == 13;
  // Cells of a set: 0 checked, 1 unchecked, 2 and 3 the same under the pointer, 4 pressed, 5
  // disabled, 6 the mark laid over 5.
  m_nCell = m_nRestCell = m_bChecked ? 0 : 1;
  if (!m_font.GetSafeHandle()) {
    LOGFONTW lf{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    m_font.CreateFontIndirect(&lf);
  }
  RegisterControlPictures();
  SetRadioBitmap(kStripId);
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
}

BOOL CDibRadioButton::SetRadioBitmap(UINT nPngId) {
  Gdiplus::Image* image = nullptr;
  if (!ImageFromIDResource(AfxFindResourceHandle(MAKEINTRESOURCEW(nPngId), u"PNG"), nPngId, u"PNG", image))
    return FALSE;
  // The old strip is deleted after the new one has loaded, so a failed load keeps the old picture.
  delete m_pStrip;
  m_pStrip = image;
  return TRUE;
}

// Starts from the current font so that weight and character set survive. At most 31 characters of
// the face are copied, which leaves a terminator, and a null face gives an empty name.
void CDibRadioButton::SetTextFont(int nHeight, LPCTSTR lpszFace, BOOL bRedraw) {
  LOGFONTW lf{};
  if (m_font.GetSafeHandle()) m_font.GetLogFont(&lf);
  lf.lfHeight = -nHeight;
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
  for (int i = 0; i < 31 && lpszFace && lpszFace[i]; ++i) lf.lfFaceName[i] = lpszFace[i];
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  if (bRedraw && ::IsWindow(m_hWnd)) Invalidate();
}

void CDibRadioButton::InvalidateThumbRect() {
  CRect rc;
  GetClientRect(&rc);
  const int y = (rc.Height() - kCell) / 2;
  CRect cell(0, y, kCell, y + kCell);
  InvalidateRect(&cell, FALSE);
}

void CDibRadioButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  DrawButton(CDC::FromHandle(lpDIS->hDC), CRect(lpDIS->rcItem), lpDIS->itemState);
}

void CDibRadioButton::DrawButton(CDC* pDC, const CRect& rc, UINT nState) {
  // a window lower than a cell draws its cell from the top
  const int y = rc.Height() >= kCell ? (rc.Height() - kCell) / 2 : 0;
  m_bDisabled = (nState & ODS_DISABLED) != 0;
  if (m_bDisabled) m_nCell = 5;
  if (m_bTransparent)
    DrawParentBackground(this, pDC);
  else
    pDC->FillSolidRect(&rc, m_clrBack);
  if (m_pStrip) {
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    const Gdiplus::Rect dest(0, y, kCell, kCell);
    // Sets lie side by side in the strip: with 7 cells per set, cell 2 of set 1 is 1 * 7 + 2 = 9,
    // and its picture starts at 9 * kCell.
    const int cell = m_nSetIndex * m_nCellsPerSet + m_nCell;
    g.DrawImage(m_pStrip, dest, cell * kCell, 0, kCell, kCell, Gdiplus::UnitPixel);
    if (m_bDisabled && m_bChecked)
      g.DrawImage(m_pStrip, dest, (m_nSetIndex * m_nCellsPerSet + 6) * kCell, 0, kCell, kCell, Gdiplus::UnitPixel);
  }
  CFont* old = pDC->SelectObject(&m_font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_bDisabled ? 0xC8C8C8 : m_clrText);
  CRect text(m_nGap + kCell, y, rc.right, rc.bottom);
  pDC->DrawText(m_StrText, &text, DT_LEFT | DT_TOP | DT_SINGLELINE);
  pDC->SelectObject(old);
}

void CDibRadioButton::Check(BOOL bCheck) { SendMessage(BM_SETCHECK, bCheck ? BST_CHECKED : BST_UNCHECKED); }

void CDibRadioButton::OnMouseMove(UINT nFlags, CPoint point) {
  // One request covers the whole stay of the pointer; OnMouseLeave clears the flag so that the
  // next entry asks again.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, m_hWnd, HOVER_DEFAULT};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CDibRadioButton::OnMouseHover(UINT, CPoint) {
  m_bHover = TRUE;
  m_nCell = m_bChecked ? 2 : 3;
  Invalidate(FALSE);
}

void CDibRadioButton::OnMouseLeave() {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  m_nCell = m_nRestCell;
  Invalidate(FALSE);
}

void CDibRadioButton::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bFocused = TRUE;
  m_bPressed = TRUE;
  m_nCell = 4;
  CButton::OnLButtonDown(nFlags, point);
  Invalidate(FALSE);
}

void CDibRadioButton::OnLButtonUp(UINT nFlags, CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  // The base call may notify the parent, whose handler can move the focus, which clears
  // m_bPressed, or destroy the window. The flag and rectangle are therefore taken first and the
  // window is checked afterwards.
  const BOOL wasPressed = m_bPressed;
  CButton::OnLButtonUp(nFlags, point);
  if (!::IsWindow(m_hWnd)) return;
  if (wasPressed && m_bAutoRadio && rc.PtInRect(point)) {
    Check(TRUE);
    // Check has just set cell 0, but the pointer is still over the button, so the hover cell
    // replaces it; cell 0 stays as the rest cell.
    m_nCell = 2;
    m_nRestCell = 0;
  }
  m_bPressed = FALSE;
  Invalidate(FALSE);
}

void CDibRadioButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_SPACE && m_bAutoRadio) {
    Check(TRUE);
    Invalidate(FALSE);
    return;
  }
  CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDibRadioButton::OnSetFocus(CWnd* pOldWnd) {
  CButton::OnSetFocus(pOldWnd);
  m_bFocused = TRUE;
  m_clrTextBack = m_clrFocusTextBack;
  m_clrText = m_clrFocusText;
  Invalidate(FALSE);
}

void CDibRadioButton::OnKillFocus(CWnd* pNewWnd) {
  CButton::OnKillFocus(pNewWnd);
  // Losing the focus in the middle of a press ends the press, so the capture must not outlive it.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bPressed = m_bFocused = m_bHover = FALSE;
  m_clrText = m_clrOriginalText;
  m_clrTextBack = m_clrBack;
  Invalidate(FALSE);
}

HBRUSH CDibRadioButton::CtlColor(CDC* pDC, UINT) {
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  pDC->SelectObject(&m_font);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CDibRadioButton::OnSetCheck(WPARAM wParam, LPARAM) {
  if (wParam) {
    m_bChecked = TRUE;
    m_nCell = m_nRestCell = 0;
    // the others of the dialog group are told to uncheck
    if (HWND parent = ::GetParent(m_hWnd)) {
      // The group search wraps round, so reaching this button again ends the loop. A button alone
      // in its group gets itself back at once.
      for (HWND h = ::GetNextDlgGroupItem(parent, m_hWnd, FALSE); h && h != m_hWnd;
           h = ::GetNextDlgGroupItem(parent, h, FALSE))
        ::PostMessageW(h, kMsgUnCheck, 0, 0);
    }
  } else {
    m_bChecked = FALSE;
    m_nCell = m_nRestCell = 1;
  }
  Invalidate(FALSE);
  return 0;
}

LRESULT CDibRadioButton::OnGetCheck(WPARAM, LPARAM) { return m_bChecked ? BST_CHECKED : BST_UNCHECKED; }

// Dialogs send BM_SETSTYLE when the default button changes; putting owner-draw back into the type
// bits keeps DrawItem being called.
LRESULT CDibRadioButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lParam);
}

// Changes just this button and tells no others, so a group message is not passed round again.
LRESULT CDibRadioButton::OnUnCheck(WPARAM, LPARAM) {
  if (m_bChecked) {
    m_bChecked = FALSE;
    m_nCell = m_nRestCell = 1;
    Invalidate(FALSE);
  }
  return 0;
}
