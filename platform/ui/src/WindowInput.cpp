// Input: the threads' pending input events and their routing into Win32
// messages (hit testing, cursor, activation by click, double clicks, mouse
// tracking, keys with their lParam fields), the keyboard state and
// TranslateMessage, focus, activation, capture and the cursor.
#include "WindowInternal.h"

#include "GuiThreadInfo.h"

#include "Clock.h"
#include "LastError.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <unordered_map>

namespace qtui {

namespace {

// Truncates the clock to 32 bits, so the value wraps about every 49.7 days. Compare two ticks by
// unsigned subtraction, as the double click test does; a plain less-than fails across the wrap.
DWORD NowTick() { return static_cast<DWORD>(qtclock::NowMs()); }

// The text that came with one key-down event. FeedKey stores it under the four fields of the
// message it posts, and TranslateKeyMessage finds it again by comparing all four.
struct KeyText {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::u16string text;
};

// Input state of one thread, used under QTUI_LOCK. The window handles may outlive their windows,
// so readers test them with IsWindow, and ForgetWindowInput clears them.
struct ThreadInput {
  HWND focus = nullptr, active = nullptr, capture = nullptr;
  // Bit 0x80 means the key is down, bit 0x01 is the toggle that flips on each fresh press.
  // GetKeyboardState and SetKeyboardState copy this table as it stands.
  BYTE keys[256]{};
  // Events in arrival order: QueueRawInput adds at the back and FeedOneInput takes from the front
  // on the owning thread.
  std::deque<RawInput> raw;
  bool appActive = false;
  // True from a fresh Alt press until another key goes down or Alt is released. It decides whether
  // the release of Alt is posted as a system key.
  bool altAlone = false;
  // mouse tracking
  HWND trackHwnd = nullptr;
  DWORD trackFlags = 0;
  DWORD hoverTime = 400;
  // In the clock of qtclock::NowMs; UINT64_MAX means no hover is pending.
  uint64_t hoverDue = UINT64_MAX;
  POINT hoverPt{0, 0};
  // double clicks
  UINT lastDown = 0;
  HWND lastDownHwnd = nullptr;
  DWORD lastDownTime = 0;
  POINT lastDownPt{0, 0};
  // Set when the last press completed a double click, so that a third quick press counts as a
  // single one again.
  bool lastWasDouble = false;
  std::deque<KeyText> texts;
  // per root owner, the window of its group that was active last
  std::unordered_map<HWND, HWND> lastActive;
};

// Allocated on first use and never deleted, so threads still running during static destruction
// find it intact. References to its elements stay valid when other threads' entries are inserted,
// which lets callers hold a ThreadInput& while the map grows.
std::unordered_map<DWORD, ThreadInput>& Inputs() {
  static auto* m = new std::unordered_map<DWORD, ThreadInput>;
  return *m;
}

// Creates an empty entry for a thread id not seen before. Code that only asks a question, such as
// HasRawInput, uses find instead so that asking adds nothing.
ThreadInput& Input(DWORD tid) { return Inputs()[tid]; }
ThreadInput& Mine() { return Input(GetCurrentThreadId()); }

// The process-wide key table, with the same two bits as ThreadInput::keys. The per-thread table
// changes as a thread takes its events off its queue, while this one changes as soon as
// NoteAsyncKey is called.
BYTE g_async[256];
// Nonzero when a key went down since GetAsyncKeyState last asked about it; that call reads and
// clears it.
BYTE g_pressedSince[256];
// the cursor's x and y, written under the lock and read without it (every
// posted message takes the point)
std::atomic<uint64_t> g_cursorBits{0};
// Process-wide copy of the latest capture and its thread, which QueueRawInput needs to route mouse
// events before any one thread is chosen. SetCapture and ReleaseCapture keep it in step with
// ThreadInput::capture.
HWND g_captureHwnd = nullptr;
DWORD g_captureTid = 0;
HWND g_foreground = nullptr;
HCURSOR g_currentCursor = nullptr;
// Top-level window of the last mouse target. SetCursor changes the pointer shape on this window's
// surface.
HWND g_lastMouseTop = nullptr;
int g_cursorShow = 0;
RECT g_clip{0, 0, 0, 0};
bool g_clipSet = false;
UINT g_doubleClickTime = 500;

bool IsExtendedKey(UINT vk, bool keypad, bool right) {
  switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_RETURN:
      // The navigation keys are extended when they are not on the keypad, Return when it is. For
      // VK_LEFT the right side is true, so keypad=false gives true; for VK_RETURN it is false, so
      // keypad=true gives true.
      return !keypad == (vk != VK_RETURN);
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_SNAPSHOT:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_RCONTROL:
    case VK_RMENU:
      return true;
    case VK_CONTROL:
    case VK_MENU:
      return right;
    default:
      return false;
  }
}

// Looks the key up in a linear table and gives 0 for a key without an entry. Different keys may
// share a code, as VK_HOME and VK_NUMPAD7 do with 0x47, so a reverse lookup must choose between
// them; the extended flag comes from IsExtendedKey.
UINT ScanCode(UINT vk, bool right) {
  static const struct {
    UINT vk;
    UINT sc;
  } table[] = {
      {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07}, {'7', 0x08},
      {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {VK_OEM_MINUS, 0x0C}, {VK_OEM_PLUS, 0x0D}, {VK_BACK, 0x0E},
      {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14}, {'Y', 0x15}, {'U', 0x16},
      {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B}, {VK_RETURN, 0x1C},
      {VK_CONTROL, 0x1D}, {VK_LCONTROL, 0x1D}, {VK_RCONTROL, 0x1D}, {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20},
      {'F', 0x21}, {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {VK_OEM_1, 0x27},
      {VK_OEM_7, 0x28}, {VK_OEM_3, 0x29}, {VK_LSHIFT, 0x2A}, {VK_OEM_5, 0x2B}, {'Z', 0x2C}, {'X', 0x2D},
      {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32}, {VK_OEM_COMMA, 0x33},
      {VK_OEM_PERIOD, 0x34}, {VK_OEM_2, 0x35}, {VK_RSHIFT, 0x36}, {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38},
      {VK_LMENU, 0x38}, {VK_RMENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B}, {VK_F2, 0x3C},
      {VK_F3, 0x3D}, {VK_F4, 0x3E}, {VK_F5, 0x3F}, {VK_F6, 0x40}, {VK_F7, 0x41}, {VK_F8, 0x42}, {VK_F9, 0x43},
      {VK_F10, 0x44}, {VK_NUMLOCK, 0x45}, {VK_PAUSE, 0x45}, {VK_SCROLL, 0x46}, {VK_HOME, 0x47}, {VK_NUMPAD7, 0x47},
      {VK_UP, 0x48}, {VK_NUMPAD8, 0x48}, {VK_PRIOR, 0x49}, {VK_NUMPAD9, 0x49}, {VK_SUBTRACT, 0x4A},
      {VK_LEFT, 0x4B}, {VK_NUMPAD4, 0x4B}, {VK_CLEAR, 0x4C}, {VK_NUMPAD5, 0x4C}, {VK_RIGHT, 0x4D},
      {VK_NUMPAD6, 0x4D}, {VK_ADD, 0x4E}, {VK_END, 0x4F}, {VK_NUMPAD1, 0x4F}, {VK_DOWN, 0x50}, {VK_NUMPAD2, 0x50},
      {VK_NEXT, 0x51}, {VK_NUMPAD3, 0x51}, {VK_INSERT, 0x52}, {VK_NUMPAD0, 0x52}, {VK_DELETE, 0x53},
      {VK_DECIMAL, 0x53}, {VK_OEM_102, 0x56}, {VK_F11, 0x57}, {VK_F12, 0x58}, {VK_LWIN, 0x5B}, {VK_RWIN, 0x5C},
      {VK_APPS, 0x5D}, {VK_DIVIDE, 0x35}, {VK_SNAPSHOT, 0x37},
  };
  // VK_SHIFT is not in the table because its two sides have different codes; Control and Alt use
  // one code for both sides.
  if (vk == VK_SHIFT) return right ? 0x36 : 0x2A;
  for (const auto& e : table)
    if (e.vk == vk) return e.sc;
  return 0;
}

// The control character of Ctrl plus a key, for example 3 for Ctrl+C. 0xFFFF means there is none;
// 0 cannot serve for that because Ctrl+Shift+2 really yields the character 0.
UINT ControlChar(UINT vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
  switch (vk) {
    case VK_OEM_4: return 0x1B;
    case VK_OEM_5: return 0x1C;
    case VK_OEM_6: return 0x1D;
    case '2': return shift ? 0x00 : 0xFFFF;
    case '6': return shift ? 0x1E : 0xFFFF;
    case VK_OEM_MINUS: return shift ? 0x1F : 0xFFFF;
    case VK_BACK: return 0x7F;
    case VK_RETURN: return 0x0A;
    case VK_SPACE: return 0x20;
    case VK_ESCAPE: return 0x1B;
    case VK_TAB: return 0xFFFF;
    default: return 0xFFFF;
  }
}

// Posts to the queue of the thread that owns h, which need not be the calling one, and drops the
// message when h has no thread. The qs argument is the queue status bit the message counts under;
// pt is in screen coordinates.
void PostTo(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT qs, POINT pt) {
  DWORD tid = ThreadOf(h);
  if (!tid) return;
  qtbase::PostQueueMessage(tid, MSG{h, msg, wp, lp, NowTick(), pt}, qs);
}

// Builds the MK_ word of a mouse message: button bits from the event, Shift and Control from the
// thread's key table. Other bits in the argument are masked off.
UINT MkFlags(const ThreadInput& ti, UINT buttons) {
  UINT v = buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2);
  if (ti.keys[VK_SHIFT] & 0x80) v |= MK_SHIFT;
  if (ti.keys[VK_CONTROL] & 0x80) v |= MK_CONTROL;
  return v;
}

void SetKeyDown(ThreadInput& ti, UINT vk, bool down) {
  if (vk >= 256) return;
  if (down) {
    // The toggle flips only when the key was up, so auto-repeat leaves it alone. Two presses of
    // Caps Lock take the byte from 0x00 through 0x81, 0x01 and 0x80 back to 0x00.
    if (!(ti.keys[vk] & 0x80)) ti.keys[vk] ^= 0x01;
    ti.keys[vk] |= 0x80;
  } else {
    ti.keys[vk] &= static_cast<BYTE>(~0x80);
  }
}

// Takes the button state from the event's full set rather than from single presses, so a press or
// release that never arrived is made good by the next mouse event.
void SyncButtons(ThreadInput& ti, UINT buttons) {
  SetKeyDown(ti, VK_LBUTTON, (buttons & MK_LBUTTON) != 0);
  SetKeyDown(ti, VK_RBUTTON, (buttons & MK_RBUTTON) != 0);
  SetKeyDown(ti, VK_MBUTTON, (buttons & MK_MBUTTON) != 0);
}

// Whether (target, hit) is in the tracked window's tracked area.
bool InTrackedArea(const ThreadInput& ti, HWND target, int hit) {
  // The window must match exactly, so moving onto a child of the tracked window counts as leaving
  // it.
  if (target != ti.trackHwnd) return false;
  bool nc = (ti.trackFlags & TME_NONCLIENT) != 0;
  return nc ? hit != HTCLIENT : hit == HTCLIENT;
}

// Ends the tracking and posts the leave message if one was asked for. Called with QTUI_LOCK held.
// The state is cleared here, so one request yields at most one leave message and the window must
// ask again.
void PostLeave(ThreadInput& ti) {
  HWND h = ti.trackHwnd;
  bool nc = (ti.trackFlags & TME_NONCLIENT) != 0;
  bool leave = (ti.trackFlags & TME_LEAVE) != 0;
  ti.trackHwnd = nullptr;
  ti.trackFlags = 0;
  ti.hoverDue = UINT64_MAX;
  if (leave && IsWindow(h)) PostTo(h, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, QS_POSTMESSAGE, CursorPosNow());
}

// Turns one raw mouse event into at most one posted mouse message. On the way it picks the target,
// runs the hook, updates tracking, and sends WM_SETCURSOR, WM_MOUSEACTIVATE and WM_PARENTNOTIFY.
// Those sends run window procedures, which may destroy windows, so they happen without the lock
// and the target is tested again after them.
void FeedMouse(RawInput& in) {
  DWORD tid = GetCurrentThreadId();
  POINT pt = in.pt;
  UINT buttons;
  HWND capture;
  {
    QTUI_LOCK;
    ThreadInput& ti = Mine();
    // Comes first so that GetKeyState already shows the new button state in the handlers called
    // below, even when the event ends up posting nothing.
    SyncButtons(ti, in.buttons);
    buttons = MkFlags(ti, in.buttons);
    capture = ti.capture;
  }
  // A captured window that is gone counts as no capture, and the event goes through hit testing.
  if (capture && !IsWindow(capture)) capture = nullptr;
  HWND target = nullptr;
  int hit = HTCLIENT;
  HWND under = nullptr;
  int underHit = HTNOWHERE;
  if (capture) {
    target = capture;
  } else {
    // The window that received the event is searched first; only when that finds nothing is the
    // point looked up without it.
    if (in.top) under = WindowFromPointIn(in.top, pt, true, &underHit);
    if (!under) under = WindowFromPointCore(pt, true, &underHit);
    target = under;
    hit = underHit;
  }
  // The steps below use this thread's state and call window procedures directly, so a target owned
  // by another thread is dropped here.
  if (!target || ThreadOf(target) != tid) return;
  const bool down = in.message == WM_LBUTTONDOWN || in.message == WM_RBUTTONDOWN || in.message == WM_MBUTTONDOWN;
  HWND top = TopLevelOf(target);
  g_lastMouseTop = top;
  // a disabled top-level window (under a modal loop) takes no mouse input
  if (!capture && top && !IsWindowEnabled(top)) {
    // HTERROR in place of a hit code tells the window that the mouse is over a disabled window.
    // The message word lets it react to a press differently from a move.
    SendWithHooks(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTERROR, in.message));
    if (down) {
      // A click on the disabled owner brings its enabled popup, such as a modal dialog, to the
      // front instead.
      if (HWND popup = GetWindow(top, GW_ENABLEDPOPUP)) SetActiveWindow(popup);
    }
    return;
  }
  if (HasHooks(WH_MOUSE)) {
    // A nonzero answer from a hook swallows the event: neither tracking nor activation nor the
    // double click state sees it.
    MOUSEHOOKSTRUCT mhs{pt, target, static_cast<UINT>(hit), 0};
    if (CallHooks(WH_MOUSE, HC_ACTION, in.message, reinterpret_cast<LPARAM>(&mhs))) return;
  }
  // mouse tracking: leaving the tracked area
  {
    bool tracking;
    {
      QTUI_LOCK;
      tracking = Mine().trackHwnd != nullptr;
    }
    if (tracking) {
      // With a capture the target says nothing about where the pointer is, so the window really
      // under it is looked up for the leave test.
      if (capture) under = WindowFromPointCore(pt, true, &underHit);
      QTUI_LOCK;
      ThreadInput& ti = Mine();
      // The state is read afresh because the lock was released after the first look at trackHwnd.
      if (ti.trackHwnd && !InTrackedArea(ti, under, underHit)) {
        PostLeave(ti);
      } else if (ti.trackHwnd && (ti.trackFlags & TME_HOVER)) {
        // The hover clock restarts only when the pointer leaves a small box around the point where
        // it last started. With a metric of 4 a drift of 2 pixels keeps the deadline and one of 3
        // restarts it.
        int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if (std::abs(pt.x - ti.hoverPt.x) > cx || std::abs(pt.y - ti.hoverPt.y) > cy) {
          ti.hoverPt = pt;
          ti.hoverDue = qtclock::NowMs() + ti.hoverTime;
        }
      }
    }
  }
  if (!capture)
    SendWithHooks(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, in.message));
  if (!IsWindow(target)) return;
  bool eat = false;
  // The window under the pointer is asked even when its top-level window is already active, since
  // a child is never equal to the active window; its answer may still eat the click.
  if (down && target != GetActiveWindow()) {
    LRESULT ma = SendWithHooks(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, in.message));
    // An answer of 0 is taken as consent, so a procedure that does not handle the message still
    // lets its window be activated.
    if (ma == 0) ma = MA_ACTIVATE;
    if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && top && GetActiveWindow() != top &&
        !(ExStyle(top) & WS_EX_NOACTIVATE) && IsWindow(top)) {
      ActivateWindow(top, true);
    }
    // Only the posted message is suppressed, further down. The press still counts for the double
    // click state and the parents are still notified.
    eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
  }
  if (!IsWindow(target)) return;
  // Under capture the message is a client one wherever the pointer is, so its coordinates may be
  // negative or beyond the window's size.
  const bool client = capture || hit == HTCLIENT;
  UINT msg = in.message;
  if (down) {
    bool dbl = false;
    DWORD now = NowTick();
    {
      QTUI_LOCK;
      ThreadInput& ti = Mine();
      int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      // Client double clicks need the class style CS_DBLCLKS; those on the frame come without it.
      bool allowed = !client || (GetClassLongPtrW(target, GCL_STYLE) & CS_DBLCLKS);
      // The second press must match the first in button and window and be close in time and place.
      // In a quick series of four, presses two and four become double clicks, because
      // lastWasDouble holds back the third.
      if (allowed && !ti.lastWasDouble && ti.lastDown == msg && ti.lastDownHwnd == target &&
          now - ti.lastDownTime <= g_doubleClickTime && std::abs(pt.x - ti.lastDownPt.x) <= cx &&
          std::abs(pt.y - ti.lastDownPt.y) <= cy)
        dbl = true;
      ti.lastDown = msg;
      ti.lastDownHwnd = target;
      ti.lastDownTime = now;
      ti.lastDownPt = pt;
      ti.lastWasDouble = dbl;
    }
    // The offset is the same 2 for the left, right and middle buttons: 0x201 becomes 0x203, 0x204
    // becomes 0x206.
    if (dbl) msg += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    // the ancestors hear of a click in a child window
    if (client && !dbl && (Style(target) & WS_CHILD) && !(ExStyle(target) & WS_EX_NOPARENTNOTIFY)) {
      HWND cur = target;
      // Walks up the parents, giving each the point in its own client coordinates. A window that
      // is no child, or that has WS_EX_NOPARENTNOTIFY, still hears of the click itself but ends
      // the walk.
      for (HWND p = GetParent(cur); p && IsWindow(p); p = GetParent(cur)) {
        POINT cp = pt;
        ScreenToClient(p, &cp);
        SendWithHooks(p, WM_PARENTNOTIFY, MAKEWPARAM(in.message, 0), MAKELPARAM(cp.x, cp.y));
        if (!(Style(p) & WS_CHILD) || (ExStyle(p) & WS_EX_NOPARENTNOTIFY)) break;
        cur = p;
      }
    }
  }
  // The last test before posting: any of the sends above may have destroyed the target.
  if (eat || !IsWindow(target)) return;
  UINT qs = msg == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
  if (client) {
    POINT cp = pt;
    ScreenToClient(target, &cp);
    // Each coordinate is packed as a 16-bit half, so x = -5 travels as 0xFFFB. Receivers must
    // sign-extend the halves.
    PostTo(target, msg, buttons, MAKELPARAM(static_cast<WORD>(cp.x), static_cast<WORD>(cp.y)), qs, pt);
  } else {
    // Frame messages lie a fixed distance below the client ones: 0x200 - 0xA0 = 0x160, so
    // WM_LBUTTONDOWN 0x201 becomes WM_NCLBUTTONDOWN 0xA1. They carry the hit code and screen
    // coordinates instead of button flags and client coordinates.
    PostTo(target, msg - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), static_cast<WPARAM>(hit),
           MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), qs, pt);
  }
}

