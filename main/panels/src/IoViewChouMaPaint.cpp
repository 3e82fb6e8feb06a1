// The chip view's layout, drawing and buttons.
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "ColorStep.h"
#include "DlgChouMaSetting.h"
#include "FaceScheme.h"
#include "IoViewChouMa.h"
#include "Language.h"
#include "Merch.h"
#include "MerchPanel.h"
#include "ReportScheme.h"

namespace {

// Gradient ends shared by the period profiles in PaintAll and the legend in DrawTextBlock: red and
// yellow for ECMFar, green and blue for the near mode.
constexpr COLORREF kRed = RGB(225, 0, 0), kYellow = RGB(255, 255, 0), kGreen = RGB(64, 255, 0),
                   kBlue = RGB(0, 0, 255);

CString HeightSample() { return LgTranslateText(u"IoViewChouMa_806_0", u"测试高度"); }

// Formatting takes two passes. The first inserts the decimals, so with 2 "%%0.%df" becomes "%0.2f"
// and "%%%%" becomes "%%"; the second inserts the values. A translation has to keep the
// placeholders, their order and the doubled percent signs. iLevel is cast because its placeholder
// expects a double.
CString RangeText(int iDecimals, int iLevel, float fLower, float fUpper, float fConcentration) {
  CString fmt, out;
  fmt.Format(LgTranslateText(u"IoViewChouMa_615_0", u"%%0.0f%%%%成本%%0.%df-%%0.%df 集中%%0.1f%%%%"), iDecimals,
             iDecimals);
  out.Format(fmt, static_cast<double>(iLevel), fLower, fUpper, fConcentration);
  return out;
}

// Uses the same two passes as RangeText. The share comes in as a fraction, so 0.4567 is shown as
// 45.67%.
CString CursorText(int iDecimals, float fPrice, float fShare) {
  CString fmt, out;
  fmt.Format(LgTranslateText(u"IoViewChouMa_676_0", u"%%0.%df处获利盘: %%0.2f%%%%"), iDecimals);
  out.Format(fmt, fPrice, fShare * 100.f);
  return out;
}

// A gradient of iSteps steps; one step at least, so a single period takes the first colour.
CColorStep Gradient(COLORREF a, COLORREF b, int iSteps) { return CColorStep(a, b, std::max(1, iSteps), true); }

}  // namespace

// ---- arithmetic ----

void CIoViewChouMa::CalcCostRange(const std::vector<T_ChouMaPriceSlot>& aSlots, float fTotal, float fLevel,
                                  float& fLower, float& fUpper, float& fConcentration) {
  fLower = fUpper = fConcentration = 0.f;
  // Half of what lies outside the level is cut from each end. Amounts 1, 2, 4, 2, 1 at prices 10
  // to 14 total 10; level 0.7 gives an edge of 0.15. From the top 0.1 is too little and 0.3 is
  // enough, so the upper bound is 13, and from below it is 11. The concentration is 2 / 24 * 100,
  // about 8.3. Slots must be sorted by rising price and fTotal must be above zero.
  const float edge = (1.f - fLevel) / 2.f;
  float run = 0.f;
  for (auto it = aSlots.rbegin(); it != aSlots.rend(); ++it) {
    run += it->m_fAmount;
    if (run / fTotal >= edge) {
      fUpper = it->m_fPrice;
      break;
    }
  }
  run = 0.f;
  for (const T_ChouMaPriceSlot& s : aSlots) {
    run += s.m_fAmount;
    if (run / fTotal >= edge) {
      fLower = s.m_fPrice;
      break;
    }
  }
  // a bound never reached (or both 0) leaves no concentration
  if (fUpper + fLower > 0.f && fUpper > 0.f && fLower > 0.f)
    fConcentration = (fUpper - fLower) / (fUpper + fLower) * 100.f;
}

