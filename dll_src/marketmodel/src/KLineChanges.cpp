/*
 * Keeps a numbered history of where a bar series changed, so a reader holding an older revision
 * can learn the first bar to read again. Each change writes a note into a ring of KNotes entries,
 * and a false answer means that no such bar can be named.
 */
#include "KLineChanges.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {
std::atomic<uint64_t> g_uNextSeries{1};
}

CKLineChanges::CKLineChanges() : m_uSeries(g_uNextSeries.fetch_add(1, std::memory_order_relaxed)) {}

void CKLineChanges::Changed(INT_PTR iFirst) {
  ++m_uRevision;
  m_aNotes[m_uRevision % KNotes] = T_Note{std::max<INT_PTR>(0, iFirst), false};
}

void CKLineChanges::Retold(uint64_t uSince, INT_PTR iFirst) {
  if (uSince > m_uRevision || m_uRevision - uSince >= KNotes - 1) return Changed(0);
  iFirst = std::max<INT_PTR>(0, iFirst);
  // The mark makes FirstChangedSince refuse a reader that stopped inside this span.
  for (uint64_t r = uSince + 1; r <= m_uRevision; ++r) m_aNotes[r % KNotes] = T_Note{iFirst, true};
  Changed(iFirst);
}

void CKLineChanges::Replaced(const CArray<CKLine>& aOld, const CArray<CKLine>& aNew) {
  Changed(FirstDifference(aOld, aNew));
}

bool CKLineChanges::FirstChangedSince(uint64_t uSince, INT_PTR& iFirst) const {
  if (uSince > m_uRevision || m_uRevision - uSince >= KNotes) return false;
  if (uSince > 0 && m_aNotes[uSince % KNotes].bPassed) return false;
  // With no newer revision the maximum stays, meaning that no bar changed.
  INT_PTR first = std::numeric_limits<INT_PTR>::max();
  for (uint64_t r = uSince + 1; r <= m_uRevision; ++r) first = std::min(first, m_aNotes[r % KNotes].iFirst);
  iFirst = first;
  return true;
}

INT_PTR CKLineChanges::FirstDifference(const CArray<CKLine>& a, const CArray<CKLine>& b) {
  const INT_PTR n = std::min(a.GetSize(), b.GetSize());
  const CKLine* pa = a.GetData();
  const CKLine* pb = b.GetData();
  // blocks at memory speed, then the bar within the first block that differs
  constexpr INT_PTR kBlock = 256;
  INT_PTR i = 0;
  while (i < n) {
    const INT_PTR m = std::min(kBlock, n - i);
    if (std::memcmp(pa + i, pb + i, sizeof(CKLine) * static_cast<size_t>(m)) != 0) break;
    i += m;
  }
  for (; i < n; ++i)
    if (std::memcmp(pa + i, pb + i, sizeof(CKLine)) != 0) return i;
  // Equal up to the shorter length: 300 bars against the same 300 and 5 more give 300.
  return n;
}
