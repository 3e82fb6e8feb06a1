// The "SysListView32" class: items, sub-items and columns (kept in step with
// the header), selection and focus with LVN_ITEMCHANGING/ITEMCHANGED, check
// boxes as state images, owner data (LVN_GETDISPINFO, LVN_ODCACHEHINT,
// LVN_ODFINDITEM), sorting, label editing with an Edit control, the mouse,
// the keyboard, the wheel and the scroll bars. Painting is in
// ListViewPaint.cpp.
#include "ControlCommon.h"
#include "ListViewInternal.h"

#include "AfxTime.h"
#include "Resources.h"

namespace qtui::ctl {

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);


namespace {

constexpr UINT_PTR kEditTimer = 0x4C5601;
constexpr DWORD kSearchResetMs = 1000;

DWORD St(HWND h) { return StyleOf(h); }
int View(HWND h) { return static_cast<int>(St(h) & LVS_TYPEMASK); }
bool Report(HWND h) { return View(h) == LVS_REPORT; }
int Count(LvData* d) { return d->ownerData ? d->odCount : static_cast<int>(d->items.size()); }
bool Valid(LvData* d, int i) { return i >= 0 && i < Count(d); }
int ColCount(LvData* d) { return static_cast<int>(d->cols.size()); }

LRESULT NotifyLv(HWND h, UINT code, int item, int sub = 0, UINT newState = 0, UINT oldState = 0, UINT changed = 0,
                 LPARAM param = 0, POINT pt = POINT{0, 0}) {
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
  return (GetKeyState(VK_MENU) < 0 ? LVKF_ALT : 0) | (GetKeyState(VK_CONTROL) < 0 ? LVKF_CONTROL : 0) |
         (GetKeyState(VK_SHIFT) < 0 ? LVKF_SHIFT : 0);
}

LRESULT NotifyActivate(HWND h, UINT code, int item, int sub, POINT pt, LvData* d) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.ptAction = pt;
  nm.uKeyFlags = KeyFlags();
  if (Valid(d, item) && !d->ownerData) nm.lParam = d->items[static_cast<size_t>(item)].param;
  return NotifyParent(h, &nm.hdr, code);
}

LPARAM ParamOf(LvData* d, int i) { return (!d->ownerData && Valid(d, i)) ? d->items[static_cast<size_t>(i)].param : 0; }

// ---- geometry ---------------------------------------------------------------------------------------

int HeaderHeight(HWND h, LvData* d) {
  if (!Report(h) || (St(h) & LVS_NOCOLUMNHEADER) || !d->header) return 0;
  RECT r;
  GetWindowRect(d->header, &r);
  return r.bottom - r.top;
}

int ImageW(HIMAGELIST il, int* cy = nullptr) {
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
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  return order;
}

// Left edge of a column, in client coordinates.
int ColumnLeft(LvData* d, int col) {
  int x = -d->scrollX;
  for (int c : Order(d)) {
    if (c == col) return x;
    x += std::max(0, d->cols[static_cast<size_t>(c)].cx);
  }
  return x;
}

struct Cells {
  int w = 0, h = 0, perLine = 1;  // cell size and items per line of the flow
};

int ListColumnWidth(HWND h, LvData* d) {
  if (d->listColW > 0) return d->listColW;
  int w = 0;
  int n = std::min(Count(d), 2000);  // long lists are measured by their first labels
  for (int i = 0; i < n; ++i) w = std::max(w, LvTextWidth(h, d, LvCellText(h, d, i, 0)));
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
    int lines = (bottom + c.h - 1) / std::max(1, c.h);
    RECT rc;
    GetClientRect(h, &rc);
    // items that all fit need no scrolling, whatever lines they fall in
    return bottom <= rc.bottom ? std::min(lines, std::max(1, static_cast<int>(rc.bottom / std::max(1, c.h)))) : lines;
  }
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

}  // namespace

// The whole cell of an item (LVIR_BOUNDS), in client coordinates.
RECT LvBounds(HWND h, LvData* d, int i) {
  if (Report(h)) {
    int y = HeaderHeight(h, d) + (i - d->top) * d->rowH;
    return RECT{-d->scrollX, y, TotalWidth(d) - d->scrollX, y + d->rowH};
  }
  Cells c = CellsOf(h, d);
  int x, y;
  if (Placed(h, d) && Valid(d, i)) {
    const POINT& p = d->items[static_cast<size_t>(i)].pos;
    x = p.x;
    y = p.y - d->top * c.h;
  } else if (View(h) == LVS_LIST) {
    x = (i / c.perLine - d->top) * c.w;
    y = (i % c.perLine) * c.h;
  } else {
    x = (i % c.perLine) * c.w;
    y = (i / c.perLine - d->top) * c.h;
  }
  return RECT{x, y, x + c.w, y + c.h};
}

// Parts of an item: the state icon, the icon and the label.
void LvParts(HWND h, LvData* d, int i, int indent, RECT* state, RECT* icon, RECT* label) {
  RECT b = LvBounds(h, d, i);
  int scy = 0, icy = 0;
  int sw = ImageW(d->il[LVSIL_STATE], &scy);
  if (View(h) == LVS_ICON) {
    int cx = ImageW(d->il[LVSIL_NORMAL], &icy);
    if (cx == 0) cx = icy = 32;
    int ix = (b.left + b.right - cx) / 2;
    *icon = RECT{ix, b.top + 2, ix + cx, b.top + 2 + icy};
    *state = RECT{ix - sw, icon->bottom - scy, ix, icon->bottom};
    *label = RECT{b.left + 2, icon->bottom + 2, b.right - 2, b.bottom - 2};
    return;
  }
  int x = b.left;
  if (Report(h)) x = ColumnLeft(d, 0) + indent * ImageW(d->il[LVSIL_SMALL]);
  int mid = (b.top + b.bottom) / 2;
  *state = RECT{x, mid - scy / 2, x + sw, mid - scy / 2 + scy};
  x += sw;
  int iw = ImageW(d->il[LVSIL_SMALL], &icy);
  *icon = RECT{x, mid - icy / 2, x + iw, mid - icy / 2 + icy};
  x += iw;
  int right = b.right;
  if (Report(h)) right = ColCount(d) > 0 ? ColumnLeft(d, 0) + std::max(0, d->cols[0].cx) : x;
  *label = RECT{x, b.top, std::max(x, right), b.bottom};
}

namespace {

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
  SendMessageW(d->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&lay));
  SetWindowPos(d->header, nullptr, -d->scrollX, 0, std::max(static_cast<int>(rc.right) + d->scrollX, TotalWidth(d) + 200),
               wp.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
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
  si.nMax = std::max(0, lines - 1);
  si.nPage = static_cast<UINT>(page);
  si.nPos = d->top;
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  if (Report(h)) {
    SCROLLINFO hs{sizeof(hs), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, TotalWidth(d) - 1),
                  static_cast<UINT>(std::max(0, static_cast<int>(rc.right))), d->scrollX, 0};
    SetScrollInfo(h, SB_HORZ, &hs, TRUE);
  } else {
    SCROLLINFO hs{sizeof(hs), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 1, 0, 0};
    SetScrollInfo(h, SB_HORZ, &hs, TRUE);
  }
}

void CancelEdit(HWND h, LvData* d, bool accept);

void SetTop(HWND h, LvData* d, int top) {
  top = std::clamp(top, 0, std::max(0, TotalLines(h, d) - LinesPerPage(h, d)));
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
    if (partialOk && line == d->top + page) {
      RECT b = LvBounds(h, d, i), rc;
      GetClientRect(h, &rc);
      if (Report(h) ? b.top < rc.bottom : (View(h) == LVS_LIST ? b.left < rc.right : b.top < rc.bottom)) return;
    }
    SetTop(h, d, line - page + 1);
  }
}

// ---- states -------------------------------------------------------------------------------------------

UINT StateOf(HWND h, LvData* d, int i) {
  if (!Valid(d, i)) return 0;
  if (!d->ownerData) return d->items[static_cast<size_t>(i)].state;
  UINT s = (d->odSel.count(i) ? LVIS_SELECTED : 0) | (d->odFocus == i ? LVIS_FOCUSED : 0);
  if (d->callbackMask & ~static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED)) s |= LvGetShown(h, d, i, false).state;
  return s;
}

