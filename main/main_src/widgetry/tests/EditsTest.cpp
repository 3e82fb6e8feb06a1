// The skinned edits on a real window: the number filter, the click message
// of the image edit, the flat edit's hint and focus frame.
#include "EditFlat.h"
#include "FloatEdit.h"
#include "CaptionImageEdit.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace wtest;

namespace {

// Counts the messages of one number it gets.
class CCountingWnd : public CTopWnd {
 public:
  // Zero means nothing is counted: WindowProc tests this first, so a WM_NULL, whose number is also
  // 0, does not raise the count.
  UINT watched = 0;
  int count = 0;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (watched && m == watched) ++count;
    return CTopWnd::WindowProc(m, w, l);
  }
};

// SendMessageW returns once the edit has handled the character. The pump after it then runs
// whatever is still waiting in the queue before the next character arrives.
void TypeText(HWND h, const std::u16string& text) {
  for (char16_t c : text) {
    ::SendMessageW(h, WM_CHAR, c, 1);
    Pump();
  }
}

CString TextOf(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

}  // namespace

TEST(Edits, FloatEditTakesOneSignedDecimal) {
  struct Case {
    const char16_t* start;
    const char16_t* typed;
    const char16_t* result;
    int beeps;
  };
  // Every case starts from its own text with the caret behind it. In the last one "x", the space
  // and "y" are each refused, which makes three beeps, while a wrong minus or a second point is
  // refused without a sound.
  const Case cases[] = {
      {u"12", u"-", u"12", 0},     // a minus behind the digits goes again
      {u"12", u"..", u"12.", 0},   // the second "." is refused silently
      {u"12", u"a", u"12", 1},     // a letter beeps
      {u"", u"-3.5", u"-3.5", 0},  // a leading minus stays
      {u"-1", u"-", u"-1", 0},     // one minus only
      {u"7", u"x y", u"7", 3},
  };
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 100));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)).c_str());
    CFloatEdit e;
    ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 34), &top, 5));
    e.SetWindowText(c.start);
    e.SetFocus();
    // The caret goes to the end so that typed characters are appended. With it at the front, "-"
    // before "12" would be a leading minus and the first case would test something else.
    e.SetSel(e.GetWindowTextLength(), e.GetWindowTextLength());
    Pump();
    // The beep counter keeps running across the cases, so only the difference belongs to this one.
    const int before = QtMessageBeepCount();
    TypeText(e.m_hWnd, c.typed);
    EXPECT_EQ(TextOf(e), CString(c.result));
    EXPECT_EQ(QtMessageBeepCount() - before, c.beeps);
    // The next case creates its edit under the same parent with the same id 5, so this one goes
    // first.
    e.DestroyWindow();
  }
}

TEST(Edits, SpecialEditPostsItsClickMessageOnEveryClick) {
  CCountingWnd top;
  top.watched = CSpecialCEdit::kDefaultClickMessage;
  ASSERT_TRUE(top.Make(20, 20, 300, 100));
  CSpecialCEdit e;
  e.SetTipText(u"账号");
  ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 250, 44), &top, 6));
  // The border style was asked for in Create, and the edit must have taken it off again.
  EXPECT_FALSE(e.GetStyle() & WS_BORDER);
  Pump();
  // The first click also brings the focus into the edit and the second finds it there already.
  // Both must send the message, so it cannot hang on the change of focus.
  Click(e.m_hWnd, 20, 10);
  EXPECT_TRUE(PumpUntil([&] { return top.count == 1; }));
  EXPECT_EQ(::GetFocus(), e.m_hWnd);
  Click(e.m_hWnd, 30, 10);  // focused already
  EXPECT_TRUE(PumpUntil([&] { return top.count == 2; }));

  // another number
  top.watched = 2001;
  // The count stands at 2 here. Without the reset the next click would make it 3 and the wait for
  // 1 would fail.
  top.count = 0;
  e.SetButtonClickedMessageId(2001);
  Click(e.m_hWnd, 30, 10);
  EXPECT_TRUE(PumpUntil([&] { return top.count == 1; }));
}

TEST(Edits, FlatEditHintAndFocusFrame) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 120));
  // A second edit gives the focus somewhere else to be, so that the flat edit can first be looked
  // at without it.
  CEdit other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 80, 100, 100), &top, 8));
  CEditFlat e;
  e.SetTipText(u"请输入代码");
  e.SetTipTextColor(RGB(200, 0, 0));
  e.SetNormalFrameColor(RGB(0, 0, 200));
  e.SetActiveFrameColor(RGB(0, 160, 0));
  ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &top, 7));
  other.SetFocus();
  e.Invalidate();
  Pump();
  // The edit is 200 by 30, so this leaves out a margin of 3 pixels on each side and with it the
  // two pixel frame.
  const CRect inner(3, 3, 197, 27);
  EXPECT_GT(CountColour(e.m_hWnd, inner, RGB(200, 0, 0)), 10);  // the hint
  EXPECT_EQ(Pixel(e.m_hWnd, 100, 0), RGB(0, 0, 200));
  const auto file = PictureFile("flat_edit_hint.png");
  QtSaveWindowImage(top.m_hWnd, file.u16string().c_str());

  e.SetFocus();
  Pump();
  // The hint has to vanish with the focus alone, as no text has been typed.
  EXPECT_EQ(CountColour(e.m_hWnd, inner, RGB(200, 0, 0)), 0);
  EXPECT_EQ(Pixel(e.m_hWnd, 100, 0), RGB(0, 160, 0));
  EXPECT_EQ(Pixel(e.m_hWnd, 100, 1), RGB(0, 160, 0));  // two pixels wide
  // The third row must differ, which pins the frame's width at exactly two.
  EXPECT_NE(Pixel(e.m_hWnd, 100, 2), RGB(0, 160, 0));
}
