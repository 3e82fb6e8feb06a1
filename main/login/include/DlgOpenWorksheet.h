// The page dialogs: choosing a page to open (and restoring a changed system
// page), and restoring several system pages at once. Both read the page
// manager. UI thread only.
#pragma once

#include "AfxDialog.h"
#include "ListBoxEx.h"
#include "ListView.h"
#include "PgfManager.h"

class CDlgOpenWorksheet : public CDialog {
 public:
  enum { IDD = 174, IDC_LIST = 1154, IDC_RESTORE = 1129 };
  explicit CDlgOpenWorksheet(CWnd* pParent = nullptr);

  // The chosen page's name after IDOK (empty when none).
  CString m_StrResult;

  // ---- for the tests ----
  CListBoxEx& GetList() { return m_List; }
  bool GetSelectedPgf(T_PgfFileInfo& Info);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelChange() { UpdateRestoreButton(); }
  afx_msg void OnDblClk() { OpenSelected(); }
  afx_msg void RestoreSelected();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  void UpdateRestoreButton();
  void OpenSelected();

  CListBoxEx m_List;
  CBrush m_brBack;
};

class CDlgRestoreWkSpace : public CDialog {
 public:
  enum { IDD = 574, IDC_LIST = 1546 };
  explicit CDlgRestoreWkSpace(CWnd* pParent = nullptr);

  // The last restored page that the active child frame shows (empty name when none).
  T_PgfFileInfo m_Result;

  // ---- for the tests ----
  CListCtrl& GetList() { return m_List; }
  const std::vector<T_PgfFileInfo>& Pages() const { return m_aPages; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

  std::vector<T_PgfFileInfo> m_aPages;
  CListCtrl m_List;
};
