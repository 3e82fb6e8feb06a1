// The "SysListView32" class: items, sub-items and columns (kept in step with
// the header), selection and focus with LVN_ITEMCHANGING/ITEMCHANGED, check
// boxes as state images, owner data (LVN_GETDISPINFO, LVN_ODCACHEHINT,
// LVN_ODFINDITEM), sorting, label editing with an Edit control, the mouse,
// the keyboard, the wheel and the scroll bars. This file holds the procedure
// and its handlers; the engine behind them is in ListViewGeometry.cpp,
// ListViewItems.cpp and ListViewSelection.cpp, painting in ListViewPaint.cpp.
#include "ControlCommon.h"
#include "ListViewInternal.h"

#include "AfxTime.h"
#include "Resources.h"

namespace qtui::ctl {

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

using namespace listview;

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
