// CPropertySheet and CPropertyPage over the dialog functions.
#include "PropertySheet.h"

#include "AfxRes.h"
#include "DialogInternal.h"
#include "WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kTcmGetCurSel = 0x130B;
constexpr UINT kTcmSetCurSel = 0x130C;
constexpr UINT kTcmInsertItemW = 0x133E;
constexpr UINT kTcnSelChange = static_cast<UINT>(-551);
constexpr UINT kTcnSelChanging = static_cast<UINT>(-552);
// Passed to the tab control by address, so the order and types of the fields must match what the
// control reads.
struct TabItem {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

// TRUE for WM_INITDIALOG leaves the first focus to the dialog manager. The page object hooked onto
// the window handles the messages, so nothing else is done here.
INT_PTR CALLBACK PageDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

bool PageTemplate(CPropertyPage* page, QtDialogTemplate* t) {
  LPCTSTR name = page->m_lpszTemplateName;
  // A template in memory wins over a resource name. It carries no length of its own, so a fixed
  // limit is passed where the resource branch passes the real size.
  if (page->m_lpDialogTemplate)
    return QtParseDialogTemplate(page->m_lpDialogTemplate, 256 * 1024, t);
  if (!name) return false;
  HINSTANCE inst = AfxFindResourceHandle(name, RT_DIALOG);
  HRSRC rs = FindResourceW(inst, name, RT_DIALOG);
  if (!rs) return false;
  return QtParseDialogTemplate(LockResource(LoadResource(inst, rs)), SizeofResource(inst, rs), t);
}

}  // namespace

// ---- pages -------------------------------------------------------------------------------------------------

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD) { Construct(nIDTemplate, nIDCaption); }

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, DWORD) {
  Construct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
  // The number travels inside the pointer, so m_lpszTemplateName must not be read as text before
  // an IS_INTRESOURCE test.
  m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
  m_nIDHelp = nIDTemplate;
  LoadCaption(nIDCaption);
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption) {
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_lpszTemplateName = lpszTemplateName;
  } else if (lpszTemplateName) {
    // A real name is copied and the pointer aimed at the copy, so the caller's buffer may go away.
    // Changing m_pageTemplateName later would leave the pointer stale.
    m_pageTemplateName = lpszTemplateName;
    m_lpszTemplateName = m_pageTemplateName.c_str();
  }
  LoadCaption(nIDCaption);
}

void CPropertyPage::LoadCaption(UINT nIDCaption) {
  // With no id or no such string the caption stays as it was; an empty one is filled from the
  // page's template when the sheet starts or the page is first shown.
  if (!nIDCaption) return;
  WCHAR buf[256];
  if (LoadStringW(AfxGetResourceHandle(), nIDCaption, buf, 256) > 0) m_strCaption = buf;
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation skips the refresh; later ones copy the members into the controls again.
  // DoModal sets the flag anew, because its pages get new windows.
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
  else UpdateData(FALSE);
  return TRUE;
}

// Copies the controls into the members. A failed validation returns FALSE, which keeps the user on
// this page.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  // Clears just the flag; the Apply button follows when ApplyAll has gone through the pages and
  // calls UpdateApply.
  m_bModified = FALSE;
  return TRUE;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The base class goes first, so a handler there takes precedence over the page notifications
  // below.
  if (CDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  // only the sheet's own notifications
  if (!nm || !m_hWnd || (nm->hwndFrom != ::GetParent(m_hWnd) && nm->hwndFrom != m_hWnd)) return FALSE;
  LRESULT r = 0;
  // The virtual methods return TRUE to agree, but the notifications have their own codes: -1
  // refuses activation, while TRUE refuses to leave or to cancel. The answer goes out through
  // pResult; the return value just says the message was handled.
  switch (nm->code) {
    case PSN_SETACTIVE: r = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: r = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY: r = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: r = OnQueryCancel() ? FALSE : TRUE; break;
    case PSN_HELP: SendMessage(WM_COMMAND, ID_HELP); break;
    default: return FALSE;
  }
  if (pResult) *pResult = r;
  return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged) {
  m_bModified = bChanged;
  // Before the sheet has a window this changes no button, but the flag counts later, as
  // HandleInitDialog calls UpdateApply.
  if (m_pSheet) m_pSheet->UpdateApply();
}

