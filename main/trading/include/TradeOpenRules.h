// The numeric rules of the open-position page: prices from the commodity and
// the quotes, decimals, lot and spread limits, spin steps, stop bounds, margin,
// the largest lot count the margin allows, the checks before an order and the
// order code. The page owns the controls; the rules read and write the texts
// of its fields through T_TradeOpenFields. UI thread only.
#pragma once

#include <vector>

#include "AfxString.h"
#include "TradeRecords.h"

// Texts of the page's fields and captions, by control.
struct T_TradeOpenFields {
  CString lots;                          // 1227
  CString spread;                        // 1249
  CString price;                         // 1236
  CString stopLoss, stopLossBound;       // 1240, 1241
  CString takeProfit, takeProfitBound;   // 1242, 1243
  CString stopLossSign, takeProfitSign;  // 1332, 1333
  CString buyButton, sellButton;         // 1251, 1252 (market kind)
  CString buyToggle, sellToggle;         // 1231, 1232 (limit kind)
  CString marketMarginLine;              // 1335
  CString limitMarginLine;               // 1331
  CString tipLine;
};

class CTradeOpenRules {
 public:
  // Default fee coefficient of the maximum-lot estimate.
  static constexpr double kDefaultFeeRate = 0.0005;

  static int GetPriceDecimals(double fValue);
  // Float2String of a single-precision copy at the decimals.
  static CString FormatPrice(double fValue, int iDecimals, bool bZeroAsDash);

  void RefreshPrices(bool bForce);
  void ResetLots();
  void UpdateStopBounds();
  void UpdateMargin();
  int CalcMaxLots() const;
  // The checks before an order; false with the first failing check's message.
  bool ValidateOrder(CString& StrMessage) const;
  // The code the order request carries; false (with the tip's text) when a
  // simulated limit price fits neither kind.
  bool GetOrderCode(CString& StrCode, CString& StrMessage) const;
  // The price text sent with the order.
  CString GetOrderPriceText() const;
  // Maximum lots of the simulated mode (step 8 of the refresh).
  void RecalcMaxLots();

  // Spin steps: bUp raises the value (a negative position change).
  void StepLots(bool bUp);
  void StepSpread(bool bUp);
  void StepPrice(bool bUp);
  void StepStopLoss(bool bUp);
  void StepTakeProfit(bool bUp);

  bool IsSimulated() const { return m_iMode == 1; }
  const T_TradeCommodity* SelectedCommodity() const;
  const T_TradeQuote* SelectedQuote() const;

  // ---- inputs ----
  int m_iMode = 0;
  CString m_StrQuotePush;
  bool m_bQuoteConnected = true;  // the main frame's connection to the quote servers
  std::string m_StrCode;          // UTF-8 code of the selected commodity; empty: none
  std::vector<T_TradeCommodity> m_aCommodities;
  std::vector<T_TradeQuote> m_aQuotes;
  T_TradeOpenFields m_fields;

  // ---- state ----
  int orderKind = 0;  // 0 market, 1 limit
  int direction = 1;  // 1 buy, 2 sell
  int allowSpread = 0, stopLossOn = 0, takeProfitOn = 0;
  int minLots = 0, maxLots = 0, commodityMaxLots = 0;
  int spreadMin = 0, spreadMax = 100;
  int presetSpread = 50;
  double tick = 0;
  int priceDecimals = 0;
  CString buyPriceText, sellPriceText;
  double orderPrice = 0;
  double stopLossPrice = 0, takeProfitPrice = 0;
  int stopRuleReversed = 0;
  double availableMargin = 0;
  double marketMargin = 0, limitMargin = 0;
  // The selected commodity was in the last list; when it is not, the values
  // are kept and orders are refused.
  bool m_bCommodityFound = false;

 private:
  double UnitOf(const T_TradeCommodity& c) const;
  double MarginPrice() const;
};

// atoi and atof on the UTF-8 form of a text (anything else reads as 0).
int TradeTextToInt(const CString& StrText);
double TradeTextToDouble(const CString& StrText);
// Commodity codes compared in UTF-8, ignoring letter case.
bool TradeSameCodeNoCase(const std::string& a, const CString& b);
