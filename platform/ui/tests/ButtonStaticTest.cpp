// Buttons and statics on a real window: check boxes and radio groups driven
// by keys and the mouse, owner draw through the parent, dialog codes, the
// colour message of statics, click notification, images, and reflection
// to class-library subclasses.
#include "AfxWin.h"
#include "Clock.h"
#include "ControlTestSupport.h"

#include <thread>

using namespace ctltest;

namespace {

// Drives controls with injected input and sent messages, then reads back their state, the
// notifications Recorder kept for the parent, and screen pixels. Fixture tests share a parent made
// in SetUp, and those that supply drawing or colours install a handler for it. Pump runs between
// input and checks so that queued messages are handled, and Recorder is cleared before input whose
// notifications are counted. The class-library test uses a CWnd parent to see whose message map
// gets a notification; the last test creates its windows on another thread.
struct ButtonFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr;
  void SetUp() override {
    qtclock::Advance(2000);  // no double click with an earlier test's click
    top = guard(MakeTop(40, 40, 360, 260));
    Pump();
  }
  // Does not pump, so a test that relies on posted messages or painting must pump after it.
  HWND Make(LPCWSTR cls, LPCWSTR text, DWORD style, int id, int x, int y, int w = 100, int h = 20) {
    return MakeControl(top, cls, text, style, id, x, y, w, h);
  }
};

}  // namespace

TEST_F(ButtonFixture, CheckBoxesToggleWithSpaceAndClicksAndSayBnClicked) {
  struct Case {
    DWORD style;
    std::vector<UINT> after;  // the check after each of three presses
  } cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},  // the parent decides
  };
  int id = 100;
  for (const Case& c : cases) {
    HWND b = Make(WC_BUTTON, u"持仓提醒", c.style | WS_TABSTOP, ++id, 10, 10);
    SetFocus(b);
    Pump();
    // Creation and the focus change are done by now, so the codes checked below come from the
    // three presses alone.
    Recorder::Get().Clear();
    Key(top, VK_SPACE);
    Pump();
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.after[0])) << c.style;
    Key(top, VK_SPACE);
    Pump();
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.after[1])) << c.style;
    // Each pass clicks the same spot, so time must pass or the click could count as the second
    // half of a double click.
    qtclock::Advance(2000);
    Click(b, 5, 5);
    Pump();
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.after[2])) << c.style;
    // BS_CHECKBOX reports its clicks too, although its check never changes by itself.
    EXPECT_EQ(Codes(top, id), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED})) << c.style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonFixture, PressDraggedOffTheButtonClicksNothing) {
  HWND b = Make(WC_BUTTON, u"确定", BS_PUSHBUTTON, 7, 10, 10, 80, 24);
  Pump();
  Recorder::Get().Clear();
  QtInjectMouse(b, WM_MOUSEMOVE, ScreenPoint(b, 10, 10));
  QtInjectMouse(b, WM_LBUTTONDOWN, ScreenPoint(b, 10, 10));
  Pump();
  // BM_GETSTATE returns several flags together, so the pushed bit is tested by mask.
  EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetFocus(), b);
  // At x = 200 the pointer is outside the 80 pixel wide button. The capture taken on the press
  // still brings the move to it, which lets it pop up.
  QtInjectMouse(b, WM_MOUSEMOVE, ScreenPoint(b, 200, 10));
  Pump();
  EXPECT_FALSE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  QtInjectMouse(b, WM_LBUTTONUP, ScreenPoint(b, 200, 10));
  Pump();
  EXPECT_TRUE(Codes(top, 7).empty());
  // The capture must end even when no click results, or later mouse input would keep going to this
  // button.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonFixture, ArrowsMoveThroughAnAutoRadioGroupKeepingOneChecked) {
  // WS_GROUP here and on the fourth button bounds the group to r1, r2 and r3, taken in creation
  // order.
  HWND r1 = Make(WC_BUTTON, u"日线", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, 10, 10);
  HWND r2 = Make(WC_BUTTON, u"周线", BS_AUTORADIOBUTTON, 2, 10, 32);
  HWND r3 = Make(WC_BUTTON, u"月线", BS_AUTORADIOBUTTON, 3, 10, 54);
  HWND other = Make(WC_BUTTON, u"其他", BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 76);
  // Checked beforehand so that the end of the test can show the arrows left the neighbouring group
  // alone.
  SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
  Click(r1, 5, 5);
  Pump();
  EXPECT_EQ(SendMessageW(r1, BM_GETCHECK, 0, 0), BST_CHECKED);
  Recorder::Get().Clear();
  struct Step {
    UINT vk;
    HWND expect;
  } steps[] = {{VK_DOWN, r2}, {VK_RIGHT, r3}, {VK_DOWN, r1}, {VK_UP, r3}, {VK_LEFT, r2}};
  for (const Step& s : steps) {
    Key(top, s.vk);
    Pump();
    EXPECT_EQ(GetFocus(), s.expect);
    for (HWND r : {r1, r2, r3}) {
      EXPECT_EQ(SendMessageW(r, BM_GETCHECK, 0, 0), r == s.expect ? BST_CHECKED : BST_UNCHECKED);
      // the checked button is its group's tab stop
      EXPECT_EQ((GetWindowLongW(r, GWL_STYLE) & WS_TABSTOP) != 0, r == s.expect);
    }
  }
  EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
  // Each arrow move counts as a click on the button it reaches, so the ids follow the order of the
  // steps.
  std::vector<std::pair<int, int>> expected = {{2, BN_CLICKED}, {3, BN_CLICKED}, {1, BN_CLICKED}, {3, BN_CLICKED},
                                               {2, BN_CLICKED}};
  EXPECT_EQ(Commands(top), expected);
}

