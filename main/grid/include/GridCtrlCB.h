// What an owner view hears from its grid: header clicks, scrolls, moves,
// edits, tips, auto-sizing, mouse moves, and whether auto-scroll may run.
#pragma once

#include "CellID.h"

class CGridCtrlCB {
 public:
  virtual ~CGridCtrlCB() = default;
  virtual void OnFixedRowClick(CCellID* pCell) = 0;
  virtual void OnFixedColumnClick(CCellID* pCell) = 0;
  virtual void OnHScrolled() = 0;
  virtual void OnVScrolled() = 0;
  virtual void OnGridMoved(int32_t x, int32_t y) = 0;
  virtual BOOL OnEndEditValidate(int nRow, int nCol, const CString* pOldText, CString* pNewText) = 0;
  // The text buffer holds nCapacity characters, its terminator included.
  virtual int32_t OnGetCellTipText(int nRow, int nCol, TCHAR* pBuffer, int nCapacity) { return 0; }
  virtual void OnAutoSized() {}
  virtual void OnGridMouseMove(int x, int y) {}
  virtual BOOL IsAutoScrollBlocked() { return FALSE; }
};
