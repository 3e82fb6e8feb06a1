// What a K-line or tick file holds after a new block arrives.
//
// "offlinedata" bars: the block replaces the stored bars of its time range.
// "vipdata" and "indexdata" bars and ticks: one run of data; a block that
// follows the stored run (directly, or after closed market time) is appended,
// one that directly precedes it is put in front, an earlier one further away
// is ignored, an overlapping one replaces the stored records of its time
// range. A later block after missing open time is appended too: stored
// history is never thrown away. "vipdata" drops its newest bar when a block
// reaches the end of the series (that bar is still forming).
#pragma once

#include "AbsOfflineDataManager.h"
#include "OfflineCalendar.h"

namespace offlinestore {

// Whether `later` follows `earlier` in a series of this base type: at most
// one bar period of open market time lies between them. Without a calendar
// the period alone is the limit.
bool KLineFollows(int64_t earlier, int64_t later, E_KLineTypeBase eBase, const COfflineCalendar* pCalendar);
// The same for the seconds of two ticks (one second of open time).
bool TickFollows(int64_t earlier, int64_t later, const COfflineCalendar* pCalendar);

// Merge a block into a stored series; true when the series changed and its
// file must be rewritten (always for a non-empty "offlinedata" block).
bool MergeKLines(CArray<CKLine>& aSeries, const CArray<CKLine>& aBlock, E_KLineTypeBase eBase,
                 E_OffKLineType eRoot, const COfflineCalendar* pCalendar);
bool MergeTicks(CArray<CTick>& aSeries, const CArray<CTick>& aBlock, const COfflineCalendar* pCalendar);

}  // namespace offlinestore
