// The grid the quote views embed: read-only list behaviour, no grid lines,
// system-style cells, colours from the owning view or the face scheme, and
// plain equal shares when expanding to fit.
#pragma once

#include "GridCtrl.h"

class CGridCtrlSys : public CGridCtrl {
  DECLARE_DYNCREATE(CGridCtrlSys)

 public:
  CGridCtrlSys(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrlSys() override = default;

  COLORREF GetGridBkColour() const override;
  COLORREF GetGridLineColour() const override;
  void ExpandColumnsToFit(BOOL bExpandFixed = TRUE) override;
  void ExpandRowsToFit(BOOL bExpandFixed = TRUE) override;

  void SetOwnBkColour(BOOL b) { ownBkColour = b; }
  BOOL ownBkColour = FALSE;
};
