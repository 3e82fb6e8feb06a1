/*
 * Paints each band into a memory bitmap, which is then copied to the screen in one step. BeginDraw
 * has to come first, since drawing without a canvas does nothing; Draw then fills the canvas and
 * Blit copies it to the band's place. Within Draw, the base DrawBackground selects the font and
 * text colour and remembers the old ones, and EndDraw puts them back, so the two belong together.
 * The caption band replaces the background and restores its own settings instead.
 */
#include "IGraph.h"

#include "ColorStep.h"
#include "FloatFormat.h"
#include "IIoViewBase.h"

#include <algorithm>

namespace {

void MakeArial14(CFont& font) {
  LOGFONT lf{};
  lf.lfHeight = 14;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Six characters, so that the terminating null is copied too.
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 6);
  font.CreateFontIndirect(&lf);
}

Gdiplus::Color Gp(COLORREF c, BYTE a = 255) { return Gdiplus::Color(a, GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

IGraph::IGraph(IIoViewBase* pOwner) : m_pOwner(pOwner) { MakeArial14(m_Font); }

IGraph::~IGraph() {
  // GDI does not delete a bitmap that is still selected into a DC, and the bitmap member is
  // destroyed before the canvas, so the old one has to be selected back first.
  if (m_pCanvas && m_pOldBitmap) m_pCanvas->SelectObject(m_pOldBitmap);
}

void IGraph::BeginDraw(CDC* pDC, const CRect& Rect) {
  if (m_pCanvas && m_pOldBitmap) m_pCanvas->SelectObject(m_pOldBitmap);
  m_pCanvas.reset();
  m_pBitmap.reset();
  m_pOldBitmap = nullptr;
  m_RectBand = Rect;
  // The previous canvas is already gone here, so an empty rectangle or a failed creation leaves
  // the graph without one, and drawing and Blit then do nothing.
  if (!pDC || Rect.IsRectEmpty()) return;
  auto canvas = std::make_unique<CDC>();
  auto bitmap = std::make_unique<CBitmap>();
  if (!canvas->CreateCompatibleDC(pDC) || !bitmap->CreateCompatibleBitmap(pDC, Rect.Width(), Rect.Height())) return;
  m_pOldBitmap = canvas->SelectObject(bitmap.get());
  m_pCanvas = std::move(canvas);
  m_pBitmap = std::move(bitmap);
}

void IGraph::SetBorders(int left, int top, int right, int bottom) {
  m_aBorders[0] = left;
  m_aBorders[1] = top;
  m_aBorders[2] = right;
  m_aBorders[3] = bottom;
}

CRect IGraph::GetClientRect() const {
  if (!m_pCanvas) return CRect(0, 0, 0, 0);
  return CRect(0, 0, m_RectBand.Width(), m_RectBand.Height());
}

CRect IGraph::ContentRect() const {
  CRect r = GetClientRect();
  // A border value is only a flag: any non-zero value takes one pixel. A 300 x 100 canvas with all
  // four set gives (1, 1, 299, 99).
  if (m_aBorders[0]) r.left += 1;
  if (m_aBorders[1]) r.top += 1;
  if (m_aBorders[2]) r.right -= 1;
  if (m_aBorders[3]) r.bottom -= 1;
  return r;
}

void IGraph::Blit(CDC* pDC) {
  if (!pDC || !m_pCanvas) return;
  pDC->BitBlt(m_RectBand.left, m_RectBand.top, m_RectBand.Width(), m_RectBand.Height(), m_pCanvas.get(), 0, 0, SRCCOPY);
}

COLORREF IGraph::ViewColor(int i) const { return m_pOwner ? m_pOwner->GetIoViewColor(i) : ChartDefaultColor(i); }

CFont* IGraph::ViewFont(int i) const { return m_pOwner ? m_pOwner->GetIoViewFontObject(i) : nullptr; }

void IGraph::DrawBackground() {
  CDC* dc = m_pCanvas.get();
  if (!dc) return;
  const CRect c = GetClientRect();
  // The left 40 pixels form the title strip, with its divider at x = 38; a narrower band consists
  // of the strip alone.
  dc->FillSolidRect(0, 0, std::min(40, int(c.right)), c.Height(), ViewColor(13));
  if (c.right > 40) dc->FillSolidRect(40, 0, c.right - 40, c.Height(), ViewColor(0));
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  // The font and text colour stay selected after this method returns; EndDraw restores them.
  m_pSavedFont = dc->SelectObject(&m_Font);
  m_clrSavedText = dc->SetTextColor(m_clrText);
  const CRect r = c;
  auto line = [&](int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
  };
  if (m_aBorders[0]) line(r.left, r.top, r.left, r.bottom);
  if (m_aBorders[1]) line(r.left, r.top, r.right, r.top);
  if (m_aBorders[2]) line(r.right, r.top, r.right, r.bottom);
  if (m_aBorders[3]) line(r.left, r.bottom, r.right, r.bottom);
  line(38, r.top, 38, r.bottom);
  dc->SelectObject(oldPen);
}

void IGraph::EndDraw() {
  CDC* dc = m_pCanvas.get();
  if (!dc) return;
  if (m_pSavedFont) dc->SelectObject(m_pSavedFont);
  m_pSavedFont = nullptr;
  dc->SetTextColor(m_clrSavedText);
}

void IGraph::DrawVerticalTitle(CFont* pTitleFont) {
  CDC* dc = m_pCanvas.get();
  if (!dc || m_StrTitle.IsEmpty() || !pTitleFont) return;
  Gdiplus::Graphics g(dc->GetSafeHdc());
  Gdiplus::Font font(dc->GetSafeHdc(), HFONT(pTitleFont->GetSafeHandle()));
  Gdiplus::SolidBrush brush(Gdiplus::Color(255, 200, 200, 200));
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  Gdiplus::RectF box;
  g.MeasureString(u"中", 1, &font, Gdiplus::PointF(0, 0), &format, &box);
  // One measured character gives the row height for the whole title, with 5 pixels between rows.
  // Four characters of height 16 take 4 * 16 + 3 * 5 = 79 pixels; in a content height of 119 they
  // start at y = 20 and follow at 41, 62 and 83.
  const int h = std::max(1, int(box.Height));
  const CRect c = ContentRect();
  const int n = m_StrTitle.GetLength();
  const int total = n * h + (n - 1) * 5;
  const int start = (c.Height() - total) / 2;
  // At most 37 pixels wide, so that the characters end before the divider at x = 38.
  const int width = (c.Width() / 3 >= 40 ? 40 : c.Width() / 3) - 3;
  for (int i = 0; i < n; ++i) {
    const char16_t ch = m_StrTitle[i];
    g.DrawString(&ch, 1, &font, Gdiplus::RectF(float(c.left), float(i * 5 + start + i * h), float(width), float(h)),
                 &format, &brush);
  }
}

// ---- caption ----

CCaptionGraph::CCaptionGraph(IIoViewBase* pOwner) : IGraph(pOwner) {
  m_iKind = 1;
  m_StrTitle = u"提示，以下数据仅供参考";
}

// Fills the whole band in one colour, without strip or divider, and saves no font or text colour;
// Draw therefore restores both itself and does not call EndDraw.
void CCaptionGraph::DrawBackground() {
  if (CDC* dc = m_pCanvas.get()) {
    const CRect c = GetClientRect();
    dc->FillSolidRect(&c, ViewColor(0));
  }
}

void CCaptionGraph::Draw() {
  CDC* dc = m_pCanvas.get();
  if (!dc) return;
  DrawBackground();
  CFont* old = dc->SelectObject(&m_Font);
  const COLORREF oldText = dc->SetTextColor(m_clrText);
  const int bk = dc->SetBkMode(TRANSPARENT);
  CRect c = GetClientRect();
  dc->DrawText(m_StrTitle, &c, m_uiFormat);
  dc->SetBkMode(bk);
  dc->SetTextColor(oldText);
  dc->SelectObject(old);
}

// ---- market trend and suggested position ----

CAnalysisGraph::CAnalysisGraph(IIoViewBase* pOwner) : IGraph(pOwner) {
  m_iKind = 2;
  m_StrTitle = u"大势研判";
  MakeArial14(m_TitleFont);
}

// A state without a picture clears the current one. SetImage does not change the current picture,
// so a replaced image shows only after this is called again. The images must outlive their use
// here, as only pointers are kept.
void CAnalysisGraph::SelectImage(int iState) {
  auto it = m_aImages.find(iState);
  m_pImage = it == m_aImages.end() ? nullptr : it->second;
}

void CAnalysisGraph::Draw() {
  CDC* dc = m_pCanvas.get();
  if (!dc) return;
  DrawBackground();
  const CRect c = ContentRect();
  CRect area = GetClientRect();
  area.left += c.Width() / 3;
  area.right -= c.Width() / 3;
  if (m_pImage && m_pImage->GetLastStatus() == Gdiplus::Ok && m_pImage->GetWidth() > 0) {
    const int w = int(m_pImage->GetWidth()), h = int(m_pImage->GetHeight());
    // Centres the picture in the middle third. In a band 600 wide without borders that third is
    // 200 to 400: a picture 120 wide starts at 240, while one 300 wide starts at 200 and runs on
    // past the third at full size.
    const int x = area.left + std::max(0, (area.Width() - w) / 2), y = area.top + std::max(0, (area.Height() - h) / 2);
    Gdiplus::Graphics g(dc->GetSafeHdc());
    g.DrawImage(m_pImage, x, y, w, h);
  }
  DrawVerticalTitle(&m_TitleFont);
  EndDraw();
}

CSuggestVolumnGraph::CSuggestVolumnGraph(IIoViewBase* pOwner) : CAnalysisGraph(pOwner) {
  // Runs after the base constructor, replacing its kind and title; the drawing is inherited
  // unchanged.
  m_iKind = 4;
  m_StrTitle = u"建议仓位";
}

// ---- long/short money ----

CDKMoneyGraph::CDKMoneyGraph(IIoViewBase* pOwner) : IGraph(pOwner) {
  m_iKind = 3;
  m_StrTitle = u"多空资金";
  MakeArial14(m_ValueFont);
  MakeArial14(m_TitleFont);
}

void CDKMoneyGraph::SetData(float fLong, float fShort, float fLongShare, float fShortShare) {
  m_fLong = fLong;
  m_fShort = fShort;
  m_fLongShare = fLongShare;
  m_fShortShare = fShortShare;
}

bool CDKMoneyGraph::HasData() const { return m_fLong != 0.f && m_fShort != 0.f && m_fLongShare != 0.f && m_fShortShare != 0.f; }

// Needs a canvas, which Draw has checked. The share is a percentage of the height of Half: 60 in a
// height of 200 gives 120 rows, filled upwards from the bottom with one gradient colour each.
// Shares above 100 are cut to 100, and those below 0.00001 are drawn as 1. The text colour is left
// changed for EndDraw to restore.
void CDKMoneyGraph::DrawBar(const CRect& Half, float fMoney, float fShare, COLORREF clrBottom, COLORREF clrTop) {
  CDC* dc = m_pCanvas.get();
  fShare = std::min(fShare, 100.f);
  if (fShare < 0.00001f) fShare = 1.0f;
  const int top = Half.bottom - int(float(Half.Height()) * fShare / 100.f);
  const int left = Half.left + Half.Width() / 3;
  const int width = (Half.right - left) / 3;
  const int rows = Half.bottom - top;
  // A low band can leave no rows at all, yet the gradient still gets at least one step.
  CColorStep step(clrBottom, clrTop, std::max(1, rows), false);
  for (int i = 0; i < rows; ++i) dc->FillSolidRect(left, Half.bottom - 1 - i, width, 1, COLORREF(step.GetColor(i)));
  const CString text = Float2String(fMoney, 2, 1, 1);
  CFont* f1 = ViewFont(1);
  CFont* old = f1 ? dc->SelectObject(f1) : nullptr;
  // The strip for the figure takes its height from view font 1, while the text itself is drawn in
  // m_ValueFont, so the two sizes have to fit each other.
  const int th = dc->GetTextExtent(u"0").cy;
  if (old) dc->SelectObject(old);
  old = dc->SelectObject(&m_ValueFont);
  dc->SetTextColor(RGB(220, 220, 220));
  dc->SetBkMode(TRANSPARENT);
  CRect strip(Half.left, top - th, Half.right, top);
  dc->DrawText(text, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(old);
}

void CDKMoneyGraph::DrawLabel(const CRect& Rect, const CString& StrName, COLORREF clrDot, float fShare,
                              COLORREF clrShare) {
  CDC* dc = m_pCanvas.get();
  const CString share = Float2String(fShare, 2, 1, 0, 1);
  CRect upper(Rect.left, Rect.top, Rect.right, Rect.top + Rect.Height() / 2);
  CRect lower(Rect.left, upper.bottom, Rect.right, Rect.bottom);
  dc->SetBkMode(TRANSPARENT);
  CFont* f1 = ViewFont(1);
  CFont* old = f1 ? dc->SelectObject(f1) : nullptr;
  dc->SetTextColor(RGB(220, 220, 220));
  dc->DrawText(StrName, &upper, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old) dc->SelectObject(old);
  CFont* f0 = ViewFont(0);
  old = f0 ? dc->SelectObject(f0) : nullptr;
  // Measured while view font 0 is selected, because the dot is placed by the width of the share
  // text, not of the name. In a label of 150 x 40 with a share text of 50 x 14, the dot starts at
  // (45, 8), in the upper half with the name.
  const CSize size = dc->GetTextExtent(share);
  {
    // The inner scope ends the GDI+ object before plain GDI calls draw on the same DC again.
    Gdiplus::Graphics g(dc->GetSafeHdc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush dot(Gp(clrDot));
    g.FillEllipse(&dot, Rect.left + (Rect.Width() - int(size.cx) - 10) / 2, Rect.top + (Rect.Height() - int(size.cy) - 10) / 2,
                  10, 10);
  }
  dc->SetTextColor(clrShare);
  dc->DrawText(share, &lower, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old) dc->SelectObject(old);
}

void CDKMoneyGraph::Draw() {
  CDC* dc = m_pCanvas.get();
  if (!dc) return;
  DrawBackground();
  // Without data the bars and labels are left out, but background and title are still drawn.
  if (HasData()) {
    const CRect c = ContentRect();
    // The content is the middle third, less 20 pixels on the left. For a canvas of 630 x 200
    // without borders it runs from x = 230 to 420, split at 325, with the labels at y = 150 to 190
    // and the bars above them.
    CRect m(c.left + 20, c.top + 10, c.right, c.bottom - 10);
    m.left += c.Width() / 3;
    m.right -= c.Width() / 3;
    const int split = m.left + m.Width() / 2;
    CRect u(m.left, m.top, split, m.bottom), v(split, m.top, m.right, m.bottom);
    const CRect lu(u.left, u.bottom - 40, u.right, u.bottom), lv(v.left, v.bottom - 40, v.right, v.bottom);
    // Starting the bars at y = 20 leaves room above a bar of 100% for its figure, which DrawBar
    // puts on top of the bar.
    u.top = v.top = 20;
    u.bottom = v.bottom = m.bottom - 40;
    DrawBar(u, m_fLong, m_fLongShare, RGB(246, 48, 62), RGB(255, 76, 34));
    DrawBar(v, m_fShort, m_fShortShare, RGB(35, 196, 89), RGB(23, 189, 78));
    CPen grey(PS_SOLID, 1, RGB(140, 140, 140));
    CPen* old = dc->SelectObject(&grey);
    dc->MoveTo(m.left, u.bottom);
    dc->LineTo(m.right, u.bottom);
    dc->SelectObject(old);
    DrawLabel(lu, u"多方", RGB(255, 76, 34), m_fLongShare, RGB(247, 58, 52));
    DrawLabel(lv, u"空方", RGB(23, 189, 78), m_fShortShare, RGB(24, 191, 80));
  }
  DrawVerticalTitle(&m_TitleFont);
  EndDraw();
}