// The receiver of keyboard and wheel input: the focus window, else the active one, else the
// top-level window the event came to. noFocus reports that a fallback was used, which FeedKey
// turns into a system key. May return null.
HWND KeyTarget(const ThreadInput& ti, HWND top, bool* noFocus) {
  *noFocus = false;
  if (ti.focus && IsWindow(ti.focus)) return ti.focus;
  *noFocus = true;
  if (ti.active && IsWindow(ti.active)) return ti.active;
  return IsWindow(top) ? top : nullptr;
}

// The three modifiers, by their kHeld bits.
struct T_Modifier {
  // The held bit, the side-neutral key code and the two sided ones. The three codes are released
  // together so that the key tables cannot disagree about a modifier.
  UINT bit, vk, left, right;
};
constexpr T_Modifier kModifiers[] = {{RawInput::kHeldAlt, VK_MENU, VK_LMENU, VK_RMENU},
                                     {RawInput::kHeldControl, VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                                     {RawInput::kHeldShift, VK_SHIFT, VK_LSHIFT, VK_RSHIFT}};

// Each modifier the layer holds down that the window system does not hold
// (not in `held`, kHeld bits) lost its release: it is released.
void ReleaseModifiersNotHeld(UINT held) {
  // Clears stale modifiers in both the thread's key table and the process-wide one. No WM_KEYUP is
  // posted, so windows see the change only through the key state and the form of later messages.
  for (const T_Modifier& k : kModifiers) {
    if (held & k.bit) continue;
    bool stale;
    {
      QTUI_LOCK;
      ThreadInput& ti = Mine();
      stale = (ti.keys[k.vk] & 0x80) != 0;
      if (stale)
        for (UINT vk : {k.vk, k.left, k.right}) SetKeyDown(ti, vk, false);
    }
    if (stale)
      for (UINT vk : {k.vk, k.left, k.right}) NoteAsyncKey(vk, false);
  }
}

// A modifier the layer holds down that the window system says is up at a
// key of another kind lost its release (a window manager's binding took it):
// it is released, so the key is no system key.
void ReleaseModifiersUpAtKey(const RawInput& in) {
  // Without knowledge of the held keys nothing can be called stale. The key of a modifier itself
  // is left out as well, because FeedKey is about to record its new state.
  if (in.held == RawInput::kHeldUnknown) return;
  for (const T_Modifier& k : kModifiers)
    if (in.vk == k.vk || in.vk == k.left || in.vk == k.right) return;
  ReleaseModifiersNotHeld(in.held);
}

// Updates the thread's key state, decides between the plain and the system form of the message,
// builds its lParam, keeps the event's text for TranslateKeyMessage and posts the result.
void FeedKey(RawInput& in) {
  HWND target;
  UINT msg;
  LPARAM lp;
  // Must run before the key state is read below: a stale Alt would otherwise make this key a
  // system key.
  ReleaseModifiersUpAtKey(in);
  {
    QTUI_LOCK;
    ThreadInput& ti = Mine();
    UINT vk = in.vk;
    // Read before the table changes; on a key-down it tells an auto-repeat from a fresh press and
    // becomes bit 30 of lParam.
    bool prev = (ti.keys[vk] & 0x80) != 0;
    // A modifier is recorded twice, under its neutral code and under its sided one, so that both
    // VK_SHIFT and VK_LSHIFT answer GetKeyState. The message itself carries the code from the
    // event.
    UINT side = vk;
    if (vk == VK_SHIFT) side = in.right ? VK_RSHIFT : VK_LSHIFT;
    if (vk == VK_CONTROL) side = in.right ? VK_RCONTROL : VK_LCONTROL;
    if (vk == VK_MENU) side = in.right ? VK_RMENU : VK_LMENU;
    SetKeyDown(ti, vk, in.down);
    if (side != vk) SetKeyDown(ti, side, in.down);
    if (vk == VK_MENU && in.down && !prev) ti.altAlone = true;
    else if (in.down && vk != VK_MENU) ti.altAlone = false;
    bool alt = (ti.keys[VK_MENU] & 0x80) != 0;
    bool ctrl = (ti.keys[VK_CONTROL] & 0x80) != 0;
    bool sys;
    if (in.down) {
      // Alt makes a system key, but Ctrl+Alt does not, since AltGr types characters that way. F10
      // is a system key with or without Alt.
      sys = (alt && !ctrl) || vk == VK_F10;
    } else if (vk == VK_MENU) {
      // The release of Alt is a system key only when nothing else was pressed in between: after
      // Alt alone it is WM_SYSKEYUP, after Alt+X it is WM_KEYUP.
      sys = ti.altAlone && !ctrl;
      ti.altAlone = false;
    } else {
      sys = (alt && !ctrl) || vk == VK_F10;
    }
    bool context = alt && !(in.down ? false : vk == VK_MENU);
    bool noFocus;
    target = KeyTarget(ti, in.top, &noFocus);
      if (!target) return;
    if (noFocus) {
      // Without a focus window keys go to the fallback target as system keys with the Alt bit
      // clear, which tells them apart from real Alt combinations.
      sys = true;
      context = false;
    }
    if (in.down) msg = sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
    else msg = sys ? WM_SYSKEYUP : WM_KEYUP;
    UINT scan = ScanCode(vk, in.right);
    bool ext = IsExtendedKey(vk, in.keypad, in.right);
    // Packs a repeat count of 1, the scan code at bit 16, extended at 24, Alt at 29, previous
    // state at 30 and release at 31. A fresh press of A gives 0x001E0001 and its release
    // 0xC01E0001; a release always has bit 30 set.
    DWORD flags = 1u | (scan << 16) | (ext ? 1u << 24 : 0) | (context ? 1u << 29 : 0) |
                  ((in.down ? prev : true) ? 1u << 30 : 0) | (in.down ? 0 : 1u << 31);
    lp = static_cast<LPARAM>(flags);
    if (in.down) {
      // Stored before the message is posted, so the text is there when the message is translated.
      // The queue is capped at 64 because keys that are never translated would otherwise pile up;
      // the oldest go first.
      ti.texts.push_back(KeyText{target, msg, vk, lp, in.text});
      while (ti.texts.size() > 64) ti.texts.pop_front();
    }
  }
  // Hooks run without the lock. A nonzero answer drops the message, but the key state above stays
  // changed.
  if (HasHooks(WH_KEYBOARD) && CallHooks(WH_KEYBOARD, HC_ACTION, in.vk, lp)) return;
  PostTo(target, msg, in.vk, lp, QS_KEY, CursorPosNow());
}

void FeedIme(RawInput& in) {
  HWND target;
  {
    QTUI_LOCK;
    bool noFocus;
    target = KeyTarget(Mine(), in.top, &noFocus);
  }
  if (!target) return;
  // One message per UTF-16 unit, so a character outside the basic plane arrives as two, the high
  // surrogate first.
  for (char16_t c : in.text) PostTo(target, WM_IME_CHAR, c, 1, QS_KEY, CursorPosNow());
}

}  // namespace

