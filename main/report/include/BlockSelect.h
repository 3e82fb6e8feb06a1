// The block choice ("选择板块"): a sheet of three tree pages (markets,
// configured blocks, user blocks) that hands back the chosen set as a
// T_BlockDesc. Modal, on the caller's stack; UI thread only.
#pragma once

#include "PropertySheet.h"
#include "PropertySheetEX.h"
#include "ReportBlockDesc.h"
#include "TreeView.h"

class CAbsCenterManager;
class CBlockSelect;

class CDlgBlockSelect : public CPropertyPage {
  DECLARE_DYNAMIC(CDlgBlockSelect)

 public:
  enum : UINT { IDD = 178, kIdTree = 1135 };
  // Kinds: 0 markets by breed, 1 user blocks, 2 system blocks, 4 configured blocks by collection.
  CDlgBlockSelect(int iKind, CBlockSelect* pSheet);
  int GetKind() const { return m_iKind; }
  CTreeCtrl& GetTree() { return m_Tree; }
  void FillTree();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  int m_iKind = 0;
  CBlockSelect* m_pSheet = nullptr;
  CTreeCtrl m_Tree;
  CImageList m_Images;  // bitmap 287: folders, books and a page
};

class CBlockSelect : public CPropertySheetEX {
  DECLARE_DYNAMIC(CBlockSelect)

 public:
  // The caption is always "选择板块".
  CBlockSelect(const T_BlockDesc& Initial, const CString& StrCaption, CWnd* pParent, UINT iSelectPage,
               CAbsCenterManager* pCenter);
  ~CBlockSelect() override;

  // The choice of the active page into the result: false (with a message)
  // when nothing usable is selected, and the sheet stays open.
  bool TakeChoice();
  // OK is enabled only on an item that can be chosen.
  void UpdateOk();
  CDlgBlockSelect* GetKindPage(int iKind);
  CAbsCenterManager* GetCenter() const { return m_pCenter; }

  T_BlockDesc m_BlockDesc;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CDlgBlockSelect m_PageMarket, m_PageBlock, m_PageUser;
  CAbsCenterManager* m_pCenter = nullptr;
};
