// The list view's states, check-box images, sizes, hit testing, items and columns.
#include "ListViewInternal.h"

#include "AfxTime.h"
#include "ControlCommon.h"
#include "Resources.h"

namespace qtui::ctl::listview {

// ---- states -------------------------------------------------------------------------------------------

UINT StateOf(HWND h, LvData* d, int i) {
  if (!Valid(d, i)) return 0;
  if (!d->ownerData) return d->items[static_cast<size_t>(i)].state;
  // An owner-data list has no per-item state word, so the selected and focused bits are rebuilt
  // from odSel and odFocus.
  UINT s = (d->odSel.count(i) ? LVIS_SELECTED : 0) | (d->odFocus == i ? LVIS_FOCUSED : 0);
  // The parent is asked for state only when callbackMask names bits other than selection and
  // focus, which spares a query per item in the usual case.
  if (d->callbackMask & ~static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED)) s |= LvGetShown(h, d, i, false).state;
  return s;
}

int FocusOf(LvData* d) {
  if (d->ownerData) return d->odFocus;
  // Ordinary items carry the focus as a state bit, so finding it is a linear search that costs
  // more as the list grows.
  for (int i = 0; i < Count(d); ++i)
    if (d->items[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
  return -1;
}

// Bits 12 to 15 hold a one-based image index, with 0 for no image: state 0x2002 gives 2.
int CheckImage(HWND h, LvData* d, int i) { return static_cast<int>((StateOf(h, d, i) & LVIS_STATEIMAGEMASK) >> 12); }

// Changes the state bits of one item with LVN_ITEMCHANGING/ITEMCHANGED; false
// when the parent refuses.

// The one focused item; the focus leaves the item that had it.
void MoveFocusFlag(HWND h, LvData* d, int i) {
  int old = FocusOf(d);
  if (old == i) return;
  // The nested SetState call only clears the bit, so it does not come back into this function. If
  // the parent refuses that change, the old item keeps its focus bit.
  if (old >= 0) SetState(h, d, old, 0, LVIS_FOCUSED);
}

// Central path for state changes that notify. It asks the parent first, then takes focus and, in a
// single-selection list, selection away from other items through nested calls, and only then
// stores the new state, repaints and reports it. Each nested call sends its own pair of notices.
bool SetState(HWND h, LvData* d, int i, UINT state, UINT mask) {
  if (!Valid(d, i)) return false;
  UINT old = StateOf(h, d, i);
  // Only bits in mask change: old 3 (focused and selected) with mask 2 and state 0 gives 1, still
  // focused.
  UINT next = (old & ~mask) | (state & mask);
  // No change counts as success and sends no notice, which also keeps repeated calls cheap.
  if (next == old) return true;
  // Read before any notice goes out, because a handler may delete or move items and the final
  // notice still needs this value.
  LPARAM param = ParamOf(d, i);
  if (NotifyLv(h, LVN_ITEMCHANGING, i, 0, next, old, LVIF_STATE, param)) return false;
  if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) MoveFocusFlag(h, d, i);
  if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (St(h) & LVS_SINGLESEL)) {
    if (d->ownerData) {
      // Works on a copy, since each nested SetState erases from odSel and would invalidate an
      // iterator over it.
      std::vector<int> others(d->odSel.begin(), d->odSel.end());
      for (int k : others)
        if (k != i) SetState(h, d, k, 0, LVIS_SELECTED);
    } else {
      // Count is read again on each pass because the notices sent from the nested calls may
      // shorten the list.
      for (int k = 0; k < Count(d); ++k)
        if (k != i && (d->items[static_cast<size_t>(k)].state & LVIS_SELECTED)) SetState(h, d, k, 0, LVIS_SELECTED);
    }
  }
  if (!Valid(d, i)) return false;  // the parent deleted it meanwhile
  // Only selection and focus are stored for an owner-data list; other bits in next appear in the
  // notices but are not kept here.
  if (d->ownerData) {
    if (next & LVIS_SELECTED)
      d->odSel.insert(i);
    else
      d->odSel.erase(i);
    if (next & LVIS_FOCUSED)
      d->odFocus = i;
    else if (d->odFocus == i)
      d->odFocus = -1;
  } else {
    d->items[static_cast<size_t>(i)].state = next;
  }
  InvalidateItem(h, d, i);
  NotifyLv(h, LVN_ITEMCHANGED, i, 0, next, old, LVIF_STATE, param);
  return true;
}

// Returns a separate list in ascending order, so callers can change states while they walk it.
std::vector<int> Selected(LvData* d) {
  if (d->ownerData) return std::vector<int>(d->odSel.begin(), d->odSel.end());
  std::vector<int> out;
  for (int i = 0; i < Count(d); ++i)
    if (d->items[static_cast<size_t>(i)].state & LVIS_SELECTED) out.push_back(i);
  return out;
}

// Clears the selection except item keep. An owner-data list reports the
// whole change once, with item -1.
void DeselectAll(HWND h, LvData* d, int keep) {
  if (d->ownerData) {
    bool keepSel = d->odSel.count(keep) != 0;
    // Nothing but keep is selected, so neither notice is sent.
    if (d->odSel.empty() || (d->odSel.size() == 1 && keepSel)) return;
    if (NotifyLv(h, LVN_ITEMCHANGING, -1, 0, 0, LVIS_SELECTED, LVIF_STATE)) return;
    // Runs before the clear, while odSel still tells which items need repainting.
    for (int k : d->odSel) InvalidateItem(h, d, k);
    d->odSel.clear();
    if (keepSel) d->odSel.insert(keep);
    NotifyLv(h, LVN_ITEMCHANGED, -1, 0, 0, LVIS_SELECTED, LVIF_STATE);
    return;
  }
  // Each item of an ordinary list goes through SetState, so the parent may refuse some and those
  // stay selected.
  for (int k : Selected(d))
    if (k != keep) SetState(h, d, k, 0, LVIS_SELECTED);
}