int FocusOf(LvData* d) {
  if (d->ownerData) return d->odFocus;
  for (int i = 0; i < Count(d); ++i)
    if (d->items[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
  return -1;
}

int CheckImage(HWND h, LvData* d, int i) { return static_cast<int>((StateOf(h, d, i) & LVIS_STATEIMAGEMASK) >> 12); }

// Changes the state bits of one item with LVN_ITEMCHANGING/ITEMCHANGED; false
// when the parent refuses.
bool SetState(HWND h, LvData* d, int i, UINT state, UINT mask);

// The one focused item; the focus leaves the item that had it.
void MoveFocusFlag(HWND h, LvData* d, int i) {
  int old = FocusOf(d);
  if (old == i) return;
  if (old >= 0) SetState(h, d, old, 0, LVIS_FOCUSED);
}

bool SetState(HWND h, LvData* d, int i, UINT state, UINT mask) {
  if (!Valid(d, i)) return false;
  UINT old = StateOf(h, d, i);
  UINT next = (old & ~mask) | (state & mask);
  if (next == old) return true;
  LPARAM param = ParamOf(d, i);
  if (NotifyLv(h, LVN_ITEMCHANGING, i, 0, next, old, LVIF_STATE, param)) return false;
  if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) MoveFocusFlag(h, d, i);
  if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (St(h) & LVS_SINGLESEL)) {
    if (d->ownerData) {
      std::vector<int> others(d->odSel.begin(), d->odSel.end());
      for (int k : others)
        if (k != i) SetState(h, d, k, 0, LVIS_SELECTED);
    } else {
      for (int k = 0; k < Count(d); ++k)
        if (k != i && (d->items[static_cast<size_t>(k)].state & LVIS_SELECTED)) SetState(h, d, k, 0, LVIS_SELECTED);
    }
  }
  if (!Valid(d, i)) return false;  // the parent deleted it meanwhile
  if (d->ownerData) {
    if (next & LVIS_SELECTED) d->odSel.insert(i);
    else d->odSel.erase(i);
    if (next & LVIS_FOCUSED) d->odFocus = i;
    else if (d->odFocus == i) d->odFocus = -1;
  } else {
    d->items[static_cast<size_t>(i)].state = next;
  }
  InvalidateItem(h, d, i);
  NotifyLv(h, LVN_ITEMCHANGED, i, 0, next, old, LVIF_STATE, param);
  return true;
}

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
    if (d->odSel.empty() || (d->odSel.size() == 1 && keepSel)) return;
    if (NotifyLv(h, LVN_ITEMCHANGING, -1, 0, 0, LVIS_SELECTED, LVIF_STATE)) return;
    for (int k : d->odSel) InvalidateItem(h, d, k);
    d->odSel.clear();
    if (keepSel) d->odSel.insert(keep);
    NotifyLv(h, LVN_ITEMCHANGED, -1, 0, 0, LVIS_SELECTED, LVIF_STATE);
    return;
  }
  for (int k : Selected(d))
    if (k != keep) SetState(h, d, k, 0, LVIS_SELECTED);
}

void SelectRange(HWND h, LvData* d, int a, int b, bool clearOthers) {
  if (a > b) std::swap(a, b);
  a = std::max(a, 0);
  b = std::min(b, Count(d) - 1);
  if (d->ownerData) {
    if (clearOthers) {
      std::vector<int> out;
      for (int k : d->odSel)
        if (k < a || k > b) out.push_back(k);
      for (int k : out) SetState(h, d, k, 0, LVIS_SELECTED);
    }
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
  int next = CheckImage(h, d, i) == 2 ? 1 : 2;
  SetState(h, d, i, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(next)), LVIS_STATEIMAGEMASK);
}

// ---- check-box images ---------------------------------------------------------------------------------------

HIMAGELIST MakeCheckImages() {
  const int n = 16;
  HIMAGELIST il = ImageList_Create(n, n, ILC_COLOR32 | ILC_MASK, 2, 0);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  for (int k = 0; k < 2; ++k) {
    HBITMAP bmp = CreateCompatibleBitmap(screen, n, n);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, n, n};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(mem, &all, magenta);
    DeleteObject(magenta);
    RECT box{2, 2, 15, 15};
    DrawFrameControl(mem, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (k ? DFCS_CHECKED : 0));
    SelectObject(mem, old);
    ImageList_AddMasked(il, bmp, RGB(255, 0, 255));
    DeleteObject(bmp);
  }
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return il;
}

void Measure(HWND h, LvData* d);

void SetExStyle(HWND h, LvData* d, DWORD mask, DWORD style) {
  if (!mask) mask = 0xFFFFFFFF;
  DWORD next = (d->ex & ~mask) | (style & mask);
  DWORD changed = next ^ d->ex;
  d->ex = next;
  if (changed & LVS_EX_CHECKBOXES) {
    if (next & LVS_EX_CHECKBOXES) {
      if (!d->ownState) d->ownState = MakeCheckImages();
      d->il[LVSIL_STATE] = d->ownState;
      if (!d->ownerData)
        for (auto& it : d->items)
          if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
    } else if (d->il[LVSIL_STATE] == d->ownState) {
      d->il[LVSIL_STATE] = nullptr;
      if (!d->ownerData)
        for (auto& it : d->items) it.state &= ~static_cast<UINT>(LVIS_STATEIMAGEMASK);
    }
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
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, PaintFont(d->font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  DeleteDC(dc);
  d->textH = std::max(8, static_cast<int>(tm.tmHeight));
  int scy = 0, icy = 0;
  ImageW(d->il[LVSIL_STATE], &scy);
  ImageW(d->il[LVSIL_SMALL], &icy);
  d->rowH = std::max({d->textH + 4, scy + 1, icy + 1});
  if ((St(h) & LVS_OWNERDRAWFIXED) && Report(h)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTVIEW;
    mis.CtlID = static_cast<UINT>(IdOf(h));
    mis.itemHeight = static_cast<UINT>(d->rowH);
    if (HWND p = GetParent(h)) SendMessageW(p, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    d->rowH = std::clamp(static_cast<int>(mis.itemHeight), 1, 1000);
  }
  if (d->header) SendMessageW(d->header, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
  PlaceHeader(h, d);
  SetTop(h, d, d->top);
  UpdateScroll(h, d);
  InvalidateRect(h, nullptr, FALSE);
}

int AutoWidth(HWND h, LvData* d, int col, bool useHeader) {
  int w = 0;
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
    int hw = LvTextWidth(h, d, buf) + 14 + ((hi.fmt & (HDF_SORTUP | HDF_SORTDOWN)) ? 16 : 0);
    w = std::max(w, hw);
    // the last column fills the rest of the client area
    std::vector<int> order = Order(d);
    if (!order.empty() && order.back() == col) {
      RECT rc;
      GetClientRect(h, &rc);
      int left = ColumnLeft(d, col) + d->scrollX;
      w = std::max(w, static_cast<int>(rc.right) - left);
    }
  }
  return w;
}

BOOL SetColumnWidth(HWND h, LvData* d, int col, int cx) {
  if (View(h) == LVS_LIST) {
    if (cx < 0) cx = 0;
    d->listColW = cx;
    InvalidateRect(h, nullptr, FALSE);
    UpdateScroll(h, d);
    return TRUE;
  }
  if (col < 0 || col >= ColCount(d)) return FALSE;
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) cx = AutoWidth(h, d, col, cx == LVSCW_AUTOSIZE_USEHEADER);
  HDITEMW hi{};
  hi.mask = HDI_WIDTH;
  hi.cxy = std::max(0, cx);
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
  SetScrollX(h, d, std::min(d->scrollX, std::max(0, TotalWidth(d) - static_cast<int>(rc.right))));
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
  if (*flags) return -1;
  int i = -1;
  if (Report(h)) {
    int hh = HeaderHeight(h, d);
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
      if (row < c.perLine) i = (d->top + col) * c.perLine + row;
    } else if (col < c.perLine) {
      i = (d->top + row) * c.perLine + col;
    }
  }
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
    for (int c : Order(d)) {
      int l = ColumnLeft(d, c);
      if (pt.x >= l && pt.x < l + std::max(0, d->cols[static_cast<size_t>(c)].cx)) *sub = c;
    }
  } else if (sub) {
    *sub = 0;
  }
  if (pt.x >= s.left && pt.x < s.right && pt.y >= s.top && pt.y < s.bottom && d->il[LVSIL_STATE]) *flags = LVHT_ONITEMSTATEICON;
  else if (pt.x >= ic.left && pt.x < ic.right && (Report(h) || (pt.y >= ic.top && pt.y < ic.bottom)) && ic.right > ic.left)
    *flags = LVHT_ONITEMICON;
  else if (pt.x >= lb.left && pt.x < lb.right && pt.y >= lb.top && pt.y < lb.bottom) *flags = LVHT_ONITEMLABEL;
  else if (Report(h) && (d->ex & LVS_EX_FULLROWSELECT)) *flags = LVHT_ONITEMLABEL;
  else if (!Report(h)) *flags = LVHT_ONITEMLABEL;
  else {
    *flags = LVHT_NOWHERE;
    return sub ? i : -1;  // a sub-item of the row: found by LVM_SUBITEMHITTEST only
  }
  return i;
}

