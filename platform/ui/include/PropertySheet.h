// Property sheets: CPropertySheet holds CPropertyPage objects, each a child
// dialog from its own template shown one at a time above the OK, Cancel and
// Apply buttons, with a tab strip ("SysTabControl32") when that class
// exists. Changing pages asks the page being left (OnKillActive: its data
// must validate) and tells the new one (OnSetActive); OK and Apply ask every
// page that was shown to apply (OnApply, then OnOK), Cancel calls OnCancel.
// Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+PageDown / PageUp) change pages.
#pragma once

#include "AfxDialog.h"

#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#define AFX_IDC_TAB_CONTROL 0x3020

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

#define PSH_DEFAULT 0x00000000
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_HASHELP 0x00000200

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD dwSize = 0);
  explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0, DWORD dwSize = 0);
  void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
  void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

  // TRUE lets the page be shown; the default exchanges its data into the
  // controls when it is shown again.
  virtual BOOL OnSetActive();
  // TRUE lets the page be left; the default validates its data.
  virtual BOOL OnKillActive();
  // The sheet's OK and Apply: the default calls OnOK and clears the
  // changed flag.
  virtual BOOL OnApply();
  void OnOK() override {}
  void OnCancel() override {}
  // The sheet does the keyboard navigation of its pages.
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  virtual void OnReset() { OnCancel(); }
  virtual BOOL OnQueryCancel() { return TRUE; }

  // Enables the sheet's Apply button while any page is changed.
  void SetModified(BOOL bChanged = TRUE);
  BOOL IsModified() const { return m_bModified; }
  void CancelToClose();
  CString GetCaption() const { return m_strCaption; }

  CString m_strCaption;

 protected:
  friend class CPropertySheet;
  CPropertySheet* m_pSheet = nullptr;
  BOOL m_bFirstSetActive = TRUE;
  BOOL m_bModified = FALSE;
  std::u16string m_pageTemplateName;
  void LoadCaption(UINT nIDCaption);
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;
  void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage) const;
  int GetActiveIndex() const;
  CPropertyPage* GetActivePage() const;
  // FALSE when the page being left refuses (or the new one does).
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
  void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
  BOOL PressButton(int nButton);
  // The tab strip's window, NULL without the tab class.
  HWND GetTabControlHwnd() const;

  // IDOK or IDCANCEL.
  virtual INT_PTR DoModal();
  // Modeless.
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
  void EndDialog(int nEndID);
  virtual BOOL OnInitDialog();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL ContinueModal() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CString m_strCaption;
  CWnd* m_pParentWnd = nullptr;
  DWORD m_dwFlags = PSH_DEFAULT;  // PSH_NOAPPLYNOW, PSH_HASHELP

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
  afx_msg void OnClose();
  void UpdateApply();
  bool ApplyAll();

  std::vector<CPropertyPage*> m_pages;
  UINT m_nStartPage = 0;
  int m_nActive = -1;
  bool m_modal = false;
  RECT m_pageRect{0, 0, 0, 0};
  friend class CPropertyPage;

  DECLARE_MESSAGE_MAP()
};