TEST_F(ButtonFixture, DialogCodesFollowTheButtonKind) {
  struct Case {
    DWORD style;
    LRESULT code;
  } cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
      {BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
  };
  for (const Case& c : cases) {
    HWND b = Make(WC_BUTTON, u"x", c.style, 9, 0, 0);
    // Compared whole, so an extra flag fails as surely as a missing one.
    EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
    DestroyWindow(b);
  }
  // the dialog manager moves the default with BM_SETSTYLE
  HWND b = Make(WC_BUTTON, u"x", BS_PUSHBUTTON, 9, 0, 0);
  // The TRUE asks for a redraw along with the new style.
  SendMessageW(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // The type bits of the window style must change with the dialog code, since both describe the
  // same kind.
  EXPECT_EQ(GetWindowLongW(b, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(ButtonFixture, OwnerDrawnButtonIsDrawnByItsParentWithItsState) {
  // Holds copies for checking after the message. Their hDC is usable only inside the handler,
  // which is why the fill happens there.
  std::vector<DRAWITEMSTRUCT> draws;
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  Recorder::Get().handlers[top] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (m != WM_DRAWITEM) return false;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    // WM_DRAWITEM carries the control id twice, in wParam and in the structure, and the two must
    // agree.
    EXPECT_EQ(w, static_cast<WPARAM>(dis->CtlID));
    draws.push_back(*dis);
    FillRect(dis->hDC, &dis->rcItem, red);
    *r = TRUE;
    return true;
  };
  HWND b = Make(WC_BUTTON, u"买入", BS_OWNERDRAW, 21, 20, 20, 90, 30);
  UpdateWindow(b);
  Pump();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(draws.back().CtlID, 21u);
  EXPECT_EQ(draws.back().hwndItem, b);
  EXPECT_EQ(draws.back().itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(draws.back().rcItem.right, 90);
  EXPECT_EQ(draws.back().rcItem.bottom, 30);
  EXPECT_EQ(ClientPixel(b, 45, 15), RGB(255, 0, 0));
  // Forgets the first full draw so that the loop below sees what the press caused.
  draws.clear();
  Recorder::Get().Clear();
  QtInjectMouse(b, WM_MOUSEMOVE, ScreenPoint(b, 10, 10));
  QtInjectMouse(b, WM_LBUTTONDOWN, ScreenPoint(b, 10, 10));
  Pump();
  // A press can cause several draws, for focus and for selection, in an order the test does not
  // fix. One ODA_SELECT draw with both bits is enough.
  bool selectedAndFocused = false;
  for (auto& d : draws)
    if (d.itemAction == ODA_SELECT && (d.itemState & ODS_SELECTED) && (d.itemState & ODS_FOCUS)) selectedAndFocused = true;
  EXPECT_TRUE(selectedAndFocused);
  draws.clear();
  QtInjectMouse(b, WM_LBUTTONUP, ScreenPoint(b, 10, 10));
  Pump();
  ASSERT_FALSE(draws.empty());
  // The last draw shows the final state, so the button must have been redrawn as released.
  EXPECT_EQ(draws.back().itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(Codes(top, 21), std::vector<int>{BN_CLICKED});
  // draws still holds the release's records, so the check on the last one passes only if disabling
  // caused a new draw.
  EnableWindow(b, FALSE);
  UpdateWindow(b);
  Pump();
  ASSERT_FALSE(draws.empty());
  EXPECT_TRUE(draws.back().itemState & ODS_DISABLED);
  // The button goes before the brush, because the handler fills with red whenever the button is
  // drawn.
  DestroyWindow(b);
  DeleteObject(red);
}

TEST_F(ButtonFixture, CtlColorStaticSetsAStaticsColoursOrLetsItBeTransparent) {
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // Captured by reference, so flipping it later changes what the installed handler answers.
  bool transparent = false;
  Recorder::Get().handlers[top] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
    if (m != WM_CTLCOLORSTATIC) return false;
    HDC dc = reinterpret_cast<HDC>(w);
    SetTextColor(dc, RGB(0, 0, 255));
    if (transparent) {
      SetBkMode(dc, TRANSPARENT);
      *r = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    } else {
      SetBkColor(dc, RGB(255, 255, 0));
      *r = reinterpret_cast<LRESULT>(yellow);
    }
    return true;
  };
  HWND s = Make(WC_STATIC, u"涨幅榜 Rising", SS_LEFT, 30, 10, 10, 160, 30);
  UpdateWindow(s);
  Pump();
  // This point is near the lower right corner of the 160 by 30 static, away from the text, so it
  // shows the background.
  EXPECT_EQ(ClientPixel(s, 150, 25), RGB(255, 255, 0));
  EXPECT_GT(CountColour(s, RECT{0, 0, 160, 30}, RGB(0, 0, 255)), 20);
  transparent = true;
  // NULL_BRUSH paints nothing, so the parent must erase its own area as well; redrawing the static
  // alone would leave the old yellow.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(ClientPixel(s, 150, 25), RGB(255, 255, 255));  // the parent's white shows through
  EXPECT_GT(CountColour(s, RECT{0, 0, 160, 30}, RGB(0, 0, 255)), 20);
  DeleteObject(yellow);
}

TEST_F(ButtonFixture, StaticsNotifyClicksOnlyWithSsNotify) {
  HWND quiet = Make(WC_STATIC, u"Quiet", SS_LEFT, 40, 10, 10);
  HWND notify = Make(WC_STATIC, u"Notify", SS_NOTIFY, 41, 10, 40);
  Pump();
  Recorder::Get().Clear();
  Click(quiet, 5, 5);
  Pump();
  // the mouse goes through to the parent
  EXPECT_EQ(Recorder::Get().Count(top, WM_LBUTTONDOWN), 1);
  EXPECT_TRUE(Codes(top, 40).empty());
  // Separates these clicks from the one on the other static. The pair itself has no pause between,
  // so its second click becomes STN_DBLCLK.
  qtclock::Advance(2000);
  Click(notify, 5, 5);
  Click(notify, 5, 5);
  Pump();
  EXPECT_EQ(Codes(top, 41), (std::vector<int>{STN_CLICKED, STN_DBLCLK}));
  EXPECT_EQ(SendMessageW(notify, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ButtonFixture, ImageStaticsTakeTheImageSizeUnlessTheyCentreIt) {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 24, 12);
  // The bitmap does not depend on the screen DC once it is created.
  ReleaseDC(nullptr, screen);
  HWND fit = Make(WC_STATIC, u"", SS_BITMAP, 50, 10, 10, 80, 60);
  HWND centred = Make(WC_STATIC, u"", SS_BITMAP | SS_CENTERIMAGE, 51, 100, 10, 80, 60);
  // STM_SETIMAGE returns the previous image, which is null the first time.
  EXPECT_EQ(SendMessageW(fit, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)), 0);
  SendMessageW(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
  RECT a, b;
  GetClientRect(fit, &a);
  GetClientRect(centred, &b);
  // The 80 by 60 static shrinks to the 24 by 12 bitmap, while the SS_CENTERIMAGE one keeps its
  // width of 80.
  EXPECT_EQ(a.right, 24);
  EXPECT_EQ(a.bottom, 12);
  EXPECT_EQ(b.right, 80);
  EXPECT_EQ(SendMessageW(fit, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bmp));
  // Both statics share the one bitmap, so they are destroyed before it is deleted.
  DestroyWindow(fit);
  DestroyWindow(centred);
  DeleteObject(bmp);
}

// ---- the class library --------------------------------------------------------------------------------

namespace {

// Counts what reaches the control object itself: draws through the virtual DrawItem, clicks
// through a reflected map entry.
class CTallyButton : public CButton {
 public:
  int clicks = 0;
  int drawn = 0;
  UINT lastState = 0;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    ++drawn;
    lastState = dis->itemState;
    ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }

 protected:
  // A void handler behind ON_CONTROL_REFLECT ends the routing, so the parent's map is not
  // consulted for that click.
  afx_msg void OnClicked() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTallyButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CRedLabel : public CStatic {
 public:
  // A member, so the brush outlives every paint that uses the handle CtlColor returns.
  CBrush brush;
  CRedLabel() { brush.CreateSolidBrush(RGB(200, 0, 0)); }

 protected:
  // Returning a non-null brush settles the colours here; a null one would pass the question on to
  // the parent.
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(brush.GetSafeHandle());
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRedLabel, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CCountingFrame : public CWnd {
 public:
  // Goes up only through the map entry for id 62, the plain button.
  int parentClicks = 0;

 protected:
  afx_msg void OnOther() { ++parentClicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingFrame, CWnd)
  ON_BN_CLICKED(62, OnOther)
END_MESSAGE_MAP()

}  // namespace

TEST(AfxControls, ReflectionReachesButtonAndStaticSubclasses) {
  qtclock::Advance(2000);
  // The background is a system colour index plus one cast to HBRUSH, a form window classes accept,
  // so there is no brush to delete.
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1), nullptr);
  CCountingFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, cls, u"Reflect", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 320, 200, nullptr, nullptr));
  CTallyButton tally;
  CButton plain;
  CRedLabel label;
  ASSERT_TRUE(tally.Create(u"卖出", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 40), &frame, 61));
  ASSERT_TRUE(plain.Create(u"Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(120, 10, 220, 40), &frame, 62));
  ASSERT_TRUE(label.Create(u"Label", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 60, 200, 90), &frame, 63));
  frame.UpdateWindow();
  Pump();
  EXPECT_GT(tally.drawn, 0);
  EXPECT_EQ(ClientPixel(tally.m_hWnd, 50, 15), RGB(0, 0, 0));
  // Client x = 180 of 190 is past the short caption, so the pixel is pure background brush.
  EXPECT_EQ(ClientPixel(label.m_hWnd, 180, 25), RGB(200, 0, 0));
  EXPECT_GT(CountColour(label.m_hWnd, RECT{0, 0, 60, 30}, RGB(255, 255, 255)), 10);

  Click(tally.m_hWnd, 20, 10);
  Pump();
  EXPECT_EQ(tally.clicks, 1);           // the control took its own notification
  EXPECT_EQ(frame.parentClicks, 0);
  // CButton::Click sends BM_CLICK, which takes the same notification route as the mouse and brings
  // the count to 2.
  tally.Click();
  EXPECT_EQ(tally.clicks, 2);
  plain.Click();
  EXPECT_EQ(frame.parentClicks, 1);     // no reflection entry: the parent's map has it
  tally.EnableWindow(FALSE);
  // UpdateWindow paints before it returns, so lastState is current without a Pump.
  tally.UpdateWindow();
  EXPECT_TRUE(tally.lastState & ODS_DISABLED);
  // Destroys the frame and its children while the C++ objects attached to them are still in scope.
  frame.DestroyWindow();
}

// A thread that ends without destroying its windows takes them with it; the
// state of its controls goes too (the leak checker of the sanitizer build
// reports it otherwise).
TEST(StandardControls, TheWindowsOfAnEndedThreadTakeTheirControlsStateWithThem) {
  // Filled by the worker and read only after join, so it needs no lock.
  std::vector<HWND> made;
  std::thread worker([&] {
    HWND page = MakeTop(0, 0, 300, 200, WS_POPUP, u"页");
    // A failed ASSERT inside the lambda leaves the lambda alone; the size check after the join
    // then fails the test.
    ASSERT_TRUE(page);
    made.push_back(page);
    const struct {
      LPCWSTR cls;
      LPCWSTR text;
      DWORD style;
    } kinds[] = {
        {u"Static", u"本程序已有新版本", SS_LEFT},
        {u"Edit", u"一行\r\n两行", ES_MULTILINE | ES_READONLY | WS_VSCROLL},
        {u"Button", u"升级", BS_DEFPUSHBUTTON},
        {PROGRESS_CLASS, u"", 0},
    };
    int id = 1000;
    for (const auto& k : kinds) {
      // The id also sets the row: 1000 gives y = 10 and 1003 gives y = 100.
      HWND c = MakeControl(page, k.cls, k.text, k.style, id, 10, 10 + (id - 1000) * 30, 200, 24);
      EXPECT_TRUE(c) << qtstr::ToUtf8(k.cls);
      if (c) made.push_back(c);
      ++id;
    }
  });
  // The windows disappear as their thread ends, so they can be checked only after this returns.
  worker.join();
  // One page and four controls. Without this check, windows that were never created would let the
  // loop below pass with nothing tested.
  ASSERT_EQ(made.size(), 5u);
  for (HWND h : made) EXPECT_FALSE(IsWindow(h));
}
