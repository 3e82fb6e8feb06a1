/*
 * Keeps one status number and tells the registered listeners whenever it is set, even to the same
 * value. The single instance is also a zero-sized popup window, which Instance makes again if it
 * has gone.
 */
#include "ChooseStockState.h"

CChooseStockState& CChooseStockState::Instance() {
  static CChooseStockState state;
  if (!state.GetSafeHwnd()) state.CreateEx(0, u"Static", u"ChooseStock", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
  return state;
}

CChooseStockState::~CChooseStockState() {
  m_aNotify.RemoveAll();
  if (GetSafeHwnd()) DestroyWindow();
}

void CChooseStockState::SetState(int iStatus) {
  m_iStatus = iStatus;
  // a copy: a listener may leave while it is told
  CArray<CChooseStockStateNotify*, CChooseStockStateNotify*> listeners;
  listeners.Copy(m_aNotify);
  for (INT_PTR i = 0; i < listeners.GetSize(); ++i)
    if (listeners[i]) listeners[i]->OnChooseStockStateChanged();
}

// A listener is held once, however often it is added.
void CChooseStockState::AddNotify(CChooseStockStateNotify* pNotify) {
  if (!pNotify) return;
  for (INT_PTR i = 0; i < m_aNotify.GetSize(); ++i)
    if (m_aNotify[i] == pNotify) return;
  m_aNotify.Add(pNotify);
}

void CChooseStockState::RemoveNotify(CChooseStockStateNotify* pNotify) {
  if (!pNotify) return;
  // Walks from the end, so RemoveAt shifts only entries already looked at.
  for (INT_PTR i = m_aNotify.GetSize(); i-- > 0;)
    if (m_aNotify[i] == pNotify) m_aNotify.RemoveAt(i);
}
