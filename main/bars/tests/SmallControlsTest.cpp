// The small controls: the numeric edits, the floating-point spin, window
// hooks, the pop-up text and the splitter bar, each on a real window.
#include "Clock.h"
#include "NumEdit.h"
#include "NumSpinCtrl.h"
#include "SplitterControl.h"
#include "SubclassWnd.h"
#include "SwitchEx.h"
#include "TempInstall.h"
#include "UiPump.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "TextCoding.h"

#include <gtest/gtest.h>

namespace {

// Drives the small controls on real windows by sending them messages and checking their text,
// rectangles, visibility or hook chain afterwards. The tests share one fixture under four alias
// names; it makes a visible top-level host that acts as parent or owner of the controls and
// records the splitter's size notifications. Time in the pop-up test moves by advancing the test
// clock and then pumping messages, so both calls are needed before a timer's effect can be
// checked. The hook test uses a window class of its own, whose procedure writes to a global list.
void ScPump() { qtest::PumpMessages(300); }

// A top-level window for the controls, with the last WM_NOTIFY it was sent.
class CControlHost : public CWnd {
 public:
  std::vector<int> deltas;
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), u"控件", WS_POPUP | WS_VISIBLE, CRect(20, 20, 620, 420), nullptr, 0);
  }

 protected:
  // Recording comes first and the message still goes on to the base class. The spin test depends
  // on that: it sends UDN_DELTAPOS to this host, and the base routing reflects it back to the
  // spin.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    // The cast waits for the code check, because other notifications carry a different structure
    // behind the same header.
    if (h->code == SPN_SIZED) deltas.push_back(reinterpret_cast<SPC_NMHDR*>(lParam)->delta);
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
};

class SmallControls : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    qtclock::Reset();
    ::GetCursorPos(&m_cursor);
    // This check stands last because a failed ASSERT leaves SetUp at once while gtest still runs
    // TearDown, which needs the saved cursor position.
    ASSERT_TRUE(m_host.Make());
  }
  void TearDown() override {
    // The handle is null if Make failed. Destroying the host also destroys children that a test
    // left behind after a failed ASSERT.
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    ::SetCursorPos(m_cursor.x, m_cursor.y);
    ScPump();
    qtclock::Reset();
    TempInstallTest::TearDown();
  }
  static CString Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s;
  }
  // Sends the characters straight to the window procedure, so no focus is needed and the text is
  // final on return.
  static void Type(CWnd& w, const std::u16string& keys) {
    for (char16_t c : keys) w.SendMessage(WM_CHAR, c, 1);
  }
  CControlHost m_host;
  POINT m_cursor{};
};

using NumericEdit = SmallControls;
using SubclassHook = SmallControls;
using PopupText = SmallControls;
using SplitterBar = SmallControls;

// A refused key leaves the text as it was and the following keys are still taken: "1-2" goes "1",
// then the minus is dropped, then "12".
TEST_F(NumericEdit, CheckedEditUndoesKeysThatBreakTheNumber) {
  // clang-format off
  struct { const char16_t* start; const char16_t* keys; const char16_t* text; } const cases[] = {
    {u"12.345", u"6", u"12.345"},       // a fourth decimal
    {u"", u".", u""},                   // a leading point
    {u"1.5", u".", u"1.5"},             // a second point
    {u"", u"-12.5", u"-12.5"},
    {u"", u"+7", u"+7"},
    {u"", u"1-2", u"12"},               // a sign only in front
    {u"", u"--3", u"-3"},
    {u"5", u"+", u"5"},                 // not after a digit
    {u"", u"a1b2", u"12"},              // other characters are swallowed
    {u"12345678901234567890", u"1", u"12345678901234567890"},
  };
  // clang-format on
  for (const auto& c : cases) {
    CNUM_EDIT edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &m_host, 100));
    edit.SetWindowText(c.start);
    const int end = CString(c.start).GetLength();
    // Setting the text leaves the caret at the front. Without this move the 6 of the first row
    // would be typed before the 1 and would not be a fourth decimal.
    edit.SetSel(end, end);
    Type(edit, c.keys);
    EXPECT_EQ(Text(edit), c.text) << _UnicodeToUtf8(c.start) << " + " << _UnicodeToUtf8(c.keys);
    edit.DestroyWindow();
  }
  // The result is a one-based position, with 0 for not found: the point in "12.5" has index 2, so
  // 3 comes back.
  EXPECT_EQ(CNUM_EDIT::FindChar(u"12.5", u'.'), 3);
  EXPECT_EQ(CNUM_EDIT::FindChar(u"125", u'.'), 0);
}

