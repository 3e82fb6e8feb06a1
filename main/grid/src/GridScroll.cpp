// Scroll positions and ranges on the window's own or on external bars, the
// two scroll handlers, and the ways the grid redraws cells.
#include "GridCtrl.h"

#include "TitleTip.h"
#include "XScrollBar.h"
#include "XTipWnd.h"

#include <algorithm>

int CGridCtrl::GetScrollPos32(int nBar, BOOL bGetTrackPos) {
  if (useOwnScrollBars) {
    if (!::IsWindow(m_hWnd)) return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = bGetTrackPos ? SIF_TRACKPOS : SIF_POS;
    if (!::GetScrollInfo(m_hWnd, nBar, &si)) return 0;
    return bGetTrackPos ? si.nTrackPos : si.nPos;
  }
  if (nBar != SB_HORZ && nBar != SB_VERT) return 0;
  CXScrollBar* bar = nBar == SB_HORZ ? hScrollBar : vScrollBar;
  return bar ? bar->GetScrollPos() : 0;
}

BOOL CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw) {
  topLeftCell.row = -1;
  if (useOwnScrollBars) {
    if (!::IsWindow(m_hWnd)) return FALSE;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = nPos;
    return ::SetScrollInfo(m_hWnd, nBar, &si, bRedraw) != 0 || nPos == 0;
  }
  if (nBar != SB_HORZ && nBar != SB_VERT) return FALSE;
  CXScrollBar* bar = nBar == SB_HORZ ? hScrollBar : vScrollBar;
  if (!bar) return FALSE;
  bar->SetScrollPos(nPos, bRedraw);
  return TRUE;
}

void CGridCtrl::ScrollToBottom(int nBar) {
  if (!vScrollBar) return;
  topLeftCell.row = -1;
  int lo = 0, hi = 0;
  vScrollBar->GetScrolRange(lo, hi);
  SetScrollPos32(nBar, hi);
  SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
}

void CGridCtrl::EnableScrollBars(int nBar, BOOL bEnable) {
  auto exists = [](CXScrollBar* b) { return b && ::IsWindow(b->GetSafeHwnd()); };
  if (bEnable) {
    if ((nBar == SB_HORZ || nBar == SB_BOTH) && !(scrollBarsEnabled & 1)) {
      scrollBarsEnabled |= 1;
      if (exists(hScrollBar)) hScrollBar->EnableWindow(TRUE);
    }
    if ((nBar == SB_VERT || nBar == SB_BOTH) && !(scrollBarsEnabled & 2)) {
      scrollBarsEnabled |= 2;
      if (exists(vScrollBar)) vScrollBar->EnableWindow(TRUE);
    }
    if (hScrollBar && !exists(hScrollBar)) scrollBarsEnabled &= ~1;
    if (vScrollBar && !exists(vScrollBar)) scrollBarsEnabled &= ~2;
  } else {
    if ((nBar == SB_HORZ || nBar == SB_BOTH) && (scrollBarsEnabled & 1)) {
      scrollBarsEnabled &= ~1;
      if (exists(hScrollBar)) hScrollBar->EnableWindow(FALSE);
    }
    if ((nBar == SB_VERT || nBar == SB_BOTH) && (scrollBarsEnabled & 2)) {
      scrollBarsEnabled &= ~2;
      if (exists(vScrollBar)) vScrollBar->EnableWindow(FALSE);
    }
  }
}

void CGridCtrl::ResetScrollBars() { ResetScrollRanges(true); }

