// The modeless layout dialog of a page pane: split panes around it, close its
// content, choose the one view its manager holds, show or hide the tabs and
// set the link group. At most one is shown; it follows the pane activated
// last and closes when its pane goes. UI thread only.
#pragma once

#include <vector>

#include "AfxDialog.h"
#include "AfxCtrl.h"
#include "ListView.h"

class CQintorView;

class CAdjustViewLayoutDlg : public CDialog {
 public:
  enum {
    IDD = 145,
    IDC_VIEWS = 1003,
    IDC_ABOVE = 1012,
    IDC_BELOW = 1014,
    IDC_DELETE_VIEW = 1029,
    IDC_ADD_TAB = 1031,
    IDC_TABS = 1129,
    IDC_LEFT = 1132,
    IDC_RIGHT = 1159,
    IDC_GROUP = 1160,
    IDC_DELETE_TAB = 1265,
  };
  CAdjustViewLayoutDlg();

  // The shown dialog (the main frame's), or null.
  static CAdjustViewLayoutDlg* GetShown() { return s_pShown; }
  // Command 32779 of a pane: a new dialog on the pane unless one is shown.
  static CAdjustViewLayoutDlg* OpenFor(CQintorView* pPane, CWnd* pOwner);
  // Follows a pane; null closes the dialog.
  void SetTarget(CQintorView* pPane);
  CQintorView* GetTarget() const { return m_pTarget; }
  BOOL CreateModeless(CWnd* pOwner);

  // ---- for the tests ----
  CListCtrl& GetList() { return m_List; }
  CComboBox& GetCombo() { return m_Combo; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { PostMessage(WM_CLOSE); }
  void OnCancel() override { PostMessage(WM_CLOSE); }
  void PostNcDestroy() override;
  afx_msg void OnClose();
  afx_msg void OnAbove();
  afx_msg void OnBelow();
  afx_msg void OnLeft();
  afx_msg void OnRight();
  afx_msg void OnDeleteView();
  afx_msg void OnAddTab();
  afx_msg void OnDeleteTab();
  afx_msg void OnToggleTabs();
  afx_msg void OnGroupChange();
  afx_msg void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnItemChanging(NMHDR* pNotify, LRESULT* pResult) { *pResult = 0; }
  DECLARE_MESSAGE_MAP()

  const DLGTEMPLATE* GetTemplate();
  void Split(int iDirection);
  void UpdateTabButton();
  void RemoveViewsOfType(const CString& StrXmlName);

  CComboBox m_Combo;
  CListCtrl m_List;
  CQintorView* m_pTarget = nullptr;
  int m_bArmed = 1;
  std::vector<int> m_aOffered;
  std::vector<BYTE> m_aTemplate;
  static inline CAdjustViewLayoutDlg* s_pShown = nullptr;
};
