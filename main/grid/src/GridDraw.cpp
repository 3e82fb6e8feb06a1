// Painting: the full draw through the swap buffer, the background, grid
// lines, merged cells, the frame and corner markers, single-cell redraw, and
// the two timers that flash changed values and draw queued dirty cells.
#include "GridCtrl.h"

#include "GridViewLook.h"

// Fills a small corner marker with 12-pixel arms whose inner edge is cut at a slant. At left 0,
// top 0 it runs through (0,0), (12,0), (12,1), (6,1), (1,6), (1,12), (0,12). The right-hand marker
// mirrors this and starts from right - 1, since a client rectangle's right edge lies just outside
// the window.
void DrawArrowButton(CDC* pDC, int left, int top, int right, int bottom, BOOL bLeftCorner, COLORREF clrFill,
                     COLORREF clrBorder) {
  (void)bottom;
  CPen pen(PS_SOLID, 1, clrBorder);
  CBrush brush(clrFill);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  POINT pts[7];
  if (bLeftCorner) {
    const int L = left, T = top, R = L + 12, B = T + 12;
    pts[0] = {L, T};
    pts[1] = {R, T};
    pts[2] = {R, T + 1};
    pts[3] = {L + 6, T + 1};
    pts[4] = {L + 1, T + 6};
    pts[5] = {L + 1, B};
    pts[6] = {L, B};
  } else {
    const int R = right - 1, L = R - 12, T = top, B = T + 12;
    pts[0] = {L, T};
    pts[1] = {R, T};
    pts[2] = {R, B};
    pts[3] = {R - 1, B};
    pts[4] = {R - 1, T + 6};
    pts[5] = {R - 6, T + 1};
    pts[6] = {L, T + 1};
  }
  pDC->Polygon(pts, 7);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

void CGridCtrl::OnPaint() {
  if (!IsWindowVisible() || IsIconic()) {
    // The paint DC is created even though nothing is drawn, because its construction validates the
    // window. Without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    return;
  }
  CPaintDC dc(this);
  if (doubleBuffered) {
    // The buffer is made on first need. If that fails, the code falls through to drawing straight
    // on the window.
    if (!swapDC.IsPrepared()) SnapshotToSwapDC();
    if (swapDC.IsPrepared()) {
      // paint where the window is invalid only
      CRect clip;
      dc.GetClipBox(&clip);
      swapDC.SelectClipRgn(nullptr);
      // a whole repaint draws unclipped (clipped text and fills cost more)
      if (!clip.EqualRect(&swapDC.GetRect())) swapDC.IntersectClipRect(&clip);
      OnDraw(&swapDC);
      // The buffer outlives this paint and RedrawCell draws into it too, so a clip left behind
      // would cut off later single-cell draws.
      swapDC.SelectClipRgn(nullptr);
      swapDC.CopyTo(&dc, clip);
      return;
    }
  }
  OnDraw(&dc);
}

// Reports the background as erased without touching it. FillBackground covers the area during the
// draw, so erasing first would only cause flicker.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnSize(UINT nType, int cx, int cy) {
  static bool inSize = false;
  // ResetScrollBars can change the client size and so bring another WM_SIZE while this one is
  // running. The flag drops that nested call. Being static, it is shared by all grids.
  if (inSize || !::IsWindow(m_hWnd)) return;
  RegisterDropTarget();
  inSize = true;
  SnapshotToSwapDC();
  EndEditing();
  CWnd::OnSize(nType, cx, cy);
  ResetScrollBars();
  inSize = false;
}

// Lays the colours that the cells are then drawn on, limited to the clip box. v is the area taken
// by the visible non-fixed cells; what lies to its right or below it gets the grid's own
// background colour.
void CGridCtrl::FillBackground(CDC* pDC) {
  CRect clip;
  if (pDC->GetClipBox(&clip) == ERROR) return;
  const int fh = GetFixedRowHeight(), fw = GetFixedColumnWidth();
  CCellRange range;
  CRect v;
  CalcVisibleNonFixedCellRange(&range, &v);
  if (clip.left < fw && clip.top < fh)
    pDC->FillSolidRect(CRect(clip.left, clip.top, fw, fh), defaultFixedCell.GetBackClr());
  if (clip.left < fw && clip.top < v.bottom)
    pDC->FillSolidRect(CRect(clip.left, clip.top, fw, v.bottom), defaultFixedColumnCell.GetBackClr());
  if (clip.top < fh && fw < clip.right && clip.left < v.right)
    pDC->FillSolidRect(CRect(fw - 1, clip.top, v.right, fh), defaultFixedRowCell.GetBackClr());
  CRect inter;
  // The body fill is held to the right of and below the fixed cells, so it can't cover their
  // colours.
  if (inter.IntersectRect(clip, v))
    pDC->FillSolidRect(CRect(std::max<int>(inter.left, fw), std::max<int>(inter.top, fh), inter.right, inter.bottom),
                       defaultCell.GetBackClr());
  const COLORREF bk = GetGridBkColour();
  if (v.right < clip.right) pDC->FillSolidRect(CRect(v.right, clip.top, clip.right, clip.bottom), bk);
  if (v.bottom < clip.bottom && clip.left < v.right)
    pDC->FillSolidRect(CRect(clip.left, v.bottom, v.right, clip.bottom), bk);
}

