/*
 * Folds a later bar into an earlier one, compares bars field by field and rescales volume. In a
 * merge the time and open price stay those of the earlier bar, the closing values come from the
 * later one, and volume and amount add up.
 */
#include "KLine.h"

#include "BarFault.h"

CKLine& CKLine::operator+=(const CKLine& later) {
  m_fPriceClose = later.m_fPriceClose;
  m_fPriceAvg = later.m_fPriceAvg;
  m_fHold = later.m_fHold;
  m_usExtra1 = later.m_usExtra1;
  m_usExtra2 = later.m_usExtra2;
  if (later.m_fPriceHigh > m_fPriceHigh) m_fPriceHigh = later.m_fPriceHigh;
  if (later.m_fPriceLow < m_fPriceLow) m_fPriceLow = later.m_fPriceLow;
  m_fVolume += later.m_fVolume;
  m_fAmount += later.m_fAmount;
  return *this;
}

bool CKLine::operator==(const CKLine& o) const {
  return m_TimeCurrent == o.m_TimeCurrent && m_fPriceOpen == o.m_fPriceOpen && m_fPriceClose == o.m_fPriceClose &&
         m_fPriceAvg == o.m_fPriceAvg && m_fPriceHigh == o.m_fPriceHigh && m_fPriceLow == o.m_fPriceLow &&
         m_fVolume == o.m_fVolume && m_fAmount == o.m_fAmount && m_fHold == o.m_fHold &&
         m_usExtra1 == o.m_usExtra1 && m_usExtra2 == o.m_usExtra2;
}

unsigned long CKLine::MaybeFault() const { return marketmodel::BarMaybeFault(*this) ? 1 : 0; }

void CKLine::ReviseVolume(long unit) {
  // Units of 1 or less leave the volume alone, which also rules out division by zero.
  if (unit > 1) m_fVolume /= (float)unit;
}
