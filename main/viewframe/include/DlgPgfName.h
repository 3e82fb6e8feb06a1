// The modal dialog in which the user names the active page for saving it as
// a new page, and in which a user page can be deleted or a changed system
// page restored. Its template (175) is built here from its control table.
// UI thread only.
#pragma once

#include <functional>
#include <vector>

#include "AfxWin.h"
#include "DialogEx.h"
#include "ListBoxEx.h"

struct T_PgfFileInfo;

class CDlgPgfName : public CDialogEx {
 public:
  enum { IDD = 175, IDC_NAME = 1097, IDC_LIST = 1100, IDC_DELETE = 1029 };
  // Result bits: a usable name was entered; a page was deleted or restored.
  enum { KResultName = 0x1, KResultChanged = 0x2 };

  explicit CDlgPgfName(CWnd* pParent = nullptr);
  // The template in memory (dialog units, font 9 "宋体").
  const DLGTEMPLATE* GetTemplate();
  INT_PTR DoModal() override;
  BOOL CreateModeless(CWnd* pParent);

  CString m_StrName;
  int m_iResult = 0;

  // How the dialog's questions and refusals are shown (tests answer them).
  using MessageBoxFn = std::function<int(const CString& StrText, const CString& StrCaption, UINT uType)>;
  static void SetMessageBox(MessageBoxFn f) { s_fnBox = std::move(f); }

  // ---- for the tests ----
  CListBoxEx& GetList() { return m_List; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDeleteOrRestore();
  afx_msg void OnSelChange();
  afx_msg void OnDblClk() {}
  DECLARE_MESSAGE_MAP()

  void FillList();
  void UpdateDeleteButton();
  bool GetSelectedPage(T_PgfFileInfo& Info);
  int Box(const CString& StrText, const CString& StrCaption, UINT uType);
  void SelectAllName();

  CEdit m_Edit;
  CListBoxEx m_List;
  std::vector<BYTE> m_aTemplate;
  static inline MessageBoxFn s_fnBox;
};
