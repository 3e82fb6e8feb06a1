/*
 * Draws two kinds of check box on top of plain MFC buttons, both keeping the checked state in
 * their own m_bChecked rather than in the native control. CCheckBtn is owner-drawn: mouse, click
 * and SetCheck calls change flags and invalidate, and DrawItem turns those flags into box,
 * gradient, tick and text. CCheckBox handles WM_PAINT itself and shows one frame of a bitmap it
 * owns beside its caption.
 */
#include "CheckBtn.h"

#include "FontFactory.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CCheckBtn, CButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEHOVER()
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCheckBtn::CCheckBtn() {
  const COLORREF pens[5] = {0xFCC699, 0x56E0F3, 0xDEDEDE, kTickColor, kHoverColor};
  for (int i = 0; i < 5; ++i) m_pens[i].CreatePen(PS_INSIDEFRAME | PS_SOLID, 1, pens[i]);
  m_brushes[0].CreateSolidBrush(0xECDEDF);
  m_brushes[1].CreateSolidBrush(0xECDFDE);
}

CCheckBtn::~CCheckBtn() = default;

void CCheckBtn::PreSubclassWindow() {
  // Owner-draw replaces the button's whole type field, so Windows asks DrawItem for the picture
  // and no longer toggles or stores a check state.
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
}

int CCheckBtn::SetCheck(int nCheck, BOOL bRepaint) {
  m_bChecked = nCheck ? 1 : 0;
  if (bRepaint && ::IsWindow(m_hWnd)) Invalidate();
  return 0;
}

// Fills from near white at the top to a slightly darker shade below; hover and highlight choose
// how fast the channels fall. At brush 63 the plain state gives rg 255 - 21 = 234 and b 255 - 12 =
// 243, while hover with highlight gives 240 and 234.
void CCheckBtn::DoGradientFill(CDC* pDC, CRect* pRect) {
  CBrush brushes[64];
  for (int i = 0; i < 64; ++i) {
    int rg, b;
    if (m_bHover && m_bHighlighted) {
      rg = 255 - i / 4;
      b = 255 - i / 3;
    } else if (m_bHover) {
      rg = 255 - i / 4;
      b = 255 - i / 5;
    } else if (m_bHighlighted) {
      rg = 255 - i / 3;
      b = 255 - i / 4;
    } else {
      rg = 255 - i / 3;
      b = 255 - i / 5;
    }
    brushes[i].CreateSolidBrush(RGB(rg, rg, b));
  }
  // A height of at least 1 keeps the division below from failing on a collapsed box.
  const int h = std::max(1, pRect->Height()), w = pRect->Width();
  for (int y = 0; y <= h + 2; ++y) {
    const CRect row(pRect->left, pRect->top + y, pRect->left + w + 2, pRect->top + y + 1);
    // The loop runs past h, so the index is capped: with h = 16, row 8 takes brush 31 and row 18
    // would take 70 but gets 63.
    pDC->FillRect(&row, &brushes[std::min(63, 63 * y / h)]);
  }
}

void CCheckBtn::DrawInsideBorder(CDC* pDC, CRect* pRect) {
  CPen* old = pDC->SelectObject(&m_pens[4]);
  CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
  pDC->Rectangle(pRect);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(old);
}

void CCheckBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect r = lpDIS->rcItem;
  CRect box(r.left, r.top, r.left + 13, r.bottom - 2);
  CBrush* oldBrush = pDC->SelectObject(&m_brushes[0]);
  CPen* oldPen = pDC->SelectObject(&m_pens[0]);
  pDC->Rectangle(&box);
  pDC->SelectObject(&m_pens[2]);
  pDC->Rectangle(box.left + 1, box.top + 1, box.right - 2, box.bottom - 2);
  pDC->SelectObject(&m_pens[1]);
  pDC->SelectObject(&m_brushes[1]);
  pDC->Rectangle(box.left + 2, box.top + 2, box.right - 2, box.bottom - 1);
  const UINT state = lpDIS->itemState;
  if (state & ODS_FOCUS) m_bHadFocus = TRUE;
  m_bHighlighted = (state & (ODS_FOCUS | ODS_SELECTED | ODS_DEFAULT)) != 0;
  box.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
  DoGradientFill(pDC, &box);
  if (m_bHover) DrawInsideBorder(pDC, &box);
  if (m_bChecked) {
    pDC->SelectObject(&m_pens[3]);
    // Start row of the tick in each column. LineTo leaves out its end point, so a column is 3
    // pixels high: column 2 covers rows 4 to 6.
    const int starts[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int k = 0; k < 7; ++k) {
      pDC->MoveTo(box.left + k, box.top + starts[k]);
      pDC->LineTo(box.left + k, box.top + starts[k] + 3);
    }
  }
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
  CString text;
  GetWindowText(text);
  CFont* font = GetFont();
  CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
  pDC->SetBkMode(TRANSPARENT);
  pDC->TextOut(20, 0, text);
  if (oldFont) pDC->SelectObject(oldFont);
}

