// The grid's row heights with their running sums: a change marks the sums
// stale from its row on and they are brought up to date only as far as a
// position asks, so setting heights one by one stays linear and a row's
// place is found by a binary search. The total is kept apart (moved by each
// change's difference) for the scroll range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "WinDef.h"

class CGridRowHeights {
 public:
  size_t size() const { return heights.size(); }
  bool empty() const { return heights.empty(); }
  UINT operator[](size_t r) const { return heights[r]; }

  void Set(size_t r, UINT h) {
    if (heights[r] == h) return;
    total += static_cast<long long>(h) - static_cast<long long>(heights[r]);
    heights[r] = h;
    Stale(r);
  }
  void Add(size_t r, int d) { Set(r, static_cast<UINT>(static_cast<int>(heights[r]) + d)); }
  void SetAll(UINT h) {
    std::fill(heights.begin(), heights.end(), h);
    Recount(0);
  }
  void resize(size_t n, UINT h = 0) {
    const size_t from = std::min(n, heights.size());
    for (size_t r = n; r < heights.size(); ++r) total -= heights[r];
    total += static_cast<long long>(n - from) * h;
    heights.resize(n, h);
    Stale(from);
  }
  void clear() { resize(0); }
  void push_back(UINT h) { insert(heights.size(), h); }
  void insert(size_t at, UINT h) {
    heights.insert(heights.begin() + static_cast<std::ptrdiff_t>(at), h);
    total += h;
    Stale(at);
  }
  void erase(size_t at) {
    total -= heights[at];
    heights.erase(heights.begin() + static_cast<std::ptrdiff_t>(at));
    Stale(at);
  }
  void swap(size_t a, size_t b) {
    if (heights[a] == heights[b]) return;
    std::swap(heights[a], heights[b]);
    Stale(std::min(a, b));
  }

  // The sum of the heights of rows [0, r).
  long long Top(size_t r) const {
    r = std::min(r, heights.size());
    if (r > valid) Extend(r);
    return tops[r];
  }
  long long Total() const { return total; }
  // The first row r whose top is at least y (size() when none is).
  size_t FirstTopAtLeast(long long y) const {
    if (y <= 0) return 0;
    // bring the sums forward in growing steps until they pass y
    size_t step = 64;
    while (valid < heights.size() && tops[valid] < y) {
      Extend(std::min(heights.size(), valid + step));
      step *= 2;
    }
    const auto end = tops.begin() + static_cast<std::ptrdiff_t>(valid) + 1;
    return static_cast<size_t>(std::lower_bound(tops.begin(), end, y) - tops.begin());
  }

 private:
  void Stale(size_t r) {
    tops.resize(heights.size() + 1);
    valid = std::min(valid, r);
  }
  void Recount(size_t from) {
    total = 0;
    for (UINT h : heights) total += h;
    Stale(from);
  }
  void Extend(size_t r) const {
    for (size_t i = valid; i < r; ++i) tops[i + 1] = tops[i] + heights[i];
    valid = r;
  }

  std::vector<UINT> heights;
  mutable std::vector<long long> tops{0};  // tops[i] = sum of heights [0, i), true for i <= valid
  mutable size_t valid = 0;
  long long total = 0;
};
