/*
 * Keeps a list of ticks in time order and looks ticks up in it by binary search. Live ticks are
 * added at the end, and the list is then cut to KMaxRealtimeTicks; whole blocks replace the stored
 * stretch of time they cover and are not cut. Both ways in preserve the time order, on which the
 * searches depend. The bounded searches build on the plain one, and block merging uses them to
 * find the stretch to replace.
 */
#include "MerchTimeSales.h"

#include <algorithm>
#include <cstring>

CMerchTimeSales::CMerchTimeSales() : m_iMarketId(-1), m_uiDataFlag(0) {}

CMerchTimeSales::~CMerchTimeSales() = default;

// With equal times any one of them may be returned. With nearest set and no match, the last probed
// index comes back, which lies next to the gap on either side.
long CMerchTimeSales::QuickFindTickByTime(const CTick* ticks, long count, const CMsTime& t, unsigned long nearest) {
  if (ticks == nullptr || count <= 0) return -1;
  long lo = 0, hi = count - 1, mid = -1;
  while (hi >= lo) {
    mid = (lo + hi) / 2;
    if (ticks[mid].m_TimeCurrent == t) return mid;
    if (ticks[mid].m_TimeCurrent > t)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return nearest ? mid : -1;
}

long CMerchTimeSales::QuickFindTickByTime(const CArray<CTick>& ticks, const CMsTime& t, unsigned long nearest) {
  return QuickFindTickByTime(ticks.GetData(), (long)ticks.GetSize(), t, nearest);
}

// Goes back to the first of equal times and steps forward from a smaller neighbour: for times 1,
// 3, 3, 5, t = 3 gives 1, t = 4 gives 3 and t = 6 gives -1.
long CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(const CTick* ticks, long count, const CMsTime& t) {
  long i = QuickFindTickByTime(ticks, count, t, 1);
  if (i < 0) return -1;
  if (i > 0)
    while (i > 0 && ticks[i - 1].m_TimeCurrent == t) --i;
  if (ticks[i].m_TimeCurrent < t) ++i;
  return i < count ? i : -1;
}

long CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(const CArray<CTick>& ticks, const CMsTime& t) {
  return QuickFindTickWithBigOrEqualReferTime(ticks.GetData(), (long)ticks.GetSize(), t);
}

long CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(const CTick* ticks, long count, const CMsTime& t) {
  long i = QuickFindTickByTime(ticks, count, t, 1);
  if (i < 0) return -1;
  if (ticks[i].m_TimeCurrent > t) --i;
  return i >= 0 && i < count ? i : -1;
}

long CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(const CArray<CTick>& ticks, const CMsTime& t) {
  return QuickFindTickWithSmallOrEqualReferTime(ticks.GetData(), (long)ticks.GetSize(), t);
}

unsigned long CMerchTimeSales::ProcessRealtimeTick(const CTick& tick) {
  if (tick.MaybeFault()) return 0;
  const long count = (long)m_Ticks.GetSize();
  if (count > 0 && tick.m_TimeCurrent < m_Ticks[count - 1].m_TimeCurrent) return 0;
  // a push of a trade an answer already brought
  for (long i = count - 1; i >= 0 && m_Ticks[i].m_TimeCurrent == tick.m_TimeCurrent; --i)
    if (m_Ticks[i] == tick) return 0;
  m_Ticks.Add(tick);
  const long n = count + 1;
  // More than one tick may be dropped here, because a merged block can have left the list above
  // the limit. The ranges overlap, hence memmove.
  if (n > KMaxRealtimeTicks) {
    CTick* p = m_Ticks.GetData();
    std::memmove((void*)p, (const void*)(p + (n - KMaxRealtimeTicks)), sizeof(CTick) * (size_t)KMaxRealtimeTicks);
    m_Ticks.SetSize(KMaxRealtimeTicks);
  }
  return 1;
}

unsigned long CMerchTimeSales::ProcessTimesSaleData(const CMerchTimeSales& block) {
  // The flag is taken over even from an empty block.
  m_uiDataFlag = block.m_uiDataFlag;
  const long n = (long)block.m_Ticks.GetSize();
  if (n <= 0) return 0;
  if (&block == this) return 1;

  // A block out of time order is sorted first (equal times keep their order),
  // so that the series stays searchable.
  const CTick* ticks = block.m_Ticks.GetData();
  CArray<CTick> sorted;
  if (!std::is_sorted(ticks, ticks + n,
                      [](const CTick& a, const CTick& b) { return a.m_TimeCurrent < b.m_TimeCurrent; })) {
    sorted.Copy(block.m_Ticks);
    CTick* p = sorted.GetData();
    std::stable_sort(p, p + n, [](const CTick& a, const CTick& b) { return a.m_TimeCurrent < b.m_TimeCurrent; });
    ticks = p;
  }

  const long m = (long)m_Ticks.GetSize();
  // The array grows before the tail moves up and shrinks after it moves down; the other order
  // would lose ticks. With m = 10, lo = 4, covered = 2 and n = 5, ticks 6 to 9 move to 9 to 12.
  auto replace = [&](long lo, long covered) {
    const long tail = m - lo - covered;
    if (n > covered) {
      m_Ticks.SetSize(m + n - covered);
      CTick* p = m_Ticks.GetData();
      std::memmove((void*)(p + lo + n), (const void*)(p + lo + covered), sizeof(CTick) * (size_t)tail);
    } else if (n < covered) {
      CTick* p = m_Ticks.GetData();
      std::memmove((void*)(p + lo + n), (const void*)(p + lo + covered), sizeof(CTick) * (size_t)tail);
      m_Ticks.SetSize(m + n - covered);
    }
    std::memcpy((void*)(m_Ticks.GetData() + lo), (const void*)ticks, sizeof(CTick) * (size_t)n);
  };

  if (m <= 0) {
    replace(0, 0);
    return 1;
  }
  const CTick* stored = m_Ticks.GetData();
  const CMsTime& first = ticks[0].m_TimeCurrent;
  const CMsTime& last = ticks[n - 1].m_TimeCurrent;
  // A block starting at the last stored time is not appended here: it goes to the overlap case and
  // replaces the ticks of that time.
  if (first > stored[m - 1].m_TimeCurrent) {
    replace(m, 0);
    return 1;
  }
  if (last < stored[0].m_TimeCurrent) {
    replace(0, 0);
    return 1;
  }
  const long lo = QuickFindTickWithBigOrEqualReferTime(stored, m, first);
  long hi = QuickFindTickWithSmallOrEqualReferTime(stored, m, last);
  if (lo < 0 || hi < 0) return 0;
  // The covered range reaches to the last stored tick of the block's last time.
  while (hi + 1 < m && stored[hi + 1].m_TimeCurrent == last) ++hi;
  // For stored times 1 and 5 and a block at 3, lo = 1 and hi = 0.
  if (hi < lo) {
    // The block lies between two stored ticks: it goes in between them.
    replace(lo, 0);
    return 1;
  }
  const long covered = hi - lo + 1;
  if (covered == n && std::memcmp((const void*)(stored + lo), (const void*)ticks, sizeof(CTick) * (size_t)n) == 0)
    return 1;
  replace(lo, covered);
  return 1;
}
