// The view title strip and the two-pane splitter, on real windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DualSplitWnd.h"
#include "IoViewTitle.h"
#include "TempInstall.h"
#include "UiPump.h"
#include "WindowPaint.h"

namespace {

class Strips : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    m_host = std::make_unique<CWnd>();
    ASSERT_TRUE(m_host->CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 400),
                                 nullptr, 0));
  }
  void TearDown() override {
    m_host.reset();
    TempInstallTest::TearDown();
  }
  // Posted messages of a window in the range, taken from the queue.
  std::vector<MSG> Take(CWnd* pWnd, UINT first, UINT last) {
    std::vector<MSG> out;
    MSG m;
    while (::PeekMessageW(&m, pWnd->m_hWnd, first, last, PM_REMOVE)) out.push_back(m);
    return out;
  }
  std::unique_ptr<CWnd> m_host;
};

// ---- the title strip ----

class ViewTitle : public Strips {
 protected:
  CIoViewTitleButton* Button(int iId, const CString& StrCaption = u"") {
    return new CIoViewTitleButton(m_host->m_hWnd, 0, iId, TRUE, StrCaption, u"提示", 0, 0, 0);
  }
  // A strip with r right-group, m middle-group and l left-group buttons.
  void Fill(CIoViewTitle& t, int r, int m, int l) {
    for (int i = 0; i < r; ++i) t.AddSysButton(Button(-5 - i));
    for (int i = 0; i < m; ++i) t.AddButton(true, Button(10 + i, u"中"));
    for (int i = 0; i < l; ++i) t.AddButton(false, Button(20 + i, u"左"));
  }
};

TEST_F(ViewTitle, TheGroupsThatDoNotFitAreLeftOut) {
  struct Case {
    int width;
    bool autoHide;
    bool visible;
    int right, middle, left;  // buttons placed
  };
  // two right, three middle, two left buttons of 18 pixels
  const Case cases[] = {
      {30, true, false, 0, 0, 0},    // narrower than the right group: hidden
      {30, false, true, 0, 0, 0},    // kept, nothing placed
      {80, true, true, 2, 0, 0},     // room for the right group only
      {110, true, true, 2, 3, 0},    // the middle group fits, the left does not
      {200, true, true, 2, 3, 2},    // everything
  };
  for (const Case& c : cases) {
    CIoViewTitle t;
    ASSERT_TRUE(t.Create(m_host.get(), CRect(0, 0, c.width, 18), 100));
    Fill(t, 2, 3, 2);
    t.SetAutoHide(c.autoHide);
    t.RecalcLayout(CRect(0, 0, c.width, 18));
    EXPECT_EQ(t.IsWindowVisible() != FALSE, c.visible) << c.width;
    int right = 0, middle = 0, left = 0;
    for (int id : {-5, -6}) right += !t.FindSysButton(id)->GetRect().IsRectEmpty();
    for (int id : {20, 21}) left += !t.FindButton(id)->GetRect().IsRectEmpty();
    for (int x = 0; x < c.width; ++x)
      if (CIoViewTitleButton* b = t.HitTest(x, 5); b && b->GetId() >= 10 && b->GetId() < 20 && b->GetRect().left == x)
        ++middle;
    EXPECT_EQ(right, c.right) << c.width;
    EXPECT_EQ(middle, c.middle) << c.width;
    EXPECT_EQ(left, c.left) << c.width;
  }
}

TEST_F(ViewTitle, ClicksArePostedToTheOwnerAndRemovedButtonsGo) {
  CIoViewTitle t;
  ASSERT_TRUE(t.Create(m_host.get(), CRect(0, 0, 200, 18), 100));
  Fill(t, 1, 1, 1);
  t.RecalcLayout(CRect(0, 0, 200, 18));
  const CPoint at = t.FindButton(20)->GetRect().CenterPoint();
  Take(m_host.get(), 1600, 1601);
  t.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  t.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  t.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));  // outside every button
  const std::vector<MSG> seen = Take(m_host.get(), 1600, 1601);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, 1600u);
  EXPECT_EQ(seen[1].message, 1601u);
  EXPECT_EQ(seen[0].wParam, 20u);
  // an id that is not in the group changes nothing; one that is leaves (and is freed)
  t.RemoveButton(false, 99);
  EXPECT_EQ(t.GetButtonCount(), 3);
  t.RemoveButton(false, 20);
  EXPECT_EQ(t.GetButtonCount(), 2);
  EXPECT_EQ(t.FindButton(20), nullptr);
  // an edge button replaced is freed by the strip (the sanitizer build sees a leak otherwise)
  t.SetEdgeButton(true, Button(30));
  t.SetEdgeButton(true, Button(31));
  t.SetMaximized(true);
  EXPECT_EQ(t.FindSysButton(-5)->GetTip(), CString(u"还原"));
}

TEST_F(ViewTitle, Picture) {
  CIoViewTitle t;
  ASSERT_TRUE(t.Create(m_host.get(), CRect(0, 0, 180, 18), 100));
  t.SetBkColor(RGB(30, 30, 36));
  t.SetSelectedId(10);
  t.AddSysButton(Button(-5));
  t.AddSysButton(Button(-6));
  t.AddButton(true, Button(10, u"日"));
  t.AddButton(true, Button(11, u"周"));
  t.AddButton(false, new CIoViewTitleButton(m_host->m_hWnd, 0, true));
  t.AddButton(false, new CIoViewTitleButton(m_host->m_hWnd, 0, false));
  t.RecalcLayout(CRect(0, 0, 180, 18));
  t.Invalidate();
  t.UpdateWindow();
  qtest::PumpMessages(50);
  const auto out = std::filesystem::path(qtest::ProgramDir()).parent_path() / "test-pictures";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(QtSaveWindowImage(t.m_hWnd, (out / "view_title.png").u16string().c_str()));
  EXPECT_EQ(t.FindButton(-1)->GetTip(), CString(u"前一视图"));
}