// ---- items -------------------------------------------------------------------------------------------------

void CopyText(const std::u16string& s, LPWSTR out, int cch) {
  if (!out || cch <= 0 || out == LPSTR_TEXTCALLBACKW) return;
  size_t n = std::min(s.size(), static_cast<size_t>(cch - 1));
  std::copy_n(s.data(), n, out);
  out[n] = 0;
}

int CompareNoCase(const std::u16string& a, const std::u16string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    char16_t x = a[k], y = b[k];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void SetCell(LvItem& it, int col, LPCWSTR text) {
  if (static_cast<int>(it.cells.size()) <= col) it.cells.resize(static_cast<size_t>(col) + 1);
  LvCell& c = it.cells[static_cast<size_t>(col)];
  c.callback = text == LPSTR_TEXTCALLBACKW;
  c.text = (text && !c.callback) ? std::u16string(text) : std::u16string();
}

// Index shifts after inserting (delta 1) or deleting (delta -1) item at.
void ShiftIndex(int& idx, int at, int delta) {
  if (idx < 0) return;
  if (delta > 0 && idx >= at) ++idx;
  else if (delta < 0) {
    if (idx == at) idx = -1;
    else if (idx > at) --idx;
  }
}

// Icon views with placed items: the first cell of the flow no item stands in.
POINT FreeSlot(HWND h, LvData* d) {
  Cells c = CellsOf(h, d);
  std::set<std::pair<LONG, LONG>> taken;
  for (const LvItem& it : d->items) taken.insert({it.pos.x, it.pos.y});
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
    for (int k = 0; k < Count(d); ++k) d->items[static_cast<size_t>(k)].pos = FlowPos(c, k);
    d->placed = true;
  }
  d->items[static_cast<size_t>(i)].pos = p;
  InvalidateRect(h, nullptr, FALSE);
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
    if (along <= 0) continue;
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
  it.cells.resize(std::max<size_t>(1, d->cols.size()));
  if (in->mask & LVIF_TEXT) SetCell(it, 0, in->pszText);
  if (in->mask & LVIF_IMAGE) it.image = in->iImage;
  if (in->mask & LVIF_PARAM) it.param = in->lParam;
  if (in->mask & LVIF_INDENT) it.indent = std::max(0, in->iIndent);
  UINT state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask) : 0;
  if ((d->ex & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
  it.state = state & ~static_cast<UINT>(LVIS_FOCUSED | LVIS_SELECTED);
  int at = std::min(in->iItem, Count(d));
  if (St(h) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    bool desc = (St(h) & LVS_SORTDESCENDING) != 0;
    at = 0;
    while (at < Count(d)) {
      int c = CompareNoCase(d->items[static_cast<size_t>(at)].cells[0].text, it.cells[0].text);
      if (desc ? c < 0 : c > 0) break;
      ++at;
    }
  }
  if (Placed(h, d)) it.pos = FreeSlot(h, d);
  d->items.insert(d->items.begin() + at, std::move(it));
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
  SetTop(h, d, d->top);
  InvalidateRect(h, nullptr, FALSE);
  UpdateScroll(h, d);
}

BOOL DeleteItem(HWND h, LvData* d, int i) {
  if (!Valid(d, i)) return FALSE;
  if (d->edit && d->editItem == i) CancelEdit(h, d, false);
  NotifyLv(h, LVN_DELETEITEM, i, 0, 0, 0, 0, ParamOf(d, i));
  if (!Valid(d, i)) return FALSE;
  if (d->ownerData) {
    std::set<int> next;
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
    bool quiet = NotifyLv(h, LVN_DELETEALLITEMS, -1) != 0;
    if (!quiet && !d->ownerData)
      for (int i = 0; i < Count(d); ++i) NotifyLv(h, LVN_DELETEITEM, i, 0, 0, 0, 0, d->items[static_cast<size_t>(i)].param);
  }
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
  if (!io || !Valid(d, io->iItem) || io->iSubItem < 0 || (io->iSubItem > 0 && io->iSubItem >= ColCount(d))) return FALSE;
  int i = io->iItem;
  if (d->ownerData) {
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
    const LvCell* c = static_cast<size_t>(io->iSubItem) < it.cells.size() ? &it.cells[static_cast<size_t>(io->iSubItem)] : nullptr;
    if (c && c->callback) CopyText(LvCellText(h, d, i, io->iSubItem), io->pszText, io->cchTextMax);
    else CopyText(c ? c->text : std::u16string(), io->pszText, io->cchTextMax);
  }
  if (io->mask & LVIF_IMAGE) {
    if (io->iSubItem == 0) io->iImage = it.image;
    else io->iImage = static_cast<size_t>(io->iSubItem) < it.cells.size() ? it.cells[static_cast<size_t>(io->iSubItem)].image : I_IMAGENONE;
  }
  if (io->mask & LVIF_PARAM) io->lParam = it.param;
  if (io->mask & LVIF_INDENT) io->iIndent = it.indent;
  if (io->mask & LVIF_STATE) io->state = it.state & io->stateMask;
  return TRUE;
}

BOOL SetItem(HWND h, LvData* d, const LVITEMW* in) {
  if (!in || !Valid(d, in->iItem) || in->iSubItem < 0 || (in->iSubItem > 0 && in->iSubItem >= ColCount(d))) return FALSE;
  int i = in->iItem;
  if (d->ownerData) {
    if ((in->mask & ~static_cast<UINT>(LVIF_STATE)) != 0) return FALSE;
    return SetState(h, d, i, in->state, in->stateMask) ? TRUE : FALSE;
  }
  UINT changed = in->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
  if (changed) {
    LvItem& it = d->items[static_cast<size_t>(i)];
    if (NotifyLv(h, LVN_ITEMCHANGING, i, in->iSubItem, it.state, it.state, changed, it.param)) return FALSE;
    if (!Valid(d, i)) return FALSE;
    LvItem& cur = d->items[static_cast<size_t>(i)];
    if (in->mask & LVIF_TEXT) SetCell(cur, in->iSubItem, in->pszText);
    if (in->mask & LVIF_IMAGE) {
      if (in->iSubItem == 0) cur.image = in->iImage;
      else {
        if (cur.cells.size() <= static_cast<size_t>(in->iSubItem)) cur.cells.resize(static_cast<size_t>(in->iSubItem) + 1);
        cur.cells[static_cast<size_t>(in->iSubItem)].image = in->iImage;
      }
    }
    if (in->mask & LVIF_PARAM) cur.param = in->lParam;
    if (in->mask & LVIF_INDENT) cur.indent = std::max(0, in->iIndent);
    InvalidateItem(h, d, i);
    NotifyLv(h, LVN_ITEMCHANGED, i, in->iSubItem, cur.state, cur.state, changed, cur.param);
  }
  if ((in->mask & LVIF_STATE) && !SetState(h, d, i, in->state, in->stateMask)) return FALSE;
  return TRUE;
}

int GetNext(HWND h, LvData* d, int start, UINT flags) {
  int n = Count(d);
  if (start < -1 || start >= n) return -1;
  if (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) {
    if (start < 0) return -1;
    if (Placed(h, d)) {
      UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
      int dx = (flags & LVNI_TOLEFT) ? -1 : (flags & LVNI_TORIGHT) ? 1 : 0;
      int dy = dx ? 0 : (flags & LVNI_ABOVE) ? -1 : 1;
      for (int i = Neighbour(h, d, start, dx, dy); i >= 0; i = Neighbour(h, d, i, dx, dy))
        if ((StateOf(h, d, i) & want) == want) return i;
      return -1;
    }
    int step = 1;
    if (Report(h)) step = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) ? -1 : 1;
    else {
      int per = CellsOf(h, d).perLine;
      bool list = View(h) == LVS_LIST;
      if (flags & LVNI_ABOVE) step = list ? -1 : -per;
      else if (flags & LVNI_BELOW) step = list ? 1 : per;
      else if (flags & LVNI_TOLEFT) step = list ? -per : -1;
      else step = list ? per : 1;
    }
    if (Report(h) && (flags & (LVNI_TOLEFT | LVNI_TORIGHT))) return -1;
    UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
    for (int i = start + step; i >= 0 && i < n; i += step)
      if ((StateOf(h, d, i) & want) == want) return i;
    return -1;
  }
  UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
  if (d->ownerData && want == LVNI_SELECTED) {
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
    nm.iStart = start + 1;
    nm.lvfi = *fi;
    return static_cast<int>(NotifyParent(h, &nm.hdr, LVN_ODFINDITEMW));
  }
  if (n == 0 || start < -1) return -1;
  std::u16string key = (fi->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) && fi->psz ? std::u16string(fi->psz) : u"";
  int from = start + 1;
  int span = (fi->flags & LVFI_WRAP) ? n : n - std::min(from, n);
  for (int k = 0; k < span; ++k) {
    int i = (from + k) % n;
    const LvItem& it = d->items[static_cast<size_t>(i)];
    if (fi->flags & LVFI_PARAM) {
      if (it.param == fi->lParam) return i;
      continue;
    }
    if (!(fi->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) || !fi->psz) continue;
    std::u16string text = LvCellText(h, d, i, 0);
    if (fi->flags & (LVFI_PARTIAL | LVFI_SUBSTRING)) {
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
  std::vector<int> tmp(v.size());
  for (size_t width = 1; width < v.size(); width *= 2) {
    for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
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
  std::vector<int> perm(d->items.size());
  for (size_t k = 0; k < perm.size(); ++k) perm[k] = static_cast<int>(k);
  size_t n = d->items.size();
  SafeSort(perm, [&](int a, int b) {
    if (d->items.size() != n) return false;  // the callback changed the list: keep the order
    LPARAM x = byIndex ? a : d->items[static_cast<size_t>(a)].param;
    LPARAM y = byIndex ? b : d->items[static_cast<size_t>(b)].param;
    return fn(x, y, data) < 0;
  });
  if (d->items.size() != n) return FALSE;
  std::vector<LvItem> next;
  next.reserve(n);
  std::vector<int> where(n);
  for (size_t k = 0; k < n; ++k) {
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
    hi->fmt = (in->fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING | ((in->fmt & LVCFMT_IMAGE) ? HDF_IMAGE : 0) |
              ((in->fmt & LVCFMT_BITMAP_ON_RIGHT) ? HDF_BITMAP_ON_RIGHT : 0);
  }
  if (in->mask & LVCF_WIDTH) {
    hi->mask |= HDI_WIDTH;
    hi->cxy = std::max(0, in->cx);
  }
  if (in->mask & LVCF_TEXT) {
    hi->mask |= HDI_TEXT;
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
  if (ColCount(d) > 1)
    for (auto& it : d->items)
      if (it.cells.size() >= static_cast<size_t>(at)) it.cells.insert(it.cells.begin() + at, LvCell{});
  HDITEMW hi{};
  ToHeaderItem(in, &hi);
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
    if (it.cells.empty()) it.cells.resize(1);
  }
  SendMessageW(d->header, HDM_DELETEITEM, static_cast<WPARAM>(col), 0);
  PlaceHeader(h, d);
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
    hi.fmt |= cur.fmt & (HDF_SORTUP | HDF_SORTDOWN | HDF_OWNERDRAW);
  }
  if (hi.mask) SendMessageW(d->header, HDM_SETITEMW, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
  InvalidateRect(h, nullptr, FALSE);
  return TRUE;
}

// ---- label editing ----------------------------------------------------------------------------------------------

LRESULT CALLBACK EditSubclass(HWND e, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = GetParent(e);
  LvData* d = h ? Data<LvData>(h) : nullptr;
  WNDPROC old = d && d->edit == e ? d->editProc : nullptr;
  if (!old) return DefWindowProcW(e, msg, wParam, lParam);
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | CallWindowProcW(old, e, msg, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        CancelEdit(h, d, wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
      break;
    case WM_KILLFOCUS: {
      LRESULT r = CallWindowProcW(old, e, msg, wParam, lParam);
      if (!d->editEnding) CancelEdit(h, d, true);
      return r;
    }
    default:
      break;
  }
  return CallWindowProcW(old, e, msg, wParam, lParam);
}

HWND StartEdit(HWND h, LvData* d, int i) {
  if (d->edit) CancelEdit(h, d, true);
  if (!Valid(d, i)) return nullptr;
  if (GetFocus() != h) SetFocus(h);
  EnsureVisible(h, d, i, false);
  int indent = d->ownerData ? 0 : d->items[static_cast<size_t>(i)].indent;
  RECT s, ic, lb;
  LvParts(h, d, i, indent, &s, &ic, &lb);
  std::u16string text = LvCellText(h, d, i, 0);
  if (!Report(h)) {
    lb.right = std::max(static_cast<int>(lb.right), static_cast<int>(lb.left) + LvTextWidth(h, d, text) + 16);
  }
  HWND e = CreateWindowExW(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, lb.left, lb.top,
                           std::max(20, static_cast<int>(lb.right - lb.left)), lb.bottom - lb.top, h, nullptr, nullptr,
                           nullptr);
  if (!e) return nullptr;
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
  d->edit = e;
  d->editItem = i;
  d->editEnding = false;
  d->editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditSubclass)));
  NMLVDISPINFOW di{};
  di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  di.item.iItem = i;
  std::u16string buf = text;
  di.item.pszText = buf.data();
  di.item.cchTextMax = static_cast<int>(buf.size()) + 1;
  di.item.lParam = ParamOf(d, i);
  di.item.state = StateOf(h, d, i);
  if (NotifyParent(h, &di.hdr, LVN_BEGINLABELEDITW) || d->edit != e) {
    // refused
    if (d->edit == e) {
      d->edit = nullptr;
      d->editItem = -1;
    }
    // the edit's own procedure sees it go, and frees its state
    if (IsWindow(e) && d->editProc) SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d->editProc));
    d->editProc = nullptr;
    if (IsWindow(e)) DestroyWindow(e);
    return nullptr;
  }
  ShowWindow(e, SW_SHOW);
  SendMessageW(e, EM_SETSEL, 0, -1);
  SetFocus(e);
  return e;
}

