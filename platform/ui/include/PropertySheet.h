// Property sheets: CPropertySheet holds CPropertyPage objects, each a child
// dialog from its own template shown one at a time above the OK, Cancel and
// Apply buttons, with a tab strip ("SysTabControl32") when that class
// exists. The sheet talks to its pages with WM_NOTIFY (a PSHNOTIFY from the
// sheet's window): changing pages sends PSN_KILLACTIVE to the page being
// left (non-zero keeps it) and PSN_SETACTIVE to the new one (-1 refuses);
// OK and Apply send PSN_KILLACTIVE, then PSN_APPLY to every page that was
// shown (lParam TRUE for OK; PSNRET_INVALID_NOCHANGEPAGE stops it, and
// PSNRET_INVALID also shows the page); Cancel sends PSN_QUERYCANCEL (non-zero
// keeps the sheet), then PSN_RESET to every page shown. CPropertyPage maps
// them to OnKillActive, OnSetActive, OnApply (and OnOK), OnQueryCancel and
// OnReset (and OnCancel). Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+PageDown /
// PageUp) change pages.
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

// ---- notifications from the sheet to its pages (WM_NOTIFY, lParam a PSHNOTIFY)
#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

// PSN_APPLY results.
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;  // PSN_APPLY: TRUE for OK; PSN_RESET: TRUE for the close box
} PSHNOTIFY, *LPPSHNOTIFY;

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
  // The sheet's PSN_ notifications, after the message map has had them.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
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
  // Shows page nPage; the active page is asked first when bAskCurrent.
  BOOL ShowPage(int nPage, bool bAskCurrent);
  // Sends a PSN_ notification to a page that has its window; its answer.
  LRESULT NotifyPage(CPropertyPage* pPage, UINT nCode, LPARAM lParam = 0);
  // PSN_KILLACTIVE to the active page: TRUE when it may be left.
  bool KillActive();
  // PSN_APPLY to every page shown; FALSE when one refused.
  bool ApplyAll(BOOL bOk);
  // PSN_QUERYCANCEL, then PSN_RESET to every page shown; FALSE when refused.
  bool CancelAll(BOOL bCloseBox);

  std::vector<CPropertyPage*> m_pages;
  UINT m_nStartPage = 0;
  int m_nActive = -1;
  bool m_modal = false;
  RECT m_pageRect{0, 0, 0, 0};
  friend class CPropertyPage;

  DECLARE_MESSAGE_MAP()
};
