// The frame's side of the Hong Kong broker windows: the broker buy/sell
// window made on first use, the broker watch window of command 33528 and the
// number/name toggle of command 63046. The windows come from the broker
// views' library through its port.
#include "MainFrm.h"

#include "IoViewBase.h"
#include "ViewKinds.h"

CWnd* CMainFrame::GetBuySellBrokerDlg() {
  if (m_pBuySellBrokerDlg && !::IsWindow(m_pBuySellBrokerDlg->m_hWnd)) {
    delete m_pBuySellBrokerDlg;
    m_pBuySellBrokerDlg = nullptr;
  }
  if (!m_pBuySellBrokerDlg && s_pBrokerPort && m_hWnd)
    m_pBuySellBrokerDlg = s_pBrokerPort->CreateBuySellBrokerDlg(*this);
  return m_pBuySellBrokerDlg;
}

void CMainFrame::OnShowBrokerName() {
  CWnd* dlg = m_pBuySellBrokerDlg;
  if (s_pBrokerPort && dlg && ::IsWindow(dlg->m_hWnd) && dlg->IsWindowVisible())
    s_pBrokerPort->ToggleBrokerWindowNames(dlg);
  CIoViewBase* v = GetActiveIoView();
  if (v && (IsKindOfName(v, "CIoViewSingleReportEx") || IsKindOfName(v, "CIoViewBigLucky") ||
            IsKindOfName(v, "CIoViewSmLucky") || IsKindOfName(v, "CIoViewHKBuySellInfo") ||
            IsKindOfName(v, "CIoViewHKBuySellData")))
    v->SendMessage(WM_COMMAND, 63046, 0);
}

void CMainFrame::OnBrokerWatch() {
  if (m_pBrokerWatchDlg && ::IsWindow(m_pBrokerWatchDlg->m_hWnd)) return;
  m_pBrokerWatchDlg = s_pBrokerPort && m_hWnd ? s_pBrokerPort->CreateBrokerWatchDlg(*this) : nullptr;
  if (m_pBrokerWatchDlg) m_pBrokerWatchDlg->ShowWindow(SW_SHOW);
}
