/*
 * Draws four cost levels of a merch as dots above or below a line that marks its price. New K-line
 * data runs a daily formula whose last values become the levels, while the price comes from the
 * quote or the last daily close. RecalcLayout turns levels and price into points, so it has to run
 * after a change of either and after a resize; painting just reads its results. A change of merch
 * first drops the evaluated flag, so no chart appears until the formula has given values again.
 */
#include "IoViewMainCost.h"

#include <cmath>
#include <memory>

#include "DailyFormula.h"
#include "IndexOutArray.h"
#include "IoViewTypeLookup.h"
#include "IoViewTypes.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MerchPanel.h"
#include "PluginFuncRight.h"
#include "RealtimePrice.h"

IMPLEMENT_DYNCREATE(CIoViewMainCost, CIoViewDailyFormula)

BEGIN_MESSAGE_MAP(CIoViewMainCost, CIoViewDailyFormula)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// The constant exists for its initialiser, which registers the class under the command id during
// static initialisation.
const bool s_bMainCostRegistered = SetIoViewTypeClass(CIoViewMainCost::kCommandId, RUNTIME_CLASS(CIoViewMainCost));

// These names are both the keys looked up in the formula's result and the legend captions. Their
// order is the index order of m_afCost and m_aptCost, so a changed or moved name must match the
// formula's output.
const char16_t* const kLineNames[4] = {u"超短期", u"短期", u"中期", u"长期"};
const COLORREF kAbove = RGB(185, 250, 0), kBelow = RGB(255, 17, 50);

void Dot(CDC& dc, int x, int y, int size, COLORREF c) {
  CPen pen(PS_SOLID, 1, c);
  CBrush brush(c);
  CPen* op = dc.SelectObject(&pen);
  CBrush* ob = dc.SelectObject(&brush);
  dc.Ellipse(x - size / 2, y - size / 2, x + size / 2, y + size / 2);
  // The old pen and brush go back before the local ones are destroyed, because GDI does not delete
  // an object that is still selected.
  dc.SelectObject(op);
  dc.SelectObject(ob);
}
}  // namespace

