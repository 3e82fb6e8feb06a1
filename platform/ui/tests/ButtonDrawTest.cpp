// How buttons paint themselves: NM_CUSTOMDRAW to the parent before and after
// (or instead of) the button's own drawing, with the button's state, and the
// dotted focus rectangle that follows the keyboard focus.
#include "Clock.h"
#include "ControlTestSupport.h"

#include <filesystem>

using namespace ctltest;

namespace {

// Makes the parent record how a button asks to be custom drawn: its handler appends one Draw per
// NM_CUSTOMDRAW, may paint, and answers with the value a test chose. Tests create a button, force
// a repaint, then compare the recorded stages and states with what is on screen. The handler reads
// answer and fill at each notification, so they must be set before the repaint meant to use them.
// The focus test works from pixels alone, comparing pictures taken before and after the focus
// moves.
struct Draw {
  DWORD stage;
  UINT state;
  RECT rc;
  HWND from;
  UINT_PTR id;
  bool dc;
};

struct ButtonDrawFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr;
  std::vector<Draw> draws;
  // Returned for CDDS_PREPAINT; later stages get CDRF_DODEFAULT whatever this holds.
  LRESULT answer = CDRF_DODEFAULT;
  COLORREF fill = CLR_INVALID;  // what the parent paints at each stage it is asked
  void SetUp() override {
    // Moves the clock on so that a press here cannot pair with an earlier test's press as a double
    // click.
    qtclock::Advance(2000);
    top = guard(MakeTop(40, 40, 360, 260));
    Recorder::Get().handlers[top] = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(l);
      if (cd->hdr.code != NM_CUSTOMDRAW) return false;
      // The values are copied because the NMCUSTOMDRAW belongs to the sender and is valid only
      // during the notification.
      draws.push_back(Draw{cd->dwDrawStage, cd->uItemState, cd->rc, cd->hdr.hwndFrom, cd->hdr.idFrom, cd->hdc != nullptr});
      if (fill != CLR_INVALID && cd->hdc) {
        // A 6 by 6 mark, painted at each stage, shows whether the parent or the button drew last.
        RECT corner{cd->rc.left, cd->rc.top, cd->rc.left + 6, cd->rc.top + 6};
        // With CDRF_SKIPDEFAULT the parent is the only painter, so it fills the whole rectangle.
        if (cd->dwDrawStage == CDDS_PREPAINT && (answer & CDRF_SKIPDEFAULT)) corner = cd->rc;
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(cd->hdc, &corner, b);
        DeleteObject(b);
      }
      *r = cd->dwDrawStage == CDDS_PREPAINT ? answer : CDRF_DODEFAULT;
      return true;
    };
    Pump();
  }
  HWND Make(LPCWSTR text, DWORD style, int id, int w = 100, int h = 28) {
    HWND b = MakeControl(top, WC_BUTTON, text, style, id, 20, 20, w, h);
    Pump();
    return b;
  }
  void Repaint(HWND b) {
    // Drops what creation or earlier input recorded, so draws then holds this repaint.
    // UpdateWindow paints before it returns.
    draws.clear();
    InvalidateRect(b, nullptr, TRUE);
    UpdateWindow(b);
    Pump();
  }
  std::vector<DWORD> Stages() const {
    std::vector<DWORD> s;
    for (auto& d : draws) s.push_back(d.stage);
    return s;
  }
};

// Pixels of a client row that differ from the button face.
int Marked(HWND b, int y, int from, int to) {
  // The range is half open: from 4 to 96 looks at 92 pixels.
  int n = 0;
  for (int x = from; x < to; ++x)
    if (ClientPixel(b, x, y) != GetSysColor(COLOR_3DFACE)) ++n;
  return n;
}

}  // namespace

