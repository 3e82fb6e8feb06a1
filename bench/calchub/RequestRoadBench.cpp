// The data centre's road on the UI thread, each beside a baseline in the same run:
// - realtime pushes merged into the tree and carried by the UI-thread hop to
//   the listeners: packets of 50 partial quotes (5,000 pushes a second
//   arrive as 50 every 10 ms) over 500 merchs, with no view, and with 100
//   views attending 50 merchs each or every merch; per push, beside copying a
//   quote and beside a bare post and dispatch of one message (the same on a
//   thread that shows a window: WindowThreadBench.cpp);
// - a K-line answer of 10,000 bars merged into a merch holding 100,000, and
//   1,000,000 (the series, its offline write-through and the notice): as the
//   decoder hands it on (its bars checked and marked there), and a block of
//   the same bars from another source, checked again; beside copying the
//   10,000 new bars and copying all 100,000.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CenterManager.h"
#include "Market.h"
#include "Merch.h"
#include "MerchKLineNode.h"
#include "MessageCore.h"
#include "MmiRespMarket.h"
#include "RealtimePrice.h"
#include "TempInstall.h"

namespace {

constexpr int kMerchs = 500, kPacket = 50, kPushes = 5000, kStored = 100000, kNew = 10000;

// A fresh folder as the program folder while a benchmark runs.
struct Folder {
  Folder() { std::filesystem::current_path(dir.path()); }
  ~Folder() { std::filesystem::current_path(previous); }
  qtest::TempDir dir;
  std::filesystem::path previous = std::filesystem::current_path();
};

// The data centre with a market of its own and the road's inner steps reachable.
class CBenchCenter : public CCenterManager {
 public:
  CBenchCenter() {
    EnsureOfflineStore();
    CMmiRespMarketInfo markets;
    auto* info = new CMarketInfo();
    info->m_iMarketId = 1000;
    info->m_StrCnName = u"仿真市场";
    markets.m_aMarketInfos.Add(info);
    BuildMarkets(markets);
    CMmiRespMerchInfo merchs;
    for (int i = 0; i < kMerchs; ++i) {
      auto* m = new CMerchInfo();
      m->m_iMarketId = 1000;
      m->m_StrMerchCode.Format(u"7%05d", i);
      merchs.m_aMerchInfos.Add(m);
    }
    AddMerchs(merchs);
  }
  CMerch* At(int i) {
    CString code;
    code.Format(u"7%05d", i);
    return FindMerch(1000, code);
  }
  void Pushed(const CArray<CRealtimePrice*, CRealtimePrice*>& aPrices) { OnRealtimePrices(aPrices, true); }
  void Bars(CMerchKLineNode& Block) { MergeKLines(Block); }
};

class CBenchView : public CIoViewListner {
 public:
  std::vector<CSmartAttendMerch> entries;
  long heard = 0;
  void GetSmartAttendMerchs(CArray<CSmartAttendMerch, CSmartAttendMerch&>& aOut) override {
    for (CSmartAttendMerch e : entries) aOut.Add(e);
  }
  bool IsReadyForRequest() override { return true; }
  void OnVDataRealtimePriceUpdate(CMerch*) override { ++heard; }
};

void PumpAll() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Packets of partial quotes, each merch in turn.
std::vector<std::vector<CRealtimePrice>> Packets() {
  std::vector<std::vector<CRealtimePrice>> packets(kPushes / kPacket);
  for (int n = 0; n < kPushes; ++n) {
    CRealtimePrice p;
    p.m_iMarketId = 1000;
    p.m_StrMerchCode.Format(u"7%05d", n % kMerchs);
    p.m_uiPartial = 1;
    p.m_fPriceNew = 10.f + (n % 17) * 0.01f;
    p.m_fVolumeTotal = static_cast<float>(n);
    p.m_Mask.SetBit(ERPBPriceNew);
    p.m_Mask.SetBit(ERPBPricePrevClose + 3);
    packets[n / kPacket].push_back(p);
  }
  return packets;
}

}  // namespace

