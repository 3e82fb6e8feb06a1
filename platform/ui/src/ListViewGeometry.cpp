// Notices, geometry, scrolling and invalidation of the list view.
#include "ListViewInternal.h"

#include "AfxTime.h"
#include "ControlCommon.h"
#include "Resources.h"

namespace qtui::ctl::listview {

// Packs notices for the parent window and works out where items, columns and the header stand in
// each view style. CellsOf gives the cell size, TotalLines and LinesPerPage turn it into line
// counts, and SetTop, UpdateScroll and EnsureVisible scroll by those counts. A line is a row in
// report and icon views but a whole column in list view, so d->top counts lines while d->scrollX
// counts pixels in report view. SetTop and SetScrollX clamp the new position, close an open label
// edit, store the value, invalidate and then refresh the bars, so code that moves the view should
// go through them.
LRESULT NotifyLv(HWND h, UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, LPARAM param,
                 POINT pt) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.ptAction = pt;
  nm.lParam = param;
  return NotifyParent(h, &nm.hdr, code);
}

UINT KeyFlags() {
  // GetKeyState sets the high bit of its SHORT for a key that is down, which makes the result
  // negative.
  return (GetKeyState(VK_MENU) < 0 ? LVKF_ALT : 0) | (GetKeyState(VK_CONTROL) < 0 ? LVKF_CONTROL : 0) |
         (GetKeyState(VK_SHIFT) < 0 ? LVKF_SHIFT : 0);
}

LRESULT NotifyActivate(HWND h, UINT code, int item, int sub, POINT pt, LvData* d) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.ptAction = pt;
  nm.uKeyFlags = KeyFlags();
  // An owner-data list keeps no LvItem entries, so lParam stays zero there, as it does for an
  // index outside the list.
  if (Valid(d, item) && !d->ownerData) nm.lParam = d->items[static_cast<size_t>(item)].param;
  return NotifyParent(h, &nm.hdr, code);
}

LPARAM ParamOf(LvData* d, int i) { return (!d->ownerData && Valid(d, i)) ? d->items[static_cast<size_t>(i)].param : 0; }

// ---- geometry ---------------------------------------------------------------------------------------

int HeaderHeight(HWND h, LvData* d) {
  if (!Report(h) || (St(h) & LVS_NOCOLUMNHEADER) || !d->header) return 0;
  RECT r;
  // The rectangle is in screen coordinates; only its height is used, so no conversion is needed.
  GetWindowRect(d->header, &r);
  return r.bottom - r.top;
}

int ImageW(HIMAGELIST il, int* cy) {
  int cx = 0, y = 0;
  if (il) ImageList_GetIconSize(il, &cx, &y);
  if (cy) *cy = y;
  return cx;
}

int TotalWidth(LvData* d) {
  int w = 0;
  for (auto& c : d->cols) w += std::max(0, c.cx);
  return w;
}

std::vector<int> Order(LvData* d) {
  std::vector<int> order(d->cols.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  if (d->header && !order.empty() &&
      SendMessageW(d->header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data())))
    return order;
  // The numbering starts over because a failed request may have left part of an answer in the
  // buffer.
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  return order;
}

// Left edge of a column, in client coordinates.
int ColumnLeft(LvData* d, int col) {
  // Adds up the widths of the columns shown before col. With widths 100, 50, 80, display order 2,
  // 0, 1 and scrollX 30, column 0 starts at -30 + 80 = 50. A column not in the order yields the
  // right edge of the last one.
  int x = -d->scrollX;
  for (int c : Order(d)) {
    if (c == col) return x;
    x += std::max(0, d->cols[static_cast<size_t>(c)].cx);
  }
  return x;
}

int ListColumnWidth(HWND h, LvData* d) {
  if (d->listColW > 0) return d->listColW;
  int w = 0;
  int n = std::min(Count(d), 2000);  // long lists are measured by their first labels
  for (int i = 0; i < n; ++i) w = std::max(w, LvTextWidth(h, d, LvCellText(h, d, i, 0)));
  // A 100 pixel label with a 16 pixel small image and no state images gives 100 + 16 + 12 = 128;
  // the clamp keeps very short or long labels between 40 and 400.
  return std::clamp(w + ImageW(d->il[LVSIL_SMALL]) + ImageW(d->il[LVSIL_STATE]) + 12, 40, 400);
}

