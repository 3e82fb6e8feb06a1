// The two-pane splitter in a child frame: the resize rules (the proportional
// one rounds like MulDiv), the pane bounds, the F9 toggle, the layout XML
// written and read back, dragging the gap with the mouse (a normal resize,
// deleting a pane's views, a locked frame, both ends in one move), hiding the
// last pane of a nested splitter, and the strip button that folds a pane.
#include "SplitterTestSupport.h"
#include "TempInstall.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace wtest;

namespace {

struct SplitFixture : ::testing::Test {
  CSplitFrame* frame = new CSplitFrame;
  CBiSplitterWnd* split = nullptr;
  CPaneView* left = nullptr;
  CPaneView* right = nullptr;

  void SetUp() override {
    ASSERT_TRUE(frame->Make());
    CTabSplitWnd::BindMainFram(frame);
  }
  void TearDown() override {
    CTabSplitWnd::BindMainFram(nullptr);
    if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    Pump();
  }
  // A splitter of two views over the frame's client area, client width w.
  void Make(UINT styles, int w = 500, int h = 300, unsigned long canDrag = 1) {
    split = new CBiSplitterWnd;
    split->SetAutoDelete(TRUE);
    split->SetSplitterParam(0, 0, canDrag);
    ASSERT_TRUE(split->Create(frame, styles, 300));
    split->MoveWindow(0, 0, w, h);
    left = MakeView(split, 1, u"左");
    right = MakeView(split, 2, u"右", RGB(230, 240, 250));
    ASSERT_TRUE(left && right);
    ASSERT_EQ(split->CreatePane(0, CBiSplitterWnd::kLookFlat, u"1", left), 1);
    ASSERT_EQ(split->CreatePane(1, CBiSplitterWnd::kLookFlat, u"2", right), 1);
    Pump();
  }
  CPoint Screen(CWnd* w, int x, int y) {
    CPoint p(x, y);
    w->ClientToScreen(&p);
    return p;
  }
  void Mouse(UINT msg, CPoint screen) { QtInjectMouse(frame->m_hWnd, msg, screen); }
  // A drag of the gap from its middle to client x (or y) of the splitter.
  void DragGapTo(int to, std::initializer_list<int> via = {}) {
    const CRect g = split->GetGap().m_rect;
    const bool v = split->BeVSplit();
    const CPoint from = Screen(split, g.CenterPoint().x, g.CenterPoint().y);
    Mouse(WM_MOUSEMOVE, from);
    Mouse(WM_LBUTTONDOWN, from);
    Pump();
    for (int p : via) {
      Mouse(WM_MOUSEMOVE, v ? Screen(split, p, 100) : Screen(split, 100, p));
      Pump();
    }
    const CPoint end = v ? Screen(split, to, 100) : Screen(split, 100, to);
    Mouse(WM_MOUSEMOVE, end);
    Pump();
    Mouse(WM_LBUTTONUP, end);
    Pump();
  }
};

TEST_F(SplitFixture, ResizeRulesAndTheMulDivRounding) {
  struct Case {
    UINT styles;
    int to;
    int expected;
  };
  // from 150 of 500: proportional 150 * 333 / 500 = 99.9 -> 100 (MulDiv
  // rounds); the second pane keeps its 346 pixels; the first keeps 150
  // clang-format off
  const Case cases[] = {
      {0x11, 333, 100}, {0x11, 700, 210},
      {0x09, 400, 150 + 400 - 500}, {0x09, 700, 350},
      {0x01, 333, 150}, {0x05, 700, 150},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.styles);
    SCOPED_TRACE(c.to);
    Make(c.styles);
    split->SetSplitterPos(150);
    EXPECT_EQ(split->GetSplitterPos(), 150);
    split->MoveWindow(0, 0, c.to, 300);
    EXPECT_EQ(split->GetSplitterPos(), c.expected);
    // the panes and the gap follow the position
    EXPECT_EQ(split->GetPane(0).m_rcPane.right, c.expected);
    EXPECT_EQ(split->GetGap().m_rect, CRect(c.expected, 0, c.expected + 4, 300));
    EXPECT_EQ(split->GetPane(1).m_rcPane.left, c.expected + 4);
    CRect r;
    left->GetWindowRect(&r);
    split->ScreenToClient(&r);
    EXPECT_EQ(r, split->GetPane(0).m_rcView);
    split->DestroyWindow();
  }
}

