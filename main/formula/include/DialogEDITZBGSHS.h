// The function picker: the formula language's functions in a tree, all of
// them sorted under "所有函数" and again by group, with the help text of the
// one selected. The formula editor inserts the picked signature.
#pragma once

#include "DialogEx.h"
#include "TreeView.h"

class CDialogEDITZBGSHS : public CDialogEx {
 public:
  enum { IDD = 183 };
  static constexpr int kIdTree = 1141;
  static constexpr int kIdHelp = 1126;

  explicit CDialogEDITZBGSHS(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CButton m_BtnOk;
  CTreeCtrl m_Tree;
  CString m_StrPicked;  // the text of the selected item; read after IDOK
  CString m_StrHelp;    // shown in the read-only edit

 protected:
  afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnHelpMsg(WPARAM, LPARAM) { return TRUE; }
  void OkWhenEnabled();
  DECLARE_MESSAGE_MAP()
};
