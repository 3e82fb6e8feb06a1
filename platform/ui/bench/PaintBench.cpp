// Repainting a 1600x900 view with 5,000 line segments and 2,000 short texts
// through CDC, beside the same drawing done with QPainter directly; the
// "ratio" benchmark reports the layer's cost over QPainter's in one run.
#include "DC.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <string>
#include <vector>

namespace {
// Draws one generated scene in two ways, LayerView through CDC and QtView through QPainter, and
// times them apart and in alternation. S() holds the lines, texts and colours both read, so the
// work matches shape for shape. EnsureApp comes before the views because fonts need the Qt
// application. A change to one Paint needs its counterpart in the other, or the ratio stops
// comparing like with like.
constexpr int kW = 1600, kH = 900, kLines = 5000, kTexts = 2000;

struct Scene {
  std::vector<POINT> from, to;
  std::vector<COLORREF> lineColor;
  std::vector<std::u16string> text;
  std::vector<POINT> at;
  std::vector<COLORREF> textColor;
  Scene() {
    uint32_t s = 12345;
    auto rnd = [&](int n) {
      s = s * 1103515245u + 12345u;
      return int((s >> 8) % uint32_t(n));
    };
    for (int i = 0; i < kLines; ++i) {
      POINT a{rnd(kW), rnd(kH)};
      from.push_back(a);
      // The end point is held inside the right and bottom edges but may lie up to 20 pixels above
      // the top, so a few lines also exercise clipping.
      to.push_back(POINT{std::min(kW - 1, a.x + rnd(60)), std::min(kH - 1, a.y + rnd(40) - 20)});
      lineColor.push_back(i / 500 % 2 ? RGB(255, 0, 0) : RGB(0, 255, 0));
    }
    const char16_t* names[] = {u"松禾银行", u"600519", u"12.34", u"+1.25%", u"禾川A", u"-0.42%", u"3050.12"};
    for (int i = 0; i < kTexts; ++i) {
      text.push_back(names[i % 7]);
      // Twenty columns 80 pixels apart and 100 rows 9 pixels apart; the last row starts at 891,
      // just inside the height of 900.
      at.push_back(POINT{(i % 20) * 80, (i / 20) * 9});
      textColor.push_back(i % 3 == 0 ? RGB(255, 255, 0) : i % 3 == 1 ? RGB(255, 0, 0) : RGB(0, 255, 0));
    }
  }
};
const Scene& S() {
  static Scene s;
  return s;
}

struct LayerView {
  CDC mem;
  CBitmap bm;
  CBitmap* old = nullptr;
  CPen red, green;
  CFont font;
  LayerView() {
    mem.CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kW;
    bi.bmiHeader.biHeight = -kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bm.Attach(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    old = mem.SelectObject(&bm);
    red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    green.CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    font.CreatePointFont(90, u"宋体");
  }
  // bm is destroyed before mem, in reverse order of declaration, so it must be deselected here
  // first.
  ~LayerView() { mem.SelectObject(old); }
  void Paint() {
    const Scene& s = S();
    mem.FillSolidRect(0, 0, kW, kH, RGB(0, 0, 0));
    CPen* oldPen = mem.SelectObject(&green);
    for (int i = 0; i < kLines; ++i) {
      if (i % 500 == 0) mem.SelectObject(s.lineColor[size_t(i)] == RGB(255, 0, 0) ? &red : &green);
      mem.MoveTo(s.from[size_t(i)]);
      mem.LineTo(s.to[size_t(i)]);
    }
    // Puts the earlier pen back so that red and green are not left selected when they are
    // destroyed; the font is handled the same way.
    mem.SelectObject(oldPen);
    CFont* oldFont = mem.SelectObject(&font);
    mem.SetBkMode(TRANSPARENT);
    for (int i = 0; i < kTexts; ++i) {
      mem.SetTextColor(s.textColor[size_t(i)]);
      const std::u16string& t = s.text[size_t(i)];
      mem.TextOut(s.at[size_t(i)].x, s.at[size_t(i)].y, t.c_str(), int(t.size()));
    }
    mem.SelectObject(oldFont);
  }
};

struct QtView {
  QImage img{kW, kH, QImage::Format_ARGB32_Premultiplied};
  QFont font;
  QtView() {
    font = QFont(QStringLiteral("宋体"));
    // Matches the 9-point font of LayerView, which is 12 pixels at 96 dpi. Smoothing and kerning
    // are switched off to keep the text work plain.
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
  }
  void Paint() {
    const Scene& s = S();
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::black);
    // Width 0 makes a cosmetic pen, one pixel wide whatever the transform.
    QPen red(QColor(255, 0, 0), 0), green(QColor(0, 255, 0), 0);
    red.setCapStyle(Qt::FlatCap);
    green.setCapStyle(Qt::FlatCap);
    p.setPen(green);
    for (int i = 0; i < kLines; ++i) {
      if (i % 500 == 0) p.setPen(s.lineColor[size_t(i)] == RGB(255, 0, 0) ? red : green);
      p.drawLine(QPoint(s.from[size_t(i)].x, s.from[size_t(i)].y), QPoint(s.to[size_t(i)].x, s.to[size_t(i)].y));
    }
    p.setFont(font);
    // QPainter places text by its baseline and TextOut by its top edge, so the ascent is added to
    // land on the same rows.
    int ascent = QFontMetrics(font).ascent();
    for (int i = 0; i < kTexts; ++i) {
      COLORREF c = s.textColor[size_t(i)];
      p.setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
      const std::u16string& t = s.text[size_t(i)];
      p.drawText(QPoint(s.at[size_t(i)].x, s.at[size_t(i)].y + ascent), QString::fromUtf16(t.data(), qsizetype(t.size())));
    }
  }
};

void EnsureApp() {
  // The layer makes the application (with the project's fonts) on first use.
  HDC dc = CreateCompatibleDC(nullptr);
  DeleteDC(dc);
}

void BM_RepaintThroughCDC(benchmark::State& state) {
  EnsureApp();
  LayerView v;
  for (auto _ : state) v.Paint();
}
BENCHMARK(BM_RepaintThroughCDC)->Unit(benchmark::kMillisecond);

void BM_RepaintWithQPainter(benchmark::State& state) {
  EnsureApp();
  QtView v;
  for (auto _ : state) v.Paint();
}
BENCHMARK(BM_RepaintWithQPainter)->Unit(benchmark::kMillisecond);

// Both in turn, timed alike: the layer's time over QPainter's.
void BM_LayerOverQPainterRatio(benchmark::State& state) {
  EnsureApp();
  LayerView lv;
  QtView qv;
  double layer = 0, qt = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    lv.Paint();
    auto t1 = std::chrono::steady_clock::now();
    qv.Paint();
    auto t2 = std::chrono::steady_clock::now();
    layer += std::chrono::duration<double>(t1 - t0).count();
    qt += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = qt > 0 ? layer / qt : 0;
}
BENCHMARK(BM_LayerOverQPainterRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace
