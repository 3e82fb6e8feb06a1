// HTML text through the layer: measured to a width, drawn into a memory DC
// with its colours and weights, links found under a point, icons by handle.
#include "HtmlText.h"

#include "AfxWin.h"
#include "GuiThreadInfo.h"
#include "MessageBoxHook.h"

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, the bitmap before the DC, so the destructor selects the
// old bitmap back first.
struct MemCanvas {
  CClientDC screen{nullptr};
  CDC dc;
  CBitmap bm;
  CBitmap* old = nullptr;
  MemCanvas(int w, int h) {
    dc.CreateCompatibleDC(&screen);
    // Made from the screen, not from the memory DC: a new memory DC holds a monochrome bitmap, and
    // a bitmap compatible with it would have no colours.
    bm.CreateCompatibleBitmap(&screen, w, h);
    old = dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  }
  ~MemCanvas() { dc.SelectObject(old); }
  int Count(COLORREF c, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if ((dc.GetPixel(x, y) & 0xFFFFFF) == c) ++n;
    return n;
  }
};

// The height is negated to ask for an em size. The caller owns the font and deletes it after its
// last use.
HFONT TestFont(int height = 14) {
  LOGFONTW lf{};
  lf.lfHeight = -height;
  lf.lfCharSet = GB2312_CHARSET;
  wcscpy_s(lf.lfFaceName, u"宋体");
  return CreateFontIndirectW(&lf);
}

TEST(HtmlText, MeasuresWrapsAndGrowsWithBoldText) {
  HFONT f = TestFont();
  CHtmlText t;
  t.SetHtml(u"", f);
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(0, t.Layout().cx);

  t.SetHtml(u"Quarterly note from Maple Orchard 测试", f);
  const SIZE one = t.Layout();
  EXPECT_GT(one.cx, 100);
  EXPECT_GE(one.cy, 14);
  const SIZE wrapped = t.Layout(one.cx / 2);
  // Half the width forces at least one break; one pixel of rounding is tolerated.
  EXPECT_LE(wrapped.cx, one.cx / 2 + 1);
  EXPECT_GT(wrapped.cy, one.cy);

  t.SetHtml(u"<b>Quarterly note from Maple Orchard</b>", f);
  const SIZE bold = t.Layout();
  t.SetHtml(u"Quarterly note from Maple Orchard", f);
  EXPECT_GE(bold.cx, t.Layout().cx);
  t.SetHtml(u"one<br>two", f);
  // Compares with the height of the first, single-line layout, which used the same font.
  EXPECT_GT(t.Layout().cy, one.cy);
  DeleteObject(f);
}

TEST(HtmlText, DrawsColoursAndDefaultTextColourClippedToTheRectangle) {
  HFONT f = TestFont(16);
  MemCanvas c(200, 60);
  CHtmlText t;
  t.SetHtml(u"<font color=#ff0000>██</font> plain", f, RGB(0, 0, 255));
  t.Layout();
  t.Draw(c.dc.GetSafeHdc(), CRect(10, 10, 190, 40));
  // The font tag's red and the default blue passed to SetHtml must both appear as exact colours.
  EXPECT_GT(c.Count(RGB(255, 0, 0), CRect(0, 0, 200, 60)), 40);
  EXPECT_GT(c.Count(RGB(0, 0, 255), CRect(0, 0, 200, 60)), 5);
  EXPECT_EQ(0, c.Count(RGB(255, 0, 0), CRect(0, 0, 200, 10)));  // nothing above the rectangle
  // a rectangle too small cuts the text off
  MemCanvas small(200, 60);
  t.Draw(small.dc.GetSafeHdc(), CRect(0, 0, 4, 4));
  // The clip is 4 pixels wide, so red at x = 4 or beyond would have escaped it.
  EXPECT_EQ(0, small.Count(RGB(255, 0, 0), CRect(4, 0, 200, 60)));
  DeleteObject(f);
}

TEST(HtmlText, FindsLinksAndDrawsIconsByHandle) {
  HFONT f = TestFont();
  CHtmlText t;
  t.SetHtml(u"<a href=\"https://example.invalid/note\">read the note</a> and more text", f);
  t.Layout();
  EXPECT_EQ(CString(u"https://example.invalid/note"), t.LinkAt(POINT{5, 5}));
  EXPECT_TRUE(t.LinkAt(POINT{400, 5}).IsEmpty());

  HICON icon = LoadIconW(nullptr, IDI_WARNING);
  ASSERT_TRUE(icon);
  CString html;
  // The handle travels inside the HTML as a hexadecimal number. The cast to unsigned long long
  // matches %llX whatever the pointer size.
  html.Format(u"<table cellpadding=5><tr><td width=32><img src=\"hicon:0x%llX\"></td><td>text</td></tr></table>",
              static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(icon)));
  t.SetHtml(html, f);
  const SIZE s = t.Layout();
  EXPECT_GE(s.cy, 32);
  MemCanvas c(200, 60);
  t.Draw(c.dc.GetSafeHdc(), CRect(0, 0, 200, 60));
  // Of the 1600 pixels in this corner fewer than 1500 may stay white, so the icon must have
  // painted more than 100.
  EXPECT_LT(c.Count(RGB(255, 255, 255), CRect(0, 0, 40, 40)), 40 * 40 - 100);
  DeleteObject(f);
}

TEST(HtmlText, ProgramBoxesGoThroughTheMessageBoxHook) {
  QtClearMessageBoxLog();
  QtScriptMessageBox(IDNO, u"Walnut");
  int shown = 0;
  // The scripted answer has to replace the callback. Had it run, it would have returned 1 and left
  // shown at 1, and the next call would give 8 instead of 7.
  EXPECT_EQ(IDNO, QtHookedMessageBox(nullptr, u"Walnut Lane order", u"cap", MB_YESNO, [&] { return ++shown; }));
  EXPECT_EQ(7, QtHookedMessageBox(nullptr, u"other", u"cap", MB_YESNO, [&] { return shown += 7; }));
  EXPECT_EQ(7, shown);
  const auto log = QtMessageBoxLog();
  ASSERT_EQ(2u, log.size());
  EXPECT_TRUE(log[0].scripted);
  EXPECT_FALSE(log[1].scripted);
  EXPECT_EQ(7, log[1].result);
  // The log outlives this test, so it is emptied again for the tests that follow.
  QtClearMessageBoxLog();
}

}  // namespace

// Another thread reads this thread's focus and active windows.
#include <thread>

namespace {
TEST(GuiThreadInfo, AnotherThreadSeesFocusAndActiveWindows) {
  HWND top =
      CreateWindowExW(0, u"STATIC", u"top", WS_POPUP | WS_VISIBLE, 10, 10, 100, 60, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(top);
  SetActiveWindow(top);
  SetFocus(top);
  // Taken here because inside the lambda the same call would return the worker's own id.
  const DWORD me = GetCurrentThreadId();
  GUITHREADINFO info{};
  BOOL ok = FALSE;
  // The join makes it safe to read info and ok afterwards, and keeps the captured locals alive
  // while the worker uses them.
  std::thread([&] {
    info.cbSize = sizeof(info);
    ok = GetGUIThreadInfo(me, &info);
  }).join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(top, info.hwndActive);
  EXPECT_EQ(top, info.hwndFocus);
  GUITHREADINFO bad{};
  bad.cbSize = 48;
  // The call checks cbSize against the structure it knows, so a size that doesn't match must be
  // refused.
  EXPECT_FALSE(GetGUIThreadInfo(me, &bad));
  DestroyWindow(top);
}
}  // namespace
