// Drawn-text records: what a window shows read back as text with its place,
// through each drawing call, through a memory DC, and after a repaint.
#include "CodePage.h"
#include "GdiPlus.h"
#include "TextRecord.h"
#include "WindowTestSupport.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using namespace wintest;

namespace {

using PaintFn = std::function<void(HWND, HDC)>;

// Paints the client area white and then runs `paint`.
void PaintWith(HWND h, PaintFn paint) {
  Recorder::Get().handlers[h] = [paint](HWND w, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT c;
    GetClientRect(w, &c);
    FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    paint(w, dc);
    EndPaint(w, &ps);
    *r = 0;
    return true;
  };
}

// The records of `h` with text `s`.
std::vector<QtDrawnText> Find(HWND h, const std::u16string& s, bool children = true) {
  std::vector<QtDrawnText> out;
  for (auto& t : QtDrawnTexts(h, children))
    if (t.text == s) out.push_back(t);
  return out;
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class TextRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    was_ = QtDrawnTextRecording();
    QtRecordDrawnText(true);
  }
  void TearDown() override { QtRecordDrawnText(was_); }
  bool was_ = false;
  WindowGuard guard_;
};

struct DrawCase {
  const char* name;
  std::function<void(HDC)> draw;  // draws u"2.55" with its top-left near (20, 10)
};

}  // namespace

TEST_F(TextRecord, EachDrawingCallIsReadBackInTheChildItLandsIn) {
  // clang-format off
  const DrawCase cases[] = {
    {"TextOut", [](HDC dc) { TextOutW(dc, 20, 10, u"2.55", 4); }},
    {"ExtTextOut", [](HDC dc) { RECT r{20, 10, 80, 30}; ExtTextOutW(dc, 20, 10, ETO_OPAQUE, &r, u"2.55", 4, nullptr); }},
    {"DrawText", [](HDC dc) { RECT r{20, 10, 200, 40}; DrawTextW(dc, u"2.55", -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE); }},
    {"TabbedTextOut", [](HDC dc) { TabbedTextOutW(dc, 20, 10, u"2.55", 4, 0, nullptr, 0); }},
    {"DrawString", [](HDC dc) {
       Gdiplus::Graphics g(dc);
       Gdiplus::FontFamily fam(u"宋体");
       Gdiplus::Font font(&fam, 9, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
       Gdiplus::SolidBrush ink(Gdiplus::Color(255, 0, 0, 0));
       g.DrawString(u"2.55", 4, &font, Gdiplus::PointF(20, 10), &ink); }},
  };
  // clang-format on
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND top = guard_(MakeTop(40, 30, 400, 300));
    HWND child = MakeChild(top, 1, 50, 60, 250, 120);
    auto draw = c.draw;
    PaintWith(child, [draw](HWND, HDC dc) { draw(dc); });
    Pump();
    auto found = Find(top, u"2.55");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].hwnd, child);
    // asked of the top: client coordinates of the top (child at 50, 60)
    EXPECT_TRUE(Inside(found[0].client, 50 + 24, 60 + 14)) << found[0].client.left << "," << found[0].client.top;
    EXPECT_GT(found[0].height, 5);
    POINT p = ScreenPoint(child, 24, 14);
    EXPECT_TRUE(Inside(found[0].screen, p.x, p.y));
    auto inChild = Find(child, u"2.55");
    ASSERT_EQ(inChild.size(), 1u);
    EXPECT_TRUE(Inside(inChild[0].client, 24, 14));
    // the top's own texts leave the child's out
    EXPECT_TRUE(Find(top, u"2.55", false).empty());
    DestroyWindow(top);
    EXPECT_TRUE(Find(top, u"2.55").empty());
  }
}

TEST_F(TextRecord, TextInAMemoryDcCountsWhereItIsCopied) {
  HWND top = guard_(MakeTop(40, 30, 400, 300));
  PaintWith(top, [](HWND, HDC dc) {
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, 120, 40);
    HGDIOBJ old = SelectObject(mem, bm);
    RECT all{0, 0, 120, 40};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextOutW(mem, 4, 4, u"最新", 2);
    TextOutW(mem, 60, 4, u"2.55", 4);
    TextOutW(mem, 4, 24, u"left out", 8);  // below the part copied
    BitBlt(dc, 100, 50, 120, 20, mem, 0, 0, SRCCOPY);
    // half size: the text shrinks with the pixels
    StretchBlt(dc, 100, 150, 60, 10, mem, 0, 0, 120, 20, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
  });
  Pump();
  auto last = Find(top, u"2.55");
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].hwnd, top);
  EXPECT_TRUE(Inside(last[0].client, 100 + 64, 50 + 8));
  EXPECT_TRUE(Inside(last[1].client, 100 + 32, 150 + 4));
  EXPECT_LT(last[1].height, last[0].height);
  EXPECT_EQ(Find(top, u"最新").size(), 2u);
  EXPECT_TRUE(Find(top, u"left out").empty());
}

