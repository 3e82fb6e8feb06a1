#include "ImageButton.h"

#include "ImageHelper.h"
#include "ParentBackground.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CImageButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_GETDLGCODE()
ON_WM_LBUTTONUP()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEHOVER()
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
END_MESSAGE_MAP()

namespace {

Gdiplus::Image* LoadPng(UINT nId) {
  Gdiplus::Image* image = nullptr;
  if (!ImageFromIDResource(AfxFindResourceHandle(MAKEINTRESOURCEW(nId), u"PNG"), nId, u"PNG", image)) return nullptr;
  return image;
}

}  // namespace

CImageButton::~CImageButton() {
  for (auto*& image : m_pImages) {
    delete image;
    image = nullptr;
  }
}

void CImageButton::SetInfo(CWnd* pParent, UINT nID, LPCTSTR lpszCaption, UINT nNormalId, UINT nSecondId,
                           UINT nHoverId) {
  m_pParent = pParent;
  m_nID = nID;
  m_StrCaption = lpszCaption ? lpszCaption : u"";
  if (::IsWindow(m_hWnd)) SetWindowText(m_StrCaption);
  const UINT ids[3] = {nNormalId, nSecondId, nHoverId};
  for (int i = 0; i < 3; ++i) {
    if (!ids[i]) continue;
    delete m_pImages[i];
    m_pImages[i] = LoadPng(ids[i]);
  }
  if (CWnd* wnd = GetButWnd()) wnd->GetWindowRect(&m_rcItem);
}

CWnd* CImageButton::GetButWnd() const {
  if (!m_pParent || !::IsWindow(m_pParent->m_hWnd)) return nullptr;
  return m_pParent->GetDlgItem(static_cast<int>(m_nID));
}

void CImageButton::Show(int nCmdShow) {
  m_nShow = nCmdShow;
  if (CWnd* wnd = GetButWnd()) wnd->ShowWindow(nCmdShow);
}

void CImageButton::SetButFont(int nHeight, int nWidth, COLORREF clrNormal, COLORREF clrThird, COLORREF clrHover,
                              LPCTSTR lpszFace) {
  m_font = T_ButFont{nHeight, nWidth, clrNormal, clrThird, clrHover, lpszFace ? CString(lpszFace) : CString()};
}

void CImageButton::TransparentBlt(CDC* pDestDC, int x, int y, int w, int h, CDC* pSrcDC, int xSrc, int ySrc, int wSrc,
                                  int hSrc, COLORREF clrTransparent) {
  if (!pDestDC || !pSrcDC || w <= 0 || h <= 0) return;
  CDC image, mask;
  image.CreateCompatibleDC(pDestDC);
  mask.CreateCompatibleDC(pDestDC);
  CBitmap imageBm, maskBm;
  imageBm.CreateCompatibleBitmap(pDestDC, w, h);
  maskBm.CreateBitmap(w, h, 1, 1, nullptr);
  CBitmap* oldImage = image.SelectObject(&imageBm);
  CBitmap* oldMask = mask.SelectObject(&maskBm);
  image.StretchBlt(0, 0, w, h, pSrcDC, xSrc, ySrc, wSrc, hSrc, SRCCOPY);
  // white where the picture has the transparent colour
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      const bool clear = (image.GetPixel(xx, yy) & 0xFFFFFF) == (clrTransparent & 0xFFFFFF);
      mask.SetPixelV(xx, yy, clear ? RGB(255, 255, 255) : RGB(0, 0, 0));
      if (clear) image.SetPixelV(xx, yy, 0);
    }
  pDestDC->BitBlt(x, y, w, h, &mask, 0, 0, SRCAND);
  pDestDC->BitBlt(x, y, w, h, &image, 0, 0, SRCPAINT);
  image.SelectObject(oldImage);
  mask.SelectObject(oldMask);
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS || m_nShow == 0) return;
  m_rcItem = lpDIS->rcItem;
  UpdataButton(CDC::FromHandle(lpDIS->hDC), lpDIS->itemState);
}

void CImageButton::UpdataButton(CDC* pDC, UINT) {
  if (!pDC || m_nShow == 0) return;
  DrawParentBackground(this, pDC);
  Gdiplus::Image* image = m_bHover && m_pImages[2] ? m_pImages[2] : m_pImages[0];
  if (image) {
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    g.DrawImage(image, Gdiplus::Rect(m_rcItem.left, m_rcItem.top, m_rcItem.Width(), m_rcItem.Height()));
  }
  LOGFONTW lf{};
  lf.lfHeight = -m_font.nHeight;
  lf.lfWidth = m_font.nWidth;
  lf.lfOrientation = 120;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = FF_SWISS;
  for (int i = 0; i < LF_FACESIZE - 1 && i < m_font.StrFace.GetLength(); ++i) lf.lfFaceName[i] = m_font.StrFace[i];
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = pDC->SelectObject(&font);
  CString text;
  GetWindowText(text);
  const CSize size = pDC->GetTextExtent(text);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_bHover ? m_font.clrHover : m_font.clrNormal);
  pDC->TextOut((m_rcItem.Width() - size.cx) / 2, (m_rcItem.Height() - size.cy) / 2, text);
  pDC->SelectObject(old);
}

void CImageButton::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, m_hWnd, 1};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CImageButton::OnMouseHover(UINT, CPoint) {
  m_bHover = TRUE;
  Invalidate(FALSE);
}

void CImageButton::OnMouseLeave() {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  Invalidate(FALSE);
}

UINT CImageButton::OnGetDlgCode() { return CButton::OnGetDlgCode() | DLGC_DEFPUSHBUTTON; }

