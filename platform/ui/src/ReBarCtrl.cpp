// The "ReBarWindow32" class and CReBarCtrl.
#include "ReBarCtrl.h"

#include "ControlCommon.h"
#include "ControlsInternal.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace qtui::ctl {
namespace {

// Implements the rebar window: a list of bands, packed into rows, each with an optional gripper,
// title and child window. ReBarProc attaches an RbData to the window at WM_NCCREATE and hands
// messages to three groups of handlers. Whatever changes a band's size, order or visibility ends
// in Layout, which computes the rectangles, places the children and tells the parent about a new
// height. Painting, hit testing and dragging rely on the rectangles of the last Layout, so a band
// must not be changed without running it again.
constexpr int kGripper = 8, kRowGap = 2, kBandGap = 2;

// One band; its place in the vector is its index. cxMinChild and cxIdeal measure the child alone,
// while cx is the wanted width of the whole band, header included. rc and row are results written
// by Layout.
struct RbBand {
  UINT style = 0;
  COLORREF fore = CLR_DEFAULT, back = CLR_DEFAULT;
  std::u16string text;
  int image = -1;
  HWND child = nullptr;
  UINT cxMinChild = 0, cyMinChild = 0, cx = 0;
  UINT id = 0;
  UINT cyChild = 0, cyMaxChild = 0, cyIntegral = 0, cxIdeal = 0;
  LPARAM lParam = 0;
  int header = -1;  // -1: from the gripper and the text
  RECT rc{};
  int row = 0;
};

// rowHeights holds one entry per row and height their sum with the gaps, both from the last
// Layout. dragBand is -1 while nothing is dragged, and dragX is the pointer position up to which
// the drag has been applied.
struct RbData {
  std::vector<RbBand> bands;
  std::vector<int> rowHeights;
  int height = 0;
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT;
  HFONT font = nullptr;
  int dragBand = -1;
  int dragX = 0;
};

RbData* D(HWND h) { return Data<RbData>(h); }

bool Visible(const RbBand& b) { return !(b.style & RBBS_HIDDEN); }

// Width of the part left of the child. An explicit header wins, even 0. Otherwise a gripper band
// with a title 30 pixels wide gets 8 + 30 + 4 = 42, and a band with neither gripper nor title gets
// 2. The text is measured with the same font that PaintAll uses, so the title fits.
int HeaderOf(HWND h, const RbData* d, const RbBand& b) {
  if (b.header >= 0) return b.header;
  int w = (b.style & RBBS_NOGRIPPER) ? 2 : kGripper;
  if (!b.text.empty() && !(b.style & RBBS_HIDETITLE)) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, PaintFont(d->font));
    SIZE sz{0, 0};
    GetTextExtentPoint32W(dc, b.text.c_str(), static_cast<int>(b.text.size()), &sz);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    w += sz.cx + 4;
  }
  return w;
}

int MinWidth(HWND h, const RbData* d, const RbBand& b) { return HeaderOf(h, d, b) + static_cast<int>(b.cxMinChild); }

// cyChild counts only for variable-height bands: with cyMinChild 20 and cyChild 26 the result is
// 26 with that style and 20 without it. The floor of 4 keeps a band without a child from
// vanishing.
int BandHeight(const RbBand& b) {
  int hgt = static_cast<int>(b.cyMinChild);
  if ((b.style & RBBS_VARIABLEHEIGHT) && b.cyChild > b.cyMinChild) hgt = static_cast<int>(b.cyChild);
  return std::max(hgt, 4);
}

// Without a valid band index the notice goes out with an empty mask, telling the parent that no
// band fields are filled in.
void Notify(HWND h, UINT code, int band = -1) {
  RbData* d = D(h);
  NMREBAR nm{};
  if (d && band >= 0 && band < static_cast<int>(d->bands.size())) {
    const auto& b = d->bands[static_cast<size_t>(band)];
    nm.dwMask = RBBIM_ID | RBBIM_STYLE | RBBIM_LPARAM;
    nm.uBand = static_cast<UINT>(band);
    nm.fStyle = b.style;
    nm.wID = b.id;
    nm.lParam = b.lParam;
  }
  NotifyParent(h, &nm.hdr, code);
}

