/*
 * Implements an owner-drawn check box that keeps its own check state, and a group helper that
 * unchecks buttons through messages. Mouse input and BM_SETCHECK both end in SetCheck, which
 * stores the state and paints at once through RedrawNow; focus and hover changes invalidate the
 * window instead. Both routes meet in DrawItem, which paints background, box, tick, text and focus
 * frame in that order. The object deletes itself with its window, so it must be created with new.
 */
#include "DlgCheckBtn.h"

#include "ColorStep.h"
#include "DIBSectionLite.h"
#include "ImageHelper.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDlgCheckBtn, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR_REFLECT()
ON_MESSAGE(BM_SETCHECK, OnSetCheckMsg)
ON_MESSAGE(BM_GETCHECK, OnGetCheckMsg)
END_MESSAGE_MAP()

CDlgCheckBtn::CDlgCheckBtn() : m_clrText(::GetSysColor(COLOR_BTNTEXT)) {
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(m_lf), &m_lf);
}

CDlgCheckBtn::~CDlgCheckBtn() {
  delete m_pBoxImage;
  delete m_pTickImage;
  delete m_pFont;
}

// The last message of the window frees the object, so no pointer to it may be used after the
// window is destroyed.
void CDlgCheckBtn::PostNcDestroy() { delete this; }

