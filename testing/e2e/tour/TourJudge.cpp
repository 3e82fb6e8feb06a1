#include "TourJudge.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace e2e {

namespace {

// A colour with 4 bits a channel.
uint32_t Coarse(const uint8_t* p) { return (uint32_t(p[0] >> 4) << 8) | (uint32_t(p[1] >> 4) << 4) | (p[2] >> 4); }

bool Far(uint32_t c, uint32_t background) {
  auto channel = [](uint32_t v, int shift) { return int((v >> shift) & 15); };
  return std::abs(channel(c, 8) - channel(background, 8)) + std::abs(channel(c, 4) - channel(background, 4)) +
             std::abs(channel(c, 0) - channel(background, 0)) >
         3;
}

T_Box Clamped(const T_Box& box, const qtest::RgbaImage& image) {
  T_Box b{std::clamp(box.left, 0, image.width), std::clamp(box.top, 0, image.height), 0, 0};
  b.right = std::clamp(box.right, b.left, image.width);
  b.bottom = std::clamp(box.bottom, b.top, image.height);
  return b;
}

// The ink of a part of a picture: each pixel's coarse colour, inked where it is
// unlike the part's most common colour.
struct T_Plane {
  int w = 0, h = 0;
  std::vector<uint32_t> colour;
  std::vector<uint8_t> ink;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && ink[size_t(y) * w + x]; }
};

T_Plane Plane(const qtest::RgbaImage& image, const T_Box& part) {
  const T_Box b = Clamped(part, image);
  T_Plane p;
  p.w = b.Width(), p.h = b.Height();
  p.colour.resize(size_t(p.w) * p.h);
  p.ink.assign(size_t(p.w) * p.h, 0);
  std::map<uint32_t, int> counts;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) ++counts[p.colour[size_t(y) * p.w + x] = Coarse(image.At(b.left + x, b.top + y))];
  uint32_t background = 0;
  int most = 0;
  for (const auto& [c, n] : counts)
    if (n > most) most = n, background = c;
  for (size_t k = 0; k < p.ink.size(); ++k) p.ink[k] = Far(p.colour[k], background);
  return p;
}

// Takes out the thin lines that cross a plane (runs of ink over half its
// width or height, at most 3 pixels thick: frames, separators, axes, grid
// lines), keeping the pixels where something else crosses them.
void TakeOutLines(T_Plane& p) {
  std::vector<uint8_t> across(p.ink.size(), 0), down(p.ink.size(), 0);
  auto thin = [&](int x, int y, int dx, int dy) {
    int n = 1;
    for (int k = 1; k <= 3 && p.At(x + dx * k, y + dy * k); ++k) ++n;
    for (int k = 1; k <= 3 && p.At(x - dx * k, y - dy * k); ++k) ++n;
    return n <= 3;
  };
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w;) {
      int end = x;
      while (end < p.w && p.At(end, y)) ++end;
      if (end - x >= (p.w + 1) / 2)
        for (int k = x; k < end; ++k) across[size_t(y) * p.w + k] = thin(k, y, 0, 1);
      x = std::max(end, x + 1);
    }
  for (int x = 0; x < p.w; ++x)
    for (int y = 0; y < p.h;) {
      int end = y;
      while (end < p.h && p.At(x, end)) ++end;
      if (end - y >= (p.h + 1) / 2)
        for (int k = y; k < end; ++k) down[size_t(k) * p.w + x] = thin(x, k, 1, 0);
      y = std::max(end, y + 1);
    }
  // crossed: ink of something else on both sides of the line
  auto other = [&](const std::vector<uint8_t>& line, int x, int y) { return p.At(x, y) && !line[size_t(y) * p.w + x]; };
  auto crossed = [&](const std::vector<uint8_t>& line, int x, int y, int dx, int dy) {
    int a = 1, b = 1;
    while (a <= 3 && p.At(x - dx * a, y - dy * a) && line[size_t(y - dy * a) * p.w + (x - dx * a)]) ++a;
    while (b <= 3 && p.At(x + dx * b, y + dy * b) && line[size_t(y + dy * b) * p.w + (x + dx * b)]) ++b;
    bool before = false, after = false;
    for (int s = -1; s <= 1; ++s) {
      before = before || other(line, x - dx * a + dy * s, y - dy * a + dx * s);
      after = after || other(line, x + dx * b + dy * s, y + dy * b + dx * s);
    }
    return before && after;
  };
  std::vector<uint8_t> out = p.ink;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const size_t k = size_t(y) * p.w + x;
      if ((across[k] && !crossed(across, x, y, 0, 1)) || (down[k] && !crossed(down, x, y, 1, 0))) out[k] = 0;
    }
  p.ink = std::move(out);
}