TEST_F(NumericEdit, ModeEditFiltersByModeAndFillsQuietly) {
  // clang-format off
  struct { int mode; const char16_t* keys; const char16_t* text; } const cases[] = {
    {CNumberEditEx::kUnsignedInt, u"-1.5", u"15"},
    {CNumberEditEx::kSignedInt, u"1-2", u"12"},
    {CNumberEditEx::kSignedInt, u"-12", u"-12"},
    {CNumberEditEx::kSignedDecimal, u"-1.25", u"-1.25"},
    {CNumberEditEx::kUnsignedDecimal, u"3..5", u"3.5"},
  };
  // clang-format on
  for (const auto& c : cases) {
    CNumberEditEx edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &m_host, 101));
    // The mode has to be set before typing since it decides which keys pass: unsigned integer
    // drops both the minus and the point of "-1.5" and leaves "15".
    edit.SetMode(c.mode);
    Type(edit, c.keys);
    EXPECT_EQ(Text(edit), c.text) << c.mode;
    edit.DestroyWindow();
  }
  CNumberEditEx edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &m_host, 102));
  // clang-format off
  struct { float value; const char16_t* text; } const floats[] = {{2.5f, u"2.5"}, {3.f, u"3"}, {0.f, u"0"}, {-1.125f, u"-1.125"}};
  // clang-format on
  for (const auto& f : floats) {
    // The sample values are exact in binary, so the expected texts involve no rounding. A whole
    // number shows no decimal point.
    edit.SetFloat(f.value);
    EXPECT_EQ(Text(edit), f.text) << f.value;
  }
  edit.SetInt(120);
  EXPECT_EQ(Text(edit), u"120");
  EXPECT_EQ(edit.GetInt(), 120);
  // a fourth decimal is refused with a message
  std::vector<std::u16string> prompts;
  // The replacement message box captures nothing and reaches the local vector through this static
  // pointer. The pointer is assigned in a separate statement because a static initialiser runs
  // once, while each run of the test has a new vector.
  static std::vector<std::u16string>* s_prompts = nullptr;
  s_prompts = &prompts;
  // Stands in for the real box, which would wait for a user; it notes the text and answers OK.
  SetMessageBoxFront([](const CString& t, const CString&, UINT, int) {
    s_prompts->emplace_back(t.GetString());
    return IDOK;
  });
  edit.SetMode(CNumberEditEx::kSignedDecimal);
  edit.SetFloat(1.125f);
  // Position 5 is the end of "1.125", so the 7 would become the fourth decimal.
  edit.SetSel(5, 5);
  Type(edit, u"7");
  EXPECT_EQ(Text(edit), u"1.125");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], LgConvertTS(u"小数超过3位数!").GetString());
  SetMessageBoxFront(nullptr);
  edit.DestroyWindow();
}

