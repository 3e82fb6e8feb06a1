// Period merging: n-minute bars inside the trading sessions, n-day, weekly
// and n-month bars from day bars.
#include "MerchKLineNode.h"

#include "Market.h"
#include "MarketInfo.h"
#include "Merch.h"

#include <vector>

namespace {

int64_t AbsMinute(long dayStartMinute, int64_t dayStart, long minute) {
  return (int64_t)(minute - dayStartMinute) * 60 + dayStart;
}

// Collects merged bars (never more than the input's) and hands them to the
// output at the end. Only the room written is touched: sizing the output to
// the input length would zero and fault in memory for bars never written.
class CMergeWriter {
 public:
  CMergeWriter(CArray<CKLine>& out, long inputCount) : m_out(out) {
    m_out.RemoveAll();
    m_bars.reserve(inputCount > 0 ? static_cast<size_t>(inputCount) : 0);
  }
  void Append(const CKLine& bar) { m_bars.push_back(bar); }
  void Finish() {
    m_out.SetSize(static_cast<INT_PTR>(m_bars.size()));
    CKLine* p = m_out.GetData();
    for (const CKLine& bar : m_bars) *p++ = bar;
  }

 private:
  CArray<CKLine>& m_out;
  std::vector<CKLine> m_bars;
};

// Moves the end stamp b of an n-minute bar over the midday break; false when
// b does not fall into a trading day.
bool CorrectMinuteStamp(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, long n, int64_t& b) {
  unsigned int dayStart, dayEnd, firstOpen, lastClose;
  if (b < 0 || b > 0xFFFFFFFFll) return false;
  if (!CMarketInfo::GetDayTime(dayStartMinute, sessions, (unsigned int)b, dayStart, dayEnd, firstOpen, lastClose))
    return false;
  if (b < (int64_t)firstOpen || b > (int64_t)dayEnd) return false;
  if (sessions.GetSize() > 1) {
    const int64_t e1 = AbsMinute(dayStartMinute, dayStart, sessions[0].m_iTimeClose + 1);
    const int64_t o2 = AbsMinute(dayStartMinute, dayStart, sessions[1].m_iTimeOpen);
    const int64_t e2 = AbsMinute(dayStartMinute, dayStart, sessions[1].m_iTimeClose + 1);
    const int64_t len = 60 * (int64_t)n;
    if (e1 < b && b <= o2) {
      if ((b - e1) % len == 0)
        b = o2 + len;
      else
        b = b - e1 + o2;
    } else if (o2 < b && b - len < e1) {
      b = b + o2 - e1;
    }
    if (n > 60 && n % 60 == 0 && b > e2) b -= 1800;
  }
  return true;
}

unsigned long CombinMinute(long dayStartMinute, const CArray<T_OpenCloseTime>& sessions, long n,
                           const CArray<CKLine>& in, CArray<CKLine>& out, bool endStamps) {
  const long count = (long)in.GetSize();
  CMergeWriter writer(out, count);
  const CKLine* bars = in.GetData();
  const int64_t slack = endStamps ? 60 : 0;  // one-minute bars carry the end of their minute
  bool haveChunk = false, haveBar = false;
  unsigned int start = 0, end = 0;
  CKLine merged;
  for (long i = 0; i < count; ++i) {
    const CKLine& bar = bars[i];
    const int64_t t = bar.m_TimeCurrent.GetTime();
    bool first;
    if (haveChunk && (int64_t)start <= t && t <= (int64_t)end + slack) {
      first = !haveBar;
    } else {
      unsigned int s, e;
      if (t < 0 || t > 0xFFFFFFFFll ||
          !CMerchKLineNode::GetKLineTimeByMinute(dayStartMinute, sessions, (unsigned int)t, n, s, e))
        continue;  // outside every trading day: dropped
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
      int64_t stamp = (t == (int64_t)start) ? (int64_t)start : (int64_t)start + 60 * (int64_t)n;
      if (t != (int64_t)start && !CorrectMinuteStamp(dayStartMinute, sessions, n, stamp)) {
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

unsigned long CMerchKLineNode::GetKLineTimeByMinute(long a, const CArray<T_OpenCloseTime>& sessions,
                                                    unsigned int time, long n, unsigned int& start,
                                                    unsigned int& end) {
  start = 0;
  end = 0;
  if (n <= 0) return 0;
  const int64_t d = (int64_t)time - (int64_t)(time % 60);
  unsigned int dayStartU, dayEndU, firstOpenU, lastCloseU;
  if (!CMarketInfo::GetDayTime(a, sessions, (unsigned int)d, dayStartU, dayEndU, firstOpenU, lastCloseU)) return 0;
  const int64_t dayStart = dayStartU, dayEnd = dayEndU, firstOpen = firstOpenU;
  if (d < firstOpen || d > dayEnd) return 0;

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
        const int64_t k = (std::min(AbsMinute(a, dayStart, close), d) - e) / 60 / n;
        if (k > 0) {
          h += (long)k * n;
          e += k * n * 60;
          o = close - h + 1;
          continue;
        }
      }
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
  if (!found) g = dayEnd;
  if (!(e <= d && d <= g)) return 0;
  start = (unsigned int)e;
  end = (unsigned int)g;
  return 1;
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

unsigned long CMerchKLineNode::CombinDayN(const CArray<CKLine>& in, long n, CArray<CKLine>& out) {
  if (n <= 0) {
    out.RemoveAll();
    return 0;
  }
  const long count = (long)in.GetSize();
  CMergeWriter writer(out, count);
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
  CMergeWriter writer(out, count);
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
      const int back = dow == 1 ? 6 : dow - 2;
      ws = day.GetTime() - (int64_t)back * 86400;
      merged = bars[i];
      continue;
    }
    if (ws <= t && t <= ws + week - 1) {
      merged += bars[i];
      continue;
    }
    if (t < ws) {
      writer.Finish();
      return 0;
    }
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
  CMergeWriter writer(out, count);
  const CKLine* bars = in.GetData();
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
