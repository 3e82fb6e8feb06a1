// grid_head.xml from outside: the reader never fails unsafely, every report
// type it leaves holds known, unrepeated columns, and what it took is written
// and read back as the same columns, which write the same file again.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "FileSystem.h"
#include "FuzzReach.h"
#include "FuzzWorld.h"
#include "ReportScheme.h"

namespace {

// Every report type's columns (the user's own heads' types too), by name and width, and its fixed count.
std::string GridHeadColumns(CReportScheme& scheme) {
  std::map<int, CHeadInfoArray> all;
  scheme.GetAllReportHeadData(all);
  std::string out;
  for (const auto& [t, heads] : all) {
    CHeadInfoArray shown;
    int fixed = -1;
    scheme.GetReportHeadInfoList(t, shown, fixed);
    out += std::to_string(t) + "/" + std::to_string(fixed) + ":";
    for (const T_HeadInfo& h : shown) out += qtstr::ToUtf8(h.m_StrHeadName) + "=" + std::to_string(h.m_iHeadWidth) + ",";
    out += "\n";
  }
  // the heads' names (the user's own among them)
  CArray<CString, const CString&> names;
  scheme.GetAllHeadNames(names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) out += qtstr::ToUtf8(names[i]) + ";";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  CReportScheme* scheme = CReportScheme::Instance();
  // the scheme of a user of the process's folder, where its file is written
  static const bool constructed = (FuzzFolder(), scheme->Construct(u"gridhead.fuzz"));
  (void)constructed;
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
  const std::string columns = GridHeadColumns(*scheme);
  if (!scheme->SaveDataToXml()) std::abort();
  std::string saved, again;
  const std::string file = qtsys::NativePath(scheme->GetFilePath().GetString());
  if (!qtsys::ReadWholeFile(file, &saved)) std::abort();
  scheme->ResetToDefaults();
  if (!scheme->LoadFromBytes(saved) || GridHeadColumns(*scheme) != columns) std::abort();
  if (!scheme->SaveDataToXml() || !qtsys::ReadWholeFile(file, &again) || again != saved) std::abort();
  return 0;
}
