// Tool tips: a tip after the initial delay on the layer's clock with its text
// asked for by TTN_GETDISPINFO, gone after the auto-pop delay or a click;
// the next tool after the reshow delay; multi-line tips within the maximum
// width; tracking balloons with a title where they are told; the MFC class;
// and requests that name no tool.
#include "AfxCtrl.h"
#include "Clock.h"
#include "ControlTestSupport.h"

#include <filesystem>

using namespace ctltest;

namespace {

struct TipFixture : ::testing::Test {
  WindowGuard guard;
  HWND top = nullptr, left = nullptr, right = nullptr, tip = nullptr;
  std::vector<UINT> notes;  // WM_NOTIFY codes the owner got from the tip
  std::u16string answer = u"云栖银行 600000";
  UINT answerFlags = 0;

  void SetUp() override {
    qtclock::Advance(5000);
    Recorder::Get().next = [this](HWND, UINT m, WPARAM, LPARAM l, LRESULT* res) {
      if (m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(l);
      if (hdr->hwndFrom != tip) return false;
      if (hdr->code == NM_CUSTOMDRAW) return false;
      notes.push_back(hdr->code);
      if (hdr->code == TTN_GETDISPINFOW) {
        auto* di = reinterpret_cast<NMTTDISPINFOW*>(l);
        size_t n = std::min<size_t>(answer.size(), 79);
        std::copy_n(answer.data(), n, di->szText);
        di->szText[n] = 0;
        di->uFlags |= answerFlags;
      }
      *res = 0;
      return true;
    };
    top = guard(MakeTop(60, 60, 400, 260));
    left = MakeChild(top, 1, 20, 20, 150, 60);
    right = MakeChild(top, 2, 200, 20, 150, 60);
    tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, top, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    Pump();
  }
  void TearDown() override {
    if (IsWindow(tip)) DestroyWindow(tip);
  }
  BOOL AddTool(HWND w, LPCWSTR text, UINT flags = TTF_IDISHWND | TTF_SUBCLASS) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = flags;
    ti.hwnd = top;
    ti.uId = reinterpret_cast<UINT_PTR>(w);
    ti.lpszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  void Hover(HWND w, int x, int y) {
    QtInjectMouse(w, WM_MOUSEMOVE, ScreenPoint(w, x, y));
    Pump();
  }
  RECT TipRect() {
    RECT r{};
    GetWindowRect(tip, &r);
    return r;
  }
};

}  // namespace

TEST_F(TipFixture, ATipAppearsAfterTheInitialDelayWithTheTextTheOwnerGives) {
  ASSERT_TRUE(AddTool(left, LPSTR_TEXTCALLBACKW));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 400);
  Hover(left, 30, 30);
  qtclock::Advance(300);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));  // not before the delay
  EXPECT_TRUE(notes.empty());
  qtclock::Advance(150);
  Pump();
  ASSERT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(notes, (std::vector<UINT>{TTN_GETDISPINFOW, TTN_SHOW}));
  EXPECT_NE(GetActiveWindow(), tip);  // shown without taking the activation
  // below the pointer, with the text on it
  RECT r = TipRect();
  POINT cursor = ScreenPoint(left, 30, 30);
  EXPECT_GE(r.top, cursor.y + 10);
  EXPECT_LE(std::abs(r.left - cursor.x), 4);
  EXPECT_GT(r.right - r.left, 60);
  EXPECT_LT(r.bottom - r.top, 30);  // one line
  HWND tipTop = tip;
  int ink = 0;
  for (int y = 2; y < r.bottom - r.top - 2; ++y)
    for (int x = 2; x < r.right - r.left - 2; ++x)
      if (QtGetWindowPixel(tipTop, x, y) == GetSysColor(COLOR_INFOTEXT)) ++ink;
  EXPECT_GT(ink, 30);
  EXPECT_EQ(QtGetWindowPixel(tip, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_TRUE(QtSaveWindowImage(tip, (std::filesystem::current_path() / "tooltip.png").u16string().c_str()));
  // what the tip would show, asked for again
  WCHAR buf[80] = {};
  TOOLINFOW ti{sizeof(ti)};
  ti.hwnd = top;
  ti.uId = reinterpret_cast<UINT_PTR>(left);
  ti.lpszText = buf;
  EXPECT_EQ(SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti)), static_cast<LRESULT>(answer.size()));
  EXPECT_EQ(std::u16string(buf), answer);
  // the auto-pop delay takes it away, and it does not come back while the pointer stays
  notes.clear();
  qtclock::Advance(static_cast<uint64_t>(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)) + 50);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(notes, (std::vector<UINT>{TTN_POP}));
  Hover(left, 32, 31);
  qtclock::Advance(1000);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TipFixture, AClickHidesTheTipAndTheNextToolShowsAfterTheReshowDelay) {
  ASSERT_TRUE(AddTool(left, u"Left panel"));
  ASSERT_TRUE(AddTool(right, u"Right panel"));
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 500);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 5000);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 100);
  Hover(left, 10, 10);
  qtclock::Advance(520);
  Pump();
  ASSERT_TRUE(IsWindowVisible(tip));
  TOOLINFOW cur{sizeof(cur)};
  ASSERT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&cur)));
  EXPECT_EQ(cur.uId, reinterpret_cast<UINT_PTR>(left));
  // to the other tool while the tip is up: the shorter delay
  Hover(right, 10, 10);
  EXPECT_FALSE(IsWindowVisible(tip));
  qtclock::Advance(120);
  Pump();
  ASSERT_TRUE(IsWindowVisible(tip));
  ASSERT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&cur)));
  EXPECT_EQ(cur.uId, reinterpret_cast<UINT_PTR>(right));
  // a press hides it; resting on does not bring it back
  QtInjectMouse(right, WM_LBUTTONDOWN, ScreenPoint(right, 10, 10));
  QtInjectMouse(right, WM_LBUTTONUP, ScreenPoint(right, 10, 10));
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  qtclock::Advance(600);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  // off every tool and back: the full delay again
  Hover(top, 190, 200);
  Hover(left, 12, 12);
  qtclock::Advance(200);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  qtclock::Advance(400);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  // deactivated: no tips
  SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(IsWindowVisible(tip));
  Hover(top, 190, 200);
  Hover(right, 12, 12);
  qtclock::Advance(1000);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TipFixture, RelayedRectangleToolsAndAnInactiveOwner) {
  // a tool that is a rectangle of the window, fed by TTM_RELAYEVENT
  TOOLINFOW ti{sizeof(ti)};
  ti.hwnd = left;
  ti.uId = 7;
  ti.rect = RECT{0, 0, 50, 30};
  ti.lpszText = const_cast<LPWSTR>(u"Corner");
  ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  auto relay = [&](int x, int y) {
    MSG m{left, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, {0, 0}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  };
  TTHITTESTINFOW hti{};
  hti.hwnd = left;
  hti.pt = POINT{10, 10};
  hti.ti.cbSize = sizeof(hti.ti);
  EXPECT_TRUE(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hti)));
  EXPECT_EQ(hti.ti.uId, 7u);
  hti.pt = POINT{80, 10};
  EXPECT_FALSE(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hti)));
  // the pointer is really there, so the tip does not see it leave
  QtInjectMouse(left, WM_MOUSEMOVE, ScreenPoint(left, 10, 10));
  Pump();
  relay(10, 10);
  qtclock::Advance(GetDoubleClickTime() + 20);
  Pump();
  ASSERT_TRUE(IsWindowVisible(tip)) << "the owner is active";
  // moving the rectangle away from the pointer takes the tip down
  ti.rect = RECT{60, 0, 100, 30};
  SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  relay(10, 11);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  // an owner that is not active shows no tips without TTS_ALWAYSTIP
  HWND other = guard(MakeTop(500, 300, 100, 100));
  Pump();
  ASSERT_EQ(GetActiveWindow(), other);
  QtInjectMouse(left, WM_MOUSEMOVE, ScreenPoint(left, 70, 10));
  Pump();
  relay(70, 10);
  qtclock::Advance(GetDoubleClickTime() + 20);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));
  SetWindowLongW(tip, GWL_STYLE, GetWindowLongW(tip, GWL_STYLE) | TTS_ALWAYSTIP);
  QtInjectMouse(left, WM_MOUSEMOVE, ScreenPoint(left, 72, 12));
  Pump();
  relay(10, 10);
  relay(72, 12);
  qtclock::Advance(GetDoubleClickTime() + 20);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
}

