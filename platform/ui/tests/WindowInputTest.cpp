// Input on a surface: key messages with their lParam fields and
// TranslateMessage, mouse messages, capture, double clicks, mouse tracking,
// focus and activation; timers and cross-thread sends through the UI
// thread's message wait.
#include "WindowTestSupport.h"

#include "Clock.h"

#include <atomic>
#include <thread>

using namespace wintest;

namespace {

// The parts of a key message's lParam that the tests compare, split up so that a failed check
// points at one field.
struct KeyFields {
  UINT repeat, scan;
  bool extended, context, previous, transition;
};

// Follows the Win32 layout: bits 0-15 repeat count, 16-23 scan code, 24 extended key, 29 context
// (Alt held), 30 previous state, 31 transition. For example 0xC01E0001 gives repeat 1, scan 0x1E,
// previous and transition set, extended and context clear. The cast to DWORD drops the upper half
// of a 64-bit LPARAM and keeps the shifts unsigned.
KeyFields Fields(LPARAM l) {
  DWORD v = static_cast<DWORD>(l);
  return KeyFields{v & 0xFFFF, (v >> 16) & 0xFF, ((v >> 24) & 1) != 0, ((v >> 29) & 1) != 0, ((v >> 30) & 1) != 0,
                   ((v >> 31) & 1) != 0};
}

}  // namespace

TEST(WindowInput, KeysCarryTheirLParamFieldsAndTranslateToChars) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 200, 150));
  HWND child = MakeChild(top, 1, 0, 0, 50, 50);
  // Keys are injected at the top-level window but must arrive where the focus is, so the child
  // takes the focus and the counts are read from it.
  SetFocus(child);
  Pump();
  rec.Clear();
  QtInjectKey(top, 'A', TRUE);
  QtInjectKey(top, 'A', FALSE);
  Pump();
  auto downs = rec.Of(child, WM_KEYDOWN);
  auto chars = rec.Of(child, WM_CHAR);
  auto ups = rec.Of(child, WM_KEYUP);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(chars.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
  // WM_KEYDOWN carries the virtual key, which is 'A' whatever the shift state; WM_CHAR carries the
  // character, lower case here because Shift is up.
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('a'));
  KeyFields d = Fields(downs[0].lParam), u = Fields(ups[0].lParam);
  EXPECT_EQ(d.repeat, 1u);
  EXPECT_EQ(d.scan, 0x1Eu);
  EXPECT_FALSE(d.context);
  // The previous-state bit tells a first press from an auto-repeat; on a release both it and the
  // transition bit are set.
  EXPECT_FALSE(d.previous);
  EXPECT_FALSE(d.transition);
  EXPECT_EQ(u.repeat, 1u);
  EXPECT_TRUE(u.previous);
  EXPECT_TRUE(u.transition);
  // WM_CHAR comes between the key's down and up, as on Windows
  std::vector<UINT> seq;
  // Of() picks out one message at a time and so loses the order between kinds; the whole log keeps
  // it.
  for (const auto& m : rec.log)
    if (m.hwnd == child && (m.message == WM_KEYDOWN || m.message == WM_CHAR || m.message == WM_KEYUP))
      seq.push_back(m.message);
  EXPECT_EQ(seq, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));

  // Alt+A: system keys with the context bit; the release of Alt is a plain key-up
  rec.Clear();
  QtInjectKey(top, VK_MENU, TRUE);
  QtInjectKey(top, 'A', TRUE);
  QtInjectKey(top, 'A', FALSE);
  QtInjectKey(top, VK_MENU, FALSE);
  Pump();
  auto sysDowns = rec.Of(child, WM_SYSKEYDOWN);
  // Alt and A both go down as system keys, but A alone comes up as one: it is let go while Alt is
  // still held. By the time Alt is released the context bit is clear, so that release arrives as
  // WM_KEYUP.
  ASSERT_EQ(sysDowns.size(), 2u);
  EXPECT_EQ(sysDowns[0].wParam, static_cast<WPARAM>(VK_MENU));
  EXPECT_TRUE(Fields(sysDowns[1].lParam).context);
  EXPECT_EQ(rec.Count(child, WM_SYSCHAR), 1);
  auto sysUps = rec.Of(child, WM_SYSKEYUP);
  ASSERT_EQ(sysUps.size(), 1u);
  EXPECT_TRUE(Fields(sysUps[0].lParam).context);
  auto altUp = rec.Of(child, WM_KEYUP);
  ASSERT_EQ(altUp.size(), 1u);
  EXPECT_EQ(altUp[0].wParam, static_cast<WPARAM>(VK_MENU));
  EXPECT_FALSE(Fields(altUp[0].lParam).context);
  // With Alt held, A is translated to WM_SYSCHAR in place of WM_CHAR.
  EXPECT_EQ(rec.Count(child, WM_CHAR), 0);

  // an extended key released: flags 0xC1xx
  rec.Clear();
  QtInjectKey(top, VK_DELETE, TRUE);
  QtInjectKey(top, VK_DELETE, FALSE);
  Pump();
  auto delUp = rec.Of(child, WM_KEYUP);
  ASSERT_EQ(delUp.size(), 1u);
  // The high byte of the high word is lParam bits 24-31. 0xC1 is 1100 0001: transition, previous
  // state and extended key. The mask drops the scan code below them.
  EXPECT_EQ(HIWORD(delUp[0].lParam) & 0xFF00, 0xC100);
  EXPECT_EQ(rec.Count(child, WM_CHAR), 0);
}

