// The option pricing engine: closed form, the binomial tree and the solvers.
#include "OptionsFormulasProcess.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace optionsFormulasProcess {

namespace {

constexpr double kTiny = 0.00001;

bool Small(double v) { return std::fabs(v) <= kTiny; }

bool ClosedFormDegenerate(double S, double K, double sigma, double T) {
  return T <= kTiny || Small(K) || Small(sigma) || Small(S);
}

bool TreeDegenerate(double S, double K, double sigma, double T, int steps) {
  return T <= kTiny || steps <= 0 || Small(S) || Small(K) || Small(sigma);
}

void D1D2(double S, double K, double r, double q, double sigma, double T, double& d1, double& d2) {
  const double sT = sigma * std::sqrt(T);
  d1 = (T * (r - q) + std::log(S / K) + sT * sT / 2) / sT;
  d2 = d1 - sT;
}

double Payoff(double price, double K, int payoff) {
  if (payoff == 0) return std::max(price - K, 0.0);
  if (payoff == 1) return std::max(K - price, 0.0);
  return 0.0;
}

double IntPow(double x, int n) {
  double r = 1.0;
  while (n > 0) {
    if (n & 1) r *= x;
    x *= x;
    n >>= 1;
  }
  return r;
}

T_BinomialParam Param(double S, double K, double r, double q, double sigma, double T, int steps, int payoff,
                      int exercise) {
  T_BinomialParam p;
  p.m_dSpot = S, p.m_dStrike = K, p.m_dRate = r, p.m_dYield = q, p.m_dVolatility = sigma, p.m_dYears = T;
  p.m_iSteps = steps, p.m_iPayoff = payoff, p.m_iExercise = exercise;
  return p;
}

// The price of the node (j down moves, step) of the tree's first levels.
double NodePrice(const T_BinomialParam& p, int j, int step) {
  const double u = std::exp(p.m_dVolatility * std::sqrt(p.m_dYears / p.m_iSteps));
  return p.m_dSpot * std::pow(u, step - j) * std::pow(1.0 / u, j);
}

double ClosedGamma(double S, double K, double r, double q, double sigma, double T, bool) {
  return BlackScholesGamma(S, K, r, q, sigma, T);
}
double ClosedVega(double S, double K, double r, double q, double sigma, double T, bool) {
  return BlackScholesVega(S, K, r, q, sigma, T);
}

// Days since 1970-01-01 of a yyyymmdd date; false when it is not a calendar date.
bool DayNumber(int32_t date, long& days) {
  const int y = date / 10000, m = date / 100 % 100, d = date % 100;
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  std::tm t{};
  t.tm_year = y - 1900, t.tm_mon = m - 1, t.tm_mday = d, t.tm_hour = 12;
  const time_t s = timegm(&t);
  std::tm back{};
  gmtime_r(&s, &back);
  if (back.tm_mday != d || back.tm_mon != m - 1) return false;  // 31 April and the like
  days = static_cast<long>(s / 86400);
  return true;
}

}  // namespace

double NormalDensity(double x) { return std::exp(-x * x / 2) * 0.398942280401433; }

