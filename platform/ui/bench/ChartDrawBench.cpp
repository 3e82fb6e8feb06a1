// Drawing a 1600x900 K-line chart: 2,000 candles with three averages and three
// indicator regions (volume sticks with two averages, MACD lines and sticks,
// three oscillator lines), redrawn whole through the chart's memory and
// overlay DCs; beside it the baseline, a plain loop of QPainter calls drawing
// the same shapes on a QImage; and a cross-cursor move, which draws the
// overlay only. With QTERM_BENCH_PICTURES set to a folder, each case saves
// the picture it drew there (chart-redraw.png, qpainter-baseline.png,
// chart-cross.png) for a person to compare.
#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "IIoViewBase.h"
#include "MerchNodeUserData.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Times a chart redraw, an equivalent set of QPainter calls and a cursor move over one shared set
// of generated bars. Data() builds the Series once; Chart copies it into nodes, curves and nested
// regions laid out by BenchViewParam; Target supplies the bitmap that ReDrawAll paints into. The
// benchmarks build these objects before their loops, so setup stays out of the measured time, and
// save a picture after them. The baseline repeats the chart's layout numbers by hand, so a change
// to the region sizes in Chart has to be made there too.
constexpr int kW = 1600, kH = 900, kBars = 2000, kAxis = 64;

// Initialized ahead of the BENCHMARK registrations below, so the platform is chosen before a case
// can create the Qt application. The last argument 0 keeps a value already set in the environment.
const bool kOffscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

// Input shared by the cases. Every line holds one value per bar, so index i means the same bar
// throughout, and FLT_MAX marks a bar that has no value yet.
struct Series {
  std::vector<CKLine> bars;
  std::vector<std::vector<float>> main, sub[3];
  Series() {
    // The fixed seed gives the same bars on each run, which keeps timings and saved pictures
    // comparable.
    uint32_t s = 7;
    auto rnd = [&] {
      s = s * 1664525u + 1013904223u;
      // The low 8 bits of such a generator repeat quickly, so they are dropped; the remaining 24
      // bits divided by 2^24 give a value from 0 up to but not including 1.
      return double(s >> 8) / double(1u << 24);
    };
    double close = 20;
    for (int i = 0; i < kBars; ++i) {
      CKLine k;
      const double open = close * (1 + (rnd() - 0.5) * 0.02);
      // Subtracting 0.49 rather than 0.5 lets a bar move from -1.96% to +2.04%, a mean drift of
      // +0.04%.
      close = open * (1 + (rnd() - 0.49) * 0.04);
      // The sum is computed in int before the cast to int64_t. It fits for 2,000 daily steps and
      // up to kBars of 4,398; a larger count needs the cast on an operand.
      k.m_TimeCurrent = CGmtTime(int64_t(1767571200 + i * 86400));
      k.m_fPriceOpen = float(open);
      k.m_fPriceClose = float(close);
      k.m_fPriceHigh = float(std::max(open, close) * (1 + rnd() * 0.01));
      k.m_fPriceLow = float(std::min(open, close) * (1 - rnd() * 0.01));
      k.m_fVolume = float(1e5 + rnd() * 9e5);
      bars.push_back(k);
    }
    // Running-sum average over n bars. For n = 5 the first result is at i = 4 from bars 0 to 4; at
    // i = 5 bar 0 is subtracted, so the window keeps five bars. Earlier entries stay FLT_MAX.
    auto ma = [&](auto get, int n) {
      std::vector<float> out(bars.size(), FLT_MAX);
      double sum = 0;
      for (size_t i = 0; i < bars.size(); ++i) {
        sum += get(bars[i]);
        if (i >= size_t(n)) sum -= get(bars[i - n]);
        if (i + 1 >= size_t(n)) out[i] = float(sum / n);
      }
      return out;
    };
    auto close_ = [](const CKLine& k) { return double(k.m_fPriceClose); };
    auto vol = [](const CKLine& k) { return double(k.m_fVolume); };
    main = {ma(close_, 5), ma(close_, 10), ma(close_, 20)};
    std::vector<float> v(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) v[i] = bars[i].m_fVolume;
    // Position matters: Chart and the baseline take entry 0 as the sticks and the other two as
    // lines.
    sub[0] = {v, ma(vol, 5), ma(vol, 10)};
    std::vector<float> dif(bars.size()), dea(bars.size()), macd(bars.size());
    // Both averages start at the first close, so dif begins at about 0 instead of with a large
    // jump. The weights are 2/(n+1): 2/13 for 12 bars and 2/27 for 26.
    double e12 = close_(bars[0]), e26 = e12, d9 = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
      e12 = (2 * close_(bars[i]) + 11 * e12) / 13;
      e26 = (2 * close_(bars[i]) + 25 * e26) / 27;
      dif[i] = float(e12 - e26);
      d9 = (2 * dif[i] + 8 * d9) / 10;
      dea[i] = float(d9);
      macd[i] = 2 * (dif[i] - dea[i]);
    }
    sub[1] = {dif, dea, macd};
    std::vector<float> a(bars.size()), b(bars.size()), c(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      // Two sine waves with a period of about 57 bars, the second lagging by 0.6 radian. c
      // exaggerates their gap and swings from roughly -24 to 124, so the region's scale must not
      // assume 0 to 100.
      a[i] = float(50 + 40 * std::sin(i / 9.0));
      b[i] = float(50 + 35 * std::sin(i / 9.0 - 0.6));
      c[i] = 3 * a[i] - 2 * b[i];
    }
    sub[2] = {a, b, c};
  }
};

