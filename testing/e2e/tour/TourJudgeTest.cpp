// The tour's judge over pictures drawn here as the terminal draws its views
// (its dark background, faint grid, brighter axes and separators, one-colour
// captions): a view's empty state fails, the same view with its data passes.
#include "TourJudge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using e2e::E_Evidence;
using e2e::T_Box;
using e2e::T_Evidence;

struct T_Rgb {
  uint8_t r, g, b;
};
constexpr T_Rgb kBackground{0x23, 0x22, 0x28}, kGrid{0x32, 0x32, 0x32}, kAxis{0x80, 0x80, 0x80},
    kText{0xc0, 0xc0, 0xc0}, kRise{0xff, 0x38, 0x37}, kFall{0x00, 0xe6, 0x4c}, kAverage{0x70, 0x90, 0xd0};

struct T_Canvas {
  qtest::RgbaImage image;
  T_Canvas(int w, int h) {
    image.width = w, image.height = h;
    image.pixels.assign(size_t(w) * h * 4, 255);
    Fill(0, 0, w, h, kBackground);
  }
  T_Box Box() const { return T_Box{0, 0, image.width, image.height}; }
  void Dot(int x, int y, T_Rgb c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = image.At(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  void Fill(int l, int t, int r, int b, T_Rgb c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) Dot(x, y, c);
  }
  void Line(int x0, int y0, int x1, int y1, T_Rgb c, int dash = 0) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy, k = 0;; ++k) {
      if (!dash || (k / dash) % 2 == 0) Dot(x0, y0, c);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // a caption's character: a square sign with strokes across it, 12 pixels high
  void Character(int x, int y, int kind, T_Rgb c) {
    Line(x, y, x + 10, y, c), Line(x, y, x, y + 11, c), Line(x + 10, y, x + 10, y + 11, c);
    Line(x, y + 11, x + 10, y + 11, c);
    if (kind % 2) Line(x + 5, y, x + 5, y + 11, c);
    if (kind % 3) Line(x, y + 5, x + 10, y + 5, c);
  }
  // a figure: a digit of 6 x 10 pixels drawn with strokes two pixels wide
  void Figure(int x, int y, int digit, T_Rgb c) {
    static const char* const kSegments[10] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                              "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    for (const char* s = kSegments[digit % 10]; *s; ++s) switch (*s) {
        case 'a': Fill(x, y, x + 6, y + 2, c); break;
        case 'b': Fill(x + 4, y, x + 6, y + 5, c); break;
        case 'c': Fill(x + 4, y + 5, x + 6, y + 10, c); break;
        case 'd': Fill(x, y + 8, x + 6, y + 10, c); break;
        case 'e': Fill(x, y + 5, x + 2, y + 10, c); break;
        case 'f': Fill(x, y, x + 2, y + 5, c); break;
        case 'g': Fill(x, y + 4, x + 6, y + 6, c); break;
      }
  }
  void Number(int right, int y, const std::string& digits, T_Rgb c) {
    int x = right - int(digits.size()) * 8;
    for (char d : digits) {
      if (d == '.')
        Fill(x + 2, y + 8, x + 4, y + 10, c);
      else if (d == '-')
        Fill(x, y + 4, x + 6, y + 6, c);
      else
        Figure(x, y, d - '0', c);
      x += 8;
    }
  }
};

// A chart's empty state: its caption, its scales' labels beside the plot,
// the plot's axes and its grid (faint solid lines, and a brighter dashed one).
T_Canvas ChartFrame() {
  T_Canvas c(1200, 800);
  for (int k = 0; k < 8; ++k) c.Character(10 + k * 13, 6, k, kText);
  const int left = 60, right = 1140, top = 30, bottom = 760;
  for (int y = top; y <= bottom; y += 40) {
    c.Line(left, y, right, y, kGrid);
    c.Number(55, y - 5, std::to_string(10 + y / 40) + ".00", kRise);
    c.Number(1195, y - 5, std::to_string(y / 8) + ".0", kFall);
  }
  for (int x = left; x <= right; x += 90) c.Line(x, top, x, bottom, kGrid);
  c.Line(left, 400, right, 400, kAxis, 4);
  c.Line(left - 1, top, left - 1, bottom, kAxis), c.Line(right + 1, top, right + 1, bottom, kAxis);
  c.Line(left, bottom + 1, right, bottom + 1, kAxis);
  return c;
}

// A text panel in one colour: a column of figures between two of captions, a separator every three rows.
T_Canvas TextPanel(bool figures, bool dashes = false) {
  T_Canvas c(800, 500);
  for (int row = 0; row < 20; ++row) {
    const int y = 40 + row * 22;
    for (int k = 0; k < 5; ++k) c.Character(30 + k * 13, y, row + k, kText);
    if (figures) c.Number(300, y + 1, std::to_string(1000 + row * 377) + "." + std::to_string(row % 10) + "5", kText);
    if (dashes) c.Number(300, y + 1, "-", kText);
    for (int k = 0; k < 6; ++k) c.Character(420 + k * 13, y, row * 2 + k, kText);
    if (row % 3 == 2) c.Line(0, y + 17, 799, y + 17, kAxis);
  }
  return c;
}

