// The Hong Kong market statistics chart: layout, drawing and hover.
#include <cmath>

#include "BlockConfig.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "IoViewMarketData.h"
#include "Language.h"
#include "MerchPanel.h"

namespace {
CString TrChart(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}
}  // namespace

// Maps v linearly so that high lands on r.bottom minus the full height, which is the top edge, and
// low on the bottom edge. With r from 57 to 163, high 100 and low 0, a v of 25 gives 163 - 106 *
// 0.25 = 136.5, cut to 136. Equal bounds would divide by zero, so they return -1, as an empty
// rectangle does. Values outside the bounds are not clamped.
int CIoViewMarketData::ValueToPixelY(float v, float high, float low, const CRect& r) {
  if (high == low || r.IsRectEmpty()) return -1;
  return static_cast<int>(static_cast<float>(r.bottom) - static_cast<float>(r.Height()) * ((v - low) / (high - low)));
}

// Turns the month's statistics into layout rectangles, one column per day and the value ranges
// that DrawChart scales by. It needs the window for its client size and for measuring text, so it
// does nothing before the window exists.
void CIoViewMarketData::CalcChartData() {
  if (!m_hWnd) return;
  CRect c;
  GetClientRect(&c);
  CDayStatMap days;
  CMarketData::Instance().GetMonthData(m_TimeShown, days);
  const int n = static_cast<int>(days.size());
  // At least ten slots, so a month with few days keeps narrow columns: 3 days in 600 pixels still
  // get 60 each, while 22 days get 27. Since slots is never below n, the index i in the day loop
  // stays inside the array.
  const int slots = std::max(10, n);
  // a month without data shows an empty chart, not the previous month's
  m_aColumns.RemoveAll();
  m_aColumns.SetSize(slots);
  CFont* font = GetIoViewFontObject(0);
  if (!font) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(font);
  // The sample text fixes the width of the label column and, with 3 pixels added, the height of a
  // text line. The old font goes back before dc is destroyed.
  const CSize sz = dc.GetTextExtent(u"测试板块文字");
  dc.SelectObject(old);
  const int h = sz.cy + 3, cx = sz.cx;
  m_iLabelWidth = cx;
  m_iRightMargin = 0;
  m_RectTitle.SetRect(c.left, c.top, c.right, c.top + 2 * h);
  // Two lines go to the title and one to the time axis; the rest is halved between counts and
  // funds. With h 20 and a client height of 340, y0 is 40 and half is 140: counts 40 to 180, funds
  // 180 to 320, axis 320 to 340. An odd pixel left by the division falls to the axis.
  const int y0 = c.top + 2 * h, half = ((c.bottom - y0) - h) / 2;
  m_RectCountLabel.SetRect(c.left, y0, c.left + cx, y0 + half);
  m_RectFundLabel.SetRect(c.left, y0 + half, c.left + cx, y0 + 2 * half);
  m_RectTimeLabel.SetRect(c.left, y0 + 2 * half, c.left + cx, c.bottom);
  m_RectCount.SetRect(c.left + cx, y0, c.right - m_iRightMargin, y0 + half);
  m_RectFund.SetRect(c.left + cx, y0 + half, c.right - m_iRightMargin, y0 + 2 * half);
  m_RectAxis.SetRect(c.left + cx, y0 + 2 * half, c.right - m_iRightMargin, c.bottom);
  m_RectRight.SetRect(c.right - m_iRightMargin, y0, c.right, c.bottom);
  const int cw = m_RectCount.Width() / slots;
  // The bounds start inverted, so the first matching record replaces both.
  m_iHighest = -999999;
  m_iLowest = 999999;
  // A tiny positive start instead of 0 keeps the range from -m_fLargestNet to +m_fLargestNet from
  // collapsing to equal bounds when no money has flowed.
  m_fLargestNet = FLT_MIN;
  int i = 0;
  for (const auto& [day, records] : days) {
    CRectDrawData& col = m_aColumns[i];
    const CGmtTime t(static_cast<int64_t>(day));
    col.m_iDate = static_cast<int>(day);
    col.m_StrLabel.Format(u"%02d-%02d", t.GetMonth(), t.GetDay());
    col.m_Rect.SetRect(m_RectAxis.left + i * cw, m_RectAxis.top, m_RectAxis.left + i * cw + cw, m_RectAxis.bottom);
    // Set for days found in the map, whether or not the chosen block has a record that day.
    // DrawChart and OnMouseMove skip columns without it, which is how the filler slots stay blank.
    col.m_bHasData = 1;
    for (const T_BlockDayStat& s : records) {
      if (s.m_iBlockId != m_iChosenBlock) continue;
      col.m_iRise = s.m_iRise, col.m_iFall = s.m_iFall, col.m_iFlat = s.m_iFlat;
      col.m_fInflow = s.m_fInflow, col.m_fOutflow = s.m_fOutflow, col.m_fNet = s.m_fInflow - s.m_fOutflow;
      // Rise, fall and flat share one pair of bounds, so the three lines can be compared by
      // height.
      m_iHighest = std::max({m_iHighest, s.m_iRise, s.m_iFall, s.m_iFlat});
      m_iLowest = std::min({m_iLowest, s.m_iRise, s.m_iFall, s.m_iFlat});
      m_fLargestNet = std::max(m_fLargestNet, std::fabs(col.m_fNet));
    }
    ++i;
  }
  // An eighth is left free above and below, so the extremes do not touch the dividing lines. A
  // count area from 40 to 180 gives d = 17 and a plot from 57 to 163.
  const int d = m_RectCount.Height() / 8;
  m_RectCountPlot = m_RectCount;
  m_RectCountPlot.DeflateRect(0, d);
  m_RectFundPlot = m_RectFund;
  m_RectFundPlot.DeflateRect(0, d);
}