void CGridCtrl::DrawVisitedCell(CDC* pDC, int nRow, int nCol, CRect rect) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  // The first cell of a merged range draws over the whole range, not just its own rectangle.
  if (cell->IsMerged()) {
    CRect merged;
    if (GetCellRangeRect(cell->GetMergeRange(), &merged)) {
      cell->SetCoords(nRow, nCol);
      cell->Draw(pDC, nRow, nCol, merged, TRUE);
    }
  } else if (!cell->IsMergedIntoOther()) {
    cell->Draw(pDC, nRow, nCol, rect, TRUE);
  } else {
    // A covered cell draws the range's first cell in its place, so the range appears even when
    // that first cell is scrolled out or outside the clip. The origin is copied before the second
    // GetCell, because in virtual mode both calls may return the same cell object.
    const CCellID origin = cell->GetMergeOriginId();
    CGridCellBase* top = GetCell(origin.row, origin.col);
    CRect merged;
    if (top && GetCellRangeRect(top->GetMergeRange(), &merged)) {
      top->SetCoords(origin.row, origin.col);
      top->Draw(pDC, origin.row, origin.col, merged, TRUE);
    }
  }
}

// Walks a block from (x0, y0), skipping hidden rows and columns and stopping once past the clip. A
// row at y 40 with height 20 ends at 59, so with clip.top at 60 it is stepped over without
// drawing. A negative start index, as when there is no top left cell, draws nothing.
void CGridCtrl::DrawCellBlock(CDC* pDC, const CRect& clip, bool bClip, int r0, int r1, int y0, int c0, int c1, int x0) {
  int y = y0;
  for (int r = r0; r >= 0 && r <= r1; ++r) {
    const int h = GetRowHeight(r);
    if (h <= 0) continue;
    if (bClip && y > clip.bottom) break;
    if (bClip && y + h - 1 < clip.top) {
      y += h;
      continue;
    }
    int x = x0;
    for (int c = c0; c >= 0 && c <= c1; ++c) {
      const int w = GetColumnWidth(c);
      if (w <= 0) continue;
      if (bClip && x > clip.right) break;
      // The rectangle leaves out the last pixel on the right and at the bottom, which is where
      // DrawGridLines puts its lines.
      if (!bClip || x + w - 1 >= clip.left) DrawVisitedCell(pDC, r, c, CRect(x, y, x + w - 1, y + h - 1));
      x += w;
    }
    y += h;
  }
}

