// The special indicator functions of the formula language: CAPITAL,
// TOTALCAPITAL, HYZSCODE, the period series, TOPRANGE/LOWRANGE,
// FINDHIGH/FINDLOW (and their bar distances), WINNER, COST and WINNERTYPE.
// Called by the formula library on its computing thread; no state.
#pragma once

#include "Containers.h"
#include "FormulaInput.h"
#include "GmtTime.h"
#include "KLine.h"

class CMerch;

// The plug-in's application object: nothing to set up.
class CCustomStudiesApp {
 public:
  BOOL InitInstance() { return TRUE; }
};

class CCustomStudiesManager {
 public:
  CCustomStudiesManager() = default;

  // The circulating and the total share capital from the finance data; 0
  // without a merch or finance data.
  static float GetCapital(const CMerch* pMerch);
  static float GetTotalCapital(const CMerch* pMerch);
  // The id of the last block of the collection "行业板块" that holds the
  // merch; -1 when none does, 0 without a merch.
  static long GetHyzsCode(const CMerch* pMerch);
  // Replaces *pBars by the merch's bars at the period; leaves them when the
  // merch, the period or the base series is missing.
  void GetExpData(const CMerch* pMerch, long lUserMinutes, long lUserDays, E_NodeTimeInterval eInterval,
                  CArray<CKLine>* pBars);

  // Series functions over an argument block: results for bars nLast down to
  // nFirst. Always 0.
  static long GetTopRange(tagINPUT_INFO* pInfo);
  static long GetLowRange(tagINPUT_INFO* pInfo);
  static long GetFindHighOrLow(tagINPUT_INFO* pInfo, bool bHigh);
  static long GetFindHighOrLowBars(tagINPUT_INFO* pInfo, bool bHigh);
  // The chip distribution: function 21 WINNER, 44 its complement, 45 COST,
  // any other WINNERTYPE. Sets the valid result range; always 1.
  int WinnerFun(tagINPUT_INFO* pInfo, const CMerch* pMerch, int iFunction);

  // Helpers of the above (kept callable for their own checks).
  static unsigned long GetTimeIntervalInfo(long lUserMinutes, long lUserDays, E_NodeTimeInterval eInterval,
                                           E_NodeTimeInterval& eBaseInterval, E_KLineTypeBase& eBaseType,
                                           long& lMultiple);
  static void GetMaxMin(const Kline* pBars, int iCount, float& fMax, float& fMin);
  static int GetRuler(float fMax, float fMin, float& fStep);
  static void GetMoveCBPerFoot(const Kline* pBar, float* pSlots, float fCapital, float fMax, float fMin, int iFlag,
                               float fFactor);
};
