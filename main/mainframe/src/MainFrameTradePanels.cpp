// The frame's two trading-panel slots: commands 3000 and 3001 make the
// panel of their mode in the container bar through the port the trading
// library installs, and show or hide it; the realtime prices of the trade
// commodities reach the logged-in panels. UI thread only.
#include "MainFrm.h"
#include "MyControlBar.h"

namespace {
CMainFrame::ITradePanelPort*& TradePanelPort() {
  static CMainFrame::ITradePanelPort* s_port = nullptr;
  return s_port;
}
}  // namespace

void CMainFrame::SetTradePanelPort(ITradePanelPort* pPort) { TradePanelPort() = pPort; }

CMainFrame::ITradePanelPort* CMainFrame::GetTradePanelPort() { return TradePanelPort(); }

void CMainFrame::OnTradePanelCommand(int iMode) {
  ITradePanelPort* port = TradePanelPort();
  if (!port || !m_pContainerBar) return;
  CTradeContainerWnd*& slot = m_pTradeContainer[iMode ? 1 : 0];
  if (!slot) {
    slot = port->CreatePanel(*this, iMode ? 1 : 0);
    if (!slot) return;
  }
  CWnd* wnd = port->PanelWindow(slot);
  const bool shown = m_pContainerBar->IsWindowVisible() && m_pContainerBar->GetCurWin() == wnd;
  if (shown && !port->IsPanelMinimized(slot) && port->GetPanelLoginState(slot) == 0) {
    ShowInContainerBar(nullptr);
    return;
  }
  if (port->IsPanelMinimized(slot)) port->RestorePanel(slot);
  ShowInContainerBar(wnd);
  port->ShowTradePage(slot);
}

void CMainFrame::DestroyTradePanels() {
  ITradePanelPort* port = TradePanelPort();
  for (CTradeContainerWnd*& slot : m_pTradeContainer) {
    if (!slot) continue;
    if (m_pContainerBar && port) m_pContainerBar->RemoveWin(port->PanelWindow(slot));
    if (port) port->DestroyPanel(slot);
    slot = nullptr;
  }
}

void CMainFrame::TradePanelsRealtimePrice(CMerch* pMerch) {
  ITradePanelPort* port = TradePanelPort();
  if (!port || !pMerch) return;
  port->OnRealtimePrice(pMerch);
  for (CTradeContainerWnd* slot : m_pTradeContainer)
    if (slot && port->GetPanelLoginState(slot) == 2) port->OnMerchRealtimePrice(slot, pMerch);
}
