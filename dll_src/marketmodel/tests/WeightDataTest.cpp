#include "WeightData.h"

#include "Merch.h"
#include "MerchKLineNode.h"
#include "ModelTestSupport.h"
#include "QuoteMarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace modeltest;

namespace {

// WeightKLine at every vector width the processor has; each must give the widest's bytes, which are
// returned
unsigned long WeightAtEveryWidth(const CArray<CKLine>& src, const CArray<CWeightData>& records,
                                 unsigned long forward, CArray<CKLine>& dst, unsigned long withVolume) {
  CArray<CKLine> out[3];
  unsigned long adjusted[3] = {};
  for (int w = 0; w < 3; ++w) {
    CMerchKLineNode::SetWeightVectorLimit(w);
    out[w].Copy(dst);
    adjusted[w] = CMerchKLineNode::WeightKLine(src, records, forward, out[w], withVolume);
  }
  CMerchKLineNode::SetWeightVectorLimit(2);
  for (int w = 0; w < 2; ++w) {
    EXPECT_EQ(adjusted[w], adjusted[2]) << "width " << w;
    EXPECT_EQ(out[w].GetSize(), out[2].GetSize()) << "width " << w;
    for (INT_PTR k = 0; k < std::min(out[w].GetSize(), out[2].GetSize()); ++k)
      if (std::memcmp(&out[w][k], &out[2][k], sizeof(CKLine)) != 0) {
        ADD_FAILURE() << "width " << w << " differs from the widest at bar " << k << " of " << src.GetSize();
        break;
      }
  }
  dst.Copy(out[2]);
  return adjusted[2];
}

CWeightData Record(int64_t day, DWORD bonus, DWORD cash = 0, DWORD rights = 0, DWORD rightsPrice = 0) {
  T_WeightFileFormat rec;
  const CGmtTime t(day);
  rec.m_uiDateTime = T_WeightFileFormat::PackDateTime(t.GetYear(), t.GetMonth(), t.GetDay(), 9, 30);
  rec.m_uiBonusShares = bonus;
  rec.m_uiCashDividend = cash;
  rec.m_uiRightsShares = rights;
  rec.m_uiRightsPrice = rightsPrice;
  CWeightData w;
  w.Init(rec);
  return w;
}

TEST(WeightDataTest, InitUnpacksTheRecord) {
  T_WeightFileFormat rec;
  rec.m_uiDateTime = T_WeightFileFormat::PackDateTime(2023, 7, 14, 15, 45);
  rec.m_uiBonusShares = 100000;
  rec.m_uiValue6 = 0xDEADBEEF;
  CWeightData w;
  w.Init(rec);
  EXPECT_EQ(w.m_Time.GetTime(), Gmt(2023, 7, 14, 15, 45));
  EXPECT_FLOAT_EQ(w.m_fBonusShares, 100000.f);
  EXPECT_EQ(w.m_uiValue6, 0xDEADBEEFu);
}

TEST(WeightDataTest, BonusAndDividendAdjustPrices) {
  const CWeightData bonus = Record(Gmt(2024, 3, 5), 100000);  // 10 for 10
  float p = 10.f;
  bonus.WeightPrice(p, 1);
  EXPECT_FLOAT_EQ(p, 5.f);
  p = 10.f;
  bonus.WeightPrice(p, 0);
  EXPECT_FLOAT_EQ(p, 20.f);

  const CWeightData dividend = Record(Gmt(2024, 3, 5), 0, 1000);  // 1.000 per 10 shares
  p = 10.f;
  dividend.WeightPrice(p, 1);
  EXPECT_FLOAT_EQ(p, 9.9f);
  dividend.WeightPrice(p, 0);
  EXPECT_FLOAT_EQ(p, 10.f);

  // rights: 3 per 10 at 5.000
  const CWeightData rights = Record(Gmt(2024, 3, 5), 0, 0, 30000, 5000);
  p = 10.f;
  rights.WeightPrice(p, 1);
  EXPECT_NEAR(p, (100.f + 15.f) / 13.f, 1e-5);
}

TEST(WeightDataTest, VolumeGrowsAsTheAveragePriceFalls) {
  const CWeightData bonus = Record(Gmt(2024, 3, 5), 100000);
  float volume = 1000.f, amount = 10000.f;
  bonus.WeightVolumeAndAmount(volume, amount, 1);
  EXPECT_FLOAT_EQ(volume, 2000.f);
  EXPECT_FLOAT_EQ(amount, 10000.f);
  float none = 0.f;
  bonus.WeightVolumeAndAmount(none, amount, 1);
  EXPECT_EQ(none, 0.f);
}

CArray<CKLine> DayBars(std::initializer_list<int64_t> days, float price) {
  CArray<CKLine> bars;
  for (int64_t d : days) bars.Add(Bar(d, price, 1000.f, price * 1000.f));
  return bars;
}

TEST(WeightKLineTest, ForwardAppliesEveryLaterRecord) {
  CArray<CWeightData> records;
  records.Add(Record(Gmt(2024, 3, 5), 100000));
  records.Add(Record(Gmt(2024, 3, 7), 0, 1000));
  const CArray<CKLine> src = DayBars({Gmt(2024, 3, 4), Gmt(2024, 3, 5), Gmt(2024, 3, 6), Gmt(2024, 3, 7)}, 10.f);
  CArray<CKLine> dst;
  ASSERT_EQ(WeightAtEveryWidth(src, records, 1, dst, 1), 1u);
  ASSERT_EQ(dst.GetSize(), 4);
  EXPECT_FLOAT_EQ(dst[0].m_fPriceClose, 4.9f);  // halved, then 0.1 less
  EXPECT_FLOAT_EQ(dst[0].m_fVolume, 1000.f * 10.f / 4.9f);
  EXPECT_FLOAT_EQ(dst[1].m_fPriceClose, 9.9f);  // the ex-day itself is on the new basis
  EXPECT_FLOAT_EQ(dst[2].m_fPriceHigh, 9.9f);
  EXPECT_FLOAT_EQ(dst[3].m_fPriceClose, 10.f);
  EXPECT_FLOAT_EQ(src[0].m_fPriceClose, 10.f);  // the source stays
}

TEST(WeightKLineTest, BackwardAppliesEveryEarlierRecord) {
  CArray<CWeightData> records;
  records.Add(Record(Gmt(2024, 3, 5), 100000));
  records.Add(Record(Gmt(2024, 3, 7), 100000));
  const CArray<CKLine> src = DayBars({Gmt(2024, 3, 4), Gmt(2024, 3, 5), Gmt(2024, 3, 8)}, 10.f);
  CArray<CKLine> dst;
  ASSERT_EQ(WeightAtEveryWidth(src, records, 0, dst, 0), 1u);
  EXPECT_FLOAT_EQ(dst[0].m_fPriceOpen, 10.f);
  EXPECT_FLOAT_EQ(dst[1].m_fPriceOpen, 20.f);
  EXPECT_FLOAT_EQ(dst[2].m_fPriceLow, 40.f);
  EXPECT_FLOAT_EQ(dst[2].m_fVolume, 1000.f);  // volumes untouched without the flag
}

// The whole array against the one-bar rule applied bar by bar: every value
// bit for bit, with prices and volumes that repeat and ones that do not.
TEST(WeightKLineTest, TheArrayGivesWhatEachBarGivesAlone) {
  CArray<CKLine> bars;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  const int64_t first = Gmt(2019, 1, 2);
  for (int i = 0; i < 3000; ++i) {
    const float price = (next() % 4 == 0) ? 12.34f : 5.f + (float)(next() % 5000) / 100.f;
    const float volume = (next() % 3 == 0) ? 500.f : (float)(next() % 100000);
    CKLine b = Bar(first + (int64_t)i * 43200, price, volume, price * volume * 1.01f);
    b.m_fPriceHigh = price + 0.07f;
    b.m_fPriceLow = price - 0.05f;
    bars.Add(b);
  }
  CArray<CWeightData> ascending, unordered;
  for (int k = 0; k < 12; ++k)
    ascending.Add(Record(first + (int64_t)(k * 120 + 7) * 86400, 1000u * (k + 1), 300u * k, k % 3 ? 0 : 20000, 4500));
  for (int k : {5, 1, 9, 3}) unordered.Add(ascending[k]);
  for (const CArray<CWeightData>* records : {&ascending, &unordered}) {
    for (unsigned long forward : {1ul, 0ul}) {
      for (unsigned long volume : {1ul, 0ul}) {
        SCOPED_TRACE(testing::Message() << (records == &ascending ? "ascending" : "unordered") << " forward " << forward
                                        << " volume " << volume);
        CArray<CKLine> dst;
        ASSERT_EQ(WeightAtEveryWidth(bars, *records, forward, dst, volume), 1u);
        ASSERT_EQ(dst.GetSize(), bars.GetSize());
        long i = 0;
        const long count = (long)records->GetSize();
        for (long k = 0; k < bars.GetSize(); ++k) {
          CKLine one = bars[k];
          if (forward) {
            CMerchKLineNode::DoWeight(one, records->GetData(), 1, count, 1, volume);
          } else {
            while (i < count &&
                   CompareByDay((unsigned)(*records)[i].m_Time.GetTime(), (unsigned)one.m_TimeCurrent.GetTime()) <= 0)
              ++i;
            CMerchKLineNode::DoWeight(one, records->GetData(), i, count, 0, volume);
          }
          ASSERT_EQ(std::memcmp(&one, &dst[k], sizeof one), 0) << "bar " << k;
        }
      }
    }
  }
}

// Bars out of time order are adjusted as each bar alone would be (the forward
// walk along the records starts again for a bar older than the one before).
TEST(WeightKLineTest, ForwardBarsOutOfOrderGiveWhatEachBarGivesAlone) {
  CArray<CWeightData> records;
  for (int k = 0; k < 6; ++k) records.Add(Record(Gmt(2020, 2 + k, 10), 1000u * (k + 1), 200u * k, 0, 4500));
  CArray<CKLine> bars;
  for (int m : {1, 8, 5, 5, 12, 3, 7, 2, 9}) bars.Add(Bar(Gmt(2020, m, 10), 10.f + (float)m, 1000.f, 11000.f));
  CArray<CKLine> dst;
  ASSERT_EQ(WeightAtEveryWidth(bars, records, 1, dst, 1), 1u);
  ASSERT_EQ(dst.GetSize(), bars.GetSize());
  for (long k = 0; k < bars.GetSize(); ++k) {
    CKLine one = bars[k];
    CMerchKLineNode::DoWeight(one, records.GetData(), 1, records.GetSize(), 1, 1);
    EXPECT_EQ(std::memcmp(&one, &dst[k], sizeof one), 0) << "bar " << k;
  }
}

// Each bar adjusted alone, as the one-bar rule does: forward across every
// record after its day, backward across every record up to its day.
CArray<CKLine> OneByOne(const CArray<CKLine>& bars, const CArray<CWeightData>& records, unsigned long forward,
                        unsigned long volume) {
  CArray<CKLine> out;
  out.Copy(bars);
  const long count = (long)records.GetSize();
  for (long k = 0; k < out.GetSize(); ++k) {
    long depth = 1;
    if (!forward) {
      depth = 0;
      while (depth < count &&
             CompareByDay((unsigned)records[depth].m_Time.GetTime(), (unsigned)out[k].m_TimeCurrent.GetTime()) <= 0)
        ++depth;
    }
    CMerchKLineNode::DoWeight(out[k], records.GetData(), depth, count, forward, volume);
  }
  return out;
}

// Many prices, bit for bit against the one-bar rule: ticks from 0.01 to 240.00
// (every fifth a price of another magnitude), under records whose round figures make
// exact ties of the float rounding, rights at awkward prices, and a dividend
// near the price (the adjusted value cancels towards nothing).
TEST(WeightKLineTest, EveryTickAndMagnitudeMatchesTheOneBarRule) {
  const int64_t first = Gmt(2001, 1, 1);
  CArray<CKLine> bars;
  uint32_t seed = 4242;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 24000; ++i) {
    float price = (float)(i + 1) / 100.f;
    if (i % 5 == 4) price = std::ldexp(1.f + (float)(next() % 100000) / 100000.f, (int)(next() % 30) - 12);
    const float volume = 1.f + (float)(next() % 90000);
    CKLine b = Bar(first + (int64_t)i * 21600, price, price + 0.01f, price * 0.99f, price, volume);
    b.m_fAmount = volume * price * (1.f + (float)(next() % 13) / 1000.f);
    bars.Add(b);
  }
  auto day = [&](int d) { return first + (int64_t)d * 86400; };
  const struct {
    const char* name;
    std::vector<CWeightData> records;
  } cases[] = {
      {"round bonus and dividend", {Record(day(700), 10000, 500), Record(day(2100), 10000, 500), Record(day(4000), 5000, 1000)}},
      {"rights", {Record(day(900), 0, 300, 30000, 3333), Record(day(3000), 1700, 0, 11111, 7777)}},
      {"a dividend near the price", {Record(day(1500), 0, 99990), Record(day(5000), 0, 10000)}},
  };
  for (const auto& c : cases) {
    CArray<CWeightData> records;
    for (const CWeightData& r : c.records) records.Add(r);
    for (unsigned long forward : {1ul, 0ul}) {
      SCOPED_TRACE(testing::Message() << c.name << ", forward " << forward);
      const CArray<CKLine> want = OneByOne(bars, records, forward, 1);
      CArray<CKLine> dst;
      ASSERT_EQ(WeightAtEveryWidth(bars, records, forward, dst, 1), 1u);
      ASSERT_EQ(dst.GetSize(), bars.GetSize());
      int wrong = 0;
      for (long k = 0; k < bars.GetSize() && wrong < 5; ++k)
        if (std::memcmp(&want[k], &dst[k], sizeof(CKLine)) != 0) {
          ++wrong;
          ADD_FAILURE() << "bar " << k << ": close " << bars[k].m_fPriceClose << " volume " << bars[k].m_fVolume;
        }
    }
  }
}