T_Ink Measure(const T_Plane& p) {
  T_Ink ink;
  if (p.w <= 0 || p.h <= 0) return ink;
  std::map<uint32_t, int> counts;
  long inked = 0;
  for (size_t k = 0; k < p.ink.size(); ++k)
    if (p.ink[k]) ++inked, ++counts[p.colour[k]];
  for (const auto& [c, n] : counts) ink.colours += n >= 10;
  ink.share = double(inked) / (double(p.w) * p.h);
  return ink;
}

// The connected parts of a plane's ink (8 neighbours, or 4), each by its
// bounding box and pixel count.
struct T_Blob {
  int left, top, right, bottom;
  long pixels;
};

std::vector<T_Blob> Blobs(const T_Plane& p, bool diagonal) {
  std::vector<T_Blob> blobs;
  std::vector<uint8_t> seen(p.ink.size(), 0);
  std::vector<int> stack;
  for (int y0 = 0; y0 < p.h; ++y0)
    for (int x0 = 0; x0 < p.w; ++x0) {
      if (!p.At(x0, y0) || seen[size_t(y0) * p.w + x0]) continue;
      T_Blob b{x0, y0, x0, y0, 0};
      stack.assign(1, y0 * p.w + x0);
      seen[size_t(y0) * p.w + x0] = 1;
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % p.w, y = at / p.w;
        ++b.pixels;
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if ((!dx && !dy) || (!diagonal && dx && dy) || !p.At(x + dx, y + dy)) continue;
            const size_t n = size_t(y + dy) * p.w + (x + dx);
            if (!seen[n]) seen[n] = 1, stack.push_back(int(n));
          }
      }
      blobs.push_back(b);
    }
  return blobs;
}

std::string Percent(double share) {
  std::ostringstream s;
  s << int(share * 1000) / 10.0 << "%";
  return s.str();
}

// The strokes of a curve in a plane: connected ink over 2 % of its width and 10 % of its height.
int Strokes(const T_Plane& p) {
  int strokes = 0;
  for (const T_Blob& b : Blobs(p, true))
    strokes += (b.right - b.left + 1) * 50 >= p.w && (b.bottom - b.top + 1) * 10 >= p.h;
  return strokes;
}

// The columns of a band's plot: inside its own vertical axes (the outermost
// columns of its outer quarters, past its first and last 2 %, unlike the
// background over 80 % of its height; axes may be too faint to count as
// ink), else its middle 76 %.
void PlotSides(const qtest::RgbaImage& image, const T_Box& band, int* left, int* right) {
  const T_Box b = Clamped(band, image);
  *left = b.left + b.Width() * 12 / 100, *right = b.right - b.Width() * 12 / 100;
  if (b.Width() < 50 || b.Height() < 10) return;
  std::map<uint32_t, int> counts;
  auto raw = [&](int x, int y) {
    const uint8_t* p = image.At(x, y);
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  };
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left; x < b.right; ++x) ++counts[raw(x, y)];
  uint32_t background = 0;
  int most = 0;
  for (const auto& [c, n] : counts)
    if (n > most) most = n, background = c;
  auto axis = [&](int x) {
    int run = 0, best = 0;
    for (int y = b.top; y < b.bottom; ++y) best = std::max(best, run = raw(x, y) != background ? run + 1 : 0);
    return best * 5 >= b.Height() * 4;
  };
  const int margin = b.Width() * 2 / 100, quarter = b.Width() / 4;
  for (int x = b.left + margin; x < b.left + quarter; ++x)
    if (axis(x)) {
      *left = x + 1;
      break;
    }
  for (int x = b.right - 1 - margin; x >= b.right - quarter; --x)
    if (axis(x)) {
      *right = x;
      break;
    }
}

}  // namespace