TEST_F(TipFixture, LongTextsWrapWithinTheMaximumWidth) {
  std::u16string text =
      u"Alpha Metals closed at 12.50 after a session of heavy trading; 成交量放大 volume was twice the average.\r\n"
      u"Second line.";
  ASSERT_TRUE(AddTool(left, text.c_str()));
  // without a maximum width the tip is one long line
  Hover(left, 20, 20);
  qtclock::Advance(GetDoubleClickTime() + 20);
  Pump();
  ASSERT_TRUE(IsWindowVisible(tip));
  RECT one = TipRect();
  EXPECT_GT(one.right - one.left, 400);
  EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 200), -1);
  EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 200);
  ASSERT_TRUE(IsWindowVisible(tip));  // laid out again in place
  RECT wrapped = TipRect();
  EXPECT_LE(wrapped.right - wrapped.left, 200);
  EXPECT_GT(wrapped.right - wrapped.left, 120);
  EXPECT_GE(wrapped.bottom - wrapped.top, 4 * (one.bottom - one.top - 6));  // four lines or more
  // an empty text shows no tip at all
  TOOLINFOW ti{sizeof(ti)};
  ti.hwnd = top;
  ti.uId = reinterpret_cast<UINT_PTR>(left);
  ti.lpszText = const_cast<LPWSTR>(u"");
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_FALSE(IsWindowVisible(tip));
  ti.lpszText = const_cast<LPWSTR>(text.c_str());
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  Hover(top, 190, 200);
  Hover(left, 22, 22);
  qtclock::Advance(GetDoubleClickTime() + 20);
  Pump();
  ASSERT_TRUE(IsWindowVisible(tip));
  RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(QtSaveWindowImage(tip, (std::filesystem::current_path() / "tooltip_multiline.png").u16string().c_str()));
}