// Prices a few units either side of the one where a record's rights and
// dividend cancel the adjusted price towards nothing (forward the dividend
// above the rights, backward the rights above it; the rights' figure is not a
// double, so the few digits left carry its error), bit for bit against the
// one-bar rule.
TEST(WeightKLineTest, PricesWhereARecordCancelsMatchTheOneBarRule) {
  const int64_t first = Gmt(2003, 1, 1);
  const struct {
    unsigned long forward;
    DWORD cash, rights, rightsPrice;
  } cases[] = {
      {1, 99990, 30000, 3333}, {1, 1000000, 7777, 9999}, {1, 4000000000u, 12345, 678901},
      {0, 1000, 30000, 3333},  {0, 77, 11111, 7777},     {0, 500, 45678, 2468135},
  };
  for (const auto& c : cases) {
    const CWeightData record = Record(first + 400 * 86400, 0, c.cash, c.rights, c.rightsPrice);
    const double bc = (double)record.m_fRightsShares * 0.0001 * (double)record.m_fRightsPrice,
                 d = record.m_fCashDividend;
    const double sum = 10.0 + (double)record.m_fRightsShares * 0.0001;
    // where the numerator is nothing
    const float zero = (float)(c.forward ? (d - bc) / 10000.0 : (bc - d) / (1000.0 * sum));
    SCOPED_TRACE(testing::Message() << "forward " << c.forward << ", cash " << c.cash << ", rights " << c.rights
                                    << " at " << c.rightsPrice << ", cancelling at " << zero);
    ASSERT_GT(zero, 0.f);
    CArray<CKLine> bars;
    float below = zero, above = zero;
    for (int i = 0; i < 3000; ++i) {
      below = std::nextafter(below, 0.f);
      above = std::nextafter(above, 1e30f);
      // forward every bar before the record, backward every bar on or after it
      const int64_t t = first + (c.forward ? 0 : 400 * 86400) + (int64_t)i * 60;
      CKLine b = Bar(t, below, above, below, above, 1000.f + (float)i);
      b.m_fPriceAvg = i % 2 ? zero : std::nextafter(zero, 0.f);
      b.m_fAmount = b.m_fVolume * above;
      bars.Add(b);
    }
    CArray<CWeightData> records;
    records.Add(record);
    const CArray<CKLine> want = OneByOne(bars, records, c.forward, 1);
    CArray<CKLine> dst;
    ASSERT_EQ(WeightAtEveryWidth(bars, records, c.forward, dst, 1), 1u);
    ASSERT_EQ(dst.GetSize(), bars.GetSize());
    int wrong = 0;
    for (long k = 0; k < bars.GetSize() && wrong < 5; ++k)
      if (std::memcmp(&want[k], &dst[k], sizeof(CKLine)) != 0) {
        ++wrong;
        ADD_FAILURE() << "bar " << k << ": open " << bars[k].m_fPriceOpen << " close " << bars[k].m_fPriceClose;
      }
  }
}

