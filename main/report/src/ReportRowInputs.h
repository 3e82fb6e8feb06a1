// The inputs of one report row, copied once before its columns are written.
#pragma once

#include "FinanceData.h"
#include "RealtimePrice.h"

struct T_RowInputs {
  CRealtimePrice q;
  CFinanceDataNew f;
  float ref = 0;
  bool hk = false, future = false;
  int dec = 2;
};