TEST_F(TipFixture, ATrackingBalloonWithATitleStaysWhereItIsPut) {
  DestroyWindow(tip);
  tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, top, nullptr, nullptr, nullptr);
  TOOLINFOW ti{};
  ti.cbSize = 48;  // the size older code gives
  ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  ti.hwnd = top;
  ti.uId = 1;
  ti.lpszText = LPSTR_TEXTCALLBACKW;
  GetClientRect(top, &ti.rect);
  ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 250);
  EXPECT_TRUE(SendMessageW(tip, TTM_SETTITLEW, TTI_INFO, reinterpret_cast<LPARAM>(u"新消息 New message")));
  answer = u"Bravo Foods: the board meets on Friday to decide on the dividend.";
  answerFlags = TTF_DI_SETITEM;  // keep the text: no second request
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(300, 200));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  Pump();
  ASSERT_TRUE(IsWindowVisible(tip));
  RECT r = TipRect();
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
  EXPECT_LE(r.right - r.left, 250);
  // no delay takes a tracking tip away
  qtclock::Advance(60000);
  Pump();
  EXPECT_TRUE(IsWindowVisible(tip));
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(320, 240));
  r = TipRect();
  EXPECT_EQ(r.left, 320);
  EXPECT_EQ(r.top, 240);
  RedrawWindow(tip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(QtSaveWindowImage(tip, (std::filesystem::current_path() / "tooltip_balloon.png").u16string().c_str()));
  EXPECT_EQ(std::count(notes.begin(), notes.end(), TTN_GETDISPINFOW), 1);
  // corner outside the balloon's rounded body is not part of the window
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(tip, rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, r.right - r.left - 1, r.bottom - r.top - 1));
  EXPECT_TRUE(PtInRegion(rgn, (r.right - r.left) / 2, (r.bottom - r.top) / 2));
  DeleteObject(rgn);
  notes.clear();
  SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_FALSE(IsWindowVisible(tip));
  EXPECT_EQ(notes, (std::vector<UINT>{TTN_POP}));
}

