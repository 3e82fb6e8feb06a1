// The block choice (dialog 510, "加入自选/板块"): the user's own blocks, with
// their creation, settings and deletion; the chosen one is returned whole.
// The views' "加入自选板块" and the screening dialogs' target block use it.
// UI thread; one modal run.
#pragma once

#include <map>

#include "BlockConfig.h"
#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"

class CDlgAddToBlock : public CDialogEx {
 public:
  enum : UINT { IDD = 510, kIdBlocks = 1048, kIdNewBlock = 1129, kIdEditBlock = 1312, kIdDeleteBlock = 1130 };

  explicit CDlgAddToBlock(CWnd* pParent = nullptr);

  // Runs the dialog without a parent; on OK copies the chosen user block
  // into Block and returns 1, else 0 with Block unchanged.
  static int ChooseBlock(T_Block& Block, CWnd* pParent = nullptr);

  // The block chosen at OK, and its stored name.
  T_Block m_Result;
  CString m_StrChosen;

  CListCtrl& GetList() { return m_List; }
  // The block of the selected row, null when none is selected.
  const T_Block* SelectedBlock() const;

  afx_msg void OnNewBlock();
  afx_msg void OnEditBlock();
  afx_msg void OnDeleteBlock();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void UpdateButtons();
  void SelectRow(int iRow);
  int SelectedRow() const;

  CListCtrl m_List;
  CImageList m_Images;
  std::map<int, CString> m_mapRows;  // row -> stored block name
};
