#include "PNGButton.h"

#include "GdiPlus.h"
#include "Resources.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CPNGButton, CBitmapButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CPNGButton::CPNGButton() {
  for (UINT state :
       {0u, static_cast<UINT>(ODS_SELECTED), static_cast<UINT>(ODS_FOCUS), static_cast<UINT>(ODS_DISABLED)})
    m_colors[state] = T_StateColors{};
}

CPNGButton::~CPNGButton() = default;

BOOL CPNGButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CButton::Create(lpszCaption, dwStyle | BS_OWNERDRAW, rect, pParentWnd, nID);
}

void CPNGButton::PreSubclassWindow() {
  CBitmapButton::PreSubclassWindow();
  InitialFont();
}

void CPNGButton::InitialFont() {
  CFont* current = GetFont();
  if (!current && GetParent()) current = GetParent()->GetFont();
  LOGFONTW lf{};
  if (current && current->GetSafeHandle())
    current->GetLogFont(&lf);
  else
    ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  SetFont(&m_font, FALSE);
}

void CPNGButton::SetFontSize(int nHeight) {
  nHeight = std::clamp(nHeight, 4, 1000);
  LOGFONTW lf{};
  if (m_font.GetSafeHandle())
    m_font.GetLogFont(&lf);
  else
    ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  lf.lfHeight = nHeight;
  CFont replacement;
  replacement.CreateFontIndirect(&lf);
  if (::IsWindow(m_hWnd)) SetFont(&replacement, TRUE);
  m_font.DeleteObject();
  m_font.Attach(replacement.Detach());
}

bool CPNGButton::SetImages(LPCTSTR lpszType, UINT nNormal, UINT nSelected, UINT nFocused, UINT nDisabled) {
  CBitmap* slots[4] = {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled};
  const UINT ids[4] = {nNormal, nSelected, nFocused, nDisabled};
  for (CBitmap* slot : slots) slot->DeleteObject();
  bool all = true;
  for (int i = 0; i < 4; ++i) {
    if (i > 0 && ids[i] == 0) continue;
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(ids[i]), lpszType);
    HRSRC found = ids[i] ? FindResourceW(module, MAKEINTRESOURCEW(ids[i]), lpszType) : nullptr;
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    if (!bytes || size == 0) {
      all = false;
      continue;
    }
    Gdiplus::Bitmap* picture = Gdiplus::Bitmap::FromMemory(bytes, size);
    HBITMAP hbm = nullptr;
    if (picture && picture->GetLastStatus() == Gdiplus::Ok &&
        picture->GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &hbm) == Gdiplus::Ok && hbm)
      slots[i]->Attach(hbm);
    else
      all = false;
    delete picture;
  }
  return all;
}

bool CPNGButton::SetBitmaps(UINT nNormal, UINT nSelected, UINT nFocused, UINT nDisabled) {
  return LoadBitmaps(nNormal, nSelected, nFocused, nDisabled) != FALSE;
}

void CPNGButton::SetColors(COLORREF T_StateColors::*field, COLORREF normal, COLORREF selected, COLORREF focused,
                           COLORREF disabled) {
  m_colors[0].*field = normal;
  m_colors[ODS_SELECTED].*field = selected;
  m_colors[ODS_FOCUS].*field = focused;
  m_colors[ODS_DISABLED].*field = disabled;
}

void CPNGButton::SetTextColor(COLORREF normal, COLORREF selected, COLORREF focused, COLORREF disabled) {
  SetColors(&T_StateColors::text, normal, selected, focused, disabled);
}
void CPNGButton::SetBackgroundColor(COLORREF normal, COLORREF selected, COLORREF focused, COLORREF disabled) {
  SetColors(&T_StateColors::background, normal, selected, focused, disabled);
}
void CPNGButton::SetOuterFrameColor(COLORREF normal, COLORREF selected, COLORREF focused, COLORREF disabled) {
  SetColors(&T_StateColors::outerFrame, normal, selected, focused, disabled);
}
void CPNGButton::SetFocusFrameColor(COLORREF normal, COLORREF selected, COLORREF focused, COLORREF disabled) {
  SetColors(&T_StateColors::focusFrame, normal, selected, focused, disabled);
}