double NormalCdf(double x) {
  if (x < -7) return NormalDensity(x) / std::sqrt(x * x + 1);
  if (x > 7) return 1 - NormalCdf(-x);
  const double k = 1 / (1 + 0.2316419 * std::fabs(x));
  const double P =
      k * (0.31938153 + k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
  const double R = 1 - NormalDensity(x) * P;
  return x > 0 ? R : 1 - R;
}

double BlackScholesCallPrice(double S, double K, double r, double q, double sigma, double T) {
  if (ClosedFormDegenerate(S, K, sigma, T)) return 0;
  double d1, d2;
  D1D2(S, K, r, q, sigma, T, d1, d2);
  return S * std::exp(-q * T) * NormalCdf(d1) - K * std::exp(-r * T) * NormalCdf(d2);
}

double BlackScholesPutPrice(double S, double K, double r, double q, double sigma, double T) {
  if (ClosedFormDegenerate(S, K, sigma, T)) return 0;
  double d1, d2;
  D1D2(S, K, r, q, sigma, T, d1, d2);
  return K * std::exp(-r * T) * (1 - NormalCdf(d2)) - S * std::exp(-q * T) * (1 - NormalCdf(d1));
}

double BlackScholesDelta(double S, double K, double r, double q, double sigma, double T, bool bIsCall) {
  if (ClosedFormDegenerate(S, K, sigma, T)) return 0;
  double d1, d2;
  D1D2(S, K, r, q, sigma, T, d1, d2);
  return std::exp(-q * T) * (bIsCall ? NormalCdf(d1) : NormalCdf(d1) - 1);
}

double BlackScholesGamma(double S, double K, double r, double q, double sigma, double T) {
  if (ClosedFormDegenerate(S, K, sigma, T)) return 0;
  double d1, d2;
  D1D2(S, K, r, q, sigma, T, d1, d2);
  return std::exp(-q * T) * NormalDensity(d1) / (S * sigma * std::sqrt(T));
}

double BlackScholesVega(double S, double K, double r, double q, double sigma, double T) {
  if (ClosedFormDegenerate(S, K, sigma, T)) return 0;
  double d1, d2;
  D1D2(S, K, r, q, sigma, T, d1, d2);
  return NormalDensity(d1) * std::sqrt(T) * S * std::exp(-q * T);
}

double BlackScholesTheta(double S, double K, double r, double q, double sigma, double T, bool bIsCall) {
  if (ClosedFormDegenerate(S, K, sigma, T)) return 0;
  double d1, d2;
  D1D2(S, K, r, q, sigma, T, d1, d2);
  const double decay = -S * NormalDensity(d1) * sigma * std::exp(-q * T) / (2 * std::sqrt(T));
  if (bIsCall) return decay + q * S * std::exp(-q * T) * NormalCdf(d1) - r * K * std::exp(-r * T) * NormalCdf(d2);
  return decay - q * S * std::exp(-q * T) * NormalCdf(-d1) + r * K * std::exp(-r * T) * NormalCdf(-d2);
}

double BlackScholesRho(double S, double K, double r, double q, double sigma, double T, bool bIsCall) {
  if (ClosedFormDegenerate(S, K, sigma, T)) return 0;
  double d1, d2;
  D1D2(S, K, r, q, sigma, T, d1, d2);
  if (bIsCall) return T * K * std::exp(-r * T) * NormalCdf(d2);
  return -T * K * std::exp(-r * T) * NormalCdf(-d2);
}

T_BinomialValues BinomialValues(const T_BinomialParam& p) {
  T_BinomialValues out;
  const int N = p.m_iSteps;
  if (N <= 0 || p.m_iExercise < 0 || p.m_iExercise > 1) return out;
  const double dt = p.m_dYears / N;
  const double u = std::exp(p.m_dVolatility * std::sqrt(dt)), d = 1 / u;
  const double growth = std::exp((p.m_dRate - p.m_dYield) * dt), disc = std::exp(-p.m_dRate * dt);
  const double pu = (growth - d) / (u - d);
  std::vector<double> price(N + 1), value(N + 1);
  price[0] = p.m_dSpot * IntPow(u, N);
  for (int i = 1; i <= N; ++i) price[i] = price[i - 1] / u * d;
  for (int i = 0; i <= N; ++i) value[i] = Payoff(price[i], p.m_dStrike, p.m_iPayoff);
  for (int step = N - 1; step >= 0; --step)
    for (int j = 0; j <= step; ++j) {
      price[j] = price[j] / u;
      const double cont = (pu * value[j] + (1 - pu) * value[j + 1]) * disc;
      value[j] = p.m_iExercise == 0 ? cont : std::max(cont, Payoff(price[j], p.m_dStrike, p.m_iPayoff));
      if (step <= 2) out.m_aValues[j][step] = value[j];
    }
  return out;
}

double BinomialPrice(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise) {
  if (TreeDegenerate(S, K, sigma, T, steps)) return 0;
  return BinomialValues(Param(S, K, r, q, sigma, T, steps, payoff, exercise)).m_aValues[0][0];
}

double BinomialDelta(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise) {
  if (TreeDegenerate(S, K, sigma, T, steps)) return 0;
  const T_BinomialParam p = Param(S, K, r, q, sigma, T, steps, payoff, exercise);
  const T_BinomialValues v = BinomialValues(p);
  const double ds = NodePrice(p, 0, 1) - NodePrice(p, 1, 1);
  if (Small(ds)) return 0;
  return (v.m_aValues[0][1] - v.m_aValues[1][1]) / ds;
}

double BinomialGamma(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise) {
  if (TreeDegenerate(S, K, sigma, T, steps)) return 0;
  const T_BinomialParam p = Param(S, K, r, q, sigma, T, steps, payoff, exercise);
  const T_BinomialValues v = BinomialValues(p);
  const double su = NodePrice(p, 0, 2), sm = NodePrice(p, 1, 2), sd = NodePrice(p, 2, 2);
  if (Small(su - sm) || Small(sm - sd) || Small(su - sd)) return 0;
  const double up = (v.m_aValues[0][2] - v.m_aValues[1][2]) / (su - sm);
  const double down = (v.m_aValues[1][2] - v.m_aValues[2][2]) / (sm - sd);
  return (up - down) * 2 / (su - sd);
}

double BinomialTheta(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise) {
  if (TreeDegenerate(S, K, sigma, T, steps)) return 0;
  const T_BinomialValues v = BinomialValues(Param(S, K, r, q, sigma, T, steps, payoff, exercise));
  return (v.m_aValues[1][2] - v.m_aValues[0][0]) / (2 * (T / steps));
}

double BinomialVega(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise) {
  if (TreeDegenerate(S, K, sigma, T, steps)) return 0;
  const double up = sigma + 0.01;
  return (BinomialPrice(S, K, r, q, up, T, steps, payoff, exercise) -
          BinomialPrice(S, K, r, q, sigma, T, steps, payoff, exercise)) /
         (up - sigma);
}

double BinomialRho(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise) {
  if (TreeDegenerate(S, K, sigma, T, steps)) return 0;
  const double up = r + static_cast<double>(0.01f);
  return (BinomialPrice(S, K, up, q, sigma, T, steps, payoff, exercise) -
          BinomialPrice(S, K, r, q, sigma, T, steps, payoff, exercise)) /
         (up - r);
}

namespace {

template <class Price>
double Bisect(double target, double low, double high, double tolerance, Price price) {
  double mid = (low + high) * 0.5;
  double v = price(mid);
  for (;;) {
    if (target > v) low = mid;
    if (target < v) high = mid;
    mid = (low + high) * 0.5;
    v = price(mid);
    if (std::fabs(high - low) <= kTiny) break;
    if (std::fabs(v - target) <= tolerance) break;
  }
  return static_cast<float>(mid);
}

}  // namespace

double SolveImpliedVolatilityBinomial(double target, double low, double high, double tolerance, T_BinomialParam p) {
  return Bisect(target, low, high, tolerance, [&](double sigma) {
    return BinomialPrice(p.m_dSpot, p.m_dStrike, p.m_dRate, p.m_dYield, sigma, p.m_dYears, p.m_iSteps, p.m_iPayoff,
                         p.m_iExercise);
  });
}

double SolveImpliedVolatilityBlackScholes(double target, double low, double high, double tolerance,
                                          const T_BlackScholesParam& p) {
  return Bisect(target, low, high, tolerance, [&](double sigma) {
    return p.m_bIsCall ? BlackScholesCallPrice(p.m_dSpot, p.m_dStrike, p.m_dRate, p.m_dYield, sigma, p.m_dYears)
                       : BlackScholesPutPrice(p.m_dSpot, p.m_dStrike, p.m_dRate, p.m_dYield, sigma, p.m_dYears);
  });
}

int YearsToExpiry(int32_t iExpiryDate, int32_t iToday, float& fYears) {
  long e = 0, t = 0;
  int days = 0;
  if (DayNumber(iExpiryDate, e) && DayNumber(iToday, t)) days = static_cast<int>(e - t) + 1;
  fYears = static_cast<float>(days) / 365.f;
  return days;
}

// ---- the process ----

COptionsFormulasProcess::COptionsFormulasProcess(bool bUseBinomial, double S, double K, double r, double q,
                                                 double sigma, int32_t iExpiryDate, int32_t iSteps, bool bIsCall,
                                                 int32_t iToday)
    : m_iSteps(iSteps),
      m_fSpot(static_cast<float>(S)),
      m_fDividendYield(static_cast<float>(q)),
      m_fRiskFreeRate(static_cast<float>(r)),
      m_fVolatility(static_cast<float>(sigma)),
      m_fStrike(static_cast<float>(K)),
      m_bIsCall(bIsCall),
      m_bUseBinomial(bUseBinomial),
      m_apfnClosedForm{BlackScholesDelta, ClosedGamma, ClosedVega, BlackScholesTheta, BlackScholesRho} {
  YearsToExpiry(iExpiryDate, iToday, m_fYears);
}

double COptionsFormulasProcess::Ask(int iWhich) const {
  const double S = m_fSpot, K = m_fStrike, r = m_fRiskFreeRate, q = m_fDividendYield, sigma = m_fVolatility,
               T = m_fYears;
  if (!m_bUseBinomial) return m_apfnClosedForm[iWhich](S, K, r, q, sigma, T, m_bIsCall);
  const int payoff = m_bIsCall ? 0 : 1;
  switch (iWhich) {
    case 0: return BinomialDelta(S, K, r, q, sigma, T, m_iSteps, payoff, 1);
    case 1: return BinomialGamma(S, K, r, q, sigma, T, m_iSteps, payoff, 1);
    case 2: return BinomialVega(S, K, r, q, sigma, T, m_iSteps, payoff, 1);
    case 3: return BinomialTheta(S, K, r, q, sigma, T, m_iSteps, payoff, 1);
    default: return BinomialRho(S, K, r, q, sigma, T, m_iSteps, payoff, 1);
  }
}

float COptionsFormulasProcess::GetDelta() const { return static_cast<float>(Ask(0)); }
float COptionsFormulasProcess::GetGamma() const { return static_cast<float>(Ask(1)); }
float COptionsFormulasProcess::GetVega() const { return static_cast<float>(Ask(2)); }
float COptionsFormulasProcess::GetTheta() const { return static_cast<float>(Ask(3)); }
float COptionsFormulasProcess::GetRho() const { return static_cast<float>(Ask(4)); }

float COptionsFormulasProcess::GetImpliedVolatility(double price) const {
  const double T = m_fYears, S = m_fSpot, K = m_fStrike;
  if (T <= kTiny || Small(S) || Small(K) || Small(price)) return 0.f;
  const double tolerance = static_cast<double>(0.0001f);
  if (m_bUseBinomial)
    return static_cast<float>(SolveImpliedVolatilityBinomial(
        price, 0, 1, tolerance, Param(S, K, m_fRiskFreeRate, m_fDividendYield, m_fVolatility, T, m_iSteps, m_bIsCall ? 0 : 1, 1)));
  T_BlackScholesParam p;
  p.m_dRate = m_fRiskFreeRate, p.m_dYield = m_fDividendYield, p.m_dYears = T, p.m_dSpot = S, p.m_dStrike = K;
  p.m_bIsCall = m_bIsCall ? 1 : 0;
  return static_cast<float>(SolveImpliedVolatilityBlackScholes(price, 0, 1, tolerance, p));
}

}  // namespace optionsFormulasProcess