// ---- queueing and feeding --------------------------------------------------------------------------

void QueueRawInput(RawInput in) {
  DWORD tid = 0;
  {
    // Chooses the receiving thread. Mouse and wheel events follow the capture, even over another
    // thread's window; the rest go to the owner of the event's top-level window, and an event
    // without an owner is dropped.
    QTUI_LOCK;
    if ((in.kind == RawInput::Mouse || in.kind == RawInput::Wheel) && g_captureHwnd && IsWindow(g_captureHwnd))
      tid = g_captureTid;
    if (!tid) tid = ThreadOf(in.top);
    if (!tid) return;
    ThreadInput& ti = Input(tid);
    // moves coalesce as on Windows
    if (in.kind == RawInput::Mouse && in.message == WM_MOUSEMOVE && !ti.raw.empty()) {
      // Only the newest queued event may be replaced, so a move never overtakes a click or a key.
      // Move 1, move 2, press, move 3 is kept as move 2, press, move 3.
      RawInput& last = ti.raw.back();
      if (last.kind == RawInput::Mouse && last.message == WM_MOUSEMOVE && last.buttons == in.buttons &&
          last.top == in.top) {
        last = std::move(in);
        qtbase::WakeThreadQueue(tid);
        return;
      }
    }
    ti.raw.push_back(std::move(in));
  }
  // Woken after the lock is released, so the woken thread does not at once run into it.
  qtbase::WakeThreadQueue(tid);
}

