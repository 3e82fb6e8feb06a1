// The "tooltips_class32" class: a pop-up that shows a tool's text after the
// pointer has rested on the tool for the initial delay, hides it after the
// auto-pop delay, and shows the next tool after the shorter reshow delay.
// Tools are rectangles of a window or whole windows (TTF_IDISHWND); the
// mouse reaches the tip through TTM_RELAYEVENT or by subclassing the tool
// window (TTF_SUBCLASS). Texts are kept, loaded from string resources, or
// asked for with TTN_GETDISPINFO (LPSTR_TEXTCALLBACK). Tracking tools
// (TTF_TRACK) show where they are told and stay until deactivated. With a
// maximum width the text wraps onto several lines; a title (with an icon)
// goes above it; TTS_BALLOON draws a rounded balloon with a stem. Every delay
// runs on the layer's clock through window timers.
#include "ControlsInternal.h"
#include "Resources.h"


namespace qtui::ctl {

namespace {

// Ids of the timers set on the tip window. The show and pop timers act once, because their handler
// kills them at the first tick; the leave timer keeps ticking until Leave or CheckLeave stops it.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheck = 100;  // how often the tip checks that the pointer is still on its tool
// Space between text and edge; Measure adds one more pixel on each side for the frame.
constexpr int kPadX = 4, kPadY = 2;
// The stem's height is part of the window's height but not of the measured body, so Show, the
// window region and PaintTip must all use the same kStem.
constexpr int kBalloonPad = 8, kStem = 14, kBalloonRound = 14;
constexpr int kTextMax = 80;  // the text buffer of NMTTDISPINFO and of legacy requests

// A tool is identified by the pair of hwnd and id. With TTF_IDISHWND the id is itself a window
// handle, and hwnd is then only the window that gets the notifications.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{0, 0, 0, 0};
  HINSTANCE hinst = nullptr;
  // While this is set, text stays empty and ToolText asks the owner each time it is called.
  bool callback = false;
  std::u16string text;
  LPARAM lParam = 0;
};

// The state of one tip window. The fields cur, shown, suppressed and tracking are positions in
// tools, with -1 for none, so whatever erases a tool must also shift them, as RemoveTool does.
struct TipData {
  std::vector<Tool> tools;
  bool active = true;
  int initial = -1, autopop = -1, reshow = -1;  // -1: derived from the double-click time
  int maxWidth = -1;
  RECT margin{0, 0, 0, 0};
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
  std::u16string title;
  HICON titleIcon = nullptr;
  UINT titleIconCode = TTI_NONE;
  // The caller's font from WM_SETFONT, which is never deleted here. The title font below is made
  // from it and owned by the tip.
  HFONT font = nullptr;
  HFONT titleFont = nullptr;
  int cur = -1;         // the tool under the pointer
  int shown = -1;       // the tool whose tip is on the screen
  int suppressed = -1;  // clicked or timed out: no tip again until the pointer leaves it
  int tracking = -1;    // the tool of an active tracking tip
  POINT trackPos{0, 0};
  POINT lastPt{0, 0};  // screen point of the last mouse message
  std::u16string showing;  // the text on the screen
  POINT stemAt{0, 0};   // a balloon's stem tip, in client coordinates
  bool stemTop = true;
};

bool Balloon(HWND h) { return (StyleOf(h) & TTS_BALLOON) != 0; }

// An unset delay follows the initial one. With a double-click time of 500 ms and nothing set, the
// delays are 500, 5000 and 100 ms; with the initial delay alone set to 1000 they become 1000,
// 10000 and 200 ms.
int DelayOf(TipData* d, int which) {
  int base = d->initial >= 0 ? d->initial : static_cast<int>(GetDoubleClickTime());
  switch (which) {
    case TTDT_INITIAL: return base;
    case TTDT_AUTOPOP: return d->autopop >= 0 ? d->autopop : base * 10;
    case TTDT_RESHOW: return d->reshow >= 0 ? d->reshow : base / 5;
    default: return base;
  }
}

// A TOOLINFO the caller may have sized for the narrower layout of older
// code: 40 bytes hold everything up to the text, 44 and more its lParam too.
bool UsableInfo(const TTTOOLINFOW* ti) { return ti && ti->cbSize >= 40; }
// Reads cbSize without a null check, so call it only for a structure that has been found usable.
bool HasLParam(const TTTOOLINFOW* ti) { return ti->cbSize >= 44; }

// The first match is the only one, since TTM_ADDTOOL removes an equal pair before it appends and
// TTM_SETTOOLINFO leaves hwnd and id alone.
int FindTool(TipData* d, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < d->tools.size(); ++i)
    if (d->tools[i].hwnd == hwnd && d->tools[i].id == id) return static_cast<int>(i);
  return -1;
}
int FindTool(TipData* d, const TTTOOLINFOW* ti) { return UsableInfo(ti) ? FindTool(d, ti->hwnd, ti->uId) : -1; }

// The pointer may be the callback mark, null, a resource id or a real string. The first three must
// be sorted out before the last assignment, which reads through the pointer. A null or a missing
// resource leaves an empty text, and Show then displays no tip.
void SetToolText(Tool& t, LPCWSTR text, HINSTANCE hinst) {
  t.callback = text == LPSTR_TEXTCALLBACKW;
  t.text.clear();
  t.hinst = hinst;
  if (t.callback || !text) return;
  if (IS_INTRESOURCE(text)) {
    WCHAR buf[1024] = {};
    int n = LoadStringW(hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), buf, 1024);
    t.text.assign(buf, static_cast<size_t>(std::max(0, n)));
    return;
  }
  t.text = text;
}

