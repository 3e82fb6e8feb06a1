#include "PropertySheetEX.h"

#include "ColorStep.h"
#include "DialogEx.h"
#include "ImageHelper.h"
#include "ControlPictures.h"

IMPLEMENT_DYNAMIC(CPropertySheetEX, CPropertySheet)

BEGIN_MESSAGE_MAP(CPropertySheetEX, CPropertySheet)
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_CREATE()
ON_WM_NCACTIVATE()
ON_WM_NCMOUSEMOVE()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_CTLCOLOR()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_NCMOUSELEAVE()
END_MESSAGE_MAP()

CPropertySheetEX::CPropertySheetEX(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage) {
  ConstructPropertySheet();
}

CPropertySheetEX::CPropertySheetEX(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {
  ConstructPropertySheet();
}

CPropertySheetEX::~CPropertySheetEX() {
  for (Gdiplus::Image*& p : m_pImages) {
    delete p;
    p = nullptr;
  }
}

void CPropertySheetEX::ConstructPropertySheet() {
  m_rcClose = m_rcCaption = m_rcLeft = m_rcRight = m_rcBottom = CRect();
  m_bHot = m_bActive = m_iButtonState = 0;
  RegisterSkinPictures();
  const UINT ids[3] = {CDialogEx::kButtonImageId, 6117, 6119};
  for (int i = 0; i < 3; ++i) {
    delete m_pImages[i];
    m_pImages[i] = nullptr;
    ImageFromIDResource(AfxFindResourceHandle(MAKEINTRESOURCEW(ids[i]), u"PNG"), ids[i], u"PNG", m_pImages[i]);
  }
}

int CPropertySheetEX::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CPropertySheet::OnCreate(lpCreateStruct) == -1) return -1;
  ModifyStyle(WS_SYSMENU, 0);
  return 0;
}

CPoint CPropertySheetEX::ToWindow(CPoint ptScreen) const {
  ScreenToClient(&ptScreen);
  if (!IsIconic()) ptScreen.y += m_rcCaption.Height();
  ptScreen.x += m_rcLeft.Width();
  return ptScreen;
}

void CPropertySheetEX::RepaintFrame() {
  if (::IsWindow(m_hWnd)) SendMessage(WM_NCPAINT, 1, 0);
}

void CPropertySheetEX::SetWindowTextEx(const CString& StrText) {
  SetWindowText(StrText);
  SendMessage(WM_NCPAINT, 0, 0);
}

void CPropertySheetEX::CalcNcSize() {
  if (!::IsWindow(m_hWnd)) return;
  CRect W, C;
  GetWindowRect(&W);
  GetClientRect(&C);
  ClientToScreen(&C);
  m_rcCaption = CRect(0, 0, W.Width(), C.top - W.top);
  const int h = m_rcCaption.Height();
  if (IsIconic()) {
    m_rcCaption.bottom = W.Height();
    m_rcLeft = m_rcRight = m_rcBottom = CRect();
  } else {
    m_rcLeft = CRect(0, h, C.left - W.left, C.bottom - W.top);
    m_rcRight = CRect(C.right - W.left, h, W.Width(), C.bottom - W.top);
    m_rcBottom = CRect(0, C.bottom - W.top, W.Width(), W.Height());
  }
  const int top = (h - 18) / 2 > 0 ? (h - 18) / 2 : 0;
  m_rcClose = CRect(W.Width() - 5 - 18, top, W.Width() - 5, top + 18);
}

void CPropertySheetEX::OnSize(UINT nType, int cx, int cy) {
  CPropertySheet::OnSize(nType, cx, cy);
  CalcNcSize();
}

void CPropertySheetEX::OnPaint() { CPaintDC dc(this); }

