// The user's rights: login name, expiry date and the granted market, block,
// function and news rights as a tree. It only shows.
#pragma once

#include "AbsCenterManager.h"
#include "DialogEx.h"
#include "ImageList.h"
#include "TreeView.h"

enum : UINT { IDD_PERMISSIONS = 893 };

class CDlgPermissions : public CDialogEx {
 public:
  // The data centre is the document's unless one is given.
  explicit CDlgPermissions(CWnd* pParent = nullptr, CAbsCenterManager* pCenter = nullptr);
  CTreeCtrl& Tree() { return m_Tree; }
  CString m_StrUserNo;
  CString m_StrExpiry;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult) { *pResult = 0; }
  DECLARE_MESSAGE_MAP()

 private:
  void FillTree();
  CAbsCenterManager* m_pCenter = nullptr;
  CImageList m_Images;
  CTreeCtrl m_Tree;
};
