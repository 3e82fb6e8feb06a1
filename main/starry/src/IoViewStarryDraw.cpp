// The starry view's scale and painting: layout, value bounds, the linear and
// logarithmic mappings, axis labels, the stars, the cross cursor over a copy
// of the chart, and the three grids of the side panel.
#include <algorithm>
#include <cmath>

#include "FloatFormat.h"
#include "GridCellSys.h"
#include "GridQuoteCells.h"
#include "IoViewStarry.h"
#include "Merch.h"
#include "ReportScheme.h"

namespace {
// The row numbers are fixed: UpdateInfoGrid, UpdateHoverInfo and OnPaint write the values beside
// these captions by index, so a new row in the middle means changing all three.
const char16_t* const kInfoCaptions[10] = {u"星空类型", u"当前集合", u"品种数量", u"画面星星", u"当前品种",
                                           u"品种代码", u"现价",     u"涨幅",     u"X轴坐标",  u"Y轴坐标"};
constexpr COLORREF kYellow = RGB(255, 255, 0), kCyan = RGB(0, 255, 255), kLabelBlue = RGB(10, 100, 166);
}  // namespace

// ---- the side panel's grids ----

void CIoViewStarry::CreateGrids() {
  CRect empty(0, 0, 0, 0);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // Gives the three grids the same look. They are created empty and get their place in
  // LayoutChildren.
  auto setup = [&](CGridCtrlSys& g, UINT id, int rows, int cols, int width, int font, DWORD format) {
    g.Create(empty, this, id, style);
    g.SetDefaultCellType(RUNTIME_CLASS(CGridCellSys));
    g.SetEditable(FALSE);
    g.SetGridLines(0);
    g.SetBkColor(GetIoViewColor(ESCBackground));
    // The two flags cover the four kinds of default cell, fixed or not by row and by column, so no
    // part of the grid keeps other colours.
    for (BOOL fr : {FALSE, TRUE})
      for (BOOL fc : {FALSE, TRUE}) {
        CGridDefaultCell* d = g.GetDefaultCell(fr, fc);
        d->SetFormat(format);
        d->SetFont(GetIoViewFont(font));
        d->SetBackClr(GetIoViewColor(ESCBackground));
        d->SetTextClr(GetIoViewColor(ESCText));
      }
    g.SetRowCount(rows);
    g.SetColumnCount(cols);
    for (int c = 0; c < cols; ++c) g.SetColumnWidth(c, width);
    for (int r = 0; r < rows; ++r) g.SetRowHeight(r, 20);
  };
  setup(m_GridInfo, kInfoGridId, 10, 2, 80, 0, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  m_GridInfo.EnableSelection(FALSE);
  // The price and the change are written as symbol strings by Float2SymbolString, which is why
  // these two cells use the symbol type.
  m_GridInfo.SetCellType(6, 1, RUNTIME_CLASS(CGridCellSymbol));
  m_GridInfo.SetCellType(7, 1, RUNTIME_CLASS(CGridCellSymbol));
  for (int r = 0; r < 10; ++r) {
    m_GridInfo.SetItemText(r, 0, kInfoCaptions[r]);
    if (r == 0 || r == 3 || r == 9)
      for (int c = 0; c < 2; ++c)
        if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridInfo.GetCell(r, c))) cell->SetBorderFlags(128, false);
  }
  setup(m_GridSel, kSelGridId, 3, 1, 160, 1, 0x824);
  m_GridSel.EnableSelection(FALSE);
  m_GridSel.SetItemText(0, 0, u"X轴: ");
  m_GridSel.SetItemText(1, 0, u"Y轴: ");
  m_GridSel.SetItemText(2, 0, u"共筛选: ");
  if (auto* cell = dynamic_cast<CGridCellSys*>(m_GridSel.GetCell(0, 0))) cell->SetBorderFlags(32, false);
  setup(m_GridList, kListGridId, 0, 2, 80, 0, 0x824);
  // the price column ends at the scroll bar
  m_GridList.SetColumnWidth(1, kSidePanelWidth - 80 - 12);
  m_GridList.SetListMode(TRUE);
  m_GridList.EnableSelection(TRUE);
  // The list scrolls through a bar that is a window of its own, placed beside the list by
  // LayoutChildren and tied to it by the two calls below.
  m_ScrollList.Create(WS_CHILD | WS_VISIBLE, this, &empty, kScrollId);
  m_ScrollList.SetScrollRange(0, 10);
  m_ScrollList.SetOwner(&m_GridList);
  m_GridList.SetXScrollBars(nullptr, &m_ScrollList);
}

// Fills a row that must already exist, for a merch that must not be null.
void CIoViewStarry::SetListRow(int iRow, CMerch* pMerch) {
  m_GridList.SetItemText(iRow, 0, pMerch->m_StrMerchName);
  if (CGridCellBase* c = m_GridList.GetCell(iRow, 0)) c->SetFormat(0x824);
  // The merch pointer kept here is how LocateMerchInList and UpdateListRow find the row again.
  m_GridList.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pMerch));
  m_GridList.SetCellType(iRow, 1, RUNTIME_CLASS(CGridCellSymbol));
  CRealtimePrice q;
  const bool has = GetMerchPrice(pMerch, q);
  // A merch whose price has not arrived gets an empty cell.
  m_GridList.SetItemText(iRow, 1, has ? Float2SymbolString(q.m_fPriceNew, q.m_fPricePrevClose, pMerch->m_iSaveDec, 0, 1)
                                      : CString());
  if (CGridCellBase* c = m_GridList.GetCell(iRow, 1)) c->SetFormat(0x826);
}

