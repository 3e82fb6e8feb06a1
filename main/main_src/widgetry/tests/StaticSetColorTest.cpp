// The colour swatch on a real window: a click posts 1793 with the colour
// picked, and the swatch marks it.
#include "StaticSetColor.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wtest;

namespace {

class CPickWnd : public CTopWnd {
 public:
  std::vector<COLORREF> picked;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == CStaticSetColor::kColorPicked) picked.push_back(static_cast<COLORREF>(w));
    return CTopWnd::WindowProc(m, w, l);
  }
};

}  // namespace

TEST(StaticSetColor, ClickPostsThePickedColour) {
  CPickWnd top;
  ASSERT_TRUE(top.Make(30, 30, 200, 100));
  CStaticSetColor sw;
  ASSERT_TRUE(sw.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 90, 40), &top, 4));
  Pump();
  // none: a button-face swatch without a mark
  EXPECT_EQ(Pixel(sw.m_hWnd, 40, 15), ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);

  // a set colour of type 0 is what a click picks
  sw.SetColor(RGB(10, 200, 30));
  Pump();
  Click(sw.m_hWnd, 5, 5);
  ASSERT_TRUE(PumpUntil([&] { return top.picked.size() == 1; }));
  EXPECT_EQ(top.picked[0], RGB(10, 200, 30));
  CString text;
  sw.GetWindowText(text);
  EXPECT_EQ(text, CString(u"√"));
  Pump();
  EXPECT_GT(CountColour(sw.m_hWnd, CRect(0, 0, 80, 30), RGB(245, 55, 225)), 0);  // the mark in the complement

  // type 1 reads the screen under the click: a new colour is picked and marked
  sw.SetColorType(1);
  Click(sw.m_hWnd, 4, 4);
  ASSERT_TRUE(PumpUntil([&] { return top.picked.size() == 2; }));
  EXPECT_EQ(sw.GetCurrentColor(), top.picked[1]);

  sw.SetText(CStaticSetColor::kNoColor);
  sw.GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty());
}
