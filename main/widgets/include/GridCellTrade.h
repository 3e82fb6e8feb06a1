// The cell of the trading panels' and new-share report's grids: a fixed dark
// selection colour, header cells in the colours of the grid's default cells
// without 3-D edges, a thin red sort arrow beside the header text, light
// separator lines and underlined text on request.
#pragma once

#include "GridCell.h"

class CGridCellTrade : public CGridCell {
  DECLARE_DYNCREATE(CGridCellTrade)

 public:
  CGridCellTrade();
  ~CGridCellTrade() override;

  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  CSize GetTextExtent(LPCTSTR str, CDC* pDC = nullptr) override;
  void DrawSortArrow(CDC* pDC, BOOL bAscending, const CRect& rect);

  virtual void SetUnderLine(int bUnderLine) { m_bUnderLine = bUnderLine; }
  int GetUnderLine() const { return m_bUnderLine; }
  void SetDrawRightLine(BYTE b) { m_bDrawRightLine = b; }
  void SetDrawBottomLine(BYTE b) { m_bDrawBottomLine = b; }
  void SetSelectedColor(COLORREF clr) { m_clrSelected = clr; }

  static constexpr COLORREF kSelectedColor = RGB(44, 44, 52);
  static constexpr COLORREF kLineColor = RGB(242, 240, 235);
  static constexpr int kFlashSkinColor = 40;

 protected:
  COLORREF m_clrSelected = kSelectedColor;
  int m_bUnderLine = 0;
  BYTE m_bDrawRightLine = 0;
  BYTE m_bDrawBottomLine = 0;
  CFont m_fontUnderLine;
};