void CPropertySheetEX::OnNcPaint() {
  if (!::IsWindow(m_hWnd)) return;
  CWindowDC dc(this);
  const int oldMode = dc.SetStretchBltMode(COLORONCOLOR);
  CDialogEx::ClipToNcPaintRegion(this, dc);
  const int h = m_rcCaption.Height();
  const COLORREF from = m_bActive ? 0xE6E6E6 : 0xF0F0F0, to = m_bActive ? 0xAAAAAA : 0xC8C8C8;
  const COLORREF title = m_bActive ? 0x00FFFF : 0x7F7F7F;
  CColorStep ramp(from, to, h + 1, true);
  for (int r = 0; r < h; ++r) dc.FillSolidRect(0, r, m_rcCaption.Width(), 1, ramp.GetColor(r));
  if (!m_bHot) {
    const COLORREF side = ramp.GetColor(h);
    for (const CRect* b : {&m_rcLeft, &m_rcRight, &m_rcBottom})
      for (int y = b->top; y < b->bottom; ++y) dc.FillSolidRect(b->left, y, b->Width(), 1, side);
  }
  DrawSCButtons(dc, nullptr);
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(static_cast<HRGN>(rgn.GetSafeHandle()));
  if (kind != ERROR && kind != NULLREGION) {
    CBrush end(to);
    dc.FrameRgn(&rgn, &end, 1, 1);
  }
  CString text;
  GetWindowText(text);
  LOGFONTW lf{};
  lf.lfHeight = -14;
  lf.lfWeight = 580;
  lf.lfOutPrecision = 3;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"宋体", 3);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(title);
  CRect rc(5, 8, m_rcCaption.right, h);
  dc.DrawText(text, &rc, 0);
  dc.SelectObject(old);
  dc.SetStretchBltMode(oldMode);
}

void CPropertySheetEX::DrawSCButtons(CWindowDC& dc, Gdiplus::Graphics* pGraphics) {
  CRect r = m_rcClose;
  if (pGraphics) {
    const int frame = m_iButtonState == 1 ? 7 : m_iButtonState == 2 ? 11 : 3;
    DrawImage(*pGraphics, m_pImages[0], Gdiplus::Rect(r.left, r.top, r.Width(), r.Height()),
              CDialogEx::kButtonImageFrames, frame, 1);
    return;
  }
  LOGFONTW lf{};
  lf.lfHeight = -r.Height();
  lf.lfWeight = 400;
  lf.lfCharSet = 1;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Marlett", 8);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  const int oldBk = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc.SetTextColor(m_iButtonState == 0 ? 0x465A5A : 0x00007F);
  if (m_iButtonState == 2) r.OffsetRect(2, 2);
  dc.DrawText(u"r", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SetTextColor(oldText);
  dc.SetBkMode(oldBk);
  dc.SelectObject(old);
}

BOOL CPropertySheetEX::OnNcActivate(BOOL bActive) {
  m_bHot = 0;
  m_bActive = bActive ? 1 : 0;
  RepaintFrame();
  return TRUE;
}

void CPropertySheetEX::OnNcMouseMove(UINT nHitTest, CPoint point) {
  m_bHot = 0;
  TRACKMOUSEEVENT t{sizeof(t), TME_NONCLIENT | TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&t);
  const int old = m_iButtonState;
  if (m_rcClose.PtInRect(ToWindow(point))) {
    m_bHot = 1;
    m_iButtonState = 1;
  } else {
    m_iButtonState = 0;
  }
  if (old != m_iButtonState) RepaintFrame();
  CPropertySheet::OnNcMouseMove(nHitTest, point);
}

LRESULT CPropertySheetEX::OnNcHitTest(CPoint point) {
  if (m_rcClose.PtInRect(ToWindow(point))) return HTCLOSE;
  const LRESULT r = CPropertySheet::OnNcHitTest(point);
  return r == HTCLOSE ? HTCAPTION : r;
}

void CPropertySheetEX::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  m_bHot = 0;
  const int old = m_iButtonState;
  if (m_rcClose.PtInRect(ToWindow(point))) {
    m_iButtonState = 2;
    m_bHot = 1;
  }
  if (old != m_iButtonState) RepaintFrame();
  if (nHitTest == HTMINBUTTON || nHitTest == HTMAXBUTTON || nHitTest == HTCLOSE) return;
  CPropertySheet::OnNcLButtonDown(nHitTest, point);
}

void CPropertySheetEX::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  m_iButtonState = 0;
  m_bHot = 0;
  if (m_rcClose.PtInRect(ToWindow(point))) SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  if (::IsWindow(m_hWnd)) CPropertySheet::OnNcLButtonUp(nHitTest, point);
}

void CPropertySheetEX::OnNcMouseLeave() {
  if (m_bHot || m_iButtonState) {
    m_bHot = 0;
    m_iButtonState = 0;
    RepaintFrame();
  }
  CPropertySheet::OnNcMouseLeave();
}

HBRUSH CPropertySheetEX::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH b = CPropertySheet::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_STATIC) pDC->SetTextColor(0xFF0000);
  return b;
}

void CPropertySheetEX::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == CDialogEx::kKillTimerId) KillTimer(nIDEvent);
}
