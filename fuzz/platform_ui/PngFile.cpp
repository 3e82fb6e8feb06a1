// PNG pictures read as the skins and controls read them: any bytes give a
// picture of a sane size whose corner pixels can be read, or nothing.
#include "FuzzReach.h"
#include "GdiPlus.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  static Gdiplus::GdiplusStartupInput input;
  static ULONG_PTR token = 0;
  if (!token) Gdiplus::GdiplusStartup(&token, &input, nullptr);
  std::unique_ptr<Gdiplus::Bitmap> bm(Gdiplus::Bitmap::FromMemory(data, size));
  if (!bm || bm->GetLastStatus() != Gdiplus::Ok) return 0;
  FuzzReached();
  const UINT w = bm->GetWidth(), h = bm->GetHeight();
  if (w == 0 || h == 0) std::abort();
  Gdiplus::Color c;
  bm->GetPixel(0, 0, &c);
  bm->GetPixel(static_cast<INT>(w - 1), static_cast<INT>(h - 1), &c);
  return 0;
}
