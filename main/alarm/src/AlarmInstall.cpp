// Loading the library gives the status bar its alarm pop-up, the frame the
// pop-up's flags after the markets are synchronised, and the views'
// command "设置条件预警" its editor, the main-force monitor its alert line
// there and its sound, and the frame its push-message pop-up.
#include "AlarmWindowHooks.h"
#include "DlgAlarmModify.h"
#include "DlgAlarmNew.h"
#include "DlgMainMontiorInfo.h"
#include "DlgPushMessage.h"
#include "QintorDoc.h"
#include "Sound.h"

namespace {

// Made (hidden) with the alarm centre, so that it lists the alarms met
// before the user first opens it.
void RefreshPopupFlags() {
  CQintorDoc* doc = GetAppDocument();
  if (CDlgAlarmNew* dlg = CDlgAlarmNew::GetFramePopup(doc && doc->m_pAlarmCenter)) dlg->RefreshAlarmFlags();
}

void AddMonitorAlarm(CMerch* pMerch, const CGmtTime& Time, const float* pPrice, const float* pVolume,
                     const CString& StrText) {
  CDlgAlarmNew* dlg = CDlgAlarmNew::GetFramePopup(true);
  if (!dlg) return;
  dlg->AddMonitorAlarm(pMerch, Time, pPrice, pVolume, StrText);
  if (!dlg->IsWindowVisible()) dlg->ShowWindow(SW_SHOW);
}

// The main-force monitor's alert line (its time in seconds).
void MonitorAlarmLine(CMerch* pMerch, const T_MMRecord& Record, float fPrice, float fValue, const CString& StrTitle) {
  AddMonitorAlarm(pMerch, CGmtTime(Record.m_iTime), &fPrice, &fValue, StrTitle);
}

void AlarmInstall() {
  T_AlarmWindowHooks hooks;
  hooks.pfnToggleAlarmWindow = &CDlgAlarmNew::ToggleFramePopup;
  hooks.pfnRefreshAlarmFlags = &RefreshPopupFlags;
  hooks.pfnEditMerchAlarm = [](CMerch* pMerch) { CDlgAlarmModify::EditMerchAlarm(pMerch); };
  hooks.pfnAddMonitorAlarm = &AddMonitorAlarm;
  SetAlarmWindowHooks(hooks);
  CMainFrame::SetPushPopupMaker(&CDlgPushMessage::Make);
  T_MainMonitorAlerts alerts;
  alerts.pfnAlarmLine = &MonitorAlarmLine;
  alerts.pfnPlaySound = [](const CString& StrFile) { ::PlaySound(StrFile, nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP); };
  SetMainMonitorAlerts(alerts);
}

const bool g_alarmInstalled = (AlarmInstall(), true);

}  // namespace

void InstallAlarmWindows() { AlarmInstall(); }
