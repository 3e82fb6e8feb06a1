// The offline store's costs, each beside a baseline in the same run:
// - realtime prices of 50 merchs at 2,000 a second through the writer
//   thread: the cost of a push (the queue lock's hold) beside copying a
//   price, the wait of a reader on the realtime lock while the writer saves,
//   and the bytes written per second;
// - merging 100,000 new minute bars into a stored series of 1,000,000
//   (in memory, and with the file rewritten) beside copying the same bytes;
// - loading a 1,000,000-bar file beside reading the file raw.
#include "FileSystem.h"
#include "OfflineDataManager.h"
#include "OfflineFiles.h"
#include "OfflineMerge.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace offlinestore;

namespace {

const int KStored = 1000000, KNew = 100000, KMerchs = 50, KPricesPerSecond = 2000;
const int64_t KStart = 946857600;  // 2000-01-03

// A fresh folder as the program folder for the whole run.
struct Folder {
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qterm-bench.XXXXXX").string();
    path = mkdtemp(tmpl.data());
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~Folder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, previous;
};
Folder& TheFolder() {
  static Folder f;
  return f;
}

CArray<CKLine> MinuteBars(int64_t first, int count, float price) {
  CArray<CKLine> a;
  a.SetSize(count);
  for (int i = 0; i < count; ++i) {
    CKLine& b = a[i];
    b.m_TimeCurrent = CGmtTime(first + 60 * (int64_t)i);
    b.m_fPriceOpen = b.m_fPriceClose = b.m_fPriceAvg = b.m_fPriceHigh = b.m_fPriceLow = price + (i % 13) * 0.01f;
    b.m_fVolume = 100.f;
  }
  return a;
}

const CArray<CKLine>& Stored() {
  static CArray<CKLine> bars = MinuteBars(KStart, KStored, 10.f);
  return bars;
}

uint64_t BytesWrittenByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

CRealtimePrice PriceOf(int merch, int n) {
  CRealtimePrice p;
  p.m_iMarketId = 1;
  p.m_StrMerchCode.Format(u"6%05d", merch);
  p.m_fPriceNew = 10.f + n * 0.01f;
  p.m_fVolumeTotal = (float)n;
  return p;
}

// The queue keeps its memory from pass to pass, so the manager lives across
// the benchmark's runs: the first run's page faults are not the steady state.
COfflineDataManager& PushManager() {
  static COfflineDataManager* manager = [] {
    TheFolder();
    auto* m = new COfflineDataManager;
    m->Construct();
    return m;
  }();
  return *manager;
}

void BM_RealtimePush(benchmark::State& state) {
  COfflineDataManager& manager = PushManager();
  int n = 0;
  for (auto _ : state) manager.WriteOfflineRealtimePrice(PriceOf(n % KMerchs, n)), ++n;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealtimePush);

void BM_RealtimePushBaseline_CopyPrice(benchmark::State& state) {
  static std::vector<CRealtimePrice> queue;
  int n = 0;
  for (auto _ : state) {
    queue.push_back(PriceOf(n % KMerchs, n));
    if (++n % 4096 == 0) queue.clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealtimePushBaseline_CopyPrice);

// One iteration is one second of traffic: 2,000 prices in 10 bursts, 100 ms
// apart, while a reader reads prices; counters: bytes written per second, the
// mean cost of a push at that rate, and the reader's mean and worst wait.
void BM_RealtimeSecondThroughWriter(benchmark::State& state) {
  TheFolder();
  COfflineDataManager manager;
  manager.Construct();
  int n = 0;
  double bytes = 0, seconds = 0, readWait = 0, readWorst = 0, reads = 0, pushTime = 0, pushes = 0;
  for (auto _ : state) {
    const uint64_t before = BytesWrittenByProcess();
    const auto start = std::chrono::steady_clock::now();
    for (int burst = 0; burst < 10; ++burst) {
      std::vector<CRealtimePrice> burstPrices;
      for (int i = 0; i < KPricesPerSecond / 10; ++i, ++n) burstPrices.push_back(PriceOf(n % KMerchs, n));
      const auto p0 = std::chrono::steady_clock::now();
      for (const CRealtimePrice& p : burstPrices) manager.WriteOfflineRealtimePrice(p);
      pushTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - p0).count();
      pushes += (double)burstPrices.size();
      const auto until = start + std::chrono::milliseconds(100 * (burst + 1));
      while (std::chrono::steady_clock::now() < until) {
        CRealtimePrice p;
        const auto r0 = std::chrono::steady_clock::now();
        manager.ReadOfflineRealtimePrice(1, PriceOf(n % KMerchs, 0).m_StrMerchCode, p);
        const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
        readWait += w;
        readWorst = std::max(readWorst, w);
        ++reads;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bytes += (double)(BytesWrittenByProcess() - before);
  }
  state.counters["bytes_written_per_s"] = bytes / seconds;
  state.counters["read_wait_mean_us"] = reads ? readWait / reads * 1e6 : 0;
  state.counters["read_wait_worst_us"] = readWorst * 1e6;
  state.counters["push_mean_us"] = pushes ? pushTime / pushes * 1e6 : 0;
}
BENCHMARK(BM_RealtimeSecondThroughWriter)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Appending 100,000 new bars after 1,000,000 stored ones.
void BM_MergeAppend(benchmark::State& state) {
  const CArray<CKLine> block = MinuteBars(KStart + 60LL * KStored, KNew, 11.f);
  for (auto _ : state) {
    state.PauseTiming();
    CArray<CKLine> series(Stored());
    state.ResumeTiming();
    MergeKLines(series, block, EKTBMinute, EOKTIndexData, nullptr);
    benchmark::DoNotOptimize(series.GetData());
  }
  state.SetItemsProcessed(state.iterations() * KNew);
  state.SetBytesProcessed(state.iterations() * (int64_t)(KStored + KNew) * 48);
}
BENCHMARK(BM_MergeAppend)->Unit(benchmark::kMillisecond);

// 100,000 new bars replacing stored ones in the middle.
void BM_MergeOverlap(benchmark::State& state) {
  const CArray<CKLine> block = MinuteBars(KStart + 60LL * (KStored / 2), KNew, 11.f);
  for (auto _ : state) {
    state.PauseTiming();
    CArray<CKLine> series(Stored());
    state.ResumeTiming();
    MergeKLines(series, block, EKTBMinute, EOKTIndexData, nullptr);
    benchmark::DoNotOptimize(series.GetData());
  }
  state.SetItemsProcessed(state.iterations() * KNew);
  state.SetBytesProcessed(state.iterations() * (int64_t)KStored * 48);
}
BENCHMARK(BM_MergeOverlap)->Unit(benchmark::kMillisecond);

void BM_MergeBaseline_CopyBytes(benchmark::State& state) {
  const CArray<CKLine> block = MinuteBars(KStart + 60LL * KStored, KNew, 11.f);
  for (auto _ : state) {
    // into fresh memory, as a merge must
    std::unique_ptr<char[]> out(new char[(size_t)(KStored + KNew) * 48]);
    std::memcpy(out.get(), Stored().GetData(), (size_t)KStored * 48);
    std::memcpy(out.get() + (size_t)KStored * 48, block.GetData(), (size_t)KNew * 48);
    benchmark::DoNotOptimize(out.get());
  }
  state.SetItemsProcessed(state.iterations() * KNew);
  state.SetBytesProcessed(state.iterations() * (int64_t)(KStored + KNew) * 48);
}
BENCHMARK(BM_MergeBaseline_CopyBytes)->Unit(benchmark::kMillisecond);

// Through the manager: merge and rewrite of the 1,000,000-bar file.
void BM_WriteOfflineKLinesWithSave(benchmark::State& state) {
  TheFolder();
  COfflineDataManager manager;
  manager.Construct();
  manager.WriteOfflineKLines(1, u"600000", EKTBMinute, EOKTIndexData, Stored());
  float price = 11.f;
  for (auto _ : state) {
    manager.WriteOfflineKLines(1, u"600000", EKTBMinute, EOKTIndexData,
                               MinuteBars(KStart + 60LL * (KStored - KNew), KNew, price));
    price += 1.f;
  }
  state.SetItemsProcessed(state.iterations() * KNew);
  state.SetBytesProcessed(state.iterations() * (int64_t)KStored * 48);
}
BENCHMARK(BM_WriteOfflineKLinesWithSave)->Unit(benchmark::kMillisecond);

void BM_SaveBaseline_WriteBytes(benchmark::State& state) {
  TheFolder();
  const std::string bytes((size_t)KStored * 48, 'x');
  for (auto _ : state) qtsys::WriteFileAtomically("raw.bin", bytes);
  state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}
BENCHMARK(BM_SaveBaseline_WriteBytes)->Unit(benchmark::kMillisecond);

const CString& MillionBarFile() {
  static const CString path = [] {
    TheFolder();
    const CString p = KLineFilePath(1, u"600001", EKTBMinute, EOKTIndexData);
    SaveKLineFile(p, Stored());
    return p;
  }();
  return path;
}

void BM_LoadMillionBars(benchmark::State& state) {
  const CString& path = MillionBarFile();
  for (auto _ : state) {
    CArray<CKLine> bars;
    LoadKLineFile(path, bars);
    benchmark::DoNotOptimize(bars.GetData());
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)KStored * 48);
}
BENCHMARK(BM_LoadMillionBars)->Unit(benchmark::kMillisecond);

void BM_LoadBaseline_ReadRaw(benchmark::State& state) {
  const std::string native = qtsys::NativePath(std::u16string_view(MillionBarFile().GetString()));
  for (auto _ : state) {
    std::string bytes;
    qtsys::ReadWholeFile(native, &bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)KStored * 48);
}
BENCHMARK(BM_LoadBaseline_ReadRaw)->Unit(benchmark::kMillisecond);

}  // namespace