// Prices at the edges of the float's range (subnormal, the smallest normal
// ones, the largest ones), where an adjusted value leaves the normal range:
// every byte against the one-bar rule.
TEST(WeightKLineTest, PricesAtTheFloatsEdgesMatchTheOneBarRule) {
  const int64_t first = Gmt(2005, 6, 1);
  CArray<CKLine> bars;
  int i = 0;
  for (int e : {-149, -140, -130, -127, -126, -125, -124, -123, -122, -121, 120, 124, 125, 126, 127}) {
    for (int k = 0; k < 64; ++k, ++i) {
      const float price = e == -149 ? std::ldexp((float)(2 * k + 1), e) : std::ldexp(1.f + (float)k / 64.f, e);
      CKLine b = Bar(first + (int64_t)i * 3600, price, price, price, price, 1000.f);
      b.m_fAmount = std::ldexp(1.f + (float)k / 32.f, e < 0 ? e + 12 : e - 12);
      bars.Add(b);
    }
  }
  const int64_t record = first + ((int64_t)i * 3600 / 86400 + 2) * 86400;
  // ten for ten halves a price forward: an odd subnormal's half is an exact tie
  const CWeightData kinds[] = {Record(record, 100000), Record(record, 10000), Record(record, 10000, 500), Record(record, 0, 0, 30000, 5000),
                               Record(record, 90000, 1), Record(record, 0, 0, 10000, 0)};
  for (const CWeightData& r : kinds) {
    CArray<CWeightData> records;
    records.Add(r);
    // forward the record lies after every bar; backward before them (a day before the first)
    CArray<CWeightData> before;
    before.Add(Record(first - 86400, (DWORD)r.m_fBonusShares, (DWORD)r.m_fCashDividend, (DWORD)r.m_fRightsShares,
                      (DWORD)r.m_fRightsPrice));
    for (unsigned long forward : {1ul, 0ul}) {
      SCOPED_TRACE(testing::Message() << "bonus " << r.m_fBonusShares << ", cash " << r.m_fCashDividend
                                      << ", rights " << r.m_fRightsShares << ", forward " << forward);
      const CArray<CWeightData>& use = forward ? records : before;
      const CArray<CKLine> want = OneByOne(bars, use, forward, 1);
      CArray<CKLine> dst;
      ASSERT_EQ(WeightAtEveryWidth(bars, use, forward, dst, 1), 1u);
      ASSERT_EQ(dst.GetSize(), bars.GetSize());
      int wrong = 0;
      for (long k = 0; k < bars.GetSize() && wrong < 5; ++k)
        if (std::memcmp(&want[k], &dst[k], sizeof(CKLine)) != 0) {
          ++wrong;
          ADD_FAILURE() << "bar " << k << ": close " << bars[k].m_fPriceClose << " volume " << bars[k].m_fVolume;
        }
    }
  }
}