CIoViewChouMa::T_ChouMaFigures CIoViewChouMa::CalcFigures(const std::vector<T_ChouMaPriceSlot>& aSlots,
                                                          float fCursorPrice, bool bHasBars) {
  T_ChouMaFigures f;
  float total = 0.000001f;
  for (const T_ChouMaPriceSlot& s : aSlots) total += s.m_fAmount;
  // The total is at least 1, which keeps the divisions defined for empty slots. Amounts that sum
  // to only 0.4 are therefore taken as 40 percent, not stretched to 100.
  f.fTotal = std::max(total, 1.f);
  CalcCostRange(aSlots, f.fTotal, 0.7f, f.fLower70, f.fUpper70, f.fConcentration70);
  CalcCostRange(aSlots, f.fTotal, 0.9f, f.fLower90, f.fUpper90, f.fConcentration90);
  // Without bars the median and the cursor share keep the defaults of T_ChouMaFigures.
  if (!bHasBars) return f;
  float run = 0.f;
  // Walks down from the highest price until half the total is covered. With amounts 1, 2, 4, 2, 1
  // at prices 10 to 14, the running share is 0.1, 0.3, then 0.7, so the median is 12.
  for (auto it = aSlots.rbegin(); it != aSlots.rend(); ++it) {
    run += it->m_fAmount;
    if (run / f.fTotal >= 0.5f) {
      f.fMedian = it->m_fPrice;
      break;
    }
  }
  float below = 0.f;
  for (const T_ChouMaPriceSlot& s : aSlots)
    if (s.m_fPrice <= fCursorPrice) below += s.m_fAmount;
  f.fCursorProfit = below / f.fTotal;
  return f;
}

// Scales linearly from the lowest amount at the left edge to the highest at 8 pixels before the
// right edge. In a chart 108 pixels wide starting at 0, amount 25 in a range of 0 to 50 lands at
// 50. Equal or reversed limits return the left edge, which avoids dividing by zero.
int CIoViewChouMa::VolumeToX(const CRect& rcChart, float fVolume, float fLowest, float fHighest) {
  if (!(fHighest > fLowest)) return rcChart.left;
  return rcChart.left + static_cast<int>((fVolume - fLowest) * static_cast<float>(rcChart.Width() - 8) /
                                         (fHighest - fLowest));
}

// ---- layout ----

int CIoViewChouMa::TextLineHeight(CDC& dc) {
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const int h = dc.GetTextExtent(HeightSample()).cy;
  dc.SelectObject(old);
  return h;
}

void CIoViewChouMa::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  int h = 0;
  {
    CClientDC dc(this);
    h = TextLineHeight(dc);
  }
  // The title is never lower than 18 pixels, which leaves room for the 16 pixel buttons when the
  // font is small.
  const int title = h > 18 ? h : 18;
  m_RectTitle = rc;
  m_RectTitle.bottom = rc.top + title;
  CRect b = m_RectTitle;
  // A negative inflation shrinks the rectangle around its middle: a title 24 pixels high gives -4
  // on both sides and a button 16 high.
  b.InflateRect(0, (16 - b.Height()) / 2);
  b.right = m_RectTitle.right - 16;
  b.left = b.right - 16;
  // Placed from right to left with a gap of one pixel. In a title from 0 to 200, button 3 spans
  // 168 to 184 and button 0 spans 117 to 133.
  for (int i = 3; i >= 0; --i) {
    m_aRectButtons[i] = b;
    b.OffsetRect(-17, 0);
  }
  m_RectChart = rc;
  CRect region = m_RectKLineRegion;
  if (!region.IsRectEmpty()) ScreenToClient(&region);
  // Only top and bottom are taken from the K-line region, so equal prices sit at the same height
  // in both views while the width remains this window's own. Without a usable region the chart
  // starts below the title at the default height.
  if (region.Height() > 0 && region.top > 0) {
    m_RectChart.top = region.top;
    m_RectChart.bottom = region.bottom;
  } else {
    m_RectChart.top = m_RectTitle.bottom;
    m_RectChart.bottom = m_RectChart.top + kDefaultChartHeight;
  }
  Invalidate();
}

