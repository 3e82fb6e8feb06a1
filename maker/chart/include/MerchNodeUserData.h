// A chart's record of one shown merch: its bars as stored, combined into the
// shown period and the shown window of them, its node sequence, indicators,
// user periods and trading-day information.
#pragma once

#include "Containers.h"
#include "GmtTime.h"
#include "KLine.h"
#include "KLineChanges.h"
#include "TrendTradingDayInfo.h"

class CMerch;
class CNodeSequence;
class T_MerchNodeUserData;
struct T_IndexParam;  // the formula library's indicator record

// Told when the first or last shown node time of a merch node changed.
class CUpdateShowDataChangeListener {
 public:
  virtual ~CUpdateShowDataChangeListener() = default;
  virtual void OnUpdateShowDataChanged(T_MerchNodeUserData* pNode) { OnShowDataChanged(pNode); }
  // The K-line views' spelling of the same notification.
  virtual void OnShowDataChanged(T_MerchNodeUserData* pNode) {}
};

class T_MerchNodeUserData {
 public:
  T_MerchNodeUserData() = default;
  explicit T_MerchNodeUserData(CMerch* pMerch) : m_pMerchNode(pMerch) {}
  virtual ~T_MerchNodeUserData() = default;
  T_MerchNodeUserData(const T_MerchNodeUserData&) = delete;
  T_MerchNodeUserData& operator=(const T_MerchNodeUserData&) = delete;

  // Shows combined bars [iFirst, iFirst + iCount): copies them into the shown
  // bars and, when there is a node sequence, rebuilds its nodes. False (and
  // nothing changed) for a range outside the combined bars. The same window
  // again, with only its newest combined bars told changed since (or bars added
  // after it), writes those bars only and tells the nodes so.
  bool UpdateShowData(int iFirst, int iCount);
  bool IsMainNode() const { return m_bMainMerch != 0; }
  // m_aKLinesCompare emptied, or made a copy of aBars, with the change told.
  void ClearCompare();
  void SetCompare(const CArray<CKLine>& aBars);

  CMerch* m_pMerchNode = nullptr;
  CArray<CKLine> m_aKLinesFull;     // the merch's bars of the base period, as last seen
  CArray<CKLine> m_aKLinesCompare;  // combined into the shown period
  // Every writer of m_aKLinesCompare tells what it changed: the kept
  // indicators compare only the bars from the first one told.
  CKLineChanges m_CompareChanges;
  CArray<CKLine> m_aKLinesShow;     // the shown window (UpdateShowData)
  E_NodeTimeInterval m_eTimeIntervalFull = ENTIMinute;
  E_NodeTimeInterval m_eTimeIntervalCompare = ENTIMinute;
  long m_iShowPosInFullList = 0;
  long m_iShowCountInFullList = 0;
  CNodeSequence* m_pKLinesShow = nullptr;
  CArray<T_IndexParam*> aIndexs;
  long m_iTimeUserMultipleMinutes = 1;
  long m_iTimeUserMultipleDays = 1;
  int m_bMainMerch = 0;
  CTrendTradingDayInfo m_TrendTradingDayInfo;
  // Told by UpdateShowData when the first or last shown time changed.
  CUpdateShowDataChangeListener* m_pUpdateShowDataListener = nullptr;

 private:
  // what the last UpdateShowData wrote: from the combined bars at which revision, the window,
  // the nodes' count of changes after it
  struct T_Shown {
    bool bAny = false;
    uint64_t uRevision = 0;
    int iFirst = 0, iCount = 0;
    const CNodeSequence* pNodes = nullptr;
    uint64_t uNodeChanges = 0;
  } m_Shown;
  // The first shown bar the window [iFirst, iFirst + iCount) would write otherwise than it stands.
  int FirstShownToWrite(int iFirst, int iCount) const;
};
