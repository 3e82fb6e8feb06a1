// Where a Hong Kong company's finance record keeps the figures the finance
// data panel shows: texts in slots 0 (currency code), 2 (latest results), 3
// (fiscal year) and 4 (index membership), the reporting unit in slot 1, the
// figures in the slots below. Shared slots (total shares, earnings, dividend,
// net assets per share, year high/low, market value, dividend yield) are the
// ones the other Hong Kong panels read.
#pragma once

#include "FinanceData.h"

namespace hkfinance {

enum E_Slot {
  // price and market figures
  ETotalShares = 8, EEarningsPerShare = 14, ENetAssetsPerShare = 16, EDividendPerShare = 20, EYearHigh = 21,
  EYearLow = 22, EEarningsGrowth = 23, EWeek52Change = 24, EIndexWeight = 25, EIndexChangePerStep = 26,
  EPriceToNetAssets = 27, EPriceToCash = 28, EPriceToLiabilities = 29, ERelativeToHsi = 30, EAverageTurnover = 31,
  EAverageVolume = 32, EMarketValue = 60, EDividendYield = 65,
  // per-share figures and ratios of a company
  ECashFlowPerShare = 33, ELiabilitiesPerShare = 34, ECashPerShare = 35, ECurrentRatio = 36, EQuickRatio = 37,
  ELongDebtToEquity = 38, ETotalDebtToEquity = 39, ETotalDebtToCapital = 40, ENetDebtToEquity = 41,
  EReturnOnEquity = 42, EReturnOnAssets = 43, EOperatingMargin = 44, EProfitMargin = 45, EInventoryToTurnover = 46,
  EPayoutRatio = 47, EHighPe = 48, ELowPe = 49, EHighYield = 50, ELowYield = 51,
  // ratios of a bank
  ECapitalAdequacy = 52, ECostToIncome = 53, ELoanGrowth = 54, EDepositGrowth = 55, ELiquidToDeposits = 56,
  ELoansToDeposits = 57, ELoansToEquity = 58, ELoansToAssets = 59, EDepositsToEquity = 70, EDepositsToAssets = 71,
  EReturnOnLoans = 72, EReturnOnDeposits = 73,
  // statement amounts, in the currency's units (divided by the reporting unit when shown)
  ETurnover = 74, EOperatingProfit = 75, EExceptionalItems = 76, EProfitBeforeTax = 77, ETaxation = 78,
  EProfitAttributable = 79, EDepreciation = 80, ELoanInterest = 81, EInterestCapitalised = 82, EFixedAssets = 83,
  EInvestments = 84, ECurrentAssets = 85, ECashAndBank = 86, EInventories = 87, ETotalAssets = 88,
  ECurrentLiabilities = 89, EShortTermDebt = 90, ELongTermDebt = 91, EShareholdersEquity = 92,
  // a bank's statement amounts
  ENetInterestIncome = 93, EOtherOperatingIncome = 94, EOperatingExpenses = 95, EBadDebtProvisions = 96,
  EAssetDisposals = 97, ELoans = 98, ECashAndShortFunds = 99, EOtherCurrentAssets = 100, EDeposits = 101,
  EOtherCurrentLiabilities = 102,
};

inline float Value(const CFinanceDataNew& f, E_Slot slot) { return f.GetSlotFloat(slot); }
inline float Unit(const CFinanceDataNew& f) { return f.m_fSlot1; }
inline CString CurrencyCode(const CFinanceDataNew& f) { return f.m_StrSlot0; }
inline CString LatestResults(const CFinanceDataNew& f) { return f.m_StrSlot2; }
inline CString FiscalYear(const CFinanceDataNew& f) { return f.m_StrSlot3; }
inline CString IndexConstituent(const CFinanceDataNew& f) { return f.m_StrSlot4; }

}  // namespace hkfinance
