// Owned byte buffers of the message objects: allocated with new[], freed with
// delete[].
#pragma once

#include <cstddef>
#include <cstring>

#include "WinDef.h"

namespace mmi {

// A new copy of the first n bytes of src, or null when there is nothing to copy.
inline BYTE* NewBytes(const BYTE* src, size_t n) {
  if (src == nullptr || n == 0) return nullptr;
  BYTE* p = new BYTE[n];
  std::memcpy(p, src, n);
  return p;
}

// Buffers of n bytes compare equal; a missing buffer equals only another
// missing one unless n is 0.
inline bool SameBytes(const BYTE* a, const BYTE* b, size_t n) {
  if (n == 0) return true;
  if (a == nullptr || b == nullptr) return a == b;
  return std::memcmp(a, b, n) == 0;
}

}  // namespace mmi
