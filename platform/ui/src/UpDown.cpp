// The "msctls_updown32" class: two arrow buttons that step a position within
// a range (wrapping with UDS_WRAP), asking the parent first with UDN_DELTAPOS
// (a nonzero answer refuses the step) and telling it after with
// WM_VSCROLL/WM_HSCROLL. A held arrow repeats on the layer's clock with the
// steps of its acceleration table. A buddy window sits beside the control
// (UDS_ALIGNRIGHT/LEFT), shows the position as text (UDS_SETBUDDYINT, in
// decimal with thousands separators or in hexadecimal) and passes the up and
// down arrow keys to it (UDS_ARROWKEYS).
#include "Clock.h"
#include "ControlsInternal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qtui::ctl {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
// A held mouse button steps at once, again after 400 ms, then every 100 ms: WM_LBUTTONDOWN arms
// the timer with the first value and WM_TIMER re-arms the same id with the second.
constexpr UINT kSpinFirstRepeat = 400;
constexpr UINT kSpinRepeat = 100;

// State of one control, attached in WM_NCCREATE and detached in WM_NCDESTROY. Mouse presses and
// arrow keys share pressed and over; keyHeld tells which of the two owns them.
struct UpDownData {
  HWND buddy = nullptr;
  int lower = 100, upper = 0;  // the class's default range runs downwards
  int pos = 0;
  int base = 10;
  // Each entry is seconds held, then step size: 1 at first, 5 from two seconds, 20 from five.
  std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
  int pressed = 0;  // +1 the up (right) arrow, -1 the down (left) one, 0 none
  bool over = false;  // the pointer is on the pressed arrow
  uint64_t pressedAt = 0;
  // While set, the press belongs to a key, so the timer and capture handlers leave it alone.
  bool keyHeld = false;
};

bool Horz(HWND h) { return (StyleOf(h) & UDS_HORZ) != 0; }

// The arrow at a client point: +1 up (right), -1 down (left).
int ArrowAt(HWND h, POINT pt) {
  RECT rc;
  GetClientRect(h, &rc);
  if (!PtInRect(&rc, pt)) return 0;
  // The halves meet at right / 2, the same split ArrowRect uses, so hit test and drawing agree. At
  // width 17, x 0 to 7 is the down arrow and 8 to 16 the up arrow.
  if (Horz(h)) return pt.x < rc.right / 2 ? -1 : 1;
  return pt.y < rc.bottom / 2 ? 1 : -1;
}

RECT ArrowRect(HWND h, int which) {
  RECT rc;
  GetClientRect(h, &rc);
  if (Horz(h)) return which < 0 ? RECT{0, 0, rc.right / 2, rc.bottom} : RECT{rc.right / 2, 0, rc.right, rc.bottom};
  return which > 0 ? RECT{0, 0, rc.right, rc.bottom / 2} : RECT{0, rc.bottom / 2, rc.right, rc.bottom};
}

std::u16string Format(HWND h, UpDownData* d, int v) {
  char buf[32];
  if (d->base == 16) {
    snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v));
    return std::u16string(buf, buf + strlen(buf));
  }
  // The sign is put back after grouping so that it is not counted as a digit: -1234 becomes
  // "1234", then "1,234", then "-1,234". With the sign included, "-123" would be split into
  // "-,123".
  snprintf(buf, sizeof buf, "%d", v < 0 ? -v : v);
  std::string digits(buf);
  if (!(StyleOf(h) & UDS_NOTHOUSANDS))
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), 1, ',');
  if (v < 0) digits.insert(digits.begin(), '-');
  return std::u16string(digits.begin(), digits.end());
}

