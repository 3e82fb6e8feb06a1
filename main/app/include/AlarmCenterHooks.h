// The document's alarm centre as the status bar reaches it: term_bars installs
// the hooks when it loads. Installed runs once the centre is made and has read
// its alarms, Removing just before it is deleted. UI thread only.
#pragma once

class CAlarmCenterNew;

struct T_AlarmCenterHooks {
  void (*pfnInstalled)(CAlarmCenterNew* pAlarmCenter) = nullptr;
  void (*pfnRemoving)(CAlarmCenterNew* pAlarmCenter) = nullptr;
};
void SetAlarmCenterHooks(const T_AlarmCenterHooks& Hooks);
const T_AlarmCenterHooks& GetAlarmCenterHooks();