void CGridCtrl::ResetScrollRanges(bool bRedrawNow) {
  topLeftCell.row = -1;
  if (!drawingAllowed || !::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  const int fw = GetFixedColumnWidth(), fh = GetFixedRowHeight();
  if (client.right <= fw || client.bottom <= fh) {
    EnableScrollBars(SB_BOTH, FALSE);
    return;
  }
  const int vw = client.right - fw, vh = client.bottom - fh;
  const int cw = static_cast<int>(GetVirtualWidth()) - fw, ch = static_cast<int>(GetVirtualHeight()) - fh;
  if (vh < ch) {
    EnableScrollBars(SB_VERT, TRUE);
    vScrollMax = ch - 1;
  } else {
    EnableScrollBars(SB_VERT, FALSE);
    vScrollMax = 0;
  }
  EnableScrollBars(SB_HORZ, TRUE);
  hScrollMax = cw - 1;
  if (vw < cw && hScrollMax - vw >= 0) hScrollMax -= vw;
  if ((scrollBarAutoHide & 1) && hScrollMax > 0 && vw >= cw) {
    EnableScrollBars(SB_HORZ, FALSE);
    hScrollMax = 0;
  }
  if ((scrollBarAutoHide & 2) && vScrollMax > 0) {
    vScrollMax -= vh;
    if (vScrollMax <= 0) {
      EnableScrollBars(SB_VERT, FALSE);
      vScrollMax = 0;
    }
  }
  if (!useOwnScrollBars && !(scrollBarAutoHide & 2) && vScrollMax > 0) {
    // an external bar has no page: its range ends where the last row meets
    // the window's bottom, not where the last row reaches the top
    vScrollMax = std::max(0, ch - vh);
  }
  hScrollMax = std::max(0, hScrollMax);
  vScrollMax = std::max(0, vScrollMax);
  if (useOwnScrollBars) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = hScrollMax;
    si.nPage = hScrollMax ? vw : 0;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &si, bRedrawNow);
    si.fMask |= SIF_DISABLENOSCROLL;
    si.nMax = vScrollMax;
    si.nPage = vScrollMax ? vh : 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, bRedrawNow);
    if (!bRedrawNow) {
      // the bars (outside the client area) are drawn with the next paint
      CRect window;
      GetWindowRect(&window);
      ScreenToClient(&window);
      const UINT flags = RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE | RDW_NOCHILDREN;
      const CRect right(client.right, window.top, window.right, window.bottom);
      const CRect below(window.left, client.bottom, window.right, window.bottom);
      if (!right.IsRectEmpty()) RedrawWindow(&right, nullptr, flags);
      if (!below.IsRectEmpty()) RedrawWindow(&below, nullptr, flags);
    }
  } else {
    for (auto [bar, max] : {std::pair{hScrollBar, hScrollMax}, std::pair{vScrollBar, vScrollMax}}) {
      if (!bar) continue;
      bar->SetScrollRange(0, max, TRUE);
      if (bar->GetScrollPos() > max) bar->SetScrollPos(max);
    }
  }
}

void CGridCtrl::SetXScrollBars(CXScrollBar* pH, CXScrollBar* pV) {
  hScrollBar = pH;
  vScrollBar = pV;
  ResetScrollBars();
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  DoVScroll(nSBCode, nPos);
  if (callback) callback->OnVScrolled();
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  DoHScroll(nSBCode, nPos);
  if (callback) callback->OnHScrolled();
}

void CGridCtrl::DoVScroll(UINT nSBCode, UINT) {
  EndEditing();
  if (titleTip && ::IsWindow(titleTip->GetSafeHwnd())) titleTip->Hide();
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
  if (!::IsWindow(m_hWnd)) return;
  const int pos = GetScrollPos32(SB_VERT);
  const CCellID tl = GetTopLeftNonFixedCell();
  CRect client;
  GetClientRect(&client);
  CRect below(client.left, GetFixedRowHeight(), client.right, client.bottom);
  switch (nSBCode) {
    case SB_LINEDOWN:
      if (pos < vScrollMax) {
        int r = tl.row;
        while (r < rowCount - 1 && GetRowHeight(r) < 1) ++r;
        SetScrollPos32(SB_VERT, std::min(vScrollMax, pos + std::max(0, GetRowHeight(r))));
        if (GetScrollPos32(SB_VERT) != pos) InvalidateRect(below);
      }
      break;
    case SB_LINEUP:
      if (pos > 0 && tl.row > fixedRowCount) {
        int r = tl.row - 1;
        while (r > fixedRowCount && GetRowHeight(r) < 1) --r;
        SetScrollPos32(SB_VERT, std::max(0, pos - GetRowHeight(r)));
        InvalidateRect(below);
      }
      break;
    case SB_PAGEDOWN:
      if (pos < vScrollMax) {
        SetScrollPos32(SB_VERT, std::min(vScrollMax, pos + below.Height()));
        InvalidateRect(below);
      }
      break;
    case SB_PAGEUP:
      if (pos > 0) {
        SetScrollPos32(SB_VERT, std::max(0, pos - below.Height()));
        InvalidateRect(below);
      }
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SetScrollPos32(SB_VERT, GetScrollPos32(SB_VERT, TRUE));
      const CCellID before = topLeftCell;
      if (GetTopLeftNonFixedCell(TRUE) != before) InvalidateRect(below);
      break;
    }
    case SB_TOP:
      if (pos > 0) {
        SetScrollPos32(SB_VERT, 0);
        Invalidate();
      }
      break;
    case SB_BOTTOM:
      if (pos < vScrollMax) {
        SetScrollPos32(SB_VERT, vScrollMax);
        Invalidate();
      }
      break;
    default: break;
  }
}

