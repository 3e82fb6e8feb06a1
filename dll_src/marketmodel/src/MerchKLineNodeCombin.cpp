// Period merging: n-minute bars inside the trading sessions, n-day, weekly
// and n-month bars from day bars.
#include "MerchKLineNode.h"

#include "Market.h"
#include "MarketInfo.h"
#include "Merch.h"

#include <algorithm>

namespace {

// Minutes count from midnight, while dayStart is the stamp of minute dayStartMinute. With
// dayStartMinute = -240, minute 570 lies 810 minutes, or 48,600 s, after dayStart.
int64_t AbsMinute(long dayStartMinute, int64_t dayStart, long minute) {
  return (int64_t)(minute - dayStartMinute) * 60 + dayStart;
}

// The trading day last looked up. Trading days tile time in spans of 86,400 s,
// so a time inside the cached span belongs to the same day.
struct CTradingDay {
  bool valid = false;
  unsigned int dayStart = 0, dayEnd = 0, firstOpen = 0, lastClose = 0;

  // The cached span is tested without a look at the timetable, so one object must serve one
  // timetable. A failed lookup clears valid, and the next call looks up again.
  bool Find(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, unsigned int t) {
    if (valid && dayStart <= t && t <= dayEnd) return true;
    valid = CMarketInfo::GetDayTime(dayStartMinute, sessions, t, dayStart, dayEnd, firstOpen, lastClose) != 0;
    return valid;
  }
};

// The n-minute chunk [start, end] holding minute d of the given trading day.
bool ChunkOf(long a, const CArray<T_OpenCloseTime>& sessions, const CTradingDay& day, int64_t d, long n,
             unsigned int& start, unsigned int& end);

// Writes merged bars (never more than the input's) straight into the output,
// reusing the room it already has and growing it by doubling, so that neither
// a staging copy nor memory for bars never written is touched. Finish trims
// the output to what was written.
class CMergeWriter {
 public:
  // expected: the number of bars the merge will likely write (a first size)
  CMergeWriter(CArray<CKLine>& out, INT_PTR expected) : m_out(out), m_first(expected < 1024 ? 1024 : expected) {}
  // Old elements are overwritten in place before the array grows. From an empty output and few
  // expected bars, the sizes run 1024, 2048, 4096.
  void Append(const CKLine& bar) {
    if (m_count == m_out.GetSize()) m_out.SetSize(m_count < m_first ? m_first : m_count * 2);
    m_out.GetData()[m_count++] = bar;
  }
  // Must run on each way out of a merge: without it, bars from an earlier use of the output would
  // stay behind the new ones.
  void Finish() { m_out.SetSize(m_count); }

 private:
  CArray<CKLine>& m_out;
  const INT_PTR m_first;
  INT_PTR m_count = 0;
};

// Moves the end stamp b of an n-minute bar over the midday break; false when
// b does not fall into a trading day.
bool CorrectMinuteStamp(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, long n, CTradingDay& day,
                        int64_t& b) {
  if (b < 0 || b > 0xFFFFFFFFll) return false;
  if (!day.Find(dayStartMinute, sessions, (unsigned int)b)) return false;
  const unsigned int dayStart = day.dayStart;
  if (b < (int64_t)day.firstOpen || b > (int64_t)day.dayEnd) return false;
  if (sessions.GetSize() > 1) {
    const int64_t e1 = AbsMinute(dayStartMinute, dayStart, sessions[0].m_iTimeClose + 1);
    const int64_t o2 = AbsMinute(dayStartMinute, dayStart, sessions[1].m_iTimeOpen);
    const int64_t e2 = AbsMinute(dayStartMinute, dayStart, sessions[1].m_iTimeClose + 1);
    const int64_t len = 60 * (int64_t)n;
    // The stamp fell into the break. With a break from 11:30 to 13:00 and n = 50, a bar starting
    // at 11:10 gets b = 12:00, 30 minutes past e1, and moves to 13:30.
    if (e1 < b && b <= o2) {
      if ((b - e1) % len == 0)
        b = o2 + len;
      else
        b = b - e1 + o2;
    } else if (o2 < b && b - len < e1) {
      // The bar spans the whole break, whose length is added: n = 120 from 11:10 gives 13:10,
      // which becomes 14:40, that is 20 minutes before the break and 100 after it.
      b = b + o2 - e1;
    }
    // For sessions 9:30-12:00 and 13:00-16:00 with n = 120, the bar starting at 14:30 would be
    // stamped 16:30; the fixed half hour brings it back to 16:00.
    if (n > 60 && n % 60 == 0 && b > e2) b -= 1800;
  }
  return true;
}

// Walks the bars once with one open chunk and writes its merged bar when a bar of another chunk
// arrives. Nothing is sorted here, so the input must be in time order; n must be above 0, as it
// divides below.
unsigned long CombinMinute(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, long n,
                           const CArray<CKLine>& in, CArray<CKLine>& out, bool endStamps) {
  const long count = (long)in.GetSize();
  CMergeWriter writer(out, count / n + 1);
  const CKLine* bars = in.GetData();
  // The chunk's end is the start of its last minute. A 5-minute chunk from 9:30 ends at 9:34, but
  // its last bar is stamped 9:35 and still has to join it.
  const int64_t slack = endStamps ? 60 : 0;  // one-minute bars carry the end of their minute
  bool haveChunk = false, haveBar = false;
  unsigned int start = 0, end = 0;
  CTradingDay chunkDay, stampDay;
  CKLine merged;
  for (long i = 0; i < count; ++i) {
    const CKLine& bar = bars[i];
    const int64_t t = bar.m_TimeCurrent.GetTime();
    bool first;
    if (haveChunk && (int64_t)start <= t && t <= (int64_t)end + slack) {
      first = !haveBar;
    } else {
      unsigned int s, e;
      if (t < 0 || t > 0xFFFFFFFFll) continue;  // outside every trading day: dropped
      const int64_t minute = t - t % 60;
      if (!chunkDay.Find(dayStartMinute, sessions, (unsigned int)minute) ||
          !ChunkOf(dayStartMinute, sessions, chunkDay, minute, n, s, e))
        continue;
      // Written only once the new chunk is known, so a bar dropped above neither closes nor splits
      // the group being merged.
      if (haveBar) writer.Append(merged);
      haveChunk = true;
      start = s;
      end = e;
      first = true;
    }
    if (first) {
      merged = bar;
      haveBar = true;
    } else {
      merged += bar;
    }
    if (endStamps) {
      // Set again for each bar, whatever += did to the time. With n = 30, a bar at exactly 9:30
      // leaves 9:30; a 9:31 bar then sets 10:00.
      int64_t stamp = (t == (int64_t)start) ? (int64_t)start : (int64_t)start + 60 * (int64_t)n;
      if (t != (int64_t)start && !CorrectMinuteStamp(dayStartMinute, sessions, n, stampDay, stamp)) {
        writer.Finish();
        return 0;
      }
      merged.m_TimeCurrent = CGmtTime(stamp);
    }
  }
  if (haveBar) writer.Append(merged);
  writer.Finish();
  return 1;
}

}  // namespace