TEST(WindowInput, AKeyDownThatIsNotTranslatedMakesNoChar) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 200, 150));
  SetFocus(top);
  Pump();
  rec.Clear();
  QtInjectKey(top, 'B', TRUE);
  QtInjectKey(top, 'B', FALSE);
  // a loop that swallows key-downs (does not translate them)
  MSG m;
  // PeekMessageW returns at once when the queue is empty, so the fixed number of rounds ends the
  // loop whatever arrives. Each round feeds input first and then drains the queue.
  for (int i = 0; i < 50; ++i) {
    QtFeedInput();
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      // Skips both calls below: without DispatchMessageW the window never sees the key-down, and
      // without TranslateMessage no WM_CHAR is posted. The key-up takes the normal path and is
      // counted once.
      if (m.message == WM_KEYDOWN) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  EXPECT_EQ(rec.Count(top, WM_KEYDOWN), 0);
  EXPECT_EQ(rec.Count(top, WM_CHAR), 0);
  EXPECT_EQ(rec.Count(top, WM_KEYUP), 1);
}

TEST(WindowInput, KeyStateFollowsTheMessagesTaken) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 200, 150));
  SetFocus(top);
  Pump();
  SHORT ctrlDuringA = 0;
  // GetKeyState has to be read while the key-down is being handled. All four key events are
  // injected before Pump, so Control is already released in the injected input, yet must still
  // read as down for the message of A.
  rec.handlers[top] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_KEYDOWN && w == 'A') ctrlDuringA = GetKeyState(VK_CONTROL);
    return false;
  };
  QtInjectKey(top, VK_CONTROL, TRUE);
  QtInjectKey(top, 'A', TRUE);
  QtInjectKey(top, 'A', FALSE);
  QtInjectKey(top, VK_CONTROL, FALSE);
  Pump();
  // The high bit of the returned SHORT means the key is down; the low bit is the toggle state and
  // is masked out.
  EXPECT_TRUE(ctrlDuringA & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  auto chars = rec.Of(top, WM_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  // Control turns a letter into its place in the alphabet: 0x41 & 0x1F is 1.
  EXPECT_EQ(chars[0].wParam, 1u);  // Ctrl+A
}

TEST(WindowInput, InputMethodTextBecomesImeCharsThenChars) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 200, 150));
  SetFocus(top);
  Pump();
  rec.Clear();
  QtInjectInputMethodText(top, u"股票");
  Pump();
  auto ime = rec.Of(top, WM_IME_CHAR);
  // One message comes for each UTF-16 unit. Both characters fit in a single unit, so the text
  // makes two messages of each kind.
  ASSERT_EQ(ime.size(), 2u);
  EXPECT_EQ(ime[0].wParam, static_cast<WPARAM>(u'股'));
  auto chars = rec.Of(top, WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>(u'票'));
}