// Ends label editing: LVN_ENDLABELEDIT with the new text (none when
// cancelled); the text is kept when the parent answers TRUE.
void CancelEdit(HWND h, LvData* d, bool accept) {
  if (!d->edit || d->editEnding) return;
  d->editEnding = true;
  HWND e = d->edit;
  int i = d->editItem;
  std::u16string text = WindowText(e);
  NMLVDISPINFOW di{};
  di.item.mask = LVIF_PARAM;
  di.item.iItem = i;
  di.item.lParam = ParamOf(d, i);
  if (accept) {
    di.item.mask |= LVIF_TEXT;
    di.item.pszText = text.data();
    di.item.cchTextMax = static_cast<int>(text.size()) + 1;
  }
  bool hadFocus = GetFocus() == e;
  LRESULT keep = NotifyParent(h, &di.hdr, LVN_ENDLABELEDITW);
  if (accept && keep && Valid(d, i) && !d->ownerData && !d->items[static_cast<size_t>(i)].cells.empty() &&
      !d->items[static_cast<size_t>(i)].cells[0].callback) {
    LVITEMW it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = text.data();
    SetItem(h, d, &it);
  }
  d->edit = nullptr;
  d->editItem = -1;
  if (IsWindow(e)) {
    SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d->editProc));
    if (hadFocus) SetFocus(h);
    DestroyWindow(e);
  }
  d->editProc = nullptr;
  d->editEnding = false;
  InvalidateItem(h, d, i);
}

// ---- user selection -------------------------------------------------------------------------------------------