void CPropertyPage::CancelToClose() {
  if (!m_pSheet || !m_pSheet->m_hWnd) return;
  ::SetDlgItemTextW(m_pSheet->m_hWnd, IDCANCEL, u"关闭");
  ::EnableWindow(::GetDlgItem(m_pSheet->m_hWnd, IDOK), FALSE);
}

// ---- the sheet -----------------------------------------------------------------------------------------------

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet() {
  if (m_hWnd) DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  WCHAR buf[256];
  if (nIDCaption && LoadStringW(AfxGetResourceHandle(), nIDCaption, buf, 256) > 0) m_strCaption = buf;
  m_pParentWnd = pParentWnd;
  m_nStartPage = iSelectPage;
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption = pszCaption;
  m_pParentWnd = pParentWnd;
  m_nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (!pPage) return;
  // The sheet keeps a plain pointer and does not delete the page, so the page must outlive its
  // time in the sheet.
  pPage->m_pSheet = this;
  m_pages.push_back(pPage);
  if (m_hWnd) {
    HWND tab = GetTabControlHwnd();
    TabItem ti{1, 0, 0, const_cast<LPWSTR>(pPage->m_strCaption.GetString()), 0, -1, 0};
    // The tab goes in at the page's position in m_pages; the two orders must stay equal, because
    // tab indexes are used as page indexes.
    if (tab) ::SendMessageW(tab, kTcmInsertItemW, m_pages.size() - 1, reinterpret_cast<LPARAM>(&ti));
  }
}

// An unknown page gives index -1, which the overload below ignores.
void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return;
  CPropertyPage* p = m_pages[static_cast<size_t>(nPage)];
  // A neighbour is activated while the page still exists, so the usual leaving and entering steps
  // run on valid indexes.
  if (nPage == m_nActive) {
    if (GetPageCount() > 1) SetActivePage(nPage == 0 ? 1 : nPage - 1);
  }
  if (p->m_hWnd) p->DestroyWindow();
  p->m_pSheet = nullptr;
  m_pages.erase(m_pages.begin() + nPage);
  // Erasing shifts later pages down by one. Removing active page 0 first activates page 1, which
  // then becomes index 0.
  if (m_nActive > nPage) --m_nActive;
  else if (m_nActive == nPage) m_nActive = -1;
  if (HWND tab = GetTabControlHwnd()) ::SendMessageW(tab, 0x1308 /* TCM_DELETEITEM */, static_cast<WPARAM>(nPage), 0);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

// Before the window exists the start page counts as active. Afterwards the index may be -1, for
// which GetPage returns null.
int CPropertySheet::GetActiveIndex() const { return m_hWnd ? m_nActive : static_cast<int>(m_nStartPage); }

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

HWND CPropertySheet::GetTabControlHwnd() const {
  return m_hWnd ? ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL) : nullptr;
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT) {
  m_strCaption = lpszText;
  if (m_hWnd) ::SetWindowTextW(m_hWnd, lpszText);
}

// Without a window this just records where to start; with one, the current page is asked first and
// may refuse.
BOOL CPropertySheet::SetActivePage(int nPage) {
  if (!m_hWnd) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    m_nStartPage = static_cast<UINT>(nPage);
    return TRUE;
  }
  return ShowPage(nPage, true);
}

