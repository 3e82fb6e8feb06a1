// Funds holding a merch (FundHold.dat).
#pragma once

#include <map>

#include "afxbase.h"

// Keys each merch, by pointer and not by code, to an array of fund records whose figures start at
// zero.
class CMerch;

struct T_FundHold {
  CString m_StrFundName;
  float m_fHold = 0.f;          // current holding
  float m_fCompanyRatio = 0.f;
  float m_fFundRatio = 0.f;
  float m_fPrevHold = 0.f;
  float m_fListedShare = 0.f;
};

typedef CArray<T_FundHold, const T_FundHold&> CFundHoldArray;
typedef std::map<CMerch*, CFundHoldArray> CFundHoldMap;
