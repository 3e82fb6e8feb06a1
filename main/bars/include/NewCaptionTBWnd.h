// The caption tool bar: keeps the page tabs, one per page opened, in the
// order of opening, the last one opened or brought forward marked active. A
// click in its tab area opens the active tab's page again and tells the
// left tool bar which page is active.
#pragma once

#include <memory>
#include <vector>

#include "AfxWin.h"

struct T_PageTab {
  int32_t m_iId = 0;
  CString m_StrPageName;
  CRect m_rcTab{0, 0, 0, 0};
  CRect m_rcClose{0, 0, 0, 0};
  uint8_t m_bState = 0;  // 2 active
};

class CNewCaptionTBWnd : public CWnd {
 public:
  static constexpr UINT kWindowId = 9029;

  explicit CNewCaptionTBWnd(CWnd* pOwner);
  ~CNewCaptionTBWnd() override;

  // Marks the page's tab active, adding it (id 5000 + count) when there is none.
  static void AddPageTab(const CString& StrPageName);
  static std::vector<std::unique_ptr<T_PageTab>>& GetTabs();
  BOOL OpenActivePage();
  void LayoutTabs();
  const CRect& GetTabArea() const { return m_rcTabArea; }
  int GetOverflowIndex() const { return m_iOverflow; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pOwner = nullptr;
  CRect m_rcTabArea{0, 0, 0, 0};
  int m_iOverflow = -1;
};