void CDlgCheckBtn::PreSubclassWindow() {
  // Clears the five low style bits, then sets BS_OWNERDRAW (0x0B). Its bit of value 2 is what
  // DrawItem and the hover handlers test before they act.
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

// Setting the present state again does nothing. No BN_CLICKED is sent from here, so changes made
// by code or by a group do not reach the parent as clicks.
void CDlgCheckBtn::SetCheck(int nCheck) {
  if (m_nCheck == nCheck) return;
  m_nCheck = nCheck;
  if (GetSafeHwnd()) RedrawNow((nCheck == 1 ? ODS_SELECTED : 0) | ODS_FOCUS);
}

// Builds the draw request by hand and paints immediately rather than waiting for WM_DRAWITEM.
// Apart from the disabled flag, the look therefore depends on the flags the caller passes.
void CDlgCheckBtn::RedrawNow(UINT nState) {
  CClientDC dc(this);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = nState | (IsWindowEnabled() ? 0 : ODS_DISABLED);
  dis.hwndItem = m_hWnd;
  dis.hDC = dc.GetSafeHdc();
  GetClientRect(&dis.rcItem);
  DrawItem(&dis);
}

void CDlgCheckBtn::SetImages(UINT nTickId, UINT nBoxId) {
  delete m_pTickImage;
  delete m_pBoxImage;
  // Cleared so that neither member points at a deleted image while the new ones load.
  m_pTickImage = m_pBoxImage = nullptr;
  ImageFromIDResource(AfxGetResourceHandle(), nTickId, u"PNG", m_pTickImage);
  ImageFromIDResource(AfxGetResourceHandle(), nBoxId, u"PNG", m_pBoxImage);
}

void CDlgCheckBtn::SetTextFont(int nHeight, LPCTSTR lpszFace, BOOL bRedraw) {
  delete m_pFont;
  m_pFont = new CFont;
  // A negative height asks for character height rather than cell height, so 12 is stored as -12.
  m_lf.lfHeight = -nHeight;
  wcsncpy_s(m_lf.lfFaceName, lpszFace ? lpszFace : u"", LF_FACESIZE - 1);
  if (!m_pFont->CreateFontIndirect(&m_lf)) m_pFont->CreateFontIndirect(&m_lf);
  if (bRedraw && GetSafeHwnd()) Invalidate();
}

void CDlgCheckBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!(GetStyle() & 2)) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect item = lpDIS->rcItem;
  CWnd* parent = GetParent();
  // The parent is asked as it would be for a static control, so its own colour handling decides
  // the brush; without one the system face colour is used.
  HBRUSH brush = parent
                     ? reinterpret_cast<HBRUSH>(parent->SendMessage(
                           WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(lpDIS->hDC), reinterpret_cast<LPARAM>(m_hWnd)))
                     : nullptr;
  if (m_bParentBk)
    DrawParentBackground(pDC);
  else
    ::FillRect(lpDIS->hDC, &item, brush ? brush : ::GetSysColorBrush(COLOR_3DFACE));
  CFont* oldFont = pDC->SelectObject(m_pFont ? m_pFont : GetFont());
  CRect box(0, 0, 13, 13);
  if (m_pTickImage)
    box.SetRect(0, 0, static_cast<int>(m_pTickImage->GetWidth()), static_cast<int>(m_pTickImage->GetHeight()));
  // Centres the box vertically: a 13-pixel box in an item 20 high starts at 3 and ends at 16. A
  // box taller than the item stays at the top.
  if (item.Height() >= box.Height()) {
    box.top = (item.Height() - box.Height()) / 2 + item.top;
    box.bottom = box.top + (m_pTickImage ? static_cast<int>(m_pTickImage->GetHeight()) : 13);
  }
  if (m_pBoxImage) CDIBSectionLite::DrawImageGp(pDC, m_pBoxImage, box);
  const bool disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  const COLORREF frame = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(127, 127, 127);
  CBrush frameBrush(frame);
  pDC->FrameRect(box, &frameBrush);
  CRect inner = box;
  inner.DeflateRect(1, 1);
  COLORREF tick = RGB(33, 161, 33);
  if (disabled) {
    pDC->FillSolidRect(inner, RGB(255, 255, 255));
    tick = frame;
  } else {
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    CColorRayStep ray(RGB(255, 255, 255), selected ? RGB(180, 180, 180) : RGB(222, 222, 222), 16,
                      CPoint(inner.right, inner.bottom), true);
    for (int y = inner.top; y < inner.bottom; ++y)
      for (int x = inner.left; x < inner.right; ++x) pDC->SetPixel(x, y, ray.GetColor(x, y));
    if (!selected && m_bHot) {
      CColorRayStep ring(RGB(255, 240, 207), RGB(248, 170, 40), 16, CPoint(inner.left, inner.top), true);
      // The hole leaves a ring two pixels wide: a 13-pixel box has an 11-pixel interior and a
      // 7-pixel hole.
      CRect hole = inner;
      hole.DeflateRect(2, 2);
      for (int y = inner.top; y < inner.bottom; ++y)
        for (int x = inner.left; x < inner.right; ++x)
          if (!hole.PtInRect(CPoint(x, y))) pDC->SetPixel(x, y, ring.GetColor(x, y));
    }
  }
  // A state other than 1 is drawn without a tick.
  if (m_nCheck == 1) {
    if (m_pTickImage) {
      CDIBSectionLite::DrawImageGp(pDC, m_pTickImage, box);
    } else {
      CPen pen(PS_SOLID, 1, tick);
      CPen* old = pDC->SelectObject(&pen);
      CRect t = box;
      t.DeflateRect(3, 3);
      // The tick is a short falling stroke and a long rising one, drawn three times, each one
      // pixel higher, for thickness. For a 13-pixel box at top 3, the first pass runs from (3,10)
      // to (6,13), then from (5,12) to (10,7). LineTo leaves out its end point, so the short
      // stroke stops at (5,12), where the long one begins.
      const int l = t.left, tp = t.top, r = t.right, b = t.bottom, d = 3;
      auto seg = [&](int x1, int y1, int x2, int y2) {
        pDC->MoveTo(x1, y1);
        pDC->LineTo(x2, y2);
      };
      seg(l, b - 3, l + d, b);
      seg(l + d - 1, b - 1, r, tp + 1);
      seg(l, b - d - 1, l + d, b - 1);
      seg(l + d - 1, b - 2, r, tp);
      seg(l, b - d - 2, l + d, b - 2);
      seg(l + d - 1, b - 3, r, tp - 1);
      pDC->SelectObject(old);
    }
  }
  item.left = box.right + 3;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_clrText);
  CString text;
  GetWindowText(text);
  CRect tr = item;
  // With DT_VCENTER the result is the distance from the rectangle's top to the bottom of the text,
  // not the text height. For text 14 high in an item 20 high it is 17, so the focus frame spans 3
  // to 17 before it is inflated.
  const int h = pDC->DrawText(text, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (h && (lpDIS->itemState & ODS_FOCUS)) {
    const CSize e = pDC->GetTextExtent(text);
    CRect f(item.left, 0, item.left + e.cx, item.top + h);
    f.top = f.bottom - e.cy;
    f.InflateRect(1, 1);
    pDC->DrawFocusRect(f);
  }
  pDC->SelectObject(oldFont);
}

void CDlgCheckBtn::OnLButtonDown(UINT, CPoint) {
  SetFocus();
  m_bPressed = TRUE;
  // Capture brings the button release here even when the mouse has left the control.
  SetCapture();
  RedrawNow(ODS_SELECTED | ODS_FOCUS);
}

