#include "CowBearState.h"

#include "AbsCenterManager.h"
#include "MmiReqPlugIn.h"
#include "QintorDoc.h"

BEGIN_MESSAGE_MAP(CCowBearState, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

CCowBearState& CCowBearState::Instance() {
  static CCowBearState s_state;
  s_state.EnsureWindow();
  return s_state;
}

CCowBearState::~CCowBearState() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CCowBearState::EnsureWindow() {
  if (GetSafeHwnd()) return;
  if (CreateEx(0, AfxRegisterWndClass(0), u"CowBear", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
    SetTimer(kRequestTimer, kRequestPeriod, nullptr);
}

void CCowBearState::RequestState() {
  CQintorDoc* doc = GetAppDocument();
  if (!doc || !doc->m_pAbsCenterManager) return;
  CMmiReqDapanState req;
  doc->m_pAbsCenterManager->RequestViewData(&req, -1, 0);
}

void CCowBearState::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRequestTimer) RequestState();
  CWnd::OnTimer(nIDEvent);
}
