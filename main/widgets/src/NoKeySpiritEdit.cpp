/*
 * An edit control that marks itself as holding while it has focus and can record the application's
 * m_bKeySpiritAllowed in m_bSaved. Losing focus or being destroyed ends the hold.
 */
#include "NoKeySpiritEdit.h"

#include "QintorApp.h"

IMPLEMENT_DYNCREATE(CNoKeySpiritEdit, CEdit)

BEGIN_MESSAGE_MAP(CNoKeySpiritEdit, CEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CNoKeySpiritEdit::CNoKeySpiritEdit() = default;

CNoKeySpiritEdit::~CNoKeySpiritEdit() { RestoreSpiritFlag(); }

BOOL CNoKeySpiritEdit::CaptureSpiritFlag(BOOL bRecord) {
  CQintorApp* app = GetQintorApp();
  // Without an application object the call fails, and both callers then leave m_bHolding
  // unchanged.
  if (!app) return FALSE;
  if (bRecord) m_bSaved = app->m_bKeySpiritAllowed != 0 ? 1 : 0;
  return TRUE;
}

void CNoKeySpiritEdit::RestoreSpiritFlag() {
  if (m_bHolding) m_bHolding = CaptureSpiritFlag(!m_bSaved) ? 0 : 1;
}

void CNoKeySpiritEdit::OnSetFocus(CWnd* pOldWnd) {
  if (!m_bHolding) m_bHolding = CaptureSpiritFlag(m_bRecordOnFocus) ? 1 : 0;
  CEdit::OnSetFocus(pOldWnd);
}

void CNoKeySpiritEdit::OnKillFocus(CWnd* pNewWnd) {
  RestoreSpiritFlag();
  CEdit::OnKillFocus(pNewWnd);
}
