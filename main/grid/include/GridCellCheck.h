// Cells with a check box at the left, followed by the cell's text: one for
// system-style grids and one for plain grids. A click on the box toggles it.
#pragma once

#include "GridCell.h"
#include "GridCellSys.h"

// The related-merch view's grid: its top-left check box checks every row.
// The view framework installs how to recognise it and whom to tell.
class IGridCheckAllOwner {
 public:
  virtual ~IGridCheckAllOwner() = default;
  virtual void OnGridCheckChanged(int nState, int nRow, int nCol) = 0;
};
using GridCheckAllFinder = IGridCheckAllOwner* (*)(CWnd* pParent);
void SetGridCheckAllFinder(GridCheckAllFinder fn);

class CGridCellCheck : public CGridCellSys {
  DECLARE_DYNCREATE(CGridCellCheck)

 public:
  bool SetCheck(bool bChecked = true);
  bool GetCheck() const { return m_bChecked; }
  CRect GetCheckPlacement() const;
  bool GetTextRect(LPRECT pRect) override;
  CSize GetCellExtent(CDC* pDC) override;
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  void OnClick(CPoint pt) override;

 protected:
  bool m_bChecked = false;
  CRect m_Rect;
};

class CGridCellCheck2 : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCheck2)

 public:
  bool SetCheck(bool bChecked = true);
  bool GetCheck() const { return m_bChecked; }
  CRect GetCheckPlacement() const;
  bool GetTextRect(LPRECT pRect) override;
  CSize GetCellExtent(CDC* pDC) override;
  bool Draw(CDC* pDC, int nRow, int nCol, CRect rect, bool bEraseBkgnd = true) override;
  void OnClick(CPoint pt) override;

 protected:
  bool m_bChecked = false;
  CRect m_Rect;
};
