// The background calculators as the main frame reaches them: term_monitor
// installs the hooks when it loads. MarketsReady runs on every markets
// synchronisation, Stop at log-out and when the frame goes, Timer for the
// frame's timer 30000 and Command for commands the frame does not know
// (true when taken), MakeImmediateMonitoring for command 2321. UI thread only.
#pragma once

#include "WinDef.h"

class CMerch;
class CWnd;

struct T_MonitorHooks {
  void (*pfnMarketsReady)(HWND hFrame) = nullptr;
  void (*pfnStop)() = nullptr;
  void (*pfnTimer)(UINT_PTR nId) = nullptr;
  bool (*pfnCommand)(HWND hFrame, UINT nId) = nullptr;
  // The immediate-monitoring window (command 2321), made on first use; the
  // frame keeps and deletes it. Null: the command shows nothing.
  CWnd* (*pfnMakeImmediateMonitoring)(CWnd* pFrame) = nullptr;
  // The detail window of GetDetailInfoDlg, made on first use; the frame keeps
  // and deletes it.
  CWnd* (*pfnMakeDetailInfo)(CWnd* pFrame) = nullptr;
  // The frame's detail window moved to a screen rectangle, shown, centred and
  // showing a merch in the view of a mode (0 ticks, 1 minute price, 2 volume
  // by price); false when there is none.
  bool (*pfnShowMerchDetail)(int iMode, CMerch* pMerch, const RECT& rcScreen) = nullptr;
};
void SetMonitorHooks(const T_MonitorHooks& Hooks);
const T_MonitorHooks& GetMonitorHooks();