bool HasRawInput(DWORD tid) {
  QTUI_LOCK;
  auto it = Inputs().find(tid);
  return it != Inputs().end() && !it->second.raw.empty();
}

// Handles the oldest raw event of the calling thread. True means an event was taken, not that a
// message was posted, so a caller has to look at its message queue again; false means there was
// nothing to take.
bool FeedOneInput() {
  RawInput in;
  {
    // The event is moved out under the lock and handled without it. Handlers can run window
    // procedures with message loops of their own, which may enter this function again.
    QTUI_LOCK;
    auto it = Inputs().find(GetCurrentThreadId());
    if (it == Inputs().end() || it->second.raw.empty()) return false;
    in = std::move(it->second.raw.front());
    it->second.raw.pop_front();
  }
  switch (in.kind) {
    case RawInput::Mouse:
      FeedMouse(in);
      break;
    // The wheel goes to the focus window, or its fallbacks, rather than to the window under the
    // pointer. The high word carries the signed delta, so -120 travels as 0xFF88, and the position
    // stays in screen coordinates.
    case RawInput::Wheel: {
      HWND target;
      UINT mk;
      {
        QTUI_LOCK;
        ThreadInput& ti = Mine();
        bool noFocus;
        target = KeyTarget(ti, in.top, &noFocus);
        mk = MkFlags(ti, in.buttons);
      }
      if (target)
        PostTo(target, in.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
               MAKEWPARAM(mk, static_cast<WORD>(static_cast<SHORT>(in.delta))),
               MAKELPARAM(static_cast<WORD>(in.pt.x), static_cast<WORD>(in.pt.y)), QS_MOUSEBUTTON, in.pt);
      break;
    }
    case RawInput::Leave: {
      QTUI_LOCK;
      ThreadInput& ti = Mine();
      // Only news about the tracked window's own top-level window ends the tracking; the pointer
      // leaving some other window is ignored.
      if (ti.trackHwnd && TopLevelOf(ti.trackHwnd) == in.top) PostLeave(ti);
      break;
    }
    case RawInput::Key:
      FeedKey(in);
      break;
    case RawInput::Ime:
      FeedIme(in);
      break;
    case RawInput::Activate: {
      // a window that never activates (a tip), or one its caller showed without
      // activation (a drop-down panel), ignores the window system's focus
      WinPtr st = State(in.top);
      bool inactive = false;
      if (st) {
        QTUI_LOCK;
        inactive = st->shownInactive;
      }
      if (IsWindow(in.top) && GetActiveWindow() != in.top && IsWindowEnabled(in.top) && !inactive &&
          !(ExStyle(in.top) & WS_EX_NOACTIVATE))
        SetActiveWindow(in.top);
      break;
    }
    case RawInput::Close:
      // Posted as a system command, so the window takes it in its normal message order and may
      // refuse to close.
      if (IsWindow(in.top)) PostMessageW(in.top, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case RawInput::Placed:
      FollowWindowSystemPlacement(in.top, in.rect, in.down);
      break;
    case RawInput::Iconify:
      // as the system's own minimise and restore: a command the window may
      // handle, answered before anything else moves the window
      if (IsWindow(in.top) && (IsIconic(in.top) != 0) != in.down)
        SendMessageW(in.top, WM_SYSCOMMAND, in.down ? SC_MINIMIZE : SC_RESTORE, 0);
      // Runs once the command above has been answered, and also when no command was needed because
      // the state already matched. The window is tested again, as its handler may have destroyed
      // it.
      if (IsWindow(in.top)) EndIconNews(in.top);
      break;
    case RawInput::Maximize:
      // A report that matches the window's present state sends nothing, so a change that began on
      // this side and comes back as news does not cause another command.
      if (IsWindow(in.top) && !IsIconic(in.top) && (IsZoomed(in.top) != 0) != in.down)
        PostMessageW(in.top, WM_SYSCOMMAND, in.down ? SC_MAXIMIZE : SC_RESTORE, 0);
      break;
  }
  return true;
}

// The time of the next hover notice, or UINT64_MAX for none, which lets a caller take the minimum
// with its other deadlines.
uint64_t HoverDue(DWORD tid) {
  QTUI_LOCK;
  auto it = Inputs().find(tid);
  if (it == Inputs().end() || !it->second.trackHwnd || !(it->second.trackFlags & TME_HOVER)) return UINT64_MAX;
  return it->second.hoverDue;
}

namespace {
// A hover notice the thread's tracking asks for is due now. QTUI_LOCK held.
bool HoverDueNow(const ThreadInput& ti) {
  return ti.trackHwnd && (ti.trackFlags & TME_HOVER) && qtclock::NowMs() >= ti.hoverDue;
}
}  // namespace

// Answers both questions under one lock, and adds no entry for a thread that has had no input.
void PendingLookWork(DWORD tid, bool* hoverDue, bool* rawInput) {
  QTUI_LOCK;
  auto it = Inputs().find(tid);
  if (it == Inputs().end()) {
    *hoverDue = *rawInput = false;
    return;
  }
  const ThreadInput& ti = it->second;
  *rawInput = !ti.raw.empty();
  *hoverDue = HoverDueNow(ti);
}

// Posts the hover message for the calling thread once its deadline has passed. The state changes
// under the lock and the message is posted after it.
void CheckHover() {
  HWND h;
  bool nonClient;
  UINT mk;
  POINT pt;
  {
    QTUI_LOCK;
    auto it = Inputs().find(GetCurrentThreadId());
    if (it == Inputs().end()) return;
    ThreadInput& ti = it->second;
    if (!HoverDueNow(ti)) return;
    h = ti.trackHwnd;
    nonClient = (ti.trackFlags & TME_NONCLIENT) != 0;
    // A hover request is used up by one notice. The window stays tracked only if it also asked for
    // the leave message.
    ti.trackFlags &= ~static_cast<DWORD>(TME_HOVER);
    ti.hoverDue = UINT64_MAX;
    if (!(ti.trackFlags & TME_LEAVE)) ti.trackHwnd = nullptr;
    // There is no mouse event here to take the buttons from, so they are rebuilt from the key
    // table.
    mk = MkFlags(ti, (ti.keys[VK_LBUTTON] & 0x80 ? MK_LBUTTON : 0) | (ti.keys[VK_RBUTTON] & 0x80 ? MK_RBUTTON : 0) |
                         (ti.keys[VK_MBUTTON] & 0x80 ? MK_MBUTTON : 0));
    pt = CursorPosNow();
  }
  if (!IsWindow(h)) return;
  if (nonClient) {
    // The frame form of the message needs the hit code at the present cursor position, so the
    // point is tested anew.
    int hit = HTNOWHERE;
    WindowFromPointCore(pt, true, &hit);
    PostTo(h, WM_NCMOUSEHOVER, static_cast<WPARAM>(hit), MAKELPARAM(pt.x, pt.y), QS_POSTMESSAGE, pt);
  } else {
    POINT cp = pt;
    ScreenToClient(h, &cp);
    PostTo(h, WM_MOUSEHOVER, mk, MAKELPARAM(static_cast<WORD>(cp.x), static_cast<WORD>(cp.y)), QS_POSTMESSAGE, pt);
  }
}

// The process-wide counterpart of SetKeyDown with the same toggle rule. An auto-repeat does not
// flip the toggle, but it marks the key as pressed again for GetAsyncKeyState.
void NoteAsyncKey(UINT vk, bool down) {
  if (vk >= 256) return;
  QTUI_LOCK;
  if (down) {
    if (!(g_async[vk] & 0x80)) g_async[vk] ^= 0x01;
    g_async[vk] |= 0x80;
    g_pressedSince[vk] = 1;
  } else {
    g_async[vk] &= static_cast<BYTE>(~0x80);
  }
}

POINT CursorPosNow() {
  // x is the upper half and y the lower. One 64-bit load cannot mix the x of one store with the y
  // of another; the casts through int32_t bring back negative coordinates.
  const uint64_t bits = g_cursorBits.load(std::memory_order_relaxed);
  return POINT{static_cast<LONG>(static_cast<int32_t>(bits >> 32)), static_cast<LONG>(static_cast<int32_t>(bits))};
}

void SetCursorPosNow(POINT pt) {
  QTUI_LOCK;
  // y goes through uint32_t so that a negative value does not sign-extend into the half that holds
  // x: (-1, 5) is stored as 0xFFFFFFFF00000005.
  g_cursorBits.store((static_cast<uint64_t>(static_cast<uint32_t>(pt.x)) << 32) | static_cast<uint32_t>(pt.y),
                     std::memory_order_relaxed);
}

// The activation is queued instead of done here, so it happens on the window's own thread and in
// order with the rest of that thread's input.
void SurfaceActivated(HWND top) {
  RawInput in;
  in.kind = RawInput::Activate;
  in.top = top;
  QueueRawInput(std::move(in));
}

// ---- window bookkeeping -------------------------------------------------------------------------------

void ForgetWindowInput(HWND h) {
  // Removes a handle from every thread's record without sending messages. Left behind, it would
  // pass to a later window that got the same handle value.
  QTUI_LOCK;
  for (auto& [tid, ti] : Inputs()) {
    if (ti.focus == h) ti.focus = nullptr;
    if (ti.active == h) ti.active = nullptr;
    if (ti.capture == h) ti.capture = nullptr;
    if (ti.trackHwnd == h) {
      ti.trackHwnd = nullptr;
      ti.trackFlags = 0;
      ti.hoverDue = UINT64_MAX;
    }
    if (ti.lastDownHwnd == h) ti.lastDownHwnd = nullptr;
    ti.lastActive.erase(h);
    // The window may be the last active one of another root owner's group, so the map is searched
    // by value as well as by key.
    for (auto it = ti.lastActive.begin(); it != ti.lastActive.end();)
      it = it->second == h ? ti.lastActive.erase(it) : std::next(it);
  }
  if (g_captureHwnd == h) g_captureHwnd = nullptr;
  if (g_foreground == h) g_foreground = nullptr;
  if (g_lastMouseTop == h) g_lastMouseTop = nullptr;
}

// Looks only at the calling thread's record, which ActivateWindow fills in; null when no window of
// that group has been active.
HWND LastActiveOfGroup(HWND hRootOwner) {
  QTUI_LOCK;
  const auto& m = Mine().lastActive;
  const auto it = m.find(hRootOwner);
  return it == m.end() ? nullptr : it->second;
}

void OnWindowHiddenOrDisabled(HWND h, int kind) {
  DWORD tid = ThreadOf(h);
  // Focus, activation and capture belong to the window's thread, so a call from another thread
  // changes nothing.
  if (tid != GetCurrentThreadId()) return;
  // Copied out first because the steps below send messages and so must run without the lock.
  HWND focus, active, capture;
  {
    QTUI_LOCK;
    ThreadInput& ti = Mine();
    focus = ti.focus;
    active = ti.active;
    capture = ti.capture;
  }
  bool top = IsTopLevel(h);
  if (focus && (focus == h || IsChild(h, focus))) {
    // Focus inside a child passes to the child's parent, and inside a top-level window to nothing.
    // Kind 2 accepts a parent that is not visible.
    HWND parent = top ? nullptr : GetParent(h);
    if (parent && kind != 2 && !IsWindowVisible(parent)) parent = nullptr;
    SetFocus(parent);
  }
  // Kind 2 is the one that also gives up a capture held by the window or a descendant.
  if (kind == 2 && capture && (capture == h || IsChild(h, capture))) ReleaseCapture();
  // Kind 1 leaves the active window as it is.
  if (top && active == h && kind != 1) {
    // the owner, else the next visible window of the thread, becomes active
    HWND next = nullptr;
    WinPtr st = State(h);
    HWND owner = nullptr;
    if (st) {
      QTUI_LOCK;
      owner = st->owner;
    }
    if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner) && !IsIconic(owner)) next = owner;
    if (!next)
      for (HWND t : TopLevels())
        if (t != h && ThreadOf(t) == tid && IsWindowVisible(t) && IsWindowEnabled(t) && !IsIconic(t) &&
            !(ExStyle(t) & WS_EX_NOACTIVATE)) {
          next = t;
          break;
        }
    // next may still be null here, in which case the thread is left without an active window.
    ActivateWindow(next, false);
  }
}

