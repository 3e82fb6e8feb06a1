// Up-down controls, progress bars and sliders on a real window: an up-down
// control with a buddy edit stepping its number by mouse and keys, refused
// steps, wrapping, acceleration of a held arrow on the layer's clock; a
// progress bar's range, steps and painting; a slider moved by keys, pages and
// its dragged thumb, with its tics and custom draw.
#include "AfxCtrl.h"
#include "Clock.h"
#include "ControlTestSupport.h"

using namespace ctltest;

namespace {

// Works up-down controls, progress bars and sliders through messages and injected input, then
// checks positions, notifications and pixels. RangeFixture's handler logs the scroll messages and
// notifications that reach it, while refuse and customDraw decide what the controls get as an
// answer. Tests that depend on time move the layer's clock with qtclock::Advance and then call
// Pump, so that due repeats are handled before anything is read. The last test does without the
// fixture and reaches the controls through the class library's wrappers.
struct Scroll {
  UINT msg;
  int code, pos;
  HWND from;
};

// The logs grow through a whole test, so a test clears them before a step whose messages it counts
// or indexes.
struct RangeFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr;
  std::vector<Scroll> scrolls;
  std::vector<NMUPDOWN> deltas;
  bool refuse = false;
  std::function<LRESULT(NMCUSTOMDRAW*)> customDraw;
  std::vector<NMCUSTOMDRAW> drawStages;
  void SetUp() override {
    qtclock::Advance(5000);
    Recorder::Get().next = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT* res) {
      if (m == WM_VSCROLL || m == WM_HSCROLL) {
        // The position travels in the high word, and the cast to short keeps its sign: 0xFFFB is
        // read as -5, not 65531. Positions beyond 16 bits do not fit here and have to be asked of
        // the control.
        scrolls.push_back(Scroll{m, LOWORD(w), static_cast<short>(HIWORD(w)), reinterpret_cast<HWND>(l)});
        *res = 0;
        return true;
      }
      if (m == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(l);
        if (hdr->code == UDN_DELTAPOS) {
          // Copied, because the structure belongs to the sender and is good only during the call.
          deltas.push_back(*reinterpret_cast<NMUPDOWN*>(l));
          *res = refuse ? 1 : 0;
          return true;
        }
        if (hdr->code == NM_CUSTOMDRAW) {
          auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(l);
          // The copy keeps the stage, item and rectangle for later checks; its hdc is of use only
          // while the control is painting.
          drawStages.push_back(*cd);
          *res = customDraw ? customDraw(cd) : CDRF_DODEFAULT;
          return true;
        }
      }
      return false;
    };
    top = guard(MakeTop(60, 60, 420, 300));
    Pump();
  }
  std::vector<int> Codes() const {
    std::vector<int> out;
    for (auto& s : scrolls) out.push_back(s.code);
    return out;
  }
  std::u16string Text(HWND h) {
    WCHAR buf[64] = {};
    GetWindowTextW(h, buf, 64);
    return buf;
  }
  // Leaves the button down, so that a test can let time pass or drag; Let must follow to end the
  // press.
  void Hold(HWND h, int x, int y) {
    POINT p = ScreenPoint(h, x, y);
    QtInjectMouse(h, WM_MOUSEMOVE, p);
    QtInjectMouse(h, WM_LBUTTONDOWN, p);
    Pump();
  }
  void Let(HWND h, int x, int y) {
    QtInjectMouse(h, WM_LBUTTONUP, ScreenPoint(h, x, y));
    Pump();
  }
};

}  // namespace

