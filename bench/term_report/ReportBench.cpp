// The quote report over a 5,000-merch selection tab (its own market of
// stocks): a push of 1,000 changed prices and the repaint of the page, and a
// page flip with its repaint, each beside the baseline of formatting the same
// figures and drawing the page's texts straight into a memory DC ("ratio" is
// the report's cost over the baseline's, measured in the same run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Breed.h"
#include "FaceScheme.h"
#include "FloatFormat.h"
#include "IoViewReport.h"
#include "IoViewTypes.h"
#include "Market.h"
#include "Merch.h"
#include "SkinManager.h"

namespace {

// Measures the quote report's price pushes and page flips against formatting and drawing a page by
// hand. Both benchmarks share one world, built on first use, which holds the market, the report
// inside a host window and a memory DC for the baseline. Each round times the report's work with a
// forced repaint, then the direct drawing from the row where the report's current tab starts.
// Prices and scroll position carry over from one benchmark to the next.
constexpr int kMerchs = 5000, kPushed = 1000;

const bool g_offscreen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Serves at most 50 messages and stops early on an empty queue, so a handler that keeps posting
// cannot trap the caller here.
void Pump() {
  MSG m;
  for (int i = 0; i < 50 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

struct T_World {
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<CFaceScheme> scheme;
  CBreed breed;
  // Built from the breed, so it has to be declared after it.
  CMarket market{breed};
  CWnd host;
  CIoViewReport* report = nullptr;
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;

  T_World() {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qterm-report-bench";
    std::filesystem::create_directories(dir / "config");
    // Set before the application, skin and scheme are made, so that relative paths they use
    // resolve inside the bench's own folder.
    std::filesystem::current_path(dir);
    app = std::make_unique<CWinApp>(u"报价基准");
    CSkinManager::Ins().Initialize();
    // The view table is registered before the scheme is constructed, and the destructor withdraws
    // it only after the scheme is gone.
    CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes);
    scheme = std::make_unique<CFaceScheme>();
    scheme->Contruct(u"bench");
    market.m_MarketInfo.m_iMarketType = 1;
    for (int i = 0; i < kMerchs; ++i) {
      CMerchInfo info;
      info.m_iMarketId = 91;
      info.m_StrMerchCode.Format(u"B%05d", i);
      info.m_StrMerchName.Format(u"基准%d", i);
      info.m_iSaveDec = 2;
      market.AddMerch(info);
      // Relies on the market starting empty and keeping the order of adding, so that index i is
      // the merch just added.
      CMerch* m = market.m_MerchsPtr[i];
      m->m_pRealtimePrice = new CRealtimePrice;
      // Previous closes run from 10.0 to 39.9 and repeat every 300 merchs; merch 299 gets 10 +
      // 29.9. The new price starts equal to the close, so no merch begins with a change.
      m->m_pRealtimePrice->m_fPricePrevClose = 10.f + static_cast<float>(i % 300) / 10.f;
      m->m_pRealtimePrice->m_fPriceNew = m->m_pRealtimePrice->m_fPricePrevClose;
    }
    LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
    host.CreateEx(0, cls, u"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200, 800, nullptr, nullptr);
    report = static_cast<CIoViewReport*>(RUNTIME_CLASS(CIoViewReport)->CreateObject());
    const CRect rc(0, 0, 1200, 800);
    report->Create(WS_CHILD | WS_VISIBLE, &host, &rc, 1);
    T_BlockDesc d;
    d.m_eType = T_BlockDesc::EBTSelect;
    d.m_StrBlockName = u"五千";
    for (int i = 0; i < kMerchs; ++i) d.m_aMerchs.Add(market.m_MerchsPtr[i]);
    report->ShowBlock(d, -1);
    // Serves messages posted while the block was being shown, so they do not fall into the first
    // timed round.
    Pump();
    CClientDC screen(&report->GetGrid());
    dc.CreateCompatibleDC(&screen);
    bmp.CreateCompatibleBitmap(&screen, 1200, 800);
    old = dc.SelectObject(&bmp);
  }
  ~T_World() {
    // The bitmap member is destroyed before the DC, so it must be selected out first.
    dc.SelectObject(old);
    if (::IsWindow(host.m_hWnd)) host.DestroyWindow();
    Pump();
    scheme.reset();
    CFaceScheme::SetIoViewObjects(0, nullptr);
  }
  // UpdateWindow paints before it returns, which puts the repaint inside the caller's timed span.
  void Repaint() {
    report->GetGrid().Invalidate(FALSE);
    report->GetGrid().UpdateWindow();
  }
  // The baseline: the page's texts formatted from the quotes and drawn into a DC.
  void DrawPageDirect(int first) {
    // Rows and columns are taken from the grid, less one row for the heading, so the amount of
    // text follows the report's layout.
    CGridCtrl& g = report->GetGrid();
    dc.FillSolidRect(0, 0, 1200, 800, 0);
    dc.SetBkMode(TRANSPARENT);
    CFont* was = dc.SelectObject(g.GetDefaultCell(FALSE, FALSE)->GetFontObject());
    const int rows = g.GetRowCount() - 1, cols = g.GetColumnCount();
    for (int r = 0; r < rows; ++r) {
      // The index wraps past the last merch: first 4,990 with r = 15 gives 5,005 % 5,000 = 5.
      const CRealtimePrice& q = *market.m_MerchsPtr[(first + r) % kMerchs]->m_pRealtimePrice;
      for (int c = 0; c < cols; ++c) {
        // Formatted afresh for every cell, although the cells of a row share one text, so the
        // baseline pays for formatting as often as for drawing.
        CString s = Float2SymbolString(q.m_fPriceNew, q.m_fPricePrevClose, 2, 0, 1);
        // Cells are 60 by 28 with a gap of 2, below a 40-pixel band: r = 2, c = 3 gives left 180,
        // top 96, right 238, bottom 122.
        CRect cell(c * 60, 40 + r * 28, c * 60 + 58, 40 + r * 28 + 26);
        dc.DrawText(s, &cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
      }
    }
    dc.SelectObject(was);
  }
};

// A function-local static, so the costly setup happens once, outside the timed loops, and teardown
// waits for process exit.
T_World& World() {
  static T_World w;
  return w;
}

// 1,000 merchs' prices change and are pushed; the page is repainted.
void BM_PushThousandPricesIntoFiveThousandRows(benchmark::State& state) {
  T_World& w = World();
  T_QuotePushFlag flags;
  flags.Clear();
  flags.SetBit(1);
  double report = 0, direct = 0;
  float step = 0.01f;
  for (auto _ : state) {
    // The sign turns each round and both halves add the step, so a price goes 10.00, 9.99, 9.98
    // and then back up; it does not drift however many rounds run.
    step = -step;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kPushed; ++k) {
      // Every fifth merch: k = 0 to 999 gives 0, 5, up to 4,995, so no merch is pushed twice in a
      // round.
      CMerch* m = w.market.m_MerchsPtr[(k * 5) % kMerchs];
      m->m_pRealtimePrice->m_fPriceNew += step;
      w.report->OnVDataRealtimePricePush(m, &flags);
    }
    w.Repaint();
    const auto t1 = std::chrono::steady_clock::now();
    for (int k = 0; k < kPushed; ++k) {
      CMerch* m = w.market.m_MerchsPtr[(k * 5) % kMerchs];
      m->m_pRealtimePrice->m_fPriceNew += step;
      // Keeps the compiler from dropping a formatted text that nothing reads.
      benchmark::DoNotOptimize(Float2SymbolString(m->m_pRealtimePrice->m_fPriceNew, 10.f, 2, 0, 1));
    }
    w.DrawPageDirect(w.report->m_aTabInfos[w.report->m_iCurTab].m_iFirstRow);
    const auto t2 = std::chrono::steady_clock::now();
    report += Seconds(t0, t1);
    direct += Seconds(t1, t2);
  }
  state.counters["ratio"] = direct > 0 ? report / direct : 0;
  state.counters["pushes_per_s"] =
      benchmark::Counter(static_cast<double>(kPushed) * state.iterations(), benchmark::Counter::kIsRate);
}

// A page down (or back up at the end) and the repaint of the new page.
void BM_PageFlip(benchmark::State& state) {
  T_World& w = World();
  double report = 0, direct = 0;
  short dir = -1;
  for (auto _ : state) {
    const int before = w.report->m_aTabInfos[w.report->m_iCurTab].m_iFirstRow;
    const auto t0 = std::chrono::steady_clock::now();
    w.report->OnPageKey(dir, TRUE);
    w.Repaint();
    const auto t1 = std::chrono::steady_clock::now();
    const int after = w.report->m_aTabInfos[w.report->m_iCurTab].m_iFirstRow;
    w.DrawPageDirect(after);
    const auto t2 = std::chrono::steady_clock::now();
    // An unmoved first row means the end was reached, so the next round pages the other way; the
    // round that hit the end is still counted.
    if (after == before) dir = static_cast<short>(-dir);
    report += Seconds(t0, t1);
    direct += Seconds(t1, t2);
  }
  state.counters["ratio"] = direct > 0 ? report / direct : 0;
}

}  // namespace

BENCHMARK(BM_PushThousandPricesIntoFiveThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageFlip)->Unit(benchmark::kMillisecond);
