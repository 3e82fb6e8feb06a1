/*
 * Gives two grid classes a private cell that stands in for the base grid's cell in virtual mode,
 * and gives the second one titles that span several columns. GetCell copies the base cell into the
 * private one, which SetDefaultCellType rebuilds whenever the cell class changes. Spans sit in a
 * map from their first cell to a column count; SpanRect turns an entry into client coordinates and
 * DrawSpan paints it. A full draw paints the ordinary cells first and the spans over them, while
 * redrawing one covered cell redraws its whole span.
 */
#include "GridCtrlNormal.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGridCtrlNormal, CGridCtrl)
IMPLEMENT_DYNCREATE(CGridCtrlNormalSys, CGridCtrlSys)

namespace {
// A null class gives an empty pointer, which GetCell accepts by returning the base grid's cell
// instead.
std::unique_ptr<CGridCellBase> MakeCell(CRuntimeClass* cls, CGridCtrl* grid) {
  auto* cell = cls ? dynamic_cast<CGridCellBase*>(cls->CreateObject()) : nullptr;
  if (cell) cell->SetGrid(grid);
  return std::unique_ptr<CGridCellBase>(cell);
}
}  // namespace

CGridCtrlNormal::CGridCtrlNormal(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrl(nRows, nCols, nFixedRows, nFixedCols), privateCell(MakeCell(defaultCellClass, this)) {}

// If the base class refuses the type, the old private cell stays. Otherwise it is replaced, and
// pointers that GetCell returned earlier in virtual mode no longer point at a live object.
BOOL CGridCtrlNormal::SetDefaultCellType(CRuntimeClass* pRuntimeClass) {
  if (!CGridCtrl::SetDefaultCellType(pRuntimeClass)) return FALSE;
  privateCell = MakeCell(defaultCellClass, this);
  return TRUE;
}

// In virtual mode each call overwrites the same private cell, so a result is good only until the
// next call on this grid. To compare two cells, copy what is needed from the first before fetching
// the second.
CGridCellBase* CGridCtrlNormal::GetCell(int nRow, int nCol) {
  CGridCellBase* cell = CGridCtrl::GetCell(nRow, nCol);
  if (!cell || !virtualMode || !privateCell) return cell;
  privateCell->CopyFrom(*cell);
  return privateCell.get();
}

CGridCtrlNormalSys::CGridCtrlNormalSys(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrlSys(nRows, nCols, nFixedRows, nFixedCols), privateCell(MakeCell(defaultCellClass, this)) {}

CGridCtrlNormalSys::~CGridCtrlNormalSys() { spans.clear(); }

BOOL CGridCtrlNormalSys::SetDefaultCellType(CRuntimeClass* pRuntimeClass) {
  if (!CGridCtrl::SetDefaultCellType(pRuntimeClass)) return FALSE;
  privateCell = MakeCell(defaultCellClass, this);
  return TRUE;
}

CGridCellBase* CGridCtrlNormalSys::GetCell(int nRow, int nCol) {
  CGridCellBase* cell = CGridCtrl::GetCell(nRow, nCol);
  if (!cell || !virtualMode || !privateCell) return cell;
  privateCell->CopyFrom(*cell);
  return privateCell.get();
}

// A count of 1 or less removes the span, and a second call for the same cell replaces its count.
// Nothing is repainted here.
void CGridCtrlNormalSys::SetCellSpan(int nRow, int nCol, int nCount) {
  if (nCount > 1)
    spans[CCellID(nRow, nCol)] = nCount;
  else
    spans.erase(CCellID(nRow, nCol));
}

// Finds a cell's top left corner in client coordinates, even for a column scrolled out to the left
// when the grid has no fixed columns. With columns 50 wide, no fixed ones and column 3 leftmost,
// column 1 starts at 0 - (50 + 50) = -100. With fixed columns such a cell gives FALSE, as it would
// lie beneath them.
BOOL CGridCtrlNormalSys::GetSpanCellOrigin(int nRow, int nCol, POINT* p) {
  if (!IsValidRowCol(nRow, nCol)) return FALSE;
  CCellID t;
  if (nCol >= fixedColumnCount || nRow >= fixedRowCount)
    t = topLeftCell.IsValid() ? topLeftCell : GetTopLeftNonFixedCell();
  if (fixedColumnCount > 0 && ((nRow >= fixedRowCount && nRow < t.row) || (nCol >= fixedColumnCount && nCol < t.col)))
    return FALSE;
  if (nCol < fixedColumnCount) {
    p->x = SumWidths(0, nCol);
  } else {
    p->x = GetFixedColumnWidth();
    if (nCol < t.col)
      p->x -= SumWidths(nCol, t.col);
    else
      p->x += SumWidths(t.col, nCol);
  }
  if (nRow < fixedRowCount)
    p->y = SumHeights(0, nRow);
  else
    p->y = GetFixedRowHeight() + SumHeights(t.row, nRow);
  return TRUE;
}

BOOL CGridCtrlNormalSys::GetSpanCellRect(int nRow, int nCol, RECT* pRect) {
  POINT p;
  if (!GetSpanCellOrigin(nRow, nCol, &p)) return FALSE;
  pRect->left = p.x;
  pRect->top = p.y;
  // The last pixel of the column is left out for the grid line: a column at 100 with width 50
  // gives right = 149, where DrawSpan puts its line.
  pRect->right = p.x + GetColumnWidth(nCol) - 1;
  pRect->bottom = p.y + GetRowHeight(nRow) - 1;
  return TRUE;
}

CRect CGridCtrlNormalSys::SpanRect(const CCellID& id, int n) {
  CRect rect;
  for (int i = 0; i < n; ++i) {
    CRect r;
    // Columns without a position are skipped, so the rectangle starts at the first one that has
    // it. A span over columns 1 to 4 with column 3 leftmost after the fixed ones covers only 3 and
    // 4. If none qualifies the result is empty, and callers draw nothing.
    if (!GetSpanCellRect(id.row, id.col + i, &r)) continue;
    if (rect.IsRectEmpty())
      rect = r;
    else
      rect.right = r.right;
  }
  return rect;
}

void CGridCtrlNormalSys::DrawSpan(CDC* pDC, const CCellID& id, const CRect& rect) {
  // the title goes in the part of the span the client shows, so a span wider
  // than the view or partly scrolled out keeps it in sight
  CRect shown = rect;
  if (::IsWindow(m_hWnd)) {
    CRect client;
    GetClientRect(&client);
    // A body span must not paint over the fixed columns, so its visible part starts to their
    // right.
    const int left = id.col < fixedColumnCount ? client.left : std::max<int>(client.left, GetFixedColumnWidth());
    shown.left = std::max<int>(shown.left, left);
    shown.right = std::min<int>(shown.right, client.right - 1);
  }
  if (shown.Width() <= 0) return;
  if (CGridCellBase* cell = GetCell(id.row, id.col)) cell->Draw(pDC, id.row, id.col, shown, TRUE);
  if (id.row < fixedRowCount || id.col < fixedColumnCount) return;
  CPen pen(PS_SOLID, 0, gridLineColour);
  CPen* old = pDC->SelectObject(&pen);
  if (gridLines == 1 || gridLines == 3) {
    pDC->MoveTo(rect.left, rect.bottom);
    // LineTo leaves out its end point, hence the extra pixel. The lines follow the full span, not
    // the shortened title area. A gridLines value of 1 draws horizontal lines, 2 vertical ones and
    // 3 both.
    pDC->LineTo(rect.right + 1, rect.bottom);
  }
  if (gridLines == 2 || gridLines == 3) {
    pDC->MoveTo(rect.right, rect.top);
    pDC->LineTo(rect.right, rect.bottom + 1);
  }
  pDC->SelectObject(old);
}

void CGridCtrlNormalSys::OnDraw(CDC* pDC) {
  CGridCtrl::OnDraw(pDC);
  if (!drawingAllowed) return;
  for (const auto& [id, n] : spans) {
    const CRect rect = SpanRect(id, n);
    if (!rect.IsRectEmpty()) DrawSpan(pDC, id, rect);
  }
}

// A cell inside a span can't be drawn alone without cutting into the title, so the whole span is
// drawn. A span at column 2 with count 3 catches columns 2 to 4. TRUE for an empty rectangle means
// there was nothing to show.
BOOL CGridCtrlNormalSys::RedrawCell(int nRow, int nCol, CDC* pDC, BOOL bNow) {
  if (!drawingAllowed) return FALSE;
  for (const auto& [id, n] : spans) {
    if (id.row != nRow || nCol < id.col || nCol >= id.col + n) continue;
    const CRect rect = SpanRect(id, n);
    if (rect.IsRectEmpty()) return TRUE;
    std::unique_ptr<CClientDC> own;
    if (!pDC) {
      if (!::IsWindow(m_hWnd)) return FALSE;
      own = std::make_unique<CClientDC>(this);
      pDC = own.get();
    }
    if (doubleBuffered && !own && bNow) {
      CRect grown = rect;
      grown.InflateRect(2, 2);
      CMemPartDC part(pDC, grown);
      DrawSpan(&part, id, rect);
    } else {
      DrawSpan(pDC, id, rect);
    }
    return TRUE;
  }
  return CGridCtrlSys::RedrawCell(nRow, nCol, pDC, bNow);
}
