// Painting of "SysListView32": rows and cells of the report view, the
// items of the list and icon views, selection, focus, grid lines, state
// images and images; owner draw (WM_DRAWITEM) and custom draw (NM_CUSTOMDRAW
// with item and sub-item stages); texts and images asked of the parent
// (LVN_GETDISPINFO, LVN_ODCACHEHINT for the rows about to be painted).
#include "ListViewInternal.h"

namespace qtui::ctl {

namespace {

// LVN_GETDISPINFO for one item or sub-item; the text lands in `text`.
void AskParent(HWND h, LvData* d, int i, int sub, UINT mask, LVITEMW* out, std::u16string* text) {
  // The parent may fill this buffer or point pszText at a string of its own, so the text is read
  // back through di.item.pszText. cchTextMax is kept below the array's size.
  WCHAR buf[264];
  buf[0] = 0;
  NMLVDISPINFOW di{};
  di.item.mask = mask;
  di.item.iItem = i;
  di.item.iSubItem = sub;
  di.item.pszText = buf;
  di.item.cchTextMax = 260;
  di.item.stateMask = d->callbackMask;
  // An owner-data list has no stored item to pass along, so lParam, iImage and state then go out
  // as zero.
  if (!d->ownerData && i < static_cast<int>(d->items.size())) {
    const LvItem& it = d->items[static_cast<size_t>(i)];
    di.item.lParam = it.param;
    di.item.iImage = it.image;
    di.item.state = it.state;
  }
  NotifyParent(h, &di.hdr, LVN_GETDISPINFOW);
  if (text && (mask & LVIF_TEXT)) {
    text->clear();
    // The copy ends at the terminator or after 1024 characters, whichever comes first. A null
    // pointer or LPSTR_TEXTCALLBACKW left in place gives an empty string. Callers use `text`,
    // since out->pszText may still point at the local buffer.
    const WCHAR* p = di.item.pszText;
    if (p && p != LPSTR_TEXTCALLBACKW)
      for (int k = 0; k < 1024 && p[k]; ++k) text->push_back(p[k]);
  }
  *out = di.item;
  // LVIF_DI_SETITEM: keep what the parent gave
  if ((di.item.mask & LVIF_DI_SETITEM) && !d->ownerData && i < static_cast<int>(d->items.size())) {
    LvItem& it = d->items[static_cast<size_t>(i)];
    if ((mask & LVIF_TEXT) && text && static_cast<size_t>(sub) < it.cells.size()) {
      it.cells[static_cast<size_t>(sub)].text = *text;
      // With callback cleared, LvCellText answers from the stored text from now on and the parent
      // is not asked again for this cell.
      it.cells[static_cast<size_t>(sub)].callback = false;
    }
    if ((mask & LVIF_IMAGE) && sub == 0) it.image = di.item.iImage;
  }
}

}  // namespace

// Returns the stored text, and asks the parent only for callback cells or an owner-data list. A
// column beyond the item's stored cells gives an empty string without a question to the parent.
std::u16string LvCellText(HWND h, LvData* d, int i, int col) {
  if (i < 0 || i >= LvCount(d) || col < 0) return std::u16string();
  if (!d->ownerData) {
    const LvItem& it = d->items[static_cast<size_t>(i)];
    if (static_cast<size_t>(col) >= it.cells.size()) return std::u16string();
    const LvCell& c = it.cells[static_cast<size_t>(col)];
    if (!c.callback) return c.text;
  }
  LVITEMW out{};
  std::u16string text;
  AskParent(h, d, i, col, LVIF_TEXT, &out, &text);
  return text;
}

LvShown LvGetShown(HWND h, LvData* d, int i, bool texts) {
  LvShown s;
  if (i < 0 || i >= LvCount(d)) return s;
  size_t cols = std::max<size_t>(1, d->cols.size());
  if (d->ownerData) {
    UINT mask = LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT | (texts ? LVIF_TEXT : 0) | (d->callbackMask ? LVIF_STATE : 0);
    LVITEMW out{};
    std::u16string t;
    AskParent(h, d, i, 0, mask, &out, &t);
    s.image = out.iImage;
    s.param = out.lParam;
    s.indent = std::max(0, out.iIndent);
    // In an owner-data list, selection and focus are kept by the control in odSel and odFocus. The
    // parent's answer adds only the state bits named in callbackMask.
    s.state = (d->odSel.count(i) ? LVIS_SELECTED : 0) | (d->odFocus == i ? LVIS_FOCUSED : 0) | (out.state & d->callbackMask);
    if (texts) {
      s.texts.resize(cols);
      s.texts[0] = t;
      // The first question already covered column 0. The other columns are shown only in the
      // report view, so elsewhere their strings stay empty and the parent is spared the calls.
      if (Report(h))
        for (size_t c = 1; c < cols; ++c) AskParent(h, d, i, static_cast<int>(c), LVIF_TEXT, &out, &s.texts[c]);
    }
    return s;
  }
  const LvItem& it = d->items[static_cast<size_t>(i)];
  s.image = it.image;
  s.param = it.param;
  s.indent = it.indent;
  s.state = it.state;
  // The image is asked for at each call while the item holds I_IMAGECALLBACK; AskParent stores the
  // answer only if the parent sets LVIF_DI_SETITEM.
  if (it.image == I_IMAGECALLBACK) {
    LVITEMW out{};
    AskParent(h, d, i, 0, LVIF_IMAGE, &out, nullptr);
    s.image = out.iImage;
  }
  if (texts) {
    s.texts.resize(Report(h) ? cols : 1);
    for (size_t c = 0; c < s.texts.size(); ++c) s.texts[c] = LvCellText(h, d, i, static_cast<int>(c));
  }
  return s;
}

int LvTextWidth(HWND h, LvData* d, const std::u16string& s) {
  (void)h;
  // Measuring in a memory DC of its own with the list's font leaves the DC being painted alone,
  // and works when no paint is under way.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, PaintFont(d->font));
  SIZE sz{};
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  DeleteDC(dc);
  return sz.cx;
}

namespace {

LRESULT Cd(HWND h, NMLVCUSTOMDRAW& cd) { return NotifyParent(h, &cd.nmcd.hdr, NM_CUSTOMDRAW); }

void Fill(HDC dc, const RECT& r, COLORREF c) {
  // CLR_NONE means no background: whatever is already on the DC shows through.
  if (c == CLR_NONE || r.right <= r.left || r.bottom <= r.top) return;
  COLORREF old = SetBkColor(dc, c);
  // An opaque ExtTextOutW without text fills the rectangle with the background colour, so there is
  // no brush to create and free.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void DrawImage(HIMAGELIST il, int index, HDC dc, const RECT& r, bool selected, bool focus) {
  // Negative indices arrive here in normal use, as when an item has no state image, and simply
  // draw nothing.
  if (!il || index < 0 || index >= ImageList_GetImageCount(il)) return;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(il, &cx, &cy);
  // A rectangle narrower than the icon gets no image at all rather than a cut one. Height is not
  // tested: the icon is centred, so a 16-pixel icon in a row from 0 to 20 starts at y = 2.
  if (r.right - r.left < cx) return;
  UINT style = ILD_TRANSPARENT | (selected && focus ? ILD_BLEND50 : 0);
  ImageList_Draw(il, index, dc, r.left, (r.top + r.bottom - cy) / 2, style);
}

struct Colours {
  COLORREF text, textBk, hlText, hlBk;
  // Whether the selection is to be drawn, which can be false for an item that is selected.
  bool showSel;
};

Colours ColoursFor(HWND h, LvData* d, UINT state) {
  Colours c;
  c.text = d->text;
  c.textBk = d->textBk == CLR_DEFAULT ? d->bk : d->textBk;
  bool sel = (state & LVIS_SELECTED) != 0 || (state & LVIS_DROPHILITED) != 0;
  // Without the focus a selection shows only under LVS_SHOWSELALWAYS, and then in button colours.
  // A drop target is highlighted in either case.
  c.showSel = sel && (d->focus || (St(h) & LVS_SHOWSELALWAYS) || (state & LVIS_DROPHILITED));
  c.hlBk = GetSysColor(d->focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  c.hlText = GetSysColor(d->focus ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  return c;
}

UINT CdState(LvData* d, int i, UINT state) {
  // Selection is reported even when it is not drawn, while focus is reported only as long as the
  // control itself has it.
  return ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && d->focus ? CDIS_FOCUS : 0) |
         (d->hot == i ? CDIS_HOT : 0);
}

// The item's pre-paint notice where the parent asked for them (pre), in bounds b:
// the parent's answer, with the colours it chose taken into col (CDRF_DODEFAULT unasked).
LRESULT ItemPrePaint(HWND h, HDC dc, LvData* d, int i, const LvShown& s, const RECT& b, LRESULT pre,
                     NMLVCUSTOMDRAW& cd, Colours& col) {
  if (!(pre & CDRF_NOTIFYITEMDRAW)) return CDRF_DODEFAULT;
  cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = b;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
  cd.nmcd.uItemState = CdState(d, i, s.state);
  cd.nmcd.lItemlParam = s.param;
  cd.clrText = col.text;
  cd.clrTextBk = col.textBk;
  LRESULT res = Cd(h, cd);
  // On a skip the caller draws nothing, so col is left as it was. Otherwise cd stays filled in for
  // the caller, which reuses it for later stages of the same item.
  if (res & CDRF_SKIPDEFAULT) return res;
  col.text = cd.clrText;
  col.textBk = cd.clrTextBk;
  return res;
}

void PaintReportRow(HWND h, HDC dc, LvData* d, int i, RECT b, LRESULT pre, const RECT& clip) {
  bool ownerDraw = (St(h) & LVS_OWNERDRAWFIXED) != 0;
  // An owner-drawn row is painted wholly by the parent, so its texts are not fetched.
  LvShown s = LvGetShown(h, d, i, !ownerDraw);
  RECT rc;
  GetClientRect(h, &rc);
  if (ownerDraw) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(IdOf(h));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ((s.state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((s.state & LVIS_FOCUSED) && d->focus ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = b;
    dis.itemData = static_cast<ULONG_PTR>(s.param);
    // The save and restore keep any font, colour or clip the parent sets from reaching the next
    // row.
    int saved = SaveDC(dc);
    if (HWND p = GetParent(h)) SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    RestoreDC(dc, saved);
    return;
  }
  Colours col = ColoursFor(h, d, s.state);
  NMLVCUSTOMDRAW cd{};
  LRESULT itemRes = ItemPrePaint(h, dc, d, i, s, b, pre, cd, col);
  if (itemRes & CDRF_SKIPDEFAULT) return;
  bool full = (d->ex & LVS_EX_FULLROWSELECT) != 0;
  RECT stateR, iconR, labelR;
  LvParts(h, d, i, s.indent, &stateR, &iconR, &labelR);
  std::vector<int> order = LvOrder(d);
  if (order.empty()) order.push_back(0);
  for (int c : order) {
    int cx = d->cols.empty() ? 0 : std::max(0, d->cols[static_cast<size_t>(c)].cx);
    int left = LvColumnLeft(d, c);
    RECT cell{left, b.top, left + cx, b.bottom};
    // Hidden columns and those outside the clip are dropped before the sub-item notice, so the
    // parent hears nothing about them.
    if (cell.right <= cell.left || cell.right <= clip.left || cell.left >= clip.right) continue;
    // Each cell starts again from the item's colours, so a colour chosen for one sub-item does not
    // carry over to the next.
    COLORREF ct = col.text, cb = col.textBk;
    LRESULT subRes = CDRF_DODEFAULT;
    if (itemRes & CDRF_NOTIFYSUBITEMDRAW) {
      cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      cd.nmcd.rc = cell;
      cd.iSubItem = c;
      cd.clrText = ct;
      cd.clrTextBk = cb;
      subRes = Cd(h, cd);
      if (subRes & CDRF_SKIPDEFAULT) continue;
      ct = cd.clrText;
      cb = cd.clrTextBk;
    }
    // Without full-row select only column 0 carries the highlight, wherever it stands in the
    // display order.
    bool hl = col.showSel && (full || c == 0);
    // Saved after the sub-item notice, so a font the parent selected there is in force for this
    // cell's text. The clip set next keeps long text and images out of the neighbouring cells.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
    const std::u16string& text = static_cast<size_t>(c) < s.texts.size() ? s.texts[static_cast<size_t>(c)] : std::u16string();
    RECT tr = cell;
    if (c == 0) {
      Fill(dc, cell, cb);
      // The state bits hold a one-based image number: 0x2000 >> 12 is 2, which draws image 1. Zero
      // becomes -1, which DrawImage ignores.
      if (d->il[LVSIL_STATE]) DrawImage(d->il[LVSIL_STATE], static_cast<int>((s.state & LVIS_STATEIMAGEMASK) >> 12) - 1, dc, stateR, false, false);
      if (d->il[LVSIL_SMALL]) DrawImage(d->il[LVSIL_SMALL], s.image, dc, iconR, col.showSel, d->focus);
      tr = labelR;
      if (hl) {
        RECT hr = tr;
        if (!full) {
          // the label's highlight covers its text
          hr.right = std::min(static_cast<int>(tr.right), static_cast<int>(tr.left) + LvTextWidth(h, d, text) + 6);
        }
        // In full-row mode the bar starts at the label, leaving the state image and icon on the
        // plain background, and joins up with the fills of the other cells.
        Fill(dc, full ? RECT{tr.left, cell.top, cell.right, cell.bottom} : hr, col.hlBk);
      }
      tr.left += 2;
      tr.right -= 2;
    } else {
      Fill(dc, cell, hl ? col.hlBk : cb);
      // Sub-item images come from the stored cells, which an owner-data list does not have.
      if ((d->ex & LVS_EX_SUBITEMIMAGES) && !d->ownerData && d->il[LVSIL_SMALL]) {
        const LvItem& it = d->items[static_cast<size_t>(i)];
        if (static_cast<size_t>(c) < it.cells.size() && it.cells[static_cast<size_t>(c)].image >= 0) {
          RECT ir{cell.left + 2, cell.top, cell.right, cell.bottom};
          DrawImage(d->il[LVSIL_SMALL], it.cells[static_cast<size_t>(c)].image, dc, ir, false, false);
          int w = 0, hh = 0;
          ImageList_GetIconSize(d->il[LVSIL_SMALL], &w, &hh);
          // With a 16-pixel image the text starts 24 pixels into the cell: 16 + 2 here and the
          // usual 6 below.
          tr.left += w + 2;
        }
      }
      tr.left += 6;
      tr.right -= 6;
    }
    int just = d->cols.empty() ? LVCFMT_LEFT : (d->cols[static_cast<size_t>(c)].fmt & LVCFMT_JUSTIFYMASK);
    if (c == 0 && d->cols.size() > 0) just = d->cols[0].fmt & LVCFMT_JUSTIFYMASK;
    UINT dt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
              (just == LVCFMT_RIGHT ? DT_RIGHT : just == LVCFMT_CENTER ? DT_CENTER : DT_LEFT);
    SetTextColor(dc, hl ? col.hlText : ct);
    if (!text.empty() && tr.right > tr.left) DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &tr, dt);
    RestoreDC(dc, saved);
    // Sent after the restore, so the parent can draw over the finished cell without its clip; cd
    // still describes this sub-item.
    if (subRes & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT | CDDS_SUBITEM;
      Cd(h, cd);
    }
  }
  // Drawn after all the cells, as their fills would otherwise cover it.
  if ((s.state & LVIS_FOCUSED) && d->focus) {
    RECT fr = labelR;
    if (full) {
      fr = b;
      // A scrolled row can reach past the window. Bounds of -50 to 400 in a client area 300 wide
      // give a frame from 0 to 300, with both ends visible.
      fr.left = std::max(static_cast<int>(fr.left), 0);
      fr.right = std::min(fr.right, rc.right);
    } else if (col.showSel) {
      // The same width as the highlight above, so that the frame fits around it.
      fr.right = std::min(static_cast<int>(fr.right), static_cast<int>(fr.left) + LvTextWidth(h, d, s.texts.empty() ? u"" : s.texts[0]) + 6);
    }
    if (fr.right > fr.left) DrawFocusRect(dc, &fr);
  }
  if (itemRes & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    // The sub-item stages overwrote rc and iSubItem, so both are set back to the whole item.
    cd.nmcd.rc = b;
    cd.iSubItem = 0;
    Cd(h, cd);
  }
}

// Paints one item of a view other than the report. The label's rectangle is first shrunk to its
// text, and that one rectangle then serves for background, highlight and focus frame.
void PaintIconItem(HWND h, HDC dc, LvData* d, int i, LRESULT pre) {
  LvShown s = LvGetShown(h, d, i, true);
  RECT b = LvBounds(h, d, i);
  Colours col = ColoursFor(h, d, s.state);
  NMLVCUSTOMDRAW cd{};
  LRESULT itemRes = ItemPrePaint(h, dc, d, i, s, b, pre, cd, col);
  if (itemRes & CDRF_SKIPDEFAULT) return;
  RECT stateR, iconR, labelR;
  LvParts(h, d, i, 0, &stateR, &iconR, &labelR);
  bool icon = View(h) == LVS_ICON;
  if (d->il[LVSIL_STATE]) DrawImage(d->il[LVSIL_STATE], static_cast<int>((s.state & LVIS_STATEIMAGEMASK) >> 12) - 1, dc, stateR, false, false);
  HIMAGELIST il = icon ? d->il[LVSIL_NORMAL] : d->il[LVSIL_SMALL];
  if (icon && il) {
    ImageList_Draw(il, s.image, dc, iconR.left, iconR.top, ILD_TRANSPARENT | (col.showSel && d->focus ? ILD_BLEND50 : 0));
  } else if (il) {
    DrawImage(il, s.image, dc, iconR, col.showSel, d->focus);
  }
  const std::u16string& text = s.texts.empty() ? std::u16string() : s.texts[0];
  RECT tr = labelR;
  UINT dt = DT_NOPREFIX | DT_END_ELLIPSIS;
  if (icon) {
    RECT m = tr;
    // DT_CALCRECT only measures, on a copy, how the text wraps within the label's width. The
    // result is then limited to the label's rectangle.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &m, dt | DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    int w = std::min(m.right - m.left, tr.right - tr.left);
    int hgt = std::min(m.bottom - m.top, tr.bottom - tr.top);
    // Centres the text with one spare pixel on each side: a label from 0 to 80 with text 40 wide
    // gives 19 to 61.
    tr.left = (labelR.left + labelR.right - w) / 2 - 1;
    tr.right = tr.left + w + 2;
    tr.bottom = tr.top + hgt;
    dt |= DT_CENTER | DT_WORDBREAK;
  } else {
    tr.right = std::min(static_cast<int>(tr.right), static_cast<int>(tr.left) + LvTextWidth(h, d, text) + 4);
    dt |= DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  }
  Fill(dc, tr, col.showSel ? col.hlBk : col.textBk);
  SetTextColor(dc, col.showSel ? col.hlText : col.text);
  RECT inner = tr;
  if (!icon) inner.left += 2;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner, dt);
  if ((s.state & LVIS_FOCUSED) && d->focus) DrawFocusRect(dc, &tr);
  if (itemRes & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    Cd(h, cd);
  }
}

void GridLines(HWND h, HDC dc, LvData* d, const RECT& rc) {
  int hh = LvHeaderHeight(h, d);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, pen);
  // Each line lies on the last pixel row of its item: a header of 20 and rows of 18 give y = 37,
  // 55 and so on. The lines go on below the last item to the bottom of the window.
  for (int y = hh + d->rowH - 1; y < rc.bottom; y += d->rowH) {
    MoveToEx(dc, 0, y, nullptr);
    LineTo(dc, rc.right, y);
  }
  for (int c : LvOrder(d)) {
    int x = LvColumnLeft(d, c) + std::max(0, d->cols[static_cast<size_t>(c)].cx) - 1;
    if (x < 0 || x >= rc.right) continue;
    MoveToEx(dc, x, hh, nullptr);
    LineTo(dc, x, rc.bottom);
  }
  // The pen must be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

void LvPaint(HWND h, HDC dc, LvData* d) {
  int saved = SaveDC(dc);
  SelectObject(dc, PaintFont(d->font));
  SetBkMode(dc, TRANSPARENT);
  RECT rc, clip;
  GetClientRect(h, &rc);
  if (GetClipBox(dc, &clip) == NULLREGION) clip = rc;
  // The background goes down before the parent's CDDS_PREPAINT notice, so anything the parent
  // paints there stays on top of it.
  Fill(dc, clip, d->bk);
  int n = LvCount(d);
  int first = 0, last = -1;
  int hh = LvHeaderHeight(h, d);
  if (Report(h)) {
    int rowH = std::max(1, d->rowH);
    first = d->top + std::max(0, static_cast<int>(clip.top) - hh) / rowH;
    // Rounds up to take in a partly covered row. With header 20, rows of 18, top 5 and a clip from
    // 40 to 100, first is 5 + 20 / 18 = 6 and last is 5 + 97 / 18 - 1 = 9.
    last = std::min(n - 1, d->top + (std::max(0, static_cast<int>(clip.bottom) - hh) + rowH - 1) / rowH - 1);
  } else {
    int per = LvItemsPerLine(h, d);
    first = d->top * per;
    // Here top counts lines, not items, and one extra line covers a partly visible one. With 4 per
    // line, top 2 and 3 lines per page, items 8 to 23 are taken.
    last = std::min(n - 1, first + (LvLinesPerPage(h, d) + 1) * per - 1);
  }
  if (LvPlaced(h, d)) {  // placed items stand anywhere: each is clipped below
    first = 0;
    last = n - 1;
  }
  // The hint goes out before the loop asks for the rows, so the parent can load them in one go. It
  // is not repeated while the range stays the same.
  if (d->ownerData && last >= first && (first != d->hintFrom || last != d->hintTo)) {
    d->hintFrom = first;
    d->hintTo = last;
    NMLVCACHEHINT hint{};
    hint.iFrom = first;
    hint.iTo = last;
    NotifyParent(h, &hint.hdr, LVN_ODCACHEHINT);
  }
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = rc;
  cd.clrText = d->text;
  cd.clrTextBk = d->textBk;
  // An owner-drawn report sends no custom draw notices: CDRF_DODEFAULT has no bits set, which also
  // turns off the item stages and the post-paint.
  LRESULT pre = (St(h) & LVS_OWNERDRAWFIXED) && Report(h) ? CDRF_DODEFAULT : Cd(h, cd);
  if (!(pre & CDRF_SKIPDEFAULT)) {
    // The count is read again on each pass because the parent's handlers run inside the loop and
    // may change the list.
    for (int i = first; i <= last && i < LvCount(d); ++i) {
      RECT b = LvBounds(h, d, i);
      if (b.bottom <= clip.top || b.top >= clip.bottom) continue;
      if (Report(h)) PaintReportRow(h, dc, d, i, b, pre, clip);
      else PaintIconItem(h, dc, d, i, pre);
    }
    // Drawn last, since the cells' fills would cover the lines.
    if (Report(h) && (d->ex & LVS_EX_GRIDLINES)) GridLines(h, dc, d, rc);
  }
  // Tested apart from the skip bit, so a parent that paints everything itself can still ask for
  // this stage.
  if (pre & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    Cd(h, cd);
  }
  RestoreDC(dc, saved);
}

}  // namespace qtui::ctl