// Page windows are created on first showing and then kept hidden for reuse. The steps are: ask the
// current page, create the new one, let it accept, then swap them. m_nActive changes near the end,
// so a refusal leaves the old page current. Callers pass false for bAskCurrent when the page being
// left has already validated.
BOOL CPropertySheet::ShowPage(int nPage, bool bAskCurrent) {
  CPropertyPage* next = GetPage(nPage);
  if (!next || !m_hWnd) return FALSE;
  if (nPage == m_nActive) return TRUE;
  CPropertyPage* cur = GetPage(m_nActive);
  if (bAskCurrent && cur && !KillActive()) return FALSE;
  if (!next->m_hWnd) {
    QtDialogTemplate t;
    if (!PageTemplate(next, &t)) {
      TRACE(u"CPropertySheet: no template for page %d\n", nPage);
      return FALSE;
    }
    if (next->m_strCaption.IsEmpty()) next->m_strCaption = t.caption.c_str();
    // The template was written for a dialog of its own, so frame and popup styles come off and it
    // becomes a child. WS_VISIBLE goes too, which keeps the page hidden until it accepts
    // activation. DS_CONTROL and WS_EX_CONTROLPARENT let the Tab key move between the page's
    // controls and the sheet's buttons.
    t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_THICKFRAME | DS_MODALFRAME |
                           DS_CENTER | DS_ABSALIGN)) |
              WS_CHILD | DS_CONTROL;
    t.exStyle |= WS_EX_CONTROLPARENT;
    t.x = t.y = 0;
    AfxHookWindowCreate(next);
    HWND h = QtCreateDialogFromTemplate(AfxGetInstanceHandle(), t, m_hWnd, PageDlgProc, 0);
    // If the hook was not used up, no window was attached and no destroy message will come, so the
    // object's final cleanup is run by hand.
    if (!AfxUnhookWindowCreate()) next->PostNcDestroy();
    if (!h) return FALSE;
    ::SetWindowPos(h, HWND_TOP, m_pageRect.left, m_pageRect.top, m_pageRect.right - m_pageRect.left,
                   m_pageRect.bottom - m_pageRect.top, SWP_NOACTIVATE);
  }
  // A page that refuses keeps its hidden window for the next attempt.
  if (NotifyPage(next, PSN_SETACTIVE) == -1) return FALSE;
  if (!m_hWnd || !next->m_hWnd || GetPageIndex(next) < 0) return FALSE;  // the page or sheet went meanwhile
  // Looked up again, because the page's handler may have added or removed pages and shifted the
  // index.
  nPage = GetPageIndex(next);
  if (cur && cur->m_hWnd && cur != next) cur->ShowWindow(SW_HIDE);
  next->ShowWindow(SW_SHOW);
  m_nActive = nPage;
  // Selecting a tab by message sends no change notification, so this does not lead back into
  // ShowPage.
  if (HWND tab = GetTabControlHwnd()) ::SendMessageW(tab, kTcmSetCurSel, static_cast<WPARAM>(nPage), 0);
  HWND first = ::GetNextDlgTabItem(next->m_hWnd, nullptr, FALSE);
  // WM_NEXTDLGCTL rather than SetFocus, so that the dialog also keeps its default button right.
  // While the sheet is still hidden, HandleInitDialog sets the focus instead.
  if (first && ::IsWindowVisible(m_hWnd)) ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
  return TRUE;
}

void CPropertySheet::UpdateApply() {
  if (!m_hWnd) return;
  bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->m_bModified; });
  // The button is missing when PSH_NOAPPLYNOW was set.
  if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW)) ::EnableWindow(apply, any);
}

LRESULT CPropertySheet::NotifyPage(CPropertyPage* pPage, UINT nCode, LPARAM lParam) {
  // Zero reads as consent for the notifications sent here, so a page whose window was never
  // created blocks nothing.
  if (!m_hWnd || !pPage || !pPage->m_hWnd) return 0;
  PSHNOTIFY psn{};
  // CPropertyPage::OnNotify accepts messages from its parent or itself, so the sheet has to name
  // itself as the sender.
  psn.hdr.hwndFrom = m_hWnd;
  psn.hdr.idFrom = 0;
  psn.hdr.code = nCode;
  psn.lParam = lParam;
  return ::SendMessageW(pPage->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&psn));
}

