// A combo box whose drop-down part is a tree: a read-only field and a
// drop-down button; the tree list opens under (or above) the field, items are
// addressed by paths, and the choice reaches the dialog with the standard
// combo-box WM_COMMAND notifications. The list may show three-state check
// boxes that propagate up and down the tree. UI thread only.
#pragma once

#include "AfxWin.h"
#include "SubclassWnd.h"
#include "TreeView.h"

#define COMBOTREE_BUTTON_ID 4317
#define COMBOTREE_EDIT_ID 4318
#define COMBOTREE_DROPLIST_ID 4319
#define COMBOTREE_CHECKCHANGE 0x88F3

class ComboTree;

class ComboTreeHook : public CSubclassWnd {
 public:
  ~ComboTreeHook() override;
  void Init(HWND hParent, ComboTree* pCombo, BOOL bHookNow);
  void HookParent();
  void UnhookParent();
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  ComboTree* m_pCombo = nullptr;
  HWND m_hParent = nullptr;
  bool* m_pAlive = nullptr;  // set while a message is with the dialog, cleared if the hook goes meanwhile
};

class ComboTreeTip : public CSubclassWnd {
 public:
  void Init(CWnd* pTree);
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  virtual void OnMouseMove(CPoint point);
  virtual BOOL IsRectCompletelyVisible(const CRect& rect);
  virtual HTREEITEM OnGetItemInfo(CPoint point, CRect& rect, CString& text);
  static CPopupText* SharedPopup();

 private:
  int m_nTreeId = 0;
  HTREEITEM m_hLastItem = nullptr;
};

class ComboTreeDropList : public CTreeCtrl {
 public:
  void SetCombo(ComboTree* pCombo) { m_pCombo = pCombo; }
  HTREEITEM AddString(LPCTSTR lpszPath);
  HTREEITEM FindString(LPCTSTR lpszPath, HTREEITEM hStart = nullptr);
  HTREEITEM SelectString(LPCTSTR lpszPath, HTREEITEM hStart = nullptr);
  CString GetTreePath(HTREEITEM hItem);
  CString GetCurrentTreePath();
  WCHAR GetPathDelimiter() const { return m_cDelimiter; }
  void SetPathDelimiter(WCHAR c) { m_cDelimiter = c; }
  HTREEITEM FindChildItemData(DWORD_PTR dwData, HTREEITEM hParent = nullptr);
  HTREEITEM FindChildItem(LPCTSTR lpszText, HTREEITEM hParent = nullptr);
  HTREEITEM GetNextItem(HTREEITEM hItem);
  HTREEITEM GetPrevItem(HTREEITEM hItem);
  HTREEITEM GetLastItem(HTREEITEM hItem);
  void ExpandBranch(HTREEITEM hItem);
  void CollapseBranch(HTREEITEM hItem);
  void CollapseAllSiblings(HTREEITEM hItem);
  BOOL SetCheckState(HTREEITEM hItem, int nRequest);
  BOOL IsItemChecked(HTREEITEM hItem);
  HTREEITEM GetFirstCheckedItem();
  HTREEITEM GetNextCheckedItem(HTREEITEM hItem);
  HTREEITEM GetPrevCheckedItem(HTREEITEM hItem);
  int GetCheckIndex(HTREEITEM hItem);
  static void SplitPath(const CString& path, WCHAR delimiter, CString& first, CString& rest);

 protected:
  HTREEITEM FindPathItem(HTREEITEM hStart, const CString& path, HTREEITEM& hDeepest, CString& first, CString& rest);
  HTREEITEM FindSibling(HTREEITEM hFirst, const CString& text);
  void SetIndex(HTREEITEM hItem, int nIndex);
  void SetBranchCheck(HTREEITEM hItem, int nIndex);
  void UpdateParentStates(HTREEITEM hItem);
  bool CheckMode() const;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

  ComboTree* m_pCombo = nullptr;
  WCHAR m_cDelimiter = u'\n';
  ComboTreeTip m_Tip;
  CImageList m_imageState;
};

class ComboTreeEdit : public CEdit {
 public:
  void SetCombo(ComboTree* pCombo) { m_pCombo = pCombo; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnChar(UINT, UINT, UINT) {}
  afx_msg void OnContextMenu(CWnd*, CPoint) {}
  afx_msg void OnMouseMove(UINT, CPoint) {}
  afx_msg void OnLButtonDblClk(UINT, CPoint) {}
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnSwallow(WPARAM, LPARAM) { return 0; }
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }
  afx_msg UINT OnGetDlgCode();
  afx_msg BOOL OnSetFocusReflect();
  afx_msg BOOL OnKillFocusReflect();
  DECLARE_MESSAGE_MAP()
  ComboTree* m_pCombo = nullptr;
};