// ---- TranslateMessage ------------------------------------------------------------------------------------

void TranslateKeyMessage(const MSG* m, BOOL* result) {
  *result = FALSE;
  if (!m) return;
  // A key-up counts as translated although it produces no character.
  if (m->message == WM_KEYUP || m->message == WM_SYSKEYUP) {
    *result = TRUE;
    return;
  }
  if (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN) return;
  *result = TRUE;
  std::u16string text;
  bool found = false, ctrl, alt, shift, caps;
  {
    QTUI_LOCK;
    ThreadInput& ti = Mine();
    // Finds the stored text by all four message fields. Everything up to the match is erased too,
    // since older entries belong to messages that went by untranslated.
    for (auto it = ti.texts.begin(); it != ti.texts.end(); ++it) {
      if (it->hwnd == m->hwnd && it->message == m->message && it->wParam == m->wParam && it->lParam == m->lParam) {
        text = it->text;
        found = true;
        ti.texts.erase(ti.texts.begin(), it + 1);
        break;
      }
    }
    ctrl = (ti.keys[VK_CONTROL] & 0x80) != 0;
    alt = (ti.keys[VK_MENU] & 0x80) != 0;
    shift = (ti.keys[VK_SHIFT] & 0x80) != 0;
    caps = (ti.keys[VK_CAPITAL] & 0x01) != 0;
  }
  UINT vk = static_cast<UINT>(m->wParam);
  // Ctrl without Alt replaces the event's text by the control character, or by nothing if the key
  // has none.
  if (ctrl && !alt) {
    UINT c = ControlChar(vk, shift);
    text = c == 0xFFFF ? std::u16string() : std::u16string(1, static_cast<char16_t>(c));
  } else if (!found || (alt && text.empty())) {
    // A key-down that came from no raw event has no stored text, so the US layout supplies it. An
    // Alt combination whose event brought no text gets it too: Alt+F still yields an f for
    // WM_SYSCHAR.
    text = UsLayoutText(vk, shift, caps);
  }
  if (ctrl && alt) {
    // AltGr characters come with their text; Ctrl+Alt with a plain key types nothing
    if (!found) text.clear();
  }
  // The character message keeps the form of its key, plain or system, and carries the same lParam.
  UINT out = m->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  for (char16_t c : text) PostMessageW(m->hwnd, out, c, m->lParam);
}

// ---- key codes ----------------------------------------------------------------------------------------------

UINT VkFromQtKey(int key, bool keypad) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return keypad ? static_cast<UINT>(VK_NUMPAD0 + (key - Qt::Key_0)) : static_cast<UINT>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<UINT>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    // Qt has a key of its own for Shift+Tab, while a virtual key names the key alone.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Space: return VK_SPACE;
    // Qt may name a key by the shifted character it typed. These cases go back to the key that
    // carries the character on a US keyboard, so an exclamation mark becomes '1'.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Period:
    case Qt::Key_Greater: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return keypad ? VK_DIVIDE : VK_OEM_2;
    default: return 0;
  }
}

// Not an exact inverse of VkFromQtKey. Keypad digits and the digit row give the same Qt key, as do
// the left and right Shift, so the way back needs the keypad flag and loses the side.
int QtKeyFromVk(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  switch (vk) {
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_RETURN: return Qt::Key_Return;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_PAUSE: return Qt::Key_Pause;
    case VK_SNAPSHOT: return Qt::Key_Print;
    case VK_CLEAR: return Qt::Key_Clear;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: return Qt::Key_Shift;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return Qt::Key_Control;
    case VK_MENU:
    case VK_LMENU: return Qt::Key_Alt;
    case VK_RMENU: return Qt::Key_AltGr;
    case VK_LWIN:
    case VK_RWIN: return Qt::Key_Meta;
    case VK_CAPITAL: return Qt::Key_CapsLock;
    case VK_NUMLOCK: return Qt::Key_NumLock;
    case VK_SCROLL: return Qt::Key_ScrollLock;
    case VK_APPS: return Qt::Key_Menu;
    case VK_SPACE: return Qt::Key_Space;
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_DIVIDE: return Qt::Key_Slash;
    case VK_OEM_MINUS: return Qt::Key_Minus;
    case VK_OEM_PLUS: return Qt::Key_Equal;
    case VK_OEM_4: return Qt::Key_BracketLeft;
    case VK_OEM_6: return Qt::Key_BracketRight;
    case VK_OEM_5: return Qt::Key_Backslash;
    case VK_OEM_1: return Qt::Key_Semicolon;
    case VK_OEM_7: return Qt::Key_Apostrophe;
    case VK_OEM_3: return Qt::Key_QuoteLeft;
    case VK_OEM_COMMA: return Qt::Key_Comma;
    case VK_OEM_PERIOD: return Qt::Key_Period;
    case VK_OEM_2: return Qt::Key_Slash;
    default: return Qt::Key_unknown;
  }
}