void CIoViewChouMa::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  // Minimising keeps the last layout, since the client area is then of no use for measuring.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
  if (!m_pKLineView) FindKLineView();
}

int CIoViewChouMa::PriceToY(float fPrice) const {
  int y = 0;
  // The linked axis has priority because it may map prices differently from a straight line. The
  // fallback is linear: for prices 10 to 20 in a chart with top 50 and height 200, price 15 gives
  // 150. An empty price range returns the top.
  if (m_AxisObject.IsValid() && m_AxisObject.PriceYToRectY(fPrice, y)) return y;
  if (!(m_fPriceMax - m_fPriceMin > 0)) return m_RectChart.top;
  return m_RectChart.top +
         static_cast<int>(static_cast<float>(m_RectChart.Height()) * (m_fPriceMax - fPrice) / (m_fPriceMax - m_fPriceMin));
}

// ---- painting ----

void CIoViewChouMa::OnPaint() {
  // The paint DC must be constructed before the early returns. It validates the update region;
  // without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!IsWindowVisible()) return;
  if (!merchpanel::PaintsNow(*this)) return;
  CRect rc;
  GetClientRect(&rc);
  merchpanel::PaintThroughMemory(dc, rc, [this](CDC& d, const CRect& r) { PaintAll(d, r); });
}

void CIoViewChouMa::DrawButtons(CDC& dc) {
  const bool images = m_ImageButtons.GetSafeHandle() && m_ImageButtons.GetImageCount() >= 4;
  if (images) m_ImageButtons.SetBkColor(GetIoViewColor(ESCBackground));
  const COLORREF line = GetIoViewColor(ESCText);
  for (int i = 0; i < 4; ++i) {
    CRect r = m_aRectButtons[i];
    // The highlight is filled one pixel larger than the button and before the image, so a rim
    // stays visible around it. The image index, the button index and the mode value are the same
    // number.
    if (i == m_iMode) {
      CRect hi = r;
      hi.InflateRect(1, 1);
      dc.FillSolidRect(&hi, GetIoViewColor(ESCChartAxisLine));
    }
    if (images) {
      m_ImageButtons.DrawEx(&dc, i, r.TopLeft(), r.Size(), GetIoViewColor(ESCBackground), CLR_DEFAULT, ILD_NORMAL);
      continue;
    }
    // without the bitmap: a frame, so the button can still be found
    CBrush br(line);
    dc.FrameRect(&r, &br);
  }
}

