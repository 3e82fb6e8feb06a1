// The status bar's view of the server connections, its network notices and
// the alarm balloons.
#include <algorithm>

#include "AbsCenterManager.h"
#include "Arbitrage.h"
#include "BalloonMsg.h"
#include "Language.h"
#include "Merch.h"
#include "StatusBarEx.h"

#include "AlarmWindowHooks.h"
#include "StringHelper.h"
#include "SysConfig.h"

namespace {

IBarAlarmCenter* g_barAlarmCenter = nullptr;

CString SbcText(const char16_t* key, const char16_t* def) { return CLanguage::GetInistance().TranslateText(key, def); }
}  // namespace

void SetBarAlarmCenter(IBarAlarmCenter* pCenter) { g_barAlarmCenter = pCenter; }
IBarAlarmCenter* GetBarAlarmCenter() { return g_barAlarmCenter; }

CString CStatusBarEx::FormatDuration(unsigned uiSeconds) {
  if (uiSeconds == 0) return CString();
  CString s;
  s.Format(SbcText(u"StatusBarEx_865_0", u"%i 天 %i 小时 %i 分 %i 秒"), static_cast<int>(uiSeconds / 86400),
           static_cast<int>((uiSeconds % 86400) / 3600), static_cast<int>((uiSeconds % 3600) / 60),
           static_cast<int>(uiSeconds % 60));
  return s;
}

int CStatusBarEx::GetOutageCount(int iKind) const {
  auto it = m_outages.find(iKind);
  return it == m_outages.end() ? 0 : it->second;
}

bool CStatusBarEx::IsMainMinimized() const {
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->GetSafeHwnd()) return false;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  main->GetWindowPlacement(&wp);
  return wp.showCmd == SW_SHOWMINIMIZED || wp.showCmd == SW_MINIMIZE;
}

void CStatusBarEx::CloseBalloon() { CloseAllBalloonMsg(); }

void CStatusBarEx::ShowBalloon(const CString& StrTitle, const CString& StrText, int iKind, const CRect& rcAt) {
  if (!GetSafeHwnd()) return;
  CPoint pt = rcAt.TopLeft();
  ClientToScreen(&pt);
  if (pt.x < 0 || pt.y < 0) return;
  DeliverBalloon(StrTitle, StrText, iKind, pt);
}

void CStatusBarEx::BuildConnectionText() {
  CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
  if (!frame) return;
  m_StrConnect.Empty();
  CAbsCenterManager* center = Center();
  if (!center || center->IsConnectTextOff()) return;
  CArray<CServerState, CServerState&> quotes;
  std::vector<T_NewsConnState> news;
  if (!ReadConnections(center, quotes, news)) return;
  int connected = 0;
  for (INT_PTR i = 0; i < quotes.GetSize(); ++i) {
    const CServerState& s = quotes[i];
    if (!s.m_bConnected) continue;
    // a server whose sessions keep failing is not up again until one authenticates
    if (s.m_iAuthState == 0 || s.m_iFailedSessions == 0) ++connected;
    CString line;
    if (center->IsQuoteAuthFailed()) {
      line.Format(SbcText(u"StatusBarEx_905_0", u"连接行情: %s:%i 认证错误, 请重新登录!\n"), s.m_StrAddr.GetString(),
                  s.m_iPort);
      m_StrConnect += line;
      break;
    }
    if (s.m_iAuthState == 0)
      line.Format(SbcText(u"StatusBarEx_914_0", u"连接行情: %s:%i 认证成功!\n连接时长: %s \n"), s.m_StrAddr.GetString(),
                  s.m_iPort, FormatDuration(s.m_uiSecondsConnected).GetString());
    else if (s.m_iAuthState == 1)
      line.Format(SbcText(u"StatusBarEx_918_0", u"连接行情: %s:%i 认证中...\n"), s.m_StrAddr.GetString(), s.m_iPort);
    else
      line.Format(SbcText(u"StatusBarEx_922_0", u"连接行情: %s:%i 未认证!\n"), s.m_StrAddr.GetString(), s.m_iPort);
    m_StrConnect += line;
  }
  m_bQuoteConnected = connected > 0 ? 1 : 0;
  if (quotes.GetSize() == 0) m_StrConnect = SbcText(u"StatusBarEx_936_0", u"未连接行情服务器");
  int newsUp = 0;
  for (const T_NewsConnState& n : news) {
    if (!n.m_bConnected) continue;
    ++newsUp;
    CString line;
    line.Format(SbcText(u"StatusBarEx_966_0", u"连接资讯: %s:%i \n连接时长: %s \n"), n.m_StrAddr.GetString(), n.m_iPort,
                FormatDuration(n.m_uiSeconds).GetString());
    m_StrConnect += line;
  }
  m_bNewsConnected = newsUp > 0 ? 1 : 0;
  if (IsMainMinimized()) return;
  const DWORD flags = frame->GetConnectFlags();
  const bool wantQuotes = CheckFlag(flags, 1) != 0, wantNews = CheckFlag(flags, 2) != 0;
  const bool quoteDown = quotes.GetSize() > 0 && connected == 0;
  const bool newsDown = !news.empty() && newsUp == 0;
  int& q = m_outages[1];
  int& n = m_outages[2];
  if (quoteDown && newsDown) {
    if (wantQuotes || wantNews) {
      m_StrConnect = SbcText(u"StatusBarEx_1011_0", u"所有服务器连接中断, 请检查网络状况!");
    } else {
      m_StrConnect = SbcText(u"StatusBarEx_999_0", u"所有服务器连接已经中断!");
      q = std::max(q, 3);
      n = std::max(n, 3);
    }
    if (std::min(q, n) <= 3) {
      ++q;
      ++n;
      CloseBalloon();
      if (m_bStarted) ShowBalloon(SbcText(u"StatusBarEx_1020_0", u"连接中断"), m_StrConnect, 3, m_cellNetwork.m_rect);
    }
  } else if (quoteDown) {
    if (wantQuotes) {
      m_StrConnect = SbcText(u"StatusBarEx_1038_0", u"所有行情服务器连接中断, 请检查网络状况!");
    } else {
      m_StrConnect = SbcText(u"StatusBarEx_1030_0", u"所有行情服务器连接已经中断!");
      q = std::max(q, 3);
    }
    if (q <= 3) {
      ++q;
      CloseBalloon();
      if (m_bStarted)
        ShowBalloon(SbcText(u"StatusBarEx_1051_0", u"行情连接中断"), m_StrConnect, 3, m_cellNetwork.m_rect);
    }
  } else if (newsDown) {
    q = 0;
    if (wantNews) {
      m_StrConnect = SbcText(u"StatusBarEx_1071_0", u"所有资讯服务器连接中断, 请检查网络状况!");
    } else {
      m_StrConnect = SbcText(u"StatusBarEx_1063_0", u"所有资讯服务器连接已经中断!");
      n = std::max(n, 3);
    }
    if (n <= 3) {
      ++n;
      CloseBalloon();
      if (m_bStarted) {
        CloseBalloon();
        ShowBalloon(SbcText(u"StatusBarEx_1078_0", u"资讯连接中断"), m_StrConnect, 3, m_cellNetwork.m_rect);
        ++n;
      }
    }
  } else {
    q = n = 0;
  }
}

