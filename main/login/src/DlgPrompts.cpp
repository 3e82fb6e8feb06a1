/*
 * Two small prompts, one for a tab name and one for a filter value, whose dialog data exchange
 * carries the value between the edit box and a member. MakeReply then turns the outcome of the
 * name prompt into a plain character buffer.
 */
#include "DlgPrompts.h"

#include <algorithm>
#include <cstring>

#include "Language.h"

CDlgTabName::CDlgTabName(CWnd* pParent) : CDialogEx(IDD_TAB_NAME, pParent) {}

void CDlgTabName::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, 1097, m_StrName);
}

BOOL CDlgTabName::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // Selects the whole text, so typing replaces the old name.
  SendDlgItemMessage(1097, EM_SETSEL, 0, -1);
  SendDlgItemMessage(1097, EM_SCROLLCARET, 0, 0);
  return TRUE;
}

// Any result but IDOK yields the old title. The caller owns the returned array and must release it
// with delete[].
char16_t* CDlgTabName::MakeReply(const CString& StrTitle, INT_PTR iResult, const CString& StrName) {
  const CString& text = iResult == IDOK ? StrName : StrTitle;
  auto* buffer = new char16_t[kTabNameReplyUnits]();
  // Leaves room for one unit after the copied text; the array is zero-filled, so even a cut name
  // ends in a terminator.
  const int n = std::min(text.GetLength(), static_cast<int>(kTabNameReplyUnits) - 1);
  std::memcpy(buffer, text.GetString(), sizeof(char16_t) * n);
  return buffer;
}

CDlgFilterTimeSale::CDlgFilterTimeSale(CWnd* pParent) : CDialogEx(IDD_FILTER_TIME_SALE, pParent) {}

void CDlgFilterTimeSale::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, 1883, m_fFilterValue);
}

BOOL CDlgFilterTimeSale::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage& lang = CLanguage::GetInistance();
  lang.TranslateDialog(m_hWnd, u"761");
  SetWindowTextEx(lang.TranslateText(u"dlgfiltertimesale_0_0", u"设置过滤值"));
  SetDlgItemText(1884, lang.TranslateText(u"dlgfiltertimesale_0_1", u"过滤值:"));
  SetDlgItemText(IDOK, lang.TranslateText(u"dlgfiltertimesale_0_2", u"确定"));
  SetDlgItemText(IDCANCEL, lang.TranslateText(u"dlgfiltertimesale_0_3", u"取消"));
  return TRUE;
}
