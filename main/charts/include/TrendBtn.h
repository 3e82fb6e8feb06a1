// A button of the trend view's bottom row: its type (what the lower part of
// the chart shows), the merch kind whose row offers it and the windowless
// polygon button itself. Kept by value in the view's row and in the table of
// all rows, which is built once per process.
#pragma once

#include <vector>

#include "PolygonButton.h"

class CWnd;

struct T_TrendBtn {
  // Button types; the control id is type + 3000.
  enum E_Type {
    ETVolume = 0,
    ETAmount = 1,
    ETIndex = 2,
    ETVolumeRatio = 3,
    ETRiskLine = 4,
    ETBuySell = 5,
    ETAuction = 6,
    ETLongShort = 7,
    ETRiseFall = 8,
    ETPriceModel = 9,
    ETNone = 10,
  };
  static constexpr int kFirstId = 3000;

  T_TrendBtn();
  T_TrendBtn(int iType, int iReportType, CWnd* pParent);
  T_TrendBtn(const T_TrendBtn&) = default;
  T_TrendBtn& operator=(const T_TrendBtn&) = default;

  void SetParentWnd(CWnd* pParent) { btn.SetParentWnd(pParent); }

  int nId = 0;
  CPolygonButton btn;
  int nType = ETNone;
  int nReportType = 22;

  // The caption of a type through the language table (empty for others).
  static CString GetCaption(int iType);
  // Every row's buttons in table order: stocks (4), indices (3), kind 0 and
  // no merch (22).
  static const std::vector<T_TrendBtn>& Table();
  // The row kind of a report type: 3 and 0 keep their own, all others use 4.
  static int RowKindOf(int iReportType);
};
