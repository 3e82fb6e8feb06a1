// The tab sheet switching child dialogs, the two small tab controls, and
// the bar splitter keeping its bar's size.
#include "BarSplitWnd.h"
#include "TabSheet.h"
#include "WidgetTestSupport.h"
#include "XPTabCtrl.h"

#include <string>
#include <vector>

using namespace wtest;

namespace {

constexpr UINT kPageTemplate = 31501;

void RegisterPageTemplate() { RegisterDialog(kPageTemplate, DialogTemplate(WS_CHILD | DS_CONTROL, 120, 60)); }

struct CRecordingCallback : CTabDialogPreCreateCallback {
  std::vector<std::pair<std::u16string, int>> calls;
  void OnPreCreateTabDialog(const CString& StrTitle, int iPage) override {
    calls.emplace_back(std::u16string(StrTitle.GetString()), iPage);
  }
};

struct TabSheetFixture : ::testing::Test {
  CTopWnd top;
  CTabSheet sheet;
  CDialog pages[3];
  CRecordingCallback callback;
  void SetUp() override {
    RegisterPageTemplate();
    ASSERT_TRUE(top.Make(20, 20, 420, 300));
    ASSERT_TRUE(sheet.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 290), &top, 100));
    static const char16_t* titles[] = {u"常规", u"行情", u"交易"};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(sheet.AddPage(titles[i], &pages[i], kPageTemplate), 1);
    sheet.AddPreCreate(&callback);
    sheet.Show();
    Pump();
  }
  std::vector<bool> Shown() {
    std::vector<bool> v;
    for (CDialog& p : pages) v.push_back(p.IsWindowVisible() != FALSE);
    return v;
  }
};

TEST_F(TabSheetFixture, ShowMakesEveryPageUnderItsTabAndShowsTheFirst) {
  ASSERT_EQ(callback.calls.size(), 3u);
  EXPECT_EQ(callback.calls[1], std::make_pair(std::u16string(u"行情"), 1));
  EXPECT_EQ(sheet.GetItemCount(), 3);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  CRect client, item, page;
  sheet.GetClientRect(&client);
  sheet.GetItemRect(0, &item);
  pages[2].GetWindowRect(&page);
  sheet.ScreenToClient(&page);
  EXPECT_EQ(page, CRect(item.left, item.bottom + 1, client.right - 2, client.bottom - 2));
}

TEST_F(TabSheetFixture, SelectingPagesByCallAndByClick) {
  struct Case {
    int select;
    int returned;
    std::vector<bool> shown;
  } cases[] = {
      {2, 0, {false, false, true}},
      {2, 2, {false, false, true}},  // the current page: nothing changes
      {-1, -1, {false, false, true}},
      {3, -1, {false, false, true}},
      {1, 2, {false, true, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheet.SetCurSel(c.select), c.returned) << c.select;
    EXPECT_EQ(Shown(), c.shown) << c.select;
  }
  EXPECT_EQ(sheet.GetCurSel(), 1);
  // a click on the first tab shows its page
  CRect item;
  sheet.GetItemRect(0, &item);
  CPoint p = item.CenterPoint();
  sheet.ClientToScreen(&p);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, p);
  QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, p);
  QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, p);
  Pump();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST(TabSheet, TheTwentyFirstPageIsRefused) {
  CTabSheet sheet;
  CDialog page;
  for (int i = 0; i < CTabSheet::kMaxPages; ++i) EXPECT_EQ(sheet.AddPage(u"页", &page, kPageTemplate), 1);
  EXPECT_EQ(sheet.AddPage(u"多余", &page, kPageTemplate), 0);
  EXPECT_EQ(sheet.GetPageCount(), CTabSheet::kMaxPages);
  EXPECT_EQ(sheet.GetPage(20), nullptr);
  EXPECT_EQ(sheet.GetPage(-1), nullptr);
  EXPECT_EQ(sheet.GetPage(19), &page);
}

