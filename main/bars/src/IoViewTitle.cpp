/*
 * Draws a strip of caption buttons inside a static control and reports clicks on them to an owner
 * window. RecalcLayout gives each button that fits a rectangle, and an empty rectangle marks one
 * that is out of play: Draw skips it and HitTest cannot hit it. Mouse moves turn one button hot at
 * a time and start a timer that later checks whether the mouse is still there; presses are posted
 * to the owner with the button's id. The strip owns the buttons handed to it, so a button may
 * stand in only one group or edge slot. Adding or removing buttons does not lay them out, so
 * RecalcLayout has to follow.
 */
#include "IoViewTitle.h"

#include "BarsViewKinds.h"
#include "FaceScheme.h"
#include "ImageHelper.h"
#include "ViewTables.h"

namespace {

// LineTo leaves out the end point, so a line from x 3 to x 8 colours 3 to 7.
void TitleLine(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

}  // namespace

// ---- the button ----

// the two built-in buttons of the static table
const T_TitleButtonInfo& T_TitleButtonInfo::Previous() {
  // Both statics are built on the first call, so later calls hand back the same object and the
  // reference stays valid.
  static const T_TitleButton& r = g_aIoViewTitleButtons[0];
  static const T_TitleButtonInfo info(r.m_StrText, r.m_StrTip, r.m_iId, r.m_aiValues[0], r.m_aiValues[1],
                                      r.m_aiValues[2]);
  return info;
}
const T_TitleButtonInfo& T_TitleButtonInfo::Next() {
  static const T_TitleButton& r = g_aIoViewTitleButtons[1];
  static const T_TitleButtonInfo info(r.m_StrText, r.m_StrTip, r.m_iId, r.m_aiValues[0], r.m_aiValues[1],
                                      r.m_aiValues[2]);
  return info;
}

// The image ids must be copied before LoadImages runs, as it reads them from m_nImage.
CIoViewTitleButton::CIoViewTitleButton(HWND hOwner, int iUserValue, bool bPrevious)
    : m_hOwner(hOwner), m_iUserValue(iUserValue) {
  const T_TitleButtonInfo& info = bPrevious ? T_TitleButtonInfo::Previous() : T_TitleButtonInfo::Next();
  m_iId = info.m_iId;
  m_StrCaption = info.m_StrCaption;
  m_StrTip = info.m_StrTip;
  for (int i = 0; i < 3; ++i) m_nImage[i] = info.m_nImage[i];
  LoadImages();
}

CIoViewTitleButton::CIoViewTitleButton(HWND hOwner, int iUserValue, int iId, BOOL bSelectable,
                                       const CString& StrCaption, const CString& StrTip, UINT nNormal, UINT nHot,
                                       UINT nSelected)
    : m_hOwner(hOwner), m_iUserValue(iUserValue), m_iId(iId), m_bSelectable(bSelectable), m_StrCaption(StrCaption),
      m_StrTip(StrTip) {
  m_nImage[0] = nNormal, m_nImage[1] = nHot, m_nImage[2] = nSelected;
  LoadImages();
}

// The button owns its GDI+ images, so it has to be freed before GDI+ is shut down.
CIoViewTitleButton::~CIoViewTitleButton() {
  for (Gdiplus::Image*& p : m_pImage) {
    delete p;
    p = nullptr;
  }
}

// An id of 0 means no image for that state. A failed load is passed over too, and Draw falls back
// to plain fills where the pointer is null.
void CIoViewTitleButton::LoadImages() {
  for (int i = 0; i < 3; ++i)
    if (m_nImage[i]) {
      Gdiplus::Image* p = nullptr;
      if (ImageFromIDResource(AfxGetResourceHandle(), m_nImage[i], u"PNG", p) && p) m_pImage[i] = p;
    }
}

// Posting lets the mouse handler finish first, so the owner may remove this very button in
// response. Ids can be negative (-5), so the receiver must cast WPARAM back to int.
void CIoViewTitleButton::PostClick() const {
  if (m_hOwner) ::PostMessage(m_hOwner, CIoViewTitle::kClickMsg, static_cast<WPARAM>(m_iId), 0);
}

void CIoViewTitleButton::PostRightClick() const {
  if (m_hOwner) ::PostMessage(m_hOwner, CIoViewTitle::kRightClickMsg, static_cast<WPARAM>(m_iId), 0);
}

void CIoViewTitleButton::DrawBitmap(CDC* pDC, UINT nBitmapId, const CRect& rc) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(nBitmapId)) return;
  BITMAP info{};
  bmp.GetBitmap(&info);
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* old = mem.SelectObject(&bmp);
  pDC->SetBkMode(TRANSPARENT);
  pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back before bmp is
  // destroyed.
  mem.SelectObject(old);
}

