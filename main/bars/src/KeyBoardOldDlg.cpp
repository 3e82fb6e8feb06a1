#include "KeyBoardOldDlg.h"

#include <algorithm>
#include <set>

#include "KeySpiritLink.h"
#include "Language.h"
#include "MainFrm.h"

namespace {

bool KodAllDigits(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return true;
}

CString KodStripZeros(const CString& s) {
  int i = 0;
  while (i < s.GetLength() && s[i] == u'0') ++i;
  return s.Mid(i);
}

struct T_KodMerchMatch {
  int m_iPos = 0;
  int m_bAllDigits = 0;
  const CHotKey* m_pEntry = nullptr;
  int m_iSeq = 0;
  CString m_StrRest;
  bool operator<(const T_KodMerchMatch& o) const {
    if (m_iPos != o.m_iPos) return m_iPos < o.m_iPos;
    if (m_pEntry->m_iShowId != o.m_pEntry->m_iShowId) return m_pEntry->m_iShowId < o.m_pEntry->m_iShowId;
    const int c = m_StrRest.CompareNoCase(o.m_StrRest);
    if (c != 0) return c < 0;
    return m_iSeq < o.m_iSeq;
  }
};

struct T_KodIndexMatch {
  int m_iPos = 0;
  const CHotKey* m_pEntry = nullptr;
  bool operator<(const T_KodIndexMatch& o) const {
    if (m_iPos != o.m_iPos) return m_iPos < o.m_iPos;
    return m_pEntry->m_StrKey.CompareNoCase(o.m_pEntry->m_StrKey) < 0;
  }
};

}  // namespace

BEGIN_MESSAGE_MAP(CKeyBoardOldDlg, CDialog)
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_MESSAGE(UM_OLDSPIRIT_DELIVER, OnDeliver)
END_MESSAGE_MAP()

CKeyBoardOldDlg::CKeyBoardOldDlg(const CArray<CHotKey, CHotKey&>& aSource, CWnd* pParent)
    : CDialog(kTemplateId, pParent), m_pSource(&aSource) {}

CKeyBoardOldDlg::CKeyBoardOldDlg(int iKind, CWnd* pParent) : CDialog(kTemplateId, pParent) {
  m_aCandidates.SetSize(0, 300);
  if (CMainFrame* frame = CMainFrame::GetInstance()) {
    const CArray<CHotKey, CHotKey&>& all = frame->GetHotKeys();
    const bool every = iKind < 0 || iKind > 5;
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
      if (every || static_cast<int>(all[i].m_eHotKeyType) == iKind) {
        CHotKey k = all[i];
        m_aCandidates.Add(k);
      }
  }
  m_pSource = &m_aCandidates;
}

void CKeyBoardOldDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_List);
}

BOOL CKeyBoardOldDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  CRect rc;
  const int cx = ::GetSystemMetrics(SM_CXFULLSCREEN), cy = ::GetSystemMetrics(SM_CYFULLSCREEN);
  if (m_rcPlace.IsRectEmpty()) {
    CWnd* main = AfxGetMainWnd();
    CRect area(0, 0, cx, cy);
    int barHeight = 0;
    if (main && main->GetSafeHwnd()) {
      main->GetClientRect(&area);
      main->ClientToScreen(&area);
      if (CMainFrame* frame = DYNAMIC_DOWNCAST(CMainFrame, main); frame && frame->GetStatusBar().GetSafeHwnd()) {
        CRect bar;
        frame->GetStatusBar().GetWindowRect(&bar);
        barHeight = bar.Height();
      }
    }
    rc.left = area.right - client.Width() - 2;
    rc.top = area.bottom - client.Height() - barHeight - 18;
    rc.right = rc.left + client.Width();
    rc.bottom = rc.top + client.Height() + 15;
  } else {
    rc = m_rcPlace;
    if (rc.bottom > cy && cy > rc.Height()) rc.OffsetRect(0, cy - rc.bottom);
  }
  MoveWindow(&rc, TRUE);
  const CRect before = rc;
  if (rc.top < 0) rc.OffsetRect(0, -rc.top);
  if (rc.left < 0) {
    rc.left = 0;
    rc.right = client.Width();
  }
  if (rc.right > cx) {
    rc.left = cx - client.Width();
    rc.right = cx - 2;
  }
  if (rc.bottom > cy) {
    rc.top = cy - client.Height();
    rc.bottom = cy + 20;
  }
  if (rc != before) MoveWindow(&rc, TRUE);
  if (m_List.GetSafeHwnd()) {
    CRect inner;
    GetClientRect(&inner);
    inner.DeflateRect(1, 1);
    m_List.MoveWindow(&inner, TRUE);
    m_List.SendMessage(LB_SETITEMHEIGHT, 0, 16);
  }
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"1905");
  m_bDelivering = FALSE;
  return FALSE;
}

