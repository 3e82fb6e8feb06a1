// The floating web F10 window: the company-information page (category "002")
// or the related-news page ("001") of one merch, built from the alias
// "stockF10" with the merch and the installation's codes. Made once on the
// first F10 command; the command toggles it, a merch change re-targets it
// while it is visible, closing only hides it. UI thread only.
#pragma once

#include "DialogEx.h"
#include "WndCef.h"

class CIoViewBase;
class CMerch;

// The organisation code of the news centre's addresses: the configured
// number when it is all digits, else 6, at least three digits zero-padded,
// as the SHA-1 digest in upper-case hexadecimal.
CString NewsCenterOrgDigest(const CString& StrOrgNumber);

class CDlgWebF10 : public CDialogEx {
 public:
  enum { IDD = 456, kBrowserId = 13369 };
  CDlgWebF10(CIoViewBase* pOwner, CMerch* pMerch, CWnd* pParent);

  // false, changing nothing, for the current code.
  bool SetCategory(const CString& StrCode, bool bReload);
  void SetMerch(CMerch* pMerch);
  CIoViewBase* GetOwnerView() const { return m_pOwnerView; }
  CMerch* GetMerch() const { return m_pMerch; }
  const CString& GetCategory() const { return m_StrCategory; }
  void FitToMainView();
  void LoadPage();
  // The address LoadPage builds.
  CString BuildPageUrl() const;
  CWndCef& GetBrowser() { return m_wndCef; }
  int m_bFollow = 0;

  // The frame's F10 command for its active view; the window made on first use.
  static void OnF10Command();
  // A merch change of a view (or its link group) while the window shows.
  static void OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch);
  static CDlgWebF10* GetShared();
  static void DestroyShared();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void Present();
  BOOL OnInitDialog() override;
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

  CWndCef m_wndCef;
  CMerch* m_pMerch = nullptr;
  CIoViewBase* m_pOwnerView = nullptr;
  CString m_StrCategory;
};
