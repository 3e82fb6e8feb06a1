// The pull-down window of a caption menu: a tool pop-up that shows one
// windowless button per menu item, stacked. A click on an item without a
// sub-menu hides the pull-down and its parents and posts the item's command
// to the target window; hovering an item with a sub-menu shows that one
// beside it. UI thread only; the pull-down owns its buttons.
#pragma once

#include <deque>
#include <vector>

#include "AfxWin.h"
#include "NCButton.h"

class CCaptionPullDown : public CWnd {
 public:
  explicit CCaptionPullDown(CWnd* pTarget);
  ~CCaptionPullDown() override;

  // A hidden pop-up owned by the parent window.
  bool CreatePullDown(CWnd* pParent);
  // A new button of the pull-down (its address stays valid until Clear).
  CNCButton* NewButton();
  void Clear();
  void SetButtons(const std::vector<CNCButton*>& aButtons, const CRect& rcScreen);
  const std::vector<CNCButton*>& GetButtons() const { return m_aButtons; }
  void SetTextPair(const CString& StrSimple, const CString& StrTraditional) {
    m_StrSimple = StrSimple;
    m_StrTraditional = StrTraditional;
  }
  CString GetTextPair(bool bFirst) const { return bFirst ? m_StrSimple : m_StrTraditional; }
  void AddItemSize(const CSize& size);
  CSize GetItemsSize() const { return m_sizeItems; }
  // Hides this pull-down, its open sub-menus and the pull-downs above it.
  void HideChain();
  // The button under a client point; null when none.
  CNCButton* ButtonAt(CPoint pt);
  void DrawButtons(CDC* pDC);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ShowChildOf(CNCButton* pButton);

  CWnd* m_pTarget = nullptr;
  std::deque<CNCButton> m_aOwned;
  std::vector<CNCButton*> m_aButtons;
  CString m_StrSimple, m_StrTraditional;
  CSize m_sizeItems{0, 0};
  CNCButton* m_pHover = nullptr;
};
