/*
 * Lets the user pick a formula function from a tree built out of a flat function table.
 * OnInitDialog fills the tree and keeps table indexes as item data; OnSelChanged turns the
 * selected node into a picked name, a help text and the state of the OK button. Double-click and
 * Enter both go through OkWhenEnabled, so they accept a pick only when the button would.
 */
#include "DialogEDITZBGSHS.h"

#include "FormulaDialogCommon.h"
#include "FormulaFunctions.h"
#include "Language.h"
#include "MessageBoxFront.h"

BEGIN_MESSAGE_MAP(CDialogEDITZBGSHS, CDialogEx)
ON_NOTIFY(TVN_SELCHANGED, CDialogEDITZBGSHS::kIdTree, OnSelChanged)
ON_NOTIFY(NM_DBLCLK, CDialogEDITZBGSHS::kIdTree, OnTreeDblClk)
ON_NOTIFY(NM_RETURN, CDialogEDITZBGSHS::kIdTree, OnTreeDblClk)
ON_MESSAGE(WM_HELP, OnHelpMsg)
END_MESSAGE_MAP()

CDialogEDITZBGSHS::CDialogEDITZBGSHS(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDialogEDITZBGSHS::OnInitDialog() {
  CDialogEx::OnInitDialog();
  formuladlg::SetSmallIcon(this);
  m_Tree.SubclassDlgItem(kIdTree, this);
  m_BtnOk.SubclassDlgItem(IDOK, this);
  const int count = KFormulaFunctionEntries;
  auto entry = [](int i) -> const T_FormulaFunctionEntry& { return GetFormulaFunction(i); };
  // Flag -1 marks a heading, and the entries after it belong to it until the next -1. The tree
  // stays empty unless the table starts with a heading.
  if (count > 0 && entry(0).m_iGroupFlag == -1) {
    HTREEITEM all = m_Tree.InsertItem(LgConvertTS(u"所有函数"), 16, 16);
    m_Tree.SetItemData(all, 0);
    for (int i = 0; i < count; ++i) {
      // Only flag 0 entries are listed here; one with another flag shows up under its heading
      // alone.
      if (entry(i).m_iGroupFlag != 0) continue;
      HTREEITEM item = m_Tree.InsertItem(LgConvertTS(entry(i).m_StrDisplay), 8, 8, all);
      m_Tree.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    m_Tree.SortChildren(all);
    HTREEITEM heading = nullptr;
    for (int i = 0; i < count; ++i) {
      if (entry(i).m_iGroupFlag == -1) {
        heading = m_Tree.InsertItem(LgConvertTS(entry(i).m_StrDisplay), 16, 16);
        m_Tree.SetItemData(heading, 0);
      } else if (heading) {
        HTREEITEM item = m_Tree.InsertItem(LgConvertTS(entry(i).m_StrDisplay), 8, 8, heading);
        m_Tree.SetItemData(item, static_cast<DWORD_PTR>(i));
      }
    }
  }
  m_BtnOk.EnableWindow(FALSE);
  return TRUE;
}

void CDialogEDITZBGSHS::OnSelChanged(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  HTREEITEM item = m_Tree.GetSelectedItem();
  // Functions have a parent node, while headings are top level and leave OK disabled.
  m_BtnOk.EnableWindow(item && m_Tree.GetParentItem(item) ? TRUE : FALSE);
  m_StrPicked = item ? m_Tree.GetItemText(item) : CString();
  const DWORD_PTR index = item ? m_Tree.GetItemData(item) : 0;
  // Headings carry 0 and therefore show the help of entry 0. With an empty table 0 < 0 fails and
  // no entry is read.
  if (index < static_cast<DWORD_PTR>(KFormulaFunctionEntries)) {
    m_StrHelp = LgConvertTS(GetFormulaFunction(static_cast<int>(index)).m_StrHelp);
    SetDlgItemText(kIdHelp, m_StrHelp);
  }
}

void CDialogEDITZBGSHS::OkWhenEnabled() {
  if (m_BtnOk.m_hWnd && m_BtnOk.IsWindowEnabled()) OnOK();
}

void CDialogEDITZBGSHS::OnTreeDblClk(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  OkWhenEnabled();
}

BOOL CDialogEDITZBGSHS::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_Tree.m_hWnd && pMsg->hwnd == m_Tree.m_hWnd) {
    OkWhenEnabled();
    // Enter in the tree is consumed even while OK is disabled.
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDialogEDITZBGSHS::OnOK() {
  if (m_StrPicked.IsEmpty()) {
    LgMessageBox(u"请选择函数！", formuladlg::AppName(), MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}
