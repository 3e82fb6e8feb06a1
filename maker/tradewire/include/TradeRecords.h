// Answer and request records of the trade client. Texts are CString; the
// field order is binding, the offsets of the old 32-bit layout are not kept.
#pragma once

#include <cstdint>
#include <vector>

#include "afxbase.h"

struct T_TradeResult {
  int32_t code = 0;  // 0 ok; as a server notice, -1 = connection lost
  CString text;
  void Reset() { *this = T_TradeResult(); }
};

struct T_TradeLoginAnswer {
  int32_t sessionId = 0;  // accepted only when above 0
  CString account;
  CString reserved1, reserved2, reserved3;
  CString sessionText1;
  CString sessionText2;
  int32_t answerValue = 0;
  CString quotePush = u"0";
  CString answerText;
  void Reset() { *this = T_TradeLoginAnswer(); }
};

struct T_TradeStatusInfo {
  int32_t value1 = 0;
  CString text1;
  int32_t value2 = 0;
  CString text2;
  int32_t value3 = 0;
  CString text3;
  void Reset() { *this = T_TradeStatusInfo(); }
};

struct T_TradeAccountInfo {
  CString reserved1;
  double openingEquity = 0;
  double reserved2 = 0, reserved3 = 0;
  double dayInOut = 0;
  double reserved4 = 0, reserved5 = 0;
  double availableBase = 0;
  double dayFee = 0;
  double occupiedMargin = 0;
  double prevDeferralFee = 0;
  double frozenMargin = 0;
  double frozenFee = 0;
  CString accountName;
  double reserved6 = 0;
  CString accountStatus;
  double reserved7 = 0;
  double dayClosedProfit = 0;
  CString counterpartId;
  void Reset() { *this = T_TradeAccountInfo(); }
};

struct T_TradePositionDetail {
  CString commodityCode;
  CString direction;  // "B" or "S"
  int32_t quantity = 0;
  int32_t reserved1 = 0;
  double openPrice = 0;
  double openPriceAlt = 0;
  double holdPriceAlt = 0;
  double reserved2 = 0;
  double occupiedMargin = 0;
  double holdPrice = 0;
  int32_t reserved3 = 0;
  CString positionId;
  double stopLossPrice = 0;
  double takeProfitPrice = 0;
  CString openTime;
  CString takeProfitOrderId;
  CString stopLossOrderId;
};

struct T_TradePositionSummary {
  CString commodityCode;
  CString direction;
  int32_t quantity = 0;
  int32_t reserved1 = 0;
  double reserved2 = 0, reserved3 = 0;
  double occupiedMargin = 0;
  double averagePrice = 0;
  int32_t reserved4 = 0;
  CString reserved5;
  double reserved6 = 0, reserved7 = 0;
  CString reserved8, reserved9, reserved10;
  int32_t reserved11 = 0;
};

struct T_TradeLimitOrder {
  CString commodityCode;
  CString orderId;
  CString direction;  // any of B, S, C, D, E, F
  CString reserved1, reserved2;
  double orderPrice = 0;
  int32_t quantity = 0;
  int32_t reserved3 = 0, reserved4 = 0, reserved5 = 0;
  double stopLossPrice = 0;
  double takeProfitPrice = 0;
  double frozenMargin = 0;
  double frozenFee = 0;
  CString reserved6, reserved7;
  int32_t reserved8 = 0;
};

struct T_TradeClosedOrder {
  CString commodityCode;
  CString openPositionId;
  CString closeOrderId;
  CString closeTime;
  CString direction;
  CString reserved1;
  double closePriceAlt = 0;
  int32_t quantity = 0;
  double profit = 0;
  double fee = 0;
  CString reserved2, reserved3;
  double reserved4 = 0;
  double closePrice = 0;
};