namespace {

// Deals out n trading minutes at a time; f carries the missing minutes over a break. With sessions
// 9:30-11:30 and 13:00-15:00 and n = 50, the third chunk starts at 11:10 and ends in minute 13:29.
bool ChunkOf(long a, const CArray<T_OpenCloseTime>& sessions, const CTradingDay& day, int64_t d, long n,
             unsigned int& start, unsigned int& end) {
  start = 0;
  end = 0;
  if (n <= 0) return false;
  const int64_t dayStart = day.dayStart, dayEnd = day.dayEnd, firstOpen = day.firstOpen;
  if (d < firstOpen || d > dayEnd) return false;

  const long count = (long)sessions.GetSize();
  long f = n;        // minutes still missing in the current chunk
  long h = 0;        // current minute
  int64_t e = 0;     // start of the current chunk
  int64_t g = 0;     // its bound
  bool found = false;
  for (long i = 0; i < count && !found; ++i) {
    const long open = sessions[i].m_iTimeOpen;
    const long close = sessions[i].m_iTimeClose;
    h = open;
    if (f == n) e = AbsMinute(a, dayStart, open);
    long o = close - h + 1;
    while (o >= f && f > 0) {
      if (f < o && f == n) {
        // Jumps over whole chunks before d instead of stepping through them: open 9:30, n = 5, d =
        // 10:02 gives k = 6 and a start of 10:00. The next pass has k = 0.
        const int64_t k = (std::min(AbsMinute(a, dayStart, close), d) - e) / 60 / n;
        if (k > 0) {
          h += (long)k * n;
          e += k * n * 60;
          o = close - h + 1;
          continue;
        }
      }
      // When the chunk uses up the session, its bound is stretched to the second before the next
      // open, or to the end of the day, so times in the break still find a chunk.
      if (f < o)
        g = AbsMinute(a, dayStart, h + f - 1);
      else
        g = (i + 1 < count) ? AbsMinute(a, dayStart, sessions[i + 1].m_iTimeOpen) - 1 : dayEnd;
      if (e <= d && d <= g) {
        found = true;
        break;
      }
      h += f;
      e = g + 60;
      f = n;
      o = close - h + 1;
    }
    if (!found && o > 0) f -= o;  // the chunk continues at the next open
  }
  // The last chunk may be short: 240 minutes with n = 50 leave 40, and that chunk runs to the end
  // of the day.
  if (!found) g = dayEnd;
  if (!(e <= d && d <= g)) return false;
  start = (unsigned int)e;
  end = (unsigned int)g;
  return true;
}

}  // namespace

unsigned long CMerchKLineNode::GetKLineTimeByMinute(long a, const CArray<T_OpenCloseTime>& sessions,
                                                    unsigned int time, long n, unsigned int& start,
                                                    unsigned int& end) {
  start = 0;
  end = 0;
  if (n <= 0) return 0;
  const int64_t d = (int64_t)time - (int64_t)(time % 60);
  CTradingDay day;
  if (!day.Find(a, sessions, (unsigned int)d)) return 0;
  return ChunkOf(a, sessions, day, d, n, start, end) ? 1 : 0;
}

