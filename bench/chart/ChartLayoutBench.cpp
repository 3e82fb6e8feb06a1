// The chart model on the paint path: laying out a seven-region chart, mapping
// 2,000 bars to columns and the Y range of three curves over 2,000 nodes,
// each beside a plain loop over the same floats (the baseline); and drawing
// 2,000, 20,000 and 200,000 candles and lines into a chart 1,500 pixels wide, beside
// 1,500 candles (one a column, the baseline); and the full repaint (the
// axis and the curves' nodes filled from the bars, the Y range, the drawing)
// at 20,000 and 200,000 bars beside the same repaint at 2,000, as the K-line
// view repaints (its nodes stay as its rebuild wrote them; without a change
// each region keeps its X axis and the Y range is the one kept from the
// nodes; after every shown bar is rewritten the main region's preparation builds
// the X axis from the shown bars' times, the others copy it, and the Y range takes
// a pass; after a push that writes only the newest bar both stay and the drawers
// draw only its column again) and with the nodes filled again as well.
#include "AfxTime.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "ChartRegionData.h"
#include "GoldenImage.h"
#include "LocalDateCursor.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kBars = 2000;

class FixedViewParam : public CChartRegionViewParam {
 public:
  CRect GetViewRegionRect() override { return CRect(0, 0, 1600, 900); }
  // With a main region and its shown bars set, each region's preparation
  // takes its X axis as the K-line view gives it: the main region's built from
  // the bars (every bar's place and time, a division where the local day
  // changes, its text measured and placed in a free stretch), the others'
  // copied from the main region's.
  CChartRegion* m_pAxisMain = nullptr;
  const CNodeSequence* m_pShown = nullptr;
  CDC* m_pMeasureDC = nullptr;
  // the view's chart data: its own Y range stands, the preparation leaves it
  IChartRegionData m_Data;
  _IChartBrige GetChartBrige() override {
    _IChartBrige b;
    if (m_pAxisMain) b.pChartRegionData = &m_Data;
    return b;
  }
  // As the view, an axis built from the same bars over the same rectangle is left to the
  // regions that hold it (arrays left empty): the build's count and the arrays each region took.
  uint64_t m_uChanges = 0, m_uBuilds = 0;
  int m_iShown = -1;
  uint32_t m_uNewest = 0;
  CRect m_rcBuilt;
  std::map<const CChartRegion*, std::pair<uint64_t, const CAxisNode*>> m_Held;
  bool Holds(const CChartRegion* r) const {
    const auto it = m_Held.find(r);
    return it != m_Held.end() && it->second.first == m_uBuilds && it->second.second == r->GetAxisNodes().GetData();
  }
  void GetXAxisDivide(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) override {
    if (!m_pAxisMain || !m_pShown) return;
    if (pRegion != m_pAxisMain) {
      if (Holds(m_pAxisMain) && Holds(pRegion)) return;
      aNodes.Copy(m_pAxisMain->GetAxisNodes());
      aDivides.Copy(m_pAxisMain->GetAxisXDivides());
      m_Held[pRegion] = {m_uBuilds, aNodes.GetData()};
      return;
    }
    // kept while the shown bars stay, or only the newest changed at the same time
    const int n = m_pShown->GetSize();
    const uint32_t newest = n > 0 ? m_pShown->GetNodes()[n - 1].m_iID : 0;
    const bool same = n == m_iShown && newest == m_uNewest && m_pShown->FirstChangedSince(m_uChanges) >= n - 1;
    m_uChanges = m_pShown->GetChanges(), m_iShown = n, m_uNewest = newest;
    if (same && pRegion->GetRectCurves() == m_rcBuilt && Holds(pRegion)) return;
    m_rcBuilt = pRegion->GetRectCurves(), ++m_uBuilds;
    Build(pRegion, aNodes, aDivides);
    m_Held[pRegion] = {m_uBuilds, aNodes.GetData()};
  }
  void Build(CChartRegion* pRegion, CArray<CAxisNode>& aNodes, CArray<CAxisDivide>& aDivides) {
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    CRect rc = pRegion->GetRectCurves();
    rc.DeflateRect(2, 1, 1, 1);
    const CArray<CNodeData>& nodes = m_pShown->GetNodes();
    const int n = std::max(1, int(nodes.GetSize()));
    double q = double(rc.Width() - 2) / n;
    if (q >= 3.0) q = std::floor(q);
    int prevRight = rc.left - 1;
    CLocalDateCursor dates;
    CLocalDateCursor::T_Date prev;
    const int shown = int(nodes.GetSize());
    aNodes.SetSize(n);
    CAxisNode* placed = aNodes.GetData();
    int w = std::max(1, int(q * 0.7));
    if (w > 2 && w % 2 == 0) --w;
    for (int i = 0; i < n; ++i) {
      CAxisNode& a = placed[i];
      a.m_iStartPixel = (i == 0) ? rc.left : prevRight + 1;
      a.m_iEndPixel = rc.left + int(std::floor((i + 1) * q + 0.5)) - 1;
      if (a.m_iStartPixel > a.m_iEndPixel) a.m_iStartPixel = a.m_iEndPixel;
      a.m_iCenterPixel = (a.m_iStartPixel + a.m_iEndPixel) / 2;
      a.m_iWidth = w;
      prevRight = a.m_iEndPixel;
      if (i >= shown) continue;
      a.m_iTimeId = nodes[i].m_iID;
      if (i > 0 && dates.SameDay(int64_t(a.m_iTimeId))) continue;
      const CLocalDateCursor::T_Date local = dates.At(int64_t(nodes[i].m_iID));
      const bool major = i == 0 || local.iYear != prev.iYear, minor = !major && local.iDay != prev.iDay;
      prev = local;
      if (!major && !minor) continue;
      CAxisDivide d;
      d.m_iPosPixel = pRegion->ClientXToRegion(a.m_iCenterPixel);
      d.m_eLineStyle = EADLineNone;
      d.m_DivideText1.m_uiTextAlign = d.m_DivideText2.m_uiTextAlign = DT_SINGLELINE | DT_VCENTER;
      static const char16_t* const kDays[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
      d.m_eLevelLine = major ? EADLOne : EADLThree;
      if (major)
        d.m_DivideText1.m_StrText.Format(u"%04d/%02d/%02d(%s)", local.iYear, local.iMonth, local.iDay,
                                         kDays[CTime(int64_t(nodes[i].m_iID)).GetDayOfWeek() - 1]);
      else
        d.m_DivideText1.m_StrText.Format(u"%02d", local.iDay);
      aDivides.Add(d);
    }
    std::vector<INT_PTR> order;
    for (INT_PTR i = 0; i < aDivides.GetSize(); ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](INT_PTR a, INT_PTR b) { return aDivides[a].m_eLevelLine < aDivides[b].m_eLevelLine; });
    std::vector<std::pair<int, int>> free{
        {int(pRegion->GetRectRegion().left) - 5, int(pRegion->GetRectRegion().right) + 5}};
    for (INT_PTR k : order) {
      CAxisDivide& d = aDivides[k];
      const int x = pRegion->RegionXToClient(d.m_iPosPixel);
      const int w = int(m_pMeasureDC->GetTextExtent(d.m_DivideText1.m_StrText).cx) + 10;
      const int left = x - 5, right = left + w;
      bool placed = false;
      for (size_t f = 0; f < free.size() && !placed; ++f) {
        if (free[f].first > left || free[f].second < right) continue;
        const std::pair<int, int> was = free[f];
        free.erase(free.begin() + long(f));
        if (right + 1 < was.second && was.second - right > 10)
          free.insert(free.begin() + long(f), {right + 1, was.second});
        if (left - 1 > was.first && left - was.first > 10) free.insert(free.begin() + long(f), {was.first, left - 1});
        placed = true;
      }
      d.m_bShowText = placed ? 1 : 0;
    }
  }
};

