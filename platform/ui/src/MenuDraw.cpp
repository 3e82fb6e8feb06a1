// Measuring and painting menu items in the classic look: pop-up columns
// (MF_MENUBREAK, MF_MENUBARBREAK), check marks and radio dots, item
// bitmaps, the system's item pictures in a menu bar (a window's icon, the
// minimise, restore and close buttons a maximised MDI child puts there),
// shortcuts at the right, sub-menu arrows, embossed gray text, and
// owner-drawn items measured and drawn by the owner (WM_MEASUREITEM,
// WM_DRAWITEM with a DC clipped to the item).
#include "MenuInternal.h"

#include "WindowInternal.h"

#include <algorithm>
#include <cstdlib>

namespace qtmenu {

using namespace qtui;

namespace {

// kArrowW and kTextGap are used both by LayoutPopup, which measures, and by DrawMenuItem, which
// paints, so a change moves the two together. kSeparatorH and kShortcutGap enter the measuring
// alone.
constexpr int kSeparatorH = 9;
constexpr int kArrowW = 16;
constexpr int kTextGap = 4;
constexpr int kShortcutGap = 24;

// LayoutPopup adds this width to a column and DrawMenuItem starts the label after it, so both must
// take it from here.
int CheckW() { return GetSystemMetrics(SM_CXMENUCHECK) + 6; }

// DT_CALCRECT makes DrawTextW grow r to the text instead of painting, with the & prefixes handled
// as they are when the label is drawn. Bold is measured with a bold copy of the menu font, because
// default items are painted that way and come out wider. Empty text gives 0 by 0.
SIZE TextSize(HDC dc, const std::u16string& s, bool bold) {
  SIZE sz{0, 0};
  if (s.empty()) return sz;
  HFONT font = MenuFont();
  HFONT boldFont = nullptr;
  if (bold) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    boldFont = CreateFontIndirectW(&lf);
  }
  HGDIOBJ old = SelectObject(dc, boldFont ? boldFont : font);
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  // The old font goes back in before the bold one is deleted, since a font must not be deleted
  // while a DC has it selected.
  SelectObject(dc, old);
  if (boldFont) DeleteObject(boldFont);
  sz.cx = r.right - r.left;
  sz.cy = r.bottom - r.top;
  return sz;
}

SIZE BitmapSize(HBITMAP b) {
  BITMAP bm{};
  // Small values are the system's predefined item pictures, numbers rather than GDI objects, so
  // GetObjectW is not asked about them. The 0 by 0 result is what callers read as "no bitmap".
  if (!b || reinterpret_cast<UINT_PTR>(b) < 16 || !GetObjectW(b, sizeof(bm), &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

void DrawBitmapAt(HDC dc, HBITMAP b, int x, int y, int w, int h) {
  SIZE sz = BitmapSize(b);
  if (!sz.cx) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, b);
  // The bitmap is cropped to the box, not scaled: a 20 by 20 bitmap in a 16 by 16 box shows its
  // upper left 16 by 16 pixels.
  BitBlt(dc, x, y, std::min<int>(w, sz.cx), std::min<int>(h, sz.cy), mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void DrawCheck(HDC dc, const RECT& box, COLORREF c, bool radio) {
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  HBRUSH br = CreateSolidBrush(c);
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
  if (radio) {
    Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
  } else {
    // a tick three pixels thick
    for (int t = 0; t < 3; ++t) {
      // The same stroke is drawn three times, one pixel lower each time. With cx and cy both 9 the
      // first runs (6,8), (8,10), (13,5) and the last (6,10), (8,12), (13,7).
      POINT p[3] = {{cx - 3, cy - 1 + t}, {cx - 1, cy + 1 + t}, {cx + 4, cy - 4 + t}};
      Polyline(dc, p, 3);
    }
  }
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(br);
  DeleteObject(pen);
}

void DrawArrow(HDC dc, const RECT& r, COLORREF c) {
  // The centre lies in the kArrowW strip that LayoutPopup keeps free at the right. For right 100,
  // top 0 and bottom 20 it is (90,10), and the triangle is (88,6), (92,10), (88,14). DrawMenuItem
  // samples the pixel at this same centre for owner-drawn items, so the two formulas must stay
  // equal.
  int cx = r.right - kArrowW / 2 - 2, cy = (r.top + r.bottom) / 2;
  POINT p[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
  HBRUSH br = CreateSolidBrush(c);
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
  Polygon(dc, p, 3);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(br);
  DeleteObject(pen);
}

// Translates the item's state bits into the ODS_ bits an owner expects in WM_DRAWITEM. Gray and
// disabled are tested apart because an item can be disabled without being gray. Missing keyboard
// cues become ODS_NOACCEL, which asks the owner not to underline mnemonics.
UINT OwnerDrawState(const Item& it, bool keyboardCues) {
  UINT s = 0;
  if (it.state & MFS_HILITE) s |= ODS_SELECTED;
  if (it.state & MF_GRAYED) s |= ODS_GRAYED;
  if (it.state & MF_DISABLED) s |= ODS_DISABLED;
  if (it.state & MF_CHECKED) s |= ODS_CHECKED;
  if (it.state & MFS_DEFAULT) s |= ODS_DEFAULT;
  if (!keyboardCues) s |= ODS_NOACCEL;
  return s;
}

// The brush is borrowed from the menu or the system, so callers must not delete it.
HBRUSH Background(const MenuObj& m) { return m.back ? m.back : GetSysColorBrush(COLOR_MENU); }

// The small icon of the window an HBMMENU_SYSTEM item stands for.
HICON WindowIcon(HWND w) {
  HICON icon = nullptr;
  if (w && IsWindow(w)) {
    // The window is asked before its class, and the small icon before the big one at both steps. A
    // null or destroyed window skips all this and gets the stock application icon.
    icon = reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(w, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(w, GCLP_HICON));
  }
  return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// A bar item with one of the system's pictures; r is the item's rectangle.
void DrawSystemBarItem(HDC dc, const Item& it, const RECT& r, bool selected, bool grayed) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (it.bitmap == HBMMENU_SYSTEM) {
    const int s = GetSystemMetrics(SM_CXSMICON);
    DrawIconEx(dc, r.left + (w - s) / 2, r.top + (h - s) / 2, WindowIcon(reinterpret_cast<HWND>(it.data)), s, s, 0,
               nullptr, DI_NORMAL);
    return;
  }
  UINT kind;
  // The _D pictures look inactive even when the item itself is not gray.
  bool inactive = grayed;
  if (it.bitmap == HBMMENU_MBAR_MINIMIZE || it.bitmap == HBMMENU_MBAR_MINIMIZE_D) {
    kind = DFCS_CAPTIONMIN;
    inactive = inactive || it.bitmap == HBMMENU_MBAR_MINIMIZE_D;
  } else if (it.bitmap == HBMMENU_MBAR_RESTORE) {
    kind = DFCS_CAPTIONRESTORE;
  } else if (it.bitmap == HBMMENU_MBAR_CLOSE || it.bitmap == HBMMENU_MBAR_CLOSE_D) {
    kind = DFCS_CAPTIONCLOSE;
    inactive = inactive || it.bitmap == HBMMENU_MBAR_CLOSE_D;
  } else {
    return;  // the pop-up glyphs have no place in a bar
  }
  // the buttons of a caption, a little smaller than the item; a gap before close
  const int bw = GetSystemMetrics(SM_CXMENUSIZE) - 2, bh = std::min<int>(h - 4, GetSystemMetrics(SM_CYMENUSIZE) - 3);
  // With SM_CXMENUSIZE at 19, bw is 17. An item 19 wide has its button from 1 to 18; one 21 wide,
  // as SystemBitmapWidth gives for close, has it from 3 to 20, so the two extra pixels become the
  // gap at the left.
  RECT b{r.right - 1 - bw, r.top + (h - bh) / 2, r.right - 1, r.top + (h - bh) / 2 + bh};
  DrawFrameControl(dc, &b, DFC_CAPTION, kind | (selected ? DFCS_PUSHED : 0) | (inactive ? DFCS_INACTIVE : 0));
}

}  // namespace

bool IsSystemBitmap(HBITMAP b) {
  // The signed type keeps HBMMENU_CALLBACK, which is -1, out of the range; null is out as well.
  const auto v = reinterpret_cast<INT_PTR>(b);
  return v >= 1 && v <= 11;
}

int SystemBitmapWidth(HBITMAP b) {
  if (!IsSystemBitmap(b)) return 0;
  // DrawSystemBarItem centres the icon, so the 6 extra pixels leave 3 on either side.
  if (b == HBMMENU_SYSTEM) return GetSystemMetrics(SM_CXSMICON) + 6;
  if (b == HBMMENU_MBAR_CLOSE || b == HBMMENU_MBAR_CLOSE_D) return GetSystemMetrics(SM_CXMENUSIZE) + 2;
  return GetSystemMetrics(SM_CXMENUSIZE);
}

HFONT MenuFont() {
  // Made once, on the first call, and shared from then on. Callers select it but must not delete
  // it.
  static HFONT font = [] {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    return CreateFontIndirectW(&ncm.lfMenuFont);
  }();
  return font;
}

// Works on a copy of the items so that WM_MEASUREITEM can be sent without the lock. It first
// measures the items, then places them column by column, and at the end writes the rectangles and
// the total size back to the menu, where painting and hit testing read them.
SIZE LayoutPopup(HMENU menu, HWND owner) {
  MenuPtr m = Get(menu);
  if (!m) return SIZE{0, 0};
  std::vector<Item> items;
  {
    QTMENU_LOCK;
    items = m->items;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  const int check = CheckW();
  // The common row height: with SM_CYMENU at 20 and text 13 high it is the larger of 19 and 17, so
  // 19.
  const int textH = std::max<int>(GetSystemMetrics(SM_CYMENU) - 1, TextSize(dc, u"Ag", false).cy + 4);
  struct Measured {
    int w = 0, h = 0, label = 0, shortcut = 0;
  };
  std::vector<Measured> ms(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    Item& it = items[i];
    Measured& me = ms[i];
    if (it.type & MFT_OWNERDRAW) {
      // The height starts at the normal row height and the width at 0, so an owner that does not
      // answer, or is gone, still leaves a usable row.
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, static_cast<UINT>(textH), it.data};
      if (owner && IsWindow(owner)) SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      // the system leaves room for a check mark beside what the owner asked for
      me.w = static_cast<int>(mis.itemWidth) + GetSystemMetrics(SM_CXMENUCHECK) - 1;
      me.h = static_cast<int>(mis.itemHeight);
    } else if (IsSeparator(it)) {
      me.h = kSeparatorH;
    } else {
      SIZE bm = BitmapSize(it.bitmap);
      std::u16string label, shortcut;
      SplitText(it.text, &label, &shortcut);
      me.label = TextSize(dc, label, (it.state & MFS_DEFAULT) != 0).cx;
      me.shortcut = shortcut.empty() ? 0 : TextSize(dc, shortcut, false).cx;
      me.h = std::max<int>(textH, bm.cy + 2);
      // An item that is just a bitmap is as wide as the bitmap. Otherwise the bitmap stands before
      // the text, with the same gap DrawMenuItem leaves.
      if ((it.type & MFT_BITMAP) && !it.hasText) me.label = bm.cx;
      else if (bm.cx) me.label += bm.cx + kTextGap;
    }
  }
  DeleteDC(dc);
  // columns
  int x = 0, colStart = 0, maxH = 0;
  SIZE total{0, 0};
  // Gives the items from "from" up to but not including "to" one common width and stacks them
  // downwards from 0, then moves x past the column.
  auto closeColumn = [&](size_t from, size_t to) {
    int labelW = 0, shortcutW = 0, ownerW = 0;
    for (size_t i = from; i < to; ++i) {
      if (items[i].type & MFT_OWNERDRAW) ownerW = std::max(ownerW, ms[i].w);
      labelW = std::max(labelW, ms[i].label);
      shortcutW = std::max(shortcutW, ms[i].shortcut);
    }
    // With a check column of 19, labels up to 80 and shortcuts up to 40 this is 19 + 80 + 24 + 40
    // + 16 = 179, or 115 without shortcuts. An owner-drawn width is already a whole row, so it
    // competes with the sum rather than adding to it: 200 would win over 179.
    int w = check + labelW + (shortcutW ? kShortcutGap + shortcutW : 0) + kArrowW;
    w = std::max(w, ownerW);
    int y = 0;
    for (size_t i = from; i < to; ++i) {
      items[i].rc = RECT{x, y, x + w, y + ms[i].h};
      y += ms[i].h;
    }
    maxH = std::max(maxH, y);
    x += w;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    // A break on the first item is ignored, as it would close an empty column.
    if (i > 0 && (items[i].type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) {
      closeColumn(static_cast<size_t>(colStart), i);
      // These two pixels are where PaintPopup draws the dividing line.
      if (items[i].type & MFT_MENUBARBREAK) x += 2;
      colStart = static_cast<int>(i);
    }
  }
  closeColumn(static_cast<size_t>(colStart), items.size());
  total.cx = std::max(x, 20);
  // An empty menu adds up to a height of 0; the minimum still gives its window a client area.
  total.cy = std::max(maxH, 4);
  {
    QTMENU_LOCK;
    // The owner can change the menu while it handles WM_MEASUREITEM. If the count differs, the
    // measured rectangles no longer match the positions and are dropped.
    if (m->items.size() == items.size())
      for (size_t i = 0; i < items.size(); ++i) m->items[i].rc = items[i].rc;
    m->size = total;
  }
  return total;
}

// Copies the item and the background brush under the lock and paints from the copies, because
// WM_DRAWITEM runs the owner's code. Depends on the rectangle that the layout stored in the item.
void DrawMenuItem(HMENU menu, int pos, HDC dc, HWND owner, bool bar, bool keyboardCues, UINT action) {
  MenuPtr m = Get(menu);
  if (!m) return;
  Item it;
  HBRUSH back;
  {
    QTMENU_LOCK;
    if (pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return;
    it = m->items[static_cast<size_t>(pos)];
    back = Background(*m);
  }
  RECT r = it.rc;
  if (it.type & MFT_OWNERDRAW) {
    DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, action, OwnerDrawState(it, keyboardCues),
                       reinterpret_cast<HWND>(menu), dc, r, it.data};
    // Saving the DC lets RestoreDC undo the clipping, the font and whatever the owner selected or
    // changed, before the next item is painted.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    // the owner draws with the menu font selected
    SelectObject(dc, MenuFont());
    if (owner && IsWindow(owner)) SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
    // the sub-menu arrow is the system's, in the text colour that stands out
    // on what the owner painted under it
    if (it.sub && !bar) {
      const COLORREF under = GetPixel(dc, r.right - kArrowW / 2 - 2, (r.top + r.bottom) / 2);
      auto sum = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
      const COLORREF text = GetSysColor(COLOR_MENUTEXT), hilite = GetSysColor(COLOR_HIGHLIGHTTEXT);
      // Compares brightness as the sum of the three channels, 0 to 765. On a dark blue (0,0,128)
      // black text differs by 128 and white by 637, so white is taken; a tie goes to the menu text
      // colour.
      const int dText = std::abs(sum(text) - sum(under)), dHilite = std::abs(sum(hilite) - sum(under));
      DrawArrow(dc, r, dHilite > dText ? hilite : text);
    }
    return;
  }
  const bool selected = (it.state & MFS_HILITE) != 0;
  const bool grayed = IsDisabled(it);
  if (bar && IsSystemBitmap(it.bitmap)) {
    DrawSystemBarItem(dc, it, r, selected, grayed);
    return;
  }
  if (bar) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
    if (selected) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  } else if (IsSeparator(it)) {
    FillRect(dc, &r, back);
    // The line is centred in the row: a separator 9 high from top 0 gets the strip from 3 to 5.
    RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  } else if (selected) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
  } else {
    FillRect(dc, &r, back);
  }
  // A selected bar item gets a sunken edge instead of the highlight fill, so it keeps the normal
  // text colour.
  COLORREF textColor = GetSysColor(selected && !bar ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  // check mark column
  const int check = CheckW();
  if (!bar) {
    RECT box{r.left, r.top, r.left + check, r.bottom};
    // A bitmap set for the current state replaces the drawn mark, and the unchecked state can have
    // one too. Without a bitmap an unchecked item leaves the column empty.
    HBITMAP mark = (it.state & MF_CHECKED) ? it.checked : it.unchecked;
    if (mark) {
      SIZE sz = BitmapSize(mark);
      DrawBitmapAt(dc, mark, box.left + (check - sz.cx) / 2, box.top + (r.bottom - r.top - sz.cy) / 2, sz.cx, sz.cy);
    } else if (it.state & MF_CHECKED) {
      DrawCheck(dc, box, grayed ? GetSysColor(COLOR_GRAYTEXT) : textColor, (it.type & MFT_RADIOCHECK) != 0);
    }
  }
  int left = bar ? r.left : r.left + check;
  SIZE bm = BitmapSize(it.bitmap);
  if (bm.cx) {
    DrawBitmapAt(dc, it.bitmap, left, r.top + (r.bottom - r.top - bm.cy) / 2, bm.cx, bm.cy);
    left += bm.cx + kTextGap;
  }
  if (!it.hasText) {
    if (it.sub && !bar) DrawArrow(dc, r, textColor);
    return;
  }
  std::u16string label, shortcut;
  SplitText(it.text, &label, &shortcut);
  HFONT font = MenuFont();
  HFONT boldFont = nullptr;
  if (it.state & MFS_DEFAULT) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    boldFont = CreateFontIndirectW(&lf);
  }
  HGDIOBJ oldFont = SelectObject(dc, boldFont ? boldFont : font);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  UINT fmt = DT_SINGLELINE | DT_VCENTER | (keyboardCues ? 0 : DT_HIDEPREFIX);
  // In a pop-up the right edge stops before the arrow strip, so shortcuts line up whether or not
  // an item has a sub-menu.
  RECT tr{left, r.top, r.right - (bar ? 0 : kArrowW), r.bottom};
  if (bar) {
    tr = r;
    fmt |= DT_CENTER;
  }
  auto text = [&](COLORREF c, int dx, int dy) {
    SetTextColor(dc, c);
    // Shifting a copy leaves tr in place for the second pass of embossed text.
    RECT t = tr;
    OffsetRect(&t, dx, dy);
    // DT_LEFT is 0, so it does not disturb the DT_CENTER that bar items carry in fmt.
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &t, fmt | DT_LEFT);
    if (!shortcut.empty()) DrawTextW(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &t, fmt | DT_RIGHT);
  };
  if (grayed && !selected) {
    // The light copy goes down first, one pixel right and down, and the gray text over it. In the
    // other order the light copy would cover the gray.
    text(GetSysColor(COLOR_3DHILIGHT), 1, 1);
    text(GetSysColor(COLOR_GRAYTEXT), 0, 0);
  } else if (grayed) {
    text(GetSysColor(COLOR_GRAYTEXT), 0, 0);
  } else {
    text(textColor, 0, 0);
  }
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  if (boldFont) DeleteObject(boldFont);
  if (it.sub && !bar) DrawArrow(dc, r, grayed ? GetSysColor(COLOR_GRAYTEXT) : textColor);
}

// Takes the count and the divider positions under the lock, then lets DrawMenuItem lock for
// itself. If the owner shrinks the menu while drawing, positions past the new end are ignored
// there.
void PaintPopup(HMENU menu, HDC dc, HWND owner, bool keyboardCues) {
  MenuPtr m = Get(menu);
  if (!m) return;
  size_t n;
  std::vector<RECT> bars;
  {
    QTMENU_LOCK;
    n = m->items.size();
    for (const Item& it : m->items)
      if (it.type & MFT_MENUBARBREAK) bars.push_back(it.rc);
  }
  for (size_t i = 0; i < n; ++i) DrawMenuItem(menu, static_cast<int>(i), dc, owner, false, keyboardCues, ODA_DRAWENTIRE);
  for (const RECT& r : bars) {
    // The line starts in the two-pixel gap left of the column and runs far past the bottom;
    // clipping cuts it to the window, so the menu's height is not needed.
    RECT line{r.left - 2, 0, r.left, 10000};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
  }
}

}  // namespace qtmenu
