// The special indicator plug-in ("customstudies.dll"), bound by the names of
// its exported members on first use.
#pragma once

#include "FormulaInput.h"
#include "KLine.h"
#include "Containers.h"

class CMerch;

struct T_CustomStudiesApi {
  float (*GetCapital)(const CMerch*) = nullptr;
  float (*GetTotalCapital)(const CMerch*) = nullptr;
  long (*GetHyzsCode)(const CMerch*) = nullptr;
  void (*GetExpData)(const CMerch*, long, long, int, CArray<CKLine>*) = nullptr;
  long (*GetTopRange)(tagINPUT_INFO*) = nullptr;
  long (*GetLowRange)(tagINPUT_INFO*) = nullptr;
  long (*GetFindHighOrLow)(tagINPUT_INFO*, bool) = nullptr;
  long (*GetFindHighOrLowBars)(tagINPUT_INFO*, bool) = nullptr;
  int (*WinnerFun)(tagINPUT_INFO*, const CMerch*, int) = nullptr;
};

// The plug-in's functions, or null when it cannot be loaded or lacks one.
const T_CustomStudiesApi* GetCustomStudies();
