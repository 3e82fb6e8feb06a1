// The Excel synchronisation's block choice (dialog 469): the synchronised
// blocks with their merchs as a tree, from which a right click removes a merch
// or a whole block. UI thread only.
#pragma once

#include "AfxDialog.h"
#include "BlockConfig.h"
#include "TreeView.h"

class CMerch;

class CDlgSyncExcel : public CDialog {
  DECLARE_DYNCREATE(CDlgSyncExcel)

 public:
  enum : UINT { IDD = 469, kIdTree = 1315, kIdDelete = 1 };
  explicit CDlgSyncExcel(CWnd* pParent = nullptr);

  // 1 with aNew filled when the user pressed OK on a changed choice; else 0
  // and aNew untouched.
  int ChooseBlocks(const CArray<T_Block, T_Block&>& aPrevious, CArray<T_Block, T_Block&>& aNew);
  // The same, as the synchronisation view asks it.
  bool EditSyncBlocks(const CArray<T_Block, T_Block&>& aCurrent, CArray<T_Block, T_Block&>& aOut) {
    return ChooseBlocks(aCurrent, aOut) == 1;
  }

  static bool IsChoiceChanged(const CArray<T_Block, T_Block&>& aNew, const CArray<T_Block, T_Block&>& aPrevious);
  static bool MerchListsDiffer(const CArray<CMerch*, CMerch*>& a, const CArray<CMerch*, CMerch*>& b);
  static bool SameMerch(const CMerch* a, const CMerch* b);

  const CArray<T_Block, T_Block&>& GetChoice() const { return m_aBlocks; }
  CTreeCtrl& GetTree() { return m_Tree; }

 protected:
  BOOL OnInitDialog() override;
  void FillTree();
  void UpdateTitle();
  // removes the merch or block of a tree item from the choice and the tree
  void RemoveItem(HTREEITEM hItem);
  afx_msg void OnTreeRClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  CString m_StrBaseTitle;
  CArray<T_Block, T_Block&> m_aBlocks;
  CTreeCtrl m_Tree;
};