TEST(WindowInput, MouseMessagesInClientCoordinatesWithHitTestAndCursor) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200));
  HWND child = MakeChild(top, 1, 20, 30, 100, 50);
  Pump();
  rec.Clear();
  // Injection takes screen coordinates and the top-level window. The child must be found from the
  // point, and the message must give back the 7 and 9 put in here.
  POINT p = ScreenPoint(child, 7, 9);
  QtInjectMouse(top, WM_MOUSEMOVE, p);
  QtInjectMouse(top, WM_LBUTTONDOWN, p);
  Pump();
  auto downs = rec.Of(child, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 7);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 9);
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  // hit test and cursor came first, and the parent heard of the click
  std::vector<UINT> seq;
  for (const auto& m : rec.log)
    if (m.hwnd == child && (m.message == WM_NCHITTEST || m.message == WM_SETCURSOR || m.message == WM_MOUSEACTIVATE ||
                            m.message == WM_LBUTTONDOWN))
      seq.push_back(m.message);
  // The move and the press may each bring hit tests and cursor messages, so only a minimum is set;
  // what counts is that the button message is last.
  ASSERT_GE(seq.size(), 4u);
  EXPECT_EQ(seq[seq.size() - 1], static_cast<UINT>(WM_LBUTTONDOWN));
  // Creating the child also notifies the parent, so this count of one relies on the log having
  // been cleared after creation.
  EXPECT_EQ(rec.Count(top, WM_PARENTNOTIFY), 1);
  QtInjectMouse(top, WM_LBUTTONUP, p);
  Pump();
  auto ups = rec.Of(child, WM_LBUTTONUP);
  ASSERT_EQ(ups.size(), 1u);
  // The button bits in wParam describe the state after the event, so the released button is no
  // longer among them.
  EXPECT_EQ(ups[0].wParam & MK_LBUTTON, 0u);

  // the caption gets non-client messages with the hit code
  rec.Clear();
  RECT wr;
  GetWindowRect(top, &wr);
  POINT cap{wr.left + 40, wr.top + 10};
  QtInjectMouse(top, WM_MOUSEMOVE, cap);
  Pump();
  auto nc = rec.Of(top, WM_NCMOUSEMOVE);
  ASSERT_EQ(nc.size(), 1u);
  EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HTCAPTION));
  // Non-client mouse messages carry screen coordinates, so the x comes back unconverted, unlike
  // the client message above.
  EXPECT_EQ(GET_X_LPARAM(nc[0].lParam), cap.x);
}

TEST(WindowInput, CaptureKeepsMouseMessagesOnTheCapturingWindowOutsideIt) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200));
  HWND a = MakeChild(top, 1, 10, 10, 50, 50);
  HWND b = MakeChild(top, 2, 100, 10, 50, 50);
  // The capture is taken and given up inside the window procedure, as a control would do it. The
  // handler has to survive the rec.Clear() below, which empties only the log.
  rec.handlers[a] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN) SetCapture(h);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return false;
  };
  Pump();
  rec.Clear();
  POINT in = ScreenPoint(a, 5, 5), out = ScreenPoint(b, 10, 10);
  QtInjectMouse(top, WM_LBUTTONDOWN, in);
  Pump();
  EXPECT_EQ(GetCapture(), a);
  QtInjectMouse(top, WM_MOUSEMOVE, out);
  Pump();
  auto moves = rec.Of(a, WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  // The point is at 100 + 10 = 110 in the parent's client area and a starts at 10, which leaves
  // 100, though a is only 50 wide.
  EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 100 + 10 - 10);  // client coordinates of a, outside it
  EXPECT_EQ(rec.Count(b, WM_MOUSEMOVE), 0);
  QtInjectMouse(top, WM_LBUTTONUP, out);
  Pump();
  // The button comes up over b but is still delivered to a, whose handler then releases the
  // capture and so causes the WM_CAPTURECHANGED.
  EXPECT_EQ(rec.Count(a, WM_LBUTTONUP), 1);
  EXPECT_EQ(rec.Count(a, WM_CAPTURECHANGED), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  rec.Clear();
  // The same point as before: without the capture it now reaches b.
  QtInjectMouse(top, WM_MOUSEMOVE, out);
  Pump();
  EXPECT_EQ(rec.Count(b, WM_MOUSEMOVE), 1);
}

