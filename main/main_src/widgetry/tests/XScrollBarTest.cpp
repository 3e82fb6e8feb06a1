// The skinned scroll bar: what it tells its owner and its listeners and in
// which order, positions kept in range, arrow repeats on the layer's clock,
// channel clicks and thumb drags.
#include "Clock.h"
#include "WidgetTestSupport.h"
#include "XScrollBar.h"

#include <string>
#include <vector>

using namespace wtest;

namespace {

struct T_ScrollSeen {
  std::string who;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<T_ScrollSeen>& Log() {
  static std::vector<T_ScrollSeen> log;
  return log;
}

class CRecorder : public CTopWnd {
 public:
  explicit CRecorder(std::string name) : m_name(std::move(name)) {}
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_HSCROLL || m == WM_VSCROLL || m == CXScrollBar::kMsgChanged) Log().push_back({m_name, m, w, l});
    return CTopWnd::WindowProc(m, w, l);
  }
  std::string m_name;
};

std::vector<std::string> Who(UINT message) {
  std::vector<std::string> out;
  for (const auto& s : Log())
    if (s.message == message) out.push_back(s.who);
  return out;
}

int Count(const std::string& who, UINT message, int code = -1) {
  int n = 0;
  for (const auto& s : Log())
    if (s.who == who && s.message == message && (code < 0 || LOWORD(s.wParam) == code)) ++n;
  return n;
}

class XScrollBarTest : public ::testing::Test {
 protected:
  CRecorder owner{"owner"}, listener{"listener"};
  CXScrollBar bar;
  void SetUp() override {
    qtclock::SetSpeed(0.001);  // time moves only when the test moves it
    Log().clear();
    ASSERT_TRUE(owner.Make(30, 30, 400, 200));
    ASSERT_TRUE(listener.Make(500, 30, 100, 100));
  }
  void TearDown() override { qtclock::Reset(); }
  void MakeBar(CRect client, DWORD style = WS_CHILD | WS_VISIBLE) {
    owner.ClientToScreen(&client);
    ASSERT_TRUE(bar.Create(style, &owner, &client, 77));
    bar.AddMsgListener(listener.m_hWnd);
    Pump();
  }
  CPoint Screen(CPoint p) {
    bar.ClientToScreen(&p);
    return p;
  }
  void Press(CPoint p) {
    QtInjectMouse(owner.m_hWnd, WM_MOUSEMOVE, Screen(p));
    QtInjectMouse(owner.m_hWnd, WM_LBUTTONDOWN, Screen(p));
    Pump();
  }
  void Release(CPoint p) {
    QtInjectMouse(owner.m_hWnd, WM_LBUTTONUP, Screen(p));
    Pump();
  }
  void Advance(int ms) {
    qtclock::Advance(static_cast<uint64_t>(ms));
    Pump();
  }
};

}  // namespace

TEST_F(XScrollBarTest, ChangesByProgramArePostedToListenersOnly) {
  MakeBar(CRect(10, 10, 310, 22));
  EXPECT_TRUE(bar.IsHorz());
  bar.SetScrollRange(0, 100);
  EXPECT_TRUE(Log().empty());  // posted: not there before the queue runs
  Pump();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].who, "listener");
  EXPECT_EQ(Log()[0].wParam, reinterpret_cast<WPARAM>(bar.m_hWnd));
  EXPECT_EQ(Log()[0].lParam, 1);
  Log().clear();
  EXPECT_EQ(bar.SetScrollPos(40), 0);
  Pump();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].lParam, 0);

  // positions stay in the range
  EXPECT_EQ(bar.SetScrollPos(150), 40);
  EXPECT_EQ(bar.GetScrollPos(), 100);
  bar.SetScrollPos(-5);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  bar.SetScrollRange(10, 0);
  int lo = 0, hi = 0;
  bar.GetScrolRange(lo, hi);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 0);
  bar.SetScrollPos(5);
  EXPECT_EQ(bar.GetScrollPos(), 5);

  // the owner as listener is dropped; so is a listener that went away
  Pump();
  Log().clear();
  bar.AddMsgListener(owner.m_hWnd);
  bar.ScrollToMax();
  Pump();
  EXPECT_EQ(Who(CXScrollBar::kMsgChanged), std::vector<std::string>{"listener"});
  listener.DestroyWindow();
  Log().clear();
  bar.ScrollToMin();
  Pump();
  EXPECT_TRUE(Log().empty());
}

TEST_F(XScrollBarTest, ArrowsStepOnReleaseAndRepeatAfter150ThenEvery100Ms) {
  MakeBar(CRect(10, 10, 310, 22));
  bar.SetScrollRange(0, 100);
  bar.SetScrollPos(50);
  Pump();
  Log().clear();
  const CRect right = bar.GetRightArrowRect();
  ASSERT_EQ(right.Width(), 12);
  const CPoint on = right.CenterPoint();

  // a click released within 150 ms steps once, on release
  Press(on);
  Advance(140);
  EXPECT_EQ(Count("owner", WM_HSCROLL), 0);
  Release(on);
  EXPECT_EQ(Count("owner", WM_HSCROLL, SB_LINEDOWN), 1);
  EXPECT_EQ(bar.GetScrollPos(), 51);
  Advance(500);
  EXPECT_EQ(Count("owner", WM_HSCROLL), 1);

  // held: the first repeat 150 + 100 ms after the press, then every 100 ms
  Log().clear();
  Press(on);
  Advance(149);
  EXPECT_EQ(Count("owner", WM_HSCROLL), 0);
  Advance(2);  // 151: the repeat timer starts
  EXPECT_EQ(Count("owner", WM_HSCROLL), 0);
  Advance(98);
  EXPECT_EQ(Count("owner", WM_HSCROLL), 0);
  Advance(3);  // 252
  EXPECT_EQ(Count("owner", WM_HSCROLL), 1);
  Advance(100);  // 352
  EXPECT_EQ(Count("owner", WM_HSCROLL), 2);
  Release(on);
  EXPECT_EQ(Count("owner", WM_HSCROLL, SB_LINEDOWN), 3);
  EXPECT_EQ(bar.GetScrollPos(), 54);
  Advance(300);
  EXPECT_EQ(Count("owner", WM_HSCROLL), 3);

  // each went to the owner first (sent), then to the listener (sent)
  std::vector<std::string> order = Who(WM_HSCROLL);
  EXPECT_EQ(order, (std::vector<std::string>{"owner", "listener", "owner", "listener", "owner", "listener"}));
  for (const auto& s : Log())
    if (s.message == WM_HSCROLL) { EXPECT_EQ(s.lParam, reinterpret_cast<LPARAM>(bar.m_hWnd)); }
  // and the program's position changes afterwards, posted, to the listener
  EXPECT_EQ(Count("owner", CXScrollBar::kMsgChanged), 0);
}

