// The "msctls_trackbar32" class (a slider): a thumb on a channel between a
// minimum and a maximum, across or upright (TBS_VERT), with tick marks below,
// above or on both sides, an optional selection range, buddies at its ends.
// Keys move it by lines and pages; a press on the channel pages towards the
// pointer (repeating on the layer's clock); the thumb is dragged. Each move
// is told to the parent with WM_HSCROLL/WM_VSCROLL and a TB_ code, and
// NM_CUSTOMDRAW lets the parent draw the tics, the channel or the thumb.
#include "Clock.h"
#include "ControlsInternal.h"

namespace qtui::ctl {

namespace {

// Passed to every SetTimer call for paging, so setting it again replaces the pending timer instead
// of adding a second one.
constexpr UINT_PTR kPageTimer = 1;
// A held press pages once at once, again after 400 ms and then every 100 ms, because WM_TIMER sets
// the timer anew with kRepeat.
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeat = 100;
// Length of a tick across the channel. Each side that shows tics takes kTick + 2 = 6 pixels, the 2
// being the gap to the thumb.
constexpr int kTick = 4;
constexpr int kChannel = 4;

// State of one slider window. It is attached at WM_NCCREATE and detached at WM_NCDESTROY, and
// TrackBarProc hands it to the handlers in between.
struct TrackData {
  // MoveTo and SetRange keep pos within min..max. When max lies below min, pos is held at min.
  int min = 0, max = 100, pos = 0;
  int line = 1, page = -1;  // -1: a fifth of the range
  int freq = 1;
  // Kept as DWORD because TBM_GETPTICS hands out this array itself.
  std::vector<DWORD> tics;  // sorted, without the ends
  // The band is painted when selStart is at least min and selEnd lies beyond selStart, so the pair
  // -1, -1 draws nothing.
  int selStart = -1, selEnd = -1;
  // Has an effect only together with TBS_FIXEDLENGTH; without that style the stored value is
  // ignored.
  int thumbLength = 0;  // 0: from the height
  HWND buddyLow = nullptr, buddyHigh = nullptr;
  bool focus = false;
  // What the mouse is doing between press and release. EndMouse resets it first, which lets a
  // nested end of the same press find None and stay silent.
  enum { None, Dragging, Paging } mode = None;
  int grab = 0;        // where on the thumb it was taken, from its centre
  int pageDir = 0;     // -1 towards the minimum
  // Set by a key that moves the thumb and cleared on WM_KEYUP, so a key held down with many
  // repeats ends in a single TB_ENDTRACK.
  bool pointerKey = false;
};

bool Vert(HWND h) { return (StyleOf(h) & TBS_VERT) != 0; }
// "Before" is the top or left side. TBS_BOTH shows tics on both sides, TBS_TOP alone only here,
// and neither style leaves them below or to the right.
bool TicsBefore(HWND h) { return !(StyleOf(h) & TBS_NOTICKS) && (StyleOf(h) & (TBS_TOP | TBS_BOTH)); }
bool TicsAfter(HWND h) { return !(StyleOf(h) & TBS_NOTICKS) && (!(StyleOf(h) & TBS_TOP) || (StyleOf(h) & TBS_BOTH)); }
bool Pointed(HWND h) { return !(StyleOf(h) & TBS_BOTH); }
// The default is at least 1, so that paging moves even on a short range: 0..100 gives 20, while
// 0..3 would give 0 and becomes 1. An explicit page of 0 is kept.
int Page(TrackData* d) { return d->page >= 0 ? d->page : std::max(1, (d->max - d->min) / 5); }

// Along and across the channel, whatever the orientation.
struct Geo {
  int len = 0, thick = 0;  // client size along and across
  int thumbLen = 0;        // the thumb across
  int thumbW = 0;          // the thumb along
  int thumbTop = 0;        // across, where the thumb starts
  int margin = 0;          // along, where the channel's usable part starts
  int chanMid = 0;         // across, the channel's middle
};

// Works out all measures afresh from the client size and style, so nothing needs updating on a
// resize. Example: 30 pixels high with tics below gives tics 6, thumbLen 20, thumbW 11, thumbTop
// 2, margin 9 and chanMid 9.
Geo Geometry(HWND h, TrackData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  Geo g;
  g.len = Vert(h) ? rc.bottom : rc.right;
  g.thick = Vert(h) ? rc.right : rc.bottom;
  int tics = (TicsBefore(h) ? kTick + 2 : 0) + (TicsAfter(h) ? kTick + 2 : 0);
  // A fixed length is taken as it is; otherwise the thumb fills what the tics leave, held between
  // 8 and 20 pixels.
  g.thumbLen = d->thumbLength > 0 && (StyleOf(h) & TBS_FIXEDLENGTH) ? d->thumbLength
                                                                  : std::clamp(g.thick - tics - 4, 8, 20);
  g.thumbW = g.thumbLen / 2 + 1;
  int total = g.thumbLen + tics;
  // Thumb and tics are centred together as one block. The floor of 0 keeps the block's start
  // inside a window that is too thin for it.
  g.thumbTop = std::max(0, (g.thick - total) / 2) + (TicsBefore(h) ? kTick + 2 : 0);
  // Half a thumb plus 4 pixels, so that the thumb stays inside the client area at either end of
  // its travel.
  g.margin = g.thumbW / 2 + 4;
  // The pointed tip, thumbW / 2 long, does not count as body, so the channel runs behind the
  // middle of the rectangular part. With TBS_TOP the tip is at the start, and the body is measured
  // back from the far end.
  int body = Pointed(h) ? g.thumbLen - g.thumbW / 2 : g.thumbLen;
  g.chanMid = (StyleOf(h) & TBS_TOP) && Pointed(h) ? g.thumbTop + g.thumbLen - body / 2 : g.thumbTop + body / 2;
  return g;
}

// Never below 1, since PosOf divides by it even in a window shorter than its two margins.
int ChannelLength(const Geo& g) { return std::max(1, g.len - 2 * g.margin); }

int AlongOf(TrackData* d, const Geo& g, int pos) {
  if (d->max <= d->min) return g.margin;
  return g.margin + static_cast<int>(static_cast<long long>(pos - d->min) * ChannelLength(g) / (d->max - d->min));
}

// The inverse of AlongOf, rounded to the nearest position by adding half the channel length before
// dividing: pixel 100 in the example there gives (9100 + 91) / 182 = 50. A pointer beyond the ends
// yields min or max.
int PosOf(TrackData* d, const Geo& g, int along) {
  if (d->max <= d->min) return d->min;
  long long p = d->min + (static_cast<long long>(along - g.margin) * (d->max - d->min) + ChannelLength(g) / 2) / ChannelLength(g);
  return static_cast<int>(std::clamp<long long>(p, d->min, d->max));
}

// Takes coordinates as along, across and swaps them for an upright slider, so the other geometry
// code need not care about the orientation.
RECT Make(HWND h, int a0, int c0, int a1, int c1) {
  return Vert(h) ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
}

// The far edge is the near edge plus thumbW, not the centre plus half of it, so an odd width
// survives: 11 gives c - 5 to c + 6.
RECT ThumbRect(HWND h, TrackData* d, const Geo& g) {
  int c = AlongOf(d, g, d->pos);
  return Make(h, c - g.thumbW / 2, g.thumbTop, c - g.thumbW / 2 + g.thumbW, g.thumbTop + g.thumbLen);
}

// Reaches half a thumb beyond the usable part at both ends, so the thumb at min or max lines up
// with the channel's end instead of overhanging it.
RECT ChannelRect(HWND h, const Geo& g) {
  return Make(h, g.margin - g.thumbW / 2, g.chanMid - kChannel / 2, g.len - g.margin + g.thumbW / 2,
              g.chanMid + kChannel / 2);
}

// The rectangle told to the parent for TBCD_TICS. It spans the thumb's strip as well as the tics;
// the 3 covers the 2 pixel gap and the extra pixel of the end ticks.
RECT TicsRect(HWND h, const Geo& g) {
  return Make(h, 0, TicsBefore(h) ? g.thumbTop - kTick - 2 : g.thumbTop, g.len,
              TicsAfter(h) ? g.thumbTop + g.thumbLen + kTick + 3 : g.thumbTop + g.thumbLen);
}

// Rebuilds the tics from the frequency after creation, a new range or a new frequency. Without
// TBS_AUTOTICKS it leaves tics set by hand alone.
void AutoTics(HWND h, TrackData* d) {
  if (!(StyleOf(h) & TBS_AUTOTICKS)) return;
  d->tics.clear();
  // A step of zero or less would keep the loop below from ever reaching max.
  if (d->freq <= 0) return;
  // Counts in 64 bits so the last step may pass the largest int without wrapping. The ends are
  // left out: 0..100 with a frequency of 25 stores 25, 50 and 75.
  for (long long v = static_cast<long long>(d->min) + d->freq; v < d->max; v += d->freq) d->tics.push_back(static_cast<DWORD>(v));
}

// The position travels in a 16-bit word, so a parent with a larger range has to ask with
// TBM_GETPOS. The message is sent, not posted: the parent's code runs before this returns and may
// even destroy the slider.
void Tell(HWND h, int code, int pos) {
  if (HWND p = GetParent(h))
    SendMessageW(p, Vert(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                 reinterpret_cast<LPARAM>(h));
}

// Moves the thumb, repainting where it was and where it goes.
void MoveTo(HWND h, TrackData* d, long long pos) {
  // Takes 64 bits so that callers can add a page or line without overflow. The inner max keeps the
  // bounds in order for std::clamp when max is below min.
  int p = static_cast<int>(std::clamp<long long>(pos, d->min, std::max(d->min, d->max)));
  if (p == d->pos) return;
  Geo g = Geometry(h, d);
  // The old rectangle must be taken before pos changes. The geometry does not depend on pos, so
  // one Geo serves both rectangles.
  RECT before = ThumbRect(h, d, g);
  d->pos = p;
  RECT after = ThumbRect(h, d, g);
  InflateRect(&before, 1, 1);
  InflateRect(&after, 1, 1);
  InvalidateRect(h, &before, FALSE);
  InvalidateRect(h, &after, FALSE);
}

// Pulls the position into the new range and rebuilds the automatic tics, without telling the
// parent that the position moved.
void SetRange(HWND h, TrackData* d, int lo, int hi, bool redraw) {
  d->min = lo;
  d->max = hi;
  d->pos = std::clamp(d->pos, d->min, std::max(d->min, d->max));
  AutoTics(h, d);
  if (redraw) InvalidateRect(h, nullptr, FALSE);
}

// A slider with TBS_BOTH gets a plain raised box. Otherwise the thumb is a five-sided shape,
// filled first and then edged line by line with light and dark pens.
void DrawThumb(HWND h, HDC dc, TrackData* d, const RECT& r) {
  bool enabled = IsWindowEnabled(h) != FALSE;
  HBRUSH face = GetSysColorBrush(d->mode == TrackData::Dragging || !enabled ? COLOR_3DLIGHT : COLOR_3DFACE);
  if (!Pointed(h)) {
    RECT t = r;
    FillRect(dc, &t, face);
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_SOFT);
    return;
  }
  // a body with a point towards the tics
  bool up = (StyleOf(h) & TBS_TOP) != 0;
  int w = Vert(h) ? r.bottom - r.top : r.right - r.left;
  int half = w / 2;
  POINT pts[5];
  // The corners run round the outline, so each edge joins pts[i] and pts[i + 1]. A rectangle
  // 0,0,11,20 pointing down gives (0,0), (10,0), (10,14), (5,19), (0,14).
  if (!Vert(h)) {
    int tip = up ? r.top : r.bottom - 1, base = up ? r.top + half : r.bottom - 1 - half, far = up ? r.bottom - 1 : r.top;
    pts[0] = {r.left, far};
    pts[1] = {r.right - 1, far};
    pts[2] = {r.right - 1, base};
    pts[3] = {r.left + half, tip};
    pts[4] = {r.left, base};
  } else {
    int tip = up ? r.left : r.right - 1, base = up ? r.left + half : r.right - 1 - half, far = up ? r.right - 1 : r.left;
    pts[0] = {far, r.top};
    pts[1] = {far, r.bottom - 1};
    pts[2] = {base, r.bottom - 1};
    pts[3] = {tip, r.top + half};
    pts[4] = {base, r.top};
  }
  HGDIOBJ oldBrush = SelectObject(dc, face);
  // The fill is drawn without an outline, since the edges get their own colours below.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, pts, 5);
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  auto line = [&](HPEN pen, POINT a, POINT b) {
    SelectObject(dc, pen);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
  };
  // lit from the top left: edges that face left, or straight up
  POINT c{0, 0};
  // The mean of the corners lies inside the shape and tells which way is outward for each edge; in
  // the example it is (5, 9).
  for (const POINT& p : pts) c = POINT{c.x + p.x, c.y + p.y};
  c = POINT{c.x / 5, c.y / 5};
  for (int i = 0; i < 5; ++i) {
    POINT a = pts[i], b = pts[(i + 1) % 5];
    // A vector at right angles to the edge, turned round if it points towards the centre. For the
    // top edge (0,0)-(10,0) it is (0,-10), straight up, so light; for the right edge it is (14,0),
    // so dark.
    int nx = b.y - a.y, ny = a.x - b.x;
    if (nx * ((a.x + b.x) / 2 - c.x) + ny * ((a.y + b.y) / 2 - c.y) < 0) nx = -nx, ny = -ny;
    line(nx < 0 || (nx == 0 && ny < 0) ? light : dark, a, b);
  }
  // the inner shade of the dark sides
  for (int i = 0; i < 5; ++i) {
    POINT a = pts[i], b = pts[(i + 1) % 5];
    int nx = b.y - a.y, ny = a.x - b.x;
    if (nx * ((a.x + b.x) / 2 - c.x) + ny * ((a.y + b.y) / 2 - c.y) < 0) nx = -nx, ny = -ny;
    if (nx < 0 || (nx == 0 && ny < 0)) continue;
    // One pixel against the outward direction, so the shadow line lies just inside the dark edge.
    int sx = nx > 0 ? -1 : nx < 0 ? 1 : 0, sy = ny > 0 ? -1 : ny < 0 ? 1 : 0;
    line(shadow, POINT{a.x + sx, a.y + sy}, POINT{b.x + sx, b.y + sy});
  }
  // The line helper has left one of the new pens selected; the old one must go back in before the
  // pens are deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(light);
  DeleteObject(dark);
  DeleteObject(shadow);
}

// Draws the two end ticks from the range itself, one pixel longer, then the stored ones between
// them.
void DrawTics(HWND h, HDC dc, TrackData* d, const Geo& g) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  auto tick = [&](int pos, int extra) {
    int a = AlongOf(d, g, pos);
    auto seg = [&](int c0, int c1) {
      POINT p0 = Vert(h) ? POINT{c0, a} : POINT{a, c0};
      POINT p1 = Vert(h) ? POINT{c1, a} : POINT{a, c1};
      MoveToEx(dc, p0.x, p0.y, nullptr);
      LineTo(dc, p1.x, p1.y);
    };
    if (TicsAfter(h)) seg(g.thumbTop + g.thumbLen + 2, g.thumbTop + g.thumbLen + 2 + kTick + extra);
    if (TicsBefore(h)) seg(g.thumbTop - 2, g.thumbTop - 2 - kTick - extra);
  };
  tick(d->min, 1);
  tick(d->max, 1);
  // Stored tics can fall outside after the range has shrunk, and a tic may have been set on an end
  // that is already drawn, so both kinds are skipped.
  for (DWORD t : d->tics)
    if (static_cast<int>(t) > d->min && static_cast<int>(t) < d->max) tick(static_cast<int>(t), 0);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Paints background, tics, channel and thumb in that order, so the thumb lies on top. The parent's
// answer to CDDS_PREPAINT decides whether the defaults are drawn and whether it hears of each part
// and of the end.
void PaintTrack(HWND h, HDC dc, TrackData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  int saved = SaveDC(dc);
  HBRUSH bk = CtlColor(h, WM_CTLCOLORSTATIC, dc);
  if (bk) FillRect(dc, &rc, bk);
  Geo g = Geometry(h, d);
  NMCUSTOMDRAW cd{};
  cd.dwDrawStage = CDDS_PREPAINT;
  cd.hdc = dc;
  cd.rc = rc;
  cd.uItemState = (d->focus ? CDIS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : CDIS_DISABLED);
  LRESULT r = NotifyParent(h, &cd.hdr, NM_CUSTOMDRAW);
  // The parent may have destroyed the window in its handler, and d would be gone with it.
  if (!IsWindow(h)) return;
  if (!(r & CDRF_SKIPDEFAULT)) {
    // Handles one part: offers it to the parent if item notices were asked for, draws it unless
    // refused, and reports it again if the answer wanted that. Without item notices ir stays
    // CDRF_DODEFAULT and the part is just drawn.
    auto part = [&](DWORD spec, RECT pr, UINT state, auto&& draw) {
      LRESULT ir = CDRF_DODEFAULT;
      if (r & CDRF_NOTIFYITEMDRAW) {
        cd.dwDrawStage = CDDS_ITEMPREPAINT;
        cd.dwItemSpec = spec;
        cd.rc = pr;
        cd.uItemState = state;
        ir = NotifyParent(h, &cd.hdr, NM_CUSTOMDRAW);
      }
      if (!(ir & CDRF_SKIPDEFAULT)) draw(pr);
      if (ir & CDRF_NOTIFYPOSTPAINT) {
        cd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        cd.dwItemSpec = spec;
        cd.rc = pr;
        NotifyParent(h, &cd.hdr, NM_CUSTOMDRAW);
      }
    };
    if (!(StyleOf(h) & TBS_NOTICKS)) part(TBCD_TICS, TicsRect(h, g), 0, [&](RECT) { DrawTics(h, dc, d, g); });
    part(TBCD_CHANNEL, ChannelRect(h, g), 0, [&](RECT pr) {
      RECT c = pr;
      DrawEdge(dc, &c, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
      // A selection end beyond max is cut to max. The band lies one pixel inside the channel's
      // thickness and is then clipped to what the sunken edge left free.
      if ((StyleOf(h) & TBS_ENABLESELRANGE) && d->selStart >= d->min && d->selEnd > d->selStart) {
        int a = AlongOf(d, g, d->selStart), b = AlongOf(d, g, std::min(d->selEnd, d->max));
        RECT s = Make(h, a, g.chanMid - kChannel / 2 + 1, b, g.chanMid + kChannel / 2 - 1);
        IntersectRect(&s, &s, &c);
        FillRect(dc, &s, GetSysColorBrush(COLOR_HIGHLIGHT));
      }
    });
    if (!(StyleOf(h) & TBS_NOTHUMB))
      part(TBCD_THUMB, ThumbRect(h, d, g), d->mode == TrackData::Dragging ? CDIS_SELECTED : 0,
           [&](RECT pr) { DrawThumb(h, dc, d, pr); });
    if (d->focus) DrawFocusRect(dc, &rc);
  }
  if (r & CDRF_NOTIFYPOSTPAINT) {
    cd.dwDrawStage = CDDS_POSTPAINT;
    cd.dwItemSpec = 0;
    cd.rc = rc;
    NotifyParent(h, &cd.hdr, NM_CUSTOMDRAW);
  }
  RestoreDC(dc, saved);
}

int AlongAt(HWND h, LPARAM lParam) { return Vert(h) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }

// A page towards the pointer, while the thumb has not reached it.
void PageStep(HWND h, TrackData* d) {
  POINT pt;
  // The timer message carries no pointer position, so it is read afresh and the paging follows a
  // pointer that moves while held.
  GetCursorPos(&pt);
  ScreenToClient(h, &pt);
  Geo g = Geometry(h, d);
  int along = Vert(h) ? pt.y : pt.x;
  RECT t = ThumbRect(h, d, g);
  int lo = Vert(h) ? t.top : t.left, hi = Vert(h) ? t.bottom : t.right;
  // Stops once the thumb has reached or passed the pointer. Since pageDir stays as set by the
  // press, the thumb does not swing back and forth around the pointer.
  if ((d->pageDir < 0 && along >= lo) || (d->pageDir > 0 && along < hi)) return;
  MoveTo(h, d, static_cast<long long>(d->pos) + d->pageDir * Page(d));
  Tell(h, d->pageDir < 0 ? TB_PAGEUP : TB_PAGEDOWN, 0);
}

// Ends a drag or a paging press, from button up, lost capture or disabling. Callers release the
// capture first, which may already bring WM_CAPTURECHANGED and a call here; the second call then
// sees None and tells the parent nothing.
void EndMouse(HWND h, TrackData* d) {
  auto mode = d->mode;
  d->mode = TrackData::None;
  KillTimer(h, kPageTimer);
  // The thumb loses its pressed look, so it is repainted, and the parent gets the final position
  // before the closing TB_ENDTRACK.
  if (mode == TrackData::Dragging) {
    Geo g = Geometry(h, d);
    RECT t = ThumbRect(h, d, g);
    InvalidateRect(h, &t, FALSE);
    Tell(h, TB_THUMBPOSITION, d->pos);
  }
  if (mode != TrackData::None) Tell(h, TB_ENDTRACK, 0);
}

// Puts the low buddy to the left of or above the slider and the other at the opposite end, each
// centred across it. Sizes and z-order are left alone.
void PlaceBuddies(HWND h, TrackData* d) {
  HWND parent = GetParent(h);
  RECT me;
  GetWindowRect(h, &me);
  // SetWindowPos places a child in its parent's client coordinates, so the slider's screen
  // rectangle is converted to those first.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&me), 2);
  for (HWND b : {d->buddyLow, d->buddyHigh}) {
    if (!IsWindow(b)) continue;
    RECT br;
    GetWindowRect(b, &br);
    int bw = br.right - br.left, bh = br.bottom - br.top;
    int x, y;
    if (Vert(h)) {
      x = (me.left + me.right - bw) / 2;
      y = b == d->buddyLow ? me.top - bh : me.bottom;
    } else {
      y = (me.top + me.bottom - bh) / 2;
      x = b == d->buddyLow ? me.left - bw : me.right;
    }
    SetWindowPos(b, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Creation, destruction, painting, focus and enabling.
LRESULT OnLifetimeAndPaint(HWND h, TrackData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      // The only message handled while no state exists yet; d is still null here.
      Attach<TrackData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CREATE:
      AutoTics(h, d);
      return 0;
    case WM_NCDESTROY:
      Detach<TrackData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_ERASEBKGND:
      // Claims the background as erased, because PaintTrack fills it together with the rest.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintTrack(h, dc, d); });
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      d->focus = msg == WM_SETFOCUS;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      // A slider disabled in mid-drag gets no further button messages, so the press is ended here.
      if (!wParam && d->mode != TrackData::None) {
        if (GetCapture() == h) ReleaseCapture();
        EndMouse(h, d);
      }
      InvalidateRect(h, nullptr, FALSE);
      return 0;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Keys, dragging the thumb, paging with the mouse and its repeat timer.
LRESULT OnKeysMouseAndTimer(HWND h, TrackData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Computes the target in 64 bits, moves, then tells the parent, so a parent that asks for the
    // position already gets the new one. The code is sent even if the thumb was at the end and did
    // not move.
    case WM_KEYDOWN: {
      int code;
      long long to = d->pos;
      switch (wParam) {
        case VK_LEFT: case VK_UP: code = TB_LINEUP; to -= d->line; break;
        case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN; to += d->line; break;
        case VK_PRIOR: code = TB_PAGEUP; to -= Page(d); break;
        case VK_NEXT: code = TB_PAGEDOWN; to += Page(d); break;
        case VK_HOME: code = TB_TOP; to = d->min; break;
        case VK_END: code = TB_BOTTOM; to = d->max; break;
        default: return 0;
      }
      MoveTo(h, d, to);
      d->pointerKey = true;
      Tell(h, code, 0);
      return 0;
    }
    case WM_KEYUP:
      if (d->pointerKey) {
        d->pointerKey = false;
        Tell(h, TB_ENDTRACK, 0);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != h) SetFocus(h);
      Geo g = Geometry(h, d);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT t = ThumbRect(h, d, g);
      int along = AlongAt(h, lParam);
      SetCapture(h);
      // With TBS_NOTHUMB there is nothing to take hold of, and a press on that spot pages instead.
      if (PtInRect(&t, pt) && !(StyleOf(h) & TBS_NOTHUMB)) {
        d->mode = TrackData::Dragging;
        // Remembers how far from the centre the thumb was taken, so it does not jump under the
        // pointer. Centre 100 pressed at 103 gives 3; a pointer at 113 then means 110.
        d->grab = along - AlongOf(d, g, d->pos);
        InvalidateRect(h, &t, FALSE);
        return 0;
      }
      d->mode = TrackData::Paging;
      d->pageDir = along < AlongOf(d, g, d->pos) ? -1 : 1;
      MoveTo(h, d, static_cast<long long>(d->pos) + d->pageDir * Page(d));
      Tell(h, d->pageDir < 0 ? TB_PAGEUP : TB_PAGEDOWN, 0);
      // The parent may have destroyed the window or ended the press while it was told; then no
      // repeat may start.
      if (IsWindow(h) && d->mode == TrackData::Paging) SetTimer(h, kPageTimer, kFirstRepeat, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->mode == TrackData::Dragging && GetCapture() == h) {
        Geo g = Geometry(h, d);
        // Subtracts the grab offset and stops at the range's ends. The parent hears of the move
        // only when the position changes, not for each pixel.
        int p = PosOf(d, g, AlongAt(h, lParam) - d->grab);
        if (p != d->pos) {
          MoveTo(h, d, p);
          Tell(h, TB_THUMBTRACK, d->pos);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->mode != TrackData::None) {
        if (GetCapture() == h) ReleaseCapture();
        EndMouse(h, d);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken by another window ends the press as a release would; by then a normal
      // release has already set the mode to None or does so here.
      if (reinterpret_cast<HWND>(lParam) != h && d->mode != TrackData::None) EndMouse(h, d);
      return 0;
    case WM_TIMER:
      if (wParam == kPageTimer) {
        if (d->mode != TrackData::Paging) {
          KillTimer(h, kPageTimer);
          return 0;
        }
        // Replaces the longer first delay with the short repeat interval.
        SetTimer(h, kPageTimer, kRepeat, nullptr);
        PageStep(h, d);
      }
      return 0;

  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The position, the range and the page and line steps.
LRESULT OnPositionAndRange(HWND h, TrackData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TBM_GETPOS:
      return d->pos;
    case TBM_SETPOS:
      // Moves without telling the parent, unlike keys and mouse.
      MoveTo(h, d, static_cast<LONG>(lParam));
      return 0;
    case TBM_GETRANGEMIN:
      return d->min;
    case TBM_GETRANGEMAX:
      return d->max;
    case TBM_SETRANGE:
      // Both ends are packed as signed 16-bit words, so -10 survives; wider ranges go through
      // TBM_SETRANGEMIN and TBM_SETRANGEMAX.
      SetRange(h, d, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), wParam != 0);
      return 0;
    case TBM_SETRANGEMIN:
      SetRange(h, d, static_cast<int>(lParam), d->max, wParam != 0);
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(h, d, d->min, static_cast<int>(lParam), wParam != 0);
      return 0;
    case TBM_SETPAGESIZE: {
      // Reports the page in effect, so the caller sees 20 for an untouched 0..100 slider and not
      // -1. Setting a negative size brings the automatic page back.
      int old = Page(d);
      d->page = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE:
      return Page(d);
    case TBM_SETLINESIZE: {
      int old = d->line;
      d->line = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETLINESIZE:
      return d->line;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Tic marks and the selection range.
LRESULT OnTicsAndSelection(HWND h, TrackData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TBM_SETTIC: {
      int v = static_cast<int>(lParam);
      if (v < d->min || v > d->max) return FALSE;
      // Finds the place that keeps the list in DWORD order; a tic that is already there is not
      // added twice.
      auto at = std::lower_bound(d->tics.begin(), d->tics.end(), static_cast<DWORD>(v));
      if (at == d->tics.end() || *at != static_cast<DWORD>(v)) d->tics.insert(at, static_cast<DWORD>(v));
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case TBM_SETTICFREQ:
      d->freq = static_cast<int>(wParam);
      AutoTics(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_CLEARTICS:
      d->tics.clear();
      if (wParam) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_GETNUMTICS:
      // The two end ticks are drawn but not stored, hence the 2: three stored tics count as five.
      return (StyleOf(h) & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(d->tics.size() + 2);
    case TBM_GETTIC:
      return wParam < d->tics.size() ? static_cast<LRESULT>(d->tics[wParam]) : -1;
    case TBM_GETPTICS:
      // Points into the vector itself, so it is good only until the tics next change.
      return d->tics.empty() ? 0 : reinterpret_cast<LRESULT>(d->tics.data());
    case TBM_GETTICPOS: {
      if (wParam >= d->tics.size()) return -1;
      Geo g = Geometry(h, d);
      return AlongOf(d, g, static_cast<int>(d->tics[wParam]));
    }
    case TBM_SETSEL:
      d->selStart = static_cast<short>(LOWORD(lParam));
      d->selEnd = static_cast<short>(HIWORD(lParam));
      if (wParam) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETSELSTART:
      d->selStart = static_cast<int>(lParam);
      if (wParam) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETSELEND:
      d->selEnd = static_cast<int>(lParam);
      if (wParam) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_GETSELSTART:
      return d->selStart;
    case TBM_GETSELEND:
      return d->selEnd;
    case TBM_CLEARSEL:
      d->selStart = d->selEnd = -1;
      if (wParam) InvalidateRect(h, nullptr, FALSE);
      return 0;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The thumb and channel rectangles, the thumb length and the buddy windows.
LRESULT OnGeometryAndBuddies(HWND h, TrackData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = ThumbRect(h, d, Geometry(h, d));
      return 0;
    case TBM_GETCHANNELRECT: {
      if (!lParam) return 0;
      // always as if across, as the class has it
      RECT r = ChannelRect(h, Geometry(h, d));
      // ChannelRect gives an upright channel with x and y swapped; this swaps them back.
      if (Vert(h)) r = RECT{r.top, r.left, r.bottom, r.right};
      *reinterpret_cast<RECT*>(lParam) = r;
      return 0;
    }
    case TBM_SETTHUMBLENGTH:
      d->thumbLength = static_cast<int>(wParam);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_GETTHUMBLENGTH:
      // Gives the length in use, which differs from the stored one without TBS_FIXEDLENGTH.
      return Geometry(h, d).thumbLen;
    case TBM_SETBUDDY: {
      HWND& slot = wParam ? d->buddyLow : d->buddyHigh;
      HWND old = slot;
      // Anything that is not a window empties the slot, which is also how a buddy is removed.
      slot = IsWindow(reinterpret_cast<HWND>(lParam)) ? reinterpret_cast<HWND>(lParam) : nullptr;
      PlaceBuddies(h, d);
      return reinterpret_cast<LRESULT>(old);
    }
    case TBM_GETBUDDY:
      return reinterpret_cast<LRESULT>(wParam ? d->buddyLow : d->buddyHigh);
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

}  // namespace

// Looks up the window's state and sends each message to the handler for its group. Before
// WM_NCCREATE and after WM_NCDESTROY there is no state, and messages go to the default procedure,
// so the handlers may use d freely except in WM_NCCREATE.
LRESULT CALLBACK TrackBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<TrackData>(h);
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_NCDESTROY:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_GETDLGCODE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      return OnLifetimeAndPaint(h, d, msg, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_TIMER:
      return OnKeysMouseAndTimer(h, d, msg, wParam, lParam);
    case TBM_GETPOS:
    case TBM_SETPOS:
    case TBM_GETRANGEMIN:
    case TBM_GETRANGEMAX:
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
    case TBM_SETPAGESIZE:
    case TBM_GETPAGESIZE:
    case TBM_SETLINESIZE:
    case TBM_GETLINESIZE:
      return OnPositionAndRange(h, d, msg, wParam, lParam);
    case TBM_SETTIC:
    case TBM_SETTICFREQ:
    case TBM_CLEARTICS:
    case TBM_GETNUMTICS:
    case TBM_GETTIC:
    case TBM_GETPTICS:
    case TBM_GETTICPOS:
    case TBM_SETSEL:
    case TBM_SETSELSTART:
    case TBM_SETSELEND:
    case TBM_GETSELSTART:
    case TBM_GETSELEND:
    case TBM_CLEARSEL:
      return OnTicsAndSelection(h, d, msg, wParam, lParam);
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
    case TBM_SETTHUMBLENGTH:
    case TBM_GETTHUMBLENGTH:
    case TBM_SETBUDDY:
    case TBM_GETBUDDY:
      return OnGeometryAndBuddies(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl
