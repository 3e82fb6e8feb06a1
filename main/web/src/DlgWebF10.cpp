/*
 * Shows web pages about the selected merch in one shared dialog that holds a browser window.
 * OnF10Command creates the dialog on demand, then shows, switches or hides it, while
 * OnViewMerchChanged moves a visible dialog on to the view's new merch. Category and merch are the
 * state that BuildPageUrl turns into an address, and LoadPage sends that address to the browser.
 * Closing merely hides the dialog; DestroyShared ends its window and frees the object.
 */
#include "DlgWebF10.h"

#include <memory>

#include "Digests.h"
#include "IoViewBase.h"
#include "MainFrm.h"
#include "Merch.h"
#include "SysConfig.h"
#include "WebDialogs.h"
#include "WebUrl.h"

// An empty code or one with a non-digit becomes 6, then leading zeros fill it up to three digits
// before hashing: "12a" gives "006", "45" gives "045" and "1234" stays as it is.
CString NewsCenterOrgDigest(const CString& StrOrgNumber) {
  CString digits = !StrOrgNumber.IsEmpty() && IsDigitString(StrOrgNumber) ? StrOrgNumber : CString(u"6");
  // any length of digits is kept (no fixed buffer)
  while (digits.GetLength() < 3) digits = u"0" + digits;
  return qtstr::FromUtf8(Sha1HexDigest(qtstr::ToUtf8(digits).c_str()));
}

BEGIN_MESSAGE_MAP(CDlgWebF10, CDialogEx)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgWebF10::CDlgWebF10(CIoViewBase* pOwner, CMerch* pMerch, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pMerch(pMerch), m_pOwnerView(pOwner) {}

BOOL CDlgWebF10::OnInitDialog() {
  CDialogEx::OnInitDialog();
  const CRect r = GetWebWorkAreaRect();
  SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  CRect rc;
  GetClientRect(&rc);
  // a tab stop: the dialog's activation gives the page the focus (its keys, Escape)
  m_wndCef.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, this, kBrowserId);
  m_wndCef.MoveWindow(&rc);
  return TRUE;
}

// Returns false when the category is already set, which OnF10Command takes as the sign to hide the
// dialog.
bool CDlgWebF10::SetCategory(const CString& StrCode, bool bReload) {
  if (StrCode == m_StrCategory) return false;
  m_StrCategory = StrCode;
  if (bReload) LoadPage();
  return true;
}

void CDlgWebF10::SetMerch(CMerch* pMerch) {
  if (!pMerch) return;
  m_pMerch = pMerch;
  LoadPage();
}

void CDlgWebF10::FitToMainView() {
  if (!m_bFollow || !m_hWnd) return;
  CMainFrame* frame = CMainFrame::GetInstance();
  if (!frame || !frame->m_hWndMDIClient) return;
  CRect rc;
  ::GetWindowRect(frame->m_hWndMDIClient, &rc);
  MoveWindow(&rc);
}

CString CDlgWebF10::BuildPageUrl() const {
  CWebUrl url(u"alias://stockF10");
  if (m_StrCategory == u"002") url.SetPath(u"/show/f10view");
  url.SetParam(u"categorycode", m_StrCategory);
  CString market;
  market.Format(u"%d", m_pMerch ? m_pMerch->m_iMarketId : 0);
  url.SetParam(u"market", market);
  url.SetParam(u"code", m_pMerch ? m_pMerch->m_StrMerchCode : CString());
  url.SetParam(u"webcode", CSysConfig::Instance()->GetPlatCode());
  url.SetParam(u"orgcode", NewsCenterOrgDigest(CSysConfig::Instance()->GetNewsCenterOrgCode()));
  return url.GetUrl();
}

void CDlgWebF10::LoadPage() {
  if (m_hWnd) {
    if (m_StrCategory == u"002") {
      SetWindowText(u"F10 资料");
    } else {
      CString title;
      title.Format(u"%s的关联资讯", m_pMerch ? m_pMerch->m_StrMerchName.GetString() : u"");
      SetWindowText(title);
    }
  }
  // the browser is made after the window: a page asked for before it is there loads then
  m_wndCef.SetPendingLoad(true);
  m_wndCef.LoadUrl(BuildPageUrl());
}

BOOL CDlgWebF10::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    if (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN) PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

// Hides instead of destroying, so the next F10 can reuse the window and its browser.
void CDlgWebF10::OnClose() { ShowWindow(SW_HIDE); }

// Shown with the focus in the page: its keys and Escape come there, not to
// the view under it.
void CDlgWebF10::Present() {
  ShowWindow(SW_SHOW);
  m_wndCef.SetFocus();
}

void CDlgWebF10::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before OnInitDialog has created the browser window.
  if (m_wndCef.m_hWnd) m_wndCef.MoveWindow(0, 0, cx, cy);
}

void CDlgWebF10::OnPaint() { ValidateRect(nullptr); }

namespace {
std::unique_ptr<CDlgWebF10>& SharedF10() {
  static std::unique_ptr<CDlgWebF10> s;
  return s;
}
}  // namespace

CDlgWebF10* CDlgWebF10::GetShared() { return SharedF10().get(); }

void CDlgWebF10::DestroyShared() {
  auto& s = SharedF10();
  // The window goes first, while the object its handlers run on is still whole.
  if (s && s->m_hWnd) s->DestroyWindow();
  s.reset();
}

void CDlgWebF10::OnF10Command() {
  CMainFrame* frame = CMainFrame::GetInstance();
  CIoViewBase* view = frame ? frame->GetActiveIoView() : nullptr;
  CMerch* merch = view ? view->GetCurrentMerch() : nullptr;
  if (!merch) return;
  auto& s = SharedF10();
  // An object whose window is gone can't be shown again, so it is dropped and made anew below.
  if (s && !s->m_hWnd) s.reset();
  if (!s) {
    s = std::make_unique<CDlgWebF10>(view, merch, frame);
    if (!s->Create(IDD, frame)) {
      s.reset();
      return;
    }
    s->SetCategory(u"002", true);
    s->Present();
    return;
  }
  if (!s->IsWindowVisible()) {
    // No load here, because SetMerch loads the page next with both values in place; true would
    // load it twice on a category change.
    s->SetCategory(u"002", false);
    s->SetMerch(merch);
    s->Present();
    return;
  }
  // F10 on a visible dialog hides it if category 002 is already showing; otherwise it switches to
  // 002 and stays open.
  if (!s->SetCategory(u"002", true)) s->ShowWindow(SW_HIDE);
}

void CDlgWebF10::OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch) {
  CDlgWebF10* d = GetShared();
  if (!d || !d->m_hWnd || !d->IsWindowVisible() || !pMerch || pMerch == d->m_pMerch) return;
  d->SetMerch(pMerch);
}