void CIoViewChouMa::DrawProfile(CDC& dc, const std::vector<T_ChouMaPriceSlot>& aSlots, float fLowest, float fHighest,
                                COLORREF clrPen, COLORREF clrFill) {
  std::vector<POINT> pts;
  // The first point is a placeholder. Once the slots are collected its y is taken from the first
  // real point, and a point at the left edge is added below the last one, so the outline closes
  // against the left edge with level ends.
  pts.push_back({m_RectChart.left, m_RectChart.top});
  for (auto it = aSlots.rbegin(); it != aSlots.rend(); ++it) {
    if (it->m_fPrice < m_fPriceMin || it->m_fPrice > m_fPriceMax) continue;
    pts.push_back({VolumeToX(m_RectChart, it->m_fAmount, fLowest, fHighest), PriceToY(it->m_fPrice)});
  }
  if (pts.size() < 2) return;
  pts.push_back({m_RectChart.left, pts.back().y});
  pts[0].y = pts[1].y;
  pts.push_back(pts[0]);
  CPen pen(PS_SOLID, 0, clrPen);
  CBrush brush(clrFill);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Polygon(pts.data(), static_cast<int>(pts.size()));
  // Pen and brush must be deselected before their destructors run, as GDI does not delete an
  // object that is still selected into a DC.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CIoViewChouMa::DrawDistribution(CDC& dc, const std::vector<T_ChouMaPriceSlot>& aSlots, float fLowest,
                                     float fHighest, float fReference, int iMedianY, int iMedianX, bool bSplit) {
  if (!(m_fPriceMax - m_fPriceMin > 0) || aSlots.empty() || fLowest > fHighest) return;
  // With bSplit, slots up to the reference price form one polygon and the higher ones the other;
  // without it all go into the second. Sorted slots keep each polygon in one piece.
  std::vector<POINT> profit{{m_RectChart.left, m_RectChart.top}}, trapped{{m_RectChart.left, m_RectChart.top}};
  for (auto it = aSlots.rbegin(); it != aSlots.rend(); ++it) {
    if (it->m_fPrice < m_fPriceMin || it->m_fPrice > m_fPriceMax) continue;
    const POINT p{VolumeToX(m_RectChart, it->m_fAmount, fLowest, fHighest), PriceToY(it->m_fPrice)};
    (bSplit && it->m_fPrice <= fReference ? profit : trapped).push_back(p);
  }
  auto fill = [&](std::vector<POINT>& pts, COLORREF clr) {
    if (pts.size() < 2) return;
    pts.push_back({m_RectChart.left, pts.back().y});
    pts[0].y = pts[1].y;
    pts.push_back(pts[0]);
    CBrush brush;
    brush.Attach(::CreateHatchBrush(HS_HORIZONTAL, clr));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    dc.Polygon(pts.data(), static_cast<int>(pts.size()));
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  };
  fill(trapped, GetIoViewColor(ESCGuideLine1));
  fill(profit, GetIoViewColor(ESCGuideLine2));
  // The caller starts iMedianY at the chart top, so a median that was not found, or lies at or
  // above the top, draws no line.
  if (iMedianY > m_RectChart.top) {
    CPen pen(PS_SOLID, 0, GetIoViewColor(ESCGuideLine3));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(m_RectChart.left, iMedianY);
    dc.LineTo(iMedianX, iMedianY);
    dc.SelectObject(old);
  }
}