TEST_F(NumericEdit, SpinMapsItsRangeOntoAtMost32767PositionsAndFormatsTheBuddy) {
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &m_host, 200));
  CNumSpinCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(110, 10, 126, 30), &m_host, 201));
  spin.SetBuddy(&buddy);
  spin.SetRangeAndDelta(0, 1000, 0.001);
  // 1000 / 0.001 would need a million positions, so the count is held at 32767.
  EXPECT_EQ(spin.GetPositionCount(), 32767);
  int lower = -1, upper = -1;
  spin.GetRange32(lower, upper);
  EXPECT_EQ(upper, 32767);
  spin.SetRangeAndDelta(0, 10, 0);  // a zero step changes nothing more
  EXPECT_EQ(spin.GetPositionCount(), 32767);
  // Puts the range back to 0 to 1000 after the call with 10, since the position worked out below
  // depends on it.
  spin.SetRangeAndDelta(0, 1000, 0.001);
  spin.SetDecimalPlaces(3);
  spin.SetTrimTrailingZeros(TRUE);
  spin.SetPos(0.05);
  EXPECT_EQ(Text(buddy), u"0.05");
  spin.SetTrimTrailingZeros(FALSE);
  spin.SetPos(0.05);
  EXPECT_EQ(Text(buddy), u"0.050");
  // The value comes back as it was set and is not rebuilt from the coarse position: position 2 of
  // 32767 would stand for about 0.061.
  EXPECT_DOUBLE_EQ(spin.GetPos(), 0.05);
  // The product is 1.638; adding 0.5 gives 2.138, which is cut to 2.
  EXPECT_EQ(spin.GetPos32(), 2);  // 32767 * 0.05 / 1000 + 0.5

  // steps stop at the bounds, or wrap with the wrap style
  spin.SetRangeAndDelta(0, 1, 0.25);
  // Builds the notification an up-down control sends its parent before it moves, and sends it to
  // the host. The spin is a parameter so that the wrapping one can be stepped too.
  auto step = [&](CNumSpinCtrl& s, int delta) {
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = s.m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(s.GetDlgCtrlID());
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = delta;
    m_host.SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  };
  spin.SetTrimTrailingZeros(TRUE);
  spin.SetPos(0.25);
  step(spin, -1);
  EXPECT_EQ(Text(buddy), u"0");
  // Another step down would give -0.25, so the value is held at 0. The nine steps up that follow
  // would give 2.25 and are held at 1.
  step(spin, -1);
  EXPECT_EQ(Text(buddy), u"0");
  step(spin, 9);
  EXPECT_EQ(Text(buddy), u"1");
  // a value within 1e-9 of a bound is not beyond it
  spin.SetFormatString(u"%.12f");
  spin.SetPos(1 + 5e-10);
  // A step of 0 runs the bounds check without moving the value. An excess of 5e-10 is inside the
  // tolerance and stays; the later 5e-9 is outside it and is pulled back to 1.
  step(spin, 0);
  EXPECT_EQ(Text(buddy), u"1.000000000500");
  spin.SetPos(1 + 5e-9);
  step(spin, 0);
  EXPECT_EQ(Text(buddy), u"1.000000000000");
  spin.SetFormatString(nullptr);
  CNumSpinCtrl wrap;
  ASSERT_TRUE(wrap.Create(WS_CHILD | WS_VISIBLE | UDS_WRAP, CRect(130, 10, 146, 30), &m_host, 202));
  wrap.SetBuddy(&buddy);
  wrap.SetRangeAndDelta(0, 1, 0.25);
  wrap.SetPos(0);
  // Stepping below 0 lands on the other bound, 1, and not on 0.75; the step up from 1 likewise
  // lands on 0, not 0.25.
  step(wrap, -1);
  EXPECT_EQ(Text(buddy), u"1");
  step(wrap, 1);
  EXPECT_EQ(Text(buddy), u"0");
}

// A hook that notes what it saw and, for one message, asks Default inside a nested send.
class CNoteHook : public CSubclassWnd {
 public:
  explicit CNoteHook(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
  // Messages are logged before they are passed on, so the log shows the order in which the hooks
  // were reached.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_USER + 1) m_log->push_back(m_name);
    if (msg == WM_USER + 2 && m_nested) {
      ::SendMessageW(m_hWnd, WM_USER + 3, 0, 0);
      // The send above re-enters this object with another message. Default takes no arguments, so
      // it relies on the remembered current message being restored after the nested one; otherwise
      // WM_USER + 3 would be passed on twice.
      return Default();  // still the message being handled
    }
    if (msg == WM_USER + 3) m_log->push_back(std::string(m_name) + " nested");
    return CSubclassWnd::WindowProc(msg, wp, lp);
  }
  bool m_nested = false;

 private:
  // Belongs to the test and must outlive the hook.
  std::vector<std::string>* m_log;
  const char* m_name;
};

// The hooked window's own procedure: it records what reaches it.
std::vector<UINT> g_ownSeen;
LRESULT CALLBACK ScOwnProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // Other system messages are left out, because their number and order would make the exact counts
  // in the test unreliable.
  if (msg >= WM_USER || msg == WM_NCDESTROY) g_ownSeen.push_back(msg);
  return DefWindowProcW(h, msg, wp, lp);
}