void CGridCtrl::OnDraw(CDC* pDC) {
  CRect clip;
  if (!drawingAllowed || pDC->GetClipBox(&clip) == NULLREGION || clip.IsRectEmpty()) return;
  // Queued single-cell redraws are dropped, as this draw takes their place. When drawing is
  // switched off the function has already returned, so the queue is kept.
  dirtyCells.clear();
  // GDI can reuse a handle after its object is deleted, so a line height remembered from an
  // earlier draw can't be matched by handle. RedrawCell resets it for the same reason.
  lineHeightDC = nullptr;
  FillBackground(pDC);
  const int fh = GetFixedRowHeight(), fw = GetFixedColumnWidth();
  const CCellID tl = GetTopLeftNonFixedCell();
  CCellRange visible;
  CRect vrect;
  CalcVisibleNonFixedCellRange(&visible, &vrect);
  const int maxRow = visible.GetMaxRow(), maxCol = visible.GetMaxCol();
  // The parent hears which cells are coming before the first of them is fetched, so it can load
  // their data in one go.
  if (virtualMode) SendCacheHint(visible);

  // each block's cells mostly draw in its default cell's font: it is selected
  // once for the block, and a cell selects only a font of its own
  const HDC hdc = pDC->GetSafeHdc();
  // The caller's font is remembered and put back after the blocks, so the DC doesn't leave with a
  // grid font still selected.
  const HGDIOBJ dcFont = ::GetCurrentObject(hdc, OBJ_FONT);
  auto blockFont = [&](CGridDefaultCell& def) {
    const CFont* font = def.GetFontObject();
    if (font && font->GetSafeHandle()) ::SelectObject(hdc, font->GetSafeHandle());
  };
  // a. the corner
  blockFont(defaultFixedCell);
  DrawCellBlock(pDC, clip, false, 0, fixedRowCount - 1, 0, 0, fixedColumnCount - 1, 0);
  // b. fixed columns of the visible rows
  blockFont(defaultFixedColumnCell);
  DrawCellBlock(pDC, clip, true, tl.row, maxRow, fh, 0, fixedColumnCount - 1, 0);
  // c. fixed rows of the visible columns
  blockFont(defaultFixedRowCell);
  DrawCellBlock(pDC, clip, true, 0, fixedRowCount - 1, 0, tl.col, maxCol, fw);
  // d. the body, on the default cell's colour that FillBackground laid
  blockFont(defaultCell);
  bodyFillColour = defaultCell.GetBackClr();
  DrawCellBlock(pDC, clip, true, tl.row, maxRow, fh, tl.col, maxCol, fw);
  // The colour holds only while the body is drawn over a fresh fill. RedrawCell doesn't call
  // FillBackground, so the value must not stay set for it.
  bodyFillColour = CLR_GRID_DEFAULT;
  if (dcFont) ::SelectObject(hdc, dcFont);

  DrawGridLines(pDC, tl, visible, vrect);
  DrawClientFrame(pDC);
  if (virtualMode) SendCacheHint(CCellRange());
  if (showArrowButtons) {
    CRect c;
    GetClientRect(&c);
    DrawArrowButton(pDC, c.left, c.top, c.right, c.bottom, TRUE, 0x1717EA, 0x1717EA);
    DrawArrowButton(pDC, c.left, c.top, c.right, c.bottom, FALSE, 0x1717EA, 0x1717EA);
  }
}

// The font must already be selected into the DC: the height is measured from the DC, and the
// argument serves only as the cache key. One result is kept, for the last DC and font. A null font
// is measured each time, because lineHeightDC is then cleared and the next lookup can't match.
int CGridCtrl::LineHeightOf(CDC* pDC, CFont* font) {
  const HGDIOBJ handle = font ? font->GetSafeHandle() : nullptr;
  if (handle && pDC->GetSafeHdc() == lineHeightDC && handle == lineHeightFont) return lineHeight;
  TEXTMETRICW tm{};
  const int line = pDC->GetTextMetrics(&tm) ? static_cast<int>(tm.tmHeight) : pDC->GetTextExtent(CString(u"代")).cy;
  lineHeightDC = handle ? pDC->GetSafeHdc() : nullptr;
  lineHeightFont = handle;
  lineHeight = line;
  return line;
}