// Works in steps: splits the visible bands into rows, fits the widths of each row, places the
// children, clears hidden bands, and stores the new height. With notify false a height change is
// stored without resizing the window or telling the parent.
void Layout(HWND h, RbData* d, bool notify) {
  RECT cr;
  GetClientRect(h, &cr);
  int width = cr.right;
  bool borders = (StyleOf(h) & RBS_BANDBORDERS) != 0;
  // rows: a break or a full row starts a new one
  std::vector<std::vector<int>> rows;
  int used = 0;
  for (size_t i = 0; i < d->bands.size(); ++i) {
    auto& b = d->bands[i];
    if (!Visible(b)) continue;
    int need = MinWidth(h, d, b);
    // Wrapping goes by minimum widths, not by the wanted cx. At width 200, a first band of 120
    // makes used 122; a next band of 78 still fits, one of 80 starts a new row. The used > 0 test
    // keeps an oversized band from leaving an empty row before it, and a window with no width yet
    // wraps only at RBBS_BREAK.
    if (rows.empty() || (b.style & RBBS_BREAK) || (used > 0 && used + need > width && width > 0)) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(static_cast<int>(i));
    used += need + kBandGap;
  }
  d->rowHeights.clear();
  int y = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    auto& row = rows[r];
    int rowH = 0;
    for (int i : row) rowH = std::max(rowH, BandHeight(d->bands[static_cast<size_t>(i)]));
    // widths: as asked (at least the minimum), the last band takes the rest
    std::vector<int> w(row.size());
    int total = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      const auto& b = d->bands[static_cast<size_t>(row[k])];
      w[k] = std::max<int>(MinWidth(h, d, b), static_cast<int>(b.cx));
      total += w[k];
    }
    int avail = width - kBandGap * static_cast<int>(row.size() - 1);
    // Spare room goes to the last band: with 298 available and widths of 100 and 120, the last
    // becomes 198.
    if (total < avail) {
      w.back() += avail - total;
    } else {
      // Excess is cut from the right end, no band going below its minimum. With 298 available,
      // widths 200 and 180 and minimums 60 and 100, the last gives 80, then the first gives 2,
      // leaving 198 and 100. If all are at their minimum, the row runs past the right edge.
      for (size_t k = row.size(); k-- > 0 && total > avail;) {
        int mw = MinWidth(h, d, d->bands[static_cast<size_t>(row[k])]);
        int cut = std::min(w[k] - mw, total - avail);
        w[k] -= cut;
        total -= cut;
      }
    }
    int x = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      auto& b = d->bands[static_cast<size_t>(row[k])];
      b.rc = RECT{x, y, x + w[k], y + rowH};
      b.row = static_cast<int>(r);
      x += w[k] + kBandGap;
      // The child may have been destroyed while its band remains, hence IsWindow. A child of
      // height 22 in a row of 30 sits 4 pixels down unless top-aligned. SWP_SHOWWINDOW also brings
      // back the child of a band that was hidden before.
      if (b.child && IsWindow(b.child)) {
        int hd = HeaderOf(h, d, b);
        int ch = (b.style & RBBS_VARIABLEHEIGHT) ? rowH : BandHeight(b);
        int cy = y + (rowH - ch) / 2;
        if (b.style & RBBS_TOPALIGN) cy = y;
        SetWindowPos(b.child, nullptr, b.rc.left + hd, cy, std::max(0, w[k] - hd), ch,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
    }
    d->rowHeights.push_back(rowH);
    // The gap for the separator line exists only between rows, not below the last one.
    y += rowH + (borders && r + 1 < rows.size() ? kRowGap : 0);
  }
  // The empty rectangle keeps hidden bands out of size queries. Their row is not reset, so code
  // that uses row has to check visibility first.
  for (auto& b : d->bands)
    if (!Visible(b)) {
      b.rc = RECT{};
      if (b.child && IsWindow(b.child)) ShowWindow(b.child, SW_HIDE);
    }
  int old = d->height;
  // Stored before anything is sent, so a parent asking RB_GETBARHEIGHT from its handler gets the
  // new value, and the WM_SIZE caused by the resize below finds it in place.
  d->height = y;
  if (notify && old != y) {
    // the control grows or shrinks to its rows unless told not to
    DWORD style = StyleOf(h);
    if (!(style & CCS_NORESIZE)) {
      RECT wr;
      GetWindowRect(h, &wr);
      SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Resizing runs other code that may destroy the window, so it is checked again before the
    // notice.
    if (IsWindow(h)) Notify(h, RBN_HEIGHTCHANGE);
  }
  InvalidateRect(h, nullptr, TRUE);
}

