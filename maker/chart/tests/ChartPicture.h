// What the drawing tests share: a canvas standing for the view window's DC, a
// view with the default dark scheme, a view parameter that lays the X axis out
// as a K-line view does, fixed daily bars of an invented stock, and plain
// loops for the indicator values.
#pragma once

#include "ChartCurve.h"
#include "ChartDrawer.h"
#include "ChartRegion.h"
#include "ChartRegionData.h"
#include "FloatFormat.h"
#include "GoldenImage.h"
#include "IIoViewBase.h"
#include "KLine.h"
#include "MerchNodeUserData.h"
#include "MonthAxis.h"
#include "NodeSequence.h"
#include "RegionViewParam.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace ctest {

// A 32-bit top-down DIB selected into a memory DC.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bm_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc.CreateCompatibleDC(nullptr);
    old_ = ::SelectObject(dc.GetSafeHdc(), bm_);
  }
  ~Canvas() {
    ::SelectObject(dc.GetSafeHdc(), old_);
    dc.DeleteDC();
    ::DeleteObject(bm_);
  }
  COLORREF Pixel(int x, int y) {
    ::GdiFlush();
    const uint8_t* p = bits_ + (size_t(y) * w_ + x) * 4;
    return RGB(p[2], p[1], p[0]);
  }
  std::vector<uint32_t> Copy() {
    ::GdiFlush();
    const auto* p = reinterpret_cast<const uint32_t*>(bits_);
    return std::vector<uint32_t>(p, p + size_t(w_) * h_);
  }
  bool Save(const std::filesystem::path& file) {
    ::GdiFlush();
    qtest::RgbaImage img;
    img.width = w_;
    img.height = h_;
    img.pixels.resize(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < size_t(w_) * h_; ++i) {
      img.pixels[i * 4 + 0] = bits_[i * 4 + 2];
      img.pixels[i * 4 + 1] = bits_[i * 4 + 1];
      img.pixels[i * 4 + 2] = bits_[i * 4 + 0];
      img.pixels[i * 4 + 3] = 255;
    }
    // through a file of this process and a rename: the program's other runs
    // (shuffled, one case a process) save and read the same picture at once
    std::filesystem::path part = file;
    part += ".part" + std::to_string(::getpid());
    std::error_code ec;
    if (!qtest::WritePng(part, img)) return false;
    std::filesystem::rename(part, file, ec);
    return !ec;
  }
  int width() const { return w_; }
  int height() const { return h_; }

  CDC dc;

 private:
  int w_, h_;
  HBITMAP bm_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint8_t* bits_ = nullptr;
};

// Counts pixels of one colour in a DC's rectangle.
inline int CountColor(CDC* dc, const CRect& r, COLORREF c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (dc->GetPixel(x, y) == c) ++n;
  return n;
}

inline std::filesystem::path PictureFile(const std::string& name) { return std::filesystem::current_path() / name; }

// Daily bars of an invented stock: a seeded random walk.
inline std::vector<CKLine> MakeBars(int n, float start = 12.f, uint32_t seed = 20260105) {
  std::vector<CKLine> bars;
  uint32_t s = seed;
  auto rnd = [&] {
    s = s * 1664525u + 1013904223u;
    return double(s >> 8) / double(1u << 24);
  };
  double close = start;
  uint32_t t = 1767571200;  // a Monday, 00:00 GMT
  for (int i = 0; i < n; ++i) {
    CKLine k;
    const double open = close * (1.0 + (rnd() - 0.5) * 0.02);
    close = open * (1.0 + (rnd() - 0.48) * 0.05);
    const double hi = std::max(open, close) * (1.0 + rnd() * 0.015);
    const double lo = std::min(open, close) * (1.0 - rnd() * 0.015);
    k.m_TimeCurrent = CGmtTime(int64_t(t));
    k.m_fPriceOpen = float(open);
    k.m_fPriceClose = float(close);
    k.m_fPriceHigh = float(hi);
    k.m_fPriceLow = float(lo);
    k.m_fPriceAvg = float((hi + lo + close) / 3);
    k.m_fVolume = float(200000 + rnd() * 800000 + std::fabs(close - open) / close * 3e7);
    k.m_fAmount = float(k.m_fVolume * close);
    bars.push_back(k);
    t += 86400;
    if ((i + 1) % 5 == 0) t += 2 * 86400;  // the weekend
  }
  return bars;
}

// Plain loops for the indicator values; FLT_MAX where there is none yet.
inline std::vector<float> MovingAverage(const std::vector<float>& x, int n) {
  std::vector<float> out(x.size(), FLT_MAX);
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sum += x[i];
    if (i >= size_t(n)) sum -= x[i - n];
    if (i + 1 >= size_t(n)) out[i] = float(sum / n);
  }
  return out;
}

inline std::vector<float> Ema(const std::vector<float>& x, int n) {
  std::vector<float> out(x.size());
  double y = x.empty() ? 0 : x[0];
  for (size_t i = 0; i < x.size(); ++i) {
    y = i == 0 ? x[0] : (2.0 * x[i] + (n - 1) * y) / (n + 1);
    out[i] = float(y);
  }
  return out;
}

inline std::vector<float> Closes(const std::vector<CKLine>& bars) {
  std::vector<float> c;
  for (const CKLine& k : bars) c.push_back(k.m_fPriceClose);
  return c;
}

inline std::vector<float> Volumes(const std::vector<CKLine>& bars) {
  std::vector<float> c;
  for (const CKLine& k : bars) c.push_back(k.m_fVolume);
  return c;
}

// Nodes of one output line as the curve builder makes them: every value the
// main one, flag 0x01 where there is none; with a second array, open the main
// and close the second (two-value bars).
inline void FillIndexNodes(CNodeSequence& seq, const std::vector<CKLine>& bars, const std::vector<float>& v,
                           const std::vector<float>* second = nullptr) {
  seq.RemoveAll();
  for (size_t i = 0; i < v.size(); ++i) {
    CNodeData n;
    KLine2NodeData(bars[i], n);
    n.m_fOpen = n.m_fClose = n.m_fHigh = n.m_fLow = n.m_fAvg = n.m_fVolume = v[i];
    if (second) {
      n.m_fClose = (*second)[i];
      n.m_fHigh = std::max(v[i], (*second)[i]);
      n.m_fLow = std::min(v[i], (*second)[i]);
    }
    if (!std::isfinite(v[i]) || v[i] == FLT_MAX) n.m_iFlag |= CHART_NODE_INVALID;
    seq.Add(n);
  }
}

// Lays the X axis out as a K-line view does: one column per node of the
// region's first curve, and a division at each new month.
class KLineViewParam : public CChartRegionViewParam {
 public:
  IIoViewBase view;
  CRect rect;
  int calcX = 0;
  int calcY = 0;
  IChartRegionData* data = nullptr;  // the view's chart data, when a test gives one

  explicit KLineViewParam(CWnd* parent = nullptr) : CChartRegionViewParam(parent) {}
  CRect GetViewRegionRect() override { return rect.IsRectEmpty() ? CChartRegionViewParam::GetViewRegionRect() : rect; }
  _IChartBrige GetChartBrige() override { return _IChartBrige{m_pParentWnd, &view, data}; }

  void OnCalcXAxis(CChartRegion* region, CArray<CAxisNode>& nodes, CArray<CAxisDivide>& divides) override {
    ++calcX;
    CChartCurve* curve = region->GetCurve(0);
    if (!curve || !curve->GetNodes()) return;
    charttest::MonthAxis(region, std::as_const(*curve->GetNodes()).GetNodes(), view.GetIoViewColor(ECCText), nodes, divides);
  }
  void OnCalcYAxis(CChartRegion*, CDC*, CArray<CAxisDivide>&) override { ++calcY; }
};

constexpr int kAxisWidth = 64;

// A K-line chart as a chart view builds it: the main region with an X axis
// below and a Y axis on the right, sub-regions between them.
template <class VP = KLineViewParam>
struct KChartOf {
  CWnd wnd;
  VP vp;
  CChartRegion* main = nullptr;
  CChartRegion* xaxis = nullptr;
  CChartRegion* corner = nullptr;
  CChartRegion* ymain = nullptr;
  CChartRegion* yleft = nullptr;
  std::vector<CChartRegion*> subs;
  std::vector<CChartRegion*> suby;
  std::vector<CKLine> bars;
  T_MerchNodeUserData user;
  CChartCurve* price = nullptr;