TEST_F(RangeFixture, AnUpDownStepsItsBuddysNumberAndTheParentMayRefuse) {
  HWND edit = MakeControl(top, WC_EDIT, u"", ES_NUMBER, 20, 20, 20, 100, 22, WS_EX_CLIENTEDGE);
  HWND ud = MakeControl(top, UPDOWN_CLASS, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 21, 0, 0, 16, 22);
  SendMessageW(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // The lower bound comes first, so the up arrow counts upwards, unlike in the default range of
  // 100 to 0.
  SendMessageW(ud, UDM_SETRANGE32, 0, 2000);
  SendMessageW(ud, UDM_SETPOS32, 0, 998);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(ud, UDM_GETBUDDY, 0, 0)), edit);
  EXPECT_EQ(Text(edit), u"998");
  // beside the buddy, which gives up the width
  RECT er, ur;
  GetWindowRect(edit, &er);
  GetWindowRect(ud, &ur);
  // UDS_ALIGNRIGHT takes the control's 16 pixels out of the buddy: 100 - 16 leaves 84.
  EXPECT_EQ(er.right - er.left, 100 - 16);
  EXPECT_EQ(ur.left, er.right);
  EXPECT_EQ(ur.top, er.top);
  Pump();
  // the up arrow, clicked twice
  for (int i = 0; i < 2; ++i) {
    // y 4 lies in the upper half of a control 22 high, which is the up arrow.
    Hold(ud, 8, 4);
    Let(ud, 8, 4);
  }
  // 998 steps to 999 and then 1000, written with a thousands separator because UDS_NOTHOUSANDS is
  // not set.
  EXPECT_EQ(Text(edit), u"1,000");
  EXPECT_EQ(GetFocus(), edit);
  ASSERT_EQ(deltas.size(), 2u);
  // The notification precedes the step, so iPos is still the old position.
  EXPECT_EQ(deltas[0].iPos, 998);
  EXPECT_EQ(deltas[0].iDelta, 1);
  EXPECT_EQ(deltas[0].hdr.hwndFrom, ud);
  EXPECT_EQ(deltas[0].hdr.idFrom, 21u);
  EXPECT_EQ(Codes(), (std::vector<int>{SB_THUMBPOSITION, SB_ENDSCROLL, SB_THUMBPOSITION, SB_ENDSCROLL}));
  // Each click logs two messages, so index 2 is the position sent by the second click.
  EXPECT_EQ(scrolls[2].pos, 1000);
  EXPECT_EQ(scrolls[2].msg, static_cast<UINT>(WM_VSCROLL));
  // the buddy's arrow keys; the parent refuses the second step
  scrolls.clear();
  deltas.clear();
  // The edit has the focus, as checked above; UDS_ARROWKEYS lets its arrow keys step the control.
  Key(top, VK_DOWN);
  Pump();
  EXPECT_EQ(Text(edit), u"999");
  refuse = true;
  Key(top, VK_DOWN);
  Pump();
  EXPECT_EQ(Text(edit), u"999");
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 999);
  // The refused step is logged too, since the parent is asked before the position changes.
  EXPECT_EQ(deltas.size(), 2u);
  EXPECT_EQ(deltas[1].iDelta, -1);
  refuse = false;
  // the number typed into the buddy is where it steps from; text that is none is an error
  SetWindowTextW(edit, u"1500");
  Key(top, VK_UP);
  Pump();
  // The step starts from the typed 1500, not from the 999 the control held before.
  EXPECT_EQ(Text(edit), u"1,501");
  SetWindowTextW(edit, u"");
  BOOL error = FALSE;
  SendMessageW(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
  EXPECT_TRUE(error);
  // UDM_GETPOS reports the same error through a high word that is not 0.
  EXPECT_NE(HIWORD(SendMessageW(ud, UDM_GETPOS, 0, 0)), 0);
  // hexadecimal
  EXPECT_EQ(SendMessageW(ud, UDM_SETBASE, 16, 0), 10);
  SendMessageW(ud, UDM_SETPOS32, 0, 255);
  // Hexadecimal numbers are padded to four digits: 255 is FF, hence 0x00FF.
  EXPECT_EQ(Text(edit), u"0x00FF");
  EXPECT_EQ(SendMessageW(ud, UDM_SETBASE, 7, 0), 0);  // no such base
  // removing the up-down gives the buddy its keys back
  DestroyWindow(ud);
  Key(top, VK_UP);
  Pump();
  EXPECT_EQ(Text(edit), u"0x00FF");
}