void CKeyBoardOldDlg::SetSearchText(const CString& StrText) {
  m_aShown.RemoveAll();
  if (m_bCloseAfterDeliver && StrText.IsEmpty()) {
    if (m_hWnd) SendMessage(WM_CLOSE);
    return;
  }
  CString text = StrText;
  text.Trim();
  text.MakeUpper();
  text = CLanguage::GetInistance().ConvertTS(text, true);
  m_StrText = text;
  if (m_List.GetSafeHwnd())
    for (int i = m_List.GetCount() - 1; i >= 0; --i) m_List.DeleteString(i);
  if (text.IsEmpty() || !m_pSource || m_pSource->GetSize() == 0) return;
  const bool digits = KodAllDigits(text);
  const CString strippedText = digits ? KodStripZeros(text) : text;
  std::vector<const CHotKey*> exact;
  std::set<T_KodIndexMatch> indices;
  std::set<T_KodMerchMatch> merchs;
  for (INT_PTR i = 0; i < m_pSource->GetSize(); ++i) {
    const CHotKey& e = (*m_pSource)[i];
    DWORD isExact = 0;
    if (!e.IsMatchEx(text, isExact)) continue;
    if (e.m_eHotKeyType == EHKTIndex) {
      if (isExact) {
        exact.insert(exact.begin(), &e);
      } else if (!digits) {
        CString key = e.m_StrKey;
        key.MakeUpper();
        const int pos = key.Find(text);
        if (pos >= 0) indices.insert(T_KodIndexMatch{pos, &e});
      }
    } else if (e.m_eHotKeyType == EHKTMerch) {
      if (isExact) {
        exact.push_back(&e);
        continue;
      }
      T_KodMerchMatch m;
      m.m_bAllDigits = digits ? 1 : 0;
      m.m_pEntry = &e;
      if (digits) {
        const CString key = KodStripZeros(e.m_StrKey);
        m.m_iPos = strippedText.IsEmpty() ? -1 : key.Find(strippedText);
        m.m_StrRest = key;
        if (m.m_iPos >= 0) m.m_StrRest = key.Left(m.m_iPos) + key.Mid(m.m_iPos + strippedText.GetLength());
      } else {
        m.m_iPos = e.m_StrKey.Find(text);
        m.m_StrRest = e.m_StrKey;
      }
      merchs.insert(m);  // an equal record is not added
    }
  }
  // exact entries: ascending show order at the front
  std::vector<const CHotKey*> sorted = exact;
  std::stable_sort(sorted.begin(), sorted.end(), [](const CHotKey* a, const CHotKey* b) { return CompShowId(*a, *b); });
  std::vector<const CHotKey*> shown;
  for (const CHotKey* e : sorted) shown.insert(shown.begin(), e);
  auto full = [&] { return static_cast<int>(shown.size()) > kMaxHeld; };
  for (const T_KodIndexMatch& m : indices) {
    if (full()) break;
    shown.push_back(m.m_pEntry);
  }
  for (const T_KodMerchMatch& m : merchs) {
    if (full()) break;
    shown.push_back(m.m_pEntry);
  }
  for (const CHotKey* e : shown) m_aShown.Add(*const_cast<CHotKey*>(e));
  if (!m_List.GetSafeHwnd()) return;
  m_List.SetRedraw(FALSE);
  for (int i = 0; i < std::min<int>(kMaxRows, static_cast<int>(m_aShown.GetSize())); ++i) {
    const CHotKey& e = m_aShown[i];
    CString key = e.m_StrKey;
    while (key.GetLength() < 6) key += u' ';
    m_List.InsertString(i, LgConvertTS(key + u"  " + e.m_StrName));
    const COLORREF text = e.m_eHotKeyType == EHKTMerch ? RGB(0, 0, 255) : RGB(222, 75, 12);
    m_List.SetItemColor(i, text, kBkColor, e.m_eHotKeyType);
  }
  m_List.SetCurSel(0);
  m_List.SetRedraw(TRUE);
  m_List.Invalidate();
}

