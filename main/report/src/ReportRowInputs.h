// The inputs of one report row, copied once before its columns are written.
#pragma once

#include "FinanceData.h"
#include "MmiRespPlugIn.h"
#include "RealtimePrice.h"

struct T_RowInputs {
  CRealtimePrice q;
  CFinanceDataNew f;
  float ref = 0;
  bool hk = false, future = false;
  int dec = 2;
  // the plug-in records of the merch, when the report holds them
  T_RespMerchIndex index;
  bool hasIndex = false;
  T_RespMainMasukura mainForce;
  bool hasMainForce = false;
  T_RespHistoryCapitalFlow capitalFlow;
  bool hasCapitalFlow = false;
};
