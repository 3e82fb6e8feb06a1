// Updates of the small per-merch tables pushed by the quote feed.
#include "Merch.h"

namespace {

// Drops the seconds, so 36,000 and 36,059 count as the same minute.
int64_t MinuteOf(int32_t seconds) {
  CGmtTime t((int64_t)seconds);
  SaveMinute(t);
  return t.GetTime();
}

// One new point against the last stored one: a later minute appends it, the
// same minute replaces the last point, an earlier minute is refused.
template <class T>
unsigned long AppendOrReplaceLast(CArray<T>& table, const T& point) {
  if (!point.IsValid()) return 0;
  // The table must not be empty here, which both callers check first. If the last point is
  // 10:05:10, then 10:05:50 replaces it, 10:06:00 is appended and 10:04:59 refused.
  const INT_PTR n = table.GetSize();
  const int64_t minute = MinuteOf(point.m_iTime);
  const int64_t lastMinute = MinuteOf(table[n - 1].m_iTime);
  if (minute > lastMinute)
    table.Add(point);
  else if (minute == lastMinute)
    table[n - 1] = point;
  else
    return 0;
  return 1;
}

}  // namespace

unsigned long CMerch::OnMerchTrendIndexUpdate(const CArray<T_MerchTrendIndex>& update) {
  if (update.GetSize() <= 0) return 0;
  // A single point updates a filled table; several points, or the first ones, replace the table as
  // a whole.
  if (m_aMerchTrendIndexs.GetSize() == 0 || update.GetSize() > 1) {
    CArray<T_MerchTrendIndex> valid;
    for (INT_PTR i = 0; i < update.GetSize(); ++i)
      if (update[i].IsValid()) valid.Add(update[i]);
    // Without a valid point the old table stays, yet the result is 1.
    if (valid.GetSize() > 0) m_aMerchTrendIndexs.Copy(valid);
    return 1;
  }
  return AppendOrReplaceLast(m_aMerchTrendIndexs, update[0]);
}

unsigned long CMerch::OnMerchMinuteBSUpdate(const CArray<T_MinuteBS>& update) {
  if (update.GetSize() <= 0) return 0;
  if (m_aMinuteBS.GetSize() == 0 || update.GetSize() > 1) {
    m_aMinuteBS.Copy(update);
    return 1;
  }
  return AppendOrReplaceLast(m_aMinuteBS, update[0]);
}

// Values are packed in bit order, type of them per set bit: kinds = 5 with type 2 gives values 0
// and 1 to kind 1, and values 2 and 3 to kind 4.
unsigned long CMerch::OnMerchBssDataUpdate(unsigned long kinds, long type, const CArray<float>& values) {
  if ((type != 1 && type != 2) || kinds == 0 || values.GetSize() <= 0) return 0;
  const INT_PTR count = values.GetSize();
  INT_PTR pos = 0;
  for (int bit = 0; bit <= 27; ++bit) {
    const int32_t kind = (int32_t)1 << bit;
    if ((kinds & (unsigned long)kind) == 0) continue;
    // Too few values end the update, but entries already written keep their new values.
    if (count - pos < type) return 0;
    std::pair<float, float>& entry = m_mapBssData[kind];  // created as (0, 0)
    if (type == 1) {
      entry.second = values[pos++];
    } else {
      entry.first = values[pos++];
      entry.second = values[pos++];
    }
  }
  return 1;
}

void CMerch::OnMerchAucitonsUpdate(const CArray<T_MerchAuction>& update) {
  if (&update != &m_aMerchAuctions) m_aMerchAuctions.Copy(update);
}

void CMerch::OnMerchLinkMerchsUpdate(const CArray<CMerch*>& update) {
  if (&update != &m_aLinkMerchs) m_aLinkMerchs.Copy(update);
}

unsigned long CMerch::OnMerchBrokerInOutUpdate(const CArray<T_BrokerIOItem>& update) {
  // An empty update is refused here, whereas for auctions and linked merchs it empties the table.
  if (update.GetSize() <= 0) return 0;
  if (&update != &m_aBrokerInOut) m_aBrokerInOut.Copy(update);
  return 1;
}

void CMerch::OnMerchFreeTextUpdate(const CString& text) { m_StrFreeText = text; }

void CMerch::OnMerchSummaryUpdate(const CString& text) { m_StrSummary = text; }
