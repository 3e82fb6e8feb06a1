// The frame's timers: one branch per timer id.
#include <ctime>

#include "AbsCenterManager.h"
#include "AbsNewsManager.h"
#include "MainFrameHelpers.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "MmiReqPlugIn.h"
#include "OptimizeServer.h"
#include "QintorDoc.h"
#include "ServiceDispose.h"
#include "SignonGate.h"
#include "SignonGateHelper.h"
#include "MainFrmTimerIds.h"
#include "RecorderNames.h"
#include "MonitorHooks.h"

namespace {
constexpr UINT_PTR kRecorderTimer = 1000;
constexpr UINT_PTR kOptimiserTimer = 61215891;
constexpr UINT_PTR kNewsCheckTimer = 123457;

auth::iSignonGate* SignonGate() {
  CQintorDoc* doc = GetAppDocument();
  CSignonGateHelper* helper = doc ? doc->m_pSignonHelper : nullptr;
  return helper ? helper->GetInterface() : nullptr;
}
}  // namespace

void CMainFrame::SetFrameTimer(UINT_PTR nId, UINT nPeriod) {
  if (m_hWnd) SetTimer(nId, nPeriod, nullptr);
}

void CMainFrame::ConnectNewsServer() {
  m_nNewsCheckTicks = 0;
  SetFrameTimer(kNewsCheckTimer, 5000);
}

void CMainFrame::OnTimerTick(UINT_PTR nIDEvent) {
  CQintorDoc* doc = GetDocument();
  CAbsCenterManager* center = GetCenterManager();
  switch (nIDEvent) {
    case kRecorderTimer:
      if (m_pRecorder && GetRecorderHooks().pfnTimer) GetRecorderHooks().pfnTimer(m_pRecorder, nIDEvent);
      return;
    case kMarketDataTimer:
      if (auto timer = GetMonitorHooks().pfnTimer) timer(nIDEvent);
      return;
    case kOptimiserTimer: COptimizeServer::Instance()->OnMyTimer(nIDEvent); return;
    case kNewsCheckTimer: {
      ++m_nNewsCheckTicks;
      bool connected = false;
      if (doc && doc->m_pThirdObject) {
        CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*> list;
        doc->m_pThirdObject->GetNewsCommunicationList(list);
        for (INT_PTR i = 0; i < list.GetSize() && !connected; ++i) {
          if (!list[i]) continue;
          long on = 0, port = 0;
          unsigned long seconds = 0;
          CString address;
          list[i]->GetNewsServerSummary(on, address, port, seconds);
          T_NewsServerState state{};
          list[i]->GetNewsServerState(state);
          connected = on != 0;
        }
      }
      if (connected) {
        m_nNewsCheckTicks = 0;
        KillTimer(kNewsCheckTimer);
        LgPromptBox(u"连接资讯服务器成功!", 0);
        return;
      }
      const unsigned before = static_cast<unsigned>(m_nNewsCheckTicks);
      ++m_nNewsCheckTicks;
      if (before >= 360) {
        m_nNewsCheckTicks = 0;
        KillTimer(kNewsCheckTimer);
        LgPromptBox(u"连接资讯服务器超时！", 0);
      }
      return;
    }
    case kBackUpdateTimer: {
      KillTimer(kBackUpdateTimer);
      std::vector<std::u16string> tokens;
      const CString line = GetOwnCommandLine();
      SplitCommandLine(line.GetString(), tokens);
      for (const std::u16string& t : tokens) {
        if (t.empty()) continue;
        if (CString(t.c_str()).Left(7).CompareNoCase(u"Update=") != 0) continue;
        StartNamedProgram(u"patcher.exe", {u"BackMode"});
        break;
      }
      return;
    }
    case kMarketStateTimer:
      if (center) {
        CMmiReqDapanState req;
        center->RequestViewData(&req, -1, 0);
        KillTimer(kMarketStateTimer);
      }
      return;
    case kTimedMsgTimer:
      if (auth::iSignonGate* gate = SignonGate()) {
        ++m_nTimedMsgTicks;
        if (m_nTimedMsgTicks == 1 || m_nTimedMsgTicks == 15) {
          CString text;
          text.Format(u"%d", m_nTimedMsgTicks);
          gate->QueryTimingMsg(text.GetString());
        }
        if (m_nTimedMsgTicks == 30) KillTimer(kTimedMsgTimer);
      }
      return;
    case kUsageTimer: UploadUserActions(); return;
    case kSessionTimer:
      if (doc)
        if (auth::iSignonGate* gate = SignonGate()) gate->CheckSession();
      return;
    case kClockTimer: {
      m_strClock = MarketClockText(doc ? center : nullptr);
      if (m_wndStatusBar.m_hWnd) m_wndStatusBar.SetPaneText(3, m_strClock);
      return;
    }
    default: return;
  }
}

bool CMainFrame::UploadUserActions() {
  auth::iSignonGate* gate = SignonGate();
  if (m_userActions.empty() || !gate) return false;
  std::vector<T_UsageRecord> records;
  for (const T_UserActionRecord& r : m_userActions) {
    T_UsageRecord u;
    u.funname = std::u16string(r.m_StrText.GetString());
    u.producttype = r.m_iKind;
    u.viewcnt = r.m_iCount;
    records.push_back(u);
  }
  gate->SaveUserRecord(records);
  m_userActions.clear();
  return true;
}