// Walks of ticks at several magnitudes (a walk across a power of two among
// them), under records of round figures (exact ties), rights, and sums of many
// digits, with bars that repeat the one before and bars of no volume: every
// byte against the one-bar rule.
TEST(WeightKLineTest, WalksAtEveryMagnitudeMatchTheOneBarRule) {
  const int64_t first = Gmt(1998, 3, 2);
  const int kBars = 6000;
  auto day = [&](int d) { return first + (int64_t)d * 86400; };
  const struct {
    const char* name;
    int ticks;        // the first price in ticks
    float perUnit;    // ticks a unit of price
    int step;         // a bar moves up to this many ticks either way
  } walks[] = {
      {"thousandths near 0.8", 800, 1000.f, 6},
      {"hundredths near 20", 2000, 100.f, 20},
      {"hundredths across 64", 6390, 100.f, 3},
      {"tenths near 900", 9000, 10.f, 15},
      {"units near 30000", 30000, 1.f, 40},
  };
  const struct {
    const char* name;
    std::vector<CWeightData> records;
  } kinds[] = {
      {"round", {Record(day(200), 10000, 500), Record(day(600), 10000, 500), Record(day(1100), 5000, 1000)}},
      {"rights", {Record(day(300), 0, 0, 30000, 5000), Record(day(900), 1700, 250, 11111, 7777)}},
      {"many digits", {Record(day(150), 3333, 1234), Record(day(700), 12345, 0, 777, 12345), Record(day(1400), 1, 99)}},
  };
  for (const auto& w : walks) {
    CArray<CKLine> bars;
    uint32_t seed = 77;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    int ticks = w.ticks;
    for (int i = 0; i < kBars; ++i) {
      const int64_t t = first + (int64_t)i * 21600;
      if (i % 50 == 49) {  // the one before again
        CKLine again = bars[bars.GetSize() - 1];
        again.m_TimeCurrent = CGmtTime(t);
        bars.Add(again);
        continue;
      }
      const float open = (float)ticks / w.perUnit;
      ticks = std::max(w.step + 1, ticks + (int)((next() >> 16) % (unsigned)(2 * w.step + 1)) - w.step);
      const float close = (float)ticks / w.perUnit;
      const float high = std::max(open, close) + (float)(next() >> 28) / w.perUnit;
      const float low = std::min(open, close) - (float)(next() >> 29) / w.perUnit;
      const float volume = i % 97 == 0 ? 0.f : 100.f + (float)((next() >> 8) % 90000);
      CKLine b = Bar(t, open, high, low, close, volume);
      b.m_fPriceAvg = (open + close) / 2.f;
      b.m_fAmount = volume * b.m_fPriceAvg * (1.f + (float)((next() >> 20) % 7) / 1000.f);
      bars.Add(b);
    }
    for (const auto& k : kinds) {
      CArray<CWeightData> records;
      for (const CWeightData& r : k.records) records.Add(r);
      for (unsigned long forward : {1ul, 0ul}) {
        SCOPED_TRACE(testing::Message() << w.name << ", " << k.name << ", forward " << forward);
        const CArray<CKLine> want = OneByOne(bars, records, forward, 1);
        CArray<CKLine> dst;
        ASSERT_EQ(WeightAtEveryWidth(bars, records, forward, dst, 1), 1u);
        ASSERT_EQ(dst.GetSize(), bars.GetSize());
        int wrong = 0;
        for (long i = 0; i < bars.GetSize() && wrong < 5; ++i)
          if (std::memcmp(&want[i], &dst[i], sizeof(CKLine)) != 0) {
            ++wrong;
            ADD_FAILURE() << "bar " << i << ": close " << bars[i].m_fPriceClose << " volume " << bars[i].m_fVolume;
          }
      }
    }
  }
}

