/*
 * Shows a wait window with a prompt, an optional progress bar and an optional countdown on its
 * cancel button, plus a small page-loading window. One wait object can run modal or modeless, one
 * at a time: m_iMode records which is running, makes a second start return -1 and tells CloseWait
 * how to end the window. A one-second timer set in OnInitDialog drives the count and closes the
 * window when time is up.
 */
#include "DlgTimeWait.h"

#include "Controls.h"
#include "WinApp.h"
#include "WindowDC.h"

BEGIN_MESSAGE_MAP(CDlgTimeWait, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgWait, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgTimeWait::CDlgTimeWait(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDlgTimeWait::Prepare(bool bCountdown, int iSeconds, bool bProgress, const CString& StrTitle,
                           const CString& StrPrompt) {
  m_bCountdown = bCountdown;
  m_iRemaining = iSeconds;
  m_bProgress = bProgress;
  m_StrTitle = StrTitle;
  m_StrPrompt = StrPrompt;
}

INT_PTR CDlgTimeWait::DoModalWait(bool bCountdown, int iSeconds, bool bProgress, const CString& StrTitle,
                                  const CString& StrPrompt) {
  if (m_iMode != KModeNone) return -1;
  Prepare(bCountdown, iSeconds, bProgress, StrTitle, StrPrompt);
  // Set before DoModal, because OnTimer and CloseWait run inside that call and need the mode to
  // choose EndDialog.
  m_iMode = KModeModal;
  const INT_PTR result = DoModal();
  m_iMode = KModeNone;
  return result;
}

int CDlgTimeWait::DoModelessWait(bool bCountdown, int iSeconds, bool bProgress, const CString& StrTitle,
                                 const CString& StrPrompt) {
  if (m_iMode != KModeNone) return -1;
  Prepare(bCountdown, iSeconds, bProgress, StrTitle, StrPrompt);
  CWnd* frame = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  if (!Create(IDD, frame)) return -1;
  m_iMode = KModeModeless;
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->ShowWindow(SW_HIDE);
  ModifyStyle(WS_SYSMENU, 0);
  if (frame) CenterWindow(frame);
  ShowWindow(SW_SHOWNOACTIVATE);
  return 0;
}

BOOL CDlgTimeWait::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_bProgress)
    if (CWnd* bar = GetDlgItem(IDC_PROGRESS)) bar->ShowWindow(SW_HIDE);
  SetDlgItemText(IDC_PROMPT, m_StrPrompt);
  SetWindowText(m_StrTitle);
  // Zero or fewer seconds means no time limit: no timer is started and the cancel caption carries
  // no count.
  if (m_iRemaining > 0)
    SetTimer(kTimerCountdown, 1000, nullptr);
  else
    m_bCountdown = false;
  ShowCount();
  return TRUE;
}

void CDlgTimeWait::ShowCount() {
  if (!m_bCountdown) return;
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (!cancel) return;
  // The plain caption is read once and kept; reading it again on later ticks would stack the
  // counts, as in X(5)(4).
  if (m_StrCancelBase.IsEmpty()) cancel->GetWindowText(m_StrCancelBase);
  CString text;
  text.Format(u"%s(%d)", m_StrCancelBase.GetString(), m_iRemaining);
  cancel->SetWindowText(text);
}

void CDlgTimeWait::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerCountdown) return CDialog::OnTimer(nIDEvent);
  ShowCount();
  // The count is shown before it drops. Starting from 2, the ticks show 2, 1 and 0, and the third
  // one reaches -1 and closes the window.
  if (--m_iRemaining < 0) {
    KillTimer(kTimerCountdown);
    CloseWait(IDCANCEL);
  }
}

void CDlgTimeWait::OnCancel() {
  // The base OnCancel calls EndDialog, which hides a modeless dialog without destroying it, so
  // that mode goes through CloseWait instead.
  if (m_iMode == KModeModeless) {
    CloseWait(IDCANCEL);
    return;
  }
  CDialog::OnCancel();
}

int CDlgTimeWait::CloseWait(int iResult) {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return 0;
  KillTimer(kTimerCountdown);
  if (m_iMode == KModeModal)
    EndDialog(iResult);
  else if (m_iMode == KModeModeless)
    DestroyWindow();
  m_iMode = KModeNone;
  return 1;
}

void CDlgTimeWait::PostNcDestroy() {
  if (m_iMode == KModeModeless) m_iMode = KModeNone;
  CDialog::PostNcDestroy();
}

void CDlgTimeWait::SetProgress(int iPos, int iUpper) {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  if (CWnd* bar = GetDlgItem(IDC_PROGRESS)) {
    // The range goes first because the control clamps a new position to the range it has.
    bar->SendMessage(PBM_SETRANGE32, 0, iUpper);
    bar->SendMessage(PBM_SETPOS, iPos, 0);
  }
}

void CDlgTimeWait::SetPromptText(const CString& StrText) {
  m_StrPrompt = StrText;
  if (m_hWnd && ::IsWindow(m_hWnd)) SetDlgItemText(IDC_PROMPT, StrText);
}

void CDlgTimeWait::SetTitleSuffix(const CString& StrText) {
  // Built from the stored title, so a new suffix replaces the last one.
  if (m_hWnd && ::IsWindow(m_hWnd)) SetWindowText(m_StrTitle + u" - [" + StrText + u"]");
}

// ---- the page-loading window ----

BOOL CDlgWait::Create(CWnd* pOwner) { return CDialog::Create(IDD, pOwner); }

BOOL CDlgWait::OnEraseBkgnd(CDC* pDC) {
  CRect r;
  GetClientRect(&r);
  pDC->FillSolidRect(&r, RGB(0, 0, 0));
  return TRUE;
}

void CDlgWait::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  CFont font;
  font.CreateFont(12, 0, 0, 0, 580, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"宋体");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.DrawText(u"页面载入中...", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The font is destroyed before dc at the end of the scope, so it must be deselected first.
  dc.SelectObject(old);
}

BOOL CDlgWait::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    // Enter and Escape are turned into WM_CLOSE so that they pass through OnClose, not the
    // dialog's default OK and Cancel handling.
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgWait::OnClose() {
  // Cleared only while the slot still holds this window, so a pointer to another one stays.
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  DestroyWindow();
}