T_Ink InkInside(const qtest::RgbaImage& image, const T_Box& box) {
  const int left = std::clamp(box.left + box.Width() * 12 / 100, 0, image.width);
  const int right = std::clamp(box.right - box.Width() * 12 / 100, left, image.width);
  const int top = std::clamp(box.top + box.Height() * 15 / 100, 0, image.height);
  const int bottom = std::clamp(box.bottom - box.Height() * 10 / 100, top, image.height);
  return Measure(Plane(image, T_Box{left, top, right, bottom}));
}

bool HoldsData(const T_Ink& ink) { return ink.share >= 0.008 && ink.colours >= 2; }

T_Box EvidencePart(const T_Box& box, const T_Evidence& evidence) {
  return T_Box{box.left + box.Width() * evidence.left / 100, box.top + box.Height() * evidence.top / 100,
               box.left + box.Width() * evidence.right / 100, box.top + box.Height() * evidence.bottom / 100};
}

T_Verdict JudgeEvidence(const qtest::RgbaImage& image, const T_Box& box, const T_Evidence& evidence) {
  T_Verdict v;
  T_Plane p = Plane(image, EvidencePart(box, evidence));
  if (p.w < 4 || p.h < 4) {
    v.seen = "its part is empty";
    return v;
  }
  TakeOutLines(p);
  switch (evidence.kind) {
    case E_Evidence::None: break;
    case E_Evidence::Values: {
      const T_Ink ink = Measure(p);
      v.data = ink.share >= 0.008;
      v.seen = "values' ink " + Percent(ink.share);
      break;
    }
    case E_Evidence::Marks: {
      int marks = 0;
      for (const T_Blob& b : Blobs(p, false)) {
        const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
        marks += w >= 3 && h >= 3 && w <= 24 && h <= 24 && w <= 2 * h && h <= 2 * w && b.pixels * 4 >= long(w) * h * 3;
      }
      v.data = marks >= 10;
      v.seen = std::to_string(marks) + " marks";
      break;
    }
    case E_Evidence::Curve: {
      const int strokes = Strokes(p);
      v.data = strokes > 0;
      v.seen = std::to_string(strokes) + " strokes";
      break;
    }
  }
  return v;
}

std::string MissingTrendParts(const qtest::RgbaImage& image, const T_Box& box) {
  auto band = [&](double top, double bottom) {
    const T_Box b{box.left, box.top + int(box.Height() * top), box.right, box.top + int(box.Height() * bottom)};
    int left = 0, right = 0;
    PlotSides(image, b, &left, &right);
    return Plane(image, T_Box{left, b.top + b.Height() * 15 / 100, right, b.bottom - b.Height() * 10 / 100});
  };
  // price and average: two line colours over the price scale; volume bars under it
  T_Plane prices = band(0.03, 0.72);
  const T_Ink price = Measure(prices), volume = Measure(band(0.73, 0.95));
  bool lines = price.share >= 0.003 && price.colours >= 2;
  if (!lines) {
    // a young day's smooth lines hold little ink: a curve's stroke (over 2 % of the plot's width
    // and 10 % of its height) once the grid is taken out, in two colours with the average's
    TakeOutLines(prices);
    lines = Strokes(prices) > 0 && Measure(prices).colours >= 2;
  }
  std::string missing;
  if (!lines) missing += " price and average lines";
  if (volume.share < 0.005) missing += " volume bars";
  return missing;
}

}  // namespace e2e
