// Scroll bars: the values and their clamping, a held arrow repeating on the
// layer's clock, thumb dragging, keys of the control, and a window's own
// bars (shown and hidden by their range, reported to the window itself).
#include "Clock.h"
#include "ControlTestSupport.h"

using namespace ctltest;

namespace {

// One scroll notice as it arrived, with the clock's time in milliseconds. The bar is the control's
// handle, or null when the notice comes from a window's own bar.
struct Scroll {
  UINT msg;
  int code, pos;
  HWND bar;
  uint64_t at;
};

struct ScrollFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr;
  std::vector<Scroll> got;
  // called for each notice; may act inside the tracking loop
  std::function<void(const Scroll&)> onScroll;
  // Installs the recording handler before the top window is made; tests then find it under that
  // window's entry and can copy it to a child.
  void SetUp() override {
    qtclock::Advance(2000);
    Recorder::Get().next = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      if (m != WM_VSCROLL && m != WM_HSCROLL) return false;
      // The position travels in the high word of wParam. The cast to short keeps its sign, so
      // 0xFFFF is read as -1.
      got.push_back(Scroll{m, LOWORD(w), static_cast<short>(HIWORD(w)), reinterpret_cast<HWND>(l), qtclock::NowMs()});
      // The callback receives a reference into got, so it must not use it after got has grown or
      // been cleared.
      if (onScroll) onScroll(got.back());
      return true;
    };
    top = guard(MakeTop(80, 80, 300, 300));
    Pump();
  }
  // Reduces the record to its codes in order of arrival, so that a test can compare a whole
  // sequence at once.
  std::vector<int> CodesSeen() const {
    std::vector<int> out;
    for (auto& s : got) out.push_back(s.code);
    return out;
  }
};

}  // namespace

TEST_F(ScrollFixture, ValuesAreClampedToTheRangeAndThePage) {
  HWND sb = MakeControl(top, WC_SCROLLBAR, u"", SBS_VERT, 5, 10, 10, 16, 200);
  // The highest position is max - page + 1 when there is a page: 100 - 10 + 1 = 91, so 95 becomes
  // 91. A page of 50 over 10 to 20 is cut to the 11 values there are, which leaves 10 as the one
  // possible position.
  struct Case {
    int min, max;
    UINT page;
    int pos;
    UINT wantPage;
    int wantPos;
  } cases[] = {
      {0, 100, 10, 95, 10, 91},   // the last page ends at max
      {0, 100, 0, 150, 0, 100},
      {10, 20, 50, 5, 11, 10},    // the page never exceeds the range
      {0, 100, 10, -4, 10, 0},
  };
  for (const Case& c : cases) {
    SCROLLINFO si{sizeof(si), SIF_ALL, c.min, c.max, c.page, c.pos, 0};
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), c.wantPos);
    SCROLLINFO out{sizeof(out), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(sb, SB_CTL, &out));
    EXPECT_EQ(out.nPage, c.wantPage);
    EXPECT_EQ(out.nPos, c.wantPos);
  }
  // The last case left the position at 0, and the message returns the position it replaces.
  EXPECT_EQ(SendMessageW(sb, SBM_SETPOS, 3, TRUE), 0);  // the old position
  EXPECT_EQ(SendMessageW(sb, SBM_GETPOS, 0, 0), 3);
  // Starting at -1 makes a message that writes nothing fail the checks.
  int lo = -1, hi = -1;
  SendMessageW(sb, SBM_SETRANGE, 10, 20);
  SendMessageW(sb, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 20);
  // The new range starts at 10, so the position 3 is lifted to 10 without being set.
  EXPECT_EQ(SendMessageW(sb, SBM_GETPOS, 0, 0), 10);
}