// What a click or a navigation key does to the selection.
void UserSelect(HWND h, LvData* d, int i, bool shift, bool ctrl, bool toggle) {
  if (!Valid(d, i)) return;
  bool single = (St(h) & LVS_SINGLESEL) != 0;
  if (single || (!shift && !ctrl)) {
    DeselectAll(h, d, i);
    SetState(h, d, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    d->mark = i;
  } else if (shift) {
    if (!Valid(d, d->mark)) d->mark = FocusOf(d) >= 0 ? FocusOf(d) : i;
    SelectRange(h, d, d->mark, i, !ctrl);
    SetState(h, d, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    if (toggle) {
      UINT s = StateOf(h, d, i);
      SetState(h, d, i, ((s & LVIS_SELECTED) ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
      SetState(h, d, i, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    d->mark = i;
  }
  EnsureVisible(h, d, i, false);
}

int TypeAhead(HWND h, LvData* d, char16_t c) {
  DWORD now = GetTickCount();
  if (d->search.empty() || now - d->searchTick > kSearchResetMs) d->search.clear();
  d->searchTick = now;
  bool same = !d->search.empty() && d->search.find_first_not_of(c) == std::u16string::npos;
  d->search.push_back(c);
  int from = FocusOf(d);
  LVFINDINFOW fi{};
  fi.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
  // the same letter again steps through the items that start with it
  std::u16string key = same ? std::u16string(1, c) : d->search;
  fi.psz = key.c_str();
  int start = (d->search.size() == 1 || same) ? from : from - 1;
  return FindItem(h, d, start, &fi);
}

void KeyDown(HWND h, LvData* d, UINT vk) {
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  NotifyParent(h, &kd.hdr, LVN_KEYDOWN);
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int n = Count(d);
  int cur = FocusOf(d);
  int page = LinesPerPage(h, d);
  int per = Report(h) ? 1 : CellsOf(h, d).perLine;
  bool list = View(h) == LVS_LIST;
  int to = -1;
  if (Placed(h, d) && Valid(d, cur) && (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT)) {
    to = Neighbour(h, d, cur, vk == VK_LEFT ? -1 : vk == VK_RIGHT ? 1 : 0, vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : 0);
    if (to < 0) return;
    vk = 0;
  }
  switch (vk) {
    case 0: break;
    case VK_UP: to = cur < 0 ? 0 : cur - (Report(h) || list ? 1 : per); break;
    case VK_DOWN: to = cur < 0 ? 0 : cur + (Report(h) || list ? 1 : per); break;
    case VK_LEFT:
      if (Report(h)) { SetScrollX(h, d, d->scrollX - 16); return; }
      to = cur < 0 ? 0 : cur - (list ? per : 1);
      break;
    case VK_RIGHT:
      if (Report(h)) { SetScrollX(h, d, d->scrollX + 16); return; }
      to = cur < 0 ? 0 : cur + (list ? per : 1);
      break;
    case VK_PRIOR:
      if (Report(h)) to = (cur <= d->top) ? cur - (page - 1) : d->top;
      else to = cur - page * per;
      break;
    case VK_NEXT:
      if (Report(h)) to = (cur >= d->top + page - 1) ? cur + (page - 1) : d->top + page - 1;
      else to = cur + page * per;
      break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_SPACE:
      if (!Valid(d, cur)) return;
      if (ctrl && !(St(h) & LVS_SINGLESEL)) UserSelect(h, d, cur, false, true, true);
      else if (d->ex & LVS_EX_CHECKBOXES) ToggleCheck(h, d, cur);
      else if (!(StateOf(h, d, cur) & LVIS_SELECTED)) UserSelect(h, d, cur, shift, false, false);
      return;
    case VK_RETURN: {
      NMHDR nm{};
      NotifyParent(h, &nm, NM_RETURN);
      if (Valid(d, cur)) NotifyActivate(h, LVN_ITEMACTIVATE, cur, 0, POINT{0, 0}, d);
      return;
    }
    case VK_F2:
      if ((St(h) & LVS_EDITLABELS) && Valid(d, cur)) StartEdit(h, d, cur);
      return;
    default:
      return;
  }
  if (n == 0) return;
  to = std::clamp(to, 0, n - 1);
  if (ctrl && !shift && !(St(h) & LVS_SINGLESEL)) {
    SetState(h, d, to, LVIS_FOCUSED, LVIS_FOCUSED);
    EnsureVisible(h, d, to, false);
    return;
  }
  UserSelect(h, d, to, shift, ctrl, false);
}

void MouseDown(HWND h, LvData* d, POINT pt, WPARAM keys, bool right, bool dbl) {
  if (d->edit) CancelEdit(h, d, true);
  KillTimer(h, kEditTimer);
  bool hadFocus = GetFocus() == h;
  if (!hadFocus) SetFocus(h);
  UINT flags;
  int sub;
  int i = HitTest(h, d, pt, &flags, &sub);
  if (!(flags & LVHT_ONITEM)) i = -1;
  bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  d->pendingEdit = -1;
  if (dbl) {
    if (i >= 0 && (flags & LVHT_ONITEMSTATEICON) && !right) ToggleCheck(h, d, i);
    NotifyActivate(h, right ? NM_RDBLCLK : NM_DBLCLK, i, sub, pt, d);
    if (i >= 0 && !right) NotifyActivate(h, LVN_ITEMACTIVATE, i, sub, pt, d);
    return;
  }
  if (i < 0) {
    if (!shift && !ctrl) DeselectAll(h, d, -1);
  } else if ((flags & LVHT_ONITEMSTATEICON) && !right && (d->ex & LVS_EX_CHECKBOXES)) {
    ToggleCheck(h, d, i);
  } else if (right) {
    if (!(StateOf(h, d, i) & LVIS_SELECTED)) UserSelect(h, d, i, false, false, false);
    else SetState(h, d, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    UINT s = StateOf(h, d, i);
    bool wasSoleFocused = hadFocus && (s & LVIS_SELECTED) && (s & LVIS_FOCUSED) && !shift && !ctrl;
    if (wasSoleFocused && (St(h) & LVS_EDITLABELS) && (flags & LVHT_ONITEMLABEL) && (Report(h) ? sub == 0 : true))
      d->pendingEdit = i;
    // a press on a selected item keeps the others for a drag; the release narrows it
    if (!(wasSoleFocused && Selected(d).size() > 1)) UserSelect(h, d, i, shift, ctrl, true);
  }
  d->downAt = pt;
  d->downItem = i;
  d->dragging = false;
  if (right) d->rDown = true;
  else d->lDown = true;
  SetCapture(h);
}

void MouseUp(HWND h, LvData* d, POINT pt, bool right) {
  bool wasDown = right ? d->rDown : d->lDown;
  d->lDown = d->rDown = false;
  if (GetCapture() == h) ReleaseCapture();
  if (!wasDown) return;
  if (d->dragging) {
    d->dragging = false;
    return;
  }
  UINT flags;
  int sub;
  int i = HitTest(h, d, d->downAt, &flags, &sub);
  if (!(flags & LVHT_ONITEM)) i = -1;
  if (!right && i >= 0 && Selected(d).size() > 1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
      !(flags & LVHT_ONITEMSTATEICON))
    UserSelect(h, d, i, false, false, false);
  NotifyActivate(h, right ? NM_RCLICK : NM_CLICK, i, sub, pt, d);
  if (!right && d->pendingEdit >= 0 && d->pendingEdit == i && IsWindow(h))
    SetTimer(h, kEditTimer, GetDoubleClickTime(), nullptr);
  else
    d->pendingEdit = -1;
}

// A cell's tool rectangle and the one its text is drawn in (sub 0: the label).
void TipRects(HWND h, LvData* d, int i, int sub, RECT* tool, RECT* text) {
  int indent = d->ownerData ? 0 : d->items[static_cast<size_t>(i)].indent;
  RECT st, ic, lb;
  LvParts(h, d, i, indent, &st, &ic, &lb);
  *tool = lb;
  *text = RECT{lb.left + 2, lb.top, lb.right - 2, lb.bottom};
  if (Report(h) && sub > 0) {
    RECT b = LvBounds(h, d, i);
    int left = ColumnLeft(d, sub);
    *tool = RECT{left, b.top, left + std::max(0, d->cols[static_cast<size_t>(sub)].cx), b.bottom};
    *text = RECT{tool->left + 6, b.top, tool->right - 6, b.bottom};
  }
}

// The cell under a point that may show a tip.
bool TipCell(HWND h, LvData* d, POINT pt, int* item, int* sub, RECT* tool) {
  UINT flags = 0;
  int s = -1;
  int i = HitTest(h, d, pt, &flags, &s);
  if (!Valid(d, i)) return false;
  if (!Report(h)) s = 0;
  if (s < 0 || (Report(h) && s >= ColCount(d))) return false;
  if (s == 0 && !(flags & LVHT_ONITEMLABEL)) return false;
  RECT text;
  TipRects(h, d, i, s, tool, &text);
  if (!PtInRect(tool, pt)) return false;
  *item = i;
  *sub = s;
  return true;
}

void TipTrack(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (d->edit) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  int i, s;
  RECT tool;
  if (!TipCell(h, d, pt, &i, &s, &tool)) {
    d->tips.Track(h, -1, RECT{}, msg, wParam, lParam);
    return;
  }
  d->tips.Track(h, static_cast<intptr_t>(i) * 256 + s, tool, msg, wParam, lParam);
}

// The tip's text: a text cut short in full, over itself; with
// LVS_EX_INFOTIP what the parent answers to LVN_GETINFOTIP.
void TipText(HWND h, LvData* d, NMHDR* nm) {
  intptr_t key = d->tips.Key();
  int i = static_cast<int>(key / 256), s = static_cast<int>(key % 256);
  std::u16string shown;
  RECT text{}, tool{};
  bool inPlace = false;
  if (key >= 0 && Valid(d, i) && (s == 0 || (Report(h) && s < ColCount(d)))) {
    std::u16string full = LvCellText(h, d, i, s);
    TipRects(h, d, i, s, &tool, &text);
    bool cut = View(h) != LVS_ICON && LvTextWidth(h, d, full) > text.right - text.left;
    if (d->ex & LVS_EX_INFOTIP) {
      std::vector<WCHAR> buf(1024, 0);
      if (cut) std::copy_n(full.data(), std::min<size_t>(full.size(), buf.size() - 1), buf.data());
      NMLVGETINFOTIPW it{};
      it.dwFlags = cut ? 0 : LVGIT_UNFOLDED;
      it.pszText = buf.data();
      it.cchTextMax = static_cast<int>(buf.size());
      it.iItem = i;
      it.iSubItem = s;
      it.lParam = ParamOf(d, i);
      NotifyParent(h, &it.hdr, LVN_GETINFOTIPW);
      buf.back() = 0;
      shown = buf.data();
    } else if (cut) {
      shown = full;
      inPlace = true;
    }
  }
  d->tips.Answer(nm, shown, inPlace ? &text : nullptr);
}

void MouseMove(HWND h, LvData* d, POINT pt) {
  if (!(d->lDown || d->rDown) || d->dragging) return;
  if (std::abs(pt.x - d->downAt.x) <= GetSystemMetrics(SM_CXDRAG) &&
      std::abs(pt.y - d->downAt.y) <= GetSystemMetrics(SM_CYDRAG))
    return;
  d->dragging = true;
  d->pendingEdit = -1;
  if (Valid(d, d->downItem)) {
    bool right = d->rDown;
    if (GetCapture() == h) ReleaseCapture();
    d->lDown = d->rDown = false;
    NotifyLv(h, right ? LVN_BEGINRDRAG : LVN_BEGINDRAG, d->downItem, 0, 0, 0, 0, ParamOf(d, d->downItem), d->downAt);
  }
}

void Scroll(HWND h, LvData* d, UINT code, bool vertical) {
  bool lines = vertical || View(h) == LVS_LIST;
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(h, vertical ? SB_VERT : SB_HORZ, &si);
  int pos = lines ? d->top : d->scrollX;
  RECT rc;
  GetClientRect(h, &rc);
  int page = lines ? LinesPerPage(h, d) : static_cast<int>(rc.right);
  int line = lines ? 1 : 16;
  switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = 1 << 30; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_ENDSCROLL: return;
    default: return;
  }
  if (lines) SetTop(h, d, pos);
  else SetScrollX(h, d, pos);
}

void CreateHeader(HWND h, LvData* d) {
  DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((St(h) & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS) |
             ((d->ex & LVS_EX_HEADERDRAGDROP) ? HDS_DRAGDROP : 0);
  d->header = CreateWindowExW(0, WC_HEADER, u"", hs, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
}

}  // namespace

namespace {

// Creation, destruction, size and style.
LRESULT OnLifetime(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      d = Attach<LvData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      d->bk = GetSysColor(COLOR_WINDOW);
      d->text = GetSysColor(COLOR_WINDOWTEXT);
      d->textBk = CLR_DEFAULT;
      d->ownerData = (St(h) & LVS_OWNERDATA) != 0;
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_CREATE:
      CreateHeader(h, d);
      Measure(h, d);
      return 0;
    case WM_NCDESTROY:
      KillTimer(h, kEditTimer);
      if (d->ownState) ImageList_Destroy(d->ownState);
      Detach<LvData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_DESTROY:
      d->tips.Destroy();
      if (d->edit) CancelEdit(h, d, false);
      if (Count(d) > 0) DeleteAll(h, d);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
      PlaceHeader(h, d);
      if ((St(h) & LVS_OWNERDRAWFIXED) && Report(h)) Measure(h, d);
      SetTop(h, d, d->top);
      SetScrollX(h, d, d->scrollX);
      UpdateScroll(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_STYLECHANGED:
      if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
        d->top = 0;
        d->scrollX = 0;
        if (d->header) {
          LONG hs = GetWindowLongW(d->header, GWL_STYLE);
          SetWindowLongW(d->header, GWL_STYLE, (St(h) & LVS_NOSORTHEADER) ? (hs & ~HDS_BUTTONS) : (hs | HDS_BUTTONS));
        }
        Measure(h, d);
      }
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Painting, the font and focus.
LRESULT OnPaintFontAndFocus(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { LvPaint(h, dc, d); });
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      Measure(h, d);
      return 0;
    case WM_SETFOCUS: {
      d->focus = true;
      for (int k : Selected(d)) InvalidateItem(h, d, k);
      InvalidateItem(h, d, FocusOf(d));
      NMHDR nm{};
      NotifyParent(h, &nm, NM_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      d->focus = false;
      for (int k : Selected(d)) InvalidateItem(h, d, k);
      InvalidateItem(h, d, FocusOf(d));
      NMHDR nm{};
      NotifyParent(h, &nm, NM_KILLFOCUS);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The mouse, the label-edit timer and the scroll bars.
LRESULT OnMouseAndScrolling(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      d->tips.Relay(h, msg, wParam, lParam);
      MouseDown(h, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam,
                msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK, msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      MouseUp(h, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_RBUTTONUP);
      return 0;
    case WM_MOUSEMOVE:
      TipTrack(h, d, msg, wParam, lParam);
      MouseMove(h, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSELEAVE:
      d->tips.Relay(h, msg, wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != h) d->lDown = d->rDown = false;
      return 0;
    case WM_TIMER:
      if (wParam == kEditTimer) {
        KillTimer(h, kEditTimer);
        int i = d->pendingEdit;
        d->pendingEdit = -1;
        if (Valid(d, i) && GetFocus() == h) StartEdit(h, d, i);
        return 0;
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_MOUSEWHEEL: {
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * static_cast<int>(lines);
      if (!Report(h) && View(h) != LVS_LIST) steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      SetTop(h, d, d->top - steps);
      return 0;
    }
    case WM_VSCROLL:
      Scroll(h, d, LOWORD(wParam), true);
      return 0;
    case WM_HSCROLL:
      Scroll(h, d, LOWORD(wParam), false);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The keyboard.
LRESULT OnKeyboard(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
      KeyDown(h, d, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR: {
      char16_t c = static_cast<char16_t>(wParam);
      if (c < 0x20 || GetKeyState(VK_CONTROL) < 0) return 0;
      int i = TypeAhead(h, d, c);
      if (i >= 0) UserSelect(h, d, i, false, false, false);
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Commands and notifications from the header and the label edit.
LRESULT OnNotifications(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (d->edit && reinterpret_cast<HWND>(lParam) == d->edit) return 0;
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_DRAWITEM: {
      // owner-drawn header items go to the list's parent
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (dis && dis->hwndItem == d->header && GetParent(h)) return SendMessageW(GetParent(h), msg, wParam, lParam);
      return 0;
    }
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (d->tips.IsFrom(nm)) {
        if (nm->code == TTN_GETDISPINFOW) TipText(h, d, nm);
        return nm->code == TTN_SHOW ? d->tips.Place(h) : 0;
      }
      if (!nm || nm->hwndFrom != d->header) return 0;
      UINT code = nm->code;
      bool hdn = code <= HDN_FIRST && code >= HDN_LAST;
      if (!hdn) return 0;
      auto* hn = reinterpret_cast<NMHEADERW*>(lParam);
      if (code == HDN_BEGINDRAG && !(d->ex & LVS_EX_HEADERDRAGDROP)) return TRUE;
      LRESULT r = GetParent(h) ? SendMessageW(GetParent(h), WM_NOTIFY, wParam, lParam) : 0;
      if (!IsWindow(h)) return r;
      switch (code) {
        case HDN_ITEMCHANGED:
          if (hn->pitem && (hn->pitem->mask & HDI_WIDTH)) ColumnWidthChanged(h, d, hn->iItem, hn->pitem->cxy);
          else InvalidateRect(h, nullptr, FALSE);
          break;
        case HDN_ITEMCLICK:
          NotifyLv(h, LVN_COLUMNCLICK, -1, hn->iItem);
          break;
        case HDN_DIVIDERDBLCLICK:
          if (!r) SetColumnWidth(h, d, hn->iItem, LVSCW_AUTOSIZE);
          break;
        case HDN_ENDDRAG:
          if (d->edit) CancelEdit(h, d, true);
          InvalidateRect(h, nullptr, FALSE);
          break;
        case HDN_BEGINTRACK:
          if (d->edit) CancelEdit(h, d, true);
          break;
        default:
          break;
      }
      return r;
    }
    // ---- LVM_ ----
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on colours, images, items and their states.
LRESULT OnColoursAndItems(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LVM_GETBKCOLOR:
      return static_cast<LRESULT>(d->bk);
    case LVM_SETBKCOLOR:
      d->bk = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(d->text);
    case LVM_SETTEXTCOLOR:
      d->text = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    case LVM_GETTEXTBKCOLOR:
      return static_cast<LRESULT>(d->textBk);
    case LVM_SETTEXTBKCOLOR:
      d->textBk = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    case LVM_GETIMAGELIST:
      return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(d->il[wParam]) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam > LVSIL_STATE) return 0;
      HIMAGELIST old = d->il[wParam];
      d->il[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
      if (wParam == LVSIL_STATE && d->ownState && old == d->ownState) {
        ImageList_Destroy(d->ownState);
        d->ownState = nullptr;
        old = nullptr;
      }
      Measure(h, d);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT:
      return Count(d);
    case LVM_SETITEMCOUNT: {
      int n = std::max(0, static_cast<int>(wParam));
      if (!d->ownerData) {
        d->items.reserve(static_cast<size_t>(std::min(n, 1 << 20)));
        return TRUE;
      }
      if (d->edit) CancelEdit(h, d, false);
      d->odCount = n;
      d->odSel.erase(d->odSel.lower_bound(n), d->odSel.end());
      if (d->odFocus >= n) d->odFocus = -1;
      if (d->mark >= n) d->mark = -1;
      if (d->hot >= n) d->hot = -1;
      d->hintFrom = d->hintTo = -1;
      if (!(lParam & LVSICF_NOSCROLL)) SetTop(h, d, d->top);
      InvalidateRows(h, d);
      UpdateScroll(h, d);
      return TRUE;
    }
    case LVM_INSERTITEMW:
      return InsertItem(h, d, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM:
      return DeleteItem(h, d, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
      return DeleteAll(h, d);
    case LVM_GETITEMW:
      return GetItem(h, d, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMW:
      return SetItem(h, d, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW: {
      auto* in = reinterpret_cast<const LVITEMW*>(lParam);
      if (!in || d->ownerData) return FALSE;
      LVITEMW it{};
      it.mask = LVIF_TEXT;
      it.iItem = static_cast<int>(wParam);
      it.iSubItem = in->iSubItem;
      it.pszText = in->pszText;
      return SetItem(h, d, &it);
    }
    case LVM_GETITEMTEXTW: {
      auto* io = reinterpret_cast<LVITEMW*>(lParam);
      if (!io || !io->pszText || io->cchTextMax <= 0 || !Valid(d, static_cast<int>(wParam))) return 0;
      io->pszText[0] = 0;
      LVITEMW it = *io;
      it.mask = LVIF_TEXT;
      it.iItem = static_cast<int>(wParam);
      if (!GetItem(h, d, &it)) return 0;
      int n = 0;
      while (n < io->cchTextMax && io->pszText[n]) ++n;
      return n;
    }
    case LVM_SETITEMSTATE: {
      auto* in = reinterpret_cast<const LVITEMW*>(lParam);
      if (!in) return FALSE;
      int i = static_cast<int>(wParam);
      if (i == -1) {
        if (d->ownerData && in->stateMask == LVIS_SELECTED) {
          if (in->state & LVIS_SELECTED) SelectRange(h, d, 0, Count(d) - 1, false);
          else DeselectAll(h, d, -1);
          return TRUE;
        }
        UINT mask = in->stateMask;
        // one item keeps the focus
        if ((mask & LVIS_FOCUSED) && (in->state & LVIS_FOCUSED)) mask &= ~static_cast<UINT>(LVIS_FOCUSED);
        for (int k = 0; k < Count(d); ++k) SetState(h, d, k, in->state, mask);
        return TRUE;
      }
      if (!Valid(d, i)) return FALSE;
      return SetState(h, d, i, in->state, in->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
      return Valid(d, static_cast<int>(wParam)) ? (StateOf(h, d, static_cast<int>(wParam)) & static_cast<UINT>(lParam)) : 0;
    case LVM_GETCALLBACKMASK:
      return d->callbackMask;
    case LVM_SETCALLBACKMASK:
      d->callbackMask = static_cast<UINT>(wParam);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    case LVM_GETNEXTITEM:
      return GetNext(h, d, static_cast<int>(wParam), LOWORD(lParam));
    case LVM_FINDITEMW:
      return FindItem(h, d, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_GETSELECTEDCOUNT:
      return static_cast<LRESULT>(Selected(d).size());
    case LVM_GETSELECTIONMARK:
      return d->mark;
    case LVM_SETSELECTIONMARK: {
      int old = d->mark;
      d->mark = Valid(d, static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1;
      return old;
    }
    case LVM_GETHOTITEM:
      return d->hot;
    case LVM_SETHOTITEM: {
      int old = d->hot;
      d->hot = Valid(d, static_cast<int>(wParam)) ? static_cast<int>(wParam) : -1;
      InvalidateItem(h, d, old);
      InvalidateItem(h, d, d->hot);
      return old;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on item rectangles, hit tests and scrolling.
LRESULT OnItemGeometry(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      int i = static_cast<int>(wParam);
      if (!r || !Valid(d, i)) return FALSE;
      int code = r->left;
      int indent = d->ownerData ? 0 : d->items[static_cast<size_t>(i)].indent;
      RECT s, ic, lb;
      LvParts(h, d, i, indent, &s, &ic, &lb);
      switch (code) {
        case LVIR_BOUNDS: *r = LvBounds(h, d, i); break;
        case LVIR_ICON:
          *r = ic;
          if (Report(h)) { RECT b = LvBounds(h, d, i); r->top = b.top; r->bottom = b.bottom; }
          break;
        case LVIR_LABEL: *r = lb; break;
        case LVIR_SELECTBOUNDS:
          if (Report(h) && (d->ex & LVS_EX_FULLROWSELECT)) *r = LvBounds(h, d, i);
          else UnionRect(r, &ic, &lb);
          break;
        default: return FALSE;
      }
      return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      int i = static_cast<int>(wParam);
      if (!r || !Valid(d, i) || !Report(h)) return FALSE;
      int sub = r->top, code = r->left;
      if (sub < 0 || (sub > 0 && sub >= ColCount(d))) return FALSE;
      RECT b = LvBounds(h, d, i);
      if (sub == 0 && code == LVIR_BOUNDS) {
        *r = b;
        return TRUE;
      }
      if (sub == 0) {
        int indent = d->ownerData ? 0 : d->items[static_cast<size_t>(i)].indent;
        RECT s, ic, lb;
        LvParts(h, d, i, indent, &s, &ic, &lb);
        *r = code == LVIR_ICON ? RECT{ic.left, b.top, ic.right, b.bottom} : lb;
        return TRUE;
      }
      int l = ColumnLeft(d, sub);
      *r = RECT{l, b.top, l + std::max(0, d->cols[static_cast<size_t>(sub)].cx), b.bottom};
      if (code == LVIR_ICON) r->right = r->left + ImageW(d->il[LVSIL_SMALL]);
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* hti = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!hti) return -1;
      int sub = 0;
      hti->iItem = HitTest(h, d, hti->pt, &hti->flags, msg == LVM_SUBITEMHITTEST ? &sub : nullptr);
      if (msg == LVM_SUBITEMHITTEST) {
        hti->iSubItem = sub;
        if (hti->iItem >= 0 && hti->flags == LVHT_NOWHERE) hti->flags = LVHT_ONITEMLABEL;
      }
      return hti->iItem;
    }
    case LVM_ENSUREVISIBLE:
      if (!Valid(d, static_cast<int>(wParam))) return FALSE;
      EnsureVisible(h, d, static_cast<int>(wParam), LOWORD(lParam) != 0);
      return TRUE;
    case LVM_SCROLL: {
      int dx = static_cast<int>(wParam), dy = static_cast<int>(lParam);
      if (Report(h)) {
        int lines = dy / std::max(1, d->rowH);
        if (lines == 0 && dy != 0) lines = dy > 0 ? 1 : -1;
        SetTop(h, d, d->top + lines);
        SetScrollX(h, d, d->scrollX + dx);
      } else {
        Cells c = CellsOf(h, d);
        int v = View(h) == LVS_LIST ? dx / std::max(1, c.w) : dy / std::max(1, c.h);
        int raw = View(h) == LVS_LIST ? dx : dy;
        if (v == 0 && raw != 0) v = raw > 0 ? 1 : -1;
        SetTop(h, d, d->top + v);
      }
      return TRUE;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on the view, arrangement, sorting and columns.
LRESULT OnViewAndColumns(HWND h, LvData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LVM_GETTOPINDEX:
      if (Report(h)) return Count(d) ? d->top : 0;
      if (View(h) == LVS_LIST) return std::min(Count(d), d->top * CellsOf(h, d).perLine);
      return 0;
    case LVM_GETCOUNTPERPAGE:
      if (Report(h)) return LinesPerPage(h, d);
      if (View(h) == LVS_LIST) return LinesPerPage(h, d) * CellsOf(h, d).perLine;
      return Count(d);
    case LVM_GETORIGIN: {
      auto* p = reinterpret_cast<POINT*>(lParam);
      if (!p) return FALSE;
      *p = POINT{0, 0};
      if (Report(h) || View(h) == LVS_LIST) return FALSE;
      p->y = d->top * CellsOf(h, d).h;
      return TRUE;
    }
    case LVM_GETVIEWRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      RECT out{0, 0, 0, 0};
      for (int i = 0; i < Count(d) && i < 100000; ++i) {
        RECT b = LvBounds(h, d, i);
        UnionRect(&out, &out, &b);
      }
      *r = out;
      return TRUE;
    }
    case LVM_GETITEMPOSITION: {
      // in view coordinates: the scrolled-off lines count
      auto* p = reinterpret_cast<POINT*>(lParam);
      int i = static_cast<int>(wParam);
      if (!p || !Valid(d, i)) return FALSE;
      RECT b = LvBounds(h, d, i);
      *p = POINT{b.left, b.top};
      if (!Report(h) && View(h) != LVS_LIST) p->y += d->top * CellsOf(h, d).h;
      return TRUE;
    }
    case LVM_SETITEMPOSITION:
      return SetPosition(h, d, static_cast<int>(wParam),
                         POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    case LVM_SETITEMPOSITION32: {
      auto* p = reinterpret_cast<const POINT*>(lParam);
      if (!p) return FALSE;
      SetPosition(h, d, static_cast<int>(wParam), *p);
      return 0;
    }
    case LVM_ARRANGE:
      // back to the flow
      if (View(h) != LVS_ICON && View(h) != LVS_SMALLICON) return FALSE;
      d->placed = false;
      SetTop(h, d, d->top);
      InvalidateRect(h, nullptr, FALSE);
      UpdateScroll(h, d);
      return TRUE;
    case LVM_GETITEMSPACING: {
      Cells c = CellsOf(h, d);
      return MAKELONG(c.w, c.h);
    }
    case LVM_REDRAWITEMS: {
      int a = static_cast<int>(wParam), b = static_cast<int>(lParam);
      if (a > b || !Valid(d, a)) return FALSE;
      b = std::min(b, Count(d) - 1);
      int page = LinesPerPage(h, d) + 1;
      if (Report(h)) {
        a = std::max(a, d->top);
        b = std::min(b, d->top + page);
        for (int k = a; k <= b; ++k) InvalidateItem(h, d, k);
      } else {
        InvalidateRect(h, nullptr, FALSE);
      }
      return TRUE;
    }
    case LVM_UPDATE:
      if (!Valid(d, static_cast<int>(wParam))) return FALSE;
      InvalidateItem(h, d, static_cast<int>(wParam));
      return TRUE;
    case LVM_GETSTRINGWIDTHW:
      return lParam ? LvTextWidth(h, d, reinterpret_cast<LPCWSTR>(lParam)) : 0;
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX:
      return Sort(h, d, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam), msg == LVM_SORTITEMSEX);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = d->ex;
      SetExStyle(h, d, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
      return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(d->ex);
    case LVM_INSERTCOLUMNW:
      return InsertColumn(h, d, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
      return DeleteColumn(h, d, static_cast<int>(wParam));
    case LVM_GETCOLUMNW:
      return GetColumn(d, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW:
      return SetColumn(h, d, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH: {
      if (View(h) == LVS_LIST) return CellsOf(h, d).w;
      int c = static_cast<int>(wParam);
      return (c >= 0 && c < ColCount(d)) ? d->cols[static_cast<size_t>(c)].cx : 0;
    }
    case LVM_SETCOLUMNWIDTH:
      return SetColumnWidth(h, d, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
    case LVM_GETCOLUMNORDERARRAY:
      return SendMessageW(d->header, HDM_GETORDERARRAY, wParam, lParam);
    case LVM_SETCOLUMNORDERARRAY: {
      LRESULT r = SendMessageW(d->header, HDM_SETORDERARRAY, wParam, lParam);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(d->header);
    case LVM_EDITLABELW:
      if (static_cast<int>(wParam) == -1) {
        CancelEdit(h, d, false);
        return 0;
      }
      return reinterpret_cast<LRESULT>(StartEdit(h, d, static_cast<int>(wParam)));
    case LVM_CANCELEDITLABEL:
      CancelEdit(h, d, false);
      return TRUE;
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(d->edit);
    case LVM_GETVIEW:
      return View(h);
    case LVM_SETVIEW: {
      if (wParam > LV_VIEW_LIST) return -1;
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>((St(h) & ~static_cast<DWORD>(LVS_TYPEMASK)) | static_cast<DWORD>(wParam)));
      return 1;
    }
    case LVM_SETTOOLTIPS: {
      HWND old = d->tips.Set(h, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(d->tips.Window(h));
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<LvData>(h);
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_NCDESTROY:
    case WM_DESTROY:
    case WM_GETDLGCODE:
    case WM_SIZE:
    case WM_STYLECHANGED:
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
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_CAPTURECHANGED:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
      return OnMouseAndScrolling(h, d, msg, wParam, lParam);
    case WM_KEYDOWN:
    case WM_CHAR:
      return OnKeyboard(h, d, msg, wParam, lParam);
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_NOTIFY:
      return OnNotifications(h, d, msg, wParam, lParam);
    case LVM_GETBKCOLOR:
    case LVM_SETBKCOLOR:
    case LVM_GETTEXTCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_GETTEXTBKCOLOR:
    case LVM_SETTEXTBKCOLOR:
    case LVM_GETIMAGELIST:
    case LVM_SETIMAGELIST:
    case LVM_GETITEMCOUNT:
    case LVM_SETITEMCOUNT:
    case LVM_INSERTITEMW:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_GETITEMW:
    case LVM_SETITEMW:
    case LVM_SETITEMTEXTW:
    case LVM_GETITEMTEXTW:
    case LVM_SETITEMSTATE:
    case LVM_GETITEMSTATE:
    case LVM_GETCALLBACKMASK:
    case LVM_SETCALLBACKMASK:
    case LVM_GETNEXTITEM:
    case LVM_FINDITEMW:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETSELECTIONMARK:
    case LVM_SETSELECTIONMARK:
    case LVM_GETHOTITEM:
    case LVM_SETHOTITEM:
      return OnColoursAndItems(h, d, msg, wParam, lParam);
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
    case LVM_ENSUREVISIBLE:
    case LVM_SCROLL:
      return OnItemGeometry(h, d, msg, wParam, lParam);
    case LVM_GETTOPINDEX:
    case LVM_GETCOUNTPERPAGE:
    case LVM_GETORIGIN:
    case LVM_GETVIEWRECT:
    case LVM_GETITEMPOSITION:
    case LVM_SETITEMPOSITION:
    case LVM_SETITEMPOSITION32:
    case LVM_ARRANGE:
    case LVM_GETITEMSPACING:
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
    case LVM_GETSTRINGWIDTHW:
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX:
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
    case LVM_INSERTCOLUMNW:
    case LVM_DELETECOLUMN:
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW:
    case LVM_GETCOLUMNWIDTH:
    case LVM_SETCOLUMNWIDTH:
    case LVM_GETCOLUMNORDERARRAY:
    case LVM_SETCOLUMNORDERARRAY:
    case LVM_GETHEADER:
    case LVM_EDITLABELW:
    case LVM_CANCELEDITLABEL:
    case LVM_GETEDITCONTROL:
    case LVM_GETVIEW:
    case LVM_SETVIEW:
    case LVM_SETTOOLTIPS:
    case LVM_GETTOOLTIPS:
      return OnViewAndColumns(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

int LvCount(LvData* d) { return Count(d); }
std::vector<int> LvOrder(LvData* d) { return Order(d); }
int LvColumnLeft(LvData* d, int col) { return ColumnLeft(d, col); }
int LvHeaderHeight(HWND h, LvData* d) { return HeaderHeight(h, d); }
int LvLinesPerPage(HWND h, LvData* d) { return LinesPerPage(h, d); }
bool LvPlaced(HWND h, LvData* d) { return Placed(h, d); }
int LvItemsPerLine(HWND h, LvData* d) { return Report(h) ? 1 : CellsOf(h, d).perLine; }
UINT LvStateOf(HWND h, LvData* d, int i) { return StateOf(h, d, i); }

namespace {
const bool g_listViewRegistered = RegisterControlClass(WC_LISTVIEW, ListViewProc, CS_DBLCLKS);
}  // namespace

}  // namespace qtui::ctl
