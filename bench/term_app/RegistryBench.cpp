// View-type registry lookups by id, XML name and class (with the IsKindOf
// walk of a class the table does not name), against a plain scan of 62 ints.
#include <benchmark/benchmark.h>

#include "IoViewPlaceholder.h"
#include "IoViewTypes.h"

namespace {
// Has a runtime class of its own, distinct from its base's, so a lookup by exact class cannot find
// it and has to go through the base.
class CBenchDerivedView : public CIoViewMainMonitoringPlaceholder {
  DECLARE_DYNCREATE(CBenchDerivedView)
};
IMPLEMENT_DYNCREATE(CBenchDerivedView, CIoViewMainMonitoringPlaceholder)

void BM_Baseline_ScanInts(benchmark::State& state) {
  // The ids are copied into a plain array first, so the timed scan touches nothing but adjacent
  // ints.
  int ids[KIoViewTypeCount];
  for (int i = 0; i < KIoViewTypeCount; ++i) ids[i] = g_aIoViewTypes[i].m_nID;
  int want = 33422;
  for (auto _ : state) {
    // Makes the compiler treat want as unknown on each pass; otherwise it could work the scan out
    // once and reuse the answer.
    benchmark::DoNotOptimize(want);
    int found = -1;
    for (int i = 0; i < KIoViewTypeCount; ++i)
      if (ids[i] == want) {
        found = i;
        break;
      }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_Baseline_ScanInts);

void BM_FindById_LastRow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindIoViewTypeInfoById(33422));
}
BENCHMARK(BM_FindById_LastRow);

void BM_FindByXmlName_LastRow(benchmark::State& state) {
  // Built outside the loop, so the lookup is timed without the cost of making the string.
  CString name = u"IoViewMainMonitoring";
  for (auto _ : state) benchmark::DoNotOptimize(FindIoViewTypeInfoByXmlName(name));
}
BENCHMARK(BM_FindByXmlName_LastRow);

void BM_GetInfo_ExactClass(benchmark::State& state) {
  CIoViewMainMonitoringPlaceholder view;
  for (auto _ : state) benchmark::DoNotOptimize(GetIoViewTypeInfo(&view));
}
BENCHMARK(BM_GetInfo_ExactClass);

// Differs from BM_GetInfo_ExactClass only in the view's class, so the gap between the two is the
// cost of the walk.
void BM_GetInfo_IsKindOfWalk(benchmark::State& state) {
  CBenchDerivedView view;
  for (auto _ : state) benchmark::DoNotOptimize(GetIoViewTypeInfo(&view));
}
BENCHMARK(BM_GetInfo_IsKindOfWalk);
}  // namespace
