// A dialog that keeps its created size as its minimum and moves or stretches
// registered controls by the change of its client size: flag 1 moves right,
// 2 moves down, 4 widens (wins over 1), 8 heightens (wins over 2).
#pragma once

#include "AfxWin.h"

class CResizingDialog : public CDialog {
 public:
  CResizingDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
  void AddControl(int iControlId, int iFlags);
  BOOL OnInitDialog() override;
  int GetControlCount() const { return static_cast<int>(m_aControls.GetSize()); }
  DWORD GetControlEntry(int i) const { return m_aControls[i]; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CDWordArray m_aControls;
  int m_cxMin = 0, m_cyMin = 0;
  int m_cxLast = 0, m_cyLast = 0;
  BOOL m_bResized = FALSE;
};