class ComboTreeButton : public CButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()
};

class ComboTree : public CWnd {
 public:
  ComboTree();
  ~ComboTree() override;

  BOOL Create(const RECT& rect, int nDroppedWidth, int nDroppedHeight, CWnd* pParentWnd, UINT nID);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  BOOL SetHasCheckboxes(BOOL bHas);
  BOOL GetHasCheckboxes() const { return m_bHasCheckboxes; }

  HTREEITEM AddString(LPCTSTR lpszPath);
  HTREEITEM FindString(LPCTSTR lpszPath, HTREEITEM hStart = nullptr);
  HTREEITEM SelectString(LPCTSTR lpszPath, HTREEITEM hStart = nullptr);
  int DeleteString(HTREEITEM hItem);
  void ResetContent();
  HTREEITEM GetCurSel();
  CString GetCurSelText();
  CString GetTreePath(HTREEITEM hItem) { return m_DropList.GetTreePath(hItem); }
  int GetLBText(HTREEITEM hItem, CString& text);
  int SetItemData(HTREEITEM hItem, DWORD_PTR data);
  DWORD_PTR GetItemData(HTREEITEM hItem);
  void SetWindowText(LPCTSTR lpszText);
  CString GetWindowText();
  WCHAR GetPathDelimiter() const { return m_DropList.GetPathDelimiter(); }
  void SetPathDelimiter(WCHAR c) { m_DropList.SetPathDelimiter(c); }
  HTREEITEM FindChildItemData(DWORD_PTR d, HTREEITEM p = nullptr) { return m_DropList.FindChildItemData(d, p); }
  HTREEITEM FindChildItem(LPCTSTR t, HTREEITEM p = nullptr) { return m_DropList.FindChildItem(t, p); }
  HTREEITEM GetLastItem(HTREEITEM h) { return m_DropList.GetLastItem(h); }
  HTREEITEM GetNextItem(HTREEITEM h) { return m_DropList.GetNextItem(h); }
  HTREEITEM GetPrevItem(HTREEITEM h) { return m_DropList.GetPrevItem(h); }
  void ExpandBranch(HTREEITEM h) { m_DropList.ExpandBranch(h); }
  void CollapseBranch(HTREEITEM h) { m_DropList.CollapseBranch(h); }
  void CollapseAllSiblings(HTREEITEM h) { m_DropList.CollapseAllSiblings(h); }
  BOOL IsItemChecked(HTREEITEM h) { return m_DropList.IsItemChecked(h); }
  HTREEITEM GetFirstCheckedItem() { return m_DropList.GetFirstCheckedItem(); }
  HTREEITEM GetNextCheckedItem(HTREEITEM h) { return m_DropList.GetNextCheckedItem(h); }
  HTREEITEM GetPrevCheckedItem(HTREEITEM h) { return m_DropList.GetPrevCheckedItem(h); }
  void SetCheck(HTREEITEM hItem, BOOL bCheck);

  void ShowDropDown(BOOL bShow = TRUE);
  BOOL GetDroppedState() const { return m_bDropped; }
  void GetDroppedControlRect(CRect* pRect);
  int SetDroppedWidth(int n);
  int SetDroppedHeight(int n);
  int GetDroppedWidth() const { return m_nDroppedWidth; }
  int GetDroppedHeight() const { return m_nDroppedHeight; }
  ComboTreeDropList& GetDropList() { return m_DropList; }
  ComboTreeEdit& GetEdit() { return m_Edit; }
  ComboTreeButton& GetButton() { return m_Button; }

  void SendParentComboMessage(UINT nCode);
  void OnSelection();
  void OnCancel();
  BOOL IsEditHighlightOn();
  CRect CalculateDroppedRect();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowTree();
  void DisplayTree();
  void CollapseList();
  void MoveFocus(BOOL bPrevious);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

  ComboTreeDropList m_DropList;
  ComboTreeEdit m_Edit;
  ComboTreeButton m_Button;
  CString m_StrSavedPath;
  int m_nDroppedWidth = 200;
  int m_nDroppedHeight = 200;
  BOOL m_bDropped = FALSE;
  BOOL m_bHasCheckboxes = FALSE;
  ComboTreeHook m_ParentHook;
  DWORD m_dwLastOpen = 0xFFFFFFFF;
};
