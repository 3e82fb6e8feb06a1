#include "DlgName.h"

#include "Language.h"

CDlgName::CDlgName(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgName::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, kIdName, m_StrName);
}

BOOL CDlgName::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (!m_StrTitle.IsEmpty()) SetWindowText(m_StrTitle);
  SetDlgItemText(IDOK, CLanguage::GetInistance().TranslateText(u"DlgName_0_0", u"确定"));
  return TRUE;
}

void CDlgName::OnOK() {
  if (!UpdateData(TRUE) || m_StrName.IsEmpty()) return;
  EndDialog(IDOK);
}
