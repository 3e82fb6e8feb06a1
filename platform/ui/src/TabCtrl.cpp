// The "SysTabControl32" class: tabs or buttons in one row (with an up-down
// child to scroll them when they overflow) or in several rows (the selected row
// next to the display area), images from an image list, owner draw, the
// TCM_ messages and the notifications for what the user does.
#include "TabCtrl.h"

#include "ControlsInternal.h"
#include "ItemTips.h"

namespace qtui::ctl {

namespace {

struct Tab {
  std::u16string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
  RECT rc{};  // laid out, before scrolling
};

struct TabData {
  std::vector<Tab> tabs;
  int cur = -1;
  int focusItem = -1;
  HIMAGELIST images = nullptr;
  HFONT font = nullptr;
  SIZE itemSize{0, 0};
  SIZE pad{6, 3};
  int minWidth = -1;
  int first = 0;  // first tab shown in a single row that overflows
  int rows = 1;
  int rowHeight = 0;
  bool overflow = false;
  bool focus = false;
  bool pressed = false;  // a left press that began on a tab
  DWORD exStyle = 0;
  ItemTip tips;  // TCS_TOOLTIPS: the parent names the tabs' tips
  HWND arrows = nullptr;  // the up-down that scrolls an overflowing row
};

constexpr int kArrow = 16;  // each scroll arrow is kArrow pixels wide
constexpr int kArrowsId = 1;

bool Buttons(HWND h) { return (StyleOf(h) & TCS_BUTTONS) != 0; }
bool Bottom(HWND h) { return (StyleOf(h) & TCS_BOTTOM) != 0; }
bool MultiLine(HWND h) { return (StyleOf(h) & TCS_MULTILINE) != 0; }
int Count(TabData* d) { return static_cast<int>(d->tabs.size()); }
bool Valid(TabData* d, int i) { return i >= 0 && i < Count(d); }

SIZE ImageSize(TabData* d) {
  int cx = 0, cy = 0;
  if (d->images) ImageList_GetIconSize(d->images, &cx, &cy);
  return SIZE{cx, cy};
}

// The client strip the tabs occupy: top and bottom edges.
int StripHeight(TabData* d) { return d->rows * d->rowHeight; }

void Layout(HWND h, TabData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, PaintFont(d->font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SIZE img = ImageSize(d);
  int content = std::max<int>(tm.tmHeight, img.cy);
  d->rowHeight = d->itemSize.cy > 0 ? d->itemSize.cy : content + 2 * d->pad.cy + 3;
  int gap = Buttons(h) ? 3 : 0;
  int x0 = Buttons(h) ? 0 : 2;
  int avail = std::max(1, static_cast<int>(rc.right) - x0 - 2);
  std::vector<int> widths;
  for (auto& t : d->tabs) {
    int w;
    if ((StyleOf(h) & TCS_FIXEDWIDTH) && d->itemSize.cx > 0) {
      w = d->itemSize.cx;
    } else {
      SIZE sz{0, 0};
      if (!t.text.empty()) GetTextExtentPoint32W(dc, t.text.c_str(), static_cast<int>(t.text.size()), &sz);
      w = sz.cx + 2 * d->pad.cx;
      if (t.image >= 0 && img.cx > 0) w += img.cx + (t.text.empty() ? 0 : d->pad.cx / 2 + 1);
      if (StyleOf(h) & TCS_FIXEDWIDTH) w = std::max(w, 96);
    }
    int minW = d->minWidth >= 0 ? d->minWidth : (img.cx > 0 ? img.cx + 2 * d->pad.cx : 0);
    widths.push_back(std::max(w, minW));
  }
  DeleteDC(dc);
  // rows: one, or as many as wrapping needs
  std::vector<int> rowOf(widths.size(), 0);
  int rows = 1, x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (MultiLine(h) && x > 0 && x + widths[i] > avail) {
      ++rows;
      x = 0;
    }
    rowOf[i] = rows - 1;
    x += widths[i] + gap;
  }
  d->rows = rows;
  // a multi-row strip fills each row (but the last) to the width
  if (MultiLine(h) && rows > 1 && !(StyleOf(h) & TCS_RAGGEDRIGHT) && !Buttons(h)) {
    for (int r = 0; r < rows; ++r) {
      int used = 0, n = 0;
      for (size_t i = 0; i < widths.size(); ++i)
        if (rowOf[i] == r) used += widths[i], ++n;
      if (n == 0) continue;
      int extra = avail - used;
      if (extra <= 0) continue;
      int k = 0;
      for (size_t i = 0; i < widths.size(); ++i)
        if (rowOf[i] == r) widths[i] += extra / n + (k++ < extra % n ? 1 : 0);
    }
  }
  int selRow = Valid(d, d->cur) ? rowOf[static_cast<size_t>(d->cur)] : 0;
  int stripTop = Bottom(h) ? static_cast<int>(rc.bottom) - 2 - StripHeight(d) : 2;
  x = 0;
  int row = -1;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (rowOf[i] != row) {
      row = rowOf[i];
      x = x0;
    }
    // the selected row sits next to the display area
    int visual = row;
    if (!Buttons(h) && rows > 1)
      visual = Bottom(h) ? (row - selRow + rows) % rows : (row - selRow + 2 * rows - 1) % rows;
    int y = stripTop + visual * d->rowHeight;
    d->tabs[i].rc = RECT{x, y, x + widths[i], y + d->rowHeight};
    x += widths[i] + gap;
  }
  d->overflow = !MultiLine(h) && !d->tabs.empty() && d->tabs.back().rc.right > rc.right;
  if (!d->overflow) d->first = 0;
  d->first = std::clamp(d->first, 0, std::max(0, Count(d) - 1));
}

int ScrollOffset(TabData* d) {
  if (!d->overflow || !Valid(d, d->first)) return 0;
  return d->tabs[static_cast<size_t>(d->first)].rc.left - d->tabs.front().rc.left;
}

RECT TabRect(TabData* d, int i) {
  RECT r = d->tabs[static_cast<size_t>(i)].rc;
  OffsetRect(&r, -ScrollOffset(d), 0);
  return r;
}

// The place of the scroll arrows at the right end of the strip.
RECT ArrowsRect(HWND h, TabData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  int top = Bottom(h) ? static_cast<int>(rc.bottom) - 2 - d->rowHeight : 2;
  int ht = std::min(d->rowHeight, kArrow + 1);
  int y = Bottom(h) ? top + 1 : top + d->rowHeight - ht - 1;
  return RECT{rc.right - 2 * kArrow, y, rc.right, y + ht};
}

// Visible width for the tabs of an overflowing row.
int ViewRight(HWND h, TabData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  return d->overflow ? static_cast<int>(rc.right) - 2 * kArrow - 2 : static_cast<int>(rc.right);
}

// The last first tab worth scrolling to: the one that brings the last tab in.
int MaxFirst(HWND h, TabData* d) {
  if (!d->overflow) return 0;
  int end = d->tabs.back().rc.right, view = ViewRight(h, d) - d->tabs.front().rc.left;
  for (int f = 0; f < Count(d); ++f)
    if (end - d->tabs[static_cast<size_t>(f)].rc.left <= view) return f;
  return Count(d) - 1;
}

// Shows the up-down over the arrows' place while the row overflows.
void SyncArrows(HWND h, TabData* d) {
  if (!d->overflow) {
    if (d->arrows) ShowWindow(d->arrows, SW_HIDE);
    return;
  }
  if (!d->arrows) {
    d->arrows = CreateWindowExW(0, UPDOWN_CLASS, nullptr, WS_CHILD | UDS_HORZ, 0, 0, 0, 0, h,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kArrowsId)), nullptr, nullptr);
    if (!d->arrows) return;
  }
  RECT a = ArrowsRect(h, d);
  SendMessageW(d->arrows, UDM_SETRANGE32, 0, MaxFirst(h, d));
  SendMessageW(d->arrows, UDM_SETPOS32, 0, d->first);
  SetWindowPos(d->arrows, HWND_TOP, a.left, a.top, a.right - a.left, a.bottom - a.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Relayout(HWND h, TabData* d) {
  Layout(h, d);
  SyncArrows(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

void EnsureVisible(HWND h, TabData* d, int i) {
  if (!d->overflow || !Valid(d, i)) return;
  if (i < d->first) d->first = i;
  while (d->first < i && TabRect(d, i).right > ViewRight(h, d)) ++d->first;
  if (d->arrows) SendMessageW(d->arrows, UDM_SETPOS32, 0, d->first);
  InvalidateRect(h, nullptr, TRUE);
}

int HitTest(HWND h, TabData* d, POINT pt, UINT* flags) {
  *flags = TCHT_NOWHERE;
  if (d->overflow && pt.x >= ViewRight(h, d)) return -1;
  for (int i = 0; i < Count(d); ++i) {
    RECT r = TabRect(d, i);
    if (!PtInRect(&r, pt)) continue;
    SIZE img = ImageSize(d);
    bool onIcon = d->tabs[static_cast<size_t>(i)].image >= 0 && img.cx > 0 && pt.x < r.left + d->pad.cx + img.cx;
    *flags = onIcon ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
    return i;
  }
  return -1;
}

void Notify(HWND h, UINT code) {
  NMHDR nm{};
  NotifyParent(h, &nm, code);
}

// A selection the user asks for: the parent may refuse it.
bool UserSelect(HWND h, TabData* d, int i) {
  if (!Valid(d, i) || i == d->cur) return false;
  NMHDR nm{};
  if (NotifyParent(h, &nm, TCN_SELCHANGING)) return false;
  if (!IsWindow(h)) return false;
  d->cur = i;
  d->focusItem = i;
  Relayout(h, d);
  EnsureVisible(h, d, i);
  Notify(h, TCN_SELCHANGE);
  return true;
}

void DrawTabFrame(HDC dc, RECT r, bool bottom) {
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
  HGDIOBJ old = SelectObject(dc, light);
  if (!bottom) {
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top + 2);
    LineTo(dc, r.left + 2, r.top);
    LineTo(dc, r.right - 2, r.top);
    SelectObject(dc, dark);
    LineTo(dc, r.right - 1, r.top + 1);
    LineTo(dc, r.right - 1, r.bottom);
    SelectObject(dc, shadow);
    MoveToEx(dc, r.right - 2, r.top + 1, nullptr);
    LineTo(dc, r.right - 2, r.bottom);
  } else {
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.left, r.bottom - 3);
    SelectObject(dc, dark);
    LineTo(dc, r.left + 2, r.bottom - 1);
    LineTo(dc, r.right - 2, r.bottom - 1);
    LineTo(dc, r.right - 1, r.bottom - 2);
    LineTo(dc, r.right - 1, r.top - 1);
    SelectObject(dc, shadow);
    MoveToEx(dc, r.left + 2, r.bottom - 2, nullptr);
    LineTo(dc, r.right - 2, r.bottom - 2);
    MoveToEx(dc, r.right - 2, r.bottom - 3, nullptr);
    LineTo(dc, r.right - 2, r.top - 1);
  }
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(shadow);
  DeleteObject(dark);
}

void DrawContent(HWND h, HDC dc, TabData* d, int i, RECT r) {
  const Tab& t = d->tabs[static_cast<size_t>(i)];
  if (StyleOf(h) & TCS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_TAB;
    dis.CtlID = static_cast<UINT>(IdOf(h));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (i == d->cur ? ODS_SELECTED : 0) | (d->focus && i == d->focusItem ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = static_cast<ULONG_PTR>(t.param);
    int saved = SaveDC(dc);
    if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
    return;
  }
  if (t.state & TCIS_HIGHLIGHTED) {
    RECT f = r;
    InflateRect(&f, -2, -2);
    FillRect(dc, &f, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  SIZE img = ImageSize(d);
  SIZE ts{0, 0};
  if (!t.text.empty()) GetTextExtentPoint32W(dc, t.text.c_str(), static_cast<int>(t.text.size()), &ts);
  int w = ts.cx + (t.image >= 0 && img.cx > 0 ? img.cx + (t.text.empty() ? 0 : d->pad.cx / 2 + 1) : 0);
  int x = r.left + std::max(static_cast<int>(d->pad.cx), static_cast<int>((r.right - r.left - w) / 2));
  if (t.image >= 0 && img.cx > 0) {
    ImageList_Draw(d->images, t.image, dc, x, r.top + (r.bottom - r.top - img.cy) / 2, ILD_TRANSPARENT);
    x += img.cx + d->pad.cx / 2 + 1;
  }
  RECT tr{x, r.top, r.right - 1, r.bottom};
  COLORREF oldText = GetTextColor(dc);
  if (t.state & TCIS_HIGHLIGHTED) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  DrawCtlText(dc, t.text, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT, IsWindowEnabled(h) != FALSE);
  SetTextColor(dc, oldText);
  if (d->focus && i == d->focusItem && !(StyleOf(h) & TCS_FOCUSNEVER)) {
    RECT f{x - 2 - (t.image >= 0 && img.cx > 0 ? img.cx + d->pad.cx / 2 + 1 : 0), r.top + 3, x + ts.cx + 2, r.bottom - 3};
    if (t.text.empty()) f.right = f.left + img.cx + 4;
    DrawFocusRect(dc, &f);
  }
}

void PaintTabs(HWND h, HDC dc, TabData* d) {
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  RECT rc;
  GetClientRect(h, &rc);
  FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  bool buttons = Buttons(h), bottom = Bottom(h);
  if (!buttons) {
    RECT frame = rc;
    if (bottom) frame.bottom -= 2 + StripHeight(d) - 1;
    else frame.top += 2 + StripHeight(d) - 1;
    if (frame.bottom > frame.top) DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  int clip = SaveDC(dc);
  if (d->overflow) IntersectClipRect(dc, 0, 0, ViewRight(h, d), rc.bottom);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < Count(d); ++i) {
      bool sel = i == d->cur;
      if ((pass == 1) != (sel && !buttons)) continue;
      RECT r = TabRect(d, i);
      if (buttons) {
        bool down = sel || (d->tabs[static_cast<size_t>(i)].state & TCIS_BUTTONPRESSED);
        if (StyleOf(h) & TCS_FLATBUTTONS) {
          if (down) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        } else {
          DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
        }
        RECT c = r;
        if (down) OffsetRect(&c, 1, 1);
        DrawContent(h, dc, d, i, c);
        continue;
      }
      if (sel) {
        InflateRect(&r, 2, 0);
        if (bottom) r.bottom += 2, r.top -= 1;
        else r.top -= 2, r.bottom += 1;
        RECT fill = r;
        fill.left += 1;
        fill.right -= 2;
        if (bottom) fill.bottom -= 2;
        else fill.top += 1;
        FillRect(dc, &fill, GetSysColorBrush(COLOR_3DFACE));
      }
      DrawTabFrame(dc, r, bottom);
      RECT c = r;
      if (sel) OffsetRect(&c, 0, bottom ? 1 : -1);
      DrawContent(h, dc, d, i, c);
    }
  }
  RestoreDC(dc, clip);
  RestoreDC(dc, saved);
}

void SetState(HWND h, TabData* d, int i, DWORD mask, DWORD state) {
  Tab& t = d->tabs[static_cast<size_t>(i)];
  DWORD was = t.state;
  t.state = (t.state & ~mask) | (state & mask);
  if (t.state != was) {
    RECT r = TabRect(d, i);
    InflateRect(&r, 2, 2);
    InvalidateRect(h, &r, TRUE);
  }
}

bool CopyIn(Tab& t, const TCITEMW* it) {
  if ((it->mask & TCIF_TEXT)) t.text = it->pszText && it->pszText != LPSTR_TEXTCALLBACKW ? it->pszText : u"";
  if (it->mask & TCIF_IMAGE) t.image = it->iImage;
  if (it->mask & TCIF_PARAM) t.param = it->lParam;
  if (it->mask & TCIF_STATE) t.state = (t.state & ~it->dwStateMask) | (it->dwState & it->dwStateMask);
  return true;
}

void Key(HWND h, TabData* d, UINT vk, LPARAM lParam) {
  NMTCKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  kd.flags = static_cast<UINT>(lParam);
  NotifyParent(h, &kd.hdr, TCN_KEYDOWN);
  if (!IsWindow(h) || d->tabs.empty()) return;
  int step = 0;
  switch (vk) {
    case VK_LEFT: case VK_UP: step = -1; break;
    case VK_RIGHT: case VK_DOWN: step = 1; break;
    case VK_HOME: step = -Count(d); break;
    case VK_END: step = Count(d); break;
    case VK_SPACE:
    case VK_RETURN:
      if (Buttons(h)) UserSelect(h, d, d->focusItem);
      return;
    default: return;
  }
  int from = Buttons(h) ? d->focusItem : d->cur;
  int to = std::clamp((from < 0 ? 0 : from) + step, 0, Count(d) - 1);
  if (Buttons(h)) {
    d->focusItem = to;
    EnsureVisible(h, d, to);
    InvalidateRect(h, nullptr, TRUE);
  } else {
    UserSelect(h, d, to);
  }
}

// Creation, destruction, dialog code and size changes.
LRESULT OnLifetime(HWND h, TabData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      d = Attach<TabData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      Layout(h, d);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCDESTROY:
      d->tips.Destroy();
      Detach<TabData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
    case WM_STYLECHANGED:
      Relayout(h, d);
      return 0;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Painting, the font, focus and enabling.
LRESULT OnPaintFontAndFocus(HWND h, TabData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) {
        // the controls of the pages come after the strip and lie over it:
        // the strip leaves their places to them, whichever paints first
        if (msg == WM_PAINT)
          for (HWND s = GetWindow(h, GW_HWNDNEXT); s; s = GetWindow(s, GW_HWNDNEXT)) {
            if (!IsWindowVisible(s)) continue;
            RECT r;
            GetWindowRect(s, &r);
            MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
            ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
          }
        PaintTabs(h, dc, d);
      });
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      Layout(h, d);
      SyncArrows(h, d);
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      d->focus = msg == WM_SETFOCUS;
      if (d->focus && !Valid(d, d->focusItem)) d->focusItem = d->cur;
      InvalidateRect(h, nullptr, TRUE);
      Notify(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Mouse, keys, the tip's questions and the scroll arrows.
LRESULT OnMouseAndKeys(HWND h, TabData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE:
      if (StyleOf(h) & TCS_TOOLTIPS) {
        UINT flags;
        int i = HitTest(h, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
        d->tips.Track(h, i, i >= 0 ? TabRect(d, i) : RECT{}, msg, wParam, lParam);
      }
      return 0;
    case WM_NOTIFY: {
      // the tab's tip asks the parent, with the tab's index as the tool's id
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (!d->tips.IsFrom(nm) || !Valid(d, static_cast<int>(d->tips.Key()))) return 0;
      nm->idFrom = static_cast<UINT_PTR>(d->tips.Key());
      HWND p = GetParent(h);
      return p ? SendMessageW(p, WM_NOTIFY, nm->idFrom, lParam) : 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      d->tips.Relay(h, msg, wParam, lParam);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UINT flags;
      int i = HitTest(h, d, pt, &flags);
      if (i < 0) return 0;
      bool takeFocus = !(StyleOf(h) & TCS_FOCUSNEVER) && (!Buttons(h) || (StyleOf(h) & TCS_FOCUSONBUTTONDOWN));
      if (takeFocus && GetFocus() != h) SetFocus(h);
      d->pressed = true;
      if (i != d->cur) UserSelect(h, d, i);
      return 0;
    }
    case WM_LBUTTONUP:
      if (d->pressed) {
        d->pressed = false;
        Notify(h, NM_CLICK);
      }
      return 0;
    case WM_RBUTTONUP:
      Notify(h, NM_RCLICK);
      return 0;
    case WM_KEYDOWN:
      Key(h, d, static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_HSCROLL:
      // from the scroll arrows (the up-down): the first tab shown
      if (LOWORD(wParam) == SB_THUMBPOSITION && d->overflow) {
        int to = std::clamp(static_cast<int>(static_cast<short>(HIWORD(wParam))), 0, MaxFirst(h, d));
        d->first = to;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The tabs themselves: insertion, change, reading and deletion.
LRESULT OnItems(HWND h, TabData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TCM_INSERTITEMW: {
      auto* it = reinterpret_cast<const TCITEMW*>(lParam);
      int i = static_cast<int>(wParam);
      if (!it || i < 0) return -1;
      i = std::min(i, Count(d));
      Tab t;
      CopyIn(t, it);
      d->tabs.insert(d->tabs.begin() + i, t);
      if (d->cur >= i) ++d->cur;
      if (d->focusItem >= i) ++d->focusItem;
      if (d->cur < 0) d->cur = d->focusItem = 0;
      Relayout(h, d);
      return i;
    }
    case TCM_SETITEMW: {
      auto* it = reinterpret_cast<const TCITEMW*>(lParam);
      int i = static_cast<int>(wParam);
      if (!it || !Valid(d, i)) return FALSE;
      CopyIn(d->tabs[static_cast<size_t>(i)], it);
      Relayout(h, d);
      return TRUE;
    }
    case TCM_GETITEMW: {
      auto* it = reinterpret_cast<TCITEMW*>(lParam);
      int i = static_cast<int>(wParam);
      if (!it || !Valid(d, i)) return FALSE;
      const Tab& t = d->tabs[static_cast<size_t>(i)];
      if ((it->mask & TCIF_TEXT) && it->pszText && it->cchTextMax > 0) {
        size_t n = std::min(t.text.size(), static_cast<size_t>(it->cchTextMax - 1));
        std::copy_n(t.text.data(), n, it->pszText);
        it->pszText[n] = 0;
      }
      if (it->mask & TCIF_IMAGE) it->iImage = t.image;
      if (it->mask & TCIF_PARAM) it->lParam = t.param;
      if (it->mask & TCIF_STATE) it->dwState = t.state & it->dwStateMask;
      return TRUE;
    }
    case TCM_DELETEITEM: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return FALSE;
      d->tabs.erase(d->tabs.begin() + i);
      if (d->cur == i) d->cur = -1;
      else if (d->cur > i) --d->cur;
      if (d->focusItem == i) d->focusItem = d->cur;
      else if (d->focusItem > i) --d->focusItem;
      Relayout(h, d);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      d->tabs.clear();
      d->cur = d->focusItem = -1;
      d->first = 0;
      Relayout(h, d);
      return TRUE;
    case TCM_GETITEMCOUNT:
      return Count(d);
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The current and the focused tab, highlights and pressed buttons.
LRESULT OnSelection(HWND h, TabData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TCM_GETCURSEL:
      return d->cur;
    case TCM_SETCURSEL: {
      int i = static_cast<int>(wParam), was = d->cur;
      if (!Valid(d, i)) return -1;
      d->cur = d->focusItem = i;
      Relayout(h, d);
      EnsureVisible(h, d, i);
      return was;
    }
    case TCM_GETCURFOCUS:
      return d->focusItem;
    case TCM_SETCURFOCUS: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return 0;
      if (Buttons(h)) {
        d->focusItem = i;
        InvalidateRect(h, nullptr, TRUE);
      } else {
        UserSelect(h, d, i);
      }
      return 0;
    }
    case TCM_HIGHLIGHTITEM: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return FALSE;
      SetState(h, d, i, TCIS_HIGHLIGHTED, LOWORD(lParam) ? TCIS_HIGHLIGHTED : 0);
      return TRUE;
    }
    case TCM_DESELECTALL:
      for (int i = 0; i < Count(d); ++i)
        if (!wParam || i != d->focusItem) SetState(h, d, i, TCIS_BUTTONPRESSED, 0);
      return 0;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Rectangles, hit tests and the sizes of the tabs.
LRESULT OnGeometry(HWND h, TabData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TCM_GETITEMRECT: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = TabRect(d, i);
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* ht = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!ht) return -1;
      return HitTest(h, d, ht->pt, &ht->flags);
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      int strip = StripHeight(d) + 2;
      int sgn = wParam ? -1 : 1;
      if (Buttons(h)) {
        if (Bottom(h)) r->bottom -= sgn * (strip + 2);
        else r->top += sgn * (strip + 2);
        return 0;
      }
      r->left += sgn * 4;
      r->right -= sgn * 4;
      if (Bottom(h)) {
        r->top += sgn * 4;
        r->bottom -= sgn * (strip + 2);
      } else {
        r->top += sgn * (strip + 2);
        r->bottom -= sgn * 4;
      }
      return 0;
    }
    case TCM_SETITEMSIZE: {
      LRESULT old = MAKELRESULT(static_cast<WORD>(d->itemSize.cx), static_cast<WORD>(d->itemSize.cy ? d->itemSize.cy : d->rowHeight));
      d->itemSize = SIZE{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      Relayout(h, d);
      return old;
    }
    case TCM_SETPADDING:
      d->pad = SIZE{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      Relayout(h, d);
      return 0;
    case TCM_SETMINTABWIDTH: {
      int old = d->minWidth;
      d->minWidth = static_cast<int>(lParam);
      Relayout(h, d);
      return old;
    }
    case TCM_GETROWCOUNT:
      return d->rows;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The image list, extra bytes, extended styles and the tip window.
LRESULT OnImagesStylesAndTips(HWND h, TabData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = d->images;
      d->images = reinterpret_cast<HIMAGELIST>(lParam);
      Relayout(h, d);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(d->images);
    case TCM_REMOVEIMAGE: {
      int img = static_cast<int>(wParam);
      if (!d->images || !ImageList_Remove(d->images, img)) return 0;
      for (auto& t : d->tabs) {
        if (t.image == img) t.image = -1;
        else if (t.image > img) --t.image;
      }
      Relayout(h, d);
      return 0;
    }
    case TCM_SETITEMEXTRA:
      return Count(d) == 0 && static_cast<int>(wParam) >= 0 ? TRUE : FALSE;
    case TCM_SETEXTENDEDSTYLE: {
      DWORD old = d->exStyle, mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      d->exStyle = (d->exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return old;
    }
    case TCM_GETEXTENDEDSTYLE:
      return d->exStyle;
    case TCM_SETTOOLTIPS:
      d->tips.Set(h, reinterpret_cast<HWND>(wParam));
      return 0;
    case TCM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>((StyleOf(h) & TCS_TOOLTIPS) ? d->tips.Window(h) : d->tips.Get());
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK TabControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<TabData>(h);
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_NCDESTROY:
    case WM_GETDLGCODE:
    case WM_SIZE:
    case WM_STYLECHANGED:
      return OnLifetime(h, d, msg, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      return OnPaintFontAndFocus(h, d, msg, wParam, lParam);
    case WM_NCHITTEST: {
      // only the tabs are the control's: the page area passes the point on
      // to the windows under it (the page's own fields)
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(h, &pt);
      UINT flags = 0;
      return HitTest(h, d, pt, &flags) >= 0 ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_MOUSEMOVE:
    case WM_NOTIFY:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_HSCROLL:
      return OnMouseAndKeys(h, d, msg, wParam, lParam);
    case TCM_INSERTITEMW:
    case TCM_SETITEMW:
    case TCM_GETITEMW:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
    case TCM_GETITEMCOUNT:
      return OnItems(h, d, msg, wParam, lParam);
    case TCM_GETCURSEL:
    case TCM_SETCURSEL:
    case TCM_GETCURFOCUS:
    case TCM_SETCURFOCUS:
    case TCM_HIGHLIGHTITEM:
    case TCM_DESELECTALL:
      return OnSelection(h, d, msg, wParam, lParam);
    case TCM_GETITEMRECT:
    case TCM_HITTEST:
    case TCM_ADJUSTRECT:
    case TCM_SETITEMSIZE:
    case TCM_SETPADDING:
    case TCM_SETMINTABWIDTH:
    case TCM_GETROWCOUNT:
      return OnGeometry(h, d, msg, wParam, lParam);
    case TCM_SETIMAGELIST:
    case TCM_GETIMAGELIST:
    case TCM_REMOVEIMAGE:
    case TCM_SETITEMEXTRA:
    case TCM_SETEXTENDEDSTYLE:
    case TCM_GETEXTENDEDSTYLE:
    case TCM_SETTOOLTIPS:
    case TCM_GETTOOLTIPS:
      return OnImagesStylesAndTips(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

namespace {

const bool g_tabCtrlRegistered = RegisterControlClass(WC_TABCONTROL, TabControlProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace qtui::ctl

// ---- CTabCtrl ----------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
  TCITEMW it{nMask, 0, 0, const_cast<LPWSTR>(lpszItem), 0, nImage, lParam};
  return InsertItem(nItem, &it);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                          DWORD dwStateMask) {
  TCITEMW it{nMask, dwState, dwStateMask, const_cast<LPWSTR>(lpszItem), 0, nImage, lParam};
  return InsertItem(nItem, &it);
}

DWORD CTabCtrl::GetItemState(int nItem, DWORD dwMask) const {
  TCITEMW it{TCIF_STATE, 0, dwMask, nullptr, 0, 0, 0};
  return GetItem(nItem, &it) ? it.dwState : 0;
}

BOOL CTabCtrl::SetItemState(int nItem, DWORD dwMask, DWORD dwState) {
  TCITEMW it{TCIF_STATE, dwState, dwMask, nullptr, 0, 0, 0};
  return SetItem(nItem, &it);
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}