// The number in the buddy's text; false when it holds none.
bool Parse(UpDownData* d, const std::u16string& text, int* out) {
  std::string s;
  for (char16_t c : text)
    if (c != u',' && c != u' ' && c != u'\t') {
      // Refused before the cast to char, which would otherwise cut the character down to some
      // unrelated byte.
      if (c > 0x7F) return false;
      s.push_back(static_cast<char>(c));
    }
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // Parsed at 64 bits so that a number too large for int is still seen and refused by the range
  // test below.
  long long v = d->base == 16 ? strtoll(s.c_str(), &end, 16) : strtoll(s.c_str(), &end, 10);
  // *end is nonzero when text follows the number, so "12a" is refused as a whole instead of read
  // as 12.
  if (errno || !end || *end || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

// The range may run downwards, as the default 100 to 0 does, while std::clamp needs its bounds in
// ascending order.
int Lo(UpDownData* d) { return std::min(d->lower, d->upper); }
int Hi(UpDownData* d) { return std::max(d->lower, d->upper); }
int Clamp(UpDownData* d, int v) { return std::clamp(v, Lo(d), Hi(d)); }

bool BuddyInt(HWND h, UpDownData* d) { return (StyleOf(h) & UDS_SETBUDDYINT) && IsWindow(d->buddy); }

// The position, read back from the buddy's text when it shows the number.
int Current(HWND h, UpDownData* d, bool* error) {
  if (error) *error = false;
  if (BuddyInt(h, d)) {
    int v;
    // A readable text replaces the stored position, clamped: "250" in a range of 0 to 100 gives
    // 100 and no error. An unreadable one leaves the last position in place and sets the error
    // flag.
    if (Parse(d, WindowText(d->buddy), &v)) d->pos = Clamp(d, v);
    else if (error) *error = true;
  }
  return d->pos;
}

void ShowInBuddy(HWND h, UpDownData* d) {
  if (BuddyInt(h, d)) SetWindowTextW(d->buddy, Format(h, d, d->pos).c_str());
}

int Increment(UpDownData* d, uint64_t heldMs) {
  int inc = 1;
  uint64_t best = 0;
  bool any = false;
  for (const UDACCEL& a : d->accel) {
    uint64_t at = static_cast<uint64_t>(a.nSec) * 1000;
    // The entry with the latest start time already reached wins, whatever the table's order; on
    // equal times the later entry does. With the default table, 3000 ms held passes 0 and 2000 but
    // not 5000, so the step is 5.
    if (at <= heldMs && (!any || at >= best)) {
      best = at;
      inc = static_cast<int>(a.nInc);
      any = true;
    }
  }
  // Keeps a zero table entry from producing a step that goes nowhere.
  return std::max(inc, 1);
}

// One step of the arrow `dir` (+1 up): asked, made and told.
void Step(HWND h, UpDownData* d, int dir, int inc) {
  // Starting from the buddy's text lets a number the user typed there count as the position to
  // step from.
  int cur = Current(h, d, nullptr);
  // the up arrow goes towards the upper end, which may be the smaller number
  int delta = (d->upper >= d->lower ? dir : -dir) * inc;
  NMUPDOWN nm{};
  nm.iPos = cur;
  nm.iDelta = delta;
  if (NotifyParent(h, &nm.hdr, UDN_DELTAPOS)) return;  // refused
  // The parent's handler may have destroyed the control, after which d must not be touched.
  if (!IsWindow(h)) return;
  // iDelta is read back from the notice, so the parent can change the step as well as refuse it.
  // The sum is 64-bit so that it cannot overflow near the ends of int.
  long long next = static_cast<long long>(cur) + nm.iDelta;
  int lo = Lo(d), hi = Hi(d);
  // Wrapping jumps to the opposite end and drops the excess: in 0 to 100, 98 plus 5 gives 0 with
  // UDS_WRAP and 100 without.
  if (next > hi) next = (StyleOf(h) & UDS_WRAP) ? lo : hi;
  else if (next < lo) next = (StyleOf(h) & UDS_WRAP) ? hi : lo;
  int changed = static_cast<int>(next) != cur;
  d->pos = static_cast<int>(next);
  if (changed) ShowInBuddy(h, d);
  // Sent even when the position stayed at its end. The message carries only the low 16 bits, so
  // 70000 arrives as 4464; UDM_GETPOS32 gives the full value.
  if (HWND p = GetParent(h))
    SendMessageW(p, Horz(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(d->pos)),
                 reinterpret_cast<LPARAM>(h));
}

void EndScroll(HWND h) {
  if (HWND p = GetParent(h))
    SendMessageW(p, Horz(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(h));
}

// Puts the control beside its buddy, taking its width from the buddy's.
void Align(HWND h, UpDownData* d) {
  if (!IsWindow(d->buddy) || !(StyleOf(h) & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  HWND parent = GetParent(h);
  RECT br, mine;
  GetWindowRect(d->buddy, &br);
  GetWindowRect(h, &mine);
  // The buddy's rectangle is in screen coordinates, but SetWindowPos places child windows in their
  // parent's.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
  int w = mine.right - mine.left;
  if (w <= 0) w = GetSystemMetrics(SM_CXVSCROLL);
  // The control's width is cut out of the buddy, so the pair fills the buddy's old rectangle. A
  // buddy from 100 to 200 with a control 17 wide and UDS_ALIGNRIGHT ends at 183, where the control
  // begins.
  int bw = std::max<int>(0, br.right - br.left - w);
  if (StyleOf(h) & UDS_ALIGNRIGHT) {
    SetWindowPos(d->buddy, nullptr, br.left, br.top, bw, br.bottom - br.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(h, nullptr, br.left + bw, br.top, w, br.bottom - br.top, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(d->buddy, nullptr, br.left + w, br.top, bw, br.bottom - br.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(h, nullptr, br.left, br.top, w, br.bottom - br.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The buddy's arrow keys step the control.
bool BuddyKeys(HWND h, HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  auto* d = Data<UpDownData>(h);
  if (!d || !IsWindowEnabled(h)) return false;
  bool horz = Horz(h);
  UINT up = horz ? VK_RIGHT : VK_UP, down = horz ? VK_LEFT : VK_DOWN;
  if (msg == WM_KEYDOWN && (wParam == up || wParam == down)) {
    int dir = wParam == up ? 1 : -1;
    d->keyHeld = true;
    d->pressed = dir;
    d->over = true;
    InvalidateRect(h, nullptr, FALSE);
    // Keys step by 1 without the acceleration table; holding one repeats through the keyboard's
    // own WM_KEYDOWN messages, not the timer.
    Step(h, d, dir, 1);
    *result = 0;
    return true;
  }
  // A key release counts only if its press was handled here, so SB_ENDSCROLL is not sent for a
  // scroll that never began.
  if (msg == WM_KEYUP && (wParam == up || wParam == down) && d->keyHeld) {
    d->keyHeld = false;
    d->pressed = 0;
    InvalidateRect(h, nullptr, FALSE);
    EndScroll(h);
    *result = 0;
    return true;
  }
  return false;
}

void SetBuddy(HWND h, UpDownData* d, HWND buddy) {
  // The old buddy must be unwatched before its handle is overwritten, or its keys would go on
  // stepping this control.
  if (d->buddy && (StyleOf(h) & UDS_ARROWKEYS)) Unwatch(d->buddy, h);
  d->buddy = IsWindow(buddy) ? buddy : nullptr;
  if (!d->buddy) return;
  if (StyleOf(h) & UDS_ARROWKEYS) Watch(d->buddy, h, BuddyKeys);
  Align(h, d);
  ShowInBuddy(h, d);
}

void PaintUpDown(HWND h, HDC dc, UpDownData* d) {
  bool enabled = IsWindowEnabled(h) != FALSE;
  for (int which : {1, -1}) {
    RECT r = ArrowRect(h, which);
    UINT kind = Horz(h) ? (which > 0 ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT) : (which > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
    UINT state = kind | (d->pressed == which && d->over ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &r, DFC_SCROLL, state);
  }
}

void Release(HWND h, UpDownData* d) {
  if (!d->pressed) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window; that handler
  // then finds nothing pressed, and the parent gets a single SB_ENDSCROLL.
  d->pressed = 0;
  KillTimer(h, kRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, FALSE);
  EndScroll(h);
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = Data<UpDownData>(h);
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE has attached the data.
  if (!d && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      Attach<UpDownData>(h);
      EnsureClassCursor(h, IDC_ARROW);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_CREATE:
      // The automatic buddy is the window just before this one in the sibling order.
      if (StyleOf(h) & UDS_AUTOBUDDY) SetBuddy(h, d, GetWindow(h, GW_HWNDPREV));
      return 0;
    case WM_DESTROY:
      if (d->buddy && (StyleOf(h) & UDS_ARROWKEYS)) Unwatch(d->buddy, h);
      KillTimer(h, kRepeatTimer);
      return 0;
    case WM_NCDESTROY:
      Detach<UpDownData>(h);
      return DefWindowProcW(h, msg, wParam, lParam);
    case WM_ERASEBKGND:
      // The two arrows cover the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      return Paint(h, msg, wParam, [&](HDC dc) { PaintUpDown(h, dc, d); });
    case WM_ENABLE:
      if (!wParam) Release(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click and has to step like any
    // other.
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int which = ArrowAt(h, pt);
      if (!which) return 0;
      if (d->buddy && IsWindowVisible(d->buddy) && GetFocus() != d->buddy) SetFocus(d->buddy);
      d->pressed = which;
      d->over = true;
      d->pressedAt = qtclock::NowMs();
      SetCapture(h);
      InvalidateRect(h, nullptr, FALSE);
      Step(h, d, which, Increment(d, 0));
      // Step calls into the parent, which may destroy the control or end the press; no repeat may
      // start then. IsWindow comes first because d is valid only while the window lives.
      if (IsWindow(h) && d->pressed) SetTimer(h, kRepeatTimer, kSpinFirstRepeat, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->pressed && GetCapture() == h) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Outside the control ArrowAt gives 0, which never equals a pressed arrow, so the arrow is
        // drawn raised until the pointer returns.
        bool over = ArrowAt(h, pt) == d->pressed;
        if (over != d->over) {
          d->over = over;
          InvalidateRect(h, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      Release(h, d);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != h && d->pressed && !d->keyHeld) Release(h, d);
      return 0;
    case WM_TIMER:
      if (wParam != kRepeatTimer) return 0;
      if (!d->pressed || d->keyHeld) {
        KillTimer(h, kRepeatTimer);
        return 0;
      }
      // Re-armed before Step, since the window may be gone afterwards.
      SetTimer(h, kRepeatTimer, kSpinRepeat, nullptr);
      // Off the arrow the timer runs on without stepping. pressedAt is kept, so on return the
      // acceleration counts the whole time held.
      if (d->over) Step(h, d, d->pressed, Increment(d, qtclock::NowMs() - d->pressedAt));
      return 0;
    case WM_KEYDOWN:
      if (StyleOf(h) & UDS_ARROWKEYS) {
        LRESULT r = 0;
        if (BuddyKeys(h, h, msg, wParam, lParam, &r)) return r;
      }
      return 0;
    case WM_KEYUP:
      if (StyleOf(h) & UDS_ARROWKEYS) {
        LRESULT r = 0;
        if (BuddyKeys(h, h, msg, wParam, lParam, &r)) return r;
      }
      return 0;
    case WM_GETDLGCODE:
      return (StyleOf(h) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;

    case UDM_SETRANGE:
      // The words are signed 16-bit values: 0xFFFF means -1, not 65535.
      d->upper = static_cast<short>(LOWORD(lParam));
      d->lower = static_cast<short>(HIWORD(lParam));
      d->pos = Clamp(d, d->pos);
      return 0;
    case UDM_GETRANGE:
      return MAKELRESULT(static_cast<WORD>(d->upper), static_cast<WORD>(d->lower));
    case UDM_SETRANGE32:
      d->lower = static_cast<int>(wParam);
      d->upper = static_cast<int>(lParam);
      d->pos = Clamp(d, d->pos);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = d->lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = d->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      // Read before the text is replaced, so the answer includes a number typed into the buddy.
      int old = Current(h, d, nullptr);
      int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
      d->pos = Clamp(d, v);
      ShowInBuddy(h, d);
      return msg == UDM_SETPOS ? static_cast<LRESULT>(static_cast<short>(old)) : old;
    }
    case UDM_GETPOS: {
      bool error;
      int v = Current(h, d, &error);
      return MAKELRESULT(static_cast<WORD>(v), error ? 1 : 0);
    }
    case UDM_GETPOS32: {
      bool error;
      int v = Current(h, d, &error);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
      return v;
    }
    case UDM_SETBUDDY: {
      HWND old = d->buddy;
      SetBuddy(h, d, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(d->buddy);
    case UDM_SETACCEL: {
      auto* a = reinterpret_cast<const UDACCEL*>(lParam);
      // An empty table is refused and the current one stays.
      if (!a || wParam == 0) return FALSE;
      d->accel.assign(a, a + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* a = reinterpret_cast<UDACCEL*>(lParam);
      if (a) std::copy_n(d->accel.begin(), std::min<size_t>(wParam, d->accel.size()), a);
      // Returns the full table size even when fewer entries were copied, so a caller can ask for
      // the size first with a null pointer.
      return static_cast<LRESULT>(d->accel.size());
    }
    case UDM_SETBASE: {
      // 0 reports a refused base, since a successful call returns the previous one, 10 or 16.
      if (wParam != 10 && wParam != 16) return 0;
      int old = d->base;
      d->base = static_cast<int>(wParam);
      ShowInBuddy(h, d);
      return old;
    }
    case UDM_GETBASE:
      return d->base;
    default:
      return DefWindowProcW(h, msg, wParam, lParam);
  }
}

}  // namespace qtui::ctl