TEST(WindowInput, DoubleClicksNeedTheClassStyleAndComeWithinTimeAndDistance) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200));
  // a long double-click time keeps a slow machine from splitting the pairs
  UINT oldTime = GetDoubleClickTime();
  SetDoubleClickTime(5000);
  Pump();
  rec.Clear();
  Click(top, 10, 10);
  // One pixel away is near enough. The second press arrives as WM_LBUTTONDBLCLK instead of
  // WM_LBUTTONDOWN, hence one of each.
  Click(top, 11, 10);
  Pump();
  EXPECT_EQ(rec.Count(top, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(rec.Count(top, WM_LBUTTONDBLCLK), 1);
  // too far apart
  rec.Clear();
  qtclock::Advance(1000);
  // The double click used up the earlier pair, so this press starts a new one even though 1000 ms
  // is within the 5000 ms allowed.
  Click(top, 10, 10);
  Click(top, 30, 10);
  Pump();
  EXPECT_EQ(rec.Count(top, WM_LBUTTONDBLCLK), 0);
  // too late
  rec.Clear();
  qtclock::Advance(1000);
  // The last press was at x 30, twenty pixels away, so this one cannot pair with it.
  Click(top, 10, 10);
  Pump();
  // The first click is pumped before the clock moves, which puts the two presses 5001 ms apart,
  // just past the limit.
  qtclock::Advance(GetDoubleClickTime() + 1);
  Click(top, 10, 10);
  Pump();
  EXPECT_EQ(rec.Count(top, WM_LBUTTONDBLCLK), 0);
  // a class without CS_DBLCLKS gets two presses
  WNDCLASSW wc{};
  // The structure is zeroed, so the style lacks CS_DBLCLKS. Using RecordingProc makes this
  // window's messages show up in the recorder too.
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = u"QtTestNoDbl";
  RegisterClassW(&wc);
  HWND plain = guard(CreateWindowExW(0, u"QtTestNoDbl", u"", WS_POPUP | WS_VISIBLE, 500, 100, 100, 100, nullptr,
                                     nullptr, nullptr, nullptr));
  Pump();
  rec.Clear();
  qtclock::Advance(1000);
  Click(plain, 10, 10);
  Click(plain, 10, 10);
  Pump();
  EXPECT_EQ(rec.Count(plain, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(rec.Count(plain, WM_LBUTTONDBLCLK), 0);
  // The setting outlasts this test, so it is put back. The checks above are all EXPECTs; a failing
  // ASSERT would return before this line.
  SetDoubleClickTime(oldTime);
}

TEST(WindowInput, WheelGoesToTheFocusWindowAndClimbsToItsParent) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200));
  HWND child = MakeChild(top, 1, 10, 10, 50, 50);
  SetFocus(child);
  Pump();
  rec.Clear();
  // Outside the child, which covers 10 to 60 both ways, so a wheel message arriving there can only
  // be due to the focus.
  POINT over = ScreenPoint(top, 200, 150);
  QtInjectKey(top, VK_SHIFT, TRUE);
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);  // at once, before the thread takes it
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  // Two notches of WHEEL_DELTA (120) towards the user. The delta is signed: in the high word -240
  // is 0xFF10, which would read as 65296 without the cast to SHORT below.
  QtInjectMouseWheel(top, over, -240, FALSE);
  Pump();
  auto wheel = rec.Of(child, WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(wheel[0].wParam)), -240);
  EXPECT_EQ(LOWORD(wheel[0].wParam) & MK_SHIFT, MK_SHIFT);
  EXPECT_EQ(GET_X_LPARAM(wheel[0].lParam), over.x);
  EXPECT_EQ(rec.Count(top, WM_MOUSEWHEEL), 1);  // the child's default passed it up
  // Key state is shared between tests, so Shift must not stay down after this one.
  QtInjectKey(top, VK_SHIFT, FALSE);
  Pump();
}

TEST(WindowInput, SetCursorGivesTheClassCursorInTheClientAndSizeCursorsOnTheBorders) {
  WindowGuard guard;
  HWND top = guard(MakeTop(100, 100, 300, 200));
  Pump();
  // Starts from no cursor, so the arrow found below must have been set by the mouse move.
  SetCursor(nullptr);
  QtInjectMouse(top, WM_MOUSEMOVE, ScreenPoint(top, 50, 50));
  Pump();
  // Stock cursors are shared: loading one again gives the same handle, so handles can be compared.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
  RECT wr;
  GetWindowRect(top, &wr);
  // One pixel inside the left edge and halfway down the 200 pixel height, away from the corners,
  // where a diagonal cursor would be given.
  QtInjectMouse(top, WM_MOUSEMOVE, POINT{wr.left + 1, wr.top + 100});
  Pump();
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
}