void CStatusBarEx::ShowUnstableNetworkNotice(bool bShow) {
  const CString text = SbcText(u"StatusBarEx_1115_0", u"自动重连中...\n长时间未收到数据, 请检查网络!");
  if (bShow) {
    m_StrConnect = text;
    CloseBalloon();
    ShowBalloon(SbcText(u"StatusBarEx_1117_0", u"网络状况不稳定"), text, 3, m_cellNetwork.m_rect);
  } else if (m_StrConnect == SbcText(u"StatusBarEx_1121_0", u"自动重连中...\n长时间未收到数据, 请检查网络!")) {
    CloseBalloon();
  }
}

void CStatusBarEx::ShowSlowServerNotice(bool bShow) {
  CSysConfig* config = CSysConfig::Instance();
  if (!config || !config->m_iPromptNet) return;
  const CString text = SbcText(u"StatusBarEx_1139_0", u"与服务器连接不流畅!");
  if (bShow) {
    if (m_StrConnect == text) return;
    m_StrConnect = text;
    CloseBalloon();
    ShowBalloon(SbcText(u"StatusBarEx_1146_0", u"网络状况不稳定"), text, 2, m_cellNetwork.m_rect);
  } else if (m_StrConnect == text) {
    CloseBalloon();
  }
}

void CStatusBarEx::OnAlarmStateChanged(void*, int iKind) {
  if (auto refresh = GetAlarmWindowHooks().pfnRefreshAlarmFlags) refresh();
  if (iKind == 12 && GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CStatusBarEx::OnMerchAlarm(CMerch* pMerch, const CString& StrText) {
  IBarAlarmCenter* alarms = GetBarAlarmCenter();
  if (!pMerch || !alarms || !alarms->GetAlarmFlag() || alarms->GetPromptFlag() ||
      !CheckFlag(alarms->GetAlarmtType(), 16))
    return;
  CString text;
  text.Format(u"%s [%s]", pMerch->m_StrMerchName.GetString(), StrText.GetString());
  CloseBalloon();
  ShowBalloon(SbcText(u"StatusBarEx_2801_0", u"预警"), text, 1, m_cellAlarm.m_rect);
}

void CStatusBarEx::OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) {
  IBarAlarmCenter* alarms = GetBarAlarmCenter();
  if (!pArbitrage || !alarms || !alarms->GetAlarmFlag() || !alarms->GetPromptFlag() ||
      !CheckFlag(alarms->GetAlarmtType(), 16))
    return;
  CString text;
  text.Format(u"%s [%s]", pArbitrage->GetShowName().GetString(), StrText.GetString());
  CloseBalloon();
  ShowBalloon(SbcText(u"StatusBarEx_2801_0", u"预警"), text, 1, m_cellAlarm.m_rect);
}
