// A sample MDI desk as a person would see it: the menu bar, a tool bar, a
// bar docked at the left, the status bar, and two tiled children (a quote
// list, and a chart split over its volume by a static splitter). Saved as
// "sample_mdi.png" and compared with its reference picture.
#include "AfxExt.h"
#include "AfxWin.h"
#include "BarTestIds.h"
#include "FrameTestIds.h"
#include "FrameTestSupport.h"
#include "GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sampledesk {

using namespace frametest;

// One line of the quote list. The change is printed with its sign, and that sign also picks the
// colour of the price and change columns.
struct Row {
  const char16_t* name;
  const char16_t* code;
  double price;
  double change;
};

// Invented companies.
const Row kRows[] = {
    {u"海港钢铁", u"600101", 12.34, 1.25}, {u"Northwind Foods", u"600202", 8.02, -0.74},
    {u"蓝湖电子", u"000303", 25.60, 3.10},  {u"Contoso Rail", u"300404", 5.47, 0.00},
    {u"星河药业", u"600505", 41.88, -2.36}, {u"Fabrikam Power", u"000606", 17.15, 0.58},
};

class CQuoteListView : public CView {
  DECLARE_DYNCREATE(CQuoteListView)

 public:
  // Paints the whole client area on each call: black ground, a header strip 20 pixels high, then
  // one line per entry of kRows. Lines start at y 24 and step by 20, so the six rows begin at 24,
  // 44 and so on to 124. Nothing scrolls: rows below the client edge are cut off.
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(0, 0, 0));
    // The strip and the ground are already filled, so text must leave the pixels around its glyphs
    // alone.
    pDC->SetBkMode(TRANSPARENT);
    CFont* old = pDC->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    const int cols[] = {6, 120, 190, 260};
    const char16_t* heads[] = {u"名称", u"代码", u"现价", u"涨幅%"};
    pDC->FillSolidRect(0, 0, r.right, 20, RGB(40, 40, 48));
    pDC->SetTextColor(RGB(200, 200, 200));
    for (int c = 0; c < 4; ++c) pDC->TextOut(cols[c], 3, heads[c]);
    int y = 24;
    for (const Row& row : kRows) {
      // A rise is red, a fall green and no change grey: 1.25 gives red, -0.74 green, 0.00 grey.
      COLORREF tone = row.change > 0 ? RGB(255, 70, 70) : row.change < 0 ? RGB(0, 200, 80) : RGB(220, 220, 220);
      pDC->SetTextColor(RGB(230, 230, 120));
      pDC->TextOut(cols[0], y, row.name);
      pDC->SetTextColor(RGB(150, 200, 255));
      pDC->TextOut(cols[1], y, row.code);
      CString price, change;
      price.Format(u"%.2f", row.price);
      // The plus flag writes the sign of gains too, so 3.10 becomes "+3.10" and zero becomes
      // "+0.00".
      change.Format(u"%+.2f", row.change);
      pDC->SetTextColor(tone);
      pDC->TextOut(cols[2], y, price);
      pDC->TextOut(cols[3], y, change);
      y += 20;
    }
    pDC->SelectObject(old);
  }
};
// The runtime class made here lets a frame create the view from the class pointer in its create
// context.
IMPLEMENT_DYNCREATE(CQuoteListView, CView)

// Candles over a grid, from a fixed invented series.
class CChartView : public CView {
  DECLARE_DYNCREATE(CChartView)

 public:
  // Draws dotted grid lines every 40 pixels from y 20, then as many candles as the width holds.
  // The seed and first price are fixed and set anew on each call, so repaints at one size give the
  // same picture, which the comparison with the reference needs.
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(0, 0, 0));
    CPen grid(PS_DOT, 1, RGB(90, 0, 0));
    CPen* oldPen = pDC->SelectObject(&grid);
    for (int y = 20; y < r.bottom; y += 40) {
      pDC->MoveTo(0, y);
      pDC->LineTo(r.right, y);
    }
    // The grid pen is a local object and must be out of the DC before it is destroyed.
    pDC->SelectObject(oldPen);
    int x = 8;
    double close = 50;
    unsigned seed = 7;
    // A candle is 7 pixels wide in a step of 10. In a width of 100 the last one starts at x 88,
    // since 98 + 8 is no longer below 100.
    while (x + 8 < r.right) {
      // Unsigned arithmetic wraps by definition, so the series is the same everywhere. From seed 7
      // the first step gives (seed >> 16) % 11 = 5, hence a move of 0: open and close are both 50,
      // with the high at 51 and the low at 49.
      seed = seed * 1103515245u + 12345u;
      double open = close;
      close = open + static_cast<int>((seed >> 16) % 11) - 5;
      double hi = std::max(open, close) + (seed >> 8) % 4, lo = std::min(open, close) - (seed >> 12) % 4;
      // Maps a value to a pixel row, with 10 landing 10 pixels above the bottom and 100 landing at
      // row 10. At a height of 200 the value 50 gives 190 - 80 = 110. Values are not clamped, so
      // one outside 10 to 100 lands beyond those margins.
      auto Y = [&](double v) { return r.bottom - 10 - static_cast<int>((v - 10) * (r.bottom - 20) / 90.0); };
      COLORREF c = close >= open ? RGB(255, 60, 60) : RGB(0, 220, 220);
      CPen pen(PS_SOLID, 1, c);
      CPen* op = pDC->SelectObject(&pen);
      pDC->MoveTo(x + 3, Y(hi));
      pDC->LineTo(x + 3, Y(lo));
      pDC->SelectObject(op);
      // Rows grow downwards, so the larger value gives the top edge. The added 1 keeps a body one
      // pixel high when open and close are equal.
      CRect body(x, Y(std::max(open, close)), x + 7, Y(std::min(open, close)) + 1);
      // A rising or unchanged candle is hollow: the black fill covers the wick drawn through the
      // body before the frame goes on.
      if (close >= open) {
        pDC->FillSolidRect(&body, RGB(0, 0, 0));
        CBrush frame(c);
        pDC->FrameRect(&body, &frame);
      } else {
        pDC->FillSolidRect(&body, c);
      }
      x += 10;
    }
  }
};
IMPLEMENT_DYNCREATE(CChartView, CView)