// Built on the first call, which the cases make before their timed loops, and read-only
// afterwards.
const Series& Data() {
  static const Series s;
  return s;
}

struct BenchViewParam : CChartRegionViewParam {
  IIoViewBase view;
  using CChartRegionViewParam::CChartRegionViewParam;
  _IChartBrige GetChartBrige() override { return _IChartBrige{m_pParentWnd, &view, nullptr}; }
  // Gives each bar its pixel column. For curves 1,536 pixels wide a column is 0.768 pixel, so
  // neighbours share pixels: bars 0 and 1 both start at c.left.
  void OnCalcXAxis(CChartRegion* region, CArray<CAxisNode>& nodes, CArray<CAxisDivide>& divides) override {
    const CRect c = region->GetRectCurves();
    const double col = double(c.Width()) / kBars;
    for (int i = 0; i < kBars; ++i) {
      CAxisNode a;
      a.m_iStartPixel = c.left + int(i * col);
      a.m_iEndPixel = c.left + int((i + 1) * col) - 1;
      a.m_iCenterPixel = c.left + int((i + 0.5) * col);
      a.m_iWidth = 1;
      nodes.Add(a);
      // Hits bars 100, 300 and so on to 1900, which makes ten dividers labelled 01 to 10. The
      // labels come from the index, not from the bars' times.
      if (i % 200 == 100) {
        CAxisDivide d;
        d.m_iPosPixel = region->ClientXToRegion(a.m_iStartPixel);
        d.m_eLineStyle = EADLineDot;
        d.m_DivideText1.m_StrText.Format(u"2026/%02d", i / 200 + 1);
        d.m_DivideText1.m_lTextColor = RGB(192, 192, 192);
        divides.Add(d);
      }
    }
  }
};

struct Chart {
  CWnd wnd;
  BenchViewParam vp;
  CChartRegion* main = nullptr;
  CChartRegion* subs[3] = {};
  T_MerchNodeUserData user;