// Paints in layers: background, then glyph or caption, then the outline on top. The DC's pen and
// font are put back at the end, but its background mode and text colour may stay changed.
void CIoViewTitleButton::Draw(CDC* pDC, COLORREF clrBk, bool bMaximized) {
  const CRect& r = m_rc;
  if (r.Width() == 0 || r.Height() == 0 || !pDC || !pDC->GetSafeHdc()) return;
  const CRect inner(r.left + 2, r.top + 2, r.right - 1, r.bottom - 2);
  const COLORREF brown = RGB(89, 75, 66);
  const bool selected = m_bSelectable && m_bSelected;
  // Selected wins over hot, and hot over normal. If the chosen state has no image, no other
  // state's image is tried.
  Gdiplus::Image* image = selected ? m_pImage[2] : m_bHot ? m_pImage[1] : m_pImage[0];
  if (image) {
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    DrawImage(g, image, Gdiplus::Rect(inner.left, inner.top, inner.Width(), inner.Height()), 1, 0, selected ? 1 : 0);
  } else if (m_bHot) {
    pDC->FillSolidRect(&inner, selected ? brown : RGB(0, 0, 0));
  } else if (selected) {
    // The selected shape has its lower left corner cut off. With an inner height of 20, q is 5:
    // one fill covers the upper 15 rows, the other the lower 5 rows from 5 pixels in.
    const int q = inner.Height() / 4;
    pDC->FillSolidRect(CRect(inner.left, inner.top, inner.right, inner.bottom - q), brown);
    pDC->FillSolidRect(CRect(inner.left + q, inner.bottom - q, inner.right, inner.bottom), brown);
    CPen pen(PS_SOLID, 1, brown);
    CPen* old = pDC->SelectObject(&pen);
    // Fills the half of the q by q corner square next to the two fills. The lines run from the
    // diagonal (k = 0) up to the square's inner corner (k = q).
    for (int k = 0; k <= q; ++k) TitleLine(pDC, inner.left + k, inner.bottom - q, inner.left + q, inner.bottom - k);
    pDC->SelectObject(old);
  } else {
    pDC->FillSolidRect(&inner, clrBk);
  }
  COLORREF text = m_bHot ? RGB(255, 255, 255) : RGB(150, 150, 150);
  if (m_bSelected) text = RGB(251, 206, 3);
  CFont* font = CFaceScheme::Instance() ? CFaceScheme::Instance()->GetSysFontObject(ESFSmall) : nullptr;
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  pDC->SetBkMode(TRANSPARENT);
  const COLORREF c = m_bHot ? RGB(255, 255, 255) : RGB(150, 150, 150);
  CPen glyph(PS_SOLID, 1, c);
  CPen* oldPen = pDC->SelectObject(&glyph);
  // Ids -5, -4 and -6 are drawn as glyphs with the pen selected above; other ids show their
  // caption.
  if (m_iId == -5) {
    CRect g = r;
    g.DeflateRect(4, 4);
    CBrush brush(c);
    if (!bMaximized) {
      pDC->FrameRect(&g, &brush);
      TitleLine(pDC, g.left, g.top + 1, g.right, g.top + 1);
      TitleLine(pDC, g.left, g.top + 2, g.right, g.top + 2);
    } else {
      // Two overlapping windows. For g from 0,0 to 12,12 the front one, a, is 0,2 to 10,12 and the
      // back one, b, is 2,0 to 13,10. The back one is drawn first, so that filling the inside of a
      // hides the lines crossing it.
      CRect a(g.left, g.top + 2, g.right - 2, g.bottom), b(g.left + 2, g.top, g.right + 1, g.bottom - 2);
      pDC->FrameRect(&b, &brush);
      TitleLine(pDC, b.left, b.top + 1, b.right, b.top + 1);
      pDC->FillSolidRect(CRect(a.left + 1, a.top + 2, a.right - 1, a.bottom - 1), clrBk);
      pDC->FrameRect(&a, &brush);
      TitleLine(pDC, a.left, a.top + 1, a.right, a.top + 1);
    }
  } else if (m_iId == -4 || m_iId == -6) {
    CRect x = r;
    x.DeflateRect(5, 5);
    // Makes the cross square, keeping its bottom edge: a 10 by 14 area becomes its lower 10 by 10.
    if (x.Width() != x.Height()) x.top = x.bottom - x.Width();
    TitleLine(pDC, x.left, x.top, x.right, x.bottom);
    TitleLine(pDC, x.right, x.top, x.left, x.bottom);
    // The diagonals stop one pixel short of their lower ends, so these two points are set by hand.
    pDC->SetPixel(x.right, x.bottom, c);
    pDC->SetPixel(x.left, x.bottom, c);
  } else {
    pDC->SetTextColor(text);
    CRect t(r.left, r.top + 1, r.right, r.bottom);
    pDC->DrawText(m_StrCaption, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  CPen outline(PS_SOLID, 1, brown);
  pDC->SelectObject(&outline);
  pDC->MoveTo(r.left, r.top);
  pDC->LineTo(r.right, r.top);
  pDC->LineTo(r.right, r.bottom - 1);
  // Cuts the lower left corner to match the selected shape, going 4 pixels left and 4 up.
  pDC->LineTo(r.left + 4, r.bottom - 1);
  pDC->LineTo(r.left, r.bottom - 5);
  pDC->LineTo(r.left, r.top);
  // The local pens must be out of the DC before their destructors delete them.
  pDC->SelectObject(oldPen);
  if (oldFont) pDC->SelectObject(oldFont);
}

// ---- the strip ----

BEGIN_MESSAGE_MAP(CIoViewTitle, CStatic)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CIoViewTitle::CIoViewTitle() = default;

CIoViewTitle::~CIoViewTitle() {
  delete m_pLeading;
  delete m_pTrailing;
  for (auto* list : {&m_aMiddle, &m_aLeft, &m_aRight}) {
    for (CIoViewTitleButton* b : *list) delete b;
    list->clear();
  }
  if (m_wndTip.GetSafeHwnd()) m_wndTip.DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CIoViewTitle::Create(CWnd* pParent, const CRect& rc, UINT nId) {
  // SS_NOTIFY is needed: without it a static control lets mouse messages through to the window
  // below.
  if (!CStatic::Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, rc, pParent, nId)) return FALSE;
  m_wndTip.Create(this);
  return TRUE;
}

// Takes ownership of the button. One whose id is the selected id starts selected; other buttons
// keep their state.
void CIoViewTitle::AddButton(bool bToMiddle, CIoViewTitleButton* pButton) {
  if (!pButton) return;
  if (pButton->GetId() == m_iSelectedId) pButton->SetSelected(true);
  (bToMiddle ? m_aMiddle : m_aLeft).push_back(pButton);
}

void CIoViewTitle::AddSysButton(CIoViewTitleButton* pButton) {
  if (pButton) m_aRight.push_back(pButton);
}

// Removes the first button with the id, and pointers to it that callers got earlier become
// invalid.
void CIoViewTitle::RemoveButton(bool bFromMiddle, int iId) {
  std::vector<CIoViewTitleButton*>& g = bFromMiddle ? m_aMiddle : m_aLeft;
  for (auto it = g.begin(); it != g.end(); ++it)
    if ((*it)->GetId() == iId) {
      // the strip owns its buttons: one that leaves is freed
      delete *it;
      g.erase(it);
      return;
    }
}

void CIoViewTitle::SetEdgeButton(bool bLeading, CIoViewTitleButton* pButton) {
  CIoViewTitleButton*& slot = bLeading ? m_pLeading : m_pTrailing;
  // Setting the same button again must not free it. Passing null empties the slot.
  if (slot != pButton) delete slot;
  slot = pButton;
}

// Searches the left group only; a button in the middle group or an edge slot gives null.
CIoViewTitleButton* CIoViewTitle::FindButton(int iId) {
  for (CIoViewTitleButton* b : m_aLeft)
    if (b->GetId() == iId) return b;
  return nullptr;
}

CIoViewTitleButton* CIoViewTitle::FindSysButton(int iId) {
  for (CIoViewTitleButton* b : m_aRight)
    if (b->GetId() == iId) return b;
  return nullptr;
}

// PtInRect leaves out the right and bottom edges, so neighbours sharing an edge never both match.
CIoViewTitleButton* CIoViewTitle::HitTest(int x, int y) {
  const CPoint pt(x, y);
  for (auto* list : {&m_aRight, &m_aLeft, &m_aMiddle})
    for (CIoViewTitleButton* b : *list)
      if (b->GetRect().PtInRect(pt)) return b;
  for (CIoViewTitleButton* b : {m_pLeading, m_pTrailing})
    if (b && b->GetRect().PtInRect(pt)) return b;
  return nullptr;
}

CIoViewTitleButton* CIoViewTitle::GetHotButton() {
  for (auto* list : {&m_aRight, &m_aLeft, &m_aMiddle})
    for (CIoViewTitleButton* b : *list)
      if (b->IsHot()) return b;
  for (CIoViewTitleButton* b : {m_pLeading, m_pTrailing})
    if (b && b->IsHot()) return b;
  return nullptr;
}

// Walks the group backwards so that it reads left to right in list order, and moves right along
// for the next group. If kButtonWidth were 20 and right 100, two buttons would get 60-80 and
// 80-100, leaving right at 60.
void CIoViewTitle::Place(std::vector<CIoViewTitleButton*>& aGroup, int& right, int h) {
  for (auto it = aGroup.rbegin(); it != aGroup.rend(); ++it) {
    (*it)->SetRect(CRect(right - kButtonWidth, 0, right, h));
    right -= kButtonWidth;
  }
}

// Places groups from the right edge inwards: right, middle, then left. Each group is placed whole
// or not at all, and one that does not fit also stops those after it.
void CIoViewTitle::RecalcLayout(const CRect& rc) {
  for (auto* list : {&m_aMiddle, &m_aLeft, &m_aRight})
    for (CIoViewTitleButton* b : *list) b->SetRect(CRect(0, 0, 0, 0));
  for (CIoViewTitleButton* b : {m_pLeading, m_pTrailing})
    if (b) b->SetRect(CRect(0, 0, 0, 0));
  m_rcTitle = CRect(0, 0, rc.Width(), rc.Height());
  const int h = rc.Height();
  if (m_rcTitle.Width() < kButtonWidth * static_cast<int>(m_aRight.size())) {
    if (m_bAutoHide) {
      m_rcTitle.SetRectEmpty();
      if (GetSafeHwnd()) ShowWindow(SW_HIDE);
    }
    return;
  }
  int right = m_rcTitle.right;
  Place(m_aRight, right, h);
  // Counts the whole buttons that still fit. If kButtonWidth were 20, a strip 130 wide with 2
  // right buttons would leave 90, so n is 4; 3 middle buttons fit and leave n at 1, and 2 left
  // buttons would then stay empty.
  int n = right / kButtonWidth;
  if (n == 0 || n < static_cast<int>(m_aMiddle.size())) return;
  Place(m_aMiddle, right, h);
  n -= static_cast<int>(m_aMiddle.size());
  if (n <= 0 || n < static_cast<int>(m_aLeft.size())) return;
  Place(m_aLeft, right, h);
}

void CIoViewTitle::SetMaximized(bool b) {
  m_bMaximized = b;
  if (GetSafeHwnd()) Invalidate(TRUE);
  // The tip names what a click will do next. It changes only if button -5 has already been added.
  if (CIoViewTitleButton* m = FindSysButton(-5)) m->SetTip(b ? u"还原" : u"最大");
}

void CIoViewTitle::ClearHover() {
  for (auto* list : {&m_aMiddle, &m_aLeft, &m_aRight})
    for (CIoViewTitleButton* b : *list) b->SetHot(false);
  for (CIoViewTitleButton* b : {m_pLeading, m_pTrailing})
    if (b) b->SetHot(false);
  if (m_wndTip.GetSafeHwnd() && m_wndTip.IsWindowVisible()) m_wndTip.Hide();
}

void CIoViewTitle::DrawAll(CDC* pDC) {
  for (auto* list : {&m_aMiddle, &m_aLeft, &m_aRight})
    for (CIoViewTitleButton* b : *list) b->Draw(pDC, m_clrBk, m_bMaximized);
}

void CIoViewTitle::OnPaint() {
  // Built even when drawing goes to a lent DC, since it validates the window; otherwise WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  if (m_pDrawDC) {
    CDC* lent = m_pDrawDC;
    // The loan lasts for one paint; the next one goes to the window again.
    m_pDrawDC = nullptr;
    for (auto* list : {&m_aMiddle, &m_aLeft, &m_aRight})
      for (CIoViewTitleButton* b : *list) {
        // Buttons draw at their own rectangles, so these are shifted by the offset for the lent DC
        // and shifted back afterwards, keeping hit tests in client coordinates.
        CRect r = b->GetRect();
        r.OffsetRect(m_ptOffset);
        b->SetRect(r);
      }
    DrawAll(lent);
    for (auto* list : {&m_aMiddle, &m_aLeft, &m_aRight})
      for (CIoViewTitleButton* b : *list) {
        CRect r = b->GetRect();
        r.OffsetRect(-m_ptOffset.x, -m_ptOffset.y);
        b->SetRect(r);
      }
    return;
  }
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(0, 0, 0));
  DrawAll(&dc);
}

