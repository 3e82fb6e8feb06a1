// Row heights, column widths and the automatic sizing family.
#include "GridCtrl.h"

#include "FontFactory.h"
#include "GdiPlus.h"

int CGridCtrl::GetRowHeight(int nRow) const {
  if (nRow < 0 || nRow >= rowCount || nRow >= static_cast<int>(rowHeights.size())) return -1;
  return static_cast<int>(rowHeights[nRow]);
}

int CGridCtrl::GetColumnWidth(int nCol) const {
  if (nCol < 0 || nCol >= columnCount) return -1;
  const int phys = nCol < static_cast<int>(columnOrder.size()) ? columnOrder[nCol] : nCol;
  if (phys < 0 || phys >= static_cast<int>(columnWidths.size())) return -1;
  return static_cast<int>(columnWidths[phys]);
}

BOOL CGridCtrl::SetRowHeight(int nRow, int height) {
  if (nRow < 0 || nRow >= rowCount || nRow >= static_cast<int>(rowHeights.size()) || height < 0) return FALSE;
  rowHeights.Set(nRow, static_cast<UINT>(height));
  // heights are often set row by row: the bars are drawn once, with the next paint
  ResetScrollRanges(false);
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width) {
  if (nCol < 0 || nCol >= columnCount || width < 0) return FALSE;
  columnWidths[columnOrder[nCol]] = static_cast<UINT>(width);
  ResetScrollBars();
  return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const { return SumHeights(0, fixedRowCount); }
int CGridCtrl::GetFixedColumnWidth() const { return SumWidths(0, fixedColumnCount); }
long CGridCtrl::GetVirtualWidth() const { return SumWidths(0, columnCount); }
long CGridCtrl::GetVirtualHeight() const {
  if (rowCount >= static_cast<int>(rowHeights.size())) return static_cast<long>(rowHeights.Total());
  return SumHeights(0, rowCount);
}

CSize CGridCtrl::GetFontCharSize(const LOGFONTW* plf, bool bSingle) {
  if (!plf) return CSize(0, 0);
  CFont font;
  font.CreateFontIndirect(plf);
  HDC screen = ::GetDC(nullptr);
  if (!screen) return CSize(0, 0);
  CDC* dc = CDC::FromHandle(screen);
  CFont* old = dc->SelectObject(&font);
  CSize size;
  if (bSingle) {
    size = dc->GetTextExtent(CString(u"一"));
  } else {
    const CSize nine = dc->GetTextExtent(CString(u"一二三四五六七八九"));
    size = CSize(9 * nine.cy, nine.cy + 4);
  }
  dc->SelectObject(old);
  ::ReleaseDC(nullptr, screen);
  return size;
}

CSize CGridCtrl::GetTextExtent(int nRow, int nCol, LPCTSTR str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextExtent(str) : CSize(0, 0);
}

namespace {
struct StyleRows {
  int first, last;
};
StyleRows RowsOf(UINT style, int fixedRows, int rows) {
  return {(style & 1) ? 0 : fixedRows, (style & 2) ? rows - 1 : fixedRows - 1};
}
}  // namespace

int CGridCtrl::GetColumnFitWidth(int nCol, UINT nAutoSizeStyle) {
  if (nCol < 0 || nCol >= columnCount || GetColumnWidth(nCol) <= 0) return 0;
  if (!::IsWindow(m_hWnd)) return 0;
  if (!nAutoSizeStyle) nAutoSizeStyle = autoSizeStyle;
  const StyleRows sr = RowsOf(nAutoSizeStyle, fixedRowCount, rowCount);
  CClientDC dc(this);
  if (virtualMode) SendCacheHint(CCellRange(sr.first, nCol, sr.last, nCol));
  int width = 0;
  for (int r = sr.first; r <= sr.last; ++r) {
    CGridCellBase* cell = GetCell(r, nCol);
    if (!cell) continue;
    const CSize size = cell->GetCellExtent(&dc);
    if (cell->IsMerged()) {
      const CCellRange range = cell->GetMergeRange();
      const int merged = SumWidths(range.GetMinCol(), range.GetMaxCol() + 1);
      if (merged > 0 && merged < size.cx) {
        const int last = columnOrder[range.GetMaxCol()];
        columnWidths[last] += size.cx - merged;
        continue;
      }
    }
    width = std::max<int>(width, size.cx);
  }
  if (virtualMode) SendCacheHint(CCellRange());
  return width <= 0 ? defaultCell.GetWidth() : width;
}

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll) {
  const int w = GetColumnFitWidth(nCol, nAutoSizeStyle);
  if (w <= 0) return FALSE;
  columnWidths[columnOrder[nCol]] = w;
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT nAutoSizeStyle) {
  for (int c = 0; c < columnCount; ++c)
    if (GetColumnWidth(c) > 0) AutoSizeColumn(c, nAutoSizeStyle, FALSE);
  ResetScrollBars();
}