  Chart() {
    wnd.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP, 0, 0, kW, kH, nullptr, nullptr);
    vp.SetParentWnd(&wnd);
    vp.UpdateGDIObject();
    vp.EnableClipDiff(true);
    const Series& d = Data();
    for (const CKLine& k : d.bars) user.m_aKLinesShow.Add(k);
    // The result of new is not kept: the constructor is given the address of main, and the next
    // line already relies on that pointer being filled. The other regions are made the same way.
    new CChartRegion(&vp, &main, u"Main", CHART_REGION_CROSS);
    main->SetRectRegion(CRect(0, 0, kW, kH));
    CChartRegion* x = nullptr;
    new CChartRegion(&vp, &x, u"X", CHART_REGION_AXIS);
    main->SplitRegion(x, CRegion::EDBottom, 1, 18);
    x->SetDataSourceRegion(main);
    // Counting down leaves subs[0] directly under main and subs[2] lowest, the order the baseline
    // draws. The bottom strips are cut before main's right axis, so that axis spans main's own
    // height.
    for (int i = 2; i >= 0; --i) {
      new CChartRegion(&vp, &subs[i], u"Sub", CHART_REGION_CROSS);
      main->SplitRegion(subs[i], CRegion::EDBottom, 1, 160);
      CChartRegion* y = nullptr;
      new CChartRegion(&vp, &y, u"SubY", CHART_REGION_AXIS);
      subs[i]->SplitRegion(y, CRegion::EDRight, kAxis, 1);
      y->SetDataSourceRegion(subs[i]);
      subs[i]->SetTopSkip(16);
    }
    CChartRegion* y = nullptr;
    new CChartRegion(&vp, &y, u"MainY", CHART_REGION_AXIS);
    main->SplitRegion(y, CRegion::EDRight, kAxis, 1);
    y->SetDataSourceRegion(main);
    CChartRegion* corner = nullptr;
    new CChartRegion(&vp, &corner, u"Corner", CHART_REGION_AXIS);
    x->SplitRegion(corner, CRegion::EDRight, kAxis, 1);
    main->SetTopSkip(18);
    main->NestSizeAll();

    CChartCurve* price = main->CreateCurve(CHART_CURVE_AXIS);
    price->AttatchDrawer(new CChartDrawer(&vp.view, CChartDrawer::EKDSNormal));
    CNodeSequence* s = vp.CreateNodes();
    for (const CKLine& k : d.bars) {
      CNodeData n;
      KLine2NodeData(k, n);
      s->Add(n);
    }
    price->AttatchNodes(s);
    for (const auto& line : d.main) AddLine(main, line, EIDSLine);
    AddLine(subs[0], d.sub[0][0], EIDSVolStick)->SetUserPriceMinMaxBaseValue(0.f, -FLT_MAX);
    AddLine(subs[0], d.sub[0][1], EIDSLine);
    AddLine(subs[0], d.sub[0][2], EIDSLine);
    AddLine(subs[1], d.sub[1][0], EIDSLine);
    AddLine(subs[1], d.sub[1][1], EIDSLine);
    AddLine(subs[1], d.sub[1][2], EIDSColorStick);
    for (const auto& line : d.sub[2]) AddLine(subs[2], line, EIDSLine);
  }
  // Teardown goes from the inside out: regions are freed through main while it still exists, then
  // the memory DC, and the window they were built on goes last.
  ~Chart() {
    main->FreeAll();
    delete main;
    vp.ReleaseMemDC();
    wnd.DestroyWindow();
  }
  // Adds one indicator line as a curve with its own drawer and nodes. The region's first curve
  // gets the title flag, so the order of calls decides which curve carries it. v must not be
  // longer than the bars, since its index also picks the bar.
  CChartCurve* AddLine(CChartRegion* region, const std::vector<float>& v, int style) {
    CChartCurve* c = region->CreateCurve(region->GetCurveNum() == 0 ? CHART_CURVE_TITLE : 0);
    c->SetGroupTitle(u"IDX(1,2)");
    c->AttatchDrawer(new CIndexDrawer(&vp.view, style, 0, -1, 0, 0));
    CNodeSequence* s = vp.CreateNodes();
    s->SetUserData(&user);
    const Series& d = Data();
    for (size_t i = 0; i < v.size(); ++i) {
      CNodeData n;
      KLine2NodeData(d.bars[i], n);
      n.m_fOpen = n.m_fClose = n.m_fHigh = n.m_fLow = v[i];
      // A bar without a value is still added, only flagged, so node index and bar index stay
      // equal; a 5-bar average starts with four such nodes.
      if (v[i] == FLT_MAX) n.m_iFlag |= CHART_NODE_INVALID;
      s->Add(n);
    }
    s->SetName(u"LINE");
    c->AttatchNodes(s);
    return c;
  }
  // Marks the regions for full drawing again before a timed pass; without it a pass would depend
  // on the flags left by the one before.
  void FlagAll() {
    CArray<CRegion*> all;
    main->GetAllRegions(all);
    for (CRegion* r : all) r->SetDrawFlag(CHART_DRAW_ALL);
  }
};