// True means the active page may be left, also when there is no active page or it has no window.
// The notification ends in OnKillActive, which moves the controls' values into the members.
bool CPropertySheet::KillActive() {
  CPropertyPage* cur = GetActivePage();
  return !cur || !cur->m_hWnd || NotifyPage(cur, PSN_KILLACTIVE) == FALSE;
}

// Returns false when a page refuses or the sheet's window is gone. Pages that applied before the
// refusal are not rolled back. bOk tells the pages whether OK or Apply was pressed.
bool CPropertySheet::ApplyAll(BOOL bOk) {
  // a copy: a page may add or remove pages while it applies
  std::vector<CPropertyPage*> pages = m_pages;
  for (CPropertyPage* p : pages) {
    // A page removed meanwhile is skipped, and so is one never shown, since it has no controls the
    // user could have changed.
    if (GetPageIndex(p) < 0 || !p->m_hWnd) continue;
    LRESULT r = NotifyPage(p, PSN_APPLY, bOk);
    // A page's handler may have destroyed the sheet; the caller must then not end it again.
    if (!m_hWnd) return false;
    if (r == PSNRET_INVALID || r == PSNRET_INVALID_NOCHANGEPAGE) {
      // the page that refused is shown (the one left has validated already)
      if (r == PSNRET_INVALID && GetPageIndex(p) >= 0) ShowPage(GetPageIndex(p), false);
      return false;
    }
  }
  // applied: nothing is changed any more
  for (CPropertyPage* p : m_pages) p->m_bModified = FALSE;
  UpdateApply();
  return true;
}

// Just the active page can veto; after that the pages that have windows are told to reset. The
// result is false as well when a handler destroyed the sheet, so callers don't end a window that
// is gone.
bool CPropertySheet::CancelAll(BOOL bCloseBox) {
  CPropertyPage* cur = GetActivePage();
  if (cur && cur->m_hWnd && NotifyPage(cur, PSN_QUERYCANCEL) != FALSE) return false;
  std::vector<CPropertyPage*> pages = m_pages;
  for (CPropertyPage* p : pages)
    if (m_hWnd && GetPageIndex(p) >= 0 && p->m_hWnd) NotifyPage(p, PSN_RESET, bCloseBox);
  return m_hWnd != nullptr;
}