TEST_F(SplitFixture, PanesKeepTheirMinimumWidthsAndTheBordersWin) {
  Make(0x11);
  right->m_iMinWidth = 120;
  split->SetSplitterPos(450);
  EXPECT_EQ(split->GetSplitterPos(), 500 - 4 - 120);
  right->m_iMinWidth = 0;
  split->ChangePaneStyles(1, 0, 2);  // a double frame of 2 pixels
  split->SetSplitterPos(499);
  EXPECT_EQ(split->GetSplitterPos(), 500 - 2 * 2 - 4);
  split->SetSplitterPos(-30);
  EXPECT_EQ(split->GetSplitterPos(), 0);
  // indexes above 1 are ignored or read pane 0
  EXPECT_EQ(split->GetPaneView(2), nullptr);
  EXPECT_EQ(split->GetPaneViewID(2), 0u);
  EXPECT_EQ(split->AcquirePaneStyles(7), split->AcquirePaneStyles(0));
  EXPECT_EQ(split->GetPaneCaptionText(5), CString(u"1"));
  EXPECT_EQ(split->IsPaneVisible(2), 0);
  EXPECT_EQ(split->GetViewPaneID(right), 1);
  EXPECT_EQ(split->GetViewPaneID(frame), -1);
  EXPECT_EQ(split->GetViewPaneID(nullptr), -1);
  EXPECT_EQ(split->GetPaneViewID(1), 2u);
}

TEST_F(SplitFixture, F9TwiceRestoresTheRatioAndMaximisedSavesTheOldOne) {
  Make(0x11);
  split->SetSplitterPos(150);
  EXPECT_EQ(split->GetF9MaxPane(), nullptr);
  EXPECT_EQ(split->GetF9Ratio(nullptr), 0.0);
  EXPECT_EQ(split->GetF9Ratio(frame), 0.0);
  EXPECT_EQ(split->GetF9Ratio(left), 0.99999999);
  EXPECT_EQ(split->GetF9Ratio(right), 1.0000000050247593e-8);

  split->SetRadio(split->GetF9Ratio(right), 1);
  EXPECT_EQ(split->GetF9MaxPane(), right);
  EXPECT_FALSE(left->IsWindowVisible());
  EXPECT_TRUE(right->IsWindowVisible());
  EXPECT_EQ(split->GetPane(1).m_rcPane, CRect(0, 0, 500, 300));
  EXPECT_EQ(frame->f9, (std::vector<WPARAM>{1}));
  EXPECT_EQ(split->IsF9LockSplit(), 1u);
  const std::u16string xml(split->ToXml(nullptr).GetString());
  EXPECT_NE(xml.find(u"Scale=\"30.000000000000000\""), std::u16string::npos) << std::string(xml.begin(), xml.end());

  split->SetRadio(split->GetF9Ratio(right), 1);
  EXPECT_EQ(split->GetRatio(), 0.3);
  EXPECT_EQ(split->GetSavedRatio(), 0.0);
  EXPECT_EQ(split->GetF9MaxPane(), nullptr);
  EXPECT_TRUE(left->IsWindowVisible());
  EXPECT_EQ(split->GetSplitterPos(), 150);
  EXPECT_EQ(frame->f9, (std::vector<WPARAM>{1, 0}));

  // a plain ratio outside (0, 1) is a half
  for (double r : {0.0, 1.0, -2.0, 7.5}) {
    split->SetRadio(r, 0);
    EXPECT_EQ(split->GetSplitterPos(), 250) << r;
  }
  split->SetRadio(0.25, 0);
  EXPECT_EQ(split->GetSplitterPos(), 125);
}

