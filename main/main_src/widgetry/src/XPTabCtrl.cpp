// CXPTabCtrl and CTabCtrlEx.
#include "XPTabCtrl.h"

#include <vector>

#include "WidgetryPictures.h"

BEGIN_MESSAGE_MAP(CXPTabCtrl, CTabCtrl)
  ON_WM_PAINT()
  ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnTabSelChanging)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTabCtrlEx, CTabCtrl)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CXPTabCtrl::CXPTabCtrl() = default;
CXPTabCtrl::~CXPTabCtrl() = default;

void CXPTabCtrl::InitImageList(UINT nBitmapId) {
  if (!m_hWnd || m_ImageList.GetSafeHandle()) return;
  if (!m_ImageList.Create(nBitmapId, 16, 1, RGB(0xFF, 0x00, 0xFF))) return;
  SetImageList(&m_ImageList);
}

void CXPTabCtrl::RefreshOrientation() {
  const DWORD style = GetStyle();
  const bool bottom = (style & TCS_BOTTOM) != 0;
  if (style & TCS_VERTICAL) m_iOrientation = bottom ? 3 : 2;
  else m_iOrientation = bottom ? 1 : 0;
}

int CXPTabCtrl::IsExtendedTabTheamedXP() {
  if (m_hWnd) RefreshOrientation();
  return 0;
}

void CXPTabCtrl::OnPaint() {
  if (m_bTabExtended) {
    RefreshOrientation();
    // the layer answers version 6.1 for the system it stands in for
    if (!s_dwOsVersion) s_dwOsVersion = (6ul << 16) | 1ul;
  }
  Default();
}

BOOL CXPTabCtrl::OnTabSelChanging(NMHDR*, LRESULT* pResult) {
  m_iLastSelection = GetCurSel();
  *pResult = 0;
  return FALSE;
}

void CXPTabCtrl::DrawTabItem(CDC* pDC, int iItem, const CRect& rcItem, UINT uiFlag) {
  if (!pDC || !m_hWnd) return;
  char16_t text[128] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text;
  item.cchTextMax = 127;
  if (!GetItem(iItem, &item)) return;
  CRect rc = rcItem;
  rc.left += 6;
  rc.top += 2 + ((uiFlag & 0x02) ? 1 : 0);
  if (uiFlag & 0x08) rc.left += 1;
  if (CImageList* images = GetImageList(); images && item.iImage >= 0) {
    images->Draw(pDC, item.iImage, CPoint(rc.left, rc.top), ILD_TRANSPARENT);
    rc.left += 19;
  }
  CFont* old = pDC->SelectObject(GetFont());
  const int mode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(text, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SetBkMode(mode);
  if (old) pDC->SelectObject(old);
}

void CXPTabCtrl::DrawThemesXpTabItem(CDC* pDC, int iItem, const CRect& rcItem, UINT uiFlag) {
  if (!pDC || rcItem.IsRectEmpty()) return;
  const bool turned = (uiFlag & (0x08 | 0x10)) != 0;  // left and right tabs run upright
  const int w = turned ? rcItem.Height() : rcItem.Width();
  const int h = turned ? rcItem.Width() : rcItem.Height();
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  void* bits = nullptr;
  HBITMAP dib = Create24BitDib(pDC->GetSafeHdc(), w, h, &bits);
  if (!dib || !bits) return;
  HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), dib);
  mem.FillSolidRect(0, 0, w, h, ::GetSysColor(COLOR_3DFACE));
  DrawTabItem(&mem, iItem, CRect(0, 0, w, h), uiFlag);
  ::GdiFlush();
  const int stride = ((w * 3 + 3) / 4) * 4;
  auto* px = static_cast<BYTE*>(bits);
  // bottom tabs are drawn upside down
  if ((uiFlag & (0x01 | 0x02)) == 0x02) {
    std::vector<BYTE> row(stride);
    for (int y = 0; y < h / 2; ++y) {
      BYTE* a = px + y * stride;
      BYTE* b = px + (h - 1 - y) * stride;
      std::copy(a, a + stride, row.begin());
      std::copy(b, b + stride, a);
      std::copy(row.begin(), row.end(), b);
    }
  }
  if (!turned) {
    pDC->BitBlt(rcItem.left, rcItem.top, w, h, &mem, 0, 0, SRCCOPY);
  } else {
    // left tabs turned one way, right tabs the other
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const BYTE* p = px + (h - 1 - y) * stride + x * 3;
        const COLORREF c = RGB(p[2], p[1], p[0]);
        if (uiFlag & 0x10) pDC->SetPixel(rcItem.left + (h - 1 - y), rcItem.top + x, c);
        else pDC->SetPixel(rcItem.left + y, rcItem.top + (w - 1 - x), c);
      }
  }
  ::SelectObject(mem.GetSafeHdc(), old);
  ::DeleteObject(dib);
}

void CTabCtrlEx::OnPaint() { ValidateRect(nullptr); }
