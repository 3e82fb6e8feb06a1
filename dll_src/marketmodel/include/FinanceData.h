// Finance data of a merch: the fixed 48-byte record and the sparse record
// applied field by field.
#pragma once

#include "WinDef.h"

// The older fixed finance record: twelve 32-bit words, read whole from a
// per-merch file; the float in bytes 4..7 is the circulating share capital.
class CFinanceData {
 public:
  CFinanceData();
  CFinanceData(const CFinanceData& other);
  CFinanceData& operator=(const CFinanceData& other);

  float GetCirculatingShares() const;

  DWORD m_auiWords[12];
};

static_assert(sizeof(CFinanceData) == 48, "CFinanceData is a 48-byte file record");
