/*
 * Asks for a name and refuses, with a message and the dialog left open, one that m_aExistingNames
 * already holds.
 */
#include "DlgAddGroupName.h"

#include "Language.h"
#include "MessageBoxFront.h"
#include "SelectionCommon.h"

CDlgAddGroupName::CDlgAddGroupName(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgAddGroupName::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, kIdName, m_StrName);
}

BOOL CDlgAddGroupName::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage& lang = CLanguage::GetInistance();
  lang.TranslateDialog(m_hWnd, u"894");
  const CString title = lang.TranslateText(u"dlgaddgroupname_95_0", u"栏目名称");
  SetWindowText(title);
  SetDlgItemText(kIdLabel, title);
  return TRUE;
}

// The comparison is exact, so names that differ only in letter case both pass. UpdateData has
// already put the text into m_StrName, so the dialog can be ended directly.
void CDlgAddGroupName::OnOK() {
  if (!UpdateData(TRUE)) return;
  for (INT_PTR i = 0; i < m_aExistingNames.GetSize(); ++i)
    if (m_aExistingNames[i] == m_StrName) {
      LgMessageBox(CLanguage::GetInistance().TranslateText(u"dlgaddgroupname_69_0", u"名称已存在, 请输入其他名称."),
                   selection::AppName(), MB_ICONEXCLAMATION);
      return;
    }
  EndDialog(IDOK);
}