// The window's DC stand-in: a 32-bit top-down DIB.
struct Target {
  CDC dc;
  HBITMAP bm = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t* bits = nullptr;
  Target() {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kW;
    // A negative height puts the top row first in memory, the row order QImage expects when Save
    // wraps these bits.
    bi.bmiHeader.biHeight = -kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc.CreateCompatibleDC(nullptr);
    old = ::SelectObject(dc.GetSafeHdc(), bm);
  }
  // The old bitmap goes back first, because a bitmap still selected into a DC cannot be deleted.
  ~Target() {
    ::SelectObject(dc.GetSafeHdc(), old);
    dc.DeleteDC();
    ::DeleteObject(bm);
  }
  // Flushes pending drawing before the pixels are read. The QImage wraps the bitmap's memory
  // without copying, at 4 bytes a pixel (6,400 a row), so it must be used while bm exists.
  void Save(const char* name) {
    ::GdiFlush();
    if (bits) SavePicture(QImage(bits, kW, kH, kW * 4, QImage::Format_RGB32), name);
  }
  static void SavePicture(const QImage& image, const char* name) {
    const char* dir = std::getenv("QTERM_BENCH_PICTURES");
    if (dir && *dir) image.save(QString::fromUtf8((std::string(dir) + "/" + name).c_str()));
  }
};

void BM_ChartRedrawAll(benchmark::State& state) {
  Chart chart;
  Target target;
  for (auto _ : state) {
    chart.FlagAll();
    chart.main->ReDrawAll(&target.dc);
    // Inside the loop, so that batched drawing is finished within the iteration that asked for it.
    GdiFlush();
  }
  target.Save("chart-redraw.png");
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ChartRedrawAll)->Unit(benchmark::kMillisecond);