// Grid lines, in the non-fixed area only. On the screen they are one-pixel
// fills, the pixels a solid one-pixel pen's lines would set (a fill is much
// cheaper than a line); a scaled DC gets the pen's lines.
void CGridCtrl::DrawGridLines(CDC* pDC, const CCellID& tl, const CCellRange& visible, const CRect& vrect) {
  const int fh = GetFixedRowHeight(), fw = GetFixedColumnWidth();
  const int maxRow = visible.GetMaxRow(), maxCol = visible.GetMaxCol();
  // The scheme's colour is stored in the member, so later RedrawCell calls draw their lines in the
  // same colour.
  if (GridHasScheme(GetParent())) gridLineColour = GridSchemeColor(GetParent(), 12);
  const bool fills = pDC->GetMapMode() == MM_TEXT;
  const COLORREF back = pDC->GetBkColor();
  CPen pen(PS_SOLID, 0, gridLineColour);
  CPen* oldPen = pDC->SelectObject(&pen);
  // Fills match LineTo, which leaves out its end point: a vertical line from 20 to 100 fills rows
  // 20 to 99. Only MM_TEXT, where one unit is one pixel, uses fills.
  auto line = [&](int x0, int y0, int x1, int y1) {
    if (!fills) {
      pDC->MoveTo(x0, y0);
      pDC->LineTo(x1, y1);
    } else if (x0 == x1 && y0 != y1) {  // the line's pixels from the lower end up to the upper
      pDC->FillSolidRect(x0, std::min(y0, y1), 1, std::abs(y1 - y0), gridLineColour);
    } else if (y0 == y1 && x0 != x1) {
      pDC->FillSolidRect(std::min(x0, x1), y0, std::abs(x1 - x0), 1, gridLineColour);
    }
  };
  if (gridLines == 2 || gridLines == 3) {
    int x = fw;
    for (int c = tl.col; c >= 0 && c <= maxCol; ++c) {
      const int w = GetColumnWidth(c);
      if (w <= 0) continue;
      // x moves past the column before the line is drawn, so the line falls on the column's last
      // pixel. With 30 pixels of fixed columns and a width of 50, x becomes 80 and the line is at
      // 79.
      x += w;
      line(x - 1, fh, x - 1, vrect.bottom);
    }
  }
  if (gridLines == 1 || gridLines == 3) {
    int y = fh;
    for (int r = tl.row; r >= 0 && r <= maxRow; ++r) {
      const int h = GetRowHeight(r);
      if (h <= 0) continue;
      y += h;
      line(fw, y - 1, vrect.right, y - 1);
    }
  }
  // FillSolidRect changes the DC's background colour, so the colour read at the start is put back.
  if (fills) pDC->SetBkColor(back);
  pDC->SelectObject(oldPen);
  pDC->SelectStockObject(NULL_PEN);
}

// The frame round the client area, open at the scroll bars when asked.
void CGridCtrl::DrawClientFrame(CDC* pDC) {
  // This one value of frameColour means that no frame is drawn.
  if (frameColour == 0x123456) return;
  CRect c;
  GetClientRect(&c);
  CPen framePen(PS_SOLID, 1, frameColour);
  CPen* old = pDC->SelectObject(&framePen);
  const bool h = IsHScrollBarEnabled(), v = IsVScrollBarEnabled();
  if (!frameOpenAtScrollBars || (!h && !v)) {
    pDC->MoveTo(c.left, c.top);
    pDC->LineTo(c.right - 1, c.top);
    pDC->LineTo(c.right - 1, c.bottom - 1);
    pDC->LineTo(c.left, c.bottom - 1);
    pDC->LineTo(c.left, c.top);
  } else {
    // The left and top sides are always drawn in this branch. The side next to an enabled scroll
    // bar stays open: with only a horizontal bar the right side is added, with only a vertical bar
    // the bottom, and with both bars neither.
    pDC->MoveTo(c.left, c.top);
    pDC->LineTo(c.left, c.bottom);
    pDC->MoveTo(c.left, c.top);
    pDC->LineTo(c.right, c.top);
    if (h && !v) {
      pDC->MoveTo(c.right - 1, c.top);
      pDC->LineTo(c.right - 1, c.bottom);
    } else if (v && !h) {
      pDC->MoveTo(c.left, c.bottom - 1);
      pDC->LineTo(c.right, c.bottom - 1);
    }
  }
  pDC->SelectObject(old);
}

// Draws one cell and its grid lines, through the swap buffer when bNow is set and the buffer is
// ready. A cell covered by a merge counts as done without drawing, while a cell with no rectangle
// gives FALSE. Otherwise the result is what the cell's Draw reports.
BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC, BOOL bNow) {
  if (!::IsWindow(m_hWnd) || !drawingAllowed) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell && cell->IsMergedIntoOther() && !cell->IsMerged()) return TRUE;
  dirtyCells.erase(CCellID(nRow, nCol));
  lineHeightDC = nullptr;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return FALSE;
  std::unique_ptr<CClientDC> own;
  if (!pDC) {
    own = std::make_unique<CClientDC>(this);
    pDC = own.get();
  }
  CDC* target = pDC;
  CRect copy = rect;
  const bool viaSwap = doubleBuffered && bNow && swapDC.IsPrepared();
  if (viaSwap) {
    target = &swapDC;
    // The copied area is two pixels larger on each side, so the grid lines at the cell's edge
    // reach the screen too.
    copy.InflateRect(2, 2);
  }
  bool result = false;
  if (target->GetSafeHdc()) {
    if (cell) {
      cell = GetCell(nRow, nCol);  // fetched again: the first may be a shared virtual cell
      result = cell && cell->Draw(target, nRow, nCol, rect, TRUE);
    }
    // Fixed cells get no lines here, just as DrawGridLines covers only the body.
    if (nRow >= fixedRowCount && nCol >= fixedColumnCount) {
      CPen pen(PS_SOLID, 0, gridLineColour);
      CPen* old = target->SelectObject(&pen);
      if (gridLines == 1 || gridLines == 3) {
        target->MoveTo(rect.left, rect.bottom);
        target->LineTo(rect.right + 1, rect.bottom);
      }
      if (gridLines == 2 || gridLines == 3) {
        target->MoveTo(rect.right, rect.top);
        target->LineTo(rect.right, rect.bottom + 1);
      }
      target->SelectObject(old);
    }
  } else {
    // Without a usable DC the cell is left to the next paint. The rectangle grows by one pixel
    // because the grid line lies on its right and bottom edges, which InvalidateRect leaves out.
    rect.right++;
    rect.bottom++;
    InvalidateRect(rect, TRUE);
  }
  if (viaSwap) swapDC.CopyTo(pDC, copy);
  return result;
}

