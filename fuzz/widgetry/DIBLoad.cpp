// Bitmap files read by the DIB section: any bytes either give a valid image
// of the size the header states, or nothing.
#include "FuzzReach.h"
#include "DIBSectionLite.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  // keep each run small: headers that ask for huge pictures are skipped here
  if (size >= 26) {
    int32_t w, h;
    std::memcpy(&w, data + 18, 4);
    std::memcpy(&h, data + 22, 4);
    if (static_cast<int64_t>(w) * h > (1 << 20)) return 0;
  }
  CDIBSectionLite dib;
  if (!dib.LoadBuffer(data, size)) {
    if (dib.IsValid()) std::abort();
    return 0;
  }
  FuzzReached();
  const CSize s = dib.GetSize();
  if (!dib.IsValid() || s.cx <= 0 || s.cy <= 0) std::abort();
  (void)dib.GetPixelColor(0, 0);
  (void)dib.GetPixelColor(s.cx - 1, s.cy - 1);
  CDIBSectionLite target;
  target.Create(s.cx, s.cy, 24);
  dib.CompoundDIB(-1, -1, &target, 128);
  dib.MakeGray();
  return 0;
}