TEST(WindowInput, TrackMouseEventPostsLeaveAndHover) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200));
  HWND a = MakeChild(top, 1, 10, 10, 50, 50);
  // A tracking request ends once its message is posted, so the handler asks again on each move.
  // The last member is the hover time of 100 ms.
  rec.handlers[a] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_MOUSEMOVE) {
      TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE | TME_HOVER, h, 100};
      TrackMouseEvent(&t);
    }
    return false;
  };
  Pump();
  rec.Clear();
  QtInjectMouse(top, WM_MOUSEMOVE, ScreenPoint(a, 5, 5));
  Pump();
  EXPECT_EQ(rec.Count(a, WM_MOUSELEAVE), 0);
  // resting there: hover after the hover time
  qtclock::Advance(150);
  // The clock has moved 150 ms, past the 100 asked for. The hover uses up only its own part of the
  // request: the leave checked next comes without another move over a.
  Pump();
  EXPECT_EQ(rec.Count(a, WM_MOUSEHOVER), 1);
  QtInjectMouse(top, WM_MOUSEMOVE, ScreenPoint(top, 200, 150));
  Pump();
  EXPECT_EQ(rec.Count(a, WM_MOUSELEAVE), 1);
  // leaving the surface altogether
  rec.Clear();
  // Moving back in makes the handler ask again; without that no second leave could come.
  QtInjectMouse(top, WM_MOUSEMOVE, ScreenPoint(a, 6, 6));
  Pump();
  QtInjectMouseLeave(top);
  Pump();
  EXPECT_EQ(rec.Count(a, WM_MOUSELEAVE), 1);
}

TEST(WindowInput, FocusAndActivationSendTheirMessages) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND one = guard(MakeTop(0, 0, 200, 150));
  HWND two = guard(MakeTop(300, 0, 200, 150));
  HWND edit = MakeChild(one, 1, 0, 0, 50, 20);
  Pump();
  EXPECT_EQ(GetActiveWindow(), two);
  rec.Clear();
  // Focus on a child of an inactive window activates its top-level window first. These messages
  // are sent, not posted, so the log is checked without a Pump.
  SetFocus(edit);
  EXPECT_EQ(GetActiveWindow(), one);
  EXPECT_EQ(GetFocus(), edit);
  auto act = rec.Of(two, WM_ACTIVATE);
  ASSERT_EQ(act.size(), 1u);
  EXPECT_EQ(LOWORD(act[0].wParam), WA_INACTIVE);
  EXPECT_EQ(rec.Count(one, WM_NCACTIVATE), 1);
  EXPECT_EQ(rec.Count(edit, WM_SETFOCUS), 1);
  rec.Clear();
  SetActiveWindow(two);
  EXPECT_EQ(rec.Count(edit, WM_KILLFOCUS), 1);
  EXPECT_EQ(GetFocus(), two);
  // clicking into an inactive window activates it as a click
  rec.Clear();
  // Clear of the 50 by 20 edit child, so the click lands on the top-level window itself.
  Click(one, 150, 100);
  Pump();
  EXPECT_EQ(GetActiveWindow(), one);
  auto clickAct = rec.Of(one, WM_ACTIVATE);
  ASSERT_EQ(clickAct.size(), 1u);
  EXPECT_EQ(LOWORD(clickAct[0].wParam), WA_CLICKACTIVE);
  EXPECT_EQ(rec.Count(one, WM_MOUSEACTIVATE), 1);
}

// Bringing a window forward from a notice: the input of the foreground
// window's thread is attached, the window made foreground, then detached.
TEST(WindowInput, ForegroundFromANoticeWithThreadInputAttached) {
  WindowGuard guard;
  HWND one = guard(MakeTop(0, 0, 200, 150));
  HWND two = guard(MakeTop(300, 0, 200, 150));
  Pump();
  const DWORD own = GetCurrentThreadId();
  // No thread is started under this id; the test just needs a nonzero value that is not its own.
  const DWORD other = own + 1;
  EXPECT_FALSE(AttachThreadInput(own, own, TRUE));
  EXPECT_FALSE(AttachThreadInput(own, 0, TRUE));
  EXPECT_FALSE(AttachThreadInput(own, other, FALSE));  // never attached
  ASSERT_TRUE(AttachThreadInput(own, other, TRUE));
  EXPECT_TRUE(SetForegroundWindow(one));
  EXPECT_EQ(GetForegroundWindow(), one);
  EXPECT_EQ(GetActiveWindow(), one);
  EXPECT_TRUE(AttachThreadInput(own, other, FALSE));
  // The detach above ended the attachment, so a second one has nothing to undo.
  EXPECT_FALSE(AttachThreadInput(own, other, FALSE));
  EXPECT_TRUE(SetForegroundWindow(two));
  EXPECT_EQ(GetForegroundWindow(), two);
}

