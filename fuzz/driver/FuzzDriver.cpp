// Runs a fuzz target without libFuzzer: `program <target> <corpus>...` runs
// every seed of the corpus folders (or files) given, then QTERM_FUZZ_RUNS
// deterministic mutations of them (bit flips, byte changes, truncations,
// insertions, splices). The target is one of the program's table (FuzzTargets.h).
// QTERM_FUZZ_SLOWEST=N prints the N slowest inputs' times at the end and, with
// QTERM_FUZZ_SLOW_DIR set, writes them there (for finding what a run spends).
// QTERM_FUZZ_LAST=FILE writes each input there before it runs, so a crash
// leaves the input that made it.
// The run fails when no seed reaches the target's reader (FuzzReach.h).
#include "FuzzReach.h"
#include "FuzzTargets.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

int (*g_target)(const uint8_t* data, size_t size) = nullptr;

struct Timed {
  double seconds;
  long index;  // the mutation's number, or -2 - n for seed n
  std::vector<uint8_t> input;
};

size_t g_keepSlowest = 0;
std::vector<Timed> g_slowest;  // the slowest, slowest first

void Run(const std::vector<uint8_t>& in, long index) {
  static const char* last = std::getenv("QTERM_FUZZ_LAST");
  if (last) std::ofstream(last, std::ios::binary).write(reinterpret_cast<const char*>(in.data()), in.size());
  // a copy of exactly the input's size, so reads past the end are caught by ASan
  std::vector<uint8_t> buf(in);
  const auto start = std::chrono::steady_clock::now();
  g_target(buf.empty() ? nullptr : buf.data(), buf.size());
  if (!g_keepSlowest) return;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (g_slowest.size() == g_keepSlowest && s <= g_slowest.back().seconds) return;
  auto at = std::find_if(g_slowest.begin(), g_slowest.end(), [s](const Timed& t) { return t.seconds < s; });
  g_slowest.insert(at, Timed{s, index, in});
  if (g_slowest.size() > g_keepSlowest) g_slowest.pop_back();
}

void ReportSlowest() {
  const char* dir = std::getenv("QTERM_FUZZ_SLOW_DIR");
  for (size_t i = 0; i < g_slowest.size(); ++i) {
    const Timed& t = g_slowest[i];
    std::printf("slow: %.6f s, %s %ld, %zu bytes\n", t.seconds, t.index < 0 ? "seed" : "mutation",
                t.index < 0 ? -2 - t.index : t.index, t.input.size());
    if (dir) {
      std::ofstream out(std::filesystem::path(dir) / ("slow-" + std::to_string(i)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(t.input.data()), static_cast<std::streamsize>(t.input.size()));
    }
  }
}

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, const std::vector<uint8_t>& other, std::mt19937& rng) {
  std::vector<uint8_t> v = seed;
  int steps = 1 + static_cast<int>(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    switch (rng() % 7) {
      case 0:
        if (!v.empty()) v[rng() % v.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!v.empty()) v[rng() % v.size()] = static_cast<uint8_t>(rng());
        break;
      case 2:
        if (!v.empty()) v.resize(rng() % v.size());
        break;
      case 3: {
        size_t at = v.empty() ? 0 : rng() % (v.size() + 1);
        size_t n = 1 + rng() % 16;
        std::vector<uint8_t> ins(n);
        for (auto& b : ins) b = static_cast<uint8_t>(rng());
        v.insert(v.begin() + static_cast<long>(at), ins.begin(), ins.end());
        break;
      }
      case 4:  // interesting values
        if (v.size() >= 4) {
          static const uint32_t vals[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
          uint32_t x = vals[rng() % (sizeof(vals) / sizeof(vals[0]))];
          size_t at = rng() % (v.size() - 3);
          for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
        }
        break;
      case 5:
        if (!other.empty()) {
          size_t cut = v.empty() ? 0 : rng() % v.size();
          size_t from = rng() % other.size();
          v.resize(cut);
          v.insert(v.end(), other.begin() + static_cast<long>(from), other.end());
        }
        break;
      default:
        if (v.size() > 1) {
          size_t a = rng() % v.size(), b = rng() % v.size();
          std::swap(v[a], v[b]);
        }
        break;
    }
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  for (const FuzzTarget* t = kFuzzTargets; argc > 1 && t->name; ++t)
    if (std::strcmp(t->name, argv[1]) == 0) g_target = t->run;
  if (!g_target) {
    std::fprintf(stderr, "usage: %s <target> <corpus>...; targets:", argv[0]);
    for (const FuzzTarget* t = kFuzzTargets; t->name; ++t) std::fprintf(stderr, " %s", t->name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<std::vector<uint8_t>> seeds;
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(p)) {
      for (auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (std::filesystem::exists(p)) {
      files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  if (seeds.empty()) seeds.emplace_back();
  if (const char* k = std::getenv("QTERM_FUZZ_SLOWEST")) g_keepSlowest = static_cast<size_t>(std::atol(k));
  for (size_t i = 0; i < seeds.size(); ++i) Run(seeds[i], -2 - static_cast<long>(i));
  const long reached = FuzzReachedCount();
  if (reached == 0) {
    std::fprintf(stderr, "fuzz: no seed of %zu reached the reader\n", seeds.size());
    return 1;
  }

  long runs = 20000;
  if (const char* r = std::getenv("QTERM_FUZZ_RUNS")) runs = std::atol(r);
  std::mt19937 rng(12345);
  for (long i = 0; i < runs; ++i) {
    const auto& a = seeds[rng() % seeds.size()];
    const auto& b = seeds[rng() % seeds.size()];
    Run(Mutate(a, b, rng), i);
  }
  ReportSlowest();
  std::printf("fuzz: %zu seeds, %ld mutations, no crash; the reader took input %ld times in the seeds, %ld in the "
              "mutations\n",
              seeds.size(), runs, reached, FuzzReachedCount() - reached);
  return 0;
}
