// The terminal's progress bar: a gradient uncovered band by band up to the
// position over a solid background, the percentage in the middle, or a free
// text instead. CMemDC111 paints it without flicker.
#pragma once

#include "AfxWin.h"

class CMemDC111 : public CDC {
 public:
  explicit CMemDC111(CDC* pDC);
  ~CMemDC111() override;

 private:
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  CDC* m_pDC = nullptr;
  CRect m_rect;
  BOOL m_bMemDC = FALSE;
};

class CCustomProgress : public CProgressCtrl {
 public:
  CCustomProgress();
  void SetRange(int nLower, int nUpper);
  // May be called from a worker: only window calls reach the window.
  void SetPos(int nPos);
  void SetStep(int nStep);
  void StepIt();
  void SetProgressText(const CString& StrText);
  int GetPos() const { return m_nPos; }
  // The text the bar shows now: the free text, the percentage, or empty.
  CString GetShownText() const;

 protected:
  void DrawBar(CDC* pDC, const CRect& rcClient, int x);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  int m_nLower = 0, m_nUpper = 100, m_nStep = 10, m_nPos = 0;
  COLORREF m_clrStart = RGB(60, 190, 250), m_clrEnd = RGB(17, 130, 146), m_clrBk = RGB(26, 130, 240),
           m_clrText = RGB(255, 255, 255);
  BOOL m_bShowPercent = TRUE, m_bTextMode = FALSE;
  CString m_StrText;
};
