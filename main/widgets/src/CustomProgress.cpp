/*
 * Draws a progress bar as a colour gradient with an optional percentage, or as a flat fill with a
 * caption. Range, position and step are kept in members and passed on to the native control once
 * its window exists, so they can be set beforehand. OnPaint works from the members alone and
 * leaves the gradient to DrawBar, which paints through an off-screen buffer.
 */
#include "CustomProgress.h"

#include <algorithm>
#include <cstdlib>

CMemDC111::CMemDC111(CDC* pDC) : m_pDC(pDC) {
  m_bMemDC = !pDC->IsPrinting();
  if (m_bMemDC) {
    pDC->GetClipBox(&m_rect);
    CreateCompatibleDC(pDC);
    m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(&m_bitmap);
    // Shifting the origin lets callers keep client coordinates: with a clip box starting at x 40,
    // a pixel drawn at 40 lands in bitmap column 0.
    SetWindowOrg(m_rect.left, m_rect.top);
  } else {
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
  }
}

CMemDC111::~CMemDC111() {
  if (m_bMemDC) {
    // The buffer reaches the screen here, so anything meant to lie on top must be drawn after this
    // object is gone, as OnPaint does with the percentage.
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
  } else {
    // These handles were borrowed from the printer DC; clearing them keeps the base destructor
    // from deleting it.
    m_hDC = m_hAttribDC = nullptr;
  }
}

BEGIN_MESSAGE_MAP(CCustomProgress, CProgressCtrl)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCustomProgress::CCustomProgress() = default;

void CCustomProgress::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  m_nPos = nLower;
  if (GetSafeHwnd()) CProgressCtrl::SetRange(static_cast<short>(nLower), static_cast<short>(nUpper));
}

void CCustomProgress::SetPos(int nPos) {
  m_nPos = nPos;
  if (!GetSafeHwnd()) return;
  CProgressCtrl::SetPos(nPos);
  UpdateWindow();
  Invalidate(TRUE);
}

void CCustomProgress::SetStep(int nStep) {
  m_nStep = nStep;
  if (GetSafeHwnd()) CProgressCtrl::SetStep(nStep);
}

void CCustomProgress::StepIt() {
  m_nPos += m_nStep;
  if (GetSafeHwnd()) CProgressCtrl::StepIt();
}

void CCustomProgress::SetProgressText(const CString& StrText) {
  m_bTextMode = TRUE;
  m_StrText = StrText;
  if (!GetSafeHwnd()) return;
  UpdateWindow();
  Invalidate(TRUE);
}

// Reporting the background as erased avoids flicker, as OnPaint covers the client area itself.
BOOL CCustomProgress::OnEraseBkgnd(CDC*) { return TRUE; }

void CCustomProgress::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  // With limits 0 and 120, position 30 and a width of 200, x is 50.
  const float x = m_nUpper != 0 ? static_cast<float>(m_nPos) / static_cast<float>(m_nUpper) * rc.Width() : 0.0f;
  auto text = [&](const CString& s) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_clrText);
    CFont* old = dc.SelectObject(GetFont());
    CRect r = rc;
    dc.DrawText(s, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
  };
  // A position equal to the upper limit still gets the gradient.
  if (m_bTextMode || m_nPos <= m_nLower || m_nPos > m_nUpper) {
    dc.FillSolidRect(rc, RGB(26, 130, 240));
    if (m_bTextMode) text(m_StrText);
    return;
  }
  DrawBar(&dc, rc, static_cast<int>(x));
  if (m_bShowPercent) text(GetShownText());
}

CString CCustomProgress::GetShownText() const {
  if (m_bTextMode) return m_StrText;
  CString s;
  if (m_bShowPercent && m_nPos > m_nLower && m_nPos <= m_nUpper) s.Format(u"%.0f%%", m_nPos * 100.0 / m_nUpper);
  return s;
}

void CCustomProgress::DrawBar(CDC* pDC, const CRect& rcClient, int x) {
  CMemDC111 mem(pDC);
  const int dr = GetRValue(m_clrEnd) - GetRValue(m_clrStart);
  const int dg = GetGValue(m_clrEnd) - GetGValue(m_clrStart);
  const int db = GetBValue(m_clrEnd) - GetBValue(m_clrStart);
  // One band per level of the channel that changes most: from (0,0,0) to (100,50,0) there are 100
  // bands, and green rises by 0.5 in each.
  const int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
  if (steps <= 0) return;
  const float band = static_cast<float>(rcClient.Width()) / steps;
  const float ir = static_cast<float>(dr) / steps, ig = static_cast<float>(dg) / steps,
              ib = static_cast<float>(db) / steps;
  for (int i = 0; i < steps; ++i) {
    CRect r(static_cast<int>(i * band), 0, static_cast<int>((i + 1) * band), rcClient.Height() + 1);
    const COLORREF c = RGB(static_cast<int>(GetRValue(m_clrStart) + i * ir) & 0xFF,
                           static_cast<int>(GetGValue(m_clrStart) + i * ig) & 0xFF,
                           static_cast<int>(GetBValue(m_clrStart) + i * ib) & 0xFF);
    mem.FillSolidRect(r, c);
    // The first band to pass x ends the bar. With bands 2 wide and x at 51, the band from 50 to 52
    // is drawn whole and the background starts at 52.
    if (r.right > x) {
      mem.FillSolidRect(CRect(r.right, 0, rcClient.right, rcClient.Height()), m_clrBk);
      break;
    }
  }
}
