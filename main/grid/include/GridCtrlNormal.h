// The grids of the views that run in virtual mode with a cell class of their
// own choosing: the supplied cell is copied into a private cell of the
// default class. The system-style one also draws column spans.
#pragma once

#include "GridCtrlSys.h"

#include <map>
#include <memory>

class CGridCtrlNormal : public CGridCtrl {
  DECLARE_DYNCREATE(CGridCtrlNormal)

 public:
  CGridCtrlNormal(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
  CGridCellBase* GetCell(int nRow, int nCol) override;

 private:
  std::unique_ptr<CGridCellBase> privateCell;
};

class CGridCtrlNormalSys : public CGridCtrlSys {
  DECLARE_DYNCREATE(CGridCtrlNormalSys)

 public:
  CGridCtrlNormalSys(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrlNormalSys() override;
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
  void SetCellSpan(int nRow, int nCol, int nCount);
  BOOL GetSpanCellRect(int nRow, int nCol, RECT* pRect);
  BOOL GetSpanCellOrigin(int nRow, int nCol, POINT* pPoint);
  const std::map<CCellID, int>& GetSpans() const { return spans; }
  // The one cell that draws every virtual cell (of the default cell type): a
  // virtual-mode handler sets what the cell request does not carry (a sign mode).
  CGridCellBase* GetOwnDefaultCell() { return privateCell.get(); }

  CGridCellBase* GetCell(int nRow, int nCol) override;
  void ExpandColumnsToFit(BOOL bExpandFixed = TRUE) override { CGridCtrlSys::ExpandColumnsToFit(bExpandFixed); }
  void ExpandRowsToFit(BOOL bExpandFixed = TRUE) override { CGridCtrlSys::ExpandRowsToFit(bExpandFixed); }
  BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr, BOOL bNow = TRUE) override;
  void OnDraw(CDC* pDC) override;

 private:
  CRect SpanRect(const CCellID& id, int n);
  void DrawSpan(CDC* pDC, const CCellID& id, const CRect& rect);
  std::unique_ptr<CGridCellBase> privateCell;
  std::map<CCellID, int> spans;
};
