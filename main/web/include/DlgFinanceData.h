// The finance-data window: the Hong Kong finance-data view of one merch in a
// resizable modal dialog, the view filling the client area. The view is the
// class the view registry holds for "基本数据" (33360). UI thread only.
#pragma once

#include "DialogEx.h"

class CMerch;

class CDlgFinanceData : public CDialogEx {
 public:
  enum { IDD = 892, kViewId = 358 };
  explicit CDlgFinanceData(CWnd* pParent);
  ~CDlgFinanceData() override;
  CMerch* m_pMerch = nullptr;
  CWnd* GetView() const { return m_pView; }
  // The merch the dialog shows for a merch asked for: itself in market
  // 2002, else "00001" of market 2002 (none when not found).
  static CMerch* ChooseMerch(CMerch* pMerch);

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  void Layout();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint() { ValidateRect(nullptr); }
  DECLARE_MESSAGE_MAP()

  CWnd* m_pView = nullptr;
  bool m_bOwnView = false;
};

INT_PTR ShowFinanceDataDlg(CMerch* pMerch);
