// The formula manager: every formula of the library in four views (all,
// grouped, system, user), with new, modify, delete or restore, the common
// mark, and the export and import of one user formula as a file. Each change
// goes to the library at once; the open views are told through the main
// frame when a formula they may draw changed or is about to go.
#pragma once

#include "DialogEx.h"
#include "FormularContent.h"
#include "ImageList.h"
#include "ListView.h"
#include "TreeView.h"

class CFormulaLib;
class CIndexContentXml;
class CIndexGroup;

class CDlgFormularManager : public CDialogEx {
 public:
  enum { IDD = 471 };
  static constexpr int kIdAll = 1316, kIdGrouped = 1317, kIdSystem = 1318, kIdUser = 1319;
  static constexpr int kIdListAll = 1051, kIdTreeGroup = 1320, kIdTreeSys = 1321, kIdListUser = 1052;
  static constexpr int kIdNew = 1129, kIdModify = 1138, kIdDelete = 1029, kIdCommon = 1030;
  static constexpr int kIdImport = 10351, kIdExport = 1034;

  explicit CDlgFormularManager(CWnd* pParent = nullptr);

  void SetChooseMainIndexMode() { m_iChooseMode = 1; }
  CFormularContent* GetChosenFormula() const { return m_pChosen; }
  // The item data of the current view's selection (0, 1, 2 or a formula).
  DWORD_PTR GetSelectedFormula();
  void RememberName(const CString& StrName, int iView = -1);
  void RefreshAllViews();
  void ShowView();

  BOOL OnInitDialog() override;
  void OnOK() override;

  void NewFormula(E_FormularType eType);
  void ModifyFormula();
  void DeleteOrRestore();
  void ToggleCommon();
  void ExportFormula();
  void WriteFormulaFile(const CString& StrPath, CFormularContent* pContent);
  void ImportFormula();
  // Name matching that ignores the characters of the two marks at the end.
  static bool IsSameFormulaName(const CString& StrA, const CString& StrB);
  // The formula of an item's data, or null for a group or subgroup node.
  static CFormularContent* AsFormula(DWORD_PTR dwData) {
    return dwData > 2 ? reinterpret_cast<CFormularContent*>(dwData) : nullptr;
  }

  int m_iCurView = 0;
  CImageList m_ImageList;
  CFormulaLib* m_pLib;
  int m_iSortColumn = 0;
  int m_iSortDirection = 0;
  CString m_aStrRemember[4];
  int m_iChooseMode = 0;
  CFormularContent* m_pChosen = nullptr;
  CTreeCtrl m_TreeSys;
  CTreeCtrl m_TreeGroup;
  CListCtrl m_ListUser;
  CListCtrl m_ListAll;

 protected:
  afx_msg void OnViewAll();
  afx_msg void OnViewGrouped();
  afx_msg void OnViewSystem();
  afx_msg void OnViewUser();
  afx_msg void OnBtnNew();
  afx_msg void OnNewCommand(UINT nId);
  afx_msg void OnBtnModify() { ModifyFormula(); }
  afx_msg void OnBtnDelete() { DeleteOrRestore(); }
  afx_msg void OnBtnCommon() { ToggleCommon(); }
  afx_msg void OnBtnExport() { ExportFormula(); }
  afx_msg void OnBtnImport() { ImportFormula(); }
  afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  void AddFormulaRows(CListCtrl& List, int iView);
  void AddFormulaNodes(CTreeCtrl& Tree, int iView);
  void UpdateButtonsForNode(CTreeCtrl& Tree, HTREEITEM hItem);
  void UpdateButtonsForRow(CListCtrl& List, int iRow);
  void UpdateButtonsFor(CFormularContent* pContent);
  void UpdateExportButton(CFormularContent* pContent);
  int FirstSelectedRow(CListCtrl& List);
  CString DisplayName(const CFormularContent* pShown, bool bModified) const;
  void NotifyViews(int iKind, const CString& StrName);
  static int CALLBACK CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  // Adds a copy to the user store's group of its type (its first subgroup
  // where the type has them), making the group when missing; null when the
  // formula could not be stored.
  CFormularContent* AddToUserStore(const CFormularContent& Content, E_FormularType eGroupType);
  void MakeImageList();
};

// Where the manager's notices go: the main frame's NotifyFormulaChanged by
// default; a test may listen instead (null: back to the frame).
using PFN_FormulaNotice = void (*)(int iKind, const CString& StrName);
void SetFormulaNoticeSink(PFN_FormulaNotice pfn);

// Runs the manager in normal mode (the frame's command 32921 and Alt+F).
void RunFormulaManager();
// The manager in choose mode: a copy of the indicator chosen for a main
// chart, or null; the copy is the caller's.
CFormularContent* ChooseMainIndexFormula();
