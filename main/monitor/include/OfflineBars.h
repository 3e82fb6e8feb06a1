// The offline store's day bars as the calculators use them.
#pragma once

#include "AbsDataManager.h"
#include "KLine.h"

// Bars of a base type from the offline store (end 0 and count -1: all), oldest first.
inline bool ReadOfflineBars(CAbsDataManager& Data, int iMarketId, const CString& StrCode, int iBaseType, uint32_t uiEnd,
                            int iCount, CArray<CKLine>& aOut) {
  CArray<CKLine, CKLine> read;
  aOut.RemoveAll();
  if (!Data.ReadOfflineKLines(iMarketId, StrCode, iBaseType, 2, uiEnd, iCount, read)) return false;
  aOut.SetSize(read.GetSize());
  for (INT_PTR i = 0; i < read.GetSize(); ++i) aOut[i] = read[i];
  return true;
}
