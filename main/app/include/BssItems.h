// The 74 fields a custom stock-selection condition can name: quote figures,
// indicator values the quote server computes for bar selection, and finance
// figures. Read by position; users build their own map by id.
#pragma once

#include "AfxString.h"

// Where a field's value is stored; the calculator reads it from there.
enum E_BssSource : int32_t {
  EBSNone = 0,   // computed, or no value
  EBSIndicator,  // the bar-selection value at m_iIndicator
  EBSQuoteNew,
  EBSQuoteOpen,
  EBSQuoteHigh,
  EBSQuoteLow,
  EBSQuotePrevClose,
  EBSQuoteVolume,
  EBSQuoteAmount,
  EBSQuoteVolumeRatio,
  EBSQuoteBuyPrice1,
  EBSQuoteSellPrice1,
  EBSQuoteSettle,
  EBSQuoteHold,
  EBSFinance52WeekHigh,
  EBSFinance52WeekLow,
  EBSFinanceConversionRatio,
  EBSFinanceLeverage,
  EBSFinanceOutstanding,
  EBSFinanceOutstandingPercent,
  EBSFinancePE,
  EBSFinanceMarketValue,
  EBSFinanceDividendYield,
  EBSFinanceTotalShares,
  EBSFinanceTotalAssets,
  EBSFinanceReturnOnAssets,
  EBSFinancePayoutRatio,
  EBSFinanceCostToIncome,
  EBSFinanceNetAssetsPerShare,
  EBSFinancePriceToAssets,
  EBSFinancePriceToCash,
  EBSFinancePriceToLiabilities,
  EBSFinanceCurrentRatio,
};

struct T_BssItem {
  int32_t m_iId;
  CString m_StrName;
  E_BssSource m_eSource;
  int32_t m_iIndicator;  // EBSIndicator: the value's position (the bit's); else -1
  int32_t m_iKind;       // 0 quote, 1 indicator, 2 finance
  int32_t m_bCross;      // the crossing operators may be used
  uint32_t m_uiBit;      // kind 1: the bit in the bar-selection request mask
  CString m_StrUnit;
};

enum { KBssItemCount = 74 };
extern T_BssItem g_aBssItems[KBssItemCount];

// Ids the calculator computes whatever the row says (35, 36, 38, 39, 42, 45,
// 46, 52, 56).
bool IsBssComputedId(int iId);
