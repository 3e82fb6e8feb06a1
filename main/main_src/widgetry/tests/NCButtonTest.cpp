// The windowless and polygon buttons: frames of the image strip by state,
// the commands they post, the selection rule, captions cut to their room,
// copies, the caption-button columns and the slanted hit test.
#include "NCButton.h"
#include "PolygonButton.h"
#include "WidgetTestSupport.h"

#include <vector>

using namespace wtest;

namespace {

const COLORREF kFrames[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};

// A strip of n solid frames of 10 x 10 stacked top to bottom, colours of kFrames.
Gdiplus::Bitmap* Strip(int n, int columns = 1) {
  auto* bm = new Gdiplus::Bitmap(10 * columns, 10 * n);
  Gdiplus::Graphics g(bm);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < columns; ++c) {
      Gdiplus::SolidBrush b(NcColor(kFrames[i] + static_cast<COLORREF>(c * 10)));
      g.FillRectangle(&b, c * 10, i * 10, 10, 10);
    }
  return bm;
}

// The button drawn on white; the pixel at (5, 5).
struct ButtonCanvas : Canvas {
  ButtonCanvas() : Canvas(60, 30) {}
  COLORREF Draw(CNCButton& b) {
    dc.FillSolidRect(0, 0, 60, 30, RGB(255, 255, 255));
    Gdiplus::Graphics g(dc.GetSafeHdc());
    b.DrawButton(&g);
    return dc.GetPixel(5, 5) & 0xFFFFFF;
  }
};

class CCommandWnd : public CTopWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COMMAND) commands.emplace_back(w, l);
    return CTopWnd::WindowProc(m, w, l);
  }
};

}  // namespace

