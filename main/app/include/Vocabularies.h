// Small fixed vocabularies of the selection dialogs, the formula editor and
// two views. Captions with a language key hold the default text: the
// language is chosen after these tables are built.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

struct T_ChooseStockPeriod {
  int32_t m_iPeriod;
  CString m_StrName;
  const char16_t* m_pszKey;
};
enum { KChooseStockPeriodCount = 10, KMarketClassNameCount = 12 };
extern const T_ChooseStockPeriod g_aChooseStockPeriods[KChooseStockPeriodCount];
// The position a stored one opens on: 1 .. 9 as stored, else 1 ("日线").
int GetChooseStockPeriodPos(int iStored);

extern const char16_t* const g_aMarketClassNames[KMarketClassNameCount];
// A block-menu entry the indicator selection tree leaves out.
bool IsMarketClassName(const CString& StrName);

struct T_FieldUnit {
  int32_t m_iHeaderId;
  CString m_StrUnit;
};
enum { KFinanceFieldCount = 11, KQuoteFieldCount = 10, KIndexConditionCount = 3 };
extern const T_FieldUnit g_aFinanceFieldUnits[KFinanceFieldCount];
extern const T_FieldUnit g_aQuoteFieldUnits[KQuoteFieldCount];
struct T_IndexCondition {
  CString m_StrName;
  int32_t m_iItem;
};
extern const T_IndexCondition g_aIndexConditions[KIndexConditionCount];

enum { KTradeSignalCount = 4, KRatingWordCount = 4 };
extern const char16_t* const g_aTradeSignalNames[KTradeSignalCount];
// "ENTERLONG: ;\nEXITLONG: ;\nENTERSHORT: ;\nEXITSHORT: ;"
CString GetTradeFormulaTemplate();
// The signal a name is (ignoring case), 0..3; -1 for none.
int FindTradeSignal(const CString& StrName);

extern const char16_t* const g_aRatingWords[KRatingWordCount];
// Empty outside 0..3.
CString GetRatingWord(int iRating);