TEST_F(TipFixture, RequestsNamingNoToolChangeNothing) {
  ASSERT_TRUE(AddTool(left, u"Left"));
  TOOLINFOW small{};
  small.cbSize = 8;  // too small to hold a tool
  small.hwnd = top;
  small.uId = reinterpret_cast<UINT_PTR>(right);
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&small)));
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, 0));
  TOOLINFOW gone{sizeof(gone)};
  gone.uFlags = TTF_IDISHWND;
  gone.hwnd = top;
  gone.uId = 0x7777;  // no such window
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&gone)));
  for (UINT m : {TTM_DELTOOLW, TTM_NEWTOOLRECTW, TTM_UPDATETIPTEXTW, TTM_GETTOOLINFOW, TTM_SETTOOLINFOW, TTM_GETTEXTW,
                 TTM_TRACKACTIVATE, TTM_ENUMTOOLSW, TTM_HITTESTW, TTM_GETCURRENTTOOLW}) {
    SendMessageW(tip, m, TRUE, 0);
    SendMessageW(tip, m, TRUE, reinterpret_cast<LPARAM>(&gone));
  }
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  TOOLINFOW ti{sizeof(ti)};
  EXPECT_FALSE(SendMessageW(tip, TTM_ENUMTOOLSW, 5, reinterpret_cast<LPARAM>(&ti)));
  WCHAR buf[80] = {};
  ti.lpszText = buf;
  ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(left));
  EXPECT_EQ(std::u16string(buf), u"Left");
  // removing the tool gives the window its own procedure back
  WNDPROC subclassed = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(left, GWLP_WNDPROC));
  EXPECT_NE(subclassed, RecordingProc);
  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(left, GWLP_WNDPROC)), RecordingProc);
}

namespace {

// An owner window of the class library answering the tips of its controls.
class TipOwner : public CWnd {
 public:
  std::vector<UINT_PTR> asked;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == TTN_NEEDTEXTW) {
      auto* di = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      asked.push_back(hdr->idFrom);
      UINT id = (di->uFlags & TTF_IDISHWND) ? static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(hdr->idFrom)))
                                            : static_cast<UINT>(hdr->idFrom);
      CString s;
      s.Format(u"Control %d", id);
      std::copy_n(static_cast<LPCWSTR>(s), s.GetLength() + 1, di->szText);
      *pResult = 0;
      return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
  }
};

}  // namespace

TEST(ToolTipCtrl, TheClassLibraryTipAsksItsOwnerForTheText) {
  qtclock::Advance(5000);
  WindowGuard guard;
  TipOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, TestClass(), u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                             nullptr));
  guard(owner.m_hWnd);
  CButton button;
  ASSERT_TRUE(button.Create(u"Buy", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 120, 50), &owner, 1042));
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&owner));
  ASSERT_TRUE(tips.AddTool(&button));  // the text comes from the owner
  EXPECT_EQ(tips.GetToolCount(), 1);
  Pump();
  QtInjectMouse(button.m_hWnd, WM_MOUSEMOVE, ScreenPoint(button.m_hWnd, 30, 10));
  Pump();
  qtclock::Advance(tips.GetDelayTime(TTDT_INITIAL) + 20);
  Pump();
  ASSERT_TRUE(tips.IsWindowVisible());
  CString text;
  tips.GetText(text, &button);
  EXPECT_EQ(text, CString(u"Control 1042"));
  ASSERT_FALSE(owner.asked.empty());
  EXPECT_EQ(owner.asked.front(), reinterpret_cast<UINT_PTR>(button.m_hWnd));
  tips.UpdateTipText(u"Buy at the market price", &button);
  tips.GetText(text, &button);
  EXPECT_EQ(text, CString(u"Buy at the market price"));
  tips.Pop();
  EXPECT_FALSE(tips.IsWindowVisible());
  tips.DelTool(&button);
  EXPECT_EQ(tips.GetToolCount(), 0);
  tips.DestroyWindow();
}