unsigned long CMerchKLineNode::GetKLineTimeByMinute(const CMerch* merch, unsigned int time, long n,
                                                    unsigned int& start, unsigned int& end) {
  if (merch == nullptr || merch->m_pMarket == nullptr) {
    start = end = 0;
    return 0;
  }
  const CMarketInfo& info = merch->m_pMarket->m_MarketInfo;
  return GetKLineTimeByMinute(info.m_iInitializePerDay, info.m_aOCTimes, time, n, start, end);
}

unsigned long CMerchKLineNode::CombinMinuteN(const CMerch* merch, long n, const CArray<CKLine>& in,
                                             CArray<CKLine>& out) {
  if (merch == nullptr || merch->m_pMarket == nullptr) return 0;
  if (n <= 0) {
    out.RemoveAll();
    return 0;
  }
  const CMarketInfo& info = merch->m_pMarket->m_MarketInfo;
  return CombinMinute(info.m_iInitializePerDay, info.m_aOCTimes, n, in, out, true);
}

unsigned long CMerchKLineNode::CombinMinuteN(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, long n,
                                             const CArray<CKLine>& in, CArray<CKLine>& out) {
  if (n <= 0) {
    out.RemoveAll();
    return 0;
  }
  return CombinMinute(dayStartMinute, sessions, n, in, out, false);
}

// Groups are fixed spans of n calendar days counted from time 0, not n trading days: for n = 3,
// day 10 belongs to the group of days 9 to 11.
unsigned long CMerchKLineNode::CombinDayN(const CArray<CKLine>& in, long n, CArray<CKLine>& out) {
  if (n <= 0) {
    out.RemoveAll();
    return 0;
  }
  const long count = (long)in.GetSize();
  CMergeWriter writer(out, 0);
  const CKLine* bars = in.GetData();
  const int64_t len = (int64_t)n * 86400;
  auto groupStart = [len](int64_t t) {
    int64_t q = t / len;
    if (t % len < 0) --q;
    return q * len;
  };
  int64_t gs = 0;
  CKLine merged;
  for (long i = 0; i < count; ++i) {
    const int64_t t = bars[i].m_TimeCurrent.GetTime();
    if (i > 0 && gs <= t && t <= gs + len - 1) {
      merged += bars[i];
      continue;
    }
    if (i > 0) writer.Append(merged);
    gs = groupStart(t);
    merged = bars[i];
  }
  if (count > 0) writer.Append(merged);
  writer.Finish();
  return 1;
}

unsigned long CMerchKLineNode::CombinWeek(const CArray<CKLine>& in, CArray<CKLine>& out) {
  const long count = (long)in.GetSize();
  CMergeWriter writer(out, 0);
  const CKLine* bars = in.GetData();
  const int64_t week = 7 * 86400;
  int64_t ws = 0;
  CKLine merged;
  for (long i = 0; i < count; ++i) {
    const int64_t t = bars[i].m_TimeCurrent.GetTime();
    if (i == 0) {
      CGmtTime day = bars[i].m_TimeCurrent;
      SaveDay(day);
      const int dow = day.GetDayOfWeek();  // 1 = Sunday
      // Steps back to Monday: Sunday (1) goes back 6 days, Monday (2) none, Saturday (7) 5.
      const int back = dow == 1 ? 6 : dow - 2;
      ws = day.GetTime() - (int64_t)back * 86400;
      merged = bars[i];
      continue;
    }
    if (ws <= t && t <= ws + week - 1) {
      merged += bars[i];
      continue;
    }
    // A bar before the open week means the input is out of order; the weeks already finished are
    // kept, the open one is not written.
    if (t < ws) {
      writer.Finish();
      return 0;
    }
    // Moves by whole weeks, so ws stays a Monday over a gap: a bar 16 days after ws moves it 14
    // days.
    ws += ((t - ws) / week) * week;
    writer.Append(merged);
    merged = bars[i];
  }
  if (count > 0) writer.Append(merged);
  writer.Finish();
  return 1;
}

unsigned long CMerchKLineNode::CombinMonthN(const CArray<CKLine>& in, long n, CArray<CKLine>& out) {
  if (n <= 0) {
    out.RemoveAll();
    return 0;
  }
  const long count = (long)in.GetSize();
  CMergeWriter writer(out, 0);
  const CKLine* bars = in.GetData();
  // Months are numbered through all years and rounded down to a multiple of n: May 2024 is 24,292,
  // and n = 3 gives 24,291, April 2024. When n does not divide 12, groups can cross year ends.
  auto groupOf = [n](const CGmtTime& t) {
    const long index = (long)t.GetYear() * 12 + t.GetMonth() - 1;
    return (index / n) * n;
  };
  long group = 0;
  CKLine merged;
  for (long i = 0; i < count; ++i) {
    const long g = groupOf(bars[i].m_TimeCurrent);
    if (i > 0 && g == group) {
      merged += bars[i];
      continue;
    }
    if (i > 0) writer.Append(merged);
    group = g;
    merged = bars[i];
  }
  if (count > 0) writer.Append(merged);
  writer.Finish();
  return 1;
}
