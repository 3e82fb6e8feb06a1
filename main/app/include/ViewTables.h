// Fixed column, button, tab and caption tables of single views and dialogs,
// read by position. A caption with a language key holds its default text
// (the language is chosen after the tables are built) and the key, so a
// window can translate it at run time.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

#include <string>

enum { KAlignCenter = 2085, KAlignLeft = 2084 };

// ---- column and button tables ----
struct T_MonitorColumn {
  CString m_StrCaption;
  int32_t m_iDataColumn;
  int32_t m_iWidth;
  uint32_t m_uAlign;
  CString m_StrAltCaption;  // shown instead when amounts are shown
};
enum { KMonitorColumnCount = 8 };
extern const T_MonitorColumn g_aMainMonitorColumns[KMonitorColumnCount];

struct T_AHReportHeader {
  CString m_StrCaption;
  int32_t m_iColumn;
  int32_t m_iWidth;
  uint32_t m_uAlign;
  const char16_t* m_pszKey;  // null: none
};
enum { KAHReportHeaderCount = 14, KHKFuturesColumnCount = 8 };
extern const T_AHReportHeader g_aAHReportHeaders[KAHReportHeaderCount];
extern const T_AHReportHeader g_aHKFuturesColumns[KHKFuturesColumnCount];

struct T_ShortCutButton {
  int32_t m_iId;
  CString m_StrCaption;
  CString m_StrSecond;
};
enum { KShortCutButtonCount = 21 };
extern const T_ShortCutButton g_aShortCutButtons[KShortCutButtonCount];

struct T_TitleButton {
  int32_t m_iId;
  CString m_StrText;
  int32_t m_aiValues[3];
  CString m_StrTip;
  const char16_t* m_pszTextKey;
  const char16_t* m_pszTipKey;
};
enum { KTitleButtonCount = 2 };
extern const T_TitleButton g_aIoViewTitleButtons[KTitleButtonCount];
extern const T_TitleButton g_aExpTrendButtons[KTitleButtonCount];
extern const T_TitleButton g_aKLineTitleButtons[KTitleButtonCount];
// The entry at a position of a two-entry table; null outside it.
const T_TitleButton* GetTitleButton(const T_TitleButton* pTable, int iPos);

struct T_NetServiceKind {
  CString m_StrName;
  uint32_t m_uBit;
};
struct T_NetSpeedBand {
  int32_t m_iLow;
  int32_t m_iHigh;
  COLORREF m_clr;
};
enum { KNetServiceKindCount = 6, KNetSpeedBandCount = 5 };
extern const T_NetServiceKind g_aNetServiceKinds[KNetServiceKindCount];
extern const T_NetSpeedBand g_aNetSpeedBands[KNetSpeedBandCount];
// The first band with low < ms <= high; red outside every band.
COLORREF GetNetSpeedColor(int iMs);

extern const char16_t* const KStrExpTrendCurveTitle;  // " 分时走势"
extern const char16_t* const KStrExpTrendAvgTitle;    // "均线"
extern const char16_t* const KStrNoContent;           // "[无内容]"
extern const char16_t* const KStrHourGlassNoName;     // "@"

// ---- option T-quote columns ----
struct T_OptionReportHeader {
  CString m_StrCaption;
  int32_t m_eColumn;
  int32_t m_iWidth;
  uint32_t m_uFormat;
  const char16_t* m_pszKey;  // null: fixed or converted by script
  bool m_bScript;            // converted to the current script
};
enum { KOptionColumnsBasic = 17, KOptionColumnsFull = 35, KOptionUnderlyingColumns = 11 };
extern T_OptionReportHeader g_aOptionColumnsBasic[KOptionColumnsBasic];
extern T_OptionReportHeader g_aOptionColumnsFull[KOptionColumnsFull];
extern T_OptionReportHeader g_aOptionUnderlyingColumns[KOptionUnderlyingColumns];