// Copies only the fields named in fMask, so RB_SETBANDINFOW leaves the others unchanged. Callers
// may pass a shorter structure: each later field is read only if cbSize reaches the start of the
// field after it.
void ReadBand(RbBand& b, const REBARBANDINFOW* bi, HWND h) {
  UINT m = bi->fMask;
  auto has = [&](size_t end) { return bi->cbSize >= end; };
  if (m & RBBIM_STYLE) b.style = bi->fStyle;
  if (m & RBBIM_COLORS) {
    b.fore = bi->clrFore;
    b.back = bi->clrBack;
  }
  // The text is copied, so the caller's buffer need not outlive the call. A null pointer clears
  // the title.
  if (m & RBBIM_TEXT) b.text = bi->lpText ? std::u16string(bi->lpText) : std::u16string();
  if (m & RBBIM_IMAGE) b.image = bi->iImage;
  if (m & RBBIM_CHILD) {
    b.child = bi->hwndChild;
    // The child must be a child window of the rebar, because Layout positions it in the rebar's
    // client coordinates.
    if (b.child && IsWindow(b.child) && GetParent(b.child) != h) SetParent(b.child, h);
  }
  if (m & RBBIM_CHILDSIZE) {
    b.cxMinChild = bi->cxMinChild;
    b.cyMinChild = bi->cyMinChild;
    if (has(offsetof(REBARBANDINFOW, cxIdeal))) {
      b.cyChild = bi->cyChild;
      b.cyMaxChild = bi->cyMaxChild;
      b.cyIntegral = bi->cyIntegral;
    }
  }
  if (m & RBBIM_SIZE) b.cx = bi->cx;
  if (m & RBBIM_ID) b.id = bi->wID;
  if ((m & RBBIM_IDEALSIZE) && has(offsetof(REBARBANDINFOW, lParam))) b.cxIdeal = bi->cxIdeal;
  if ((m & RBBIM_LPARAM) && has(offsetof(REBARBANDINFOW, cxHeader))) b.lParam = bi->lParam;
  if ((m & RBBIM_HEADERSIZE) && has(offsetof(REBARBANDINFOW, rcChevronLocation)))
    b.header = static_cast<int>(bi->cxHeader) < 0 ? -1 : static_cast<int>(bi->cxHeader);
}

// The reverse of ReadBand, with the same checks on cbSize, so nothing is written past the end of a
// shorter structure.
void WriteBand(const RbBand& b, REBARBANDINFOW* bi) {
  UINT m = bi->fMask;
  if (m & RBBIM_STYLE) bi->fStyle = b.style;
  if (m & RBBIM_COLORS) {
    bi->clrFore = b.fore;
    bi->clrBack = b.back;
  }
  if ((m & RBBIM_TEXT) && bi->lpText && bi->cch > 0) {
    // One place is kept for the terminator: with cch 5, "Favorites" comes back as "Favo".
    size_t n = std::min(b.text.size(), static_cast<size_t>(bi->cch - 1));
    std::copy_n(b.text.begin(), n, bi->lpText);
    bi->lpText[n] = 0;
  }
  if (m & RBBIM_IMAGE) bi->iImage = b.image;
  if (m & RBBIM_CHILD) bi->hwndChild = b.child;
  if (m & RBBIM_CHILDSIZE) {
    bi->cxMinChild = b.cxMinChild;
    bi->cyMinChild = b.cyMinChild;
    if (bi->cbSize >= offsetof(REBARBANDINFOW, cxIdeal)) {
      bi->cyChild = b.cyChild;
      bi->cyMaxChild = b.cyMaxChild;
      bi->cyIntegral = b.cyIntegral;
    }
  }
  // A band that never asked for a width reports the one it was laid out with.
  if (m & RBBIM_SIZE) bi->cx = b.cx ? b.cx : static_cast<UINT>(b.rc.right - b.rc.left);
  if (m & RBBIM_ID) bi->wID = b.id;
  if ((m & RBBIM_IDEALSIZE) && bi->cbSize >= offsetof(REBARBANDINFOW, lParam)) bi->cxIdeal = b.cxIdeal;
  if ((m & RBBIM_LPARAM) && bi->cbSize >= offsetof(REBARBANDINFOW, cxHeader)) bi->lParam = b.lParam;
  if ((m & RBBIM_HEADERSIZE) && bi->cbSize >= offsetof(REBARBANDINFOW, rcChevronLocation))
    bi->cxHeader = static_cast<UINT>(b.header);
}