TEST_F(ButtonDrawFixture, TheParentIsAskedBeforeAndAfterAndMayDrawInstead) {
  struct Case {
    const char* what;
    LRESULT answer;
    std::vector<DWORD> stages;
    bool ownFace;  // the button's own drawing is on the screen
  } cases[] = {
      {"default", CDRF_DODEFAULT, {CDDS_PREPAINT}, true},
      {"post-paint", CDRF_NOTIFYPOSTPAINT, {CDDS_PREPAINT, CDDS_POSTPAINT}, true},
      {"skip", CDRF_SKIPDEFAULT, {CDDS_PREPAINT}, false},
      {"skip and post-paint", CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT, {CDDS_PREPAINT, CDDS_POSTPAINT}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND b = Make(u"卖出", BS_PUSHBUTTON, 31);
    // Set after Make, whose pump may already have painted the button under the previous case's
    // answer; Repaint discards those records.
    answer = c.answer;
    fill = RGB(0, 160, 0);
    Repaint(b);
    EXPECT_EQ(Stages(), c.stages);
    for (const Draw& d : draws) {
      EXPECT_EQ(d.from, b);
      EXPECT_EQ(d.id, 31u);
      EXPECT_TRUE(d.dc);
      EXPECT_EQ(d.rc.right, 100);
      EXPECT_EQ(d.rc.bottom, 28);
    }
    // The parent's corner shows when it drew last (post-paint) or alone (skip).
    const bool parentOnTop = (c.answer & CDRF_NOTIFYPOSTPAINT) || (c.answer & CDRF_SKIPDEFAULT);
    // Pixel (2, 2) lies inside the 6 by 6 mark. In the default case the button paints over the
    // mark, so the colour must be gone.
    EXPECT_EQ(ClientPixel(b, 2, 2) == RGB(0, 160, 0), parentOnTop);
    // The button's face and text are there unless skipped.
    int text = 0;
    // Searches the middle of the 100 by 28 button, where the caption is centred, and needs just
    // one pixel of pure text colour.
    for (int y = 8; y < 20; ++y)
      for (int x = 30; x < 70; ++x)
        if (ClientPixel(b, x, y) == GetSysColor(COLOR_BTNTEXT)) ++text;
    EXPECT_EQ(text > 0, c.ownFace);
    // The centre lies outside the corner mark, so it is green only if the pre-paint fill covered
    // the whole button.
    if (!c.ownFace) { EXPECT_EQ(ClientPixel(b, 50, 14), RGB(0, 160, 0)); }
    DestroyWindow(b);
  }
}

TEST_F(ButtonDrawFixture, TheDrawStateTellsPushedFocusedCheckedDefaultAndDisabled) {
  HWND push = Make(u"确定", BS_DEFPUSHBUTTON, 41);
  Repaint(push);
  ASSERT_FALSE(draws.empty());
  // An exact comparison: a stray focus or selected bit would fail too.
  EXPECT_EQ(draws.back().state, UINT(CDIS_DEFAULT));
  SetFocus(push);
  QtInjectMouse(push, WM_MOUSEMOVE, ScreenPoint(push, 10, 10));
  QtInjectMouse(push, WM_LBUTTONDOWN, ScreenPoint(push, 10, 10));
  Pump();
  // Repainted while the mouse button is still down, since the release would clear CDIS_SELECTED.
  Repaint(push);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().state, UINT(CDIS_DEFAULT | CDIS_SELECTED | CDIS_FOCUS));
  QtInjectMouse(push, WM_LBUTTONUP, ScreenPoint(push, 10, 10));
  Pump();
  EnableWindow(push, FALSE);
  Repaint(push);
  ASSERT_FALSE(draws.empty());
  // Masked to two bits, so whether the disabled button still reports default or focus is left
  // open.
  EXPECT_EQ(draws.back().state & (CDIS_DISABLED | CDIS_SELECTED), UINT(CDIS_DISABLED));

  struct Case {
    DWORD style;
    UINT check;
    UINT state;
  } boxes[] = {{BS_AUTOCHECKBOX, BST_CHECKED, CDIS_CHECKED},
               {BS_AUTO3STATE, BST_INDETERMINATE, CDIS_INDETERMINATE},
               {BS_AUTORADIOBUTTON, BST_CHECKED, CDIS_CHECKED},
               {BS_AUTOCHECKBOX, BST_UNCHECKED, 0}};
  int id = 50;
  for (const Case& c : boxes) {
    HWND b = Make(u"自选股", c.style, ++id);
    // BM_SETCHECK sets the check without a click, so neither focus nor pushed bits join the
    // expected state.
    SendMessageW(b, BM_SETCHECK, c.check, 0);
    Repaint(b);
    ASSERT_FALSE(draws.empty()) << c.style;
    EXPECT_EQ(draws.back().state, c.state) << c.style;
    DestroyWindow(b);
  }

  // Owner-drawn buttons and group boxes are not custom drawn.
  for (DWORD style : {DWORD(BS_OWNERDRAW), DWORD(BS_GROUPBOX)}) {
    HWND b = Make(u"分组", style, ++id);
    Repaint(b);
    EXPECT_TRUE(draws.empty()) << style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonDrawFixture, AParentDestroyingTheButtonWhileAskedStopsThePaint) {
  HWND b = Make(u"撤单", BS_PUSHBUTTON, 61);
  // Replaces the fixture's handler once the button exists, so creation cannot trigger the
  // destruction.
  Recorder::Get().handlers[top] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != NM_CUSTOMDRAW) return false;
    draws.push_back(Draw{reinterpret_cast<NMCUSTOMDRAW*>(l)->dwDrawStage, 0, {}, b, 0, true});
    // The window goes while its own paint code is waiting for the answer. The answer still asks
    // for post-paint, so a lone CDDS_PREPAINT record proves that the paint stopped.
    DestroyWindow(b);
    *r = CDRF_NOTIFYPOSTPAINT;
    return true;
  };
  draws.clear();
  InvalidateRect(b, nullptr, TRUE);
  UpdateWindow(b);
  Pump();
  EXPECT_FALSE(IsWindow(b));
  EXPECT_EQ(Stages(), std::vector<DWORD>{CDDS_PREPAINT});
}

