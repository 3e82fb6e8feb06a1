// grid_head.xml from outside: the reader never fails unsafely, and every
// report type it leaves holds known, unrepeated columns.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzReach.h"
#include "ReportScheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  CReportScheme* scheme = CReportScheme::Instance();
  scheme->ResetToDefaults();
  if (scheme->LoadFromBytes(std::string(reinterpret_cast<const char*>(data), size))) FuzzReached();
  for (int t = 0; t < CReportScheme::kReportTypeCount; ++t) {
    CHeadInfoArray heads;
    int fixed = -1;
    scheme->GetReportHeadInfoList(t, heads, fixed);
    if (fixed < 0 || fixed > heads.GetSize()) std::abort();
    std::set<int> kinds;
    for (const T_HeadInfo& h : heads) {
      if (h.m_eReportHeader < 0 || h.m_eReportHeader >= ERHCount || !kinds.insert(h.m_eReportHeader).second ||
          scheme->GetReportHeaderEType(h.m_StrHeadName) != h.m_eReportHeader || h.m_iHeadWidth < 0)
        std::abort();
    }
  }
  return 0;
}