// The structure must at least reach through wID, because fields up to there are used without a
// size check. One larger than the known layout is refused.
bool ValidInfo(const REBARBANDINFOW* bi) {
  return bi && bi->cbSize >= offsetof(REBARBANDINFOW, cyChild) && bi->cbSize <= sizeof(REBARBANDINFOW);
}

// Draws the bar itself from the cached rectangles; the child windows paint themselves.
void PaintAll(HWND h, HDC dc) {
  RbData* d = D(h);
  if (!d) return;
  RECT cr;
  GetClientRect(h, &cr);
  // Covers the whole client area, which is why WM_ERASEBKGND can simply answer TRUE.
  FillBarBackground(dc, cr, d->bk);
  bool borders = (StyleOf(h) & RBS_BANDBORDERS) != 0;
  HGDIOBJ oldFont = SelectObject(dc, PaintFont(d->font));
  int mode = SetBkMode(dc, TRANSPARENT);
  for (const auto& b : d->bands) {
    if (!Visible(b)) continue;
    RECT r = b.rc;
    if (b.back != CLR_DEFAULT) {
      HBRUSH br = CreateSolidBrush(b.back);
      FillRect(dc, &r, br);
      DeleteObject(br);
    }
    // The separator lies in the 2-pixel gap before the band, so the first band of a row, at left
    // 0, has none. The line under a row is likewise drawn only while more rows follow.
    if (borders && r.left > 0) {
      RECT e{r.left - kBandGap, r.top, r.left, r.bottom};
      DrawEdge(dc, &e, EDGE_ETCHED, BF_LEFT);
    }
    if (borders && r.bottom < d->height) {
      RECT e{r.left, r.bottom, r.right, r.bottom + kRowGap};
      DrawEdge(dc, &e, EDGE_ETCHED, BF_TOP);
    }
    int x = r.left + 2;
    if (!(b.style & RBBS_NOGRIPPER)) {
      RECT g{x, r.top + 2, x + 3, r.bottom - 2};
      DrawEdge(dc, &g, BDR_RAISEDINNER, BF_RECT);
      x += kGripper - 2;
    }
    if (!b.text.empty() && !(b.style & RBBS_HIDETITLE)) {
      // The band's own colour comes first, then the bar's, then the system's button text colour.
      COLORREF oc = SetTextColor(dc, b.fore != CLR_DEFAULT ? b.fore
                                     : d->text != CLR_DEFAULT ? d->text : GetSysColor(COLOR_BTNTEXT));
      // The title ends where the header ends, so it is clipped there instead of running under the
      // child.
      RECT t{x, r.top, r.left + HeaderOf(h, d, b), r.bottom};
      DrawTextW(dc, b.text.c_str(), static_cast<int>(b.text.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
      SetTextColor(dc, oc);
    }
  }
  SetBkMode(dc, mode);
  SelectObject(dc, oldFont);
}

// Finds the band under a client point and, if flags is given, the zone: gripper, title or child
// area. A point in a gap between bands belongs to none and gives -1.
int HitBand(HWND h, RbData* d, POINT p, UINT* flags) {
  for (size_t i = 0; i < d->bands.size(); ++i) {
    const auto& b = d->bands[i];
    if (!Visible(b) || !PtInRect(&b.rc, p)) continue;
    int hd = HeaderOf(h, d, b);
    if (flags) {
      if (p.x < b.rc.left + ((b.style & RBBS_NOGRIPPER) ? 0 : kGripper)) *flags = RBHT_GRABBER;
      else if (p.x < b.rc.left + hd) *flags = RBHT_CAPTION;
      else *flags = RBHT_CLIENT;
    }
    return static_cast<int>(i);
  }
  if (flags) *flags = RBHT_NOWHERE;
  return -1;
}

// The visible band before i in its row, or -1.
int PrevInRow(const RbData* d, int i) {
  for (int k = i - 1; k >= 0; --k) {
    const auto& b = d->bands[static_cast<size_t>(k)];
    if (!Visible(b)) continue;
    return b.row == d->bands[static_cast<size_t>(i)].row ? k : -1;
  }
  return -1;
}

// Moves the boundary between the dragged band and the visible one before it: one gains what the
// other loses. The first band of a row has no such neighbour and stays put.
void Drag(HWND h, RbData* d, int x) {
  int i = d->dragBand;
  int prev = PrevInRow(d, i);
  if (prev < 0) return;
  auto& p = d->bands[static_cast<size_t>(prev)];
  auto& b = d->bands[static_cast<size_t>(i)];
  int dx = x - d->dragX;
  int pw = p.rc.right - p.rc.left, bw = b.rc.right - b.rc.left;
  int pmin = MinWidth(h, d, p), bmin = MinWidth(h, d, b);
  // Neither band may go below its minimum. With widths 150 and 200 and minimums 60 and 120, dx is
  // held between -90 and 80. Layout never makes a band narrower than its minimum, so the lower
  // bound cannot exceed the upper.
  dx = std::clamp(dx, pmin - pw, bw - bmin);
  if (!dx) return;
  p.cx = static_cast<UINT>(pw + dx);
  b.cx = static_cast<UINT>(bw - dx);
  // Advances by the distance applied, not the distance asked for. After a pull of 100 cut to 80,
  // the boundary stays still until the pointer has come back over the other 20.
  d->dragX += dx;
  Layout(h, d, true);
}

// Shrinks the other visible bands of the row to their minimum, then asks for the ideal width or
// the whole client width.
void Maximize(HWND h, RbData* d, size_t i, bool ideal) {
  auto& b = d->bands[i];
  for (auto& o : d->bands)
    if (o.row == b.row && &o != &b && Visible(o)) o.cx = static_cast<UINT>(MinWidth(h, d, o));
  RECT cr;
  GetClientRect(h, &cr);
  // cxIdeal covers only the child, so the header is added. Asking for the full width is more than
  // fits, and Layout trims it: at width 400 with two others of 50, the gaps leave 396 and this
  // band ends at 296.
  b.cx = ideal && b.cxIdeal ? b.cxIdeal + static_cast<UINT>(HeaderOf(h, d, b)) : static_cast<UINT>(cr.right);
  Layout(h, d, true);
}

// Painting, size, font, the children's notices and dragging the bands' grippers.
LRESULT OnPaintAndInput(HWND h, RbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(h, msg, wp, [&](HDC dc) { PaintAll(h, dc); });
    // Without the notice, a resize made by Layout or by the parent's own layout does not set off
    // another round.
    case WM_SIZE: Layout(h, d, false); return 0;
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      Layout(h, d, true);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    case WM_NOTIFY:
    case WM_COMMAND: {
      // the bands' children talk to the rebar's parent
      HWND p = GetParent(h);
      return p ? SendMessageW(p, msg, wp, lp) : 0;
    }
    case WM_LBUTTONDOWN: {
      UINT f = 0;
      int i = HitBand(h, d, pt, &f);
      // Only the header starts a drag, and only on bands that are not fixed in size.
      if (i >= 0 && (f == RBHT_GRABBER || f == RBHT_CAPTION) && !(d->bands[static_cast<size_t>(i)].style & RBBS_FIXEDSIZE)) {
        d->dragBand = i;
        d->dragX = pt.x;
        SetCapture(h);
        Notify(h, RBN_BEGINDRAG, i);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->dragBand >= 0 && d->dragBand < static_cast<int>(d->bands.size())) Drag(h, d, pt.x);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (d->dragBand >= 0) {
        int i = d->dragBand;
        // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
        // at once and that would end the same drag a second time.
        d->dragBand = -1;
        if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
        Notify(h, RBN_ENDDRAG, i);
        // The parent's handler for the first notice may have destroyed the window.
        if (IsWindow(h)) Notify(h, RBN_LAYOUTCHANGED);
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      UINT f = 0;
      int i = HitBand(h, d, pt, &f);
      if (i >= 0 && (StyleOf(h) & RBS_DBLCLKTOGGLE) && f != RBHT_CLIENT) {
        auto& b = d->bands[static_cast<size_t>(i)];
        // A band wider than its minimum is asked down to it; one already at the minimum is
        // maximized.
        if (b.rc.right - b.rc.left > MinWidth(h, d, b)) {
          b.cx = static_cast<UINT>(MinWidth(h, d, b));
          Layout(h, d, true);
        } else {
          Maximize(h, d, static_cast<size_t>(i), false);
        }
      }
      return 0;
    }

  }
  return DefWindowProcW(h, msg, wp, lp);
}

// The bands: insertion, removal, information, showing, moving and sizing.
LRESULT OnBands(HWND h, RbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case RB_INSERTBANDW: {
      auto* bi = reinterpret_cast<const REBARBANDINFOW*>(lp);
      if (!ValidInfo(bi)) return FALSE;
      RbBand b;
      ReadBand(b, bi, h);
      int at = static_cast<int>(wp);
      // A negative index, or one past the end, appends the band.
      size_t pos = at < 0 || static_cast<size_t>(at) > d->bands.size() ? d->bands.size() : static_cast<size_t>(at);
      d->bands.insert(d->bands.begin() + static_cast<long>(pos), b);
      Layout(h, d, true);
      return TRUE;
    }
    case RB_DELETEBAND: {
      if (wp >= d->bands.size()) return FALSE;
      HWND child = d->bands[wp].child;
      d->bands.erase(d->bands.begin() + static_cast<long>(wp));
      // The child is only hidden, not destroyed; it still belongs to whoever made it.
      if (child && IsWindow(child)) ShowWindow(child, SW_HIDE);
      // Later bands move down by one, so a remembered drag index could name the wrong band.
      d->dragBand = -1;
      Layout(h, d, true);
      return TRUE;
    }
    case RB_GETBANDINFOW: {
      auto* bi = reinterpret_cast<REBARBANDINFOW*>(lp);
      if (wp >= d->bands.size() || !ValidInfo(bi)) return FALSE;
      WriteBand(d->bands[wp], bi);
      return TRUE;
    }
    case RB_SETBANDINFOW: {
      auto* bi = reinterpret_cast<const REBARBANDINFOW*>(lp);
      if (wp >= d->bands.size() || !ValidInfo(bi)) return FALSE;
      ReadBand(d->bands[wp], bi, h);
      Layout(h, d, true);
      return TRUE;
    }
    case RB_SHOWBAND: {
      if (wp >= d->bands.size()) return FALSE;
      auto& b = d->bands[wp];
      if (lp) b.style &= ~RBBS_HIDDEN;
      else b.style |= RBBS_HIDDEN;
      // Layout does the actual showing or hiding of the child window.
      Layout(h, d, true);
      return TRUE;
    }
    case RB_GETBANDCOUNT: return static_cast<LRESULT>(d->bands.size());
    // Returns the first band with this id, or -1. Ids are not checked for uniqueness on insertion.
    case RB_IDTOINDEX:
      for (size_t i = 0; i < d->bands.size(); ++i)
        if (d->bands[i].id == static_cast<UINT>(wp)) return static_cast<LRESULT>(i);
      return -1;
    case RB_GETRECT:
      if (wp >= d->bands.size() || !lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = d->bands[wp].rc;
      return TRUE;
    case RB_GETBANDBORDERS:
      // Only the left border is filled in, with the header's width; the other three are 0.
      if (wp >= d->bands.size() || !lp) return 0;
      *reinterpret_cast<RECT*>(lp) = RECT{HeaderOf(h, d, d->bands[wp]), 0, 0, 0};
      return 0;
    case RB_HITTEST: {
      auto* hi = reinterpret_cast<RBHITTESTINFO*>(lp);
      if (!hi) return -1;
      hi->iBand = HitBand(h, d, hi->pt, &hi->flags);
      return hi->iBand;
    }
    case RB_MINIMIZEBAND:
      if (wp >= d->bands.size()) return 0;
      d->bands[wp].cx = static_cast<UINT>(MinWidth(h, d, d->bands[wp]));
      Layout(h, d, true);
      return 0;
    case RB_MAXIMIZEBAND:
      if (wp >= d->bands.size()) return 0;
      Maximize(h, d, wp, lp != 0);
      return 0;
    case RB_MOVEBAND: {
      if (wp >= d->bands.size() || static_cast<size_t>(lp) >= d->bands.size()) return FALSE;
      RbBand b = d->bands[wp];
      d->bands.erase(d->bands.begin() + static_cast<long>(wp));
      // The target index counts after the removal: moving band 0 of A B C D to 2 gives B C A D.
      // The last old index then equals the shortened list's size, which is still a valid insertion
      // point.
      d->bands.insert(d->bands.begin() + lp, b);
      Layout(h, d, true);
      return TRUE;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// The bar: rows, heights, sizing to a rectangle, its information and colours.
LRESULT OnBar(HWND h, RbData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case RB_GETROWCOUNT: return static_cast<LRESULT>(d->rowHeights.size());
    case RB_GETROWHEIGHT:
      // The argument is a band index, not a row index. A hidden band is refused because its row
      // may be left over from an earlier layout.
      if (wp >= d->bands.size() || !Visible(d->bands[wp])) return 0;
      return d->rowHeights[static_cast<size_t>(d->bands[wp].row)];
    case RB_GETBARHEIGHT: return d->height;
    case RB_SIZETORECT:
      Layout(h, d, true);
      return TRUE;
    case RB_GETBARINFO:
    case RB_SETBARINFO: return TRUE;
    case RB_SETBKCOLOR: {
      COLORREF old = d->bk;
      d->bk = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case RB_GETBKCOLOR: return d->bk;
    case RB_SETTEXTCOLOR: {
      COLORREF old = d->text;
      d->text = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case RB_GETTEXTCOLOR: return d->text;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

// Creation and destruction are handled first, since RbData does not exist before WM_NCCREATE and
// is gone after WM_NCDESTROY. Other messages arriving outside that span get default handling, so
// the handlers can rely on d. A message added to one of them must also be listed in the switch
// below, or it never gets there.
LRESULT CALLBACK ReBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  RbData* d = D(h);
  switch (msg) {
    case WM_NCCREATE:
      Attach<RbData>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CREATE:
      EnsureClassCursor(h, IDC_ARROW);
      return 0;
    case WM_NCDESTROY:
      Detach<RbData>(h);
      return DefWindowProcW(h, msg, wp, lp);
  }
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SIZE:
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_LBUTTONDBLCLK:
      return OnPaintAndInput(h, d, msg, wp, lp);
    case RB_INSERTBANDW:
    case RB_DELETEBAND:
    case RB_GETBANDINFOW:
    case RB_SETBANDINFOW:
    case RB_SHOWBAND:
    case RB_GETBANDCOUNT:
    case RB_IDTOINDEX:
    case RB_GETRECT:
    case RB_GETBANDBORDERS:
    case RB_HITTEST:
    case RB_MINIMIZEBAND:
    case RB_MAXIMIZEBAND:
    case RB_MOVEBAND:
      return OnBands(h, d, msg, wp, lp);
    case RB_GETROWCOUNT:
    case RB_GETROWHEIGHT:
    case RB_GETBARHEIGHT:
    case RB_SIZETORECT:
    case RB_GETBARINFO:
    case RB_SETBARINFO:
    case RB_SETBKCOLOR:
    case RB_GETBKCOLOR:
    case RB_SETTEXTCOLOR:
    case RB_GETTEXTCOLOR:
      return OnBar(h, d, msg, wp, lp);
  }
  return DefWindowProcW(h, msg, wp, lp);
}

namespace {
// Registers the class during static initialization, before a rebar is created by name. CS_DBLCLKS
// is needed for WM_LBUTTONDBLCLK to arrive at all.
const bool g_reBarClass = RegisterControlClass(REBARCLASSNAMEW, ReBarProc, CS_DBLCLKS);
}  // namespace

}  // namespace qtui::ctl

IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)

BOOL CReBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(REBARCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID);
}