TEST_F(SplitFixture, TheLayoutXmlIsWrittenWithFifteenDecimalsAndReadBack) {
  Make(0x12);
  // pane 1 holds a nested side-by-side splitter of two views
  auto* nested = static_cast<CBiSplitterWnd*>(split->CreateView(RUNTIME_CLASS(CBiSplitterWnd), 7, 0x11u));
  ASSERT_NE(nested, nullptr);
  EXPECT_TRUE(nested->IsAutoDelete());
  nested->CreatePane(0, CBiSplitterWnd::kLookFlat, u"1", MakeView(nested, 8, u"B"));
  nested->CreatePane(1, CBiSplitterWnd::kLookFlat, u"2", MakeView(nested, 9, u"C"));
  right->DestroyWindow();
  split->AssignViewToPane(7, 1);
  split->SetSplitterPos(111);
  nested->SetSplitterPos(137);
  const CString xml = split->ToXml(nullptr);
  const std::u16string text(xml.GetString());
  const std::u16string start =
      u"<DualSplitWnd isH=\"1\" Scale=\"37.000000000000000\" RightRect=\"0\" TopRect=\"0\" "
      u"CanDrag=\"1\">  \n<QintorView Name=\"左\" />\n<DualSplitWnd isH=\"0\" Scale=\"27.";
  EXPECT_EQ(text.substr(0, start.size()), start);
  const std::u16string end = u"/>\n</DualSplitWnd>\n</DualSplitWnd>\n";
  ASSERT_GT(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_EQ(text.find(u"ShowFirst"), std::u16string::npos);
  // the nested scale 137 / 500 with its 15 decimals
  char expected[64];
  std::snprintf(expected, sizeof expected, "Scale=\"%0.15f\"", 137.0 / 500 * 100);
  EXPECT_NE(text.find(_A2W(expected).GetString()), std::u16string::npos);

  // read into a second frame as the child frame does
  TiXmlDocument doc;
  doc.Parse(_UnicodeToUtf8(text.c_str()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  auto* other = new CSplitFrame;
  ASSERT_TRUE(other->Make());
  UINT ids = 1;
  CBiSplitterWnd* loaded = LoadSplitter(doc.RootElement(), other, 300, ids);
  ASSERT_NE(loaded, nullptr);
  // nothing is laid out until the window has a size; then the ratio once
  EXPECT_EQ(loaded->GetSplitterPos(), 0);
  loaded->MoveWindow(0, 0, 500, 300);
  EXPECT_EQ(loaded->GetSplitterPos(), 111);
  auto* inner = dynamic_cast<CBiSplitterWnd*>(loaded->GetPaneView(1));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetSplitterPos(), 137);
  EXPECT_EQ(dynamic_cast<CPaneView*>(inner->GetPaneView(1))->m_StrName, CString(u"C"));
  EXPECT_EQ(loaded->ToXml(nullptr), xml);
  loaded->MoveWindow(0, 0, 500, 600);  // proportional from then on
  EXPECT_EQ(loaded->GetSplitterPos(), 222);
  other->DestroyWindow();

  // "ShowFirst" shows only the first pane; a pane too many fails the load
  TiXmlDocument first, three;
  first.Parse(
      "<DualSplitWnd isH=\"0\" ShowFirst=\"1\"><QintorView Name=\"x\"/><QintorView Name=\"y\"/></DualSplitWnd>");
  three.Parse("<DualSplitWnd><QintorView/><QintorView/><QintorView/></DualSplitWnd>");
  auto* third = new CSplitFrame;
  ASSERT_TRUE(third->Make());
  CBiSplitterWnd* one = LoadSplitter(first.RootElement(), third, 100, ids);
  ASSERT_NE(one, nullptr);
  one->MoveWindow(0, 0, 400, 200);
  EXPECT_TRUE(one->GetPaneView(0)->IsWindowVisible());
  EXPECT_FALSE(one->GetPaneView(1)->IsWindowVisible());
  EXPECT_EQ(one->GetPane(0).m_rcPane, CRect(0, 0, 400, 200));
  EXPECT_EQ(LoadSplitter(three.RootElement(), third, 101, ids), nullptr);
  EXPECT_EQ(third->GetDlgItem(101), nullptr);
  third->DestroyWindow();
  // a splitter without both windows writes nothing
  CBiSplitterWnd lonely;
  EXPECT_EQ(lonely.ToXml(nullptr), CString());
}

TEST_F(SplitFixture, AScaleThatIsNoShareIsReadAsTheEvenSplit) {
  // clang-format off
  const struct { const char* scale; int pos; } cases[] = {
      {"nan", 250}, {"1e308", 250}, {"-1e308", 250}, {"inf", 250}, {"0", 250}, {"100", 250}, {"-4294967296", 250},
      {"120", 250}, {"40", 200}, {"70", 350},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    TiXmlDocument doc;
    doc.Parse((std::string("<DualSplitWnd isH=\"0\" Scale=\"") + c.scale +
               "\"><QintorView Name=\"x\"/><QintorView Name=\"y\"/></DualSplitWnd>")
                  .c_str());
    UINT ids = 20;
    CBiSplitterWnd* loaded = LoadSplitter(doc.RootElement(), frame, 400, ids);
    ASSERT_NE(loaded, nullptr);
    loaded->MoveWindow(0, 0, 500, 300);
    EXPECT_EQ(loaded->GetSplitterPos(), c.pos);
    EXPECT_TRUE(loaded->GetPaneView(0)->IsWindowVisible());
    EXPECT_TRUE(loaded->GetPaneView(1)->IsWindowVisible());
    // what is saved back is a share again
    const std::u16string xml(loaded->ToXml(nullptr).GetString());
    const size_t at = xml.find(u"Scale=\"");
    ASSERT_NE(at, std::u16string::npos);
    const double saved = std::stod(_UnicodeToUtf8(xml.substr(at + 7).c_str()));
    EXPECT_GT(saved, 0);
    EXPECT_LT(saved, 100);
    loaded->DestroyWindow();
  }
}

TEST_F(SplitFixture, DraggingTheGapResizesWithTheMouse) {
  Make(0x11);
  split->SetSplitterPos(250);
  DragGapTo(310);
  EXPECT_EQ(split->GetSplitterPos(), 310);
  EXPECT_TRUE(frame->closed.empty());
  EXPECT_FALSE(split->BeTracking());
  EXPECT_EQ(::GetCapture(), nullptr);
  // the marks were never set
  EXPECT_TRUE(left->marks.empty());
}

TEST_F(SplitFixture, ADragToWithinFiftyPixelsClosesThatPanesViews) {
  Make(0x11);
  split->SetSplitterPos(250);
  DragGapTo(30);
  ASSERT_EQ(frame->closed, (std::vector<CWnd*>{left}));
  EXPECT_EQ(left->marks, (std::vector<WPARAM>{1, 0}));
  EXPECT_TRUE(right->marks.empty());
  EXPECT_EQ(split->GetSplitterPos(), 250);  // the position is not applied
  frame->closed.clear();
  // the far edge: the tracker's right edge within 50 pixels of pane 1's
  DragGapTo(500 - 4 - 40);
  EXPECT_EQ(frame->closed, (std::vector<CWnd*>{right}))
      << split->GetSplitterPos() << " " << right->marks.size() << " " << left->marks.size();
}

TEST_F(SplitFixture, ALockedFrameDropsTheMarkAndKeepsThePosition) {
  Make(0x11);
  frame->m_bLocked = 1;
  split->SetSplitterPos(250);
  DragGapTo(20);
  EXPECT_TRUE(frame->closed.empty());
  EXPECT_EQ(split->GetSplitterPos(), 250);
  EXPECT_EQ(left->marks, (std::vector<WPARAM>{1, 0}));
  EXPECT_EQ(split->GetPane(0).m_dwDelFlag, 0u);
}

TEST_F(SplitFixture, ADragCutShortByAnotherCaptureDeletesNothingAndUnfreezes) {
  Make(0x11);
  split->SetSplitterPos(250);
  const CRect g = split->GetGap().m_rect;
  const CPoint from = Screen(split, g.CenterPoint().x, g.CenterPoint().y);
  Mouse(WM_MOUSEMOVE, from);
  Mouse(WM_LBUTTONDOWN, from);
  Pump();
  Mouse(WM_MOUSEMOVE, Screen(split, 20, 100));
  Pump();
  ASSERT_TRUE(split->BeTracking());
  EXPECT_EQ(split->GetPane(0).m_dwDelFlag, 1u);
  // the marked pane is hatched, the tracker shows at the left
  EXPECT_TRUE(QtSaveWindowImage(frame->m_hWnd, PictureFile("splitter_drag.png").u16string().c_str()));
  frame->SetCapture();
  EXPECT_FALSE(split->BeTracking());
  EXPECT_EQ(split->GetPane(0).m_dwDelFlag, 0u);
  EXPECT_EQ(left->marks, (std::vector<WPARAM>{1, 0}));
  ::ReleaseCapture();
  Mouse(WM_LBUTTONUP, Screen(split, 20, 100));
  Pump();
  EXPECT_TRUE(frame->closed.empty());
  EXPECT_EQ(split->GetSplitterPos(), 250);
}

TEST_F(SplitFixture, BothEndsMarkedInOneDragIsAResizeAndBothAreUnfrozen) {
  Make(0x11);
  split->SetSplitterPos(250);
  // the left zone, then straight into the right one
  DragGapTo(480, {10});
  EXPECT_TRUE(frame->closed.empty());
  EXPECT_EQ(split->GetSplitterPos(), 480);
  EXPECT_EQ(left->marks, (std::vector<WPARAM>{1, 0}));
  EXPECT_EQ(right->marks, (std::vector<WPARAM>{1, 0}));
  EXPECT_EQ(split->GetPane(0).m_dwDelFlag, 0u);
  EXPECT_EQ(split->GetPane(1).m_dwDelFlag, 0u);
}

TEST_F(SplitFixture, WithoutDragThePanesOuterPixelsSwallowPressesButTheGapStillDrags) {
  Make(0x11, 500, 300, 0);
  split->SetSplitterPos(250);
  // the pixel of the left view next to the gap
  const CPoint edge = Screen(split, 249, 100);
  Mouse(WM_MOUSEMOVE, edge);
  Mouse(WM_LBUTTONDOWN, edge);
  Pump();
  EXPECT_FALSE(split->BeTracking());
  Mouse(WM_LBUTTONUP, edge);
  Pump();
  DragGapTo(300);
  EXPECT_EQ(split->GetSplitterPos(), 300);
}

TEST_F(SplitFixture, HidingTheLastPaneOfANestedSplitterHidesItInItsParent) {
  Make(0x12);
  auto* nested = static_cast<CBiSplitterWnd*>(split->CreateView(RUNTIME_CLASS(CBiSplitterWnd), 7, 0x11u));
  ASSERT_NE(nested, nullptr);
  CPaneView* b = MakeView(nested, 8, u"B");
  CPaneView* c = MakeView(nested, 9, u"C");
  nested->CreatePane(0, CBiSplitterWnd::kLookFlat, u"1", b);
  nested->CreatePane(1, CBiSplitterWnd::kLookFlat, u"2", c);
  right->DestroyWindow();
  // a destroyed window is no longer the pane's
  EXPECT_EQ(split->GetPaneView(1), nullptr);
  EXPECT_EQ(split->GetViewPaneID(right), -1);
  split->AssignViewToPane(7, 1);
  split->RecalcLayout();
  nested->HidePane(0u);
  EXPECT_TRUE(nested->IsWindowVisible());
  EXPECT_EQ(nested->GetPane(1).m_rcPane.Width(), 500);
  nested->HidePane(1u);
  // the parent shows only its first pane now
  EXPECT_FALSE(nested->IsWindowVisible());
  EXPECT_EQ(split->GetPane(0).m_rcPane, CRect(0, 0, 500, 300));
  nested->ShowPane(c);
  EXPECT_TRUE(nested->IsWindowVisible());
  EXPECT_TRUE(c->IsWindowVisible());
  EXPECT_EQ(split->IsPaneVisible(1), 1);
  // indexes above 1 change nothing
  split->HidePane(2u);
  split->ShowPane(3u);
  split->GripPane(4u);
  split->TestMaxPane(1, 2);
  EXPECT_EQ(split->IsPaneVisible(0), 1);
  EXPECT_EQ(split->IsPaneVisible(1), 1);
}

// Closes a frame a test left open.
struct FrameGuard {
  CWnd* w;
  explicit FrameGuard(CWnd* p) : w(p) {}
  ~FrameGuard() {
    CTabSplitWnd::BindMainFram(nullptr);
    if (::IsWindow(w->GetSafeHwnd())) w->DestroyWindow();
    Pump();
  }
};

// The strip pictures are files of the installation's image folder.
class SplitStripFixture : public qtest::TempInstallTest {
 protected:
  void WritePicture(const char* name, COLORREF c, int w, int h) {
    Gdiplus::Bitmap bm(w, h);
    Gdiplus::Graphics g(&bm);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
    g.FillRectangle(&brush, 0, 0, w, h);
    for (const char* skin : {"SkinWhite", "SkinBlack"}) {
      std::filesystem::create_directories(InstallDir() / "image" / skin);
      std::filesystem::remove(InstallDir() / "image" / skin / name);  // the shipped one is a link to the build's
      ASSERT_EQ(bm.Save((InstallDir() / "image" / skin / name).u16string().c_str()), Gdiplus::Ok);
    }
  }
};

TEST_F(SplitStripFixture, TheRightStripButtonFoldsAndRestoresTheOtherPane) {
  WritePicture("SpliterRight.png", RGB(200, 60, 60), 8, 3 * 30);
  WritePicture("SpliterLeft.png", RGB(60, 60, 200), 8, 3 * 30);
  auto* frame = new CSplitFrame;
  FrameGuard guard(frame);
  ASSERT_TRUE(frame->Make());
  CTabSplitWnd::BindMainFram(frame);
  auto* split = new CBiSplitterWnd;
  split->SetAutoDelete(TRUE);
  split->SetSplitterParam(1, 0, 1);
  ASSERT_TRUE(split->Create(frame, 0x11, 300));
  split->MoveWindow(0, 0, 500, 300);
  CPaneView* a = MakeView(split, 1, u"A");
  CPaneView* b = MakeView(split, 2, u"B");
  split->CreatePane(0, CBiSplitterWnd::kRightStrip, u"1", a);
  split->CreatePane(1, CBiSplitterWnd::kLookFlat, u"2", b);
  split->SetSplitterPos(250);
  Pump();
  EXPECT_EQ(split->GetSplitterGap(), 0);
  EXPECT_EQ(split->GetPane(0).m_rcRight, CRect(242, 0, 250, 300));
  EXPECT_EQ(split->GetPane(0).m_rcView.right, 242);
  split->UpdateWindow();
  Pump();
  // the button is centred in the strip, a third of the picture high
  const CRect btn = split->GetRightButton().GetRect();
  EXPECT_EQ(btn, CRect(242, 135, 250, 165));
  EXPECT_EQ(split->TRightBtnHitTest(245, 150), 6600);
  EXPECT_EQ(split->TRightBtnHitTest(245, 100), -1);
  EXPECT_EQ(split->TTopBtnHitTest(245, 150), -1);

  CPoint p(245, 150);
  split->ClientToScreen(&p);
  auto click = [&] {
    QtInjectMouse(frame->m_hWnd, WM_MOUSEMOVE, p);
    QtInjectMouse(frame->m_hWnd, WM_LBUTTONDOWN, p);
    QtInjectMouse(frame->m_hWnd, WM_LBUTTONUP, p);
    Pump();
  };
  click();
  EXPECT_EQ(split->IsRightToggled(), 1);
  EXPECT_FALSE(b->IsWindowVisible());
  EXPECT_EQ(split->GetPane(0).m_rcPane, CRect(0, 0, 500, 300));
  // the strip went with the pane to the right edge
  CPoint q(496, 150);
  split->ClientToScreen(&q);
  p = q;
  click();
  EXPECT_EQ(split->IsRightToggled(), 0);
  EXPECT_TRUE(b->IsWindowVisible());
  EXPECT_EQ(split->GetSplitterPos(), 250);

  // maximising hides the strip and its button; restoring brings them back
  split->SetRadio(split->GetF9Ratio(a), 1);
  EXPECT_EQ(split->GetPane(0).m_rcRight, CRect(0, 0, 0, 0));
  EXPECT_EQ(split->TRightBtnHitTest(496, 150), -1);
  split->SetRadio(split->GetF9Ratio(a), 1);
  EXPECT_EQ(split->GetPane(0).m_rcRight.Width(), 8);
  CTabSplitWnd::BindMainFram(nullptr);
}

TEST_F(SplitStripFixture, AMissingStripPictureGivesAnEmptyStrip) {
  // the installation's strip picture gone
  for (const char* skin : {"SkinWhite", "SkinBlack"})
    std::filesystem::remove(InstallDir() / "image" / skin / "SpliterTop.png");
  auto* frame = new CSplitFrame;
  FrameGuard guard(frame);
  ASSERT_TRUE(frame->Make());
  auto* split = new CBiSplitterWnd;
  split->SetAutoDelete(TRUE);
  split->SetSplitterParam(0, 1, 1);
  ASSERT_TRUE(split->Create(frame, 0x12, 300));
  split->MoveWindow(0, 0, 400, 300);
  split->CreatePane(0, CBiSplitterWnd::kLookFlat, u"1", MakeView(split, 1, u"A"));
  split->CreatePane(1, CBiSplitterWnd::kTopStrip, u"2", MakeView(split, 2, u"B"));
  split->SetSplitterPos(150);
  EXPECT_EQ(split->GetPane(1).m_rcTop.Height(), 0);
  EXPECT_EQ(split->GetPane(1).m_rcView.top, 150);
  EXPECT_EQ(split->TTopBtnHitTest(200, 150), -1);
}

}  // namespace