TEST_F(ButtonDrawFixture, TheFocusRectangleFollowsTheKeyboardFocus) {
  HWND push = Make(u"买入", BS_PUSHBUTTON | WS_TABSTOP, 71, 100, 30);
  HWND box = MakeControl(top, WC_BUTTON, u"提醒", BS_AUTOCHECKBOX | WS_TABSTOP, 72, 20, 70, 100, 20);
  Pump();
  // Reads the client area row by row, so pixel (x, y) is at index y * width + x.
  auto shot = [](HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    std::vector<COLORREF> px;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) px.push_back(ClientPixel(h, x, y));
    return px;
  };
  // Needs two pictures of equal size, which holds because each control is compared with itself.
  auto differing = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  };
  // The baselines are taken before either control gets the focus.
  const auto pushPlain = shot(push), boxPlain = shot(box);
  // Dotted: about every other pixel of the push button's top row, 3 pixels in.
  EXPECT_EQ(Marked(push, 3, 4, 96), 0);

  SetFocus(push);
  Pump();
  // Every other one of 92 pixels makes 46, with 4 allowed either way.
  EXPECT_NEAR(Marked(push, 3, 4, 96), 46, 4);
  // Dotted top and bottom edges alone would change about 94 pixels, so passing 100 needs the sides
  // as well.
  EXPECT_GT(differing(pushPlain, shot(push)), 100) << "a ring all round";
  EXPECT_EQ(differing(boxPlain, shot(box)), 0);
  EXPECT_TRUE(QtSaveWindowImage(top, (std::filesystem::current_path() / "button_focus.png").u16string().c_str()));

  SetFocus(box);
  Pump();
  // Zero difference means the old ring was fully erased, with no dots left behind.
  EXPECT_EQ(differing(pushPlain, shot(push)), 0) << "the rectangle goes with the focus";
  const auto boxFocused = shot(box);
  EXPECT_GT(differing(boxPlain, boxFocused), 20) << "around the check box's text";
  // only beside the box: the ring is around the text, not the check mark
  RECT rc;
  GetClientRect(box, &rc);
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < 14; ++x)
      EXPECT_EQ(boxPlain[size_t(y * rc.right + x)], boxFocused[size_t(y * rc.right + x)]) << x << "," << y;

  // Pressed with the mouse, the push button takes the focus and shows its ring while down.
  QtInjectMouse(push, WM_MOUSEMOVE, ScreenPoint(push, 50, 15));
  // The check box holds the focus until this press, so the ring seen next comes from the click
  // itself.
  QtInjectMouse(push, WM_LBUTTONDOWN, ScreenPoint(push, 50, 15));
  Pump();
  EXPECT_EQ(GetFocus(), push);
  EXPECT_GT(Marked(push, 3, 4, 96), 30);
  QtInjectMouse(push, WM_LBUTTONUP, ScreenPoint(push, 50, 15));
  Pump();
}
