// chouMaParam.xml of any bytes: the read set keeps every value in its range
// (NaN and infinities included), the period lists sorted and distinct.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ChouMaParamFile.h"
#include "FuzzInput.h"
#include "FuzzReach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(4) << 20)) return 0;
  static const std::string file = "/tmp/fuzz_choumaparam_" + std::to_string(::getpid()) + ".xml";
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
  std::remove(file.c_str());
  return 0;
}
