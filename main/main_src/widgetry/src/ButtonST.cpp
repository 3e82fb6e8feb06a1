#include "ButtonST.h"

#include "ButtonFace.h"

BEGIN_MESSAGE_MAP(CButtonST, CButton)
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_WM_SYSCOLORCHANGE()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CButtonST::CButtonST() {
  SetDefaultInactiveBgColor();
  SetDefaultInactiveFgColor();
  SetDefaultActiveBgColor();
  SetDefaultActiveFgColor();
}

CButtonST::~CButtonST() {
  if (m_dcBk.GetSafeHdc() && m_pbmpOldBk) m_dcBk.SelectObject(m_pbmpOldBk);
  FreeIcons();
  if (m_hCursor) ::DestroyCursor(m_hCursor);
}

LRESULT CButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // a quick second click is a second press
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::WindowProc(message, wParam, lParam);
}

void CButtonST::PreSubclassWindow() {
  const UINT style = GetButtonStyle();
  m_bIsDefault = (style & BS_DEFPUSHBUTTON) != 0;
  // the style's low word plus owner draw
  ModifyStyle(0, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

void CButtonST::FreeIcons() {
  if (m_hIconOut && m_hIconOut != m_hIconIn) ::DestroyIcon(m_hIconOut);
  if (m_hIconIn) ::DestroyIcon(m_hIconIn);
  m_hIconIn = m_hIconOut = nullptr;
  m_cxIcon = m_cyIcon = 0;
}

void CButtonST::SetIcon(int nIconInId, int nIconOutId) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIconInId), RT_GROUP_ICON);
  auto load = [inst](int id) {
    return id ? static_cast<HICON>(::LoadImageW(inst, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0)) : nullptr;
  };
  SetIcon(load(nIconInId), load(nIconOutId));
}

void CButtonST::SetIcon(HICON hIconIn, HICON hIconOut) {
  FreeIcons();
  m_hIconIn = hIconIn;
  m_hIconOut = hIconOut ? hIconOut : hIconIn;
  ICONINFO info{};
  if (hIconIn && ::GetIconInfo(hIconIn, &info)) {
    m_cxIcon = static_cast<int>(info.xHotspot & 0xFF) * 2;
    m_cyIcon = static_cast<int>(info.yHotspot & 0xFF) * 2;
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
  }
  Repaint(TRUE);
}

BOOL CButtonST::SetBtnCursor(int nCursorId) {
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_hCursor = nullptr;
  if (nCursorId == -1) return TRUE;
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEW(nCursorId), RT_GROUP_CURSOR);
  m_hCursor = static_cast<HCURSOR>(::LoadImageW(inst, MAKEINTRESOURCEW(nCursorId), IMAGE_CURSOR, 0, 0, 0));
  return m_hCursor != nullptr;
}

void CButtonST::SetFlat(BOOL bState) {
  m_bIsFlat = bState;
  Repaint(TRUE);
}

void CButtonST::SetAlign(int nAlign) {
  if (nAlign < ST_ALIGN_HORIZ || nAlign > ST_ALIGN_HORIZ_RIGHT) return;
  m_nAlign = nAlign;
  Repaint(TRUE);
}

void CButtonST::SetShowText(BOOL bShow) {
  m_bShowText = bShow;
  Repaint(TRUE);
}

void CButtonST::DrawBorder(BOOL bEnable) { m_bDrawBorder = bEnable; }

void CButtonST::SetFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint) {
  m_bDrawFlatFocus = bDrawFlatFocus;
  Repaint(bRepaint);
}

void CButtonST::DrawTransparent(BOOL bRepaint) {
  m_bDrawTransparent = TRUE;
  DropBkCopy();
  Repaint(bRepaint);
}

void CButtonST::DropBkCopy() { DropParentBk(m_dcBk, m_bmpBk, m_pbmpOldBk); }

void CButtonST::SetInactiveBgColor(COLORREF crNew, BOOL bRepaint) {
  m_crInactiveBg = crNew;
  Repaint(bRepaint);
}
void CButtonST::SetInactiveFgColor(COLORREF crNew, BOOL bRepaint) {
  m_crInactiveFg = crNew;
  Repaint(bRepaint);
}
void CButtonST::SetActiveBgColor(COLORREF crNew, BOOL bRepaint) {
  m_crActiveBg = crNew;
  Repaint(bRepaint);
}
void CButtonST::SetActiveFgColor(COLORREF crNew, BOOL bRepaint) {
  m_crActiveFg = crNew;
  Repaint(bRepaint);
}
void CButtonST::SetDefaultInactiveBgColor(BOOL bRepaint) { SetInactiveBgColor(::GetSysColor(COLOR_BTNFACE), bRepaint); }
void CButtonST::SetDefaultInactiveFgColor(BOOL bRepaint) { SetInactiveFgColor(::GetSysColor(COLOR_BTNTEXT), bRepaint); }
void CButtonST::SetDefaultActiveBgColor(BOOL bRepaint) { SetActiveBgColor(::GetSysColor(COLOR_BTNFACE), bRepaint); }
void CButtonST::SetDefaultActiveFgColor(BOOL bRepaint) { SetActiveFgColor(::GetSysColor(COLOR_BTNTEXT), bRepaint); }