TEST(NCButton, TheStripFrameFollowsTheState) {
  ButtonCanvas c;
  struct {
    int frames;
    bool hover, pressed, checked, disabled;
    int expect;
  } cases[] = {
      {4, false, false, false, false, 0}, {4, true, false, false, false, 1}, {4, true, true, false, false, 2},
      {4, false, false, true, false, 2},  {4, true, true, false, true, 3},   {3, false, false, false, true, 0},
      {3, false, true, false, false, 2},  {2, false, true, false, false, 0}, {2, true, false, true, false, 1},
      {1, true, true, true, false, 0},
  };
  for (const auto& k : cases) {
    std::unique_ptr<Gdiplus::Bitmap> strip(Strip(k.frames));
    CNCButton b;
    CRect r(0, 0, 10, 10);
    b.CreateButton(nullptr, &r, nullptr, strip.get(), static_cast<UINT>(k.frames), 5);
    b.SetPressed(k.pressed);
    if (k.hover) b.MouseHover(FALSE);
    b.SetCheckStatus(k.checked, FALSE);
    b.EnableButton(!k.disabled, FALSE);
    EXPECT_EQ(b.ChooseFrame(false), k.expect) << k.frames << k.hover << k.pressed << k.checked << k.disabled;
    EXPECT_EQ(c.Draw(b), kFrames[k.expect]) << k.frames << k.hover << k.pressed << k.checked << k.disabled;
  }
  // the extended style takes a count of 0 as one frame
  CNCButton ex;
  EXPECT_EQ(ex.ChooseFrame(true), 0);
  // without an image: the fill of the state
  CNCButton plain;
  CRect r(0, 0, 20, 20);
  plain.CreateButton(u"", &r, nullptr);
  plain.SetTextBkgColor(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
  EXPECT_EQ(c.Draw(plain), RGB(1, 2, 3));
  plain.MouseHover(FALSE);
  EXPECT_EQ(c.Draw(plain), RGB(4, 5, 6));
  plain.SetCheckStatus(TRUE, FALSE);
  EXPECT_EQ(c.Draw(plain), RGB(7, 8, 9));
  EXPECT_EQ(c.dc.GetPixel(0, 0) & 0xFFFFFF, 0x0245EEu);  // the pressed outline
}

TEST(NCButton, LeftClicksPostZeroRightClicksOneAndOnlyCompletedPresses) {
  CCommandWnd owner;
  ASSERT_TRUE(owner.Make(20, 20, 200, 100));
  CNCButton b;
  CRect r(10, 10, 60, 40);
  b.CreateButton(u"日线", &r, &owner, nullptr, 0, 1201);
  b.LButtonUp();  // no press before it
  b.MouseHover();
  b.LButtonDown();
  b.MouseLeave();  // a press that leaves the button posts nothing
  b.LButtonUp();
  Pump();
  EXPECT_TRUE(owner.commands.empty());
  b.MouseHover();
  b.LButtonDown();
  b.LButtonUp();
  b.SetCheckStatus(TRUE);
  b.RButtonUp();  // also while checked
  b.SetCheck(FALSE);
  b.SetCheckStatus(TRUE);  // posts nothing
  b.DoCommand();
  EXPECT_TRUE(owner.commands.empty());  // posted: after the current message
  Pump();
  EXPECT_EQ(owner.commands, (std::vector<std::pair<WPARAM, LPARAM>>{{1201, 0}, {1201, 1}, {1201, 0}, {1201, 0}}));
  EXPECT_FALSE(b.GetCheck());  // DoCommand inverted it
  // a disabled or hidden button ignores the mouse but keeps its flags
  owner.commands.clear();
  b.EnableButton(FALSE);
  b.LButtonDown();
  b.RButtonUp();
  b.DoCommand();
  b.SetVisiable(FALSE);
  b.EnableButton(TRUE);
  b.RButtonUp();
  b.DoCommandNoUI();
  Pump();
  EXPECT_TRUE(owner.commands.empty());
  // and with no parent nothing goes anywhere
  CNCButton orphan;
  orphan.LButtonDown();
  orphan.LButtonUp();
  orphan.Refresh();
}

TEST(NCButton, HitTestUsesTheAreaLessItsOffsets) {
  CNCButton b;
  CRect r(10, 10, 30, 30);
  b.CreateButton(nullptr, &r, nullptr);
  EXPECT_TRUE(b.PtInButton(CPoint(10, 10)));
  EXPECT_FALSE(b.PtInButton(CPoint(30, 20)));
  EXPECT_FALSE(b.PtInButton(CPoint(20, 30)));
  b.SetAreaOffset(CRect(2, 2, 2, 2));
  EXPECT_FALSE(b.PtInButton(CPoint(11, 11)));
  EXPECT_TRUE(b.PtInButton(CPoint(12, 12)));
  b.EnableButton(FALSE, FALSE);
  EXPECT_FALSE(b.PtInButton(CPoint(20, 20)));
  EXPECT_TRUE(b.PtInButton(CPoint(20, 20), TRUE));
  CRect got;
  b.GetRect(got);
  EXPECT_TRUE(got.IsRectNull());
  EXPECT_EQ(b.GetRect(), CRect(10, 10, 30, 30));
}

TEST(NCButton, SelectionFlagsDecideTheChangeStatusAndTheEnabledState) {
  struct {
    const char16_t* flag;
    unsigned long sel, hot, state;
    int kind, value;
    bool change, enabled;
  } cases[] = {
      {u"hotselect(热点:16)", 0, 0x10, 5, 2, 16, true, true},
      {u"hotselect(热点:16)", 0, 0x20, 5, 2, 16, false, true},
      {u"IndexSelect(指标:40)", 0, 0, 3, 1, 40, false, true},
      {u"indexselect(指标:40)", 0, 0, 1, 1, 40, false, false},
      {u"dynamicselect(x:24)", 8, 0, 0, 1, 24, true, true},
      {u"dynamicselect(x:264)", 0, 0, 4, 1, 264, false, true},
      {u"dynamicselect(x:7)", 7, 0, 2, 1, 7, true, true},  // no state needed
      {u"other(x:9)", 0xFF, 0xFF, 0, 0, 9, false, true},
      {u"hotselect 16", 0, 0x10, 5, 0, 0, false, true},  // not of the form: nothing
      {u"hotselect(x:zz)", 0, 0xFF, 5, 2, 0, false, true},
  };
  for (const auto& k : cases) {
    CNCButton b;
    CRect r(0, 0, 10, 10);
    b.CreateButton(u"选股", &r, nullptr, nullptr, 0, 1, nullptr, nullptr, CString(k.flag));
    EXPECT_EQ(b.GetSelStockKind(), k.kind) << CStringA(k.flag).GetString();
    EXPECT_EQ(b.GetSelStockValue(), k.value) << CStringA(k.flag).GetString();
    b.SetSelectStockFlagAndDaPanStatus(k.sel, k.hot, k.state);
    ButtonCanvas c;
    c.Draw(b);  // the rule applies at drawing
    EXPECT_EQ(b.GetChangeStatus() != 0, k.change) << CStringA(k.flag).GetString();
    EXPECT_EQ(b.IsEnable() != 0, k.enabled) << CStringA(k.flag).GetString();
  }
}

TEST(NCButton, CaptionsAreCutToTheirRoom) {
  CString fits(u"K线");
  CNCButton::CheckCaptionLen(fits, Gdiplus::RectF(0, 0, 100, 20), Gdiplus::RectF(0, 0, 30, 14));
  EXPECT_EQ(fits, CString(u"K线"));
  // 20 bytes measured 200 wide (10 a byte), room 60: keep (6 - 2) / 2 = 2
  CString longText(u"ABCDEFGHIJKLMNOPQRST");
  CNCButton::CheckCaptionLen(longText, Gdiplus::RectF(0, 0, 60, 20), Gdiplus::RectF(0, 0, 200, 14));
  EXPECT_EQ(longText, CString(u"AB..."));
  // two lines of room double it; Chinese characters count two bytes
  CString two(u"ABCDEFGHIJKLMNOPQRST");
  CNCButton::CheckCaptionLen(two, Gdiplus::RectF(0, 0, 60, 30), Gdiplus::RectF(0, 0, 200, 14));
  EXPECT_EQ(two, CString(u"ABCDE..."));
  CString cn(u"海证综合指数成分");  // 16 bytes
  CNCButton::CheckCaptionLen(cn, Gdiplus::RectF(0, 0, 80, 20), Gdiplus::RectF(0, 0, 160, 14));
  EXPECT_EQ(cn, CString(u"海证综..."));
  CString empty;
  CNCButton::CheckCaptionLen(empty, Gdiplus::RectF(0, 0, 1, 1), Gdiplus::RectF(0, 0, 100, 0));
  EXPECT_TRUE(empty.IsEmpty());
  // with simplified captions off and no second caption, the first is shown
  CNCButton::SetLanguageStatus(0);
  CNCButton b;
  EXPECT_FALSE(CNCButton::GetLanguageStatus());
  b.SetCaption(u"简体", FALSE, TRUE);
  EXPECT_EQ(b.GetCaption(FALSE), CString());
  CNCButton::SetLanguageStatus(1);
}

TEST(NCButton, CopiesBorrowTheImagesAndTheCaptionGlyphFollowsTheParent) {
  auto* strip = Strip(4);
  {
    CNCButton owner;
    CRect r(0, 0, 10, 10);
    owner.CreateButton(u"x", &r, nullptr, strip, 4, 9);
    owner.SetAutoFreeImage(TRUE);
    {
      CNCButton copy(owner);
      CNCButton assigned;
      assigned = owner;
      EXPECT_EQ(copy.GetImage(), strip);
      EXPECT_EQ(assigned.GetControlId(), 9u);
    }  // the copies free nothing
    EXPECT_EQ(owner.GetImage()->GetWidth(), 10u);
  }  // the button auto-free was set on frees them (asan sees a double free)

  // a maximise button draws its restore column while the parent is maximised,
  // and its maximise column again after; its index stays what it was
  CTopWnd parent;
  ASSERT_TRUE(parent.Make(10, 10, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  std::unique_ptr<Gdiplus::Bitmap> sys(Strip(1, 4));
  CNCButton max;
  CRect r(0, 0, 10, 10);
  max.CreateButton(nullptr, &r, &parent, sys.get(), 1, 2);
  max.SetSysIndex(2);
  ButtonCanvas c;
  auto column = [&] {
    c.dc.FillSolidRect(0, 0, 60, 30, RGB(255, 255, 255));
    Gdiplus::Graphics g(c.dc.GetSafeHdc());
    max.DrawSysButton(&g, max.GetSysIndex());
    return c.dc.GetPixel(5, 5) & 0xFFFFFF;
  };
  EXPECT_EQ(column(), kFrames[0] + 10);
  parent.ShowWindow(SW_MAXIMIZE);
  Pump();
  ASSERT_TRUE(parent.IsZoomed());
  EXPECT_EQ(column(), kFrames[0] + 20);
  parent.ShowWindow(SW_RESTORE);
  Pump();
  EXPECT_EQ(column(), kFrames[0] + 10);
  EXPECT_EQ(max.GetSysIndex(), 2);
}

TEST(PolygonButton, HitTestFollowsTheSlantedOutline) {
  struct {
    CBtn_Style style;
    CPoint p;
    bool in;
  } cases[] = {
      {BTN_PARALLELOGRAM, {2, 18}, false}, {BTN_PARALLELOGRAM, {98, 2}, false}, {BTN_PARALLELOGRAM, {50, 10}, true},
      {BTN_PARALLELOGRAM, {2, 2}, true},   {BTN_LEFT_SLANT, {98, 2}, true},     {BTN_LEFT_SLANT, {2, 18}, false},
      {BTN_RIGHT_SLANT, {2, 18}, true},    {BTN_RIGHT_SLANT, {98, 18}, false},
  };
  for (const auto& k : cases) {
    CPolygonButton b;
    CRect r(0, 0, 100, 20);
    b.CreateButton(u"分时", &r, nullptr, 3, 10, k.style);
    EXPECT_EQ(b.PtInButton(k.p) != 0, k.in) << k.style << " " << k.p.x << "," << k.p.y;
    b.EnableButton(FALSE, FALSE);
    b.SetVisiable(FALSE);
    EXPECT_EQ(b.PtInButton(k.p) != 0, k.in);  // hidden and disabled alike
  }
}

TEST(PolygonButton, CommandsAndTheHiddenCheck) {
  CCommandWnd owner;
  ASSERT_TRUE(owner.Make(20, 20, 200, 100));
  CPolygonButton b;
  CRect r(10, 10, 110, 30);
  b.CreateButton(u"K线", &r, &owner, 44, 8);
  b.LButtonDown();
  b.LButtonUp();
  b.RButtonUp();
  b.SetVisiable(FALSE);
  b.SetCheck(TRUE);  // checked, nothing posted
  EXPECT_TRUE(b.GetCheck());
  b.SetVisiable(TRUE);
  b.EnableButton(FALSE);
  b.LButtonDown();
  b.LButtonUp();
  b.EnableButton(TRUE);
  b.SetCheck(FALSE);
  Pump();
  EXPECT_EQ(owner.commands, (std::vector<std::pair<WPARAM, LPARAM>>{{44, 0}, {44, 1}, {44, 0}}));
}