TEST_F(RangeFixture, UpDownRangesWrapAndRunDownwardsByDefault) {
  HWND ud = MakeControl(top, UPDOWN_CLASS, u"", 0, 22, 200, 20, 16, 40);
  int lo = 0, hi = 0;
  SendMessageW(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 100);  // the class's default runs from 100 down to 0
  EXPECT_EQ(hi, 0);
  Pump();
  Hold(ud, 8, 5);  // up: towards 0, already there
  Let(ud, 8, 5);
  // The parent is notified even though the position is already at its end. The delta is -1 because
  // up leads towards the second bound, here 0.
  ASSERT_EQ(deltas.size(), 1u);
  EXPECT_EQ(deltas[0].iDelta, -1);
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 0);
  struct Case {
    DWORD style;
    int lo, hi, start, arrowY;  // arrowY 5: up, 35: down
    int want;
  } cases[] = {
      {0, 0, 10, 10, 5, 10},           // stops at the end
      {UDS_WRAP, 0, 10, 10, 5, 0},     // wraps to the start
      {UDS_WRAP, 0, 10, 0, 35, 10},    // and back
      {0, -5, 5, -5, 35, -5},
  };
  // With UDS_WRAP in the range 0 to 10, a step up from 10 gives 0 and a step down from 0 gives 10.
  // Without it the position stays at the bound.
  for (const Case& c : cases) {
    // This replaces the whole style, so WS_CHILD and WS_VISIBLE have to be given again.
    SetWindowLongW(ud, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE | c.style));
    SendMessageW(ud, UDM_SETRANGE32, static_cast<WPARAM>(c.lo), c.hi);
    SendMessageW(ud, UDM_SETPOS32, 0, c.start);
    qtclock::Advance(2000);
    Hold(ud, 8, c.arrowY);
    Let(ud, 8, c.arrowY);
    EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), c.want) << c.style << " " << c.start;
  }
  // 16-bit range and position
  SendMessageW(ud, UDM_SETRANGE, 0, MAKELPARAM(50, -50));
  // The 16-bit form packs the upper bound into the low word and the lower bound into the high
  // word, so the range is -50 to 50.
  EXPECT_EQ(SendMessageW(ud, UDM_GETRANGE, 0, 0), MAKELRESULT(50, static_cast<WORD>(-50)));
  // The last case above left the position at -5; the requested 70 is then cut to 50.
  EXPECT_EQ(static_cast<short>(SendMessageW(ud, UDM_SETPOS, 0, MAKELPARAM(70, 0))), -5);  // the old one
  EXPECT_EQ(static_cast<short>(LOWORD(SendMessageW(ud, UDM_GETPOS, 0, 0))), 50);       // clamped
}

TEST_F(RangeFixture, AHeldArrowAcceleratesOnTheClock) {
  HWND ud = MakeControl(top, UPDOWN_CLASS, u"", 0, 23, 200, 20, 16, 40);
  SendMessageW(ud, UDM_SETRANGE32, 0, 100000);
  // Each entry pairs seconds held with a step size: 1 at first, 10 after one second, 100 after
  // three.
  UDACCEL accel[] = {{0, 1}, {1, 10}, {3, 100}};
  EXPECT_TRUE(SendMessageW(ud, UDM_SETACCEL, 3, reinterpret_cast<LPARAM>(accel)));
  UDACCEL back[3] = {};
  EXPECT_EQ(SendMessageW(ud, UDM_GETACCEL, 3, reinterpret_cast<LPARAM>(back)), 3);
  EXPECT_EQ(back[2].nInc, 100u);
  // An empty table is refused.
  EXPECT_FALSE(SendMessageW(ud, UDM_SETACCEL, 0, 0));
  Pump();
  Hold(ud, 8, 5);
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), 1);  // the press steps at once
  // then the held arrow repeats, with bigger steps as time goes on
  std::vector<int> steps;
  int last = 1;
  // 40 rounds of 100 ms hold the arrow for 4 seconds of clock time, past the last threshold at 3
  // seconds.
  for (int i = 0; i < 40; ++i) {
    qtclock::Advance(100);
    Pump();
    int now = static_cast<int>(SendMessageW(ud, UDM_GETPOS32, 0, 0));
    // Rounds without a repeat are left out, so the list holds only real step sizes.
    if (now != last) steps.push_back(now - last);
    last = now;
  }
  Let(ud, 8, 5);
  ASSERT_GE(steps.size(), 10u);
  EXPECT_EQ(steps.front(), 1);
  EXPECT_EQ(steps.back(), 100);
  EXPECT_NE(std::find(steps.begin(), steps.end(), 10), steps.end());
  // Sorted, with 1 in front, 10 somewhere and 100 at the back: the step size grew through all
  // entries and never fell back.
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  // released: no more steps
  int at = static_cast<int>(SendMessageW(ud, UDM_GETPOS32, 0, 0));
  qtclock::Advance(1000);
  Pump();
  EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, 0), at);
  EXPECT_EQ(Codes().back(), SB_ENDSCROLL);
}

