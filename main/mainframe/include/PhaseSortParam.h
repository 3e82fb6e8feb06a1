// The parameters of one phase-sort run (a block's stocks ranked over a date
// range), shared by the frame, the phase-sort view and its parameter dialog.
#pragma once

#include "GmtTime.h"

struct T_PhaseSortParam {
  // The last 30 days up to now, the default market-class block, adjusted
  // bars, sorted by the range's change.
  T_PhaseSortParam();

  // The same run: block, start and end equal and both adjusted or neither.
  bool IsSameRun(const T_PhaseSortParam& Other) const {
    return m_iBlockId == Other.m_iBlockId && m_TimeStart.GetTime() == Other.m_TimeStart.GetTime() &&
           m_TimeEnd.GetTime() == Other.m_TimeEnd.GetTime() && (m_bDoPreWeight != 0) == (Other.m_bDoPreWeight != 0);
  }
  bool operator==(const T_PhaseSortParam& Other) const {
    return IsSameRun(Other) && m_bDoPreWeight == Other.m_bDoPreWeight && m_eSortType == Other.m_eSortType;
  }

  long m_iBlockId = -1;
  CGmtTime m_TimeStart;
  CGmtTime m_TimeEnd;
  int m_bDoPreWeight = 1;
  int m_eSortType = 0;  // 0 range change, 1-3 the view's other orders
};