HWND ScMakeWindow() {
  // The static initialiser registers the class on the first call; registering the same name again
  // would fail.
  static ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ScOwnProc;
    wc.lpszClassName = u"ScHookTarget";
    return RegisterClassW(&wc);
  }();
  (void)atom;
  return CreateWindowExW(0, u"ScHookTarget", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(SubclassHook, ChainsOnOneWindowAndPutsTheOwnProcedureBack) {
  g_ownSeen.clear();
  std::vector<std::string> log;
  const HWND h = ScMakeWindow();
  ASSERT_TRUE(h);
  // Read before any hook is set, so that the end of the chain can be compared with it.
  const LONG_PTR own = GetWindowLongPtrW(h, GWLP_WNDPROC);
  {
    CNoteHook older(&log, "older"), newer(&log, "newer");
    older.HookWindow(h);
    newer.HookWindow(h);
    // The map holds the newest hook, which is the head of the chain; older ones are reached
    // through it.
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(h), &newer);
    ::SendMessageW(h, WM_USER + 1, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(g_ownSeen, std::vector<UINT>{WM_USER + 1});
    // the older one first: the newer stays, its chain ends at the window's own procedure
    older.HookWindow(nullptr);
    EXPECT_EQ(newer.GetNextHook(), nullptr);
    log.clear();
    ::SendMessageW(h, WM_USER + 1, 0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"newer"});
    EXPECT_EQ(g_ownSeen.size(), 2u);
    newer.HookWindow(nullptr);
    // The last hook to leave restores the window's procedure and removes the map entry.
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_WNDPROC), own);
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(h), nullptr);
    // the newer one first: the older stays hooked
    older.HookWindow(h);
    newer.HookWindow(h);
    newer.HookWindow(nullptr);
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(h), &older);
    log.clear();
    ::SendMessageW(h, WM_USER + 1, 0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"older"});
    // Default inside a nested send passes on the message being handled
    older.m_nested = true;
    ::SendMessageW(h, WM_USER + 2, 0, 0);
    // The nested WM_USER + 3 arrives first and WM_USER + 2 after it, so the outer message must be
    // the last one recorded.
    EXPECT_EQ(g_ownSeen.back(), static_cast<UINT>(WM_USER + 2));
    // destroying the window unhooks all; its own procedure still sees the end
    newer.HookWindow(h);
    ::DestroyWindow(h);
    EXPECT_FALSE(older.IsHooked());
    EXPECT_FALSE(newer.IsHooked());
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(h), nullptr);
    EXPECT_EQ(g_ownSeen.back(), static_cast<UINT>(WM_NCDESTROY));
  }
}

TEST_F(PopupText, HidesWithinTheMouseCheckOnTheTestClock) {
  CPopupText popup;
  ASSERT_TRUE(popup.Create(CPoint(100, 100), &m_host));
  popup.SetText(u"一段被截断的文字");
  CRect rc;
  popup.GetWindowRect(&rc);
  EXPECT_EQ(rc.left, 100);
  EXPECT_GT(rc.Width(), 8);
  // over the owner: it stays
  ::SetCursorPos(300, 300);
  popup.ShowDelayed(0);
  EXPECT_TRUE(popup.IsWindowVisible());
  // The cursor at 300, 300 lies inside the host, which spans 20 to 620 by 20 to 420, so the mouse
  // check finds the owner under it.
  qtclock::Advance(250);
  ScPump();
  EXPECT_TRUE(popup.IsWindowVisible());
  // over a third window: gone within one check, and cancelled
  CWnd third;
  ASSERT_TRUE(
      third.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, CRect(700, 100, 800, 200), nullptr, 0));
  ::SetCursorPos(750, 150);
  qtclock::Advance(CPopupText::kMouseCheckMs);
  ScPump();
  EXPECT_FALSE(popup.IsWindowVisible());
  EXPECT_TRUE(popup.IsCancelled());
  // a delayed show cancelled before its time never shows
  ::SetCursorPos(300, 300);
  popup.ShowDelayed(500);
  // A new delayed show clears the cancelled state left by the mouse check.
  EXPECT_FALSE(popup.IsCancelled());
  qtclock::Advance(200);
  ScPump();
  EXPECT_FALSE(popup.IsWindowVisible());
  popup.Cancel();
  // Together with the 200 before, this makes 800 ms, well past the 500 ms delay, so a timer that
  // survived Cancel would have shown the window.
  qtclock::Advance(600);
  ScPump();
  EXPECT_FALSE(popup.IsWindowVisible());
  // a click hides it and never activates it
  popup.ShowDelayed(0);
  EXPECT_EQ(popup.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_host.m_hWnd), 0), MA_NOACTIVATE);
  popup.SendMessage(WM_LBUTTONDOWN, 0, 0);
  EXPECT_FALSE(popup.IsWindowVisible());
  third.DestroyWindow();
  popup.DestroyWindow();
}