void SelectRange(HWND h, LvData* d, int a, int b, bool clearOthers) {
  if (a > b) std::swap(a, b);
  a = std::max(a, 0);
  // The range is inclusive at both ends. In an empty list b becomes -1, so the loops over a to b
  // do not run.
  b = std::min(b, Count(d) - 1);
  if (d->ownerData) {
    if (clearOthers) {
      std::vector<int> out;
      for (int k : d->odSel)
        if (k < a || k > b) out.push_back(k);
      for (int k : out) SetState(h, d, k, 0, LVIS_SELECTED);
    }
    // Owner-data items in the range are selected without LVN_ITEMCHANGING; one LVN_ODSTATECHANGED
    // covers them all. Items dropped outside the range were still reported one by one through
    // SetState.
    NMLVODSTATECHANGE nm{};
    nm.iFrom = a;
    nm.iTo = b;
    nm.uNewState = LVIS_SELECTED;
    for (int k = a; k <= b; ++k) {
      d->odSel.insert(k);
      InvalidateItem(h, d, k);
    }
    NotifyParent(h, &nm.hdr, LVN_ODSTATECHANGED);
    return;
  }
  if (clearOthers)
    for (int k : Selected(d))
      if (k < a || k > b) SetState(h, d, k, 0, LVIS_SELECTED);
  for (int k = a; k <= b; ++k) SetState(h, d, k, LVIS_SELECTED, LVIS_SELECTED);
}

void ToggleCheck(HWND h, LvData* d, int i) {
  if (!(d->ex & LVS_EX_CHECKBOXES) || !Valid(d, i)) return;
  // Image 2 is the checked box and 1 the cleared one, so anything other than 2, including no
  // image, becomes checked.
  int next = CheckImage(h, d, i) == 2 ? 1 : 2;
  SetState(h, d, i, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(next)), LVIS_STATEIMAGEMASK);
}

// ---- check-box images ---------------------------------------------------------------------------------------

void SetExStyle(HWND h, LvData* d, DWORD mask, DWORD style) {
  // A zero mask means that every bit is taken from style; otherwise bits outside the mask keep
  // their value.
  if (!mask) mask = 0xFFFFFFFF;
  DWORD next = (d->ex & ~mask) | (style & mask);
  DWORD changed = next ^ d->ex;
  d->ex = next;
  if (changed & LVS_EX_CHECKBOXES) {
    if (next & LVS_EX_CHECKBOXES) {
      // The strip is made once and stays in ownState when check boxes are turned off, so turning
      // them on again reuses it.
      if (!d->ownState) d->ownState = MakeCheckStrip(CheckStrip::ClearedFirst);
      d->il[LVSIL_STATE] = d->ownState;
      if (!d->ownerData)
        for (auto& it : d->items)
          if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
    } else if (d->il[LVSIL_STATE] == d->ownState) {
      // Reached only while the state list is still the strip made here; an image list set by
      // someone else is left in place along with the items' state images.
      d->il[LVSIL_STATE] = nullptr;
      if (!d->ownerData)
        for (auto& it : d->items) it.state &= ~static_cast<UINT>(LVIS_STATEIMAGEMASK);
    }
    // State images take part in the row height, so rows, header and scroll range are worked out
    // again.
    Measure(h, d);
  }
  if ((changed & LVS_EX_HEADERDRAGDROP) && d->header) {
    LONG hs = GetWindowLongW(d->header, GWL_STYLE);
    SetWindowLongW(d->header, GWL_STYLE, (next & LVS_EX_HEADERDRAGDROP) ? (hs | HDS_DRAGDROP) : (hs & ~HDS_DRAGDROP));
  }
  InvalidateRect(h, nullptr, FALSE);
}

// ---- sizes ----------------------------------------------------------------------------------------------------

