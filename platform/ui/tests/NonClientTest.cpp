// The non-client area: the default frame, hit testing, the move and size
// loops the hit codes start, caption buttons and system commands,
// maximising and restoring.
#include "WindowTestSupport.h"

#include "Clock.h"

using namespace wintest;

namespace {

// A window whose whole client area answers one hit code.
void AnswerHitTest(HWND h, LRESULT code, POINT minTrack = {0, 0}, POINT maxTrack = {0, 0}) {
  // Captures by value, because the handler is kept after this call has returned. It replaces a
  // handler already set for the same window.
  Recorder::Get().handlers[h] = [=](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m == WM_NCHITTEST) {
      *r = code;
      return true;
    }
    // A zero minTrack.x means no limits, and the message is left unanswered. Otherwise both points
    // are written, so a caller that gives a minimum must give a maximum too.
    if (m == WM_GETMINMAXINFO && minTrack.x) {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
      mmi->ptMinTrackSize = minTrack;
      mmi->ptMaxTrackSize = maxTrack;
      return true;
    }
    return false;
  };
}

// Takes screen points. The whole gesture, release included, is queued before Pump() runs, so the
// move or size loop that the press starts finds its own end in the queue.
void Drag(HWND h, POINT from, POINT to) {
  QtInjectMouse(h, WM_MOUSEMOVE, from);
  QtInjectMouse(h, WM_LBUTTONDOWN, from);
  QtInjectMouse(h, WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
  QtInjectMouse(h, WM_MOUSEMOVE, to);
  QtInjectMouse(h, WM_LBUTTONUP, to);
  Pump();
}

}  // namespace

TEST(NonClient, DefaultFrameGivesHitCodesAndMatchesAdjustWindowRect) {
  WindowGuard guard;
  HWND top = guard(MakeTop(100, 100, 300, 200));
  RECT wr, cr;
  GetWindowRect(top, &wr);
  GetClientRect(top, &cr);
  // The client rectangle starts at 0, 0, so the adjusted one shares the window's size but not its
  // position. That is why only widths and heights are compared.
  RECT adj = cr;
  AdjustWindowRectEx(&adj, WS_OVERLAPPEDWINDOW, FALSE, 0);
  EXPECT_EQ(adj.right - adj.left, wr.right - wr.left);
  EXPECT_EQ(adj.bottom - adj.top, wr.bottom - wr.top);
  // Takes offsets from the window's top left corner and adds its position, because WM_NCHITTEST
  // carries screen coordinates.
  auto hit = [&](int x, int y) {
    return static_cast<int>(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(wr.left + x, wr.top + y)));
  };
  EXPECT_EQ(hit(150, 10), HTCAPTION);
  EXPECT_EQ(hit(1, 100), HTLEFT);
  // The last pixel inside a window of 300 by 200, as the right and bottom edges of a RECT are
  // exclusive.
  EXPECT_EQ(hit(299, 199), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(150, 1), HTTOP);
  EXPECT_EQ(hit(150, 100), HTCLIENT);
  // Comes to the offset 286, 12. The close button test below finds the button with the same sums.
  EXPECT_EQ(hit(300 - 4 - 2 - 8, 4 + 2 + 6), HTCLOSE);
  EXPECT_EQ(hit(400, 100), HTNOWHERE);
  // a thin-bordered pop-up has no sizing codes
  HWND pop = guard(MakeTop(500, 100, 100, 100, WS_POPUP | WS_BORDER | WS_VISIBLE));
  RECT pr;
  GetWindowRect(pop, &pr);
  EXPECT_EQ(SendMessageW(pop, WM_NCHITTEST, 0, MAKELPARAM(pr.left, pr.top + 50)), HTBORDER);
}

