// Scroll bars: one core (the values, the layout of arrows, track and
// thumb, the painting, and the tracking loop that sends every SB_ code with
// the arrows and the track repeating on the layer's clock) serving the
// scroll bars of any window (WS_HSCROLL/WS_VSCROLL, drawn in its non-client
// area and reported to the window itself) and the "ScrollBar" control
// (reported to its parent with its handle in lParam).
#include "ControlsInternal.h"
#include "WindowInternal.h"

#include <map>
#include <mutex>

namespace qtui {

namespace {

constexpr UINT kFirstDelay = 200;  // ms before an arrow or the track repeats
constexpr UINT kRepeatDelay = 50;  // ms between repeats
// Track matches both this id and the capturing window, so a WM_TIMER from another timer is
// dispatched as usual.
constexpr UINT_PTR kRepeatTimer = 0x5C801;
// A shorter track gets no thumb at all, and a thumb is not made shorter than this however small
// the page.
constexpr int kMinThumb = 8;

// max is inclusive and page 0 means no page size was given. During a thumb drag trackPos follows
// the mouse, while pos keeps its value until the owner sets it.
struct BarInfo {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;
  UINT disabled = ESB_ENABLE_BOTH;  // ESB_DISABLE_ bits
  int pressed = 0;                  // the part held down (Part)
};

struct WindowBars {
  BarInfo h, v;
};

// Parts of a bar, in order along it.
enum Part { kNone = 0, kArrow1, kPage1, kThumb, kPage2, kArrow2 };

// The offsets count from the start of the bar, not from the origin of its rectangle, so they stay
// the same in window, client or screen coordinates.
struct BarLayout {
  RECT bar{};
  bool vertical = true;
  int arrow = 0;       // length of each arrow
  int thumbStart = 0;  // offsets along the bar
  int thumbLen = 0;
  bool thumb = false;
};

// Guards the map itself, not the fields of its entries. InfoOf holds it for the lookup and returns
// a pointer that is used after release; std::map keeps that address valid until the entry itself
// is erased.
std::mutex& BarsLock() {
  static std::mutex m;
  return m;
}
std::map<HWND, WindowBars>& Bars() {
  static std::map<HWND, WindowBars> m;
  return m;
}

struct ControlData {
  BarInfo info;
};

// A window's entry is created with default values the first time either bar is asked for, even by
// a getter. The result is null for a control without data and for values such as SB_BOTH, so
// callers split SB_BOTH themselves.
BarInfo* InfoOf(HWND h, int bar) {
  if (bar == SB_CTL) {
    auto* d = ctl::Data<ControlData>(h);
    return d ? &d->info : nullptr;
  }
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  std::lock_guard<std::mutex> g(BarsLock());
  auto& m = Bars();
  if (m.size() > 256) {  // drop the bars of windows that went away
    for (auto it = m.begin(); it != m.end();) it = IsWindow(it->first) ? std::next(it) : m.erase(it);
  }
  auto it = m.find(h);
  if (it == m.end()) it = m.emplace(h, WindowBars{}).first;
  return bar == SB_HORZ ? &it->second.h : &it->second.v;
}

// The last position that still shows a full page: with range 0..99 and page 10 it is 99 - 9 = 90.
// Page 0 and page 1 both leave max itself reachable.
int MaxPos(const BarInfo& b) { return b.max - std::max<int>(static_cast<int>(b.page) - 1, 0); }
// The page must be smaller than the number of positions: for 0..99 a page of 99 can still scroll,
// a page of 100 cannot. The sums are 64-bit because max - min may not fit an int.
bool Scrollable(const BarInfo& b) {
  return b.max > b.min && (b.page == 0 || static_cast<long long>(b.page) <= static_cast<long long>(b.max) - b.min);
}

// Worked example: a vertical bar 16 wide and 200 long with range 0..99, page 10 and pos 45 has
// arrows of 16 and a track of 168. The thumb is 168 * 10 / 100 = 16 long, its offset is 152 * 45 /
// 90 = 76, and so it starts at 92.
BarLayout LayoutOf(const BarInfo& b, RECT rc, bool vertical) {
  BarLayout L;
  L.bar = rc;
  L.vertical = vertical;
  int len = vertical ? rc.bottom - rc.top : rc.right - rc.left;
  int thick = vertical ? rc.right - rc.left : rc.bottom - rc.top;
  // Arrows are square until the bar is shorter than two of them; then they share its length and
  // leave no room for a thumb.
  L.arrow = std::min(thick, len / 2);
  int track = len - 2 * L.arrow;
  if (!Scrollable(b) || b.disabled == ESB_DISABLE_BOTH || track < kMinThumb) return L;
  long long range = static_cast<long long>(b.max) - b.min + 1;
  // Without a page the thumb is as long as the bar is thick.
  int tl = b.page ? static_cast<int>(track * static_cast<long long>(b.page) / range) : thick;
  tl = std::clamp(tl, std::min(kMinThumb, track), track);
  int span = MaxPos(b) - b.min;
  // During a drag the thumb is drawn where the mouse has taken it, even if the owner has not moved
  // pos.
  int pos = b.tracking ? b.trackPos : b.pos;
  int off = span > 0 ? static_cast<int>(static_cast<long long>(track - tl) * (pos - b.min) / span) : 0;
  L.thumb = true;
  L.thumbLen = tl;
  L.thumbStart = L.arrow + std::clamp(off, 0, track - tl);
  return L;
}

RECT PartRect(const BarLayout& L, Part p) {
  int len = L.vertical ? L.bar.bottom - L.bar.top : L.bar.right - L.bar.left;
  int a = 0, b = 0;
  switch (p) {
    case kArrow1: a = 0; b = L.arrow; break;
    case kArrow2: a = len - L.arrow; b = len; break;
    case kThumb: a = L.thumbStart; b = L.thumbStart + L.thumbLen; break;
    case kPage1: a = L.arrow; b = L.thumb ? L.thumbStart : L.arrow; break;
    case kPage2: a = L.thumb ? L.thumbStart + L.thumbLen : len - L.arrow; b = len - L.arrow; break;
    default: break;
  }
  RECT r = L.bar;
  if (L.vertical) {
    r.top = L.bar.top + a;
    r.bottom = L.bar.top + b;
  } else {
    r.left = L.bar.left + a;
    r.right = L.bar.left + b;
  }
  return r;
}

// The point must be in the same coordinates as the rectangle given to LayoutOf. PtInRect leaves
// out the right and bottom edges, so a point on the border of two parts belongs to the later one
// along the bar.
Part PartAt(const BarLayout& L, POINT pt) {
  if (!PtInRect(&L.bar, pt)) return kNone;
  for (Part p : {kArrow1, kArrow2, kThumb, kPage1, kPage2}) {
    RECT r = PartRect(L, p);
    if (PtInRect(&r, pt)) return p;
  }
  return kNone;
}

void PaintBar(HDC dc, const BarInfo& b, RECT rc, bool vertical, HBRUSH track, bool enabled) {
  BarLayout L = LayoutOf(b, rc, vertical);
  // A disabled window or a range that cannot scroll greys both arrows; the ESB_DISABLE_ bits can
  // also grey just one, and the thumb then stays.
  bool on = enabled && Scrollable(b);
  UINT off1 = (!on || (b.disabled & ESB_DISABLE_LTUP)) ? DFCS_INACTIVE : 0;
  UINT off2 = (!on || (b.disabled & ESB_DISABLE_RTDN)) ? DFCS_INACTIVE : 0;
  RECT a1 = PartRect(L, kArrow1), a2 = PartRect(L, kArrow2);
  DrawFrameControl(dc, &a1, DFC_SCROLL,
                   (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | off1 | (b.pressed == kArrow1 ? DFCS_PUSHED | DFCS_FLAT : 0));
  DrawFrameControl(dc, &a2, DFC_SCROLL,
                   (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | off2 | (b.pressed == kArrow2 ? DFCS_PUSHED | DFCS_FLAT : 0));
  RECT p1 = PartRect(L, kPage1), p2 = PartRect(L, kPage2);
  HBRUSH dark = GetSysColorBrush(COLOR_3DDKSHADOW);
  FillRect(dc, &p1, b.pressed == kPage1 ? dark : track);
  FillRect(dc, &p2, b.pressed == kPage2 ? dark : track);
  if (L.thumb && on) {
    RECT t = PartRect(L, kThumb);
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// ---- window scroll bars ------------------------------------------------------------------------------

RECT WindowBarRect(HWND h, int bar) {
  // The rectangle is relative to the window's top-left corner, as a window DC needs it. Callers
  // that work with the mouse add the window's screen origin.
  NcLayout L = ComputeNcLayout(h);
  return bar == SB_VERT ? L.vscroll : L.hscroll;
}

void RedrawWindowBar(HWND h, int bar) {
  if (!IsWindowVisible(h)) return;
  RECT r = WindowBarRect(h, bar);
  if (IsRectEmpty(&r)) return;
  // the DC reaches the bar alone: only the bar goes to the screen
  RECT w;
  GetWindowRect(h, &w);
  const DWORD style = Style(h);
  const DWORD clip = ((style & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0) | ((style & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0);
  // The region is in screen coordinates, as GetDCEx expects. With DCX_INTERSECTRGN it passes to
  // the system, which is why it is not deleted here.
  HRGN only = CreateRectRgn(w.left + r.left, w.top + r.top, w.left + r.right, w.top + r.bottom);
  HDC dc = GetDCEx(h, only, DCX_WINDOW | DCX_INTERSECTRGN | clip);
  PaintWindowScrollBar(h, dc, bar == SB_VERT);
  ReleaseDC(h, dc);
}

// A control is only invalidated and paints when its WM_PAINT is dispatched, which the loop in
// Track also does; a window's bar is drawn before this returns.
void RedrawBar(HWND h, int bar) {
  if (bar == SB_CTL) InvalidateRect(h, nullptr, FALSE);
  else RedrawWindowBar(h, bar);
}

int StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Shows or hides a window's bar (the frame is recomputed).
void ShowWindowBar(HWND h, int bar, bool show) {
  DWORD s = Style(h), bit = static_cast<DWORD>(StyleBit(bar));
  // Without this check every change of range or page would recompute the frame, even when the bar
  // is already as wanted.
  if (((s & bit) != 0) == show) return;
  ChangeStyleBits(h, show ? bit : 0, show ? 0 : bit);
  // The frame change can run the window's own size handlers, and these may call back into the
  // scroll functions before this returns.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- tracking ----------------------------------------------------------------------------------------------

struct Target {
  HWND capture;   // the window that holds the mouse while tracking
  HWND notify;    // who gets WM_HSCROLL/WM_VSCROLL
  HWND barHwnd;   // lParam of the notification (the control, else NULL)
  int bar;
  bool vertical;
};

// Worked out anew at each use while tracking, because the owner's handlers may move or resize the
// window between messages.
RECT BarRectScreen(const Target& t) {
  RECT r;
  if (t.bar == SB_CTL) {
    GetClientRect(t.barHwnd, &r);
    MapWindowPoints(t.barHwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else {
    r = WindowBarRect(t.capture, t.bar);
    RECT w = WindowRectScreen(t.capture);
    OffsetRect(&r, w.left, w.top);
  }
  return r;
}

// Only 16 bits of the position fit into wParam: 70000 arrives as 4464. An owner with a longer
// range reads the full value through GetScrollInfo with SIF_TRACKPOS.
void Send(const Target& t, int code, int pos = 0) {
  UINT msg = t.vertical ? WM_VSCROLL : WM_HSCROLL;
  SendMessageW(t.notify, msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
               reinterpret_cast<LPARAM>(t.barHwnd));
}

// The up and down codes have the same values as the left and right ones, so one table serves both
// directions. Track asks only for arrows and track parts, so -1 is never sent.
int CodeOf(Part p) {
  switch (p) {
    case kArrow1: return SB_LINEUP;
    case kArrow2: return SB_LINEDOWN;
    case kPage1: return SB_PAGEUP;
    case kPage2: return SB_PAGEDOWN;
    default: return -1;
  }
}

// The position the thumb stands for when its start is at offset `start`.
int PosFromThumb(const BarInfo& b, const BarLayout& L, int start) {
  int len = L.vertical ? L.bar.bottom - L.bar.top : L.bar.right - L.bar.left;
  // The pixels the thumb can travel. If there are none, or the range has a single position, the
  // answer is min and the division below is not reached.
  int room = len - 2 * L.arrow - L.thumbLen;
  int span = MaxPos(b) - b.min;
  if (room <= 0 || span <= 0) return b.min;
  int off = std::clamp(start - L.arrow, 0, room);
  // Adding half of room rounds to the nearest position. In the LayoutOf example room is 152 and
  // span 90, so offset 76 gives (6840 + 76) / 152 = 45, the position it was drawn for.
  return b.min + static_cast<int>((static_cast<long long>(off) * span + room / 2) / room);
}

// Runs its own message loop and returns only when the button is released or tracking is cancelled.
// ptScreen and all layouts here are in screen coordinates. Nothing is sent if the press hits no
// part, a disabled arrow or a bar that cannot scroll.
void Track(const Target& t, POINT ptScreen) {
  BarInfo* b = InfoOf(t.bar == SB_CTL ? t.barHwnd : t.capture, t.bar);
  if (!b || !Scrollable(*b) || b->disabled == ESB_DISABLE_BOTH) return;
  RECT br = BarRectScreen(t);
  BarLayout L = LayoutOf(*b, br, t.vertical);
  Part part = PartAt(L, ptScreen);
  if (part == kNone) return;
  if ((part == kArrow1 && (b->disabled & ESB_DISABLE_LTUP)) || (part == kArrow2 && (b->disabled & ESB_DISABLE_RTDN)))
    return;
  HWND cap = t.capture;
  SetCapture(cap);
  // The distance from the thumb's start to the mouse, kept through the drag so that the thumb does
  // not jump: grabbed at 100 with its start at 92, it starts at 102 once the mouse is at 110. It
  // is used for the thumb only.
  int grab = (t.vertical ? ptScreen.y - br.top : ptScreen.x - br.left) - L.thumbStart;
  auto redraw = [&] { RedrawBar(t.bar == SB_CTL ? t.barHwnd : t.capture, t.bar); };
  if (part == kThumb) {
    // A press on the thumb sends nothing yet; the first message waits until the mouse reaches
    // another position.
    b->tracking = true;
    b->trackPos = b->pos;
  } else {
    // An arrow or the track steps once at the press. The timer starts after the owner has handled
    // that step, so the first delay does not include the handler's time.
    b->pressed = part;
    redraw();
    Send(t, CodeOf(part));
    SetTimer(cap, kRepeatTimer, kFirstDelay, nullptr);
  }
  POINT last = ptScreen;
  bool cancelled = false;
  MSG m;
  for (;;) {
    // WM_QUIT ends this loop and is posted again, so that the outer message loop sees it too.
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // Message filter hooks see each message first; one they consume takes no further part in the
    // tracking.
    if (CallMsgFilterW(&m, MSGF_SCROLLBAR)) continue;
    // A handler may have destroyed the window or given the capture to another one. Either counts
    // as a cancel, noticed when the next message arrives.
    if (GetCapture() != cap || !IsWindow(cap)) {
      cancelled = true;
      break;
    }
    // Fetched again for each message, because dispatched handlers may have destroyed the control
    // or caused its entry to be dropped.
    b = InfoOf(t.bar == SB_CTL ? t.barHwnd : t.capture, t.bar);
    if (!b) break;
    if (m.message == WM_TIMER && m.hwnd == cap && m.wParam == kRepeatTimer) {
      // the held arrow or track steps again while the mouse is over it
      L = LayoutOf(*b, BarRectScreen(t), t.vertical);
      // The layout is fresh but the mouse position is the last one seen, so paging through a held
      // track stops once the thumb has come under the mouse.
      Part now = PartAt(L, last);
      if (part != kThumb && now == part) Send(t, CodeOf(part));
      // Setting the same id again replaces the first delay with the shorter one. This also happens
      // while the mouse is off the part, so stepping resumes when it comes back.
      SetTimer(cap, kRepeatTimer, kRepeatDelay, nullptr);
      continue;
    }
    // Mouse messages, the wheel included, are used up here and reach no window while tracking.
    bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                 (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCXBUTTONDBLCLK);
    if (mouse) {
      // m.pt is in screen coordinates for client and non-client messages alike, so both kinds
      // share the code below.
      last = m.pt;
      if (part == kThumb && (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)) {
        RECT r = BarRectScreen(t);
        L = LayoutOf(*b, r, t.vertical);
        int at = (t.vertical ? last.y - r.top : last.x - r.left) - grab;
        int np = PosFromThumb(*b, L, at);
        // Mouse moves within one position send nothing. trackPos is set before the message goes
        // out, so a handler that asks for SIF_TRACKPOS gets the new value.
        if (np != b->trackPos) {
          b->trackPos = np;
          redraw();
          Send(t, SB_THUMBTRACK, np);
        }
      } else if (part != kThumb && (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)) {
        L = LayoutOf(*b, BarRectScreen(t), t.vertical);
        // Leaving the held part only draws it released; part itself is kept, so the press shows
        // again on return and never passes to a neighbour.
        int shown = PartAt(L, last) == part ? part : 0;
        if (shown != b->pressed) {
          b->pressed = shown;
          redraw();
        }
      }
      if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      cancelled = true;
      break;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  KillTimer(cap, kRepeatTimer);
  // If another window has taken the capture meanwhile, it keeps it.
  if (GetCapture() == cap) ReleaseCapture();
  b = InfoOf(t.bar == SB_CTL ? t.barHwnd : t.capture, t.bar);
  if (!b) return;
  if (part == kThumb) {
    int final = b->trackPos;
    b->tracking = false;
    // A cancelled drag sends no final position; the thumb goes back to pos, which is wherever the
    // owner last set it.
    if (!cancelled) Send(t, SB_THUMBPOSITION, final);
  }
  b->pressed = 0;
  redraw();
  // Sent after a cancel as well, so an owner can end its own scrolling state here.
  Send(t, SB_ENDSCROLL);
}

}  // namespace

void PaintWindowScrollBar(HWND h, HDC windowDc, bool vertical) {
  int bar = vertical ? SB_VERT : SB_HORZ;
  RECT r = WindowBarRect(h, bar);
  if (IsRectEmpty(&r)) return;
  BarInfo* b = InfoOf(h, bar);
  if (!b) return;
  PaintBar(windowDc, *b, r, vertical, GetSysColorBrush(COLOR_SCROLLBAR), IsWindowEnabled(h) != FALSE);
}

// Any hit code other than HTVSCROLL is taken as the horizontal bar. The window both holds the
// capture and gets the messages, with a null lParam.
void TrackWindowScrollBar(HWND h, int hit, POINT ptScreen) {
  bool vertical = hit == HTVSCROLL;
  Track(Target{h, h, nullptr, vertical ? SB_VERT : SB_HORZ, vertical}, ptScreen);
}

// ---- the ScrollBar control -------------------------------------------------------------------------------

namespace ctl {

// The data exists only from WM_NCCREATE on, so messages that find none go to the default
// procedure. The control does not move by itself on input: it reports to its parent, or to itself
// without one, and waits for a new position.
LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<ControlData>(h);
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  bool vertical = (StyleOf(h) & SBS_VERT) != 0;
  switch (msg) {
    case WM_NCCREATE:
      d = Attach<ControlData>(h);
      // Range 0..0 is not scrollable, so the arrows are grey until a range is set; a window's bar
      // starts with 0..100 instead.
      d->info.max = 0;  // a control starts with an empty range
      EnsureClassCursor(h, IDC_ARROW);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_NCDESTROY:
      Detach<ControlData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move the focus, so that they reach WM_KEYDOWN
      // below.
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) {
        RECT rc;
        GetClientRect(h, &rc);
        if (StyleOf(h) & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
          FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
          DrawFrameControl(dc, &rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
          return;
        }
        HWND p = GetParent(h);
        // The parent may choose the brush of the track; a null answer falls back to the system
        // colour.
        HBRUSH br = reinterpret_cast<HBRUSH>(SendMessageW(p ? p : h, WM_CTLCOLORSCROLLBAR,
                                                          reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
        if (!br) br = GetSysColorBrush(COLOR_SCROLLBAR);
        PaintBar(dc, d->info, rc, vertical, br, IsWindowEnabled(h) != FALSE);
        // The focus frame is hidden while an arrow or the track is held. A thumb drag leaves
        // pressed at 0, so there the frame moves with the thumb.
        if (GetFocus() == h && d->info.pressed == 0) {
          BarLayout L = LayoutOf(d->info, rc, vertical);
          if (L.thumb) {
            RECT t = PartRect(L, kThumb);
            InflateRect(&t, -2, -2);
            DrawFocusRect(dc, &t);
          }
        }
      });
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as a press of its own, so fast clicking loses no
    // steps.
    case WM_LBUTTONDBLCLK: {
      if (StyleOf(h) & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        HWND top = GetAncestor(h, GA_ROOT);
        POINT pt = CursorPosNow();
        // A size grip has no parts to track; it asks the top-level window to start sizing from its
        // bottom right corner, the edge being added to SC_SIZE.
        SendMessageW(top, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, MAKELPARAM(pt.x, pt.y));
        return 0;
      }
      if ((StyleOf(h) & WS_TABSTOP) && GetFocus() != h) SetFocus(h);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(h, &pt);
      HWND p = GetParent(h);
      Track(Target{h, p ? p : h, h, SB_CTL, vertical}, pt);
      return 0;
    }
    case WM_KEYDOWN: {
      int code = -1;
      // Keys of both directions work whatever way the bar runs; vertical only picks the message
      // that is sent.
      switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code < 0 || !Scrollable(d->info)) return 0;
      HWND p = GetParent(h);
      SendMessageW(p ? p : h, vertical ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(h));
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_PRIOR ||
          wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END) {
        HWND p = GetParent(h);
        SendMessageW(p ? p : h, vertical ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(h));
      }
      return 0;
    case SBM_SETPOS: {
      // Read first, because SetScrollInfo returns the position after the change while this message
      // answers with the one before.
      int old = d->info.pos;
      SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      SetScrollInfo(h, SB_CTL, &si, static_cast<BOOL>(lParam));
      return old;
    }
    case SBM_GETPOS:
      return d->info.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = d->info.pos;
      SCROLLINFO si{sizeof(si), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      SetScrollInfo(h, SB_CTL, &si, msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<LPINT>(wParam) = d->info.min;
      if (lParam) *reinterpret_cast<LPINT>(lParam) = d->info.max;
      return 0;
    case SBM_ENABLE_ARROWS:
      return EnableScrollBar(h, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
      return SetScrollInfo(h, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
      return GetScrollInfo(h, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    case SBM_GETSCROLLBARINFO:
      return GetScrollBarInfo(h, OBJID_CLIENT, reinterpret_cast<PSCROLLBARINFO>(lParam));
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace ctl
}  // namespace qtui

using namespace qtui;

// Stores the fields named in fMask, fits them to each other, then shows, hides or greys a window's
// bar. It returns the position actually set: with range 0..99 and page 10, asking for 95 gives 90.
// Bad arguments give 0.
int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
  if (!lpsi || !IsWindow(hwnd)) return 0;
  BarInfo* b = InfoOf(hwnd, nBar);
  if (!b) return 0;
  BarInfo before = *b;
  if (lpsi->fMask & SIF_RANGE) {
    b->min = lpsi->nMin;
    b->max = lpsi->nMax;
  }
  if (lpsi->fMask & SIF_PAGE) b->page = lpsi->nPage;
  if (lpsi->fMask & SIF_POS) b->pos = lpsi->nPos;
  // the page fits the range, the position the page
  long long range = static_cast<long long>(b->max) - b->min + 1;
  // A reversed range counts as empty: min 10 and max 5 force the page to 0 and the position to 10.
  if (range < 0) range = 0;
  if (static_cast<long long>(b->page) > range) b->page = static_cast<UINT>(range);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  b->pos = std::clamp(b->pos, b->min, std::max(b->min, MaxPos(*b)));
  // Setting only the position never shows or hides a bar.
  if (nBar != SB_CTL && (lpsi->fMask & (SIF_RANGE | SIF_PAGE))) {
    bool need = Scrollable(*b);
    if (lpsi->fMask & SIF_DISABLENOSCROLL) {
      if (!(Style(hwnd) & StyleBit(nBar))) ShowWindowBar(hwnd, nBar, true);
      // ShowWindowBar may have run the window's handlers, so the pointer is looked up again.
      b = InfoOf(hwnd, nBar);
      b->disabled = need ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    } else {
      ShowWindowBar(hwnd, nBar, need);
      b = InfoOf(hwnd, nBar);
    }
  }
  bool changed = before.min != b->min || before.max != b->max || before.page != b->page || before.pos != b->pos ||
                 before.disabled != b->disabled;
  if (redraw && changed) RedrawBar(hwnd, nBar);
  return b->pos;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  if (!lpsi || !IsWindow(hwnd)) return FALSE;
  // A hidden window bar reports failure although its values are kept; GetScrollPos therefore gives
  // 0 for it.
  if (nBar != SB_CTL && !(Style(hwnd) & StyleBit(nBar))) return FALSE;
  BarInfo* b = InfoOf(hwnd, nBar);
  if (!b) return FALSE;
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = b->min;
    lpsi->nMax = b->max;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = b->page;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = b->pos;
  // Outside a drag the track position is simply the current one.
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = b->tracking ? b->trackPos : b->pos;
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  BarInfo* b = IsWindow(hWnd) ? InfoOf(hWnd, nBar) : nullptr;
  if (!b) return 0;
  int old = b->pos;
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return old;
}

int GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  // SetScrollInfo returns a position, not success, so the arguments are checked here. A range such
  // as 0..0 also hides a window's bar.
  if (!IsWindow(hWnd) || (nBar != SB_CTL && nBar != SB_HORZ && nBar != SB_VERT)) return FALSE;
  SCROLLINFO si{sizeof(si), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  SCROLLINFO si{sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
  BOOL ok = GetScrollInfo(hWnd, nBar, &si);
  // On failure the results are set to 0 rather than left as they were; either pointer may be null.
  if (lpMinPos) *lpMinPos = ok ? si.nMin : 0;
  if (lpMaxPos) *lpMaxPos = ok ? si.nMax : 0;
  return ok;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (!IsWindow(hWnd)) return FALSE;
  if (wBar == SB_CTL) {
    ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (wBar == SB_HORZ || wBar == SB_BOTH) ShowWindowBar(hWnd, SB_HORZ, bShow != FALSE);
  if (wBar == SB_VERT || wBar == SB_BOTH) ShowWindowBar(hWnd, SB_VERT, bShow != FALSE);
  return TRUE;
}

// Returns TRUE only if the state of at least one bar changed, so repeating a call gives FALSE.
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  if (!IsWindow(hWnd)) return FALSE;
  BOOL changed = FALSE;
  auto one = [&](int bar) {
    BarInfo* b = InfoOf(hWnd, bar);
    if (!b || b->disabled == (wArrows & ESB_DISABLE_BOTH)) return;
    b->disabled = wArrows & ESB_DISABLE_BOTH;
    changed = TRUE;
    RedrawBar(hWnd, bar);
  };
  if (wSBflags == SB_CTL) {
    one(SB_CTL);
    // A control is disabled as a window when both arrows are off; with just one off it still takes
    // input.
    if (changed) EnableWindow(hWnd, wArrows != ESB_DISABLE_BOTH);
  }
  if (wSBflags == SB_HORZ || wSBflags == SB_BOTH) one(SB_HORZ);
  if (wSBflags == SB_VERT || wSBflags == SB_BOTH) one(SB_VERT);
  return changed;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, PSCROLLBARINFO psbi) {
  if (!psbi || !IsWindow(hwnd)) return FALSE;
  int bar = idObject == OBJID_VSCROLL ? SB_VERT : idObject == OBJID_HSCROLL ? SB_HORZ : SB_CTL;
  BarInfo* b = InfoOf(hwnd, bar);
  if (!b) return FALSE;
  bool vertical = bar == SB_VERT || (bar == SB_CTL && (Style(hwnd) & SBS_VERT));
  RECT r;
  if (bar == SB_CTL) {
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  } else {
    r = WindowBarRect(hwnd, bar);
    RECT w = WindowRectScreen(hwnd);
    OffsetRect(&r, w.left, w.top);
  }
  *psbi = SCROLLBARINFO{};
  psbi->cbSize = sizeof(SCROLLBARINFO);
  psbi->rcScrollBar = r;
  // Laid out from a zero origin, since only lengths and offsets along the bar are reported.
  BarLayout L = LayoutOf(*b, RECT{0, 0, r.right - r.left, r.bottom - r.top}, vertical);
  psbi->dxyLineButton = L.arrow;
  psbi->xyThumbTop = L.thumb ? L.thumbStart : 0;
  psbi->xyThumbBottom = L.thumb ? L.thumbStart + L.thumbLen : 0;
  if (IsRectEmpty(&r)) psbi->rgstate[0] = STATE_SYSTEM_INVISIBLE;
  else if (!Scrollable(*b) || b->disabled == ESB_DISABLE_BOTH) psbi->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
  // The Part values match the order of rgstate, where entry 0 is the whole bar, 1 and 5 are the
  // arrows and 3 is the thumb.
  if (b->pressed) psbi->rgstate[b->pressed] = STATE_SYSTEM_PRESSED;
  return TRUE;
}
