// Spreadsheet column names for the exports, and the class-level objects of
// the views that exist, empty, before the application starts.
#pragma once

#include <map>

#include "AfxString.h"
#include "Containers.h"
#include "ShareLock.h"

// Zero-based column number -> "A".."Z", "AA".."ZZ", "AAA"...; empty below 0.
CString GetExcelColumnName(int iColumn);

// The quote report's export reads 78 names ("A".."BZ"), the shared export
// helpers 52 ("A".."AZ"); both are computed, so wider exports go on ("CA"...).
enum { KReportExcelColumnCount = 78, KExcelColumnCount = 52 };
CString GetReportExcelColumn(int iColumn);
CString GetExcelColumn(int iColumn);

// ---- class-level objects, filled by their owners ----
extern CMapStringToPtr g_mapExcelObjects;
extern CString g_StrExcelSyncText;
extern CStringArray g_aTimeSaleRankTitles;
extern CStringArray g_aTimeSaleRankUnits;
extern CArray<int, int> g_aTimeSaleRankSorts;
// The big-order ranking's first tab object fills the three arrays once.
void FillTimeSaleRankTables();
extern LockSingle g_lockMarketData;
