#include "ExcelColumns.h"

CString GetExcelColumnName(int iColumn) {
  CString name;
  if (iColumn < 0) return name;
  // bijective base 26: A..Z, AA..ZZ, AAA...
  long long n = static_cast<long long>(iColumn) + 1;
  char16_t buf[16];
  int len = 0;
  while (n > 0) {
    --n;
    buf[len++] = static_cast<char16_t>(u'A' + n % 26);
    n /= 26;
  }
  while (len > 0) name.AppendChar(buf[--len]);
  return name;
}

CString GetReportExcelColumn(int iColumn) { return GetExcelColumnName(iColumn); }
CString GetExcelColumn(int iColumn) { return GetExcelColumnName(iColumn); }

CMapStringToPtr g_mapExcelObjects(10);
CString g_StrExcelSyncText;
CStringArray g_aTimeSaleRankTitles;
CStringArray g_aTimeSaleRankUnits;
CArray<int, int> g_aTimeSaleRankSorts;
LockSingle g_lockMarketData;

void FillTimeSaleRankTables() {
  if (!g_aTimeSaleRankTitles.IsEmpty()) return;
  // clang-format off
  static const char16_t* const kTitles[8] = {
    u"超大单换手率10强", u"大单换手率10强", u"超大单买入金额10强", u"大单买入金额10强",
    u"成交笔数10强", u"每笔金额10强", u"每笔股数10强", u"买入比例10强"};
  static const char16_t* const kUnits[8] = {
    u"换手率(%)", u"换手率(%)", u"买入金额(万元)", u"买入金额(万元)",
    u"成交笔数(笔)", u"每笔金额(万元)", u"每笔股数(股)", u"买入比例(%)"};
  static const int kSorts[8] = {125, 126, 111, 113, 128, 129, 130, 131};
  // clang-format on
  for (int i = 0; i < 8; ++i) {
    g_aTimeSaleRankTitles.Add(kTitles[i]);
    g_aTimeSaleRankUnits.Add(kUnits[i]);
    g_aTimeSaleRankSorts.Add(kSorts[i]);
  }
}