void CKeyBoardOldDlg::MoveSelection(BOOL bUp) {
  if (!m_List.GetSafeHwnd()) return;
  const int sel = m_List.GetCurSel();
  if (bUp) {
    if (sel > 0) m_List.SetCurSel(sel - 1);
  } else if (sel + 1 < m_List.GetCount()) {
    m_List.SetCurSel(sel + 1);
  }
}

LRESULT CKeyBoardOldDlg::OnDeliver(WPARAM, LPARAM) {
  const int sel = m_List.GetSafeHwnd() ? m_List.GetCurSel() : -1;
  if (sel < 0 || sel >= m_aShown.GetSize()) return 0;
  if (m_bCloseAfterDeliver) ShowWindow(SW_HIDE);
  CMainFrame* frame = CMainFrame::GetInstance();
  if (CWnd* target = frame ? frame->GetKeySpiritTargetWnd() : nullptr; target && target->GetSafeHwnd()) {
    auto* copy = new CHotKey(m_aShown[sel]);
    if (!::PostMessageW(target->GetSafeHwnd(), WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(copy), 0)) delete copy;
  }
  m_StrText.Empty();
  // a delivery closes whatever the mouse does
  if (m_bCloseAfterDeliver) CloseNow();
  return 1;
}

void CKeyBoardOldDlg::OnOK() {
  m_bDelivering = TRUE;
  if (m_bCloseAfterDeliver) ShowWindow(SW_HIDE);
  m_StrText.Empty();
  m_bDelivering = FALSE;
  if (m_bCloseAfterDeliver) CloseNow();
}

void CKeyBoardOldDlg::OnCancel() { SendMessage(WM_CLOSE); }

bool CKeyBoardOldDlg::CursorOverWindow() const {
  POINT pt;
  if (!::GetCursorPos(&pt)) return false;
  CRect rc;
  GetWindowRect(&rc);
  return rc.PtInRect(pt) != FALSE;
}

void CKeyBoardOldDlg::OnClose() {
  if (m_bDelivering) return;
  CloseNow();
}

void CKeyBoardOldDlg::CloseNow() {
  if (m_bClosed || !m_hWnd) return;
  m_bClosed = true;
  if (CMainFrame* frame = CMainFrame::GetInstance()) frame->ForgetKeySpiritDlg(this);
  if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) m_pParentWnd->PostMessage(WM_KEYSPIRIT_CLOSED, 0, 0);
  DestroyWindow();
}

void CKeyBoardOldDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  // only a deactivation waits while the mouse is over the list (a click on it)
  if (nState == WA_INACTIVE && m_bCloseOnDeactivate && !CursorOverWindow()) PostMessage(WM_CLOSE);
}

BOOL CKeyBoardOldDlg::PreTranslateMessage(MSG* pMsg) {
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_UP)
        MoveSelection(TRUE);
      else if (pMsg->wParam == VK_DOWN)
        MoveSelection(FALSE);
      else if (pMsg->wParam == VK_RETURN)
        SendMessage(UM_OLDSPIRIT_DELIVER);
      return TRUE;
    case WM_LBUTTONUP:
      if (m_List.GetSafeHwnd() && m_List.GetTopIndex() == m_List.GetCurSel()) {
        MoveSelection(TRUE);
        MoveSelection(FALSE);
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (!m_List.GetSafeHwnd() || m_List.GetCurSel() < 0)
        SendMessage(WM_CLOSE);
      else
        SendMessage(UM_OLDSPIRIT_DELIVER);
      return TRUE;
    case WM_MOUSEWHEEL: MoveSelection(static_cast<short>(HIWORD(pMsg->wParam)) < 0 ? FALSE : TRUE); break;
    default: break;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CKeyBoardOldDlg::PostNcDestroy() {
  if (CMainFrame* frame = CMainFrame::GetInstance()) frame->ForgetKeySpiritDlg(this);
  CDialog::PostNcDestroy();
  delete this;
}
