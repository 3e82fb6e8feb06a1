// CTabSheet: pages switched by the tabs.
#include "TabSheet.h"

BEGIN_MESSAGE_MAP(CTabSheet, CTabCtrl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CTabSheet::CTabSheet() = default;

CTabSheet::~CTabSheet() { m_pPreCreate = nullptr; }

int CTabSheet::AddPage(const char16_t* pszTitle, CDialog* pPage, UINT nTemplateId) {
  if (m_nNumOfPages >= kMaxPages) return 0;
  m_pTitle[m_nNumOfPages] = pszTitle;
  m_pPages[m_nNumOfPages] = pPage;
  m_nIDD[m_nNumOfPages] = nTemplateId;
  ++m_nNumOfPages;
  return 1;
}

void CTabSheet::Show() {
  for (int i = 0; i < m_nNumOfPages; ++i) {
    const char16_t* title = m_pTitle[i] ? m_pTitle[i] : u"";
    if (m_pPreCreate) m_pPreCreate->OnPreCreateTabDialog(CString(title), i);
    if (m_pPages[i] && !m_pPages[i]->GetSafeHwnd()) m_pPages[i]->Create(m_nIDD[i], this);
    InsertItem(i, title);
  }
  for (int i = 0; i < m_nNumOfPages; ++i)
    if (m_pPages[i] && m_pPages[i]->GetSafeHwnd()) m_pPages[i]->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
  SetRect();
}

void CTabSheet::SetRect() {
  if (!m_hWnd || m_nNumOfPages < 1) return;
  CRect client, item;
  GetClientRect(&client);
  GetItemRect(0, &item);
  const int x = item.left, y = item.bottom + 1;
  const int cx = client.right - item.left - 2, cy = client.bottom - y - 2;
  for (int i = 0; i < m_nNumOfPages; ++i) {
    CDialog* page = m_pPages[i];
    if (!page || !page->GetSafeHwnd()) continue;
    page->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | (i == 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
}

void CTabSheet::OnLButtonDown(UINT nFlags, CPoint point) {
  CTabCtrl::OnLButtonDown(nFlags, point);
  const int focus = GetCurFocus();
  if (focus == m_nCurrentPage || focus < 0 || focus >= m_nNumOfPages) return;
  if (CDialog* old = m_pPages[m_nCurrentPage]; old && old->GetSafeHwnd()) old->ShowWindow(SW_HIDE);
  m_nCurrentPage = focus;
  if (CDialog* page = m_pPages[m_nCurrentPage]; page && page->GetSafeHwnd()) page->ShowWindow(SW_SHOW);
}

int CTabSheet::SetCurSel(int nItem) {
  if (nItem < 0 || nItem >= m_nNumOfPages) return -1;
  const int previous = m_nCurrentPage;
  if (nItem != m_nCurrentPage) {
    if (CDialog* old = m_pPages[m_nCurrentPage]; old && old->GetSafeHwnd()) old->ShowWindow(SW_HIDE);
    m_nCurrentPage = nItem;
    if (CDialog* page = m_pPages[nItem]; page && page->GetSafeHwnd()) page->ShowWindow(SW_SHOW);
    CTabCtrl::SetCurSel(nItem);
  }
  return previous;
}

CDialog* CTabSheet::GetPage(long lIndex) const {
  return lIndex >= 0 && lIndex < m_nNumOfPages ? m_pPages[lIndex] : nullptr;
}