BOOL CGridCtrl::RedrawRow(int nRow) {
  if (!::IsWindow(m_hWnd)) return FALSE;
  CClientDC dc(this);
  BOOL all = TRUE;
  // One DC serves the whole row. Columns that are scrolled out are tried too, and a single failed
  // cell makes the result FALSE, so FALSE doesn't mean that nothing was drawn.
  for (int c = 0; c < columnCount; ++c) all &= RedrawCell(nRow, c, &dc);
  return all;
}

BOOL CGridCtrl::RedrawColumn(int nCol) {
  if (!::IsWindow(m_hWnd)) return FALSE;
  CClientDC dc(this);
  BOOL all = TRUE;
  for (int r = 0; r < rowCount; ++r) all &= RedrawCell(r, nCol, &dc);
  return all;
}

void CGridCtrl::OnFlashTick() {
  // Once flashing is off the timer stops itself, and this function won't run again until something
  // sets timer 2.
  if (!flashEnabled) {
    KillTimer(2);
    return;
  }
  std::vector<CCellID> listed;
  if (!virtualMode) {
    for (int r = 0; r < rowCount; ++r)
      for (int c = 0; c < columnCount; ++c) {
        CGridCellBase* cell = PeekCell(r, c);
        if (!cell || !(cell->GetState() & GVIS_FLASHING) || cell->GetFlashCount() <= 0) continue;
        // The count is also capped at 2, so a long flash is cut short: 10 becomes 2, then 1, then
        // 0. A cell reaching 0 is still listed, so it is drawn once more with its flash over.
        // Counts go down even while the window is hidden.
        cell->SetFlashCount(std::min(2, cell->GetFlashCount() - 1));
        listed.emplace_back(r, c);
      }
  }
  if (IsWindowVisible() && !listed.empty()) {
    const CCellRange visible = GetVisibleNonFixedCellRange();
    CClientDC dc(this);
    // Up to 40 cells are drawn one by one. Beyond that they go into a single memory DC, and FALSE
    // for bNow keeps RedrawCell from taking the detour through the swap buffer.
    if (listed.size() <= 40) {
      for (const CCellID& id : listed)
        if (visible.InRange(id)) RedrawCell(id.row, id.col, &dc);
    } else {
      CRect client;
      GetClientRect(&client);
      CMemPartDC part(&dc, client);
      for (const CCellID& id : listed)
        if (visible.InRange(id)) RedrawCell(id.row, id.col, &part, FALSE);
    }
  }
  SetTimer(2, 1000);
}

void CGridCtrl::OnDirtyTick() {
  std::set<CCellID> dirty;
  // The queue is emptied into a local set first. RedrawCell erases from dirtyCells, which would
  // upset a loop over that set, and cells queued while drawing wait for the next tick.
  dirty.swap(dirtyCells);
  if (dirty.empty()) return;
  // From three fifths of the cells upwards a whole repaint is requested instead: in a 10 by 10
  // grid, 59 dirty cells are drawn singly and 60 invalidate the window.
  const int threshold = static_cast<int>(static_cast<float>(rowCount * columnCount) * 3 / 5);
  if (static_cast<int>(dirty.size()) >= threshold) {
    Invalidate(TRUE);
    return;
  }
  CClientDC dc(this);
  for (const CCellID& id : dirty) RedrawCell(id.row, id.col, &dc, TRUE);
}