void Measure(HWND h, LvData* d) {
  const TEXTMETRICW tm = FontMetrics(d->font);
  d->textH = std::max(8, static_cast<int>(tm.tmHeight));
  int scy = 0, icy = 0;
  ImageW(d->il[LVSIL_STATE], &scy);
  ImageW(d->il[LVSIL_SMALL], &icy);
  // The tallest of text and images wins: text height 12, a 16 pixel small image and no state image
  // give max(16, 1, 17) = 17.
  d->rowH = std::max({d->textH + 4, scy + 1, icy + 1});
  if ((St(h) & LVS_OWNERDRAWFIXED) && Report(h)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTVIEW;
    mis.CtlID = static_cast<UINT>(IdOf(h));
    // The computed height is sent as the starting value, so a parent that leaves it alone keeps
    // the normal row height.
    mis.itemHeight = static_cast<UINT>(d->rowH);
    if (HWND p = GetParent(h)) SendMessageW(p, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // At least 1, because CellsOf divides by the row height.
    d->rowH = std::clamp(static_cast<int>(mis.itemHeight), 1, 1000);
  }
  // The header gets its font before PlaceHeader asks it for its layout, since its height depends
  // on that font.
  if (d->header) SendMessageW(d->header, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
  PlaceHeader(h, d);
  // Another row height changes how many lines fit, so the old top may now be too far down; SetTop
  // clamps it.
  SetTop(h, d, d->top);
  UpdateScroll(h, d);
  InvalidateRect(h, nullptr, FALSE);
}

int AutoWidth(HWND h, LvData* d, int col, bool useHeader) {
  int w = 0;
  // Only the first 5000 items are measured, which bounds the time; a longer text further down does
  // not widen the column.
  int n = std::min(Count(d), 5000);
  for (int i = 0; i < n; ++i) w = std::max(w, LvTextWidth(h, d, LvCellText(h, d, i, col)));
  w += 12;
  if (col == 0) w += ImageW(d->il[LVSIL_STATE]) + ImageW(d->il[LVSIL_SMALL]);
  if (useHeader) {
    WCHAR buf[260] = {0};
    HDITEMW hi{};
    hi.mask = HDI_TEXT | HDI_FORMAT;
    hi.pszText = buf;
    hi.cchTextMax = 260;
    SendMessageW(d->header, HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
    // Adds 14 pixels around the header text and 16 more when the header shows a sort arrow.
    int hw = LvTextWidth(h, d, buf) + 14 + ((hi.fmt & (HDF_SORTUP | HDF_SORTDOWN)) ? 16 : 0);
    w = std::max(w, hw);
    // the last column fills the rest of the client area
    std::vector<int> order = Order(d);
    if (!order.empty() && order.back() == col) {
      RECT rc;
      GetClientRect(h, &rc);
      // ColumnLeft is relative to the scrolled view; adding scrollX gives the position with no
      // scrolling, so the result does not depend on where the view stands.
      int left = ColumnLeft(d, col) + d->scrollX;
      // In a 500 pixel client area, a last column starting at 380 becomes at least 120 wide.
      w = std::max(w, static_cast<int>(rc.right) - left);
    }
  }
  return w;
}

BOOL SetColumnWidth(HWND h, LvData* d, int col, int cx) {
  if (View(h) == LVS_LIST) {
    // One width serves the whole list view. The negative autosize values become 0, which makes
    // ListColumnWidth measure the labels.
    if (cx < 0) cx = 0;
    d->listColW = cx;
    InvalidateRect(h, nullptr, FALSE);
    UpdateScroll(h, d);
    return TRUE;
  }
  if (col < 0 || col >= ColCount(d)) return FALSE;
  // The call reads cx before the assignment replaces it, so the last argument still sees the
  // requested autosize kind.
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) cx = AutoWidth(h, d, col, cx == LVSCW_AUTOSIZE_USEHEADER);
  HDITEMW hi{};
  hi.mask = HDI_WIDTH;
  hi.cxy = std::max(0, cx);
  // The width goes to the header only; d->cols is brought into line by ColumnWidthChanged.
  SendMessageW(d->header, HDM_SETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
  return TRUE;
}

void ColumnWidthChanged(HWND h, LvData* d, int col, int cx) {
  if (col < 0 || col >= ColCount(d)) return;
  d->cols[static_cast<size_t>(col)].cx = std::max(0, cx);
  if (d->edit) CancelEdit(h, d, true);
  PlaceHeader(h, d);
  RECT rc;
  GetClientRect(h, &rc);
  // A narrower total may leave the view scrolled too far: client width 400, columns shrunk to 450
  // and scrollX 200 bring it back to 50.
  SetScrollX(h, d, std::min(d->scrollX, std::max(0, TotalWidth(d) - static_cast<int>(rc.right))));
  // SetScrollX returns early when the offset is unchanged, so the rows and bars are refreshed here
  // in any case.
  InvalidateRows(h, d);
  UpdateScroll(h, d);
}

// ---- hit testing -----------------------------------------------------------------------------------------------

int HitTest(HWND h, LvData* d, POINT pt, UINT* flags, int* sub) {
  RECT rc;
  GetClientRect(h, &rc);
  *flags = 0;
  if (sub) *sub = -1;
  if (pt.y < 0) *flags |= LVHT_ABOVE;
  if (pt.y >= rc.bottom) *flags |= LVHT_BELOW;
  if (pt.x < 0) *flags |= LVHT_TOLEFT;
  if (pt.x >= rc.right) *flags |= LVHT_TORIGHT;
  // Points outside the client area report only direction flags, and two may be set at once, such
  // as above and to the left.
  if (*flags) return -1;
  int i = -1;
  if (Report(h)) {
    int hh = HeaderHeight(h, d);
    // A point over the header leaves i at -1 and so ends as LVHT_NOWHERE.
    if (pt.y >= hh) i = d->top + (pt.y - hh) / std::max(1, d->rowH);
  } else if (Placed(h, d)) {
    // the item painted last is on top
    for (int k = Count(d) - 1; k >= 0 && i < 0; --k) {
      RECT b = LvBounds(h, d, k);
      if (PtInRect(&b, pt)) i = k;
    }
  } else {
    Cells c = CellsOf(h, d);
    int col = pt.x / std::max(1, c.w), row = pt.y / std::max(1, c.h);
    if (View(h) == LVS_LIST) {
      // With 10 rows per column, top 2, and a point in the second visible column at row 3, the
      // item is (2 + 1) * 10 + 3 = 33. Space below the last whole row belongs to no item.
      if (row < c.perLine) i = (d->top + col) * c.perLine + row;
    } else if (col < c.perLine) {
      i = (d->top + row) * c.perLine + col;
    }
  }
  // The arithmetic above can land past the last item, so the index is checked before any item is
  // read.
  if (!Valid(d, i)) {
    *flags = LVHT_NOWHERE;
    return -1;
  }
  RECT b = LvBounds(h, d, i);
  if (pt.x < b.left || pt.x >= b.right) {
    *flags = LVHT_NOWHERE;
    return -1;
  }
  int indent = d->ownerData ? 0 : d->items[static_cast<size_t>(i)].indent;
  RECT s, ic, lb;
  LvParts(h, d, i, indent, &s, &ic, &lb);
  if (sub && Report(h)) {
    // Columns are tested as they are displayed. A zero-width column can't match, and a point right
    // of the columns leaves *sub at -1.
    for (int c : Order(d)) {
      int l = ColumnLeft(d, c);
      if (pt.x >= l && pt.x < l + std::max(0, d->cols[static_cast<size_t>(c)].cx)) *sub = c;
    }
  } else if (sub) {
    *sub = 0;
  }
  // The first matching part wins, in the order state image, icon, label. The state part counts
  // only when a state image list is set.
  if (pt.x >= s.left && pt.x < s.right && pt.y >= s.top && pt.y < s.bottom && d->il[LVSIL_STATE])
    *flags = LVHT_ONITEMSTATEICON;
  else if (pt.x >= ic.left && pt.x < ic.right && (Report(h) || (pt.y >= ic.top && pt.y < ic.bottom)) &&
           ic.right > ic.left)
    *flags = LVHT_ONITEMICON;
  else if (pt.x >= lb.left && pt.x < lb.right && pt.y >= lb.top && pt.y < lb.bottom)
    *flags = LVHT_ONITEMLABEL;
  else if (Report(h) && (d->ex & LVS_EX_FULLROWSELECT))
    *flags = LVHT_ONITEMLABEL;
  else if (!Report(h))
    *flags = LVHT_ONITEMLABEL;
  else {
    *flags = LVHT_NOWHERE;
    return sub ? i : -1;  // a sub-item of the row: found by LVM_SUBITEMHITTEST only
  }
  return i;
}

// ---- items -------------------------------------------------------------------------------------------------

void CopyText(const std::u16string& s, LPWSTR out, int cch) {
  // LPSTR_TEXTCALLBACKW is a marker value rather than a buffer, so it must not be written to.
  if (!out || cch <= 0 || out == LPSTR_TEXTCALLBACKW) return;
  // One place is kept for the terminator: with cch 5, "Column" is stored as "Colu" and a zero.
  size_t n = std::min(s.size(), static_cast<size_t>(cch - 1));
  std::copy_n(s.data(), n, out);
  out[n] = 0;
}

void SetCell(LvItem& it, int col, LPCWSTR text) {
  // Rows may hold fewer cells than there are columns and grow on demand; col must not be negative.
  if (static_cast<int>(it.cells.size()) <= col) it.cells.resize(static_cast<size_t>(col) + 1);
  LvCell& c = it.cells[static_cast<size_t>(col)];
  // Compares the pointer itself, not the characters. A callback cell keeps an empty text, and so
  // does one set from null.
  c.callback = text == LPSTR_TEXTCALLBACKW;
  c.text = (text && !c.callback) ? std::u16string(text) : std::u16string();
}

// Index shifts after inserting (delta 1) or deleting (delta -1) item at.
void ShiftIndex(int& idx, int at, int delta) {
  // A negative index means none and must stay that way. Inserting at 3 turns 3 into 4 and leaves 2
  // alone; deleting 3 turns 3 into -1 and 5 into 4.
  if (idx < 0) return;
  if (delta > 0 && idx >= at)
    ++idx;
  else if (delta < 0) {
    if (idx == at)
      idx = -1;
    else if (idx > at)
      --idx;
  }
}

// Icon views with placed items: the first cell of the flow no item stands in.
POINT FreeSlot(HWND h, LvData* d) {
  Cells c = CellsOf(h, d);
  std::set<std::pair<LONG, LONG>> taken;
  // Only exact corners count as taken, so an item dragged partway into a cell does not block it.
  for (const LvItem& it : d->items) taken.insert({it.pos.x, it.pos.y});
  // Ends after at most one more try than there are items, because each cell has its own corner.
  for (int k = 0;; ++k) {
    POINT p = FlowPos(c, k);
    if (!taken.count({p.x, p.y})) return p;
  }
}

// Moves an item of an icon view; the first move fixes every item where the
// flow had it.
BOOL SetPosition(HWND h, LvData* d, int i, POINT p) {
  if (!Valid(d, i) || d->ownerData || (View(h) != LVS_ICON && View(h) != LVS_SMALLICON)) return FALSE;
  if (St(h) & LVS_AUTOARRANGE) {  // the arrangement puts it back in its place
    InvalidateRect(h, nullptr, FALSE);
    return TRUE;
  }
  if (!d->placed) {
    Cells c = CellsOf(h, d);
    // Without this pass the other items would still have position (0, 0) once d->placed is set,
    // and would pile up in the corner.
    for (int k = 0; k < Count(d); ++k) d->items[static_cast<size_t>(k)].pos = FlowPos(c, k);
    d->placed = true;
  }
  d->items[static_cast<size_t>(i)].pos = p;
  InvalidateRect(h, nullptr, FALSE);
  // The moved item may now be the lowest one, which changes the line count.
  UpdateScroll(h, d);
  return TRUE;
}

// Icon views with placed items: the nearest item from `from` in a direction
// (dx, dy one of -1, 0, 1), or -1.
int Neighbour(HWND h, LvData* d, int from, int dx, int dy) {
  if (!Valid(d, from)) return -1;
  auto centre = [&](int k) {
    RECT b = LvBounds(h, d, k);
    return POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  };
  POINT o = centre(from);
  int best = -1;
  long long bestScore = 0;
  for (int k = 0; k < Count(d); ++k) {
    if (k == from) continue;
    POINT p = centre(k);
    long long along = dx ? (p.x - o.x) * dx : (p.y - o.y) * dy;
    long long across = dx ? p.y - o.y : p.x - o.x;
    // Skips items behind or level with the start. Repeated steps in one direction therefore always
    // advance, which is what lets the loop in GetNext end.
    if (along <= 0) continue;
    // Sideways distance weighs four times as much: 100 straight ahead scores 10000, while 60 ahead
    // and 50 aside scores 3600 + 10000 = 13600 and loses. Equal scores keep the lower index.
    long long score = along * along + 4 * across * across;
    if (best < 0 || score < bestScore) {
      best = k;
      bestScore = score;
    }
  }
  return best;
}

int InsertItem(HWND h, LvData* d, const LVITEMW* in) {
  if (!in || d->ownerData || in->iSubItem != 0 || in->iItem < 0) return -1;
  LvItem it;
  // Every row has at least the label cell, even before any column exists; the sorted insert below
  // reads cells[0] without a check.
  it.cells.resize(std::max<size_t>(1, d->cols.size()));
  if (in->mask & LVIF_TEXT) SetCell(it, 0, in->pszText);
  if (in->mask & LVIF_IMAGE) it.image = in->iImage;
  if (in->mask & LVIF_PARAM) it.param = in->lParam;
  if (in->mask & LVIF_INDENT) it.indent = std::max(0, in->iIndent);
  UINT state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask) : 0;
  if ((d->ex & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
  // Focus and selection are held back here and applied through SetState at the end, so that other
  // items give them up and the parent is told.
  it.state = state & ~static_cast<UINT>(LVIS_FOCUSED | LVIS_SELECTED);
  // An index past the end appends.
  int at = std::min(in->iItem, Count(d));
  if (St(h) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    bool desc = (St(h) & LVS_SORTDESCENDING) != 0;
    at = 0;
    while (at < Count(d)) {
      int c = CompareNoCase(d->items[static_cast<size_t>(at)].cells[0].text, it.cells[0].text);
      // Stops at the first item that sorts after the new one, so equal labels keep their order of
      // insertion: "b" put into a, b, c ascending lands at 2. Callback labels compare as empty
      // text, since SetCell stores none for them.
      if (desc ? c < 0 : c > 0) break;
      ++at;
    }
  }
  // The slot is chosen before the insertion, so the new item's own default position does not count
  // as taken.
  if (Placed(h, d)) it.pos = FreeSlot(h, d);
  d->items.insert(d->items.begin() + at, std::move(it));
  // Stored indices must follow the insertion, or the mark, hot item and label edit would refer to
  // the wrong rows.
  ShiftIndex(d->mark, at, 1);
  ShiftIndex(d->hot, at, 1);
  if (d->editItem >= 0) ShiftIndex(d->editItem, at, 1);
  // the rows from the new one down move
  if (Report(h)) {
    RECT r = LvBounds(h, d, at), rc;
    GetClientRect(h, &rc);
    r.left = 0;
    r.right = rc.right;
    r.bottom = rc.bottom;
    if (r.top < rc.bottom) InvalidateRect(h, &r, FALSE);
  } else {
    InvalidateRect(h, nullptr, FALSE);
  }
  UpdateScroll(h, d);
  NotifyLv(h, LVN_INSERTITEM, at, 0, 0, 0, 0, d->items[static_cast<size_t>(at)].param);
  if (state & (LVIS_FOCUSED | LVIS_SELECTED)) SetState(h, d, at, state, LVIS_FOCUSED | LVIS_SELECTED);
  return at;
}

void AfterRemove(HWND h, LvData* d) {
  // With fewer lines the old top may lie past the end. SetTop does nothing when it still fits,
  // hence the explicit repaint and bar update after it.
  SetTop(h, d, d->top);
  InvalidateRect(h, nullptr, FALSE);
  UpdateScroll(h, d);
}

BOOL DeleteItem(HWND h, LvData* d, int i) {
  if (!Valid(d, i)) return FALSE;
  // The edit is dropped without accepting its text, because its item is about to go.
  if (d->edit && d->editItem == i) CancelEdit(h, d, false);
  NotifyLv(h, LVN_DELETEITEM, i, 0, 0, 0, 0, ParamOf(d, i));
  // The handler of the notice may have removed items itself, so the index is checked again before
  // erasing.
  if (!Valid(d, i)) return FALSE;
  if (d->ownerData) {
    std::set<int> next;
    // Selected indices above the deleted one move down: {2, 5, 7} without item 5 becomes {2, 6}.
    for (int k : d->odSel)
      if (k != i) next.insert(k > i ? k - 1 : k);
    d->odSel.swap(next);
    ShiftIndex(d->odFocus, i, -1);
    --d->odCount;
  } else {
    d->items.erase(d->items.begin() + i);
  }
  ShiftIndex(d->mark, i, -1);
  ShiftIndex(d->hot, i, -1);
  if (d->editItem >= 0) ShiftIndex(d->editItem, i, -1);
  AfterRemove(h, d);
  return TRUE;
}

BOOL DeleteAll(HWND h, LvData* d) {
  if (d->edit) CancelEdit(h, d, false);
  if (Count(d) > 0) {
    // A nonzero answer means that the parent does not want an LVN_DELETEITEM for each item.
    bool quiet = NotifyLv(h, LVN_DELETEALLITEMS, -1) != 0;
    if (!quiet && !d->ownerData)
      for (int i = 0; i < Count(d); ++i)
        NotifyLv(h, LVN_DELETEITEM, i, 0, 0, 0, 0, d->items[static_cast<size_t>(i)].param);
  }
  // The reset runs even for an empty list, so placed mode, indices and the cache hint range return
  // to their starting values.
  d->items.clear();
  d->placed = false;
  d->odCount = 0;
  d->odSel.clear();
  d->odFocus = d->mark = d->hot = -1;
  d->hintFrom = d->hintTo = -1;
  d->top = 0;
  AfterRemove(h, d);
  return TRUE;
}

BOOL GetItem(HWND h, LvData* d, LVITEMW* io) {
  // Sub-item 0 is accepted even when there are no columns, since the label exists without them.
  if (!io || !Valid(d, io->iItem) || io->iSubItem < 0 || (io->iSubItem > 0 && io->iSubItem >= ColCount(d)))
    return FALSE;
  int i = io->iItem;
  if (d->ownerData) {
    // Asks without texts; the text is fetched separately, and only when the mask wants it.
    LvShown s = LvGetShown(h, d, i, false);
    if (io->mask & LVIF_TEXT) CopyText(LvCellText(h, d, i, io->iSubItem), io->pszText, io->cchTextMax);
    if (io->mask & LVIF_IMAGE) io->iImage = s.image;
    if (io->mask & LVIF_PARAM) io->lParam = s.param;
    if (io->mask & LVIF_INDENT) io->iIndent = s.indent;
    if (io->mask & LVIF_STATE) io->state = StateOf(h, d, i) & io->stateMask;
    return TRUE;
  }
  const LvItem& it = d->items[static_cast<size_t>(i)];
  if (io->mask & LVIF_TEXT) {
    // A row may have fewer cells than there are columns; a missing one reads as empty text and no
    // image.
    const LvCell* c =
        static_cast<size_t>(io->iSubItem) < it.cells.size() ? &it.cells[static_cast<size_t>(io->iSubItem)] : nullptr;
    // Callback cells hold no text of their own, so the text comes through LvCellText.
    if (c && c->callback)
      CopyText(LvCellText(h, d, i, io->iSubItem), io->pszText, io->cchTextMax);
    else
      CopyText(c ? c->text : std::u16string(), io->pszText, io->cchTextMax);
  }
  if (io->mask & LVIF_IMAGE) {
    if (io->iSubItem == 0)
      io->iImage = it.image;
    else
      io->iImage = static_cast<size_t>(io->iSubItem) < it.cells.size()
                       ? it.cells[static_cast<size_t>(io->iSubItem)].image
                       : I_IMAGENONE;
  }
  if (io->mask & LVIF_PARAM) io->lParam = it.param;
  if (io->mask & LVIF_INDENT) io->iIndent = it.indent;
  if (io->mask & LVIF_STATE) io->state = it.state & io->stateMask;
  return TRUE;
}

BOOL SetItem(HWND h, LvData* d, const LVITEMW* in) {
  if (!in || !Valid(d, in->iItem) || in->iSubItem < 0 || (in->iSubItem > 0 && in->iSubItem >= ColCount(d)))
    return FALSE;
  int i = in->iItem;
  if (d->ownerData) {
    // An owner-data list keeps no texts, images or params, so a request to set anything besides
    // state fails as a whole.
    if ((in->mask & ~static_cast<UINT>(LVIF_STATE)) != 0) return FALSE;
    return SetState(h, d, i, in->state, in->stateMask) ? TRUE : FALSE;
  }
  // State is left out here because SetState sends its own notices for it; a call that sets text
  // and state can thus produce two pairs.
  UINT changed = in->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
  if (changed) {
    LvItem& it = d->items[static_cast<size_t>(i)];
    if (NotifyLv(h, LVN_ITEMCHANGING, i, in->iSubItem, it.state, it.state, changed, it.param)) return FALSE;
    if (!Valid(d, i)) return FALSE;
    // Looked up again because the handler may have inserted or deleted items, which can leave the
    // earlier reference dangling.
    LvItem& cur = d->items[static_cast<size_t>(i)];
    if (in->mask & LVIF_TEXT) SetCell(cur, in->iSubItem, in->pszText);
    if (in->mask & LVIF_IMAGE) {
      if (in->iSubItem == 0)
        cur.image = in->iImage;
      else {
        if (cur.cells.size() <= static_cast<size_t>(in->iSubItem))
          cur.cells.resize(static_cast<size_t>(in->iSubItem) + 1);
        cur.cells[static_cast<size_t>(in->iSubItem)].image = in->iImage;
      }
    }
    if (in->mask & LVIF_PARAM) cur.param = in->lParam;
    if (in->mask & LVIF_INDENT) cur.indent = std::max(0, in->iIndent);
    InvalidateItem(h, d, i);
    NotifyLv(h, LVN_ITEMCHANGED, i, in->iSubItem, cur.state, cur.state, changed, cur.param);
  }
  // If the parent refuses the state, the call returns FALSE although the other fields set above
  // stay changed.
  if ((in->mask & LVIF_STATE) && !SetState(h, d, i, in->state, in->stateMask)) return FALSE;
  return TRUE;
}

int GetNext(HWND h, LvData* d, int start, UINT flags) {
  int n = Count(d);
  // A start of -1 means before the first item; the search never returns start itself.
  if (start < -1 || start >= n) return -1;
  if (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) {
    if (start < 0) return -1;
    if (Placed(h, d)) {
      // These flags have the same bit values as the item states, so they compare directly. With
      // none of them given, want is 0 and every item matches.
      UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
      int dx = (flags & LVNI_TOLEFT) ? -1 : (flags & LVNI_TORIGHT) ? 1 : 0;
      int dy = dx ? 0 : (flags & LVNI_ABOVE) ? -1 : 1;
      // Steps from neighbour to neighbour until one has the wanted state, so the path may drift
      // sideways as it goes.
      for (int i = Neighbour(h, d, start, dx, dy); i >= 0; i = Neighbour(h, d, i, dx, dy))
        if ((StateOf(h, d, i) & want) == want) return i;
      return -1;
    }
    int step = 1;
    if (Report(h))
      step = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) ? -1 : 1;
    else {
      // In the flow, one direction moves by 1 and the other by a whole line. With 4 items per line
      // in an icon view, below 2 come 6 and 10; in list view the roles swap, because lines are
      // columns.
      int per = CellsOf(h, d).perLine;
      bool list = View(h) == LVS_LIST;
      if (flags & LVNI_ABOVE)
        step = list ? -1 : -per;
      else if (flags & LVNI_BELOW)
        step = list ? 1 : per;
      else if (flags & LVNI_TOLEFT)
        step = list ? -per : -1;
      else
        step = list ? per : 1;
    }
    if (Report(h) && (flags & (LVNI_TOLEFT | LVNI_TORIGHT))) return -1;
    UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
    for (int i = start + step; i >= 0 && i < n; i += step)
      if ((StateOf(h, d, i) & want) == want) return i;
    return -1;
  }
  UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
  if (d->ownerData && want == LVNI_SELECTED) {
    // The ordered set gives the next selected item without visiting the others: {3, 8} with start
    // 3 gives 8.
    auto it = d->odSel.upper_bound(start);
    return it == d->odSel.end() ? -1 : *it;
  }
  if (d->ownerData && want == LVNI_FOCUSED) return d->odFocus > start ? d->odFocus : -1;
  for (int i = start + 1; i < n; ++i)
    if ((StateOf(h, d, i) & want) == want) return i;
  return -1;
}

int FindItem(HWND h, LvData* d, int start, const LVFINDINFOW* fi) {
  if (!fi) return -1;
  int n = Count(d);
  if (d->ownerData) {
    NMLVFINDITEMW nm{};
    // The parent searches an owner-data list itself, beginning with the item after start, and its
    // answer is returned as it is.
    nm.iStart = start + 1;
    nm.lvfi = *fi;
    return static_cast<int>(NotifyParent(h, &nm.hdr, LVN_ODFINDITEMW));
  }
  // An empty list must leave here, since the loop takes indices modulo n.
  if (n == 0 || start < -1) return -1;
  std::u16string key =
      (fi->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) && fi->psz ? std::u16string(fi->psz) : u"";
  int from = start + 1;
  // With 10 items and start 7, the plain search covers 8 and 9; with LVFI_WRAP it covers all ten,
  // 8, 9, then 0 to 7.
  int span = (fi->flags & LVFI_WRAP) ? n : n - std::min(from, n);
  for (int k = 0; k < span; ++k) {
    int i = (from + k) % n;
    const LvItem& it = d->items[static_cast<size_t>(i)];
    // A search by param ignores any text flags given with it.
    if (fi->flags & LVFI_PARAM) {
      if (it.param == fi->lParam) return i;
      continue;
    }
    if (!(fi->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) || !fi->psz) continue;
    std::u16string text = LvCellText(h, d, i, 0);
    if (fi->flags & (LVFI_PARTIAL | LVFI_SUBSTRING)) {
      // Both partial and substring searches match only at the beginning of the label, ignoring
      // case.
      if (text.size() >= key.size() && CompareNoCase(text.substr(0, key.size()), key) == 0) return i;
    } else if (CompareNoCase(text, key) == 0) {
      return i;
    }
  }
  return -1;
}

// A merge sort that stays in bounds whatever the comparison answers.
template <class Less>
void SafeSort(std::vector<int>& v, Less less) {
  // Merges runs of 1, 2, 4 and so on between v and tmp; five elements take three passes. An
  // element of the right run goes first only when strictly less, so equal ones keep their order.
  // Indices are bounded by the runs, not by what less returns.
  std::vector<int> tmp(v.size());
  for (size_t width = 1; width < v.size(); width *= 2) {
    for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
      // The limits are cut to the size, so a last run without a partner is simply copied.
      size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
      size_t a = lo, b = mid, o = lo;
      while (a < mid && b < hi) tmp[o++] = less(v[b], v[a]) ? v[b++] : v[a++];
      while (a < mid) tmp[o++] = v[a++];
      while (b < hi) tmp[o++] = v[b++];
    }
    v.swap(tmp);
  }
}

BOOL Sort(HWND h, LvData* d, PFNLVCOMPARE fn, LPARAM data, bool byIndex) {
  if (!fn || d->ownerData) return FALSE;
  if (d->edit) CancelEdit(h, d, true);
  // Sorts indices rather than items, so the items stay in place and readable while the comparison
  // function runs.
  std::vector<int> perm(d->items.size());
  for (size_t k = 0; k < perm.size(); ++k) perm[k] = static_cast<int>(k);
  size_t n = d->items.size();
  SafeSort(perm, [&](int a, int b) {
    if (d->items.size() != n) return false;  // the callback changed the list: keep the order
    // With byIndex the function receives positions, which remain valid because nothing is moved
    // until the sort is done.
    LPARAM x = byIndex ? a : d->items[static_cast<size_t>(a)].param;
    LPARAM y = byIndex ? b : d->items[static_cast<size_t>(b)].param;
    return fn(x, y, data) < 0;
  });
  if (d->items.size() != n) return FALSE;
  std::vector<LvItem> next;
  next.reserve(n);
  std::vector<int> where(n);
  for (size_t k = 0; k < n; ++k) {
    // State, param and position travel inside each item, so selection and focus follow it; only
    // the separately stored mark has to be mapped. For perm {2, 0, 1}, a mark of 2 becomes 0.
    next.push_back(std::move(d->items[static_cast<size_t>(perm[k])]));
    where[static_cast<size_t>(perm[k])] = static_cast<int>(k);
  }
  d->items.swap(next);
  if (d->mark >= 0 && static_cast<size_t>(d->mark) < n) d->mark = where[static_cast<size_t>(d->mark)];
  d->hot = -1;
  InvalidateRect(h, nullptr, FALSE);
  return TRUE;
}

// ---- columns -------------------------------------------------------------------------------------------------

void ToHeaderItem(const LVCOLUMNW* in, HDITEMW* hi) {
  hi->mask = 0;
  if (in->mask & LVCF_FMT) {
    hi->mask |= HDI_FORMAT;
    // The justify bits have the same values in both structures. HDF_STRING is added so that the
    // header draws the text.
    hi->fmt = (in->fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING | ((in->fmt & LVCFMT_IMAGE) ? HDF_IMAGE : 0) |
              ((in->fmt & LVCFMT_BITMAP_ON_RIGHT) ? HDF_BITMAP_ON_RIGHT : 0);
  }
  if (in->mask & LVCF_WIDTH) {
    hi->mask |= HDI_WIDTH;
    hi->cxy = std::max(0, in->cx);
  }
  if (in->mask & LVCF_TEXT) {
    hi->mask |= HDI_TEXT;
    // Only the pointer is passed on, so the caller's text must stay alive until the header message
    // has been sent.
    hi->pszText = in->pszText;
  }
  if (in->mask & LVCF_IMAGE) {
    hi->mask |= HDI_IMAGE;
    hi->iImage = in->iImage;
  }
  if (in->mask & LVCF_ORDER) {
    hi->mask |= HDI_ORDER;
    hi->iOrder = in->iOrder;
  }
}

int InsertColumn(HWND h, LvData* d, int at, const LVCOLUMNW* in) {
  if (!in || at < 0) return -1;
  at = std::min(at, ColCount(d));
  LvColumn c;
  if (in->mask & LVCF_FMT) c.fmt = in->fmt;
  if (in->mask & LVCF_WIDTH) c.cx = std::max(0, in->cx);
  c.subItem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : at;
  if (in->mask & LVCF_IMAGE) c.image = in->iImage;
  d->cols.insert(d->cols.begin() + at, c);
  // The first column takes over the label cell each item already has. Later ones insert an empty
  // cell at the same place, so the cells stay matched with the columns.
  if (ColCount(d) > 1)
    for (auto& it : d->items)
      if (it.cells.size() >= static_cast<size_t>(at)) it.cells.insert(it.cells.begin() + at, LvCell{});
  HDITEMW hi{};
  ToHeaderItem(in, &hi);
  // Format and width are sent even if the caller gave neither, so the header starts with the same
  // width as d->cols.
  hi.mask |= HDI_FORMAT | HDI_WIDTH;
  if (!(in->mask & LVCF_FMT)) hi.fmt = HDF_LEFT | HDF_STRING;
  hi.cxy = c.cx;
  if (!(in->mask & LVCF_TEXT)) {
    hi.mask |= HDI_TEXT;
    hi.pszText = const_cast<LPWSTR>(u"");
  }
  SendMessageW(d->header, HDM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&hi));
  PlaceHeader(h, d);
  InvalidateRect(h, nullptr, FALSE);
  UpdateScroll(h, d);
  return at;
}

BOOL DeleteColumn(HWND h, LvData* d, int col) {
  if (col < 0 || col >= ColCount(d)) return FALSE;
  if (d->edit) CancelEdit(h, d, true);
  d->cols.erase(d->cols.begin() + col);
  for (auto& it : d->items) {
    if (static_cast<size_t>(col) < it.cells.size()) it.cells.erase(it.cells.begin() + col);
    // Deleting the last column must not leave a row without its label cell, which other code reads
    // unchecked.
    if (it.cells.empty()) it.cells.resize(1);
  }
  SendMessageW(d->header, HDM_DELETEITEM, static_cast<WPARAM>(col), 0);
  PlaceHeader(h, d);
  // Passing the current offset lets SetScrollX clamp it to the reduced total width.
  SetScrollX(h, d, d->scrollX);
  InvalidateRect(h, nullptr, FALSE);
  UpdateScroll(h, d);
  return TRUE;
}

BOOL GetColumn(LvData* d, int col, LVCOLUMNW* io) {
  if (!io || col < 0 || col >= ColCount(d)) return FALSE;
  const LvColumn& c = d->cols[static_cast<size_t>(col)];
  if (io->mask & LVCF_FMT) io->fmt = c.fmt;
  if (io->mask & LVCF_WIDTH) io->cx = c.cx;
  if (io->mask & LVCF_SUBITEM) io->iSubItem = c.subItem;
  if (io->mask & LVCF_IMAGE) io->iImage = c.image;
  // Title and display order live only in the header control, so they are asked from there; the
  // text goes straight into the caller's buffer.
  if (io->mask & (LVCF_TEXT | LVCF_ORDER)) {
    HDITEMW hi{};
    hi.mask = ((io->mask & LVCF_TEXT) ? HDI_TEXT : 0) | ((io->mask & LVCF_ORDER) ? HDI_ORDER : 0);
    hi.pszText = io->pszText;
    hi.cchTextMax = io->cchTextMax;
    SendMessageW(d->header, HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
    if (io->mask & LVCF_ORDER) io->iOrder = hi.iOrder;
  }
  return TRUE;
}

BOOL SetColumn(HWND h, LvData* d, int col, const LVCOLUMNW* in) {
  if (!in || col < 0 || col >= ColCount(d)) return FALSE;
  LvColumn& c = d->cols[static_cast<size_t>(col)];
  // A new width is not stored here; it only goes to the header with the other fields, as in
  // SetColumnWidth.
  if (in->mask & LVCF_FMT) c.fmt = in->fmt;
  if (in->mask & LVCF_SUBITEM) c.subItem = in->iSubItem;
  if (in->mask & LVCF_IMAGE) c.image = in->iImage;
  HDITEMW hi{};
  ToHeaderItem(in, &hi);
  if (hi.mask & HDI_FORMAT) {
    // keep the sort arrow the header has
    HDITEMW cur{};
    cur.mask = HDI_FORMAT;
    SendMessageW(d->header, HDM_GETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&cur));
    // Setting the format replaces the header's whole value, so the flags a column format can't
    // express are merged back in.
    hi.fmt |= cur.fmt & (HDF_SORTUP | HDF_SORTDOWN | HDF_OWNERDRAW);
  }
  // The mask is empty when only the sub-item number changed, and then the header has nothing to
  // update.
  if (hi.mask) SendMessageW(d->header, HDM_SETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
  InvalidateRect(h, nullptr, FALSE);
  return TRUE;
}

}  // namespace qtui::ctl::listview
