// The rows of the time-and-sales view: the headers of the two modes, one row's cells, and the fills of the list and
// the page form.
#include <algorithm>
#include <cmath>

#include "FloatFormat.h"
#include "FontFactory.h"
#include "GridCellSys.h"
#include "GridQuoteCells.h"
#include "IoViewFenJiaBiao.h"
#include "IoViewFenShiChaJia.h"
#include "IoViewTimeSale.h"
#include "IoViewTimeSaleRank.h"
#include "Language.h"
#include "TickViewParts.h"
#include "TicksGridLook.h"

namespace {

// Two grids share one row writer: SetRowData fills the page grid when m_bMultiColumn is set and
// the list grid otherwise. BuildHeaders stores m_iMode, which later decides the number of columns
// a group takes, so it has to run before rows are filled. FillTable walks m_aTicks, pairs a tick
// with the price and hold before it, and hands the pair to SetRowData. The list shows the latest
// ticks, newest at the bottom, while the page spreads ticks over groups of columns under a header
// row.
constexpr UINT kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// Without DT_NOPREFIX an ampersand in a caption would be taken as a prefix mark; the two formats
// for data cells switch that off.
constexpr UINT kHeadLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kHeadRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr DWORD kBorderBottom = 0x80;

// Gives null when the cell does not exist or is of another class, so callers test the result
// before using it.
CGridCellSys* SysCell(CGridCtrl& g, int r, int c) { return dynamic_cast<CGridCellSys*>(g.GetCell(r, c)); }

}  // namespace

namespace ticks {
// IsKindOf accepts derived classes too, and a null window gives false.
bool IsTicksView(CWnd* pWnd) {
  return pWnd && (pWnd->IsKindOf(RUNTIME_CLASS(CIoViewTimeSale)) || pWnd->IsKindOf(RUNTIME_CLASS(CIoViewTimeSaleRank)) ||
                  pWnd->IsKindOf(RUNTIME_CLASS(CIoViewFenJiaBiao)) || pWnd->IsKindOf(RUNTIME_CLASS(CIoViewFenShiChaJia)));
}
}  // namespace ticks

// ---- headers ----

void CIoViewTimeSale::BuildHeaders(int iMode) {
  if (m_bMultiColumn) {
    if (m_iGroupCount <= 1) return;
    // This must give the same column count per group as the formula in SetRowData, or headers and
    // data drift apart.
    const int k = iMode == 1 ? 5 : (IsVolumeHidden() ? 2 : 3);
    struct T_Head {
      const char16_t* key;
      const char16_t* text;
      UINT format;
    };
    const T_Head heads[] = {{u"IoViewTimeSale_618_0", u"(时间)", kHeadLeft},
                            {u"IoViewTimeSale_622_0", u"价格", kHeadLeft},
                            {u"IoViewTimeSale_680_0", u"现手", kHeadRight},
                            {u"IoViewTimeSale_670_0", u"仓差", kHeadRight},
                            {u"IoViewTimeSale_675_0", u"性质", kHeadRight}};
    for (int g = 0; g < m_iGroupCount; ++g)
      for (int i = 0; i < k; ++i) {
        // Groups lie side by side: with k = 3, the price header of the third group (g = 2, i = 1)
        // lands in column 7.
        const int c = g * k + i;
        // The grid may have fewer columns than the groups ask for, and the surplus headers are
        // skipped.
        if (c >= m_GridPage.GetColumnCount() || m_GridPage.GetRowCount() < 1) continue;
        m_GridPage.SetItemText(0, c, LgTranslateText(heads[i].key, heads[i].text));
        m_GridPage.SetItemTextFormat(0, c, heads[i].format);
        if (CGridCellSys* cell = SysCell(m_GridPage, 0, c)) {
          cell->SetBorderFlags(kBorderBottom, false);
          cell->SetTextColourIndex(ESCVolumn2);
        }
      }
    m_GridPage.ExpandColumnsToFit();
  } else if (m_GridList.GetSafeHwnd() && (iMode == 0 || iMode == 1)) {
    // The list has no header row. Hiding the volume does not narrow it: SetRowData also counts 3
    // columns for the list outside mode 1.
    m_GridList.DeleteAllItems();
    m_GridList.SetFixedRowCount(0);
    m_GridList.SetColumnCount(iMode == 1 ? 5 : 3);
  }
  m_iMode = iMode;
}

// ---- one row ----