void CIoViewStarry::UpdateInfoGrid() {
  if (!m_GridInfo.m_hWnd) return;
  CString n;
  n.Format(u"%d", static_cast<int>(m_Block.m_aMerchs.GetSize()));
  m_GridInfo.SetItemText(0, 1, m_Axis.m_StrName);
  m_GridInfo.SetItemText(1, 1, m_Block.m_StrName);
  m_GridInfo.SetItemText(2, 1, n);
  // The size of the block stands in for the number of stars until OnPaint writes how many were
  // really placed.
  m_GridInfo.SetItemText(3, 1, n);
  m_GridInfo.Invalidate();
}

// A star belongs to the selection when its centre lies in the zoom rectangle, edges included.
// Without a zoom the list becomes empty. Rows and m_aSelection run in the same order.
void CIoViewStarry::FillSelectionList() {
  m_aSelection.clear();
  CRect zoom;
  if (GetZoomRect(zoom))
    for (const auto& [m, rc] : m_mapStarRects) {
      const CPoint c = rc.CenterPoint();
      if (c.x >= zoom.left && c.x <= zoom.right && c.y >= zoom.top && c.y <= zoom.bottom) m_aSelection.push_back(m);
    }
  if (!m_GridList.m_hWnd) return;
  m_GridList.SetRowCount(static_cast<int>(m_aSelection.size()));
  for (size_t i = 0; i < m_aSelection.size(); ++i) {
    m_GridList.SetRowHeight(static_cast<int>(i), 20);
    SetListRow(static_cast<int>(i), m_aSelection[i]);
  }
  if (!m_aSelection.empty()) m_GridList.EnsureVisible(0, 0);
  m_GridList.Refresh();
}

// Returns the selected row, or -1. A merch already listed is only selected; one that has a star
// but no row is appended at the end.
int CIoViewStarry::LocateMerchInList(CMerch* pMerch) {
  if (!pMerch || !m_GridList.m_hWnd) return -1;
  auto select = [&](int row) {
    m_GridList.SetFocusCellRC(row, 0);
    m_GridList.SetSelectedRange(row, 0, row, 1, TRUE);
    m_GridList.EnsureVisible(row, 0);
    m_GridList.RedrawRow(row);
    return row;
  };
  for (int r = 0; r < m_GridList.GetRowCount(); ++r)
    if (reinterpret_cast<CMerch*>(m_GridList.GetItemData(r, 0)) == pMerch) return select(r);
  if (!m_mapStarRects.count(pMerch)) return -1;
  const int row = m_GridList.GetRowCount();
  m_GridList.SetRowCount(row + 1);
  m_GridList.SetRowHeight(row, 20);
  SetListRow(row, pMerch);
  // Kept in step with the row just added.
  m_aSelection.push_back(pMerch);
  return select(row);
}

void CIoViewStarry::UpdateListRow(CMerch* pMerch) {
  if (!m_GridList.m_hWnd) return;
  for (int r = 0; r < m_GridList.GetRowCount(); ++r)
    if (reinterpret_cast<CMerch*>(m_GridList.GetItemData(r, 0)) == pMerch) {
      SetListRow(r, pMerch);
      m_GridList.RedrawRow(r);
    }
}

// This only repaints. Callers that change the scale or the block place the stars beforehand.
void CIoViewStarry::RedrawAll() {
  UpdateInfoGrid();
  for (CWnd* w : {static_cast<CWnd*>(&m_TabBlocks), static_cast<CWnd*>(&m_TabPairs)})
    if (w->m_hWnd) w->Invalidate();
  if (m_GridSel.m_hWnd) m_GridSel.Refresh();
  if (m_GridList.m_hWnd) m_GridList.Refresh();
  if (m_hWnd) Invalidate();
}

// ---- layout ----

void CIoViewStarry::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutChildren();
  // The bitmaps have the old client size, and EnsureChartDC makes new ones only after these are
  // gone.
  FreeMemoryDCs();
}