TEST(TourJudge, AViewPassesWithItsDataAndFailsInItsEmptyState) {
  const T_Evidence plot{E_Evidence::Marks, 5, 4, 95, 95}, curve{E_Evidence::Curve, 5, 4, 95, 95},
      figures{E_Evidence::Values, 25, 5, 40, 100};
  struct T_Case {
    const char* what;
    T_Canvas picture;
    T_Evidence evidence;
    bool data;
  };
  std::vector<T_Case> cases;
  cases.push_back({"an empty chart frame (no stars)", ChartFrame(), plot, false});
  cases.push_back({"an empty chart frame (no curve)", ChartFrame(), curve, false});
  {
    // a sparse scatter: 40 stars of 6 x 6 pixels, rising and falling
    T_Canvas c = ChartFrame();
    for (int k = 0; k < 40; ++k) {
      const int x = 70 + (k * 263) % 1060, y = 40 + (k * 157) % 700;
      c.Fill(x, y, x + 6, y + 6, k % 3 ? kRise : kFall);
    }
    EXPECT_LT(e2e::InkInside(c.image, c.Box()).share, 0.008) << "the middle's measure finds the scatter thin";
    cases.push_back({"a sparse scatter", c, plot, true});
  }
  {
    // a young day: the curve of its first half hour at the plot's left edge, in one colour
    T_Canvas c = ChartFrame();
    for (int k = 0; k < 30; ++k) c.Line(61 + k * 4, 300 + (k * 37) % 90, 65 + k * 4, 300 + ((k + 1) * 37) % 90, kText);
    cases.push_back({"a young day's curve", c, curve, true});
    cases.push_back({"a young day's curve, by its marks", c, plot, false});
  }
  cases.push_back({"a text panel with its figures", TextPanel(true), figures, true});
  cases.push_back({"the same panel with captions only", TextPanel(false), figures, false});
  cases.push_back({"the same panel with dashes for figures", TextPanel(false, true), figures, false});
  for (const T_Case& c : cases) {
    const e2e::T_Verdict v = e2e::JudgeEvidence(c.picture.image, c.picture.Box(), c.evidence);
    EXPECT_EQ(v.data, c.data) << c.what << ": " << v.seen;
  }
  // (the middle's measure cannot tell such a panel's figures from its captions)
  const e2e::T_Ink with = e2e::InkInside(TextPanel(true).image, TextPanel(true).Box()),
                   without = e2e::InkInside(TextPanel(false).image, TextPanel(false).Box());
  EXPECT_EQ(with.colours, without.colours);
  EXPECT_GT(without.share, 0.008);
}

TEST(TourJudge, ATrendHoldsItsPartsWhenItsYoungDayIsDrawnAtThePlotsEdge) {
  // a trend of price above (to 72 %) and volume below, its plot between its scales
  auto frame = [] {
    T_Canvas c(1180, 860);
    for (int y = 30; y < 600; y += 30) c.Number(50, y, std::to_string(23300 - y), y < 332 ? kRise : kFall);
    c.Line(59, 0, 59, 859, kGrid), c.Line(1117, 0, 1117, 859, kGrid);
    for (int x = 150; x < 1117; x += 95) c.Line(x, 26, x, 810, kGrid);
    c.Line(60, 332, 1116, 332, kGrid);
    c.Line(0, 622, 1179, 622, kGrid);
    return c;
  };
  T_Canvas empty = frame();
  EXPECT_EQ(e2e::MissingTrendParts(empty.image, empty.Box()), " price and average lines volume bars");
  // the first half hour of a long day: about 9 % of the plot's width, at its left
  T_Canvas young = frame();
  for (int k = 0; k < 25; ++k) {
    const int x = 61 + k * 4;
    young.Line(x, 330 + (k * 53) % 260, x + 4, 330 + ((k + 1) * 53) % 260, kText);
    young.Line(x, 420 + (k % 5) * 6, x + 4, 420 + ((k + 1) % 5) * 6, kAverage);
    young.Fill(x, 700 - (k * 29) % 60, x + 3, 810, k % 2 ? kRise : kFall);
  }
  EXPECT_EQ(e2e::MissingTrendParts(young.image, young.Box()), "");
  EXPECT_LT(e2e::InkInside(young.image, T_Box{0, 25, 1180, 619}).share, 0.003) << "the middle's measure misses it";
  // without its volume
  T_Canvas lines = frame();
  for (int k = 0; k < 25; ++k) {
    const int x = 61 + k * 4;
    lines.Line(x, 330 + (k * 53) % 260, x + 4, 330 + ((k + 1) * 53) % 260, kText);
    lines.Line(x, 420 + (k % 5) * 6, x + 4, 420 + ((k + 1) % 5) * 6, kAverage);
  }
  EXPECT_EQ(e2e::MissingTrendParts(lines.image, lines.Box()), " volume bars");
  // a young day whose price falls smoothly: little ink, its lines there all the same
  T_Canvas smooth = frame();
  for (int k = 0; k < 30; ++k) {
    const int x = 61 + k * 4;
    smooth.Line(x, 200 + k * 8, x + 4, 200 + (k + 1) * 8, kText);
    smooth.Line(x, 250 + k * 3, x + 4, 250 + (k + 1) * 3, kAverage);
    smooth.Fill(x, 760, x + 3, 810, k % 2 ? kRise : kFall);
  }
  EXPECT_LT(e2e::InkInside(smooth.image, T_Box{60, 110, 1117, 560}).share, 0.003) << "the share's measure misses it";
  EXPECT_EQ(e2e::MissingTrendParts(smooth.image, smooth.Box()), "");
  // and its price line alone, or a flat line, are not a trend's lines
  T_Canvas alone = frame(), flat = frame();
  for (int k = 0; k < 30; ++k) {
    const int x = 61 + k * 4;
    alone.Line(x, 200 + k * 8, x + 4, 200 + (k + 1) * 8, kText);
    flat.Line(x, 400, x + 4, 400, kText), flat.Line(x, 420, x + 4, 420, kAverage);
  }
  EXPECT_EQ(e2e::MissingTrendParts(alone.image, alone.Box()), " price and average lines volume bars");
  EXPECT_EQ(e2e::MissingTrendParts(flat.image, flat.Box()), " price and average lines volume bars");
}

}  // namespace
