// The chip (cost) distribution of a run of K-line bars: at which prices the
// circulating stock was bought and is still held, in total and split by how
// many bars ago it was bought.
#pragma once

#include "KLine.h"

#include <cstdint>
#include <map>
#include <vector>

struct T_ChouMaCalcParam {
  int32_t m_iType = 0;      // 0 a bar's volume spread evenly over its range, 1 triangular
  float m_fDecay = 1.f;     // factor on the turnover rate, 0.1-10
  float m_fRate = 0.f;      // fixed turnover rate, used without a usable capital
  uint32_t m_uiSlots = 600; // price slots, 400-800
};

struct T_ChouMaPriceSlot {
  int32_t m_iIndex = 0;
  float m_fPrice = 0.f;
  float m_fAmount = 0.f;  // the stock held at the price
};

// Period (bars; 0 the whole distribution) -> one slot per price.
using T_ChouMaResult = std::map<int, std::vector<T_ChouMaPriceSlot>>;

// Builds the total distribution (entry 0) and for each period the stock
// bought more than that many bars ago. 1 when built; 0 (the map empty) for no
// bars, settings out of range, or neither a capital above 1 nor a rate
// strictly between 0 and 1. Null settings take the defaults.
int CalcChouMaFenBu(const CKLine* pKLines, int iCount, float fCapital, std::vector<int> aPeriods,
                    const T_ChouMaCalcParam* pParam, T_ChouMaResult& mapResult);
// As CalcChouMaFenBu, then each period's entry becomes the stock bought within
// that many bars. 1 also when the build failed (the map then empty).
int CalcChouMaFenBuRecent(const CKLine* pKLines, int iCount, float fCapital, std::vector<int> aPeriods,
                          const T_ChouMaCalcParam* pParam, T_ChouMaResult& mapResult);
