// Screening schemes: everything a screening needs to be repeated (conditions
// with their parameter values, period, combination, mode, dates, signal
// count, range and target block), kept per user in "sel_stock.xml".
//
// Times are written as full decimal seconds since 1970 (UTC); a file whose
// times were kept in 32 bits (negative past 2038) reads back the same moment.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AfxString.h"
#include "BlockConfig.h"
#include "GmtTime.h"

class CFormulaLib;
class CFormularContent;
class CMerch;
class CMerchManager;

struct T_SelStockScheme {
  CString m_StrFormulaName;  // the formula current when saved
  int m_iPeriodRow = 0;
  int m_iAdvanced = 0;
  int m_iAnd = 0;
  int m_iDateRange = 0;
  CGmtTime m_Begin;
  CGmtTime m_End;
  int m_iSignalCount = 0;
  T_Block m_Target;  // only its name is stored
  CString m_StrRangeName;
  std::set<CMerch*> m_setRange;  // rebuilt from the range name when read
  // The scheme's own condition copies, in file order; freed by the holder.
  std::vector<CFormularContent*> m_aConditions;
};

typedef std::map<CString, T_SelStockScheme> CSelStockSchemeMap;

namespace selstock {

// Bounds of a scheme file.
constexpr size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxSchemes = 2000;
constexpr int kMaxConditions = 256;

// The file text of the schemes, the current one marked.
CString WriteSchemes(const CSelStockSchemeMap& Schemes, const CString& StrCurrent);
// The schemes of a file's bytes (replacing what the map held, whose
// conditions are freed); conditions are copies of the library's formulas of
// those names with the file's parameter values. False for a file that is not
// a scheme file or is past the bounds (the map is then empty).
bool ReadSchemes(const std::string& Bytes, CSelStockSchemeMap& Schemes, CFormulaLib* pLib, CMerchManager* pMerchs);
// The merchs of a range name: a block of the configuration, else a user
// block, else a market.
void RebuildRange(const CString& StrName, CMerchManager* pMerchs, std::set<CMerch*>& Range);
// Frees the condition copies of every scheme and empties the map.
void FreeSchemes(CSelStockSchemeMap& Schemes);
// A time attribute: full decimal seconds, or a 32-bit value of an old file.
int64_t ParseTime(const char* pszText);

}  // namespace selstock
