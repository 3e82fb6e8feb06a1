// The frame's two trading-panel slots: commands 3000 and 3001 make the
// panel of their mode in the container bar through the port the trading
// library installs, and show or hide it; the realtime prices of the trade
// commodities reach the logged-in panels. UI thread only.
#include "MainFrm.h"
#include "IoViewBase.h"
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
  CTradeContainerWnd* slot = m_pTradeContainer[iMode ? 1 : 0];
  if (slot) {
    CWnd* wnd = port->PanelWindow(slot);
    const bool shown = m_pContainerBar->IsWindowVisible() && m_pContainerBar->GetCurWin() == wnd;
    if (shown && !port->IsPanelMinimized(slot) && port->GetPanelLoginState(slot) == 0) {
      ShowInContainerBar(nullptr);
      return;
    }
  }
  ShowTradePanel(iMode);
}

bool CMainFrame::HideShownTradePanel() {
  ITradePanelPort* port = TradePanelPort();
  if (!port || !m_pContainerBar || !m_pContainerBar->m_hWnd || !m_pContainerBar->IsWindowVisible()) return false;
  for (CTradeContainerWnd* slot : m_pTradeContainer)
    if (slot && m_pContainerBar->GetCurWin() == port->PanelWindow(slot) && !port->IsPanelMinimized(slot)) {
      ShowInContainerBar(nullptr);
      return true;
    }
  return false;
}

CTradeContainerWnd* CMainFrame::ShowTradePanel(int iMode) {
  ITradePanelPort* port = TradePanelPort();
  if (!port || !m_pContainerBar) return nullptr;
  CTradeContainerWnd*& slot = m_pTradeContainer[iMode ? 1 : 0];
  if (!slot) {
    slot = port->CreatePanel(*this, iMode ? 1 : 0);
    if (!slot) return nullptr;
  }
  if (port->IsPanelMinimized(slot)) port->RestorePanel(slot);
  ShowInContainerBar(port->PanelWindow(slot));
  port->ShowTradePage(slot);
  return slot;
}

void CMainFrame::TradeMerch(int iMode, CMerch* pMerch, int iKind) {
  ITradePanelPort* port = TradePanelPort();
  if (!port || !m_pContainerBar) return;
  CTradeContainerWnd* slot = m_pTradeContainer[iMode ? 1 : 0];
  // orders need a logged-in panel: show the panel for its log-in first
  if (!slot || port->GetPanelLoginState(slot) != 2) {
    ShowTradePanel(iMode);
    return;
  }
  port->TradeMerch(slot, pMerch, iKind);
}

void CMainFrame::QuickOrderForActiveView() {
  ITradePanelPort* port = TradePanelPort();
  if (!port) return;
  CIoViewBase* view = GetActiveIoView();
  CMerch* merch = view ? view->GetIoViewMerch() : nullptr;
  // the logged-in panel, the simulated one first; else the one made, else a simulated one
  int mode = -1;
  for (int m : {1, 0})
    if (mode < 0 && m_pTradeContainer[m] && port->GetPanelLoginState(m_pTradeContainer[m]) == 2) mode = m;
  if (mode < 0) mode = m_pTradeContainer[1] || !m_pTradeContainer[0] ? 1 : 0;
  TradeMerch(mode, merch, 1);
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
