/*
 * Edit box that drives a popup, the key spirit, supplied by a process-wide IKeySpiritHost. Typing
 * opens the popup, each change of text is pushed to it, and Enter, Up and Down are handed on to it
 * while it is open. Losing the focus to another window closes it, and its chosen and closed
 * messages are passed to the edit's parent. Without a host the popup calls do nothing.
 */
#include "BindKeySpiritEdit.h"

namespace {
// Held as a plain pointer and not deleted here, so the host must outlive its use or be reset to
// null.
IKeySpiritHost* g_host = nullptr;
}

void SetKeySpiritHost(IKeySpiritHost* pHost) { g_host = pHost; }
IKeySpiritHost* GetKeySpiritHost() { return g_host; }

IMPLEMENT_DYNCREATE(CBindKeySpiritEdit, CNoKeySpiritEdit)

BEGIN_MESSAGE_MAP(CBindKeySpiritEdit, CNoKeySpiritEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_BINDEDIT_SELECTALL, OnSelectAll)
ON_MESSAGE(WM_KEYSPIRIT_CHOSEN, OnChosen)
ON_MESSAGE(WM_KEYSPIRIT_CLOSED, OnSpiritClosed)
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

void CBindKeySpiritEdit::OnSetFocus(CWnd* pOldWnd) {
  CNoKeySpiritEdit::OnSetFocus(pOldWnd);
  // Posted rather than called, so the selection is made after the message that is now moving the
  // focus has been handled.
  PostMessage(WM_BINDEDIT_SELECTALL);
}

LRESULT CBindKeySpiritEdit::OnSelectAll(WPARAM, LPARAM) {
  SetSel(0, -1, FALSE);
  return 1;
}

void CBindKeySpiritEdit::OnKillFocus(CWnd* pNewWnd) {
  IKeySpiritHost* host = GetKeySpiritHost();
  IKeySpirit* spirit = host ? host->GetOpenKeySpirit() : nullptr;
  // into the spirit itself or its edit
  if (spirit && pNewWnd && (pNewWnd->GetSafeHwnd() == spirit->GetSpiritHwnd() ||
                            ::IsChild(spirit->GetSpiritHwnd(), pNewWnd->GetSafeHwnd())))
    return;
  // Otherwise the host drops its target, and the popup is closed by a posted message, outside this
  // focus change.
  if (host) {
    host->SetKeySpiritTarget(nullptr, 6);
    if (spirit) ::PostMessageW(spirit->GetSpiritHwnd(), WM_CLOSE, 0, 0);
  }
  CNoKeySpiritEdit::OnKillFocus(pNewWnd);
}

BOOL CBindKeySpiritEdit::PreTranslateMessage(MSG* pMsg) {
  IKeySpiritHost* host = GetKeySpiritHost();
  IKeySpirit* spirit = host ? host->GetOpenKeySpirit() : nullptr;
  if (pMsg->message == WM_KEYDOWN && spirit) {
    if (pMsg->wParam == VK_RETURN)
      ::PostMessageW(spirit->GetSpiritHwnd(), WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    else if (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN)
      spirit->MoveSelection(pMsg->wParam == VK_UP);
  } else if (pMsg->message == WM_CHAR) {
    // The character has not reached the edit yet, so the text is not pushed here; EN_CHANGE brings
    // OnChange, which pushes the updated text.
    OpenKeySpirit(FALSE);
  }
  return CNoKeySpiritEdit::PreTranslateMessage(pMsg);
}

void CBindKeySpiritEdit::OpenKeySpirit(BOOL bPushText) {
  IKeySpiritHost* host = GetKeySpiritHost();
  if (!host) return;
  if (!host->GetOpenKeySpirit()) {
    CRect rc;
    GetWindowRect(&rc);
    CRect spirit(rc.left, rc.bottom, rc.right, rc.bottom + kSpiritHeight);
    // A narrow edit still gets a popup of the minimum width, extended to the right from the edit's
    // left edge.
    if (spirit.Width() < kSpiritMinWidth) spirit.right = spirit.left + kSpiritMinWidth;
    host->ShowKeySpirit(spirit, nullptr, this, 0);
    if (IKeySpirit* s = host->GetOpenKeySpirit()) s->SetCloseOnChoose(TRUE);
  }
  if (bPushText) UpdateKeySpiritText();
}

void CBindKeySpiritEdit::UpdateKeySpiritText() {
  IKeySpiritHost* host = GetKeySpiritHost();
  IKeySpirit* spirit = host ? host->GetOpenKeySpirit() : nullptr;
  if (!spirit) return;
  CString text;
  GetWindowText(text);
  spirit->SetInputText(text);
}

BOOL CBindKeySpiritEdit::OnChange() {
  // Text set by the program while the focus is elsewhere does not reach the popup.
  if (::GetFocus() == m_hWnd) UpdateKeySpiritText();
  return FALSE;  // the parent hears of it too
}

LRESULT CBindKeySpiritEdit::OnChosen(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_KEYSPIRIT_CHOSEN, wParam, lParam) : 0;
}

LRESULT CBindKeySpiritEdit::OnSpiritClosed(WPARAM wParam, LPARAM lParam) {
  if (::GetFocus() != m_hWnd) RestoreKeySpirit();
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(WM_KEYSPIRIT_CLOSED, wParam, lParam) : 0;
}
