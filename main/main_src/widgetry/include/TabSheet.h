// CTabSheet: a tab control that switches between up to 20 modeless child
// dialogs, one per tab, made from their templates when the sheet is shown.
#pragma once

#include "AfxWin.h"
#include "TabCtrl.h"

// Told before each page's dialog is made (the title and the page index).
class CTabDialogPreCreateCallback {
 public:
  virtual ~CTabDialogPreCreateCallback() = default;
  virtual void OnPreCreateTabDialog(const CString& StrTitle, int iPage) = 0;
};

class CTabSheet : public CTabCtrl {
 public:
  static constexpr int kMaxPages = 20;

  CTabSheet();
  ~CTabSheet() override;

  // 0 when the sheet holds 20 pages already; the dialog stays the caller's.
  int AddPage(const char16_t* pszTitle, CDialog* pPage, UINT nTemplateId);
  void AddPreCreate(CTabDialogPreCreateCallback* pCallback) { m_pPreCreate = pCallback; }
  // Makes the dialogs and their tabs and shows the first page.
  void Show();
  // The previous current page, -1 for an index outside the pages.
  int SetCurSel(int nItem);
  int GetCurSel() const { return CTabCtrl::GetCurSel(); }
  CDialog* GetPage(long lIndex) const;
  int GetPageCount() const { return m_nNumOfPages; }
  // Places the pages under the tabs; the first is shown, the others hidden.
  void SetRect();

 protected:
  const char16_t* m_pTitle[kMaxPages] = {};
  UINT m_nIDD[kMaxPages] = {};
  CDialog* m_pPages[kMaxPages] = {};
  int m_nNumOfPages = 0;
  int m_nCurrentPage = 0;
  CTabDialogPreCreateCallback* m_pPreCreate = nullptr;

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
