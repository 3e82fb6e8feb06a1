#include "FinanceData.h"

#include <cstring>

CFinanceData::CFinanceData() { std::memset(m_auiWords, 0, sizeof(m_auiWords)); }

CFinanceData::CFinanceData(const CFinanceData& other) {
  std::memcpy(m_auiWords, other.m_auiWords, sizeof(m_auiWords));
}

CFinanceData& CFinanceData::operator=(const CFinanceData& other) {
  if (this != &other) std::memcpy(m_auiWords, other.m_auiWords, sizeof(m_auiWords));
  return *this;
}

float CFinanceData::GetCirculatingShares() const {
  float value;
  std::memcpy(&value, &m_auiWords[1], sizeof(value));
  return value;
}
