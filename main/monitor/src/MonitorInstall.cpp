/*
 * Connects the monitor's parts to the application through a table of hooks. A static object fills
 * the table while the program loads, before the main window exists. After that the hooks start and
 * stop the market data and the radar, pass on timers, answer two radar commands and create the
 * dialogs. The list opener and sound player are replaceable functions kept in static storage, and
 * the command handler tests them before calling.
 */
#include "MonitorInstall.h"

#include "DlgShowDetailInfo.h"
#include "IoViewMainMonitoring.h"
#include "MainFrm.h"
#include "MarketData.h"
#include "MarketRadarCalc.h"
#include "MessageCore.h"
#include "MonitorHooks.h"
#include "MessageBox.h"
#include "Sound.h"
#include "WindowManager.h"

namespace {

// A function-local static is built on first use, so a setter may run during static initialisation,
// whatever the order of the source files.
std::function<void(HWND)>& ListOpener() {
  static std::function<void(HWND)> s_fn;
  return s_fn;
}
std::function<void(const CString&)>& SoundPlayer() {
  static std::function<void(const CString&)> s_fn;
  return s_fn;
}

void MonitorMarketsReady(HWND hFrame) {
  CMarketData::Instance().Start(hFrame);
  CMarketRadarCalc::Instance().Initialize(hFrame);
}

void MonitorStop() {
  CMarketData::Instance().Stop();
  CMarketRadarCalc& radar = CMarketRadarCalc::Instance();
  // The calculation is stopped before its centre is taken away.
  radar.StopCalc();
  // the next session's data centre is taken again when it starts
  radar.SetCenter(nullptr);
}

void MonitorTimer(UINT_PTR nId) { CMarketData::Instance().OnTimer(nId); }

// True tells the caller that the command was handled, even if no sound or list opener is set.
bool MonitorCommand(HWND hFrame, UINT nId) {
  if (nId == CMarketRadarCalc::kCmdNewResults) {
    const T_MarketRadarCalcParam p = CMarketRadarCalc::Instance().GetParameter();
    if (p.m_iVoiceType == 1) MessageBeep(MB_ICONWARNING);
    if (p.m_iVoiceType == 2 && !p.m_StrVoiceFilePath.IsEmpty() && SoundPlayer()) SoundPlayer()(p.m_StrVoiceFilePath);
    // The list is requested by a posted message, so it opens after this command has returned,
    // through the branch below.
    if (p.m_bShowDlgListAlarm && hFrame) PostMessageW(hFrame, WM_COMMAND, CMarketRadarCalc::kCmdShowList, 0);
    return true;
  }
  if (nId == CMarketRadarCalc::kCmdShowList) {
    if (ListOpener()) ListOpener()(hFrame);
    return true;
  }
  return false;
}

CWnd* MakeImmediateMonitoring(CWnd* pFrame) {
  auto* dlg = new CDlgImmediateMonitoring(pFrame);
  // If the window cannot be created the object is deleted here, and the caller sees only nullptr.
  if (!dlg->CreateWindowOnce(pFrame)) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}

CWnd* MakeDetailInfo(CWnd* pFrame) {
  auto* dlg = new CDlgShowDetailInfo(pFrame);
  if (!dlg->CreateWindowOnce(pFrame)) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}

bool ShowMerchDetail(int iMode, CMerch* pMerch, const RECT& rcScreen) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  auto* dlg = frame ? dynamic_cast<CDlgShowDetailInfo*>(frame->GetDetailInfoDlg()) : nullptr;
  if (!dlg || !dlg->GetSafeHwnd()) return false;
  // CenterWindow below moves the dialog again, so what lasts of rcScreen is its size.
  dlg->MoveWindow(&rcScreen);
  dlg->ShowWindow(SW_SHOW);
  dlg->CenterWindow();
  return dlg->ShowMerchDetail(iMode, pMerch);
}

struct CMonitorInstaller {
  CMonitorInstaller() { InstallMonitorHooks(); }
};
// Its constructor installs the hooks before the program's entry point runs.
CMonitorInstaller g_monitorInstaller;

}  // namespace

void InstallMonitorHooks() {
  // The functions are matched by position, so their order must follow the members of the hook
  // structure.
  SetMonitorHooks({&MonitorMarketsReady, &MonitorStop, &MonitorTimer, &MonitorCommand, &MakeImmediateMonitoring,
                   &MakeDetailInfo, &ShowMerchDetail});
  // SND_ASYNC returns without waiting for the sound, and SND_NOSTOP lets a sound already playing
  // finish instead of cutting it off.
  SetRadarSoundPlayer([](const CString& StrFile) { ::PlaySound(StrFile, nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP); });
}
void SetRadarListOpener(std::function<void(HWND)> fn) { ListOpener() = std::move(fn); }
void SetRadarSoundPlayer(std::function<void(const CString&)> fn) { SoundPlayer() = std::move(fn); }