TEST(NonClient, CaptionHitCodeMovesTheWindowThroughTheMoveLoop) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200, WS_POPUP | WS_VISIBLE));
  AnswerHitTest(top, HTCAPTION);
  Pump();
  rec.Clear();
  // The pointer goes 40 right and 30 up, so the window's corner goes from 100, 100 to 140, 70 and
  // its size stays.
  Drag(top, POINT{150, 150}, POINT{190, 120});
  RECT wr;
  GetWindowRect(top, &wr);
  EXPECT_EQ(wr.left, 140);
  EXPECT_EQ(wr.top, 70);
  EXPECT_EQ(wr.right - wr.left, 300);
  EXPECT_EQ(rec.Count(top, WM_NCLBUTTONDOWN), 1);
  EXPECT_EQ(rec.Count(top, WM_ENTERSIZEMOVE), 1);
  EXPECT_EQ(rec.Count(top, WM_EXITSIZEMOVE), 1);
  EXPECT_GE(rec.Count(top, WM_MOVING), 1);
  EXPECT_GE(rec.Count(top, WM_MOVE), 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(NonClient, SizingHitCodeSizesTheWindowWithinItsMinMaxInfo) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200, WS_POPUP | WS_THICKFRAME | WS_VISIBLE));
  AnswerHitTest(top, HTBOTTOMRIGHT, POINT{150, 120}, POINT{350, 260});
  Pump();
  rec.Clear();
  // grow past the maximum
  Drag(top, POINT{390, 290}, POINT{490, 390});
  // The drag adds 100 each way and so asks for 400 by 300, which the maximum cuts to 350 by 260.
  RECT wr;
  GetWindowRect(top, &wr);
  EXPECT_EQ(wr.left, 100);
  EXPECT_EQ(wr.right - wr.left, 350);
  EXPECT_EQ(wr.bottom - wr.top, 260);
  EXPECT_GE(rec.Count(top, WM_SIZING), 1);
  auto sizes = rec.Of(top, WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  // shrink past the minimum
  qtclock::Advance(1000);
  // The bottom right corner is now at 450, 360, so the drag again starts 10 inside it. Going back
  // by 300 and 220 asks for 50 by 40, which the minimum raises to 150 by 120.
  Drag(top, POINT{440, 350}, POINT{140, 130});
  GetWindowRect(top, &wr);
  EXPECT_EQ(wr.right - wr.left, 150);
  EXPECT_EQ(wr.bottom - wr.top, 120);
  // Counts both drags, because the recorder is not cleared between them.
  EXPECT_EQ(rec.Count(top, WM_ENTERSIZEMOVE), 2);
}

TEST(NonClient, EscapeEndsTheMoveLoopWhereItStarted) {
  WindowGuard guard;
  HWND top = guard(MakeTop(100, 100, 300, 200, WS_POPUP | WS_VISIBLE));
  AnswerHitTest(top, HTCAPTION);
  SetFocus(top);
  Pump();
  // The press starts the loop and the move takes the window 20 each way, so without the Escape it
  // would stay at 120, 120. The release is queued behind the Escape and arrives when the loop is
  // already over.
  QtInjectMouse(top, WM_LBUTTONDOWN, POINT{150, 150});
  QtInjectMouse(top, WM_MOUSEMOVE, POINT{170, 170});
  QtInjectKey(top, VK_ESCAPE, TRUE);
  QtInjectKey(top, VK_ESCAPE, FALSE);
  QtInjectMouse(top, WM_LBUTTONUP, POINT{170, 170});
  Pump();
  RECT wr;
  GetWindowRect(top, &wr);
  EXPECT_EQ(wr.left, 100);
  EXPECT_EQ(wr.top, 100);
}

TEST(NonClient, CloseButtonClosesOnlyWhenReleasedOverIt) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200));
  Pump();
  RECT wr;
  GetWindowRect(top, &wr);
  // With the window's corner at 100, 100 and its right edge at 400, this is the point 386, 112.
  POINT close{wr.right - 4 - 2 - 8, wr.top + 4 + 2 + 6};
  ASSERT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE);
  // pressed, moved away, released: nothing
  QtInjectMouse(top, WM_MOUSEMOVE, close);
  QtInjectMouse(top, WM_LBUTTONDOWN, close);
  QtInjectMouse(top, WM_MOUSEMOVE, POINT{wr.left + 100, wr.top + 100});
  QtInjectMouse(top, WM_LBUTTONUP, POINT{wr.left + 100, wr.top + 100});
  Pump();
  EXPECT_TRUE(IsWindow(top));
  EXPECT_EQ(rec.Count(top, WM_CLOSE), 0);
  // Puts time between the two presses, so that the second is not taken for a double click.
  qtclock::Advance(1000);
  QtInjectMouse(top, WM_MOUSEMOVE, close);
  QtInjectMouse(top, WM_LBUTTONDOWN, close);
  QtInjectMouse(top, WM_LBUTTONUP, close);
  Pump();
  EXPECT_EQ(rec.Count(top, WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(top));
}