// With a lent DC the whole strip is redrawn through OnPaint, which applies the offset. Otherwise
// just this button is drawn at once, without invalidating anything. pButton must not be null.
void CIoViewTitle::RepaintButton(CIoViewTitleButton* pButton) {
  if (!GetSafeHwnd()) return;
  if (m_pDrawDC) {
    SendMessage(WM_PAINT);
    return;
  }
  CClientDC dc(this);
  pButton->Draw(&dc, m_clrBk, m_bMaximized);
}

void CIoViewTitle::OnMouseMove(UINT nFlags, CPoint point) {
  // A leave request is used up once WM_MOUSELEAVE is sent, so it is made again on each move.
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&t);
  // Must be read before the new button turns hot, as GetHotButton returns the first hot one it
  // meets.
  CIoViewTitleButton* old = GetHotButton();
  CIoViewTitleButton* now = HitTest(point.x, point.y);
  if (old == now) return;
  if (now) {
    now->SetHot(true);
    if (m_wndTip.GetSafeHwnd()) m_wndTip.Show(point, now->GetTip().GetString(), nullptr, ESTShowIfAny, false);
    // Reusing id 1 restarts the same timer instead of adding another.
    SetTimer(1, 1000, nullptr);
    RepaintButton(now);
  }
  if (old) {
    old->SetHot(false);
    RepaintButton(old);
  }
  CStatic::OnMouseMove(nFlags, point);
}