  // With a window the view has its memory and overlay DCs; without, the
  // chart draws straight onto the target.
  KChartOf(int w, int h, bool window, int nSubs, int subHeight, bool leftAxis = false) {
    SetLanguageType(true);  // units as a simplified-Chinese terminal writes them
    if (window) {
      EXPECT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), u"chart", WS_POPUP, 0, 0, w, h, nullptr, nullptr));
      vp.SetParentWnd(&wnd);
      vp.UpdateGDIObject();
    } else {
      vp.rect = CRect(0, 0, w, h);
    }
    new CChartRegion(&vp, &main, u"Main", CHART_REGION_CROSS | CHART_REGION_CURVES | CHART_REGION_TITLE);
    main->SetRectRegion(CRect(0, 0, w, h));
    new CChartRegion(&vp, &xaxis, u"XAxis", CHART_REGION_AXIS);
    EXPECT_TRUE(main->SplitRegion(xaxis, CRegion::EDBottom, 1, 18));
    subs.resize(size_t(nSubs));
    suby.resize(size_t(nSubs));
    for (int i = nSubs - 1; i >= 0; --i) {
      new CChartRegion(&vp, &subs[size_t(i)], u"Sub", CHART_REGION_CROSS | CHART_REGION_CURVES | CHART_REGION_TITLE);
      EXPECT_TRUE(main->SplitRegion(subs[size_t(i)], CRegion::EDBottom, 1, subHeight));
      new CChartRegion(&vp, &suby[size_t(i)], u"SubY", CHART_REGION_AXIS);
      EXPECT_TRUE(subs[size_t(i)]->SplitRegion(suby[size_t(i)], CRegion::EDRight, kAxisWidth, 1));
      if (leftAxis) {
        CChartRegion* l = nullptr;
        new CChartRegion(&vp, &l, u"SubYLeft", CHART_REGION_AXIS);
        EXPECT_TRUE(subs[size_t(i)]->SplitRegion(l, CRegion::EDLeft, kAxisWidth, 1));
        l->SetDataSourceRegion(subs[size_t(i)]);
      }
      subs[size_t(i)]->SetTopSkip(16);
      suby[size_t(i)]->SetDataSourceRegion(subs[size_t(i)]);
    }
    new CChartRegion(&vp, &ymain, u"MainY", CHART_REGION_AXIS);
    EXPECT_TRUE(main->SplitRegion(ymain, CRegion::EDRight, kAxisWidth, 1));
    if (leftAxis) {
      new CChartRegion(&vp, &yleft, u"MainYLeft", CHART_REGION_AXIS);
      EXPECT_TRUE(main->SplitRegion(yleft, CRegion::EDLeft, kAxisWidth, 1));
      yleft->SetDataSourceRegion(main);
      CChartRegion* l = nullptr;
      new CChartRegion(&vp, &l, u"LeftCorner", CHART_REGION_AXIS);
      EXPECT_TRUE(xaxis->SplitRegion(l, CRegion::EDLeft, kAxisWidth, 1));
    }
    new CChartRegion(&vp, &corner, u"Corner", CHART_REGION_AXIS);
    EXPECT_TRUE(xaxis->SplitRegion(corner, CRegion::EDRight, kAxisWidth, 1));
    ymain->SetDataSourceRegion(main);
    xaxis->SetDataSourceRegion(main);
    main->SetTopSkip(18);
    main->SetBottomSkip(2);
    main->NestSizeAll();
  }
  ~KChartOf() {
    main->FreeAll();
    delete main;
    vp.ReleaseMemDC();
    if (::IsWindow(wnd.GetSafeHwnd())) wnd.DestroyWindow();
  }

  CNodeSequence* Nodes() {
    CNodeSequence* s = vp.CreateNodes();
    s->SetUserData(&user);
    return s;
  }

  void SetBars(const std::vector<CKLine>& b) {
    bars = b;
    user.m_aKLinesShow.RemoveAll();
    for (const CKLine& k : bars) user.m_aKLinesShow.Add(k);
  }

  // The price curve of the bars in a price style.
  CChartCurve* AddPrice(int style) {
    price = main->CreateCurve(CHART_CURVE_AXIS | CHART_CURVE_PRICE);
    price->AttatchDrawer(new CChartDrawer(&vp.view, style));
    CNodeSequence* s = Nodes();
    for (const CKLine& k : bars) {
      CNodeData n;
      KLine2NodeData(k, n);
      if (style == CChartDrawer::EKDSTick) {
        n.m_iClrMode = 1;
        n.m_clrNode = k.m_fPriceClose > k.m_fPriceOpen   ? CHART_CLR_RISE
                      : k.m_fPriceClose < k.m_fPriceOpen ? CHART_CLR_FALL
                                                         : CHART_CLR_KEEP;
      }
      s->Add(n);
    }
    price->AttatchNodes(s);
    return price;
  }

  // An indicator line in a region, as the curve builder makes it.
  CChartCurve* AddIndex(CChartRegion* region, const char16_t* name, int style, const std::vector<float>& v,
                        const std::vector<float>* second = nullptr, long p1 = -1, long p2 = 0xFF000000, int ex = 0,
                        int barStyle = 0, const char16_t* group = nullptr) {
    CChartCurve* c = region->CreateCurve(group ? CHART_CURVE_TITLE : 0);
    if (group) c->SetGroupTitle(group);
    c->AttatchDrawer(new CIndexDrawer(&vp.view, style, ex, p1, p2, barStyle));
    CNodeSequence* s = Nodes();
    FillIndexNodes(*s, bars, v, second);
    s->SetName(name);
    c->AttatchNodes(s);
    return c;
  }

  void FlagAll(uint32_t flag = CHART_DRAW_ALL) {
    CArray<CRegion*> all;
    main->GetAllRegions(all);
    for (CRegion* r : all) r->SetDrawFlag(flag);
  }
};

