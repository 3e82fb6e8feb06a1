// The skinned property sheet: the system's frame sizes, with the caption
// band in grey gradients, the side and bottom borders, the title and a single
// close glyph painted by the sheet itself.
#pragma once

#include "AfxWin.h"
#include "GdiPlus.h"
#include "PropertySheet.h"

class CPropertySheetEX : public CPropertySheet {
  DECLARE_DYNAMIC(CPropertySheetEX)

 public:
  explicit CPropertySheetEX(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheetEX(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheetEX() override;

  void CalcNcSize();
  void DrawSCButtons(CWindowDC& dc, Gdiplus::Graphics* pGraphics);
  void SetWindowTextEx(const CString& StrText);

  const CRect& GetCloseRect() const { return m_rcClose; }
  const CRect& GetCaptionRect() const { return m_rcCaption; }
  // 0 normal, 1 hot, 2 pressed.
  int GetButtonState() const { return m_iButtonState; }

 protected:
  void ConstructPropertySheet();
  CPoint ToWindow(CPoint ptScreen) const;
  void RepaintFrame();

  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnNcMouseLeave();
  DECLARE_MESSAGE_MAP()

  CRect m_rcClose, m_rcCaption, m_rcLeft, m_rcRight, m_rcBottom;
  Gdiplus::Image* m_pImages[3] = {nullptr, nullptr, nullptr};
  int m_bHot = 0;
  int m_bActive = 0;
  int m_iButtonState = 0;
};