BOOL CPropertySheet::PressButton(int nButton) {
  int id = 0;
  switch (nButton) {
    case PSBTN_OK: id = IDOK; break;
    case PSBTN_CANCEL: id = IDCANCEL; break;
    case PSBTN_APPLYNOW: id = ID_APPLY_NOW; break;
    case PSBTN_HELP: id = IDHELP; break;
    default: return FALSE;
  }
  // Posted, not sent, so the button acts after the current handler has returned, by the same path
  // in OnCommand as a real click.
  return PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  // Takes button clicks and also commands without a control handle, such as those from
  // PressButton.
  if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
    switch (id) {
      case IDOK:
        // Leaving the page comes first because it moves the edits into the members; applying
        // before that would use old values. TRUE marks the command as handled even when the page
        // refuses.
        if (!KillActive()) return TRUE;
        if (ApplyAll(TRUE)) EndDialog(IDOK);
        return TRUE;
      // Same order as for OK, but the sheet stays open whatever ApplyAll returns.
      case ID_APPLY_NOW:
        if (!KillActive()) return TRUE;
        ApplyAll(FALSE);
        // the page stays: it is active again
        if (CPropertyPage* cur = GetActivePage()) NotifyPage(cur, PSN_SETACTIVE);
        return TRUE;
      case IDCANCEL:
        if (CancelAll(FALSE)) EndDialog(IDCANCEL);
        return TRUE;
      case IDHELP:
        if (CPropertyPage* cur = GetActivePage()) NotifyPage(cur, PSN_HELP);
        return TRUE;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && nm->idFrom == AFX_IDC_TAB_CONTROL) {
    // Sent before the tab changes; TRUE in pResult makes the control keep its present tab.
    if (nm->code == kTcnSelChanging) {
      *pResult = KillActive() ? FALSE : TRUE;
      return TRUE;
    }
    // By now the control has already moved its selection, so if the new page can't be shown the
    // old tab is selected again. The window test covers a page handler that destroyed the sheet.
    if (nm->code == kTcnSelChange) {
      int sel = static_cast<int>(::SendMessageW(nm->hwndFrom, kTcmGetCurSel, 0, 0));
      // the page left has validated already (TCN_SELCHANGING)
      int was = m_nActive;
      if (sel != was && !ShowPage(sel, false) && ::IsWindow(nm->hwndFrom))
        ::SendMessageW(nm->hwndFrom, kTcmSetCurSel, static_cast<WPARAM>(was), 0);
      *pResult = 0;
      return TRUE;
    }
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (!m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))) return FALSE;
  // Ctrl+Tab and Ctrl+Page Down go forward, Ctrl+Shift+Tab and Ctrl+Page Up go back. With a single
  // page these keys get the normal dialog treatment.
  if (pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) && GetPageCount() > 1) {
    bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    int step = 0;
    if (pMsg->wParam == VK_TAB) step = shift ? -1 : 1;
    else if (pMsg->wParam == VK_NEXT) step = 1;
    else if (pMsg->wParam == VK_PRIOR) step = -1;
    if (step) {
      int n = GetPageCount();
      // Adding n keeps the sum from going negative: with 4 pages, going back from page 0 gives 3.
      // The key is used up even if the current page refuses to be left.
      SetActivePage((GetActiveIndex() + step + n) % n);
      return TRUE;
    }
  }
  // Just keyboard messages go to the dialog manager here; the rest take the normal route.
  if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessageW(m_hWnd, pMsg);
}

BOOL CPropertySheet::ContinueModal() {
  if (!CWnd::ContinueModal()) return FALSE;
  // The dialog may also have been ended through the plain dialog function, so that result is
  // picked up here and stops the loop.
  auto info = qtui::DialogOf(m_hWnd);
  if (info && info->ended) {
    m_nModalResult = static_cast<int>(info->result);
    return FALSE;
  }
  return TRUE;
}

void CPropertySheet::EndDialog(int nEndID) {
  // DoModal sets WF_CONTINUEMODAL before it creates the window, so ending the sheet during its
  // start takes this branch too. A modeless sheet has no loop to stop, so its window is destroyed
  // at once.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
    EndModalLoop(nEndID);
  } else if (!m_modal && m_hWnd) {
    ::EndDialog(m_hWnd, nEndID);
    DestroyWindow();
    return;
  }
  ::EndDialog(m_hWnd, nEndID);
}

