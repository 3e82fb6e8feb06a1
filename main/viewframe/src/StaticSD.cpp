/*
 * Paints a title strip: background, two rule lines at the bottom, the texts, then an optional mark
 * and corner triangles. SetTexts stores both strings and repaints at once, while OnPaint measures
 * and lays out everything anew on each paint. An empty value gives one plain line of text;
 * otherwise name, code, price and change share the strip. Colours and the base font come from the
 * parent view if there is one, else from the face scheme.
 */
#include "StaticSD.h"

#include <algorithm>

#include "SkinManager.h"

BEGIN_MESSAGE_MAP(CStaticSD, CStatic)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
constexpr int kBigHeight = 30, kSmallestBigHeight = 16;

CIoViewBase* ParentView(CWnd* w) {
  CWnd* p = w->GetParent();
  // GetParent may hand back a temporary wrapper, which never has the view's class; the permanent
  // map gives the real object, or null when the parent has none.
  p = p ? CWnd::FromHandlePermanent(p->m_hWnd) : nullptr;
  return p && p->IsKindOf(RUNTIME_CLASS(CIoViewBase)) ? static_cast<CIoViewBase*>(p) : nullptr;
}

void MakeFont(CFont& f, int iHeight, int iWeight) {
  LOGFONTW lf{};
  lf.lfHeight = iHeight;
  lf.lfWeight = iWeight;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = FF_SWISS;
  // Six characters are the five letters and the terminating null.
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 6);
  f.CreateFontIndirect(&lf);
}
}  // namespace

void CStaticSD::SetTexts(const CString& StrMain, const CString& StrValue) {
  m_StrMain = StrMain;
  m_StrValue = StrValue;
  // No erase is asked for, because OnPaint fills the whole client area itself; UpdateWindow then
  // paints before this returns.
  Invalidate(FALSE);
  UpdateWindow();
}

COLORREF CStaticSD::Colour(int i) {
  if (CIoViewBase* v = ParentView(this)) return v->GetIoViewColor(i);
  CFaceScheme* s = CFaceScheme::Instance();
  return s ? s->GetSysColor(E_SysColor(i)) : 0;
}