CPNGButton::T_StateColors CPNGButton::GetStateColors(UINT nItemState) const {
  UINT key = 0;
  if (nItemState & ODS_DISABLED)
    key = ODS_DISABLED;
  else if (nItemState & ODS_SELECTED)
    key = ODS_SELECTED;
  else if (nItemState & ODS_FOCUS)
    key = ODS_FOCUS;
  auto it = m_colors.find(key);
  if (it == m_colors.end()) it = m_colors.find(0);
  return it == m_colors.end() ? T_StateColors{} : it->second;
}

int CPNGButton::SetOuterFrameWidth(int nWidth) {
  const int old = m_nOuterFrameWidth;
  m_nOuterFrameWidth = nWidth;
  return old;
}

int CPNGButton::SetFocusFrameWidth(int nWidth) {
  const int old = m_nFocusFrameWidth;
  m_nFocusFrameWidth = nWidth;
  return old;
}

void CPNGButton::FillMySolidRect(CDC* pDC, const CRect& rc, COLORREF clr) {
  pDC->SetBkColor(clr);
  pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

void CPNGButton::FrameMyRect(CDC* pDC, const CRect& rc, COLORREF clr, int nWidth) {
  CRgn region;
  region.CreateRectRgnIndirect(&rc);
  CBrush brush(clr);
  pDC->FrameRgn(&region, &brush, nWidth, nWidth);
}

void CPNGButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const UINT state = lpDIS->itemState;
  const T_StateColors colors = GetStateColors(state);
  CRect rc = lpDIS->rcItem;
  FillMySolidRect(pDC, rc, colors.background);
  if ((m_nShowMode & kShowBitmap) && m_bitmap.GetSafeHandle()) CBitmapButton::DrawItem(lpDIS);
  if (m_nShowMode != kShowBitmap) {
    if (m_nShowMode & kShowOuterFrame) {
      FrameMyRect(pDC, rc, colors.outerFrame, m_nOuterFrameWidth);
      rc.DeflateRect(m_nOuterFrameWidth, m_nOuterFrameWidth);
    }
    if ((m_nShowMode & kShowFocusFrame) && (state & ODS_FOCUS)) {
      FrameMyRect(pDC, rc, colors.focusFrame, m_nFocusFrameWidth);
      rc.DeflateRect(m_nFocusFrameWidth, m_nFocusFrameWidth);
    }
    if (m_nShowMode & kShowText) {
      CString text;
      GetWindowText(text);
      CFont* old = pDC->SelectObject(GetFont());
      pDC->SetBkMode(TRANSPARENT);
      pDC->SetTextColor(colors.text);
      pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (old) pDC->SelectObject(old);
    }
  }
  if (m_bHoverRect && m_bHover) {
    CRect hover = lpDIS->rcItem;
    hover.DeflateRect(1, 1);
    FrameMyRect(pDC, hover, m_clrHoverRect, m_nHoverRectWidth);
  }
  if (m_bFocusRect && (state & ODS_FOCUS)) {
    CRect focus = lpDIS->rcItem;
    focus.DeflateRect(2, 2);
    pDC->DrawFocusRect(&focus);
  }
}

void CPNGButton::OnMouseMove(UINT nFlags, CPoint point) {
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  if (!m_bHover) {
    if (m_hCursor) {
      ::SetCursor(m_hCursor);
      SendMessage(BM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(m_hCursor));
    }
    m_bHover = TRUE;
    if (m_bHoverRect) Invalidate(FALSE);
  }
  CBitmapButton::OnMouseMove(nFlags, point);
}

void CPNGButton::OnMouseLeave() {
  m_bHover = FALSE;
  if (m_bHoverRect) Invalidate(FALSE);
}

BOOL CPNGButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_hCursor) {
    ::SetCursor(m_hCursor);
    SendMessage(BM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(m_hCursor));
    return TRUE;
  }
  return CBitmapButton::OnSetCursor(pWnd, nHitTest, message);
}