// The adjusted array against the one-bar rule, bit for bit, in the shapes a
// history takes: several records, all of them before or after the bars, a
// record on a day of several bars, two records on one day, runs of equal bars
// across an ex-rights day, bars of no volume or no amount.
TEST(WeightKLineTest, TheArrayMatchesTheOneBarRuleInEveryShape) {
  const int64_t first = Gmt(2021, 3, 1);
  auto day = [&](int d) { return first + (int64_t)d * 86400; };
  // bars over 60 days, four a day from day 20 to 29, equal ones from day 40 to 49
  CArray<CKLine> bars;
  uint32_t seed = 77;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  int ticks = 1500;
  for (int d = 0; d < 60; ++d) {
    const int perDay = (d >= 20 && d < 30) ? 4 : 1;
    for (int m = 0; m < perDay; ++m) {
      const int64_t t = day(d) + 34200 + m * 3600;
      if (d >= 40 && d < 50) {
        bars.Add(Bar(t, 15.f, 16.f, 14.f, 15.5f, 3000.f));
        continue;
      }
      const float open = (float)ticks / 100.f;
      ticks = std::max(100, ticks + (int)(next() % 41) - 20);
      const float close = (float)ticks / 100.f;
      CKLine b =
          Bar(t, open, std::max(open, close) + 0.05f, std::min(open, close) - 0.03f, close, (float)(next() % 50000));
      b.m_fAmount = b.m_fVolume * b.m_fPriceAvg * (1.f + (float)(next() % 7) / 1000.f);
      if (d == 33) b.m_fVolume = 0.f;
      if (d == 34) b.m_fAmount = 0.f;
      bars.Add(b);
    }
  }
  auto records = [&](std::initializer_list<int> days) {
    CArray<CWeightData> r;
    int k = 0;
    for (int d : days) {
      ++k;
      r.Add(Record(day(d), 500u * k, 250u * (k % 3), k % 2 ? 0 : 15000, 4000));
    }
    return r;
  };
  const struct {
    const char* name;
    CArray<CWeightData> records;
  } cases[] = {
      {"several", records({5, 18, 31, 52})},
      {"all before the bars", records({-40, -20, -3})},
      {"all after the bars", records({70, 95})},
      {"on a day of several bars", records({22, 25, 27})},
      {"two on one day", records({12, 12, 36})},
      {"across the equal bars", records({44, 45, 47})},
      {"one", records({30})},
  };
  for (const auto& c : cases) {
    for (unsigned long forward : {1ul, 0ul}) {
      for (unsigned long volume : {1ul, 0ul}) {
        SCOPED_TRACE(testing::Message() << c.name << ", forward " << forward << ", volume " << volume);
        const CArray<CKLine> want = OneByOne(bars, c.records, forward, volume);
        bool changes = false;
        for (long k = 0; k < bars.GetSize(); ++k) changes |= std::memcmp(&want[k], &bars[k], sizeof(CKLine)) != 0;
        CArray<CKLine> dst;
        const unsigned long adjusted = WeightAtEveryWidth(bars, c.records, forward, dst, volume);
        if (!adjusted) {
          EXPECT_FALSE(changes) << "nothing adjusted where the rule changes bars";
          continue;
        }
        ASSERT_EQ(dst.GetSize(), bars.GetSize());
        for (long k = 0; k < bars.GetSize(); ++k)
          ASSERT_EQ(std::memcmp(&want[k], &dst[k], sizeof(CKLine)), 0) << "bar " << k;
      }
    }
  }
}