std::u16string UsLayoutText(UINT vk, bool shift, bool capsLock) {
  if (vk >= 'A' && vk <= 'Z') {
    // Shift and Caps Lock cancel each other for letters. Digits and punctuation follow Shift
    // alone.
    bool upper = shift != capsLock;
    return std::u16string(1, static_cast<char16_t>(upper ? vk : vk + 32));
  }
  if (vk >= '0' && vk <= '9') {
    // Indexed by digit, so the string begins with the character above 0: Shift+1 takes index 1,
    // the exclamation mark.
    static const char16_t shifted[] = u")!@#$%^&*(";
    return std::u16string(1, shift ? shifted[vk - '0'] : static_cast<char16_t>(vk));
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return std::u16string(1, static_cast<char16_t>(u'0' + (vk - VK_NUMPAD0)));
  auto pick = [&](char16_t a, char16_t b) { return std::u16string(1, shift ? b : a); };
  switch (vk) {
    case VK_SPACE: return u" ";
    case VK_TAB: return u"\t";
    case VK_RETURN: return u"\r";
    case VK_BACK: return u"\b";
    case VK_ESCAPE: return u"\x1b";
    case VK_MULTIPLY: return u"*";
    case VK_ADD: return u"+";
    case VK_SUBTRACT: return u"-";
    case VK_DECIMAL: return u".";
    case VK_DIVIDE: return u"/";
    case VK_OEM_MINUS: return pick(u'-', u'_');
    case VK_OEM_PLUS: return pick(u'=', u'+');
    case VK_OEM_4: return pick(u'[', u'{');
    case VK_OEM_6: return pick(u']', u'}');
    case VK_OEM_5: return pick(u'\\', u'|');
    case VK_OEM_1: return pick(u';', u':');
    case VK_OEM_7: return pick(u'\'', u'"');
    case VK_OEM_3: return pick(u'`', u'~');
    case VK_OEM_COMMA: return pick(u',', u'<');
    case VK_OEM_PERIOD: return pick(u'.', u'>');
    case VK_OEM_2: return pick(u'/', u'?');
    // An empty string means the key types nothing, which callers test for.
    default: return {};
  }
}

// ---- activation -------------------------------------------------------------------------------------------

UINT HeldBits(Qt::KeyboardModifiers held) {
  return ((held & Qt::AltModifier) ? RawInput::kHeldAlt : 0) |
         ((held & Qt::ControlModifier) ? RawInput::kHeldControl : 0) |
         ((held & Qt::ShiftModifier) ? RawInput::kHeldShift : 0);
}

// A window system's own key bindings (the window manager's Alt+F4) take the
// releases of the modifiers they grab: the keys a window becomes active with
// are the ones the window system holds, so a stale Alt does not turn the
// next keys into system keys.
static void ReleaseStaleModifiers() {
  if (!WindowSystemMaximizes()) return;
  // Asks the window system for the modifiers held at this moment;
  // QGuiApplication::keyboardModifiers would only repeat what past events said.
  ReleaseModifiersNotHeld(HeldBits(QGuiApplication::queryKeyboardModifiers()));
}

// Moves the activation within the calling thread and returns the previously active window, or null
// with an error for an invalid window or one of another thread. Old window first, new window
// second; each message may run code that activates something else, so the state is checked again
// on the way.
HWND ActivateWindow(HWND h, bool click) {
  // A child stands for its top-level window; only a top-level window becomes active.
  if (h) h = TopLevelOf(h) ? TopLevelOf(h) : h;
  if (h && (!IsWindow(h) || ThreadOf(h) != GetCurrentThreadId())) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old, focus;
  {
    QTUI_LOCK;
    ThreadInput& ti = Mine();
    old = ti.active;
    focus = ti.focus;
    if (old == h && h) {
      // asked to be the active window it already is: it stays so for the window system too
      if (WinPtr st = State(h)) st->shownInactive = false;
    }
  }
  if (old == h) return old;
  if (h) ReleaseStaleModifiers();
  if (h && HasHooks(WH_CBT)) {
    // The hook is asked before anything changes, so a refusal leaves no trace in the active window
    // or its messages.
    CBTACTIVATESTRUCT cas{click ? TRUE : FALSE, old};
    if (CallHooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(&cas))) return old;
  }
  const HWND rootOwner = h ? GetAncestor(h, GA_ROOTOWNER) : nullptr;
  {
    // Stored before the messages go out, so handlers that call GetActiveWindow already see the new
    // window.
    QTUI_LOCK;
    Mine().active = h;
    if (rootOwner) Mine().lastActive[rootOwner] = h;
    if (WinPtr st = State(h)) st->shownInactive = false;
  }
  if (old && IsWindow(old)) {
    SendWithHooks(old, WM_NCACTIVATE, FALSE, 0);
    SendWithHooks(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(h));
  }
  // the deactivated window's focus goes
  if (focus && old && (focus == old || IsChild(old, focus))) {
    {
      QTUI_LOCK;
      // Cleared only if it is still the same window, because a handler of the messages above may
      // have moved the focus.
      if (Mine().focus == focus) Mine().focus = nullptr;
    }
    if (IsWindow(focus)) SendWithHooks(focus, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  }
  {
    QTUI_LOCK;
    // A handler has activated another window meanwhile. Going on would raise and announce a window
    // that is no longer active.
    if (Mine().active != h) return old;
  }
  // A null window means deactivation only: what focus is left goes, and no window is raised or
  // told that it is active.
  if (!h) {
    HWND f;
    {
      QTUI_LOCK;
      f = Mine().focus;
      Mine().focus = nullptr;
    }
    if (f && IsWindow(f)) SendWithHooks(f, WM_KILLFOCUS, 0, 0);
    return old;
  }
  bool firstActivation;
  {
    QTUI_LOCK;
    firstActivation = !Mine().appActive;
    Mine().appActive = true;
    g_foreground = h;
  }
  if (firstActivation) SendWithHooks(h, WM_ACTIVATEAPP, TRUE, static_cast<LPARAM>(GetCurrentThreadId()));
  // Raises the window before it hears of its activation. SWP_NOACTIVATE says that this change of
  // order is not to activate it in turn.
  SetWindowPosCore(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendWithHooks(h, WM_NCACTIVATE, TRUE, 0);
  SendWithHooks(h, WM_ACTIVATE, MAKEWPARAM(click ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(h) ? 1 : 0),
                reinterpret_cast<LPARAM>(old));
  // Comes last, after the window has been told. An Activate event that returns for this window
  // finds it active and does nothing.
  RequestSurfaceActivation(h);
  return old;
}

}  // namespace qtui

using namespace qtui;

// ---- keyboard -------------------------------------------------------------------------------------------------

SHORT GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey > 255) return 0;
  QTUI_LOCK;
  BYTE b = Mine().keys[nVirtKey];
  // A pressed key gives a negative value, so callers may test for less than zero: 0xFF80 when
  // down, 0xFF81 when down with the toggle on. The state is as of the input this thread has taken,
  // not as of now.
  return static_cast<SHORT>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vKey) {
  if (vKey < 0 || vKey > 255) return 0;
  QTUI_LOCK;
  // Bit 15 is the present state, bit 0 whether the key went down since the last call for it.
  // Reading uses up bit 0, for all threads alike.
  SHORT r = static_cast<SHORT>(((g_async[vKey] & 0x80) ? 0x8000 : 0) | (g_pressedSince[vKey] ? 1 : 0));
  g_pressedSince[vKey] = 0;
  return r;
}

BOOL GetKeyboardState(PBYTE lpKeyState) {
  if (!lpKeyState) return FALSE;
  QTUI_LOCK;
  std::memcpy(lpKeyState, Mine().keys, 256);
  return TRUE;
}

BOOL SetKeyboardState(PBYTE lpKeyState) {
  if (!lpKeyState) return FALSE;
  QTUI_LOCK;
  // Replaces the calling thread's table only; GetAsyncKeyState does not see the change.
  std::memcpy(Mine().keys, lpKeyState, 256);
  return TRUE;
}

UINT MapVirtualKeyW(UINT uCode, UINT uMapType) {
  switch (uMapType) {
    case MAPVK_VK_TO_VSC:
      return ScanCode(uCode, false);
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
      // Runs every virtual key through ScanCode and returns the lowest one that fits, so the skips
      // below decide between keys that share a code.
      for (UINT vk = 1; vk < 256; ++vk) {
        // The neutral modifiers come before the sided ones and would always win; skipping them
        // lets the EX form name a side.
        if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) continue;
        if (uMapType == MAPVK_VSC_TO_VK && (vk == VK_LSHIFT || vk == VK_RSHIFT)) continue;
        // Leaves out the keypad, so 0x47 gives VK_HOME rather than VK_NUMPAD7.
        if (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) continue;
        if (ScanCode(vk, vk == VK_RSHIFT) == uCode) {
          if (uMapType == MAPVK_VSC_TO_VK) {
            // The plain form does not tell sides apart: 0x1D matches VK_LCONTROL and is returned
            // as VK_CONTROL. Shift is handled after the loop, as its two codes differ.
            if (vk == VK_LCONTROL || vk == VK_RCONTROL) return VK_CONTROL;
            if (vk == VK_LMENU || vk == VK_RMENU) return VK_MENU;
          }
          return vk;
        }
      }
      if (uMapType == MAPVK_VSC_TO_VK && (uCode == 0x2A || uCode == 0x36)) return VK_SHIFT;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      std::u16string t = UsLayoutText(uCode, false, false);
      if (t.empty()) return 0;
      char16_t c = t[0];
      // The unshifted character of the key, but with letters in upper case: 'A' gives A, VK_OEM_1
      // gives a semicolon.
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      return c;
    }
    default:
      return 0;
  }
}

