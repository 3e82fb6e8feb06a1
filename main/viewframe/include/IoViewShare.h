// Free helpers the chart-like views share: searches of bars and ticks by
// time, the period flag of formulas, the time texts of tips, axes and data
// windows, record conversions between bars, ticks and chart nodes, the two
// signal arrows and rounded axis scale values. UI thread only.
#pragma once

#include "AfxTime.h"
#include "AfxWin.h"
#include "Containers.h"
#include "GmtTime.h"
#include "KLine.h"
#include "NodeData.h"
#include "Tick.h"

class CMmiReqMerchKLine;
class CMmiReqMerchTimeSales;
namespace Gdiplus {
class Graphics;
class Image;
}  // namespace Gdiplus

// ---- searches over arrays sorted by ascending time ----
// The times compare as full 64-bit seconds. -1 when there is no exact match.
int FindKLineIndexByTime(const CArray<CKLine>& aKLines, int64_t iTime);
int FindTickIndexByTime(const CArray<CTick>& aTicks, int64_t iTime);
// The exact match, else the probed element closest to the time (the earlier
// probe wins a tie); 0 for a one-element array, -1 for an empty one.
int FindNearestKLineIndexByTime(const CArray<CKLine>& aKLines, int64_t iTime);
int FindNearestTickIndexByTime(const CArray<CTick>& aTicks, int64_t iTime);

// ---- periods ----
// The bit by which a formula lists the periods it may run on; 0x0001 for an
// unknown period. Period 11 (year) is 0x1000.
unsigned long NodeIntervalToFlag(int iPeriod);
CString GetKLineTypeBaseName(int iBaseType);

// ---- time texts (local calendar unless said otherwise) ----
CString GetWeekdayText(CTime Time);
// Both texts "-" for a time at or before the epoch or an unknown period.
void FormatKLineDateTime(const CGmtTime& Time, int iPeriod, CString& StrDate, CString& StrTime, BOOL bWithSeconds);
// Empty for a time at or before the epoch (logged, never a message box: it
// runs while painting) and for an unknown period.
CString FormatKLineTimeText(const CGmtTime& Time, int iPeriod, BOOL bFull, BOOL bSundayFirst);
// Repeats only what changed since the previous label (0: none); UTC fields.
CString FormatAxisTimeLabel(const CGmtTime& Time, const CGmtTime& Previous, int iPeriod);
// 23:59:59 of the time's own (UTC) date.
void SetDayEnd(CGmtTime& Time);
CString FormatKLineRequestText(const CMmiReqMerchKLine& Req);
CString FormatTimeSalesRequestText(const CMmiReqMerchTimeSales& Req);
// Counts calls and shows "name=count" as the main window's caption.
void ShowDebugCounter(CString StrName);

// ---- record conversions (fields not named keep their values) ----
void NodeDataToKLine(const CNodeData& Node, CKLine& KLine);
void TickToNodeData(const CTick& Tick, CNodeData& Node);
void NodeDataToTick(const CNodeData& Node, CTick& Tick);
// The bar's first 16-bit field takes the trade kind, the second the direction.
void TickToKLine(const CTick& Tick, CKLine& KLine);
void KLineToTick(const CKLine& KLine, CTick& Tick);

// ---- signal arrows: 1 the green arrow down, any other index the red one up ----
enum { KSignalArrowUpRes = 548, KSignalArrowDownRes = 550 };
Gdiplus::Image* GetSignalArrowImage(int iIndex);
void DrawSignalArrow(Gdiplus::Graphics& Graphics, int iIndex, const CRect& rc, unsigned long uiMode);
void FreeSignalArrowImages();

// Rounded scale values between min and max, at most `most` of them (2 * most
// + 1 with zero and the mirrored values when min is negative); pValues must
// hold iCapacity values, nothing is written past them.
void CalcAxisScaleValues(float fMin, float fMax, int iMost, int* pCount, float* pValues, BOOL bFromBelow,
                         int iCapacity = -1);