// Checks the real cursor position about once a second and keeps running while it is over a button.
// While the hover is frozen it does nothing, but the timer stays alive.
void CIoViewTitle::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != 1 || m_bHoverFrozen) return;
  CPoint pt;
  if (GetCursorPos(&pt)) {
    ScreenToClient(&pt);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(pt) && HitTest(pt.x, pt.y)) return;
  }
  if (m_wndTip.GetSafeHwnd() && m_wndTip.IsWindowVisible()) ClearHover();
  KillTimer(1);
}

void CIoViewTitle::OnMouseLeave() {
  // a chart view's strip keeps its hover until the timer finds the mouse gone
  if (!BarsIsKindOfName(GetParent(), "CIoViewChart")) ClearHover();
  Default();
}

void CIoViewTitle::OnLButtonDown(UINT nFlags, CPoint point) {
  // The click is reported on the press, so no mouse capture or release handling is needed.
  if (CIoViewTitleButton* b = HitTest(point.x, point.y)) b->PostClick();
  CStatic::OnLButtonDown(nFlags, point);
}

void CIoViewTitle::OnRButtonDown(UINT nFlags, CPoint point) {
  if (CIoViewTitleButton* b = HitTest(point.x, point.y)) b->PostRightClick();
  CStatic::OnRButtonDown(nFlags, point);
}
