#include "ChooseStockState.h"

#include "AbsCenterManager.h"
#include "MmiReqPlugIn.h"
#include "QintorDoc.h"

BEGIN_MESSAGE_MAP(CChooseStockState, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

CChooseStockState& CChooseStockState::Instance() {
  static CChooseStockState s_state;
  s_state.EnsureWindow();
  return s_state;
}

CChooseStockState::~CChooseStockState() {
  m_aNotify.RemoveAll();
  if (GetSafeHwnd()) DestroyWindow();
}

void CChooseStockState::EnsureWindow() {
  if (GetSafeHwnd()) return;
  CreateEx(0, AfxRegisterWndClass(0), u"ChooseStock", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
}

void CChooseStockState::SetState(int iStatus) {
  m_iStatus = iStatus;
  // a listener may leave while it is told: each is looked up again before its call
  CArray<CChooseStockStateNotify*, CChooseStockStateNotify*> all;
  all.Copy(m_aNotify);
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    CChooseStockStateNotify* p = all[i];
    bool still = false;
    for (INT_PTR k = 0; k < m_aNotify.GetSize() && !still; ++k) still = m_aNotify[k] == p;
    if (p && still) p->OnChooseStockStateChanged();
  }
}

void CChooseStockState::AddNotify(CChooseStockStateNotify* pNotify) {
  if (!pNotify) return;
  for (INT_PTR i = 0; i < m_aNotify.GetSize(); ++i)
    if (m_aNotify[i] == pNotify) return;
  m_aNotify.Add(pNotify);
}

void CChooseStockState::RemoveNotify(CChooseStockStateNotify* pNotify) {
  if (!pNotify) return;
  for (INT_PTR i = m_aNotify.GetSize(); i > 0; --i)
    if (m_aNotify[i - 1] == pNotify) m_aNotify.RemoveAt(i - 1);
}

void CChooseStockState::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRequestTimer) {
    CQintorDoc* doc = GetAppDocument();
    if (doc && doc->m_pAbsCenterManager) {
      CMmiReqChooseStockStatus req;
      doc->m_pAbsCenterManager->RequestViewData(&req, -1, 0);
    }
  }
  CWnd::OnTimer(nIDEvent);
}
