// An Arbitrage.xml or alarms.xml of any bytes: reading it never fails hard,
// keeps what was held when it refuses the file, and whatever the alarm
// centre read is written and read back to the same alarms, which write the
// same file again.
#include "FuzzReach.h"
#include "AlarmCenterNew.h"
#include "Arbitrage.h"
#include "CodePage.h"
#include "FuzzInput.h"
#include "FuzzWorld.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (FuzzFolder() / "input.xml").string();
  static const std::string again = (FuzzFolder() / "again.xml").string();
  static const std::string third = (FuzzFolder() / "third.xml").string();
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
    if (!back.ToXml(qtstr::FromUtf8(third)) || FuzzFileBytes(third) != FuzzFileBytes(again)) std::abort();
    std::remove(again.c_str());
    std::remove(third.c_str());
  } else if (!centre.GetFormularMap().empty() || centre.GetAlarmFlag() != 0) {
    std::abort();  // a refused file changes nothing
  }
  std::remove(path.c_str());
  return 0;
}
