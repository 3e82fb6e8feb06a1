// The "SysHeader32" class: items in display order, painted as raised
// buttons with text, bitmap, image and sort arrow (or by the parent with
// HDF_OWNERDRAW or NM_CUSTOMDRAW); dividers dragged to resize (HDN_BEGINTRACK,
// HDN_TRACK, HDN_ENDTRACK, then HDN_ITEMCHANGING/ITEMCHANGED), items clicked
// (HDS_BUTTONS) or dragged to a new place (HDS_DRAGDROP).
#include "ControlCommon.h"
#include "ControlsInternal.h"
#include "HeaderCtrl.h"
#include "Resources.h"

namespace qtui::ctl {

// Implements a header control: a window procedure looks up the state attached to the window and
// passes messages to handlers for lifetime and paint, mouse, items, and order. The handlers share
// one HeaderData, in which items are stored by index while a separate order list says where they
// are shown. Widths and hit tests are worked out afresh by walking that list from the left. A
// mouse gesture starts on button down, captures the mouse and lasts until release, Escape, lost
// capture, the parent's stop or an item's deletion. The parent is asked by notification before
// changes and can refuse them.
LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// a named namespace: the list view, beside it in a unity batch, has helpers of the same names
namespace header {

// One column. When callbackText is set, text stays empty and TextOf asks the parent for the
// caption whenever it is drawn.
struct HItem {
  std::u16string text;
  bool callbackText = false;
  // SetItem stores no negative width; zero means the item is hidden but keeps its place in the
  // order.
  int cxy = 0;
  // Borrowed: the control draws the bitmap but does not delete it, so it must outlive its use
  // here.
  HBITMAP hbm = nullptr;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM lParam = 0;
  // -1 stands for no image; drawing also needs HDF_IMAGE in fmt and an image list.
  int iImage = -1;
};

// Press becomes Drag once the pointer passes the system drag distance and the parent agrees. Track
// starts straight from None, on a divider. EndMode or a lost capture leads back to None.
enum class Mode { None, Press, Track, Drag };

// The order list must stay a permutation of the item indices 0 to Count - 1, because painting and
// hit testing index items with its values unchecked. For example {2, 0, 1} shows item 2 first.
// Inserting, deleting and reordering keep this rule.
struct HeaderData {
  std::vector<HItem> items;
  std::vector<int> order;  // display position -> item index
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  int bitmapMargin = 3;
  Mode mode = Mode::None;
  int active = -1;        // the item pressed, tracked or dragged
  bool pressedIn = false;  // the pointer is still over the pressed item
  // Pointer x and item width when the divider was pressed, and the width the drag has reached so
  // far.
  int trackStartX = 0, trackStartW = 0, trackW = 0;
  POINT downAt{};
  int dragTo = -1;  // display position the dragged item would take
  // Index of the item under the pointer, kept up with HDS_HOTTRACK; -1 for none.
  int hot = -1;
  // A gap between display positions, 0 to Count, not an item index; -1 shows no mark.
  int hotDivider = -1;
  bool tracking = false;  // TrackMouseEvent asked for WM_MOUSELEAVE
};

// Pixels on either side of a divider that still count as being on it.
const int kDividerGrip = 4;

int Count(HeaderData* d) { return static_cast<int>(d->items.size()); }
bool Valid(HeaderData* d, int i) { return i >= 0 && i < Count(d); }

// Measures the font in a memory DC, so no window DC is needed. Text 16 high gives 24; text 10 high
// is raised to 12 and gives 20.
int Height(HeaderData* d) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, PaintFont(d->font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  DeleteDC(dc);
  return std::max(12, static_cast<int>(tm.tmHeight)) + 8;
}

// Inverse lookup of the order list, by linear search; -1 when the item is not in it.
int PositionOf(HeaderData* d, int item) {
  for (int k = 0; k < Count(d); ++k)
    if (d->order[static_cast<size_t>(k)] == item) return k;
  return -1;
}

// Adds up the widths shown before the item. With order {1, 0}, item 0 of width 100 and item 1 of
// width 50, item 0 spans 50 to 150. An item not found gives an empty rectangle.
RECT ItemRect(HWND h, HeaderData* d, int item) {
  RECT rc;
  GetClientRect(h, &rc);
  int x = 0;
  for (int k = 0; k < Count(d); ++k) {
    int i = d->order[static_cast<size_t>(k)];
    int w = std::max(0, d->items[static_cast<size_t>(i)].cxy);
    if (i == item) return RECT{x, 0, x + w, rc.bottom};
    x += w;
  }
  return RECT{0, 0, 0, 0};
}

// Hit test in client coordinates; flags as in HDHITTESTINFO.
int HitTest(HWND h, HeaderData* d, POINT pt, UINT* flags) {
  RECT rc;
  GetClientRect(h, &rc);
  *flags = 0;
  if (pt.y < rc.top) *flags |= HHT_ABOVE;
  if (pt.y >= rc.bottom) *flags |= HHT_BELOW;
  if (pt.x < rc.left) *flags |= HHT_TOLEFT;
  if (pt.x >= rc.right) *flags |= HHT_TORIGHT;
  // Outside the client area flags can combine, such as above and to the left, and no item is
  // returned.
  if (*flags) return -1;
  if (!(StyleOf(h) & HDS_NOSIZING)) {
    // the divider right of an item; a zero-width item right of it opens again from its left side
    int x = 0;
    // The leftmost matching divider wins. With widths 100, 0 and 50, x = 98 is the first item's
    // divider, while x = 101 returns the zero-width second item with HHT_ONDIVOPEN, so that a drag
    // there widens it from nothing. A fixed-width item's own divider is passed over.
    for (int k = 0; k < Count(d); ++k) {
      int i = d->order[static_cast<size_t>(k)];
      const HItem& it = d->items[static_cast<size_t>(i)];
      x += std::max(0, it.cxy);
      if (pt.x >= x - kDividerGrip && pt.x < x + kDividerGrip && !(it.fmt & HDF_FIXEDWIDTH)) {
        int next = k + 1 < Count(d) ? d->order[static_cast<size_t>(k + 1)] : -1;
        if (pt.x >= x && next >= 0 && d->items[static_cast<size_t>(next)].cxy <= 0) {
          *flags = HHT_ONDIVOPEN;
          return next;
        }
        *flags = HHT_ONDIVIDER;
        return i;
      }
    }
  }
  // Reached when no divider matched, so the grips at an item's edges take precedence over its
  // body. Zero-width items cannot match here.
  for (int k = 0; k < Count(d); ++k) {
    int i = d->order[static_cast<size_t>(k)];
    RECT r = ItemRect(h, d, i);
    if (pt.x >= r.left && pt.x < r.right) {
      *flags = HHT_ONHEADER;
      return i;
    }
  }
  *flags = HHT_NOWHERE;
  return -1;
}

// Writes just the fields named in mask and leaves the others as the caller had them. The index
// must be valid already.
void FillItem(HeaderData* d, int i, HDITEMW* out, UINT mask) {
  const HItem& it = d->items[static_cast<size_t>(i)];
  if (mask & HDI_WIDTH) out->cxy = it.cxy;
  if (mask & HDI_FORMAT) out->fmt = it.fmt;
  if (mask & HDI_LPARAM) out->lParam = it.lParam;
  if (mask & HDI_BITMAP) out->hbm = it.hbm;
  if (mask & HDI_IMAGE) out->iImage = it.iImage;
  if (mask & HDI_ORDER) out->iOrder = PositionOf(d, i);
  if (mask & HDI_TEXT) {
    // The caller gets the callback marker in place of a string; its buffer is not written.
    if (it.callbackText) {
      out->pszText = LPSTR_TEXTCALLBACKW;
    } else if (out->pszText && out->cchTextMax > 0) {
      // cchTextMax counts the terminator: with 10, at most 9 characters are copied and the text is
      // always ended.
      size_t n = std::min(it.text.size(), static_cast<size_t>(out->cchTextMax - 1));
      std::copy_n(it.text.data(), n, out->pszText);
      out->pszText[n] = 0;
    }
  }
}

// Returns the parent's answer. For the notifications that ask leave, callers take nonzero as a
// refusal.
LRESULT Notify(HWND h, int item, UINT code, HDITEMW* pitem, int button = 0) {
  NMHEADERW nm{};
  nm.iItem = item;
  nm.iButton = button;
  nm.pitem = pitem;
  return NotifyParent(h, &nm.hdr, code);
}

// pos is the place the item has once the move is done, since it is taken out before it is put
// back. With order {0, 1, 2}, moving item 0 to 2 gives {1, 2, 0}. Count - 1 is the last valid
// place because the erase has shortened the list by then.
void SetOrderPosition(HeaderData* d, int item, int pos) {
  int cur = PositionOf(d, item);
  if (cur < 0) return;
  pos = std::clamp(pos, 0, Count(d) - 1);
  d->order.erase(d->order.begin() + cur);
  d->order.insert(d->order.begin() + pos, item);
}

// Applies an HDITEM to item i, asking the parent first; FALSE when refused.
BOOL SetItem(HWND h, HeaderData* d, int i, const HDITEMW* in, bool notify) {
  if (!Valid(d, i) || !in) return FALSE;
  // The parent gets this writable copy, while the values stored below come from the caller's own
  // structure.
  HDITEMW copy = *in;
  if (notify && Notify(h, i, HDN_ITEMCHANGING, &copy)) return FALSE;
  // The reference is taken after the notification, because a handler that inserts items can make
  // the vector move its storage.
  HItem& it = d->items[static_cast<size_t>(i)];
  if (in->mask & HDI_WIDTH) it.cxy = std::max(0, in->cxy);
  if (in->mask & HDI_FORMAT) it.fmt = in->fmt;
  if (in->mask & HDI_LPARAM) it.lParam = in->lParam;
  if (in->mask & HDI_BITMAP) it.hbm = in->hbm;
  if (in->mask & HDI_IMAGE) it.iImage = in->iImage;
  if (in->mask & HDI_TEXT) {
    // The marker is a special pointer value, not a string, so it must be recognised before
    // anything reads through it. A null pointer clears the text.
    it.callbackText = in->pszText == LPSTR_TEXTCALLBACKW;
    it.text = (in->pszText && !it.callbackText) ? std::u16string(in->pszText) : std::u16string();
  }
  if (in->mask & HDI_ORDER) SetOrderPosition(d, i, in->iOrder);
  InvalidateRect(h, nullptr, FALSE);
  if (notify) Notify(h, i, HDN_ITEMCHANGED, &copy);
  return TRUE;
}

// Gives the caption as a copy, so the result does not depend on how long the parent keeps its
// string.
std::u16string TextOf(HWND h, HeaderData* d, int i) {
  const HItem& it = d->items[static_cast<size_t>(i)];
  if (!it.callbackText) return it.text;
  WCHAR buf[260] = {0};
  NMHDDISPINFOW di{};
  di.iItem = i;
  di.mask = HDI_TEXT;
  di.pszText = buf;
  di.cchTextMax = 260;
  di.lParam = it.lParam;
  NotifyParent(h, &di.hdr, HDN_GETDISPINFOW);
  // The parent may fill buf or point pszText at a string of its own, so the pointer is tested and
  // read again after the call.
  if (!di.pszText || di.pszText == LPSTR_TEXTCALLBACKW) return std::u16string();
  std::u16string s;
  // The limit of 259 characters holds for the parent's own string too, not just for buf.
  for (int k = 0; k < 259 && di.pszText[k]; ++k) s.push_back(di.pszText[k]);
  return s;
}

// Draws a filled triangle 8 wide and 4 high in the middle of r. The null pen leaves out the
// outline.
void DrawSortArrow(HDC dc, RECT r, bool up) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  POINT pts[3];
  if (up) {
    pts[0] = POINT{cx - 4, cy + 2};
    pts[1] = POINT{cx + 4, cy + 2};
    pts[2] = POINT{cx, cy - 2};
  } else {
    pts[0] = POINT{cx - 4, cy - 2};
    pts[1] = POINT{cx + 4, cy - 2};
    pts[2] = POINT{cx, cy + 2};
  }
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  HBRUSH br = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldBr = SelectObject(dc, br);
  Polygon(dc, pts, 3);
  // The brush must be out of the DC before it is deleted.
  SelectObject(dc, oldBr);
  SelectObject(dc, oldPen);
  DeleteObject(br);
}

// Lays out from the outside in: room for the arrow, then image, then bitmap, each shrinking inner,
// and the text gets what is left. The caller is expected to have set the font, the background mode
// and the clip.
void DrawItemContent(HWND h, HDC dc, HeaderData* d, int i, RECT r, bool pressed) {
  const HItem& it = d->items[static_cast<size_t>(i)];
  // Shifting the content by one pixel makes the button look pushed in.
  if (pressed) OffsetRect(&r, 1, 1);
  RECT inner{r.left + 6, r.top + 1, r.right - 6, r.bottom - 1};
  bool sort = (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0;
  // An item from 0 to 100 has inner at 6 to 94; the arrow's room cuts that to 80. In very narrow
  // items nothing is set aside, so the arrow may overlap.
  if (sort && inner.right - inner.left > 16) inner.right -= 14;
  int just = it.fmt & HDF_JUSTIFYMASK;
  // image and bitmap on the left (or right) of the text
  if ((it.fmt & HDF_IMAGE) && d->images && it.iImage >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(d->images, &cx, &cy);
    // An image is drawn whole or not at all, unlike the bitmap below, which is cut to the width
    // left.
    if (inner.right - inner.left >= cx) {
      int y = (r.top + r.bottom - cy) / 2;
      if (it.fmt & HDF_BITMAP_ON_RIGHT) {
        ImageList_Draw(d->images, it.iImage, dc, inner.right - cx, y, ILD_TRANSPARENT);
        inner.right -= cx + d->bitmapMargin;
      } else {
        ImageList_Draw(d->images, it.iImage, dc, inner.left, y, ILD_TRANSPARENT);
        inner.left += cx + d->bitmapMargin;
      }
    }
  }
  if ((it.fmt & HDF_BITMAP) && it.hbm) {
    BITMAP bm{};
    if (GetObjectW(it.hbm, sizeof(bm), &bm) && inner.right - inner.left > 0) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, it.hbm);
      int w = std::min(static_cast<int>(bm.bmWidth), static_cast<int>(inner.right - inner.left));
      int y = (r.top + r.bottom - bm.bmHeight) / 2;
      bool right = (it.fmt & HDF_BITMAP_ON_RIGHT) != 0;
      BitBlt(dc, right ? inner.right - w : inner.left, y, w, bm.bmHeight, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
      if (right) inner.right -= w + d->bitmapMargin;
      else inner.left += w + d->bitmapMargin;
    }
  }
  if (it.fmt & HDF_STRING || it.callbackText) {
    // For a callback item this sends a notification to the parent during painting.
    std::u16string text = TextOf(h, d, i);
    UINT dt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
              (just == HDF_RIGHT ? DT_RIGHT : just == HDF_CENTER ? DT_CENTER : DT_LEFT);
    COLORREF old = SetTextColor(dc, GetSysColor(d->hot == i && (StyleOf(h) & HDS_HOTTRACK) ? COLOR_HOTLIGHT : COLOR_BTNTEXT));
    DrawCtlText(dc, text, &inner, dt, IsWindowEnabled(h) != FALSE);
    SetTextColor(dc, old);
    if (sort) {
      // With inner at 6 to 80 the arrow box is 82 to 94. A left-aligned caption 30 wide passes the
      // test (6 + 30 + 16 < 82), and the box moves to 42 to 54, 6 pixels after the text. Long
      // captions leave it at the right edge.
      SIZE sz{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &sz);
      RECT ar{inner.right + 2, r.top, inner.right + 14, r.bottom};
      // the arrow follows a left-aligned caption closely
      if (just == HDF_LEFT && inner.left + sz.cx + 16 < ar.left) OffsetRect(&ar, inner.left + sz.cx + 6 - ar.left, 0);
      DrawSortArrow(dc, ar, (it.fmt & HDF_SORTUP) != 0);
    }
  } else if (sort) {
    RECT ar{inner.right + 2, r.top, inner.right + 14, r.bottom};
    DrawSortArrow(dc, ar, (it.fmt & HDF_SORTUP) != 0);
  }
}

// The parent's answer says what to do next: skip the default drawing, or send item or post-paint
// notifications too.
LRESULT CustomDraw(HWND h, HDC dc, DWORD stage, RECT r, DWORD_PTR spec, UINT state, LPARAM lp) {
  NMCUSTOMDRAW cd{};
  cd.dwDrawStage = stage;
  cd.hdc = dc;
  cd.rc = r;
  cd.dwItemSpec = spec;
  cd.uItemState = state;
  cd.lItemlParam = lp;
  return NotifyParent(h, &cd.hdr, NM_CUSTOMDRAW);
}

// Paints in display order from x = 0, then the empty strip, and last the marks, so that these lie
// on top of the items.
void PaintHeader(HWND h, HDC dc, HeaderData* d) {
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  SetBkMode(dc, TRANSPARENT);
  RECT rc;
  GetClientRect(h, &rc);
  LRESULT pre = CustomDraw(h, dc, CDDS_PREPAINT, rc, 0, 0, 0);
  int x = 0;
  for (int k = 0; k < Count(d); ++k) {
    int i = d->order[static_cast<size_t>(k)];
    HItem& it = d->items[static_cast<size_t>(i)];
    RECT r{x, 0, x + std::max(0, it.cxy), rc.bottom};
    x = r.right;
    // Zero-width items are not drawn, and the parent gets no draw notification for them.
    if (r.right <= r.left) continue;
    // The item looks pressed only while the pointer is over it, which tells the user whether
    // letting go will click.
    bool pressed = d->mode == Mode::Press && d->active == i && d->pressedIn;
    UINT state = (pressed ? CDIS_SELECTED : 0) | (d->hot == i ? CDIS_HOT : 0);
    LRESULT itemRes = CDRF_DODEFAULT;
    if (pre & CDRF_NOTIFYITEMDRAW) itemRes = CustomDraw(h, dc, CDDS_ITEMPREPAINT, r, static_cast<DWORD_PTR>(i), state, it.lParam);
    if (!(itemRes & CDRF_SKIPDEFAULT)) {
      if (it.fmt & HDF_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_HEADER;
        dis.CtlID = static_cast<UINT>(IdOf(h));
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = pressed ? ODS_SELECTED : 0;
        dis.hwndItem = h;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = static_cast<ULONG_PTR>(it.lParam);
        // Whatever font, colour or clip the parent selects is undone before the next item is
        // drawn.
        int s = SaveDC(dc);
        if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        RestoreDC(dc, s);
      } else {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        RECT e = r;
        if (pressed) DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
        else DrawEdge(dc, &e, (StyleOf(h) & HDS_FLAT) ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT | BF_SOFT);
        int s = SaveDC(dc);
        // Keeps long text and tall bitmaps inside the item and off the outermost pixel column at
        // either side.
        IntersectClipRect(dc, r.left + 1, r.top, r.right - 1, r.bottom);
        DrawItemContent(h, dc, d, i, r, pressed);
        RestoreDC(dc, s);
      }
    }
    // Stands outside the skip test, so a parent that draws the item itself can still ask for the
    // post-paint call.
    if (itemRes & CDRF_NOTIFYPOSTPAINT)
      CustomDraw(h, dc, CDDS_ITEMPOSTPAINT, r, static_cast<DWORD_PTR>(i), state, it.lParam);
  }
  if (x < rc.right) {
    // The strip right of the last item is painted as one blank button, so the header fills its
    // window.
    RECT rest{x, 0, rc.right, rc.bottom};
    FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  // where a dragged item would land, and a hot divider asked for by the owner
  int mark = -1;
  if (d->mode == Mode::Drag && d->dragTo >= 0) mark = d->dragTo;
  else if (d->hotDivider >= 0) mark = d->hotDivider;
  if (mark >= 0) {
    int mx = 0;
    // mark is a gap: 0 is left of the first item and Count is after the last. The min keeps the
    // walk inside the list.
    for (int k = 0; k < std::min(mark, Count(d)); ++k) mx += std::max(0, d->items[static_cast<size_t>(d->order[static_cast<size_t>(k)])].cxy);
    RECT m{mx - 1, 0, mx + 1, rc.bottom};
    FillRect(dc, &m, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  // a divider dragged without full drag shows where it is
  if (d->mode == Mode::Track && !(StyleOf(h) & HDS_FULLDRAG)) {
    // Without full drag the item keeps its old width until release, so the line is placed from its
    // left edge plus trackW.
    RECT ir = ItemRect(h, d, d->active);
    int lx = ir.left + d->trackW;
    PatBlt(dc, lx, 0, 1, rc.bottom, DSTINVERT);
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) CustomDraw(h, dc, CDDS_POSTPAINT, rc, 0, 0, 0);
  RestoreDC(dc, saved);
}

// Goes through SetItem with notifications on, so the parent can still refuse a width the user
// dragged.
void SetWidth(HWND h, HeaderData* d, int i, int w) {
  HDITEMW hi{};
  hi.mask = HDI_WIDTH;
  hi.cxy = std::max(0, w);
  SetItem(h, d, i, &hi, true);
}

// The mode is cleared before the capture is released, because ReleaseCapture sends
// WM_CAPTURECHANGED at once and that handler must find nothing left to cancel. It also resets
// active and dragTo, so callers that need them copy them first.
void EndMode(HWND h, HeaderData* d) {
  d->mode = Mode::None;
  d->active = -1;
  d->dragTo = -1;
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, FALSE);
}

// Display position a drag would drop at for a client x.
int DropPosition(HeaderData* d, int x) {
  int acc = 0;
  for (int k = 0; k < Count(d); ++k) {
    int w = std::max(0, d->items[static_cast<size_t>(d->order[static_cast<size_t>(k)])].cxy);
    // The middle of an item divides its two gaps. With widths 100 and 60, x = 40 gives 0, x = 70
    // gives 1 and x = 140 gives 2, the end.
    if (x < acc + w / 2) return k;
    acc += w;
  }
  return Count(d);
}

}  // namespace header

using namespace header;

namespace {

// Creation, destruction, painting and the font.
LRESULT OnLifetimePaintAndFont(HWND h, HeaderData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      // d can be null here, as the state is only now being attached, so this case must not use it.
      Attach<HeaderData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCDESTROY:
      Detach<HeaderData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_ERASEBKGND:
      // Claims the erase as done: PaintHeader fills the background itself, and erasing first would
      // cause flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintHeader(h, dc, d); });
    case WM_SETFONT:
      // The font is stored, not copied, and the control does not delete it.
      d->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(h, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The cursor and a press on an item or a divider.
LRESULT OnCursorAndPress(HWND h, HeaderData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETCURSOR: {
      POINT pt;
      // WM_SETCURSOR carries no coordinates, so the position is asked for and turned into client
      // coordinates for HitTest.
      GetCursorPos(&pt);
      ScreenToClient(h, &pt);
      UINT flags;
      HitTest(h, d, pt, &flags);
      if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN) || d->mode == Mode::Track) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UINT flags;
      int i = HitTest(h, d, pt, &flags);
      if (i < 0) return 0;
      if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        // The second press of a double click comes as this message in place of WM_LBUTTONDOWN, and
        // on a divider it must not start another track.
        if (msg == WM_LBUTTONDBLCLK) {
          Notify(h, i, HDN_DIVIDERDBLCLICK, nullptr);
          return 0;
        }
        HDITEMW hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = d->items[static_cast<size_t>(i)].cxy;
        // Asked before any state changes, so a refusal leaves nothing to undo.
        if (Notify(h, i, HDN_BEGINTRACK, &hi)) return 0;
        d->mode = Mode::Track;
        d->active = i;
        d->trackStartX = pt.x;
        d->trackStartW = d->trackW = d->items[static_cast<size_t>(i)].cxy;
        SetCapture(h);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
      }
      if (msg == WM_LBUTTONDBLCLK && (StyleOf(h) & HDS_BUTTONS)) {
        Notify(h, i, HDN_ITEMDBLCLICK, nullptr);
        return 0;
      }
      // With neither style a press on an item has no effect and the mouse is not captured. With
      // HDS_DRAGDROP alone, a double click's second press also gets here.
      if (StyleOf(h) & (HDS_BUTTONS | HDS_DRAGDROP)) {
        d->mode = Mode::Press;
        d->active = i;
        d->pressedIn = true;
        d->downAt = pt;
        SetCapture(h);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// Moving, releasing and losing the mouse, and the keyboard.
LRESULT OnDragAndKeys(HWND h, HeaderData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (d->mode == Mode::Track) {
        // Worked out from the start values, not step by step, so clamping loses nothing. Pressed
        // at x = 100 with width 80, the pointer at 130 gives 110, at 10 it gives 0, and back at
        // 130 it gives 110 again.
        int w = std::max(0, d->trackStartW + pt.x - d->trackStartX);
        // Vertical moves, and moves left of zero width, would otherwise repeat HDN_TRACK with the
        // same value.
        if (w == d->trackW) return 0;
        HDITEMW hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = w;
        if (Notify(h, d->active, HDN_TRACK, &hi)) {
          // the owner stops the tracking
          Notify(h, d->active, HDN_ENDTRACK, &hi);
          EndMode(h, d);
          return 0;
        }
        d->trackW = w;
        if (StyleOf(h) & HDS_FULLDRAG) SetWidth(h, d, d->active, w);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
      }
      if (d->mode == Mode::Press) {
        if ((StyleOf(h) & HDS_DRAGDROP) &&
            (std::abs(pt.x - d->downAt.x) > GetSystemMetrics(SM_CXDRAG) ||
             std::abs(pt.y - d->downAt.y) > GetSystemMetrics(SM_CYDRAG))) {
          // When the parent refuses the drag, the gesture goes on as an ordinary press below.
          if (!Notify(h, d->active, HDN_BEGINDRAG, nullptr)) {
            d->mode = Mode::Drag;
            d->dragTo = DropPosition(d, pt.x);
            InvalidateRect(h, nullptr, FALSE);
            return 0;
          }
        }
        // Sliding off the item and back changes its pressed look, and on release pressedIn decides
        // whether a click is sent.
        RECT r = ItemRect(h, d, d->active);
        bool in = PtInRect(&r, pt) != FALSE;
        if (in != d->pressedIn) {
          d->pressedIn = in;
          InvalidateRect(h, &r, FALSE);
        }
        return 0;
      }
      if (d->mode == Mode::Drag) {
        int to = DropPosition(d, pt.x);
        if (to != d->dragTo) {
          d->dragTo = to;
          InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
      }
      if (StyleOf(h) & HDS_HOTTRACK) {
        UINT flags;
        int i = HitTest(h, d, pt, &flags);
        // A pointer on a divider counts as no hot item.
        if (!(flags & HHT_ONHEADER)) i = -1;
        if (i != d->hot) {
          d->hot = i;
          InvalidateRect(h, nullptr, FALSE);
        }
        // TrackMouseEvent reports one leave and then stops, so it is asked for again after
        // WM_MOUSELEAVE has cleared the flag.
        if (!d->tracking) {
          TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
          d->tracking = TrackMouseEvent(&tme) != FALSE;
        }
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      d->tracking = false;
      if (d->hot >= 0) {
        d->hot = -1;
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Copied now because EndMode resets both before they are last used.
      Mode m = d->mode;
      int i = d->active;
      if (m == Mode::Track) {
        HDITEMW hi{};
        hi.mask = HDI_WIDTH;
        hi.cxy = d->trackW;
        Notify(h, i, HDN_ENDTRACK, &hi);
        EndMode(h, d);
        // hi.cxy is read back after HDN_ENDTRACK, so a width the parent wrote there is the one
        // applied. The index is checked because a handler may have deleted items. An equal width,
        // usual after a full drag, sends no further change.
        if (d->items.size() > static_cast<size_t>(i) && d->items[static_cast<size_t>(i)].cxy != hi.cxy)
          SetWidth(h, d, i, hi.cxy);
        return 0;
      }
      if (m == Mode::Drag) {
        // dragTo is a gap counted with the item still in place. Dragging A in A B C to gap 2,
        // before C, has from = 0, so to drops to 1 and the result is B A C.
        int to = d->dragTo;
        int from = PositionOf(d, i);
        if (to > from) --to;  // the item leaves its old place first
        HDITEMW hi{};
        hi.mask = HDI_ORDER;
        hi.iOrder = std::clamp(to, 0, Count(d) - 1);
        EndMode(h, d);
        // The parent may refuse the move or change hi.iOrder; SetOrderPosition clamps whatever
        // comes back.
        if (!Notify(h, i, HDN_ENDDRAG, &hi) && Valid(d, i)) {
          SetOrderPosition(d, i, hi.iOrder);
          InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
      }
      if (m == Mode::Press) {
        bool in = d->pressedIn;
        EndMode(h, d);
        (void)pt;
        if (in && (StyleOf(h) & HDS_BUTTONS)) Notify(h, i, HDN_ITEMCLICK, nullptr);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window gaining the capture. When another window takes it, the gesture is
      // dropped with the same resets as EndMode, but without a release, as the capture is already
      // gone.
      if (d->mode != Mode::None && reinterpret_cast<HWND>(lParam) != h) {
        d->mode = Mode::None;
        d->active = -1;
        d->dragTo = -1;
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_KEYDOWN:
      // An item being dragged stays where it was, since the order is written only on release.
      if (wParam == VK_ESCAPE && d->mode != Mode::None) EndMode(h, d);
      return 0;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on items, their rectangles and the layout.
LRESULT OnItems(HWND h, HeaderData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case HDM_GETITEMCOUNT:
      return Count(d);
    case HDM_INSERTITEMW: {
      auto* in = reinterpret_cast<const HDITEMW*>(lParam);
      if (!in) return -1;
      int at = static_cast<int>(wParam);
      if (at < 0) return -1;
      // An index past the end appends; a negative one was refused above.
      at = std::min(at, Count(d));
      HItem it;
      d->items.insert(d->items.begin() + at, it);
      // Indices from at upward have moved by one. With order {1, 0} and an insert at 1, the list
      // becomes {2, 0}, and putting 1 at position 1 gives {2, 1, 0}.
      for (int& o : d->order)
        if (o >= at) ++o;
      int pos = (in->mask & HDI_ORDER) ? std::clamp(in->iOrder, 0, Count(d) - 1) : std::min(at, Count(d) - 1);
      d->order.insert(d->order.begin() + pos, at);
      HDITEMW copy = *in;
      // The position was settled above, so SetItem fills in just the other fields, and no change
      // notifications are sent for a new item.
      copy.mask &= ~static_cast<UINT>(HDI_ORDER);
      SetItem(h, d, at, &copy, false);
      return at;
    }
    case HDM_DELETEITEM: {
      int i = static_cast<int>(wParam);
      if (!Valid(d, i)) return FALSE;
      // its place is looked up while it is still counted (the last shown one, the only one)
      d->order.erase(d->order.begin() + PositionOf(d, i));
      d->items.erase(d->items.begin() + i);
      // Closes the gap in the numbering: with order {2, 0, 1}, deleting item 1 leaves {2, 0},
      // which becomes {1, 0}.
      for (int& o : d->order)
        if (o > i) --o;
      // active is an index and may now mean another item or none, so a gesture under way is given
      // up.
      if (d->mode != Mode::None) EndMode(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case HDM_GETITEMW: {
      int i = static_cast<int>(wParam);
      auto* out = reinterpret_cast<HDITEMW*>(lParam);
      if (!Valid(d, i) || !out) return FALSE;
      FillItem(d, i, out, out->mask);
      return TRUE;
    }
    case HDM_SETITEMW:
      return SetItem(h, d, static_cast<int>(wParam), reinterpret_cast<const HDITEMW*>(lParam), true);
    case HDM_GETITEMRECT: {
      int i = static_cast<int>(wParam);
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!Valid(d, i) || !out) return FALSE;
      *out = ItemRect(h, d, i);
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* hti = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!hti) return -1;
      hti->iItem = HitTest(h, d, hti->pt, &hti->flags);
      return hti->iItem;
    }
    // Moves nothing itself: it fills in the WINDOWPOS for the caller to apply and cuts the
    // header's height off the top of the rectangle. With top 0 and height 24, the header gets y =
    // 0 and cy = 24, and top becomes 24.
    case HDM_LAYOUT: {
      auto* lay = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!lay || !lay->prc || !lay->pwpos) return FALSE;
      int ht = (StyleOf(h) & HDS_HIDDEN) ? 0 : Height(d);
      RECT& r = *lay->prc;
      lay->pwpos->hwnd = h;
      lay->pwpos->hwndInsertAfter = nullptr;
      lay->pwpos->x = r.left;
      lay->pwpos->y = r.top;
      lay->pwpos->cx = r.right - r.left;
      lay->pwpos->cy = ht;
      lay->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
      r.top += ht;
      return TRUE;
    }
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

// The control's messages on the order, images and margins.
LRESULT OnOrderAndLooks(HWND h, HeaderData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case HDM_ORDERTOINDEX: {
      int k = static_cast<int>(wParam);
      // A position out of range is handed back unchanged.
      return (k >= 0 && k < Count(d)) ? d->order[static_cast<size_t>(k)] : static_cast<int>(wParam);
    }
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lParam);
      // The count must match exactly, because the copy below writes Count values into the caller's
      // array.
      if (!out || static_cast<int>(wParam) != Count(d)) return FALSE;
      std::copy(d->order.begin(), d->order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      auto* in = reinterpret_cast<const int*>(lParam);
      if (!in || static_cast<int>(wParam) != Count(d)) return FALSE;
      std::vector<int> next(in, in + Count(d));
      std::vector<int> check = next;
      // Sorted, a valid order reads 0, 1, 2 and so on: {2, 0, 1} passes, while {0, 0, 2} fails on
      // its duplicate. The current order stays untouched on failure.
      std::sort(check.begin(), check.end());
      for (int k = 0; k < Count(d); ++k)
        if (check[static_cast<size_t>(k)] != k) return FALSE;  // not a permutation
      d->order = next;
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = d->images;
      d->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      // The old list goes back to the caller and is not destroyed here.
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(d->images);
    case HDM_SETHOTDIVIDER: {
      int pos = -1;
      // Nonzero wParam means lParam holds a point, turned into the nearest gap as for a drop;
      // otherwise lParam is the gap itself.
      if (wParam) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        pos = DropPosition(d, pt.x);
      } else {
        pos = static_cast<int>(lParam);
      }
      // Count is allowed, as the gap after the last item; other values outside the range clear the
      // mark.
      d->hotDivider = (pos >= 0 && pos <= Count(d)) ? pos : -1;
      InvalidateRect(h, nullptr, FALSE);
      return d->hotDivider;
    }
    case HDM_SETBITMAPMARGIN: {
      int old = d->bitmapMargin;
      // No repaint is asked for, so the new margin shows the next time the header is painted.
      d->bitmapMargin = std::max(0, static_cast<int>(wParam));
      return old;
    }
    case HDM_GETBITMAPMARGIN:
      return d->bitmapMargin;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace

// A message has to be listed here as well as in its handler's switch; one missing here goes to
// DefWindowProcW and does not reach the handler.
LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<HeaderData>(h);
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no state is
  // attached. Past this line d is null for WM_NCCREATE at most, so the other cases use it
  // unchecked.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_NCDESTROY:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
      return OnLifetimePaintAndFont(h, d, msg, wParam, lParam);
    case WM_GETFONT:
    case WM_ENABLE:
      return CommonControlMessage(h, msg, d->font);
    case WM_SETCURSOR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnCursorAndPress(h, d, msg, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
      return OnDragAndKeys(h, d, msg, wParam, lParam);
    case HDM_GETITEMCOUNT:
    case HDM_INSERTITEMW:
    case HDM_DELETEITEM:
    case HDM_GETITEMW:
    case HDM_SETITEMW:
    case HDM_GETITEMRECT:
    case HDM_HITTEST:
    case HDM_LAYOUT:
      return OnItems(h, d, msg, wParam, lParam);
    case HDM_ORDERTOINDEX:
    case HDM_GETORDERARRAY:
    case HDM_SETORDERARRAY:
    case HDM_SETIMAGELIST:
    case HDM_GETIMAGELIST:
    case HDM_SETHOTDIVIDER:
    case HDM_SETBITMAPMARGIN:
    case HDM_GETBITMAPMARGIN:
      return OnOrderAndLooks(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

namespace {
// Registers the class as a side effect of static initialisation. CS_DBLCLKS is needed for
// WM_LBUTTONDBLCLK to be sent, on which the double-click notifications depend.
const bool g_headerRegistered = RegisterControlClass(WC_HEADER, HeaderProc, CS_DBLCLKS);
}  // namespace

}  // namespace qtui::ctl