void CCheckBtn::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    // Hover time is 1 ms, so OnMouseHover follows almost at once. m_bTracking holds back further
    // requests until OnMouseLeave, after which tracking must be asked for again.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, m_hWnd, 1};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CCheckBtn::OnMouseLeave() {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  Invalidate(FALSE);
}

void CCheckBtn::OnMouseHover(UINT, CPoint) {
  m_bHover = TRUE;
  Invalidate(TRUE);
}

BOOL CCheckBtn::OnClicked() {
  SetFocus();
  m_bChecked = !m_bChecked;
  Invalidate();
  // FALSE lets the parent receive BN_CLICKED too, by which time m_bChecked already holds the new
  // value.
  return FALSE;
}

BOOL CCheckBtn::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- CCheckBox ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCheckBox, CButton)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CCheckBox::CCheckBox() {
  CFontFactory factory;
  LOGFONTW lf{};
  lf.lfHeight = 18;
  lf.lfWeight = 100;
  const char16_t* face = factory.GetExistFontName(u"Arial");
  // Copying stops one short of LF_FACESIZE, so the zeroed structure supplies the terminator; a
  // null face leaves the name empty.
  for (int i = 0; i < LF_FACESIZE - 1 && face && face[i]; ++i) lf.lfFaceName[i] = face[i];
  m_font.CreateFontIndirect(&lf);
}

CCheckBox::~CCheckBox() { DropImage(); }

void CCheckBox::DropImage() {
  if (m_hImage) ::DeleteObject(m_hImage);
  m_hImage = nullptr;
}

BOOL CCheckBox::SetBkFromFile(LPCTSTR lpszPath, int nFrames) {
  DropImage();
  m_nFrames = std::max(1, nFrames);
  m_hImage = static_cast<HBITMAP>(::LoadImageW(nullptr, lpszPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  return m_hImage != nullptr;
}

BOOL CCheckBox::SetBkFromResource(UINT nBitmapId, int nFrames) {
  DropImage();
  m_nFrames = std::max(1, nFrames);
  m_hImage = static_cast<HBITMAP>(::LoadImageW(AfxFindResourceHandle(MAKEINTRESOURCEW(nBitmapId), RT_BITMAP),
                                               MAKEINTRESOURCEW(nBitmapId), IMAGE_BITMAP, 0, 0,
                                               LR_CREATEDIBSECTION));
  return m_hImage != nullptr;
}

void CCheckBox::SetChecked(BOOL bChecked) {
  m_bChecked = bChecked;
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CCheckBox::SetBkText(COLORREF clr) {
  m_clrTextBk = clr;
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CCheckBox::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  int imageWidth = 0;
  if (m_hImage) {
    BITMAP bm{};
    ::GetObjectW(m_hImage, sizeof(bm), &bm);
    imageWidth = bm.bmWidth;
    const int fh = bm.bmHeight / m_nFrames;
    // Frames are stacked downwards, checked first. A 32-pixel bitmap with 2 frames has fh = 16,
    // and the unchecked state copies from row 16; with 1 frame both states show frame 0.
    const int frame = m_bChecked ? 0 : std::min(1, m_nFrames - 1);
    CDC src;
    src.CreateCompatibleDC(&dc);
    HGDIOBJ old = ::SelectObject(src.GetSafeHdc(), m_hImage);
    dc.BitBlt(0, 0, bm.bmWidth, fh, &src, 0, frame * fh, SRCCOPY);
    ::SelectObject(src.GetSafeHdc(), old);
  }
  CRect text(imageWidth + 3, 0, rc.right, rc.bottom);
  dc.FillSolidRect(&text, m_clrTextBk);
  CString str;
  GetWindowText(str);
  CFont* old = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_clrText);
  dc.DrawText(str, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
}

void CCheckBox::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bChecked = !m_bChecked;
  // The base class can send BN_CLICKED from here, so the flag is flipped first; a handler may
  // destroy the window, hence the check below.
  CButton::OnLButtonUp(nFlags, point);
  if (::IsWindow(m_hWnd)) Invalidate();
}