void CStaticSD::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CIoViewBase* pView = ParentView(this);
  dc.FillSolidRect(&rc, Colour(0));
  dc.SetTextColor(Colour(9));
  dc.SetBkMode(TRANSPARENT);
  unsigned long rule1 = 0, rule2 = 0, text = 0xFFFFFF;
  CSkinManager::Ins().GetOneColor(32, rule1);
  CSkinManager::Ins().GetOneColor(33, rule2);
  CSkinManager::Ins().GetOneColor(34, text);
  dc.FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, rule1);
  dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, rule2);
  CFaceScheme* s = CFaceScheme::Instance();
  CFont* pFont0 = pView ? pView->GetIoViewFontObject(0) : (s ? s->GetSysFontObject(ESFNormal) : nullptr);
  CFont* pOld = pFont0 ? dc.SelectObject(pFont0) : nullptr;
  if (m_StrValue.IsEmpty()) {
    CRect r = rc;
    r.OffsetRect(15, 0);
    dc.SetTextColor(text);
    dc.DrawText(m_StrMain, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  } else {
    // The code starts at the first bracket: "Gold(AU)" splits into "Gold" and "(AU)". Without a
    // bracket the head is empty and the whole text is drawn as the tail.
    const int cut = m_StrMain.Find(u'(');
    const CString head = cut < 0 ? CString() : m_StrMain.Left(cut);
    const CString tail = cut < 0 ? m_StrMain : m_StrMain.Mid(cut);
    CFont big, small, price, side;
    MakeFont(big, kBigHeight, 700);
    MakeFont(small, 20, 700);
    MakeFont(price, kBigHeight, 700);
    MakeFont(side, 17, 400);
    // The value reads price|change|ratio: "12.30|0.05|0.41%" fills all three, "12.30|0.05" leaves
    // the ratio empty, and a value with no bar is all price.
    CString StrPrice = m_StrValue, StrRest, StrChange, StrRatio;
    if (int bar = m_StrValue.Find(u'|'); bar >= 0) {
      StrPrice = m_StrValue.Left(bar);
      StrRest = m_StrValue.Mid(bar + 1);
      const int bar2 = StrRest.Find(u'|');
      StrChange = bar2 < 0 ? StrRest : StrRest.Left(bar2);
      StrRatio = bar2 < 0 ? CString() : StrRest.Mid(bar2 + 1);
    }
    // the right side first: in a narrow title the code, then the name, give way to the price
    dc.SelectObject(&side);
    const CSize cc = dc.GetTextExtent(StrChange), cr = dc.GetTextExtent(StrRatio);
    const int col = std::max(cc.cx, cr.cx);
    // Centres the two stacked lines with 2 pixels between them: a height of 60 and two lines of 17
    // give (60 - 34 - 2) / 2 = 12.
    const int top = rc.top + (rc.Height() - cc.cy - cr.cy - 2) / 2;
    // a narrow pane keeps its room for the texts
    const bool narrow = rc.Width() < 260;
    const int gap = narrow ? 6 : 20, left = narrow ? 4 : 10;
    // Laid out from the right edge inwards: with a width of 300, a gap of 20 and a column of 50,
    // the change spans 230 to 280 and the price ends at 210.
    CRect rChange(rc.right - gap - col, top, rc.right - gap, top + cc.cy);
    CRect rRatio(rc.right - gap - col, top + cc.cy + 2, rc.right - gap, top + cc.cy + 2 + cr.cy);
    CRect rPrice(rc.left, rc.top, rChange.left - gap, rc.bottom);
    // the name, its code and the price share one smaller size when they do
    // not fit at the full one (the code shrinks with them, so it stays)
    int nameEnd = 0, headW = 0;
    // Tries 30, 28 and so on down to 16. If even 16 does not fit, the loop ends with the fonts,
    // nameEnd and headW of that last size, and the code below trims the texts.
    for (int size = kBigHeight; size >= kSmallestBigHeight; size -= 2) {
      if (size != kBigHeight) {
        // GDI will not delete a font that is selected into a DC, and the previous pass left the
        // big one selected, so the side font takes its place first.
        dc.SelectObject(&side);
        big.DeleteObject();
        price.DeleteObject();
        small.DeleteObject();
        MakeFont(big, size, 700);
        MakeFont(price, size, 700);
        // The code keeps two thirds of the name's size, as 20 is to 30, but not below 12: size 24
        // gives 16, and size 16 would give 10 and is raised to 12.
        MakeFont(small, std::max(12, size * 2 / 3), 700);
      }
      dc.SelectObject(&price);
      // The price is right-aligned, so this is the left edge of its text and the limit for the
      // name and code.
      nameEnd = rPrice.right - dc.GetTextExtent(StrPrice).cx;
      dc.SelectObject(&small);
      const int codeW = dc.GetTextExtent(tail).cx + 2;
      dc.SelectObject(&big);
      headW = dc.GetTextExtent(head).cx;
      if (rc.left + left + headW + codeW <= nameEnd - 4) break;
    }
    CRect rHead(rc.left + left, rc.top, rc.left + left + headW, rc.bottom);
    UINT headFormat = DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    // The name alone still runs into the price, so it is cut 4 pixels before it with an ellipsis.
    // The max keeps the width from going negative; at zero width the name is not drawn.
    if (rHead.right > nameEnd) {
      rHead.right = std::max<int>(rHead.left, nameEnd - 4);
      headFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    }
    dc.SetTextColor(text);
    if (rHead.Width() > 0) dc.DrawText(head, &rHead, headFormat);
    dc.SelectObject(&small);
    const int tailW = dc.GetTextExtent(tail).cx;
    CRect rTail(rHead.right + 1, rc.top + 5, rHead.right + 1 + tailW + 1, rc.bottom);
    dc.SetTextColor(Colour(1));
    // The code is dropped whole rather than clipped when it would reach into the price.
    if (rTail.right <= nameEnd) dc.DrawText(tail, &rTail, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    COLORREF clr = Colour(1);
    // Within a view the change's text picks the colour: a minus sign anywhere gives 8, exactly
    // "0.00" gives 7 and the rest 6. So "0.000" counts as 6, not 7.
    if (pView) clr = StrChange.Find(u'-') >= 0 ? Colour(8) : StrChange == u"0.00" ? Colour(7) : Colour(6);
    dc.SetTextColor(clr);
    dc.SelectObject(&side);
    dc.DrawText(StrChange, &rChange, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.DrawText(StrRatio, &rRatio, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectObject(&price);
    dc.DrawText(StrPrice, &rPrice, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (pFont0) dc.SelectObject(pFont0);
  }
  const CSize main = dc.GetTextExtent(m_StrMain);
  // Emptied on each paint, so it holds an area only if the mark's text was drawn this time.
  m_rcMark.SetRectEmpty();
  if (m_Mark.m_bValid) {
    LOGFONTW lf{};
    if (pFont0) pFont0->GetLogFont(&lf);
    CFont mark;
    CIoViewBase::MakeMarkFont(lf, mark);
    dc.SelectObject(&mark);
    const int start = rc.right - (rc.Width() - main.cx) / 2 + 4;
    // Raised 3 pixels above the centred position but held inside the strip: a height of 20 and a
    // text of 18 give 1 - 3 = -2, which becomes rc.top.
    const int top = std::max<int>(rc.top, rc.top + (rc.Height() - main.cy) / 2 - 3);
    if (start < rc.right) {
      const CSize ext = dc.GetTextExtent(m_Mark.m_StrText);
      CRect r(start, top, rc.right, rc.bottom);
      // The value 0xff000000 is not drawn as given; it selects Colour(10) instead.
      dc.SetTextColor(m_Mark.m_clr == 0xff000000 ? Colour(10) : m_Mark.m_clr);
      dc.DrawText(m_Mark.m_StrText, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      m_rcMark = CRect(start, top, start + ext.cx, rc.bottom);
    }
    if (pFont0) dc.SelectObject(pFont0);
  }
  if (m_bCorner) {
    CPen pen(PS_SOLID, 1, RGB(234, 23, 23));
    CBrush br(RGB(234, 23, 23));
    CPen* op = dc.SelectObject(&pen);
    CBrush* ob = dc.SelectObject(&br);
    // The right edge of a rectangle is exclusive, so the last visible column is one less. The
    // second shape mirrors the first about the middle.
    const int l = rc.left, t = rc.top, r = rc.right - 1;
    POINT a[7] = {{l, t}, {l + 12, t}, {l + 12, t + 1}, {l + 8, t + 1}, {l + 1, t + 8}, {l + 1, t + 12}, {l, t + 12}};
    POINT b[7] = {{r, t}, {r, t + 12}, {r - 1, t + 12}, {r - 1, t + 8}, {r - 8, t + 1}, {r - 12, t + 1}, {r - 12, t}};
    dc.Polygon(a, 7);
    dc.Polygon(b, 7);
    dc.SelectObject(op);
    dc.SelectObject(ob);
  }
  if (pOld) dc.SelectObject(pOld);
}
