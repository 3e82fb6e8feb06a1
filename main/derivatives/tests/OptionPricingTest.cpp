// The pricing engine: closed-form values, the tree against them, the normal
// distribution, the guards, the implied volatility and the days to expiry.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

#include "FloatFormat.h"
#include "IoViewOptionsReport.h"
#include "OptionsFormulasProcess.h"
#include "QuoteMarket.h"
#include "TextCoding.h"

using namespace optionsFormulasProcess;

namespace {

TEST(OptionPricing, ClosedFormValuesAndTheFiftyStepTreeAgree) {
  const double S = 100, K = 100, r = 0.05, q = 0, sigma = 0.2, T = 1;
  EXPECT_NEAR(BlackScholesCallPrice(S, K, r, q, sigma, T), 10.45, 0.005);
  EXPECT_NEAR(BlackScholesPutPrice(S, K, r, q, sigma, T), 5.57, 0.005);
  EXPECT_NEAR(BinomialPrice(S, K, r, q, sigma, T, 50, 0, 0), BlackScholesCallPrice(S, K, r, q, sigma, T), 0.05);
  EXPECT_NEAR(BinomialPrice(S, K, r, q, sigma, T, 50, 1, 0), BlackScholesPutPrice(S, K, r, q, sigma, T), 0.05);
  // the tree's sensitivities follow the closed form's
  EXPECT_NEAR(BinomialDelta(S, K, r, q, sigma, T, 50, 0, 0), BlackScholesDelta(S, K, r, q, sigma, T, true), 0.01);
  EXPECT_NEAR(BinomialGamma(S, K, r, q, sigma, T, 50, 0, 0), BlackScholesGamma(S, K, r, q, sigma, T), 0.002);
  EXPECT_NEAR(BinomialVega(S, K, r, q, sigma, T, 50, 0, 0), BlackScholesVega(S, K, r, q, sigma, T), 1.0);
  EXPECT_NEAR(BinomialTheta(S, K, r, q, sigma, T, 50, 0, 0), BlackScholesTheta(S, K, r, q, sigma, T, true), 0.3);
  EXPECT_NEAR(BinomialRho(S, K, r, q, sigma, T, 50, 0, 0), BlackScholesRho(S, K, r, q, sigma, T, true), 1.0);
  // put-call parity of the closed form
  EXPECT_NEAR(BlackScholesCallPrice(S, K, r, q, sigma, T) - BlackScholesPutPrice(S, K, r, q, sigma, T),
              S - K * std::exp(-r * T), 1e-9);
}

TEST(OptionPricing, NormalDistributionAndItsTail) {
  EXPECT_NEAR(NormalCdf(0), 0.5, 1e-8);  // the approximation's own error
  EXPECT_DOUBLE_EQ(NormalCdf(-8), NormalDensity(-8) / std::sqrt(65.0));
  EXPECT_NEAR(NormalCdf(1.96), 0.975, 1e-4);
  EXPECT_NEAR(NormalCdf(8) + NormalCdf(-8), 1.0, 1e-15);
}

TEST(OptionPricing, AnAmericanPutIsNeverWorthLessThanItsExercise) {
  for (double S : {60.0, 80.0, 95.0, 100.0, 120.0}) {
    const double american = BinomialPrice(S, 100, 0.05, 0, 0.25, 0.5, 50, 1, 1);
    EXPECT_GE(american + 1e-12, std::max(100 - S, 0.0)) << S;
    EXPECT_GE(american + 1e-12, BinomialPrice(S, 100, 0.05, 0, 0.25, 0.5, 50, 1, 0)) << S;
  }
  // a call without dividends is worth the same either way
  EXPECT_NEAR(BinomialPrice(100, 100, 0.05, 0, 0.25, 0.5, 50, 0, 1), BinomialPrice(100, 100, 0.05, 0, 0.25, 0.5, 50, 0, 0),
              1e-9);
}

TEST(OptionPricing, DegenerateInputsGiveZero) {
  struct Case {
    double S, K, sigma, T;
  } cases[] = {{100, 100, 0.2, 0}, {100, 100, 0.2, -0.1}, {0, 100, 0.2, 1}, {100, 0, 0.2, 1}, {100, 100, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(BlackScholesCallPrice(c.S, c.K, 0.05, 0, c.sigma, c.T), 0) << c.S << " " << c.K << " " << c.T;
    EXPECT_EQ(BlackScholesDelta(c.S, c.K, 0.05, 0, c.sigma, c.T, false), 0);
    EXPECT_EQ(BinomialPrice(c.S, c.K, 0.05, 0, c.sigma, c.T, 50, 1, 1), 0);
    EXPECT_EQ(BinomialGamma(c.S, c.K, 0.05, 0, c.sigma, c.T, 50, 1, 1), 0);
  }
  EXPECT_EQ(BinomialPrice(100, 100, 0.05, 0, 0.2, 1, 0, 0, 1), 0) << "no steps";
  // expired yesterday: every answer of the process is 0
  const COptionsFormulasProcess expired(true, 100, 100, 0.0427, 0, 0.2, 20241029, 50, true, 20241030);
  EXPECT_LE(expired.GetYears(), 0.f);
  EXPECT_EQ(expired.GetDelta(), 0.f);
  EXPECT_EQ(expired.GetVega(), 0.f);
  EXPECT_EQ(expired.GetRho(), 0.f);
  EXPECT_EQ(expired.GetImpliedVolatility(5.0), 0.f);
}

TEST(OptionPricing, TheImpliedVolatilityOfAPriceGivesItsVolatilityBack) {
  const double S = 100, K = 105, r = 0.0427, T = 0.5;
  const double closed = BlackScholesCallPrice(S, K, r, 0, 0.3, T);
  T_BlackScholesParam bs;
  bs.m_dRate = r, bs.m_dYears = T, bs.m_dSpot = S, bs.m_dStrike = K;
  EXPECT_NEAR(SolveImpliedVolatilityBlackScholes(closed, 0, 1, 0.0001f, bs), 0.3, 0.001);
  const double tree = BinomialPrice(S, K, r, 0, 0.3, T, 50, 1, 1);
  T_BinomialParam bp;
  bp.m_dSpot = S, bp.m_dStrike = K, bp.m_dRate = r, bp.m_dYears = T, bp.m_iSteps = 50, bp.m_iPayoff = 1, bp.m_iExercise = 1;
  EXPECT_NEAR(SolveImpliedVolatilityBinomial(tree, 0, 1, 0.0001f, bp), 0.3, 0.001);
  // above the value at 100 %: the search ends just under 1
  const double high = SolveImpliedVolatilityBlackScholes(BlackScholesCallPrice(S, K, r, 0, 1.0, T) + 5, 0, 1, 0.0001f, bs);
  EXPECT_LT(high, 1.0);
  EXPECT_GT(high, 0.999);
}

TEST(OptionPricing, RhoBumpsTheRateBySinglePrecisionHundredthAndVegaTheVolatilityByAnExactOne) {
  const double S = 100, K = 100, r = 0.05, sigma = 0.2, T = 1;
  const double bump = 0.009999999776482582;
  EXPECT_DOUBLE_EQ(BinomialRho(S, K, r, 0, sigma, T, 50, 0, 1),
                   (BinomialPrice(S, K, r + bump, 0, sigma, T, 50, 0, 1) - BinomialPrice(S, K, r, 0, sigma, T, 50, 0, 1)) /
                       ((r + bump) - r));
  EXPECT_DOUBLE_EQ(BinomialVega(S, K, r, 0, sigma, T, 50, 0, 1),
                   (BinomialPrice(S, K, r, 0, sigma + 0.01, T, 50, 0, 1) - BinomialPrice(S, K, r, 0, sigma, T, 50, 0, 1)) /
                       ((sigma + 0.01) - sigma));
}

TEST(OptionPricing, DaysToExpiryCountFromTheServersDateAndTellTodayFromTomorrow) {
  struct Case {
    int32_t expiry, today;
    int days;
  } cases[] = {{20241030, 20241030, 1}, {20241031, 20241030, 2}, {20241029, 20241030, 0},
               {20250101, 20241231, 2}, {20240301, 20240228, 3},  {20241231, 20240101, 366},
               {20240431, 20240101, 0}};  // 31 April is no date
  for (const Case& c : cases) {
    float years = -1.f;
    EXPECT_EQ(YearsToExpiry(c.expiry, c.today, years), c.days) << c.expiry << " " << c.today;
    EXPECT_FLOAT_EQ(years, static_cast<float>(c.days) / 365.f);
  }
  // the inputs are kept in single precision: the process answers as the float inputs give
  const COptionsFormulasProcess p(false, 100.1, 99.9, 0.0427, 0, 0.3, 20241230, 50, true, 20240304);
  EXPECT_FLOAT_EQ(p.GetDelta(), static_cast<float>(BlackScholesDelta(100.1f, 99.9f, 0.0427f, 0, 0.3f, p.GetYears(), true)));
}

// The loopback market prices its options so that the options view, at its own model and rate,
// reads the market's volatility back from every price it serves.
TEST(OptionPricing, TheViewReadsTheMarketsVolatilityFromItsOptionPrices) {
  peers::QuoteMarket m(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                       {peers::QuoteMarket::kToday, 37800});
  m.AddOptionMarkets();
  const float spot = m.Quote(m.Find(2006, "HSI")->index).last;
  const int32_t today = 20240304;
  int read = 0;
  for (const peers::SimMerch* o : m.MerchsOf(2008)) {
    const float price = m.Quote(o->index).last;
    if (price < 20.f) continue;  // a few ticks' worth reads the tick, not the model
    const bool call = o->optionKind == "6";
    const COptionsFormulasProcess view(true, spot, o->strike, CIoViewOptionsReport::kRate, 0.0, 0.3,
                                       static_cast<int32_t>(o->expiry), CIoViewOptionsReport::kSteps, call, today);
    EXPECT_NEAR(view.GetImpliedVolatility(price), peers::QuoteMarket::kOptionVolatility, 0.003) << o->code;
    ++read;
  }
  EXPECT_GT(read, 20);
}

// On its chain's last day at the lunch break a deep in-the-money put is exercised at every node the
// tree's sensitivities read: its Gamma, Vega and Theta are differences of equal values, 0 up to the
// last bits of floating point (as are a deep call's Gamma and Vega). The cells show those as 0.000,
// though the number formatter refuses a value that small, and no sensitivity of the chain is empty.
TEST(OptionPricing, TheSensitivitiesOfAnOptionExercisedEverywhereOnItsLastDayShowZero) {
  struct Day {
    int year, month;  // a chain's month, the market taken on its expiry
  } days[] = {{2024, 3}, {2026, 12}};
  for (const Day& d : days) {
    const uint32_t expiry = peers::QuoteMarket::ContractExpiry(peers::QuoteMarket::FuturesRule::HongKong, d.year, d.month);
    SCOPED_TRACE(expiry);
    std::tm t{};
    t.tm_year = d.year - 1900, t.tm_mon = d.month - 1, t.tm_mday = static_cast<int>(expiry % 100);
    const uint32_t day = static_cast<uint32_t>(timegm(&t));
    peers::QuoteMarket m(peers::QuoteMarket::kDefaultSeed, peers::QuoteMarket::Layout::Exchange,
                         {day, 12 * 3600 + 30 * 60});
    m.AddOptionMarkets();
    ASSERT_EQ(m.Today(), day);
    const peers::SimMerch* hsi = m.Find(2006, "HSI");
    ASSERT_NE(hsi, nullptr);
    const float S = m.Quote(hsi->index).last;
    // the view's volatility: from the 60 day bars it asks for, today's the last
    std::vector<peers::SimBar> bars = m.DayBars(hsi->index, m.Now(), 59);
    bars.push_back(m.TodayBar(hsi->index));
    ASSERT_EQ(bars.size(), 60u);
    ASSERT_EQ(bars.back().close, S);
    std::vector<float> x;
    for (size_t i = bars.size() - 1; i >= 1; --i) x.push_back(std::log(bars[i].close / bars[i - 1].close));
    double mean = 0, var = 0;
    for (float v : x) mean += v;
    mean /= static_cast<double>(x.size());
    for (float v : x) var += (v - mean) * (v - mean);
    const float sigma = static_cast<float>(std::sqrt(var / static_cast<double>(x.size() - 1)) * std::sqrt(250.f));
    ASSERT_GT(sigma, 0.01f);
    int deep = 0, residues = 0;
    for (const peers::SimMerch* o : m.MerchsOf(2008)) {
      if (o->expiry != expiry) continue;
      const bool call = o->optionKind == "6";
      const COptionsFormulasProcess p(true, S, o->strike, CIoViewOptionsReport::kRate, 0.0, sigma,
                                      static_cast<int32_t>(expiry), CIoViewOptionsReport::kSteps, call,
                                      static_cast<int32_t>(expiry));
      ASSERT_FLOAT_EQ(p.GetYears(), 1.f / 365.f);
      const bool exercised = !call && o->strike >= S + 200;
      deep += exercised;
      struct Column {
        int id;  // the call's; the put's is 18 more
        const char* exercised;
      } columns[] = {{8, "-1.000"}, {9, "0.000"}, {10, "0.000"}, {11, "0.000"}, {12, "0.000"}};
      for (const Column& c : columns) {
        const int id = call ? c.id : c.id + 18;
        const float v = CIoViewOptionsReport::ScaledGreek(p, id, S);
        residues += IsTooSmall(v);
        const std::string text = qtstr::ToUtf8(CIoViewOptionsReport::AnalysisText(v, 3));
        EXPECT_FALSE(text.empty()) << o->code << " column " << id << " value " << v;
        if (exercised) {
          EXPECT_EQ(text, c.exercised) << o->code << " column " << id << " value " << v;
        }
      }
    }
    EXPECT_GE(deep, 3);
    EXPECT_GT(residues, 0) << "no sensitivity of the chain is a floating-point residue: the case shows nothing";
  }
}

}  // namespace