// Works from the caller's key table, not the thread's; without one, all modifiers count as up.
// Returns the number of characters written, which is 0 for keys without text and for Ctrl+Alt.
int ToUnicode(UINT wVirtKey, UINT, const BYTE* lpKeyState, LPWSTR pwszBuff, int cchBuff, UINT) {
  if (!pwszBuff || cchBuff <= 0) return 0;
  bool shift = lpKeyState && (lpKeyState[VK_SHIFT] & 0x80);
  bool ctrl = lpKeyState && (lpKeyState[VK_CONTROL] & 0x80);
  bool alt = lpKeyState && (lpKeyState[VK_MENU] & 0x80);
  bool caps = lpKeyState && (lpKeyState[VK_CAPITAL] & 0x01);
  std::u16string t;
  if (ctrl && !alt) {
    UINT c = ControlChar(wVirtKey, shift);
    if (c != 0xFFFF) t.push_back(static_cast<char16_t>(c));
  } else if (!ctrl) {
    t = UsLayoutText(wVirtKey, shift, caps);
  }
  int n = std::min<int>(static_cast<int>(t.size()), cchBuff);
  for (int i = 0; i < n; ++i) pwszBuff[i] = t[static_cast<size_t>(i)];
  // The terminator is written only if there is room, so a caller must go by the returned count.
  if (n < cchBuff) pwszBuff[n] = 0;
  return n;
}

// Searches the US layout backwards. Bit 0x100 says that Shift is needed: 'a' gives 0x41, 'A' gives
// 0x141 and an exclamation mark 0x131; -1 means no key types the character.
SHORT VkKeyScanW(WCHAR ch) {
  for (UINT vk = 1; vk < 256; ++vk) {
    // Without this skip a minus sign would give the keypad's VK_SUBTRACT instead of VK_OEM_MINUS.
    if (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) continue;
    if (UsLayoutText(vk, false, false) == std::u16string(1, ch)) return static_cast<SHORT>(vk);
    if (UsLayoutText(vk, true, false) == std::u16string(1, ch)) return static_cast<SHORT>(vk | 0x100);
  }
  return -1;
}

int GetKeyNameTextW(LONG lParam, LPWSTR lpString, int cchSize) {
  if (!lpString || cchSize <= 0) return 0;
  // The same layout that FeedKey builds: scan code in bits 16 to 23, extended flag in bit 24.
  UINT scan = (static_cast<UINT>(lParam) >> 16) & 0xFF;
  bool ext = (lParam >> 24) & 1;
  UINT vk = MapVirtualKeyW(scan, MAPVK_VSC_TO_VK_EX);
  if (ext) {
    // An extended key shares its scan code with another key, so these candidates override the
    // first answer. Scan 0x1D is the left Ctrl without the flag and the right one with it.
    for (UINT v : {VK_INSERT, VK_DELETE, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN,
                   VK_DIVIDE, VK_RCONTROL, VK_RMENU, VK_NUMLOCK, VK_LWIN, VK_RWIN, VK_APPS})
      if (ScanCode(v, true) == scan) vk = v;
  }
  std::u16string name;
  switch (vk) {
    case VK_ESCAPE: name = u"Esc"; break;
    case VK_BACK: name = u"Backspace"; break;
    case VK_TAB: name = u"Tab"; break;
    case VK_RETURN: name = ext ? u"Num Enter" : u"Enter"; break;
    case VK_LCONTROL: name = u"Ctrl"; break;
    case VK_RCONTROL: name = u"Right Ctrl"; break;
    case VK_LSHIFT: name = u"Shift"; break;
    case VK_RSHIFT: name = u"Right Shift"; break;
    case VK_LMENU: name = u"Alt"; break;
    case VK_RMENU: name = u"Right Alt"; break;
    case VK_SPACE: name = u"Space"; break;
    case VK_CAPITAL: name = u"Caps Lock"; break;
    case VK_INSERT: name = u"Insert"; break;
    case VK_DELETE: name = u"Delete"; break;
    case VK_HOME: name = u"Home"; break;
    case VK_END: name = u"End"; break;
    case VK_PRIOR: name = u"Page Up"; break;
    case VK_NEXT: name = u"Page Down"; break;
    case VK_LEFT: name = u"Left"; break;
    case VK_UP: name = u"Up"; break;
    case VK_RIGHT: name = u"Right"; break;
    case VK_DOWN: name = u"Down"; break;
    default:
      if (vk >= VK_F1 && vk <= VK_F24) {
        name = u"F";
        int n = static_cast<int>(vk - VK_F1 + 1);
        // The tens digit is added only from F10 on: F12 gives '1' then '2', F5 just '5'.
        if (n >= 10) name.push_back(static_cast<char16_t>(u'0' + n / 10));
        name.push_back(static_cast<char16_t>(u'0' + n % 10));
      } else if (UINT c = MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR)) {
        name.push_back(static_cast<char16_t>(c));
      }
  }
  // One place is kept for the terminator, which the returned length does not count; longer names
  // are cut.
  int n = std::min<int>(static_cast<int>(name.size()), cchSize - 1);
  for (int i = 0; i < n; ++i) lpString[i] = name[static_cast<size_t>(i)];
  lpString[n] = 0;
  return n;
}

// ---- focus and activation ---------------------------------------------------------------------------------------

namespace {
// The window SetFocus is about to focus while it activates that window's top-level one. Code run
// by the activation can read it through FocusBeingSet; it is null otherwise.
thread_local HWND t_focusBeingSet = nullptr;
}  // namespace

HWND qtui::FocusBeingSet() { return t_focusBeingSet; }

// Moves the focus within the calling thread, activating the top-level window first if needed.
// Returns the previous focus window, or null when the window is invalid, belongs to another thread
// or is refused by a hook. A null argument takes the focus away.
HWND SetFocus(HWND hWnd) {
  if (hWnd && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (hWnd && ThreadOf(hWnd) != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  HWND old;
  {
    QTUI_LOCK;
    old = Mine().focus;
  }
  if (old == hWnd) return old;
  if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hWnd), reinterpret_cast<LPARAM>(old)))
    return nullptr;
  if (hWnd) {
    HWND top = TopLevelOf(hWnd);
    if (top && GetActiveWindow() != top) {
      // Saved and restored, because a handler run by the activation may call SetFocus again and
      // set the variable for its own window.
      const HWND outer = t_focusBeingSet;
      t_focusBeingSet = hWnd;
      ActivateWindow(top, false);
      t_focusBeingSet = outer;
      QTUI_LOCK;
      // The activation may already have put the focus on this window; its messages have then been
      // sent and are not repeated.
      if (Mine().focus == hWnd) return Mine().focus;
    }
  }
  {
    QTUI_LOCK;
    // Read a second time, since the activation may have changed the focus after the first look.
    old = Mine().focus;
    Mine().focus = hWnd;
  }
  if (old && IsWindow(old)) SendWithHooks(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  {
    QTUI_LOCK;
    // The WM_KILLFOCUS handler has moved the focus elsewhere. That inner call sent its own
    // messages, so a WM_SETFOCUS here would tell the wrong window that it has the focus.
    if (Mine().focus != hWnd) return old;
  }
  if (hWnd && IsWindow(hWnd)) SendWithHooks(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  QTUI_LOCK;
  HWND f = Mine().focus;
  return IsWindow(f) ? f : nullptr;
}

HWND SetActiveWindow(HWND hWnd) { return ActivateWindow(hWnd, false); }

HWND GetActiveWindow() {
  QTUI_LOCK;
  HWND a = Mine().active;
  return IsWindow(a) ? a : nullptr;
}

BOOL SetForegroundWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  if (ThreadOf(hWnd) == GetCurrentThreadId()) {
    ActivateWindow(hWnd, false);
  } else {
    // ActivateWindow accepts only windows of the calling thread, so for a window of another one
    // just the foreground record changes.
    QTUI_LOCK;
    g_foreground = hWnd;
  }
  return TRUE;
}

HWND GetForegroundWindow() {
  QTUI_LOCK;
  return IsWindow(g_foreground) ? g_foreground : nullptr;
}

BOOL AttachThreadInput(DWORD idAttach, DWORD idAttachTo, BOOL fAttach) {
  if (!idAttach || !idAttachTo || idAttach == idAttachTo) return FALSE;
  // A multiset counts repeated attachments, so each needs its own detach. The pair is ordered: (1,
  // 2) does not answer for (2, 1).
  static std::multiset<std::pair<DWORD, DWORD>> attached;
  QTUI_LOCK;
  if (fAttach) {
    attached.insert({idAttach, idAttachTo});
    return TRUE;
  }
  auto it = attached.find({idAttach, idAttachTo});
  if (it == attached.end()) return FALSE;
  attached.erase(it);
  return TRUE;
}

// ---- capture -----------------------------------------------------------------------------------------------------

