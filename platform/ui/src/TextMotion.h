// Caret motion over UTF-16 text, shared by the edit and the rich edit: one
// character back or on (a "\r\n" and a surrogate pair count as one), and
// word by word (a word is a run of non-blanks and the blanks after it).
#pragma once

#include <string>

namespace qtui::ctl {

inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v'; }

inline int PrevPos(const std::u16string& t, int p) {
  if (p <= 0) return 0;
  --p;
  if (p > 0 && t[static_cast<size_t>(p)] == u'\n' && t[static_cast<size_t>(p - 1)] == u'\r') --p;
  else if (p > 0 && t[static_cast<size_t>(p)] >= 0xDC00 && t[static_cast<size_t>(p)] <= 0xDFFF) --p;
  return p;
}

inline int NextPos(const std::u16string& t, int p) {
  int n = static_cast<int>(t.size());
  if (p >= n) return n;
  if (t[static_cast<size_t>(p)] == u'\r' && p + 1 < n && t[static_cast<size_t>(p + 1)] == u'\n') return p + 2;
  if (t[static_cast<size_t>(p)] >= 0xD800 && t[static_cast<size_t>(p)] <= 0xDBFF && p + 1 < n) return p + 2;
  return p + 1;
}

inline int WordLeftPos(const std::u16string& t, int p) {
  while (p > 0 && IsBlank(t[static_cast<size_t>(p - 1)])) --p;
  while (p > 0 && !IsBlank(t[static_cast<size_t>(p - 1)])) --p;
  return p;
}

inline int WordRightPos(const std::u16string& t, int p) {
  int n = static_cast<int>(t.size());
  while (p < n && !IsBlank(t[static_cast<size_t>(p)])) ++p;
  while (p < n && IsBlank(t[static_cast<size_t>(p)])) ++p;
  return p;
}

}  // namespace qtui::ctl
