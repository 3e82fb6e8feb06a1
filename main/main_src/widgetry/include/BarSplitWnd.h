// CBarSplitWnd: a two-pane splitter whose second pane keeps a fixed size
// (a bar) in bar mode; its bar cannot be dragged.
#pragma once

#include "AfxExt.h"

class CBarSplitWnd : public CSplitterWnd {
  DECLARE_DYNAMIC(CBarSplitWnd)

 public:
  CBarSplitWnd();
  ~CBarSplitWnd() override;

  // Mode 0: the first column (or row) gets the size as its ideal and
  // minimum size; another mode keeps the second pane barSize big.
  void SetBarInfo(int iBarMode, int iBarSize);
  int GetBarMode() const { return m_iBarMode; }
  int GetBarSize() const { return m_iBarSize; }

  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;

 protected:
  int HitTest(CPoint pt) const override { return 0; }

  int m_iBarMode = 0;
  int m_iBarSize = 0;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
