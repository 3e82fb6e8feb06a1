// .bmp files from outside: a picture is made only from a header that fits the
// data, and a loaded picture reads back at the size it claims.
#include "FuzzReach.h"
#include "Gdi.h"
#include "Resources.h"
#include "WindowPaint.h"
#include "FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 262144) return 0;
  static const std::string file = [] {
    char tmpl[] = "/tmp/qterm-fuzz-bmp-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d) std::abort();
    return std::string(d) + "/picture.bmp";
  }();
  if (!WriteInputFile(file, data, size)) return 0;
  const std::u16string name(file.begin(), file.end());
  for (UINT flags : {UINT(LR_LOADFROMFILE), UINT(LR_LOADFROMFILE | LR_CREATEDIBSECTION)}) {
    HBITMAP hb = static_cast<HBITMAP>(LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, flags));
    if (!hb) continue;
    FuzzReached();
    BITMAP bm{};
    if (GetObjectW(hb, sizeof bm, &bm) != sizeof bm || bm.bmWidth <= 0 || bm.bmHeight <= 0) std::abort();
    // every row comes back as 32-bit pixels
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> px(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    HDC dc = GetDC(nullptr);
    if (GetDIBits(dc, hb, 0, UINT(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS) != bm.bmHeight) std::abort();
    ReleaseDC(nullptr, dc);
    DeleteObject(hb);
  }
  return 0;
}
