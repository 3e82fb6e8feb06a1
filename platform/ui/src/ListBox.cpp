// The "ListBox" class: single, multiple and extended selection, sorting
// (by text, or through WM_COMPAREITEM for owner-drawn items without
// strings), owner draw with fixed or variable heights (WM_MEASUREITEM,
// WM_DRAWITEM, WM_DELETEITEM), the LB_ messages, LBN_ notifications for
// what the user does, keys (WM_VKEYTOITEM/WM_CHARTOITEM with
// LBS_WANTKEYBOARDINPUT), the wheel and the vertical scroll bar. A change
// repaints only the items it touches.
#include "ControlCommon.h"
#include "ControlsInternal.h"

namespace qtui::ctl {

namespace listbox {

// Runs a list box window from one ListData record attached to it. ListBoxProc sorts messages into
// four handlers: lifetime, painting and focus, input, and the LB_ messages on items and geometry.
// Input ends in UserSelect, which changes the selection, scrolls and notifies the parent, while
// LB_ messages change the same state without a selection notification. Items are laid out
// downwards from the top index, and HeightOf, ItemRect and IndexAt share that layout with
// painting. Code that changes the item count must also refresh the scroll bar, since SetTop does
// so only when the top index moves.
struct Item {
  std::u16string text;
  ULONG_PTR data = 0;
  bool sel = false;
  int height = 0;
};

// State of one window, attached in WM_NCCREATE and detached in WM_NCDESTROY. The caret and the
// items' sel flags are separate: a multiple-selection box can have its caret on an unselected
// item. An index of -1 in cur or anchor means none.
struct ListData {
  std::vector<Item> items;
  int cur = -1;     // the caret (focus) item; the selection of a single-selection box
  int anchor = -1;  // where an extended selection starts
  int top = 0;
  int itemHeight = 0;
  HFONT font = nullptr;
  bool focus = false;
  // True from a button press that can drag until the release or the loss of the capture.
  bool tracking = false;
  int extent = 0;
  int columnWidth = 0;
  bool vbar = false;  // made with WS_VSCROLL: the bar comes and goes with the items
};

bool OwnerDraw(HWND h) { return (StyleOf(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(HWND h) { return !OwnerDraw(h) || (StyleOf(h) & LBS_HASSTRINGS); }
bool Variable(HWND h) { return (StyleOf(h) & LBS_OWNERDRAWVARIABLE) != 0; }
bool Multi(HWND h) { return (StyleOf(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Extended(HWND h) { return (StyleOf(h) & LBS_EXTENDEDSEL) != 0; }
int Count(ListData* d) { return static_cast<int>(d->items.size()); }
bool Valid(ListData* d, int i) { return i >= 0 && i < Count(d); }

// Falls back to the common height for a box without variable heights, an item not yet measured
// (height 0) and an index out of range. The last case lets ItemRect answer for row 0 of an empty
// box.
int HeightOf(HWND h, ListData* d, int i) {
  if (Variable(h) && Valid(d, i) && d->items[static_cast<size_t>(i)].height > 0) return d->items[static_cast<size_t>(i)].height;
  return d->itemHeight;
}

// Counts the rows from the top index that fit whole. With a client height of 100 and rows of 30,
// the loop ends at y = 120 with n = 4, and the cut row is dropped to give 3. A single row taller
// than the box still counts as 1. With no row to count, the common height gives the estimate.
int Visible(HWND h, ListData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  int n = 0, y = 0;
  for (int i = d->top; i < Count(d) && y < rc.bottom; ++i, ++n) y += HeightOf(h, d, i);
  if (y > rc.bottom && n > 1) --n;  // only whole items count
  if (n == 0) n = std::max(1, static_cast<int>(rc.bottom / std::max(1, d->itemHeight)));
  return n;
}

// The number of items shown when the box is full from `top`.
int FullPage(HWND h, ListData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  // Works from the common height alone, so the result does not depend on which items are in view.
  // Both max calls matter: one prevents division by zero, the other keeps a page of at least one
  // row in a very low box.
  return std::max(1, static_cast<int>(rc.bottom / std::max(1, d->itemHeight)));
}

// Gives the row's place relative to the top index, whether or not it is in view. Rows above the
// top get negative coordinates: with top 5 and rows of 20, item 3 starts at -40. Heights are added
// row by row because they may differ.
RECT ItemRect(HWND h, ListData* d, int i) {
  RECT rc;
  GetClientRect(h, &rc);
  int y = 0;
  if (i >= d->top) {
    for (int k = d->top; k < i; ++k) y += HeightOf(h, d, k);
  } else {
    for (int k = i; k < d->top; ++k) y -= HeightOf(h, d, k);
  }
  return RECT{0, y, rc.right, y + HeightOf(h, d, i)};
}

// Rows above the top index are skipped, as is -1, so callers can pass an old caret without
// checking it. No erase is requested because painting fills the row's background itself.
void InvalidateItem(HWND h, ListData* d, int i) {
  if (!Valid(d, i) || i < d->top) return;
  RECT r = ItemRect(h, d, i);
  InvalidateRect(h, &r, FALSE);
}

void UpdateScroll(HWND h, ListData* d) {
  if (!d->vbar) return;
  // The range ends at the last index and the page is a full box, so the largest scroll position is
  // the count less the page. Ten items with a page of 4 give range 0 to 9 and a last position of
  // 6, the same limit that SetTop applies.
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | ((StyleOf(h) & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0u),
                0, Count(d) - 1, static_cast<UINT>(FullPage(h, d)), d->top, 0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void SetTop(HWND h, ListData* d, int top) {
  // Keeps the last page full where there are enough items; a list shorter than a page stays at 0.
  top = std::clamp(top, 0, std::max(0, Count(d) - FullPage(h, d)));
  // Nothing is refreshed when the top stays put, so callers that changed the item count or the box
  // size call UpdateScroll themselves.
  if (top == d->top) return;
  d->top = top;
  InvalidateRect(h, nullptr, FALSE);
  UpdateScroll(h, d);
}

// Scrolls as little as needed: an item above the view becomes the top row, one below it becomes
// the last. With a page of 4, bringing item 9 into view from above sets the top to 6.
void EnsureVisible(HWND h, ListData* d, int i) {
  if (!Valid(d, i)) return;
  if (i < d->top) SetTop(h, d, i);
  else if (i >= d->top + Visible(h, d)) SetTop(h, d, i - FullPage(h, d) + 1);
}

void Notify(HWND h, int code) {
  if (StyleOf(h) & LBS_NOTIFY) NotifyParent(h, code);
}

// Returns a negative, zero or positive order. Items without strings are ordered by the owner
// through WM_COMPAREITEM, which sees their data and indexes; -1 stands for an item not in the list
// yet. With no window to ask, items count as equal, so a sorted insert lands at the end.
int Compare(HWND h, ListData* d, const Item& a, int ia, const Item& b, int ib) {
  if (HasStrings(h)) return CompareNoCase(a.text, b.text);
  COMPAREITEMSTRUCT cis{};
  cis.CtlType = (StyleOf(h) & LBS_COMBOBOX) ? ODT_COMBOBOX : ODT_LISTBOX;
  cis.CtlID = static_cast<UINT>(IdOf(h));
  cis.hwndItem = h;
  cis.itemID1 = static_cast<UINT>(ia);
  cis.itemData1 = a.data;
  cis.itemID2 = static_cast<UINT>(ib);
  cis.itemData2 = b.data;
  HWND p = ReportTo(h);
  return p ? static_cast<int>(SendMessageW(p, WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis))) : 0;
}

// The item must already be in the list, since its data is read from there and its height written
// back. The request starts from the common height, so an owner that doesn't answer leaves that
// value. The minimum of 1 keeps the height distinct from 0, which HeightOf takes as unmeasured.
void Measure(HWND h, ListData* d, int i) {
  if (!Variable(h)) return;
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = (StyleOf(h) & LBS_COMBOBOX) ? ODT_COMBOBOX : ODT_LISTBOX;
  mis.CtlID = static_cast<UINT>(IdOf(h));
  mis.itemID = static_cast<UINT>(i);
  mis.itemHeight = static_cast<UINT>(d->itemHeight);
  mis.itemData = d->items[static_cast<size_t>(i)].data;
  if (HWND p = ReportTo(h)) SendMessageW(p, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  d->items[static_cast<size_t>(i)].height = static_cast<int>(std::max(1u, mis.itemHeight));
}

// Returns the index the item got, or LB_ERR. In a box with strings lParam is the text and the item
// data starts at 0; otherwise lParam itself becomes the data.
int Insert(HWND h, ListData* d, int at, LPCWSTR text, LPARAM lParam, bool sorted) {
  Item it;
  if (HasStrings(h)) {
    if (!text) return LB_ERR;  // no text to keep
    it.text = text;
  } else {
    it.data = static_cast<ULONG_PTR>(lParam);
  }
  if (sorted && (StyleOf(h) & LBS_SORT)) {
    // after the equal items, by binary search
    int lo = 0, hi = Count(d);
    // Treating equal as "go right" finds the end of a run of equals. Inserting B into A, B, B, C:
    // mid 2 is B, so lo becomes 3; mid 3 is C, so hi becomes 3, and the new item goes to index 3.
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (Compare(h, d, d->items[static_cast<size_t>(mid)], mid, it, -1) <= 0) lo = mid + 1;
      else hi = mid;
    }
    at = lo;
  } else if (at < 0 || at > Count(d)) {
    // Only -1 means append; other indexes outside 0 to the count are refused. Appending at exactly
    // the count also works.
    if (at != -1) return LB_ERR;
    at = Count(d);
  }
  d->items.insert(d->items.begin() + at, it);
  // The caret and the anchor stay on the items they were on, which have moved down by one. A value
  // of -1 is below any insert position and is left alone.
  if (d->cur >= at) ++d->cur;
  if (d->anchor >= at) ++d->anchor;
  // Has to come before ItemRect, which needs the new item's height.
  Measure(h, d, at);
  // Every row from the new one down has shifted, so the repaint reaches the bottom of the box. The
  // extra 1 takes in the partly shown row that Visible leaves out.
  if (at < d->top + Visible(h, d) + 1) {
    RECT r = ItemRect(h, d, at), rc;
    GetClientRect(h, &rc);
    r.bottom = rc.bottom;
    InvalidateRect(h, &r, FALSE);
  }
  UpdateScroll(h, d);
  return at;
}

// Removes one item and repairs the caret and anchor; i must be valid. Repainting and the scroll
// bar are left to the caller, so clearing the whole list doesn't refresh them per item. The owner
// hears WM_DELETEITEM while the item is still in the list, so the index and data it receives still
// match.
void DeleteItemAt(HWND h, ListData* d, int i) {
  if (OwnerDraw(h)) {
    DELETEITEMSTRUCT dis{};
    dis.CtlType = (StyleOf(h) & LBS_COMBOBOX) ? ODT_COMBOBOX : ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(IdOf(h));
    dis.itemID = static_cast<UINT>(i);
    dis.hwndItem = h;
    dis.itemData = d->items[static_cast<size_t>(i)].data;
    if (HWND p = ReportTo(h)) SendMessageW(p, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  }
  d->items.erase(d->items.begin() + i);
  // In a multiple-selection box the caret passes to the item that took the deleted one's place, or
  // to the last one. Deleting caret 2 of three items gives min(2, 1) = 1, and deleting the only
  // item gives -1. A single-selection box loses its selection instead.
  if (d->cur == i) d->cur = Multi(h) ? std::min(i, Count(d) - 1) : -1;
  else if (d->cur > i) --d->cur;
  // Runs after the caret is settled, because an anchor that is lost takes the caret's new value.
  if (d->anchor >= Count(d) || d->anchor == i) d->anchor = d->cur;
  else if (d->anchor > i) --d->anchor;
}

// Searches the whole list once, starting after the given index and wrapping round, so that item
// itself is tried last. With five items and a start after 3, the order is 4, 0, 1, 2, 3. An index
// out of range starts at 0. In a box without strings, s is not read as text but compared as a
// value with the item data.
int Find(HWND h, ListData* d, int after, LPCWSTR s, bool exact) {
  int n = Count(d);
  if (n == 0 || !s) return LB_ERR;
  std::u16string key(s);
  int start = (after < -1 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    const Item& it = d->items[static_cast<size_t>(i)];
    if (!HasStrings(h)) {
      if (it.data == reinterpret_cast<ULONG_PTR>(s)) return i;
      continue;
    }
    if (exact ? CompareNoCase(it.text, key) == 0
              : it.text.size() >= key.size() && CompareNoCase(it.text.substr(0, key.size()), key) == 0)
      return i;
  }
  return LB_ERR;
}

void SetItemSel(HWND h, ListData* d, int i, bool on) {
  Item& it = d->items[static_cast<size_t>(i)];
  // Leaving early when nothing changes limits the repaint to rows whose state really flips, even
  // when a caller walks the whole list.
  if (it.sel == on) return;
  it.sel = on;
  InvalidateItem(h, d, i);
}

void SetCaret(HWND h, ListData* d, int i) {
  if (d->cur == i) return;
  int old = d->cur;
  d->cur = i;
  // Both rows are repainted because the focus rectangle leaves one and appears on the other.
  InvalidateItem(h, d, old);
  InvalidateItem(h, d, i);
}

// A single-selection box: its one selected item.
void SelectSingle(HWND h, ListData* d, int i) {
  // An index of -1 matches no item, so it clears the selection and the caret together.
  for (int k = 0; k < Count(d); ++k)
    if (k != i && d->items[static_cast<size_t>(k)].sel) SetItemSel(h, d, k, false);
  if (Valid(d, i)) SetItemSel(h, d, i, true);
  SetCaret(h, d, i);
}

// Both ends are included and may come in either order. Without clearOthers the range is added to
// what is already selected.
void SelectRange(HWND h, ListData* d, int a, int b, bool clearOthers) {
  if (a > b) std::swap(a, b);
  for (int k = 0; k < Count(d); ++k) {
    bool in = k >= a && k <= b;
    if (in) SetItemSel(h, d, k, true);
    else if (clearOthers) SetItemSel(h, d, k, false);
  }
}

// What a click or a key does to the selection.
void UserSelect(HWND h, ListData* d, int i, bool shift, bool ctrl, bool toggle) {
  if (!Valid(d, i) || (StyleOf(h) & LBS_NOSEL)) return;
  // The flags as they were, to tell afterwards whether the selection really changed.
  std::vector<bool> before;
  for (auto& it : d->items) before.push_back(it.sel);
  int oldCur = d->cur;
  if (!Multi(h)) {
    SelectSingle(h, d, i);
  } else if (!Extended(h)) {
    // In a plain multiple-selection box the caret moves without selecting; only a click or the
    // space bar, which pass toggle, flips the item.
    SetCaret(h, d, i);
    if (toggle) SetItemSel(h, d, i, !d->items[static_cast<size_t>(i)].sel);
  } else if (shift) {
    // The anchor stays put while Shift is held, so later ranges turn on the same item: from anchor
    // 2, Shift with item 5 selects 2 to 5, and Shift with item 1 then selects 1 to 2. Ctrl as well
    // keeps the items outside the range.
    if (!Valid(d, d->anchor)) d->anchor = i;
    SelectRange(h, d, d->anchor, i, !ctrl);
    SetCaret(h, d, i);
  } else if (ctrl) {
    if (toggle) SetItemSel(h, d, i, !d->items[static_cast<size_t>(i)].sel);
    // Moving the anchor here makes a later Shift range start from the item last touched with Ctrl.
    d->anchor = i;
    SetCaret(h, d, i);
  } else {
    SelectRange(h, d, i, i, true);
    d->anchor = i;
    SetCaret(h, d, i);
  }
  EnsureVisible(h, d, i);
  bool changed = oldCur != d->cur && !Multi(h);
  // Stops at the first difference. Together with the caret tests, the parent is told when a flag
  // or the caret changed, and selecting the same single item again stays silent.
  for (int k = 0; k < Count(d) && !changed; ++k) changed = before[static_cast<size_t>(k)] != d->items[static_cast<size_t>(k)].sel;
  if (changed || (Multi(h) && oldCur != d->cur)) Notify(h, LBN_SELCHANGE);
}

// Returns -1 only for an empty box. Otherwise a point beyond the items still gets a nearby index
// with `outside` set, which lets a drag scroll the list while a click ignores it. With top 5, a
// point above the box gives item 4; one below the last item gives the last index.
int IndexAt(HWND h, ListData* d, POINT pt, bool* outside) {
  RECT rc;
  GetClientRect(h, &rc);
  *outside = !PtInRect(&rc, pt);
  if (Count(d) == 0) return -1;
  if (pt.y < 0) {
    *outside = true;
    return std::max(0, d->top - 1);
  }
  int y = 0;
  // The walk does not stop at the bottom edge, so a point below the box can name a row not yet in
  // view.
  for (int i = d->top; i < Count(d); ++i) {
    int ht = HeightOf(h, d, i);
    if (pt.y < y + ht) return i;
    y += ht;
  }
  *outside = true;
  return Count(d) - 1;
}

void PaintItem(HWND h, HDC dc, ListData* d, int i, RECT r) {
  const Item& it = d->items[static_cast<size_t>(i)];
  bool focusRect = d->focus && i == d->cur;
  if (OwnerDraw(h)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = (StyleOf(h) & LBS_COMBOBOX) ? ODT_COMBOBOX : ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(IdOf(h));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (it.sel ? ODS_SELECTED : 0) | (focusRect ? ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = it.data;
    // The owner may select objects and change colours in the DC; restoring it keeps those changes
    // out of the next rows.
    int saved = SaveDC(dc);
    if (HWND p = ReportTo(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
    return;
  }
  // The DC is shared by all rows, so the highlight's text colour must be undone before the next
  // one.
  COLORREF text = GetTextColor(dc);
  if (it.sel) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  RECT tr = r;
  tr.left += 2;
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
  UINT dt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ((StyleOf(h) & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0);
  DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &tr, dt);
  SetTextColor(dc, text);
  if (focusRect) DrawFocusRect(dc, &r);
}

void PaintList(HWND h, HDC dc, ListData* d) {
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  // Asked before any row is drawn, since the parent can set the text colour in the DC while
  // answering, and PaintItem starts from that colour.
  HBRUSH br = CtlColor(h, WM_CTLCOLORLISTBOX, dc);
  RECT rc, clip;
  GetClientRect(h, &rc);
  GetClipBox(dc, &clip);
  // Transparent text lets the row's fill or highlight show behind the letters.
  SetBkMode(dc, TRANSPARENT);
  int y = 0;
  for (int i = d->top; i < Count(d) && y < rc.bottom; ++i) {
    RECT r{0, y, rc.right, y + HeightOf(h, d, i)};
    // Advanced before the clip test, so that rows skipped there still take up their space.
    y = r.bottom;
    if (r.bottom <= clip.top || r.top >= clip.bottom) continue;
    if (br) FillRect(dc, &r, br);
    PaintItem(h, dc, d, i, r);
  }
  // Covers the area below the last item, which WM_ERASEBKGND leaves unpainted.
  if (y < rc.bottom && br) {
    RECT rest{0, y, rc.right, rc.bottom};
    FillRect(dc, &rest, br);
  }
  // an empty box still shows where the focus is
  if (Count(d) == 0 && d->focus) {
    RECT r{0, 0, rc.right, d->itemHeight};
    DrawFocusRect(dc, &r);
  }
  RestoreDC(dc, saved);
}

// Turns a key into a target index, then either moves the caret alone or selects through
// UserSelect. Keys without a meaning here, and any key in an empty box, do nothing.
void Key(HWND h, ListData* d, UINT vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int n = Count(d);
  if (n == 0) return;
  int cur = Valid(d, d->cur) ? d->cur : 0;
  int to = -1;
  switch (vk) {
    case VK_UP: case VK_LEFT: to = cur - 1; break;
    // With no caret yet, the first press goes to item 0; adding 1 to the substitute value 0 would
    // skip it.
    case VK_DOWN: case VK_RIGHT: to = Valid(d, d->cur) ? cur + 1 : 0; break;
    // A page step is one row short of a page, so one row stays in view for context: a page of 8
    // moves by 7.
    case VK_PRIOR: to = cur - (FullPage(h, d) - 1); break;
    case VK_NEXT: to = cur + (FullPage(h, d) - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_SPACE:
      // Passing Ctrl as held makes the space bar flip the caret item in an extended box without
      // clearing the others. With Shift, it selects the range from the anchor instead.
      if (Multi(h)) UserSelect(h, d, cur, shift, true, true);
      return;
    default: return;
  }
  to = std::clamp(to, 0, n - 1);
  // Here the keys only move the caret, so the selection is kept and no LBN_SELCHANGE is sent. Ctrl
  // does the same in an extended box, which lets the user reach a distant item and flip it with
  // the space bar.
  if (Multi(h) && !Extended(h)) {
    SetCaret(h, d, to);
    EnsureVisible(h, d, to);
    return;
  }
  if (Extended(h) && ctrl && !shift) {
    SetCaret(h, d, to);
    EnsureVisible(h, d, to);
    return;
  }
  UserSelect(h, d, to, shift, false, false);
}

}  // namespace listbox

namespace listbox {

// Creation, destruction and size.
LRESULT OnLifetime(HWND h, ListData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      // Data is null on entry for this message, so d must be set here before anything uses it.
      d = Attach<ListData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      d->itemHeight = FontHeight(nullptr);
      // Remembered now because the window's WS_VSCROLL bit changes as the scroll bar is shown and
      // hidden.
      d->vbar = (StyleOf(h) & WS_VSCROLL) != 0;
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_CREATE:
      // With fixed heights the owner is asked once, here, for all items; with variable heights
      // Measure asks for each item as it is inserted.
      if (StyleOf(h) & LBS_OWNERDRAWFIXED) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = (StyleOf(h) & LBS_COMBOBOX) ? ODT_COMBOBOX : ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(IdOf(h));
        mis.itemHeight = static_cast<UINT>(d->itemHeight);
        if (HWND p = ReportTo(h)) SendMessageW(p, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        d->itemHeight = static_cast<int>(std::max(1u, mis.itemHeight));
      }
      UpdateScroll(h, d);
      return 0;
    // Items are removed one at a time so that the owner of a drawn box gets WM_DELETEITEM for each
    // and can free its data. This needs d, so it comes before Detach.
    case WM_NCDESTROY:
      while (!d->items.empty()) DeleteItemAt(h, d, Count(d) - 1);
      Detach<ListData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    // Tells a dialog to leave the arrow keys and characters to the box instead of using them for
    // navigation.
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
      // A taller box can show more rows, which lowers the largest allowed top; passing the current
      // top clamps it again. The scroll bar is updated separately since the page changes even when
      // the top doesn't.
      SetTop(h, d, d->top);
      UpdateScroll(h, d);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Painting, the font and focus.
LRESULT OnPaintFontAndFocus(HWND h, ListData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      // Claims the background as erased, which avoids a flash before PaintList fills it.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintList(h, dc, d); });
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      // An owner-drawn box keeps the height its owner gave.
      if (!OwnerDraw(h)) d->itemHeight = FontHeight(d->font);
      UpdateScroll(h, d);
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      d->focus = true;
      InvalidateItem(h, d, d->cur);
      // In an empty box the focus rectangle stands on no item, so InvalidateItem would not repaint
      // it.
      if (Count(d) == 0) InvalidateRect(h, nullptr, FALSE);
      Notify(h, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focus = false;
      InvalidateItem(h, d, d->cur);
      if (Count(d) == 0) InvalidateRect(h, nullptr, FALSE);
      Notify(h, LBN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The mouse, the scroll bar and the keyboard.
LRESULT OnMouseAndKeys(HWND h, ListData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN: {
      if (GetFocus() != h) SetFocus(h);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool outside;
      int i = IndexAt(h, d, pt, &outside);
      // A click on the blank area below the last item takes the focus but leaves the selection
      // alone.
      if (i < 0 || outside) return 0;
      UserSelect(h, d, i, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, true);
      // Single and extended boxes follow a drag; a plain multiple-selection box flips only the
      // item clicked.
      d->tracking = !Multi(h) || Extended(h);
      if (d->tracking) SetCapture(h);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->tracking && GetCapture() == h) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool outside;
        int i = IndexAt(h, d, pt, &outside);
        // `outside` is ignored on purpose here: an index beyond the edge makes UserSelect scroll
        // it into view. An extended box acts as if Shift were held, so the drag stretches the
        // range from the anchor set by the click. Moves within the same row are dropped.
        if (Valid(d, i) && i != d->cur) UserSelect(h, d, i, Extended(h), false, false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->tracking) {
        // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back to this window.
        d->tracking = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      d->tracking = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool outside;
      int i = IndexAt(h, d, pt, &outside);
      if (Valid(d, i) && !outside) Notify(h, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Three rows for each wheel notch, with a positive delta scrolling towards the start: a
      // delta of 120 lowers the top by 3, and -240 raises it by 6.
      int lines = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
      SetTop(h, d, d->top - lines);
      return 0;
    }
    case WM_VSCROLL: {
      std::optional<int> top =
          ScrollTarget(LOWORD(wParam), d->top, 1, FullPage(h, d), Count(d), ThumbPosition(h, SB_VERT, wParam));
      if (top) SetTop(h, d, *top);
      return 0;
    }
    case WM_KEYDOWN: {
      if ((StyleOf(h) & LBS_WANTKEYBOARDINPUT) && ReportTo(h)) {
        // The parent sees the key and the caret index first. An answer of -2 means it did
        // everything, an index of 0 or more selects that item, and -1 falls through to the box's
        // own handling.
        LRESULT r = SendMessageW(ReportTo(h), WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(wParam), static_cast<WORD>(d->cur)),
                                 reinterpret_cast<LPARAM>(h));
        if (r == -2) return 0;
        if (r >= 0) {
          UserSelect(h, d, static_cast<int>(r), false, false, false);
          return 0;
        }
      }
      Key(h, d, static_cast<UINT>(wParam));
      return 0;
    }
    case WM_CHAR: {
      if ((StyleOf(h) & LBS_WANTKEYBOARDINPUT) && ReportTo(h) && !HasStrings(h)) {
        LRESULT r = SendMessageW(ReportTo(h), WM_CHARTOITEM, MAKEWPARAM(static_cast<WORD>(wParam), static_cast<WORD>(d->cur)),
                                 reinterpret_cast<LPARAM>(h));
        if (r >= 0) UserSelect(h, d, static_cast<int>(r), false, false, false);
        return 0;
      }
      // Leaves out control characters such as Enter, Tab and Backspace, which also arrive as
      // WM_CHAR.
      if (!HasStrings(h) || wParam < 0x20) return 0;
      char16_t c = static_cast<char16_t>(wParam);
      // Starting after the caret makes repeated presses of a letter step through the items
      // beginning with it, wrapping at the end.
      int i = Find(h, d, d->cur, std::u16string(1, c).c_str(), false);
      if (i >= 0) UserSelect(h, d, i, false, false, false);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on items and the selection.
LRESULT OnItemsAndSelection(HWND h, ListData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LB_ADDSTRING:
      // lParam goes in twice, as text and as a value; Insert uses the one that fits the box. The
      // -1 appends when the box is not sorted.
      return Insert(h, d, -1, reinterpret_cast<LPCWSTR>(lParam), lParam, true);
    case LB_INSERTSTRING:
      return Insert(h, d, static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), lParam, false);
    case LB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return LB_ERR;
      // Taken before the deletion, while the item's own height is still known.
      RECT r = ItemRect(h, d, i), rc;
      GetClientRect(h, &rc);
      DeleteItemAt(h, d, i);
      if (i >= d->top) {
        r.bottom = rc.bottom;
        InvalidateRect(h, &r, FALSE);
      } else {
        InvalidateRect(h, nullptr, FALSE);
      }
      // A shorter list may not allow the old top any more. UpdateScroll follows in any case, since
      // SetTop does nothing when the top is still valid.
      SetTop(h, d, d->top);
      UpdateScroll(h, d);
      return Count(d);
    }
    case LB_RESETCONTENT:
      while (!d->items.empty()) DeleteItemAt(h, d, Count(d) - 1);
      d->cur = d->anchor = -1;
      d->top = 0;
      InvalidateRect(h, nullptr, FALSE);
      UpdateScroll(h, d);
      return 0;
    case LB_GETCOUNT:
      return Count(d);
    case LB_GETCURSEL:
      // A multiple-selection box reports its caret, selected or not. A single-selection box
      // reports it only if that item is really selected.
      if (Multi(h)) return d->cur;
      return Valid(d, d->cur) && d->items[static_cast<size_t>(d->cur)].sel ? d->cur : LB_ERR;
    case LB_SETCURSEL: {
      if (Multi(h)) return LB_ERR;
      int i = static_cast<int>(wParam);
      if (i == -1) {
        SelectSingle(h, d, -1);
        // LB_ERR is the normal answer to clearing the selection, not a sign of failure.
        return LB_ERR;
      }
      if (!Valid(d, i)) return LB_ERR;
      SelectSingle(h, d, i);
      EnsureVisible(h, d, i);
      return i;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return LB_ERR;
      return d->items[static_cast<size_t>(i)].sel ? 1 : 0;
    }
    case LB_SETSEL: {
      if (!Multi(h)) return LB_ERR;
      // The index is in lParam and the new state in wParam; an index of -1 applies the state to
      // all items.
      int i = static_cast<int>(lParam);
      if (i == -1) {
        for (int k = 0; k < Count(d); ++k) SetItemSel(h, d, k, wParam != 0);
        return 0;
      }
      if (!Valid(d, i)) return LB_ERR;
      SetItemSel(h, d, i, wParam != 0);
      return 0;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!Multi(h)) return LB_ERR;
      int a = msg == LB_SELITEMRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
      int b = msg == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
      // The EX form has no on/off argument: the order of the ends decides, so 2 to 5 selects and 5
      // to 2 clears. It must be read before the swap below.
      bool on = msg == LB_SELITEMRANGE ? wParam != 0 : a <= b;
      if (a > b) std::swap(a, b);
      if (a >= Count(d)) return LB_ERR;
      // A range that starts inside the list is cut to it: with ten items, 7 to 20 becomes 7 to 9.
      b = std::min(b, Count(d) - 1);
      for (int k = std::max(0, a); k <= b; ++k) SetItemSel(h, d, k, on);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!Multi(h)) return LB_ERR;
      int n = 0;
      for (auto& it : d->items) n += it.sel ? 1 : 0;
      return n;
    }
    case LB_GETSELITEMS: {
      if (!Multi(h) || !lParam) return LB_ERR;
      auto* out = reinterpret_cast<LPINT>(lParam);
      // wParam is the room in the caller's array, so at most that many indexes are written.
      int n = 0, max = static_cast<int>(wParam);
      for (int k = 0; k < Count(d) && n < max; ++k)
        if (d->items[static_cast<size_t>(k)].sel) out[n++] = k;
      return n;
    }
    case LB_GETTEXT: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i) || !lParam) return LB_ERR;
      const Item& it = d->items[static_cast<size_t>(i)];
      if (!HasStrings(h)) {
        *reinterpret_cast<ULONG_PTR*>(lParam) = it.data;
        return sizeof(ULONG_PTR);
      }
      // The caller's buffer must hold the text and its terminator, one more than the length that
      // LB_GETTEXTLEN reports.
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      std::copy_n(it.text.data(), it.text.size(), buf);
      buf[it.text.size()] = 0;
      return static_cast<LRESULT>(it.text.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return LB_ERR;
      return HasStrings(h) ? static_cast<LRESULT>(d->items[static_cast<size_t>(i)].text.size()) : sizeof(ULONG_PTR);
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return LB_ERR;
      return static_cast<LRESULT>(d->items[static_cast<size_t>(i)].data);
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return LB_ERR;
      d->items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(h, d, static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      int i = Find(h, d, static_cast<int>(wParam), reinterpret_cast<LPCWSTR>(lParam), false);
      if (i < 0) return LB_ERR;
      // In a multiple-selection box the match joins the selection and the caret stays where it is;
      // otherwise it replaces the selection.
      if (Multi(h)) SetItemSel(h, d, i, true);
      else SelectSingle(h, d, i);
      EnsureVisible(h, d, i);
      return i;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on item rectangles, scrolling and heights.
LRESULT OnGeometry(HWND h, ListData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LB_GETITEMRECT: {
      int i = static_cast<int>(wParam);
      // An empty box accepts index 0 and answers with the place its first item would take.
      if (!lParam || (!Valid(d, i) && !(i == 0 && Count(d) == 0))) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(h, d, i);
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool outside;
      int i = IndexAt(h, d, pt, &outside);
      // The high word 1 marks a point outside the box or its items; an empty box always answers
      // this way.
      if (i < 0) return MAKELRESULT(0, 1);
      return MAKELRESULT(static_cast<WORD>(i), outside ? 1 : 0);
    }
    case LB_GETTOPINDEX:
      return d->top;
    case LB_SETTOPINDEX:
      if (static_cast<int>(wParam) < 0 || (static_cast<int>(wParam) >= Count(d) && Count(d) > 0)) return LB_ERR;
      // The top may end up lower than asked, as SetTop keeps the last page full: with ten items
      // and a page of 4, asking for 8 gives 6.
      SetTop(h, d, static_cast<int>(wParam));
      return 0;
    case LB_SETITEMHEIGHT: {
      int ht = LOWORD(lParam);
      if (ht <= 0 || ht > 255) return LB_ERR;
      // With variable heights only the named item changes; otherwise the height applies to the
      // whole box and the index is not looked at.
      if (Variable(h)) {
        int i = static_cast<int>(wParam);
        if (!Valid(d, i)) return LB_ERR;
        d->items[static_cast<size_t>(i)].height = ht;
      } else {
        d->itemHeight = ht;
      }
      InvalidateRect(h, nullptr, FALSE);
      UpdateScroll(h, d);
      return 0;
    }
    case LB_GETITEMHEIGHT: {
      int i = static_cast<int>(wParam);
      if (Variable(h) && !Valid(d, i)) return LB_ERR;
      return HeightOf(h, d, i);
    }
    case LB_SETCARETINDEX: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return LB_ERR;
      // The caret of a single-selection box is its selection, so moving it selects the item too.
      if (!Multi(h)) SelectSingle(h, d, i);
      else SetCaret(h, d, i);
      EnsureVisible(h, d, i);
      return 0;
    }
    case LB_GETCARETINDEX:
      return d->cur;
    case LB_SETANCHORINDEX:
      if (!Valid(d, static_cast<int>(wParam))) return LB_ERR;
      // Selects nothing by itself; it sets where the next Shift range starts.
      d->anchor = static_cast<int>(wParam);
      return 0;
    case LB_GETANCHORINDEX:
      return d->anchor;
    case LB_SETHORIZONTALEXTENT:
      d->extent = static_cast<int>(wParam);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return d->extent;
    case LB_SETCOLUMNWIDTH:
      d->columnWidth = static_cast<int>(wParam);
      return 0;
    case LB_INITSTORAGE:
      // wParam counts items to come on top of those present. Only room is reserved, and the answer
      // is the total the list can hold without growing.
      d->items.reserve(d->items.size() + wParam);
      return static_cast<LRESULT>(d->items.capacity());
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace listbox

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace listbox;
  auto* d = Data<ListData>(h);
  // Messages can arrive before WM_NCCREATE has attached the data or after WM_NCDESTROY has
  // detached it. The handlers use d unchecked, so this test must stay ahead of the switch.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_NCDESTROY:
    case WM_GETDLGCODE:
    case WM_SIZE:
      return OnLifetime(h, d, msg, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return OnPaintFontAndFocus(h, d, msg, wParam, lParam);
    case WM_GETFONT:
    case WM_ENABLE:
      return CommonControlMessage(h, msg, d->font);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_KEYDOWN:
    case WM_CHAR:
      return OnMouseAndKeys(h, d, msg, wParam, lParam);
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_GETCOUNT:
    case LB_GETCURSEL:
    case LB_SETCURSEL:
    case LB_GETSEL:
    case LB_SETSEL:
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETITEMDATA:
    case LB_SETITEMDATA:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING:
      return OnItemsAndSelection(h, d, msg, wParam, lParam);
    case LB_GETITEMRECT:
    case LB_ITEMFROMPOINT:
    case LB_GETTOPINDEX:
    case LB_SETTOPINDEX:
    case LB_SETITEMHEIGHT:
    case LB_GETITEMHEIGHT:
    case LB_SETCARETINDEX:
    case LB_GETCARETINDEX:
    case LB_SETANCHORINDEX:
    case LB_GETANCHORINDEX:
    case LB_SETHORIZONTALEXTENT:
    case LB_GETHORIZONTALEXTENT:
    case LB_SETCOLUMNWIDTH:
    case LB_INITSTORAGE:
      return OnGeometry(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl
