// One bar series of a merch per base period, and the static operations on
// bar arrays: searching, checking, period merging, price adjustment.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "KLine.h"
#include "OpenCloseTime.h"

class CMerch;
class CRealtimePrice;
class CWeightData;

class CMerchKLineNode {
 public:
  enum { KMaxRealtimeBars = 10000 };
  // The base period of a series not yet given one.
  static const E_KLineTypeBase KNoKLineType = (E_KLineTypeBase)5;

  CMerchKLineNode();
  CMerchKLineNode(const CMerchKLineNode& other);
  virtual ~CMerchKLineNode();
  CMerchKLineNode& operator=(const CMerchKLineNode& other);

  // Searches (bars in ascending time).
  static long QuickFindKLineByTime(const CArray<CKLine>& bars, const CGmtTime& t, unsigned long nearest);
  static long QuickFindKLineWithBigOrEqualReferTime(const CArray<CKLine>& bars, const CGmtTime& t);
  static long QuickFindKLineWithSmallOrEqualReferTime(const CArray<CKLine>& bars, const CGmtTime& t);
  // 1 when every bar is plausible and the times strictly ascend after 0.
  static unsigned long CheckKLineList(const CArray<CKLine>& bars);

  // The n-minute bar holding the minute of `time` within its trading day.
  static unsigned long GetKLineTimeByMinute(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions,
                                            unsigned int time, long n, unsigned int& start, unsigned int& end);
  static unsigned long GetKLineTimeByMinute(const CMerch* merch, unsigned int time, long n, unsigned int& start,
                                            unsigned int& end);

  // Period merges; each empties and refills `out`. A merge that fails
  // leaves only the bars completed before the failure.
  static unsigned long CombinMinuteN(const CMerch* merch, long n, const CArray<CKLine>& oneMinuteBars,
                                     CArray<CKLine>& out);
  static unsigned long CombinMinuteN(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, long n,
                                     const CArray<CKLine>& oneMinuteBars, CArray<CKLine>& out);
  static unsigned long CombinDayN(const CArray<CKLine>& dayBars, long n, CArray<CKLine>& out);
  static unsigned long CombinWeek(const CArray<CKLine>& dayBars, CArray<CKLine>& out);
  static unsigned long CombinMonthN(const CArray<CKLine>& dayBars, long n, CArray<CKLine>& out);

  // Price adjustment with ex-rights records (ascending in time).
  static void DoWeight(CKLine& bar, const CWeightData* records, long depth, long count, unsigned long forward,
                       unsigned long withVolume);
  static unsigned long WeightKLine(const CArray<CKLine>& src, const CArray<CWeightData>& records,
                                   unsigned long forward, CArray<CKLine>& dst, unsigned long withVolume);
  // The widest vector steps WeightKLine may take: 2 AVX-512, 1 AVX2, 0 none (the processor's own
  // limit holds as well). Every width gives the same bytes; tests compare them.
  static void SetWeightVectorLimit(int widest);

  // CheckKLineList on this node's bars; when they pass they are marked, and the
  // next ProcessKLindData of this node as a block takes them without reading
  // them again (it is the decoder's: the bars are checked on its thread, where
  // they are still in the cache). The mark names the bars' storage and count, so
  // it is for a block handed on unchanged; a copy does not carry it, and the
  // merge that takes it clears it.
  unsigned long CheckAndMarkBars();
  // True while the mark names the bars as they are stored (it says nothing of their contents).
  bool HasCheckedMark() const;

  // Merges a block of history bars of the same base period.
  unsigned long ProcessKLindData(const CMerchKLineNode& block);
  // Updates or extends the newest bar from a realtime quote. A day or month bar takes the
  // quote's day figures (its totals): folding the same quote again changes nothing.
  unsigned long ProcessRealtimePrice(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions,
                                     const CRealtimePrice& price);
  // The newest month bar made again from the month's day bars (ascending; every day of the month
  // up to `dayOfQuote` among them), today's fold noted as in it. False when the newest bar is of
  // another month than the days' last.
  bool SetMonthFromDays(const CArray<CKLine>& days, int64_t dayOfQuote, float fTodayVolume, float fTodayAmount);

  int32_t m_iMarketId;
  CString m_StrMerchCode;
  E_KLineTypeBase m_eKLineTypeBase;
  CArray<CKLine> m_KLines;
  DWORD m_uiDataFlag;

 private:
  unsigned long ProcessRealtimeDay(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions,
                                   const CRealtimePrice& price, bool month);
  unsigned long ProcessRealtimeMinute(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions,
                                      const CRealtimePrice& price, long minutes);
  void ReplaceRange(long lo, long covered, const CKLine* bars, long n);
  void NoteFold(int64_t day, float fVolume, float fAmount);
  void FoldDayIntoMonth(CKLine& bar, const CRealtimePrice& price, int64_t day);
  // True once when the bars are the ones CheckAndMarkBars passed; the mark goes.
  bool TakeCheckedMark() const;

  // Today's figures folded into the newest month bar (day 0: none), so a quote folded again
  // replaces them instead of adding to them.
  int64_t m_iFoldedDay = 0;
  float m_fFoldedVolume = 0.f, m_fFoldedAmount = 0.f;

  mutable const CKLine* m_pCheckedBars = nullptr;
  mutable INT_PTR m_iCheckedCount = 0;
};