CIoViewMainCost::CIoViewMainCost() : CIoViewDailyFormula("IoViewMainCost") {
  m_FontTitle.CreateFont(14, 0, 0, 0, 400, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                         CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
}

CIoViewMainCost::~CIoViewMainCost() = default;

int CIoViewMainCost::OnCreate(LPCREATESTRUCT lpcs) {
  // The call goes to CIoViewBase directly, past the immediate base class. Returning -1 makes
  // window creation fail.
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadFaceFromScheme(this);
  return 0;
}

void CIoViewMainCost::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Gives the fraction of the chart height measured from the top, so a cost above the price falls
// below 0.5. With price 10 and spread 4, a cost of 12 gives 0, the top edge, a cost of 9 gives
// 0.75, and a cost equal to the price gives 0.5.
float CIoViewMainCost::RelativeHeight(float c, float price, float spread) {
  const float d = c - price;
  if (d > -1e-7f && d < 1e-7f) return 0.5f;
  if (spread <= 0.f) return 0.5f;
  if (d > 1e-7f) return (spread / 2 - std::fabs(d)) / spread;
  return (spread / 2 + std::fabs(d)) / spread;
}

void CIoViewMainCost::RecalcLayout() {
  if (!m_hWnd) return;
  CRect cr;
  GetClientRect(&cr);
  m_RectTitle = cr;
  m_RectTitle.DeflateRect(10, 10);
  CClientDC cdc(this);
  const CSize ch = cdc.GetTextExtent(u"字");
  const int chars = GetIoViewMenuText(this).GetLength();
  m_RectTitle.right = m_RectTitle.left + static_cast<int>(chars * ch.cx * 1.2);
  m_RectTitle.bottom = m_RectTitle.top + ch.cy + 8;
  // The chart begins one text height below the title.
  const int wt = m_RectTitle.bottom + ch.cy;
  CFont* old = cdc.SelectObject(GetIoViewFontObject(0));
  const int nh = cdc.GetTextExtent(u"字").cy;
  cdc.SelectObject(old);
  m_RectLegend.SetRect(cr.left, 0, cr.right, cr.bottom - 10);
  m_RectLegend.top = m_RectLegend.bottom - 3 * nh + 12;
  m_RectChart.SetRect(cr.left, wt, cr.right, m_RectLegend.top - 10);
  const int h = m_RectChart.Height(), wc = m_RectChart.Width();
  m_ptLine1 = CPoint(m_RectChart.left + wc / 10, m_RectChart.top + h / 2);
  m_ptLine2 = CPoint(m_RectChart.right - wc / 20, m_ptLine1.y);
  float spread = 0.f;
  // The spread is twice the largest distance from the price, which keeps the price line in the
  // middle and puts the farthest level on the chart's edge.
  for (float c : m_afCost) spread = std::max(spread, std::fabs(c - m_fPrice));
  spread *= 2.f;
  // Fixed columns for the four levels: a chart 600 wide from 0 has them at 200, 300, 420 and 540,
  // on a line running from 60 to 570.
  const int xs[4] = {m_RectChart.left + wc / 3, m_RectChart.left + wc / 2, m_RectChart.left + (wc / 10) * 7,
                     m_RectChart.left + (wc / 10) * 9};
  for (int i = 0; i < 4; ++i)
    m_aptCost[i] =
        CPoint(xs[i], m_RectChart.top + static_cast<int>(h * RelativeHeight(m_afCost[i], m_fPrice, spread)));
}

void CIoViewMainCost::OnVDataMerchKLineUpdate(CMerch* pMerch, int) {
  if (!pMerch || pMerch != m_pMerchXml) return;
  std::unique_ptr<T_IndexOutArray> result(dailyformula::EvaluateDaily(pMerch, u"个股机构成本"));
  // A formula without output returns here and leaves levels, price and flag as they were.
  if (!result || result->iIndexNum <= 0) return;
  const auto values = dailyformula::LastValues(*result, {kLineNames[0], kLineNames[1], kLineNames[2], kLineNames[3]});
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    auto it = values.find(kLineNames[i]);
    if (it == values.end()) continue;
    m_afCost[i] = it->second;
    any = true;
  }
  if (const CRealtimePrice* rt = pMerch->m_pRealtimePrice) {
    // A new price of zero means no trade yet, so the previous close is used: 0 with a previous
    // close of 12.50 gives 12.50.
    m_fPrice = std::fabs(rt->m_fPriceNew) < 1e-6f ? rt->m_fPricePrevClose : rt->m_fPriceNew;
  }
  // without a quote the last close stands for the price
  if (!pMerch->m_pRealtimePrice) {
    long index = -1;
    CMerchKLineNode* node = nullptr;
    if (pMerch->FindMerchKLineNode(EKTBDay, index, node) && node && node->m_KLines.GetSize() > 0)
      m_fPrice = node->m_KLines[node->m_KLines.GetSize() - 1].m_fPriceClose;
  }
  // The flag is raised once a level has been found and stays up through later updates; a change of
  // merch lowers it.
  m_bEvaluated = m_bEvaluated || any;
  RecalcLayout();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewMainCost::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) {
  if (!merchpanel::AttendMerch(this, iMarketId, StrMerchCode, pMerch, 2)) return;
  // the previous merch's levels are not this one's
  m_bEvaluated = false;
  UpdateFrameTitle();
  if (m_hWnd) Invalidate();
  // Tries the bars already at hand before asking for more. This must follow the reset of the flag,
  // because a successful evaluation raises it again.
  OnVDataMerchKLineUpdate(pMerch, 0);
  RequestViewData();
}

