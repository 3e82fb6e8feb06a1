#include "BssItems.h"

namespace {
T_BssItem Ind(int id, const char16_t* name, int pos, uint32_t bit) {
  return {id, name, EBSIndicator, pos, 1, 1, bit, u""};
}
T_BssItem Quote(int id, const char16_t* name, const char16_t* unit, int cross, E_BssSource src) {
  return {id, name, src, -1, 0, cross, 0, unit};
}
T_BssItem Fin(int id, const char16_t* name, const char16_t* unit, E_BssSource src) {
  return {id, name, src, -1, 2, 0, 0, unit};
}
}  // namespace

// clang-format off
T_BssItem g_aBssItems[KBssItemCount] = {
  Ind(2, u"MA5", 0, 0x1), Ind(3, u"MA10", 1, 0x2), Ind(4, u"MA20", 2, 0x4), Ind(5, u"MA60", 3, 0x8),
  Ind(6, u"SMA5", 4, 0x10), Ind(7, u"SMA10", 5, 0x20), Ind(8, u"SMA20", 6, 0x40), Ind(9, u"SMA60", 7, 0x80),
  Ind(10, u"EMA50", 8, 0x100), Ind(11, u"EMA100", 9, 0x200), Ind(12, u"EMA250", 10, 0x400),
  Ind(13, u"WMA50", 11, 0x800), Ind(14, u"WMA100", 12, 0x1000), Ind(15, u"WMA250", 13, 0x2000),
  Ind(16, u"MACD", 14, 0x4000), Ind(17, u"K9", 15, 0x8000), Ind(18, u"D3", 16, 0x10000),
  Ind(19, u"RSI6", 17, 0x20000), Ind(20, u"RSI9", 18, 0x40000), Ind(21, u"RSI12", 19, 0x80000),
  Ind(22, u"RSI14", 20, 0x100000), Ind(23, u"MTM6", 21, 0x200000), Ind(24, u"MTM12", 22, 0x400000),
  Ind(25, u"BIAS6", 23, 0x800000), Ind(26, u"BIAS12", 24, 0x1000000), Ind(27, u"BIAS24", 25, 0x2000000),
  Ind(45, u"月高", 26, 0x40000000), Ind(46, u"月低", 27, 0x8000000),
  Quote(28, u"最新", u"元", 1, EBSQuoteNew),
  Quote(29, u"开盘", u"元", 1, EBSQuoteOpen),
  Quote(30, u"最高", u"元", 1, EBSQuoteHigh),
  Quote(31, u"最低", u"元", 1, EBSQuoteLow),
  Quote(32, u"昨收", u"元", 1, EBSQuotePrevClose),
  Quote(33, u"成交量", u"手", 1, EBSQuoteVolume),
  Quote(34, u"金额", u"元", 1, EBSQuoteAmount),
  Quote(35, u"幅度%", u"%", 1, EBSNone),
  Quote(36, u"振幅%", u"%", 1, EBSNone),
  Quote(37, u"量比", u"%", 0, EBSQuoteVolumeRatio),
  Quote(38, u"委比", u"%", 0, EBSNone),
  Quote(39, u"委差", u"手", 0, EBSNone),
  Quote(40, u"买价", u"元", 0, EBSQuoteBuyPrice1),
  Quote(41, u"卖价", u"元", 0, EBSQuoteSellPrice1),
  Quote(42, u"涨跌", u"元", 0, EBSNone),
  Quote(50, u"结算价", u"元", 0, EBSQuoteSettle),
  Quote(51, u"未平仓", u"手", 0, EBSQuoteHold),
  Fin(47, u"52周高", u"元", EBSFinance52WeekHigh),
  Fin(48, u"52周低", u"元", EBSFinance52WeekLow),
  Fin(49, u"货币", u"", EBSNone),
  Quote(52, u"换股价", u"元", 0, EBSNone),
  Fin(53, u"兑换率", u"%", EBSFinanceConversionRatio),
  Fin(54, u"杠杆", u"", EBSFinanceLeverage),
  Fin(55, u"实际杠杆", u"", EBSNone),
  Fin(56, u"到期日", u"", EBSNone),
  Fin(57, u"收回价", u"元", EBSNone),
  Fin(58, u"街货量", u"%", EBSFinanceOutstanding),
  Fin(59, u"街货%", u"%", EBSFinanceOutstandingPercent),
  Fin(60, u"对冲值", u"%", EBSNone),
  Fin(61, u"对冲速率", u"%", EBSNone),
  Fin(62, u"时值损耗", u"", EBSNone),
  Fin(63, u"波幅敏感", u"", EBSNone),
  Fin(64, u"引申波幅", u"%", EBSNone),
  Fin(65, u"市盈率", u"%", EBSFinancePE),
  Fin(66, u"市值", u"元", EBSFinanceMarketValue),
  Fin(67, u"周息", u"", EBSFinanceDividendYield),
  Fin(68, u"总股本", u"", EBSFinanceTotalShares),
  Fin(69, u"总资产", u"元", EBSFinanceTotalAssets),
  Fin(70, u"总资产回报率", u"%", EBSFinanceReturnOnAssets),
  Fin(71, u"派息比率", u"%", EBSFinancePayoutRatio),
  Fin(72, u"成本/收入", u"%", EBSFinanceCostToIncome),
  Fin(73, u"每股净资产", u"%", EBSFinanceNetAssetsPerShare),
  Fin(74, u"股价/每股资产", u"%", EBSFinancePriceToAssets),
  Fin(75, u"股价/每股现金", u"%", EBSFinancePriceToCash),
  Fin(76, u"股价/每股负债", u"%", EBSFinancePriceToLiabilities),
  Fin(77, u"流动比率", u"%", EBSFinanceCurrentRatio),
};
// clang-format on

bool IsBssComputedId(int iId) {
  switch (iId) {
    case 35:
    case 36:
    case 38:
    case 39:
    case 42:
    case 45:
    case 46:
    case 52:
    case 56: return true;
    default: return false;
  }
}
