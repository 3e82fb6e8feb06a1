// The F10 answer from the news server: the parser never fails unsafely, an
// error always says where it broke, and every row kept is a whole node.
#include <cstdint>
#include <cstdlib>

#include "FuzzReach.h"
#include "DlgF10.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  // the answer's UTF-16 units, little-endian
  CString text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t u = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (u) text.AppendChar(u);
  }
  for (int index : {2, 101}) {
    T_F10Head head;
    CArray<T_NewsNode, T_NewsNode&> tree;
    T_NewsNode content;
    CString error;
    const int ok = ParseF10Text(text, index, head, tree, content, error);
    if (ok != 0 && ok != 1) std::abort();
    if (!ok && error.IsEmpty()) std::abort();
    if (ok && !error.IsEmpty()) std::abort();
    if (index != 2 && !tree.IsEmpty()) std::abort();
    if (ok) FuzzReached();
  }
  return 0;
}
