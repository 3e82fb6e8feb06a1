// The non-client area and the default window procedure: the frame layout
// from the styles (borders, caption, caption buttons, window scroll bars),
// WM_NCCALCSIZE and WM_NCHITTEST, the classic frame painting, the system's
// answers to the non-client mouse messages (move and size loops, caption
// buttons, system commands), minimum and maximum sizes, and the rest of
// DefWindowProc.
#include "WindowInternal.h"
#include "DialogInternal.h"

#include "MenuInternal.h"

#include "LastError.h"

#include <algorithm>

namespace qtui {

namespace {

// DefWindowProcUi offers a message to DefPaintMessage first, then sends it to one of four group
// handlers or straight to qtbase::DefWindowProcCore. Geometry starts in FrameOf, which turns style
// bits into widths; DefaultNcCalc uses them to carve out the client area, and ComputeNcLayout
// combines them with the stored client rectangle for hit testing and painting alike, so a button
// is drawn where it is clicked. A press on the frame mostly becomes a WM_SYSCOMMAND sent back to
// the window, which may start a nested message loop in MoveSizeLoop or a menu. The window state
// (rect, client, ncActive, pressedButton) is copied or set under QTUI_LOCK, and the lock is
// released before messages are sent or anything is drawn.
struct Frame {
  int f = 0;     // border width
  int edge = 0;  // client or static edge
  int cap = 0;   // caption height
  bool tool = false;
};

// The widest matching border wins, so the tests run from thick frame to dialog frame to thin
// border. WS_CAPTION contains the WS_DLGFRAME bit, so a captioned window without WS_THICKFRAME
// gets the dialog frame width.
Frame FrameOf(DWORD style, DWORD ex) {
  Frame fr;
  if (style & WS_THICKFRAME) fr.f = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) fr.f = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER) fr.f = GetSystemMetrics(SM_CXBORDER);
  if (ex & WS_EX_CLIENTEDGE) fr.edge = GetSystemMetrics(SM_CXEDGE);
  else if (ex & WS_EX_STATICEDGE) fr.edge = GetSystemMetrics(SM_CXBORDER);
  fr.tool = (ex & WS_EX_TOOLWINDOW) != 0;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask keeps a
  // window with just one of them from gaining a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) fr.cap = GetSystemMetrics(fr.tool ? SM_CYSMCAPTION : SM_CYCAPTION);
  return fr;
}

// Supplies the wParam of WM_SIZE. WS_MINIMIZE is tested first, so a window carrying both state
// bits reports SIZE_MINIMIZED.
UINT SizeType(HWND h) {
  DWORD s = Style(h);
  return (s & WS_MINIMIZE) ? SIZE_MINIMIZED : (s & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

bool HasMinMax(DWORD style, bool tool) { return !tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)); }

// Paints at once through the window DC instead of waiting for WM_NCPAINT, so a pressed button or
// an activation change shows immediately. The window DC has its origin at the window's top left
// corner, which is what NcLayout coordinates are measured from.
void RedrawFrameNow(HWND h) {
  if (!IsWindowVisible(h)) return;
  HDC dc = GetWindowDC(h);
  PaintDefaultFrame(h, dc);
  ReleaseDC(h, dc);
}

