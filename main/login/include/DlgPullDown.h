// A borderless pop-up panel of windowless buttons below a tool-bar button or
// a chart's button bar: the button the user clicks has its command posted to
// the receiver and the panel hides; a button's child window (a second-level
// panel) shows while that button is hovered. Losing the focus hides it. The
// creator owns the object and its window (UI thread).
#pragma once

#include <vector>

#include "AfxDialog.h"
#include "NCButton.h"

enum : UINT { IDD_PULL_DOWN = 586 };

class CDlgPullDown : public CDialog {
 public:
  // The stock-selection manager's two selection values and the bull/bear
  // state the buttons are given before they draw (the state is always the
  // market-state holder's, CCowBearState).
  struct T_SelectionState {
    unsigned long dwSelFlags = 0, dwHotFlags = 0, dwDaPanState = 5;
  };
  typedef T_SelectionState (*PFN_SelectionState)();
  static void SetSelectionStateSource(PFN_SelectionState pfn);

  explicit CDlgPullDown(CWnd* pReceiver);
  ~CDlgPullDown() override;
  BOOL Create(CWnd* pParent);

  void SetButtons(const std::vector<CNCButton>& aButtons, const CRect& rect);
  CRect GetRect() const { return m_rcPanel; }
  std::vector<CNCButton>& GetButtons() { return m_aButtons; }
  void SetTextPair(const CString& StrFirst, const CString& StrSecond) {
    m_StrName = StrFirst;
    m_StrValue = StrSecond;
  }
  CString GetTextPair(BOOL bFirst) const { return bFirst ? m_StrName : m_StrValue; }
  void AddItemSize(int iExtent, int iSize) {
    m_iTotalSize += iExtent;
    m_iItemSize = iSize;
  }
  int GetTotalSize() const { return m_iTotalSize; }
  int GetItemSize() const { return m_iItemSize; }
  // The button with the id; a shared empty button when there is none.
  CNCButton& FindButton(UINT nID);
  int GetHoverId() const { return m_iHoverId; }
  CWnd* GetShownChild() const { return m_pShownChild; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 private:
  CNCButton* ButtonAt(CPoint point);

  std::vector<CNCButton> m_aButtons;
  int m_iHoverId = -1;
  CRect m_rcPanel;
  CWnd* m_pReceiver = nullptr;
  CWnd* m_pShownChild = nullptr;
  CString m_StrName, m_StrValue;
  int m_iItemSize = 70;
  int m_iTotalSize = 0;
  CNCButton* m_pHover = nullptr;
};