// The client area is divided from the outside in: the side panel on the right, the tabs at the
// bottom, the two axis strips, and what remains is the plot.
void CIoViewStarry::LayoutChildren() {
  if (!m_hWnd) return;
  CRect r;
  GetClientRect(&r);
  int w = r.Width(), h = r.Height();
  const CRect oldSide = m_rcSide;
  // All areas start empty, so a return halfway leaves an empty plot and DrawStars draws nothing.
  m_rcSide.SetRectEmpty();
  m_rcYAxis.SetRectEmpty();
  m_rcXAxis.SetRectEmpty();
  m_rcPlot.SetRectEmpty();
  m_rcSide = r;
  m_rcSide.left = r.right - kSidePanelWidth;
  if (m_GridInfo.m_hWnd) {
    const int rows = m_GridInfo.GetRowCount();
    // Ten rows of 20 pixels make 200, which is also the value used when there are no rows.
    const int infoH = rows > 0 ? rows * m_GridInfo.GetRowHeight(0) : 200;
    const int selRows = m_GridSel.GetRowCount();
    const int selH = selRows > 0 ? selRows * m_GridSel.GetRowHeight(0) : 65;
    CRect info(m_rcSide.left, m_rcSide.top, m_rcSide.left + kSidePanelWidth, m_rcSide.top + infoH);
    CRect sel(m_rcSide.left, m_rcSide.bottom - selH, m_rcSide.right, m_rcSide.bottom);
    // In a panel no taller than the selection grid, that grid is pushed below the info grid so the
    // two do not overlap.
    if (m_rcSide.Height() <= selH) sel.OffsetRect(0, info.bottom - sel.top);
    // The list takes what is left between the other grids, less 12 pixels for the scroll bar. The
    // maximum keeps its height from becoming negative.
    CRect list(m_rcSide.left, info.bottom, m_rcSide.right - 12, std::max(info.bottom, sel.top));
    m_GridInfo.MoveWindow(&info);
    m_GridSel.MoveWindow(&sel);
    m_GridList.MoveWindow(&list);
    m_ScrollList.MoveWindow(list.right, list.top, 12, list.Height());
  }
  w -= kSidePanelWidth;
  r.right -= kSidePanelWidth;
  // The view is narrower than the side panel, so nothing is left for the chart and the tabs shrink
  // to nothing.
  if (w < 0) {
    const CRect none(0, 0, 0, 0);
    if (m_TabBlocks.m_hWnd) m_TabBlocks.MoveWindow(&none);
    if (m_TabPairs.m_hWnd) m_TabPairs.MoveWindow(&none);
    return;
  }
  if (w > 10 && m_TabBlocks.m_hWnd) {
    // at least 20 pixels: the tab text with room above and below it
    const int t = std::max(m_TabBlocks.GetFitHorW(), 20);
    const int half = w / 2, mid = r.left + half, rest = r.right - mid - 1;
    CRect blocks(r.left, r.bottom - t, r.left + half, r.bottom), pairs(mid, r.bottom - t, mid + rest, r.bottom);
    const int s1 = m_TabBlocks.GetWindowWishSize().cx, s2 = m_TabPairs.GetWindowWishSize().cx;
    // With w = 600 the halves are 300 and 299. Wishes of 200 and 250 both fit: the blocks take 0
    // to 200 and the pairs 349 to 599. The space between stays free.
    if (s1 + s2 <= half + rest) {
      blocks.right = blocks.left + s1;
      pairs.left = pairs.right - s2;
    } else if (s2 < rest) {
      pairs.left = pairs.right - s2;
      blocks.right = pairs.left - 2;
    } else if (s1 < half) {
      blocks.right = blocks.left + s1;
      pairs.left = blocks.right + 2;
    }
    m_TabBlocks.MoveWindow(&blocks);
    m_TabPairs.MoveWindow(&pairs);
    h -= t;
    r.bottom -= t;
  }
  if (h > 10) {
    // An area of 600 by 400 from the origin gives a Y strip 62 wide, an X strip 25 high and, after
    // the margins of 10 below, a plot from 62 to 590 and from 10 to 375.
    const int yw = std::min(w, 62), xh = std::min(h, 25);
    m_rcYAxis.SetRect(r.left, r.top, r.left + yw, r.bottom - xh);
    r.left += yw;
    m_rcXAxis.SetRect(r.left, r.bottom - xh, r.right, r.bottom);
    r.bottom -= xh;
    m_rcPlot = r;
    // The strips are trimmed by the same 10 pixels as the plot. The mapping takes its lengths from
    // the strips, so stars would leave the plot if only one of them changed.
    m_rcYAxis.top += 10;
    m_rcPlot.top += 10;
    m_rcPlot.right -= 10;
    m_rcXAxis.right -= 10;
  }
  // The side panel follows the right and bottom edges of the client area, so its rectangle changes
  // with every new size and the stars have to be placed again.
  if (m_rcSide != oldSide)
    UpdateStarRects(std::vector<CMerch*>(m_Block.m_aMerchs.GetData(), m_Block.m_aMerchs.GetData() + m_Block.m_aMerchs.GetSize()));
}

// ---- bounds and mapping ----