void CIoViewChouMa::PaintAll(CDC& dc, const CRect& rc) {
  dc.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  // DrawTextBlock fills both lists again on every paint, so they describe the text of the latest
  // full paint.
  m_aTextLines.clear();
  m_aTextRects.clear();
  dc.SetBkMode(TRANSPARENT);
  CFont* oldFont = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  if (m_pMerchXml) {
    dc.SetTextColor(GetIoViewColor(ESCVolumn2));
    CString title;
    title.Format(u"%s %s", m_pMerchXml->m_StrMerchName.GetString(), m_pMerchXml->m_StrMerchCode.GetString());
    CRect t = m_RectTitle;
    t.OffsetRect(5, 2);
    dc.DrawText(title, &t, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
  }
  DrawButtons(dc);
  if (m_bCalcPending) CalcChouMa();
  const auto entry0 = m_mapResult.find(0);
  // A calculation that had to return early leaves m_bCalcPending set, and the old result is then
  // not drawn.
  if (!m_bCalcPending && m_fPriceMax - m_fPriceMin > 0 && entry0 != m_mapResult.end() && !entry0->second.empty()) {
    const std::vector<T_ChouMaPriceSlot>& slots = entry0->second;
    // The limits start inverted, so with no slot inside the visible prices lowest stays above
    // highest and the chart is skipped. Only entry 0 sets the scale, which the period profiles
    // share so that their widths can be compared.
    float other = 0.f, lowest = 3.4028235e38f, highest = -3.4028235e38f;
    for (const auto& [period, nodes] : m_mapResult)
      for (const T_ChouMaPriceSlot& s : nodes) {
        if (period != 0) other += s.m_fAmount;
        else if (s.m_fPrice >= m_fPriceMin && s.m_fPrice <= m_fPriceMax) {
          lowest = std::min(lowest, s.m_fAmount);
          highest = std::max(highest, s.m_fAmount);
        }
      }
    float total = 0.000001f;
    for (const T_ChouMaPriceSlot& s : slots) total += s.m_fAmount;
    const CKLine* bar = AnalysedBar();
    float reference = 0.f, profit = 0.f;
    if (bar) {
      // Futures are measured against the bar's average price, other merches against its close.
      reference = CReportScheme::IsFuture(m_pMerchXml) ? bar->m_fPriceAvg : bar->m_fPriceClose;
      for (const T_ChouMaPriceSlot& s : slots) {
        // Stopping at the first higher price relies on slots sorted by rising price.
        if (s.m_fPrice > reference) break;
        profit += s.m_fAmount;
      }
      profit /= total;
    }
    int medianY = m_RectChart.top, medianX = m_RectChart.left;
    float run = 0.f;
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
      run += it->m_fAmount;
      if (run / total >= 0.5f) {
        if (m_fPriceMax - m_fPriceMin > 0)
          medianY = m_RectChart.top + static_cast<int>(static_cast<float>(m_RectChart.Height()) *
                                                        (m_fPriceMax - it->m_fPrice) / (m_fPriceMax - m_fPriceMin));
        medianX = VolumeToX(m_RectChart, it->m_fAmount, lowest, highest);
        break;
      }
    }
    // With a single distinct amount there is no horizontal scale, so only the text block is drawn.
    if (!m_RectChart.IsRectEmpty() && lowest < highest) {
      dc.SaveDC();
      // Profiles may not spill into the title. The saved state is restored before DrawTextBlock,
      // whose lines can lie outside the chart.
      dc.IntersectClipRect(&m_RectChart);
      const T_ChouMaParam param = GetChouMaParam();
      // If no period entry holds any amount, the view falls back to the split picture of the
      // ECMAll mode.
      if (m_iMode == ECMAll || !(other > 0.f)) {
        DrawDistribution(dc, slots, lowest, highest, reference, medianY, medianX, true);
      } else {
        DrawDistribution(dc, slots, lowest, highest, reference, medianY, medianX, false);
        if (m_iMode == ECMFar) {
          CColorStep step = Gradient(kRed, kYellow, static_cast<int>(param.aFarPeriods.size()) - 2);
          // Later polygons cover earlier ones. This loop runs from the shortest period to the
          // longest, while the near mode runs the other way and leaves the shortest on top.
          for (const auto& [period, nodes] : m_mapResult) {
            if (period == 0) continue;
            const COLORREF c = step.NextColor();
            DrawProfile(dc, nodes, lowest, highest, c, c);
          }
        } else {
          CColorStep step = Gradient(kGreen, kBlue, static_cast<int>(param.aNearPeriods.size()) - 2);
          for (auto it = m_mapResult.rbegin(); it != m_mapResult.rend(); ++it) {
            if (it->first == 0) continue;
            const COLORREF c = step.NextColor();
            DrawProfile(dc, it->second, lowest, highest, c, c);
          }
        }
      }
      dc.RestoreDC(-1);
    }
    DrawTextBlock(dc, rc, profit);
  }
  dc.SelectObject(oldFont);
}

