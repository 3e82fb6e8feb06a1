// The alarm windows as the frame, the status bar and the views reach them:
// term_alarm installs the hooks when it loads. UI thread only.
#pragma once

#include "AfxString.h"

class CGmtTime;
class CMerch;

struct T_AlarmWindowHooks {
  // The status bar's alarm entry: the pop-up made on first use, then toggled.
  void (*pfnToggleAlarmWindow)() = nullptr;
  // The pop-up's switches read again from the alarm centre.
  void (*pfnRefreshAlarmFlags)() = nullptr;
  // A view's "设置条件预警" for its one selected merch.
  void (*pfnEditMerchAlarm)(CMerch* pMerch) = nullptr;
  // A monitor's alert put into the pop-up's list.
  void (*pfnAddMonitorAlarm)(CMerch* pMerch, const CGmtTime& Time, const float* pPrice, const float* pVolume,
                             const CString& StrText) = nullptr;
};
void SetAlarmWindowHooks(const T_AlarmWindowHooks& Hooks);
const T_AlarmWindowHooks& GetAlarmWindowHooks();
