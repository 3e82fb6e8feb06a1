// Check boxes drawn by the library: CCheckBtn, an owner-drawn box with a
// 64-step gradient, a hover frame and a drawn tick; CCheckBox, a box drawn
// from an image with a checked and an unchecked frame and its text beside.
#pragma once

#include "AfxWin.h"

class CCheckBtn : public CButton {
 public:
  static constexpr COLORREF kTickColor = 0x58C4FA;
  static constexpr COLORREF kHoverColor = 0x6ACAFB;

  CCheckBtn();
  ~CCheckBtn() override;
  int SetCheck(int nCheck, BOOL bRepaint = TRUE);
  int GetCheck() const { return m_bChecked; }
  BOOL IsHover() const { return m_bHover; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  virtual void DoGradientFill(CDC* pDC, CRect* pRect);
  virtual void DrawInsideBorder(CDC* pDC, CRect* pRect);

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  afx_msg BOOL OnClicked();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CPen m_pens[5];
  CBrush m_brushes[2];
  BOOL m_bHover = FALSE;
  BOOL m_bHighlighted = FALSE;
  BOOL m_bHadFocus = FALSE;
  int m_bChecked = 0;
  BOOL m_bTracking = FALSE;
};

class CCheckBox : public CButton {
 public:
  CCheckBox();
  ~CCheckBox() override;
  BOOL SetBkFromFile(LPCTSTR lpszPath, int nFrames);
  BOOL SetBkFromResource(UINT nBitmapId, int nFrames);
  void SetChecked(BOOL bChecked);
  BOOL GetChecked() const { return m_bChecked; }
  void SetBkText(COLORREF clr);
  void SetTitleColor(COLORREF clr) { m_clrText = clr; }

 protected:
  void DropImage();
  afx_msg void OnPaint();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  HBITMAP m_hImage = nullptr;
  int m_nFrames = 1;
  BOOL m_bChecked = FALSE;
  COLORREF m_clrText = 0x646464;
  COLORREF m_clrTextBk = 0xEBF0F2;
  CFont m_font;
};