// The same shapes with QPainter: background, frames and grid, a candle per
// bar (shadow and body), the lines as polylines, sticks, and the texts.
void BM_QPainterSameShapes(benchmark::State& state) {
  // the layer makes the application (with the project's fonts) on first use: run alone, this case
  // has no chart to do it and QPainter's texts need it
  ::DeleteDC(::CreateCompatibleDC(nullptr));
  const Series& d = Data();
  QImage image(kW, kH, QImage::Format_RGB32);
  const int curvesW = kW - kAxis;
  // Mirrors Chart's layout: main is 900 - 18 - 480 = 402 high, the others start at 402, 562 and
  // 722, and 18 pixels remain below 882 for the dates.
  const QRect regions[4] = {QRect(0, 0, curvesW, kH - 18 - 3 * 160), QRect(0, kH - 18 - 480, curvesW, 160),
                            QRect(0, kH - 18 - 320, curvesW, 160), QRect(0, kH - 18 - 160, curvesW, 160)};
  // Skips FLT_MAX entries; counting one would stretch the scale until the real values fell on a
  // single row.
  auto range = [](const std::vector<std::vector<float>>& lines, float& lo, float& hi) {
    lo = FLT_MAX;
    hi = -FLT_MAX;
    for (const auto& l : lines)
      for (float v : l)
        if (v != FLT_MAX) {
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
  };
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::black);
    const QColor rise(255, 60, 57), fall(84, 255, 255), axis(160, 0, 0), text(192, 192, 192);
    const double col = double(curvesW) / kBars;
    for (int r = 0; r < 4; ++r) {
      const QRect& rc = regions[r];
      p.setPen(axis);
      p.drawRect(rc.adjusted(0, 0, -1, -1));
      for (int g = 1; g < 5; ++g)
        p.drawLine(rc.left(), rc.top() + g * rc.height() / 5, rc.right(), rc.top() + g * rc.height() / 5);
      p.setPen(text);
      for (int t = 0; t < 5; ++t) p.drawText(curvesW + 4, rc.top() + 12 + t * rc.height() / 5, QStringLiteral("12.34"));
      p.drawText(rc.left() + 4, rc.top() + 12, QStringLiteral("IDX(1,2) LINE:12.34 LINE:12.34 LINE:12.34"));
    }
    for (int t = 0; t < 10; ++t) p.drawText(100 + t * 150, kH - 4, QStringLiteral("2026/01"));
    // candles
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (const CKLine& k : d.bars) {
      lo = std::min(lo, k.m_fPriceLow);
      hi = std::max(hi, k.m_fPriceHigh);
    }
    const QRect& m = regions[0];
    // Maps hi to 18 pixels below the top and lo to row 400 of 402; the subtraction is turned round
    // because y grows downwards.
    auto my = [&](float v) { return m.top() + 18 + int((hi - v) * (m.height() - 20) / (hi - lo)); };
    for (int i = 0; i < kBars; ++i) {
      const CKLine& k = d.bars[size_t(i)];
      const int x = int((i + 0.5) * col);
      const QColor& c = k.m_fPriceClose >= k.m_fPriceOpen ? rise : fall;
      p.fillRect(x, my(k.m_fPriceHigh), 1, my(k.m_fPriceLow) - my(k.m_fPriceHigh) + 1, c);
    }
    // Draws the first count lines but scales by every line in ls, and returns that scale for the
    // sticks. The MACD call draws two of three lines, yet its sticks still fit the range.
    auto lines = [&](const std::vector<std::vector<float>>& ls, const QRect& rc, int count) {
      float a, b;
      range(ls, a, b);
      // returned to the caller: holds copies, not references to these locals
      auto y = [a, b, top = rc.top(), h = rc.height()](float v) { return top + 16 + int((b - v) * (h - 18) / (b - a)); };
      static const QColor colors[3] = {Qt::white, Qt::yellow, Qt::magenta};
      for (int l = 0; l < count; ++l) {
        QPolygon poly;
        for (int i = 0; i < kBars; ++i)
          if (ls[size_t(l)][size_t(i)] != FLT_MAX) poly << QPoint(int((i + 0.5) * col), y(ls[size_t(l)][size_t(i)]));
        p.setPen(colors[l]);
        p.drawPolyline(poly);
      }
      return y;
    };
    lines(d.main, m, 3);
    auto vy = lines(d.sub[0], regions[1], 3);
    for (int i = 0; i < kBars; ++i)
      p.fillRect(int((i + 0.5) * col), vy(d.sub[0][0][size_t(i)]), 1, regions[1].bottom() - vy(d.sub[0][0][size_t(i)]),
                 i % 2 ? rise : fall);
    auto my1 = lines(d.sub[1], regions[2], 2);
    for (int i = 0; i < kBars; ++i) {
      // y0 is the zero line. A positive value has the smaller y, so the stick starts at the upper
      // of the two and takes the rise colour; the added 1 keeps a zero value visible.
      const int y0 = my1(0.f), y = my1(d.sub[1][2][size_t(i)]);
      p.fillRect(int((i + 0.5) * col), std::min(y0, y), 1, std::abs(y - y0) + 1, y < y0 ? rise : fall);
    }
    lines(d.sub[2], regions[3], 3);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  Target::SavePicture(image, "qpainter-baseline.png");
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_QPainterSameShapes)->Unit(benchmark::kMillisecond);

// A cross-cursor move over a drawn chart: the overlay only.
void BM_ChartCrossMove(benchmark::State& state) {
  Chart chart;
  Target target;
  // The full drawing happens once here. The loop sets no draw flags itself, so it measures what
  // FlyCross causes.
  chart.main->ReDrawAll(&target.dc);
  chart.main->ActiveCross(true);
  const CRect c = chart.main->GetRectCurves();
  int i = 0;
  for (auto _ : state) {
    // Steps one pixel at a time and wraps at 700 and 200, so the cursor keeps changing place and
    // its path repeats after 1,400 moves.
    chart.main->FlyCross(CPoint(c.left + 100 + (i % 700), c.top + 50 + (i % 200)), false);
    chart.main->ReDrawAll(&target.dc);
    GdiFlush();
    ++i;
  }
  target.Save("chart-cross.png");
}
BENCHMARK(BM_ChartCrossMove)->Unit(benchmark::kMicrosecond);

}  // namespace
