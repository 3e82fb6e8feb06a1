#include "BeautifulStatic.h"

#include "FontFactory.h"
#include "GdiPlus.h"

#include <memory>

IMPLEMENT_DYNAMIC(CBeautifulStatic, CStatic)

BEGIN_MESSAGE_MAP(CBeautifulStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

struct T_TextFont {
  std::unique_ptr<Gdiplus::FontFamily> family;
  std::unique_ptr<Gdiplus::Font> font;
};

T_TextFont MakeFont(const CString& face, int size) {
  CFontFactory factory;
  T_TextFont f;
  f.family = std::make_unique<Gdiplus::FontFamily>(factory.GetExistFontName(face.GetString()));
  f.font = std::make_unique<Gdiplus::Font>(f.family.get(), static_cast<Gdiplus::REAL>(size), Gdiplus::FontStyleRegular,
                                           Gdiplus::UnitPixel);
  return f;
}

}  // namespace

void CBeautifulStatic::RedrawNow() {
  if (::IsWindow(m_hWnd)) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CBeautifulStatic::SetWindowTextW(LPCTSTR lpszText) {
  CStatic::SetWindowText(lpszText);
  RedrawNow();
}

void CBeautifulStatic::SetTextColor(COLORREF clr) {
  m_argbText = 0xFF000000ul | (static_cast<unsigned long>(GetRValue(clr)) << 16) |
               (static_cast<unsigned long>(GetGValue(clr)) << 8) | GetBValue(clr);
  RedrawNow();
}

void CBeautifulStatic::SetBKColor(COLORREF clr) {
  m_clrBk = clr;
  RedrawNow();
}

BOOL CBeautifulStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CBeautifulStatic::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&canvas);
  mem.FillSolidRect(&rc, m_clrBk);
  CString text;
  GetWindowText(text);
  {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    T_TextFont f = MakeFont(m_strFontName, m_nFontSize);
    Gdiplus::StringFormat format;
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetAlignment(m_bCenter ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
    format.SetTrimming(Gdiplus::StringTrimmingNone);
    Gdiplus::SolidBrush brush{Gdiplus::Color(static_cast<Gdiplus::ARGB>(m_argbText))};
    const Gdiplus::RectF layout(0.0f, 0.0f, static_cast<Gdiplus::REAL>(rc.Width()),
                                static_cast<Gdiplus::REAL>(rc.Height()));
    g.DrawString(text.GetString(), -1, f.font.get(), layout, &format, &brush);
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

int CBeautifulStatic::GetTextWidth() {
  if (!::IsWindow(m_hWnd)) return 0;
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  Gdiplus::Graphics g(dc.GetSafeHdc());
  T_TextFont f = MakeFont(m_strFontName, m_nFontSize);
  Gdiplus::StringFormat format;
  Gdiplus::RectF bound;
  g.MeasureString(text.GetString(), -1, f.font.get(),
                  Gdiplus::RectF(0.0f, 0.0f, 0.0f, static_cast<Gdiplus::REAL>(m_nFontSize)), &format, &bound);
  return static_cast<int>(bound.Width + 1.0f);
}

int CBeautifulStatic::GetTextHeight() {
  if (!::IsWindow(m_hWnd)) return 0;
  CString text;
  GetWindowText(text);
  CRect rc;
  GetClientRect(&rc);
  CClientDC dc(this);
  Gdiplus::Graphics g(dc.GetSafeHdc());
  T_TextFont f = MakeFont(m_strFontName, m_nFontSize);
  Gdiplus::StringFormat format;
  Gdiplus::RectF bound;
  g.MeasureString(text.GetString(), -1, f.font.get(),
                  Gdiplus::RectF(0.0f, 0.0f, static_cast<Gdiplus::REAL>(rc.Width()), 0.0f), &format, &bound);
  return static_cast<int>(static_cast<float>(m_nFontSize) + bound.Height);
}

CRect CBeautifulStatic::AdjustStaticSize(int* pWidth) {
  CRect wr;
  if (!::IsWindow(m_hWnd)) return wr;
  GetWindowRect(&wr);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&wr);
  const int width = GetTextWidth();
  wr.right = wr.left + width;
  wr.bottom = wr.top + m_nFontSize + 1;
  MoveWindow(&wr, FALSE);
  if (pWidth) *pWidth = wr.Width();
  RedrawNow();
  return wr;
}

int CBeautifulStatic::AdjustStaticHeight() {
  if (!::IsWindow(m_hWnd)) return 0;
  CRect wr;
  GetWindowRect(&wr);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&wr);
  const int height = GetTextHeight();
  wr.bottom = wr.top + height;
  MoveWindow(&wr, FALSE);
  RedrawNow();
  return height;
}
