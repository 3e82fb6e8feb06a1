// chouMaParam.xml of any bytes: the read set keeps every value in its range
// (NaN and infinities included), the period lists sorted and distinct, and
// what the read took is written and read back as the same set.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ChouMaParamFile.h"
#include "FuzzInput.h"
#include "FuzzReach.h"
#include "FuzzWorld.h"

namespace {

bool SameChouMaParam(const T_ChouMaParam& a, const T_ChouMaParam& b) {
  return a.fDecay == b.fDecay && a.iAlgorithm == b.iAlgorithm && a.fDefaultTurnover == b.fDefaultTurnover &&
         a.iFourth == b.iFourth && a.aFarPeriods == b.aFarPeriods && a.aNearPeriods == b.aNearPeriods;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(4) << 20)) return 0;
  static const std::string file = (FuzzFolder() / "chouMaParam.xml").string();
  static const std::string saved = (FuzzFolder() / "saved.xml").string();
  if (!WriteInputFile(file, data, size)) return 0;
  T_ChouMaParam p;
  if (LoadChouMaParam(file, p)) FuzzReached();
  if (!(p.fDecay >= 0.1f && p.fDecay <= 10.f) || !(p.fDefaultTurnover >= 0.f && p.fDefaultTurnover <= 0.999f) ||
      p.iAlgorithm < 0 || p.iAlgorithm > 1 || p.iFourth < 400 || p.iFourth > 800)
    std::abort();
  for (const auto* periods : {&p.aFarPeriods, &p.aNearPeriods})
    if (!std::is_sorted(periods->begin(), periods->end()) ||
        std::adjacent_find(periods->begin(), periods->end()) != periods->end())
      std::abort();
  // written and read again over a set that differs in every field: the same set
  if (!SaveChouMaParam(saved, p)) std::abort();
  T_ChouMaParam back;
  back.fDecay = p.fDecay == 2.5f ? 3.5f : 2.5f;
  back.iAlgorithm = 1 - p.iAlgorithm;
  back.fDefaultTurnover = p.fDefaultTurnover == 0.5f ? 0.25f : 0.5f;
  back.iFourth = p.iFourth == 400 ? 800 : 400;
  back.aFarPeriods = {p.aFarPeriods == std::vector<int32_t>{7} ? 9 : 7};
  back.aNearPeriods = {p.aNearPeriods == std::vector<int32_t>{7} ? 9 : 7};
  if (!LoadChouMaParam(saved, back) || !SameChouMaParam(back, p)) std::abort();
  std::remove(file.c_str());
  std::remove(saved.c_str());
  // the copies a refusal kept aside
  std::error_code ec;
  for (std::filesystem::directory_iterator it(FuzzFolder(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("chouMaParam.xml.bad", 0) == 0) std::filesystem::remove(it->path(), ec);
  return 0;
}
