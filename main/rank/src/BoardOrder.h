// A ranking board's rows kept in its order between the server's re-rankings:
// the rows shown are re-sorted by their held quotes as the quotes change.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "Containers.h"

class CMerch;

namespace rankboard {

// Stable-sorts the first `iCount` rows (all when negative) by `Key` (an empty
// key: no figure yet, kept below the rest in its place); true when the order changed.
template <typename KeyFn>
bool KeepOrder(CArray<CMerch*>& aRows, bool bDescending, KeyFn Key, INT_PTR iCount = -1) {
  struct T_Row {
    CMerch* merch;
    std::optional<double> key;
  };
  const INT_PTR n = iCount < 0 ? aRows.GetSize() : std::min(iCount, aRows.GetSize());
  std::vector<T_Row> rows;
  rows.reserve(static_cast<size_t>(n));
  for (INT_PTR i = 0; i < n; ++i) rows.push_back({aRows[i], aRows[i] ? Key(aRows[i]) : std::nullopt});
  std::stable_sort(rows.begin(), rows.end(), [&](const T_Row& a, const T_Row& b) {
    if (!a.key || !b.key) return a.key.has_value() && !b.key.has_value();
    return bDescending ? *a.key > *b.key : *a.key < *b.key;
  });
  bool changed = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    changed = changed || aRows[static_cast<INT_PTR>(i)] != rows[i].merch;
    aRows[static_cast<INT_PTR>(i)] = rows[i].merch;
  }
  return changed;
}

}  // namespace rankboard