void CImageButton::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bClicked = TRUE;
  CButton::OnLButtonUp(nFlags, point);
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

BOOL CImageButton::OnClicked() { return FALSE; }

LRESULT CImageButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  const UINT type = static_cast<UINT>(wParam) & BS_TYPEMASK;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_bDefault = type == BS_DEFPUSHBUTTON;
  return DefWindowProc(BM_SETSTYLE, ((wParam & ~static_cast<WPARAM>(0x4)) & ~static_cast<WPARAM>(BS_TYPEMASK)) |
                                        BS_OWNERDRAW,
                       lParam);
}

// ---- CHButton ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_CTLCOLOR()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CHButton::~CHButton() = default;

void CHButton::SetButtonFont(LPCTSTR lpszFace, int nHeight) {
  LOGFONTW lf{};
  lf.lfHeight = nHeight;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = FF_SWISS;
  for (int i = 0; i < LF_FACESIZE - 1 && lpszFace && lpszFace[i]; ++i) lf.lfFaceName[i] = lpszFace[i];
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  if (::IsWindow(m_hWnd)) SetFont(&m_font, TRUE);
}

void CHButton::SetToolTip(LPCTSTR lpszText, BOOL bActivate) {
  if (!::IsWindow(m_hWnd) || !lpszText) return;
  if (!::IsWindow(m_tip.m_hWnd)) {
    m_tip.Create(this);
    CRect rc;
    GetClientRect(&rc);
    m_tip.AddTool(this, lpszText, &rc, 1);
  }
  m_tip.UpdateTipText(lpszText, this, 1);
  m_tip.Activate(bActivate);
}

BOOL CHButton::PreTranslateMessage(MSG* pMsg) {
  if (::IsWindow(m_tip.m_hWnd)) m_tip.RelayEvent(pMsg);
  return CButton::PreTranslateMessage(pMsg);
}

void CHButton::ShowCursor() {
  if (m_hCursor) ::SetCursor(m_hCursor);
}

void CHButton::OnLButtonDown(UINT nFlags, CPoint point) {
  ShowCursor();
  CButton::OnLButtonDown(nFlags, point);
}
void CHButton::OnLButtonUp(UINT nFlags, CPoint point) {
  ShowCursor();
  CButton::OnLButtonUp(nFlags, point);
}
void CHButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
  ShowCursor();
  CButton::OnLButtonDblClk(nFlags, point);
}
void CHButton::OnRButtonDown(UINT nFlags, CPoint point) {
  ShowCursor();
  CButton::OnRButtonDown(nFlags, point);
}
void CHButton::OnRButtonUp(UINT nFlags, CPoint point) {
  ShowCursor();
  CButton::OnRButtonUp(nFlags, point);
}
void CHButton::OnRButtonDblClk(UINT nFlags, CPoint point) {
  ShowCursor();
  CButton::OnRButtonDblClk(nFlags, point);
}

void CHButton::OnMouseMove(UINT nFlags, CPoint point) {
  ShowCursor();
  if (!m_bHover) {
    m_bHover = TRUE;
    Invalidate();
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CHButton::OnMouseLeave() {
  m_bHover = FALSE;
  if (CWnd* parent = GetParent()) {
    CRect rc;
    GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    parent->InvalidateRect(&rc, TRUE);
  }
  Invalidate();
}

HBRUSH CHButton::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(m_clrReflectText);
  if (m_clrReflectBk == static_cast<COLORREF>(-1)) {
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  if (!m_brush.GetSafeHandle()) m_brush.CreateSolidBrush(m_clrReflectBk);
  return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

HBRUSH CHButton::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) { return CtlColor(pDC, nCtlColor); }

void CHButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CString text;
  GetWindowText(text);
  CFont* windowFont = GetFont();
  CFont underlined;
  CFont* old = windowFont ? pDC->SelectObject(windowFont) : nullptr;
  if (IsUnderlinedNow()) {
    // a button made in code has no font of its own: the DC's font is underlined
    LOGFONTW lf{};
    if (windowFont)
      windowFont->GetLogFont(&lf);
    else
      ::GetObjectW(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT), sizeof lf, &lf);
    lf.lfUnderline = TRUE;
    underlined.CreateFontIndirect(&lf);
    CFont* before = pDC->SelectObject(&underlined);
    if (!old) old = before;
  }
  const CSize size = pDC->GetTextExtent(text);
  int half = size.cx / 2;
  if (m_bShowIcon) half += 8;
  CRect wr;
  GetWindowRect(&wr);
  CWnd* parent = GetParent();
  if (parent) parent->ScreenToClient(&wr);
  const CPoint centre = wr.CenterPoint();
  const CRect target(centre.x - half - 2, centre.y - size.cy / 2 - 2, centre.x + half + 2, centre.y + size.cy / 2 + 2);
  pDC->SetTextColor(m_bHoverColor && m_bHover ? m_clrHoverText : m_clrText);
  pDC->SetBkMode(TRANSPARENT);
  const CRect item = lpDIS->rcItem;
  int textLeft = item.left;
  if (m_bShowIcon) {
    ::DrawIconEx(pDC->GetSafeHdc(), 0, 0, m_hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    textLeft = 32;
  }
  const int mid = (textLeft + item.right) / 2;
  const COLORREF colour = pDC->GetTextColor();
  if (lpDIS->itemState & ODS_DISABLED) pDC->SetTextColor(0xC0C0C0);
  pDC->TextOut(mid - half, (item.Height() - size.cy) / 2, text);
  pDC->SetTextColor(colour);
  if (old) pDC->SelectObject(old);
  if (parent && target != wr) MoveWindow(&target, TRUE);
}
