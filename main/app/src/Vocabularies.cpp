#include "Vocabularies.h"

// clang-format off
const T_ChooseStockPeriod g_aChooseStockPeriods[KChooseStockPeriodCount] = {
  {0, u"1分钟", u"dlgchoosestock_47_0"}, {1, u"日线", u"dlgchoosestock_48_0"},
  {2, u"5分钟", u"dlgchoosestock_49_0"}, {3, u"15分钟", u"dlgchoosestock_50_0"},
  {4, u"30分钟", u"dlgchoosestock_51_0"}, {5, u"60分钟", u"dlgchoosestock_52_0"},
  {8, u"周线", u"dlgchoosestock_55_0"}, {9, u"月线", u"dlgchoosestock_56_0"},
  {10, u"季线", u"dlgchoosestock_57_0"}, {11, u"年线", u"dlgchoosestock_58_0"},
};

const char16_t* const g_aMarketClassNames[KMarketClassNameCount] = {
  u"上证指数", u"上证基金", u"上证国债", u"上证债券", u"上证基金", u"上证其他",
  u"深证指数", u"深证基金", u"深证国债", u"深证债券", u"深证基金", u"深证其他",
};

const T_FieldUnit g_aFinanceFieldUnits[KFinanceFieldCount] = {
  {76, u"万股"}, {77, u"万股"}, {78, u"万元"}, {79, u"万元"}, {80, u"元"}, {81, u"万元"},
  {82, u"元"}, {83, u"元"}, {84, u"元"}, {85, u"元"}, {86, u""},
};
const T_FieldUnit g_aQuoteFieldUnits[KQuoteFieldCount] = {
  {6, u"元"}, {5, u"元"}, {8, u"元"}, {9, u"元"}, {3, u"元"}, {11, u"手"}, {12, u"元"}, {15, u"%"}, {16, u"%"}, {17, u""},
};
const T_IndexCondition g_aIndexConditions[KIndexConditionCount] = {
  {u"KDJ中的J值", 1000}, {u"RSI指标值", 1001}, {u"DMI中的ADX值", 1002},
};

const char16_t* const g_aTradeSignalNames[KTradeSignalCount] = {u"ENTERLONG", u"EXITLONG", u"ENTERSHORT", u"EXITSHORT"};
const char16_t* const g_aRatingWords[KRatingWordCount] = {u"买入", u"卖出", u"持有", u"观望"};
// clang-format on

int GetChooseStockPeriodPos(int iStored) { return iStored >= 1 && iStored <= 9 ? iStored : 1; }

bool IsMarketClassName(const CString& StrName) {
  for (const char16_t* name : g_aMarketClassNames)
    if (StrName.CompareNoCase(name) == 0) return true;
  return false;
}

CString GetTradeFormulaTemplate() {
  CString text;
  for (int i = 0; i < KTradeSignalCount; ++i) {
    if (i > 0) text += u"\n";
    text += g_aTradeSignalNames[i];
    text += u": ;";
  }
  return text;
}

int FindTradeSignal(const CString& StrName) {
  for (int i = 0; i < KTradeSignalCount; ++i)
    if (StrName.CompareNoCase(g_aTradeSignalNames[i]) == 0) return i;
  return -1;
}

CString GetRatingWord(int iRating) {
  return iRating >= 0 && iRating < KRatingWordCount ? CString(g_aRatingWords[iRating]) : CString();
}
