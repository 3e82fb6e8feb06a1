// Temporary bodies of the frame's docking members until the control bars
// bring theirs: no dock bars, no floating frames, nothing to save.
#include "FrameWnd.h"

void CFrameWnd::EnableDocking(DWORD) {}
void CFrameWnd::DockControlBar(CControlBar*, UINT, LPCRECT) {}
void CFrameWnd::DockControlBar(CControlBar*, CDockBar*, LPCRECT) {}
void CFrameWnd::FloatControlBar(CControlBar*, CPoint, DWORD) {}
CControlBar* CFrameWnd::GetControlBar(UINT) { return nullptr; }
void CFrameWnd::ShowControlBar(CControlBar*, BOOL, BOOL) {}
void CFrameWnd::SaveBarState(LPCTSTR) const {}
void CFrameWnd::LoadBarState(LPCTSTR) {}
// Clearing the out parameter gives the caller a defined null, and the returned 0 means no side
// accepts the bar.
DWORD CFrameWnd::CanDock(CRect, DWORD, CDockBar** ppDockBar) {
  if (ppDockBar) *ppDockBar = nullptr;
  return 0;
}
void CFrameWnd::AddControlBar(CControlBar* pBar) {
  // The Find keeps a bar from being listed twice, so the single RemoveAt in RemoveControlBar is
  // enough. Null is ignored.
  if (pBar && !m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
}
void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  if (POSITION pos = m_listControlBars.Find(pBar)) m_listControlBars.RemoveAt(pos);
}
CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD) { return nullptr; }
void CFrameWnd::NotifyFloatingWindows(DWORD) {}
void CFrameWnd::DestroyDockBars() {}
BOOL CFrameWnd::OnBarCheck(UINT) { return FALSE; }
// Handing the update on matches OnBarCheck, whose FALSE tells the ON_COMMAND_EX map entry that the
// command is still unhandled.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