Cells CellsOf(HWND h, LvData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  Cells c;
  switch (View(h)) {
    case LVS_LIST:
      c.w = ListColumnWidth(h, d);
      c.h = d->rowH;
      // List view fills downwards, so perLine counts the rows of one column. It is at least 1
      // because FlowPos, TotalLines and LineOf divide by it.
      c.perLine = std::max(1, static_cast<int>(rc.bottom / c.h));
      break;
    case LVS_SMALLICON:
      c.w = ListColumnWidth(h, d) + 8;
      c.h = d->rowH;
      c.perLine = std::max(1, static_cast<int>(rc.right / c.w));
      break;
    case LVS_ICON: {
      int cy = 0;
      int cx = ImageW(d->il[LVSIL_NORMAL], &cy);
      c.w = std::max(cx + 24, 76);
      c.h = std::max(cy, 32) + 2 * d->textH + 10;
      c.perLine = std::max(1, static_cast<int>(rc.right / c.w));
      break;
    }
    default:
      c.w = TotalWidth(d);
      c.h = d->rowH;
      c.perLine = 1;
      break;
  }
  return c;
}

bool Placed(HWND h, LvData* d) {
  // Report and list view ignore stored positions even while d->placed stays set, so the positions
  // apply again on return to an icon view.
  return d->placed && !d->ownerData && (View(h) == LVS_ICON || View(h) == LVS_SMALLICON);
}

// The corner of item i's cell in the flow, in view coordinates.
POINT FlowPos(const Cells& c, int i) { return POINT{(i % c.perLine) * c.w, (i / c.perLine) * c.h}; }

int TotalLines(HWND h, LvData* d) {
  if (Report(h)) return Count(d);
  Cells c = CellsOf(h, d);
  if (Placed(h, d)) {
    int bottom = 0;
    for (const LvItem& it : d->items) bottom = std::max(bottom, static_cast<int>(it.pos.y) + c.h);
    // Rounds up: a lowest edge of 250 with cells 82 high gives (250 + 81) / 82 = 4 lines.
    int lines = (bottom + c.h - 1) / std::max(1, c.h);
    RECT rc;
    GetClientRect(h, &rc);
    // items that all fit need no scrolling, whatever lines they fall in
    return bottom <= rc.bottom ? std::min(lines, std::max(1, static_cast<int>(rc.bottom / std::max(1, c.h)))) : lines;
  }
  // Rounds up so that a part-filled last line counts: 10 items at 4 per line make 13 / 4 = 3
  // lines.
  return (Count(d) + c.perLine - 1) / c.perLine;
}

// Whole lines that fit in the client area.
int LinesPerPage(HWND h, LvData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  if (Report(h)) return std::max(1, static_cast<int>((rc.bottom - HeaderHeight(h, d)) / std::max(1, d->rowH)));
  Cells c = CellsOf(h, d);
  if (View(h) == LVS_LIST) return std::max(1, static_cast<int>(rc.right / std::max(1, c.w)));
  return std::max(1, static_cast<int>(rc.bottom / std::max(1, c.h)));
}

RECT RowsArea(HWND h, LvData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  rc.top = HeaderHeight(h, d);
  return rc;
}

void InvalidateItem(HWND h, LvData* d, int i) {
  if (!Valid(d, i)) return;
  RECT r = LvBounds(h, d, i);
  if (Report(h)) {
    RECT rc;
    GetClientRect(h, &rc);
    // A report row is invalidated over the full client width, not just the width LvBounds reports.
    r.left = 0;
    r.right = rc.right;
    if (r.bottom <= HeaderHeight(h, d) || r.top >= rc.bottom) return;
  }
  InvalidateRect(h, &r, FALSE);
}

void InvalidateRows(HWND h, LvData* d) {
  RECT r = RowsArea(h, d);
  InvalidateRect(h, &r, FALSE);
}

