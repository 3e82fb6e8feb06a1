// The market-data recorder's configuration file and the table and column
// names of the database it writes.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

class CAbsCenterManager;

extern const CString g_StrRecorderConfigFile;  // "./sqlconfig.xml"
extern const CString g_StrTableTicks, g_StrTableReport, g_StrTableKLine;
extern const CString g_StrColCode, g_StrColName, g_StrColTime, g_StrColPriceOpen, g_StrColPriceHigh, g_StrColPriceLow,
    g_StrColPriceClose, g_StrColPricePreClose, g_StrColPriceAvg, g_StrColPricePreAvg, g_StrColVolume, g_StrColVolumeCur,
    g_StrColHold, g_StrColHoldDif, g_StrColBuyPrice1, g_StrColBuyVolume1, g_StrColSellPrice1, g_StrColSellVolume1,
    g_StrColProperty, g_StrColMa1, g_StrColMa2, g_StrColMa3;

// A K-line table: the stem and the configured number ("KLine5").
CString GetRecorderKLineTable(int iNumber);
// The columns of a row as the recorder inserts them.
enum { KTickColumnCount = 8, KReportColumnCount = 18, KKLineColumnCount = 13 };
extern const CString* const g_apTickColumns[KTickColumnCount];
extern const CString* const g_apReportColumns[KReportColumnCount];
extern const CString* const g_apKLineColumns[KKLineColumnCount];

// The recorder the main frame owns, made by term_excel (which installs the
// hooks when it loads). Create answers null when "./sqlconfig.xml" is not
// there; Destroy stops the recorder and deletes it. UI thread only.
struct T_RecorderHooks {
  void* (*pfnCreate)(CAbsCenterManager* pCenter) = nullptr;
  void (*pfnTimer)(void* pRecorder, UINT_PTR uId) = nullptr;
  void (*pfnDestroy)(void* pRecorder) = nullptr;
};
void SetRecorderHooks(const T_RecorderHooks& Hooks);
const T_RecorderHooks& GetRecorderHooks();