void CIoViewMarketData::OnPaint() {
  // Constructed before the early returns, because BeginPaint and EndPaint validate the update
  // region; without them Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (!merchpanel::PaintsNow(*this)) return;
  if (m_iShowMode == 1) DrawChart(&dc);
}

// Draws the whole chart into a memory bitmap and copies it over in one BitBlt, which avoids
// flicker. The rectangles and ranges must come from CalcChartData; the pixel points are worked out
// here and stored back into the columns.
void CIoViewMarketData::DrawChart(CDC* pDC) {
  if (!pDC || !m_pCenterManager) return;
  CRect c;
  GetClientRect(&c);
  if (c.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(pDC, c.Width(), c.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  const COLORREF bk = GetIoViewColor(ESCBackground), text = GetIoViewColor(ESCText), rise = GetIoViewColor(ESCRise),
                 fall = GetIoViewColor(ESCFall), keep = GetIoViewColor(ESCKeep), line = GetIoViewColor(ESCGridSelected);
  mem.FillSolidRect(&c, bk);
  CPen pen(PS_SOLID, 1, line);
  CPen* oldPen = mem.SelectObject(&pen);
  CFont* oldFont = mem.SelectObject(GetIoViewFontObject(0));
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(text);
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  mem.DrawText(TrChart(u"IoViewMarketData_0_10", u"涨跌"), &m_RectCountLabel, centred);
  mem.DrawText(TrChart(u"IoViewMarketData_0_11", u"资金"), &m_RectFundLabel, centred);
  CRect detail(m_RectTitle.left, m_RectTitle.top, m_RectCountLabel.right, m_RectTitle.bottom);
  mem.DrawText(TrChart(u"IoViewMarketData_0_12", u"详情:"), &detail, centred);
  mem.DrawText(TrChart(u"IoViewMarketData_0_8", u"时间"), &m_RectTimeLabel, centred);
  // The hover index can outlive its columns, for instance after a change to a shorter month, so it
  // is checked against the current size.
  if (m_iHover >= 0 && m_iHover < m_aColumns.GetSize()) {
    const CRectDrawData& col = m_aColumns[m_iHover];
    CRect area(m_RectCountLabel.right, m_RectTitle.top, m_RectTitle.right, m_RectTitle.bottom);
    const CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(m_iChosenBlock);
    CString texts[5];
    texts[0].Format(u" [%s %s] ", b ? b->m_blockInfo.m_StrBlockName.GetString() : u"", col.m_StrLabel.GetString());
    texts[1].Format(TrChart(u"IoViewMarketData_0_14", u" 升: %d "), col.m_iRise);
    texts[2].Format(TrChart(u"IoViewMarketData_0_15", u" 跌: %d "), col.m_iFall);
    texts[3].Format(TrChart(u"IoViewMarketData_0_16", u" 平: %d "), col.m_iFlat);
    texts[4].Format(TrChart(u"IoViewMarketData_0_17", u"流入: %s 流出: %s 净值: %s"),
                    Float2MorvaneString(m_bCompact, col.m_fInflow, 2, 1).GetString(),
                    Float2MorvaneString(m_bCompact, col.m_fOutflow, 2, 1).GetString(),
                    Float2MorvaneString(m_bCompact, col.m_fNet, 2, 1).GetString());
    const COLORREF colours[5] = {text, rise, fall, keep, text};
    // Five separate pieces because each has its own colour; area.left moves on by the width of the
    // piece just drawn, so the next follows it.
    for (int k = 0; k < 5; ++k) {
      mem.SetTextColor(colours[k]);
      mem.DrawText(texts[k], &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      area.left += mem.GetTextExtent(texts[k]).cx;
    }
    mem.SetTextColor(text);
  }
  mem.MoveTo(m_iLabelWidth, c.top);
  mem.LineTo(m_iLabelWidth, c.bottom);
  mem.MoveTo(m_RectRight.left, m_RectCountLabel.top);
  mem.LineTo(m_RectRight.left, c.bottom);
  mem.MoveTo(m_RectTitle.left, m_RectTitle.bottom);
  mem.LineTo(m_RectTitle.right, m_RectTitle.bottom);
  for (const CRect* r : {&m_RectCountLabel, &m_RectFundLabel}) {
    mem.MoveTo(r->left, r->bottom);
    mem.LineTo(m_RectRight.left, r->bottom);
  }
  // The fund range is symmetric, so a net of 0 maps to the middle of the plot. In a plot from 197
  // to 303 that is 250.
  const int zero = m_RectFundPlot.CenterPoint().y;
  mem.MoveTo(m_RectFundLabel.right, zero);
  mem.LineTo(m_RectRight.left, zero);
  std::vector<CPoint> ptsRise, ptsFall, ptsFlat;
  for (INT_PTR i = 0; i < m_aColumns.GetSize(); ++i) {
    CRectDrawData& col = m_aColumns[i];
    if (!col.m_bHasData) continue;
    // m_Rect covers the axis strip, so the highlight marks the date cell. It is filled first, or
    // it would cover the label and the separator.
    if (i == m_iHover) mem.FillSolidRect(&col.m_Rect, RGB(0, 0, 0));
    mem.MoveTo(col.m_Rect.right, col.m_Rect.top);
    mem.LineTo(col.m_Rect.right, col.m_Rect.bottom);
    CRect label = col.m_Rect;
    mem.DrawText(col.m_StrLabel, &label, centred);
    const int x = col.m_Rect.CenterPoint().x;
    const float hi = static_cast<float>(m_iHighest), lo = static_cast<float>(m_iLowest);
    col.m_ptRise = CPoint(x, ValueToPixelY(static_cast<float>(col.m_iRise), hi, lo, m_RectCountPlot));
    col.m_ptFall = CPoint(x, ValueToPixelY(static_cast<float>(col.m_iFall), hi, lo, m_RectCountPlot));
    col.m_ptFlat = CPoint(x, ValueToPixelY(static_cast<float>(col.m_iFlat), hi, lo, m_RectCountPlot));
    ptsRise.push_back(col.m_ptRise);
    ptsFall.push_back(col.m_ptFall);
    ptsFlat.push_back(col.m_ptFlat);
    if (col.m_fNet != 0.f) {
      const int y = ValueToPixelY(col.m_fNet, m_fLargestNet, -m_fLargestNet, m_RectFundPlot);
      col.m_ptNet = CPoint(x, y);
      const int w = col.m_Rect.Width();
      // The bar takes about 0.618 of the column width: for w = 60 the inset is 22.92 / 2, cut to
      // 11, leaving a bar of 38.
      const int inset = static_cast<int>((w - w * 0.618) / 2);
      CRect bar(col.m_Rect.left + inset, 0, col.m_Rect.right - inset, 0);
      // Inflow bars grow up from the zero line and outflow bars down, both with a 2 pixel gap. In
      // the plot from 197 to 303, a net of half the largest gives y = 223 and a bar from 221 to
      // 248. When y falls on the zero line, the bar is stretched to one pixel so that a small net
      // still shows.
      if (col.m_fNet > 0) {
        bar.bottom = zero - 2;
        bar.top = y - 2;
        if (bar.top == bar.bottom) bar.top = y - 3;
      } else {
        bar.top = zero + 2;
        bar.bottom = y + 2;
        if (bar.top == bar.bottom) bar.bottom = y + 3;
      }
      mem.FillSolidRect(&bar, col.m_fNet > 0 ? rise : fall);
    }
  }
  const struct {
    std::vector<CPoint>* pts;
    COLORREF c;
  } lines[] = {{&ptsRise, rise}, {&ptsFall, fall}, {&ptsFlat, keep}};
  for (const auto& l : lines) {
    // A polyline needs two points, so a single day draws no line.
    if (l.pts->size() < 2) continue;
    CPen p(PS_SOLID, 1, l.c);
    CPen* o = mem.SelectObject(&p);
    mem.Polyline(l.pts->data(), static_cast<int>(l.pts->size()));
    mem.SelectObject(o);
  }
  pDC->BitBlt(0, 0, c.Width(), c.Height(), &mem, 0, 0, SRCCOPY);
  // The stock objects go back before the font, pen and bitmap are let go, since GDI objects should
  // not be deleted while selected into a DC.
  mem.SelectObject(oldFont);
  mem.SelectObject(oldPen);
  mem.SelectObject(oldBmp);
}

void CIoViewMarketData::OnMouseMove(UINT nFlags, CPoint point) {
  CIoViewBase::OnMouseMove(nFlags, point);
  if (m_iShowMode != 1 || m_aColumns.IsEmpty()) return;
  for (INT_PTR i = 0; i < m_aColumns.GetSize(); ++i) {
    const CRectDrawData& col = m_aColumns[i];
    if (!col.m_bHasData) continue;
    // Only x counts, so pointing anywhere above or below a column selects its day. Neighbouring
    // columns share an edge, and there the left one wins.
    if (point.x >= col.m_Rect.left && point.x <= col.m_Rect.right) {
      if (i == m_iHover && !m_bFollow) return;
      m_iHover = static_cast<int>(i);
      break;
    }
    // Without a hit the index moves along with the loop, so a pointer outside the columns ends up
    // on the last day with data.
    m_iHover = static_cast<int>(i);
  }
  // The title details and the date highlight are what depends on the hover, so just these two
  // strips are repainted.
  RedrawWindow(&m_RectTitle, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RedrawWindow(&m_RectAxis, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