BOOL CGridCtrl::AutoSizeColumnScaled(const float* pfFactor, int nCol, UINT nAutoSizeStyle, BOOL bResetScroll) {
  if (nCol < 0 || nCol >= columnCount || GetColumnWidth(nCol) <= 0 || !::IsWindow(m_hWnd)) return FALSE;
  if (!nAutoSizeStyle) nAutoSizeStyle = autoSizeStyle;
  const StyleRows sr = RowsOf(nAutoSizeStyle, fixedRowCount, rowCount);
  CClientDC dc(this);
  int width = 0;
  for (int r = sr.first; r <= sr.last; ++r)
    if (CGridCellBase* cell = GetCell(r, nCol)) width = std::max<int>(width, cell->GetCellExtent(&dc).cx);
  if (width <= 0) width = defaultCell.GetWidth();
  const int minimum = pfFactor ? static_cast<int>(GetColumnWidth(nCol) * *pfFactor) : 0;
  columnWidths[columnOrder[nCol]] = std::max(width, minimum);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeColumnsScaled(const float* pfFactor, UINT nAutoSizeStyle) {
  for (int c = 0; c < columnCount; ++c)
    if (GetColumnWidth(c) > 0) AutoSizeColumnScaled(pfFactor, c, nAutoSizeStyle, FALSE);
  ResetScrollBars();
}

BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll) {
  if (nRow < 0 || nRow >= rowCount || GetRowHeight(nRow) <= 0 || !::IsWindow(m_hWnd)) return FALSE;
  int height = 0;
  if (uniformRowHeight) {
    height = defaultCell.GetHeight();
  } else {
    CClientDC dc(this);
    for (int c = 0; c < columnCount; ++c)
      if (CGridCellBase* cell = GetCell(nRow, c)) height = std::max<int>(height, cell->GetCellExtent(&dc).cy);
  }
  if (height <= 0) height = defaultCell.GetHeight();
  rowHeights.Set(nRow, height);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeRows() {
  for (int r = 0; r < rowCount; ++r)
    if (GetRowHeight(r) > 0) AutoSizeRow(r, FALSE);
  ResetScrollBars();
}

void CGridCtrl::AutoSize(UINT nAutoSizeStyle) {
  if (!::IsWindow(m_hWnd)) return;
  if (!nAutoSizeStyle) nAutoSizeStyle = autoSizeStyle;
  const StyleRows sr = RowsOf(nAutoSizeStyle, fixedRowCount, rowCount);
  CClientDC dc(this);
  if (virtualMode) SendCacheHint(CCellRange(sr.first, 0, sr.last, columnCount));
  bool sawMerged = false;
  for (int r = sr.first; r <= sr.last; ++r)
    if (GetRowHeight(r) > 0) rowHeights.Set(r, uniformRowHeight ? defaultCell.GetHeight() : 1);
  for (int c = 0; c < columnCount; ++c) {
    if (GetColumnWidth(c) <= 0) continue;
    UINT& width = columnWidths[columnOrder[c]];
    width = 0;
    for (int r = sr.first; r <= sr.last; ++r) {
      if (GetRowHeight(r) <= 0) continue;
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      const CSize size = cell->GetCellExtent(&dc);
      if (cell->IsMerged()) {
        sawMerged = true;
        if (!uniformRowHeight) rowHeights.Set(r, std::max<UINT>(rowHeights[r], size.cy));
        continue;
      }
      width = std::max<UINT>(width, size.cx);
      if (!uniformRowHeight) rowHeights.Set(r, std::max<UINT>(rowHeights[r], size.cy));
    }
  }
  if (sawMerged) WidenColumnsForMergedCells(&dc, nAutoSizeStyle);
  if (virtualMode) SendCacheHint(CCellRange());
  ResetScrollBars();
  Refresh();
  if (callback) callback->OnAutoSized();
}

void CGridCtrl::WidenColumnsForMergedCells(CDC* pDC, int nFlags) {
  if (!nFlags) nFlags = autoSizeStyle;
  const StyleRows sr = RowsOf(nFlags, fixedRowCount, rowCount);
  for (int c = 0; c < columnCount; ++c) {
    if (GetColumnWidth(c) <= 0) continue;
    for (int r = sr.first; r <= sr.last; ++r) {
      if (GetRowHeight(r) <= 0) continue;
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      const CSize size = cell->GetCellExtent(pDC);
      if (!cell->IsMerged()) continue;
      const CCellRange range = cell->GetMergeRange();
      const int merged = SumWidths(range.GetMinCol(), range.GetMaxCol() + 1);
      if (merged > 0 && merged < size.cx) columnWidths[columnOrder[range.GetMaxCol()]] += size.cx - merged;
    }
  }
}

void CGridCtrl::FitColumnsToText(int nExtraWidth, int nMaxRows) {
  if (!::IsWindow(m_hWnd)) return;
  int total = 0;
  const int considered = nMaxRows ? nMaxRows : rowCount;
  for (int c = 0; c < columnCount; ++c) {
    int mergedMax = 0, plainMax = 0, narrowest = 101, mergedCount = 0, seen = 0;
    bool allEmpty = true;
    for (int r = 0; r < rowCount; ++r) {
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      if (nMaxRows && seen > nMaxRows) break;
      ++seen;
      const CString text(cell->GetText());
      if (!text.IsEmpty()) allEmpty = false;
      const int w = cell->GetTextExtent(text).cx;
      const CCellRange range = cell->GetMergeRange();
      const int span = range.IsValid() ? range.GetColSpan() : 1;
      if (cell->IsMerged() || cell->IsMergedIntoOther()) {
        mergedMax = std::max(mergedMax, w);
        narrowest = std::min(narrowest, span);
      } else {
        plainMax = std::max(plainMax, w);
      }
      if (span > 1) ++mergedCount;
    }
    int width;
    if (allEmpty)
      width = 20;
    else if (mergedCount == 0)
      width = plainMax + nExtraWidth;
    else if (mergedCount == considered)
      width = mergedMax + nExtraWidth;
    else
      width = nExtraWidth + std::max(plainMax, mergedMax / std::max(1, narrowest));
    columnWidths[columnOrder[c]] = std::max(0, width);
    total += std::max(0, width);
  }
  CRect client;
  GetClientRect(&client);
  if (total < client.Width() && columnCount > 0) {
    const int each = static_cast<int>(static_cast<float>(client.Width() - total) / columnCount);
    int sum = 0;
    for (int c = 0; c < columnCount; ++c) {
      columnWidths[columnOrder[c]] += each;
      sum += GetColumnWidth(c);
    }
    if (sum < client.Width()) columnWidths[columnOrder[columnCount - 1]] += client.Width() - sum;
  }
  ResetScrollBars();
}

void CGridCtrl::FitFixedColumnsToText() {
  if (!::IsWindow(m_hWnd)) return;
  int sum = 0;
  CRect client;
  GetClientRect(&client);
  const int rest = columnCount - fixedColumnCount;
  for (int c = 0; c < columnCount; ++c) {
    if (c < fixedColumnCount) {
      int widest = 0;
      for (int r = 0; r < rowCount; ++r)
        if (CGridCellBase* cell = GetCell(r, c))
          widest = std::max<int>(widest, cell->GetTextExtent(cell->GetText()).cx);
      columnWidths[columnOrder[c]] = 2 + widest;
      sum += 2 + widest;
    } else if (rest > 0) {
      columnWidths[columnOrder[c]] = std::max(0, (client.Width() - sum) / rest);
    }
  }
  ResetScrollBars();
}

void CGridCtrl::FitColumnsToFontText() {
  if (!::IsWindow(m_hWnd)) return;
  LOGFONTW lf{};
  int size = 15;
  if (CFont* font = GetFont(); font && font->GetSafeHandle()) {
    font->GetLogFont(&lf);
    if (lf.lfHeight) size = std::abs(static_cast<int>(lf.lfHeight));
  }
  CClientDC dc(this);
  Gdiplus::Graphics graphics(dc.GetSafeHdc());
  CFontFactory factory;
  Gdiplus::FontFamily family(factory.GetExistFontName(u"Arial"));
  Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>(size), Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  for (int c = 0; c < columnCount; ++c) {
    if (GetColumnWidth(c) <= 0) continue;
    int widest = 0;
    for (int r = 0; r < rowCount; ++r) {
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      Gdiplus::RectF layout(0, 0, 0, static_cast<Gdiplus::REAL>(size)), bounds;
      const CString text(cell->GetText());
      graphics.MeasureString(text, text.GetLength(), &font, layout, &bounds);
      widest = std::max(widest, static_cast<int>(bounds.Width + 1));
    }
    int w = widest + 10;
    if (w <= 0) w = defaultCell.GetWidth();
    columnWidths[columnOrder[c]] = w;
  }
  ResetScrollBars();
}

void CGridCtrl::FitRowsToClient() {
  AutoSizeRows();
  if (rowCount == 0 || !::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  const int sum = SumHeights(0, rowCount);
  if (sum >= client.Height()) return;
  const int each = static_cast<int>(static_cast<float>(client.Height() - sum) / rowCount);
  for (size_t r = 0; r < rowHeights.size(); ++r) rowHeights.Add(r, each);
  ResetScrollBars();
}

void CGridCtrl::ExpandColumnsToFit(BOOL bExpandFixed) {
  if (columnCount <= 0 || (!bExpandFixed && columnCount <= fixedColumnCount) || !::IsWindow(m_hWnd)) return;
  EnableScrollBars(SB_HORZ, FALSE);
  const int s = bExpandFixed ? 0 : fixedColumnCount;
  int n = 0;
  for (int c = s; c < columnCount; ++c)
    if (GetColumnWidth(c) != 0) ++n;
  if (n == 0) return;
  CRect client;
  GetClientRect(&client);
  const int d = client.Width() - static_cast<int>(GetVirtualWidth());
  for (int c = s; c < columnCount; ++c) {
    UINT& w = columnWidths[columnOrder[c]];
    if (w != 0) w = static_cast<UINT>(std::max(0, static_cast<int>(w) + d / n));
  }
  const int r = std::abs(d) % n;
  for (int i = 0; i < r; ++i) {
    UINT& w = columnWidths[columnOrder[s + i]];
    if (w == 0) continue;
    w = static_cast<UINT>(std::max(0, static_cast<int>(w) + (d > 0 ? 1 : -1)));
  }
  Refresh();
  ResetScrollBars();
}

void CGridCtrl::ExpandRowsToFit(BOOL bExpandFixed) {
  if (rowCount <= 0 || (!bExpandFixed && rowCount <= fixedRowCount) || !::IsWindow(m_hWnd)) return;
  EnableScrollBars(SB_VERT, FALSE);
  const int s = bExpandFixed ? 0 : fixedRowCount;
  int n = 0;
  for (int r = s; r < rowCount; ++r)
    if (rowHeights[r] != 0) ++n;
  if (n == 0) return;
  CRect client;
  GetClientRect(&client);
  const int d = client.Height() - static_cast<int>(GetVirtualHeight());
  for (int r = s; r < rowCount; ++r)
    if (rowHeights[r] != 0) rowHeights.Set(r, static_cast<UINT>(std::max(0, static_cast<int>(rowHeights[r]) + d / n)));
  const int rem = std::abs(d) % n;
  for (int i = 0; i < rem; ++i) {
    const int h = static_cast<int>(rowHeights[s + i]);
    if (h == 0) continue;
    rowHeights.Set(s + i, static_cast<UINT>(std::max(0, h + (d > 0 ? 1 : -1))));
  }
  Refresh();
  ResetScrollBars();
}

void CGridCtrl::ExpandToFit(BOOL bExpandFixed) {
  ExpandColumnsToFit(bExpandFixed);
  ExpandRowsToFit(bExpandFixed);
  Refresh();
}

void CGridCtrl::StretchLastColumn() {
  if (columnCount <= 0 || !::IsWindow(m_hWnd)) return;
  int last = columnCount - 1;
  while (last > 0 && GetColumnWidth(last) == 0) --last;
  if (last == 0) return;
  EnableScrollBars(SB_HORZ, FALSE);
  CRect client;
  GetClientRect(&client);
  const int spare = client.Width() - static_cast<int>(GetVirtualWidth());
  if (spare > 0) {
    columnWidths[columnOrder[last]] += spare;
    Refresh();
  }
  ResetScrollBars();
}

void CGridCtrl::FillClientArea() {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  SetColumnCount(client.Width() / std::max(1, defaultCell.GetWidth()) + 1);
  SetRowCount(client.Height() / std::max(1, defaultCell.GetHeight()) + 1);
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  ExpandToFit(TRUE);
}

void CGridCtrl::FitColumnsByWeights(std::vector<int> weights) {
  if (columnCount <= 0) return;
  EnableScrollBars(SB_HORZ, FALSE);
  CRect client;
  if (::IsWindow(m_hWnd)) GetClientRect(&client);
  const int W = client.Width();
  long long total = 0;
  // the weights repeat across the columns: sum what each column takes
  for (int j = 0; j < columnCount && !weights.empty(); ++j) total += weights[j % weights.size()];
  if (total < 1) {
    const int s = W / columnCount;
    for (int j = 0; j < columnCount; ++j) columnWidths[columnOrder[j]] = std::max(0, s);
    if (s > 0)
      for (int j = 0; j < W - columnCount * s; ++j) columnWidths[columnOrder[j]] += 1;
  } else {
    int used = 0;
    for (int j = 0; j < columnCount; ++j) {
      const int w = static_cast<int>(static_cast<long long>(W) * weights[j % weights.size()] / total);
      columnWidths[columnOrder[j]] = std::max(0, w);
      used += std::max(0, w);
    }
    // rounding leaves a few pixels: they go to the columns from the first on
    for (int j = 0; used < W && j < columnCount; ++j, ++used) columnWidths[columnOrder[j]] += 1;
  }
  Refresh();
  ResetScrollBars();
}