TEST_F(TextRecord, ARepaintReplacesWhatWasShown) {
  HWND top = guard_(MakeTop(40, 30, 400, 300));
  auto figure = std::make_shared<std::u16string>(u"2.55");
  // the figure drawn transparent: only the paint's fill takes the old one away
  PaintWith(top, [figure](HWND, HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 30, 30, figure->data(), int(figure->size()));
    TextOutW(dc, 30, 120, u"不变", 2);
  });
  Pump();
  ASSERT_EQ(Find(top, u"2.55").size(), 1u);
  *figure = u"2.56";
  RECT part{0, 0, 400, 80};
  InvalidateRect(top, &part, FALSE);  // no erase, and the paint redraws its area only
  Pump();
  EXPECT_TRUE(Find(top, u"2.55").empty());
  EXPECT_EQ(Find(top, u"2.56").size(), 1u);
  EXPECT_EQ(Find(top, u"不变").size(), 1u);
  // a fill over most of a text takes it away; a thin line through it does not
  HDC dc = GetDC(top);
  RECT line{0, 125, 400, 126}, block{0, 20, 400, 60};
  FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(Find(top, u"不变").size(), 1u);
  FillRect(dc, &block, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(top, dc);
  EXPECT_TRUE(Find(top, u"2.56").empty());
  // switched off, nothing is read back
  QtRecordDrawnText(false);
  EXPECT_TRUE(QtDrawnTexts(top).empty());
}

TEST_F(TextRecord, AFigureDrawnAgainInPlaceReplacesTheOldOneAndTextsDrawnOnceStay) {
  HWND top = guard_(MakeTop(40, 30, 400, 300));
  PaintWith(top, [](HWND, HDC dc) { TextOutW(dc, 30, 120, u"昨收", 2); });
  Pump();
  // a figure drawn over and over outside a paint, transparent and without a
  // fill, as a pushed quote is: more times than the record's bound
  HDC dc = GetDC(top);
  SetBkMode(dc, TRANSPARENT);
  std::u16string last;
  for (int i = 0; i < 60000; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.%02d", 10 + i % 7, i % 100);
    last.assign(buf, buf + std::strlen(buf));
    TextOutW(dc, 30, 30, last.data(), int(last.size()));
  }
  ReleaseDC(top, dc);
  std::vector<std::u16string> at30;
  for (auto& t : QtDrawnTexts(top))
    if (Inside(t.client, 34, 34)) at30.push_back(t.text);
  EXPECT_EQ(at30, std::vector<std::u16string>{last});
  EXPECT_EQ(Find(top, u"昨收").size(), 1u);
}

TEST_F(TextRecord, ASurfaceDrawnWithoutEndStaysBoundedAndKeepsItsNewestTexts) {
  HWND top = guard_(MakeTop(40, 30, 320, 240));
  PaintWith(top, [](HWND, HDC) {});
  Pump();
  // texts at ever new places, each clipped to one pixel: none covers another
  HDC dc = GetDC(top);
  SetBkMode(dc, TRANSPARENT);
  const int n = 55000;
  for (int i = 0; i < n; ++i) {
    SelectClipRgn(dc, nullptr);
    IntersectClipRect(dc, i % 300, i / 300, i % 300 + 1, i / 300 + 1);
    TextOutW(dc, i % 300, i / 300, i + 1 == n ? u"末" : u"8", 1);
  }
  ReleaseDC(top, dc);
  auto all = QtDrawnTexts(top);
  EXPECT_LE(all.size(), 50000u);
  EXPECT_GE(all.size(), 1000u);
  EXPECT_EQ(Find(top, u"末").size(), 1u);
}

