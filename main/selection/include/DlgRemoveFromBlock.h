// The user blocks that hold one merch (dialog 511), to tick the ones it is
// to leave. UI thread; one modal run.
#pragma once

#include "DialogEx.h"
#include "ListView.h"

class CMerch;

class CDlgRemoveFromBlock : public CDialogEx {
 public:
  enum : UINT { IDD = 511, kIdList = 1048, kIdAll = 1129, kIdNone = 1130 };

  CDlgRemoveFromBlock(CMerch* pMerch, CWnd* pParent = nullptr);

  void FillBlockList();
  CListCtrl& GetList() { return m_List; }

  // The ticked blocks after OK: the names as shown, and as stored.
  CArray<CString, const CString&> m_aResult;
  CArray<CString, const CString&> m_aResultStored;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnAll();
  afx_msg void OnNone();
  DECLARE_MESSAGE_MAP()

 private:
  CMerch* m_pMerch = nullptr;
  CListCtrl m_List;
  CArray<CString, const CString&> m_aStored;  // by row
};

// 1 with the names (as shown) of the ticked blocks, 0 when cancelled or
// without a merch. The stored names come too when asked for.
int ChooseBlocksToRemoveMerch(CMerch* pMerch, CArray<CString, const CString&>& aNames,
                              CArray<CString, const CString&>* pStored = nullptr);