void CDlgCheckBtn::OnLButtonUp(UINT, CPoint point) {
  m_bPressed = FALSE;
  ReleaseCapture();
  CRect rc;
  GetClientRect(&rc);
  // Letting go outside the control cancels the click: no toggle and no BN_CLICKED.
  if (!rc.PtInRect(point)) return;
  // The state changes before the parent is told, so its handler reads the new value. States other
  // than 0 and 1 are left as they are, though the click is still reported.
  if (m_nCheck == 1)
    SetCheck(0);
  else if (m_nCheck == 0)
    SetCheck(1);
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
  if (::IsWindow(m_hWnd)) RedrawNow(ODS_FOCUS);
}

void CDlgCheckBtn::OnMouseMove(UINT nFlags, CPoint point) {
  if (!(GetStyle() & 2)) {
    CButton::OnMouseMove(nFlags, point);
    return;
  }
  // A leave request is used up once it fires, so it is renewed on each move.
  TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  CRect rc;
  GetClientRect(&rc);
  const BOOL inside = rc.PtInRect(point);
  if (inside != m_bHot) {
    m_bHot = inside;
    Invalidate();
  }
}

void CDlgCheckBtn::OnMouseLeave() {
  if (GetStyle() & 2) {
    if (m_bHot) {
      m_bHot = FALSE;
      Invalidate();
    }
  }
  CButton::OnMouseLeave();
}

void CDlgCheckBtn::OnSetFocus(CWnd* pOldWnd) {
  CButton::OnSetFocus(pOldWnd);
  Invalidate(TRUE);
}

void CDlgCheckBtn::OnKillFocus(CWnd* pNewWnd) {
  CButton::OnKillFocus(pNewWnd);
  Invalidate(TRUE);
}

BOOL CDlgCheckBtn::OnEraseBkgnd(CDC* pDC) {
  if (m_bParentBk) {
    DrawParentBackground(pDC);
    return TRUE;
  }
  return CButton::OnEraseBkgnd(pDC);
}

HBRUSH CDlgCheckBtn::CtlColor(CDC* pDC, UINT) {
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  if (m_pFont) pDC->SelectObject(m_pFont);
  // A null brush leaves the background as it is, so what lies behind the text shows through.
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// The system keeps no check state for an owner-drawn button, so this message and BM_GETCHECK are
// served from m_nCheck. CCheckBtnGroup relies on both.
LRESULT CDlgCheckBtn::OnSetCheckMsg(WPARAM wParam, LPARAM) {
  SetCheck(static_cast<int>(wParam));
  return 0;
}

LRESULT CDlgCheckBtn::OnGetCheckMsg(WPARAM, LPARAM) { return m_nCheck; }

void CDlgCheckBtn::DrawParentBackground(CDC* pDC) {
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect rc;
  GetClientRect(&rc);
  MapWindowPoints(parent, &rc);
  CRect prc;
  parent->GetClientRect(&prc);
  CClientDC pdc(parent);
  CDC mem;
  mem.CreateCompatibleDC(&pdc);
  CBitmap bm;
  // The bitmap has the parent's full client size so the parent can paint at its usual coordinates,
  // with clipping limiting the work to this control's area. A button at (50,30) then copies from
  // (50,30) to its own (0,0).
  bm.CreateCompatibleBitmap(&pdc, prc.Width(), prc.Height());
  CBitmap* old = mem.SelectObject(&bm);
  mem.IntersectClipRect(rc);
  parent->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), 0);
  pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &mem, rc.left, rc.top, SRCCOPY);
  mem.SelectObject(old);
}

// ---- group -------------------------------------------------------------------------------------------------
void CCheckBtnGroup::Add(CWnd* pButton) {
  // Null and repeated buttons are ignored. The group stores plain pointers and owns none, so a
  // button must be removed before its object is freed.
  if (pButton && std::find(m_buttons.begin(), m_buttons.end(), pButton) == m_buttons.end())
    m_buttons.push_back(pButton);
}

void CCheckBtnGroup::Remove(CWnd* pButton) {
  auto it = std::find(m_buttons.begin(), m_buttons.end(), pButton);
  if (it != m_buttons.end()) m_buttons.erase(it);
}

// The given button need not be a member; one outside the group, or null, leads to all checked
// members being cleared.
void CCheckBtnGroup::UncheckOthers(CWnd* pButton) {
  for (CWnd* b : m_buttons)
    if (b != pButton && b->SendMessage(BM_GETCHECK) == BST_CHECKED) b->SendMessage(BM_SETCHECK, BST_UNCHECKED);
}

void CCheckBtnGroup::UncheckAll() {
  for (CWnd* b : m_buttons)
    if (b->SendMessage(BM_GETCHECK) == BST_CHECKED) b->SendMessage(BM_SETCHECK, BST_UNCHECKED);
}
