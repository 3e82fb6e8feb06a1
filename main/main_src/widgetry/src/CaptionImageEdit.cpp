#include "CaptionImageEdit.h"

IMPLEMENT_DYNAMIC(CSpecialCEdit, CEdit)

BEGIN_MESSAGE_MAP(CSpecialCEdit, CEdit)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
void MakeFont(CFont& f, int weight, BYTE outPrecision, BYTE pitch) {
  LOGFONTW lf{};
  lf.lfHeight = 12;
  lf.lfWeight = weight;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = outPrecision;
  lf.lfPitchAndFamily = pitch;
  lstrcpynW(lf.lfFaceName, u"宋体", LF_FACESIZE);
  f.CreateFontIndirect(&lf);
}
}  // namespace

CSpecialCEdit::CSpecialCEdit() {
  MakeFont(m_fontTip, 100, OUT_TT_PRECIS, VARIABLE_PITCH | FF_SWISS);
  MakeFont(m_fontEdit, 600, OUT_DEFAULT_PRECIS, FF_SWISS);
}

CSpecialCEdit::~CSpecialCEdit() = default;

void CSpecialCEdit::SetEditArea(int left, int top, int right, int bottom, int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
  m_rcTipMargin = CRect(left, top, right, bottom);
  if (!::IsWindow(m_hWnd)) return;
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  SetRect(&m_rcFormat);
}

void CSpecialCEdit::SetTipFont(const LOGFONTW& lf) {
  m_fontTip.DeleteObject();
  m_fontTip.CreateFontIndirect(&lf);
}

void CSpecialCEdit::SetEditFont(const LOGFONTW& lf) {
  m_fontEdit.DeleteObject();
  m_fontEdit.CreateFontIndirect(&lf);
  if (::IsWindow(m_hWnd)) SetFont(&m_fontEdit);
}

BOOL CSpecialCEdit::SetImage(Gdiplus::Image* pImage) {
  if (!pImage) return FALSE;
  m_pImage = pImage;
  return TRUE;
}

BOOL CSpecialCEdit::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~WS_BORDER;
  return CEdit::PreCreateWindow(cs);
}

void CSpecialCEdit::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  SetFont(&m_fontEdit);
  if (m_chPassword) SetPasswordChar(m_chPassword);
  if (m_nMaxLength > 0) LimitText(m_nMaxLength);
}

BOOL CSpecialCEdit::OnEraseBkgnd(CDC* pDC) {
  Default();
  pDC->SetBkMode(TRANSPARENT);
  if (m_pImage) {
    CRect rc;
    GetClientRect(&rc);
    Gdiplus::Graphics g(pDC->GetSafeHdc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.DrawImage(m_pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()));
  }
  return TRUE;
}

void CSpecialCEdit::OnPaint() {
  Default();
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  rc.left += m_rcTipMargin.left;
  rc.top += m_rcTipMargin.top;
  rc.right -= m_rcTipMargin.right;
  rc.bottom -= m_rcTipMargin.bottom;
  CFont* old = dc.SelectObject(&m_fontTip);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_clrTip);
  dc.DrawText(m_strTip, &rc, DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
}

HBRUSH CSpecialCEdit::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(RGB(255, 255, 255));
  pDC->SetBkColor(m_clrBk);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CSpecialCEdit::OnLButtonDown(UINT nFlags, CPoint point) {
  CEdit::OnLButtonDown(nFlags, point);
  if (CWnd* parent = GetParent()) parent->PostMessage(m_nClickMsgId, 0, 0);
}