// range(0): views; range(1): merchs each attends.
void RunPushMergeAndHop(benchmark::State& state) {
  Folder folder;
  auto center = std::make_unique<CBenchCenter>();
  const int views = static_cast<int>(state.range(0)), each = static_cast<int>(state.range(1));
  std::vector<std::unique_ptr<CBenchView>> listeners;
  for (int v = 0; v < views; ++v) {
    auto view = std::make_unique<CBenchView>();
    for (int k = 0; k < each; ++k) view->entries.push_back({center->At((v * each + k) % kMerchs), EDKFRealtimePush, 0});
    center->AddViewListener(view.get());
    listeners.push_back(std::move(view));
  }
  // a full quote first, as after the log-in
  for (int i = 0; i < kMerchs; ++i) {
    CRealtimePrice full;
    full.m_iMarketId = 1000;
    full.m_StrMerchCode = center->At(i)->m_StrMerchCode;
    full.m_fPriceNew = 10.f;
    center->UpdateRealtimePrice(full, -1, -1, 0);
  }
  PumpAll();
  // Each packet is written into the same quotes before it is handed on, as the
  // decoder leaves a packet fresh in the cache: the packets' own 3 MB, read
  // cold, would weigh on every push (the copy of a push's code, price and
  // volume is in the figure).
  const std::vector<std::vector<CRealtimePrice>> packets = Packets();
  struct T_Push {
    int merch;
    float price, volume;
  };
  std::vector<std::vector<T_Push>> values(packets.size());
  std::vector<CString> codes(kMerchs);
  for (int i = 0; i < kMerchs; ++i) codes[static_cast<size_t>(i)] = center->At(i)->m_StrMerchCode;
  for (size_t k = 0; k < packets.size(); ++k)
    for (size_t j = 0; j < packets[k].size(); ++j) {
      const CRealtimePrice& p = packets[k][j];
      values[k].push_back({static_cast<int>((k * kPacket + j) % kMerchs), p.m_fPriceNew, p.m_fVolumeTotal});
    }
  std::vector<CRealtimePrice> wire(packets[0].begin(), packets[0].end());
  const T_QuotePushFlag mask = wire[0].m_Mask;  // every push marks the same fields
  CArray<CRealtimePrice*, CRealtimePrice*> list;
  for (CRealtimePrice& p : wire) list.Add(&p);
  for (auto _ : state) {
    for (const std::vector<T_Push>& packet : values) {
      for (size_t i = 0; i < packet.size(); ++i) {
        CRealtimePrice& w = wire[i];
        w.m_StrMerchCode = codes[static_cast<size_t>(packet[i].merch)];
        w.m_fPriceNew = packet[i].price;
        w.m_fVolumeTotal = packet[i].volume;
        w.m_Mask = mask;
      }
      center->Pushed(list);
      PumpAll();  // the UI thread's loop between two packets
    }
  }
  long heard = 0;
  for (const auto& v : listeners) heard += v->heard;
  state.SetItemsProcessed(state.iterations() * kPushes);
  state.counters["calls_per_push"] = static_cast<double>(heard) / static_cast<double>(state.iterations() * kPushes);
  for (const auto& v : listeners) center->RemoveViewListener(v.get());
  center.reset();
  PumpAll();
}

namespace {

void BM_PushMergeAndHop(benchmark::State& state) { RunPushMergeAndHop(state); }
BENCHMARK(BM_PushMergeAndHop)->Args({0, 0})->Args({100, 50})->Args({100, kMerchs})->Unit(benchmark::kMicrosecond);

void BM_PushBaseline_CopyQuote(benchmark::State& state) {
  std::vector<std::vector<CRealtimePrice>> packets = Packets();
  std::vector<CRealtimePrice> quotes(kMerchs);
  for (int i = 0; i < kMerchs; ++i) {
    quotes[i].m_iMarketId = 1000;
    quotes[i].m_StrMerchCode = packets[0][0].m_StrMerchCode;
  }
  for (auto _ : state)
    for (const auto& packet : packets)
      for (size_t i = 0; i < packet.size(); ++i) {
        CRealtimePrice& q = quotes[i % kMerchs];
        q.m_StrMerchCode = packet[i].m_StrMerchCode;
        benchmark::DoNotOptimize(q.PartCopy(packet[i]));
      }
  state.SetItemsProcessed(state.iterations() * kPushes);
}
BENCHMARK(BM_PushBaseline_CopyQuote)->Unit(benchmark::kMicrosecond);

LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    ++*reinterpret_cast<long*>(GetWindowLongPtrW(h, 0));
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

void BM_PushBaseline_PostAndDispatch(benchmark::State& state) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &CountingProc;
  wc.lpszClassName = u"BenchHopBaseline";
  wc.cbWndExtra = sizeof(void*);
  RegisterClassW(&wc);
  HWND hWnd = CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  long count = 0;
  SetWindowLongPtrW(hWnd, 0, reinterpret_cast<LONG_PTR>(&count));
  for (auto _ : state)
    for (int p = 0; p < kPushes / kPacket; ++p) {
      for (int i = 0; i < kPacket; ++i) PostMessageW(hWnd, WM_USER + 1, static_cast<WPARAM>(i), 0);
      PumpAll();
    }
  state.SetItemsProcessed(state.iterations() * kPushes);
  DestroyWindow(hWnd);
}
BENCHMARK(BM_PushBaseline_PostAndDispatch)->Unit(benchmark::kMicrosecond);

