// Reading what a window shows: a panel of labels and figures, a grid, a chart
// title, drawn through a memory DC as the views draw, and the number forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ScreenTextWindow.h"
#include "UiPump.h"

using qtest::ParseFigure;
using qtest::ReadScreenText;
using qtest::ScreenText;

namespace {

// A window that paints with a function, through a memory DC copied in at the end.
struct Canvas {
  std::function<void(HDC)> paint;
  HWND hwnd = nullptr;

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Canvas*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (m == WM_PAINT && self) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c;
      GetClientRect(h, &c);
      HDC mem = CreateCompatibleDC(dc);
      HBITMAP bm = CreateCompatibleBitmap(dc, c.right, c.bottom);
      HGDIOBJ old = SelectObject(mem, bm);
      FillRect(mem, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      SetBkMode(mem, TRANSPARENT);
      SetTextColor(mem, RGB(255, 255, 255));
      self->paint(mem);
      BitBlt(dc, 0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteObject(bm);
      DeleteDC(mem);
      EndPaint(h, &ps);
      return 0;
    }
    return DefWindowProcW(h, m, w, l);
  }

  explicit Canvas(std::function<void(HDC)> p) : paint(std::move(p)) {
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = u"QtScreenTextCanvas";
      return RegisterClassW(&wc);
    }();
    (void)atom;
    hwnd = CreateWindowExW(0, u"QtScreenTextCanvas", u"读数", WS_OVERLAPPEDWINDOW, 30, 30, 480, 320, nullptr, nullptr,
                           nullptr, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd, SW_SHOW);
    qtest::PumpMessages(200, qtest::PreTranslate::No);
  }
  ~Canvas() { DestroyWindow(hwnd); }
  void Repaint() {
    InvalidateRect(hwnd, nullptr, TRUE);
    qtest::PumpMessages(200, qtest::PreTranslate::No);
  }
};