TEST_F(RangeFixture, AProgressBarKeepsItsPositionInRangeAndPaintsItsShare) {
  HWND pb = MakeControl(top, PROGRESS_CLASS, u"", PBS_SMOOTH, 24, 20, 100, 202, 20);
  EXPECT_EQ(SendMessageW(pb, PBM_SETRANGE32, 0, 200), MAKELRESULT(0, 100));  // the old range
  PBRANGE r{};
  // TRUE makes the return value the low limit, here 0, while r receives both.
  EXPECT_EQ(SendMessageW(pb, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r)), 0);
  EXPECT_EQ(r.iHigh, 200);
  struct Case {
    UINT msg;
    WPARAM w;
    int wantOld, wantPos;
  } cases[] = {
      {PBM_SETPOS, 50, 0, 50},    {PBM_DELTAPOS, 25, 50, 75},  {PBM_SETPOS, 500, 75, 200},
      {PBM_SETPOS, static_cast<WPARAM>(-9), 200, 0}, {PBM_STEPIT, 0, 0, 10},
  };
  // Each row starts from the position the row before left, so their order matters. 500 is cut to
  // 200, -9 is raised to 0, and the last row adds the default step of 10.
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(pb, c.msg, c.w, 0), c.wantOld);
    EXPECT_EQ(SendMessageW(pb, PBM_GETPOS, 0, 0), c.wantPos);
  }
  EXPECT_EQ(SendMessageW(pb, PBM_SETSTEP, 60, 0), 10);
  for (int i = 0; i < 3; ++i) SendMessageW(pb, PBM_STEPIT, 0, 0);
  // Three steps of 60 from 10 make 190.
  EXPECT_EQ(SendMessageW(pb, PBM_GETPOS, 0, 0), 190);
  SendMessageW(pb, PBM_STEPIT, 0, 0);  // past the end: from the start again
  // 190 + 60 = 250 overshoots the limit of 200 by 50, and the bar goes on from there.
  EXPECT_EQ(SendMessageW(pb, PBM_GETPOS, 0, 0), 50);
  SendMessageW(pb, PBM_SETPOS, 100, 0);
  EXPECT_EQ(SendMessageW(pb, PBM_SETBARCOLOR, 0, RGB(0, 160, 0)), static_cast<LRESULT>(CLR_DEFAULT));
  SendMessageW(pb, PBM_SETBKCOLOR, 0, RGB(255, 255, 255));
  UpdateWindow(top);
  Pump();
  // half of the inside is bar, half background
  EXPECT_EQ(ClientPixel(pb, 20, 10), RGB(0, 160, 0));
  // Position 100 of 200 puts the edge near the middle of the 202 pixels; 98 and 104 sample either
  // side of it.
  EXPECT_EQ(ClientPixel(pb, 98, 10), RGB(0, 160, 0));
  EXPECT_EQ(ClientPixel(pb, 104, 10), RGB(255, 255, 255));
  EXPECT_EQ(ClientPixel(pb, 190, 10), RGB(255, 255, 255));
  // a step repaints only the strip that changed
  ValidateRect(top, nullptr);
  // Empties the update region, so that what is read below comes from the new position alone.
  ValidateRect(pb, nullptr);
  SendMessageW(pb, PBM_SETPOS, 120, 0);
  RECT dirty{};
  ASSERT_TRUE(GetUpdateRect(pb, &dirty, FALSE));
  // Going from 100 to 120 changes about x 101 to 121, at roughly one pixel per unit; the limits
  // leave a little room for the border.
  EXPECT_GE(dirty.left, 95);
  EXPECT_LE(dirty.right, 125);
}

