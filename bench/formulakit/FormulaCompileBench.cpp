// Compiling the shipped system formulas (formulas a second), beside a pass
// that only lower-cases and copies the same texts, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BenchSource.h"
#include "FormularCompute.h"
#include "IndexContentXml.h"

namespace {

// Holds its own copies of the text, parameter names and defaults, because the store they come from
// is destroyed once loading ends.
struct Shipped {
  CString text;
  std::vector<std::pair<CString, float>> params;
};

// The static is filled on the first call, which both benchmarks make before their timed loops, so
// reading the XML is never measured.
const std::vector<Shipped>& Formulas() {
  static const std::vector<Shipped> v = [] {
    std::vector<Shipped> out;
    const std::filesystem::path p = BenchSourceFile("maker/formulakit/data/sys_index.xml");
    CIndexContentXml store;
    store.Load(p.string().c_str(), false);
    for (const auto& [name, entry] : store.GetNameMap()) {
      Shipped s;
      s.text = entry.m_pContent->m_StrFormular;
      s.text.MakeLower();
      for (int i = 0; i < entry.m_pContent->m_iParamNum; ++i)
        s.params.emplace_back(entry.m_pContent->m_aParams[i].m_StrName, entry.m_pContent->m_aParams[i].m_fDefault);
      out.push_back(std::move(s));
    }
    return out;
  }();
  return v;
}

void BM_CompileShipped(benchmark::State& state) {
  const auto& all = Formulas();
  // After SkipWithError the timed loop below runs no iterations.
  if (all.empty()) state.SkipWithError("no shipped formulas found");
  for (auto _ : state) {
    for (const Shipped& s : all) {
      // A new object per formula, with parameters added before Devide, so construction and AddPara
      // count towards the measured time.
      CFormularCompute c(0, 0, nullptr, s.text);
      for (const auto& [name, value] : s.params) c.AddPara(name, value);
      benchmark::DoNotOptimize(c.Devide());
    }
  }
  // Items are formulas, not passes: 10 iterations over 200 formulas report 2,000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(BM_CompileShipped);

// Baseline: the same texts copied and lower-cased.
void BM_CopyTexts(benchmark::State& state) {
  const auto& all = Formulas();
  for (auto _ : state) {
    for (const Shipped& s : all) {
      // MakeLower changes the string in place, so it works on a copy and leaves the shared list
      // untouched.
      CString t = s.text;
      t.MakeLower();
      benchmark::DoNotOptimize(t.GetLength());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(BM_CopyTexts);

}  // namespace