// ---- report and phase-sort tabs ----
struct T_SimpleTabInfo {
  T_SimpleTabInfo(int iId, int iIdDefault, int iTabIndex, const CString& StrShowName, int iTabType, int iBlockType)
      : id(iId),
        IdDefault(iIdDefault),
        TabIndex(iTabIndex),
        TabType(iTabType),
        ShowName(StrShowName),
        BlockType(iBlockType) {}
  int32_t id;
  int32_t IdDefault;
  int32_t TabIndex;
  int32_t TabType;  // 0 menu tab, 1 block tab
  CString ShowName;
  int32_t BlockType;
};
enum { KPhaseSortTabCount = 9, KReportDefaultTabCount = 10 };
extern const T_SimpleTabInfo g_aPhaseSortTabs[KPhaseSortTabCount];
extern const T_SimpleTabInfo g_aReportDefaultTabs[KReportDefaultTabCount];
extern const char16_t* const KStrReportDefaultTabClass;  // "默认" (key "IoViewReport_9523_0")
extern const char16_t* const g_StrReportMoreTab;         // "更多"
// The phase-sort tab of a position; null outside 0..8.
const T_SimpleTabInfo* GetPhaseSortTab(int iPos);
// The phase-sort block tab showing a block; -1 when none.
int FindPhaseSortTabForBlock(int iBlockId);
// Whether a tab class of that many tabs writes "更多" at position 14.
bool ReportTabShowsMore(int iTabCount);

// ---- ranking and statistics captions ----
extern const char16_t* const g_aRatingNames[4];
CString GetRatingName(int iRating);

struct T_Sort20Board {
  T_Sort20Board(const CString& StrSimp, const CString& StrTrad, int iBoard, int bMenuOnly)
      : m_StrSimpName(StrSimp),
        m_StrTradName(StrTrad),
        m_nBoard(iBoard),
        m_bMenuOnly(static_cast<uint8_t>(bMenuOnly)) {}
  CString m_StrSimpName;
  CString m_StrTradName;
  int32_t m_nBoard;
  uint8_t m_bMenuOnly;
};
enum { KSort20BoardCount = 22 };
extern const T_Sort20Board g_aSort20Boards[KSort20BoardCount];

struct T_TimeSaleStatColumn {
  CString m_StrCaption;  // lines joined by "\n"
  int32_t m_nColumn;
  int32_t m_nSortField;
};
enum { KTimeSaleStatColumnCount = 35, KTimeSaleStatDefaultCount = 20, KSortFieldNone = 135 };
extern const T_TimeSaleStatColumn g_aTimeSaleStatColumns[KTimeSaleStatColumnCount];
extern const int32_t g_aTimeSaleStatDefaultColumns[KTimeSaleStatDefaultCount];
// The row of a column number; null for none.
const T_TimeSaleStatColumn* FindTimeSaleStatColumn(int iColumn);
// Its sort field; 135 for a column no row has.
int GetTimeSaleStatSortField(int iColumn);

// GBK byte strings (simplified, traditional) by order-size class 0..3.
struct T_OrderSizeName {
  std::string m_StrSimp;
  std::string m_StrTrad;
};
extern const T_OrderSizeName g_aOrderSizeClassNames[4];
extern const T_OrderSizeName g_aOrderSizeNames[4];

struct T_IndexInfo {
  T_IndexInfo(int iMarket, const CString& StrName, const CString& StrCode)
      : m_nMarket(iMarket), m_StrName(StrName), m_StrCode(StrCode) {}
  int32_t m_nMarket;
  CString m_StrName;
  CString m_StrCode;
};
extern const T_IndexInfo g_aTrendAnalysisIndices[4];

struct T_KeySpiritCommand {
  CString m_StrKey;
  CString m_StrCaption;
  int32_t m_iId;
  int32_t m_aiValues[3];
  const char16_t* m_pszKey;
};
extern const T_KeySpiritCommand g_aTrendSpiritCommands[2];