TEST_F(RangeFixture, ASliderMovesByKeysPagesAndItsThumb) {
  HWND tb = MakeControl(top, TRACKBAR_CLASS, u"", TBS_AUTOTICKS | TBS_ENABLESELRANGE, 25, 20, 150, 300, 36);
  SendMessageW(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 50));
  SendMessageW(tb, TBM_SETTICFREQ, 10, 0);
  EXPECT_EQ(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 6);  // 0,10,...,50
  // The page size follows the range, a fifth of it: 50 / 5 = 10.
  EXPECT_EQ(SendMessageW(tb, TBM_GETPAGESIZE, 0, 0), 10);
  SendMessageW(tb, TBM_SETPOS, TRUE, 20);
  SendMessageW(tb, TBM_SETSEL, TRUE, MAKELPARAM(10, 30));
  SetFocus(tb);
  Pump();
  scrolls.clear();
  // From 20 the keys lead to 21, a page on to 31, then to 0 and to 50, each followed by its own
  // TB_ENDTRACK.
  Key(top, VK_RIGHT);
  Key(top, VK_NEXT);
  Key(top, VK_HOME);
  Key(top, VK_END);
  Pump();
  EXPECT_EQ(Codes(), (std::vector<int>{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK, TB_TOP, TB_ENDTRACK, TB_BOTTOM,
                                       TB_ENDTRACK}));
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(scrolls[0].msg, static_cast<UINT>(WM_HSCROLL));
  EXPECT_EQ(scrolls[0].from, tb);
  // a press on the channel pages towards the pointer, repeating until the thumb is there
  SendMessageW(tb, TBM_SETPOS, TRUE, 0);
  scrolls.clear();
  RECT thumb{};
  SendMessageW(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  int y = (thumb.top + thumb.bottom) / 2;
  Hold(tb, 230, y);
  // The press itself pages once, from 0 to 10, before any time has passed.
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 10);
  for (int i = 0; i < 10; ++i) {
    qtclock::Advance(400);
    Pump();
  }
  Let(tb, 230, y);
  int reached = static_cast<int>(SendMessageW(tb, TBM_GETPOS, 0, 0));
  // x 230 stands for a position somewhere below 40, so pages of 10 end at 30 or 40, depending on
  // the side where the thumb stops.
  EXPECT_GE(reached, 30);
  EXPECT_LE(reached, 40);
  ASSERT_GE(scrolls.size(), 3u);
  EXPECT_EQ(scrolls.front().code, TB_PAGEDOWN);
  EXPECT_EQ(scrolls.back().code, TB_ENDTRACK);
  // the thumb dragged: tracks, then its position
  scrolls.clear();
  SendMessageW(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  int x = (thumb.left + thumb.right) / 2;
  Hold(tb, x, y);
  QtInjectMouse(tb, WM_MOUSEMOVE, ScreenPoint(tb, x - 60, y));
  QtInjectMouse(tb, WM_MOUSEMOVE, ScreenPoint(tb, x - 120, y));
  Pump();
  Let(tb, x - 120, y);
  ASSERT_GE(scrolls.size(), 3u);
  EXPECT_EQ(scrolls.front().code, TB_THUMBTRACK);
  // The release sends the final position and then the end of tracking, so the position is the last
  // but one.
  EXPECT_EQ(scrolls[scrolls.size() - 2].code, TB_THUMBPOSITION);
  EXPECT_EQ(scrolls.back().code, TB_ENDTRACK);
  int dragged = static_cast<int>(SendMessageW(tb, TBM_GETPOS, 0, 0));
  EXPECT_EQ(scrolls[scrolls.size() - 2].pos, dragged);
  // 50 units share at most 300 pixels, 6 pixels each, so 120 pixels to the left are 20 units or
  // more.
  EXPECT_LT(dragged, reached - 15);
  // positions outside the range are clamped; manual tics
  SendMessageW(tb, TBM_SETPOS, TRUE, 999);
  EXPECT_EQ(SendMessageW(tb, TBM_GETPOS, 0, 0), 50);
  SendMessageW(tb, TBM_CLEARTICS, TRUE, 0);
  EXPECT_TRUE(SendMessageW(tb, TBM_SETTIC, 0, 25));
  EXPECT_FALSE(SendMessageW(tb, TBM_SETTIC, 0, 70));
  // The tics at both ends remain after clearing and are counted: 2 + the one at 25. The one at 70
  // lies outside 0 to 50 and was refused.
  EXPECT_EQ(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 3);
  // The index skips the tics at the ends, so 0 is the one set at 25.
  EXPECT_EQ(SendMessageW(tb, TBM_GETTIC, 0, 0), 25);
  EXPECT_EQ(SendMessageW(tb, TBM_GETTIC, 5, 0), -1);
}