void Out(HDC dc, int x, int y, const char16_t* s) { TextOutW(dc, x, y, s, int(std::char_traits<char16_t>::length(s))); }
void OutRight(HDC dc, int right, int y, const char16_t* s) {
  RECT r{right - 120, y, right, y + 20};
  DrawTextW(dc, s, -1, &r, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

constexpr COLORREF kRiseColour = RGB(255, 60, 60);

// A quote panel, a two-column grid and a chart title, as the terminal lays them out.
void PaintPanel(HDC dc, const char16_t* last) {
  Out(dc, 10, 10, u"MA5:2.55");
  Out(dc, 90, 10, u"MA10:");
  Out(dc, 132, 10, u"2.60");
  Out(dc, 10, 40, u"最新");
  const COLORREF was = SetTextColor(dc, kRiseColour);  // a price above the previous close
  OutRight(dc, 150, 40, last);
  SetTextColor(dc, was);
  Out(dc, 170, 40, u"涨幅");
  OutRight(dc, 310, 40, u"+1.20%");
  Out(dc, 10, 64, u"总量:3.4万");
  Out(dc, 10, 100, u"名称");
  Out(dc, 120, 100, u"最新");
  Out(dc, 220, 100, u"成交量");
  const char16_t* rows[][3] = {{u"甲乙科技", u"12.30", u"1.2亿"}, {u"丙丁实业", u"8.05", u"-"}};
  int y = 124;
  for (auto& r : rows) {
    Out(dc, 10, y, r[0]);
    OutRight(dc, 170, y, r[1]);
    OutRight(dc, 280, y, r[2]);
    y += 22;
  }
}

// The check a view test makes: the panel's last price against the market's.
std::string CheckLast(const ScreenText& shown, double truth) {
  auto last = shown.RightOf("最新");
  if (!last) return "no 最新 shown";
  if (!qtest::FigureAgrees(*last, truth)) return "最新 " + *last + " against " + std::to_string(truth);
  return "";
}

}  // namespace

TEST(ScreenText, APanelIsReadAsAUserReadsIt) {
  qtest::TextRecording recording;
  std::u16string last = u"2.55";
  Canvas canvas([&](HDC dc) { PaintPanel(dc, last.c_str()); });
  ScreenText shown = ReadScreenText(canvas.hwnd);
  ASSERT_FALSE(shown.Empty());
  EXPECT_EQ(shown.RightOf("最新").value_or("?"), "2.55") << shown.Dump();
  EXPECT_EQ(shown.RightOf("涨幅").value_or("?"), "+1.20%");
  EXPECT_EQ(shown.RightOf("总量").value_or("?"), "3.4万");
  EXPECT_EQ(shown.Below("成交量").value_or("?"), "1.2亿");
  // the figure drawn apart, with its colour; a label's own text has none apart
  const qtest::T_ScreenItem* lastItem = shown.ItemRightOf("最新");
  ASSERT_NE(lastItem, nullptr);
  EXPECT_EQ(lastItem->text, "2.55");
  EXPECT_EQ(lastItem->color, kRiseColour);
  EXPECT_NE(shown.ItemRightOf("涨幅")->color, kRiseColour);
  EXPECT_EQ(shown.ItemRightOf("总量"), nullptr);
  auto pairs = shown.TitlePairs();
  EXPECT_EQ(pairs["MA5"], "2.55");
  EXPECT_EQ(pairs["MA10"], "2.60");
  auto grid = shown.Grid({"名称", "最新", "成交量"});
  ASSERT_TRUE(grid) << shown.Dump();
  ASSERT_EQ(grid->rows.size(), 2u);
  EXPECT_EQ(grid->Cell(0, "名称"), "甲乙科技");
  EXPECT_EQ(grid->Cell(0, "最新"), "12.30");
  EXPECT_EQ(grid->Cell(1, "成交量"), "-");
  EXPECT_EQ(grid->Column("最新"), (std::vector<std::string>{"12.30", "8.05"}));
  EXPECT_EQ(CheckLast(shown, 2.5549), "");
  // the figure changed on purpose: the check sees it, also after the window repaints
  last = u"2.65";
  canvas.Repaint();
  ScreenText changed = ReadScreenText(canvas.hwnd);
  EXPECT_NE(CheckLast(changed, 2.5549), "");
  EXPECT_EQ(changed.RightOf("最新").value_or("?"), "2.65") << changed.Dump();
  EXPECT_EQ(changed.Items().size(), shown.Items().size());
}

TEST(ScreenText, TheTerminalsNumberFormsParse) {
  struct Case {
    const char* shown;
    std::optional<double> value;
  };
  // clang-format off
  const Case cases[] = {
    {"2.55", 2.55}, {"+0.05", 0.05}, {"-0.05", -0.05}, {"-1.20%", -1.2}, {"3.4万", 34000},
    {"1.2亿", 1.2e8}, {"1,234", 1234}, {"356手", 356}, {" 12.30 ", 12.3}, {"2.1万亿", 2.1e12},
    {"-", std::nullopt}, {"--", std::nullopt}, {"\u2014", std::nullopt}, {"最新", std::nullopt},
    {"12.3.4", std::nullopt}, {"", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    auto v = ParseFigure(c.shown);
    ASSERT_EQ(v.has_value(), c.value.has_value());
    if (v) {
      EXPECT_NEAR(*v, *c.value, std::abs(*c.value) * 1e-12);
    }
  }
  // agreement to the shown precision, rounding as a user expects
  EXPECT_TRUE(qtest::FigureAgrees("2.55", 2.5549));
  EXPECT_FALSE(qtest::FigureAgrees("2.55", 2.5551 + 0.005));
  EXPECT_TRUE(qtest::FigureAgrees("3.4万", 34012));
  EXPECT_FALSE(qtest::FigureAgrees("3.4万", 34600));
  EXPECT_TRUE(qtest::FigureAgrees("3.4万", 34600, 1000));
  // a truth's slack adds to the shown rounding: a float a hair past half a digit still agrees
  EXPECT_TRUE(qtest::FigureAgrees("2.55", 2.5552, 0.0003));
  EXPECT_FALSE(qtest::FigureAgrees("2.55", 2.5552, 0.0001));
  EXPECT_FALSE(qtest::FigureAgrees("-", 0));
  // a single-precision truth at the half of the shown figure: 577.85f is 577.849976
  EXPECT_TRUE(qtest::FigureAgrees("577.9", 577.85f));
  EXPECT_TRUE(qtest::FigureAgrees("577.8", 577.85f));
  EXPECT_FALSE(qtest::FigureAgrees("577.9", 577.84));
}