// The formula series of curve c, n bars: minute bars of 240 a day, from
// 2026-01-05 09:30 local time (a day is 86,400 seconds on).
CNodeData Node(int c, int i) {
  CNodeData n;
  n.m_iID = uint32_t(1767605400 + int64_t(i / 240) * 86400 + (i % 240) * 60);
  n.m_fLow = 10.f + std::sin(i * 0.01f + c) * 3.f;
  n.m_fHigh = n.m_fLow + 0.5f;
  n.m_fOpen = n.m_fLow + 0.1f + 0.3f * float(i % 2);
  n.m_fClose = n.m_fLow + 0.4f - 0.3f * float(i % 2);
  return n;
}

struct Chart {
  FixedViewParam vp;
  CChartRegion* main = nullptr;
  // candles, two lines, and sticks of the first line's values
  CNodeSequence nodes[4];
  CChartCurve* curves[4] = {};
  // the sub-region below the main one, with no curves (its axis is the main one's)
  CChartRegion* sub = nullptr;
  // bars spread evenly over the main region's width
  // (with bSticks a fourth curve: sticks of the first line's values)
  explicit Chart(int bars = kBars, bool bSticks = false) {
    Layout();
    CArray<CAxisNode> axis;
    const CRect r = main->GetRectRegion();
    for (int i = 0; i < bars; ++i) {
      CAxisNode n;
      n.m_iStartPixel = r.left + int(int64_t(i) * r.Width() / bars);
      n.m_iEndPixel = r.left + int(int64_t(i + 1) * r.Width() / bars) - 1;
      n.m_iCenterPixel = (n.m_iStartPixel + n.m_iEndPixel) / 2;
      axis.Add(n);
    }
    main->SetAxisX(axis, {});
    for (int c = 0; c < (bSticks ? 4 : 3); ++c)
      for (int i = 0; i < bars; ++i) nodes[c].Add(Node(c == 3 ? 1 : c, i));
    Curves();
  }
  // One node a column of a denser chart, holding what the column shows: the
  // candle of its first open, highest high, lowest low and last close; a
  // line's last value; the stick that reaches farthest from zero
  struct Columns {};
  Chart(const Chart& dense, Columns) {
    Layout();
    const CArray<CAxisNode>& from = dense.main->GetAxisNodes();
    CArray<CAxisNode> axis;
    for (int c = 0; c < 4; ++c) {
      const CArray<CNodeData>& d = dense.nodes[c].GetNodes();
      for (INT_PTR i = 0; i < d.GetSize();) {
        CNodeData one = d[i];
        INT_PTR j = i + 1;
        for (; j < d.GetSize() && from[j].m_iCenterPixel == from[i].m_iCenterPixel; ++j) {
          one.m_fHigh = std::max(one.m_fHigh, d[j].m_fHigh);
          one.m_fLow = std::min(one.m_fLow, d[j].m_fLow);
          one.m_fClose = c < 3 || std::abs(d[j].m_fClose) > std::abs(one.m_fClose) ? d[j].m_fClose : one.m_fClose;
        }
        nodes[c].Add(one);
        if (c == 0) {
          CAxisNode a = from[i];
          a.m_iEndPixel = a.m_iStartPixel = a.m_iCenterPixel;
          axis.Add(a);
        }
        i = j;
      }
    }
    main->SetAxisX(axis, {});
    Curves();
  }
  ~Chart() {
    main->FreeAll();
    delete main;
  }
  int ColumnCount() const { return nodes[0].GetSize(); }

