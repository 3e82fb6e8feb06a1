// The background calculators as the main frame reaches them: term_monitor
// installs the hooks when it loads. MarketsReady runs on every markets
// synchronisation, Stop at log-out and when the frame goes, Timer for the
// frame's timer 30000 and Command for commands the frame does not know
// (true when taken). UI thread only.
#pragma once

#include "WinDef.h"

struct T_MonitorHooks {
  void (*pfnMarketsReady)(HWND hFrame) = nullptr;
  void (*pfnStop)() = nullptr;
  void (*pfnTimer)(UINT_PTR nId) = nullptr;
  bool (*pfnCommand)(HWND hFrame, UINT nId) = nullptr;
};
void SetMonitorHooks(const T_MonitorHooks& Hooks);
const T_MonitorHooks& GetMonitorHooks();