void CIoViewTimeSale::SetRowData(const T_TimeSaleRow& Row, int iRow, int iGroup, COLORREF clrRise, COLORREF clrFall,
                                 COLORREF clrKeep, COLORREF clrVolumn2) {
  // While the view is being sized or redraw is locked, the row is not written at all; LockRedraw
  // is called instead.
  if (IsInViewSizing() || m_bLockRedraw) {
    LockRedraw();
    return;
  }
  CGridCtrlNormalSys& g = m_bMultiColumn ? m_GridPage : m_GridList;
  if (!g.GetSafeHwnd()) return;
  if (m_bMultiColumn) {
    // In the list, row 0 is refused because FillTable keeps it as a placeholder and deletes it
    // after the rows are written.
    if (iGroup < 0 || iGroup >= m_iGroupCount) return;
  } else if (iRow < 1 || iRow >= g.GetRowCount() || iGroup != 0) {
    return;
  }
  const int k = m_iMode == 1 ? 5 : (m_bMultiColumn && IsVolumeHidden() ? 2 : 3);
  const int base = iGroup * k;
  // The whole group must fit: with base = 6 and k = 3 the grid needs at least 9 columns.
  if (iRow < 0 || iRow >= g.GetRowCount() || base + k > g.GetColumnCount()) return;
  const int cols = g.GetColumnCount();
  // The outer margins are set again on every row of the grid, not just on iRow, so a caller
  // wanting other margins must apply them after this call.
  for (int r = 0; r < g.GetRowCount(); ++r) {
    if (CGridCellBase* c = g.GetCell(r, 0)) c->SetTextPadding(5, 0, 0, 0);
    if (CGridCellBase* c = g.GetCell(r, cols - 1)) c->SetTextPadding(0, 0, 5, 0);
  }
  // Direction 2 takes the rise colour and an up arrow, 1 the fall colour and a down arrow; other
  // values get the keep colour and no arrow.
  const int dir = Row.m_Tick.m_eTradeDirection;
  const COLORREF dirColour = dir == 2 ? clrRise : dir == 1 ? clrFall : clrKeep;
  const CString arrow = dir == 2 ? u"↑" : dir == 1 ? u"↓" : u"";
  LOGFONTW lf = ticks::DataFont(*this);
  const CGmtTime& t = Row.m_Tick.m_TimeCurrent.m_time;
  CString text;
  if (m_iMode == 1)
    text.Format(u"%02d:%02d", t.GetHour(), t.GetMinute());
  else
    text.Format(u"%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
  g.SetItemText(iRow, base, text);
  g.SetItemTextFormat(iRow, base, kLeft);
  g.SetItemFont(iRow, base, &lf);

  g.SetCellType(iRow, base + 1, RUNTIME_CLASS(CGridCellSymbol));
  // The cell is fetched after the type change so that the cast sees the symbol cell.
  if (auto* sym = dynamic_cast<CGridCellSymbol*>(g.GetCell(iRow, base + 1))) sym->SetSignFlags(0);
  const float price = Row.m_Tick.m_fPriceNew;
  CString priceText = Float2SymbolString(price, Row.m_fPrevPrice, m_iSaveDec, 0, 1, 0);
  // A lone dash is shown as an empty cell. The arrow appears only when the price differs from the
  // previous one, but it points by trade direction, not by the sign of the price change.
  if (priceText == u"-")
    priceText.Empty();
  else if (std::fabs(price - Row.m_fPrevPrice) > 0.000001f)
    priceText += arrow;
  g.SetItemText(iRow, base + 1, priceText);
  g.SetItemTextFormat(iRow, base + 1, kLeft);
  g.SetItemFont(iRow, base + 1, &lf);

  if (k >= 3) {
    CString vol = Float2String(Row.m_Tick.m_fVolume, 0, 1, 1, 0);
    if (m_iMode == 1 && vol == u"-") vol = u" ";
    g.SetItemText(iRow, base + 2, vol);
    g.SetItemTextFormat(iRow, base + 2, kRight);
    g.SetItemFgColour(iRow, base + 2, dirColour);
    g.SetItemFont(iRow, base + 2, &lf);
  }
  if (m_iMode == 1) {
    // The change of hold against the previous tick: 1200 after 1150 shows 50.
    g.SetItemText(iRow, base + 3, Float2String(Row.m_Tick.m_fHold - Row.m_fPrevHold, 0, 0, 0, 0));
    g.SetItemTextFormat(iRow, base + 3, kRight);
    g.SetItemFgColour(iRow, base + 3, clrVolumn2);
    g.SetItemFont(iRow, base + 3, &lf);
    g.SetItemText(iRow, base + 4, Row.m_StrNature + u" ");
    g.SetItemTextFormat(iRow, base + 4, kRight);
    g.SetItemFgColour(iRow, base + 4, dirColour);
    g.SetItemFont(iRow, base + 4, &lf);
  }
}

// ---- fills ----

void CIoViewTimeSale::ClearTable() {
  CGridCtrlNormalSys& g = m_bMultiColumn ? m_GridPage : m_GridList;
  if (g.GetSafeHwnd()) {
    g.DeleteNonFixedRows();
    g.SetScrollPos32(SB_VERT, 0);
  }
  SetRowHeights();
  if (m_hWnd) Invalidate();
}

// Marks the top left cell of the page, or the first cell of the last row of the list. It needs
// existing rows, so FillTable calls it after filling.
void CIoViewTimeSale::MarkActiveCell() {
  CGridCtrlNormalSys& g = m_bMultiColumn ? m_GridPage : m_GridList;
  if (!g.GetSafeHwnd() || g.GetRowCount() < 1 || g.GetColumnCount() < 1) return;
  const int row = m_bMultiColumn ? 0 : g.GetRowCount() - 1;
  if (CGridCellSys* c = SysCell(g, row, 0)) c->SetDrawOffset(0, 0, static_cast<int>(m_bActive ? 1 : 0));
}

void CIoViewTimeSale::FillTable() {
  if (ticks::RedrawHeld(*this, m_bLockRedraw) || !m_GridList.GetSafeHwnd()) return;
  const COLORREF rise = GetIoViewColor(ESCRise), fall = GetIoViewColor(ESCFall), keep = GetIoViewColor(ESCKeep),
                 vol2 = GetIoViewColor(ESCVolumn2);
  const int n = static_cast<int>(m_aTicks.GetSize());
  auto rowOf = [&](int i) {
    T_TimeSaleRow row;
    row = m_aTicks[i];
    // The first tick has no predecessor, so the trading day's previous hold and reference price
    // stand in for it.
    if (i == 0) {
      row.m_fPrevHold = m_TradingDayInfo.GetPrevHold();
      row.m_fPrevPrice = m_TradingDayInfo.GetPrevReferPrice();
    } else {
      row.m_fPrevHold = m_aTicks[i - 1].m_fHold;
      row.m_fPrevPrice = m_aTicks[i - 1].m_fPriceNew;
    }
    if (m_iMode == 1) row.BuildNatureText();
    return row;
  };
  if (!m_bMultiColumn) {
    if (m_XSBVert.GetSafeHwnd() && m_XSBVert.IsWindowVisible()) m_XSBVert.ShowWindow(SW_HIDE);
    m_GridList.DeleteNonFixedRows();
    if (n > 0) {
      const int shown = std::min(kListTicks, n);
      m_GridList.SetRowCount(shown + 1);
      const int cols = m_GridList.GetColumnCount();
      // With n = 5 and shown = 3, ticks 2, 3 and 4 go to rows 1, 2 and 3, and end in rows 0 to 2
      // once row 0 is deleted.
      for (int i = 0; i < shown; ++i) {
        SetRowData(rowOf(n - shown + i), i + 1, 0, rise, fall, keep, vol2);
        // SetRowData has just put the margins of all rows back to 5, so the list's wider ones are
        // applied after each call.
        for (int r = 0; r < m_GridList.GetRowCount(); ++r) {
          if (CGridCellBase* c = m_GridList.GetCell(r, 0)) c->SetTextPadding(15, 0, 0, 0);
          if (CGridCellBase* c = m_GridList.GetCell(r, cols - 1)) c->SetTextPadding(0, 0, 15, 0);
        }
      }
      m_GridList.DeleteRow(0);
    }
    m_GridList.ExpandColumnsToFit();
    SetRowHeights();
    if (m_GridList.GetRowCount() > 0)
      m_GridList.ScrollToCell(m_GridList.GetRowCount() - 1, m_GridList.GetColumnCount() - 1);
    m_GridList.Refresh();
  } else {
    m_GridPage.DeleteNonFixedRows();
    if (m_iRowCount > 0 && m_iColumnCount > 0) {
      m_GridPage.SetRowCount(m_iRowCount);
      m_GridPage.SetColumnCount(m_iColumnCount);
    }
    // the page's header row is the grid's first
    ticks::FillPage(n, m_iPageCapacity, 1, m_iRowCount, m_iGroupCount, {m_iFirstShown, m_iLastShown, m_bFollowNewest},
                    [&](int i, int r, int g) { SetRowData(rowOf(i), r, g, rise, fall, keep, vol2); });
    // The test avoids a division by zero; 9 columns in 3 groups give a group width of 3.
    ticks::DrawGroupLines(m_GridPage, m_iGroupCount > 0 ? m_GridPage.GetColumnCount() / m_iGroupCount : 0, true);
    m_GridPage.ExpandColumnsToFit();
    m_GridPage.Refresh();
    m_GridPage.Invalidate();
    SetRowHeights();
  }
  MarkActiveCell();
  Invalidate();
}