// ---- hover by capture -----------------------------------------------------------------------------

void CButtonST::OnMouseMove(UINT nFlags, CPoint point) {
  CButton::OnMouseMove(nFlags, point);
  if (!m_bIsFlat || ((nFlags & MK_LBUTTON) && !m_bMouseOnButton)) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  if (::WindowFromPoint(screen) == m_hWnd) {
    if (::GetCapture() != m_hWnd && ::GetActiveWindow() && (GetOwner() || GetParent())) {
      m_bMouseOnButton = TRUE;
      SetCapture();
      Invalidate();
    }
    return;
  }
  if (m_bMouseOnButton) {
    m_bMouseOnButton = FALSE;
    Invalidate();
  }
  if (!(nFlags & MK_LBUTTON) && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CButtonST::OnCaptureChanged(CWnd* pWnd) {
  if (m_bMouseOnButton) {
    // the capture went elsewhere: the hover ends with it
    m_bMouseOnButton = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    Invalidate();
  }
  CButton::OnCaptureChanged(pWnd);
}

void CButtonST::OnKillFocus(CWnd* pNewWnd) {
  CButton::OnKillFocus(pNewWnd);
  if (m_bMouseOnButton) {
    m_bMouseOnButton = FALSE;
    Invalidate();
  }
}

BOOL CButtonST::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_hCursor) {
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CButtonST::OnSysColorChange() {
  CButton::OnSysColorChange();
  DropBkCopy();
}

HBRUSH CButtonST::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

// ---- drawing ----------------------------------------------------------------------------------------

void CButtonST::PaintBk(CDC* pDC) { PaintParentBk(this, pDC, m_dcBk, m_bmpBk, m_pbmpOldBk); }

void CButtonST::DrawTheIcon(CDC* pDC, BOOL bHasTitle, const CRect& rcItem, CRect* rpTitle, BOOL bIsPressed,
                            BOOL bIsDisabled) {
  HICON icon = (m_bMouseOnButton || bIsPressed) ? m_hIconIn : m_hIconOut;
  const int w = m_cxIcon, h = m_cyIcon;
  CRect client;
  GetClientRect(&client);
  CRect image = PlaceButtonImage(m_nAlign, bHasTitle, rcItem, client.right, w, h, rpTitle);
  if (bIsPressed) image.OffsetRect(1, 1);
  pDC->DrawState(image.TopLeft(), CSize(w, h), icon, DST_ICON | (bIsDisabled ? DSS_DISABLED : DSS_NORMAL),
                 static_cast<HBRUSH>(nullptr));
}

void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const BOOL bIsPressed = (lpDIS->itemState & ODS_SELECTED) != 0;
  const BOOL bIsFocused = (lpDIS->itemState & ODS_FOCUS) != 0;
  const BOOL bIsDisabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  CRect item = lpDIS->rcItem;
  pDC->SetBkMode(TRANSPARENT);
  if (!m_bIsFlat && (bIsFocused || m_bIsDefault)) {
    CBrush black(RGB(0, 0, 0));
    pDC->FrameRect(&item, &black);
    item.DeflateRect(1, 1);
  }
  const BOOL active = m_bMouseOnButton || bIsPressed;
  if (m_bDrawTransparent)
    PaintBk(pDC);
  else
    pDC->FillSolidRect(&item, active ? m_crActiveBg : m_crInactiveBg);

  if (bIsPressed) {
    if (m_bIsFlat) {
      if (m_bDrawBorder) pDC->Draw3dRect(&item, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHILIGHT));
    } else {
      CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
      pDC->FrameRect(&item, &shadow);
    }
  } else if (!m_bIsFlat) {
    DrawRaisedEdge(pDC, item);
  } else if (m_bMouseOnButton && m_bDrawBorder) {
    pDC->Draw3dRect(&item, ::GetSysColor(COLOR_BTNHILIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  }

  CString title;
  if (m_bShowText) GetWindowText(title);
  CRect caption = lpDIS->rcItem;
  if (m_hIconIn) DrawTheIcon(pDC, !title.IsEmpty(), CRect(lpDIS->rcItem), &caption, bIsPressed, bIsDisabled);

  if (!title.IsEmpty()) {
    if (bIsPressed) caption.OffsetRect(1, 1);
    const CRect centre = caption;
    pDC->DrawText(title, &caption, DT_SINGLELINE | DT_CALCRECT);
    caption.OffsetRect((centre.Width() - caption.Width()) / 2, (centre.Height() - caption.Height()) / 2);
    pDC->SetTextColor(active ? m_crActiveFg : m_crInactiveFg);
    pDC->DrawState(caption.TopLeft(), caption.Size(), title.GetString(), (bIsDisabled ? DSS_DISABLED : DSS_NORMAL),
                   TRUE, 0, static_cast<HBRUSH>(nullptr));
  }
  if (bIsFocused && (!m_bIsFlat || m_bDrawFlatFocus)) {
    CRect focus = lpDIS->rcItem;
    focus.DeflateRect(3, 3);
    pDC->DrawFocusRect(&focus);
  }
}
