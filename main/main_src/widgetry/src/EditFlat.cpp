/*
 * Draws a flat edit box with rounded corners, an optional bitmap at its left and a hint text while
 * it is empty and unfocused. The setters store margins, sizes and fonts and also work before a
 * window exists; ChangeEditSize turns them into m_rcFormat, which PreSubclassWindow and the focus
 * handlers pass to the control. Painting lets the standard control draw first, then adds bitmap,
 * hint and frame on top, with m_bFocus choosing the frame.
 */
#include "EditFlat.h"

IMPLEMENT_DYNAMIC(CEditFlat, CEdit)

BEGIN_MESSAGE_MAP(CEditFlat, CEdit)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_SIZE()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

namespace {
LOGFONTW Font(int height, int weight, BYTE quality, BYTE pitch, const char16_t* face, BYTE outPrecision) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = outPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitch;
  lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  return lf;
}
}  // namespace

CEditFlat::CEditFlat() {
  LOGFONTW tip = Font(15, 100, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"宋体", OUT_TT_PRECIS);
  LOGFONTW edit = Font(15, 600, DEFAULT_QUALITY, FF_SWISS, u"Arial", OUT_DEFAULT_PRECIS);
  m_fontTip.CreateFontIndirect(&tip);
  m_fontEdit.CreateFontIndirect(&edit);
  m_brBk.CreateSolidBrush(m_clrBk);
}

CEditFlat::~CEditFlat() = default;

BOOL CEditFlat::SetBitmaps(UINT nIDBitmap) {
  m_bmp.DeleteObject();
  m_nBmpWidth = m_nBmpHeight = 0;
  if (nIDBitmap && m_bmp.LoadBitmap(nIDBitmap)) {
    BITMAP bm{};
    m_bmp.GetBitmap(&bm);
    m_nBmpWidth = bm.bmWidth;
    m_nBmpHeight = bm.bmHeight;
  }
  ChangeEditSize();
  return TRUE;
}

void CEditFlat::SetEditArea(int left, int top, int right, int bottom, int width, int keepHeight) {
  m_nWidth = width;
  m_rcMargin = CRect(left, top, right, bottom);
  // With keepHeight zero the height follows the bitmap: 20 pixels high gives 22. Load the bitmap
  // first, since SetBitmaps does not recompute m_nHeight.
  if (!keepHeight) m_nHeight = m_nBmpHeight + 2;
  ChangeEditSize();
}

void CEditFlat::SetTipFont(const LOGFONTW& lf) {
  m_fontTip.DeleteObject();
  m_fontTip.CreateFontIndirect(&lf);
}

void CEditFlat::SetEditFont(const LOGFONTW& lf) {
  m_fontEdit.DeleteObject();
  m_fontEdit.CreateFontIndirect(&lf);
  if (::IsWindow(m_hWnd)) SetFont(&m_fontEdit);
}

void CEditFlat::ChangeEditSize() {
  // A left margin of 2, a 16 pixel wide bitmap, a width of 200 and a right margin of 4 give text
  // from x = 18 to x = 196.
  m_rcFormat = CRect(m_rcMargin.left + m_nBmpWidth, m_rcMargin.top, m_nWidth - m_rcMargin.right,
                     m_nHeight - m_rcMargin.bottom);
  if (!::IsWindow(m_hWnd)) return;
  SetRect(&m_rcFormat);
  Invalidate();
}

void CEditFlat::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  SetFont(&m_fontEdit);
  if (m_chPassword) SetPasswordChar(m_chPassword);
  SetRect(&m_rcFormat);
  Invalidate();
}

BOOL CEditFlat::OnEraseBkgnd(CDC*) {
  Default();
  return TRUE;
}

void CEditFlat::OnPaint() {
  Default();
  CWindowDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (m_bmp.GetSafeHandle()) {
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(&m_bmp);
    dc.BitBlt(0, (rc.Height() - m_nBmpHeight) / 2, m_nBmpWidth, m_nBmpHeight, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
  }
  if (!m_bFocus) {
    if (GetWindowTextLength() == 0 && !m_strTip.IsEmpty()) {
      CFont* old = dc.SelectObject(&m_fontTip);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(m_clrTip);
      CRect text(m_nBmpWidth, 0, rc.right, rc.bottom);
      dc.DrawText(m_strTip, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      dc.SelectObject(old);
    }
    CBrush frame(m_clrNormalFrame);
    dc.FrameRect(&rc, &frame);
  } else {
    // Clipping out the interior leaves a 2 pixel ring for the fill, so the text already drawn
    // survives.
    dc.ExcludeClipRect(2, 2, rc.Width() - 2, rc.Height() - 2);
    dc.FillSolidRect(&rc, m_clrActiveFrame);
  }
}

void CEditFlat::OnSetFocus(CWnd* pOldWnd) {
  CEdit::OnSetFocus(pOldWnd);
  m_bFocus = TRUE;
  SetRect(&m_rcFormat);
  Invalidate();
}

void CEditFlat::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  m_bFocus = FALSE;
  SetRect(&m_rcFormat);
  Invalidate();
}

void CEditFlat::OnSize(UINT nType, int cx, int cy) {
  CEdit::OnSize(nType, cx, cy);
  CRect rc;
  GetWindowRect(&rc);
  CRgn rgn;
  rgn.CreateRoundRectRgn(0, 0, rc.Width(), rc.Height(), 11, 11);
  // The system owns the region after this call, so Detach keeps the CRgn destructor from deleting
  // it.
  SetWindowRgn(static_cast<HRGN>(rgn.Detach()), TRUE);
}

HBRUSH CEditFlat::CtlColor(CDC* pDC, UINT) {
  pDC->SetBkColor(m_clrBk);
  // The brush stays owned by this object and has the same colour as the text background set above.
  return static_cast<HBRUSH>(m_brBk.GetSafeHandle());
}