// Volume bars under the chart, from the same kind of invented series.
class CVolumeView : public CView {
  DECLARE_DYNCREATE(CVolumeView)

 public:
  // Draws the label and then one bar for each candle position of the chart, using the same start,
  // step and loop limit, so bars and candles line up when both panes are equally wide.
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(200, 200, 200));
    CFont* old = pDC->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    pDC->TextOut(4, 2, CString(u"成交量 VOL"));
    pDC->SelectObject(old);
    // The seed and the generator match the chart's, but the colour comes from a single bit of the
    // number and does not follow the candle's direction.
    unsigned seed = 7;
    for (int x = 8; x + 8 < r.right; x += 10) {
      seed = seed * 1103515245u + 12345u;
      // The maximum with 1 keeps the divisor positive in a pane 24 pixels high or less. At a
      // height of 100 the first bar is 6 + 52332 % 76 = 50 high; the tallest possible is 81, which
      // stays below the label's first rows.
      int h = 6 + static_cast<int>((seed >> 16) % static_cast<unsigned>(std::max(1, static_cast<int>(r.bottom) - 24)));
      COLORREF c = (seed >> 8) % 2 ? RGB(255, 60, 60) : RGB(0, 220, 220);
      pDC->FillSolidRect(x, r.bottom - h, 7, h, c);
    }
  }
};
IMPLEMENT_DYNCREATE(CVolumeView, CView)

// A chart child: the price chart over the volume, split by a static splitter.
class CChartChild : public CMDIChildWnd {
 public:
  CSplitterWnd m_split;
  // Both panes name their view class here, so the class in the context does not choose them. The
  // splitter must exist before its views, and a failure at any step returns FALSE, which makes the
  // frame's creation fail.
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* ctx) override {
    return m_split.CreateStatic(this, 2, 1) &&
           m_split.CreateView(0, 0, RUNTIME_CLASS(CChartView), CSize(100, 240), ctx) &&
           m_split.CreateView(1, 0, RUNTIME_CLASS(CVolumeView), CSize(100, 80), ctx);
  }
};

class CDeskFrame : public CMDIFrameWnd {
 public:
  CToolBar m_wndToolBar;
  CToolBar m_wndSideBar;
  CStatusBar m_wndStatusBar;

 protected:
  // The base class goes first because it sets up the MDI client window. Any bar that cannot be
  // made returns -1, which abandons the frame.
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                               CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_TEST_TOOLBAR))
      return -1;
    // The second bar loads the same buttons but needs an id of its own, as both are children of
    // one frame.
    if (!m_wndSideBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_GRIPPER,
                               CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR + 1) ||
        !m_wndSideBar.LoadToolBar(IDR_TEST_TOOLBAR))
      return -1;
    // Pane 0 is the separator, which takes the free text set by the test; pane 1 is the link
    // indicator that OnUpdateLink fills.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_LINK, ID_INDICATOR_CAPS};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3)) return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndSideBar.EnableDocking(CBRS_ALIGN_ANY);
    // Docking has to be enabled on the bars and on the frame before DockControlBar can place a bar
    // at a side.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_wndSideBar, AFX_IDW_DOCKBAR_LEFT);
    return 0;
  }
  afx_msg void OnUpdateLink(CCmdUI* pCmdUI) { pCmdUI->SetText(u"Online"); }
  // the bars' commands are there, so their buttons are enabled
  afx_msg void OnBarCommand(UINT) {}
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDeskFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINK, OnUpdateLink)
  ON_COMMAND_RANGE(ID_BAR_NEW, ID_BAR_UP, OnBarCommand)
  END_MESSAGE_MAP()

  template <class Child = CMDIChildWnd>
  Child* OpenChild(CDeskFrame* frame, CRuntimeClass* view, const char16_t* title) {
    // The context carries the view class to the frame's OnCreateClient; CChartChild passes it on
    // but picks its own views.
    CCreateContext ctx;
    ctx.m_pNewViewClass = view;
    auto* child = new Child;
    if (!child->LoadFrame(IDR_DESK_CHILD, WS_CHILD | WS_OVERLAPPEDWINDOW, frame, &ctx)) return nullptr;
    child->SetWindowText(title);
    child->InitialUpdateFrame(nullptr, TRUE);
    return child;
  }

}  // namespace sampledesk