TEST(NonClient, MaximisingFillsTheWorkAreaAndRestoreBringsTheSizeBack) {
  WindowGuard guard;
  Recorder& rec = Recorder::Get();
  HWND top = guard(MakeTop(100, 100, 300, 200));
  Pump();
  rec.Clear();
  SendMessageW(top, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(top));
  RECT work, wr, cr;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(top, &wr);
  GetClientRect(top, &cr);
  int f = GetSystemMetrics(SM_CXFRAME);
  // A maximised window hangs over the work area by the width of its frame, which leaves its
  // borders outside.
  EXPECT_EQ(wr.left, work.left - f);
  EXPECT_EQ(wr.right, work.right + f);
  EXPECT_EQ(wr.bottom, work.bottom + f);
  auto sizes = rec.Of(top, WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  EXPECT_EQ(rec.Count(top, WM_GETMINMAXINFO), 1);
  // a maximised window does not size from its borders
  EXPECT_EQ(SendMessageW(top, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 1, wr.top + 100)), HTBORDER);
  rec.Clear();
  SendMessageW(top, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(top));
  GetWindowRect(top, &wr);
  EXPECT_EQ(wr.left, 100);
  EXPECT_EQ(wr.right - wr.left, 300);
  EXPECT_EQ(rec.Of(top, WM_SIZE).back().wParam, static_cast<WPARAM>(SIZE_RESTORED));
  // GetWindowPlacement needs the length member filled in before the call.
  WINDOWPLACEMENT wp{sizeof(wp)};
  SendMessageW(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(top));
  GetWindowPlacement(top, &wp);
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(wp.rcNormalPosition.left, 100);
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsIconic(top));

  // maximised, minimised and restored (maximised again): the restore size is
  // still the one it had before it was maximised, not the icon's
  SendMessageW(top, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  SendMessageW(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  // Only leads from the icon back to the maximised state. It takes the second SC_RESTORE below to
  // reach the normal rectangle.
  SendMessageW(top, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsZoomed(top));
  GetWindowPlacement(top, &wp);
  EXPECT_EQ(wp.rcNormalPosition.left, 100);
  EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 300);
  SendMessageW(top, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(top));
  GetWindowRect(top, &wr);
  EXPECT_EQ(wr.left, 100);
  EXPECT_EQ(wr.top, 100);
  EXPECT_EQ(wr.right - wr.left, 300);
  EXPECT_EQ(wr.bottom - wr.top, 200);
}

TEST(NonClient, DoubleClickOnTheCaptionMaximises) {
  WindowGuard guard;
  HWND top = guard(MakeTop(100, 100, 300, 200));
  Pump();
  RECT wr;
  GetWindowRect(top, &wr);
  POINT cap{wr.left + 60, wr.top + 10};
  // The clock is not advanced between the rounds and the point stays the same, so the second press
  // counts as a double click.
  for (int i = 0; i < 2; ++i) {
    QtInjectMouse(top, WM_MOUSEMOVE, cap);
    QtInjectMouse(top, WM_LBUTTONDOWN, cap);
    QtInjectMouse(top, WM_LBUTTONUP, cap);
  }
  Pump();
  EXPECT_TRUE(IsZoomed(top));
}

TEST(NonClient, FramePaintsTheCaptionInTheActiveColours) {
  WindowGuard guard;
  HWND top = guard(MakeTop(100, 100, 300, 200));
  Pump();
  ASSERT_EQ(GetActiveWindow(), top);
  COLORREF left = QtGetWindowPixel(top, 5, 10);
  EXPECT_EQ(left, GetSysColor(COLOR_ACTIVECAPTION));
  // The new window takes the activation from the first one, and Pump() gives the first the chance
  // to repaint its caption before the pixel is read again.
  HWND other = guard(MakeTop(500, 100, 100, 100));
  Pump();
  ASSERT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(QtGetWindowPixel(top, 5, 10), GetSysColor(COLOR_INACTIVECAPTION));
}