// Bit for bit against the one-bar rule over long series: the default market's
// day bars under its ex-rights records, and prices walking in ticks under
// twenty rounds of a bonus of one in ten and a dividend of 0.050 (backward, a
// quarter of the vector steps meet an exact tie of the float rounding).
TEST(WeightKLineTest, LongSeriesMatchTheOneBarRule) {
  struct T_Series {
    std::string name;
    CArray<CKLine> bars;
    CArray<CWeightData> records;
  };
  std::vector<T_Series> series;
  const peers::QuoteMarket market;
  for (const peers::SimMerch* m : market.MerchsOf(0)) {
    T_Series s{"merch " + m->code, {}, {}};
    for (const peers::SimBar& b : market.DayBars(m->index, market.Now(), 3000)) {
      CKLine k = Bar(b.time, b.open, b.high, b.low, b.close, b.volume);
      k.m_fPriceAvg = b.avg;
      k.m_fAmount = b.amount;
      s.bars.Add(k);
    }
    for (const peers::SimExRight& r : market.ExRights(m->index)) {
      T_WeightFileFormat rec;
      rec.m_uiDateTime = T_WeightFileFormat::PackDateTime((int)(r.date / 10000), (int)(r.date / 100 % 100),
                                                          (int)(r.date % 100), 9, 0);
      rec.m_uiBonusShares = r.bonusShares;
      rec.m_uiRightsShares = r.rightsShares;
      rec.m_uiRightsPrice = r.rightsPrice;
      rec.m_uiCashDividend = r.cashDividend;
      rec.m_uiAddShares = r.addShares;
      CWeightData w;
      w.Init(rec);
      s.records.Add(w);
    }
    if (s.bars.GetSize() > 0 && s.records.GetSize() > 0) series.push_back(std::move(s));
  }
  ASSERT_FALSE(series.empty()) << "the market serves no day bars with ex-rights records";
  {
    T_Series walk{"walking ticks", {}, {}};
    const int64_t first = Gmt(1995, 1, 2);
    uint32_t seed = 2026;
    int ticks = 2000;
    for (int i = 0; i < 40000; ++i) {
      seed = seed * 1103515245u + 12345u;
      const float open = (float)ticks / 100.f;
      ticks = std::max(500, ticks + (int)((seed >> 16) % 41) - 20);
      const float close = (float)ticks / 100.f;
      CKLine b = Bar(first + (int64_t)i * 14400, open, std::max(open, close) + 0.05f, std::min(open, close) - 0.03f,
                     close, 1000.f + (float)((seed >> 8) % 5000));
      b.m_fPriceAvg = (open + close) / 2.f;
      b.m_fAmount = b.m_fVolume * b.m_fPriceAvg;
      walk.bars.Add(b);
    }
    for (int k = 0; k < 20; ++k) walk.records.Add(Record(first + (int64_t)(k + 1) * 317 * 86400, 10000, 500));
    series.push_back(std::move(walk));
  }
  for (const T_Series& s : series) {
    for (unsigned long forward : {1ul, 0ul}) {
      SCOPED_TRACE(testing::Message() << s.name << ", forward " << forward);
      const CArray<CKLine> want = OneByOne(s.bars, s.records, forward, 1);
      CArray<CKLine> dst;
      if (!WeightAtEveryWidth(s.bars, s.records, forward, dst, 1)) dst.Copy(s.bars);
      ASSERT_EQ(dst.GetSize(), s.bars.GetSize());
      int wrong = 0;
      for (long k = 0; k < s.bars.GetSize() && wrong < 5; ++k)
        if (std::memcmp(&want[k], &dst[k], sizeof(CKLine)) != 0) {
          ++wrong;
          ADD_FAILURE() << "bar " << k << ": close " << s.bars[k].m_fPriceClose;
        }
    }
  }
}