TEST_F(ScrollFixture, AHeldArrowRepeatsOnTheClockUntilReleased) {
  HWND sb = MakeControl(top, WC_SCROLLBAR, u"", SBS_VERT, 6, 10, 10, 16, 200);
  SetScrollRange(sb, SB_CTL, 0, 100, TRUE);
  Pump();
  // The control is 200 pixels high, so y 192 lies near its lower end, inside the arrow.
  POINT down = ScreenPoint(sb, 8, 192);  // the down arrow
  int lines = 0;
  // Acts from inside the tracking of the held button. Each of the first five line notices moves
  // the clock on by 30 ms; the sixth releases the button, which ends the repeats and brings
  // SB_ENDSCROLL.
  onScroll = [&](const Scroll& s) {
    if (s.code != SB_LINEDOWN) return;
    if (++lines == 6) QtInjectMouse(sb, WM_LBUTTONUP, down);
    else qtclock::Advance(30);
  };
  QtInjectMouse(sb, WM_MOUSEMOVE, down);
  QtInjectMouse(sb, WM_LBUTTONDOWN, down);
  Pump();
  EXPECT_EQ(CodesSeen(), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN,
                                           SB_LINEDOWN, SB_ENDSCROLL}));
  ASSERT_GE(got.size(), 6u);
  EXPECT_EQ(got[0].bar, sb);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_VSCROLL));
  EXPECT_GE(got[1].at - got[0].at, 200u);  // the first repeat waits
  // The later repeats come faster than the first, yet at least 50 ms apart.
  for (size_t i = 2; i < 6; ++i) EXPECT_GE(got[i].at - got[i - 1].at, 50u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollFixture, DraggingTheThumbTracksThenSetsThePosition) {
  HWND sb = MakeControl(top, WC_SCROLLBAR, u"", SBS_HORZ, 7, 10, 10, 216, 16);
  // With the range 0 to 99 and a page of 10 the position can reach 90, the upper limit checked for
  // the drag below.
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 10, 0, 0};
  SetScrollInfo(sb, SB_CTL, &si, TRUE);
  SCROLLBARINFO info{sizeof(info)};
  ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &info));
  EXPECT_EQ(info.dxyLineButton, 16);
  // The middle of the thumb, measured along the bar, so that the press does not hit the trough.
  int grab = (info.xyThumbTop + info.xyThumbBottom) / 2;
  // While the drag runs, the track position that can be queried must agree with the one in the
  // notice.
  onScroll = [&](const Scroll& s) {
    if (s.code == SB_THUMBTRACK && s.pos > 40) {
      SCROLLINFO t{sizeof(t), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(sb, SB_CTL, &t);
      EXPECT_EQ(t.nTrackPos, s.pos);
    }
  };
  QtInjectMouse(sb, WM_MOUSEMOVE, ScreenPoint(sb, grab, 8));
  QtInjectMouse(sb, WM_LBUTTONDOWN, ScreenPoint(sb, grab, 8));
  QtInjectMouse(sb, WM_MOUSEMOVE, ScreenPoint(sb, grab + 50, 8));
  // Without its two arrows of 16 the bar has 184 pixels. A thumb of a tenth of that, about 18,
  // could travel 166, so 90 pixels would give about 48 of 90, well over the 40 the checks ask for.
  QtInjectMouse(sb, WM_MOUSEMOVE, ScreenPoint(sb, grab + 90, 8));
  QtInjectMouse(sb, WM_LBUTTONUP, ScreenPoint(sb, grab + 90, 8));
  Pump();
  std::vector<int> codes = CodesSeen();
  ASSERT_GE(codes.size(), 3u);  // moves may coalesce into one track notice
  EXPECT_EQ(codes[0], SB_THUMBTRACK);
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  // The last notice is SB_ENDSCROLL, so the final position is in the one before it.
  int final = got[got.size() - 2].pos;
  EXPECT_GT(final, 40);
  EXPECT_LE(final, 90);
  // the bar's owner sets the position; tracking alone does not
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0);
  // keys of a focused bar
  got.clear();
  SetFocus(sb);
  Key(top, VK_NEXT);
  Key(top, VK_HOME);
  Pump();
  // Each key gives its code and then SB_ENDSCROLL. The vertical names fit this horizontal bar
  // because SB_PAGEDOWN and SB_PAGERIGHT share a value, as do SB_TOP and SB_LEFT.
  EXPECT_EQ(CodesSeen(), (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}));
}

