/*
 * Turns the codes and numbers of trading data into Chinese display texts, without any state.
 * Values that are not known mostly give a dash, but the simulated mode has defaults for fees and
 * margin, and an unknown commodity status reads as delisted.
 */
#include "TradeTexts.h"

#include "TradeInterfaces.h"

CString GetDirectionText(const CString& StrCode, int iMode) {
  if (StrCode == u"B") return u"买入";
  if (StrCode == u"S") return u"卖出";
  // The letters C to F count in the simulated mode alone: "E" reads as a buy there and as a dash
  // in real trading.
  if (iMode != kTradeModeSimulated) return u"-";
  if (StrCode == u"C" || StrCode == u"E") return u"买入";
  if (StrCode == u"D" || StrCode == u"F") return u"卖出";
  return u"-";
}

CString GetAccountStatusText(const CString& StrCode) {
  static const char16_t* const kTexts[] = {u"正常", u"未激活", u"冻结", u"终止", u"已创建"};
  // Accepts exactly one character from 0 to 4: "2" gives the third text, while "5" and "02" give a
  // dash.
  for (int i = 0; i < 5; ++i)
    if (StrCode.GetLength() == 1 && StrCode[0] == u'0' + i) return kTexts[i];
  return u"-";
}

CString GetCommodityStatusText(int16_t iStatus) {
  if (iStatus == 0) return u"编辑中";
  if (iStatus == 1) return u"上市";
  return u"退市";
}

CString GetFeeAlgorithmText(int iValue, int iMode) {
  if (iValue == 1) return u"按比例";
  if (iValue == 2) return u"按数量";
  return iMode == kTradeModeSimulated ? u"按比例" : u"-";
}

CString GetMarginAlgorithmText(int iValue, int iMode) { return GetFeeAlgorithmText(iValue, iMode); }

// Takes no mode, so unlike the fee text an unknown value stays a dash in simulated trading too.
CString GetDeferralAlgorithmText(int iValue) {
  if (iValue == 1) return u"按比例";
  if (iValue == 2) return u"按数量";
  return u"-";
}

CString GetFeeCollectionText(int iValue, int iMode) {
  switch (iValue) {
    case 1: return u"单边建仓";
    case 2: return u"单边平仓";
    case 3: return u"双边建平";
    case 4: return u"隔夜建平";
    default: return iMode == kTradeModeSimulated ? u"双边建平" : u"-";
  }
}
