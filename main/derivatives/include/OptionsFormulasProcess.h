// Option values and sensitivities: Black-Scholes-Merton with a continuous
// dividend yield (European exercise) and a Cox-Ross-Rubinstein tree
// (American exercise), with implied volatility found by bisection.
// Pure computation on the caller's thread; degenerate inputs give 0.
#pragma once

#include <cstdint>
#include <memory>

namespace optionsFormulasProcess {

// Inputs of one tree: payoff 0 call, 1 put (other: payoff 0); exercise
// 0 European, 1 American (other: value 0).
struct T_BinomialParam {
  double m_dSpot = 0, m_dStrike = 0, m_dRate = 0, m_dYield = 0, m_dVolatility = 0, m_dYears = 0;
  int32_t m_iSteps = 0;
  int32_t m_iPayoff = 0;
  int32_t m_iExercise = 0;
};

struct T_BlackScholesParam {
  double m_dRate = 0, m_dYield = 0, m_dYears = 0, m_dSpot = 0, m_dStrike = 0;
  int32_t m_bIsCall = 1;
};

// The option values of the tree's first three levels: [node j][step].
struct T_BinomialValues {
  double m_aValues[3][3] = {};
};

double NormalDensity(double x);
double NormalCdf(double x);

double BlackScholesCallPrice(double S, double K, double r, double q, double sigma, double T);
double BlackScholesPutPrice(double S, double K, double r, double q, double sigma, double T);
double BlackScholesDelta(double S, double K, double r, double q, double sigma, double T, bool bIsCall);
double BlackScholesGamma(double S, double K, double r, double q, double sigma, double T);
double BlackScholesVega(double S, double K, double r, double q, double sigma, double T);
double BlackScholesTheta(double S, double K, double r, double q, double sigma, double T, bool bIsCall);
double BlackScholesRho(double S, double K, double r, double q, double sigma, double T, bool bIsCall);

T_BinomialValues BinomialValues(const T_BinomialParam& p);
double BinomialPrice(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise);
double BinomialDelta(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise);
double BinomialGamma(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise);
double BinomialTheta(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise);
double BinomialVega(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise);
double BinomialRho(double S, double K, double r, double q, double sigma, double T, int steps, int payoff, int exercise);

double SolveImpliedVolatilityBinomial(double target, double low, double high, double tolerance, T_BinomialParam p);
double SolveImpliedVolatilityBlackScholes(double target, double low, double high, double tolerance,
                                          const T_BlackScholesParam& p);

// Whole calendar days from today (yyyymmdd, the server's date) to the expiry
// date, counting the expiry day: 1 for an option expiring today, 2 tomorrow,
// 0 or less once expired. Years = days / 365. A date that is not a calendar
// date gives 0 days.
int YearsToExpiry(int32_t iExpiryDate, int32_t iToday, float& fYears);

class COptionsFormulasProcess {
 public:
  // Inputs arrive as doubles and are kept in single precision; the expiry
  // date and today's date are yyyymmdd.
  COptionsFormulasProcess(bool bUseBinomial, double S, double K, double r, double q, double sigma, int32_t iExpiryDate,
                          int32_t iSteps, bool bIsCall, int32_t iToday);

  float GetDelta() const;
  float GetGamma() const;
  float GetVega() const;
  float GetTheta() const;
  float GetRho() const;
  float GetImpliedVolatility(double price) const;

  float GetYears() const { return m_fYears; }

 private:
  using ClosedForm = double (*)(double, double, double, double, double, double, bool);
  double Ask(int iWhich) const;

  int32_t m_iSteps;
  float m_fSpot;
  float m_fDividendYield;
  float m_fRiskFreeRate;
  float m_fVolatility;
  float m_fStrike;
  float m_fYears = 0.f;
  bool m_bIsCall;
  bool m_bUseBinomial;
  ClosedForm m_apfnClosedForm[5];
};

using COptionsFormulasProcessPtr = std::shared_ptr<COptionsFormulasProcess>;

}  // namespace optionsFormulasProcess