TEST_F(ScrollFixture, AWindowsOwnBarShowsWithItsRangeAndReportsToTheWindow) {
  HWND w = MakeChild(top, 9, 10, 10, 200, 150);
  // Fifty values with a page of 10 leave something to scroll, so setting the range alone is enough
  // to show the bar.
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 49, 10, 0, 0};
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
  RECT rc;
  GetClientRect(w, &rc);
  // The bar takes its width out of the client area.
  EXPECT_EQ(rc.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  Pump();
  // its arrow, in the non-client area
  Recorder::Get().handlers[w] = Recorder::Get().handlers[top];
  // A point 8 pixels right of the client area is on the bar, and 8 above its lower end is on the
  // down arrow.
  POINT arrow = ScreenPoint(w, rc.right + 8, rc.bottom - 8);
  // Releasing at the first notice leaves no time for a repeat, hence a single SB_LINEDOWN.
  onScroll = [&](const Scroll& s) {
    if (s.code == SB_LINEDOWN) QtInjectMouse(w, WM_LBUTTONUP, arrow);
  };
  QtInjectMouse(w, WM_MOUSEMOVE, arrow);
  QtInjectMouse(w, WM_LBUTTONDOWN, arrow);
  Pump();
  EXPECT_EQ(CodesSeen(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got[0].bar, nullptr);
  // a range that fits the page hides the bar; SIF_DISABLENOSCROLL keeps it, disabled
  si = SCROLLINFO{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 5, 10, 0, 0};
  // The range 0 to 5 holds six values, fewer than the page of 10, so there is nothing to scroll.
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
  EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &si));
  si.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
  SCROLLBARINFO info{sizeof(info)};
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &info));
  EXPECT_EQ(info.rgstate[0], static_cast<DWORD>(STATE_SYSTEM_UNAVAILABLE));
  ShowScrollBar(w, SB_VERT, FALSE);
  EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollFixture, AWindowsOwnBarRepeatsItsArrowOnTheClockPagesAndTracksItsThumb) {
  HWND w = MakeChild(top, 10, 10, 10, 240, 150);
  // A window's own bar reports to that window and not to its parent, so the child needs the
  // recording handler as well.
  Recorder::Get().handlers[w] = Recorder::Get().handlers[top];  // its notices come to it
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 40, 0};
  SetScrollInfo(w, SB_HORZ, &si, TRUE);
  ASSERT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_HSCROLL);
  Pump();
  SCROLLBARINFO info{sizeof(info)};
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_HSCROLL, &info));
  // These are screen coordinates, so points built from them need no conversion. The handler
  // records notices without setting the position, so the measured thumb serves all three parts of
  // the test.
  const RECT& bar = info.rcScrollBar;  // on the screen
  int y = (bar.top + bar.bottom) / 2;

  // a held right arrow: one line at once, the first repeat after a wait, then steadily
  POINT arrow{bar.right - info.dxyLineButton / 2, y};
  int lines = 0;
  onScroll = [&](const Scroll& s) {
    if (s.code != SB_LINERIGHT) return;
    if (++lines == 5)
      QtInjectMouse(w, WM_LBUTTONUP, arrow);
    else
      qtclock::Advance(30);
  };
  QtInjectMouse(w, WM_MOUSEMOVE, arrow);
  QtInjectMouse(w, WM_LBUTTONDOWN, arrow);
  Pump();
  EXPECT_EQ(CodesSeen(),
            (std::vector<int>{SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_ENDSCROLL}));
  ASSERT_GE(got.size(), 5u);
  EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_HSCROLL));
  EXPECT_EQ(got[0].bar, nullptr);
  EXPECT_GE(got[1].at - got[0].at, 200u);
  for (size_t i = 2; i < 5; ++i) EXPECT_GE(got[i].at - got[i - 1].at, 50u);
  EXPECT_EQ(GetCapture(), nullptr);

  // a click in the trough left of the thumb pages left
  got.clear();
  // The line-counting callback must not run in the parts below; there the release is injected up
  // front.
  onScroll = nullptr;
  POINT trough{bar.left + info.dxyLineButton + 2, y};
  // Makes sure the point, two pixels past the left arrow, is in the trough and not on the thumb.
  ASSERT_LT(trough.x, bar.left + info.xyThumbTop);
  qtclock::Advance(2000);
  QtInjectMouse(w, WM_MOUSEMOVE, trough);
  QtInjectMouse(w, WM_LBUTTONDOWN, trough);
  QtInjectMouse(w, WM_LBUTTONUP, trough);
  Pump();
  ASSERT_FALSE(CodesSeen().empty());
  EXPECT_EQ(CodesSeen().front(), SB_PAGELEFT);
  EXPECT_EQ(CodesSeen().back(), SB_ENDSCROLL);

  // the thumb dragged to the right tracks, then gives its final position
  got.clear();
  // The thumb's ends are offsets from the start of the bar, so the bar's left edge is added to get
  // a screen position.
  int grab = bar.left + (info.xyThumbTop + info.xyThumbBottom) / 2;
  qtclock::Advance(2000);
  QtInjectMouse(w, WM_MOUSEMOVE, POINT{grab, y});
  QtInjectMouse(w, WM_LBUTTONDOWN, POINT{grab, y});
  QtInjectMouse(w, WM_MOUSEMOVE, POINT{grab + 40, y});
  QtInjectMouse(w, WM_LBUTTONUP, POINT{grab + 40, y});
  Pump();
  std::vector<int> codes = CodesSeen();
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), SB_THUMBTRACK);
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  // The drag started from position 40, so moving right must end above it.
  EXPECT_GT(got[got.size() - 2].pos, 40);
}
