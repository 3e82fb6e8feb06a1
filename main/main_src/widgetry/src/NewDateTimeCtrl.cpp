#include "NewDateTimeCtrl.h"

#include "ComboPictures.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CNewDateTimeCtrl, CDateTimeCtrl)

BEGIN_MESSAGE_MAP(CNewDateTimeCtrl, CDateTimeCtrl)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_NOTIFY_REFLECT_EX(DTN_DATETIMECHANGE, OnDateTimeChange)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

namespace {
constexpr int kArrowWidth = 16;
constexpr int kArrowHeight = 12;
constexpr int kHoverArrowY = 13;
}  // namespace

CNewDateTimeCtrl::CNewDateTimeCtrl() {
  RegisterComboPictures();
  CreateDropFont(m_font, 14);
  m_bmpArrow.LoadBitmap(6135);
}

CNewDateTimeCtrl::~CNewDateTimeCtrl() = default;

CString CNewDateTimeCtrl::FormatDate(const SYSTEMTIME& st) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", st.wYear, st.wMonth, st.wDay);
  return CString(buf);
}

void CNewDateTimeCtrl::UpdateRect() {
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect rc;
  GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  rc.left = rc.right - kArrowAreaWidth;
  parent->InvalidateRect(&rc, FALSE);
}

// around the arrow the field's colour, not the system control's white
BOOL CNewDateTimeCtrl::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, kFieldColor);
  return TRUE;
}

void CNewDateTimeCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (m_bmpArrow.GetSafeHandle()) {
    CDC src;
    src.CreateCompatibleDC(&dc);
    CBitmap* old = src.SelectObject(&m_bmpArrow);
    dc.BitBlt(rc.right - kArrowAreaWidth, (rc.Height() - kArrowHeight) / 2, kArrowWidth, kArrowHeight, &src, 0,
              m_bHover ? kHoverArrowY : 0, SRCCOPY);
    src.SelectObject(old);
  }
  CRect text(rc.left, rc.top, rc.right - kArrowAreaWidth, rc.bottom);
  dc.FillSolidRect(&text, kFieldColor);
  CPen pen(PS_SOLID, 2, kFrameColor);
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(rc.left, rc.top);
  dc.LineTo(rc.right, rc.top);
  dc.LineTo(rc.right, rc.bottom);
  dc.LineTo(rc.left, rc.bottom);
  dc.LineTo(rc.left, rc.top);
  dc.SelectObject(oldPen);

  // a field that does not convert shows 0
  SYSTEMTIME st{};
  if (GetTime(&st) != GDT_VALID) st = SYSTEMTIME{};
  CFont* oldFont = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kTextColor);
  dc.DrawText(FormatDate(st), &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc.SelectObject(oldFont);
}

BOOL CNewDateTimeCtrl::OnDateTimeChange(NMHDR*, LRESULT* pResult) {
  Invalidate(FALSE);
  *pResult = 0;
  return FALSE;  // the parent hears of it too
}

void CNewDateTimeCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bHover) {
    m_bHover = TRUE;
    UpdateRect();
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&tme);
  }
  CDateTimeCtrl::OnMouseMove(nFlags, point);
}

void CNewDateTimeCtrl::OnMouseLeave() {
  m_bHover = FALSE;
  UpdateRect();
  CDateTimeCtrl::OnMouseLeave();
}
