// One source of merchs (dialog 847): a market, a user block or a block of a
// block group, returned whole with its kind, id, name and merchs. Enter and
// Escape do not close it. UI thread; one modal run.
#pragma once

#include <map>

#include "DialogEx.h"
#include "ImageList.h"
#include "ListView.h"
#include "TabCtrl.h"

class CMerch;
class CMerchManager;

class CDlgSelectPlate : public CDialogEx {
 public:
  enum : UINT { IDD = 847, kIdTabs = 1000, kIdList = 1048 };
  enum { kUserBlockId = -2 };

  // The merchs come from the tree given, else the document's data centre's.
  explicit CDlgSelectPlate(CWnd* pParent = nullptr, CMerchManager* pMerchs = nullptr);

  // 1: every non-system block group gets a tab; 0: only the first.
  void SetShowAllGroups(int iShowAll) { m_iShowAllGroups = iShowAll ? 1 : 0; }
  // Fills the list for a tab (also what a tab change does).
  void SelectTab(int iTab);

  int m_iResultTab = 0;  // 0 markets, 1 user blocks, 2 and later block groups
  int m_iResultId = 0;   // market id, -2 for a user block, or the block id
  CString m_StrResultName;
  CArray<CMerch*, CMerch*> m_aResultMerchs;

  CTabCtrl m_Tabs;
  CListCtrl m_List;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  // The chosen row's source into the results; false when it is gone.
  bool TakeSource(int iRow);

  CMerchManager* m_pMerchs = nullptr;
  int m_iShowAllGroups = 0;
  std::map<int, CString> m_mapUserBlockNames;  // row -> stored name
  CImageList m_Images;
};