void CIoViewChouMa::DrawTextBlock(CDC& dc, const CRect& rcClient, float fProfitRatio) {
  const auto entry0 = m_mapResult.find(0);
  if (entry0 == m_mapResult.end()) return;
  const int dec = PriceDecimals();
  // Row height including 3 pixels of spacing. DrawCursorProfitLine computes the same value and
  // must stay in step with it.
  const int L = TextLineHeight(dc) + 3;
  const T_ChouMaFigures f = CalcFigures(entry0->second, m_fCursorPrice, m_aKLines.GetSize() > 0);
  CRect r = rcClient;
  r.left += 3;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetIoViewColor(ESCText));
  // the block lies over the chart's lower part: each text gets the background behind it
  auto clearBehind = [&](const CString& s, int iLeft) {
    const CSize sz = dc.GetTextExtent(s);
    CRect behind(iLeft - 2, r.bottom - L, iLeft + sz.cx + 2, r.bottom);
    dc.FillSolidRect(&behind, GetIoViewColor(ESCBackground));
    return behind;
  };
  // Text is aligned to the bottom of r, and each call raises that bottom by one row, so the block
  // grows upwards in the order of the calls.
  auto line = [&](const CString& s, UINT fmt = DT_SINGLELINE | DT_BOTTOM | DT_LEFT | DT_NOPREFIX) {
    m_aTextRects.push_back(clearBehind(s, r.left));
    dc.DrawText(s, &r, fmt);
    m_aTextLines.push_back(s);
    r.bottom -= L;
  };
  line(RangeText(dec, 70, f.fLower70, f.fUpper70, f.fConcentration70));
  line(RangeText(dec, 90, f.fLower90, f.fUpper90, f.fConcentration90));
  CString fmt, s;
  fmt.Format(LgTranslateText(u"IoViewChouMa_643_0", u"平均成本: %%0.%df"), dec);
  s.Format(fmt, f.fMedian);
  line(s);
  // This has to remain the fourth row from the bottom, because DrawCursorProfitLine repaints it
  // alone at an offset of three rows.
  line(CursorText(dec, m_fCursorPrice, f.fCursorProfit));
  // the profit ratio as a bar
  const CString label = LgTranslateText(u"IoViewChouMa_693_0", u"获利比例: ");
  CRect labelAt = clearBehind(label, r.left);
  dc.DrawText(label, &r, DT_SINGLELINE | DT_BOTTOM | DT_LEFT | DT_NOPREFIX);
  const int labelW = dc.GetTextExtent(label).cx;
  CRect bar(r.left + labelW, r.bottom - L, r.right - 10, r.bottom);
  if (bar.right > bar.left) {
    dc.FillSolidRect(&bar, GetIoViewColor(ESCBackground));
    labelAt.right = bar.right;
    CBrush frame1(GetIoViewColor(ESCGuideLine1)), frame2(GetIoViewColor(ESCGuideLine2));
    dc.FrameRect(&bar, &frame1);
    CRect part = bar;
    // The extra pixel keeps a ratio of 0 visible. A bar from 100 to 200 with ratio 0.25 ends its
    // inner frame at 126.
    part.right = static_cast<int>(static_cast<float>(bar.Width()) * fProfitRatio + static_cast<float>(bar.left) + 1);
    dc.FrameRect(&part, &frame2);
    CString pct;
    pct.Format(u"%0.1f%%", fProfitRatio * 100.f);
    dc.DrawText(pct, &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    m_aTextLines.push_back(label + pct);
  } else {
    m_aTextLines.push_back(label);
  }
  m_aTextRects.push_back(labelAt);
  r.bottom -= L;
  std::tm tmv{};
  const std::time_t t = m_iAnalysedTime;
  gmtime_r(&t, &tmv);  // the market's fields (zone +8) kept as GMT
  fmt = LgTranslateText(u"IoViewChouMa_724_0", u"成本分布, 日期: %04d/%02d/%02d");
  s.Format(fmt, tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday);
  line(s);
  if (m_iMode == ECMAll) return;
  const T_ChouMaParam param = GetChouMaParam();
  // The loop below goes from the longest period down, as the near loop in PaintAll does. The far
  // loop there goes up, so the far gradient has its ends swapped here; changing the direction in
  // one place only would separate swatches from profiles.
  CColorStep step = m_iMode == ECMFar ? Gradient(kYellow, kRed, static_cast<int>(param.aFarPeriods.size()) - 2)
                                      : Gradient(kGreen, kBlue, static_cast<int>(param.aNearPeriods.size()) - 2);
  // All swatches take the width of a sample with a three-digit period, so the legend forms an even
  // column whatever the texts measure.
  const int swatchW = dc.GetTextExtent(LgTranslateText(u"IoViewChouMa_739_0", u" 999日前比率: 100.0% ")).cx + 10;
  for (auto it = m_mapResult.rbegin(); it != m_mapResult.rend(); ++it) {
    if (it->first == 0) continue;
    float sum = 0.f;
    for (const T_ChouMaPriceSlot& n : it->second) sum += n.m_fAmount;
    CRect sw(r.right - 10 - swatchW, r.bottom - L + 1, r.right - 10, r.bottom - 1);
    const COLORREF swatch = step.NextColor();
    dc.FillSolidRect(&sw, swatch);
    dc.SetTextColor(LegendTextColour(swatch, GetIoViewColor(ESCBackground), GetIoViewColor(ESCText)));
    CString text;
    // Each period's amount is shown as a share of the whole: 3 out of a total of 10 reads 30.00%.
    text.Format(m_iMode == ECMNear ? LgTranslateText(u"IoViewChouMa_756_0", u"%d日内成本: %0.2f%%")
                                   : LgTranslateText(u"IoViewChouMa_757_0", u"%d日前成本: %0.2f%%"),
                it->first, sum / f.fTotal * 100.f);
    CRect tr = sw;
    tr.right -= 3;
    dc.DrawText(text, &tr, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_NOPREFIX);
    m_aTextLines.push_back(text);
    m_aTextRects.push_back(sw);
    r.bottom -= L;
  }
}

