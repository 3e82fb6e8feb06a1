/*
 * Asks for one text in a modal dialog that starts with the caller's value, prompt and caption, and
 * accepts only a text that is not empty.
 */
#include "DlgInputShowName.h"

#include "Language.h"
#include "MessageBoxFront.h"

IMPLEMENT_DYNCREATE(CDlgInputShowName, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgInputShowName, CDialogEx)
END_MESSAGE_MAP()

CDlgInputShowName::CDlgInputShowName(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// StrValue is both the starting text and the result; it is left untouched unless the user
// confirms.
int CDlgInputShowName::InputShowName(CString& StrValue, const CString& StrPrompt, const CString& StrCaption) {
  CDlgInputShowName dlg;
  dlg.m_StrInitValue = StrValue;
  dlg.m_StrInitPrompt = StrPrompt;
  dlg.m_StrInitCaption = StrCaption;
  const int r = static_cast<int>(dlg.DoModal());
  if (r == IDOK) StrValue = dlg.m_StrValue;
  return r;
}

BOOL CDlgInputShowName::OnInitDialog() {
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"504");
  CDialogEx::OnInitDialog();
  // The dialog's own texts are read first, so they stay in use wherever the caller passed an empty
  // string.
  GetDlgItemText(kIdValue, m_StrValue);
  GetDlgItemText(kIdPrompt, m_StrPrompt);
  if (!m_StrInitCaption.IsEmpty()) SetWindowText(m_StrInitCaption);
  if (!m_StrInitPrompt.IsEmpty()) m_StrPrompt = m_StrInitPrompt;
  if (!m_StrInitValue.IsEmpty()) m_StrValue = m_StrInitValue;
  SetDlgItemText(kIdValue, m_StrValue);
  SetDlgItemText(kIdPrompt, m_StrPrompt);
  return TRUE;
}

void CDlgInputShowName::OnOK() {
  GetDlgItemText(kIdValue, m_StrValue);
  GetDlgItemText(kIdPrompt, m_StrPrompt);
  // Returning without the base call keeps the dialog open for another try.
  if (m_StrValue.IsEmpty()) {
    LgMessageBox(u"您不能输入空的字串！", u"输入字串", MB_OK | MB_ICONSTOP);
    return;
  }
  CDialogEx::OnOK();
}