TEST(WeightKLineTest, NothingToAdjust) {
  CArray<CWeightData> records, none;
  records.Add(Record(Gmt(2024, 3, 5), 100000));
  CArray<CKLine> dst = DayBars({Gmt(2020, 1, 1)}, 1.f);
  const CArray<CKLine> after = DayBars({Gmt(2024, 3, 6), Gmt(2024, 3, 7)}, 10.f);
  const CArray<CKLine> before = DayBars({Gmt(2024, 3, 1), Gmt(2024, 3, 4)}, 10.f);
  EXPECT_EQ(WeightAtEveryWidth(after, records, 1, dst, 1), 0u);
  EXPECT_EQ(WeightAtEveryWidth(before, records, 0, dst, 1), 0u);
  EXPECT_EQ(WeightAtEveryWidth(after, none, 0, dst, 1), 0u);
  EXPECT_EQ(dst.GetSize(), 1);  // untouched
}

TEST(WeightDataTest, ReadWeightDatasFromBuffer) {
  T_WeightFileFormat recs[2];
  recs[0].m_uiDateTime = T_WeightFileFormat::PackDateTime(2024, 3, 5, 0, 0);
  recs[0].m_uiCashDividend = 1234;
  recs[1].m_uiDateTime = T_WeightFileFormat::PackDateTime(2024, 6, 1, 0, 0);
  char buf[72];
  std::memcpy(buf, recs, sizeof(recs));
  CArray<CWeightData> out;
  out.Add(CWeightData());
  out.Add(CWeightData());
  out.Add(CWeightData());
  EXPECT_EQ(CMerch::ReadWeightDatasFromBuffer(buf, 70, out), 1u);  // 70 bytes: one record
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_FLOAT_EQ(out[0].m_fCashDividend, 1234.f);
  EXPECT_EQ(CMerch::ReadWeightDatasFromBuffer(buf, 72, out), 1u);
  EXPECT_EQ(out.GetSize(), 2);
  EXPECT_EQ(CMerch::ReadWeightDatasFromBuffer(buf, 35, out), 0u);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(CMerch::ReadWeightDatasFromBuffer(nullptr, 72, out), 0u);
  EXPECT_EQ(CMerch::ReadWeightDatasFromBuffer(buf, -1, out), 0u);
}

}  // namespace