struct T_TradeCommodity {
  CString commodityCode;
  CString unitText;  // quantity of one lot, decimal text
  double tickSize = 0;
  CString commodityName;
  int32_t marginAlgorithm = 0;  // 1 by ratio, 2 by quantity
  double marginRatio = 0;
  int32_t feeAlgorithm = 0;  // 1 by ratio, 2 by quantity
  double feeRatio = 0;
  int32_t feeCollection = 0;  // 1 open, 2 close, 3 both, 4 both but not within the day
  int32_t deferralAlgorithm = 0;
  CString reserved1;
  int16_t status = 0;
  int32_t maxLotsPerOrder = 0;
  int32_t minLotsPerOrder = 0;
  int32_t maxHolding = 0;
  CString reserved2, reserved3;
  double reserved4 = 0;
  double buySpread = 0;   // ticks
  double sellSpread = 0;  // ticks
  double stopDistance1 = 0;
  double stopDistance2 = 0;
  double limitOffsetBuy = 0;
  double limitOffsetSell = 0;
  double reserved5 = 0, reserved6 = 0;
  double defaultSpread = 0;
  double reserved7 = 0;
  CString unitTextAlt;
  double fallbackLast = 0;
  double fallbackBuy = 0;
  double fallbackSell = 0;
  double reserved8 = 0, reserved9 = 0;
  CString stopRule;
  CString priceMode;  // "1": both sides from the last price
};

struct T_TradeQuote {
  CString commodityCode;
  double highPrice = 0;
  double lowPrice = 0;
  double lastPrice = 0;
  double buyPrice = 0;   // ask
  double sellPrice = 0;  // bid
  CString reserved1;
};

struct T_TradeCounterpartId {
  CString counterpartId;
  CString reserved1;
};

struct T_TradeLoginReq {
  CString account;
  CString password;  // sent with the log-in only, never logged
  CString text3, text4;
};

struct T_TradeAccountReq {
  CString account, sessionText1, sessionText2;
  int32_t value = 0;
};

struct T_TradeCommodityReq {
  CString account, sessionText1, sessionText2, counterpartId, codeFilter;
};

struct T_TradeCounterpartReq {
  CString account, sessionText1, sessionText2, counterpartId;
};
using T_TradeClosedOrderReq = T_TradeCounterpartReq;

struct T_TradePositionReq {
  CString account;
  CString filter = u"0";
  int32_t value1 = 0, value2 = 0;
  CString sessionText1, sessionText2, counterpartId;
};
using T_TradeOrderListReq = T_TradePositionReq;

struct T_TradePositionSummaryReq : T_TradePositionReq {
  int32_t value3 = 0;
};

struct T_TradeQuoteReq {
  CString account, filter, sessionText1, sessionText2, counterpartId;
};

struct T_TradeCancelLimitReq {
  CString account, orderId, sessionText1, sessionText2, counterpartId;
};

struct T_TradeCancelStopReq {
  CString account;
  CString positionId;
  CString stopKind;  // "1" stop-loss, "2" take-profit, "3" both
  CString commodityCode;
  CString stopOrderId;
  CString sessionText1, sessionText2, counterpartId;
};

struct T_TradeChangePwdReq {
  CString account;
  CString passwordKind = u"0";
  CString oldPassword;  // never logged
  CString newPassword;
  CString sessionText1, sessionText2, counterpartId;
};

struct T_TradeStopOrderRequest {
  CString account;
  CString positionId;
  double stopLossPrice = 0;
  double takeProfitPrice = 0;
  CString direction;
  CString commodityCode;
  double price = 0;
  CString orderKind;
  CString sessionText1, sessionText2, counterpartId;
};

struct T_TradeOpenOrderRequest {
  CString account;
  CString commodityCode;
  CString price;  // as shown
  int32_t lots = 0;
  CString orderCode;  // B, S, C, D, E or F
  CString kindText1;
  CString kindText2;  // "0" open, "2" close
  CString limitFlag;  // "0" market, "1" limit
  double stopLossPrice = 0;
  double takeProfitPrice = 0;
  double spreadPoints = 0;
  double priceValue = 0;
  CString closePositionId;
  CString counterpartTraderId;
  CString sessionText1, sessionText2;
  CString counterpartId;
  int32_t reverseLots = 0;
};