void CIoViewStarry::RecalcBounds() {
  // The ends start the wrong way round so that the first merch sets both. If no merch has a
  // position they stay so, and that is how the validity test below knows.
  double x0 = kFloatMax, x1 = -kFloatMax, y0 = kFloatMax, y1 = -kFloatMax;
  for (CMerch* m : m_Block.m_aMerchs) {
    double x = 0, y = 0;
    if (!m || !m->m_pRealtimePrice || !GetMerchXY(m, &x, &y)) continue;
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  // A single merch gives equal ends, which still counts as valid; ValueToPoint handles a range of
  // zero.
  m_bXValid = x1 >= x0;
  m_bYValid = y1 >= y0;
  if (!m_bXValid) x0 = x1 = 0;
  if (!m_bYValid) y0 = y1 = 0;
  SetBounds(x0, x1, y0, y1, true);
}

// Despite its name this leaves the bounds alone. It reports whether the merch lies outside them
// and can schedule the recalculation. A merch without a position also gives false.
bool CIoViewStarry::ExtendBounds(CMerch* pMerch, bool bSchedule) {
  double x = 0, y = 0;
  if (!GetMerchXY(pMerch, &x, &y)) return false;
  // Invalid bounds are treated as reversed, so any value counts as outside and leads to a first
  // real scale.
  const double x0 = m_bXValid ? m_fMinX : kFloatMax, x1 = m_bXValid ? m_fMaxX : -kFloatMax;
  const double y0 = m_bYValid ? m_fMinY : kFloatMax, y1 = m_bYValid ? m_fMaxY : -kFloatMax;
  const bool changed = x < x0 || x > x1 || y < y0 || y > y1;
  if (changed && bSchedule && m_hWnd) SetTimer(kTimerBounds, 200, nullptr);
  return changed;
}

double CIoViewStarry::UnitDivisor(double fMax) {
  // The divisor grows by factors of 10000 until the maximum falls below 10000: 123456789 goes by
  // 12345.7 to 1.23 and gives 1e8. A small or negative maximum gives 1.
  double d = 1;
  while (fMax / d >= 10000) d *= 10000;
  return d;
}

void CIoViewStarry::SetBounds(double fMinX, double fMaxX, double fMinY, double fMaxY, bool bRedraw) {
  m_fMinX = fMinX, m_fMaxX = fMaxX, m_fMinY = fMinY, m_fMaxY = fMaxY;
  m_fDivX = UnitDivisor(fMaxX);
  m_fDivY = UnitDivisor(fMaxY);
  // Every rectangle belongs to the old scale. Merchs outside the new bounds get none, which hides
  // them while zoomed.
  m_mapStarRects.clear();
  UpdateStarRects(std::vector<CMerch*>(m_Block.m_aMerchs.GetData(), m_Block.m_aMerchs.GetData() + m_Block.m_aMerchs.GetSize()));
  if (bRedraw) RedrawAll();
}

double CIoViewStarry::MapT(double v) const {
  // The logarithmic mode has to accept zero and negative values, such as a fall in percent, so it
  // works on the distance from zero and keeps the sign: 99 gives 2, 0 gives 0 and -99 gives -2.
  if (m_iCoordinate != 1) return v;
  return v >= 0 ? std::log10(v + 1) : -std::log10(1 - v);
}

bool CIoViewStarry::ValueToPoint(double x, double y, CPoint& pt) {
  pt = CPoint(-1, -1);
  if (m_iCoordinate < 0 || m_iCoordinate > 1) return false;
  // Values outside the bounds are refused and not moved to the edge, and pt stays at (-1, -1).
  if (x < m_fMinX || x > m_fMaxX || y < m_fMinY || y > m_fMaxY) return false;
  const int L = m_rcXAxis.left, WX = m_rcXAxis.Width(), B = m_rcYAxis.bottom, HY = m_rcYAxis.Height();
  const double tx0 = MapT(m_fMinX), tx1 = MapT(m_fMaxX), ty0 = MapT(m_fMinY), ty1 = MapT(m_fMaxY);
  // With bounds 0 to 10, left edge 62 and width 528, a value of 5 lands at 62 + 264 = 326. If all
  // values are equal the range is zero and the stars stand on the left edge.
  pt.x = tx1 - tx0 <= 0 ? L : L + static_cast<int>(WX * (MapT(x) - tx0) / (tx1 - tx0));
  // Pixels count downwards, so the value is taken off the bottom edge.
  pt.y = ty1 - ty0 <= 0 ? B : B - static_cast<int>(HY * (MapT(y) - ty0) / (ty1 - ty0));
  return true;
}

bool CIoViewStarry::PointToValue(int px, int py, double& x, double& y) {
  // Undoes MapT: 2 gives 10^2 - 1 = 99. The clamp catches rounding in pow, which could put a value
  // at the edge just outside the bounds.
  auto inverse = [&](double t, double lo, double hi) {
    if (m_iCoordinate != 1) return t;
    const double v = t >= 0 ? std::pow(10.0, t) - 1 : 1 - std::pow(10.0, -t);
    return std::clamp(v, lo, hi);
  };
  bool ok = true;
  const int L = m_rcXAxis.left, WX = m_rcXAxis.Width(), B = m_rcYAxis.bottom, HY = m_rcYAxis.Height();
  if (WX > 0 && px >= L && px <= m_rcXAxis.right) {
    const double t0 = MapT(m_fMinX), t1 = MapT(m_fMaxX);
    x = inverse(t0 + (px - L) * (t1 - t0) / WX, m_fMinX, m_fMaxX);
  } else {
    // Outside the strip the result is the minimum and false. A strip without width does not count
    // as a miss.
    x = m_fMinX;
    ok = WX <= 0 && ok;
  }
  if (HY > 0 && py >= m_rcYAxis.top && py <= B) {
    const double t0 = MapT(m_fMinY), t1 = MapT(m_fMaxY);
    y = inverse(t0 + (B - py) * (t1 - t0) / HY, m_fMinY, m_fMaxY);
  } else {
    y = m_fMinY;
    ok = HY <= 0 && ok;
  }
  return ok;
}

bool CIoViewStarry::PointToShownValue(int px, int py, double& x, double& y) {
  const bool ok = PointToValue(px, py, x, y);
  // Divides by the same number that GetUnitText names beside the axis: 25000 with a divisor of
  // 10000 is shown as 2.50.
  if (m_fDivX != 0) x /= m_fDivX;
  if (m_fDivY != 0) y /= m_fDivY;
  return ok;
}

CString CIoViewStarry::GetUnitText(double fDivisor) {
  // UnitDivisor yields powers of 10000, which a double holds exactly in this range, so comparing
  // with == works here.
  if (fDivisor == 1) return CString();
  if (fDivisor == 1e4) return u"[X 万]";
  if (fDivisor == 1e8) return u"[X 亿]";
  if (fDivisor == 1e12) return u"[X 万亿]";
  CString s;
  s.Format(u"[X%.0f]", fDivisor);
  return s;
}

int CIoViewStarry::CalcGridCells(int& iCellW, int& iCellH, int& iRows, int& iCols) {
  const int pw = m_rcPlot.Width(), ph = m_rcPlot.Height();
  // All outputs are set even for an empty plot, where the result 0 tells the callers to draw
  // nothing.
  iCellW = iCellH = iRows = iCols = 0;
  if (pw <= 0 || ph <= 0) return 0;
  iRows = ph / kGridCell;
  if (iRows > 0) {
    // What is left after whole cells is shared among them. If kGridCell were 50, a height of 365
    // would give 7 rows with 15 pixels left, so each row would be 50 + 15 / 7 = 52 high.
    iCellH = kGridCell + (ph % kGridCell) / iRows;
  } else {
    // A plot smaller than one cell becomes a single cell.
    iCellH = ph;
    iRows = 1;
  }
  iCols = pw / kGridCell;
  if (iCols > 0) {
    iCellW = kGridCell + (pw % kGridCell) / iCols;
  } else {
    iCellW = pw;
    iCols = 1;
  }
  return iRows * iCols;
}

CString CIoViewStarry::AxisLabel(bool bX) {
  const int id = bX ? m_Axis.m_iXAxis : m_Axis.m_iYAxis;
  CString name = CReportScheme::Instance()->GetReportHeaderCnName(static_cast<E_ReportHeader>(id));
  const double d = bX ? m_fDivX : m_fDivY;
  return d != 1 ? name + GetUnitText(d) : name;
}

// ---- stars ----

bool CIoViewStarry::UpdateStarRect(CMerch* pMerch) {
  double x = 0, y = 0;
  CPoint pt;
  if (!GetMerchXY(pMerch, &x, &y) || !ValueToPoint(x, y, pt)) {
    // a merch that left the bounds is no longer drawn, counted or exported
    m_mapStarRects.erase(pMerch);
    return false;
  }
  // The rectangle reaches one radius to each side of the point, so a radius of 5 gives a square of
  // 10 pixels. HitTestStar tests against this same rectangle.
  m_mapStarRects[pMerch] = CRect(pt.x - m_iRadius, pt.y - m_iRadius, pt.x + m_iRadius, pt.y + m_iRadius);
  return true;
}

// Returns how many of the given merchs got a place; null entries are skipped.
int CIoViewStarry::UpdateStarRects(const std::vector<CMerch*>& aMerchs) {
  int n = 0;
  for (CMerch* m : aMerchs) n += m && UpdateStarRect(m) ? 1 : 0;
  return n;
}

CMerch* CIoViewStarry::HitTestStar(CPoint pt) {
  // The whole square counts as the star, edges included. Where stars overlap, the first in the
  // map's order is returned.
  for (const auto& [m, rc] : m_mapStarRects)
    if (pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom) return m;
  return nullptr;
}

COLORREF CIoViewStarry::StarColour(CMerch* pMerch) {
  const CRealtimePrice* q = pMerch ? pMerch->m_pRealtimePrice : nullptr;
  if (q && q->m_fPricePrevClose < q->m_fPriceNew) return GetIoViewColor(ESCRise);
  // A price of 0 does not count as a fall, so a merch that has not traded yet keeps the neutral
  // colour.
  if (q && q->m_fPriceNew != 0 && q->m_fPricePrevClose > q->m_fPriceNew) return GetIoViewColor(ESCFall);
  return GetIoViewColor(ESCKeep);
}

// Draws around the stored centre with a size of its own, so the current star can appear larger
// without changing its rectangle. A merch without a rectangle, null included, draws nothing.
void CIoViewStarry::DrawStar(CMerch* pMerch, CDC* pDC, int iHalf, bool bBlink, COLORREF clr) {
  auto it = m_mapStarRects.find(pMerch);
  if (it == m_mapStarRects.end() || !pDC) return;
  const CPoint c = it->second.CenterPoint();
  const CRect rc(c.x - iHalf, c.y - iHalf, c.x + iHalf, c.y + iHalf);
  CPen pen(PS_SOLID, 1, GetIoViewColor(ESCBackground));
  CBrush brush(bBlink ? clr : StarColour(pMerch));
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  pDC->Ellipse(&rc);
  // The old objects go back into the DC before the local pen and brush are destroyed, since GDI
  // does not delete an object that is still selected.
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CIoViewStarry::DrawStars(CDC* pDC) {
  int cw = 0, ch = 0, rows = 0, cols = 0;
  if (m_rcPlot.IsRectEmpty() || CalcGridCells(cw, ch, rows, cols) <= 0) return;
  CRect client;
  GetClientRect(&client);
  const CRect& p = m_rcPlot;
  CPen solid(PS_SOLID, 0, GetIoViewColor(ESCChartAxisLine)), dotted(PS_DOT, 0, GetIoViewColor(ESCChartAxisLine));
  pDC->SetBkMode(TRANSPARENT);
  CPen* old = pDC->SelectObject(&solid);
  pDC->MoveTo(p.right + 9, client.top);
  pDC->LineTo(p.right + 9, client.bottom);
  pDC->MoveTo(p.left, p.bottom);
  pDC->LineTo(p.right + 10, p.bottom);
  pDC->MoveTo(p.left, p.bottom);
  pDC->LineTo(p.left, p.top - 10);
  pDC->SelectObject(&dotted);
  // Lines run upwards from the X axis and stop one cell short of the top, where the border line
  // follows separately.
  for (int y = p.bottom - ch; y >= p.top + kGridCell; y -= ch) pDC->MoveTo(p.left, y), pDC->LineTo(p.right, y);
  pDC->MoveTo(p.left, p.top);
  pDC->LineTo(p.right, p.top);
  for (int x = p.left + cw; x <= p.right - kGridCell; x += cw) pDC->MoveTo(x, p.top), pDC->LineTo(x, p.bottom);
  pDC->MoveTo(p.right, p.top);
  pDC->LineTo(p.right, p.bottom);
  pDC->SelectObject(old);
  // Stars come after the grid so that the lines do not cross them.
  if (m_bReady)
    for (CMerch* m : m_Block.m_aMerchs)
      if (m_mapStarRects.count(m)) DrawStar(m, pDC, m_iRadius, false, 0);
  // When blinking ends in the yellow phase, this brings the stars back to their own colours.
  if (!m_bBlink) m_bBlinkPhase = false;
  // These are drawn last and so lie on top of their neighbours. Yellow is used only in the blink
  // phase.
  for (CMerch* m : m_aUserBlockMerchs) DrawStar(m, pDC, m_iRadius, m_bBlinkPhase, kYellow);
}

void CIoViewStarry::DrawXAxis(CDC* pDC) {
  int cw = 0, ch = 0, rows = 0, cols = 0;
  if (m_rcXAxis.IsRectEmpty() || CalcGridCells(cw, ch, rows, cols) <= 0) return;
  const int wx = m_rcXAxis.Width();
  // Five sections are wanted, but none narrower than a grid cell: a width of 528 gives steps of
  // 105, while a narrow strip gets fewer sections.
  int n = 5, step = wx / 5;
  if (step < cw) {
    n = std::max(1, wx / cw);
    step = cw;
  }
  CFont* old = pDC->SelectObject(GetIoViewFontObject(1));
  pDC->SetBkMode(TRANSPARENT);
  for (int i = 0; i < n; ++i) {
    CRect rc(m_rcXAxis.left + i * step, m_rcXAxis.top, m_rcXAxis.left + (i + 1) * step, m_rcXAxis.bottom);
    // The last section carries the name and unit of the axis in place of a number.
    if (i + 1 == n) {
      rc.right = m_rcXAxis.right;
      pDC->SetTextColor(GetIoViewColor(ESCVolumn2));
      pDC->DrawText(AxisLabel(true), &rc, DT_SINGLELINE | DT_RIGHT);
      break;
    }
    double x = 0, y = 0;
    // The number belongs to the left edge of its section, where the text begins.
    PointToShownValue(rc.left, m_rcYAxis.bottom, x, y);
    CString s;
    s.Format(u"%0.2f", x);
    pDC->SetTextColor(GetIoViewColor(ESCText));
    pDC->DrawText(s, &rc, DT_SINGLELINE);
  }
  pDC->SelectObject(old);
}

void CIoViewStarry::DrawYAxis(CDC* pDC) {
  if (m_rcYAxis.IsRectEmpty()) return;
  const int hy = m_rcYAxis.Height(), B = m_rcYAxis.bottom;
  // Ten bands are wanted, each at least 20 pixels high for the text. A height of 365 gives bands
  // of 36; 150 would give 15, so it becomes 7 bands of 21.
  int n = 10, band = hy / 10;
  if (band < 20) {
    n = std::max(1, hy / 20);
    band = hy / n;
  }
  CFont* old = pDC->SelectObject(GetIoViewFontObject(1));
  pDC->SetBkMode(TRANSPARENT);
  for (int i = 0; i < n; ++i) {
    // Bands are counted from the bottom, and each number stands for the lower edge of its band.
    // The topmost band holds the axis name.
    CRect rc(m_rcYAxis.left, B - i * band - band, m_rcYAxis.right - 10, B - i * band);
    if (i + 1 == n) {
      rc.top = m_rcYAxis.top;
      rc.right = m_rcYAxis.right - 5;
      pDC->SetTextColor(GetIoViewColor(ESCVolumn2));
      pDC->DrawText(AxisLabel(false), &rc, DT_WORDBREAK | DT_RIGHT);
      break;
    }
    double x = 0, y = 0;
    PointToShownValue(m_rcXAxis.left, rc.bottom, x, y);
    CString s;
    s.Format(u"%0.2f", y);
    pDC->SetTextColor(GetIoViewColor(ESCText));
    pDC->DrawText(s, &rc, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
  }
  pDC->SelectObject(old);
}

// ---- painting ----

bool CIoViewStarry::EnsureChartDC(CDC* pRef) {
  // An existing bitmap is used again until FreeMemoryDCs drops it, which has to happen whenever
  // the client size changes.
  if (m_pChartDC) return true;
  CRect client;
  GetClientRect(&client);
  const int w = std::max<int>(client.Width(), 1), h = std::max<int>(client.Height(), 1);
  m_pChartDC = new CDC;
  m_pChartDC->CreateCompatibleDC(pRef);
  m_pChartBitmap = new CBitmap;
  // The bitmap is made from the reference DC because a new memory DC holds a monochrome bitmap,
  // and one made from it would have no colours.
  m_pChartBitmap->CreateCompatibleBitmap(pRef, w, h);
  m_pChartDC->SelectObject(m_pChartBitmap);
  return true;
}

bool CIoViewStarry::EnsureOverlayDC() {
  // The overlay is a second picture: the chart with cursor and marks on it. Moving the mouse
  // therefore never spoils the chart bitmap.
  if (m_pOverlayDC) return true;
  if (!m_hWnd) return false;
  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  m_pOverlayDC = new CDC;
  m_pOverlayDC->CreateCompatibleDC(&dc);
  m_pOverlayBitmap = new CBitmap;
  m_pOverlayBitmap->CreateCompatibleBitmap(&dc, std::max<int>(client.Width(), 1), std::max<int>(client.Height(), 1));
  m_pOverlayDC->SelectObject(m_pOverlayBitmap);
  return true;
}

void CIoViewStarry::FreeMemoryDCs() {
  // The DC goes before its bitmap, since a bitmap still selected into a DC cannot be deleted. The
  // pointers are cleared below, so a second call does no harm.
  delete m_pChartDC;
  delete m_pChartBitmap;
  delete m_pOverlayDC;
  delete m_pOverlayBitmap;
  m_pChartDC = m_pOverlayDC = nullptr;
  m_pChartBitmap = m_pOverlayBitmap = nullptr;
}

void CIoViewStarry::OnSettingChange(UINT, LPCTSTR) {
  FreeMemoryDCs();
  Invalidate();
}

// Nothing is erased, because painting covers the area with a finished picture; erasing first would
// flicker.
BOOL CIoViewStarry::OnEraseBkgnd(CDC*) { return TRUE; }

void CIoViewStarry::BlitToScreen(CDC* pDst, CDC* pSrc) {
  if (!pDst || !pSrc) return;
  CRect client;
  GetClientRect(&client);
  CRgn clip;
  clip.CreateRectRgnIndirect(&client);
  // The tabs and the side panel are cut out of the clip region so that the copied picture does not
  // paint over the child windows.
  for (CWnd* w : {static_cast<CWnd*>(&m_TabBlocks), static_cast<CWnd*>(&m_TabPairs)})
    if (w->m_hWnd) {
      CRect rc;
      w->GetWindowRect(&rc);
      ScreenToClient(&rc);
      CRgn part;
      part.CreateRectRgnIndirect(&rc);
      clip.CombineRgn(&clip, &part, RGN_DIFF);
    }
  CRgn side;
  side.CreateRectRgnIndirect(&m_rcSide);
  clip.CombineRgn(&clip, &side, RGN_DIFF);
  pDst->SelectClipRgn(&clip);
  pDst->BitBlt(0, 0, client.Width(), client.Height(), pSrc, 0, 0, SRCCOPY);
  // The DC may belong to the caller, so the clip region is taken off again.
  pDst->SelectClipRgn(nullptr);
}

void CIoViewStarry::DrawChart(CDC* pDC, const CRect& rcClient) {
  pDC->FillSolidRect(&rcClient, GetIoViewColor(ESCBackground));
  // Waiting stars are placed before drawing, so the picture shows their latest position and
  // kTimerPlace finds nothing left to do.
  if (!m_aPendingRedraw.empty()) {
    UpdateStarRects(m_aPendingRedraw);
    m_aPendingRedraw.clear();
  }
  pDC->FillSolidRect(3, 2, 2, 2, GetIoViewColor(m_bActive ? ESCVolumn2 : ESCBackground));
  DrawXAxis(pDC);
  DrawYAxis(pDC);
  DrawStars(pDC);
}

void CIoViewStarry::OnPaint() {
  // The paint DC must be created even if nothing is drawn: it validates the window, and without it
  // Windows would keep sending paint messages.
  CPaintDC dc(this);
  if (IsInViewSizing() || IsFrozen()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  CRect client;
  GetClientRect(&client);
  EnsureChartDC(&dc);
  // The complete chart is drawn into memory first and reaches the screen only through the overlay.
  DrawChart(m_pChartDC, client);
  // the cursor overlay goes to the paint DC itself
  DrawCrossCursorTo(m_ptLastMouse.x, m_ptLastMouse.y, &dc);
  CString n;
  // Counted after DrawChart, which can still place or drop stars. Only this one cell is redrawn.
  n.Format(u"%d", static_cast<int>(m_mapStarRects.size()));
  if (m_GridInfo.m_hWnd) {
    m_GridInfo.SetItemText(3, 1, n);
    m_GridInfo.RedrawCellRC(3, 1);
  }
}

void CIoViewStarry::DrawZoomRect(CDC* pDC, int x, int y) {
  CRect rc;
  // A finished zoom has precedence; otherwise the frame follows the drag up to the mouse.
  if (!GetZoomRect(rc) && !GetDragRect(CPoint(x, y), rc)) return;
  CBrush b(GetIoViewColor(ESCKeep));
  pDC->FrameRect(&rc, &b);
}

void CIoViewStarry::DrawCrossCursor(int x, int y) { DrawCrossCursorTo(x, y, nullptr); }

void CIoViewStarry::DrawCrossCursorTo(int x, int y, CDC* pTarget) {
  if (!m_hWnd || !EnsureOverlayDC()) return;
  CRect client;
  GetClientRect(&client);
  // Each call starts from the untouched chart, so the previous cross disappears by itself.
  if (m_pChartDC) m_pOverlayDC->BitBlt(0, 0, client.Width(), client.Height(), m_pChartDC, 0, 0, SRCCOPY);
  CDC* dc = m_pOverlayDC;
  // Negative coordinates mean that no cross is shown. Unless the second zoom point lies in the
  // plot, the drag is forgotten as well.
  if ((x >= 0 && y >= 0) || IsInPlot(m_ptZoom2))
    DrawZoomRect(dc, x, y);
  else
    m_ptZoom1 = m_ptZoom2 = CPoint(-1, -1);
  DrawStar(m_pCurrentStar, dc, 2 * m_iRadius, false, 0);
  CClientDC window(this);
  // OnPaint passes its own DC; for calls from elsewhere the picture goes straight to the window.
  CDC* screen = pTarget ? pTarget : static_cast<CDC*>(&window);
  m_ptLastMouse = CPoint(x, y);
  // The picture is still copied without a cross, which removes the last one from the screen.
  if (x < 0 || y < 0) {
    BlitToScreen(screen, dc);
    return;
  }
  // Outside the plot the cross stops at its edge, and the line that touches an edge turns cyan.
  const CPoint c = ClampToPlot(CPoint(x, y));
  CPen edge(PS_SOLID, 1, kCyan), text(PS_SOLID, 1, GetIoViewColor(ESCText));
  CPen* old = dc->SelectObject(c.x == m_rcPlot.left || c.x == m_rcPlot.right ? &edge : &text);
  dc->MoveTo(c.x, m_rcPlot.top);
  dc->LineTo(c.x, m_rcPlot.bottom);
  dc->SelectObject(c.y == m_rcPlot.top || c.y == m_rcPlot.bottom ? &edge : &text);
  dc->MoveTo(m_rcPlot.left, c.y);
  dc->LineTo(m_rcPlot.right, c.y);
  dc->SelectObject(old);
  double vx = 0, vy = 0;
  if (PointToShownValue(c.x, c.y, vx, vy)) {
    CString sx, sy;
    sx.Format(u"%0.2f", vx);
    sy.Format(u"%0.2f", vy);
    CFont* oldFont = dc->SelectObject(GetIoViewFontObject(1));
    const CSize ex = dc->GetTextExtent(sx), ey = dc->GetTextExtent(sy);
    CRect rx(c.x, m_rcXAxis.top + 1, c.x + ex.cx + 10, m_rcXAxis.top + 1 + ex.cy + 6);
    // Near the right end the label is moved left so that it stays inside the strip.
    if (rx.right > m_rcXAxis.right) rx.OffsetRect(m_rcXAxis.right - rx.right, 0);
    CRect ry(m_rcYAxis.right - ey.cx - 10, c.y, m_rcYAxis.right, c.y + ey.cy + 5);
    dc->FillSolidRect(&rx, kLabelBlue);
    dc->FillSolidRect(&ry, kLabelBlue);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetIoViewColor(ESCText));
    dc->DrawText(sx, &rx, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    dc->DrawText(sy, &ry, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    dc->SelectObject(oldFont);
  }
  BlitToScreen(screen, dc);
}

void CIoViewStarry::UpdateHoverInfo(int x, int y) {
  CMerch* m = HitTestStar(CPoint(x, y));
  // Mouse moves within the same star, or within empty space, stop here and cost no grid update.
  if (m == m_pHoverMerch) return;
  m_pHoverMerch = m;
  // Hovering makes the star the view's merch and may request its price. Leaving a star reports
  // nothing, so the last merch stays.
  if (m) OnVDataMerchChanged(m->m_iMarketId, m->m_StrMerchCode, m);
  if (!m_GridInfo.m_hWnd) return;
  CRealtimePrice q;
  const bool has = m && GetMerchPrice(m, q);
  double vx = 0, vy = 0;
  const bool xy = has && GetMerchXY(m, &vx, &vy);
  const int dec = m ? m->m_iSaveDec : 2;
  m_GridInfo.SetItemText(4, 1, has ? m->m_StrMerchName : CString());
  m_GridInfo.SetItemText(5, 1, has ? m->m_StrMerchCode : CString());
  m_GridInfo.SetItemText(6, 1, has ? Float2SymbolString(q.m_fPriceNew, q.m_fPricePrevClose, dec, 0, 1) : CString());
  // Axis 15 is the change in percent; it is shown here whichever axes are selected.
  const float rise = has ? static_cast<float>(GetAxisValue(m, 15)) : 0.f;
  m_GridInfo.SetItemText(7, 1, has ? Float2SymbolString(rise, 0, 2, 0, 1, 1) : CString());
  // These are the plain values, not divided by the unit that the axis labels use.
  m_GridInfo.SetItemText(8, 1, xy ? Float2String(static_cast<float>(vx), dec, 1) : CString());
  m_GridInfo.SetItemText(9, 1, xy ? Float2String(static_cast<float>(vy), dec, 1) : CString());
  m_GridInfo.Invalidate();
}

void CIoViewStarry::SetCurrentStar(CMerch* pMerch, bool bRedraw) {
  m_pCurrentStar = pMerch;
  // The mark lives only in the overlay, so composing it again at the last mouse position is enough
  // and the chart is not redrawn.
  if (bRedraw) DrawCrossCursor(m_ptLastMouse.x, m_ptLastMouse.y);
  // Null clears the mark without reporting a change of merch.
  if (pMerch) OnVDataMerchChanged(pMerch->m_iMarketId, pMerch->m_StrMerchCode, pMerch);
}