// A text shown as a picture (a page's frame copied in) is recorded where the
// caller says it stands, in the DC's logical coordinates and clipped by it,
// and a repaint takes it away as it does a drawn one.
TEST_F(TextRecord, ATextShownAsAPictureIsReadBackWhereItStandsClippedByTheDc) {
  HWND top = guard_(MakeTop(40, 30, 400, 300));
  HWND child = MakeChild(top, 1, 50, 60, 250, 120);
  auto figure = std::make_shared<std::u16string>(u"12.30");
  PaintWith(child, [figure](HWND, HDC dc) {
    SetViewportOrgEx(dc, 10, 5, nullptr);
    IntersectClipRect(dc, 0, 0, 200, 100);
    QtRecordShownText(dc, RECT{20, 10, 80, 26}, figure->data(), int(figure->size()), 16, RGB(0xff, 0x40, 0x40));
    QtRecordShownText(dc, RECT{180, 40, 260, 56}, u"半在外", 3, 16, 0);
    QtRecordShownText(dc, RECT{300, 40, 360, 56}, u"全在外", 3, 16, 0);
  });
  Pump();
  auto found = Find(child, u"12.30");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].client.left, 30);
  EXPECT_EQ(found[0].client.top, 15);
  EXPECT_EQ(found[0].height, 16);
  EXPECT_EQ(found[0].color, RGB(0xff, 0x40, 0x40));
  auto half = Find(child, u"半在外");
  ASSERT_EQ(half.size(), 1u);
  EXPECT_EQ(half[0].client.right, 210);  // the clip's edge
  EXPECT_TRUE(Find(child, u"全在外").empty());
  *figure = u"12.31";
  InvalidateRect(child, nullptr, FALSE);
  Pump();
  EXPECT_TRUE(Find(child, u"12.30").empty());
  EXPECT_EQ(Find(top, u"12.31").size(), 1u);
}

namespace {

// The texts a message box's own window shows, read while it is up (and then
// answered): each with its place in the box's client area.
std::vector<QtDrawnText> BoxTexts(const char16_t* text, HWND* label, RECT* labelRect) {
  static std::vector<QtDrawnText> seen;
  static HWND s_label = nullptr;
  static RECT s_rect{};
  seen.clear();
  s_label = nullptr;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = GetActiveWindow();
    HWND l = box ? GetDlgItem(box, 0xFFFF) : nullptr;  // the box's text
    if (!l || !IsWindowVisible(box)) return;
    KillTimer(nullptr, id);
    UpdateWindow(box);
    s_label = l;
    GetWindowRect(l, &s_rect);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&s_rect), 2);
    seen = QtDrawnTexts(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  MessageBoxW(nullptr, text, u"提示", MB_OK);
  KillTimer(nullptr, timer);
  *label = s_label;
  *labelRect = s_rect;
  return seen;
}

}  // namespace

// A message box shows its whole text inside its text's place: no glyph is
// wrapped onto a line the box has no room for, nor drawn past its edge.
TEST_F(TextRecord, AMessageBoxShowsItsWholeTextInsideItsPlace) {
  const char16_t* const texts[] = {
      u"文件[http://127.0.0.1:39345/files/data/b.dat]校验错误, 更新已被拒绝",
      u"“custom_blocks.xml”已损坏，无法读取，原文件已另存为：\n/home/qelvo/quoteterm/private/wen.ostrand/CONFIG/"
      u"custom_blocks.xml.bad-20261231-101500\n现改用默认设置。",
      u"无法连接行情服务器，请检查网络连接后重试。",
  };
  for (const char16_t* text : texts) {
    const std::u16string want = text;
    SCOPED_TRACE(std::string(qtsys::WideToUtf8(want)));
    HWND label = nullptr;
    RECT place{};
    const std::vector<QtDrawnText> seen = BoxTexts(text, &label, &place);
    ASSERT_NE(label, nullptr) << "the box never showed";
    std::u16string shown;
    for (const QtDrawnText& t : seen) {
      if (t.hwnd != label) continue;
      shown += t.text;
      EXPECT_GE(t.client.left, place.left);
      EXPECT_LE(t.client.right, place.right) << "drawn past the text's place";
      EXPECT_LE(t.client.bottom, place.bottom) << "a line below the text's place";
    }
    std::u16string whole;
    for (char16_t c : want)  // a line break may take the space it breaks at
      if (c != u'\n' && c != u' ') whole += c;
    std::u16string drawn;
    for (char16_t c : shown)
      if (c != u'\n' && c != u'\r' && c != u' ') drawn += c;
    EXPECT_EQ(qtsys::WideToUtf8(drawn), qtsys::WideToUtf8(whole));
  }
}