TEST_F(PopupText, RightJustifiedKeepsItsRightEdge) {
  // clang-format off
  struct { UINT style; bool keepsRight; } const cases[] = {{CPopupText::JUSTIFYLEFT, false}, {CPopupText::JUSTIFYRIGHT, true}};
  // clang-format on
  for (const auto& c : cases) {
    CPopupText popup;
    ASSERT_TRUE(popup.Create(CPoint(200, 100), &m_host, c.style));
    popup.SetText(u"短");
    CRect a, b;
    popup.GetWindowRect(&a);
    // The longer text makes the window grow, and the style decides which edge stays in place while
    // it does.
    popup.SetText(u"长得多的一行文字");
    popup.GetWindowRect(&b);
    EXPECT_GT(b.Width(), a.Width());
    if (c.keepsRight)
      EXPECT_EQ(b.right, a.right);
    else
      EXPECT_EQ(b.left, a.left);
    popup.DestroyWindow();
  }
}

TEST_F(SplitterBar, TakesItsOrientationFromItsShapeAndClampsTheDrag) {
  // clang-format off
  struct { CRect rc; int style; CSize size; } const shapes[] = {
    {CRect(100, 10, 103, 110), CSplitterControl::SPS_VERTICAL, CSize(5, 100)},
    {CRect(10, 100, 110, 103), CSplitterControl::SPS_HORIZONTAL, CSize(100, 5)},
  };
  // clang-format on
  for (const auto& s : shapes) {
    CSplitterControl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, s.rc, &m_host, 300));
    EXPECT_EQ(bar.GetStyle(), s.style);
    CRect rc;
    bar.GetWindowRect(&rc);
    // The thin side grows from 3 to 5 pixels on creation while the long side keeps its 100.
    EXPECT_EQ(rc.Size(), s.size);
    bar.DestroyWindow();
  }
  CSplitterControl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(200, 10, 203, 210), &m_host, 301));
  bar.SetRange(150, 260);  // the bar's centre in the host's client coordinates
  CRect start;
  bar.GetWindowRect(&start);
  // Window rectangles are in screen coordinates, but the range and the delta are compared in the
  // host's client coordinates.
  m_host.ScreenToClient(&start);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 50));
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, 50));  // far past the maximum
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, 50));
  // The whole drag yields one notification, however far the mouse went.
  ASSERT_EQ(m_host.deltas.size(), 1u);
  // The delta is the clamped movement, not the mouse's: from a centre of 202, say, it would be 58.
  EXPECT_EQ(m_host.deltas[0], 260 - start.CenterPoint().x);
  CRect after;
  bar.GetWindowRect(&after);
  m_host.ScreenToClient(&after);
  EXPECT_EQ(after.CenterPoint().x, 260);
  // the helpers move the neighbours
  CWnd left;
  ASSERT_TRUE(left.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &m_host, 302));
  // The left edge stays and the right one moves from 100 to 120.
  CSplitterControl::ChangeWidth(&left, 20, 1);
  CRect l;
  left.GetWindowRect(&l);
  m_host.ScreenToClient(&l);
  EXPECT_EQ(l, CRect(0, 0, 120, 100));
  // The size is kept, but the two numbers act in opposite senses: 10 is taken from x and 5 is
  // added to y.
  CSplitterControl::ChangePos(&left, 10, 5);
  left.GetWindowRect(&l);
  m_host.ScreenToClient(&l);
  EXPECT_EQ(l, CRect(-10, 5, 110, 105));
  left.DestroyWindow();
  bar.DestroyWindow();
}


TEST_F(SubclassHook, SwitchWindowIsAChildOfItsOwnClass) {
  CSwitchEx sw;
  ASSERT_TRUE(sw.Create(u"", WS_VISIBLE, CRect(5, 5, 45, 25), &m_host, 400));
  char16_t cls[32] = {};
  ::GetClassNameW(sw.m_hWnd, cls, 32);
  EXPECT_EQ(std::u16string(cls), u"SwitchEx");
  // The value a switch has when Create is given none; the second switch passes 7 and gets 7.
  EXPECT_EQ(sw.GetValue(), 1349);
  // The style passed was WS_VISIBLE alone, so Create itself has to make the window a child.
  EXPECT_EQ(::GetParent(sw.m_hWnd), m_host.m_hWnd);
  CSwitchEx second;  // the class is registered once
  ASSERT_TRUE(second.Create(u"", WS_VISIBLE, CRect(50, 5, 90, 25), &m_host, 401, 7));
  EXPECT_EQ(second.GetValue(), 7);
  sw.DestroyWindow();
  second.DestroyWindow();
}

}  // namespace
