// The user-block manager (dialog 173): the user blocks in a tree, the
// selected block's merchs in a list; blocks are created, edited and deleted,
// merchs added through the keyboard spirit, removed and moved. Every change
// goes to the block services at once and the lists show what they kept. While
// it lives the dialog is the keyboard spirit's target. UI thread; modal.
#pragma once

#include <memory>
#include <vector>

#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"
#include "QintorApp.h"
#include "TreeView.h"

namespace selection {
class CKeySpiritPause;
}

class CDlgUserBlockManager : public CDialogEx {
 public:
  enum : UINT {
    IDD = 173,
    kIdTree = 1135,
    kIdList = 1153,
    kIdAddBlock = 1131,
    kIdEditBlock = 1140,
    kIdDeleteBlock = 1139,
    kIdAddMerch = 1144,
    kIdDeleteMerch = 1146,
    kIdUp = 1107,
    kIdDown = 1108,
    kIdClose = 1147,
    kMsgKeySpiritResult = 0x600,
  };
  static constexpr UINT_PTR kSpiritWatchTimer = 17301;

  explicit CDlgUserBlockManager(CWnd* pParent = nullptr);
  ~CDlgUserBlockManager() override;

  void FillBlockTree();
  // The stored (simplified) name of the selected block, empty without one.
  CString GetSelectedBlockName() const;
  CTreeCtrl& GetTree() { return m_Tree; }
  CListCtrl& GetList() { return m_List; }
  CWnd* GetOpenSpirit() const { return m_pSpirit; }

  afx_msg void OnAddBlock();
  afx_msg void OnEditBlock();
  afx_msg void OnDeleteBlock();
  afx_msg void OnAddMerch();
  afx_msg void OnDeleteMerch();
  afx_msg void OnMoveMerchUp();
  afx_msg void OnMoveMerchDown();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnBlockSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCloseButton();
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  HTREEITEM AddBlockItem(const CString& StrStored);
  CString StoredNameOf(HTREEITEM hItem) const;
  void UpdateDeleteButton(const CString& StrBlock);
  void FillMerchList(const CString& StrBlock);
  void Move(bool bUp);
  void SelectFirstBlock();
  void ForgetSpirit();

  CTreeCtrl m_Tree;
  CListCtrl m_List;
  CImageList m_Images;
  CKeySpiritEnabler m_SpiritEnabler;
  // the tree items' data: indexes into the stored names, never reused
  std::vector<CString> m_aStoredNames;
  // the spirit "添加商品" opened, and the lowered count it holds until it goes
  CWnd* m_pSpirit = nullptr;
  std::unique_ptr<selection::CKeySpiritPause> m_pSpiritPause;
};