void CGridCtrl::ScrollRowIntoView(int nRow, const CCellRange& visible) {
  if (nRow < fixedRowCount || nRow >= rowCount || rowHeights[nRow] == 0) return;
  const int pos = GetScrollPos32(SB_VERT);
  int target = pos;
  if (nRow < visible.GetMinRow()) {
    target = SumHeights(fixedRowCount, nRow);
  } else if (nRow > visible.GetMaxRow()) {
    // the highest top row that still shows the whole row at the bottom
    CRect client;
    GetClientRect(&client);
    const int room = client.Height() - GetFixedRowHeight();
    int top = nRow, height = static_cast<int>(rowHeights[nRow]);
    while (top > fixedRowCount && height + static_cast<int>(rowHeights[top - 1]) <= room)
      height += static_cast<int>(rowHeights[--top]);
    target = SumHeights(fixedRowCount, top);
  }
  target = std::clamp(target, 0, vScrollMax);
  if (target == pos) return;
  // one jump instead of a line scroll per row: the cost follows the screen,
  // not the distance
  EndEditing();
  if (titleTip && ::IsWindow(titleTip->GetSafeHwnd())) titleTip->Hide();
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
  SetScrollPos32(SB_VERT, target);
  GetTopLeftNonFixedCell(TRUE);
  CRect client;
  GetClientRect(&client);
  InvalidateRect(CRect(client.left, GetFixedRowHeight(), client.right, client.bottom));
  if (callback) callback->OnVScrolled();
}

void CGridCtrl::DoHScroll(UINT nSBCode, UINT) {
  EndEditing();
  if (titleTip && ::IsWindow(titleTip->GetSafeHwnd())) titleTip->Hide();
  if (tipWnd && ::IsWindow(tipWnd->GetSafeHwnd())) tipWnd->Hide();
  if (!::IsWindow(m_hWnd)) return;
  const int pos = GetScrollPos32(SB_HORZ);
  const CCellID tl = GetTopLeftNonFixedCell();
  CRect client;
  GetClientRect(&client);
  CRect right(GetFixedColumnWidth(), client.top, client.right, client.bottom);
  switch (nSBCode) {
    case SB_LINERIGHT:
      if (pos < hScrollMax) {
        int c = tl.col;
        while (c < columnCount - 1 && GetColumnWidth(c) < 1) ++c;
        SetScrollPos32(SB_HORZ, std::min(hScrollMax, pos + std::max(0, GetColumnWidth(c))));
        if (GetScrollPos32(SB_HORZ) != pos) InvalidateRect(right);
      }
      break;
    case SB_LINELEFT:
      if (pos > 0 && tl.col > fixedColumnCount) {
        int c = tl.col - 1;
        while (c > fixedColumnCount && GetColumnWidth(c) < 1) --c;
        SetScrollPos32(SB_HORZ, std::max(0, pos - GetColumnWidth(c)));
        InvalidateRect(right);
      }
      break;
    case SB_PAGERIGHT:
      if (pos < hScrollMax) {
        SetScrollPos32(SB_HORZ, std::min(hScrollMax, pos + right.Width()));
        InvalidateRect(right);
      }
      break;
    case SB_PAGELEFT:
      if (pos > 0) {
        SetScrollPos32(SB_HORZ, std::max(0, pos - right.Width()));
        InvalidateRect(right);
      }
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SetScrollPos32(SB_HORZ, GetScrollPos32(SB_HORZ, TRUE));
      const CCellID before = topLeftCell;
      const bool fits = GetVirtualWidth() < client.Width() && scrollBarAutoHide;
      if (GetTopLeftNonFixedCell(TRUE) != before && !fits) InvalidateRect(right);
      break;
    }
    case SB_LEFT:
      if (pos > 0) {
        SetScrollPos32(SB_HORZ, 0);
        Invalidate();
      }
      break;
    case SB_RIGHT:
      if (pos < hScrollMax) {
        SetScrollPos32(SB_HORZ, hScrollMax);
        Invalidate();
      }
      break;
    default: break;
  }
}

