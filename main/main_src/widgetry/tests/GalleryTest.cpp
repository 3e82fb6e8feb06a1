// A gallery of the library's controls in one window, saved as
// "widgetry_gallery.png" in the test's working folder for a person to look at.
#include "GoldenImage.h"
#include "ColorStep.h"
#include "ControlBase.h"
#include "DlgStatic.h"
#include "Meter.h"
#include "NCButton.h"
#include "PieChartCtrl.h"
#include "PolygonButton.h"
#include "WidgetTestSupport.h"
#include "XScrollBar.h"

#include <vector>

using namespace wtest;

namespace {

// Paints a gradient band under the label and its windowless buttons.
class CGalleryWnd : public CTopWnd {
 public:
  // Buttons and tabs have no window of their own, so nothing shows them unless this window's
  // WM_PAINT draws them. They are held by value, and what is set on the local object after
  // push_back would be lost.
  std::vector<CNCButton> buttons;
  std::vector<CPolygonButton> tabs;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_ERASEBKGND) {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(w));
      CRect r;
      GetClientRect(&r);
      dc->FillSolidRect(&r, RGB(242, 242, 242));
      CColorStep band(RGB(40, 70, 130), RGB(150, 190, 240), 300, false);
      // One column per colour step fills x 370 to 669 and y 230 to 269, which is exactly the place
      // of the label created later.
      for (int x = 0; x < 300; ++x) dc->FillSolidRect(370 + x, 230, 1, 40, band.GetColor(x));
      // A result of 1 tells Windows that the background is done, so the band is not painted over.
      return 1;
    }
    if (m == WM_PAINT) {
      // CPaintDC also marks the window as painted. Returning 0 without it would bring WM_PAINT
      // back again and again.
      CPaintDC dc(this);
      Gdiplus::Graphics g(dc.GetSafeHdc());
      for (auto& b : buttons) b.DrawButton(&g);
      for (auto& t : tabs) t.DrawButton(&g);
      return 0;
    }
    return CTopWnd::WindowProc(m, w, l);
  }
};

}  // namespace

TEST(Gallery, TheControlsTogetherSavedAsPng) {
  CGalleryWnd top;
  ASSERT_TRUE(top.Make(10, 10, 690, 440));
  Pump();
  // Works on a copy of the rectangle, so the caller's client coordinates stay as they were. The
  // scroll bars are created with screen coordinates, the other controls here with client ones.
  auto screen = [&](CRect r) {
    top.ClientToScreen(&r);
    return r;
  };
  CXScrollBar hbar, vbar;
  CRect hr = screen(CRect(10, 10, 340, 22)), vr = screen(CRect(350, 10, 362, 210));
  ASSERT_TRUE(hbar.Create(WS_CHILD | WS_VISIBLE, &top, &hr, 1));
  ASSERT_TRUE(vbar.Create(WS_CHILD | WS_VISIBLE | 1, &top, &vr, 2));
  hbar.SetScrollRange(0, 100);
  hbar.SetScrollPos(40);
  vbar.SetScrollRange(0, 100);
  vbar.SetScrollPos(60);

  const char16_t* captions[] = {u"日线", u"周线", u"月线", u"分钟"};
  for (int i = 0; i < 4; ++i) {
    CNCButton b;
    // Each button is 74 wide and the next starts 80 further on, which leaves a gap of 6: the first
    // runs from 10 to 84, the second begins at 90.
    CRect r(10 + i * 80, 40, 84 + i * 80, 64);
    b.CreateButton(captions[i], &r, &top, nullptr, 0, 100 + i);
    b.SetTextBkgColor(RGB(230, 230, 230), RGB(210, 225, 245), RGB(40, 110, 200));
    b.SetTextFrameColor(RGB(180, 180, 180), RGB(40, 110, 200), RGB(40, 110, 200));
    b.SetTextColor(RGB(40, 40, 40), RGB(20, 60, 140), RGB(255, 255, 255));
    // The four buttons show four looks side by side: plain, checked, under the mouse and disabled.
    // The state is set on the local object, so it must come before the copy into the list.
    if (i == 1) b.SetCheckStatus(TRUE, FALSE);
    if (i == 2) b.MouseHover(FALSE);
    if (i == 3) b.EnableButton(FALSE, FALSE);
    top.buttons.push_back(b);
  }
  const char16_t* tabCaptions[] = {u"分时", u"K线", u"闪电图"};
  for (int i = 0; i < 3; ++i) {
    CPolygonButton t;
    // Tabs are 100 wide but only 90 apart, so neighbours overlap by 10 pixels, the second
    // beginning at 100 where the first ends at 110.
    CRect r(10 + i * 90, 76, 110 + i * 90, 98);
    t.CreateButton(tabCaptions[i], &r, &top, 200 + i, 12);
    t.SetTextBkgColor(RGB(90, 90, 90), RGB(120, 120, 120), RGB(200, 60, 40));
    t.SetTextFrameColor(RGB(60, 60, 60), RGB(60, 60, 60), RGB(200, 60, 40));
    if (i == 0) t.SetCheckStatus(TRUE, FALSE);
    top.tabs.push_back(t);
  }

  CMeter meter;
  ASSERT_TRUE(meter.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 110, 230, 260), &top, 3));
  meter.UpdateNeedle(68);
  CPieChartCtrl pie;
  ASSERT_TRUE(pie.Create(CPieChartCtrl::kClassName, u"", WS_CHILD | WS_VISIBLE, CRect(240, 110, 340, 210), &top, 4));
  // The two shares add up to 1, so the pieces close the circle.
  pie.AddPiece(RGB(220, 60, 50), RGB(255, 255, 255), 0.55f, u"买");
  pie.AddPiece(RGB(40, 160, 80), RGB(255, 255, 255), 0.45f, u"卖");
  CTextProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(370, 40, 670, 60), &top, 5));
  Pump();
  progress.SetRange(0, 100);
  progress.SetPos(64);
  progress.SetText(u"下载 64%");

  auto* label = new CDlgStatic;
  ASSERT_TRUE(label->Create(u"海港综指 3268.45  +1.2%", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE,
                            CRect(370, 230, 670, 270), &top, 6));
  label->SetMyTextColor(RGB(255, 255, 255));
  label->SetTextFont(14, u"宋体");
  CControlBase bare;
  CRect br(370, 290, 670, 330);
  ASSERT_TRUE(bare.Create(WS_CHILD | WS_VISIBLE, &top, &br, 7));

  // The buttons and tabs were added after the window had first been painted. RDW_UPDATENOW paints
  // the window and its children before the call returns, so the saved picture has them all.
  top.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  // A bare control base paints itself green, which also proves that the children were drawn before
  // the picture is taken.
  EXPECT_EQ(Pixel(bare.m_hWnd, 10, 10), RGB(0, 255, 0));
  const auto file = PictureFile("widgetry_gallery.png");
  // The picture is written before the comparison, so it is there to look at even when it does not
  // match.
  EXPECT_TRUE(QtSaveWindowImage(top.m_hWnd, file.u16string().c_str()));
  // the whole picture against its reference (a caret may blink)
  EXPECT_TRUE(qtest::MatchesGolden(file, "widgetry/gallery", {16, 200}));
}