TEST_F(XScrollBarTest, StepsStopAtTheEndsAndStillReport) {
  MakeBar(CRect(10, 10, 310, 22));
  bar.SetScrollRange(0, 3);
  bar.SetScrollPos(0);
  Log().clear();
  bar.ScrollLeft();
  EXPECT_EQ(bar.GetScrollPos(), 0);
  EXPECT_EQ(Count("owner", WM_HSCROLL, SB_LINEUP), 1);
  for (int i = 0; i < 5; ++i) bar.ScrollRight();
  EXPECT_EQ(bar.GetScrollPos(), 3);
  EXPECT_EQ(Count("owner", WM_HSCROLL, SB_LINEDOWN), 5);
}

TEST_F(XScrollBarTest, ChannelClicksAndDragsTrackTheThumb) {
  MakeBar(CRect(10, 10, 310, 22));
  // range 0: no thumb; a channel click still reports the minimum
  bar.SetScrollRange(0, 0);
  Pump();
  EXPECT_EQ(bar.GetThumbRect(), CRect(-1, -1, -1, -1));
  Log().clear();
  Press(CPoint(150, 6));
  Release(CPoint(150, 6));
  ASSERT_EQ(Count("owner", WM_HSCROLL, SB_THUMBTRACK), 1);
  EXPECT_EQ(HIWORD(Log()[0].wParam), 0);

  bar.SetScrollRange(0, 100);
  bar.SetScrollPos(0);
  Pump();
  const CRect thumb = bar.GetThumbRect();
  EXPECT_EQ(thumb, CRect(12, 0, 112, 12));
  // a horizontal drag centres the thumb on the pointer
  Log().clear();
  Press(CPoint(60, 6));
  QtInjectMouse(owner.m_hWnd, WM_MOUSEMOVE, Screen(CPoint(150, 6)));
  Pump();
  EXPECT_EQ(bar.GetThumbLeft(), 100);
  EXPECT_EQ(bar.GetScrollPos(), 100 * 100 / 276);
  QtInjectMouse(owner.m_hWnd, WM_MOUSEMOVE, Screen(CPoint(299, 6)));
  Pump();
  EXPECT_EQ(bar.GetScrollPos(), 100);
  Release(CPoint(299, 6));
  EXPECT_GE(Count("owner", WM_HSCROLL, SB_THUMBTRACK), 2);
  EXPECT_EQ(Count("listener", WM_HSCROLL, SB_THUMBTRACK), Count("owner", WM_HSCROLL, SB_THUMBTRACK));
}

TEST_F(XScrollBarTest, VerticalBarsAndCreationOverAPlaceholder) {
  CStatic placeholder;
  ASSERT_TRUE(placeholder.Create(u"", WS_CHILD | WS_VISIBLE, CRect(350, 10, 362, 190), &owner, 900));
  CXScrollBar none;
  EXPECT_FALSE(none.CreateFromStatic(WS_CHILD | WS_VISIBLE | 1, &owner, 901, 78));
  EXPECT_FALSE(none.CreateFromStatic(WS_CHILD | WS_VISIBLE | 1, nullptr, 900, 78));
  CRect r(0, 0, 10, 10);
  EXPECT_FALSE(none.Create(WS_CHILD | 1, nullptr, &r, 78));
  ASSERT_TRUE(bar.CreateFromStatic(WS_CHILD | WS_VISIBLE | 1, &owner, 900, 78));
  bar.AddMsgListener(listener.m_hWnd);
  EXPECT_FALSE(bar.IsHorz());
  EXPECT_FALSE(placeholder.IsWindowVisible());
  bar.SetScrollRange(0, 50);
  bar.SetScrollPos(0);
  Pump();
  EXPECT_EQ(bar.GetThumbRect(), CRect(0, 12, 12, 112));
  Log().clear();
  const CPoint down(6, 174);  // the bottom arrow
  Press(down);
  Release(down);
  EXPECT_EQ(Count("owner", WM_VSCROLL, SB_LINEDOWN), 1);
  EXPECT_EQ(bar.GetScrollPos(), 1);
  // a vertical drag keeps the point where the thumb was grabbed
  bar.SetScrollPos(0);
  Pump();
  Press(CPoint(6, 20));  // 8 below the thumb's top
  QtInjectMouse(owner.m_hWnd, WM_MOUSEMOVE, Screen(CPoint(6, 40)));
  Pump();
  EXPECT_EQ(bar.GetThumbTop(), 32);
  Release(CPoint(6, 40));
}
