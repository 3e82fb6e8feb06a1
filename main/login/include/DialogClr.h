// A dialog that paints its own caption band and border in the skin's colours
// (a gradient from skin colour 3 to 2, the title in skin colour 4), draws its
// own close glyph (skin colour 5, dark red while hot), fills its client area
// light and keeps Enter and Escape from closing it. Derived dialogs pass their
// template and parent.
#pragma once

#include "AfxDialog.h"
#include "GdiObject.h"

class CDialogClr : public CDialog {
 public:
  static constexpr COLORREF kClientColor = RGB(236, 233, 216);
  static constexpr COLORREF kLabelColor = RGB(0, 100, 0);
  static constexpr COLORREF kCloseHotColor = RGB(127, 0, 0);

  CDialogClr(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CDialogClr() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Window coordinates of the close glyph.
  CRect GetCloseRect() const;
  bool IsCloseHot() const { return m_bCloseHot; }
  BOOL IsActiveCaption() const { return m_bActive; }
  COLORREF GetCaptionTopColor() const { return m_clrCaptionTop; }
  COLORREF GetCaptionBottomColor() const { return m_clrCaptionBottom; }
  COLORREF GetTitleColor() const { return m_clrTitle; }
  COLORREF GetCloseColor() const { return m_clrClose; }
  // Height of the caption band in rows.
  static int CaptionBandHeight();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Caption, border, icon, title and close glyph on the window DC.
  void DrawFrame();
  void DrawClose(CDC& dc, bool bHot);

  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

  HICON m_hIcon = nullptr;
  COLORREF m_clrCaptionBottom = 0, m_clrCaptionTop = 0, m_clrTitle = 0, m_clrClose = 0;
  BOOL m_bActive = FALSE;
  bool m_bCloseHot = false;
  CBrush m_brStatic;
};