 private:
  void Layout() {
    new CChartRegion(&vp, &main, u"Main", 0);
    main->SetRectRegion(vp.GetViewRegionRect());
    CChartRegion *x = nullptr, *corner = nullptr, *y = nullptr, *suby = nullptr;
    new CChartRegion(&vp, &x, u"X", 0);
    auto* sep = new CRegion(&vp, u"Sep", 0);
    new CChartRegion(&vp, &corner, u"Corner", 0);
    new CChartRegion(&vp, &y, u"Y", 0);
    new CChartRegion(&vp, &sub, u"Sub", CHART_REGION_PROPORTIONAL);
    new CChartRegion(&vp, &suby, u"SubY", 0);
    main->SplitRegion(x, CRegion::EDBottom, 1, 12);
    main->SplitRegion(sep, CRegion::EDBottom, 1, 0);
    x->SplitRegion(corner, CRegion::EDRight, 60, 12);
    main->SplitRegion(y, CRegion::EDRight, 60, 12);
    sep->SplitRegion(sub, CRegion::EDTop, 1, 1);
    sub->SplitRegion(suby, CRegion::EDRight, 60, 1);
    main->MoveBottom(-200);
    sub->MoveTop(-200);
    main->NestSizeAll();
  }
  void Curves() {
    for (int c = 0; c < 4 && nodes[c].GetSize() > 0; ++c) {
      curves[c] = main->CreateCurve(c == 0 ? CHART_CURVE_AXIS : 0);
      curves[c]->AttatchNodes(&nodes[c]);
    }
  }
};

