// The frame's docking set-up with the skinned dock bars and floating frames,
// and the container bar at the bottom that hosts floating tool windows one
// at a time. UI thread only; the frame owns the bar.
#include "MainFrm.h"
#include "MyControlBar.h"
#include "MyDockBar.h"

namespace {
constexpr UINT kContainerBarId = 59647;
}

void CMainFrame::EnableDocking(DWORD dwDockStyle) { CMyDockBar::EnableFrameDocking(this, dwDockStyle); }

void CMainFrame::CreateContainerBar() {
  if (m_pContainerBar) return;
  auto bar = std::make_unique<CMyContainerBar>();
  // its result is not looked at: the frame works without the bar
  const BOOL made = bar->Create(u"浮动栏", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_SIZE_DYNAMIC, this,
                                kContainerBarId);
  if (!made) return;
  bar->EnableDocking(CBRS_ALIGN_BOTTOM);
  CSize size(700, 330);
  RECT work{};
  if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) size.cx = static_cast<int>(330 * 2.618);
  bar->SetSizeDefault(size);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(bar.get());
  ShowControlBar(bar.get(), FALSE, TRUE);
  m_pContainerBar = std::move(bar);
}

bool CMainFrame::IsInContainerBar(CWnd* pWnd) {
  if (!m_pContainerBar) return false;
  CArray<CWnd*> held;
  m_pContainerBar->GetSubWndPtrs(held);
  for (INT_PTR i = 0; i < held.GetSize(); ++i)
    if (held[i] == pWnd) return true;
  return false;
}

void CMainFrame::AddToContainerBar(CWnd* pWnd) {
  if (m_pContainerBar && !IsInContainerBar(pWnd)) m_pContainerBar->AddWin(pWnd);
}

BOOL CMainFrame::ShowInContainerBar(CWnd* pWnd) {
  if (!m_pContainerBar || !m_pContainerBar->m_hWnd) return FALSE;
  if (pWnd && m_pContainerBar->SetCurWin(pWnd) != -1) {
    ShowControlBar(m_pContainerBar.get(), TRUE, FALSE);
    return m_pContainerBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  ShowControlBar(m_pContainerBar.get(), FALSE, TRUE);
  CMDIChildWnd* child = MDIGetActive();
  if (!child) return FALSE;
  child->SetFocus();
  child->SetActiveWindow();
  return TRUE;
}

CWnd* CMainFrame::ToggleContainerDock() {
  CWnd* current = m_pContainerBar ? m_pContainerBar->GetCurWin() : nullptr;
  if (current) m_pContainerBar->ToggleMyDock();
  return current;
}