// ---- redraw ----

void CGridCtrl::Refresh() {
  if (::IsWindow(m_hWnd) && drawingAllowed) Invalidate(TRUE);
}

void CGridCtrl::SetDrawingAllowed(BOOL bAllow, BOOL bResetScrollBars) {
  if (bAllow && !drawingAllowed) {
    drawingAllowed = TRUE;
    Refresh();
  }
  drawingAllowed = bAllow;
  if (bResetScrollBars) ResetScrollBars();
}

BOOL CGridCtrl::RedrawCellRC(int nRow, int nCol) {
  if (!::IsWindow(m_hWnd) || !drawingAllowed || !IsValidRowCol(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return FALSE;
  rect.right++;
  rect.bottom++;
  InvalidateRect(rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::InvalidateCellRange(const CCellRange& cellRange) {
  if (!::IsWindow(m_hWnd) || !drawingAllowed || !IsValidRange(cellRange)) return FALSE;
  CRect rect;
  if (!GetCellRangeRect(cellRange, &rect)) return FALSE;
  rect.right++;
  rect.bottom++;
  InvalidateRect(rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::RedrawCellRange(CCellID a, CCellID b, BOOL bNow) {
  const CCellID tl(std::min(a.row, b.row), std::min(a.col, b.col));
  const CCellID br(std::max(a.row, b.row), std::max(a.col, b.col));
  if (!bNow) return InvalidateCellRange(CCellRange(tl.row, tl.col, br.row, br.col));
  if (!::IsWindow(m_hWnd)) return FALSE;
  CClientDC dc(this);
  DrawCellRangeNow(&dc, tl, br);
  return TRUE;
}

void CGridCtrl::DrawCellRangeNow(CDC* pDC, CCellID a, CCellID b) {
  CRect clip;
  if (!pDC || !drawingAllowed || pDC->GetClipBox(&clip) == NULLREGION) return;
  const CCellID tl = GetTopLeftNonFixedCell();
  const CCellRange visible = GetVisibleNonFixedCellRange();
  const int r0 = std::max(tl.row, a.row), c0 = std::max(tl.col, a.col);
  const int r1 = std::min(visible.GetMaxRow(), b.row), c1 = std::min(visible.GetMaxCol(), b.col);
  if (virtualMode) SendCacheHint(CCellRange(r0, c0, r1, c1));
  auto draw = [&](int r, int c) {
    CRect rect;
    if (!GetCellRect(r, c, &rect)) return;
    if (CGridCellBase* cell = GetCell(r, c)) cell->Draw(pDC, r, c, rect, TRUE);
  };
  for (int r = a.row; r < fixedRowCount; ++r)
    for (int c = a.col; c < fixedColumnCount; ++c) draw(r, c);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) draw(r, c);
  if (virtualMode) SendCacheHint(CCellRange());
}

BOOL CGridCtrl::AddDirtyRow(int nRow) {
  for (int c = 0; c < columnCount; ++c) AddDirtyCell(nRow, c);
  return TRUE;
}

void CGridCtrl::SnapshotToSwapDC() {
  if (!::IsWindow(m_hWnd)) return;
  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  swapDC.Prepare(&dc, client, client);
}

void CGridCtrl::InvalidateFromRow(int nRow) {
  if (!::IsWindow(m_hWnd)) return;
  CRect rect;
  bool found = false;
  for (int c = 0; c < columnCount && !found; ++c) found = GetCellRect(nRow, c, &rect) != FALSE;
  if (!found || rect.Height() <= 0) return;
  CRect client;
  GetClientRect(&client);
  InvalidateRect(CRect(client.left, rect.top, client.right, rect.bottom + 1), TRUE);
}
