// A check box for dialogs that draws itself (a soft square, a hover ring, a
// green tick or a PNG tick, the text beside it) and answers the standard
// check-state messages; CCheckBtnGroup keeps at most one of a set checked.
// A CDlgCheckBtn lives on the heap and deletes itself with its window.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"

#include <vector>

class CDlgCheckBtn : public CButton {
 public:
  CDlgCheckBtn();
  ~CDlgCheckBtn() override;

  void SetCheck(int nCheck);
  int GetCheck() const { return m_nCheck; }
  void SetImages(UINT nTickId, UINT nBoxId);
  void SetTextFont(int nHeight, LPCTSTR lpszFace, BOOL bRedraw = TRUE);
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  void SetParentBackground(BOOL b) { m_bParentBk = b; }
  BOOL IsHot() const { return m_bHot; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  void PostNcDestroy() override;
  void DrawParentBackground(CDC* pDC);
  void RedrawNow(UINT nState);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg LRESULT OnSetCheckMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCheckMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  BOOL m_bParentBk = FALSE;
  BOOL m_bHot = FALSE;
  BOOL m_bPressed = FALSE;
  int m_nCheck = 0;
  COLORREF m_clrText;
  Gdiplus::Image* m_pBoxImage = nullptr;
  Gdiplus::Image* m_pTickImage = nullptr;
  CFont* m_pFont = nullptr;
  LOGFONTW m_lf{};
};

class CCheckBtnGroup {
 public:
  void Add(CWnd* pButton);
  void Remove(CWnd* pButton);
  void UncheckOthers(CWnd* pButton);
  void UncheckAll();
  size_t GetCount() const { return m_buttons.size(); }

 private:
  std::vector<CWnd*> m_buttons;
};