using namespace sampledesk;

TEST(SampleMDI, AFrameWithBarsAndTwoChildrenSavedAsPng) {
  CFrameApp app;
  auto* frame = new CDeskFrame;
  ASSERT_TRUE(frame->LoadFrame(IDR_DESK));
  // Declared after app, so it is destroyed first, while the application object still exists.
  FrameCloser closer(frame);
  app.m_pMainWnd = frame;
  frame->SetWindowText(u"行情终端 Quote Desk");
  frame->SetWindowPos(nullptr, 20, 20, 800, 540, SWP_NOZORDER);
  frame->ShowWindow(SW_SHOW);
  CMDIChildWnd* list = OpenChild(frame, RUNTIME_CLASS(CQuoteListView), u"自选股 Watch list");
  CChartChild* chart = OpenChild<CChartChild>(frame, RUNTIME_CLASS(CChartView), u"K线 600101");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(chart, nullptr);
  frame->MDITile(MDITILE_VERTICAL);
  CRect inside;
  chart->GetClientRect(&inside);
  // Gives the chart two thirds of the child's height, for example 280 of 420. This needs the tiled
  // size, so it follows MDITile, and it takes effect at RecalcLayout.
  chart->m_split.SetRowInfo(0, inside.Height() * 2 / 3, 20);
  chart->m_split.RecalcLayout();
  frame->m_wndStatusBar.SetPaneText(0, u"就绪 Ready");
  // The idle pass runs the command update handlers, which write "Online" and set the state of the
  // buttons. It comes before the redraw so that the picture shows both.
  app.OnIdle(0);
  frame->RecalcLayout();
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpWithPreTranslate();

  // the bars around the client, the two children side by side inside it
  CRect client, top, left, status, a, b;
  ::GetWindowRect(frame->m_hWndMDIClient, &client);
  frame->m_wndToolBar.GetWindowRect(&top);
  frame->m_wndSideBar.GetWindowRect(&left);
  frame->m_wndStatusBar.GetWindowRect(&status);
  list->GetWindowRect(&a);
  chart->GetWindowRect(&b);
  EXPECT_LE(top.bottom, client.top);
  EXPECT_LE(left.right, client.left);
  EXPECT_GE(status.top, client.bottom);
  // The id of the dock bar that holds the side bar proves it is docked at the left, not merely
  // placed there.
  EXPECT_TRUE(frame->m_wndSideBar.m_pDockBar && frame->m_wndSideBar.m_pDockBar->GetDlgCtrlID() == AFX_IDW_DOCKBAR_LEFT);
  EXPECT_GT(left.Height(), left.Width());  // laid out upright
  CRect both;
  EXPECT_FALSE(both.IntersectRect(&a, &b));
  EXPECT_TRUE(client.PtInRect(a.CenterPoint()) && client.PtInRect(b.CenterPoint()));
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(1), CString(u"Online"));
  // the chart over its volume inside the chart child, the splitter's bar between them
  CWnd* price = chart->m_split.GetPane(0, 0);
  CWnd* volume = chart->m_split.GetPane(1, 0);
  ASSERT_TRUE(price && volume);
  EXPECT_TRUE(price->IsKindOf(RUNTIME_CLASS(CChartView)));
  EXPECT_TRUE(volume->IsKindOf(RUNTIME_CLASS(CVolumeView)));
  CRect pr, vr;
  price->GetWindowRect(&pr);
  volume->GetWindowRect(&vr);
  EXPECT_GT(vr.top, pr.bottom);  // the bar lies between
  EXPECT_GT(pr.Height(), vr.Height());
  EXPECT_TRUE(b.PtInRect(pr.CenterPoint()) && b.PtInRect(vr.CenterPoint()));
  // the bars' buttons are enabled by the frame's handlers
  EXPECT_FALSE(frame->m_wndToolBar.GetButtonStyle(0) & TBBS_DISABLED);

  // The picture written here is the one compared below, so a change to the window size, the
  // colours, the rows or the seed also calls for a new reference picture.
  auto file = std::filesystem::current_path() / "sample_mdi.png";
  EXPECT_TRUE(QtSaveWindowImage(frame->m_hWnd, file.u16string().c_str()));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(qtest::MatchesGolden(file, "platform_ui/sample-mdi", {16, 200}));
}