void PlaceHeader(HWND h, LvData* d) {
  if (!d->header) return;
  bool show = Report(h) && !(St(h) & LVS_NOCOLUMNHEADER);
  RECT rc;
  GetClientRect(h, &rc);
  if (!show) {
    ShowWindow(d->header, SW_HIDE);
    return;
  }
  RECT r{0, 0, rc.right + d->scrollX, rc.bottom};
  WINDOWPOS wp{};
  HDLAYOUT lay{&r, &wp};
  // The header answers HDM_LAYOUT by filling wp; its height is what SetWindowPos uses below.
  SendMessageW(d->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&lay));
  // The header window itself slides left by scrollX and is widened to still reach the right edge.
  // With a client width of 400, scrollX 100 and columns totalling 450, it spans max(500, 650) =
  // 650 pixels from x = -100.
  SetWindowPos(d->header, nullptr, -d->scrollX, 0,
               std::max(static_cast<int>(rc.right) + d->scrollX, TotalWidth(d) + 200), wp.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void UpdateScroll(HWND h, LvData* d) {
  if (St(h) & LVS_NOSCROLL) return;
  RECT rc;
  GetClientRect(h, &rc);
  int lines = TotalLines(h, d), page = LinesPerPage(h, d);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  if (View(h) == LVS_LIST) {
    si.nMax = std::max(0, lines - 1);
    si.nPage = static_cast<UINT>(page);
    si.nPos = d->top;
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    return;
  }
  // The range is inclusive, so the largest reachable position is nMax - nPage + 1, which equals
  // lines - page, the same limit SetTop clamps to.
  si.nMax = std::max(0, lines - 1);
  si.nPage = static_cast<UINT>(page);
  si.nPos = d->top;
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  if (Report(h)) {
    SCROLLINFO hs{sizeof(hs),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, TotalWidth(d) - 1),
                  static_cast<UINT>(std::max(0, static_cast<int>(rc.right))),
                  d->scrollX,
                  0};
    SetScrollInfo(h, SB_HORZ, &hs, TRUE);
  } else {
    // A range of one unit with a page of one leaves nothing to scroll, which removes the
    // horizontal bar a report view may have shown.
    SCROLLINFO hs{sizeof(hs), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 1, 0, 0};
    SetScrollInfo(h, SB_HORZ, &hs, TRUE);
  }
}

void SetTop(HWND h, LvData* d, int top) {
  top = std::clamp(top, 0, std::max(0, TotalLines(h, d) - LinesPerPage(h, d)));
  // An unchanged top neither repaints nor updates the bars; callers that changed something else,
  // such as Measure and AfterRemove, do both themselves.
  if (top == d->top) return;
  if (d->edit) CancelEdit(h, d, true);
  d->top = top;
  InvalidateRows(h, d);
  UpdateScroll(h, d);
}

void SetScrollX(HWND h, LvData* d, int x) {
  if (!Report(h)) return;
  RECT rc;
  GetClientRect(h, &rc);
  x = std::clamp(x, 0, std::max(0, TotalWidth(d) - static_cast<int>(rc.right)));
  if (x == d->scrollX) return;
  if (d->edit) CancelEdit(h, d, true);
  d->scrollX = x;
  PlaceHeader(h, d);
  InvalidateRect(h, nullptr, FALSE);
  UpdateScroll(h, d);
}

int LineOf(HWND h, LvData* d, int i) {
  if (Report(h)) return i;
  if (Placed(h, d) && Valid(d, i))
    return std::max(0, static_cast<int>(d->items[static_cast<size_t>(i)].pos.y) / std::max(1, CellsOf(h, d).h));
  return i / CellsOf(h, d).perLine;
}

void EnsureVisible(HWND h, LvData* d, int i, bool partialOk) {
  if (!Valid(d, i)) return;
  int line = LineOf(h, d, i), page = LinesPerPage(h, d);
  if (line < d->top) {
    SetTop(h, d, line);
  } else if (line >= d->top + page) {
    // Only the line straight after the last whole one can be partly visible, so any later line
    // scrolls regardless of partialOk.
    if (partialOk && line == d->top + page) {
      RECT b = LvBounds(h, d, i), rc;
      GetClientRect(h, &rc);
      if (Report(h) ? b.top < rc.bottom : (View(h) == LVS_LIST ? b.left < rc.right : b.top < rc.bottom)) return;
    }
    SetTop(h, d, line - page + 1);
  }
}

}  // namespace qtui::ctl::listview