HWND SetCapture(HWND hWnd) {
  // A refused request leaves the present capture untouched. Null is accepted and clears the
  // capture.
  if (hWnd && (!IsWindow(hWnd) || ThreadOf(hWnd) != GetCurrentThreadId())) return nullptr;
  HWND old;
  {
    QTUI_LOCK;
    old = Mine().capture;
    Mine().capture = hWnd;
    g_captureHwnd = hWnd;
    g_captureTid = hWnd ? GetCurrentThreadId() : 0;
  }
  // Sent after both records are updated and the lock is released. Capturing the same window again
  // sends nothing.
  if (old && old != hWnd && IsWindow(old)) SendWithHooks(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    QTUI_LOCK;
    old = Mine().capture;
    Mine().capture = nullptr;
    // Another thread may have taken the capture since; its process-wide record must then survive
    // this release.
    if (g_captureTid == GetCurrentThreadId()) {
      g_captureHwnd = nullptr;
      g_captureTid = 0;
    }
  }
  // The record is already empty here, so a handler that calls ReleaseCapture again causes no
  // second message.
  if (old && IsWindow(old)) SendWithHooks(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  QTUI_LOCK;
  HWND c = Mine().capture;
  return IsWindow(c) ? c : nullptr;
}

BOOL GetGUIThreadInfo(DWORD idThread, PGUITHREADINFO pgui) {
  if (!pgui || pgui->cbSize != sizeof(GUITHREADINFO)) return FALSE;
  // The structure is wiped next, so the size that the caller must set is kept aside and put back.
  const DWORD size = pgui->cbSize;
  *pgui = GUITHREADINFO{};
  pgui->cbSize = size;
  QTUI_LOCK;
  // A thread without input so far gets an empty entry, and the answer is then TRUE with null
  // windows.
  const ThreadInput& ti = Input(idThread ? idThread : GetCurrentThreadId());
  pgui->hwndActive = IsWindow(ti.active) ? ti.active : nullptr;
  pgui->hwndFocus = IsWindow(ti.focus) ? ti.focus : nullptr;
  pgui->hwndCapture = IsWindow(ti.capture) ? ti.capture : nullptr;
  return TRUE;
}

// ---- mouse tracking --------------------------------------------------------------------------------------------

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A query overwrites the caller's structure with the present request; without one, the window is
  // null and the flags are 0.
  if (tme->dwFlags & TME_QUERY) {
    QTUI_LOCK;
    ThreadInput& ti = Mine();
    tme->hwndTrack = ti.trackHwnd;
    tme->dwFlags = ti.trackHwnd ? ti.trackFlags : 0;
    tme->dwHoverTime = ti.hoverTime;
    return TRUE;
  }
  HWND h = tme->hwndTrack;
  if (!IsWindow(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD want = tme->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
  if (tme->dwFlags & TME_CANCEL) {
    QTUI_LOCK;
    ThreadInput& ti = Mine();
    if (ti.trackHwnd == h) {
      // Cancels only the parts named. Cancelling the hover keeps a leave request alive, and
      // tracking ends when neither is left.
      ti.trackFlags &= ~(want & (TME_HOVER | TME_LEAVE));
      if (!(ti.trackFlags & (TME_HOVER | TME_LEAVE))) {
        ti.trackHwnd = nullptr;
        ti.trackFlags = 0;
        ti.hoverDue = UINT64_MAX;
      }
    }
    return TRUE;
  }
  POINT pt = CursorPosNow();
  int hit = HTNOWHERE;
  // The point is hit-tested before the lock is taken; the result is needed at the end to see
  // whether the pointer is in the area at all.
  HWND under = WindowFromPointCore(pt, true, &hit);
  QTUI_LOCK;
  ThreadInput& ti = Mine();
  if (ti.trackHwnd && ti.trackHwnd != h) {
    // a new window takes the tracking over; the old one hears it left
    PostLeave(ti);
  }
  // Requests for the same window add up: a leave request followed by a hover request keeps both.
  // Switching between client and frame area starts over.
  DWORD keep = ti.trackHwnd == h ? ti.trackFlags : 0;
  if ((keep & TME_NONCLIENT) != (want & TME_NONCLIENT)) keep = 0;
  ti.trackHwnd = h;
  ti.trackFlags = keep | want;
  if (want & TME_HOVER) {
    ti.hoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : tme->dwHoverTime;
    ti.hoverDue = qtclock::NowMs() + ti.hoverTime;
    ti.hoverPt = pt;
  }
  // If the pointer is already outside the area, the leave message is posted at once and the
  // tracking ends, as no later move would report it.
  if (!InTrackedArea(ti, under, hit)) PostLeave(ti);
  return TRUE;
}

UINT GetDoubleClickTime() { return g_doubleClickTime; }

BOOL SetDoubleClickTime(UINT t) {
  // Zero restores the default of 500 ms.
  g_doubleClickTime = t ? t : 500;
  return TRUE;
}

BOOL SwapMouseButton(BOOL) { return FALSE; }

// ---- cursor ----------------------------------------------------------------------------------------------------------

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  *lpPoint = CursorPosNow();
  return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
  if (g_clipSet) {
    // The right and bottom edges of the clip rectangle lie outside it: with left 0 and right 100,
    // x is kept within 0 to 99.
    X = std::clamp<int>(X, g_clip.left, g_clip.right - 1);
    Y = std::clamp<int>(Y, g_clip.top, g_clip.bottom - 1);
  }
  SetCursorPosNow(POINT{X, Y});
  return TRUE;
}

namespace {
Qt::CursorShape ShapeOf(UINT id) {
  switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646:
    case 32640: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}
}  // namespace

HCURSOR SetCursor(HCURSOR hCursor) {
  HCURSOR old;
  HWND top;
  {
    QTUI_LOCK;
    old = g_currentCursor;
    // An unchanged cursor costs no trip to the Qt thread, which matters since windows may set it
    // on every mouse move.
    if (old == hCursor) return old;
    g_currentCursor = hCursor;
    top = g_lastMouseTop;
  }
  WinPtr ts = State(top);
  SurfacePtr s;
  if (ts) {
    QTUI_LOCK;
    s = ts->surface;
  }
  if (s) {
    // A standard cursor is passed on as a shape number, any other as image and hotspot; a null
    // handle makes the pointer blank.
    UINT id = hCursor ? QtStandardCursorId(hCursor) : 0;
    std::shared_ptr<IconObj> icon = (hCursor && !id) ? IconOf(hCursor) : nullptr;
    QImage image = icon ? icon->image : QImage();
    QPoint hot = icon ? QPoint(icon->hotspot.x, icon->hotspot.y) : QPoint();
    bool blank = !hCursor;
    // Everything is captured by value, so the surface stays alive until the call runs. Its window
    // may be gone by then and is tested there; the QPixmap is made on that thread because pixmaps
    // belong to the GUI thread.
    RunOnQtThread([s, id, image, hot, blank] {
      if (!s->window) return;
      if (blank) s->window->setCursor(QCursor(Qt::BlankCursor));
      else if (!image.isNull()) s->window->setCursor(QCursor(QPixmap::fromImage(image), hot.x(), hot.y()));
      else s->window->setCursor(QCursor(ShapeOf(id)));
    });
  }
  return old;
}

HCURSOR GetCursor() {
  QTUI_LOCK;
  return g_currentCursor;
}

int ShowCursor(BOOL bShow) {
  QTUI_LOCK;
  // A running count, not a switch: it starts at 0, so the first hide returns -1 and each hide
  // needs its own show.
  g_cursorShow += bShow ? 1 : -1;
  return g_cursorShow;
}

BOOL ClipCursor(const RECT* lpRect) {
  QTUI_LOCK;
  // A null rectangle lifts the limit; GetClipCursor then reports the whole screen.
  g_clipSet = lpRect != nullptr;
  if (lpRect) g_clip = *lpRect;
  return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect) {
  if (!lpRect) return FALSE;
  QTUI_LOCK;
  *lpRect = g_clipSet ? g_clip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT pt) {
  // Follows the mouse until it leaves the drag rectangle (TRUE) or the button
  // goes up (FALSE).
  int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  // One is added on the right and bottom because PtInRect leaves those edges out. With a metric of
  // 4 around x = 10 the range is 6 to 14, equally far on both sides.
  RECT r{pt.x - cx, pt.y - cy, pt.x + cx + 1, pt.y + cy + 1};
  // The corners are converted to screen coordinates, in which MSG::pt is given. Left and top lie
  // next to each other in RECT, as do right and bottom, so each pair can be passed as a POINT.
  ClientToScreen(hwnd, reinterpret_cast<POINT*>(&r.left));
  ClientToScreen(hwnd, reinterpret_cast<POINT*>(&r.right));
  // With the capture, moves outside the window still arrive here; otherwise a fast drag could
  // leave it unnoticed.
  SetCapture(hwnd);
  BOOL result = FALSE;
  MSG m;
  for (;;) {
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      // GetMessageW has taken the quit message, so it is posted again for the loop outside this
      // one.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // The button release ends the wait and is consumed; like the moves, it is not dispatched to
    // the window.
    if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE) {
      if (!PtInRect(&r, m.pt)) {
        result = TRUE;
        break;
      }
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  ReleaseCapture();
  return result;
}