void BM_NestAndResize(benchmark::State& state) {
  Chart c;
  for (auto _ : state) {
    c.main->NestSizeAll();
    c.main->ReSizeAll();
    benchmark::DoNotOptimize(c.main->GetRectRegion());
  }
}
BENCHMARK(BM_NestAndResize);

void BM_XMapping(benchmark::State& state) {
  Chart c;
  for (auto _ : state) {
    long sum = 0;
    for (int i = 0; i < kBars; ++i) {
      int x = 0;
      c.main->NodePosToRegionX(i, x);
      int pos = 0;
      c.main->RegionXToNodePos(x, pos);
      sum += x + pos;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_XMapping);

// The nodes told changed each time (as after a push: the range kept from the
// nodes goes), so that the pass over them is measured.
void BM_YRange(benchmark::State& state) {
  Chart c;
  for (auto _ : state) {
    for (CNodeSequence& s : c.nodes) s.GetNodes();
    benchmark::DoNotOptimize(c.main->CalcYRange());
  }
  state.SetItemsProcessed(state.iterations() * 3 * kBars);
}
BENCHMARK(BM_YRange);

// Baseline: min and max over the same 3 x 2,000 node values.
void BM_PlainLoopBaseline(benchmark::State& state) {
  Chart c;
  for (auto _ : state) {
    float lo = 1e30f, hi = -1e30f;
    for (const CNodeSequence& s : c.nodes)
      for (const CNodeData& n : s.GetNodes()) {
        lo = std::min(lo, n.m_fLow);
        hi = std::max(hi, n.m_fHigh);
      }
    benchmark::DoNotOptimize(lo + hi);
  }
  state.SetItemsProcessed(state.iterations() * 3 * kBars);
}
BENCHMARK(BM_PlainLoopBaseline);

// Candles of the first curve and lines of the other two drawn into a memory
// DC, as the chart's repaint draws them, beside the baseline: a chart of one
// node a column holding what the column shows (its candle; a line's last
// value), in the same run. "vs_one_a_column" is the time over the baseline's
// (the goal: about 1, however many candles are shown); "candles" and "lines"
// give the same ratio for the candles alone and the two lines alone, "sticks"
// for sticks from zero of the first line's values (the column's stick is the
// one reaching farthest, which the column shows; all are of one sign).
// QTERM_BENCH_PICTURES set to a folder saves both pictures of each part there.
enum E_Part { EPAll, EPCandles, EPLines, EPSticks };

// A 32-bit top-down DIB in a memory DC, as the chart's memory DC.
struct Canvas {
  CDC dc;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t* bits = nullptr;
  Canvas() {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 1600;
    bi.bmiHeader.biHeight = -900;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc.CreateCompatibleDC(nullptr);
    old = ::SelectObject(dc.GetSafeHdc(), bmp);
  }
  ~Canvas() {
    ::SelectObject(dc.GetSafeHdc(), old);
    dc.DeleteDC();
    ::DeleteObject(bmp);
  }
  void Save(const std::string& name) {
    const char* dir = std::getenv("QTERM_BENCH_PICTURES");
    if (!dir || !*dir || !bits) return;
    ::GdiFlush();
    // the DIB's 0xAARRGGBB words as RGBA bytes
    qtest::RgbaImage image;
    image.width = 1600, image.height = 900;
    image.pixels.resize(size_t(1600) * 900 * 4);
    for (size_t i = 0; i < size_t(1600) * 900; ++i) {
      const uint32_t v = reinterpret_cast<const uint32_t*>(bits)[i];
      image.pixels[i * 4] = uint8_t(v >> 16), image.pixels[i * 4 + 1] = uint8_t(v >> 8);
      image.pixels[i * 4 + 2] = uint8_t(v), image.pixels[i * 4 + 3] = 255;
    }
    qtest::WritePng(std::filesystem::path(dir) / name, image);
  }
};

// One drawing of a part of the chart, in seconds.
double DrawSeconds(Chart& c, Canvas& canvas, E_Part part) {
  CChartDrawer candles(nullptr, CChartDrawer::EKDSNormal), lines(nullptr, CChartDrawer::EKDSClose);
  CIndexDrawer sticks(nullptr, EIDSColorStick, 0, -1, 0, 0);
  const auto t0 = std::chrono::steady_clock::now();
  if (part == EPSticks) {
    sticks.DrawNodes(&canvas.dc, *c.curves[3]);
  } else {
    if (part != EPLines) candles.DrawNodes(&canvas.dc, *c.curves[0]);
    if (part != EPCandles) {
      lines.DrawNodes(&canvas.dc, *c.curves[1]);
      lines.DrawNodes(&canvas.dc, *c.curves[2]);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_DrawCandles(benchmark::State& state) {
  Chart dense(int(state.range(0)), true);
  Chart columns(dense, Chart::Columns{});
  dense.main->CalcYRange();
  columns.main->CalcYRange();
  Canvas canvas[2];
  double seconds[4] = {}, base[4] = {};
  // the chart and its baseline in turns, so that both see the same load
  for (auto _ : state)
    for (int p = 0; p < 4; ++p)
      for (int k = 0; k < 5; ++k) {
        seconds[p] += DrawSeconds(dense, canvas[0], E_Part(p));
        base[p] += DrawSeconds(columns, canvas[1], E_Part(p));
      }
  // each part drawn alone on a black canvas, the chart and its baseline
  const std::string n = std::to_string(state.range(0));
  const char* names[] = {"all", "candles", "lines", "sticks"};
  for (int p = 0; p < 4; ++p) {
    const std::string name = "candles-" + n + "-" + names[p];
    for (Canvas& c : canvas) c.dc.FillSolidRect(0, 0, 1600, 900, RGB(0, 0, 0));
    DrawSeconds(dense, canvas[0], E_Part(p));
    DrawSeconds(columns, canvas[1], E_Part(p));
    canvas[0].Save(name + ".png");
    canvas[1].Save(name + "-columns.png");
  }
  state.counters["ms"] = 1000 * seconds[0] / 5 / double(state.iterations());
  state.counters["columns"] = columns.ColumnCount();
  state.counters["vs_one_a_column"] = seconds[0] / base[0];
  state.counters["candles"] = seconds[1] / base[1];
  state.counters["lines"] = seconds[2] / base[2];
  state.counters["sticks"] = seconds[3] / base[3];
  // QTERM_BENCH_PARTS_MS set: each part's milliseconds, the chart's and the baseline's
  if (std::getenv("QTERM_BENCH_PARTS_MS"))
    for (int p = 1; p < 4; ++p) {
      state.counters[std::string(names[p]) + "_ms"] = 1000 * seconds[p] / 5 / double(state.iterations());
      state.counters[std::string(names[p]) + "_base_ms"] = 1000 * base[p] / 5 / double(state.iterations());
    }
}
BENCHMARK(BM_DrawCandles)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The K-line view's full repaint: its nodes stay as its rebuild wrote them;
// the Y range of its curves, then each region prepared for drawing (the main
// region's X axis built from the shown bars, the sub-region's copied from it,
// the Y axes' divisions), then candles, two lines and sticks drawn.
struct ViewRepaint {
  Chart chart;
  CFont font;  // the view's axis font
  Canvas canvas;
  explicit ViewRepaint(int n) : chart(n, true) {
    font.CreatePointFont(90, u"宋体");
    canvas.dc.SelectObject(&font);
    chart.vp.m_pAxisMain = chart.main;
    chart.vp.m_pShown = &chart.nodes[0];
    chart.vp.m_pMeasureDC = &canvas.dc;
  }
  // each curve's drawer, kept as a view's curves keep theirs
  CChartDrawer candles{nullptr, CChartDrawer::EKDSNormal};
  CChartDrawer lines[2] = {{nullptr, CChartDrawer::EKDSClose}, {nullptr, CChartDrawer::EKDSClose}};
  CIndexDrawer sticks{nullptr, EIDSColorStick, 0, -1, 0, 0};
  // the seconds of the last repaint's parts: the Y range, the regions' preparation, drawing;
  // after ERewritten every node was told changed before it (the range kept from them goes),
  // after EPushed each curve's newest node was written and told so, its close moved inside
  // its bar, as a push of the newest bar does
  enum E_Before { ENothing, ERewritten, EPushed };
  double parts[3] = {};
  int pushes = 0;
  double Seconds(E_Before before = ENothing) {
    if (before == ERewritten)
      for (CNodeSequence& s : chart.nodes) s.GetNodes();
    if (before == EPushed) {
      ++pushes;
      for (CNodeSequence& s : chart.nodes) {
        const int n = s.GetSize();
        CNodeData& d = s.GetNodesFrom(n - 1)[n - 1];
        d.m_fClose = d.m_fLow + (d.m_fHigh - d.m_fLow) * (pushes % 2 ? 0.25f : 0.75f);
      }
    }
    const auto t0 = std::chrono::steady_clock::now();
    chart.main->CalcYRange();
    const auto t1 = std::chrono::steady_clock::now();
    chart.main->PrepareDraw(&canvas.dc);
    chart.sub->PrepareDraw(&canvas.dc);
    const auto t2 = std::chrono::steady_clock::now();
    candles.DrawNodes(&canvas.dc, *chart.curves[0]);
    lines[0].DrawNodes(&canvas.dc, *chart.curves[1]);
    lines[1].DrawNodes(&canvas.dc, *chart.curves[2]);
    sticks.DrawNodes(&canvas.dc, *chart.curves[3]);
    const auto t3 = std::chrono::steady_clock::now();
    parts[0] = std::chrono::duration<double>(t1 - t0).count();
    parts[1] = std::chrono::duration<double>(t2 - t1).count();
    parts[2] = std::chrono::duration<double>(t3 - t2).count();
    return std::chrono::duration<double>(t3 - t0).count();
  }
};

// "vs_2000" is the view's full repaint's time over the same repaint at 2,000
// bars, the two in turns (the goal: within 1.3 at 20,000 and 2 at 200,000);
// each part's ratio to the same part at 2,000 bars: the Y range, the regions'
// preparation (the X axis), drawing. The second argument 1 repaints after
// every node was told changed, as a push that rewrites every shown bar; 2
// after a push of the newest bar that tells only it written (the goal: within
// 1.3 at 20,000 and 2 at 200,000 as well).
void BM_FullRepaint(benchmark::State& state) {
  ViewRepaint base(kBars), chart(int(state.range(0)));
  const auto before = ViewRepaint::E_Before(state.range(1));
  double seconds = 0, baseSeconds = 0, parts[3] = {}, baseParts[3] = {};
  base.Seconds(), chart.Seconds();  // the drawings a push finds kept
  for (auto _ : state) {
    baseSeconds += base.Seconds(before);
    seconds += chart.Seconds(before);
    for (int p = 0; p < 3; ++p) parts[p] += chart.parts[p], baseParts[p] += base.parts[p];
  }
  state.counters["ms"] = 1000 * seconds / double(state.iterations());
  state.counters["base_ms"] = 1000 * baseSeconds / double(state.iterations());
  state.counters["vs_2000"] = seconds / baseSeconds;
  state.counters["yrange"] = parts[0] / baseParts[0];
  state.counters["prepare"] = parts[1] / baseParts[1];
  state.counters["draw"] = parts[2] / baseParts[2];
  state.counters["prepare_share"] = parts[1] / seconds;
  const char* names[] = {"yrange_ms", "prepare_ms", "draw_ms"};
  for (int p = 0; p < 3; ++p) state.counters[names[p]] = 1000 * parts[p] / double(state.iterations());
}
BENCHMARK(BM_FullRepaint)
    ->ArgNames({"bars", "pushed"})
    ->ArgsProduct({{2000, 20000, 200000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A repaint that fills the X axis and each curve's nodes again from the bars
// by Add (what the view does not do on a repaint: its rebuild writes the
// nodes), the Y range, then candles, two lines and sticks drawn.
struct Repaint {
  Chart chart;
  std::vector<CNodeData> bars[4];
  Canvas canvas;
  explicit Repaint(int n) : chart(n, true) {
    for (int c = 0; c < 4; ++c)
      for (const CNodeData& d : chart.nodes[c].GetNodes()) bars[c].push_back(d);
  }
  // the seconds of the last repaint's parts: filling, the Y range, drawing
  double parts[3] = {};
  double Seconds() {
    const auto t0 = std::chrono::steady_clock::now();
    const int n = int(bars[0].size());
    const CRect r = chart.main->GetRectRegion();
    CArray<CAxisNode> axis;
    for (int i = 0; i < n; ++i) {
      CAxisNode a;
      a.m_iStartPixel = r.left + int(int64_t(i) * r.Width() / n);
      a.m_iEndPixel = r.left + int(int64_t(i + 1) * r.Width() / n) - 1;
      a.m_iCenterPixel = (a.m_iStartPixel + a.m_iEndPixel) / 2;
      axis.Add(a);
    }
    chart.main->SetAxisX(axis, {});
    for (int c = 0; c < 4; ++c) {
      chart.nodes[c].RemoveAll();
      for (const CNodeData& d : bars[c]) chart.nodes[c].Add(d);
    }
    const auto t1 = std::chrono::steady_clock::now();
    chart.main->CalcYRange();
    const auto t2 = std::chrono::steady_clock::now();
    CChartDrawer candles(nullptr, CChartDrawer::EKDSNormal), lines(nullptr, CChartDrawer::EKDSClose);
    CIndexDrawer sticks(nullptr, EIDSColorStick, 0, -1, 0, 0);
    candles.DrawNodes(&canvas.dc, *chart.curves[0]);
    lines.DrawNodes(&canvas.dc, *chart.curves[1]);
    lines.DrawNodes(&canvas.dc, *chart.curves[2]);
    sticks.DrawNodes(&canvas.dc, *chart.curves[3]);
    const auto t3 = std::chrono::steady_clock::now();
    parts[0] = std::chrono::duration<double>(t1 - t0).count();
    parts[1] = std::chrono::duration<double>(t2 - t1).count();
    parts[2] = std::chrono::duration<double>(t3 - t2).count();
    return std::chrono::duration<double>(t3 - t0).count();
  }
};

// "vs_2000" is the refilling repaint's time over the same repaint at 2,000
// bars, the two in turns.
void BM_RepaintRefillingNodes(benchmark::State& state) {
  Repaint base(kBars), chart(int(state.range(0)));
  double seconds = 0, baseSeconds = 0, parts[3] = {}, baseParts[3] = {};
  for (auto _ : state) {
    baseSeconds += base.Seconds();
    seconds += chart.Seconds();
    for (int p = 0; p < 3; ++p) parts[p] += chart.parts[p], baseParts[p] += base.parts[p];
  }
  state.counters["ms"] = 1000 * seconds / double(state.iterations());
  state.counters["base_ms"] = 1000 * baseSeconds / double(state.iterations());
  state.counters["vs_2000"] = seconds / baseSeconds;
  // each part's ratio to the same part at 2,000 bars: filling, the Y range, drawing
  state.counters["fill"] = parts[0] / baseParts[0];
  state.counters["yrange"] = parts[1] / baseParts[1];
  state.counters["draw"] = parts[2] / baseParts[2];
  state.counters["fill_share"] = parts[0] / seconds;
}
BENCHMARK(BM_RepaintRefillingNodes)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