// The text is copied only into a real buffer of the caller, assumed to hold kTextMax characters: a
// text of 200 is cut to 79 and a terminator. The lParam is written only when cbSize covers it, as
// a shorter structure ends before that field.
void FillInfo(const Tool& t, TTTOOLINFOW* ti) {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->hinst = t.hinst;
  if (t.callback) {
    ti->lpszText = LPSTR_TEXTCALLBACKW;
  } else if (ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(ti->lpszText)) {
    size_t n = std::min<size_t>(t.text.size(), kTextMax - 1);
    std::copy_n(t.text.data(), n, ti->lpszText);
    ti->lpszText[n] = 0;
  }
  if (HasLParam(ti)) ti->lParam = t.lParam;
}

// The window whose mouse messages belong to the tool.
HWND ToolWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

// The tool's area in screen coordinates.
RECT ToolScreenRect(const Tool& t) {
  // Starts as an empty rectangle, which is what the caller gets if the tool's window no longer
  // exists.
  RECT r{0, 0, 0, 0};
  if (t.flags & TTF_IDISHWND) {
    GetWindowRect(reinterpret_cast<HWND>(t.id), &r);
    return r;
  }
  r = t.rect;
  // The rectangle is passed as two points, its corners; a null target window means screen
  // coordinates.
  MapWindowPoints(t.hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The tool that a point of a window (client coordinates) lies on.
int HitTool(TipData* d, HWND wnd, POINT pt) {
  // Tools are tried in the order they were added, so the earlier one wins where rectangles
  // overlap. Tracking tools never react to the pointer, and a whole-window tool matches on the
  // window alone, whatever the point.
  for (size_t i = 0; i < d->tools.size(); ++i) {
    const Tool& t = d->tools[i];
    if (t.flags & TTF_TRACK) continue;
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == wnd) return static_cast<int>(i);
    } else if (t.hwnd == wnd && PtInRect(&t.rect, pt)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Runs the owner's code synchronously, and that code may add or remove tools or destroy the tip.
// Callers therefore pass a copy of the tool, not a reference into the vector, and check their
// state again afterwards. A vanished owner counts as the answer 0.
LRESULT SendToTool(HWND h, const Tool& t, NMHDR* hdr, UINT code) {
  hdr->hwndFrom = h;
  hdr->idFrom = t.id;
  hdr->code = code;
  if (!IsWindow(t.hwnd)) return 0;
  return SendMessageW(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(hdr));
}

// The text of a tool; a callback tool is asked for it with TTN_GETDISPINFO.
std::u16string ToolText(HWND h, TipData* d, int i) {
  // A copy, because the owner's handler may change the vector while the request is out.
  Tool t = d->tools[static_cast<size_t>(i)];
  if (!t.callback) return t.text;
  NMTTDISPINFOW di{};
  di.lpszText = di.szText;
  di.hinst = t.hinst;
  di.uFlags = t.flags;
  di.lParam = t.lParam;
  SendToTool(h, t, &di.hdr, TTN_GETDISPINFOW);
  // The order matters: d may be read only once the window and its data are known to exist still.
  // The index is checked last because tools may have been removed meanwhile.
  if (!IsWindow(h) || !Data<TipData>(h) || i >= static_cast<int>(d->tools.size())) return {};
  std::u16string text;
  if (di.lpszText == di.szText || !di.lpszText) {
    // The owner may fill all 80 characters without a terminator, so the scan stops at the end of
    // the buffer.
    size_t n = 0;
    while (n < kTextMax && di.szText[n]) ++n;
    text.assign(di.szText, n);
  } else if (di.lpszText == LPSTR_TEXTCALLBACKW) {
    text.clear();
  } else if (IS_INTRESOURCE(di.lpszText)) {
    WCHAR buf[1024] = {};
    int n = LoadStringW(di.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(di.lpszText)), buf, 1024);
    text.assign(buf, static_cast<size_t>(std::max(0, n)));
  } else {
    text = di.lpszText;
  }
  // The owner asks for its answer to be kept; the tool turns into one with a fixed text and is not
  // asked again.
  if (di.uFlags & TTF_DI_SETITEM) {
    Tool& kept = d->tools[static_cast<size_t>(i)];
    kept.callback = false;
    kept.text = text;
  }
  return text;
}

HFONT TipFont(TipData* d) { return PaintFont(d->font); }

// Made at first use as a bold copy of the tip's font and then kept. WM_SETFONT drops it so that
// the next call builds it from the new font.
HFONT TitleFont(TipData* d) {
  if (!d->titleFont) {
    LOGFONTW lf{};
    GetObjectW(TipFont(d), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    d->titleFont = CreateFontIndirectW(&lf);
  }
  return d->titleFont;
}

// A handle given by the caller goes before the code. The system icons are shared, so no result of
// this function is to be destroyed.
HICON TitleIcon(TipData* d) {
  if (d->titleIcon) return d->titleIcon;
  switch (d->titleIconCode) {
    case TTI_INFO: return LoadIconW(nullptr, IDI_INFORMATION);
    case TTI_WARNING: return LoadIconW(nullptr, IDI_WARNING);
    case TTI_ERROR: return LoadIconW(nullptr, IDI_ERROR);
    default: return nullptr;
  }
}

// Measure and PaintTip both take their flags from here; different flags would make the drawn text
// wrap or run wider than the space measured for it.
UINT TextFlags(HWND h, TipData* d) {
  UINT dt = (StyleOf(h) & TTS_NOPREFIX) ? DT_NOPREFIX : DT_HIDEPREFIX;
  dt |= d->maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
  return dt;
}

int Pad(HWND h, bool horizontal) { return Balloon(h) ? kBalloonPad : horizontal ? kPadX : kPadY; }

// The parts of the tip: the title line and the text, relative to the body's top left.
struct TipLayout {
  SIZE body{0, 0};  // without the stem
  RECT title{0, 0, 0, 0};
  RECT text{0, 0, 0, 0};
  int iconSize = 0;
};

// Lays out title above text and returns the size they need. For a plain tip without title or
// margins and a text of 100 by 13, the text lies at 5,3 to 105,16 and the body is 110 by 19: the
// text plus padding and a one-pixel frame on each side.
TipLayout Measure(HWND h, TipData* d, const std::u16string& text) {
  TipLayout l;
  HDC dc = CreateCompatibleDC(nullptr);
  int padX = Pad(h, true) + d->margin.left, padY = Pad(h, false) + d->margin.top;
  int padR = Pad(h, true) + d->margin.right, padB = Pad(h, false) + d->margin.bottom;
  // The maximum width is that of the whole body, so padding, margins and frame come off first: 200
  // leaves 190 for the text of a plain tip. The floor of 8 keeps the width positive when the
  // margins use it all up.
  int limit = d->maxWidth > 0 ? std::max(8, d->maxWidth - padX - padR - 2) : 0x3FFF;
  int y = padY + 1, w = 0;
  if (!d->title.empty()) {
    SelectObject(dc, TitleFont(d));
    RECT r{0, 0, limit, 0};
    DrawTextW(dc, d->title.c_str(), static_cast<int>(d->title.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    int icon = TitleIcon(d) ? 16 : 0;
    l.iconSize = icon;
    int lineH = std::max<int>(r.bottom, icon);
    // An icon moves the title right by its 16 pixels and a gap of 4, from 5 to 25 in a plain tip.
    // The width below counts from the left padding, so it includes that shift.
    int tx = padX + 1 + (icon ? icon + 4 : 0);
    l.title = RECT{tx, y, tx + r.right, y + lineH};
    w = std::max<int>(w, tx + r.right - padX - 1);
    y += lineH + 4;
  }
  SelectObject(dc, TipFont(d));
  RECT r{0, 0, limit, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | TextFlags(h, d));
  l.text = RECT{padX + 1, y, padX + 1 + r.right, y + r.bottom};
  w = std::max<int>(w, r.right);
  y += r.bottom;
  DeleteDC(dc);
  l.body = SIZE{w + padX + padR + 2, y + padB + 1};
  return l;
}

// The work area of the primary monitor, or its full size when the system reports an empty one.
RECT WorkArea() {
  RECT work{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  if (work.right <= work.left) work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return work;
}

// Takes the tip off the screen and tells the owner with TTN_POP. The state is cleared before the
// window is hidden and the owner is called, so a nested call finds nothing shown and returns
// early.
void Hide(HWND h, TipData* d) {
  KillTimer(h, kPopTimer);
  if (d->shown < 0) return;
  int was = d->shown;
  d->shown = -1;
  d->showing.clear();
  ShowWindow(h, SW_HIDE);
  if (was < static_cast<int>(d->tools.size())) {
    NMHDR hdr{};
    Tool t = d->tools[static_cast<size_t>(was)];
    SendToTool(h, t, &hdr, TTN_POP);
  }
}

// Shows the tip of tool i; at (the stem of a balloon points there) or, for
// tips that follow the pointer, below the pointer.
void Show(HWND h, TipData* d, int i) {
  if (i < 0 || i >= static_cast<int>(d->tools.size())) return;
  // The old tool gets its TTN_POP before the new one gets its TTN_SHOW.
  if (d->shown >= 0 && d->shown != i) Hide(h, d);
  bool again = d->shown == i;  // laid out anew in place: no second TTN_SHOW
  std::u16string text = ToolText(h, d, i);
  // Fetching the text may have run the owner's code, so window, data and index are all checked
  // again before use.
  if (!IsWindow(h) || Data<TipData>(h) != d || i >= static_cast<int>(d->tools.size())) return;
  if (text.empty()) {  // nothing to say: no tip
    Hide(h, d);
    return;
  }
  // Copied after the text was fetched, so it holds any change the owner made to the tool; a copy
  // also survives the TTN_SHOW call below.
  const Tool t = d->tools[static_cast<size_t>(i)];
  TipLayout l = Measure(h, d, text);
  bool balloon = Balloon(h);
  int w = l.body.cx, ht = l.body.cy + (balloon ? kStem : 0);
  RECT work = WorkArea();
  POINT anchor;
  bool exact = false;
  if (t.flags & TTF_TRACK) {
    anchor = d->trackPos;
    exact = (t.flags & TTF_ABSOLUTE) != 0;
  } else if (t.flags & TTF_CENTERTIP) {
    RECT tr = ToolScreenRect(t);
    anchor = POINT{(tr.left + tr.right) / 2, tr.bottom};
  } else {
    // A plain tip starts below the pointer so that the arrow does not cover it: 21 pixels down for
    // a cursor 32 high, and at least 16. A balloon is anchored at the pointer itself, where its
    // stem ends.
    GetCursorPos(&anchor);
    if (!balloon) anchor.y += std::max(16, GetSystemMetrics(SM_CYCURSOR) * 2 / 3);
  }
  int x, y;
  // Set anew each time, as the previous showing may have turned the stem to the bottom.
  d->stemTop = true;
  if (balloon && !exact) {
    // the stem from the body's top left quarter to the anchor; above it when there is no room below
    x = anchor.x - std::min(w / 4, 24);
    // With the anchor at 1000, a height of 60 and a work area ending at 1040, the tip would reach
    // 1060; it then goes to 940 and the stem points down from its lower edge.
    y = anchor.y;
    if (y + ht > work.bottom) {
      y = anchor.y - ht;
      d->stemTop = false;
    }
  } else if ((t.flags & TTF_CENTERTIP) && !exact) {
    x = anchor.x - w / 2;
    y = anchor.y;
  } else {
    x = anchor.x;
    y = anchor.y;
  }
  // Keeps the tip inside the work area, except for a tracking tip with TTF_ABSOLUTE. The inner max
  // keeps the upper bound from falling below the lower one, which std::clamp does not allow; a tip
  // larger than the area is aligned to its left or top edge.
  if (!exact) {
    x = std::clamp<int>(x, work.left, std::max<int>(work.left, work.right - w));
    y = std::clamp<int>(y, work.top, std::max<int>(work.top, work.bottom - ht));
  }
  // The stem stays at least the corner rounding away from both ends of the body, even when the
  // clamping above has moved the body away from the anchor.
  d->stemAt = POINT{std::clamp<int>(anchor.x - x, kBalloonRound, std::max(kBalloonRound, w - kBalloonRound)),
                    d->stemTop ? 0 : ht};
  // Recorded before the owner hears of the tip, so that TTM_GETCURRENTTOOL works inside its
  // TTN_SHOW handler and the check after the call can tell whether the handler hid the tip or
  // showed another.
  d->shown = i;
  d->showing = text;
  SetWindowPos(h, HWND_TOPMOST, x, y, w, ht, SWP_NOACTIVATE);
  NMHDR hdr{};
  // A nonzero answer means that the owner has placed the window itself. After a zero the computed
  // place and size are applied again, which undoes any move made in the handler.
  bool placed = !again && SendToTool(h, t, &hdr, TTN_SHOW) != 0;
  if (!IsWindow(h) || d->shown != i) return;
  if (!placed && !again) SetWindowPos(h, HWND_TOPMOST, x, y, w, ht, SWP_NOACTIVATE);
  if (balloon) {
    // Read back from the window, since the owner may have given it another size in TTN_SHOW.
    RECT wr;
    GetWindowRect(h, &wr);
    int bw = wr.right - wr.left, bh = wr.bottom - wr.top;
    int top = d->stemTop ? kStem : 0;
    HRGN body = CreateRoundRectRgn(0, top, bw + 1, top + bh - kStem + 1, kBalloonRound, kBalloonRound);
    int sx = d->stemAt.x;
    // A triangle from the tip of the stem to a base that reaches two pixels into the body, so that
    // the union is one connected shape. With the stem on top it runs from y 0 to y 16, while the
    // body begins at 14.
    POINT stem[3] = {{sx, d->stemTop ? 0 : bh},
                     {sx + 2, d->stemTop ? top + 2 : bh - kStem - 2},
                     {sx + 16, d->stemTop ? top + 2 : bh - kStem - 2}};
    HRGN s = CreatePolygonRgn(stem, 3, WINDING);
    CombineRgn(body, body, s, RGN_OR);
    DeleteObject(s);
    // The system owns the body region from here on, so it is not deleted as the stem's region was.
    SetWindowRgn(h, body, FALSE);
  }
  // Made visible only now that position, size and region are settled, and without taking the
  // activation.
  SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(h, nullptr, TRUE);
  // Each showing, also a new layout in place, starts the auto-pop time afresh. A tracking tip gets
  // no such timer.
  KillTimer(h, kPopTimer);
  if (!(t.flags & TTF_TRACK)) SetTimer(h, kPopTimer, static_cast<UINT>(std::max(1, DelayOf(d, TTDT_AUTOPOP))), nullptr);
}

// A tip shows only for tools of the active window unless TTS_ALWAYSTIP.
bool MayShow(HWND h, TipData* d, int i) {
  // Asked only when the show timer fires; TTM_POPUP and TTM_TRACKACTIVATE go to Show without it.
  if (!d->active || i < 0 || i >= static_cast<int>(d->tools.size())) return false;
  if (StyleOf(h) & TTS_ALWAYSTIP) return true;
  HWND w = ToolWindow(d->tools[static_cast<size_t>(i)]);
  if (!IsWindow(w)) return false;
  HWND active = GetActiveWindow();
  // The second test accepts a tool in a pop-up whose owner is the active window.
  return active && (GetAncestor(w, GA_ROOT) == active || GetAncestor(w, GA_ROOTOWNER) == active);
}

// Forgets the current tool once the pointer has left it. Clearing the suppression lets the tool
// show its tip again on the next visit; a tracking tip stays up.
void Leave(HWND h, TipData* d) {
  KillTimer(h, kShowTimer);
  KillTimer(h, kLeaveTimer);
  d->cur = -1;
  d->suppressed = -1;
  if (d->shown >= 0 && d->shown != d->tracking) Hide(h, d);
}

void Relay(HWND h, TipData* d, const MSG* m) {
  if (!m || !IsWindow(m->hwnd)) return;
  switch (m->message) {
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
      POINT sp = pt;
      ClientToScreen(m->hwnd, &sp);
      // Windows also sends WM_MOUSEMOVE when the pointer has not moved, and such a message must
      // not restart the wait. Screen coordinates are compared because successive messages may come
      // from different windows.
      bool moved = sp.x != d->lastPt.x || sp.y != d->lastPt.y;
      d->lastPt = sp;
      int i = HitTool(d, m->hwnd, pt);
      if (i < 0) {
        // A move in some other window proves nothing about the current tool; in that case the
        // leave timer finds out.
        if (d->cur >= 0 && (ToolWindow(d->tools[static_cast<size_t>(d->cur)]) == m->hwnd)) Leave(h, d);
        return;
      }
      if (i == d->cur) {
        // resting restarts the wait while the tip is not up yet
        if (moved && d->shown != i && d->suppressed != i && d->active)
          SetTimer(h, kShowTimer, static_cast<UINT>(std::max(1, DelayOf(d, TTDT_INITIAL))), nullptr);
        return;
      }
      // Read before Hide clears shown. It selects the delay: moving straight from a visible tip to
      // the next tool waits the reshow delay, by default a fifth of the initial one.
      bool wasShown = d->shown >= 0 && d->shown != d->tracking;
      if (wasShown) Hide(h, d);
      d->cur = i;
      d->suppressed = -1;
      if (!d->active) return;
      int delay = wasShown ? DelayOf(d, TTDT_RESHOW) : DelayOf(d, TTDT_INITIAL);
      SetTimer(h, kShowTimer, static_cast<UINT>(std::max(1, delay)), nullptr);
      SetTimer(h, kLeaveTimer, kLeaveCheck, nullptr);
      return;
    }
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_MOUSEWHEEL:
      KillTimer(h, kShowTimer);
      // A click or a turn of the wheel silences the current tool until the pointer goes to another
      // tool or leaves.
      if (d->cur >= 0) d->suppressed = d->cur;
      if (d->shown >= 0 && d->shown != d->tracking) Hide(h, d);
      return;
    case WM_MOUSELEAVE:
      if (d->cur >= 0 && ToolWindow(d->tools[static_cast<size_t>(d->cur)]) == m->hwnd) Leave(h, d);
      return;
    default:
      return;
  }
}

// Is the pointer still on the current tool? (Tool windows do not say when it leaves.)
void CheckLeave(HWND h, TipData* d) {
  // The current tool may have been removed since the last tick; there is nothing left to watch
  // then.
  if (d->cur < 0 || d->cur >= static_cast<int>(d->tools.size())) {
    KillTimer(h, kLeaveTimer);
    return;
  }
  const Tool& t = d->tools[static_cast<size_t>(d->cur)];
  POINT pt;
  GetCursorPos(&pt);
  HWND under = WindowFromPoint(pt);
  HWND w = ToolWindow(t);
  bool on = false;
  // The tip may lie over its own tool, so the pointer on the tip does not by itself count as
  // having left. A tool with a rectangle is still judged by that rectangle.
  if (under == w || under == h) {
    if (t.flags & TTF_IDISHWND) on = under == w || d->shown >= 0;
    else {
      RECT r = ToolScreenRect(t);
      on = PtInRect(&r, pt) != FALSE;
    }
  }
  if (!on) Leave(h, d);
}

// ---- subclassed tool windows ----------------------------------------------------------------------------

// A subclassed tool window's mouse reaches the tip as if relayed.
bool RelayWatch(HWND tip, HWND w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE || msg == WM_NCLBUTTONDOWN ||
      msg == WM_NCRBUTTONDOWN || msg == WM_NCMBUTTONDOWN) {
    // Time and point stay zero, as Relay reads only the window, the message and lParam. The
    // structure can live on the stack because SendMessage returns after Relay is done with it.
    MSG m{w, msg, wParam, lParam, 0, {0, 0}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  return false;
}

void Hook(HWND tip, HWND w) { Watch(w, tip, RelayWatch); }
void Unhook(HWND tip, HWND w) { Unwatch(w, tip); }

// Several tools can share one window, so it may be unhooked only when no other subclassing tool is
// left on it. The tool being removed or changed is passed as the exception.
bool StillHooked(TipData* d, HWND w, int except) {
  for (size_t i = 0; i < d->tools.size(); ++i)
    if (static_cast<int>(i) != except && (d->tools[i].flags & TTF_SUBCLASS) && ToolWindow(d->tools[i]) == w) return true;
  return false;
}

// ---- painting ---------------------------------------------------------------------------------------------

COLORREF BkColour(TipData* d) { return d->bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : d->bk; }
COLORREF FgColour(TipData* d) { return d->fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : d->fg; }

// Draws from the stored text without asking the owner for it again. Font, colour and mode are set
// before the prepaint notification, so what the owner changes in the DC, or in uDrawFlags, applies
// to the text drawn below.
void PaintTip(HWND h, HDC dc, TipData* d) {
  RECT rc;
  GetClientRect(h, &rc);
  int saved = SaveDC(dc);
  SelectObject(dc, TipFont(d));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, FgColour(d));
  NMTTCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = rc;
  cd.uDrawFlags = TextFlags(h, d);
  LRESULT r = CDRF_DODEFAULT;
  Tool t;
  if (d->shown >= 0 && d->shown < static_cast<int>(d->tools.size())) {
    t = d->tools[static_cast<size_t>(d->shown)];
    cd.nmcd.dwItemSpec = t.id;
    cd.nmcd.lItemlParam = t.lParam;
    r = SendToTool(h, t, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    if (!IsWindow(h)) return;
  }
  bool balloon = Balloon(h);
  RECT body = rc;
  if (balloon) {
    // The strip of the stem is not part of the body; the contents move down by its height when it
    // is on top.
    if (d->stemTop) body.top += kStem;
    else body.bottom -= kStem;
  }
  HBRUSH bk = CreateSolidBrush(BkColour(d));
  if (!(r & CDRF_SKIPDEFAULT)) {
    if (balloon) {
      FillRect(dc, &rc, bk);
      HRGN shape = CreateRectRgn(0, 0, 0, 0);
      // Outlines the region that Show gave the window, so the frame follows both the rounded body
      // and the stem.
      if (GetWindowRgn(h, shape) != ERROR) FrameRgn(dc, shape, GetSysColorBrush(COLOR_WINDOWFRAME), 1, 1);
      DeleteObject(shape);
    } else {
      FillRect(dc, &rc, bk);
      FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    // Measured as in Show, with the same text and flags, so that the parts fall where the window
    // was sized for them.
    TipLayout l = Measure(h, d, d->showing);
    int dy = body.top;
    if (!d->title.empty()) {
      if (HICON icon = TitleIcon(d)) DrawIconEx(dc, l.title.left - l.iconSize - 4, l.title.top + dy, icon, 16, 16, 0, nullptr, DI_NORMAL);
      HGDIOBJ f = SelectObject(dc, TitleFont(d));
      RECT tr = l.title;
      OffsetRect(&tr, 0, dy);
      DrawTextW(dc, d->title.c_str(), static_cast<int>(d->title.size()), &tr, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
      // Puts back the font from before the title, which may be one the owner selected during
      // prepaint.
      SelectObject(dc, f);
    }
    RECT tr = l.text;
    OffsetRect(&tr, 0, dy);
    // Extends the text to the inner edge of the body if the window or the title is wider than the
    // text. In the plain 110-pixel tip this gives 110 - 5 = 105, just the measured edge.
    tr.right = std::max<LONG>(tr.right, body.right - (Pad(h, true) + d->margin.right + 1));
    DrawTextW(dc, d->showing.c_str(), static_cast<int>(d->showing.size()), &tr, cd.uDrawFlags);
  }
  DeleteObject(bk);
  if ((r & CDRF_NOTIFYPOSTPAINT) && d->shown >= 0 && d->shown < static_cast<int>(d->tools.size())) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    SendToTool(h, t, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
  RestoreDC(dc, saved);
}

// Goes through Show for the same tool, so a callback tool is asked for its text again, and the tip
// disappears if that text is now empty.
void Relayout(HWND h, TipData* d) {
  if (d->shown >= 0) Show(h, d, d->shown);
}

// Hides the tip while the tool is still in the vector, since Hide looks it up there for TTN_POP;
// StillHooked likewise needs the index from before the erase.
void RemoveTool(HWND h, TipData* d, int i) {
  HWND w = ToolWindow(d->tools[static_cast<size_t>(i)]);
  bool sub = (d->tools[static_cast<size_t>(i)].flags & TTF_SUBCLASS) != 0;
  if (d->shown == i) Hide(h, d);
  if (sub && !StillHooked(d, w, i)) Unhook(h, w);
  d->tools.erase(d->tools.begin() + i);
  // Keeps the stored positions on the same tools: after tool 2 is erased, a position of 2 becomes
  // -1 and 4 becomes 3.
  auto fix = [&](int& k) {
    if (k == i) k = -1;
    else if (k > i) --k;
  };
  fix(d->cur);
  fix(d->shown);
  fix(d->suppressed);
  fix(d->tracking);
  if (d->cur < 0) KillTimer(h, kShowTimer);
}

// Creation, destruction, activation, painting and the font.
LRESULT OnLifetimeAndPaint(HWND h, TipData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      // The data is attached here, and d is still null during this message, so it must not be used
      // in this case.
      Attach<TipData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      // a tip is a bordered pop-up whatever it was made with
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>((StyleOf(h) & ~(WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_BORDER)) | WS_POPUP));
      SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
      return DefWindowProcW(h, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
      Unhook(h, nullptr);
      // Must come before Detach, after which d is no longer used.
      if (d->titleFont) DeleteObject(d->titleFont);
      Detach<TipData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    // A click on the tip must not activate it, or the tools' window would stop being the active
    // one.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    // PaintTip fills the whole client area itself, so erasing first would only flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintTip(h, dc, d); });
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wParam);
      // The bold font was made from the old one. It has to go before Relayout, which would
      // otherwise measure the title with it.
      if (d->titleFont) DeleteObject(d->titleFont);
      d->titleFont = nullptr;
      if (LOWORD(lParam)) Relayout(h, d);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The show and hide timers and the mouse over the tip.
LRESULT OnTimerAndMouse(HWND h, TipData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      switch (wParam) {
        case kShowTimer:
          // Window timers repeat until killed; this makes it fire once per wait.
          KillTimer(h, kShowTimer);
          if (d->cur >= 0 && d->cur != d->suppressed && MayShow(h, d, d->cur)) Show(h, d, d->cur);
          return 0;
        case kPopTimer:
          KillTimer(h, kPopTimer);
          if (d->shown >= 0 && d->shown != d->tracking) {
            // Without this, the next small move over the same tool would start the wait again and
            // bring the tip back.
            d->suppressed = d->shown;
            Hide(h, d);
          }
          return 0;
        case kLeaveTimer:
          CheckLeave(h, d);
          return 0;
        default:
          return 0;
      }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // the pointer on the tip itself: it goes, unless it is a tracking tip
      if (d->shown >= 0 && d->shown != d->tracking) {
        if (d->cur >= 0) d->suppressed = d->cur;
        Hide(h, d);
      }
      return 0;

  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// The tools: adding, removing, their rectangles, texts and information, hit tests and relayed events.
LRESULT OnTools(HWND h, TipData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TTM_ACTIVATE:
      // Switching off keeps the tools and a tracking tip; switching on shows nothing until the
      // next mouse move or request.
      d->active = wParam != 0;
      if (!d->active) {
        KillTimer(h, kShowTimer);
        if (d->shown >= 0 && d->shown != d->tracking) Hide(h, d);
      }
      return 0;
    case TTM_ADDTOOLW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lParam);
      if (!UsableInfo(ti)) return FALSE;
      // Checks the window whose mouse matters: the tool itself for TTF_IDISHWND, otherwise the one
      // that contains the rectangle.
      if ((ti->uFlags & TTF_IDISHWND) ? !IsWindow(reinterpret_cast<HWND>(ti->uId)) : !IsWindow(ti->hwnd)) return FALSE;
      int i = FindTool(d, ti);
      if (i >= 0) RemoveTool(h, d, i);  // the same tool again replaces it
      Tool t;
      t.flags = ti->uFlags;
      t.hwnd = ti->hwnd;
      t.id = ti->uId;
      t.rect = ti->rect;
      t.lParam = HasLParam(ti) ? ti->lParam : 0;
      SetToolText(t, ti->lpszText, ti->hinst);
      d->tools.push_back(t);
      if (t.flags & TTF_SUBCLASS) Hook(h, ToolWindow(t));
      return TRUE;
    }
    case TTM_DELTOOLW: {
      int i = FindTool(d, reinterpret_cast<TTTOOLINFOW*>(lParam));
      if (i >= 0) RemoveTool(h, d, i);
      return 0;
    }
    case TTM_NEWTOOLRECTW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lParam);
      int i = FindTool(d, ti);
      // Counts from the next hit test on; a tip already on the screen is not moved.
      if (i >= 0) d->tools[static_cast<size_t>(i)].rect = ti->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXTW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lParam);
      int i = FindTool(d, ti);
      if (i < 0) return 0;
      SetToolText(d->tools[static_cast<size_t>(i)], ti->lpszText, ti->hinst);
      if (d->shown == i) Relayout(h, d);
      return 0;
    }
    case TTM_GETTEXTW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lParam);
      if (!UsableInfo(ti) || !ti->lpszText || ti->lpszText == LPSTR_TEXTCALLBACKW) return 0;
      // The capacity in wParam includes the terminator, and 0 stands for the 80 characters of
      // legacy callers. The result is the number of characters copied without the terminator, so
      // at most 79 for those.
      size_t cap = wParam ? wParam : kTextMax;
      ti->lpszText[0] = 0;
      int i = FindTool(d, ti);
      if (i < 0) return 0;
      std::u16string text = ToolText(h, d, i);
      size_t n = std::min(text.size(), cap - 1);
      std::copy_n(text.data(), n, ti->lpszText);
      ti->lpszText[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLINFOW:
    case TTM_SETTOOLINFOW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lParam);
      int i = FindTool(d, ti);
      if (i < 0) return FALSE;
      Tool& t = d->tools[static_cast<size_t>(i)];
      if (msg == TTM_GETTOOLINFOW) {
        FillInfo(t, ti);
        return TRUE;
      }
      // Taken before the flags are overwritten, as both are needed afterwards to decide whether
      // the old window can be unhooked.
      HWND oldWnd = ToolWindow(t);
      bool oldSub = (t.flags & TTF_SUBCLASS) != 0;
      t.flags = ti->uFlags;
      t.rect = ti->rect;
      // A short structure leaves the stored value as it is.
      if (HasLParam(ti)) t.lParam = ti->lParam;
      SetToolText(t, ti->lpszText, ti->hinst);
      if (oldSub && !(t.flags & TTF_SUBCLASS) && !StillHooked(d, oldWnd, i)) Unhook(h, oldWnd);
      if (t.flags & TTF_SUBCLASS) Hook(h, ToolWindow(t));
      if (d->shown == i) Relayout(h, d);
      return TRUE;
    }
    case TTM_ENUMTOOLSW: {
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lParam);
      if (!UsableInfo(ti) || wParam >= d->tools.size()) return FALSE;
      FillInfo(d->tools[wParam], ti);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLW: {
      // The return value alone says whether a tip is up, so lParam may be null.
      if (d->shown < 0) return FALSE;
      auto* ti = reinterpret_cast<TTTOOLINFOW*>(lParam);
      if (UsableInfo(ti)) FillInfo(d->tools[static_cast<size_t>(d->shown)], ti);
      return TRUE;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(d->tools.size());
    case TTM_HITTESTW: {
      auto* hti = reinterpret_cast<TTHITTESTINFOW*>(lParam);
      if (!hti || !IsWindow(hti->hwnd)) return FALSE;
      int i = HitTool(d, hti->hwnd, hti->pt);
      if (i < 0) return FALSE;
      if (hti->ti.cbSize >= 40) FillInfo(d->tools[static_cast<size_t>(i)], &hti->ti);
      return TRUE;
    }
    case TTM_WINDOWFROMPOINT: {
      auto* pt = reinterpret_cast<POINT*>(lParam);
      return pt ? reinterpret_cast<LRESULT>(WindowFromPoint(*pt)) : 0;
    }
    case TTM_RELAYEVENT:
      Relay(h, d, reinterpret_cast<const MSG*>(lParam));
      return 0;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Delays, width, margins, colours and the title.
LRESULT OnLook(HWND h, TipData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TTM_SETDELAYTIME: {
      // Only the signed low word counts, so a delay is at most 32767 ms, and any negative value
      // restores the derived one.
      int v = static_cast<int>(static_cast<short>(LOWORD(lParam)));
      if (v < 0) v = -1;
      switch (wParam) {
        case TTDT_AUTOMATIC:
          // Fixes all three delays from one value: 400 gives 400, 4000 and 80 ms.
          d->initial = v;
          d->autopop = v < 0 ? -1 : v * 10;
          d->reshow = v < 0 ? -1 : v / 5;
          break;
        case TTDT_INITIAL: d->initial = v; break;
        case TTDT_AUTOPOP: d->autopop = v; break;
        case TTDT_RESHOW: d->reshow = v; break;
        default: break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return DelayOf(d, static_cast<int>(wParam) == TTDT_AUTOMATIC ? TTDT_INITIAL : static_cast<int>(wParam));
    case TTM_SETMAXTIPWIDTH: {
      int old = d->maxWidth;
      // Zero or less means no limit and a single line. The previous width is returned.
      d->maxWidth = static_cast<int>(lParam);
      Relayout(h, d);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return d->maxWidth;
    case TTM_SETMARGIN:
      if (lParam) d->margin = *reinterpret_cast<const RECT*>(lParam);
      Relayout(h, d);
      return 0;
    case TTM_GETMARGIN:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = d->margin;
      return 0;
    case TTM_SETTIPBKCOLOR:
      d->bk = static_cast<COLORREF>(wParam);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      d->fg = static_cast<COLORREF>(wParam);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return BkColour(d);
    case TTM_GETTIPTEXTCOLOR:
      return FgColour(d);
    case TTM_SETTITLEW: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      // wParam carries either an icon code or an icon handle; anything above the last code taken
      // here is treated as a handle. The handle is stored as given and not destroyed by the tip.
      if (wParam > TTI_ERROR) {
        d->titleIcon = reinterpret_cast<HICON>(wParam);
        d->titleIconCode = TTI_NONE;
      } else {
        d->titleIcon = nullptr;
        d->titleIconCode = static_cast<UINT>(wParam);
      }
      d->title = text ? text : u"";
      Relayout(h, d);
      return text ? TRUE : FALSE;
    }
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

// Tracking, popping, popping up and updating the shown tip.
LRESULT OnShowing(HWND h, TipData* d, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case TTM_TRACKPOSITION:
      // The halves are read as signed, because monitors left of or above the primary one have
      // negative coordinates. The position is kept for a later activation if no tracking tip is
      // up.
      d->trackPos = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (d->tracking >= 0 && d->shown == d->tracking) Relayout(h, d);
      return 0;
    case TTM_TRACKACTIVATE: {
      int i = FindTool(d, reinterpret_cast<TTTOOLINFOW*>(lParam));
      if (wParam) {
        if (i < 0 || !(d->tools[static_cast<size_t>(i)].flags & TTF_TRACK)) return 0;
        // Set before Show, so that the mouse handling already treats the tip as a tracking one.
        // While the tip is inactive the tool is only remembered.
        d->tracking = i;
        if (d->active) Show(h, d, i);
      } else if (i >= 0 && i == d->tracking) {
        d->tracking = -1;
        if (d->shown == i) Hide(h, d);
      }
      return 0;
    }
    case TTM_POP:
      KillTimer(h, kShowTimer);
      if (d->shown >= 0) {
        // Popping a tracking tip also ends its tracking, so later position messages do not act on
        // it.
        if (d->shown == d->tracking) d->tracking = -1;
        Hide(h, d);
      }
      return 0;
    case TTM_POPUP:
      // Shows at once for the tool under the pointer, without regard to suppression or to the
      // active window.
      if (d->cur >= 0 && d->active) Show(h, d, d->cur);
      return 0;
    case TTM_UPDATE:
      Relayout(h, d);
      return 0;
  }
  return DefWindowProcW(h, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ToolTipProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<TipData>(h);
  // Some messages arrive before WM_NCCREATE has attached the data, and others may come after it is
  // gone.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  // Sorts the messages by handler. A case added to one of the handlers must be listed here too, or
  // the message goes to DefWindowProc and never reaches it.
  switch (msg) {
    case WM_NCCREATE:
    case WM_NCDESTROY:
    case WM_MOUSEACTIVATE:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_PRINTCLIENT:
    case WM_SETFONT:
    case WM_GETFONT:
      return OnLifetimeAndPaint(h, d, msg, wParam, lParam);
    case WM_TIMER:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      return OnTimerAndMouse(h, d, msg, wParam, lParam);
    case TTM_ACTIVATE:
    case TTM_ADDTOOLW:
    case TTM_DELTOOLW:
    case TTM_NEWTOOLRECTW:
    case TTM_UPDATETIPTEXTW:
    case TTM_GETTEXTW:
    case TTM_GETTOOLINFOW:
    case TTM_SETTOOLINFOW:
    case TTM_ENUMTOOLSW:
    case TTM_GETCURRENTTOOLW:
    case TTM_GETTOOLCOUNT:
    case TTM_HITTESTW:
    case TTM_WINDOWFROMPOINT:
    case TTM_RELAYEVENT:
      return OnTools(h, d, msg, wParam, lParam);
    case TTM_SETDELAYTIME:
    case TTM_GETDELAYTIME:
    case TTM_SETMAXTIPWIDTH:
    case TTM_GETMAXTIPWIDTH:
    case TTM_SETMARGIN:
    case TTM_GETMARGIN:
    case TTM_SETTIPBKCOLOR:
    case TTM_SETTIPTEXTCOLOR:
    case TTM_GETTIPBKCOLOR:
    case TTM_GETTIPTEXTCOLOR:
    case TTM_SETTITLEW:
      return OnLook(h, d, msg, wParam, lParam);
    case TTM_TRACKPOSITION:
    case TTM_TRACKACTIVATE:
    case TTM_POP:
    case TTM_POPUP:
    case TTM_UPDATE:
      return OnShowing(h, d, msg, wParam, lParam);
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl
