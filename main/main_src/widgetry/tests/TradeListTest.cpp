// The trade list's row and cell colours, tinting, merged cells and what it
// forgets, painted for real; and the cell title tip: where it sits, what it
// shows and how it hands the mouse and keys on.
#include "Clock.h"
#include "TitleTip.h"
#include "TradeListCtrl.h"
#include "WidgetTestSupport.h"

#include <vector>

using namespace wtest;

namespace {

class TradeListTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the list goes before the window that is its parent.
  CTopWnd top;
  CTradeListCtrl list;

  void SetUp() override {
    ASSERT_TRUE(top.Make(40, 40, 420, 260));
    Pump();
    // An owner-drawn list is asked for its row height while it is being created, so the height has
    // to be set before Create.
    list.SetRowHeight(22);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(5, 5, 415, 255), &top, 21));
    const char16_t* heads[] = {u"Code", u"Name", u"Price", u"Volume"};
    for (int c = 0; c < 4; ++c) list.InsertColumn(c, heads[c], c == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT, 90);
    for (int r = 0; r < 6; ++r) {
      CString code;
      code.Format(u"60%04d", r);
      list.InsertItem(r, code);
      list.SetItemText(r, 1, u"Birchwood");
      list.SetItemText(r, 2, u"12.34");
      list.SetItemText(r, 3, u"1500");
      // Row colours and merged cells are keyed by this item data and not by the row index: 100
      // means row 0 and 103 means row 3.
      list.SetItemData(r, static_cast<DWORD_PTR>(100 + r));
    }
    list.SetBkColor(RGB(255, 255, 255));
    list.SetTextColor(RGB(0, 0, 0));
  }
  void Repaint() {
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
  }
  CRect Cell(int row, int col) {
    CRect r;
    list.GetSubItemRect(row, col, LVIR_BOUNDS, r);
    return r;
  }
  COLORREF At(int row, int col, int dx = 3) {
    CRect r = Cell(row, col);
    // Three pixels in and two down lies in the cell's corner, clear of the text, so the probe
    // reads the background.
    return Pixel(list.m_hWnd, r.left + dx, r.top + 2);
  }
};

}  // namespace

TEST_F(TradeListTest, RowsAreMeasuredOwnerDrawnAndTheHeaderIsTheListsOwn) {
  // SetUp asks only for a report list, so the owner-draw style must have been added by the control
  // itself.
  EXPECT_TRUE(list.GetStyle() & LVS_OWNERDRAWFIXED);
  EXPECT_EQ(Cell(1, 0).Height(), 22);
  EXPECT_EQ(list.GetTraderHeaderCtrl().m_hWnd, list.GetHeaderCtrl()->m_hWnd);
  // The permanent map holds only objects that are attached to a handle, so this shows that the
  // header's messages really reach the list's own header object.
  EXPECT_EQ(CWnd::FromHandlePermanent(list.GetHeaderCtrl()->m_hWnd), &list.GetTraderHeaderCtrl());
}

TEST_F(TradeListTest, OddRowsAreTintedUnlessTheyHaveTheirOwnColour) {
  EXPECT_EQ(CTradeListCtrl::GetGradiantColor(RGB(255, 255, 255)), RGB(220, 220, 220));
  EXPECT_EQ(CTradeListCtrl::GetGradiantColor(RGB(0, 0, 0)), RGB(35, 35, 35));
  // Each channel is shifted by 35 on its own: values below 35 go up, the others go down. So 34
  // becomes 69, 35 becomes 0 and 200 becomes 165, and no channel leaves 0 to 255.
  EXPECT_EQ(CTradeListCtrl::GetGradiantColor(RGB(34, 35, 200)), RGB(69, 0, 165));
  // Data 103 is row 3, an odd row that would be tinted if it had no colour of its own.
  list.SetRowDataBkColor(103, RGB(250, 240, 200));
  Repaint();
  EXPECT_EQ(At(0, 1), RGB(255, 255, 255));
  EXPECT_EQ(At(1, 1), RGB(220, 220, 220));
  EXPECT_EQ(At(3, 1), RGB(250, 240, 200));
  list.SetAlterBkColor(false);
  Repaint();
  EXPECT_EQ(At(1, 1), RGB(255, 255, 255));
}

TEST_F(TradeListTest, CellColoursOverrideTheRowAndNoneFallsBack) {
  list.SetRowDataBkColor(100, RGB(200, 220, 255));
  list.SetRowDataColBkColor(100, 2, RGB(255, 200, 200));
  list.SetRowDataColBkColor(100, 3, CTradeListCtrl::kNoColor);
  list.SetRowDataColTextColor(102, 1, RGB(0, 0, 255));
  // The first argument is the item data and the last one the row index. Column 3 was given
  // kNoColor, so the answer is the row's colour.
  EXPECT_EQ(list.GetRowDataColBkColor(100, 3, 0), RGB(200, 220, 255));
  EXPECT_EQ(list.GetRowDataColTextColor(102, 1, 2), RGB(0, 0, 255));
  EXPECT_EQ(list.GetRowDataTextColor(102, 2), RGB(0, 0, 0));  // the row colour itself is none
  Repaint();
  EXPECT_EQ(At(0, 2), RGB(255, 200, 200));
  EXPECT_EQ(At(0, 3), RGB(200, 220, 255));
  EXPECT_GT(CountColour(list.m_hWnd, Cell(2, 1), RGB(0, 0, 255)), 0);
  EXPECT_EQ(CountColour(list.m_hWnd, Cell(2, 2), RGB(0, 0, 255)), 0);
}

TEST_F(TradeListTest, AMergedCellShowsItsFirstTextAcrossItsSpan) {
  list.SetItemText(1, 1, u"Suspended until further notice");
  // This text is given pure red below, a colour used nowhere else in the row, so a single red
  // pixel would show that the covered column was painted.
  list.SetItemText(1, 2, u"XXXXXXXX");
  list.SetRowDataColTextColor(101, 2, RGB(255, 0, 0));
  EXPECT_EQ(list.UnionColumn(101, 1, 3), 1);
  EXPECT_EQ(list.GetUnionSpan(101, 1), 3);
  Repaint();
  // column 2's own text (in red) is not drawn
  EXPECT_EQ(CountColour(list.m_hWnd, Cell(1, 2), RGB(255, 0, 0)), 0);
  EXPECT_EQ(list.UnionColumn(101, 1, 1), 1);  // a span of one removes it
  EXPECT_EQ(list.GetUnionSpan(101, 1), 1);
  // The span was already removed by the call with 1, so there is nothing left to undo and the
  // answer is 0.
  EXPECT_EQ(list.UnUnionColumn(101, 1), 0);
  Repaint();
  EXPECT_GT(CountColour(list.m_hWnd, Cell(1, 2), RGB(255, 0, 0)), 0);
}

TEST_F(TradeListTest, DeletingAllItemsForgetsColoursAndMerges) {
  list.SetRowDataBkColor(100, RGB(1, 2, 3));
  list.SetRowDataColTextColor(101, 0, RGB(4, 5, 6));
  list.UnionColumn(102, 0, 2);
  list.DeleteAllItems();
  // Colours hang on item data, which new rows may use again. After the clearing, 100 must answer
  // with the list's own white.
  EXPECT_EQ(list.GetRowDataBkColor(100, 0), RGB(255, 255, 255));
  EXPECT_EQ(list.GetRowDataColTextColor(101, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(list.GetUnionSpan(102, 0), 1);
}

TEST_F(TradeListTest, GridLinesAreDrawnAlongEachCell) {
  list.SetDrawGridLines(true);
  Repaint();
  const CRect c = Cell(0, 1);
  // The right and bottom of a rectangle lie just outside it, so the lines are found one pixel
  // further in.
  EXPECT_EQ(Pixel(list.m_hWnd, c.CenterPoint().x, c.bottom - 1), RGB(192, 192, 192));
  EXPECT_EQ(Pixel(list.m_hWnd, c.right - 1, c.CenterPoint().y), RGB(192, 192, 192));
}

namespace {

struct T_TradeSeen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class CGridHost : public CTopWnd {
 public:
  std::vector<T_TradeSeen> seen;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    // Only these four kinds are kept, so seen.back() is the last mouse or key message among them
    // and not the last message of all.
    if (m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_KEYDOWN) seen.push_back({m, w, l});
    return CTopWnd::WindowProc(m, w, l);
  }
  int Count(UINT m) const {
    int n = 0;
    for (const auto& s : seen) n += s.message == m;
    return n;
  }
};

class TitleTipTest : public ::testing::Test {
 protected:
  CGridHost host;
  CTitleTip tip;
  const CRect title{20, 30, 80, 48};

  void SetUp() override {
    // With the clock nearly standing still, the time a test really takes cannot push two clicks
    // apart; only Advance() does that.
    qtclock::SetSpeed(0.001);
    ASSERT_TRUE(host.Make(50, 50, 300, 200));
    host.SetFocus();
    Pump();
    tip.SetParentWnd(&host);
  }
  // The clock is shared by the whole test program, so the slow speed must not reach the next test.
  void TearDown() override { qtclock::Reset(); }
  CPoint HostScreen(CPoint p) {
    host.ClientToScreen(&p);
    return p;
  }
  void Show(const char16_t* text) {
    tip.Show(title, text, 2, nullptr, nullptr, RGB(0, 0, 128), RGB(255, 255, 225));
    Pump();
  }
};

}  // namespace

TEST_F(TitleTipTest, ShowsOverTheCellAndStaysWhileThePointerIsOverIt) {
  // An empty cell rectangle shows nothing. The window may not even exist yet, so its handle is
  // checked before its visibility.
  tip.Show(CRect(), u"nothing", 0);
  EXPECT_FALSE(::IsWindow(tip.m_hWnd) && tip.IsWindowVisible());
  Show(u"Hollybrook Agricultural Machinery");
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect r;
  tip.GetWindowRect(&r);
  const CPoint origin = HostScreen(title.TopLeft());
  // The 2 that Show() passes is the tip's offset to the right: the cell starts at client x 20, so
  // the tip starts at 22.
  EXPECT_EQ(r.left, origin.x + 2);
  EXPECT_EQ(r.top, origin.y);
  EXPECT_EQ(r.Height(), title.Height());
  EXPECT_GT(CountColour(tip.m_hWnd, CRect(0, 0, r.Width(), r.Height()), RGB(0, 0, 128)), 0);
  // the hover area is the cell itself, wherever the tip was before
  QtInjectMouse(host.m_hWnd, WM_MOUSEMOVE, HostScreen(CPoint(40, 40)));
  Pump();
  EXPECT_TRUE(tip.IsWindowVisible());
  QtInjectMouse(host.m_hWnd, WM_MOUSEMOVE, HostScreen(CPoint(150, 120)));
  Pump();
  EXPECT_FALSE(tip.IsWindowVisible());
  ASSERT_GE(host.Count(WM_MOUSEMOVE), 1);
  // The move that hides the tip is handed on in the host's own client coordinates, not in the
  // tip's.
  EXPECT_EQ(host.seen.back().lParam, MAKELPARAM(150, 120));

  // shown again: a second show while visible changes nothing
  Show(u"Larchmont");
  Show(u"Other text");
  // The first text is kept, stored with one blank on either side.
  EXPECT_EQ(tip.GetLines(), std::vector<CString>{CString(u" Larchmont ")});
}

TEST_F(TitleTipTest, SeveralLinesAreEachDrawnInATipTallEnoughForThem) {
  Show(u"Bid 12.30\rAsk 12.34\rLast 12.32");
  ASSERT_TRUE(tip.IsWindowVisible());
  ASSERT_EQ(tip.GetLines().size(), 3u);
  CRect r;
  tip.GetClientRect(&r);
  // Three lines of 18 pixels make 54, so at least 52 are asked for.
  EXPECT_GE(r.Height(), 3 * title.Height() - 2);
  for (int line = 0; line < 3; ++line) {
    const CRect band(0, line * title.Height(), r.Width(), (line + 1) * title.Height());
    EXPECT_GT(CountColour(tip.m_hWnd, band, RGB(0, 0, 128)), 0) << line;
  }
}

TEST_F(TitleTipTest, KeysReachTheParentAndTwoQuickClicksArriveAsADoubleClick) {
  Show(u"Silverlake");
  // The message is handed straight to the tip, without the pump. True means that the tip took it,
  // hid itself and sent the key on to its parent.
  MSG key{host.m_hWnd, WM_KEYDOWN, VK_DOWN, 1, 0, {0, 0}};
  EXPECT_TRUE(tip.PreTranslateMessage(&key));
  EXPECT_FALSE(tip.IsWindowVisible());
  Pump();
  ASSERT_EQ(host.Count(WM_KEYDOWN), 1);

  Show(u"Silverlake");
  const CPoint at = HostScreen(CPoint(30, 35));
  QtInjectMouse(host.m_hWnd, WM_LBUTTONDOWN, at);
  QtInjectMouse(host.m_hWnd, WM_LBUTTONUP, at);
  Pump();
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(host.Count(WM_LBUTTONDOWN), 1);
  Show(u"Silverlake");
  QtInjectMouse(host.m_hWnd, WM_LBUTTONDOWN, at);
  Pump();
  // The host's window class is registered without CS_DBLCLKS, so the system would not give it a
  // double click. The tip has to make one out of two quick presses, even though it was hidden and
  // shown again in between.
  EXPECT_EQ(host.Count(WM_LBUTTONDBLCLK), 1);
  ASSERT_FALSE(host.seen.empty());
  EXPECT_EQ(host.seen.back().lParam, MAKELPARAM(30, 35));

  // later clicks are single again
  Show(u"Silverlake");
  // Five seconds are longer than the double-click time, so this press is a single one, the second
  // after the very first.
  qtclock::Advance(5000);
  QtInjectMouse(host.m_hWnd, WM_LBUTTONDOWN, at);
  Pump();
  EXPECT_EQ(host.Count(WM_LBUTTONDOWN), 2);
}
