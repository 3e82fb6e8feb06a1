#include "WeightData.h"

#include "KLine.h"
#include "Merch.h"
#include "MerchKLineNode.h"

#include <cstring>

DWORD T_WeightFileFormat::PackDateTime(int year, int month, int day, int hour, int minute) {
  return ((DWORD)year << 20) | ((DWORD)(month & 0x0F) << 16) | ((DWORD)(day & 0x1F) << 11) |
         ((DWORD)(hour & 0x1F) << 6) | (DWORD)(minute & 0x3F);
}

void CWeightData::Init(const T_WeightFileFormat& rec) {
  const DWORD t = rec.m_uiDateTime;
  m_Time = CGmtTime((int)(t >> 20), (int)((t >> 16) & 0x0F), (int)((t >> 11) & 0x1F), (int)((t >> 6) & 0x1F),
                    (int)(t & 0x3F), 0, -1);
  m_fBonusShares = (float)rec.m_uiBonusShares;
  m_fRightsShares = (float)rec.m_uiRightsShares;
  m_fRightsPrice = (float)rec.m_uiRightsPrice;
  m_fCashDividend = (float)rec.m_uiCashDividend;
  m_fAddShares = (float)rec.m_uiAddShares;
  m_uiValue6 = rec.m_uiValue6;
  m_uiValue7 = rec.m_uiValue7;
}

void CWeightData::WeightPrice(float& price, unsigned long forward) const {
  const long double p = (long double)price * 1000.0L;
  const long double a = (long double)m_fBonusShares * 0.0001L;
  const long double b = (long double)m_fRightsShares * 0.0001L;
  const long double c = (long double)m_fRightsPrice;
  const long double d = (long double)m_fCashDividend;
  const long double e = (long double)m_fAddShares * 0.0001L;
  long double adjusted;
  if (forward)
    adjusted = (10.0L * p + b * c - d) / (10.0L + a + b + e);
  else
    adjusted = ((10.0L + a + b + e) * p - b * c + d) * 0.1L;
  price = (float)(adjusted / 1000.0L);
}

void CWeightData::WeightVolumeAndAmount(float& volume, float& amount, unsigned long forward) const {
  if (volume == 0.f) return;
  float average = (float)((long double)amount / (long double)volume);
  WeightPrice(average, forward);
  if (average == 0.f) return;
  volume = (float)((long double)amount / (long double)average);
}

void CMerchKLineNode::DoWeight(CKLine& bar, const CWeightData* records, long depth, long count,
                               unsigned long forward, unsigned long withVolume) {
  if (records == nullptr) return;
  auto adjust = [&](const CWeightData& r) {
    r.WeightPrice(bar.m_fPriceOpen, forward);
    r.WeightPrice(bar.m_fPriceClose, forward);
    r.WeightPrice(bar.m_fPriceAvg, forward);
    r.WeightPrice(bar.m_fPriceHigh, forward);
    r.WeightPrice(bar.m_fPriceLow, forward);
    if (withVolume) r.WeightVolumeAndAmount(bar.m_fVolume, bar.m_fAmount, forward);
  };
  const unsigned barTime = (unsigned)bar.m_TimeCurrent.GetTime();
  if (forward) {
    for (; depth >= 1 && depth <= count; ++depth) {
      const CWeightData& r = records[depth - 1];
      if (CompareByDay(barTime, (unsigned)r.m_Time.GetTime()) < 0) adjust(r);
    }
  } else {
    for (; depth >= 1 && depth <= count; --depth) {
      const CWeightData& r = records[depth - 1];
      if (CompareByDay(barTime, (unsigned)r.m_Time.GetTime()) < 0) break;
      adjust(r);
    }
  }
}

unsigned long CMerchKLineNode::WeightKLine(const CArray<CKLine>& src, const CArray<CWeightData>& records,
                                           unsigned long forward, CArray<CKLine>& dst, unsigned long withVolume) {
  const long n = (long)src.GetSize();
  const long count = (long)records.GetSize();
  if (n <= 0 || count <= 0) return 0;
  const CKLine* bars = src.GetData();
  const CWeightData* recs = records.GetData();
  if (forward) {
    if (CompareByDay((unsigned)bars[0].m_TimeCurrent.GetTime(), (unsigned)recs[count - 1].m_Time.GetTime()) > 0)
      return 0;
  } else {
    if (CompareByDay((unsigned)bars[n - 1].m_TimeCurrent.GetTime(), (unsigned)recs[0].m_Time.GetTime()) < 0)
      return 0;
  }

  dst.SetSize(n);
  CKLine* out = dst.GetData();
  std::memcpy((void*)out, (const void*)bars, sizeof(CKLine) * (size_t)n);
  if (forward) {
    for (long k = 0; k < n; ++k) DoWeight(out[k], recs, 1, count, 1, withVolume);
  } else {
    long i = 0;
    for (long k = 0; k < n; ++k) {
      const unsigned t = (unsigned)out[k].m_TimeCurrent.GetTime();
      while (i < count && CompareByDay((unsigned)recs[i].m_Time.GetTime(), t) <= 0) ++i;
      DoWeight(out[k], recs, i, count, 0, withVolume);
    }
  }
  return 1;
}

unsigned long CMerch::ReadWeightDatasFromBuffer(const char* buf, long len, CArray<CWeightData>& out) {
  out.RemoveAll();
  const long size = (long)sizeof(T_WeightFileFormat);
  if (buf == nullptr || len < size) return 0;
  const long count = len / size;
  out.SetSize(count);
  for (long i = 0; i < count; ++i) {
    T_WeightFileFormat rec;
    std::memcpy(&rec, buf + i * size, sizeof(rec));
    out[i].Init(rec);
  }
  return 1;
}