// ---- the two-pane splitter ----

class DualSplit : public Strips {
 protected:
  // A splitter of one row of two columns (or two rows) with a plain window in each pane.
  CDualSplitWnd* Make(bool bColumns, double dRatio) {
    auto* s = new CDualSplitWnd;
    m_split.reset(s);
    if (!s->CreateStatic(m_host.get(), bColumns ? 1 : 2, bColumns ? 2 : 1, WS_CHILD | WS_VISIBLE, 777)) return nullptr;
    for (int i = 0; i < 2; ++i) {
      auto* pane = new CWnd;
      m_panes[i].reset(pane);
      pane->CreateEx(0, nullptr, u"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), s,
                     bColumns ? s->IdFromRowCol(0, i) : s->IdFromRowCol(i, 0));
    }
    s->MoveWindow(0, 0, 1000, 400);
    s->SetRadio(dRatio, false);
    return s;
  }
  int FirstSize(CDualSplitWnd* s) {
    CWnd* p = s->GetPane(0, 0);
    CRect r;
    p->GetWindowRect(&r);
    return s->IsColumns() ? r.Width() : r.Height();
  }
  std::unique_ptr<CDualSplitWnd> m_split;
  std::unique_ptr<CWnd> m_panes[2];
};

TEST_F(DualSplit, ARatioOfAThirdSurvivesAResize) {
  CDualSplitWnd* s = Make(true, 0.3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FirstSize(s), 300);
  s->MoveWindow(0, 0, 600, 400);
  EXPECT_EQ(FirstSize(s), 180);
  s->RecalcRatio();
  EXPECT_DOUBLE_EQ(s->GetRatio(), 0.3);
  // outside (0, 1) the ratio falls back to a half
  s->SetRadio(1.5, false);
  EXPECT_DOUBLE_EQ(s->GetRatio(), 0.5);
}

TEST_F(DualSplit, ATemporaryRatioIsUndoneAndNotWritten) {
  CDualSplitWnd* s = Make(true, 0.3);
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->GetF9Ratio(s->GetPane(0, 0)), 0.99999999);
  EXPECT_DOUBLE_EQ(s->GetF9Ratio(s->GetPane(0, 1)), 1 - 0.99999999);
  EXPECT_DOUBLE_EQ(s->GetF9Ratio(m_host.get()), 0);
  s->SetRadio(s->GetF9Ratio(s->GetPane(0, 0)), true);
  EXPECT_GT(FirstSize(s), 900);
  // a page saved now keeps the layout, not the maximised pane
  EXPECT_NE(s->ToXml(nullptr).Find(u"Scale=\"30\""), -1);
  s->SetRadio(0.7, true);
  EXPECT_DOUBLE_EQ(s->GetRatio(), 0.3);
  EXPECT_EQ(FirstSize(s), 300);
}

TEST_F(DualSplit, TheShapeGivesIsHAndTheScaleKeepsItsFraction) {
  struct Case {
    bool columns;
    double ratio;
    const char16_t* head;
  };
  for (const Case& c : {Case{true, 0.5, u"<DualSplitWnd isH=\"0\" Scale=\"50\""},
                        Case{false, 0.5, u"<DualSplitWnd isH=\"1\" Scale=\"50\""},
                        Case{true, 0.375, u"<DualSplitWnd isH=\"0\" Scale=\"37.5\""}}) {
    CDualSplitWnd* s = Make(c.columns, c.ratio);
    ASSERT_NE(s, nullptr);
    const CString xml = s->ToXml(nullptr);
    EXPECT_EQ(xml.Find(c.head), 0) << c.columns << " " << c.ratio;
    EXPECT_NE(xml.Find(u"</DualSplitWnd>"), -1);
  }
}

TEST_F(DualSplit, ADragBelow50PixelsClosesThePaneAndTheOtherTakesItsPlace) {
  for (int target : {50, 49}) {
    CDualSplitWnd* s = Make(true, 0.3);
    ASSERT_NE(s, nullptr);
    HWND first = s->GetPane(0, 0)->m_hWnd, second = s->GetPane(0, 1)->m_hWnd;
    CRect r0;
    ::GetWindowRect(first, &r0);
    s->ScreenToClient(&r0);
    const int bar = r0.right + 2;  // in the gap right of the first pane
    int cur = 0, min = 0;
    s->GetColumnInfo(0, cur, min);
    ASSERT_EQ(cur, 300);
    s->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar, 100));
    ASSERT_TRUE(s->IsTracking());
    const int x = bar - (300 - target);
    s->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 100));
    s->GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, target);
    EXPECT_EQ(s->GetCollapseKind(), target < 50 ? 1 : 0) << target;
    s->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 100));
    if (target == 50) {
      EXPECT_TRUE(::IsWindow(first));
      EXPECT_TRUE(::IsWindow(s->m_hWnd));
      continue;
    }
    // the first pane is gone; the second stands in the splitter's place with its id
    EXPECT_FALSE(::IsWindow(first));
    ASSERT_TRUE(::IsWindow(second));
    EXPECT_EQ(::GetParent(second), m_host->m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(second), 777);
    CRect r;
    ::GetWindowRect(second, &r);
    EXPECT_EQ(r.Width(), 1000);
    EXPECT_FALSE(::IsWindow(s->m_hWnd));
  }
}

}  // namespace