TEST_F(RangeFixture, ASliderLetsItsParentDrawItsParts) {
  HWND tb = MakeControl(top, TRACKBAR_CLASS, u"", TBS_BOTH, 26, 20, 150, 300, 40);
  customDraw = [&](NMCUSTOMDRAW* cd) -> LRESULT {
    // Without these flags the control would send neither the item stages nor the one after
    // painting.
    if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == TBCD_THUMB) {
      HBRUSH b = CreateSolidBrush(RGB(200, 0, 0));
      FillRect(cd->hdc, &cd->rc, b);
      DeleteObject(b);
      // The thumb is already filled; default drawing would paint over it.
      return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
  };
  SendMessageW(tb, TBM_SETPOS, TRUE, 50);
  // Drops the stages of earlier painting, so the list below shows one pass.
  drawStages.clear();
  // RDW_UPDATENOW has the control painted before the call returns.
  RedrawWindow(tb, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  std::vector<std::pair<DWORD, DWORD_PTR>> stages;
  // The item number counts only in the item stages, so it is set to 0 for the others before
  // comparing.
  for (auto& s : drawStages) stages.emplace_back(s.dwDrawStage, s.dwDrawStage == CDDS_ITEMPREPAINT ? s.dwItemSpec : 0);
  EXPECT_EQ(stages, (std::vector<std::pair<DWORD, DWORD_PTR>>{{CDDS_PREPAINT, 0},
                                                              {CDDS_ITEMPREPAINT, TBCD_TICS},
                                                              {CDDS_ITEMPREPAINT, TBCD_CHANNEL},
                                                              {CDDS_ITEMPREPAINT, TBCD_THUMB},
                                                              {CDDS_POSTPAINT, 0}}));
  RECT thumb{};
  SendMessageW(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  EXPECT_EQ(ClientPixel(tb, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2), RGB(200, 0, 0));
  // Index 3 is the thumb, after the first stage, the tics and the channel.
  EXPECT_EQ(drawStages[3].hdr.hwndFrom, tb);
  EXPECT_EQ(drawStages[3].rc.left, thumb.left);
  // skipping everything leaves the parent's drawing alone
  customDraw = [&](NMCUSTOMDRAW* cd) -> LRESULT {
    if (cd->dwDrawStage == CDDS_PREPAINT) {
      FillRect(cd->hdc, &cd->rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
  };
  drawStages.clear();
  RedrawWindow(tb, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  // Skipping at the first stage ends the pass: no item stage and no stage after painting follow.
  EXPECT_EQ(drawStages.size(), 1u);
  // The position has not changed, so the thumb rectangle read earlier still marks the spot.
  EXPECT_EQ(ClientPixel(tb, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2), RGB(0, 0, 0));
}

TEST(AfxRangeControls, TheClassLibraryWrappersReachTheirControls) {
  qtclock::Advance(5000);
  WindowGuard guard;
  CWnd frame;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1), nullptr);
  ASSERT_TRUE(frame.CreateEx(0, cls, u"Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 360, 200, nullptr, nullptr));
  guard(frame.m_hWnd);
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 32), &frame, 1));
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS, CRect(0, 0, 16, 22),
                          &frame, 2));
  spin.SetBuddy(&edit);
  spin.SetRange32(0, 99999);
  // UDS_NOTHOUSANDS keeps the buddy's text at 12345 instead of 12,345.
  spin.SetPos32(12345);
  CString s;
  edit.GetWindowText(s);
  EXPECT_EQ(s, CString(u"12345"));
  EXPECT_EQ(spin.GetBuddy()->m_hWnd, edit.m_hWnd);
  // Starting from -1 shows that the wrapper really writes hi.
  int lo = -1, hi = -1;
  spin.GetRange32(lo, hi);
  EXPECT_EQ(hi, 99999);
  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 210, 70), &frame, 3));
  progress.SetRange32(0, 40);
  progress.SetStep(8);
  progress.StepIt();
  // A new bar starts at 0, so one step of 8 gives 8.
  EXPECT_EQ(progress.GetPos(), 8);
  progress.GetRange(lo, hi);
  EXPECT_EQ(hi, 40);
  CSliderCtrl slider;
  ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(10, 90, 210, 120), &frame, 4));
  slider.SetRange(10, 20, TRUE);
  slider.SetPos(15);
  EXPECT_EQ(slider.GetPos(), 15);
  EXPECT_EQ(slider.GetRangeMax(), 20);
  // Returns the previous line size, which is 1 by default.
  EXPECT_EQ(slider.SetLineSize(2), 1);
  EXPECT_EQ(slider.GetLineSize(), 2);
  // Destroys the child controls with the frame while their wrapper objects are still in scope.
  frame.DestroyWindow();
}
