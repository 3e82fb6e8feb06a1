/*
 * Sets up a grid that behaves like a list, with row selection and neither editing nor grid lines,
 * and takes its colours from the face scheme when one exists. It can also stretch columns or rows
 * over the client area.
 */
#include "GridCtrlSys.h"

#include "FaceScheme.h"
#include "GridCellSys.h"
#include "GridViewLook.h"

IMPLEMENT_DYNCREATE(CGridCtrlSys, CGridCtrl)

CGridCtrlSys::CGridCtrlSys(int nRows, int nCols, int nFixedRows, int nFixedCols) : CGridCtrl(0, 0, 0, 0) {
  gridLines = 0;
  editable = FALSE;
  listMode = TRUE;
  singleRowSelection = TRUE;
  singleColumnSelection = TRUE;
  rowResizeAllowed = FALSE;
  titleTipsEnabled = FALSE;
  zeroWidthByDrag = FALSE;
  zeroHeightByDrag = FALSE;
  resizeCaptureRange = 3;
  // The cell class is chosen before the counts are set, which is why the base grid is built empty.
  defaultCellClass = RUNTIME_CLASS(CGridCellSys);
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
}

COLORREF CGridCtrlSys::GetGridBkColour() const {
  if (!CFaceScheme::Instance()) return gridBkColour;
  // A background set for this grid beats the scheme's.
  if (ownBkColour) return gridBkColour;
  return GridSchemeColor(GetParent(), ESCBackground);
}

COLORREF CGridCtrlSys::GetGridLineColour() const {
  if (!CFaceScheme::Instance()) return gridLineColour;
  return GridSchemeColor(GetParent(), 12);
}

void CGridCtrlSys::ExpandColumnsToFit(BOOL bExpandFixed) {
  const int n = columnCount;
  if (n <= 0 || !::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  const int W = client.Width();
  if (bExpandFixed) {
    const int s = W / n;
    // Leftover pixels go one each to the first columns: 103 over 4 gives 26, 26, 26, 25.
    for (int c = 0; c < n; ++c) columnWidths[columnOrder[c]] = std::max(0, s);
    if (s > 0)
      for (int c = 0; c < W - n * s; ++c) columnWidths[columnOrder[c]] += 1;
  } else if (n > fixedColumnCount) {
    const int R = W - GetFixedColumnWidth();
    if (R <= 0) return;
    const int s = R / (n - fixedColumnCount);
    if (s < 1) return;
    for (int c = fixedColumnCount; c < n; ++c) columnWidths[columnOrder[c]] = s;
  }
}

void CGridCtrlSys::ExpandRowsToFit(BOOL) {
  const int n = rowCount;
  if (n < 1 || !::IsWindow(m_hWnd)) return;
  // The vertical bar goes first, so the height is measured without it affecting the layout.
  EnableScrollBars(SB_VERT, FALSE);
  CRect client;
  GetClientRect(&client);
  const int H = client.Height();
  const int s = H / n;
  for (int r = 0; r < n; ++r) rowHeights.Set(r, std::max(0, s));
  if (s > 0)
    for (int r = 0; r < H - n * s; ++r) rowHeights.Add(r, 1);
  Refresh();
  ResetScrollBars();
}