TEST(XPTabCtrl, FollowsItsOrientationAndRemembersTheSelectionBeforeAChange) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  struct Case {
    DWORD style;
    int orientation;
  } cases[] = {{0, 0}, {TCS_BOTTOM, 1}, {TCS_VERTICAL, 2}, {TCS_VERTICAL | TCS_BOTTOM, 3}};
  for (const Case& c : cases) {
    CXPTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 280, 180), &top, 7));
    EXPECT_EQ(tab.IsExtendedTabTheamedXP(), 0);
    EXPECT_EQ(tab.GetOrientation(), c.orientation) << c.style;
    tab.DestroyWindow();
  }
  CXPTabCtrl tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 180), &top, 7));
  tab.InsertItem(0, u"自选");
  tab.InsertItem(1, u"板块");
  tab.InitImageList(99999);  // no such bitmap: no image list, no crash
  EXPECT_EQ(tab.GetImageList(), nullptr);
  CRect item;
  tab.GetItemRect(1, &item);
  CPoint p = item.CenterPoint();
  tab.ClientToScreen(&p);
  QtInjectMouse(top.m_hWnd, WM_MOUSEMOVE, p);
  QtInjectMouse(top.m_hWnd, WM_LBUTTONDOWN, p);
  QtInjectMouse(top.m_hWnd, WM_LBUTTONUP, p);
  Pump();
  EXPECT_EQ(tab.GetCurSel(), 1);
  EXPECT_EQ(tab.GetLastSelection(), 0);
}

// ---- the bar splitter ---------------------------------------------------------------------------------------

class CBarPaneView : public CView {
  DECLARE_DYNCREATE(CBarPaneView)

 public:
  void OnDraw(CDC* pDC) override {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(250, 250, 250));
  }
};
IMPLEMENT_DYNCREATE(CBarPaneView, CView)

TEST(BarSplitWnd, InBarModeTheSecondPaneKeepsTheBarSize) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 600, 300));
  struct Case {
    int rows, cols;
    int extent;
  } cases[] = {{1, 2, 500}, {2, 1, 260}};
  for (const Case& c : cases) {
    CBarSplitWnd split;
    ASSERT_TRUE(split.CreateStatic(&top, c.rows, c.cols));
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < c.cols; ++col)
        ASSERT_TRUE(split.CreateView(r, col, RUNTIME_CLASS(CBarPaneView), CSize(50, 50), nullptr));
    split.SetBarInfo(1, 100);
    const bool across = c.cols == 2;
    split.MoveWindow(0, 0, across ? c.extent : 500, across ? 250 : c.extent);
    int first = 0, min = 0;
    if (across) split.GetColumnInfo(0, first, min);
    else split.GetRowInfo(0, first, min);
    EXPECT_EQ(first, c.extent - 106) << c.rows << "x" << c.cols;
    CRect bar;
    split.GetPane(c.rows - 1, c.cols - 1)->GetWindowRect(&bar);
    EXPECT_EQ(across ? bar.Width() : bar.Height(), 100);
    // the bar cannot be dragged
    CRect pane;
    split.GetPane(0, 0)->GetWindowRect(&pane);
    split.ScreenToClient(&pane);
    CPoint gap = across ? CPoint(pane.right + 1, 20) : CPoint(20, pane.bottom + 1);
    EXPECT_EQ(::SendMessageW(split.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(gap.x, gap.y)), 0);
    EXPECT_FALSE(split.IsTracking());
    split.DestroyWindow();
  }
  // mode 0: the first column's ideal and minimum size
  CBarSplitWnd split;
  ASSERT_TRUE(split.CreateStatic(&top, 1, 2));
  split.SetBarInfo(0, 80);
  int cur = 0, min = 0;
  split.GetColumnInfo(0, cur, min);
  EXPECT_EQ(min, 80);
}

}  // namespace
