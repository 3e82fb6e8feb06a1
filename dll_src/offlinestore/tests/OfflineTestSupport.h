// Builders shared by the offline store tests.
#pragma once

#include "GmtTime.h"
#include "KLine.h"
#include "Tick.h"
#include "Containers.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace offlinetest {

inline int64_t Gmt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return CGmtTime(y, mo, d, h, mi, s).GetTime();
}

inline CKLine Bar(int64_t t, float price = 10.f) {
  CKLine b;
  b.m_TimeCurrent = CGmtTime(t);
  b.m_fPriceOpen = b.m_fPriceClose = b.m_fPriceAvg = b.m_fPriceHigh = b.m_fPriceLow = price;
  b.m_fVolume = 100.f;
  return b;
}

inline CArray<CKLine> Bars(std::initializer_list<int64_t> times, float price = 10.f) {
  CArray<CKLine> a;
  for (int64_t t : times) a.Add(Bar(t, price));
  return a;
}

// Bars every `step` seconds from `first`, `count` of them.
inline CArray<CKLine> BarRun(int64_t first, int64_t step, int count, float price = 10.f) {
  CArray<CKLine> a;
  a.SetSize(count);
  for (int i = 0; i < count; ++i) a[i] = Bar(first + step * i, price);
  return a;
}

inline CTick Tick(int64_t t, uint32_t ms, uint32_t order = 0, float price = 10.f) {
  CTick k;
  k.m_TimeCurrent = CMsTime(CGmtTime(t), ms, order);
  k.m_fPriceNew = price;
  k.m_fVolume = 1.f;
  return k;
}

inline std::vector<int64_t> Times(const CArray<CKLine>& a) {
  std::vector<int64_t> v;
  for (const CKLine& b : a) v.push_back(b.m_TimeCurrent.GetTime());
  return v;
}

}  // namespace offlinetest