// Takes a screen point and makes it window-relative, because the region and the layout rectangles
// are. The order of the tests decides overlaps: client first, then the sizing border, the caption
// and its buttons, the menu bar and the scroll bars.
int HitTest(HWND h, POINT pt) {
  RECT wr = WindowRectScreen(h);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  int x = pt.x - wr.left, y = pt.y - wr.top;
  int W = wr.right - wr.left, H = wr.bottom - wr.top;
  WinPtr st = State(h);
  if (st) {
    HRGN rgn;
    {
      QTUI_LOCK;
      rgn = st->windowRgn;
    }
    if (rgn && !PtInRegion(rgn, x, y)) return HTNOWHERE;
  }
  DWORD style = Style(h);
  // A minimized top-level window counts as caption all over, so a press anywhere on it starts a
  // move.
  if (IsTopLevel(h) && (style & WS_MINIMIZE)) return HTCAPTION;
  NcLayout L = ComputeNcLayout(h);
  POINT p{x, y};
  if (PtInRect(&L.client, p)) return HTCLIENT;
  if ((style & WS_THICKFRAME) && !(style & WS_MAXIMIZE)) {
    int f = L.frameX;
    // Corners reach further along the edge than the border is thick. With a frame of 4 and
    // SM_CXSIZE of 18, c is 22: the point (10, 2) gives HTTOPLEFT, while (100, 2) gives HTTOP.
    int c = GetSystemMetrics(SM_CXSIZE) + f;
    bool left = x < f, right = x >= W - f, top = y < f, bottom = y >= H - f;
    if (top) return x < c ? HTTOPLEFT : x >= W - c ? HTTOPRIGHT : HTTOP;
    if (bottom) return x < c ? HTBOTTOMLEFT : x >= W - c ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return y < c ? HTTOPLEFT : y >= H - c ? HTBOTTOMLEFT : HTLEFT;
    if (right) return y < c ? HTTOPRIGHT : y >= H - c ? HTBOTTOMRIGHT : HTRIGHT;
  } else if (x < L.frameX || x >= W - L.frameX || y < L.frameY || y >= H - L.frameY) {
    return HTBORDER;
  }
  if (L.caption && PtInRect(&L.captionRect, p)) {
    // An empty rectangle contains no point, so a button the layout left out falls through to
    // HTCAPTION.
    if (PtInRect(&L.closeBtn, p)) return HTCLOSE;
    if (PtInRect(&L.maxBtn, p)) return HTMAXBUTTON;
    if (PtInRect(&L.minBtn, p)) return HTMINBUTTON;
    if (PtInRect(&L.sysMenu, p)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (qtmenu::BarMenu(h)) {
    RECT bar = qtmenu::BarRect(h);
    if (PtInRect(&bar, p)) return HTMENU;
  }
  // With a thick frame the corner between the scroll bars acts as a sizing corner. HTGROWBOX lies
  // outside the HTLEFT to HTBOTTOMRIGHT range, so the default button-down handling does nothing
  // with it.
  if (PtInRect(&L.sizeGrip, p)) return (style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTGROWBOX;
  if (PtInRect(&L.vscroll, p)) return HTVSCROLL;
  if (PtInRect(&L.hscroll, p)) return HTHSCROLL;
  // Reached for what no other rectangle claims, such as the client edge between the border and the
  // client area.
  return HTBORDER;
}

// The command depends on the state at the time of the call: the maximize button restores a zoomed
// window and the minimize button restores an iconic one.
UINT ButtonCommand(HWND h, int hit) {
  switch (hit) {
    case HTCLOSE: return SC_CLOSE;
    case HTMAXBUTTON: return IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE;
    case HTMINBUTTON: return IsIconic(h) ? SC_RESTORE : SC_MINIMIZE;
    default: return 0;
  }
}

// The layout shows both the minimize and maximize buttons when either style is set, so a button
// can be visible yet disabled. Painting greys it by this test and TrackCaptionButton refuses to
// press it.
bool ButtonEnabled(HWND h, int hit) {
  DWORD style = Style(h);
  if (hit == HTCLOSE) return !(GetClassLongPtrW(h, GCL_STYLE) & CS_NOCLOSE);
  if (hit == HTMAXBUTTON) return (style & WS_MAXIMIZEBOX) != 0;
  if (hit == HTMINBUTTON) return (style & WS_MINIMIZEBOX) != 0;
  return false;
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

// Presses a caption button: follows the mouse until the button goes up;
// the command runs when it goes up over the button.
void TrackCaptionButton(HWND h, int hit, LPARAM lp) {
  if (!ButtonEnabled(h, hit)) return;
  WinPtr st = State(h);
  if (!st) return;
  // Redraws just when the value changes, so moving the mouse within the button does not flicker.
  // The inner block ends the lock before the redraw, since PaintDefaultFrame takes the lock itself
  // to read pressedButton.
  auto setPressed = [&](int v) {
    bool changed;
    {
      QTUI_LOCK;
      changed = st->pressedButton != v;
      st->pressedButton = v;
    }
    if (changed) RedrawFrameNow(h);
  };
  setPressed(hit);
  SetCapture(h);
  bool inside = true;
  POINT last{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  MSG m;
  for (;;) {
    // GetMessageW returns 0 for WM_QUIT. The quit is posted again with its exit code so that the
    // outer message loop sees it too, and the button's command is dropped.
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      inside = false;
      break;
    }
    if (CallMsgFilterW(&m, MSGF_USER)) continue;
    // Losing the capture or the window ends the press without a command.
    if (GetCapture() != h || !IsWindow(h)) {
      inside = false;
      break;
    }
    if (IsMouseMessage(m.message)) {
      last = m.pt;
      // The button-up message is hit tested before the loop ends, so releasing outside the button
      // leaves inside false. Dragging off merely lifts the button; coming back presses it again.
      inside = HitTest(h, m.pt) == hit;
      setPressed(inside ? hit : 0);
      if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
      continue;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      inside = false;
      break;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  ReleaseCapture();
  // Messages dispatched by the loop, or the capture release, may have destroyed the window.
  if (!IsWindow(h)) return;
  // The button is drawn raised before the command is sent, because the command may close the
  // window or run a long time.
  setPressed(0);
  if (inside)
    SendWithHooks(h, WM_SYSCOMMAND, ButtonCommand(h, hit), MAKELPARAM(static_cast<WORD>(last.x), static_cast<WORD>(last.y)));
}

// SetWindowPosCore is given screen coordinates for a top-level window and parent client
// coordinates for a child. With the parent's client origin at screen (100, 80), a child at screen
// (150, 100) becomes (50, 20).
RECT ToParentCoords(HWND h, RECT screen) {
  if (IsTopLevel(h)) return screen;
  HWND p = GetParent(h);
  POINT o{0, 0};
  ClientToScreen(p, &o);
  OffsetRect(&screen, -o.x, -o.y);
  return screen;
}

// The move and size loop of SC_MOVE and SC_SIZE: driven by the mouse, or
// by the keyboard (the arrows move the pointer 8 pixels; for a size started
// from the keyboard the first arrow picks the edge), Enter keeps the
// rectangle, Escape puts the window back.
void MoveSizeLoop(HWND h, WPARAM cmd, LPARAM lp) {
  const bool moving = (cmd & 0xFFF0) == SC_MOVE;
  // The low four bits of SC_SIZE hold the WMSZ_ edge; 0 means the size was started from the
  // keyboard and no edge is chosen yet. For a move the low bits are ignored, since SC_MOVE may
  // arrive combined with HTCAPTION.
  int edge = moving ? 0 : static_cast<int>(cmd & 0x000F);
  DWORD style = Style(h);
  // a window that answers a sizing hit code is sized even without a
  // thick frame (skinned and borderless windows do so)
  if (style & WS_MAXIMIZE) return;
  // A nonzero answer from the CBT hook vetoes the operation. It is asked before the capture and
  // WM_ENTERSIZEMOVE, so there is nothing to undo.
  if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_MOVESIZE, reinterpret_cast<WPARAM>(h), 0)) return;
  POINT start{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  // A zero lParam means no mouse position came with the command, so the loop measures from the
  // current cursor.
  if (!lp) GetCursorPos(&start);
  POINT keyPos = start;  // where the keyboard has taken the pointer
  RECT orig = WindowRectScreen(h);
  MINMAXINFO mmi{};
  QueryMinMax(h, &mmi);
  SetCapture(h);
  SendWithHooks(h, WM_ENTERSIZEMOVE, 0, 0);
  bool cancel = false;
  RECT cur = orig;
  // the rectangle for the pointer dx, dy away from where the loop began
  auto track = [&](int dx, int dy) {
    // Each step starts from the original rectangle plus the total offset, not from the last step.
    // Clamping, or a window editing the rectangle in WM_MOVING or WM_SIZING, therefore does not
    // add up over the drag.
    RECT r = orig;
    if (moving) {
      OffsetRect(&r, dx, dy);
    } else {
      bool l = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
      bool ri = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
      bool t = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
      bool b = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
      if (l) r.left += dx;
      if (ri) r.right += dx;
      if (t) r.top += dy;
      if (b) r.bottom += dy;
      // std::clamp needs its lower bound not to exceed the upper one, and the window can fill in
      // any limits through WM_GETMINMAXINFO. With a minimum of 112 and a maximum of 50 the upper
      // bound is raised to 112.
      int w = std::clamp<int>(r.right - r.left, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
      int hh = std::clamp<int>(r.bottom - r.top, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
      // The clamped size is laid off from the edge that is not being dragged. With left 100 and
      // right 400, dragging the left edge by 250 leaves 50; a minimum of 112 gives left 288, and
      // right stays at 400. Without this the window would be pushed along once it hit its limit.
      if (l) r.left = r.right - w;
      else r.right = r.left + w;
      if (t) r.top = r.bottom - hh;
      else r.bottom = r.top + hh;
    }
    // The window may alter r while handling this message, and the altered rectangle is what gets
    // applied below.
    SendWithHooks(h, moving ? WM_MOVING : WM_SIZING, moving ? 0 : static_cast<WPARAM>(edge),
                  reinterpret_cast<LPARAM>(&r));
    // The handler may have destroyed the window; false makes the caller leave the loop.
    if (!IsWindow(h)) return false;
    // cur is the last rectangle applied, so a step that changes nothing causes no repositioning.
    if (!EqualRect(&r, &cur)) {
      RECT pr = ToParentCoords(h, r);
      SetWindowPosCore(h, nullptr, pr.left, pr.top, pr.right - pr.left, pr.bottom - pr.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
      cur = r;
    }
    return true;
  };
  MSG m;
  for (;;) {
    // On WM_QUIT cancel stays false, so the window keeps the rectangle it has reached and the quit
    // is passed on.
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (CallMsgFilterW(&m, moving ? MSGF_MOVE : MSGF_SIZE)) continue;
    if (!IsWindow(h) || GetCapture() != h) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      if (!track(m.pt.x - start.x, m.pt.y - start.y)) break;
      continue;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
    // Other mouse messages are swallowed, so clicks and wheel turns during the drag reach no
    // window.
    if (IsMouseMessage(m.message)) continue;
    if (m.message == WM_KEYDOWN && (m.wParam == VK_ESCAPE || m.wParam == VK_RETURN)) {
      cancel = m.wParam == VK_ESCAPE;
      break;
    }
    if (m.message == WM_KEYDOWN &&
        (m.wParam == VK_LEFT || m.wParam == VK_RIGHT || m.wParam == VK_UP || m.wParam == VK_DOWN)) {
      // Until an edge is chosen an arrow has nothing to move. Later arrows shift that edge, and
      // perpendicular ones have no effect: with WMSZ_LEFT chosen, Up changes dy, which no flag
      // uses.
      if (!moving && edge == 0) {
        edge = m.wParam == VK_LEFT ? WMSZ_LEFT : m.wParam == VK_RIGHT ? WMSZ_RIGHT : m.wParam == VK_UP ? WMSZ_TOP : WMSZ_BOTTOM;
        continue;  // the first arrow only picks the edge
      }
      // keyPos adds up over key presses while the real cursor stays put: two presses of Right give
      // dx 16, measured from the original rectangle.
      const int step = 8;
      if (m.wParam == VK_LEFT) keyPos.x -= step;
      if (m.wParam == VK_RIGHT) keyPos.x += step;
      if (m.wParam == VK_UP) keyPos.y -= step;
      if (m.wParam == VK_DOWN) keyPos.y += step;
      if (!track(keyPos.x - start.x, keyPos.y - start.y)) break;
      continue;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  // Escape restores both position and size, hence no SWP_NOSIZE even for a move. It happens before
  // WM_EXITSIZEMOVE, so the window sees its final rectangle by then.
  if (IsWindow(h) && cancel) {
    RECT pr = ToParentCoords(h, orig);
    SetWindowPosCore(h, nullptr, pr.left, pr.top, pr.right - pr.left, pr.bottom - pr.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // If the loop ended because another window took the capture, that window must keep it.
  if (GetCapture() == h) ReleaseCapture();
  if (IsWindow(h)) SendWithHooks(h, WM_EXITSIZEMOVE, 0, 0);
}

// Sets the text and background colours on the control's DC and returns the matching brush. The
// brushes come from GetSysColorBrush and belong to the system, so the receiver must not delete
// them.
LRESULT CtlColor(HWND, UINT msg, WPARAM wParam) {
  HDC dc = reinterpret_cast<HDC>(wParam);
  int bk = COLOR_3DFACE;
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) bk = COLOR_WINDOW;
  if (msg == WM_CTLCOLORSCROLLBAR) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(bk));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(bk));
}

// screenPt packs screen coordinates; -1 says that the menu was asked for from the keyboard and has
// no position.
void SendContextMenu(HWND h, LPARAM screenPt) {
  SendWithHooks(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), screenPt);
}

// True while Alt has gone down and no other key has followed. WM_SYSKEYDOWN sets it afresh for
// each key, WM_SYSCHAR clears it, and WM_SYSKEYUP acts on it. Kept per thread, as keyboard
// messages are.
thread_local bool t_altAlone = false;

// Does nothing without a system menu or while a menu loop is running. The items are updated just
// before display so that they match the window's present state.
void ShowSystemMenuAt(HWND h, POINT screen) {
  HMENU sys = qtmenu::SystemMenuOf(h, true);
  if (!sys || qtmenu::InMenuLoop()) return;
  qtmenu::UpdateSystemMenu(h, sys);
  TrackPopupMenu(sys, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, h, nullptr);
}

// SC_KEYMENU goes to the top-level window.
void KeyMenu(HWND h, UINT ch) {
  HWND top = GetAncestor(h, GA_ROOT);
  SendWithHooks(top ? top : h, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch));
}

// SC_KEYMENU (lParam: the character, 0 for Alt or F10; ' ' the system menu)
// and SC_MOUSEMENU (the hit code in the low bits).
void MenuCommand(HWND h, WPARAM cmd, LPARAM lParam) {
  // Keeps menu loops from nesting, and leaves child windows without menu commands.
  if (qtmenu::InMenuLoop() || (Style(h) & WS_CHILD)) return;
  HMENU bar = qtmenu::BarMenu(h);
  const bool sysMenu = (Style(h) & WS_SYSMENU) != 0;
  if ((cmd & 0xFFF0) == SC_MOUSEMENU) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The hit code fits in the low four bits: HTSYSMENU is 3 and HTMENU is 5.
    if ((cmd & 0x000F) == HTSYSMENU) {
      if (!sysMenu) return;
      HMENU sys = qtmenu::SystemMenuOf(h, true);
      qtmenu::UpdateSystemMenu(h, sys);
      NcLayout L = ComputeNcLayout(h);
      RECT w = WindowRectScreen(h);
      // The menu drops from the lower left corner of the caption icon. The layout is
      // window-relative, so the window's screen origin is added.
      qtmenu::TrackMenuBar(h, nullptr, true, 0, 0, POINT{w.left + L.sysMenu.left, w.top + L.sysMenu.bottom});
      return;
    }
    int item = qtmenu::BarItemFromPoint(h, pt);
    if (bar && item >= 0) qtmenu::TrackMenuBar(h, bar, false, 0, item, pt);
    return;
  }
  if (lParam == ' ') {
    if (!sysMenu) return;
    qtmenu::UpdateSystemMenu(h, qtmenu::SystemMenuOf(h, true));
    qtmenu::TrackMenuBar(h, nullptr, true, 0, -1, POINT{0, 0});
    return;
  }
  // A window without a menu bar beeps for Alt with a character, but stays silent for Alt or F10
  // alone, where lParam is 0.
  if (bar) qtmenu::TrackMenuBar(h, bar, false, static_cast<UINT>(lParam), -1, POINT{0, 0});
  else if (lParam) MessageBeep(0);
}

}  // namespace

// Rectangles are relative to the window's top left corner. The client rectangle is the stored one,
// not worked out again, so the layout follows whatever the window's own WM_NCCALCSIZE answer left
// there. Without window state the default layout is returned; parts the window lacks stay empty,
// which callers test with IsRectEmpty.
NcLayout ComputeNcLayout(HWND h) {
  NcLayout L;
  WinPtr st = State(h);
  if (!st) return L;
  RECT rect, client;
  {
    QTUI_LOCK;
    // Both rectangles are copied under one lock so that they belong to the same placement.
    rect = st->rect;
    client = st->client;
  }
  int W = rect.right - rect.left;
  DWORD style = Style(h), ex = ExStyle(h);
  Frame fr = FrameOf(style, ex);
  L.frameX = L.frameY = fr.f;
  L.caption = fr.cap > 0;
  L.captionH = fr.cap;
  L.toolWindow = fr.tool;
  L.client = client;
  if (L.caption) {
    L.captionRect = RECT{fr.f, fr.f, W - fr.f, fr.f + fr.cap};
    if (style & WS_SYSMENU) {
      // Buttons are laid out from the right. With a width of 300, a frame of 4 and a caption of
      // 19, bh is 14 and bw 16: close spans x 278 to 294, maximize 260 to 276, minimize 244 to
      // 260, and y runs from 6 to 20. Minimize and maximize touch, while close stands 2 pixels
      // apart.
      int bh = fr.cap - 5, bw = bh + 2;
      if (fr.tool) bw = bh = fr.cap - 4;
      int top = fr.f + 2;
      L.closeBtn = RECT{W - fr.f - 2 - bw, top, W - fr.f - 2, top + bh};
      if (HasMinMax(style, fr.tool)) {
        L.maxBtn = RECT{L.closeBtn.left - 2 - bw, top, L.closeBtn.left - 2, top + bh};
        L.minBtn = RECT{L.maxBtn.left - bw, top, L.maxBtn.left, top + bh};
      }
      if (!fr.tool) L.sysMenu = RECT{fr.f + 1, fr.f + 1, fr.f + 1 + fr.cap - 2, fr.f + fr.cap - 1};
    }
  }
  int sb = GetSystemMetrics(SM_CXVSCROLL), sbh = GetSystemMetrics(SM_CYHSCROLL);
  // The scroll bars lie just outside the client rectangle, in the strips DefaultNcCalc takes off
  // the right and bottom. With both bars the square where they meet belongs to neither and becomes
  // sizeGrip.
  if (style & WS_VSCROLL) L.vscroll = RECT{client.right, client.top, client.right + sb, client.bottom};
  if (style & WS_HSCROLL) L.hscroll = RECT{client.left, client.bottom, client.right, client.bottom + sbh};
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
    L.sizeGrip = RECT{client.right, client.bottom, client.right + sb, client.bottom + sbh};
  return L;
}

// Shrinks a window rectangle to its client rectangle in place, in whatever coordinates it is
// given. With a frame of 4, an edge of 2 and a caption of 19, (0, 0, 300, 200) becomes (6, 25,
// 294, 194); a 17 pixel vertical bar then moves right to 277. The menu bar is not included;
// OnFrame takes it off afterwards.
void DefaultNcCalc(DWORD style, DWORD exStyle, RECT* rc) {
  Frame fr = FrameOf(style, exStyle);
  int in = fr.f + fr.edge;
  rc->left += in;
  rc->right -= in;
  rc->top += in + fr.cap;
  rc->bottom -= in;
  if (style & WS_VSCROLL) rc->right -= GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) rc->bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client area instead of an inverted one.
  if (rc->right < rc->left) rc->right = rc->left;
  if (rc->bottom < rc->top) rc->bottom = rc->top;
}

// Expects a window DC. The state is copied under the lock first and the drawing runs without it.
void PaintDefaultFrame(HWND h, HDC dc) {
  WinPtr st = State(h);
  if (!st || !dc) return;
  RECT rect;
  bool active;
  int pressed;
  {
    QTUI_LOCK;
    rect = st->rect;
    active = st->ncActive;
    pressed = st->pressedButton;
  }
  int W = rect.right - rect.left, H = rect.bottom - rect.top;
  DWORD style = Style(h), ex = ExStyle(h);
  Frame fr = FrameOf(style, ex);
  NcLayout L = ComputeNcLayout(h);
  int saved = SaveDC(dc);
  // Keeps the frame drawing off the client area. RestoreDC at the end undoes this clip along with
  // the text colour and background mode.
  ExcludeClipRect(dc, L.client.left, L.client.top, L.client.right, L.client.bottom);
  RECT r{0, 0, W, H};
  if (style & WS_THICKFRAME) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    RECT inner = r;
    // The raised edge takes up 2 pixels and BF_ADJUST has already shrunk r past them, so the rings
    // start at 2. A frame of 4 gets two rings.
    for (int i = 2; i < fr.f; ++i) {
      FrameRect(dc, &inner, GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
      InflateRect(&inner, -1, -1);
    }
    r = inner;
  } else if (fr.f >= 3) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    for (int i = 2; i < fr.f; ++i) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
      InflateRect(&r, -1, -1);
    }
  } else if (fr.f == 1) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (L.caption) {
    RECT c = L.captionRect;
    COLORREF c1 = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF c2 = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    // TRIVERTEX colours have 16 bits per channel, so each byte moves to the high half: 0x80
    // becomes 0x8000. The gradient stops one row above the caption's bottom, where the line below
    // is drawn.
    TRIVERTEX v[2] = {{c.left, c.top, static_cast<COLOR16>(GetRValue(c1) << 8), static_cast<COLOR16>(GetGValue(c1) << 8),
                       static_cast<COLOR16>(GetBValue(c1) << 8), 0},
                      {c.right, c.bottom - 1, static_cast<COLOR16>(GetRValue(c2) << 8),
                       static_cast<COLOR16>(GetGValue(c2) << 8), static_cast<COLOR16>(GetBValue(c2) << 8), 0}};
    GRADIENT_RECT gr{0, 1};
    GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
    RECT line{c.left, c.bottom - 1, c.right, c.bottom};
    FillRect(dc, &line, GetSysColorBrush(COLOR_3DFACE));
    // title
    NONCLIENTMETRICSW ncm{};
    // SystemParametersInfoW checks cbSize, so it has to be set before the call.
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    HFONT font = CreateFontIndirectW(fr.tool ? &ncm.lfSmCaptionFont : &ncm.lfCaptionFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    int right = c.right - 2;
    // The title ends 2 pixels before the leftmost button. When there is a minimize button it is
    // the leftmost one; otherwise close is.
    if (!IsRectEmpty(&L.minBtn)) right = L.minBtn.left - 2;
    else if (!IsRectEmpty(&L.closeBtn)) right = L.closeBtn.left - 2;
    RECT tr{c.left + 3, c.top, right, c.bottom - 1};
    if (!IsRectEmpty(&L.sysMenu)) {
      // The small class icon is preferred and the large one is scaled down when it is missing.
      // With neither, the title starts at the left of the caption.
      HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICONSM));
      if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICON));
      if (icon) {
        int s = fr.cap - 3;
        DrawIconEx(dc, L.sysMenu.left + 1, L.sysMenu.top + 1, icon, s - 1, s - 1, 0, nullptr, DI_NORMAL);
        tr.left = L.sysMenu.right + 2;
      }
    }
    WCHAR title[512];
    int n = GetWindowTextW(h, title, 512);
    DrawTextW(dc, title, n, &tr, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
    // The font is created for each paint and must be deselected before DeleteObject can free it.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    // buttons
    auto button = [&](RECT b, UINT kind, int hit) {
      if (IsRectEmpty(&b)) return;
      UINT state = kind | (pressed == hit ? DFCS_PUSHED : 0) | (ButtonEnabled(h, hit) ? 0 : DFCS_INACTIVE);
      DrawFrameControl(dc, &b, DFC_CAPTION, state);
    };
    button(L.closeBtn, DFCS_CAPTIONCLOSE, HTCLOSE);
    button(L.maxBtn, (style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX, HTMAXBUTTON);
    button(L.minBtn, (style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN, HTMINBUTTON);
  }
  qtmenu::PaintBar(h, dc);
  // client edge
  if (ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
    // The edge surrounds the client area together with its scroll bars, so the rectangle grows by
    // the bars first and then by the edge width.
    RECT e = L.client;
    if (style & WS_VSCROLL) e.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) e.bottom += GetSystemMetrics(SM_CYHSCROLL);
    InflateRect(&e, fr.edge, fr.edge);
    DrawEdge(dc, &e, (ex & WS_EX_CLIENTEDGE) ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
  }
  // window scroll bars
  if (!IsRectEmpty(&L.vscroll)) PaintWindowScrollBar(h, dc, true);
  if (!IsRectEmpty(&L.hscroll)) PaintWindowScrollBar(h, dc, false);
  if (!IsRectEmpty(&L.sizeGrip)) FillRect(dc, &L.sizeGrip, GetSysColorBrush(COLOR_3DFACE));
  RestoreDC(dc, saved);
}

// Fills in the default limits and then lets the window change them through WM_GETMINMAXINFO. The
// result is whatever the window left there, so callers must not assume the maximum is at least the
// minimum.
void QueryMinMax(HWND h, MINMAXINFO* mmi) {
  DWORD style = Style(h), ex = ExStyle(h);
  Frame fr = FrameOf(style, ex);
  RECT work{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT base = work;
  // A window without a full caption is maximized over the whole screen, one with a caption over
  // the work area. For a child the next step replaces both with the parent's client area.
  if ((style & WS_CAPTION) != WS_CAPTION) base = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (!IsTopLevel(h)) {
    RECT pc{0, 0, 0, 0};
    GetClientRect(GetParent(h), &pc);
    base = pc;
  }
  int f = fr.f + fr.edge;
  *mmi = MINMAXINFO{};
  // The maximized window is larger than its area by the frame on each side, so the frame falls
  // outside it. With a 1920 by 1040 area and f of 4 the size is 1928 by 1048 at (-4, -4).
  mmi->ptMaxSize = POINT{(base.right - base.left) + 2 * f, (base.bottom - base.top) + 2 * f};
  mmi->ptMaxPosition = POINT{-f, -f};
  mmi->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendWithHooks(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
}

// ptMaxPosition is relative to the area being filled, so the work area's origin is added for
// captioned top-level windows. With a work area starting at y 30 and a position of -4 the top is
// 26. For a child the result is in parent client coordinates.
void GetMaximizedRect(HWND h, RECT* rc, MINMAXINFO* mmi) {
  QueryMinMax(h, mmi);
  POINT off{0, 0};
  if (IsTopLevel(h) && (Style(h) & WS_CAPTION) == WS_CAPTION) {
    RECT work{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    off = POINT{work.left, work.top};
  }
  *rc = RECT{mmi->ptMaxPosition.x + off.x, mmi->ptMaxPosition.y + off.y, mmi->ptMaxPosition.x + off.x + mmi->ptMaxSize.x,
             mmi->ptMaxPosition.y + off.y + mmi->ptMaxSize.y};
}

namespace {

// The frame: its size, hit test, painting, activation and the caption's text.
LRESULT OnFrame(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  switch (msg) {
    case WM_NCCALCSIZE: {
      if (!State(h)) return 0;
      // With a true wParam, lParam points to NCCALCSIZE_PARAMS and rgrc[0] is the proposed window
      // rectangle; otherwise it is a plain RECT. Either way the client rectangle is written back
      // in place.
      RECT* rc = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      if (!rc) return 0;
      // Taken before DefaultNcCalc shrinks the rectangle, because the menu bar spans the window
      // between its borders, including the part above the scroll bar and client edge.
      const int width = rc->right - rc->left;
      DefaultNcCalc(Style(h), ExStyle(h), rc);
      if (HMENU bar = qtmenu::BarMenu(h)) {
        // the menu bar sits under the caption, above the client edge
        int f = FrameOf(Style(h), ExStyle(h)).f;
        int barH = qtmenu::LayoutBar(h, bar, width - 2 * f);
        // A bar taller than the remaining space leaves the client area empty rather than inverted.
        rc->top = std::min<LONG>(rc->top + barH, rc->bottom);
      }
      return 0;
    }
    case WM_NCHITTEST:
      if (!State(h)) return HTNOWHERE;
      return HitTest(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: {
      if (!State(h)) return 0;
      NcLayout L = ComputeNcLayout(h);
      RECT w = WindowRectScreen(h);
      // When the client area covers the whole window there is no frame to draw.
      if (L.client.left == 0 && L.client.top == 0 && L.client.right == w.right - w.left &&
          L.client.bottom == w.bottom - w.top)
        return 0;
      RedrawFrameNow(h);
      return 0;
    }
    case WM_NCACTIVATE: {
      // The lock lasts for this block alone, so it is free again when RedrawFrameNow paints with
      // the new ncActive.
      if (WinPtr st = State(h)) {
        QTUI_LOCK;
        st->ncActive = wParam != 0;
      }
      if ((Style(h) & WS_CAPTION) == WS_CAPTION) RedrawFrameNow(h);
      return TRUE;
    }
    case WM_SETTEXT: {
      // The text is stored first, since painting the caption reads it back with GetWindowTextW.
      r = qtbase::DefWindowProcCore(h, msg, wParam, lParam);
      if (!(Style(h) & WS_CHILD)) TitleSurfaceWindow(h);
      if ((Style(h) & WS_CAPTION) == WS_CAPTION && IsWindowVisible(h))
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
      return r;
    }
  }
  return qtbase::DefWindowProcCore(h, msg, wParam, lParam);
}

// Clicks on the frame and the context menus.
LRESULT OnFrameMouseAndMenus(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool child = (Style(h) & WS_CHILD) != 0;
  switch (msg) {
    case WM_NCLBUTTONDOWN: {
      int hit = static_cast<int>(wParam);
      if (hit == HTCAPTION) {
        SendWithHooks(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        // The HT codes from HTLEFT (10) to HTBOTTOMRIGHT (17) run in the same order as the WMSZ_
        // edges 1 to 8, so a subtraction converts them. HTBOTTOMRIGHT gives 17 - 10 + 1 = 8,
        // WMSZ_BOTTOMRIGHT, which MoveSizeLoop reads from the low bits.
        SendWithHooks(h, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT), lParam);
      } else if (hit == HTCLOSE || hit == HTMAXBUTTON || hit == HTMINBUTTON) {
        TrackCaptionButton(h, hit, lParam);
      } else if (hit == HTMENU || hit == HTSYSMENU) {
        SendWithHooks(h, WM_SYSCOMMAND, SC_MOUSEMENU + static_cast<WPARAM>(hit), lParam);
      } else if (hit == HTVSCROLL || hit == HTHSCROLL) {
        TrackWindowScrollBar(h, hit, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      return 0;
    }
    case WM_NCLBUTTONDBLCLK: {
      int hit = static_cast<int>(wParam);
      // The second of two quick presses arrives as a double click. Treating it as a press keeps
      // fast clicking on a scroll arrow from losing every other click.
      if (hit == HTVSCROLL || hit == HTHSCROLL) {
        TrackWindowScrollBar(h, hit, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      if (hit == HTCAPTION && (Style(h) & WS_MAXIMIZEBOX))
        SendWithHooks(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      else if (hit == HTSYSMENU && (Style(h) & WS_SYSMENU) && !(GetClassLongPtrW(h, GCL_STYLE) & CS_NOCLOSE))
        SendWithHooks(h, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    }
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(h, &pt);
      // The casts keep the low 16 bits of each coordinate, so a negative one survives: -5 is
      // packed as 0xFFFB and GET_X_LPARAM reads -5 again.
      SendContextMenu(h, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
      return 0;
    }
    case WM_NCRBUTTONUP:
      if (wParam != HTCAPTION && wParam != HTSYSMENU) SendContextMenu(h, lParam);
      else if (Style(h) & WS_SYSMENU) ShowSystemMenuAt(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CONTEXTMENU:
      // The message climbs from child to parent until a window handles it. wParam is passed
      // unchanged, so the handler still learns which window was clicked.
      if (child) {
        HWND p = GetParent(h);
        if (p) SendWithHooks(p, WM_CONTEXTMENU, wParam, lParam);
      }
      return 0;
  }
  return qtbase::DefWindowProcCore(h, msg, wParam, lParam);
}

// Alt and F10 keys, the menu key and the system commands.
LRESULT OnSystemKeysAndCommands(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SYSKEYDOWN:
      // Bit 30 of lParam is set when the key was already down. An auto-repeated Alt therefore
      // clears the flag, and holding Alt for a while does not open the menu on release.
      t_altAlone = wParam == VK_MENU && !(lParam & (1 << 30));
      // Bit 29 says Alt is held. The close command is posted, not sent, so the key message
      // finishes before the window may be destroyed.
      if (wParam == VK_F4 && (lParam & (1 << 29)) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        HWND top = GetAncestor(h, GA_ROOT);
        PostMessageW(top ? top : h, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        SendContextMenu(h, static_cast<LPARAM>(-1));
      } else if (wParam == VK_F10) {
        KeyMenu(h, 0);
      }
      return 0;
    case WM_SYSKEYUP:
      // Alt pressed and released alone opens the menu bar
      if (wParam == VK_MENU && t_altAlone) {
        t_altAlone = false;
        KeyMenu(h, 0);
      }
      return 0;
    case WM_SYSCHAR:
      // Alt with a letter has been used up here, so releasing Alt afterwards must not open the
      // menu bar as well.
      t_altAlone = false;
      if (wParam != VK_RETURN && wParam != VK_TAB && wParam != VK_ESCAPE) KeyMenu(h, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      if (wParam == VK_APPS) SendContextMenu(h, static_cast<LPARAM>(-1));
      return 0;
    case WM_SYSCOMMAND: {
      // A nonzero answer from the CBT hook cancels the command before anything is done.
      if (HasHooks(WH_CBT) && CallHooks(WH_CBT, HCBT_SYSCOMMAND, wParam, lParam)) return 0;
      // The low four bits carry an edge or hit code, so they are masked off: SC_SIZE + 8 still
      // matches SC_SIZE.
      switch (wParam & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE:
          MoveSizeLoop(h, wParam, lParam);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(h, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(h, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(h, SW_RESTORE);
          return 0;
        case SC_CLOSE:
          if (!(GetClassLongPtrW(h, GCL_STYLE) & CS_NOCLOSE)) SendWithHooks(h, WM_CLOSE, 0, 0);
          return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
          MenuCommand(h, wParam, lParam);
          return 0;
        default:
          return 0;
      }
    }
  }
  return qtbase::DefWindowProcCore(h, msg, wParam, lParam);
}

// The cursor, activation and what a child hands to its parent.
LRESULT OnCursorAndActivation(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool child = (Style(h) & WS_CHILD) != 0;
  switch (msg) {
    case WM_SETCURSOR: {
      // The hit code is sign-extended because HTERROR is -2 and arrives in the low word as 0xFFFE.
      int hit = static_cast<SHORT>(LOWORD(lParam));
      UINT mouse = HIWORD(lParam);
      if (child) {
        // The parent is asked first and may set the cursor itself; a true answer ends the matter
        // for the child.
        HWND p = GetParent(h);
        if (p && SendWithHooks(p, WM_SETCURSOR, wParam, lParam)) return TRUE;
      }
      if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) MessageBeep(0);
        return FALSE;
      }
      LPCWSTR id = IDC_ARROW;
      switch (hit) {
        case HTCLIENT: {
          HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtrW(h, GCLP_HCURSOR));
          // A class without a cursor gets FALSE and the cursor is left as it is, so a window can
          // set its own.
          if (c) {
            SetCursor(c);
            return TRUE;
          }
          return FALSE;
        }
        case HTLEFT:
        case HTRIGHT: id = IDC_SIZEWE; break;
        case HTTOP:
        case HTBOTTOM: id = IDC_SIZENS; break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
        default: break;
      }
      SetCursor(LoadCursorW(nullptr, id));
      return TRUE;
    }
    case WM_MOUSEACTIVATE:
      if (child) {
        HWND p = GetParent(h);
        if (p) {
          // A nonzero answer from the parent, such as MA_NOACTIVATE, overrides the child's default
          // of activating.
          LRESULT pr = SendWithHooks(p, WM_MOUSEACTIVATE, wParam, lParam);
          if (pr) return pr;
        }
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      // The high word of wParam is nonzero for a minimized window, which does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(h);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_HELP:
    case WM_APPCOMMAND:
      // An unhandled wheel, help or command message moves up through the parents, each passing it
      // on by this same default, and ends with 0 at a window that is not a child.
      if (child)
        if (HWND p = GetParent(h)) return SendWithHooks(p, msg, wParam, lParam);
      return 0;
  }
  return qtbase::DefWindowProcCore(h, msg, wParam, lParam);
}

// Size limits and moves, control colours, cancelled modes, destruction, IME characters and UI states.
LRESULT OnPlacementAndTheRest(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      DWORD style = Style(h);
      // Limits apply to a real size change of a window that is neither minimized nor maximized and
      // either has a thick frame or is overlapped, that is, neither child nor popup. Other
      // children and popups may be of any size.
      if (wp && !(wp->flags & SWP_NOSIZE) && !(style & (WS_MINIMIZE | WS_MAXIMIZE)) &&
          ((style & WS_THICKFRAME) || !(style & (WS_CHILD | WS_POPUP)))) {
        MINMAXINFO mmi{};
        QueryMinMax(h, &mmi);
        wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      WinPtr st = State(h);
      if (!wp || !st) return 0;
      RECT rc, cl;
      {
        QTUI_LOCK;
        rc = st->rect;
        cl = st->client;
      }
      // WM_MOVE reports the client area's origin, not the window's: a window at x 100 with a
      // client offset of 4 reports 104.
      if (!(wp->flags & SWP_NOCLIENTMOVE))
        SendWithHooks(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(rc.left + cl.left), static_cast<WORD>(rc.top + cl.top)));
      // The WM_MOVE handler may have destroyed the window. The sizes come from the copies taken
      // before that message was sent.
      if (!(wp->flags & SWP_NOCLIENTSIZE) && IsWindow(h))
        SendWithHooks(h, WM_SIZE, SizeType(h), MAKELPARAM(cl.right - cl.left, cl.bottom - cl.top));
      return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return CtlColor(h, msg, wParam);
    case WM_CANCELMODE:
      // Both possible modes are ended: an open menu of this window, and a mouse capture, whose
      // loss also stops the button and move loops above.
      qtmenu::CancelMenuOf(h);
      if (GetCapture() == h) ReleaseCapture();
      return 0;
    case WM_NCDESTROY:
      // a window's menu bar goes with it
      if (HMENU bar = qtmenu::BarMenu(h)) DestroyMenu(bar);
      return qtbase::DefWindowProcCore(h, msg, wParam, lParam);
    case WM_IME_CHAR:
      // A character from an input method goes back to the window as an ordinary WM_CHAR, so a
      // window needs to handle just that.
      SendWithHooks(h, WM_CHAR, wParam, lParam);
      return 0;
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
      return UiStateDefault(h, msg, wParam, lParam);
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    case WM_PARENTNOTIFY:
    case WM_GETFONT:
    case WM_SETFONT:
    case WM_GETDLGCODE:
      return 0;
  }
  return qtbase::DefWindowProcCore(h, msg, wParam, lParam);
}

}  // namespace

// The lists here must match the switches in the group handlers: a message handled there but not
// listed here goes to DefWindowProcCore and never reaches its handler.
LRESULT DefWindowProcUi(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool handled;
  // handled has no initial value, so DefPaintMessage has to write it whether or not it takes the
  // message.
  LRESULT r = DefPaintMessage(h, msg, wParam, lParam, &handled);
  if (handled) return r;
  switch (msg) {
    case WM_NCCALCSIZE:
    case WM_NCHITTEST:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT: return OnFrame(h, msg, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_CONTEXTMENU: return OnFrameMouseAndMenus(h, msg, wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_KEYUP:
    case WM_SYSCOMMAND: return OnSystemKeysAndCommands(h, msg, wParam, lParam);
    case WM_SETCURSOR:
    case WM_MOUSEACTIVATE:
    case WM_ACTIVATE:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_HELP:
    case WM_APPCOMMAND: return OnCursorAndActivation(h, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_CANCELMODE:
    case WM_NCDESTROY:
    case WM_IME_CHAR:
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    case WM_PARENTNOTIFY:
    case WM_GETFONT:
    case WM_SETFONT:
    case WM_GETDLGCODE: return OnPlacementAndTheRest(h, msg, wParam, lParam);
    default:
      return qtbase::DefWindowProcCore(h, msg, wParam, lParam);
  }
}

}  // namespace qtui