// Picks whichever of the two colours differs more in brightness from the swatch. The weights add
// up to 1000, so white is 255000. On yellow, 225930, a white background differs by 29070 and black
// text by 225930, so black is chosen. A tie goes to the background colour.
COLORREF CIoViewChouMa::LegendTextColour(COLORREF clrSwatch, COLORREF clrBackground, COLORREF clrText) {
  auto luma = [](COLORREF c) { return 299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c); };
  const int swatch = luma(clrSwatch);
  return std::abs(luma(clrBackground) - swatch) >= std::abs(luma(clrText) - swatch) ? clrBackground : clrText;
}

// Repaints a single row when only the cursor price moves, which spares a full paint. A null pDC
// draws straight to the window through a DC that lives until the function ends.
void CIoViewChouMa::DrawCursorProfitLine(CDC* pDC) {
  const auto entry0 = m_mapResult.find(0);
  if (!(m_fPriceMax - m_fPriceMin > 0) || entry0 == m_mapResult.end() || entry0->second.empty()) return;
  std::unique_ptr<CClientDC> own;
  if (!pDC) {
    own = std::make_unique<CClientDC>(this);
    pDC = own.get();
  }
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  const int L = TextLineHeight(*pDC) + 3;
  const T_ChouMaFigures f = CalcFigures(entry0->second, m_fCursorPrice, m_aKLines.GetSize() > 0);
  CRect r;
  GetClientRect(&r);
  r.left += 3;
  // Skips the two cost ranges and the average cost that DrawTextBlock puts underneath.
  r.bottom -= 3 * L;
  // The row is cleared over its full width, so a shorter text leaves no remains of a longer one.
  pDC->FillSolidRect(r.left, r.bottom - L, r.Width(), L, GetIoViewColor(ESCBackground));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetIoViewColor(ESCText));
  pDC->DrawText(CursorText(PriceDecimals(), m_fCursorPrice, f.fCursorProfit), &r,
                DT_SINGLELINE | DT_BOTTOM | DT_LEFT | DT_NOPREFIX);
  pDC->SelectObject(oldFont);
}

// ---- buttons ----

void CIoViewChouMa::OnLButtonDown(UINT nFlags, CPoint pt) {
  int hit = -1;
  for (int i = 0; i < 4 && hit < 0; ++i)
    if (m_aRectButtons[i].PtInRect(pt)) hit = i;
  // A click on the active mode changes nothing. Button 3 is never stored as a mode, so it opens
  // the settings on each click.
  if (hit >= 0 && hit != m_iMode) {
    if (hit == 0) {
      // Painting in this mode uses only entry 0 of m_mapResult, so a repaint is enough.
      m_iMode = ECMAll;
      Invalidate();
    } else if (hit == 3) {
      RunChouMaSetting();
    } else {
      m_iMode = hit;
      // The period entries in m_mapResult belong to one mode, so they must be rebuilt before
      // painting in another.
      CalcChouMa();
      Invalidate();
    }
  }
  CIoViewBase::OnLButtonDown(nFlags, pt);
}
