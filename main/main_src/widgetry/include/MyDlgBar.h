// CMyDlgBar: a dialog bar resized at its top edge like CMyControlBar.
#pragma once

#include "AfxExt.h"
#include "MyDockContext.h"

class CMyDlgBar : public CDialogBar {
  DECLARE_DYNAMIC(CMyDlgBar)

 public:
  CMyDlgBar();
  ~CMyDlgBar() override;

  BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) override;
  using CDialogBar::Create;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD nMode) override;

  int m_iFloatWidth = -1, m_iFloatHeight = -1;
  int m_iCommitWidth = -1, m_iCommitHeight = -1;
  int m_iReserved = -1;
  int m_iDockHeight = -1;
  HCURSOR m_hPrevCursor = nullptr;

 protected:
  bool PtInResizeSep(CPoint ptWindow) const;
  void MakeDockContext();

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};
