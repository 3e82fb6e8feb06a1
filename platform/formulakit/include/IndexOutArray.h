// What a formula computation hands back: one output per formula line, and the
// merch context it may need.
#pragma once

#include "FormularContent.h"
#include "KLine.h"

#include <cfloat>
#include <cstdint>

class CMerch;
class CNodeData;

// Markers in the value arrays.
constexpr float KIndexValueEmpty = FLT_MAX;    // no value at this bar
constexpr float KIndexValueNone = FLT_MIN;     // no value to draw

enum E_IndexDrawStyle : int32_t {
  EIDSLine = 0,
  EIDSColorStick,
  EIDSStick,
  EIDSVolStick,
  EIDSLineStick,
  EIDSCrossDot,
  EIDSCircleDot,
  EIDSPointDot,
  EIDSDotLine,
  EIDSBuyCase,
  EIDSSellCase,
  EIDSStickLine,
  EIDSDrawIcon,
  EIDSDrawLine,
  EIDSPolyLine,
  EIDSDrawText,
  EIDSDrawKLine,
  EIDSDrawKLine2,
  EIDSRStickLine,
  EIDSNoDraw,
  EIDSCount,
};

struct T_IndexOut {
  T_IndexOut() = default;
  ~T_IndexOut();
  T_IndexOut(const T_IndexOut&) = delete;
  T_IndexOut& operator=(const T_IndexOut&) = delete;

  int32_t iPointNum = 0;
  float* pPoint = nullptr;          // iPointNum values, oldest first
  float* pPointExtra1 = nullptr;
  float* pPointExtra2 = nullptr;
  float* pPointExtra3 = nullptr;
  CString StrName;
  CString StrExtraData;
  CStringArray aStrExtraData;
  E_IndexDrawStyle eIndexDrawType = EIDSLine;
  int32_t iStyleEx = 0;
  long lParam1 = 0;
  long lParam2 = 0;                 // colour for the stick-line styles
  int32_t iKlineDrawType = 0;
  DWORD dwColor = 0xFFFFFFFF;       // colour formulas; -1 is the rise colour
};

constexpr int KMaxIndexOut = 256;

struct T_IndexOutArray {
  T_IndexOutArray() = default;
  T_IndexOutArray(const T_IndexOutArray&) = delete;
  T_IndexOutArray& operator=(const T_IndexOutArray&) = delete;

  int32_t iStatus = 0;  // 1 computed
  int32_t iIndexNum = 0;
  T_IndexOut index[KMaxIndexOut];
};

struct MerchExtraInfo {
  long lShowNum = 0;
  long lShowFirst = 0;
  int32_t iPeriod = 0;
  long lUserMinutes = 0;
  long lUserDays = 0;
  CMerch* pMerch = nullptr;
  CString StrRefIndexCode;  // 399001/399101/399102 for breed 1, else 000001
  CNodeData* pNode = nullptr;
};

// Computes a formula over bars (oldest first) for a merch; a new result that
// the caller deletes, or null when the formula cannot be computed.
T_IndexOutArray* formula_index(CMerch* pMerch, CFormularContent* pContent, const CArray<CKLine>& aKLines,
                               MerchExtraInfo* pExtra);
