// The members of one user block (dialog 806): the block's merchs in a list,
// added through the keyboard spirit, removed, moved up and down; every change
// goes to the user-block manager at once. UI thread only, shown modally.
#pragma once

#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"

class CMerch;
class CMerchManager;

class CDlgUserBlockAddMerch : public CDialogEx {
 public:
  enum : UINT {
    IDD = 806,
    kIdList = 1153,
    kIdAdd = 1144,
    kIdDelete = 1146,
    kIdUp = 1107,
    kIdDown = 1108,
    kIdCount = 1379,
    kMsgKeySpiritResult = 0x600,
  };
  // pMerchs: where a chosen entry's merch is looked up (null: the document's data centre).
  CDlgUserBlockAddMerch(const CString& StrBlockName, CWnd* pParent, CMerchManager* pMerchs = nullptr);

  void FillMerchList();
  CListCtrl& GetList() { return m_List; }
  HWND GetOpenedSpirit() const { return m_hSpirit; }

 protected:
  BOOL OnInitDialog() override;
  void OnAddMerch();
  void OnDeleteMerch();
  void OnMoveMerchUp();
  void OnMoveMerchDown();
  void OnDestroy();
  LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Move(bool bUp);
  void SelectRow(int iRow);
  void ShowCount();

  CString m_StrBlockName;
  CMerchManager* m_pMerchs = nullptr;
  HWND m_hSpirit = nullptr;  // the spirit "添加" opened
  CImageList m_Images;
  CListCtrl m_List;
};