void CPropertySheet::OnClose() {
  // Asks like the Cancel button, but TRUE tells the pages that the close box was used.
  if (CancelAll(TRUE)) EndDialog(IDCANCEL);
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) {
  if (!m_strCaption.IsEmpty()) ::SetWindowTextW(m_hWnd, m_strCaption);
  HWND tab = GetTabControlHwnd();
  for (size_t i = 0; i < m_pages.size(); ++i) {
    CPropertyPage* p = m_pages[i];
    // A page without a caption takes the one in its template, which is parsed just for that; the
    // page's window is still not created.
    if (p->m_strCaption.IsEmpty()) {
      QtDialogTemplate t;
      if (PageTemplate(p, &t)) p->m_strCaption = t.caption.c_str();
    }
    TabItem ti{1, 0, 0, const_cast<LPWSTR>(p->m_strCaption.GetString()), 0, -1, 0};
    if (tab) ::SendMessageW(tab, kTcmInsertItemW, i, reinterpret_cast<LPARAM>(&ti));
  }
  UpdateApply();
  // An overriding OnInitDialog finds the tabs in place, but the start page is not shown yet.
  BOOL r = OnInitDialog();
  // A start index past the end falls back to the first page.
  int start = m_nStartPage < m_pages.size() ? static_cast<int>(m_nStartPage) : 0;
  // With -1 no page counts as current, so ShowPage neither takes the start page for already shown
  // nor asks another page to leave.
  m_nActive = -1;
  if (!m_pages.empty()) SetActivePage(start);
  CenterWindow();
  CPropertyPage* cur = GetActivePage();
  HWND first = cur && cur->m_hWnd ? ::GetNextDlgTabItem(cur->m_hWnd, nullptr, FALSE) : nullptr;
  if (first) {
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    // FALSE tells the dialog manager that the focus has been set; otherwise it would move it to
    // the sheet's own first control.
    return FALSE;
  }
  return r;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

namespace {

QtDialogItem SheetItem(const char16_t* cls, int id, const char16_t* text, DWORD style, int x, int y, int cx, int cy) {
  QtDialogItem it;
  it.className = cls;
  it.id = static_cast<DWORD>(id);
  it.text = text;
  it.style = WS_CHILD | WS_VISIBLE | style;
  it.x = static_cast<short>(x);
  it.y = static_cast<short>(y);
  it.cx = static_cast<short>(cx);
  it.cy = static_cast<short>(cy);
  return it;
}

INT_PTR CALLBACK SheetDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

}  // namespace

namespace {

// The sheet's template: the tab strip around the largest page, the buttons
// below it. The page rectangle (dialog units) goes to *page.
QtDialogTemplate SheetTemplate(const std::vector<CPropertyPage*>& pages, DWORD flags, RECT* page, bool child) {
  // The least page size in dialog units, used when there are no pages or their templates can't be
  // read. Width and height grow separately, so the largest of each may come from different pages.
  int cx = 100, cy = 60;
  for (CPropertyPage* p : pages) {
    QtDialogTemplate t;
    if (PageTemplate(p, &t)) {
      cx = std::max<int>(cx, t.cx);
      cy = std::max<int>(cy, t.cy);
    }
  }
  QtDialogTemplate s;
  s.style = (child ? WS_CHILD : (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) | DS_SETFONT | DS_NOFAILCREATE;
  s.exStyle = WS_EX_CONTROLPARENT | (child ? 0 : WS_EX_DLGMODALFRAME);
  s.pointSize = 9;
  s.face = u"宋体";
  *page = RECT{11, 22, 11 + cx, 22 + cy};
  // The tab control surrounds the page rectangle with room for the tab row on top: for a page 200
  // wide, it spans 7 to 215 and the page 11 to 211.
  s.items.push_back(SheetItem(u"SysTabControl32", AFX_IDC_TAB_CONTROL, u"", WS_TABSTOP | WS_CLIPSIBLINGS, 7, 7,
                              cx + 8, cy + 21));
  int by = 7 + cy + 21 + 6;
  int right = 7 + cx + 8;
  std::vector<std::pair<int, const char16_t*>> buttons = {{IDOK, u"确定"}, {IDCANCEL, u"取消"}};
  if (!(flags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, u"应用(&A)"});
  if (flags & PSH_HASHELP) buttons.push_back({IDHELP, u"帮助"});
  // Right-aligns the row of 50 unit buttons with gaps of 4: for a right edge of 215 and three
  // buttons, the row starts at 57 and the last one ends at 215.
  int x = right - static_cast<int>(buttons.size()) * 54 + 4;
  for (const auto& [id, text] : buttons) {
    s.items.push_back(SheetItem(u"Button", id, text, WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : 0), x, by, 50, 14));
    x += 54;
  }
  s.cx = static_cast<short>(right + 7);
  s.cy = static_cast<short>(by + 14 + 7);
  return s;
}

}  // namespace

INT_PTR CPropertySheet::DoModal() {
  RECT pageUnits;
  QtDialogTemplate t = SheetTemplate(m_pages, m_dwFlags, &pageUnits, false);
  t.caption = m_strCaption.GetString();
  HWND top = nullptr;
  CWnd* ownerWnd = CWnd::GetSafeOwner(m_pParentWnd, &top);
  HWND owner = ownerWnd ? ownerWnd->GetSafeHwnd() : nullptr;
  bool enableOwner = false;
  // An owner that was already disabled is left so at the end, because enableOwner stays false.
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    enableOwner = true;
  }
  m_modal = true;
  // The result if the sheet goes away without an explicit end.
  m_nModalResult = IDCANCEL;
  m_nFlags |= WF_CONTINUEMODAL;
  m_pageRect = pageUnits;
  for (CPropertyPage* p : m_pages) p->m_bFirstSetActive = TRUE;
  AfxHookWindowCreate(this);
  // the page rectangle is mapped once the sheet's units are known (before WM_INITDIALOG
  // creates the first page): the sheet's font is the template's, so the units are too
  SIZE base = QtDialogBaseUnits(9);
  // Dialog units to pixels: a quarter of the base width across, an eighth of the base height down.
  // With a base of 8 by 16, the corner (11, 22) becomes (22, 44).
  m_pageRect = RECT{pageUnits.left * base.cx / 4, pageUnits.top * base.cy / 8, pageUnits.right * base.cx / 4,
                    pageUnits.bottom * base.cy / 8};
  HWND h = QtCreateDialogFromTemplate(AfxGetInstanceHandle(), t, owner, SheetDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // Creation already runs the first page's handlers, which may end or destroy the sheet; the loop
  // is then skipped.
  if (h && m_hWnd && (m_nFlags & WF_CONTINUEMODAL)) RunModalLoop(MLF_SHOWONIDLE);
  m_nFlags &= ~WF_CONTINUEMODAL;
  // The owner is enabled before the sheet is hidden; otherwise the system would find it disabled
  // and might activate another program's window.
  if (enableOwner) ::EnableWindow(owner, TRUE);
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    // Destroys the page windows but not the page objects, so the same sheet can be run again and
    // creates its pages anew.
    for (CPropertyPage* p : m_pages)
      if (p->m_hWnd) p->DestroyWindow();
    DestroyWindow();
  }
  m_modal = false;
  // -1 tells a failed creation from a cancelled sheet.
  return h ? m_nModalResult : -1;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  RECT pageUnits;
  bool child = dwStyle != static_cast<DWORD>(-1) && (dwStyle & WS_CHILD);
  QtDialogTemplate t = SheetTemplate(m_pages, m_dwFlags, &pageUnits, child);
  // A style of -1 asks for the default frame; another value replaces the template's style, with
  // DS_SETFONT put back so the font still fits the units used for m_pageRect.
  if (dwStyle != static_cast<DWORD>(-1)) t.style = dwStyle | DS_SETFONT | DS_NOFAILCREATE;
  t.style |= WS_VISIBLE;
  t.exStyle |= dwExStyle;
  t.caption = m_strCaption.GetString();
  if (pParentWnd) m_pParentWnd = pParentWnd;
  SIZE base = QtDialogBaseUnits(9);
  // Must be set before the window is created, because WM_INITDIALOG shows the first page and
  // places it by this rectangle.
  m_pageRect = RECT{pageUnits.left * base.cx / 4, pageUnits.top * base.cy / 8, pageUnits.right * base.cx / 4,
                    pageUnits.bottom * base.cy / 8};
  AfxHookWindowCreate(this);
  HWND h = QtCreateDialogFromTemplate(AfxGetInstanceHandle(), t, m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr,
                                      SheetDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // Returns as soon as the sheet exists. m_modal is not set here, which is how EndDialog knows to
  // destroy the window itself.
  return h != nullptr;
}