void CIoViewMainCost::OnPaint() {
  merchpanel::PaintBuffered(*this, GetIoViewColor(0), [this](CDC& dc, const CRect& rc) {
    // Checked at each paint, so a change of rights shows the next time the view is drawn.
    if (!CPluginFuncRight::Instance().IsUserHasRight(kRight, false, false)) {
      merchpanel::DrawNoRightText(dc, rc, kRight, GetIoViewFontObject(1), GetIoViewColor(1));
      return;
    }
    if (!m_RectTitle.IsRectEmpty()) {
      CFont* old = dc.SelectObject(&m_FontTitle);
      dc.SetTextColor(RGB(255, 56, 55));
      CRect t = m_RectTitle;
      dc.DrawText(GetIoViewMenuText(this), &t, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
      dc.SelectObject(old);
    }
    if (m_bEvaluated) {
      DrawChart(dc);
      DrawLegend(dc);
    }
  });
}

void CIoViewMainCost::DrawChart(CDC& dc) {
  const int y = m_ptLine1.y;
  {
    CPen pen(PS_SOLID, 1, GetIoViewColor(9));
    CPen* op = dc.SelectObject(&pen);
    dc.MoveTo(m_ptLine1);
    dc.LineTo(m_ptLine2);
    dc.SelectObject(op);
  }
  // the price label: above the line in the falling colour when the ultra-short cost lies below
  CFont* oldFont = dc.SelectObject(GetIoViewFontObject(1));
  CString price;
  price.Format(u"%0.2f", m_fPrice);
  const CSize ts = dc.GetTextExtent(price);
  CRect label(0, y, static_cast<int>(ts.cx * 1.3), y + ts.cy + 8);
  COLORREF c = kAbove;
  // Screen y grows downwards, so a larger y is a cost below the price. The label then moves up by
  // its own height, out of the way of a path that sets off downwards.
  if (m_aptCost[ECUltraShort].y > y) {
    label.OffsetRect(0, -label.Height());
    c = kBelow;
  }
  dc.SetTextColor(c);
  dc.DrawText(price, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  const CString tail = u" 最新价";
  const CSize tw = dc.GetTextExtent(tail);
  CRect after(label.right, label.top, label.right + tw.cx, label.bottom);
  dc.DrawText(tail, &after, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(oldFont);
  for (const CPoint& p : m_aptCost) Dot(dc, p.x, p.y, 10, p.y <= y ? kAbove : kBelow);
  // the dotted path from the price line through the four levels
  float x = static_cast<float>(m_ptLine1.x), cy = static_cast<float>(y);
  for (const CPoint& p : m_aptCost) {
    // Steps of about 8 pixels: from x 60 to 200 there are 140 / 8 = 17 of them, each 8.24 wide.
    // Points less than 8 apart give n = 0, which draws no small dots and avoids a division by
    // zero.
    const int n = (p.x - static_cast<int>(x)) / 8;
    if (n > 0) {
      const float sx = std::fabs(p.x - x) / n, sy = std::fabs(p.y - cy) / n;
      for (int k = 0; k < n; ++k) {
        x += sx;
        cy += cy <= p.y ? sy : -sy;
        const int ix = static_cast<int>(x), iy = static_cast<int>(cy);
        // A dot exactly on the line takes the colour of the side the path is heading for.
        const bool above = iy < y || (iy == y && p.y <= y);
        Dot(dc, ix, iy, 4, above ? kAbove : kBelow);
      }
    }
    // Continues from the exact point, so rounding does not add up from one stretch to the next.
    x = static_cast<float>(p.x);
    cy = static_cast<float>(p.y);
  }
}

void CIoViewMainCost::DrawLegend(CDC& dc) {
  const int lh = dc.GetTextExtent(u"字").cy;
  const CRect& l = m_RectLegend;
  // Caption and value box each take a fifth of the width, and the shifts lay out two rows of two.
  // At 600 wide the first pair covers 0 to 240 and the second 300 to 540.
  const CRect a0(l.left, l.top, l.left + l.Width() / 5, l.top + lh + 8);
  const int btop = a0.top + (a0.Height() - lh) / 2;
  const CRect b0(a0.right, btop, a0.right + l.Width() / 5, btop + lh);
  const CPoint shift[4] = {{0, 0}, {l.Width() / 2, 0}, {0, a0.Height()}, {l.Width() / 2, a0.Height()}};
  for (int i = 0; i < 4; ++i) {
    // Compares the prices themselves, not the pixels; a price equal to the level counts as the
    // level being above.
    const COLORREF c = m_fPrice <= m_afCost[i] ? RGB(185, 252, 0) : RGB(255, 71, 90);
    CRect a = a0, b = b0;
    a.OffsetRect(shift[i]);
    b.OffsetRect(shift[i]);
    CFont* old = dc.SelectObject(GetIoViewFontObject(1));
    dc.SetTextColor(c);
    dc.DrawText(kLineNames[i], &a, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
    CPen pen(PS_SOLID, 1, c);
    CBrush brush(c);
    CPen* op = dc.SelectObject(&pen);
    CBrush* ob = dc.SelectObject(&brush);
    dc.Rectangle(&b);
    dc.SelectObject(op);
    dc.SelectObject(ob);
    CString v;
    v.Format(u"%0.2f", m_afCost[i]);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(v, &b, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}