CMerchKLineNode MinuteBars(int64_t first, int count, float price) {
  CMerchKLineNode node;
  node.m_iMarketId = 1000;
  node.m_StrMerchCode = u"700000";
  node.m_eKLineTypeBase = EKTBMinute;
  node.m_KLines.SetSize(count);
  for (int i = 0; i < count; ++i) {
    CKLine& b = node.m_KLines[i];
    b.m_TimeCurrent = CGmtTime(first + 60 * static_cast<int64_t>(i));
    b.m_fPriceOpen = b.m_fPriceClose = b.m_fPriceAvg = b.m_fPriceHigh = b.m_fPriceLow = price + (i % 13) * 0.01f;
    b.m_fVolume = 100.f;
  }
  return node;
}

constexpr int64_t kFirstMinute = 1704067200;  // 2024-01-01

// The newest 10,000 bars answered again (the usual refresh of a chart).
// range(1): 1 when the block comes as the decoder marks it, 0 when unmarked.
void BM_KLineMerge10kInto100k(benchmark::State& state) {
  Folder folder;
  auto center = std::make_unique<CBenchCenter>();
  const int held = static_cast<int>(state.range(0));
  const bool decoded = state.range(1) != 0;
  CMerchKLineNode all = MinuteBars(kFirstMinute, held, 10.f);
  center->Bars(all);
  const CMerchKLineNode answer = MinuteBars(kFirstMinute + 60LL * (held - kNew), kNew, 11.f);
  CMerchKLineNode block;
  for (auto _ : state) {
    state.PauseTiming();  // a new answer, as the engine decodes it
    block.m_iMarketId = answer.m_iMarketId;
    block.m_StrMerchCode = answer.m_StrMerchCode;
    block.m_eKLineTypeBase = answer.m_eKLineTypeBase;
    block.m_KLines.Copy(answer.m_KLines);
    if (decoded && !block.CheckAndMarkBars()) state.SkipWithError("faulty block");
    state.ResumeTiming();
    center->Bars(block);
  }
  long index = 0;
  CMerchKLineNode* node = nullptr;
  center->At(0)->FindMerchKLineNode(EKTBMinute, index, node);
  state.counters["bars_held"] = node ? static_cast<double>(node->m_KLines.GetSize()) : 0;
  center.reset();
  PumpAll();
}
BENCHMARK(BM_KLineMerge10kInto100k)
    ->ArgNames({"held", "decoded"})
    ->ArgsProduct({{kStored, 10 * kStored}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

void BM_KLineBaseline_CopyNewBars(benchmark::State& state) {
  const CMerchKLineNode block = MinuteBars(kFirstMinute, kNew, 11.f);
  CArray<CKLine> to;
  for (auto _ : state) {
    to.Copy(block.m_KLines);
    benchmark::DoNotOptimize(to.GetData());
  }
}
BENCHMARK(BM_KLineBaseline_CopyNewBars)->Unit(benchmark::kMicrosecond);

void BM_KLineBaseline_CopyAllBars(benchmark::State& state) {
  const CMerchKLineNode all = MinuteBars(kFirstMinute, kStored, 11.f);
  CArray<CKLine> to;
  for (auto _ : state) {
    to.Copy(all.m_KLines);
    benchmark::DoNotOptimize(to.GetData());
  }
}
BENCHMARK(BM_KLineBaseline_CopyAllBars)->Unit(benchmark::kMicrosecond);

}  // namespace
