/*
 * Merges a block of bars or ticks into a series in time order and reports whether the series
 * changed, so a caller can tell if there is something to save. Ticks, vipdata and indexdata go
 * through MergeRun, which reaches each record type through a traits struct; offlinedata is merged
 * in MergeKLines itself, without a neighbour test. Both ways find the stored range covered by the
 * block's first and last times and let Splice replace it. The searches need ascending times, of
 * which just the block's two ends are checked.
 */
#include "OfflineMerge.h"

#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "OfflineFiles.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace offlinestore {

namespace {

// Splice uses memcpy, which is defined for trivially copyable types; a member with its own copy
// logic, such as a string, has to stop the build here.
static_assert(std::is_trivially_copyable_v<CKLine> && std::is_trivially_copyable_v<CTick>,
              "records are moved as bytes");

// TimeOf is the key records are ordered by, Seconds the value handed to the neighbour test, and
// Encode the form in which two records are compared.
struct KLineTraits {
  using Record = CKLine;
  using Time = CGmtTime;
  static Time TimeOf(const CKLine& k) { return k.m_TimeCurrent; }
  static int64_t Seconds(const CKLine& k) { return k.m_TimeCurrent.GetTime(); }
  static long FirstAtOrAfter(const CArray<CKLine>& a, const Time& t) {
    return CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(a, t);
  }
  static long LastAtOrBefore(const CArray<CKLine>& a, const Time& t) {
    return CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(a, t);
  }
  static void Encode(const CKLine& k, uint8_t* p) { EncodeKLine(k, p); }
};

// Here the two time functions differ: TimeOf keeps milliseconds and sub-order for placing a tick,
// while Seconds drops them because TickFollows works on whole seconds.
struct TickTraits {
  using Record = CTick;
  using Time = CMsTime;
  static Time TimeOf(const CTick& t) { return t.m_TimeCurrent; }
  static int64_t Seconds(const CTick& t) { return t.m_TimeCurrent.m_time.GetTime(); }
  static long FirstAtOrAfter(const CArray<CTick>& a, const Time& t) {
    return CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(a, t);
  }
  static long LastAtOrBefore(const CArray<CTick>& a, const Time& t) {
    return CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(a, t);
  }
  static void Encode(const CTick& t, uint8_t* p) { EncodeTick(t, p); }
};

// The series becomes stored [0, keepBefore), the block, stored [resumeAt, S).
template <class R>
void Splice(CArray<R>& series, INT_PTR keepBefore, INT_PTR resumeAt, const CArray<R>& block) {
  // Needs 0 <= keepBefore <= resumeAt <= s. With ten stored records, keepBefore 2, resumeAt 6 and
  // a block of 2, the result has 2 + 2 + 4 = 8.
  const INT_PTR s = series.GetSize(), n = block.GetSize(), tail = s - resumeAt;
  if (resumeAt - keepBefore == n) {  // as many records as it replaces
    std::memcpy(static_cast<void*>(series.GetData() + keepBefore), block.GetData(), (size_t)n * sizeof(R));
    return;
  }
  if (keepBefore == s && resumeAt == s) {  // append in place
    series.SetSize(s + n);
    // GetData is asked again because SetSize may have moved the array.
    std::memcpy(static_cast<void*>(series.GetData() + s), block.GetData(), (size_t)n * sizeof(R));
    return;
  }
  CArray<R> out;
  out.SetSize(keepBefore + n + tail);
  R* o = out.GetData();
  std::memcpy(static_cast<void*>(o), series.GetData(), (size_t)keepBefore * sizeof(R));
  std::memcpy(static_cast<void*>(o + keepBefore), block.GetData(), (size_t)n * sizeof(R));
  std::memcpy(static_cast<void*>(o + keepBefore + n), series.GetData() + resumeAt, (size_t)tail * sizeof(R));
  series = std::move(out);
}

// The block equals stored records [d, d + n) as they would be written.
template <class T>
bool SameAsStored(const CArray<typename T::Record>& series, INT_PTR d, const CArray<typename T::Record>& block) {
  // Comparing encoded bytes leaves out what is not saved, such as the reserved words, so a
  // difference there does not count as a change.
  uint8_t a[KRecordSize], b[KRecordSize];
  for (INT_PTR i = 0; i < block.GetSize(); ++i) {
    T::Encode(series.GetData()[d + i], a);
    T::Encode(block.GetData()[i], b);
    if (std::memcmp(a, b, KRecordSize) != 0) return false;
  }
  return true;
}

// One contiguous run. `follows` is null when blocks before or after the run
// cannot be placed (they are then ignored).
template <class T, class Follows>
bool MergeRun(CArray<typename T::Record>& series, const CArray<typename T::Record>& block, const Follows* follows) {
  const INT_PTR n = block.GetSize(), s = series.GetSize();
  if (n == 0) return false;
  const typename T::Time nf = T::TimeOf(block[0]), nl = T::TimeOf(block[n - 1]);
  if (nf > nl) return false;
  if (s == 0) {
    series.Copy(block);
    return true;
  }
  const typename T::Time sf = T::TimeOf(series[0]), sl = T::TimeOf(series[s - 1]);
  if (follows != nullptr && nl < sf) {
    // The block ends before the run begins. It is put in front when its last record and the first
    // stored one are neighbours; otherwise a hole would open inside the run.
    if (!(*follows)(T::Seconds(block[n - 1]), T::Seconds(series[0]))) return false;
    Splice(series, 0, 0, block);
    return true;
  }
  if (follows != nullptr && nf > sl) {
    Splice(series, s, s, block);
    return true;
  }
  // d and e bound the stored records within the block's times. For a run from 9:31 to 9:40 and a
  // block of 9:33 and 9:36, d is 2 and e is 5, so four stored bars give way to two.
  const long d = T::FirstAtOrAfter(series, nf), e = T::LastAtOrBefore(series, nl);
  // With follows null, a block wholly outside the run gets this far; one of the searches finds
  // nothing and the block is dropped.
  if (d < 0 || e < 0) return false;
  if (e < d) {  // nothing stored inside the block's range: insert between the neighbours
    Splice(series, d, d, block);
    return true;
  }
  if (n == e - d + 1 && SameAsStored<T>(series, d, block)) return false;
  Splice(series, d, (INT_PTR)e + 1, block);
  return true;
}

// later - earlier <= limit (limit >= 0) for any two times, which in a damaged
// file may lie so far apart that their difference overflows.
bool AtMostApart(int64_t earlier, int64_t later, int64_t limit) {
  // The unsigned difference is right even from the lowest to the highest int64_t. Times in reverse
  // order count as close.
  return later <= earlier || (uint64_t)later - (uint64_t)earlier <= (uint64_t)limit;
}

// Makes months countable across the turn of the year: from December 2023 to January 2024 the year
// adds 12 and the month takes off 11, a step of 1.
int64_t MonthIndex(int64_t t) {
  const CGmtTime g(t);
  return (int64_t)g.GetYear() * 12 + g.GetMonth();
}

}  // namespace

bool KLineFollows(int64_t earlier, int64_t later, E_KLineTypeBase base, const COfflineCalendar* cal) {
  int64_t period;
  switch (base) {
    case EKTBMinute: period = 60; break;
    case EKTB5Min: period = 300; break;
    case EKTBHour: period = 3600; break;
    case EKTBDay:
      if (cal != nullptr) return cal->TradingDays(earlier, later, 1) <= 1;
      // By the clock alone, Friday to Monday is 259200 seconds, so without a calendar those two
      // days are not neighbours.
      return AtMostApart(earlier, later, 86400);
    case EKTBMonth: return MonthIndex(later) - MonthIndex(earlier) <= 1;
    default: return false;
  }
  // Without sessions the plain clock difference serves: minute bars at 11:30 and 13:01 are then
  // 5460 seconds apart and do not follow each other.
  if (cal != nullptr && cal->HasSessions()) return cal->OpenSeconds(earlier, later, period) <= period;
  return AtMostApart(earlier, later, period);
}

bool TickFollows(int64_t earlier, int64_t later, const COfflineCalendar* cal) {
  if (cal != nullptr && cal->HasSessions()) return cal->OpenSeconds(earlier, later, 1) <= 1;
  return AtMostApart(earlier, later, 1);
}

bool MergeKLines(CArray<CKLine>& series, const CArray<CKLine>& block, E_KLineTypeBase base, E_OffKLineType root,
                 const COfflineCalendar* cal) {
  if (root == EOKTOfflineData) {
    const INT_PTR n = block.GetSize(), s = series.GetSize();
    if (n == 0) return false;
    const CGmtTime nf = block[0].m_TimeCurrent, nl = block[n - 1].m_TimeCurrent;
    if (nf > nl) return false;  // would duplicate the stored bars between them
    if (s == 0) {
      series.Copy(block);
      return true;
    }
    const long d = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(series, nf);
    const long e = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(series, nl);
    // the same bars again (a refresh): nothing to merge, nothing to save
    if (d >= 0 && e - d + 1 == n &&
        std::memcmp(static_cast<const void*>(series.GetData() + d), block.GetData(), (size_t)n * sizeof(CKLine)) == 0)
      return false;
    // d < 0 means that all stored bars are earlier, so the block is appended. When all are later,
    // e has to be exactly -1, so that e + 1 is 0 and the block goes in front.
    Splice(series, d < 0 ? s : (INT_PTR)d, (INT_PTR)e + 1, block);
    return true;
  }
  if (root != EOKTVipData && root != EOKTIndexData) return false;
  // For any other base KLineFollows knows no period, so blocks beyond either end of the run are
  // left out.
  const bool placeable = base >= EKTBMinute && base <= EKTBMonth;
  auto follows = [base, cal](int64_t a, int64_t b) { return KLineFollows(a, b, base, cal); };
  // An empty block returns here, so the block's last bar can be read below.
  if (!MergeRun<KLineTraits>(series, block, placeable ? &follows : nullptr)) return false;
  // the newest bar of the series is still forming: dropped only when the block brought it
  const INT_PTR s = series.GetSize();
  // A first block of three daily bars thus leaves two. A block of older bars ends before the
  // newest stored one, and nothing is dropped.
  if (root == EOKTVipData && s > 0 && series[s - 1].m_TimeCurrent <= block[block.GetSize() - 1].m_TimeCurrent)
    series.SetSize(s - 1);
  return true;
}

bool MergeTicks(CArray<CTick>& series, const CArray<CTick>& block, const COfflineCalendar* cal) {
  auto follows = [cal](int64_t a, int64_t b) { return TickFollows(a, b, cal); };
  return MergeRun<TickTraits>(series, block, &follows);
}

}  // namespace offlinestore