using KChart = KChartOf<>;

// The 250-bar chart of a trader's screen: candles with MA5/10/20/60, volume
// sticks with two averages, MACD(12,26,9).
template <class K>
void BuildTradersChart(K& k) {
  k.SetBars(MakeBars(250));
  k.main->SetTitle(u"云帆科技 日线");
  k.AddPrice(CChartDrawer::EKDSNormal);
  const std::vector<float> close = Closes(k.bars);
  const int periods[] = {5, 10, 20, 60};
  const char16_t* names[] = {u"MA5", u"MA10", u"MA20", u"MA60"};
  for (int i = 0; i < 4; ++i)
    k.AddIndex(k.main, names[i], EIDSLine, MovingAverage(close, periods[i]), nullptr, -1, 0, 0, 0,
               i == 0 ? u"MA(5,10,20,60)" : nullptr);
  const std::vector<float> vol = Volumes(k.bars);
  CChartCurve* v = k.AddIndex(k.subs[0], u"VOLUME", EIDSVolStick, vol, nullptr, -1, 0, 0, 0, u"VOL(5,10)");
  v->SetUserPriceMinMaxBaseValue(0.f, -FLT_MAX);
  k.AddIndex(k.subs[0], u"MAVOL1", EIDSLine, MovingAverage(vol, 5));
  k.AddIndex(k.subs[0], u"MAVOL2", EIDSLine, MovingAverage(vol, 10));
  const std::vector<float> e12 = Ema(close, 12), e26 = Ema(close, 26);
  std::vector<float> dif(close.size()), macd(close.size());
  for (size_t i = 0; i < close.size(); ++i) dif[i] = e12[i] - e26[i];
  const std::vector<float> dea = Ema(dif, 9);
  for (size_t i = 0; i < close.size(); ++i) macd[i] = 2 * (dif[i] - dea[i]);
  k.AddIndex(k.subs[1], u"DIF", EIDSLine, dif, nullptr, -1, 0, 0, 0, u"MACD(12,26,9)");
  k.AddIndex(k.subs[1], u"DEA", EIDSLine, dea);
  k.AddIndex(k.subs[1], u"MACD", EIDSColorStick, macd);
}

}  // namespace ctest