// A window shown without activation (a drop-down panel) stays inactive when the
// window system gives its surface the focus, until the program activates it.
TEST(WindowInput, AWindowShownWithoutActivationIgnoresTheWindowSystemsFocus) {
  WindowGuard guard;
  HWND frame = guard(MakeTop(0, 0, 200, 150));
  Pump();
  ASSERT_EQ(GetActiveWindow(), frame);
  for (int how : {SW_SHOWNOACTIVATE, SW_SHOWNA}) {
    SCOPED_TRACE(how);
    // Created without WS_VISIBLE, so that ShowWindow with the mode under test is what first shows
    // it.
    HWND panel = guard(MakeTop(20, 20, 80, 60, WS_POPUP | WS_BORDER));
    ShowWindow(panel, how);
    Pump();
    EXPECT_EQ(GetActiveWindow(), frame);
    SetActiveWindow(panel);
    EXPECT_EQ(GetActiveWindow(), panel);
    // The frame becomes active again before the panel is hidden, so the activation checked below
    // must come from SW_SHOW.
    SetActiveWindow(frame);
    ShowWindow(panel, SW_HIDE);
    // shown again with activation, the window system's focus counts again
    ShowWindow(panel, SW_SHOW);
    Pump();
    EXPECT_EQ(GetActiveWindow(), panel);
    // Each round ends with the panel gone and the frame active, the state the next mode starts
    // from.
    DestroyWindow(panel);
    SetActiveWindow(frame);
  }
}

TEST(WindowInput, TimersFireThroughTheQueueWhileTheThreadWaits) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 100, 100));
  Pump();
  rec.Clear();
  ASSERT_EQ(SetTimer(top, 7, 30, nullptr), 7u);
  MSG m;
  int ticks = 0;
  // The tick count is tested before GetMessageW, so no fourth message is taken and exactly three
  // are dispatched. The call blocks while the queue is empty, so the timer has to wake it.
  while (ticks < 3 && GetMessageW(&m, nullptr, 0, 0)) {
    if (m.message == WM_TIMER && m.hwnd == top) ++ticks;
    DispatchMessageW(&m);
  }
  KillTimer(top, 7);
  EXPECT_EQ(rec.Count(top, WM_TIMER), 3);
  EXPECT_EQ(rec.Of(top, WM_TIMER)[0].wParam, 7u);
}

TEST(WindowInput, SendMessageFromAWorkerIsAnsweredOnTheWindowsThread) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(0, 0, 100, 100));
  Pump();
  DWORD uiThread = GetCurrentThreadId();
  // Atomic because the two threads share these: the handler writes this one on the window's
  // thread, the worker writes the result.
  std::atomic<DWORD> answeredOn{0};
  rec.handlers[top] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
    if (m != WM_USER + 1) return false;
    answeredOn = GetCurrentThreadId();
    *r = static_cast<LRESULT>(w * 2);
    return true;
  };
  std::atomic<LRESULT> result{0};
  std::thread worker([&] {
    // Blocks until the window's thread answers: 21 doubled is 42. That thread must therefore run
    // its message loop before joining the worker, or both would wait forever.
    result = SendMessageW(top, WM_USER + 1, 21, 0);
    // Posted only after the send has returned, so its arrival tells the loop that the answer has
    // been given.
    PostMessageW(top, WM_USER + 2, 0, 0);
  });
  MSG m;
  // A message sent from another thread is handled inside GetMessageW and is not returned by it;
  // the loop body sees only posted ones.
  while (GetMessageW(&m, nullptr, 0, 0)) {
    DispatchMessageW(&m);
    if (m.message == WM_USER + 2) break;
  }
  worker.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(answeredOn.load(), uiThread);
}
