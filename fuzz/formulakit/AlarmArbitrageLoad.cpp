// An Arbitrage.xml or alarms.xml of any bytes: reading it never fails hard,
// keeps what was held when it refuses the file, and whatever the alarm
// centre read is written and read back to the same alarms, which write the
// same file again.
#include "FuzzReach.h"
#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "CodePage.h"
#include "FuzzInput.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string FileBytes(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_alarm_arbitrage_" + std::to_string(getpid()) + ".xml";
  static const std::string again = "/tmp/fuzz_alarm_arbitrage_" + std::to_string(getpid()) + "_again.xml";
  static const std::string third = "/tmp/fuzz_alarm_arbitrage_" + std::to_string(getpid()) + "_third.xml";
  if (!WriteInputFile(path, data, size)) return 0;
  const CString file = qtstr::FromUtf8(path), fileAgain = qtstr::FromUtf8(again);

  CArbitrageManage* mgr = CArbitrageManage::Instance();
  mgr->Initialize(nullptr, nullptr);
  mgr->LoadArbitrageFile(file);
  std::vector<CArbitrage> held;
  mgr->GetArbitrageDatas(held);
  if (!held.empty()) std::abort();  // without merchs no model can be read
  CArbitrageManage::DelInstance();

  CAlarmCenterNew centre(nullptr);
  if (centre.FromXml(file)) {
    FuzzReached();
    if (!centre.ToXml(fileAgain)) std::abort();
    CAlarmCenterNew back(nullptr);
    if (!back.FromXml(fileAgain) || back.GetFormularMap().size() != centre.GetFormularMap().size() ||
        back.GetAlarmFlag() != centre.GetAlarmFlag() || back.GetAlarmtType() != centre.GetAlarmtType() ||
        back.GetPromptFlag() != centre.GetPromptFlag())
      std::abort();
    if (!back.ToXml(qtstr::FromUtf8(third)) || FileBytes(third) != FileBytes(again)) std::abort();
    std::remove(again.c_str());
    std::remove(third.c_str());
  } else if (!centre.GetFormularMap().empty() || centre.GetAlarmFlag() != 0) {
    std::abort();  // a refused file changes nothing
  }
  std::remove(path.c_str());
  return 0;
}
