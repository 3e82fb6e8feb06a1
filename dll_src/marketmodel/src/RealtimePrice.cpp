#include "RealtimePrice.h"

#include <cstring>

namespace {

template <class T>
void CopyField(T& to, const T& from) {
  std::memcpy(&to, &from, sizeof(T));
}

bool SameBits(const float& a, const float& b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

}  // namespace

CRealtimePrice::CRealtimePrice()
    : m_uiTradeFlag(0),
      m_uiPartial(0),
      m_iMarketId(-1),
      m_fPriceNew(0.f),
      m_fPriceOpen(0.f),
      m_fPriceHigh(0.f),
      m_fPriceLow(0.f),
      m_fPriceAvg(0.f),
      m_fPricePrevClose(0.f),
      m_fPricePrevSettle(0.f),
      m_fVolumeCur(0.f),
      m_fVolumeTotal(0.f),
      m_fAmountTotal(0.f),
      m_fHoldPrev(0.f),
      m_fQuoteValue1(0.f),
      m_fHoldCur(0.f),
      m_fQuoteValue2(0.f),
      m_fVolumeExtra1(0.f),
      m_fVolumeExtra2(0.f),
      m_afExtValues(),
      m_astBuyLevels(),
      m_astSellLevels(),
      m_afExtValues2(),
      m_dExtValue1(0.0),
      m_dExtValue2(0.0),
      m_afExtValues3() {}

int CRealtimePrice::ExtValueBit(int v) {
  if (v == 9) return 25;
  if (v == 8) return 26;
  return ERPBExtValueFirst + v - 1;
}

bool CRealtimePrice::PartCopy(const CRealtimePrice& u) {
  if (u.m_iMarketId != m_iMarketId || u.m_StrMerchCode.CompareNoCase(m_StrMerchCode) != 0) return false;
  const T_QuotePushFlag& m = u.m_Mask;

  if (m.IsBitSet(ERPBTradeFlag)) m_uiTradeFlag = u.m_uiTradeFlag;
  float* const dayPrices[] = {&m_fPriceNew, &m_fPriceOpen, &m_fPriceHigh, &m_fPriceLow, &m_fPriceAvg};
  const float* const dayPricesU[] = {&u.m_fPriceNew, &u.m_fPriceOpen, &u.m_fPriceHigh, &u.m_fPriceLow,
                                     &u.m_fPriceAvg};
  for (int i = 0; i < 5; ++i)
    if (m.IsBitSet(ERPBPriceNew + i)) *dayPrices[i] = *dayPricesU[i];

  float* const values[] = {&m_fPricePrevClose, &m_fPricePrevSettle, &m_fVolumeCur,   &m_fVolumeTotal,
                           &m_fAmountTotal,    &m_fHoldPrev,        &m_fQuoteValue1, &m_fHoldCur,
                           &m_fQuoteValue2,    &m_fVolumeExtra1,    &m_fVolumeExtra2};
  const float* const valuesU[] = {&u.m_fPricePrevClose, &u.m_fPricePrevSettle, &u.m_fVolumeCur,
                                  &u.m_fVolumeTotal,    &u.m_fAmountTotal,     &u.m_fHoldPrev,
                                  &u.m_fQuoteValue1,    &u.m_fHoldCur,         &u.m_fQuoteValue2,
                                  &u.m_fVolumeExtra1,   &u.m_fVolumeExtra2};
  for (int i = 0; i < 11; ++i)
    if (m.IsBitSet(ERPBPricePrevClose + i)) *values[i] = *valuesU[i];

  for (int v = 1; v <= KExtValueCount; ++v)
    if (m.IsBitSet(ExtValueBit(v))) CopyField(m_afExtValues[v - 1], u.m_afExtValues[v - 1]);

  for (int k = 0; k < KLevelCount; ++k) {
    if (m.IsBitSet(ERPBBuyPriceFirst + k)) m_astBuyLevels[k].m_fPrice = u.m_astBuyLevels[k].m_fPrice;
    if (m.IsBitSet(ERPBBuyVolumeFirst + k)) m_astBuyLevels[k].m_fVolume = u.m_astBuyLevels[k].m_fVolume;
    if (m.IsBitSet(ERPBBuyCountFirst + k)) m_astBuyLevels[k].m_iCount = u.m_astBuyLevels[k].m_iCount;
    if (m.IsBitSet(ERPBSellPriceFirst + k)) m_astSellLevels[k].m_fPrice = u.m_astSellLevels[k].m_fPrice;
    if (m.IsBitSet(ERPBSellVolumeFirst + k)) m_astSellLevels[k].m_fVolume = u.m_astSellLevels[k].m_fVolume;
    if (m.IsBitSet(ERPBSellCountFirst + k)) m_astSellLevels[k].m_iCount = u.m_astSellLevels[k].m_iCount;
  }

  if (m.IsBitSet(ERPBQuoteText)) m_StrQuoteText = u.m_StrQuoteText;
  for (int i = 0; i < 4; ++i)
    if (m.IsBitSet(ERPBExtValue2First + i)) m_afExtValues2[i] = u.m_afExtValues2[i];
  if (m.IsBitSet(ERPBExtDouble1)) m_dExtValue1 = u.m_dExtValue1;
  if (m.IsBitSet(ERPBExtDouble2)) m_dExtValue2 = u.m_dExtValue2;
  for (int i = 0; i < 3; ++i)
    if (m.IsBitSet(ERPBExtValue3First + i)) m_afExtValues3[i] = u.m_afExtValues3[i];
  return true;
}

void CRealtimePrice::ReviseVolume(long unit) {
  if (unit <= 1) return;
  const float div = (float)unit;
  const bool whole = m_uiPartial == 0;
  auto revise = [&](float& value, int bit) {
    if (whole || m_Mask.IsBitSet(bit)) value /= div;
  };
  revise(m_fVolumeCur, ERPBVolumeCur);
  revise(m_fVolumeTotal, ERPBVolumeTotal);
  revise(m_fVolumeExtra1, ERPBVolumeExtra1);
  revise(m_fVolumeExtra2, ERPBVolumeExtra2);
  for (int k = 0; k < KLevelCount; ++k) {
    revise(m_astBuyLevels[k].m_fVolume, ERPBBuyVolumeFirst + k);
    revise(m_astSellLevels[k].m_fVolume, ERPBSellVolumeFirst + k);
  }
}

void CRealtimePrice::InitMerchPrice() {
  m_uiTradeFlag = 0;
  m_fPriceNew = m_fPriceOpen = m_fPriceHigh = m_fPriceLow = m_fPriceAvg = 0.f;
  m_fVolumeCur = m_fVolumeTotal = m_fAmountTotal = 0.f;
  m_fQuoteValue2 = 0.f;
  m_fVolumeExtra1 = m_fVolumeExtra2 = 0.f;
  for (float& v : m_afExtValues) v = 0.f;
  for (int k = 0; k < KLevelCount; ++k) {
    m_astBuyLevels[k] = T_RealtimeLevel();
    m_astSellLevels[k] = T_RealtimeLevel();
  }
  m_StrQuoteText.Empty();
  m_Mask.Clear();
}

float CRealtimePrice::GetBuyPrice() const {
  return m_astBuyLevels[0].m_fPrice != 0.f ? m_astBuyLevels[0].m_fPrice : m_afExtValues[16];
}

float CRealtimePrice::GetSellPrice() const {
  return m_astSellLevels[0].m_fPrice != 0.f ? m_astSellLevels[0].m_fPrice : m_afExtValues[17];
}

float CRealtimePrice::GetPreSettle() const {
  if (m_fPricePrevSettle != 0.f) return m_fPricePrevSettle;
  if (m_fPricePrevClose != 0.f) return m_fPricePrevClose;
  if (m_fPriceNew != 0.f) return m_fPriceNew;
  return 0.f;
}

float CRealtimePrice::GetAvgValue() const {
  if (m_fPriceAvg != 0.f) return m_fPriceAvg;
  return GetPreSettle();
}

int32_t CRealtimePrice::GetExtIntValue() const {
  int32_t v;
  std::memcpy(&v, &m_afExtValues[KExtIntIndex], sizeof(v));
  return v;
}

void CRealtimePrice::SetExtIntValue(int32_t value) {
  std::memcpy(&m_afExtValues[KExtIntIndex], &value, sizeof(value));
}

bool CRealtimePrice::operator==(const CRealtimePrice& o) const {
  if (m_iMarketId != o.m_iMarketId || m_StrMerchCode.CompareNoCase(o.m_StrMerchCode) != 0) return false;
  if (m_TimeCurrent != o.m_TimeCurrent) return false;
  if (m_fPriceNew != o.m_fPriceNew || m_fPriceOpen != o.m_fPriceOpen || m_fPriceHigh != o.m_fPriceHigh ||
      m_fPriceLow != o.m_fPriceLow || m_fPricePrevClose != o.m_fPricePrevClose ||
      m_fPricePrevSettle != o.m_fPricePrevSettle)
    return false;
  if (m_fVolumeCur != o.m_fVolumeCur || m_fVolumeTotal != o.m_fVolumeTotal || m_fAmountTotal != o.m_fAmountTotal ||
      m_fHoldPrev != o.m_fHoldPrev || m_fHoldCur != o.m_fHoldCur || m_fQuoteValue1 != o.m_fQuoteValue1 ||
      m_fQuoteValue2 != o.m_fQuoteValue2 || m_fVolumeExtra1 != o.m_fVolumeExtra1 ||
      m_fVolumeExtra2 != o.m_fVolumeExtra2)
    return false;
  for (int i = 0; i < KExtValueCount; ++i) {
    if (i == KExtIntIndex) {
      if (!SameBits(m_afExtValues[i], o.m_afExtValues[i])) return false;
    } else if (m_afExtValues[i] != o.m_afExtValues[i]) {
      return false;
    }
  }
  if (m_StrQuoteText.Compare(o.m_StrQuoteText) != 0) return false;
  if (m_dExtValue1 != o.m_dExtValue1 || m_dExtValue2 != o.m_dExtValue2) return false;
  for (int k = 0; k < KLevelCount; ++k)
    if (!(m_astBuyLevels[k] == o.m_astBuyLevels[k]) || !(m_astSellLevels[k] == o.m_astSellLevels[k])) return false;
  return true;
}
