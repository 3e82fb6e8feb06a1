// A data notice told to 100 views that attend 500 merchs each, through the
// real data centre's dispatch: each view asks itself whether it attends the
// merch, by its look-up, beside the same views scanning their attended list
// (the baseline).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "AbsCenterManager.h"
#include "Breed.h"
#include "IoViewBase.h"
#include "Market.h"
#include "Merch.h"

namespace {

// Measures how long one price notice takes to reach 100 views when each must decide whether it
// attends the merch. The same world is built for both benchmarks, and a flag on each view selects
// the base class look-up or a linear scan. Random merchs are dispatched through the centre, and
// the views' hits are summed afterwards as a check on the work done.
constexpr int kViews = 100, kAttended = 500, kMerchs = 2000;

class CFanView : public CIoViewBase {
 public:
  bool m_bScan = false;
  long m_lHits = 0;
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement*) override { return false; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  // The scan stops at the first entry with the same merch and at least one shared kind bit; a miss
  // walks all 500 entries.
  bool Attends(CMerch* p, DWORD kinds) {
    if (!m_bScan) return IsAttendMerchData(p, kinds);
    const auto& a = GetAttendMerchs();
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
      if (a[i].m_pMerch == p && (a[i].m_uiDataKinds & kinds)) return true;
    return false;
  }
  // Adds 1 for an attended merch and 0 otherwise.
  void OnVDataRealtimePriceUpdate(CMerch* p) override { m_lHits += Attends(p, 1); }
};

struct T_World {
  CBreed breed;
  CMarket market{breed};
  std::vector<CMerch*> merchs;
  std::unique_ptr<CAbsCenterManager> centre;
  std::vector<std::unique_ptr<CFanView>> views;

  explicit T_World(bool bScan) {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qterm-fanout-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    for (int i = 0; i < kMerchs; ++i) {
      CMerchInfo info;
      info.m_iMarketId = 2001;
      info.m_StrMerchCode.Format(u"%06d", 810000 + i);
      market.AddMerch(info);
    }
    for (INT_PTR i = 0; i < market.m_MerchsPtr.GetSize(); ++i) merchs.push_back(market.m_MerchsPtr[i]);
    centre.reset(GetCenterManagerObj(1));
    for (int v = 0; v < kViews; ++v) {
      auto view = std::make_unique<CFanView>();
      view->m_bScan = bScan;
      CArray<CSmartAttendMerch, CSmartAttendMerch&> attend;
      for (int k = 0; k < kAttended; ++k) {
        CSmartAttendMerch a;
        // View v attends 500 merchs in a row from v * 13: view 1 has 13 to 512, view 99 has 1,287
        // to 1,786. Neighbouring views overlap, and merchs from 1,787 on have no view.
        a.m_pMerch = merchs[static_cast<size_t>((v * 13 + k) % kMerchs)];
        a.m_uiDataKinds = 1;
        attend.Add(a);
      }
      view->SetAttendMerchs(attend);
      // The centre gets a plain pointer; it stays good when the vector grows, since only the
      // owning pointers move.
      centre->AddViewListener(view.get());
      views.push_back(std::move(view));
    }
  }
  ~T_World() {
    // Views are destroyed before the centre, so they are taken off its list first.
    for (auto& v : views) centre->RemoveViewListener(v.get());
  }
};

void Run(benchmark::State& state, bool bScan) {
  T_World w(bScan);
  // The fixed seed gives both variants the same sequence of merchs.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, kMerchs - 1);
  for (auto _ : state) {
    CMerch* p = w.merchs[static_cast<size_t>(pick(rng))];
    w.centre->DispatchDataNotify(EDNKRealtimePrice, p, 0);
  }
  long hits = 0;
  for (auto& v : w.views) hits += v->m_lHits;
  // Expect about 100 * 500 / 2,000 = 25 over many notices, for either variant.
  state.counters["hits/notice"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}

void BM_FanOutLookup(benchmark::State& state) { Run(state, false); }
void BM_FanOutLinearScan(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_FanOutLinearScan);
BENCHMARK(BM_FanOutLookup);
